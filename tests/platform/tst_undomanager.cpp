// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "platform/UndoManager.h"

#include <memory>

using namespace jv;

namespace {

// Ends the current pass of the event loop, which closes the step grouped by event.
void nextPass()
{
    // Tests call this after registering. Until then the step stays open, and undoCount() does not
    // include it.
    QCoreApplication::processEvents();
}

// An editable title whose every change registers its own inverse, as the edit engine does.
class Document : public QObject
{
public:
    // The manager is held by reference and has to outlive the document. The first title is set
    // directly and registers nothing.
    Document(UndoManager &undo, QString title)
        : m_undo(undo)
        , m_title(std::move(title))
    {}

    void setTitle(const QString &title)
    {
        // The old title is copied before it is overwritten, and the lambda keeps that copy. Undo
        // runs setTitle() with it, which registers the opposite change in turn; this is where the
        // redo step comes from. From "Buy milk" to "Buy oat milk at 10:30", undo sets "Buy milk"
        // and registers the way back to the longer title.
        const QString previous = m_title;
        m_title = title;
        m_undo.registerUndo(this, [this, previous] { setTitle(previous); });
        // This runs during undo and redo too, so the step built by them is named "Action" whatever
        // the reversed step was called.
        m_undo.setActionName(QStringLiteral("Action"));
    }
    QString title() const { return m_title; }

private:
    UndoManager &m_undo;
    QString m_title;
};

} // namespace

// The slots register actions with an UndoManager, close steps by letting the event loop pass or by
// explicit groups, and then check what undo() and redo() run and in which order. Actions of one
// step run last to first, and whatever they register while running forms the step for the other
// direction. Small lambdas that append to a list show the order, while Document stands in where a
// real value has to go back and forth. Each slot builds its own manager, so no steps carry over
// between slots.
class TestUndoManager : public QObject
{
    Q_OBJECT

private slots:
    void registrationsOfOnePassFormOneStep()
    {
        UndoManager undo;
        QObject target;
        QStringList ran;
        for (const char *label : {"a", "b", "c"})
            undo.registerUndo(&target, [&ran, label] { ran << QString::fromLatin1(label); });
        QVERIFY(undo.canUndo()); // the open step counts already
        // undoCount() counts closed steps only, so it is 0 while canUndo() is already true.
        QCOMPARE(undo.undoCount(), 0);
        nextPass();
        undo.registerUndo(&target, [&ran] { ran << QStringLiteral("d"); });
        nextPass();
        QCOMPARE(undo.undoCount(), 2);

        QVERIFY(undo.undo());
        QCOMPARE(ran, QStringList{"d"});
        QVERIFY(undo.undo());
        // The second undo runs the whole first step backwards: c, b, a after the d of the first
        // undo.
        QCOMPARE(ran, QStringList({"d", "c", "b", "a"}));
        QVERIFY(!undo.canUndo());
        // With nothing left, undo() returns false, which noLevelLimit() uses to end its loop.
        QVERIFY(!undo.undo());
    }

    void undoInTheSamePassClosesTheStepFirst()
    {
        UndoManager undo;
        QObject target;
        int ran = 0;
        undo.registerUndo(&target, [&ran] { ++ran; });
        // There was no pass of the event loop in between: undo() itself closes the open step and
        // runs it.
        QVERIFY(undo.undo());
        QCOMPARE(ran, 1);
        QVERIFY(!undo.canUndo());
        // A registration later in the same pass is a step of its own.
        undo.registerUndo(&target, [&ran] { ran += 10; });
        nextPass();
        QCOMPARE(undo.undoCount(), 1);
        QVERIFY(undo.undo());
        // 1 from the first undo plus 10 from this one; an action run a second time would show as
        // another 1.
        QCOMPARE(ran, 11);
    }

