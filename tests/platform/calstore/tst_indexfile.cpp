// SPDX-License-Identifier: GPL-3.0-or-later

// The index file kept between runs: what goes in comes out (whole, or only what a listing
// shows), a journal beside it lays the same files over it as a whole writing would give, and
// data that does not hold together is refused even when its checksum matches.

#include "testmain/TestMain.h"

#include "platform/AtomicFile.h"
#include "platform/calstore/IcsDocument_p.h"
#include "platform/calstore/IndexFile.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <sys/time.h>

using namespace jv;
using namespace jv::calstore;

namespace {

// The entries made below name paths under this root, but no calendar files are created there: the
// tests hand the records over directly.
const QString kRoot = QStringLiteral("/home/someone/calendars");

// The fields follow from `i` alone, so the same number gives an equal reminder every time. For i =
// 9 it is completed (9 % 3 is 0), due in month 10 on day 10 at 09:30, with notes and priority 9;
// for i = 4 it is open, without a due date, and its notes are a null string.
Reminder richReminder(int i)
{
    Reminder reminder;
    reminder.calendarItemExternalIdentifier = QStringLiteral("uid-%1").arg(i);
    reminder.calendarItemIdentifier = reminder.calendarItemExternalIdentifier;
    // The title holds a letter outside ASCII and a character that takes two UTF-16 units, so a
    // length counted in the wrong unit would show in the comparison.
    reminder.title = QStringLiteral("Task %1 \u00e4\U0001F600").arg(i);
    reminder.isCompleted = i % 3 == 0;
    if (i % 2) {
        DateComponents due;
        due.year = 2026;
        // The month stays within 1 to 12 and the day within 1 to 28, so the date exists in
        // whatever month `i` gives.
        due.month = 1 + i % 12;
        due.day = 1 + i % 28;
        due.hour = i % 24;
        due.minute = 30;
        due.timeZone = QStringLiteral("America/New_York");
        reminder.dueDateComponents = due;
    }
    // When `i` is a multiple of 4 the notes are present but hold a null string, which is not the
    // same as having no notes. roundTrip checks that this state survives.
    reminder.notes = i % 4 ? std::optional<QString>(QStringLiteral("Notes\nline two"))
                           : std::optional<QString>(QString());
    reminder.url = QUrl(QStringLiteral("https://example.org/task?id=%1").arg(i));
    // The dates of one reminder use different kinds of time: UTC here, a named zone for the
    // modification, a fixed offset of 3600 seconds for the completion and local time in the alarm.
    // Each has to come back as the same moment.
    reminder.creationDate = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    reminder.lastModifiedDate =
        QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6), QTimeZone("Europe/Berlin"));
    reminder.completionDate =
        reminder.isCompleted ? std::optional<QDateTime>(QDateTime(QDate(2026, 3, 4), QTime(5, 6),
                                                                  Qt::OffsetFromUTC, 3600))
                             : std::nullopt;
    Alarm alarm;
    // The half second makes an offset stored as a whole number fail the comparison.
    alarm.relativeOffset = -900.5;
    alarm.absoluteDate = QDateTime(QDate(2026, 4, 5), QTime(6, 7), Qt::LocalTime);
    StructuredLocation location;
    location.title = QStringLiteral("Home");
    location.geoLocation = GeoLocation{52.5, 13.4};
    location.radius = 150;
    alarm.structuredLocation = location;
    alarm.proximity = AlarmProximity::Leave;
    alarm.sourceText = "BEGIN:VALARM\r\nACTION:DISPLAY\r\nEND:VALARM\r\n";
    // The second alarm is left as constructed, so a record also carries an alarm with nothing
    // filled in.
    reminder.alarms = {alarm, Alarm()};
    RecurrenceRule rule;
    rule.frequency = 1;
    rule.interval = 2;
    rule.daysOfTheWeek = QList<RecurrenceDayOfWeek>{{2, 0}, {5, -1}};
    // Set to an empty list on purpose, between two lists that have values, so that a list without
    // elements is written and read too.
    rule.daysOfTheMonth = QList<int>{};
    rule.setPositions = QList<int>{1, -1};
    rule.recurrenceEnd = RecurrenceEnd{QDateTime(QDate(2026, 12, 31), QTime(0, 0)), 0};
    rule.sourceText = QStringLiteral("FREQ=WEEKLY;INTERVAL=2;WKST=MO");
    reminder.recurrenceRules = {rule};
    reminder.timeZone = QStringLiteral("Europe/Berlin");
    reminder.attachments = {QUrl(QStringLiteral("file:///tmp/a%20b.pdf"))};
    reminder.priority = i % 10;
    // The second tag is a null string, so a list element without any text goes through the writing
    // as well.
    reminder.tags = {QStringLiteral("home"), QString()};
    return reminder;
}

// `files` item files, one in three with events, most with a reminder or two.
QList<IndexFile::Entry> makeEntries(int files)
{
    QList<IndexFile::Entry> entries;
    for (int i = 0; i < files; ++i) {
        auto file = std::make_shared<IndexedFile>();
        // Both times grow by one nanosecond per file, so a bound equal to the last file's time
        // leaves out that file and no earlier one. The other numbers that depend on `i` make each
        // stamp different in more than its times.
        file->stamp = {1700000000000000000LL + i, 1700000000000000001LL + i, 400 + i,
                       quint64(1000 + i), 42};
        // For i % 3 of 0, 1 and 2 the pair is {true, false}, {false, true} and {true, true}, so
        // the second flag is set exactly for the files that get reminders below.
        file->kinds = {i % 3 != 1, i % 3 != 0};
        auto ics = std::make_shared<IcsFile>();
        // A file gets i % 3 reminders, numbered from i * 3: file 2 holds 6 and 7, file 4 holds 12.
        // As `r` stays below 3, no number is used by two files.
        for (int r = 0; r < i % 3; ++r)
            ics->reminders.append(richReminder(i * 3 + r));
        // Only files that parsed are recorded; what a document holds is never written.
        ics->document = std::make_shared<IcsDocument>();
        file->file = std::move(ics);
        // The number is padded to six digits so that the order of the paths as strings is the
        // order of the list; without the padding "10.ics" would sort before "2.ics".
        entries.append(
            {kRoot + QStringLiteral("/acc/list/%1.ics").arg(i, 6, 10, QLatin1Char('0')), file});
    }
    return entries;
}

// A floating time at midnight stands for a date without a time; midnight in another kind of zone
// stays a time. Only the System kind looks `tzid` up as a real zone. The other kinds keep the name
// and leave the zone as constructed.
ics::TimeValue timeValue(QDate date, QTime time, ics::ZoneRef::Kind kind, const QString &tzid = {})
{
    ics::TimeValue value;
    value.date = date;
    value.time = time;
    value.dateOnly = kind == ics::ZoneRef::Kind::Floating && time == QTime(0, 0);
    value.zone.kind = kind;
    value.zone.tzid = tzid;
    if (kind == ics::ZoneRef::Kind::System)
        value.zone.zone = QTimeZone(tzid.toUtf8());
    return value;
}

