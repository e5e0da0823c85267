// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "List.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace jv {

// The stored form of all lists (kept under "jvListsData" in the shared settings and read by
// the widgets): one keyed archive of plain dictionaries, one per list, in order. The
// dictionaries hold only property-list values, never a List record.

// The dictionary of one list. Keys are written as far as the list has them; "colorInt1" to
// "colorInt3" are the channels 0-255 of a valid colour; "sortOrder" only when not 0; the
// counts never.
QVariantMap listDictionaryEntry(const List &list);
// The list of one dictionary, or none when the entry stands for nothing:
//  - with an "identifier" text: a full list; every other key is taken when it has its kind
//    and otherwise leaves the field's initial value (a list without colour or without
//    "showCalendars" comes back as it was written);
//  - else with an integer "type" and a "title": a folder (type 11), otherwise nothing;
//  - else with an integer "type": a separator (type 12), otherwise nothing;
//  - else an empty list.
std::optional<List> listFromDictionaryEntry(const QVariantMap &entry);

// The archive of all lists; empty data when it cannot be made (and empty data must never
// replace stored list data).
QByteArray listDictionary(const QList<List> &lists);
// The lists of the stored data; none when the data are no archive of dictionaries.
std::optional<QList<List>> listFromDictionary(const QByteArray &data);

// A smart list shared through the URL scheme ("jorvane3://...smartlist?data=" base64 JSON),
// or the reason it was refused. Only the known keys with values of their kind and only rules
// of the known types with their own keys are accepted; "identifier", "isOr" and the three
// older filter arrays are ignored. List and calendar titles under "reminderCalendars" and
// "eventCalendars" become the identifiers of the connected lists and calendars of that title;
// titles that name none are dropped.
struct SharedListImport
{
    std::optional<List> list;
    QString error; // for the user; empty when the list was made
};
SharedListImport listFromSharedDictionary(const QVariantMap &dictionary);

// A temporary smart list that finds each space-separated word of `text` in titles and notes,
// added as text rules to the rules of `base` (when given).
List textFilterList(const QString &text, const List *base);

// The reminders lists a list draws on: its `reminderCalendars`, or the lists of the item
// store's list order that it leaves out when `excludeLists`; all lists of the order when it
// names none.
QStringList reminderCalendarIdentifiers(const List *list);

// The index at which the members of the folder titled `title` end in `lists` (the next folder
// or separator, or the end); none when there is no such folder.
std::optional<qsizetype> indexAfterFolder(const QString &title, const QList<List> &lists);

} // namespace jv
