// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

namespace jv {

// The program's keyboard shortcuts, one row a command, in the order of the menus. The menus
// take their keys from here and Help's "Keyboard Shortcuts" lists these rows, so every key a
// menu shows is one the help lists. Standard commands (undo, copy, paste, ...) take the keys
// the desktop's key scheme binds to them, looked up each time. No QWidget.
class ShortcutTable
{
public:
    enum class Command {
        NewTask,
        Search,
        Print,
        Quit,
        Undo,
        Redo,
        Cut,
        Copy,
        Paste,
        DeleteText,
        SelectAll,
        Preferences,
        Complete,
        EditTitle,
        AddSubtask,
        ShowHideDetail,
        MoveUp,
        MoveDown,
        DeleteTasks,
        ListMode,
        DayMode,
        WeekMode,
        MonthMode,
        ToggleView,
        Today,
        PreviousDate,
        NextDate,
        PreviousList,
        NextList,
        ShowHideLists,
        ShowHideCompleted,
        Favourites,
        Help,
        TodayPageInFront,
    };

    struct Row
    {
        Command command;
        QString menu; // the menu or window it is found in, translated
        QString text; // what it does, translated
        QList<QKeySequence> keys;
    };

    // Every row, in menu order.
    static QList<Row> rows();
    // The keys of a command (the first is the one a menu shows); empty when it has none.
    static QList<QKeySequence> keys(Command command);
    static QKeySequence key(Command command);
    // Alt+1 .. Alt+9 for the first nine favourites (Ctrl+1..4 are the view modes); none after.
    static QKeySequence favouriteKey(int index);
    // The rows as an HTML table, a heading row for each menu, every text escaped, the keys of
    // a command one to a line as the desktop writes them.
    static QString html();
};

} // namespace jv
