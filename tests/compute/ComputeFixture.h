// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Shared helpers of the list-computation tests: a fixed clock and today, the model's view state,
// an in-memory stand-in for the item store and the coordinator, settings that are put back
// after each test, and short builders for tasks, events, lists and rules.

#include "compute/ComputeServices.h"
#include "itemstore/JVData.h"
#include "itemstore/TagOrder.h"
#include "model/ItemStoreServices.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "model/List.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"

#include <QDateTime>
#include <QSet>
#include <QVariantMap>

#include <memory>

namespace jv::test {

// Without a time zone argument QDateTime uses local time, so expected dates follow the zone of the
// machine running the test.
inline QDateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// Gives the same local moment in the seconds that the date fields of JVItem hold, so the result
// can be passed straight to the builders below.
inline qint64 secs(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return toReferenceSeconds(local(year, month, day, hour, minute, second));
}

// The model's view state, with lists, a list order and list titles of the test's choosing.
class TestItemStore : public DefaultItemStoreServices
{
public:
    // Tests fill these fields directly. FakeComputeServices reads lists and order from this same
    // object, so one assignment reaches both services.
    QList<List> lists;
    QStringList order;
    QMap<QString, QVariantMap> connected;
    QMap<QString, QStringList> attachments;

    QList<List> listsArray() const override { return lists; }
    QMap<QString, QStringList> attachmentsData() const override { return attachments; }
    QStringList listOrder() const override { return order; }
    QMap<QString, QVariantMap> connectedLists() const override { return connected; }

protected:
    QStringList currentTagsArray() const override { return TagOrder::tagsArray(); }
};

// The item store, view state, coordinator and timer as the computations see them.
class FakeComputeServices : public ComputeServices
{
public:
    // The store is shared, not copied, and can't be exchanged later. Today and the week and month
    // windows are asked from it, so they can't drift apart from what the model sees.
    explicit FakeComputeServices(std::shared_ptr<TestItemStore> store)
        : m_store(std::move(store))
    {}

    QList<JVItem> tasks;
    QList<JVItem> events;
    // The one setting here that the code under test can write back, through
    // setStandardEventsDate(); a test can both preset it and check it afterwards.
    std::optional<QDateTime> anchor;
    bool selectedEventCalendars = true;
    bool eventsDelivered = true;
    int refreshes = 0;
    QHash<QString, QString> titles;
    bool reminderLists = true;
    std::optional<int> eventCount; // none: the counter never reports
    struct EventCountRequest
    {
        QDateTime date;
        bool timed = false;
        bool allDay = false;
    };
    // A request is noted whether or not it is answered, so a test can check the day and both flags
    // even with eventCount unset.
    QList<EventCountRequest> eventCountRequests;
    int view = 0;
    std::optional<List> list;
    std::optional<QDateTime> shownDate;
    std::optional<QDateTime> weekView;
    std::optional<QDateTime> monthView;
    QList<JVItem> viewItems;
    QList<std::pair<int, QStringList>> badges;
    QList<QDateTime> timers;
    // Mutable because shareText() is const but still has to record its arguments.
    mutable QList<std::pair<QList<JVItem>, bool>> shared; // what was handed to the share text

    ItemArray tasksArray() const override { return tasks; }
    ItemArray eventsArray() const override { return events; }
    QList<List> listsArray() const override { return m_store->lists; }
    std::optional<QDateTime> standardEventsDate() const override { return anchor; }
    void setStandardEventsDate(const std::optional<QDateTime> &date) override { anchor = date; }
    bool hasSelectedEventCalendars() const override { return selectedEventCalendars; }
    bool eventsUpdated() const override { return eventsDelivered; }
    void refreshData() override { ++refreshes; }
    QStringList refreshListOrder() override { return m_store->order; }
    QString listTitleForIdentifier(const QString &identifier) const override
    {
        // An identifier without an entry gives an empty title.
        return titles.value(identifier);
    }
    bool hasReminderLists() const override { return reminderLists; }
    void countEventsForDay(const QDateTime &date, bool timed, bool allDay,
                           const std::function<void(int)> &report) override
    {
        // Recorded before reporting, so the callback already finds its own request in the list.
        // The report runs inside this call, not later.
        eventCountRequests.append({date, timed, allDay});
        if (eventCount)
            report(*eventCount);
    }

