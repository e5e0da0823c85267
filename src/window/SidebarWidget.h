// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"
#include "model/List.h"
#include "window/SidebarDropRules.h"
#include "window/SidebarView.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QMenu;
#include <QMessageBox>
class QMimeData;
class QToolButton;

namespace jv {

class JVData;
class TaskEdits;

class SidebarDelegate;
class SidebarModel;

// The lists sidebar: the item store's lists, smart lists, groups and spaces in their stored
// order, with collapsible groups, the bottom bar of page buttons and the add and settings
// menus. Choosing a row makes its list `JVData`'s current list and switches the view; rows are
// reordered, edited and deleted here, and tasks and subtasks dropped on a list go to it.
//
// The main window calls the public operations below; what the sidebar asks of the window and
// of the list editors leaves as signals.
class SidebarWidget : public QWidget
{
    Q_OBJECT

public:
    // The view state it shows and changes, and the edits of the tasks dropped on a list, are
    // handed in by whoever makes it.
    SidebarWidget(JVData &viewState, TaskEdits &edits, QWidget *parent = nullptr);
    ~SidebarWidget() override;

    // The commands whose windows belong to parts of the program that may not be there: the
    // bottom bar's page buttons, and the settings menu's preferences and favourites editor. One
    // that is not offered is hidden; all are offered until the program says otherwise.
    enum class Offer { Goals, Reports, TodayPage, NextPage, Preferences, FavouritesEditor };
    void setOffered(Offer command, bool offered);
    bool isOffered(Offer command) const;

    // --- for the main window
    void focusList();
    // Saves the selected row and `JVData`'s current view under "jvRestoration"; nothing when
    // no row is selected.
    void saveRestorationState();
    static void saveRestorationState(int row, int view);
    void refreshTodayPageButton();
    void refreshNextDot();
    void applyAppearance();
    void refreshBottomBar();

    // --- rows and selection
    void refreshList();
    void toggleGroup(int row);
    // Selects the row as if chosen and switches to `view` (-1 keeps the view).
    void restoreToTarget(int row, int view);
    void selectListFromDictionary(const QVariantMap &dictionary);
    void openTask(const QString &identifier);
    int selectedRow() const;

    // --- row actions (the context menu's)
    void deleteRow(int row);
    void duplicateRow(int row);
    void addGroup(const QString &title);
    void addSpace();
    void runTemplate(int index);

    // --- drops
    SidebarDropRules::Operation validateDrop(const QMimeData &data,
                                             SidebarView::DropPlace place) const;
    bool acceptDrop(const QMimeData &data, SidebarView::DropPlace place);
    // Subtasks of the task `parentIdentifier` dropped on a row: copied or moved as the setting
    // says, or as the user answers.
    void dropSubtasksOnList(int row, const QStringList &titles, const QString &parentIdentifier);
    void moveSubtasksToList(int row, const QStringList &titles, const QString &parentIdentifier);
    void addTasksFromSubtasks(int row, const QStringList &titles);

    // --- menus, built when they open
    QMenu *contextMenuForRow(int row);
    QMenu *addMenu();
    QMenu *settingsMenu();

    SidebarView *view() const { return m_view; }
    SidebarModel *model() const { return m_model; }
    QToolButton *bottomButton(int number) const;
    // The day of the month the Today page button shows.
    const QString &todayPageDay() const { return m_todayDay; }
    QLabel *todayPageMark() const { return m_todayMark; }
    QLabel *nextDot() const { return m_nextDot; }
    // The last confirmation or refusal shown, while it is open.
    QMessageBox *openAlert() const { return m_alert; }

signals:
    void focusMidPaneRequested();
    void goalsRequested();
    void reportsRequested();
    void todayPageRequested();
    void nextPageRequested();
    void newTaskRequested();
    void newEventRequested();
    // The editor of a reminder list (`ListType::Single`) or a smart list; an empty identifier
    // opens it for a new list.
    void listEditorRequested(jv::ListType kind, const QString &identifier);
    void preferencesRequested();
    void favouritesEditorRequested();
    void keepWindowInFrontChanged(bool inFront);
    // Share the current list's rows, offered at this rectangle of the lists table.
    void shareListRequested(const QRect &rect);
    // "showCompleted" changed because a list with a completed-tasks rule was chosen or left.
    void showCompletedChanged(bool shown);

protected:
    // The view state handed in.
    JVData &viewData() const { return m_viewState; }
    // The edits handed in.
    TaskEdits &edits() const { return m_edits; }

private:
    JVData &m_viewState;
    TaskEdits &m_edits;
    void buildBottomBar();
    void applyBottomBarIcons();
    void observe();
    void restoreSavedState();
    void applyGroupHiddenStatus();
    void selectRowAlone(int row);
    void scrollToRow(int row);
    void selectionChanged();
    void applyCompletedRule(const List &list);
    void showAlert(QMessageBox *alert);
    void editMemo(int row);
    void editGroupTitle(int row);
    void storeLists(const QList<List> &lists);
    void saveListsWhenAutoSync();
    bool dropTasks(const QMimeData &data, int row);
    void selectItemFromSearch(const JVItem &item);

    SidebarModel *m_model = nullptr;
    SidebarDelegate *m_delegate = nullptr;
    SidebarView *m_view = nullptr;
    QWidget *m_bottomBar = nullptr;
    QToolButton *m_buttons[6] = {};
    QString m_todayDay;
    QLabel *m_todayMark = nullptr;
    QLabel *m_nextDot = nullptr;
    QPointer<QMessageBox> m_alert;
    bool m_completedShownByList = false;
    unsigned m_notOffered = 0; // one bit per `Offer`
};

} // namespace jv
