// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/JsonFiles.h"

#include "itemstore/ContainerFiles.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace jv::JsonFiles {

// Moves one JSON object between a file and a QVariantMap, with ContainerFiles doing the disk
// access in both directions. A failed read or folder creation ends the call before any conversion.
std::optional<QVariantMap> readObject(const QString &path, QString *error)
{
    const std::optional<QByteArray> data = ContainerFiles::read(path, error);
    if (!data)
        return std::nullopt;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*data, &parseError);
    // A valid document that is no object, such as [1,2], is refused like a syntax error.
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object().toVariantMap();
}

std::optional<QString> writeObject(const QString &path, const QVariantMap &object)
{
    // Comes first because the file is written inside this folder.
    if (const auto error = ContainerFiles::makeFolder(QFileInfo(path).absolutePath()))
        return error;
    const QByteArray json =
        QJsonDocument(QJsonObject::fromVariantMap(object)).toJson(QJsonDocument::Compact);
    return ContainerFiles::writeAtomically(path, json);
}

} // namespace jv::JsonFiles
