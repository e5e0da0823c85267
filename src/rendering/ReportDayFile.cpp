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

Q_LOGGING_CATEGORY(lcReports, "jv.reports")

const QString kFolder = QStringLiteral("Reports/data");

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
    return std::any_of(items.cbegin(), items.cend(),
                       [&row](const ReportItem &item) { return item.isSameRow(row); });
}

} // namespace

QString fileName(const QDate &day)
{
    return JVFormatter::shared().fileNameDateFormatter().string(day.startOfDay()) +
           QStringLiteral(".csv");
}

std::optional<QString> syncFolder()
{
    const QString sync = Paths::syncFolder();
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
    QList<ReportItem> rows;
    const CsvTable table(text, QStringLiteral(","));
    for (const QStringList &fields : table.rows()) {
        ReportItem row = ReportItem::fromCsvFields(fields);
        if (!row.identifier.isEmpty())
            rows.append(std::move(row));
    }
    return rows;
}

QString text(const QList<ReportItem> &rows)
{
    QString text = kHeader + QLatin1Char('\n');
    for (const ReportItem &row : rows)
        text += row.csvRow();
    return text;
}

QList<ReportItem> read(const QString &path)
{
    if (!QFileInfo::exists(path))
        return {};
    QString error;
    const std::optional<QByteArray> data = ContainerFiles::read(path, &error);
    if (!data) {
        qCWarning(lcReports, "Cannot read the report file %s: %s", qUtf8Printable(path),
                  qUtf8Printable(error));
        return {};
    }
    return parse(QString::fromUtf8(*data));
}

QList<ReportItem> readLocal(const QDate &day)
{
    return read(localFolder() + QLatin1Char('/') + fileName(day));
}

QList<ReportItem> readSync(const QDate &day)
{
    const std::optional<QString> folder = syncFolder();
    return folder ? read(*folder + QLatin1Char('/') + fileName(day)) : QList<ReportItem>();
}

std::optional<QString> write(const QDate &day, const QList<ReportItem> &rows)
{
    const QString folder = syncFolder().value_or(localFolder());
    if (const std::optional<QString> error = ContainerFiles::makeFolder(folder))
        qCWarning(lcReports, "Cannot make the report folder %s: %s", qUtf8Printable(folder),
                  qUtf8Printable(*error));
    const QString path = folder + QLatin1Char('/') + fileName(day);
    // Rows another computer or program added since the day was read stay in the file.
    QList<ReportItem> written = rows;
    for (const ReportItem &row : read(path)) {
        const bool known = std::any_of(rows.cbegin(), rows.cend(), [&row](const ReportItem &item) {
            return item.identifier == row.identifier;
        });
        if (!known)
            written.append(row);
    }
    const std::optional<QString> error =
        ContainerFiles::writeAtomically(path, text(written).toUtf8());
    if (error)
        qCWarning(lcReports, "Cannot write the report file %s: %s", qUtf8Printable(path),
                  qUtf8Printable(*error));
    return error;
}

void remove(const QDate &day)
{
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
        if (fromReferenceSeconds(task.completionDateInt).toLocalTime().date() != day)
            continue;
        const ReportItem row = ReportItem::fromItem(task);
        if (holds(items, row))
            continue;
        replaceOrAppend(items, row);
        changed = true;
    }
    return items;
}

} // namespace jv::ReportDayFile
