// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "platform/Clock.h"
#include "platform/calstore/IcsCodec.h"
#include "platform/calstore/IndexFile.h"
#include "platform/calstore/OccurrenceCache.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <ctime>

using namespace jv;
using namespace jv::calstore;

namespace {

// Holds OccurrenceCache to one rule: whatever it reuses, its answer equals a fresh expansion of
// the same series. Builders such as choir() and gym() make calendar text, held() parses it into
// the records a query takes, and viaCache() and direct() turn the two answers into lines of text
// for comparison. The tests change a file, identifier, window or zone between queries, first
// within one cache and then across caches that share a kept file. Counters of expanded series show
// that occurrences were really reused. init() and cleanup() look after the clock and the device
// zone.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

QByteArray crlf(QByteArray text)
{
    // `text` must hold bare line breaks: one that is already \r\n would become \r\r\n.
    return text.replace("\n", "\r\n");
}

// Choir on Thursdays in Berlin time, one of them moved and one excluded.
QByteArray choir(const QByteArray &summary)
{
    // From 1 March to 1 May this gives 8 occurrences: the nine Thursdays from 5 March to 30 April,
    // less 2 April, with 19 March moved to Friday the 20th. The rule has no end, so a query's
    // window limits it.
    return crlf("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//example.org//test//EN\n"
                "BEGIN:VEVENT\nUID:choir\nDTSTAMP:20260101T000000Z\nSUMMARY:" +
                summary +
                "\nDTSTART;TZID=Europe/Berlin:20260305T193000\n"
                "DTEND;TZID=Europe/Berlin:20260305T211500\nRRULE:FREQ=WEEKLY\n"
                "EXDATE;TZID=Europe/Berlin:20260402T193000\nEND:VEVENT\n"
                "BEGIN:VEVENT\nUID:choir\nDTSTAMP:20260101T000000Z\nSUMMARY:Choir (moved)\n"
                "RECURRENCE-ID;TZID=Europe/Berlin:20260319T193000\n"
                "DTSTART;TZID=Europe/Berlin:20260320T180000\n"
                "DTEND;TZID=Europe/Berlin:20260320T194500\nEND:VEVENT\nEND:VCALENDAR\n");
}

// A floating stand-up every weekday and a one-off all-day event, in one file.
QByteArray standup(int n)
{
    // The number goes into both UIDs, so files made with different n do not share identifiers.
    // Each file gives two series: one repeating at the device's local time and one all-day event
    // from 27 to 29 March, as DTEND is exclusive.
    const QByteArray uid = "standup-" + QByteArray::number(n);
    return crlf("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//example.org//test//EN\n"
                "BEGIN:VEVENT\nUID:" +
                uid +
                "\nDTSTAMP:20260101T000000Z\nSUMMARY:Stand-up\nDTSTART:20260302T091500\n"
                "DURATION:PT15M\nRRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR\nEND:VEVENT\n"
                "BEGIN:VEVENT\nUID:" +
                uid +
                "-day\nDTSTAMP:20260101T000000Z\nSUMMARY:Offsite\n"
                "DTSTART;VALUE=DATE:20260327\nDTEND;VALUE=DATE:20260330\nEND:VEVENT\n"
                "END:VCALENDAR\n");
}

// Gym on Mondays and Wednesdays in Berlin time, without exceptions.
QByteArray gym(const QByteArray &start)
{
    // `start` is a time as HHMMSS. "180000" gives a first occurrence on Monday 2 March from 18:00
    // to 19:00 in Berlin.
    return crlf("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//example.org//test//EN\n"
                "BEGIN:VEVENT\nUID:gym\nDTSTAMP:20260101T000000Z\nSUMMARY:Gym\n"
                "DTSTART;TZID=Europe/Berlin:20260302T" +
                start +
                "\nDURATION:PT1H\nRRULE:FREQ=WEEKLY;BYDAY=MO,WE\nEND:VEVENT\nEND:VCALENDAR\n");
}

// The series of one file as the store hands them out, with the file's path and stamp.
struct Held
{
    // Shared, because `series` points into this file through readAs.record.
    std::shared_ptr<const IcsFile> file;
    Event series;
    QString path;
    FileStamp stamp;
};

// A stamp of a file written long ago whose content is `bytes`.
FileStamp stampOf(const QByteArray &bytes)
{
    FileStamp stamp;
    // Nanoseconds since 1970, in late 2023. The hash of the content is added, so equal bytes give
    // equal stamps within a run and changed bytes almost surely give a different one.
    stamp.modifiedNs = 1'700'000'000'000'000'000 + qint64(qHash(bytes) % 1'000'000);
    stamp.changedNs = stamp.modifiedNs;
    stamp.size = bytes.size();
    stamp.inode = qHash(bytes);
    stamp.device = 1;
    return stamp;
}

QList<Held> held(const QByteArray &bytes, const QString &calendar,
                 const QString &path = QStringLiteral("t.ics"))
{
    QList<Held> all;
    const auto file = std::make_shared<const IcsFile>(parseIcs(bytes, QStringLiteral("t.ics")));
    for (const Event &event : file->events) {
        Held one{file, event, path, stampOf(bytes)};
        // Aliasing pointer: it points at the one event but shares ownership of the whole file, so
        // the event lives as long as any copy of the record.
        one.series.readAs.record = std::shared_ptr<const Event>(file, &event);
        one.series.calendarIdentifier = calendar;
        one.series.calendarItemIdentifier = event.calendarItemExternalIdentifier;
        all.append(one);
    }
    return all;
}

// An occurrence's fields that expansion sets, with the form its times are shown in.
QString described(const Event &event)
{
    // QDateTime compares by instant alone, so two times in different zones can be equal. The time
    // spec and zone identifier are written out to make such a difference visible.
    const auto form = [](const QDateTime &time) {
        return QStringLiteral("%1%2")
            .arg(int(time.timeSpec()))
            .arg(QString::fromLatin1(time.timeSpec() == Qt::TimeZone ? time.timeZone().id() : ""));
    };
    return QStringLiteral("%1 %2 %3-%4 %5 %6 %7 %8 %9")
        .arg(event.calendarIdentifier, event.title, event.startDate.toUTC().toString(Qt::ISODate),
             event.endDate.toUTC().toString(Qt::ISODate),
             event.occurrenceDate.toUTC().toString(Qt::ISODate))
        .arg(event.isDetached)
        .arg(form(event.startDate), form(event.endDate), form(event.occurrenceDate));
}

QStringList viaCache(OccurrenceCache &cache, const QList<Held> &all, const QDateTime &from,
                     const QDateTime &to, bool withStamps = false)
{
    OccurrenceCache::Query query(cache, from, to);
    for (const Held &one : all) {
        // The tests of the kept file pass path and stamp as well, since a file parsed in a later
        // run is a different object in memory.
        if (withStamps)
            query.add(one.file, one.series, one.path, one.stamp);
        else
            query.add(one.file, one.series);
    }
    QStringList lines;
    for (const Event &event : query.occurrences())
        lines.append(described(event));
    return lines;
}

// The same answer expanded afresh, as the store answered before it kept occurrences.
QStringList direct(const QList<Held> &all, const QDateTime &from, const QDateTime &to)
{
    QList<Event> events;
    for (const Held &one : all)
        events += expandOccurrences(*one.file, one.series, from, to);
    // A stable sort keeps occurrences with the same start in the order of their series, so the
    // cache has to give ties in that order too.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event &a, const Event &b) { return a.startDate < b.startDate; });
    QStringList lines;
    for (const Event &event : events)
        lines.append(described(event));
    return lines;
}

void setDeviceZone(const QByteArray &zone)
{
    // tzset() makes the C library read TZ again; floating times such as the stand-up's then fall
    // at another instant.
    qputenv("TZ", zone);
    tzset();
}

} // namespace

