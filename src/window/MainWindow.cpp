// SPDX-License-Identifier: GPL-3.0-or-later

#include "MainWindow.h"

#include "FetchIndicator.h"
#include "MainWindowDropTarget.h"
#include "MainWindowServices.h"
#include "MiddlePane.h"
#include "ModeControl.h"
#include "PaneOperations.h"
#include "PaneState.h"
#include "ShortcutTable.h"
#include "SidebarPane.h"
#include "SplitView.h"
#include "ViewModes.h"
#include "WindowBar.h"
#include "WindowNotifications.h"
#include "actions/TaskEdits.h"
#include "itemstore/AppLifecycleServices.h"
#include "itemstore/CalendarColorCache.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/PerformScheduler.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/NotificationNames.h"
#include "model/PerformNames.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "window/SymbolIcons.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace jv {

namespace {

const QString kGeometryKey = QStringLiteral("WindowAutosave");
const QString kCurrentView = settingsKeyName(SettingsKey::currentView);
const QString kPreviousView = settingsKeyName(SettingsKey::previousView);
const QString kKeepInFront = settingsKeyName(SettingsKey::keepWindowInFront);
const QString kShowCompleted = settingsKeyName(SettingsKey::showCompleted);
const QString kCompactMode = settingsKeyName(SettingsKey::isCompactMode);

constexpr int kHideSound = 9;
constexpr int kRevealSound = 6;

Defaults &standard()
{
    return Defaults::standard();
}

bool sharedSetting(SettingsKey key)
{
    return JVUser::shared().boolValue(key);
}

// The window works with integer view codes, which is also how the view is stored in the defaults.
// This function and the next convert to and from ViewKind at the edge of the view state.
int currentView(const JVData &data)
{
    return viewCode(data.currentView());
}

void setCurrentView(JVData &data, int view)
{
    data.viewState().setCurrentView(viewKindFromCode(view));
}

const std::optional<QDateTime> &selectedDate(const JVData &data)
{
    return data.viewState().selectedDate();
}

void setSelectedDate(JVData &data, const std::optional<QDateTime> &date)
{
    data.viewState().setSelectedDate(date);
}

void post(QLatin1StringView name, const QVariantMap &userInfo = {})
{
    NotificationCenter::defaultCenter().post(name, nullptr, userInfo);
}

void perform(QObject *target, QLatin1StringView name, double seconds, std::function<void()> action)
{
    PerformScheduler::shared().perform(target, QString(name), seconds, std::move(action));
}

// False for a null widget as well, since qobject_cast passes null through; validateMenu() relies
// on that when nothing has the focus.
bool isTextEditor(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget);
}

// Keeps the design's icon name as a property next to the theme icon in use, so the action can
// still be identified by it when the theme draws something else.
void setIcon(QAction *action, const char *designName, const char *themeName)
{
    action->setProperty("iconName", QString::fromLatin1(designName));
    action->setIcon(SymbolIcons::icon(QString::fromLatin1(themeName)));
}

} // namespace

MainWindow::MainWindow(JVData &viewState, TaskEdits &edits, MainWindowPanes panes, QWidget *parent)
    : QMainWindow(parent)
    , m_viewState(viewState)
    , m_edits(edits)
    , m_split(new SplitView(m_viewState, m_edits, std::move(panes), this))
    , m_stateDebounce(new QTimer(this))
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(tr("Jorvane"));
    // Closing hides the window and leaves the object alive, so it can be shown again with its
    // panes and connections intact.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCentralWidget(m_split);
    setUnifiedTitleAndToolBarOnMac(true);

    // restoreGeometry() refuses an empty or unreadable value, so a first start gets this default
    // size.
    if (!restoreGeometry(standard().dataForKey(kGeometryKey)))
        resize(1100, 700);

    PaneState::shared().setCompact(standard().boolForKey(kCompactMode));
    // The order matters. The menus reuse actions made by the toolbar and the window bar, the start
    // view sets the mode control, and the button and indicator updates need their toolbar items.
    // Observers are connected after that, once the widgets their handlers touch exist.
    buildToolbar();
    buildWindowBar();
    buildMenus();
    applyWindowAppearance();
    setUpStartView();
    refreshToolbarButtons();
    showSyncIndicator(JVDB::shared().isRunning());
    observe();
    applyKeepWindowInFront();
    MainWindowDropTarget::install(this);

    // The flag is cleared before the window is scheduled, so one request opens the update window
    // once, even if the program ends within that second.
    if (standard().boolForKey(settingsKeyName(SettingsKey::showUpdate))) {
        standard().setBool(settingsKeyName(SettingsKey::showUpdate), false);
        perform(this, PerformNames::openUpdate, 1.0,
                [] { MainWindowServices::shared().openUpdateWindow(); });
    }
    m_edits.removeAllUndoActions();
}

MainWindow::~MainWindow() = default;

// Tab 0 is the task list; refreshModeControl() treats a different index as the board.
int MainWindow::middlePaneTabIndex() const
{
    return m_split->middlePane()->currentIndex();
}

QWidget *MainWindow::middlePaneView() const
{
    return m_split->middlePane();
}

// --- set-up

