// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_storewriter_support.h"

#include "storewriter/IntentTasks.h"

using namespace jv;
using namespace jv::test;

namespace {

// Checks the path from an intent's request to a stored task, first as a plain conversion and then
// through the writer to the .ics files. The conversion tests call IntentTasks directly and inspect
// the reminder it returns, while the writer tests open a WriterSession on a copied fixture and
// read the folders back. Qt Test runs initTestCase before the other slots, and the place list it
// stores is what locationAlarms looks up. Answer collects what the writer reports through its
// finish callback.
const QDateTime kNow = localTime(2026, 3, 15, 10, 30);

// Keeps the latest outcome but counts the calls, so a test can tell a request answered once from
// one answered twice or not at all.
struct Answer
{
    int calls = 0;
    bool success = false;
    QString identifier;
    QString title;

    // The returned function holds a pointer to this object, so the Answer has to stay in place and
    // outlive the request. Several callbacks from one Answer share its fields, and the count runs
    // on over successive requests.
    IntentTaskFinish callback()
    {
        return [this](bool ok, const QString &id, const QString &taskTitle) {
            ++calls;
            success = ok;
            identifier = id;
            title = taskTitle;
        };
    }
};

// Days are in March 2026. Without an hour the components are left as fromDate() makes them;
// dayAt(18, 8) is 18 March at 08:00 in Berlin.
calstore::DateComponents dayAt(int day, std::optional<int> hour = std::nullopt)
{
    calstore::DateComponents components = calstore::DateComponents::fromDate(QDate(2026, 3, day));
    // This asks whether an hour was given, not whether it is non-zero, so dayAt(18, 0) would still
    // carry a time.
    if (hour) {
        components.hour = hour;
        components.minute = 0;
        components.timeZone = QStringLiteral("Europe/Berlin");
    }
    return components;
}

// Describes the first alarm that has a place and ignores later ones. Such an alarm must also have
// its geoLocation set, because it is dereferenced unchecked. Any proximity other than Enter prints
// as "leave".
QString locationOf(const calstore::Reminder &reminder)
{
    for (const calstore::Alarm &alarm : reminder.alarms) {
        if (alarm.structuredLocation)
            return QStringLiteral("%1 %2 r%3 %4")
                .arg(alarm.structuredLocation->title)
                .arg(alarm.structuredLocation->geoLocation->latitude)
                .arg(alarm.structuredLocation->radius)
                .arg(alarm.proximity == calstore::AlarmProximity::Enter ? "arrive" : "leave");
    }
    return QStringLiteral("-");
}

} // namespace

