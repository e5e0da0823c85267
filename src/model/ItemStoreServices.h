// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "List.h"
#include "platform/ChunkedList.h"
#include "platform/calstore/CalendarTypes.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <mutex>
#include <optional>

namespace jv {

// What the core model reads and calls of the item store and of its application-wide view
// state. The composition root installs the item store's implementation; until then, and in
// programs without an item store, `DefaultItemStoreServices` answers: no lists, no fetch
// running, no calendar for new tasks, and a view state of its own.
//
// All members are called on the caller's thread without a lock.
class ItemStoreServices
{
public:
    virtual ~ItemStoreServices() = default;

    // The installed services (the default ones until something is installed).
    static ItemStoreServices &shared();
    // Installs the services for the whole process; nullptr restores the default ones.
    static void install(std::shared_ptr<ItemStoreServices> services);

    // --- the item store ---
    // The lists, smart lists, folders and separators in sidebar order; empty before the first
    // fetch.
    virtual QList<List> listsArray() const = 0;
    // List identifiers in sidebar order; may be empty.
    virtual QStringList listOrder() const = 0;
    // Reminder-list identifier (or event-calendar identifier) to a dictionary holding "title".
    virtual QMap<QString, QVariantMap> connectedLists() const = 0;
    virtual QMap<QString, QVariantMap> connectedCalendars() const = 0;
    // The reminders of the last completed fetch, in fetch order; empty before the first one.
    virtual ChunkedList<calstore::Reminder> remindersArray() const = 0;
    // True while a fetch of the calendar store runs.
    virtual bool isRunning() const = 0;
    // The identifier of the reminder calendar that receives new tasks, or none.
    virtual std::optional<QString> defaultCalendarForNewTasks() const = 0;
    // The first list identifier whose mapped calendar identifier is `calendarIdentifier`;
    // `listToCalendar` replaces the store's own map when given.
    virtual std::optional<QString> listIdentifierForCalendarIdentifier(
        const QString &calendarIdentifier,
        const std::optional<QMap<QString, QString>> &listToCalendar = std::nullopt) const = 0;

    // --- the view state ---
    // 00:00 of the current day; absent before the view state is set up. Setting a present
    // value also recomputes the three windows below; an absent one leaves them as they are.
    virtual std::optional<QDateTime> today() const = 0;
    virtual void setToday(const std::optional<QDateTime> &today) = 0;
    virtual std::optional<QDateTime> startingDateThisWeek() const = 0;
    virtual std::optional<QDateTime> startingDateThisMonth() const = 0;
    virtual std::optional<QDateTime> startingDateThisMonthNextConsidered() const = 0;
    // With `considerNext5Weeks` false: 00:00 of the first day of the date's month. With it true
    // and "next5Weeks" on: the start of the date's week by "v3StartWeek".
    virtual std::optional<QDateTime> monthStartDate(const QDateTime &date,
                                                    bool considerNext5Weeks) const = 0;
    // Set by the per-item data writers when they had to create "jorvaneData"; read by the
    // settings sync before it uploads its tasks file.
    virtual bool tasksEditedLocallyCheckingForCloudSync() const = 0;
    virtual void setTasksEditedLocallyCheckingForCloudSync(bool edited) = 0;
    // The colour of a list (`isReminderList`) or event calendar; never invalid.
    virtual QColor calendarColorForIdentifier(const QString &identifier,
                                              bool isReminderList) const = 0;
    // True when the calendar belongs to an Exchange account.
    virtual bool isExchangeCalendar(const QString &identifier) const = 0;
    // "v3Tags" when it is a non-empty list of texts, else the tags in use.
    virtual QStringList sortedTags() const = 0;
    // Attachment names by an item's stable identifier.
    virtual QMap<QString, QStringList> attachmentsData() const = 0;
    // The cache of an item's links by its `identifier` (safe from any thread).
    virtual std::optional<QList<QUrl>> cachedURLs(const QString &identifier) const = 0;
    virtual void setCachedURLs(const QString &identifier, const QList<QUrl> &urls) = 0;
};

// The answers of a program without an item store; the view state is kept here.
class DefaultItemStoreServices : public ItemStoreServices
{
public:
    QList<List> listsArray() const override { return {}; }
    QStringList listOrder() const override { return {}; }
    QMap<QString, QVariantMap> connectedLists() const override { return {}; }
    QMap<QString, QVariantMap> connectedCalendars() const override { return {}; }
    ChunkedList<calstore::Reminder> remindersArray() const override { return {}; }
    bool isRunning() const override { return false; }
    std::optional<QString> defaultCalendarForNewTasks() const override { return std::nullopt; }
    std::optional<QString> listIdentifierForCalendarIdentifier(
        const QString &calendarIdentifier,
        const std::optional<QMap<QString, QString>> &listToCalendar) const override;

    std::optional<QDateTime> today() const override { return m_today; }
    void setToday(const std::optional<QDateTime> &today) override;
    std::optional<QDateTime> startingDateThisWeek() const override { return m_weekStart; }
    std::optional<QDateTime> startingDateThisMonth() const override { return m_monthStart; }
    std::optional<QDateTime> startingDateThisMonthNextConsidered() const override
    {
        return m_monthStartNextConsidered;
    }
    std::optional<QDateTime> monthStartDate(const QDateTime &date,
                                            bool considerNext5Weeks) const override;
    bool tasksEditedLocallyCheckingForCloudSync() const override { return m_tasksEdited; }
    void setTasksEditedLocallyCheckingForCloudSync(bool edited) override { m_tasksEdited = edited; }
    QColor calendarColorForIdentifier(const QString &identifier,
                                      bool isReminderList) const override;
    bool isExchangeCalendar(const QString &) const override { return false; }
    QStringList sortedTags() const override;
    QMap<QString, QStringList> attachmentsData() const override { return {}; }
    std::optional<QList<QUrl>> cachedURLs(const QString &identifier) const override;
    void setCachedURLs(const QString &identifier, const QList<QUrl> &urls) override;

    // The start of the week of `date` by "v3StartWeek" (or today's weekday when
    // `considerNext7Days`, "v3Next7Days" is on and today is set).
    std::optional<QDateTime> weekStartDate(const QDateTime &date, bool considerNext7Days) const;

protected:
    // The tags in use; the item store fills them from the fetched items.
    virtual QStringList currentTagsArray() const { return {}; }

private:
    std::optional<QDateTime> m_today;
    std::optional<QDateTime> m_weekStart;
    std::optional<QDateTime> m_monthStart;
    std::optional<QDateTime> m_monthStartNextConsidered;
    bool m_tasksEdited = false;
    mutable std::mutex m_cacheMutex;
    QMap<QString, QList<QUrl>> m_cachedURLs;
};

// The sort keys of a list: its own `sorts` when it has them, else "v3Sorts" when that is a
// list of texts, else the built-in order; "createdTimeA" and then "alphabetA" are appended
// when missing, so the result is never empty.
QStringList sortKeysForList(const List *list);

} // namespace jv
