// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "HotKeyCombination.h"

#include <QObject>

#include <optional>

namespace jv {

// The application's two global hot keys: "shortcut" shows or closes the main window
// ("Jorvane3"), "shortcut2" shows or closes the new-task window ("Jorvane3Add"). Each
// combination is read from the standard defaults once and cached; whoever changes a shortcut
// clears its cache and registers it again.
class HotKeyRegistry : public QObject
{
    Q_OBJECT

public:
    static HotKeyRegistry &shared();

    // `appActivationKeyCombo` / `appActivationKeyCombo2`: built on first use.
    const std::optional<HotKeyCombination> &keyCombo(int hotKey);
    void clearKeyCombo(int hotKey);
    // (Re)registers hot key 1 or 2: the old grab goes first; no stored shortcut leaves none.
    void registerAppActivationHotKey();
    void registerAddTaskHotKey();
    bool isRegistered(int hotKey) const;

    // Hot key 1: brings the main window forward, or closes it when it is the active window.
    void toggle();
    // Hot key 2: the new-task window.
    void toggle2();

private:
    HotKeyRegistry();
    void registerHotKey(int hotKey);

    std::optional<HotKeyCombination> m_combo[2];
    bool m_comboBuilt[2] = {false, false};
};

} // namespace jv
