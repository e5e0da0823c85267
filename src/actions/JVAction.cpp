// SPDX-License-Identifier: GPL-3.0-or-later

// The engine, its queue and the run cycle.

#include "actions/JVAction.h"

#include "actions/ActionStoreAccess.h"
#include "actions/EditNeighbourServices.h"
#include "itemstore/EditTransactionServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/PerformScheduler.h"
#include "itemstore/StoreBridge.h"
#include "model/ChecklistNotes.h"
#include "model/EditServices.h"
#include "model/JVUser.h"
#include "model/ModelUtils.h"
#include "model/NotificationNames.h"
#include "model/PerformNames.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "platform/DelayedPerform.h"
#include "platform/KeyedArchive.h"
#include "platform/NotificationCenter.h"
#include "storewriter/StoreFailureAlert.h"

#include "actions/ActionsLog.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

namespace jv {

namespace {

// What the user typed that the store refused, for the alert: the item shows its file again, so
// the alert keeps the user's text where they can still see and copy it.
QString unsavedValues(const JVActionItem &snapshot)
{
    const auto shown = [](const QString &text) {
        constexpr qsizetype kLongest = 300;
        return text.size() > kLongest ? text.left(kLongest) + QChar(0x2026) : text;
    };
    QString values;
    if (snapshot.title)
        values +=
            QLatin1Char('\n') + JVAction::tr("Title not saved: “%1”").arg(shown(*snapshot.title));
    if (snapshot.notes)
        values +=
            QLatin1Char('\n') + JVAction::tr("Notes not saved: “%1”").arg(shown(*snapshot.notes));
    return values;
}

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
    void changeRecurrenceRule(JVItem &item,
                              const std::optional<calstore::RecurrenceRule> &rule) override
    {
        m_engine->changeRecurrenceRule(item, rule);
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

void post(QLatin1StringView name, const QVariantMap &userInfo = {})
{
    NotificationCenter::defaultCenter().post(QString(name), nullptr, userInfo);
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
    PerformScheduler::shared().perform(this, PerformNames::mainQueue, 0, std::move(work));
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
    {
        QMutexLocker lock(&m_publishedMutex);
        m_publishedQueue = std::move(values);
    }
    scheduleLeftActionItemsWrite();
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
    JVDB::shared().updatePublishedTasks(identifier, change);
}

void JVAction::addActionItem(const ActionItemPtr &snapshot, QueueRun run)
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

    if (undoDue && m_quietUndo == 0) {
        m_undoManager->registerUndo(this, [this, undoCopy] { undoAction(undoCopy); });
        m_undoManager->setActionName(tr("Action"));
    }
    storeQueue();

    if (run == QueueRun::Now) {
        runActionForce(false);
        perform(PerformNames::delayRefreshData, {}, 0.1, [this] { delayRefreshData(); });
    } else if (run == QueueRun::AfterPause) {
        // The pause starts again for this item only: edits of other items, fetches and the
        // cycle's own runs never postpone its write.
        m_actionRunning = true;
        const QDateTime due = Clock::currentDateTime().addMSecs(qint64(kWritePause * 1000));
        m_writeDue.insert(target->itemIdentifier, due);
        // The cycle runs while the queue holds anything (a new task waiting for its reminder
        // has no write of its own).
        if (!m_keepAliveAt)
            m_keepAliveAt = due;
        scheduleRun();
    }
}

void JVAction::addActionItemForce(const ActionItemPtr &snapshot)
{
    addActionItem(snapshot, QueueRun::Now);
}

void JVAction::runAction()
{
    async([this] {
        m_actionRunning = true;
        runActionBridge();
    });
}

void JVAction::runActionBridge()
{
    // A run already armed stays: asking again never postpones a write.
    if (!m_keepAliveAt)
        m_keepAliveAt = Clock::currentDateTime().addMSecs(qint64(kWritePause * 1000));
    scheduleRun();
}

bool JVAction::isDue(const JVActionItem &snapshot) const
{
    const auto found = m_writeDue.constFind(snapshot.itemIdentifier);
    if (found == m_writeDue.cend())
        return true;
    const QDateTime now = Clock::currentDateTime();
    // A due time further away than the pause means the clock was set back: write now.
    return *found <= now || now.msecsTo(*found) > qint64(kWritePause * 1000);
}

void JVAction::scheduleRun()
{
    std::optional<QDateTime> next = m_keepAliveAt;
    const auto earlier = [&next](const QDateTime &at) {
        if (!next || at < *next)
            next = at;
    };
    if (m_retryAt)
        earlier(*m_retryAt);
    // A pause that is over had its run already; an edit that run held back is tried again
    // by the retry.
    const QDateTime now = Clock::currentDateTime();
    for (const ActionItemPtr &snapshot : std::as_const(m_actionItems)) {
        if (snapshot->isCommited || snapshot->isAdding.value_or(false))
            continue;
        const auto found = m_writeDue.constFind(snapshot->itemIdentifier);
        if (found != m_writeDue.cend() && *found > now)
            earlier(*found);
    }
    if (next == m_runAt)
        return;
    cancel(PerformNames::runActionAction);
    m_runAt = next;
    if (!next)
        return;
    const qint64 milliseconds =
        std::clamp<qint64>(now.msecsTo(*next), 0, qint64(kWritePause * 1000));
    perform(PerformNames::runActionAction, {}, double(milliseconds) / 1000.0, [this] {
        m_runAt.reset();
        m_keepAliveAt.reset();
        m_retryAt.reset();
        runActionAction(false);
    });
}

void JVAction::cancelRun()
{
    cancel(PerformNames::runActionAction);
    m_runAt.reset();
    m_keepAliveAt.reset();
    m_retryAt.reset();
}

void JVAction::runActionForce(bool force)
{
    async([this, force] { runForcedQueue(force); });
}

void JVAction::writeThenShowCompletions()
{
    async([this] {
        runForcedQueue(false);
        JVData::shared().viewState().requestItemsRefresh();
        JVData::shared().viewState().announceSelectedItems();
    });
}

void JVAction::runForcedQueue(bool force)
{
    cancelRun();
    m_writeDue.clear();
    for (const ActionItemPtr &snapshot : std::as_const(m_actionItems))
        snapshot->isCommited = false;
    storeQueue();
    const QList<ItemPtr> pending = m_pendingCompleteItems;
    for (const ItemPtr &task : pending) {
        cancel(PerformNames::completeTaskCommitAction, task->identifier);
        completeTaskCommitAction(task, false);
    }
    const QList<ItemPtr> recurring = m_pendingRecurrenceCompleteItems;
    for (const ItemPtr &task : recurring) {
        cancel(PerformNames::completeRecurrenceTaskAction, task->identifier);
        completeRecurrenceTaskAction(task, false);
    }
    runActionAction(force);
}

void JVAction::runActionAction(bool force)
{
    runQueue(force, true, true);
}

void JVAction::runQueue(bool force, bool waitForFetch, bool confirm)
{
    if (m_actionItems.isEmpty()) {
        m_writeDue.clear();
        return;
    }
    // Each kind waits only for its own part of a running fetch: tasks never wait for events,
    // nor events for tasks.
    const StoreBridge &bridge = StoreBridge::shared();
    const bool tasksFetching = waitForFetch && !bridge.tasksUpdated();
    const bool eventsFetching = waitForFetch && !bridge.eventsUpdated();

    JVDB &itemStore = JVDB::shared();
    itemStore.markEditsCommitted();

    ActionStoreAccess &store = ActionStoreAccess::shared();
    const ActionItemQueue snapshots = m_actionItems;
    m_savedNotes.clear();
    ActionItemQueue written;
    ActionItemQueue leaving;
    ActionItemQueue movesToCopy;
    bool heldBack = false;
    // A snapshot counts as written only once the store accepted it; a refused one stays
    // unwritten and the next run tries it again.
    const auto write = [&](const ActionItemPtr &snapshot) {
        const calstore::StoreResult result = submitChanges(snapshot);
        if (result.ok()) {
            snapshot->isCommited = true;
            written.append(snapshot);
            return;
        }
        snapshot->isCommited = false;
        if (result.code == calstore::StoreResult::Code::NotFound) {
            // On this store an item that is not found was deleted by another program: the
            // edit has nothing left to change.
            if (!snapshot->isDeleted.value_or(false))
                noteDroppedEdit(*snapshot, result.description);
            leaving.append(snapshot);
        } else if (isRefusedMoveBetweenAccounts(*snapshot, result)) {
            movesToCopy.append(snapshot);
        } else if (result.permanent()) {
            // Refused for good (a file that is a link or read-only): another try cannot help.
            // The edit leaves the queue, the user is told once which file it was, and the
            // store is fetched again so the item shows what its file holds.
            leaving.append(snapshot);
            StoreFailureAlert::shared().requestRefusedWrite(result.description +
                                                            unsavedValues(*snapshot));
        }
    };
    for (const ActionItemPtr &snapshot : snapshots) {
        if (snapshot->isAdding.value_or(false))
            continue; // its reminder is being created
        if (snapshot->isTask ? tasksFetching : eventsFetching) {
            heldBack = heldBack || !snapshot->isCommited;
            continue;
        }
        if (!snapshot->isCommited) {
            // An edit whose pause has not ended waits for its own run, unless forced.
            if (force || !waitForFetch || isDue(*snapshot))
                write(snapshot);
            continue;
        }
        if (!confirm)
            continue;
        if (snapshot->ignoreItem.value_or(false)) {
            leaving.append(snapshot);
            continue;
        }
        ++snapshot->readCount;
        if (!force && snapshot->readCount < 6)
            continue;
        snapshot->readCount = 0;
        snapshot->isCommited = false;
        if (storeShows(*snapshot))
            leaving.append(snapshot);
        else
            write(snapshot);
    }

    if (!written.isEmpty() && store.isConnected()) {
        const calstore::StoreResult result = store.commit();
        if (!result.ok()) {
            qCWarning(lcActions).noquote() << "Saving the edits failed:" << result.description;
            // Told once until a commit goes through: every run tries again. A file another
            // program changed meanwhile is no failure: the next run merges into it.
            if (result.code != calstore::StoreResult::Code::Conflict && !m_toldWriteFailure) {
                m_toldWriteFailure = true;
                StoreFailureAlert::shared().requestWriteFailed(result.description);
            }
            // The commit tells no item apart: every snapshot of this run is written again by
            // the next one. One that did land writes nothing then (its content is unchanged);
            // one that met a newer file re-reads it first (see `submitChanges`).
            for (const ActionItemPtr &snapshot : std::as_const(written))
                snapshot->isCommited = false;
            forgetUncommittedSaves(written);
        } else {
            m_toldWriteFailure = false;
        }
    }
    for (const ActionItemPtr &snapshot : std::as_const(written)) {
        m_writeDue.remove(snapshot->itemIdentifier);
        // The file holds the edit merged into its notes now: the snapshot takes those notes, so
        // that a later edit, or this one written again, starts from what the file has (a line
        // another program added meanwhile included) and an added line is never added twice.
        // Not so for one whose item is being fetched first: it is written later.
        const auto saved = m_savedNotes.constFind(snapshot.get());
        if (snapshot->isCommited && snapshot->notes && saved != m_savedNotes.cend()) {
            snapshot->notes = saved->value_or(QString());
            const ChecklistNotes::Parsed parsed =
                ChecklistNotes::parse(QStringView(*snapshot->notes));
            snapshot->realNotes = parsed.realNotes;
            snapshot->subtasks = parsed.subtasks;
        }
        if (snapshot->isCommited && snapshot->notes && !m_writingAfterFetch.contains(snapshot))
            snapshot->notesBase = snapshot->notes;
    }
    m_savedNotes.clear();
    for (const ActionItemPtr &snapshot : std::as_const(leaving))
        m_actionItems.removeOne(snapshot);
    {
        // Pauses of items that left the queue are over.
        QSet<QString> queued;
        for (const ActionItemPtr &snapshot : std::as_const(m_actionItems))
            queued.insert(snapshot->itemIdentifier);
        m_writeDue.removeIf([&queued](const QHash<QString, QDateTime>::iterator &entry) {
            return !queued.contains(entry.key());
        });
    }
    storeQueue();
    if (!movesToCopy.isEmpty())
        readdNewItemsAfterCommitError(movesToCopy);
    if (!confirm)
        return;

    if (heldBack) {
        // Tried again as soon as the fetch is likely over, not after another pause.
        m_retryAt = Clock::currentDateTime().addMSecs(100);
    }
    if (written.isEmpty()) {
        if (!m_actionItems.isEmpty())
            perform(PerformNames::runAction, {}, 1.0, [this] { runAction(); });
        scheduleRun();
        return;
    }
    m_actionRunning = false;
    perform(PerformNames::runAction, {}, 3.0, [this] { runAction(); });
    scheduleRun();
}

bool JVAction::isRefusedMoveBetweenAccounts(const JVActionItem &snapshot,
                                            const calstore::StoreResult &result) const
{
    using Code = calstore::StoreResult::Code;
    if (result.code != Code::ReadOnly && result.code != Code::InvalidData)
        return false;
    if (!snapshot.isTask || !snapshot.ignoreItem.value_or(false) || !snapshot.item ||
        !snapshot.calendarJVIdentifier)
        return false;
    JVDB &itemStore = JVDB::shared();
    const std::optional<calstore::Calendar> from =
        itemStore.calendarForListIdentifier(snapshot.item->calendarJVIdentifier);
    const std::optional<calstore::Calendar> to =
        itemStore.calendarForListIdentifier(*snapshot.calendarJVIdentifier);
    return from && to && from->source.sourceIdentifier != to->source.sourceIdentifier;
}

void JVAction::noteDroppedEdit(const JVActionItem &snapshot, const QString &reason)
{
    const QString title = snapshot.title.value_or(snapshot.item ? snapshot.item->title : QString());
    qCWarning(lcActions).noquote()
        << "An edit of" << title << "was dropped: another program deleted the item." << reason;
    post(NotificationNames::EditDropped,
         {{QStringLiteral("itemIdentifier"), snapshot.itemIdentifier},
          {QStringLiteral("title"), title},
          {QStringLiteral("reason"), reason}});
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
        // The copy is what the edit asked for: the item with the snapshot's fields over it.
        JVItem wanted = *original;
        jv::overlayActionItem(wanted, *snapshot);
        const ItemPtr copy = duplicateTask(wanted, false);

        // The copy takes the original's per-item data: a kept entry of a deleted item when
        // there is one, else the original's own entry.
        QVariantMap data = JVUser::shared().dictionary(SettingsKey::jorvaneData);
        QVariant entry = data.value(old);
        if (m_tempBoxForAdditionalData.contains(old) && m_tempBoxForAdditionalData[old].extraData) {
            entry = *m_tempBoxForAdditionalData.take(old).extraData;
        }
        if (entry.typeId() == QMetaType::QVariantMap) {
            data.insert(copy->externalIdentifier, entry);
            JVUser::shared().setValue(SettingsKey::jorvaneData, data);
        }

        // The original goes only once the copy is committed (see `addNewTask`).
        m_replacedByCopy.insert(copy->identifier, original);
        addNewTask(*copy, copy->title);
    }
    for (const ActionItemPtr &snapshot : std::as_const(setAside))
        addActionItem(snapshot, QueueRun::AfterPause);
    runActionForce(false);
}

namespace {

const QString kLeftActionItemsKey = QStringLiteral("leftActionItemsData");

// How often the writes before the end are looked at again.
constexpr double kDrainStep = 0.05;

} // namespace

QString JVAction::leftActionItemsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/jorvane/") + kLeftActionItemsKey;
}

