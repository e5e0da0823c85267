// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace jv {

// Marks the settings stored while a scope lives as worked out by the program (the lists and
// their order found from the calendars at a launch, a default set stored once, a migration of
// older keys) rather than changed by the user. The settings sync dates only a user's change as
// this computer's edit: a derived value never outweighs another computer's change. Main thread.
class DerivedSettings
{
public:
    DerivedSettings();
    ~DerivedSettings();
    DerivedSettings(const DerivedSettings &) = delete;
    DerivedSettings &operator=(const DerivedSettings &) = delete;

    // Whether a scope is open now.
    static bool active();
};

} // namespace jv