Event richEvent(const QString &uid)
{
    Event event;
    event.calendarItemExternalIdentifier = uid;
    event.calendarItemIdentifier = uid;
    event.title = QStringLiteral("Meeting \u00e4");
    // As with the reminder's notes, present but null, so the events' own encoding meets this case
    // too.
    event.notes = QString();
    event.url = QUrl(QStringLiteral("https://example.org/m"));
    event.lastModifiedDate = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6), Qt::UTC);
    Alarm alarm;
    alarm.relativeOffset = -600;
    alarm.sourceText = "BEGIN:VALARM\r\nTRIGGER:-PT10M\r\nEND:VALARM\r\n";
    event.alarms = {alarm};
    RecurrenceRule rule;
    rule.frequency = 1;
    // This rule ends by a count and has no end date, while the rule in richReminder ends on a date
    // with a count of 0. Between them both forms of an end are written.
    rule.recurrenceEnd = RecurrenceEnd{std::nullopt, 4};
    rule.sourceText = QStringLiteral("FREQ=WEEKLY;COUNT=4");
    event.recurrenceRules = {rule};
    event.timeZone = QStringLiteral("Europe/Berlin");
    event.startDate = QDateTime(QDate(2026, 3, 10), QTime(10, 0), QTimeZone("Europe/Berlin"));
    event.endDate = QDateTime(QDate(2026, 3, 10), QTime(11, 0), QTimeZone("Europe/Berlin"));
    event.availability = EventAvailability::Tentative;
    event.status = EventStatus::Confirmed;
    event.location = QStringLiteral("Room 1");
    Attendee ann;
    ann.name = QStringLiteral("Ann");
    ann.emailAddress = QStringLiteral("ann@example.org");
    ann.url = QStringLiteral("mailto:ann@example.org");
    ann.participantStatus = ParticipantStatus::Accepted;
    ann.participantRole = ParticipantRole::Chair;
    // The second attendee is left as constructed, beside one with every field below filled in.
    event.attendees = {ann, Attendee()};
    event.organizer = ann;
    return event;
}

// A file of one reminder and one weekly series with an exception, an extra date and a moved
// occurrence; `zone` is the kind of zone its start is in.
IndexFile::Entry eventEntry(ics::ZoneRef::Kind zone)
{
    auto file = std::make_shared<IndexedFile>();
    file->stamp = {1700000000000000000LL, 1700000000000000001LL, 900, 77, 42};
    file->kinds = {true, true};
    auto ics = std::make_shared<IcsFile>();
    // The reminder gives the entry something to keep when its events are left out on reading,
    // which eventsRoundTrip relies on.
    ics->reminders.append(richReminder(1));
    ics->events.append(richEvent(QStringLiteral("e-1")));
    auto document = std::make_shared<IcsDocument>();
    // The series is filled through this reference before the document is handed over. Its key is
    // the uid that the event, the master and the override also carry, and the tests look the
    // series up by it.
    IcsSeries &series = document->series[QStringLiteral("e-1")];
    ics::ComponentRead master;
    master.uid = QStringLiteral("e-1");
    master.problems = {QStringLiteral("a problem")};
    // The parameter reaches this one value. The other times have fixed kinds (the extra date UTC,
    // the excluded date and the recurrence id System, the moved times Floating), so a row about
    // the zone differs from the next by the master's start alone.
    master.start =
        timeValue(QDate(2026, 3, 10), QTime(10, 0), zone, QStringLiteral("Europe/Berlin"));
    master.durationSeconds = 3600;
    master.rrules = {"FREQ=WEEKLY;COUNT=4"};
    // The extra date has its own length of 1800 seconds, half the master's 3600, so taking one for
    // the other would be noticed.
    master.rdates = {{timeValue(QDate(2026, 4, 1), QTime(8, 0), ics::ZoneRef::Kind::Utc), 1800}};
    master.exdates = {timeValue(QDate(2026, 3, 17), QTime(10, 0), ics::ZoneRef::Kind::System,
                                QStringLiteral("Europe/Berlin"))};
    series.master = master;
    ics::ComponentRead moved;
    moved.uid = QStringLiteral("e-1");
    moved.event = richEvent(QStringLiteral("e-1"));
    moved.event->title = QStringLiteral("Moved");
    // 10 March plus 14 days is 24 March, the day named by `recurrenceId` below: the occurrence
    // that was moved, not the time it was moved to.
    moved.event->occurrenceDate = moved.event->startDate.addDays(14);
    moved.event->isDetached = true;
    moved.recurrenceId = timeValue(QDate(2026, 3, 24), QTime(10, 0), ics::ZoneRef::Kind::System,
                                   QStringLiteral("Europe/Berlin"));
    moved.start = timeValue(QDate(2026, 3, 24), QTime(14, 0), ics::ZoneRef::Kind::Floating);
    moved.end = timeValue(QDate(2026, 3, 24), QTime(15, 0), ics::ZoneRef::Kind::Floating);
    series.overrides = {moved};
    ics->document = std::move(document);
    file->file = std::move(ics);
    return {kRoot + QStringLiteral("/acc/cal/e.ics"), file};
}

// A failing QCOMPARE marks the test as failed and returns from this helper only, so the caller
// goes on with its next comparison.
void compareTimes(const std::optional<ics::TimeValue> &a, const std::optional<ics::TimeValue> &b)
{
    // Comparing presence first makes the rest sound: past the test of `a`, both values are there
    // and can be read.
    QCOMPARE(a.has_value(), b.has_value());
    if (!a)
        return;
    QCOMPARE(a->date, b->date);
    QCOMPARE(a->time, b->time);
    QCOMPARE(a->dateOnly, b->dateOnly);
    QCOMPARE(a->zone.kind, b->zone.kind);
    QCOMPARE(a->zone.tzid, b->zone.tzid);
    QCOMPARE(a->zone.zone, b->zone.zone);
}

// Compares field by field, so a failure points at the field that was lost. The fields that hold
// times go through compareTimes, which also compares the zone's kind and name and not just the
// moment.
void compareReads(const ics::ComponentRead &a, const ics::ComponentRead &b)
{
    QCOMPARE(a.uid, b.uid);
    QCOMPARE(a.event.has_value(), b.event.has_value());
    if (a.event)
        QVERIFY(*a.event == *b.event);
    QCOMPARE(a.problems, b.problems);
    compareTimes(a.start, b.start);
    compareTimes(a.end, b.end);
    QCOMPARE(a.durationSeconds, b.durationSeconds);
    compareTimes(a.recurrenceId, b.recurrenceId);
    QCOMPARE(a.rrules, b.rrules);
    // The sizes are compared before the loop because it indexes `b` by the size of `a`; a shorter
    // list in `b` returns here instead of being read past its end.
    QCOMPARE(a.rdates.size(), b.rdates.size());
    for (qsizetype i = 0; i < a.rdates.size(); ++i) {
        compareTimes(a.rdates[i].start, b.rdates[i].start);
        QCOMPARE(a.rdates[i].durationSeconds, b.rdates[i].durationSeconds);
    }
    QCOMPARE(a.exdates.size(), b.exdates.size());
    for (qsizetype i = 0; i < a.exdates.size(); ++i)
        compareTimes(a.exdates[i], b.exdates[i]);
}

// Appends the checksum of exactly the bytes given. A body damaged on purpose then gets past the
// checksum test, and the refusal has to come from a check of the structure.
QByteArray withChecksum(QByteArray body)
{
    return body + IndexFile::checksum(body);
}

// Offsets into the data of one file of one reminder (layout: magic, version, root, reading key,
// count, then path, stamp and kinds, reminder count, record length).
struct Layout
{
    // Each of these is the position of a 4-byte number, except `kinds`, which is that of a single
    // byte.
    qsizetype count;
    qsizetype kinds;
    qsizetype reminders;
    qsizetype recordLength;
};

