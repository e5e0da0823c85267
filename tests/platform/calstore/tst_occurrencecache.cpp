// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "platform/Clock.h"
#include "platform/calstore/IcsCodec.h"
#include "platform/calstore/OccurrenceCache.h"

#include <ctime>

using namespace jv;
using namespace jv::calstore;

namespace {

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

QByteArray crlf(QByteArray text)
{
    return text.replace("\n", "\r\n");
}

// Choir on Thursdays in Berlin time, one of them moved and one excluded.
QByteArray choir(const QByteArray &summary)
{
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

// The series of one file as the store hands them out.
struct Held
{
    std::shared_ptr<const IcsFile> file;
    Event series;
};

QList<Held> held(const QByteArray &bytes, const QString &calendar)
{
    QList<Held> all;
    const auto file = std::make_shared<const IcsFile>(parseIcs(bytes, QStringLiteral("t.ics")));
    for (const Event &event : file->events) {
        Held one{file, event};
        one.series.readAs.record = std::shared_ptr<const Event>(file, &event);
        one.series.calendarIdentifier = calendar;
        one.series.calendarItemIdentifier = event.calendarItemExternalIdentifier;
        all.append(one);
    }
    return all;
}

QStringList viaCache(OccurrenceCache &cache, const QList<Held> &all, const QDateTime &from,
                     const QDateTime &to)
{
    OccurrenceCache::Query query(cache, from, to);
    for (const Held &one : all)
        query.add(one.file, one.series);
    QStringList lines;
    for (const Event &event : query.occurrences())
        lines.append(QStringLiteral("%1 %2 %3-%4 %5 %6")
                         .arg(event.calendarIdentifier, event.title,
                              event.startDate.toUTC().toString(Qt::ISODate),
                              event.endDate.toUTC().toString(Qt::ISODate),
                              event.occurrenceDate.toUTC().toString(Qt::ISODate))
                         .arg(event.isDetached));
    return lines;
}

// The same answer expanded afresh, as the store answered before it kept occurrences.
QStringList direct(const QList<Held> &all, const QDateTime &from, const QDateTime &to)
{
    QList<Event> events;
    for (const Held &one : all)
        events += expandOccurrences(*one.file, one.series, from, to);
    std::stable_sort(events.begin(), events.end(),
                     [](const Event &a, const Event &b) { return a.startDate < b.startDate; });
    QStringList lines;
    for (const Event &event : events)
        lines.append(QStringLiteral("%1 %2 %3-%4 %5 %6")
                         .arg(event.calendarIdentifier, event.title,
                              event.startDate.toUTC().toString(Qt::ISODate),
                              event.endDate.toUTC().toString(Qt::ISODate),
                              event.occurrenceDate.toUTC().toString(Qt::ISODate))
                         .arg(event.isDetached));
    return lines;
}

void setDeviceZone(const QByteArray &zone)
{
    qputenv("TZ", zone);
    tzset();
}

} // namespace

class TestOccurrenceCache : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_clock = std::make_unique<ScopedManualClock>(utc(2026, 3, 1, 12, 0)); }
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
            setDeviceZone("America/New_York");
        } else if (change == QLatin1String("gone")) {
            all.removeFirst();
        }
        const QStringList after = viaCache(cache, all, from, to);
        QCOMPARE(after, direct(all, from, to));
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
        const qsizetype series = cache.heldSeries();
        QCOMPARE(series, all.size());

        for (int edit = 0; edit < 300; ++edit) {
            const QList<Held> edited =
                held(choir("Choir " + QByteArray::number(edit)), QStringLiteral("music"));
            all.replace(0, edited.first());
            OccurrenceCache::Query query(cache, from, to,
                                         OccurrenceCache::Query::Extent::NamedSeries);
            query.add(edited.first().file, edited.first().series);
            QStringList lines;
            for (const Event &event : query.occurrences())
                lines.append(event.title);
            QCOMPARE(lines.size(), 8);
            QCOMPARE(lines.first(), QStringLiteral("Choir %1").arg(edit));
            QVERIFY2(cache.heldSeries() <= series + 70, qPrintable(QString::number(cache.heldSeries())));
        }
        // A query of every series sweeps whatever is left.
        QCOMPARE(viaCache(cache, all, from, to), direct(all, from, to));
        QCOMPARE(cache.heldSeries(), series);
    }

private:
    std::unique_ptr<ScopedManualClock> m_clock;
};

JV_TEST_MAIN(TestOccurrenceCache)
#include "tst_occurrencecache.moc"
