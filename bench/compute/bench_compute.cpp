// SPDX-License-Identifier: GPL-3.0-or-later

// Measures the list computations on 10,000 generated reminders (and 300 events): the sections
// of the list view, the tasks of a smart list with three rules (and its sections), and the
// date board. Each must stay well under a frame (16 ms) so that switching lists is instant.
//
//   bench_compute [runs]     (default 25 runs; prints the best and the median of each)

#include "compute/BoardColumns.h"
#include "compute/ComputeServices.h"
#include "compute/JVDBCalculate.h"
#include "compute/ListFilter.h"
#include "integration/CompositionRoot.h"
#include "model/ItemStoreServices.h"
#include "model/JVUser.h"
#include "model/List.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

using namespace jv;

namespace {

// Builds a fixed set of tasks and events in memory, hands it to the list computations through a
// stub service object, and times four of them. main first redirects the settings folders, then
// sets the clock and the current day, and last installs the stub with the generated items.
// Generators and date services count from the same midnight, so the items' dates and the
// computations agree on what today is. Each computation runs repeatedly through measure(), and the
// size of its last result is printed beside its times. main never enters the event loop, so a
// figure covers only what is done before the timed call returns.
constexpr int kTasks = 10000;
constexpr int kEvents = 300;

// The item store and view state as the computations see them, in memory.
class BenchServices : public ComputeServices
{
public:
    // The state is shared with main, which also installs it as the ItemStoreServices. A day set
    // there with setToday() is therefore the one that today() and the week and month questions
    // below answer from.
    explicit BenchServices(std::shared_ptr<DefaultItemStoreServices> state)
        : m_state(std::move(state))
    {}

    QList<JVItem> tasks;
    QList<JVItem> events;
    // The one value here that a computation can change, through setStandardEventsDate(). main sets
    // it once before the first measurement and does not reset it between runs.
    std::optional<QDateTime> anchor;

