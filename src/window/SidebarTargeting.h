// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/List.h"
#include "model/ViewKind.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace jv {

// How the sidebar finds the row that other parts of the program name: by title, by section
// and row, by list identifier, and which view a chosen list switches to.
namespace SidebarTargeting {

// The view state of a view code: 10..13 list, day, week, month (0..3); 20..23 the boards by
// date, priority, list and tag (10..13); none for any other code.
std::optional<int> viewForCode(int code);
inline bool isBoardState(int view)
{
    return isBoardSideCode(view);
}

// The view after a list was chosen, and what "previousView" takes (none: left alone). The
// list's own code wins; else the shared "defaultView" setting (0 keeps the current view).
struct ViewChoice
{
    std::optional<int> view;
    std::optional<int> previousView;
};
ViewChoice viewChoice(int listDefaultView, qint64 settingDefaultView, int currentView);

// The first row of any kind whose list has the identifier; with `remindersListOnly`, only a
// reminder list (type single) counts.
std::optional<int> rowWithIdentifier(const QList<List> &lists, const QString &identifier,
                                     bool remindersListOnly);
std::optional<int> rowWithTitle(const QList<List> &lists, const QString &title);

// The row of the `row`-th list row (from 1) of section `section`. Sections are counted from 1
// when the first row has a type and from 0 otherwise, each later group or space row opening
// the next; the first row counts as row 1 of section 1 when it is a list row. Row 0 when
// nothing matches or there are no rows.
int rowForSection(const QList<List> &lists, int section, int row);

// What a dictionary names: the row to select (none: nothing) and a task identifier to open.
struct DictionaryTarget
{
    std::optional<int> row;
    std::optional<QString> openTaskIdentifier;
};
DictionaryTarget targetForDictionary(const QList<List> &lists, const QVariantMap &dictionary);

} // namespace SidebarTargeting
} // namespace jv
