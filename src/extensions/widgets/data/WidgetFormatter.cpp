// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/WidgetFormatter.h"

#include "platform/DateFormatter.h"

#include <QLocale>
#include <QRegularExpression>

namespace jv::WidgetFormatter {

namespace {

// Formats a date from a template in the theme's locale. The public functions first pass the
// theme's locale name through `effectiveLocale`, which falls back to the user's locale, and then
// hand it here with their template. A new formatter is made on each call, so nothing is shared
// between calls.
QString formatted(const QString &skeleton, const QString &locale, const QDateTime &date)
{
    DateFormatter formatter;
    formatter.setLocale(locale);
    formatter.setLocalizedDateFormatFromTemplate(skeleton);
    return formatter.string(date);
}

} // namespace

QString effectiveLocale(const QString &themeLocale)
{
    // Only the shape is checked, not whether the locale exists: "sr-Latn-RS" passes and becomes
    // "sr_Latn_RS", while "German (DE)" fails and gives the user's locale.
    static const QRegularExpression identifier(
        QStringLiteral("^[A-Za-z]{2,8}([_-][A-Za-z0-9]{1,8}){0,3}$"));
    if (themeLocale.isEmpty() || !identifier.match(themeLocale).hasMatch())
        return QLocale().name();
    return QString(themeLocale).replace(QLatin1Char('-'), QLatin1Char('_'));
}

QString widgetHeaderDateText(const WidgetTheme &theme, const QDateTime &date)
{
    return formatted(QStringLiteral("MMMd, EEE"), effectiveLocale(WidgetThemes::localeName(theme)),
                     date);
}

std::array<QString, 3> dayCalendarDateTexts(const WidgetTheme &theme, const QDateTime &date)
{
    const QString locale = effectiveLocale(WidgetThemes::localeName(theme));
    // Upper-casing goes through the same locale as the text, since case rules differ by language,
    // as with the Turkish dotted i.
    const QLocale casing(locale);
    return {casing.toUpper(formatted(QStringLiteral("EEE"), locale, date)),
            casing.toUpper(formatted(QStringLiteral("MMMM"), locale, date)),
            DateFormatter::posix(QStringLiteral("d")).string(date)};
}

QString fullDayText(const WidgetTheme &theme, const QDateTime &date)
{
    return formatted(QStringLiteral("yyyyMMMd"), effectiveLocale(WidgetThemes::localeName(theme)),
                     date);
}

} // namespace jv::WidgetFormatter
