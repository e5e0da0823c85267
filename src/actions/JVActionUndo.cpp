// SPDX-License-Identifier: GPL-3.0-or-later

// Undo and redo of edits, completions and deletions.

#include "actions/ActionStoreAccess.h"
#include "actions/EditNeighbourServices.h"
#include "actions/JVAction.h"

#include "actions/ActionsLog.h"

#include "itemstore/JVDB.h"
#include "model/ChecklistNotes.h"
#include "model/ItemStoreServices.h"
#include "model/JVUser.h"
#include "model/ModelUtils.h"
#include "model/PerformNames.h"
#include "model/SettingsKeys.h"
#include "storewriter/StoreWriter.h"

#include <algorithm>

namespace jv {

void JVAction::undoAction(const ActionItemPtr &snapshot)
{
    const ActionItemPtr redoCopy = std::make_shared<JVActionItem>(*snapshot);

    ActionItemPtr target = takeQueued(snapshot->itemIdentifier);
    if (!target)
        target = snapshot;
    target->isCommited = false;
    if (snapshot->item)
        target->item = snapshot->item;

    if (const ItemPtr &before = snapshot->previousItem) {
        const JVActionItem &s = *snapshot;
        JVActionItem &t = *target;
        if (s.priority)
            t.priority = before->priority;
        if (s.title)
            t.title = before->title;
        if (s.dueDateInt)
            t.dueDateInt = before->dueDateInt;
        if (s.startDateInt)
            t.startDateInt = before->startDateInt;
        if (s.alertInt)
            t.alertInt = before->alertInt;
        if (s.hasTimeAlarm)
            t.hasTimeAlarm = before->hasTimeAlarm;
        if (s.completionDateInt)
            t.completionDateInt = before->completionDateInt;
        if (s.isAllDay)
            t.isAllDay = before->isAllDay;
        if (s.notes) {
            // Undone from the notes the edit left, so that another program's change made
            // since stays; a queued edit that left these notes and its undo are one change
            // from that edit's base.
            if (&t == &s || t.notes != s.notes)
                t.notesBase = s.notes;
            t.notes = before->notes;
        }
        if (s.realNotes)
            t.realNotes = before->realNotes;
        if (s.subtasks)
            t.subtasks = before->subtasks;
        if (s.calendarTitle)
            t.calendarTitle = before->calendarTitle;
        if (s.calendarJVIdentifier)
            t.calendarJVIdentifier = before->calendarJVIdentifier;
        if (s.isExchange)
            t.isExchange =
                !before->calendarJVIdentifier.isEmpty() &&
                ItemStoreServices::shared().isExchangeCalendar(before->calendarJVIdentifier);
        if (s.hasLocation) {
            t.hasLocation = before->hasLocation;
            t.locationTitle = before->locationTitle;
            t.locationRadius = before->locationRadius;
            t.locationLongitude = before->locationLongitude;
            t.locationLatitude = before->locationLatitude;
            t.locationProximity = before->locationProximity;
        }
        if (s.hasRecurrenceRules) {
            t.hasRecurrenceRules = before->hasRecurrenceRules;
            t.recurrenceFrequency = before->recurrenceFrequency;
            t.recurrenceInterval = before->recurrenceInterval;
            t.recurrenceDaysOfTheWeek = before->recurrenceDaysOfTheWeek;
            t.recurrenceDaysOfTheWeekNumber = before->recurrenceDaysOfTheWeekNumber;
            t.recurrenceDaysOfTheMonth = before->recurrenceDaysOfTheMonth;
            t.recurrenceDaysOfTheYear = before->recurrenceDaysOfTheYear;
            t.recurrenceWeeksOfTheYear = before->recurrenceWeeksOfTheYear;
            t.recurrenceMonthsOfTheYear = before->recurrenceMonthsOfTheYear;
            t.recurrenceSetPositions = before->recurrenceSetPositions;
            t.recurrenceEndDateInt = before->recurrenceEndDateInt;
            t.recurrenceEndOccurenceCount = before->recurrenceEndOccurenceCount;
        }
    }
    m_actionItems.append(target);
    storeQueue();

    // Registered while undoing, this becomes the redo.
    m_undoManager->registerUndo(this, [this, redoCopy] { addActionItemForce(redoCopy); });
    m_undoManager->setActionName(tr("Action"));
    runActionForce(false);
    perform(PerformNames::delayRefreshData, {}, 0.1, [this] { delayRefreshData(); });
}

void JVAction::undoComplete(const ActionItemPtr &snapshot)
{
    const ItemPtr task = snapshot->item;
    if (!task)
        return;
    const auto sameTask = [&task](const ItemPtr &other) {
        return other == task || other->identifier == task->identifier;
    };

    if (!task->hasRecurrenceRules) {
        // A completion on disk goes back to the file as it was (its status, percentage and
        // completion date as they were, and the alarm it took); one still waiting is simply
        // called off, and the alarm it was to take stays.
        const bool alarmTaken = m_alarmsTakenByCompletion.contains(task->identifier);
        const bool written = revertWrittenCompletion(task->identifier);
        if (alarmTaken && snapshot->previousItem) {
            task->alertInt = snapshot->previousItem->alertInt;
            task->hasTimeAlarm = snapshot->previousItem->hasTimeAlarm;
            if (!written) {
                for (const ActionItemPtr &queued : std::as_const(m_actionItems)) {
                    if (queued->itemIdentifier == task->identifier && !queued->isCommited) {
                        queued->alertInt.reset();
                        queued->hasTimeAlarm.reset();
                    }
                }
            }
        }
        uncomplete(task);
    } else if (const auto pending = std::find_if(m_pendingRecurrenceCompleteItems.begin(),
                                                 m_pendingRecurrenceCompleteItems.end(), sameTask);
               pending != m_pendingRecurrenceCompleteItems.end()) {
        m_pendingRecurrenceCompleteItems.erase(pending);
        cancel(PerformNames::completeRecurrenceTaskAction, task->identifier);
        task->pendingComplete = false;
        updatePublished(task->identifier, [](JVItem &shown) { shown.pendingComplete = false; });
        takeQueued(task->identifier);
        storeQueue();
        runActionForce(false);
    } else {
        ActionItemPtr target = takeQueued(task->identifier);
        const bool wasWritten = target && target->isCommited;
        const bool endedSeries = target && target->isDeleted.value_or(false);
        if (endedSeries && wasWritten) {
            // The repeating reminder is gone already; the completed copy is all that is left
            // of it and stays.
            m_actionItems.append(target);
            storeQueue();
        } else {
            // The completed copy this completion saved goes, found by the identifier it was
            // saved under.
            QStringList &copies = m_completedCopies[task->identifier];
            if (!copies.isEmpty()) {
                JVItem copy = *task;
                copy.identifier = copies.takeLast();
                copy.hasRecurrenceRules = false;
                deleteItem(copy);
            }
            if (!target)
                target = snapshot;
            target->isCommited = false;
            target->item = snapshot->item;
            if (endedSeries)
                target->isDeleted.reset();
            if (target->isCompleted.value_or(false)) {
                // The series ended without a copy and the reminder itself was completed.
                target->isCompleted = false;
                target->pendingComplete = false;
            }
            if (const ItemPtr &before = snapshot->previousItem) {
                target->dueDateInt = before->dueDateInt;
                target->startDateInt = before->startDateInt;
                target->alertInt = before->alertInt;
                target->hasTimeAlarm = before->hasTimeAlarm;
                // A series with a count gets back the occurrence the move counted off.
                if (target->recurrenceEndOccurenceCount && before->recurrenceEndOccurenceCount > 0)
                    target->recurrenceEndOccurenceCount = before->recurrenceEndOccurenceCount;
                if (JVUser::shared().boolValue(SettingsKey::v3SubtasksIncompleteSubtasks)) {
                    const QList<Subtask> open = ChecklistNotes::allMarked(before->subtasks, false);
                    target->realNotes = before->realNotes;
                    target->subtasks = open;
                    target->notes = ChecklistNotes::writtenNotes(before->realNotes, open);
                }
            }
            m_actionItems.append(target);
            storeQueue();
        }
        runActionForce(false);
    }

    perform(PerformNames::removeAllUndoActions, {}, 0.01, [this] { removeAllUndoActions(); });
    perform(PerformNames::delayRefreshData, {}, 0.1, [this] { delayRefreshData(); });
}

namespace {

// The content lines of an iCalendar text, unfolded, without those that a completion writes
// (status, completion date, percentage, and the stamps of every write).
QList<QByteArray> linesBesideCompletion(const QByteArray &bytes)
{
    static const QList<QByteArray> kWritten = {"STATUS",   "COMPLETED", "PERCENT-COMPLETE",
                                               "SEQUENCE", "DTSTAMP",   "LAST-MODIFIED"};
    QByteArray text = bytes;
    text.replace("\r\n", "\n");
    text.replace("\n ", "").replace("\n\t", "");
    QList<QByteArray> kept;
    for (const QByteArray &line : text.split('\n')) {
        qsizetype end = 0;
        while (end < line.size() && line.at(end) != ':' && line.at(end) != ';')
            ++end;
        if (!kWritten.contains(line.left(end).trimmed().toUpper()))
            kept.append(line);
    }
    return kept;
}

// The logical lines of an iCalendar text, each with its folded continuation lines and its
// line ends, as written.
QList<QByteArray> logicalLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArray physical = bytes.mid(start, end - start);
        if (!lines.isEmpty() && (physical.startsWith(' ') || physical.startsWith('\t')))
            lines.last().append(physical);
        else
            lines.append(physical);
        start = end;
    }
    return lines;
}

