// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "MainWindowPanes.h"

#include <QColor>
#include <QPointer>
#include <QSplitter>
#include <QVariantMap>

class QScrollBar;

namespace jv {

class BoardPane;
class DetailPane;
class Debouncer;
class JVData;
class MiddlePane;
class SidebarPane;
class TaskEdits;

// The content of the main window: the lists sidebar (150 to 400 pixels, collapsible), the
// middle pane (at least 300) and, while "inWindowTaskDetail" is on and the detail was needed,
// the detail editor (at least 200). With the setting off the editor lives in a detail window of
// its own. It keeps the layout under "MainSplitView", moves the focus between the panes and
// carries the commands that act on whichever pane holds the selection.
class SplitView : public QSplitter
{
    Q_OBJECT

public:
    // One column of the board.
    static constexpr int kBoardColumnStep = 370;

    // `viewState`: the window's view state, which the split view reads; `edits`: what its
    // commands do to the selected tasks.
    SplitView(JVData &viewState, TaskEdits &edits, MainWindowPanes panes,
              QWidget *parent = nullptr);
    ~SplitView() override;

    QWidget *sidebarWidget() const { return widget(0); }
    MiddlePane *middlePane() const { return m_middle; }
    QWidget *detailWidget() const { return count() > 2 ? widget(2) : nullptr; }
    QWidget *detailWindow() const { return m_detailWindow; }
    SidebarPane *sidebar() const;
    // The editor in the third pane, else the one in the detail window.
    DetailPane *detail() const;
    BoardPane *board() const;
    bool hasDetailPane() const { return count() > 2; }
    static bool inWindowTaskDetail();

    // --- layout
    void addDetailPane();
    void applyDetailPlacement();
    void saveLayout();
    void restoreLayout();
    void showDetailWindow();

    // --- focus between the panes
    void focusListPane();
    void focusMidPane();
    void focusDetailPane();

    // --- the middle pane for the view state
    void changeCurrentView(bool animated);
    void toggleMidTab();
    void scrollBoardToFirstColumn();
    void reloadAppearance(bool dark);
    void refreshNextDot(bool running);
    void refreshTodayPageButton();
    // Keeps the sidebar row and the view state for the next launch ("jvRestoration").
    void saveRestorationState();
    void selectListFromDictionary(const QVariantMap &description);

    // --- commands on the pane that holds the selection
    void completeSelectedTasks();
    void editSelectedTaskTitle();
    void taskFocusAction();
    void addSubtaskAction();
    void completeSubtaskAction();
    void addNotes();
    void toggleItemView();
    void openPreviousDate();
    void openNextDate();
    void openPreviousList();
    void openNextList();
    void printCurrentList();
    // The selected tasks of the task list or of the board one row up or down.
    void moveCurrentItemUp();
    void moveCurrentItemDown();
    void shareCurrentList(QWidget *anchor, const QRect &rect);

private:
    bool boardShown() const;
    bool hasSelection() const;
    // Makes sure the integrated detail exists; false when there is none to act on.
    bool ensureDetailPane();
    void scrollBoardBy(int step, bool animated);
    void stepList(int direction);
    DetailPane *windowDetail() const;
    // Dividers in the theme's colour: light grey, or black in the dark theme.
    void paintDividers();

    JVData &m_viewState;
    TaskEdits &m_edits;
    MainWindowPanes m_panes;
    MiddlePane *m_middle;
    QPointer<QWidget> m_detailWindow;
    Debouncer *m_adjustTables;
    QColor m_dividerColor{213, 213, 213};
};

} // namespace jv
