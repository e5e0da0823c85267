// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The edit engine's edits, as the program hands them to its panes: for the tests that build a
// pane over a launched session and read the files it writes.

#include "actions/EngineTaskEdits.h"

namespace jv::test {

inline TaskEdits &engineEdits()
{
    // It takes the engine anew at every call, so one outlives the engine's resets.
    static EngineTaskEdits edits;
    return edits;
}

} // namespace jv::test
