// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Subtask.h"

#include <QList>
#include <QString>

#include <memory>

namespace jv {

class JVItem;

// What the core model asks of the edit transactions to save a change of a task. The edit
// transactions install their engine at start; until then the default services only change
// the record in place and save nothing. None of them reports a result.
class EditServices
{
public:
    virtual ~EditServices() = default;

    static EditServices &shared();
    // Installs the services for the whole process; nullptr restores the default ones.
    static void install(std::shared_ptr<EditServices> services);

    // Sets the record's title and queues the change (keeping the previous state for undo).
    virtual void changeTitle(JVItem &item, const QString &title) = 0;
    // Replaces the user's own notes, keeping the subtasks as checklist lines after them.
    virtual void changeNotes(JVItem &item, const QString &realNotes) = 0;
    // Replaces the subtasks, keeping the user's own notes.
    virtual void changeSubtasks(JVItem &item, const QList<Subtask> &subtasks) = 0;
};

// A program without edit transactions: the record changes, the store does not.
class DefaultEditServices : public EditServices
{
public:
    void changeTitle(JVItem &item, const QString &title) override;
    void changeNotes(JVItem &item, const QString &realNotes) override;
    void changeSubtasks(JVItem &item, const QList<Subtask> &subtasks) override;
};

} // namespace jv
