// SPDX-License-Identifier: GPL-3.0-or-later

#include "ColorUtils.h"

#include <algorithm>
#include <cmath>

#include "platform/calstore/CalendarTypes.h"

#include <QRgba64>

#include <cstdlib>

namespace jv {

namespace {

// Converts colours to and from six-digit hex text, compares them, and adjusts a colour until it is
// readable on a background. The hex readers share scanHex and channelsOf, while hashString writes
// through rgb255. withContrast first flattens a translucent colour with blended, then tries
// lightness steps against contrastRatio, which rests on the luminance of both colours.
constexpr int kHexLength = 6;

// A colour channel of 0-65535 as 0-255, the fraction cut off. Integer arithmetic keeps
// 39/255 at 39 where float arithmetic could give 38.999.
int channel255(quint16 value)
{
    // An 8-bit 39 is held as 39 * 257 = 10023, and 10023 * 255 / 65535 is exactly 39. The largest
    // product, 65535 * 255, fits in 32 bits.
    return static_cast<int>(quint32(value) * 255u / 65535u);
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Leading white space, an optional 0x, then the longest run of hex digits; 0 without digits.
quint32 scanHex(QStringView text)
{
    // Reading stops at the first character that is no hex digit, and what was read fills the low
    // end: "0x12AB" gives red 0, green 18, blue 171.
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X'))
        i += 2;
    quint32 value = 0;
    for (int digit; i < text.size() && (digit = hexDigit(text[i])) >= 0; ++i)
        value = value * 16 + quint32(digit);
    return value;
}

struct Channels
{
    int red;
    int green;
    int blue;
};

Channels channelsOf(quint32 value)
{
    return {int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF)};
}

} // namespace

QColor defaultItemColor()
{
    return QColor(39, 69, 95);
}

Rgb255 rgb255(const QColor &color)
{
    const QRgba64 rgb = color.toRgb().rgba64();
    return {channel255(rgb.red()), channel255(rgb.green()), channel255(rgb.blue())};
}

QString hashString(const QColor &color)
{
    const Rgb255 c = rgb255(color);
    return QString::asprintf("%02x%02x%02x", c.red, c.green, c.blue).toUpper();
}

// The length is checked before anything is read, so "#FF0000" with its seven characters gives mid
// grey. Six characters without a leading hex digit give black.
QColor colorFromHex(const QString &text)
{
    if (text.size() != kHexLength)
        return QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    const Channels c = channelsOf(scanHex(text));
    return QColor(c.red, c.green, c.blue);
}

bool hexColorsSimilar(const QString &a, const QString &b)
{
    if (a.size() != kHexLength || b.size() != kHexLength)
        return false;
    const Channels x = channelsOf(scanHex(a));
    const Channels y = channelsOf(scanHex(b));
    // Each channel may differ by at most 1: "808080" and "7F8181" are similar, "808080" and
    // "828080" are not.
    return std::abs(x.red - y.red) < 2 && std::abs(x.green - y.green) < 2 &&
           std::abs(x.blue - y.blue) < 2;
}

// A missing calendar, a calendar without a colour and a colour text Qt cannot parse all end in the
// default colour.
QColor calendarColor(const calstore::Calendar *calendar)
{
    if (!calendar || !calendar->color)
        return defaultItemColor();
    const QColor color = QColor::fromString(*calendar->color);
    return color.isValid() ? color : defaultItemColor();
}

namespace {

// Undoes the sRGB transfer curve, because the luminance weights apply to linear light.
double channelLuminance(float value)
{
    return value <= 0.04045f ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * channelLuminance(rgb.redF()) + 0.7152 * channelLuminance(rgb.greenF()) +
           0.0722 * channelLuminance(rgb.blueF());
}

} // namespace

// The order of the arguments does not matter. The result runs from 1 for equal luminance to 1.05 /
// 0.05 = 21 for black and white.
double contrastRatio(const QColor &a, const QColor &b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor withContrast(const QColor &given, const QColor &background, double ratio)
{
    // A translucent colour (a palette's half-black secondary text) is what it shows on the
    // background.
    const QColor colour(given.alpha() < 255 ? blended(given, background).rgb() : given.rgba());
    // From here on the colour is opaque, so one that already meets the ratio is returned flattened
    // and not with its old alpha.
    if (contrastRatio(colour, background) >= ratio)
        return colour;
    const QColor hsl = colour.toHsl();
    // Toward white on a dark background, toward black on a light one; where that side cannot
    // reach the ratio, the other.
    const bool lighter = luminance(background) < 0.18;
    // At a background luminance of 0.18 white reaches 1.05 / 0.23, about 4.57, and black 0.23 /
    // 0.05 = 4.6, so the preferred side is the one with more room. Steps of 0.01 start next to the
    // given lightness, so the first hit on a side is its smallest change.
    for (const bool up : {lighter, !lighter}) {
        for (int step = 1; step <= 100; ++step) {
            const float lightness = std::clamp(
                hsl.lightnessF() + (up ? 1.0f : -1.0f) * float(step) / 100.0f, 0.0f, 1.0f);
            // Judged as it is stored and drawn: eight bits a channel.
            const QColor candidate(
                QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness, colour.alphaF())
                    .rgba());
            if (contrastRatio(candidate, background) >= ratio)
                return candidate;
        }
    }
    // Reached only when neither side meets the ratio, as with any ratio above 21.
    return lighter ? QColor(Qt::white) : QColor(Qt::black);
}

// The alpha of the lower colour is not used and the result is opaque: black at alpha 0.5 over
// white gives 0.5 in each channel.
QColor blended(const QColor &over, const QColor &under)
{
    const QColor top = over.toRgb();
    const QColor bottom = under.toRgb();
    const float a = top.alphaF();
    const auto mix = [a](float t, float b) {
        return std::clamp(t * a + b * (1.0f - a), 0.0f, 1.0f);
    };
    return QColor::fromRgbF(mix(top.redF(), bottom.redF()), mix(top.greenF(), bottom.greenF()),
                            mix(top.blueF(), bottom.blueF()));
}

} // namespace jv
