// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/JVDB.h"
#include "itemstore/StartImage.h"
#include "platform/calstore/IndexFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

using namespace jv;
using namespace jv::test;

namespace {

// Where the header keeps its version and the checksum of everything after it.
constexpr qsizetype kVersionAt = 8;
// The magic (8), version (4), size (4) and total length (8) come first, so the 32-byte checksum
// starts at 24. Tests that alter the body must write a new sum here, or the checksum is what
// refuses the image.
constexpr qsizetype kChecksumAt = 24;

// One item with every kind of field set, no two values alike.
JVItem fullItem(int n)
{
    JVItem item;
    item.identifier = QStringLiteral("id-%1").arg(n);
    item.externalIdentifier = QStringLiteral("ext-%1").arg(n);
    item.title = QStringLiteral("Title \u00e9 %1").arg(n);
    item.notes = QStringLiteral("notes\n- [ ] a");
    item.realNotes = QStringLiteral("notes");
    item.calendarTitle = QStringLiteral("Errands");
    item.calendarJVIdentifier = QStringLiteral("list-1");
    // Null and empty texts compare equal with QString's `==`, so this pair is what lets sameFields
    // notice an image that turns one into the other.
    item.urlString = QString();              // null
    item.locationTitle = QStringLiteral(""); // empty, not null
    item.subtasks = {Subtask(QStringLiteral("first"), true),
                     Subtask(QStringLiteral("second"), false)};
    // The second tag repeats the calendar title, so one item holds "Errands" twice. The three
    // tasks of contents() hold it six times, and keepsEveryField expects to find it once in the
    // image's bytes.
    item.remindersTags = {QStringLiteral("home"), QStringLiteral("Errands")};
    // The three lists of integers differ in length (2, 1 and 3) and include negative values, so
    // lists that were swapped, cut short or read without their sign would not compare equal.
    item.recurrenceDaysOfTheWeek = {2, 4};
    item.recurrenceDaysOfTheMonth = {-1};
    item.recurrenceSetPositions = {3, -2, 7};
    item.completionDateInt = 100 + n;
    item.dueDateInt = 200 + n;
    item.startDateInt = 300 + n;
    item.alertInt = 400 + n;
    // The fraction would be lost if the time were stored as a whole number; sameFields compares
    // this field exactly.
    item.creationDate = 500.25 + n;
    item.creationDateInt = 600 + n;
    item.modifiedDateInt = 700 + n;
    item.locationRadius = 80.5;
    item.locationLatitude = 52.52;
    item.locationLongitude = 13.405;
    item.recurrenceEndDateInt = 900 + n;
    item.priority = 5;
    item.locationProximity = 2;
    item.recurrenceFrequency = 1;
    item.recurrenceInterval = 3;
    item.recurrenceEndOccurenceCount = 11;
    // The flags that depend on n separate neighbouring items. For 0 they are task, pending and no
    // location; for 1 no task, not pending and a location; for 2 task, not pending and no
    // location. An item put in its neighbour's place therefore differs in more than its numbers.
    item.isTask = n % 2 == 0;
    item.isCompleted = true;
    item.pendingComplete = n % 3 == 0;
    item.isAllDay = true;
    item.hasRecurrenceRules = true;
    item.hasLocation = n % 2 == 1;
    item.hasTimeAlarm = true;
    item.isDeclinedEvent = false;
    item.tentative = true;
    item.isBirthday = n % 2 == 1;
    item.isFutureRecurring = true;
    return item;
}

// Every field, including those isEqual leaves out, and null against empty texts.
bool sameFields(const JVItem &a, const JVItem &b)
{
    // Both pointer arrays must list the texts in the same order, and the loop's bound of 9 must
    // grow with them. A new text field that is missing here gets no null check.
    const QString *ta[] = {
        &a.identifier,    &a.externalIdentifier,   &a.title,     &a.notes,        &a.realNotes,
        &a.calendarTitle, &a.calendarJVIdentifier, &a.urlString, &a.locationTitle};
    const QString *tb[] = {
        &b.identifier,    &b.externalIdentifier,   &b.title,     &b.notes,        &b.realNotes,
        &b.calendarTitle, &b.calendarJVIdentifier, &b.urlString, &b.locationTitle};
    for (int i = 0; i < 9; ++i) {
        // The isNull comparison is needed beside `!=`, as QString treats a null text and an empty
        // one as equal.
        if (*ta[i] != *tb[i] || ta[i]->isNull() != tb[i]->isNull())
            return false;
    }
    // The fields compared beside isEqual are named one by one, so a new field that isEqual leaves
    // out has to be added here or its loss goes unnoticed.
    return a.isEqual(&b) && a.creationDate == b.creationDate &&
           a.modifiedDateInt == b.modifiedDateInt && a.remindersTags == b.remindersTags &&
           a.isFutureRecurring == b.isFutureRecurring && a.pendingComplete == b.pendingComplete;
}

// Replaces the whole file. A failed QVERIFY or QCOMPARE marks the test as failed but returns from
// this helper alone, so the caller carries on. The folder must exist already, because QFile does
// not create it.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), data.size());
}

