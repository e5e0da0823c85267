// SPDX-License-Identifier: GPL-3.0-or-later

// The `calstore reminders` and `calstore events` commands read through the index kept between
// runs, and print the output they kept when the store is as they found it: their output must be
// exactly what a store connection lists, after any change another program made, with or without
// a usable index or kept output.

#include "testmain/TestMain.h"

#include "platform/calstore/CalendarStore.h"
#include "platform/calstore/IndexFile.h"
#include "platform/calstore/VdirLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <sys/time.h>

using namespace jv;
using namespace jv::calstore;

namespace {

QByteArray crlf(QByteArray lines)
{
    return lines.replace("\r\n", "\n").replace("\n", "\r\n");
}

QByteArray vtodo(const QByteArray &uid, const QByteArray &summary, const QByteArray &extra = {})
{
    const QByteArray uidLine = uid.isEmpty() ? QByteArray() : "UID:" + uid + "\n";
    return crlf("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Another client//EN\nBEGIN:VTODO\n" +
                uidLine + "DTSTAMP:20260101T090000Z\nSUMMARY:" + summary + "\n" + extra +
                "END:VTODO\nEND:VCALENDAR\n");
}

QByteArray vevent(const QByteArray &uid, const QByteArray &summary)
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T090000Z\r\nSUMMARY:" + summary +
           "\r\nDTSTART;TZID=Europe/Berlin:20260310T100000\r\n"
           "DTEND;TZID=Europe/Berlin:20260310T110000\r\nEND:VEVENT\r\n";
}

QByteArray calendarOf(const QByteArray &components)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another client//EN\r\n" + components +
           "END:VCALENDAR\r\n";
}

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(data), data.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets a file's times back, so that an index written now trusts its record (records of files
// changed in the seconds before the index was written are parsed again anyway).
void age(const QString &path)
{
    const struct timeval past[2] = {{1700000000, 0}, {1700000000, 0}};
    QVERIFY2(::utimes(QFile::encodeName(path).constData(), past) == 0, qPrintable(path));
}

QString cleanTitle(QString title);

// The line the command prints for a reminder the store lists, with Qt's own date formatting.
QString lineFor(const Reminder &reminder)
{
    QString due;
    if (reminder.dueDateComponents && reminder.dueDateComponents->isValid()) {
        const DateComponents &c = *reminder.dueDateComponents;
        due = c.isDateOnly()
                  ? c.date().toString(QStringLiteral("yyyy-MM-dd"))
                  : c.toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm"));
    }
    return QStringList({reminder.calendarItemIdentifier,
                        reminder.isCompleted ? QStringLiteral("done") : QStringLiteral("open"), due,
                        cleanTitle(reminder.title)})
        .join(QLatin1Char('\t'));
}

QString cleanTitle(QString title)
{
    for (QChar &c : title) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return title;
}

// Rewrites `from` in the file as `to`, of the same size, and puts the file's times back: only
// the status-change time tells.
void changeInPlace(const QString &path, const QByteArray &from, const QByteArray &to)
{
    const QByteArray before = readFile(path);
    QByteArray after = before;
    after.replace(from, to);
    QVERIFY(after != before);
    QCOMPARE(after.size(), before.size());
    writeFile(path, after);
    age(path);
}

// The line the command prints for an occurrence the store gives.
QString lineFor(const Event &event)
{
    const auto time = [&event](const QDateTime &moment) {
        return event.isAllDay ? moment.date().toString(QStringLiteral("yyyy-MM-dd"))
                              : moment.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm"));
    };
    return QStringList({event.calendarItemIdentifier, time(event.startDate), time(event.endDate),
                        cleanTitle(event.title)})
        .join(QLatin1Char('\t'));
}

// The window the event listings are compared over, as the command takes it and as the store.
const QStringList kWindow = {"2026-03-01", "2026-05-01T12:00"};

} // namespace

