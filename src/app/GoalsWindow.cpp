// SPDX-License-Identifier: GPL-3.0-or-later

#include "GoalsWindow.h"

#include "FrameAutosave.h"
#include "model/NotificationNames.h"
#include "pages/GoalsPage.h"
#include "pages/PageWindow.h"
#include "platform/NotificationCenter.h"
#include "window/MainWindowServices.h"

#include <QPointer>
#include <QVBoxLayout>

namespace jv::GoalsWindow {

namespace {

// Keeps a single goals window behind a weak pointer that `open`, `current` and `refresh` share.
// Closing the window deletes it and clears the pointer, so the next `open` builds a new one, while
// an open window is just presented again. A window obtained from `make` alone is not recorded
// here, and `refresh` does not reach it.
QPointer<QWidget> &openWindow()
{
    static QPointer<QWidget> window;
    return window;
}

GoalsPage *pageOf(QWidget *window)
{
    return window ? window->findChild<GoalsPage *>() : nullptr;
}

} // namespace

QWidget *make()
{
    auto *window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("goalsWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QObject::tr("Goals"));
    window->setMinimumSize(400, 200);
    window->setMaximumSize(800, 1600);
    window->resize(480, 720);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new GoalsPage(window);
    layout->addWidget(page);
    page->applyAppearance(MainWindowServices::shared().isDarkTheme());
    page->setFocus();
    NotificationCenter::defaultCenter().addObserver(QString(NotificationNames::AppearanceChanged),
                                                    window,
                                                    [](const Notification &) { refresh(); });
    // Comes after `resize`, since centring uses the size the window has now; a saved frame then
    // replaces it.
    FrameAutosave::installCentred(window, QStringLiteral("goalsPanel"));
    return window;
}

QWidget *open()
{
    QPointer<QWidget> &window = openWindow();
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
    // Without an open window there is no page, and the call does nothing.
    if (GoalsPage *page = pageOf(openWindow())) {
        page->applyAppearance(MainWindowServices::shared().isDarkTheme());
        page->reloadCategories();
    }
}

} // namespace jv::GoalsWindow
