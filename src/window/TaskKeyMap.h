// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <Qt>

namespace jv {

// The keys the task table answers itself, first match wins; Ctrl stands where the design has
// Command. Every other key goes on to the table (arrows, paging, selection).
namespace TaskKeyMap {

enum class Command {
    None,             // not ours: the table handles it
    Delete,           // Backspace or Delete: asks first
    DeleteNow,        // the same with Ctrl: no question
    ToggleCompletion, // Space
    FocusListPane,    // Left, Shift+Tab
    ContextMenu,      // Ctrl+Return, Ctrl+Enter, Ctrl+O
    FocusDetailPane,  // Return or Enter
    FocusNextPane,    // Tab
    ClearSelection,   // Escape
    Copy,             // Ctrl+C
    Paste,            // Ctrl+V
    MoveUp,           // Alt+Up: the selected tasks one row up
    MoveDown,         // Alt+Down: one row down
};

Command commandFor(int key, Qt::KeyboardModifiers modifiers);

} // namespace TaskKeyMap
} // namespace jv