void MainWindow::buildToolbar()
{
    QToolBar *bar = addToolBar(tr("Toolbar"));
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setIconSize(QSize(18, 18));

    // The toolbar actions belong to the window and not to the bar, because buildMenus() puts the
    // same objects into the menus. Shortcut, icon and enabled state are thus set in one place.
    m_toggleListView = new QAction(tr("Show/Hide Lists"), this);
    m_toggleListView->setObjectName(QStringLiteral("toggleListView"));
    m_toggleListView->setShortcut(ShortcutTable::key(ShortcutTable::Command::ShowHideLists));
    m_toggleListView->setToolTip(tr("Show/Hide Lists") + QLatin1Char(' ') +
                                 ShortcutTable::key(ShortcutTable::Command::ShowHideLists)
                                     .toString(QKeySequence::NativeText));
    setIcon(m_toggleListView, "ToggleLeft", "sidebar-show");
    connect(m_toggleListView, &QAction::triggered, this, &MainWindow::toggleSidebar);
    bar->addAction(m_toggleListView);

    m_toggleMidView = new QAction(tr("Toggle View"), this);
    m_toggleMidView->setObjectName(QStringLiteral("toggleMidView"));
    m_toggleMidView->setShortcut(ShortcutTable::key(ShortcutTable::Command::ToggleView));
    m_toggleMidView->setToolTip(
        tr("Toggle View") + QLatin1Char(' ') +
        ShortcutTable::key(ShortcutTable::Command::ToggleView).toString(QKeySequence::NativeText));
    setIcon(m_toggleMidView, "TopListIcon", "view-list-details");
    connect(m_toggleMidView, &QAction::triggered, this, &MainWindow::toggleListAndBoard);
    bar->addAction(m_toggleMidView);

    m_modeControl = new ModeControl(bar);
    connect(m_modeControl, &ModeControl::segmentChosen, this, &MainWindow::modeChanged);
    bar->addWidget(m_modeControl);

    m_indicator = new FetchIndicator(bar);
    m_loadingIcon = new QLabel(bar);
    m_loadingIcon->setObjectName(QStringLiteral("loadingIcon"));
    m_loadingIcon->setToolTip(tr("Loading..."));
    m_loadingIcon->setPixmap(SymbolIcons::icon(QStringLiteral("view-refresh")).pixmap(16, 16));
    // A widget inside a QToolBar is shown and hidden through the action that addWidget() returns,
    // so showSyncIndicator() needs these two and not the widgets.
    m_indicatorItem = bar->addWidget(m_indicator);
    m_loadingIconItem = bar->addWidget(m_loadingIcon);

    // The expanding blank widget takes up the free width and pushes the actions added after it to
    // the far end of the bar.
    auto *spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);

    m_showHideCompleted = new QAction(tr("Show/Hide Completed"), this);
    m_showHideCompleted->setObjectName(QStringLiteral("showHideCompleted"));
    m_showHideCompleted->setShortcut(ShortcutTable::key(ShortcutTable::Command::ShowHideCompleted));
    connect(m_showHideCompleted, &QAction::triggered, this, &MainWindow::showHideCompleted);
    bar->addAction(m_showHideCompleted);

    m_search = new QAction(tr("Search"), this);
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setShortcut(ShortcutTable::key(ShortcutTable::Command::Search));
    m_search->setToolTip(
        tr("Search") + QLatin1Char(' ') +
        ShortcutTable::key(ShortcutTable::Command::Search).toString(QKeySequence::NativeText));
    setIcon(m_search, "Search", "edit-find");
    connect(m_search, &QAction::triggered, this,
            [] { MainWindowServices::shared().showSearchPanel(); });
    bar->addAction(m_search);

    m_share = new QAction(tr("Share"), this);
    m_share->setObjectName(QStringLiteral("share"));
    m_share->setToolTip(tr("Share"));
    setIcon(m_share, "NSShareTemplate", "document-share");
    connect(m_share, &QAction::triggered, this, [this, bar] {
        // Looked up at click time, because the bar makes the button for the action itself. If the
        // action has no button there is no place to anchor the share menu, and nothing happens.
        QWidget *anchor = bar->widgetForAction(m_share);
        if (anchor)
            m_split->shareCurrentList(anchor, anchor->rect());
    });
    bar->addAction(m_share);

    m_addNewTask = new QAction(tr("Add New Task"), this);
    m_addNewTask->setObjectName(QStringLiteral("addNewTask"));
    m_addNewTask->setShortcut(ShortcutTable::key(ShortcutTable::Command::NewTask));
    m_addNewTask->setToolTip(
        tr("Add New Task") + QLatin1Char(' ') +
        ShortcutTable::key(ShortcutTable::Command::NewTask).toString(QKeySequence::NativeText));
    setIcon(m_addNewTask, "NSAddTemplate", "list-add");
    connect(m_addNewTask, &QAction::triggered, this,
            [] { MainWindowServices::shared().openNewTaskWindow(); });
    bar->addAction(m_addNewTask);
}

void MainWindow::buildWindowBar()
{
    // Starts a second toolbar row, so the window bar sits below the main toolbar.
    addToolBarBreak();
    QToolBar *holder = addToolBar(tr("Window Bar"));
    holder->setObjectName(QStringLiteral("windowBarHolder"));
    holder->setMovable(false);
    holder->setFloatable(false);
    m_windowBar = new WindowBar(m_viewState, this);
    holder->addWidget(m_windowBar);
    holder->setVisible(standard().boolForKey(WindowBar::kShownKey));
    // Qt's own action for the holder: its check mark follows the visibility of the bar, so the
    // menu entry needs no update of its own.
    m_windowBarAction = holder->toggleViewAction();
    m_windowBarAction->setObjectName(QStringLiteral("showWindowBar"));
    m_windowBarAction->setText(tr("Show Window Bar"));
    // The signal is triggered and not toggled. It fires when the user picks the command, not when
    // the bar is shown or hidden by code, so the stored choice changes by the user's hand alone.
    connect(m_windowBarAction, &QAction::triggered, this,
            [](bool shown) { standard().setBool(WindowBar::kShownKey, shown); });
}

