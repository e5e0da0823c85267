// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "itemstore/LookupCache.h"
#include "itemstore/SortDescriptors.h"
#include "itemstore/ViewState.h"
#include "model/JVItem.h"
#include "model/List.h"
#include "model/ViewKind.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <atomic>
#include <optional>

namespace jv {

namespace calstore {
struct Reminder;
}

// The application-wide state beside the view state: which day is today and which date the main
// window shows, the week and month windows derived from them, the view state (`ViewState`:
// view, list, selection) it holds, and caches several screens share. One object per process
// (`shared()`), used on the main thread; only the tag caches are also touched by the item store's
// worker and guard themselves.
//
// All calendar arithmetic is in the local time zone; weekdays are 1 Sunday .. 7 Saturday.
class JVData : public QObject
{
    Q_OBJECT

public:
    static JVData &shared();

    JVData();
    ~JVData() override;

    // Launch setup: reads "attachmentsData", sets today, the selected and the shown date to the
    // start of the current day, then sets up the item store.
    void setup();

    // --- today and its windows. Setting today (or the shown date) recomputes its three
    // windows; setting none leaves them as they were.
    const std::optional<QDateTime> &today() const { return m_today; }
    void setToday(const std::optional<QDateTime> &today);
    const std::optional<QDateTime> &startingDateThisWeek() const { return m_startingDateThisWeek; }
    const std::optional<QDateTime> &startingDateThisMonth() const
    {
        return m_startingDateThisMonth;
    }
    // The month view's start: the week start when "next5Weeks" is on, else the month's first day.
    const std::optional<QDateTime> &startingDateThisMonthNextConsidered() const
    {
        return m_startingDateThisMonthNextConsidered;
    }

    // --- the shown date and its windows
    const std::optional<QDateTime> &currentDate() const { return m_currentDate; }
    void setCurrentDate(const std::optional<QDateTime> &date);
    const std::optional<QDateTime> &startingDateWeekView() const { return m_startingDateWeekView; }
    const std::optional<QDateTime> &startingDateMonthView() const
    {
        return m_startingDateMonthView;
    }
    const std::optional<QDateTime> &startingDateMonthViewNextConsidered() const
    {
        return m_startingDateMonthViewNextConsidered;
    }

    // --- view state (main thread): what the main window shows and how
    ViewState &viewState() { return m_viewState; }
    const ViewState &viewState() const { return m_viewState; }
    ViewKind currentView() const { return m_viewState.currentView(); }
    const std::optional<List> &currentList() const { return m_viewState.currentList(); }
    const QList<JVItem> &currentListItems() const { return m_viewState.currentListItems(); }
    // Where the last saved search was found among the lists; -1 for none.
    int searchedListIndex() const { return m_searchedListIndex; }
    void setSearchedListIndex(int index) { m_searchedListIndex = index; }
    // Set while the item store posts a list refresh.
    bool blockListScrollingOnMac() const { return m_blockListScrollingOnMac; }
    void setBlockListScrollingOnMac(bool block) { m_blockListScrollingOnMac = block; }

    // The order notifications walk tasks in.
    const QList<SortDescriptor> &notiSortDescriptors() const { return m_notiSortDescriptors; }
    // The completed reminders of the last completed-reminder query.
    int completedTasksCount() const { return m_completedTasksCount; }
    void setCompletedTasksCount(int count) { m_completedTasksCount = count; }
    // Any thread.
    bool tasksEditedLocallyCheckingForCloudSync() const { return m_tasksEditedLocally; }
    void setTasksEditedLocallyCheckingForCloudSync(bool edited) { m_tasksEditedLocally = edited; }
    // The attachment file names by an item's stable identifier.
    const QMap<QString, QStringList> &attachmentsData() const { return m_attachmentsData; }
    void setAttachments(const QString &identifier, const QStringList &files);

    // The running focus period; empty when none runs.
    const QVariantMap &currentFocusData() const { return m_currentFocusData; }
    void setCurrentFocusData(const QVariantMap &data) { m_currentFocusData = data; }
    // The Today page's data of `todayDataDay()`; setting it marks it for the next save.
    const QVariantMap &currentTodayData() const { return m_currentTodayData; }
    bool currentTodayDataNeedSave() const { return m_currentTodayDataNeedSave; }
    void setCurrentTodayData(const QVariantMap &data);

