// SPDX-License-Identifier: GPL-3.0-or-later

#include "ComputeServices.h"

#include "itemstore/EditTransactionServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/StoreBridge.h"
#include "model/DateArithmetic.h"
#include "model/DateTexts.h"
#include "model/ModelUtils.h"
#include "model/ServiceRegistry.h"

#include <QCoreApplication>

namespace jv {

namespace {

ServiceRegistry<ComputeServices, StoreComputeServices> &registry()
{
    static ServiceRegistry<ComputeServices, StoreComputeServices> instance("jv.compute",
                                                                           "ComputeServices");
    return instance;
}

// The words for a period at a distance of 0, +1, -1, more ahead ("%i" the count) and more
// behind.
struct RelativeTexts
{
    QString current{};
    QString next{};
    QString last{};
    QString later{};
    QString ago{};
};

QString relativeCountText(qint64 distance, const RelativeTexts &texts)
{
    const QString &current = texts.current;
    const QString &next = texts.next;
    const QString &last = texts.last;
    const QString &later = texts.later;
    const QString &ago = texts.ago;
    if (distance == 0)
        return current;
    if (distance == 1)
        return next;
    if (distance == -1)
        return last;
    return distance > 0 ? localizedWithNumber(later, distance)
                        : localizedWithNumber(ago, -distance);
}

RelativeTexts relativeMonthTexts()
{
    return {.current = QCoreApplication::translate("ComputeServices", "This Month"),
            .next = QCoreApplication::translate("ComputeServices", "Next Month"),
            .last = QCoreApplication::translate("ComputeServices", "Last Month"),
            .later = QCoreApplication::translate("ComputeServices", "%i Months later"),
            .ago = QCoreApplication::translate("ComputeServices", "%i Months ago")};
}

// "Next Year", "Last Year", "%i Years later", "%i Years ago" for a year difference other
// than 0.
QString relativeYearText(qint64 years)
{
    return relativeCountText(
        years, {.current = QString(),
                .next = QCoreApplication::translate("ComputeServices", "Next Year"),
                .last = QCoreApplication::translate("ComputeServices", "Last Year"),
                .later = QCoreApplication::translate("ComputeServices", "%i Years later"),
                .ago = QCoreApplication::translate("ComputeServices", "%i Years ago")});
}

} // namespace

ComputeServices &ComputeServices::shared()
{
    return registry().get();
}

void ComputeServices::install(std::shared_ptr<ComputeServices> services)
{
    registry().install(std::move(services));
}

ItemArray StoreComputeServices::tasksArray() const
{
    return JVDB::shared().tasksArray();
}

ItemArray StoreComputeServices::eventsArray() const
{
    return JVDB::shared().eventsArray();
}

QList<List> StoreComputeServices::listsArray() const
{
    return JVDB::shared().listsArray();
}

std::optional<QDateTime> StoreComputeServices::standardEventsDate() const
{
    return JVDB::shared().standardEventsDate();
}

void StoreComputeServices::setStandardEventsDate(const std::optional<QDateTime> &date)
{
    JVDB::shared().setStandardEventsDate(date);
}

bool StoreComputeServices::hasSelectedEventCalendars() const
{
    return JVDB::shared().hasSelectedEventCalendars();
}

bool StoreComputeServices::eventsUpdated() const
{
    return StoreBridge::shared().eventsUpdated();
}

void StoreComputeServices::refreshData()
{
    JVDB::shared().refreshData();
}

QStringList StoreComputeServices::refreshListOrder()
{
    return JVDB::shared().refreshListOrder();
}

void StoreComputeServices::countEventsForDay(const QDateTime &day, bool includeTimed,
                                             bool includeAllDay,
                                             const std::function<void(int)> &completion)
{
    JVDB::shared().countEventsForDay(day, includeTimed, includeAllDay, completion);
}

QString StoreComputeServices::listTitleForIdentifier(const QString &identifier) const
{
    return JVDB::shared().listTitleForIdentifier(identifier);
}

bool StoreComputeServices::hasReminderLists() const
{
    const std::optional<QList<calstore::Calendar>> lists = JVDB::shared().allRemindersLists();
    return lists && !lists->isEmpty();
}

std::optional<QDateTime> StoreComputeServices::today() const
{
    return JVData::shared().today();
}

std::optional<QDateTime> StoreComputeServices::startingDateThisWeek() const
{
    return JVData::shared().startingDateThisWeek();
}

std::optional<QDateTime> StoreComputeServices::startingDateThisMonth() const
{
    return JVData::shared().startingDateThisMonth();
}

std::optional<QDateTime> StoreComputeServices::weekStartDate(const QDateTime &date,
                                                             bool considerNext7Days) const
{
    return JVData::shared().weekStartDate(date, considerNext7Days);
}

std::optional<QDateTime> StoreComputeServices::monthStartDate(const QDateTime &date,
                                                              bool considerNext5Weeks) const
{
    return JVData::shared().monthStartDate(date, considerNext5Weeks);
}

int StoreComputeServices::currentView() const
{
    return viewCode(JVData::shared().currentView());
}

std::optional<List> StoreComputeServices::currentList() const
{
    return JVData::shared().currentList();
}

std::optional<QDateTime> StoreComputeServices::currentDate() const
{
    return JVData::shared().currentDate();
}

std::optional<QDateTime> StoreComputeServices::startingDateWeekView() const
{
    return JVData::shared().startingDateWeekView();
}

std::optional<QDateTime> StoreComputeServices::startingDateMonthView() const
{
    return JVData::shared().startingDateMonthView();
}

QList<JVItem> StoreComputeServices::currentListItems() const
{
    return JVData::shared().currentListItems();
}

QList<JVItem> StoreComputeServices::itemsWithPendingEdits(const QList<JVItem> &items,
                                                          const List &list) const
{
    return EditTransactionServices::shared().itemsWithPendingEdits(items, list);
}

void StoreComputeServices::startDueDateTimer(const QDateTime &date)
{
    NotificationServices::shared().startDueDateTimer(date);
}

QString StoreComputeServices::relativeWeekText(const QDateTime &date) const
{
    const std::optional<QDateTime> thisWeek = startingDateThisWeek();
    if (!thisWeek || !date.isValid())
        return {};
    // Whole weeks between the two week starts.
    const qint64 days = daysBetween(*thisWeek, date);
    const qint64 weeks = days >= 0 ? days / 7 : -(-days / 7);
    if (weeks >= -4 && weeks <= 4)
        return relativeCountText(
            weeks, {.current = QCoreApplication::translate("ComputeServices", "This Week"),
                    .next = QCoreApplication::translate("ComputeServices", "Next Week"),
                    .last = QCoreApplication::translate("ComputeServices", "Last Week"),
                    .later = QCoreApplication::translate("ComputeServices", "%i Weeks later"),
                    .ago = QCoreApplication::translate("ComputeServices", "%i Weeks ago")});
    // Five weeks or more away: by the years, and in the same year by the months.
    const QDate from = thisWeek->toLocalTime().date();
    const QDate to = date.toLocalTime().date();
    if (to.year() != from.year())
        return relativeYearText(to.year() - from.year());
    return relativeCountText(to.month() - from.month(), relativeMonthTexts());
}

QString StoreComputeServices::relativeMonthText(const QDateTime &date) const
{
    const std::optional<QDateTime> thisMonth = startingDateThisMonth();
    if (!thisMonth || !date.isValid())
        return {};
    const int months = monthsBetween(*thisMonth, date);
    if (months >= -11 && months <= 11)
        return relativeCountText(months, relativeMonthTexts());
    // Twelve months or more away: by the years.
    const int years = date.toLocalTime().date().year() - thisMonth->toLocalTime().date().year();
    return years == 0 ? QString() : relativeYearText(years);
}

QString StoreComputeServices::shareText(const QList<JVItem> &items,
                                        bool hideCompletedSubtasks) const
{
    QStringList lines;
    for (const JVItem &item : items) {
        lines.append(item.title);
        for (const Subtask &subtask : item.subtasks) {
            if (subtask.completed && hideCompletedSubtasks)
                continue;
            QString line = QStringLiteral("    ");
            line.append(subtask.completed ? QLatin1String("[x] ") : QLatin1String("[ ] "));
            line.append(subtask.title);
            lines.append(line);
        }
    }
    return lines.join(u'\n');
}

} // namespace jv
