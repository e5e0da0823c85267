// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TaskDragTable.h"
#include "TaskListItems.h"
#include "TaskListModel.h"
#include "TaskListTheme.h"
#include "rendering/PrintOptions.h"
#include "rendering/TaskRendering.h"

#include "model/List.h"

#include "model/ItemLinks.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

#include <QMenu>
class QLabel;
class QMimeData;
class QPrinter;
class QTreeView;

namespace jv {

class JVData;

class JVItem;
class SectionHeaderDelegate;
class TaskEdits;
class TaskCheckAnimation;

class TaskMenuServices;
class TaskListDelegate;
class TaskRowDelegate;
class TaskSimpleCellDelegate;
struct Notification;

// The task list page of the middle pane: the current list's tasks and events for the list, day,
// week or month view, cut into sections, with the list memo above them and the list's title in
// a bar below. It reads the current list, the view and the dates from `JVData`, the tasks from
// the item store, and changes tasks only through the edit transactions and the calendar store
// writer. The selection lives in `JVData.currentSelectedItems` and is rebuilt after every reload
// by item identifier.
//
// What it cannot do itself it asks for with a signal: opening the new-task window (with or
// without a day), the new-event sheet, and opening a link through the application's link opener.
class TaskListPage : public QWidget
{
    Q_OBJECT

public:
    // The view state it shows and changes, and the edits its gestures make, are handed in by
    // whoever makes it.
    TaskListPage(JVData &viewState, TaskEdits &edits, QWidget *parent = nullptr);
    ~TaskListPage() override;

    // The page refreshes itself after every publication of the item store
    // (`JVDB::tasksPublished`) and every request of the view state to read the items again
    // (`ViewState::itemsRefreshRequested`), in a container or by itself. A new current list
    // (`ViewState::itemsRefreshAnnounced`) it shows by itself too, unless its container rebuilds
    // its pages for the list and turns this off.
    void setFollowsListChanges(bool follows);
    void setTheme(const TaskListTheme &theme);
    const TaskListTheme &theme() const { return m_theme; }

    // --- driven by the main window
    void refreshItems();
    // `refreshItems`, then the view state's `announceSelectedItems`.
    void refreshItemDelay();
    // `refreshItems`, then the selected row centred, or the top when none is shown.
    void currentListChanged();
    void applyAppearance();
    void selectFirstRowIfNoneSelected();
    void openPreviousDate();
    void openNextDate();

    // --- reloads and scrolling
    void reloadKeepingSelection(bool keepScroll);
    void reloadKeepingScroll(bool reselect);
    void scrollToSelected();
    void scrollSelectedRowToVisible();
    void scrollToTop();
    int rowOfSectionTitle(const QString &title) const;

    // --- row controls (the menus reach visible rows only)
    // The check of a row was clicked: toggles the task's completion, with the check sound.
    bool checkButtonTapped(int row);
    bool toggleCompleted(int row);
    bool completeTask(int row);
    // 0 asks for an open task, anything else for a completed one.
    bool setCompleted(int row, int completed);
    // Completes (or, unless `completeOnly`, reopens) the selected tasks whose rows are on screen.
    void toggleCompletionOfSelectedRows(bool completeOnly);

    // Hides the event from every task view and fetches again.
    void hideCalendarEvent(const JVItem &event);

    // --- keys and commands of the table (TaskKeyCommands.cpp)
    // A key of the table; false when it is not one of the list's own.
    bool keyCommand(int key, Qt::KeyboardModifiers modifiers);
    // Escape: empties the selection and tells; nothing when nothing is selected.
    void clearSelection();
    // Completes the first open subtask of the one selected open task.
    void completeSubtask();
    // Deletes the selected items, asking first unless `skipConfirmation`.
    void deleteSelection(bool skipConfirmation);
    void showContextMenuForSelection();
    // Tab: the detail pane when it sits in the window, else the lists sidebar.
    void focusNextPane();

