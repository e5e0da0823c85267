// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "editors/AttachmentFolders.h"
#include "itemstore/CalendarColorCache.h"
#include "itemstore/ContainerFileWriter.h"
#include "itemstore/ContainerFiles.h"
#include "itemstore/FocusPeriodFiles.h"
#include "model/JVFormatter.h"
#include "pages/GoalsDocument.h"
#include "platform/DateFormatter.h"
#include "platform/WidgetReloadStamp.h"
#include "rendering/ReportDayFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>

using namespace jv;
using namespace jv::test;

namespace {

// The warnings logged while a writer runs.
QStringList g_warnings;
// Set by initTestCase to the handler that was in place before, used by keepWarnings to pass
// messages on and by cleanupTestCase to put it back.
QtMessageHandler g_previousHandler = nullptr;

// Runs for every Qt message while installed. Only warnings are kept, but every message goes on to
// the previous handler, so the test log still shows them.
void keepWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg)
        g_warnings.append(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// An unreadable file and an empty one both give an empty array, so a comparison only proves
// something when the expected bytes are not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY in here returns from this helper only: the failure is recorded, but the caller
// carries on with its next line.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// One writer of the sync or app-group folder: the file it writes (relative to the test's
// home, "sync/..." or "group/...") and what it reports (true: written).
struct Writer
{
    QString file;
    // True alone does not prove a write. Some entries have no result to pass on and return true
    // regardless; for those the test relies on a logged warning that names the file.
    std::function<bool(const QString &home)> write;
    // A writer that picks a free name leaves a taken one alone and writes beside it.
    bool writesBesideATakenName = false;
};

const QDate kDay(2026, 3, 15);
// Both names the expected focus file and fills the record's startTime, so the two have to stay the
// same value.
const qint64 kFocusStart = 795000000;

// Builds a fresh table on each call. The data function takes the row names from its keys and the
// test looks its writer up by that name, so a new entry gets its three rows without further
// changes.
QHash<QString, Writer> writers()
{
    QHash<QString, Writer> all;
    // The result of write is negated here: a value that converts to true counts as a failure.
    all.insert(QStringLiteral("report day file"),
               {QStringLiteral("sync/Documents/Reports/data/") + ReportDayFile::fileName(kDay),
                [](const QString &) {
                    ReportItem row;
                    row.identifier = QStringLiteral("task-1");
                    row.title = QStringLiteral("Six lemons");
                    row.completionDateInt = 795000000;
                    return !ReportDayFile::write(kDay, {row});
                }});
    all.insert(QStringLiteral("goals"),
               {QStringLiteral("sync/Documents/Goals.json"), [](const QString &) {
                    GoalsDocument goals;
                    goals.setData({{QStringLiteral("all"), QVariantMap{{QStringLiteral("overview"),
                                                                        QStringLiteral("Run")}}}});
                    return goals.save();
                }});
    // The file name is worked out from the clock when the table is built, while saveTodayData is
    // given no path, so both have to fall on the same day for the test to find the file.
    all.insert(
        QStringLiteral("Today data"),
        {QStringLiteral("sync/Documents/Today/") +
             JVFormatter::shared().fileNameDateFormatter().string(Clock::today().startOfDay()) +
             QStringLiteral(".json"),
         [](const QString &) {
             JVData data;
             JVDataTestAccess(data).currentTodayData() = {
                 {QStringLiteral("startNotes"), QStringLiteral("Plan the garden")}};
             JVDataTestAccess(data).currentTodayDataNeedSave() = true;
             data.saveTodayData();
             return true;
         }});
    // The final true marks this as a writer that goes beside a taken name, so it is expected to
    // succeed even when a link or FIFO is in the way.
    all.insert(
        QStringLiteral("focus record"),
        {QStringLiteral("sync/Documents/Focus/") + FocusPeriodFiles::recordFileName(kFocusStart),
         [](const QString &) {
             return FocusPeriodFiles::saveFocusRecord(
                 {{QStringLiteral("startTime"), kFocusStart},
                  {QStringLiteral("endTime"), kFocusStart + 1500}});
         },
         true});
    all.insert(QStringLiteral("attachment copy"),
               {QStringLiteral("sync/Documents/Attachments/task-1/photo.jpg"),
                [](const QString &home) {
                    // The source lies outside the sync folder and has the same file name as the
                    // expected copy, which is what makes the link or FIFO a taken name for it.
                    const QString source = home + QStringLiteral("/photo.jpg");
                    writeFile(source, "picture bytes");
                    const AttachmentFolders folders(
                        home + QStringLiteral("/sync/Documents/Attachments"),
                        home + QStringLiteral("/held"));
                    return folders.add(QStringLiteral("task-1"), source).has_value();
                },
                true});
    all.insert(
        QStringLiteral("completed tasks"),
        {QStringLiteral("group/data/") + ContainerFiles::kCompletedTasks, [](const QString &) {
             JVItem task;
             task.identifier = QStringLiteral("task-1");
             task.title = QStringLiteral("Six lemons");
             task.isTask = true;
             task.isCompleted = true;
             return JVDB::writeCompletedTasks({task}, {});
         }});
    all.insert(
        QStringLiteral("calendar colour cache"),
        {QStringLiteral("group/data/") + ContainerFiles::kCalendarCache, [](const QString &) {
             // The colours are emptied before and after the save, as this writer runs for three
             // rows in one process and no row should start with what the last one left.
             JVDataTestAccess shared;
             shared.diskCachedCalendarColor().clear();
             shared.cachedCalendarColor() = {{QStringLiteral("calendar-1"), QColor(Qt::red)}};
             saveCalendarColorCache();
             shared.cachedCalendarColor().clear();
             shared.diskCachedCalendarColor().clear();
             return true;
         }});
    // An empty item array is enough, but the file must still come out with some content, because
    // the test asks for a size above zero.
    all.insert(QStringLiteral("widget archive"),
               {QStringLiteral("group/data/") + ContainerFiles::kTasks, [](const QString &home) {
                    ContainerFileWriter writer;
                    writer.write(home + QStringLiteral("/group/data"),
                                 {{ContainerFiles::kTasks, ItemArray{}, std::nullopt}});
                    return true;
                }});
    all.insert(QStringLiteral("widget reload request"),
               {QStringLiteral("group/data/widgets-reload.json"),
                [](const QString &) { return WidgetReloadStamp::request({}); }});
    return all;
}

} // namespace