class TestStoreWriterIntents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        JVUser::shared().registerDefaults();
        // The entries differ on purpose. The second "Home" has other coordinates, so a lookup that
        // took the last match would show 1.5 instead of 52.5. "Park" has a text where its radius
        // should be a number.
        JVUser::shared().setValue(SettingsKey::v3Locations, QVariantList{
                                                                QVariantMap{{"title", "Home"},
                                                                            {"latitude", 52.5},
                                                                            {"longitude", 13.4},
                                                                            {"radius", 0},
                                                                            {"proximity", 1}},
                                                                QVariantMap{{"title", "Gym"},
                                                                            {"latitude", 48.1},
                                                                            {"longitude", 11.6},
                                                                            {"radius", 80},
                                                                            {"proximity", 0}},
                                                                QVariantMap{{"title", "Home"},
                                                                            {"latitude", 1.5},
                                                                            {"longitude", 2.5},
                                                                            {"radius", 5},
                                                                            {"proximity", 2}},
                                                                QVariantMap{{"title", "Park"},
                                                                            {"latitude", 50.1},
                                                                            {"longitude", 8.6},
                                                                            {"radius", "big"},
                                                                            {"proximity", 1}},
                                                            });
    }

    void intentPriorities()
    {
        // The two scales run in opposite directions: 4, 3 and 2 become 1, 5 and 9. Both 1 and 0
        // become 0, which iCalendar defines as no priority.
        QCOMPARE(IntentTasks::storePriority(4), 1);
        QCOMPARE(IntentTasks::storePriority(3), 5);
        QCOMPARE(IntentTasks::storePriority(2), 9);
        QCOMPARE(IntentTasks::storePriority(1), 0);
        QCOMPARE(IntentTasks::storePriority(0), 0);
    }

    void remindersFromRequests()
    {
        IntentTaskRequest request;
        calstore::Reminder reminder = IntentTasks::reminderForRequest(request);
        QCOMPARE(reminder.title, QStringLiteral("Task"));
        QVERIFY(!reminder.dueDateComponents && !reminder.startDateComponents);
        // The notes must be absent here, not merely an empty text.
        QVERIFY(!reminder.notes);

        request.title = QStringLiteral("Pack");
        request.start = dayAt(18, 8);
        reminder = IntentTasks::reminderForRequest(request);
        QCOMPARE(reminder.startDateComponents, request.start);
        // With no due date in the request, the start is used for both, including its hour.
        QCOMPARE(reminder.dueDateComponents, request.start);

        // A due date alone is the start as well.
        request.start.reset();
        request.due = dayAt(19);
        reminder = IntentTasks::reminderForRequest(request);
        QCOMPARE(reminder.startDateComponents, request.due);
        QCOMPARE(reminder.dueDateComponents, request.due);

        // With both dates given, neither replaces the other: the start keeps its 08:00 and the due
        // date stays without a time.
        request.start = dayAt(18, 8);
        request.notes = QStringLiteral("Passport");
        request.subtasks = QStringList{"Socks", "Charger"};
        // The request carries a priority already on the store's scale, so 3 is converted to 5 here
        // and the reminder takes it unchanged.
        request.priority = IntentTasks::storePriority(3);
        request.alert = dayAt(18, 7);
        reminder = IntentTasks::reminderForRequest(request);
        QCOMPARE(reminder.startDateComponents, dayAt(18, 8));
        QCOMPARE(reminder.dueDateComponents, dayAt(19));
        // A blank line parts the notes from the subtasks, and each subtask gets its own unchecked
        // line.
        QCOMPARE(reminder.notes, QStringLiteral("Passport\n\n[ ] Socks\n[ ] Charger"));
        QCOMPARE(reminder.priority, 5);
        QCOMPARE(reminder.alarms.size(), 1);
        // The alert becomes a fixed moment. It was given as 07:00 in Berlin, so the comparison
        // relies on the tests' local time matching that zone.
        QCOMPARE(*reminder.alarms.first().absoluteDate, localTime(2026, 3, 18, 7));
    }

    void locationAlarms_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("expected");
        // Also shows that the first of the two places called "Home" is used.
        QTest::newRow("radius 0 is 100 metres, arriving") << "Home"
                                                          << "Home 52.5 r100 arrive";
        QTest::newRow("proximity 0 is leaving") << "Gym"
                                                << "Gym 48.1 r80 leave";
        QTest::newRow("no such place") << "Office"
                                       << "-";
        // The coordinates and proximity of this place are numbers, yet the unreadable radius alone
        // is enough to leave out the alarm.
        QTest::newRow("a place without its numbers") << "Park"
                                                     << "-";
        QTest::newRow("letter case counts") << "home"
                                            << "-";
    }

    void locationAlarms()
    {
        QFETCH(QString, location);
        QFETCH(QString, expected);
        IntentTaskRequest request;
        request.location = location;
        // Only the location is set, so the alarm has to come from the stored place and not from a
        // date in the request.
        QCOMPARE(locationOf(IntentTasks::reminderForRequest(request)), expected);
    }

    void aRequestIsCreatedAndAnswered()
    {
        ItemStoreInstances::reset();
        clearStoredSettings();
        WriterSession session(QStringLiteral("basic"), kNow);
        Answer answer;
        IntentTaskRequest request;
        request.title = QStringLiteral("Call the plumber");
        List work;
        work.type = ListType::Single;
        // The request needs the app's own list identifier, not the calendar's. The lookup works
        // only once the session has launched and fetched the store, and it gives an empty text for
        // an unknown calendar.
        work.identifier = session.listIdentifier(QStringLiteral("home/work:reminders"));
        request.list = work;
        request.due = dayAt(17, 9);
        StoreWriter::shared().addTaskFromIntent(request, answer.callback());
        // Checked without running the event loop, so the answer must arrive before
        // addTaskFromIntent() returns.
        QCOMPARE(answer.calls, 1);
        QVERIFY(answer.success);
        QCOMPARE(answer.title, QStringLiteral("Call the plumber"));
        // icsWith() gives nothing unless exactly one file matches, so a task written twice would
        // fail the checks below as well.
        const QByteArray ics =
            icsWith(session.vdir().path("home/work"), "SUMMARY:Call the plumber");
        QCOMPARE(linesNamed(ics, "UID"), QStringList{"UID:" + answer.identifier});
        QCOMPARE(linesNamed(ics, "DUE"), QStringList{"DUE;TZID=Europe/Berlin:20260317T090000"});
        // The writer commits an intent's task itself; the test never calls commit().
        QVERIFY(!session.store().hasUncommittedChanges());

        // A list nobody has sends the task to the list for new tasks.
        work.identifier = QStringLiteral("NO-SUCH-LIST");
        request.list = work;
        // With the title cleared, the writer has to fall back to "Task", and the answer must
        // report that title instead of the empty one.
        request.title.clear();
        StoreWriter::shared().addTaskFromIntent(request, answer.callback());
        QVERIFY(answer.success);
        QCOMPARE(answer.title, QStringLiteral("Task"));
        QVERIFY(!icsWith(session.vdir().path("home/inbox"), "SUMMARY:Task").isEmpty());
    }

    void refusedOrImpossibleRequestsAreAnsweredAsFailed()
    {
        ItemStoreInstances::reset();
        Answer answer;
        // No session has been opened since the reset. The request must still be answered, once and
        // without an identifier, so that the caller is not left waiting.
        StoreWriter::shared().addTaskFromIntent(IntentTaskRequest(), answer.callback());
        QCOMPARE(answer.calls, 1);
        QVERIFY(!answer.success);
        QVERIFY(answer.identifier.isEmpty());

        clearStoredSettings();
        WriterSession session(QStringLiteral("basic"), kNow);
        // The request names no list, so the task would go to the inbox, which is the folder to
        // block. Being declared after the session, this object is destroyed first and makes the
        // folder writable again while the session still exists.
        ReadOnlyFolder readOnly(session.vdir().path("home/inbox"));
        // If neither the permissions nor the immutable attribute could be set, the save could
        // succeed and the failure expected below would prove nothing.
        if (!readOnly.isReadOnly())
            QSKIP("this file system cannot make a folder read-only");
        StoreWriter::shared().addTaskFromIntent(IntentTaskRequest(), answer.callback());
        // The same Answer took the earlier refusal, so one more call makes two.
        QCOMPARE(answer.calls, 2);
        QVERIFY(!answer.success);
    }

    void pastedLinesFromAWorkerThread()
    {
        ItemStoreInstances::reset();
        clearStoredSettings();
        WriterSession session(QStringLiteral("basic"), kNow);
        List work;
        work.type = ListType::Single;
        work.identifier = session.listIdentifier(QStringLiteral("home/work:reminders"));
        // Written by the worker and read by the test's thread, hence atomic.
        std::atomic<bool> done = false;
        // The lambda captures by reference, so the list and the flag must outlive the worker's
        // run.
        QThreadPool::globalInstance()->start([&] {
            for (const char *line : {"First pasted", "Second pasted"})
                StoreWriter::shared().addTaskInCurrentList(QString::fromLatin1(line), work, 0,
                                                           std::nullopt);
            // One commit covers both added lines. The flag is set only after it returns, so the
            // files are not read too early.
            StoreWriter::shared().commit();
            done = true;
        });
        // Polling with QTRY_VERIFY keeps processing events, so work queued to this thread can
        // still run while the worker is busy.
        QTRY_VERIFY(done.load());
        const QString folder = session.vdir().path("home/work");
        QVERIFY(!icsWith(folder, "SUMMARY:First pasted").isEmpty());
        QVERIFY(!icsWith(folder, "SUMMARY:Second pasted").isEmpty());
    }
};

// The moc output is included below because the Q_OBJECT class is defined in a .cpp file.
JV_TEST_MAIN(TestStoreWriterIntents)
#include "tst_storewriter_intents.moc"
