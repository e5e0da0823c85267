// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BoardContents.h"
#include "rendering/BoardPrinting.h"

#include "model/ItemLinks.h"
#include "window/TaskListTheme.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

class QKeyEvent;
#include <QLabel>

class QScrollArea;
class QScrollBar;
class QHBoxLayout;
class QPrinter;

namespace jv {

class JVData;
class TaskEdits;

class BoardColumnView;
class BoardColumnValue;

// The board: the current list as one row of columns by date, priority, list or tag (view
// states 10 to 13), the memo column first when the list has a memo, and a bar below with the
// list's name whose hover shows the counts. Columns are 350 wide at a pitch of 370. The board
// follows the view state's `selectedItemsAnnounced` by showing the selection in every column,
// and handles the keys its columns pass on: Left and Right move across columns, Space
// completes, Delete deletes, Return goes to the detail, Tab and Backtab leave the board.
// Main thread.
class BoardPage : public QWidget
{
    Q_OBJECT

public:
    // The view state it shows and changes, and the edits its gestures go through, are
    // handed in by whoever makes it; the board hands both on to its columns.
    BoardPage(JVData &viewState, TaskEdits &edits, QWidget *parent = nullptr);
    ~BoardPage() override;

    void setTheme(const TaskListTheme &theme);
    void setDefaultAppearance(const QMap<QString, qint64> &options)
    {
        m_defaultAppearance = options;
    }

    // --- driven by the middle pane
    void refreshItems();
    // Forgets the remembered table offsets, refreshes and puts every column at its top.
    void currentListChanged();
    void scrollColumnsToTop();
    void applyAppearance();

    // --- the model
    const QList<BoardColumnData> &boards() const { return m_boards; }
    const BoardItems &itemsArray() const { return m_itemsArray; }
    // Counted when asked (the bar's popover), not at every refresh.
    BoardCounts counts() const { return BoardContents::counts(m_itemsArray); }
    bool hasMemoColumn() const { return m_memoString.has_value(); }
    int columnCount() const { return int(m_columns.size()); }
    BoardColumnView *column(int index) const { return m_columns.value(index); }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    QScrollBar *columnScrollBar() const;
    QLabel *bottomViewLabel() const { return m_bottomLabel; }
    QLabel *countsPopover() const { return m_popover; }
    void showCountsPopover();
    void hideCountsPopover();

    // --- keys and focus
    bool keyDown(QKeyEvent *event);
    // Paste into the column that has the keyboard, else the one with the selected card: copied
    // tasks become copies with the column's value. False when no column takes it.
    bool pasteIntoColumn();
    void selectedItemChanged();
    void focusBoard();
    void focusNextColumn();
    void focusPreviousColumn();
    void focusPaneAfterBoard();
    void scrollToColumn(int index);
    void scrollToFirstColumn();
    // The first column from the left with a selected row; -1 for none.
    int selectedColumn() const;
    QList<JVItem> firstColumnSelection() const;
    // The selected tasks the board shows now: what its keys act on.
    QList<JVItem> shownSelection() const;

    // --- moves and subtasks
    // Gives every selected task, as it is now, the value of a neighbouring column.
    void applyToSelection(const BoardColumnValue &value, const List &list);
    void moveCurrentItemLeft();
    void moveCurrentItemRight();
    void moveCurrentItemUp();
    void moveCurrentItemDown();
    void completeSubtask();

    // --- printing
    // The print options sheet, then the print dialog.
    void openPrintOptions();
    QString printHtml(const BoardPrinting::Options &options) const;
    // Stores the options and prints the board on the printer (a PDF file included).
    void printWithOptions(const BoardPrinting::Options &options, QPrinter &printer);

signals:
    void focusListPaneRequested();
    void focusDetailPaneRequested();
    void openNewTaskWindowRequested();
    void openNewTaskWindowWithDateRequested(const QDateTime &day);
    void openNewEventSheetRequested(const QDateTime &day);
    void openLinkRequested(const jv::ItemLink &link);
    void openListRequested(const QVariantMap &favourite);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The view state handed in.
    JVData &viewData() const;

private:
    JVData &m_viewState;
    TaskEdits &m_edits;
    void focusColumn(int index);
    QList<int> itemCounts() const;
    void rebuildColumns();
    BoardColumnView *makeColumn();
    void saveScrollOffsets();
    void updateBottomLabel();

    TaskListTheme m_theme;
    QMap<QString, qint64> m_defaultAppearance;
    QScrollArea *m_scrollArea;
    QWidget *m_strip;
    QHBoxLayout *m_stripLayout;
    QWidget *m_bottomView;
    QLabel *m_bottomLabel;
    QPointer<QLabel> m_popover;
    QList<BoardColumnView *> m_columns;
    QList<BoardColumnData> m_boards;
    BoardItems m_itemsArray;
    // The lists the view state was given for the board's items, and the items they are of:
    // made again only when the items are not the same.
    struct ViewLists
    {
        BoardItems from;
        QList<JVItem> all;
        QList<JVItem> listed; // the tasks alone
    };
    std::optional<ViewLists> m_viewLists;
    std::optional<QString> m_memoString;
    bool m_showCompleted = false;
    QMetaObject::Connection m_selectionAnnounced;
};

} // namespace jv
