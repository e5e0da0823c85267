// SPDX-License-Identifier: GPL-3.0-or-later

#include "EditorLinks.h"

#include "window/LinkifiedText.h"

#include <QCoreApplication>

namespace jv {

namespace {

// Turns link addresses into what the editor shows and opens. Captions, menu titles and icons are
// chosen by the address's scheme, and both text forms share one phone number decoder. Opening a
// link and marking up notes both rely on LinkifiedText to find addresses inside free text. The
// notes path runs in two steps: matches become valid URLs with their positions, then those
// positions cut the note into escaped text and anchors. No state is kept between calls.
QString tr(const char *text)
{
    return QCoreApplication::translate("EditorLinks", text);
}

// The number after "tel:" or "tel://" (or "sms:"), percent-decoded; none when it does not
// decode to text.
std::optional<QString> numberAfter(const QString &absolute, const QString &scheme)
{
    // The extra one skips the colon: "tel:%2B123" leaves "%2B123", which decodes to "+123".
    QString rest = absolute.mid(scheme.size() + 1);
    if (rest.startsWith(QLatin1String("//")))
        rest = rest.mid(2);
    const QByteArray decoded = QByteArray::fromPercentEncoding(rest.toUtf8());
    const QString text = QString::fromUtf8(decoded);
    // Bytes that are not valid UTF-8 become replacement characters, so encoding the text again
    // gives different bytes: "%FF" fails here.
    if (text.toUtf8() != decoded)
        return std::nullopt;
    return text;
}

QString absoluteString(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

std::optional<QString> EditorLinks::caption(const QUrl &url)
{
    const QString s = absoluteString(url);
    if (s.startsWith(QLatin1String("message:")))
        return tr("Mail Link");
    if (s.startsWith(QLatin1String("mailto:")))
        return QUrl::fromPercentEncoding(s.mid(7).toUtf8());
    if (s.startsWith(QLatin1String("notes:")))
        return tr("Notes");
    if (s.startsWith(QLatin1String("tel:")))
        return numberAfter(s, QStringLiteral("tel"));
    if (s.startsWith(QLatin1String("sms:")))
        return numberAfter(s, QStringLiteral("sms"));
    // The prefix covers https as well.
    if (s.startsWith(QLatin1String("http"))) {
        if (url.host().isEmpty())
            return std::nullopt;
        return url.host();
    }
    return s;
}

QString EditorLinks::menuTitle(const QUrl &url)
{
    const QString s = absoluteString(url);
    if (s.startsWith(QLatin1String("message:")))
        return tr("Mail Link");
    if (s.startsWith(QLatin1String("mailto:")))
        return QUrl::fromPercentEncoding(s.mid(7).toUtf8());
    if (s.startsWith(QLatin1String("tel:"))) {
        const std::optional<QString> number = numberAfter(s, QStringLiteral("tel"));
        // A number that does not decode falls back to the whole address, so the menu entry still
        // has a title where the caption has none.
        return number ? tr("Call") + QStringLiteral(": ") + *number : s;
    }
    if (s.startsWith(QLatin1String("sms:"))) {
        const std::optional<QString> number = numberAfter(s, QStringLiteral("sms"));
        return number ? QStringLiteral("SMS: ") + *number : s;
    }
    return s;
}

QString EditorLinks::iconName(const QUrl &url)
{
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("mailto") || scheme == QLatin1String("message"))
        return QStringLiteral("IconEmail");
    if (scheme == QLatin1String("tel"))
        return QStringLiteral("IconCall");
    if (scheme == QLatin1String("sms"))
        return QStringLiteral("IconSms");
    if (scheme == QLatin1String("notes"))
        return QStringLiteral("IconNotesLink");
    return QStringLiteral("ButtonUrl");
}

int EditorLinks::shownIndex(int count, bool lastOne)
{
    if (count <= 0)
        return -1;
    // With three links this gives 2 or 0.
    return lastOne ? count - 1 : 0;
}

ItemLink EditorLinks::linkToOpen(const QUrl &url)
{
    const QString s = url.toString();
    QUrl target = url;
    // An address such as "mailto:a@b" skips the search and is opened as it stands.
    if (!s.contains(QLatin1Char(':')) || s.toLower().startsWith(QLatin1String("http"))) {
        const QList<LinkifiedText::Match> found = LinkifiedText::matches(s);
        for (const LinkifiedText::Match &m : found) {
            // Phone matches are passed over, so digits ahead of a web address do not win.
            if (!m.link.startsWith(QLatin1String("tel:"))) {
                target = QUrl(m.link);
                break;
            }
        }
    }
    ItemLink link = itemLink(target);
    // Tested on the target after the search, not on the URL passed in. The flag is only ever
    // raised here, so whatever itemLink set otherwise stays.
    if (target.scheme().compare(QLatin1String("jorvane3"), Qt::CaseInsensitive) == 0)
        link.needsConfirmation = true;
    return link;
}

QList<EditorLinks::NotesLink> EditorLinks::notesLinks(const QString &text)
{
    QList<NotesLink> links;
    for (const LinkifiedText::Match &m : LinkifiedText::matches(text)) {
        QUrl url;
        if (m.link.startsWith(QLatin1String("tel://"))) {
            url = QUrl(QStringLiteral("tel:") +
                           QString::fromLatin1(QUrl::toPercentEncoding(m.link.mid(6))),
                       QUrl::StrictMode);
        } else {
            url = QUrl(m.link);
        }
        // A match without a valid URL is dropped, and its text stays plain in the note.
        if (url.isValid())
            links.append({m.start, m.length, url});
    }
    return links;
}

QString EditorLinks::notesHtml(const QString &text)
{
    const QList<NotesLink> links = notesLinks(text);
    const auto escaped = [](const QString &part) { return part.toHtmlEscaped(); };
    QString html;
    qsizetype at = 0;
    for (const NotesLink &link : links) {
        // A link that starts inside the previous anchor is skipped, since its text is already
        // written.
        if (link.start < at)
            continue;
        html += escaped(text.mid(at, link.start - at));
        // Both values go into one arg call. With chained calls, the "%2" of an encoded "%2B" in
        // the address would be taken for the second placeholder.
        html += QStringLiteral("<a href=\"%1\">%2</a>")
                    .arg(link.url.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                         escaped(text.mid(link.start, link.length)));
        at = link.start + link.length;
    }
    html += escaped(text.mid(at));
    // Without pre-wrap, HTML would collapse the note's line breaks and runs of spaces.
    return QStringLiteral("<p style=\"white-space: pre-wrap; margin: 0\">") + html +
           QStringLiteral("</p>");
}

} // namespace jv