    void undoAndRedoAlternateWithoutLimit()
    {
        UndoManager undo;
        Document doc(undo, QStringLiteral("Buy milk"));
        doc.setTitle(QStringLiteral("Buy oat milk at 10:30"));
        nextPass();
        for (int round = 0; round < 25; ++round) {
            QVERIFY(undo.undo());
            QCOMPARE(doc.title(), QStringLiteral("Buy milk"));
            QVERIFY(!undo.canUndo());
            // The redo step is ready as soon as undo() returns, without another pass of the event
            // loop.
            QVERIFY(undo.canRedo());
            QCOMPARE(undo.redoActionName(), QStringLiteral("Action"));
            QVERIFY(undo.redo());
            QCOMPARE(doc.title(), QStringLiteral("Buy oat milk at 10:30"));
            QVERIFY(undo.canUndo());
            QVERIFY(!undo.canRedo());
            QCOMPARE(undo.undoActionName(), QStringLiteral("Action"));
        }
        // Each undo and redo moves one step across, so 25 rounds leave the count at 1.
        QCOMPARE(undo.undoCount(), 1);
    }

    void redoKeepsTheRestOfTheRedoStackAndANewEditClearsIt()
    {
        UndoManager undo;
        Document doc(undo, QStringLiteral("one"));
        doc.setTitle(QStringLiteral("two"));
        nextPass();
        doc.setTitle(QStringLiteral("three"));
        nextPass();
        QVERIFY(undo.undo());
        QVERIFY(undo.undo());
        QCOMPARE(doc.title(), QStringLiteral("one"));
        QCOMPARE(undo.redoCount(), 2);

        QVERIFY(undo.redo());
        QCOMPARE(doc.title(), QStringLiteral("two"));
        // The inverse registered during a redo must not clear the redo stack as an ordinary edit
        // does, or the step to "three" would be lost here.
        QCOMPARE(undo.redoCount(), 1);
        QCOMPARE(undo.undoCount(), 1);

        doc.setTitle(QStringLiteral("four"));
        // The redo stack is emptied when the edit registers, before its step is closed.
        QVERIFY(!undo.canRedo());
        nextPass();
        // The redone step to "two" and the new one to "four".
        QCOMPARE(undo.undoCount(), 2);
        QVERIFY(undo.undo());
        QCOMPARE(doc.title(), QStringLiteral("two"));
    }

    void stepThatRegistersNothingLeavesNoRedo()
    {
        UndoManager undo;
        QObject engine;
        bool undone = false;
        undo.registerUndo(&engine, [&undone] { undone = true; });
        undo.setActionName(QStringLiteral("Complete"));
        nextPass();
        QVERIFY(undo.undo());
        QVERIFY(undone);
        // A redo step holds only what the undone actions register. This action registers nothing,
        // so no empty step is left that would offer a redo without effect.
        QVERIFY(!undo.canRedo());
        QCOMPARE(undo.redoActionName(), QString());
    }

    void explicitGroups()
    {
        UndoManager undo;
        QObject target;
        QStringList ran;
        auto reg = [&](const char *label) {
            undo.registerUndo(&target, [&ran, label] { ran << QString::fromLatin1(label); });
        };

        // One explicit group over several passes, with a nested group folded into it.
        undo.beginGrouping();
        reg("a");
        nextPass();
        undo.beginGrouping();
        // The outer group and the nested one. Ending the inner one only lowers the level; the step
        // is finished when the level is back at 0.
        QCOMPARE(undo.groupingLevel(), 2);
        reg("b");
        undo.endGrouping();
        nextPass();
        reg("c");
        // The expected warning has to be announced before the call that prints it, and the test
        // fails if it does not come.
        QTest::ignoreMessage(QtWarningMsg,
                             "UndoManager: undo or redo refused while a group is open");
        QVERIFY(!undo.undo()); // refused while the group is open
        undo.endGrouping();
        QCOMPARE(undo.groupingLevel(), 0);
        QCOMPARE(undo.undoCount(), 1);

        // A group opened inside a pass's step, left open past the pass, ends that step late.
        reg("d");
        undo.beginGrouping();
        reg("e");
        nextPass();
        // The pass has ended, but the group inside the step is still open, so the step cannot
        // close and only the first group is counted.
        QCOMPARE(undo.undoCount(), 1);
        undo.endGrouping();
        nextPass();
        QCOMPARE(undo.undoCount(), 2);

        QVERIFY(undo.undo());
        QVERIFY(undo.undo());
        QCOMPARE(ran, QStringList({"e", "d", "c", "b", "a"}));

        undo.beginGrouping();
        undo.endGrouping();
        QCOMPARE(undo.undoCount(), 0); // an empty group leaves no step
    }

