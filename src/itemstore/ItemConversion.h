// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"
#include "platform/calstore/CalendarTypes.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace jv {

// Fetched records are indexed by their identifier in the store.
template<typename Record>
struct ChunkIndexByStoreIdentifier
{
    static constexpr bool indexed = true;
    template<typename Add>
    static void keys(const Record &record, Add &&add)
    {
        add(record.calendarItemIdentifier);
    }
};
template<>
struct ChunkIndexKeys<calstore::Reminder> : ChunkIndexByStoreIdentifier<calstore::Reminder>
{};
template<>
struct ChunkIndexKeys<calstore::Event> : ChunkIndexByStoreIdentifier<calstore::Event>
{};

// The positions of the fetched records whose identifier in the store is one of `identifiers`,
// found through the blocks' indexes.
template<typename Record>
QList<qsizetype> positionsOfRecords(const ChunkedList<Record> &records,
                                    const QSet<QString> &identifiers)
{
    return records.positionsWithKeys(identifiers, [&identifiers](const Record &record) {
        return identifiers.contains(record.calendarItemIdentifier);
    });
}

// The reminders of a fetch: shared in slices like the items made of them, so that a fetch of
// a few changed reminders copies only the few reminders next to them.
using ReminderArray = ChunkedList<calstore::Reminder>;
// The occurrences of events of a fetch, in the order of their start.
using EventArray = ChunkedList<calstore::Event>;

// What converting fetched reminders and events into items reads besides the objects
// themselves. Taken on the main thread when a refresh cycle starts, so the conversion on the
// worker reads no shared state of the item store.
struct ItemConversionContext
{
    // Every calendar of the store by its calendar identifier; an item whose calendar is
    // missing gives no item.
    QHash<QString, calstore::Calendar> calendars;
    // List (or calendar) identifier to the store's calendar identifier.
    QMap<QString, QString> calendarIdentifiers;
    std::optional<QDateTime> startingDateThisWeek;
    std::optional<QDateTime> startingDateThisMonth;
    qint64 recurringTasksFuture = 0;              // "recurringTasksFuture"
    bool readRemindersTags = false;               // "readRemindersTags"
    bool identifierBugSetting = false;            // "catalinaIdentifierBug" of this device
    QSet<QString> hiddenCalendarEventIdentifiers; // "hiddenCalendarEventIdentifiers"

    bool operator==(const ItemConversionContext &) const = default;

    // The settings as they stand now; calendars, map and windows are the caller's to fill.
    static ItemConversionContext withCurrentSettings();
    void setCalendars(const QList<calstore::Calendar> &calendars);
};

// Fetched reminders and events as items. Pure: runs on any thread.
namespace ItemConversion {

// One item per reminder whose calendar is known, in input order; a repeating reminder is
// followed by items for its coming occurrences when "recurringTasksFuture" asks for them,
// each identified by the reminder and its date (see futureOccurrenceIdentifier).
// The tags read (with "readRemindersTags" on) are added to `seenTags` when given.
QList<JVItem> itemsFromReminders(std::span<const calstore::Reminder> reminders,
                                 const ItemConversionContext &context,
                                 QSet<QString> *seenTags = nullptr);
inline QList<JVItem> itemsFromReminders(const QList<calstore::Reminder> &reminders,
                                        const ItemConversionContext &context,
                                        QSet<QString> *seenTags = nullptr)
{
    return itemsFromReminders(std::span(reminders.constData(), size_t(reminders.size())), context,
                              seenTags);
}

// One item per event that is neither hidden nor without a known calendar, in input order.
QList<JVItem> itemsFromEvents(std::span<const calstore::Event> events,
                              const ItemConversionContext &context);
inline QList<JVItem> itemsFromEvents(const QList<calstore::Event> &events,
                                     const ItemConversionContext &context)
{
    return itemsFromEvents(std::span(events.constData(), size_t(events.size())), context);
}

// The identifier of a coming occurrence of a repeating reminder: a name-based UUID of the
// reminder's identifier and the occurrence's date by the rule (seconds since 2001), the same
// at every conversion.
QString futureOccurrenceIdentifier(const QString &reminderIdentifier, qint64 ruleSeconds);

// The key a hidden event is listed under: its external identifier, followed for a repeating
// event by its end in whole seconds since 2001.
QString hiddenEventKey(const QString &externalIdentifier, bool repeats, qint64 endSeconds);

// The list identifier the map gives the calendar: the first key, in the map's order, whose
// value is the calendar identifier; empty values count as no entry.
std::optional<QString> listIdentifierForCalendarIdentifier(const QString &calendarIdentifier,
                                                           const QMap<QString, QString> &map);

} // namespace ItemConversion
} // namespace jv
