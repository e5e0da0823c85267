// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ReportItem.h"

#include "model/JVItem.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace jv {

// The report day files: the tasks completed on one day as "Documents/Reports/data/yyyyMMdd.csv"
// of the sync folder, or "Reports/data" of the local documents folder while there is no sync
// folder. A file is UTF-8, the header line, then one line per row; it is always replaced whole
// and atomically, so a reader never sees half a file. Readers look at both places.
namespace ReportDayFile {

inline const QString kHeader = QStringLiteral(
    "Identifier,Title,Calendar Title,Calendar Identifier,Calendar Color,Completion Date,"
    "Priority,isExchange,Notes,Subtasks");

// "yyyyMMdd.csv", the day in fixed ASCII digits whatever the language and region.
QString fileName(const QDate &day);
// The folder in the sync folder; none while the sync folder does not exist.
std::optional<QString> syncFolder();
QString localFolder();

// What a file's text holds: its rows in file order, and the records that give no row (a
// line whose quotes do not close, a record of another number of fields or without an
// identifier), each as its text in the file.
struct FileContents
{
    QList<ReportItem> rows;
    QStringList unreadLines;
    QList<int> skippedLineNumbers; // the lines skipped for their quotes, from 1
};

// The rows of a file's text, rows without an identifier left out, in file order.
QList<ReportItem> parse(const QString &text);
FileContents parseFile(const QString &text);
// The header line and the rows, each line ending with a line feed.
QString text(const QList<ReportItem> &rows);

// The rows of the file at the path; none when it is missing or unreadable (logged). Lines
// skipped for their quotes are logged with their numbers.
QList<ReportItem> read(const QString &path);
FileContents readFile(const QString &path);
QList<ReportItem> readLocal(const QDate &day);
QList<ReportItem> readSync(const QDate &day);

// Writes the day's file, to the sync folder when there is one, else locally; the error, or
// none once the file is on disk. Rows of identifiers the file holds and `rows` lacks (written
// by another computer since the day was read) are kept after them, and then the file's lines
// that give no row, as they stand, unless they begin with an identifier of the rows: the
// file never loses a row it held.
std::optional<QString> write(const QDate &day, const QList<ReportItem> &rows);
// Deletes the day's local and synced files where they exist (failures are logged).
void remove(const QDate &day);

// The rows of the synced file merged over the local ones: a row the local file has already
// is left out; any other row replaces the first row of the same identifier and goes last.
QList<ReportItem> mergeSyncRows(QList<ReportItem> items, const QList<ReportItem> &syncRows,
                                const QList<ReportItem> &localRows);
// The tasks completed on the day merged into the rows: a task whose row is there already
// changes nothing; any other replaces the first row of its identifier and goes last, and
// `changed` becomes true. Rows are never removed.
QList<ReportItem> mergeCompletedTasks(const QDate &day, QList<ReportItem> items,
                                      const ItemArray &tasks, bool &changed);

} // namespace ReportDayFile
} // namespace jv
