// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ProgramInfo.h"

#include <cstdio>
#include <cstring>

namespace jv::ProgramInfo {

// Answers the help and version questions from the raw arguments with C stdio alone, so no
// application object is needed.
const char *version()
{
    return JV_VERSION;
}

std::optional<int> answer(int argc, char **argv, const char *program, const char *usage)
{
    // argv[0] counts too: `program --help` has argc 2, while `program --title --help` has 3 and is
    // left alone.
    if (argc != 2)
        return std::nullopt;
    const char *argument = argv[1];
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
        std::fputs(usage, stdout);
        std::fflush(stdout);
        return 0;
    }
    if (std::strcmp(argument, "--version") == 0) {
        std::printf("%s %s\n", program, version());
        std::fflush(stdout);
        return 0;
    }
    return std::nullopt;
}

} // namespace jv::ProgramInfo
