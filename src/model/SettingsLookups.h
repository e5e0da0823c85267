// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

namespace jv {

class List;

// Answers about the shared settings for views and editors.
namespace SettingsLookups {

// The display options (integer switches of a task row) of a list in the list view or, with
// `board`, on a board: the list's own option set from "userTaskDisplayOptions" when it names
// one that exists, else "v3AppearanceBoard" for a board without an option set, else
// "v3Appearance". Only integer entries count.
QMap<QString, qint64> taskDisplayOptions(const List &list, bool board);

// The week of the year of the date's local day: ISO 8601 weeks when "v3StartWeek" is 2,
// Gregorian weeks starting on Sunday when it is 1, else the weeks of the user's locale.
int weekOfYear(const QDateTime &date);

// The first sort key of the list, else of "v3Sorts", else "dateA".
QString primarySortKey(const List *list);

// Forgets the hidden calendar events and, with "v3AutoSync" on, uploads that change.
void resetHiddenCalendarEvents();
bool isHiddenCalendarEvent(const QString &identifier);

// The local folder of the files kept in the sync folder's "Documents" when there is no sync
// folder (goals, reports, Today data).
QString localDocumentsFolder();
// The documents folder in the sync folder.
QString syncDocumentsFolder();

// Deletes the local copy of the goals file while the sync folder holds them (the synced copy
// stays; without a sync folder the local copy is kept too).
void deleteGoalsFile();

} // namespace SettingsLookups
} // namespace jv