QByteArray lineName(const QByteArray &line)
{
    qsizetype end = 0;
    while (end < line.size() && line.at(end) != ':' && line.at(end) != ';')
        ++end;
    return line.left(end).trimmed().toUpper();
}

QByteArray lineValue(const QByteArray &line)
{
    const qsizetype colon = line.indexOf(':');
    return colon < 0 ? QByteArray() : line.mid(colon + 1).trimmed().toUpper();
}

// Where the lines of a file's only VTODO are, and which of its own lines (not those of an
// alarm inside it) a completion writes.
struct CompletionLines
{
    qsizetype end = -1;       // the line "END:VTODO"
    QList<qsizetype> written; // STATUS, COMPLETED, PERCENT-COMPLETE
    bool completed = false;
    // The task's time alarms: the first and last line of each (BEGIN:VALARM .. END:VALARM).
    QList<std::pair<qsizetype, qsizetype>> timeAlarms;
};

// Whether the lines of a VALARM are an alarm at a moment, as the task's alert is: one that
// shows or sounds, at no place, and no other alarm's snooze.
bool isTimeAlarm(const QList<QByteArray> &lines, qsizetype first, qsizetype last)
{
    for (qsizetype i = first + 1; i < last; ++i) {
        const QByteArray name = lineName(lines.at(i));
        const QByteArray value = lineValue(lines.at(i));
        if (name == "X-APPLE-STRUCTURED-LOCATION" || name == "X-APPLE-PROXIMITY" ||
            name == "PROXIMITY" || name == "RELATED-TO" ||
            (name == "BEGIN" && value == "VLOCATION") ||
            (name == "ACTION" && value != "DISPLAY" && value != "AUDIO"))
            return false;
    }
    return true;
}

