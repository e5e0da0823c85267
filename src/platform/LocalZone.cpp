// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/LocalZone.h"

#include <QFileInfo>
#include <QtGlobal>

#include <ctime>

namespace jv::LocalZone {

namespace {

constexpr char kZoneFile[] = "/etc/localtime";
constexpr char kPinned[] = ":/etc/localtime";
bool pinnedByUs = false;

} // namespace

void pin()
{
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QLatin1String(kZoneFile)))
        return;
    qputenv("TZ", kPinned);
    tzset();
    pinnedByUs = true;
}

void reload()
{
    if (!pinnedByUs || qgetenv("TZ") != kPinned)
        return;
    // With TZ unset the library reads the file again; set back to the same text, it keeps
    // what it just read.
    qunsetenv("TZ");
    tzset();
    qputenv("TZ", kPinned);
    tzset();
}

} // namespace jv::LocalZone
