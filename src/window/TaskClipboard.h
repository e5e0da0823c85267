// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QMimeData;
class QWidget;

namespace jv {

class JVData;
class TaskEdits;
class JVItem;

// The clipboard forms of tasks: references to this program's own tasks (the private task type,
// one map {"identifier"} per task) beside their plain text for every other program. References
// are read back only while the clipboard still holds what this process put there: a foreign
// clipboard can never name our tasks.
namespace TaskClipboard {

// The items as plain text for other programs, as `TaskRendering` shares them: notes, subtasks
// and list names shown.
QString plainText(const QList<JVItem> &items, bool hideCompletedSubtasks);

// Puts the items on the clipboard: references for the tasks, plain text for all of them.
void copyItems(const QList<JVItem> &items);
// Whether the clipboard holds text or references of ours.
bool canPaste();
// The task identifiers of our own references on the clipboard; empty when there are none or
// the clipboard is no longer ours.
QStringList ownTaskIdentifiers();
// The clipboard's plain text (a null string when it has none).
QString text();
// Paste into the list `data` shows, whichever command asked (the list's keys, the Edit menu):
// our own copied tasks become copies of those tasks; any other text one task per line
// (`TaskPasteRunner`). More than 20 tasks ask first, in a window-modal question on `window`
// ("pastePrompt", Cancel the default).
void pasteIntoCurrentList(JVData &data, TaskEdits &edits, QWidget *window);

} // namespace TaskClipboard
} // namespace jv
