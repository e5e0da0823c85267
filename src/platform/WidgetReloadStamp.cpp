// SPDX-License-Identifier: GPL-3.0-or-later

#include "WidgetReloadStamp.h"

#include "AtomicFile.h"
#include "Paths.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace jv::WidgetReloadStamp {

QString path()
{
    return Paths::appGroupFolder() + QStringLiteral("/data/widgets-reload.json");
}

bool request(const QStringList &kinds)
{
    const QString file = path();
    if (!Paths::ensureFolder(QFileInfo(file).absolutePath()))
        return false;
    // Another process may write between our read and our write: read again and retry.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::optional<FileContent> current = AtomicFile::read(file);
        qint64 serial = 0;
        if (current) {
            const QJsonObject object = QJsonDocument::fromJson(current->data).object();
            serial = qint64(object.value(QStringLiteral("serial")).toDouble());
        }
        QJsonObject next;
        next.insert(QStringLiteral("serial"), double(std::max<qint64>(serial, 0) + 1));
        next.insert(QStringLiteral("kinds"), QJsonArray::fromStringList(kinds));
        const FileResult result =
            AtomicFile::write(file, QJsonDocument(next).toJson(QJsonDocument::Compact),
                              current ? std::optional<FileStamp>(current->stamp) : std::nullopt);
        if (result.ok())
            return true;
        if (result.error != FileResult::Error::Conflict)
            return false;
    }
    return false;
}

} // namespace jv::WidgetReloadStamp
