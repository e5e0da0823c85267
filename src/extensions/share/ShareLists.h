// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"

#include <QList>

#include <optional>

namespace jv {

class Defaults;

// Which reminder lists the share sheet offers, and which it preselects, from the lists of the
// store and what the application saved in the shared suite ("jvListOrder",
// "jvCalendarIdentifiersLocal", "jvNewTaskDefault"). Read afresh for every sheet.
namespace ShareLists {

// The lists in the order of "jvListOrder", each found through the identifier map; every list of
// the store, in its order, when the order is empty or was never saved (the application has not
// run yet) or names none of the store's lists.
QList<calstore::Calendar> offeredLists(const QList<calstore::Calendar> &storeLists,
                                       const Defaults &suite);
// The list of the new-task defaults ("list" of "jvNewTaskDefault") when it is offered, else the
// first offered list; none when nothing is offered.
std::optional<qsizetype> defaultListIndex(const QList<calstore::Calendar> &offered,
                                          const Defaults &suite);

} // namespace ShareLists
} // namespace jv
