// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "platform/Clock.h"
#include "platform/calstore/FileLimits.h"
#include "platform/calstore/IcsCodec.h"
#include "platform/calstore/RecurrenceRuleIcal.h"

#include <QDir>
#include <QFile>
#include <QtConcurrent>

#include <ctime>
#include <functional>

// Alarm and DateComponents are column types in the tables of alarmsWritten, dueDateForms and
// untilTakesTheFormOfTheStart, and Qt Test keeps table cells as QVariant, which needs a known
// metatype. The macro has to stand at global scope, so these lines come before the unnamed
// namespace.
Q_DECLARE_METATYPE(jv::calstore::Alarm)
Q_DECLARE_METATYPE(jv::calstore::DateComponents)

using namespace jv;
using namespace jv::calstore;

namespace {

// Reads a corpus file whole. A file that can't be opened ends the process through qFatal instead
// of giving empty bytes: the callers go straight on to reminders.first() or events.first(), which
// must not be called on an empty list, and the message then names the real cause.
QByteArray fixture(const QString &name)
{
    QFile file(test::dataPath(QStringLiteral("calstore/corpus/") + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The head and the end leave room between them for any calendar content. The "size" builder in
// filesOverALimitAreNotRead_data adds up the lengths of both, so tests that use that table have to
// wrap the body in exactly these two constants.
const QByteArray kCalendarHead =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//example.org//test//EN\r\n";
const QByteArray kCalendarEnd = "END:VCALENDAR\r\n";

// Expects bare "\n" line ends. Text that already has "\r\n" would come out as "\r\r\n".
QByteArray crlfLines(QByteArray lines)
{
    return lines.replace("\n", "\r\n");
}

// The content lines of a file, unfolded, without line ends.
QStringList contentLines(const QByteArray &bytes)
{
    // Folds are taken out while the text is still bytes, so a UTF-8 character split by a fold is
    // whole again before fromUtf8 sees it. The CRLF folds go first: removing "\n " from "\r\n "
    // would leave a stray "\r" in the middle of the line. For example "X-TITLE=Hom\r\n e:geo"
    // becomes "X-TITLE=Home:geo".
    QByteArray text = bytes;
    text.replace("\r\n ", "").replace("\r\n\t", "").replace("\n ", "").replace("\n\t", "");
    text.replace("\r\n", "\n");
    QStringList lines;
    // The result is flat. A line found in it may belong to any component, so a test that cares
    // which alarm or item holds a line needs a value that occurs once. The empty piece after the
    // last line end is dropped.
    for (const QByteArray &line : text.split('\n')) {
        if (!line.isEmpty())
            lines.append(QString::fromUtf8(line));
    }
    return lines;
}

// Counts over the whole file after unfolding, so text in a continuation line can't be taken for a
// property. The prefix decides how strict the count is: "STATUS:" matches the bare property, while
// "DESCRIPTION" also matches one with parameters, such as "DESCRIPTION;LANGUAGE=de:".
int linesStartingWith(const QByteArray &bytes, const QString &prefix)
{
    int count = 0;
    for (const QString &line : contentLines(bytes)) {
        if (line.startsWith(prefix))
            ++count;
    }
    return count;
}

QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Names its zone outright, so the value stays the same moment whatever TZ says. Example:
// berlin(2026, 3, 2, 10, 30) is 09:30 UTC, since Berlin is one hour ahead in winter.
QDateTime berlin(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone("Europe/Berlin"));
}

// An empty zone leaves timeZone unset, which is how a floating time is expressed; it isn't the
// same as "UTC" or the device's zone. Seconds are set to 0 explicitly because these values are
// compared whole with what the parser gives back.
DateComponents zonedComponents(int y, int mo, int d, int h, int mi, const QString &zone)
{
    DateComponents c = DateComponents::fromDate(QDate(y, mo, d));
    c.hour = h;
    c.minute = mi;
    c.second = 0;
    if (!zone.isEmpty())
        c.timeZone = zone;
    return c;
}

} // namespace

// Most tests take one path: parse bytes, change a copied item, write it together with the bytes it
// came from, then look at the lines or parse the result again. The second argument of the write is
// what lets unknown lines survive, so it must be the same bytes the item was read from; {} asks
// for a new file. A slot ending in _data fills the table for the slot of the same name, wherever
// that one stands in the class. Expected local times assume that the process runs in
// Europe/Berlin.
class TestIcsCodec : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and before each row of its table, so no test
    // sees a clock another one has moved. The moment set here, 1 March 2026 12:00 UTC, is the
    // source of the expected COMPLETED:20260301T120000Z and CREATED:20260301T120000Z further down.
    void init() { m_clock = std::make_unique<ScopedManualClock>(utc(2026, 3, 1, 12, 0)); }
    // Ends the clock before the next init makes its own. With the assignment in init alone, the
    // new clock would be constructed while the old one still existed, and the old one destroyed
    // after it.
    void cleanup() { m_clock.reset(); }

    // Each file of the corpus is also checked on its own against the expected result beside it
    // (IcsCorpus.cpp): what the codec reads, and what a write keeps.

    // A changed title keeps its language; an alternative rendering of the old text goes.
    void textChangeKeepsLanguageAndDropsAltrep()
    {
        const QByteArray original = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:t-1\r\n"
                                    "SUMMARY;LANGUAGE=de;ALTREP=\"http://example.org/alt\":Alt\r\n"
                                    "END:VTODO\r\nEND:VCALENDAR\r\n";
        const IcsFile parsed = parseIcs(original, "t.ics");
        Reminder changed = parsed.reminders.first();
        changed.title = "Neu";
        // The original has no SEQUENCE line, so SEQUENCE:1 below shows that the edit itself
        // counted the revision up from nothing. The SUMMARY check includes the line end and the
        // colon right after "de", which rules out a leftover ALTREP parameter.
        const IcsWriteResult written = writeReminder(changed, original);
        QVERIFY2(written.ok(), qPrintable(written.error));
        QVERIFY2(written.bytes.contains("SUMMARY;LANGUAGE=de:Neu\r\n"), written.bytes.constData());
        QVERIFY(written.bytes.contains("SEQUENCE:1\r\n"));
    }

    // Floating times and dates are read in the device's zone as it is when the file is read:
    // a zone change between two reads is seen by the second.
    void floatingTimesFollowAZoneChange()
    {
        const QByteArray bytes =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:e-1\r\n"
            "DTSTART:20260701T093000\r\nDTEND:20260701T101500\r\nEND:VEVENT\r\n"
            "BEGIN:VEVENT\r\nUID:e-2\r\nDTSTART;VALUE=DATE:20260702\r\nEND:VEVENT\r\n"
            "END:VCALENDAR\r\n";
        // Parses anew on each call, so whatever differs between two calls comes from the zone in
        // force at that time. The starts are turned into UTC text because a comparison of local
        // values would hide the very shift this test is after.
        const auto starts = [&] {
            const IcsFile file = parseIcs(bytes, "floating.ics");
            QList<QString> utc;
            for (const Event &event : file.events)
                utc.append(event.startDate.toUTC().toString(Qt::ISODate));
            return utc;
        };
        // Berlin is two hours ahead of UTC in July: 09:30 becomes 07:30Z, and the date 2 July
        // starts at 22:00Z on the day before. New York is four hours behind, which gives 13:30Z
        // and 04:00Z for the same bytes.
        QCOMPARE(starts(), (QList<QString>{"2026-07-01T07:30:00Z", "2026-07-01T22:00:00Z"}));
        // The environment variable alone isn't enough; tzset makes the C library take up the new
        // value. Both act on the whole process, not just on this test.
        qputenv("TZ", "America/New_York");
        tzset();
        const QList<QString> inNewYork = starts();
        // The zone is put back before the comparison, not after it: a failing QCOMPARE returns
        // from the function at once, and the tests that follow would then run in New York time.
        qputenv("TZ", "Europe/Berlin");
        tzset();
        QCOMPARE(inNewYork, (QList<QString>{"2026-07-01T13:30:00Z", "2026-07-02T04:00:00Z"}));
    }

    // Hostile or damaged files: read as far as is safe, never rewritten into something worse.
    void hostileFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        // None of the 100,000 components is closed. A reader that went one call deeper for each
        // BEGIN would risk running out of stack here, so the row checks that the depth is noticed
        // before it does harm.
        QByteArray nested = "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:n-1\r\n";
        for (int i = 0; i < 100000; ++i)
            nested += "BEGIN:X\r\n";
        QTest::newRow("100,000 nested components") << nested << false;
        QTest::newRow("text after END:VCALENDAR")
            << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:n-1\r\n"
                          "SUMMARY:Kept\r\nEND:VTODO\r\nEND:VCALENDAR\r\ngarbage here\r\n")
            << true;
    }

    void hostileFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        const IcsFile parsed = parseIcs(bytes, "hostile.ics");
        // Both rows must report something, and isValid tells the two outcomes apart: stray text
        // after the end is reported but the items are still usable, while the deep nesting makes
        // the file unreadable and leaves nothing to edit.
        QVERIFY(!parsed.errors.isEmpty());
        QCOMPARE(parsed.isValid(), readable);
        if (!readable)
            return;
        Reminder changed = parsed.reminders.first();
        changed.title = "Changed";
        // The write is expected to drop the text behind END:VCALENDAR and not to carry it along,
        // so the result ends with the calendar's own last line.
        const IcsWriteResult written = writeReminder(changed, bytes);
        QVERIFY2(written.ok(), qPrintable(written.error));
        QVERIFY(written.bytes.endsWith("END:VCALENDAR\r\n"));
        QVERIFY(!written.bytes.contains("garbage"));
    }

    // A file over one of the limits lists nothing and says which limit it is over; a file
    // just under each limit is read.
    void filesOverALimitAreNotRead_data()
    {
        // The column holds just what goes between kCalendarHead and kCalendarEnd; the test adds
        // these itself. For an over-limit row the reason is a piece of the expected message; at
        // the limit it stays empty.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("readable");
        // Opens the event and leaves it open. Each builder that uses the head has to add
        // END:VEVENT, and its three properties count towards the limit on properties.
        const QByteArray head = "BEGIN:VEVENT\r\nUID:e-1\r\nDTSTAMP:20260101T000000Z\r\n"
                                "DTSTART:20260101T100000Z\r\n";
        // A count of zero or less gives empty bytes, so the builders can subtract their fixed
        // parts from the count without a special case.
        const auto repeated = [](const QByteArray &piece, qsizetype count) -> QByteArray {
            QByteArray out;
            for (qsizetype i = 0; i < count; ++i)
                out += piece;
            return out;
        };
        // For a count of 10 this writes eight alarms, which with the two outer components makes
        // 10. The return type is spelled out here and in the other builders because operator+ may
        // yield a QStringBuilder expression, and a deduced type would then hand back references to
        // temporaries that are gone.
        const auto components = [&](qsizetype count) -> QByteArray {
            // The VCALENDAR and the VEVENT count as well.
            return head + repeated("BEGIN:VALARM\r\nEND:VALARM\r\n", count - 2) + "END:VEVENT\r\n";
        };
        // A count of 5 gives two X-P lines. VERSION and PRODID don't matter here: they belong to
        // the VCALENDAR, and the limit is per component.
        const auto properties = [&](qsizetype count) -> QByteArray {
            // UID, DTSTAMP and DTSTART count as well.
            return head + repeated("X-P:1\r\n", count - 3) + "END:VEVENT\r\n";
        };
        // The quoted value holds a semicolon and a colon on purpose. A count that ignored the
        // quotes would see more parameters than there are, or take the first inner colon for the
        // start of the value.
        const auto parameters = [&](qsizetype count) -> QByteArray {
            return head + "X-P" + repeated(";X-A=\"a;b:c\"", count) + ":1\r\nEND:VEVENT\r\n";
        };
        // "DESCRIPTION:" has 12 bytes and the line end 2, hence the 14: for 100 bytes the text
        // gets 86 letters. A shorter count than 14 isn't possible with this builder.
        const auto text = [&](qsizetype bytes) -> QByteArray {
            // "DESCRIPTION:" and the line end are part of the line.
            return head + "DESCRIPTION:" + QByteArray(bytes - 14, 'd') + "\r\nEND:VEVENT\r\n";
        };
        // The first MO is part of the fixed text, so three values mean two repeats:
        // "BYDAY=MO,MO,MO". The values are all the same, which means that the limit is tested on
        // values written, not on distinct days.
        const auto byDay = [&](qsizetype values) -> QByteArray {
            return head + "RRULE:FREQ=YEARLY;BYDAY=MO" + repeated(",MO", values - 1) +
                   "\r\nEND:VEVENT\r\n";
        };
        // Spreads the values over lines of up to 1,000, so the limit has to be counted across the
        // lines of a series. With 2,500 values the lines hold 1,000, 1,000 and 500; the last value
        // of a line is written without a comma, hence the "- 1". The same date is repeated
        // throughout, so a count of distinct dates would not reach the limit.
        const auto exdates = [&](qsizetype values) -> QByteArray {
            QByteArray lines;
            for (qsizetype i = 0; i < values; i += 1000)
                lines += "EXDATE:" +
                         repeated("20200101T100000Z,", std::min<qsizetype>(1000, values - i) - 1) +
                         "20200101T100000Z\r\n";
            return head + "RRULE:FREQ=DAILY\r\n" + lines + "END:VEVENT\r\n";
        };
        // The series itself comes first, then one VEVENT of the same UID for each following day,
        // moved from 10:00 to 12:00. The RECURRENCE-IDs start on 2 January, the second occurrence,
        // and differ from one another. These overrides are not listed as events of their own: the
        // test still expects one event at the limit.
        const auto overrides = [&](qsizetype count) -> QByteArray {
            QByteArray body = head + "RRULE:FREQ=DAILY\r\nEND:VEVENT\r\n";
            QDate day(2026, 1, 2);
            for (qsizetype i = 0; i < count; ++i, day = day.addDays(1))
                body += "BEGIN:VEVENT\r\nUID:e-1\r\nRECURRENCE-ID:" +
                        day.toString(u"yyyyMMdd").toLatin1() +
                        "T100000Z\r\nDTSTART:" + day.toString(u"yyyyMMdd").toLatin1() +
                        "T120000Z\r\nEND:VEVENT\r\n";
            return body;
        };
        // DTSTART and the last RDATE are the two transitions subtracted from the count. For 5
        // there are DTSTART, three times 1980 and once 1990. The event's start is in UTC and
        // doesn't refer to this zone, so the definition is checked even though nothing uses it.
        const auto zone = [&](qsizetype transitions) -> QByteArray {
            QByteArray body = "BEGIN:VTIMEZONE\r\nTZID:Many\r\n";
            body += "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:+0100\r\n"
                    "TZOFFSETTO:+0100\r\nRDATE:" +
                    repeated("19800101T000000,", transitions - 2) +
                    "19900101T000000\r\nEND:STANDARD\r\n";
            return body + "END:VTIMEZONE\r\n" + head + "END:VEVENT\r\n";
        };
        // Fills a file up to an exact total. The rest is what stands around the filling, with 7
        // for the length of "X-DATA:". It includes the calendar's head and end, which the test
        // adds later, so a change to either constant is followed here without further work.
        const auto size = [&](qsizetype bytes) -> QByteArray {
            const QByteArray end = "\r\nEND:VEVENT\r\n";
            const qsizetype rest =
                kCalendarHead.size() + head.size() + 7 + end.size() + kCalendarEnd.size();
            return head + "X-DATA:" + QByteArray(bytes - rest, 'z') + end;
        };
        // The builders are lambdas of different types, and std::function gives them one type for
        // the table. They refer to locals of this function, which is fine as long as their results
        // are stored in the rows as bytes and the lambdas are not kept.
        const struct
        {
            const char *name;
            std::function<QByteArray(qsizetype)> body;
            qsizetype limit;
            const char *reason;
        } rows[] = {
            {"components", components, limits::kMaxComponentsPerFile, "components"},
            {"properties", properties, limits::kMaxPropertiesPerComponent, "properties"},
            {"parameters", parameters, limits::kMaxParametersPerProperty, "parameters"},
            {"text", text, limits::kMaxTextPropertyBytes, "DESCRIPTION longer"},
            {"rule values", byDay, limits::kMaxValuesPerRulePart, "values in BYDAY"},
            {"recurrence dates", exdates, limits::kMaxRecurrenceDatesPerSeries, "EXDATE and RDATE"},
            {"overrides", overrides, limits::kMaxOverridesPerSeries, "overrides"},
            {"zone transitions", zone, limits::kMaxZoneTransitions, "VTIMEZONE"},
            {"file size", size, qsizetype(limits::kMaxFileBytes), "larger than"},
        };
        // A large file is checked before its tree is built; a line of the calendar that is
        // never read makes a small one large.
        const QByteArray padding = "X-PAD:" + QByteArray(300 * 1024, 'p') + "\r\n";
        // Each limit is tried from both sides, at its value and one above, so a comparison that is
        // off by one fails in one of the two rows. Apart from the file size, each pair runs again
        // with the padding in front.
        for (const auto &row : rows) {
            QTest::addRow("%s at the limit", row.name) << row.body(row.limit) << QString() << true;
            QTest::addRow("%s over it", row.name)
                << row.body(row.limit + 1) << QString::fromLatin1(row.reason) << false;
            // Padding would push a file built to the byte over the size limit, so the size row has
            // no large variant. The test goes by the value of the limit, not by the row's name:
            // another limit with the same number would be left out as well.
            if (row.limit == limits::kMaxFileBytes)
                continue;
            QTest::addRow("%s at the limit, large file", row.name)
                << QByteArray(padding + row.body(row.limit)) << QString() << true;
            QTest::addRow("%s over it, large file", row.name)
                << QByteArray(padding + row.body(row.limit + 1)) << QString::fromLatin1(row.reason)
                << false;
        }
    }

    // Components nested deeper than the limit are not read, in a small file and in a large one
    // (checked before its tree is built).
    void deepNestingIsNotRead_data()
    {
        QTest::addColumn<QByteArray>("padding");
        QTest::addRow("small file") << QByteArray();
        // The same 300 KiB line as in filesOverALimitAreNotRead_data, to bring the file onto the
        // path for large files. The nested part is identical in both rows, so both ways of
        // checking must agree on the same depth.
        QTest::addRow("large file") << QByteArray("X-PAD:" + QByteArray(300 * 1024, 'p') + "\r\n");
    }

    void deepNestingIsNotRead()
    {
        QFETCH(QByteArray, padding);
        // The loop starts at 2 for the two levels already there: a depth of 5 adds three X-DEEP
        // components, one inside the other. They are properly closed, so depth is the one thing
        // that can make the file unreadable.
        const auto nested = [&](qsizetype depth) -> QByteArray {
            // The VCALENDAR and the VTODO are two levels.
            QByteArray open, close;
            for (qsizetype i = 2; i < depth; ++i) {
                open += "BEGIN:X-DEEP\r\n";
                close += "END:X-DEEP\r\n";
            }
            return kCalendarHead + padding + "BEGIN:VTODO\r\nUID:t-1\r\nSUMMARY:Deep\r\n" + open +
                   close + "END:VTODO\r\n" + kCalendarEnd;
        };
        const IcsFile atLimit = parseIcs(nested(limits::kMaxNesting), "deep.ics");
        QVERIFY2(atLimit.errors.isEmpty(), qPrintable(atLimit.errors.join('\n')));
        QCOMPARE(atLimit.reminders.size(), 1);

        // One level more must turn the result around completely. The reminder is not listed,
        // although its UID and SUMMARY stand before the deep part, and the list of errors is
        // compared whole, so a second message would fail the test too.
        const IcsFile over = parseIcs(nested(limits::kMaxNesting + 1), "deep.ics");
        QVERIFY(!over.isValid());
        QVERIFY(over.reminders.isEmpty());
        QCOMPARE(over.errors, QStringList{QStringLiteral("deep.ics: components nested deeper "
                                                         "than %1 levels")
                                              .arg(limits::kMaxNesting)});
    }

    void filesOverALimitAreNotRead()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        QFETCH(bool, readable);
        const QByteArray bytes = kCalendarHead + body + kCalendarEnd;
        // Checks the arithmetic of the "size" builder before relying on it. If the file were
        // smaller than meant, the row would test nothing; if it were much larger, an error of one
        // byte in the limit would go unnoticed.
        if (reason == QLatin1String("larger than"))
            QCOMPARE(bytes.size(), limits::kMaxFileBytes + 1);
        const IcsFile file = parseIcs(bytes, "over.ics");
        QCOMPARE(file.isValid(), readable);
        QCOMPARE(file.events.size(), readable ? 1 : 0);
        // Being at the limit is no promise of a file without remarks, so other messages are let
        // through. What must not appear is "not read", the wording used for a file that is given
        // up.
        if (readable) {
            for (const QString &error : file.errors)
                QVERIFY2(!error.contains(QLatin1String("not read")), qPrintable(error));
            return;
        }
        // One message is expected, made of the name given to parseIcs, the words "not read" and
        // the limit in question. Checking the reason matters: without it, a row could pass because
        // its body happened to break a different limit.
        QCOMPARE(file.errors.size(), 1);
        QVERIFY2(file.errors.first().startsWith(QLatin1String("over.ics: not read: ")),
                 qPrintable(file.errors.first()));
        QVERIFY2(file.errors.first().contains(reason), qPrintable(file.errors.first()));
    }

    // A 25 MiB inline attachment is read: the item is listed without the attachment's data,
    // which stays in the file byte for byte when the item is edited.
    void largeAttachmentStaysInTheFile()
    {
        // Base64 turns three bytes into four characters. Dividing first keeps the length a
        // multiple of four: 26,214,400 / 3 * 4 gives 34,952,532 characters, a well-formed length
        // without any "=" at the end.
        QByteArray data(25 * 1024 * 1024 / 3 * 4, 'Q');
        QByteArray line = "ATTACH;ENCODING=BASE64;VALUE=BINARY;FMTTYPE=application/pdf:" + data;
        QByteArray folded;
        // The first line gets 74 bytes, the following ones a blank and 74 more, which is 75 and so
        // the longest line RFC 5545 allows without its line end. No break is put before the first
        // piece.
        for (qsizetype pos = 0; pos < line.size(); pos += 74)
            folded += (pos ? "\r\n " : "") + line.mid(pos, 74);
        folded += "\r\n";
        const QByteArray bytes =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//example.org//test//EN\r\n"
            "BEGIN:VTODO\r\nUID:t-1\r\nSUMMARY:Read the contract\r\n" +
            folded + "X-UNKNOWN;X-KEEP=1:kept as written\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
        // Guards the premise of the test: with the folds the file has about 36 million bytes, and
        // if the size limit were set below that, the failure should show up here and not as a
        // puzzling parse error.
        QVERIFY(bytes.size() < limits::kMaxFileBytes);
        const IcsFile file = parseIcs(bytes, "contract.ics");
        QVERIFY2(file.errors.isEmpty(), qPrintable(file.errors.join('\n')));
        QCOMPARE(file.reminders.size(), 1);
        QCOMPARE(file.reminders.first().title, QStringLiteral("Read the contract"));
        QVERIFY(file.reminders.first().attachments.isEmpty());

        Reminder changed = file.reminders.first();
        changed.title = QStringLiteral("Sign the contract");
        const IcsWriteResult written = writeReminder(changed, bytes);
        QVERIFY2(written.ok(), qPrintable(written.error));
        QVERIFY(written.bytes.contains("SUMMARY:Sign the contract\r\n"));
        // The search is for the folded text together with the unknown line after it. That proves
        // three things at once: the data is unchanged, it is still folded at the same places, and
        // the line that follows has kept its position.
        QVERIFY(
            written.bytes.contains(QByteArray(folded + "X-UNKNOWN;X-KEEP=1:kept as written\r\n")));
    }

    // An export of a few thousand items, and a long series with 5,000 EXDATEs, are read whole.
    void realCalendarsAreRead()
    {
        // The items make 8,000 components, since each has an alarm; with the event and the
        // calendar there are 8,002. The alarms count back 15 minutes although the items have
        // neither a start nor a due date, and the test expects no error for that.
        QByteArray items;
        for (int i = 0; i < 4000; ++i)
            items += "BEGIN:VTODO\r\nUID:x-" + QByteArray::number(i) +
                     "\r\nSUMMARY:Item\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                     "TRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VTODO\r\n";
        QByteArray exdates;
        QDate day(2000, 1, 1);
        // One line per date, every second day, so the event ends up with 5,003 properties: the
        // EXDATEs plus UID, DTSTART and RRULE. Together with exdatesOnOneLongLineAreRead this
        // covers both ways in which programs write long lists.
        for (int i = 0; i < 5000; ++i, day = day.addDays(2))
            exdates += "EXDATE:" + day.toString(u"yyyyMMdd").toLatin1() + "T100000Z\r\n";
        const QByteArray bytes =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//example.org//test//EN\r\n" + items +
            "BEGIN:VEVENT\r\nUID:daily\r\nDTSTART:20000101T100000Z\r\nRRULE:FREQ=DAILY\r\n" +
            exdates + "END:VEVENT\r\nEND:VCALENDAR\r\n";
        const IcsFile file = parseIcs(bytes, "export.ics");
        QVERIFY2(file.errors.isEmpty(), qPrintable(file.errors.join('\n')));
        QCOMPARE(file.reminders.size(), 4000);
        QCOMPARE(file.events.size(), 1);
    }

    // EXDATEs written on one line, however long, all take their occurrences out of the series.
    void exdatesOnOneLongLineAreRead()
    {
        QByteArrayList exdates;
        // The first 5,000 dates run from 1 January 2010 to 9 September 2023. January 2026 is added
        // behind them, at the very end of the line, so that a reader that cut the line short would
        // lose just the dates the test looks at.
        for (QDate day(2010, 1, 1); exdates.size() < 5000; day = day.addDays(1))
            exdates << day.toString(u"yyyyMMdd").toLatin1() + "T100000Z";
        for (QDate day(2026, 1, 1); day.month() == 1; day = day.addDays(1))
            exdates << day.toString(u"yyyyMMdd").toLatin1() + "T100000Z";
        const QByteArray line = "EXDATE:" + exdates.join(',') + "\r\n";
        // Makes sure that the line is longer than 64 KiB. There are 5,031 dates of 16 characters
        // plus separators, about 85,500 bytes; with fewer dates the test could pass without
        // touching a buffer limit of that size.
        QVERIFY(line.size() > 64 * 1024);
        const QByteArray bytes = kCalendarHead +
                                 "BEGIN:VEVENT\r\nUID:daily\r\nDTSTAMP:20100101T000000Z\r\n"
                                 "DTSTART:20100101T100000Z\r\nRRULE:FREQ=DAILY\r\n" +
                                 line + "END:VEVENT\r\n" + kCalendarEnd;
        const IcsFile file = parseIcs(bytes, "daily.ics");
        QVERIFY2(file.errors.isEmpty(), qPrintable(file.errors.join('\n')));
        QCOMPARE(file.events.size(), 1);
        const auto utc = [](int month) {
            return QDateTime(QDate(2026, month, 1), QTime(0, 0), Qt::UTC);
        };
        QCOMPARE(expandOccurrences(file, file.events.first(), utc(1), utc(2)).size(), 0);
        // February is the counter-check. An expansion that failed and gave nothing at all would
        // satisfy the January comparison, but here the daily series must still yield its 28 days.
        QCOMPARE(expandOccurrences(file, file.events.first(), utc(2), utc(3)).size(), 28);
    }

    // Covers the location alarm as Apple's reminders store it, next to an ordinary one in the same
    // item. The alarms are checked by position, so they must come out in the order of the file.
    void appleLocationAlarmsAreRead()
    {
        const IcsFile file = parseIcs(fixture("apple-reminder-location.ics"), "apple");
        QCOMPARE(file.reminders.size(), 1);
        const Reminder &reminder = file.reminders.first();
        QCOMPARE(reminder.calendarItemExternalIdentifier,
                 QStringLiteral("4F1D3C2A-9B7E-4E21-8F0A-2C6D5B7A1E93"));
        QCOMPARE(reminder.notes,
                 std::optional(QStringLiteral("Two books of ten, and ask about the parcel.")));
        QCOMPARE(reminder.dueDateComponents->toDateTime(), berlin(2026, 3, 2, 10, 30));
        QCOMPARE(reminder.dueDateComponents->timeZone,
                 std::optional(QStringLiteral("Europe/Berlin")));
        QCOMPARE(reminder.alarms.size(), 2);
        const Alarm &location = reminder.alarms.at(0);
        // An alarm set off by a place has no date of its own here. The "arrive" row of
        // alarmsWritten shows the other half: such an alarm is written with a fixed trigger in
        // 1976, and that trigger must not come back as a date.
        QVERIFY(!location.absoluteDate);
        QCOMPARE(location.proximity, AlarmProximity::Enter);
        QVERIFY(location.structuredLocation);
        QCOMPARE(location.structuredLocation->title, QStringLiteral("Post office, Hauptstrasse"));
        QCOMPARE(location.structuredLocation->geoLocation->latitude, 52.4871);
        QCOMPARE(location.structuredLocation->geoLocation->longitude, 13.3522);
        QCOMPARE(location.structuredLocation->radius, 120.0);
        // 09:15 UTC is 10:15 in Berlin, a quarter of an hour before the due time of 10:30 checked
        // above.
        QCOMPARE(reminder.alarms.at(1).absoluteDate, std::optional(utc(2026, 3, 2, 9, 15)));
        QVERIFY(!reminder.alarms.at(1).structuredLocation);
    }

    // Reads the standard's way of tying an alarm to a place. Both forms end up in the same fields
    // of Alarm, so the rest of the program needn't know which of them a file uses.
    void rfc9074ProximityIsRead()
    {
        const IcsFile file = parseIcs(fixture("rfc9074-proximity.ics"), "rfc");
        QCOMPARE(file.reminders.size(), 1);
        QCOMPARE(file.reminders.first().alarms.size(), 1);
        const Alarm &alarm = file.reminders.first().alarms.first();
        QCOMPARE(alarm.proximity, AlarmProximity::Leave);
        QCOMPARE(alarm.structuredLocation->title, QStringLiteral("Office"));
        QCOMPARE(alarm.structuredLocation->geoLocation->latitude, 48.1374);
        QCOMPARE(alarm.structuredLocation->geoLocation->longitude, 11.5755);
        QCOMPARE(alarm.structuredLocation->radius, 75.0);

        // Changing it writes the form Apple-synced data carries.
        Reminder changed = file.reminders.first();
        // Arriving instead of leaving forces the alarm to be written anew. The old PROXIMITY line
        // must go when the Apple form is added, or the file would hold two contradicting
        // statements, while the UID line from the fixture has to survive the change.
        changed.alarms[0].proximity = AlarmProximity::Enter;
        const IcsWriteResult result = writeReminder(changed, fixture("rfc9074-proximity.ics"));
        QVERIFY2(result.ok(), qPrintable(result.error));
        const QStringList lines = contentLines(result.bytes);
        QVERIFY(lines.contains("X-APPLE-PROXIMITY:ARRIVE"));
        QVERIFY(!lines.contains("PROXIMITY:DEPART"));
        QVERIFY(lines.contains("UID:c1d2e3f4-a5b6-4c7d-8e9f-0a1b2c3d4e5f"));
        QCOMPARE(parseIcs(result.bytes, "back").reminders.first().alarms, changed.alarms);
    }

    void relativeTriggersCountFromTheDueDate()
    {
        // -15 minutes before DTSTART 09:00 is 75 minutes before DUE 10:00.
        const IcsFile file = parseIcs(fixture("thunderbird-snooze.ics"), "tb");
        // Offsets are in seconds, negative before the moment they count from. In the file the
        // alarm hangs on the start, in the model on the due date, so the hour between the two is
        // added: 60 + 15 minutes are 4,500 seconds.
        QCOMPARE(file.reminders.first().alarms.size(), 1);
        QCOMPARE(file.reminders.first().alarms.first().relativeOffset, -4500.0);

        // An event's alarm counts from its start; RELATED=START of a date is the day's start.
        const IcsFile events = parseIcs(fixture("evolution-allday.ics"), "evo");
        QCOMPARE(events.events.first().alarms.first().relativeOffset, -86400.0);
    }

    void alarmsWritten_data()
    {
        // The expected lines are given unfolded, as contentLines returns them, and list what must
        // be present, not the whole file. The order of parameters within a line does matter,
        // because lines are compared as text.
        QTest::addColumn<Alarm>("alarm");
        QTest::addColumn<QStringList>("lines");
        Alarm absolute;
        absolute.absoluteDate = utc(2026, 3, 6, 7, 45);
        QTest::newRow("absolute") << absolute
                                  << QStringList{"TRIGGER;VALUE=DATE-TIME:20260306T074500Z"};
        Alarm relative;
        // 900 seconds are 15 minutes. RELATED=END has to be written out because iCalendar counts a
        // trigger from the start by default, whereas a reminder's offset counts from its due date.
        relative.relativeOffset = -900;
        QTest::newRow("relative to the due date")
            << relative << QStringList{"TRIGGER;RELATED=END:-PT15M"};
        Alarm arrive;
        // No date is set, so the trigger is the fixed one from 1976 and the place does the work.
        // The title needs no quotes. The expected line is split in the source for width alone; the
        // two literals join to "X-TITLE=Home:geo:52.52,13.405".
        arrive.structuredLocation = StructuredLocation{"Home", GeoLocation{52.52, 13.405}, 150};
        arrive.proximity = AlarmProximity::Enter;
        QTest::newRow("arrive")
            << arrive
            << QStringList{"TRIGGER;VALUE=DATE-TIME:19760401T005545Z", "X-APPLE-PROXIMITY:ARRIVE",
                           "X-APPLE-STRUCTURED-LOCATION;VALUE=URI;X-APPLE-RADIUS=150;X-TITLE=Hom"
                           "e:geo:52.52,13.405"};
        Alarm leave;
        // Several things in one row. A radius of 0 means none is written. The semicolon makes
        // quotes around the title necessary, and quotes inside it can't stand there as they are,
        // so they become ^' as in RFC 6868. The alarm has a date too, and that date takes the
        // place of the 1976 trigger.
        leave.structuredLocation =
            StructuredLocation{"Office \"North\"; Gate 2", GeoLocation{-33.8688, 151.2093}, 0};
        leave.proximity = AlarmProximity::Leave;
        leave.absoluteDate = utc(2026, 3, 6, 16, 30);
        QTest::newRow("leave with a date")
            << leave
            << QStringList{"TRIGGER;VALUE=DATE-TIME:20260306T163000Z", "X-APPLE-PROXIMITY:DEPART",
                           "X-APPLE-STRUCTURED-LOCATION;VALUE=URI;X-TITLE=\"Office ^'North^'; "
                           "Gate 2\":geo:-33.8688,151.2093"};
    }

    void alarmsWritten()
    {
        QFETCH(Alarm, alarm);
        QFETCH(QStringList, lines);
        Reminder reminder;
        reminder.calendarItemExternalIdentifier = QStringLiteral("alarm-test");
        reminder.title = QStringLiteral("Alarm test");
        // A relative alarm needs something to count from, so the reminder gets a due date in every
        // row, including those that don't use it.
        reminder.dueDateComponents = zonedComponents(2026, 3, 6, 10, 30, "Europe/Berlin");
        reminder.alarms = {alarm};
        // With no original the writer builds the complete calendar. This removes the fixture's
        // influence: whatever stands in the result was produced from the Alarm alone.
        const IcsWriteResult result = writeReminder(reminder, {});
        QVERIFY2(result.ok(), qPrintable(result.error));
        const QStringList written = contentLines(result.bytes);
        for (const QString &line : lines)
            QVERIFY2(written.contains(line), qPrintable(line + "\n" + written.join('\n')));
        const IcsFile back = parseIcs(result.bytes, "back");
        QVERIFY2(back.errors.isEmpty(), qPrintable(back.errors.join('\n')));
        QCOMPARE(back.reminders.first().alarms, reminder.alarms);

        // Rewriting the file without changes keeps the alarm as written.
        const IcsWriteResult again = writeReminder(back.reminders.first(), result.bytes);
        QVERIFY(again.unchanged);
    }

    // The second alarm is changed and the first removed in one edit, so both the position and the
    // date of the remaining one differ from the file. The writer must still find its old VALARM,
    // which is shown by the X-WR-ALARMUID line that the model doesn't carry along by itself.
    void changedAlarmKeepsItsOtherProperties()
    {
        const QByteArray original = fixture("apple-reminder-location.ics");
        Reminder reminder = parseIcs(original, "apple").reminders.first();
        // This comes before removeAt because the index refers to the list as read; after the
        // removal the same alarm is at position 0.
        reminder.alarms[1].absoluteDate = utc(2026, 3, 2, 8, 45);
        reminder.alarms.removeAt(0);
        const IcsWriteResult result = writeReminder(reminder, original);
        QVERIFY2(result.ok(), qPrintable(result.error));
        const QStringList lines = contentLines(result.bytes);
        QVERIFY(lines.contains("TRIGGER;VALUE=DATE-TIME:20260302T084500Z"));
        QVERIFY(lines.contains("X-WR-ALARMUID:0E4D2F6A-1B3C-4D5E-8F90-A1B2C3D4E5F6"));
        QVERIFY(!lines.contains("X-APPLE-PROXIMITY:ARRIVE"));
        QCOMPARE(linesStartingWith(result.bytes, "BEGIN:VALARM"), 1);
    }

    // Three properties of a task speak of completion: STATUS, COMPLETED and PERCENT-COMPLETE. The
    // test goes from open to done and back to see that they are set and cleared together, since
    // other programs may look at any one of them.
    void completionStaysConsistent()
    {
        const QByteArray original = fixture("nextcloud-subtask.ics");
        Reminder reminder = parseIcs(original, "nc").reminders.first();
        QVERIFY(!reminder.isCompleted);
        // Just the flag is set, without a completion date. The writer supplies the time, and
        // because init holds the clock still, it must be 12:00 UTC on 1 March.
        reminder.isCompleted = true;
        const IcsWriteResult done = writeReminder(reminder, original);
        QVERIFY2(done.ok(), qPrintable(done.error));
        QStringList lines = contentLines(done.bytes);
        QVERIFY(lines.contains("STATUS:COMPLETED"));
        QVERIFY(lines.contains("COMPLETED:20260301T120000Z"));
        QVERIFY(lines.contains("PERCENT-COMPLETE:100"));
        // The old STATUS must be replaced, not joined by a second one that would leave the state
        // ambiguous.
        QCOMPARE(linesStartingWith(done.bytes, "STATUS:"), 1);
        Reminder back = parseIcs(done.bytes, "done").reminders.first();
        QVERIFY(back.isCompleted);
        QCOMPARE(back.completionDate, std::optional(utc(2026, 3, 1, 12, 0)));

        // The completion date read a moment ago stays in the object on purpose. The flag has the
        // last word: COMPLETED must disappear although a date is still there, otherwise the next
        // read would count the task as done again.
        back.isCompleted = false;
        const IcsWriteResult reopened = writeReminder(back, done.bytes);
        lines = contentLines(reopened.bytes);
        QVERIFY(lines.contains("STATUS:NEEDS-ACTION"));
        QCOMPARE(linesStartingWith(reopened.bytes, "COMPLETED:"), 0);
        QCOMPARE(linesStartingWith(reopened.bytes, "PERCENT-COMPLETE:"), 0);
        QVERIFY(!parseIcs(reopened.bytes, "open").reminders.first().isCompleted);

        // A COMPLETED date alone marks a task done (some clients write no STATUS).
        QByteArray noStatus = original;
        // Relies on the fixture having this exact line with CRLF. If it changed, replace would do
        // nothing, the task would stay open and the check below would fail.
        noStatus.replace("STATUS:IN-PROCESS\r\n", "COMPLETED:20260120T101500Z\r\n");
        const Reminder completed = parseIcs(noStatus, "c").reminders.first();
        QVERIFY(completed.isCompleted);
        QCOMPARE(completed.completionDate, std::optional(utc(2026, 1, 20, 10, 15)));
    }

    // Walks the notes through the states they can have: absent, empty, with text, absent again.
    // Absent means no DESCRIPTION line, empty means a line without a value, and neither may turn
    // into the other on the way through a file.
    void notesAbsentDiffersFromEmpty()
    {
        const QByteArray original = fixture("todoman-task.ics");
        Reminder reminder = parseIcs(original, "t").reminders.first();
        QVERIFY(!reminder.notes);
        // Assigning a QString, even a null one, puts a value into the optional. To take the notes
        // away it needs reset(), as at the end of this test.
        reminder.notes = QString();
        const IcsWriteResult empty = writeReminder(reminder, original);
        QVERIFY(!empty.unchanged);
        QVERIFY(contentLines(empty.bytes).contains("DESCRIPTION:"));
        Reminder back = parseIcs(empty.bytes, "e").reminders.first();
        QVERIFY(back.notes.has_value());
        QVERIFY(back.notes->isEmpty());

        // Newline, semicolon, comma and backslash are the characters with a special meaning in
        // iCalendar text. The comparison after reading shows that escaping and unescaping undo
        // each other.
        back.notes = QStringLiteral("Line one\nLine two; with, marks \\ and more");
        const IcsWriteResult text = writeReminder(back, empty.bytes);
        QCOMPARE(parseIcs(text.bytes, "x").reminders.first().notes, back.notes);

        back.notes.reset();
        const IcsWriteResult removed = writeReminder(back, text.bytes);
        // The prefix has no colon, so a DESCRIPTION left behind with parameters would be counted
        // too.
        QCOMPARE(linesStartingWith(removed.bytes, "DESCRIPTION"), 0);
    }

    // Three attachments are in the file, but two have an address and appear in the list. The one
    // with inline data is known to the file alone, so an edit of the title must not write the
    // shorter list over the three lines.
    void attachmentAddressesAreReadAndKept()
    {
        const QByteArray original =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VTODO\r\n"
            "UID:attach-1\r\nSUMMARY:Read the report\r\n"
            "ATTACH:https://files.example.org/report.pdf\r\n"
            "ATTACH;ENCODING=BASE64;VALUE=BINARY;FMTTYPE=text/plain:SGVsbG8=\r\n"
            "ATTACH;FMTTYPE=image/png:file:///home/someone/photo.png\r\n"
            "END:VTODO\r\nEND:VCALENDAR\r\n";
        Reminder reminder = parseIcs(original, "a").reminders.first();
        QCOMPARE(reminder.attachments,
                 (QList<QUrl>{QUrl(QStringLiteral("https://files.example.org/report.pdf")),
                              QUrl(QStringLiteral("file:///home/someone/photo.png"))}));

        reminder.title = QStringLiteral("Read the whole report");
        const IcsWriteResult written = writeReminder(reminder, original);
        QVERIFY(written.error.isEmpty());
        // Counts ATTACH lines rather than attachments: the inline one doesn't show up in the
        // model, and its loss would go unseen in the comparison below.
        QCOMPARE(linesStartingWith(written.bytes, "ATTACH"), 3);
        QCOMPARE(parseIcs(written.bytes, "b").reminders.first().attachments, reminder.attachments);
    }

    // The four ways to state a due time: a bare date, a local time without a zone, UTC with a "Z",
    // and a time in a named zone. An empty vtimezone means that no zone definition may be in the
    // file. The literals can go straight into QString columns because Qt Test turns a const char
    // pointer into a QString.
    void dueDateForms_data()
    {
        QTest::addColumn<DateComponents>("due");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("vtimezone");
        QTest::newRow("date only")
            << DateComponents::fromDate(QDate(2026, 5, 1)) << "DUE;VALUE=DATE:20260501"
            << "";
        QTest::newRow("floating") << zonedComponents(2026, 5, 1, 9, 30, "") << "DUE:20260501T093000"
                                  << "";
        QTest::newRow("utc") << zonedComponents(2026, 5, 1, 7, 30, "UTC") << "DUE:20260501T073000Z"
                             << "";
        QTest::newRow("zone of another continent")
            << zonedComponents(2026, 5, 1, 9, 30, "America/New_York")
            << "DUE;TZID=America/New_York:20260501T093000"
            << "TZID:America/New_York";
    }

    void dueDateForms()
    {
        QFETCH(DateComponents, due);
        QFETCH(QString, line);
        QFETCH(QString, vtimezone);
        const QByteArray original = fixture("todoman-task.ics");
        Reminder reminder = parseIcs(original, "t").reminders.first();
        reminder.dueDateComponents = due;
        const IcsWriteResult result = writeReminder(reminder, original);
        QVERIFY2(result.ok(), qPrintable(result.error));
        const QStringList lines = contentLines(result.bytes);
        QVERIFY2(lines.contains(line), qPrintable(lines.join('\n')));
        // A TZID is of use to other programs if the file also defines it, so the named zone must
        // bring its definition under the same plain name. The other forms need none, and a
        // definition nobody refers to is not wanted.
        if (!vtimezone.isEmpty()) {
            QVERIFY(lines.contains(vtimezone));
            QVERIFY(!result.bytes.contains("freeassociation"));
        } else {
            QCOMPARE(linesStartingWith(result.bytes, "BEGIN:VTIMEZONE"), 0);
        }
        const Reminder back = parseIcs(result.bytes, "back").reminders.first();
        // Compared twice: field by field, so that a floating time isn't quietly given a zone, and
        // as a moment, so that the zone also means the same thing after reading.
        QCOMPARE(back.dueDateComponents, std::optional(due));
        QCOMPARE(back.dueDateComponents->toDateTime(), due.toDateTime());
    }

    // Tags and priority replace their old lines and vanish without a trace when emptied. For the
    // priority, 0 stands for none, so no PRIORITY:0 is left in the file.
    void tagsAndPriority()
    {
        const QByteArray original = fixture("nextcloud-subtask.ics");
        Reminder reminder = parseIcs(original, "nc").reminders.first();
        QCOMPARE(reminder.tags, (QStringList{"Work", "Reports"}));
        QCOMPARE(reminder.priority, 1);
        reminder.tags = {"Work", "Errands"};
        reminder.priority = 9;
        IcsWriteResult result = writeReminder(reminder, original);
        QVERIFY(contentLines(result.bytes).contains("CATEGORIES:Work,Errands"));
        QVERIFY(contentLines(result.bytes).contains("PRIORITY:9"));
        Reminder back = parseIcs(result.bytes, "b").reminders.first();
        QCOMPARE(back.tags, reminder.tags);
        QCOMPARE(back.priority, 9);

        back.tags.clear();
        back.priority = 0;
        result = writeReminder(back, result.bytes);
        QCOMPARE(linesStartingWith(result.bytes, "CATEGORIES"), 0);
        QCOMPARE(linesStartingWith(result.bytes, "PRIORITY"), 0);

        // Several CATEGORIES lines read as one list of tags.
        QByteArray split = original;
        // The tags must come out in file order, line after line. Like the other replacements in
        // these tests, this one needs the fixture to hold the line exactly as given here.
        split.replace("CATEGORIES:Work,Reports\r\n",
                      "CATEGORIES:Work\r\nCATEGORIES:Home,Reports\r\n");
        QCOMPARE(parseIcs(split, "s").reminders.first().tags,
                 (QStringList{"Work", "Home", "Reports"}));
    }

    // The table states both directions: what the fields hold after reading and the text they give
    // when written. Frequencies run from 0 for daily to 3 for yearly, and weekdays from 1 for
    // Sunday to 7. The flat list of days holds pairs: {2, 0, 4, 0} is any Monday and any
    // Wednesday, {6, -1} the last Friday.
    void recurrenceRules_data()
    {
        QTest::addColumn<QByteArray>("rrule");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QList<int>>("days");      // day, week number, day, week number...
        QTest::addColumn<QList<int>>("monthDays"); // empty row = absent
        QTest::addColumn<QList<int>>("months");
        QTest::addColumn<QList<int>>("setPositions");
        QTest::addColumn<int>("count");
        QTest::addColumn<QDateTime>("until");
        // Not a copy of the first column. The writer has its own order, with FREQ first, then
        // INTERVAL, COUNT or UNTIL, BYDAY, BYMONTHDAY and BYMONTH, and leaves out an interval of
        // 1.
        QTest::addColumn<QByteArray>("writtenBack");

        QTest::newRow("every second week on Monday and Wednesday")
            << QByteArray("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE") << 1 << 2 << QList<int>{2, 0, 4, 0}
            << QList<int>{} << QList<int>{} << QList<int>{} << 0 << QDateTime()
            << QByteArray("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE");
        QTest::newRow("monthly on the last Friday")
            << QByteArray("FREQ=MONTHLY;BYDAY=-1FR") << 2 << 1 << QList<int>{6, -1} << QList<int>{}
            << QList<int>{} << QList<int>{} << 0 << QDateTime()
            << QByteArray("FREQ=MONTHLY;BYDAY=-1FR");
        QTest::newRow("days of the month, ten times")
            << QByteArray("FREQ=MONTHLY;COUNT=10;BYMONTHDAY=1,15") << 2 << 1 << QList<int>{}
            << QList<int>{1, 15} << QList<int>{} << QList<int>{} << 10 << QDateTime()
            << QByteArray("FREQ=MONTHLY;COUNT=10;BYMONTHDAY=1,15");
        // The input lists BYMONTH, BYDAY, UNTIL; the output has them the other way round. A list
        // with one entry, {3} for March, is enough to tell a present part from an absent one.
        QTest::newRow("yearly until a moment")
            << QByteArray("FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;UNTIL=20300101T093000Z") << 3 << 1
            << QList<int>{1, -1} << QList<int>{} << QList<int>{3} << QList<int>{} << 0
            << utc(2030, 1, 1, 9, 30)
            << QByteArray("FREQ=YEARLY;UNTIL=20300101T093000Z;BYDAY=-1SU;BYMONTH=3");
        QTest::newRow("last weekday of the month")
            << QByteArray("FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1") << 2 << 1
            << QList<int>{2, 0, 3, 0, 4, 0, 5, 0, 6, 0} << QList<int>{} << QList<int>{}
            << QList<int>{-1} << 0 << QDateTime()
            << QByteArray("FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1");
        // No month has a 40th day and no year a 13th month, yet the numbers pass through
        // untouched. Correcting or dropping them would change someone's file through an edit of
        // something else.
        QTest::newRow("values out of range are kept")
            << QByteArray("FREQ=MONTHLY;BYMONTHDAY=40;BYMONTH=13;BYDAY=9MO") << 2 << 1
            << QList<int>{2, 9} << QList<int>{40} << QList<int>{13} << QList<int>{} << 0
            << QDateTime() << QByteArray("FREQ=MONTHLY;BYDAY=9MO;BYMONTHDAY=40;BYMONTH=13");
        // WKST and BYHOUR have no column, so nothing in the fields compared below shows them.
        // Their survival can be seen in the written text alone, which is why this row depends on
        // the last comparison.
        QTest::newRow("parts we don't model are kept")
            << QByteArray("FREQ=DAILY;WKST=SU;BYHOUR=9,17") << 0 << 1 << QList<int>{}
            << QList<int>{} << QList<int>{} << QList<int>{} << 0 << QDateTime()
            << QByteArray("FREQ=DAILY;WKST=SU;BYHOUR=9,17");
        // iCalendar doesn't allow both in one rule. Here the count of three is kept, and the
        // written rule has no UNTIL any more.
        QTest::newRow("count wins over until")
            << QByteArray("FREQ=DAILY;COUNT=3;UNTIL=20300101T000000Z") << 0 << 1 << QList<int>{}
            << QList<int>{} << QList<int>{} << QList<int>{} << 3 << QDateTime()
            << QByteArray("FREQ=DAILY;COUNT=3");
    }

    void recurrenceRules()
    {
        QFETCH(QByteArray, rrule);
        QFETCH(int, frequency);
        QFETCH(int, interval);
        QFETCH(QList<int>, days);
        QFETCH(QList<int>, monthDays);
        QFETCH(QList<int>, months);
        QFETCH(QList<int>, setPositions);
        QFETCH(int, count);
        QFETCH(QDateTime, until);
        QFETCH(QByteArray, writtenBack);

        // How UNTIL is written depends on how the series starts. A start in a known zone, as here,
        // calls for an UNTIL in UTC, which is what the "until a moment" row expects.
        ics::RecurrenceStart start;
        start.zone.kind = ics::ZoneRef::Kind::System;
        start.zone.zone = QTimeZone("Europe/Berlin");
        start.zone.tzid = "Europe/Berlin";
        const auto rule = ics::recurrenceRuleFromRRule(rrule, start);
        QVERIFY(rule);
        QCOMPARE(rule->frequency, frequency);
        QCOMPARE(rule->interval, interval);
        QCOMPARE(rule->daysOfTheWeek.has_value(), !days.isEmpty());
        // Steps through the pairs, so position i in the flat list belongs to day i / 2: for {2, 0,
        // 4, 0} the second round compares 4 and 0 with the entry at 1. The condition on i + 1
        // keeps an incomplete pair from being read past the end. Further days in the rule would
        // show up in the written text.
        for (qsizetype i = 0; i + 1 < days.size(); i += 2) {
            QCOMPARE(rule->daysOfTheWeek->at(i / 2).dayOfTheWeek, days.at(i));
            QCOMPARE(rule->daysOfTheWeek->at(i / 2).weekNumber, days.at(i + 1));
        }
        // value_or makes absent and empty look alike, so the next line asks separately whether the
        // part is there at all.
        QCOMPARE(rule->daysOfTheMonth.value_or(QList<int>{}), monthDays);
        QCOMPARE(rule->daysOfTheMonth.has_value(), !monthDays.isEmpty());
        QCOMPARE(rule->monthsOfTheYear.value_or(QList<int>{}), months);
        QCOMPARE(rule->setPositions.value_or(QList<int>{}), setPositions);
        QCOMPARE(rule->recurrenceEnd.has_value(), count > 0 || until.isValid());
        if (count > 0)
            QCOMPARE(rule->recurrenceEnd->occurrenceCount, count);
        if (until.isValid())
            QCOMPARE(rule->recurrenceEnd->endDate, std::optional(until));
        // Writing uses the rule as just read and the same start. This closes the circle and also
        // covers the parts for which there is no field to compare.
        QCOMPARE(ics::rruleFromRecurrenceRule(*rule, start), std::optional(writtenBack));
    }

    // There are two ways for a rule to have no result: numbers outside the known range when
    // writing, and a frequency or text the model can't express when reading. Both give an empty
    // optional rather than a rule that means something else.
    void recurrenceRulesThatCannotBeWritten()
    {
        ics::RecurrenceStart start;
        RecurrenceRule rule;
        rule.frequency = 7;
        QVERIFY(!ics::rruleFromRecurrenceRule(rule, start));
        QVERIFY(!ics::recurrenceRuleFromRRule("FREQ=HOURLY;INTERVAL=2", start));
        QVERIFY(!ics::recurrenceRuleFromRRule("garbage", start));

        // A weekday outside 1..7 has no written form; an empty list is left out.
        rule.frequency = 1;
        // Unlike the frequency, the interval is written as it stands, even 0. Of the two weekdays,
        // 9 is skipped and 3 becomes TU. The empty list of month days produces no BYMONTHDAY,
        // since a part without values would not be valid.
        rule.interval = 0;
        rule.daysOfTheWeek = QList<RecurrenceDayOfWeek>{{9, 0}, {3, 0}};
        rule.daysOfTheMonth = QList<int>{};
        QCOMPARE(ics::rruleFromRecurrenceRule(rule, start),
                 std::optional(QByteArray("FREQ=WEEKLY;INTERVAL=0;BYDAY=TU")));

        // A date-only series ends on a date; a floating one at a local time.
        rule.daysOfTheWeek.reset();
        rule.interval = 1;
        // The count of 0 means that the date decides. The date is midnight in local time, and the
        // same value gives two texts: a bare date if the series has no times, and a time without
        // "Z" if the start has no zone.
        rule.recurrenceEnd = RecurrenceEnd{QDateTime(QDate(2026, 6, 30), QTime(0, 0)), 0};
        start.dateOnly = true;
        QCOMPARE(ics::rruleFromRecurrenceRule(rule, start),
                 std::optional(QByteArray("FREQ=WEEKLY;UNTIL=20260630")));
        start.dateOnly = false;
        QCOMPARE(ics::rruleFromRecurrenceRule(rule, start),
                 std::optional(QByteArray("FREQ=WEEKLY;UNTIL=20260630T000000")));
    }

    // The rule travels inside a reminder here, not through the two conversion functions directly.
    // COUNT comes before BYDAY in the line although the fields were filled the other way round,
    // and no end date is needed when a count is given.
    void ruleWrittenIntoAReminder()
    {
        const QByteArray original = fixture("todoman-task.ics");
        Reminder reminder = parseIcs(original, "t").reminders.first();
        RecurrenceRule rule;
        rule.frequency = 2;
        rule.daysOfTheWeek = QList<RecurrenceDayOfWeek>{{6, -1}};
        rule.recurrenceEnd = RecurrenceEnd{std::nullopt, 5};
        reminder.recurrenceRules = {rule};
        const IcsWriteResult result = writeReminder(reminder, original);
        QVERIFY(contentLines(result.bytes).contains("RRULE:FREQ=MONTHLY;COUNT=5;BYDAY=-1FR"));
        QCOMPARE(parseIcs(result.bytes, "r").reminders.first().recurrenceRules,
                 reminder.recurrenceRules);
    }

    void untilTakesTheFormOfTheStart_data()
    {
        // The end of the series is the same moment in all rows, so the differences in the last
        // column come from the start alone. For the floating start, 07:45 UTC is written as 09:45
        // because it has to be read in local time, which is two hours ahead in June.
        QTest::addColumn<bool>("isEvent");
        QTest::addColumn<DateComponents>("start");
        QTest::addColumn<QString>("rrule");
        // The series ends on 30 June 2026 at 07:45 UTC, 09:45 in Berlin (the tests' zone).
        const DateComponents allDay = DateComponents::fromDate(QDate(2026, 3, 6));
        const DateComponents floating = zonedComponents(2026, 3, 6, 9, 45, {});
        // New York was chosen so that a mix-up shows: an UNTIL written in the start's own zone
        // would say 03:45, one in the device's zone 09:45, and the right one says 07:45 with a
        // "Z".
        const DateComponents zoned = zonedComponents(2026, 3, 6, 9, 45, "America/New_York");
        const DateComponents inUtc = zonedComponents(2026, 3, 6, 7, 45, "UTC");
        QTest::newRow("reminder, all-day") << false << allDay << "RRULE:FREQ=WEEKLY;UNTIL=20260630";
        QTest::newRow("reminder, floating")
            << false << floating << "RRULE:FREQ=WEEKLY;UNTIL=20260630T094500";
        QTest::newRow("reminder, zoned")
            << false << zoned << "RRULE:FREQ=WEEKLY;UNTIL=20260630T074500Z";
        QTest::newRow("event, all-day") << true << allDay << "RRULE:FREQ=WEEKLY;UNTIL=20260630";
        QTest::newRow("event, zoned")
            << true << zoned << "RRULE:FREQ=WEEKLY;UNTIL=20260630T074500Z";
        QTest::newRow("event, UTC") << true << inUtc << "RRULE:FREQ=WEEKLY;UNTIL=20260630T074500Z";
    }

    // Reminders and events carry their start differently, and this test brings both to the same
    // rule. A reminder takes the components as they are, an event needs them split into a moment,
    // a zone and the all-day flag.
    void untilTakesTheFormOfTheStart()
    {
        QFETCH(bool, isEvent);
        QFETCH(DateComponents, start);
        QFETCH(QString, rrule);
        RecurrenceRule rule;
        rule.frequency = 1;
        rule.recurrenceEnd = RecurrenceEnd{utc(2026, 6, 30, 7, 45), 0};
        IcsWriteResult result;
        if (isEvent) {
            Event event;
            event.title = QStringLiteral("Weekly");
            event.isAllDay = start.isDateOnly();
            event.timeZone = start.timeZone;
            event.startDate = start.toDateTime();
            // An all-day event may end on the day it starts, while a timed one gets half an hour.
            event.endDate = event.isAllDay ? event.startDate : event.startDate.addSecs(1800);
            event.recurrenceRules = {rule};
            result = writeEvent(event, {}, Span::ThisEvent);
        } else {
            Reminder reminder;
            reminder.title = QStringLiteral("Weekly");
            reminder.startDateComponents = start;
            reminder.recurrenceRules = {rule};
            result = writeReminder(reminder, {});
        }
        QVERIFY2(result.ok(), qPrintable(result.error));
        const QStringList lines = contentLines(result.bytes);
        QVERIFY2(lines.contains(rrule), qPrintable(lines.join('\n')));
    }

    // Three writes, two of them building on each other. In each the form of UNTIL must follow
    // DTSTART as it will stand in the file, not the form that the old rule had.
    void untilFollowsTheStartAsWritten()
    {
        // A start in a zone only the file knows: UNTIL in UTC, not as a floating time.
        const QByteArray custom = fixture("custom-zone-event.ics");
        // For a zone that only the file defines, the event's timeZone stays unset, as
        // embeddedZoneIsUsedForAnUnknownTzid shows. From the event alone the start would look like
        // a floating time; the DTSTART in the original bytes tells the writer otherwise.
        Event event = parseIcs(custom, "custom").events.first();
        RecurrenceRule rule;
        rule.frequency = 0;
        rule.recurrenceEnd = RecurrenceEnd{utc(2026, 4, 20, 4, 30), 0};
        event.recurrenceRules = {rule};
        IcsWriteResult result = writeEvent(event, custom, Span::ThisEvent);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QVERIFY2(contentLines(result.bytes).contains("RRULE:FREQ=DAILY;UNTIL=20260420T043000Z"),
                 result.bytes.constData());

        // An all-day series given a time keeps its last day, now as a time in UTC.
        const QByteArray allDay =
            crlfLines("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//x//EN\n"
                      "BEGIN:VEVENT\nUID:ad-1\nDTSTAMP:20260101T000000Z\n"
                      "DTSTART;VALUE=DATE:20260302\nDTEND;VALUE=DATE:20260303\n"
                      "RRULE:FREQ=DAILY;UNTIL=20260310;WKST=MO\n"
                      "SUMMARY:Daily\nEND:VEVENT\nEND:VCALENDAR\n");
        event = parseIcs(allDay, "allday").events.first();
        // The change to a timed event is made field by field, and the rule isn't touched. The date
        // 10 March has to become the end of that day in Berlin: 23:59:59 at one hour ahead of UTC
        // is 22:59:59Z. WKST, which isn't a field, must stay.
        event.isAllDay = false;
        event.timeZone = QStringLiteral("Europe/Berlin");
        event.startDate = berlin(2026, 3, 2, 8, 15);
        event.endDate = berlin(2026, 3, 2, 9, 0);
        result = writeEvent(event, allDay, Span::ThisEvent);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QStringList lines = contentLines(result.bytes);
        QVERIFY2(lines.contains("RRULE:FREQ=DAILY;UNTIL=20260310T225959Z;WKST=MO"),
                 qPrintable(lines.join('\n')));
        // Kept apart because result is assigned again below, and the way back must be written
        // against this version of the file, not against the all-day one it started from.
        const QByteArray timedBytes = result.bytes;
        const IcsFile timedFile = parseIcs(timedBytes, "timed");
        const Event timed = timedFile.events.first();
        // 2 to 10 March, both included, makes nine days. An UNTIL at midnight at the beginning of
        // the 10th would lose the last one and give eight.
        QCOMPARE(expandOccurrences(timedFile, timed, utc(2026, 3, 1, 0, 0), utc(2026, 4, 1, 0, 0))
                     .size(),
                 9);

        // And back to all-day: the date of that end.
        event = timed;
        event.isAllDay = true;
        event.timeZone.reset();
        // Midnight in local time and no zone, the form in which eventFields sees an all-day start
        // after reading.
        event.startDate = QDateTime(QDate(2026, 3, 2), QTime(0, 0));
        event.endDate = event.startDate;
        result = writeEvent(event, timedBytes, Span::ThisEvent);
        QVERIFY2(result.ok(), qPrintable(result.error));
        lines = contentLines(result.bytes);
        QVERIFY2(lines.contains("RRULE:FREQ=DAILY;UNTIL=20260310;WKST=MO"),
                 qPrintable(lines.join('\n')));
    }

    void badInput_data()
    {
        // The items column counts reminders and events that are still listed despite the error,
        // and the error column is a piece of one of the messages. Most rows keep their item: a bad
        // detail is reported without hiding the rest.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("items");
        QTest::addColumn<QString>("error");
        const QByteArray head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n";
        QTest::newRow("not iCalendar")
            << QByteArray("hello\x01\x02 world\n\n;:;:") << 0 << "not an iCalendar file";
        QTest::newRow("empty") << QByteArray() << 0 << "not an iCalendar file";
        // The file ends in the middle of a line. The half task is listed with what is there, but
        // badInput expects that it can't be written back.
        QTest::newRow("cut off") << head + "BEGIN:VTODO\r\nUID:cut\r\nSUMMARY:Half a task" << 1
                                 << "never closed";
        QTest::newRow("stray END") << head + "END:VTODO\r\nEND:VCALENDAR\r\n"
                                   << 0 << "END:VTODO closes BEGIN:VCALENDAR";
        QTest::newRow("due before start")
            << head + "BEGIN:VTODO\r\nUID:backwards\r\nDTSTART:20260310T100000Z\r\n"
                      "DUE:20260309T100000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"
            << 1 << "DUE is before DTSTART";
        QTest::newRow("unknown zone")
            << head + "BEGIN:VTODO\r\nUID:zone\r\nDUE;TZID=Mars/Olympus_Mons:20260310T100000\r\n"
                      "END:VTODO\r\nEND:VCALENDAR\r\n"
            << 1 << "unknown time zone \"Mars/Olympus_Mons\"";
        // The TZID is text that anyone can put into a file. One that looks like a path must be
        // treated like any other unknown name, and the task is listed all the same.
        QTest::newRow("zone id that is a path")
            << head +
                   "BEGIN:VTODO\r\nUID:path\r\nDUE;TZID=../../../../etc/passwd:20260310T100000\r\n"
                   "END:VTODO\r\nEND:VCALENDAR\r\n"
            << 1 << "unknown time zone";
        // By the rules a value with a colon should be in quotes; without them, the first colon
        // would end the parameter and leave "GMT+05". The expected message has the whole id, so
        // the reader must go past that colon.
        QTest::newRow("zone id with a colon, unquoted")
            << head + "BEGIN:VTODO\r\nUID:colon\r\nDUE;TZID=GMT+05:30:20260310T100000\r\n"
                      "END:VTODO\r\nEND:VCALENDAR\r\n"
            << 1 << "unknown time zone \"GMT+05:30\"";
        QTest::newRow("broken value")
            << head + "BEGIN:VTODO\r\nUID:value\r\nDUE:tomorrow\r\nSUMMARY:Still here\r\n"
                      "END:VTODO\r\nEND:VCALENDAR\r\n"
            << 1 << "could not be read";
        // Two tasks with one UID can't be told apart when writing, so one is listed and the other
        // is reported.
        QTest::newRow("duplicate UID")
            << head + "BEGIN:VTODO\r\nUID:twice\r\nEND:VTODO\r\nBEGIN:VTODO\r\nUID:twice\r\n"
                      "END:VTODO\r\nEND:VCALENDAR\r\n"
            << 1 << "appears twice";
        // With no start there is no place for the event in a calendar, so this is one of the rows
        // where the item itself is left out.
        QTest::newRow("event without start")
            << head +
                   "BEGIN:VEVENT\r\nUID:nostart\r\nSUMMARY:When?\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"
            << 0 << "without a start";
    }

    // Items without a UID, as some programs export them, are read under the name their file
    // gives them; with no file name to take they are left out, as before.
    void componentsWithoutUid_data()
    {
        // The name comes from the last part of the path without its suffix: "/vdir/list/bad.ics"
        // gives "bad". The table lists the identifiers per kind, in file order.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("components");
        QTest::addColumn<QStringList>("reminders");
        QTest::addColumn<QStringList>("events");
        const QByteArray nameless = "BEGIN:VTODO\r\nSUMMARY:Nameless\r\nEND:VTODO\r\n";
        const QByteArray kept = "BEGIN:VTODO\r\nUID:kept\r\nEND:VTODO\r\n";
        const QByteArray event = "BEGIN:VEVENT\r\nDTSTART:20260501T100000Z\r\nEND:VEVENT\r\n";
        QTest::newRow("named by its file") << "/vdir/list/bad.ics" << nameless + kept
                                           << QStringList{"bad", "kept"} << QStringList();
        QTest::newRow("no file name to take")
            << "" << nameless + kept + nameless << QStringList{"kept"} << QStringList();
        // Numbers are given per kind, and an item with its own UID doesn't use one up: the two
        // nameless tasks become "bad" and "bad-2" with "kept" between them, and the event starts
        // at "bad" again.
        QTest::newRow("several of a kind")
            << "bad.ics" << nameless + kept + nameless + event
            << QStringList{"bad", "kept", "bad-2"} << QStringList{"bad"};
        // A UID line without a value counts as no UID. Taken literally, all such items would share
        // the empty name.
        QTest::newRow("an empty UID line")
            << "bad.ics" << QByteArray("BEGIN:VTODO\r\nUID:\r\nSUMMARY:Empty\r\nEND:VTODO\r\n")
            << QStringList{"bad"} << QStringList();
        // The second event has a RECURRENCE-ID, so it is a changed day of a series and not an
        // item. Since neither has a UID, it must be joined to the first and not be given the name
        // "bad-2".
        QTest::newRow("an override belongs to the first")
            << "bad.ics"
            << QByteArray("BEGIN:VEVENT\r\nDTSTART:20260501T100000Z\r\nRRULE:FREQ=DAILY\r\n"
                          "END:VEVENT\r\nBEGIN:VEVENT\r\nRECURRENCE-ID:20260502T100000Z\r\n"
                          "DTSTART:20260502T120000Z\r\nSUMMARY:Moved\r\nEND:VEVENT\r\n")
            << QStringList() << QStringList{"bad"};
    }

    void componentsWithoutUid()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, components);
        QFETCH(QStringList, reminders);
        QFETCH(QStringList, events);
        const QByteArray bytes =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n" + components + "END:VCALENDAR\r\n";
        const IcsFile file = parseIcs(bytes, path);
        QStringList readReminders;
        for (const Reminder &reminder : file.reminders) {
            // For an item read from a file both identifiers must be the same, also when the name
            // was taken from the file.
            QCOMPARE(reminder.calendarItemIdentifier, reminder.calendarItemExternalIdentifier);
            readReminders.append(reminder.calendarItemExternalIdentifier);
        }
        QStringList readEvents;
        for (const Event &one : file.events)
            readEvents.append(one.calendarItemExternalIdentifier);
        QCOMPARE(readReminders, reminders);
        QCOMPARE(readEvents, events);
        // The message belongs to items that are left out. Once a name could be found, there is
        // nothing to complain about.
        QCOMPARE(file.errors.join('\n').contains("without UID"), path.isEmpty());
        // The list of events can't show whether the override was really attached, so this row
        // expands the series as well. From 1 to 3 May there are three days, and the middle one
        // must carry the override's title while the others have none.
        if (QTest::currentDataTag() == QLatin1String("an override belongs to the first")) {
            const QList<Event> occurrences = expandOccurrences(
                file, file.events.first(), QDateTime(QDate(2026, 5, 1), QTime(0, 0), Qt::UTC),
                QDateTime(QDate(2026, 5, 4), QTime(0, 0), Qt::UTC));
            QStringList titles;
            for (const Event &occurrence : occurrences)
                titles.append(occurrence.title);
            QCOMPARE(titles, (QStringList{"", "Moved", ""}));
        }
    }

    // The UID a write gives an item without one goes into its own component alone, and only
    // when the name is that file's name for it.
    void uidFromFileNameGoesIntoItsComponent_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("fileName");
        // Counted from 0 over all the tasks in the file, including the one with its own UID. The
        // file built in the test has nameless, kept, nameless, so "bad-2" belongs to component 2.
        QTest::addColumn<int>("component"); // which VTODO gets it; -1: the bytes stay as they are
        QTest::newRow("the first") << "bad"
                                   << "bad.ics" << 0;
        QTest::newRow("the second") << "bad-2"
                                    << "bad.ics" << 2;
        QTest::newRow("an item with its own UID") << "kept"
                                                  << "bad.ics" << -1;
        QTest::newRow("a name of another file") << "other"
                                                << "bad.ics" << -1;
        // The item is the same, but under "other.ics" it would be called "other". The name alone
        // is not enough; it has to fit the file it is said to come from.
        QTest::newRow("the name of another file for it") << "bad"
                                                         << "other.ics" << -1;
        QTest::newRow("past the last") << "bad-3"
                                       << "bad.ics" << -1;
    }

    void uidFromFileNameGoesIntoItsComponent()
    {
        QFETCH(QString, uid);
        QFETCH(QString, fileName);
        QFETCH(int, component);
        // The alarm inside is there to catch an insertion in the wrong place: a UID line put
        // behind the nearest BEGIN or before the nearest END could land in the VALARM.
        const QByteArray nameless = "BEGIN:VTODO\r\nSUMMARY:Nameless\r\nBEGIN:VALARM\r\n"
                                    "TRIGGER:-PT5M\r\nEND:VALARM\r\nEND:VTODO\r\n";
        const QByteArray bytes = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n" + nameless +
                                 "BEGIN:VTODO\r\nUID:kept\r\nEND:VTODO\r\n" + nameless +
                                 "END:VCALENDAR\r\n";
        const QByteArray claimed = withUidFromFileName(bytes, EntityType::Reminder, uid, fileName);
        if (component < 0) {
            // When nothing fits, the bytes come back as they were, so a caller can't tell from the
            // result alone that a name was refused without comparing the two.
            QCOMPARE(claimed, bytes);
            return;
        }
        // The UID line first in that component; every other byte as it was.
        QList<QByteArray> parts = bytes.split('\n');
        int seen = -1;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            // The counter moves only when the line matches, because && doesn't evaluate its right
            // side otherwise. For component 2 it goes 0, 1, 2 and the line is put in after the
            // third BEGIN:VTODO.
            if (parts[i] == "BEGIN:VTODO\r" && ++seen == component) {
                parts.insert(i + 1, "UID:" + uid.toUtf8() + "\r");
                break;
            }
        }
        QCOMPARE(claimed, parts.join('\n'));
        // The same name asked for an event must change nothing: the file has no VEVENT, and the
        // kinds are numbered apart.
        QCOMPARE(withUidFromFileName(bytes, EntityType::Event, uid, fileName), bytes);
        // Written, it reads back under the same name.
        QStringList names;
        // The loop runs over a member of a temporary, which keeps the whole IcsFile alive until
        // the loop ends. That would no longer hold in older C++ standards if reminders became a
        // function returning a reference.
        for (const Reminder &reminder : parseIcs(claimed, fileName).reminders)
            names.append(reminder.calendarItemExternalIdentifier);
        QVERIFY2(names.contains(uid), qPrintable(names.join(' ')));
    }

    void badInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, items);
        QFETCH(QString, error);
        const IcsFile file = parseIcs(bytes, QStringLiteral("/vdir/list/bad.ics"));
        QCOMPARE(file.reminders.size() + file.events.size(), items);
        QVERIFY(!file.errors.isEmpty());
        QVERIFY2(file.errors.join('\n').contains(error), qPrintable(file.errors.join('\n')));
        // Messages start with the path exactly as it was passed in, not with the bare file name,
        // so that two files of the same name in different lists can be told apart.
        QVERIFY(file.errors.first().startsWith("/vdir/list/bad.ics: "));
        if (!file.reminders.isEmpty()) {
            // Whatever was read can be written back, unless the file is damaged.
            Reminder changed = file.reminders.first();
            changed.title = QStringLiteral("Edited");
            const IcsWriteResult result = writeReminder(changed, bytes);
            // The damaged row is recognised by its error text. A new row with a file that can't be
            // written back has to be considered here as well, or the comparison will expect the
            // write to succeed.
            const bool damaged = error == "never closed";
            QCOMPARE(result.ok(), !damaged);
            // A refused write must not hand out bytes, so that a caller who overlooks the error
            // has nothing to put in place of the user's file.
            if (damaged)
                QVERIFY(result.bytes.isEmpty());
        }
    }

    // Values are read the way they always were, so that records of files on disk stay the same.
    void valueForms_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<int>("priority");
        QTest::addColumn<bool>("completed");
        // Blanks around the value are cut off and the escapes resolved: "\\," and "\\;" give the
        // bare characters, a doubled backslash gives one, "\\n" a line break and "\\T" a tab. The
        // case of the letter after the backslash makes no difference for the tab.
        QTest::newRow("escapes, blanks around the value")
            << QByteArray("SUMMARY:  Call Ann\\, Bob\\; \\\\ C:\\ntwo\\Tthree  \r\n")
            << "Call Ann, Bob; \\ C:\ntwo\tthree" << QStringList() << 0 << false;
        // The escaped comma stays within its tag, so "Q3,Q4" is one. Blanks around " Home " go,
        // and the second Work from the later line isn't listed again.
        QTest::newRow("tags split on unescaped commas")
            << QByteArray("CATEGORIES:Work, Home ,Q3\\,Q4\r\nCATEGORIES:Work\r\n") << QString()
            << QStringList{"Work", "Home", "Q3,Q4"} << 0 << false;
        // The status is compared without regard to case, and the priority is read from its leading
        // digits: " 3x" gives 3.
        QTest::newRow("lower-case status, priority with trailing text")
            << QByteArray("STATUS:completed\r\nPRIORITY: 3x\r\n") << QString() << QStringList() << 3
            << true;
        // A priority of 12 lies outside the range of 0 to 9 and is read as 0, that is none, and
        // not cut down to 9. An empty SUMMARY and a missing one both compare equal to QString().
        QTest::newRow("priority out of range, empty title")
            << QByteArray("SUMMARY:\r\nPRIORITY:12\r\nSTATUS:NEEDS-ACTION\r\n") << QString()
            << QStringList() << 0 << false;
        // The first COMPLETED can't be read, but it must not stand in the way of the second. There
        // is no STATUS, so the date alone marks the task as done.
        QTest::newRow("malformed completion date, second one read")
            << QByteArray("COMPLETED:soon\r\nCOMPLETED:20260301T101500Z\r\n") << QString()
            << QStringList() << 0 << true;
    }

    void valueForms()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QString, title);
        QFETCH(QStringList, tags);
        QFETCH(int, priority);
        QFETCH(bool, completed);
        const QByteArray bytes = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:forms\r\n" +
                                 lines + "END:VTODO\r\nEND:VCALENDAR\r\n";
        const IcsFile file = parseIcs(bytes, "forms");
        QCOMPARE(file.reminders.size(), 1);
        const Reminder &reminder = file.reminders.first();
        QCOMPARE(reminder.title, title);
        QCOMPARE(reminder.tags, tags);
        QCOMPARE(reminder.priority, priority);
        QCOMPARE(reminder.isCompleted, completed);
    }

    // An EXDATE line of many values excludes every one of them; RDATE periods (VALUE=PERIOD)
    // add occurrences of their own length.
    void recurrenceSetsAreReadWhole()
    {
        QByteArray exdates;
        // Leaves out day 0, which is the start itself. The excluded days run from 2 January 2026
        // to 24 August 2027, all on a single line.
        for (int day = 1; day <= 600; ++day) {
            const QDate date = QDate(2026, 1, 1).addDays(day);
            exdates += (day > 1 ? "," : "") + date.toString("yyyyMMdd").toLatin1() + "T100000Z";
        }
        const QByteArray bytes =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:sets\r\n"
            "DTSTART:20260101T100000Z\r\nDURATION:PT30M\r\nRRULE:FREQ=DAILY;COUNT=700\r\n"
            "EXDATE:" +
            exdates +
            "\r\n"
            "RDATE;VALUE=PERIOD:20270110T080000Z/PT3H,20270112T070000Z/20270112T071500Z\r\n"
            "END:VEVENT\r\nEND:VCALENDAR\r\n";
        const IcsFile file = parseIcs(bytes, "sets");
        QVERIFY2(file.errors.isEmpty(), qPrintable(file.errors.join('\n')));
        const QList<Event> occurrences = expandOccurrences(
            file, file.events.first(), utc(2026, 1, 1, 0, 0), utc(2028, 1, 1, 0, 0));
        // The rule gives 700 days and 600 of them are excluded: 1 January 2026 and the last 99
        // days are left, plus the two periods. A reader that lost part of the EXDATE line would
        // come out with more than 102.
        QCOMPARE(occurrences.size(), 700 - 600 + 2);
        // In order of time, position 0 is the start, 1 and 2 are the periods of January 2027, and
        // 3 is the first day after the excluded ones. This also shows that RDATEs are sorted in
        // and not put at the end.
        QCOMPARE(occurrences.at(3).startDate, utc(2027, 8, 25, 10, 0)); // after the periods
        const auto period =
            std::find_if(occurrences.begin(), occurrences.end(),
                         [](const Event &e) { return e.startDate == utc(2027, 1, 10, 8, 0); });
        QVERIFY(period != occurrences.end());
        // The two periods give their length in different ways, one as a duration of three hours,
        // the other by an end 15 minutes later. Neither may fall back to the 30 minutes of the
        // event itself.
        QCOMPARE(period->endDate, utc(2027, 1, 10, 11, 0));
        const auto shortPeriod =
            std::find_if(occurrences.begin(), occurrences.end(),
                         [](const Event &e) { return e.startDate == utc(2027, 1, 12, 7, 0); });
        QVERIFY(shortPeriod != occurrences.end());
        QCOMPARE(shortPeriod->endDate, utc(2027, 1, 12, 7, 15));
    }

    // A component with as many properties as a component may hold is read and written back
    // whole; nothing in the codec walks its lines more than a few times.
    void propertiesUpToTheLimitAreReadAndKept()
    {
        // UID and SUMMARY count as well.
        const int count = int(limits::kMaxPropertiesPerComponent) - 2;
        QByteArray bytes = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:many\r\n"
                           "SUMMARY:Many\r\n";
        // A line has six fixed characters, so 20 bytes leave ample room for the number. Reserving
        // once avoids growing the buffer again and again while the lines are added.
        bytes.reserve(20 * count);
        for (int i = 0; i < count; ++i)
            bytes += "X-N:" + QByteArray::number(i) + "\r\n";
        bytes += "END:VTODO\r\nEND:VCALENDAR\r\n";
        const IcsFile file = parseIcs(bytes, "many");
        QVERIFY2(file.errors.isEmpty(), qPrintable(file.errors.join('\n')));
        Reminder changed = file.reminders.first();
        QCOMPARE(changed.title, QStringLiteral("Many"));
        changed.title = QStringLiteral("Still many");
        const IcsWriteResult written = writeReminder(changed, bytes);
        QVERIFY2(written.ok(), qPrintable(written.error));
        // The edit touches the title alone, so the count must be exact. The first and the last
        // line are checked by their full text, because a wrong step is most likely to show at the
        // ends.
        QCOMPARE(written.bytes.count("X-N:"), count);
        QVERIFY(
            written.bytes.contains("X-N:0\r\n") &&
            written.bytes.contains(QByteArray("X-N:" + QByteArray::number(count - 1) + "\r\n")));
    }

    void byteOrderMarkIsReadAndKept()
    {
        // The three bytes are the UTF-8 byte order mark. If it were taken as part of the first
        // line, "BEGIN:VCALENDAR" would not be recognised and the file would count as no calendar
        // at all.
        const QByteArray original = "\xEF\xBB\xBF" + fixture("todoman-task.ics");
        const IcsFile file = parseIcs(original, "bom");
        QVERIFY2(file.errors.isEmpty(), qPrintable(file.errors.join('\n')));
        Reminder reminder = file.reminders.first();
        reminder.title = QStringLiteral("Renew the library card");
        const IcsWriteResult result = writeReminder(reminder, original);
        QVERIFY(result.ok());
        // The literal is split because "B" is a hexadecimal digit: written in one piece, "\xBFB"
        // would be read as a single escape. The bare "\n" at the end shows that the file's own
        // line ends are kept too.
        QVERIFY(result.bytes.startsWith("\xEF\xBB\xBF"
                                        "BEGIN:VCALENDAR\n"));
    }

    void hugeDescriptionIsReadAndKept_data()
    {
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("folded") << false;
        QTest::newRow("on one line") << true;
    }

    void hugeDescriptionIsReadAndKept()
    {
        QFETCH(bool, oneLine);
        // The characters that need escaping stand between 2 MiB and 8 MiB of plain letters, far
        // from either end. A reader working in blocks has to get them right in the middle of the
        // text.
        const QString notes = QString(2 * 1024 * 1024, QLatin1Char('n')) +
                              QStringLiteral("; a, b\n") +
                              QString(8 * 1024 * 1024, QLatin1Char('m'));
        QByteArray bytes;
        // The two rows get the same notes by different routes: written out by hand with escapes
        // and no folds, or produced by the codec itself. Both must give the identical text, first
        // when read and again after an edit of the title.
        if (oneLine) {
            bytes = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VTODO\r\nUID:huge\r\n"
                    "DESCRIPTION:" +
                    QByteArray(2 * 1024 * 1024, 'n') + "\\; a\\, b\\n" +
                    QByteArray(8 * 1024 * 1024, 'm') + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
        } else {
            Reminder reminder;
            reminder.calendarItemExternalIdentifier = QStringLiteral("huge");
            reminder.notes = notes;
            const IcsWriteResult result = writeReminder(reminder, {});
            QVERIFY(result.ok());
            bytes = result.bytes;
        }
        const IcsFile file = parseIcs(bytes, "huge");
        QVERIFY2(file.errors.isEmpty(), qPrintable(file.errors.join('\n')));
        QCOMPARE(file.reminders.first().notes, std::optional(notes));
        Reminder changed = file.reminders.first();
        changed.title = QStringLiteral("Short title");
        const IcsWriteResult again = writeReminder(changed, bytes);
        QCOMPARE(parseIcs(again.bytes, "again").reminders.first().notes, std::optional(notes));
    }

    // The TZID names a zone that the system knows as well. Its rules are preferred because the
    // definition in the file may stop at some date, and a series can go on beyond it.
    void systemZoneWinsOverACutDefinition()
    {
        const IcsFile file = parseIcs(fixture("khal-truncated-zone.ics"), "khal");
        QCOMPARE(file.events.size(), 1);
        QCOMPARE(file.events.first().timeZone, std::optional(QStringLiteral("Europe/Berlin")));
        // The file's own zone ends in October 2026; summer 2027 is still CEST here.
        const QList<Event> july = expandOccurrences(file, file.events.first(),
                                                    utc(2027, 7, 5, 0, 0), utc(2027, 7, 12, 0, 0));
        QCOMPARE(july.size(), 1);
        // 17:30 UTC is 19:30 in Berlin in summer. With the winter offset that holds after the end
        // of the file's definition, the start would come out as 18:30 UTC.
        QCOMPARE(july.first().startDate.toUTC(), utc(2027, 7, 7, 17, 30));
        QCOMPARE(july.first().endDate.toUTC(), utc(2027, 7, 7, 19, 15));
    }

    // The opposite case of the test before: the system doesn't know this name, so the file's
    // definition has to be used. 10:00 at five and a half hours ahead is 04:30 UTC. The event
    // reports no timeZone, as there is no system name to give.
    void embeddedZoneIsUsedForAnUnknownTzid()
    {
        const IcsFile file = parseIcs(fixture("custom-zone-event.ics"), "custom");
        QVERIFY2(file.errors.isEmpty(), qPrintable(file.errors.join('\n')));
        const Event &event = file.events.first();
        QCOMPARE(event.startDate.toUTC(), utc(2026, 4, 15, 4, 30));
        QCOMPARE(event.endDate.toUTC(), utc(2026, 4, 15, 6, 0));
        QVERIFY(!event.timeZone);
    }

    void attendeesAndTheCurrentUsersAnswer()
    {
        const QByteArray original = fixture("custom-zone-event.ics");
        ReadOptions options;
        // Written in capitals while the file has small letters, so the match that sets
        // isCurrentUser must ignore case.
        options.currentUserAddresses = {QStringLiteral("MIA@example.net")};
        const IcsFile file = parseIcs(original, "custom", options);
        Event event = file.events.first();
        QCOMPARE(event.attendees.size(), 3);
        QCOMPARE(event.organizer->emailAddress, QStringLiteral("ravi@example.org"));
        // A reference into the list, meant for the checks right below. It shouldn't be used after
        // the status is changed: operator[] may detach the list, and mia could then go on showing
        // the former answer.
        const Attendee &mia = event.attendees.at(1);
        QVERIFY(mia.isCurrentUser);
        QVERIFY(!event.attendees.at(0).isCurrentUser);
        QCOMPARE(mia.name, QStringLiteral("Mia Keller"));
        QCOMPARE(mia.participantStatus, ParticipantStatus::Pending);
        QCOMPARE(event.attendees.at(0).participantRole, ParticipantRole::Chair);

        event.attendees[1].participantStatus = ParticipantStatus::Tentative;
        const IcsWriteResult result = writeEvent(event, original, Span::ThisEvent);
        QVERIFY2(result.ok(), qPrintable(result.error));
        const QStringList lines = contentLines(result.bytes);
        // Whole lines are compared, so name, role and order of the parameters must stay and just
        // PARTSTAT may differ. The other attendee's line and the start in the file's own zone must
        // not be touched by an answer.
        QVERIFY(lines.contains(
            "ATTENDEE;CN=Mia "
            "Keller;ROLE=REQ-PARTICIPANT;PARTSTAT=TENTATIVE:mailto:mia@example.net"));
        QVERIFY(lines.contains(
            "ATTENDEE;CN=Ravi Kulkarni;ROLE=CHAIR;PARTSTAT=ACCEPTED:mailto:ravi@example.org"));
        QVERIFY(lines.contains("DTSTART;TZID=\"Office Time (Fixed +0530)\":20260415T100000"));
        QCOMPARE(
            parseIcs(result.bytes, "b", options).events.first().attendees.at(1).participantStatus,
            ParticipantStatus::Tentative);
    }

    void eventFields()
    {
        const QByteArray original = fixture("evolution-allday.ics");
        const IcsFile file = parseIcs(original, "evo");
        QCOMPARE(file.events.size(), 2);
        Event event = file.events.first();
        QVERIFY(event.isAllDay);
        // The event covers 1 to 3 May. The model puts the end at the last second of the last day,
        // not at the midnight after it, so code that counts days has to expect 23:59:59.
        QCOMPARE(event.startDate, QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
        QCOMPARE(event.endDate, QDateTime(QDate(2026, 5, 3), QTime(23, 59, 59)));
        QCOMPARE(event.availability, EventAvailability::Free);
        QVERIFY(!event.timeZone);

        // Three days become a timed afternoon in Berlin with a location.
        event.isAllDay = false;
        // The switch from all-day to timed changes the form of DTSTART and DTEND, not just their
        // values: both lose the bare date and gain a TZID.
        event.startDate = berlin(2026, 5, 2, 14, 0);
        event.endDate = berlin(2026, 5, 2, 16, 30);
        event.timeZone = QStringLiteral("Europe/Berlin");
        event.availability = EventAvailability::Busy;
        event.status = EventStatus::Confirmed;
        event.location = QStringLiteral("Boathouse");
        event.structuredLocation =
            StructuredLocation{"Boathouse", GeoLocation{52.4389, 13.2361}, 0};
        const IcsWriteResult result = writeEvent(event, original, Span::ThisEvent);
        QVERIFY2(result.ok(), qPrintable(result.error));
        const QStringList lines = contentLines(result.bytes);
        QVERIFY(lines.contains("DTSTART;TZID=Europe/Berlin:20260502T140000"));
        QVERIFY(lines.contains("DTEND;TZID=Europe/Berlin:20260502T163000"));
        QVERIFY(lines.contains("TRANSP:OPAQUE"));
        // GEO separates latitude and longitude by a semicolon, unlike the geo: address in an
        // alarm's place, which uses a comma.
        QVERIFY(lines.contains("GEO:52.4389;13.2361"));
        QCOMPARE(linesStartingWith(result.bytes, "BEGIN:VTIMEZONE"), 1); // the file's own
        const Event back = parseIcs(result.bytes, "b").events.first();
        QCOMPARE(back.startDate, event.startDate);
        QCOMPARE(back.endDate, event.endDate);
        QCOMPARE(back.structuredLocation, event.structuredLocation);
        QCOMPARE(back.status, EventStatus::Confirmed);
        QCOMPARE(back.availability, EventAvailability::Busy);
        QCOMPARE(back.location, QStringLiteral("Boathouse"));
    }

    void newItems()
    {
        Reminder reminder;
        reminder.title = QStringLiteral("New task");
        // No UID is given, so the writer makes one and returns it in uid. The caller needs that
        // value to find the item again, and the test checks that it is the one in the file.
        const IcsWriteResult task = writeReminder(reminder, {});
        QVERIFY(task.ok());
        QVERIFY(!task.uid.isEmpty());
        const QStringList taskLines = contentLines(task.bytes);
        QVERIFY(taskLines.contains("VERSION:2.0"));
        QVERIFY(taskLines.contains("UID:" + task.uid));
        QVERIFY(taskLines.contains("STATUS:NEEDS-ACTION"));
        QVERIFY(taskLines.contains("CREATED:20260301T120000Z"));
        QCOMPARE(parseIcs(task.bytes, "t").reminders.first().calendarItemIdentifier, task.uid);

        Event event;
        event.calendarItemExternalIdentifier = QStringLiteral("new-event-1");
        event.title = QStringLiteral("Dentist");
        // The event's timeZone is left unset here, while the two moments carry Europe/Berlin. The
        // zone must still be written by name along with its definition, and it is present in
        // timeZone after reading.
        event.startDate = berlin(2026, 3, 12, 10, 30);
        event.endDate = berlin(2026, 3, 12, 11, 15);
        const IcsWriteResult created = writeEvent(event, {}, Span::ThisEvent);
        QVERIFY2(created.ok(), qPrintable(created.error));
        QCOMPARE(created.uid, QStringLiteral("new-event-1"));
        const QStringList lines = contentLines(created.bytes);
        QVERIFY(lines.contains("DTSTART;TZID=Europe/Berlin:20260312T103000"));
        QVERIFY(lines.contains("TZID:Europe/Berlin"));
        QVERIFY(!created.bytes.contains("freeassociation"));
        const Event back = parseIcs(created.bytes, "e").events.first();
        QCOMPARE(back.startDate, event.startDate);
        QCOMPARE(back.timeZone, std::optional(QStringLiteral("Europe/Berlin")));

        // Ends at 09:00 but starts at 10:30. The write is refused with a message; the times are
        // neither swapped nor adjusted.
        Event backwards = event;
        backwards.endDate = berlin(2026, 3, 12, 9, 0);
        QVERIFY(writeEvent(backwards, {}, Span::ThisEvent).error.contains("ends before it starts"));
    }

    void removingAReminder()
    {
        const QByteArray original = fixture("todoman-task.ics");
        const Reminder reminder = parseIcs(original, "t").reminders.first();
        const IcsWriteResult result = removeReminder(reminder, original);
        QVERIFY(result.ok());
        // The task was the last item in its file. Success then means that the caller should delete
        // the file, so removeFile has to be looked at and not just ok().
        QVERIFY(result.removeFile);

        Reminder other = reminder;
        // A UID that isn't in the file makes both calls fail. In particular, writing doesn't add
        // the item as a new one when an original is given, since that would put it into somebody
        // else's file.
        other.calendarItemExternalIdentifier = QStringLiteral("somebody-else");
        QVERIFY(!removeReminder(other, original).ok());
        QVERIFY(!writeReminder(other, original).ok());
    }

    // Checks that parsing and expanding don't disturb each other through shared state. The corpus
    // is parsed 40 times over in a thread pool, and the same input must give the same result in
    // every round.
    void parsingOnSeveralThreads()
    {
        const QStringList files =
            QDir(test::dataPath(QStringLiteral("calstore/corpus")))
                .entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        QList<QByteArray> inputs;
        for (int round = 0; round < 40; ++round) {
            for (const QString &name : files)
                inputs.append(fixture(name));
        }
        // blockingMapped returns its results in the order of the inputs, which the comparison by
        // position below depends on. The lambda uses its own locals only and hands back a number;
        // QCOMPARE stays outside, on the test's own thread.
        const QList<int> counts = QtConcurrent::blockingMapped(inputs, [](const QByteArray &bytes) {
            const IcsFile file = parseIcs(bytes, "threads");
            int occurrences = 0;
            for (const Event &event : file.events)
                occurrences +=
                    expandOccurrences(file, event, QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                                      QDateTime(QDate(2027, 1, 1), QTime(0, 0)))
                        .size();
            // Packs three counts into one number: 2 reminders, 1 event and 5 occurrences give
            // 501,002. It serves for comparing alone and is not meant to be taken apart again.
            return int(file.reminders.size() + file.events.size() * 1000 + occurrences * 100000);
        });
        // The first round is the yardstick. With 10 files, result 23 is compared with result 3.
        // That round ran in parallel too, so the test shows agreement between the threads, not
        // that the counts as such are right; other tests see to that.
        for (qsizetype i = files.size(); i < counts.size(); ++i)
            QCOMPARE(counts.at(i), counts.at(i % files.size()));
    }

private:
    // Set from init to cleanup and null in between. A pointer is used so that the clock can end
    // with each test, while the test object itself lives through the whole run.
    std::unique_ptr<ScopedManualClock> m_clock;
};

// The class with Q_OBJECT is defined in this source file and not in a header, so moc's output has
// to be included after it; without that, the class would have no meta-object code to link against.
JV_TEST_MAIN(TestIcsCodec)
#include "tst_icscodec.moc"
