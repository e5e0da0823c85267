// SPDX-License-Identifier: GPL-3.0-or-later

#include "storewriter/StoreWriter.h"

#include "itemstore/JVDB.h"
#include "itemstore/StoreBridge.h"
#include "model/ItemIdentity.h"
#include "platform/DelayedPerform.h"
#include "storewriter/StoreFailureAlert.h"
#include "storewriter/StoreWriterLog.h"
#include "storewriter/StoreWriterSupport.h"

#include <QCoreApplication>

namespace jv {

namespace EditSupport {

// Holds the helpers the store-writing code shares and the core of StoreWriter: saving, committing
// and raising the failure alert. Everything goes through the bridge's one connection, which may be
// null and is checked before use. Helpers that touch the item store hop to the main thread when
// called from another one. A failed save is only logged, while a failed commit is logged and also
// requests the alert.
calstore::CalendarStore *store()
{
    return StoreBridge::shared().eventStore();
}

void printFailure(const calstore::StoreResult &result)
{
    qCWarning(lcStoreWriter, "Calendar store: %s", qPrintable(result.description));
}

void markDirectWrite(bool onDevice)
{
    auto mark = [onDevice] {
        JVDB &itemStore = JVDB::shared();
        if (onDevice)
            itemStore.markDeviceWrite();
        else
            itemStore.markDirectWrite();
    };
    // On the main thread the mark is set before the caller goes on; from another thread it is set
    // some time later.
    if (MainQueue::isMainThread())
        mark();
    else
        MainQueue::async(mark);
}

QString stableIdentifierOf(const calstore::CalendarItem &item)
{
    std::optional<calstore::Calendar> calendar;
    if (calstore::CalendarStore *connection = store())
        calendar = connection->calendarWithIdentifier(item.calendarIdentifier);
    // The calendar is passed as null when there is no connection or the identifier is unknown.
    return stableIdentifier(item, calendar ? &*calendar : nullptr);
}

void runOnMainThread(const std::function<void()> &work)
{
    QCoreApplication *application = QCoreApplication::instance();
    // A blocking queued call to the caller's own thread would deadlock, so the main thread runs
    // the work directly. Without an application object there is no event loop to post to, and the
    // work runs on the calling thread.
    if (MainQueue::isMainThread() || !application) {
        work();
        return;
    }
    // Returns only after the work has finished, so the work may capture the caller's locals by
    // reference.
    QMetaObject::invokeMethod(application, work, Qt::BlockingQueuedConnection);
}

void scheduleEventStoreRefresh()
{
    if (MainQueue::isMainThread())
        JVDB::shared().scheduleEventStoreRefresh();
    else
        MainQueue::async([] { JVDB::shared().scheduleEventStoreRefresh(); });
}

} // namespace EditSupport

using namespace EditSupport;

StoreWriter &StoreWriter::shared()
{
    static StoreWriter instance;
    return instance;
}

void StoreWriter::saveReminder(calstore::Reminder &reminder)
{
    calstore::CalendarStore *connection = store();
    if (!connection)
        return;
    scheduleEventStoreRefresh();
    const calstore::StoreResult result = connection->saveReminder(reminder, true);
    if (!result.ok())
        printFailure(result);
}

bool StoreWriter::commit()
{
    calstore::CalendarStore *connection = store();
    // A missing connection counts as success, so callers see no failure and no alert is raised.
    if (!connection)
        return true;
    scheduleEventStoreRefresh();
    const calstore::StoreResult result = connection->commit();
    if (result.ok())
        return true;
    printFailure(result);
    showEventStoreFailedAlert();
    return false;
}

std::optional<calstore::Reminder> StoreWriter::newReminderInDefaultList()
{
    if (!store())
        return std::nullopt;
    calstore::Reminder reminder;
    // Without a default list the reminder is still returned, with its calendar identifier left
    // unset; only a missing connection gives no reminder.
    if (const std::optional<calstore::Calendar> calendar =
            JVDB::shared().defaultCalendarForNewTasks())
        reminder.calendarIdentifier = calendar->calendarIdentifier;
    return reminder;
}

void StoreWriter::showEventStoreFailedAlert()
{
    StoreFailureAlert::shared().requestStoreFailure();
}

void StoreWriter::showListBugAlert(const QString &error)
{
    StoreFailureAlert::shared().requestListDeletionFailure(error);
}

} // namespace jv
