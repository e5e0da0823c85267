// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

namespace jv {

// Finds web addresses and phone numbers in a row's text and turns them into links: an address
// links to itself, a phone number to "tel://" and the number exactly as written.
class LinkifiedText
{
public:
    struct Match
    {
        qsizetype start = 0;
        qsizetype length = 0;
        QString link; // the address, or "tel://" and the number
        friend bool operator==(const Match &, const Match &) = default;
    };

    static QList<Match> matches(const QString &text);
    // The text as HTML, every character escaped, with each match an underlined link.
    static QString html(const QString &text);
};

} // namespace jv
