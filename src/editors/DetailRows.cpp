// SPDX-License-Identifier: GPL-3.0-or-later

#include "DetailRows.h"

#include "model/JVFormatter.h"
#include "model/JVItem.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"

#include <QCoreApplication>

namespace jv {

namespace {

// Turns an item's stored numbers into what the detail form shows: which controls appear, the date
// a picker opens with, where its panel goes, and the texts for dates. The functions keep no state
// of their own; the date texts come from the shared JVFormatter. Dates are stored as seconds with
// 0 standing for no date, which dateOf() turns into an empty optional. An all-day event's end is
// stored as the midnight after its last day, so opening() and rangeTexts() both step back one
// second to land on that day.
QString tr(const char *text)
{
    return QCoreApplication::translate("DetailRows", text);
}

std::optional<QDateTime> dateOf(qint64 seconds)
{
    if (seconds == 0)
        return std::nullopt;
    return fromReferenceSeconds(seconds).toLocalTime();
}

} // namespace

DetailRows::Buttons DetailRows::buttonsFor(const JVItem &item, bool dateTypeSimple,
                                           bool useStartDate, bool exchange)
{
    Buttons b;
    // A birthday gets no buttons at all and its title and notes are not editable; other events get
    // start, end, list and both texts.
    if (!item.isTask) {
        b.startDate = !item.isBirthday;
        b.dueDate = !item.isBirthday;
        b.list = !item.isBirthday;
        b.titleEditable = !item.isBirthday;
        b.notesEditable = !item.isBirthday;
        return b;
    }
    b.subtasks = true;
    b.priority = true;
    b.list = true;
    // A completed task stops here: its completion date takes the place of due date, alert, repeat
    // and the other controls set below.
    if (item.isCompleted) {
        b.completedDate = true;
        return b;
    }
    b.dueDate = true;
    b.alert = !dateTypeSimple;
    if (item.dueDateInt != 0) {
        b.repeat = true;
        b.startDate = useStartDate;
    }
    b.location = !exchange;
    b.attachments = !exchange;
    return b;
}

QDateTime DetailRows::nextFullHour(const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    // An exact hour moves on as well: 14:00 gives 15:00.
    const QDateTime hour(local.date(), QTime(local.time().hour(), 0));
    return hour.addSecs(3600);
}

// A null item leaves the due and start openers closed, while the alert and completed date openers
// still open, with an empty date. An event gets an empty date from those two as well.
DetailRows::Opening DetailRows::opening(const JVItem *item, Opener opener, const QDateTime &now,
                                        qint64 dueTimeSetting)
{
    Opening o;
    switch (opener) {
    case Opener::DueDate:
        if (!item)
            return o;
        o.opens = true;
        if (item->isTask) {
            o.kind = 0;
            if (item->dueDateInt != 0)
                o.date = dateOf(item->dueDateInt);
            else if (dueTimeSetting == 1)
                o.date = QDateTime(now.toLocalTime().date(), QTime(0, 0));
            else
                o.date = nextFullHour(now);
        } else if (item->isAllDay) {
            // The stored end is the morning after the last day; the picker shows that day.
            o.kind = 6;
            // An end stored as 11 May 0:00 opens the picker at 10 May 23:59:59; a stored 0 leaves
            // the date empty.
            if (const auto end = dateOf(item->dueDateInt))
                o.date = end->addSecs(-1);
        } else {
            o.kind = 5;
            o.date = dateOf(item->dueDateInt);
        }
        return o;
    case Opener::StartDate:
        if (!item)
            return o;
        o.opens = true;
        if (item->isTask) {
            o.kind = 1;
            // A task without a start opens at its due date; with neither, the date stays empty.
            o.date =
                item->startDateInt != 0 ? dateOf(item->startDateInt) : dateOf(item->dueDateInt);
        } else {
            o.kind = item->isAllDay ? 8 : 7;
            o.date = dateOf(item->startDateInt);
        }
        return o;
    case Opener::Alert:
        o.opens = true;
        o.kind = 2;
        if (item && item->isTask) {
            if (item->hasTimeAlarm && item->alertInt != 0)
                o.date = dateOf(item->alertInt);
            else if (item->dueDateInt != 0)
                o.date = dateOf(item->dueDateInt);
            else
                o.date = nextFullHour(now);
        }
        return o;
    case Opener::CompletedDate:
        o.opens = true;
        o.kind = 9;
        if (item && item->isTask && item->isCompleted)
            o.date = dateOf(item->completionDateInt);
        return o;
    }
    return o;
}

QPoint DetailRows::panelTopLeft(const QRect &anchor, Anchor kind)
{
    // This is the first pixel row below the anchor, one more than QRect::bottom(). An anchor at
    // (100, 200) and 30 high gives (100, 230), hence (100, 174) for a Row.
    const QPoint bottomLeft(anchor.left(), anchor.top() + anchor.height());
    switch (kind) {
    case Anchor::Row:
        return bottomLeft + QPoint(0, -56);
    case Anchor::DateButton:
        return bottomLeft + QPoint(-20, -36);
    case Anchor::RepeatButton:
        return bottomLeft + QPoint(-40, -62);
    case Anchor::LocationButton:
        return bottomLeft + QPoint(-20, -13);
    }
    return bottomLeft;
}

QString DetailRows::alertIconName(const JVItem &item)
{
    if (item.isTask && item.isCompleted)
        return QStringLiteral("IconCompleted");
    // Two values of 0 are equal too, so an item with neither date gets "IconAlarm".
    return item.dueDateInt == item.alertInt ? QStringLiteral("IconAlarm")
                                            : QStringLiteral("IconAlarmDiff");
}

int DetailRows::priorityButtonFor(int priority)
{
    if (priority <= 0)
        return 0;
    if (priority == 5)
        return 2;
    if (priority < 5)
        return 3;
    return 1;
}

// Writes one value for each button, so a stored 7 shows as low but becomes 9 once low is chosen.
// priorityButtonFor() maps each value written here back to the same button; an unknown button
// number gives 0.
int DetailRows::priorityValue(int button)
{
    switch (button) {
    case 1:
        return 9;
    case 2:
        return 5;
    case 3:
        return 1;
    default:
        return 0;
    }
}

QString DetailRows::creationLine(const JVItem &item)
{
    if (!item.isTask || item.creationDateInt < 1)
        return {};
    const DateFormatter &format = JVFormatter::shared().dateTimeFormatter();
    QString text = tr("Creation Date") + QStringLiteral(": ") +
                   format.string(fromReferenceSeconds(item.creationDateInt).toLocalTime()) +
                   QLatin1Char('\n');
    // The distance is taken without its sign, so a modified date before the creation date is shown
    // as well.
    if (item.modifiedDateInt >= 1 && std::abs(item.modifiedDateInt - item.creationDateInt) >= 11)
        text += tr("Last Modified Date") + QStringLiteral(": ") +
                format.string(fromReferenceSeconds(item.modifiedDateInt).toLocalTime());
    return text;
}

DetailRows::RangeTexts DetailRows::rangeTexts(const JVItem &item)
{
    const JVFormatter &formatters = JVFormatter::shared();
    const auto text = [&formatters](const QDateTime &date, bool dateOnly) -> QString {
        const QTime time = date.toLocalTime().time();
        // Seconds are ignored, so 0:00:30 counts as midnight and shows the date alone.
        const bool midnight = time.hour() == 0 && time.minute() == 0;
        const bool withTime = !dateOnly && !midnight;
        const DateFormatter &formatter =
            withTime ? formatters.dateTimeFormatter() : formatters.dateOnlyFormatter();
        QString shown = formatter.string(date);
        // The row wraps between the weekday, the day and the time, never inside one of them
        // ("8:45" on one line and "AM" on the next).
        const auto keepWhole = [&shown](const QString &part) {
            if (part.contains(QLatin1Char(' ')))
                shown.replace(part, QString(part).replace(QLatin1Char(' '), QChar::Nbsp));
        };
        // This works where the date-time text contains the date text word for word; if the
        // combined format writes it differently, the text stays as it is.
        keepWhole(formatters.dateOnlyFormatter().string(date));
        if (withTime)
            keepWhole(formatters.timeFormatter().string(date));
        return formatters.weekdayFormatter().string(date) + QStringLiteral(", ") + shown;
    };
    const bool allDay = !item.isTask && item.isAllDay;
    RangeTexts texts;
    if (item.startDateInt != 0)
        texts.start = text(fromReferenceSeconds(item.startDateInt), allDay);
    if (item.dueDateInt != 0) {
        QDateTime end = fromReferenceSeconds(item.dueDateInt);
        if (allDay) // stored as the midnight after the last day
            end = end.addSecs(-1);
        texts.end = text(end, allDay);
    }
    return texts;
}

} // namespace jv
