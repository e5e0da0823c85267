// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskPrintPage.h"

#include "RowTexts.h"

#include "model/JVFormatter.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"

#include <QCoreApplication>

namespace jv {

namespace {

// Writes a list of rows as one HTML string in a single pass, in the order given, with the options
// deciding which rows and details are left out. Each text from a row or an option goes through the
// escaping helper before it joins the page, so markup in a title or note is printed as text. The
// class names used in the paragraphs must match those in the style block at the top.
QString escaped(const QString &text)
{
    // Escaping has to come before the line breaks are replaced, or the inserted tags would be
    // escaped too. A text "a<b", a line break and "c" becomes "a&lt;b<br>c".
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

QString tr(const char *text)
{
    return QCoreApplication::translate("TaskPrintPage", text);
}

QString dateText(const JVItem &item)
{
    // A completed task is dated by its completion, an open one by its due date and an event by its
    // start. Zero stands for no date and gives an empty text, which the caller leaves out.
    const qint64 seconds = item.isTask
                               ? (item.isCompleted ? item.completionDateInt : item.dueDateInt)
                               : item.startDateInt;
    if (seconds == 0)
        return {};
    const QDateTime date = fromReferenceSeconds(seconds).toLocalTime();
    const JVFormatter &formatter = JVFormatter::shared();
    if (item.isAllDay)
        return formatter.dateOnlyFormatter().string(date);
    return formatter.dateOnlyFormatter().string(date) + QStringLiteral(", ") +
           formatter.timeFormatter().string(date);
}

QString priorityMark(const JVItem &item)
{
    // Lower numbers are more urgent: 1 to 4 give three marks, 5 gives two and anything above 5
    // gives one. Events and tasks with priority 0 or less get none.
    if (!item.isTask || item.priority <= 0)
        return {};
    if (item.priority <= 4)
        return QStringLiteral("!!! ");
    if (item.priority == 5)
        return QStringLiteral("!! ");
    return QStringLiteral("! ");
}

} // namespace

QString TaskPrintPage::html(const QList<Row> &rows, const Options &options)
{
    QString page;
    page += QStringLiteral("<html><head><meta charset=\"utf-8\"><style>"
                           "body{font-family:sans-serif;font-size:11pt}"
                           "h1{font-size:16pt;margin:0}"
                           ".sub{color:#666;margin-bottom:8pt}"
                           ".memo{border:1px solid #bbb;padding:4pt;margin:6pt 0}"
                           "h2{font-size:12pt;margin:10pt 0 2pt 0;border-bottom:1px solid #999}"
                           ".item{margin:3pt 0 0 0}"
                           ".detail{color:#555;font-size:9pt;margin-left:18pt}"
                           ".footer{color:#888;font-size:8pt;margin-top:16pt}"
                           "</style></head><body>");
    // The heading is written even for an empty title, while the subtitle's paragraph is dropped
    // when it has no text.
    page += QStringLiteral("<h1>") + escaped(options.title) + QStringLiteral("</h1>");
    if (!options.subtitle.isEmpty())
        page += QStringLiteral("<p class=\"sub\">") + escaped(options.subtitle) +
                QStringLiteral("</p>");
    for (const Row &row : rows) {
        switch (row.kind) {
        case Row::Kind::Memo:
            if (options.showListMemo && !row.text.isEmpty())
                page += QStringLiteral("<p class=\"memo\">") + escaped(row.text) +
                        QStringLiteral("</p>");
            break;
        case Row::Kind::Section:
            if (options.showSectionTitle)
                page += QStringLiteral("<h2>") + escaped(row.text) + QStringLiteral("</h2>");
            break;
        case Row::Kind::Item: {
            const JVItem &item = row.item;
            // Only completed tasks are hidden, never events. The break leaves the switch and not
            // the loop, so the next row follows.
            if (options.hideCompleted && item.isTask && item.isCompleted)
                break;
            const QString mark = !item.isTask       ? QStringLiteral("• ")
                                 : item.isCompleted ? QStringLiteral("◉ ")
                                                    : QStringLiteral("◯ ");
            page += QStringLiteral("<p class=\"item\">") +
                    escaped(mark + priorityMark(item) + item.title) + QStringLiteral("</p>");
            // Date and list name share one paragraph, which is written only if at least one of
            // them has text.
            QStringList details;
            if (options.showDates) {
                const QString date = dateText(item);
                if (!date.isEmpty())
                    details << date;
            }
            if (options.showListNames && !item.calendarTitle.isEmpty())
                details << item.calendarTitle;
            if (!details.isEmpty())
                page += QStringLiteral("<p class=\"detail\">") +
                        escaped(details.join(QStringLiteral("    "))) + QStringLiteral("</p>");
            // Trimming first means that notes made only of spaces or line breaks leave no empty
            // paragraph; breaks inside the notes are kept.
            if (options.showNotes && !item.realNotes.trimmed().isEmpty())
                page += QStringLiteral("<p class=\"detail\">") + escaped(item.realNotes.trimmed()) +
                        QStringLiteral("</p>");
            if (options.showSubtasks) {
                // The hideCompleted option drops whole tasks only: a shown task prints its
                // completed subtasks as well, told apart by the filled circle.
                for (const Subtask &subtask : item.subtasks) {
                    page +=
                        QStringLiteral("<p class=\"detail\">") +
                        escaped((subtask.completed ? QStringLiteral("◉ ") : QStringLiteral("◯ ")) +
                                subtask.title) +
                        QStringLiteral("</p>");
                }
            }
            break;
        }
        }
    }
    if (options.showWatermark)
        page += QStringLiteral("<p class=\"footer\">") + escaped(tr("Printed with Jorvane")) +
                QStringLiteral("</p>");
    page += QStringLiteral("</body></html>");
    return page;
}

} // namespace jv
