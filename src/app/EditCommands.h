// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

class QAction;
class QMainWindow;
class QWidget;

namespace jv {

class JVItem;

// The Edit menu's Cut, Copy, Paste, Delete and Select All. Each acts on the text field that
// has the keyboard (a line, a text area, the field of a spin box, date editor or editable
// combo box); with none, on the selected tasks: Copy puts them on the clipboard, Paste adds
// to the list on screen (`PasteIntoList`), Delete asks before deleting them, Select All
// selects every row of the focused or the task list. Tasks are never cut: a cut task would
// be deleted before its paste could copy it.
//
// The menu shows the standard keys; only Paste takes its key at the window (the text fields
// take theirs first), the rest leave their keys to the focused widget, which already handles
// them the same way (the task list's Delete asks first, Ctrl+C copies, Ctrl+A selects all).
namespace EditCommands {

enum class Command { Cut, Copy, Paste, Delete, SelectAll };

// Adds the commands after Undo and Redo in the window's Edit menu (made when missing); their
// states are decided when the menu opens.
void install(QMainWindow *window);

// Whether the command does something now, for this focus and this task selection.
bool isEnabled(Command command, QWidget *focus, const QList<JVItem> &selection,
               QMainWindow *window);
// Runs the command, as the Edit menu does.
void run(Command command, QWidget *focus, const QList<JVItem> &selection, QMainWindow *window);

} // namespace EditCommands
} // namespace jv