class TestCalstoreTool : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    QString m_toolCache; // the command's cache folder: its index lives there
    QString m_referenceCache;

    QString tasks() const { return m_root + "/acc/tasks"; }
    QString meetings() const { return m_root + "/acc/meetings"; }

    // Runs `body` with the cache folder of this process pointed at `folder`.
    template<typename Body>
    auto withCache(const QString &folder, Body body) const
    {
        const QByteArray before = qgetenv("JORVANE_CACHE_DIR");
        qputenv("JORVANE_CACHE_DIR", QFile::encodeName(folder));
        struct Restore
        {
            QByteArray value;
            ~Restore() { qputenv("JORVANE_CACHE_DIR", value); }
        } restore{before};
        return body();
    }

    QString indexPath() const
    {
        return withCache(m_toolCache, [&] { return IndexFile::pathFor(m_root); });
    }

    struct Run
    {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };

    QString journalPath() const
    {
        return withCache(m_toolCache, [&] { return IndexFile::journalPathFor(m_root); });
    }

    QString imagePath(const QString &kind) const
    {
        return m_toolCache + "/" + QFileInfo(indexPath()).fileName() + "." + kind + "-listing";
    }

    // The lines of the reminders listing kept per file.
    QString linesPath() const
    {
        return m_toolCache + "/" + QFileInfo(indexPath()).fileName() + ".reminders-lines";
    }

    Run calstore(const QStringList &arguments, const QString &zone = {},
                 const QString &cache = {}) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("JORVANE_CACHE_DIR", cache.isEmpty() ? m_toolCache : cache);
        if (!zone.isEmpty())
            environment.insert("TZ", zone);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(JV_BINARY_DIR "/tools/calstore/calstore"),
                      QStringList({"--root", m_root}) + arguments);
        Run run;
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
        return run;
    }

    // What `body` makes of a store connection of its own (it reads every file: its cache is
    // elsewhere).
    template<typename Body>
    QByteArray withReference(Body body) const
    {
        return withCache(m_referenceCache, [&] {
            QDir(m_referenceCache).removeRecursively();
            CalendarStore::Options options;
            options.root = m_root;
            options.watch = false;
            CalendarStore store(options);
            return body(store);
        });
    }

    QByteArray expected(bool all) const
    {
        return withReference([&](CalendarStore &store) {
            std::optional<QList<Reminder>> result;
            bool done = false;
            store.fetchReminders({}, [&](std::optional<QList<Reminder>> reminders) {
                result = std::move(reminders);
                done = true;
            });
            if (!QTest::qWaitFor([&] { return done; }, 20000))
                qWarning("the fetch did not complete");
            QByteArray text;
            for (const Reminder &reminder : result.value_or(QList<Reminder>())) {
                if (all || !reminder.isCompleted)
                    text += lineFor(reminder).toUtf8() + '\n';
            }
            return text;
        });
    }

    // What the store gives for the event window.
    QByteArray expectedEvents() const
    {
        return withReference([&](CalendarStore &store) {
            QByteArray text;
            const QDateTime from(QDate(2026, 3, 1), QTime(0, 0));
            const QDateTime to(QDate(2026, 5, 1), QTime(12, 0));
            for (const Event &event : store.events(from, to))
                text += lineFor(event).toUtf8() + '\n';
            return text;
        });
    }

    void compareListings()
    {
        for (bool all : {true, false}) {
            const Run run =
                calstore(all ? QStringList({"reminders", "--all"}) : QStringList({"reminders"}));
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.out, expected(all));
        }
        const Run run = calstore(QStringList({"events"}) + kWindow);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, expectedEvents());
        QVERIFY2(run.out.contains("\tWeekly sync, moved\n"), run.out.constData());
    }

    // Two accounts; UIDs found twice, within a list and across accounts; due dates of every
    // form; titles with line breaks, tabs and characters outside the BMP; a file with a task and
    // an event; an event calendar; an empty list; a file without UID and one that is no
    // calendar at all.
    void writeFixture()
    {
        writeFile(tasks() + "/displayname", "Tasks");
        writeFile(tasks() + "/order", "2");
        writeFile(tasks() + "/a.ics", vtodo("dup", "First holder", "DUE;VALUE=DATE:20260310\n"));
        writeFile(tasks() + "/b.ics",
                  vtodo("dup", "Second holder", "STATUS:COMPLETED\nCOMPLETED:20260301T080000Z\n"));
        writeFile(tasks() + "/c.ics", vtodo("c-1", "Line one\\nLine two\tTabbed \xf0\x9f\x98\x80"));
        writeFile(tasks() + "/d.ics",
                  vtodo("d-1", "Zoned", "DUE;TZID=America/New_York:20260310T170000\n"));
        writeFile(tasks() + "/e.ics", vtodo("e-1", "Floating", "DUE:20261025T023000\n"));
        writeFile(tasks() + "/f.ics", vtodo("f-1", "In UTC", "DUE:20260312T080000Z\n"));
        writeFile(tasks() + "/g.ics", vtodo("", "Without UID"));
        writeFile(tasks() + "/h.ics", "this is not a calendar\n");
        writeFile(m_root + "/acc/mixed/m.ics",
                  calendarOf(crlf("BEGIN:VTODO\nUID:m-1\nSUMMARY:Task beside an event\n"
                                  "DUE;VALUE=DATE:20260401\nEND:VTODO\n") +
                             vevent("m-2", "Event beside a task")));
        writeFile(meetings() + "/x.ics", calendarOf(vevent("x-1", "Meeting")));
        // A weekly series with one week moved and one left out, a day off, a floating time, a
        // UID found twice, and a series over the spring-forward night.
        writeFile(
            meetings() + "/w.ics",
            calendarOf(crlf("BEGIN:VEVENT\nUID:w-1\nDTSTAMP:20260101T090000Z\n"
                            "SUMMARY:Weekly\tsync\nDTSTART;TZID=Europe/Berlin:20260302T090000\n"
                            "DTEND;TZID=Europe/Berlin:20260302T093000\n"
                            "RRULE:FREQ=WEEKLY;COUNT=12\n"
                            "EXDATE;TZID=Europe/Berlin:20260316T090000\nEND:VEVENT\n"
                            "BEGIN:VEVENT\nUID:w-1\nDTSTAMP:20260101T090000Z\n"
                            "RECURRENCE-ID;TZID=Europe/Berlin:20260323T090000\n"
                            "SUMMARY:Weekly sync, moved\n"
                            "DTSTART;TZID=Europe/Berlin:20260324T140000\n"
                            "DTEND;TZID=Europe/Berlin:20260324T150000\nEND:VEVENT\n")));
        writeFile(meetings() + "/v.ics",
                  calendarOf(crlf("BEGIN:VEVENT\nUID:v-1\nDTSTAMP:20260101T090000Z\n"
                                  "SUMMARY:Day off\nDTSTART;VALUE=DATE:20260406\n"
                                  "DTEND;VALUE=DATE:20260408\nEND:VEVENT\n"
                                  "BEGIN:VEVENT\nUID:v-2\nDTSTAMP:20260101T090000Z\n"
                                  "SUMMARY:Wherever I am\nDTSTART:20260410T080000\n"
                                  "DTEND:20260410T090000\nEND:VEVENT\n")));
        writeFile(m_root + "/other/meetings/x.ics", calendarOf(vevent("x-1", "Meeting again")));
        writeFile(
            meetings() + "/n.ics",
            calendarOf(crlf("BEGIN:VEVENT\nUID:n-1\nDTSTAMP:20260101T090000Z\n"
                            "SUMMARY:Night shift\nDTSTART;TZID=Europe/Berlin:20260327T020000\n"
                            "DTEND;TZID=Europe/Berlin:20260327T040000\n"
                            "RRULE:FREQ=DAILY;COUNT=3\nEND:VEVENT\n")));
        QDir().mkpath(m_root + "/acc/empty");
        writeFile(m_root + "/other/list/order", "1");
        writeFile(m_root + "/other/list/o.ics", vtodo("dup", "Third holder"));
        writeFile(m_root + "/other/list/p.ics", vtodo("o-1", "Other"));
        for (const QString &folder :
             QStringList({tasks(), meetings(), m_root + "/acc/mixed", m_root + "/other/list",
                          m_root + "/other/meetings"})) {
            for (const QString &path : VdirLayout::itemFiles(folder))
                age(path);
        }
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_root = m_dir->path() + "/calendars";
        m_toolCache = m_dir->path() + "/toolcache";
        m_referenceCache = m_dir->path() + "/referencecache";
        QVERIFY(QFile::exists(QStringLiteral(JV_BINARY_DIR "/tools/calstore/calstore")));
        writeFixture();
    }

    // Every row lists once to write the index, changes something, and lists again.
    void listsWhatTheStoreLists_data()
    {
        QTest::addColumn<QString>("change");
        // What the second listing writes: nothing, the index's journal (a few files changed
        // over an index it can take), or a whole index.
        QTest::addColumn<QString>("written");

        QTest::newRow("nothing changed") << ""
                                         << "";
        QTest::newRow("no index") << "no index"
                                  << "index";
        QTest::newRow("file replaced by another program") << "replace"
                                                          << "journal";
        QTest::newRow("file changed in place, its times put back") << "in place"
                                                                   << "journal";
        QTest::newRow("file removed") << "remove"
                                      << "journal";
        QTest::newRow("file added") << "add"
                                    << "journal";
        QTest::newRow("file renamed") << "rename"
                                      << "journal";
        QTest::newRow("file renamed over another") << "rename over"
                                                   << "journal";
        QTest::newRow("event calendar gains a task") << "kind"
                                                     << "journal";
        QTest::newRow("event series changed in place, its times put back") << "series"
                                                                           << "journal";
        QTest::newRow("event file removed") << "remove event"
                                            << "journal";
        QTest::newRow("list added") << "new list"
                                    << "journal";
        QTest::newRow("list removed") << "remove list"
                                      << "journal";
        QTest::newRow("index with a flipped bit") << "flip"
                                                  << "index";
        QTest::newRow("index cut short") << "truncate"
                                         << "index";
        QTest::newRow("index of another version") << "version"
                                                  << "index";
        QTest::newRow("index of another root") << "root"
                                               << "index";
        QTest::newRow("not an index") << "garbage"
                                      << "index";
    }

    void listsWhatTheStoreLists()
    {
        QFETCH(QString, change);
        QFETCH(QString, written);
        QVERIFY(!QFile::exists(indexPath()));
        compareListings();
        QVERIFY(QFile::exists(indexPath()));
        QVERIFY(!QFile::exists(journalPath()));
        // Put the index's own time back a little, to see whether the next listing writes it.
        const struct timeval earlier[2] = {{1800000000, 0}, {1800000000, 0}};
        const auto setIndexTime = [&] {
            QVERIFY(::utimes(QFile::encodeName(indexPath()).constData(), earlier) == 0);
        };
        setIndexTime();

        QByteArray index = readFile(indexPath());
        const auto rewrite = [&](const QByteArray &bytes) {
            writeFile(indexPath(), bytes);
            setIndexTime();
        };
        // These rows are about the index: the kept outputs would stand in for it.
        if (QStringList({"no index", "flip", "truncate", "version", "root", "garbage"})
                .contains(change)) {
            QFile::remove(imagePath("reminders"));
            QFile::remove(imagePath("events"));
        }
        if (change == "no index") {
            QVERIFY(QFile::remove(indexPath()));
        } else if (change == "replace") {
            writeFile(tasks() + "/a.ics.new", vtodo("dup", "First holder, renamed"));
            QVERIFY(QFile::rename(tasks() + "/a.ics.new", tasks() + "/a.ics") ||
                    (QFile::remove(tasks() + "/a.ics") &&
                     QFile::rename(tasks() + "/a.ics.new", tasks() + "/a.ics")));
        } else if (change == "in place") {
            changeInPlace(tasks() + "/f.ics", "In UTC", "In utc");
        } else if (change == "remove") {
            QVERIFY(QFile::remove(tasks() + "/d.ics"));
        } else if (change == "series") {
            // The series now repeats daily.
            changeInPlace(meetings() + "/w.ics", "FREQ=WEEKLY;COUNT=12", "FREQ=DAILY;COUNT=120");
        } else if (change == "remove event") {
            QVERIFY(QFile::remove(m_root + "/other/meetings/x.ics"));
        } else if (change == "add") {
            writeFile(tasks() + "/0.ics", vtodo("dup", "Now first in path order"));
        } else if (change == "rename") {
            // The file keeps its inode and content: the record under its old path is not its own.
            QVERIFY(QFile::rename(tasks() + "/c.ics", tasks() + "/z.ics"));
        } else if (change == "rename over") {
            QVERIFY(QFile::remove(tasks() + "/a.ics"));
            QVERIFY(QFile::rename(tasks() + "/e.ics", tasks() + "/a.ics"));
        } else if (change == "kind") {
            writeFile(meetings() + "/y.ics", vtodo("y-1", "Task among meetings"));
        } else if (change == "new list") {
            writeFile(m_root + "/acc/added/n.ics", vtodo("n-1", "In a new list"));
        } else if (change == "remove list") {
            QVERIFY(QDir(m_root + "/other/list").removeRecursively());
        } else if (change == "flip") {
            index[index.size() / 2] = char(index[index.size() / 2] ^ 0x20);
            rewrite(index);
        } else if (change == "truncate") {
            rewrite(index.left(index.size() / 2));
        } else if (change == "version") {
            QByteArray body = index.left(index.size() - IndexFile::kChecksumSize);
            body[11] = char(body[11] - 1); // the low byte of the big-endian version
            rewrite(body + IndexFile::checksum(body));
        } else if (change == "root") {
            // A good index of another root, under this root's name.
            const QString savedRoot = m_root;
            m_root = m_dir->path() + "/elsewhere";
            writeFile(m_root + "/acc/list/z.ics", vtodo("z-1", "Elsewhere"));
            age(m_root + "/acc/list/z.ics");
            QCOMPARE(calstore({"reminders"}).exitCode, 0);
            const QByteArray other = readFile(indexPath());
            m_root = savedRoot;
            QVERIFY(!other.isEmpty());
            rewrite(other);
        } else if (change == "garbage") {
            rewrite(QByteArray(4096, 'x'));
        }

        const Run run = calstore({"reminders", "--all"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, expected(true));
        QCOMPARE(QFileInfo(indexPath()).lastModified().toSecsSinceEpoch() != 1800000000,
                 written == "index");
        QCOMPARE(QFile::exists(journalPath()), written == "journal");
        // The event listing reads the same index, as that listing left it.
        const Run events = calstore(QStringList({"events"}) + kWindow);
        QCOMPARE(events.exitCode, 0);
        QCOMPARE(events.out, expectedEvents());
        // And again, from the index just written (not from the kept outputs).
        QFile::remove(imagePath("reminders"));
        QFile::remove(imagePath("events"));
        QFile::remove(linesPath());
        compareListings();
    }

    // Every row lists (which keeps each file's lines), changes something, and lists again
    // without the kept output: the lines of the files as they were are taken, the others read.
    void keptLinesStandOnlyForTheirFiles_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("file replaced by another program") << "replace";
        QTest::newRow("file changed in place, its times put back") << "in place";
        QTest::newRow("file removed") << "remove";
        QTest::newRow("file added, its UID first in path order") << "add";
        QTest::newRow("file replaced by a link") << "link";
        QTest::newRow("file renamed") << "rename";
        QTest::newRow("lists reordered") << "order";
        QTest::newRow("another zone") << "zone";
        QTest::newRow("kept lines with a changed byte") << "flip";
        QTest::newRow("kept lines cut short") << "truncate";
        QTest::newRow("not kept lines") << "garbage";
        QTest::newRow("index removed") << "no index";
        QTest::newRow("index damaged, a file changed") << "damaged index";
        QTest::newRow("kept lines stand for the files as they were") << "forged";
        QTest::newRow("many files added") << "many";
        QTest::newRow("many files added, then one changed") << "many, then one";
        QTest::newRow("a change that folds the journal into the index") << "fold";
    }

    // The checksum of the index that the kept lines name (after their magic, version and key).
    static QByteArray linesIndex(const QByteArray &lines)
    {
        quint64 keySize = 0;
        if (lines.size() < 16)
            return {};
        std::memcpy(&keySize, lines.constData() + 8, sizeof keySize);
        const qsizetype at = qsizetype(16 + qFromLittleEndian(keySize) + 8);
        return lines.mid(at, IndexFile::kChecksumSize);
    }

    void keptLinesStandOnlyForTheirFiles()
    {
        QFETCH(QString, change);
        const QStringList all = {"reminders", "--all"};
        QCOMPARE(calstore(all).exitCode, 0);
        QVERIFY(QFile::exists(linesPath()));
        QFile::remove(imagePath("reminders"));
        const QByteArray lines = readFile(linesPath());
        QString zone;
        QByteArray want = expected(true);
        const auto damage = [&](const QByteArray &bytes) { writeFile(linesPath(), bytes); };
        if (change == "replace") {
            writeFile(tasks() + "/a.ics.new", vtodo("dup", "First holder, renamed"));
            QVERIFY(::rename(QFile::encodeName(tasks() + "/a.ics.new").constData(),
                             QFile::encodeName(tasks() + "/a.ics").constData()) == 0);
        } else if (change == "in place") {
            changeInPlace(tasks() + "/f.ics", "In UTC", "In utc");
        } else if (change == "remove") {
            QVERIFY(QFile::remove(tasks() + "/d.ics"));
        } else if (change == "add") {
            // The holders of "dup" after it get identifiers of their own.
            writeFile(tasks() + "/0.ics", vtodo("dup", "Now first in path order"));
        } else if (change == "link") {
            const QString elsewhere = m_dir->path() + "/c.ics";
            QVERIFY(QFile::copy(tasks() + "/c.ics", elsewhere));
            QVERIFY(QFile::remove(tasks() + "/c.ics"));
            QVERIFY(QFile::link(elsewhere, tasks() + "/c.ics"));
        } else if (change == "rename") {
            QVERIFY(QFile::rename(tasks() + "/c.ics", tasks() + "/z.ics"));
        } else if (change == "order") {
            QVERIFY(QFile::remove(tasks() + "/order"));
        } else if (change == "zone") {
            zone = "Asia/Tokyo";
            changeInPlace(tasks() + "/a.ics", "First holder", "First Holder");
        } else if (change == "flip") {
            // A title in the lines, the checksum left as it was.
            QByteArray bytes = lines;
            QVERIFY(bytes.contains("\tZoned\n"));
            bytes.replace("\tZoned\n", "\tZoneq\n");
            damage(bytes);
        } else if (change == "truncate") {
            damage(lines.left(lines.size() - 40));
        } else if (change == "garbage") {
            damage(QByteArray(4096, 'x'));
        } else if (change == "no index") {
            QVERIFY(QFile::remove(indexPath()));
        } else if (change == "damaged index") {
            QByteArray index = readFile(indexPath());
            index[index.size() / 2] = char(index[index.size() / 2] ^ 0x20);
            writeFile(indexPath(), index);
            changeInPlace(tasks() + "/f.ics", "In UTC", "In utc");
        } else if (change == "many" || change == "many, then one") {
            for (int i = 0; i <= 80; ++i) {
                const QString path = tasks() + QStringLiteral("/many-%1.ics").arg(i);
                writeFile(path, vtodo("many-" + QByteArray::number(i), "One of many"));
                age(path);
            }
        } else if (change == "fold") {
            // A record larger than the journal may grow: the index is written anew with it.
            const QByteArray notes = "DESCRIPTION:" + QByteArray(300 * 1024, 'n') + "\n";
            writeFile(tasks() + "/f.ics.new",
                      vtodo("f-1", "In UTC", "DUE:20260312T080000Z\n" + notes));
            age(tasks() + "/f.ics.new");
            QVERIFY(QFile::rename(tasks() + "/f.ics", tasks() + "/f.ics.old"));
            QVERIFY(QFile::rename(tasks() + "/f.ics.new", tasks() + "/f.ics"));
        } else if (change == "forged") {
            // The same change with the checksum made anew: the listing takes the lines as they
            // are, without reading the file or the index.
            QByteArray body = lines.left(lines.size() - IndexFile::kChecksumSize);
            QVERIFY(body.contains("\tZoned\n"));
            body.replace("\tZoned\n", "\tZoneq\n");
            damage(body + IndexFile::checksum(body));
            want.replace("\tZoned\n", "\tZoneq\n");
        }
        if (!zone.isEmpty()) {
            const QString elsewhere = m_dir->path() + "/emptycache";
            QDir(elsewhere).removeRecursively();
            want = calstore(all, zone, elsewhere).out;
            QVERIFY(!want.isEmpty());
        } else if (change != "forged") {
            want = expected(true);
        }

        const QByteArray linesBefore = readFile(linesPath());
        const Run run = calstore(all, zone);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, want);
        if (change == "no index" || change == "damaged index") {
            // The lines stood beside no index, or beside one that proves damaged when the
            // listing brings it up to date: the index is written whole again.
            const auto recorded = withCache(m_toolCache, [&] { return IndexFile::load(m_root); });
            QVERIFY(recorded);
            QCOMPARE(recorded->size(), 15);
        }
        if (change == "forged")
            return;
        // Lines that a few changed files leave standing are left as they are (those files are
        // read again); many, or an index written anew, make them again, beside that index.
        // (An index made again from the same files may be the same index, and its lines the same.)
        const QByteArray linesNow = readFile(linesPath());
        if (change != "no index" && change != "damaged index") {
            const bool few = !QStringList({"many", "many, then one", "fold", "zone", "flip",
                                           "truncate", "garbage"})
                                  .contains(change);
            QCOMPARE(linesNow == linesBefore, few);
        }
        QCOMPARE(linesIndex(linesNow), readFile(indexPath()).right(IndexFile::kChecksumSize));
        if (change == "many")
            QVERIFY(linesNow.contains("\tOne of many\n"));
        if (change == "many, then one") {
            // The index's journal carries the records of the files it held over a listing that
            // reads only the one file changed.
            changeInPlace(tasks() + "/f.ics", "In UTC", "In utc");
            want = expected(true);
            QCOMPARE(calstore(all).out, want);
            QCOMPARE(readFile(linesPath()), linesNow);
        }
        // The index (with its journal) records every file there is as it is, and no file gone.
        {
            const auto recorded =
                withCache(m_toolCache, [&] { return IndexFile::load(m_root, true); });
            QVERIFY(recorded);
            QSet<QString> paths;
            for (const IndexFile::Entry &entry : *recorded) {
                QVERIFY2(QFileInfo(entry.path).isFile() && !QFileInfo(entry.path).isSymLink(),
                         qPrintable(entry.path));
                const std::optional<FileStamp> stamp = FileStamp::of(entry.path);
                QVERIFY2(stamp && stamp->sameVersion(entry.file->stamp) &&
                             stamp->changedNs == entry.file->stamp.changedNs,
                         qPrintable(entry.path));
                paths.insert(entry.path);
            }
            if (change.startsWith("many")) {
                for (int i = 0; i <= 80; ++i)
                    QVERIFY(paths.contains(tasks() + QStringLiteral("/many-%1.ics").arg(i)));
            }
        }
        // The open ones are taken from the same lines.
        QFile::remove(imagePath("reminders"));
        QByteArray open;
        for (const QByteArray &line : want.split('\n')) {
            if (line.contains("\topen\t"))
                open += line + '\n';
        }
        QCOMPARE(calstore({"reminders"}, zone).out, open);
        // What the listing left behind (the index and the lines) stands for the store as it is.
        QFile::remove(imagePath("reminders"));
        QCOMPARE(calstore(all, zone).out, want);
        QFile::remove(imagePath("reminders"));
        QFile::remove(linesPath());
        QCOMPARE(calstore(all, zone).out, want);
    }

    // A listing after a change takes the lines it kept and formats the files read now: on one
    // thread when they are few, in blocks side by side when they are many. Either way it prints
    // what the store lists, also when a UID outside ASCII kept in the lines turns up again in a
    // file read now (which then gets an identifier of its own).
    void keptAndFormattedLinesListTheStore_data()
    {
        QTest::addColumn<int>("added");   // reminder files added before the first listing
        QTest::addColumn<int>("changed"); // of those, the last ones changed before the second
        QTest::newRow("one changed") << 8 << 1;
        QTest::newRow("one block changed") << 300 << 256;
        QTest::newRow("one past a block changed") << 300 << 257;
        QTest::newRow("every one changed, many blocks") << 700 << 700;
    }

    void keptAndFormattedLinesListTheStore()
    {
        QFETCH(int, added);
        QFETCH(int, changed);
        const auto pathOf = [this](int i) -> QString {
            return tasks() + QStringLiteral("/n-%1.ics").arg(i, 3, 10, QLatin1Char('0'));
        };
        // Before the added files in path order, so that it keeps the UID.
        writeFile(tasks() + "/k.ics", vtodo("\xc3\xbc-dup", "Kept holder"));
        age(tasks() + "/k.ics");
        for (int i = 0; i < added; ++i) {
            const QByteArray uid =
                QByteArray(i % 3 == 0 ? "\xc3\xa9t\xc3\xa9-" : "n-") + QByteArray::number(i);
            writeFile(pathOf(i), vtodo(uid, "Added " + QByteArray::number(i),
                                       i % 2 ? "DUE;VALUE=DATE:20260310\n" : ""));
            age(pathOf(i));
        }
        const QStringList all = {"reminders", "--all"};
        const Run first = calstore(all);
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(first.out, expected(true));
        QVERIFY(QFile::exists(linesPath()));
        QFile::remove(imagePath("reminders"));
        for (int i = added - changed; i < added; ++i) {
            const QByteArray uid =
                i == added - 1 ? QByteArray("\xc3\xbc-dup") : "n-changed-" + QByteArray::number(i);
            writeFile(pathOf(i) + ".new", vtodo(uid, "Changed \xc3\xa9 " + QByteArray::number(i),
                                                "DUE:20260312T080000Z\n"));
            QVERIFY(::rename(QFile::encodeName(pathOf(i) + ".new").constData(),
                             QFile::encodeName(pathOf(i)).constData()) == 0);
        }
        const Run second = calstore(all);
        QCOMPARE(second.exitCode, 0);
        const QByteArray want = expected(true);
        QVERIFY(want.contains("\xc3\xbc-dup\topen\t\tKept holder\n"));
        QCOMPARE(second.out, want);
        QFile::remove(imagePath("reminders"));
        QCOMPARE(calstore(all).out, want);
    }

    // Every row lists (which keeps the outputs), changes something, and lists again: the output
    // is what a listing without a kept output or an index prints.
    void keptOutputStandsOnlyForTheSameStore_data()
    {
        QTest::addColumn<QString>("change");
        // The second listing of reminders, and of events, prints the kept output.
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("keptEvents");

        QTest::newRow("nothing changed") << "" << true << true;
        QTest::newRow("lists reordered") << "order" << false << false;
        QTest::newRow("another zone") << "zone" << false << false;
        QTest::newRow("kept output with a flipped bit") << "flip" << false << false;
        QTest::newRow("kept output cut short") << "truncate" << false << false;
        QTest::newRow("not a kept output") << "garbage" << false << false;
        QTest::newRow("file changed just before the first listing") << "fresh" << false << false;
        QTest::newRow("another event window") << "window" << true << false;
    }

    void keptOutputStandsOnlyForTheSameStore()
    {
        QFETCH(QString, change);
        QFETCH(bool, kept);
        QFETCH(bool, keptEvents);
        if (change == "fresh") {
            // Changed within the seconds before the listings: not trusted. The file's time is set
            // a few minutes ahead, so that it is still that recent however slowly the listings run.
            const QString fresh = tasks() + "/f.ics";
            writeFile(fresh, vtodo("f-1", "Fresh", "DUE:20260312T080000Z\n"));
            const time_t soon = ::time(nullptr) + 600;
            const struct timeval ahead[2] = {{soon, 0}, {soon, 0}};
            QVERIFY(::utimes(QFile::encodeName(fresh).constData(), ahead) == 0);
        }
        const QStringList reminders = {"reminders", "--all"};
        QStringList events = QStringList({"events"}) + kWindow;
        const Run first = calstore(reminders);
        const Run firstEvents = calstore(events);
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(firstEvents.exitCode, 0);
        // The kept outputs' own times put back, to see whether the next listing writes them.
        const struct timeval earlier[2] = {{1800000000, 0}, {1800000000, 0}};
        for (const QString &kind : {QStringLiteral("reminders"), QStringLiteral("events")}) {
            QVERIFY2(QFile::exists(imagePath(kind)), qPrintable(kind));
            QVERIFY(::utimes(QFile::encodeName(imagePath(kind)).constData(), earlier) == 0);
        }
        const auto damage = [&](const std::function<QByteArray(QByteArray)> &how) {
            for (const QString &kind : {QStringLiteral("reminders"), QStringLiteral("events")}) {
                writeFile(imagePath(kind), how(readFile(imagePath(kind))));
                QVERIFY(::utimes(QFile::encodeName(imagePath(kind)).constData(), earlier) == 0);
            }
        };
        QString zone;
        if (change == "order") {
            QVERIFY(QFile::remove(tasks() + "/order")); // from first in its account to last
        } else if (change == "zone") {
            zone = "Asia/Tokyo";
        } else if (change == "flip") {
            damage([](QByteArray bytes) {
                bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
                return bytes;
            });
        } else if (change == "truncate") {
            damage([](QByteArray bytes) { return bytes.left(bytes.size() - 40); });
        } else if (change == "garbage") {
            damage([](QByteArray) { return QByteArray(4096, 'x'); });
        } else if (change == "window") {
            events = {"events", "2026-03-20", "2026-03-30"};
        }

        const Run second = calstore(reminders, zone);
        const Run secondEvents = calstore(events, zone);
        const QString elsewhere = m_dir->path() + "/emptycache";
        QDir(elsewhere).removeRecursively();
        const Run unkept = calstore(reminders, zone, elsewhere);
        const Run unkeptEvents = calstore(events, zone, elsewhere);
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(second.out, unkept.out);
        QCOMPARE(secondEvents.exitCode, 0);
        QCOMPARE(secondEvents.out, unkeptEvents.out);
        if (kept) // it says what the listing it keeps said of the files
            QCOMPARE(second.err, first.err);
        if (zone.isEmpty()) {
            QCOMPARE(second.out, expected(true));
        } else {
            QVERIFY(second.out != first.out); // the due times are shown in Tokyo's time
        }
        if (change == "window")
            QVERIFY(secondEvents.out != firstEvents.out);
        // A kept output that stood is not written again; one that did not is made anew.
        QCOMPARE(QFileInfo(imagePath("reminders")).lastModified().toSecsSinceEpoch() == 1800000000,
                 kept);
        QCOMPARE(QFileInfo(imagePath("events")).lastModified().toSecsSinceEpoch() == 1800000000,
                 keptEvents);
        // And the outputs kept now stand for the store as it is.
        if (change != "fresh") {
            QCOMPARE(calstore(reminders, zone).out, unkept.out);
            QCOMPARE(calstore({"reminders"}, zone).out,
                     calstore({"reminders"}, zone, elsewhere).out);
            QCOMPARE(calstore(events, zone).out, unkeptEvents.out);
        }
    }

    // Listings side by side, while another program changes a file between them: each prints
    // the store as one listing of it would, and what they keep stands for the store at the end.
    void listingsSideBySide()
    {
        QCOMPARE(calstore({"reminders", "--all"}).exitCode, 0);
        for (int round = 0; round < 3; ++round) {
            const QByteArray title = "Round " + QByteArray::number(round);
            writeFile(tasks() + "/c.ics", vtodo("c-1", title));
            age(tasks() + "/c.ics");
            const QByteArray want = expected(true);
            QList<std::shared_ptr<QProcess>> processes;
            for (int i = 0; i < 4; ++i) {
                auto process = std::make_shared<QProcess>();
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.insert("JORVANE_CACHE_DIR", m_toolCache);
                process->setProcessEnvironment(environment);
                process->start(QStringLiteral(JV_BINARY_DIR "/tools/calstore/calstore"),
                               {"--root", m_root, "reminders", "--all"});
                processes.append(process);
            }
            for (const auto &process : std::as_const(processes)) {
                QVERIFY(process->waitForFinished(120000));
                QCOMPARE(process->exitCode(), 0);
                QCOMPARE(process->readAllStandardOutput(), want);
            }
            QCOMPARE(calstore({"reminders", "--all"}).out, want);
        }
    }

    // A cache folder that cannot be made: every listing reads the files, lists them, and says
    // that it could keep nothing.
    void listsWithoutACacheFolder()
    {
        const QString blocked = m_dir->path() + "/blocked";
        writeFile(blocked, "a file where the cache folder would be");
        for (int round = 0; round < 2; ++round) {
            const Run run = calstore({"reminders", "--all"}, {}, blocked + "/cache");
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(run.out, expected(true));
            QVERIFY2(run.err.contains("cannot write the listing"), run.err.constData());
        }
    }

    // The index the command writes serves the store as well as its own: the store parses only
    // the files the index does not record as they are.
    void storeStartsFromTheCommandsIndex()
    {
        QCOMPARE(calstore({"reminders"}).exitCode, 0);
        const auto recorded = withCache(m_toolCache, [&] { return IndexFile::load(m_root); });
        QVERIFY(recorded);
        QCOMPARE(recorded->size(), 15); // the files that parse
        withCache(m_toolCache, [&] {
            CalendarStore::Options options;
            options.root = m_root;
            options.watch = false;
            CalendarStore store(options);
            QVERIFY(store.reminderWithIdentifier("o-1"));
            // Only the one that is not a calendar.
            QCOMPARE(int(store.parseCount()), 1);
        });
    }

    void unreadableRootFails()
    {
        const Run run = calstore({"--root", m_dir->path() + "/missing", "reminders"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.isEmpty());
    }
};

JV_TEST_MAIN(TestCalstoreTool)
#include "tst_calstoretool.moc"
