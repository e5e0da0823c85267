// SPDX-License-Identifier: GPL-3.0-or-later

#include "ActionTestSupport.h"

#include "itemstore/EditTransactionServices.h"
#include "model/JVUser.h"

#include <QScopeGuard>
#include <QTimeZone>

#include <ctime>

using namespace jv;
using namespace jv::test;

namespace {

// The year is fixed at 2026, where 15 March is a Sunday and 16 March a Monday. The expected
// weekdays and date shifts below depend on that, so another year would break them.
QDateTime at(int month, int day, int hour, int minute)
{
    return localTime(2026, month, day, hour, minute);
}

// A weekly task in memory, for the rules of the move.
JVItem weeklyTask(const QString &identifier, const QDateTime &due)
{
    // The identifier also fills the external identifier and the title, so tasks built with
    // different identifiers differ in all three.
    JVItem item;
    item.identifier = identifier;
    item.externalIdentifier = identifier;
    item.title = QStringLiteral("Weekly ") + identifier;
    item.isTask = true;
    item.hasRecurrenceRules = true;
    item.recurrenceFrequency = 1;
    item.recurrenceInterval = 1;
    item.dueDateInt = seconds(due);
    // Start equals due, a span of zero. A test that needs another span, or no start at all,
    // overwrites this field afterwards.
    item.startDateInt = item.dueDateInt;
    // A due time of exactly midnight is what makes the task all-day: 16 March 00:00 gives an
    // all-day task and 16 March 08:30 a timed one. A timed task due at midnight can't be built
    // with this helper.
    item.isAllDay = due.time() == QTime(0, 0);
    return item;
}

// The engine without a calendar store, with the clock at Sunday 15 March 10:30.
class EngineOnly
{
public:
    // The scheduler is built on the address of the manual clock, so m_clock has to be declared
    // before m_scheduler. Members are initialised in declaration order and destroyed in reverse,
    // which keeps the clock alive for as long as this object holds the scheduler.
    EngineOnly()
        : m_processState(Wiring::All)
        , m_clock(sundayMorning())
        , m_scheduler(std::make_shared<VirtualScheduler>(&m_clock.clock()))
    {
        // Stored settings are cleared here, so a test has to write its own settings after it
        // constructs EngineOnly. Anything it stored earlier would be lost.
        clearStoredSettings();
        PerformScheduler::install(m_scheduler);
    }
    // The body runs before the members are destroyed, so the shared engine is reset and the
    // scheduler uninstalled while the clock and the process-state guard still exist. Each data row
    // builds its own EngineOnly, and the reset keeps one row's engine state out of the next.
    ~EngineOnly()
    {
        JVAction::reset();
        PerformScheduler::install(nullptr);
        ItemStoreInstances::reset();
    }
    JVAction &engine() { return JVAction::shared(); }

private:
    ProcessStateGuard m_processState;
    ScopedManualClock m_clock;
    std::shared_ptr<VirtualScheduler> m_scheduler;
};

} // namespace

