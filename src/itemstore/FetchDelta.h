// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSet>
#include <QString>

namespace jv {

// What the delivered fetches changed since the item store last took them: everything, or
// the reminders and event series whose records were added, changed or removed (by item
// identifier). A fetch that asks what the last one asked reads only what the store reports
// as changed since then; any other fetch reads everything.
struct FetchDelta
{
    bool everything = true;
    QSet<QString> reminders;
    QSet<QString> events;

    bool isEmpty() const { return !everything && reminders.isEmpty() && events.isEmpty(); }
};

} // namespace jv
