// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/ItemStoreServices.h"

namespace jv {

// What the core model reads of the item store and the view state, answered by JVDB and JVData.
// Installed by the composition root (src/integration).
class ItemStoreServicesAdapter : public DefaultItemStoreServices
{
public:
    // The adapter has no fields of its own: each call asks the shared objects again. JVDB's state
    // belongs to the main thread, so the calls that reach it belong there too.
    QList<List> listsArray() const override;
    QStringList listOrder() const override;
    // Keyed by identifier, with each description flattened into a QVariantMap; changing the
    // returned map does not reach the store.
    QMap<QString, QVariantMap> connectedLists() const override;
    QMap<QString, QVariantMap> connectedCalendars() const override;
    ChunkedList<calstore::Reminder> remindersArray() const override;
    bool isRunning() const override;
    // None when the store names no default calendar, so check the result before using it.
    std::optional<QString> defaultCalendarForNewTasks() const override;
    // `listToCalendar` maps list identifiers to calendar identifiers, the opposite direction of
    // the lookup itself.
    std::optional<QString> listIdentifierForCalendarIdentifier(
        const QString &calendarIdentifier,
        const std::optional<QMap<QString, QString>> &listToCalendar) const override;

    std::optional<QDateTime> today() const override;
    // None is passed on as it is, not replaced with the current date.
    void setToday(const std::optional<QDateTime> &today) override;
    std::optional<QDateTime> startingDateThisWeek() const override;
    std::optional<QDateTime> startingDateThisMonth() const override;
    std::optional<QDateTime> startingDateThisMonthNextConsidered() const override;
    std::optional<QDateTime> monthStartDate(const QDateTime &date,
                                            bool considerNext5Weeks) const override;
    bool tasksEditedLocallyCheckingForCloudSync() const override;
    void setTasksEditedLocallyCheckingForCloudSync(bool edited) override;
    QColor calendarColorForIdentifier(const QString &identifier,
                                      bool isReminderList) const override;
    bool isExchangeCalendar(const QString &identifier) const override;
    QStringList sortedTags() const override;
    QMap<QString, QStringList> attachmentsData() const override;
    std::optional<QList<QUrl>> cachedURLs(const QString &identifier) const override;
    void setCachedURLs(const QString &identifier, const QList<QUrl> &urls) override;

protected:
    // Protected as it serves the base class and subclasses; outside callers have `sortedTags()`.
    QStringList currentTagsArray() const override;
};

} // namespace jv