void JVAction::loadLeftActionItems()
{
    if (m_leftOverLoaded)
        return;
    m_leftOverLoaded = true;
    const std::optional<FileContent> content = AtomicFile::read(leftActionItemsPath());
    if (!content)
        return;
    m_recordBytes = content->data;
    if (std::optional<QList<JVActionItem>> left =
            KeyedUnarchiver::unarchiveArray<JVActionItem>(content->data))
        m_leftOver = std::move(*left);
}

void JVAction::scheduleLeftActionItemsWrite()
{
    if (m_recordWriteScheduled)
        return;
    m_recordWriteScheduled = true;
    // Once per pass of the event loop, however many snapshots a command queued.
    perform(PerformNames::storeLeftActionItems, {}, 0, [this] {
        if (m_recordWriteScheduled)
            writeLeftActionItems();
    });
}

void JVAction::writeLeftActionItems()
{
    m_recordWriteScheduled = false;
    loadLeftActionItems();
    QList<JVActionItem> left;
    QSet<QString> kept;
    const auto keep = [&](const JVActionItem &snapshot) {
        if (kept.contains(snapshot.itemIdentifier))
            return;
        kept.insert(snapshot.itemIdentifier);
        left.append(snapshot);
        left.last().readCount = 0;
    };
    // Only what the store does not have: a written edit replayed at the next start would
    // undo a newer change another program made meanwhile.
    for (const ActionItemPtr &snapshot : std::as_const(m_actionItems)) {
        if (!snapshot->isCommited || snapshot->isAdding.value_or(false) ||
            m_writingAfterFetch.contains(snapshot))
            keep(*snapshot);
    }
    for (const JVActionItem &snapshot : std::as_const(m_leftOver))
        keep(snapshot);

    const QByteArray bytes = left.isEmpty() ? QByteArray() : KeyedArchiver::archiveArray(left);
    if (bytes == m_recordBytes)
        return;
    const QString path = leftActionItemsPath();
    const std::optional<FileStamp> current = FileStamp::of(path);
    FileResult result;
    if (bytes.isEmpty()) {
        if (current)
            result = AtomicFile::remove(path, *current);
    } else {
        Paths::ensureFolder(QFileInfo(path).absolutePath());
        result = AtomicFile::write(path, bytes, current);
    }
    if (!result.ok()) {
        qCWarning(lcActions).noquote() << "Keeping the unsaved edits failed:" << result.description;
        return;
    }
    m_recordBytes = bytes;
}

