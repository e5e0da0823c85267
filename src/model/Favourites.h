// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QVariantMap>

namespace jv {

// The user's favourites ("jvFavs" in the shared suite: shortcuts to a list in a view, to a new
// task with prepared values, or to a page) and the two forms of a new-task preset. The
// favourites editor owns the record and writes it whole; these read it, seed it and keep it in
// line with the lists.
namespace Favourites {

// The stored favourites; when there are none, the default set (records for the list that
// receives new tasks and the list of all tasks, then a new-task record). The default set is
// stored only once the item store's lists have loaded; a set stored before that (the new-task
// record alone) is replaced by it once. Never empty.
QList<QVariantMap> favoriteItems();

// Brings the stored favourites in line with the item store's lists: missing "favID"s are
// made, favourites of deleted lists dropped, icons and colours updated. Does nothing while a
// fetch runs, and keeps the list favourites while the store has no lists yet.
void favoriteRecords();

// The string form of a typed new-task preset: integers as decimal text, subtask titles each
// followed by a line feed; wrongly typed values are left out.
QVariantMap newTaskPresetStrings(const QVariantMap &typed);
// The typed form of a string-form preset; "taskTitle" is always present, unreadable numbers
// are left out.
QVariantMap newTaskPresetDictionary(const QVariantMap &strings);

} // namespace Favourites
} // namespace jv
