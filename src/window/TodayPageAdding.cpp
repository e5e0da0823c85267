// SPDX-License-Identifier: GPL-3.0-or-later

#include "TodayPageAdding.h"

#include "itemstore/JVData.h"
#include "model/JVFormatter.h"
#include "model/JVItem.h"
#include "model/JVUserValues.h"
#include "model/NotificationNames.h"
#include "platform/DateFormatter.h"
#include "platform/NotificationCenter.h"

namespace jv::TodayPageAdding {

// Moves an item's identifier from the day's ignored tasks to its chosen tasks, working on a copy
// of the day's data that is written back only after a change. Saving and announcing depend on the
// data's own need-save state, not on that change, so an earlier unsaved change goes out too. The
// day key comes from the shared file-name formatter.
void addItemToTodayPage(JVData &data, const JVItem &item)
{
    const QString id = item.externalIdentifier;
    QVariantMap today = data.currentTodayData();
    bool changed = false;
    if (const std::optional<QStringList> ignored =
            SettingsValue::textList(today.value(QStringLiteral("ignoreTasksArray")))) {
        QStringList kept = *ignored;
        if (kept.removeOne(id)) {
            today.insert(QStringLiteral("ignoreTasksArray"), kept);
            changed = true;
        }
    }
    QStringList tasks =
        SettingsValue::textList(today.value(QStringLiteral("tasksArray"))).value_or(QStringList());
    // An identifier already listed keeps its place and is not added twice.
    if (!tasks.contains(id)) {
        tasks.append(id);
        today.insert(QStringLiteral("tasksArray"), tasks);
        changed = true;
    }
    if (changed)
        data.setCurrentTodayData(today);
    if (!data.currentTodayDataNeedSave())
        return;
    data.saveTodayData();
    NotificationCenter::defaultCenter().post(NotificationNames::CurrentTodayChanged);
}

QString fileNameDateString(const QDateTime &date)
{
    return JVFormatter::shared().fileNameDateFormatter().string(date);
}

} // namespace jv::TodayPageAdding
