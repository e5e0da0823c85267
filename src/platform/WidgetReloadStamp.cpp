// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/WidgetReloadStamp.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

namespace WidgetReloadStamp {

QString path()
{
    return jv::Paths::appGroupFolder() + QStringLiteral("/data/widgets-reload.json");
}

bool request(const QStringList &kinds)
{
    // Two threads of one process must not both take the same old version.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    const QString file = path();
    if (!jv::Paths::ensureFolder(QFileInfo(file).absolutePath()))
        return false;
    // Another process may write between the read and the rename: the write then meets a
    // conflict and reads again, so every request raises the serial.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::optional<jv::FileContent> current = jv::AtomicFile::read(file);
        qint64 serial = 0;
        if (current) {
            const QJsonObject old = QJsonDocument::fromJson(current->data).object();
            serial = std::max<qint64>(0, qint64(old.value(QStringLiteral("serial")).toDouble()));
        }
        const QJsonObject stamp{{QStringLiteral("serial"), double(serial + 1)},
                                {QStringLiteral("kinds"), QJsonArray::fromStringList(kinds)}};
        const jv::FileResult result =
            jv::AtomicFile::write(file, QJsonDocument(stamp).toJson(QJsonDocument::Compact),
                                  current ? std::optional(current->stamp) : std::nullopt);
        if (result.ok())
            return true;
        if (result.error != jv::FileResult::Error::Conflict)
            return false;
    }
    return false;
}

} // namespace WidgetReloadStamp
