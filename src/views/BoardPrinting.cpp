// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardPrinting.h"

#include "window/RowTexts.h"

#include "platform/DateConversion.h"

#include <QCoreApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QTextDocument>

namespace jv {

namespace {

QString escaped(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

BoardPrinting::Display
BoardPrinting::displayOptions(const std::optional<QMap<QString, qint64>> &boardOptions,
                              bool severalLists, bool showCompleted)
{
    Display display;
    display.hideCompleted = !showCompleted;
    display.showListNames = severalLists;
    if (!boardOptions)
        return display;
    const QMap<QString, qint64> &options = *boardOptions;
    display.showDates = options.value(QStringLiteral("dateStatus"), -1) != 2;
    display.showSubtasks = options.value(QStringLiteral("subtasks"), -1) != 0;
    display.showNotes = options.value(QStringLiteral("notes"), -1) != 0;
    display.showListNames =
        severalLists && options.value(QStringLiteral("listNameHidden"), -1) != 1;
    return display;
}

bool BoardPrinting::itemsOfSeveralLists(const QList<JVItem> &items)
{
    for (const JVItem &item : items) {
        if (item.calendarJVIdentifier != items.first().calendarJVIdentifier)
            return true;
    }
    return false;
}

QString BoardPrinting::html(const Content &content, const Options &options, const Display &display)
{
    const QString &title = content.title;
    const QString &subtitle = content.subtitle;
    const std::optional<QString> &memo = content.memo;
    const QList<JVItem> &items = content.items;
    QString page = QStringLiteral("<html><body>");
    page += QStringLiteral("<h2>%1</h2>").arg(escaped(title));
    if (!subtitle.isEmpty())
        page += QStringLiteral("<p style=\"color:#808080\">%1</p>").arg(escaped(subtitle));
    if (memo && options.showListMemo && !memo->isEmpty())
        page += QStringLiteral("<p><i>%1</i></p>").arg(escaped(*memo));
    page += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">");
    for (const JVItem &item : items) {
        if (display.hideCompleted && item.isTask && item.isCompleted)
            continue;
        const QString mark = !item.isTask       ? QStringLiteral("\u25CB")
                             : item.isCompleted ? QStringLiteral("\u2611")
                                                : QStringLiteral("\u2610");
        QString cell = QStringLiteral("<b>%1</b>").arg(escaped(item.title));
        QStringList details;
        if (display.showDates && (item.dueDateInt != 0 || item.startDateInt != 0)) {
            std::optional<QDateTime> start;
            std::optional<QDateTime> end;
            if (!item.isTask) {
                start = fromReferenceSeconds(item.startDateInt);
                end = fromReferenceSeconds(item.dueDateInt - (item.isAllDay ? 1 : 0));
            }
            const QString date = rowAbsoluteDateText(item, start, end);
            if (!date.isEmpty())
                details << date;
        }
        if (display.showListNames && !item.calendarTitle.isEmpty())
            details << item.calendarTitle;
        if (!details.isEmpty())
            cell += QStringLiteral("<br><span style=\"color:#808080\">%1</span>")
                        .arg(escaped(details.join(QStringLiteral(" \u00B7 "))));
        const QString notes = item.realNotes.isEmpty() ? item.notes : item.realNotes;
        if (display.showNotes && !notes.trimmed().isEmpty())
            cell += QStringLiteral("<br><span style=\"color:#606060\">%1</span>")
                        .arg(escaped(notes.trimmed()));
        if (display.showSubtasks) {
            for (const Subtask &subtask : item.subtasks) {
                cell += QStringLiteral("<br>&nbsp;&nbsp;%1 %2")
                            .arg(subtask.completed ? QStringLiteral("\u2611")
                                                   : QStringLiteral("\u2610"),
                                 escaped(subtask.title));
            }
        }
        page += QStringLiteral("<tr><td width=\"24\" valign=\"top\">%1</td><td>%2</td></tr>")
                    .arg(mark, cell);
    }
    page += QStringLiteral("</table>");
    if (options.showWatermark)
        page += QStringLiteral("<p align=\"right\" style=\"color:#a0a0a0\"><small>%1</small></p>")
                    .arg(escaped(QCoreApplication::applicationName()));
    page += QStringLiteral("</body></html>");
    return page;
}

void BoardPrinting::print(const QString &html, const Options &options, QPrinter &printer)
{
    printer.setPageMargins(
        QMarginsF(options.leftMargin, options.topMargin, options.rightMargin, options.bottomMargin),
        QPageLayout::Point);
    QTextDocument document;
    document.setHtml(html);
    document.print(&printer);
}

} // namespace jv
