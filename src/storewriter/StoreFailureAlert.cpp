#include "storewriter/StoreFailureAlert.h"

#include "itemstore/JVDB.h"
#include "itemstore/PerformScheduler.h"
#include "model/ModelUtils.h"
#include "platform/DelayedPerform.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>

namespace jv {

namespace {

const QString kStoreFailedAction = QStringLiteral("eventStoreFailedAction");
const QString kListBugAction = QStringLiteral("eventStoreFailedActionListBug");

QMutex &presenterMutex()
{
    static QMutex mutex;
    return mutex;
}

StoreFailureAlert::Presenter &installedPresenter()
{
    static StoreFailureAlert::Presenter presenter;
    return presenter;
}

StoreFailureAlertContent baseContent()
{
    StoreFailureAlertContent content;
    content.messageText = localized("Jorvane");
    content.buttonTitle = localized("OK");
    content.imageName = QStringLiteral("AboutIcon");
    content.warningStyle = true;
    return content;
}

} // namespace

StoreFailureAlert &StoreFailureAlert::shared()
{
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
        localized("Something went wrong.") + QLatin1Char(' ') + localized("Please try again");
    return content;
}

StoreFailureAlertContent StoreFailureAlert::listDeletionContent()
{
    StoreFailureAlertContent content = baseContent();
    content.kind = StoreFailureAlertContent::Kind::ListDeletion;
    content.informativeText = QStringLiteral(
        "Currently there is a macOS bug which prevents deleting a list outside. Please use "
        "Reminders app or iOS version to delete a list.");
    return content;
}

void StoreFailureAlert::requestStoreFailure()
{
    request(kStoreFailedAction, &StoreFailureAlert::eventStoreFailedAction);
}

void StoreFailureAlert::requestListDeletionFailure()
{
    request(kListBugAction, &StoreFailureAlert::eventStoreFailedActionListBug);
}

void StoreFailureAlert::request(const QString &actionName, void (StoreFailureAlert::*action)())
{
    QPointer<StoreFailureAlert> self(this);
    MainQueue::async([self, actionName, action] {
        if (!self)
            return;
        PerformScheduler &scheduler = PerformScheduler::shared();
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
    present(listDeletionContent());
}

void StoreFailureAlert::resetStoreAndFetch()
{
    JVDB &store = JVDB::shared();
    store.clearCalendarCaches();
    store.resetEventStore();
    store.refreshData();
}

void StoreFailureAlert::present(const StoreFailureAlertContent &content)
{
    Presenter presenter;
    {
        QMutexLocker lock(&presenterMutex());
        presenter = installedPresenter();
    }
    if (presenter) {
        presenter(content);
        return;
    }
    qWarning("%s: %s", qPrintable(content.messageText), qPrintable(content.informativeText));
}

} // namespace jv