// Walks the header by reading each length and skipping that many bytes. With a root of 23 bytes,
// whose length is at 12, the reading key's length is at 12 + 4 + 23 = 39. The reminder offsets
// mean something only if the first file recorded has a reminder.
Layout layoutOf(const QByteArray &data)
{
    Layout layout;
    const qsizetype rootAt = 8 + 4;
    quint32 rootSize = 0;
    // Copied out byte by byte because the number may lie at an address that is not aligned for a
    // quint32; the conversion from little-endian follows where the value is used.
    std::memcpy(&rootSize, data.constData() + rootAt, 4);
    const qsizetype keyAt = rootAt + 4 + qFromLittleEndian(rootSize);
    quint32 keySize = 0;
    std::memcpy(&keySize, data.constData() + keyAt, 4);
    layout.count = keyAt + 4 + qFromLittleEndian(keySize);
    const qsizetype pathAt = layout.count + 4;
    quint32 pathSize = 0;
    std::memcpy(&pathSize, data.constData() + pathAt, 4);
    // After the path come the five numbers of the stamp, 8 bytes each, and then one byte for the
    // kinds.
    layout.kinds = pathAt + 4 + qFromLittleEndian(pathSize) + 5 * 8;
    layout.reminders = layout.kinds + 1;
    layout.recordLength = layout.reminders + 4;
    return layout;
}

// Overwrites four bytes in place and leaves the length alone, so nothing after them moves. The
// caller must make sure that at + 4 is within the data. Calling data() detaches the array first,
// so a copy made earlier keeps its bytes.
void putNumber(QByteArray &data, qsizetype at, quint32 value)
{
    const quint32 little = qToLittleEndian(value);
    std::memcpy(data.data() + at, &little, 4);
}

// Sorts its own copy and leaves the caller's list as it was. The sort is stable, so entries of
// equal path keep their order and the serialized bytes compared afterwards do not depend on
// chance.
QList<IndexFile::Entry> inPathOrder(QList<IndexFile::Entry> entries)
{
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const IndexFile::Entry &a, const IndexFile::Entry &b) { return a.path < b.path; });
    return entries;
}

// The index `data` with `journal` laid over it, written whole in path order (a journal's new
// records follow the others); empty when either is refused.
QByteArray laidOver(const QByteArray &data, const QByteArray &journal)
{
    QString why;
    auto entries = IndexFile::parse(data, kRoot, &why);
    if (!entries) {
        qWarning("index refused: %s", qPrintable(why));
        return {};
    }
    // The journal is parsed against the index bytes as well, since a journal belongs to one
    // particular index and is refused beside another.
    auto laid = IndexFile::parseJournal(journal, data, kRoot, &why);
    if (!laid) {
        qWarning("journal refused: %s", qPrintable(why));
        return {};
    }
    IndexFile::applyJournal(*entries, *std::move(laid));
    // Writing the result as an index lets the callers compare whole files byte for byte, so every
    // recorded field counts and not just those a test thinks of.
    return IndexFile::serialize(kRoot, inPathOrder(*entries));
}

// A new version of `from`'s file: another stamp and one more reminder, titled `title`.
IndexFile::Entry freshVersion(const IndexFile::Entry &from, const QString &title,
                              const QString &eventTitle = {})
{
    // Both levels are copied before anything is changed, because `from` shares its file by
    // pointer. Appending to the shared object would also alter the stored entry that the tests
    // compare with. The document stays shared, as it is not touched.
    auto file = std::make_shared<IndexedFile>(*from.file);
    auto ics = std::make_shared<IcsFile>(*file->file);
    file->stamp.modifiedNs += 5;
    file->stamp.size += 3;
    // Number 9999 is above what makeEntries uses here: even its 3000 files end at 8998. The new
    // reminder's identifier therefore never repeats one already in the list.
    ics->reminders.append(richReminder(9999));
    ics->reminders.last().title = title;
    // A null title means the events stay as they are. With a title given, the file must have at
    // least one event, since first() has nothing to return on an empty list.
    if (!eventTitle.isNull())
        ics->events.first().title = eventTitle;
    file->file = std::move(ics);
    return IndexFile::Entry{from.path, file};
}

// An update without a file asks for the stored record to be kept, and carries the stamp that this
// record must have. The tests then change single updates of this list to describe what happened to
// the files.
QList<IndexFile::Update> keptAsStored(const QList<IndexFile::Entry> &entries)
{
    QList<IndexFile::Update> updates;
    for (const IndexFile::Entry &entry : entries)
        updates.append({entry.path, nullptr, entry.file->stamp});
    return updates;
}

} // namespace

