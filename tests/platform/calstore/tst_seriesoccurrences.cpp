// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "VdirTestFiles.h"

#include "platform/calstore/CalendarStore.h"
#include "platform/calstore/IndexFile.h"
#include "platform/calstore/VdirLayout.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace jv;
using namespace jv::calstore;
using namespace jv::test;

namespace {

// Checks that CalendarStore::eventsOfSeries returns exactly what CalendarStore::events returns for
// the same window once the other series are filtered out, and that occurrences kept between
// queries or between runs follow changes to the files. The helpers build iCalendar text, which
// init writes into a fresh folder tree before each test. A test opens a store on that tree, may
// stage an edit or change a file behind the store's back, and compares the query results. Text
// fragments handed to these builders must end with a newline, since the next line is appended
// directly.
QByteArray calendar(const QByteArray &components)
{
    return crlf("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Another client//EN\n" + components +
                "END:VCALENDAR\n");
}

// Builds one VEVENT. start and end are Berlin wall-clock times, so 20260505T083000 is 06:30 UTC in
// May. extra goes in just before END:VEVENT and needs its own trailing newline.
QByteArray component(const QByteArray &uid, const QByteArray &summary, const QByteArray &start,
                     const QByteArray &end, const QByteArray &extra = {})
{
    return "BEGIN:VEVENT\nUID:" + uid + "\nDTSTAMP:20260101T090000Z\nSUMMARY:" + summary +
           "\nDTSTART;TZID=Europe/Berlin:" + start + "\nDTEND;TZID=Europe/Berlin:" + end + "\n" +
           extra + "END:VEVENT\n";
}

// Mondays at nine, the second one left out and the third moved to Tuesday.
QByteArray weeklySeries(const QByteArray &summary = "Standup")
{
    // COUNT=6 gives 4, 11, 18 and 25 May and 1 and 8 June. The EXDATE drops the 11th, and the
    // second component, with the same UID, replaces the one whose original start was the 18th by
    // one on the 19th at ten. From 1 May to 1 June that leaves three: the 4th, 19th and 25th.
    return calendar(component("weekly", summary, "20260504T090000", "20260504T093000",
                              "RRULE:FREQ=WEEKLY;COUNT=6\n"
                              "EXDATE;TZID=Europe/Berlin:20260511T090000\n") +
                    component("weekly", summary + " (moved)", "20260519T100000", "20260519T103000",
                              "RECURRENCE-ID;TZID=Europe/Berlin:20260518T090000\n"));
}

// One line per event, with times in UTC, so that a failing QCOMPARE prints which occurrences
// differ. It covers fewer fields than sameEvents, which is why the tests use both. The arg call
// with several strings substitutes them in one pass, so a percent sign in a title cannot be taken
// for a placeholder.
QStringList described(const QList<Event> &events)
{
    QStringList lines;
    for (const Event &event : events)
        lines.append(QStringLiteral("%1 %2 [%3] %4 %5%6")
                         .arg(event.startDate.toUTC().toString(Qt::ISODate), event.title,
                              event.calendarItemIdentifier, event.calendarIdentifier,
                              event.occurrenceDate.toUTC().toString(Qt::ISODate),
                              event.isDetached ? QStringLiteral(" detached") : QString()));
    return lines;
}

// Every field, including the record each occurrence remembers having been read as.
bool sameEvents(const QList<Event> &a, const QList<Event> &b)
{
    // Also rejects lists of different length, so the loop below can index b with a's positions.
    if (a != b)
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const auto &x = a[i].readAs.record;
        const auto &y = b[i].readAs.record;
        // Two missing records count as equal and one missing record as a difference. Present ones
        // are compared by content, so separately read copies of the same record match.
        if (bool(x) != bool(y) || (x && !(*x == *y)))
            return false;
    }
    return true;
}

