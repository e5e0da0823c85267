// SPDX-License-Identifier: GPL-3.0-or-later

#include "ActionTestSupport.h"

#include "model/DefaultSmartAddRules.h"
#include "model/JVUser.h"
#include "storewriter/StoreFailureAlert.h"
#include "storewriter/StoreWriter.h"

using namespace jv;
using namespace jv::test;

namespace {

// A pending new task with a temporary identifier, as the new-task window makes it.
ItemPtr pendingTask(const QString &title)
{
    auto item = std::make_shared<JVItem>();
    item->identifier = newUuidString();
    // Until the store has made the reminder, both identifiers hold the same temporary value;
    // addNewTask replaces both. No list is set here, so a caller assigns one, by assignDefaultList
    // or directly, before adding the task.
    item->externalIdentifier = item->identifier;
    item->title = title;
    item->isTask = true;
    return item;
}

// The map is keyed by a task's external identifier and read from the settings at each call. Call
// it after the step under test, because a map taken earlier does not show later changes.
QVariantMap perItemData()
{
    return JVUser::shared().dictionary(SettingsKey::jorvaneData);
}

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data supplies the
// rows for the slot with the same name. Each test builds its own ActionSession on the same Sunday
// morning and moves time on with advance(), so delayed writes and retries run only when the test
// says so. Most tests queue edits on a pending task, call addNewTask, then check the returned
// identifier, the file written and what is left in the queue.
class TestNewTasks : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test, so that the settings have their default values when the
    // sessions use them.
    void initTestCase() { JVUser::shared().registerDefaults(); }

    // A new task is created with an immediate commit; the snapshot, the per-item data and
    // the attachments move from the temporary identifier to the reminder's.
    void aNewTaskIsCreatedAndReKeyed()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        const ItemPtr pending = pendingTask(QStringLiteral("Call the plumber"));
        // Kept as a copy, because addNewTask changes the identifier inside the pending item and
        // the old key is needed below to show that nothing stays under it.
        const QString temporary = pending->identifier;
        engine.assignDefaultList(pending);
        QCOMPARE(pending->calendarJVIdentifier, s.listIdentifier(kInbox));
        QCOMPARE(pending->calendarTitle, QStringLiteral("Inbox"));
        engine.changeDueDate(*pending, localTime(2026, 3, 17, 14, 15), false, true);
        engine.changePriority(*pending, 5);
        // The due date and the priority were changed in two calls but share one queued snapshot,
        // since edits of the same item are merged.
        QCOMPARE(engine.actionItems().size(), 1);
        // Both pieces of data are stored under the temporary identifier before the task is
        // created, so that there is something to move: an alarm difference of 600 and one
        // attachment name.
        PerItemData::saveAlarmDiff(*pending, 600);
        JVDataTestAccess().attachmentsData().insert(temporary, {QStringLiteral("quote.pdf")});

        const QString identifier = engine.addNewTask(*pending, pending->title);
        QVERIFY(!identifier.isEmpty());
        // The creation is counted in immediateCommits. The later title edit goes through the
        // ordinary delayed commit, which the commits counter at the end of this test shows.
        QCOMPARE(s.store->immediateCommits, 1);
        QCOMPARE(pending->externalIdentifier, identifier);
        QVERIFY(pending->identifier != temporary);
        const QByteArray file = s.inboxFile("SUMMARY:Call the plumber");
        // A new timed date is in the device's zone, by name.
        QCOMPARE(itemLine(file, QStringLiteral("DUE")),
                 QStringLiteral("DUE;TZID=Europe/Berlin:20260317T141500"));
        QVERIFY(file.contains("BEGIN:VTIMEZONE"));
        QCOMPARE(itemLine(file, QStringLiteral("PRIORITY")), QStringLiteral("PRIORITY:5"));

        // The snapshot, keyed by the reminder now, waits for its run.
        QCOMPARE(engine.actionItems().size(), 1);
        const ActionItemPtr snapshot = engine.actionItems().first();
        QCOMPARE(snapshot->itemIdentifier, pending->identifier);
        // isAdding goes from true to false once the reminder exists. The snapshot itself stays in
        // the queue under the new identifier.
        QCOMPARE(snapshot->isAdding, std::optional<bool>(false));
        QVERIFY(!snapshot->isCommited);

