// SPDX-License-Identifier: GPL-3.0-or-later

// bench_ui [--reminders N] [--events M] [--runs R] [--keep]
//
// The main window as the user meets it, in the process (offscreen), on a generated vdir
// (10,000 reminders and 2,000 events unless told otherwise), with the window of the program
// (`WindowFactory`) and every service of the program installed:
//
//   board of all lists    the board command (Ctrl+0) on All Lists -> the last pixel of the
//                         middle pane painted
//   switch to all lists   a click on All Lists in the sidebar while another list is shown ->
//                         the last pixel of the middle pane painted
//   month view            the Month command (Ctrl+4) on All Lists shown as a list -> the last
//                         pixel of the middle pane painted (List, Ctrl+1, between runs)
//   search, per key       in the search panel (as Ctrl+F opens it, beside the window), one key
//                         of "order printer" typed after the other -> the last pixel of the
//                         panel painted; the field is emptied between runs
//   complete to file      a click on a task's completion circle -> the task's .ics replaced on
//                         disk (seen from a thread of its own), less the waits the program
//                         keeps on purpose (the check's 0.3 s and "v3DelayTimeAfterCompletion")
//
//   floors                the same work done bare, timed the same way: list views (QListView)
//                         of the board's columns' row counts in a horizontal scroll area; a
//                         plain painted month grid of the strip's height over a list view of
//                         the month's rows; the typed text's words matched case-insensitively
//                         against every title and note, per key (matching alone)
//
// With JV_BENCH_ONLY=switch|board|month|search|complete, the other figures are taken once (to
// profile one figure).
//
// "The last pixel painted" is the end of the last paint of a widget of the middle pane before
// the pane stays unpainted for 300 ms. Each figure is the median of the runs (at least 5) with
// its range; the first opening of the board is printed on its own line.

#include "BenchRun.h"
#include "VdirGenerator.h"

#include "app/ApplicationServices.h"
#include "app/MainWindowPaneWidgets.h"
#include "app/WindowFactory.h"
#include "integration/CompositionRoot.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/StoreBridge.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/LocalZone.h"
#include "platform/MemoryTuning.h"
#include "views/BoardColumnView.h"
#include "views/MonthView.h"
#include "window/MainWindow.h"
#include "window/MiddlePane.h"
#include "window/SearchPanel.h"
#include "window/SidebarModel.h"
#include "window/SidebarView.h"
#include "window/SidebarWidget.h"
#include "window/SplitView.h"
#include "window/TaskListModel.h"
#include "window/TaskListPage.h"
#include "window/TaskRowDelegate.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScrollArea>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <memory>
#include <optional>

using namespace jv;

namespace {

QElapsedTimer &benchClock()
{
    static QElapsedTimer clock;
    return clock;
}

double nowMs()
{
    return double(benchClock().nsecsElapsed()) / 1e6;
}

// Notes the end of every paint of a widget inside `watched`.
class PaintClockApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool paint = event->type() == QEvent::Paint;
        const bool result = QApplication::notify(receiver, event);
        if (paint && watched && receiver->isWidgetType()) {
            const auto *widget = static_cast<QWidget *>(receiver);
            if (widget == watched || watched->isAncestorOf(widget))
                lastPaint = nowMs();
        }
        return result;
    }

    QPointer<QWidget> watched;
    double lastPaint = -1;
};

// Runs the event loop until the watched widgets were not painted for `quietMs`; returns the
// time of their last paint after `since`, or nullopt when nothing was painted.
std::optional<double> lastPaintAfter(PaintClockApplication &app, double since, double quietMs = 300)
{
    QTimer tick;
    tick.start(5);
    const double limit = since + 30000;
    while (nowMs() < limit) {
        app.processEvents(QEventLoop::WaitForMoreEvents);
        const double reference = app.lastPaint > since ? app.lastPaint : since;
        if (nowMs() - reference >= quietMs)
            break;
    }
    if (app.lastPaint <= since)
        return std::nullopt;
    return app.lastPaint - since;
}

// The first three fields of /proc/loadavg.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("n/a");
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    return QString::fromLatin1(fields.mid(0, 3).join(' '));
}

void settle(PaintClockApplication &app, int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    app.processEvents();
}

