// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/ActionStoreAccess.h"

#include "itemstore/StoreBridge.h"
#include "model/ServiceRegistry.h"

namespace jv {

namespace {

// Passes each read and write of reminders, events and calendars on to the one calendar store
// connection held by StoreBridge. Callers reach the installed instance through shared(). Each
// forwarding method asks connection() for the store at the time of the call and keeps no pointer
// between calls. Without a store, writes and commits return the failure built by noConnection(),
// and lookups return nullopt. The class adds no buffering, so what a write leaves uncommitted is
// settled by the commit flag and a later commit().
ServiceRegistry<ActionStoreAccess, ActionStoreAccess> &registry()
{
    // Built on the first call rather than at program start, so it does not depend on the order in
    // which other files' statics are initialised.
    static ServiceRegistry<ActionStoreAccess, ActionStoreAccess> instance("jv.actions",
                                                                          "ActionStoreAccess");
    return instance;
}

// Every write and commit() shares this one result, so callers can treat a lost connection like any
// other refused write, by its code, without testing for a null store.
calstore::StoreResult noConnection()
{
    return calstore::StoreResult::failure(calstore::StoreResult::Code::AccessDenied,
                                          QStringLiteral("No connection to the calendar store"));
}

} // namespace

ActionStoreAccess &ActionStoreAccess::shared()
{
    return registry().get();
}

void ActionStoreAccess::install(std::shared_ptr<ActionStoreAccess> access)
{
    registry().install(std::move(access));
}

// The bridge is asked anew each time. A caller has to check the result for null before use and
// should not hold on to it.
calstore::CalendarStore *ActionStoreAccess::connection()
{
    return StoreBridge::shared().eventStore();
}

bool ActionStoreAccess::isConnected() const
{
    // The writes below test connection() themselves and not this method, so a subclass that
    // overrides only isConnected() does not change whether they go through.
    return connection() != nullptr;
}

calstore::StoreResult ActionStoreAccess::saveReminder(calstore::Reminder &reminder, bool commit)
{
    calstore::CalendarStore *store = connection();
    // The reminder is handed over by non-const reference, so the store can change the caller's
    // object. Without a store it stays untouched.
    return store ? store->saveReminder(reminder, commit) : noConnection();
}

calstore::StoreResult ActionStoreAccess::saveReminderCopy(calstore::Reminder &copy,
                                                          const QString &sourceIdentifier,
                                                          bool commit, calstore::ReminderCopy kind)
{
    calstore::CalendarStore *store = connection();
    return store ? store->saveReminderCopy(copy, sourceIdentifier, commit, kind) : noConnection();
}

std::optional<calstore::CalendarStore::ItemFile>
ActionStoreAccess::reminderFile(const QString &identifier) const
{
    calstore::CalendarStore *store = connection();
    // Nullopt is also the answer when there is no connection; a caller that needs to know the
    // reason asks isConnected().
    return store ? store->reminderFile(identifier) : std::nullopt;
}

calstore::StoreResult
ActionStoreAccess::restoreReminder(const calstore::CalendarStore::ItemFile &file, bool commit)
{
    calstore::CalendarStore *store = connection();
    return store ? store->restoreReminder(file, commit) : noConnection();
}

std::optional<QByteArray> ActionStoreAccess::reminderFileContent(const QString &identifier) const
{
    calstore::CalendarStore *store = connection();
    return store ? store->reminderFileContent(identifier) : std::nullopt;
}

calstore::StoreResult ActionStoreAccess::replaceReminderFileContent(const QString &identifier,
                                                                    const QByteArray &expected,
                                                                    const QByteArray &content,
                                                                    bool commit)
{
    calstore::CalendarStore *store = connection();
    return store ? store->replaceReminderFileContent(identifier, expected, content, commit)
                 : noConnection();
}

calstore::StoreResult ActionStoreAccess::removeReminder(const calstore::Reminder &reminder,
                                                        bool commit)
{
    calstore::CalendarStore *store = connection();
    return store ? store->removeReminder(reminder, commit) : noConnection();
}

calstore::StoreResult ActionStoreAccess::saveEvent(calstore::Event &event, calstore::Span span,
                                                   bool commit)
{
    calstore::CalendarStore *store = connection();
    return store ? store->saveEvent(event, span, commit) : noConnection();
}

calstore::StoreResult ActionStoreAccess::removeEvent(const calstore::Event &event,
                                                     calstore::Span span, bool commit)
{
    calstore::CalendarStore *store = connection();
    return store ? store->removeEvent(event, span, commit) : noConnection();
}

calstore::StoreResult ActionStoreAccess::commit()
{
    calstore::CalendarStore *store = connection();
    // A missing store is a failure here too, so a caller does not take a batch of uncommitted
    // writes for saved.
    return store ? store->commit() : noConnection();
}

void ActionStoreAccess::fetchReminders(const QStringList &calendarIdentifiers,
                                       calstore::CalendarStore::RemindersCompletion completion)
{
    calstore::CalendarStore *store = connection();
    // Here the completion runs before fetchReminders() returns, not later. Callers must have their
    // state ready before the call, and the early return keeps the completion from being used
    // again.
    if (!store) {
        completion(std::nullopt);
        return;
    }
    store->fetchReminders(calendarIdentifiers, std::move(completion));
}

std::optional<calstore::Calendar>
ActionStoreAccess::calendarWithIdentifier(const QString &identifier) const
{
    calstore::CalendarStore *store = connection();
    return store ? store->calendarWithIdentifier(identifier) : std::nullopt;
}

std::optional<calstore::Reminder>
ActionStoreAccess::reminderWithIdentifier(const QString &identifier) const
{
    calstore::CalendarStore *store = connection();
    return store ? store->reminderWithIdentifier(identifier) : std::nullopt;
}

} // namespace jv
