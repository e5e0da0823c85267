// SPDX-License-Identifier: GPL-3.0-or-later

#include "TodayCardContent.h"

#include "model/DateTexts.h"
#include "model/ItemTags.h"
#include "model/JVFormatter.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"
#include "window/LinkifiedText.h"
#include "window/RowTexts.h"

#include <QCoreApplication>

namespace jv {

namespace {

// Turns a task and a set of plain inputs into the texts and flags of a card, and resolves the text
// behind its link button. make fills a fresh card in one pass: the fields shared with events
// first, then the priority mark, the date line, the subtasks and the icons. dateLine returns the
// date text and also reports whether the task is past due, which make turns into the two highlight
// flags. linkToOpen stands apart from make and runs on the link text alone.
QString tr(const char *text)
{
    return QCoreApplication::translate("TodayCardContent", text);
}

QString timeText(const QDateTime &date)
{
    return JVFormatter::shared().timeFormatter().string(date);
}

QString dateLine(const JVItem &item, const TodayCardContent::Inputs &inputs, bool *pastDue)
{
    *pastDue = false;
    // Without a due date or a range start there is no date text, and the task is never past due.
    if (item.dueDateInt == 0 || !inputs.rangeStart)
        return {};
    const QDateTime due = fromReferenceSeconds(item.dueDateInt);
    QString text;
    // "Overdue" is measured against the start of the view range, not against the current time, and
    // it wins over a start date.
    if (*inputs.rangeStart > due) {
        text = tr("Overdue") + QStringLiteral(": ") + relativeDateText(due);
    } else if (inputs.useStartDate && item.startDateInt != 0 &&
               item.startDateInt != item.dueDateInt) {
        // A task without a start shows its due date alone, never a range from the epoch.
        const QDateTime start = fromReferenceSeconds(item.startDateInt);
        const QString s = relativeDayText(start);
        const QString d = relativeDayText(due);
        const QString range = QStringLiteral(" ~ ");
        const QString comma = QStringLiteral(", ");
        // With S and D as the day texts and times written as 09:00, the forms are "S ~ D" for
        // all-day, "S, 09:00 ~ 10:30" within one day, "S ~ D, 17:00" for a start at midnight and
        // "S, 09:00 ~ D, 17:00" otherwise. The same-day test comes before the midnight test, so a
        // one-day span from midnight still shows its start time.
        if (item.isAllDay)
            text = s + range + d;
        else if (s == d)
            text = s + comma + timeText(start) + range + timeText(due);
        else if (start.toLocalTime().time().hour() == 0 && start.toLocalTime().time().minute() == 0)
            text = s + range + d + comma + timeText(due);
        else
            text = s + comma + timeText(start) + range + d + comma + timeText(due);
    } else {
        text = item.isAllDay ? relativeDayText(due)
                             : relativeDayText(due) + QStringLiteral(", ") + timeText(due);
    }
    // Past due is measured against the current time, so a task due today at 09:00 is past due at
    // 10:00 without reading "Overdue". The exception depends on how the text ends: "Today" is
    // spared, "Today, 09:00" is not.
    if (due < inputs.now) {
        // A task due today without a passed time (all-day) is not past due yet.
        if (!text.toLower().endsWith(tr("Today").toLower()))
            *pastDue = true;
    }
    return text;
}

} // namespace

// Priorities 1 to 4 are High on every list. Otherwise 5 is Medium and 6 or more is Low, but an
// Exchange list gives None for both; 0 and below is None everywhere.
TodayCardContent::Mark TodayCardContent::markFor(int priority, bool exchange)
{
    if (priority >= 1 && priority <= 4)
        return Mark::High;
    if (exchange || priority <= 0)
        return Mark::None;
    return priority == 5 ? Mark::Medium : Mark::Low;
}

QString TodayCardContent::markTextFor(Mark mark)
{
    switch (mark) {
    case Mark::High:
        return QStringLiteral("!!! ");
    case Mark::Medium:
        return QStringLiteral("!! ");
    case Mark::Low:
        return QStringLiteral("! ");
    case Mark::None:
        break;
    }
    return {};
}

TodayCardContent TodayCardContent::make(const JVItem &item, const Inputs &inputs)
{
    TodayCardContent card;
    card.title = item.title.isEmpty() ? QStringLiteral(" ") : item.title;
    card.listTitle = item.calendarTitle;
    card.link = !inputs.linkText.isEmpty();
    // An event keeps the defaults for all other fields, so no mark, date, icon or attachment
    // button is set, whatever the inputs say.
    if (!item.isTask) {
        card.isEvent = true;
        return card;
    }
    card.notes = item.realNotes;
    card.notesIcon = !item.realNotes.isEmpty();
    card.mark = markFor(item.priority, inputs.exchange);
    card.markText = markTextFor(card.mark);
    card.checked = item.isCompleted || item.pendingComplete;

    // Only a finished completion drops the date and the subtasks. A task whose completion is
    // pending is shown as checked but keeps both.
    if (!item.isCompleted) {
        bool pastDue = false;
        card.dateText = dateLine(item, inputs, &pastDue);
        card.dateInListColour = pastDue;
        card.titleHighlighted = pastDue && inputs.highlightOverdueTitle;
        const SubtaskProgress progress = subtaskProgress(item);
        // The count, such as " (1/3)", is added only after dateLine has returned, because its
        // past-due test looks at the end of the text. A task without a date shows the count alone.
        if (progress.hasSubtasks)
            card.dateText += QStringLiteral(" (") + QString::number(progress.completed) +
                             QLatin1Char('/') + QString::number(progress.total) + QLatin1Char(')');
        // For a (done), b, c, d the current subtask is "b" and the remaining text is "⚬ c\n⚬ d".
        for (const Subtask &subtask : item.subtasks) {
            if (subtask.completed)
                continue;
            if (card.currentSubtask.isEmpty()) {
                card.currentSubtask = subtask.title;
                continue;
            }
            if (!card.remainingSubtasks.isEmpty())
                card.remainingSubtasks += QLatin1Char('\n');
            card.remainingSubtasks += QStringLiteral("\u26AC ") + subtask.title;
        }
    }

    card.repeat = item.hasRecurrenceRules && !inputs.repeatsAfterCompletion;
    card.repeatAfter = item.hasRecurrenceRules && inputs.repeatsAfterCompletion;
    card.location = item.hasLocation;
    // With a time alarm exactly one of the two flags is set: `alarm` when it falls on the due
    // date, `alarmDiff` when it differs. The simple date type hides both.
    if (!inputs.dateTypeSimple && item.hasTimeAlarm) {
        card.alarm = item.alertInt == item.dueDateInt;
        card.alarmDiff = !card.alarm;
    }
    card.attachments = inputs.hasAttachments;
    return card;
}

std::optional<ItemLink> TodayCardContent::linkToOpen(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QUrl url;
    // Text such as "notes:42" is taken whole as an address. Text starting with "http", or without
    // a colon, goes through the link matcher, which can pick a link out of surrounding words.
    if (text.contains(QLatin1Char(':')) && !text.toLower().startsWith(QLatin1String("http"))) {
        url = QUrl(text);
    } else {
        for (const LinkifiedText::Match &match : LinkifiedText::matches(text)) {
            if (!match.link.startsWith(QLatin1String("tel:"))) {
                url = QUrl(match.link);
                break;
            }
        }
    }
    // Covers both text in which no link was found, where `url` was never set, and an address that
    // QUrl cannot parse.
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    // Web pages and mail open at once; anything else only after the user saw the address.
    const QString scheme = url.scheme().toLower();
    const bool plain = scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                       scheme == QLatin1String("mailto");
    return ItemLink{url, !plain};
}

} // namespace jv
