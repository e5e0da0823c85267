// SPDX-License-Identifier: GPL-3.0-or-later

#include "LinkifiedText.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace jv {

namespace {

const QRegularExpression &addressPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:https?://|www\.)[^\s<>"']+[^\s<>"'.,;:!?)\]])"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The look-around keeps a match from beginning or ending inside a word. The pattern counts
// separators too: "1 2 3 4" fits with just four digits, which is why matches() counts the digits
// again.
const QRegularExpression &phonePattern()
{
    // At least seven digits, with the separators people write between them.
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<![\w+])\+?\(?\d(?:[\d ().-]{5,}\d)(?!\w))"));
    return pattern;
}

int digitCount(const QString &text)
{
    int count = 0;
    for (const QChar c : text)
        count += c.isDigit() ? 1 : 0;
    return count;
}

} // namespace

QList<LinkifiedText::Match> LinkifiedText::matches(const QString &text)
{
    QList<Match> found;
    auto it = addressPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString address = m.captured(0);
        // Changes the link alone; start and length still describe the text as written.
        if (address.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
            address.prepend(QLatin1String("https://"));
        if (QUrl(address, QUrl::StrictMode).isValid())
            found.append({m.capturedStart(0), m.capturedLength(0), address});
    }
    auto phones = phonePattern().globalMatch(text);
    while (phones.hasNext()) {
        const QRegularExpressionMatch m = phones.next();
        const qsizetype start = m.capturedStart(0);
        const qsizetype end = m.capturedEnd(0);
        const bool insideAddress = std::any_of(found.cbegin(), found.cend(), [&](const Match &a) {
            return start < a.start + a.length && end > a.start;
        });
        // A calendar date is not a phone number.
        static const QRegularExpression date(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
        if (insideAddress || digitCount(m.captured(0)) < 7 || date.match(m.captured(0)).hasMatch())
            continue;
        found.append({start, m.capturedLength(0), QStringLiteral("tel://") + m.captured(0)});
    }
    // Addresses were collected before phone numbers, but html() walks the text once from left to
    // right.
    std::sort(found.begin(), found.end(),
              [](const Match &a, const Match &b) { return a.start < b.start; });
    return found;
}

QString LinkifiedText::html(const QString &text)
{
    QString out;
    qsizetype at = 0;
    for (const Match &match : matches(text)) {
        out += text.mid(at, match.start - at).toHtmlEscaped();
        // Both values go into one arg() call, which fills the places in a single pass. With two
        // calls, a "%20" inside an address would be taken for a place marker.
        out += QStringLiteral("<a href=\"%1\" style=\"text-decoration: underline\">%2</a>")
                   .arg(match.link.toHtmlEscaped(),
                        text.mid(match.start, match.length).toHtmlEscaped());
        at = match.start + match.length;
    }
    out += text.mid(at).toHtmlEscaped();
    return out;
}

} // namespace jv
