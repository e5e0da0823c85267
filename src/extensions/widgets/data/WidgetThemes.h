// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <array>

namespace jv {

// A widget theme: named colours ("{r, g, b, a}" texts), "uuid", "title", "locale", "font".
using WidgetTheme = QMap<QString, QString>;

enum class WidgetColorScheme { light, dark };

// The widget themes and the colours the rows and calendar headers take from the theme in
// force, each with its fallback when the theme leaves it out. Pure functions of the theme
// table (built-in themes first, then the user's "widgetThemes").
namespace WidgetThemes {

WidgetTheme builtInThemeLight();
WidgetTheme builtInThemeDark();
WidgetTheme builtInThemeBlack();

// The built-in themes, then the stored ones when `stored` is an array of text dictionaries.
QList<WidgetTheme> themeTable(const QVariant &stored);

// The first non-empty theme whose "uuid" is `identifier`; empty when none.
WidgetTheme lookup(const QList<WidgetTheme> &themes, const QString &identifier);
// The dark scheme with a dark identifier other than "z" takes the dark one (a deleted one gives
// the empty theme); otherwise "z" is no theme and any other identifier is looked up.
WidgetTheme themeDictionary(const QList<WidgetTheme> &themes, const QString &themeId,
                            const QString &themeDarkId, WidgetColorScheme scheme);

// The system's label colours and the extension's named colours.
QColor primary(WidgetColorScheme scheme);
QColor secondary(WidgetColorScheme scheme);
QColor assetColor(const QString &name, WidgetColorScheme scheme);

// Whether a task's title shows as overdue: the setting on, a due date and a date text, and the
// due date past: an all-day task due before the reference day, a timed task due before the
// reference moment. Decided by dates, so it holds in every language.
bool isOverdue(bool highlightOverdueTitle, qint64 dueDateInt, bool allDay, const QString &dateText,
               const QDateTime &reference);
QColor titleColor(const WidgetTheme &theme, bool overdue, WidgetColorScheme scheme);
QColor textColor(const WidgetTheme &theme, WidgetColorScheme scheme);
QColor subTextColor(const WidgetTheme &theme, WidgetColorScheme scheme);
QColor backgroundColor(const WidgetTheme &theme, WidgetColorScheme scheme);
// Background, text, special, today circle, today number, heat map.
std::array<QColor, 6> calendarColors(const WidgetTheme &theme, WidgetColorScheme scheme);
QColor holidayColor(const WidgetTheme &theme, WidgetColorScheme scheme);
// Weekday 1 Sunday .. 7 Saturday.
QColor weekdayColor(const WidgetTheme &theme, int weekday, WidgetColorScheme scheme);

// A theme's "font" and "locale" serve only as a family and a locale name: longer texts are
// ignored.
inline constexpr qsizetype kMaxTextSettingLength = 100;
QString fontFamily(const WidgetTheme &theme);
QString localeName(const WidgetTheme &theme);

} // namespace WidgetThemes
} // namespace jv
