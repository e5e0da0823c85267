// SPDX-License-Identifier: GPL-3.0-or-later

#include "HelpTopics.h"

#include <QFontMetrics>

namespace jv {

// Supplies the help topics, the document behind each row and the row heights; only the row number
// ties a title to its document, so the order here must match the cases in `documentForRow`.
QStringList HelpTopics::items()
{
    return {QStringLiteral("Basics"), QStringLiteral("Keyboard Shortcuts"), QStringLiteral("Tips")};
}

HelpTopics::Document HelpTopics::documentForRow(int row)
{
    const QString html = QStringLiteral("html");
    switch (row) {
    case 0:
        return {QStringLiteral("MacBasics"), html};
    case 1:
        return {keyboardDocumentName(), html};
    case 2:
        return {QStringLiteral("MacTips"), html};
    default:
        return {QStringLiteral("MacHelp"), html};
    }
}

int HelpTopics::rowHeight(const QString &title, const QFont &font)
{
    const QRect box(0, 0, 196, 20000);
    // A title whose wrapped text measures 32 pixels high gets a row of 45.
    return QFontMetrics(font).boundingRect(box, Qt::TextWordWrap, title).height() + 13;
}

} // namespace jv
