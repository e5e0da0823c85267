// SPDX-License-Identifier: GPL-3.0-or-later

#include "ShortcutTable.h"

#include <QCoreApplication>

namespace jv {

namespace {

using Command = ShortcutTable::Command;

// Holds every keyboard shortcut in one constant table and answers questions about it: the keys of
// a command, all rows translated, or a help page in HTML. An entry names its command, menu and
// description, and gives its keys in one of three ways: a platform standard key, a fixed
// combination, or, for the favourites, a computed series. keysOf resolves that choice for both
// rows and keys, and html is built from rows, so help and lookups cannot disagree. Nothing is
// cached; texts are translated and keys resolved anew on each call.
struct Entry
{
    Command command;
    // Untranslated source text; entries of one menu must use the same string, since html compares
    // the translated menu names.
    const char *menu;
    const char *text;
    // Any value but UnknownKey takes precedence over the fixed combination in `key`.
    QKeySequence::StandardKey standard = QKeySequence::UnknownKey;
    QKeyCombination key = {};
};

constexpr QKeyCombination ctrl(Qt::Key key)
{
    return Qt::CTRL | key;
}

// The table itself. The favourites' nine keys are made by `favouriteKey`.
const Entry kEntries[] = {
    {Command::NewTask, QT_TRANSLATE_NOOP("ShortcutTable", "File"),
     QT_TRANSLATE_NOOP("ShortcutTable", "Add a new task"), QKeySequence::UnknownKey,
     ctrl(Qt::Key_N)},
    {Command::Search, "File", QT_TRANSLATE_NOOP("ShortcutTable", "Search"),
     QKeySequence::UnknownKey, ctrl(Qt::Key_F)},
    {Command::Print, "File", QT_TRANSLATE_NOOP("ShortcutTable", "Print the list"),
     QKeySequence::UnknownKey, ctrl(Qt::Key_P)},
    {Command::Quit, "File", QT_TRANSLATE_NOOP("ShortcutTable", "Quit"), QKeySequence::UnknownKey,
     ctrl(Qt::Key_Q)},
    {Command::Undo, QT_TRANSLATE_NOOP("ShortcutTable", "Edit"),
     QT_TRANSLATE_NOOP("ShortcutTable", "Undo"), QKeySequence::Undo},
    {Command::Redo, "Edit", QT_TRANSLATE_NOOP("ShortcutTable", "Redo"), QKeySequence::Redo},
    {Command::Cut, "Edit", QT_TRANSLATE_NOOP("ShortcutTable", "Cut"), QKeySequence::Cut},
    {Command::Copy, "Edit", QT_TRANSLATE_NOOP("ShortcutTable", "Copy"), QKeySequence::Copy},
    {Command::Paste, "Edit", QT_TRANSLATE_NOOP("ShortcutTable", "Paste"), QKeySequence::Paste},
    {Command::DeleteText, "Edit",
     QT_TRANSLATE_NOOP("ShortcutTable", "Delete the selected text or tasks"), QKeySequence::Delete},
    {Command::SelectAll, "Edit", QT_TRANSLATE_NOOP("ShortcutTable", "Select all"),
     QKeySequence::SelectAll},
    {Command::Preferences, "Edit", QT_TRANSLATE_NOOP("ShortcutTable", "Open the preferences"),
     QKeySequence::UnknownKey, ctrl(Qt::Key_Comma)},
    {Command::Complete, QT_TRANSLATE_NOOP("ShortcutTable", "Task"),
     QT_TRANSLATE_NOOP("ShortcutTable", "Complete the selected tasks"), QKeySequence::UnknownKey,
     ctrl(Qt::Key_Return)},
    {Command::EditTitle, "Task", QT_TRANSLATE_NOOP("ShortcutTable", "Edit the task's title"),
     QKeySequence::UnknownKey, ctrl(Qt::Key_E)},
    {Command::AddSubtask, "Task", QT_TRANSLATE_NOOP("ShortcutTable", "Add a subtask"),
     QKeySequence::UnknownKey, Qt::CTRL | Qt::SHIFT | Qt::Key_N},
    {Command::ShowHideDetail, "Task",
     QT_TRANSLATE_NOOP("ShortcutTable", "Show or hide the task's detail"), QKeySequence::UnknownKey,
     ctrl(Qt::Key_I)},
    {Command::MoveUp, "Task", QT_TRANSLATE_NOOP("ShortcutTable", "Move the selected tasks up"),
     QKeySequence::UnknownKey, Qt::ALT | Qt::Key_Up},
    {Command::MoveDown, "Task", QT_TRANSLATE_NOOP("ShortcutTable", "Move the selected tasks down"),
     QKeySequence::UnknownKey, Qt::ALT | Qt::Key_Down},
    {Command::DeleteTasks, "Task",
     QT_TRANSLATE_NOOP("ShortcutTable", "Delete the selected tasks (asks first)"),
     QKeySequence::Delete},
    {Command::ListMode, QT_TRANSLATE_NOOP("ShortcutTable", "View"),
     QT_TRANSLATE_NOOP("ShortcutTable", "Show the list"), QKeySequence::UnknownKey,
     ctrl(Qt::Key_1)},
    {Command::DayMode, "View", QT_TRANSLATE_NOOP("ShortcutTable", "Show the day"),
     QKeySequence::UnknownKey, ctrl(Qt::Key_2)},
    {Command::WeekMode, "View", QT_TRANSLATE_NOOP("ShortcutTable", "Show the week"),
     QKeySequence::UnknownKey, ctrl(Qt::Key_3)},
    {Command::MonthMode, "View", QT_TRANSLATE_NOOP("ShortcutTable", "Show the month"),
     QKeySequence::UnknownKey, ctrl(Qt::Key_4)},
    {Command::ToggleView, "View",
     QT_TRANSLATE_NOOP("ShortcutTable", "Switch between the task list and the board"),
     QKeySequence::UnknownKey, ctrl(Qt::Key_0)},
    {Command::Today, "View", QT_TRANSLATE_NOOP("ShortcutTable", "Go to today"),
     QKeySequence::UnknownKey, ctrl(Qt::Key_T)},
    {Command::PreviousDate, "View", QT_TRANSLATE_NOOP("ShortcutTable", "Previous date"),
     QKeySequence::UnknownKey, ctrl(Qt::Key_BracketLeft)},
    {Command::NextDate, "View", QT_TRANSLATE_NOOP("ShortcutTable", "Next date"),
     QKeySequence::UnknownKey, ctrl(Qt::Key_BracketRight)},
    // Not Ctrl+Alt+Up/Down: window managers switch workspaces with them.
    {Command::PreviousList, "View", QT_TRANSLATE_NOOP("ShortcutTable", "Previous list"),
     QKeySequence::UnknownKey, Qt::CTRL | Qt::SHIFT | Qt::Key_Up},
    {Command::NextList, "View", QT_TRANSLATE_NOOP("ShortcutTable", "Next list"),
     QKeySequence::UnknownKey, Qt::CTRL | Qt::SHIFT | Qt::Key_Down},
    {Command::ShowHideLists, "View", QT_TRANSLATE_NOOP("ShortcutTable", "Show or hide the lists"),
     QKeySequence::UnknownKey, ctrl(Qt::Key_L)},
    {Command::ShowHideCompleted, "View",
     QT_TRANSLATE_NOOP("ShortcutTable", "Show or hide the completed tasks"),
     QKeySequence::UnknownKey, ctrl(Qt::Key_Y)},
    {Command::Favourites, QT_TRANSLATE_NOOP("ShortcutTable", "Favorites"),
     QT_TRANSLATE_NOOP("ShortcutTable", "Open one of the first nine favourites")},
    {Command::Help, QT_TRANSLATE_NOOP("ShortcutTable", "Help"),
     QT_TRANSLATE_NOOP("ShortcutTable", "Open the help"), QKeySequence::HelpContents},
    {Command::TodayPageInFront, QT_TRANSLATE_NOOP("ShortcutTable", "Today Page"),
     QT_TRANSLATE_NOOP("ShortcutTable", "Keep the Today page in front"), QKeySequence::UnknownKey,
     Qt::CTRL | Qt::ALT | Qt::Key_F},
};

QString translated(const char *text)
{
    // The context has to match the one in the table's QT_TRANSLATE_NOOP marks, or the lookup falls
    // back to the source text. Translating here rather than in the table lets translators
    // installed after static initialisation take effect.
    return QCoreApplication::translate("ShortcutTable", text);
}

QList<QKeySequence> keysOf(const Entry &entry)
{
    // This entry sets neither a standard key nor a combination, so it must be caught before the
    // two general cases.
    if (entry.command == Command::Favourites) {
        QList<QKeySequence> keys;
        // Indexes 0 to 8 give Alt+1 to Alt+9, in that order.
        for (int index = 0; index < 9; ++index)
            keys.append(ShortcutTable::favouriteKey(index));
        return keys;
    }
    if (entry.standard != QKeySequence::UnknownKey)
        return QKeySequence::keyBindings(entry.standard);
    return {QKeySequence(entry.key)};
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

QList<ShortcutTable::Row> ShortcutTable::rows()
{
    QList<Row> rows;
    for (const Entry &entry : kEntries)
        rows.append({entry.command, translated(entry.menu), translated(entry.text), keysOf(entry)});
    return rows;
}

// The first entry with the command wins, so a command should appear once in the table. Keys, in
// contrast, may repeat: DeleteText and DeleteTasks both use the standard Delete key, so a key
// alone does not identify a command.
QList<QKeySequence> ShortcutTable::keys(Command command)
{
    for (const Entry &entry : kEntries)
        if (entry.command == command)
            return keysOf(entry);
    // A command without an entry gets an empty list, which key() turns into an empty sequence.
    return {};
}

QKeySequence ShortcutTable::key(Command command)
{
    const QList<QKeySequence> all = keys(command);
    // Only the primary binding survives here; code that must accept every platform alternative
    // needs keys(). For Favourites this is Alt+1.
    return all.isEmpty() ? QKeySequence() : all.first();
}

QKeySequence ShortcutTable::favouriteKey(int index)
{
    // Out-of-range indexes give an empty sequence rather than a key beyond the digits.
    if (index < 0 || index > 8)
        return {};
    // Qt's digit key codes are consecutive, so index 4 gives Key_5 and thus Alt+5.
    return QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + index));
}

QString ShortcutTable::html()
{
    QString html = QStringLiteral("<table cellspacing=\"4\">\n");
    QString menu;
    for (const Row &row : rows()) {
        // Skipped before the heading check, so a menu whose commands all lack keys on this
        // platform gets no heading either.
        if (row.keys.isEmpty())
            continue;
        // A heading is written whenever the menu differs from the previous row's, which relies on
        // the table keeping each menu's entries together; a stray entry would repeat the heading.
        // The empty start value makes the first row open one.
        if (row.menu != menu) {
            menu = row.menu;
            html +=
                QStringLiteral("<tr><td colspan=\"2\"><h3>%1</h3></td></tr>\n").arg(escaped(menu));
        }
        QStringList keys;
        // Each key is escaped before joining, because escaping the joined text would also turn the
        // <br> separators into visible text.
        for (const QKeySequence &key : row.keys)
            keys.append(escaped(key.toString(QKeySequence::NativeText)));
        // Both values go through a single arg() call, which replaces the markers in one pass, so a
        // percent sign and digit inside a key's text would not be taken for a marker.
        html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>\n")
                    .arg(keys.join(QStringLiteral("<br>")), escaped(row.text));
    }
    html += QStringLiteral("</table>\n");
    return html;
}

} // namespace jv
