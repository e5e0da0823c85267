// SPDX-License-Identifier: GPL-3.0-or-later

// The lookups task rows and calendar cells make again and again, answered from caches: a
// list's colour, whether its account is Exchange, a task's links and its attachment thumbnail.

#include "itemstore/CalendarColorCache.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/ColorUtils.h"
#include "model/ItemLinks.h"

namespace jv {

// Answers from memory first and does the slower work on a miss, except for thumbnails, which are
// read from the cache alone. A colour comes from memory, then the store, then the colours saved on
// disk, and last a default. Uncertain answers are not cached here, so a later call can still find
// the real one.
QColor JVData::calendarColorForIdentifier(const QString &identifier, bool isReminderList)
{
    if (const std::optional<QColor> cached = m_readOnlyCachedCalendarColor.value(identifier))
        return *cached;
    JVDB &store = JVDB::shared();
    const std::optional<calstore::Calendar> calendar =
        isReminderList ? store.calendarForListIdentifier(identifier)
                       : store.eventCalendarForIdentifier(identifier);
    if (calendar && calendar->color) {
        const QColor color = calendarColor(&*calendar);
        // Both caches are filled together. The check at the top reads only the read-only one, so
        // without the second insert each call would go to the store again.
        m_cachedCalendarColor.insert(identifier, color);
        m_readOnlyCachedCalendarColor.insert(identifier, color);
        return color;
    }
    if (m_diskCachedCalendarColor.isEmpty())
        loadCalendarColorCache();
    if (const auto saved = m_diskCachedCalendarColor.constFind(identifier);
        saved != m_diskCachedCalendarColor.cend())
        return *saved;
    return defaultItemColor();
}

bool JVData::isExchangeCalendar(const QString &identifier)
{
    if (const std::optional<bool> cached = m_cachedExchangeBool.value(identifier))
        return *cached;
    const std::optional<calstore::Calendar> calendar =
        JVDB::shared().calendarForListIdentifier(identifier);
    // Unknown is not cached as false, so the list gets its real answer once the store knows it.
    if (!calendar)
        return false;
    const bool exchange = calendar->source.sourceType == calstore::SourceType::Exchange;
    m_cachedExchangeBool.insert(identifier, exchange);
    return exchange;
}

QList<QUrl> JVData::cachedURLsForItem(const QString &key, const JVItem &item)
{
    // The key alone decides a hit; `item` is not looked at then, so changed links show only after
    // the entry is gone.
    if (const std::optional<QList<QUrl>> cached = m_cachedURLs.value(key))
        return *cached;
    const GatheredLinks gathered = reminderAttachmentURLs(&item);
    const QList<QUrl> urls = linkUrls(gathered.links);
    if (gathered.found)
        m_cachedURLs.insert(key, urls);
    return urls;
}

std::optional<QImage> JVData::attachmentThumbnail(const QString &key) const
{
    return m_cachedAttachmentThumbnails.value(key);
}

} // namespace jv
