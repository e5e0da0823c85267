// SPDX-License-Identifier: GPL-3.0-or-later

#include "ReportDayFile.h"

#include "CsvTable.h"

#include "itemstore/ContainerFiles.h"
#include "model/JVFormatter.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace jv::ReportDayFile {

namespace {

// Keeps the completed tasks of a day in a CSV file: it finds the folder, turns text into rows and
// back, and merges rows from several sources. write() first reads the file it is about to replace,
// so that what others added is carried over. The merge functions work on lists in memory and leave
// the writing to their caller. File errors are logged under this category, and write() also
// returns its own.
Q_LOGGING_CATEGORY(lcReports, "jv.reports")

const QString kFolder = QStringLiteral("Reports/data");

// Removes the first row with the identifier and appends the new one: A, B, C with a new B becomes
// A, C, B. The row must not be a reference into the list itself, since removing an element would
// invalidate it.
void replaceOrAppend(QList<ReportItem> &items, const ReportItem &row)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).identifier == row.identifier) {
            items.removeAt(i);
            break;
        }
    }
    items.append(row);
}

bool holds(const QList<ReportItem> &items, const ReportItem &row)
{
    // Whole rows are compared, not just identifiers: a task whose title was edited does not count
    // as held, and the merge functions then replace its old row.
    return std::any_of(items.cbegin(), items.cend(),
                       [&row](const ReportItem &item) { return item.isSameRow(row); });
}

// The first field of a line, unquoted: the identifier of the row it was meant to be.
QString leadingIdentifier(const QString &line)
{
    // The line could not be read as a proper record, so it is simply cut at the first comma or
    // line feed. For example, "A1","Buy milk with its last quote missing still gives A1.
    QString field = line.section(QLatin1Char(','), 0, 0).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (field.startsWith(QLatin1Char('"')))
        field.remove(0, 1);
    if (field.endsWith(QLatin1Char('"')))
        field.chop(1);
    return field.replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

} // namespace

QString fileName(const QDate &day)
{
    // The formatter wants a moment, so the day goes in as its first one; startOfDay() also copes
    // with days on which a clock change skips midnight.
    return JVFormatter::shared().fileNameDateFormatter().string(day.startOfDay()) +
           QStringLiteral(".csv");
}

std::optional<QString> syncFolder()
{
    const QString sync = Paths::syncFolder();
    // Looked up anew on each call, so a sync folder that appears or vanishes while the program
    // runs takes effect at once. The subfolders need not exist yet, as write() makes them.
    if (sync.isEmpty() || !QFileInfo(sync).isDir())
        return std::nullopt;
    return sync + QStringLiteral("/Documents/") + kFolder;
}

QString localFolder()
{
    return Paths::localDocumentsFolder() + QLatin1Char('/') + kFolder;
}

QList<ReportItem> parse(const QString &text)
{
    return parseFile(text).rows;
}

FileContents parseFile(const QString &text)
{
    FileContents contents;
    const CsvTable table(text, QStringLiteral(","));
    for (qsizetype i = 0; i < table.rows().size(); ++i) {
        // A record that cannot be used comes back with an empty identifier. Its original text is
        // then kept, found by the same index in rowTexts(), so that write() can put it back
        // unchanged.
        ReportItem row = ReportItem::fromCsvFields(table.rows().at(i));
        if (!row.identifier.isEmpty())
            contents.rows.append(std::move(row));
        else
            contents.unreadLines.append(table.rowTexts().at(i));
    }
    // These follow the unusable records of the loop above, so unreadLines is not in file order.
    // Those earlier records add no line number, so the two lists cannot be matched by index.
    for (const CsvTable::Line &line : table.skippedLines()) {
        contents.unreadLines.append(line.text);
        contents.skippedLineNumbers.append(line.number);
    }
    return contents;
}

QString text(const QList<ReportItem> &rows)
{
    // An empty list still gives the header line. csvRow() ends its own line, so no separator is
    // added between rows.
    QString text = kHeader + QLatin1Char('\n');
    for (const ReportItem &row : rows)
        text += row.csvRow();
    return text;
}

FileContents readFile(const QString &path)
{
    // A day without a file is an ordinary case, so it returns before anything is logged.
    if (!QFileInfo::exists(path))
        return {};
    QString error;
    const std::optional<QByteArray> data = ContainerFiles::read(path, &error);
    if (!data) {
        qCWarning(lcReports, "Cannot read the report file %s: %s", qUtf8Printable(path),
                  qUtf8Printable(error));
        return {};
    }
    FileContents contents = parseFile(QString::fromUtf8(*data));
    for (const int line : std::as_const(contents.skippedLineNumbers))
        qCWarning(lcReports, "Skipped line %d of the report file %s: its quotes do not close", line,
                  qUtf8Printable(path));
    return contents;
}