    void withoutGroupingByEventEachRegistrationIsAStep()
    {
        UndoManager undo;
        undo.setGroupsByEvent(false);
        QObject target;
        QStringList ran;
        undo.registerUndo(&target, [&ran] { ran << "a"; });
        undo.registerUndo(&target, [&ran] { ran << "b"; });
        // Each registration closes its own step at once, so no pass of the event loop is needed
        // before counting.
        QCOMPARE(undo.undoCount(), 2);
        undo.beginGrouping();
        undo.registerUndo(&target, [&ran] { ran << "c"; });
        undo.registerUndo(&target, [&ran] { ran << "d"; });
        undo.endGrouping();
        QCOMPARE(undo.undoCount(), 3);
        QVERIFY(undo.undo());
        // An explicit group still joins its registrations: c and d are one step, the third, and a
        // single undo runs both.
        QCOMPARE(ran, QStringList({"d", "c"}));
    }

    void actionNames()
    {
        UndoManager undo;
        QObject engine;
        undo.registerUndo(&engine, [] {});
        undo.setActionName(QStringLiteral("Complete"));
        // The name of an open step can be read before the pass ends.
        QCOMPARE(undo.undoActionName(), QStringLiteral("Complete")); // still open
        nextPass();
        undo.registerUndo(&engine, [] {});
        undo.setActionName(QStringLiteral("Delete"));
        nextPass();
        QCOMPARE(undo.undoActionName(), QStringLiteral("Delete"));

        // Named after its pass: the name goes to the top step.
        undo.setActionName(QStringLiteral("Delete Task"));
        QCOMPARE(undo.undoActionName(), QStringLiteral("Delete Task"));

        // A redo step takes the name of the step it reverses unless the action names it.
        std::function<void()> move = [&] { undo.registerUndo(&engine, move); };
        undo.registerUndo(&engine, move);
        undo.setActionName(QStringLiteral("Move"));
        nextPass();
        QVERIFY(undo.undo());
        QCOMPARE(undo.redoActionName(), QStringLiteral("Move"));
        QVERIFY(undo.redo());
        QCOMPARE(undo.undoActionName(), QStringLiteral("Move"));
        undo.removeAllActions();

        Document doc(undo, QStringLiteral("Buy milk"));
        doc.setTitle(QStringLiteral("Buy bread"));
        undo.setActionName(QStringLiteral("Rename"));
        nextPass();
        QCOMPARE(undo.undoActionName(), QStringLiteral("Rename"));
        QVERIFY(undo.undo());
        // setTitle() sets "Action" while the undo runs, and that wins over the inherited "Rename".
        QCOMPARE(undo.redoActionName(), QStringLiteral("Action"));
    }

    void undoingAndRedoingFlags()
    {
        UndoManager undo;
        QObject target;
        QList<QPair<bool, bool>> seen;
        std::function<void()> flip = [&] {
            // The flags are read from inside the action, since they are set only while undo() or
            // redo() is running. Each run registers flip again, which gives the next command
            // something to run.
            seen.append({undo.isUndoing(), undo.isRedoing()});
            undo.registerUndo(&target, flip);
        };
        undo.registerUndo(&target, flip);
        nextPass();
        QVERIFY(!undo.isUndoing() && !undo.isRedoing());
        undo.undo();
        undo.redo();
        QCOMPARE(seen, (QList<QPair<bool, bool>>{{true, false}, {false, true}}));
        QVERIFY(!undo.isUndoing() && !undo.isRedoing());
        // What flip registered during the redo went back to the undo stack.
        QVERIFY(undo.canUndo());
    }

    void removeActionsOfOneTarget()
    {
        UndoManager undo;
        QObject a;
        QObject b;
        QStringList ran;
        undo.registerUndo(&a, [&ran] { ran << "a1"; });
        nextPass();
        undo.registerUndo(&a, [&ran] { ran << "a2"; });
        undo.registerUndo(&b, [&ran] { ran << "b2"; });
        undo.setActionName(QStringLiteral("Action"));
        nextPass();
        QCOMPARE(undo.undoCount(), 2);

        undo.removeAllActions(&a);
        QCOMPARE(undo.undoCount(), 1); // the step of a alone is gone
        // The mixed step loses a2 but keeps b2, and with it its name.
        QCOMPARE(undo.undoActionName(), QStringLiteral("Action"));
        QVERIFY(undo.undo());
        QCOMPARE(ran, QStringList{"b2"});
    }

