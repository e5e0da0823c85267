// SPDX-License-Identifier: GPL-3.0-or-later

// New tasks: the pending state, the creation of the reminder, and the re-keying after it.

#include "actions/ActionStoreAccess.h"
#include "actions/EditNeighbourServices.h"
#include "actions/JVAction.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"

#include "actions/ActionsLog.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/ItemIdentity.h"
#include "model/JVUser.h"
#include "model/PerformNames.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/NotificationCenter.h"
#include "storewriter/StoreFailureAlert.h"

#include <QDebug>

namespace jv {

namespace {

// How often a failed creation is tried, one second apart, before the task is left pending.
constexpr int kCreationAttempts = 120;

qint64 wholeSeconds(const std::optional<QDateTime> &date)
{
    // A missing date and an invalid one both give 0, the value used here for no date.
    return date && date->isValid() ? toReferenceSeconds(*date) : 0;
}

qint64 startOfDaySeconds(qint64 seconds)
{
    // 0 stands for no date and must stay 0 instead of becoming the midnight of a real day. Other
    // values lose their time of day: if the reference moment is a local midnight, 90000 (a day and
    // an hour) becomes 86400.
    if (seconds == 0)
        return 0;
    return toReferenceSeconds(fromReferenceSeconds(seconds).date().startOfDay());
}

} // namespace

// Returns the new identifier when the first attempt succeeds. An empty result means there was no
// title, or that the attempt failed and a retry may be scheduled, or that the saved reminder
// yielded no stable identifier.
QString JVAction::addNewTask(JVItem &item, const QString &title)
{
    if (title.isEmpty()) {
        // Without a title no reminder is made: the pending task is given up with its queued
        // snapshots, which no reminder will ever confirm.
        m_closedTemporaryIdentifiers.insert(item.identifier);
        m_copySources.remove(item.identifier);
        if (takeQueued(item.identifier))
            storeQueue();
        perform(PerformNames::removeAllUndoActions, {}, 0.01, [this] { removeAllUndoActions(); });
        return {};
    }
    // A retry works on the queued pending item when that is the object given.
    ItemPtr pending;
    for (const ActionItemPtr &snapshot : std::as_const(m_actionItems)) {
        // The match is by address, not identifier: the aim is to find the shared pointer that owns
        // this very object, so that retries and the re-keying act on the queued item itself.
        if (snapshot->item.get() == &item) {
            pending = snapshot->item;
            break;
        }
    }
    // The reference may be gone by the time a retry fires, so an item that is not in the queue is
    // copied into an object the retry can own.
    if (!pending)
        pending = std::make_shared<JVItem>(item);
    m_closedTemporaryIdentifiers.remove(item.identifier); // asked again: tried again
    return createTask(item, title, pending, 1);
}

void JVAction::reRunFinalizeAddingWithDelay(const ItemPtr &pending, const QString &title,
                                            int attempt)
{
    // Copied now because a successful creation overwrites `pending->identifier`; the difference is
    // how the callback notices that the task already exists.
    const QString temporary = pending->identifier;
    ++m_creationRetries;
    perform(PerformNames::reRunFinalizeAddingWithDelay, {}, 1.0,
            [this, pending, title, attempt, temporary] {
                // The count drops before the early return, so a retry that turns out to be
                // needless does not leave it raised.
                --m_creationRetries;
                // Created meanwhile, or deleted before its reminder existed.
                if (m_closedTemporaryIdentifiers.contains(temporary) ||
                    pending->identifier != temporary)
                    return;
                // Here `item` and `pending` are the same object, which is why `createTask`
                // compares their addresses before copying or re-keying.
                createTask(*pending, title, pending, attempt);
            });
}

// One attempt at turning a pending task into a reminder. Until the save succeeds, the queue and
// the copy source stay as they are, so a failed attempt can be repeated from the start. After it,
// the data, the attachments, the shown items and the queue move from the temporary identifier to
// the new one, in that order.
QString JVAction::createTask(JVItem &item, const QString &title, const ItemPtr &pending,
                             int attempt)
{
    const auto retry = [&] {
        // Attempts 1 to 119 each schedule the next one. The 120th stops, so a task is retried for
        // about two minutes.
        if (attempt >= kCreationAttempts) {
            // The task is put aside with its queued edits, not lost: it is offered again at
            // the next start and at the next change of the store, and the queue goes idle.
            qCWarning(lcActions).noquote() << "Creating the task" << title << "failed" << attempt
                                           << "times; it is kept for a later try";
            m_closedTemporaryIdentifiers.insert(item.identifier);
            ActionItemQueue putAside;
            for (const ActionItemPtr &snapshot : std::as_const(m_actionItems)) {
                if (snapshot->itemIdentifier == item.identifier) {
                    if (snapshot->item && snapshot->item->identifier == item.identifier)
                        *snapshot->item = item;
                    putAside.append(snapshot);
                }
            }
            storeLeftActionItems(putAside);
            // The flag keeps the notice to one, even when several tasks are put aside.
            if (!m_toldOfLeftEdits) {
                m_toldOfLeftEdits = true;
                StoreFailureAlert::shared().requestUnsavedEditsKept();
            }
            return;
        }
        // Carries the title and other current values of the caller's item into the object that
        // outlives this call.
        if (pending.get() != &item)
            *pending = item;
        reRunFinalizeAddingWithDelay(pending, title, attempt + 1);
    };

    JVDB &itemStore = JVDB::shared();
    itemStore.markDeviceWrite();
    // Kept as a copy because `rekey` overwrites the item's identifier, while the lookups further
    // down still need the old one.
    const QString temporary = item.identifier;
    // Set before the first possible failure, so that a retry or a task put aside carries the title
    // too.
    item.title = title;

    ActionStoreAccess &store = ActionStoreAccess::shared();
    // A store that is not connected counts as a failed attempt like any other and uses up one of
    // the tries.
    if (!store.isConnected()) {
        retry();
        return {};
    }
    std::optional<calstore::Calendar> calendar;
    if (!item.calendarJVIdentifier.isEmpty())
        calendar = itemStore.calendarForListIdentifier(item.calendarJVIdentifier);
    // Reached when the item names no list and also when its list has no calendar any more. Without
    // a default either, the attempt fails.
    if (!calendar)
        calendar = itemStore.defaultCalendarForNewTasks();
    if (!calendar) {
        retry();
        return {};
    }

    // A pasted copy starts from its source's reminder as the store has it now (when that is
    // still there) and takes only what differs from what the copy had of it when it was made.
    const auto copied = m_copySources.constFind(temporary);
    // Stays empty for a task that is not a pasted copy, and for a copy whose source reminder is
    // gone. In both cases the reminder is built from the queued snapshots alone.
    std::optional<calstore::Reminder> source;
    if (copied != m_copySources.cend())
        source = store.reminderWithIdentifier(copied->identifier);
    calstore::Reminder reminder;
    if (source) {
        reminder = *source;
        // What identifies the source, and its time stamps, must not pass to the copy; the new
        // reminder gets its own.
        reminder.calendarItemIdentifier.clear();
        reminder.calendarItemExternalIdentifier.clear();
        reminder.readAs = {};
        reminder.creationDate.reset();
        reminder.lastModifiedDate.reset();
    }
    // Set before the snapshots are applied, so that a list named in one of them can still replace
    // it.
    reminder.calendarIdentifier = calendar->calendarIdentifier;
    // Snapshots are applied in queue order, so for a field set more than once the later edit wins.
    for (const ActionItemPtr &snapshot : std::as_const(m_actionItems)) {
        if (snapshot->itemIdentifier != temporary)
            continue;
        if (source) {
            // Works on a copy because the attempt may still fail, and the queued snapshot must
            // then be whole for the next one. If the copy was made with priority 5 and its
            // snapshot still says 5, that change is dropped and the source's present priority
            // stays; a snapshot with 9 is applied.
            JVActionItem changes = *snapshot;
            changes.dropChangesSameAs(copied->base);
            applyActionItemToReminder(changes, reminder);
        } else {
            applyActionItemToReminder(*snapshot, reminder);
        }
    }
    // A list the snapshots name that no longer exists leaves the task in the list chosen
    // above rather than in none.
    if (reminder.calendarIdentifier.isEmpty())
        reminder.calendarIdentifier = calendar->calendarIdentifier;
    // Comes after the snapshots so that the title given by the caller wins over an older one in
    // the queue.
    reminder.title = title;
    // Notes cleared before the reminder existed are no notes, not an empty DESCRIPTION.
    if (reminder.notes && reminder.notes->isEmpty())
        reminder.notes.reset();

    const calstore::StoreResult saved =
        source ? store.saveReminderCopy(reminder, copied->identifier, true,
                                        calstore::ReminderCopy::WholeTask)
               : store.saveReminder(reminder, true);
    // A failure here leaves the entry in `m_copySources`, so the retry can look up the source
    // afresh.
    if (!saved.ok()) {
        qCWarning(lcActions).noquote() << "Creating the task failed:" << saved.description;
        retry();
        return {};
    }
    // From here on a retry that is still scheduled finds the identifier closed and gives up, which
    // prevents a second reminder.
    m_closedTemporaryIdentifiers.insert(temporary);
    // `take` removes the entry and with it the one `copied` points to, so the code below must use
    // `pasted`.
    const std::optional<CopySource> pasted =
        copied != m_copySources.cend() ? std::optional<CopySource>(m_copySources.take(temporary))
                                       : std::nullopt;

    const std::optional<calstore::Calendar> savedCalendar =
        store.calendarWithIdentifier(reminder.calendarIdentifier);
    // The result can be empty, and the moves below allow for that. The calendar may be missing as
    // well, in which case null is passed.
    const QString identifier =
        stableIdentifier(reminder, savedCalendar ? &*savedCalendar : nullptr);
    // The store stamps a new reminder's creation with the current time.
    const qint64 creationSeconds = reminder.creationDate
                                       ? wholeSeconds(reminder.creationDate)
                                       : toReferenceSeconds(Clock::currentDateTime());
    EditNeighbourServices &neighbours = EditNeighbourServices::shared();

    // The per-item data moves to the new identifier; a resolve record carries it on to the
    // identifier the fetched reminder will have.
    const QVariant stored = JVUser::shared().object(SettingsKey::jorvaneData);
    if (stored.typeId() == QMetaType::QVariantMap) {
        QVariantMap data = stored.toMap();
        // The entry is looked up under the item's old external identifier, so this part has to run
        // before `rekey` changes it.
        const QVariant entryValue = data.value(item.externalIdentifier);
        if (entryValue.typeId() == QMetaType::QVariantMap) {
            QVariantMap entry = entryValue.toMap();
            entry.insert(QStringLiteral("title"), item.title);
            entry.insert(QStringLiteral("creationDateInt"), creationSeconds);
            data.remove(item.externalIdentifier);
            // Without a new identifier the entry leaves the stored map, but it still goes on in
            // the resolve record with its title and creation time.
            if (!identifier.isEmpty()) {
                entry.insert(QStringLiteral("prevID"), identifier);
                data.insert(identifier, entry);
            }
            JVUser::shared().setValue(SettingsKey::jorvaneData, data);
            neighbours.appendTempJorvaneData(entry);
        }
    }
    if (!JVData::shared().attachmentsData().value(item.externalIdentifier).isEmpty()) {
        QVariantMap record{{QStringLiteral("isAttachments"), true}};
        // With no new identifier the folder stays where it is and the record names the old one.
        // Otherwise the folder moves and the record names its new place.
        if (identifier.isEmpty()) {
            record.insert(QStringLiteral("prevID"), item.externalIdentifier);
        } else {
            neighbours.moveAttachmentsFolder(item.externalIdentifier, identifier);
            record.insert(QStringLiteral("prevID"), identifier);
        }
        record.insert(QStringLiteral("title"), item.title);
        record.insert(QStringLiteral("creationDateInt"), creationSeconds);
        neighbours.appendTempJorvaneData(record);
    }

    // Read after the save: for a pasted copy the field was cleared above, so an earlier read would
    // give an empty identifier.
    const QString newItemIdentifier = reminder.calendarItemIdentifier;
    const auto rekey = [&](JVItem &shown) {
        shown.identifier = newItemIdentifier;
        shown.externalIdentifier = identifier;
    };
    // The old external identifier has served its last lookup above; from this line the caller's
    // item answers to the new ones.
    rekey(item);
    // A separate pending object is re-keyed too. This also makes a retry holding it see that its
    // identifier has changed.
    if (pending.get() != &item && pending->identifier == temporary)
        rekey(*pending);
    updatePublished(temporary, rekey);
    m_tempIdentifiersStorage.append(identifier);

    // The snapshot comes back under the new identifier and with `isAdding` off, so that it stands
    // as an edit of an existing reminder instead of a request for another one.
    if (const ActionItemPtr snapshot = takeQueued(temporary)) {
        snapshot->itemIdentifier = newItemIdentifier;
        snapshot->title = item.title;
        snapshot->isAdding = false;
        snapshot->isCommited = false;
        // A pasted copy's reminder holds the source's values as its file writes them: the
        // snapshot that waits for the fetch keeps only what the paste changed, so that a
        // rewrite never puts the copy's values back in the item's own terms.
        if (pasted && source)
            snapshot->dropChangesSameAs(pasted->base);
        // The item of the snapshot is often the one re-keyed above; the test leaves it alone in
        // that case.
        if (snapshot->item && snapshot->item->identifier == temporary)
            rekey(*snapshot->item);
        // The queue is stored before it runs, so the saved form already carries the new
        // identifier.
        m_actionItems.append(snapshot);
        storeQueue();
        runAction();
    }

    // A task re-created after its reminder was lost: the original goes now that the copy is
    // in the store.
    if (const ItemPtr original = m_replacedByCopy.take(temporary)) {
        // The attachments are moved off the original before it is deleted, and the notice goes out
        // last, when the selection can change from the old identifier to the new one.
        const QString old = original->externalIdentifier;
        if (!JVData::shared().attachmentsData().value(old).isEmpty())
            neighbours.moveAttachmentsFolder(old, identifier);
        deleteItem(*original);
        NotificationCenter::defaultCenter().post(
            NotificationNames::ItemReselect, nullptr,
            {{QStringLiteral("oldItemExternalIdentifier"), old},
             {QStringLiteral("newItemExternalIdentifier"), identifier}});
    }

    if (pasted) {
        // Undo of a paste removes the copy (one step for all the tasks of one paste); the
        // tasks that were pasted were never changed.
        const ItemPtr created = std::make_shared<JVItem>(item);
        m_undoManager->registerUndo(this, [this, created] {
            deleteItem(*created);
            runActionForce(false);
            perform(PerformNames::delayRefreshData, {}, 0.1, [this] { delayRefreshData(); });
        });
        m_undoManager->setActionName(tr("Paste"));
    } else {
        // A task that was not pasted registers no undo here; the existing undo steps are cleared
        // shortly after this call instead.
        perform(PerformNames::removeAllUndoActions, {}, 0.01, [this] { removeAllUndoActions(); });
    }
    return identifier;
}

// Builds the copy in memory and queues it as an addition; the reminder itself is not made here.
// From an event it takes the default list, drops the recurrence and is marked as a task, while a
// duplicated task keeps its list and repeat rule.
ItemPtr JVAction::duplicateTask(const JVItem &source, bool fromEvent)
{
    auto copy = std::make_shared<JVItem>();
    const QString temporary = newUuidString();
    copy->identifier = temporary;
    if (fromEvent) {
        JVDB &itemStore = JVDB::shared();
        const std::optional<calstore::Calendar> calendar = itemStore.defaultCalendarForNewTasks();
        const std::optional<QString> list =
            calendar ? itemStore.listIdentifierForCalendarIdentifier(calendar->calendarIdentifier)
                     : std::nullopt;
        // Without a default list the returned item has nothing but its identifier, and nothing is
        // queued for it. A caller can tell by the empty title and list.
        if (!list)
            return copy;
        copy->calendarJVIdentifier = *list;
    }
    copy->title = source.title;
    if (!fromEvent) {
        copy->calendarJVIdentifier = source.calendarJVIdentifier;
        copy->calendarTitle = source.calendarTitle;
        copy->isTask = source.isTask;
        copy->startDateInt = source.startDateInt;
        copy->dueDateInt = source.dueDateInt;
        copy->hasRecurrenceRules = source.hasRecurrenceRules;
        copy->recurrenceFrequency = source.recurrenceFrequency;
        copy->recurrenceInterval = source.recurrenceInterval;
        copy->recurrenceDaysOfTheWeek = source.recurrenceDaysOfTheWeek;
        copy->recurrenceDaysOfTheWeekNumber = source.recurrenceDaysOfTheWeekNumber;
        copy->recurrenceDaysOfTheMonth = source.recurrenceDaysOfTheMonth;
        copy->recurrenceDaysOfTheYear = source.recurrenceDaysOfTheYear;
        copy->recurrenceWeeksOfTheYear = source.recurrenceWeeksOfTheYear;
        copy->recurrenceMonthsOfTheYear = source.recurrenceMonthsOfTheYear;
        copy->recurrenceSetPositions = source.recurrenceSetPositions;
        copy->recurrenceEndDateInt = source.recurrenceEndDateInt;
        copy->recurrenceEndOccurenceCount = source.recurrenceEndOccurenceCount;
    } else {
        copy->isTask = true;
        // An all-day event has its dates cut to the start of the day, while a timed one keeps them
        // to the second.
        copy->startDateInt =
            source.isAllDay ? startOfDaySeconds(source.startDateInt) : source.startDateInt;
        copy->dueDateInt =
            source.isAllDay ? startOfDaySeconds(source.dueDateInt) : source.dueDateInt;
    }
    // Both identifiers hold the same temporary value until `createTask` replaces each with its
    // own.
    copy->externalIdentifier = temporary;
    const QDateTime now = Clock::currentDateTime();
    // Subtracting in milliseconds before dividing keeps the fraction: 1500 ms after the reference
    // date gives 1.5, while `creationDateInt` below holds whole seconds.
    copy->creationDate =
        double(now.toMSecsSinceEpoch() - kReferenceDateUnixSeconds * 1000) / 1000.0;
    copy->creationDateInt = toReferenceSeconds(now);
    copy->urlString = source.urlString;
    copy->notes = source.notes;
    copy->realNotes = source.realNotes;
    copy->subtasks = source.subtasks;
    copy->priority = source.priority;
    copy->isAllDay = source.isAllDay;
    copy->isCompleted = source.isCompleted;
    copy->completionDateInt = source.completionDateInt;
    copy->alertInt = source.alertInt;
    copy->hasTimeAlarm = source.hasTimeAlarm;
    copy->hasLocation = source.hasLocation;
    copy->locationTitle = source.locationTitle;
    copy->locationLatitude = source.locationLatitude;
    copy->locationLongitude = source.locationLongitude;
    copy->locationProximity = source.locationProximity;
    copy->locationRadius = source.locationRadius;

    // Filled from the copy and not from the source, so that the list and the dates adjusted above
    // are the ones queued. A field added to the copy has to be added here too, or the new reminder
    // will lack it.
    auto snapshot = std::make_shared<JVActionItem>(temporary);
    snapshot->title = copy->title;
    snapshot->realNotes = copy->realNotes;
    snapshot->subtasks = copy->subtasks;
    snapshot->notes = copy->notes;
    snapshot->priority = copy->priority;
    snapshot->startDateInt = copy->startDateInt;
    snapshot->dueDateInt = copy->dueDateInt;
    snapshot->alertInt = copy->alertInt;
    snapshot->hasTimeAlarm = copy->hasTimeAlarm;
    snapshot->completionDateInt = copy->completionDateInt;
    snapshot->isAllDay = copy->isAllDay;
    snapshot->hasRecurrenceRules = copy->hasRecurrenceRules;
    snapshot->recurrenceFrequency = copy->recurrenceFrequency;
    snapshot->recurrenceInterval = copy->recurrenceInterval;
    snapshot->recurrenceDaysOfTheWeek = copy->recurrenceDaysOfTheWeek;
    snapshot->recurrenceDaysOfTheWeekNumber = copy->recurrenceDaysOfTheWeekNumber;
    snapshot->recurrenceDaysOfTheMonth = copy->recurrenceDaysOfTheMonth;
    snapshot->recurrenceDaysOfTheYear = copy->recurrenceDaysOfTheYear;
    snapshot->recurrenceWeeksOfTheYear = copy->recurrenceWeeksOfTheYear;
    snapshot->recurrenceMonthsOfTheYear = copy->recurrenceMonthsOfTheYear;
    snapshot->recurrenceSetPositions = copy->recurrenceSetPositions;
    snapshot->recurrenceEndDateInt = copy->recurrenceEndDateInt;
    snapshot->recurrenceEndOccurenceCount = copy->recurrenceEndOccurenceCount;
    snapshot->hasLocation = copy->hasLocation;
    snapshot->locationTitle = copy->locationTitle;
    snapshot->locationLatitude = copy->locationLatitude;
    snapshot->locationLongitude = copy->locationLongitude;
    snapshot->locationProximity = copy->locationProximity;
    snapshot->locationRadius = copy->locationRadius;
    snapshot->calendarJVIdentifier = copy->calendarJVIdentifier;
    if (!fromEvent)
        snapshot->calendarTitle = copy->calendarTitle;
    snapshot->isTask = fromEvent ? true : copy->isTask;
    // The queue shares the object that is returned. That is what lets `addNewTask` find it by
    // address when the caller passes it back.
    snapshot->item = copy;
    snapshot->isAdding = true;
    addActionItem(snapshot, QueueRun::AfterPause);
    recordAlarmDiff(*copy);
    return copy;
}

// Queues the item as an addition, giving it the default list if it has none. A list already set is
// kept.
void JVAction::assignDefaultList(const ItemPtr &item)
{
    auto snapshot = std::make_shared<JVActionItem>(item->identifier);
    if (item->calendarJVIdentifier.isEmpty()) {
        JVDB &itemStore = JVDB::shared();
        // Both lookups have to succeed before either field is set, so the item never gets a list
        // title without its identifier. If one fails the item is queued without a list, and
        // `createTask` looks for the default again.
        if (const std::optional<calstore::Calendar> calendar =
                itemStore.defaultCalendarForNewTasks()) {
            if (const std::optional<QString> list =
                    itemStore.listIdentifierForCalendarIdentifier(calendar->calendarIdentifier)) {
                item->calendarJVIdentifier = *list;
                item->calendarTitle = calendar->title;
            }
        }
    }
    snapshot->item = item;
    snapshot->isAdding = true;
    snapshot->calendarJVIdentifier = item->calendarJVIdentifier;
    snapshot->calendarTitle = item->calendarTitle;
    addActionItem(snapshot, QueueRun::AfterPause);
}

} // namespace jv
