// SPDX-License-Identifier: GPL-3.0-or-later

#include "ApplicationPrefServices.h"

#include "AnalyticsClient.h"
#include "AppDelegate.h"
#include "Appearance.h"
#include "LoadingSheet.h"
#include "UsageCounters.h"

#include "itemstore/JVData.h"
#include "model/NotificationNames.h"
#include "platform/NotificationCenter.h"
#include "preferences/PrefSortSheets.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <QWidget>

namespace jv {

// Carries out the preference tabs' requests by passing them to the program's shared objects: theme
// and fonts, main window, icon, analytics and loading jobs. A function-local static makes repeated
// installs harmless. Calls that need the delegate skip that step while there is none.
void ApplicationPrefServices::installOnce()
{
    static const bool installed = [] {
        PrefAppServices::install(std::make_shared<ApplicationPrefServices>());
        PrefSortSheets::install();
        return true;
    }();
    (void)installed;
}

void ApplicationPrefServices::setTheme(int value)
{
    Appearance::sharedInstance().setTheme(value);
}

void ApplicationPrefServices::setFonts(int title, int detail, int menu)
{
    Appearance::sharedInstance().setFonts(title, detail, menu);
    // The open window's rows, board and detail pane take the new sizes at once.
    if (AppDelegate *delegate = AppDelegate::instance())
        delegate->reapplyAppearance();
}

void ApplicationPrefServices::reloadMainWindowKeepingList(QWidget *front)
{
    const std::optional<List> &list = JVData::shared().currentList();
    // Taken as a copy before the rebuild, since the reference above follows whatever list is
    // current later.
    const QString identifier = list ? list->identifier.value_or(QString()) : QString();
    // The rebuild may destroy the window that asked; the QPointer then turns null and the raise
    // below is skipped.
    QPointer<QWidget> raised = front ? front->window() : nullptr;
    if (AppDelegate *delegate = AppDelegate::instance())
        delegate->reloadMainWindow();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.post(QString(NotificationNames::RefreshLists));
    JVData::shared().viewState().announceItemsRefresh();
    if (raised) {
        raised->raise();
        raised->activateWindow();
    }
    // Selecting comes last, once the rebuilt window has had its refreshes.
    if (!identifier.isEmpty())
        selectList(identifier);
}

void ApplicationPrefServices::selectList(const QString &identifier)
{
    if (AppDelegate *delegate = AppDelegate::instance())
        delegate->selectListWithIdentifier(identifier);
}

void ApplicationPrefServices::setApplicationIcon(const QIcon &icon)
{
    // A null icon means the default one: the desktop theme's if it has it, else the built-in
    // image.
    QApplication::setWindowIcon(icon.isNull()
                                    ? QIcon::fromTheme(QStringLiteral("jorvane"),
                                                       QIcon(QStringLiteral(":/icons/jorvane.svg")))
                                    : icon);
}

void ApplicationPrefServices::setAnalyticsCollection(bool on)
{
    AnalyticsClient &client = AnalyticsClient::shared();
    if (on) {
        // A client that already runs only has collection switched back on; `start()` is kept for
        // the first time.
        if (client.isStarted())
            client.setCollectionEnabled(true);
        else
            client.start(true);
        return;
    }
    // The counters are saved while collection is still on, before it is switched off.
    UsageCounters::shared().saveData();
    client.setCollectionEnabled(false);
}

void ApplicationPrefServices::runLoadingJob(int type, QWidget *parent)
{
    auto *sheet = new LoadingSheet(type, true, parent);
    // The sheet deletes itself on closing, as no pointer to it is kept.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
}

} // namespace jv
