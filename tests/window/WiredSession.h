// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The start of the window, view and editor tests: an item store launched on a fixture vdir with
// every service wired, the settings as after a first start, and no edit or window state left.

#include "itemstore/ItemStoreTestSupport.h"

#include "actions/JVAction.h"
#include "model/JVUser.h"
#include "window/PaneState.h"

#include <functional>
#include <optional>

namespace jv::test {

// Starts `session` on `root` at `now`, launched and refreshed once. `prepare` runs after the
// settings are registered and before the launch (a setting, the store's options).
inline void launchWiredSession(std::optional<StoreSession> &session, const QString &root,
                               const QDateTime &now, const std::function<void()> &prepare = {})
{
    session.emplace(root, now, Wiring::All);
    clearStoredSettings();
    JVUser::shared().registerDefaults();
    if (prepare)
        prepare();
    JVAction::reset();
    PaneState::shared().reset();
    session->launch();
    session->refresh();
}

} // namespace jv::test
