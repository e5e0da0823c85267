// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/ItemConversion.h"
#include "itemstore/JVDB.h"
#include "model/PerItemData.h"
#include "platform/DateConversion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>

#include <time.h>

// QTest::addColumn accepts declared metatypes only, and the tables below use these four as
// columns. The declarations have to stand outside any namespace.
Q_DECLARE_METATYPE(jv::calstore::Reminder)
Q_DECLARE_METATYPE(jv::calstore::Event)
Q_DECLARE_METATYPE(jv::calstore::RecurrenceRule)
Q_DECLARE_METATYPE(jv::calstore::DateComponents)

using namespace jv;
using namespace jv::test;
using calstore::Alarm;
using calstore::Calendar;
using calstore::DateComponents;
using calstore::Event;
using calstore::RecurrenceRule;
using calstore::Reminder;

namespace {

// Keeps the order of the values, so a changed order counts as a difference in the golden
// comparison.
QJsonArray intArray(const QList<int> &values)
{
    QJsonArray array;
    for (int value : values)
        array.append(value);
    return array;
}

// Every field of an item; the list identifier, a random UUID, by the title of its calendar.
QJsonObject jsonOf(const JVItem &item, const QMap<QString, QString> &listTitles)
{
    // Order matters here as well: the subtasks are compared in the order of the checklist.
    QJsonArray subtasks;
    for (const Subtask &subtask : item.subtasks)
        subtasks.append(QJsonObject{{"completed", subtask.completed}, {"title", subtask.title}});
    // An item with no list gives an empty text, while an identifier missing from listTitles gives
    // "list of ?", so the two cases stay apart in the golden file.
    return QJsonObject{
        {"identifier", item.identifier},
        {"externalIdentifier", item.externalIdentifier},
        {"title", item.title},
        {"notes", item.notes},
        {"realNotes", item.realNotes},
        {"calendarTitle", item.calendarTitle},
        {"calendarJVIdentifier",
         item.calendarJVIdentifier.isEmpty()
             ? QString()
             : QStringLiteral("list of ") +
                   listTitles.value(item.calendarJVIdentifier, QStringLiteral("?"))},
        {"isTask", item.isTask},
        {"isCompleted", item.isCompleted},
        {"completionDateInt", item.completionDateInt},
        {"pendingComplete", item.pendingComplete},
        {"dueDateInt", item.dueDateInt},
        {"startDateInt", item.startDateInt},
        {"isAllDay", item.isAllDay},
        {"alertInt", item.alertInt},
        {"priority", item.priority},
        {"subtasks", subtasks},
        {"hasRecurrenceRules", item.hasRecurrenceRules},
        {"hasLocation", item.hasLocation},
        {"hasTimeAlarm", item.hasTimeAlarm},
        {"urlString", item.urlString},
        {"creationDate", item.creationDate},
        {"creationDateInt", item.creationDateInt},
        {"modifiedDateInt", item.modifiedDateInt},
        {"locationTitle", item.locationTitle},
        {"locationProximity", item.locationProximity},
        {"locationRadius", item.locationRadius},
        {"locationLatitude", item.locationLatitude},
        {"locationLongitude", item.locationLongitude},
        {"recurrenceFrequency", item.recurrenceFrequency},
        {"recurrenceInterval", item.recurrenceInterval},
        {"recurrenceDaysOfTheWeek", intArray(item.recurrenceDaysOfTheWeek)},
        {"recurrenceDaysOfTheWeekNumber", intArray(item.recurrenceDaysOfTheWeekNumber)},
        {"recurrenceDaysOfTheMonth", intArray(item.recurrenceDaysOfTheMonth)},
        {"recurrenceDaysOfTheYear", intArray(item.recurrenceDaysOfTheYear)},
        {"recurrenceWeeksOfTheYear", intArray(item.recurrenceWeeksOfTheYear)},
        {"recurrenceMonthsOfTheYear", intArray(item.recurrenceMonthsOfTheYear)},
        {"recurrenceSetPositions", intArray(item.recurrenceSetPositions)},
        {"recurrenceEndDateInt", item.recurrenceEndDateInt},
        {"recurrenceEndOccurenceCount", item.recurrenceEndOccurenceCount},
        {"isDeclinedEvent", item.isDeclinedEvent},
        {"tentative", item.tentative},
        {"isBirthday", item.isBirthday},
        {"remindersTags", QJsonArray::fromStringList(item.remindersTags)},
        {"isFutureRecurring", item.isFutureRecurring},
    };
}

// Gives the qint64 that the date columns of the tables need.
qint64 seconds(const QDateTime &date)
{
    return toReferenceSeconds(date);
}

Calendar calendar(const QString &identifier, const QString &title,
                  calstore::SourceType sourceType = calstore::SourceType::Local)
{
    Calendar c;
    c.calendarIdentifier = identifier;
    c.title = title;
    c.source.sourceType = sourceType;
    return c;
}

// Both identifiers are the same here; a test that must tell them apart sets the external one
// itself. The default list "c1" is known to context(), so such a reminder is not dropped by the
// conversion.
Reminder reminder(const QString &uid, const QString &calendarIdentifier = QStringLiteral("c1"))
{
    Reminder r;
    r.calendarItemIdentifier = uid;
    r.calendarItemExternalIdentifier = uid;
    r.calendarIdentifier = calendarIdentifier;
    r.title = QStringLiteral("Task ") + uid;
    return r;
}

// Berlin is also the device zone that datesAroundClockChanges puts back, so the clock time given
// here is the local one.
DateComponents zoned(const QDateTime &local)
{
    return DateComponents::zoned(local, QStringLiteral("Europe/Berlin"));
}

// The offset is in seconds and negative before the date it refers to: -900 is a quarter of an hour
// earlier.
Alarm relativeAlarm(double offset)
{
    Alarm alarm;
    alarm.relativeOffset = offset;
    return alarm;
}

Alarm absoluteAlarm(const QDateTime &date)
{
    Alarm alarm;
    alarm.absoluteDate = date;
    return alarm;
}

// Three calendars, of which two are connected to a list identifier; "bd" has none, which
// eventFields relies on. The week starts on Sunday 15 March 2026, the day the manual clock shows,
// and the month on 1 March. These two dates decide how far the future occurrences reach, so they
// must change together with the clock.
ItemConversionContext context()
{
    ItemConversionContext c;
    c.setCalendars(
        {calendar(QStringLiteral("c1"), QStringLiteral("Errands")),
         calendar(QStringLiteral("ex"), QStringLiteral("Office"), calstore::SourceType::Exchange),
         calendar(QStringLiteral("bd"), QStringLiteral("Birthdays"),
                  calstore::SourceType::Birthdays)});
    c.calendarIdentifiers = {{QStringLiteral("LIST-1"), QStringLiteral("c1")},
                             {QStringLiteral("LIST-EX"), QStringLiteral("ex")}};
    c.startingDateThisWeek = localTime(2026, 3, 15);
    c.startingDateThisMonth = localTime(2026, 3, 1);
    return c;
}

} // namespace

