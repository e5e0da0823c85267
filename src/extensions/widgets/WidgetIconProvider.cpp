// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/WidgetIconProvider.h"

#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace jv {

namespace {

// The theme's name of each symbol and the glyph drawn without it.
struct Symbol
{
    // The part of the image id that follows "symbol-".
    const char *name;
    const char *theme;
    const char16_t *glyph;
};
constexpr Symbol kSymbols[] = {
    {"plus", "list-add", u"+"},
    {"refresh", "view-refresh", u"\u21BB"},
    {"link", "go-next", u"\u203A"},
    {"gift", "gift", u"\u2605"},
};

} // namespace

WidgetIconProvider::WidgetIconProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{}

// The id is a name, optionally followed by a slash and a colour in hex digits:
// "symbol-plus/ff0000" asks for the plus in red. The name's prefix picks the source: a symbol of
// the table, an icon of the symbol theme, or else one of the widgets' own files. An unknown name
// gives a transparent image of the target size, not a null one.
QImage WidgetIconProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const QSize target =
        requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(28, 28);
    if (size)
        *size = target;
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    const QString name = slash < 0 ? id : id.left(slash);
    QColor color(Qt::black);
    if (slash >= 0) {
        // Eight digits put the alpha first, so "80ff0000" is a half transparent red. Text that is
        // no colour leaves black.
        const QColor given(QLatin1Char('#') + id.mid(slash + 1));
        if (given.isValid())
            color = given;
    }
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    if (name.startsWith(QLatin1String("symbol-"))) {
        const QString symbol = name.mid(7);
        for (const Symbol &known : kSymbols) {
            if (symbol != QLatin1String(known.name))
                continue;
            const QIcon icon = QIcon::fromTheme(QString::fromLatin1(known.theme));
            // A theme icon is painted in its own colours; the colour asked for reaches only the
            // glyph.
            if (!icon.isNull()) {
                icon.paint(&painter, image.rect());
            } else {
                QFont font = painter.font();
                // For a height of 28 this gives 25 pixels.
                font.setPixelSize(int(target.height() * 0.9));
                painter.setFont(font);
                painter.setPen(color);
                painter.drawText(image.rect(), Qt::AlignCenter, QString::fromUtf16(known.glyph));
            }
        }
        return image;
    }

    // An icon of the bundled symbol theme by its theme name ("theme-clock"), for the list
    // icons and the Next widget's buttons; one-colour icons take the colour.
    if (name.startsWith(QLatin1String("theme-"))) {
        static const QRegularExpression themeName(QStringLiteral("^[A-Za-z0-9_.-]{1,80}$"));
        const QString icon = name.mid(6);
        QFile file(QStringLiteral(":/symbols/") + icon + QStringLiteral(".svg"));
        // The name is checked before the file is opened; it may hold no slash, so the path stays
        // within the one resource folder.
        if (!themeName.match(icon).hasMatch() || !file.open(QIODevice::ReadOnly))
            return image;
        QByteArray svg = file.readAll();
        svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
        QSvgRenderer renderer(svg);
        renderer.render(&painter, QRectF(image.rect()));
        return image;
    }

    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,40}$"));
    if (!plain.match(name).hasMatch())
        return image;
    QFile file(QStringLiteral(":/qml/widgets/icons/") + name + QStringLiteral(".svg"));
    if (!file.open(QIODevice::ReadOnly))
        return image;
    QByteArray svg = file.readAll();
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    // The colour written into the SVG is without its alpha, so the alpha is applied here as the
    // painter's opacity.
    painter.setOpacity(color.alphaF());
    renderer.render(&painter, QRectF(image.rect()));
    return image;
}

} // namespace jv
