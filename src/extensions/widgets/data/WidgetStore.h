// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace jv {

// The widget host's own connection to the calendar store, made on first need (a refresh or a
// completion), never merely to draw: the item store, the list computations and the edit
// transactions, set up as the application does but without its notices.
namespace WidgetStore {

// The item store's, list computations' and edit transactions' services, without a connection
// to the calendar store: enough to compute from the container files (once).
void installServices();
void start();
bool started();
// Whether a fetch of the store has ended since `start`, and how many have.
bool fetched();
int fetchCount();

} // namespace WidgetStore
} // namespace jv
