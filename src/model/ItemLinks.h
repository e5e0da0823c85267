// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/ChunkedList.h"
#include "platform/calstore/CalendarTypes.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace jv {

class JVItem;

// The links of a task: its reminder's attachments, its own URL, and the links and phone numbers
// written into its title and notes, gathered in that order for the link buttons of the task row
// and the detail editor.
//
// Opening a link someone else wrote can run code (a .desktop file, an unknown scheme handler),
// so each gathered link says whether it may open at once: http, https, mailto, tel, sms, message
// and the notes and onenote activity links do; any other scheme opens only after the user
// confirmed the full URL, and an attachment that is a file (file: or no scheme at all) is
// then only shown in its folder. A file: URL written in a task's text is never gathered.
struct ItemLink
{
    QUrl url;
    bool needsConfirmation = false;
    friend bool operator==(const ItemLink &, const ItemLink &) = default;
};

// False for the schemes that open without asking (see above).
bool linkNeedsConfirmation(const QUrl &url);
ItemLink itemLink(const QUrl &url);
QList<QUrl> linkUrls(const QList<ItemLink> &links);

// Links in a text. Words that carry "://" with a scheme other than http(s) (and that do not start
// with "(") and words starting with "message:" come first; then, in text order, the http(s) links
// the detector finds (also "www." and bare domain names) and, when `phoneNumbers` is true and
// "ignorePhoneNumber" is off, a "tel:" and an "sms:" link for each phone number.
QList<ItemLink> linksInText(const QString &text, bool phoneNumbers);

struct GatheredLinks
{
    QList<ItemLink> links;
    bool found = false; // the item's reminder was among the fetched reminders
};

// How much of a title or of notes is searched for links: the words that lie wholly within the
// first `kMaxLinkScanLength` characters. The links are gathered on the GUI thread whenever a
// task is selected or edited, and searching megabytes of notes there froze the window.
inline constexpr qsizetype kMaxLinkScanLength = 100000;

// The links of an item: the attachments of its reminder in `reminders` (found by
// `calendarItemIdentifier` = the item's `identifier`), its `urlString`, then the links of its
// title and of its notes, up to `kMaxLinkScanLength` characters of each (phone numbers only
// while the item is open). Callers cache the list only when the reminder was found.
GatheredLinks reminderAttachmentURLs(const JVItem *item,
                                     const ChunkedList<calstore::Reminder> &reminders);
// The same over the item store's fetched reminders.
GatheredLinks reminderAttachmentURLs(const JVItem *item);

// The record's link accessors: `URLsCache` answers from the item store's cache when it can,
// `URLs` always gathers anew; both cache a list whose reminder was found. Empty without an
// `identifier`.
QList<ItemLink> URLsCache(const JVItem &item);
QList<ItemLink> URLs(const JVItem &item);

} // namespace jv