// A file that cannot be opened gives the same empty result as an empty file, so a caller that
// depends on the content has to check its size.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives the first line that contains the needle, or a null string if there is none. Callers test
// the result with isEmpty.
QString logOf(const QStringList &lines, const QString &needle)
{
    for (const QString &line : lines) {
        if (line.contains(needle))
            return line;
    }
    return {};
}

// Collects the item store's log lines.
class LogCapture
{
public:
    LogCapture()
    {
        // The lines are static, so those of an earlier capture would still be there without this.
        // It also means that two captures alive at once would share one list.
        s_lines.clear();
        // The previous handler is kept for the destructor but not called. While a capture lives,
        // messages go to the list and not to the usual output, and those of other categories are
        // collected too.
        m_previous = qInstallMessageHandler(handler);
        QLoggingCategory::setFilterRules(QStringLiteral("jv.itemstore.info=true"));
    }
    ~LogCapture()
    {
        // Puts the earlier handler back before the rules are cleared. The empty rules drop the one
        // the constructor set, not restore rules that were set before it.
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    QStringList lines() const { return s_lines; }

private:
    // Qt takes a plain function pointer here, so the handler has to be static and can reach the
    // lines only through static storage.
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        s_lines << message;
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

// Qt Test runs the private slots as tests and takes the rows of a test from the slot of the same
// name ending in `_data`. The helpers stay outside the slots sections so that they are not run as
// tests. init and cleanup surround each row, so rows do not share installed services.
class TestStartImage : public QObject
{
    Q_OBJECT

private:
    // A small store root of two collections; returns its path.
    QString makeRoot(QTemporaryDir &dir)
    {
        const QString root = dir.filePath(QStringLiteral("vdir"));
        // The folders come first, as writeFile cannot create them.
        QDir().mkpath(root + QStringLiteral("/home/errands"));
        QDir().mkpath(root + QStringLiteral("/home/family"));
        writeFile(root + QStringLiteral("/home/errands/a.ics"), "BEGIN:VCALENDAR\r\nA\r\n");
        writeFile(root + QStringLiteral("/home/errands/b.ics"), "BEGIN:VCALENDAR\r\nB\r\n");
        writeFile(root + QStringLiteral("/home/errands/displayname"), "Errands");
        writeFile(root + QStringLiteral("/home/family/c.ics"), "BEGIN:VCALENDAR\r\nC\r\n");
        return root;
    }

    StartImage::Contents contents() const
    {
        StartImage::Contents c;
        // fullItem(1) has isTask false and still sits among the tasks. An image must therefore
        // keep items in the array they came from and not sort them by that flag.
        c.tasks = ItemArray(QList<JVItem>{fullItem(0), fullItem(1), fullItem(2)});
        JVItem event;
        event.identifier = QStringLiteral("ev");
        event.title = QStringLiteral("Yoga");
        // The single event leaves nearly all fields at their defaults, so unset values make the
        // round trip as well. With the three tasks it gives the four records that refusesDamage
        // counts on.
        c.events = ItemArray(QList<JVItem>{event});
        c.day = QDate(2026, 3, 15);
        return c;
    }

    // An image of the root's files as they are, read well after they were last changed.
    QByteArray image(const QString &root, const StartImage::Contents &c)
    {
        // The stamps are taken when this is called, so files changed afterwards make the image
        // stale. Without stamps the result is empty, which callers can check before they use the
        // bytes.
        const std::optional<StartImage::StoreStamps> stamps = StartImage::storeStamps(root);
        if (!stamps)
            return {};
        // A reading time of twice the margin after the newest change is well past the limit, so
        // parse does not refuse the image as read too early.
        return StartImage::serialize(root, *stamps,
                                     stamps->newestChangeNs + 2 * StartImage::kStampMarginNs, c);
    }

private slots:
    // Every field of every item comes back as it went in, texts null or empty as they were.
    void keepsEveryField()
    {
        QTemporaryDir dir;
        const QString root = makeRoot(dir);
        const StartImage::Contents c = contents();
        const QByteArray data = image(root, c);
        QVERIFY(!data.isEmpty());
        QString why;
        const std::optional<StartImage::Contents> back =
            StartImage::parse(data, root, StartImage::storeStamps(root)->digest, c.day, &why);
        // The optional is checked before it is dereferenced below; on failure the message carries
        // the reason that parse gave.
        QVERIFY2(back, qPrintable(why));
        // The sizes are compared first because the loop below uses the original's indexes on the
        // parsed arrays.
        QCOMPARE(back->tasks.size(), c.tasks.size());
        QCOMPARE(back->events.size(), c.events.size());
        for (qsizetype i = 0; i < c.tasks.size(); ++i)
            QVERIFY2(sameFields(back->tasks.at(i), c.tasks.at(i)), qPrintable(QString::number(i)));
        QVERIFY(sameFields(back->events.at(0), c.events.at(0)));
        // A text many items share is stored once.
        QCOMPARE(data.count(QByteArrayView("E\0r\0r\0a\0n\0d\0s\0", 14)), 1);
    }

    void refusesDamage_data()
    {
        // The first column picks the branch that damages the bytes. The second is a part of the
        // text expected in `why`, so a row fails if the image is refused by some other check than
        // the one it is meant for.
        QTest::addColumn<QByteArray>("damage");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("empty") << QByteArray("empty") << QByteArray("short");
        QTest::newRow("header cut short") << QByteArray("short") << QByteArray("short");
        QTest::newRow("another magic") << QByteArray("magic") << QByteArray("not an image");
        QTest::newRow("another version") << QByteArray("version") << QByteArray("another version");
        QTest::newRow("last byte gone") << QByteArray("truncated") << QByteArray("truncated");
        QTest::newRow("a byte of the body changed") << QByteArray("body") << QByteArray("checksum");
        QTest::newRow("a table past the end")
            << QByteArray("table") << QByteArray("tables out of range");
        QTest::newRow("more tasks than records")
            << QByteArray("taskcount") << QByteArray("tables out of range");
        QTest::newRow("a text past the text table")
            << QByteArray("textref") << QByteArray("reference out of range");
        QTest::newRow("a subtask past the list table")
            << QByteArray("subtaskref") << QByteArray("reference out of range");
        QTest::newRow("integers past their table")
            << QByteArray("intref") << QByteArray("reference out of range");
    }

    // A damaged image is never taken, whichever part is damaged; the header's checksum is put
    // right where the damage is behind it, so that the check of that part is what refuses it.
    void refusesDamage()
    {
        QFETCH(QByteArray, damage);
        QFETCH(QByteArray, reason);
        QTemporaryDir dir;
        const QString root = makeRoot(dir);
        const StartImage::Contents c = contents();
        QByteArray data = image(root, c);
        QVERIFY(!data.isEmpty());
        // Header: magic 8, version 4, size 4, total 8, checksum 32, root 32, files 32, newest
        // change 8, read 8, day 8, task count 8, then four tables of (offset, count).
        constexpr qsizetype kTablesAt = 8 + 4 + 4 + 8 + 32 + 32 + 32 + 8 + 8 + 8 + 8;
        // The fields before the tables add up to 152 bytes and the four tables take 64, so the
        // body starts at 216. The offsets below build on these sums, and a change of the header's
        // layout has to be repeated here and in manyItems.
        constexpr qsizetype kHeaderSize = kTablesAt + 4 * 16;
        // The numbers are copied with memcpy, which has no need of alignment in the byte array.
        // They are read and written in the byte order of the machine the test runs on.
        const auto u64At = [&data](qsizetype at) {
            quint64 v;
            std::memcpy(&v, data.constData() + at, 8);
            return v;
        };
        const auto setU64 = [&data](qsizetype at, quint64 v) {
            std::memcpy(data.data() + at, &v, 8);
        };
        const auto setU32 = [&data](qsizetype at, quint32 v) {
            std::memcpy(data.data() + at, &v, 4);
        };
        // The sum covers the bytes from 216 on, not the header. Damage to the header therefore
        // needs no new sum, while damage inside a record does if it is to get past the checksum.
        const auto fixSum = [&data] {
            const QByteArray sum =
                calstore::IndexFile::checksum(QByteArrayView(data).sliced(kHeaderSize));
            std::memcpy(data.data() + kChecksumAt, sum.constData(), 32);
        };
        const quint64 records = u64At(kTablesAt);
        const quint64 recordCount = u64At(kTablesAt + 8);
        // These two checks tie the offsets above to the real image: three tasks and one event make
        // four records, and they start right after the header. If the layout moved, the test would
        // stop here and not damage the wrong bytes.
        QCOMPARE(recordCount, quint64(4));
        QCOMPARE(records, quint64(kHeaderSize));
        if (damage == "empty") {
            data.clear();
        } else if (damage == "short") {
            // 215 bytes, one less than a header, so even the last table entry cannot be read
            // whole.
            data.truncate(kHeaderSize - 1);
        } else if (damage == "magic") {
            data[0] = 'X';
        } else if (damage == "version") {
            setU32(kVersionAt, StartImage::kVersion + 1);
        } else if (damage == "truncated") {
            // The total length in the header no longer fits the data. The expected reason is the
            // length and not the checksum, which would be wrong too, so the length has to be
            // tested first.
            data.chop(1);
        } else if (damage == "body") {
            // Exclusive or with a value that is not zero changes the byte whatever it held. The
            // sum is left alone, because here the checksum is what has to refuse the image.
            data[data.size() - 3] = char(data[data.size() - 3] ^ 0x5a);
        } else if (damage == "table") {
            // The text table said to hold more than the file does.
            setU64(kTablesAt + 3 * 16 + 8, u64At(kTablesAt + 3 * 16 + 8) + 1000);
        } else if (damage == "taskcount") {
            // The task count is the last number before the tables, at 144. It becomes 5 where
            // there are 4 records, which would leave a negative number of events.
            setU64(kTablesAt - 8, recordCount + 1);
        } else if (damage == "textref") {
            // The first record's title: the third text reference (at, size).
            setU32(qsizetype(records) + 2 * 8, 0x7fff0000u);
            // The altered number is at 216 + 16 = 232, the start of the title in a text table that
            // is far shorter than 0x7fff0000. The new sum lets the image reach the check of
            // references.
            fixSum();
        } else if (damage == "subtaskref") {
            // The first record's subtasks follow its nine text references.
            setU32(qsizetype(records) + 9 * 8 + 4, 0x10000u);
            // The altered number is at 216 + 72 + 4 = 292, the count of subtasks. The start of the
            // list stays valid, so it is the end of the range that has to be checked.
            fixSum();
        } else if (damage == "intref") {
            // Its lists of integers follow the subtasks and the tags.
            setU32(qsizetype(records) + 11 * 8, 0x7ffffff0u);
            // Start and count together make 0x80000010, which is more than a signed 32-bit number
            // can hold. A check that added them in that type would see a negative end and let the
            // range through.
            setU32(qsizetype(records) + 11 * 8 + 4, 0x20u);
            fixSum();
        }
        QString why;
        // Root, digest and day are the ones the image was made with, so the damage is the one
        // thing left to refuse it for.
        const std::optional<StartImage::Contents> back =
            StartImage::parse(data, root, StartImage::storeStamps(root)->digest, c.day, &why);
        QVERIFY(!back);
        QVERIFY2(why.contains(QString::fromLatin1(reason)), qPrintable(why));
    }

    void manyItems_data()
    {
        QTest::addColumn<int>("tasks");
        QTest::addColumn<int>("events");
        // The records are numbered through the tasks and on into the events. With 5000 tasks and
        // 3000 events, 4999 is the last task, 5000 the first event and 7999 the last record.
        QTest::addColumn<int>("damaged"); // the record whose title points past the texts; -1: none
        QTest::addColumn<bool>("fromFile"); // read with `load` from the cache folder, else `parse`
        // Enough records that they are made into items in several parts side by side, the
        // tasks ending inside a part.
        QTest::newRow("every item back in its place") << 5000 << 3000 << -1 << false;
        QTest::newRow("every item back in its place, from the file") << 5000 << 3000 << -1 << true;
        QTest::newRow("tasks only") << 9000 << 0 << -1 << false;
        QTest::newRow("events only") << 0 << 9000 << -1 << false;
        QTest::newRow("a damaged first record") << 5000 << 3000 << 0 << false;
        QTest::newRow("a damaged last task") << 5000 << 3000 << 4999 << false;
        QTest::newRow("a damaged first event") << 5000 << 3000 << 5000 << false;
        QTest::newRow("a damaged last record") << 5000 << 3000 << 7999 << false;
        QTest::newRow("a damaged last record, from the file") << 5000 << 3000 << 7999 << true;
        QTest::newRow("a damaged last task of tasks only") << 9000 << 0 << 8999 << true;
    }

    // However many records the image holds, each comes back as the item it was made from, in
    // its place among the tasks or the events, and a reference out of range in any of them
    // refuses the whole image.
    void manyItems()
    {
        QFETCH(int, tasks);
        QFETCH(int, events);
        QFETCH(int, damaged);
        QFETCH(bool, fromFile);
        QTemporaryDir dir;
        const QString root = makeRoot(dir);
        StartImage::Contents c;
        QList<JVItem> taskList;
        for (int i = 0; i < tasks; ++i)
            taskList.append(fullItem(i));
        QList<JVItem> eventList;
        for (int i = 0; i < events; ++i) {
            // Numbers from 100000 on keep the events apart from the tasks, which stay below 9000.
            // An event that came back in a task's place would then have the wrong texts.
            JVItem event = fullItem(100000 + i);
            event.isTask = false;
            eventList.append(event);
        }
        c.tasks = ItemArray(taskList);
        c.events = ItemArray(eventList);
        c.day = QDate(2026, 3, 15);
        QByteArray data = image(root, c);
        QVERIFY(!data.isEmpty());
        if (damaged >= 0) {
            // The records follow the header; a record's title is its third text reference.
            constexpr qsizetype kRecordsAt = 8 + 4 + 4 + 8 + 32 + 32 + 32 + 8 + 8 + 8 + 8 + 4 * 16;
            const quint32 far = 0x7fff0000u;
            // A record takes 256 bytes. For record 5000 the title's start is at 216 + 5000 * 256 +
            // 16 = 1280232.
            std::memcpy(data.data() + kRecordsAt + qsizetype(damaged) * 256 + 2 * 8, &far, 4);
            const QByteArray sum =
                calstore::IndexFile::checksum(QByteArrayView(data).sliced(kRecordsAt));
            // Without the new sum the image would be refused for its checksum, and the references
            // would not be tested at all.
            std::memcpy(data.data() + kChecksumAt, sum.constData(), 32);
        }
        QString why;
        std::optional<StartImage::Contents> back;
        if (fromFile) {
            // The cache folder may not exist yet, and writeFile does not create it.
            QVERIFY(Paths::ensureFolder(Paths::cacheFolder()));
            writeFile(StartImage::pathFor(root), data);
            back = StartImage::load(root, c.day, &why);
            // The image lies in the cache folder and not in the temporary one, so it has to be
            // removed by hand. This comes before the checks below, which leave the test when they
            // fail.
            QFile::remove(StartImage::pathFor(root));
        } else {
            back =
                StartImage::parse(data, root, StartImage::storeStamps(root)->digest, c.day, &why);
        }
        if (damaged >= 0) {
            QVERIFY(!back);
            QVERIFY2(why.contains(QStringLiteral("reference out of range")), qPrintable(why));
            // A refused image has no contents, so the comparisons below must not run.
            return;
        }
        QVERIFY2(back, qPrintable(why));
        QCOMPARE(back->day, c.day);
        QCOMPARE(back->tasks.size(), c.tasks.size());
        QCOMPARE(back->events.size(), c.events.size());
        // Items are compared by index, so parts that were joined in the wrong order would fail
        // here even though the sizes agree.
        for (qsizetype i = 0; i < c.tasks.size(); ++i)
            QVERIFY2(sameFields(back->tasks.at(i), c.tasks.at(i)), qPrintable(QString::number(i)));
        for (qsizetype i = 0; i < c.events.size(); ++i)
            QVERIFY2(sameFields(back->events.at(i), c.events.at(i)),
                     qPrintable(QString::number(i)));
    }

    void refusesAnotherStoreOrDay_data()
    {
        QTest::addColumn<bool>("otherRoot");
        QTest::addColumn<bool>("otherFiles");
        QTest::addColumn<int>("dayShift");
        // In each row a single thing differs from what the image was made for, so the expected
        // reason belongs to that difference alone.
        QTest::addColumn<QString>("reason");
        QTest::newRow("another store root")
            << true << false << 0 << QStringLiteral("another store");
        QTest::newRow("other files") << false << true << 0 << QStringLiteral("stale");
        QTest::newRow("the next day") << false << false << 1 << QStringLiteral("another day");
        QTest::newRow("the day before") << false << false << -1 << QStringLiteral("another day");
    }

    void refusesAnotherStoreOrDay()
    {
        QFETCH(bool, otherRoot);
        QFETCH(bool, otherFiles);
        QFETCH(int, dayShift);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString root = makeRoot(dir);
        const StartImage::Contents c = contents();
        const QByteArray data = image(root, c);
        QByteArray digest = StartImage::storeStamps(root)->digest;
        // Flipping one bit of the digest stands for changed files. The files themselves stay as
        // they are, as parse compares the digest it is given.
        if (otherFiles)
            digest[0] = char(digest[0] ^ 1);
        QString why;
        const std::optional<StartImage::Contents> back =
            StartImage::parse(data, otherRoot ? root + QStringLiteral("2") : root, digest,
                              c.day.addDays(dayShift), &why);
        QVERIFY(!back);
        QVERIFY2(why.contains(reason), qPrintable(why));
    }

    void stampsFollowEveryChange_data()
    {
        QTest::addColumn<QByteArray>("change");
        QTest::newRow("same size, other bytes") << QByteArray("rewrite");
        QTest::newRow("rewritten with its old times") << QByteArray("oldtimes");
        QTest::newRow("a file added") << QByteArray("add");
        QTest::newRow("a file removed") << QByteArray("remove");
        QTest::newRow("a file renamed") << QByteArray("rename");
        QTest::newRow("replaced by a new file") << QByteArray("replace");
        QTest::newRow("a collection added") << QByteArray("collection");
        QTest::newRow("collection metadata changed") << QByteArray("metadata");
    }

    // Whatever another program does to the store's files, the digest the image is checked
    // against changes with it.
    void stampsFollowEveryChange()
    {
        QFETCH(QByteArray, change);
        QTemporaryDir dir;
        const QString root = makeRoot(dir);
        const QString a = root + QStringLiteral("/home/errands/a.ics");
        // Taken before the change, as both the digest and the newest change time are compared with
        // it at the end.
        const std::optional<StartImage::StoreStamps> before = StartImage::storeStamps(root);
        QVERIFY(before);
        if (change == "rewrite") {
            writeFile(a, "BEGIN:VCALENDAR\r\nZ\r\n");
        } else if (change == "oldtimes") {
            struct stat status;
            // The times must be read before the file is rewritten, since writing replaces its
            // modification time.
            QCOMPARE(::stat(QFile::encodeName(a).constData(), &status), 0);
            writeFile(a, "BEGIN:VCALENDAR\r\nZ\r\n");
            const struct timespec times[2] = {status.st_atim, status.st_mtim};
            // Size, access time and modification time are now as before. The system sets the
            // status change time itself, and utimensat cannot put it back, so the rewrite still
            // leaves a trace.
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(a).constData(), times, 0), 0);
        } else if (change == "add") {
            writeFile(root + QStringLiteral("/home/family/d.ics"), "X");
        } else if (change == "remove") {
            QVERIFY(QFile::remove(a));
        } else if (change == "rename") {
            QVERIFY(QFile::rename(a, root + QStringLiteral("/home/errands/z.ics")));
        } else if (change == "replace") {
            // The new file has the same content and size as the one it replaces. The rename puts
            // another file under the old name, so the digest must not rest on name and size alone.
            const QString fresh = root + QStringLiteral("/home/errands/.new");
            writeFile(fresh, "BEGIN:VCALENDAR\r\nA\r\n");
            QVERIFY(::rename(QFile::encodeName(fresh).constData(),
                             QFile::encodeName(a).constData()) == 0);
        } else if (change == "collection") {
            // The new collection is empty, so the folder has to count in the digest even though no
            // file was added.
            QVERIFY(QDir().mkpath(root + QStringLiteral("/home/work")));
        } else if (change == "metadata") {
            writeFile(root + QStringLiteral("/home/errands/displayname"), "Erranz");
        }
        const std::optional<StartImage::StoreStamps> after = StartImage::storeStamps(root);
        QVERIFY(after);
        QVERIFY(after->digest != before->digest);
        // Equal times are accepted, because file times move in steps and a quick change can fall
        // into the same one. The digest has to differ all the same.
        QVERIFY(after->newestChangeNs >= before->newestChangeNs);
        // Nothing changed: the same digest.
        QCOMPARE(StartImage::storeStamps(root)->digest, after->digest);
    }

