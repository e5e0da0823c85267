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
    static const QRegularExpression link(
        QStringLiteral(R"((?:https?://|mailto:|message:)[^\s<>"]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = link.match(text);
    if (!match.hasMatch())
        return {};
    QString found = match.captured(0);
    // Sentence punctuation after a link is not part of it.
    while (!found.isEmpty() && QStringLiteral(".,;:!?)]'").contains(found.back()))
        found.chop(1);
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