// Most tests build entries, serialize them, and compare either the parsed fields or the bytes with
// those of a plainly serialized list of the entries expected. The tests that go through the disk
// share one place for the index of kRoot, so each of their rows starts with IndexFile::save, which
// also removes a journal left by the row before.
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
        // The same bytes are read a second time for a listing, so any difference between the two
        // results comes from the detail asked for and not from the writing.
        const auto listing = IndexFile::parse(data, kRoot, &why, IndexFile::Detail::Listing);
        QVERIFY2(listing, qPrintable(why));
        QCOMPARE(whole->size(), written.size());
        QCOMPARE(listing->size(), written.size());
        for (qsizetype i = 0; i < written.size(); ++i) {
            const IndexedFile &in = *written[i].file;
            // Both readings must agree on everything that identifies a file and on the number of
            // its reminders; they may differ only inside the reminders, which the next loop looks
            // at.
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
                // The source texts are compared by themselves, so this holds whatever the
                // comparison of whole reminders takes into account.
                QCOMPARE(restored.alarms[0].sourceText, original.alarms[0].sourceText);
                QCOMPARE(restored.recurrenceRules[0].sourceText,
                         original.recurrenceRules[0].sourceText);
                // Needed beside the comparison above because a null and an empty QString compare
                // as equal. The notes can be read here without a test, since richReminder always
                // sets them.
                QCOMPARE(restored.notes->isNull(), original.notes->isNull());
                // Two QDateTime values are equal when they are the same moment, even in different
                // zones, so the zone has to be asked for by its id.
                QCOMPARE(restored.lastModifiedDate->timeZone().id(), QByteArray("Europe/Berlin"));
                const Reminder &listed = listing->at(i).file->file->reminders[r];
                QCOMPARE(listed.calendarItemIdentifier, original.calendarItemIdentifier);
                QCOMPARE(listed.title, original.title);
                QCOMPARE(listed.isCompleted, original.isCompleted);
                QCOMPARE(listed.dueDateComponents, original.dueDateComponents);
                // The originals all have alarms and notes, so finding none here shows that the
                // listing left them out.
                QVERIFY(listed.alarms.isEmpty());
                QVERIFY(!listed.notes);
            }
        }
    }

    // An index written over a stored one holds what an index written whole would: the kept
    // records copied, the fresh ones encoded, in the order given; a kept record the stored index
    // does not hold as given, or holds as changed too recently, is left out.
    void serializeOverMatchesAWholeWriting_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("taken"); // the stored index can be written over
        QTest::newRow("nothing changed") << "" << true;
        QTest::newRow("one file changed") << "changed" << true;
        QTest::newRow("a file with events changed") << "events changed" << true;
        QTest::newRow("a file added") << "added" << true;
        QTest::newRow("a file removed") << "removed" << true;
        QTest::newRow("a file renamed") << "renamed" << true;
        QTest::newRow("a kept file of another stamp") << "other stamp" << true;
        QTest::newRow("a kept file changed just before the stored writing") << "recent" << true;
        QTest::newRow("a kept file the stored index lacks") << "unknown" << true;
        QTest::newRow("stored under another reading key") << "reading key" << false;
        QTest::newRow("stored index of another root") << "root" << false;
        QTest::newRow("stored index damaged") << "damaged" << false;
        QTest::newRow("stored index cut short") << "cut" << false;
    }

    void serializeOverMatchesAWholeWriting()
    {
        QFETCH(QString, change);
        QFETCH(bool, taken);
        // Several parts of records, one file with events among them.
        QList<IndexFile::Entry> stored = makeEntries(300);
        // The insertion moves the later entries up by one: there are 301 now, and stored[200] is
        // the file numbered 199. The path of the event file also sorts before the others, so this
        // list is not in path order.
        stored.insert(150, eventEntry(ics::ZoneRef::Kind::System));
        QByteArray data = IndexFile::serialize(kRoot, stored);
        QList<IndexFile::Update> updates = keptAsStored(stored);
        QList<IndexFile::Entry> expected = stored;
        // The largest possible bound, so that no stored record counts as changed too recently
        // unless a row lowers it.
        qint64 trustedBefore = std::numeric_limits<qint64>::max();
        const auto fresh = [](const IndexFile::Entry &from, const QString &title,
                              const QString &eventTitle = {}) {
            return freshVersion(from, title, eventTitle);
        };
        // Changes the update and the expected list at the same index, so the two keep describing
        // the same files. The update's own stamp stays empty because the file it carries has one.
        const auto replace = [&](qsizetype at, const IndexFile::Entry &entry) {
            updates[at] = {entry.path, entry.file, {}};
            expected[at] = entry;
        };
        ReadOptions options;
        if (change == "changed") {
            replace(70, fresh(stored[70], QStringLiteral("Changed")));
        } else if (change == "events changed") {
            replace(150, fresh(stored[150], QStringLiteral("Changed"),
                               QStringLiteral("Renamed meeting")));
        } else if (change == "added") {
            IndexFile::Entry entry = fresh(stored[10], QStringLiteral("Added"));
            // The name sorts between 000010.ics and 000011.ics, as '.' comes before 'a'. Inserting
            // at 11 therefore puts the new file where both the given order and the path order want
            // it.
            entry.path = kRoot + QStringLiteral("/acc/list/000010a.ics");
            updates.insert(11, {entry.path, entry.file, {}});
            expected.insert(11, entry);
        } else if (change == "removed") {
            updates.removeAt(200);
            expected.removeAt(200);
        } else if (change == "renamed") {
            // A rename is one path gone and another one new. The file itself is unchanged, yet it
            // is handed over as a fresh record, because the stored index knows it only under the
            // old path.
            IndexFile::Entry entry = stored[30];
            entry.path = kRoot + QStringLiteral("/acc/list/zzz.ics");
            updates.removeAt(30);
            expected.removeAt(30);
            updates.append({entry.path, entry.file, {}});
            expected.append(entry);
        } else if (change == "other stamp") {
            // One nanosecond is enough for the stored record not to match. As the update brings no
            // new file, nothing can be recorded for this path and it is missing from the result.
            updates[40].stamp.changedNs += 1;
            expected.removeAt(40);
        } else if (change == "recent") {
            // A time equal to the bound already counts as too recent. The last file is 299
            // nanoseconds after the first and the others are earlier, so exactly one of the 301
            // entries drops out.
            trustedBefore = stored.last().file->stamp.modifiedNs;
            expected.erase(std::remove_if(expected.begin(), expected.end(),
                                          [&](const IndexFile::Entry &entry) {
                                              return entry.file->stamp.modifiedNs >= trustedBefore;
                                          }),
                           expected.end());
            QCOMPARE(expected.size(), stored.size() - 1);
        } else if (change == "unknown") {
            // A kept path needs a stored record to copy. This one has none, so the update adds
            // nothing and `expected` stays as it was.
            updates.insert(
                5, {kRoot + QStringLiteral("/acc/list/gone.ics"), nullptr, stored[5].file->stamp});
        } else if (change == "reading key") {
            // Other user addresses make another reading key. The stored records were read under
            // the old one, so none of them may be copied.
            options.currentUserAddresses = {QStringLiteral("someone@example.org")};
        } else if (change == "root") {
            data = IndexFile::serialize(kRoot + QStringLiteral("-other"), stored);
        } else if (change == "damaged") {
            data[data.size() / 2] = char(data[data.size() / 2] ^ 0x01);
        } else if (change == "cut") {
            data.chop(100);
        }
        const auto written = IndexFile::serializeOver(data, kRoot, updates, trustedBefore, options);
        QCOMPARE(written.has_value(), taken);
        // The same update as a journal beside the stored index.
        const auto journal =
            IndexFile::serializeJournal(data, {}, kRoot, updates, trustedBefore, 0, options);
        QCOMPARE(journal.has_value(), taken);
        // Both ways of writing have refused, so there is no result to look at and the optionals
        // below must not be read.
        if (!taken)
            return;
        QCOMPARE(*written, IndexFile::serialize(kRoot, expected));
        QString why;
        const auto read = IndexFile::parse(*written, kRoot, &why);
        QVERIFY2(read, qPrintable(why));
        QCOMPARE(read->size(), expected.size());
        // A journal's new records are put after the others, while serializeOver keeps the order
        // given. Both sides are therefore sorted by path before their bytes are compared.
        QCOMPARE(laidOver(data, *journal), IndexFile::serialize(kRoot, inPathOrder(expected)));
        // It repeats only what changed.
        QVERIFY(journal->size() < 4096);
    }

    // A journal written over an earlier one keeps what the earlier one recorded and still
    // stands, and drops what it dropped; an earlier one that does not stand counts as none. The
    // same update folded into the index (the journal grown too large) gives the same files.
    void journalOverAJournal_data()
    {
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<bool>("stands");  // the earlier journal is one of the index
        QTest::addColumn<bool>("carried"); // and its record of file 70 stands
        QTest::newRow("carried") << "" << true << true;
        QTest::newRow("its record changed just before it was written") << "recent" << true << false;
        QTest::newRow("of another index") << "other index" << false << false;
        QTest::newRow("damaged") << "damaged" << false << false;
    }

    void journalOverAJournal()
    {
        QFETCH(QString, earlier);
        QFETCH(bool, stands);
        QFETCH(bool, carried);
        QList<IndexFile::Entry> stored = makeEntries(300);
        stored.insert(150, eventEntry(ics::ZoneRef::Kind::System));
        const QByteArray data = IndexFile::serialize(kRoot, stored);
        constexpr qint64 kAll = std::numeric_limits<qint64>::max();

        // First: file 70 changed, file 200 gone, file 40 of another stamp (not recorded).
        const IndexFile::Entry changed = freshVersion(stored[70], QStringLiteral("First"));
        QList<IndexFile::Update> first = keptAsStored(stored);
        first[70] = {changed.path, changed.file, {}};
        // No new file comes with the other stamp, so the first journal can only note that the
        // index's record of this path no longer counts.
        first[40].stamp.changedNs += 1;
        first.removeAt(200);
        QByteArray journal = *IndexFile::serializeJournal(data, {}, kRoot, first, kAll, 0);
        qint64 journalTrustedBefore = kAll;
        if (earlier == "recent")
            journalTrustedBefore = changed.file->stamp.modifiedNs;
        else if (earlier == "other index")
            journal = *IndexFile::serializeJournal(IndexFile::serialize(kRoot, makeEntries(20)), {},
                                                   kRoot, {}, kAll, 0);
        else if (earlier == "damaged")
            journal[journal.size() / 2] = char(journal[journal.size() / 2] ^ 0x04);

        // Then: file 100 changed; the others as the first update left them (file 40 with its
        // stored stamp again).
        const IndexFile::Entry second = freshVersion(stored[100], QStringLiteral("Second"));
        QList<IndexFile::Update> then = keptAsStored(stored);
        // The file is now as the first update read it, so the index's older record cannot match
        // this stamp. The record can come from the earlier journal or from nowhere, which is why
        // `carried` decides whether the path is expected at all.
        then[70].stamp = changed.file->stamp;
        then[100] = {second.path, second.file, {}};
        then.removeAt(200);
        QList<IndexFile::Entry> expected = stored;
        expected[100] = second;
        if (carried)
            expected[70] = changed;
        // The removals go from the highest index down (200, 70, 40), so that each one leaves the
        // positions of those still to come unchanged.
        expected.removeAt(200);
        if (!carried)
            expected.removeAt(70); // not recorded as it now is
        // The stamp of this file matches the index again, yet an earlier journal that stands has
        // dropped the path, and that is kept. Without such a journal the index's record is simply
        // used.
        if (stands)
            expected.removeAt(40); // the first journal's dropping of it stands
        const auto next =
            IndexFile::serializeJournal(data, journal, kRoot, then, kAll, journalTrustedBefore);
        QVERIFY(next);
        QCOMPARE(laidOver(data, *next), IndexFile::serialize(kRoot, inPathOrder(expected)));
        const auto folded =
            IndexFile::serializeOver(data, journal, kRoot, then, kAll, journalTrustedBefore);
        QVERIFY(folded);
        // Folding writes an index in the order of the updates, so the expected list is compared as
        // it is, without sorting.
        QCOMPARE(*folded, IndexFile::serialize(kRoot, expected));
    }

    // A journal brought up to date without the index (by a reader that knows which files the
    // index records as they are) carries what the current journal records and still stands,
    // keeps what it dropped, drops the paths gone, and takes the records read now; a current
    // journal that does not stand counts as none (the index's records then stay as they are,
    // each checked against its file by every reading). One that would grow too large is not
    // written.
    void journalWithoutTheIndex_data()
    {
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<bool>("stands");  // the earlier journal is one of the index
        QTest::addColumn<bool>("carried"); // and its record of file 70 stands
        QTest::newRow("carried") << "" << true << true;
        QTest::newRow("its record changed just before it was written") << "recent" << true << false;
        QTest::newRow("of another index") << "other index" << false << false;
        QTest::newRow("damaged") << "damaged" << false << false;
        QTest::newRow("grown too large") << "large" << true << true;
    }

    void journalWithoutTheIndex()
    {
        QFETCH(QString, earlier);
        QFETCH(bool, stands);
        QFETCH(bool, carried);
        const QList<IndexFile::Entry> stored = makeEntries(300);
        IndexFile::save(kRoot, stored);
        const QByteArray data = IndexFile::serialize(kRoot, stored);
        // Makes sure that `data` is what save put on disk; the checksum taken from `data` further
        // down must be that of the stored index.
        QCOMPARE(AtomicFile::read(IndexFile::pathFor(kRoot))->data, data);
        const QString journalPath = IndexFile::journalPathFor(kRoot);
        constexpr qint64 kAll = std::numeric_limits<qint64>::max();

        // First: file 70 changed, file 40 of another stamp (not recorded).
        const IndexFile::Entry changed = freshVersion(stored[70], QStringLiteral("First"));
        QList<IndexFile::Update> first = keptAsStored(stored);
        first[70] = {changed.path, changed.file, {}};
        first[40].stamp.changedNs += 1;
        QByteArray journal = *IndexFile::serializeJournal(data, {}, kRoot, first, kAll, 0);
        if (earlier == "other index")
            journal = *IndexFile::serializeJournal(IndexFile::serialize(kRoot, makeEntries(20)), {},
                                                   kRoot, {}, kAll, 0);
        else if (earlier == "damaged")
            journal[journal.size() / 2] = char(journal[journal.size() / 2] ^ 0x04);
        QString error;
        QVERIFY2(IndexFile::replaceCacheFile(journalPath, journal, &error), qPrintable(error));
        // The journal's time: one second after file 70's change, or ten.
        const qint64 seconds =
            changed.file->stamp.modifiedNs / 1000000000 + (earlier == "recent" ? 1 : 10);
        const struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
        QVERIFY(::utimes(QFile::encodeName(journalPath).constData(), times) == 0);

        // Then: file 100 changed, file 200 gone; the others as the first update left them (file
        // 40 with its stored stamp again).
        const IndexFile::Entry second = freshVersion(
            stored[100], earlier == "large" ? QString(300 * 1024, u'x') : QStringLiteral("Second"));
        QList<IndexFile::Update> then = keptAsStored(stored);
        then[70].stamp = changed.file->stamp;
        then[100] = {second.path, second.file, {}};
        then.removeAt(200);
        // The checksum closes the index and tells one index from another. It is all that
        // updateJournal is given of the index, where serializeJournal takes the whole data.
        const QByteArray sum = data.right(IndexFile::kChecksumSize);
        const bool written =
            IndexFile::updateJournal(kRoot, then, sum, {stored[200].path, stored[100].path});
        QCOMPARE(written, earlier != "large");
        const QByteArray next = AtomicFile::read(journalPath)->data;
        if (!written) {
            // A refusal must leave the earlier journal on disk byte for byte, since it is still a
            // good one for the same index.
            QCOMPARE(next, journal);
            return;
        }
        QList<IndexFile::Entry> expected = stored;
        expected[100] = second;
        if (carried)
            expected[70] = changed;
        expected.removeAt(200);
        // Differs from journalOverAJournal when the earlier journal does not stand: the index is
        // not consulted here, so its old record of this file stays, old stamp included, and is
        // still expected.
        if (stands && !carried)
            expected.removeAt(70); // not recorded as it now is
        if (stands)
            expected.removeAt(40); // the first journal's dropping of it stands
        QCOMPARE(laidOver(data, next), IndexFile::serialize(kRoot, inPathOrder(expected)));
    }

    // A load lays the journal on disk over the index, trusting its records as it trusts the
    // index's: only those of files changed more than two seconds before the journal was written.
    // A journal that does not stand leaves the index as it is, and a whole save removes it.
    void loadLaysTheJournalOver_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::addColumn<QString>("file10"); // what the load gives of file 10
        QTest::newRow("written well after the change") << "trusted"
                                                       << "changed";
        QTest::newRow("written within two seconds of the change") << "racy"
                                                                  << "none";
        QTest::newRow("damaged") << "damaged"
                                 << "stored";
        QTest::newRow("of another index") << "other index"
                                          << "stored";
        QTest::newRow("none") << ""
                              << "stored";
    }

    void loadLaysTheJournalOver()
    {
        QFETCH(QString, journal);
        QFETCH(QString, file10);
        const QList<IndexFile::Entry> stored = makeEntries(50);
        IndexFile::save(kRoot, stored);
        const QString indexPath = IndexFile::pathFor(kRoot);
        const QString journalPath = IndexFile::journalPathFor(kRoot);
        const QByteArray data = IndexFile::serialize(kRoot, stored);
        QCOMPARE(AtomicFile::read(indexPath)->data, data);
        constexpr qint64 kAll = std::numeric_limits<qint64>::max();
        // File 10 changed, file 20 gone.
        QList<IndexFile::Update> updates = keptAsStored(stored);
        const IndexFile::Entry changed = freshVersion(stored[10], QStringLiteral("Changed"));
        updates[10] = {changed.path, changed.file, {}};
        updates.removeAt(20);
        QByteArray bytes = *IndexFile::serializeJournal(data, {}, kRoot, updates, kAll, 0);
        if (journal == "damaged")
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
        else if (journal == "other index")
            bytes = *IndexFile::serializeJournal(IndexFile::serialize(kRoot, makeEntries(49)), {},
                                                 kRoot, updates, kAll, 0);
        // The row without a journal writes none, and the save above has already removed one that
        // an earlier row left.
        if (!journal.isEmpty()) {
            QString error;
            QVERIFY2(IndexFile::replaceCacheFile(journalPath, bytes, &error), qPrintable(error));
            // The journal's time: one second, or ten, after the change.
            const qint64 seconds =
                changed.file->stamp.modifiedNs / 1000000000 + (journal == "racy" ? 1 : 10);
            const struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
            QVERIFY(::utimes(QFile::encodeName(journalPath).constData(), times) == 0);
        }
        const auto loaded = IndexFile::load(kRoot);
        QVERIFY(loaded);
        // The pointer returned leads into `loaded` and stays valid because that list is not
        // changed afterwards. A null pointer means that the path is not in it.
        const auto entryOf = [&](const QString &path) -> const IndexFile::Entry * {
            for (const IndexFile::Entry &entry : *loaded) {
                if (entry.path == path)
                    return &entry;
            }
            return nullptr;
        };
        const IndexFile::Entry *ten = entryOf(stored[10].path);
        if (file10 == "none") {
            // A record written too soon after the change is not used, but neither is the index's
            // older one, which the journal has replaced. The file is therefore missing, and not
            // shown in its old state.
            QVERIFY(!ten);
        } else {
            QVERIFY(ten);
            // The distance from the start of the list is the entry's index: the changed file must
            // be found at 10, where the index had it, and not at the end.
            QCOMPARE(ten - loaded->data(), 10); // in its place
            QCOMPARE(ten->file->stamp, (file10 == "changed" ? changed : stored[10]).file->stamp);
            QCOMPARE(ten->file->file->reminders.size(),
                     (file10 == "changed" ? changed : stored[10]).file->file->reminders.size());
        }
        // A journal with a record that came too early still stands as a whole, so its dropping of
        // file 20 takes effect in that row too.
        const bool laid = journal == "trusted" || journal == "racy";
        QCOMPARE(entryOf(stored[20].path) == nullptr, laid);
        // Of 50 files, 49 are left when the journal counts in full, and 48 when file 10 is missing
        // as well. All 50 stay when the journal is refused or absent.
        QCOMPARE(loaded->size(), stored.size() - (laid ? 1 : 0) - (file10 == "none" ? 1 : 0));

        IndexFile::save(kRoot, stored);
        QVERIFY(!QFile::exists(journalPath));
    }

    // The index and its journal grow with the store, past the bound of a calendar item's file
    // (at 100,000 tasks the index is 53 MB beside a bound of 64 MB): they are read under the
    // bound of the program's own files, which still holds, and never through a link. Small
    // bounds stand for the real ones.
    void readUnderTheBoundOfTheProgramsOwnFiles_data()
    {
        QTest::addColumn<qint64>("itemBound");
        QTest::addColumn<qint64>("ownBound");
        QTest::addColumn<QString>("meddling");
        QTest::addColumn<QString>("file10"); // what the load gives of file 10, or "no index"
        const qint64 unchanged = AtomicFile::kMaxReadSize;
        const qint64 own = AtomicFile::kMaxCacheReadSize;
        QTest::newRow("under both bounds") << unchanged << own << ""
                                           << "changed";
        QTest::newRow("larger than an item's bound") << qint64(1024) << own << ""
                                                     << "changed";
        QTest::newRow("larger than the own files' bound") << unchanged << qint64(1024) << ""
                                                          << "no index";
        QTest::newRow("index behind a link") << unchanged << own << "index link"
                                             << "no index";
        QTest::newRow("journal behind a link") << unchanged << own << "journal link"
                                               << "stored";
    }

    void readUnderTheBoundOfTheProgramsOwnFiles()
    {
        QFETCH(qint64, itemBound);
        QFETCH(qint64, ownBound);
        QFETCH(QString, meddling);
        QFETCH(QString, file10);
        const QList<IndexFile::Entry> stored = makeEntries(50);
        IndexFile::save(kRoot, stored);
        const QString indexPath = IndexFile::pathFor(kRoot);
        const QString journalPath = IndexFile::journalPathFor(kRoot);
        // The small bound in the rows is 1024 bytes, so an index no larger than that would pass
        // under it and the rows would show nothing.
        QVERIFY(QFileInfo(indexPath).size() > 1024);
        AtomicFile::setReadBoundsForTests(AtomicFile::ReadBounds{itemBound, ownBound});
        // The bounds apply to the whole program. The guard puts the usual ones back even when a
        // check below returns early, so that the tests after this one do not run under small
        // bounds.
        const auto bounds = qScopeGuard([] { AtomicFile::setReadBoundsForTests(std::nullopt); });

        // File 10 changed: the update reads the index and writes the journal beside it.
        QList<IndexFile::Update> updates = keptAsStored(stored);
        const IndexFile::Entry changed = freshVersion(stored[10], QStringLiteral("Changed"));
        updates[10] = {changed.path, changed.file, {}};
        // In the row with the small bound for the program's own files the index cannot be read, so
        // the update reports false and leaves no journal behind.
        const bool indexRead = ownBound > 1024;
        QCOMPARE(IndexFile::update(kRoot, updates), indexRead);
        QCOMPARE(QFileInfo::exists(journalPath), indexRead);
        // Moves the file aside and puts a link to it under the old name. The content reached
        // through the name stays the same, so a refusal can only come from the link.
        const auto intoALink = [](const QString &path) {
            const QString real = path + QStringLiteral(".real");
            return QFile::rename(path, real) && QFile::link(real, path);
        };
        // The link is made after the update, so that the index and the journal were both written
        // in the ordinary way and just the load meets it.
        if (meddling == "index link")
            QVERIFY(intoALink(indexPath));
        else if (meddling == "journal link")
            QVERIFY(intoALink(journalPath));

        const auto loaded = IndexFile::load(kRoot);
        if (file10 == "no index") {
            QVERIFY(!loaded);
            return;
        }
        QVERIFY(loaded);
        QCOMPARE(loaded->size(), stored.size());
        const IndexFile::Entry &ten = loaded->at(10);
        QCOMPARE(ten.path, stored[10].path);
        // With the journal behind a link, the load falls back to the index alone and gives file 10
        // its stored stamp. The size is 50 in either case, since this journal drops no path.
        QCOMPARE(ten.file->stamp, (file10 == "changed" ? changed : stored[10]).file->stamp);
    }

    // A journal's record takes the place of the entry it replaces, once, even beside a second
    // entry of the same path; the records of new paths follow.
    void journalRecordsTakeTheirEntriesPlaces()
    {
        QList<IndexFile::Entry> entries = makeEntries(5);
        // The list now has six entries, and the path of entry 2 is there twice, at 2 and at 5.
        entries.append(entries[2]);
        IndexFile::Journal journal;
        const IndexFile::Entry changed = freshVersion(entries[2], QStringLiteral("Changed"));
        IndexFile::Entry added = freshVersion(entries[0], QStringLiteral("Added"));
        added.path = kRoot + QStringLiteral("/acc/list/added.ics");
        // The new path comes before the changed one here, the reverse of their places in the
        // result, so the order of the journal's records cannot be what decides the place.
        journal.records = {added, changed};
        journal.dropped = {entries[3].path};
        const QList<IndexFile::Entry> before = entries;
        IndexFile::applyJournal(entries, journal);
        // Six entries, less the dropped one and the second entry of the same path, plus the new
        // path: 6 - 1 - 1 + 1 = 5.
        QCOMPARE(entries.size(), 5);
        const QList<IndexFile::Entry> expected = {before[0], before[1], changed, before[4], added};
        for (qsizetype i = 0; i < entries.size(); ++i) {
            QCOMPARE(entries[i].path, expected[i].path);
            // Compares the pointers, so each entry must hold the very file expected and not an
            // equal copy of it.
            QCOMPARE(entries[i].file, expected[i].file);
        }
    }

    // Each row breaks a good journal (and gives it a matching checksum where the row is not
    // about the checksum): it is refused, whatever is decoded.
    void refusesDamagedJournals_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("why");
        QTest::newRow("not a journal") << "magic"
                                       << "not a journal";
        QTest::newRow("an index in its place") << "index"
                                               << "not a journal";
        QTest::newRow("empty") << "empty"
                               << "not a journal";
        QTest::newRow("another version") << "version"
                                         << "another version";
        QTest::newRow("checksum of other data") << "checksum"
                                                << "the checksum does not match";
        QTest::newRow("a flipped bit") << "flip"
                                       << "the checksum does not match";
        QTest::newRow("of another index") << "other index"
                                          << "of another index";
        QTest::newRow("another root") << "root"
                                      << "another root";
        QTest::newRow("another reading key") << "key"
                                             << "another reading key";
        QTest::newRow("more records than the data holds") << "count"
                                                          << "damaged";
        QTest::newRow("fewer records than the data holds") << "fewer"
                                                           << "damaged";
        QTest::newRow("cut short") << "cut"
                                   << "damaged";
        QTest::newRow("bytes after the last path") << "tail"
                                                   << "damaged";
        QTest::newRow("a dropped path outside the root") << "outside"
                                                         << "damaged";
        QTest::newRow("a path recorded twice") << "twice"
                                               << "damaged";
    }

    void refusesDamagedJournals()
    {
        QFETCH(QString, damage);
        QFETCH(QString, why);
        const QList<IndexFile::Entry> stored = makeEntries(100);
        const QByteArray data = IndexFile::serialize(kRoot, stored);
        constexpr qint64 kAll = std::numeric_limits<qint64>::max();
        // File 10 changed, file 20 gone.
        QList<IndexFile::Update> updates = keptAsStored(stored);
        const IndexFile::Entry changed = freshVersion(stored[10], QStringLiteral("Changed"));
        updates[10] = {changed.path, changed.file, {}};
        // Appended before the removal below. The removal at 20 touches neither index 10 nor the
        // end, so the changed file is still handed over twice.
        if (damage == "twice")
            updates.append(updates[10]);
        updates.removeAt(20);
        const QByteArray good = *IndexFile::serializeJournal(data, {}, kRoot, updates, kAll, 0);
        // Shows that the journal is accepted before it is damaged; otherwise a row could pass
        // without its damage mattering. The row with the repeated path is left out, because there
        // the journal is already bad as written.
        QVERIFY(!laidOver(data, good).isEmpty() || damage == "twice");
        QByteArray body = good.left(good.size() - IndexFile::kChecksumSize);
        // The root after the magic, the version and the index's checksum; then the reading key
        // and the number of records.
        const qsizetype rootAt = 8 + 4 + IndexFile::kChecksumSize;
        quint32 size = 0;
        std::memcpy(&size, body.constData() + rootAt, 4);
        const qsizetype keyAt = rootAt + 4 + qFromLittleEndian(size);
        std::memcpy(&size, body.constData() + keyAt, 4);
        const qsizetype countAt = keyAt + 4 + qFromLittleEndian(size);
        QByteArray journal;
        QByteArray index = data;
        QString root = kRoot;
        if (damage == "magic") {
            body[0] = 'X';
        } else if (damage == "version") {
            // The version takes bytes 8 to 11, after the eight bytes of the magic, so this changes
            // its last byte.
            body[11] = char(body[11] + 1);
        } else if (damage == "key") {
            // Skips the 4-byte length and changes the first byte of the key itself, so the fields
            // after it are still found where they were.
            body[keyAt + 4] = char(body[keyAt + 4] ^ 0x01);
        } else if (damage == "count") {
            // The journal records one file, the changed one. A count of 2 makes the reader take
            // the bytes that follow for another record, and the 0 in the next row leaves a record
            // unread.
            putNumber(body, countAt, 2);
        } else if (damage == "fewer") {
            putNumber(body, countAt, 0);
        } else if (damage == "cut") {
            body.chop(10);
        } else if (damage == "tail") {
            body.append('x');
        } else if (damage == "outside") {
            // The dropped paths close the journal.
            const qsizetype at = body.lastIndexOf(stored[20].path.toUtf8());
            QVERIFY(at > countAt);
            // Changes the first character of the path, its leading slash, so the length still fits
            // but the path no longer begins with the root.
            body[at] = 'X';
        }
        journal = withChecksum(body);
        if (damage == "index") {
            journal = data;
        } else if (damage == "empty") {
            journal.clear();
        } else if (damage == "checksum") {
            // The checksum has the right size but was taken over one byte less, so it belongs to
            // other data.
            journal = body + IndexFile::checksum(body.left(body.size() - 1));
        } else if (damage == "flip") {
            journal = good;
            // Starts again from the good journal with its old checksum and flips a bit beyond the
            // 4-byte count, among the records.
            journal[countAt + 9] = char(journal[countAt + 9] ^ 0x10);
        } else if (damage == "other index") {
            index = IndexFile::serialize(kRoot, makeEntries(99));
        } else if (damage == "root") {
            root = kRoot + QStringLiteral("/other");
        }
        // The refusal and its reason must be the same for each detail, even where a reading would
        // not need the damaged part.
        for (IndexFile::Detail detail :
             {IndexFile::Detail::Whole, IndexFile::Detail::Listing, IndexFile::Detail::Events}) {
            QString said;
            QVERIFY(!IndexFile::parseJournal(journal, index, root, &said, detail));
            QCOMPARE(said, why);
        }
    }

    // A file's events come back with the series they expand from, but only when they were
    // read as a reading now would read them; else the entry has its reminders only. A reading
    // of the events alone has no reminders.
    void eventsRoundTrip_data()
    {
        QTest::addColumn<int>("zone");          // ics::ZoneRef::Kind of the series' start
        QTest::addColumn<QStringList>("users"); // the addresses of the reading
        QTest::addColumn<IndexFile::Detail>("detail");
        QTest::addColumn<bool>("whole");
        const int system = int(ics::ZoneRef::Kind::System);
        const auto all = IndexFile::Detail::Whole;
        const auto events = IndexFile::Detail::Events;
        QTest::newRow("as written") << system << QStringList() << all << true;
        QTest::newRow("floating times")
            << int(ics::ZoneRef::Kind::Floating) << QStringList() << all << true;
        QTest::newRow("read for another user")
            << system << QStringList{"me@example.org"} << all << false;
        QTest::newRow("read for a listing")
            << system << QStringList() << IndexFile::Detail::Listing << false;
        QTest::newRow("a zone defined in the file")
            << int(ics::ZoneRef::Kind::Embedded) << QStringList() << all << false;
        QTest::newRow("events alone") << system << QStringList() << events << true;
        QTest::newRow("events alone, read for another user")
            << system << QStringList{"me@example.org"} << events << false;
    }

    void eventsRoundTrip()
    {
        QFETCH(int, zone);
        QFETCH(QStringList, users);
        QFETCH(IndexFile::Detail, detail);
        QFETCH(bool, whole);
        QList<IndexFile::Entry> written = makeEntries(40);
        // The file with events goes in at 7, among files without any, so the entries around it
        // show whether a reading that leaves its events out also disturbs its neighbours.
        written.insert(7, eventEntry(ics::ZoneRef::Kind(zone)));
        const QByteArray data = IndexFile::serialize(kRoot, written);
        QString why;
        const auto read = IndexFile::parse(data, kRoot, &why, detail, ReadOptions{users});
        QVERIFY2(read, qPrintable(why));
        QCOMPARE(read->size(), written.size());
        const bool eventsAlone = detail == IndexFile::Detail::Events;
        for (qsizetype i = 0; i < read->size(); ++i) {
            // Only the entry at 7 can be incomplete. The other files hold no events that could be
            // left out, so they count as whole in every row.
            QCOMPARE(read->at(i).whole, i != 7 || whole);
            QCOMPARE(read->at(i).file->file->reminders.size(),
                     eventsAlone ? 0 : written[i].file->file->reminders.size());
            // The kinds are kept even when the events are not given, so a reader can still tell
            // what the file holds.
            QCOMPARE(read->at(i).file->kinds, written[i].file->kinds);
        }
        const IndexFile::Entry &entry = read->at(7);
        QCOMPARE(entry.path, written[7].path);
        const IcsFile &in = *written[7].file->file;
        const IcsFile &out = *entry.file->file;
        QVERIFY(out.isValid());
        if (!eventsAlone)
            QCOMPARE(out.reminders[0].title, in.reminders[0].title);
        if (!whole) {
            QVERIFY(out.events.isEmpty());
            QVERIFY(out.document->series.empty());
            // Written again, such an entry records no events: never an event file without them.
            const auto again = IndexFile::parse(IndexFile::serialize(kRoot, *read), kRoot, &why);
            QVERIFY2(again, qPrintable(why));
            QVERIFY(!again->at(7).whole);
            return;
        }
        QCOMPARE(out.events.size(), 1);
        QVERIFY(out.events[0] == in.events[0]);
        // The comparison of the events would accept the same moment in another zone, so the zone's
        // id is checked by itself.
        QCOMPARE(out.events[0].startDate.timeZone().id(), QByteArray("Europe/Berlin"));
        QCOMPARE(out.events[0].alarms[0].sourceText, in.events[0].alarms[0].sourceText);
        QCOMPARE(out.document->series.size(), size_t(1));
        const IcsSeries &series = out.document->series.at(QStringLiteral("e-1"));
        const IcsSeries &original = in.document->series.at(QStringLiteral("e-1"));
        QVERIFY(series.master);
        compareReads(*series.master, *original.master);
        QCOMPARE(series.overrides.size(), 1);
        compareReads(series.overrides[0], original.overrides[0]);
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
        QTest::newRow("a part that starts inside a record") << "checkpoint inside"
                                                            << "damaged";
        QTest::newRow("a part that starts past the data") << "checkpoint past"
                                                          << "damaged";
        QTest::newRow("parts out of order") << "checkpoints swapped"
                                            << "damaged";
    }

    void refusesWhatDoesNotHoldTogether()
    {
        QFETCH(QString, damage);
        QFETCH(QString, why);
        // One file with one reminder first, then enough to decode in several runs.
        QList<IndexFile::Entry> entries = makeEntries(2500);
        // The first file that makeEntries gives has no reminders, and the second has one. Moving
        // that one to the front gives layoutOf a reminder count and a record length to point at.
        entries.move(1, 0);
        const QByteArray good = IndexFile::serialize(kRoot, entries);
        // The undamaged file must be accepted first, so that each refusal below is due to the
        // damage. The reason is not needed here, hence the null pointer.
        QVERIFY(IndexFile::parse(good, kRoot, nullptr));
        QByteArray body = good.left(good.size() - IndexFile::kChecksumSize);
        const Layout layout = layoutOf(body);
        if (damage == "count") {
            putNumber(body, layout.count, 2501);
        } else if (damage == "fewer") {
            putNumber(body, layout.count, 2499);
        } else if (damage == "reminders") {
            // The first file has one reminder, so a count of 2 makes the reader take the start of
            // the next file for a record.
            putNumber(body, layout.reminders, 2);
        } else if (damage == "long record") {
            // The record starts well inside the body, so a length equal to the whole body reaches
            // past its end.
            putNumber(body, layout.recordLength, quint32(body.size()));
        } else if (damage == "short record") {
            putNumber(body, layout.recordLength, 8);
        } else if (damage == "kinds") {
            // There are two flags for the kinds, and 7 has three bits set.
            body[layout.kinds] = char(7);
        } else if (damage == "tail") {
            body.append('x');
        } else if (damage == "cut") {
            body.chop(100);
        } else if (damage.startsWith("checkpoint")) {
            // The table of where the parts start closes the data: an offset per 64 files, then
            // their number.
            const qsizetype parts = (2500 + 63) / 64;
            // Counted back from the end: 4 bytes for the number of parts, and before them 40
            // offsets of 8 bytes, 320 in all.
            const qsizetype table = body.size() - 4 - 8 * parts;
            const auto offset = [&](qsizetype part) {
                quint64 at = 0;
                std::memcpy(&at, body.constData() + table + 8 * part, 8);
                return qFromLittleEndian(at);
            };
            const auto setOffset = [&](qsizetype part, quint64 at) {
                const quint64 little = qToLittleEndian(at);
                std::memcpy(body.data() + table + 8 * part, &little, 8);
            };
            // Both offsets are read before either is changed, as the swap below needs the original
            // values.
            const quint64 fifth = offset(5);
            const quint64 sixth = offset(6);
            if (damage == "checkpoint inside") {
                // One byte past the true start, so the part would begin in the middle of a file's
                // record although the offset itself is within the data and in order.
                setOffset(5, fifth + 1);
            } else if (damage == "checkpoint past") {
                setOffset(5, quint64(body.size()) + 4096);
            } else {
                setOffset(5, sixth);
                setOffset(6, fifth);
            }
        }
        // The checksum is taken after the damage. The rows handled below replace this data, and of
        // them only the one about the checksum itself is left with one that does not match.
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
        // Each detail reads a different share of the records, so a check made only while decoding
        // a skipped part would let the damage through in one of them. The reason has to be the
        // same as well.
        for (IndexFile::Detail detail :
             {IndexFile::Detail::Whole, IndexFile::Detail::Listing, IndexFile::Detail::Events}) {
            QString said;
            QVERIFY(!IndexFile::parse(data, kRoot, &said, detail));
            QCOMPARE(said, why);
        }
    }
};

JV_TEST_MAIN(TestIndexFile)
#include "tst_indexfile.moc"
