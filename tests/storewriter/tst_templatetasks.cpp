// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_storewriter_support.h"

#include "storewriter/TemplateTasks.h"

using namespace jv;
using namespace jv::test;

namespace {

// Checks how a template's record, a QVariantMap, becomes a reminder, and how the writer stores
// one. The conversion tests are tables of records and expected results; the base day and the
// current time are passed in, so they need no store. For dates, this function and datesOf()
// flatten a reminder into one line of text, with "-" for a missing date and the bare day for a
// date without a time. The last test opens a WriterSession and follows a task from the uncommitted
// store to its .ics file.
QString componentsText(const std::optional<calstore::DateComponents> &components)
{
    if (!components)
        return QStringLiteral("-");
    const QDate date = components->date();
    // Has to come before the hour is dereferenced below, since a date without a time has none to
    // read.
    if (components->isDateOnly())
        return date.toString(QStringLiteral("dd"));
    return date.toString(QStringLiteral("dd")) + QLatin1Char(' ') +
           QTime(*components->hour, components->minute.value_or(0), components->second.value_or(0))
               .toString(QStringLiteral("HH:mm:ss"));
}

// "due / start / alarms" of a reminder, days of March 2026 in local time.
QString datesOf(const calstore::Reminder &reminder)
{
    QStringList alarms;
    // Each alarm must have an absolute date, as it is dereferenced unchecked. Converting to local
    // time makes the text comparable with the two dates.
    for (const calstore::Alarm &alarm : reminder.alarms)
        alarms << alarm.absoluteDate->toLocalTime().toString(QStringLiteral("dd HH:mm:ss"));
    // The separators are written even when a part is empty, so a reminder without alarms ends in "
    // / " with a trailing blank, as the expected texts do.
    return componentsText(reminder.dueDateComponents) + QStringLiteral(" / ") +
           componentsText(reminder.startDateComponents) + QStringLiteral(" / ") +
           alarms.join(QLatin1Char(','));
}

// Now and the base day differ in both day and time of day, so a result shows which one it was
// counted from: 90 minutes give 15 March 12:00 from now, but 18 March 01:30 from the base.
const QDateTime kNow = localTime(2026, 3, 15, 10, 30);
const QDateTime kBase = localTime(2026, 3, 18);

} // namespace

