// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "AppMenus.h"
#include "actions/QuickActionServices.h"
#include "editors/NewTaskQuickActions.h"
#include "window/TaskMenuServices.h"

#include <QVariantMap>

#include <functional>

class QWidget;

namespace jv {

// Running quick actions from every place that offers them: the quick action is looked up by its
// identifier when the command fires, expanded for the current list, its question asked on the
// place's window (`QuickActionPrompt`), and then run on each target task with the view and the
// dates of the application state, read afresh for each task. Main thread.
namespace QuickActionRuns {

// The tasks among `items`, in order.
QList<JVItem> tasksOnly(const QList<JVItem> &items);

// Asks and runs; `after` gets true after a run and false after Cancel. Returns false (and runs
// nothing) when there is no such quick action any more.
bool run(const QString &identifier, const QList<JVItem> &targets, QWidget *window,
         const JVItem *context, const std::function<void(bool ran)> &after);
// The same with the quick action itself (the detail strip's buttons carry the record).
void runQuickAction(const QVariantMap &quickAction, const QList<JVItem> &targets, QWidget *window,
                    const JVItem *context, const std::function<void(bool ran)> &after);

// The Touch Bar's and the application menu's ending: the view state's refresh request, then
// its announcement of the selection, once from the main queue.
void postAfterMenuRun();

} // namespace QuickActionRuns

// The links, windows and messages the runner needs from the application.
class AppQuickActionServices : public QuickActionServices
{
public:
    void openLink(const QUrl &url) override;
    void showTask(const JVItem &task) override;
    void tellUser(const QString &message) override;
};

// The task list's and the boards' menus.
class AppTaskMenuQuickActions : public TaskMenuServices
{
public:
    QList<QuickActionEntry> quickActions(const JVItem &first) override;
    void runQuickAction(const QString &identifier, const QList<JVItem> &tasks, QWidget *window,
                        const std::function<void()> &afterRun) override;
};

// The Quick Actions menu of the main window, its bar and the hot keys.
class AppMenuQuickActions : public AppMenuServices
{
public:
    bool runsQuickActions() const override { return true; }
    QString quickActionTitle(const QVariantMap &quickAction) const override;
    void runQuickAction(const QVariantMap &quickAction, const QList<JVItem> &tasks,
                        QWidget *window) override;
};

// The new-task window's "…" menu.
class NewTaskQuickActionEntries : public NewTaskQuickActions
{
public:
    QList<Entry> entries() const override;
    bool run(const QString &identifier, const std::shared_ptr<JVItem> &item, QWidget *window,
             std::function<void()> ran) override;
};

// Installs all of the above.
void installQuickActionRuns();

} // namespace jv
