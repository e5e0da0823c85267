// SPDX-License-Identifier: GPL-3.0-or-later

#include "ActionTestSupport.h"

#include "model/JVUser.h"

using namespace jv;
using namespace jv::test;

namespace {

// Checks that undo and redo of edits, deletions and completions leave the right bytes in the
// calendar files. A test opens a session on a set of fixture files, changes an item through the
// engine, moves time forward with advance(), calls undo() and reads the file again. How far time
// moves before the undo decides which path is tested: a change still waiting in the engine, or one
// already written. Several tests also rewrite the file in between, as another program would, and
// then need refresh() so that the engine's view matches the disk.
QString summary(const QByteArray &ics)
{
    // section() from field 1 to the end keeps later colons: "SUMMARY:Call: Bob" gives "Call: Bob".
    // A missing SUMMARY line gives an empty text, which then fails the comparison in the caller.
    return itemLine(ics, QStringLiteral("SUMMARY")).section(QLatin1Char(':'), 1);
}

} // namespace

// Qt Test runs a slot ending in _data before the slot of the same name, then runs that slot once
// for each row. Sessions are local to a test, so files and undo history are built anew for each
// row.
class TestUndo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void undoAndRedoAlternateAnEdit()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        UndoManager &undo = engine.undoManager();
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        engine.changeTitle(bread, QStringLiteral("Bake rye bread"));
        // The edit has to be in the file before the loop starts, so that the first undo reverses a
        // written title and not a waiting one.
        s.advance(3.1);
        QCOMPARE(summary(s.inboxFile("UID:task-bread")), QStringLiteral("Bake rye bread"));
        QCOMPARE(undo.undoActionName(), QStringLiteral("Action"));

        // The list is the title expected after each step: undo gives "Bake bread", redo "Bake rye
        // bread", undo "Bake bread" again. It ends on an undo, which is why a redo must be
        // available afterwards.
        for (const char *expected : {"Bake bread", "Bake rye bread", "Bake bread"}) {
            const bool undoing = QLatin1String(expected) == QLatin1String("Bake bread");
            QVERIFY(undoing ? undo.undo() : undo.redo());
            // 0.2 seconds is far less than the 3.1 given to the edit itself, so an undo that
            // waited like an ordinary edit would fail here.
            s.advance(0.2); // written at once
            QCOMPARE(summary(s.inboxFile("UID:task-bread")), QString::fromLatin1(expected));
        }
        QVERIFY(undo.canRedo());
    }

    void anEditUndoneBeforeItsRunNeverReachesTheStore()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        engine.changeTitle(bread, QStringLiteral("Bake rye bread"));
        s.advance(1.0);
        QVERIFY(engine.undoManager().undo());
        s.advance(10.0);
        // Comparing the whole list proves two things: the rye title was never saved, and the undo
        // led to exactly one save, with the old title.
        QCOMPARE(s.store->saved, QStringList{"Bake bread"});
        QCOMPARE(summary(s.inboxFile("UID:task-bread")), QStringLiteral("Bake bread"));
    }

    void undoingOneOfTwoQueuedEditsKeepsTheOther()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        // The due date is queued at 0 s, the title at 0.5 s, and the undo comes at 1.0 s while
        // both wait. The undo takes back the latest edit, so the order of these two calls decides
        // which one survives.
        engine.changeDueDate(bread, localTime(2026, 3, 18, 16, 45), false, true);
        s.advance(0.5);
        engine.changeTitle(bread, QStringLiteral("Bake rye bread"));
        s.advance(0.5);
        QVERIFY(engine.undoManager().undo());
        s.advance(0.2);
        // Read 1.2 s after the due date was changed: the file must already hold the surviving edit
        // along with the old title.
        const QByteArray file = s.inboxFile("UID:task-bread");
        QCOMPARE(summary(file), QStringLiteral("Bake bread"));
        QCOMPARE(itemLine(file, QStringLiteral("DUE")),
                 QStringLiteral("DUE;TZID=Europe/Berlin:20260318T164500"));
    }

    // Undoing a due-date change puts the old due date back in the file, whether the change
    // was written before the undo or still waiting.
    void undoingADueDateChangePutsTheOldDateBack_data()
    {
        QTest::addColumn<double>("beforeUndo");
        // Built from the engine's own constant, so this row stays on the written side if the pause
        // changes.
        QTest::newRow("written") << JVAction::kWritePause + 0.5;
        QTest::newRow("still waiting") << 0.5;
    }
    void undoingADueDateChangePutsTheOldDateBack()
    {
        QFETCH(double, beforeUndo);
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        const QString old = QStringLiteral("DUE;TZID=Europe/Berlin:20260316T103000");
        // Pins down the starting date. Without it, the last comparison could not tell a restored
        // date from a fixture that had changed.
        QCOMPARE(itemLine(s.inboxFile("UID:task-milk"), QStringLiteral("DUE")), old);
        JVItem milk = s.task(QStringLiteral("Buy milk"));
        engine.changeDueDate(milk, localTime(2026, 3, 20, 18, 15), false, true);
        s.advance(beforeUndo);
        // Holds for the "written" row alone, where beforeUndo is kWritePause + 0.5. In the other
        // row the change is still waiting at 0.5 s, so there is no new date to look for.
        if (beforeUndo > JVAction::kWritePause)
            QCOMPARE(itemLine(s.inboxFile("UID:task-milk"), QStringLiteral("DUE")),
                     QStringLiteral("DUE;TZID=Europe/Berlin:20260320T181500"));
        QVERIFY(engine.undoManager().undo());
        // Waits a full pause and more after the undo, so a queued change that had survived it
        // would be written by now and show up in the file.
        s.advance(JVAction::kWritePause + 0.5);
        QCOMPARE(itemLine(s.inboxFile("UID:task-milk"), QStringLiteral("DUE")), old);
    }

    // Undoing the deletion of a task brings its own file back: the same UID, name and content,
    // so other programs' properties and the per-item data under its identifier come back too.
    void undoingADeletedTaskBringsBackItsOwnFile_data()
    {
        QTest::addColumn<double>("beforeUndo");
        QTest::addColumn<bool>("removedMeanwhile");
        QTest::newRow("after the deletion reached the store") << 3.1 << true;
        QTest::newRow("while the deletion waits for its run") << 1.0 << false;
    }

    void undoingADeletedTaskBringsBackItsOwnFile()
    {
        QFETCH(double, beforeUndo);
        QFETCH(bool, removedMeanwhile);
        ActionSession s(sundayMorning(), QStringLiteral("foreign"));
        JVAction &engine = s.engine();
        const QString file = s.fixture().path(
            QStringLiteral("home/inbox/3b7d0c44a9e14f2c9d1e6b8a2f4c7e19@laptop.ics"));
        // The bytes are read before the deletion, because the restored file is compared with them
        // whole and not property by property.
        QFile original(file);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();
        original.close();
        const JVItem desk = s.task(QStringLiteral("Tidy desk"));
        // The per-item data and the identity check below both hang on the identifier; two empty
        // ones would compare equal and prove nothing.
        QVERIFY(!desk.identifier.isEmpty());
        PerItemData::saveRepeatOffset(desk, 5, 3);

        // The undo is prepared before the deletion, while the item's file still exists to be
        // copied.
        engine.prepareUndoDelete(desk);
        engine.deleteItem(desk);
        s.advance(beforeUndo);
        // The two sides must agree: after 3.1 s the file is gone, after 1.0 s it is still there.
        // This makes sure that the rows really test a restored file and a dropped deletion.
        QCOMPARE(!QFile::exists(file), removedMeanwhile);
        QCOMPARE(s.neighbours->copied, QStringList{desk.externalIdentifier});

        QVERIFY(engine.undoManager().undo());
        // Long enough for a deletion that was still waiting to run, had the undo failed to drop
        // it.
        s.advance(10.0);
        s.refresh();
        QFile restored(file);
        QVERIFY(restored.open(QIODevice::ReadOnly));
        QCOMPARE(restored.readAll(), before);
        // The file count and the title count rule out a second copy next to the restored file,
        // which the byte comparison alone would miss.
        QCOMPARE(s.fixture().fileCount(QStringLiteral("home/inbox")), 3);
        QCOMPARE(s.tasksTitled(QStringLiteral("Tidy desk")), 1);
        QCOMPARE(s.task(QStringLiteral("Tidy desk")).identifier, desk.identifier);
        QCOMPARE(PerItemData::repeatOffset(desk), (PerItemData::RepeatOffset{5, 3}));
        // Nothing may have been created through the store: the task comes back as its old file,
        // not as a new item. The undo also leaves no redo behind.
        QVERIFY(s.store->created.isEmpty());
        QVERIFY(!engine.undoManager().canUndo() && !engine.undoManager().canRedo());
    }

    void undoingADeletedEventSavesACopy()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        const JVItem dentist = s.event(QStringLiteral("Dentist"));
        QVERIFY(!dentist.identifier.isEmpty());
        engine.prepareUndoDelete(dentist);
        engine.deleteItem(dentist);
        s.advance(3.1);
        QVERIFY(s.fixture().fileWith(QStringLiteral("home/calendar"), "Dentist").isEmpty());
        QVERIFY(engine.undoManager().undo());
        // Read without advancing time first, so the copy has to be on disk by the time undo()
        // returns.
        const QByteArray copy = s.fixture().fileWith(QStringLiteral("home/calendar"), "Dentist");
        // Must come before the UID check: an empty result contains no UID either and would pass
        // it. Unlike a task, the event returns under a different UID.
        QVERIFY(!copy.isEmpty());
        QVERIFY(!copy.contains("UID:event-dentist"));
    }

    // Undoing the completion of a repeating task deletes the copy that completion saved, found
    // by its identifier: another completed task of the same title stays.
    void undoingARepeatingCompletionDeletesItsOwnCopy()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        const ItemPtr plants = s.sharedTask(QStringLiteral("Water plants"));
        engine.completeTaskNow(plants, true);
        s.advance(0.2);
        // The count includes the completed copy. The series itself keeps its UID and moves on a
        // week, from 16 to 23 March.
        QCOMPARE(s.fixture().fileCount(QStringLiteral("home/inbox")), 7);
        QVERIFY(s.inboxFile("UID:task-plants").contains("DUE;TZID=Europe/Berlin:20260323T083000"));

        // The same title, completed later by another program.
        QFile other(s.fixture().path(QStringLiteral("home/inbox/other-plants.ics")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        // Same title and also completed, but with its own UID, so an undo that searched by title
        // could delete this file by mistake.
        other.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//other//EN\r\nBEGIN:VTODO\r\n"
                    "UID:other-plants\r\nDTSTAMP:20260315T093100Z\r\nSUMMARY:Water plants\r\n"
                    "STATUS:COMPLETED\r\nCOMPLETED:20260315T093100Z\r\nEND:VTODO\r\n"
                    "END:VCALENDAR\r\n");
        other.close();
        s.clock().advance(60);
        s.refresh();

        QVERIFY(engine.undoManager().undo());
        s.advance(0.2);
        QVERIFY(s.inboxFile("UID:other-plants").size() > 0);
        // The count was 7, the other program's file made it 8, and deleting the completion's own
        // copy brings it back to 7.
        QCOMPARE(s.fixture().fileCount(QStringLiteral("home/inbox")), 7);
        const QByteArray series = s.inboxFile("UID:task-plants");
        QCOMPARE(itemLine(series, QStringLiteral("DUE")),
                 QStringLiteral("DUE;TZID=Europe/Berlin:20260316T083000"));
        // The start date has to go back together with the due date, or the series would keep a
        // shifted start.
        QCOMPARE(itemLine(series, QStringLiteral("DTSTART")),
                 QStringLiteral("DTSTART;TZID=Europe/Berlin:20260314T083000"));
        s.advance(0.1);
        QVERIFY(!engine.undoManager().canUndo() && !engine.undoManager().canRedo());
    }

    void undoingAWaitingRepeatingCompletionDropsIt()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        const QByteArray before = s.inboxFile("UID:task-plants");
        const ItemPtr plants = s.sharedTask(QStringLiteral("Water plants"));
        engine.checkTask(plants, true);
        // At 0.35 s the completion is registered as pending but has not run, which the size check
        // confirms before the undo.
        s.advance(0.35);
        QCOMPARE(engine.pendingRecurrenceCompleteItems().size(), 1);
        QVERIFY(engine.undoManager().undo());
        QVERIFY(engine.pendingRecurrenceCompleteItems().isEmpty());
        // The test holds a shared pointer, so it can see the engine clear the mark on this very
        // item.
        QVERIFY(!plants->pendingComplete);
        // Enough time for a completion left in the queue to run; it would then create a copy and
        // move the series on.
        s.advance(10.0);
        QVERIFY(s.store->created.isEmpty());
        QCOMPARE(s.inboxFile("UID:task-plants"), before);
    }

    // A written completion undone: the file is put back as it was, byte for byte (its status
    // and percentage too). When another program changed the file since, its change stays and
    // only the completion is taken back: the status and percentage as they were.
    void undoingAWrittenCompletionPutsTheFileBack_data()
    {
        // An empty otherFrom means that no other program touches the file, and selects the
        // byte-for-byte comparison.
        QTest::addColumn<QByteArray>("otherFrom");
        QTest::addColumn<QByteArray>("otherTo");
        QTest::newRow("only the completion") << QByteArray() << QByteArray();
        QTest::newRow("another program changed the title")
            << QByteArray("SUMMARY:Tidy desk\r\n") << QByteArray("SUMMARY:Tidy the desk\r\n");
        QTest::newRow("another program added a location")
            << QByteArray("SUMMARY:Tidy desk\r\n")
            << QByteArray("SUMMARY:Tidy desk\r\nLOCATION:Study\\, upstairs\r\n");
    }
    void undoingAWrittenCompletionPutsTheFileBack()
    {
        QFETCH(QByteArray, otherFrom);
        QFETCH(QByteArray, otherTo);
        ActionSession s(sundayMorning(), QStringLiteral("foreign"));
        JVAction &engine = s.engine();
        const QString relative =
            QStringLiteral("home/inbox/3b7d0c44a9e14f2c9d1e6b8a2f4c7e19@laptop.ics");
        const auto content = [&s, &relative] {
            QFile file(s.fixture().path(relative));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // A status of IN-PROCESS at 40 percent makes the check strict: an undo that merely reset
        // the task to NEEDS-ACTION, or lost the percentage, would fail.
        s.rewriteAsAnotherProgram(relative, "STATUS:NEEDS-ACTION\r\n",
                                  "STATUS:IN-PROCESS\r\nPERCENT-COMPLETE:40\r\n");
        s.refresh();
        // Taken after the rewrite, so the expected content includes the status and percentage set
        // above.
        const QByteArray before = content();
        const ItemPtr desk = s.sharedTask(QStringLiteral("Tidy desk"));
        QVERIFY(!desk->identifier.isEmpty());
        engine.completeTaskNow(desk, true);
        s.advance(10.0);
        QVERIFY(content().contains("STATUS:COMPLETED\r\n"));
        if (!otherFrom.isEmpty()) {
            s.rewriteAsAnotherProgram(relative, otherFrom, otherTo);
            s.refresh();
        }
        QVERIFY(engine.undoManager().undo());
        s.advance(10.0);
        s.refresh();
        const QByteArray after = content();
        if (otherFrom.isEmpty()) {
            QCOMPARE(after, before);
            return;
        }
        QVERIFY2(after.contains(otherTo), after.constData());
        QVERIFY2(after.contains("\r\nSTATUS:IN-PROCESS\r\n"), after.constData());
        QVERIFY2(after.contains("\r\nPERCENT-COMPLETE:40\r\n"), after.constData());
        // The leading line break ties the match to the start of a line, so it looks for the
        // COMPLETED property and not the word inside another line.
        QVERIFY2(!after.contains("\r\nCOMPLETED:"), after.constData());
        // One match shows that the old status replaced the completed one and was not added beside
        // it.
        QCOMPARE(after.count("STATUS:"), 1);
    }

    // A completion that took the task's alarm (the setting to delete alerts when completing),
    // undone while it waits, once written, or after another program changed the file: the task
    // has its alarm again, as it was written, and keeps the other program's change.
    void undoingACompletionBringsBackTheAlarmItTook_data()
    {
        QTest::addColumn<double>("undoAfter"); // seconds after the tick
        QTest::addColumn<QByteArray>("otherFrom");
        QTest::addColumn<QByteArray>("otherTo");
        QTest::addColumn<QByteArray>("alarm");  // the one alarm of the file after the undo
        QTest::addColumn<QDateTime>("alertAt"); // the task's alert after the undo
        const QDateTime nine(QDate(2026, 3, 16), QTime(9, 0), Qt::UTC);
        const QDateTime quarterToNine(QDate(2026, 3, 16), QTime(8, 45), Qt::UTC);
        const QByteArray own("BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:Reminder\n"
                             "TRIGGER;VALUE=DATE-TIME:20260316T090000Z\nEND:VALARM\n");
        // Its trigger is a quarter of an hour earlier than the task's own, so the alert time alone
        // tells which alarm the task ended up with.
        const QByteArray other("BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:Shop first\n"
                               "TRIGGER;VALUE=DATE-TIME:20260316T084500Z\nEND:VALARM\n");
        QTest::newRow("while it waits") << 0.5 << QByteArray() << QByteArray() << own << nine;
        QTest::newRow("once written") << 10.0 << QByteArray() << QByteArray() << own << nine;
        QTest::newRow("after another program added a location")
            << 10.0 << QByteArray("SUMMARY:Buy milk\n")
            << QByteArray("SUMMARY:Buy milk\nLOCATION:Corner shop\n") << own << nine;
        // The other program's alarm is the task's alert now: the one the completion took stays
        // away.
        QTest::newRow("after another program gave it an alarm of its own")
            << 10.0 << QByteArray("SUMMARY:Buy milk\n") << QByteArray("SUMMARY:Buy milk\n" + other)
            << other << quarterToNine;
    }
    void undoingACompletionBringsBackTheAlarmItTook()
    {
        QFETCH(double, undoAfter);
        QFETCH(QByteArray, otherFrom);
        QFETCH(QByteArray, otherTo);
        QFETCH(QByteArray, alarm);
        QFETCH(QDateTime, alertAt);
        ActionSession s(sundayMorning());
        // Has to be set before the task is checked, since the completion takes the alarm because
        // of this setting.
        JVUser::shared().setValue(SettingsKey::deleteAlertWhenCompleting, true);
        JVAction &engine = s.engine();
        const QByteArray before = s.inboxFile("UID:task-milk");
        const QString relative = QStringLiteral("home/inbox/milk.ics");
        const ItemPtr milk = s.sharedTask(QStringLiteral("Buy milk"));
        QVERIFY(milk->hasTimeAlarm);
        engine.checkTask(milk, true);
        s.advance(undoAfter);
        // Applies to the rows that undo after 10 s. At 0.5 s the completion is still waiting and
        // the alarm is still in the file.
        if (undoAfter > 1.0)
            QVERIFY(!s.inboxFile("UID:task-milk").contains("BEGIN:VALARM"));
        if (!otherFrom.isEmpty()) {
            s.rewriteAsAnotherProgram(relative, otherFrom, otherTo);
            s.refresh();
        }
        QVERIFY(engine.undoManager().undo());
        s.advance(10.0);
        s.refresh();
        const QByteArray written = s.inboxFile("UID:task-milk");
        if (otherFrom.isEmpty()) {
            QCOMPARE(written, before);
        } else {
            // The rows spell their texts with plain line feeds, so the line ends are made equal
            // first. replace() changes its object, hence the copy of the const array.
            const QByteArray after = QByteArray(written).replace("\r\n", "\n");
            QVERIFY2(after.contains(otherTo), after.constData());
            QVERIFY2(!after.contains("STATUS:COMPLETED"), after.constData());
            QVERIFY2(!after.contains("\nCOMPLETED:"), after.constData());
            QVERIFY2(after.contains(alarm), after.constData());
            // Exactly one alarm: in the last row this shows that the task's old alarm was not
            // added next to the other program's.
            QCOMPARE(after.count("BEGIN:VALARM"), 1);
        }
        // Fetched again after the refresh, so these checks cover the item as read from the file
        // and not the object that was completed.
        const JVItem shown = s.task(QStringLiteral("Buy milk"));
        QVERIFY(shown.hasTimeAlarm);
        QVERIFY(!shown.isCompleted);
        QCOMPARE(fromReferenceSeconds(shown.alertInt), alertAt);
    }

    // An edit undone after another program changed the task's file: the undo writes back the
    // fields the edit changed, over the file as it is now, so the other program's change stays.
    void undoingAnEditKeepsAnotherProgramsChange_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("a due date") << "due";
        QTest::newRow("a priority") << "priority";
        QTest::newRow("a move to another list") << "list";
    }
    void undoingAnEditKeepsAnotherProgramsChange()
    {
        QFETCH(QString, edit);
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        if (edit == QLatin1String("due")) {
            engine.changeDueDate(bread, localTime(2026, 3, 18, 16, 45), false, true);
        } else if (edit == QLatin1String("priority")) {
            engine.changePriority(bread, 1);
        } else {
            const std::optional<calstore::Calendar> work =
                ActionStoreAccess::shared().calendarWithIdentifier(
                    QStringLiteral("home/work:reminders"));
            QVERIFY(work);
            engine.changeList(bread, *work);
        }
        s.advance(3.1);
        // Finds the file by its UID and returns its path below the fixture, because a move to
        // another list changes the folder. The result is empty if neither folder holds the task.
        const auto where = [&s]() -> QString {
            for (const char *folder : {"home/inbox", "home/work"}) {
                QDirIterator it(s.fixture().path(QString::fromLatin1(folder)),
                                {QStringLiteral("*.ics")}, QDir::Files);
                while (it.hasNext()) {
                    QFile file(it.next());
                    if (file.open(QIODevice::ReadOnly) && file.readAll().contains("UID:task-bread"))
                        return QString::fromLatin1(folder) + QLatin1Char('/') +
                               QFileInfo(file.fileName()).fileName();
                }
            }
            return QString();
        };
        const QString edited = where();
        // Works both ways: the list row must have moved the file, and the other two must have left
        // it in place.
        QCOMPARE(edited.startsWith(QLatin1String("home/work/")), edit == QLatin1String("list"));
        QFile written(s.fixture().path(edited));
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The text to replace includes the line end, so it is taken from the file as written; the
        // wrong one would match nothing.
        const QByteArray lineEnd = written.readAll().contains("\r\n") ? "\r\n" : "\n";
        written.close();
        s.rewriteAsAnotherProgram(edited, "SUMMARY:Bake bread" + lineEnd,
                                  "SUMMARY:Bake bread" + lineEnd + "LOCATION:Bakery" + lineEnd);
        s.refresh();

        QVERIFY(engine.undoManager().undo());
        s.advance(3.1);
        s.refresh();
        const QByteArray file = s.inboxFile("UID:task-bread");
        QCOMPARE(itemLine(file, QStringLiteral("LOCATION")), QStringLiteral("LOCATION:Bakery"));
        // The task had no due date and a priority of 5 before the edits. Both are checked in all
        // rows, so an undo that disturbed a field it had no business with would also fail.
        QVERIFY2(!file.contains("DUE"), file.constData());
        QCOMPARE(itemLine(file, QStringLiteral("PRIORITY")), QStringLiteral("PRIORITY:5"));
        // For the list row this proves the move back; for the others, that the undo did not move
        // the file.
        QVERIFY(where().startsWith(QLatin1String("home/inbox/")));
    }
};

JV_TEST_MAIN(TestUndo)
#include "tst_undo.moc"
