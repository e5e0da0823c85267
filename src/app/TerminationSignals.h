// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

namespace jv {

// Brings SIGTERM, SIGINT and SIGHUP into the event loop (through a socket pair the handler
// writes to), where `whenSignalled` ends the program the regular way: queued edits written, files
// saved, exit status 0.
class TerminationSignals
{
public:
    // Main thread, once the application object exists. Without `whenSignalled` the program quits
    // at once.
    static void install(std::function<void()> whenSignalled = {});
};

} // namespace jv