// Adds a menu entry for a slot of this window that takes no arguments. An empty key sequence
// leaves the action without a shortcut.
QAction *MainWindow::addCommand(QMenu *menu, const QString &text, const QKeySequence &shortcut,
                                void (MainWindow::*slot)())
{
    QAction *action = menu->addAction(text);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void MainWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    // The very action of the toolbar, not a copy, so its shortcut is registered once and can't
    // become ambiguous.
    file->addAction(m_addNewTask);
    file->addAction(m_search);
    QAction *print = file->addAction(tr("Print..."));
    print->setShortcut(ShortcutTable::key(ShortcutTable::Command::Print));
    connect(print, &QAction::triggered, m_split, &SplitView::printCurrentList);
    file->addAction(m_share);

    // Undo and Redo act on the edit transactions' own undo manager; their titles and states
    // are decided when the manager changes and again when the menu opens.
    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    QAction *undo = edit->addAction(tr("Undo"));
    undo->setObjectName(QStringLiteral("undoAction"));
    undo->setShortcuts(ShortcutTable::keys(ShortcutTable::Command::Undo));
    connect(undo, &QAction::triggered, this, [this] { m_edits.undoManager().undo(); });
    QAction *redo = edit->addAction(tr("Redo"));
    redo->setObjectName(QStringLiteral("redoAction"));
    // Every key the desktop's scheme binds to Redo (Ctrl+Shift+Z, and Ctrl+Y where the scheme
    // has it first), not the first alone.
    redo->setShortcuts(ShortcutTable::keys(ShortcutTable::Command::Redo));
    connect(redo, &QAction::triggered, this, [this] { m_edits.undoManager().redo(); });
    // Captures the two action pointers by value, because the connections below keep this lambda
    // long after the local variables are gone. An empty action name gives the plain title;
    // otherwise the name is put in, as in "Undo %1".
    const auto validateUndo = [this, undo, redo] {
        const UndoManager &manager = m_edits.undoManager();
        undo->setEnabled(manager.canUndo());
        redo->setEnabled(manager.canRedo());
        undo->setText(manager.undoActionName().isEmpty()
                          ? tr("Undo")
                          : tr("Undo %1").arg(manager.undoActionName()));
        redo->setText(manager.redoActionName().isEmpty()
                          ? tr("Redo")
                          : tr("Redo %1").arg(manager.redoActionName()));
    };
    connect(edit, &QMenu::aboutToShow, this, validateUndo);
    // The shortcuts of a disabled action do nothing: the states follow the undo manager, so
    // Ctrl+Z and Ctrl+Shift+Z work whenever there is something to undo or redo, whether or
    // not the menu was opened since.
    connect(&m_edits.undoManager(), &UndoManager::changed, this, validateUndo);
    // Sets the first state by hand, since neither signal has fired yet.
    validateUndo();

    QMenu *task = menuBar()->addMenu(tr("&Task"));
    QAction *complete = task->addAction(tr("Complete"));
    complete->setShortcut(ShortcutTable::key(ShortcutTable::Command::Complete));
    connect(complete, &QAction::triggered, m_split, &SplitView::completeSelectedTasks);
    QAction *editTitle = task->addAction(tr("Edit Title"));
    editTitle->setShortcut(ShortcutTable::key(ShortcutTable::Command::EditTitle));
    connect(editTitle, &QAction::triggered, m_split, &SplitView::editSelectedTaskTitle);
    QAction *notes = task->addAction(tr("Add Notes"));
    connect(notes, &QAction::triggered, m_split, &SplitView::addNotes);
    QAction *subtask = task->addAction(tr("Add Subtask"));
    subtask->setShortcut(ShortcutTable::key(ShortcutTable::Command::AddSubtask));
    connect(subtask, &QAction::triggered, m_split, &SplitView::addSubtaskAction);
    QAction *completeSubtask = task->addAction(tr("Complete Subtask"));
    connect(completeSubtask, &QAction::triggered, m_split, &SplitView::completeSubtaskAction);
    QAction *focus = task->addAction(tr("Focus Mode"));
    connect(focus, &QAction::triggered, m_split, &SplitView::taskFocusAction);
    QAction *detail = task->addAction(tr("Show/Hide Detail"));
    detail->setShortcut(ShortcutTable::key(ShortcutTable::Command::ShowHideDetail));
    connect(detail, &QAction::triggered, m_split, &SplitView::toggleItemView);
    // The selected tasks of the list or of the board, one row up or down.
    QAction *moveUp = task->addAction(tr("Move Up"));
    moveUp->setObjectName(QStringLiteral("moveCurrentItemUp"));
    moveUp->setShortcut(ShortcutTable::key(ShortcutTable::Command::MoveUp));
    connect(moveUp, &QAction::triggered, m_split, &SplitView::moveCurrentItemUp);
    QAction *moveDown = task->addAction(tr("Move Down"));
    moveDown->setObjectName(QStringLiteral("moveCurrentItemDown"));
    moveDown->setShortcut(ShortcutTable::key(ShortcutTable::Command::MoveDown));
    connect(moveDown, &QAction::triggered, m_split, &SplitView::moveCurrentItemDown);
    task->addSeparator();
    QAction *remove = task->addAction(tr("Delete"));
    remove->setObjectName(QStringLiteral("deleteCommand"));
    // Shown as the Delete key, which the task list and the board take themselves (asking
    // first); the action never takes it from a text field or another list.
    remove->setShortcut(ShortcutTable::key(ShortcutTable::Command::DeleteTasks));
    remove->setShortcutContext(Qt::WidgetShortcut);
    // The argument false keeps the confirmation in place.
    connect(remove, &QAction::triggered, this, [this] { deleteSelectedItems(false); });

    QMenu *view = menuBar()->addMenu(tr("&View"));
    // The labels, the keys below and the number passed to openModeCommand() share one index: 0
    // list, 1 day, 2 week, 3 month. Reordering one of the arrays means reordering the other and
    // the cases of that method.
    const QStringList modes = {tr("List"), tr("Day"), tr("Week"), tr("Month")};
    const ShortcutTable::Command modeKeys[] = {
        ShortcutTable::Command::ListMode, ShortcutTable::Command::DayMode,
        ShortcutTable::Command::WeekMode, ShortcutTable::Command::MonthMode};
    for (int command = 0; command < 4; ++command) {
        QAction *mode = view->addAction(modes.at(command));
        mode->setShortcut(ShortcutTable::key(modeKeys[command]));
        connect(mode, &QAction::triggered, this, [this, command] { openModeCommand(command); });
    }
    view->addAction(m_toggleMidView);
    addCommand(view, tr("Today"), ShortcutTable::key(ShortcutTable::Command::Today),
               &MainWindow::openToday);
    view->addSeparator();
    QAction *previousDate = view->addAction(tr("Previous Date"));
    previousDate->setShortcut(ShortcutTable::key(ShortcutTable::Command::PreviousDate));
    connect(previousDate, &QAction::triggered, m_split, &SplitView::openPreviousDate);
    QAction *nextDate = view->addAction(tr("Next Date"));
    nextDate->setShortcut(ShortcutTable::key(ShortcutTable::Command::NextDate));
    connect(nextDate, &QAction::triggered, m_split, &SplitView::openNextDate);
    QAction *previousList = view->addAction(tr("Previous List"));
    previousList->setShortcut(ShortcutTable::key(ShortcutTable::Command::PreviousList));
    connect(previousList, &QAction::triggered, m_split, &SplitView::openPreviousList);
    QAction *nextList = view->addAction(tr("Next List"));
    nextList->setShortcut(ShortcutTable::key(ShortcutTable::Command::NextList));
    connect(nextList, &QAction::triggered, m_split, &SplitView::openNextList);
    // Kept together so that validateMenu() can switch them off while a text field has the focus.
    m_dateAndListCommands = {previousDate, nextDate, previousList, nextList};
    view->addSeparator();
    view->addAction(m_toggleListView);
    view->addAction(m_showHideCompleted);
    view->addAction(m_windowBarAction);

    QMenu *window = menuBar()->addMenu(tr("&Window"));
    m_keepInFront = window->addAction(tr("Keep Window in Front"));
    m_keepInFront->setCheckable(true);
    connect(m_keepInFront, &QAction::triggered, this, &MainWindow::toggleKeepWindowInFront);
    QAction *todayPage = window->addAction(tr("Today Page"));
    connect(todayPage, &QAction::triggered, this, [] { MainWindowServices::shared().openPage(4); });
    QAction *reports = window->addAction(tr("Reports"));
    connect(reports, &QAction::triggered, this, [] { MainWindowServices::shared().openPage(3); });
    m_integratePanel = window->addAction(tr("Integrate Panel"));
    m_integratePanel->setCheckable(true);
    connect(m_integratePanel, &QAction::triggered, this, &MainWindow::toggleDetailPlacement);

    // The Edit menu is left out because it has its own validation above.
    for (QMenu *menu : {file, task, view, window})
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { validateMenu(menu); });
}

