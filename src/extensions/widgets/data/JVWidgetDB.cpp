// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/JVWidgetDB.h"

#include "compute/JVDBCalculate.h"
#include "extensions/widgets/data/JVWidgetManager.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace jv {

namespace {

// Answers the widgets' questions about lists, boards and months from the caches of
// JVWidgetManager. A request first waits, by polling, until the caches are loaded; then the list
// is chosen and its items are sorted into sections or columns. List answers are kept and shared
// between equal requests until a setup or a settings change clears them, while board answers are
// computed each time. The result comes through a callback, with nullopt for caches that did not
// load in time, which is different from an empty answer.
bool isOrdinary(const List &list)
{
    return list.type && *list.type != ListType::Folder && *list.type != ListType::Blank;
}

bool inMonth(qint64 seconds, const QDate &month)
{
    // Zero stands for no date. Without this check it would be converted to a real day and could
    // match that day's month.
    if (seconds == 0)
        return false;
    const QDate date = fromReferenceSeconds(seconds).toLocalTime().date();
    return date.year() == month.year() && date.month() == month.month();
}

// Just the two end dates count: an item that starts in January and is due in March belongs to
// January and March, but not to February.
bool startsOrIsDueIn(const JVItem &item, const QDate &month)
{
    return inMonth(item.startDateInt, month) || inMonth(item.dueDateInt, month);
}

// The list of that identifier, else the first ordinary list; with it the key of its tasks.
const List *chooseList(const QList<List> &lists, const QString &identifier, QString *key)
{
    *key = identifier;
    // A list named by its identifier is taken whatever its type; the test for ordinary lists
    // applies to the fallback alone. The result points into `lists` and is valid no longer than
    // that list.
    if (!identifier.isEmpty()) {
        for (const List &list : lists) {
            if (list.identifier && *list.identifier == identifier)
                return &list;
        }
    }
    for (const List &list : lists) {
        if (isOrdinary(list)) {
            *key = list.identifier.value_or(identifier);
            return &list;
        }
    }
    return nullptr;
}

// The colour of an answer when no list is found or the list has none of its own.
const QColor kOrange(255, 149, 0);

// The answers since the latest setup, by request: the widgets that show one list in the same
// way share one copy of its items, computed once. A setup forgets them, and so does a change
// of a stored setting (the sections follow the settings as they are).
struct SharedAnswer
{
    WidgetListRequest request;
    WidgetListItems items;
};

QList<SharedAnswer> &sharedAnswers()
{
    static QList<SharedAnswer> answers;
    // A static initialiser, so the connection is made once however often this function is called.
    static const bool forgetOnSetup = [] {
        QObject::connect(&JVWidgetManager::shared(), &JVWidgetManager::setupFinished,
                         &JVWidgetManager::shared(), [] { answers.clear(); });
        return true;
    }();
    Q_UNUSED(forgetOnSetup);
    // The settings of the process as they are now (a test's reset gives it new ones).
    static QPointer<Defaults> watched;
    // The first call, and a Defaults object other than the last one, both end up here: the old
    // answers are dropped and the new object is watched. The QPointer turns null when the watched
    // object is deleted, so a new one at the same address is still noticed.
    if (Defaults *defaults = &JVUser::shared().defaults(); watched != defaults) {
        watched = defaults;
        answers.clear();
        QObject::connect(defaults, &Defaults::storedValueChanged, &JVWidgetManager::shared(),
                         [] { answers.clear(); });
    }
    return answers;
}

// Compares the fields of a request that `compute` uses. A further field that changes the result
// has to be compared here too, or one widget would be given another's answer.
bool sameRequest(const WidgetListRequest &a, const WidgetListRequest &b)
{
    return a.listIdentifier == b.listIdentifier && a.view == b.view && a.holiday == b.holiday &&
           a.special == b.special;
}

} // namespace

// Starts the setup and polls for its result with a timer owned by the manager. The callback comes
// from the timer, not from within this call, even when the caches are loaded already. Both
// outcomes stop the timer first, so `done` runs once.
void JVWidgetDB::waitForCaches(std::function<void(bool loaded)> done, int waitMs)
{
    JVWidgetManager &manager = JVWidgetManager::shared();
    manager.runInitialSetupOnMainQueue();
    auto *timer = new QTimer(&manager);
    // Shared, because the clock has to outlive this function and the stored lambda needs a
    // copyable handle to it.
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    timer->setInterval(kPollMs);
    QObject::connect(timer, &QTimer::timeout, &manager, [=, &manager] {
        // Tested before the time limit, so caches that arrive by the last tick still count as
        // loaded.
        if (manager.fileLoaded()) {
            timer->stop();
            timer->deleteLater();
            done(true);
            return;
        }
        if (waited->elapsed() >= waitMs) {
            timer->stop();
            timer->deleteLater();
            // A first run: the application has not written the caches yet; the host's own
            // fetch writes them.
            manager.refreshData({});
            done(false);
        }
    });
    timer->start();
}

