// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "actions/JVAction.h"
#include "editors/AttachmentEditServices.h"
#include "editors/AttachmentFolders.h"
#include "editors/AttachmentStrip.h"
#include "itemstore/JVData.h"
#include "platform/media/AttachmentMediaProbe.h"
#include "support/EngineEdits.h"
#include "window/PaneOperations.h"
#include "window/PaneState.h"

#include <QDir>
#include <QDirIterator>
#include <QScopeGuard>
#include <QSignalSpy>

using namespace jv;
using namespace jv::test;

namespace {

// Creates the missing parent folders first, so a test can name a deep path in one step, and
// replaces a file that is already there. A failed mkpath is not reported by itself but shows as a
// failed open. True means that all bytes were taken; the file is closed on return, before the
// caller looks at the folder.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that is missing or cannot be opened reads as empty, just as an empty file does. Comparing
// with non-empty bytes therefore checks the file's existence as well.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below a folder, relative to it.
QStringList filesBelow(const QString &folder)
{
    QStringList result;
    // Hidden files count too, so a stray dot file would show in a comparison. A link to a file is
    // listed under its own name, while linked folders are not entered. Folders themselves are not
    // listed, so an empty one goes unnoticed here.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        result << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order; sorting lets two listings be compared directly.
    result.sort();
    return result;
}

} // namespace

// The attachment folders: safe folder names, nothing removed outside an item's own folder, and
// a deleted task's files brought back by undo.
class TestAttachmentFolders : public QObject
{
    Q_OBJECT

private:
    // A member of the test object, so it is in place before the first test function runs and goes
    // only after the last one.
    ProcessStateGuard m_state{Wiring::ItemStore};

private slots:
    // Qt Test calls this before each test function and again before each data row, so settings
    // stored by one row do not reach the next.
    void init() { clearStoredSettings(); }

    // `kept` says whether the identifier may serve as the folder name unchanged. The refused ones
    // must still get a usable name, which folderNames() checks for both kinds.
    void folderNames_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a todoman UID") << "plants-0001" << true;
        QTest::newRow("a UID with a host") << "4F0C1A2B-77@example.org" << true;
        QTest::newRow("parent folders") << "../.." << false;
        QTest::newRow("one parent") << ".." << false;
        QTest::newRow("a path") << "a/b" << false;
        QTest::newRow("a backslash") << "a\\b" << false;
        // Put together from parts because a plain C string would end at the NUL and the row would
        // test just "a".
        QTest::newRow("a NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << false;
        QTest::newRow("hidden") << ".config" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("a space") << "my task" << false;
    }
    void folderNames()
    {
        QFETCH(QString, identifier);
        QFETCH(bool, kept);
        const QString name = AttachmentFolders::folderName(identifier);
        // Compares two truths, so the row fails both when a harmless identifier is altered and
        // when a dangerous one is let through.
        QCOMPARE(name == identifier, kept);
        QVERIFY(!name.isEmpty());
        QVERIFY(!name.contains(QLatin1Char('/')));
        QVERIFY(!name.startsWith(QLatin1Char('.')));
        QVERIFY(!name.contains(QChar(0)));
        // The same identifier always finds the same folder; different ones different folders.
        QCOMPARE(AttachmentFolders::folderName(identifier), name);
        // Guards against one shared fallback name for all refused identifiers: ".." and "..x" must
        // not meet in one folder, or two items would share their attachments.
        if (!kept)
            QVERIFY(name != AttachmentFolders::folderName(identifier + QLatin1Char('x')));
    }