        // A fetch that does not have the reminder yet still shows the task.
        const QList<JVItem> shown =
            JVDB::shared().applyPendingActions({s.task(QStringLiteral("Bake bread"))}).toList();
        // The fetched list holds one other task, so two items mean that the pending one was added
        // to the result, and it comes last.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.last().identifier, pending->identifier);

        const QVariantMap data = perItemData();
        // The entry is moved and not copied: the temporary key must be gone, and the values saved
        // under it must appear under the identifier that addNewTask returned.
        QVERIFY(!data.contains(temporary));
        const QVariantMap entry = data.value(identifier).toMap();
        QCOMPARE(entry.value(QStringLiteral("AlarmDiff")).toLongLong(), 600);
        QCOMPARE(entry.value(QStringLiteral("title")).toString(),
                 QStringLiteral("Call the plumber"));
        QCOMPARE(entry.value(QStringLiteral("prevID")).toString(), identifier);
        QCOMPARE(entry.value(QStringLiteral("creationDateInt")).toLongLong(),
                 seconds(sundayMorning()));
        QCOMPARE(s.neighbours->moves, QStringList{temporary + QStringLiteral("->") + identifier});
        // Two records are left for the move, one of them for the attachments, which is marked with
        // isAttachments and comes last.
        QCOMPARE(s.neighbours->tempJorvaneData.size(), 2);
        QVERIFY(
            s.neighbours->tempJorvaneData.last().value(QStringLiteral("isAttachments")).toBool());
        QCOMPARE(engine.tempIdentifiersStorage(), QStringList{identifier});

