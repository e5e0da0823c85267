// SPDX-License-Identifier: GPL-3.0-or-later

// Editing in the task list: the print options sheet, the question of a drop onto a task and
// the context menu of one task, on the default store.

#include "ScreenFixture.h"
#include "ScreenSet.h"
#include "app/AppTaskEdits.h"
#include "app/MainWindowPaneWidgets.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "window/Mnemonics.h"
#include "window/PrintOptionsSheet.h"
#include "window/TaskListPage.h"

#include <QApplication>
#include <QMenu>

namespace {

// Saves the print options sheet, then builds a task list page over the store as it stands and
// takes the drop question and the context menu from it. Both are opened by direct calls on the
// page, with no drag or right click. The shared view state is copied first and applied again on
// the way out, also when too few tasks were found.
bool taskListEditingScreens(screenshots::Shooter &shooter)
{
    shooter.setTheme(0);
    bool ok = true;
    jv::PrintOptionsSheet sheet{jv::PrintOptions()};
    ok &= shooter.save(sheet, QStringLiteral("print-options"));

    jv::JVData &data = jv::JVData::shared();
    const jv::screens::ViewStateValues saved = jv::screens::snapshot(data.viewState());
    jv::screens::ViewStateValues state = saved;
    for (const jv::List &list : jv::JVDB::shared().listsArray()) {
        if (list.type == jv::ListType::All)
            state.currentList = list;
    }
    state.currentView = jv::ViewKind::List;
    state.currentSelectedItems.clear();
    jv::screens::applyViewState(data, state);
    data.setCurrentDate(data.today());

    jv::TaskListPage page(jv::JVData::shared(), jv::appTaskEdits());
    page.setTheme(jv::taskListThemeFromAppearance());
    page.resize(460, 700);
    page.refreshItems();
    QApplication::processEvents();
    QList<int> rows;
    for (int row = 0; row < page.model().rowCount(); ++row) {
        const jv::JVItem *item = page.model().item(row);
        // Keeps row numbers of open tasks only; rows without an item, events, completed tasks and
        // previews of repeats are passed over.
        if (item && item->isTask && !item->isCompleted && !item->isFutureRecurring)
            rows.append(row);
    }
    // One task is the target and two are dropped on it, so three are needed: with rows 1, 2 and 5,
    // tasks 2 and 5 are dropped on 1. With fewer, neither picture is taken and the set fails.
    if (rows.size() >= 3) {
        page.promptDropTasksOnTask(
            *page.model().item(rows.at(0)),
            {*page.model().item(rows.at(1)), *page.model().item(rows.at(2))});
        if (QWidget *prompt = page.dropPrompt())
            ok &= shooter.save(*prompt, QStringLiteral("task-drop-prompt"));
        else
            ok = false;
        // The page is asked again after the save, and the prompt is closed before the menu is
        // built.
        if (QWidget *prompt = page.dropPrompt())
            prompt->close();

        QMenu menu;
        page.buildContextMenu(&menu, rows.at(0), false);
        // With the mnemonics it has when it opens.
        jv::Mnemonics::give(&menu);
        ok &= shooter.save(menu, QStringLiteral("task-context-menu"));
    } else {
        ok = false;
    }
    jv::screens::applyViewState(data, saved);
    return ok;
}

} // namespace

JV_SCREEN_SET(taskListEditingScreens);