// Every writer of a file in the sync folder or the app-group folder, which other computers and
// programs write too, with its file made a link to a file outside them or a FIFO, as a sync
// tool may bring: the outside file keeps every byte, the link and the FIFO are left as they
// are, and the writer says its write failed (or writes under a name of its own); with nothing
// there it writes.
class TestSharedFolderWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { g_previousHandler = qInstallMessageHandler(keepWarnings); }
    void cleanupTestCase() { qInstallMessageHandler(g_previousHandler); }

    // Makes one row for each pair of writer and obstacle: nine writers and three states give 27
    // rows, with names such as "goals, fifo".
    void aWriteNeverFollowsALink_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("found"); // none, link, fifo
        QStringList names = writers().keys();
        // QHash keys come in no fixed order; sorting keeps the row order the same from run to run.
        names.sort();
        for (const QString &name : std::as_const(names)) {
            for (const char *found : {"none", "link", "fifo"})
                QTest::addRow("%s, %s", qPrintable(name), found)
                    << name << QString::fromLatin1(found);
        }
    }

    void aWriteNeverFollowsALink()
    {
        QFETCH(QString, writer);
        QFETCH(QString, found);
        const Writer chosen = writers().value(writer);
        QTemporaryDir home;
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("sync"))));
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("group/data"))));
        // Must be set before the writer runs, since most writers get no path from the test. The
        // scope guard below clears both variables even when a failed check returns early.
        qputenv("JORVANE_SYNC_DIR", QFile::encodeName(home.filePath(QStringLiteral("sync"))));
        qputenv("JORVANE_GROUP_DIR", QFile::encodeName(home.filePath(QStringLiteral("group"))));
        const auto unset = qScopeGuard([] {
            qunsetenv("JORVANE_SYNC_DIR");
            qunsetenv("JORVANE_GROUP_DIR");
        });
        const QString path = home.filePath(chosen.file);
        const QString outside = home.filePath(QStringLiteral("outside/secret.json"));
        const QByteArray secret = "{\"outside\": \"every byte of it\"}\n";
        writeFile(outside, secret);
        // Neither QFile::link nor mkfifo creates missing folders, so the parent has to exist
        // first.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        // The FIFO never gets a reader, so a writer that opened it with a plain blocking open
        // would hang here instead of failing.
        if (found == QLatin1String("link"))
            QVERIFY(QFile::link(outside, path));
        else if (found == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

        // Cleared last, so that only warnings from the writer itself are counted.
        g_warnings.clear();
        const bool reported = chosen.write(home.path());
        const bool warned = std::any_of(g_warnings.cbegin(), g_warnings.cend(),
                                        [&](const QString &line) { return line.contains(path); });
        // For example, the "Today data" writer returns true even when blocked; a warning
        // containing the path turns that into false.
        const bool written = reported && !warned;

        QCOMPARE(readFile(outside), secret);
        struct stat st;
        // lstat looks at the name itself. With stat, a link would be followed and appear as the
        // regular file outside.
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        if (found == QLatin1String("none")) {
            QVERIFY(written);
            QVERIFY(S_ISREG(st.st_mode));
            QVERIFY(st.st_size > 0);
            return;
        }
        // With a link in place, "goals" must report false, while "focus record" must report true
        // because it picks another name.
        QCOMPARE(written, chosen.writesBesideATakenName);
        if (found == QLatin1String("link")) {
            QVERIFY(S_ISLNK(st.st_mode));
            QCOMPARE(QFileInfo(path).symLinkTarget(), outside);
        } else {
            // A writer that renamed a finished temporary file over this name would leave a regular
            // file and fail here.
            QVERIFY(S_ISFIFO(st.st_mode));
        }
    }
};

JV_TEST_MAIN(TestSharedFolderWrites)
#include "tst_sharedfolderwrites.moc"
