// SPDX-License-Identifier: GPL-3.0-or-later

// The styled text of a shared list or board: lines in four character formats, written as a
// QTextDocument so that the clipboard can carry it as HTML beside the plain text.

#include "TaskRendering.h"

#include "model/JVFormatter.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace jv {

namespace {

// Lays out a title, a subtitle and the entries of a page in a QTextDocument held in memory and
// returns it as HTML. styledHtmlForSections() walks the entries in order and hands events, tasks
// and report rows to a write function of their own, which composes the text and passes it to
// StyledWriter. The writer inserts at a cursor that moves on with the text, so the order of calls
// is the order on the page. Line feeds are part of the texts, and an entry closes with a blank
// line to set it apart from the next.
QString tr(const char *text)
{
    return QCoreApplication::translate("TaskRendering", text);
}

QTextCharFormat format(const QColor &color, int points)
{
    QTextCharFormat format;
    // Starting from the application's font keeps its family and style, so just size and colour
    // differ between the formats. The application object must exist by then.
    QFont font = QGuiApplication::font();
    font.setPointSize(points);
    format.setFont(font);
    format.setForeground(color);
    return format;
}

// Appends text in one of four formats, built once and reused for each insertion. The cursor points
// into a document the writer does not own, so the document must outlive it.
class StyledWriter
{
public:
    explicit StyledWriter(QTextDocument &document)
        : m_cursor(&document)
        , m_heading(format(kDarkGray, 16))
        , m_subheading(format(kGray, 14))
        , m_entry(format(kDarkGray, 15))
        , m_detail(format(kGray, 13))
    {}

    // None of these four ends the line by itself; the caller puts the line feeds into the text.
    // That lets a heading and a subheading share one line.
    void heading(const QString &text) { m_cursor.insertText(text, m_heading); }
    void subheading(const QString &text) { m_cursor.insertText(text, m_subheading); }
    void entry(const QString &text) { m_cursor.insertText(text, m_entry); }
    void detail(const QString &text) { m_cursor.insertText(text, m_detail); }

    void notes(const QString &text)
    {
        // Empty notes write nothing at all, as their closing line feeds would leave a gap in the
        // page.
        if (!text.isEmpty())
            detail(text + QStringLiteral("\n\n"));
    }

