// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "itemstore/ViewState.h"
#include "model/JVItem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class QColor;
class QFont;
class QLabel;
class QWidget;

namespace jv {

// The small pieces of interface state that the panes of the main window share (the pane that
// has the keyboard focus is the view state's, `ViewState::focusOn`): whether task rows are
// being dragged, compact rows and the one-shot flags between the Today page, the board and the
// detail editor; and the operations the task list, the board and the split view share: deleting
// items after a confirmation, completing the selected items, and links in a row's text. One
// instance for the process, used on the main thread only.
class PaneState
{
public:
    using FocusOnType = jv::FocusOnType;
    // The pane for a stored raw value; none outside 0..3.
    static std::optional<FocusOnType> focusOnFromRaw(int raw);

    static PaneState &shared();

    // The title of the board column whose table last took the selection.
    const QString &titleString() const { return m_titleString; }
    void setTitleString(const QString &title) { m_titleString = title; }
    // A drag of task rows out of the task list or the board is under way.
    bool isMoving() const { return m_isMoving; }
    void setMoving(bool moving) { m_isMoving = moving; }
    // The rows were refreshed during that drag: its drop is refused.
    bool cancelLongPressMove() const { return m_cancelLongPressMove; }
    void setCancelLongPressMove(bool cancel) { m_cancelLongPressMove = cancel; }
    bool ignoreOnBoard() const { return m_ignoreOnBoard; }
    void setIgnoreOnBoard(bool ignore) { m_ignoreOnBoard = ignore; }
    bool addedThroughTodayPage() const { return m_addedThroughTodayPage; }
    void setAddedThroughTodayPage(bool added) { m_addedThroughTodayPage = added; }
    // Per section index of the task list, the value a new task added from that header gets (a
    // date for date sections, a text for priority, list and tag sections).
    const QHash<int, QVariant> &addHelperDict() const { return m_addHelperDict; }
    void setAddHelperDict(const QHash<int, QVariant> &values) { m_addHelperDict = values; }
    void setAddHelperValue(int section, const QVariant &value)
    {
        m_addHelperDict.insert(section, value);
    }
    bool isCompact() const { return m_isCompact; }
    void setCompact(bool compact) { m_isCompact = compact; }

    // Back to the state at start (for tests).
    void reset();

    // --- deleting
    // Asks in a sheet on `window` ("Delete - title", "Are you sure?") unless `skipConfirmation`
    // or "v3DeleteNoPopUp" is on, then deletes. Nothing for no items. `clearedSelection`: the
    // view state whose selection is emptied once the items are gone (none: no selection is
    // touched).
    void deleteItemsWithConfirmation(const QList<JVItem> &items, QWidget *window,
                                     bool skipConfirmation, ViewState *clearedSelection);
    // Deletes the items; when a repeating event is among them it first asks once whether this
    // occurrence or all future ones go, and that answer holds for every repeating event of the
    // items. Cancelling deletes nothing.
    void deleteItems(const QList<JVItem> &items, QWidget *window, ViewState *clearedSelection);
    // Deletes at once: tasks through the edit transactions, events in the store with a commit
    // (a repeating one for this occurrence only with `thisEventOnly`). Events of a calendar that
    // is missing, subscribed or read-only are skipped.
    void deleteNow(const QList<JVItem> &items, bool thisEventOnly, ViewState *clearedSelection);
    // The sheet's message: "Delete - " and the title, or "%i Tasks" for several items.
    static QString deletionMessage(const QList<JVItem> &items);
    static bool isRepeatingEvent(const JVItem &item);

    // --- completing: one item toggles; of several, the open tasks are completed when there is
    // one, otherwise all are re-opened. Acts on every selected item, shown or not.
    void toggleCompletionOfSelectedRows(const QList<JVItem> &selection);

    // --- links: the label shows its text with addresses and phone numbers as underlined links
    // in the given font and colour, centred; a click goes to the program's link opener.
    static void linkifyTextField(QLabel *label, const QFont &font, const QColor &color);

private:
    PaneState() = default;

    QString m_titleString;
    bool m_isMoving = false;
    bool m_cancelLongPressMove = false;
    bool m_ignoreOnBoard = false;
    bool m_addedThroughTodayPage = false;
    QHash<int, QVariant> m_addHelperDict;
    bool m_isCompact = false;
};

} // namespace jv