// The tests feed reminders and events made in memory to ItemConversion, together with a context
// that holds the calendars and settings, and compare the fields of the resulting items. The golden
// test alone takes the whole way from files through the store. Moments are compared as reference
// seconds, in which 0 stands for no date.
class TestItemConversion : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScopedManualClock> m_clock;

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }
    // Runs before each data row, so settings a row has stored, such as a repeat offset, do not
    // reach the next one.
    void init()
    {
        clearStoredSettings();
        m_clock = std::make_unique<ScopedManualClock>(localTime(2026, 3, 15, 10, 30));
    }
    void cleanup() { m_clock.reset(); }

    // Every field of the items a fixture vdir of reminders and events gives, against the
    // golden items reviewed by hand.
    void goldenItemsOfAFixtureVdir()
    {
        // The session below is given its moment itself, so the clock set by init is let go before
        // it starts.
        m_clock.reset();
        FixtureVdir vdir(QStringLiteral("golden"));
        JVUser &user = JVUser::shared();
        // Both settings have to be stored before the session launches and converts the items: one
        // hides an event of the fixture, the other has the tags read that are checked at the end.
        user.setValue(SettingsKey::hiddenCalendarEventIdentifiers,
                      QStringList{QStringLiteral("event-hidden")});
        user.setValue(SettingsKey::readRemindersTags, true);
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        // Changes one field of the current options and hands them back, so the others keep their
        // values. This too has to precede the launch.
        calstore::CalendarStore::Options options = StoreBridge::storeOptions();
        options.currentUserAddresses = {QStringLiteral("me@example.org")};
        StoreBridge::setStoreOptions(options);
        session.launch();
        session.refresh();

        JVDB &store = JVDB::shared();
        // Maps the identifiers of task lists and event calendars to their titles. The identifiers
        // are random, so they could not be compared with a stored file.
        QMap<QString, QString> listTitles;
        for (auto it = store.calendarMaps().connectedLists.cbegin();
             it != store.calendarMaps().connectedLists.cend(); ++it)
            listTitles.insert(it.key(), it.value().value(QStringLiteral("title")));
        for (auto it = store.calendarMaps().connectedCalendars.cbegin();
             it != store.calendarMaps().connectedCalendars.cend(); ++it)
            listTitles.insert(it.key(), it.value().value(QStringLiteral("title")));

        QList<JVItem> items = store.tasksArray().toList() + store.eventsArray().toList();
        // The comparison below goes by position, so the order must not depend on the store. Items
        // that share an identifier are ordered by their start, and on a full tie the stable sort
        // keeps tasks before events.
        std::stable_sort(items.begin(), items.end(), [](const JVItem &a, const JVItem &b) {
            return std::pair(a.identifier, a.startDateInt) <
                   std::pair(b.identifier, b.startDateInt);
        });
        QJsonArray actual;
        for (const JVItem &item : items)
            actual.append(jsonOf(item, listTitles));

        const QString goldenPath = dataPath(QStringLiteral("itemstore/golden-items.json"));
        // With this variable set the run writes the golden file in place of checking it. It ends
        // as skipped, so that it cannot be taken for a passed comparison. The new file has to be
        // reviewed by hand before it counts.
        if (qEnvironmentVariableIsSet("JV_WRITE_GOLDEN")) {
            QFile out(goldenPath);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QJsonDocument(actual).toJson());
            QSKIP("golden items written");
        }
        QFile in(goldenPath);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QJsonArray expected = QJsonDocument::fromJson(in.readAll()).array();
        // Must come before the loop, which reads both arrays by the same index.
        QCOMPARE(actual.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QJsonObject want = expected.at(i).toObject();
            const QJsonObject got = actual.at(i).toObject();
            // Goes through the fields of the golden item: one missing from the converted item is a
            // difference, while one new in jsonOf is compared only after the golden file has been
            // written again.
            for (auto it = want.begin(); it != want.end(); ++it) {
                if (got.value(it.key()) != it.value()) {
                    // Names the item, the field and both values. Each value is wrapped in an array
                    // because a JSON document cannot be made from a bare string or number. The
                    // four texts go into one arg() call, so a percent sign in a value is not taken
                    // for a placeholder.
                    const QString message =
                        QStringLiteral("%1.%2: %3 instead of %4")
                            .arg(want.value(QStringLiteral("identifier")).toString(), it.key(),
                                 QString::fromUtf8(QJsonDocument(QJsonArray{got.value(it.key())})
                                                       .toJson(QJsonDocument::Compact)),
                                 QString::fromUtf8(QJsonDocument(QJsonArray{it.value()})
                                                       .toJson(QJsonDocument::Compact)));
                    QFAIL(qPrintable(message));
                }
            }
        }
        // The tags read are known to the view state.
        QVERIFY(JVData::shared().cachedTagsStringsSet().contains(QStringLiteral("#errand")));
    }

    // The reminder in the unknown calendar "gone" is dropped without disturbing the order of its
    // neighbours.
    void aReminderWithoutAKnownCalendarIsLeftOut()
    {
        const QList<JVItem> items = ItemConversion::itemsFromReminders(
            {reminder(QStringLiteral("a")), reminder(QStringLiteral("b"), QStringLiteral("gone")),
             reminder(QStringLiteral("c"))},
            context());
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).identifier, QStringLiteral("a"));
        QCOMPARE(items.at(1).identifier, QStringLiteral("c"));
        // The context maps list to calendar, so the conversion has to go the other way, from "c1"
        // back to "LIST-1".
        QCOMPARE(items.at(0).calendarJVIdentifier, QStringLiteral("LIST-1"));
        QVERIFY(
            ItemConversion::itemsFromReminders(QList<calstore::Reminder>(), context()).isEmpty());
    }

    // Items are recognised again by externalIdentifier. For a local list it takes the item
    // identifier, suffix included; for an Exchange list, or with the setting on, it takes the
    // external identifier that the calendar store gives.
    void stableIdentifier_data()
    {
        QTest::addColumn<QString>("calendarIdentifier");
        QTest::addColumn<bool>("bugSetting");
        QTest::addColumn<QString>("expected");
        QTest::newRow("local list: the item identifier") << "c1" << false << "UID-1#a3";
        QTest::newRow("exchange list: the external one") << "ex" << false << "UID-1";
        QTest::newRow("device setting: the external one") << "c1" << true << "UID-1";
    }

    void stableIdentifier()
    {
        QFETCH(QString, calendarIdentifier);
        QFETCH(bool, bugSetting);
        QFETCH(QString, expected);
        // The two identifiers differ by the suffix, so the result shows which one was taken.
        Reminder r = reminder(QStringLiteral("UID-1#a3"), calendarIdentifier);
        r.calendarItemExternalIdentifier = QStringLiteral("UID-1");
        ItemConversionContext c = context();
        c.identifierBugSetting = bugSetting;
        const QList<JVItem> items = ItemConversion::itemsFromReminders({r}, c);
        QCOMPARE(items.size(), 1);
        // The plain identifier does not depend on the calendar or the setting.
        QCOMPARE(items.first().identifier, QStringLiteral("UID-1#a3"));
        QCOMPARE(items.first().externalIdentifier, expected);
    }

    // The zeros are written as qint64(0) because the type of each value in a row must match its
    // column exactly; a plain 0 would be an int.
    void datesAndAlarms_data()
    {
        QTest::addColumn<Reminder>("input");
        QTest::addColumn<qint64>("due");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<qint64>("alert");
        QTest::addColumn<bool>("timeAlarm");

        const QDateTime due = localTime(2026, 3, 20, 10, 30);
        // Serves as the base of the later rows, which copy it and change one thing each.
        Reminder dueOnly = reminder(QStringLiteral("d"));
        dueOnly.dueDateComponents = zoned(due);
        QTest::newRow("due, no start: starts at due")
            << dueOnly << seconds(due) << seconds(due) << false << qint64(0) << false;

        Reminder neither = reminder(QStringLiteral("n"));
        QTest::newRow("no dates") << neither << qint64(0) << qint64(0) << false << qint64(0)
                                  << false;

        // A value without a time is due at local midnight, and the start follows the due date here
        // as well.
        Reminder dateOnly = reminder(QStringLiteral("do"));
        dateOnly.dueDateComponents = DateComponents::fromDate(QDate(2026, 3, 21));
        QTest::newRow("date only: all day")
            << dateOnly << seconds(localTime(2026, 3, 21)) << seconds(localTime(2026, 3, 21))
            << true << qint64(0) << false;

        Reminder utcMidnight = reminder(QStringLiteral("u"));
        // 23:00 UTC is 00:00 in Berlin: all day by the local time.
        utcMidnight.dueDateComponents = DateComponents::zoned(
            QDateTime(QDate(2026, 3, 21), QTime(23, 0), QTimeZone::utc()), QStringLiteral("UTC"));
        QTest::newRow("midnight local from UTC")
            << utcMidnight << seconds(localTime(2026, 3, 22)) << seconds(localTime(2026, 3, 22))
            << true << qint64(0) << false;

        Reminder twoAlarms = dueOnly;
        // The relative alarm is at 10:15 on 20 March, the absolute one at 18:45 the day before.
        // The absolute one is expected although it rings earlier: "later" means later in the list,
        // not in time.
        twoAlarms.alarms = {relativeAlarm(-900.0), absoluteAlarm(localTime(2026, 3, 19, 18, 45))};
        QTest::newRow("the later alarm wins (absolute)")
            << twoAlarms << seconds(due) << seconds(due) << false
            << seconds(localTime(2026, 3, 19, 18, 45)) << true;
        // With the order reversed the relative alarm is last and wins, which gives due - 900.
        std::swap(twoAlarms.alarms[0], twoAlarms.alarms[1]);
        QTest::newRow("the later alarm wins (relative)")
            << twoAlarms << seconds(due) << seconds(due) << false << seconds(due) - 900 << true;

        Reminder fraction = dueOnly;
        // -600.75 becomes -600, cut towards zero; rounding down would give -601.
        fraction.alarms = {relativeAlarm(-600.75)};
        QTest::newRow("offsets are cut to whole seconds")
            << fraction << seconds(due) << seconds(due) << false << seconds(due) - 600 << true;

        // An offset with nothing to count from yields no alert, and the item does not claim to
        // have a time alarm either.
        Reminder noDue = reminder(QStringLiteral("nd"));
        noDue.alarms = {relativeAlarm(-600.0)};
        QTest::newRow("relative alarm without a due date: no alert")
            << noDue << qint64(0) << qint64(0) << false << qint64(0) << false;

        // Midnight UTC on 1 January 2001 is second 0 of the reference time. As 0 also means "no
        // date", this start is treated as missing and the due date takes its place.
        Reminder startAtReference = dueOnly;
        startAtReference.startDateComponents = DateComponents::zoned(
            QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()), QStringLiteral("UTC"));
        QTest::newRow("a start of exactly 0 counts as none")
            << startAtReference << seconds(due) << seconds(due) << false << qint64(0) << false;
    }

    // None of the inputs repeats, so each gives exactly one item.
    void datesAndAlarms()
    {
        QFETCH(Reminder, input);
        QFETCH(qint64, due);
        QFETCH(qint64, start);
        QFETCH(bool, allDay);
        QFETCH(qint64, alert);
        QFETCH(bool, timeAlarm);
        const QList<JVItem> items = ItemConversion::itemsFromReminders({input}, context());
        QCOMPARE(items.size(), 1);
        const JVItem &item = items.first();
        QCOMPARE(item.dueDateInt, due);
        QCOMPARE(item.startDateInt, start);
        QCOMPARE(item.isAllDay, allDay);
        QCOMPARE(item.alertInt, alert);
        QCOMPARE(item.hasTimeAlarm, timeAlarm);
    }

    // Due dates are converted as plain seconds from the zones' offset tables: around the changes
    // of the clocks they must be the moments QDateTime gives, and "all day" must follow where
    // the device's day really starts.
    void datesAroundClockChanges_data()
    {
        // The moment is in UTC, which keeps the expected value independent of the device zone of
        // the row.
        QTest::addColumn<QByteArray>("deviceZone");
        QTest::addColumn<DateComponents>("due");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<bool>("allDay");

        // UTC is just a carrier for the date and clock time here, since it has no skipped hours. A
        // local QDateTime would already have moved 02:30 before the conversion saw it.
        const auto floating = [](int y, int mo, int d, int h, int mi) {
            return DateComponents::floating(QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC));
        };
        const auto utc = [](int y, int mo, int d, int h, int mi) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
        };
        // Built as a floating value and then given its zone by name, because 02:30 does not exist
        // in New York on that day and has to reach the conversion unchanged.
        DateComponents newYork = floating(2026, 3, 8, 2, 30);
        newYork.timeZone = QStringLiteral("America/New_York");
        DateComponents utcValue = floating(2018, 11, 4, 3, 0);
        utcValue.timeZone = QStringLiteral("UTC");

        // 02:30 is read with the winter offset of one hour, which gives 01:30 UTC; the clocks then
        // show 03:30.
        QTest::newRow("skipped hour: the offset before")
            << QByteArray("Europe/Berlin") << floating(2026, 3, 29, 2, 30)
            << utc(2026, 3, 29, 1, 30) << false;
        // 02:30 comes twice, at 00:30 UTC in summer time and at 01:30 UTC in winter time; the
        // first is expected.
        QTest::newRow("repeated hour: the first of the two")
            << QByteArray("Europe/Berlin") << floating(2026, 10, 25, 2, 30)
            << utc(2026, 10, 25, 0, 30) << false;
        // The day starts before the change, still at one hour ahead of UTC, so midnight is 23:00
        // UTC of the day before.
        QTest::newRow("date only on the day the clocks change")
            << QByteArray("Europe/Berlin") << DateComponents::fromDate(QDate(2026, 3, 29))
            << utc(2026, 3, 28, 23, 0) << true;
        // The offset before the change is five hours behind UTC: 02:30 becomes 07:30 UTC. The zone
        // of the value counts, not that of the device.
        QTest::newRow("zoned in a skipped hour elsewhere")
            << QByteArray("Europe/Berlin") << newYork << utc(2026, 3, 8, 7, 30) << false;
        // Summer time is expected to go on by its present rule: midnight on 1 June 2300 is two
        // hours ahead of UTC.
        QTest::newRow("far in the future")
            << QByteArray("Europe/Berlin") << DateComponents::fromDate(QDate(2300, 6, 1))
            << utc(2300, 5, 31, 22, 0) << true;
        // In Sao Paulo the clocks went from 00:00 to 01:00 on 4 November 2018: that day starts
        // at 01:00, and a date-only due date is that moment.
        QTest::newRow("midnight skipped: date only")
            << QByteArray("America/Sao_Paulo") << DateComponents::fromDate(QDate(2018, 11, 4))
            << utc(2018, 11, 4, 3, 0) << true;
        // 03:00 UTC is the moment the local clock jumps to 01:00. No earlier time exists on that
        // day, so it counts as all day although the clock does not show 00:00.
        QTest::newRow("midnight skipped: the day's first time from UTC")
            << QByteArray("America/Sao_Paulo") << utcValue << utc(2018, 11, 4, 3, 0) << true;
        // 02:00 is after the change, two hours behind UTC, hence 04:00 UTC. It is an hour into the
        // day and so not all day.
        QTest::newRow("midnight skipped: a later time")
            << QByteArray("America/Sao_Paulo") << floating(2018, 11, 4, 2, 0)
            << utc(2018, 11, 4, 4, 0) << false;
        // The change comes at the end of this day; its own midnight is still three hours behind
        // UTC.
        QTest::newRow("the day before midnight is skipped")
            << QByteArray("America/Sao_Paulo") << DateComponents::fromDate(QDate(2018, 11, 3))
            << utc(2018, 11, 3, 3, 0) << true;
        // The zone is ten and a half hours ahead before the change, so midnight is 13:30 UTC on 3
        // October.
        QTest::newRow("half-hour offset")
            << QByteArray("Australia/Lord_Howe") << DateComponents::fromDate(QDate(2026, 10, 4))
            << utc(2026, 10, 3, 13, 30) << true;
        // The clocks go from 02:00 to 02:30, so 02:15 is skipped. With the offset before the
        // change it is 15:45 UTC.
        QTest::newRow("half-hour change: the skipped half hour")
            << QByteArray("Australia/Lord_Howe") << floating(2026, 10, 4, 2, 15)
            << utc(2026, 10, 3, 15, 45) << false;
    }

    void datesAroundClockChanges()
    {
        QFETCH(QByteArray, deviceZone);
        QFETCH(DateComponents, due);
        QFETCH(QDateTime, moment);
        QFETCH(bool, allDay);
        qputenv("TZ", deviceZone);
        // Makes the C library read TZ again; setting the variable alone need not change the zone
        // in use.
        tzset();
        // A failed QCOMPARE returns from the function at once. The guard puts the zone back on
        // that path too; otherwise the later tests, whose dates are local, would run in the wrong
        // zone.
        const auto restore = qScopeGuard([] {
            qputenv("TZ", "Europe/Berlin");
            tzset();
        });
        Reminder r = reminder(QStringLiteral("z"));
        r.dueDateComponents = due;
        const QList<JVItem> items = ItemConversion::itemsFromReminders({r}, context());
        QCOMPARE(items.size(), 1);
        QCOMPARE(fromReferenceSeconds(items.first().dueDateInt).toUTC(), moment);
        QCOMPARE(items.first().isAllDay, allDay);
        // The moment QDateTime gives for the same value.
        QCOMPARE(due.toDateTime().toUTC(), moment);
    }

    // realNotes is the text without the checklist, and notes stays as it came. Subtasks are
    // written as "open:" or "done:" and the title, which shows state and order in one list.
    void notesAndSubtasks_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("realNotes");
        QTest::addColumn<QStringList>("subtasks");
        // The line feed between the text and the first checklist line goes with the checklist.
        QTest::newRow("text, open and done")
            << "Text line\n[ ] milk\n[x] bread"
            << "Text line" << QStringList{"open:milk", "done:bread"};
        // The blank line before the checklist is dropped as well, and a marker is recognised
        // behind leading spaces.
        QTest::newRow("empty line and indented item") << "Line one\n\n  [ ] draft"
                                                      << "Line one" << QStringList{"open:draft"};
        // Without a checklist nothing is trimmed, not even the final line feed.
        QTest::newRow("final line feed without checklist") << "Line one\n"
                                                           << "Line one\n"
                                                           << QStringList();
        QTest::newRow("upper-case X is text") << "[X] not a marker"
                                              << "[X] not a marker" << QStringList();
    }

    void notesAndSubtasks()
    {
        QFETCH(QString, notes);
        QFETCH(QString, realNotes);
        QFETCH(QStringList, subtasks);
        Reminder r = reminder(QStringLiteral("n"));
        r.notes = notes;
        const JVItem item = ItemConversion::itemsFromReminders({r}, context()).first();
        QCOMPARE(item.notes, notes);
        QCOMPARE(item.realNotes, realNotes);
        QStringList found;
        for (const Subtask &subtask : item.subtasks)
            found << (subtask.completed ? QStringLiteral("done:") : QStringLiteral("open:")) +
                         subtask.title;
        QCOMPARE(found, subtasks);
    }

    // The setting chooses how many occurrences follow the task: 1 gives one, 2 gives three, 3 to 5
    // give those up to the end of this week, next week or this month, and 7 gives none. The
    // expected list leaves out the occurrence due now, because that is the task itself.
    void futureOccurrences_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<RecurrenceRule>("rule");
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<int>("offsetType");
        QTest::addColumn<QList<QDateTime>>("expected");

        // Frequency 0 steps by days and 1 by weeks.
        RecurrenceRule daily;
        daily.frequency = 0;
        RecurrenceRule weekly;
        weekly.frequency = 1;
        // The day after the clock's Sunday, so it lies in the current week of the context.
        const QDateTime mondayDue = localTime(2026, 3, 16, 9, 0);

        QTest::newRow("three coming days")
            << 2 << daily << mondayDue << 0
            << QList<QDateTime>{localTime(2026, 3, 17, 9, 0), localTime(2026, 3, 18, 9, 0),
                                localTime(2026, 3, 19, 9, 0)};
        QTest::newRow("one") << 1 << weekly << mondayDue << 0
                             << QList<QDateTime>{localTime(2026, 3, 23, 9, 0)};
        // This week runs from Sunday 15 to Saturday 21 March, and the next weekly date is the
        // 23rd.
        QTest::newRow("until the end of this week: none for a weekly task")
            << 3 << weekly << mondayDue << 0 << QList<QDateTime>{};
        // Next week ends on Saturday 28 March: the 23rd is inside, the 30th is not.
        QTest::newRow("until the end of next week")
            << 4 << weekly << mondayDue << 0 << QList<QDateTime>{localTime(2026, 3, 23, 9, 0)};
        // The date after 30 March would be 6 April, past the end of the month.
        QTest::newRow("until the end of this month")
            << 5 << weekly << mondayDue << 0
            << QList<QDateTime>{localTime(2026, 3, 23, 9, 0), localTime(2026, 3, 30, 9, 0)};
        QTest::newRow("seven: none") << 7 << daily << mondayDue << 0 << QList<QDateTime>{};
        // 02:30 does not exist on 28 March 2027: that occurrence is at 03:30, the next ones are
        // at 02:30 again.
        QTest::newRow("across the hour the clocks skip")
            << 2 << daily << localTime(2027, 3, 27, 2, 30) << 0
            << QList<QDateTime>{localTime(2027, 3, 28, 3, 30), localTime(2027, 3, 29, 2, 30),
                                localTime(2027, 3, 30, 2, 30)};

        RecurrenceRule endsAtDue = daily;
        endsAtDue.recurrenceEnd = calstore::RecurrenceEnd{mondayDue, 0};
        QTest::newRow("a rule that ends at the due date has no next occurrence")
            << 1 << endsAtDue << mondayDue << 0 << QList<QDateTime>{};

        // An occurrence exactly at the end is still included. The setting would allow a third one
        // on the 19th, which the end cuts off.
        RecurrenceRule untilWednesday = daily;
        untilWednesday.recurrenceEnd = calstore::RecurrenceEnd{localTime(2026, 3, 18, 9, 0), 0};
        QTest::newRow("the end date bounds the occurrences")
            << 2 << untilWednesday << mondayDue << 0
            << QList<QDateTime>{localTime(2026, 3, 17, 9, 0), localTime(2026, 3, 18, 9, 0)};

        // The end is stored as midnight at the start of 17 March, yet the occurrence at 09:00 that
        // day is kept. Compared as a plain moment it would be lost.
        RecurrenceRule untilDay = daily;
        untilDay.recurrenceEnd = calstore::RecurrenceEnd{localTime(2026, 3, 17), 0};
        QTest::newRow("a date-only end covers its day")
            << 2 << untilDay << mondayDue << 0 << QList<QDateTime>{localTime(2026, 3, 17, 9, 0)};

        // Three in all: the one due on the 16th and two more, although the setting allows three
        // further ones.
        RecurrenceRule threeTimes = daily;
        threeTimes.recurrenceEnd = calstore::RecurrenceEnd{std::nullopt, 3};
        QTest::newRow("a count includes the occurrence due now")
            << 2 << threeTimes << mondayDue << 0
            << QList<QDateTime>{localTime(2026, 3, 17, 9, 0), localTime(2026, 3, 18, 9, 0)};

        // Type 1 moves Saturday back to Friday; that is the date stepped from, so Sunday is
        // taken instead (also Friday), and stepping goes on from Sunday to Monday.
        const QDateTime thursday = localTime(2026, 3, 19, 9, 0);
        QTest::newRow("offset type 1 moves a weekend to Friday")
            << 2 << daily << thursday << 1
            << QList<QDateTime>{localTime(2026, 3, 20, 9, 0), localTime(2026, 3, 20, 9, 0),
                                localTime(2026, 3, 23, 9, 0)};
    }

    // Converts one repeating reminder and checks that its own item comes first, followed by the
    // expected occurrences in order.
    void futureOccurrences()
    {
        QFETCH(int, setting);
        QFETCH(RecurrenceRule, rule);
        QFETCH(QDateTime, due);
        QFETCH(int, offsetType);
        QFETCH(QList<QDateTime>, expected);

        Reminder r = reminder(QStringLiteral("repeat-1"));
        r.dueDateComponents = zoned(due);
        // An absolute alarm, an hour before the first due date, that does not move with the
        // occurrences.
        r.alarms = {absoluteAlarm(due.addSecs(-3600))};
        r.notes = QStringLiteral("[ ] step");
        r.recurrenceRules = {rule};
        ItemConversionContext c = context();
        c.recurringTasksFuture = setting;
        // Repeat offsets are stored outside the reminder and found by the external identifier. An
        // otherwise empty item with the reminder's identifier is therefore enough to store one,
        // and it must be stored before the conversion runs.
        JVItem probe;
        probe.externalIdentifier = QStringLiteral("repeat-1");
        PerItemData::saveRepeatOffset(probe, offsetType, 0);

        const QList<JVItem> items = ItemConversion::itemsFromReminders({r}, c);
        // Checked before the loop, which reads the item at i + 1.
        QCOMPARE(items.size(), 1 + expected.size());
        const JVItem &own = items.first();
        QVERIFY(!own.isFutureRecurring);
        QSet<QString> identifiers;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const JVItem &occurrence = items.at(i + 1);
            QVERIFY(occurrence.isFutureRecurring);
            QCOMPARE(occurrence.dueDateInt, seconds(expected.at(i)));
            QCOMPARE(occurrence.startDateInt, occurrence.dueDateInt);
            // The occurrences share the external identifier with their task, which ties them to
            // it; their own identifiers have to differ.
            QCOMPARE(occurrence.externalIdentifier, QStringLiteral("repeat-1"));
            // 36 characters is the length of a UUID with hyphens and without braces; its letters
            // must be upper case.
            QCOMPARE(occurrence.identifier.size(), 36);
            QCOMPARE(occurrence.identifier, occurrence.identifier.toUpper());
            QVERIFY(occurrence.identifier != own.identifier);
            identifiers.insert(occurrence.identifier);
            QVERIFY(!occurrence.isCompleted);
            // The alert and the subtasks are those of the task; the alert is not moved to the date
            // of the occurrence.
            QCOMPARE(occurrence.alertInt, own.alertInt);
            QCOMPARE(occurrence.subtasks, own.subtasks);
        }
        // A set drops duplicates, so an equal size proves the identifiers distinct, even for two
        // occurrences that fall on the same Friday.
        QCOMPARE(identifiers.size(), expected.size());
        // Converted again: the same identifiers, so a refresh does not count them as changed.
        QCOMPARE(ItemConversion::itemsFromReminders({r}, c), items);
    }

    // Setting 2 would add three occurrences to a complete task. One reminder here lacks the due
    // date and the other the rule, so just the two items themselves come out.
    void futureOccurrencesNeedARuleAndADueDate()
    {
        ItemConversionContext c = context();
        c.recurringTasksFuture = 2;
        Reminder undated = reminder(QStringLiteral("u"));
        undated.recurrenceRules = {RecurrenceRule()};
        Reminder ruleless = reminder(QStringLiteral("r"));
        ruleless.dueDateComponents = zoned(localTime(2026, 3, 16, 9, 0));
        QCOMPARE(ItemConversion::itemsFromReminders({undated, ruleless}, c).size(), 2);
    }

    // An event is dropped when its calendar is unknown or its key is in the hidden set. The key of
    // a single event is its identifier; for a repeating one the end in seconds is appended, the
    // form that HiddenEvents::hide stores.
    void events_data()
    {
        QTest::addColumn<Event>("input");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<bool>("kept");

        Event single;
        single.calendarItemIdentifier = single.calendarItemExternalIdentifier =
            QStringLiteral("ev-1");
        single.calendarIdentifier = QStringLiteral("c1");
        single.startDate = localTime(2026, 3, 18, 9, 0);
        single.endDate = localTime(2026, 3, 18, 10, 0);
        QTest::newRow("shown") << single << QStringList() << true;
        QTest::newRow("hidden by its identifier") << single << QStringList{"ev-1"} << false;

        Event occurrence = single;
        occurrence.recurrenceRules = {RecurrenceRule()};
        // Worked out from the end date, not written as a number, so that it follows any change of
        // the date above.
        const QString endDigits = QString::number(seconds(occurrence.endDate));
        QTest::newRow("an identifier alone hides no occurrence")
            << occurrence << QStringList{"ev-1"} << true;
        QTest::newRow("identifier and end hide that occurrence")
            << occurrence << QStringList{"ev-1" + endDigits} << false;
        // A week later the end is 604800 s higher, so the key differs and this occurrence stays
        // visible.
        Event other = occurrence;
        other.startDate = other.startDate.addDays(7);
        other.endDate = other.endDate.addDays(7);
        QTest::newRow("...and not the next one")
            << other << QStringList{"ev-1" + endDigits} << true;
        Event unknownCalendar = single;
        unknownCalendar.calendarIdentifier = QStringLiteral("gone");
        QTest::newRow("unknown calendar") << unknownCalendar << QStringList() << false;
    }

    void events()
    {
        QFETCH(Event, input);
        QFETCH(QStringList, hidden);
        QFETCH(bool, kept);
        ItemConversionContext c = context();
        c.hiddenCalendarEventIdentifiers = QSet<QString>(hidden.cbegin(), hidden.cend());
        QCOMPARE(ItemConversion::itemsFromEvents({input}, c).size(), kept ? 1 : 0);
    }

    // Fills one event with every kind of detail and checks where each ends up in the item. Values
    // that could be mixed up, such as the two identifiers or start and end, are chosen to differ.
    void eventFields()
    {
        Event event;
        event.calendarItemIdentifier = QStringLiteral("ev-2#x");
        event.calendarItemExternalIdentifier = QStringLiteral("ev-2");
        // The birthday calendar makes the item a birthday. It is known to the context but
        // connected to no list, so the event is converted with an empty calendarJVIdentifier.
        event.calendarIdentifier = QStringLiteral("bd");
        event.startDate = localTime(2026, 3, 18, 9, 0);
        event.endDate = localTime(2026, 3, 18, 10, 0);
        event.alarms = {relativeAlarm(-600.0)};
        RecurrenceRule monthly;
        monthly.frequency = 2;
        monthly.interval = 3;
        monthly.daysOfTheMonth = QList<int>{15, -1};
        // A count without an end date; it must arrive as the number of occurrences.
        monthly.recurrenceEnd = calstore::RecurrenceEnd{std::nullopt, 4};
        event.recurrenceRules = {monthly};
        calstore::StructuredLocation place;
        place.title = QStringLiteral("Clinic");
        place.geoLocation = calstore::GeoLocation{48.137, 11.575};
        event.structuredLocation = place;
        calstore::Attendee me;
        me.isCurrentUser = true;
        me.participantStatus = calstore::ParticipantStatus::Declined;
        // The same user attends twice with different replies. Declined sets one flag and pending
        // the other, and the second attendee must not clear what the first has set.
        calstore::Attendee meAgain = me;
        meAgain.participantStatus = calstore::ParticipantStatus::Pending;
        event.attendees = {me, meAgain};

        const JVItem item = ItemConversion::itemsFromEvents({event}, context()).first();
        QCOMPARE(item.identifier, QStringLiteral("ev-2#x"));
        QCOMPARE(item.externalIdentifier, QStringLiteral("ev-2"));
        // For an event the due date is its end, which is why the hidden key above is made from the
        // end.
        QCOMPARE(item.dueDateInt, seconds(event.endDate));
        QCOMPARE(item.startDateInt, seconds(event.startDate));
        // A relative alarm of an event counts from its start, 09:00 - 600 s = 08:50; that of a
        // reminder counts from the due date.
        QCOMPARE(item.alertInt, item.startDateInt - 600);
        QVERIFY(item.hasTimeAlarm);
        QVERIFY(item.isBirthday);
        QCOMPARE(item.calendarJVIdentifier, QString());
        QCOMPARE(item.locationTitle, QStringLiteral("Clinic"));
        QCOMPARE(item.locationLatitude, 48.137);
        QCOMPARE(item.locationLongitude, 11.575);
        // A title and coordinates alone do not set this flag.
        QVERIFY(!item.hasLocation);
        // Both reply flags stay once set.
        QVERIFY(item.isDeclinedEvent);
        QVERIFY(item.tentative);
        // An event's repeat is filled from its first rule as a task's is.
        QCOMPARE(item.recurrenceFrequency, 2);
        QCOMPARE(item.recurrenceInterval, 3);
        QCOMPARE(item.recurrenceDaysOfTheMonth, (QList<int>{15, -1}));
        QCOMPARE(item.recurrenceEndOccurenceCount, 4);
        QVERIFY(!item.isTask);
    }
};

JV_TEST_MAIN(TestItemConversion)
#include "tst_itemconversion.moc"
