// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowBarAppServices.h"

#include "AppMenus.h"
#include "NewTaskEntry.h"
#include "editors/NewTaskWindow.h"

namespace jv {

void WindowBarAppServices::installOnce()
{
    // The initialiser runs on the first call only, and C++ makes concurrent first calls wait for
    // it, so opening another main window installs no second object.
    static const bool installed = [] {
        WindowBarServices::install(std::make_shared<WindowBarAppServices>());
        return true;
    }();
    (void)installed;
}

bool WindowBarAppServices::newTaskWindowVisible() const
{
    // No current window counts as not visible, and so does one that exists but is hidden.
    const NewTaskWindow *window = NewTaskEntry::currentWindow();
    return window && window->isVisible();
}

bool WindowBarAppServices::runsQuickActions() const
{
    return AppMenuServices::shared().runsQuickActions();
}

QString WindowBarAppServices::quickActionTitle(const QVariantMap &quickAction, const JVItem *) const
{
    // The item is left unnamed because the title comes from the quick action alone.
    return AppMenuServices::shared().quickActionTitle(quickAction);
}

void WindowBarAppServices::runQuickAction(const QVariantMap &quickAction,
                                          const QList<JVItem> &tasks, QWidget *window)
{
    AppMenuServices::shared().runQuickAction(quickAction, tasks, window);
}

} // namespace jv
