// SPDX-License-Identifier: GPL-3.0-or-later

#include "NextPageWindow.h"

#include "AppTaskEdits.h"
#include "DesktopPlacement.h"
#include "FrameAutosave.h"
#include "LinkOpener.h"
#include "itemstore/JVData.h"
#include "model/NotificationNames.h"
#include "pages/NextPage.h"
#include "pages/PageWindow.h"
#include "platform/NotificationCenter.h"
#include "window/MainWindowServices.h"

#include <QPointer>

namespace jv::NextPageWindow {

namespace {

// Builds the Next page's window and keeps track of the one that open() made. The QPointer turns
// null when that window is destroyed, so the next open() builds a new one, while an existing
// window is simply presented again. Theme and settings changes all end in refresh(), which works
// on the tracked window.
QPointer<PageWindow> &openWindow()
{
    static QPointer<PageWindow> window;
    return window;
}

} // namespace

// Builds and wires a window without recording it: only open() puts it in the holder that current()
// and refresh() read. The theme is applied here directly because refresh() could not reach the
// window yet.
PageWindow *make()
{
    auto *page = new NextPage(JVData::shared(), appTaskEdits());
    auto *window = new PageWindow(QObject::tr("Next Page"), SettingsKey::isPinnedNextPage, page);
    window->setObjectName(QStringLiteral("nextPageWindow"));
    const bool dark = MainWindowServices::shared().isDarkTheme();
    window->applyAppearance(dark);
    page->applyAppearance(dark);
    // The window is the context object of these connections, so they end when it is destroyed.
    QObject::connect(page, &NextPage::settingsChanged, window, [] { refresh(); });
    QObject::connect(page, &NextPage::openLinkRequested, window,
                     [window](const ItemLink &link) { LinkOpener::openItemLink(window, link); });
    NotificationCenter::defaultCenter().addObserver(QString(NotificationNames::AppearanceChanged),
                                                    window,
                                                    [](const Notification &) { refresh(); });
    FrameAutosave::installCentred(window, QStringLiteral("nextPanel"));
    DesktopPlacement::showOnAllDesktops(window);
    return window;
}

QWidget *open()
{
    // A reference to the holder itself, so the assignment below is what later calls see.
    QPointer<PageWindow> &window = openWindow();
    if (!window)
        window = make();
    PageWindow::present(window);
    return window;
}

QWidget *current()
{
    return openWindow();
}

void refresh()
{
    PageWindow *window = openWindow();
    if (!window)
        return;
    const bool dark = MainWindowServices::shared().isDarkTheme();
    window->applyAppearance(dark);
    // The lists are loaded again before the page refreshes from its fetch.
    if (auto *page = qobject_cast<NextPage *>(window->page())) {
        page->applyAppearance(dark);
        page->loadNextLists();
        page->refreshFromFetch();
    }
}

} // namespace jv::NextPageWindow
