// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the store writer's source files share.

#include "platform/calstore/CalendarStore.h"

#include <QString>

#include <functional>

namespace jv::EditSupport {

// The bridge's store connection; null when there is none yet.
calstore::CalendarStore *store();

// Prints a refused write as one console line.
void printFailure(const calstore::StoreResult &result);

// Marks the item store's cache files stale and, with `onDevice`, a change made on this device
// (main thread, whichever thread the write ran on).
void markDirectWrite(bool onDevice);

// The identifier the system keys a saved reminder or event by.
QString stableIdentifierOf(const calstore::CalendarItem &item);

// Runs `work` on the main thread and waits for it: the item store and the view state live
// there. Directly when called on the main thread.
void runOnMainThread(const std::function<void()> &work);

// Asks the item store to hold off a store reset between a write and its commit.
void scheduleEventStoreRefresh();

} // namespace jv::EditSupport
