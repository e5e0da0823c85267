// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace jv {

// The desktop's way to make a task from text in another program, in place of a Services menu:
// `jorvane --add-text TEXT`, and `jorvane --add-selection` (the .desktop file's "New Task from
// Selection" action), which takes the text selected on the desktop (the primary selection).
namespace ServicesProvider {

// The first link in the text (the task's notes): a web, mail or mail-message link, a "www."
// address as a web link, a mail address as a mail link; empty when there is none.
QString firstLink(const QString &text);
// The task's title: the text as it is, cut to the longest title a task may have.
QString titleFromText(const QString &text);
// Creates one task from the text with the new-task defaults; false when there is no text.
bool addTaskFromText(const QString &text);
// The same with the desktop's selected text.
bool addTaskFromSelection();

} // namespace ServicesProvider
} // namespace jv
