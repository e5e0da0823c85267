#pragma once

#include "calendarstore/JVActionItem.h"
#include "model/JVItem.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace jv {

// What the item store asks of the edit transactions: their queue of snapshots, laying a
// snapshot over a fetched item, and starting the runner. The edit transactions install their
// engine; until then the default services keep the queue in memory, lay the snapshot's named
// fields over the item, and run nothing. All on the main thread.
class EditTransactionServices
{
public:
    virtual ~EditTransactionServices() = default;

    static EditTransactionServices &shared();
    // Installs the services for the whole process; nullptr restores the default ones.
    static void install(std::shared_ptr<EditTransactionServices> services);

    virtual QList<JVActionItem> actionItems() const = 0;
    virtual void setActionItems(const QList<JVActionItem> &items) = 0;

    // Moves the snapshots left over from the previous run into the queue; true when any were.
    virtual bool restoreLeftActionItems() = 0;
    // Creates the task of an adding snapshot in the calendar store; its stable identifier, or
    // an empty text when the save failed.
    virtual QString addNewTask(const JVItem &item, const QString &title) = 0;
    // Schedules a run of the queue after the usual pause.
    virtual void runAction() = 0;
    // Runs the queue at once.
    virtual void runActionForce(bool fromWidget) = 0;

    // Copies what the snapshot sets onto the item. True ("gives back the item") when the
    // snapshot's `isDeleted` is set at all, its `isAdding` or `needToAdd` is true, or a copied
    // field differed.
    virtual bool overlayActionItem(JVItem &item, const JVActionItem &snapshot) const = 0;
    // The items with every queued snapshot laid over the items of the same identifier.
    virtual QList<JVItem> overlayActionItems(QList<JVItem> items) const = 0;
};

class DefaultEditTransactionServices : public EditTransactionServices
{
public:
    QList<JVActionItem> actionItems() const override { return m_queue; }
    void setActionItems(const QList<JVActionItem> &items) override { m_queue = items; }
    bool restoreLeftActionItems() override { return false; }
    QString addNewTask(const JVItem &, const QString &) override { return {}; }
    void runAction() override {}
    void runActionForce(bool) override {}
    bool overlayActionItem(JVItem &item, const JVActionItem &snapshot) const override;
    QList<JVItem> overlayActionItems(QList<JVItem> items) const override;

private:
    QList<JVActionItem> m_queue;
};

// The date a repeating task with a repeat offset is shown on (1 Sunday .. 7 Saturday):
// type 1 moves a weekend day back to the Friday before, type 2 forward to the Monday after,
// type 3 moves a weekday back to the Sunday before, type 4 forward to the Saturday after,
// type 5 adds `number` days. Every other type, and a date the type does not move, stays.
QDateTime offsetDate(qint64 type, qint64 number, const QDateTime &date);

} // namespace jv
