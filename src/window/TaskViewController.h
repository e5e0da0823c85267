#pragma once

#include "TaskListModel.h"
#include "TaskListTheme.h"

#include "model/ItemLinks.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
#include <QMenu>
class QTreeView;

namespace jv {

class JVItem;
class SectionHeaderDelegate;
class TaskCheckAnimation;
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
class TaskViewController : public QWidget
{
    Q_OBJECT

public:
    explicit TaskViewController(QWidget *parent = nullptr);
    ~TaskViewController() override;

    // Refreshes after every fetch (the item store's `tasksPublished`) and after
    // "RefreshItemsNotification" by itself; a container that drives the page turns this off.
    void setFollowsStore(bool follows);
    void setTheme(const TaskListTheme &theme);
    const TaskListTheme &theme() const { return m_theme; }

    // --- driven by the main window
    void refreshItems();
    // `refreshItems`, then "CurrentSelectedItemChangedNotification".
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

    // --- state other parts read
    const TaskListModel &model() const { return *m_model; }
    QTreeView *tableView() const { return m_table; }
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

private:
    enum class Request { Tap, Toggle, Complete, Uncomplete };
    bool changeCompletion(int row, Request request);
    void applyPending();
    void selectionChanged();
    void writeSelection(const QList<int> &rows);
    QList<int> selectedRows() const;
    void addButtonClicked(int section, bool rightClick, const QPoint &globalPosition);
    void openAddMenu(const QDateTime &day, const QPoint &globalPosition);
    void linkClicked(int row);
    void moveToDateSection(const Notification &notification);
    void remindersSelectedFromSearch(const Notification &notification);
    void updateBottomViewLabel();
    void centreRow(int row);

    TaskListTheme m_theme;
    TaskListModel *m_model;
    TaskCheckAnimation *m_animation;
    TaskRowDelegate *m_rowDelegate;
    SectionHeaderDelegate *m_headerDelegate;
    TaskSimpleCellDelegate *m_cellDelegate;
    TaskListDelegate *m_delegate;
    QTreeView *m_table;
    QWidget *m_bottomView;
    QLabel *m_bottomLabel;
    QPointer<QMenu> m_addMenu;
    QList<QMetaObject::Connection> m_storeConnections;
    QList<quint64> m_observers;

    struct Pending
    {
        TaskListModel::Contents contents;
        TaskListModel::RowSettings settings;
    };
    std::optional<Pending> m_pending;
    QList<JVItem> m_itemsArray;
    bool m_hasListMemo = false;
    bool m_showCompleted = false;
    int m_tasksCount = 0;
    int m_completedCount = 0;
    int m_eventsCount = 0;
    bool m_updatingSelection = false;
};

} // namespace jv
