// SPDX-License-Identifier: GPL-3.0-or-later

#include "PickerResults.h"

namespace jv {

// Turns what was ticked in a picker into a compact choice, in which a full or empty selection
// becomes a value meaning no restriction, or no events for calendars. Nothing is kept between
// calls. The icon grid's order is written out twice, in iconNumbers and in iconForPosition, so a
// change to one must be made in the other.
PickerResults::ListsChoice PickerResults::chosenLists(const QStringList &ticked, qsizetype rowCount,
                                                      bool exclude)
{
    if (ticked.isEmpty())
        return {{}, false};
    if (ticked.size() >= rowCount)
        return {{}, exclude};
    return {ticked, exclude};
}

PickerResults::CalendarsChoice PickerResults::chosenCalendars(const QStringList &ticked,
                                                              qsizetype rowCount)
{
    // Tested before the empty case, so a picker without rows (0 ticked of 0) counts as showing
    // every calendar.
    if (ticked.size() >= rowCount)
        return {{}, true};
    if (ticked.isEmpty())
        return {{}, false};
    return {ticked, true};
}

QList<calstore::Calendar> PickerResults::inListOrder(const QList<calstore::Calendar> &calendars,
                                                     const QStringList &orderedIdentifiers)
{
    QList<calstore::Calendar> rows;
    for (const QString &identifier : orderedIdentifiers) {
        for (const calstore::Calendar &calendar : calendars) {
            if (calendar.calendarIdentifier == identifier) {
                rows.append(calendar);
                break;
            }
        }
    }
    return rows;
}

std::optional<QStringList> PickerResults::chosenPriorities(const QList<bool> &segments)
{
    // Value i belongs to segment i, so ticking the second and fourth segments gives "9" and "1".
    static const char *const values[] = {"0", "9", "5", "1"};
    QStringList chosen;
    for (int i = 0; i < 4 && i < segments.size(); ++i) {
        if (segments.at(i))
            chosen.append(QLatin1String(values[i]));
    }
    if (chosen.isEmpty() || chosen.size() == 4)
        return std::nullopt;
    return chosen;
}

QList<int> IconGrid::iconNumbers(bool extended)
{
    QList<int> numbers;
    for (int icon = 100; icon <= 169; ++icon)
        numbers.append(icon);
    numbers << 0 << 1 << 19 << 20;
    if (extended) {
        for (int icon = 200; icon <= 426; ++icon)
            numbers.append(icon);
    }
    return numbers;
}

std::optional<int> IconGrid::iconForPosition(int position, bool extended)
{
    if (position < 0)
        return std::nullopt;
    if (position < 70)
        return position + 100;
    if (position < 74) {
        static const int basics[] = {0, 1, 19, 20};
        return basics[position - 70];
    }
    // The third block starts at position 74 with icon 200, hence the offset of 126; its last
    // position, 300, gives icon 426.
    if (extended && position <= 74 + (426 - 200))
        return position + 126;
    return std::nullopt;
}

} // namespace jv