std::optional<CompletionLines> completionLines(const QList<QByteArray> &lines)
{
    static const QList<QByteArray> kCompletion = {"STATUS", "COMPLETED", "PERCENT-COMPLETE"};
    CompletionLines found;
    int todos = 0;
    int depth = 0; // 1 inside the VTODO itself, more inside a component of it
    qsizetype alarm = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray name = lineName(lines.at(i));
        const QByteArray value = lineValue(lines.at(i));
        if (name == "BEGIN") {
            if (depth > 0) {
                if (depth == 1 && value == "VALARM")
                    alarm = i;
                ++depth;
            } else if (value == "VTODO") {
                ++todos;
                depth = 1;
            }
        } else if (name == "END" && depth > 0) {
            if (--depth == 0)
                found.end = i;
            else if (depth == 1 && alarm >= 0) {
                if (isTimeAlarm(lines, alarm, i))
                    found.timeAlarms.append({alarm, i});
                alarm = -1;
            }
        } else if (depth == 1 && kCompletion.contains(name)) {
            found.written.append(i);
            if (name == "STATUS")
                found.completed = value == "COMPLETED";
        }
    }
    if (todos != 1 || found.end < 0)
        return std::nullopt;
    return found;
}

// The file as it is now with the completion taken back: its status, completion date and
// percentage as `before` had them, every other line as it stands now. When the completion
// took the task's time alarms, those of `before` come back too, unless the task has a time
// alarm again (another program gave it one since). None when either text is not one task, or
// when the file no longer says the task is completed.
std::optional<QByteArray> completionTakenBack(const QByteArray &now, const QByteArray &before,
                                              bool alarmsTaken)
{
    const QList<QByteArray> current = logicalLines(now);
    const QList<QByteArray> old = logicalLines(before);
    const std::optional<CompletionLines> inCurrent = completionLines(current);
    const std::optional<CompletionLines> inOld = completionLines(old);
    if (!inCurrent || !inOld || !inCurrent->completed)
        return std::nullopt;
    const bool crlf = now.contains("\r\n");
    QList<QByteArray> restored;
    for (const qsizetype index : inOld->written) {
        QByteArray line = old.at(index);
        line.replace("\r\n", "\n");
        if (crlf)
            line.replace("\n", "\r\n");
        restored.append(line);
    }
    QList<QByteArray> alarms;
    if (alarmsTaken && inCurrent->timeAlarms.isEmpty()) {
        for (const auto &[first, last] : std::as_const(inOld->timeAlarms)) {
            for (qsizetype i = first; i <= last; ++i) {
                QByteArray line = old.at(i);
                line.replace("\r\n", "\n");
                if (crlf)
                    line.replace("\n", "\r\n");
                alarms.append(line);
            }
        }
    }
    const qsizetype at = inCurrent->written.isEmpty() ? inCurrent->end : inCurrent->written.first();
    QByteArray merged;
    for (qsizetype i = 0; i < current.size(); ++i) {
        if (i == at)
            for (const QByteArray &line : std::as_const(restored))
                merged.append(line);
        if (i == inCurrent->end)
            for (const QByteArray &line : std::as_const(alarms))
                merged.append(line);
        if (!inCurrent->written.contains(i))
            merged.append(current.at(i));
    }
    return merged;
}

