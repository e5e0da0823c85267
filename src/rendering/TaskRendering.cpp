// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskRendering.h"

#include "itemstore/JVData.h"
#include "model/JVFormatter.h"
#include "model/SettingsKeys.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"
#include "platform/Defaults.h"

#include <QCoreApplication>

namespace jv {

namespace {

// The inline styles of the pages.
const QString kBodyStyle = QStringLiteral(
    "color:black;font:13px 'HelveticaNeue-Light', 'Helvetica Neue Light', 'Helvetica Neue', "
    "Helvetica,Arial,sans-serif;");
const QString kHeaderStyle = QStringLiteral("background-color:#f4f7fa;padding:10px;margin:0px 0px "
                                            "10px 0px;border-bottom:1px solid #cedeea;");
// The mark floats left and kContentStyle indents the text by 30px, so the mark sits in its own
// column; a wider mark or margin here needs a larger indent there.
const QString kTaskMarkStyle = QStringLiteral(
    "color:#8dc3eb;font-size:18px;line-height:24px;float:left;margin:12px 12px 0px 4px;");
const QString kEventMarkStyle =
    QStringLiteral("color:#8dc3eb;font-face:Arial;font-size:16px;line-height:24px;float:left;"
                   "margin:12px 12px 0px 6px;");
const QString kContentStyle = QStringLiteral("margin-left:30px;padding:10px 0px;");
const QString kTitleStyle =
    QStringLiteral("margin:0;font-weight:bold;font-size:16px;line-height:24px;");
const QString kTaskDetailStyle =
    QStringLiteral("padding-left:4px;margin:0;font-size:12px;line-height:20px;");
const QString kEventDetailStyle =
    QStringLiteral("padding-left:3px;margin:0;font-size:12px;line-height:20px;");
const QString kNoteStyle = QStringLiteral(
    "padding:10px 0px 0px 4px;margin:0;color:#666666;font-size:12px;line-height:20px;");
const QString kFooterStyle = QStringLiteral(
    "color:black;font:12px 'HelveticaNeue-Light', 'Helvetica Neue Light', 'Helvetica Neue', "
    "Helvetica,Arial,sans-serif;float:right;font-style:italic;margin-top:20px");
const QString kPageTitleStyle = QStringLiteral("font-weight:bold;font-size:18px;");
const QString kPageSubtitleStyle = QStringLiteral("font-size:11px;");
const QString kTextBlockStyle = QStringLiteral("font-size:11px;padding:10px;");
const QString kSectionStyle =
    QStringLiteral("color:black;background-color:#f4f7fa;padding:10px;margin-top:15px;"
                   "border-bottom:1px solid #cedeea;");

// The charset is declared because the row marks are not ASCII. The string stops before the body,
// which each page builder opens with kBodyStyle and kPageEnd closes.
const QString kHead = QStringLiteral("<!DOCTYPE html><html><head><meta charset='UTF-8'></head>");
const QString kPageEnd = QStringLiteral("</body></html>");
// Serves the plain text both as the indent of detail and subtask lines and as the gap between a
// date and the list name or location after it.
const QString kFour = QStringLiteral("    ");
// The HTML counterpart of the gap. It holds entities, so it is joined to text that is already
// escaped; passed through escapeHTML, "&nbsp;" would show up as literal characters.
const QString kHtmlGap = QStringLiteral(" &nbsp;&nbsp; ");

const QString kOpenMark = QStringLiteral("\u25EF");
const QString kDoneMark = QStringLiteral("\u25C9");
const QString kEventMark = QStringLiteral("\u2022");

// The context string is the key under which translations are looked up, so it has to match the
// translation files; without a translation Qt returns the text itself.
QString tr(const char *text)
{
    return QCoreApplication::translate("TaskRendering", text);
}

// Writes only the start tag, so the caller must append the end tag. The style lands between double
// quotes unescaped, which is why the style constants put font names in single quotes.
QString open(const char *tag, const QString &style)
{
    return QLatin1Char('<') + QLatin1String(tag) + QStringLiteral(" style=\"") + style +
           QStringLiteral("\">");
}

// The content goes in as it is, which lets callers nest markup; user text must pass through
// escapeHTML before it gets here.
QString element(const char *tag, const QString &style, const QString &content)
{
    return open(tag, style) + content + QStringLiteral("</") + QLatin1String(tag) +
           QLatin1Char('>');
}

// The conversion to local time makes the day comparisons in eventDateText follow the user's
// calendar days, not those of UTC.
QDateTime localDate(qint64 seconds)
{
    return fromReferenceSeconds(seconds).toLocalTime();
}

// Zero stands for no date and gives an empty text, so a completed task without a completion date
// shows its label with nothing after it.
QString mediumDateTime(qint64 seconds)
{
    return seconds == 0
               ? QString()
               : JVFormatter::shared().dateTimeMediumFormatter().string(localDate(seconds));
}

// Has no test for zero: taskDetail calls it only for an open task that counts as dated, which
// means its dueDateInt is not 0.
QString dueText(const JVItem &item)
{
    const JVFormatter &formatter = JVFormatter::shared();
    const QDateTime due = localDate(item.dueDateInt);
    return item.isAllDay ? formatter.fullDayFormatterMid().string(due)
                         : formatter.dateTimeMediumFormatter().string(due);
}

// A report row's completion: "Sat, " and the medium date and time; empty without a date.
QString reportCompletionText(qint64 seconds)
{
    if (seconds == 0)
        return {};
    const QDateTime date = localDate(seconds);
    const JVFormatter &formatter = JVFormatter::shared();
    return formatter.weekdayFormatter().string(date) + QStringLiteral(", ") +
           formatter.dateTimeMediumFormatter().string(date);
}

// The dates of an event; `alwaysBothDays` shows the last day of an all-day event of several
// days also for a birthday.
QString eventDateText(const JVItem &item, bool alwaysBothDays, qint64 endAdjustment = 0)
{
    const JVFormatter &formatter = JVFormatter::shared();
    const QDateTime start = localDate(item.startDateInt);
    const QDateTime end = localDate(item.dueDateInt + endAdjustment);
    const QString startText = formatter.dateOnlyFormatter().string(start);
    const QString endText = formatter.dateOnlyFormatter().string(end);
    if (item.isAllDay) {
        // Compares the formatted days, not the moments, so two times on one day count as a single
        // day. A birthday whose start and end fall on different days shows both when
        // alwaysBothDays is set and only the first otherwise.
        if (endText != startText && (alwaysBothDays || !item.isBirthday))
            return startText + QStringLiteral(" ~ ") + endText;
        return startText;
    }
    // A timed event within one day names the day once, as "day, start ~ end"; one that crosses
    // midnight repeats the day on both sides.
    if (startText == endText)
        return startText + QStringLiteral(", ") + formatter.timeFormatter().string(start) +
               QStringLiteral(" ~ ") + formatter.timeFormatter().string(end);
    return formatter.dateTimeFormatter().string(start) + QStringLiteral(" ~ ") +
           formatter.dateTimeFormatter().string(end);
}

// Both forms of one entry, filled side by side. The page builders append the two together, which
// keeps the plain text and the HTML in the same order.
struct Block
{
    QString plain;
    QString html;
};

// The present flag decides only whether the plain text gets a detail line; taskBlock writes the
// HTML paragraph in either case, empty when nothing was set.
struct TaskDetail
{
    bool present = false;
    QString plain;
    QString html;
};

TaskDetail taskDetail(const JVItem &item, bool showListName, bool showDates)
{
    // Hidden list names become an empty string here, so the branches below can append the name
    // without asking the switch again.
    const QString list = showListName ? item.calendarTitle : QString();
    TaskDetail detail;
    // Completion alone makes a task dated, even with no due date, and the completion date then
    // takes the place of the due date.
    const bool dated = item.isCompleted || item.dueDateInt != 0;
    if (dated && showDates) {
        const QString label = item.isCompleted ? tr("Completed") : tr("Due Date");
        const QString date =
            item.isCompleted ? mediumDateTime(item.completionDateInt) : dueText(item);
        detail.present = true;
        detail.plain = label + QStringLiteral(" : ") + date + kFour + list;
        detail.html = TaskRendering::escapeHTML(label + QStringLiteral(" : ") + date) + kHtmlGap +
                      TaskRendering::escapeHTML(list);
    } else if (dated || !list.isEmpty()) {
        // Reached when dates are hidden or the task has none. A dated task with hidden dates still
        // gets its line, holding the list name alone; an undated one gets a line only if there is
        // a name to show.
        detail.present = true;
        detail.plain = list;
        detail.html = TaskRendering::escapeHTML(list);
    }
    return detail;
}

// The subtask lines of the plain text and the note paragraphs of the HTML.
void appendSubtasks(Block &block, const QList<Subtask> &subtasks, bool hideCompleted)
{
    // Returning early also skips the closing blank line, so a task without subtasks gets no extra
    // gap. When subtasks exist but all are hidden, that line is still written.
    if (subtasks.isEmpty())
        return;
    for (const Subtask &subtask : subtasks) {
        if (hideCompleted && subtask.completed)
            continue;
        const QString mark = subtask.completed ? kDoneMark : kOpenMark;
        block.plain += kFour + mark + u' ' + subtask.title + u'\n';
        block.html +=
            element("p", kNoteStyle, mark + u' ' + TaskRendering::escapeHTML(subtask.title));
    }
    block.plain += u'\n';
}

// Builds the same entry for shared text and printed pages. The priority mark is put before the
// title first and the whole is escaped afterwards; the marks consist of exclamation marks and a
// space, which escaping leaves alone.
Block taskBlock(const JVItem &item, const PageSwitches &switches)
{
    Block block;
    const QString mark = item.isCompleted ? kDoneMark : kOpenMark;
    const QString title =
        TaskRendering::priorityMark(item.priority, TaskRendering::isExchange(item)) + item.title;
    const TaskDetail detail = taskDetail(item, switches.showListNames, switches.showDates);
    block.plain = mark + u' ' + title;
    if (detail.present)
        block.plain += u'\n' + kFour + detail.plain;
    block.plain += u'\n';
    // The outer div and the content div stay open so that notes and subtasks can be added inside
    // the indented column; the two end tags at the bottom close both.
    block.html = QStringLiteral("<div>") + element("div", kTaskMarkStyle, mark) +
                 open("div", kContentStyle) +
                 element("p", kTitleStyle, TaskRendering::escapeHTML(title)) +
                 element("p", kTaskDetailStyle, detail.html);
    // Task blocks take realNotes and event blocks take notes, so the two kinds of entry read
    // different fields of the same item type.
    if (switches.showNotes && !item.realNotes.isEmpty()) {
        block.plain += u'\n' + item.realNotes + u'\n';
        block.html += element("p", kNoteStyle, TaskRendering::escapeHTML(item.realNotes));
    }
    if (switches.showSubtasks)
        appendSubtasks(block, item.subtasks, switches.hideCompletedSubtasks);
    block.plain += QStringLiteral(" \n\n");
    block.html += QStringLiteral("</div></div>");
    return block;
}

// The event of the shared text.
Block sharedEventBlock(const JVItem &item, bool showNotes)
{
    // The date is written whatever showDates says, since that switch is not handed in. The
    // location follows the notes switch: with notes off, neither appears.
    Block block;
    const QString date = eventDateText(item, false);
    block.plain = kEventMark + u' ' + item.title + QStringLiteral("\n     ") + date;
    if (showNotes)
        block.plain += kFour + item.locationTitle;
    block.plain += QStringLiteral("\n\n");
    block.html =
        QStringLiteral("<div>") + element("div", kEventMarkStyle, kEventMark) +
        open("div", kContentStyle) +
        element("p", kTitleStyle, TaskRendering::escapeHTML(item.title)) +
        element("p", kEventDetailStyle,
                TaskRendering::escapeHTML(date) + kHtmlGap +
                    (showNotes ? TaskRendering::escapeHTML(item.locationTitle) : QString()));
    if (showNotes && !item.notes.isEmpty()) {
        block.plain += u'\n' + item.notes + u'\n';
        block.html += element("p", kNoteStyle, TaskRendering::escapeHTML(item.notes));
    }
    block.html += QStringLiteral("</div></div>");
    return block;
}

// The event of a printed page.
Block printedEventBlock(const JVItem &item, bool showNotes, bool showDates)
{
    // Unlike the shared form, this one leaves out empty parts. With dates off and a location "Room
    // 2", the plain text puts "Room 2" on the indented line where the date would be; with both
    // empty there is no second line.
    Block block;
    const QString date = showDates ? eventDateText(item, true) : QString();
    const QString location = showNotes ? item.locationTitle : QString();
    block.plain = kEventMark + u' ' + item.title;
    if (!date.isEmpty()) {
        block.plain += QStringLiteral("\n     ") + date;
        if (!location.isEmpty())
            block.plain += kFour + location;
    } else if (!location.isEmpty()) {
        block.plain += QStringLiteral("\n     ") + location;
    }
    block.plain += QStringLiteral("\n\n");
    block.html = QStringLiteral("<div>") + element("div", kEventMarkStyle, kEventMark) +
                 open("div", kContentStyle) +
                 element("p", kTitleStyle, TaskRendering::escapeHTML(item.title));
    // One value is enough for the paragraph; the gap is written even if the other side is empty.
    if (!date.isEmpty() || !location.isEmpty())
        block.html += element("p", kEventDetailStyle,
                              TaskRendering::escapeHTML(date) + kHtmlGap +
                                  TaskRendering::escapeHTML(location));
    if (showNotes && !item.notes.isEmpty()) {
        block.plain += u'\n' + item.notes + u'\n';
        block.html += element("p", kNoteStyle, TaskRendering::escapeHTML(item.notes));
    }
    block.html += QStringLiteral("</div></div>");
    return block;
}

// Works from the row alone: the Exchange flag comes with it, so no item store lookup is made as
// for a task item, and the mark is the done mark because a report row stands for a completed task.
Block reportBlock(const ReportItem &row, const PageSwitches &switches)
{
    Block block;
    const QString title = TaskRendering::priorityMark(row.priority, row.isExchange) + row.title;
    const QString list = switches.showListNames ? row.calendarTitle : QString();
    const QString completion = reportCompletionText(row.completionDateInt);
    const QString label = tr("Completed") + QStringLiteral(" : ");
    block.plain =
        kDoneMark + u' ' + title + u'\n' + kFour + label + completion + kFour + list + u'\n';
    block.html = QStringLiteral("<div>") + element("div", kTaskMarkStyle, kDoneMark) +
                 open("div", kContentStyle) +
                 element("p", kTitleStyle, TaskRendering::escapeHTML(title)) +
                 element("p", kTaskDetailStyle,
                         TaskRendering::escapeHTML(label + completion) + kHtmlGap +
                             TaskRendering::escapeHTML(list));
    if (switches.showNotes && !row.realNotes.isEmpty()) {
        block.plain += u'\n' + row.realNotes + u'\n';
        block.html += element("p", kNoteStyle, TaskRendering::escapeHTML(row.realNotes));
    }
    if (switches.showSubtasks)
        appendSubtasks(block, row.subtasks, false);
    block.plain += QStringLiteral(" \n\n");
    block.html += QStringLiteral("</div></div>");
    return block;
}

// Memos and day notes share this form. Line feeds inside the text stay as they are in the plain
// text and become "<br/>" in the HTML through escapeHTML.
Block textBlock(const QString &text)
{
    return {u'\n' + text + QStringLiteral("\n \n"),
            element("div", kTextBlockStyle, TaskRendering::escapeHTML(text))};
}

Block sectionBlock(const QString &title)
{
    return {QStringLiteral("\n\n\u2726 ") + title + QStringLiteral("\n \n"),
            open("div", kSectionStyle) +
                element("p", kTitleStyle, TaskRendering::escapeHTML(title)) +
                QStringLiteral("</div>")};
}

} // namespace

#ifndef JV_WEBSITE
// productWebAddress places the macro inside QStringLiteral, so it must expand to a string literal;
// this fallback keeps the code compiling when the build does not define it.
#define JV_WEBSITE ""
#endif

QString TaskRendering::productWebAddress()
{
    // The project's website as the build names it (JV_WEBSITE); none without one.
    return QStringLiteral(JV_WEBSITE);
}

QString TaskRendering::escapeHTML(const QString &text)
{
    QString escaped = text;
    // The ampersand has to go first, because the later replacements insert ampersands of their
    // own. "a<b & c" becomes "a<b &amp; c" and then "a&lt;b &amp; c"; in the reverse order "&lt;"
    // would turn into "&amp;lt;".
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    escaped.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    // Comes last so that the angle brackets of the inserted tag are not escaped themselves.
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return escaped;
}

// The list is built once, on the first call, and the returned reference stays valid for the rest
// of the program.
const QStringList &TaskRendering::rowMarks()
{
    static const QStringList marks{kOpenMark, kDoneMark, kEventMark};
    return marks;
}

QString TaskRendering::priorityMark(qint64 priority, bool exchange)
{
    if (priority >= 1 && priority <= 4)
        return QStringLiteral("!!! ");
    // Standing between the ranges, this test lets 1 to 4 through for every account and stops the
    // rest: priority 5 gives "!! " in an ordinary list and nothing in an Exchange one. Zero and
    // values above 9 fall through to no mark.
    if (exchange)
        return {};
    if (priority == 5)
        return QStringLiteral("!! ");
    if (priority >= 6 && priority <= 9)
        return QStringLiteral("! ");
    return {};
}

bool TaskRendering::isExchange(const JVItem &item)
{
    // An item without a list identifier is answered here as not Exchange, without asking the item
    // store.
    return !item.calendarJVIdentifier.isEmpty() &&
           JVData::shared().isExchangeCalendar(item.calendarJVIdentifier);
}

RenderedText TaskRendering::shareStringsForItems(const QList<JVItem> &items,
                                                 const PageSwitches &switches)
{
    RenderedText result;
    QString body;
    for (const JVItem &item : items) {
        // Whatever is not a task is laid out as an event, and of the switches only showNotes
        // reaches an event.
        const Block block =
            item.isTask ? taskBlock(item, switches) : sharedEventBlock(item, switches.showNotes);
        result.plainString += block.plain;
        body += block.html;
    }
    // The footer is added to the HTML alone; the plain text ends with the last entry.
    QString end = kPageEnd;
    if (switches.showFooter) {
        const QString address = productWebAddress();
        end = element("div", kFooterStyle,
                      address.isEmpty() ? QStringLiteral("Jorvane")
                                        : QStringLiteral("<a href=\"") + escapeHTML(address) +
                                              QStringLiteral("\">Jorvane</a>")) +
              kPageEnd;
    }
    // The header bar is empty here, as shared items have no title; the printed page fills the same
    // bar with its title and subtitle.
    result.htmlString =
        kHead + open("body", kBodyStyle) + element("div", kHeaderStyle, {}) + body + end;
    return result;
}

QString TaskRendering::sharePlainText(const QList<JVItem> &items)
{
    // Read from the settings on each call, so a changed setting takes effect with the next copy.
    const bool hide =
        Defaults::standard().boolForKey(settingsKeyName(SettingsKey::hideCompletedSubtask));
    // The switches not named keep their defaults, which turn notes, subtasks and dates on;
    // changing a default in PageSwitches therefore changes this text too.
    return shareStringsForItems(items, {.hideCompletedSubtasks = hide, .showListNames = true})
        .plainString;
}

RenderedText TaskRendering::printStringsForSections(const QString &title, const QString &subtitle,
                                                    const QList<PageEntry> &entries,
                                                    const PageSwitches &switches)
{
    RenderedText result;
    result.plainString = QStringLiteral("\u2756 ") + title + QStringLiteral("\n\u2756 ") +
                         subtitle + QStringLiteral("\n \n\n");
    QString body;
    for (const PageEntry &entry : entries) {
        Block block;
        // Inside this switch, continue moves on to the next entry and so drops a hidden one from
        // both outputs, while break leads to the appending below. A new kind needs a case that
        // fills the block, or it adds nothing.
        switch (entry.kind) {
        case PageEntry::Kind::Memo:
            if (!switches.showMemo)
                continue;
            block = textBlock(entry.text);
            break;
        case PageEntry::Kind::StartNotes:
        case PageEntry::Kind::EndNotes:
            if (!switches.showDayNotes)
                continue;
            block = textBlock(entry.text);
            break;
        case PageEntry::Kind::Section:
            if (!switches.showSectionTitles)
                continue;
            block = sectionBlock(entry.text);
            break;
        case PageEntry::Kind::Item:
            // Items and report rows have no switch that hides them whole; the switches only thin
            // out what their blocks contain.
            block = entry.item.isTask
                        ? taskBlock(entry.item, switches)
                        : printedEventBlock(entry.item, switches.showNotes, switches.showDates);
            break;
        case PageEntry::Kind::ReportRow:
            block = reportBlock(entry.report, switches);
            break;
        }
        result.plainString += block.plain;
        body += block.html;
    }
    QString end = kPageEnd;
    if (switches.showFooter) {
        // A page names the project's address only when the build names one.
        const QString address = productWebAddress();
        const QString link = address.isEmpty() ? QString()
                                               : QStringLiteral("<a href=\"") +
                                                     escapeHTML(address) + QStringLiteral("\">") +
                                                     escapeHTML(address) + QStringLiteral("</a>");
        // Only the translated sentence is escaped at this point. The link is finished markup whose
        // address was escaped when it was built, and escaping it again would print its tags as
        // text.
        end = element("div", kFooterStyle,
                      escapeHTML(address.isEmpty() ? tr("List created by Jorvane")
                                                   : tr("List created by Jorvane - ")) +
                          link) +
              kPageEnd;
    }
    result.htmlString = kHead + open("body", kBodyStyle) + open("div", kHeaderStyle) +
                        element("div", kPageTitleStyle, escapeHTML(title)) +
                        element("div", kPageSubtitleStyle, escapeHTML(subtitle)) +
                        QStringLiteral("</div>") + body + end;
    return result;
}

} // namespace jv