    void subtasks(const QList<Subtask> &subtasks, bool hideCompleted)
    {
        // Without this return a task without subtasks would still get the closing blank line
        // below.
        if (subtasks.isEmpty())
            return;
        for (const Subtask &subtask : subtasks) {
            // Hidden subtasks leave no trace, but the closing line feed after the loop is written
            // even if all of them are hidden.
            if (hideCompleted && subtask.completed)
                continue;
            // Built step by step: GCC's -O3 misreads the inlined string builder chain here
            // as an overflow of the shared empty string and stops a Release build.
            QString line = QStringLiteral("    ");
            line.append(subtask.completed ? QStringLiteral("\u25C9 ") : QStringLiteral("\u25EF "));
            line.append(subtask.title);
            line.append(u'\n');
            detail(line);
        }
        detail(QStringLiteral("\n"));
    }

private:
    static inline const QColor kDarkGray = QColor(85, 85, 85);
    static inline const QColor kGray = QColor(128, 128, 128);
    QTextCursor m_cursor;
    QTextCharFormat m_heading;
    QTextCharFormat m_subheading;
    QTextCharFormat m_entry;
    QTextCharFormat m_detail;
};

QString eventDates(const JVItem &item)
{
    const JVFormatter &formatter = JVFormatter::shared();
    const QDateTime start = fromReferenceSeconds(item.startDateInt).toLocalTime();
    // An all-day event that ends at midnight shows the day before as its last day.
    const QDateTime end =
        fromReferenceSeconds(item.dueDateInt - (item.isAllDay ? 1 : 0)).toLocalTime();
    // The formatted days are compared, so the same text means the same day. An all-day event from
    // 5 March 00:00 to 6 March 00:00 ends, less one second, on 5 March and shows a single date;
    // one that ends on 7 March 00:00 shows 5 to 6 March.
    const QString startText = formatter.dateOnlyFormatter().string(start);
    const QString endText = formatter.dateOnlyFormatter().string(end);
    if (item.isAllDay)
        return endText == startText ? startText : startText + QStringLiteral(" ~ ") + endText;
    // A timed event within one day names the date once and then both times; one that spans days
    // gives date and time at each end.
    if (startText == endText)
        return startText + QStringLiteral(", ") + formatter.timeFormatter().string(start) +
               QStringLiteral(" ~ ") + formatter.timeFormatter().string(end);
    return formatter.dateTimeFormatter().string(start) + QStringLiteral(" ~ ") +
           formatter.dateTimeFormatter().string(end);
}

void writeEvent(StyledWriter &out, const JVItem &item, const PageSwitches &switches)
{
    out.entry(QStringLiteral("\u2022 ") + item.title + u'\n');
    // Left empty when dates are switched off, so the code below tests the text and not the switch
    // again.
    const QString date = switches.showDates ? eventDates(item) : QString();
    // The place goes with the notes switch and shares its line with the date, if there is one. The
    // notes need no further test in this branch, since the switch is known to be on.
    if (switches.showNotes && !item.locationTitle.isEmpty()) {
        out.detail(QStringLiteral("     ") +
                   (date.isEmpty() ? QString() : date + QStringLiteral("    ")) +
                   item.locationTitle + QStringLiteral("\n\n"));
        out.notes(item.notes);
        return;
    }
    // With neither place nor date the event still gets a line feed, which keeps it apart from the
    // next entry.
    if (!date.isEmpty())
        out.detail(QStringLiteral("     ") + date + QStringLiteral("\n\n"));
    else
        out.detail(QStringLiteral("\n"));
    if (switches.showNotes)
        out.notes(item.notes);
}

void writeTask(StyledWriter &out, const JVItem &item, const PageSwitches &switches)
{
    const QString title =
        TaskRendering::priorityMark(item.priority, TaskRendering::isExchange(item)) + item.title;
    // Empty when list names are switched off, so the branches below can add it without asking
    // again.
    const QString list = switches.showListNames ? item.calendarTitle : QString();
    out.entry((item.isCompleted ? QStringLiteral("\u25C9 ") : QStringLiteral("\u25EF ")) + title +
              u'\n');
    const JVFormatter &formatter = JVFormatter::shared();
    const QString five = QStringLiteral("     ");
    // The detail line has four forms: the completion time, the due date, the list name alone, or
    // just a blank line. The first two also carry the list name.
    if (item.isCompleted && switches.showDates) {
        // 0 means that no completion time is known. Converting it would print the reference date,
        // so the time is left blank after the label.
        const QString when = item.completionDateInt == 0
                                 ? QString()
                                 : formatter.dateTimeMediumFormatter().string(
                                       fromReferenceSeconds(item.completionDateInt).toLocalTime());
        out.detail(five + tr("Completed") + QStringLiteral(" : ") + when + QStringLiteral("    ") +
                   list + QStringLiteral("\n\n"));
    } else if (!item.isCompleted && item.dueDateInt != 0 && switches.showDates) {
        const QDateTime due = fromReferenceSeconds(item.dueDateInt).toLocalTime();
        // An all-day task has no meaningful time, so the day alone is shown.
        const QString when = item.isAllDay ? formatter.fullDayFormatterMid().string(due)
                                           : formatter.dateTimeMediumFormatter().string(due);
        out.detail(five + tr("Due Date") + QStringLiteral(" : ") + when + QStringLiteral("    ") +
                   list + QStringLiteral("\n\n"));
    } else if (item.isCompleted || item.dueDateInt != 0 || !list.isEmpty()) {
        out.detail(five + list + QStringLiteral("\n\n"));
    } else {
        out.detail(QStringLiteral("\n"));
    }
    // Tasks print `realNotes`, the same field ReportItem::fromItem() copies, so a task shows the
    // same notes here and in a report.
    if (switches.showNotes)
        out.notes(item.realNotes);
    if (switches.showSubtasks)
        out.subtasks(item.subtasks, switches.hideCompletedSubtasks);
}

void writeReport(StyledWriter &out, const ReportItem &row, const PageSwitches &switches)
{
    // The Exchange flag comes from the row, as it was saved with it, so the mark does not depend
    // on the list still being there.
    out.entry(QStringLiteral("\u25C9 ") +
              TaskRendering::priorityMark(row.priority, row.isExchange) + row.title + u'\n');
    QString when;
    // As for tasks, 0 leaves the time blank. The line below is written in any case: the switch for
    // dates is not consulted for report rows.
    if (row.completionDateInt != 0) {
        const QDateTime date = fromReferenceSeconds(row.completionDateInt).toLocalTime();
        const JVFormatter &formatter = JVFormatter::shared();
        when = formatter.weekdayFormatter().string(date) + QStringLiteral(", ") +
               formatter.dateTimeMediumFormatter().string(date);
    }
    out.detail(QStringLiteral("     ") + tr("Completed") + QStringLiteral(" : ") + when +
               QStringLiteral("    ") + (switches.showListNames ? row.calendarTitle : QString()) +
               QStringLiteral("\n\n"));
    if (switches.showNotes)
        out.notes(row.realNotes);
    // False keeps completed subtasks in a report, whatever `hideCompletedSubtasks` says.
    if (switches.showSubtasks)
        out.subtasks(row.subtasks, false);
}

} // namespace

QString TaskRendering::styledHtmlForSections(const QString &title, const QString &subtitle,
                                             const QList<PageEntry> &entries,
                                             const PageSwitches &switches)
{
    QTextDocument document;
    // Declared after the document, so it is destroyed first and its cursor never outlives the text
    // it points into.
    StyledWriter out(document);
    // The title ends in spaces, not a line feed, so the subtitle follows on the same line and
    // closes it.
    out.heading(title + QStringLiteral("    "));
    out.subheading(subtitle + QStringLiteral("\n\n"));
    for (const PageEntry &entry : entries) {
        switch (entry.kind) {
        case PageEntry::Kind::Memo:
            if (switches.showMemo)
                out.subheading(entry.text + QStringLiteral("\n\n"));
            break;
        case PageEntry::Kind::Section:
            // The leading line feed adds space above the section title, on top of the blank line
            // that ends the entry before it.
            if (switches.showSectionTitles)
                out.entry(u'\n' + entry.text + QStringLiteral("\n\n"));
            break;
        case PageEntry::Kind::Item:
            if (entry.item.isTask)
                writeTask(out, entry.item, switches);
            else
                writeEvent(out, entry.item, switches);
            break;
        case PageEntry::Kind::ReportRow:
            writeReport(out, entry.report, switches);
            break;
        // These kinds add nothing to the styled text. They are listed by name, without a default,
        // so that a compiler can warn when a new kind is not handled.
        case PageEntry::Kind::StartNotes:
        case PageEntry::Kind::EndNotes:
            break;
        }
    }
    return document.toHtml();
}

} // namespace jv