// The tests come in two kinds. Those with an ActionSession let the engine work on a fixture folder
// of .ics files and then read the files back; those with EngineOnly check the move on a JVItem in
// memory. Time is virtual in both, so work the engine has put off happens only inside advance(),
// and a session test must advance before it looks at files or at the store's created list. After
// changing files behind the store's back, a test resets the event store and then refreshes the
// session.
class TestRepeatingTasks : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function, so the defaults are registered
    // before any test reads a setting.
    void initTestCase() { JVUser::shared().registerDefaults(); }

    // Completing an occurrence: a completed copy of it is saved and committed at once, and the
    // series moves on with its start span, alarm distance, notes and open subtasks.
    void completingLeavesACopyAndMovesTheSeries()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        const ItemPtr plants = s.sharedTask(QStringLiteral("Water plants"));
        // The stored alarm distance is 1800 seconds, or 30 minutes. It has to be saved before the
        // completion, because the move works out the new alarm from it.
        PerItemData::saveAlarmDiff(*plants, 1800);
        engine.completeTaskNow(plants, true);
        s.advance(0.1);

        // One created item with one commit: the copy reaches the store within a tenth of a virtual
        // second, without the delay a ticked task goes through.
        QCOMPARE(s.store->created, QStringList{"Water plants"});
        QCOMPARE(s.fixture().fileCount(QStringLiteral("home/inbox")), 7);
        QCOMPARE(s.store->commits, 1);
        const QByteArray series = s.inboxFile("UID:task-plants");
        // The next date follows from the rule, not from the day of completion: the occurrence of
        // Monday 16 March is completed on Sunday the 15th, and the series lands on Monday the
        // 23rd.
        QCOMPARE(itemLine(series, QStringLiteral("DUE")),
                 QStringLiteral("DUE;TZID=Europe/Berlin:20260323T083000"));
        // The start stays two days ahead of the due date, 21 March for a due date of 23 March.
        // Both ends move by the same week, so the span survives.
        QCOMPARE(itemLine(series, QStringLiteral("DTSTART")),
                 QStringLiteral("DTSTART;TZID=Europe/Berlin:20260321T083000"));
        QVERIFY(series.contains("RRULE:FREQ=WEEKLY;BYDAY=MO"));
        // Berlin is one hour ahead of UTC on 23 March, so 07:00Z is 08:00 local time, which is the
        // new due time of 08:30 less the stored 30 minutes.
        QVERIFY(series.contains("TRIGGER;VALUE=DATE-TIME:20260323T070000Z"));
        QVERIFY(!itemLine(series, QStringLiteral("STATUS")).contains(QLatin1String("COMPLETED")));
        // The series gets its subtasks back open, while the copy below has them ticked. The
        // doubled backslash in the literal stands for the two characters backslash and n, the way
        // iCalendar writes a line break inside a text value.
        QCOMPARE(itemLine(series, QStringLiteral("DESCRIPTION")),
                 QStringLiteral("DESCRIPTION:#home balcony\\n\\n[ ] Ficus\\n[ ] Palm"));

        QByteArray copy;
        QDirIterator it(s.fixture().path(QStringLiteral("home/inbox")), {QStringLiteral("*.ics")});
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray content = file.readAll();
            // The copy is recognised by having the title but not the series' UID anywhere in its
            // text. This also shows that the copy is an item of its own and doesn't mention the
            // series.
            if (content.contains("Water plants") && !content.contains("task-plants"))
                copy = content;
        }
        QVERIFY(!copy.isEmpty());
        QCOMPARE(itemLine(copy, QStringLiteral("STATUS")), QStringLiteral("STATUS:COMPLETED"));
        // Taking the part after the first colon drops the property name and its parameters, so
        // only the date and time are compared. The copy keeps the old occurrence's due date.
        QCOMPARE(itemLine(copy, QStringLiteral("DUE")).section(QLatin1Char(':'), 1),
                 QStringLiteral("20260316T083000"));
        QCOMPARE(itemLine(copy, QStringLiteral("DESCRIPTION")),
                 QStringLiteral("DESCRIPTION:#home balcony\\n\\n[x] Ficus\\n[x] Palm"));
        // The copy keeps the zone of its dates (its VTIMEZONE has rules of its own), but the
        // task itself neither repeats nor rings.
        QVERIFY(itemLines(copy, QStringLiteral("RRULE")).isEmpty());
        QVERIFY(!copy.contains("BEGIN:VALARM"));
        // Completing at once must leave nothing in the waiting list. An entry left there could
        // complete the series a second time when its delay ran out.
        QVERIFY(engine.pendingRecurrenceCompleteItems().isEmpty());
    }

    // A task another program wrote with a relative alarm ("TRIGGER:-PT30M") and properties
    // of its own: the next occurrence keeps the alarm's lead, and the completed copy keeps
    // everything the task had except its repeat and its alarm.
    void aForeignTaskKeepsItsLeadAndItsPropertiesThroughACompletion()
    {
        ActionSession s(sundayMorning(), QStringLiteral("foreign"));
        const QByteArray uid = "UID:9c1e7a52d4f04b0e8e2f5a7d3b6c1f08@laptop";
        const ItemPtr stretch = s.sharedTask(QStringLiteral("Stretch"));
        QVERIFY(stretch->hasTimeAlarm);
        s.engine().completeTaskNow(stretch, true);
        s.advance(0.1);

        // Line ends are reduced to plain newlines so that several neighbouring lines of the alarm
        // can be matched as one string below.
        const QByteArray series = QByteArray(s.inboxFile(uid)).replace("\r\n", "\n");
        QCOMPARE(itemLine(series, QStringLiteral("DUE")),
                 QStringLiteral("DUE;TZID=Europe/Berlin:20260323T180000"));
        // The alarm still rings 30 minutes before, written as the other program wrote it.
        QVERIFY2(series.contains("DESCRIPTION:Stretch\nTRIGGER:-PT30M\nEND:VALARM"),
                 series.constData());
        QVERIFY(series.contains("X-KEEP:1"));

        // With its colon, this text matches the COMPLETED property that holds the completion time.
        // It doesn't match STATUS:COMPLETED, where the line ends after the word.
        const QByteArray copy = s.inboxFile("COMPLETED:");
        QVERIFY(!copy.isEmpty());
        QVERIFY(!copy.contains(uid));
        QCOMPARE(itemLine(copy, QStringLiteral("SUMMARY")), QStringLiteral("SUMMARY:Stretch"));
        QCOMPARE(itemLine(copy, QStringLiteral("STATUS")), QStringLiteral("STATUS:COMPLETED"));
        QCOMPARE(itemLine(copy, QStringLiteral("CATEGORIES")),
                 QStringLiteral("CATEGORIES:health,home"));
        QCOMPARE(itemLine(copy, QStringLiteral("X-KEEP")), QStringLiteral("X-KEEP:1"));
        QCOMPARE(itemLine(copy, QStringLiteral("DUE")),
                 QStringLiteral("DUE;TZID=Europe/Berlin:20260316T180000"));
        QVERIFY(itemLines(copy, QStringLiteral("RRULE")).isEmpty());
        QVERIFY(!copy.contains("BEGIN:VALARM"));
        // The new UID has to replace the old one. Copying all the properties and then adding a UID
        // would leave two lines here.
        QCOMPARE(itemLines(copy, QStringLiteral("UID")).size(), 1);
        QCOMPARE(s.fixture().fileCount(QStringLiteral("home/inbox")), 4);
    }

    // Two computers complete the same occurrence between two syncs, each on its own copy of the
    // vdir and at its own time: both write the completed copy under one UID and one file name,
    // so a sync engine that merges the folders by file name keeps one copy. The next
    // occurrence's copy is another item.
    void oneOccurrenceCompletedOnTwoComputersLeavesOneCopy()
    {
        // The map is keyed by file name, as in a folder merge: a later file of the same name
        // replaces the earlier one, and files with different names all stay.
        QMap<QString, QByteArray> merged;
        QStringList copiesOfFirst;
        // The second computer completes the task 95 minutes after the first, at 12:05 instead of
        // 10:30. An identifier or file name that depended on the completion time would differ
        // between the two rounds and fail the comparison below.
        for (const int minutesLater : {0, 95}) {
            ActionSession s(sundayMorning().addSecs(minutesLater * 60));
            const ItemPtr plants = s.sharedTask(QStringLiteral("Water plants"));
            s.engine().completeTaskNow(plants, true);
            s.advance(0.1);
            // Only the first round goes on to the occurrence of 23 March. Its copy therefore has
            // no counterpart in the second round, and the merged folder must still contain it
            // beside the copy for 16 March.
            if (minutesLater == 0) {
                // This computer completes the next occurrence as well.
                s.refresh();
                s.engine().completeTaskNow(s.sharedTask(QStringLiteral("Water plants")), true);
                s.advance(0.1);
            }
            QDirIterator it(s.fixture().path(QStringLiteral("home/inbox")),
                            {QStringLiteral("*.ics")}, QDir::Files);
            while (it.hasNext()) {
                QFile file(it.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QByteArray content = file.readAll();
                const QString name = QFileInfo(file.fileName()).fileName();
                // The first computer has two completed copies by now, so the due date is needed to
                // pick the one for 16 March. File name and UID are joined into one string, and a
                // single comparison then covers both.
                if (content.contains("STATUS:COMPLETED") &&
                    content.contains("DUE;TZID=Europe/Berlin:20260316T083000"))
                    copiesOfFirst << name + QLatin1Char(' ') +
                                         itemLine(content, QStringLiteral("UID"));
                merged.insert(name, content);
            }
        }
        // One entry must come from each round. Without this check, the comparison of first and
        // last would also pass with a single entry.
        QCOMPARE(copiesOfFirst.size(), 2);
        QCOMPARE(copiesOfFirst.first(), copiesOfFirst.last());
        QStringList completed;
        for (auto it = merged.cbegin(); it != merged.cend(); ++it)
            if (it.value().contains("SUMMARY:Water plants") &&
                it.value().contains("STATUS:COMPLETED"))
                completed << itemLine(it.value(), QStringLiteral("DUE"));
        // The map yields its entries in file name order, which says nothing about the dates, so
        // the list is sorted before it is compared.
        completed.sort();
        QCOMPARE(completed, (QStringList{"DUE;TZID=Europe/Berlin:20260316T083000",
                                         "DUE;TZID=Europe/Berlin:20260323T083000"}));
    }

    // The sync brought the other computer's copy of the occurrence before this computer
    // completes it: the series moves on and the copy is not written again.
    void anOccurrenceCompletedElsewhereIsNotCopiedAgain()
    {
        // Only the copy's file name and bytes leave the inner block, which plays the other
        // computer. The session after it starts from a fixture of its own, with the series still
        // at 16 March.
        QString name;
        QByteArray elsewhere;
        {
            ActionSession s(sundayMorning());
            s.engine().completeTaskNow(s.sharedTask(QStringLiteral("Water plants")), true);
            s.advance(0.1);
            QDirIterator it(s.fixture().path(QStringLiteral("home/inbox")),
                            {QStringLiteral("*.ics")}, QDir::Files);
            while (it.hasNext()) {
                QFile file(it.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QByteArray content = file.readAll();
                if (content.contains("STATUS:COMPLETED") && content.contains("Water plants")) {
                    name = QFileInfo(file.fileName()).fileName();
                    elsewhere = content;
                }
            }
        }
        QVERIFY(!elsewhere.isEmpty());
        ActionSession s(sundayMorning().addSecs(600));
        // The synced file must keep the name it had on the other computer, as a sync by file name
        // would leave it.
        QFile synced(s.fixture().path(QStringLiteral("home/inbox/") + name));
        QVERIFY(synced.open(QIODevice::WriteOnly));
        synced.write(elsewhere);
        synced.close();
        // The file was written directly to disk, so the store is made to read its files again
        // before the session refreshes. In the opposite order the refresh would work on what the
        // store knew before.
        JVDB::shared().resetEventStore();
        s.refresh();
        s.engine().completeTaskNow(s.sharedTask(QStringLiteral("Water plants")), true);
        s.advance(0.1);
        QVERIFY(s.store->created.isEmpty());
        // This is the same count as after an ordinary completion in the first test. The copy
        // placed by hand is the seventh file and no eighth has appeared.
        QCOMPARE(s.fixture().fileCount(QStringLiteral("home/inbox")), 7);
        // The comparison is byte for byte, so even rewriting the same copy with a new time stamp
        // would fail.
        QCOMPARE(s.inboxFile("STATUS:COMPLETED"), elsewhere);
        // Finding the copy in place must not stop the rest of the completion: the series still
        // moves from 16 to 23 March.
        QCOMPARE(itemLine(s.inboxFile("UID:task-plants"), QStringLiteral("DUE")),
                 QStringLiteral("DUE;TZID=Europe/Berlin:20260323T083000"));
    }

    // A series another program wrote with an alarm of its own form: completing an occurrence
    // moves the series on and its alarm with it in that form (a trigger relative to the
    // start or the end of the task stays as written, a date moves), with the alarm's text and
    // UID; the completed copy keeps the series' start.
    void anAlarmKeepsItsFormThroughACompletion_data()
    {
        QTest::addColumn<QByteArray>("dates");
        QTest::addColumn<QByteArray>("trigger");
        QTest::addColumn<QString>("nextDue");
        QTest::addColumn<QByteArray>("nextTrigger");
        QTest::addColumn<QString>("copyStart");
        // Nine hours after the start of an all-day task is 09:00 on that day. The trigger names no
        // date, so moving the start by a week moves the alarm with it and the line must stay as it
        // was.
        QTest::newRow("relative to the start of a day")
            << QByteArray("DTSTART;VALUE=DATE:20260316\nDUE;VALUE=DATE:20260316\n")
            << QByteArray("TRIGGER;RELATED=START:PT9H") << "DUE;VALUE=DATE:20260323"
            << QByteArray("TRIGGER;RELATED=START:PT9H") << "DTSTART;VALUE=DATE:20260316";
        // The alarm is at 08:15, fifteen minutes before the due time. Start and due differ by half
        // an hour in this row, so a trigger rewritten against the start would not match the
        // expected line.
        QTest::newRow("relative to the end")
            << QByteArray("DTSTART;TZID=Europe/Berlin:20260316T080000\n"
                          "DUE;TZID=Europe/Berlin:20260316T083000\n")
            << QByteArray("TRIGGER;RELATED=END:-PT15M") << "DUE;TZID=Europe/Berlin:20260323T083000"
            << QByteArray("TRIGGER;RELATED=END:-PT15M")
            << "DTSTART;TZID=Europe/Berlin:20260316T080000";
        // An absolute trigger has to be rewritten, or it would stay on the old occurrence. 07:30Z
        // is 08:30 in Berlin, the due time itself, and it moves by seven days; both dates lie
        // before the clock change, so the UTC hour is unchanged.
        QTest::newRow("at a date") << QByteArray("DUE;TZID=Europe/Berlin:20260316T083000\n")
                                   << QByteArray("TRIGGER;VALUE=DATE-TIME:20260316T073000Z")
                                   << "DUE;TZID=Europe/Berlin:20260323T083000"
                                   << QByteArray("TRIGGER;VALUE=DATE-TIME:20260323T073000Z") << "";
    }

    void anAlarmKeepsItsFormThroughACompletion()
    {
        QFETCH(QByteArray, dates);
        QFETCH(QByteArray, trigger);
        QFETCH(QString, nextDue);
        QFETCH(QByteArray, nextTrigger);
        QFETCH(QString, copyStart);
        ActionSession s(sundayMorning());
        QFile peer(s.fixture().path(QStringLiteral("home/inbox/peer-balcony.ics")));
        QVERIFY(peer.open(QIODevice::WriteOnly));
        // The alarm has a UID and a text of its own. Both are looked for again after the move, to
        // tell an alarm that was carried along from one that was built anew.
        peer.write("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//peer//EN\nBEGIN:VTODO\n"
                   "UID:peer-balcony\nDTSTAMP:20260301T090000Z\nSUMMARY:Water the balcony\n" +
                   dates +
                   "RRULE:FREQ=WEEKLY;BYDAY=MO\nBEGIN:VALARM\nUID:alarm-balcony\n"
                   "ACTION:DISPLAY\nDESCRIPTION:Water\n" +
                   trigger + "\nEND:VALARM\nEND:VTODO\nEND:VCALENDAR\n");
        peer.close();
        // The store reads its files again, as after any other program's change.
        JVDB::shared().resetEventStore();
        s.refresh();
        const ItemPtr balcony = s.sharedTask(QStringLiteral("Water the balcony"));
        QCOMPARE(balcony->title, QStringLiteral("Water the balcony"));
        QVERIFY(balcony->hasTimeAlarm);
        s.engine().completeTaskNow(balcony, true);
        s.advance(3.1);

        const QByteArray series = QByteArray(s.inboxFile("UID:peer-balcony")).replace("\r\n", "\n");
        QCOMPARE(itemLine(series, QStringLiteral("DUE")), nextDue);
        // The expected alarm is one unbroken block, so the order of its lines counts too, and an
        // extra line inside it would fail the check.
        const QByteArray alarm = "BEGIN:VALARM\nUID:alarm-balcony\nACTION:DISPLAY\n"
                                 "DESCRIPTION:Water\n" +
                                 nextTrigger + "\nEND:VALARM\n";
        QVERIFY2(series.contains(alarm), series.mid(series.indexOf("BEGIN:VTODO")).constData());
        // The moved alarm must replace the old one. A second VALARM added beside it would pass the
        // check above but not this one.
        QCOMPARE(series.count("BEGIN:VALARM"), 1);

        const QByteArray copy = s.inboxFile("COMPLETED:");
        QVERIFY(!copy.isEmpty());
        QCOMPARE(itemLine(copy, QStringLiteral("DTSTART")), copyStart);
        QCOMPARE(itemLine(copy, QStringLiteral("SUMMARY")),
                 QStringLiteral("SUMMARY:Water the balcony"));
    }

    // The two checks bracket the delay: after 0.35 virtual seconds the task is waiting and nothing
    // has been created, and after 1.35 seconds the copy has been saved and committed.
    void aTickedRepeatingTaskWaitsForTheDelay()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        const ItemPtr plants = s.sharedTask(QStringLiteral("Water plants"));
        engine.checkTask(plants, true);
        s.advance(0.35);
        QCOMPARE(engine.pendingRecurrenceCompleteItems().size(), 1);
        QVERIFY(s.store->created.isEmpty());
        s.advance(1.0);
        QCOMPARE(s.store->created, QStringList{"Water plants"});
        QCOMPARE(s.store->commits, 1);
    }

    // The task is unticked after half a second, and the test then runs ten more seconds. The test
    // before this one shows that a task left ticked is completed within 1.35 seconds, so a timer
    // that had not been called off would show up here.
    void unTickingAWaitingRepeatingTaskWritesNothing()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        const QByteArray before = s.inboxFile("UID:task-plants");
        const ItemPtr plants = s.sharedTask(QStringLiteral("Water plants"));
        engine.checkTask(plants, true);
        s.advance(0.5);
        engine.checkTask(plants, false);
        s.advance(0.35);
        QVERIFY(engine.pendingRecurrenceCompleteItems().isEmpty());
        // The waiting list and the flag on the task are cleared separately, so both are checked.
        QVERIFY(!plants->pendingComplete);
        s.advance(10.0);
        QVERIFY(s.store->created.isEmpty());
        QCOMPARE(s.inboxFile("UID:task-plants"), before);
    }

    // A series that ends after a number of occurrences ends: each completion counts one off.
    void aCountedSeriesEnds()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        ItemPtr pills = s.sharedTask(QStringLiteral("Take pills"));
        QCOMPARE(pills->recurrenceEndOccurenceCount, 2);
        engine.completeTaskNow(pills, true);
        s.advance(0.1);
        const QByteArray moved = s.inboxFile("UID:task-pills");
        QVERIFY(moved.contains("COUNT=1"));
        QCOMPARE(itemLine(moved, QStringLiteral("DUE")).section(QLatin1Char(':'), 1),
                 QStringLiteral("20260316T200000"));

        s.refresh();
        // The task is read again by its identifier after the refresh. The check that follows
        // expects a remaining count of 1 on this fresh item, as written to the file by the first
        // completion.
        pills = std::make_shared<JVItem>(s.taskWithIdentifier(pills->identifier));
        QCOMPARE(pills->recurrenceEndOccurenceCount, 1);
        engine.completeTaskNow(pills, true);
        s.advance(0.1);
        // The second completion uses up the last occurrence, so the series' file is gone. The two
        // items still found under the title below are the completed copies.
        QVERIFY(s.inboxFile("UID:task-pills").isEmpty());
        QCOMPARE(s.store->created, (QStringList{"Take pills", "Take pills"}));
        s.refresh();
        QCOMPARE(s.tasksTitled(QStringLiteral("Take pills")), 2);
    }

    // With no occurrence left there is nothing to move to, so the series is removed once its copy
    // exists. The search by summary can then only find the copy.
    void aSeriesPastItsEndDateLeavesOnlyTheCopy()
    {
        ActionSession s(sundayMorning());
        const ItemPtr lesson = s.sharedTask(QStringLiteral("Last lesson"));
        s.engine().completeTaskNow(lesson, true);
        s.advance(0.1);
        QCOMPARE(s.store->created, QStringList{"Last lesson"});
        QVERIFY(s.inboxFile("UID:task-lesson").isEmpty());
        const QByteArray copy = s.inboxFile("SUMMARY:Last lesson");
        QCOMPARE(itemLine(copy, QStringLiteral("DUE")), QStringLiteral("DUE;VALUE=DATE:20260316"));
        QCOMPARE(itemLine(copy, QStringLiteral("STATUS")), QStringLiteral("STATUS:COMPLETED"));
    }

    // The ended series may be removed only because its copy records the completion. When saving
    // the copy fails, removing it would lose the task, so the series itself is marked completed
    // and stays in its file.
    void withoutItsCopyAnEndedSeriesIsCompletedInstead()
    {
        ActionSession s(sundayMorning());
        s.store->failCompletedCopies = true;
        const ItemPtr lesson = s.sharedTask(QStringLiteral("Last lesson"));
        s.engine().completeTaskNow(lesson, true);
        s.advance(0.1);
        s.advance(3.1);
        const QByteArray series = s.inboxFile("UID:task-lesson");
        QVERIFY(!series.isEmpty());
        QCOMPARE(itemLine(series, QStringLiteral("STATUS")), QStringLiteral("STATUS:COMPLETED"));
        QVERIFY(s.store->removed.isEmpty());
    }

    // The repeat flag alone doesn't make a task a series. An interval of 0 gives no rule to move
    // by, so no copy is created and the task's own status becomes completed.
    void aTaskWhoseRuleCannotBeBuiltIsCompletedAsAnyOther()
    {
        ActionSession s(sundayMorning());
        const ItemPtr bread = s.sharedTask(QStringLiteral("Bake bread"));
        bread->hasRecurrenceRules = true;
        bread->recurrenceFrequency = 1;
        bread->recurrenceInterval = 0;
        s.engine().completeTaskNow(bread, true);
        s.advance(0.1);
        QVERIFY(s.store->created.isEmpty());
        // The status is written later than a copy would be: the session runs on for another 3.1
        // virtual seconds before the file is read.
        s.advance(3.1);
        QCOMPARE(itemLine(s.inboxFile("UID:task-bread"), QStringLiteral("STATUS")),
                 QStringLiteral("STATUS:COMPLETED"));
    }

    void skippingMovesWithoutACopyOrUndo()
    {
        ActionSession s(sundayMorning());
        JVItem plants = s.task(QStringLiteral("Water plants"));
        s.engine().skipRecurrenceTaskAction(plants);
        // The new due date is on the caller's item as soon as the call returns, before any virtual
        // time has passed. The file is checked only after the advance below.
        QCOMPARE(plants.dueDateInt, seconds(at(3, 23, 8, 30)));
        QVERIFY(!s.engine().undoManager().canUndo());
        s.advance(3.1);
        QVERIFY(s.store->created.isEmpty());
        QCOMPARE(itemLine(s.inboxFile("UID:task-plants"), QStringLiteral("DUE")),
                 QStringLiteral("DUE;TZID=Europe/Berlin:20260323T083000"));

        // The rule of this task has no further occurrence, so skipping leaves its due date where
        // it is.
        JVItem lesson = s.task(QStringLiteral("Last lesson"));
        const qint64 due = lesson.dueDateInt;
        s.engine().skipRecurrenceTaskAction(lesson);
        QCOMPARE(lesson.dueDateInt, due);
    }

    // A daily or weekly series at 02:30 ticked across the day the clocks skip that hour: that
    // occurrence is at 03:30, and the file keeps "02:30" (read forward by the gap), so the
    // following occurrences are at 02:30 again. The repeated hour in autumn, a day without a
    // time and a zone without changes keep their times as well.
    void aSeriesKeepsItsTimeOfDayAcrossAClockChange_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QByteArray>("dates"); // the series' date lines
        // True makes the series count from the day of completion instead of from its due date.
        QTest::addColumn<bool>("afterCompletion");
        QTest::addColumn<QDateTime>("firstTick");
        QTest::addColumn<QString>("firstDue");
        QTest::addColumn<QDateTime>("firstMoment"); // the task's due date after the first tick
        QTest::addColumn<QDateTime>("secondTick");
        QTest::addColumn<QString>("secondDue");

        const QTimeZone berlin("Europe/Berlin");
        // The zone is named explicitly because the data function runs before the test sets TZ.
        // Relying on local time here would make the expected moments depend on the machine.
        const auto inBerlin = [&](int month, int day, int hour, int minute) {
            return QDateTime(QDate(2027, month, day), QTime(hour, minute), berlin);
        };
        const auto inUtc = [](int month, int day, int hour, int minute) {
            return QDateTime(QDate(2027, month, day), QTime(hour, minute), QTimeZone::utc());
        };
        // At 01:50 on 28 March the occurrence of that day is still ahead, so it is the next one.
        // Its file line says 02:30, an hour that doesn't exist that day, and the moment read from
        // it is 03:30. The tick at 04:00 then leads to 02:30 on the 29th.
        QTest::newRow("daily, spring forward")
            << QByteArray("Europe/Berlin")
            << QByteArray("DTSTART;TZID=Europe/Berlin:20270327T023000\n"
                          "DUE;TZID=Europe/Berlin:20270327T023000\nRRULE:FREQ=DAILY\n")
            << false << inBerlin(3, 28, 1, 50) << "DUE;TZID=Europe/Berlin:20270328T023000"
            << inBerlin(3, 28, 3, 30) << inBerlin(3, 28, 4, 0)
            << "DUE;TZID=Europe/Berlin:20270329T023000";
        QTest::newRow("weekly, spring forward")
            << QByteArray("Europe/Berlin")
            << QByteArray("DUE;TZID=Europe/Berlin:20270321T023000\nRRULE:FREQ=WEEKLY\n") << false
            << inBerlin(3, 28, 1, 50) << "DUE;TZID=Europe/Berlin:20270328T023000"
            << inBerlin(3, 28, 3, 30) << inBerlin(3, 28, 4, 0)
            << "DUE;TZID=Europe/Berlin:20270404T023000";
        // The task is due on the 25th but ticked on the 27th, and one day after the completion is
        // the 28th, the day of the gap. The time of day still comes from the series, 02:30, and
        // not from the tick at 10:00.
        QTest::newRow("after completion, spring forward")
            << QByteArray("Europe/Berlin")
            << QByteArray("DUE;TZID=Europe/Berlin:20270325T023000\nRRULE:FREQ=DAILY\n") << true
            << inBerlin(3, 27, 10, 0) << "DUE;TZID=Europe/Berlin:20270328T023000"
            << inBerlin(3, 28, 3, 30) << inBerlin(3, 28, 10, 0)
            << "DUE;TZID=Europe/Berlin:20270329T023000";
        // 02:30 happens twice on 31 October, first at 00:30 UTC and again at 01:30 UTC. The first
        // is expected, and it is written in UTC because a Berlin time of 02:30 would be ambiguous.
        QTest::newRow("daily, the repeated hour")
            << QByteArray("Europe/Berlin")
            << QByteArray("DUE;TZID=Europe/Berlin:20271030T023000\nRRULE:FREQ=DAILY\n") << false
            << inBerlin(10, 31, 1, 50) << "DUE;TZID=Europe/Berlin:20271031T023000"
            << QDateTime(QDate(2027, 10, 31), QTime(0, 30), QTimeZone::utc())
            << inBerlin(10, 31, 4, 0) << "DUE;TZID=Europe/Berlin:20271101T023000";
        // Ticked at 01:50 on the 28th, an all-day series goes to the 29th, whereas the timed daily
        // series goes to the 28th. The all-day date of the 28th began at midnight and has already
        // passed, so it is skipped.
        QTest::newRow("all day") << QByteArray("Europe/Berlin")
                                 << QByteArray("DUE;VALUE=DATE:20270327\nRRULE:FREQ=DAILY\n")
                                 << false << inBerlin(3, 28, 1, 50) << "DUE;VALUE=DATE:20270329"
                                 << inBerlin(3, 29, 0, 0) << inBerlin(3, 29, 4, 0)
                                 << "DUE;VALUE=DATE:20270330";
        QTest::newRow("a zone without changes")
            << QByteArray("UTC") << QByteArray("DUE:20270327T023000Z\nRRULE:FREQ=DAILY\n") << false
            << inUtc(3, 28, 1, 50) << "DUE:20270328T023000Z" << inUtc(3, 28, 2, 30)
            << inUtc(3, 28, 4, 0) << "DUE:20270329T023000Z";
    }

    void aSeriesKeepsItsTimeOfDayAcrossAClockChange()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, dates);
        QFETCH(bool, afterCompletion);
        QFETCH(QDateTime, firstTick);
        QFETCH(QString, firstDue);
        QFETCH(QDateTime, firstMoment);
        QFETCH(QDateTime, secondTick);
        QFETCH(QString, secondDue);

        const QByteArray zoneBefore = qgetenv("TZ");
        // A failed QCOMPARE returns from the test early, so a guard restores the zone on every way
        // out. It is declared before the session and therefore runs after the session has been
        // destroyed.
        const auto restoreZone = qScopeGuard([&] {
            qputenv("TZ", zoneBefore);
            tzset();
        });
        // The zone must be in place before the session is constructed, and tzset() makes the C
        // library take up the changed variable.
        qputenv("TZ", zone);
        tzset();

        ActionSession s(firstTick);
        QVERIFY(s.fixture().write(
            QStringLiteral("home/inbox/night-pills.ics"),
            QByteArray("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//example.org//test//EN\n"
                       "BEGIN:VTODO\nUID:night-pills\nDTSTAMP:20270101T000000Z\n"
                       "SUMMARY:Night pills\n" +
                       dates + "END:VTODO\nEND:VCALENDAR\n")
                .replace("\n", "\r\n")));
        // The completed copies have the same title, so the series is found by its exact UID line
        // and its rule. If no file matches, the result is empty and the DUE comparison fails.
        const auto series = [&] {
            QDirIterator it(s.fixture().path(QStringLiteral("home/inbox")),
                            {QStringLiteral("*.ics")});
            while (it.hasNext()) {
                QFile file(it.next());
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                const QByteArray content = file.readAll();
                if (content.contains("UID:night-pills\r\n") && content.contains("RRULE:"))
                    return content;
            }
            return QByteArray();
        };
        // Each tick reads the task from disk again, so the second one starts from the date line
        // the first one wrote and not from values left in memory.
        const auto tick = [&](const QDateTime &now) {
            // The clock follows virtual time: the day passes with its timers.
            s.advance(double(s.clock().now().msecsTo(now)) / 1000.0);
            JVDB::shared().resetEventStore();
            s.refresh();
            const ItemPtr pills = s.sharedTask(QStringLiteral("Night pills"));
            QVERIFY(!pills->identifier.isEmpty());
            // The setting is saved on the item just read, before it is completed, because the move
            // has to see it.
            if (afterCompletion)
                PerItemData::saveRepeatAfter(*pills, 1);
            s.engine().completeTaskNow(pills, true);
            s.advance(0.1);
        };

        tick(firstTick);
        QCOMPARE(itemLine(series(), QStringLiteral("DUE")), firstDue);
        // Resetting the store and refreshing makes the due date come from the file. This checks
        // that the written 02:30 is read back as the expected moment, 03:30 on the day of the gap.
        JVDB::shared().resetEventStore();
        s.refresh();
        QCOMPARE(s.task(QStringLiteral("Night pills")).dueDateInt, seconds(firstMoment));

        tick(secondTick);
        QCOMPARE(itemLine(series(), QStringLiteral("DUE")), secondDue);
    }

    // The move on tasks in memory: the date shift, the start span and the alarm rules.
    void moves_data()
    {
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<qint64>("startBefore"); // seconds before the due date; -1: no start
        QTest::addColumn<qint64>("alarmBefore"); // seconds before the due date; -1: no alarm
        // Zero means that no distance is stored, and the move must then work from the alarm's own
        // position.
        QTest::addColumn<qint64>("alarmDiff");
        QTest::addColumn<bool>("matchAlert");
        QTest::addColumn<qint64>("offsetType");
        QTest::addColumn<QList<int>>("weekdays");
        QTest::addColumn<QDateTime>("newDue");
        QTest::addColumn<qint64>("newStartBefore");
        QTest::addColumn<QDateTime>("newAlert"); // invalid: no alarm

        const QList<int> none;
        // The start is 14 March 08:30 and must become 21 March 08:30.
        QTest::newRow("a start two days earlier keeps its span")
            << at(3, 16, 8, 30) << qint64(2 * 86400) << qint64(-1) << qint64(0) << false
            << qint64(0) << none << at(3, 23, 8, 30) << qint64(2 * 86400) << QDateTime();
        QTest::newRow("no start: the start is the new due date")
            << at(3, 16, 8, 30) << qint64(-1) << qint64(-1) << qint64(0) << false << qint64(0)
            << none << at(3, 23, 8, 30) << qint64(0) << QDateTime();
        // The alarm at 08:00 on the 16th moves to 08:00 on the 23rd.
        QTest::newRow("a timed alarm keeps its stored distance")
            << at(3, 16, 8, 30) << qint64(0) << qint64(1800) << qint64(1800) << false << qint64(0)
            << none << at(3, 23, 8, 30) << qint64(0) << at(3, 23, 8, 0);
        QTest::newRow("matching: a timed alarm falls on the due time")
            << at(3, 16, 8, 30) << qint64(0) << qint64(1800) << qint64(1800) << true << qint64(0)
            << none << at(3, 23, 8, 30) << qint64(0) << at(3, 23, 8, 30);
        // A negative value puts the alarm after the due date: -3600 on an all-day task means 01:00
        // that day. Matching ignores this and uses 09:00.
        QTest::newRow("matching: an all-day alarm at the alert time")
            << at(3, 16, 0, 0) << qint64(0) << qint64(-3600) << qint64(0) << true << qint64(0)
            << none << at(3, 23, 0, 0) << qint64(0) << at(3, 23, 9, 0);
        // 27000 seconds are seven and a half hours, so the alarm is at 07:30 on the due day. With
        // no stored distance, that position is carried over to the new day.
        QTest::newRow("an all-day alarm keeps its distance without a stored one")
            << at(3, 16, 0, 0) << qint64(0) << qint64(-27000) << qint64(0) << false << qint64(0)
            << none << at(3, 23, 0, 0) << qint64(0) << at(3, 23, 7, 30);
        // Weekday 7 is Saturday. The next date after Monday the 16th is Saturday the 21st, and
        // offset type 2 pushes it on to Monday the 23rd.
        QTest::newRow("weekend shifted to the Monday after")
            << at(3, 16, 8, 30) << qint64(0) << qint64(-1) << qint64(0) << false << qint64(2)
            << QList<int>{7} << at(3, 23, 8, 30) << qint64(0) << QDateTime();
        // Friday, weekly on Saturdays, shifted to the Friday before: the first next date lands
        // on the current due date, so the occurrence after it is taken.
        QTest::newRow("a shift back onto the due date takes the next one")
            << at(3, 20, 18, 0) << qint64(0) << qint64(-1) << qint64(0) << false << qint64(1)
            << QList<int>{7} << at(3, 27, 18, 0) << qint64(0) << QDateTime();
    }

    // Each row is turned into one item and moved by a single skip. Distances are counted backwards
    // from the due date, so a larger value means an earlier start or alarm.
    void moves()
    {
        QFETCH(QDateTime, due);
        QFETCH(qint64, startBefore);
        QFETCH(qint64, alarmBefore);
        QFETCH(qint64, alarmDiff);
        QFETCH(bool, matchAlert);
        QFETCH(qint64, offsetType);
        QFETCH(QList<int>, weekdays);
        QFETCH(QDateTime, newDue);
        QFETCH(qint64, newStartBefore);
        QFETCH(QDateTime, newAlert);

        // The engine is built before the setting and the per-item values are stored, because its
        // constructor clears the stored settings.
        EngineOnly e;
        JVUser::shared().setValue(SettingsKey::recurringTasksMatchAlert, matchAlert);
        JVItem item = weeklyTask(QStringLiteral("W"), due);
        item.recurrenceDaysOfTheWeek = weekdays;
        item.startDateInt = startBefore < 0 ? 0 : item.dueDateInt - startBefore;
        // Only exactly -1 means no alarm. Other negative values are real distances after the due
        // date, so a test for less than zero would drop the all-day rows' alarms.
        item.hasTimeAlarm = alarmBefore != -1;
        item.alertInt = item.hasTimeAlarm ? item.dueDateInt - alarmBefore : 0;
        if (alarmDiff != 0)
            PerItemData::saveAlarmDiff(item, alarmDiff);
        if (offsetType != 0)
            PerItemData::saveRepeatOffset(item, offsetType, 0);

        e.engine().skipRecurrenceTaskAction(item);
        QCOMPARE(fromReferenceSeconds(item.dueDateInt), newDue);
        QCOMPARE(item.dueDateInt - item.startDateInt, newStartBefore);
        // Rows without an expected alarm give an invalid date, and the alert is then not compared.
        if (newAlert.isValid())
            QCOMPARE(fromReferenceSeconds(item.alertInt), newAlert);
        // The newest action item is a record of the changes the skip asked for. Its optional
        // fields tell a value that was set from one that was left alone.
        const JVActionItem &snapshot = *e.engine().actionItems().last();
        QCOMPARE(snapshot.dueDateInt, std::optional<qint64>(item.dueDateInt));
        QCOMPARE(snapshot.pendingComplete, std::optional<bool>(false));
        // Without an alarm the field is left unset. Setting it to false would be a change of its
        // own and isn't accepted here.
        QCOMPARE(snapshot.hasTimeAlarm,
                 item.hasTimeAlarm ? std::optional<bool>(true) : std::optional<bool>());
        QVERIFY(!snapshot.isCompleted);
    }

    // Clearing drops the free text and keeps just the known tags that occur in it. They come out
    // in the order of the tag list, so #home precedes #errand although the notes name them the
    // other way round, and @work, which the notes lack, isn't added.
    void clearedNotesKeepOnlyTheKnownTags()
    {
        EngineOnly e;
        JVUser::shared().setValue(SettingsKey::v3Tags,
                                  QStringList{QStringLiteral("#home"), QStringLiteral("#errand"),
                                              QStringLiteral("@work")});
        JVItem item = weeklyTask(QStringLiteral("C"), at(3, 16, 8, 30));
        item.realNotes = QStringLiteral("get #errand done and tidy #home");
        item.subtasks = {Subtask(QStringLiteral("Sweep"), true)};
        PerItemData::saveClearNotes(item, 1);
        e.engine().skipRecurrenceTaskAction(item);
        const JVActionItem &snapshot = *e.engine().actionItems().last();
        QCOMPARE(snapshot.realNotes, std::optional<QString>(QStringLiteral("#home #errand")));
        // The full notes are the cleared text, a blank line and the checklist. Clearing doesn't
        // touch the subtasks, and they come out open for the next occurrence.
        QCOMPARE(snapshot.notes,
                 std::optional<QString>(QStringLiteral("#home #errand\n\n[ ] Sweep")));
    }

    // The end date counts as a whole day. An end at 23 March 00:00 still admits the occurrence at
    // 08:30 that day, although that is later by the clock, while an end at 22 March 23:59 doesn't,
    // and the due date stays on the 16th.
    void anEndDateOnTheNextDayStillMoves()
    {
        EngineOnly e;
        JVItem item = weeklyTask(QStringLiteral("E"), at(3, 16, 8, 30));
        item.recurrenceEndDateInt = seconds(at(3, 23, 0, 0));
        e.engine().skipRecurrenceTaskAction(item);
        QCOMPARE(fromReferenceSeconds(item.dueDateInt), at(3, 23, 8, 30));

        JVItem ended = weeklyTask(QStringLiteral("F"), at(3, 16, 8, 30));
        ended.recurrenceEndDateInt = seconds(at(3, 22, 23, 59));
        e.engine().skipRecurrenceTaskAction(ended);
        QCOMPARE(fromReferenceSeconds(ended.dueDateInt), at(3, 16, 8, 30));
    }

    // The rows use Saturday 14, Sunday 15 and Wednesday 18 March, all at 09:45, so a change to the
    // time of day would show up as well as a wrong date.
    void offsetDates_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("shifted");
        const QDateTime saturday = at(3, 14, 9, 45);
        const QDateTime sunday = at(3, 15, 9, 45);
        const QDateTime wednesday = at(3, 18, 9, 45);
        // With type 1 the size of the step depends on the day: Saturday goes back one day and
        // Sunday two, both to Friday the 13th. Type 2 mirrors this forwards to Monday the 16th.
        QTest::newRow("1: Saturday to Friday")
            << qint64(1) << qint64(0) << saturday << at(3, 13, 9, 45);
        QTest::newRow("1: Sunday to Friday")
            << qint64(1) << qint64(0) << sunday << at(3, 13, 9, 45);
        QTest::newRow("1: a weekday stays") << qint64(1) << qint64(0) << wednesday << wednesday;
        QTest::newRow("2: Saturday to Monday")
            << qint64(2) << qint64(0) << saturday << at(3, 16, 9, 45);
        QTest::newRow("2: Sunday to Monday")
            << qint64(2) << qint64(0) << sunday << at(3, 16, 9, 45);
        QTest::newRow("3: back to Sunday") << qint64(3) << qint64(0) << wednesday << sunday;
        QTest::newRow("4: on to Saturday")
            << qint64(4) << qint64(0) << wednesday << at(3, 21, 9, 45);
        QTest::newRow("4: a weekend day stays") << qint64(4) << qint64(0) << sunday << sunday;
        // Type 5 uses the number as a signed count of days: Wednesday the 18th plus 3 is the 21st,
        // and minus 2 is the 16th.
        QTest::newRow("5: days on") << qint64(5) << qint64(3) << wednesday << at(3, 21, 9, 45);
        QTest::newRow("5: days back") << qint64(5) << qint64(-2) << wednesday << at(3, 16, 9, 45);
        // Eleven days after 18 March is the 29th, when Berlin's clocks go forward. The result must
        // still be 09:45, so the shift counts calendar days; adding 11 times 86400 seconds would
        // give 10:45.
        QTest::newRow("5: across the clock change")
            << qint64(5) << qint64(11) << wednesday << at(3, 29, 9, 45);
        // A type outside the known ones returns the date unchanged, even with a number given.
        QTest::newRow("unknown type") << qint64(9) << qint64(3) << wednesday << wednesday;
    }

    void offsetDates()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, number);
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, shifted);
        QCOMPARE(offsetDate(type, number, date), shifted);
    }
};

// The test class with its Q_OBJECT macro is defined in this .cpp, so the moc output has to be
// included after it. Without that include the class's meta-object code would be missing at link
// time.
JV_TEST_MAIN(TestRepeatingTasks)
#include "tst_repeatingtasks.moc"