    void destroyedTargetTakesItsActionsAlong()
    {
        UndoManager undo;
        QObject survivor;
        auto doomed = std::make_unique<QObject>();
        QStringList ran;
        undo.registerUndo(doomed.get(), [&ran] { ran << "doomed"; });
        nextPass();
        undo.registerUndo(doomed.get(), [&ran] { ran << "doomed too"; });
        undo.registerUndo(&survivor, [&ran] { ran << "survivor"; });
        // The target dies while the second step is still open. Its actions vanish from the closed
        // step and the open one alike, without being run.
        doomed.reset();
        nextPass();
        QCOMPARE(undo.undoCount(), 1);
        QVERIFY(undo.undo());
        QVERIFY(!undo.canUndo());
        QCOMPARE(ran, QStringList{"survivor"});

        // A target that dies during an undo is skipped for the rest of that step.
        auto victim = std::make_unique<QObject>();
        undo.registerUndo(victim.get(), [&ran] { ran << "victim"; });
        // Registered last, so it runs first and destroys the victim before the victim's own action
        // has its turn.
        undo.registerUndo(&survivor, [&] { victim.reset(); });
        nextPass();
        QVERIFY(undo.undo());
        QCOMPARE(ran, QStringList{"survivor"});
    }

    void removeAllActionsEmptiesBothStacks()
    {
        UndoManager undo;
        Document doc(undo, QStringLiteral("Pay rent"));
        doc.setTitle(QStringLiteral("Pay rent by 3rd"));
        nextPass();
        doc.setTitle(QStringLiteral("Pay rent by 4th"));
        nextPass();
        QVERIFY(undo.undo());
        QVERIFY(undo.canUndo() && undo.canRedo());
        // The spy is created after the edits, so it records only signals from the removal.
        QSignalSpy spy(&undo, &UndoManager::changed);
        undo.removeAllActions();
        QVERIFY(!spy.isEmpty());
        QVERIFY(!undo.canUndo());
        QVERIFY(!undo.canRedo());
        QCOMPARE(undo.undoActionName(), QString());

        // Emptied by the last action of an undo: nothing left either way.
        undo.registerUndo(&doc, [&] { undo.removeAllActions(); });
        doc.setTitle(QStringLiteral("Pay rent by 5th"));
        nextPass();
        QVERIFY(undo.undo());
        QVERIFY(!undo.canUndo());
        QVERIFY(!undo.canRedo());
    }

    void noLevelLimit()
    {
        UndoManager undo;
        QObject target;
        QList<int> ran;
        const int steps = 500;
        for (int i = 0; i < steps; ++i) {
            // The explicit groups make 500 separate steps within one pass, which would otherwise
            // be a single step.
            undo.beginGrouping();
            undo.registerUndo(&target, [&ran, i] { ran << i; });
            undo.endGrouping();
        }
        QCOMPARE(undo.undoCount(), steps);
        while (undo.undo()) {
        }
        QCOMPARE(ran.size(), steps);
        // The newest step runs first: 499 at the front, 0 at the end.
        QCOMPARE(ran.first(), steps - 1);
        QCOMPARE(ran.last(), 0);
    }

    void changedSignalFollowsTheCommands()
    {
        UndoManager undo;
        Document doc(undo, QStringLiteral("Call Ada"));
        QSignalSpy spy(&undo, &UndoManager::changed);
        doc.setTitle(QStringLiteral("Call Ada at 10:30"));
        // A registration may signal more than once, for the action and for its name, so only a
        // lower bound is checked.
        QVERIFY(spy.count() >= 1);
        spy.clear();
        nextPass();
        // The spy was cleared after the edit, so this one signal comes from the pass that closed
        // the step.
        QCOMPARE(spy.count(), 1); // the step closed
        spy.clear();
        undo.undo();
        QVERIFY(spy.count() >= 1);
        spy.clear();
        undo.redo();
        QVERIFY(spy.count() >= 1);
    }
};

JV_TEST_MAIN(TestUndoManager)
#include "tst_undomanager.moc"
