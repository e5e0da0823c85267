// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_storewriter_support.h"

#include "model/JVUser.h"

using namespace jv;
using namespace jv::test;

namespace {

// These tests make tasks through the shared StoreWriter and read back the calendar files it wrote,
// to pin down the dates, alarms, priority, tags and list a new task ends up with. The inputs are
// the stored new-task record, a few settings, and the view and list being shown. All of these sit
// in process-wide objects, so a test puts them in place before it adds the task. Each test runs in
// a new WriterSession whose clock starts at 15 March 2026, 10:30. Most tests then find the task's
// file by its title in the list's folder and compare single lines of it.
const QString kInbox = QStringLiteral("home/inbox:reminders");
const QString kWork = QStringLiteral("home/work:reminders");
const QString kOffice = QStringLiteral("office/tasks:reminders");

// Builds a whole new-task record, so a test can't leave a key out by mistake. Dates are day counts
// from today: 0 is 15 March, 2 is 17 March, and -100 means no date. The alert keys stay at "none",
// so an alarm in the expected values comes from the due date.
QVariantMap defaults(qint64 dueDate, const QString &dueTime, qint64 startDate = -100,
                     const QString &startTime = QString(), const QString &list = QString())
{
    return {{QStringLiteral("list"), list},           {QStringLiteral("dueDate"), dueDate},
            {QStringLiteral("dueTime"), dueTime},     {QStringLiteral("startDate"), startDate},
            {QStringLiteral("startTime"), startTime}, {QStringLiteral("alertDate"), -100},
            {QStringLiteral("alertTime"), QString()}};
}

// Replaces the record as a whole. A test that doesn't call this runs on the registered defaults,
// because init clears what earlier tests stored.
void setDefaults(const QVariantMap &record)
{
    JVUser::shared().setValue(SettingsKey::jvNewTaskDefault, record);
}

// The task's dates and alarms in one line: "due | start | alarms".
QString datesOf(const QByteArray &ics)
{
    // A property that is missing gives an empty part but keeps its separators, so a task with no
    // dates and no alarm reads " |  | ". Repeated lines would show up joined by commas.
    return QStringList{linesNamed(ics, "DUE").join(','), linesNamed(ics, "DTSTART").join(','),
                       alarmsOf(ics).join(',')}
        .join(QStringLiteral(" | "));
}

// An ordinary list. The identifier need not exist in the store, which the GHOST cases use to show
// a list that is gone.
List singleList(const QString &identifier)
{
    List list;
    list.identifier = identifier;
    list.type = ListType::Single;
    return list;
}

// A list defined by rules. The order of the filters matters, since a later day rule overrides an
// earlier one. An empty set of filters leaves a smart list that tests can define by its calendars
// instead.
List smartList(const QList<QVariantMap> &filters)
{
    List list;
    list.identifier = QStringLiteral("SMART-1");
    list.type = ListType::NewFilter;
    list.filters = filters;
    return list;
}

} // namespace

class TestNewTaskDefaults : public QObject
{
    Q_OBJECT

    std::unique_ptr<WriterSession> m_session;

    // Drops the part after the colon: "home/inbox:reminders" becomes "home/inbox", which is the
    // folder inside the session's directory.
    QString folder(const QString &calendar) const
    {
        return m_session->vdir().path(calendar.section(QLatin1Char(':'), 0, 0));
    }
    // Finds a task by its title, so the titles within one test must differ. The result is empty
    // while no file holds the task, and tests use that to show that nothing was written yet.
    QByteArray task(const QString &title, const QString &calendar = kInbox) const
    {
        return icsWith(folder(calendar), "SUMMARY:" + title.toUtf8());
    }

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void init()
    {
        // Store instances and settings outlive a test, so both are cleared before the new session
        // is built. Otherwise a record or switch set by the previous test could decide this one's
        // dates.
        ItemStoreInstances::reset();
        clearStoredSettings();
        // Every expected date in this file counts from this moment, unless a test sets the clock
        // again.
        m_session = std::make_unique<WriterSession>(QStringLiteral("basic"),
                                                    localTime(2026, 3, 15, 10, 30));
    }

    void cleanup() { m_session.reset(); }

    // --- the Services entry: the new-task defaults

