// SPDX-License-Identifier: GPL-3.0-or-later

#include "sync/SyncFolder.h"

#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace jv::SyncFolder {

namespace {

// Works out where synced and local files live, and turns identifiers into file names and checks
// paths against a folder. The paths inside the sync folder are built on usable(), so when it gives
// nothing, settingsFolder(), settingsFile() and containerAttachments() give nothing too, and
// activeAttachments() falls back to the local folder. Nothing is cached: the folder is tested
// again on each call, so two calls can differ if it disappears in between.
bool isPlainComponent(const QString &name)
{
    // Refusing a leading dot rules out ".", ".." and hidden names in one test. The length counts
    // UTF-16 units.
    if (name.isEmpty() || name.size() > 200 || name.startsWith(QLatin1Char('.')))
        return false;
    // The ranges are plain ASCII on purpose of the rule above: a letter such as "é" is not plain,
    // so such an identifier gets the hashed name.
    for (const QChar c : name) {
        const ushort u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                           (u >= '0' && u <= '9') || u == '-' || u == '_' || u == '.' || u == '@' ||
                           u == '+';
        if (!plain)
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> usable()
{
    const QString path = Paths::syncFolder();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir() || !info.isWritable())
        return std::nullopt;
    // The path is made absolute but links in it are not resolved; liesInside() does that for
    // itself.
    return info.absoluteFilePath();
}

std::optional<QString> settingsFolder()
{
    const std::optional<QString> root = usable();
    if (!root)
        return std::nullopt;
    return *root + QStringLiteral("/Documents/Settings");
}

std::optional<QString> settingsFile(const QString &category)
{
    const std::optional<QString> folder = settingsFolder();
    if (!folder)
        return std::nullopt;
    return *folder + QLatin1Char('/') + category + QStringLiteral(".plist");
}

std::optional<QString> containerAttachments()
{
    const std::optional<QString> root = usable();
    if (!root)
        return std::nullopt;
    return *root + QStringLiteral("/Documents/Attachments");
}

QString localAttachments()
{
    return Paths::localDocumentsFolder() + QStringLiteral("/Attachments");
}

QString heldAttachments()
{
    return Paths::cacheFolder() + QStringLiteral("/held-attachments");
}

QString activeAttachments()
{
    // The folder is looked at only when the switch is on. With the switch on and the folder
    // unusable, the local folder is the answer, so callers always get a path.
    if (Defaults::standard().boolForKey(settingsKeyName(SettingsKey::syncAttachments))) {
        if (const std::optional<QString> container = containerAttachments())
            return *container;
    }
    return localAttachments();
}

QString safeComponent(const QString &identifier)
{
    if (isPlainComponent(identifier) && identifier != QLatin1String(".."))
        return identifier;
    // The hashed form is always "x-" and 64 hex digits, 66 characters, and the same identifier
    // gives the same name each time. "task-1" stays as it is, while "a/b" is hashed.
    return QStringLiteral("x-") +
           QString::fromLatin1(
               QCryptographicHash::hash(identifier.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool liesInside(const QString &folder, const QString &path)
{
    // Canonical paths have links and ".." resolved, and are empty for something that does not
    // exist, which counts as not inside.
    const QString base = QFileInfo(folder).canonicalFilePath();
    const QString target = QFileInfo(path).canonicalFilePath();
    if (base.isEmpty() || target.isEmpty())
        return false;
    // The added slash keeps siblings out: for the folder "/s/Att", "/s/Att/x" matches but
    // "/s/Attic/x" does not, nor does the folder itself.
    return target.startsWith(base + QLatin1Char('/'));
}

} // namespace jv::SyncFolder
