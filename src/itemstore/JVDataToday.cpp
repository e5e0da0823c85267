// SPDX-License-Identifier: GPL-3.0-or-later

// The Today page's data of one day, kept in "Today/yyyyMMdd.json" of the local documents folder
// and of the sync folder's "Documents", so that another computer sharing the sync folder can go
// on with the same day. The two copies are reconciled by their "modifiedDate": the later one
// wins, a copy without a stamp gives way.

#include "itemstore/ItemStoreLog.h"
#include "itemstore/ItemStoreSyncServices.h"
#include "itemstore/JVData.h"
#include "itemstore/JsonFiles.h"
#include "itemstore/PerformScheduler.h"
#include "model/JVFormatter.h"
#include "model/JVUserValues.h"
#include "model/NotificationNames.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QPointer>

namespace jv {

namespace {

const QString kModifiedDate = QStringLiteral("modifiedDate");
const QString kCheckCloud = QStringLiteral("checkCloudTodayData");

void report(const std::optional<QString> &error)
{
    if (error && !error->isEmpty())
        qCWarning(lcItemStore, "Today data: %s", qUtf8Printable(*error));
}

// "Documents/Today" of the sync folder; none when there is no sync folder.
std::optional<QString> syncTodayFolder()
{
    const QString sync = Paths::syncFolder();
    if (!QFileInfo(sync).isDir())
        return std::nullopt;
    return sync + QStringLiteral("/Documents/Today");
}

QString localTodayFolder()
{
    return Paths::localDocumentsFolder() + QStringLiteral("/Today");
}

std::optional<qint64> stampOf(const QVariantMap &data)
{
    return SettingsValue::integer(data.value(kModifiedDate));
}

// The name of a day's file: "yyyyMMdd.json".
QString dayFileName(const QDate &day)
{
    return JVFormatter::shared().fileNameDateFormatter().string(day.startOfDay()) +
           QStringLiteral(".json");
}

// The data belong to the day they were loaded for; files are named by that day, so a save
// after midnight does not put yesterday's data under today's name.
QString currentDayFileName(const std::optional<QDate> &loadedDay)
{
    return dayFileName(loadedDay.value_or(Clock::today()));
}

} // namespace

void JVData::loadTodayData()
{
    const QDate today = Clock::today();
    // Changes not saved yet are saved first: the day that ends keeps its last changes, and a
    // reload of the same day (each time the application becomes active) reads them back instead
    // of dropping them, such as the stage a Today page being set up has reached.
    if (m_todayDataDay && m_currentTodayDataNeedSave)
        saveTodayData();
    m_currentTodayData.clear();
    m_todayDataDay = today;

    QString error;
    const std::optional<QVariantMap> local =
        JsonFiles::readObject(localTodayFolder() + QLatin1Char('/') + dayFileName(today), &error);
    report(error);
    if (local)
        m_currentTodayData = *local;

    if (ItemStoreSyncServices::shared().downloadedAllCloudFiles())
        readCloudTodayData();
    else
        PerformScheduler::shared().perform(this, kCheckCloud, 1.0,
                                           [this] { checkCloudTodayData(); });
}

void JVData::checkCloudTodayData()
{
    if (ItemStoreSyncServices::shared().downloadedAllCloudFiles())
        readCloudTodayData();
    else
        PerformScheduler::shared().perform(this, kCheckCloud, 1.0,
                                           [this] { checkCloudTodayData(); });
}

void JVData::readCloudTodayData()
{
    const std::optional<QString> folder = syncTodayFolder();
    if (!folder || !QFileInfo(*folder).isDir())
        return;
    const QString path = *folder + QLatin1Char('/') + currentDayFileName(m_todayDataDay);
    QPointer<JVData> self(this);
    ItemStoreSyncServices::shared().requestFile(path, [self](const std::optional<QString> &found) {
        if (self)
            self->mergeTodayFile(found);
    });
}

void JVData::mergeTodayFile(const std::optional<QString> &path)
{
    if (!path || !QFileInfo::exists(*path))
        return;
    QString error;
    const std::optional<QVariantMap> cloud = JsonFiles::readObject(*path, &error);
    report(error);
    if (!cloud || cloud->isEmpty())
        return;

    // Local data without a stamp gives way; a synced copy without one is replaced.
    const bool hasLocalStamp = !m_currentTodayData.isEmpty() && stampOf(m_currentTodayData);
    const bool hasCloudStamp = stampOf(*cloud).has_value();
    const qint64 localStamp = hasLocalStamp ? stampOf(m_currentTodayData).value_or(0) : 0;
    const qint64 cloudStamp = stampOf(*cloud).value_or(0);
    bool adopt = true;
    if (hasLocalStamp) {
        if (!hasCloudStamp || localStamp > cloudStamp)
            adopt = false;
        else if (localStamp == cloudStamp)
            return;
    }

    if (adopt) {
        m_currentTodayData = *cloud;
        saveTodayDataLocally();
        NotificationCenter::defaultCenter().post(NotificationNames::CurrentTodayChanged);
        emit currentTodayChanged();
        return;
    }
    saveTodayDataToCloud();
}

void JVData::saveTodayData()
{
    if (m_currentTodayData.isEmpty() || !m_currentTodayDataNeedSave)
        return;
    m_currentTodayDataNeedSave = false;
    m_currentTodayData.insert(kModifiedDate,
                              qlonglong(toReferenceSeconds(Clock::currentDateTime())));
    saveTodayDataToCloud();
    saveTodayDataLocally();
}

void JVData::saveTodayDataToCloud()
{
    const std::optional<QString> folder = syncTodayFolder();
    if (!folder)
        return;
    report(JsonFiles::writeObject(*folder + QLatin1Char('/') + currentDayFileName(m_todayDataDay),
                                  m_currentTodayData));
}

void JVData::saveTodayDataLocally()
{
    report(JsonFiles::writeObject(localTodayFolder() + QLatin1Char('/') +
                                      currentDayFileName(m_todayDataDay),
                                  m_currentTodayData));
}

} // namespace jv
