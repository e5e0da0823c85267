// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ReportItem.h"

#include "model/JVItem.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace jv {

// The plain text and the self-contained HTML page of tasks, events and report rows, built in one
// pass over the same content, for copying, sharing and printing. Every text of the user's data
// (titles, notes, memos, list names, day notes) is HTML-escaped, line feeds becoming "<br/>", so
// nothing a task holds can change the page; the pages load nothing from files or the network.
struct RenderedText
{
    QString plainString;
    QString htmlString;
};

// One entry of a printed page, in the order the caller lists them.
struct PageEntry
{
    enum class Kind { Memo, StartNotes, EndNotes, Section, Item, ReportRow };
    Kind kind = Kind::Item;
    QString text{};      // the memo, the day's notes or the section title
    JVItem item{};       // a task or an event
    ReportItem report{}; // a completed task of a report

    static PageEntry memo(const QString &text) { return {Kind::Memo, text, {}, {}}; }
    static PageEntry startNotes(const QString &text) { return {Kind::StartNotes, text, {}, {}}; }
    static PageEntry endNotes(const QString &text) { return {Kind::EndNotes, text, {}, {}}; }
    static PageEntry section(const QString &text) { return {Kind::Section, text, {}, {}}; }
    static PageEntry ofItem(const JVItem &item) { return {Kind::Item, {}, item, {}}; }
    static PageEntry ofReport(const ReportItem &row) { return {Kind::ReportRow, {}, {}, row}; }
};

// What a printed page or a styled text shows.
struct PageSwitches
{
    bool showMemo = true;
    bool showSectionTitles = true;
    bool showNotes = true;
    bool showSubtasks = true;
    bool hideCompletedSubtasks = false; // of tasks; report rows show every subtask
    bool showListNames = false;
    bool showDayNotes = false;
    bool showDates = true;
    bool showFooter = true;
};

class TaskRendering
{
public:
    // The project's website that page footers name: the build's JV_WEBSITE, empty without one
    // (a footer then names no address).
    static QString productWebAddress();

    // "&" "\"" "'" ">" "<" escaped in that order, then line feeds as "<br/>".
    static QString escapeHTML(const QString &text);
    // "!!! " for priorities 1-4, "!! " for 5 and "! " for 6-9; in lists of Exchange accounts
    // only 1-4 are marked.
    static QString priorityMark(qint64 priority, bool exchange);
    // The marks that begin the block of each task, event and report row of a page.
    static const QStringList &rowMarks();
    // Whether the item's list belongs to an Exchange account (the item store's answer).
    static bool isExchange(const JVItem &item);

    // The items as copied and shared: tasks and events in order, with notes, subtasks, the
    // list names, the dates of tasks and the product footer ending the HTML page as the
    // switches say (memo, section titles and day notes are for pages).
    static RenderedText shareStringsForItems(const QList<JVItem> &items,
                                             const PageSwitches &switches);
    // The text every caller copies and shares: notes, subtasks, list names and footer shown,
    // completed subtasks hidden as the device setting "hideCompletedSubtask" says.
    static QString sharePlainText(const QList<JVItem> &items);

    // The printed page of a list, a board or a report: a header with the title and the
    // subtitle, then the entries.
    static RenderedText printStringsForSections(const QString &title, const QString &subtitle,
                                                const QList<PageEntry> &entries,
                                                const PageSwitches &switches);

    // The styled text of a shared list or board, as HTML of character formats only (heading
    // dark grey 16 pt, subheading grey 14 pt, entry lines dark grey 15 pt, detail lines grey
    // 13 pt) for the clipboard's "text/html" beside its plain text. Day notes and the footer
    // are not part of it.
    static QString styledHtmlForSections(const QString &title, const QString &subtitle,
                                         const QList<PageEntry> &entries,
                                         const PageSwitches &switches);
};

} // namespace jv