    // --- lookup caches
    // The colours taken from live calendars, and those of the file "calendarCache" with this
    // process's merged in (CalendarColorCache.h); main thread.
    const QHash<QString, QColor> &cachedCalendarColor() const { return m_cachedCalendarColor; }
    const QHash<QString, QColor> &diskCachedCalendarColor() const
    {
        return m_diskCachedCalendarColor;
    }
    void setDiskCachedCalendarColor(const QHash<QString, QColor> &colors)
    {
        m_diskCachedCalendarColor = colors;
    }
    // Caches any thread may use; each guards itself.
    LookupCache<QColor> &readOnlyCachedCalendarColor() { return m_readOnlyCachedCalendarColor; }
    LookupCache<bool> &cachedExchangeBool() { return m_cachedExchangeBool; }
    LookupCache<QList<QUrl>> &cachedURLs() { return m_cachedURLs; }
    LookupCache<QImage> &cachedAttachmentThumbnails() { return m_cachedAttachmentThumbnails; }
    // Forgets the calendar colours (a calendar changed title or colour).
    void clearCalendarColors();
    // Forgets every lookup that depends on the store's calendars.
    void clearLookupCaches();

    // The colour of a reminder list (`isReminderList`) or event calendar: the live calendar's,
    // else the saved one, else the default colour.
    QColor calendarColorForIdentifier(const QString &identifier, bool isReminderList);
    // Whether the reminder list's calendar belongs to an Exchange account; an unknown list is
    // not, and is asked again next time.
    bool isExchangeCalendar(const QString &identifier);
    // The links of the item's reminder, cached under `key` once its reminder was found.
    QList<QUrl> cachedURLsForItem(const QString &key, const JVItem &item);
    std::optional<QImage> attachmentThumbnail(const QString &key) const;

    // --- Recent Searches
    // Saves a search as a smart list at the top of the folder "Recent Searches" (made the
    // first time; never again once the user deleted it), keeping the five newest. None when
    // nothing was added: no folder, or a saved search of that title exists (its position is
    // then in `searchedListIndex`).
    std::optional<List> addRecentSearchList(const QString &text, const List *baseList);

    // --- the Today page's day files ("Today/yyyyMMdd.json", local and in the sync folder)
    // Loads today's local copy, then reconciles it with the synced copy once the sync
    // folder's files are at hand. Unsaved changes of another day are saved under that day
    // first.
    void loadTodayData();
    void checkCloudTodayData();
    void readCloudTodayData();
    // Reconciles the synced copy at `path` with the loaded data by their "modifiedDate".
    void mergeTodayFile(const std::optional<QString> &path);
    // Stamps and writes both copies when the data changed; under the day it was loaded for.
    void saveTodayData();
    void saveTodayDataToCloud();
    void saveTodayDataLocally();
    // The day `currentTodayData` belongs to; none before the first load.
    const std::optional<QDate> &todayDataDay() const { return m_todayDataDay; }

    // --- the running focus period ("_active.json")
    // Restores the running period; one idle for more than eight hours is closed into a focus
    // record.
    void loadActiveFocus();
    void saveActiveFocus();

    // --- hidden calendar events
    // Forgets the hidden events that ended before the current month.
    void pruneHiddenEvents();

    // The tags seen on reminders and the ordered tag list; any thread.
    QSet<QString> cachedTagsStringsSet() const;
    QStringList currentTagsArray() const;
    void setCurrentTagsArray(const QStringList &tags);
    // Adds tags seen on reminders and empties the ordered tag list, so its next reader
    // rebuilds it.
    void addSeenTags(const QSet<QString> &tags);

    // The reminder's own tags as "#name", when "readRemindersTags" is on (any thread; records
    // them as seen).
    QStringList remindersTags(const calstore::Reminder &reminder);