    // Paths and identifiers that point outside the item's folder delete nothing.
    void pathSafety_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("path"); // relative to the sandbox; "@" is the item's folder
        QTest::addColumn<bool>("removed");
        QTest::newRow("the item's own file") << "task-1"
                                             << "@/photo.png" << true;
        QTest::newRow("climbing out with ..") << "task-1"
                                              << "@/../task-2/keep.txt" << false;
        QTest::newRow("another item's file") << "task-1"
                                             << "Attachments/task-2/keep.txt" << false;
        QTest::newRow("a file beside the folders") << "task-1"
                                                   << "outside.txt" << false;
        QTest::newRow("a link out of the folder") << "task-1"
                                                  << "@/link.txt" << false;
        QTest::newRow("the folder itself") << "task-1"
                                           << "@" << false;
        // Joined unchecked to the root, "../.." would name the parent of the sandbox, and
        // outside.txt does lie below that. A plain "is it below the folder" test would then allow
        // the removal, so the identifier has to be made harmless first.
        QTest::newRow("identifier ../..") << "../.."
                                          << "outside.txt" << false;
        // The same trap one level lower: Attachments/.. is the sandbox itself, which contains the
        // other item's file.
        QTest::newRow("identifier ..") << ".."
                                       << "Attachments/task-2/keep.txt" << false;
        QTest::newRow("a missing file") << "task-1"
                                        << "@/gone.png" << false;
    }
    void pathSafety()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, path);
        QFETCH(bool, removed);
        QTemporaryDir sandbox;
        const QString root = sandbox.path() + QStringLiteral("/Attachments");
        AttachmentFolders folders(root, sandbox.path() + QStringLiteral("/held"));
        // For the identifiers with dots this is the folder under their replaced name, not a path
        // that climbs out of the root.
        const QString own = folders.folderFor(identifier);
        QVERIFY(writeFile(root + QStringLiteral("/task-1/photo.png"), "png"));
        QVERIFY(writeFile(root + QStringLiteral("/task-2/keep.txt"), "keep"));
        QVERIFY(writeFile(sandbox.path() + QStringLiteral("/outside.txt"), "outside"));
        // The link lies inside the item's folder but leads out of it, so its path alone looks
        // acceptable; only following it shows where it ends.
        QVERIFY(QFile::link(sandbox.path() + QStringLiteral("/outside.txt"),
                            root + QStringLiteral("/task-1/link.txt")));
        // Taken after all files and the link exist, so any later difference comes from the
        // removal.
        const QStringList before = filesBelow(sandbox.path());

        // A row with "@" becomes an absolute path in the item's folder; the others are taken from
        // the sandbox. For example "@/photo.png" ends as <sandbox>/Attachments/task-1/photo.png,
        // and "outside.txt" as <sandbox>/outside.txt.
        QString target = path;
        target.replace(QLatin1Char('@'), own);
        if (!target.startsWith(QLatin1Char('/')))
            target = sandbox.path() + QLatin1Char('/') + target;
        QCOMPARE(folders.removeFile(identifier, target), removed);

        // The whole sandbox is compared, not just the target: at most the one named file may be
        // gone, and a refusal that still deleted something elsewhere would be caught.
        QStringList expected = before;
        if (removed)
            expected.removeAll(QDir(sandbox.path()).relativeFilePath(target));
        QCOMPARE(filesBelow(sandbox.path()), expected);
        QVERIFY(QFile::exists(sandbox.path() + QStringLiteral("/outside.txt")));
        // Removing the whole folder of an unsafe identifier touches nothing either.
        if (identifier.startsWith(QLatin1Char('.'))) {
            // Reached for the two identifiers made of dots. No folder was created for them, so
            // there is nothing to remove and the answer is false.
            QVERIFY(!folders.removeAll(identifier));
            QCOMPARE(filesBelow(sandbox.path()), expected);
        }
    }

    // A preview shows the stored names that are files inside the item's folder, here or in the
    // sync folder's attachments, in their stored order; nothing outside them.
    void previewPaths_data()
    {
        QTest::addColumn<QStringList>("stored"); // "#" is the sandbox
        QTest::addColumn<QStringList>("shown");  // "@" the item's folder, "%" its synced folder
        QTest::newRow("a name in the item's folder")
            << QStringList{"photo.png"} << QStringList{"@/photo.png"};
        QTest::newRow("a name only in the synced folder")
            << QStringList{"synced.pdf"} << QStringList{"%/synced.pdf"};
        QTest::newRow("an absolute path inside")
            << QStringList{"#/Attachments/task-1/photo.png"} << QStringList{"@/photo.png"};
        QTest::newRow("climbing out with ..") << QStringList{"../task-2/keep.txt"} << QStringList{};
        QTest::newRow("an absolute path outside") << QStringList{"#/outside.txt"} << QStringList{};
        QTest::newRow("a link out of the folder") << QStringList{"link.txt"} << QStringList{};
        QTest::newRow("a missing file") << QStringList{"gone.png"} << QStringList{};
        // The synced file comes first in the result because it was stored first. A search that
        // listed the item's own folder before the synced one would give the two names the wrong
        // way round.
        QTest::newRow("order kept, the bad ones left out")
            << QStringList{"synced.pdf", "../task-2/keep.txt", "photo.png", "gone.png"}
            << QStringList{"%/synced.pdf", "@/photo.png"};
    }
    void previewPaths()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, shown);
        QTemporaryDir sandbox;
        const QString root = sandbox.path() + QStringLiteral("/Attachments");
        const QString sync = sandbox.path() + QStringLiteral("/sync");
        const QByteArray previousSync = qgetenv("JORVANE_SYNC_DIR");
        qputenv("JORVANE_SYNC_DIR", sync.toUtf8());
        // The variable belongs to the whole process, and a failed check returns from the function
        // early. The guard puts the earlier value back on either way out.
        const auto restore = qScopeGuard([&] { qputenv("JORVANE_SYNC_DIR", previousSync); });
        // Below the sync folder the attachments sit under Documents/Attachments, with the same
        // folder name for the item as in the local root.
        const QString synced = sync + QStringLiteral("/Documents/Attachments/task-1");
        QVERIFY(writeFile(root + QStringLiteral("/task-1/photo.png"), "png"));
        QVERIFY(writeFile(root + QStringLiteral("/task-2/keep.txt"), "keep"));
        QVERIFY(writeFile(synced + QStringLiteral("/synced.pdf"), "pdf"));
        QVERIFY(writeFile(sandbox.path() + QStringLiteral("/outside.txt"), "outside"));
        QVERIFY(QFile::link(sandbox.path() + QStringLiteral("/outside.txt"),
                            root + QStringLiteral("/task-1/link.txt")));
        AttachmentFolders folders(root, sandbox.path() + QStringLiteral("/held"));

        // QFETCH made local copies of both lists, so the placeholders can be replaced in place
        // without touching the row's data.
        for (QString &entry : stored)
            entry.replace(QLatin1Char('#'), sandbox.path());
        for (QString &path : shown) {
            path.replace(QLatin1Char('@'), folders.folderFor(QStringLiteral("task-1")));
            path.replace(QLatin1Char('%'), synced);
        }
        QCOMPARE(folders.previewPaths(QStringLiteral("task-1"), stored), shown);
    }

    // The strip refuses a listed path outside the item's folder, even as the only one.
    void stripDeletesOnlyInsideTheFolder()
    {
        QTemporaryDir sandbox;
        const QString root = sandbox.path() + QStringLiteral("/Attachments");
        AttachmentFolders folders(root, sandbox.path() + QStringLiteral("/held"));
        QVERIFY(writeFile(root + QStringLiteral("/task-1/a.txt"), "a"));
        QVERIFY(writeFile(sandbox.path() + QStringLiteral("/outside.txt"), "outside"));
        AttachmentStrip strip(JVData::shared());
        strip.setFolders(folders);
        // Replaced by a stub that just answers true, so the test depends on nothing outside the
        // sandbox.
        strip.revealFile = [](const QString &) { return true; };
        // With a single entry listed, deleting it is the case that otherwise takes the whole
        // folder along, as the end of this test shows. Here neither the outside file nor task-1
        // with its a.txt may go.
        strip.setItem(QStringLiteral("task-1"), {sandbox.path() + QStringLiteral("/outside.txt")});
        QSignalSpy failed(&strip, &AttachmentStrip::failed);
        QVERIFY(!strip.deleteAttachmentConfirmed(0));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(filesBelow(sandbox.path()),
                 (QStringList{QStringLiteral("Attachments/task-1/a.txt"),
                              QStringLiteral("outside.txt")}));

        // One of two removes that file; the only one left takes the folder with it.
        QVERIFY(writeFile(root + QStringLiteral("/task-1/b.txt"), "b"));
        // The list is read from disk again so that it holds both files. Index 0 is a.txt, which is
        // why b.txt is the one left below.
        strip.setItem(QStringLiteral("task-1"), folders.files(QStringLiteral("task-1")));
        QVERIFY(strip.deleteAttachmentConfirmed(0));
        QCOMPARE(folders.files(QStringLiteral("task-1")),
                 QStringList{root + QStringLiteral("/task-1/b.txt")});
        strip.setItem(QStringLiteral("task-1"), folders.files(QStringLiteral("task-1")));
        QVERIFY(strip.deleteAttachmentConfirmed(0));
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/task-1")));
        // value() gives an empty list for an absent key too, so this accepts both a removed entry
        // and an emptied one.
        QCOMPARE(JVData::shared().attachmentsData().value(QStringLiteral("task-1")), QStringList());
    }

    // Adds two files called notes.zip from different folders. The first keeps its name, the second
    // becomes "notes 2.zip" with the number before the extension, and the contents show that
    // neither overwrote the other.
    void addKeepsBothFilesOfOneName()
    {
        QTemporaryDir sandbox;
        AttachmentFolders folders(sandbox.path() + QStringLiteral("/Attachments"),
                                  sandbox.path() + QStringLiteral("/held"));
        QVERIFY(writeFile(sandbox.path() + QStringLiteral("/in/notes.zip"), "one"));
        QVERIFY(writeFile(sandbox.path() + QStringLiteral("/in2/notes.zip"), "two"));
        QVERIFY(folders.add(QStringLiteral("t"), sandbox.path() + QStringLiteral("/in/notes.zip")));
        QVERIFY(
            folders.add(QStringLiteral("t"), sandbox.path() + QStringLiteral("/in2/notes.zip")));
        const QStringList files = folders.files(QStringLiteral("t"));
        QCOMPARE(files.size(), 2);
        const QString folder = folders.folderFor(QStringLiteral("t"));
        QCOMPARE(readAll(folder + QStringLiteral("/notes.zip")), QByteArray("one"));
        QCOMPARE(readAll(folder + QStringLiteral("/notes 2.zip")), QByteArray("two"));
        // A source that does not exist must be refused with a message, since a bare false would
        // leave the caller nothing to show.
        QString error;
        QVERIFY(
            !folders.add(QStringLiteral("t"), sandbox.path() + QStringLiteral("/none"), &error));
        QVERIFY(!error.isEmpty());
    }

    // Deleting a task with an attachment holds its folder; undo brings back the .ics file and
    // the attachment under the restored task's identifier.
    void deleteAndUndoBringsBackTheFile()
    {
        clearStoredSettings();
        JVAction::reset();
        FixtureCopy vdir(QStringLiteral("editors/vdir"));
        StoreSession session(vdir.root(), localTime(2027, 1, 12, 9, 0), Wiring::All);
        const QString root = AttachmentFolders::defaultRoot();
        // Installed before the shared JVAction is created and the session launched, so the
        // attachment handling is already there when the first edit runs.
        EditNeighbourServices::install(std::make_shared<AttachmentEditServices>(JVData::shared()));
        JVAction::shared();
        session.launch();
        session.refresh();

        const QString tasks = vdir.path(QStringLiteral("home/tasks"));
        // A missing task becomes a default item with an empty identifier, so the check below fails
        // cleanly instead of the test reading an empty optional.
        const JVItem plants =
            JVDB::shared().taskWithTitle(QStringLiteral("Water the plants")).value_or(JVItem());
        QVERIFY(!plants.identifier.isEmpty());
        // The folder is named after the external identifier, passed through folderName() as the
        // code under test does.
        const QString photo = root + QLatin1Char('/') +
                              AttachmentFolders::folderName(plants.externalIdentifier) +
                              QStringLiteral("/fern.png");
        QVERIFY(writeFile(photo, "fern"));
        // The file was written behind the program's back; publish() makes the shared data list it,
        // as the next check confirms.
        AttachmentFolders().publish(JVData::shared(), plants.externalIdentifier);
        QCOMPARE(JVData::shared().attachmentsData().value(plants.externalIdentifier),
                 QStringList{photo});

        PaneOperations(jv::test::engineEdits()).deleteItems({plants}, nullptr, nullptr);
        // The deletion is forced through, then time is moved on and pending work settled, so the
        // files are looked at only once the change has reached the disk.
        JVAction::shared().runActionForce(true);
        session.advance(20);
        settle();
        QVERIFY(!QFile::exists(tasks + QStringLiteral("/plants.ics")));
        QVERIFY(!QFile::exists(photo));

        QVERIFY(JVAction::shared().undoManager().undo());
        settle();
        session.advance(20);
        settle();
        // The undo is itself an edit that has to be written out, so the same forcing and waiting
        // follows before the store is read again.
        JVAction::shared().runActionForce(true);
        session.advance(20);
        settle();
        session.refresh();

        // Looked up by title, because the restored task need not have its old identifier. From
        // here on the test uses the identifier of the task it found.
        const JVItem restored =
            JVDB::shared().taskWithTitle(QStringLiteral("Water the plants")).value_or(JVItem());
        QVERIFY(!restored.identifier.isEmpty());
        // Exactly one file: the undo must neither lose the task nor write it twice.
        QCOMPARE(QDir(tasks).entryList({QStringLiteral("*.ics")}).size(), 1);
        const QStringList files = AttachmentFolders().files(restored.externalIdentifier);
        QCOMPARE(files.size(), 1);
        QCOMPARE(QFileInfo(files.first()).fileName(), QStringLiteral("fern.png"));
        QCOMPARE(readAll(files.first()), QByteArray("fern"));
        // The files on disk and the list in the shared data have to agree, or the attachment would
        // be there without being shown.
        QCOMPARE(JVData::shared().attachmentsData().value(restored.externalIdentifier), files);
        JVAction::reset();
    }

    // A film or sound the installed decoders cannot read (or no decoder at all, as on a bare
    // test machine) still answers once, within the time limit, and the cell stays empty.
    void mediaProbeAnswersForAnUnreadableFilm()
    {
        QTemporaryDir sandbox;
        // The capital extension is deliberate: further down the strip must still take this file
        // for a video, and as its content is plain text, only the name can tell it that.
        const QString film = sandbox.filePath(QStringLiteral("Clip.MOV"));
        QVERIFY(writeFile(film, "not a film"));
        AttachmentMediaProbe probe;
        // Connected before start(), since an answer given during that call would otherwise be
        // missed.
        QSignalSpy finished(&probe, &AttachmentMediaProbe::finished);
        probe.start(film, true);
        // The answer may come at once (the file is refused while it is opened).
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, AttachmentMediaProbe::timeLimitMs + 2000);
        QVERIFY(finished.first().at(1).value<QImage>().isNull());
        // A short wait for a second answer, such as an error that follows the first report; the
        // count must stay at one.
        QTest::qWait(50);
        QCOMPARE(finished.size(), 1);

        AttachmentStrip strip(JVData::shared());
        strip.setItem(QStringLiteral("t"), {film});
        QCOMPARE(strip.kindAt(0), AttachmentCells::Kind::Video);
        // NaN stands for an unknown length and must give an empty caption, not a number made from
        // it.
        strip.setMediaInfo(0, QImage(), std::nan(""));
        QCOMPARE(strip.captionAt(0), QString());
        strip.setItem(QStringLiteral("t"), {sandbox.filePath(QStringLiteral("memo.m4a"))});
        // 75.4 seconds lose their fraction and become 1 minute and 15 seconds, hence "1:15". The
        // memo.m4a file is never created; the caption comes from the length handed in here.
        strip.setMediaInfo(0, QImage(), 75.4);
        QCOMPARE(strip.captionAt(0), QStringLiteral("1:15"));
    }

    // Held folders of an earlier run can no longer be undone and go at the next start.
    void heldFoldersGoAtTheNextStart()
    {
        QTemporaryDir sandbox;
        AttachmentFolders folders(sandbox.path() + QStringLiteral("/Attachments"),
                                  sandbox.path() + QStringLiteral("/held"));
        QVERIFY(writeFile(sandbox.path() + QStringLiteral("/Attachments/t/a.txt"), "a"));
        // Holding moves the folder from the attachments to the held root, which the next line
        // confirms by finding a.txt there.
        QVERIFY(folders.hold(QStringLiteral("t")));
        QVERIFY(QFile::exists(sandbox.path() + QStringLiteral("/held/t/a.txt")));
        // Creating the services is what counts as the next start: the constructor alone clears the
        // held folder, with no further call.
        AttachmentEditServices services(JVData::shared(), folders);
        QVERIFY(!QFile::exists(sandbox.path() + QStringLiteral("/held/t")));
        // With nothing held any more, restoring under another identifier has to report failure
        // instead of claiming a folder it could not bring back.
        QVERIFY(!folders.restore(QStringLiteral("t"), QStringLiteral("u")));
    }
};

// The .moc file is included after this because the Q_OBJECT class is defined in a .cpp file, so
// its generated code has to be compiled here.
JV_TEST_MAIN(TestAttachmentFolders)
#include "tst_attachmentfolders.moc"
