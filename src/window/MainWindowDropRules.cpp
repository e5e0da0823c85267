// SPDX-License-Identifier: GPL-3.0-or-later

#include "MainWindowDropRules.h"

#include "storewriter/UrlSchemeTasks.h"

#include <QMimeData>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace jv {

const QString MainWindowDropRules::kMozUrlType = QStringLiteral("text/x-moz-url");

namespace {

// A title is one line, at most as long as any task title may be.
QString titleText(const QString &text)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n\\t]+"));
    QString title = text;
    title.replace(lineBreaks, QStringLiteral(" "));
    return UrlSchemeTasks::cutAtCharacterBoundary(title.trimmed(), UrlSchemeTasks::kMaxTitleLength);
}

// A link as the drop gave it: an absolute URL with a scheme of at least two letters (so that
// "C:" is no scheme) and no blanks.
std::optional<QUrl> linkFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(QRegularExpression(QStringLiteral("\\s"))))
        return std::nullopt;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().size() < 2)
        return std::nullopt;
    return url;
}

// The title of a link dropped without a name: a file's name, else the address as shown (a
// password in it is left out).
QString fallbackTitle(const QUrl &url)
{
    if (url.isLocalFile()) {
        const QString name = url.fileName();
        return titleText(name.isEmpty() ? url.toLocalFile() : name);
    }
    return titleText(url.toDisplayString());
}

MainWindowDropRules::DroppedTask taskForLink(const QUrl &url, const QString &name)
{
    const QString title = titleText(name);
    return {title.isEmpty() ? fallbackTitle(url) : title, url.toString(QUrl::FullyEncoded)};
}

QString decodeMozUrl(const QByteArray &payload)
{
    if (payload.startsWith("\xff\xfe") || payload.startsWith("\xfe\xff") ||
        payload.startsWith("\xef\xbb\xbf")) {
        const auto encoding = QStringConverter::encodingForData(payload);
        QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
        return decoder.decode(payload);
    }
    // Without a byte order mark: browsers write UTF-16 in the machine's order, which puts a
    // zero byte beside every ASCII character of the address.
    if (payload.size() >= 2 && payload.size() % 2 == 0 && payload.contains('\0')) {
        const bool littleEndian = payload.at(1) == '\0';
        QStringDecoder decoder(littleEndian ? QStringConverter::Utf16LE
                                            : QStringConverter::Utf16BE);
        return decoder.decode(payload);
    }
    return QString::fromUtf8(payload);
}

} // namespace

QList<MainWindowDropRules::DroppedTask>
MainWindowDropRules::tasksFromMozUrl(const QByteArray &payload)
{
    QString text = decodeMozUrl(payload);
    text.remove(QChar(u'\0'));
    text.remove(QLatin1Char('\r'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QList<DroppedTask> tasks;
    for (qsizetype line = 0; line < lines.size(); line += 2) {
        const std::optional<QUrl> url = linkFromText(lines.at(line));
        if (!url)
            continue;
        tasks << taskForLink(*url, line + 1 < lines.size() ? lines.at(line + 1) : QString());
    }
    return tasks;
}

QList<MainWindowDropRules::DroppedTask> MainWindowDropRules::tasksFromText(const QString &text)
{
    if (const std::optional<QUrl> url = linkFromText(text))
        return {taskForLink(*url, {})};
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    if (lines.isEmpty())
        return {};
    const QString title = titleText(lines.takeFirst());
    return {{title, lines.join(QLatin1Char('\n')).trimmed()}};
}

QList<MainWindowDropRules::DroppedTask> MainWindowDropRules::tasksFromDrop(const QMimeData &data)
{
    if (data.hasFormat(kMozUrlType)) {
        const QList<DroppedTask> tasks = tasksFromMozUrl(data.data(kMozUrlType));
        if (!tasks.isEmpty())
            return tasks;
    }
    if (data.hasUrls()) {
        QList<DroppedTask> tasks;
        for (const QUrl &url : data.urls()) {
            if (url.isValid() && url.scheme().size() >= 2)
                tasks << taskForLink(url, {});
        }
        if (!tasks.isEmpty())
            return tasks;
    }
    if (data.hasText())
        return tasksFromText(data.text());
    return {};
}

bool MainWindowDropRules::accepts(const QMimeData &data)
{
    return !tasksFromDrop(data).isEmpty();
}

} // namespace jv
