// SPDX-License-Identifier: GPL-3.0-or-later

#include "ApplicationServices.h"

#include "AppDelegate.h"
#include "AppLog.h"
#include "AppWindowServices.h"
#include "Appearance.h"
#include "BoardNeighbourRules.h"
#include "JVMain.h"
#include "LaunchNeighbours.h"
#include "NewTaskEntry.h"
#include "QuickActionRuns.h"
#include "ShareMenu.h"
#include "SyncNeighbours.h"

#include "itemstore/JVData.h"
#include "platform/WidgetReloadStamp.h"
#include "storewriter/StoreFailureAlert.h"
#include "window/Mnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QMessageBox>
#include <QPointer>

namespace jv {

bool ApplicationLifecycleServices::isActive() const
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}

std::optional<bool> ApplicationLifecycleServices::hasMainWindow() const
{
    const AppDelegate *app = AppDelegate::instance();
    return app && app->mainWindow();
}

QColor ApplicationLifecycleServices::appColor() const
{
    return Appearance::sharedInstance().appColor();
}

void ApplicationLifecycleServices::setupAppIconBadge()
{
    JVMain::shared().setupAppIconBadge();
}

void ApplicationLifecycleServices::reloadWidgetTimelines()
{
    if (!WidgetReloadStamp::request({}))
        qCWarning(lcApp, "the widgets' reload stamp could not be written: %s",
                  qPrintable(WidgetReloadStamp::path()));
}

void ApplicationLifecycleServices::reloadWidgetKind(const QString &kind)
{
    if (!WidgetReloadStamp::request({kind}))
        qCWarning(lcApp, "the widgets' reload stamp could not be written: %s",
                  qPrintable(WidgetReloadStamp::path()));
}

void ApplicationComputeServices::applyAppIconBadge(int count, const QStringList &identifiers)
{
    JVMain::shared().applyAppIconBadge(count, identifiers);
}

namespace {

// The store's failure alerts as a modal message box over the program's windows. It does not
// wait in a loop of its own: the edits and fetches go on while it is shown. One box of a kind is
// shown at a time; a newer message of that kind replaces the text of the one still open.
void presentStoreFailure(const StoreFailureAlertContent &content)
{
    qCWarning(lcApp, "store alert: %s", qPrintable(content.informativeText));
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    static QHash<int, QPointer<QMessageBox>> open;
    QPointer<QMessageBox> &box = open[int(content.kind)];
    if (!box) {
        box =
            new QMessageBox(content.warningStyle ? QMessageBox::Warning : QMessageBox::Information,
                            content.messageText, content.messageText, QMessageBox::Ok,
                            QApplication::activeWindow());
        box->setObjectName(QStringLiteral("storeFailureAlert"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::ApplicationModal);
        if (QAbstractButton *button = box->button(QMessageBox::Ok))
            button->setText(content.buttonTitle);
    }
    box->setInformativeText(content.informativeText);
    box->open();
}

} // namespace

void installApplicationServices()
{
    StoreFailureAlert::setPresenter(presentStoreFailure);
    AppLifecycleServices::install(std::make_shared<ApplicationLifecycleServices>());
    ComputeServices::install(std::make_shared<ApplicationComputeServices>());
    MainWindowServices::install(std::make_shared<AppWindowServices>());
    // Deleted tasks' attachment folders are held for undo and follow new identifiers; a task
    // pasted into a board column takes the column's value.
    EditNeighbourServices::install(std::make_shared<ApplicationEditServices>(JVData::shared()));
    BoardNeighbourDrops::install(std::make_shared<BoardNeighbourRules>());
    NewTaskOpener::install(std::make_shared<NewTaskEntryOpener>());
    // A task's "Share" in the row menus: copied, mailed or saved as text.
    ShareServices::install(std::make_shared<ShareMenuServices>());
    LaunchNeighbours::install(std::make_shared<ApplicationLaunchNeighbours>());
    // Quick actions from every place that offers them, and the current position they use.
    installQuickActionRuns();
    // The settings sync through the sync folder, over the services above.
    installSyncNeighbours();
    // Alt and a letter presses a dialog's button, as in the menus.
    Mnemonics::giveDialogButtons(QCoreApplication::instance());
}

} // namespace jv
