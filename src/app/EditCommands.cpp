// SPDX-License-Identifier: GPL-3.0-or-later

#include "EditCommands.h"

#include "AppTaskEdits.h"
#include "MainWindowPaneWidgets.h"
#include "PasteIntoList.h"
#include "itemstore/JVData.h"
#include "views/BoardPage.h"
#include "window/PaneOperations.h"
#include "window/PaneState.h"
#include "window/ShortcutTable.h"
#include "window/TaskClipboard.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace jv::EditCommands {

namespace {

// The text field behind a focused widget: one of the three text kinds, or none.
struct TextField
{
    // At most one of the three is set. All null means that the focus is not in a text field, and
    // the commands then act on tasks and lists.
    QLineEdit *line = nullptr;
    QTextEdit *rich = nullptr;
    QPlainTextEdit *plain = nullptr;

    bool exists() const { return line || rich || plain; }

    // Ask only after exists(): with no line and no rich field, the plain one is dereferenced
    // unchecked.
    bool readOnly() const
    {
        if (line)
            return line->isReadOnly();
        return rich ? rich->isReadOnly() : plain->isReadOnly();
    }

    // The same precondition as readOnly: one of the three must be set.
    bool hasSelection() const
    {
        if (line)
            return line->hasSelectedText();
        return rich ? rich->textCursor().hasSelection() : plain->textCursor().hasSelection();
    }

    // A password line never gives its text away.
    bool hidesText() const { return line && line->echoMode() != QLineEdit::Normal; }
};

// Tries the widget itself first, then the controls that wrap a line edit, and last the parent, for
// a focus on a text area's viewport. A result without a field is a normal answer, also for a spin
// box in which no line edit is found.
TextField textField(QWidget *focus)
{
    if (!focus)
        return {};
    if (auto *line = qobject_cast<QLineEdit *>(focus))
        return {line, nullptr, nullptr};
    if (auto *rich = qobject_cast<QTextEdit *>(focus))
        return {nullptr, rich, nullptr};
    if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
        return {nullptr, nullptr, plain};
    // Spin boxes and date editors keep their text in a line of their own.
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(focus))
        return {spin->findChild<QLineEdit *>(), nullptr, nullptr};
    // A combo box that is not editable has no line edit and counts as no text field.
    if (auto *combo = qobject_cast<QComboBox *>(focus); combo && combo->isEditable())
        return {combo->lineEdit(), nullptr, nullptr};
    // A text area's viewport may hold the focus.
    if (QWidget *parent = focus->parentWidget()) {
        if (auto *rich = qobject_cast<QTextEdit *>(parent); rich && rich->viewport() == focus)
            return {nullptr, rich, nullptr};
        if (auto *plain = qobject_cast<QPlainTextEdit *>(parent);
            plain && plain->viewport() == focus)
            return {nullptr, nullptr, plain};
    }
    return {};
}

bool clipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// A single item must be a task, while two or more pass whatever they are: one item that is not a
// task gives false, two of them give true.
bool canCopyTasks(const QList<JVItem> &selection)
{
    return selection.size() >= 2 || (selection.size() == 1 && selection.constFirst().isTask);
}

// The list whose rows Select All selects: the focused one, else the task list on screen.
QAbstractItemView *selectableList(QWidget *focus, QMainWindow *window)
{
    // A list that is hidden or takes a single selection does not qualify, as selecting every row
    // would make no sense there.
    const auto selectsMany = [](QAbstractItemView *view) {
        return view && view->isVisible() &&
               (view->selectionMode() == QAbstractItemView::ExtendedSelection ||
                view->selectionMode() == QAbstractItemView::MultiSelection);
    };
    // The nearest list around the focus settles the answer. If it cannot select many rows the
    // result is null, and the task list on screen is not taken in its place, so Select All does
    // not reach a list the user is not in.
    for (QWidget *widget = focus; widget; widget = widget->parentWidget()) {
        if (auto *view = qobject_cast<QAbstractItemView *>(widget))
            return selectsMany(view) ? view : nullptr;
    }
    if (!window)
        return nullptr;
    const QList<TaskListPaneWidget *> pages = window->findChildren<TaskListPaneWidget *>();
    for (TaskListPaneWidget *page : pages) {
        if (QAbstractItemView *view = page->tableView(); selectsMany(view))
            return view;
    }
    return nullptr;
}

void deleteSelectedText(const TextField &field)
{
    if (field.line) {
        // del removes the selected text, but without a selection it would remove the character
        // after the cursor; isEnabled has already required a selection.
        field.line->del();
        return;
    }
    // Through the cursor, so the field's own Undo brings the text back.
    QTextCursor cursor = field.rich ? field.rich->textCursor() : field.plain->textCursor();
    cursor.removeSelectedText();
    // textCursor returned a copy, so the field takes the changed cursor back to show its new
    // position.
    if (field.rich)
        field.rich->setTextCursor(cursor);
    else
        field.plain->setTextCursor(cursor);
}

} // namespace

// A text field goes before the tasks: while one has the focus, the selected tasks are not
// consulted. With a task selected and the cursor in its title, Delete is off until some text is
// selected, and does not fall through to deleting the task.
bool isEnabled(Command command, QWidget *focus, const QList<JVItem> &selection, QMainWindow *window)
{
    const TextField field = textField(focus);
    if (field.exists()) {
        switch (command) {
        case Command::Cut:
        case Command::Delete:
            // Delete shares this rule with Cut, so a line that hides its text refuses both.
            return field.hasSelection() && !field.readOnly() && !field.hidesText();
        case Command::Copy:
            return field.hasSelection() && !field.hidesText();
        case Command::Paste:
            return !field.readOnly() && clipboardHasText();
        case Command::SelectAll:
            return true;
        }
        return false;
    }
    switch (command) {
    // Tasks can be copied but not cut; Cut exists for text fields alone.
    case Command::Cut:
        return false;
    case Command::Copy:
        return canCopyTasks(selection);
    case Command::Paste:
        // As before: the list decides, asking when the clipboard's text makes many tasks.
        return true;
    case Command::Delete:
        return !selection.isEmpty();
    case Command::SelectAll:
        return selectableList(focus, window) != nullptr;
    }
    return false;
}