QList<ReportItem> read(const QString &path)
{
    return readFile(path).rows;
}

QList<ReportItem> readLocal(const QDate &day)
{
    return read(localFolder() + QLatin1Char('/') + fileName(day));
}

QList<ReportItem> readSync(const QDate &day)
{
    const std::optional<QString> folder = syncFolder();
    // No sync folder gives an empty list, just as a missing file does.
    return folder ? read(*folder + QLatin1Char('/') + fileName(day)) : QList<ReportItem>();
}

std::optional<QString> write(const QDate &day, const QList<ReportItem> &rows)
{
    // Chosen once, so the file read back below is the one that gets replaced. A copy of the day in
    // the other place is left as it is.
    const QString folder = syncFolder().value_or(localFolder());
    // A failure here is logged but does not end the call; the result comes from the write itself.
    if (const std::optional<QString> error = ContainerFiles::makeFolder(folder))
        qCWarning(lcReports, "Cannot make the report folder %s: %s", qUtf8Printable(folder),
                  qUtf8Printable(*error));
    const QString path = folder + QLatin1Char('/') + fileName(day);
    // Rows another computer or program added since the day was read stay in the file, and so
    // do the lines this program cannot read (a stray quote, a field too many): they are the
    // user's rows all the same. Only a row of an identifier written now replaces them.
    const auto writes = [&rows](const QString &identifier) {
        return std::any_of(rows.cbegin(), rows.cend(), [&identifier](const ReportItem &item) {
            return item.identifier == identifier;
        });
    };
    // With A and B passed in and A and C on disk, the file ends up as A, B, C, with A as passed
    // in. Leaving a row out of `rows` therefore does not delete it from the file.
    QList<ReportItem> written = rows;
    const FileContents onDisk = readFile(path);
    for (const ReportItem &row : onDisk.rows) {
        if (!writes(row.identifier))
            written.append(row);
    }
    QString content = text(written);
    for (const QString &line : onDisk.unreadLines) {
        // A line without an identifier cannot be matched to a row, so it is kept. One whose
        // identifier is written now is an older form of that row and is dropped.
        const QString identifier = leadingIdentifier(line);
        if (identifier.isEmpty() || !writes(identifier))
            content += line + QLatin1Char('\n');
    }
    const std::optional<QString> error = ContainerFiles::writeAtomically(path, content.toUtf8());
    if (error)
        qCWarning(lcReports, "Cannot write the report file %s: %s", qUtf8Printable(path),
                  qUtf8Printable(*error));
    return error;
}

void remove(const QDate &day)
{
    // Both places are cleared, because a copy left in one of them would bring the day's rows back
    // at the next read.
    QStringList paths{localFolder() + QLatin1Char('/') + fileName(day)};
    if (const std::optional<QString> folder = syncFolder())
        paths.append(*folder + QLatin1Char('/') + fileName(day));
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        if (const std::optional<QString> error = ContainerFiles::remove(path))
            qCWarning(lcReports, "Cannot delete the report file %s: %s", qUtf8Printable(path),
                      qUtf8Printable(*error));
    }
}

QList<ReportItem> mergeSyncRows(QList<ReportItem> items, const QList<ReportItem> &syncRows,
                                const QList<ReportItem> &localRows)
{
    for (const ReportItem &row : syncRows) {
        // The check is against the local file's rows, not against `items`, which may have changed
        // since. If both files hold the same row A and `items` has a newer A, the newer one stays;
        // a synced A that differs from the local file's replaces it.
        if (row.identifier.isEmpty() || holds(localRows, row))
            continue;
        replaceOrAppend(items, row);
    }
    return items;
}

QList<ReportItem> mergeCompletedTasks(const QDate &day, QList<ReportItem> items,
                                      const ItemArray &tasks, bool &changed)
{
    for (const JVItem &task : tasks) {
        if (!task.isTask || !task.isCompleted || task.isFutureRecurring)
            continue;
        // The date is taken in local time: a task finished at 23:30 belongs to that day even where
        // UTC has already reached the next.
        if (fromReferenceSeconds(task.completionDateInt).toLocalTime().date() != day)
            continue;
        const ReportItem row = ReportItem::fromItem(task);
        if (holds(items, row))
            continue;
        replaceOrAppend(items, row);
        // The flag is set but never cleared here, so the caller must start it at false; it can
        // then gather the result of several calls.
        changed = true;
    }
    return items;
}

} // namespace jv::ReportDayFile
