// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarStore.h"
#include "platform/calstore/CalendarTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace jv {

// The calendar store as the edit transactions write to it: the bridge's one connection. Tests
// install a wrapper to count writes and commits or to make one fail. Main thread.
class ActionStoreAccess
{
public:
    virtual ~ActionStoreAccess() = default;

    static ActionStoreAccess &shared();
    // Installs the access for the whole process; nullptr restores the default one.
    static void install(std::shared_ptr<ActionStoreAccess> access);

    // Without a connection nothing can be written; every write then fails as access denied.
    virtual bool isConnected() const;
    virtual calstore::StoreResult saveReminder(calstore::Reminder &reminder, bool commit);
    virtual calstore::StoreResult removeReminder(const calstore::Reminder &reminder, bool commit);
    // A new reminder that keeps what the source reminder has beyond the record (see
    // CalendarStore::saveReminderCopy).
    virtual calstore::StoreResult saveReminderCopy(calstore::Reminder &copy,
                                                   const QString &sourceIdentifier, bool commit,
                                                   calstore::ReminderCopy kind);
    // A reminder's own file content, and writing it back after a removal.
    virtual std::optional<calstore::CalendarStore::ItemFile>
    reminderFile(const QString &identifier) const;
    virtual calstore::StoreResult restoreReminder(const calstore::CalendarStore::ItemFile &file,
                                                  bool commit);
    // The whole file that holds a reminder, and writing one back over it while it still holds
    // what was read (see CalendarStore::replaceReminderFileContent).
    virtual std::optional<QByteArray> reminderFileContent(const QString &identifier) const;
    virtual calstore::StoreResult replaceReminderFileContent(const QString &identifier,
                                                             const QByteArray &expected,
                                                             const QByteArray &content,
                                                             bool commit);
    virtual calstore::StoreResult saveEvent(calstore::Event &event, calstore::Span span,
                                            bool commit);
    virtual calstore::StoreResult removeEvent(const calstore::Event &event, calstore::Span span,
                                              bool commit);
    virtual calstore::StoreResult commit();
    // The reminders of the calendars, delivered on the main thread (nullopt: not readable).
    virtual void fetchReminders(const QStringList &calendarIdentifiers,
                                calstore::CalendarStore::RemindersCompletion completion);
    virtual std::optional<calstore::Calendar>
    calendarWithIdentifier(const QString &identifier) const;
    // The reminder as the store has it now, uncommitted changes of this connection included.
    virtual std::optional<calstore::Reminder>
    reminderWithIdentifier(const QString &identifier) const;

protected:
    static calstore::CalendarStore *connection();
};

} // namespace jv
