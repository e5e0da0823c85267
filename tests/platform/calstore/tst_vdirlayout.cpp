// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/calstore/Trash.h"
#include "platform/calstore/VdirLayout.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace jv;
using namespace jv::calstore;

namespace {

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(data);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t modeOf(const QString &path)
{
    struct stat st;
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

} // namespace

class TestVdirLayout : public QObject
{
    Q_OBJECT

private slots:
    void accountsAndCollectionsInDocumentedOrder()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        QDir().mkpath(root + "/zeta/only");
        QDir().mkpath(root + "/.vdirsyncer-status/x");
        QDir().mkpath(root + "/alpha/.git");
        writeFile(root + "/alpha/bravo/order", "20\n");
        writeFile(root + "/alpha/charlie/order", "3");
        writeFile(root + "/alpha/able/displayname", "First list\n");
        writeFile(root + "/alpha/delta/order", "not a number");

        const QList<VdirLayout::Account> accounts = VdirLayout(root).accounts();
        QCOMPARE(accounts.size(), 2);
        QCOMPARE(accounts[0].name, QStringLiteral("alpha"));
        QCOMPARE(accounts[1].name, QStringLiteral("zeta"));
        QStringList names;
        for (const auto &collection : accounts[0].collections)
            names.append(collection.name);
        // "order" first (lower first), then those without one by folder name.
        QCOMPARE(names, QStringList({"charlie", "bravo", "able", "delta"}));
        QCOMPARE(accounts[0].collections[2].metadata.displayName, QStringLiteral("First list"));
        QVERIFY(!accounts[0].collections[3].metadata.order);
        QVERIFY(!accounts[0].collections[0].marks);
    }

    void metadataValues_data()
    {
        QTest::addColumn<QByteArray>("color");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lower case") << QByteArray("#1a2b3c") << "#1A2B3C";
        QTest::newRow("with alpha") << QByteArray("#1A2B3CFF\n") << "#1A2B3C";
        QTest::newRow("short form") << QByteArray("#abc") << "";
        QTest::newRow("a name") << QByteArray("blue") << "";
    }

    void metadataValues()
    {
        QFETCH(QByteArray, color);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        writeFile(dir.path() + "/color", color);
        const auto metadata = VdirLayout::readMetadata(dir.path());
        QCOMPARE(metadata.color.value_or(QString()), expected);
        QVERIFY(!metadata.displayName);
    }

    void marksRoundTrip()
    {
        QTemporaryDir dir;
        const VdirLayout::Marks marks{EntityType::Event, CalendarType::CalDAV, true};
        writeFile(dir.path() + "/" + VdirLayout::kCollectionFile, VdirLayout::marksText(marks));
        QCOMPARE(VdirLayout::readMarks(dir.path()), std::optional(marks));
        QVERIFY(!VdirLayout::readMarks(dir.path() + "/nothing"));
    }

    void accountTypeIsInherited()
    {
        QTemporaryDir dir;
        writeFile(dir.path() + "/synced/.jorvane-account", "type=1\n");
        QDir().mkpath(dir.path() + "/synced/work");
        writeFile(dir.path() + "/synced/birthdays/.jorvane-collection", "type=4\n");
        const auto accounts = VdirLayout(dir.path()).accounts();
        QCOMPARE(accounts[0].type, CalendarType::CalDAV);
        QCOMPARE(accounts[0].collections[0].type, CalendarType::Birthday);
        QCOMPARE(accounts[0].collections[1].type, CalendarType::CalDAV);
    }

    void itemFilesSkipTemporaryAndForeignFiles()
    {
        QTemporaryDir dir;
        for (const char *name : {"b.ics", "a@host.ics", "c.ics.tmp", "notes.txt", "displayname",
                                 ".hidden.ics", "UPPER.ICS", ".ics"})
            writeFile(dir.path() + "/" + name, "x");
        QDir().mkpath(dir.path() + "/folder.ics");
        QStringList names;
        for (const QString &path : VdirLayout::itemFiles(dir.path()))
            names.append(QFileInfo(path).fileName());
        QCOMPARE(names, QStringList({".hidden.ics", "a@host.ics", "b.ics"}));
    }

