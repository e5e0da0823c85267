// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/JVDB.h"

using namespace jv;
using namespace jv::test;

namespace {

// Counts the events of a day through countEventsForDay() and checks which kinds, answers to
// invitations and calendars are included, and how long a count is reused. The helpers below build
// iCalendar text, and writeEvents() puts a fixed set around one Monday into a fixture folder.
// open() starts a session on that folder with a known user address; settings that steer the count
// are stored before it. count() turns the callback into a return value that stays empty if no
// answer came.
QByteArray vevent(const QByteArray &uid, const QByteArray &times, const QByteArray &extra = {})
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20260101T080000Z\r\nSUMMARY:" + uid + "\r\n" + times + extra +
           "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

QByteArray timed(const QByteArray &start, const QByteArray &end)
{
    return "DTSTART;TZID=Europe/Berlin:" + start + "\r\nDTEND;TZID=Europe/Berlin:" + end + "\r\n";
}

// The end date is exclusive in iCalendar, so the second argument is the day after the last one:
// 20260316 to 20260317 covers the 16th alone.
QByteArray allDay(const QByteArray &day, const QByteArray &next)
{
    return "DTSTART;VALUE=DATE:" + day + "\r\nDTEND;VALUE=DATE:" + next + "\r\n";
}

// Events around Monday 16 March 2026 in the calendar "family".
void writeEvents(const FixtureVdir &vdir)
{
    const QString folder = QStringLiteral("home/family/");
    vdir.write(folder + "standup.ics",
               vevent("standup", timed("20260316T103000", "20260316T110000")));
    vdir.write(folder + "holiday.ics", vevent("holiday", allDay("20260316", "20260317")));
    // Starts on Sunday at 23:00 and ends on Monday at 01:00, so it counts for Monday through its
    // last hour.
    vdir.write(folder + "night.ics", vevent("night", timed("20260315T230000", "20260316T010000")));
    vdir.write(
        folder + "cancelled.ics",
        vevent("cancelled", timed("20260316T140000", "20260316T150000"), "STATUS:CANCELLED\r\n"));
    vdir.write(folder + "declined.ics",
               vevent("declined", timed("20260316T160000", "20260316T170000"),
                      "ATTENDEE;CN=Me;PARTSTAT=DECLINED:mailto:me@example.org\r\n"
                      "ATTENDEE;CN=Other;PARTSTAT=ACCEPTED:mailto:other@example.org\r\n"));
    // Another attendee declined, not the user, so this event counts even when declined ones are
    // hidden.
    vdir.write(folder + "otherdeclined.ics",
               vevent("otherdeclined", timed("20260316T180000", "20260316T183000"),
                      "ATTENDEE;CN=Other;PARTSTAT=DECLINED:mailto:other@example.org\r\n"));
    vdir.write(folder + "tomorrow.ics",
               vevent("tomorrow", timed("20260317T090000", "20260317T100000")));
}

// The callback writes to a local variable, so it has to run before countEventsForDay() returns. No
// call at all gives nullopt, which is different from a count of 0.
std::optional<int> count(const QDateTime &day, bool timed, bool allDay)
{
    std::optional<int> result;
    JVDB::shared().countEventsForDay(day, timed, allDay, [&result](int n) { result = n; });
    return result;
}

} // namespace

class TestEventCounts : public QObject
{
    Q_OBJECT

    // A store on the events fixture whose user is me@example.org.
    std::unique_ptr<FixtureVdir> m_vdir;
    std::unique_ptr<StoreSession> m_session;

