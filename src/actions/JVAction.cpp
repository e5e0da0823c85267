// The engine, its queue and the run cycle.

#include "actions/JVAction.h"

#include "actions/ActionStoreAccess.h"
#include "actions/EditNeighbourServices.h"
#include "itemstore/EKBridge.h"
#include "itemstore/EditTransactionServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/PerformScheduler.h"
#include "model/EditServices.h"
#include "model/JVUser.h"
#include "model/ModelUtils.h"
#include "platform/Defaults.h"
#include "platform/DelayedPerform.h"
#include "platform/KeyedArchive.h"
#include "platform/NotificationCenter.h"

#include <QDebug>

namespace jv {

namespace {

JVAction *s_shared = nullptr;

// The engine as it is when asked: the shared one, made on first use. The services below keep
// working across a reset of the engine.
struct SharedEngine
{
    JVAction *operator->() const { return &JVAction::shared(); }
};

// The engine as the item store and the store writers reach it.
class EngineEditTransactions final : public EditTransactionServices
{
public:
    ActionItemQueue actionItems() const override { return m_engine->actionItems(); }
    void setActionItems(const ActionItemQueue &items) override { m_engine->setActionItems(items); }
    bool restoreLeftActionItems() override { return m_engine->restoreLeftActionItems(); }
    QString addNewTask(JVItem &item, const QString &title) override
    {
        return m_engine->addNewTask(item, title);
    }
    void runAction() override { m_engine->runAction(); }
    void runActionForce(bool force) override { m_engine->runActionForce(force); }
    QList<JVItem> overlayActionItems(QList<JVItem> items) const override
    {
        return m_engine->overlayActionItems(std::move(items));
    }
    QList<JVItem> itemsWithPendingEdits(const QList<JVItem> &items, const List &list) override
    {
        return m_engine->itemsWithPendingEdits(items, list);
    }
    void assignDefaultList(JVItem &item) override
    {
        const ItemPtr pending = std::make_shared<JVItem>(item);
        m_engine->assignDefaultList(pending);
        item.calendarJVIdentifier = pending->calendarJVIdentifier;
        item.calendarTitle = pending->calendarTitle;
    }
    void changeDueDate(JVItem &item, const QDateTime &date, bool moveAlert,
                       bool adjustStart) override
    {
        m_engine->changeDueDate(item, date.isValid() ? std::optional(date) : std::nullopt,
                                moveAlert, adjustStart);
    }
    void changeDateSimple(JVItem &item, const QDateTime &date) override
    {
        m_engine->changeDateSimple(item, date);
    }
    void changeStartDateInt(JVItem &item, qint64 seconds) override
    {
        m_engine->changeStartDateInt(item, seconds);
    }
    void changeAlertDate(JVItem &item, const std::optional<QDateTime> &date) override
    {
        m_engine->changeAlertDate(item, date, false);
    }
    void changeNotes(JVItem &item, const QString &realNotes) override
    {
        m_engine->changeNotes(item, realNotes);
    }
    void changePriority(JVItem &item, int priority) override
    {
        m_engine->changePriority(item, priority);
    }

private:
    SharedEngine m_engine;
};

class EngineEditServices final : public EditServices
{
public:
    void changeTitle(JVItem &item, const QString &title) override
    {
        m_engine->changeTitle(item, title);
    }
    void changeNotes(JVItem &item, const QString &realNotes) override
    {
        m_engine->changeNotes(item, realNotes);
    }
    void changeSubtasks(JVItem &item, const QList<Subtask> &subtasks) override
    {
        m_engine->changeSubtasks(item, subtasks);
    }

private:
    SharedEngine m_engine;
};

QString performName(const QString &action, const QString &key)
{
    return key.isEmpty() ? action : action + QChar(0x1f) + key;
}

void post(const char *name, const QVariantMap &userInfo = {})
{
    NotificationCenter::defaultCenter().post(QString::fromLatin1(name), nullptr, userInfo);
}

} // namespace

JVAction &JVAction::shared()
{
    if (!s_shared)
        s_shared = new JVAction;
    return *s_shared;
}

void JVAction::reset()
{
    if (!s_shared)
        return;
    delete s_shared;
    s_shared = nullptr;
}

std::shared_ptr<EditTransactionServices> engineEditTransactionServices()
{
    return std::make_shared<EngineEditTransactions>();
}

std::shared_ptr<EditServices> engineEditServices()
{
    return std::make_shared<EngineEditServices>();
}

JVAction::JVAction(QObject *parent)
    : QObject(parent)
    , m_undoManager(new UndoManager(this))
{}

JVAction::~JVAction() = default;

void JVAction::perform(const QString &action, const QString &key, double seconds,
                       std::function<void()> work)
{
    PerformScheduler::shared().perform(this, performName(action, key), seconds, std::move(work));
}

void JVAction::cancel(const QString &action, const QString &key)
{
    PerformScheduler::shared().cancel(this, performName(action, key));
}

void JVAction::async(std::function<void()> work)
{
    PerformScheduler::shared().perform(this, QStringLiteral("mainQueue"), 0, std::move(work));
}

void JVAction::setActionItems(const ActionItemQueue &items)
{
    m_actionItems = items;
    storeQueue();
}

void JVAction::storeQueue()
{
    QList<JVActionItem> values;
    values.reserve(m_actionItems.size());
    for (const ActionItemPtr &snapshot : std::as_const(m_actionItems))
        values.append(*snapshot);
    QMutexLocker lock(&m_publishedMutex);
    m_publishedQueue = std::move(values);
}

ActionItemPtr JVAction::takeQueued(const QString &identifier)
{
    ActionItemPtr taken;
    ActionItemQueue remaining;
    remaining.reserve(m_actionItems.size());
    for (const ActionItemPtr &snapshot : std::as_const(m_actionItems)) {
        if (snapshot->itemIdentifier == identifier)
            taken = snapshot;
        else
            remaining.append(snapshot);
    }
    m_actionItems = std::move(remaining);
    return taken;
}

void JVAction::updatePublished(const QString &identifier,
                               const std::function<void(JVItem &)> &change)
{
    for (JVItem &task : JVDB::shared().tasksArray) {
        if (task.identifier == identifier)
            change(task);
    }
}

void JVAction::addActionItem(const ActionItemPtr &snapshot, bool run, bool force)
{
    const ActionItemPtr undoCopy = std::make_shared<JVActionItem>(*snapshot);

    ActionItemPtr target = takeQueued(snapshot->itemIdentifier);
    if (!target)
        target = snapshot;
    target->isCommited = false;
    if (target != snapshot)
        target->mergeFrom(*snapshot);

    const bool undoDue = !snapshot->needToAdd.value_or(false) &&
                         !snapshot->isAdding.value_or(false) &&
                         !snapshot->isDeleted.value_or(false) && !snapshot->isCompleted &&
                         !snapshot->pendingComplete;

    if (target->isDeleted.value_or(false) && target->isAdding.value_or(false)) {
        // A new task deleted before its reminder exists: nothing reaches the store.
        m_closedTemporaryIdentifiers.insert(target->itemIdentifier);
    } else {
        m_actionItems.append(target);
    }

    if (undoDue) {
        m_undoManager->registerUndo(this, [this, undoCopy] { undoAction(undoCopy); });
        m_undoManager->setActionName(localized("Action"));
    }
    storeQueue();

    if (force) {
        runActionForce(false);
        perform(QStringLiteral("delayRefreshData"), {}, 0.1, [this] { delayRefreshData(); });
    } else if (run) {
        runAction();
    }
}

void JVAction::addActionItemForce(const ActionItemPtr &snapshot)
{
    addActionItem(snapshot, false, true);
}

void JVAction::runAction()
{
    async([this] {
        actionRunning = true;
        runActionBridge();
    });
}

void JVAction::runActionBridge()
{
    cancel(QStringLiteral("runActionAction:"));
    perform(QStringLiteral("runActionAction:"), {}, 3.0, [this] { runActionAction(false); });
}

void JVAction::runActionForce(bool force)
{
    async([this, force] {
        cancel(QStringLiteral("runActionAction:"));
        for (const ActionItemPtr &snapshot : std::as_const(m_actionItems))
            snapshot->isCommited = false;
        storeQueue();
        const QList<ItemPtr> pending = pendingCompleteItems;
        for (const ItemPtr &task : pending) {
            cancel(QStringLiteral("completeTaskCommitAction:"), task->identifier);
            completeTaskCommitAction(task, false);
        }
        const QList<ItemPtr> recurring = pendingRecurrenceCompleteItems;
        for (const ItemPtr &task : recurring) {
            cancel(QStringLiteral("completeRecurrenceTaskAction:"), task->identifier);
            completeRecurrenceTaskAction(task, false);
        }
        runActionAction(force);
    });
}

void JVAction::runActionAction(bool force)
{
    if (m_actionItems.isEmpty()) {
        if (build == Build::WidgetExtension)
            EditNeighbourServices::shared().setWidgetRefreshFinished(true);
        return;
    }
    const EKBridge &bridge = EKBridge::shared();
    if (!bridge.tasksUpdated || !bridge.eventsUpdated) {
        perform(QStringLiteral("runAction"), {}, 0.5, [this] { runAction(); });
        return;
    }

    JVDB &itemStore = JVDB::shared();
    itemStore.needFileSave = true;
    itemStore.actionRanOnDevice = true;
    itemStore.needDataRefresh = true;

    ActionStoreAccess &store = ActionStoreAccess::shared();
    const ActionItemQueue snapshots = m_actionItems;
    ActionItemQueue written;
    ActionItemQueue confirmed;
    // Saved tasks whose reminder the store no longer has (another program removed its file).
    ActionItemQueue lost;
    const auto write = [&](const ActionItemPtr &snapshot) {
        snapshot->isCommited = true;
        const calstore::StoreResult result = submitChanges(snapshot);
        written.append(snapshot);
        if (result.code == calstore::StoreResult::Code::NotFound && snapshot->isTask &&
            !snapshot->isDeleted.value_or(false))
            lost.append(snapshot);
    };
    for (const ActionItemPtr &snapshot : snapshots) {
        if (!snapshot->isCommited) {
            write(snapshot);
            continue;
        }
        if (snapshot->ignoreItem.value_or(false)) {
            confirmed.append(snapshot);
            continue;
        }
        ++snapshot->readCount;
        if (!force && snapshot->readCount < 6)
            continue;
        snapshot->readCount = 0;
        snapshot->isCommited = false;
        JVItem *published = nullptr;
        for (JVItem &task : itemStore.tasksArray) {
            if (task.identifier == snapshot->itemIdentifier) {
                published = &task;
                break;
            }
        }
        if (!published || jv::overlayActionItem(*published, *snapshot))
            write(snapshot);
        else
            confirmed.append(snapshot);
    }
    for (const ActionItemPtr &snapshot : std::as_const(confirmed))
        m_actionItems.removeOne(snapshot);
    storeQueue();

    if (written.isEmpty()) {
        perform(QStringLiteral("runAction"), {}, 1.0, [this] { runAction(); });
        return;
    }
    if (store.isConnected()) {
        const calstore::StoreResult result = store.commit();
        if (!result.ok()) {
            qWarning().noquote() << "Saving the edits failed:" << result.description;
            // A file removed by another program between our save and the commit.
            for (const ActionItemPtr &snapshot : std::as_const(written)) {
                if (snapshot->isTask && !snapshot->isDeleted.value_or(false) &&
                    !lost.contains(snapshot) &&
                    !store.reminderWithIdentifier(snapshot->itemIdentifier))
                    lost.append(snapshot);
            }
        }
        // Only moved and new tasks are made again, and a task already being made again
        // waits for its copy.
        lost.removeIf([this](const ActionItemPtr &snapshot) {
            return !snapshot->item || !snapshot->calendarJVIdentifier ||
                   snapshot->isAdding.value_or(false) ||
                   std::any_of(m_replacedByCopy.cbegin(), m_replacedByCopy.cend(),
                               [&snapshot](const ItemPtr &item) {
                                   return item->identifier == snapshot->itemIdentifier;
                               });
        });
        if (!lost.isEmpty() && build == Build::Application)
            readdNewItemsAfterCommitError(lost);
    }
    actionRunning = false;
    perform(QStringLiteral("runAction"), {}, 3.0, [this] { runAction(); });
    if (build == Build::WidgetExtension)
        EditNeighbourServices::shared().refreshWidgetData();
}

void JVAction::readdNewItemsAfterCommitError(const ActionItemQueue &failed)
{
    const ActionItemQueue snapshots = m_actionItems;
    ActionItemQueue setAside;
    for (const ActionItemPtr &snapshot : snapshots) {
        const bool recreating = std::any_of(m_replacedByCopy.cbegin(), m_replacedByCopy.cend(),
                                            [&snapshot](const ItemPtr &item) {
                                                return item->identifier == snapshot->itemIdentifier;
                                            });
        const bool recreate = failed.contains(snapshot) && !snapshot->isAdding.value_or(false) &&
                              snapshot->calendarJVIdentifier && snapshot->item && !recreating;
        if (!recreate) {
            setAside.append(snapshot);
            continue;
        }
        const ItemPtr original = snapshot->item;
        const QString old = original->externalIdentifier;
        const ItemPtr copy = duplicateTask(*original, false);

        // The copy takes the original's per-item data: a kept entry of a deleted item when
        // there is one, else the original's own entry.
        QVariantMap data = JVUser::shared().dictionary(QStringLiteral("jorvaneData"));
        QVariant entry = data.value(old);
        if (tempBoxForAdditionalData.contains(old) && tempBoxForAdditionalData[old].extraData) {
            entry = *tempBoxForAdditionalData.take(old).extraData;
        }
        if (entry.typeId() == QMetaType::QVariantMap) {
            data.insert(copy->externalIdentifier, entry);
            JVUser::shared().setValue(QStringLiteral("jorvaneData"), data);
        }

        // The original goes only once the copy is committed (see `addNewTask`).
        m_replacedByCopy.insert(copy->identifier, original);
        addNewTask(*copy, copy->title);
    }
    for (const ActionItemPtr &snapshot : std::as_const(setAside))
        addActionItem(snapshot, true, false);
    runActionForce(false);
}

bool JVAction::restoreLeftActionItems()
{
    const QString key = QStringLiteral("leftActionItemsData");
    Defaults &standard = Defaults::standard();
    const QVariant stored = standard.objectForKey(key);
    if (stored.typeId() != QMetaType::QByteArray)
        return false;
    const std::optional<QList<JVActionItem>> restored =
        KeyedUnarchiver::unarchiveArray<JVActionItem>(stored.toByteArray());
    if (!restored)
        return false;

    bool addingTask = false;
    QSet<QString> queued;
    for (const ActionItemPtr &snapshot : std::as_const(m_actionItems))
        queued.insert(snapshot->itemIdentifier);
    for (const JVActionItem &snapshot : *restored) {
        if (snapshot.item && snapshot.isAdding.value_or(false))
            addingTask = true;
        if (!queued.contains(snapshot.itemIdentifier))
            m_actionItems.append(std::make_shared<JVActionItem>(snapshot));
    }
    storeQueue();
    standard.removeObjectForKey(key);
    return addingTask;
}

void JVAction::delayRefreshData()
{
    post("RefreshWithTableRefreshNotification");
    post("FetchFinishedNotification");
}

void JVAction::forceRunToRefresh()
{
    post("FetchFinishedNotification");
    runActionForce(false);
}

QList<JVItem> JVAction::overlayActionItems(QList<JVItem> items) const
{
    const auto layOver = [&items](const JVActionItem &snapshot) {
        for (JVItem &item : items) {
            if (item.identifier == snapshot.itemIdentifier)
                jv::overlayActionItem(item, snapshot);
        }
    };
    if (MainQueue::isMainThread()) {
        for (const ActionItemPtr &snapshot : m_actionItems)
            layOver(*snapshot);
        return items;
    }
    // Searches and automations call from other threads: they see the queue as it was last
    // stored on the main thread.
    QList<JVActionItem> queue;
    {
        QMutexLocker lock(&m_publishedMutex);
        queue = m_publishedQueue;
    }
    for (const JVActionItem &snapshot : std::as_const(queue))
        layOver(snapshot);
    return items;
}

QList<JVItem> JVAction::itemsWithPendingEdits(const QList<JVItem> &items, const List &list)
{
    const QList<JVItem> overlaid = overlayActionItems(items);
    if (!m_actionItems.isEmpty())
        return JVData::shared().sortItemsForList(overlaid, list);
    if (nonActionItemChanged) {
        nonActionItemChanged = false;
        const QList<JVItem> sorted = JVData::shared().sortItemsForList(overlaid, list);
        JVDB::shared().refreshData();
        return sorted;
    }
    return overlaid;
}

} // namespace jv
