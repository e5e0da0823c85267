// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "itemstore/CalendarSelection.h"
#include "model/JVItem.h"

#include <QKeySequence>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <optional>

namespace jv {

// The rules of the application's dynamic menus (Favorites, Lists, Quick Actions, Templates),
// apart from the widgets.
namespace AppMenuRules {

// Alt+1 .. Alt+9 for the first nine favourites (Ctrl+1..4 are the view modes); none after.
QKeySequence favouriteShortcut(int index);
// The reminder lists in sidebar order: the selected lists (every list when the selection is
// all of them) that the list order names through the identifier map; lists the order does not
// name are left out.
QList<calstore::Calendar> orderedLists(const std::optional<CalendarSelection> &selected,
                                       const std::optional<QList<calstore::Calendar>> &every,
                                       const QStringList &listOrder,
                                       const QMap<QString, QString> &calendarIdentifiers);
// Lists, Quick Actions and Copy Link need a selection whose first item is a task.
bool needsTaskSelectionEnabled(const QList<JVItem> &selected);
// Every other item (the Templates parent and the items built from the data): disabled while a
// date panel is open over the main window; always enabled when there is no main window.
bool generalRuleEnabled(bool hasMainWindow, bool datePanelOpen);
// The link Copy Link puts on the clipboard; none unless the first selected item is a task.
std::optional<QString> taskLink(const QList<JVItem> &selected);
// The menu bar's items with keyboard mnemonics (Alt and the underlined letter while the menu is
// open): each text that has none gets one, on the first letter of a word, else any letter,
// that no other item of the menu uses; "&&" stands for an ampersand of the text. `used` holds
// the menu's letters taken so far (lower case) and gains the one chosen. A text without a
// free letter is left as it is.
QString withMnemonic(const QString &text, QSet<QChar> &used);
// The letter a text's mnemonic is on (lower case), or none.
std::optional<QChar> mnemonicOf(const QString &text);

} // namespace AppMenuRules
} // namespace jv