class TestOccurrenceCache : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_clock = std::make_unique<ScopedManualClock>(utc(2026, 3, 1, 12, 0)); }
    // Some tests switch the zone, and cleanup() runs after a failed test too, so the next one
    // starts in Berlin time.
    void cleanup()
    {
        setDeviceZone("Europe/Berlin");
        m_clock.reset();
    }

    // A query after a change answers as a fresh expansion does, whatever changed in between.
    void answersAsAFreshExpansion_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("standups");
        QTest::newRow("nothing") << QStringLiteral("nothing") << 1;
        QTest::newRow("a file parsed again after an edit") << QStringLiteral("edit") << 1;
        QTest::newRow("the calendar's identifier") << QStringLiteral("calendar") << 1;
        QTest::newRow("the window") << QStringLiteral("window") << 1;
        QTest::newRow("the device's zone") << QStringLiteral("zone") << 1;
        QTest::newRow("a file gone") << QStringLiteral("gone") << 1;
        QTest::newRow("an edit among many series expanded side by side")
            << QStringLiteral("edit") << 90;
    }

    void answersAsAFreshExpansion()
    {
        QFETCH(QString, change);
        QFETCH(int, standups);
        QList<Held> all = held(choir("Choir"), QStringLiteral("music"));
        for (int n = 0; n < standups; ++n)
            all += held(standup(n), QStringLiteral("work"));
        QDateTime from = utc(2026, 3, 1);
        QDateTime to = utc(2026, 5, 1);
        OccurrenceCache cache(4);
        const QStringList before = viaCache(cache, all, from, to);
        QCOMPARE(before, direct(all, from, to));
        // Guards against two empty answers passing as equal. Each stand-up file gives 45
        // occurrences in the window, 44 weekdays and the offsite, and the choir adds 8, so one
        // file makes 53.
        QVERIFY(before.size() > 40 * standups);

        if (change == QLatin1String("edit")) {
            const QList<Held> edited =
                held(choir("Choir in the big hall"), QStringLiteral("music"));
            all.replace(0, edited.first());
        } else if (change == QLatin1String("calendar")) {
            for (Held &one : all)
                one.series.calendarIdentifier = QStringLiteral("renamed");
        } else if (change == QLatin1String("window")) {
            from = utc(2026, 3, 20);
            to = utc(2026, 6, 15);
        } else if (change == QLatin1String("zone")) {
            // 9:15 on 2 March is 08:15 UTC in Berlin but 14:15 UTC in New York, so the stand-ups
            // move while the choir keeps its own zone.
            setDeviceZone("America/New_York");
        } else if (change == QLatin1String("gone")) {
            all.removeFirst();
        }
        const QStringList after = viaCache(cache, all, from, to);
        QCOMPARE(after, direct(all, from, to));
        // If the change left the answer alone, a cache that ignored it would pass as well.
        if (change != QLatin1String("nothing"))
            QVERIFY(after != before);
    }

    // One series edited again and again, each time asked for alone as after a change of its
    // file: every answer is a fresh expansion's, and the entries of the files parsed before
    // are swept as such queries add up, not kept one per edit.
    void editsOfOneSeriesDoNotPileUp()
    {
        QList<Held> all = held(choir("Choir"), QStringLiteral("music"));
        for (int n = 0; n < 20; ++n)
            all += held(standup(n), QStringLiteral("work"));
        const QDateTime from = utc(2026, 3, 1);
        const QDateTime to = utc(2026, 5, 1);
        OccurrenceCache cache(1);
        QCOMPARE(viaCache(cache, all, from, to), direct(all, from, to));
        // 41 here: the choir and two series for each of 20 stand-up files.
        const qsizetype series = cache.heldSeries();
        QCOMPARE(series, all.size());

        for (int edit = 0; edit < 300; ++edit) {
            const QList<Held> edited =
                held(choir("Choir " + QByteArray::number(edit)), QStringLiteral("music"));
            all.replace(0, edited.first());
            // NamedSeries marks a query for the added series alone; the 40 others are still wanted
            // though this query does not name them.
            OccurrenceCache::Query query(cache, from, to,
                                         OccurrenceCache::Query::Extent::NamedSeries);
            query.add(edited.first().file, edited.first().series);
            QStringList lines;
            for (const Event &event : query.occurrences())
                lines.append(event.title);
            // The same 8 occurrences as worked out at choir(); the first, on 5 March, carries the
            // edited title, while the moved one keeps its own.
            QCOMPARE(lines.size(), 8);
            QCOMPARE(lines.first(), QStringLiteral("Choir %1").arg(edit));
            // The limit is 111. One entry kept per edit would reach 341 after 300 edits, so this
            // fails unless old ones are swept along the way.
            QVERIFY2(cache.heldSeries() <= series + 70,
                     qPrintable(QString::number(cache.heldSeries())));
        }
        // A query of every series sweeps whatever is left.
        QCOMPARE(viaCache(cache, all, from, to), direct(all, from, to));
        QCOMPARE(cache.heldSeries(), series);
    }

    // A run takes the occurrences an earlier run kept while nothing they follow from changed,
    // and expands anew the series whose file, identifiers, window, zone or store differ, or all
    // of them when the kept file cannot be trusted. Every answer is a fresh expansion's.
    void keptBetweenRuns_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("expandedAgain"); // of the kept series; -1: all of them
        QTest::newRow("nothing") << QStringLiteral("nothing") << 0;
        QTest::newRow("a series' file rewritten") << QStringLiteral("edit") << 1;
        QTest::newRow("a file written just before the kept file") << QStringLiteral("racy") << 1;
        QTest::newRow("the calendar's identifier") << QStringLiteral("calendar") << -1;
        QTest::newRow("the window moved") << QStringLiteral("window") << -1;
        QTest::newRow("the device's zone") << QStringLiteral("zone") << -1;
        QTest::newRow("other zone data or addresses") << QStringLiteral("reading key") << -1;
        QTest::newRow("another store's file") << QStringLiteral("root") << -1;
        QTest::newRow("a time in the file altered") << QStringLiteral("damaged") << -1;
        QTest::newRow("the file cut short") << QStringLiteral("truncated") << -1;
    }

    void keptBetweenRuns()
    {
        QFETCH(QString, change);
        QFETCH(int, expandedAgain);
        setDeviceZone("Europe/Berlin");
        QTemporaryDir dir;
        const QString keptPath = dir.filePath(QStringLiteral("kept"));
        const auto listed = [](int standups, const QByteArray &gymStart) {
            // The order matters: the choir is at index 0 and the gym at 1, which the racy case
            // relies on.
            QList<Held> all = held(choir("Choir"), QStringLiteral("music"), "/r/choir.ics");
            all += held(gym(gymStart), QStringLiteral("sport"), "/r/gym.ics");
            for (int n = 0; n < standups; ++n)
                all += held(standup(n), QStringLiteral("work"),
                            QStringLiteral("/r/standup-%1.ics").arg(n));
            return all;
        };
        constexpr int standups = 3;
        // The standups and the gym repeat without overrides: their times are kept. The choir
        // has an override and the offsites are single events: expanded in every run.
        constexpr int keptSeries = standups + 1;
        constexpr int otherSeries = standups + 1;
        QList<Held> all = listed(standups, "180000");
        if (change == QLatin1String("racy")) {
            // Written a moment ago: the same stamp may stand for a later content.
            all[1].stamp.modifiedNs = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
        }
        QDateTime from = utc(2026, 3, 1);
        QDateTime to = utc(2026, 5, 1);
        const QString root = QStringLiteral("/home/someone/calendars");
        const QByteArray key = "zones 1\ndevice Europe/Berlin\nusers ";
        {
            // The block destroys the first cache before the second opens the same file, as between
            // two runs of a program.
            OccurrenceCache first(1);
            first.keepIn(keptPath, root, key);
            QCOMPARE(viaCache(first, all, from, to, true), direct(all, from, to));
            // Nothing has been kept yet, so all 8 series are expanded: 4 that can be kept and 4
            // that cannot.
            QCOMPARE(first.expandedSeries(), quint64(keptSeries + otherSeries));
        }
        QVERIFY(QFile::exists(keptPath));

        QString secondRoot = root;
        QByteArray secondKey = key;
        if (change == QLatin1String("edit")) {
            // Every file is parsed again, but only the gym's content and so its stamp changes; the
            // stand-ups are still taken from the kept file, 3 of 4.
            all = listed(standups, "070000");
        } else if (change == QLatin1String("calendar")) {
            for (Held &one : all)
                one.series.calendarIdentifier = QStringLiteral("renamed");
        } else if (change == QLatin1String("window")) {
            from = utc(2026, 3, 20);
            to = utc(2026, 6, 15);
        } else if (change == QLatin1String("zone")) {
            setDeviceZone("America/New_York");
        } else if (change == QLatin1String("reading key")) {
            secondKey = "zones 2\ndevice Europe/Berlin\nusers ";
        } else if (change == QLatin1String("root")) {
            secondRoot = QStringLiteral("/home/another/calendars");
        } else if (change == QLatin1String("damaged") || change == QLatin1String("truncated")) {
            QFile file(keptPath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray data = file.readAll();
            file.close();
            if (change == QLatin1String("truncated")) {
                data.chop(40);
            } else {
                // The end of the gym's first occurrence, an hour later.
                const qint64 end =
                    QDateTime(QDate(2026, 3, 2), QTime(19, 0), QTimeZone("Europe/Berlin"))
                        .toMSecsSinceEpoch();
                // Relies on the kept file holding times as 64-bit little-endian milliseconds.
                // 19:00 in Berlin on 2 March is 18:00 UTC; its eight bytes are looked up and
                // replaced in place.
                const qint64 little = qToLittleEndian(end);
                const QByteArray bytes(reinterpret_cast<const char *>(&little), sizeof little);
                const qsizetype at = data.indexOf(bytes);
                QVERIFY(at > 0);
                // One hour is 3'600'000 ms. The length stays the same, so only a check of the
                // content can tell that the file was altered.
                const qint64 later = qToLittleEndian(end + 3'600'000);
                data.replace(at, sizeof later,
                             QByteArray(reinterpret_cast<const char *>(&later), sizeof later));
            }
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(data);
            file.close();
        }

        OccurrenceCache second(1);
        second.keepIn(keptPath, secondRoot, secondKey);
        const QStringList answer = viaCache(second, all, from, to, true);
        QCOMPARE(answer, direct(all, from, to));
        const int expected = expandedAgain < 0 ? keptSeries : expandedAgain;
        // For "edit" this is 4 + 1 = 5 expanded and 3 from the file; for the cases with -1 it is
        // all 8 and 0.
        QCOMPARE(second.expandedSeries(), quint64(otherSeries + expected));
        QCOMPARE(second.seriesFromKeptFile(), quint64(keptSeries - expected));
        // 07:00 in Berlin is 06:00 UTC before summer time starts, which proves the new start was
        // used.
        if (change == QLatin1String("edit"))
            QVERIFY(answer.join('\n').contains(QStringLiteral("Gym 2026-03-02T06:00:00Z")));
    }

    // What a run expanded anew is kept for the next one; a run that expanded nothing it could
    // keep writes nothing.
    void keptFileFollowsTheRuns()
    {
        setDeviceZone("Europe/Berlin");
        QTemporaryDir dir;
        const QString keptPath = dir.filePath(QStringLiteral("kept"));
        const QString root = QStringLiteral("/r");
        const QByteArray key = "k";
        QList<Held> all = held(gym("180000"), QStringLiteral("sport"), "/r/gym.ics");
        all += held(standup(0), QStringLiteral("work"), "/r/standup.ics");
        const QDateTime from = utc(2026, 3, 1);
        const QDateTime to = utc(2026, 5, 1);
        // Each call stands for one run of a program: a new cache that shares only the kept file
        // with the others.
        const auto run = [&](quint64 expectExpanded) {
            OccurrenceCache cache(1);
            cache.keepIn(keptPath, root, key);
            QCOMPARE(viaCache(cache, all, from, to, true), direct(all, from, to));
            QCOMPARE(cache.expandedSeries(), expectExpanded);
        };
        // The gym, the stand-up and its offsite, 3 series.
        run(3);
        const QByteArray written = [&] {
            QFile file(keptPath);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QVERIFY(!written.isEmpty());
        // Nothing changed: only the single offsite is expanded, and the file stays as it was.
        const QDateTime past = QFileInfo(keptPath).lastModified().addSecs(-3600);
        {
            QFile file(keptPath);
            // The time is set an hour back so that a rewrite shows even if it happens at once.
            // ReadWrite opens the file without truncating it.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(past, QFileDevice::FileModificationTime));
        }
        run(1);
        QCOMPARE(QFileInfo(keptPath).lastModified(), past);
        {
            QFile file(keptPath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), written);
        }

        // The gym changed: expanded once, and the next run takes its new occurrences.
        all.replace(0, held(gym("070000"), QStringLiteral("sport"), "/r/gym.ics").first());
        // 2 is the gym and the offsite; the stand-up still comes from the kept file.
        run(2);
        {
            QFile file(keptPath);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(past, QFileDevice::FileModificationTime));
        }
        run(1);
    }

private:
    // Set by init() and released by cleanup(), so no test inherits another's clock.
    std::unique_ptr<ScopedManualClock> m_clock;
};

JV_TEST_MAIN(TestOccurrenceCache)
#include "tst_occurrencecache.moc"
