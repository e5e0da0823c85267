// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// An undo manager of registered actions grouped into steps, on the main thread.
//
// Where a registration goes depends on what the manager is doing: while undoing it goes to
// the redo stack; while redoing it goes to the undo stack and keeps the redo stack; otherwise
// it goes to the undo stack and empties the redo stack. With grouping by event (the default)
// everything registered in one pass of the event loop forms one step, closed at the next
// pass; beginGrouping()/endGrouping() make a step explicitly (nested groups fold into the
// outer one). Undoing a step runs its actions in reverse order of registration. There is no
// limit on the number of steps.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

namespace jv {

class UndoManager : public QObject
{
    Q_OBJECT

public:
    explicit UndoManager(QObject *parent = nullptr);
    ~UndoManager() override;

    // Records `action` in the open step. Actions of a destroyed target are dropped.
    void registerUndo(QObject *target, std::function<void()> action);
    // Names the open step, or the top undo step when none is open.
    void setActionName(const QString &name);

    void beginGrouping();
    void endGrouping();
    int groupingLevel() const { return m_groupingLevel; }
    bool groupsByEvent() const { return m_groupsByEvent; }
    // Off: a registration outside an explicit group is a step of its own.
    void setGroupsByEvent(bool on) { m_groupsByEvent = on; }

    // Each closes the step left open by grouping by event first; both refuse (false) while an
    // explicit group is open or an undo or redo is under way.
    bool undo();
    bool redo();

    bool canUndo() const;
    bool canRedo() const;
    QString undoActionName() const;
    QString redoActionName() const;
    bool isUndoing() const { return m_mode == Mode::Undoing; }
    bool isRedoing() const { return m_mode == Mode::Redoing; }

    void removeAllActions();
    // Removes the target's actions everywhere; steps left empty go away.
    void removeAllActions(QObject *target);

    int undoCount() const { return int(m_undoStack.size()); }
    int redoCount() const { return int(m_redoStack.size()); }

signals:
    // Something that decides the Undo and Redo commands' state or titles changed.
    void changed();

private:
    enum class Mode { Normal, Undoing, Redoing };
    enum class Destination { Undo, Redo };

    struct Action
    {
        QPointer<QObject> target;
        QObject *key = nullptr; // identity only
        std::function<void()> run;
    };
    struct Step
    {
        QList<Action> actions;
        QString name;
    };

    void openStep(Destination destination);
    void closeStep();
    void closeEventStep();
    bool closeEventStepBeforeUndoOrRedo();
    bool perform(Mode mode);
    void watch(QObject *target);
    void unwatch(QObject *target);
    static void removeFrom(std::vector<Step> &stack, QObject *target);

    std::vector<Step> m_undoStack; // top at the back
    std::vector<Step> m_redoStack;
    Step m_open;
    Destination m_openDestination = Destination::Undo;
    int m_groupingLevel = 0;
    bool m_eventStepOpen = false;    // the outermost open level was opened by a registration
    bool m_eventCloseQueued = false; // a close at the next pass is on its way
    bool m_groupsByEvent = true;
    Mode m_mode = Mode::Normal;
    QHash<QObject *, QMetaObject::Connection> m_watched; // targets, to drop their actions
};

} // namespace jv
