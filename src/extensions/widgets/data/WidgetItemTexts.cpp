// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/WidgetItemTexts.h"

#include "extensions/widgets/data/WidgetFormatter.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>

#include <mutex>

namespace jv::WidgetItemTexts {

namespace {

// Builds the texts a widget row shows for an item and works out the row's height. The date
// functions choose between a day, a time or both, by whether the item is all-day and whether its
// moment falls on today, and format through formatters cached by kind and locale. The height
// function draws nothing: it uses the date text and the detail lines only to learn whether there
// is a date and how many lines exist, then shares out the free room by row mode.
enum class Kind { relativeDay, time, relativeDayAndTime };

// Formatters are costly to make and are asked for on every row: one per locale and kind.
const DateFormatter &formatter(Kind kind, const QString &locale)
{
    static std::mutex mutex;
    static QHash<QString, DateFormatter> cache;
    // The key holds the resolved name, so "de-DE" and "de_DE" share an entry, and an empty locale
    // follows the user's locale as it is at each call.
    const QString name = WidgetFormatter::effectiveLocale(locale);
    const QString key = QString::number(int(kind)) + QLatin1Char('|') + name;
    std::lock_guard lock(mutex);
    auto it = cache.find(key);
    if (it == cache.end()) {
        DateFormatter made;
        switch (kind) {
        case Kind::relativeDay:
            made = DateFormatter::withStyles(DateFormatter::Style::Short,
                                             DateFormatter::Style::None, true);
            break;
        case Kind::time:
            made =
                DateFormatter::withStyles(DateFormatter::Style::None, DateFormatter::Style::Short);
            break;
        case Kind::relativeDayAndTime:
            made = DateFormatter::withStyles(DateFormatter::Style::Short,
                                             DateFormatter::Style::Short, true);
            break;
        }
        made.setLocale(name);
        it = cache.insert(key, made);
    }
    return *it;
}

QString format(Kind kind, const QString &locale, qint64 seconds)
{
    return formatter(kind, locale).string(fromReferenceSeconds(seconds));
}

bool isToday(qint64 seconds)
{
    // The calendar day in local time decides, not a distance of 24 hours: 23:59 yesterday is not
    // today even at 00:01.
    return fromReferenceSeconds(seconds).toLocalTime().date() == Clock::today();
}

// A task's due text: empty without a due date.
QString dueText(const JVItem &item, const QString &locale)
{
    if (item.dueDateInt == 0)
        return {};
    // All-day is settled before today is asked about, so such a task never shows a clock time.
    if (item.isAllDay)
        return format(Kind::relativeDay, locale, item.dueDateInt);
    if (isToday(item.dueDateInt))
        return format(Kind::time, locale, item.dueDateInt);
    return format(Kind::relativeDayAndTime, locale, item.dueDateInt);
}

// An event's start as the timed forms show it: the time today, else the day and the time.
QString eventStart(const JVItem &item, const QString &locale)
{
    return isToday(item.startDateInt) ? format(Kind::time, locale, item.startDateInt)
                                      : format(Kind::relativeDayAndTime, locale, item.startDateInt);
}

} // namespace

QString subtaskCounter(const JVItem &item)
{
    // An item without subtasks gives "(0/0)"; the callers below test for that first and leave the
    // counter out.
    qsizetype done = 0;
    for (const Subtask &subtask : item.subtasks)
        done += subtask.completed ? 1 : 0;
    return QLatin1Char('(') + QString::number(done) + QLatin1Char('/') +
           QString::number(item.subtasks.size()) + QLatin1Char(')');
}

QStringList substrings(const JVItem &item)
{
    QStringList lines;
    if (item.isTask) {
        for (const Subtask &subtask : item.subtasks) {
            if (!subtask.completed)
                lines.append(QStringLiteral("\u26AC ") + subtask.title);
        }
    } else if (!item.locationTitle.isEmpty()) {
        // "\r\n" stands first in the pattern so that the pair becomes one space, not two.
        static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r|\u2028|\u2029"));
        lines.append(item.locationTitle.split(breaks).join(QLatin1Char(' ')));
    }
    // The notes are one entry whatever line breaks they hold, and `rowHeight` counts entries.
    if (!item.realNotes.isEmpty())
        lines.append(item.realNotes);
    return lines;
}

QString dateText(const JVItem &item, const QString &locale)
{
    if (item.isTask)
        return dueText(item, locale);
    // The day texts themselves are compared to tell whether the event ends on the day it starts.
    // If so, the end needs only its time: "<day and time> ~ <time>", or "<time> ~ <time>" today.
    const QString s = format(Kind::relativeDay, locale, item.startDateInt);
    const QString e = format(Kind::relativeDay, locale, item.dueDateInt);
    if (item.isAllDay)
        return s == e ? s : s + QStringLiteral(" ~ ") + e;
    const QString first = eventStart(item, locale);
    if (s == e)
        return first + QStringLiteral(" ~ ") + format(Kind::time, locale, item.dueDateInt);
    return first + QStringLiteral(" ~ ") +
           format(Kind::relativeDayAndTime, locale, item.dueDateInt);
}

QString dateSubtaskText(const JVItem &item, const QString &locale)
{
    if (!item.isTask)
        return dateText(item, locale);
    // The counter stands alone here, without the space that otherwise parts it from the date.
    if (item.dueDateInt == 0)
        return item.subtasks.isEmpty() ? QString() : subtaskCounter(item);
    QString text = dueText(item, locale);
    if (!item.subtasks.isEmpty())
        text += QLatin1Char(' ') + subtaskCounter(item);
    return text;
}

QString shortDateText(const JVItem &item, const QString &locale)
{
    if (item.isTask) {
        if (item.dueDateInt == 0 || (item.isAllDay && isToday(item.dueDateInt)))
            return {};
        return dueText(item, locale);
    }
    const QString s = format(Kind::relativeDay, locale, item.startDateInt);
    const QString e = format(Kind::relativeDay, locale, item.dueDateInt);
    if (item.isAllDay)
        return s == e ? s : s + QStringLiteral(" ~");
    const QString first = eventStart(item, locale);
    // A timed event within one day keeps its end time even in the short form; one that runs into
    // another day ends in a bare " ~".
    if (s == e)
        return first + QStringLiteral(" ~ ") + format(Kind::time, locale, item.dueDateInt);
    return first + QStringLiteral(" ~");
}

QString dueDateSubtaskText(const JVItem &item, const QString &locale)
{
    // `isTask` is not asked, so an event shows the moment in its `dueDateInt`, which is its end.
    QString text = dueText(item, locale);
    if (!item.subtasks.isEmpty())
        text += QLatin1Char(' ') + subtaskCounter(item);
    return text;
}

RowMetrics RowMetrics::system()
{
    RowMetrics metrics;
    // The widgets' sizes are in the design's points, one to a pixel of the widget (a small
    // widget is 170 wide); the views draw their texts at these pixel sizes.
    QFont title = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    title.setPixelSize(14);
    QFont line = title;
    line.setPixelSize(11);
    const QFontMetricsF titleMetrics(title);
    // The lambda holds its own copy of the metrics, since it outlives this function. A title wider
    // than the box wraps and so measures higher.
    metrics.titleHeight = [titleMetrics](const QString &text) {
        return titleMetrics.boundingRect(QRectF(0, 0, 1000, 20000), Qt::TextWordWrap, text)
            .height();
    };
    metrics.lineHeight =
        QFontMetricsF(line)
            .boundingRect(QRectF(0, 0, 100, 20000), Qt::TextWordWrap, QStringLiteral("AA"))
            .height();
    return metrics;
}

RowHeight rowHeight(const JVItem &item, const RowPlacement &placement, const RowMetrics &metrics)
{
    const int mode = placement.mode;
    const bool fitToSpace = placement.fitToSpace;
    const int nextLines = placement.nextLines;
    const int rowIndex = placement.rowIndex;
    const bool lastRowAllowance = placement.lastRowAllowance;
    // T is the title with its spacing, `line` one date or detail line with its spacing, D whether
    // there is a date, S the number of detail lines and A the free room.
    const qreal T = metrics.titleHeight(item.title) + 7;
    const qreal L = metrics.lineHeight;
    const qreal line = L + 2;
    const bool D = !dateText(item, placement.locale).isEmpty();
    const int S = int(substrings(item).size());
    const qreal A = placement.available;

    if (mode == 2)
        return {T, false, 0};
    if (mode == 4)
        return D ? RowHeight{T + line, true, 0} : RowHeight{T, false, 0};

    if (mode == 3) {
        qreal h = D ? T + line : T;
        // Not even one detail line fits here. Without `fitToSpace`, a row below the first still
        // claims all S lines and may exceed A.
        if (line >= A - h) {
            if (fitToSpace || rowIndex == 0 || S == 0)
                return {h, D, 0};
            return {h + S * line, D, S};
        }
        if (S == 0)
            return {h, D, 0};
        h += line;
        int n = 1;
        if (!fitToSpace) {
            if (S == 1)
                return {h, D, 1};
            qreal rem = A - h;
            while (n < S) {
                // Only the first row stops at the room. With T = 24, `line` = 16, a date, S = 5
                // and A = 100, row 0 takes 3 lines and is 88 high; row 1 takes all 5 and is 120
                // high.
                if (rowIndex != 0) {
                    ++n;
                    h += line;
                    continue;
                }
                if (line >= rem)
                    break;
                ++n;
                h += line;
                rem -= line;
            }
            return {h, D, n};
        }
        if (S < 2)
            return {h, D, 1};
        // With the same numbers the room left is 44, enough for 3 lines in all; the allowance
        // makes it 59 and admits a fourth, for a height of 104.
        qreal rem = A - h + (nextLines == -1 && lastRowAllowance ? 15 : 0);
        while (n < S && line < rem) {
            ++n;
            h += line;
            rem -= line;
        }
        return {h, D, n};
    }

    const qreal hd = D ? T + line : T;
    // Without `fitToSpace` the first detail line is claimed below even when there is no room, and
    // `rem` may then be negative.
    if (fitToSpace && line >= A - hd)
        return {hd, D, 0};
    if (S == 0)
        return {hd, D, 0};
    qreal h = hd + line;
    int n = 1;
    qreal rem = A - h;
    const auto fill = [&](qreal room) {
        // The comparison is strict: a line exactly as high as the room left is not taken.
        while (n < S && line < room) {
            ++n;
            h += line;
            room -= line;
        }
    };
    if (nextLines == -1) {
        if (S < 2)
            return {h, D, 1};
        fill(rem + (fitToSpace && lastRowAllowance ? 15 : 0));
        return {h, D, n};
    }
    // The next row's need is estimated from this row's title and line heights. With T = 24, L = 14
    // and 44 left, a next row of one line needs 38, so this row stays at one line; one of two
    // lines needs 52 and would not fit, so this row fills the room itself.
    const qreal reservation = nextLines == 1 ? T + L : T + 2 * L;
    if (reservation < rem || S < 2)
        return {h, D, 1};
    fill(rem);
    return {h, D, n};
}

} // namespace jv::WidgetItemTexts
