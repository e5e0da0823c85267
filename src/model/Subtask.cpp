// SPDX-License-Identifier: GPL-3.0-or-later

#include "Subtask.h"

#include "platform/KeyedArchive.h"

#include <QStringDecoder>

#include <optional>

namespace jv {

// Turns a subtask into archive entries or pasteboard bytes and back. The encode and decode methods
// must agree on the key names, and data and fromData on the byte layout. The private type carries
// both fields, while plain text written here reads back as an open subtask whose title includes
// the circle and line break.
void Subtask::encode(KeyedArchiver &archiver) const
{
    archiver.encodeBool(QStringLiteral("completed"), completed);
    archiver.encodeString(QStringLiteral("title"), title);
}

Subtask Subtask::decode(const KeyedUnarchiver &unarchiver)
{
    Subtask subtask;
    subtask.completed = unarchiver.decodeBool(QStringLiteral("completed")).value_or(false);
    subtask.title = unarchiver.decodeString(QStringLiteral("title")).value_or(QString());
    return subtask;
}

namespace SubtaskPasteboard {

namespace {

std::optional<QString> decodeUtf8(const QByteArray &data)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs when the result becomes a QString, so hasError is meaningful only after
    // this line. Stateless makes a sequence cut off at the end an error.
    QString text = decoder.decode(data);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QStringList writableTypes()
{
    return {QLatin1String(kSubtaskType), QLatin1String(kPlainTextType)};
}

QStringList readableTypes()
{
    return writableTypes();
}

QByteArray data(const Subtask &subtask, const QString &type)
{
    if (type == QLatin1String(kSubtaskType))
        return (subtask.completed ? QByteArray("1") : QByteArray("0")) + subtask.title.toUtf8();
    if (type == QLatin1String(kPlainTextType)) {
        const QString marker =
            subtask.completed ? QStringLiteral("\u25CF ") : QStringLiteral("\u25CB ");
        return QString(marker + subtask.title + u'\n').toUtf8();
    }
    return {};
}

Subtask fromData(const QByteArray &data, const QString &type)
{
    const std::optional<QString> text = decodeUtf8(data);
    if (!text)
        return {};
    if (type == QLatin1String(kSubtaskType)) {
        if (text->isEmpty())
            return {};
        // "1Milk" gives a completed subtask titled "Milk"; a first character other than "1" means
        // open.
        return Subtask(text->mid(1), text->front() == u'1');
    }
    if (type == QLatin1String(kPlainTextType))
        return Subtask(*text, false);
    return {};
}

} // namespace SubtaskPasteboard
} // namespace jv
