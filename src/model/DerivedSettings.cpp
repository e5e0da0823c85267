// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/DerivedSettings.h"

namespace jv {

namespace {

// Counts the open scopes, so nested ones keep active() true until the outermost one closes.
int g_depth = 0;

} // namespace

DerivedSettings::DerivedSettings()
{
    ++g_depth;
}

DerivedSettings::~DerivedSettings()
{
    --g_depth;
}

bool DerivedSettings::active()
{
    return g_depth > 0;
}

} // namespace jv