void run(Command command, QWidget *focus, const QList<JVItem> &selection, QMainWindow *window)
{
    // The branches below lean on this check: they take for granted a selection in the field, a
    // field that can be written, or tasks to delete. A command that is not enabled ends here
    // without a message.
    if (!isEnabled(command, focus, selection, window))
        return;
    const TextField field = textField(focus);
    if (field.exists()) {
        switch (command) {
        case Command::Cut:
            field.line ? field.line->cut() : field.rich ? field.rich->cut() : field.plain->cut();
            return;
        case Command::Copy:
            field.line ? field.line->copy() : field.rich ? field.rich->copy() : field.plain->copy();
            return;
        case Command::Paste:
            field.line   ? field.line->paste()
            : field.rich ? field.rich->paste()
                         : field.plain->paste();
            return;
        case Command::Delete:
            deleteSelectedText(field);
            return;
        case Command::SelectAll:
            field.line   ? field.line->selectAll()
            : field.rich ? field.rich->selectAll()
                         : field.plain->selectAll();
            return;
        }
        return;
    }
    switch (command) {
    case Command::Cut:
        return;
    case Command::Copy:
        TaskClipboard::copyItems(selection);
        return;
    case Command::Paste:
        // On the board the column pastes: copied tasks take its date, priority, list or tag.
        for (QWidget *widget = focus; widget; widget = widget->parentWidget()) {
            // The nearest board around the focus is asked once. If it declines by returning false,
            // the paste goes on to the current list, as it does with no board.
            if (auto *board = qobject_cast<BoardPage *>(widget)) {
                if (board->pasteIntoColumn())
                    return;
                break;
            }
        }
        TaskClipboard::pasteIntoCurrentList(JVData::shared(), appTaskEdits(), window);
        return;
    case Command::Delete:
        PaneOperations(appTaskEdits())
            .deleteItemsWithConfirmation(selection, window, false, &JVData::shared().viewState());
        return;
    case Command::SelectAll:
        // The list is looked up again because the choice depends on the focus at this moment. It
        // may be the one found on screen rather than the focused one, so it is given the focus
        // before its rows are selected.
        if (QAbstractItemView *view = selectableList(focus, window)) {
            view->setFocus(Qt::ShortcutFocusReason);
            view->selectAll();
        }
        return;
    }
}

void install(QMainWindow *window)
{
    if (!window)
        return;
    // An Edit menu already in the bar is reused, so the commands join it instead of making a
    // second one. It is recognised by its translated text, mnemonic included, which must match the
    // text used here for a new menu.
    QMenu *edit = nullptr;
    for (QAction *action : window->menuBar()->actions())
        if (action->menu() && action->text() == QObject::tr("&Edit"))
            edit = action->menu();
    if (!edit)
        edit = window->menuBar()->addMenu(QObject::tr("&Edit"));
    edit->addSeparator();

    // The handlers below hold this guarded pointer: once the window is destroyed they pass null,
    // which selectableList checks for.
    const QPointer<QMainWindow> owner(window);
    // Pairs each action with its command for the two menu handlers. They capture the list by
    // value, so every command must be added before they are connected.
    QList<std::pair<QAction *, Command>> commands;
    const auto add = [&](const QString &text, const char *name, ShortcutTable::Command key,
                         Command command) {
        QAction *action = edit->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(ShortcutTable::keys(key));
        // Shown in the menu; the key itself stays with the focused widget.
        action->setShortcutContext(Qt::WidgetShortcut);
        // Focus and selection are read when the action is triggered, not when it is installed, so
        // the command meets what the user has in hand then.
        QObject::connect(action, &QAction::triggered, action, [owner, command] {
            run(command, QApplication::focusWidget(),
                JVData::shared().viewState().currentSelectedItems(), owner);
        });
        commands.append({action, command});
        return action;
    };
    add(QObject::tr("Cut"), "cutAction", ShortcutTable::Command::Cut, Command::Cut);
    add(QObject::tr("Copy"), "copyAction", ShortcutTable::Command::Copy, Command::Copy);
    PasteIntoList::install(window);
    // Paste's action is not made by add but found by its object name, so the install call must
    // come first. If it is not found, the menu leaves Paste out of its enabling.
    if (QAction *paste = window->findChild<QAction *>(QStringLiteral("pasteIntoList")))
        commands.append({paste, Command::Paste});
    add(QObject::tr("Delete"), "deleteAction", ShortcutTable::Command::DeleteText, Command::Delete);
    add(QObject::tr("Select All"), "selectAllAction", ShortcutTable::Command::SelectAll,
        Command::SelectAll);

    // The menu opens over the window: the focus is still where the user was typing.
    QObject::connect(edit, &QMenu::aboutToShow, edit, [owner, commands] {
        const QList<JVItem> &selection = JVData::shared().viewState().currentSelectedItems();
        for (const auto &[action, command] : commands)
            action->setEnabled(isEnabled(command, QApplication::focusWidget(), selection, owner));
    });
    // Closed, the menu leaves Paste's key working wherever the focus goes next; each command
    // checks again when it runs.
    QObject::connect(edit, &QMenu::aboutToHide, edit, [commands] {
        for (const auto &[action, command] : commands)
            action->setEnabled(true);
    });
}

} // namespace jv::EditCommands
