// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace jv {

// What the new-task sheet asks of the quick actions: the ones to offer in its menu and running
// one on the task being entered. Each menu entry carries the quick action's identifier, which
// is looked up again when it fires (a sync may have changed the list meanwhile). Until the
// quick actions are built the default offers none.
class NewTaskQuickActions
{
public:
    struct Entry
    {
        QString identifier;
        QString title;
    };

    virtual ~NewTaskQuickActions() = default;

    static NewTaskQuickActions &shared();
    // Installs the quick actions for the whole process; nullptr restores the default.
    static void install(std::shared_ptr<NewTaskQuickActions> quickActions);

    virtual QList<Entry> entries() const { return {}; }
    // Runs the quick action with that identifier on the item through the edit transactions,
    // asking its question on `window` first when it has one; `ran` follows a run (never a
    // cancelled question). False when there is no such quick action any more.
    virtual bool run(const QString &identifier, const std::shared_ptr<JVItem> &item,
                     QWidget *window, std::function<void()> ran)
    {
        (void)identifier;
        (void)item;
        (void)window;
        (void)ran;
        return false;
    }
};

} // namespace jv
