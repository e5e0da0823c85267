// SPDX-License-Identifier: GPL-3.0-or-later

#include "LatestTask.h"

#include "actions/JVAction.h"
#include "itemstore/EKBridge.h"
#include "itemstore/JVDB.h"

#include <QCoreApplication>

namespace jv {

namespace LatestTask {

std::optional<JVItem> of(const JVItem &taken)
{
    if (!taken.isTask || taken.identifier.isEmpty())
        return taken;
    for (const JVItem &task : JVDB::shared().tasksArray()) {
        if (task.identifier == taken.identifier && !task.isFutureRecurring)
            return JVAction::shared().overlayActionItems({task}).constFirst();
    }
    // Not published: one the next fetch brings, or a new task still being added; gone when
    // neither the store nor the queue knows it.
    const calstore::CalendarStore *store = EKBridge::shared().eventStore();
    if (!store || store->reminderWithIdentifier(taken.identifier))
        return taken;
    for (const ActionItemPtr &snapshot : JVAction::shared().actionItems()) {
        if (snapshot->itemIdentifier == taken.identifier && snapshot->isAdding.value_or(false))
            return taken;
    }
    return std::nullopt;
}

QString deletedMessage(const QString &title)
{
    return QCoreApplication::translate(
               "DetailEditor", "\"%1\" was deleted in another program. Your change to it was not "
                               "saved.")
        .arg(title);
}

} // namespace LatestTask

} // namespace jv
