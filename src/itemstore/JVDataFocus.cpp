// SPDX-License-Identifier: GPL-3.0-or-later

// The running focus period of the Next page, kept in "_active.json" of the container folder so
// that it survives a restart and the Next widget can show it.

#include "itemstore/AppLifecycleServices.h"
#include "itemstore/ContainerFiles.h"
#include "itemstore/FocusPeriodFiles.h"
#include "itemstore/ItemStoreLog.h"
#include "itemstore/JVData.h"
#include "itemstore/JsonFiles.h"
#include "model/JVFormatter.h"
#include "model/JVUserValues.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"
#include "platform/Paths.h"

#include <QFileInfo>

namespace jv {

namespace {

void report(const std::optional<QString> &error)
{
    if (error && !error->isEmpty())
        qCWarning(lcItemStore, "focus period: %s", qUtf8Printable(*error));
}

// The last moment the period saw activity: its start or its latest action.
qint64 lastActivity(const QVariantMap &period, qint64 start)
{
    qint64 last = start;
    const QVariant actions = period.value(QStringLiteral("actions"));
    if (!SettingsValue::isList(actions))
        return last;
    const QVariantList entries = actions.toList();
    for (const QVariant &entry : entries) {
        if (!SettingsValue::isMap(entry))
            continue;
        if (const auto time = SettingsValue::integer(entry.toMap().value(QStringLiteral("time"))))
            last = std::max(last, *time);
    }
    return last;
}

} // namespace

namespace FocusPeriodFiles {

void removeActiveFocusFile()
{
    const ActiveFocusLock lock;
    if (!lock.isLocked())
        return;
    if (const auto path = ContainerFiles::filePath(ContainerFiles::kActiveFocus))
        report(ContainerFiles::remove(*path));
}

QString recordsFolder()
{
    const QString sync = Paths::syncFolder();
    return QFileInfo(sync).isDir() ? sync + QStringLiteral("/Documents/Focus")
                                   : Paths::localDocumentsFolder() + QStringLiteral("/Focus");
}

QString recordFileName(qint64 startTime)
{
    return JVFormatter::shared().fileNameDateTimeFormatter().string(
               fromReferenceSeconds(startTime)) +
           QStringLiteral(".json");
}

bool saveFocusRecord(const QVariantMap &period)
{
    const ActiveFocusLock lock;
    if (!lock.isLocked())
        return false;
    saveFocusRecordLocked(period);
    return true;
}

bool wasClosedElsewhere(qint64 startTime)
{
    const std::optional<QString> active = ContainerFiles::filePath(ContainerFiles::kActiveFocus);
    if (!active || QFileInfo::exists(*active))
        return false;
    // A period closed for idling is stored as it stood, without an end; one the application
    // ended has its "endTime" (a new period of the same second is no closed one).
    const QString name = recordFileName(startTime);
    const QString stem = recordsFolder() + QLatin1Char('/') + name.chopped(5);
    QString path = stem + QStringLiteral(".json");
    for (int suffix = 2; QFileInfo::exists(path); ++suffix) {
        QString error;
        const std::optional<QVariantMap> record = JsonFiles::readObject(path, &error);
        if (record &&
            SettingsValue::integer(record->value(QStringLiteral("startTime"))) == startTime &&
            !SettingsValue::integer(record->value(QStringLiteral("endTime"))))
            return true;
        path = stem + QLatin1Char('-') + QString::number(suffix) + QStringLiteral(".json");
    }
    return false;
}

bool endFocusPeriod(const QVariantMap &period)
{
    const ActiveFocusLock lock;
    if (!lock.isLocked())
        return false;
    const std::optional<qint64> start =
        SettingsValue::integer(period.value(QStringLiteral("startTime")));
    if (start && wasClosedElsewhere(*start))
        return true;
    saveFocusRecordLocked(period);
    return true;
}

void saveFocusRecordLocked(const QVariantMap &period)
{
    if (const auto active = ContainerFiles::filePath(ContainerFiles::kActiveFocus))
        report(ContainerFiles::remove(*active));
    const std::optional<qint64> start =
        SettingsValue::integer(period.value(QStringLiteral("startTime")));
    if (!start)
        return;
    const QString folder = recordsFolder();
    const QString name = recordFileName(*start);
    QString path = folder + QLatin1Char('/') + name;
    // A second period of the same second keeps the first one's file.
    const QString stem = name.chopped(5);
    for (int suffix = 2; QFileInfo::exists(path); ++suffix)
        path = folder + QLatin1Char('/') + stem + QLatin1Char('-') + QString::number(suffix) +
               QStringLiteral(".json");
    report(JsonFiles::writeObject(path, period));
}

} // namespace FocusPeriodFiles

namespace {

// The running period as the file holds it now, with its start; none without a file or an
// integer "startTime" (a record without a start is no period: nothing could be timed or saved
// from it).
std::optional<std::pair<QVariantMap, qint64>> readActiveFocus(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QString error;
    const std::optional<QVariantMap> period = JsonFiles::readObject(path, &error);
    report(error);
    if (!period)
        return std::nullopt;
    const std::optional<qint64> start =
        SettingsValue::integer(period->value(QStringLiteral("startTime")));
    if (!start)
        return std::nullopt;
    return std::pair{*period, *start};
}

bool isIdle(const QVariantMap &period, qint64 start)
{
    const qint64 now = toReferenceSeconds(Clock::currentDateTime());
    return now - lastActivity(period, start) > FocusPeriodFiles::kMaxIdleSeconds;
}

} // namespace

void JVData::loadActiveFocus()
{
    m_currentFocusData.clear();
    m_viewState.setFocusRunning(false);
    const std::optional<QString> path = ContainerFiles::filePath(ContainerFiles::kActiveFocus);
    if (!path)
        return;
    std::optional<std::pair<QVariantMap, qint64>> active = readActiveFocus(*path);
    if (!active)
        return;
    if (isIdle(active->first, active->second)) {
        // Closing it changes the record: under the lock, on the record as it is then, so a
        // save the other process made meanwhile is neither lost nor closed away.
        const FocusPeriodFiles::ActiveFocusLock lock;
        if (!lock.isLocked())
            return;
        active = readActiveFocus(*path);
        if (!active)
            return;
        if (isIdle(active->first, active->second)) {
            FocusPeriodFiles::saveFocusRecordLocked(active->first);
#ifndef JV_WIDGET_BUILD
            AppLifecycleServices::shared().reloadWidgetTimelines();
#endif
            return;
        }
    }
    if (!SettingsValue::integer(active->first.value(QStringLiteral("endTime"))).has_value()) {
        m_currentFocusData = active->first;
        m_viewState.setFocusRunning(true);
    }
}

void JVData::saveActiveFocus()
{
    if (!m_viewState.isFocusRunning())
        return;
    const std::optional<QString> path = ContainerFiles::filePath(ContainerFiles::kActiveFocus);
    if (!path)
        return;
    const FocusPeriodFiles::ActiveFocusLock lock;
    if (!lock.isLocked())
        return;
    // A period another process closed meanwhile (the file gone, its record stored) is not
    // brought back: it would be stored a second time when it ends.
    const std::optional<qint64> start =
        SettingsValue::integer(m_currentFocusData.value(QStringLiteral("startTime")));
    if (start && FocusPeriodFiles::wasClosedElsewhere(*start)) {
        m_currentFocusData.clear();
        m_viewState.setFocusRunning(false);
        return;
    }
    report(JsonFiles::writeObject(*path, m_currentFocusData));
}

} // namespace jv
