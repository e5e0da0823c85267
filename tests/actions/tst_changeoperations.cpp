// SPDX-License-Identifier: GPL-3.0-or-later

#include "ActionTestSupport.h"

#include "model/JVUser.h"

using namespace jv;
using namespace jv::test;

// Drives the engine's change operations on single items and checks each result in two places, the
// item that was passed in and the snapshot the engine queued for it. A test builds an EngineOnly,
// prepares an item, calls an operation and reads the newest snapshot through last(). An optional
// without a value in a snapshot means the operation left that field out, which the tests keep
// apart from a carried zero or false. Engine, settings and stores are shared by the whole process,
// so a test writes its settings or seeds its stores only after the EngineOnly exists, because its
// constructor clears stored settings. The metatype declaration lets a recurrence rule serve as a
// test data column.
Q_DECLARE_METATYPE(jv::calstore::RecurrenceRule)

namespace {

// The engine without a calendar store: the change operations only change items and queue.
class EngineOnly
{
public:
    // The scheduler receives a pointer to the clock held by m_clock. Members are built in
    // declaration order, so m_clock has to stay declared ahead of m_scheduler.
    EngineOnly()
        : m_processState(Wiring::All)
        , m_clock(sundayMorning())
        , m_scheduler(std::make_shared<VirtualScheduler>(&m_clock.clock()))
        , neighbours(std::make_shared<RecordingNeighbours>())
    {
        clearStoredSettings();
        // Both replacements are in place before a test can reach engine(), so no operation runs
        // with the regular services.
        PerformScheduler::install(m_scheduler);
        EditNeighbourServices::install(neighbours);
    }
    // The engine is reset while the replacement scheduler and neighbours are still installed. Both
    // are then uninstalled before the members that own them are destroyed.
    ~EngineOnly()
    {
        JVAction::reset();
        EditNeighbourServices::install(nullptr);
        PerformScheduler::install(nullptr);
        ItemStoreInstances::reset();
    }

    JVAction &engine() { return JVAction::shared(); }
    // Needs at least one queued action, as last() on an empty list is invalid. Call it again after
    // a further operation: a reference kept from before still means the earlier snapshot.
    const JVActionItem &last() { return *engine().actionItems().last(); }

private:
    // Declared first and therefore destroyed last, after the clock and the scheduler are gone.
    ProcessStateGuard m_processState;
    ScopedManualClock m_clock;
    std::shared_ptr<VirtualScheduler> m_scheduler;

public:
    // Public so that tests can read the count of uploads.
    std::shared_ptr<RecordingNeighbours> neighbours;
};

// Gives both identifiers the same text and leaves dates, alarm and flags at their defaults. Tests
// that need an event set isTask back to false.
JVItem makeTask(const QString &identifier)
{
    JVItem item;
    item.identifier = identifier;
    item.externalIdentifier = identifier;
    item.title = QStringLiteral("Task ") + identifier;
    item.isTask = true;
    return item;
}

// The month is fixed to March 2026, so day 14 is a Saturday, 16 a Monday and 17 a Tuesday.
QDateTime at(int day, int hour, int minute, int second = 0)
{
    return localTime(2026, 3, day, hour, minute, second);
}

// Keeps an unset optional apart from a stored zero: no value gives "-", while a value of 0 gives
// "0".
QString optionalText(const std::optional<qint64> &value)
{
    return value ? QString::number(*value) : QStringLiteral("-");
}

} // namespace

