// SPDX-License-Identifier: GPL-3.0-or-later

// The lists sidebar (with a group, a collapsed group and a space among the lists) and the
// search panel with results, in the light and the dark theme.

#include "ScreenSet.h"
#include "app/AppTaskEdits.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "window/SearchPanel.h"
#include "window/SearchResultsModel.h"
#include "window/SidebarModel.h"
#include "window/SidebarWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Groups the store's lists: a group over the reminder lists, a space, and a collapsed group
// over the last smart lists.
void groupTheLists()
{
    QList<jv::List> smart;
    QList<jv::List> reminders;
    // Existing groups and spaces are dropped here, so running this on an already grouped list
    // builds the same layout again instead of adding a second set.
    for (const jv::List &list : jv::JVDB::shared().listsArray()) {
        if (list.type == jv::ListType::Single)
            reminders << list;
        else if (list.type != jv::ListType::Folder && list.type != jv::ListType::Blank)
            smart << list;
    }
    // mid() clamps to the list's length. Nine smart lists give six at the top and three under
    // "More"; with six or fewer, "More" stays empty.
    QList<jv::List> lists = smart.mid(0, 6);
    // Order alone makes the groups: the lists of a group are placed right after its folder entry,
    // so entries must not be moved independently.
    lists << jv::List::blank() << jv::List::folder(QStringLiteral("Lists")) << reminders;
    lists << jv::List::folder(QStringLiteral("More")) << smart.mid(6);
    jv::JVDB::shared().setListsArray(lists);
    // Announced after the new order is in place, so that listeners find the finished lists.
    jv::JVDB::shared().postListsRefreshed();
}

bool renderSidebar(screenshots::Shooter &shooter)
{
    // Runs before the sidebar is built, so its model starts out with the grouped lists.
    groupTheLists();
    QWidget window;
    window.resize(250, 640);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *sidebar = new jv::SidebarWidget(jv::JVData::shared(), jv::appTaskEdits(), &window);
    layout->addWidget(sidebar);
    // A reference to the model's own list, not a copy, so both loops follow what the model holds
    // at that time.
    const QList<jv::List> &lists = sidebar->model()->lists();
    for (int row = 0; row < lists.size(); ++row) {
        if (lists.at(row).title == QStringLiteral("More"))
            sidebar->toggleGroup(row);
    }
    // Only the first single list is targeted; the break keeps later ones from replacing it.
    for (int row = 0; row < lists.size(); ++row) {
        if (lists.at(row).type == jv::ListType::Single) {
            sidebar->restoreToTarget(row, 0);
            break;
        }
    }
    bool ok = shooter.save(window, QStringLiteral("sidebar"));
    shooter.setTheme(1);
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::Base, QColor(40, 40, 40));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    // Child widgets inherit the window's palette, so it is set here once for the sidebar too.
    // applyAppearance() follows when both the theme and the colours have changed.
    window.setPalette(dark);
    sidebar->applyAppearance();
    ok &= shooter.save(window, QStringLiteral("sidebar-dark"));
    shooter.setTheme(0);
    return ok;
}

bool renderSearch(screenshots::Shooter &shooter)
{
    QWidget parent;
    // The panel is declared after its parent and so destroyed first, which removes it from the
    // parent. In the other order the parent would try to delete an object on the stack.
    jv::SearchPanel panel(jv::JVData::shared(), &parent);
    panel.setRangeGlobal(true);
    panel.searchField()->setText(QStringLiteral("o"));
    QElapsedTimer timer;
    timer.start();
    // Handles events until the first result row arrives or five seconds have passed, in turns of
    // up to 50 ms. When the time runs out the panel is saved as it is.
    while (timer.elapsed() < 5000 && panel.resultsModel()->rowCount() == 0)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    bool ok = shooter.save(panel, QStringLiteral("search-panel"));
    panel.searchField()->setText(QStringLiteral("nothing like this"));
    timer.restart();
    // The condition is reversed here: the rows of the earlier search are still present, so the
    // wait is for them to disappear.
    while (timer.elapsed() < 5000 && panel.resultsModel()->rowCount() > 0)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ok &= shooter.save(panel, QStringLiteral("search-panel-empty"));
    return ok;
}

bool sidebarScreens(screenshots::Shooter &shooter)
{
    // The search comes first because the sidebar screen regroups the shared lists. If it fails, &&
    // skips the sidebar.
    return renderSearch(shooter) && renderSidebar(shooter);
}

} // namespace

JV_SCREEN_SET(sidebarScreens);