    // An image is written only of items read more than the margin after the newest change; an
    // older image then goes, as it describes files that are no longer there.
    void writesOnlyWhatTheStampsCanTell()
    {
        QTemporaryDir dir;
        const QString root = makeRoot(dir);
        const StartImage::Contents c = contents();
        const qint64 newest = StartImage::storeStamps(root)->newestChangeNs;
        QString why;
        // One nanosecond past the margin is enough to write. The refused save further down is one
        // nanosecond short of it, so the two calls enclose the limit.
        QVERIFY(StartImage::save(root, newest + StartImage::kStampMarginNs + 1, c, &why));
        QVERIFY(QFile::exists(StartImage::pathFor(root)));
        std::optional<StartImage::Contents> back = StartImage::load(root, c.day, &why);
        QVERIFY2(back, qPrintable(why));
        QCOMPARE(back->tasks.size(), 3);

        // Read right after a change: the change might not show in the stamps.
        QVERIFY(!StartImage::save(root, newest + StartImage::kStampMarginNs - 1, c, &why));
        QVERIFY(why.contains(QStringLiteral("changed while")));
        // The refused save has also removed the image written above; leaving it would keep a file
        // that no longer describes the store.
        QVERIFY(!QFile::exists(StartImage::pathFor(root)));

        // Made by hand with such a reading time, it is refused when read.
        const std::optional<StartImage::StoreStamps> stamps = StartImage::storeStamps(root);
        // serialize does not refuse the early reading time itself, so parse has to apply the
        // margin again to an image that did not come through save.
        const QByteArray early = StartImage::serialize(root, *stamps, newest, c);
        QVERIFY(!StartImage::parse(early, root, stamps->digest, c.day, &why));
        QVERIFY(why.contains(QStringLiteral("changed while")));
    }

