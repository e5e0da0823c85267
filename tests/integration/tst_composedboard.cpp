// SPDX-License-Identifier: GPL-3.0-or-later

// The board, the date views and the search of the composed program (the real composition root,
// application services and window factory) on a copy of a fixture vdir, used as a person uses
// them: rows clicked, keys pressed and Edit menu commands chosen in the main window, and the
// calendar files read after.

#include "itemstore/ItemStoreTestSupport.h"

#include "actions/JVAction.h"
#include "app/AppDelegate.h"
#include "app/BoardPaneWidget.h"
#include "app/MainWindowPaneWidgets.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/StoreBridge.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/ViewKind.h"
#include "platform/Clock.h"
#include "platform/DateFormatter.h"
#include "testmain/FixtureCopy.h"
#include "views/BoardColumnTable.h"
#include "views/BoardColumnView.h"
#include "views/BoardPage.h"
#include "views/DateStrip.h"
#include "views/DayView.h"
#include "window/MainWindow.h"
#include "window/MiddlePane.h"
#include "window/SearchPanel.h"
#include "window/SearchResultsModel.h"
#include "window/SidebarModel.h"
#include "window/SplitView.h"
#include "window/TaskListModel.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimeZone>
#include <QTimer>
#include <QTreeView>

using namespace jv;
using namespace jv::test;

// Every wait is for a condition; its bound only has to outlast a loaded machine, where a fetch,
// a write or a window's showing can take many seconds.
constexpr int kLoadedWait = 60000;
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, kLoadedWait)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, kLoadedWait)

namespace {

QByteArray day(int offset)
{
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

QByteArray todo(const QByteArray &uid, const QByteArray &summary, const QByteArray &extra = {})
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\nUID:" + uid +
           "\r\nSUMMARY:" + summary + "\r\nSTATUS:NEEDS-ACTION\r\n" + extra +
           "DTSTAMP:20261201T090000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
}

// The text of a calendar file with its folded lines joined.
QString unfolded(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n "), QString());
}

// How many of the calendar texts are due on the day `offset` days from today, with no time.
int dueOn(const QStringList &texts, int offset)
{
    const QString line = QStringLiteral("\r\nDUE;VALUE=DATE:") + QString::fromLatin1(day(offset)) +
                         QStringLiteral("\r\n");
    return int(std::count_if(texts.cbegin(), texts.cend(),
                             [&line](const QString &text) { return text.contains(line); }));
}

} // namespace

class TestComposedBoard : public QObject
{
    Q_OBJECT

private:
    std::optional<FixtureCopy> m_fixture;
    std::unique_ptr<AppDelegate> m_app;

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

    QString home() const { return m_fixture->path(QStringLiteral("personal/home")); }