bool JVAction::restoreLeftActionItems()
{
    loadLeftActionItems();
    QList<JVActionItem> restored;
    bool found = false;
    Defaults &standard = Defaults::standard();
    const QVariant stored = standard.objectForKey(kLeftActionItemsKey);
    if (stored.typeId() == QMetaType::QByteArray) {
        if (const std::optional<QList<JVActionItem>> fromDefaults =
                KeyedUnarchiver::unarchiveArray<JVActionItem>(stored.toByteArray())) {
            restored += *fromDefaults;
            standard.removeObjectForKey(kLeftActionItemsKey);
            found = true;
        }
    }
    if (!m_leftOver.isEmpty()) {
        restored += std::exchange(m_leftOver, {});
        found = true;
    }
    if (!found)
        return false;

    bool addingTask = false;
    QSet<QString> queued;
    for (const ActionItemPtr &snapshot : std::as_const(m_actionItems))
        queued.insert(snapshot->itemIdentifier);
    for (const JVActionItem &snapshot : std::as_const(restored)) {
        if (queued.contains(snapshot.itemIdentifier))
            continue;
        queued.insert(snapshot.itemIdentifier);
        auto restoredSnapshot = std::make_shared<JVActionItem>(snapshot);
        restoredSnapshot->isCommited = false; // written again: it never reached the store
        if (snapshot.item && snapshot.isAdding.value_or(false)) {
            addingTask = true;
            m_closedTemporaryIdentifiers.remove(snapshot.itemIdentifier);
        }
        m_actionItems.append(restoredSnapshot);
    }
    storeQueue();
    return addingTask;
}

