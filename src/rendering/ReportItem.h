// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/Subtask.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace jv {

class JVItem;

// One row of a report: a completed task as a flat record, written to and read back from one
// line of a report day file (`ReportDayFile`).
struct ReportItem
{
    QString identifier;
    QString title;
    QString calendarTitle;
    QString calendarJVIdentifier;
    QString calendarColorHash; // six upper-case hex digits, or empty when the list was not found
    qint64 priority = 0;
    QString realNotes;
    QList<Subtask> subtasks;
    qint64 completionDateInt = 0;
    bool isExchange = false;

    // The row of a completed task; the list colour and the Exchange flag from the item store.
    static ReportItem fromItem(const JVItem &item);
    // The row of the fields of one CSV record (quotes still around the texts); a record that
    // does not have exactly ten fields gives a row with an empty identifier, which readers drop.
    static ReportItem fromCsvFields(const QStringList &fields);
    // The row as one line of a day file, ending with a line feed. Every text field is quoted
    // with its quotes doubled, so no title, list name or identifier can add or split a row.
    QString csvRow() const;

    // Rows are the same only for the same task: the identifier and every other field agree.
    bool isSameRow(const ReportItem &other) const;
    // The same fields apart from the identifier.
    bool hasSameContent(const ReportItem &other) const;
    friend bool operator==(const ReportItem &a, const ReportItem &b) { return a.isSameRow(b); }
};

} // namespace jv