class TestTemplateTasks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void titlesPrioritiesAndNotes_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("priority");
        // Optional, so that a row can tell absent notes from empty ones.
        QTest::addColumn<std::optional<QString>>("notes");
        // The default title stands in for a missing key only; the next row shows that an empty
        // title is kept.
        QTest::newRow("empty") << QVariantMap() << "New Task" << 0 << std::optional<QString>();
        QTest::newRow("an empty title stays empty")
            << QVariantMap{{"taskTitle", ""}} << "" << 0 << std::optional<QString>();
        // Priorities are limited to 0 to 9, so 12 becomes 9 and, in the next row, -3 becomes 0.
        QTest::newRow("priority above 9")
            << QVariantMap{{"priority", 12}} << "New Task" << 9 << std::optional<QString>();
        QTest::newRow("priority below 0")
            << QVariantMap{{"priority", -3}} << "New Task" << 0 << std::optional<QString>();
        // The text is not converted to a number, although QVariant could do so; the priority stays
        // 0 rather than 5.
        QTest::newRow("priority as text")
            << QVariantMap{{"priority", "5"}} << "New Task" << 0 << std::optional<QString>();
        QTest::newRow("notes and subtasks")
            << QVariantMap{{"taskTitle", "Shop"},
                           {"notes", "Buy"},
                           {"subtasks", QStringList{"a", "b"}}}
            << "Shop" << 0 << std::optional<QString>("Buy\n\n[ ] a\n[ ] b");
        // Without notes, one line break still precedes the first subtask. The subtasks may come as
        // a QVariantList as well as a QStringList.
        QTest::newRow("subtasks alone")
            << QVariantMap{{"subtasks", QVariantList{"a", "b"}}} << "New Task" << 0
            << std::optional<QString>("\n[ ] a\n[ ] b");
        // A single entry of another type discards the whole list, so even the valid "a" does not
        // appear.
        QTest::newRow("subtasks that are not all texts")
            << QVariantMap{{"notes", "Buy"}, {"subtasks", QVariantList{"a", 2}}} << "New Task" << 0
            << std::optional<QString>("Buy");
    }

    void titlesPrioritiesAndNotes()
    {
        QFETCH(QVariantMap, record);
        QFETCH(QString, title);
        QFETCH(int, priority);
        QFETCH(std::optional<QString>, notes);
        const calstore::Reminder reminder =
            TemplateTasks::reminderFromRecord(record, kBase, false, kNow);
        QCOMPARE(reminder.title, title);
        QCOMPARE(reminder.priority, priority);
        QCOMPARE(reminder.notes, notes);
    }

    void datesRelativeToADayOrToNow_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<bool>("fromNow");
        // When false, the conversion gets no base day at all.
        QTest::addColumn<bool>("withBase");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing") << QVariantMap() << false << true << "- / - / ";
        QTest::newRow("90 minutes from the day")
            << QVariantMap{{"dueAfter", "90"}} << false << true << "18 01:30:00 / - / ";
        QTest::newRow("90 minutes from now")
            << QVariantMap{{"dueAfter", "90"}} << true << true << "15 12:00:00 / - / ";
        // Fractions count to the second: 1.5 minutes are 90 seconds, which takes 10:30:00 to
        // 10:31:30.
        QTest::newRow("a minute and a half")
            << QVariantMap{{"dueAfter", "1.5"}} << true << true << "15 10:31:30 / - / ";
        QTest::newRow("before now")
            << QVariantMap{{"dueAfter", "-30"}, {"startAfter", "-45"}, {"alertAfter", "-40"}}
            << true << true << "15 10:00:00 / 15 09:45:00 / 15 09:50:00";
        // The presence of dueAfter decides the form. An unreadable value does not fall back to the
        // day and time, which would have given "19 09:00:00".
        QTest::newRow("not a number chooses minutes and gives nothing")
            << QVariantMap{{"dueAfter", "abc"}, {"dueDate", 1}, {"dueTime", "09:00"}} << false
            << true << "- / - / ";
        // The whole text has to be a number; this row and the next two each spoil it in a
        // different way.
        QTest::newRow("a leading blank")
            << QVariantMap{{"dueAfter", " 90"}} << true << true << "- / - / ";
        QTest::newRow("a trailing character")
            << QVariantMap{{"dueAfter", "90m"}} << true << true << "- / - / ";
        QTest::newRow("a comma is no decimal point")
            << QVariantMap{{"dueAfter", "1,5"}} << true << true << "- / - / ";
        QTest::newRow("minutes without a day")
            << QVariantMap{{"dueAfter", "90"}} << false << false << "- / - / ";
        // A time of exactly 00:00 is taken as no time, so the result is a date only and prints
        // without a clock time.
        QTest::newRow("tomorrow at midnight: date only")
            << QVariantMap{{"dueDate", 1}, {"dueTime", "00:00"}} << false << true << "19 / - / ";
        // Counting from now affects the minutes form only. One day after the base is the 19th; one
        // day after now would be the 16th.
        QTest::newRow("days count from the day also from now")
            << QVariantMap{{"dueDate", 1}, {"dueTime", "09:15"}} << true << true
            << "19 09:15:00 / - / ";
        // The start would fall on the 20th at 08:00, after the due date on the 18th at 09:00, so
        // it is pulled back to the due date.
        QTest::newRow("a start after the due date is the due date")
            << QVariantMap{{"dueDate", 0},
                           {"dueTime", "09:00"},
                           {"startDate", 2},
                           {"startTime", "08:00"}}
            << false << true << "18 09:00:00 / 18 09:00:00 / ";
        QTest::newRow("a start before") << QVariantMap{{"dueDate", 2},
                                                       {"dueTime", "17:00"},
                                                       {"startDate", 0},
                                                       {"startTime", "08:00"}}
                                        << false << true << "20 17:00:00 / 18 08:00:00 / ";
        // A start is dropped when there is no due date, whereas the next row shows that an alarm
        // stands on its own.
        QTest::newRow("a start without a due date")
            << QVariantMap{{"startDate", 0}, {"startTime", "08:00"}} << false << true << "- / - / ";
        QTest::newRow("an alarm without a due date")
            << QVariantMap{{"alertDate", 0}, {"alertTime", "08:30"}} << false << true
            << "- / - / 18 08:30:00";
        QTest::newRow("-100 is none")
            << QVariantMap{{"dueDate", -100}, {"dueTime", "09:00"}} << false << true << "- / - / ";
        QTest::newRow("a day without its time")
            << QVariantMap{{"dueDate", 1}} << false << true << "- / - / ";
        QTest::newRow("a time that does not read")
            << QVariantMap{{"dueDate", 1}, {"dueTime", "9 o'clock"}} << false << true << "- / - / ";
        QTest::newRow("no day without a base")
            << QVariantMap{{"dueDate", 1}, {"dueTime", "09:00"}} << true << false << "- / - / ";
        // Clocks go forward on 29 March 2026. Days are counted on the calendar and the time set
        // afterwards; adding 11 times 24 hours plus nine to the base would end at 10:00.
        QTest::newRow("over the change to summer time")
            << QVariantMap{{"dueDate", 11}, {"dueTime", "09:00"}} << false << true
            << "29 09:00:00 / - / ";
    }

    void datesRelativeToADayOrToNow()
    {
        QFETCH(QVariantMap, record);
        QFETCH(bool, fromNow);
        QFETCH(bool, withBase);
        QFETCH(QString, expected);
        const calstore::Reminder reminder = TemplateTasks::reminderFromRecord(
            record, withBase ? std::optional(kBase) : std::nullopt, fromNow, kNow);
        QCOMPARE(datesOf(reminder), expected);
    }

    void minutesTexts()
    {
        // Exponents are read too: 2.5e1 is 25 minutes, or 1500 seconds.
        QCOMPARE(TemplateTasks::dateAfterMinutes("2.5e1", kBase), kBase.addSecs(1500));
        QCOMPARE(TemplateTasks::dateAfterMinutes("", kBase), std::nullopt);
        // Reads as a floating-point value but is not finite, so it gives no date.
        QCOMPARE(TemplateTasks::dateAfterMinutes("inf", kBase), std::nullopt);
        // The writer's function takes no base and reads the clock itself, so the clock is held at
        // a known time.
        ScopedManualClock clock(kNow);
        QCOMPARE(StoreWriter::dateAfterMinutesFromNow("10"), kNow.addSecs(600));
    }

    void templateTasksAreSavedWithoutACommit()
    {
        ItemStoreInstances::reset();
        clearStoredSettings();
        WriterSession session(QStringLiteral("basic"), kNow);
        // The fixture must contain this calendar, because the result is dereferenced without a
        // check.
        const calstore::Calendar work =
            *session.store().calendarWithIdentifier("home/work:reminders");
        // Both flags are cleared after the launch, so finding them set below can only be the work
        // of the calls that follow.
        JVDBTestAccess().refresh().needFileSave = false;
        JVDBTestAccess().refresh().actionRanOnDevice = false;
        const QString identifier = StoreWriter::shared().addTemplateTask(
            {{"taskTitle", "Weekly review"}, {"dueDate", 0}, {"dueTime", "16:00"}}, work, kBase,
            false);
        QVERIFY(!identifier.isEmpty());
        // Unlike a task from an intent, a template's task stays pending, and its caller has to
        // commit.
        QVERIFY(session.store().hasUncommittedChanges());
        QVERIFY(JVDB::shared().refreshFlags().needFileSave);
        QVERIFY(JVDB::shared().refreshFlags().actionRanOnDevice);
        const QString folder = session.vdir().path("home/work");
        // Must be checked before commit(), as it shows that nothing has reached the folder yet.
        QVERIFY(icsWith(folder, "SUMMARY:Weekly review").isEmpty());
        StoreWriter::shared().commit();
        const QByteArray ics = icsWith(folder, "SUMMARY:Weekly review");
        // The identifier handed out before the commit must be the one written to the file, so
        // callers can rely on it early.
        QCOMPARE(linesNamed(ics, "UID"), QStringList{"UID:" + identifier});
        QCOMPARE(linesNamed(ics, "DUE"), QStringList{"DUE;TZID=Europe/Berlin:20260318T160000"});
    }
};

JV_TEST_MAIN(TestTemplateTasks)
#include "tst_templatetasks.moc"
