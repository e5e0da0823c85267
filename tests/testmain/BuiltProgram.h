// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where a test finds the programs it starts.

#include <QString>

namespace jv::test {

// A file of the build whose programs the test runs ("bin/jorvane"): the build named by the
// environment variable JORVANE_TEST_BUILD (the top folder of another build tree, a Release
// one for instance) when it is set, else the test's own build.
inline QString builtProgram(const QString &relative)
{
    const QString other = qEnvironmentVariable("JORVANE_TEST_BUILD");
    return (other.isEmpty() ? QStringLiteral(JV_BINARY_DIR) : other) + QLatin1Char('/') + relative;
}

} // namespace jv::test
