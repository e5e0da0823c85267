// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/List.h"

#include <QString>

#include <optional>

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
// Whether the list on screen shows a new task of the reminder list `listIdentifier`: the same
// single list, or a list of another kind whose reminder lists take it (none named: all).
bool currentListShows(const std::optional<List> &current,
                      const std::optional<QString> &listIdentifier);
// Creates one task from the text in the list for new tasks: the text its title, the first link
// its notes, the due date, start and alert of the new-task defaults (no priority, no tags, no
// rules of the list on screen); when the list on screen does not show it, the window turns to
// the default list. False when there is no text or no list to add to.
bool addTaskFromText(const QString &text);
// The same with the desktop's selected text.
bool addTaskFromSelection();

} // namespace ServicesProvider
} // namespace jv
