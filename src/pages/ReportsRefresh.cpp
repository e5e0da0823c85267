// SPDX-License-Identifier: GPL-3.0-or-later

#include "ReportsRefresh.h"

#include "itemstore/ItemStoreSyncServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/JsonFiles.h"
#include "itemstore/PerformScheduler.h"
#include "model/JVFormatter.h"
#include "platform/DateFormatter.h"
#include "platform/Paths.h"
#include "rendering/ReportDayFile.h"
#include "rendering/ReportFocusTime.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace jv {

namespace {

const QString kWaitForCloud = QStringLiteral("reportsWaitForCloud");
const QString kGiveUpOnFiles = QStringLiteral("reportsGiveUpOnSyncFiles");

} // namespace

ReportsRefresh::ReportsRefresh(QObject *parent)
    : QObject(parent)
{}

ReportsRefresh::~ReportsRefresh()
{
    PerformScheduler::shared().cancel(this, kWaitForCloud);
    PerformScheduler::shared().cancel(this, kGiveUpOnFiles);
}

bool ReportsRefresh::start(const QList<QDate> &days, bool readDailyNotes)
{
    if (m_running)
        return false;
    m_running = true;
    ++m_run;
    m_days = days;
    m_readDailyNotes = readDailyNotes;
    m_rows.clear();
    m_focusSeconds = 0;
    m_pendingDays.clear();
    PerformScheduler::shared().cancel(this, kWaitForCloud);
    PerformScheduler::shared().cancel(this, kGiveUpOnFiles);
    waitForCloud(m_run, 0);
    return true;
}

void ReportsRefresh::waitForCloud(int run, int secondsWaited)
{
    if (run != m_run)
        return;
    const bool downloaded = ItemStoreSyncServices::shared().downloadedAllCloudFiles();
    if (downloaded || secondsWaited >= kCloudWaitSeconds) {
        loadDays(run, downloaded);
        return;
    }
    PerformScheduler::shared().perform(this, kWaitForCloud, 1.0, [this, run, secondsWaited] {
        waitForCloud(run, secondsWaited + 1);
    });
}

void ReportsRefresh::clearDailyNotes()
{
    m_startNotes.clear();
    m_endNotes.clear();
}

void ReportsRefresh::readDailyNotes(const QDate &day)
{
    clearDailyNotes();
    const QString name = JVFormatter::shared().fileNameDateFormatter().string(day.startOfDay()) +
                         QStringLiteral(".json");
    const QString sync = Paths::syncFolder();
    const QString folder = !sync.isEmpty() && QFileInfo(sync).isDir()
                               ? sync + QStringLiteral("/Documents/Today")
                               : Paths::localDocumentsFolder() + QStringLiteral("/Today");
    const QString path = folder + QLatin1Char('/') + name;
    if (!QFileInfo(path).isFile())
        return;
    const std::optional<QVariantMap> data = JsonFiles::readObject(path, nullptr);
    if (!data)
        return;
    const QVariant start = data->value(QStringLiteral("startNotes"));
    const QVariant end = data->value(QStringLiteral("endNotes"));
    if (start.typeId() == QMetaType::QString)
        m_startNotes = start.toString();
    if (end.typeId() == QMetaType::QString)
        m_endNotes = end.toString();
}

void ReportsRefresh::loadDays(int run, bool withSyncFiles)
{
    if (m_readDailyNotes && !m_days.isEmpty())
        readDailyNotes(m_days.first());
    else
        clearDailyNotes();
    m_daysLeft = int(m_days.size());
    if (m_days.isEmpty()) {
        m_running = false;
        emit finished();
        return;
    }
    const QList<QDate> days = m_days;
    for (const QDate &day : days) {
        if (run != m_run)
            return;
        m_focusSeconds += ReportFocusTime::secondsOfDay(day);
        const QList<ReportItem> local = ReportDayFile::readLocal(day);
        const std::optional<QString> folder = ReportDayFile::syncFolder();
        if (!withSyncFiles || !folder || !QFileInfo(*folder).isDir()) {
            finishDay(run, day, local);
            continue;
        }
        const QPointer<ReportsRefresh> self(this);
        m_pendingDays.insert(day, local);
        ItemStoreSyncServices::shared().requestFile(
            *folder + QLatin1Char('/') + ReportDayFile::fileName(day),
            [self, run, day, local](const std::optional<QString> &path) {
                // Late answers (of an earlier run, or after giving up on the day) are dropped.
                if (!self || run != self->m_run || !self->m_pendingDays.remove(day))
                    return;
                const QList<ReportItem> synced =
                    path ? ReportDayFile::read(*path) : QList<ReportItem>();
                self->finishDay(run, day, ReportDayFile::mergeSyncRows(local, synced, local));
            });
    }
    // A synced file that never finishes downloading holds its day for ten seconds at most; the
    // day then shows its local rows.
    if (run == m_run && !m_pendingDays.isEmpty()) {
        PerformScheduler::shared().perform(this, kGiveUpOnFiles, kCloudWaitSeconds, [this, run] {
            if (run != m_run)
                return;
            const QMap<QDate, QList<ReportItem>> pending = std::exchange(m_pendingDays, {});
            for (auto it = pending.cbegin(); it != pending.cend(); ++it)
                finishDay(run, it.key(), it.value());
        });
    }
}

void ReportsRefresh::finishDay(int run, const QDate &day, QList<ReportItem> items)
{
    if (run != m_run || !m_running)
        return;
    bool changed = false;
    items = ReportDayFile::mergeCompletedTasks(day, std::move(items), JVDB::shared().tasksArray(),
                                               changed);
    if (changed)
        ReportDayFile::write(day, items);
    m_rows.append(items);
    if (--m_daysLeft > 0)
        return;
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const ReportItem &a, const ReportItem &b) {
        return a.completionDateInt < b.completionDateInt;
    });
    m_running = false;
    emit finished();
}

} // namespace jv
