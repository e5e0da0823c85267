// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/ItemLinks.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace jv {

// The links of the detail editor: how the link row captions a link and names it in the links
// menu, which icon it gets, which link the row shows, what opening a link resolves to, and the
// notes as text with their web links and phone numbers as anchors.
class EditorLinks
{
public:
    // The row's caption; none when it cannot be made (an http link without a host, a number
    // that does not percent-decode).
    static std::optional<QString> caption(const QUrl &url);
    // The title in the links menu ("Call: +123" for "tel:%2B123").
    static QString menuTitle(const QUrl &url);
    // "IconEmail", "IconCall", "IconSms", "IconNotesLink" or "ButtonUrl" by the scheme.
    static QString iconName(const QUrl &url);
    // The first link, or the last with "urlFromNotesLast".
    static int shownIndex(int count, bool lastOne);

    // What opening a link asks of the link opener: a text without a scheme, or an http text,
    // opens the first web address found in it (or itself when none is found). A link to this
    // program's own scheme found in the user's text never runs without the user's say.
    static ItemLink linkToOpen(const QUrl &url);

    struct NotesLink
    {
        qsizetype start = 0;
        qsizetype length = 0;
        QUrl url;
        friend bool operator==(const NotesLink &, const NotesLink &) = default;
    };
    // Web links and phone numbers of a note (postal addresses are not detected). A phone link
    // is "tel:" and the percent-encoded number.
    static QList<NotesLink> notesLinks(const QString &text);
    // The note as HTML over exactly its text, every character escaped, each link an anchor.
    static QString notesHtml(const QString &text);
};

} // namespace jv