    // A file another program changed between two starts: the image of the first is not used.
    void loadRefusesAnImageOfOlderFiles()
    {
        QTemporaryDir dir;
        const QString root = makeRoot(dir);
        const StartImage::Contents c = contents();
        QString why;
        const qint64 newest = StartImage::storeStamps(root)->newestChangeNs;
        QVERIFY2(StartImage::save(root, newest + StartImage::kStampMarginNs + 1, c, &why),
                 qPrintable(why));
        QVERIFY2(StartImage::load(root, c.day, &why), qPrintable(why));
        // The new content is as long as the old one, 20 bytes, so a comparison of sizes would miss
        // the change.
        writeFile(root + QStringLiteral("/home/family/c.ics"), "BEGIN:VCALENDAR\r\nD\r\n");
        QVERIFY(!StartImage::load(root, c.day, &why));
        QVERIFY2(why.contains(QStringLiteral("stale")), qPrintable(why));
    }

    // The image is never read through a link (another program could point it anywhere).
    void loadRefusesALink()
    {
        QTemporaryDir dir;
        const QString root = makeRoot(dir);
        const StartImage::Contents c = contents();
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        // The link's target is a complete image that matches the root, its files and the day. Read
        // directly it would be accepted, so the link is the reason for the refusal.
        writeFile(elsewhere, image(root, c));
        QVERIFY(Paths::ensureFolder(Paths::cacheFolder()));
        // QFile::link does not replace an existing file, so whatever is at the path has to go
        // first.
        QFile::remove(StartImage::pathFor(root));
        QVERIFY(QFile::link(elsewhere, StartImage::pathFor(root)));
        QString why;
        QVERIFY(!StartImage::load(root, c.day, &why));
        QVERIFY(!why.isEmpty());
        // This removes the link and not the file it points to, which goes with the temporary
        // folder.
        QFile::remove(StartImage::pathFor(root));
    }

