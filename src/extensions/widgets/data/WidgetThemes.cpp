// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/WidgetThemes.h"

#include "model/ColorStrings.h"
#include "platform/DateConversion.h"

#include <QCoreApplication>
#include <QMetaType>

namespace jv::WidgetThemes {

namespace {

// Builds the table of widget themes and works out the colours, font and locale a widget takes from
// the theme in force. themeTable puts the built-in themes before the stored ones, themeDictionary
// picks one by identifier and scheme, and the colour functions read their key from it through
// themed. A key the theme lacks gives a fallback colour, usually one that depends on the scheme,
// so the empty theme still yields a full set of colours. Nothing is kept between calls: the
// built-in themes are built anew each time.
const QString kRed = QStringLiteral("{1.0, 0.19, 0.043, 1.0}");
const QString kBlue = QStringLiteral("{0.11, 0.506, 0.933, 1.0}");

// Adds the fields the light and dark themes have in common. The empty texts are meaningful:
// weekdayColor reads an empty Monday to Friday as the theme's calendar text colour, and an empty
// font or locale names none.
WidgetTheme weekdays(WidgetTheme theme)
{
    theme.insert(QStringLiteral("sundayColor"), kRed);
    for (const char *day :
         {"mondayColor", "tuesdayColor", "wednesdayColor", "thursdayColor", "fridayColor"})
        theme.insert(QString::fromLatin1(day), QString());
    theme.insert(QStringLiteral("saturdayColor"), kBlue);
    theme.insert(QStringLiteral("locale"), QString());
    theme.insert(QStringLiteral("font"), QString());
    return theme;
}

// Translates when called, so a theme built after a change of translator has its title in the new
// language.
QString title(const char *text)
{
    return QCoreApplication::translate("WidgetThemes", text);
}

// Only an absent key gives nullopt. A key that is present always wins over the caller's value_or
// fallback, since its text goes to colorFromString whatever it holds.
std::optional<QColor> themed(const WidgetTheme &theme, const char *key)
{
    const auto it = theme.constFind(QString::fromLatin1(key));
    if (it == theme.cend())
        return std::nullopt;
    return ColorStrings::colorFromString(*it);
}

} // namespace

WidgetTheme builtInThemeLight()
{
    return weekdays({
        {QStringLiteral("uuid"), QStringLiteral("light")},
        {QStringLiteral("title"), title("Light")},
        {QStringLiteral("backgroundColor"), QStringLiteral("{1.0, 1.0, 1.0, 1.0}")},
        {QStringLiteral("textColor"), QStringLiteral("{0.0, 0.0, 0.0, 1.0}")},
        {QStringLiteral("subTextColor"), QStringLiteral("{0.541, 0.541, 0.553, 1.0}")},
        {QStringLiteral("overdueTextColor"), kRed},
        {QStringLiteral("calendarBackgroundColor"), QStringLiteral("{0.95, 0.95, 0.95, 1.0}")},
        {QStringLiteral("calendarTextColor"), QStringLiteral("{0.0, 0.0, 0.0, 1.0}")},
        {QStringLiteral("todayCircleColor"), QStringLiteral("{0.153, 0.271, 0.373, 1.0}")},
        {QStringLiteral("todayNumberColor"), QStringLiteral("{1.0, 1.0, 1.0, 1.0}")},
        {QStringLiteral("specialColor"), QStringLiteral("{0.514, 0.843, 0.329, 1.0}")},
        {QStringLiteral("holidayColor"), kRed},
        {QStringLiteral("heatmapColor"), QStringLiteral("{1.0, 0.722, 0.337, 1.0}")},
    });
}

WidgetTheme builtInThemeDark()
{
    return weekdays({
        {QStringLiteral("uuid"), QStringLiteral("dark")},
        {QStringLiteral("title"), title("Dark")},
        {QStringLiteral("backgroundColor"), QStringLiteral("{0.11, 0.11, 0.118, 1.0}")},
        {QStringLiteral("textColor"), QStringLiteral("{1.0, 1.0, 1.0, 1.0}")},
        {QStringLiteral("subTextColor"), QStringLiteral("{0.553, 0.553, 0.576, 1.0}")},
        {QStringLiteral("overdueTextColor"), kRed},
        {QStringLiteral("calendarBackgroundColor"), QStringLiteral("{0.2, 0.2, 0.2, 1.0}")},
        {QStringLiteral("calendarTextColor"), QStringLiteral("{1.0, 1.0, 1.0, 1.0}")},
        {QStringLiteral("todayCircleColor"), QStringLiteral("{0.471, 0.471, 0.471, 1.0}")},
        {QStringLiteral("todayNumberColor"), QStringLiteral("{1.0, 1.0, 1.0, 1.0}")},
        {QStringLiteral("specialColor"), QStringLiteral("{0.267, 0.565, 0.157, 1.0}")},
        {QStringLiteral("holidayColor"), kRed},
        {QStringLiteral("heatmapColor"), QStringLiteral("{0.792, 0.51, 0.0, 1.0}")},
    });
}

WidgetTheme builtInThemeBlack()
{
    // insert replaces the value of an existing key, so the entries not set again below stay those
    // of the dark theme, weekday colours included.
    WidgetTheme theme = builtInThemeDark();
    theme.insert(QStringLiteral("uuid"), QStringLiteral("black"));
    theme.insert(QStringLiteral("title"), title("Black"));
    theme.insert(QStringLiteral("backgroundColor"), QStringLiteral("{0.0, 0.0, 0.0, 1.0}"));
    theme.insert(QStringLiteral("calendarBackgroundColor"),
                 QStringLiteral("{0.11, 0.11, 0.118, 1.0}"));
    return theme;
}

QList<WidgetTheme> themeTable(const QVariant &stored)
{
    // The order matters: lookup returns the first match, so a stored theme whose uuid is "dark"
    // cannot take the place of the built-in one.
    QList<WidgetTheme> themes{builtInThemeLight(), builtInThemeDark(), builtInThemeBlack()};
    if (stored.typeId() != QMetaType::QVariantList)
        return themes;
    // Stored themes are gathered apart and joined only at the end, so they count all together or
    // not at all: two good themes and a third with a number among its values give just the three
    // built-in ones.
    QList<WidgetTheme> user;
    for (const QVariant &entry : stored.toList()) {
        if (entry.typeId() != QMetaType::QVariantMap)
            return themes;
        WidgetTheme theme;
        const QVariantMap map = entry.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (it.value().typeId() != QMetaType::QString)
                return themes;
            theme.insert(it.key(), it.value().toString());
        }
        user.append(theme);
    }
    return themes + user;
}

