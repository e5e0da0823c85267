// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace jv::LocalZone {

// While TZ is unset, the C library looks at /etc/localtime again on every local-time
// conversion, and reading a large calendar spends a third of its time in those looks. pin()
// sets TZ to that same file (":/etc/localtime", which Qt reads as the device's zone), so the
// file is read once; reload() makes the library read it again after the zone changed. Both
// leave a TZ that the user set alone. Programs call pin() first thing in main().
void pin();
void reload();

} // namespace jv::LocalZone
