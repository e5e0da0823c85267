// SPDX-License-Identifier: GPL-3.0-or-later

#include "LatestTask.h"

#include "actions/JVAction.h"
#include "itemstore/JVDB.h"
#include "itemstore/StoreBridge.h"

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
    const calstore::CalendarStore *store = StoreBridge::shared().eventStore();
    if (!store || store->reminderWithIdentifier(taken.identifier))
        return taken;
    for (const ActionItemPtr &snapshot : JVAction::shared().actionItems()) {
        if (snapshot->itemIdentifier == taken.identifier && snapshot->isAdding.value_or(false))
            return taken;
    }
    return std::nullopt;
}

QList<JVItem> stillInList(const QList<JVItem> &selected, const std::optional<List> &shownList)
{
    const std::optional<QString> single =
        shownList && shownList->type == ListType::Single ? shownList->identifier : std::nullopt;
    QList<JVItem> kept;
    for (const JVItem &item : selected) {
        if (!item.isTask || item.isFutureRecurring || !single) {
            kept.append(item);
            continue;
        }
        const std::optional<JVItem> latest = of(item);
        if (!latest)
            continue;
        // A task the store has not published since its move is handed back as it was taken:
        // the queued move laid over it tells its list.
        const JVItem now = JVAction::shared().overlayActionItems({*latest}).constFirst();
        if (now.calendarJVIdentifier == *single)
            kept.append(now);
    }
    return kept;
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