void JVAction::storeLeftActionItems(const ActionItemQueue &putAside)
{
    loadLeftActionItems();
    for (const ActionItemPtr &snapshot : putAside) {
        m_leftOver.append(*snapshot);
        m_actionItems.removeOne(snapshot);
    }
    if (!putAside.isEmpty())
        storeQueue();
    writeLeftActionItems();
}

bool JVAction::hasUnfinishedWrites() const
{
    if (!m_pendingChecks.isEmpty() || !m_pendingCompleteItems.isEmpty() ||
        !m_pendingRecurrenceCompleteItems.isEmpty() || !m_writingAfterFetch.isEmpty() ||
        m_creationRetries > 0)
        return true;
    return std::any_of(m_actionItems.cbegin(), m_actionItems.cend(),
                       [](const ActionItemPtr &snapshot) {
                           return !snapshot->isCommited && !snapshot->isAdding.value_or(false);
                       });
}

void JVAction::commitQueuedEdits()
{
    // Ticks still waiting for their pending mark are completed (or un-completed) now.
    const QList<std::shared_ptr<PendingCheck>> checks = std::exchange(m_pendingChecks, {});
    for (const std::shared_ptr<PendingCheck> &check : checks) {
        cancel(check->completed ? PerformNames::pendingCompleteAfterAction
                                : PerformNames::pendingCompleteAfterActionFalse,
               check->task->identifier);
        if (!check->marked)
            markCheck(*check);
        markPendingComplete(check->task, check->completed, false);
    }
    // Completions waiting for the completion delay are committed now.
    const QList<ItemPtr> pending = m_pendingCompleteItems;
    for (const ItemPtr &task : pending) {
        cancel(PerformNames::completeTaskCommitAction, task->identifier);
        commitCompletion(task, false);
    }
    const QList<ItemPtr> recurring = m_pendingRecurrenceCompleteItems;
    for (const ItemPtr &task : recurring) {
        cancel(PerformNames::completeRecurrenceTaskAction, task->identifier);
        completeRecurrenceNow(task, false);
    }
    m_writeDue.clear();
    runQueue(false, false, false);
    storeLeftActionItems();
}

