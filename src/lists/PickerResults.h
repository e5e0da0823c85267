// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace jv {

// What the small pickers of the list editors hand back, from what the user ticked.
class PickerResults
{
public:
    // The lists picker: the ticked calendars in row order; every row or none ticked both mean
    // no restriction (empty). Nothing ticked with "exclude" on excludes nothing: every list,
    // so the choice comes back as taking lists, not leaving them out.
    struct ListsChoice
    {
        QStringList lists;
        bool exclude = false;
    };
    static ListsChoice chosenLists(const QStringList &ticked, qsizetype rowCount, bool exclude);

    struct CalendarsChoice
    {
        QStringList calendars; // empty with `show`: every calendar
        bool show = true;      // false: no events at all
    };
    static CalendarsChoice chosenCalendars(const QStringList &ticked, qsizetype rowCount);

    // The priority strings of the segments "•", "!", "!!", "!!!" (none, low, medium, high) in
    // segment order; no segment or all of them mean no filter (none).
    static std::optional<QStringList> chosenPriorities(const QList<bool> &segments);

    // The rows of the lists picker: the calendars the list order names (as calendar
    // identifiers), in that order; a calendar the order does not name is not offered.
    static QList<calstore::Calendar> inListOrder(const QList<calstore::Calendar> &calendars,
                                                 const QStringList &orderedIdentifiers);

    // Identifiers kept in order through a map; those the map does not know are dropped.
    template<typename Map>
    static QStringList translated(const QStringList &identifiers, const Map &lookup)
    {
        QStringList result;
        for (const QString &identifier : identifiers) {
            if (const std::optional<QString> mapped = lookup(identifier))
                result.append(*mapped);
        }
        return result;
    }
};

// The icon picker's grid: which icon numbers it offers, in order, and which number a grid
// position stands for.
class IconGrid
{
public:
    // 100-169, then 0, 1, 19, 20, then (for favourites) 200-426.
    static QList<int> iconNumbers(bool extended);
    // The icon number of a grid position; none outside the grid.
    static std::optional<int> iconForPosition(int position, bool extended);
    // Icons 19 and 20 keep their own colours.
    static bool isTinted(int icon) { return icon != 19 && icon != 20; }
};

} // namespace jv
