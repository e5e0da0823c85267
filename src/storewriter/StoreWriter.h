// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "itemstore/ListOptions.h"
#include "model/JVItem.h"
#include "model/List.h"
#include "platform/calstore/CalendarStore.h"
#include "storewriter/IntentTasks.h"
#include "storewriter/SmartAddApplication.h"
#include "storewriter/UrlSchemeTasks.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace jv {

class MigrationWindow;

// Every write the application makes directly to the calendar store, outside the edit
// transactions: reminders made from text, templates, URLs, Smart Add and Siri, event copies,
// edits and invitation answers, reminder lists, the deletion of completed tasks and the two
// one-time migrations. It uses the bridge's one store connection and does nothing without it.
//
// A write either commits at once or saves without committing and leaves one `commit()` to its
// caller. A failed save prints the store's description; a failed commit, and the failed
// writes the user started directly (a task from text, an event deletion, duplication or
// creation, a new or changed list, all titles of a URL), also raise the store-failure alert, after
// which the item store is reset and fetches again.
//
// Main thread unless said otherwise.
// The fields `StoreWriter::saveEventEdits` changes; a field left out stays as it is.
struct EventEdits
{
    std::optional<QString> title{};
    std::optional<QString> notes{};
    std::optional<QDateTime> start{};
    std::optional<QDateTime> end{};
};

// What `StoreWriter::addTasksFromText` gives the new tasks besides their text.
struct TasksFromTextOptions
{
    std::optional<calstore::Calendar> list{};
    QString titleSuffix{};
    QString notes{};
    int priority = 0;
    bool defaultDueDate = false;
    std::optional<QDateTime> simpleDate{};
    std::optional<QDateTime> startDate{};
    std::optional<QDateTime> alertDate{};
};

class StoreWriter
{
public:
    static StoreWriter &shared();

    // --- the core: saving, committing, the failure alert (any thread)
    // Saves with an immediate commit; a failure is printed only.
    void saveReminder(calstore::Reminder &reminder);
    // Commits every change saved without a commit; a failure is printed and raises the alert.
    // True when the commit went through (or there was no connection to commit).
    bool commit();
    // A new, unsaved reminder in the list for new tasks (when there is one); none without a
    // store connection. Main thread.
    std::optional<calstore::Reminder> newReminderInDefaultList();
    void showEventStoreFailedAlert();
    void showListBugAlert(const QString &error);

    // --- events
    // A new, unsaved event with the source's title, calendar, URL, notes, dates, all-day flag,
    // availability, location, alarms and repeat rules; no attendees, organizer or time zone.
    std::optional<calstore::Event> copyOfEvent(const calstore::Event &event);
    // Removes the event: a repeating one from this occurrence on, or only this occurrence with
    // `thisEventOnlyForRecurringEvent`.
    void deleteEvent(const calstore::Event &event, bool commit,
                     bool thisEventOnlyForRecurringEvent);
    void duplicateEvent(const calstore::Event &event);
    // A new, unsaved event in the default event calendar from a task: its dates (a task with
    // one date lasts an hour, one without dates is an all-day event today), alarm and rule.
    std::optional<calstore::Event> newEventFromItem(const JVItem &item);
    void addEventFromItem(const JVItem &item);
    // Changes the given fields of the event (for a repeating one, the occurrence that starts at
    // `occurrenceStart`, reference seconds) and saves it.
    void saveEventEdits(const QString &identifier, const EventEdits &edits, qint64 occurrenceStart);
    // The current user's answer to an invitation (2 accepted, 3 declined, 4 tentative), -1 when
    // the event, its organizer or the user's attendee entry is not found.
    int currentUserParticipantStatus(const QString &identifier);
    void setCurrentUserParticipantStatus(const QString &identifier, int status);
    void acceptInvitation(const QString &identifier);
    void tentativelyAcceptInvitation(const QString &identifier);
    void declineInvitation(const QString &identifier);

    // --- completed tasks
    // Completed tasks of the lists the user shows; all, or those completed before the cut-off
    // of a menu index (0 the first of last month, 1 three months ago, 2 the first of January).
    void deleteAllCompletedTasks();
    void deleteCompletedTasksOlderThan(int index);
    void deleteCompletedTasksInList(const calstore::Calendar &list);
    static std::optional<QDateTime> completedTasksCutOff(int index, const QDateTime &today);

