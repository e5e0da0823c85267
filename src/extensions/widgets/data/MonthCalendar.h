// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/data/WidgetThemes.h"
#include "model/JVItem.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>

namespace jv {

// The month grid of the list widgets: per slot (seven to a row, slot 0 the grid's first day)
// the day number (empty for a blank slot), whether it is today, whether a special day covers
// it, the number's colour and the heat-map shade.
struct MonthCalendarDaysData
{
    QStringList dayNumberStrings;
    QList<bool> isToday;
    QList<bool> isSpecial;
    QList<QColor> textColors;
    QList<QColor> heatMapColors;
    qsizetype size() const { return dayNumberStrings.size(); }
};

namespace MonthCalendar {

// "v3StartWeek" as a weekday 1 (Sunday) .. 7 (Saturday): 0 and values out of range read 1.
int firstWeekdaySetting();
int normalisedFirstWeekday(int value);

// The seven very short stand-alone weekday names in the theme's locale, from `firstWeekday`.
QStringList weekdayStrings(int firstWeekday, const QString &locale);
// The start of the nearest earlier day with that weekday.
QDate previousDayWithWeekday(QDate date, int weekday);
// The grid's first day: in five-week mode the week of `date`, else the week of its month's
// first day; always a whole day from midnight.
QDate firstWeekdayDay(QDate date, int firstWeekday, bool fiveWeeks);
// The month walk from the grid's first day: blanks, the month's days, blanks to the end of the
// last week (28, 35 or 42 slots).
QStringList dayNumberStrings(QDate firstDay);
// Items covering the day window [start, end) (whole seconds since the reference date); an
// event's end is taken one second early, so a midnight-to-midnight event covers one day.
bool covers(const JVItem &item, qint64 start, qint64 end);
int itemCountOnDay(qint64 start, qint64 end, const QList<JVItem> &items);

struct DaysRequest
{
    QDate firstDay;
    QList<JVItem> items;
    QList<JVItem> holidayItems;
    QList<JVItem> specialItems;
    bool showHeatmap = false;
    WidgetTheme theme;
    WidgetColorScheme scheme = WidgetColorScheme::light;
    int backgroundType = 1; // 1 none, 2 band, 3 box
    QDate today;
    bool fiveWeeks = false;
};
MonthCalendarDaysData daysData(const DaysRequest &request);

// The month's name of `date` upper-cased; in five-week mode followed by " ~ " and the month of
// the grid's last day (its first day + 34) when that differs.
QString titleText(const QString &locale, QDate date, QDate firstDay, bool fiveWeeks);
// The weekday of a column of the grid (1 Sunday .. 7 Saturday).
int weekdayOfColumn(int firstWeekday, int column);

} // namespace MonthCalendar
} // namespace jv
