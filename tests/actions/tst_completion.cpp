// SPDX-License-Identifier: GPL-3.0-or-later

#include "ActionTestSupport.h"

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"

using namespace jv;
using namespace jv::test;

namespace {

// Counts named notifications, the item store's publications ("tasksPublished") and the view
// state's refresh requests ("itemsRefreshRequested").
class Posted
{
public:
    // Both sources append to one list of names, so a test can count notifications and Qt signals
    // the same way. A Posted counts only from its construction on, so it has to exist before the
    // action under test.
    Posted()
    {
        for (const char *name :
             {"CurrentSelectedItemChangedNotification", "RefreshWithTableRefreshNotification"})
            m_ids << NotificationCenter::defaultCenter().addObserver(
                QString::fromLatin1(name), nullptr,
                [this](const Notification &n) { m_names << n.name; });
        // The connection is bound to m_context, not to the singleton that sends the signal, so it
        // ends with this object.
        QObject::connect(&JVDB::shared(), &JVDB::tasksPublished, &m_context,
                         [this] { m_names << QStringLiteral("tasksPublished"); });
        QObject::connect(&JVData::shared().viewState(), &ViewState::itemsRefreshRequested,
                         &m_context,
                         [this] { m_names << QStringLiteral("itemsRefreshRequested"); });
    }
    // The callbacks capture this, and the notification center outlives the test: an observer left
    // behind would write into a destroyed list. The two signal connections need no such step, as
    // m_context takes them with it.
    ~Posted()
    {
        for (const auto id : std::as_const(m_ids))
            NotificationCenter::defaultCenter().removeObserver(id);
    }
    int count(const char *name) const { return int(m_names.count(QString::fromLatin1(name))); }

private:
    QList<NotificationCenter::ObserverId> m_ids;
    QStringList m_names;
    // Declared last and so destroyed first: the signal connections are gone before m_names is.
    QObject m_context;
};

// Takes the content of an item's file, not its path, and compares the whole STATUS line.
bool completedInFile(const QByteArray &ics)
{
    return itemLine(ics, QStringLiteral("STATUS")) == QLatin1String("STATUS:COMPLETED");
}

} // namespace

