// SPDX-License-Identifier: GPL-3.0-or-later

// The bar under the main window's toolbar: with nothing selected (the favourites strip), with
// one task selected, and its quick-actions popover.

#include "ScreenFixture.h"
#include "ScreenSet.h"
#include "app/AppTaskEdits.h"
#include "app/AppWindowServices.h"
#include "app/WindowFactory.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/NotificationNames.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "window/MainWindow.h"
#include "window/WindowBar.h"
#include "window/WindowBarPopover.h"

#include <QApplication>

namespace {

// Replaces the selection and nothing else: the whole view state is read, one field changed and the
// rest applied back as it was. The events are then processed, so that the window has reacted
// before the caller saves a picture.
void select(const QList<jv::JVItem> &items)
{
    jv::screens::ViewStateValues state = jv::screens::snapshot(jv::JVData::shared().viewState());
    state.currentSelectedItems = items;
    jv::screens::applyViewState(jv::JVData::shared(), state);
    QApplication::processEvents();
}

bool windowBarScreens(screenshots::Shooter &shooter)
{
    // The services and the default that shows the bar are in place before the window is built, and
    // are taken back only after the inner block has destroyed it.
    jv::MainWindowServices::install(std::make_shared<jv::AppWindowServices>());
    jv::Defaults::standard().setBool(jv::WindowBar::kShownKey, true);
    // In main's shooter, 0 stands for the theme the run started in, so --dark still gives dark
    // pictures here.
    shooter.setTheme(0);
    bool ok = true;
    {
        jv::MainWindow window(jv::JVData::shared(), jv::appTaskEdits(),
                              jv::WindowFactory::mainWindowPanes());
        window.resize(1100, 680);
        window.applyWindowAppearance();
        window.show();
        select({});
        ok &= shooter.save(window, QStringLiteral("window-bar"));

        jv::JVItem task;
        for (const jv::JVItem &item : jv::JVDB::shared().tasksArray()) {
            if (!item.isFutureRecurring && !item.title.isEmpty()) {
                task = item;
                break;
            }
        }
        select({task});
        ok &= shooter.save(window, QStringLiteral("window-bar-task"));
        window.windowBar()->showQuickActionsPopover();
        if (jv::WindowBarPopover *popover = window.windowBar()->openPopover())
            ok &= shooter.save(*popover, QStringLiteral("window-bar-quick-actions"));
        // The selection lives in the shared JVData, which outlasts this window, so it is emptied
        // for the screens that follow.
        select({});
    }
    // Removing the key, rather than storing false, leaves no stored value of this set behind.
    jv::Defaults::standard().removeObjectForKey(jv::WindowBar::kShownKey);
    jv::MainWindowServices::install(nullptr);
    return ok;
}

} // namespace

JV_SCREEN_SET(windowBarScreens);