void MainWindow::validateMenu(QMenu *)
{
    // The check shows whether the window really floats.
    m_keepInFront->setChecked(windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Read back from the setting at each opening: a click on a checkable action flips its mark by
    // itself, and the mark has to agree with where the detail really is.
    m_integratePanel->setChecked(SplitView::inWindowTaskDetail());
    const bool typing = isTextEditor(QApplication::focusWidget());
    for (QAction *action : std::as_const(m_dateAndListCommands))
        action->setEnabled(!typing);
}

// Brings the middle tab, the view state and the mode control into agreement from the one stored
// number, before the first rebuild of the panes is scheduled.
void MainWindow::setUpStartView()
{
    const int stored = int(standard().integerForKey(kCurrentView));
    // Accepts 0 to 3 and 10 to 13. A stored 7 or -1 falls back to 0, so a damaged setting can't
    // reach the view state.
    const int view = (stored >= 0 && stored <= 3) || (stored >= 10 && stored <= 13) ? stored : 0;
    // The tab is switched before refreshModeControl() runs, because that method fits the view to
    // the tab shown. In the other order the stored view could be replaced by one for the wrong
    // tab.
    if (ViewModes::tabForView(view) != middlePaneTabIndex())
        m_split->toggleMidTab();
    setCurrentView(m_viewState, view);
    refreshModeControl();
    // False because the window is just being set up and there is no earlier view to animate from.
    perform(this, PerformNames::sendModeChangedWithoutAnimation, 0.0,
            [this] { m_split->changeCurrentView(false); });
}

// Connects the window to the view state, the store and the notifications. Each connection names
// the window or its timer as the receiver.
void MainWindow::observe()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(WindowNotifications::ChangeViewFromOutside, this,
                       [this](const Notification &) { changeViewFromOutside(); });
    center.addObserver(WindowNotifications::FavSelected, this,
                       [this](const Notification &n) { changeViewFromFav(n.userInfo); });
    connect(&m_viewState.viewState(), &ViewState::currentViewAnnounced, this,
            [this] { currentViewChanged(); });
    center.addObserver(NotificationNames::CurrentTodayChanged, this, [this](const Notification &) {
        // Put off to the next pass of the event loop, so the button is refreshed after the current
        // round of handlers has returned.
        QTimer::singleShot(0, this, [this] { m_split->refreshTodayPageButton(); });
    });
    connect(&JVDB::shared(), &JVDB::syncIndicatorChanged, this, &MainWindow::showSyncIndicator);
    connect(&JVDB::shared(), &JVDB::focusFilterChanged, this, &MainWindow::refreshToolbarButtons);

    // Focus moving between our own windows flickers the state on X11: only a state that held
    // for 100 ms counts.
    m_stateDebounce->setSingleShot(true);
    m_stateDebounce->setInterval(100);
    connect(m_stateDebounce, &QTimer::timeout, this,
            [this] { applicationStateSettled(QGuiApplication::applicationState()); });
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Starts from the real state, so the first settled change is compared with what was true
        // when the window was built. A program that opens in the background still gets its first
        // activation handled.
        m_handledState = int(QGuiApplication::applicationState());
        // Each change restarts the timer. Active, inactive and active again within 60 ms end in
        // one timeout, which finds the state already handled and does nothing. The overload picks
        // the start() that keeps the 100 ms interval.
        connect(app, &QGuiApplication::applicationStateChanged, m_stateDebounce,
                qOverload<>(&QTimer::start));
    }
}

// Passes one palette on to the window and the mode control, and tells the split view whether the
// theme is dark. The check lets it run without a mode control.
void MainWindow::applyWindowAppearance()
{
    const QPalette colours = MainWindowServices::shared().windowPalette();
    setPalette(colours);
    if (m_modeControl)
        m_modeControl->applyAppearance(colours);
    m_split->reloadAppearance(MainWindowServices::shared().isDarkTheme());
    update();
}

// Called on closing and on hiding. A close that also hides the window saves twice, which just
// writes the same keys again.
void MainWindow::saveWindowState()
{
    standard().setValue(kGeometryKey, saveGeometry());
    m_split->saveLayout();
}

