// SPDX-License-Identifier: GPL-3.0-or-later

#include "ColorStrings.h"

#include "JVFormatter.h"

#include <QStringList>

#include <algorithm>

namespace jv::ColorStrings {

// Turns colours into a short text form and back. Writing converts to RGB first and rounds to three
// decimals, so a colour read back can differ slightly from the one written.
QString colorString(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return QString::asprintf("{%0.3f, %0.3f, %0.3f, %0.3f}", rgb.redF(), rgb.greenF(), rgb.blueF(),
                             rgb.alphaF());
}

QColor colorFromString(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1Char('{')) || !trimmed.endsWith(QLatin1Char('}')) ||
        trimmed.size() < 2)
        return QColor(Qt::white);
    // The separator includes the blank: "{1,0,0,1}" stays one piece and gives white.
    const QStringList pieces = trimmed.mid(1, trimmed.size() - 2).split(QStringLiteral(", "));
    if (pieces.size() != 4)
        return QColor(Qt::white);
    const PosixNumberFormatter &number = JVFormatter::shared().numberFormatter();
    float components[4];
    // A piece that cannot be read affects only its own component; in the fourth place it makes the
    // colour fully transparent.
    for (int i = 0; i < 4; ++i)
        components[i] = float(number.numberFromString(pieces[i]).value_or(0.0));
    // QColor keeps RGB components within 0..1.
    auto clamp = [](float value) { return std::clamp(value, 0.0f, 1.0f); };
    return QColor::fromRgbF(clamp(components[0]), clamp(components[1]), clamp(components[2]),
                            clamp(components[3]));
}

} // namespace jv::ColorStrings
