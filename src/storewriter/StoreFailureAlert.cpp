// SPDX-License-Identifier: GPL-3.0-or-later

#include "storewriter/StoreFailureAlert.h"

#include "itemstore/JVDB.h"
#include "itemstore/PerformScheduler.h"
#include "model/ModelUtils.h"
#include "platform/DelayedPerform.h"
#include "storewriter/StoreWriterLog.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>

#include <utility>

namespace jv {

namespace {

// Gathers failure reports from any thread into one debounced alert per kind. A request method
// queues its error text, if it has one, to the main thread and then calls request(), which
// restarts a 0.2 s delay kept under the kind's action name. When the delay runs out, the matching
// action builds the content and present() hands it to the installed presenter or, without one, to
// the log. The general failure, the list deletion and the refused write also reset the store and
// start a fetch first; the two kinds that keep the user's edits leave the store alone.
const QString kStoreFailedAction = QStringLiteral("eventStoreFailedAction");
const QString kListBugAction = QStringLiteral("eventStoreFailedActionListBug");

QMutex &presenterMutex()
{
    static QMutex mutex;
    return mutex;
}

// Read or replace the returned reference only while holding presenterMutex().
StoreFailureAlert::Presenter &installedPresenter()
{
    static StoreFailureAlert::Presenter presenter;
    return presenter;
}

StoreFailureAlertContent baseContent()
{
    StoreFailureAlertContent content;
    content.messageText = QCoreApplication::translate("StoreFailureAlert", "Jorvane");
    content.buttonTitle = QCoreApplication::translate("StoreFailureAlert", "OK");
    content.imageName = QStringLiteral("AboutIcon");
    content.warningStyle = true;
    return content;
}

} // namespace

StoreFailureAlert &StoreFailureAlert::shared()
{
    // The instance is never deleted, so no destructor runs at exit while another thread may still
    // be asking for an alert. Initialisation of a local static is thread-safe, so simultaneous
    // first callers get the same object.
    static StoreFailureAlert *instance = [] {
        auto *alert = new StoreFailureAlert;
        // Its delayed performs run on the main thread, whichever thread asked first.
        if (QCoreApplication *application = QCoreApplication::instance())
            alert->moveToThread(application->thread());
        return alert;
    }();
    return *instance;
}

void StoreFailureAlert::setPresenter(Presenter presenter)
{
    QMutexLocker lock(&presenterMutex());
    installedPresenter() = std::move(presenter);
}

StoreFailureAlertContent StoreFailureAlert::storeFailureContent()
{
    StoreFailureAlertContent content = baseContent();
    content.kind = StoreFailureAlertContent::Kind::StoreFailure;
    content.informativeText =
        QCoreApplication::translate("StoreFailureAlert", "Something went wrong.") +
        QLatin1Char(' ') + QCoreApplication::translate("StoreFailureAlert", "Please try again");
    return content;
}

StoreFailureAlertContent StoreFailureAlert::listDeletionContent(const QString &error)
{
    StoreFailureAlertContent content = baseContent();
    content.kind = StoreFailureAlertContent::Kind::ListDeletion;
    content.informativeText =
        QCoreApplication::translate("StoreFailureAlert", "The list could not be deleted.");
    // With an empty error the text stays a single sentence without a trailing space.
    if (!error.isEmpty())
        content.informativeText += QLatin1Char(' ') + error;
    return content;
}

StoreFailureAlertContent StoreFailureAlert::unsavedEditsKeptContent()
{
    StoreFailureAlertContent content = baseContent();
    content.kind = StoreFailureAlertContent::Kind::UnsavedEditsKept;
    content.informativeText = QCoreApplication::translate(
        "StoreFailureAlert",
        "Some changes could not be saved to your calendars. They have been kept and "
        "will be saved when the calendars accept them again.");
    return content;
}

StoreFailureAlertContent StoreFailureAlert::refusedWriteContent(const QStringList &errors)
{
    StoreFailureAlertContent content = baseContent();
    content.kind = StoreFailureAlertContent::Kind::RefusedWrite;
    content.informativeText = QCoreApplication::translate(
        "StoreFailureAlert", "A change could not be saved and was undone.");
    // Each error gets a line of its own below the sentence; an empty list leaves the sentence
    // alone.
    for (const QString &error : errors)
        content.informativeText += QLatin1Char('\n') + error;
    return content;
}

StoreFailureAlertContent StoreFailureAlert::writeFailedContent(const QString &error)
{
    StoreFailureAlertContent content = baseContent();
    content.kind = StoreFailureAlertContent::Kind::WriteFailed;
    content.informativeText = QCoreApplication::translate(
        "StoreFailureAlert",
        "A change could not be saved yet. It is kept and will be saved as soon as the file can "
        "be written.");
    if (!error.isEmpty())
        content.informativeText += QLatin1Char('\n') + error;
    return content;
}

void StoreFailureAlert::requestStoreFailure()
{
    request(kStoreFailedAction, &StoreFailureAlert::eventStoreFailedAction);
}

void StoreFailureAlert::requestListDeletionFailure(const QString &error)
{
    QPointer<StoreFailureAlert> self(this);
    // The text is stored on the main thread, where the action reads it, so the member needs no
    // lock. It is queued ahead of the block that starts the delay, and a later request replaces
    // it.
    MainQueue::async([self, error] {
        if (self)
            self->m_listDeletionError = error;
    });
    request(kListBugAction, &StoreFailureAlert::eventStoreFailedActionListBug);
}

void StoreFailureAlert::requestUnsavedEditsKept()
{
    request(QStringLiteral("unsavedEditsKept"), &StoreFailureAlert::presentUnsavedEditsKept);
}

void StoreFailureAlert::presentUnsavedEditsKept()
{
    present(unsavedEditsKeptContent());
}

void StoreFailureAlert::requestRefusedWrite(const QString &error)
{
    QPointer<StoreFailureAlert> self(this);
    MainQueue::async([self, error] {
        // Repeats within a burst are dropped and the order of first arrival is kept: "a", "b", "a"
        // is shown as "a" and "b".
        if (self && !self->m_refusedWrites.contains(error))
            self->m_refusedWrites.append(error);
    });
    request(QStringLiteral("refusedWrite"), &StoreFailureAlert::presentRefusedWrites);
}

void StoreFailureAlert::requestWriteFailed(const QString &error)
{
    QPointer<StoreFailureAlert> self(this);
    MainQueue::async([self, error] {
        if (self)
            self->m_writeFailure = error;
    });
    request(QStringLiteral("writeFailed"), &StoreFailureAlert::presentWriteFailed);
}

void StoreFailureAlert::presentWriteFailed()
{
    // Taking the text out of the member empties it, so a later alert cannot show an old error.
    present(writeFailedContent(std::exchange(m_writeFailure, {})));
}

void StoreFailureAlert::presentRefusedWrites()
{
    // Emptying the member ends the burst: an error that arrives from here on belongs to the next
    // message. With nothing collected, neither the store is reset nor an alert shown.
    const QStringList errors = std::exchange(m_refusedWrites, {});
    if (errors.isEmpty())
        return;
    // Comes before present(), because a modal presenter returns only once the user has answered
    // and would hold up the fetch until then.
    resetStoreAndFetch();
    present(refusedWriteContent(errors));
}

void StoreFailureAlert::request(const QString &actionName, void (StoreFailureAlert::*action)())
{
    // The guarded pointer turns null if the object is destroyed, so both the queued block and the
    // delayed action check it before use.
    QPointer<StoreFailureAlert> self(this);
    MainQueue::async([self, actionName, action] {
        if (!self)
            return;
        PerformScheduler &scheduler = PerformScheduler::shared();
        // Cancelling the pending action before scheduling it again makes the debounce: requests at
        // 0.0, 0.1 and 0.15 s give one alert at about 0.35 s. The name is the key, so kinds with
        // different names do not cancel each other.
        scheduler.cancel(self, actionName);
        scheduler.perform(self, actionName, 0.2, [self, action] {
            if (self)
                (self->*action)();
        });
    });
}

void StoreFailureAlert::eventStoreFailedAction()
{
    resetStoreAndFetch();
    present(storeFailureContent());
}

void StoreFailureAlert::eventStoreFailedActionListBug()
{
    resetStoreAndFetch();
    present(listDeletionContent(m_listDeletionError));
}

void StoreFailureAlert::resetStoreAndFetch()
{
    JVDB &store = JVDB::shared();
    store.clearCalendarCaches();
    store.resetEventStore();
    // The fetch comes last, so that it starts with emptied caches and a reset connection.
    store.refreshData();
}

void StoreFailureAlert::present(const StoreFailureAlertContent &content)
{
    Presenter presenter;
    {
        // The presenter is copied under the lock and called after its release. The mutex is not
        // recursive, so a presenter that calls setPresenter() would otherwise deadlock, and a
        // modal one would block other threads for as long as it is open.
        QMutexLocker lock(&presenterMutex());
        presenter = installedPresenter();
    }
    if (presenter) {
        presenter(content);
        return;
    }
    qCWarning(lcStoreWriter, "%s: %s", qPrintable(content.messageText),
              qPrintable(content.informativeText));
}

} // namespace jv