// The file's identity: a write of the store replaces the file (new inode) or changes its time.
struct FileStamp
{
    ino_t inode = 0;
    qint64 modified = 0;
    qint64 size = -1;
    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const QString &path)
{
    struct stat info
    {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_ino, qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            qint64(info.st_size)};
}

int sidebarRowOf(const SidebarWidget &sidebar, const std::function<bool(const List &)> &match)
{
    for (int row = 0; row < sidebar.model()->rowCount(); ++row) {
        if (const List *list = sidebar.model()->list(row); list && match(*list))
            return row;
    }
    return -1;
}

void clickSidebarRow(SidebarWidget &sidebar, int row)
{
    SidebarView *view = sidebar.view();
    const QModelIndex index = sidebar.model()->index(row, 0);
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

// The floor of the month view's strip: a bare grid of the same size, a band of weekday names
// above rows of day cells with their numbers and lines.
class BareMonthGrid : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect area = rect().adjusted(16, 40, -12, 0);
        const int band = 20;
        painter.fillRect(QRect(area.left(), area.top(), area.width(), band), Qt::lightGray);
        for (int column = 0; column < 7; ++column) {
            const int left = area.left() + area.width() * column / 7;
            const int right = area.left() + area.width() * (column + 1) / 7;
            painter.drawText(QRect(left, area.top(), right - left, band), Qt::AlignCenter,
                             QStringLiteral("Mon"));
            for (int row = 0; row < 6; ++row) {
                const int top = area.top() + band + (area.height() - band) * row / 6;
                const int bottom = area.top() + band + (area.height() - band) * (row + 1) / 6;
                painter.drawLine(left, bottom, right, bottom);
                painter.drawText(QRect(left, top + 3, right - left, 24), Qt::AlignCenter,
                                 QString::number(row * 7 + column + 1));
            }
        }
    }
};

