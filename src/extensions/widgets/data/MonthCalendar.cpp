// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/MonthCalendar.h"

#include "extensions/widgets/data/WidgetFonts.h"
#include "extensions/widgets/data/WidgetFormatter.h"
#include "model/ColorStrings.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "model/Weekday.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"

#include <QLocale>

namespace jv::MonthCalendar {

// Anything outside 1 to 7 falls back to 1 (0 and 8 both give 1). weekdayStrings and
// weekdayOfColumn rely on this, as they use the value minus one as an offset into a seven-day
// week.
int normalisedFirstWeekday(int value)
{
    return value >= 1 && value <= 7 ? value : 1;
}

int firstWeekdaySetting()
{
    return normalisedFirstWeekday(int(JVUser::shared().integer(SettingsKey::v3StartWeek)));
}

// Builds the names from Sunday to Saturday, then rotates them so the requested weekday leads: with
// 2, mid(1) gives Monday to Saturday and mid(0, 1) puts Sunday at the end. The order has to match
// weekdayOfColumn, which numbers the same columns.
QStringList weekdayStrings(int firstWeekday, const QString &locale)
{
    firstWeekday = normalisedFirstWeekday(firstWeekday);
    DateFormatter formatter;
    formatter.setLocale(WidgetFormatter::effectiveLocale(locale));
    formatter.setDateFormat(QStringLiteral("ccccc"));
    // 1 March 2026 is a Sunday.
    QStringList symbols;
    // Noon is formatted instead of midnight, so the time lies well inside the intended day.
    for (int day = 0; day < 7; ++day)
        symbols.append(formatter.string(QDate(2026, 3, 1 + day).startOfDay().addSecs(12 * 3600)));
    return symbols.mid(firstWeekday - 1) + symbols.mid(0, firstWeekday - 1);
}

// The search begins one day back, so a date that already has the weekday yields the day a week
// earlier, not itself. Callers that want to keep such a date must test it first, as
// firstWeekdayDay does.
QDate previousDayWithWeekday(QDate date, int weekday)
{
    QDate day = date;
    // Seven steps reach every weekday; a value that matches none ends the loop eight days back
    // instead of running on.
    for (int step = 0; step < 8; ++step) {
        day = day.addDays(-1);
        if (weekdayCode(day) == weekday)
            return day;
    }
    return day;
}

// With Monday first (2), a date in March 2026 gives 23 February in month mode, since 1 March is a
// Sunday and the search goes back six days.
QDate firstWeekdayDay(QDate date, int firstWeekday, bool fiveWeeks)
{
    const QDate start = fiveWeeks ? date : QDate(date.year(), date.month(), 1);
    return weekdayCode(start) == firstWeekday ? start : previousDayWithWeekday(start, firstWeekday);
}

namespace {

// The days of the month walk: the day of each, or none for a blank.
QList<std::optional<QDate>> monthWalk(QDate firstDay)
{
    QList<std::optional<QDate>> days;
    bool started = false;
    bool ended = false;
    for (int i = 0; i < 42; ++i) {
        const QDate day = firstDay.addDays(i);
        const bool first = day.day() == 1;
        if (!started) {
            days.append(first ? std::optional(day) : std::nullopt);
            started = first;
        } else if (!ended) {
            if (!first) {
                days.append(day);
            } else {
                // The next month's first day has come up on a row boundary, so the grid is
                // complete and no blank row is added. February 2026 with Sunday first stops here
                // at 28 slots.
                if (days.size() % 7 == 0)
                    break;
                days.append(std::nullopt);
                ended = true;
            }
        } else {
            if (days.size() % 7 == 0)
                break;
            days.append(std::nullopt);
        }
    }
    return days;
}

} // namespace

QStringList dayNumberStrings(QDate firstDay)
{
    QStringList texts;
    for (const std::optional<QDate> &day : monthWalk(firstDay))
        texts.append(day ? QString::number(day->day()) : QString());
    return texts;
}

bool covers(const JVItem &item, qint64 start, qint64 end)
{
    const qint64 s = item.startDateInt;
    qint64 e = item.dueDateInt;
    // Zero in either field means there is no usable span, so the item covers no day.
    if (s == 0 || e == 0)
        return false;
    if (!item.isTask)
        e -= 1;
    // Three cases make up the overlap: the item starts in the window, ends in it, or spans all of
    // it. An event from 86400 to 172800 has its end taken as 172799, so it covers the day starting
    // at 86400 but not the one starting at 172800.
    return (start <= s && s < end) || (start <= e && e < end) || (s <= start && end <= e);
}

int itemCountOnDay(qint64 start, qint64 end, const QList<JVItem> &items)
{
    int count = 0;
    for (const JVItem &item : items)
        count += covers(item, start, end) ? 1 : 0;
    return count;
}

// Resolves the colours once, lists the slots, then fills the five result lists in step, so one
// index addresses the same slot in all of them.
MonthCalendarDaysData daysData(const DaysRequest &request)
{
    const WidgetTheme &theme = request.theme;
    // A missing key and an empty string both count as not set, which lets the callers below fall
    // back to their default colours.
    const auto themed = [&theme](const char *key) -> std::optional<QColor> {
        const auto it = theme.constFind(QString::fromLatin1(key));
        if (it == theme.cend() || it->isEmpty())
            return std::nullopt;
        return ColorStrings::colorFromString(*it);
    };
    const QColor heat =
        themed("heatmapColor")
            .value_or(WidgetThemes::assetColor(QStringLiteral("HeatmapColor"), request.scheme));
    QColor low;
    // The pale end of the heat scale should blend into what lies behind the numbers: the theme's
    // own low colour first, then the calendar box colour for background type 3, otherwise the
    // widget background.
    if (const std::optional<QColor> set = themed("heatmapLowColor"))
        low = *set;
    else if (request.backgroundType == 3)
        low = themed("calendarBackgroundColor")
                  .value_or(WidgetThemes::assetColor(QStringLiteral("CalendarBackgroundColor"),
                                                     request.scheme));
    else
        low = WidgetThemes::backgroundColor(theme, request.scheme);
    const std::array<QColor, 4> shades = WidgetFonts::heatmapColors(heat, low);

    QList<std::optional<QDate>> days;
    // Five-week mode shows 35 consecutive days across month borders without blanks; month mode may
    // return 28, 35 or 42 slots.
    if (request.fiveWeeks) {
        for (int i = 0; i < 35; ++i)
            days.append(request.firstDay.addDays(i));
    } else {
        days = monthWalk(request.firstDay);
    }

    MonthCalendarDaysData data;
    for (const std::optional<QDate> &day : days) {
        // A blank still appends to all five lists; skipping one would shift the values of the
        // later days.
        if (!day) {
            data.dayNumberStrings.append(QString());
            data.isToday.append(false);
            data.isSpecial.append(false);
            data.textColors.append(WidgetThemes::primary(request.scheme));
            data.heatMapColors.append(QColor(Qt::transparent));
            continue;
        }
        const qint64 start = toReferenceSeconds(day->startOfDay());
        const QDateTime next = day->addDays(1).startOfDay();
        // The window ends at the next day's real start, so days of 23 or 25 hours are measured
        // correctly. The fixed 86400 seconds serve only when that start is invalid.
        const qint64 end = next.isValid() ? toReferenceSeconds(next) : start + 86400;
        const auto any = [start, end](const QList<JVItem> &items) {
            return std::any_of(items.cbegin(), items.cend(), [start, end](const JVItem &item) {
                return covers(item, start, end);
            });
        };
        data.dayNumberStrings.append(QString::number(day->day()));
        data.isToday.append(*day == request.today);
        // A holiday takes precedence over the weekday's own colour.
        data.textColors.append(
            any(request.holidayItems)
                ? WidgetThemes::holidayColor(theme, request.scheme)
                : WidgetThemes::weekdayColor(theme, weekdayCode(*day), request.scheme));
        data.isSpecial.append(any(request.specialItems));
        QColor shade(Qt::transparent);
        // One to four items pick shades 0 to 3, so three items use shades.at(2); five or more use
        // the full heat colour, and none leaves the slot transparent.
        if (request.showHeatmap) {
            const int n = itemCountOnDay(start, end, request.items);
            if (n >= 5)
                shade = heat;
            else if (n >= 1)
                shade = shades.at(size_t(n - 1));
        }
        data.heatMapColors.append(shade);
    }
    return data;
}

QString titleText(const QString &locale, QDate date, QDate firstDay, bool fiveWeeks)
{
    const QString name = WidgetFormatter::effectiveLocale(locale);
    const QLocale casing(name);
    const auto month = [&](QDate day) {
        DateFormatter formatter;
        formatter.setLocale(name);
        formatter.setLocalizedDateFormatFromTemplate(QStringLiteral("MMMM"));
        // Upper-casing goes through the locale because the rules differ by language, as with the
        // Turkish dotted i.
        return casing.toUpper(formatter.string(day.startOfDay().addSecs(12 * 3600)));
    };
    const QString first = month(date);
    if (!fiveWeeks)
        return first;
    // For 10 March 2026 with Sunday first the grid starts on 8 March and ends on 11 April, giving
    // two names. The first name comes from the date, not from firstDay, so a grid that opens in
    // the previous month still leads with the date's month.
    const QString second = month(firstDay.addDays(34));
    return first == second ? first : first + QStringLiteral(" ~ ") + second;
}

// Column 6 of a week starting on Monday (2) gives (1 + 6) % 7 + 1 = 1, Sunday.
int weekdayOfColumn(int firstWeekday, int column)
{
    return ((normalisedFirstWeekday(firstWeekday) - 1 + column) % 7) + 1;
}

} // namespace jv::MonthCalendar