// The text without the time alarms of its task, as a completion that takes them leaves it.
QByteArray withoutTimeAlarms(const QByteArray &bytes)
{
    const QList<QByteArray> lines = logicalLines(bytes);
    const std::optional<CompletionLines> found = completionLines(lines);
    if (!found)
        return bytes;
    QByteArray kept;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool inAlarm = std::any_of(found->timeAlarms.cbegin(), found->timeAlarms.cend(),
                                         [i](const std::pair<qsizetype, qsizetype> &alarm) {
                                             return i >= alarm.first && i <= alarm.second;
                                         });
        if (!inAlarm)
            kept.append(lines.at(i));
    }
    return kept;
}

} // namespace

bool JVAction::revertWrittenCompletion(const QString &identifier)
{
    const auto before = m_filesBeforeCompletion.constFind(identifier);
    if (before == m_filesBeforeCompletion.cend())
        return false;
    const QByteArray original = *before;
    m_filesBeforeCompletion.erase(before);
    const bool alarmsTaken = m_alarmsTakenByCompletion.remove(identifier);
    ActionStoreAccess &store = ActionStoreAccess::shared();
    const std::optional<QByteArray> now = store.reminderFileContent(identifier);
    // Not written yet.
    if (!now || *now == original)
        return false;
    // Only the completion changed the file (its status lines, and the alarms it took): it goes
    // back as it was, byte for byte. Changed by another program as well: its change stays and
    // only the completion's lines go back.
    std::optional<QByteArray> content = original;
    if (linesBesideCompletion(*now) !=
        linesBesideCompletion(alarmsTaken ? withoutTimeAlarms(original) : original))
        content = completionTakenBack(*now, original, alarmsTaken);
    if (!content)
        return false;
    const calstore::StoreResult result =
        store.replaceReminderFileContent(identifier, *now, *content, true);
    if (!result.ok()) {
        qCWarning(lcActions).noquote()
            << "Writing the task back as it was before its completion failed:"
            << result.description;
        return false;
    }
    return true;
}

