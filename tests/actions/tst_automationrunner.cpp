// SPDX-License-Identifier: GPL-3.0-or-later

#include "ActionTestSupport.h"

#include "actions/AutomationRunner.h"
#include "actions/TemplateRecords.h"
#include "itemstore/StoreBridge.h"
#include "model/JVUser.h"
#include "model/RecurrenceConversions.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"

#include <QProcess>
#include <QSet>
#include <QStandardPaths>

using namespace jv;
using namespace jv::test;

namespace {

// Frequency 0 is daily and 1 is weekly; the other fields keep their defaults. The result is the
// dictionary form that a record holds under "recurrenceRuleDict".
QVariantMap dailyRule()
{
    calstore::RecurrenceRule rule;
    rule.frequency = 0;
    return recurrenceRuleDictionary(rule);
}

QVariantMap weeklyRule()
{
    calstore::RecurrenceRule rule;
    rule.frequency = 1;
    return recurrenceRuleDictionary(rule);
}

// The shape in which a record holds its quick action under "qa". Steps are maps with a numeric
// "type" and, for some types, a "text".
QVariantMap quickAction(const QVariantList &steps)
{
    return {{QStringLiteral("identifier"), QStringLiteral("QA")},
            {QStringLiteral("title"), QStringLiteral("Later")},
            {QStringLiteral("actions"), steps}};
}

QVariantMap tagStep(const QString &tag)
{
    return {{QStringLiteral("type"), 5}, {QStringLiteral("text"), tag}};
}

// The title doubles as the identifier, so tasks with different titles are different tasks and
// those with the same title are alike in both. A due value of 0 stands for no date.
JVItem task(const QString &title, qint64 due = 0, bool completed = false)
{
    JVItem item;
    item.title = title;
    item.identifier = title;
    item.dueDateInt = due;
    item.isCompleted = completed;
    return item;
}

QVariantList storedAutomations()
{
    return Defaults::standard().arrayForKey(settingsKeyName(SettingsKey::automations));
}

// Writes the whole list under the key that storedAutomations() reads, so a test can compare
// records before and after a pass with nothing in between.
void storeAutomations(const QVariantList &records)
{
    Defaults::standard().setValue(settingsKeyName(SettingsKey::automations), records);
}

// The day's mark, in seconds. It reads 0 as long as no pass has been made, which
// checkWaitsForTheFetch() relies on.
qint64 lastRun()
{
    return Defaults::standard().integerForKey(settingsKeyName(SettingsKey::automationsLastRun));
}

} // namespace

