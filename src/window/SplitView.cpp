// SPDX-License-Identifier: GPL-3.0-or-later

#include "SplitView.h"

#include "BoardPane.h"
#include "DetailPane.h"
#include "MiddlePane.h"
#include "PaneOperations.h"
#include "ScreenFit.h"
#include "SidebarPane.h"
#include "SplitLayout.h"
#include "TaskListPane.h"
#include "ViewModes.h"
#include "WindowNotifications.h"
#include "itemstore/JVData.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "platform/DelayedPerform.h"
#include "platform/NotificationCenter.h"

#include <QPropertyAnimation>
#include <QScrollBar>
#include <QVBoxLayout>

namespace jv {

namespace {

// Lays out the main window as a splitter of sidebar, middle pane and, when tasks are detailed in
// the window, a third detail pane; otherwise the detail sits in a separate window. Commands arrive
// here and are passed on: the current view code decides whether the board or the task list gets
// them, and the `inWindowTaskDetail` setting decides where the detail is looked for or built. The
// selection, focus and current list are read from the shared view state. Panes come from factories
// and may be plain widgets, so each typed accessor can give null and callers check it before use.
const QString kLayoutKey = QStringLiteral("MainSplitView");
const QString kRestorationKey = QStringLiteral("jvRestoration");

// A missing factory, or one that returns null, still yields a widget, so the splitter indexes used
// below stay valid: sidebar 0, middle 1, detail 2.
QWidget *make(const MainWindowPanes::Factory &factory, const char *name)
{
    QWidget *widget = factory ? factory() : nullptr;
    if (!widget)
        widget = new QWidget;
    // A name the factory has already set is kept; the given one only fills a gap.
    if (widget->objectName().isEmpty())
        widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The integer form of the current view, used both to test for the board and as the "view" value of
// the restoration record.
int currentView(const JVData &data)
{
    return viewCode(data.currentView());
}

} // namespace

SplitView::SplitView(JVData &viewState, TaskEdits &edits, MainWindowPanes panes, QWidget *parent)
    : QSplitter(Qt::Horizontal, parent)
    , m_viewState(viewState)
    , m_edits(edits)
    , m_panes(std::move(panes))
    , m_adjustTables(new Debouncer(
          0.3, [] { NotificationCenter::defaultCenter().post(WindowNotifications::DateSelected); },
          this))
{
    setObjectName(QStringLiteral("splitView"));
    setChildrenCollapsible(false);
    setHandleWidth(1);
    QWidget *sidebar = make(m_panes.sidebar, "sidebar");
    sidebar->setMinimumWidth(150);
    sidebar->setMaximumWidth(400);
    addWidget(sidebar);
    m_middle = new MiddlePane(m_viewState, make(m_panes.taskList, "taskList"),
                              make(m_panes.board, "board"));
    addWidget(m_middle);
    // Set for each pane after it is added, since the splitter looks the pane up by index. The
    // sidebar alone may collapse to 0, overriding the general ban above; short of that its width
    // stays between 150 and 400.
    setCollapsible(0, true);
    setCollapsible(1, false);
    // Extra width from a window resize goes to the middle pane, while the sidebar keeps its own.
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    // The starting widths, which stand when no layout has been saved; otherwise `restoreLayout`
    // below replaces them.
    setSizes({220, 680});
    paintDividers();

    const QByteArray saved = Defaults::standard().dataForKey(kLayoutKey);
    // The third pane has to exist before the sizes are restored, because the splitter gives saved
    // sizes only to panes it already holds. Saved sizes of 220, 500 and 300 count as three panes
    // and add it; 220 and 680 leave it out.
    if (inWindowTaskDetail() && SplitLayout::hasDetailPane(saved))
        addDetailPane();
    restoreLayout();
    // The layout is saved at each divider move, but the `DateSelected` notification goes through
    // the debouncer, so that a drag does not post it directly for each step.
    connect(this, &QSplitter::splitterMoved, this, [this] {
        saveLayout();
        m_adjustTables->schedule();
    });
}

SplitView::~SplitView()
{
    // The detail window is a child of the top-level window, not of this splitter, so it would not
    // be destroyed along with the splitter. Deleting null does nothing.
    delete m_detailWindow.data();
}

bool SplitView::inWindowTaskDetail()
{
    return Defaults::standard().boolForKey(settingsKeyName(SettingsKey::inWindowTaskDetail));
}

SidebarPane *SplitView::sidebar() const
{
    return dynamic_cast<SidebarPane *>(sidebarWidget());
}

DetailPane *SplitView::windowDetail() const
{
    if (!m_detailWindow)
        return nullptr;
    // The window's layout makes the pane a direct child of the window, so a search one level deep
    // finds it without walking the pane's own widgets.
    const QList<QWidget *> children =
        m_detailWindow->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (auto *pane = dynamic_cast<DetailPane *>(child))
            return pane;
    }
    return nullptr;
}

DetailPane *SplitView::detail() const
{
    // A widget in the splitter takes precedence: if it is there but is no `DetailPane`, the result
    // is null and the separate window is not consulted.
    if (QWidget *pane = detailWidget())
        return dynamic_cast<DetailPane *>(pane);
    return windowDetail();
}

BoardPane *SplitView::board() const
{
    return m_middle->board();
}

// --- layout

void SplitView::addDetailPane()
{
    // Calling this again with the pane present changes nothing, so commands can use it to make
    // sure of the pane.
    if (hasDetailPane())
        return;
    QWidget *editor = make(m_panes.detail, "detail");
    editor->setMinimumWidth(200);
    addWidget(editor);
    setCollapsible(2, false);
    setStretchFactor(2, 0);
    // Adding a pane creates a new divider, which needs the current colour too.
    paintDividers();
}

void SplitView::paintDividers()
{
    // Handle 0 belongs to the first pane and is always hidden, so the visible dividers start at 1:
    // three panes have dividers 1 and 2.
    for (int index = 1; index < count(); ++index) {
        QSplitterHandle *divider = handle(index);
        QPalette colours = divider->palette();
        colours.setColor(QPalette::Window, m_dividerColor);
        divider->setPalette(colours);
        // Without this the handle would not fill itself with the palette colour set above.
        divider->setAutoFillBackground(true);
    }
}

void SplitView::applyDetailPlacement()
{
    if (inWindowTaskDetail()) {
        addDetailPane();
        restoreLayout();
    } else if (QWidget *editor = detailWidget()) {
        editor->hide();
        editor->deleteLater();
        // Dropping the parent takes the pane out of the splitter at once, while `deleteLater`
        // leaves the object alive until control returns to the event loop, so a handler of its own
        // still running can finish. It is hidden first.
        editor->setParent(nullptr);
    }
}

void SplitView::saveLayout()
{
    Defaults::standard().setValue(kLayoutKey, saveState());
}

void SplitView::restoreLayout()
{
    const QByteArray saved = Defaults::standard().dataForKey(kLayoutKey);
    // With nothing saved, the present sizes stay.
    if (!saved.isEmpty())
        restoreState(saved);
}

void SplitView::showDetailWindow()
{
    // A command for the window gives it the keyboard, so that what is typed next goes to its
    // fields and never to the list behind it.
    if (m_detailWindow && m_detailWindow->isVisible()) {
        m_detailWindow->raise();
        m_detailWindow->activateWindow();
        return;
    }
    // A closed window is only hidden, as delete-on-close is off below, so the old one is removed
    // here and a new one is built with a new pane from the factory.
    delete m_detailWindow.data();
    auto *window = new QWidget(this->window(), Qt::Window);
    window->setObjectName(QStringLiteral("detailWindow"));
    // Titled after what it shows: an event's window is no task's.
    const auto retitle = [this, window] {
        // Only the first selected item decides the title; an empty selection gives "Task".
        const QList<JVItem> selected = m_viewState.viewState().currentSelectedItems();
        const bool event = !selected.isEmpty() && !selected.first().isTask;
        window->setWindowTitle(event ? tr("Event") : tr("Task"));
    };
    retitle();
    // The window is the connection's context, so the connection ends when the window is deleted
    // and the captured pointer is not used after that.
    connect(&m_viewState.viewState(), &ViewState::selectedItemsChanged, window, retitle);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(make(m_panes.detail, "detail"));
    window->resize(320, 520);
    ScreenFit::keepOnScreen(window);
    m_detailWindow = window;
    window->show();
    window->raise();
    window->activateWindow();
}

// --- focus

void SplitView::focusListPane()
{
    m_viewState.viewState().setFocusOn(FocusOnType::left);
    QList<int> panes = sizes();
    if (!panes.isEmpty() && panes.constFirst() == 0) {
        panes[0] = 220;
        // A collapsed sidebar takes its 220 from the middle pane, which is asked for at least 300:
        // sizes 0 and 900 become 220 and 680, while 0 and 400 become 220 and 300, which the
        // splitter then scales to the width it has.
        panes[1] = std::max(300, panes[1] - 220);
        setSizes(panes);
    }
    if (SidebarPane *pane = sidebar())
        pane->focusTable();
    else
        sidebarWidget()->setFocus();
}

void SplitView::focusMidPane()
{
    // The separate detail window may hold the keyboard, so the main window is brought forward
    // before a pane in it takes focus.
    window()->raise();
    window()->activateWindow();
    m_viewState.viewState().setFocusOn(FocusOnType::mid);
    if (boardShown()) {
        if (BoardPane *pane = board())
            pane->focusSelectedColumn();
        return;
    }
    TaskListPane *pane = m_middle->taskList();
    if (!pane) {
        m_middle->taskListPage()->setFocus();
        return;
    }
    pane->focusTable();
    // With no selection the first row gets selected, so the keyboard has a row to act on; an
    // existing selection is kept and brought into view.
    if (m_viewState.viewState().currentSelectedItems().isEmpty())
        pane->selectFirstRowIfNoneSelected();
    else
        pane->scrollSelectedRowToVisible();
}

void SplitView::focusDetailPane()
{
    if (inWindowTaskDetail()) {
        if (!ensureDetailPane())
            return;
    } else {
        showDetailWindow();
        m_detailWindow->raise();
        m_detailWindow->activateWindow();
    }
    if (DetailPane *pane = detail())
        pane->focusTitle();
}

bool SplitView::ensureDetailPane()
{
    // Adds the pane when it is absent. Commands that call this open the detail as needed, whereas
    // those that test `hasDetailPane` alone do nothing without it.
    addDetailPane();
    return hasDetailPane();
}

// --- middle pane

bool SplitView::boardShown() const
{
    // Worked out from the view state at each call, so the commands follow a view change without a
    // flag to keep in step.
    return ViewModes::isBoard(currentView(m_viewState));
}

bool SplitView::hasSelection() const
{
    return !m_viewState.viewState().currentSelectedItems().isEmpty();
}

void SplitView::changeCurrentView(bool animated)
{
    m_middle->shownPageRebuilt();
    if (boardShown()) {
        BoardPane *pane = board();
        if (!pane)
            return;
        pane->changeCurrentView(animated);
        if (QScrollBar *bar = pane->columnScrollBar()) {
            // The board comes to rest one column step in when it has a memo column, otherwise at
            // its start. `scrollBoardBy` takes a distance, hence the subtraction: a bar at 500
            // with target 0 gets a step of -500.
            const int target = pane->hasMemoColumn() ? kBoardColumnStep : 0;
            scrollBoardBy(target - bar->value(), animated);
        }
        return;
    }
    if (TaskListPane *pane = m_middle->taskList())
        pane->changeCurrentView(animated);
}

void SplitView::toggleMidTab()
{
    m_middle->toggleTab();
}

void SplitView::scrollBoardToFirstColumn()
{
    if (!boardShown())
        return;
    if (BoardPane *pane = board())
        pane->scrollToFirstColumn();
}

void SplitView::scrollBoardBy(int step, bool animated)
{
    BoardPane *pane = board();
    QScrollBar *bar = pane ? pane->columnScrollBar() : nullptr;
    if (!bar)
        return;
    // Clamping stops a step at either end of the board. The step counts from the bar's present
    // value, so one made during an animation starts from wherever the bar has got to.
    const int target = std::clamp(bar->value() + step, bar->minimum(), bar->maximum());
    if (!animated) {
        bar->setValue(target);
        return;
    }
    // The bar owns the animation, which therefore cannot outlive it, and it deletes itself when
    // done. No start value is set, so it runs from the current position.
    auto *animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(250);
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void SplitView::reloadAppearance(bool dark)
{
    // Stored before painting because `paintDividers` reads it, as it does again when a detail pane
    // is added later.
    m_dividerColor = dark ? QColor(Qt::black) : QColor(213, 213, 213);
    paintDividers();
    if (SidebarPane *pane = sidebar())
        pane->applyAppearance();
    if (BoardPane *pane = board())
        pane->applyAppearance();
    if (TaskListPane *pane = m_middle->taskList())
        pane->applyAppearance();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.post(WindowNotifications::RefreshTopView);
    m_viewState.viewState().announceItemsRefresh();
    if (DetailPane *pane = detail())
        pane->applyAppearance();
    // Both a splitter pane and a separate window may exist; `detail()` gives only one of them, and
    // the comparison avoids applying the appearance to the same pane twice.
    if (DetailPane *pane = windowDetail(); pane && pane != detail())
        pane->applyAppearance();
}

void SplitView::refreshNextDot(bool running)
{
    if (SidebarPane *pane = sidebar())
        pane->setNextDotVisible(running);
}

void SplitView::refreshTodayPageButton()
{
    if (SidebarPane *pane = sidebar())
        pane->refreshTodayPageButton();
}

void SplitView::saveRestorationState()
{
    SidebarPane *pane = sidebar();
    if (!pane)
        return;
    const int row = pane->selectedRow();
    // Without a valid selected row nothing is written, so the earlier record stays.
    if (row < 0 || row >= pane->rowCount())
        return;
    Defaults &standard = Defaults::standard();
    // The stored dictionary is read and only its "mac" entry replaced, which keeps whatever other
    // entries it holds.
    QVariantMap restoration = standard.dictionaryForKey(kRestorationKey);
    restoration.insert(QStringLiteral("mac"),
                       QVariantMap{{QStringLiteral("row"), qlonglong(row)},
                                   {QStringLiteral("view"), qlonglong(currentView(m_viewState))}});
    standard.setValue(kRestorationKey, restoration);
}

void SplitView::selectListFromDictionary(const QVariantMap &description)
{
    if (SidebarPane *pane = sidebar())
        pane->selectListFromDictionary(description);
}

// --- commands

void SplitView::completeSelectedTasks()
{
    // The board supplies its own first-column selection, while the list view uses the one held in
    // the view state.
    if (boardShown()) {
        if (BoardPane *pane = board())
            PaneOperations(m_edits).toggleCompletionOfSelectedRows(pane->firstColumnSelection());
        return;
    }
    PaneOperations(m_edits).toggleCompletionOfSelectedRows(
        m_viewState.viewState().currentSelectedItems());
}

void SplitView::editSelectedTaskTitle()
{
    if (!hasSelection())
        return;
    // In-window mode requires the pane to be open already; in the other mode the window is opened
    // if need be.
    if (inWindowTaskDetail()) {
        if (!hasDetailPane())
            return;
    } else {
        showDetailWindow();
    }
    if (DetailPane *pane = detail())
        pane->focusTitle();
}

void SplitView::taskFocusAction()
{
    if (!hasSelection())
        return;
    if (inWindowTaskDetail()) {
        if (!ensureDetailPane())
            return;
    } else if (!m_detailWindow || !m_detailWindow->isVisible()) {
        return;
    } else {
        m_detailWindow->raise();
        m_detailWindow->activateWindow();
    }
    DetailPane *pane = detail();
    if (!pane)
        return;
    const bool on = !pane->isItemFocusMode();
    pane->setItemFocusMode(on);
    // The new mode is saved as well as applied, and `adjustOrder` comes last so that it works with
    // the mode already switched.
    Defaults::standard().setBool(settingsKeyName(SettingsKey::isItemFocusMode), on);
    pane->adjustOrder();
}

void SplitView::addSubtaskAction()
{
    if (!hasSelection())
        return;
    if (inWindowTaskDetail()) {
        if (!ensureDetailPane())
            return;
    } else {
        showDetailWindow();
    }
    if (DetailPane *pane = detail())
        pane->addSubtask();
}

void SplitView::completeSubtaskAction()
{
    if (!hasSelection())
        return;
    if (boardShown()) {
        if (BoardPane *pane = board())
            pane->completeSubtask();
    } else if (TaskListPane *pane = m_middle->taskList()) {
        pane->completeSubtask();
    }
}

void SplitView::addNotes()
{
    if (!hasSelection())
        return;
    if (inWindowTaskDetail()) {
        if (!hasDetailPane())
            return;
    } else {
        showDetailWindow();
    }
    if (DetailPane *pane = detail())
        pane->focusNotesField();
}

void SplitView::toggleItemView()
{
    if (inWindowTaskDetail()) {
        if (hasDetailPane()) {
            // Removes the pane in the same way as `applyDetailPlacement`; the next call builds a
            // fresh one from the factory.
            QWidget *editor = detailWidget();
            editor->hide();
            editor->setParent(nullptr);
            editor->deleteLater();
        } else {
            addDetailPane();
        }
        return;
    }
    if (m_detailWindow && m_detailWindow->isVisible()) {
        m_detailWindow->close();
        delete m_detailWindow.data();
        return;
    }
    showDetailWindow();
}

void SplitView::openPreviousDate()
{
    if (boardShown()) {
        // On the board a date step is a scroll by one column; in the list view the pane changes
        // the date itself.
        scrollBoardBy(-kBoardColumnStep, true);
    } else if (TaskListPane *pane = m_middle->taskList()) {
        pane->openPreviousDate();
    }
}

void SplitView::openNextDate()
{
    if (boardShown()) {
        scrollBoardBy(kBoardColumnStep, true);
    } else if (TaskListPane *pane = m_middle->taskList()) {
        pane->openNextDate();
    }
}

void SplitView::openPreviousList()
{
    stepList(-1);
}

void SplitView::openNextList()
{
    stepList(1);
}

void SplitView::stepList(int direction)
{
    SidebarPane *pane = sidebar();
    const std::optional<List> &current = m_viewState.currentList();
    // Stepping needs a current list with an identifier, since its row is looked up by that; a list
    // without a row in the sidebar also ends the command below.
    if (!pane || !current || !current->identifier)
        return;
    const int rows = pane->rowCount();
    const int start = pane->rowOfList(*current->identifier);
    if (start < 0 || rows <= 0)
        return;
    int row = start;
    for (int step = 0; step < rows; ++step) {
        // Adding `rows` keeps the remainder from going negative, so stepping wraps round: with 5
        // rows, going back from row 0 gives (0 - 1 + 5) % 5 = 4, and going on from row 4 gives 0.
        row = (row + direction + rows) % rows;
        // Rows that cannot be selected are passed over. The loop makes at most `rows` steps, the
        // last landing on the starting row, so it ends even when no other row qualifies.
        if (pane->isSelectableRow(row)) {
            pane->restoreToTarget(row, -1);
            return;
        }
    }
}

void SplitView::printCurrentList()
{
    if (boardShown()) {
        if (BoardPane *pane = board())
            pane->openPrintOptions();
    } else if (TaskListPane *pane = m_middle->taskList()) {
        pane->openPrintOptions();
    }
}

void SplitView::moveCurrentItemUp()
{
    if (boardShown()) {
        if (BoardPane *pane = board())
            pane->moveCurrentItemUp();
    } else if (TaskListPane *pane = m_middle->taskList()) {
        pane->moveCurrentItemUp();
    }
}

void SplitView::moveCurrentItemDown()
{
    if (boardShown()) {
        if (BoardPane *pane = board())
            pane->moveCurrentItemDown();
    } else if (TaskListPane *pane = m_middle->taskList()) {
        pane->moveCurrentItemDown();
    }
}

void SplitView::shareCurrentList(QWidget *anchor, const QRect &rect)
{
    // The anchor is required in both views, so without one nothing is shared.
    if (!anchor)
        return;
    if (boardShown()) {
        if (BoardPane *pane = board())
            pane->shareList(anchor, rect);
    } else if (TaskListPane *pane = m_middle->taskList()) {
        pane->shareList(anchor, rect);
    }
}

} // namespace jv
