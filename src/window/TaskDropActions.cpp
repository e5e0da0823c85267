// SPDX-License-Identifier: GPL-3.0-or-later

// Drags out of and drops onto the task list page (TaskListPage): the drag payload, which
// drops are taken where, and what a drop does: tasks moved between rows, tasks or subtasks
// dropped onto a task, subtasks that become tasks, text that becomes subtasks.

#include "TaskListPage.h"

#include "MainWindowServices.h"
#include "PaneState.h"
#include "SidebarDropRules.h"
#include "TaskDragPayload.h"
#include "TaskDropRules.h"
#include "TaskDropValidation.h"
#include "TaskManualOrder.h"

#include "TaskClipboard.h"
#include "actions/TaskEdits.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/PerformScheduler.h"
#include "itemstore/SyncWriterServices.h"
#include "model/PerformNames.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"

#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>

namespace jv {

namespace {

const QString kTaskType = QString::fromLatin1(SidebarDropRules::kTaskMimeType);
const QString kSubtaskType = QString::fromLatin1(SidebarDropRules::kSubtaskMimeType);

// 0 asks, 1 copies, 2 moves.
int dropOption(const char *key)
{
    // A stored number other than 1 or 2, such as 3 or -1, falls back to 0, so a stray setting
    // leads to the question rather than to an unasked copy or move.
    const qint64 value = Defaults::standard().integerForKey(QLatin1String(key));
    return value == 1 || value == 2 ? int(value) : 0;
}

QString dropCountText(qsizetype count, const QString &single)
{
    // One item is shown by its title and two or more by their number. A count of 0 gives an empty
    // string, so the prompt text then starts with the arrow.
    if (count >= 2)
        return QCoreApplication::translate("TaskListPage", "%1 Tasks").arg(count);
    return count == 1 ? single : QString();
}

const QString kArrow = QStringLiteral(" \u2192 ");

} // namespace

QMimeData *TaskListPage::dragData(const QList<int> &rows) const
{
    // The two lists grow in step: entries becomes the payload this program reads back on a drop,
    // items becomes its plain text form. Memo rows, rows that aren't tasks, completed tasks and
    // future repeats are left out of both, so a mixed selection still drags the open tasks in it.
    QList<TaskDragPayload::TaskEntry> entries;
    QList<JVItem> items;
    for (const int row : rows) {
        if (m_model->rows().isMemoRow(row))
            continue;
        const JVItem *item = m_model->item(row);
        if (!item || !item->isTask || item->isCompleted || item->isFutureRecurring)
            continue;
        // Both the row and the identifier travel with the drag. dragOf reads the row for
        // validation, while acceptDrop looks the task up by identifier and uses the row when the
        // identifier is empty.
        entries.append({row, item->identifier});
        items.append(*item);
    }
    if (entries.isEmpty())
        return nullptr;
    return TaskDragPayload::taskMimeData(entries, TaskClipboard::plainText(items, false));
}

namespace {

TaskDropValidation::Drag dragOf(const QMimeData &data, bool fromThisProcess)
{
    TaskDropValidation::Drag drag;
    // The kind decides which payload is decoded. For kinds other than Subtask and Task, plain text
    // for instance, the parent and the rows keep their initial values.
    drag.kind = TaskDropValidation::kindOf(data.formats());
    drag.fromThisProcess = fromThisProcess;
    if (drag.kind == TaskDropValidation::Kind::Subtask) {
        const auto subtasks = TaskDragPayload::decodeSubtasks(data.data(kSubtaskType));
        // For a dragged subtask, identifier is that of the task it belongs to. The first entry
        // speaks for the whole drag, so the subtasks of one drag are taken to share a parent.
        if (!subtasks.isEmpty())
            drag.subtaskParent = subtasks.first().identifier;
    } else if (drag.kind == TaskDropValidation::Kind::Task) {
        for (const auto &task : TaskDragPayload::decodeTasks(data.data(kTaskType))) {
            // An entry without a row is skipped, so taskRows can be shorter than the list of
            // dragged tasks.
            if (task.row)
                drag.taskRows.append(*task.row);
        }
    }
    return drag;
}

} // namespace

bool TaskListPage::dropAllowed(const QMimeData &data, bool fromThisProcess, int row, bool on) const
{
    TaskDropValidation::Table table;
    // The description of the table is built from the model on every call, so the answer fits the
    // rows and sections as they are at that moment. itemAt captures this and is meant for use
    // during the validate call below.
    table.rows = m_model->rows();
    table.sortedSections = m_model->contents().sections.sortedSections;
    table.itemAt = [this](int r) { return m_model->item(r); };
    return TaskDropValidation::validate(
               dragOf(data, fromThisProcess), table, row, on,
               TaskDropValidation::Settings::current(viewData().currentView())) !=
           TaskDropValidation::Operation::None;
}

bool TaskListPage::acceptDrop(const QMimeData &data, bool fromThisProcess, int row, bool on)
{
    PaneState &mac = PaneState::shared();
    // The flag is used up by one drop: that drop is refused and the flag reset, so the next drop
    // is judged normally. Without the reset every later drop would be refused too.
    if (mac.cancelLongPressMove()) {
        mac.setCancelLongPressMove(false);
        return false;
    }
    // The place is validated here once more, so the branches below may rely on the drop being
    // allowed for this row and this value of on.
    if (!dropAllowed(data, fromThisProcess, row, on))
        return false;
    const TaskDropValidation::Kind kind = TaskDropValidation::kindOf(data.formats());
    // The target is copied out of the model because the prompts act on it later, when the model's
    // own item may have changed or gone. It is filled for a drop into a gap as well, so the
    // branches below have to look at on before using it.
    const JVItem *onItem = m_model->item(row);
    const std::optional<JVItem> target =
        onItem && onItem->isTask ? std::optional<JVItem>(*onItem) : std::nullopt;

    if (kind == TaskDropValidation::Kind::Subtask) {
        QStringList titles;
        QString source;
        for (const auto &subtask : TaskDragPayload::decodeSubtasks(data.data(kSubtaskType))) {
            // A subtask without a title adds nothing to titles, but its identifier can still name
            // the source task below.
            if (subtask.title)
                titles.append(*subtask.title);
            // The first identifier that isn't empty becomes the source; a move later takes the
            // titles out of that one task.
            if (source.isEmpty())
                source = subtask.identifier;
        }
        if (on) {
            if (target)
                promptDropSubtasksOnTask(*target, titles, source);
        } else {
            promptDropSubtasksBetweenRows(row, titles, source);
        }
        // True means the drop was taken, not that the edit is done: the copy or move may still
        // wait for the prompt or the scheduler.
        return true;
    }

    if (kind == TaskDropValidation::Kind::Task) {
        QList<JVItem> tasks;
        for (const auto &entry : TaskDragPayload::decodeTasks(data.data(kTaskType))) {
            // The dragged task's row as the list is now: another program's change published
            // during the drag may have moved the rows (a task deleted meanwhile has none).
            const std::optional<int> at =
                entry.identifier.isEmpty()
                    ? entry.row
                    : std::optional<int>(m_model->rowOfIdentifier(entry.identifier));
            // Here *at == row covers two cases: a task dropped onto itself, and a task dropped
            // into the gap directly before itself, which is where it already stands.
            if (!at || *at < 0 || *at == row)
                continue;
            const JVItem *item = m_model->item(*at);
            if (!item || item->isFutureRecurring)
                continue;
            // Tasks moved into a gap all go to the same row one after another, so those from below
            // it are queued last one first. With rows 1, 2, 5 and 6 dragged in that order into the
            // gap before row 4, the queue is 6, 5, 1, 2. A drop onto a task keeps the order of the
            // drag.
            if (on || *at < row)
                tasks.append(*item);
            else
                tasks.prepend(*item);
        }
        if (on) {
            if (target)
                promptDropTasksOnTask(*target, tasks);
            return true;
        }
        // One MoveSections serves all tasks of the drag, rather than being fetched anew for each
        // of them.
        MoveSections state = moveSections();
        for (const JVItem &task : std::as_const(tasks))
            moveItemToRow(state, task, row);
        // A change of list during the moves needs the list cache reset and its users notified;
        // otherwise a short delayed refresh of this page is enough.
        if (m_calendarChangedDuringMove)
            JVDB::shared().resetListCacheAndNotify();
        else
            refreshSoon(0.01);
        return true;
    }

    // Text is used when it lands on a task and ignored in a gap. No copy or move question is
    // asked, as there is no source to take it from. If the text gives no titles, the task isn't
    // edited.
    if (kind == TaskDropValidation::Kind::Text && on && target) {
        const QStringList titles = TaskDragPayload::subtaskTitlesFromText({data.text()});
        if (!titles.isEmpty())
            addSubtasksToTask(*target, titles);
    }
    return true;
}

QWidget *TaskListPage::dropPrompt() const
{
    // runPrompt stores the open box here. The pointer is a QPointer and the box deletes itself on
    // closing, so this turns null once the prompt is gone.
    return m_dropPrompt;
}

namespace {

// Both actions run after the drop handler has returned, so they must own copies of their data and
// check that the page still exists.
struct PromptAnswer
{
    std::function<void()> copy;
    std::function<void()> move;
};

} // namespace

// Carries out the stored choice for this option or, when there is none, asks. The call doesn't
// wait for an answer in either case, so callers can't rely on the edit being done afterwards. The
// slot is set when a box is opened; a stored choice leaves it as it was.
static void runPrompt(TaskListPage *page, QPointer<QWidget> &slot, const char *option,
                      const QString &informative, PromptAnswer answer)
{
    const int stored = dropOption(option);
    if (stored != 0) {
        auto action = stored == 1 ? answer.copy : answer.move;
        // A stored choice is scheduled with a delay instead of being run inside the drop handler.
        // The chosen action is copied into the lambda because answer ends with this call.
        PerformScheduler::shared().perform(page, PerformNames::dropAction, 0.5,
                                           [action] { action(); });
        return;
    }
    auto *box = new QMessageBox(page->window());
    box->setObjectName(QStringLiteral("dropPrompt"));
    // open() at the end returns at once, so the box has to be on the heap and outlive this
    // function; this attribute frees it when it closes.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setText(QCoreApplication::translate("TaskListPage", "Drag and Drop"));
    box->setInformativeText(informative);
    QPushButton *copy = box->addButton(QCoreApplication::translate("TaskListPage", "Copy"),
                                       QMessageBox::AcceptRole);
    QPushButton *move = box->addButton(QCoreApplication::translate("TaskListPage", "Move"),
                                       QMessageBox::DestructiveRole);
    QPushButton *cancel = box->addButton(QCoreApplication::translate("TaskListPage", "Cancel"),
                                         QMessageBox::RejectRole);
    copy->setObjectName(QStringLiteral("copy"));
    move->setObjectName(QStringLiteral("move"));
    cancel->setObjectName(QStringLiteral("cancel"));
    // Return cancels: neither copying nor moving happens by a stray key.
    copy->setAutoDefault(false);
    move->setAutoDefault(false);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // With page as the context object the connection ends if the page is destroyed first. Cancel
    // and Escape match neither button, so nothing is done.
    QObject::connect(box, &QMessageBox::finished, page, [box, copy, move, answer] {
        if (box->clickedButton() == copy)
            answer.copy();
        else if (box->clickedButton() == move)
            answer.move();
    });
    slot = box;
    box->open();
}

void TaskListPage::promptDropTasksOnTask(const JVItem &target, const QList<JVItem> &tasks)
{
    // Two tasks dropped on "Trip" read "2 Tasks → Trip", a single one "Pack → Trip". The isEmpty
    // test is needed because first() may not be called on an empty list, which occurs when every
    // dragged task was skipped in acceptDrop.
    const QString informative =
        dropCountText(tasks.size(), tasks.isEmpty() ? QString() : tasks.first().title) + kArrow +
        target.title;
    QPointer<TaskListPage> self(this);
    runPrompt(this, m_dropPrompt, "dndTaskToTaskOption", informative,
              {[self, target, tasks] {
                   if (self)
                       self->copyTasksIntoTask(target, tasks);
               },
               [self, target, tasks] {
                   if (self)
                       self->moveTasksIntoTask(target, tasks);
               }});
}

void TaskListPage::promptDropSubtasksOnTask(const JVItem &target, const QStringList &titles,
                                            const QString &sourceIdentifier)
{
    // value(0) gives an empty string for an empty list, so no separate test is needed here.
    const QString informative =
        dropCountText(titles.size(), titles.value(0)) + kArrow + target.title;
    QPointer<TaskListPage> self(this);
    runPrompt(this, m_dropPrompt, "dndSubtaskToTaskOption", informative,
              {[self, target, titles] {
                   if (self)
                       self->addSubtasksToTask(target, titles);
               },
               [self, target, titles, sourceIdentifier] {
                   if (!self)
                       return;
                   // The subtasks leave their source before they are added. The other way round,
                   // removal by title could take out the ones just added if source and target were
                   // the same task.
                   self->removeDraggedSubtasks(sourceIdentifier, titles);
                   self->addSubtasksToTask(target, titles);
               }});
}

void TaskListPage::promptDropSubtasksBetweenRows(int row, const QStringList &titles,
                                                 const QString &sourceIdentifier)
{
    // Several subtasks are counted in words of their own, such as "3 Subtasks → Task"; the right
    // side is the word for a task since no target task exists yet.
    QString before;
    if (titles.size() >= 2)
        before = QString::number(titles.size()) + QLatin1Char(' ') + tr("Subtasks");
    else if (titles.size() == 1)
        before = titles.first();
    QPointer<TaskListPage> self(this);
    runPrompt(this, m_dropPrompt, "dndSubtaskToTasksListOption", before + kArrow + tr("Task"),
              {[self, row, titles] {
                   if (self)
                       self->addSubtasksAsTasks(row, titles);
               },
               [self, row, titles, sourceIdentifier] {
                   if (!self)
                       return;
                   self->removeDraggedSubtasks(sourceIdentifier, titles);
                   self->addSubtasksAsTasks(row, titles);
               }});
}

namespace {

// The task as the store holds it now (a dragged copy may be older).
std::optional<JVItem> storedTask(const QString &identifier)
{
    // Without this test an empty identifier would match any stored task whose identifier is empty
    // too.
    if (identifier.isEmpty())
        return std::nullopt;
    for (const JVItem &task : JVDB::shared().tasksArray()) {
        if (task.identifier == identifier && !task.isFutureRecurring)
            return task;
    }
    return std::nullopt;
}

} // namespace

void TaskListPage::copyTasksIntoTask(const JVItem &target, const QList<JVItem> &tasks)
{
    // changeSubtasks gets the complete list, so it must start from the stored subtasks: those in
    // the dropped copy may be out of date by the time the prompt is answered, and writing them
    // back would undo newer changes. The dropped copy serves when the store no longer has the
    // task.
    JVItem changed = storedTask(target.identifier).value_or(target);
    QList<Subtask> subtasks = changed.subtasks;
    for (const JVItem &task : tasks)
        subtasks.append(Subtask(task.title, false));
    // All new subtasks go in with one change: three tasks copied into a task with two subtasks
    // give a single list of five.
    m_edits.changeSubtasks(changed, subtasks);
    m_edits.runActionForce(false);
    refreshSoon(0.01);
}

void TaskListPage::moveTasksIntoTask(const JVItem &target, const QList<JVItem> &tasks)
{
    JVItem changed = storedTask(target.identifier).value_or(target);
    QList<Subtask> subtasks = changed.subtasks;
    for (const JVItem &task : tasks) {
        // A target that was also part of the drag is passed over; otherwise it would be deleted
        // and added to its own subtasks.
        if (task.identifier == changed.identifier)
            continue;
        subtasks.append(Subtask(task.title, false));
        // The task's own data goes after the deletion, whose undo step keeps a copy of it.
        m_edits.deleteTask(task);
        MainWindowServices::shared().removeItemData(task.externalIdentifier);
    }
    m_edits.changeSubtasks(changed, subtasks);
    m_edits.runActionForce(false);
    refreshSoon(0.01);
}

void TaskListPage::addSubtasksToTask(const JVItem &target, const QStringList &titles)
{
    // Text drops, copied subtasks and the second half of a moved subtask all end here. The titles
    // are added after the existing subtasks, in their given order.
    JVItem changed = storedTask(target.identifier).value_or(target);
    QList<Subtask> subtasks = changed.subtasks;
    for (const QString &title : titles)
        subtasks.append(Subtask(title, false));
    m_edits.changeSubtasks(changed, subtasks);
    m_edits.runActionForce(false);
    refreshSoon(0.01);
}

void TaskListPage::removeDraggedSubtasks(const QString &sourceIdentifier, const QStringList &titles)
{
    // If the source task is gone there is nothing to take the subtasks from; the caller still adds
    // them at their new place.
    std::optional<JVItem> source = storedTask(sourceIdentifier);
    if (!source)
        return;
    m_edits.changeSubtasks(*source, SidebarDropRules::remainingSubtasks(source->subtasks, titles));
    m_edits.runActionForce(false);
    viewData().viewState().announceSelectedItems();
}

namespace {

// The reminder list new tasks from dropped subtasks go to, by the shown list.
std::optional<calstore::Calendar> listForDroppedSubtasks(const std::optional<List> &list)
{
    // Without a value the caller leaves the new task's list fields empty before assignDefaultList
    // runs. That happens for no shown list, for a single list without an identifier, for an empty
    // or absent reminderCalendars, and when no calendar is found.
    if (!list)
        return std::nullopt;
    JVDB &store = JVDB::shared();
    if (list->type == ListType::Single) {
        if (!list->identifier)
            return std::nullopt;
        return store.calendarForListIdentifier(*list->identifier);
    }
    if (!list->reminderCalendars || list->reminderCalendars->isEmpty())
        return std::nullopt;
    if (!list->excludeLists)
        return store.calendarForListIdentifier(list->reminderCalendars->first());
    // With excludeLists set, reminderCalendars names the lists to leave out, so the first other
    // list in store order with a calendar is taken. For the order A, B, C with A excluded and no
    // calendar for B, the result is C.
    for (const QString &identifier : store.listOrder()) {
        if (list->reminderCalendars->contains(identifier))
            continue;
        if (const auto calendar = store.calendarForListIdentifier(identifier))
            return calendar;
    }
    return std::nullopt;
}

} // namespace

void TaskListPage::addSubtasksAsTasks(int row, const QStringList &titles)
{
    const std::optional<List> list = viewData().currentList();
    const std::optional<calstore::Calendar> calendar = listForDroppedSubtasks(list);
    QString listIdentifier;
    QString listTitle;
    if (calendar) {
        listIdentifier = JVDB::shared()
                             .listIdentifierForCalendarIdentifier(calendar->calendarIdentifier)
                             .value_or(QString());
        listTitle = calendar->title;
    }
    MoveSections state = moveSections();
    bool made = false;
    for (const QString &title : titles) {
        // The counts are taken anew for each title, because every insertion makes a section one
        // longer and so changes which place a row stands for.
        QHash<QString, int> counts;
        for (auto it = state.sections.cbegin(); it != state.sections.cend(); ++it)
            counts.insert(it.key(), int(it->size()));
        const RowPosition place = TaskDropValidation::placeForDrop(
            TaskRows(state.hasListMemo != 0, state.sortedSections, counts), row);
        // value() gives an empty key for a section out of range. The test below then skips the
        // title, as it does for a rowInSection under 1, which isn't a place among the section's
        // tasks.
        const QString key = state.sortedSections.value(place.section);
        if (!state.sections.contains(key) || place.rowInSection < 1)
            continue;

        auto item = std::make_shared<JVItem>();
        item->calendarJVIdentifier = listIdentifier;
        item->calendarTitle = listTitle;
        item->isTask = true;
        item->identifier = newUuidString();
        item->externalIdentifier = item->identifier;
        item->creationDate = toReferenceSeconds(Clock::currentDateTime());
        item->creationDateInt = qint64(item->creationDate);
        m_edits.assignDefaultList(item);

        // The contains test above ensures that this finds an existing section instead of creating
        // an empty one.
        QList<JVItem> &section = state.sections[key];
        // rowInSection counts from 1 and the index from 0, so 3 becomes index 2. A place past the
        // end is cut to an append: rowInSection 5 in a section of two gives index 2.
        const int index = std::min<int>(place.rowInSection - 1, int(section.size()));
        section.insert(index, *item);
        // placed, above and below all point into section, so section must not grow or shrink until
        // the last use of placed.
        JVItem &placed = section[index];
        if (list) {
            const JVItem *above = index > 0 ? &section.at(index - 1) : nullptr;
            const JVItem *below = index + 1 < section.size() ? &section.at(index + 1) : nullptr;
            // The sort rules fit the new task to its neighbours by changing placed; a null
            // neighbour means the task stands first or last in its section. manualSort hands over
            // the whole section with the index, which is why the task is inserted before this
            // call.
            const auto result = TaskDropRules::applySortKeys(
                m_edits, *list, placed,
                {.above = above,
                 .below = below,
                 .sectionKey = key,
                 .sectionDate = state.dateOf(key),
                 .manualSort = [this, &section, index, &list] {
                     TaskManualOrder::saveManualSort(m_edits, section, index, *list);
                 }});
            // An unset listChanged leaves the flag as an earlier task set it.
            if (result.listChanged)
                m_calendarChangedDuringMove = *result.listChanged;
        }
        *item = placed;
        // The rules worked on the copy in the section, so it is first taken back into item, which
        // is what gets stored. The title is then set on both to keep them equal.
        item->title = title;
        placed.title = title;
        m_edits.addNewTask(*item, title);
        made = true;
    }
    // One reset covers all new tasks, and it is left out when no title found a place.
    if (made)
        JVDB::shared().resetListCacheAndNotify();
}

} // namespace jv