    ItemArray tasksArray() const override { return tasks; }
    ItemArray eventsArray() const override { return events; }
    QList<List> listsArray() const override { return {}; }
    std::optional<QDateTime> standardEventsDate() const override { return anchor; }
    void setStandardEventsDate(const std::optional<QDateTime> &date) override { anchor = date; }
    bool hasSelectedEventCalendars() const override { return true; }
    bool eventsUpdated() const override { return true; }
    void refreshData() override {}
    QStringList refreshListOrder() override { return m_state->listOrder(); }
    QString listTitleForIdentifier(const QString &identifier) const override { return identifier; }
    bool hasReminderLists() const override { return true; }
    // The callback is dropped without being called, so code that waits for a count gets none here.
    void countEventsForDay(const QDateTime &, bool, bool, const std::function<void(int)> &) override
    {}
    std::optional<QDateTime> today() const override { return m_state->today(); }
    std::optional<QDateTime> startingDateThisWeek() const override
    {
        return m_state->startingDateThisWeek();
    }
    std::optional<QDateTime> startingDateThisMonth() const override
    {
        return m_state->startingDateThisMonth();
    }
    std::optional<QDateTime> weekStartDate(const QDateTime &date, bool next7) const override
    {
        return m_state->weekStartDate(date, next7);
    }
    std::optional<QDateTime> monthStartDate(const QDateTime &date, bool next5) const override
    {
        return m_state->monthStartDate(date, next5);
    }
    // The same view number that main passes as .view to sectionsForCurrentView(); change them
    // together.
    int currentView() const override { return 0; }
    std::optional<List> currentList() const override { return std::nullopt; }
    std::optional<QDateTime> currentDate() const override { return m_state->today(); }
    std::optional<QDateTime> startingDateWeekView() const override { return std::nullopt; }
    std::optional<QDateTime> startingDateMonthView() const override { return std::nullopt; }
    QList<JVItem> currentListItems() const override { return {}; }
    // There are no pending edits in the bench, so the items go back as they came.
    QList<JVItem> itemsWithPendingEdits(const QList<JVItem> &items, const List &) const override
    {
        return items;
    }
    void applyAppIconBadge(int, const QStringList &) override {}
    void startDueDateTimer(const QDateTime &) override {}
    QString relativeWeekText(const QDateTime &) const override { return {}; }
    QString relativeMonthText(const QDateTime &) const override { return {}; }
    QString shareText(const QList<JVItem> &, bool) const override { return {}; }

private:
    std::shared_ptr<DefaultItemStoreServices> m_state;
};

// generateTasks() draws an index with bounded(12), so the number of words must stay 12; the five
// tags below are tied to bounded(5) in the same way. "Clean" is also the word that the smart
// list's third rule excludes, which affects about one title in twelve.
const char *const kWords[] = {"Call",  "Write", "Buy",  "Plan", "Review", "Fix",
                              "Clean", "Book",  "Send", "Read", "Pay",    "Check"};
const char *const kTags[] = {"#Home", "#Later", "#ToDo", "#Doing", "#work"};

// The fixed seed gives the same tasks on each run. The draws form one sequence, and some are made
// only when an earlier one hits, so adding, removing or moving a draw changes the tasks that
// follow and makes figures incomparable with earlier ones.
QList<JVItem> generateTasks(const QDateTime &today)
{
    QRandomGenerator random(20260325);
    const qint64 todaySeconds = toReferenceSeconds(today);
    QList<JVItem> tasks;
    tasks.reserve(kTasks);
    for (int i = 0; i < kTasks; ++i) {
        JVItem item;
        item.identifier = QStringLiteral("task-%1").arg(i);
        item.externalIdentifier = item.identifier;
        item.isTask = true;
        item.title = QString::fromLatin1(kWords[random.bounded(12)]) + QStringLiteral(" item ") +
                     QString::number(i);
        if (random.bounded(4) == 0)
            item.title += u' ' + QString::fromLatin1(kTags[random.bounded(5)]);
        if (random.bounded(3) == 0)
            item.notes = QStringLiteral("Some notes about it\n[ ] a step");
        item.calendarJVIdentifier = QStringLiteral("L%1").arg(random.bounded(8));
        item.calendarTitle = item.calendarJVIdentifier;
        item.priority = random.bounded(10);
        // Creation days repeat, as there are only 400 for 10,000 tasks. The added i * 0.001 s
        // keeps the exact dates of tasks from the same day apart, while the whole-second field
        // below can still tie.
        item.creationDate = double(todaySeconds - random.bounded(400) * 86400) + i * 0.001;
        item.creationDateInt = qint64(item.creationDate);
        // A third undated; the rest from 40 days ago to 60 days ahead, some all-day.
        if (random.bounded(3) != 0) {
            // bounded(100) yields 0 to 99, so the offset runs from -40 to 59 days.
            const qint64 day = todaySeconds + qint64(random.bounded(100) - 40) * 86400;
            const bool allDay = random.bounded(4) == 0;
            // An all-day task keeps the midnight value. A timed one falls on a whole hour: 7 plus
            // 0 to 11 gives 7 to 18 hours after midnight.
            item.dueDateInt = allDay ? day : day + 3600 * (7 + random.bounded(12));
            item.isAllDay = allDay;
            if (random.bounded(6) == 0)
                item.startDateInt = item.dueDateInt - 2 * 86400;
        }
        item.hasRecurrenceRules = random.bounded(10) == 0;
        item.hasTimeAlarm = random.bounded(5) == 0;
        item.alertInt = item.hasTimeAlarm ? item.dueDateInt : 0;
        if (random.bounded(10) == 0) {
            item.isCompleted = true;
            // 36000 s is ten hours, so even a task completed today (offset 0) lies half an hour
            // before the bench's clock time of 10:30.
            item.completionDateInt = todaySeconds - random.bounded(30) * 86400 + 36000;
        }
        tasks.append(item);
    }
    return tasks;
}

QList<JVItem> generateEvents(const QDateTime &today)
{
    // A generator of its own, so changes to the draws for tasks leave the events as they are.
    QRandomGenerator random(7);
    const qint64 todaySeconds = toReferenceSeconds(today);
    QList<JVItem> events;
    for (int i = 0; i < kEvents; ++i) {
        JVItem item;
        item.identifier = QStringLiteral("event-%1").arg(i);
        item.title = QStringLiteral("Meeting %1").arg(i);
        item.calendarJVIdentifier = QStringLiteral("C1");
        // Days -20 to 39 around today, starting 8 to 17 hours after midnight; each event lasts one
        // hour.
        item.startDateInt = todaySeconds + qint64(random.bounded(60) - 20) * 86400 +
                            3600 * (8 + random.bounded(10));
        item.dueDateInt = item.startDateInt + 3600;
        events.append(item);
    }
    return events;
}

struct Figures
{
    double best = 0;
    double median = 0;
};

// Calls the work runs + 1 times and leaves the first call out of the figures. runs must be at
// least 1, as first() needs a non-empty list.
Figures measure(int runs, const std::function<void()> &work)
{
    work(); // warm up (formatters, collators)
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With 25 runs the median is the sorted time at index 12, the middle one. For an even count it
    // is the upper of the two middle times: index 2 of 4.
    return {times.first(), times.at(times.size() / 2)};
}

// Builds one filter rule from key and value pairs. If a key is given twice, the later value
// replaces the earlier one.
QVariantMap rule(std::initializer_list<std::pair<const char *, QVariant>> fields)
{
    QVariantMap map;
    for (const auto &[key, value] : fields)
        map.insert(QString::fromLatin1(key), value);
    return map;
}

} // namespace

