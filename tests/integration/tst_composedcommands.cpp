// SPDX-License-Identifier: GPL-3.0-or-later

// The composed application's commands, as a table: every menu item, toolbar button, bottom-bar
// button and context-menu entry of the main window, the lists sidebar and the board, run in the
// program the launch builds (the real composition root, application services and window
// factory) on a copy of a fixture vdir. Each row names what its command must do: open a window,
// sheet, panel or menu of a class, change a piece of state, or be hidden. A command that is
// offered (visible and enabled) and has no row fails the table, so a new command comes with
// its row.
//
// Rows whose command another part of the program still has to wire carry the name of that
// work in `pending`; they are run and expected to fail until then.

#include "itemstore/ItemStoreTestSupport.h"

#include "actions/JVAction.h"
#include "app/AppDelegate.h"
#include "app/BoardPaneWidget.h"
#include "app/HelpTopics.h"
#include "app/HelpWindow.h"
#include "app/MainWindowPaneWidgets.h"
#include "app/NextPageWindow.h"
#include "app/SessionWatcher.h"
#include "app/TodayPageWindow.h"
#include "editors/DetailEditor.h"
#include "editors/NewTaskSheet.h"
#include "editors/NewTaskWindow.h"
#include "editors/QuickActionStrip.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/PerformScheduler.h"
#include "itemstore/StoreBridge.h"
#include "model/JVUser.h"
#include "model/PerformNames.h"
#include "model/ViewKind.h"
#include "pages/NextPage.h"
#include "pages/PageWindow.h"
#include "pages/TodayPage.h"
#include "platform/Defaults.h"
#include "platform/UndoManager.h"
#include "testmain/FixtureCopy.h"
#include "views/BoardColumnView.h"
#include "views/BoardPage.h"
#include "window/MainWindow.h"
#include "window/MainWindowServices.h"
#include "window/MiddlePane.h"
#include "window/Mnemonics.h"
#include "window/ModeControl.h"
#include "window/SidebarModel.h"
#include "window/SidebarView.h"
#include "window/SplitView.h"
#include "window/TaskListModel.h"
#include "window/WindowBar.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDirIterator>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <functional>
#include <map>

using namespace jv;
using namespace jv::test;

// Every wait of these commands is for a condition; its bound only has to outlast a loaded machine,
// where a fetch, a list's filling or a window's showing can take many seconds.
constexpr int kLoadedWait = 60000;
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, kLoadedWait)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, kLoadedWait)

