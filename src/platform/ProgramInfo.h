// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

namespace jv::ProgramInfo {

// The two questions every one of our programs answers before it opens a display, a store or a
// settings suite: "--help" (or "-h") prints USAGE, "--version" prints "PROGRAM VERSION", each
// on standard output, and the program ends with status 0. Asked only as the sole argument, so
// that "--help" after an option is that option's value (a shared text, a title). Returns the
// status to end with, or nothing when the command line asks something else.
std::optional<int> answer(int argc, char **argv, const char *program, const char *usage);

// This build's version, as project() names it ("0.1").
const char *version();

} // namespace jv::ProgramInfo