        // The edit can be undone at first, but a step that runs within 0.02 seconds of the
        // creation empties the undo stack. The edit itself is not lost: after 3.1 more seconds it
        // has led to exactly one ordinary commit.
        engine.changeTitle(*pending, QStringLiteral("Call the plumber today"));
        QVERIFY(engine.undoManager().canUndo());
        s.advance(0.02);
        QVERIFY(!engine.undoManager().canUndo());
        s.advance(3.1);
        QCOMPARE(s.store->commits, 1);
    }

    // Two snapshots with the same identifier carry different fields: the first has priority 9, the
    // second the title and the notes. The file must hold both the priority and the notes, so
    // writing only the first or only the last snapshot would fail. Afterwards the first is dropped
    // and the second stays queued.
    void everyQueuedSnapshotOfTheTaskIsWrittenAndTheLastRemains()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        const ItemPtr pending = pendingTask(QStringLiteral("Renew passport"));
        pending->calendarJVIdentifier = s.listIdentifier(kWork);
        auto first = std::make_shared<JVActionItem>(pending->identifier);
        first->priority = 9;
        first->item = pending;
        first->isAdding = true;
        auto second = std::make_shared<JVActionItem>(pending->identifier);
        second->title = QStringLiteral("Queued title");
        second->realNotes = QStringLiteral("Photos");
        second->notes = QStringLiteral("Photos");
        engine.setActionItems({first, second});
        QVERIFY(!engine.addNewTask(*pending, QStringLiteral("Renew passport")).isEmpty());
        const QByteArray file = s.fixture().fileWith(QStringLiteral("home/work"), "Renew passport");
        QCOMPARE(itemLine(file, QStringLiteral("PRIORITY")), QStringLiteral("PRIORITY:9"));
        QCOMPARE(itemLine(file, QStringLiteral("DESCRIPTION")),
                 QStringLiteral("DESCRIPTION:Photos"));
        QCOMPARE(engine.actionItems(), ActionItemQueue{second});
        // The title passed to addNewTask wins over the one in the queue: "Queued title" is
        // replaced by "Renew passport" in the snapshot that remains, so a later run cannot bring
        // the old title back.
        QCOMPARE(second->title, std::optional<QString>(QStringLiteral("Renew passport")));
    }

    // Notes emptied before the reminder exists (the new-task window clears them so) are no
    // notes: the file gets no empty DESCRIPTION.
    void emptyNotesWriteNoDescription()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        const ItemPtr pending = pendingTask(QStringLiteral("Water ferns"));
        engine.assignDefaultList(pending);
        engine.changeNotes(*pending, QString());
        QVERIFY(!engine.addNewTask(*pending, pending->title).isEmpty());
        const QByteArray file = s.inboxFile("SUMMARY:Water ferns");
        // Without this check a missing file would pass the next one too, as it has no DESCRIPTION
        // line either.
        QVERIFY(!file.isEmpty());
        QVERIFY2(itemLines(file, QStringLiteral("DESCRIPTION")).isEmpty(), file.constData());
    }

    // Notes emptied on a task that has them are gone from its file, not an empty DESCRIPTION.
    void emptiedNotesLeaveNoDescription()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        // The file is read again at each call. QTRY_COMPARE evaluates its expression repeatedly
        // until it matches or times out, so a value stored once would never change.
        const auto description = [&s] {
            return itemLines(s.inboxFile("SUMMARY:Buy milk"), QStringLiteral("DESCRIPTION"));
        };
        JVItem milk = s.task(QStringLiteral("Buy milk"));
        engine.changeNotes(milk, QStringLiteral("Two litres"));
        s.advance(5.0);
        QTRY_COMPARE(description(), QStringList{QStringLiteral("DESCRIPTION:Two litres")});
        // The task is taken again after the first write so that the second edit starts from an
        // item that has the notes "Two litres". Clearing the notes on the old copy would not test
        // the same case.
        milk = s.task(QStringLiteral("Buy milk"));
        engine.changeNotes(milk, QString());
        s.advance(5.0);
        QTRY_COMPARE(description(), QStringList());
    }

    // The list identifier set here matches no list. That the task's file turns up in the Inbox
    // shows that the unknown value was replaced and did not block the creation.
    void aListThatIsGoneGivesTheDefaultList()
    {
        ActionSession s(sundayMorning());
        const ItemPtr pending = pendingTask(QStringLiteral("Orphan"));
        pending->calendarJVIdentifier = QStringLiteral("no-such-list");
        s.engine().assignDefaultList(pending);
        QVERIFY(!s.engine().addNewTask(*pending, pending->title).isEmpty());
        QVERIFY(!s.inboxFile("SUMMARY:Orphan").isEmpty());
    }

    // The store refuses two creations. The call to addNewTask uses up the first refusal and the
    // retry after one second the second, so nothing exists at 1.05 seconds; the next retry
    // succeeds before 2.05 seconds.
    void aFailedCreationIsTriedAgainEverySecond()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        s.store->failNewReminders = 2;
        const ItemPtr pending = pendingTask(QStringLiteral("Try again"));
        engine.assignDefaultList(pending);
        QVERIFY(engine.addNewTask(*pending, pending->title).isEmpty());
        // A failed creation returns an empty identifier but leaves the snapshot queued with
        // isAdding still true, which tells a task that is yet to be created from one that exists.
        QCOMPARE(engine.actionItems().first()->isAdding, std::optional<bool>(true));
        s.advance(1.05);
        QVERIFY(s.store->created.isEmpty());
        s.advance(1.0);
        QCOMPARE(s.store->created, QStringList{"Try again"});
        QCOMPARE(engine.actionItems().first()->isAdding, std::optional<bool>(false));
        // Five more seconds give a leftover retry time to run; it would show up as a second
        // creation.
        s.advance(5.0);
        QCOMPARE(s.store->created.size(), 1);
    }

    // The first try fails, so a retry is waiting when the task is deleted. Deleting takes the
    // snapshot out of the queue, and the retry must then create nothing.
    void theRetryStopsWhenTheTaskWasDeleted()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        s.store->failNewReminders = 100;
        const ItemPtr pending = pendingTask(QStringLiteral("Never mind"));
        engine.assignDefaultList(pending);
        engine.addNewTask(*pending, pending->title);
        engine.deleteItem(*pending);
        QVERIFY(engine.actionItems().isEmpty());
        // The store accepts creations again from here, so a retry that was still alive would
        // succeed and be seen in the checks below.
        s.store->failNewReminders = 0;
        s.advance(5.0);
        QVERIFY(s.store->created.isEmpty());
        QVERIFY(s.inboxFile("SUMMARY:Never mind").isEmpty());
    }

    void theRetryIsBounded()
    {
        ActionSession s(sundayMorning());
        // Alerts are collected here instead of being shown, so the test can count them by kind.
        QList<StoreFailureAlertContent> shown;
        StoreFailureAlert::setPresenter(
            [&shown](const StoreFailureAlertContent &content) { shown << content; });
        const auto count = [&shown](StoreFailureAlertContent::Kind kind) {
            return std::count_if(shown.cbegin(), shown.cend(),
                                 [kind](const auto &content) { return content.kind == kind; });
        };
        struct
        {
            std::function<qsizetype(StoreFailureAlertContent::Kind)> count;
        } alerts{count};
        s.store->failNewReminders = 1000;
        const ItemPtr pending = pendingTask(QStringLiteral("Stubborn"));
        s.engine().assignDefaultList(pending);
        s.engine().addNewTask(*pending, pending->title);
        // 130 steps of one second outlast the 120 tries expected below, so the loop shows that the
        // retries stop and not merely that they were cut short.
        for (int second = 0; second < 130; ++second)
            s.advance(1.0);
        // failNewReminders goes down by one with each refused creation, so the difference from
        // 1000 is the number of tries. It includes the first one, made directly by addNewTask.
        const int tries = 1000 - s.store->failNewReminders;
        QCOMPARE(tries, 120);
        QCOMPARE(s.session().scheduler().pending(QStringLiteral("reRunFinalizeAddingWithDelay:")),
                 0);
        // The task is kept, not lost: put aside in the record of left edits, with one alert,
        // and the run cycle goes idle.
        QVERIFY(s.engine().actionItems().isEmpty());
        QVERIFY(QFile::exists(JVAction::leftActionItemsPath()));
        QCOMPARE(alerts.count(StoreFailureAlertContent::Kind::UnsavedEditsKept), 1);
        s.advance(10.0);
        QCOMPARE(s.session().scheduler().pending(QStringLiteral("runActionAction:")), 0);
        QCOMPARE(s.session().scheduler().pending(QStringLiteral("runAction")), 0);

        // The store recovers: the next fetch offers the task again and it is created.
        s.store->failNewReminders = 0;
        s.refresh();
        s.advance(1.0);
        QCOMPARE(s.store->created, QStringList{"Stubborn"});
        QVERIFY(!s.inboxFile("SUMMARY:Stubborn").isEmpty());
        QVERIFY(!QFile::exists(JVAction::leftActionItemsPath()));
        s.advance(10.0);
        // The task must exist once: the record of left edits is removed after the creation, so a
        // later fetch has nothing to offer a second time. The recovery raises no further alert
        // either.
        QCOMPARE(s.tasksTitled(QStringLiteral("Stubborn")), 1);
        QCOMPARE(alerts.count(StoreFailureAlertContent::Kind::UnsavedEditsKept), 1);
        StoreFailureAlert::setPresenter({});
    }

    // A task from Smart Add is written with its words' effects only: no space left where a
    // word was cut at an end, and no empty notes.
    void aSmartAddTaskHasNoStrayParts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("summary");
        QTest::newRow("a space at the end") << "Call mom "
                                            << "SUMMARY:Call mom";
        QTest::newRow("a word cut between spaces at the end") << "Call mom tomorrow "
                                                              << "SUMMARY:Call mom";
        QTest::newRow("a word cut at the start") << "today  water ferns"
                                                 << "SUMMARY:water ferns";
    }

    // The identifier arrives through a callback, so time is advanced before it is read. The rules
    // are put in the settings before the text is handed over.
    void aSmartAddTaskHasNoStrayParts()
    {
        QFETCH(QString, text);
        QFETCH(QString, summary);
        ActionSession s(sundayMorning());
        JVUser::shared().setValue(SettingsKey::v3SmartAddRules, defaultSmartAddRules());
        QString identifier;
        StoreWriter::shared().smartAddFromURL(text, false,
                                              [&](bool, const QString &id) { identifier = id; });
        s.advance(5.0);
        QVERIFY(!identifier.isEmpty());
        const QByteArray file = s.inboxFile(summary.toUtf8());
        QVERIFY(!file.isEmpty());
        // The whole line is compared, so a leftover space fails: "SUMMARY:Call mom " is not equal
        // to "SUMMARY:Call mom".
        QCOMPARE(itemLines(file, QStringLiteral("SUMMARY")), QStringList{summary});
        QVERIFY2(itemLines(file, QStringLiteral("DESCRIPTION")).isEmpty(), file.constData());
    }

    // The day words of the user's language beside the English ones: the weekday names of the
    // locale, its words for the coming weekday and for tomorrow, and its 24-hour times.
    void smartAddTakesTheLocalesWords_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("due");
        // Sunday 15 March 2026: the coming Monday is the 16th, the coming Saturday the 21st.
        QTest::newRow("de weekday and time") << "de_DE"
                                             << "Anruf Bob Montag 15:00"
                                             << "SUMMARY:Anruf Bob"
                                             << "20260316T150000";
        QTest::newRow("de short weekday") << "de_DE"
                                          << "Anruf Bob Sa. 9:30"
                                          << "SUMMARY:Anruf Bob"
                                          << "20260321T093000";
        QTest::newRow("de coming weekday") << "de_DE"
                                           << "Anruf Bob nächsten Samstag"
                                           << "SUMMARY:Anruf Bob"
                                           << "20260321";
        QTest::newRow("de tomorrow") << "de_DE"
                                     << "morgen Anruf Bob"
                                     << "SUMMARY:Anruf Bob"
                                     << "20260316";
        QTest::newRow("de English words too") << "de_DE"
                                              << "Call Bob Monday"
                                              << "SUMMARY:Call Bob"
                                              << "20260316";
        QTest::newRow("fr weekday") << "fr_FR"
                                    << "Appeler Bob lundi"
                                    << "SUMMARY:Appeler Bob"
                                    << "20260316";
        QTest::newRow("en next weekday") << "en_US"
                                         << "Call Bob next saturday"
                                         << "SUMMARY:Call Bob"
                                         << "20260321";
    }

    // The rules are built for the locale of the row, not for that of the machine running the test,
    // so the German and French rows give the same result everywhere.
    void smartAddTakesTheLocalesWords()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, summary);
        QFETCH(QString, due);
        ActionSession s(sundayMorning());
        JVUser::shared().setValue(SettingsKey::v3SmartAddRules,
                                  defaultSmartAddRules(QLocale(locale)));
        QString identifier;
        StoreWriter::shared().smartAddFromURL(text, false,
                                              [&](bool, const QString &id) { identifier = id; });
        s.advance(5.0);
        QVERIFY(!identifier.isEmpty());
        const QByteArray file = s.inboxFile(summary.toUtf8());
        QVERIFY2(!file.isEmpty(), qPrintable(text));
        QCOMPARE(itemLines(file, QStringLiteral("SUMMARY")), QStringList{summary});
        const QStringList dueLines = itemLines(file, QStringLiteral("DUE"));
        QCOMPARE(dueLines.size(), 1);
        // The colon makes the comparison cover the whole value, whatever parameters stand before
        // it. A row expecting 20260321 therefore fails if the line ends in 20260321T093000, which
        // keeps dates without a time apart from timed ones.
        QVERIFY2(dueLines.first().endsWith(QLatin1Char(':') + due), qPrintable(dueLines.first()));
        // A due date alone gives no start.
        QVERIFY2(itemLines(file, QStringLiteral("DTSTART")).isEmpty(), file.constData());
    }

    // An empty title returns no identifier, removes the snapshot from the queue and leaves no
    // retry behind, unlike a refusal by the store. A title of three spaces does not count as
    // empty, and that task is created.
    void anEmptyTitleGivesUpTheTask()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        const ItemPtr pending = pendingTask(QString());
        engine.assignDefaultList(pending);
        QVERIFY(engine.addNewTask(*pending, QString()).isEmpty());
        QVERIFY(engine.actionItems().isEmpty());
        QVERIFY(s.store->created.isEmpty());

        const ItemPtr blank = pendingTask(QStringLiteral("   "));
        engine.assignDefaultList(blank);
        QVERIFY(!engine.addNewTask(*blank, blank->title).isEmpty());
    }

    // The copy is a new pending task: it has its own temporary identifier in both fields, today's
    // creation date and a snapshot with isAdding set. Recurrence and completion are taken over
    // from the original.
    void duplicatingATaskKeepsItsValues()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        JVItem plants = s.task(QStringLiteral("Water plants"));
        plants.isCompleted = true;
        // Completed on the day before the session's Sunday, so the completion date kept from the
        // original cannot be mistaken for the creation date, which is the current time.
        plants.completionDateInt = seconds(localTime(2026, 3, 14, 18, 0));
        const ItemPtr copy = engine.duplicateTask(plants, false);
        QVERIFY(copy->identifier != plants.identifier);
        QCOMPARE(copy->externalIdentifier, copy->identifier);
        QVERIFY(copy->hasRecurrenceRules);
        QCOMPARE(copy->recurrenceDaysOfTheWeek, plants.recurrenceDaysOfTheWeek);
        QVERIFY(copy->isCompleted);
        QCOMPARE(copy->creationDateInt, seconds(sundayMorning()));
        const JVActionItem &snapshot = *engine.actionItems().last();
        QCOMPARE(snapshot.completionDateInt, std::optional<qint64>(plants.completionDateInt));
        QCOMPARE(snapshot.isAdding, std::optional<bool>(true));
        // Compares pointers: the snapshot refers to the very item that was returned, not to a
        // second copy of it.
        QCOMPARE(snapshot.item, copy);
    }

    // An all-day event ends at the last second of its last day, while the task is due on that day
    // at midnight: 19 March 23:59:59 becomes 19 March 00:00. A timed event keeps both times
    // unchanged.
    void duplicatingEventsAsTasks_data()
    {
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QDateTime>("taskStart");
        QTest::addColumn<QDateTime>("taskDue");
        QTest::newRow("all-day") << true << localTime(2026, 3, 18)
                                 << localTime(2026, 3, 19, 23, 59, 59) << localTime(2026, 3, 18)
                                 << localTime(2026, 3, 19);
        QTest::newRow("timed") << false << localTime(2026, 3, 18, 9, 0)
                               << localTime(2026, 3, 18, 10, 15) << localTime(2026, 3, 18, 9, 0)
                               << localTime(2026, 3, 18, 10, 15);
    }

    // The row's dates are set on a local item taken from the fixture's event. The copy goes to the
    // default list, the Inbox, and must then pass through addNewTask like any other pending task.
    void duplicatingEventsAsTasks()
    {
        QFETCH(bool, allDay);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QDateTime, taskStart);
        QFETCH(QDateTime, taskDue);
        ActionSession s(sundayMorning());
        JVItem event = s.event(QStringLiteral("Dentist"));
        event.isAllDay = allDay;
        event.startDateInt = seconds(start);
        event.dueDateInt = seconds(end);
        const ItemPtr copy = s.engine().duplicateTask(event, true);
        QVERIFY(copy->isTask);
        QCOMPARE(copy->calendarJVIdentifier, s.listIdentifier(kInbox));
        QCOMPARE(fromReferenceSeconds(copy->startDateInt), taskStart);
        QCOMPARE(fromReferenceSeconds(copy->dueDateInt), taskDue);
        QVERIFY(!s.engine().addNewTask(*copy, copy->title).isEmpty());
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included here, after the class.
JV_TEST_MAIN(TestNewTasks)
#include "tst_newtasks.moc"