namespace {

// What a command must do.
enum class Effect {
    Window, // a top-level widget of the class in `detail` appears ("Class" or "Class#name")
    State,  // the probe named in `detail` reads otherwise afterwards
    Hidden, // the command is not offered: absent or invisible
    Quits,  // the application is asked to quit
};

// What must hold before the command runs.
enum class Setup {
    None,
    Task,         // the task list shows Groceries with its first task selected
    TaskInDetail, // the same with the task's detail in the window
    TaskWithSubtasks,
    RepeatingTask, // a repeating task of its own selected (earlier rows cannot have changed it)
    DatedTask,     // a dated task of its own selected, likewise
    SecondTask,    // the second task of Groceries selected (it can move up)
    DayView,       // the day view of the current list
    DayViewAhead,  // the day view, a day after today
    Board,         // the board by date with a task card selected
    BoardDated,    // the same with a dated task card selected
    AfterEdit,     // a task was just completed (there is something to undo)
    AfterUndo,     // ... and undone (there is something to redo)
    Clipboard,     // the clipboard holds a line of text
    TextSelected,  // a text field of the window has the keyboard, a word of it selected
    ListFocused,   // the first task selected, the task list has the keyboard
};

struct Command
{
    Command(const char *path, Effect effect, const QString &detail = {}, Setup setup = Setup::None,
            const QString &pending = {})
        : path(QString::fromUtf8(path))
        , effect(effect)
        , detail(detail)
        , setup(setup)
        , pending(pending)
    {}
    QString path; // host/title[/title of a submenu entry]; "*" stands for any entry
    Effect effect;
    QString detail;
    Setup setup;
    QString pending; // the work that still wires it; empty when it must hold now
};

const QString kShareMenu = QStringLiteral("QMenu#shareMenu");
const QString kMessageBox = QStringLiteral("QMessageBox");

// The table. One row per command; data-driven entries (lists, favourites, templates) by "*".
QList<Command> commandTable()
{
    QList<Command> table{
        // --- menu bar: File
        {"menubar/File/Add New Task", Effect::Window, "NewTaskWindow"},
        {"menubar/File/Search", Effect::Window, "SearchPanel"},
        {"menubar/File/Print...", Effect::Window, "PrintOptionsSheet"},
        {"menubar/File/Share", Effect::Window, kShareMenu},
        {"menubar/File/New Event", Effect::Window, "NewEventSheet"},
        {"menubar/File/Quit", Effect::Quits},
        // --- Edit
        {"menubar/Edit/Undo*", Effect::State, "edits", Setup::AfterEdit},
        {"menubar/Edit/Redo*", Effect::State, "edits", Setup::AfterUndo},
        {"menubar/Edit/Cut", Effect::State, "clipboard", Setup::TextSelected},
        {"menubar/Edit/Copy", Effect::State, "clipboard", Setup::Task},
        {"menubar/Edit/Paste", Effect::State, "files", Setup::Clipboard},
        {"menubar/Edit/Delete", Effect::Window, kMessageBox, Setup::Task},
        {"menubar/Edit/Select All", Effect::State, "selection", Setup::ListFocused},
        {"menubar/Edit/Preferences...", Effect::Window, "PrefTabs"},
        // --- Task
        {"menubar/Task/Complete", Effect::State, "edits", Setup::Task},
        {"menubar/Task/Edit Title", Effect::State, "focus", Setup::TaskInDetail},
        {"menubar/Task/Add Notes", Effect::State, "focus", Setup::TaskInDetail},
        {"menubar/Task/Add Subtask", Effect::State, "focus", Setup::TaskInDetail},
        {"menubar/Task/Complete Subtask", Effect::State, "edits", Setup::TaskWithSubtasks},
        {"menubar/Task/Focus Mode", Effect::State, "setting:isItemFocusMode", Setup::Task},
        {"menubar/Task/Show/Hide Detail", Effect::State, "detail", Setup::Task},
        {"menubar/Task/Move Up", Effect::State, "edits", Setup::SecondTask},
        {"menubar/Task/Move Down", Effect::State, "edits", Setup::Task},
        {"menubar/Task/Delete", Effect::Window, kMessageBox, Setup::Task},
        {"menubar/Task/Lists/*", Effect::State, "edits", Setup::Task},
        {"menubar/Task/Quick Actions/*", Effect::State, "edits", Setup::Task},
        {"menubar/Task/Templates/*", Effect::State, "files"},
        {"menubar/Task/Copy Link", Effect::State, "clipboard", Setup::Task},
        // --- View
        {"menubar/View/List", Effect::State, "view", Setup::DayView},
        {"menubar/View/Day", Effect::State, "view"},
        {"menubar/View/Week", Effect::State, "view"},
        {"menubar/View/Month", Effect::State, "view"},
        {"menubar/View/Toggle View", Effect::State, "view"},
        {"menubar/View/Today", Effect::State, "date", Setup::DayViewAhead},
        {"menubar/View/Previous Date", Effect::State, "date", Setup::DayView},
        {"menubar/View/Next Date", Effect::State, "date", Setup::DayView},
        {"menubar/View/Previous List", Effect::State, "list"},
        {"menubar/View/Next List", Effect::State, "list"},
        {"menubar/View/Show/Hide Lists", Effect::State, "sidebarWidth"},
        {"menubar/View/Show/Hide Completed", Effect::State, "setting:showCompleted"},
        {"menubar/View/Show Window Bar", Effect::State, "setting:showWindowBar"},
        // --- Favorites
        {"menubar/Favorites/*", Effect::State, "list"},
        // --- Window
        {"menubar/Window/Keep Window in Front", Effect::State, "keepInFront"},
        {"menubar/Window/Today Page", Effect::Window, "PageWindow#todayPageWindow"},
        {"menubar/Window/Reports", Effect::Window, "ReportsSheet#reportMacViewController"},
        {"menubar/Window/Integrate Panel", Effect::State, "setting:inWindowTaskDetail"},
        {"menubar/Window/Goals", Effect::Window, "QWidget#goalsWindow"},
        {"menubar/Window/Next", Effect::Window, "PageWindow#nextPageWindow"},
        {"menubar/Window/Refresh", Effect::State, "fetches"},
        // --- Help
        {"menubar/Help/Jorvane Help", Effect::Window, "HelpWindow"},
        {"menubar/Help/Intro", Effect::Window, "IntroWindow"},
        {"menubar/Help/What's New", Effect::Window, "WhatsNewWindow"},
        // The project has none of these pages: a build without their addresses hides them.
        {"menubar/Help/Jorvane Support", Effect::Hidden},
        {"menubar/Help/Forum", Effect::Hidden},
        {"menubar/Help/Videos", Effect::Hidden},
        {"menubar/Help/Send Feedback...", Effect::Hidden},
        {"menubar/Help/About Jorvane", Effect::Window, "AboutWindow"},

        // --- toolbar
        {"toolbar/Show/Hide Lists", Effect::State, "sidebarWidth"},
        {"toolbar/Toggle View", Effect::State, "view"},
        {"toolbar/Show/Hide Completed", Effect::State, "setting:showCompleted"},
        {"toolbar/Search", Effect::Window, "SearchPanel"},
        {"toolbar/Share", Effect::Window, kShareMenu},
        {"toolbar/Add New Task", Effect::Window, "NewTaskWindow"},
        {"mode/List", Effect::State, "view", Setup::DayView},
        {"mode/Day", Effect::State, "view"},
        {"mode/Week", Effect::State, "view"},
        {"mode/Month", Effect::State, "view"},

        // --- the sidebar's bottom bar
        {"sidebarBar/Goals", Effect::Window, "QWidget#goalsWindow"},
        {"sidebarBar/Reports", Effect::Window, "ReportsSheet#reportMacViewController"},
        {"sidebarBar/Today Page", Effect::Window, "PageWindow#todayPageWindow"},
        {"sidebarBar/Next Page", Effect::Window, "PageWindow#nextPageWindow"},
        {"sidebarBar/Add", Effect::Window, "QMenu"},
        {"sidebarBar/Preferences", Effect::Window, "QMenu"},
        // --- its add menu
        {"sidebarAdd/Task", Effect::Window, "NewTaskWindow"},
        {"sidebarAdd/Calendar Event", Effect::Window, "NewEventSheet"},
        {"sidebarAdd/Templates/*", Effect::State, "files"},
        {"sidebarAdd/Smart List", Effect::Window, "AddSmartListDialog"},
        {"sidebarAdd/Reminders List", Effect::Window, "AddListDialog"},
        {"sidebarAdd/Add Group", Effect::Window, "QInputDialog"},
        {"sidebarAdd/Add Space", Effect::State, "lists"},
        // --- its settings menu
        {"sidebarSettings/Keep Window in Front", Effect::State, "keepInFront"},
        {"sidebarSettings/Favorites/*", Effect::State, "list"},
        {"sidebarSettings/Favorites/Edit Favorites", Effect::Window, "EditFavouriteDialog"},
        {"sidebarSettings/Refresh", Effect::State, "fetches"},
        {"sidebarSettings/Preferences", Effect::Window, "PrefTabs"},
        // --- its row menus
        {"sidebarList/Edit", Effect::Window, "AddListDialog"},
        {"sidebarList/Share List", Effect::Window, kShareMenu},
        {"sidebarList/List Memo", Effect::Window, "QInputDialog"},
        {"sidebarList/Delete", Effect::Window, kMessageBox},
        {"sidebarSmart/Edit", Effect::Window, "AddSmartListDialog"},
        {"sidebarSmart/Share List", Effect::Window, kShareMenu},
        {"sidebarSmart/Duplicate", Effect::State, "lists"},
        {"sidebarSmart/List Memo", Effect::Window, "QInputDialog"},
        {"sidebarSmart/Delete", Effect::Window, kMessageBox},

        // --- the task list's row menu (one task)
        {"taskRow/Complete", Effect::State, "edits", Setup::Task},
        {"taskRow/Lists/*", Effect::State, "edits", Setup::Task},
        {"taskRow/Copy Link", Effect::State, "clipboard", Setup::Task},
        {"taskRow/Copy as Text", Effect::State, "clipboard", Setup::Task},
        // Offered for a repeating task only: one written for it alone in another list, since
        // earlier rows act on whichever task is selected and can take the ferns' repeat.
        {"taskRow/Skip", Effect::State, "edits", Setup::RepeatingTask},
        {"taskRow/Make List from Subtasks", Effect::State, "lists", Setup::TaskWithSubtasks},
        {"taskRow/Duplicate as Event", Effect::State, "files", Setup::Task},
        {"taskRow/Share/Copy", Effect::State, "clipboard", Setup::Task},
        {"taskRow/Share/E-mail", Effect::State, "links", Setup::Task},
        {"taskRow/Share/Save as File...", Effect::Window, "QFileDialog", Setup::Task},
        {"taskRow/Delete", Effect::Window, kMessageBox, Setup::Task},
        // --- the board's card menu (one task)
        {"boardRow/Complete", Effect::State, "edits", Setup::Board},
        {"boardRow/Lists/*", Effect::State, "edits", Setup::Board},
        {"boardRow/Copy Link", Effect::State, "clipboard", Setup::Board},
        {"boardRow/Copy as Text", Effect::State, "clipboard", Setup::Board},
        {"boardRow/Make List from Subtasks", Effect::State, "lists", Setup::Board},
        {"boardRow/Duplicate as Event", Effect::State, "files", Setup::Board},
        {"boardRow/Share/Copy", Effect::State, "clipboard", Setup::Board},
        {"boardRow/Share/E-mail", Effect::State, "links", Setup::Board},
        {"boardRow/Share/Save as File...", Effect::Window, "QFileDialog", Setup::Board},
        {"boardRow/Delete", Effect::Window, kMessageBox, Setup::Board},
        // --- the Today page's header menu (the page at its greeting)
        {"todayHeader/Keep Window in Front", Effect::State, "setting:isPinnedTodayPage"},
        {"todayHeader/Restart: Today", Effect::Hidden},
        {"todayHeader/Preferences", Effect::Window, "TodaySettingsSheet"},
    };
    // The quick actions of both row menus, named by the identifier they carry (their titles
    // depend on the task), in their submenus; the first of the dates, clear date, is run on a
    // task that has a date.
    table.append(Command("taskRow/Dates/quickAction:*", Effect::State, QStringLiteral("edits"),
                         Setup::DatedTask));
    table.append(Command("taskRow/Priority/quickAction:*", Effect::State, QStringLiteral("edits"),
                         Setup::Task));
    table.append(Command("taskRow/Quick Actions/quickAction:*", Effect::State,
                         QStringLiteral("edits"), Setup::Task));
    // On the board, a quick action that changes any card ("#Home" added to the title), the
    // first of the dates, which clears the date of a dated card, and the others in their
    // submenus.
    table.append(Command("boardRow/Quick Actions/quickAction:Default9", Effect::State,
                         QStringLiteral("edits"), Setup::Board));
    table.append(Command("boardRow/Dates/quickAction:*", Effect::State, QStringLiteral("edits"),
                         Setup::BoardDated));
    table.append(Command("boardRow/Priority/quickAction:*", Effect::State, QStringLiteral("edits"),
                         Setup::Board));
    table.append(Command("boardRow/Quick Actions/quickAction:*", Effect::State,
                         QStringLiteral("edits"), Setup::Board));
    // The Next page's card menu, on the first task of Groceries; last, since both move it.
    table.append(Command("nextCard/Set to*", Effect::State, QStringLiteral("edits")));
    table.append(Command("nextCard/Move to Tomorrow", Effect::State, QStringLiteral("edits")));
    return table;
}

QString plainTitle(const QString &text)
{
    return test::plainText(text);
}

// A quick action's entry is named by the identifier it carries ("quickAction:Default16"):
// its title depends on the task it is offered for.
QString entryName(const QAction *action)
{
    const QString data = action->data().toString();
    if (data.startsWith(QLatin1String("quickAction:")))
        return data;
    return plainTitle(action->text());
}

// The rows of the table whose path matches (exactly, or through a "*" entry).
const Command *rowFor(const QList<Command> &table, const QString &path)
{
    for (const Command &row : table) {
        if (row.path == path)
            return &row;
    }
    const QString parent = path.section(QLatin1Char('/'), 0, -2);
    for (const Command &row : table) {
        if (row.path == parent + QStringLiteral("/*"))
            return &row;
    }
    // "Undo*": a title that begins so ("Undo Complete").
    for (const Command &row : table) {
        if (row.path.endsWith(QLatin1Char('*')) && path.startsWith(row.path.chopped(1)))
            return &row;
    }
    return nullptr;
}

// Links the program asks the desktop to open: caught, never opened.
class LinkCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

// Swallows the application's quit request so the test goes on, and counts it.
class QuitCatcher : public QObject
{
public:
    int requests = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
            ++requests;
            return true;
        }
        return false;
    }
};

QString describe(const QWidget *widget)
{
    return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('#') +
           widget->objectName();
}

} // namespace

class TestComposedCommands : public QObject
{
    Q_OBJECT

private:
    std::optional<FixtureCopy> m_fixture;
    QPointer<QLineEdit> m_scratchField; // the text field of Setup::TextSelected
    std::unique_ptr<AppDelegate> m_app;
    LinkCatcher m_links;
    QuitCatcher m_quits;
    int m_fetches = 0;
    // Windows that appeared while a command ran (kept by the watcher even when the command
    // runs a modal loop of its own).
    QList<QPointer<QWidget>> m_appeared;
    QStringList m_appearedKinds; // what each was, kept after it closed
    QSet<QWidget *> m_before;

    MainWindow *window() const { return qobject_cast<MainWindow *>(m_app->mainWindow()); }
    SidebarPaneWidget *sidebar() const
    {
        return qobject_cast<SidebarPaneWidget *>(window()->splitView()->sidebarWidget());
    }
    TaskListPaneWidget *taskList() const
    {
        return dynamic_cast<TaskListPaneWidget *>(window()->splitView()->middlePane()->taskList());
    }
    BoardPaneWidget *board() const
    {
        return dynamic_cast<BoardPaneWidget *>(window()->splitView()->board());
    }