void JVWidgetDB::listItems(const WidgetListRequest &request, Done done, int waitMs)
{
    waitForCaches(
        [=](bool loaded) {
            if (!loaded) {
                done(std::nullopt);
                return;
            }
            // Looked up after the wait, since a setup that finishes meanwhile clears the answers.
            // Of two equal requests waiting together, the first to be served computes and the
            // second finds its answer.
            QList<SharedAnswer> &answers = sharedAnswers();
            for (const SharedAnswer &answer : std::as_const(answers)) {
                if (sameRequest(answer.request, request)) {
                    done(answer.items);
                    return;
                }
            }
            answers.append(
                {request, compute(JVWidgetManager::shared(), request, Clock::currentDateTime())});
            done(answers.constLast().items);
        },
        waitMs);
}

void JVWidgetDB::boardItems(const QString &listIdentifier, int boardView, BoardDone done,
                            int waitMs)
{
    waitForCaches(
        [=](bool loaded) {
            if (!loaded) {
                done(std::nullopt);
                return;
            }
            done(boardItems(JVWidgetManager::shared(), listIdentifier, boardView));
        },
        waitMs);
}

// Fills the answer in stages, so an early return leaves a usable part: without any list just the
// orange colour, without a current day the title, icon and colour but no items.
WidgetListItems JVWidgetDB::compute(const JVWidgetManager &manager,
                                    const WidgetListRequest &request, const QDateTime &now)
{
    const int view = request.view;
    WidgetListItems answer;
    answer.color = kOrange;
    QString key;
    const List *chosen = chooseList(manager.listsArray(), request.listIdentifier, &key);
    if (!chosen)
        return answer;
    answer.title = chosen->title.value_or(QString());
    answer.icon = chosen->icon.value_or(0);
    if (chosen->color)
        answer.color = *chosen->color;

    const JVData &data = JVData::shared();
    if (!data.today())
        return answer;
    // View 3 starts from the month's date, view 2 from the week's, and other values from today.
    const std::optional<QDateTime> range = view == 3   ? data.startingDateMonthViewNextConsidered()
                                           : view == 2 ? data.startingDateWeekView()
                                                       : data.today();
    if (!range)
        return answer;
    if (chosen->showCalendars.value_or(false))
        manager.adoptEvents();
    const QList<JVItem> tasks = manager.tasksInList(key);
    const ViewSections sections =
        JVDBCalculate::shared().sectionsForCurrentView(tasks, *chosen,
                                                       {.view = view,
                                                        .currentDate = data.currentDate(),
                                                        .date = *range,
                                                        .showCompleted = false,
                                                        .moreDays = 0});
    // Counted first so that the flat item list is allocated once.
    qsizetype total = 0;
    for (const QString &section : sections.sortedSections) {
        if (const auto it = sections.sections.constFind(section); it != sections.sections.cend())
            total += it->size();
    }
    answer.items.reserve(total);
    // The items of all sections go into one list, and `sections` records how many belong to each:
    // counts of 2 and 3 mean that items 0 and 1 are the first section's and items 2 to 4 the
    // second's. A name without an entry in the map is skipped.
    for (const QString &section : sections.sortedSections) {
        const auto it = sections.sections.constFind(section);
        if (it == sections.sections.cend())
            continue;
        // The sections hold pointers; the answer takes copies, so it does not depend on the local
        // task list after the return.
        for (const JVItem *item : *it)
            answer.items.append(*item);
        answer.sections.append({section, int(it->size())});
    }
    if (!request.holiday.isEmpty())
        answer.holidayItems = monthItems(manager, request.holiday, now);
    if (!request.special.isEmpty())
        answer.specialItems = monthItems(manager, request.special, now);
    return answer;
}

// The count is that of the list's tasks before they are split into columns, so it can differ from
// the number of items the columns show.
WidgetBoardItems JVWidgetDB::boardItems(const JVWidgetManager &manager,
                                        const QString &listIdentifier, int boardView)
{
    WidgetBoardItems answer;
    answer.color = kOrange;
    QString key;
    const List *chosen = chooseList(manager.listsArray(), listIdentifier, &key);
    if (!chosen)
        return answer;
    answer.title = chosen->title.value_or(QString());
    answer.icon = chosen->icon.value_or(0);
    if (chosen->color)
        answer.color = *chosen->color;
    if (chosen->showCalendars.value_or(false))
        manager.adoptEvents();
    const QList<JVItem> tasks = manager.tasksInList(key);
    answer.count = int(tasks.size());
    answer.columns = BoardColumns::boardColumns(tasks, *chosen, boardView, false);
    return answer;
}

// Goes through the tasks and events of all lists and keeps those of one calendar identifier that
// start or are due in the local month of `now`. Completed tasks are left out; events have no such
// test. Tasks come first, then events, each in cache order without sorting by date.
QList<JVItem> JVWidgetDB::monthItems(const JVWidgetManager &manager, const QString &identifier,
                                     const QDateTime &now)
{
    const QDate month = now.toLocalTime().date();
    QList<JVItem> items;
    for (const JVItem &task : manager.tasksArray()) {
        if (!task.isCompleted && task.calendarJVIdentifier == identifier &&
            startsOrIsDueIn(task, month))
            items.append(task);
    }
    for (const JVItem &event : manager.eventsArray()) {
        if (event.calendarJVIdentifier == identifier && startsOrIsDueIn(event, month))
            items.append(event);
    }
    return items;
}

} // namespace jv
