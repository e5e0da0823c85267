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
// detail editor; and links in a row's text. What the panes do to the items they share is
// `PaneOperations`, over the edits each pane is handed. One instance for the process, used on
// the main thread only.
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