    void namesThatAreNotUtf8AreLogged()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        for (const QByteArray &name :
             {QByteArray("/acc"), QByteArray("/acc/good"), QByteArray("/acc/list\xfe")})
            QVERIFY(::mkdir(QByteArray(root + name).constData(), 0700) == 0);
        for (const QByteArray &name :
             {QByteArray("/acc/good/ok.ics"), QByteArray("/acc/good/caf\xe9\x0a.ics")}) {
            const int fd = ::open(QByteArray(root + name).constData(), O_CREAT | O_WRONLY, 0600);
            QVERIFY(fd >= 0);
            ::close(fd);
        }

        static QStringList logged;
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &context, const QString &text) {
                logged.append(QString::fromLatin1(context.category) + ' ' + text);
            });
        const auto accounts = VdirLayout(dir.path()).accounts();
        const QStringList files = VdirLayout::itemFiles(dir.path() + "/acc/good");
        qInstallMessageHandler(previous);
        // QTemporaryDir cannot name these to remove them.
        ::unlink(QByteArray(root + "/acc/good/caf\xe9\x0a.ics").constData());
        ::rmdir(QByteArray(root + "/acc/list\xfe").constData());

        QCOMPARE(accounts.size(), 1);
        QCOMPARE(accounts[0].collections.size(), 1);
        QCOMPARE(accounts[0].collections[0].name, QStringLiteral("good"));
        QCOMPARE(files, QStringList({dir.path() + "/acc/good/ok.ics"}));
        QVERIFY2(logged.size() == 2, qPrintable(logged.join(" / ")));
        QVERIFY2(logged[0].startsWith("jv.calstore ") && logged[0].endsWith("list\\xfe"),
                 qPrintable(logged[0]));
        QVERIFY2(logged[1].startsWith("jv.calstore ") && logged[1].endsWith("caf\\xe9\\x0a.ics"),
                 qPrintable(logged[1]));
    }

    void fileNameForUid_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<bool>("keepsUid");
        QTest::newRow("plain") << "Task-42_b.c+d" << true;
        QTest::newRow("with @") << "a54c8a93@vm" << false;
        QTest::newRow("with slash") << "../escape" << false;
        QTest::newRow("with space") << "two words" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("leading dot") << ".profile" << false;
        QTest::newRow("too long") << QString(300, QLatin1Char('a')) << false;
    }

    void fileNameForUid()
    {
        QFETCH(QString, uid);
        QFETCH(bool, keepsUid);
        const QString name = VdirLayout::fileNameForUid(uid);
        QVERIFY(name.endsWith(".ics"));
        QVERIFY(!name.contains(QLatin1Char('/')));
        if (keepsUid)
            QCOMPARE(name, uid + ".ics");
        else
            QVERIFY(QUuid::fromString(name.chopped(4)).isNull() == false);
    }

    void sniffKinds_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("reminders");
        QTest::addColumn<bool>("events");
        QTest::newRow("todo") << QByteArray("BEGIN:VCALENDAR\nBEGIN:VTODO\nEND:VTODO\n") << true
                              << false;
        QTest::newRow("event") << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n") << false
                               << true;
        QTest::newRow("both") << QByteArray("BEGIN:VEVENT\nBEGIN:VTODO\n") << true << true;
        QTest::newRow("lower case")
            << QByteArray("begin:vcalendar\nbegin:vtodo\n") << true << false;
        QTest::newRow("journal") << QByteArray("BEGIN:VCALENDAR\nBEGIN:VJOURNAL\n") << false
                                 << false;
    }

    void sniffKinds()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, reminders);
        QFETCH(bool, events);
        QCOMPARE(VdirLayout::sniffKinds(text), (VdirLayout::Kinds{reminders, events}));
    }

    void initialLayoutHasOneListAndOneCalendar()
    {
        QTemporaryDir dir;
        const VdirLayout layout(dir.path());
        QVERIFY(layout.isEmpty());
        QDir().mkpath(dir.path() + "/.cache");
        QVERIFY(layout.isEmpty());
        QVERIFY(layout.createInitialLayout().ok());
        QVERIFY(!layout.isEmpty());
        const auto accounts = layout.accounts();
        QCOMPARE(accounts.size(), 1);
        QCOMPARE(accounts[0].collections.size(), 2);
        QList<EntityType> kinds;
        for (const auto &collection : accounts[0].collections) {
            QVERIFY(collection.marks);
            kinds.append(*collection.marks->kind);
            QVERIFY(collection.metadata.displayName);
            QVERIFY(collection.metadata.color);
        }
        QVERIFY(kinds.contains(EntityType::Reminder));
        QVERIFY(kinds.contains(EntityType::Event));
    }

    void writeMetadataTouchesOnlyChangedFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/list";
        VdirLayout::Metadata metadata;
        metadata.displayName = QStringLiteral("Groceries");
        metadata.color = QStringLiteral("#10A050");
        QVERIFY(VdirLayout::createCollection(dir.path(), "list", metadata,
                                             {EntityType::Reminder, std::nullopt, false})
                    .ok());
        QCOMPARE(readFile(path + "/displayname"), QByteArray("Groceries"));
        const auto nameStamp = FileStamp::of(path + "/displayname");

        metadata.color.reset();
        metadata.description = QStringLiteral("Weekly shopping");
        QVERIFY(VdirLayout::writeMetadata(path, metadata).ok());
        QCOMPARE(FileStamp::of(path + "/displayname"), nameStamp);
        QVERIFY(!QFile::exists(path + "/color"));
        QCOMPARE(readFile(path + "/description"), QByteArray("Weekly shopping"));
        QCOMPARE(VdirLayout::createCollection(dir.path(), "list", metadata, {}).error,
                 FileResult::Error::Conflict);
    }

    // --- AtomicFile ---

    void atomicWriteCreatesAndReplaces()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/item.ics";
        QVERIFY(AtomicFile::write(path, "first", std::nullopt).ok());
        QCOMPARE(readFile(path), QByteArray("first"));
        QVERIFY(!QFile::exists(path + ".tmp"));

        // A new file must not exist yet.
        const FileResult again = AtomicFile::write(path, "other", std::nullopt);
        QCOMPARE(again.error, FileResult::Error::Conflict);
        QCOMPARE(readFile(path), QByteArray("first"));

        const auto read = AtomicFile::read(path);
        QVERIFY(read);
        const FileResult replaced = AtomicFile::write(path, "second", read->stamp);
        QVERIFY(replaced.ok());
        QVERIFY(replaced.written);
        QCOMPARE(*replaced.written, *FileStamp::of(path));
        QCOMPARE(readFile(path), QByteArray("second"));
    }

    void atomicWriteRefusesAChangedFile()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/item.ics";
        writeFile(path, "ours");
        const auto read = AtomicFile::read(path);
        QVERIFY(read);
        // Another program replaces the file the way vdir clients do.
        writeFile(path + ".other", "theirs, longer");
        QVERIFY(::rename(QFile::encodeName(path + ".other"), QFile::encodeName(path)) == 0);

        const FileResult written = AtomicFile::write(path, "ours, edited", read->stamp);
        QCOMPARE(written.error, FileResult::Error::Conflict);
        QVERIFY(written.description.contains("another program"));
        QCOMPARE(readFile(path), QByteArray("theirs, longer"));
        QVERIFY(!QFile::exists(path + ".tmp"));
        QCOMPARE(AtomicFile::remove(path, read->stamp).error, FileResult::Error::Conflict);
        QVERIFY(QFile::exists(path));
    }

    void atomicWriteKeepsThePermissions()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/todoman-style@host.ics";
        writeFile(path, "private");
        QVERIFY(::chmod(QFile::encodeName(path), 0600) == 0);
        const auto read = AtomicFile::read(path);
        QVERIFY(AtomicFile::write(path, "still private", read->stamp).ok());
        QCOMPARE(modeOf(path), mode_t(0600));
    }

    void atomicWriteSurvivesAStaleTemporaryFile()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/item.ics";
        writeFile(path + ".tmp", "left behind by a crash");
        QVERIFY(AtomicFile::write(path, "new", std::nullopt).ok());
        QCOMPARE(readFile(path), QByteArray("new"));
    }

    // Another store starting on the same folder removes what crashed writers left, while our
    // writes go on: none of them is taken from under its writer.
    void atomicWritesSurviveACleanupBesideThem()
    {
        QTemporaryDir dir;
        std::atomic<bool> done{false};
        std::thread cleaner([&] {
            while (!done.load())
                AtomicFile::removeStaleTemporaryFiles(dir.path());
        });
        QStringList failures;
        for (int i = 0; i < 400; ++i) {
            const QString path = dir.path() + QStringLiteral("/item-%1.ics").arg(i);
            const FileResult result = AtomicFile::write(path, "written", std::nullopt);
            if (!result.ok() || readFile(path) != "written")
                failures << path + QStringLiteral(": ") + result.description;
        }
        done = true;
        cleaner.join();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }

    void atomicWriteReportsAMissingFolder()
    {
        QTemporaryDir dir;
        const FileResult result =
            AtomicFile::write(dir.path() + "/gone/item.ics", "x", std::nullopt);
        QVERIFY(!result.ok());
        QVERIFY(result.description.contains("gone/item.ics"));
    }

    void atomicRemove()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/item.ics";
        writeFile(path, "x");
        const auto read = AtomicFile::read(path);
        QVERIFY(AtomicFile::remove(path, read->stamp).ok());
        QVERIFY(!QFile::exists(path));
        QVERIFY(AtomicFile::remove(path, read->stamp).ok());
    }

    void readingAFifoDoesNotBlock()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/pipe.ics";
        QVERIFY(::mkfifo(QFile::encodeName(path), 0600) == 0);
        QString error;
        QVERIFY(!AtomicFile::read(path, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!FileStamp::of(path));
    }

    // A file of a folder other programs write, replaced whatever version it holds: a link,
    // a FIFO or a folder where the file belongs, or a folder of it that is a link, is left as
    // it is, the write fails and the log says so once; nothing is written elsewhere.
    void atomicReplaceNeverWritesThroughALink_data()
    {
        QTest::addColumn<QString>("found"); // what stands at "shared/data/file" before
        QTest::addColumn<bool>("written");
        QTest::newRow("nothing") << "none" << true;
        QTest::newRow("a regular file") << "file" << true;
        QTest::newRow("a link to a file outside") << "link" << false;
        QTest::newRow("a link to nowhere") << "dangling" << false;
        QTest::newRow("a FIFO") << "fifo" << false;
        QTest::newRow("a folder") << "folder" << false;
        QTest::newRow("its folder is a link outside") << "linkedFolder" << false;
    }

    void atomicReplaceNeverWritesThroughALink()
    {
        QFETCH(QString, found);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString shared = dir.path() + "/shared";
        const QString outside = dir.path() + "/outside";
        QVERIFY(QDir().mkpath(shared + "/data"));
        QVERIFY(QDir().mkpath(outside));
        const QString path = shared + "/data/file";
        const QString secret = outside + "/secret";
        writeFile(secret, "outside, untouched\n");
        const QByteArray native = QFile::encodeName(path);
        if (found == "file") {
            writeFile(path, "old");
            QCOMPARE(::chmod(native.constData(), 0640), 0);
        } else if (found == "link") {
            QVERIFY(QFile::link(secret, path));
        } else if (found == "dangling") {
            QVERIFY(QFile::link(outside + "/made", path));
        } else if (found == "fifo") {
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        } else if (found == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (found == "linkedFolder") {
            QVERIFY(QDir(shared + "/data").removeRecursively());
            QVERIFY(QFile::link(outside, shared + "/data"));
        }
        struct stat before;
        QCOMPARE(::lstat(QFile::encodeName(shared + "/data").constData(), &before), 0);
        ::lstat(native.constData(), &before);

        if (!written) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not written"));
            QTest::failOnWarning(QRegularExpression("is not written"));
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            const FileResult result = AtomicFile::replace(path, "new", shared);
            QCOMPARE(result.ok(), written);
            if (!written)
                QVERIFY2(
                    result.description.contains(found == "linkedFolder" ? shared + "/data" : path),
                    qPrintable(result.description));
        }
        QCOMPARE(readFile(secret), QByteArray("outside, untouched\n"));
        QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"secret"});
        QVERIFY(QDir(QFileInfo(path).absolutePath())
                    .entryList({AtomicFile::kTemporaryPrefix + "*"}, QDir::Hidden | QDir::Files)
                    .isEmpty());
        struct stat after;
        if (written) {
            QCOMPARE(readFile(path), QByteArray("new"));
            QVERIFY(!QFileInfo(path).isSymLink());
            const mode_t mask = ::umask(0);
            ::umask(mask);
            QCOMPARE(modeOf(path), found == "file" ? mode_t(0640) : mode_t(0666 & ~mask));
        } else if (found != "linkedFolder") {
            // Left as it was: the same kind of thing, the same inode.
            QCOMPARE(::lstat(native.constData(), &after), 0);
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        }
    }

    // --- Trash ---

    void trashKeepsTheOriginalPathAndDate()
    {
        ScopedManualClock clock(QDateTime(QDate(2026, 3, 14), QTime(10, 30, 5)));
        QTemporaryDir dir;
        const QString trashFolder = dir.path() + "/Trash";
        const Trash trash(trashFolder);
        const QString collection = dir.path() + "/my account/Work list";
        writeFile(collection + "/a.ics", "a");

        const Trash::Result first = trash.moveToTrash(collection);
        QVERIFY2(first.ok, qPrintable(first.error));
        QVERIFY(!QFile::exists(collection));
        QCOMPARE(first.trashedPath, trashFolder + "/files/Work list");
        QCOMPARE(readFile(first.trashedPath + "/a.ics"), QByteArray("a"));
        const QByteArray info = readFile(trashFolder + "/info/Work list.trashinfo");
        QVERIFY(info.startsWith("[Trash Info]\n"));
        const QByteArray pathLine = "\nPath=" + QUrl::toPercentEncoding(collection, "/") + "\n";
        QVERIFY(info.contains(pathLine));
        QVERIFY(info.contains("\nDeletionDate=2026-03-14T10:30:05\n"));

        // A second entry of the same name gets a name of its own.
        writeFile(collection + "/b.ics", "b");
        const Trash::Result second = trash.moveToTrash(collection);
        QVERIFY(second.ok);
        QVERIFY(second.trashedPath != first.trashedPath);
        QCOMPARE(readFile(second.trashedPath + "/b.ics"), QByteArray("b"));
        QCOMPARE(readFile(first.trashedPath + "/a.ics"), QByteArray("a"));
        QCOMPARE(QDir(trashFolder + "/info").entryList(QDir::Files).size(), 2);
    }

    void trashingSomethingMissingFails()
    {
        QTemporaryDir dir;
        const Trash::Result result = Trash(dir.path() + "/Trash").moveToTrash(dir.path() + "/no");
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
        QVERIFY(QDir(dir.path() + "/Trash/info").isEmpty());
    }
};

JV_TEST_MAIN(TestVdirLayout)
#include "tst_vdirlayout.moc"
