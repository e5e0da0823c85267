// SPDX-License-Identifier: GPL-3.0-or-later

// The URL action "add": one reminder per title from the URL's parameters.

#include "itemstore/JVDB.h"
#include "itemstore/NotificationServices.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "storewriter/StoreWriter.h"
#include "storewriter/StoreWriterLog.h"
#include "storewriter/StoreWriterSupport.h"

namespace jv {

using namespace EditSupport;

// Turns the parameters of an add URL into reminders, saved one title at a time. The titles go to
// UrlSchemeTaskRun with two callbacks: one saves a single title and returns its identifier or
// nothing, the other reports the result after the last title. A title that cannot be saved does
// not stop the rest.
std::optional<QDateTime> StoreWriter::dateFromURLText(const QString &text)
{
    return UrlSchemeTasks::dateFromURLText(text, Clock::currentDateTime());
}

void StoreWriter::addTaskFromURL(const UrlAddParameters &parameters,
                                 CreatedTaskCompletion completion)
{
    if (!store() || !parameters.title) {
        if (completion)
            completion(false, QString());
        return;
    }
    markDirectWrite(true);
    scheduleEventStoreRefresh();
    const QStringList titles = UrlSchemeTasks::titles(parameters);
    if (titles.isEmpty())
        return;

    // The parameters are captured by copy because, with several titles, the run goes on after this
    // method has returned. Connection, list and current time are taken anew for each title, so a
    // dueAfter of 10 counts from the moment that title is saved.
    auto save = [parameters](const QString &title) -> std::optional<QString> {
        calstore::CalendarStore *connection = store();
        if (!connection)
            return std::nullopt;
        calstore::Reminder reminder =
            UrlSchemeTasks::reminderForTitle(title, parameters, Clock::currentDateTime());
        JVDB &itemStore = JVDB::shared();
        std::optional<calstore::Calendar> calendar;
        if (parameters.list && !parameters.list->isEmpty())
            calendar = itemStore.remindersCalendarWithTitle(*parameters.list);
        // A list name without a match ends up here too, not just a missing or empty one.
        if (!calendar)
            calendar = itemStore.defaultCalendarForNewTasks();
        if (!calendar) {
            qCWarning(lcStoreWriter, "URL action \"add\": there is no reminder list for “%s”",
                      qPrintable(title));
            return std::nullopt;
        }
        reminder.calendarIdentifier = calendar->calendarIdentifier;
        scheduleEventStoreRefresh();
        const calstore::StoreResult result = connection->saveReminder(reminder, true);
        if (!result.ok()) {
            printFailure(result);
            return std::nullopt;
        }
        return stableIdentifierOf(reminder);
    };
    auto finished = [this, completion](int saved, const QString &lastIdentifier) {
        // One saved title is enough for success: with three titles and one failure, completion
        // gets true and the identifier of the last title that was saved.
        if (saved == 0) {
            showEventStoreFailedAlert();
            if (completion)
                completion(false, QString());
            return;
        }
        if (JVUser::shared().boolValue(SettingsKey::sound2))
            NotificationServices::shared().soundEffect(2);
        if (completion)
            completion(true, lastIdentifier);
    };
    UrlSchemeTaskRun::start(titles, save, finished);
}

} // namespace jv
