// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemLinks.h"

#include "ItemStoreServices.h"
#include "JVItem.h"
#include "JVUser.h"
#include "SettingsKeys.h"

#include <QRegularExpression>

#include <algorithm>

namespace jv {

namespace {

// Gathers a task's links in two passes over its text and merges them with the links stored beside
// it. `linksInText` first takes whole words with a scheme other than http(s), then appends what
// the detector finds: `webLinks` claims spans of text, and `phoneNumbers` adds numbers where no
// web link lies. Text becomes a QUrl through `parsedUrl`, which answers an empty URL for what it
// rejects, and `itemLink` adds the confirmation flag. `reminderAttachmentURLs` puts all sources in
// order. `URLs` stores the outcome in the item store's cache, which keeps bare URLs, so
// `URLsCache` computes the flags again.
QUrl parsedUrl(const QString &text)
{
    // "tel://0301234567" would make the number a host, which QUrl reads as an IPv4 address
    // ("0.12.20.229"): phone and message links carry the number as the path instead.
    static const QRegularExpression phoneWithSlashes(QStringLiteral("^(tel|sms)://"),
                                                     QRegularExpression::CaseInsensitiveOption);
    QString normalized = text;
    if (const QRegularExpressionMatch m = phoneWithSlashes.match(text); m.hasMatch())
        normalized = m.captured(1) + QLatin1Char(':') + text.mid(m.capturedEnd());
    const QUrl url(normalized, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return {};
    return url;
}

// Text that does not parse is dropped silently, so callers may pass candidates without checking
// them first.
void appendParsed(QList<ItemLink> &links, const QString &text)
{
    const QUrl url = parsedUrl(text);
    if (!url.isEmpty())
        links.append(itemLink(url));
}

// --- the detector pass: web links and phone numbers, in text order ---

struct Match
{
    // The span is half-open, from `start` up to but not including `end`, in QString positions.
    qsizetype start = 0;
    qsizetype end = 0;
    // For a phone number this holds the bare digits, with a leading "+" if international, until
    // `detectedLinks` puts "tel:" in front. In `webLinks` an empty value marks a span that is
    // claimed but yields no link.
    QString url;
};

// Spans that merely touch do not overlap: with [0,5) taken, [5,9) is free because 5 < 5 is false.
bool overlaps(const QList<Match> &taken, qsizetype start, qsizetype end)
{
    return std::any_of(taken.cbegin(), taken.cend(),
                       [&](const Match &m) { return start < m.end && m.start < end; });
}

// Sentence punctuation after a link is not part of it; a closing parenthesis is when the link
// opened one.
QString trimmedLink(QString text)
{
    while (!text.isEmpty()) {
        const QChar last = text.back();
        if (QStringLiteral(".,;:!?'\"").contains(last)) {
            text.chop(1);
        } else if ((last == QLatin1Char(')') && text.count(QLatin1Char('(')) < text.count(last)) ||
                   (last == QLatin1Char(']') && text.count(QLatin1Char('[')) < text.count(last))) {
            text.chop(1);
        } else {
            break;
        }
    }
    return text;
}

QList<Match> webLinks(const QString &text)
{
    static const QRegularExpression schemeLink(QStringLiteral("\\b[a-z][a-z0-9+.-]*://[^\\s<>\"]+"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression www(QStringLiteral("\\bwww\\.[^\\s<>\"]+"),
                                        QRegularExpression::CaseInsensitiveOption);
    // Mail addresses are links too, but not web links: their domains must not come out as such.
    static const QRegularExpression mail(QStringLiteral("[\\w.%+-]+@[\\w-]+(?:\\.[\\w-]+)+"));
    // The lookbehind keeps a match from starting inside a word or right after "@", "." or "-". The
    // fixed list of endings keeps names such as "notes.txt" from becoming links, and the closing
    // word boundary stops "com" from matching in "example.community".
    static const QRegularExpression domain(
        QStringLiteral("(?<![\\w@.-])(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\\.)+"
                       "(?:com|org|net|edu|gov|info|io|app|dev|eu|de|uk|fr|ch|at|nl)\\b"
                       "(?:/[^\\s<>\"]*)?"),
        QRegularExpression::CaseInsensitiveOption);

    // Spans already claimed (links of any scheme, mail addresses) hide what lies inside them.
    QList<Match> taken;
    QList<Match> links;
    // Runs one expression over the whole text and records the matches that hit no earlier claim.
    // `link` turns the matched text into a URL, or into an empty string to block the span without
    // producing a link.
    const auto claim = [&](const QRegularExpression &expression, auto link) {
        for (auto it = expression.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString matched = trimmedLink(m.captured());
            // The end is counted from the trimmed text, so punctuation cut off by `trimmedLink`
            // lies outside the span.
            const Match found{m.capturedStart(), m.capturedStart() + matched.size(), link(matched)};
            if (overlaps(taken, found.start, found.end))
                continue;
            // The span is claimed before the URL is looked at, so that blocked matches also hide
            // their contents from later expressions.
            taken.append(found);
            if (!found.url.isEmpty())
                links.append(found);
        }
    };
    claim(schemeLink, [](const QString &m) -> QString {
        return m.toLower().startsWith(QLatin1String("http")) ? m : QString();
    });
    claim(www, [](const QString &m) -> QString { return QStringLiteral("http://") + m; });
    claim(mail, [](const QString &) -> QString { return QString(); });
    claim(domain, [](const QString &m) -> QString { return QStringLiteral("http://") + m; });
    // The claims append expression by expression, so text order has to be restored here.
    std::sort(links.begin(), links.end(),
              [](const Match &a, const Match &b) { return a.start < b.start; });
    return links;
}

// Phone numbers as people write them: international ("+49 30 1234 5678"), national with a
// leading 0 ("030 12345678") or North American ("(555) 123-4567"); 7 to 15 digits. Dates and
// times are not phone numbers.
QList<Match> phoneNumbers(const QString &text, const QList<Match> &links)
{
    // Digit runs are taken whole (possessive), so a long run cannot make the match backtrack.
    static const QRegularExpression candidate(
        QStringLiteral("(?<![\\w+/.:-])\\+?(?:\\(\\d{1,5}\\)[ .-]?)?\\d++"
                       "(?:[ .-]\\d++|[ .-]?\\(\\d{1,5}\\)[ .-]?\\d++){0,5}(?![\\w/:-])"));
    // A separator before the last four digits is required: "555 123-4567" passes, "5551234567"
    // does not.
    static const QRegularExpression northAmerican(
        QStringLiteral("^\\(?\\d{3}\\)?[ .-]?\\d{3}[ .-]\\d{4}$"));
    QList<Match> numbers;
    for (auto it = candidate.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString number = m.captured().trimmed();
        QString digits;
        for (QChar c : number) {
            if (c.isDigit())
                digits.append(c);
        }
        // Only digits count towards the length, so "+49 30 1234 5678" has 12 and passes.
        if (digits.size() < 7 || digits.size() > 15)
            continue;
        const bool international = number.startsWith(QLatin1Char('+'));
        const bool national =
            number.startsWith(QLatin1Char('0')) || number.startsWith(QLatin1String("(0"));
        // The digit count alone is not enough: "12345678" has eight digits but neither "+", a
        // leading 0 nor the North American form, so it is skipped.
        if (!international && !national && !northAmerican.match(number).hasMatch())
            continue;
        if (overlaps(links, m.capturedStart(), m.capturedEnd()))
            continue;
        numbers.append({m.capturedStart(), m.capturedEnd(),
                        international ? QStringLiteral("+") + digits : digits});
    }
    return numbers;
}

QList<ItemLink> detectedLinks(const QString &text, bool findPhoneNumbers)
{
    const QList<Match> links = webLinks(text);
    QList<Match> all = links;
    if (findPhoneNumbers) {
        const QList<Match> phones = phoneNumbers(text, links);
        for (const Match &phone : phones)
            all.append({phone.start, phone.end, QStringLiteral("tel:") + phone.url});
    }
    // Web links and phone numbers are each in text order already; sorting the joined list
    // interleaves them by position.
    std::stable_sort(all.begin(), all.end(),
                     [](const Match &a, const Match &b) { return a.start < b.start; });

    QList<ItemLink> result;
    for (const Match &match : all) {
        // One number gives two neighbouring entries: "tel:+493012345678" is followed by
        // "sms:+493012345678".
        if (match.url.startsWith(QLatin1String("tel:"))) {
            const QString number = match.url.mid(4);
            appendParsed(result, match.url);
            appendParsed(result, QStringLiteral("sms:") + number);
        } else if (match.url.toLower().startsWith(QLatin1String("http"))) {
            appendParsed(result, match.url);
        }
    }
    return result;
}

// The part of a title or of notes searched for links: all of it when short, else the words
// that end before `kMaxLinkScanLength`, so that no link is read cut in two.
QString scannedForLinks(const QString &text)
{
    if (text.size() <= kMaxLinkScanLength)
        return text;
    // Reading `text.at(end)` is within range because the text is longer than the limit here. If
    // the character at the limit is a space, the word before it is complete and kept; otherwise
    // the cut moves back to the previous space. A single unbroken word longer than the limit
    // leaves `end` at 0, and nothing is searched.
    qsizetype end = kMaxLinkScanLength;
    while (end > 0 && !text.at(end).isSpace())
        --end;
    return text.left(end);
}

// The ATTACH addresses of a reminder.
QList<QUrl> attachmentUrls(const calstore::Reminder &reminder)
{
    return reminder.attachments;
}

} // namespace

bool linkNeedsConfirmation(const QUrl &url)
{
    static const QStringList direct = {
        QStringLiteral("http"),  QStringLiteral("https"),   QStringLiteral("mailto"),
        QStringLiteral("tel"),   QStringLiteral("sms"),     QStringLiteral("message"),
        QStringLiteral("notes"), QStringLiteral("onenote"),
    };
    // A URL without a scheme is not in the list either, so it needs confirmation. Attachments can
    // be of that kind, as they do not pass through `parsedUrl`.
    return !direct.contains(url.scheme().toLower());
}

ItemLink itemLink(const QUrl &url)
{
    return {url, linkNeedsConfirmation(url)};
}

QList<QUrl> linkUrls(const QList<ItemLink> &links)
{
    QList<QUrl> urls;
    urls.reserve(links.size());
    for (const ItemLink &link : links)
        urls.append(link.url);
    return urls;
}

QList<ItemLink> linksInText(const QString &text, bool phoneNumbers)
{
    // The user's setting can only switch phone numbers off; it never adds them when the caller did
    // not ask.
    const bool findPhoneNumbers =
        phoneNumbers && !JVUser::shared().boolValue(SettingsKey::ignorePhoneNumber);

    QList<ItemLink> links;
    static const QRegularExpression separators(QStringLiteral("\\s+"));
    for (const QString &word : text.split(separators, Qt::SkipEmptyParts)) {
        if (word.contains(QLatin1String("://"))) {
            // Web links are left to the detector pass below; taking them here as well would list
            // them twice.
            const QString lower = word.toLower();
            if (lower.startsWith(QLatin1String("http:")) ||
                lower.startsWith(QLatin1String("https:")) || word.startsWith(QLatin1Char('(')))
                continue;
            // A file in a task's text never becomes a button: opening it could run it.
            if (lower.startsWith(QLatin1String("file:")))
                continue;
            appendParsed(links, word);
        } else if (word.startsWith(QLatin1String("message:"))) {
            // The detector's scheme expression needs "://", so a "message:" link without slashes
            // is found only here.
            appendParsed(links, word);
        }
    }
    links.append(detectedLinks(text, findPhoneNumbers));
    return links;
}

GatheredLinks reminderAttachmentURLs(const JVItem *item,
                                     const ChunkedList<calstore::Reminder> &reminders)
{
    GatheredLinks result;
    if (!item)
        return result;

    // Without a matching reminder `found` stays false, but the item's own URL and texts are still
    // gathered.
    const auto reminder = std::find_if(reminders.cbegin(), reminders.cend(), [&](const auto &r) {
        return r.calendarItemIdentifier == item->identifier;
    });
    if (reminder != reminders.cend()) {
        for (const QUrl &url : attachmentUrls(*reminder)) {
            if (url.isValid() && !url.isEmpty())
                result.links.append(itemLink(url));
        }
        // The platform's app links and activities have no counterpart in the store.
        result.found = true;
    }

    if (!item->urlString.isEmpty())
        appendParsed(result.links, item->urlString);
    // A completed item keeps its web links and loses only the call and message links.
    const bool phoneNumbers = !item->isCompleted;
    // Title and notes are cut to the limit separately, so long notes never cost the title its
    // links. Duplicates are kept: a URL in both texts gives two entries.
    result.links.append(linksInText(scannedForLinks(item->title), phoneNumbers));
    result.links.append(linksInText(scannedForLinks(item->notes), phoneNumbers));
    return result;
}

GatheredLinks reminderAttachmentURLs(const JVItem *item)
{
    return reminderAttachmentURLs(item, ItemStoreServices::shared().remindersArray());
}

QList<ItemLink> URLsCache(const JVItem &item)
{
    if (item.identifier.isEmpty())
        return {};
    // A stored empty list is a hit too, so an item without links is not searched again.
    if (const auto cached = ItemStoreServices::shared().cachedURLs(item.identifier)) {
        QList<ItemLink> links;
        for (const QUrl &url : *cached)
            links.append(itemLink(url));
        return links;
    }
    return URLs(item);
}

QList<ItemLink> URLs(const JVItem &item)
{
    if (item.identifier.isEmpty())
        return {};
    const GatheredLinks gathered = reminderAttachmentURLs(&item);
    // A list gathered while the reminder was not among those fetched may lack its attachments.
    // Storing it would make `URLsCache` go on answering with the incomplete list.
    if (gathered.found)
        ItemStoreServices::shared().setCachedURLs(item.identifier, linkUrls(gathered.links));
    return gathered.links;
}

} // namespace jv