    // --- state the rows read

    QByteArray filesHash() const
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        QDirIterator it(m_fixture->root(), QDir::Files, QDirIterator::Subdirectories);
        QStringList paths;
        while (it.hasNext())
            paths << it.next();
        paths.sort();
        for (const QString &path : std::as_const(paths)) {
            QFile file(path);
            hash.addData(path.toUtf8());
            if (file.open(QIODevice::ReadOnly))
                hash.addData(file.readAll());
        }
        return hash.result().toHex();
    }

    QVariant probe(const QString &name) const
    {
        const JVData &data = JVData::shared();
        if (name.startsWith(QLatin1String("setting:")))
            return Defaults::standard().objectForKey(name.mid(8));
        if (name == QLatin1String("view"))
            return viewCode(data.currentView());
        if (name == QLatin1String("date"))
            return QString(
                data.currentDate().value_or(QDateTime()).toString(Qt::ISODate) +
                data.viewState().selectedDate().value_or(QDateTime()).toString(Qt::ISODate));
        if (name == QLatin1String("list"))
            return data.currentList() ? data.currentList()->identifier.value_or(QString())
                                      : QString();
        if (name == QLatin1String("lists")) {
            QStringList titles;
            for (const List &list : JVDB::shared().listsArray())
                titles << list.title.value_or(QStringLiteral("-"));
            return titles;
        }
        if (name == QLatin1String("sidebarWidth"))
            return window()->splitView()->sizes().value(0);
        if (name == QLatin1String("detail")) {
            const SplitView *split = window()->splitView();
            return split->hasDetailPane() ||
                   (split->detailWindow() && split->detailWindow()->isVisible());
        }
        if (name == QLatin1String("focus")) {
            const QWidget *focus = QApplication::focusWidget();
            return focus ? describe(focus) + QString::number(quintptr(focus)) : QString();
        }
        if (name == QLatin1String("clipboard"))
            return QGuiApplication::clipboard()->text();
        if (name == QLatin1String("selection"))
            return data.viewState().currentSelectedItems().size();
        if (name == QLatin1String("edits"))
            return QString(QString::number(JVAction::shared().actionItems().size()) +
                           QString::fromLatin1(filesHash()));
        if (name == QLatin1String("files"))
            return filesHash();
        if (name == QLatin1String("fetches"))
            return m_fetches;
        if (name == QLatin1String("keepInFront"))
            return window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        if (name == QLatin1String("links"))
            return m_links.opened.size();
        return QStringLiteral("no probe %1").arg(name);
    }

    // --- hosts of the commands

    QMenu *menuBarMenu(const QString &title) const
    {
        for (QAction *action : window()->menuBar()->actions()) {
            if (action->menu() && plainTitle(action->text()) == title)
                return action->menu();
        }
        return nullptr;
    }

    // The menu of a host, filled as it is when it opens; the caller owns it when `owned`.
    QMenu *hostMenu(const QString &host, bool &owned)
    {
        owned = true;
        SidebarPaneWidget *side = sidebar();
        if (host == QLatin1String("sidebarAdd"))
            return side->addMenu();
        if (host == QLatin1String("sidebarSettings"))
            return side->settingsMenu();
        if (host == QLatin1String("sidebarList") || host == QLatin1String("sidebarSmart")) {
            const bool smart = host == QLatin1String("sidebarSmart");
            const QList<List> &lists = side->model()->lists();
            for (int row = 0; row < lists.size(); ++row) {
                const List &list = lists.at(row);
                const bool single = list.type == ListType::Single;
                const bool isList =
                    list.type && *list.type != ListType::Folder && *list.type != ListType::Blank;
                if (isList && single != smart)
                    return side->contextMenuForRow(row);
            }
            return nullptr;
        }
        if (host == QLatin1String("taskRow")) {
            TaskListPaneWidget *page = taskList();
            const QModelIndexList rows = page->tableView()->selectionModel()->selectedRows();
            if (rows.isEmpty())
                return nullptr;
            auto *menu = new QMenu(page);
            page->buildContextMenu(menu, rows.first().row(), false);
            return menu;
        }
        if (host == QLatin1String("boardRow")) {
            BoardPaneWidget *pane = board();
            for (int i = 0; pane && i < pane->columnCount(); ++i) {
                BoardColumnView *column = pane->column(i);
                if (!column->hasSelectedRow())
                    continue;
                auto *menu = new QMenu(column);
                column->buildContextMenu(menu, column->selectedRow(), false);
                return menu;
            }
            return nullptr;
        }
        if (host == QLatin1String("todayHeader")) {
            MainWindowServices::shared().openPage(4);
            auto *today = qobject_cast<PageWindow *>(TodayPageWindow::current());
            auto *page = today ? qobject_cast<TodayPage *>(today->page()) : nullptr;
            return page ? page->settingsMenu() : nullptr;
        }
        if (host == QLatin1String("nextCard")) {
            for (const List &list : JVDB::shared().listsArray()) {
                if (list.title == QStringLiteral("Groceries") && list.identifier)
                    JVUser::shared().setValue(
                        SettingsKey::jvNext,
                        QVariantList{QVariantMap{{QStringLiteral("identifier"), *list.identifier},
                                                 {QStringLiteral("view"), 0}}});
            }
            MainWindowServices::shared().openPage(5);
            auto *next = qobject_cast<PageWindow *>(NextPageWindow::current());
            auto *page = next ? qobject_cast<NextPage *>(next->page()) : nullptr;
            if (!page)
                return nullptr;
            page->loadNextLists();
            page->refreshFromFetch();
            return page->moreMenu(0);
        }
        owned = false;
        if (host == QLatin1String("menubar"))
            return nullptr;
        return nullptr;
    }

    static void open(QMenu *menu) { emit menu->aboutToShow(); }

    // The action at the rest of the path in the menu (opening submenus on the way).
    static QAction *actionIn(QMenu *menu, const QStringList &titles)
    {
        if (!menu || titles.isEmpty())
            return nullptr;
        open(menu);
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const bool any = titles.first() == QLatin1String("*");
            const bool prefix = !any && titles.first().endsWith(QLatin1Char('*'));
            const QString title = entryName(action);
            if (!any &&
                !(prefix ? title.startsWith(titles.first().chopped(1)) : title == titles.first()))
                continue;
            if (any && action->menu() && titles.size() == 1)
                continue;
            if (titles.size() == 1)
                return action;
            return actionIn(action->menu(), titles.mid(1));
        }
        return nullptr;
    }

    QToolButton *bottomButton(const QString &name) const
    {
        for (int i = 0; i < 6; ++i) {
            if (QToolButton *button = sidebar()->bottomButton(i);
                button && button->accessibleName() == name)
                return button;
        }
        return nullptr;
    }

    QToolBar *toolbar() const { return window()->findChild<QToolBar *>(QStringLiteral("toolbar")); }

    // Runs the command of the path; false when it is not offered. `hidden` tells whether it
    // exists but is hidden.
    struct Found
    {
        std::function<void()> run;
        bool exists = false;
        bool visible = false;
        bool enabled = false;
    };

    Found find(const QString &path, std::unique_ptr<QMenu> &keep)
    {
        Found found;
        const QString host = path.section(QLatin1Char('/'), 0, 0);
        const QStringList titles = path.section(QLatin1Char('/'), 1).split(QLatin1Char('/'));
        const auto fromAction = [&found](QAction *action) {
            if (!action)
                return;
            found.exists = true;
            found.visible = action->isVisible();
            found.enabled = action->isEnabled();
            found.run = [action] { action->trigger(); };
        };
        if (host == QLatin1String("menubar")) {
            // "Show/Hide" titles carry a slash of their own.
            QMenu *menu = menuBarMenu(titles.first());
            QAction *action = nullptr;
            if (menu) {
                const QString rest = path.section(QLatin1Char('/'), 2);
                open(menu);
                for (QAction *candidate : menu->actions()) {
                    const QString title = plainTitle(candidate->text());
                    if (title == rest ||
                        (rest.endsWith(QLatin1Char('*')) && title.startsWith(rest.chopped(1))))
                        action = candidate;
                }
                if (!action)
                    action = actionIn(menu, titles.mid(1));
            }
            fromAction(action);
            return found;
        }
        if (host == QLatin1String("toolbar")) {
            const QString title = path.section(QLatin1Char('/'), 1);
            for (QAction *action : toolbar()->actions()) {
                if (plainTitle(action->text()) == title)
                    fromAction(action);
            }
            return found;
        }
        if (host == QLatin1String("mode")) {
            ModeControl *mode = window()->modeControl();
            for (int i = 0; i < 4; ++i) {
                QToolButton *segment = mode->segment(i);
                if (segment && segment->text() == titles.first()) {
                    found.exists = true;
                    found.visible = segment->isVisibleTo(window());
                    found.enabled = segment->isEnabled();
                    found.run = [segment] { segment->click(); };
                }
            }
            return found;
        }
        if (host == QLatin1String("sidebarBar")) {
            if (QToolButton *button = bottomButton(titles.first())) {
                found.exists = true;
                found.visible = button->isVisibleTo(window());
                found.enabled = button->isEnabled();
                found.run = [button] { button->click(); };
            }
            return found;
        }
        bool owned = false;
        QMenu *menu = hostMenu(host, owned);
        if (owned)
            keep.reset(menu);
        // Submenus are the slashes.
        fromAction(actionIn(menu, titles));
        return found;
    }

    // Every command offered (visible, enabled, no submenu) by the hosts, as paths.
    QStringList offeredPaths()
    {
        QStringList paths;
        const std::function<void(QMenu *, const QString &)> walk = [&](QMenu *menu,
                                                                       const QString &prefix) {
            open(menu);
            for (QAction *action : menu->actions()) {
                if (action->isSeparator() || !action->isVisible() || !action->isEnabled() ||
                    qobject_cast<QWidgetAction *>(action))
                    continue;
                const QString path = prefix + QLatin1Char('/') + entryName(action);
                if (action->menu())
                    walk(action->menu(), path);
                else
                    paths << path;
            }
        };
        for (QAction *action : window()->menuBar()->actions()) {
            if (action->menu() && action->isVisible())
                walk(action->menu(), QStringLiteral("menubar/") + plainTitle(action->text()));
        }
        for (QAction *action : toolbar()->actions()) {
            if (action->isVisible() && action->isEnabled() && !action->text().isEmpty() &&
                !toolbar()->widgetForAction(action)->inherits("QLabel"))
                if (qobject_cast<QToolButton *>(toolbar()->widgetForAction(action)))
                    paths << QStringLiteral("toolbar/") + plainTitle(action->text());
        }
        for (int i = 0; i < 4; ++i) {
            if (QToolButton *segment = window()->modeControl()->segment(i))
                paths << QStringLiteral("mode/") + segment->text();
        }
        for (int i = 0; i < 6; ++i) {
            QToolButton *button = sidebar()->bottomButton(i);
            if (button && button->isVisibleTo(window()) && button->isEnabled())
                paths << QStringLiteral("sidebarBar/") + button->accessibleName();
        }
        for (const char *host :
             {"sidebarAdd", "sidebarSettings", "sidebarList", "sidebarSmart", "taskRow"}) {
            bool owned = false;
            std::unique_ptr<QMenu> menu(hostMenu(QString::fromLatin1(host), owned));
            if (menu)
                walk(menu.get(), QString::fromLatin1(host));
        }
        return paths;
    }

    // --- set-up

    int taskRow(int index)
    {
        TaskListPaneWidget *page = taskList();
        auto *model = qobject_cast<TaskListModel *>(page->tableView()->model());
        int seen = 0;
        for (int row = 0; model && row < model->rowCount(); ++row) {
            const JVItem *item = model->item(row);
            if (item && item->isTask && seen++ == index)
                return row;
        }
        return -1;
    }

    void showGroceries(int view) { showList(view, QStringLiteral("Groceries")); }

    void selectListNamed(const QString &title, int view)
    {
        SidebarPaneWidget *side = sidebar();
        const QList<List> &lists = side->model()->lists();
        for (int row = 0; row < lists.size(); ++row) {
            if (lists.at(row).title == title)
                side->restoreToTarget(row, view);
        }
    }

    void showList(int view, const QString &title)
    {
        selectListNamed(title, view);
        QTRY_VERIFY(JVData::shared().currentList() &&
                    JVData::shared().currentList()->title == title);
        QCoreApplication::processEvents();
    }

    void selectTask(int index)
    {
        showGroceries(0);
        QTRY_VERIFY(taskRow(index) >= 0);
        TaskListPaneWidget *page = taskList();
        const QModelIndex at = page->tableView()->model()->index(taskRow(index), 0);
        page->tableView()->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
        page->tableView()->setCurrentIndex(at);
        QTRY_COMPARE(JVData::shared().viewState().currentSelectedItems().size(), 1);
    }

    void prepare(Setup chosen)
    {
        // Every command starts without the Today page's window.
        delete TodayPageWindow::current();
        const int setup = int(chosen);
        delete m_scratchField;
        switch (chosen) {
        case Setup::TextSelected:
            showGroceries(0);
            m_scratchField = new QLineEdit(QStringLiteral("typed words"), window());
            m_scratchField->show();
            m_scratchField->setSelection(6, 5);
            QApplication::setActiveWindow(window());
            m_scratchField->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), m_scratchField.data());
            return;
        case Setup::ListFocused:
            selectTask(0);
            QApplication::setActiveWindow(window());
            taskList()->tableView()->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), taskList()->tableView());
            return;
        case Setup::None:
            showGroceries(0);
            return;
        case Setup::Task:
            selectTask(0);
            return;
        case Setup::SecondTask:
            selectTask(1);
            return;
        case Setup::TaskInDetail:
            selectTask(0);
            Defaults::standard().setBool(QStringLiteral("inWindowTaskDetail"), true);
            window()->splitView()->applyDetailPlacement();
            window()->splitView()->addDetailPane();
            QVERIFY(window()->splitView()->hasDetailPane());
            QApplication::setActiveWindow(window());
            window()->splitView()->focusListPane();
            return;
        case Setup::TaskWithSubtasks:
        case Setup::RepeatingTask:
        case Setup::DatedTask: {
            const bool own = chosen != Setup::TaskWithSubtasks;
            const bool repeats = chosen == Setup::RepeatingTask;
            const QByteArray name = repeats ? "orchids" : "dentist";
            if (own) {
                const QByteArray today =
                    QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
                // In Work Projects, so that it moves no row of Groceries, which the other
                // rows count on; written anew each time, as another program would.
                QVERIFY(m_fixture->write(
                    QStringLiteral("personal/workprojects/") + QString::fromLatin1(name) +
                        QStringLiteral(".ics"),
                    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\n"
                    "UID:5f1c2a14-" +
                        name + "\r\nSUMMARY:" +
                        (repeats ? QByteArray("Water the orchids")
                                 : QByteArray("Book the dentist")) +
                        "\r\nSTATUS:NEEDS-ACTION\r\nDUE;VALUE=DATE:" + today + "\r\n" +
                        (repeats ? QByteArray("RRULE:FREQ=WEEKLY\r\n") : QByteArray()) +
                        "DTSTAMP:20261201T090000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"));
            }
            showList(0, own ? QStringLiteral("Work Projects") : QStringLiteral("Groceries"));
            TaskListPaneWidget *page = taskList();
            auto *model = qobject_cast<TaskListModel *>(page->tableView()->model());
            // The list may still be filling: wait for the task itself, then for the selection
            // to name it (another row may already be selected from the last command).
            const QString title = !own      ? QStringLiteral("Water the ferns")
                                  : repeats ? QStringLiteral("Water the orchids")
                                            : QStringLiteral("Book the dentist");
            int found = -1;
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    for (int row = 0; row < model->rowCount(); ++row) {
                        const JVItem *item = model->item(row);
                        if (item && item->title == title &&
                            (repeats ? item->hasRecurrenceRules : !own || item->dueDateInt != 0))
                            return (found = row) >= 0;
                    }
                    return false;
                }(),
                kLoadedWait);
            page->tableView()->selectionModel()->select(model->index(found, 0),
                                                        QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
            QTRY_VERIFY(JVData::shared().viewState().currentSelectedItems().size() == 1 &&
                        JVData::shared().viewState().currentSelectedItems().first().title == title);
            return;
        }
        case Setup::AfterEdit:
        case Setup::AfterUndo:
            selectTask(0);
            window()->splitView()->completeSelectedTasks();
            QTRY_VERIFY(JVAction::shared().undoManager().canUndo());
            if (setup == int(Setup::AfterUndo)) {
                JVAction::shared().undoManager().undo();
                // The undo's edits are written and no fetch is under way before the command
                // runs, so that the undo's own write does not pass for the command's effect.
                QTRY_VERIFY(JVAction::shared().actionItems().isEmpty() &&
                            !JVDB::shared().isRunning());
                if (!JVAction::shared().undoManager().canRedo())
                    QSKIP("undoing the completion left nothing to redo");
            }
            return;
        case Setup::Clipboard:
            showGroceries(0);
            QGuiApplication::clipboard()->setText(QStringLiteral("Pasted line"));
            return;
        case Setup::DayView:
        case Setup::DayViewAhead:
            showGroceries(1);
            QTRY_COMPARE(viewCode(JVData::shared().currentView()), 1);
            if (chosen == Setup::DayViewAhead)
                window()->splitView()->openNextDate();
            return;
        case Setup::Board:
        case Setup::BoardDated: {
            const bool dated = chosen == Setup::BoardDated;
            // A card due today at 18:00 (earlier rows may have cleared the dates of the others).
            const QString parcel = QStringLiteral("personal/groceries/parcel.ics");
            if (dated && !QFile::exists(m_fixture->root() + QLatin1Char('/') + parcel)) {
                const QByteArray today =
                    QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
                QVERIFY(m_fixture->write(
                    parcel, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                            "BEGIN:VTODO\r\nUID:5f1c2a13-parcel\r\nSUMMARY:Collect the parcel\r\n"
                            "STATUS:NEEDS-ACTION\r\nDUE:" +
                                today +
                                "T180000\r\nDTSTAMP:20261201T090000Z\r\nEND:VTODO\r\n"
                                "END:VCALENDAR\r\n"));
            }
            const auto fits = [dated](const JVItem &item) {
                return item.isTask && (!dated || item.dueDateInt != 0);
            };
            showGroceries(10);
            window()->changeView(10);
            QTRY_COMPARE(viewCode(JVData::shared().currentView()), 10);
            BoardPaneWidget *pane = board();
            QVERIFY(pane);
            BoardColumnView *column = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    for (int i = 0; i < pane->columnCount(); ++i) {
                        BoardColumnView *candidate = pane->column(i);
                        for (const JVItem &item : candidate->itemsArray()) {
                            if (fits(item)) {
                                column = candidate;
                                return true;
                            }
                        }
                    }
                    return false;
                }(),
                kLoadedWait);
            for (int row = 0; row < column->itemsArray().size(); ++row) {
                if (fits(column->itemsArray().at(row))) {
                    column->selectItemRows({row});
                    break;
                }
            }
            QVERIFY(column->hasSelectedRow());
            return;
        }
        }
    }

    bool selectedBoardCardHasDueDate()
    {
        BoardPaneWidget *pane = board();
        for (int i = 0; pane && i < pane->columnCount(); ++i) {
            for (const JVItem &item : pane->column(i)->selectedItems()) {
                if (item.dueDateInt != 0)
                    return true;
            }
        }
        return false;
    }

    // Closes what a command left open.
    void closeAppeared()
    {
        for (const QPointer<QWidget> &widget : std::as_const(m_appeared)) {
            if (!widget)
                continue;
            if (auto *dialog = qobject_cast<QDialog *>(widget.data()))
                dialog->reject();
            widget->close();
        }
        m_appeared.clear();
        m_appearedKinds.clear();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget != window() && widget->isVisible() && !m_before.contains(widget))
                widget->close();
        }
        QCoreApplication::processEvents();
    }

    // Keeps every top-level widget that becomes visible; modal dialogs are recorded and then
    // rejected, so a command that runs its own loop returns.
    void watch()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || m_before.contains(widget) ||
                m_appeared.contains(QPointer<QWidget>(widget)))
                continue;
            m_appeared << widget;
            QStringList kinds;
            for (const QMetaObject *meta = widget->metaObject(); meta; meta = meta->superClass())
                kinds << QString::fromLatin1(meta->className()).remove(QStringLiteral("jv::")) +
                             QLatin1Char('#') + widget->objectName();
            m_appearedKinds << kinds.join(QLatin1Char(' '));
            if (widget->isModal() && QApplication::activeModalWidget() == widget) {
                if (auto *dialog = qobject_cast<QDialog *>(widget))
                    QTimer::singleShot(0, dialog, &QDialog::reject);
            }
        }
    }

    bool appeared(const QString &detail) const
    {
        const QString className = detail.section(QLatin1Char('#'), 0, 0);
        const QString name = detail.section(QLatin1Char('#'), 1);
        for (const QString &kinds : m_appearedKinds) {
            for (const QString &kind : kinds.split(QLatin1Char(' '))) {
                if (kind.section(QLatin1Char('#'), 0, 0) == className &&
                    (name.isEmpty() || kind.section(QLatin1Char('#'), 1) == name))
                    return true;
            }
        }
        return false;
    }

    QString appearedText() const
    {
        QStringList names;
        for (const QString &kinds : m_appearedKinds)
            names << kinds.section(QLatin1Char(' '), 0, 0);
        return names.join(QStringLiteral(", "));
    }

