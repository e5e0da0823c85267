// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskKeyMap.h"

namespace jv::TaskKeyMap {

// Turns a key and its modifiers into a command without keeping any state. Alt with Up or Down is
// tested before the switch, as the plain arrows fall through to None. Modifiers that a case does
// not test are ignored, so Ctrl+Space toggles completion just as Space does.
Command commandFor(int key, Qt::KeyboardModifiers modifiers)
{
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    if (modifiers.testFlag(Qt::AltModifier) && (key == Qt::Key_Up || key == Qt::Key_Down))
        return key == Qt::Key_Up ? Command::MoveUp : Command::MoveDown;
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return control ? Command::DeleteNow : Command::Delete;
    case Qt::Key_Space:
        return Command::ToggleCompletion;
    case Qt::Key_Left:
        return Command::FocusListPane;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return control ? Command::ContextMenu : Command::FocusDetailPane;
    case Qt::Key_O:
        return control ? Command::ContextMenu : Command::None;
    case Qt::Key_C:
        return control ? Command::Copy : Command::None;
    case Qt::Key_V:
        return control ? Command::Paste : Command::None;
    // Qt usually reports Shift+Tab as Backtab; the Tab case below also tests Shift, so both forms
    // lead to the list pane.
    case Qt::Key_Backtab:
        return Command::FocusListPane;
    case Qt::Key_Tab:
        return modifiers.testFlag(Qt::ShiftModifier) ? Command::FocusListPane
                                                     : Command::FocusNextPane;
    case Qt::Key_Escape:
        return Command::ClearSelection;
    default:
        return Command::None;
    }
}

} // namespace jv::TaskKeyMap
