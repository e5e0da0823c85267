// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_storewriter_support.h"

#include "itemstore/SyncWriterServices.h"
#include "model/PerItemData.h"
#include "storewriter/ReminderMigrations.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace jv;
using namespace jv::test;

namespace {

// Runs the two migrations of old reminder data against files of a test session and checks what
// ends up on disk. One job turns the jv3 block in a reminder's notes into per-item settings and
// checklist lines; the other moves the URL property into the notes. Each test starts a job on the
// shared StoreWriter, then reads the .ics files, the settings dictionary and the logs that stand
// in for the upload service and the loading window. The handler results are read straight after
// the call, while window closing and alerts are checked only after the session clock is advanced.
const QDateTime kNow = localTime(2026, 3, 15, 10, 30);

// Counts upload requests and leaves every other service to the default implementation.
class UploadLog : public DefaultSyncWriterServices
{
public:
    void uploadTasks() override { ++tasks; }
    int tasks = 0;
};

// The loading sheet: when it was asked to close and what it offered to copy.
class WindowLog : public QObject, public MigrationWindow
{
public:
    QObject *windowObject() override { return this; }
    void closeView() override { ++closed; }
    void offerMovedLinks(const QString &summary) override { offered.append(summary); }

    int closed = 0;
    QStringList offered;
};

// Records what a job reports. Calls add up when one Handler serves several jobs, while result
// holds only the latest answer. Since result starts as false, a failure is told from a callback
// that never came by calls.
struct Handler
{
    int calls = 0;
    bool result = false;
    // The returned function keeps a pointer to this Handler, so the Handler must stay in place and
    // outlive any job holding the callback.
    std::function<void(bool)> callback()
    {
        return [this](bool ok) {
            ++calls;
            result = ok;
        };
    }
};

// One reminder's entry in the per-item dictionary, or an empty map when it has none. Tests compare
// the whole map, so an unexpected extra key fails them too.
QVariantMap perItemEntry(const QString &identifier)
{
    return JVUser::shared().dictionary(PerItemData::kKey).value(identifier).toMap();
}

} // namespace

// Fixture with a new session and upload log for each test function.
class TestMigrations : public QObject
{
    Q_OBJECT

    std::unique_ptr<WriterSession> m_session;
    // Shared with the installed services, so the count can still be read after the session is
    // gone.
    std::shared_ptr<UploadLog> m_uploads;

    // Needs a live session: a test that resets m_session must not call this afterwards.
    QString path(const QString &relative) const { return m_session->vdir().path(relative); }

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    // Settings are cleared and the upload log installed before the session is created, so the
    // session never starts with the previous test's services.
    void init()
    {
        ItemStoreInstances::reset();
        clearStoredSettings();
        m_uploads = std::make_shared<UploadLog>();
        SyncWriterServices::install(m_uploads);
        m_session = std::make_unique<WriterSession>(QStringLiteral("legacy"), kNow);
    }

    // Undoes init() in reverse: the session goes first, while its services are still installed.
    // Resetting an already empty m_session is harmless, which the test without a store relies on.
    void cleanup()
    {
        m_session.reset();
        SyncWriterServices::install(nullptr);
    }

    void theChecksSeeWhatIsLeft()
    {
        StoreWriter &edit = StoreWriter::shared();
        QVERIFY(edit.needsJV3FieldConversion());
        QVERIFY(edit.needsURLFieldMove());
        Handler handler;
        edit.convertJV3FieldWithHandler(handler.callback());
        edit.moveURLFieldWithHandler(handler.callback());
        // The checks are asked again only after a refresh, once both jobs have written their
        // files.
        m_session->session().refresh();
        QVERIFY(!edit.needsJV3FieldConversion());
        QVERIFY(!edit.needsURLFieldMove());
    }