    // The date functions from here to monthStartDate() pass on to the store, so computations run
    // against the model's own window rules rather than values made up by the test.
    std::optional<QDateTime> today() const override { return m_store->today(); }
    std::optional<QDateTime> startingDateThisWeek() const override
    {
        return m_store->startingDateThisWeek();
    }
    std::optional<QDateTime> startingDateThisMonth() const override
    {
        return m_store->startingDateThisMonth();
    }
    std::optional<QDateTime> weekStartDate(const QDateTime &date,
                                           bool considerNext7Days) const override
    {
        return m_store->weekStartDate(date, considerNext7Days);
    }
    std::optional<QDateTime> monthStartDate(const QDateTime &date,
                                            bool considerNext5Weeks) const override
    {
        return m_store->monthStartDate(date, considerNext5Weeks);
    }
    int currentView() const override { return view; }
    std::optional<List> currentList() const override { return list; }
    std::optional<QDateTime> currentDate() const override { return shownDate; }
    std::optional<QDateTime> startingDateWeekView() const override { return weekView; }
    std::optional<QDateTime> startingDateMonthView() const override { return monthView; }
    QList<JVItem> currentListItems() const override { return viewItems; }
    // Behaves as if no edit were pending: the items come back unchanged and the list is ignored.
    QList<JVItem> itemsWithPendingEdits(const QList<JVItem> &items, const List &) const override
    {
        return items;
    }
    void applyAppIconBadge(int count, const QStringList &identifiers) override
    {
        badges.append({count, identifiers});
    }
    // Just notes the date. No timer runs, so nothing fires during a test.
    void startDueDateTimer(const QDateTime &date) override { timers.append(date); }
    QString relativeWeekText(const QDateTime &) const override
    {
        // A fixed text for any date, so expected headings don't depend on the clock or the
        // language.
        return QStringLiteral("This Week");
    }
    QString relativeMonthText(const QDateTime &) const override
    {
        return QStringLiteral("Next Month");
    }
    QString shareText(const QList<JVItem> &items, bool hideCompletedSubtasks) const override
    {
        // Keeps the items as well as the flag, since the returned text holds nothing but the
        // titles, one per line. The local "titles" below hides the field of the same name.
        shared.append({items, hideCompletedSubtasks});
        QStringList titles;
        for (const JVItem &item : items)
            titles.append(item.title);
        return titles.join(u'\n');
    }

private:
    std::shared_ptr<TestItemStore> m_store;
};

// One test's world: the clock stands at `now`, today is its day, nothing is stored in the
// settings beyond what the test writes (put back by `reset()`).
class ComputeWorld
{
public:
    // Must stay declared before the services: members are initialised in this order, and the
    // services are built from the store.
    std::shared_ptr<TestItemStore> store = std::make_shared<TestItemStore>();
    std::shared_ptr<FakeComputeServices> services = std::make_shared<FakeComputeServices>(store);

    explicit ComputeWorld(const QDateTime &now)
        : m_clock(now)
    {
        JVUser::shared().registerDefaults();
        ItemStoreServices::install(store);
        ComputeServices::install(services);
        // Today is the start of the day, not the moment of the clock. It is set once the defaults
        // are registered, since settings shape the windows derived from it.
        setToday(now.date().startOfDay());
        // The tags belong to a shared object that outlives this one, so they are cleared here and
        // again in the destructor.
        JVData::shared().setCurrentTagsArray({});
    }

    ~ComputeWorld()
    {
        // Removing a key lets its registered default show through again. The manual clock is a
        // member and is still in place while this body runs.
        for (const QString &key : std::as_const(m_keys))
            JVUser::shared().defaults().removeObjectForKey(key);
        JVData::shared().setCurrentTagsArray({});
        ComputeServices::install(nullptr);
        ItemStoreServices::install(nullptr);
    }

    // A copy would uninstall the services and remove the settings in its own destructor while the
    // first object was still in use.
    ComputeWorld(const ComputeWorld &) = delete;
    ComputeWorld &operator=(const ComputeWorld &) = delete;

