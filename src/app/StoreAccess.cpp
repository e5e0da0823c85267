// SPDX-License-Identifier: GPL-3.0-or-later

#include "StoreAccess.h"

#include "itemstore/StoreBridge.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace jv {

// An open store answers for itself, even if the options have changed since. Without one the
// configured root counts, and the platform's folder only when that is empty.
QString StoreAccess::rootPath()
{
    if (const calstore::CalendarStore *store = StoreBridge::shared().eventStore())
        return store->rootPath();
    const QString configured = StoreBridge::storeOptions().root;
    return configured.isEmpty() ? Paths::calendarStoreRoot() : configured;
}

std::optional<QString> StoreAccess::problem()
{
    return problemFor(rootPath());
}

// The tests run from existence to kind to permissions and the first failure is reported, so a
// plain file is called "not a folder" whatever its permissions are.
std::optional<QString> StoreAccess::problemFor(const QString &root)
{
    const QFileInfo info(root);
    // The path is filled in after the translation, because the lookup needs the literal text with
    // its "%1".
    const auto text = [&](const char *reason) {
        return QCoreApplication::translate("jv::StoreAccess", reason).arg(root);
    };
    if (!info.exists())
        return text(
            QT_TRANSLATE_NOOP("jv::StoreAccess", "The calendar folder “%1” does not exist."));
    if (!info.isDir())
        return text(QT_TRANSLATE_NOOP("jv::StoreAccess", "“%1” is not a folder."));
    // A folder needs both rights: read lists its names, execute reaches the entries.
    if (!info.isReadable() || !info.isExecutable())
        return text(
            QT_TRANSLATE_NOOP("jv::StoreAccess", "The calendar folder “%1” cannot be read."));
    if (!info.isWritable())
        return text(
            QT_TRANSLATE_NOOP("jv::StoreAccess", "The calendar folder “%1” cannot be written to."));
    return std::nullopt;
}

} // namespace jv