class TestChangeOperations : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, whereas each EngineOnly clears the stored settings again.
    void initTestCase() { JVUser::shared().registerDefaults(); }

    // Columns: the task before (due, start, all-day, alarm), the new date and the two flags,
    // the settings, and the result on the item and in the snapshot.
    void dueDate_data()
    {
        QTest::addColumn<qint64>("due");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<bool>("allDay");
        // Zero stands for no alarm here; dueDate() derives hasTimeAlarm from it.
        QTest::addColumn<qint64>("alert");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("moveAlert");
        QTest::addColumn<bool>("adjustStart");
        QTest::addColumn<bool>("alertMatchDueDate");
        QTest::addColumn<QString>("alertTimeString"); // "<none>": not stored
        QTest::addColumn<qint64>("newStart");
        QTest::addColumn<bool>("newAllDay");
        QTest::addColumn<qint64>("newAlert");
        QTest::addColumn<QString>("snapshotStart"); // "-": not in the snapshot
        QTest::addColumn<QString>("snapshotAlert");

        // Whole seconds, as the items store them, so a row can calculate with them: monday1030 -
        // 1800 is Monday 10:00.
        const qint64 monday1030 = seconds(at(16, 10, 30));
        const qint64 tuesday1030 = seconds(at(17, 10, 30));
        const qint64 saturday1030 = seconds(at(14, 10, 30));
        const qint64 monday = seconds(at(16, 0, 0));
        const QString none = QStringLiteral("<none>");

        // Seconds do not make a date timed: 00:00:30 counts as all-day, while 00:01 in the next
        // row does not. The 30 seconds still stay in the stored due date, which is compared with
        // the full date.
        QTest::newRow("00:00:30 is all-day")
            << monday1030 << monday1030 << false << qint64(0) << at(18, 0, 0, 30) << false << false
            << false << none << monday1030 << true << qint64(0) << "-"
            << "-";
        QTest::newRow("00:01 is timed")
            << monday1030 << monday1030 << false << qint64(0) << at(18, 0, 1) << false << false
            << false << none << monday1030 << false << qint64(0) << "-"
            << "-";
        // Start and old due date are both Monday 10:30, so with adjustStart the start follows to
        // Tuesday 10:30 and the snapshot carries it.
        QTest::newRow("a start on the old due date moves with it, later")
            << monday1030 << monday1030 << false << qint64(0) << at(17, 10, 30) << false << true
            << false << none << tuesday1030 << false << qint64(0) << QString::number(tuesday1030)
            << "-";
        QTest::newRow("a start on the old due date moves with it, earlier")
            << monday1030 << monday1030 << false << qint64(0) << at(14, 10, 30) << false << true
            << false << none << saturday1030 << false << qint64(0) << QString::number(saturday1030)
            << "-";
        // Saturday's start differs from the old due date and still lies before the new one. It
        // stays, and the snapshot leaves it unset although adjustStart is on.
        QTest::newRow("an earlier start stays when the due date moves later")
            << monday1030 << saturday1030 << false << qint64(0) << at(17, 10, 30) << false << true
            << false << none << saturday1030 << false << qint64(0) << "-"
            << "-";
        // The start, Tuesday 09:00, was not equal to the old due date, Tuesday 10:30, so it does
        // not move along with it. It would lie after the new due date, though, and is cut back to
        // Monday 10:30.
        QTest::newRow("a start after the new due date is pulled to it")
            << tuesday1030 << seconds(at(17, 9, 0)) << false << qint64(0) << at(16, 10, 30) << false
            << true << false << none << monday1030 << false << qint64(0)
            << QString::number(monday1030) << "-";
        // Saturday would be a valid start for a Monday due date, yet it is replaced, because there
        // was no due date before.
        QTest::newRow("a start without a due date becomes the due date")
            << qint64(0) << saturday1030 << false << qint64(0) << at(16, 10, 30) << false << true
            << false << none << monday1030 << false << qint64(0) << QString::number(monday1030)
            << "-";
        // The old lead time is not kept: the alarm was at 10:00, half an hour early, and lands on
        // 10:30 exactly.
        QTest::newRow("a timed alarm falls on the new due time")
            << monday1030 << monday1030 << false << monday1030 - 1800 << at(17, 10, 30) << true
            << false << false << none << monday1030 << false << tuesday1030 << "-"
            << QString::number(tuesday1030);
        // An all-day due date is midnight, so the alarm takes its time from the setting: 09:15 on
        // the 17th. The former lead of ten minutes plays no part.
        QTest::newRow("an all-day alarm at the alert time")
            << monday1030 << monday1030 << false << monday1030 - 600 << at(17, 0, 0) << true
            << false << false << "09:15" << monday1030 << true << seconds(at(17, 9, 15)) << "-"
            << QString::number(seconds(at(17, 9, 15)));
        // The removal has to reach the snapshot as an explicit 0. An unset value would say that
        // the alarm was not touched.
        QTest::newRow("an all-day alarm with an empty alert time goes")
            << monday1030 << monday1030 << false << monday1030 - 600 << at(17, 0, 0) << true
            << false << false << "" << monday1030 << true << qint64(0) << "-"
            << "0";
        QTest::newRow("no alarm: a new due date gets one when it should match")
            << qint64(0) << qint64(0) << false << qint64(0) << at(16, 10, 30) << true << false
            << true << none << qint64(0) << false << monday1030 << "-"
            << QString::number(monday1030);
        // Even without an alarm to move, moveAlert puts a 0 in the snapshot. Rows with moveAlert
        // off expect "-" instead.
        QTest::newRow("no alarm: none without the setting")
            << qint64(0) << qint64(0) << false << qint64(0) << at(16, 10, 30) << true << false
            << false << none << qint64(0) << false << qint64(0) << "-"
            << "0";
        // The setting is on, as in the first row without an alarm, but this task already had an
        // all-day due date. Moving it from the 16th to the 17th creates no alarm.
        QTest::newRow("no alarm: an all-day date moving to another day makes none")
            << monday << monday << true << qint64(0) << at(17, 0, 0) << true << false << true
            << none << monday << true << qint64(0) << "-"
            << "0";
    }

    void dueDate()
    {
        QFETCH(qint64, due);
        QFETCH(qint64, start);
        QFETCH(bool, allDay);
        QFETCH(qint64, alert);
        QFETCH(QDateTime, date);
        QFETCH(bool, moveAlert);
        QFETCH(bool, adjustStart);
        QFETCH(bool, alertMatchDueDate);
        QFETCH(QString, alertTimeString);
        QFETCH(qint64, newStart);
        QFETCH(bool, newAllDay);
        QFETCH(qint64, newAlert);
        QFETCH(QString, snapshotStart);
        QFETCH(QString, snapshotAlert);

        // Has to come before the settings below, since its constructor clears what is stored.
        EngineOnly e;
        JVUser &user = JVUser::shared();
        user.setValue(SettingsKey::alertMatchDueDate, alertMatchDueDate);
        if (alertTimeString == QLatin1String("<none>"))
            user.remove(SettingsKey::alertTimeString);
        else
            user.setValue(SettingsKey::alertTimeString, alertTimeString);

        JVItem item = makeTask(QStringLiteral("D"));
        item.dueDateInt = due;
        item.startDateInt = start;
        item.isAllDay = allDay;
        item.alertInt = alert;
        item.hasTimeAlarm = alert != 0;
        // Changes the item in place, so the checks below read the result from the same object.
        e.engine().changeDueDate(item, date, moveAlert, adjustStart);

        QCOMPARE(item.dueDateInt, seconds(date));
        QCOMPARE(item.startDateInt, newStart);
        QCOMPARE(item.isAllDay, newAllDay);
        QCOMPARE(item.alertInt, newAlert);
        const JVActionItem &snapshot = e.last();
        QCOMPARE(snapshot.dueDateInt, std::optional<qint64>(seconds(date)));
        QCOMPARE(optionalText(snapshot.startDateInt), snapshotStart);
        QCOMPARE(optionalText(snapshot.alertInt), snapshotAlert);
        QCOMPARE(snapshot.isAllDay, std::optional<bool>(newAllDay));
        QVERIFY(snapshot.previousItem);
        // The previous item holds the state from before the call, hence the old due date and not
        // the new one.
        QCOMPARE(snapshot.previousItem->dueDateInt, due);
    }

    // Without a due date, start, alarm and repetition cannot remain either. The snapshot names
    // each of them with an explicit 0 or false so that the clearing is carried on.
    void removingTheDueDateEndsAlarmAndRepetition()
    {
        EngineOnly e;
        JVItem item = makeTask(QStringLiteral("R"));
        item.dueDateInt = seconds(at(16, 0, 0));
        item.startDateInt = item.dueDateInt;
        item.isAllDay = true;
        item.alertInt = seconds(at(16, 9, 0));
        item.hasTimeAlarm = true;
        item.hasRecurrenceRules = true;
        e.engine().changeDueDate(item, std::nullopt, true, true);
        QCOMPARE(item.dueDateInt, 0);
        QCOMPARE(item.startDateInt, 0);
        QCOMPARE(item.alertInt, 0);
        QVERIFY(!item.hasTimeAlarm && !item.hasRecurrenceRules);
        // The all-day flag is not part of the removal: the item keeps it and the snapshot leaves
        // it unset.
        QVERIFY(item.isAllDay);
        const JVActionItem &snapshot = e.last();
        QCOMPARE(snapshot.dueDateInt, std::optional<qint64>(0));
        QCOMPARE(snapshot.startDateInt, std::optional<qint64>(0));
        QCOMPARE(snapshot.alertInt, std::optional<qint64>(0));
        QCOMPARE(snapshot.hasRecurrenceRules, std::optional<bool>(false));
        QVERIFY(!snapshot.isAllDay);
    }

    // Midnight would turn a task into an all-day one. For an event the flag stays as it was, here
    // false, even though the new date is 00:00 on the 19th.
    void anEventKeepsItsAllDayState()
    {
        EngineOnly e;
        JVItem event = makeTask(QStringLiteral("E"));
        event.isTask = false;
        event.dueDateInt = seconds(at(18, 10, 0));
        e.engine().changeDueDate(event, at(19, 0, 0), false, false);
        QVERIFY(!event.isAllDay);
        QVERIFY(!e.last().isTask);
    }

    void notesLayout_data()
    {
        QTest::addColumn<QString>("realNotes");
        QTest::addColumn<QList<Subtask>>("subtasks");
        QTest::addColumn<QString>("notes");
        const QList<Subtask> two = {Subtask(QStringLiteral("Milk"), false),
                                    Subtask(QStringLiteral("Bread"), true)};
        // With no real notes the text still starts with one line break before the first subtask. A
        // finished subtask is written with [x], an open one with [ ].
        QTest::newRow("no real notes") << "" << two << "\n[ ] Milk\n[x] Bread";
        // An empty line separates the real notes from the subtasks, hence two line breaks after
        // "Memo".
        QTest::newRow("real notes") << "Memo" << two << "Memo\n\n[ ] Milk\n[x] Bread";
        QTest::newRow("no subtasks") << "Memo" << QList<Subtask>() << "Memo";
    }

    // Builds the same text from both directions: first subtasks are set on an item with real
    // notes, then real notes on an item with subtasks. Both operations must agree on the layout.
    void notesLayout()
    {
        QFETCH(QString, realNotes);
        QFETCH(QList<Subtask>, subtasks);
        QFETCH(QString, notes);
        EngineOnly e;
        JVItem item = makeTask(QStringLiteral("N"));
        item.realNotes = realNotes;
        e.engine().changeSubtasks(item, subtasks);
        QCOMPARE(item.notes, notes);
        QCOMPARE(e.last().notes, std::optional<QString>(notes));
        QCOMPARE(e.last().realNotes, std::optional<QString>(realNotes));
        QCOMPARE(e.last().subtasks, std::optional<QList<Subtask>>(subtasks));

        JVItem other = makeTask(QStringLiteral("M"));
        other.subtasks = subtasks;
        e.engine().changeNotes(other, realNotes);
        QCOMPARE(other.notes, notes);
    }

    // Finished and untitled subtasks are passed over, so X and the blank one are skipped and Y
    // becomes the title. Everything up to and including Y leaves the list, and only Z remains.
    void theNextSubtaskBecomesTheTitle()
    {
        EngineOnly e;
        JVItem item = makeTask(QStringLiteral("S"));
        item.subtasks = {Subtask(QStringLiteral("X"), true), Subtask(QString(), false),
                         Subtask(QStringLiteral("Y"), false), Subtask(QStringLiteral("Z"), false)};
        e.engine().nextSubtaskToTitle(item);
        QCOMPARE(item.title, QStringLiteral("Y"));
        QCOMPARE(item.subtasks, QList<Subtask>{Subtask(QStringLiteral("Z"), false)});
        QCOMPARE(e.last().title, std::optional<QString>(QStringLiteral("Y")));

        // No subtask qualifies here. The title stays and is left out of the snapshot, but the list
        // is emptied all the same.
        JVItem untitled = makeTask(QStringLiteral("U"));
        untitled.subtasks = {Subtask(QStringLiteral("Done"), true), Subtask(QString(), false)};
        e.engine().nextSubtaskToTitle(untitled);
        QCOMPARE(untitled.title, QStringLiteral("Task U"));
        QVERIFY(!e.last().title);
        QVERIFY(untitled.subtasks.isEmpty());
    }

    void startDates()
    {
        EngineOnly e;
        JVItem item = makeTask(QStringLiteral("S"));
        item.dueDateInt = seconds(at(16, 10, 30));
        // The start may not lie after the due date: the 17th at 08:00 is cut back to the 16th at
        // 10:30. The due date itself does not move and stays out of the snapshot.
        e.engine().changeStartDate(item, at(17, 8, 0));
        QCOMPARE(item.startDateInt, item.dueDateInt);
        QVERIFY(!e.last().dueDateInt);

        // Without a due date there is nothing to limit the start, so the due date takes the same
        // value and is carried in the snapshot too.
        JVItem undated = makeTask(QStringLiteral("U"));
        e.engine().changeStartDate(undated, at(17, 8, 0));
        QCOMPARE(undated.dueDateInt, seconds(at(17, 8, 0)));
        QCOMPARE(undated.startDateInt, seconds(at(17, 8, 0)));
        QCOMPARE(e.last().dueDateInt, std::optional<qint64>(seconds(at(17, 8, 0))));

        const int queued = int(e.engine().actionItems().size());
        JVItem unchanged = makeTask(QStringLiteral("Z"));
        // Half a second past the reference date is 0 in whole seconds, which equals the start the
        // item already has. An unchanged start queues nothing.
        e.engine().changeStartDate(unchanged, fromReferenceSeconds(0).addMSecs(500));
        QCOMPARE(e.engine().actionItems().size(), queued);
    }

    // The alarm flag follows from a value being given, not from its size. Code that tests alertInt
    // against zero would miss this alarm.
    void anAlarmOfZeroStillCountsAsAnAlarm()
    {
        EngineOnly e;
        JVItem item = makeTask(QStringLiteral("A"));
        e.engine().changeAlertInt(item, 0, false);
        QCOMPARE(item.alertInt, 0);
        QVERIFY(item.hasTimeAlarm);
        QCOMPARE(e.last().hasTimeAlarm, std::optional<bool>(true));
    }

    void theAlarmLeadTimeOfARepeatingTask()
    {
        EngineOnly e;
        JVItem item = makeTask(QStringLiteral("L"));
        item.hasRecurrenceRules = true;
        item.dueDateInt = seconds(at(16, 10, 0));
        e.engine().changeAlertInt(item, seconds(at(16, 9, 30)), false);
        // The lead time is due date minus alarm: 10:00 less 09:30 is 1800 seconds. Storing it
        // causes one upload.
        QCOMPARE(PerItemData::alarmDiff(item), 1800);
        QCOMPARE(e.neighbours->uploads, 1);
        e.engine().changeAlertDate(item, std::nullopt, false);
        QCOMPARE(PerItemData::alarmDiff(item), 0);
        QCOMPARE(e.neighbours->uploads, 2);
        // The lead time is already 0, so clearing the alarm again must not upload a second time.
        e.engine().changeAlertDate(item, std::nullopt, false);
        QCOMPARE(e.neighbours->uploads, 2);
        // The snooze keeps the lead time.
        e.engine().changeAlertInt(item, seconds(at(16, 9, 0)), true);
        // The snoozed alarm at 09:00 is 3600 seconds ahead of the due date. Had the call updated
        // the lead time, 3600 would be stored here.
        QCOMPARE(PerItemData::alarmDiff(item), 0);
    }

    // One date for start, due and alarm: the moved alarm reaches the store too.
    void aSimpleDateCarriesTheMovedAlarm_data()
    {
        QTest::addColumn<bool>("dateTypeSimple");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("alert"); // in the item and the snapshot; "-": none set
        QTest::newRow("timed") << true << at(18, 14, 45)
                               << QString::number(seconds(at(18, 14, 45)));
        // The test stores no alert time, and the alarm is still expected at 09:00 on that day.
        QTest::newRow("all-day at the alert time")
            << true << at(18, 0, 0) << QString::number(seconds(at(18, 9, 0)));
        QTest::newRow("setting off") << false << at(18, 14, 45) << "-";
    }

    void aSimpleDateCarriesTheMovedAlarm()
    {
        QFETCH(bool, dateTypeSimple);
        QFETCH(QDateTime, date);
        QFETCH(QString, alert);
        EngineOnly e;
        // Set after the EngineOnly, whose constructor would otherwise clear it.
        JVUser::shared().setValue(SettingsKey::dateTypeSimple, dateTypeSimple);
        JVItem item = makeTask(QStringLiteral("Q"));
        e.engine().changeDateSimple(item, date);
        QCOMPARE(item.startDateInt, seconds(date));
        QCOMPARE(item.dueDateInt, seconds(date));
        QCOMPARE(optionalText(e.last().alertInt), alert);
        QCOMPARE(item.alertInt == 0 ? QStringLiteral("-") : QString::number(item.alertInt), alert);
        // The alarm date is moved without turning the time alarm on, so alertInt can be set while
        // the flag is false.
        QVERIFY(!item.hasTimeAlarm);
    }

    void locationAlarms()
    {
        EngineOnly e;
        JVItem item = makeTask(QStringLiteral("L"));
        // An alarm that has only a date is no location alarm. The operation ignores it and queues
        // nothing.
        calstore::Alarm timeOnly;
        timeOnly.absoluteDate = at(16, 9, 0);
        e.engine().changeLocation(item, timeOnly);
        QVERIFY(e.engine().actionItems().isEmpty());

        calstore::Alarm place;
        place.proximity = calstore::AlarmProximity::Leave;
        place.structuredLocation = calstore::StructuredLocation{
            QStringLiteral("Office"), calstore::GeoLocation{52.5, 13.4}, 150};
        e.engine().changeLocation(item, place);
        QVERIFY(item.hasLocation);
        // Leaving a place is stored on the item as the number 2.
        QCOMPARE(item.locationProximity, 2);
        QCOMPARE(item.locationLatitude, 52.5);
        QCOMPARE(item.locationLongitude, 13.4);
        QCOMPARE(e.last().locationTitle, std::optional<QString>(QStringLiteral("Office")));
        QCOMPARE(e.last().locationRadius, std::optional<double>(150));

        // Removing the location only clears the flag. The title stays on the item, so hasLocation
        // decides whether the place applies, not the remaining fields.
        e.engine().changeLocation(item, std::nullopt);
        QVERIFY(!item.hasLocation);
        QCOMPARE(item.locationTitle, QStringLiteral("Office"));
        QCOMPARE(e.last().hasLocation, std::optional<bool>(false));
    }

    void aMoveToAnotherListHidesOnlyTasks()
    {
        EngineOnly e;
        // Links the list identifier to the calendar identifier. changeList() has to find "L-WORK"
        // from the calendar alone, so the entry must exist before the first move.
        JVDBTestAccess().calendars().calendarIdentifiers.insert(QStringLiteral("L-WORK"), kWork);
        calstore::Calendar work;
        work.calendarIdentifier = kWork;
        work.title = QStringLiteral("Work");
        JVItem event = makeTask(QStringLiteral("E"));
        event.isTask = false;
        e.engine().changeList(event, work);
        QCOMPARE(event.calendarJVIdentifier, QStringLiteral("L-WORK"));
        // A moved event brings neither the item nor the ignore flag into its snapshot; a moved
        // task, further down, brings both.
        QVERIFY(!e.last().item && !e.last().ignoreItem);
        JVItem task = makeTask(QStringLiteral("T"));
        e.engine().changeList(task, work);
        QVERIFY(e.last().item && e.last().ignoreItem.value_or(false));
        QCOMPARE(e.last().calendarTitle, std::optional<QString>(QStringLiteral("Work")));

        // This calendar has no entry in the mapping. The item keeps its empty list identifier, and
        // the queue still holds just the two earlier moves.
        calstore::Calendar unknown;
        unknown.calendarIdentifier = QStringLiteral("home/none:reminders");
        JVItem other = makeTask(QStringLiteral("O"));
        e.engine().changeList(other, unknown);
        QVERIFY(other.calendarJVIdentifier.isEmpty());
        QCOMPARE(e.engine().actionItems().size(), 2);
    }

    void anOldCompletionDateEmptiesTheCompletedCache()
    {
        EngineOnly e;
        // The entry is a different task from the one changed below, so an empty cache later means
        // that the whole cache was dropped.
        JVDBTestAccess().published().fileLoadedCompletedTasks = {makeTask(QStringLiteral("Old"))};
        JVItem item = makeTask(QStringLiteral("C"));
        // A completion one day back leaves the cache alone, one 40 days back empties it. The limit
        // lies somewhere between and is not pinned down here.
        e.engine().changeCompletionDate(item, sundayMorning().addDays(-1));
        QCOMPARE(JVDB::shared().published().fileLoadedCompletedTasks.size(), 1);
        e.engine().changeCompletionDate(item, sundayMorning().addDays(-40));
        QVERIFY(JVDB::shared().published().fileLoadedCompletedTasks.isEmpty());
        QCOMPARE(item.completionDateInt, seconds(sundayMorning().addDays(-40)));
        QVERIFY(e.last().isTask);
    }

    // The snapshot carries the deleted item itself, but no previous state, and the deletion leaves
    // nothing to undo.
    void aDeletionCarriesTheItemAndNoPreviousState()
    {
        EngineOnly e;
        const JVItem item = makeTask(QStringLiteral("X"));
        e.engine().deleteItem(item);
        QCOMPARE(e.last().isDeleted, std::optional<bool>(true));
        QVERIFY(e.last().item && !e.last().previousItem);
        QVERIFY(!e.engine().undoManager().canUndo());
    }

    void recurrenceRules_data()
    {
        QTest::addColumn<calstore::RecurrenceRule>("rule");
        QTest::addColumn<QString>("days");  // item days / item week numbers
        // Both lists are joined with commas and parted by a slash: "2,4/" means days 2 and 4
        // without week numbers.
        QTest::addColumn<QString>("weeks"); // snapshot week numbers, "-": unset
        QTest::addColumn<qint64>("endDate");

        const auto day = [](int weekday, int week) {
            return calstore::RecurrenceDayOfWeek{weekday, week};
        };
        calstore::RecurrenceRule weekly;
        weekly.frequency = 1;
        // Weekdays count from Sunday as 1, so 2 is Monday and 4 is Wednesday. Week 0 means every
        // week.
        weekly.daysOfTheWeek = QList<calstore::RecurrenceDayOfWeek>{day(2, 0), day(4, 0)};
        QTest::newRow("weekly on two days") << weekly << "2,4/"
                                            << "-" << qint64(0);
        calstore::RecurrenceRule monthly;
        monthly.frequency = 2;
        monthly.daysOfTheWeek = QList<calstore::RecurrenceDayOfWeek>{day(2, 1)};
        QTest::newRow("first Monday") << monthly << "2/1"
                                      << "1" << qint64(0);
        // The first day decides whether week numbers are kept. It has 0, so the 2 of the second
        // day is dropped as well.
        calstore::RecurrenceRule mixed = weekly;
        mixed.daysOfTheWeek = QList<calstore::RecurrenceDayOfWeek>{day(2, 0), day(4, 2)};
        QTest::newRow("first day without a week number") << mixed << "2,4/"
                                                         << "-" << qint64(0);
        // The list is present but empty, which differs from a rule without a list: the snapshot
        // must still hold the days, as an empty list.
        calstore::RecurrenceRule empty = weekly;
        empty.daysOfTheWeek = QList<calstore::RecurrenceDayOfWeek>();
        QTest::newRow("empty day list") << empty << "/"
                                        << "-" << qint64(0);
        calstore::RecurrenceRule ending = weekly;
        // The end lies at 800000123.7 seconds and is cut down to 800000123, not rounded up. The
        // count of 0 beside it means no limit by count, so the snapshot leaves the count unset.
        ending.recurrenceEnd =
            calstore::RecurrenceEnd{fromReferenceSeconds(800'000'123).addMSecs(700), 0};
        QTest::newRow("end date with a fraction") << ending << "2,4/"
                                                  << "-" << qint64(800'000'123);
    }

    void recurrenceRules()
    {
        QFETCH(calstore::RecurrenceRule, rule);
        QFETCH(QString, days);
        QFETCH(QString, weeks);
        QFETCH(qint64, endDate);
        EngineOnly e;
        JVItem item = makeTask(QStringLiteral("R"));
        // A leftover from an earlier rule. The new rules name no months, so the change has to
        // clear it; otherwise the task would mix two rules.
        item.recurrenceMonthsOfTheYear = {3};
        e.engine().changeRecurrenceRule(item, rule);
        const auto join = [](const QList<int> &values) {
            QStringList texts;
            for (const int value : values)
                texts << QString::number(value);
            return texts.join(QLatin1Char(','));
        };
        QVERIFY(item.hasRecurrenceRules);
        QCOMPARE(join(item.recurrenceDaysOfTheWeek) + QLatin1Char('/') +
                     join(item.recurrenceDaysOfTheWeekNumber),
                 days);
        QVERIFY(item.recurrenceMonthsOfTheYear.isEmpty());
        const JVActionItem &snapshot = e.last();
        QVERIFY(snapshot.recurrenceDaysOfTheWeek);
        QCOMPARE(join(*snapshot.recurrenceDaysOfTheWeek), days.section(QLatin1Char('/'), 0, 0));
        // Week numbers that do not apply must be unset in the snapshot, not present as an empty
        // list, which would give an empty text instead of "-".
        QCOMPARE(snapshot.recurrenceDaysOfTheWeekNumber
                     ? join(*snapshot.recurrenceDaysOfTheWeekNumber)
                     : QStringLiteral("-"),
                 weeks);
        QCOMPARE(item.recurrenceEndDateInt, endDate);
        // Rows without an end accept either an unset value or a 0.
        QCOMPARE(snapshot.recurrenceEndDateInt.value_or(0), endDate);
        QVERIFY(!snapshot.recurrenceEndOccurenceCount);
        QCOMPARE(snapshot.recurrenceFrequency, std::optional<int>(rule.frequency));
    }

    // Interval and days stay on the item after the repetition ends, so they say nothing unless
    // hasRecurrenceRules is true. The snapshot likewise carries the flag without the rule's
    // fields.
    void endingARepetitionChangesOnlyTheFlag()
    {
        EngineOnly e;
        JVItem item = makeTask(QStringLiteral("R"));
        item.hasRecurrenceRules = true;
        item.recurrenceFrequency = 1;
        item.recurrenceInterval = 2;
        item.recurrenceDaysOfTheWeek = {3};
        e.engine().changeRecurrenceRule(item, std::nullopt);
        QVERIFY(!item.hasRecurrenceRules);
        QCOMPARE(item.recurrenceInterval, 2);
        QCOMPARE(item.recurrenceDaysOfTheWeek, QList<int>{3});
        const JVActionItem &snapshot = e.last();
        QCOMPARE(snapshot.hasRecurrenceRules, std::optional<bool>(false));
        QVERIFY(!snapshot.recurrenceFrequency && !snapshot.recurrenceDaysOfTheWeek);
        // Ending the repetition of a task without an alarm has no lead time to change, so nothing
        // is uploaded.
        QCOMPARE(e.neighbours->uploads, 0);
    }
};

JV_TEST_MAIN(TestChangeOperations)
#include "tst_changeoperations.moc"