// The daily automations: when a record is due, which tasks it takes, and a pass on a copied
// fixture store with the injected clock, as the first activation of a day runs it.
class TestAutomationRunner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }
    // The runner is one shared object whose counters outlive a pass, so it is reset after every
    // test and data row. Without this, a test that expects a count of 0 could see the count of an
    // earlier one.
    void cleanup() { AutomationRunner::shared().reset(); }

    void dueRecords_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("due");
        const QDateTime monday = localTime(2026, 3, 9, 9, 0);
        // Without a rule the calendar day decides, not the hours passed. From 23:00 to 08:00 is
        // just 9 hours, but the anchor lies on an earlier day and the record is due.
        QTest::newRow("no rule, anchored on an earlier day")
            << QVariantMap{{"date", seconds(localTime(2026, 3, 14, 23, 0))}}
            << localTime(2026, 3, 15, 8, 0) << true;
        QTest::newRow("no rule, anchored today")
            << QVariantMap{{"date", seconds(localTime(2026, 3, 15, 7, 0))}}
            << localTime(2026, 3, 15, 8, 0) << false;
        // A missing date is taken as the current moment, which is today, so the record behaves
        // like the one anchored today and isn't due.
        QTest::newRow("no rule, no date: counts as now")
            << QVariantMap() << localTime(2026, 3, 15, 8, 0) << false;
        // The next daily occurrence would be at 09:00, an hour after the check. The record is due
        // nevertheless, so an early activation doesn't have to wait for the anchor's time of day.
        QTest::newRow("daily, anchored yesterday 09:00, checked at 08:00")
            << QVariantMap{{"date", seconds(localTime(2026, 3, 14, 9, 0))},
                           {"recurrenceRuleDict", dailyRule()}}
            << localTime(2026, 3, 15, 8, 0) << true;
        // The anchor is Monday 9 March at 09:00, so the next occurrence is on 16 March at 09:00. A
        // check on the 17th at 10:00 comes 25 hours after it and is too late; the row below checks
        // at 08:00, 23 hours after, and is still in time.
        QTest::newRow("weekly, 25 hours late")
            << QVariantMap{{"date", seconds(monday)}, {"recurrenceRuleDict", weeklyRule()}}
            << localTime(2026, 3, 17, 10, 0) << false;
        QTest::newRow("weekly, 23 hours late")
            << QVariantMap{{"date", seconds(monday)}, {"recurrenceRuleDict", weeklyRule()}}
            << localTime(2026, 3, 17, 8, 0) << true;
    }

    void dueRecords()
    {
        QFETCH(QVariantMap, record);
        QFETCH(QDateTime, now);
        QFETCH(bool, due);
        // The clock is set to the same moment as the argument, so a value that isDue takes from
        // the clock agrees with the one passed in.
        const ScopedManualClock clock(now);
        QCOMPARE(AutomationRunner::isDue(record, now), due);
    }

    void taskSelection()
    {
        // Midnight at the start of the day. The task at 08:00 is eight hours after it, which makes
        // it a task of today and not an overdue one.
        const QDateTime today = localTime(2026, 3, 15);
        const QList<JVItem> dated{
            task(QStringLiteral("yesterday"), seconds(today.addDays(-1))),
            task(QStringLiteral("today 08:00"), seconds(today.addSecs(8 * 3600))),
            task(QStringLiteral("tomorrow"), seconds(today.addDays(1))),
            task(QStringLiteral("undated")), task(QStringLiteral("done"), 0, true)};
        const auto titles = [](const QList<JVItem> &items) {
            QStringList result;
            for (const JVItem &item : items)
                result << item.title;
            return result;
        };
        // Range 1 takes tasks due before today. The last number is the limit, and 0 means no
        // limit.
        QCOMPARE(titles(AutomationRunner::selectTasks(dated, 1, 0, today)),
                 QStringList{QStringLiteral("yesterday")});
        // The task "done" has no date either, but it is completed and so isn't taken. The same
        // goes for range 0 below, which returns four of the five.
        QCOMPARE(titles(AutomationRunner::selectTasks(dated, 2, 0, today)),
                 QStringList{QStringLiteral("undated")});
        QCOMPARE(AutomationRunner::selectTasks(dated, 0, 0, today).size(), 4);
        // A range that isn't known selects nothing instead of falling back to all tasks.
        QVERIFY(AutomationRunner::selectTasks(dated, 5, 0, today).isEmpty());

        QList<JVItem> ten;
        for (int i = 0; i < 10; ++i)
            ten << task(QStringLiteral("t%1").arg(i));
        const QList<JVItem> three = AutomationRunner::selectTasks(ten, 0, 3, today);
        QCOMPARE(three.size(), 3);
        const QStringList drawn = titles(three);
        // Which three are drawn isn't fixed, so the test checks their number and, through the set,
        // that no task came up twice.
        QCOMPARE(QSet<QString>(drawn.begin(), drawn.end()).size(), 3);
        QCOMPARE(AutomationRunner::selectTasks(ten, 0, 0, today).size(), 10);
        // With fewer tasks than the limit there is nothing to draw: both come back, in their old
        // order.
        QCOMPARE(titles(AutomationRunner::selectTasks(ten.mid(0, 2), 0, 3, today)),
                 (QStringList{QStringLiteral("t0"), QStringLiteral("t1")}));

        // Ten equal tasks: the draw ends, with three of them.
        const QList<JVItem> equal(10, task(QStringLiteral("same")));
        // Titles and identifiers are all the same here, so a draw that waited for three different
        // ones would not come to an end.
        QCOMPARE(AutomationRunner::selectTasks(equal, 0, 3, today).size(), 3);
    }

    void unattendedQuickActions_data()
    {
        QTest::addColumn<QVariantList>("steps");
        QTest::addColumn<bool>("runs");
        QTest::newRow("tag") << QVariantList{tagStep(QStringLiteral("#a"))} << true;
        // Each row from here to the question of places holds a single step, so the result depends
        // on that step's type alone. These types must not run with nobody there to confirm, answer
        // or look.
        QTest::newRow("delete") << QVariantList{QVariantMap{{"type", 12}}} << false;
        QTest::newRow("open link") << QVariantList{QVariantMap{{"type", 14}}} << false;
        QTest::newRow("open elsewhere") << QVariantList{QVariantMap{{"type", 15}}} << false;
        QTest::newRow("question") << QVariantList{QVariantMap{{"type", 24}}} << false;
        QTest::newRow("choice") << QVariantList{QVariantMap{{"type", 27}}} << false;
        // For type 10 the type isn't enough, and the text decides: "current1" asks for the current
        // location and is refused, while a saved place such as "Home" may run.
        QTest::newRow("current location")
            << QVariantList{QVariantMap{{"type", 10}, {"text", "current1"}}} << false;
        QTest::newRow("saved place")
            << QVariantList{QVariantMap{{"type", 10}, {"text", "Home"}}} << true;
        QTest::newRow("no steps") << QVariantList() << true;
    }

    void unattendedQuickActions()
    {
        QFETCH(QVariantList, steps);
        QFETCH(bool, runs);
        QCOMPARE(AutomationRunner::runsUnattended(quickAction(steps)), runs);
    }

    void rangeTitles()
    {
        // The count appears in brackets when it is above 0 and the flag is true, so 3 gives "(3)"
        // and 0 gives the bare title.
        QCOMPARE(AutomationRunner::rangeTitle(1, 3, true), QStringLiteral("Overdue Tasks (3)"));
        QCOMPARE(AutomationRunner::rangeTitle(2, 0, true), QStringLiteral("Undated Tasks"));
        QCOMPARE(AutomationRunner::rangeTitle(7, 1, false), QStringLiteral("All Tasks"));
    }

    // A due daily record runs its quick action once, on the one task of its list, and sets its
    // "date" and the day's mark; a second activation that day runs nothing.
    void dueQuickActionRunsOncePerDay()
    {
        ActionSession s(sundayMorning());
        // checkAutomation() puts itself off while a fetch is under way, so the comparisons right
        // after the call need both parts of the store to be there.
        QVERIFY(StoreBridge::shared().tasksUpdated() && StoreBridge::shared().eventsUpdated());
        const qint64 yesterday = seconds(sundayMorning().addDays(-1));
        // A record that is switched off. It has to come through the pass unchanged, without even
        // getting a "date".
        const QVariantMap off{{"isOn", false}, {"type", 0}, {"qa", quickAction({tagStep("#Off")})}};
        storeAutomations({QVariantMap{{"isOn", true},
                                      {"type", 0},
                                      {"range", 0},
                                      {"rangeCount", 1},
                                      {"listIdentifier", s.listIdentifier(kWork)},
                                      {"qa", quickAction({tagStep(QStringLiteral("#Later"))})},
                                      {"date", yesterday}},
                          off});
        AutomationRunner &runner = AutomationRunner::shared();
        runner.checkAutomation();
        // The tasks are chosen during the call itself, before the clock moves. The writing follows
        // later.
        QCOMPARE(runner.targetTasksCount(), 1);
        // The change is written after a pause on the injected clock, so the clock has to go past
        // kWritePause before the file and the banner can be checked.
        s.advance(JVAction::kWritePause + 2.0);
        QCOMPARE(runner.finishBannerCount(), 1);
        QCOMPARE(runner.bannerTitle(), QStringLiteral("1 Task"));
        QCOMPARE(runner.bannerString(), QStringLiteral("Quarterly report"));
        const QByteArray report = s.fixture().fileWith(QStringLiteral("home/work"), "task-report");
        QVERIFY2(report.contains("#Later"), report.constData());
        // contains() would also accept a tag written twice, so the count proves that the quick
        // action ran once.
        QCOMPARE(report.count("#Later"), 1);
        const QVariantList stored = storedAutomations();
        QCOMPARE(stored.size(), 2);
        // The record gets the time at which the pass began, although the clock has moved on by the
        // write pause since then.
        QCOMPARE(stored.at(0).toMap().value("date").toLongLong(), seconds(sundayMorning()));
        QCOMPARE(stored.at(1).toMap(), off);
        QCOMPARE(lastRun(), seconds(sundayMorning()));

        // Later the same day: nothing runs, even with the record due again.
        s.clock().advance(3600);
        QVariantList again = stored;
        // Putting the date back to yesterday makes the record due again by itself. What holds the
        // second pass back is then the day's mark and nothing else.
        QVariantMap first = again.at(0).toMap();
        first.insert(QStringLiteral("date"), yesterday);
        again[0] = first;
        storeAutomations(again);
        // Forgets the morning's writes, so the empty list expected below speaks for the second
        // activation alone.
        s.store->clear();
        runner.checkAutomation();
        QCOMPARE(runner.targetTasksCount(), 1); // the counters of the morning's pass
        s.advance(JVAction::kWritePause + 2.0);
        QCOMPARE(s.store->saved, QStringList());
        // The list still has yesterday's date in it, which shows that the second call didn't touch
        // the record.
        QCOMPARE(storedAutomations(), again);
        QCOMPARE(lastRun(), seconds(sundayMorning()));
    }

    // A record whose quick action deletes writes nothing and keeps its date; a record that
    // selects no task keeps its date too, and the pass still marks the day.
    void recordsThatRunNothing_data()
    {
        // Every record is dated yesterday and would be due, so it is the one thing named by the
        // row that keeps it from running.
        QTest::addColumn<QVariantMap>("record");
        const qint64 yesterday = seconds(sundayMorning().addDays(-1));
        QTest::newRow("a deleting quick action")
            << QVariantMap{{"isOn", true},
                           {"type", 0},
                           {"rangeCount", 0},
                           {"qa", quickAction({QVariantMap{{"type", 12}}})},
                           {"date", yesterday}};
        QTest::newRow("range 5 selects nothing")
            << QVariantMap{{"isOn", true},
                           {"type", 0},
                           {"range", 5},
                           {"qa", quickAction({tagStep("#x")})},
                           {"date", yesterday}};
        QTest::newRow("no quick action")
            << QVariantMap{{"isOn", true}, {"type", 0}, {"date", yesterday}};
        // The entry in "tasks" is a number and not a map, so the list isn't empty but holds no
        // task that could be made.
        QTest::newRow("a template without tasks")
            << QVariantMap{{"isOn", true},
                           {"type", 1},
                           {"template", QVariantMap{{"title", "T"}, {"tasks", QVariantList{1}}}},
                           {"date", yesterday}};
        // isOn has to be a real boolean. The number 1 doesn't switch a record on, even though it
        // would convert to true.
        QTest::newRow("isOn as a number") << QVariantMap{
            {"isOn", 1}, {"type", 0}, {"qa", quickAction({tagStep("#x")})}, {"date", yesterday}};
    }

    void recordsThatRunNothing()
    {
        QFETCH(QVariantMap, record);
        ActionSession s(sundayMorning());
        storeAutomations({record});
        AutomationRunner &runner = AutomationRunner::shared();
        runner.checkAutomation();
        // Goes well past the write pause, so that a write that was merely delayed would still show
        // up in the lists below.
        s.advance(JVAction::kWritePause + 3.0);
        QCOMPARE(runner.targetTasksCount(), 0);
        QCOMPARE(s.store->saved, QStringList());
        QCOMPARE(s.store->removed, QStringList());
        QCOMPARE(s.store->created, QStringList());
        // Compares the whole record, which covers the "date": a record that did nothing must stay
        // due for another day.
        QCOMPARE(storedAutomations(), QVariantList{record});
        QCOMPARE(lastRun(), seconds(sundayMorning()));
    }

    // The check waits while the store is still fetching and runs at the first look that finds
    // tasks and events fetched.
    void checkWaitsForTheFetch()
    {
        ActionSession s(sundayMorning());
        // With no records the pass has nothing to run but still sets the day's mark, so the mark
        // alone tells when it took place.
        storeAutomations({});
        // A fetch under way: the check looks again a second later, and then runs.
        StoreBridge::shared().fetchData();
        QVERIFY(!StoreBridge::shared().tasksUpdated());
        AutomationRunner::shared().checkAutomation();
        QCOMPARE(lastRun(), 0);
        // Waits in real time for the fetch while the injected clock stands still. The mark
        // therefore stays at 0 afterwards, until the clock is moved by hand.
        QTRY_VERIFY(StoreBridge::shared().tasksUpdated() && StoreBridge::shared().eventsUpdated());
        QCOMPARE(lastRun(), 0);
        s.advance(1.1);
        // The mark is the start plus one second, the moment of the second look, and not the time
        // of the first call that found the store busy.
        QCOMPARE(lastRun(), seconds(sundayMorning()) + 1);
    }

    // A template automation of two tasks writes two files a second apart, each its own
    // commit; `todoman` lists both.
    void templateAutomationWritesItsTasks()
    {
        ActionSession s(sundayMorning());
        const QVariantMap chosen{{"title", "Morning"},
                                 {"list", s.listIdentifier(kWork)},
                                 {"tasks", QVariantList{QVariantMap{{"taskTitle", "Stretch"}},
                                                        QVariantMap{{"taskTitle", "Plan the day"},
                                                                    {"dueDate", 0},
                                                                    {"dueTime", "09:30"}}}}};
        storeAutomations({QVariantMap{{"isOn", true},
                                      {"type", 1},
                                      {"template", chosen},
                                      {"date", seconds(sundayMorning().addDays(-2))}}});
        // The fixture already has files in this list, so the test counts from here and not from
        // zero.
        const int before = s.fixture().fileCount(QStringLiteral("home/work"));
        AutomationRunner &runner = AutomationRunner::shared();
        QList<QString> added;
        connect(&runner, &AutomationRunner::templateTaskAdded, this,
                [&added](const QString &title, const QString &identifier) {
                    // An empty identifier means that the task was not created. Adding the word to
                    // the title makes the comparison further down fail with the name of the
                    // refused task.
                    added << title +
                                 (identifier.isEmpty() ? QStringLiteral(" refused") : QString());
                });
        runner.checkAutomation();
        QCOMPARE(runner.targetTasksCount(), 2);
        // The first task needs no move of the clock, but its writing ends later in the event loop,
        // so the test has to wait for the signal.
        QTRY_COMPARE(added.size(), 1);
        QCOMPARE(s.fixture().fileCount(QStringLiteral("home/work")), before + 1);
        s.advance(0.5);
        QCOMPARE(added.size(), 1); // the second waits its second
        // With the half second before, this makes 1.1 seconds, just past the one-second gap
        // between two tasks.
        s.advance(0.6);
        QTRY_COMPARE(added.size(), 2);
        QCOMPARE(added,
                 (QList<QString>{QStringLiteral("Stretch"), QStringLiteral("Plan the day")}));
        QCOMPARE(s.fixture().fileCount(QStringLiteral("home/work")), before + 2);
        s.advance(2.0);
        QCOMPARE(runner.bannerTitle(), QStringLiteral("2 Tasks"));
        QCOMPARE(runner.bannerString(), QStringLiteral("Stretch, Plan the day"));
        QCOMPARE(storedAutomations().at(0).toMap().value("date").toLongLong(),
                 seconds(sundayMorning()));

        const QString todoman = QStandardPaths::findExecutable(QStringLiteral("todoman"));
        if (todoman.isEmpty())
            QSKIP("todoman is not installed");
        const QString config = s.fixture().path(QStringLiteral("todoman.py"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // arg() replaces just the numbered markers, so the date and time formats with %Y or %H
        // stay as they are. The cache is put inside the fixture, away from the one the user may
        // have.
        file.write(QStringLiteral("path = \"%1/*\"\ndate_format = \"%Y-%m-%d\"\n"
                                  "time_format = \"%H:%M\"\ncolor = \"never\"\n"
                                  "cache_path = \"%2/todoman.sqlite3\"\n")
                       .arg(s.fixture().path(QStringLiteral("home")), s.fixture().path(QString()))
                       .toUtf8());
        // Closing flushes the buffered text, which has to be on disk before the other process
        // reads its configuration.
        file.close();
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A fixed UTF-8 locale makes the output independent of the language settings of the
        // machine that runs the test.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(environment);
        process.start(todoman, {QStringLiteral("--config"), config, QStringLiteral("--porcelain"),
                                QStringLiteral("list")});
        QVERIFY(process.waitForFinished(60000));
        const QByteArray listed = process.readAllStandardOutput();
        QVERIFY2(listed.contains("Stretch") && listed.contains("Plan the day"),
                 QByteArray(listed + process.readAllStandardError()).constData());
    }
};

JV_TEST_MAIN(TestAutomationRunner)
#include "tst_automationrunner.moc"
