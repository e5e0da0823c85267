// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace jv {

// The version shown to the user, made from the number stored under "currentVersion": hundreds,
// tens and units become major, minor and patch, and a patch of 0 is left out (764 reads
// "7.6.4", 760 reads "7.6").
class VersionText
{
public:
    static QString fromNumber(qint64 number);
    // From the standard default "currentVersion", or this build's number while none is stored.
    static QString current();
    // The version with the build in parentheses: "7.6.4 (1.0.0)"; just the version when the
    // program was given no build.
    static QString withBuild(const QString &version, const QString &build);
    // This program's own version, as the build set it ("0.1"): what About and What's New
    // show. "currentVersion" above only keys the settings migration.
    static QString program();
};

} // namespace jv
