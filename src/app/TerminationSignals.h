#pragma once

namespace jv {

// Ends the program through the event loop on SIGTERM, SIGINT and SIGHUP, so the termination
// steps run (queued edits committed, files saved) and the exit status is 0.
class TerminationSignals
{
public:
    // Main thread, once the application object exists.
    static void install();
};

} // namespace jv
