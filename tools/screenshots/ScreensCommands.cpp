// SPDX-License-Identifier: GPL-3.0-or-later

// What the main window's commands open over it: the Help menu, the search panel from Ctrl+F and
// the new-event sheet from the sidebar's Add menu, each drawn over the window it belongs to.

#include "ScreenSet.h"
#include "app/AppMenus.h"
#include "app/AppTaskEdits.h"
#include "app/AppWindowServices.h"
#include "app/MainWindowPaneWidgets.h"
#include "app/WindowFactory.h"
#include "editors/NewEventSheet.h"
#include "itemstore/JVData.h"
#include "window/MainWindow.h"
#include "window/SearchPanel.h"
#include "window/SearchResultsModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>

namespace {

// The window with `over` (a menu, panel or sheet of it) drawn where it stands on the screen.
bool saveOver(screenshots::Shooter &shooter, QWidget &window, QWidget &over, const QString &name)
{
    QPixmap picture = window.grab();
    {
        QPainter painter(&picture);
        painter.drawPixmap(over.mapToGlobal(QPoint()) - window.mapToGlobal(QPoint()), over.grab());
    }
    QLabel label;
    label.setPixmap(picture);
    label.resize(picture.size());
    return shooter.save(label, name);
}

void waitFor(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 5000 && !done())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

bool shootHelpMenu(screenshots::Shooter &shooter, jv::MainWindow &window)
{
    jv::AppMenus *menus = jv::AppMenus::install(&window);
    QMenu *help = menus ? menus->helpMenu() : nullptr;
    if (!help)
        return false;
    QMenuBar *bar = window.menuBar();
    help->popup(bar->mapToGlobal(bar->actionGeometry(help->menuAction()).bottomLeft()));
    QApplication::processEvents();
    const bool ok = saveOver(shooter, window, *help, QStringLiteral("help-menu"));
    help->hide();
    return ok;
}

bool shootSearchFromCtrlF(screenshots::Shooter &shooter, jv::MainWindow &window)
{
    bool ok = false;
    bool opened = false;
    // The panel runs modally: it is found, filled and drawn from inside its run, then closed.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        auto *panel = qobject_cast<jv::SearchPanel *>(QApplication::activeModalWidget());
        if (!panel || opened)
            return;
        opened = true;
        panel->searchField()->setText(QStringLiteral("o"));
        waitFor([panel] { return panel->resultsModel()->rowCount() > 0; });
        ok = saveOver(shooter, window, *panel, QStringLiteral("search-panel-from-ctrl-f"));
        panel->closePanel();
    });
    poll.start();
    // Ctrl+F: the window's command that carries that shortcut.
    for (QAction *action : window.findChildren<QAction *>()) {
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F)) {
            action->trigger();
            break;
        }
    }
    waitFor([&opened] { return opened; });
    poll.stop();
    return ok;
}

bool shootNewEventFromSidebar(screenshots::Shooter &shooter, jv::MainWindow &window)
{
    auto *sidebar = window.findChild<jv::SidebarPaneWidget *>();
    if (!sidebar)
        return false;
    QMenu *add = sidebar->addMenu();
    for (QAction *action : add->actions()) {
        if (action->text() == QObject::tr("Calendar Event"))
            action->trigger();
    }
    add->close();
    auto *sheet = window.findChild<jv::NewEventSheet *>();
    if (!sheet)
        return false;
    sheet->titleField()->setText(QObject::tr("Budget review"));
    QApplication::processEvents();
    const bool ok = saveOver(shooter, window, *sheet, QStringLiteral("new-event-from-sidebar"));
    sheet->reject();
    return ok;
}

bool commandScreens(screenshots::Shooter &shooter)
{
    shooter.setTheme(0);
    // The window's services as in the program: they open the panel and the sheet over it.
    jv::MainWindowServices::install(std::make_shared<jv::AppWindowServices>());
    bool ok = true;
    {
        jv::MainWindow window(jv::JVData::shared(), jv::appTaskEdits(),
                              jv::WindowFactory::mainWindowPanes());
        window.resize(1100, 680);
        window.applyWindowAppearance();
        window.show();
        QApplication::processEvents();
        ok &= shootHelpMenu(shooter, window);
        ok &= shootSearchFromCtrlF(shooter, window);
        ok &= shootNewEventFromSidebar(shooter, window);
    }
    jv::MainWindowServices::install(nullptr);
    return ok;
}

} // namespace

JV_SCREEN_SET(commandScreens);