// Turns a whole window's result into the expected result of a named query. The order is kept, so
// comparing against it also checks how the named query sorts events that start together.
QList<Event> restricted(const QList<Event> &events, const QSet<QString> &identifiers)
{
    QList<Event> kept;
    for (const Event &event : events) {
        if (identifiers.contains(event.calendarItemIdentifier))
            kept.append(event);
    }
    return kept;
}

} // namespace

// QtTest calls init and cleanup around each test function and around each data row, so every row
// works on its own untouched copy of the files.
class TestSeriesOccurrences : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    // Local midnights around May 2026. Expected counts depend on this window: the standup has
    // three occurrences in it, and the endless bins series has four.
    const QDateTime m_from{QDate(2026, 5, 1), QTime(0, 0)};
    const QDateTime m_to{QDate(2026, 6, 1), QTime(0, 0)};

    // Calendar identifiers as the store reports them: the folder's path below the root, then
    // ":events".
    static inline const QString kEvents = QStringLiteral("acc/events:events");
    static inline const QString kWork = QStringLiteral("acc/work:events");
    QString events() const { return m_root + "/acc/events"; }
    QString work() const { return m_root + "/acc/work"; }

    // Each call builds a new store over the same root, so a second call stands for a later start
    // of the program. Without watch, the store is not asked to follow the files on its own.
    std::unique_ptr<CalendarStore> open(bool watch = false)
    {
        CalendarStore::Options options;
        options.root = m_root;
        options.watch = watch;
        return std::make_unique<CalendarStore>(options);
    }

    // Creates the folder with any missing parents, then the file that marks what kind of entries
    // it holds, then its display name. The tasks folder differs from the two calendars by that
    // kind.
    void makeCollection(const QString &folder, EntityType kind, const QByteArray &title)
    {
        QDir().mkpath(folder);
        writeFile(folder + "/" + VdirLayout::kCollectionFile,
                  VdirLayout::marksText({kind, std::nullopt, false}));
        writeFile(folder + "/displayname", title);
    }

    // The identifiers of a row: "new" is the event the row staged, "UID#" the identifier the
    // store gives the second file holding UID.
    QSet<QString> resolved(const QStringList &names, const QList<Event> &all,
                           const QString &staged) const
    {
        // The result is a set, so a name listed twice or several occurrences of one series add a
        // single identifier.
        QSet<QString> identifiers;
        for (const QString &name : names) {
            if (name == QLatin1String("new")) {
                identifiers.insert(staged);
            } else if (name.endsWith('#')) {
                // The identifier's part after the hash sign is not spelled out in the rows, so it
                // is looked up by prefix. "lunch#" picks the copy in the work calendar and not the
                // plain "lunch". If nothing matches, nothing is added, and a row expecting events
                // then fails on its found flag.
                for (const Event &event : all) {
                    if (event.calendarItemIdentifier.startsWith(name))
                        identifiers.insert(event.calendarItemIdentifier);
                }
            } else {
                // Taken literally, even with a hash sign inside: "party#2026" does not end in one.
                identifiers.insert(name);
            }
        }
        return identifiers;
    }