    // The texts of the calendar files (of every folder) whose SUMMARY is `title`.
    QStringList filesTitled(const QString &title) const
    {
        QStringList found;
        QDirIterator it(m_fixture->root(), {QStringLiteral("*.ics")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString text = unfolded(it.next());
            if (text.contains(QStringLiteral("\r\nSUMMARY:") + title + QStringLiteral("\r\n")))
                found << text;
        }
        return found;
    }

    // The SUMMARY lines of every calendar file.
    QStringList summaries() const
    {
        QStringList found;
        QDirIterator it(m_fixture->root(), {QStringLiteral("*.ics")}, QDir::Files,
                        QDirIterator::Subdirectories);
        static const QRegularExpression summary(QStringLiteral("\r\nSUMMARY:([^\r]*)"));
        while (it.hasNext()) {
            const QRegularExpressionMatch match = summary.match(unfolded(it.next()));
            if (match.hasMatch())
                found << match.captured(1);
        }
        return found;
    }

    // Selects the list in the sidebar and shows it in `view`.
    void showList(const QString &title, int view)
    {
        SidebarPaneWidget *side = sidebar();
        const QList<List> &lists = side->model()->lists();
        for (int row = 0; row < lists.size(); ++row) {
            if (lists.at(row).title == title)
                side->restoreToTarget(row, view);
        }
        QTRY_VERIFY(JVData::shared().currentList() &&
                    JVData::shared().currentList()->title == title);
        window()->changeView(view);
        QTRY_COMPARE(viewCode(JVData::shared().currentView()), view);
        QCoreApplication::processEvents();
    }

    // The board's column of that title once it shows a card whose title begins with `card`
    // (any card when `card` is empty).
    BoardColumnView *columnWith(const QString &title, const QString &card)
    {
        BoardColumnView *found = nullptr;
        const auto look = [&] {
            BoardPaneWidget *pane = board();
            for (int i = 0; pane && i < pane->columnCount(); ++i) {
                BoardColumnView *column = pane->column(i);
                if (column->titleString() != title)
                    continue;
                if (card.isEmpty() || rowOf(*column, card) >= 0) {
                    found = column;
                    return true;
                }
            }
            return false;
        };
        [[maybe_unused]] const bool shown = QTest::qWaitFor(look, kLoadedWait);
        return found;
    }

    static int rowOf(const BoardColumnView &column, const QString &card)
    {
        for (int row = 0; row < column.itemsArray().size(); ++row) {
            if (column.itemsArray().at(row).title.startsWith(card))
                return row;
        }
        return -1;
    }

    // A click on the card, as a hand gives it: the column's table gets the keyboard and the
    // card becomes the selection.
    void clickCard(BoardColumnView *column, const QString &card)
    {
        QVERIFY(column);
        const int row = rowOf(*column, card);
        QVERIFY2(row >= 0, qPrintable(card));
        QTreeView *table = column->tableView();
        const QModelIndex index = column->model().index(column->tableRow(row));
        table->scrollTo(index);
        const QRect rect = table->visualRect(index);
        QVERIFY(rect.isValid());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
        QTRY_VERIFY(table->hasFocus());
        QTRY_VERIFY(
            !JVData::shared().viewState().currentSelectedItems().isEmpty() &&
            JVData::shared().viewState().currentSelectedItems().constFirst().title.startsWith(
                card));
    }

    // A click on the task list's row of the task whose title begins with `title`.
    void clickTaskRow(const QString &title)
    {
        TaskListPaneWidget *page = taskList();
        QVERIFY(page);
        QAbstractItemView *table = page->tableView();
        QModelIndex found;
        const auto look = [&] {
            QAbstractItemModel *model = table->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row, 0);
                const QString identifier = index.data(TaskListModel::IdentifierRole).toString();
                for (const JVItem &task : JVDB::shared().tasksArray()) {
                    if (!identifier.isEmpty() && task.identifier == identifier &&
                        task.title.startsWith(title))
                        found = index;
                }
            }
            return found.isValid();
        };
        QVERIFY2(QTest::qWaitFor(look, kLoadedWait), qPrintable(title));
        table->scrollTo(found);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(found).center());
        QTRY_VERIFY(table->hasFocus());
        QTRY_VERIFY(
            !JVData::shared().viewState().currentSelectedItems().isEmpty() &&
            JVData::shared().viewState().currentSelectedItems().constFirst().title.startsWith(
                title));
    }

    // The Edit menu's command of that object name, chosen as from the open menu.
    void chooseFromEditMenu(const char *name)
    {
        auto *action = window()->findChild<QAction *>(QString::fromLatin1(name));
        QVERIFY2(action, name);
        QMenu *edit = nullptr;
        for (QAction *entry : window()->menuBar()->actions()) {
            if (entry->menu() && entry->menu()->actions().contains(action))
                edit = entry->menu();
        }
        QVERIFY(edit);
        // The menu decides what is enabled when it opens, then the entry runs.
        emit edit->aboutToShow();
        QVERIFY2(action->isEnabled(), name);
        action->trigger();
        emit edit->aboutToHide();
    }