void JVAction::prepareUndoDelete(const JVItem &item)
{
    const JVItem copy = item.copy();
    const QString key = item.externalIdentifier;
    if (!item.isTask) {
        if (const std::optional<calstore::Event> event =
                JVDB::shared().eventOccurrenceForItem(item.identifier, &item)) {
            if (const std::optional<calstore::Event> unsaved =
                    StoreWriter::shared().copyOfEvent(*event))
                m_tempBoxForAdditionalData[key].event = unsaved;
        }
    } else {
        const QVariant data = JVUser::shared().object(SettingsKey::jorvaneData);
        if (data.typeId() == QMetaType::QVariantMap) {
            const QVariant entry = data.toMap().value(key);
            if (entry.typeId() == QMetaType::QVariantMap)
                m_tempBoxForAdditionalData[key].extraData = entry.toMap();
        }
        if (std::optional<calstore::CalendarStore::ItemFile> file =
                ActionStoreAccess::shared().reminderFile(item.identifier))
            m_tempBoxForAdditionalData[key].reminderFile = std::move(file);
        EditNeighbourServices::shared().copyAttachments(key);
    }
    m_undoManager->registerUndo(this, [this, copy] { undoDelete(copy); });
    m_undoManager->setActionName(tr("Delete"));
}

void JVAction::undoDelete(const JVItem &item)
{
    const QString key = item.externalIdentifier;
    if (!item.isTask) {
        if (m_tempBoxForAdditionalData.contains(key) && m_tempBoxForAdditionalData[key].event) {
            const calstore::Event event = *m_tempBoxForAdditionalData.take(key).event;
            StoreWriter::shared().duplicateEvent(event);
            perform(PerformNames::removeAllUndoActions, {}, 0.01,
                    [this] { removeAllUndoActions(); });
        }
    } else if (restoreDeletedTask(item)) {
        // The task is back under its own identifier, and so are its data and attachments.
        const QVariant data = JVUser::shared().object(SettingsKey::jorvaneData);
        if (data.typeId() == QMetaType::QVariantMap && m_tempBoxForAdditionalData.contains(key) &&
            m_tempBoxForAdditionalData[key].extraData) {
            QVariantMap all = data.toMap();
            all.insert(key, *m_tempBoxForAdditionalData[key].extraData);
            JVUser::shared().setValue(SettingsKey::jorvaneData, all);
        }
        m_tempBoxForAdditionalData.remove(key);
        EditNeighbourServices::shared().renameAttachmentsFolder(key, key);
        perform(PerformNames::removeAllUndoActions, {}, 0.01, [this] { removeAllUndoActions(); });
    } else {
        const ItemPtr restored = duplicateTask(item, false);
        const QVariant data = JVUser::shared().object(SettingsKey::jorvaneData);
        if (data.typeId() == QMetaType::QVariantMap && m_tempBoxForAdditionalData.contains(key) &&
            m_tempBoxForAdditionalData[key].extraData) {
            QVariantMap all = data.toMap();
            all.insert(restored->externalIdentifier,
                       *m_tempBoxForAdditionalData.take(key).extraData);
            JVUser::shared().setValue(SettingsKey::jorvaneData, all);
        }
        EditNeighbourServices::shared().renameAttachmentsFolder(key, restored->externalIdentifier);
        addNewTask(*restored, restored->title);
    }
    perform(PerformNames::delayRefreshData, {}, 0.2, [this] { delayRefreshData(); });
}

bool JVAction::restoreDeletedTask(const JVItem &item)
{
    ActionItemPtr deletion;
    for (const ActionItemPtr &snapshot : std::as_const(m_actionItems)) {
        if (snapshot->itemIdentifier == item.identifier && snapshot->isDeleted.value_or(false))
            deletion = snapshot;
    }
    if (deletion && !deletion->isCommited) {
        // The deletion has not reached the store: without it the task simply stays.
        deletion->isDeleted.reset();
        storeQueue();
        return true;
    }
    const QString key = item.externalIdentifier;
    if (!m_tempBoxForAdditionalData.contains(key) || !m_tempBoxForAdditionalData[key].reminderFile)
        return false;
    const calstore::StoreResult result = ActionStoreAccess::shared().restoreReminder(
        *m_tempBoxForAdditionalData[key].reminderFile, true);
    if (!result.ok()) {
        qCWarning(lcActions).noquote()
            << "Writing the deleted task back failed:" << result.description;
        return false;
    }
    // The written deletion must not take the task away again once the store shows it.
    if (deletion && m_actionItems.removeOne(deletion))
        storeQueue();
    return true;
}

void JVAction::removeAllUndoActions()
{
    m_undoManager->removeAllActions();
    // Only an undone completion deletes a completed copy; none is left to undo.
    m_completedCopies.clear();
    m_filesBeforeCompletion.clear();
    m_alarmsTakenByCompletion.clear();
}

} // namespace jv
