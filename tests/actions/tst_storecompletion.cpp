// SPDX-License-Identifier: GPL-3.0-or-later

#include "ActionTestSupport.h"

#include "actions/StoreCompletion.h"
#include "model/JVUser.h"

#include <QFileInfo>
#include <QTemporaryDir>

using namespace jv;
using namespace jv::test;
using Result = StoreCompletion::Result;

// The widgets' completion written straight to the store, on a copy of the basic fixture: each
// case completes or reopens one task and reads the .ics files afterwards.
class TestStoreCompletion : public QObject
{
    Q_OBJECT

    enum Action { Complete, Reopen, FromWidget };
    // What happens to the task's file between the fetch that read the task and the write.
    enum Before {
        // The enumerators go through the data table as int and are cast back in the test function,
        // so a row and its switch must agree on their meaning.
        Nothing,
        CompletedFirst,    // this path completed it already
        RetitledElsewhere, // another program changed its title
        SaveRefused,       // the store refuses the save
        DeletedElsewhere,  // another program removed its file
        LinkedElsewhere,   // its file is now a link to a file elsewhere
    };
    // The settings the completion reads.
    enum Setup {
        AsInTheFixture,
        SubtasksLeaveTheTaskOpen, // "v3SubtasksCompleteTask" off
    };

    // Every content line of an .ics text, unfolded.
    static QStringList lines(const QByteArray &ics)
    {
        // Turns the raw bytes into whole content lines, so that a test can ask for an exact line
        // wherever the writer folded it.
        QString text = QString::fromUtf8(ics);
        // Line ends are unified before the unfolding: removing "\n " from "\r\n " first would
        // leave a stray "\r" in the middle of the joined line.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // A line break followed by a space is a fold, not a new line: "SUMMARY:Buy\n  milk"
        // becomes "SUMMARY:Buy milk", with one space dropped as the fold mark and the second kept
        // as text.
        text.replace(QStringLiteral("\n "), QString());
        return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The titles of the Inbox's completed tasks, as their files have them.
    static QStringList completedTitles(const ActionFixture &fixture)
    {
        QStringList titles;
        // Without the Subdirectories flag only files directly in the Inbox folder count. A link to
        // a file is listed too and read through, so a completion written to its target would show
        // up here.
        QDirIterator it(fixture.path(QStringLiteral("home/inbox")), {QStringLiteral("*.ics")},
                        QDir::Files);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray content = file.readAll();
            // The whole line has to match, so the same words inside a description don't count.
            // What is collected is the full content line, "SUMMARY:Bake bread", and the rows spell
            // their expected titles that way.
            if (lines(content).contains(QStringLiteral("STATUS:COMPLETED")))
                titles << itemLine(content, QStringLiteral("SUMMARY"));
        }
        // QDirIterator promises no order, so the titles are sorted before they are compared; a row
        // that expects several must list them sorted.
        titles.sort();
        return titles;
    }

private slots:
    // Qt Test calls this once, before the first row of any test function.
    void initTestCase() { JVUser::shared().registerDefaults(); }

    // Qt Test fills the table from here, then runs the function of the same name without "_data"
    // once for each row. Values must be streamed in the order of the columns below.
    void writesTheCompletionOverTheFileAsItIsNow_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("setup");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("file");
        // Lines the task's file has afterwards, and lines it must not have; no file at all
        // when both are empty.
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // The Inbox's completed tasks afterwards (a repeating task's completed copy among them).
        QTest::addColumn<QStringList>("completed");

