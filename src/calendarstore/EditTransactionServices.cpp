/*
 * Holds the process-wide edit services in one registry and supplies the default way of laying
 * queued snapshots over fetched items. The list overlay matches queue entries to items by
 * identifier and leaves the field-by-field writing to the single-item overlay. The date offset at
 * the end shares no state with either.
 */
#include "calendarstore/EditTransactionServices.h"

#include "model/ModelUtils.h"
#include "model/ServiceRegistry.h"
#include "model/SortKeys.h"
#include "model/Weekday.h"

namespace jv {

namespace {

ServiceRegistry<EditTransactionServices, DefaultEditTransactionServices> &registry()
{
    // Built on first use, so it does not depend on the initialisation order of other files'
    // statics.
    static ServiceRegistry<EditTransactionServices, DefaultEditTransactionServices> instance;
    return instance;
}

} // namespace

EditTransactionServices &EditTransactionServices::shared()
{
    return registry().get();
}

void EditTransactionServices::install(std::shared_ptr<EditTransactionServices> services)
{
    registry().install(std::move(services));
}

bool DefaultEditTransactionServices::overlayActionItem(JVItem &item,
                                                       const JVActionItem &snapshot) const
{
    bool differed = false;
    for (auto it = snapshot.fields.cbegin(); it != snapshot.fields.cend(); ++it) {
        const QVariant current = itemValueForKey(item, it.key());
        // An invalid current value never counts as equal, so the write is still tried.
        if (current.isValid() && valuesEqual(current, it.value()))
            continue;
        if (setItemValueForKey(item, it.key(), it.value()))
            differed = true;
    }
    return snapshot.isDeleted.has_value() || snapshot.isAdding.value_or(false) ||
           snapshot.needToAdd.value_or(false) || differed;
}

QList<JVItem> DefaultEditTransactionServices::overlayActionItems(QList<JVItem> items) const
{
    if (m_queue.isEmpty())
        return items;
    // Snapshots are applied in queue order, so when two set the same field of an item the later
    // one wins.
    for (JVItem &item : items) {
        for (const JVActionItem &snapshot : m_queue) {
            if (snapshot.itemIdentifier == item.identifier)
                overlayActionItem(item, snapshot);
        }
    }
    return items;
}

QDateTime offsetDate(qint64 type, qint64 number, const QDateTime &date)
{
    if (!date.isValid())
        return date;
    // Days are calendar days: the wall-clock time stays across a DST change.
    const QDateTime local = date.toLocalTime();
    // The weekday is the local one: Friday 23:30 UTC is already Saturday at UTC+1, and type 1 then
    // goes back one day.
    const int weekday = weekdayCode(local.date());
    const bool weekend = weekday == kSunday || weekday == kSaturday;
    switch (type) {
    case 1:
        if (weekday == kSunday)
            return local.addDays(-2);
        if (weekday == kSaturday)
            return local.addDays(-1);
        return date;
    case 2:
        if (weekday == kSunday)
            return local.addDays(1);
        if (weekday == kSaturday)
            return local.addDays(2);
        return date;
    case 3:
        // Wednesday has code 4, so this goes back 3 days to Sunday; type 4 adds 7 - 4 = 3 and
        // reaches Saturday.
        return weekend ? date : local.addDays(-(weekday - 1));
    case 4:
        return weekend ? date : local.addDays(7 - weekday);
    case 5:
        // A negative number moves the date back.
        return number != 0 ? local.addDays(number) : date;
    default:
        return date;
    }
}

} // namespace jv