// --- activation and deactivation

void MainWindow::applicationStateSettled(Qt::ApplicationState state)
{
    // Just the step into or out of the active state counts. A change between two other states,
    // such as inactive to hidden, is remembered but starts no work.
    const bool active = state == Qt::ApplicationActive;
    const bool wasActive = m_handledState == int(Qt::ApplicationActive);
    m_handledState = int(state);
    if (active && !wasActive)
        applicationBecameActive();
    else if (!active && wasActive)
        applicationBecameInactive();
}

// Does the light work at once and spreads the rest: the store refresh follows after half a second
// and the automation check after a full one, so the window can respond first.
void MainWindow::applicationBecameActive()
{
    MainWindowServices &services = MainWindowServices::shared();
    services.removeDeliveredTodayNotices();
    // Loaded before the Today page button is refreshed, so that the button doesn't show the state
    // from before the program went to the background.
    m_viewState.loadTodayData();
    m_split->refreshTodayPageButton();
    services.syncOnActivation();
    services.startContainerWatch();
    perform(this, PerformNames::checkIfRefreshNeeded, 0.5, [this] { checkIfRefreshNeeded(); });
    services.checkFirstUpcomingDate();
    services.countActivation();
    // A second activation while the check waits adds none: due automations run once.
    if (!m_automationCheckPending) {
        m_automationCheckPending = true;
        perform(this, PerformNames::checkAutomation, 1.0, [this] { checkAutomation(); });
    }
}

// The forced refresh is requested before the test. If a fetch is already running, the method ends
// there and leaves the request with the store instead of starting a second fetch beside it.
void MainWindow::checkIfRefreshNeeded()
{
    JVDB &store = JVDB::shared();
    store.requestForceRefresh();
    if (store.isRunning())
        return;
    // The caches go first, so the refresh below can't be answered from calendar data read before
    // the program was left.
    store.clearCalendarCaches();
    store.scheduleEventStoreRefresh();
    store.refreshData();
}

void MainWindow::checkAutomation()
{
    // Released before the check runs, so an activation from now on can schedule the next one.
    m_automationCheckPending = false;
    MainWindowServices::shared().checkAutomation(middlePaneView());
}

// Brings the edits still waiting into the store, runs them, and then saves. The file work is
// scheduled last and a moment later, so it begins after the steps here and writes their result.
void MainWindow::applicationBecameInactive()
{
    if (m_edits.hasQueuedEdits()) {
        JVDB &store = JVDB::shared();
        // A copy, because upsertItem() changes the store while the loop is still comparing.
        const QList<JVItem> shown = store.tasksArray().toList();
        const QList<JVItem> overlaid = m_edits.overlayActionItems(shown);
        // Pairs the two lists by position, so it relies on the overlay keeping the order of the
        // items it was given. The double bound guards against a difference in length.
        for (qsizetype index = 0; index < overlaid.size() && index < shown.size(); ++index) {
            // Items that no queued edit has touched compare equal and are skipped, so the store
            // takes in just the changed ones.
            if (!(overlaid.at(index) == shown.at(index)))
                store.upsertItem(overlaid.at(index));
        }
    }
    // Comes after the overlay has been stored, since the overlay is built from the queue that this
    // call works off.
    m_edits.runActionForce(true);
    m_split->saveRestorationState();
    MainWindowServices::shared().scheduleTodayNotifications();
    perform(this, PerformNames::saveFileAndDoNextJobs, 0.01, [this] { saveFileAndDoNextJobs(); });
}

// The slower half of leaving the program: writes the files and caches, then uploads, stops the
// watch that applicationBecameActive() started, and prunes. The next activation starts the watch
// again.
void MainWindow::saveFileAndDoNextJobs()
{
    saveCalendarColorCache();
    const bool wrote = JVDB::shared().saveFiles();
    // Files that were written are reason enough to reload the widgets; the flag covers changes
    // that don't show up as a written file.
    if (wrote || m_viewState.viewState().widgetStatusChanged()) {
        perform(this, PerformNames::refreshWidget, 1.0, [this] {
            // The flag is cleared when the reload happens and not when it is scheduled, so a
            // change made within that second is covered by the same reload.
            m_viewState.viewState().setWidgetStatusChanged(false);
            AppLifecycleServices::shared().reloadWidgetTimelines();
        });
    }
    m_viewState.saveActiveFocus();
    m_viewState.saveTodayData();
    MainWindowServices &services = MainWindowServices::shared();
    services.uploadPendingCategories();
    services.stopContainerWatch();
    m_viewState.pruneHiddenEvents();
    services.saveUsageCounters();
}

void MainWindow::showSyncIndicator(bool running)
{
    if (running)
        m_indicator->start();
    else
        m_indicator->stop();
    // Stopping the timer alone would leave a frozen arc in the bar, so the toolbar items are
    // hidden as well.
    m_indicatorItem->setVisible(running);
    m_loadingIconItem->setVisible(running);
}

// --- view state

void MainWindow::refreshModeControl()
{
    // The tab leads and the view follows. The view code is fitted to the tab shown and written
    // back, so callers must switch the tab first and read the view again afterwards.
    const int tab = middlePaneTabIndex();
    if (tab != 0)
        setIcon(m_toggleMidView, "TopBoardIcon", "view-list-icons");
    else
        setIcon(m_toggleMidView, "TopListIcon", "view-list-details");
    const int view = ViewModes::viewForTab(currentView(m_viewState), tab);
    setCurrentView(m_viewState, view);
    // Labels before selection: list and board have their own sets of segments, and the selected
    // one has to be picked from the set on show.
    m_modeControl->setLabels(ViewModes::segmentLabels(tab != 0));
    m_modeControl->setSelectedSegment(ViewModes::segmentForView(view));
}

// Switches to a view by code. Asking for the current view ends here, without saving or rebuilding.
void MainWindow::changeView(int view)
{
    if (currentView(m_viewState) == view)
        return;
    // With five weeks shown, the selected day may lie outside the month of the current date.
    // Carrying it over lets the next view open around the selected day. This must precede the
    // change of view, because the test reads the view being left.
    if (isViewCode(currentView(m_viewState), ViewKind::Month) &&
        sharedSetting(SettingsKey::next5Weeks))
        m_viewState.setCurrentDate(selectedDate(m_viewState));
    setCurrentView(m_viewState, view);
    currentViewChanged();
}

