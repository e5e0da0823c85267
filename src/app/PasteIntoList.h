// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QMainWindow;

namespace jv {

// The Edit menu's paste into the current list, for when nothing nearer the keyboard focus
// takes the paste: the same paste as the task list's own keys (`TaskClipboard`), with the same
// question before a long text becomes many tasks.
namespace PasteIntoList {

// Adds Paste to the window's Edit menu: into the focused text field, else into the list.
void install(QMainWindow *window);

} // namespace PasteIntoList
} // namespace jv