// A bare list of `rows` texts, as a plain Qt list view draws them.
QListView *bareList(const QStringList &texts, qsizetype rows, QWidget *parent)
{
    auto *view = new QListView(parent);
    view->setUniformItemSizes(true);
    view->setModel(new QStringListModel(texts.mid(0, rows), view));
    return view;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    for (const char *folder : {"data", "config", "cache", "runtime", "vdir"})
        QDir(home.path()).mkpath(QString::fromLatin1(folder));
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toUtf8());
    qputenv("JORVANE_CALENDAR_ROOT", home.filePath(QStringLiteral("vdir")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchClock().start();
    // The allocator's settings and the zone as the program's own main sets them: without them
    // large blocks are handed out and back differently, and every figure moves.
    MemoryTuning::applyForLargeArrays();
    LocalZone::pin();
    PaintClockApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    bench::BenchRun run = bench::BenchRun::parse(QApplication::arguments(), false);
    if (!run.error.isEmpty()) {
        err << run.error << '\n';
        return 2;
    }
    home.setAutoRemove(!run.keep);

    bench::VdirGenerator::Options options;
    options.reminders = run.reminders;
    options.events = run.events;
    options.now = Clock::currentDateTime();
    bench::VdirGenerator generator(options);
    QString error;
    if (!generator.write(home.filePath(QStringLiteral("vdir")), &error)) {
        err << "bench_ui: " << error << '\n';
        return 1;
    }
    out << "vdir: " << run.reminders << " reminders, " << run.events << " events" << '\n';

    integration::installServices();
    installApplicationServices();
    JVUser::shared().registerDefaults();
    StoreBridge::shared().requestRemindersAccess([](bool, const QString &) {});
    JVData::shared().setup();
    {
        QEventLoop loop;
        QObject::connect(&JVDB::shared(), &JVDB::tasksPublished, &loop, [&loop] {
            if (!JVDB::shared().tasksArray().isEmpty())
                loop.quit();
        });
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        JVDB::shared().refreshData();
        loop.exec();
    }

    std::unique_ptr<QWidget> made(WindowFactory::make(WindowFactory::kMainWindow));
    auto *window = qobject_cast<MainWindow *>(made.get());
    if (!window) {
        err << "bench_ui: no main window\n";
        return 1;
    }
    window->resize(1400, 900);
    window->show();
    settle(app, 1500);
    auto *sidebar = dynamic_cast<SidebarWidget *>(window->splitView()->sidebarWidget());
    auto *page =
        qobject_cast<TaskListPaneWidget *>(window->splitView()->middlePane()->taskListPage());
    if (!sidebar || !page) {
        err << "bench_ui: the window has no sidebar or task list\n";
        return 1;
    }
    app.watched = window->splitView()->middlePane();

    const int allRow =
        sidebarRowOf(*sidebar, [](const List &list) { return list.type == ListType::All; });
    const int otherRow =
        sidebarRowOf(*sidebar, [](const List &list) { return list.type == ListType::Single; });
    if (allRow < 0 || otherRow < 0) {
        err << "bench_ui: no All Lists or other list in the sidebar\n";
        return 1;
    }
    const auto showList = [&](int row) {
        clickSidebarRow(*sidebar, row);
        lastPaintAfter(app, nowMs());
    };
    MiddlePane *middle = window->splitView()->middlePane();
    const auto boardShown = [&] { return middle->currentWidget() == middle->boardPage(); };

    // --- switch to all lists: from another list, in the list view.
    if (boardShown()) {
        window->toggleMidViewAction()->trigger();
        lastPaintAfter(app, nowMs());
    }
    const QByteArray only = qgetenv("JV_BENCH_ONLY");
    const auto phase = [&](const char *name) { return only.isEmpty() || only == name; };
    QList<double> switches;
    for (int i = 0; i < (phase("switch") ? run.runs + 1 : 1); ++i) {
        showList(otherRow);
        const double start = nowMs();
        clickSidebarRow(*sidebar, allRow);
        const std::optional<double> painted = lastPaintAfter(app, start);
        if (painted && i > 0) // the first switch warms the fonts and the store's sorted lists
            switches << *painted;
    }
    const int allRows = page->model().rowCount();

    // --- board of all lists: the board command with All Lists shown as a list.
    QList<double> boards;
    std::optional<double> firstBoard;
    for (int i = 0; i < (phase("board") ? run.runs + 1 : 1); ++i) {
        if (boardShown()) {
            window->toggleMidViewAction()->trigger();
            lastPaintAfter(app, nowMs());
        }
        const double start = nowMs();
        window->toggleMidViewAction()->trigger();
        const std::optional<double> painted = lastPaintAfter(app, start);
        if (!boardShown()) {
            err << "bench_ui: the board command showed no board\n";
            return 1;
        }
        if (i == 0)
            firstBoard = painted;
        else if (painted)
            boards << *painted;
    }
    // The board's columns as shown, for the floor below.
    QList<qsizetype> boardColumnRows;
    for (BoardColumnView *column : middle->boardPage()->findChildren<BoardColumnView *>()) {
        if (column->isVisible())
            boardColumnRows << column->model().rowCount();
    }
    window->toggleMidViewAction()->trigger();
    lastPaintAfter(app, nowMs());

    // --- month view: the View menu's Month command from the list view of All Lists.
    QList<double> months;
    int monthStripHeight = 0;
    qsizetype monthListRows = 0;
    {
        const auto commandOf = [&](int key) -> QAction * {
            for (QAction *action : window->findChildren<QAction *>()) {
                if (action->shortcut() == QKeySequence(Qt::CTRL | key))
                    return action;
            }
            return nullptr;
        };
        QAction *month = commandOf(Qt::Key_4);
        QAction *list = commandOf(Qt::Key_1);
        if (!month || !list) {
            err << "bench_ui: no Month or List command\n";
            return 1;
        }
        showList(allRow);
        for (int i = 0; i < (phase("month") ? run.runs + 1 : 1); ++i) {
            list->trigger();
            lastPaintAfter(app, nowMs());
            const double start = nowMs();
            month->trigger();
            const std::optional<double> painted = lastPaintAfter(app, start);
            const auto shown = window->findChildren<MonthView *>();
            if (std::none_of(shown.cbegin(), shown.cend(),
                             [](const MonthView *view) { return view->isVisible(); })) {
                err << "bench_ui: the Month command showed no month\n";
                return 1;
            }
            if (painted && i > 0) // the first opening lays out the month's cells
                months << *painted;
        }
        for (const MonthView *view : window->findChildren<MonthView *>()) {
            if (view->isVisible())
                monthStripHeight = view->height();
        }
        monthListRows = page->model().rowCount();
        list->trigger();
        lastPaintAfter(app, nowMs());
    }

    // --- search, per key: the panel shown beside the window (its own run until it closes is
    // the program's modal presentation, which a benchmark cannot step through).
    QList<double> searchKeys;
    {
        SearchPanel panel(JVData::shared(), window);
        panel.show();
        lastPaintAfter(app, nowMs());
        app.watched = &panel;
        QLineEdit *field = panel.searchField();
        const QString query = QStringLiteral("order printer");
        for (int i = 0; i < (phase("search") ? run.runs + 1 : 0); ++i) {
            field->clear();
            lastPaintAfter(app, nowMs());
            for (const QChar key : query) {
                const double start = nowMs();
                QTest::keyClicks(field, QString(key));
                const std::optional<double> painted = lastPaintAfter(app, start);
                if (painted && i > 0) // the first query fills the panel's sources
                    searchKeys << *painted;
            }
        }
        panel.close();
        app.watched = window->splitView()->middlePane();
        lastPaintAfter(app, nowMs());
    }

    // --- floors: what bare Qt widgets and a bare match take for the same work, in the same
    // window and way of timing, to give each figure's ratio to what stands in its way.
    QStringList titles;
    for (const JVItem &task : JVDB::shared().tasksArray())
        titles << task.title;
    const auto floorPage = [&](QWidget *floor) {
        showList(allRow);
        const double start = nowMs();
        floor->setParent(middle);
        middle->addWidget(floor);
        middle->setCurrentWidget(floor);
        const std::optional<double> painted = lastPaintAfter(app, start);
        middle->setCurrentWidget(middle->taskListPage());
        middle->removeWidget(floor);
        delete floor;
        lastPaintAfter(app, nowMs());
        return painted;
    };
    // The board: a horizontal scroll area of bare list views of the columns' row counts, 350
    // wide at a pitch of 370.
    QList<double> boardFloors;
    for (int i = 0; i < run.runs + 1 && !boardColumnRows.isEmpty(); ++i) {
        auto *floor = new QScrollArea;
        auto *strip = new QWidget;
        auto *row = new QHBoxLayout(strip);
        row->setContentsMargins(20, 10, 20, 10);
        row->setSpacing(20);
        for (const qsizetype rows : std::as_const(boardColumnRows)) {
            QListView *column = bareList(titles, rows, strip);
            column->setFixedWidth(350);
            row->addWidget(column);
        }
        floor->setWidget(strip);
        floor->setWidgetResizable(true);
        const std::optional<double> painted = floorPage(floor);
        if (painted && i > 0)
            boardFloors << *painted;
    }
    // The month view: a bare grid of the strip's height over a bare list of the month's rows.
    QList<double> monthFloors;
    for (int i = 0; i < run.runs + 1 && monthStripHeight > 0; ++i) {
        auto *floor = new QWidget;
        auto *column = new QVBoxLayout(floor);
        column->setContentsMargins(0, 0, 0, 0);
        auto *grid = new BareMonthGrid(floor);
        grid->setFixedHeight(monthStripHeight);
        column->addWidget(grid);
        column->addWidget(bareList(titles, monthListRows, floor), 1);
        const std::optional<double> painted = floorPage(floor);
        if (painted && i > 0)
            monthFloors << *painted;
    }
    // Search: the typed text's words matched against every task's and event's title and notes
    // (case-insensitively, nothing kept between keys), per key.
    QList<double> searchFloors;
    qsizetype floorMatches = 0; // items the whole text matches (printed, so the loop stays)
    {
        const ItemArray &tasks = JVDB::shared().tasksArray();
        const ItemArray &events = JVDB::shared().eventsArray();
        const QString query = QStringLiteral("order printer");
        for (int i = 0; i < run.runs; ++i) {
            for (qsizetype typed = 1; typed <= query.size(); ++typed) {
                const QStringList words = query.left(typed).split(QLatin1Char(' '));
                const auto holds = [&words](const QString &text) {
                    for (const QString &word : words) {
                        if (!word.isEmpty() && !text.contains(word, Qt::CaseInsensitive))
                            return false;
                    }
                    return true;
                };
                const double start = nowMs();
                qsizetype found = 0;
                for (const ItemArray *items : {&tasks, &events}) {
                    for (const JVItem &item : *items) {
                        if (holds(item.title) || (!item.notes.isEmpty() && holds(item.notes)))
                            ++found;
                    }
                }
                searchFloors << nowMs() - start;
                floorMatches = found;
            }
        }
    }

    // --- complete to file: open tasks of All Lists that do not repeat.
    const double waits =
        300.0 + 1000.0 * double(std::max<qint64>(
                             0, JVUser::shared().integer(SettingsKey::v3DelayTimeAfterCompletion)));
    QList<double> completions;
    QTreeView *table = page->tableView();
    QTimer tick;
    tick.start(1);
    for (int i = 0; i < (phase("complete") ? run.runs : 1); ++i) {
        showList(allRow);
        int row = -1;
        QString path;
        for (int r = 0; r < page->model().rowCount() && row < 0; ++r) {
            const JVItem *item = page->model().item(r);
            if (!item || !item->isTask || item->isCompleted || item->pendingComplete ||
                item->hasRecurrenceRules || item->isFutureRecurring)
                continue;
            const std::optional<bench::GeneratedItem> file =
                generator.find([item](const bench::GeneratedItem &g) {
                    return g.kind == bench::GeneratedItem::Kind::Reminder &&
                           QString::fromUtf8(g.uid) == item->identifier;
                });
            if (!file)
                continue;
            row = r;
            path = file->path;
        }
        if (row < 0) {
            err << "bench_ui: no open task to complete\n";
            break;
        }
        const QModelIndex index = page->model().index(row);
        table->scrollTo(index, QAbstractItemView::PositionAtCenter);
        app.processEvents();
        const QRect rect = table->visualRect(index);
        const QRect check = page->findChild<TaskRowDelegate *>()->checkRect(rect, row);
        const FileStamp before = stampOf(path);
        const double start = nowMs();
        // The file is watched from a thread of its own: the program writes it inside an event
        // handler of this thread, and a check here would only see the file once that handler,
        // and whatever else it goes on to do, has returned.
        std::atomic<double> seen{-1};
        std::atomic<bool> stop{false};
        std::thread watcher([&] {
            while (!stop.load()) {
                if (!(stampOf(path) == before)) {
                    seen = nowMs();
                    return;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, check.center());
        while (nowMs() - start < 20000 && seen.load() < 0)
            app.processEvents(QEventLoop::WaitForMoreEvents);
        stop = true;
        watcher.join();
        std::optional<double> written;
        if (seen.load() >= 0)
            written = seen.load() - start;
        if (!written) {
            err << "bench_ui: the completed task's file was not written within 20 s\n";
            continue;
        }
        completions << *written - waits;
        settle(app, 500);
    }

    out << "load: " << loadAverage() << '\n';
    bench::BenchRun::printFigures(out, "board of all lists", boards);
    bench::BenchRun::printFigure(out, "board of all lists, first opening", firstBoard);
    bench::BenchRun::printFigures(out, "switch to all lists", switches);
    bench::BenchRun::printFigures(out, "month view", months);
    bench::BenchRun::printFigures(out, "search, per key", searchKeys);
    bench::BenchRun::printFigures(out, "complete to file", completions);
    bench::BenchRun::printFigures(out, "board floor (bare list views of the columns)", boardFloors);
    bench::BenchRun::printFigures(out, "month floor (bare month grid over a bare list)",
                                  monthFloors);
    bench::BenchRun::printFigures(out, "search floor (bare match of the text, per key)",
                                  searchFloors);
    out << "search floor, items matching the whole text: " << floorMatches << '\n';
    out << "rows of all lists: " << allRows << '\n';
    window->close();
    const int status = boards.isEmpty() || switches.isEmpty() || completions.isEmpty() ? 1 : 0;
    // Ended as the program ends: the store's work done, then no static destructors. The
    // services installed for the run are statics that outlive the library objects they use
    // (a sound effect after the multimedia cache), and the store's pool may still be writing
    // its index while they go.
    if (calstore::CalendarStore *store = StoreBridge::shared().eventStore())
        store->finishWork(QDeadlineTimer(10000));
    out.flush();
    err.flush();
    if (!run.keep)
        home.remove();
    std::fflush(nullptr);
    ::_exit(status);
}
