// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace jv {

// Installs the settings sync behind the seams the layers below ask it through: the uploads of
// the core model (others, badge), of the store writers and item store (lists, per-item data,
// quick actions), and the watcher's gate and one-file requests of the item store.
void installSyncSeams();

} // namespace jv