// Qt Test runs the private slots as test functions, and a slot ending in _data supplies the rows
// for its namesake. Every test builds its own ActionSession and moves time with advance(). With
// the default delay of 1, a tick's completion step runs about 0.3 s after checkTask and its commit
// about 1.3 s after it; the waits below are chosen around these two moments.
class TestCompletion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    // Three ticks within the delay: each commit queues its completion, and the last one runs
    // the queue, which saves all three in one commit.
    void ticksInARowAreCommittedTogether()
    {
        ActionSession s(sundayMorning());
        Posted posted;
        JVAction &engine = s.engine();
        const ItemPtr bread = s.sharedTask(QStringLiteral("Bake bread"));
        const ItemPtr report = s.sharedTask(QStringLiteral("Quarterly report"));
        const ItemPtr letter = s.sharedTask(QStringLiteral("Post letter"));

        engine.checkTask(bread, true);
        // No time passes, yet the pending mark is set: it shows on the shared item and on the
        // published task well before anything is completed.
        s.advance(0.0);
        QVERIFY(bread->pendingComplete);
        QVERIFY(s.task(QStringLiteral("Bake bread")).pendingComplete);
        s.advance(0.3);
        engine.checkTask(report, true);
        s.advance(0.3);
        engine.checkTask(letter, true);
        // The ticks came at 0, 0.3 and 0.6 s, so their commits are due at 1.3, 1.6 and 1.9 s. This
        // wait ends at 1.7 s: bread and report are completed in memory, letter is the one still
        // pending, and nothing has reached the store.
        s.advance(1.1); // the first two commits have queued their completions
        QCOMPARE(s.store->commits, 0);
        QCOMPARE(engine.pendingCompleteItems().size(), 1);
        QVERIFY(bread->isCompleted);
        QVERIFY(bread->completionDateInt != 0);
        s.advance(0.3); // the last commit runs the queue
        QCOMPARE(s.store->commits, 1);
        QCOMPARE(s.store->saved.size(), 3);
        // One from the run; one from the fetch that the store's notice of the commit starts.
        QCOMPARE(posted.count("itemsRefreshRequested"), 1);
        QCOMPARE(posted.count("tasksPublished"), 1);
        QCOMPARE(posted.count("CurrentSelectedItemChangedNotification"), 1);
        QVERIFY(completedInFile(s.inboxFile("UID:task-bread")));
        QVERIFY(completedInFile(s.fixture().fileWith(QStringLiteral("home/work"), "task-report")));
        // Completing marked the subtasks and rebuilt the notes around them.
        QCOMPARE(letter->notes,
                 QStringLiteral("Stamps in the drawer\n\n[x] Envelope\n[x] Address"));
        QVERIFY(s.inboxFile("UID:task-letter").contains("[x] Envelope"));
        QCOMPARE(s.neighbours->reviewRequests, 3);
        // Long enough for a further run to come round; the unchanged count shows that the
        // completions are not saved twice.
        s.advance(6.0);
        QCOMPARE(s.store->commits, 1);
    }

    // The views hear of a committed completion only once its file is written: a view that
    // sorts and lays out a long list again must not hold the write back.
    void theFileIsWrittenBeforeTheViewsAreTold()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        const ItemPtr bread = s.sharedTask(QStringLiteral("Bake bread"));
        QList<int> commitsWhenTold;
        QList<bool> completedWhenTold;
        {
            QObject context;
            // Notes the state of the store and of the file at the moment of each signal. Both
            // signals share it, so the first entry belongs to whichever of them came first.
            const auto told = [&] {
                commitsWhenTold << s.store->commits;
                completedWhenTold << completedInFile(s.inboxFile("UID:task-bread"));
            };
            QObject::connect(&JVDB::shared(), &JVDB::tasksPublished, &context, told);
            QObject::connect(&JVData::shared().viewState(), &ViewState::itemsRefreshRequested,
                             &context, told);
            engine.checkTask(bread, true);
            s.advance(1.4);
        }
        // constFirst() must not be called on an empty list, so this check has to come before the
        // next two.
        QVERIFY(!commitsWhenTold.isEmpty());
        QCOMPARE(commitsWhenTold.constFirst(), 1);
        QVERIFY(completedWhenTold.constFirst());
    }

    // A second tick of the same task does not replace the first request: both complete.
    void aSecondTickDoesNotReplaceTheFirst()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        const ItemPtr bread = s.sharedTask(QStringLiteral("Bake bread"));
        engine.checkTask(bread, true);
        s.advance(0.2);
        engine.checkTask(bread, true);
        // The ticks came at 0 and 0.2 s and this wait ends at 0.55 s, after both steps (0.3 and
        // 0.5 s) but before the first commit at 1.3 s.
        s.advance(0.35); // both completion steps ran
        QCOMPARE(engine.pendingCompleteItems().size(), 2);
        // Scheduled requests are counted under the action's name, a 0x1f separator and the item's
        // identifier. Both ticks share this key, so a count of 2 shows that the later request did
        // not cancel the earlier one.
        QCOMPARE(s.session().scheduler().pending(QStringLiteral("completeTaskCommitAction:") +
                                                 QChar(0x1f) + bread->identifier),
                 2);
        s.advance(1.0);
        QVERIFY(engine.pendingCompleteItems().isEmpty());
        QCOMPARE(s.store->commits, 1);
    }

    void aForcedRunCompletesWhatIsWaiting()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        const ItemPtr bread = s.sharedTask(QStringLiteral("Bake bread"));
        const ItemPtr plants = s.sharedTask(QStringLiteral("Water plants"));
        engine.checkTask(bread, true);
        engine.checkTask(plants, true);
        // Past the completion steps at 0.3 s but well short of the commits at 1.3 s, so both tasks
        // are waiting when the run is forced.
        s.advance(0.35);
        engine.runActionForce(false);
        s.advance(0.0);
        QVERIFY(engine.pendingCompleteItems().isEmpty());
        QVERIFY(engine.pendingRecurrenceCompleteItems().isEmpty());
        QVERIFY(bread->isCompleted);
        // Only the repeating task makes a new reminder; bread is completed in place.
        QCOMPARE(s.store->created, QStringList{"Water plants"});
        // The waiting requests are gone; the completions are saved by the next run.
        QCOMPARE(s.session().scheduler().pending(QStringLiteral("completeTaskCommitAction:") +
                                                 QChar(0x1f) + bread->identifier),
                 0);
        QVERIFY(!completedInFile(s.inboxFile("UID:task-bread")));
        // Just over the 3 s write pause, after which the completion that so far existed in memory
        // only is in the file.
        s.advance(3.1);
        QVERIFY(completedInFile(s.inboxFile("UID:task-bread")));
    }

    void aTickTakenBackWithinTheWindowWritesNothing()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        const QByteArray before = s.inboxFile("UID:task-bread");
        const ItemPtr bread = s.sharedTask(QStringLiteral("Bake bread"));
        engine.checkTask(bread, true);
        s.advance(0.1);
        engine.checkTask(bread, false);
        // The un-tick came 0.1 s after the tick and runs its own step just as much later. At 0.35
        // s only the first step has run, so the completion is still pending; at 0.45 s the second
        // has taken it back.
        s.advance(0.25); // the completion step ran
        QCOMPARE(engine.pendingCompleteItems().size(), 1);
        s.advance(0.1); // and the un-completion cancelled its commit
        QVERIFY(engine.pendingCompleteItems().isEmpty());
        QVERIFY(!bread->isCompleted);
        s.advance(10.0);
        // Compares the whole file, so a rewrite that merely left the task open would fail too.
        QCOMPARE(s.inboxFile("UID:task-bread"), before);
        QVERIFY(!s.task(QStringLiteral("Bake bread")).isCompleted);
    }

    void theDelayComesFromTheSettings_data()
    {
        // The column types must match both the values streamed into the rows and the QFETCH types,
        // hence the qint64 casts.
        QTest::addColumn<qint64>("delay");
        QTest::addColumn<double>("committedAfter");
        // The expected time is the delay, taken as at least 0, plus the 0.3 s until the completion
        // step: 1 gives 1.3, 3 gives 3.3, and both 0 and -4 give 0.3.
        QTest::newRow("default") << qint64(1) << 1.3;
        QTest::newRow("three seconds") << qint64(3) << 3.3;
        QTest::newRow("zero") << qint64(0) << 0.3;
        QTest::newRow("negative counts as zero") << qint64(-4) << 0.3;
    }

    void theDelayComesFromTheSettings()
    {
        QFETCH(qint64, delay);
        QFETCH(double, committedAfter);
        ActionSession s(sundayMorning());
        JVUser::shared().setValue(SettingsKey::v3DelayTimeAfterCompletion, delay);
        const ItemPtr bread = s.sharedTask(QStringLiteral("Bake bread"));
        s.engine().checkTask(bread, true);
        // Brackets the commit within 0.1 s: for a delay of 3 the task must still be open at 3.25 s
        // and completed at 3.35 s.
        s.advance(committedAfter - 0.05);
        QVERIFY(!bread->isCompleted);
        s.advance(0.1);
        QVERIFY(bread->isCompleted);
        QCOMPARE(s.store->commits, 1);
    }

    void theAlertGoesAtTheTickOnlyForOrdinaryTasks()
    {
        ActionSession s(sundayMorning());
        JVUser::shared().setValue(SettingsKey::deleteAlertWhenCompleting, true);
        const ItemPtr milk = s.sharedTask(QStringLiteral("Buy milk"));
        const ItemPtr plants = s.sharedTask(QStringLiteral("Water plants"));
        // Guards the fixture: without an alarm on both tasks, the checks below would prove
        // nothing.
        QVERIFY(milk->hasTimeAlarm && plants->hasTimeAlarm);
        s.engine().checkTask(milk, true);
        s.engine().checkTask(plants, true);
        s.advance(0.35);
        // The alarm goes with the completion step, while the task is still only pending. The
        // repeating task keeps its alarm at this point.
        QVERIFY(!milk->hasTimeAlarm);
        QCOMPARE(milk->alertInt, 0);
        QVERIFY(milk->pendingComplete && !milk->isCompleted);
        QVERIFY(plants->hasTimeAlarm);
        s.advance(1.0);
        QVERIFY(itemLines(s.inboxFile("UID:task-milk"), QStringLiteral("STATUS"))
                    .contains(QStringLiteral("STATUS:COMPLETED")));
        QVERIFY(!s.inboxFile("UID:task-milk").contains("BEGIN:VALARM"));
    }

    void undoingACompletionLeavesNothingToUndo()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        UndoManager &undo = engine.undoManager();
        const ItemPtr bread = s.sharedTask(QStringLiteral("Bake bread"));
        engine.checkTask(bread, true);
        s.advance(0.35);
        QVERIFY(undo.canUndo());
        QCOMPARE(undo.undoActionName(), QStringLiteral("Complete"));
        // Undone at 0.35 s, after the step that registered the undo action but before the commit
        // at 1.3 s. The pending completion is gone as soon as undo() returns, without any time
        // passing.
        QVERIFY(undo.undo());
        QVERIFY(engine.pendingCompleteItems().isEmpty());
        QVERIFY(!bread->isCompleted);
        // The undo stack is checked only after a short wait; by then the undone tick has left no
        // redo entry either.
        s.advance(0.02);
        QVERIFY(!undo.canUndo() && !undo.canRedo());
        s.advance(10.0);
        QVERIFY(!completedInFile(s.inboxFile("UID:task-bread")));
    }

    void unTickingACompletedTaskOpensItAgain()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        const ItemPtr letter = s.sharedTask(QStringLiteral("Post letter"));
        // completeTaskNow skips the tick's delay: 0.1 s is enough for the change to be in the
        // file, in both directions.
        engine.completeTaskNow(letter, true);
        s.advance(0.1);
        QVERIFY(letter->isCompleted);
        QVERIFY(completedInFile(s.inboxFile("UID:task-letter")));
        engine.completeTaskNow(letter, false);
        s.advance(0.1);
        QVERIFY(!letter->isCompleted);
        // Every subtask is opened again, and the free text above the list stays as it was.
        QCOMPARE(letter->notes,
                 QStringLiteral("Stamps in the drawer\n\n[ ] Envelope\n[ ] Address"));
        QVERIFY(!completedInFile(s.inboxFile("UID:task-letter")));
        QVERIFY(s.inboxFile("UID:task-letter").contains("[ ] Address"));
    }

    void aTaskWithoutSubtasksKeepsItsNotes()
    {
        ActionSession s(sundayMorning());
        const ItemPtr bread = s.sharedTask(QStringLiteral("Bake bread"));
        // The trailing newline is the point: notes that were taken apart and rebuilt could easily
        // lose it.
        bread->notes = QStringLiteral("Rye\n");
        s.engine().completeTaskNow(bread, true);
        s.advance(0.1);
        QVERIFY(bread->isCompleted);
        QCOMPARE(bread->notes, QStringLiteral("Rye\n"));
    }
};

JV_TEST_MAIN(TestCompletion)
#include "tst_completion.moc"
