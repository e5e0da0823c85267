// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "actions/TaskEdits.h"

namespace jv {

// The panes' edits as the program makes them: each operation is the edit engine's (`JVAction`)
// of the same name; deletions also take the item out of the published items (tasks) or write
// the store with a commit (events). The composition root makes one and hands it to every pane.
class EngineTaskEdits final : public TaskEdits
{
public:
    EngineTaskEdits() = default;

    void checkTask(const ItemPtr &task, bool completed) override;
    void pendingCompleteAfterAction(const ItemPtr &task, bool complete, bool delay) override;
    void skipRecurrenceTaskAction(JVItem &task) override;

    QString addNewTask(JVItem &item, const QString &title) override;
    ItemPtr duplicateTask(const JVItem &source, bool fromEvent) override;
    void assignDefaultList(const ItemPtr &item) override;
    void addCopiedTask(JVItem &item, const PasteTarget &where) override;

    void changeTitle(JVItem &item, const QString &title) override;
    void changeDueDate(JVItem &item, const std::optional<QDateTime> &date, bool moveAlert,
                       bool adjustStart) override;
    void moveDueDate(JVItem &item, const QDateTime &date) override;
    void removeDueTime(JVItem &item) override;
    void changeStartDate(JVItem &item, const QDateTime &date) override;
    void changeStartDateInt(JVItem &item, qint64 seconds) override;
    void setStartDateToDueDate(JVItem &item) override;
    void changeDateSimple(JVItem &item, const QDateTime &date) override;
    void changeAlertInt(JVItem &item, qint64 seconds, bool keepLeadTime) override;
    void changeAlertDate(JVItem &item, const std::optional<QDateTime> &date,
                         bool keepLeadTime) override;
    void changePriority(JVItem &item, int priority) override;
    void changeLocation(JVItem &item, const std::optional<calstore::Alarm> &alarm) override;
    void changeSubtasks(JVItem &item, const QList<Subtask> &subtasks) override;
    void changeNotes(JVItem &item, const QString &realNotes) override;
    void clearCompletedSubtasks(JVItem &item) override;
    void nextSubtaskToTitle(JVItem &item) override;
    void changeList(JVItem &item, const calstore::Calendar &calendar) override;
    void changeCompletionDate(JVItem &item, const QDateTime &date) override;
    void changeRecurrenceRule(JVItem &item,
                              const std::optional<calstore::RecurrenceRule> &rule) override;

    void deleteTask(const JVItem &task) override;
    bool deleteEvent(const JVItem &event, bool thisEventOnly) override;

    void runActionForce(bool force) override;
    UndoManager &undoManager() override;
    void removeAllUndoActions() override;
    QStringList tempIdentifiersStorage() const override;
    void clearTempIdentifiersStorage() override;
    void setNonActionItemChanged(bool changed) override;
    bool hasQueuedEdits() const override;
    QList<JVItem> overlayActionItems(QList<JVItem> items) const override;
    QList<JVItem> itemsWithPendingEdits(const QList<JVItem> &items, const List &list) override;

private:
    // The engine of the process, taken anew at each call: tests make it anew between cases.
    static JVAction &engine() { return JVAction::shared(); }
};

} // namespace jv
