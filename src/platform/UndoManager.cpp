// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/UndoManager.h"

#include "platform/PlatformLogging.h"

#include <algorithm>

namespace jv {

// Collects undo actions into steps and keeps closed steps on an undo and a redo stack.
// Registrations go into m_open, which is opened by an explicit group, by the first registration of
// an event-loop pass, or for a single action. m_groupingLevel counts the nesting; when it returns
// to 0, closeStep() pushes the step onto the stack noted in m_openDestination. perform() runs a
// step backwards while a new open step gathers what the actions register, which becomes the
// opposite step. Grouping by event relies on a running event loop to close the step.
UndoManager::UndoManager(QObject *parent)
    : QObject(parent)
{}

UndoManager::~UndoManager() = default;

void UndoManager::registerUndo(QObject *target, std::function<void()> action)
{
    if (!action)
        return;
    bool stepOfItsOwn = false;
    if (m_groupingLevel == 0) {
        // Undo and redo open a level of their own; only an unbalanced endGrouping() in an undo
        // action gets here while undoing.
        openStep(m_mode == Mode::Undoing ? Destination::Redo : Destination::Undo);
        // The first registration of a pass sets the level to 1 and queues the close; a second one
        // finds level 1 and is just appended.
        if (m_groupsByEvent) {
            m_groupingLevel = 1;
            m_eventStepOpen = true;
            // An undo may close the step before the queued call arrives. A step opened after that
            // shares the pending call instead of queuing another.
            if (!m_eventCloseQueued) {
                m_eventCloseQueued = true;
                QMetaObject::invokeMethod(
                    this, [this] { closeEventStep(); }, Qt::QueuedConnection);
            }
        } else {
            stepOfItsOwn = true;
        }
    }
    // A fresh change makes the undone steps obsolete. Actions registered by a running undo or redo
    // must not clear them.
    if (m_mode == Mode::Normal)
        m_redoStack.clear();
    // The target is stored twice: removal compares `key`, while perform() looks at `target` to see
    // whether the object still exists.
    m_open.actions.append(Action{target, target, std::move(action)});
    watch(target);
    if (stepOfItsOwn)
        closeStep();
    emit changed();
}

void UndoManager::setActionName(const QString &name)
{
    // Names the step being collected, or else the one closed last, so a name may also come after
    // the registration.
    if (m_groupingLevel > 0)
        m_open.name = name;
    else if (!m_undoStack.empty())
        m_undoStack.back().name = name;
    else
        return;
    emit changed();
}

void UndoManager::beginGrouping()
{
    // Inside an open event step this only nests: the level goes from 1 to 2 and back, and the
    // group becomes part of that step.
    if (m_groupingLevel == 0)
        openStep(m_mode == Mode::Undoing ? Destination::Redo : Destination::Undo);
    ++m_groupingLevel;
}

void UndoManager::endGrouping()
{
    // Level 1 of an event step belongs to closeEventStep(), so a caller may not end it.
    if (m_groupingLevel == 0 || (m_groupingLevel == 1 && m_eventStepOpen)) {
        qCWarning(lcPlatform, "UndoManager: endGrouping() without beginGrouping()");
        return;
    }
    if (--m_groupingLevel == 0)
        closeStep();
}

bool UndoManager::undo()
{
    return perform(Mode::Undoing);
}

bool UndoManager::redo()
{
    return perform(Mode::Redoing);
}

bool UndoManager::canUndo() const
{
    if (!m_undoStack.empty())
        return true;
    // The step of this pass can be undone at once: undo() closes it first.
    return m_eventStepOpen && m_groupingLevel == 1 && !m_open.actions.isEmpty();
}

bool UndoManager::canRedo() const
{
    return !m_redoStack.empty();
}

QString UndoManager::undoActionName() const
{
    if (m_eventStepOpen && m_groupingLevel == 1 && !m_open.actions.isEmpty())
        return m_open.name;
    return m_undoStack.empty() ? QString() : m_undoStack.back().name;
}

QString UndoManager::redoActionName() const
{
    return m_redoStack.empty() ? QString() : m_redoStack.back().name;
}

void UndoManager::removeAllActions()
{
    m_undoStack.clear();
    m_redoStack.clear();
    // Only the actions go; the level stays, so a group that is open now can still be ended
    // normally. closeStep() drops it if it remains empty.
    m_open.actions.clear();
    for (const QMetaObject::Connection &connection : std::as_const(m_watched))
        disconnect(connection);
    m_watched.clear();
    emit changed();
}

void UndoManager::removeAllActions(QObject *target)
{
    if (!target)
        return;
    removeFrom(m_undoStack, target);
    removeFrom(m_redoStack, target);
    m_open.actions.removeIf([target](const Action &a) { return a.key == target; });
    unwatch(target);
    emit changed();
}

void UndoManager::removeFrom(std::vector<Step> &stack, QObject *target)
{
    for (Step &step : stack)
        step.actions.removeIf([target](const Action &a) { return a.key == target; });
    // A step left without actions would make an undo that does nothing; one with actions of other
    // targets stays.
    std::erase_if(stack, [](const Step &step) { return step.actions.isEmpty(); });
}

void UndoManager::openStep(Destination destination)
{
    m_open = Step{};
    m_openDestination = destination;
}

void UndoManager::closeStep()
{
    // m_open is reset before the signal goes out, so listeners find no half-closed step.
    Step step = std::exchange(m_open, Step{});
    // An undo whose actions register nothing therefore leaves nothing to redo.
    if (step.actions.isEmpty())
        return;
    (m_openDestination == Destination::Undo ? m_undoStack : m_redoStack).push_back(std::move(step));
    emit changed();
}

void UndoManager::closeEventStep()
{
    m_eventCloseQueued = false;
    // The step was already closed by an undo or redo in the meantime.
    if (!m_eventStepOpen)
        return;
    if (m_groupingLevel > 1) {
        // An explicit group inside this pass's step is still open: close with the next pass.
        m_eventCloseQueued = true;
        QMetaObject::invokeMethod(
            this, [this] { closeEventStep(); }, Qt::QueuedConnection);
        return;
    }
    m_eventStepOpen = false;
    m_groupingLevel = 0;
    closeStep();
}

bool UndoManager::closeEventStepBeforeUndoOrRedo()
{
    if (m_groupingLevel == 0)
        return true;
    if (m_groupingLevel == 1 && m_eventStepOpen) {
        m_eventStepOpen = false;
        m_groupingLevel = 0;
        closeStep();
        return true;
    }
    qCWarning(lcPlatform, "UndoManager: undo or redo refused while a group is open");
    return false;
}

bool UndoManager::perform(Mode mode)
{
    // An action that calls undo() or redo() itself is refused here. Otherwise the pass's step is
    // closed first, which puts it on top of the undo stack for undo() to take.
    if (m_mode != Mode::Normal || !closeEventStepBeforeUndoOrRedo())
        return false;
    std::vector<Step> &from = mode == Mode::Undoing ? m_undoStack : m_redoStack;
    if (from.empty())
        return false;
    // Taken off the stack before it runs, so actions that register or clear steps cannot disturb
    // the one in progress.
    Step step = std::move(from.back());
    from.pop_back();

    // What the actions register forms the opposite step, named like the step it reverses
    // unless they name it themselves.
    m_mode = mode;
    openStep(mode == Mode::Undoing ? Destination::Redo : Destination::Undo);
    m_open.name = step.name;
    // With the level already at 1, registrations are appended to this step and open none of their
    // own.
    m_groupingLevel = 1;
    // Last registered runs first: A, B is undone as B, A. If these register B', A', the redo runs
    // A', B', the original order.
    for (auto it = step.actions.crbegin(); it != step.actions.crend(); ++it) {
        // An action without a target runs regardless; one whose target is gone is skipped.
        if (!it->key || it->target)
            it->run();
    }
    if (m_groupingLevel != 1)
        qCWarning(lcPlatform,
                  "UndoManager: an undo action left a group open or closed one too many");
    // Set back whatever the actions did to the level, so that the next registration starts a new
    // step.
    m_groupingLevel = 0;
    m_eventStepOpen = false;
    closeStep();
    m_mode = Mode::Normal;
    emit changed();
    return true;
}

void UndoManager::watch(QObject *target)
{
    // One connection serves all actions of a target. When it is destroyed, the pointer is used
    // merely as a key to find them.
    if (!target || m_watched.contains(target))
        return;
    m_watched.insert(target, connect(target, &QObject::destroyed, this,
                                     [this, target] { removeAllActions(target); }));
}

void UndoManager::unwatch(QObject *target)
{
    if (const auto it = m_watched.constFind(target); it != m_watched.cend()) {
        disconnect(*it);
        // Forgetting the entry matters: a later object at the same address must get a connection
        // of its own.
        m_watched.erase(it);
    }
}

} // namespace jv
