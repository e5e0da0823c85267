// The index file kept between runs: what goes in comes out (whole, or only what a listing
// shows), and data that does not hold together is refused even when its checksum matches.

#include "testmain/TestMain.h"

#include "platform/calstore/IcsDocument_p.h"
#include "platform/calstore/IndexFile.h"

#include <QtEndian>

#include <cstring>

using namespace jv;
using namespace jv::calstore;

namespace {

const QString kRoot = QStringLiteral("/home/someone/calendars");

Reminder richReminder(int i)
{
    Reminder reminder;
    reminder.calendarItemExternalIdentifier = QStringLiteral("uid-%1").arg(i);
    reminder.calendarItemIdentifier = reminder.calendarItemExternalIdentifier;
    reminder.title = QStringLiteral("Task %1 \u00e4\U0001F600").arg(i);
    reminder.isCompleted = i % 3 == 0;
    if (i % 2) {
        DateComponents due;
        due.year = 2026;
        due.month = 1 + i % 12;
        due.day = 1 + i % 28;
        due.hour = i % 24;
        due.minute = 30;
        due.timeZone = QStringLiteral("America/New_York");
        reminder.dueDateComponents = due;
    }
    reminder.notes = i % 4 ? std::optional<QString>(QStringLiteral("Notes\nline two"))
                           : std::optional<QString>(QString());
    reminder.url = QUrl(QStringLiteral("https://example.org/task?id=%1").arg(i));
    reminder.creationDate = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    reminder.lastModifiedDate =
        QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6), QTimeZone("Europe/Berlin"));
    reminder.completionDate =
        reminder.isCompleted ? std::optional<QDateTime>(QDateTime(QDate(2026, 3, 4), QTime(5, 6),
                                                                  Qt::OffsetFromUTC, 3600))
                             : std::nullopt;
    Alarm alarm;
    alarm.relativeOffset = -900.5;
    alarm.absoluteDate = QDateTime(QDate(2026, 4, 5), QTime(6, 7), Qt::LocalTime);
    StructuredLocation location;
    location.title = QStringLiteral("Home");
    location.geoLocation = GeoLocation{52.5, 13.4};
    location.radius = 150;
    alarm.structuredLocation = location;
    alarm.proximity = AlarmProximity::Leave;
    alarm.sourceText = "BEGIN:VALARM\r\nACTION:DISPLAY\r\nEND:VALARM\r\n";
    reminder.alarms = {alarm, Alarm()};
    RecurrenceRule rule;
    rule.frequency = 1;
    rule.interval = 2;
    rule.daysOfTheWeek = QList<RecurrenceDayOfWeek>{{2, 0}, {5, -1}};
    rule.daysOfTheMonth = QList<int>{};
    rule.setPositions = QList<int>{1, -1};
    rule.recurrenceEnd = RecurrenceEnd{QDateTime(QDate(2026, 12, 31), QTime(0, 0)), 0};
    rule.sourceText = QStringLiteral("FREQ=WEEKLY;INTERVAL=2;WKST=MO");
    reminder.recurrenceRules = {rule};
    reminder.timeZone = QStringLiteral("Europe/Berlin");
    reminder.attachments = {QUrl(QStringLiteral("file:///tmp/a%20b.pdf"))};
    reminder.priority = i % 10;
    reminder.tags = {QStringLiteral("home"), QString()};
    return reminder;
}

// `files` item files, one in three with events, most with a reminder or two.
QList<IndexFile::Entry> makeEntries(int files)
{
    QList<IndexFile::Entry> entries;
    for (int i = 0; i < files; ++i) {
        auto file = std::make_shared<IndexedFile>();
        file->stamp = {1700000000000000000LL + i, 1700000000000000001LL + i, 400 + i,
                       quint64(1000 + i), 42};
        file->kinds = {i % 3 != 1, i % 3 != 0};
        auto ics = std::make_shared<IcsFile>();
        for (int r = 0; r < i % 3; ++r)
            ics->reminders.append(richReminder(i * 3 + r));
        // Only files that parsed are recorded; what a document holds is never written.
        ics->document = std::make_shared<IcsDocument>();
        file->file = std::move(ics);
        entries.append(
            {kRoot + QStringLiteral("/acc/list/%1.ics").arg(i, 6, 10, QLatin1Char('0')), file});
    }
    return entries;
}

QByteArray withChecksum(QByteArray body)
{
    return body + IndexFile::checksum(body);
}

// Offsets into the data of one file of one reminder (layout: magic, version, root, reading key,
// count, then path, stamp and kinds, reminder count, record length).
struct Layout
{
    qsizetype count;
    qsizetype kinds;
    qsizetype reminders;
    qsizetype recordLength;
};

Layout layoutOf(const QByteArray &data)
{
    Layout layout;
    const qsizetype rootAt = 8 + 4;
    quint32 rootSize = 0;
    std::memcpy(&rootSize, data.constData() + rootAt, 4);
    const qsizetype keyAt = rootAt + 4 + qFromLittleEndian(rootSize);
    quint32 keySize = 0;
    std::memcpy(&keySize, data.constData() + keyAt, 4);
    layout.count = keyAt + 4 + qFromLittleEndian(keySize);
    const qsizetype pathAt = layout.count + 4;
    quint32 pathSize = 0;
    std::memcpy(&pathSize, data.constData() + pathAt, 4);
    layout.kinds = pathAt + 4 + qFromLittleEndian(pathSize) + 5 * 8;
    layout.reminders = layout.kinds + 1;
    layout.recordLength = layout.reminders + 4;
    return layout;
}

void putNumber(QByteArray &data, qsizetype at, quint32 value)
{
    const quint32 little = qToLittleEndian(value);
    std::memcpy(data.data() + at, &little, 4);
}

} // namespace

