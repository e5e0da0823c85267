// SPDX-License-Identifier: GPL-3.0-or-later

#include "ServicesProvider.h"

#include "AppLog.h"
#include "storewriter/StoreWriter.h"
#include "storewriter/UrlSchemeTasks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>

namespace jv::ServicesProvider {

QString firstLink(const QString &text)
{
    // Links written with their scheme, "www." addresses and mail addresses, whichever comes
    // first; the last two are completed as a web and a mail link.
    static const QRegularExpression link(QStringLiteral(R"((?:https?://|mailto:|message:)[^\s<>"]+)"
                                                        R"(|\bwww\.[^\s<>"]+)"
                                                        R"(|[\w.%+-]+@[\w-]+(?:\.[\w-]+)+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = link.match(text);
    if (!match.hasMatch())
        return {};
    QString found = match.captured(0);
    // Sentence punctuation after a link is not part of it; a closing bracket is, when the link
    // opened it ("https://en.wikipedia.org/wiki/Mercury_(planet)").
    while (!found.isEmpty()) {
        const QChar last = found.back();
        if (QStringLiteral(".,;:!?'").contains(last) ||
            (last == u')' && found.count(u'(') < found.count(u')')) ||
            (last == u']' && found.count(u'[') < found.count(u']')))
            found.chop(1);
        else
            break;
    }
    if (found.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QStringLiteral("http://") + found;
    if (!found.contains(u':'))
        return QStringLiteral("mailto:") + found;
    return found;
}

QString titleFromText(const QString &text)
{
    return UrlSchemeTasks::cutAtCharacterBoundary(text, UrlSchemeTasks::kMaxTitleLength);
}

bool addTaskFromText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return false;
    qCInfo(lcApp, "new task from text");
    StoreWriter::shared().addTaskFromText(titleFromText(text), firstLink(text), true);
    return true;
}

bool addTaskFromSelection()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    QString text =
        clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
    if (text.trimmed().isEmpty())
        text = clipboard->text(QClipboard::Clipboard);
    return addTaskFromText(text);
}

} // namespace jv::ServicesProvider
