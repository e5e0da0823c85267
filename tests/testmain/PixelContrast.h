// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Contrast read off the pixels of a drawn screen, not off the palette: the ground of an area is
// the colour most of its pixels have, each glyph or mark is a connected patch of pixels that
// stand out from it, and the patch's contrast is that of its strongest pixel (the core of a
// stroke, where the ink is drawn whole) against the ground. Screens are drawn at twice the
// pixel density so that the strokes of small text have such a core.

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace jv::test {

inline double pixelLuminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

inline double pixelContrast(QRgb a, QRgb b)
{
    const double la = pixelLuminance(a), lb = pixelLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// WIDGET drawn as a user sees it, at twice the pixel density.
inline QImage drawnAtDoubleDensity(QWidget *widget)
{
    QImage image(widget->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2.0);
    image.fill(widget->palette().color(widget->backgroundRole()));
    widget->render(&image);
    image.setDevicePixelRatio(1.0);
    return image.convertToFormat(QImage::Format_RGB32);
}

// The colour most pixels of RECT have.
inline QRgb groundOf(const QImage &image, const QRect &rect)
{
    std::map<QRgb, int> counts;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    if (counts.empty())
        return 0xff000000u;
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto &a, const auto &b) { return a.second < b.second; })
        ->first;
}

// A glyph or mark found in an area: where it is, its strongest pixel and that pixel's contrast
// against the area's ground.
struct InkPatch
{
    QRect bounds;
    QRgb ink = 0;
    QRgb ground = 0;
    double contrast = 1.0;
    int pixels = 0;
};

// The patches of RECT that stand out from its ground (8-connected pixels of a contrast above
// 1.3, which leaves out separators and the faint edges of antialiasing alone); a patch of fewer
// than MINPIXELS pixels is a speck of an edge, not a glyph.
inline QList<InkPatch> inkPatches(const QImage &image, const QRect &rect, int minPixels = 6)
{
    const QRect area = rect.intersected(image.rect());
    QList<InkPatch> patches;
    if (area.isEmpty())
        return patches;
    const QRgb ground = groundOf(image, area);
    const int w = area.width(), h = area.height();
    std::vector<char> seen(size_t(w) * size_t(h), 0);
    const auto inked = [&](int x, int y) {
        return pixelContrast(image.pixel(area.left() + x, area.top() + y) | 0xff000000u, ground) >
               1.3;
    };
    std::vector<QPoint> stack;
    for (int y0 = 0; y0 < h; ++y0) {
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[size_t(y0) * w + x0] || !inked(x0, y0))
                continue;
            InkPatch patch;
            patch.ground = ground;
            int left = x0, right = x0, top = y0, bottom = y0;
            stack.assign(1, QPoint(x0, y0));
            seen[size_t(y0) * w + x0] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ++patch.pixels;
                const QRgb pixel =
                    image.pixel(area.left() + p.x(), area.top() + p.y()) | 0xff000000u;
                const double c = pixelContrast(pixel, ground);
                if (c > patch.contrast) {
                    patch.contrast = c;
                    patch.ink = pixel;
                }
                left = std::min(left, p.x());
                right = std::max(right, p.x());
                top = std::min(top, p.y());
                bottom = std::max(bottom, p.y());
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = p.x() + dx, y = p.y() + dy;
                        if (x < 0 || y < 0 || x >= w || y >= h || seen[size_t(y) * w + x])
                            continue;
                        if (!inked(x, y))
                            continue;
                        seen[size_t(y) * w + x] = 1;
                        stack.emplace_back(x, y);
                    }
                }
            }
            patch.bounds =
                QRect(QPoint(left, top), QPoint(right, bottom)).translated(area.topLeft());
            if (patch.pixels >= minPixels)
                patches << patch;
        }
    }
    return patches;
}

inline QString describePatch(const InkPatch &patch)
{
    return QStringLiteral("#%1 on #%2 %3:1 at %4,%5")
        .arg(patch.ink & 0xffffffu, 6, 16, QLatin1Char('0'))
        .arg(patch.ground & 0xffffffu, 6, 16, QLatin1Char('0'))
        .arg(patch.contrast, 0, 'f', 2)
        .arg(patch.bounds.x())
        .arg(patch.bounds.y());
}

} // namespace jv::test
