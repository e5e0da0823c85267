// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace jv {

// Installs the settings sync where the application's own services ask for it: activation
// fetches and starts the sync folder watcher, deactivation uploads what waited and stops it,
// the item store's save after an edit saves the change trigger, deleted tasks lose their
// per-item data, attachment folders follow "syncAttachments", and fetched quick actions,
// templates and widget themes pass the checks of an import. Called after
// installApplicationServices().
void installSyncNeighbours();

} // namespace jv
