// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

namespace jv {

class JVItem;

// The calendar events the user hid from the task views: two parallel lists of the shared suite,
// "hiddenCalendarEventIdentifiers" (the key the event conversion leaves out: the external
// identifier, followed for a repeating event by its end in seconds since 2001) and
// "hiddenCalendarEventEndDates" (the events' ends, seconds since 2001).
namespace HiddenEvents {

// Hides the event (an event item: its end is `dueDateInt`).
void hide(const JVItem &event);
// Forgets the hidden events that ended before `bound` (seconds since 2001); writes both lists
// only when something was removed. True when something was.
bool removeEndedBefore(qint64 bound);

} // namespace HiddenEvents
} // namespace jv
