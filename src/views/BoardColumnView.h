// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "BoardContents.h"
#include "BoardDropRules.h"

#include "model/ItemLinks.h"
#include "window/TaskListModel.h"
#include "window/TaskListTheme.h"

#include <QDateTime>
#include <QFrame>
#include <QPointer>

#include <optional>

#include <QMenu>
#include <QMessageBox>

#include <functional>

class QLabel;
class QToolButton;

namespace jv {

class BoardColumnHeader;
class JVData;
class BoardColumnTable;
class SectionHeaderDelegate;
class TaskEdits;
class TaskCheckAnimation;
class TaskListDelegate;
class TaskRowDelegate;
class TaskSimpleCellDelegate;

// One column of the board: a header with its title and item count, a table of task and event
// rows drawn by the task list's delegates, and an add button at its foot; or the memo column,
// whose one row is the list's memo. The column publishes its table's selection to
// `ViewState::currentSelectedItems`, drags its rows out and takes drops of this process's tasks and
// subtasks, offers the row menu, copies and pastes. It changes tasks only through the edits
// the board hands it and the calendar store writer. Main thread.
class BoardColumnView : public QFrame
{
    Q_OBJECT

public:
    // `viewState` is the board's view state, `edits` the board's edits.
    BoardColumnView(JVData &viewState, TaskEdits &edits, const TaskListTheme &theme,
                    QWidget *parent = nullptr);
    ~BoardColumnView() override;

    void setUpColumn(const BoardColumnData &column, const TaskListModel::RowSettings &settings);
    void applyTheme();

    const QString &titleString() const { return m_column.title; }
    bool isMemo() const { return m_column.isMemo(); }
    const BoardItems &itemsArray() const { return m_column.items; }
    BoardColumnTable *tableView() const { return m_table; }
    BoardColumnHeader *header() const { return m_header; }
    QLabel *countLabel() const;
    QWidget *footer() const { return m_footer; }
    QToolButton *addButton() const { return m_addButton; }
    const TaskListModel &model() const { return *m_model; }

    // --- rows: the column's item row of a table row and back (the table's first row is the
    // hidden section header of an ordinary column)
    int tableRow(int itemRow) const;
    int itemRow(int tableRow) const;
    // The selected item rows, ascending; the first, or -1.
    QList<int> selectedItemRows() const;
    int selectedRow() const;
    bool hasSelectedRow() const;
    QList<JVItem> selectedItems() const;

    // --- selection
    // Shows `ViewState::currentSelectedItems` in the table without publishing it; true when the
    // board should bring the column into view.
    bool selectRowsOfCurrentSelection();
    // Selects (and publishes) the first row when none is selected and the column has items.
    bool selectFirstRowIfNoneSelected();
    void selectItemRows(const QList<int> &rows); // publishes, as a click would
    void scrollToSelected();
    void focusTable();

    // --- scrolling of the table
    double scrollOffset() const;
    void restoreScrollOffset(double y);
    void scrollToTop();

    // --- drag and drop
    QMimeData *mimeDataForRows(const QList<int> &itemRows) const;
    BoardDropRules::Place placeAt(const QPoint &viewportPosition) const;
    Qt::DropAction validateDrop(const QMimeData &data, BoardDropRules::Place place,
                                bool fromThisProcess) const;
    bool acceptDrop(const QMimeData &data, BoardDropRules::Place place, bool fromThisProcess);
    bool acceptHeaderDrop(const QMimeData &data, bool fromThisProcess);
    // The copy-or-move question of the last drop that asked, while it is open.
    QMessageBox *openPrompt() const { return m_prompt; }

    // --- edits
    // Moves the column's rows (in the order given) after row `r` (-1: the top) and gives each
    // moved task its place through the list's sort keys.
    void moveItem(const QList<int> &rows, int r);
    // The selected cards one row up or down as one block; false when nothing may move.
    bool moveSelectedUp();
    bool moveSelectedDown();
    void addSubtasksAsTasks(int row, const QStringList &titles);
    // Asks the view state to refresh the shown items and announces the selection after
    // `seconds`; earlier requests stay.
    void refreshItemDelay(double seconds);

    // --- menus, clipboard, add button
    QStringList menuEntries(int itemRow, bool requireSelection) const;
    void buildContextMenu(QMenu *menu, int itemRow, bool requireSelection);
    void showContextMenuForSelectedRow();
    QMenu *openMenu() const { return m_menu; }
    // Runs a row menu entry on the targets of the last menu built.
    void runMenuEntry(const QString &identifier, int tag = 0);
    void copySelection();
    // Pastes copied tasks as copies in this column, or lines of text as new tasks of the list.
    void paste();
    void handleAddButton(bool rightClick);
    std::optional<QDateTime> addingSelectedDate() const { return m_addingSelectedDate; }
    void deleteSelection();
    void editListMemo();

signals:
    void openNewTaskWindowRequested();
    void openNewTaskWindowWithDateRequested(const QDateTime &day);
    void openNewEventSheetRequested(const QDateTime &day);
    void focusDetailPaneRequested();
    void openLinkRequested(const jv::ItemLink &link);
    void openListRequested(const QVariantMap &favourite);
    void selectionPublished();

public:
    // The identifier of the one selected item the columns showed last.
    static QString &lastShownIdentifier();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    JVData &viewData() const;
    void reloadModel();
    void selectionChanged();
    void publishSelection();
    QList<JVItem> itemsAt(const QList<int> &rows) const;
    void walkSortKeys(JVItem &task, const JVItem *before, const JVItem *after);
    void placeByManualSort(int row);
    void askOrApply(const char *optionKey, const QString &first, const QString &second,
                    std::function<void()> copy, std::function<void()> move);
    void addTasksAsSubtasks(const QString &target, const QStringList &tasks, bool move);
    void addSubtasksToTask(const QString &target,
                           const QList<BoardDropRules::DraggedSubtask> &subtasks, bool move);
    void takeSubtasksFromParents(const QList<BoardDropRules::DraggedSubtask> &subtasks);
    void openAddMenu();
    void fillListsMenu(QMenu *menu);

    JVData &m_viewState;
    TaskEdits &m_edits;
    const TaskListTheme &m_theme;
    BoardColumnData m_column;
    TaskListModel::RowSettings m_settings;
    TaskListModel *m_model;
    TaskCheckAnimation *m_animation;
    TaskRowDelegate *m_rowDelegate;
    SectionHeaderDelegate *m_headerDelegate;
    TaskSimpleCellDelegate *m_cellDelegate;
    TaskListDelegate *m_delegate;
    BoardColumnHeader *m_header;
    QFrame *m_wrapper;
    BoardColumnTable *m_table;
    QWidget *m_footer;
    QToolButton *m_addButton;
    QPointer<QMenu> m_menu;
    QPointer<QMessageBox> m_prompt;
    bool m_updatingSelection = false;
    std::optional<QDateTime> m_addingSelectedDate;
    // Targets of the last row menu built.
    QList<JVItem> m_menuTargetReminders;
    QList<JVItem> m_menuTargetEvents;
};

} // namespace jv