        // Paths are relative to the fixture's root; the test resolves them with the fixture's
        // path().
        const QString bread = QStringLiteral("home/inbox/bread.ics");
        const QString milk = QStringLiteral("home/inbox/milk.ics");
        // PRIORITY:5 is no part of the completion; finding it afterwards shows that the rest of
        // the file survived the write.
        QTest::newRow("an open task is completed")
            << QStringLiteral("Bake bread") << int(Complete) << int(Nothing) << int(AsInTheFixture)
            << int(Result::completed) << bread
            << QStringList{QStringLiteral("STATUS:COMPLETED"), QStringLiteral("PRIORITY:5")}
            << QStringList{} << QStringList{QStringLiteral("SUMMARY:Bake bread")};
        // The task handed to reopen() was read while it was still open, and the completion came
        // after that. The expected result therefore depends on what the store holds, not on the
        // state in the passed task.
        QTest::newRow("a completed task is opened again")
            << QStringLiteral("Bake bread") << int(Reopen) << int(CompletedFirst)
            << int(AsInTheFixture) << int(Result::reopened) << bread
            << QStringList{QStringLiteral("PRIORITY:5")}
            << QStringList{QStringLiteral("STATUS:COMPLETED")} << QStringList{};
        // 16 March 2026 is a Monday, so with BYDAY=MO the next occurrence is 23 March at the same
        // 08:30. The series' own file must stay open, yet "Water plants" is among the completed
        // titles: the completed copy is in a file of its own.
        QTest::newRow("a repeating task moves to its next occurrence")
            << QStringLiteral("Water plants") << int(Complete) << int(Nothing)
            << int(AsInTheFixture) << int(Result::completed)
            << QStringLiteral("home/inbox/plants.ics")
            << QStringList{QStringLiteral("DUE;TZID=Europe/Berlin:20260323T083000"),
                           QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=MO")}
            << QStringList{QStringLiteral("STATUS:COMPLETED"),
                           QStringLiteral("DUE;TZID=Europe/Berlin:20260316T083000")}
            << QStringList{QStringLiteral("SUMMARY:Water plants")};
        // With nothing left to move to, the series' file goes away, which the two empty line lists
        // ask for. The completed title then has to come from another file in the Inbox.
        QTest::newRow("the last occurrence of a series leaves its completed copy")
            << QStringLiteral("Last lesson") << int(Complete) << int(Nothing) << int(AsInTheFixture)
            << int(Result::completed) << QStringLiteral("home/inbox/lesson.ics") << QStringList{}
            << QStringList{} << QStringList{QStringLiteral("SUMMARY:Last lesson")};
        // The passed task still has the title "Buy milk". Had the completion written that task
        // back whole, the new title would be lost; the X- line checks that properties foreign to
        // the model survive as well.
        QTest::newRow("a change another program made meanwhile is kept")
            << QStringLiteral("Buy milk") << int(Complete) << int(RetitledElsewhere)
            << int(AsInTheFixture) << int(Result::completed) << milk
            << QStringList{QStringLiteral("STATUS:COMPLETED"),
                           QStringLiteral("SUMMARY:Buy oat milk"),
                           QStringLiteral("X-FIXTURE-NOTE:kept as it is")}
            << QStringList{QStringLiteral("SUMMARY:Buy milk")}
            << QStringList{QStringLiteral("SUMMARY:Buy oat milk")};
        QTest::newRow("a refused save leaves the file as it was")
            << QStringLiteral("Buy milk") << int(Complete) << int(SaveRefused)
            << int(AsInTheFixture) << int(Result::refused) << milk
            << QStringList{QStringLiteral("SUMMARY:Buy milk"),
                           QStringLiteral("X-FIXTURE-NOTE:kept as it is")}
            << QStringList{QStringLiteral("STATUS:COMPLETED")} << QStringList{};
        // Recreating the file from the task in hand would undo the other program's deletion, so
        // the result is notFound and the path must stay empty.
        QTest::newRow("a task removed meanwhile is not written again")
            << QStringLiteral("Buy milk") << int(Complete) << int(DeletedElsewhere)
            << int(AsInTheFixture) << int(Result::notFound) << milk << QStringList{}
            << QStringList{} << QStringList{};
        // The empty line lists don't mean a missing file here: the test handles LinkedElsewhere
        // before it looks at them.
        QTest::newRow("a file that became a link is not written through")
            << QStringLiteral("Buy milk") << int(Complete) << int(LinkedElsewhere)
            << int(AsInTheFixture) << int(Result::refused) << milk << QStringList{} << QStringList{}
            << QStringList{};
        // The letter's last open subtask: the task is completed with it (the default setting).
        QTest::newRow("the widget completes the first open subtask")
            << QStringLiteral("Post letter") << int(FromWidget) << int(Nothing)
            << int(AsInTheFixture) << int(Result::completed)
            << QStringLiteral("home/inbox/letter.ics")
            << QStringList{QStringLiteral("STATUS:COMPLETED"),
                           QStringLiteral(
                               "DESCRIPTION:Stamps in the drawer\\n\\n[x] Envelope\\n[x] Address")}
            << QStringList{} << QStringList{QStringLiteral("SUMMARY:Post letter")};
        // With the setting off, the last open subtask is ticked and the task stays open.
        QTest::newRow("the widget ticks the last open subtask, the task left open")
            << QStringLiteral("Post letter") << int(FromWidget) << int(Nothing)
            << int(SubtasksLeaveTheTaskOpen) << int(Result::subtaskCompleted)
            << QStringLiteral("home/inbox/letter.ics")
            << QStringList{QStringLiteral(
                   "DESCRIPTION:Stamps in the drawer\\n\\n[x] Envelope\\n[x] Address")}
            << QStringList{QStringLiteral("STATUS:COMPLETED")} << QStringList{};
    }

