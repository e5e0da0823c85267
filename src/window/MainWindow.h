// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "MainWindowPanes.h"

#include <QMainWindow>
#include <QVariantMap>

class QAction;
class QLabel;
class QMenu;
class QTimer;

namespace jv {

class FetchIndicator;
class JVData;
class ModeControl;
class SplitView;
class TaskEdits;
class WindowBar;

// The main window: toolbar, menus, the split view with its panes, the view state it shows, and
// the cycle it runs when the application becomes active (refetch, settings sync, automations)
// and when it stops being active (queued edits committed at once, then the cache files and the
// widgets). Closing only hides it; the application makes a new one for the next request.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // `viewState`: the view state the window shows and changes, handed in by whoever makes the
    // window and handed on to its panes; `edits`: what its commands do to tasks (undo and redo,
    // deleting, the queued edits committed when the window is left).
    MainWindow(JVData &viewState, TaskEdits &edits, MainWindowPanes panes,
               QWidget *parent = nullptr);
    ~MainWindow() override;

    SplitView *splitView() const { return m_split; }
    ModeControl *modeControl() const { return m_modeControl; }
    FetchIndicator *fetchIndicator() const { return m_indicator; }
    QAction *toggleMidViewAction() const { return m_toggleMidView; }
    QAction *showHideCompletedAction() const { return m_showHideCompleted; }
    // The bar under the toolbar and the View menu's command that shows or hides it.
    WindowBar *windowBar() const { return m_windowBar; }
    QAction *windowBarAction() const { return m_windowBarAction; }
    // 0 when the middle pane shows the task list, 1 for the board.
    int middlePaneTabIndex() const;
    QWidget *middlePaneView() const;

    // --- activation and deactivation
    // The application's state once it held for 100 ms (focus moving between our own windows
    // flickers it on X11): a change between active and not active runs the cycles.
    void applicationStateSettled(Qt::ApplicationState state);
    void applicationBecameActive();
    void applicationBecameInactive();
    void saveFileAndDoNextJobs();
    void checkIfRefreshNeeded();
    void checkAutomation();
    bool automationCheckPending() const { return m_automationCheckPending; }
    void applyWindowAppearance();
    // Writes the window's frame and the split layout (also done when the window hides).
    void saveWindowState();

    // --- view state
    void changeView(int view);
    void currentViewChanged();
    void modeChanged(int segment);
    void toggleListAndBoard();
    void openModeCommand(int command);
    void openToday();
    void toggleSidebar();
    void changeViewFromFav(const QVariantMap &favourite);
    void changeViewFromOutside();
    void openListFromDictionary(const QVariantMap &description);
    void refreshModeControl();

    // --- toolbar and menu commands
    void toggleKeepWindowInFront();
    void applyKeepWindowInFront();
    void toggleDetailPlacement();
    void showHideCompleted();
    void toggleShowCompleted();
    void refreshToolbarButtons();
    void deleteSelectedItems(bool skipConfirmation);

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildToolbar();
    void buildMenus();
    void buildWindowBar();
    void setUpStartView();
    void observe();
    void showSyncIndicator(bool running);
    void resetStoreEventsDate();
    void selectListWithIdentifier(const QString &identifier);
    void moveDatesToToday(bool clearListItems);
    void validateMenu(QMenu *menu);
    QAction *addCommand(QMenu *menu, const QString &text, const QKeySequence &shortcut,
                        void (MainWindow::*slot)());

    JVData &m_viewState;
    TaskEdits &m_edits;
    SplitView *m_split = nullptr;
    ModeControl *m_modeControl = nullptr;
    FetchIndicator *m_indicator = nullptr;
    QLabel *m_loadingIcon = nullptr;
    // Widgets in a toolbar are shown and hidden through their actions.
    QAction *m_indicatorItem = nullptr;
    QAction *m_loadingIconItem = nullptr;
    QAction *m_toggleListView = nullptr;
    QAction *m_toggleMidView = nullptr;
    QAction *m_showHideCompleted = nullptr;
    QAction *m_search = nullptr;
    QAction *m_share = nullptr;
    QAction *m_addNewTask = nullptr;
    QAction *m_keepInFront = nullptr;
    QAction *m_integratePanel = nullptr;
    WindowBar *m_windowBar = nullptr;
    QAction *m_windowBarAction = nullptr;
    QList<QAction *> m_dateAndListCommands;
    QTimer *m_stateDebounce = nullptr;
    int m_handledState = -1;
    bool m_automationCheckPending = false;
};

} // namespace jv