    void open(const QDateTime &now)
    {
        m_vdir = std::make_unique<FixtureVdir>(QStringLiteral("eventsonly"));
        writeEvents(*m_vdir);
        m_session = std::make_unique<StoreSession>(m_vdir->root(), now);
        // Takes the present options and replaces the address alone, before launch() opens the
        // store with them.
        calstore::CalendarStore::Options options = StoreBridge::storeOptions();
        options.currentUserAddresses = {QStringLiteral("me@example.org")};
        StoreBridge::setStoreOptions(options);
        m_session->launch();
        m_session->refresh();
    }

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }
    void init() { clearStoredSettings(); }
    void cleanup()
    {
        m_session.reset();
        m_vdir.reset();
    }

    void countsByKind_data()
    {
        QTest::addColumn<bool>("timed");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<bool>("showDeclined");
        QTest::addColumn<int>("expected");
        // Timed: standup, night (from the day before), other-declined; with declined ones
        // also the cancelled and the declined. All-day: the holiday.
        QTest::newRow("timed and all-day") << true << true << false << 4;
        QTest::newRow("timed only") << true << false << false << 3;
        QTest::newRow("all-day only") << false << true << false << 1;
        QTest::newRow("neither") << false << false << false << 0;
        QTest::newRow("timed, declined shown") << true << false << true << 5;
        QTest::newRow("everything, declined shown") << true << true << true << 6;
    }

    void countsByKind()
    {
        QFETCH(bool, timed);
        QFETCH(bool, allDay);
        QFETCH(bool, showDeclined);
        QFETCH(int, expected);
        JVUser::shared().setValue(SettingsKey::showDeclinedEvents, showDeclined);
        open(localTime(2026, 3, 16, 8, 0));
        // The time of 15:30 must not matter: the events at 10:30 and at 00:00 to 01:00 belong to
        // the day too.
        QCOMPARE(count(localTime(2026, 3, 16, 15, 30), timed, allDay), std::optional(expected));
    }

    void aCountIsReusedForNineSecondsForTheSameDayAndKind()
    {
        JVUser::shared().setValue(SettingsKey::showDeclinedEvents, false);
        open(localTime(2026, 3, 16, 8, 0));
        ScopedManualClock &clock = m_session->clock();
        const QDateTime monday = localTime(2026, 3, 16);
        QCOMPARE(count(monday, true, true), std::optional(4));
        // Added behind the cached count: a fresh count would now give 5.
        m_vdir->write("home/family/late.ics",
                      vevent("late", timed("20260316T200000", "20260316T210000")));
        clock.advance(3);
        QCOMPARE(count(monday.addSecs(7200), true, true), std::optional(4));
        // Another day or another kind is never answered with this count.
        QCOMPARE(count(localTime(2026, 3, 17), true, true), std::optional(1));
        // A fresh count of timed events: standup, night, otherdeclined and the new one. It shows
        // that the file is already seen while the older count is still reused.
        QCOMPARE(count(monday, true, false), std::optional(4));
        // 3 + 6 = 9 seconds after the first count the old 4 is still given; at 10 seconds the day
        // is counted again and gives 5.
        clock.advance(6);
        QCOMPARE(count(monday, true, true), std::optional(4));
        clock.advance(1);
        QCOMPARE(count(monday, true, true), std::optional(5));
    }

    void everyCalendarHiddenCountsThemAll()
    {
        JVUser::shared().setValue(SettingsKey::showDeclinedEvents, false);
        open(localTime(2026, 3, 16, 8, 0));
        JVDB &store = JVDB::shared();
        // The exclusions are set past the store's own methods, so the calendar caches must be
        // cleared by hand before the count.
        JVDBTestAccess(store).calendars().excludedCalendars =
            store.calendarMaps().calendarIdentifiers.keys();
        store.clearCalendarCaches();
        QVERIFY(!store.hasSelectedEventCalendars());
        QCOMPARE(count(localTime(2026, 3, 16), true, true), std::optional(4));
    }

    void withoutAConnectionNothingIsReported()
    {
        FixtureVdir vdir(QStringLiteral("eventsonly"));
        StoreSession session(vdir.root(), localTime(2026, 3, 16, 8, 0));
        QVERIFY(!StoreBridge::shared().eventStore());
        QCOMPARE(count(localTime(2026, 3, 16), true, true), std::nullopt);
        // No answer must leave no entry, or a later call could be served a count that was never
        // made.
        QVERIFY(JVDB::shared().eventsCountCache().isEmpty());
    }
};

JV_TEST_MAIN(TestEventCounts)
#include "tst_eventcounts.moc"