    void dataBlocksBecomePerItemDataAndChecklists()
    {
        const QByteArray untouched = readFile(path("home/inbox/late.ics"));
        const QByteArray link = readFile(path("home/work/link.ics"));
        Handler handler;
        StoreWriter::shared().convertJV3FieldWithHandler(handler.callback());
        QCOMPARE(handler.calls, 1);
        QVERIFY(handler.result);
        // One upload request for the whole job, although several reminders were converted.
        QCOMPARE(m_uploads->tasks, 1);

        const QByteArray milk = readFile(path("home/inbox/milk.ics"));
        QVERIFY(!milk.contains("jv3"));
        const QString notes = linesNamed(milk, "DESCRIPTION").join(QString());
        QVERIFY(notes.startsWith(QStringLiteral("DESCRIPTION:Two litres")));
        // The doubled backslash stands for the two characters \n, iCalendar's escaped line break,
        // not for a real one.
        QVERIFY(notes.endsWith(QStringLiteral("\\n[x] Skimmed\\n[ ] Oat")));
        // A due date alone gets no start: other programs would show it as one.
        QCOMPARE(linesNamed(milk, "DTSTART"), QStringList());
        QCOMPARE(linesNamed(milk, "X-SOMETHING-ELSE"), QStringList{"X-SOMETHING-ELSE:kept"});
        QCOMPARE(perItemEntry("legacy-milk"), (QVariantMap{{"After", 1}, {"Sort", 3}}));

        // A start after the due date becomes the due date.
        const QByteArray snooze = readFile(path("home/inbox/snooze.ics"));
        QCOMPARE(linesNamed(snooze, "DTSTART"),
                 QStringList{"DTSTART;TZID=Europe/Berlin:20260321T180000"});
        QCOMPARE(perItemEntry("legacy-snooze"),
                 (QVariantMap{{"AutoSnoozeTimes", 3}, {"AutoSnoozeMinutes", 15}}));

        // Without a due date the start stays as it is.
        const QByteArray undated = readFile(path("home/work/undated.ics"));
        QCOMPARE(linesNamed(undated, "DTSTART"),
                 QStringList{"DTSTART;TZID=Europe/Berlin:20260330T080000"});
        QCOMPARE(linesNamed(undated, "DESCRIPTION"), QStringList{"DESCRIPTION:Desk\\n"});
        // A value of 0 is stored like any other rather than dropped as a default.
        QCOMPARE(perItemEntry("legacy-undated"), (QVariantMap{{"Sort", 0}}));

        // A reminder without a block is not saved, whatever its dates.
        QCOMPARE(readFile(path("home/inbox/late.ics")), untouched);
        QCOMPARE(readFile(path("home/work/link.ics")), link);
    }