    void quickTasksTakeTheDefaults_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("expected");
        // Berlin is still on winter time on 16 March, one hour ahead of UTC, so the alarm for
        // 09:00 reads 080000Z.
        const QString tomorrowAtNine = QStringLiteral("DUE;TZID=Europe/Berlin:20260316T090000");
        QTest::newRow("registered: no dates") << QVariantMap() << " |  | ";
        // Day 0 with an empty time gives no due date at all. The next row differs just in having
        // "00:00" as its time, and does get one.
        QTest::newRow("today, no time") << defaults(0, QString()) << " |  | ";
        // Midnight in a reminder list is written as a date without a time. The alarm still needs a
        // moment and gets 09:00 local, which is 08:00 UTC.
        QTest::newRow("today at midnight: date only")
            << defaults(0, "00:00")
            << "DUE;VALUE=DATE:20260315 |  | "
               "ACTION:DISPLAY|DESCRIPTION:Reminder|TRIGGER;VALUE=DATE-TIME:20260315T080000Z";
        // Day 2 counts from the 15th and gives the 17th. With a timed due date the alarm is at the
        // due time itself: 17:00 in Berlin is 16:00 UTC.
        QTest::newRow("in two days at five, start today at eight")
            << defaults(2, "17:00", 0, "08:00")
            << "DUE;TZID=Europe/Berlin:20260317T170000 | "
               "DTSTART;TZID=Europe/Berlin:20260315T080000 | "
               "ACTION:DISPLAY|DESCRIPTION:Reminder|TRIGGER;VALUE=DATE-TIME:20260317T160000Z";
        // A start is written only when the task has one of its own.
        QTest::newRow("a start after the due date gives no start")
            << defaults(1, "09:00", 1, "10:00")
            << tomorrowAtNine +
                   " |  | "
                   "ACTION:DISPLAY|DESCRIPTION:Reminder|TRIGGER;VALUE=DATE-TIME:20260316T080000Z";
        // Without a due date neither the due time nor the start counts, even though the start has
        // both a day and a time here.
        QTest::newRow("no default due date, a start time")
            << defaults(-100, "09:00", 0, "08:00") << " |  | ";
    }

    void quickTasksTakeTheDefaults()
    {
        QFETCH(QVariantMap, record);
        QFETCH(QString, expected);
        // An empty record stands for "nothing stored" and must not be written, or the row would
        // test an empty map instead of the registered defaults.
        if (!record.isEmpty())
            setDefaults(record);
        // The last argument is true for quick tasks, which take their day from the record. The
        // tests that expect the shown day or smart list to decide pass false.
        StoreWriter::shared().addTaskFromText(QStringLiteral("Call the bank"), QString(), true);
        const QByteArray ics = task(QStringLiteral("Call the bank"));
        // This has to come before the comparison: a task that was never written would also read "
        // |  | " and so pass the rows without dates.
        QVERIFY(!ics.isEmpty());
        QCOMPARE(datesOf(ics), expected);
    }

    // Compares the complete file with a stored one, so that a changed, added or reordered property
    // is noticed even if no other test asks for it.
    void aQuickTaskDueTomorrowAtNineIsWrittenWhole()
    {
        setDefaults(defaults(1, "09:00"));
        StoreWriter::shared().addTaskFromText(QStringLiteral("Renew the parking permit"),
                                              QStringLiteral("Form B, two photos"), true);
        QByteArray ics = task(QStringLiteral("Renew the parking permit"));
        QCOMPARE(linesNamed(ics, "UID").size(), 1);
        // The task and its alarm have new identifiers; the zone's definition comes from the
        // system's time zone data.
        ics.replace("\r\n", "\n");
        // The second pattern needs a plain line feed right after END:VTIMEZONE, so it matches only
        // once the CRLF endings are gone. Its greedy middle part runs to the last END:VTIMEZONE,
        // which puts one placeholder in place of all zone text.
        ics =
            QString::fromUtf8(ics)
                .replace(QRegularExpression(QStringLiteral("(?m)^UID:.*$")),
                         QStringLiteral("UID:(new)"))
                .replace(QRegularExpression(QStringLiteral("(?s)BEGIN:VTIMEZONE.*END:VTIMEZONE\n")),
                         QStringLiteral("(the zone Europe/Berlin)\n"))
                .toUtf8();
        const QString golden = dataPath("itemstore/writer/golden/tomorrow-at-nine.ics");
        // JV_WRITE_GOLDEN=1 writes the file anew, to be read through before it is committed.
        if (qEnvironmentVariableIsSet("JV_WRITE_GOLDEN")) {
            // The file object closes at the end of this block, so the new text is on disk before
            // readFile opens it. In such a run the comparison reads back what was just written and
            // therefore passes.
            QFile file(golden);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(ics);
        }
        QCOMPARE(QString::fromUtf8(ics), QString::fromUtf8(readFile(golden)));
    }

    // The same "00:00" that becomes a bare date in the inbox stays a timed 000000 with its zone
    // here. The kind of list decides, and the record's list entry is what sends the task to the
    // office list.
    void anExchangeListKeepsMidnightTimed()
    {
        setDefaults(defaults(1, "00:00", -100, QString(), m_session->listIdentifier(kOffice)));
        StoreWriter::shared().addTaskFromText(QStringLiteral("Expense report"), QString(), true);
        const QByteArray ics = task(QStringLiteral("Expense report"), kOffice);
        QCOMPARE(linesNamed(ics, "DUE"), QStringList{"DUE;TZID=Europe/Berlin:20260316T000000"});
    }

    // --- drops: the view the task is dropped on

    void droppedTasksTakeTheShownDay_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<bool>("contextualTime");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("due");
        const QDateTime morning = localTime(2026, 3, 15, 10, 30);
        // The registered defaults give no due date of their own, so the day comes from the view
        // and has no time.
        QTest::newRow("registered: the shown day, date only")
            << QVariantMap() << false << morning << QDate(2026, 3, 20) << "DUE;VALUE=DATE:20260320";
        // A day count of 1 would give 16 March. The shown 20 March replaces the day, while 09:00
        // is kept from the record.
        QTest::newRow("the context day wins over the day count")
            << defaults(1, "09:00") << false << morning << QDate(2026, 3, 20)
            << "DUE;TZID=Europe/Berlin:20260320T090000";
        // At 14:37 the default 09:00 is over for today, so the due time becomes 15:00. This needs
        // the contextual time setting and a shown day that is today.
        QTest::newRow("a passed time moves to the next full hour")
            << defaults(1, "09:00") << true << localTime(2026, 3, 15, 14, 37) << QDate(2026, 3, 15)
            << "DUE;TZID=Europe/Berlin:20260315T150000";
        // The next full hour after 23:20 is 00:00 on the 16th, and midnight is written as a date
        // only, so the time disappears along with the move to the next day.
        QTest::newRow("late in the evening it becomes tomorrow")
            << defaults(1, "09:00") << true << localTime(2026, 3, 15, 23, 20) << QDate(2026, 3, 15)
            << "DUE;VALUE=DATE:20260316";
        // 00:00 has also passed at 14:37, but it stands for "no time" in this list, so the task
        // stays on the 15th.
        QTest::newRow("midnight never moves")
            << defaults(1, "00:00") << true << localTime(2026, 3, 15, 14, 37) << QDate(2026, 3, 15)
            << "DUE;VALUE=DATE:20260315";
        // Same clock as above, but the shown day is the 16th, where 09:00 is still to come.
        QTest::newRow("another day does not move")
            << defaults(1, "09:00") << true << localTime(2026, 3, 15, 14, 37) << QDate(2026, 3, 16)
            << "DUE;TZID=Europe/Berlin:20260316T090000";
        // 02:30 does not exist on 29 March 2026 in Berlin: the moment after the gap.
        QTest::newRow("a default time the clocks skip")
            << defaults(1, "02:30") << false << morning << QDate(2026, 3, 29)
            << "DUE;TZID=Europe/Berlin:20260329T033000";
    }

    void droppedTasksTakeTheShownDay()
    {
        QFETCH(QVariantMap, record);
        QFETCH(bool, contextualTime);
        QFETCH(QDateTime, now);
        QFETCH(QDate, day);
        QFETCH(QString, due);
        if (!record.isEmpty())
            setDefaults(record);
        JVUser::shared().setValue(SettingsKey::v3NewTaskContextualTime, contextualTime);
        // Each row has its own idea of now, so this overrides the session's 10:30. It must happen
        // before the task is added, as the passed-time rule reads the clock then.
        m_session->session().clock().set(now);
        JVData &view = JVData::shared();
        // Both the view kind and its current date are needed: the date counts as the task's day
        // because a day view is showing.
        view.viewState().setCurrentView(ViewKind::Day);
        view.setCurrentDate(day.startOfDay());
        StoreWriter::shared().addTaskFromText(QStringLiteral("Dropped"), QString(), false);
        const QByteArray ics = task(QStringLiteral("Dropped"));
        QCOMPARE(linesNamed(ics, "DUE"), QStringList{due});
        // None of the rows has a start day, so the shown day must not turn up as a start either.
        QCOMPARE(linesNamed(ics, "DTSTART"), QStringList());
    }

    void smartListsImplyADay_data()
    {
        QTest::addColumn<QList<QVariantMap>>("filters");
        QTest::addColumn<QStringList>("due");
        // Rules of type 1 concern the schedule and can imply a day; the tag rule of type 6 can't.
        // The rows mix them to show which rule is used.
        const QVariantMap tomorrow{{"type", 1}, {"tomorrow", true}};
        const QVariantMap today{{"type", 1}, {"today", true}};
        const QVariantMap nextDays{{"type", 1}, {"ndays", 0}};
        const QVariantMap tag{{"type", 6}, {"text", "#home"}};
        // The tag rule comes first and is passed over, and tomorrow gives 16 March.
        QTest::newRow("tomorrow") << QList<QVariantMap>{tag, tomorrow}
                                  << QStringList{"DUE;VALUE=DATE:20260316"};
        // Two day rules disagree, the 16th against the 15th, and the last one in the list wins.
        QTest::newRow("a later today decides")
            << QList<QVariantMap>{tomorrow, today} << QStringList{"DUE;VALUE=DATE:20260315"};
        // A range of coming days gives its first day, which is today.
        QTest::newRow("the next days")
            << QList<QVariantMap>{nextDays} << QStringList{"DUE;VALUE=DATE:20260315"};
        QTest::newRow("no scheduled rule") << QList<QVariantMap>{tag} << QStringList{};
    }

    void smartListsImplyADay()
    {
        QFETCH(QList<QVariantMap>, filters);
        QFETCH(QStringList, due);
        JVData &view = JVData::shared();
        // Here the list view is showing, so the day has to come from the smart list's rules and
        // not from the current date of a day view.
        view.viewState().setCurrentView(ViewKind::List);
        view.setCurrentDate(localTime(2026, 3, 15));
        view.viewState().setCurrentList(smartList(filters));
        StoreWriter::shared().addTaskFromText(QStringLiteral("Smart"), QString(), false);
        QCOMPARE(linesNamed(icsWith(folder(kInbox), "SUMMARY:Smart"), "DUE"), due);
    }

    void smartListRulesGivePriorityAndTags()
    {
        // The rules cover three cases at once: the middle priority is written as 5, a tag named
        // twice is added once, and a tag under "not" isn't added.
        const QList<QVariantMap> filters{
            {{"type", 7}, {"mid", true}},
            {{"type", 6}, {"text", "#home"}},
            {{"type", 6}, {"text", "#home"}},
            {{"type", 6}, {"text", "#work"}, {"not", true}},
        };
        List list = smartList(filters);
        // With this setting off the tags go behind the title, which is why the task is looked up
        // as "Vacuum #home".
        JVUser::shared().setValue(SettingsKey::v3TagOnNotes, false);
        StoreWriter::shared().addTaskInCurrentList(QStringLiteral("Vacuum"), list, 0, std::nullopt);
        StoreWriter::shared().commit();
        QByteArray ics = task(QStringLiteral("Vacuum #home"));
        QVERIFY(!ics.isEmpty());
        QCOMPARE(linesNamed(ics, "PRIORITY"), QStringList{"PRIORITY:5"});

        // With the setting on the title stays bare and the tag goes to the notes. The space before
        // #home remains even though there are no notes in front of it.
        JVUser::shared().setValue(SettingsKey::v3TagOnNotes, true);
        StoreWriter::shared().addTaskInCurrentList(QStringLiteral("Dust"), list, 0, std::nullopt);
        StoreWriter::shared().commit();
        ics = task(QStringLiteral("Dust"));
        QCOMPARE(linesNamed(ics, "DESCRIPTION"), QStringList{"DESCRIPTION: #home"});
    }

    // Adding a line saves it to the store without writing a file, so many pasted lines can share
    // one commit. The caller has to commit, or the task stays out of the folder.
    void linesAreSavedWithoutACommit()
    {
        StoreWriter::shared().addTaskInCurrentList(QStringLiteral("Pasted line"),
                                                   singleList(m_session->listIdentifier(kWork)), 2,
                                                   localTime(2026, 3, 18));
        // The pair of checks tells "pending" from "lost": the store knows of a change, yet no file
        // has the task.
        QVERIFY(m_session->store().hasUncommittedChanges());
        QVERIFY(task(QStringLiteral("Pasted line"), kWork).isEmpty());
        StoreWriter::shared().commit();
        QCOMPARE(linesNamed(task(QStringLiteral("Pasted line"), kWork), "DUE"),
                 QStringList{"DUE;VALUE=DATE:20260318"});
    }

    // --- which list a new task goes to

    void theListFollowsTheShownList_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a reminder list") << "work" << kWork;
        QTest::newRow("a smart list of lists") << "smart work" << kWork;
        QTest::newRow("excluding the default list") << "excluding inbox" << kWork;
        QTest::newRow("excluding another list") << "excluding work" << kInbox;
        // A shown list that no longer exists falls back to the inbox, the default list.
        QTest::newRow("a list gone") << "ghost" << kInbox;
    }

    void theListFollowsTheShownList()
    {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        const QString inbox = m_session->listIdentifier(kInbox);
        const QString work = m_session->listIdentifier(kWork);
        // The writer picks from this order when the shown list only says what to exclude. With
        // inbox and work in it, excluding the inbox leaves work.
        JVDBTestAccess().listOrder() = {inbox, work};
        List list;
        if (shown == QLatin1String("work")) {
            list = singleList(work);
        } else if (shown == QLatin1String("ghost")) {
            list = singleList(QStringLiteral("GHOST"));
        } else {
            list = smartList({});
            // The row's text is taken apart here: "excluding inbox" ends in "inbox" and starts
            // with "excluding", so it names the inbox and turns the meaning round. "smart work"
            // names work and includes it.
            list.reminderCalendars = QStringList{shown.endsWith("inbox") ? inbox : work};
            list.excludeLists = shown.startsWith(QLatin1String("excluding"));
        }
        calstore::Reminder reminder;
        // Asks for the choice of list directly. No task is saved; the answer is the calendar
        // identifier set on the reminder.
        StoreWriter::shared().applyNewTaskList(reminder, &list, true);
        QCOMPARE(reminder.calendarIdentifier, expected);
    }

    void aTaskOutsideTheShownListSelectsTheDefaultList()
    {
        NotificationLog log;
        QStringList selected;
        // The callback writes to a local variable by reference, hence the removal of the observer
        // at the end of the test.
        const auto observer = NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("SelectCertainListNotification"), nullptr, [&](const Notification &n) {
                selected << n.userInfo.value(QStringLiteral("listIdentifier")).toString();
            });
        setDefaults(defaults(-100, QString(), -100, QString(), QStringLiteral("DEFAULT-LIST")));
        JVUser::shared().setValue(SettingsKey::v3NewTaskContextualList, false);
        // The shown list isn't the one the task goes to, so the app is told to select the default
        // list named in the record.
        JVData::shared().viewState().setCurrentList(singleList(QStringLiteral("GHOST")));
        StoreWriter::shared().addTaskFromText(QStringLiteral("Elsewhere"), QString(), true);
        QCOMPARE(selected, QStringList{"DEFAULT-LIST"});

        // With the contextual list on, the task follows the shown list, so nothing is selected.
        // The count staying at 1 shows that no second notification came.
        JVUser::shared().setValue(SettingsKey::v3NewTaskContextualList, true);
        StoreWriter::shared().addTaskFromText(QStringLiteral("Elsewhere again"), QString(), true);
        QCOMPARE(selected.size(), 1);

        JVUser::shared().setValue(SettingsKey::v3NewTaskContextualList, false);
        // The setting is off again, but now an existing list is showing, and that brings no
        // notification either.
        JVData::shared().viewState().setCurrentList(singleList(m_session->listIdentifier(kWork)));
        StoreWriter::shared().addTaskFromText(QStringLiteral("Here"), QString(), true);
        QCOMPARE(selected.size(), 1);
        NotificationCenter::defaultCenter().removeObserver(observer);
    }

    void aRefusedQuickTaskRaisesTheAlert()
    {
        AlertLog alerts;
        // Must live until the task has been added, since the write has to meet a folder that
        // refuses it. Some accounts and file systems ignore the permission, and then the test is
        // skipped.
        ReadOnlyFolder readOnly(folder(kInbox));
        if (!readOnly.isReadOnly())
            QSKIP("this file system cannot make a folder read-only");
        StoreWriter::shared().addTaskFromText(QStringLiteral("Blocked"), QString(), true);
        // The alert comes with a delay, so the session's time is moved on before counting. One
        // failed write must give exactly one alert.
        m_session->advance(0.3);
        QCOMPARE(alerts.count(), 1);
    }
};

JV_TEST_MAIN(TestNewTaskDefaults)
#include "tst_newtaskdefaults.moc"