    // --- date operations
    // Week: the week start of today; month: the month view's start; otherwise today.
    std::optional<QDateTime> rangeStartDate(ViewKind kind) const;
    // The start of the date's week by "v3StartWeek" (or, with `considerNext7Days` and
    // "v3Next7Days" on, by today's weekday); a date on that weekday comes back unchanged.
    std::optional<QDateTime> weekStartDate(const QDateTime &date, bool considerNext7Days) const;
    // The start of the latest earlier day on `weekday`.
    QDateTime previousWeekdayDate(const QDateTime &date, int weekday) const;
    // 00:00 of the month's first day; with `considerNext5Weeks` and "next5Weeks" on, the
    // week start by "v3StartWeek".
    std::optional<QDateTime> monthStartDate(const QDateTime &date, bool considerNext5Weeks) const;
    // The next date on `weekday`, time of day kept; a date on it gives the one a week later.
    QDateTime nextDateWithWeekday(const QDateTime &date, int weekday) const;
    // The next Monday-to-Friday date, time of day kept.
    QDateTime nextWeekdayDate(const QDateTime &date) const;
    std::optional<QDateTime> nextMonthStartDate(const QDateTime &date) const;
    // The next month's first day, moved off a weekend to the Monday.
    std::optional<QDateTime> nextMonthFirstWeekday(const QDateTime &date) const;
    // The exclusive end of the period a view shows from `start`.
    std::optional<QDateTime> viewEndDate(ViewKind view, const QDateTime &start) const;
    std::optional<QDateTime> viewEndDateWithDays(ViewKind view, const QDateTime &start,
                                                 int days) const;
    // Today, at the time of "dueTime" of "jvNewTaskDefault" when its "dueDate" is 0.
    std::optional<QDateTime> newTaskDefaultDueDate() const;
    // The item's link from the link cache: the first, or the last with "urlFromNotesLast".
    std::optional<QUrl> urlForItem(const JVItem *item) const;

    // --- sorting by the list's sort keys (SortDescriptors.h)
    QList<SortDescriptor> sortDescriptorsForList(const List &list) const;
    QList<JVItem> sortItemsForList(const QList<JVItem> &items, const List &list) const;
    void setupNotificationSortDescriptors();

signals:
    // Beside "CurrentTodayChangedNotification": the Today page's data was replaced by a newer
    // synced copy.
    void currentTodayChanged();

private:
    friend class JVDataTestAccess; // defined by the tests only
    struct Windows
    {
        std::optional<QDateTime> week;
        std::optional<QDateTime> month;
        std::optional<QDateTime> monthNextConsidered;
    };
    Windows windowsFor(const QDateTime &date) const;

    std::optional<QDateTime> m_startingDateThisWeek;
    std::optional<QDateTime> m_startingDateThisMonth;
    std::optional<QDateTime> m_startingDateThisMonthNextConsidered;
    std::optional<QDateTime> m_today;
    std::optional<QDateTime> m_startingDateWeekView;
    std::optional<QDateTime> m_startingDateMonthView;
    std::optional<QDateTime> m_startingDateMonthViewNextConsidered;
    std::optional<QDateTime> m_currentDate;
    std::optional<QDate> m_todayDataDay;

    ViewState m_viewState;
    int m_searchedListIndex = -1;
    bool m_blockListScrollingOnMac = false;
    QList<SortDescriptor> m_notiSortDescriptors;
    int m_completedTasksCount = 0;
    std::atomic<bool> m_tasksEditedLocally = false;
    QMap<QString, QStringList> m_attachmentsData;
    QVariantMap m_currentFocusData;
    QVariantMap m_currentTodayData;
    bool m_currentTodayDataNeedSave = false;

    QHash<QString, QColor> m_cachedCalendarColor;
    QHash<QString, QColor> m_diskCachedCalendarColor;
    LookupCache<QColor> m_readOnlyCachedCalendarColor;
    LookupCache<bool> m_cachedExchangeBool;
    LookupCache<QList<QUrl>> m_cachedURLs;
    LookupCache<QImage> m_cachedAttachmentThumbnails;

    mutable QMutex m_tagsMutex;
    QSet<QString> m_cachedTagsStringsSet;
    QStringList m_currentTagsArray;
};

} // namespace jv