// The common end of a change of view, whether it came from changeView() or was announced through
// the view state. It brings the tab and the control into line, stores the view and rebuilds the
// panes.
void MainWindow::currentViewChanged()
{
    const int view = currentView(m_viewState);
    // A view that belongs to the other tab needs the full refresh of the control with new labels;
    // within the same tab, moving the selected segment is enough.
    if (ViewModes::tabForView(view) != middlePaneTabIndex()) {
        m_split->toggleMidTab();
        refreshModeControl();
    } else {
        m_modeControl->setSelectedSegment(ViewModes::segmentForView(view));
    }
    // Reads the view again instead of using the local value, because refreshModeControl() may have
    // replaced it with the one that fits the tab.
    standard().setInteger(kCurrentView, currentView(m_viewState));
    m_split->changeCurrentView(true);
    post(WindowNotifications::RefreshUserActivity);
}

// Handles a click on the mode control. The control already shows the chosen segment, so neither it
// nor the middle tab is touched here.
void MainWindow::modeChanged(int segment)
{
    const int view = currentView(m_viewState);
    const std::optional<int> next = ViewModes::viewForSegment(view, segment);
    // A segment without a view leaves the view, the stored setting and the panes as they are.
    if (!next)
        return;
    // The carry-over of the selected day, as in changeView(); it too has to run while the old view
    // is still known.
    if (!ViewModes::isBoard(view) && isViewCode(view, ViewKind::Month) &&
        sharedSetting(SettingsKey::next5Weeks))
        m_viewState.setCurrentDate(selectedDate(m_viewState));
    setCurrentView(m_viewState, *next);
    standard().setInteger(kCurrentView, *next);
    m_split->changeCurrentView(true);
    post(WindowNotifications::RefreshUserActivity);
}

// Switches between the task list and the board and remembers the view to come back to. The steps
// depend on each other: work out the target from the old view, switch the tab, set the view, and
// let refreshModeControl() confirm it.
void MainWindow::toggleListAndBoard()
{
    const int view = currentView(m_viewState);
    const ViewModes::Switch next =
        ViewModes::toggled(view, int(standard().integerForKey(kPreviousView)));
    m_split->toggleMidTab();
    setCurrentView(m_viewState, next.view);
    // Stored for the next switch, where it goes back into ViewModes::toggled() as the second
    // argument.
    standard().setInteger(kPreviousView, next.previousView);
    // Tests the view being left. The list side can have moved the store's events to another date,
    // and the board starts from today.
    if (!ViewModes::isBoard(view))
        resetStoreEventsDate();
    refreshModeControl();
    // Takes the view from the state and not from next.view, since the refresh above has the last
    // word on it.
    standard().setInteger(kCurrentView, currentView(m_viewState));
    m_split->changeCurrentView(true);
    {
        // The change of view has just rebuilt the page now shown: the notification is for the
        // window's other observers, and rebuilding the page again would double the switch.
        const MiddlePane::ShownPageCurrent current(*m_split->middlePane());
        m_viewState.viewState().announceItemsRefresh();
    }
    post(WindowNotifications::RefreshUserActivity);

    // Leaving a title being typed for the board: the focus goes to the board.
    const QList<JVItem> &selection = m_viewState.viewState().currentSelectedItems();
    // The focus moves under narrow conditions: a board, exactly one selected item, and a line edit
    // whose text equals that item's title. A field with other text, such as one being searched in,
    // keeps the focus.
    if (ViewModes::isBoard(currentView(m_viewState)) && selection.size() == 1) {
        const QWidget *focus = QApplication::focusWidget();
        const auto *line = qobject_cast<const QLineEdit *>(focus);
        if (line && line->text() == selection.constFirst().title)
            m_split->focusMidPane();
    }
}

// Points the store's events back to today. When they are there already it returns, which spares a
// reload. Two empty dates count as equal too.
void MainWindow::resetStoreEventsDate()
{
    JVDB &store = JVDB::shared();
    const std::optional<QDateTime> &today = m_viewState.today();
    if (store.standardEventsDate() == today)
        return;
    store.setStandardEventsDate(today);
    store.refreshData();
}

// Opens a mode from the View menu. Before the switch it decides which date the new view opens on:
// command 0 is the list, 1 the day, 2 the week and 3 the month.
void MainWindow::openModeCommand(int command)
{
    JVData &data = m_viewState;
    const int view = currentView(m_viewState);
    // On a board the same command means the board's own variant, so the code is translated and the
    // date rules below don't apply.
    if (ViewModes::isBoard(view)) {
        setSelectedDate(m_viewState, data.currentDate());
        changeView(ViewModes::viewForModeCommand(view, command));
        return;
    }
    switch (command) {
    case 0:
        if (!isViewCode(view, ViewKind::List))
            resetStoreEventsDate();
        break;
    case 1:
        // The order of the two steps matters. Coming from the five-week month, the current date
        // first takes the selected day, so the line below keeps that day. From another view, the
        // selection moves to the current date instead.
        if (isViewCode(view, ViewKind::Month) && sharedSetting(SettingsKey::next5Weeks))
            data.setCurrentDate(selectedDate(m_viewState));
        setSelectedDate(m_viewState, data.currentDate());
        break;
    case 2:
    case 3:
        // Without a current date there is no period to compare, and the view changes with its
        // dates untouched.
        if (const std::optional<QDateTime> current = data.currentDate()) {
            const bool week = command == 2;
            const std::optional<QDateTime> start =
                week ? data.weekStartDate(*current, true) : data.monthStartDate(*current, true);
            const std::optional<QDateTime> &thisPeriod =
                week ? data.startingDateThisWeek() : data.startingDateThisMonthNextConsidered();
            // If the current date lies in the running week or month, the view opens on today,
            // otherwise on the start of the period shown. Say weeks start on the 10th and today is
            // the 14th: a current date of the 12th also gives the 10th and moves to the 14th,
            // while one of the 19th gives the 17th and takes the start of the shown week.
            if (start == thisPeriod)
                data.setCurrentDate(data.today());
            else
                data.setCurrentDate(week ? data.startingDateWeekView()
                                         : data.startingDateMonthViewNextConsidered());
        }
        break;
    default:
        return;
    }
    // Off the board the command number is itself the view code, so it needs no translation.
    changeView(command);
}