    // --- the item store's start

    void init()
    {
        clearStoredSettings();
        // Installed before each test, so that sessions start with recording services in place;
        // cleanup takes them out again.
        NotificationServices::install(std::make_shared<RecordingNotificationServices>());
        ListComputationServices::install(std::make_shared<RecordingListComputations>());
    }

    void cleanup()
    {
        NotificationServices::install(nullptr);
        ListComputationServices::install(nullptr);
    }

    // A start from the image shows exactly what a start from the store shows, and the store's
    // first fetch, finding the same items, publishes nothing again.
    void imageStartShowsWhatTheStoreShows()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        runUntilImageWritten(vdir.root());
        // A start that does not use the image, and its first fetch.
        Shown normal;
        {
            StoreSession session(vdir.root(), kNow);
            StoreBridge::shared().requestRemindersAccess([](bool, const QString &) {});
            session.launch();
            // Without useStartImage, a launch alone shows no tasks. They appear with the refresh,
            // which makes this session the measure for the one below.
            QCOMPARE(JVDB::shared().tasksArray().size(), 0);
            session.refresh();
            normal = shown();
        }
        // Two empty results would compare equal, so the fixture must give tasks, events and list
        // rows for the comparison to mean something.
        QVERIFY(!normal.tasks.isEmpty());
        QVERIFY(!normal.events.isEmpty());
        QVERIFY(!normal.listTasks.isEmpty());