    void set(const QString &key, const QVariant &value)
    {
        // Remembered so that the destructor can remove it; a value written past this function
        // would stay for the next test. Setting one key twice is fine, as the set holds it once.
        m_keys.insert(key);
        JVUser::shared().defaults().setValue(key, value);
    }

    // Today and the windows derived from it (after the settings that shape them were set).
    void setToday(const std::optional<QDateTime> &today) { store->setToday(today); }
    void clearToday()
    {
        // The model keeps its windows when today is cleared; a fresh state has none.
        auto fresh = std::make_shared<TestItemStore>();
        // The four fields a test fills are carried over by hand; a field added to TestItemStore
        // needs a line here too.
        fresh->lists = store->lists;
        fresh->order = store->order;
        fresh->connected = store->connected;
        fresh->attachments = store->attachments;
        store = fresh;
        // The old fake holds on to the old store, so it has to be replaced too. Its tasks, events,
        // settings and records are not carried over: call clearToday() before filling them, and
        // don't keep pointers to the old objects.
        services = std::make_shared<FakeComputeServices>(store);
        ItemStoreServices::install(store);
        ComputeServices::install(services);
    }

    // Moves the clock but not today. A test that crosses midnight has to call setToday() as well
    // if the model is to notice.
    void setNow(const QDateTime &now) { m_clock.set(now); }

private:
    ScopedManualClock m_clock;
    QSet<QString> m_keys;
};

// --- builders

inline JVItem task(const QString &identifier, qint64 due = 0)
{
    JVItem item;
    item.identifier = identifier;
    item.externalIdentifier = identifier;
    item.title = identifier;
    item.isTask = true;
    // The same identifier and title as plainList(), so a task from here belongs to that list
    // without further setup.
    item.calendarJVIdentifier = QStringLiteral("L1");
    item.calendarTitle = QStringLiteral("Home");
    item.dueDateInt = due;
    return item;
}

// Mind the order of the arguments: the completion comes before the optional due date.
inline JVItem completedTask(const QString &identifier, qint64 completion, qint64 due = 0)
{
    JVItem item = task(identifier, due);
    item.isCompleted = true;
    item.completionDateInt = completion;
    return item;
}

inline JVItem calendarEvent(const QString &identifier, qint64 start, qint64 end)
{
    JVItem item;
    item.identifier = identifier;
    item.externalIdentifier = identifier;
    item.title = identifier;
    item.isTask = false;
    item.calendarJVIdentifier = QStringLiteral("C1");
    item.startDateInt = start;
    // An event's end is kept in the field that holds a task's due date.
    item.dueDateInt = end;
    return item;
}

// Keeps the order of the items, so a comparison checks sorting as well as content.
inline QStringList identifiers(const QList<JVItem> &items)
{
    QStringList result;
    for (const JVItem &item : items)
        result.append(item.identifier);
    return result;
}

inline QStringList identifiers(const QList<const JVItem *> &items)
{
    QStringList result;
    // The pointers are followed without a check, so the list must not contain null.
    for (const JVItem *item : items)
        result.append(item->identifier);
    return result;
}

inline QVariantMap rule(std::initializer_list<std::pair<const char *, QVariant>> fields)
{
    QVariantMap map;
    // A key given twice keeps its last value, as insert() replaces the earlier one.
    for (const auto &[key, value] : fields)
        map.insert(QString::fromLatin1(key), value);
    return map;
}

inline List smartList(const QList<QVariantMap> &filters)
{
    List list;
    list.identifier = QStringLiteral("S1");
    list.title = QStringLiteral("Smart");
    list.type = ListType::NewFilter;
    // The rules are stored in the order given, typically built with rule() above.
    list.filters = filters;
    return list;
}

inline List plainList(const QStringList &sorts = {})
{
    List list;
    list.identifier = QStringLiteral("L1");
    list.title = QStringLiteral("Home");
    list.type = ListType::Single;
    // With no sorts given, the list keeps the value a new List starts with instead of having an
    // empty one assigned.
    if (!sorts.isEmpty())
        list.sorts = sorts;
    return list;
}

} // namespace jv::test