int main(int argc, char *argv[])
{
    // Settings go to a throw-away home, never to the user's own.
    QTemporaryDir home;
    // This has to come before installServices() and registerDefaults(), or they could already have
    // looked up the user's real folders.
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toUtf8());
    QCoreApplication app(argc, argv);
    jv::integration::installServices();
    // Text that is no number converts to 0 and is raised to 1, as are 0 and negative counts, so
    // measure() gets at least one run.
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 25;

    // A fixed moment instead of the real time keeps the mix of overdue, near and later tasks the
    // same on whatever day the bench runs.
    const QDateTime now(QDate(2026, 3, 25), QTime(10, 30));
    ScopedManualClock clock(now);
    JVUser::shared().registerDefaults();
    auto state = std::make_shared<DefaultItemStoreServices>();
    ItemStoreServices::install(state);
    // Midnight, not 10:30: the generators add whole days and hours to this same value.
    state->setToday(now.date().startOfDay());
    auto services = std::make_shared<BenchServices>(state);
    services->tasks = generateTasks(now.date().startOfDay());
    services->events = generateEvents(now.date().startOfDay());
    services->anchor = now.date().startOfDay();
    ComputeServices::install(services);

    // A list of every reminder with the user's sort keys (date sections), calendars shown.
    List everything;
    everything.identifier = QStringLiteral("all");
    everything.type = ListType::All;
    everything.showCalendars = true;

    // A smart list: (due within 14 days OR high priority) AND not containing "Clean".
    List smart;
    smart.identifier = QStringLiteral("smart");
    smart.type = ListType::NewFilter;
    // The rules are listed in the order of the expression above: "isAnd" false joins the second
    // with OR, true joins the third with AND, and "not" turns the text match round.
    smart.filters = {
        rule({{"type", 1}, {"ndays", 14}}),
        rule({{"type", 7}, {"high", true}, {"order", 1}, {"isAnd", false}}),
        rule({{"type", 6}, {"text", "Clean"}, {"not", true}, {"order", 2}, {"isAnd", true}})};

    const QList<JVItem> tasks = services->tasks;
    const QDateTime today = now.date().startOfDay();
    JVDBCalculate &calculate = JVDBCalculate::shared();
    // Each measurement overwrites this, so the value is copied out before the next one starts. The
    // board comes last and is printed from it directly.
    qsizetype shown = 0;

    const Figures listView = measure(runs, [&] {
        shown = calculate
                    .sectionsForCurrentView(tasks, everything,
                                            {.view = 0,
                                             .currentDate = today,
                                             .date = today,
                                             .showCompleted = false,
                                             .moreDays = 0})
                    .itemsArray.size();
    });
    const qsizetype listShown = shown;
    const Figures smartFilter = measure(runs, [&] {
        // A fresh copy per run keeps the smart list the same for each of them, whatever the filter
        // does to the one it gets. The copy is part of the measured time.
        List copy = smart;
        shown = ListFilter::tasksForList(copy, tasks, true).size();
    });
    const qsizetype smartShown = shown;
    // Filters again inside the timed work, as opening such a list needs both steps. Subtracting
    // the filter figure above gives a rough cost of the sections alone.
    const Figures smartSections = measure(runs, [&] {
        List copy = smart;
        const QList<JVItem> selected = ListFilter::tasksForList(copy, tasks, true);
        shown = calculate
                    .sectionsForCurrentView(selected, smart,
                                            {.view = 0,
                                             .currentDate = today,
                                             .date = today,
                                             .showCompleted = false,
                                             .moreDays = 0})
                    .itemsArray.size();
    });
    const qsizetype smartSectionsShown = shown;
    const Figures board = measure(
        runs, [&] { shown = BoardColumns::boardColumns(tasks, everything, 10, false).size(); });

    QTextStream out(stdout);
    out << "bench_compute: " << kTasks << " reminders, " << kEvents << " events, " << runs
        << " runs (best / median, ms)\n";
    // The name is padded on the right to 38 characters but never cut, so a longer one shifts its
    // row. The arguments are filled in one after another, so a name must not contain a percent
    // sign followed by a digit, which a later arg() would replace.
    auto line = [&](const char *name, const Figures &f, const QString &what) {
        out << QStringLiteral("  %1 %2 / %3   (%4)\n")
                   .arg(QString::fromLatin1(name), -38)
                   .arg(f.best, 7, 'f', 2)
                   .arg(f.median, 7, 'f', 2)
                   .arg(what);
    };
    line("list view sections", listView, QStringLiteral("%1 items shown").arg(listShown));
    line("smart list, three rules: filter", smartFilter,
         QStringLiteral("%1 tasks").arg(smartShown));
    line("smart list, three rules: filter+sections", smartSections,
         QStringLiteral("%1 items shown").arg(smartSectionsShown));
    line("date board", board, QStringLiteral("%1 columns").arg(shown));
    // The exit status does not depend on the times: a figure above the 16 ms frame still ends with
    // 0 and has to be noticed in the output.
    return 0;
}
