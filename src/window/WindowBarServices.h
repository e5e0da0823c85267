// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

class QWidget;

namespace jv {

// What the window's bar asks of the application: whether the new-task window is open, the
// quick actions' display titles and running one. The application installs its own; the
// default shows a quick action's "title" (or its steps), runs nothing and knows of no new-task
// window.
class WindowBarServices
{
public:
    virtual ~WindowBarServices() = default;

    static WindowBarServices &shared();
    // Installs the services for the whole process; nullptr restores the default ones.
    static void install(std::shared_ptr<WindowBarServices> services);

    virtual bool newTaskWindowVisible() const { return false; }
    // Whether quick actions can be run; the bar offers none while they cannot.
    virtual bool runsQuickActions() const { return false; }
    // The title shown for the quick action with `first`, the first selected task, or none.
    virtual QString quickActionTitle(const QVariantMap &quickAction, const JVItem *first) const;
    // Runs the quick action on the tasks (asking first when it has a question), on `window`.
    virtual void runQuickAction(const QVariantMap &quickAction, const QList<JVItem> &tasks,
                                QWidget *window)
    {
        (void)quickAction;
        (void)tasks;
        (void)window;
    }
};

} // namespace jv
