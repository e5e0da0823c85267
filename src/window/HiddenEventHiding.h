// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace jv {

class JVItem;

// Hides one calendar event from every task view: records it in the two parallel lists of the
// shared suite ("hiddenCalendarEventIdentifiers", "hiddenCalendarEventEndDates") and, with
// "v3AutoSync" on, uploads the "others" settings category. The caller fetches again.
//
// The lists are kept the same length: pruning removes an identifier by the end date at the same
// place, so lists that drifted apart (one of them unreadable, written by an older copy) would
// un-hide the wrong events. Before adding, an end date without an identifier is dropped (it hides
// nothing) and an identifier without an end date gets the latest end date known, so it stays
// hidden until the newest hidden event is pruned.
namespace HiddenEventHiding {

void hideCalendarEvent(const JVItem &event);

} // namespace HiddenEventHiding
} // namespace jv