    // --- moving rows by hand (TaskManualMoves.cpp)
    void moveCurrentItemUp();
    void moveCurrentItemDown();
    // Moves the items before the table row and gives each the fields of its new place.
    void moveItemsToRow(const QList<JVItem> &items, int targetRow);

    // --- drag and drop (TaskDropActions.cpp)
    QMimeData *dragData(const QList<int> &rows) const;
    bool dropAllowed(const QMimeData &data, bool fromThisProcess, int row, bool on) const;
    bool acceptDrop(const QMimeData &data, bool fromThisProcess, int row, bool on);
    void promptDropTasksOnTask(const JVItem &target, const QList<JVItem> &tasks);
    void promptDropSubtasksOnTask(const JVItem &target, const QStringList &titles,
                                  const QString &sourceIdentifier);
    void promptDropSubtasksBetweenRows(int row, const QStringList &titles,
                                       const QString &sourceIdentifier);
    void copyTasksIntoTask(const JVItem &target, const QList<JVItem> &tasks);
    void moveTasksIntoTask(const JVItem &target, const QList<JVItem> &tasks);
    void addSubtasksToTask(const JVItem &target, const QStringList &titles);
    void addSubtasksAsTasks(int row, const QStringList &titles);
    // Takes the dropped titles out of the task named `sourceIdentifier` (nothing when it is
    // not found); every title removes the first subtask of that title.
    void removeDraggedSubtasks(const QString &sourceIdentifier, const QStringList &titles);
    // The open drop question, while one is shown.
    QWidget *dropPrompt() const;

    // --- copy and paste (TaskClipboard.cpp)
    bool canCopy() const;
    bool canPaste() const;
    void copy();
    void paste();

    // --- the context menu (TaskMenu.cpp)
    // Fills the menu for the row (the whole selection when the row is selected).
    void buildContextMenu(QMenu *menu, int row, bool fromKeyboard);
    void setMenuServices(std::shared_ptr<TaskMenuServices> services);
    const QList<JVItem> &menuTargetReminders() const { return m_menuTargetReminders; }
    const QList<JVItem> &menuTargetEvents() const { return m_menuTargetEvents; }
    QMenu *contextMenu() const { return m_contextMenu; }
    void editListMemo();

    // --- printing (TaskPrint.cpp)
    // Opens the print options sheet; Print there stores the options and prints.
    void openPrintOptions();
    // The rows the table shows, as printing takes them.
    QList<PageEntry> printableRows() const;
    PageSwitches printPageSwitches(const PrintOptions &options) const;
    // Lays the shown rows out on the printer (a PDF file too).
    void printTo(QPrinter &printer, const PrintOptions &options) const;
    QWidget *printOptionsSheet() const;