    void urlsMoveIntoTheNotes()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("the user's own"));
        const QByteArray milk = readFile(path("home/inbox/milk.ics"));
        auto window = std::make_shared<WindowLog>();
        StoreWriter::shared().moveURLFieldInLoadingWindow(window);

        // Three shapes of notes: existing text gets the URL on a new line, a reminder in the
        // second case ends up with the URL alone, and the third keeps a line break in front of it.
        QCOMPARE(linesNamed(readFile(path("home/work/recipe.ics")), "DESCRIPTION"),
                 QStringList{"DESCRIPTION:One line\\nhttps://example.org/recipes/42?serves=4"});
        QCOMPARE(linesNamed(readFile(path("home/work/link.ics")), "DESCRIPTION"),
                 QStringList{"DESCRIPTION:https://example.org/article"});
        QCOMPARE(linesNamed(readFile(path("home/work/empty.ics")), "DESCRIPTION"),
                 QStringList{"DESCRIPTION:\\nhttps://example.org/talk"});
        for (const char *file :
             {"home/work/recipe.ics", "home/work/link.ics", "home/work/empty.ics"})
            QVERIFY(linesNamed(readFile(path(file)), "URL").isEmpty());
        // The URL job leaves this reminder byte for byte as it was, its unconverted jv3 block
        // included.
        QCOMPARE(readFile(path("home/inbox/milk.ics")), milk);

        // The moved links are offered to copy; the clipboard is the user's.
        QCOMPARE(window->offered.size(), 1);
        const QString summary = window->offered.first();
        const QStringList blocks{
            QStringLiteral("Try the recipe\nhttps://example.org/recipes/42?serves=4\n\n"),
            QStringLiteral("Read the article\nhttps://example.org/article\n\n"),
            QStringLiteral("Watch the talk\nhttps://example.org/talk\n\n")};
        // Files may be visited in any order, so the blocks are looked up one by one. Their
        // lengths, 56 + 46 + 41 = 143, must then equal the summary's, which rules out any further
        // text.
        qsizetype length = 0;
        for (const QString &block : blocks) {
            QVERIFY2(summary.contains(block), qPrintable(summary));
            length += block.size();
        }
        QCOMPARE(summary.size(), length);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own"));

        // Brackets the delay: the window is still open at 1.9 and has closed once by 2.1.
        m_session->advance(1.9);
        QCOMPARE(window->closed, 0);
        m_session->advance(0.2);
        QCOMPARE(window->closed, 1);
    }

    void theCombinedJobRunsBoth()
    {
        auto window = std::make_shared<WindowLog>();
        StoreWriter::shared().convertJV3FieldAndMoveURLFieldInLoadingWindow(window);
        QVERIFY(!readFile(path("home/inbox/milk.ics")).contains("jv3"));
        QVERIFY(linesNamed(readFile(path("home/work/link.ics")), "URL").isEmpty());
        m_session->advance(2.1);
        // The window closes once for the pair of jobs, not once for each.
        QCOMPARE(window->closed, 1);
    }

    void nothingToMoveIsStillASuccess()
    {
        Handler handler;
        StoreWriter::shared().moveURLFieldWithHandler(handler.callback());
        QVERIFY(handler.result);
        // The first move emptied the URL fields; after this refresh the next two calls find
        // nothing to move.
        m_session->session().refresh();
        auto window = std::make_shared<WindowLog>();
        StoreWriter::shared().moveURLFieldInLoadingWindow(window);
        StoreWriter::shared().moveURLFieldWithHandler(handler.callback());
        // Two calls, because the window variant in between takes no handler.
        QCOMPARE(handler.calls, 2);
        QVERIFY(handler.result);
        // With no moved links the window gets no offer at all, not even an empty summary.
        QVERIFY(window->offered.isEmpty());
        StoreWriter::shared().convertJV3FieldWithHandler(handler.callback());
        QVERIFY(handler.result);
    }

    void withoutRemindersOrAStoreTheJobsReportFailure()
    {
        // First case: the store is there but the published list of reminders is empty.
        JVDBTestAccess().published().remindersArray.clear();
        Handler handler;
        StoreWriter::shared().convertJV3FieldWithHandler(handler.callback());
        QCOMPARE(handler.calls, 1);
        QVERIFY(!handler.result);
        StoreWriter::shared().moveURLFieldWithHandler(handler.callback());
        QVERIFY(!handler.result);

        // Second case: neither a session nor a store instance is left.
        m_session.reset();
        ItemStoreInstances::reset();
        StoreWriter::shared().convertJV3FieldWithHandler(handler.callback());
        // Convert, move, convert: each failing job still called its handler exactly once.
        QCOMPARE(handler.calls, 3);
        QVERIFY(!handler.result);
        QCOMPARE(m_uploads->tasks, 0);
    }

    void aReadOnlyFolderFailsTheOneCommit()
    {
        AlertLog alerts;
        ReadOnlyFolder readOnly(path("home/inbox"));
        if (!readOnly.isReadOnly())
            QSKIP("this file system cannot make a folder read-only");
        Handler handler;
        StoreWriter::shared().convertJV3FieldWithHandler(handler.callback());
        // Only the inbox is locked, yet the job as a whole reports failure.
        QVERIFY(!handler.result);
        // The per-item data was written before the commit and stays.
        QCOMPARE(perItemEntry("legacy-milk"), (QVariantMap{{"After", 1}, {"Sort", 3}}));
        // The block is still in the file.
        QVERIFY(readFile(path("home/inbox/milk.ics")).contains("..jv3["));
        m_session->advance(0.3);
        // A single alert, although both milk and snooze in this folder had blocks to convert.
        QCOMPARE(alerts.count(), 1);
    }
};

JV_TEST_MAIN(TestMigrations)
#include "tst_migrations.moc"
