// SPDX-License-Identifier: GPL-3.0-or-later

#include "NoticeAnswers.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUuid>

namespace jv {

namespace {

Q_LOGGING_CATEGORY(lcAnswers, "jorvane.notices")

// An answer file holds a few entries; anything larger is not ours.
constexpr qint64 kMaxFileSize = 1024 * 1024;

QString filePath(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(NoticeAnswers::kFileName));
}

QJsonArray entriesOf(const QByteArray &data)
{
    return QJsonDocument::fromJson(data).object().value(QStringLiteral("answers")).toArray();
}

} // namespace

bool NoticeAnswers::add(const QString &folder, const NoticeAnswer &answer)
{
    if (!Paths::ensureFolder(folder))
        return false;
    const QString path = filePath(folder);
    const QJsonObject entry{{QStringLiteral("request"), answer.request.toJson()},
                            {QStringLiteral("action"), answer.actionIdentifier},
                            {QStringLiteral("date"), answer.date.toString(Qt::ISODateWithMs)}};
    // Another writer (a second notifier) between reading and writing makes the write a
    // conflict: read again and add once more.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::optional<FileContent> content = AtomicFile::read(path);
        QJsonArray entries = content ? entriesOf(content->data) : QJsonArray();
        entries.append(entry);
        const QByteArray data = QJsonDocument(QJsonObject{{QStringLiteral("version"), 1},
                                                          {QStringLiteral("answers"), entries}})
                                    .toJson(QJsonDocument::Indented);
        const FileResult result =
            AtomicFile::write(path, data, content ? std::optional(content->stamp) : std::nullopt);
        if (result.ok())
            return true;
        if (result.error != FileResult::Error::Conflict) {
            qCWarning(lcAnswers) << "cannot write" << path << result.description;
            return false;
        }
    }
    return false;
}

QList<NoticeAnswer> NoticeAnswers::take(const QString &folder)
{
    // Moving the file away is the one step only one taker can win.
    const QString path = filePath(folder);
    const QString taken = QDir(folder).filePath(AtomicFile::kTemporaryPrefix +
                                                QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                                AtomicFile::kTemporarySuffix);
    if (!QFile::exists(path) || !QFile::rename(path, taken))
        return {};
    QList<NoticeAnswer> answers;
    // The app-group folder is shared: what was moved away may be a link or a FIFO put there
    // in place of the file; only a regular file is read, never waiting, never past the bound.
    const RegularFile::Content content = RegularFile::read(taken, kMaxFileSize);
    if (RegularFile::firstTelling(path, content.error))
        qCWarning(lcAnswers).noquote() << content.error;
    if (content.data) {
        for (const QJsonValue &value : entriesOf(*content.data)) {
            const QJsonObject object = value.toObject();
            NoticeAnswer answer{
                NoticeRequest::fromJson(object.value(QStringLiteral("request")).toObject()),
                object.value(QStringLiteral("action")).toString(),
                QDateTime::fromString(object.value(QStringLiteral("date")).toString(),
                                      Qt::ISODateWithMs)};
            if (!answer.request.identifier.isEmpty() && !answer.actionIdentifier.isEmpty())
                answers.append(answer);
        }
    }
    QFile::remove(taken);
    AtomicFile::syncFolder(folder);
    return answers;
}

} // namespace jv