    // --- state other parts read
    const TaskListModel &model() const { return *m_model; }
    QTreeView *tableView() const { return m_table; }
    // Where the completion circle of a task or event row is, in the table's viewport; empty for
    // other rows.
    QRect checkCircleRect(const QModelIndex &index) const;
    QLabel *bottomViewLabel() const { return m_bottomLabel; }
    QString countText() const;
    int tasksCount() const { return m_tasksCount; }
    int completedCount() const { return m_completedCount; }
    int eventsCount() const { return m_eventsCount; }
    const QList<JVItem> &itemsArray() const { return m_itemsArray; }
    // The "Add" menu of a dated section header while it is open.
    QMenu *addMenu() const { return m_addMenu; }

signals:
    void openNewTaskWindowRequested();
    void openNewTaskWindowWithDateRequested(const QDateTime &day);
    void openNewEventSheetRequested(const QDateTime &start);
    // A link of a task row or of the list memo; the receiver opens it through the link opener.
    void openLinkRequested(const jv::ItemLink &link);
    // The keyboard focus goes to the lists sidebar or to the task detail.
    void focusListPaneRequested();
    void focusDetailPaneRequested();

protected:
    // The view state handed in.
    JVData &viewData() const { return m_viewState; }
    // The edits handed in.
    TaskEdits &edits() const { return m_edits; }

private:
    JVData &m_viewState;
    TaskEdits &m_edits;
    enum class Request { Tap, Toggle, Complete, Uncomplete };
    bool changeCompletion(int row, Request request);
    void applyPending();
    void selectionChanged();
    void writeSelection(const QList<int> &rows);
    // The selectable items of the rows, as the selection holds them.
    QList<JVItem> itemsOfRows(const QList<int> &rows) const;
    // A selection without rows (its tasks left the shown period) takes the tasks as published
    // now, with the queued edits laid over, and tells when that changed them.
    void followPublishedItems(const QList<JVItem> &selected);
    // Whether the current list holds the task (in any period of its views).
    bool inCurrentList(const QString &identifier) const;
    QList<int> selectedRows() const;
    void addButtonClicked(int section, bool rightClick, const QPoint &globalPosition);
    void openAddMenu(const QDateTime &day, const QPoint &globalPosition);
    void linkClicked(int row);
    void moveToDateSection(const Notification &notification);
    void remindersSelectedFromSearch(const Notification &notification);
    void updateBottomViewLabel();
    void centreRow(int row);
    // The sections as the table shows them, as item copies a move rearranges.
    struct MoveSections
    {
        QHash<QString, QList<JVItem>> sections;
        QStringList sortedSections;
        QList<SectionDate> sortedSectionsWithDate;
        int hasListMemo = 0;
        int rowOf(const JVItem &item) const;
        RowPosition positionOf(int row) const;
        std::optional<QDateTime> dateOf(const QString &key) const;
    };
    MoveSections moveSections() const;
    // One item of a move to `targetRow`; false when no rule took it.
    bool moveItemToRow(MoveSections &state, const JVItem &item, int targetRow);
    void refreshSoon(double seconds);
    // Space on the selection: the rows on screen show their new state at once, and when the
    // completed tasks leave the list the selection goes to the row that followed them.
    void toggleCompletionByKey();
    void openContextMenu(int row, const QPoint &globalPosition, bool fromKeyboard);
    void printOptionsChosen(const PrintOptions &options);

    TaskListTheme m_theme;
    TaskListModel *m_model;
    TaskCheckAnimation *m_animation;
    TaskRowDelegate *m_rowDelegate;
    SectionHeaderDelegate *m_headerDelegate;
    TaskSimpleCellDelegate *m_cellDelegate;
    TaskListDelegate *m_delegate;
    TaskDragTable *m_table;
    QWidget *m_bottomView;
    QLabel *m_bottomLabel;
    QPointer<QMenu> m_addMenu;
    QMetaObject::Connection m_listChanges;
    QList<quint64> m_observers;

    struct Pending
    {
        TaskListModel::Contents contents;
        TaskListModel::RowSettings settings;
    };
    std::optional<Pending> m_pending;
    // The last cut of the list view [0] and of the date views [1].
    std::array<ShownItems, 2> m_shownItems;
    QList<JVItem> m_itemsArray;
    bool m_hasListMemo = false;
    bool m_showCompleted = false;
    int m_tasksCount = 0;
    int m_completedCount = 0;
    int m_eventsCount = 0;
    bool m_updatingSelection = false;
    // The tasks completed with Space and the row below them, which takes the selection once
    // they left the list.
    QStringList m_completedByKey;
    QString m_rowAfterCompleted;

    bool m_calendarChangedDuringMove = false;
    QList<JVItem> m_menuTargetReminders;
    QList<int> m_menuTargetRemindersIndexes;
    QList<JVItem> m_menuTargetEvents;
    QPointer<QMenu> m_contextMenu;
    QPointer<QWidget> m_dropPrompt;
    QPointer<QWidget> m_printSheet;
    std::shared_ptr<TaskMenuServices> m_menuServices;
};

} // namespace jv
