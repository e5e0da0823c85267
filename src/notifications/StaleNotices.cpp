// SPDX-License-Identifier: GPL-3.0-or-later

#include "StaleNotices.h"

#include "NoticeIdentifiers.h"
#include "model/JVItem.h"
#include "platform/DateConversion.h"

#include <algorithm>

namespace jv {

// Matches each shown notice to its task through the identifier in the notice's user info and
// collects the notices that no longer apply. The tests run in order and the first hit ends them,
// so a notice is added at most once. Nothing is removed here; the caller gets identifiers.
QStringList staleDeliveredNotices(const QList<DeliveredNotice> &delivered, const ItemArray &tasks,
                                  const QDateTime &now)
{
    QStringList stale;
    for (const DeliveredNotice &notice : delivered) {
        const QVariant uuid = notice.userInfo.value(NoticeIdentifiers::UuidKey);
        if (uuid.typeId() != QMetaType::QString)
            continue;
        const QString identifier = uuid.toString();
        const auto task = std::find_if(tasks.cbegin(), tasks.cend(), [&](const JVItem &item) {
            return item.identifier == identifier;
        });
        if (task == tasks.cend() || task->isCompleted) {
            stale.append(notice.identifier);
            continue;
        }
        // The comparison is strict, so a notice whose alert equals now stays.
        if (task->hasTimeAlarm && now < fromReferenceSeconds(task->alertInt)) {
            stale.append(notice.identifier);
            continue;
        }
        if (task->hasLocation) {
            const std::optional<QDateTime> next = notice.trigger.nextFireDate(now);
            // A trigger with no further fire date keeps its notice.
            if (next && *next > now)
                stale.append(notice.identifier);
        }
    }
    return stale;
}

} // namespace jv