class TestIndexFile : public QObject
{
    Q_OBJECT

private slots:
    // Enough files for the records to be decoded in several runs, and a single one.
    void roundTrip_data()
    {
        QTest::addColumn<int>("files");
        QTest::newRow("one file") << 1;
        QTest::newRow("in several runs") << 3000;
    }

    void roundTrip()
    {
        QFETCH(int, files);
        const QList<IndexFile::Entry> written = makeEntries(files);
        const QByteArray data = IndexFile::serialize(kRoot, written);
        QString why;
        const auto whole = IndexFile::parse(data, kRoot, &why);
        QVERIFY2(whole, qPrintable(why));
        const auto listing = IndexFile::parse(data, kRoot, &why, IndexFile::Detail::Listing);
        QVERIFY2(listing, qPrintable(why));
        QCOMPARE(whole->size(), written.size());
        QCOMPARE(listing->size(), written.size());
        for (qsizetype i = 0; i < written.size(); ++i) {
            const IndexedFile &in = *written[i].file;
            for (const auto &read : {whole->at(i), listing->at(i)}) {
                QCOMPARE(read.path, written[i].path);
                QCOMPARE(read.file->stamp, in.stamp);
                QCOMPARE(read.file->kinds, in.kinds);
                QVERIFY(read.file->file->isValid());
                QVERIFY(read.file->file->events.isEmpty());
                QCOMPARE(read.file->file->reminders.size(), in.file->reminders.size());
            }
            for (qsizetype r = 0; r < in.file->reminders.size(); ++r) {
                const Reminder &original = in.file->reminders[r];
                const Reminder &restored = whole->at(i).file->file->reminders[r];
                QCOMPARE(restored, original);
                QCOMPARE(restored.alarms[0].sourceText, original.alarms[0].sourceText);
                QCOMPARE(restored.recurrenceRules[0].sourceText,
                         original.recurrenceRules[0].sourceText);
                QCOMPARE(restored.notes->isNull(), original.notes->isNull());
                QCOMPARE(restored.lastModifiedDate->timeZone().id(), QByteArray("Europe/Berlin"));
                const Reminder &listed = listing->at(i).file->file->reminders[r];
                QCOMPARE(listed.calendarItemIdentifier, original.calendarItemIdentifier);
                QCOMPARE(listed.title, original.title);
                QCOMPARE(listed.isCompleted, original.isCompleted);
                QCOMPARE(listed.dueDateComponents, original.dueDateComponents);
                QVERIFY(listed.alarms.isEmpty());
                QVERIFY(!listed.notes);
            }
        }
    }

    // Each row breaks the structure of a good file and gives it a matching checksum.
    void refusesWhatDoesNotHoldTogether_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("why");
        QTest::newRow("more files than the data holds") << "count"
                                                        << "damaged";
        QTest::newRow("fewer files than the data holds") << "fewer"
                                                         << "damaged";
        QTest::newRow("more reminders than the data holds") << "reminders"
                                                            << "damaged";
        QTest::newRow("a record longer than the data") << "long record"
                                                       << "damaged";
        QTest::newRow("a record shorter than its fields") << "short record"
                                                          << "damaged";
        QTest::newRow("unknown kinds") << "kinds"
                                       << "damaged";
        QTest::newRow("bytes after the last file") << "tail"
                                                   << "damaged";
        QTest::newRow("cut short") << "cut"
                                   << "damaged";
        QTest::newRow("another root") << "root"
                                      << "another root";
        QTest::newRow("another version") << "version"
                                         << "another version";
        QTest::newRow("checksum of other data") << "checksum"
                                                << "the checksum does not match";
        QTest::newRow("not an index") << "magic"
                                      << "not an index file";
    }

    void refusesWhatDoesNotHoldTogether()
    {
        QFETCH(QString, damage);
        QFETCH(QString, why);
        // One file with one reminder first, then enough to decode in several runs.
        QList<IndexFile::Entry> entries = makeEntries(2500);
        entries.move(1, 0);
        const QByteArray good = IndexFile::serialize(kRoot, entries);
        QVERIFY(IndexFile::parse(good, kRoot, nullptr));
        QByteArray body = good.left(good.size() - IndexFile::kChecksumSize);
        const Layout layout = layoutOf(body);
        if (damage == "count") {
            putNumber(body, layout.count, 2501);
        } else if (damage == "fewer") {
            putNumber(body, layout.count, 2499);
        } else if (damage == "reminders") {
            putNumber(body, layout.reminders, 2);
        } else if (damage == "long record") {
            putNumber(body, layout.recordLength, quint32(body.size()));
        } else if (damage == "short record") {
            putNumber(body, layout.recordLength, 8);
        } else if (damage == "kinds") {
            body[layout.kinds] = char(7);
        } else if (damage == "tail") {
            body.append('x');
        } else if (damage == "cut") {
            body.chop(100);
        }
        QByteArray data = withChecksum(body);
        if (damage == "root") {
            data = IndexFile::serialize(kRoot + QStringLiteral("/other"), entries);
        } else if (damage == "version") {
            body[11] = char(body[11] + 1);
            data = withChecksum(body);
        } else if (damage == "checksum") {
            data = body + IndexFile::checksum(body.left(body.size() - 1));
        } else if (damage == "magic") {
            body[0] = 'X';
            data = withChecksum(body);
        }
        for (IndexFile::Detail detail : {IndexFile::Detail::Whole, IndexFile::Detail::Listing}) {
            QString said;
            QVERIFY(!IndexFile::parse(data, kRoot, &said, detail));
            QCOMPARE(said, why);
        }
    }
};

JV_TEST_MAIN(TestIndexFile)
#include "tst_indexfile.moc"
