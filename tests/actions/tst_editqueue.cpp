// SPDX-License-Identifier: GPL-3.0-or-later

#include "ActionTestSupport.h"

#include "itemstore/EditTransactionServices.h"
#include "itemstore/StoreChangeRefresher.h"
#include "platform/Defaults.h"
#include "platform/KeyedArchive.h"
#include "storewriter/StoreFailureAlert.h"

#include <QTemporaryDir>

using namespace jv;
using namespace jv::test;

class TestEditQueue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    // Two title changes within the pause: one merged snapshot, one save, one commit; the run
    // after it comes 6 s later and writes nothing.
    void aBurstOfEditsIsOneSaveAndOneCommit()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        JVItem milk = s.task(QStringLiteral("Buy milk"));
        QVERIFY(!milk.identifier.isEmpty());

        engine.changeTitle(milk, QStringLiteral("Buy oat milk"));
        s.advance(2.0);
        engine.changePriority(milk, 1);
        engine.changeTitle(milk, QStringLiteral("Buy soy milk"));
        QCOMPARE(engine.actionItems().size(), 1);
        const ActionItemPtr merged = engine.actionItems().first();
        QCOMPARE(merged->title, std::optional<QString>(QStringLiteral("Buy soy milk")));
        QCOMPARE(merged->priority, std::optional<int>(1));

        s.advance(2.9); // 3 s after the last request have not passed yet
        QCOMPARE(s.store->commits, 0);
        s.advance(0.2);
        QCOMPARE(s.store->saved, QStringList{"Buy soy milk"});
        QCOMPARE(s.store->commits, 1);
        const QByteArray file = s.inboxFile("UID:task-milk");
        QCOMPARE(itemLine(file, QStringLiteral("SUMMARY")), QStringLiteral("SUMMARY:Buy soy milk"));
        QCOMPARE(itemLine(file, QStringLiteral("PRIORITY")), QStringLiteral("PRIORITY:1"));
        QVERIFY(file.contains("X-FIXTURE-NOTE:kept as it is"));

        // The fetch after the commit shows the edit: the queue is empty, and the run 6 s
        // after the commit writes nothing.
        s.refresh();
        QVERIFY(engine.actionItems().isEmpty());
        s.store->clear();
        s.advance(6.1);
        QCOMPARE(s.store->commits, 0);
        QVERIFY(s.store->saved.isEmpty());
    }

    void runCadence_data()
    {
        QTest::addColumn<bool>("wrote");
        QTest::addColumn<bool>("fetching");
        QTest::addColumn<double>("nextRun");
        QTest::newRow("after a run that wrote") << true << false << 6.0;
        QTest::newRow("after a run that wrote nothing") << false << false << 4.0;
        // An unwritten snapshot waits for the events part of a fetch, then is tried again at
        // once rather than after another pause.
        QTest::newRow("while a fetch runs") << true << true << 0.1;
    }

    void runCadence()
    {
        QFETCH(bool, wrote);
        QFETCH(bool, fetching);
        QFETCH(double, nextRun);

        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        // A snapshot of an event the fetches never show keeps the cycle alive (a task's
        // reminder found nowhere was deleted elsewhere, and its edit leaves the queue).
        auto stale = std::make_shared<JVActionItem>(QStringLiteral("no-such-event"));
        stale->isTask = false;
        stale->title = QStringLiteral("Nowhere");
        stale->isCommited = !wrote;
        engine.setActionItems({stale});
        StoreBridgeTestAccess().fetch().eventsUpdated = !fetching;
        engine.runActionBridge();
        s.advance(3.0);
        StoreBridgeTestAccess().fetch().eventsUpdated = true;
        const double start = s.session().scheduler().now();
        const qint64 countBefore = stale->readCount;
        const bool writtenBefore = stale->isCommited;
        double ran = -1;
        for (int step = 1; step <= 80 && ran < 0; ++step) {
            s.advance(0.1);
            if (stale->readCount != countBefore || stale->isCommited != writtenBefore)
                ran = s.session().scheduler().now() - start;
        }
        QVERIFY2(qAbs(ran - nextRun) < 0.05, qPrintable(QString::number(ran)));
    }

    // A task's edit waits only while the reminders are fetched, and is written as soon as
    // that part is in; the events part of a fetch never holds it back.
    void aRunWaitsOnlyForTheFetchOfItsKind_data()
    {
        QTest::addColumn<bool>("remindersFetching");
        QTest::addColumn<bool>("eventsFetching");
        QTest::addColumn<bool>("writtenAtItsTime");
        QTest::newRow("events being fetched") << false << true << true;
        QTest::newRow("reminders being fetched") << true << false << false;
        QTest::newRow("both being fetched") << true << true << false;
    }

    void aRunWaitsOnlyForTheFetchOfItsKind()
    {
        QFETCH(bool, remindersFetching);
        QFETCH(bool, eventsFetching);
        QFETCH(bool, writtenAtItsTime);
        ActionSession s(sundayMorning());
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        s.engine().changeTitle(bread, QStringLiteral("Bake rye bread"));
        StoreBridgeTestAccess().fetch().tasksUpdated = !remindersFetching;
        StoreBridgeTestAccess().fetch().eventsUpdated = !eventsFetching;
        s.advance(3.05);
        QCOMPARE(s.store->commits, writtenAtItsTime ? 1 : 0);
        StoreBridgeTestAccess().fetch().tasksUpdated = true;
        StoreBridgeTestAccess().fetch().eventsUpdated = true;
        s.advance(0.15);
        QCOMPARE(s.store->saved, QStringList{"Bake rye bread"});
        QCOMPARE(s.store->commits, 1);
    }

    void queueingAgainClearsTheWrittenMark()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        auto written = std::make_shared<JVActionItem>(bread.identifier);
        written->title = QStringLiteral("Bake rye bread");
        written->isCommited = true;
        written->readCount = 2;
        engine.setActionItems({written});
        engine.changePriority(bread, 9);
        QCOMPARE(engine.actionItems(), ActionItemQueue{written});
        QVERIFY(!written->isCommited);
        QCOMPARE(written->readCount, 2);
        QCOMPARE(written->title, std::optional<QString>(QStringLiteral("Bake rye bread")));
        QCOMPARE(written->priority, std::optional<int>(9));
    }

    void aForcedRunWritesEverythingAgainAndCommitsOnce()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        JVItem report = s.task(QStringLiteral("Quarterly report"));
        engine.changeTitle(bread, QStringLiteral("Bake rye bread"));
        engine.changeTitle(report, QStringLiteral("Annual report"));
        engine.actionItems().first()->isCommited = true; // as if a run had written it
        engine.runActionForce(false);
        s.advance(0);
        QCOMPARE(s.store->saved, (QStringList{"Bake rye bread", "Annual report"}));
        QCOMPARE(s.store->commits, 1);
    }

    // A written snapshot is checked against the published task at its sixth run: written
    // again while the task still differs, dropped once it shows the change.
    void theSixthRunConfirmsOrWritesAgain()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        const JVItem bread = s.task(QStringLiteral("Bake bread"));
        auto shown = std::make_shared<JVActionItem>(bread.identifier);
        shown->title = bread.title;
        shown->isAllDay = !bread.isAllDay; // the only difference: counts as shown
        shown->isCommited = true;
        auto missing = std::make_shared<JVActionItem>(QStringLiteral("never-published"));
        missing->title = QStringLiteral("Ghost");
        missing->item = std::make_shared<JVItem>();
        missing->item->identifier = QStringLiteral("never-published");
        missing->item->calendarJVIdentifier = s.listIdentifier(kInbox);
        missing->isCommited = true;
        missing->readCount = 4;
        engine.setActionItems({shown, missing});
        for (int run = 1; run <= 5; ++run)
            engine.runActionAction(false);
        QCOMPARE(engine.actionItems().size(), 2);
        // The ghost met its sixth run in the second one and was written again.
        QCOMPARE(s.store->fetches, 1);
        QCOMPARE(missing->readCount, 3);
        engine.runActionAction(false);
        QCOMPARE(engine.actionItems(), ActionItemQueue{missing});
        QCOMPARE(s.store->fetches, 1);
    }

    void aMoveIsSavedAtOnceAndLeavesAtTheNextRun()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        const std::optional<calstore::Calendar> work =
            StoreBridge::shared().eventStore()->calendarWithIdentifier(kWork);
        QVERIFY(work);
        engine.changeList(bread, *work);
        QCOMPARE(bread.calendarJVIdentifier, s.listIdentifier(kWork));
        const ActionItemPtr move = engine.actionItems().first();
        QVERIFY(move->ignoreItem.value_or(false));
        QVERIFY(move->item);
        s.advance(0); // the forced run, without the pause
        QCOMPARE(s.store->commits, 1);
        QVERIFY(!s.fixture().fileWith(QStringLiteral("home/work"), "Bake bread").isEmpty());
        QCOMPARE(s.fixture().fileCount(QStringLiteral("home/inbox")), 5);

        // A written move is not compared with the published task: the next run drops it.
        auto written = std::make_shared<JVActionItem>(bread.identifier);
        written->calendarJVIdentifier = QStringLiteral("elsewhere");
        written->ignoreItem = true;
        written->isCommited = true;
        engine.setActionItems({written});
        engine.runActionAction(false);
        QVERIFY(engine.actionItems().isEmpty());
    }

    void anEmptyQueueSchedulesNothing()
    {
        ActionSession s(sundayMorning());
        s.engine().runActionAction(false);
        QCOMPARE(s.session().scheduler().pending(QStringLiteral("runAction")), 0);
        QCOMPARE(s.session().scheduler().pending(QStringLiteral("runActionAction:")), 0);
    }

    // The overlay shows a queued edit over a stale fetch until a fetch has it.
    void theOverlayShowsAQueuedEditOverAStaleFetch()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        engine.changeTitle(bread, QStringLiteral("Bake rye bread"));
        s.refresh(); // the store does not have it yet
        QCOMPARE(s.task(QStringLiteral("Bake rye bread")).identifier, bread.identifier);
        QCOMPARE(engine.actionItems().size(), 1);
        s.advance(3.1); // written and committed
        s.refresh();
        QVERIFY(engine.actionItems().isEmpty());
        QCOMPARE(s.task(QStringLiteral("Bake rye bread")).identifier, bread.identifier);
    }

    // An event's edit waits through a fetch that runs before it is written.
    void anEventEditOutlivesAnEarlierFetch()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        JVItem dentist = s.event(QStringLiteral("Dentist"));
        engine.changeTitle(dentist, QStringLiteral("Dentist (check-up)"));
        s.refresh();
        QCOMPARE(engine.actionItems().size(), 1);
        s.advance(3.1);
        QCOMPARE(s.store->saved, QStringList{"Dentist (check-up)"});
        QCOMPARE(itemLine(s.fixture().fileWith(QStringLiteral("home/calendar"), "event-dentist"),
                          QStringLiteral("SUMMARY")),
                 QStringLiteral("SUMMARY:Dentist (check-up)"));
    }

    // Searches and automations lay the queue over items on other threads.
    void theOverlayWorksOnOtherThreads()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        const JVItem fetched = bread;
        engine.changeTitle(bread, QStringLiteral("Bake rye bread"));
        QList<JVItem> result;
        QThread *worker = QThread::create(
            [&result, &fetched] { result = JVAction::shared().overlayActionItems({fetched}); });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QCOMPARE(result.first().title, QStringLiteral("Bake rye bread"));
    }

    void itemsWithPendingEditsSortWhileEditsWait()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        List list;
        list.sorts = QStringList{QStringLiteral("alphabetA")};
        const QList<JVItem> given = {s.task(QStringLiteral("Quarterly report")),
                                     s.task(QStringLiteral("Bake bread"))};
        QCOMPARE(engine.itemsWithPendingEdits(given, list), given);

        engine.setNonActionItemChanged(true);
        const QList<JVItem> sorted = engine.itemsWithPendingEdits(given, list);
        QCOMPARE(sorted.first().title, QStringLiteral("Bake bread"));
        QVERIFY(!engine.nonActionItemChanged());
        s.advance(1.0);
        QCOMPARE(engine.itemsWithPendingEdits(given, list), given);

        JVItem report = given.first();
        engine.changeTitle(report, QStringLiteral("Annual report"));
        QCOMPARE(engine.itemsWithPendingEdits(given, list).first().title,
                 QStringLiteral("Annual report"));
    }

    void leftOverSnapshotsAreRestoredOnce()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        engine.changeTitle(bread, QStringLiteral("Queued title"));
        JVActionItem sameItem(bread.identifier);
        sameItem.title = QStringLiteral("Left title");
        JVActionItem pending(QStringLiteral("TEMP-1"));
        pending.item = std::make_shared<JVItem>();
        pending.item->identifier = QStringLiteral("TEMP-1");
        pending.item->title = QStringLiteral("Left new task");
        pending.isAdding = true;
        Defaults::standard().setValue(
            QStringLiteral("leftActionItemsData"),
            KeyedArchiver::archiveArray(QList<JVActionItem>{sameItem, pending}));
        QVERIFY(engine.restoreLeftActionItems());
        QStringList queued;
        for (const ActionItemPtr &snapshot : engine.actionItems())
            queued << snapshot->title.value_or(snapshot->item ? snapshot->item->title : QString());
        QCOMPARE(queued, (QStringList{"Queued title", "Left new task"}));
        QVERIFY(
            !Defaults::standard().objectForKey(QStringLiteral("leftActionItemsData")).isValid());
        QVERIFY(!engine.restoreLeftActionItems());

        Defaults::standard().setValue(QStringLiteral("leftActionItemsData"),
                                      QByteArray("not an archive"));
        QVERIFY(!engine.restoreLeftActionItems());
        QVERIFY(Defaults::standard().objectForKey(QStringLiteral("leftActionItemsData")).isValid());
    }

    // A task whose reminder is in none of the fetched data: its list is fetched and the write
    // committed at once; the snapshot stays queued until that write went through.
    // A title or notes edit alike: the notes are merged into the file once its list was
    // fetched, not taken for written before.
    void aTaskMissingFromTheFetchIsWrittenAfterAFetchOfItsList_data()
    {
        QTest::addColumn<bool>("notes");
        QTest::addColumn<QString>("line");
        QTest::newRow("title") << false << "SUMMARY:Annual report";
        QTest::newRow("notes") << true << "DESCRIPTION:Call Ann first";
    }

    void aTaskMissingFromTheFetchIsWrittenAfterAFetchOfItsList()
    {
        QFETCH(bool, notes);
        QFETCH(QString, line);
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        JVItem report = s.task(QStringLiteral("Quarterly report"));
        JVDBTestAccess().published().remindersArray.removeIf(
            [](const calstore::Reminder &reminder) {
                return reminder.title == QLatin1String("Quarterly report");
            });
        if (notes)
            engine.changeNotes(report, QStringLiteral("Call Ann first"));
        else
            engine.changeTitle(report, QStringLiteral("Annual report"));
        engine.runActionForce(false);
        s.advance(0);
        QCOMPARE(s.store->fetches, 1);
        QCOMPARE(s.store->immediateCommits, 1);
        QVERIFY(engine.actionItems().isEmpty());
        const QByteArray file = s.fixture().fileWith(QStringLiteral("home/work"), "task-report");
        QCOMPARE(itemLine(file, line.section(QLatin1Char(':'), 0, 0)), line);
    }

    // On this store an item that is not found was deleted by another program: the edit is
    // dropped with one notice, and nothing is made again.
    void anEditOfATaskDeletedElsewhereIsDroppedWithANotice_data()
    {
        QTest::addColumn<bool>("inTheFetch");
        QTest::newRow("saved from the fetched reminder") << true;
        QTest::newRow("looked up after a fetch of its list") << false;
    }

    void anEditOfATaskDeletedElsewhereIsDroppedWithANotice()
    {
        QFETCH(bool, inTheFetch);
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        int notices = 0;
        NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("EditDroppedNotification"), &engine,
            [&notices](const Notification &) { ++notices; });
        JVItem report = s.task(QStringLiteral("Quarterly report"));
        if (!inTheFetch)
            JVDBTestAccess().published().remindersArray.clear();
        QVERIFY(s.fixture().remove(QStringLiteral("home/work/report.ics")));
        engine.changeTitle(report, QStringLiteral("Annual report"));
        engine.runActionForce(false);
        s.advance(1.0);
        QCOMPARE(s.store->fetches, inTheFetch ? 0 : 1);
        QVERIFY(s.store->created.isEmpty());
        QVERIFY(engine.actionItems().isEmpty());
        QCOMPARE(notices, 1);
        s.advance(30.0);
        QCOMPARE(notices, 1);
        QCOMPARE(s.fixture().fileCount(QStringLiteral("home/work")), 0);
    }

    // A move the store refused (as a move between accounts) makes the task again as a new
    // reminder in the new list, built from the edit; the original goes only once the copy is in.
    void aRefusedMoveIsCreatedAgainBeforeItsOriginalGoes()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        QVariantMap reselected;
        NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("ItemReselectNotification"), &engine,
            [&reselected](const Notification &n) { reselected = n.userInfo; });

        JVItem bread = s.task(QStringLiteral("Bake bread"));
        PerItemData::saveAlarmDiff(bread, 900);
        auto move = std::make_shared<JVActionItem>(bread.identifier);
        move->item = std::make_shared<JVItem>(bread);
        move->calendarJVIdentifier = s.listIdentifier(kWork);
        move->ignoreItem = true;
        engine.setActionItems({move});
        s.store->failSaves = 1000;     // the move itself stays refused
        s.store->failNewReminders = 1; // the first try of the copy fails
        engine.readdNewItemsAfterCommitError({move});
        s.advance(0);
        QVERIFY(s.store->removed.isEmpty());
        QVERIFY(reselected.isEmpty());
        s.advance(1.0); // the creation is tried again and succeeds
        QCOMPARE(s.store->created, QStringList{"Bake bread"});
        QVERIFY(s.fixture().fileWith(QStringLiteral("home/work"), "Bake bread").size() > 0);
        const QString copyIdentifier =
            reselected.value(QStringLiteral("newItemExternalIdentifier")).toString();
        QVERIFY(!copyIdentifier.isEmpty());
        QCOMPARE(reselected.value(QStringLiteral("oldItemExternalIdentifier")).toString(),
                 bread.externalIdentifier);
        JVItem copy;
        copy.externalIdentifier = copyIdentifier;
        QCOMPARE(PerItemData::alarmDiff(copy), 900);
        s.advance(10.0);
        QVERIFY(s.fixture().fileWith(QStringLiteral("home/inbox"), "Bake bread").isEmpty());
    }

    // Another program rewrites the task's file after the edit was queued: before the run
    // saves it, or between the save and the commit. The edit is put over the file as it is
    // now, and both changes end in the file.
    void anotherProgramsRewriteAndTheEditBothLand_data()
    {
        QTest::addColumn<bool>("betweenSaveAndCommit");
        QTest::newRow("before the save") << false;
        QTest::newRow("between save and commit") << true;
    }

    void anotherProgramsRewriteAndTheEditBothLand()
    {
        QFETCH(bool, betweenSaveAndCommit);
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        JVItem milk = s.task(QStringLiteral("Buy milk"));
        engine.changeTitle(milk, QStringLiteral("Buy oat milk"));
        const auto rewrite = [&s] {
            s.rewriteAsAnotherProgram(QStringLiteral("home/inbox/milk.ics"), "UID:task-milk\n",
                                      "UID:task-milk\nLOCATION:Corner shop\n");
        };
        if (betweenSaveAndCommit)
            s.store->beforeCommit = rewrite;
        else
            rewrite();
        s.advance(3.1);
        s.advance(8.0); // a refused commit is written again by the next run
        const QByteArray file = s.inboxFile("UID:task-milk");
        QCOMPARE(itemLine(file, QStringLiteral("SUMMARY")), QStringLiteral("SUMMARY:Buy oat milk"));
        QCOMPARE(itemLine(file, QStringLiteral("LOCATION")),
                 QStringLiteral("LOCATION:Corner shop"));
        s.refresh();
        QVERIFY(engine.actionItems().isEmpty());
        QCOMPARE(s.task(QStringLiteral("Buy oat milk")).identifier, milk.identifier);
    }

    // Notes are merged into the file as it is when they are written: a line another program
    // added after the task was read stays beside the user's, whether it came before the write,
    // after it (the confirmation runs write nothing over it) or before an undo of the edit.
    void notesEditsKeepAnotherProgramsLines_data()
    {
        QTest::addColumn<bool>("beforeTheWrite");
        QTest::addColumn<bool>("undo");
        QTest::newRow("added before the write") << true << false;
        QTest::newRow("added after the write") << false << false;
        QTest::newRow("added after the write, then the edit undone") << false << true;
    }

    void notesEditsKeepAnotherProgramsLines()
    {
        QFETCH(bool, beforeTheWrite);
        QFETCH(bool, undo);
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        JVItem milk = s.task(QStringLiteral("Buy milk"));
        engine.changeNotes(milk, QStringLiteral("Full-fat"));
        if (beforeTheWrite) {
            s.rewriteAsAnotherProgram(QStringLiteral("home/inbox/milk.ics"), "SUMMARY:Buy milk\n",
                                      "SUMMARY:Buy milk\nDESCRIPTION:Two bottles\n");
            s.advance(3.1);
        } else {
            s.advance(3.1);
            QVERIFY(s.inboxFile("UID:task-milk").contains("DESCRIPTION:Full-fat"));
            s.rewriteAsAnotherProgram(QStringLiteral("home/inbox/milk.ics"), "DESCRIPTION:Full-fat",
                                      "DESCRIPTION:Full-fat\\nTwo bottles");
            s.refresh();
        }
        if (undo)
            QVERIFY(engine.undoManager().undo());
        // Past the confirmation of every written snapshot.
        s.advance(40.0);
        const QByteArray file = s.inboxFile("UID:task-milk");
        QVERIFY2(file.contains("Two bottles"), file.constData());
        QCOMPARE(file.contains("Full-fat"), !undo);
    }

    // Another program adds a line to the notes between the save and the commit: the commit is
    // refused, and the next run makes the edit again on the file as it is then, not on the
    // save the commit dropped.
    void aNotesEditWhoseCommitWasRefusedIsMadeAgain()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        JVItem milk = s.task(QStringLiteral("Buy milk"));
        engine.changeNotes(milk, QStringLiteral("Full-fat"));
        s.store->beforeCommit = [&s] {
            s.rewriteAsAnotherProgram(QStringLiteral("home/inbox/milk.ics"), "SUMMARY:Buy milk\n",
                                      "SUMMARY:Buy milk\nDESCRIPTION:Two bottles\n");
        };
        s.advance(3.1);
        QCOMPARE(s.store->commits, 1);
        // Written again before any fetch shows the file anew, and then past every
        // confirmation.
        engine.runActionForce(false);
        s.advance(0);
        s.advance(40.0);
        const QByteArray file = s.inboxFile("UID:task-milk");
        QVERIFY2(file.contains("Two bottles") && file.contains("Full-fat"), file.constData());
    }

    // A save the store refuses once is not taken for written: the next run writes it, and a
    // fetch in between does not drop it. Tasks and events alike.
    void aRefusedSaveIsWrittenByTheNextRun_data()
    {
        QTest::addColumn<bool>("event");
        QTest::newRow("task") << false;
        QTest::newRow("event") << true;
    }

    void aRefusedSaveIsWrittenByTheNextRun()
    {
        QFETCH(bool, event);
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        JVItem item =
            event ? s.event(QStringLiteral("Dentist")) : s.task(QStringLiteral("Bake bread"));
        QVERIFY(!item.identifier.isEmpty());
        engine.changeTitle(item, QStringLiteral("Renamed"));
        s.store->failSaves = 1;
        s.advance(3.1);
        QCOMPARE(s.store->commits, 0);
        QCOMPARE(engine.actionItems().size(), 1);
        QVERIFY(!engine.actionItems().first()->isCommited);
        s.refresh();
        QCOMPARE(engine.actionItems().size(), 1);
        s.advance(4.1); // 1 s, then the pause
        QCOMPARE(s.store->saved, QStringList{"Renamed"});
        QCOMPARE(s.store->commits, 1);
        const QByteArray file =
            event ? s.fixture().fileWith(QStringLiteral("home/calendar"), "event-dentist")
                  : s.inboxFile("UID:task-bread");
        QCOMPARE(itemLine(file, QStringLiteral("SUMMARY")), QStringLiteral("SUMMARY:Renamed"));
    }

    // A task whose file the store can never replace (a link to a file outside the store, a
    // read-only file) is refused once: one message naming the file, the edit leaves the queue,
    // nothing is tried again and the file stays as it was.
    void anEditOfAnUnreplaceableFileIsRefusedOnce_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("link to a file outside") << true;
        QTest::newRow("read-only file") << false;
    }

    void anEditOfAnUnreplaceableFileIsRefusedOnce()
    {
        QFETCH(bool, link);
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        const QString path = s.fixture().path(QStringLiteral("home/inbox/bread.ics"));
        QTemporaryDir outside;
        QString real = path;
        if (link) {
            real = outside.filePath(QStringLiteral("bread.ics"));
            QVERIFY(QFile::rename(path, real));
            QVERIFY(QFile::link(real, path));
        } else {
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
        }
        s.refresh();
        QFile original(real);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();
        original.close();

        QList<StoreFailureAlertContent> shown;
        StoreFailureAlert::setPresenter(
            [&shown](const StoreFailureAlertContent &content) { shown << content; });
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        engine.changeTitle(bread, QStringLiteral("Bake rye bread"));
        s.advance(3.1);
        const int savesAfterTheFirstRun = int(s.store->saved.size());
        s.advance(60.0);
        StoreFailureAlert::setPresenter({});

        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, StoreFailureAlertContent::Kind::RefusedWrite);
        QVERIFY2(shown.first().informativeText.contains(path),
                 qPrintable(shown.first().informativeText));
        // The item shows its file again: the alert keeps what the user typed.
        QVERIFY2(shown.first().informativeText.contains(QStringLiteral("Bake rye bread")),
                 qPrintable(shown.first().informativeText));
        QVERIFY(engine.actionItems().isEmpty());
        QCOMPARE(int(s.store->saved.size()), savesAfterTheFirstRun);
        QFile after(real);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
        QCOMPARE(QFileInfo(path).isSymLink(), link);
    }

    // The confirmation of a written snapshot looks at the store's item, not at the published
    // task that already shows the edit.
    void theConfirmationLooksAtTheStoreNotTheOverlay()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        const JVItem bread = s.task(QStringLiteral("Bake bread"));
        auto written = std::make_shared<JVActionItem>(bread.identifier);
        written->title = QStringLiteral("Bake rye bread");
        written->isCommited = true; // marked written, but the file never got it
        written->readCount = 5;
        engine.setActionItems({written});
        JVDB::shared().updatePublishedTasks(bread.identifier, [](JVItem &task) {
            task.title = QStringLiteral("Bake rye bread"); // the overlay
        });
        engine.runActionAction(false);
        QCOMPARE(s.store->saved, QStringList{"Bake rye bread"});
        QCOMPARE(itemLine(s.inboxFile("UID:task-bread"), QStringLiteral("SUMMARY")),
                 QStringLiteral("SUMMARY:Bake rye bread"));
    }

    // Two rule changes within the pause: the second rule, exactly, with nothing of the first.
    void aSecondRuleReplacesTheFirstWhole()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        calstore::RecurrenceRule monthly;
        monthly.frequency = 2;
        monthly.interval = 1;
        monthly.daysOfTheMonth = QList<int>{15};
        monthly.recurrenceEnd = calstore::RecurrenceEnd{localTime(2026, 12, 31, 0, 0), 0};
        engine.changeRecurrenceRule(bread, monthly);
        s.advance(1.0);
        calstore::RecurrenceRule weekly;
        weekly.frequency = 1;
        weekly.interval = 1;
        weekly.daysOfTheWeek = QList<calstore::RecurrenceDayOfWeek>{{2, 0}};
        engine.changeRecurrenceRule(bread, weekly);
        s.advance(3.1);
        QCOMPARE(itemLine(s.inboxFile("UID:task-bread"), QStringLiteral("RRULE")),
                 QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=MO"));
        // The view shows the same rule over a fetch that has the old one.
        JVItem fetched = bread;
        fetched.recurrenceDaysOfTheMonth = {15};
        fetched.recurrenceEndDateInt = 12345;
        auto snapshot = std::make_shared<JVActionItem>(bread.identifier);
        snapshot->hasRecurrenceRules = true;
        snapshot->recurrenceFrequency = 1;
        snapshot->recurrenceInterval = 1;
        snapshot->recurrenceDaysOfTheWeek = QList<int>{2};
        overlayActionItem(fetched, *snapshot);
        QVERIFY(fetched.recurrenceDaysOfTheMonth.isEmpty());
        QCOMPARE(fetched.recurrenceEndDateInt, 0);
    }

    // Undo of a move after another program deleted the task: nothing is made again, and the
    // user hears of the dropped edit once.
    void undoAfterAnOutsideDeletionMakesNothing()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        QStringList dropped;
        NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("EditDroppedNotification"), &engine, [&dropped](const Notification &n) {
                dropped << n.userInfo.value(QStringLiteral("title")).toString();
            });
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        const std::optional<calstore::Calendar> work =
            StoreBridge::shared().eventStore()->calendarWithIdentifier(kWork);
        QVERIFY(work);
        engine.changeList(bread, *work);
        s.advance(0);
        QCOMPARE(s.fixture().fileCount(QStringLiteral("home/work")), 2);
        QDirIterator it(s.fixture().path(QStringLiteral("home/work")), {QStringLiteral("*.ics")});
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            if (file.readAll().contains("Bake bread")) {
                file.close();
                QVERIFY(QFile::remove(path));
            }
        }
        s.store->clear();
        QVERIFY(engine.undoManager().undo());
        s.advance(30.0);
        QVERIFY(s.store->created.isEmpty());
        QCOMPARE(s.fixture().fileCount(QStringLiteral("home/work")), 1);
        QVERIFY(s.fixture().fileWith(QStringLiteral("home/inbox"), "Bake bread").isEmpty());
        QCOMPARE(dropped, QStringList{"Bake bread"});
        QVERIFY(engine.actionItems().isEmpty());
    }

    // Another program changes files of the vdir every 0.5 s (a task's and an event's, in
    // turn) and every change ends in a fetch; meanwhile a title is typed. The title is on disk
    // once the pause after the last keystroke is over, not later.
    void anEditIsWrittenAfterItsPauseWhateverChangesElsewhere()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        QVERIFY(!bread.identifier.isEmpty());
        const QString typed = QStringLiteral("Bake rye bread with seeds");
        const double typingStarts = 10.0;
        const double keystroke = 0.25;
        double lastKeystroke = 0;
        double onDisk = -1;
        int outsideChanges = 0;
        double now = 0;
        const auto titleOnDisk = [&s] {
            return itemLine(s.inboxFile("UID:task-bread"), QStringLiteral("SUMMARY"));
        };
        // Steps of 0.05 s: a keystroke every fifth step while typing, an outside change every
        // tenth, the file looked at in every one.
        for (int step = 1; now < 60.0; ++step) {
            s.advance(0.05);
            now = step * 0.05;
            if (step % 10 == 0) {
                ++outsideChanges;
                // A task's file and an event's file in turn, each one more line changed.
                const bool task = outsideChanges % 2;
                const QString file = task ? QStringLiteral("home/work/report.ics")
                                          : QStringLiteral("home/calendar/dentist.ics");
                const QByteArray uid = task ? "UID:task-report" : "UID:event-dentist";
                const int touched = (outsideChanges + 1) / 2;
                if (touched == 1)
                    s.rewriteAsAnotherProgram(file, uid, uid + "\nX-TOUCHED:1");
                else
                    s.rewriteAsAnotherProgram(file, "X-TOUCHED:" + QByteArray::number(touched - 1),
                                              "X-TOUCHED:" + QByteArray::number(touched));
                StoreChangeRefresher::shared().eventStoreChanged();
            }
            const int typedCount = int((now - typingStarts) / keystroke + 1e-6) + 1;
            if (now >= typingStarts - 1e-6 && typedCount <= typed.size() && step % 5 == 0) {
                engine.changeTitle(bread, typed.left(typedCount));
                lastKeystroke = now;
            }
            if (onDisk < 0 && titleOnDisk() == QLatin1String("SUMMARY:") + typed)
                onDisk = now;
        }
        QVERIFY(lastKeystroke > typingStarts);
        QVERIFY2(onDisk >= lastKeystroke + JVAction::kWritePause - 0.05 &&
                     onDisk <= lastKeystroke + JVAction::kWritePause + 0.5,
                 qPrintable(QStringLiteral("last keystroke %1 s, on disk %2 s")
                                .arg(lastKeystroke)
                                .arg(onDisk)));
        QVERIFY(outsideChanges >= 119);
    }

    // The queue the store does not have yet is on disk from the moment it exists: a program
    // killed right after the edit writes it at its next start, and only once.
    void anUnwrittenEditSurvivesTheProgramBeingKilled()
    {
        ActionSession s(sundayMorning());
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        s.engine().changeTitle(bread, QStringLiteral("Bake rye bread"));
        s.advance(0); // the end of this pass of the event loop
        QVERIFY(QFile::exists(JVAction::leftActionItemsPath()));
        s.advance(1.0);
        JVAction::reset(); // killed: nothing of the engine runs any more
        QCOMPARE(itemLine(s.inboxFile("UID:task-bread"), QStringLiteral("SUMMARY")),
                 QStringLiteral("SUMMARY:Bake bread"));

        JVAction::shared(); // the next start, whose first fetch is published whatever it holds
        JVDBTestAccess().refresh().forceRefresh = true;
        s.refresh();
        s.advance(JVAction::kWritePause + 0.1);
        QCOMPARE(itemLine(s.inboxFile("UID:task-bread"), QStringLiteral("SUMMARY")),
                 QStringLiteral("SUMMARY:Bake rye bread"));
        s.refresh();
        QVERIFY(JVAction::shared().actionItems().isEmpty());
        QVERIFY(!QFile::exists(JVAction::leftActionItemsPath()));
    }

    // A written edit leaves the record at once: after a restart it is not written again over
    // what another program changed meanwhile; the unwritten one beside it is.
    void aWrittenEditIsNotReplayedOverANewerChange()
    {
        ActionSession s(sundayMorning());
        const JVItem bread = s.task(QStringLiteral("Bake bread"));
        const JVItem report = s.task(QStringLiteral("Quarterly report"));
        auto written = std::make_shared<JVActionItem>(bread.identifier);
        written->title = QStringLiteral("Bake rye bread");
        written->isCommited = true; // in the store, not yet confirmed by a fetch
        auto unwritten = std::make_shared<JVActionItem>(report.identifier);
        unwritten->title = QStringLiteral("Annual report");
        s.engine().setActionItems({written, unwritten});
        s.advance(0);
        JVAction::reset(); // killed
        s.rewriteAsAnotherProgram(QStringLiteral("home/inbox/bread.ics"), "SUMMARY:Bake bread",
                                  "SUMMARY:Bake spelt bread");

        JVAction::shared();
        JVDBTestAccess().refresh().forceRefresh = true;
        s.refresh();
        s.advance(30.0);
        QCOMPARE(itemLine(s.inboxFile("UID:task-bread"), QStringLiteral("SUMMARY")),
                 QStringLiteral("SUMMARY:Bake spelt bread"));
        QCOMPARE(itemLine(s.fixture().fileWith(QStringLiteral("home/work"), "task-report"),
                          QStringLiteral("SUMMARY")),
                 QStringLiteral("SUMMARY:Annual report"));
    }

    // Before the program ends every queued edit is written, without the pause: a tick still
    // waiting for its pending mark or for the completion delay, and a title typed just before.
    void endingTheProgramWritesEveryQueuedEdit_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<double>("before");
        QTest::newRow("a tick 0.2 s before") << QStringLiteral("tick") << 0.2;
        QTest::newRow("a tick 0.8 s before") << QStringLiteral("tick") << 0.8;
        QTest::newRow("a title 0.5 s before") << QStringLiteral("title") << 0.5;
        QTest::newRow("a title at once") << QStringLiteral("title") << 0.0;
    }

    void endingTheProgramWritesEveryQueuedEdit()
    {
        QFETCH(QString, edit);
        QFETCH(double, before);
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        if (edit == QLatin1String("tick")) {
            engine.checkTask(s.sharedTask(QStringLiteral("Bake bread")), true);
        } else {
            JVItem bread = s.task(QStringLiteral("Bake bread"));
            engine.changeTitle(bread, QStringLiteral("Bake rye bread"));
        }
        s.advance(before);
        bool done = false;
        engine.finishPendingWrites(5000, [&done] { done = true; });
        s.advance(0.2);
        QVERIFY(done);
        const QByteArray file = s.inboxFile("UID:task-bread");
        if (edit == QLatin1String("tick"))
            QCOMPARE(itemLine(file, QStringLiteral("STATUS")), QStringLiteral("STATUS:COMPLETED"));
        else
            QCOMPARE(itemLine(file, QStringLiteral("SUMMARY")),
                     QStringLiteral("SUMMARY:Bake rye bread"));
        QVERIFY(!engine.hasUnfinishedWrites());
        QVERIFY(!QFile::exists(JVAction::leftActionItemsPath()));
    }

    // The same without an event loop, as after it stopped.
    void queuedEditsAreWrittenWithoutTheEventLoop()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        engine.checkTask(s.sharedTask(QStringLiteral("Bake bread")), true);
        JVItem report = s.task(QStringLiteral("Quarterly report"));
        engine.changeTitle(report, QStringLiteral("Annual report"));
        engine.commitQueuedEdits();
        QCOMPARE(itemLine(s.inboxFile("UID:task-bread"), QStringLiteral("STATUS")),
                 QStringLiteral("STATUS:COMPLETED"));
        QCOMPARE(itemLine(s.fixture().fileWith(QStringLiteral("home/work"), "task-report"),
                          QStringLiteral("SUMMARY")),
                 QStringLiteral("SUMMARY:Annual report"));
        QCOMPARE(s.store->commits, 1);
    }

    // Ending never hangs: a write that waits for a store that does not answer is given up
    // after the time allowed, and kept in the record for the next start.
    void endingWaitsForWritesUnderWayOnlySoLong()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        JVItem report = s.task(QStringLiteral("Quarterly report"));
        JVDBTestAccess().published().remindersArray.removeIf(
            [](const calstore::Reminder &reminder) {
                return reminder.title == QLatin1String("Quarterly report");
            });
        s.store->silentFetches = true;
        engine.changeTitle(report, QStringLiteral("Annual report"));
        bool done = false;
        engine.finishPendingWrites(1000, [&done] { done = true; });
        s.advance(0.9);
        QVERIFY(!done);
        QVERIFY(engine.hasUnfinishedWrites());
        s.advance(0.2);
        QVERIFY(done);
        QCOMPARE(s.store->fetches, 1);
        JVAction::reset();
        s.store->silentFetches = false;
        JVAction::shared();
        s.refresh();
        s.advance(JVAction::kWritePause + 0.1);
        QCOMPARE(itemLine(s.fixture().fileWith(QStringLiteral("home/work"), "task-report"),
                          QStringLiteral("SUMMARY")),
                 QStringLiteral("SUMMARY:Annual report"));
    }
};

JV_TEST_MAIN(TestEditQueue)
#include "tst_editqueue.moc"
