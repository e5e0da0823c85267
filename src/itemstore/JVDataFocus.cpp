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

void saveFocusRecord(const QVariantMap &period)
{
    removeActiveFocusFile();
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

void JVData::loadActiveFocus()
{
    m_currentFocusData.clear();
    setFocusRunning(false);
    const std::optional<QString> path = ContainerFiles::filePath(ContainerFiles::kActiveFocus);
    if (!path || !QFileInfo::exists(*path))
        return;
    QString error;
    const std::optional<QVariantMap> period = JsonFiles::readObject(*path, &error);
    report(error);
    if (!period)
        return;
    const std::optional<qint64> start =
        SettingsValue::integer(period->value(QStringLiteral("startTime")));
    // A record without a start is no period: nothing could be timed or saved from it.
    if (!start)
        return;
    const bool finished =
        SettingsValue::integer(period->value(QStringLiteral("endTime"))).has_value();
    const qint64 now = toReferenceSeconds(Clock::currentDateTime());
    if (now - lastActivity(*period, *start) > FocusPeriodFiles::kMaxIdleSeconds) {
        FocusPeriodFiles::saveFocusRecord(*period);
#ifndef JV_WIDGET_BUILD
        AppLifecycleServices::shared().reloadWidgetTimelines();
#endif
        return;
    }
    if (!finished) {
        m_currentFocusData = *period;
        setFocusRunning(true);
    }
}

void JVData::saveActiveFocus()
{
    if (!m_view.isFocusRunning)
        return;
    const std::optional<QString> path = ContainerFiles::filePath(ContainerFiles::kActiveFocus);
    if (!path)
        return;
    report(JsonFiles::writeObject(*path, m_currentFocusData));
}

} // namespace jv