void JVAction::finishPendingWrites(int timeoutMs, std::function<void()> done)
{
    if (done)
        m_drainDone.append(std::move(done));
    if (m_draining)
        return;
    m_draining = true;
    m_drainStepsLeft = std::max(1, int(timeoutMs / (kDrainStep * 1000)));
    drainStep(true);
}

void JVAction::drainStep(bool first)
{
    commitQueuedEdits();
    // One pass of the event loop at once after the first step, so work already on its way to
    // the main thread is seen; only unfinished writes wait in steps.
    if (first) {
        perform(PerformNames::finishPendingWrites, {}, 0.0, [this] { drainStep(false); });
        return;
    }
    if (hasUnfinishedWrites() && m_drainStepsLeft-- > 0) {
        perform(PerformNames::finishPendingWrites, {}, kDrainStep, [this] { drainStep(false); });
        return;
    }
    if (hasUnfinishedWrites())
        qCWarning(lcActions).noquote()
            << "Not every edit reached the calendar store in time; the rest is written at the "
               "next start";
    m_draining = false;
    const QList<std::function<void()>> callbacks = std::exchange(m_drainDone, {});
    for (const std::function<void()> &callback : callbacks)
        callback();
}

void JVAction::delayRefreshData()
{
    post(NotificationNames::RefreshWithTableRefresh);
    JVData::shared().viewState().requestItemsRefresh();
}

void JVAction::forceRunToRefresh()
{
    JVData::shared().viewState().requestItemsRefresh();
    runActionForce(false);
}

QList<JVItem> JVAction::overlayActionItems(QList<JVItem> items) const
{
    // Read through the shared array and write only to a match: a list the queue does not
    // touch stays shared with its holder instead of being copied whole.
    const auto layOver = [&items](const JVActionItem &snapshot) {
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (std::as_const(items).at(i).identifier == snapshot.itemIdentifier)
                jv::overlayActionItem(items[i], snapshot);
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
    if (m_nonActionItemChanged) {
        m_nonActionItemChanged = false;
        const QList<JVItem> sorted = JVData::shared().sortItemsForList(overlaid, list);
        JVDB::shared().refreshData();
        return sorted;
    }
    return overlaid;
}

} // namespace jv
