// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ComputeTypes.h"
#include "model/List.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace jv {

// What the list computations read and ask of the rest of the system: the item store and its
// view state, the edit transactions' pending edits, the coordinator's badge, the due-date
// timer and three texts of the reports. `StoreComputeServices` answers for the application;
// tests install their own.
//
// Called on the caller's thread without a lock; in the application that is the main thread.
class ComputeServices
{
public:
    virtual ~ComputeServices() = default;

    static ComputeServices &shared();
    // Installs the services for the whole process; nullptr restores the default ones.
    static void install(std::shared_ptr<ComputeServices> services);

    // --- the item store ---
    virtual ItemArray tasksArray() const = 0;  // published tasks
    virtual ItemArray eventsArray() const = 0; // published calendar events
    virtual QList<List> listsArray() const = 0;
    // The anchor of the event fetch (events from 3 months before to 9 months after it).
    virtual std::optional<QDateTime> standardEventsDate() const = 0;
    virtual void setStandardEventsDate(const std::optional<QDateTime> &date) = 0;
    // False only when every event calendar is excluded.
    virtual bool hasSelectedEventCalendars() const = 0;
    // The event half of the last fetch has been delivered (no event fetch under way).
    virtual bool eventsUpdated() const = 0;
    virtual void refreshData() = 0;
    // The reminder-list identifiers in the user's order, brought up to date first.
    virtual QStringList refreshListOrder() = 0;
    // The title of a reminder list; empty when there is none.
    virtual QString listTitleForIdentifier(const QString &identifier) const = 0;
    // The calendar store has at least one reminder list.
    virtual bool hasReminderLists() const = 0;
    // Counts the events of the date's day (timed and/or all-day ones) and reports the number
    // through `report`, before returning; never reports when no event calendar can be asked.
    virtual void countEventsForDay(const QDateTime &date, bool timed, bool allDay,
                                   const std::function<void(int)> &report) = 0;

    // --- the view state ---
    virtual std::optional<QDateTime> today() const = 0;
    virtual std::optional<QDateTime> startingDateThisWeek() const = 0;
    virtual std::optional<QDateTime> startingDateThisMonth() const = 0;
    virtual std::optional<QDateTime> weekStartDate(const QDateTime &date,
                                                   bool considerNext7Days) const = 0;
    virtual std::optional<QDateTime> monthStartDate(const QDateTime &date,
                                                    bool considerNext5Weeks) const = 0;
    virtual int currentView() const = 0;
    virtual std::optional<List> currentList() const = 0;
    virtual std::optional<QDateTime> currentDate() const = 0;
    virtual std::optional<QDateTime> startingDateWeekView() const = 0;
    virtual std::optional<QDateTime> startingDateMonthView() const = 0;
    virtual QList<JVItem> currentListItems() const = 0;

    // --- the edit transactions ---
    // The items with the edits still queued laid over them.
    virtual QList<JVItem> itemsWithPendingEdits(const QList<JVItem> &items,
                                                const List &list) const = 0;

    // --- the coordinator and the notifications ---
    // Stores the badge count and the counted tasks and shows the count on the launcher.
    virtual void applyAppIconBadge(int count, const QStringList &identifiers) = 0;
    // Arms a one-shot timer that makes the store fetch again at `date`.
    virtual void startDueDateTimer(const QDateTime &date) = 0;
    // The moment a due-date timer was last armed for through these services. The stored
    // "firstUpcomingDate" outlives the program, its timer does not: a moment stored by an
    // earlier run has no timer in this one until it is armed here.
    std::optional<QDateTime> armedDueDate() const { return m_armedDueDate; }
    void setArmedDueDate(const QDateTime &date) { m_armedDueDate = date; }

    // --- the texts of the reports ---
    virtual QString relativeWeekText(const QDateTime &date) const = 0;
    virtual QString relativeMonthText(const QDateTime &date) const = 0;
    // The plain text of items as they are shared (notes, subtasks and list titles included).
    virtual QString shareText(const QList<JVItem> &items, bool hideCompletedSubtasks) const = 0;

private:
    std::optional<QDateTime> m_armedDueDate;
};

// The services of the application: the item store (`JVDB`, `JVData`, `StoreBridge`), the edit
// transactions' overlay and the notifications' due-date timer. What has no owner yet answers
// as a program without it would: no event count, no badge, plain relative texts.
class StoreComputeServices : public ComputeServices
{
public:
    ItemArray tasksArray() const override;
    ItemArray eventsArray() const override;
    QList<List> listsArray() const override;
    std::optional<QDateTime> standardEventsDate() const override;
    void setStandardEventsDate(const std::optional<QDateTime> &date) override;
    bool hasSelectedEventCalendars() const override;
    bool eventsUpdated() const override;
    void refreshData() override;
    QStringList refreshListOrder() override;
    QString listTitleForIdentifier(const QString &identifier) const override;
    bool hasReminderLists() const override;
    void countEventsForDay(const QDateTime &day, bool includeTimed, bool includeAllDay,
                           const std::function<void(int)> &completion) override;

    std::optional<QDateTime> today() const override;
    std::optional<QDateTime> startingDateThisWeek() const override;
    std::optional<QDateTime> startingDateThisMonth() const override;
    std::optional<QDateTime> weekStartDate(const QDateTime &date,
                                           bool considerNext7Days) const override;
    std::optional<QDateTime> monthStartDate(const QDateTime &date,
                                            bool considerNext5Weeks) const override;
    int currentView() const override;
    std::optional<List> currentList() const override;
    std::optional<QDateTime> currentDate() const override;
    std::optional<QDateTime> startingDateWeekView() const override;
    std::optional<QDateTime> startingDateMonthView() const override;
    QList<JVItem> currentListItems() const override;

    QList<JVItem> itemsWithPendingEdits(const QList<JVItem> &items,
                                        const List &list) const override;
    void applyAppIconBadge(int, const QStringList &) override {}
    void startDueDateTimer(const QDateTime &date) override;

    QString relativeWeekText(const QDateTime &date) const override;
    QString relativeMonthText(const QDateTime &date) const override;
    QString shareText(const QList<JVItem> &items, bool hideCompletedSubtasks) const override;
};

} // namespace jv
