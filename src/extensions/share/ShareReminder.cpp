// SPDX-License-Identifier: GPL-3.0-or-later

#include "ShareReminder.h"

#include "extensions/share/ShareDefaults.h"
#include "model/OutsideText.h"

namespace jv::ShareReminder {

// Builds a reminder from the shared content and hands it to the store. make() fills in title, list
// and notes and applies the defaults last, but writes nothing. save() makes its checks before the
// write, so a reminder it refuses does not reach the store and the caller gets a failure with a
// message to show.
QString notes(const ShareInput &shared)
{
    if (shared.text.isEmpty())
        return shared.url;
    return OutsideText::notes(shared.text) + QStringLiteral("\n\n") + shared.url;
}

calstore::Reminder make(const QString &title, const ShareInput &shared,
                        const QString &calendarIdentifier, const Defaults &suite,
                        const QDateTime &now)
{
    calstore::Reminder reminder;
    reminder.title = title.isEmpty() ? QStringLiteral("(No Title)") : title;
    reminder.calendarIdentifier = calendarIdentifier;
    const QString text = notes(shared);
    // With nothing shared, the notes stay unset instead of becoming an empty string; save() reads
    // unset notes as empty for its length check.
    if (!text.isEmpty())
        reminder.notes = text;
    ShareDefaults::applyNewTaskDefaults(reminder, suite, now);
    return reminder;
}

calstore::StoreResult save(calstore::CalendarStore &store, calstore::Reminder &reminder)
{
    // The identifier is empty when the sheet has no list selected, so this case gets its own
    // message.
    if (reminder.calendarIdentifier.isEmpty())
        return calstore::StoreResult::failure(calstore::StoreResult::Code::NotFound,
                                              QStringLiteral("There is no reminder list to add "
                                                             "the task to."));
    // A task the store would not read back is not written.
    if (!OutsideText::fits({reminder.title, reminder.notes.value_or(QString())}))
        return calstore::StoreResult::failure(calstore::StoreResult::Code::InvalidData,
                                              OutsideText::tooLongMessage());
    return store.saveReminder(reminder, true);
}

} // namespace jv::ShareReminder