        StoreSession session(vdir.root(), kNow);
        JVDB &store = JVDB::shared();
        // This has to come before launch, as the launch is what shows the image.
        store.useStartImage(true);
        StoreBridge::shared().requestRemindersAccess([](bool, const QString &) {});
        NotificationLog log;
        int confirmed = 0;
        // Connected before launch, so that a confirmation sent too early would be counted and the
        // expected count of one would fail.
        connect(&store, &JVDB::publishedTasksConfirmed, this, [&confirmed] { ++confirmed; });
        session.launch();
        // Painted from the image, before any fetch of the store: the same items and the same
        // rows of every list.
        QVERIFY(store.showsStartImage());
        QCOMPARE(log.fetchesStarted(), 0);
        QCOMPARE(log.publications(), 1);
        // Showing the image does not count as having published the store's tasks. That becomes
        // true with the first fetch, even when the fetch finds the same items and sends no new
        // publication.
        QVERIFY(!store.hasPublishedTasks());
        QVERIFY(sameShown(shown(), normal));

        session.refresh();
        QCOMPARE(log.fetchesStarted(), 1);
        QCOMPARE(log.publications(), 1); // the same items: no second publication
        QVERIFY(!store.showsStartImage());
        QVERIFY(store.hasPublishedTasks());
        QCOMPARE(confirmed, 1);
        QVERIFY(sameShown(shown(), normal));
    }

    void fileChangedBetweenStarts_data()
    {
        QTest::addColumn<QString>("path");
        // The content chooses the change: empty retitles the existing file, "-" removes it, and
        // other text is written as a new file. An empty title in the two columns after it means
        // that there is nothing to look for.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("goneTitle");
        QTest::newRow("a reminder retitled")
            << QStringLiteral("home/work/report.ics") << QByteArray()
            << QStringLiteral("Report sent") << QStringLiteral("Quarterly report");
        QTest::newRow("a reminder's file removed")
            << QStringLiteral("home/work/report.ics") << QByteArray("-") << QStringLiteral("")
            << QStringLiteral("Quarterly report");
        QTest::newRow("a reminder's file added")
            << QStringLiteral("home/work/new.ics")
            << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//EN\r\nBEGIN:VTODO\r\n"
                          "UID:brand-new\r\nDTSTAMP:20260101T080000Z\r\nSUMMARY:Brand new\r\n"
                          "END:VTODO\r\nEND:VCALENDAR\r\n")
            << QStringLiteral("Brand new") << QStringLiteral("");
    }

    // Another program changed a file between two starts: the start shows the file as it is
    // now, never the image of the last run.
    void fileChangedBetweenStarts()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, content);
        QFETCH(QString, shownTitle);
        QFETCH(QString, goneTitle);
        FixtureVdir vdir(QStringLiteral("golden"));
        runUntilImageWritten(vdir.root());
        if (content.isEmpty()) {
            QByteArray now = readFile(vdir.path(path));
            now.replace("SUMMARY:Quarterly report", "SUMMARY:Report sent");
            QVERIFY(vdir.write(path, now));
        } else if (content == "-") {
            QVERIFY(vdir.remove(path));
        } else {
            QVERIFY(vdir.write(path, content));
        }

        StoreSession session(vdir.root(), kNow);
        JVDB &store = JVDB::shared();
        store.useStartImage(true);
        StoreBridge::shared().requestRemindersAccess([](bool, const QString &) {});
        QStringList firstShown;
        bool first = true;
        // Takes the titles of the first publication alone, since a later one could hide that old
        // items were shown for a moment. `first` stays true if nothing is published, which is
        // checked after the refresh.
        connect(&store, &JVDB::tasksPublished, this, [&] {
            if (std::exchange(first, false))
                firstShown = titlesOf(store.tasksArray());
        });
        // The reason is logged during launch, so the capture has to start before it.
        LogCapture capture;
        session.launch();
        QVERIFY(!store.showsStartImage());
        // The reason matters as well as the refusal: an image that was absent or damaged would
        // also not be shown, but would not prove that the changed file was noticed.
        QVERIFY2(!logOf(capture.lines(), QStringLiteral("start image not used: stale")).isEmpty(),
                 qPrintable(capture.lines().join(QLatin1Char('\n'))));
        session.refresh();
        QVERIFY(!first);
        QVERIFY(shownTitle.isEmpty() || firstShown.contains(shownTitle));
        QVERIFY(goneTitle.isEmpty() || !firstShown.contains(goneTitle));
    }

    // A damaged image file: the start is a start without one.
    void damagedImageIsNotShown()
    {
        FixtureVdir vdir(QStringLiteral("golden"));
        runUntilImageWritten(vdir.root());
        const QString imagePath = StartImage::pathFor(vdir.root());
        QByteArray data = readFile(imagePath);
        // Shows that the file could be read, and puts its middle beyond byte 500, past the 216
        // bytes of the header. The flipped byte therefore falls in the part that the checksum
        // covers.
        QVERIFY(data.size() > 1000);
        data[data.size() / 2] = char(data[data.size() / 2] ^ 0x21);
        // The image is not among the store's files, so rewriting it leaves their stamps alone and
        // the expected reason is damage, not staleness.
        writeFile(imagePath, data);

        StoreSession session(vdir.root(), kNow);
        JVDB &store = JVDB::shared();
        store.useStartImage(true);
        StoreBridge::shared().requestRemindersAccess([](bool, const QString &) {});
        NotificationLog log;
        LogCapture capture;
        session.launch();
        QVERIFY(!store.showsStartImage());
        QCOMPARE(log.publications(), 0);
        QVERIFY(!logOf(capture.lines(), QStringLiteral("start image not used: damaged")).isEmpty());
        session.refresh();
        // The launch published nothing, so this one publication comes from the fetch.
        QCOMPARE(log.publications(), 1);
        QVERIFY(store.hasPublishedTasks());
    }

