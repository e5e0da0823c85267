// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace jv {

// What the task list's and the board columns' context menus ask of subsystems they cannot
// reach themselves: the quick actions offered for the tasks, and running one of them. The
// application installs its own; the default offers none and does nothing. Main thread.
class TaskMenuServices
{
public:
    virtual ~TaskMenuServices() = default;

    // The services every menu uses unless a view was given its own.
    static std::shared_ptr<TaskMenuServices> shared();
    // Installs the services for the whole process; nullptr restores the default ones.
    static void install(std::shared_ptr<TaskMenuServices> services);

    struct QuickActionEntry
    {
        QString identifier; // what `runQuickAction` is given back
        QString title;
        QString detail;                  // shown in brackets after the title for one task
        std::optional<QColor> listColor; // a dot in the colour of the list the action moves to
        // The submenu of the task list's menu the entry is offered in.
        enum class Group { Other, Dates, Priority };
        Group group = Group::Other;
    };

    // An entry's title in words as the menus show it: a priority's marks as the priority's
    // name ("Low", "Medium", "High"), the writing hand of a quick action that asks a question
    // as the ellipsis of a command that does; the detail in brackets when the menu acts on one
    // task.
    static QString menuTitle(const QuickActionEntry &entry, int taskCount);
    // The title and object name of the submenu a group's entries are offered in.
    static QString groupTitle(QuickActionEntry::Group group);
    static QString groupObjectName(QuickActionEntry::Group group);

    // The quick actions offered for `first`, the first of the tasks the menu acts on.
    virtual QList<QuickActionEntry> quickActions(const JVItem &first)
    {
        (void)first;
        return {};
    }
    // Runs the quick action on every task (asking first when it has questions), on `window`;
    // `afterRun` follows the run (not a cancelled question).
    virtual void runQuickAction(const QString &identifier, const QList<JVItem> &tasks,
                                QWidget *window, const std::function<void()> &afterRun)
    {
        (void)identifier;
        (void)tasks;
        (void)window;
        (void)afterRun;
    }
};

} // namespace jv