// Sets the two dates together, so the selected day and the period shown can't point to different
// places. The caller refreshes the views afterwards.
void MainWindow::moveDatesToToday(bool clearListItems)
{
    JVData &data = m_viewState;
    setSelectedDate(m_viewState, data.today());
    data.setCurrentDate(data.today());
    if (clearListItems)
        data.viewState().setCurrentListAllItems({});
}

// Brings the window back to today. It does nothing while one of the three dates is still unset.
void MainWindow::openToday()
{
    JVData &data = m_viewState;
    if (!data.currentDate() || !data.today() || !selectedDate(m_viewState))
        return;
    // Comes before the test of the dates, so the command brings the first column back into view
    // even when today is already selected.
    m_split->scrollBoardToFirstColumn();
    if (data.currentDate() == data.today() && selectedDate(m_viewState) == data.today())
        return;
    // The dates change before the notifications go out, because the observers read them from the
    // view state while they rebuild.
    moveDatesToToday(true);
    resetStoreEventsDate();
    post(WindowNotifications::RefreshTopView);
    m_viewState.viewState().announceItemsRefresh();
    m_viewState.viewState().announceSelectedItems();
}

void MainWindow::toggleSidebar()
{
    m_viewState.viewState().setManuallyChangingLayout(true);
    QList<int> sizes = m_split->sizes();
    if (sizes.size() < 2)
        return;
    // The width moves between the sidebar and the middle pane and the detail pane keeps its own.
    // Sizes of 220, 500 and 380 become 0, 720 and 380, and the next toggle restores them. The
    // middle pane is asked for no less than 300 on the way back.
    if (sizes.at(0) > 0) {
        sizes[1] += sizes.at(0);
        sizes[0] = 0;
    } else {
        sizes[0] = 220;
        sizes[1] = std::max(300, sizes.at(1) - 220);
    }
    m_split->setSizes(sizes);
    m_split->saveLayout();
    // The flag stays up for a second after the change, so size changes that follow from it still
    // count as made by the user.
    QTimer::singleShot(1000, this,
                       [this] { m_viewState.viewState().setManuallyChangingLayout(false); });
}

// Does nothing when there is no sidebar or when the list isn't in it, so an identifier of a
// deleted list leaves the selection alone.
void MainWindow::selectListWithIdentifier(const QString &identifier)
{
    SidebarPane *pane = m_split->sidebar();
    if (!pane)
        return;
    const int row = pane->rowOfList(identifier);
    if (row >= 0)
        pane->restoreToTarget(row, -1);
}

// Carries out a stored favourite. Types 1 to 7 open a window, page or panel and return; other
// types describe a list, a view or both.
void MainWindow::changeViewFromFav(const QVariantMap &favourite)
{
    if (favourite.isEmpty())
        return;
    MainWindowServices &services = MainWindowServices::shared();
    const QVariant type = favourite.value(QStringLiteral("type"));
    // A type that is missing or not an integer counts as 0 and is taken for a list or view.
    const qlonglong kind = SettingsValue::isInteger(type) ? type.toLongLong() : 0;
    switch (kind) {
    case 1: {
        const QVariant input = favourite.value(QStringLiteral("inputParameters"));
        // Input that isn't a map opens no window. A valid one is stored first, so it is in place
        // when the new task window opens.
        if (input.typeId() == QMetaType::QVariantMap) {
            standard().setValue(settingsKeyName(SettingsKey::URLOpenAddDict), input);
            services.openNewTaskWindow();
        }
        return;
    }
    case 2:
    case 3:
    case 4:
    case 5:
        // For these types the number of the favourite is also the page number; the Window menu
        // opens 4 and 3 the same way.
        services.openPage(int(kind));
        return;
    case 6:
        services.openNewEventSheet();
        return;
    case 7:
        services.showSearchPanel();
        return;
    default:
        break;
    }
    JVData &data = m_viewState;
    // Moves the dates just when one of them differs from today, since the move also empties the
    // items of the current list.
    if (data.currentDate() && data.today() && selectedDate(m_viewState) &&
        (data.currentDate() != data.today() || selectedDate(m_viewState) != data.today()))
        moveDatesToToday(true);
    const QVariant identifier = favourite.value(QStringLiteral("identifier"));
    if (identifier.typeId() == QMetaType::QString)
        selectListWithIdentifier(identifier.toString());
    if (const std::optional<int> view =
            ViewModes::viewFromRecord(favourite.value(QStringLiteral("view")))) {
        // Announced and not set directly: the signal comes back to this window through the
        // connection in observe() and ends in currentViewChanged().
        m_viewState.viewState().announceCurrentView(viewKindFromCode(*view));
    }
}

