// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskClipboard.h"

#include "SidebarDropRules.h"
#include "TaskDragPayload.h"
#include "TaskListPage.h"
#include "TaskPasteRunner.h"

#include "actions/TaskEdits.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVFormatter.h"
#include "model/SettingsKeys.h"
#include "model/ViewKind.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"
#include "platform/Defaults.h"
#include "rendering/TaskRendering.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>

namespace jv {

namespace {

// The clipboard contents this process wrote last; the clipboard deletes them when anyone
// (another program included) replaces them, which clears the pointer.
QPointer<QMimeData> &ownContents()
{
    static QPointer<QMimeData> contents;
    return contents;
}

const QString kTaskType = QString::fromLatin1(SidebarDropRules::kTaskMimeType);

// More lines than this ask before they become tasks.
constexpr int kLinesWithoutQuestion = 20;

} // namespace

namespace TaskClipboard {

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("TaskClipboard", text);
}

} // namespace

QString plainText(const QList<JVItem> &items, bool hideCompletedSubtasks)
{
    return TaskRendering::shareStringsForItems(
               items, {.hideCompletedSubtasks = hideCompletedSubtasks, .showListNames = true})
        .plainString;
}

// Items that are not tasks travel in the plain text alone. The references carry no row, since a
// copy has no place in a list to move from.
void copyItems(const QList<JVItem> &items)
{
    QList<TaskDragPayload::TaskEntry> references;
    for (const JVItem &item : items) {
        if (item.isTask)
            references.append({std::nullopt, item.identifier});
    }
    QMimeData *data = TaskDragPayload::taskMimeData(
        references, plainText(items, Defaults::standard().boolForKey(
                                         settingsKeyName(SettingsKey::hideCompletedSubtask))));
    // The clipboard owns the object from here on; ownContents() merely watches it.
    QGuiApplication::clipboard()->setMimeData(data);
    ownContents() = data;
}

QStringList ownTaskIdentifiers()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The contents are ours when they are the very object copyItems() stored; the format alone
    // would not tell, as another process can offer the same type. The null test comes first
    // because a cleared pointer is null too and would compare equal.
    if (!data || data != ownContents().data() || !data->hasFormat(kTaskType))
        return {};
    QStringList identifiers;
    for (const auto &entry : TaskDragPayload::decodeTasks(data->data(kTaskType))) {
        if (!entry.identifier.isEmpty())
            identifiers.append(entry.identifier);
    }
    return identifiers;
}

QString text()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() ? data->text() : QString();
}

// References to our own tasks win over the text beside them. Otherwise the notes and subtasks in
// that text would turn into tasks of their own, line by line.
void pasteIntoCurrentList(JVData &data, TaskEdits &edits, QWidget *window)
{
    const QStringList identifiers = ownTaskIdentifiers();
    if (!identifiers.isEmpty()) {
        for (const QString &identifier : identifiers) {
            // Fetched again for each identifier, so the search runs on the array as it stands
            // after the previous copy was added.
            const ItemArray &tasks = JVDB::shared().tasksArray();
            const auto found = std::find_if(tasks.cbegin(), tasks.cend(), [&](const JVItem &task) {
                return task.identifier == identifier && !task.isFutureRecurring;
            });
            // A task that is gone since it was copied is passed over, and the others are still
            // pasted.
            if (found == tasks.cend())
                continue;
            // A value of its own, so the stored task is not what addCopiedTask() is handed.
            JVItem copy = *found;
            edits.addCopiedTask(copy, {.view = viewCode(data.currentView()),
                                       .day = data.currentDate(),
                                       .viewDate = data.currentDate(),
                                       .list = data.currentList()});
        }
        // Ends the paste even if none of the referenced tasks was found; the text is then left
        // unused.
        return;
    }
    const QString pasted = text();
    // Null means the clipboard has no text at all, which differs from an empty text.
    if (pasted.isNull())
        return;
    const QStringList lines = TaskDragPayload::pasteLines(pasted);
    // The question goes by the runner's count, because the list itself also holds the blank lines
    // that pasteLines() keeps. A count of 20 starts at once, 21 asks.
    const int count = TaskPasteRunner::taskCount(lines);
    if (count <= kLinesWithoutQuestion) {
        TaskPasteRunner::start(data, lines);
        return;
    }
    // A long text pasted by mistake would become a flood of tasks: ask first.
    auto *box = new QMessageBox(window);
    box->setObjectName(QStringLiteral("pastePrompt"));
    // open() returns at once, so the box outlives this function and frees itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Question);
    box->setText(translated("Paste %1 Tasks?").arg(count));
    box->setInformativeText(translated("Each line of the text becomes a task in this list."));
    QPushButton *cancel = box->addButton(translated("Cancel"), QMessageBox::RejectRole);
    QPushButton *add = box->addButton(translated("Paste"), QMessageBox::AcceptRole);
    add->setObjectName(QStringLiteral("paste"));
    // Enter and Escape both cancel, so a key pressed by habit adds no tasks.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // The answer comes after a wait: the run reads the view state again at each line, and a
    // view state gone by then starts none.
    QObject::connect(box, &QMessageBox::finished, box, [box, add, lines, state = QPointer(&data)] {
        // Closing the box any other way leaves a different clicked button, or none, and starts
        // nothing.
        if (box->clickedButton() == add && state)
            TaskPasteRunner::start(*state, lines);
    });
    box->open();
}

bool canPaste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    // Text from any program will do, while references count when they are in our own object, as in
    // ownTaskIdentifiers().
    return data->hasText() || (data == ownContents().data() && data->hasFormat(kTaskType));
}

} // namespace TaskClipboard

// A single item has to be a task; two or more may be of any kind. One selected event cannot be
// copied, but two can, as plain text without references.
bool TaskListPage::canCopy() const
{
    const QList<JVItem> &selected = viewData().viewState().currentSelectedItems();
    return selected.size() >= 2 || (selected.size() == 1 && selected.first().isTask);
}

bool TaskListPage::canPaste() const
{
    return TaskClipboard::canPaste();
}

void TaskListPage::copy()
{
    // copyItems() replaces the clipboard whatever it is given, so without this test an empty
    // selection would wipe what the user had there.
    if (!canCopy())
        return;
    TaskClipboard::copyItems(viewData().viewState().currentSelectedItems());
}

void TaskListPage::paste()
{
    // The top-level window carries the question that a long text brings up.
    TaskClipboard::pasteIntoCurrentList(viewData(), m_edits, window());
}

} // namespace jv