WidgetTheme lookup(const QList<WidgetTheme> &themes, const QString &identifier)
{
    for (const WidgetTheme &theme : themes) {
        if (!theme.isEmpty() && theme.value(QStringLiteral("uuid")) == identifier)
            return theme;
    }
    return {};
}

WidgetTheme themeDictionary(const QList<WidgetTheme> &themes, const QString &themeId,
                            const QString &themeDarkId, WidgetColorScheme scheme)
{
    const QString none = QStringLiteral("z");
    // With themeId "light" and themeDarkId "black", the dark scheme takes black and the light
    // scheme light. With themeDarkId "z", the light theme serves the dark scheme too.
    if (scheme == WidgetColorScheme::dark && themeDarkId != none)
        return lookup(themes, themeDarkId);
    if (themeId == none)
        return {};
    return lookup(themes, themeId);
}

QColor primary(WidgetColorScheme scheme)
{
    return scheme == WidgetColorScheme::dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

QColor secondary(WidgetColorScheme scheme)
{
    // The alpha of 153 out of 255 is 60 %, so the secondary colour lets the background show
    // through and looks different on each theme.
    return scheme == WidgetColorScheme::dark ? QColor(235, 235, 245, 153) : QColor(60, 60, 67, 153);
}

// Names are compared exactly, case included, and an unknown one gives the primary colour rather
// than an invalid colour. The Sunday and Saturday colours are the same in both schemes.
QColor assetColor(const QString &name, WidgetColorScheme scheme)
{
    const bool dark = scheme == WidgetColorScheme::dark;
    if (name == QLatin1String("WidgetBackgroundColor"))
        return dark ? QColor(30, 30, 32) : QColor(255, 255, 255);
    if (name == QLatin1String("CalendarBackgroundColor"))
        return dark ? QColor(51, 51, 51) : QColor(242, 242, 242);
    if (name == QLatin1String("SpecialColor"))
        return dark ? QColor(68, 144, 40) : QColor(131, 215, 84);
    if (name == QLatin1String("AccentColor"))
        return dark ? QColor(120, 120, 120) : QColor(39, 69, 95);
    if (name == QLatin1String("HeatmapColor"))
        return dark ? QColor(202, 130, 0) : QColor(255, 184, 86);
    // This is kRed in 8-bit parts (0.19 * 255 = 48.45, so 48), and Saturday's colour is kBlue
    // likewise. A theme without weekday keys therefore shows the same weekend colours as the
    // built-in ones; change them together.
    if (name == QLatin1String("SundayColor"))
        return QColor(255, 48, 11);
    if (name == QLatin1String("SaturdayColor"))
        return QColor(28, 129, 238);
    return primary(scheme);
}

bool isOverdue(bool highlightOverdueTitle, qint64 dueDateInt, bool allDay, const QString &dateText,
               const QDateTime &reference)
{
    // A due date of 0 stands for none. Without this test it would be converted as a real moment,
    // the reference date itself, and count as long past.
    if (!highlightOverdueTitle || dueDateInt == 0 || dateText.isEmpty() || !reference.isValid())
        return false;
    const QDateTime due = fromReferenceSeconds(dueDateInt);
    // Local days are compared, not moments: an all-day task due on 3 March is not overdue at 23:59
    // that day and is from 00:00 on 4 March.
    if (allDay)
        return due.toLocalTime().date() < reference.toLocalTime().date();
    return due < reference;
}

QColor titleColor(const WidgetTheme &theme, bool overdue, WidgetColorScheme scheme)
{
    // The fallback here is plain red in both schemes, not the softer red of the built-in themes.
    if (overdue)
        return themed(theme, "overdueTextColor").value_or(QColor(Qt::red));
    return textColor(theme, scheme);
}

QColor textColor(const WidgetTheme &theme, WidgetColorScheme scheme)
{
    return themed(theme, "textColor").value_or(primary(scheme));
}

QColor subTextColor(const WidgetTheme &theme, WidgetColorScheme scheme)
{
    return themed(theme, "subTextColor").value_or(secondary(scheme));
}

QColor backgroundColor(const WidgetTheme &theme, WidgetColorScheme scheme)
{
    return themed(theme, "backgroundColor")
        .value_or(assetColor(QStringLiteral("WidgetBackgroundColor"), scheme));
}

std::array<QColor, 6> calendarColors(const WidgetTheme &theme, WidgetColorScheme scheme)
{
    // The array has no names, so each position carries the meaning given in the header; keep the
    // two in the same order. The fallback of the today number is white in both schemes, as it
    // stands on the today circle.
    return {
        themed(theme, "calendarBackgroundColor")
            .value_or(assetColor(QStringLiteral("CalendarBackgroundColor"), scheme)),
        themed(theme, "calendarTextColor").value_or(primary(scheme)),
        themed(theme, "specialColor").value_or(assetColor(QStringLiteral("SpecialColor"), scheme)),
        themed(theme, "todayCircleColor")
            .value_or(assetColor(QStringLiteral("AccentColor"), scheme)),
        themed(theme, "todayNumberColor").value_or(QColor(Qt::white)),
        themed(theme, "heatmapColor").value_or(assetColor(QStringLiteral("HeatmapColor"), scheme)),
    };
}

QColor holidayColor(const WidgetTheme &theme, WidgetColorScheme scheme)
{
    return themed(theme, "holidayColor")
        .value_or(assetColor(QStringLiteral("SundayColor"), scheme));
}

QColor weekdayColor(const WidgetTheme &theme, int weekday, WidgetColorScheme scheme)
{
    static const char *const keys[] = {"sundayColor",    "mondayColor",   "tuesdayColor",
                                       "wednesdayColor", "thursdayColor", "fridayColor",
                                       "saturdayColor"};
    // The base colour serves three cases below: a weekday out of range, a missing key from Monday
    // to Friday, and a key with an empty text.
    const QColor base = themed(theme, "calendarTextColor").value_or(primary(scheme));
    // Guards the index into keys, which runs from 0 to 6. QDate::dayOfWeek counts Monday as 1 and
    // Sunday as 7, so its value must be converted first (day % 7 + 1), or Sunday would take
    // Saturday's colour.
    if (weekday < 1 || weekday > 7)
        return base;
    const auto it = theme.constFind(QString::fromLatin1(keys[weekday - 1]));
    // A missing key and an empty text differ at the weekend: without "sundayColor" Sunday is red,
    // with an empty one it takes the base colour.
    if (it == theme.cend()) {
        if (weekday == 1)
            return assetColor(QStringLiteral("SundayColor"), scheme);
        if (weekday == 7)
            return assetColor(QStringLiteral("SaturdayColor"), scheme);
        return base;
    }
    return it->isEmpty() ? base : ColorStrings::colorFromString(*it);
}

QString fontFamily(const WidgetTheme &theme)
{
    const QString family = theme.value(QStringLiteral("font"));
    // A text of 100 UTF-16 units is kept and one of 101 gives an empty name. It is dropped whole,
    // since a shortened text would name another family.
    return family.size() <= kMaxTextSettingLength ? family : QString();
}

QString localeName(const WidgetTheme &theme)
{
    const QString name = theme.value(QStringLiteral("locale"));
    return name.size() <= kMaxTextSettingLength ? name : QString();
}

} // namespace jv::WidgetThemes