// Takes over a state left in the defaults by another part of the system: the list, then the view,
// then one task. A part that is missing or of the wrong type is skipped, and the others still
// apply.
void MainWindow::changeViewFromOutside()
{
    if (!standard().boolForKey(settingsKeyName(SettingsKey::HandOff)))
        return;
    // Cleared before the content is looked at, so a record that can't be read is dropped and not
    // tried again at the next notification.
    standard().setBool(settingsKeyName(SettingsKey::HandOff), false);
    const QVariant stored = standard().objectForKey(settingsKeyName(SettingsKey::HandOffDict));
    if (stored.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap activity = stored.toMap();
    const QVariant list = activity.value(QStringLiteral("list"));
    if (list.typeId() == QMetaType::QString)
        selectListWithIdentifier(list.toString());
    if (const std::optional<int> view =
            ViewModes::viewFromActivity(activity.value(QStringLiteral("view"))))
        changeView(*view);
    const QVariant uuid = activity.value(QStringLiteral("uuid"));
    if (uuid.typeId() != QMetaType::QString)
        return;
    // Comes after the list and the view, because the item has to be among the items of the list
    // now current. The first item with the identifier decides: if it isn't shown there, the search
    // ends without a message.
    for (const JVItem &item : JVDB::shared().tasksArray()) {
        if (item.externalIdentifier != uuid.toString())
            continue;
        if (m_viewState.currentListItems().contains(item))
            post(WindowNotifications::RemindersSelected,
                 {{QStringLiteral("item"), QVariant::fromValue(item)}});
        return;
    }
}

void MainWindow::openListFromDictionary(const QVariantMap &description)
{
    // The list is selected first, so that the change of view rebuilds the panes for the new list.
    // Without a readable view the current one stays.
    m_split->selectListFromDictionary(description);
    if (const std::optional<int> view =
            ViewModes::viewFromRecord(description.value(QStringLiteral("view"))))
        changeView(*view);
}

// --- toolbar and menu commands

void MainWindow::toggleKeepWindowInFront()
{
    // The setting is turned over first and the window then made to match it, so the constructor
    // and this command share one path.
    standard().setBool(kKeepInFront, !standard().boolForKey(kKeepInFront));
    applyKeepWindowInFront();
}

void MainWindow::applyKeepWindowInFront()
{
    const bool front = standard().boolForKey(kKeepInFront);
    // Setting a flag hides the window, so nothing is done when it already matches.
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == front)
        return;
    // Asked before the flag changes, since afterwards the answer would be false. In the
    // constructor the window isn't visible yet and must not be shown from here.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, front);
    // Changing a window's flags hides it; it comes back where it was.
    if (shown)
        show();
}

// Stores the choice first, because applyDetailPlacement() takes no argument and has to find it in
// the settings.
void MainWindow::toggleDetailPlacement()
{
    const QString key = settingsKeyName(SettingsKey::inWindowTaskDetail);
    standard().setBool(key, !standard().boolForKey(key));
    m_split->applyDetailPlacement();
}

// With a focus filter set up, the button serves two purposes and opens a menu at the pointer;
// otherwise it toggles the completed tasks directly. The entries name what a click will do, not
// the present state.
void MainWindow::showHideCompleted()
{
    if (JVUser::shared().boolValue(SettingsKey::focusFilterActive)) {
        QMenu menu(tr("Focus Filter"), this);
        const bool on = JVDB::shared().isFocusFilterOn();
        QAction *filter = menu.addAction(on ? tr("Turn off") + QStringLiteral(" (") +
                                                  tr("Filtered by Focus") + QStringLiteral(")")
                                            : tr("Turn On") + QStringLiteral(" (") +
                                                  tr("Focus Filter Off") + QStringLiteral(")"));
        connect(filter, &QAction::triggered, this, [this] {
            JVDB::shared().toggleFocusFilter();
            refreshToolbarButtons();
        });
        QAction *completed = menu.addAction(
            standard().boolForKey(kShowCompleted) ? tr("Hide Completed") : tr("Show Completed"));
        connect(completed, &QAction::triggered, this, &MainWindow::toggleShowCompleted);
        // Blocks until the menu is closed, which is why the menu can live on the stack.
        menu.exec(QCursor::pos());
        return;
    }
    toggleShowCompleted();
}

void MainWindow::toggleShowCompleted()
{
    // The new value is worked out once and used for both the setting and the choice of sound, so
    // the two can't disagree.
    const bool shown = !standard().boolForKey(kShowCompleted);
    standard().setBool(kShowCompleted, shown);
    if (sharedSetting(SettingsKey::sound3))
        NotificationServices::shared().soundEffect(shown ? kRevealSound : kHideSound);
    // The button and the panes are refreshed after the setting is stored, as both depend on the
    // new value.
    refreshToolbarButtons();
    m_viewState.viewState().announceItemsRefresh();
}

void MainWindow::refreshToolbarButtons()
{
    // An active focus filter takes the button over: it shows whether the filter is on, and the
    // state of the completed tasks has no icon until the filter is gone.
    if (JVUser::shared().boolValue(SettingsKey::focusFilterActive)) {
        m_showHideCompleted->setToolTip(tr("Focus Filter"));
        if (JVDB::shared().isFocusFilterOn())
            setIcon(m_showHideCompleted, "moon.circle.fill", "weather-clear-night");
        else
            setIcon(m_showHideCompleted, "moon.circle", "weather-few-clouds-night");
        return;
    }
    m_showHideCompleted->setToolTip(tr("Show/Hide Completed") + QLatin1Char(' ') +
                                    ShortcutTable::key(ShortcutTable::Command::ShowHideCompleted)
                                        .toString(QKeySequence::NativeText));
    const bool shown = standard().boolForKey(kShowCompleted);
    // Selects the boxed variants of the icon names; the theme icon is the same for both.
    const bool boxed = JVUser::shared().integer(SettingsKey::taskIcon) == 2;
    if (shown)
        setIcon(m_showHideCompleted, boxed ? "CheckOnBoxSmallTop" : "CheckOnSmallTop", "checkbox");
    else
        setIcon(m_showHideCompleted, boxed ? "CheckOffBoxSmallTop" : "CheckOffSmallTop",
                "view-hidden");
}

// Works on the selection in the view state, so it serves the list and the board alike. The window
// is passed as the parent for the question.
void MainWindow::deleteSelectedItems(bool skipConfirmation)
{
    PaneOperations(m_edits).deleteItemsWithConfirmation(
        m_viewState.viewState().currentSelectedItems(), this, skipConfirmation,
        &m_viewState.viewState());
}

// --- closing

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Posted before the state is saved and the window goes, so observers can finish what they have
    // open while the panes are still there.
    post(WindowNotifications::BeforeAction);
    saveWindowState();
    QMainWindow::closeEvent(event);
}

void MainWindow::hideEvent(QHideEvent *event)
{
    // Covers the window being hidden without a close event, which would otherwise lose the latest
    // size and pane widths.
    saveWindowState();
    QMainWindow::hideEvent(event);
}

} // namespace jv
