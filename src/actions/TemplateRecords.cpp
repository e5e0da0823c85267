// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/TemplateRecords.h"

#include "itemstore/JVDB.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/SettingsKeys.h"
#include "model/SyncServices.h"
#include "storewriter/StoreWriter.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace jv::TemplateRecords {

namespace {

// Reads and writes the template records in the user settings and carries them between users as
// links. shareLink() swaps the list identifier for a title and encodes the record; on the
// receiving side recordFromShareLink() decodes it and boundToLists() turns the title into a local
// identifier, which calendarOf() later resolves to a calendar. Records are plain maps, so each
// reader checks the type of a value before using it.
QString tr(const char *text)
{
    return QCoreApplication::translate("TemplateRecords", text);
}

} // namespace

QVariantList templates()
{
    const QVariant stored = JVUser::shared().object(SettingsKey::templates);
    if (stored.typeId() != QMetaType::QVariantList)
        return {};
    return stored.toList();
}

// Elements that are not maps are skipped, so an index into this list need not match the same index
// in templates().
QList<QVariantMap> records()
{
    QList<QVariantMap> result;
    for (const QVariant &value : templates())
        if (value.typeId() == QMetaType::QVariantMap)
            result.append(value.toMap());
    return result;
}

void writeTemplates(const QVariantList &templates)
{
    JVUser &user = JVUser::shared();
    // Stored before the upload is requested, so that the upload can find the new array.
    user.setValue(SettingsKey::templates, templates);
    if (user.boolValue(SettingsKey::v3AutoSync))
        SyncServices::shared().uploadOthers();
}

QVariantList defaultTemplates()
{
    return JVUser::registeredDefaults().value(settingsKeyName(SettingsKey::templates)).toList();
}

QString title(const QVariantMap &record)
{
    const QVariant value = record.value(QStringLiteral("title"));
    return SettingsValue::isText(value) ? value.toString() : QString();
}

std::optional<QVariantList> tasks(const QVariantMap &record)
{
    const QVariant value = record.value(QStringLiteral("tasks"));
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return value.toList();
}

QString taskTitle(const QVariantMap &task)
{
    const QVariant value = task.value(QStringLiteral("taskTitle"));
    return SettingsValue::isText(value) ? value.toString() : QString();
}

QString tasksCountText(qsizetype count)
{
    if (count <= 0)
        return {};
    if (count == 1)
        return tr("1 Task");
    return tr("%1 Tasks").arg(count);
}

std::optional<QString> shareLink(const QVariantMap &record,
                                 const std::function<QString(const QString &)> &listTitle)
{
    // Works on a copy, so the stored record keeps its identifier while the link carries the title.
    QVariantMap shared = record;
    const QVariant list = shared.value(QStringLiteral("list"));
    if (SettingsValue::isText(list) && !list.toString().isEmpty())
        shared.insert(QStringLiteral("list"), listTitle(list.toString()));
    const QJsonObject object = QJsonObject::fromVariantMap(shared);
    // An empty object from a record that has entries means the conversion failed. An empty record
    // passes and is encoded as "{}", which gives the payload "e30=".
    if (object.isEmpty() && !shared.isEmpty()) {
        qWarning("The template cannot be written as JSON.");
        return std::nullopt;
    }
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return QString::fromLatin1(kShareLinkPrefix) + QString::fromLatin1(json.toBase64());
}

std::optional<QVariantMap> recordFromShareLink(const QString &link)
{
    QString payload = link;
    const QString prefix = QString::fromLatin1(kShareLinkPrefix);
    // The prefix is optional, so a bare payload is decoded in the same way.
    if (payload.startsWith(prefix))
        payload = payload.mid(prefix.size());
    const QByteArray bytes = payload.toLatin1();
    // toLatin1() replaces characters it cannot hold, so a payload that does not survive the round
    // trip had characters outside Latin-1 and is refused.
    if (payload.isEmpty() || QString::fromLatin1(bytes) != payload)
        return std::nullopt;
    // Without this option the decoder would skip invalid characters and return bytes for a damaged
    // payload.
    const auto decoded =
        QByteArray::fromBase64Encoding(bytes, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QString text = QString::fromUtf8(*decoded);
    // Invalid UTF-8 is replaced while decoding, so encoding the text again gives different bytes
    // and exposes it.
    if (text.toUtf8() != *decoded)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object().toVariantMap();
}

QVariantMap boundToLists(QVariantMap record, const QList<List> &lists)
{
    const QVariant list = record.value(QStringLiteral("list"));
    if (!SettingsValue::isText(list) || list.toString().isEmpty())
        return record;
    QString identifier;
    // The loop runs to the end, so a later match overwrites an earlier one: of two lists titled
    // "Home", the second gives the identifier. The comparison is case-sensitive.
    for (const List &candidate : lists) {
        if (candidate.type == ListType::Single && candidate.title &&
            *candidate.title == list.toString() && candidate.identifier)
            identifier = *candidate.identifier;
    }
    // Without a match the title is still replaced, by an empty text, which calendarOf() reads as
    // no list of its own.
    record.insert(QStringLiteral("list"), identifier);
    return record;
}

std::optional<calstore::Calendar> calendarOf(const QVariantMap &record)
{
    const QVariant list = record.value(QStringLiteral("list"));
    if (!SettingsValue::isText(list) || list.toString().isEmpty())
        return std::nullopt;
    return JVDB::shared().calendarForListIdentifier(list.toString());
}

QString addTemplateTask(const QVariantMap &task, const calstore::Calendar &list,
                        const std::optional<QDateTime> &base, bool fromNow)
{
    return StoreWriter::shared().addTemplateTask(task, list, base, fromNow);
}

} // namespace jv::TemplateRecords
