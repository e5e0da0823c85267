// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

namespace jv {

// The monotonic time since the program started, for the line that reports the first painted
// window (read by the start benchmark and the end-to-end test).
class LaunchTimer
{
public:
    // Called first thing in main; before that, the timer starts on first use.
    static void start();
    static qint64 elapsedMilliseconds();
};

} // namespace jv
