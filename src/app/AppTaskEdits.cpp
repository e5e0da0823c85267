// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AppTaskEdits.h"

#include "actions/EngineTaskEdits.h"

namespace jv {

// Hands out one function-local static, whose initialisation C++ makes thread-safe.
TaskEdits &appTaskEdits()
{
    static EngineTaskEdits edits;
    return edits;
}

} // namespace jv
