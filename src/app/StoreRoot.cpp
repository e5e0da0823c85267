// SPDX-License-Identifier: GPL-3.0-or-later

#include "StoreRoot.h"

#include "itemstore/StoreBridge.h"
#include "platform/Defaults.h"

#include <QDir>

namespace jv {

namespace {

const QString kCalendarRoot = QStringLiteral("calendarRoot");

} // namespace

QString StoreRoot::saved()
{
    return Defaults::standard().stringForKey(kCalendarRoot);
}

void StoreRoot::applySaved()
{
    calstore::CalendarStore::Options options = StoreBridge::storeOptions();
    const QString root = saved();
    // The saved folder only fills a gap: a root already in the options or a non-empty environment
    // variable leaves the options untouched.
    if (root.isEmpty() || !options.root.isEmpty() ||
        !qEnvironmentVariableIsEmpty("JORVANE_CALENDAR_ROOT"))
        return;
    options.root = root;
    StoreBridge::setStoreOptions(options);
}

void StoreRoot::choose(const QString &root)
{
    // Stored as an absolute path, so it means the same folder whatever directory a later start
    // runs in: "data/../cal" chosen in /home/u is saved as /home/u/cal.
    const QString cleaned = QDir::cleanPath(QDir(root).absolutePath());
    Defaults::standard().setString(kCalendarRoot, cleaned);
    calstore::CalendarStore::Options options = StoreBridge::storeOptions();
    options.root = cleaned;
    // The options are set before the reopening, so that the new connection finds the new root.
    StoreBridge::setStoreOptions(options);
    StoreBridge::shared().reopenEventStore();
}

} // namespace jv
