// SPDX-License-Identifier: GPL-3.0-or-later

// Tasks from template records and from Siri requests.

#include "itemstore/JVDB.h"
#include "platform/Clock.h"
#include "storewriter/StoreWriter.h"
#include "storewriter/StoreWriterSupport.h"
#include "storewriter/TemplateTasks.h"

namespace jv {

using namespace EditSupport;

// Builds a reminder from a template record or an intent request, puts it in a list, saves it over
// the shared store connection and reports the identifier it is kept under. Both saving paths check
// the connection before they mark the direct write, so a missing connection leaves no mark. The
// template path returns an empty string on failure, while the intent path calls its finish
// callback once on each way out. The minute helpers pass on to TemplateTasks, one of them counting
// from the current time.
QString StoreWriter::addTemplateTask(const QVariantMap &record, const calstore::Calendar &list,
                                     const std::optional<QDateTime> &baseDate, bool fromNow)
{
    calstore::CalendarStore *connection = store();
    if (!connection)
        return {};
    markDirectWrite(true);
    calstore::Reminder reminder =
        TemplateTasks::reminderFromRecord(record, baseDate, fromNow, Clock::currentDateTime());
    reminder.calendarIdentifier = list.calendarIdentifier;
    const calstore::StoreResult result = connection->saveReminder(reminder, false);
    if (!result.ok()) {
        printFailure(result);
        return {};
    }
    return stableIdentifierOf(reminder);
}

std::optional<QDateTime> StoreWriter::dateAfterMinutes(const QString &minutes,
                                                       const QDateTime &date)
{
    return TemplateTasks::dateAfterMinutes(minutes, date);
}

std::optional<QDateTime> StoreWriter::dateAfterMinutesFromNow(const QString &minutes)
{
    return TemplateTasks::dateAfterMinutes(minutes, Clock::currentDateTime());
}

void StoreWriter::addTaskFromIntent(const IntentTaskRequest &request,
                                    const IntentTaskFinish &finish)
{
    calstore::CalendarStore *connection = store();
    if (!connection) {
        finish(false, QString(), QString());
        return;
    }
    markDirectWrite(true);
    scheduleEventStoreRefresh();
    calstore::Reminder reminder = IntentTasks::reminderForRequest(request);
    std::optional<calstore::Calendar> calendar;
    // The call waits for the main thread, so the lambda may hold locals by reference and the
    // calendar is settled before the check below.
    runOnMainThread([&] {
        calendar = JVDB::shared().defaultCalendarForList(request.list ? &*request.list : nullptr);
    });
    if (!calendar) {
        // Without any reminder list the task has nowhere to go.
        finish(false, QString(), QString());
        return;
    }
    reminder.calendarIdentifier = calendar->calendarIdentifier;
    const calstore::StoreResult result = connection->saveReminder(reminder, true);
    // A conflict becomes a success when the store finds a reminder under the request's uid;
    // identifier and title then come from that stored reminder, not from the one built here.
    // Otherwise the failure is reported below.
    if (!result.ok() && result.code == calstore::StoreResult::Code::Conflict &&
        !request.uid.isEmpty()) {
        // An earlier attempt of this request wrote the reminder after all.
        if (const std::optional<calstore::Reminder> written =
                connection->reminderWithIdentifier(request.uid)) {
            finish(true, stableIdentifierOf(*written), written->title);
            return;
        }
    }
    if (!result.ok()) {
        printFailure(result);
        finish(false, QString(), QString());
        return;
    }
    finish(true, stableIdentifierOf(reminder), reminder.title);
}

} // namespace jv
