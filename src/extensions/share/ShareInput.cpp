// SPDX-License-Identifier: GPL-3.0-or-later

#include "ShareInput.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringDecoder>
#include <QUrl>

namespace jv::ShareInputs {

// Turns the command line into a ShareInput and can then swap a file address for the file's text.
// parse() walks the arguments once, returns at the first error with what it has filled so far, and
// otherwise merges the loose texts at the end. readLocalTextFile() works on that result and
// changes it after its last check, so a file that is turned down leaves the input as it was.
// isAddress() decides for options and loose content alike what counts as an address.
QString usage()
{
    return QStringLiteral(
        "Usage: jorvane-share [--title TITLE] [--url URL] [--text TEXT] -- [URL|TEXT]...\n"
        "\n"
        "Shows the share sheet that adds what was shared to a Jorvane list as a new task.\n"
        "Everything after -- is shared content: an address or text.\n"
        "Exit status: 0 added, 1 cancelled, 2 not saved or a wrong command line.\n");
}

bool isAddress(const QString &text)
{
    if (text.isEmpty() || text.contains(u' ') || text.contains(u'\n'))
        return false;
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1 &&
           (!url.host().isEmpty() || url.scheme() == QLatin1String("mailto") ||
            url.scheme() == QLatin1String("file"));
}

ShareInput parse(const QStringList &arguments)
{
    ShareInput input;
    QStringList texts;
    bool content = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (content) {
            // An address from --url already fills the slot, so any address after "--" then becomes
            // text instead of replacing it or getting lost.
            if (input.url.isEmpty() && isAddress(argument))
                input.url = QUrl(argument).toString(QUrl::FullyEncoded);
            else if (!argument.isEmpty())
                texts << argument;
            continue;
        }
        if (argument == QLatin1String("--")) {
            content = true;
            continue;
        }
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            input.help = true;
            continue;
        }
        QString flag = argument;
        QString value;
        bool hasValue = false;
        // The split is at the first equals sign: "--title=a=b" gives the title "a=b". "--title="
        // gives an empty value and does not take the next argument.
        if (const qsizetype equals = flag.indexOf(u'=');
            flag.startsWith(QLatin1String("--")) && equals > 0) {
            value = flag.mid(equals + 1);
            flag = flag.left(equals);
            hasValue = true;
        }
        if (flag != QLatin1String("--title") && flag != QLatin1String("--url") &&
            flag != QLatin1String("--text")) {
            input.error =
                QStringLiteral("“%1” is no option (put shared content after --)").arg(argument);
            return input;
        }
        if (!hasValue) {
            if (i + 1 >= arguments.size()) {
                input.error = QStringLiteral("%1 needs a value").arg(flag);
                return input;
            }
            // The next argument is taken as it is, even if it looks like an option: "--title
            // --help" sets the title to "--help". Advancing i keeps the loop from reading the
            // value again.
            value = arguments.at(++i);
        }
        if (flag == QLatin1String("--title")) {
            input.title = value;
        } else if (flag == QLatin1String("--text")) {
            input.text = value;
        } else if (isAddress(value)) {
            input.url = QUrl(value).toString(QUrl::FullyEncoded);
        } else {
            input.error = QStringLiteral("“%1” is no address").arg(value);
            return input;
        }
    }
    // Loose texts follow the --text value: "--text a -- b c" gives three lines, a, b and c.
    if (!texts.isEmpty())
        input.text = input.text.isEmpty() ? texts.join(u'\n')
                                          : input.text + QLatin1Char('\n') + texts.join(u'\n');
    return input;
}

void readLocalTextFile(ShareInput &input)
{
    const QUrl url(input.url);
    if (!url.isLocalFile())
        return;
    const QFileInfo info(url.toLocalFile());
    // A device, a pipe or a folder is never read; nor a file too long for a task's notes.
    if (!info.isFile() || info.size() > kMaxTextFileBytes)
        return;
    // inherits() also accepts types derived from plain text, such as many source code types.
    if (!QMimeDatabase().mimeTypeForFile(info).inherits(QStringLiteral("text/plain")))
        return;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Asks for one byte more than the limit, so that a file that has grown since the size check is
    // noticed: 1048577 bytes mean it is too long.
    const QByteArray bytes = file.read(kMaxTextFileBytes + 1);
    if (bytes.size() > kMaxTextFileBytes)
        return;
    QStringDecoder decode(QStringDecoder::Utf8);
    QString text = decode(bytes);
    if (decode.hasError())
        return;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text = text.trimmed();
    if (text.isEmpty())
        return;
    // Only the title is cut to 200 characters; the first line stays whole in the text below.
    if (input.title.isEmpty())
        input.title = text.section(u'\n', 0, 0).trimmed().left(200);
    input.text = input.text.isEmpty() ? text : input.text + QLatin1Char('\n') + text;
    input.url.clear();
}

} // namespace jv::ShareInputs