private slots:
    void initTestCase()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &m_links, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_links, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_links, "open");
        QCoreApplication::instance()->installEventFilter(&m_quits);

        resetProcessState();
        m_fixture.emplace(QStringLiteral("app/vdir"));
        // A repeating task with subtasks, so that the commands on subtasks have work.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        QVERIFY(m_fixture->write(
            QStringLiteral("personal/groceries/ferns.ics"),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\n"
            "UID:5f1c2a12-ferns\r\nSUMMARY:Water the ferns\r\nSTATUS:NEEDS-ACTION\r\n"
            "DESCRIPTION:[ ] Kitchen\\n[ ] Hall\r\nDUE;VALUE=DATE:" +
                today.toLatin1() +
                "\r\nRRULE:FREQ=WEEKLY\r\nDTSTAMP:20261201T090000Z\r\nEND:VTODO\r\n"
                "END:VCALENDAR\r\n"));
        calstore::CalendarStore::Options options;
        options.root = m_fixture->root();
        StoreBridge::setStoreOptions(options);

        m_app = std::make_unique<AppDelegate>();
        m_app->willFinishLaunching(nullptr);
        m_app->finishLaunching();
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window(), kLoadedWait));
        QTRY_VERIFY_WITH_TIMEOUT(sidebar()->listTitles().contains(QStringLiteral("Groceries")),
                                 kLoadedWait);
        QTRY_VERIFY_WITH_TIMEOUT(JVDB::shared().tasksArray().size() >= 4, kLoadedWait);
        connect(&JVDB::shared(), &JVDB::syncIndicatorChanged, this, [this](bool running) {
            if (running)
                ++m_fetches;
        });
        // Data for the menus built from it: one favourite (the Work Projects list), one
        // template.
        QString work;
        for (const List &list : JVDB::shared().listsArray()) {
            if (list.title == QStringLiteral("Work Projects"))
                work = list.identifier.value_or(QString());
        }
        QVERIFY(!work.isEmpty());
        JVUser::shared().setValue(
            SettingsKey::jvFavs,
            QVariantList{QVariantMap{{QStringLiteral("title"), QStringLiteral("Work")},
                                     {QStringLiteral("identifier"), work},
                                     {QStringLiteral("type"), 0},
                                     {QStringLiteral("favID"), QStringLiteral("F1")},
                                     {QStringLiteral("view"), 0}}});
        JVUser::shared().setValue(
            SettingsKey::templates,
            QVariantList{QVariantMap{
                {QStringLiteral("title"), QStringLiteral("Weekly shop")},
                {QStringLiteral("tasks"),
                 QVariantList{QVariantMap{{QStringLiteral("title"), QStringLiteral("Bread")}}}}}});
        JVUser::shared().setValue(SettingsKey::v3DelayTimeAfterCompletion, 0);
    }

    void cleanupTestCase()
    {
        closeAppeared();
        if (m_app)
            m_app->prepareForTermination();
        m_app.reset();
        QCoreApplication::instance()->removeEventFilter(&m_quits);
        for (const char *scheme : {"mailto", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        JVAction::reset();
        resetProcessState();
        m_fixture.reset();
    }

    void commands_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("effect");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("pending");
        for (const Command &row : commandTable())
            QTest::newRow(row.path.toUtf8().constData())
                << row.path << int(row.effect) << row.detail << int(row.setup) << row.pending;
    }

    // Each command of the table does what its row says.
    void commands()
    {
        QFETCH(QString, path);
        QFETCH(int, effect);
        QFETCH(QString, detail);
        QFETCH(int, setup);
        QFETCH(QString, pending);

        prepare(Setup(setup));
        if (QTest::currentTestFailed())
            return;
        std::unique_ptr<QMenu> host;
        const Found found = find(path, host);
        if (Effect(effect) == Effect::Hidden) {
            QVERIFY2(!found.exists || !found.visible, "offered, but its part is not built");
            return;
        }
        const auto expectPending = [&pending] {
            if (!pending.isEmpty())
                QEXPECT_FAIL("", qPrintable(QStringLiteral("pending: ") + pending), Abort);
        };
        if (Setup(setup) == Setup::AfterUndo && found.exists && !found.enabled)
            QSKIP("nothing to redo once the undo's change was fetched");
        if (Setup(setup) == Setup::BoardDated)
            QVERIFY(selectedBoardCardHasDueDate());
        if (!found.exists || !found.visible || !found.enabled) {
            expectPending();
            QString state;
            for (const JVItem &item : JVData::shared().viewState().currentSelectedItems())
                state += QStringLiteral(" [%1 completed=%2 pending=%3 repeats=%4]")
                             .arg(item.title)
                             .arg(item.isCompleted)
                             .arg(item.pendingComplete)
                             .arg(item.hasRecurrenceRules);
            QVERIFY2(false, qPrintable((found.exists && found.visible
                                            ? QStringLiteral("offered, but disabled")
                                            : QStringLiteral("not offered")) +
                                       state));
        }
        if (detail == QLatin1String("clipboard"))
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        m_before.clear();
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible())
                m_before.insert(widget);
        }
        const QVariant before = probe(detail);
        // The lists there were before the command, by identifier: a list made of a task's
        // subtasks takes the task's title, which an earlier row's list may already have.
        QSet<QString> listsBefore;
        for (const List &list : JVDB::shared().listsArray())
            listsBefore.insert(list.identifier.value_or(QString()));
        const int quits = m_quits.requests;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, this, &TestComposedCommands::watch);
        watcher.start(20);
        found.run();
        // The effect is awaited as long as a loaded machine may need (a move between lists is
        // a write and a fetch on other threads); a command that has none still ends the wait.
        bool done = false;
        QElapsedTimer clock;
        clock.start();
        while (!done && clock.elapsed() < kLoadedWait) {
            QTest::qWait(30);
            watch();
            switch (Effect(effect)) {
            case Effect::Window:
                done = appeared(detail);
                break;
            case Effect::State:
                done = probe(detail) != before;
                break;
            case Effect::Quits:
                done = m_quits.requests > quits;
                break;
            case Effect::Hidden:
                break;
            }
        }
        watcher.stop();
        const QString seen = appearedText();
        closeAppeared();
        host.reset();
        expectPending();
        QVERIFY2(
            done,
            qPrintable(
                QStringLiteral("no effect (%1 unchanged); windows seen: %2").arg(detail, seen)));
        // Making a list of a task's subtasks shows the new list a moment later, since nothing
        // else was chosen meanwhile: it has to have done so before the next row, or that jump
        // lands in it.
        if (path.endsWith(QStringLiteral("Make List from Subtasks"))) {
            QTRY_VERIFY2_WITH_TIMEOUT(
                JVData::shared().currentList() && JVData::shared().currentList()->identifier &&
                    !listsBefore.contains(*JVData::shared().currentList()->identifier),
                "the new list was not shown", kLoadedWait);
        }
    }

    // Every command the window, the sidebar and the task list offer has a row in the table.
    // The detail pane's strip runs a quick action on the selected task: "#Home" ("Default9")
    // reaches the task's file, from a button of the strip or from its "more" menu.
    void theDetailStripRunsAQuickAction()
    {
        // A task of its own, untouched by the table's rows, arriving as another program's file.
        QVERIFY(m_fixture->write(QStringLiteral("personal/groceries/basil.ics"),
                                 "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                                 "BEGIN:VTODO\r\nUID:5f1c2a13-basil\r\nSUMMARY:Repot the basil\r\n"
                                 "STATUS:NEEDS-ACTION\r\nDTSTAMP:20261201T090000Z\r\nEND:VTODO\r\n"
                                 "END:VCALENDAR\r\n"));
        showGroceries(0);
        TaskListPaneWidget *page = taskList();
        auto *model = qobject_cast<TaskListModel *>(page->tableView()->model());
        int basil = -1;
        const auto shown = [&] {
            QStringList rows;
            for (int row = 0; row < model->rowCount(); ++row) {
                if (const JVItem *item = model->item(row))
                    rows.append(item->title);
            }
            const bool fetched = std::any_of(
                JVDB::shared().tasksArray().cbegin(), JVDB::shared().tasksArray().cend(),
                [](const JVItem &task) { return task.title == QStringLiteral("Repot the basil"); });
            return QStringLiteral("list %1 shows [%2]; basil fetched: %3")
                .arg(JVData::shared().currentList()
                         ? JVData::shared().currentList()->title.value_or(QString())
                         : QStringLiteral("none"),
                     rows.join(QStringLiteral(", ")),
                     fetched ? QStringLiteral("yes") : QStringLiteral("no"));
        };
        QTRY_VERIFY2_WITH_TIMEOUT(
            [&] {
                // A list made by an earlier row ("Make List from Subtasks") is selected once its
                // change is fetched, which can come after Groceries was shown: show Groceries
                // again.
                if (!JVData::shared().currentList() ||
                    JVData::shared().currentList()->title != QStringLiteral("Groceries")) {
                    selectListNamed(QStringLiteral("Groceries"), 0);
                    return false;
                }
                for (int row = 0; row < model->rowCount(); ++row) {
                    const JVItem *item = model->item(row);
                    if (item && item->title == QStringLiteral("Repot the basil"))
                        return (basil = row) >= 0;
                }
                return false;
            }(),
            qPrintable(shown()), kLoadedWait);
        const QModelIndex at = model->index(basil, 0);
        page->tableView()->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
        page->tableView()->setCurrentIndex(at);
        QTRY_VERIFY(JVData::shared().viewState().currentSelectedItems().size() == 1 &&
                    JVData::shared().viewState().currentSelectedItems().first().title ==
                        QStringLiteral("Repot the basil"));
        Defaults::standard().setBool(QStringLiteral("inWindowTaskDetail"), true);
        window()->splitView()->applyDetailPlacement();
        window()->splitView()->addDetailPane();
        QVERIFY(window()->splitView()->hasDetailPane());
        // The focus mode (a row of the table turns it on) hides the strip.
        for (DetailEditor *editor : window()->findChildren<DetailEditor *>())
            editor->setItemFocusMode(false);
        QuickActionStrip *strip = nullptr;
        const auto shownStrip = [this, &strip] {
            for (QuickActionStrip *candidate : window()->findChildren<QuickActionStrip *>()) {
                if (candidate->isVisible() && !candidate->quickActions().isEmpty())
                    strip = candidate;
            }
            return strip != nullptr;
        };
        QTRY_VERIFY(shownStrip());
        const QList<QVariantMap> &actions = strip->quickActions();
        qsizetype row = -1;
        for (qsizetype i = 0; i < actions.size(); ++i) {
            if (actions.at(i).value(QStringLiteral("identifier")) == QLatin1String("Default9"))
                row = i;
        }
        QVERIFY(row >= 0);
        // Other rows' edits may still be reaching other files: wait for the selected task's own.
        QVERIFY(!JVData::shared().viewState().currentSelectedItems().isEmpty());
        const QByteArray uid =
            "UID:" +
            JVData::shared().viewState().currentSelectedItems().first().identifier.toUtf8();
        const auto selectedFile = [this, &uid] {
            QDirIterator it(m_fixture->root(), {QStringLiteral("*.ics")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : "";
                if (content.contains(uid))
                    return content;
            }
            return QByteArray();
        };
        const QByteArray fileBefore = selectedFile();
        QVERIFY(!fileBefore.isEmpty());
        const QByteArray before = filesHash();
        if (row < strip->shownCount()) {
            const QRect rect = strip->visualRect(strip->model()->index(int(row), 0));
            QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, rect.center());
        } else {
            QMenu *more = strip->overflowMenu();
            QVERIFY(more);
            emit more->aboutToShow();
            QAction *entry = nullptr;
            for (QAction *action : more->actions()) {
                if (action->data().toMap().value(QStringLiteral("identifier")) ==
                    QLatin1String("Default9"))
                    entry = action;
            }
            QVERIFY(entry);
            entry->trigger();
        }
        QTRY_VERIFY_WITH_TIMEOUT(filesHash() != before && selectedFile().contains("#Home"),
                                 kLoadedWait);
    }

    // The new-task sheet's "..." menu offers the quick actions and runs one on the task it
    // composes, before it is added.
    void theNewTaskMenuRunsAQuickAction()
    {
        prepare(Setup::Task);
        QMenu *file = menuBarMenu(QStringLiteral("File"));
        QVERIFY(file);
        emit file->aboutToShow();
        QAction *add = nullptr;
        for (QAction *action : file->actions()) {
            if (plainTitle(action->text()) == QLatin1String("Add New Task"))
                add = action;
        }
        QVERIFY(add);
        add->trigger();
        NewTaskWindow *newTask = nullptr;
        QTRY_VERIFY([&newTask] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *found = qobject_cast<NewTaskWindow *>(widget);
                    found && found->isVisible())
                    newTask = found;
            }
            return newTask != nullptr;
        }());
        NewTaskSheet *sheet = newTask->sheet();
        QVERIFY(sheet && sheet->currentItem());
        // Typed into the title field: the quick action starts from what was typed.
        auto *title = sheet->findChild<QLineEdit *>(QStringLiteral("titleTextField"));
        QVERIFY(title);
        QTest::keyClicks(title, QStringLiteral("Bake a cake"));
        QMenu *menu = sheet->quickActionMenu();
        emit menu->aboutToShow();
        QAction *entry = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->data().toString() == QLatin1String("Default9"))
                entry = action;
        }
        QVERIFY2(entry, "the menu offers no quick actions");
        const QByteArray before = filesHash();
        entry->trigger();
        // The tag goes to the title, or to the notes when "v3TagOnNotes" says so.
        QTRY_VERIFY(sheet->currentItem()->title.contains(QStringLiteral("#Home")) ||
                    sheet->currentItem()->realNotes.contains(QStringLiteral("#Home")));
        QVERIFY2(sheet->currentItem()->title.startsWith(QStringLiteral("Bake a cake")),
                 qPrintable(sheet->currentItem()->title));
        QVERIFY2(title->text().startsWith(QStringLiteral("Bake a cake")),
                 qPrintable(title->text()));
        // Nothing is written before the task is added.
        QCOMPARE(filesHash(), before);
        newTask->close();
    }

    void everyOfferedCommandIsListed()
    {
        prepare(Setup::Task);
        const QList<Command> table = commandTable();
        QStringList unlisted;
        for (const QString &path : offeredPaths()) {
            if (!rowFor(table, path))
                unlisted << path;
        }
        QVERIFY2(unlisted.isEmpty(),
                 qPrintable(QStringLiteral("no row for: ") + unlisted.join(QStringLiteral("; "))));
        prepare(Setup::Board);
        bool owned = false;
        std::unique_ptr<QMenu> menu(hostMenu(QStringLiteral("boardRow"), owned));
        QVERIFY(menu);
        const std::function<void(QMenu *, const QString &)> walk = [&](QMenu *m,
                                                                       const QString &prefix) {
            for (QAction *action : m->actions()) {
                if (action->isSeparator() || !action->isVisible() || !action->isEnabled())
                    continue;
                const QString path = prefix + QLatin1Char('/') + entryName(action);
                if (action->menu())
                    walk(action->menu(), path);
                else if (!rowFor(table, path))
                    unlisted << path;
            }
        };
        walk(menu.get(), QStringLiteral("boardRow"));
        QVERIFY2(unlisted.isEmpty(),
                 qPrintable(QStringLiteral("no row for: ") + unlisted.join(QStringLiteral("; "))));
    }

    // No key of the window's menus and toolbar is one a common window manager or desktop takes
    // for itself (workspaces, window switching, the launcher, the lock screen): the program
    // would never see it.
    void noCommandTakesADesktopsKey()
    {
        prepare(Setup::None);
        static const QList<QKeySequence> desktopKeys = {
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Up),
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down),
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Left),
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Right),
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T),
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L),
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D),
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Delete),
            QKeySequence(Qt::ALT | Qt::Key_Tab),
            QKeySequence(Qt::ALT | Qt::Key_F1),
            QKeySequence(Qt::ALT | Qt::Key_F2),
            QKeySequence(Qt::ALT | Qt::Key_F4),
            QKeySequence(Qt::ALT | Qt::Key_F7),
            QKeySequence(Qt::ALT | Qt::Key_F8),
            QKeySequence(Qt::ALT | Qt::Key_F10)};
        QStringList taken;
        const std::function<void(QMenu *, const QString &)> walk = [&](QMenu *menu,
                                                                       const QString &prefix) {
            open(menu);
            for (QAction *action : menu->actions()) {
                const QString path = prefix + QLatin1Char('/') + entryName(action);
                if (action->menu())
                    walk(action->menu(), path);
                for (const QKeySequence &key : action->shortcuts()) {
                    const bool superKey =
                        key.count() > 0 && key[0].keyboardModifiers().testFlag(Qt::MetaModifier);
                    if (desktopKeys.contains(key) || superKey)
                        taken << path + QStringLiteral(" (") + key.toString() + QLatin1Char(')');
                }
            }
        };
        for (QAction *action : window()->menuBar()->actions()) {
            if (action->menu())
                walk(action->menu(), QStringLiteral("menubar/") + plainTitle(action->text()));
        }
        for (QAction *action : window()->findChildren<QAction *>()) {
            for (const QKeySequence &key : action->shortcuts()) {
                if (desktopKeys.contains(key))
                    taken << entryName(action) + QStringLiteral(" (") + key.toString() +
                                 QLatin1Char(')');
            }
        }
        QVERIFY2(taken.isEmpty(), qPrintable(taken.join(QStringLiteral("; "))));
    }

    // The Window menu's and the sidebar's "Keep Window in Front" check what the window does.
    void keepWindowInFrontMatchesTheWindow()
    {
        prepare(Setup::None);
        const bool before = window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        std::unique_ptr<QMenu> settings(sidebar()->settingsMenu());
        QAction *toggle = actionIn(settings.get(), {QStringLiteral("Keep Window in Front")});
        QVERIFY(toggle);
        QCOMPARE(toggle->isChecked(), before);
        toggle->trigger();
        const bool after = window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        QCOMPARE(after, !before);
        QCOMPARE(Defaults::standard().boolForKey(QStringLiteral("keepWindowInFront")), after);
        QVERIFY(window()->isVisible());
        QMenu *menu = menuBarMenu(QStringLiteral("Window"));
        QAction *item = actionIn(menu, {QStringLiteral("Keep Window in Front")});
        QVERIFY(item);
        QCOMPARE(item->isChecked(), after);
        settings.reset(sidebar()->settingsMenu());
        QCOMPARE(actionIn(settings.get(), {QStringLiteral("Keep Window in Front")})->isChecked(),
                 after);
        item->trigger();
        QCOMPARE(window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint), before);
    }

    // The keys a user types: Alt+T opens the Task menu, where L opens Lists and D is Delete.
    void altTThenLettersOpenListsAndDelete()
    {
        prepare(Setup::Task);
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QAction *remove = window()->findChild<QAction *>(QStringLiteral("deleteCommand"));
        QMenu *task = menuBarMenu(QStringLiteral("Task"));
        QVERIFY(task);
        if (!remove) {
            for (QAction *action : task->actions())
                if (plainTitle(action->text()) == QLatin1String("Delete"))
                    remove = action;
        }
        QVERIFY(remove);
        QTest::keyClick(window(), Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(task->isVisible(), 60000);
        QMenu *lists = task->findChild<QMenu *>(QStringLiteral("listsMenu"));
        QVERIFY(lists);
        QTest::keyClick(task, Qt::Key_L);
        QTRY_VERIFY_WITH_TIMEOUT(lists->isVisible(), 60000);
        QTest::keyClick(lists, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!lists->isVisible(), 60000);
        QSignalSpy deleted(remove, &QAction::triggered);
        QTest::keyClick(task, Qt::Key_D);
        QTRY_COMPARE_WITH_TIMEOUT(deleted.count(), 1, 60000);
        // The question it asks is answered No: nothing is deleted here.
        QMessageBox *question = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((question = window()->findChild<QMessageBox *>()), 60000);
        question->reject();
    }

    // Double-clicking a task row brings its detail forward.
    void doubleClickFocusesTheDetail()
    {
        Defaults::standard().setBool(QStringLiteral("inWindowTaskDetail"), true);
        window()->splitView()->applyDetailPlacement();
        prepare(Setup::Task);
        if (window()->splitView()->hasDetailPane())
            window()->splitView()->toggleItemView();
        QVERIFY(!window()->splitView()->hasDetailPane());
        QAbstractItemView *table = taskList()->tableView();
        const QRect rect = table->visualRect(table->model()->index(taskRow(0), 0));
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rect.center());
        QTRY_VERIFY(window()->splitView()->hasDetailPane());
    }

    // Task -> List shows the new list two seconds later. A list the user chose meanwhile, with
    // a click in the sidebar while the store took the new list in, stays shown when the two
    // seconds are up: the later rows of a user's work do not jump to the new list. Without a
    // choice, the new list is shown.
    void aListChosenAfterTaskToListStaysShown_data()
    {
        QTest::addColumn<QByteArray>("task");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("Work Projects chosen")
            << QByteArray("seeds") << QStringLiteral("Work Projects");
        QTest::newRow("nothing chosen") << QByteArray("bulbs") << QString();
    }

    void aListChosenAfterTaskToListStaysShown()
    {
        // The delayed show of the new list is held until the user's click is done; every other
        // delayed perform runs as it would.
        struct HeldShows : PerformScheduler
        {
            DefaultPerformScheduler others;
            QList<std::function<void()>> shows;
            void perform(QObject *target, const QString &actionName, double seconds,
                         std::function<void()> action) override
            {
                if (actionName == PerformNames::openFav)
                    shows.append(std::move(action));
                else
                    others.perform(target, actionName, seconds, std::move(action));
            }
            void cancel(QObject *target, const QString &actionName) override
            {
                others.cancel(target, actionName);
            }
        };
        const auto held = std::make_shared<HeldShows>();
        const std::unique_ptr<void, void (*)(void *)> restore(
            held.get(), [](void *) { PerformScheduler::install(nullptr); });
        PerformScheduler::install(held);

        QFETCH(QByteArray, task);
        QFETCH(QString, chosen);
        const QString title = QStringLiteral("Sow the ") + QString::fromLatin1(task);
        QVERIFY(m_fixture->write(
            QStringLiteral("personal/groceries/") + QString::fromLatin1(task) +
                QStringLiteral(".ics"),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\nUID:5f1c2a14-" +
                task + "\r\nSUMMARY:" + title.toLatin1() +
                "\r\nDESCRIPTION:[ ] Basil\\n[ ] Thyme\r\nSTATUS:NEEDS-ACTION\r\n"
                "DTSTAMP:20261201T090000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"));
        showGroceries(0);
        QAbstractItemView *table = taskList()->tableView();
        auto *model = qobject_cast<TaskListModel *>(table->model());
        const auto seedsRow = [model, &title] {
            for (int row = 0; row < model->rowCount(); ++row) {
                const JVItem *item = model->item(row);
                if (item && item->title == title)
                    return row;
            }
            return -1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(seedsRow() >= 0, kLoadedWait);
        table->scrollTo(model->index(seedsRow(), 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(model->index(seedsRow(), 0)).center());
        QTRY_VERIFY(JVData::shared().viewState().currentSelectedItems().size() == 1 &&
                    JVData::shared().viewState().currentSelectedItems().first().title == title);

        // Task -> List, clicked in the row's menu.
        bool owned = false;
        std::unique_ptr<QMenu> menu(hostMenu(QStringLiteral("taskRow"), owned));
        QVERIFY(menu);
        QAction *toList = menu->findChild<QAction *>(QStringLiteral("taskToList"));
        QVERIFY(toList);
        menu->popup(table->viewport()->mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        QTest::mouseClick(menu.get(), Qt::LeftButton, {}, menu->actionGeometry(toList).center());
        QTRY_COMPARE(held->shows.size(), 1);
        // The store takes the new list in; the user meanwhile clicks the chosen list.
        QTRY_VERIFY_WITH_TIMEOUT(sidebar()->listTitles().contains(title), kLoadedWait);
        const QString shown = chosen.isEmpty() ? title : chosen;
        if (!chosen.isEmpty()) {
            SidebarView *side = sidebar()->view();
            int row = -1;
            const QList<List> &lists = sidebar()->model()->lists();
            for (int i = 0; i < lists.size(); ++i) {
                if (lists.at(i).title == chosen)
                    row = i;
            }
            QVERIFY(row >= 0);
            const QModelIndex at = side->model()->index(row, 0);
            side->scrollTo(at);
            QTest::mouseClick(side->viewport(), Qt::LeftButton, {}, side->visualRect(at).center());
            QTRY_VERIFY(JVData::shared().currentList() &&
                        JVData::shared().currentList()->title == chosen);
        }

        // The two seconds are up.
        for (const std::function<void()> &show : std::exchange(held->shows, {}))
            show();
        QTRY_VERIFY(JVData::shared().currentList() &&
                    JVData::shared().currentList()->title == shown);
        QCoreApplication::processEvents();
        QCOMPARE(JVData::shared().currentList()->title.value_or(QString()), shown);
        QCOMPARE(
            sidebar()->model()->lists().value(sidebar()->selectedRow()).title.value_or(QString()),
            shown);
    }

    // Waking from sleep (logind's PrepareForSleep(false)) runs the window's activation refresh.
    void wakeRunsTheActivationRefresh()
    {
        auto *watcher = m_app->findChild<SessionWatcher *>();
        QVERIFY(watcher);
        QTRY_VERIFY_WITH_TIMEOUT(!window()->automationCheckPending(), kLoadedWait);
        const int fetches = m_fetches;
        QVERIFY(QMetaObject::invokeMethod(watcher, "prepareForSleep", Q_ARG(bool, true)));
        QVERIFY(QMetaObject::invokeMethod(watcher, "prepareForSleep", Q_ARG(bool, false)));
        QTRY_VERIFY(window()->automationCheckPending());
        QTRY_VERIFY_WITH_TIMEOUT(m_fetches > fetches, kLoadedWait);
    }

    // Help's "Keyboard Shortcuts", opened as a user would (Alt+H, the mnemonic of Jorvane Help,
    // then the topic chosen with the arrow keys), lists every key that an entry of the window's
    // menus shows, each command's every key.
    void helpListsEveryMenuKey()
    {
        prepare(Setup::Task);
        QStringList expected;
        const std::function<void(QMenu *, const QString &)> walk = [&](QMenu *menu,
                                                                       const QString &path) {
            open(menu);
            for (QAction *action : menu->actions()) {
                const QString name = path + QLatin1Char('/') + plainTitle(action->text());
                if (action->menu())
                    walk(action->menu(), name);
                for (const QKeySequence &key : action->shortcuts())
                    expected << name + QLatin1Char('\t') + key.toString(QKeySequence::NativeText);
            }
        };
        for (QAction *action : window()->menuBar()->actions()) {
            if (action->menu())
                walk(action->menu(), plainTitle(action->text()));
        }
        // The favourite of the fixture brings Alt+1 into the Favorites menu.
        QVERIFY(expected.filter(QStringLiteral("Favorites/")).size() >= 1);

        QMenu *help = menuBarMenu(QStringLiteral("Help"));
        QVERIFY(help);
        QAction *helpItem = nullptr;
        for (QAction *action : help->actions())
            if (action->objectName() == QLatin1String("helpWindowAction"))
                helpItem = action;
        QVERIFY(helpItem);
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QTest::keyClick(window(), Qt::Key_H, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(help->isVisible(), 60000);
        const std::optional<QChar> letter = Mnemonics::of(helpItem->text());
        QVERIFY(letter && *letter >= QLatin1Char('a') && *letter <= QLatin1Char('z'));
        QTest::keyClick(help, Qt::Key(Qt::Key_A + (letter->unicode() - 'a')));
        const auto helpWindow = [] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *found = qobject_cast<HelpWindow *>(widget); found && found->isVisible())
                    return found;
            return static_cast<HelpWindow *>(nullptr);
        };
        HelpWindow *shown = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((shown = helpWindow()) != nullptr, 60000);
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QListView *outline = shown->outlineView();
        outline->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(outline->hasFocus(), 60000);
        QTest::keyClick(outline, Qt::Key_Home);
        QTest::keyClick(outline, Qt::Key_Down);
        QTRY_COMPARE_WITH_TIMEOUT(shown->documentName(), HelpTopics::keyboardDocumentName(), 60000);

        // The keys as the window shows them: the first cell of each row of its tables.
        QSet<QString> listed;
        QTextDocument *document = shown->textView()->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            QTextCursor cursor(block);
            QTextTable *table = cursor.currentTable();
            if (!table)
                continue;
            const QTextTableCell cell = table->cellAt(cursor);
            if (cell.column() != 0 || cell.columnSpan() > 1 || table->columns() < 2)
                continue;
            QTextCursor text = cell.firstCursorPosition();
            text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            for (const QString &key : text.selectedText().split(
                     QRegularExpression(QStringLiteral("[\u2028\u2029]")), Qt::SkipEmptyParts))
                listed.insert(key.trimmed());
        }
        QStringList missing;
        for (const QString &entry : std::as_const(expected)) {
            if (!listed.contains(entry.section(QLatin1Char('\t'), 1)))
                missing << entry;
        }
        shown->close();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("; "))));
    }

    // The task row's and the board card's menus speak in words: every entry has a letter and
    // no symbol (an arrow, a writing hand; "+1 Day" keeps its plus), and the quick actions are
    // in the Dates, Priority and Quick Actions submenus, none at the top.
    void rowMenusAreInWords_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("setup");
        QTest::newRow("task row") << QStringLiteral("taskRow") << int(Setup::Task);
        QTest::newRow("board card") << QStringLiteral("boardRow") << int(Setup::Board);
    }

    void rowMenusAreInWords()
    {
        QFETCH(QString, host);
        QFETCH(int, setup);
        prepare(Setup(setup));
        bool owned = false;
        std::unique_ptr<QMenu> keep;
        QMenu *menu = hostMenu(host, owned);
        QVERIFY(menu);
        if (owned)
            keep.reset(menu);
        QStringList faults;
        QSet<QString> groups;
        const std::function<void(QMenu *, const QString &, int)> walk = [&](QMenu *m,
                                                                            const QString &path,
                                                                            int depth) {
            open(m);
            for (QAction *action : m->actions()) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                const QString text = plainTitle(action->text());
                const QString name = path + QLatin1Char('/') + text;
                const bool letter =
                    std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
                const bool symbol = std::any_of(text.begin(), text.end(), [](QChar c) {
                    return c != QLatin1Char('+') && (c.category() == QChar::Symbol_Math ||
                                                     c.category() == QChar::Symbol_Other);
                });
                if (!letter || symbol)
                    faults << name;
                if (depth == 0 &&
                    action->data().toString().startsWith(QLatin1String("quickAction:")))
                    faults << name + QStringLiteral(" (a quick action at the top)");
                if (action->menu()) {
                    if (depth == 0 && action->menu()->objectName().endsWith(QLatin1String("Menu")))
                        groups << text;
                    walk(action->menu(), name, depth + 1);
                }
            }
        };
        walk(menu, host, 0);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        for (const char *group : {"Dates", "Priority", "Quick Actions"})
            QVERIFY2(groups.contains(QLatin1String(group)), group);
    }

    // Last of all: the keyboard's context menu leaves the list's selection unannounced to the
    // tests that would follow it (under investigation).
    // Every menu of the window, each of their submenus and the task row's context menu (opened
    // from the keyboard, Ctrl+O): as each opens, every entry it shows has a mnemonic, none twice
    // in it; only an entry whose every letter another entry has (the user's many quick
    // actions) can have none.
    void everyMenuHasUniqueMnemonics()
    {
        prepare(Setup::Task);
        QStringList faults;
        int menus = 0;
        const std::function<void(QMenu *, const QString &)> check = [&](QMenu *menu,
                                                                        const QString &path) {
            open(menu);
            ++menus;
            QMap<QChar, QString> letters;
            QList<QAction *> without;
            for (QAction *action : menu->actions()) {
                if (action->isSeparator() || !action->isVisible() || action->text().isEmpty() ||
                    qobject_cast<QWidgetAction *>(action))
                    continue;
                const QString name = path + QLatin1Char('/') + plainTitle(action->text());
                const std::optional<QChar> letter = Mnemonics::of(action->text());
                if (!letter)
                    without << action;
                else if (letters.contains(*letter))
                    faults << name + QStringLiteral(": ") + *letter + QStringLiteral(" as ") +
                                  letters.value(*letter);
                else
                    letters.insert(*letter, name);
                if (action->menu())
                    check(action->menu(), name);
            }
            for (QAction *action : std::as_const(without)) {
                const QString text = plainTitle(action->text());
                for (const QChar c : text) {
                    if (c.isLetterOrNumber() && !letters.contains(c.toLower())) {
                        faults << path + QLatin1Char('/') + text + QStringLiteral(": none");
                        break;
                    }
                }
            }
        };
        for (QAction *action : window()->menuBar()->actions()) {
            if (action->menu() && action->isVisible())
                check(action->menu(), QStringLiteral("menubar/") + plainTitle(action->text()));
        }
        TaskListPaneWidget *page = taskList();
        QAbstractItemView *table = page->tableView();
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        QVERIFY(!rows.isEmpty());
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        table->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(table->hasFocus(), 60000);
        QTest::keyClick(table, Qt::Key_O, Qt::ControlModifier);
        QMenu *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = qobject_cast<QMenu *>(QApplication::activePopupWidget())),
                                 60000);
        QCOMPARE(row->objectName(), QStringLiteral("TaskRightClick"));
        check(row, QStringLiteral("taskRow"));
        row->close();
        QVERIFY(menus > 8);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }
};

JV_TEST_MAIN(TestComposedCommands)
#include "tst_composedcommands.moc"