private slots:
    // Puts each special case the data rows name into the tree: a series with an exception, an
    // endless all-day series, two events in one file, a UID used by two files, a UID containing a
    // hash sign, and a reminder.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_root = m_dir->path() + "/calendars";
        makeCollection(events(), EntityType::Event, "Events");
        makeCollection(work(), EntityType::Event, "Work");
        makeCollection(m_root + "/acc/tasks", EntityType::Reminder, "Tasks");
        writeFile(events() + "/lunch.ics",
                  calendar(component("lunch", "Lunch", "20260505T120000", "20260505T130000")));
        writeFile(events() + "/weekly.ics", weeklySeries());
        writeFile(events() + "/bins.ics",
                  calendar("BEGIN:VEVENT\nUID:bins\nDTSTAMP:20260101T090000Z\nSUMMARY:Bins\n"
                           "DTSTART;VALUE=DATE:20260506\nDTEND;VALUE=DATE:20260507\n"
                           "RRULE:FREQ=WEEKLY\nEND:VEVENT\n"));
        // Two events in one file, starting together.
        writeFile(events() + "/pair.ics",
                  calendar(component("pair-a", "Pair A", "20260507T150000", "20260507T160000") +
                           component("pair-b", "Pair B", "20260507T150000", "20260507T153000")));
        // Starts with the first standup; the events calendar is listed first.
        writeFile(work() + "/review.ics",
                  calendar(component("review", "Review", "20260504T090000", "20260504T100000")));
        // A second file with the lunch's UID: "acc/events/lunch.ics" comes first and keeps it.
        writeFile(work() + "/dup.ics", calendar(component("lunch", "Lunch at work",
                                                          "20260505T120000", "20260505T130000")));
        // A UID that looks like an identifier of a repeated UID.
        writeFile(work() + "/party.ics",
                  calendar(component("party#2026", "Party", "20260516T190000", "20260516T230000")));
        // Gives a row an identifier that exists in the tree but belongs to no event.
        writeFile(m_root + "/acc/tasks/task.ics",
                  crlf("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Another client//EN\n"
                       "BEGIN:VTODO\nUID:task-1\nDTSTAMP:20260101T090000Z\nSUMMARY:Task\n"
                       "DUE:20260505T120000Z\nEND:VTODO\nEND:VCALENDAR\n"));
    }

    // The stores are locals of the test functions, so they are gone before the folder is deleted,
    // also when a check returns early.
    void cleanup() { m_dir.reset(); }

    // The occurrences of named series are those of the whole window with the others left out.
    void asTheWholeWindowRestricted_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("calendars");
        QTest::addColumn<QString>("change"); // made before the queries
        QTest::addColumn<bool>("found");

        // An empty calendar list means no filter, not a filter that matches nothing: rows using it
        // expect events.
        const QStringList all;
        QTest::newRow("one series") << QStringList{"weekly"} << all << "" << true;
        QTest::newRow("several in two calendars")
            << QStringList{"weekly", "review", "bins", "lunch#"} << all << "" << true;
        QTest::newRow("an all-day series") << QStringList{"bins"} << all << "" << true;
        QTest::newRow("one of two events in a file") << QStringList{"pair-b"} << all << "" << true;
        QTest::newRow("the file that keeps a repeated UID")
            << QStringList{"lunch"} << all << "" << true;
        QTest::newRow("the other file with that UID") << QStringList{"lunch#"} << all << "" << true;
        QTest::newRow("a UID with a hash sign") << QStringList{"party#2026"} << all << "" << true;
        QTest::newRow("an unknown identifier")
            << QStringList{"no-such-event"} << all << "" << false;
        QTest::newRow("a reminder's identifier") << QStringList{"task-1"} << all << "" << false;
        QTest::newRow("no identifiers") << QStringList{} << all << "" << false;
        QTest::newRow("a calendar filter without the series")
            << QStringList{"weekly"} << QStringList{kWork} << "" << false;
        // Only the review and the second lunch lie in the work calendar. The weekly series is
        // named too but must be left out.
        QTest::newRow("a calendar filter with some of them")
            << QStringList{"weekly", "review", "lunch#"} << QStringList{kWork} << "" << true;
        QTest::newRow("a staged edit of the series")
            << QStringList{"weekly"} << all << "edit" << true;
        QTest::newRow("a staged edit of one occurrence")
            << QStringList{"weekly"} << all << "edit occurrence" << true;
        QTest::newRow("a staged new event") << QStringList{"new", "weekly"} << all << "new" << true;
        QTest::newRow("a staged removal of the series")
            << QStringList{"weekly"} << all << "remove" << false;
        // Only the calendar changes, so the series must still answer to "weekly".
        QTest::newRow("a staged move to the other calendar")
            << QStringList{"weekly"} << all << "move" << true;
        // The other copy is then the only one and takes the plain UID.
        QTest::newRow("the file that kept a repeated UID removed (staged)")
            << QStringList{"lunch"} << all << "remove lunch" << true;
        QTest::newRow("the series removed on disk")
            << QStringList{"weekly", "review"} << all << "delete file" << true;
    }

    void asTheWholeWindowRestricted()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, calendars);
        QFETCH(QString, change);
        QFETCH(bool, found);

        // Opened without watching, so a row that changes the disk relies on the queries to notice
        // it.
        auto store = open();
        QString staged;
        if (change == "edit") {
            auto series = store->eventWithIdentifier("weekly");
            QVERIFY(series);
            series->title = "Standup in the big room";
            // The last argument, false, leaves the change uncommitted. The queries below must show
            // it all the same.
            QVERIFY(store->saveEvent(*series, Span::ThisEvent, false).ok());
        } else if (change == "edit occurrence") {
            // The last occurrence, found through another window.
            const QList<Event> may =
                store->events(QDateTime(QDate(2026, 5, 25), QTime(0, 0)), m_to, {kEvents});
            // From 25 May on, the events calendar holds the standup of that Monday and the bins of
            // the 27th, so the first event has to be the standup.
            QVERIFY(!may.isEmpty());
            Event occurrence = may.first();
            QCOMPARE(occurrence.calendarItemIdentifier, QStringLiteral("weekly"));
            occurrence.title = "Standup with guests";
            QVERIFY(store->saveEvent(occurrence, Span::ThisEvent, false).ok());
        } else if (change == "new") {
            // Starts at nine on 4 May, together with the first standup and the review, so the
            // named and the whole query must also agree on the order of ties.
            Event event;
            event.calendarIdentifier = kWork;
            event.title = "Dentist";
            event.timeZone = "Europe/Berlin";
            event.startDate = QDateTime(QDate(2026, 5, 4), QTime(9, 0));
            event.endDate = QDateTime(QDate(2026, 5, 4), QTime(9, 45));
            QVERIFY(store->saveEvent(event, Span::ThisEvent, false).ok());
            // Read after the save, so that "new" stands for the identifier the event has once it
            // is staged.
            staged = event.calendarItemIdentifier;
        } else if (change == "remove") {
            // The event found by its identifier stands for the whole series. Although the span is
            // ThisEvent, the row expects no occurrence to be left.
            QVERIFY(
                store->removeEvent(*store->eventWithIdentifier("weekly"), Span::ThisEvent, false)
                    .ok());
        } else if (change == "move") {
            auto series = store->eventWithIdentifier("weekly");
            series->calendarIdentifier = kWork;
            QVERIFY(store->saveEvent(*series, Span::ThisEvent, false).ok());
        } else if (change == "remove lunch") {
            const auto lunch = store->eventWithIdentifier("lunch");
            // Makes sure the copy in the events calendar is the one removed, since the row is
            // about the other copy taking over its identifier.
            QCOMPARE(lunch->title, QStringLiteral("Lunch"));
            QVERIFY(store->removeEvent(*lunch, Span::ThisEvent, false).ok());
        } else if (change == "delete file") {
            // Looking the series up first makes sure the store knew it before its file disappears.
            QVERIFY(store->eventWithIdentifier("weekly"));
            QVERIFY(QFile::remove(events() + "/weekly.ics"));
        }
        // Deleting a file changes the disk and stages nothing, so that row is left out here.
        if (!change.isEmpty() && change != "delete file")
            QVERIFY(store->hasUncommittedChanges());

        // Named first, while the window's cache is cold, then the whole window over the cache
        // the first query filled, then named again over the warm cache.
        QList<Event> all = store->events(QDateTime(QDate(2026, 4, 1), QTime(0, 0)),
                                         QDateTime(QDate(2026, 7, 1), QTime(0, 0)));
        // Resolved against April to July, a different window from the one compared, so finding the
        // identifiers does not query the compared window first.
        const QSet<QString> identifiers = resolved(names, all, staged);
        const QList<Event> cold = store->eventsOfSeries(m_from, m_to, identifiers, calendars);
        const QList<Event> expected =
            restricted(store->events(m_from, m_to, calendars), identifiers);
        const QList<Event> warm = store->eventsOfSeries(m_from, m_to, identifiers, calendars);

        QCOMPARE(described(cold), described(expected));
        QVERIFY(sameEvents(cold, expected));
        QCOMPARE(described(warm), described(expected));
        QVERIFY(sameEvents(warm, expected));
        // Without this, a row would also pass if both queries wrongly came back empty.
        QCOMPARE(!expected.isEmpty(), found);
        // Both series were named, but only the review still has a file, so no standup may be
        // served from what the store read earlier.
        if (change == "delete file") {
            for (const Event &event : cold)
                QCOMPARE(event.calendarItemIdentifier, QStringLiteral("review"));
        }
        // "lunch" now has to name the work calendar's copy, and exactly once.
        if (change == "remove lunch")
            QCOMPARE(described(cold).join(' ').count("Lunch at work"), 1);
    }

    // A start takes the occurrences the last run kept for the series whose files are as they
    // were, and shows the new occurrences of a series another program rewrote in between, as
    // a start without kept occurrences shows them.
    void aStartShowsASeriesRewrittenSinceTheLastRun()
    {
        // Written an hour ago: the files' versions are older than anything kept of them.
        const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
        QDirIterator files(m_root, {QStringLiteral("*.ics")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            // The file has to be open for setFileTime to work. It is opened for reading and
            // writing, which does not truncate it.
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(past, QFileDevice::FileModificationTime));
        }
        const QString kept = IndexFile::occurrencesPathFor(m_root);
        // Clears anything kept earlier, so the file checked below must come from the first store.
        QFile::remove(kept);
        QList<Event> first;
        {
            // The inner block destroys the store before the kept file is checked and the bins are
            // rewritten, as when a program ends between two runs.
            auto store = open();
            first = store->events(m_from, m_to);
        }
        QVERIFY(QFile::exists(kept));
        // The Wednesdays 6, 13, 20 and 27 May; the next one, 3 June, is outside the window.
        QCOMPARE(described(restricted(first, {"bins"})).size(), 4);
        // An all-day event starts at local midnight, and midnight on 6 May is 22:00 UTC the day
        // before where local time is two hours ahead, as in Berlin in May.
        QVERIFY(described(restricted(first, {"bins"})).first().startsWith("2026-05-05T22:00:00Z"));

        // The bins move to Thursdays.
        replaceFile(events() + "/bins.ics",
                    calendar("BEGIN:VEVENT\nUID:bins\nDTSTAMP:20260101T090000Z\nSUMMARY:Bins\n"
                             "DTSTART;VALUE=DATE:20260507\nDTEND;VALUE=DATE:20260508\n"
                             "RRULE:FREQ=WEEKLY\nEND:VEVENT\n"));
        QList<Event> second;
        {
            auto store = open();
            second = store->events(m_from, m_to);
        }
        const QStringList bins = described(restricted(second, {"bins"}));
        // Thursdays 7, 14, 21 and 28 May are again four, so the count alone would not reveal stale
        // occurrences. The first start, one day later than before, does.
        QCOMPARE(bins.size(), 4);
        QVERIFY2(bins.first().startsWith("2026-05-06T22:00:00Z"), qPrintable(bins.first()));

        // With the kept file gone, the next store has to work out every occurrence from the
        // calendar files, which gives an independent result to compare the second start with.
        QVERIFY(QFile::remove(kept));
        auto fresh = open();
        QVERIFY(sameEvents(second, fresh->events(m_from, m_to)));
        QCOMPARE(described(second), described(fresh->events(m_from, m_to)));
    }

    // After another program rewrote a file, the series changesSince names come with their new
    // occurrences.
    void anotherProgramsRewriteIsSeen()
    {
        auto store = open(true);
        const QList<Event> before = store->events(m_from, m_to);
        QCOMPARE(restricted(before, {"weekly"}).size(), 3);
        QTest::qWait(100); // the notice of the store's own first read, if any
        // Taken after the first read has settled and before the rewrite, so changesSince reports
        // the rewrite alone.
        const quint64 generation = store->generation();
        // Connected before the file is replaced, so the notice cannot be missed.
        QSignalSpy spy(store.get(), &CalendarStore::changed);

        replaceFile(events() + "/weekly.ics",
                    calendar(component("weekly", "Standup on Tuesdays", "20260505T083000",
                                       "20260505T090000", "RRULE:FREQ=WEEKLY;COUNT=3\n")));
        QVERIFY(spy.wait(5000));
        QTest::qWait(400); // a burst may end in a second notice

        const CalendarStore::Changes changes = store->changesSince(generation);
        // If everything were set, the store would not have narrowed the change to particular
        // series, and the named query below would prove nothing about it.
        QVERIFY(!changes.everything);
        QVERIFY(changes.events == QSet<QString>({"weekly"}));
        // The new text has neither the exception nor the moved occurrence, so three plain Tuesdays
        // at 08:30 Berlin time, 06:30 UTC, must come back, none of them marked detached.
        const QList<Event> named = store->eventsOfSeries(m_from, m_to, changes.events);
        QCOMPARE(described(named), QStringList({"2026-05-05T06:30:00Z Standup on Tuesdays [weekly] "
                                                "acc/events:events 2026-05-05T06:30:00Z",
                                                "2026-05-12T06:30:00Z Standup on Tuesdays [weekly] "
                                                "acc/events:events 2026-05-12T06:30:00Z",
                                                "2026-05-19T06:30:00Z Standup on Tuesdays [weekly] "
                                                "acc/events:events 2026-05-19T06:30:00Z"}));
        const QList<Event> expected = restricted(store->events(m_from, m_to), changes.events);
        QVERIFY(sameEvents(named, expected));
    }

    // Named queries answer from the occurrences the whole window's query keeps, and leave the
    // others' kept for the next query of the whole window, however many come in between.
    void namedQueriesShareTheKeptOccurrences()
    {
        auto store = open();
        const QList<Event> all = store->events(m_from, m_to);
        // The tree has 13 occurrences in the window: three standups, four bins, the pair, two
        // lunches, the review and the party. That is enough for the last check to cover many
        // series not named in between.
        QVERIFY(all.size() > 10);
        // Compares the records themselves and not their content, unlike sameEvents. An occurrence
        // built anew with equal fields but another record fails, which is how the test tells reuse
        // from recomputation.
        const auto sameRecords = [](const QList<Event> &a, const QList<Event> &b) {
            if (a.size() != b.size())
                return false;
            for (qsizetype i = 0; i < a.size(); ++i) {
                if (a[i].readAs.record != b[i].readAs.record)
                    return false;
            }
            return true;
        };
        const QSet<QString> weekly{"weekly"};
        QVERIFY(sameRecords(store->eventsOfSeries(m_from, m_to, weekly), restricted(all, weekly)));
        // Each asks for other series than the one before, so none is answered as a repeat.
        for (int i = 0; i < 20; ++i)
            QVERIFY(!store->eventsOfSeries(m_from, m_to, {i % 2 ? "review" : "weekly"}).isEmpty());
        // The bins, lunches, pair and party were in none of the named queries, yet they must still
        // carry the same records as in the first result.
        QVERIFY(sameRecords(store->events(m_from, m_to), all));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included at the
// end of that same file for it to link.
JV_TEST_MAIN(TestSeriesOccurrences)
#include "tst_seriesoccurrences.moc"
