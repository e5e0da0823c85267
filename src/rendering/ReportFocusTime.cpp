// SPDX-License-Identifier: GPL-3.0-or-later

#include "ReportFocusTime.h"

#include "itemstore/JsonFiles.h"
#include "model/JVFormatter.h"
#include "model/JVUserValues.h"
#include "platform/DateFormatter.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace jv::ReportFocusTime {

namespace {

// A whole number of the record: JSON numbers read back as doubles.
std::optional<qint64> wholeNumber(const QVariant &value)
{
    if (const std::optional<qint64> integer = SettingsValue::integer(value))
        return integer;
    if (value.typeId() != QMetaType::Double)
        return std::nullopt;
    const double number = value.toDouble();
    // 12.0 passes as 12, while 12.5 is refused. Infinity equals its own floor, so it needs the
    // separate finite test. Up to 1e15 a double holds whole numbers exactly, and the cast below
    // stays within the range of qint64.
    if (!std::isfinite(number) || std::floor(number) != number || std::fabs(number) > 1e15)
        return std::nullopt;
    return qint64(number);
}

} // namespace

qint64 secondsInFolder(const QString &folder, const QString &dayPrefix)
{
    const QDir dir(folder);
    if (!dir.exists())
        return 0;
    qint64 total = 0;
    // The file name decides the day: the prefix 20240305 picks 20240305_235000.json, and that
    // period counts in full for this day even if it runs past midnight.
    const QStringList names = dir.entryList({dayPrefix + QLatin1Char('*')}, QDir::Files);
    for (const QString &name : names) {
        const std::optional<QVariantMap> record =
            JsonFiles::readObject(dir.filePath(name), nullptr);
        if (!record)
            continue;
        const std::optional<qint64> start = wholeNumber(record->value(QStringLiteral("startTime")));
        if (!start)
            continue;
        // A missing end reads as 0, so the latest action time decides. With start 1000, no end and
        // actions at 1300 and 1600, the period counts 600 seconds.
        qint64 end = wholeNumber(record->value(QStringLiteral("endTime"))).value_or(0);
        const QVariant actions = record->value(QStringLiteral("actions"));
        if (actions.typeId() == QMetaType::QVariantList) {
            qint64 latest = 0;
            for (const QVariant &action : actions.toList()) {
                if (action.typeId() != QMetaType::QVariantMap)
                    continue;
                // The actions need not be in order of time; an entry without a usable time counts
                // as 0 and so never wins.
                latest = std::max(
                    latest, wholeNumber(action.toMap().value(QStringLiteral("time"))).value_or(0));
            }
            end = std::max(end, latest);
        }
        // Without this test a record with start 1000 and end 900 would take 100 seconds off the
        // total of the others.
        if (end - *start > 0)
            total += end - *start;
    }
    return total;
}

qint64 secondsOfDay(const QDate &day)
{
    const QString prefix = JVFormatter::shared().fileNameDateFormatter().string(day.startOfDay());
    qint64 seconds =
        secondsInFolder(Paths::localDocumentsFolder() + QStringLiteral("/Focus"), prefix);
    const QString sync = Paths::syncFolder();
    // The local folder is counted in any case, the synced one just while the sync folder exists.
    if (!sync.isEmpty() && QFileInfo(sync).isDir())
        seconds += secondsInFolder(sync + QStringLiteral("/Documents/Focus"), prefix);
    return seconds;
}

QString durationText(qint64 seconds)
{
    // Seconds are cut off, not rounded: 59 gives an empty text and 3599 gives "59m". For 7500
    // there are 125 minutes, so 2 hours and 125 % 60 = 5 minutes.
    const qint64 minutes = seconds / 60;
    if (seconds >= 3600) {
        QString text = QString::number(seconds / 3600) + QStringLiteral("h ");
        if (minutes % 60 >= 1)
            text += QString::number(minutes % 60) + QLatin1Char('m');
        return text;
    }
    return minutes >= 1 ? QString::number(minutes) + QLatin1Char('m') : QString();
}

} // namespace jv::ReportFocusTime