    // --- reminder lists
    std::optional<calstore::Calendar> addList(const QString &title, const QColor &color,
                                              const calstore::Source &source,
                                              const ListOptions &options);
    // An invalid colour keeps the calendar's colour.
    void updateList(const calstore::Calendar &calendar, const QString &title, const QColor &color,
                    const ListOptions &options);
    // Moves the reminder list (its folder) to the trash through a connection of its own. False
    // when the store refused (the alert is raised); true when the calendar is gone.
    bool deleteList(const QString &calendarIdentifier);
    void checkAfterDeletingList();
    // A new reminder list titled like the task, one reminder per subtask; the list identifier
    // of the new list, or an empty text.
    QString makeListFromSubtasks(const JVItem &task);

    // --- new tasks from text, with the view and the new-task defaults
    void applyNewTaskList(calstore::Reminder &reminder, const List *list, bool force);
    void applyDefaultDueDate(const QDateTime &day, const QDateTime &now,
                             calstore::Reminder *reminder, int view, const List *list);
    void applyDefaultStartDate(calstore::Reminder *reminder);
    // Sets the priority a smart list's rules imply; the tags they imply, each after a blank.
    QString applyListRules(calstore::Reminder &reminder, const List *list);
    // Services entry (`useDefaults`) and drops: creates, saves and commits one reminder.
    void addTaskFromText(const QString &title, const QString &notes, bool useDefaults);
    // One typed or pasted line in a list or view; saved without a commit. Any thread.
    void addTaskInCurrentList(const QString &title, const std::optional<List> &list, int view,
                              const std::optional<QDateTime> &date);

    // --- templates (any thread)
    // Saves the task of a template record into `list` without a commit; its stable identifier,
    // or an empty text.
    QString addTemplateTask(const QVariantMap &record, const calstore::Calendar &list,
                            const std::optional<QDateTime> &baseDate, bool fromNow);
    static std::optional<QDateTime> dateAfterMinutes(const QString &minutes, const QDateTime &date);
    static std::optional<QDateTime> dateAfterMinutesFromNow(const QString &minutes);

    // --- Siri (any thread): creates and commits the task, then answers through `finish`
    void addTaskFromIntent(const IntentTaskRequest &request, const IntentTaskFinish &finish);

    // --- the URL actions "add" and "smartadd"
    using CreatedTaskCompletion = std::function<void(bool success, const QString &identifier)>;
    // One reminder per title, a second apart; the completion gets the last saved one.
    void addTaskFromURL(const UrlAddParameters &parameters, CreatedTaskCompletion completion);
    static std::optional<QDateTime> dateFromURLText(const QString &text);
    void smartAddFromURL(const QString &text, bool defaultDueDate,
                         CreatedTaskCompletion completion);
    void addTasksFromText(const QString &text, const TasksFromTextOptions &options,
                          CreatedTaskCompletion completion);
    void applySmartAddRule(const SmartAddScanResult &scan, SmartAddState &state);

    // --- the one-time migrations of the fetched reminders
    void convertJV3FieldAction();
    void convertJV3FieldWithHandler(const std::function<void(bool)> &handler);
    void moveURLFieldAction();
    void moveURLFieldWithHandler(const std::function<void(bool)> &handler);
    void convertJV3FieldInLoadingWindow(const std::shared_ptr<MigrationWindow> &window);
    void moveURLFieldInLoadingWindow(const std::shared_ptr<MigrationWindow> &window);
    void
    convertJV3FieldAndMoveURLFieldInLoadingWindow(const std::shared_ptr<MigrationWindow> &window);
    bool needsJV3FieldConversion() const;
    bool needsURLFieldMove() const;

private:
    StoreWriter() = default;

    enum class JobEnd { NoStore, NoReminders, NothingSaved, Committed, CommitFailed };
    struct UrlMoveResult
    {
        JobEnd end = JobEnd::NoStore;
        QString summary;
    };
    JobEnd convertLegacyFields();
    UrlMoveResult moveURLFields();
    static bool handlerResult(JobEnd end);
    static void closeWindowLater(const std::shared_ptr<MigrationWindow> &window);

    void removeCompletedReminders(const QList<calstore::Reminder> &reminders, bool selectedLists);
    void startCompletedDeletion(const std::optional<QDateTime> &cutOff);
    bool saveEvent(calstore::Event &event, bool repeats, bool alert);
    std::optional<calstore::Event> eventForAnswer(const QString &identifier) const;
    bool newTaskShowsInCurrentList(const calstore::Reminder &reminder) const;
    void addTagText(calstore::Reminder &reminder, const QString &tags) const;
};

} // namespace jv