private:
    // The sessions share one fixed time, so an image written in one of them is for the right day
    // in the next.
    static inline const QDateTime kNow = localTime(2026, 3, 15, 10, 30);

    // What a user would see at one moment, copied out of the shared store so that it can be
    // compared after that session has ended. The rows of the lists are held as "list:title"
    // strings, in order, so a task in the wrong list or place shows up.
    struct Shown
    {
        ItemArray tasks;
        ItemArray events;
        QStringList listTasks;
    };

    static QStringList titlesOf(const ItemArray &items)
    {
        QStringList result;
        for (const JVItem &item : items)
            result << item.title;
        return result;
    }

    static Shown shown()
    {
        JVDB &store = JVDB::shared();
        Shown now{store.tasksArray(), store.eventsArray(), {}};
        for (const List &list : store.listsArray()) {
            // Lists without an identifier cannot be looked up, and those for which the store gives
            // no tasks add no rows.
            if (!list.identifier)
                continue;
            if (const std::optional<QList<JVItem>> tasks =
                    store.tasksForListIdentifier(*list.identifier)) {
                for (const JVItem &task : *tasks)
                    now.listTasks << *list.identifier + QLatin1Char(':') + task.title;
            }
        }
        return now;
    }

    static bool sameShown(const Shown &a, const Shown &b)
    {
        // The sizes must agree before the loops, which use the indexes of `a` on `b`.
        if (a.tasks.size() != b.tasks.size() || a.events.size() != b.events.size())
            return false;
        for (qsizetype i = 0; i < a.tasks.size(); ++i) {
            if (!sameFields(a.tasks.at(i), b.tasks.at(i)))
                return false;
        }
        for (qsizetype i = 0; i < a.events.size(); ++i) {
            if (!sameFields(a.events.at(i), b.events.at(i)))
                return false;
        }
        // QVERIFY reports just that the result was false, so differing rows are printed here.
        if (a.listTasks != b.listTasks)
            qWarning() << "list tasks" << a.listTasks << b.listTasks;
        return a.listTasks == b.listTasks;
    }

    // A run of the program that refreshes until its image is written (the fixture's files are
    // new, and an image is written only of items read well after their newest change).
    void runUntilImageWritten(const QString &root)
    {
        StoreSession session(root, kNow);
        JVDB &store = JVDB::shared();
        store.useStartImage(true);
        session.launch();
        session.refresh();
        const QString imagePath = StartImage::pathFor(root);
        // Each try fetches again and moves the session's time on by 1.5, then looks once more.
        // Repeating this is what gets the reading time past the margin after the fixture's newest
        // change.
        const auto written = [&] {
            if (QFile::exists(imagePath))
                return true;
            session.refresh();
            session.advance(1.5);
            return QFile::exists(imagePath);
        };
        // The macro returns from the function it stands in when the time runs out. Inside the
        // lambda it leaves just that, so the second wait still runs and the caller goes on with a
        // test already marked as failed.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(written(), 30000); }();
        // The session is kept until the index file exists too, so the starts that follow find both
        // files.
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(calstore::IndexFile::pathFor(root)), 30000);
        }();
    }
};

// A Q_OBJECT class declared in a source file needs its generated code included in that same file,
// after the class, which is why the .moc file comes last.
JV_TEST_MAIN(TestStartImage)
#include "tst_startimage.moc"