private slots:
    void initTestCase()
    {
        resetProcessState();
        m_fixture.emplace(QStringLiteral("app/vdir"));
        QVERIFY(m_fixture->write(QStringLiteral("personal/home/displayname"), "Home"));
        QVERIFY(m_fixture->write(QStringLiteral("personal/home/color"), "#3F51B5"));
        QVERIFY(m_fixture->write(
            QStringLiteral("personal/home/journaling.ics"),
            todo("home-journaling", "Journaling", "DUE;VALUE=DATE:" + day(1) + "\r\n")));
        QVERIFY(m_fixture->write(
            QStringLiteral("personal/home/stretching.ics"),
            todo("home-stretching", "Stretching", "DUE;VALUE=DATE:" + day(1) + "\r\n")));
        QVERIFY(m_fixture->write(
            QStringLiteral("personal/home/plants.ics"),
            todo("home-plants", "Water the plants", "DUE;VALUE=DATE:" + day(0) + "\r\n")));
        QVERIFY(m_fixture->write(QStringLiteral("personal/home/batteries.ics"),
                                 todo("home-batteries", "Buy batteries",
                                      "DESCRIPTION:#Home\r\nX-FIXTURE-NOTE:kept as it is\r\n")));
        // Errands: two date-only tasks, two undated ones (milk made first, so it leads them) and
        // one due tomorrow.
        QVERIFY(m_fixture->write(QStringLiteral("personal/errands/displayname"), "Errands"));
        QVERIFY(m_fixture->write(QStringLiteral("personal/errands/color"), "#4CAF50"));
        const QList<std::pair<QByteArray, QByteArray>> errands = {
            {"rent", todo("errands-rent", "Pay rent", "DUE;VALUE=DATE:" + day(3) + "\r\n")},
            {"books",
             todo("errands-books", "Return the books", "DUE;VALUE=DATE:" + day(5) + "\r\n")},
            {"milk", todo("errands-milk", "Buy milk", "CREATED:20261201T080000Z\r\n")},
            {"bread", todo("errands-bread", "Buy bread", "CREATED:20261201T090000Z\r\n")},
            {"letter",
             todo("errands-letter", "Post the letter", "DUE;VALUE=DATE:" + day(1) + "\r\n")}};
        for (const auto &[name, text] : errands)
            QVERIFY(m_fixture->write(
                QStringLiteral("personal/errands/%1.ics").arg(QString::fromLatin1(name)), text));
        // The family calendar: dinner tonight, and a night shift from 22:00 yesterday into today.
        const QByteArray dinner = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:family-dinner\r\nSUMMARY:Dinner with Sam"
                                  "\r\nDTSTART:" +
                                  day(0) + "T180000\r\nDTEND:" + day(0) +
                                  "T193000\r\nDTSTAMP:20261201T090000Z\r\nEND:VEVENT\r\n"
                                  "END:VCALENDAR\r\n";
        QVERIFY(m_fixture->write(QStringLiteral("personal/family/dinner.ics"), dinner));
        const auto event = [](const QByteArray &uid, const QByteArray &summary,
                              const QByteArray &start, const QByteArray &end) -> QByteArray {
            return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:" +
                   uid + "\r\nSUMMARY:" + summary + "\r\nDTSTART:" + start + "\r\nDTEND:" + end +
                   "\r\nDTSTAMP:20261201T090000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        };
        QVERIFY(m_fixture->write(
            QStringLiteral("personal/family/night.ics"),
            event("family-night", "Night shift", day(-1) + "T220000", day(0) + "T020000")));
        // The same night in UTC and with the zone named, as other programs write it.
        const auto utc = [](int offset, int hour) {
            return QDateTime(QDate::currentDate().addDays(offset), QTime(hour, 0))
                .toUTC()
                .toString(QStringLiteral("yyyyMMddTHHmmssZ"))
                .toLatin1();
        };
        QVERIFY(m_fixture->write(
            QStringLiteral("personal/family/night-utc.ics"),
            event("family-night-utc", "Night shift in UTC", utc(-1, 22), utc(0, 2))));
        const QByteArray zone = QTimeZone::systemTimeZoneId();
        QVERIFY(m_fixture->write(QStringLiteral("personal/family/night-zone.ics"),
                                 event("family-night-zone", "Night shift in its zone",
                                       day(-1) + "T220000", day(0) + "T020000")
                                     .replace("DTSTART:", QByteArray("DTSTART;TZID=" + zone + ":"))
                                     .replace("DTEND:", QByteArray("DTEND;TZID=" + zone + ":"))));
        // A shift every night since three days ago: last night's runs into today.
        QVERIFY(m_fixture->write(
            QStringLiteral("personal/family/nightly.ics"),
            event("family-nightly", "Nightly shift", day(-3) + "T230000", day(-2) + "T030000")
                .replace("DTSTAMP:", "RRULE:FREQ=DAILY;COUNT=3\r\nDTSTAMP:")));
        // Four hours from 22:00 yesterday, written as a length instead of an end.
        QVERIFY(m_fixture->write(
            QStringLiteral("personal/family/night-duration.ics"),
            event("family-night-duration", "Night shift of four hours", day(-1) + "T220000",
                  day(0) + "T020000")
                .replace(QByteArray("DTEND:" + day(0) + "T020000"), "DURATION:PT4H")));
        // The same night written in the zones of colleagues elsewhere: in London it ends at
        // 01:00 today, in New York it is still yesterday evening.
        const auto zoned = [](const QByteArray &zoneId, int offset, int hour) -> QByteArray {
            const QTimeZone there(zoneId);
            return QByteArray("TZID=" + zoneId + ":") +
                   QDateTime(QDate::currentDate().addDays(offset), QTime(hour, 0))
                       .toTimeZone(there)
                       .toString(QStringLiteral("yyyyMMddTHHmmss"))
                       .toLatin1();
        };
        for (const QByteArray &zoneId :
             {QByteArray("Europe/London"), QByteArray("America/New_York")}) {
            const QByteArray city = zoneId == "Europe/London" ? "London" : "New York";
            QVERIFY(m_fixture->write(
                QStringLiteral("personal/family/night-%1.ics")
                    .arg(QString::fromLatin1(city).toLower().remove(QLatin1Char(' '))),
                event("family-night-" + city.toLower().replace(' ', '-'), "Night shift in " + city,
                      "@S", "@E")
                    .replace("DTSTART:@S", QByteArray("DTSTART;" + zoned(zoneId, -1, 22)))
                    .replace("DTEND:@E", QByteArray("DTEND;" + zoned(zoneId, 0, 2)))));
        }
        QVERIFY(m_fixture->write(
            QStringLiteral("personal/family/vigil.ics"),
            event("family-vigil", "Vigil", day(-1) + "T230000", day(1) + "T003000")));
        calstore::CalendarStore::Options options;
        options.root = m_fixture->root();
        StoreBridge::setStoreOptions(options);

        m_app = std::make_unique<AppDelegate>();
        m_app->willFinishLaunching(nullptr);
        m_app->finishLaunching();
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window(), kLoadedWait));
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window(), kLoadedWait));
        QTRY_VERIFY_WITH_TIMEOUT(sidebar()->listTitles().contains(QStringLiteral("Home")),
                                 kLoadedWait);
        QTRY_VERIFY_WITH_TIMEOUT(JVDB::shared().tasksArray().size() >= 11, kLoadedWait);
        // The tag order the tag board shows as columns, tags written in the notes.
        JVUser::shared().setValue(SettingsKey::v3Tags,
                                  QVariantList{QStringLiteral("#Home"), QStringLiteral("#Later")});
        JVUser::shared().setValue(SettingsKey::v3TagOnNotes, true);
    }

    void cleanupTestCase()
    {
        if (m_app)
            m_app->prepareForTermination();
        m_app.reset();
        JVAction::reset();
        resetProcessState();
        m_fixture.reset();
    }

    // A card copied on the board by date and pasted into the Today column makes one more task:
    // the files hold it once due tomorrow and once due today, and nothing is made of the card's
    // text. By the keys and by the Edit menu.
    void boardPasteGivesTheCopyTheColumnsDay_data()
    {
        QTest::addColumn<bool>("keys");
        QTest::addColumn<QString>("card");
        QTest::newRow("Ctrl+C, Ctrl+V") << true << "Journaling";
        QTest::newRow("Edit > Copy, Edit > Paste") << false << "Stretching";
    }

    void boardPasteGivesTheCopyTheColumnsDay()
    {
        QFETCH(bool, keys);
        QFETCH(QString, card);

        const qsizetype before = filesTitled(card).size();
        QCOMPARE(before, 1);
        const QStringList titlesBefore = summaries();
        showList(QStringLiteral("Home"), 10);
        clickCard(columnWith(QStringLiteral("Tomorrow"), card), card);
        BoardColumnView *source = columnWith(QStringLiteral("Tomorrow"), card);
        if (keys)
            QTest::keyClick(source->tableView(), Qt::Key_C, Qt::ControlModifier);
        else
            chooseFromEditMenu("copyAction");
        QVERIFY(!QGuiApplication::clipboard()->text().isEmpty());

        BoardColumnView *today = columnWith(QStringLiteral("Today"), QStringLiteral("Water"));
        clickCard(today, QStringLiteral("Water"));
        if (keys) {
            // The key is the board's: the window's Paste shortcut does not take it first.
            auto *windowPaste = window()->findChild<QAction *>(QStringLiteral("pasteIntoList"));
            QVERIFY(windowPaste);
            QSignalSpy taken(windowPaste, &QAction::triggered);
            QTest::keyClick(today->tableView(), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(taken.count(), 0);
        } else {
            chooseFromEditMenu("pasteIntoList");
        }

        QTRY_COMPARE(filesTitled(card).size(), 2);
        QTRY_COMPARE(dueOn(filesTitled(card), 0), 1);
        QCOMPARE(dueOn(filesTitled(card), 1), 1);
        // No other file came.
        QStringList titlesAfter = summaries();
        titlesAfter.removeOne(card);
        QCOMPARE(titlesAfter.size(), titlesBefore.size());
    }

    // On the board by tag, a card moved to the next tag column (Alt+Right) stands in that one
    // column: its old tag of the tag order goes, the new one comes, the rest of the file stays.
    void tagColumnReplacesTheOrderedTags()
    {
        showList(QStringLiteral("Home"), 13);
        const QString batteries = QStringLiteral("Buy batteries");
        clickCard(columnWith(QStringLiteral("#Home"), batteries), batteries);
        QTest::keyClick(columnWith(QStringLiteral("#Home"), batteries)->tableView(), Qt::Key_Right,
                        Qt::AltModifier);
        const QString path = home() + QStringLiteral("/batteries.ics");
        QTRY_VERIFY(unfolded(path).contains(QStringLiteral("#Later")));
        const QString text = unfolded(path);
        QVERIFY2(!text.contains(QStringLiteral("#Home")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("X-FIXTURE-NOTE:kept as it is")));
        QVERIFY(columnWith(QStringLiteral("#Later"), batteries));
    }

    // A task moved into a dated place by the keys (Alt+Up in the list, Alt+Left on the board by
    // date) takes a day and no alarm: an undated task as a date-only one does.
    void taskMovedToADayGetsNoAlarm_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("key");
        QTest::newRow("list, undated, Alt+Up") << 0 << "Buy milk"
                                               << "milk" << int(Qt::Key_Up);
        QTest::newRow("list, date-only, Alt+Up") << 0 << "Return the books"
                                                 << "books" << int(Qt::Key_Up);
        QTest::newRow("board, undated, Alt+Left to Later") << 10 << "Buy bread"
                                                           << "bread" << int(Qt::Key_Left);
        QTest::newRow("board, date-only, Alt+Left to Today") << 10 << "Post the letter"
                                                             << "letter" << int(Qt::Key_Left);
    }

    void taskMovedToADayGetsNoAlarm()
    {
        QFETCH(int, view);
        QFETCH(QString, task);
        QFETCH(QString, file);
        QFETCH(int, key);
        const QString path =
            m_fixture->path(QStringLiteral("personal/errands/") + file + QStringLiteral(".ics"));
        static const QRegularExpression dueLine(QStringLiteral("\r\nDUE[;:][^\r]*"));
        const QString dueBefore = dueLine.match(unfolded(path)).captured();
        showList(QStringLiteral("Errands"), view);
        QWidget *target = nullptr;
        if (view == 0) {
            clickTaskRow(task);
            target = taskList()->tableView();
        } else {
            BoardColumnView *column = columnWith(dueBefore.isEmpty() ? QStringLiteral("No Due Date")
                                                                     : QStringLiteral("Tomorrow"),
                                                 task);
            clickCard(column, task);
            target = column->tableView();
        }
        if (QTest::currentTestFailed())
            return;
        QTest::keyClick(target, Qt::Key(key), Qt::AltModifier);
        QTRY_VERIFY(dueLine.match(unfolded(path)).hasMatch() &&
                    dueLine.match(unfolded(path)).captured() != dueBefore);
        const QString text = unfolded(path);
        QVERIFY2(text.contains(QStringLiteral("\r\nDUE;VALUE=DATE:")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("BEGIN:VALARM")), qPrintable(text));
    }

    // Ctrl+F, a word typed: the event's row gives its start as its time, not its end.
    void searchRowShowsTheEventsStart()
    {
        showList(QStringLiteral("All Lists"), 0);
        // The panel runs modally until it is closed: what the user does in it happens in its
        // loop, and it is closed once the row is read (or when it never comes).
        QString subtitle;
        bool typed = false;
        QDeadlineTimer bound(kLoadedWait);
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            SearchPanel *panel = nullptr;
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *found = qobject_cast<SearchPanel *>(widget); found && found->isVisible())
                    panel = found;
            if (!panel)
                return;
            if (!typed) {
                typed = true;
                QTest::keyClicks(panel->searchField(), QStringLiteral("Dinner"));
                return;
            }
            SearchResultsModel *results = panel->resultsModel();
            for (int i = 0; i < results->rowCount(); ++i)
                if (results->index(i).data().toString() == QStringLiteral("Dinner with Sam"))
                    subtitle = results->index(i).data(SearchResultsModel::SubtitleRole).toString();
            if (!subtitle.isEmpty() || bound.hasExpired())
                panel->close();
        });
        poll.start(50);
        QTest::keyClick(window(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(!subtitle.isEmpty() || bound.hasExpired());
        poll.stop();
        QVERIFY2(typed, "no search panel");
        const DateFormatter &formatter = JVFormatter::shared().dateTimeFormatter();
        const QDate today = QDate::currentDate();
        QVERIFY2(subtitle.endsWith(formatter.string(QDateTime(today, QTime(18, 0)))),
                 qPrintable(subtitle));
        QVERIFY2(!subtitle.contains(formatter.string(QDateTime(today, QTime(19, 30)))),
                 qPrintable(subtitle));
    }

    // An event from the evening before into today touches today, and so is in it: in the day's
    // list, as a bar of the day view from the day's start, in the board's Today column. The one
    // that ended at 02:00 with past events shown; with the settings as they come, while it is
    // still running (looked at at 00:30 or 01:00), however its file writes its times: floating,
    // in UTC, in a zone where it ends yesterday, or as a length. Once over, it leaves today
    // unless past events are shown.
    void eventFromYesterdayIsInToday_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("pastShown");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("view");
        QTest::addColumn<double>("endHour"); // where its bar ends in the day view
        QTest::addColumn<QTime>("now");      // the time of day it is looked at; none: the clock's
        QTest::addColumn<bool>("shown");
        const struct
        {
            QString event;
            bool pastShown;
            double endHour;
            QTime now;
            bool shown = true;
        } events[] = {{QStringLiteral("Night shift"), true, 2, {}},
                      {QStringLiteral("Night shift in UTC"), true, 2, {}},
                      {QStringLiteral("Night shift in its zone"), true, 2, {}},
                      {QStringLiteral("Nightly shift"), true, 3, {}},
                      {QStringLiteral("Vigil"), false, 24, {}},
                      {QStringLiteral("Night shift of four hours"), true, 2, {}},
                      {QStringLiteral("Night shift in London"), true, 2, {}},
                      {QStringLiteral("Night shift in New York"), true, 2, {}},
                      // Still running, with the settings as they come.
                      {QStringLiteral("Night shift"), false, 2, QTime(1, 0)},
                      {QStringLiteral("Night shift"), false, 2, QTime(0, 30)},
                      {QStringLiteral("Night shift in UTC"), false, 2, QTime(0, 30)},
                      {QStringLiteral("Night shift in its zone"), false, 2, QTime(1, 0)},
                      {QStringLiteral("Nightly shift"), false, 3, QTime(2, 30)},
                      {QStringLiteral("Night shift of four hours"), false, 2, QTime(1, 0)},
                      {QStringLiteral("Night shift in London"), false, 2, QTime(0, 30)},
                      {QStringLiteral("Night shift in New York"), false, 2, QTime(1, 0)},
                      // Over, with completed tasks hidden and past events not shown: left out
                      // of today as every meeting that ended.
                      {QStringLiteral("Night shift"), false, 2, QTime(3, 0), false},
                      {QStringLiteral("Night shift of four hours"), false, 2, QTime(3, 0), false},
                      {QStringLiteral("Night shift in New York"), false, 2, QTime(3, 0), false}};
        for (const auto &[event, pastShown, endHour, now, shown] : events) {
            const QByteArray name =
                event.toUtf8() + (now.isValid()
                                      ? QByteArray(" at " + now.toString(u"HH:mm").toLatin1())
                                      : QByteArray());
            QTest::newRow(QByteArray(name + ", Today list").constData())
                << event << pastShown << "Today" << 0 << endHour << now << shown;
            QTest::newRow(QByteArray(name + ", day view").constData())
                << event << pastShown << "All Lists" << 1 << endHour << now << shown;
            QTest::newRow(QByteArray(name + ", Today's day view").constData())
                << event << pastShown << "Today" << 1 << endHour << now << shown;
            QTest::newRow(QByteArray(name + ", board by date").constData())
                << event << pastShown << "All Lists" << 10 << endHour << now << shown;
            QTest::newRow(QByteArray(name + ", Today's board").constData())
                << event << pastShown << "Today" << 10 << endHour << now << shown;
        }
    }

    void eventFromYesterdayIsInToday()
    {
        QFETCH(QString, event);
        QFETCH(bool, pastShown);
        QFETCH(QString, list);
        QFETCH(int, view);
        QFETCH(double, endHour);
        QFETCH(QTime, now);
        QFETCH(bool, shown);
        std::optional<ScopedManualClock> clock;
        if (now.isValid())
            clock.emplace(QDateTime(QDate::currentDate(), now));
        JVUser::shared().setValue(SettingsKey::v3AlwaysShowPastEvents, pastShown);
        showList(list, view);
        const auto holds = [](const QList<JVItem> &items, const QString &title) {
            return std::any_of(items.cbegin(), items.cend(), [&title](const JVItem &item) {
                return !item.isTask && item.title == title;
            });
        };
        // Tonight's dinner is in today whatever the hour: once it is there, today is drawn.
        const QString dinner = QStringLiteral("Dinner with Sam");
        if (view == 10) {
            BoardColumnView *column = columnWith(QStringLiteral("Today"), shown ? event : dinner);
            QVERIFY(column);
            QCOMPARE(rowOf(*column, event) >= 0, shown);
        } else {
            QTRY_VERIFY(holds(taskList()->itemsArray(), shown ? event : dinner));
            QCOMPARE(holds(taskList()->itemsArray(), event), shown);
        }
        if (view == 1) {
            auto *strip = window()->findChild<DateStrip *>();
            QVERIFY(strip);
            QTRY_VERIFY(strip->dayView()->isVisible());
            // Its bar runs from the day's start, as the event began before it.
            const auto drawn = [strip](double from, double to) {
                for (const DayView::EventBar &bar : strip->dayView()->eventBars())
                    if (qFuzzyCompare(1 + bar.span.start, 1 + from / 24) &&
                        qFuzzyCompare(bar.span.end, to / 24))
                        return true;
                return false;
            };
            QTRY_VERIFY(drawn(shown ? 0 : 18, shown ? endHour : 19.5));
            QCOMPARE(drawn(0, endHour), shown);
        }
    }

    // The program runs through midnight: the evening's event that goes on past it is, after
    // the day changed, in the new today's day view from the day's start and in the board's
    // Today column.
    void aNightRunningThroughMidnightStaysInTheNewDay()
    {
        JVUser::shared().setValue(SettingsKey::v3AlwaysShowPastEvents, false);
        const QDate today = QDate::currentDate();
        ScopedManualClock clock(QDateTime(today, QTime(23, 30)));
        const QString title = QStringLiteral("Late shift");
        QVERIFY(m_fixture->write(
            QStringLiteral("personal/family/late.ics"),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n"
            "UID:family-late\r\nSUMMARY:Late shift\r\nDTSTART:" +
                day(0) + "T220000\r\nDTEND:" + day(1) +
                "T020000\r\nDTSTAMP:20261201T090000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
        showList(QStringLiteral("All Lists"), 1);
        auto *strip = window()->findChild<DateStrip *>();
        QVERIFY(strip);
        const auto drawn = [strip](double from, double to) {
            for (const DayView::EventBar &bar : strip->dayView()->eventBars())
                if (qFuzzyCompare(1 + bar.span.start, 1 + from / 24) &&
                    qFuzzyCompare(bar.span.end, to / 24))
                    return true;
            return false;
        };
        QTRY_VERIFY(drawn(22, 24));

        // The day changes while the program runs (its timer looks at the clock each minute).
        clock.set(QDateTime(today.addDays(1), QTime(1, 0)));
        QTRY_COMPARE_WITH_TIMEOUT(JVData::shared().currentDate(),
                                  std::optional<QDateTime>(today.addDays(1).startOfDay()),
                                  kLoadedWait + 60000);
        QTRY_VERIFY(drawn(0, 2));
        showList(QStringLiteral("All Lists"), 10);
        QVERIFY(columnWith(QStringLiteral("Today"), title));
    }
};

JV_TEST_MAIN(TestComposedBoard)
#include "tst_composedboard.moc"