    void writesTheCompletionOverTheFileAsItIsNow()
    {
        QFETCH(QString, title);
        QFETCH(int, action);
        QFETCH(int, before);
        QFETCH(int, setup);
        QFETCH(int, result);
        QFETCH(QString, file);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(QStringList, completed);

        // Each row opens its own session, so files changed by one row don't reach the next.
        ActionSession s(sundayMorning());
        // Lies outside the fixture and is removed at the end of the row, together with the file
        // that the link case moves into it.
        QTemporaryDir outside;
        // Set in every row, to true as well as to false, because the defaults are shared by the
        // whole process and the value of an earlier row could otherwise carry over.
        JVUser::shared().defaults().setBool(QStringLiteral("v3SubtasksCompleteTask"),
                                            Setup(setup) != SubtasksLeaveTheTaskOpen);
        // Must be read before the switch below: the cases depend on the completion getting a task
        // that may be older than its file.
        const JVItem task = s.task(title);
        QCOMPARE(task.title, title);
        switch (Before(before)) {
        case Nothing:
            break;
        case CompletedFirst:
            // Completing through the same path gives reopen() a file as the completion really
            // leaves it. The check on the file matters: were it still open, the row's absent
            // STATUS:COMPLETED would hold without any reopening.
            QCOMPARE(StoreCompletion::complete(task), Result::completed);
            QVERIFY(lines(s.fixture().fileWith(QStringLiteral("home/inbox"), "UID:task-bread"))
                        .contains(QStringLiteral("STATUS:COMPLETED")));
            break;
        case RetitledElsewhere:
            s.rewriteAsAnotherProgram(file, "SUMMARY:Buy milk", "SUMMARY:Buy oat milk");
            break;
        case SaveRefused:
            // Armed only after the task was read, so that the refusal meets the save made by the
            // action under test.
            s.store->failSaves = 1;
            break;
        case DeletedElsewhere:
            QVERIFY(s.fixture().remove(file));
            break;
        case LinkedElsewhere:
            // The file has to be moved away first, since QFile::link() fails when the link's name
            // is already taken. Afterwards the old path still opens and shows the same content;
            // only its being a link tells the difference.
            QVERIFY(QFile::rename(s.fixture().path(file),
                                  outside.filePath(QStringLiteral("milk.ics"))));
            QVERIFY(
                QFile::link(outside.filePath(QStringLiteral("milk.ics")), s.fixture().path(file)));
            break;
        }

        Result done = Result::notFound;
        switch (Action(action)) {
        case Complete:
            done = StoreCompletion::complete(task);
            break;
        case Reopen:
            done = StoreCompletion::reopen(task);
            break;
        case FromWidget:
            // Gets the task, not a subtask: which subtask to tick is chosen inside the call.
            done = StoreCompletion::completeFromWidget(task);
            break;
        }
        QCOMPARE(done, Result(result));

        QFile written(s.fixture().path(file));
        // Comes before the test for empty lists, because this row has empty lists too and its path
        // does still exist.
        if (Before(before) == LinkedElsewhere) {
            // Neither the link nor the file it names was written.
            QVERIFY(QFileInfo(written.fileName()).isSymLink());
            QFile target(outside.filePath(QStringLiteral("milk.ics")));
            QVERIFY(target.open(QIODevice::ReadOnly));
            // Reads the target by its own path, so a write that followed the link would be seen
            // even if the link itself were left in place.
            QVERIFY(!lines(target.readAll()).contains(QStringLiteral("STATUS:COMPLETED")));
        } else if (present.isEmpty() && absent.isEmpty()) {
            QVERIFY(!written.exists());
        } else {
            QVERIFY(written.open(QIODevice::ReadOnly));
            // The lines are unfolded but not unescaped: a line break within a DESCRIPTION is still
            // a backslash and an "n", which the rows write as "\\n".
            const QStringList has = lines(written.readAll());
            // as_const keeps the range-for from detaching the shared list; the message names the
            // line that was missing.
            for (const QString &line : std::as_const(present))
                QVERIFY2(has.contains(line), qPrintable(line));
            for (const QString &line : std::as_const(absent))
                QVERIFY2(!has.contains(line), qPrintable(line));
        }
        // Checked in every row, also after a refusal, where the empty list shows that no completed
        // copy was left behind in another file.
        QCOMPARE(completedTitles(s.fixture()), completed);
    }
};

// The .moc include has to follow the class, because a Q_OBJECT class defined in a .cpp file needs
// its generated code in the same translation unit.
JV_TEST_MAIN(TestStoreCompletion)
#include "tst_storecompletion.moc"
