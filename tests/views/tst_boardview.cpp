// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "support/RecordingTaskEdits.h"
#include "window/TaskListTestSupport.h"
#include "window/WiredSession.h"

#include "actions/EngineTaskEdits.h"
#include "actions/JVAction.h"
#include "model/JVUser.h"
#include "platform/Defaults.h"
#include "views/BoardColumnTable.h"
#include "views/BoardColumnView.h"
#include "views/BoardDropRules.h"
#include "views/BoardPage.h"
#include "window/PaneState.h"
#include "window/TaskClipboard.h"
#include "window/TaskDropRules.h"
#include "window/TaskListTheme.h"
#include "window/TaskRowDelegate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QToolTip>

using namespace jv;
using namespace jv::test;

namespace {

// Thursday 17 December 2026, mid-morning.
const QDateTime kNow(QDate(2026, 12, 17), QTime(10, 30));

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList icsFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name);
}

std::optional<List> listTitled(const QString &title)
{
    for (const List &list : JVDB::shared().listsArray()) {
        if (list.title == title)
            return list;
    }
    return std::nullopt;
}

int rowTitled(const BoardColumnView &column, const QString &title)
{
    for (int row = 0; row < column.itemsArray().size(); ++row) {
        if (column.itemsArray().at(row).title.startsWith(title))
            return row;
    }
    return -1;
}

} // namespace

// The board on a copied vdir: a drag between columns writes the column's value to the file,
// the arrow keys step across columns, pasted lines become tasks with one commit, and the
// printed board lists the items in column order with every field as text.
class TestBoardView : public QObject
{
    Q_OBJECT

private:
    std::optional<FixtureCopy> m_fixture;
    std::optional<StoreSession> m_session;
    std::unique_ptr<BoardPage> m_board;
    // The program's edits (the edit engine's), and those a board of a test may be handed in
    // their place.
    EngineTaskEdits m_engineEdits;
    std::optional<RecordingTaskEdits> m_recording;

    void advance(double seconds)
    {
        settle();
        m_session->advance(seconds);
        settle();
    }

    QString folder(const char *name) const
    {
        return m_fixture->path(QStringLiteral("personal/") + QLatin1String(name));
    }

    BoardPage &openBoard(const QString &listTitle, ViewKind view, const QString &memo = {},
                         TaskEdits *edits = nullptr)
    {
        std::optional<List> list = listTitled(listTitle);
        if (!list)
            qFatal("no list %s", qPrintable(listTitle));
        list->memo = memo;
        showList(*list, view);
        m_board = std::make_unique<BoardPage>(JVData::shared(), edits ? *edits : m_engineEdits);
        m_board->resize(1200, 700);
        m_board->show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(m_board.get());
        m_board->refreshItems();
        return *m_board;
    }

    BoardColumnView *columnTitled(const QString &title) const
    {
        for (int i = 0; i < m_board->columnCount(); ++i) {
            if (m_board->column(i)->titleString() == title)
                return m_board->column(i);
        }
        return nullptr;
    }

private slots:
    void init()
    {
        resetProcessState();
        m_fixture.emplace(QStringLiteral("views/board"));
        launchWiredSession(m_session, m_fixture->root(), kNow);
    }

    void cleanup()
    {
        m_board.reset();
        m_recording.reset();
        JVAction::reset();
        m_session.reset();
        m_fixture.reset();
        resetProcessState();
    }

    // A column of many rows measures those on screen and near them; a row far below has its
    // item's kept height or an estimate until it is scrolled into view, and then its own. An
    // edited row and a change of the fonts are measured again.
    void rowsAreMeasuredWhenTheyComeIntoView()
    {
        const auto &stored = JVDB::shared().tasksArray();
        QVERIFY(!stored.isEmpty());
        const QString longTitle = QStringLiteral(
            "Sort the winter clothes into the boxes under the stairs and take the rest to the "
            "collection point before the end of the month, and ask the neighbours for boxes");
        const auto columnWith = [&](int longRow) {
            BoardColumnData data;
            data.title = QStringLiteral("Many");
            for (int i = 0; i < 400; ++i) {
                JVItem item = stored.at(0);
                item.identifier = QStringLiteral("many-%1").arg(i);
                item.title =
                    i == longRow || i == 350 ? longTitle : QStringLiteral("Task %1").arg(i);
                item.realNotes.clear();
                item.notes.clear();
                item.subtasks.clear();
                data.items << item;
            }
            return data;
        };
        TaskListTheme theme;
        theme.titleFont = QApplication::font();
        theme.detailFont = QApplication::font();
        BoardColumnView column(JVData::shared(), m_engineEdits, theme);
        // One width throughout: the scroll bar neither comes nor goes.
        column.tableView()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        column.resize(350, 600);
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        column.setUpColumn(columnWith(-1), {});
        column.tableView()->viewport()->repaint();
        QTreeView *table = column.tableView();
        auto *delegate = column.findChild<TaskRowDelegate *>();
        QVERIFY(delegate);
        const int width = table->columnWidth(0);
        const auto shownHeight = [&](int itemRow) {
            return table->visualRect(column.model().index(column.tableRow(itemRow))).height();
        };
        const int far = column.tableRow(350);
        const int shortHeight = shownHeight(0);
        QCOMPARE(shortHeight, delegate->exactHeight(column.tableRow(0), width));
        QCOMPARE(shownHeight(350), shortHeight);
        const int longHeight = delegate->exactHeight(far, width);
        QVERIFY2(longHeight > shortHeight, qPrintable(QString::number(longHeight)));

        table->scrollTo(column.model().index(far));
        table->viewport()->repaint();
        QCOMPARE(shownHeight(350), longHeight);

        // An edit of a row on screen: measured again, not taken from before.
        table->scrollToTop();
        column.setUpColumn(columnWith(0), {});
        table->viewport()->repaint();
        QCOMPARE(shownHeight(0), longHeight);

        // Larger fonts: every row on screen measured again.
        theme.titleFont.setPointSizeF(theme.titleFont.pointSizeF() * 2);
        theme.detailFont.setPointSizeF(theme.detailFont.pointSizeF() * 2);
        column.setUpColumn(columnWith(0), {});
        table->viewport()->repaint();
        QVERIFY2(shownHeight(1) > shortHeight, qPrintable(QString::number(shownHeight(1))));
        QCOMPARE(shownHeight(1), delegate->exactHeight(column.tableRow(1), width));
    }

    // A card whose title goes on past its last line ends that line with an ellipsis and shows
    // the whole title in its tooltip, so two cards cut at the same word are told apart there.
    // A card whose title fits has no tooltip.
    void aCutCardTitleShowsWholeInItsTooltip()
    {
        const auto &stored = JVDB::shared().tasksArray();
        QVERIFY(!stored.isEmpty());
        QString start = QStringLiteral("Return the parcel");
        for (int i = 0; i < 30; ++i)
            start += QStringLiteral(" and ask the shop for a receipt");
        const QStringList titles = {start + QStringLiteral(" <1>"), start + QStringLiteral(" <2>"),
                                    QStringLiteral("Call the shop")};
        BoardColumnData data;
        data.title = QStringLiteral("Parcels");
        for (int i = 0; i < titles.size(); ++i) {
            JVItem item = stored.at(0);
            item.identifier = QStringLiteral("parcel-%1").arg(i);
            item.title = titles.at(i);
            item.realNotes.clear();
            item.notes.clear();
            item.subtasks.clear();
            data.items << item;
        }
        TaskListTheme theme;
        theme.titleFont = QApplication::font();
        theme.detailFont = QApplication::font();
        BoardColumnView column(JVData::shared(), m_engineEdits, theme);
        column.resize(300, 900);
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        column.setUpColumn(data, {});
        QTreeView *table = column.tableView();
        table->viewport()->repaint();
        auto *delegate = column.findChild<TaskRowDelegate *>();
        QVERIFY(delegate);
        for (int i = 0; i < titles.size(); ++i) {
            const int row = column.tableRow(i);
            const QModelIndex index = column.model().index(row);
            table->scrollTo(index);
            table->viewport()->repaint();
            QToolTip::hideText();
            QTRY_VERIFY(!QToolTip::isVisible());
            const QPoint point = table->visualRect(index).center();
            QHelpEvent help(QEvent::ToolTip, point, table->viewport()->mapToGlobal(point));
            QCoreApplication::sendEvent(table->viewport(), &help);
            const bool cut = i < 2;
            QCOMPARE(delegate->isTitleElided(row, table->columnWidth(0)), cut);
            if (cut) {
                QTRY_VERIFY(QToolTip::isVisible());
                QCOMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(),
                         titles.at(i));
            } else {
                QVERIFY(!QToolTip::isVisible());
            }
        }
        QToolTip::hideText();
    }

    // The list rule of a hand-made move (a card moved within its column, on the board by list
    // or a board whose list sorts by list): alone in a column, the task takes the column's list
    // when the list sorts first by list; between neighbours it takes the list of the one above
    // (else below), except where, sorting by list second, its own list already lies between
    // theirs in the list order. "dndListOff" keeps the list. Lists by their place in the
    // store's list order: 0 the earlier of Errands and Inbox, 1 the later; -1 none.
    void listRuleOfAMove_data()
    {
        QTest::addColumn<QString>("primary"); // the list's first sort key
        QTest::addColumn<bool>("listOff");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("above");
        QTest::addColumn<int>("below");
        QTest::addColumn<int>("section"); // the column's list; -1 a title of no list
        QTest::addColumn<int>("movedTo"); // the list written; -1 none
        QTest::addColumn<bool>("stop");
        const QString list = QStringLiteral("listOrder");
        const QString date = QStringLiteral("dateA");
        QTest::newRow("alone, by list: the column's list")
            << list << false << 0 << -1 << -1 << 1 << 1 << true;
        QTest::newRow("alone, by list, a title of no list")
            << list << false << 0 << -1 << -1 << -1 << -1 << false;
        QTest::newRow("alone, by list, list moves off")
            << list << true << 0 << -1 << -1 << 1 << -1 << false;
        QTest::newRow("alone, by date first") << date << false << 0 << -1 << -1 << 1 << -1 << false;
        QTest::newRow("by list: the list of the one above")
            << list << false << 0 << 1 << 0 << -1 << 1 << false;
        QTest::newRow("by list: the one below when none is above")
            << list << false << 0 << -1 << 1 << -1 << 1 << false;
        QTest::newRow("by list, the same list above")
            << list << false << 1 << 1 << 0 << -1 << -1 << false;
        QTest::newRow("by list, list moves off, still the neighbour's")
            << list << true << 0 << 1 << -1 << -1 << 1 << false;
        QTest::newRow("by date: already after the list above, settled")
            << date << false << 1 << 0 << -1 << -1 << -1 << true;
        QTest::newRow("by date: before the list below, settled")
            << date << false << 0 << -1 << 1 << -1 << -1 << true;
        QTest::newRow("by date: ahead of the list above, takes it")
            << date << false << 0 << 1 << -1 << -1 << 1 << false;
        QTest::newRow("by date, list moves off: kept")
            << date << true << 0 << 1 << -1 << -1 << -1 << false;
    }

    void listRuleOfAMove()
    {
        QFETCH(QString, primary);
        QFETCH(bool, listOff);
        QFETCH(int, item);
        QFETCH(int, above);
        QFETCH(int, below);
        QFETCH(int, section);
        QFETCH(int, movedTo);
        QFETCH(bool, stop);

        // The two lists of tasks in the store's list order, and a task of each.
        QStringList titles;
        QList<JVItem> tasks;
        for (const QString &identifier : JVDB::shared().listOrder()) {
            const QString title = JVDB::shared().listTitleForIdentifier(identifier);
            if (title != QLatin1String("Errands") && title != QLatin1String("Inbox"))
                continue;
            titles << title;
            for (const JVItem &task : JVDB::shared().tasksArray()) {
                if (task.calendarJVIdentifier == identifier) {
                    tasks << task;
                    break;
                }
            }
        }
        QCOMPARE(titles.size(), 2);
        QCOMPARE(tasks.size(), 2);
        Defaults::standard().setValue(settingsKeyName(SettingsKey::dndListOff), listOff);
        List all;
        all.type = ListType::All;
        all.reminderCalendars = QStringList();
        all.sorts = QStringList{primary, QStringLiteral("sort")};

        RecordingTaskEdits edits;
        JVItem moved = tasks.at(item);
        const TaskDropRules::ListResult result = TaskDropRules::dropItemByList(
            edits, &all, moved, above >= 0 ? &tasks.at(above) : nullptr,
            below >= 0 ? &tasks.at(below) : nullptr,
            section >= 0 ? titles.at(section) : QStringLiteral("Nowhere"));
        const QStringList expected =
            movedTo >= 0
                ? QStringList{QStringLiteral("changeList ") + tasks.at(item).externalIdentifier +
                              QLatin1Char(' ') + titles.at(movedTo)}
                : QStringList();
        QCOMPARE(edits.lines(), expected);
        QCOMPARE(result.stop, stop);
        QCOMPARE(result.listChanged, movedTo >= 0);
        Defaults::standard().removeObjectForKey(settingsKeyName(SettingsKey::dndListOff));
    }

    // The tag rule of a hand-made move, over the tag order #home, #town (tags in the title):
    // "No Tags" takes every tag of the order off and lets the next key decide; a tag column of
    // a list sorted first by tag gives the column's tags in place of the others of the order,
    // and settles the task when it is alone there; sorting by tag later, the task takes the
    // tags of the order that its neighbour above (else below) holds. Tags outside the order,
    // and a longer word that starts with a tag, are left as they are; the tags taken off go
    // before the new ones are appended, so no gap is left in the title.
    void tagRuleOfAMove_data()
    {
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("above"); // a neighbour's title; empty: none
        QTest::addColumn<QString>("below");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("after"); // the task's title after the rule
        QTest::addColumn<bool>("stop");
        const QString tag = QStringLiteral("tag");
        const QString date = QStringLiteral("dateA");
        QTest::newRow("No Tags takes the order's tags off") << tag << "Plants #garden #home #town"
                                                            << "Bread"
                                                            << ""
                                                            << "No Tags"
                                                            << "Plants #garden" << false;
        QTest::newRow("No Tags, sorting by date") << date << "Plants #home"
                                                  << ""
                                                  << ""
                                                  << "No Tags"
                                                  << "Plants" << false;
        QTest::newRow("No Tags leaves a longer word") << tag << "Plants #homework"
                                                      << ""
                                                      << ""
                                                      << "No Tags"
                                                      << "Plants #homework" << false;
        QTest::newRow("a tag column, alone: replaced, settled") << tag << "Plants #home"
                                                                << ""
                                                                << ""
                                                                << "#town"
                                                                << "Plants #town" << true;
        QTest::newRow("a tag column between neighbours: replaced, next key")
            << tag << "Plants #home"
            << "Stamps #town"
            << ""
            << "#town"
            << "Plants #town" << false;
        QTest::newRow("a column of two tags") << tag << "Plants"
                                              << ""
                                              << ""
                                              << "#home, #town"
                                              << "Plants #home #town" << true;
        QTest::newRow("the column's tag kept, the other taken off") << tag << "Plants #town #home"
                                                                    << ""
                                                                    << ""
                                                                    << "#town"
                                                                    << "Plants #town" << true;
        QTest::newRow("by date: the tags of the one above") << date << "Plants #garden #home"
                                                            << "Stamps #town"
                                                            << "Bread #home"
                                                            << "#home"
                                                            << "Plants #garden #town" << false;
        QTest::newRow("by date: the order's later tag taken off before the earlier is added")
            << date << "Plants #town"
            << "Bread #home"
            << ""
            << "#home"
            << "Plants #home" << false;
        QTest::newRow("by date: the one below when none is above") << date << "Plants"
                                                                   << ""
                                                                   << "Stamps #town #home"
                                                                   << "#home"
                                                                   << "Plants #home #town" << false;
        QTest::newRow("by date, alone: nothing") << date << "Plants #home"
                                                 << ""
                                                 << ""
                                                 << "#town"
                                                 << "Plants #home" << false;
    }

    void tagRuleOfAMove()
    {
        QFETCH(QString, primary);
        QFETCH(QString, title);
        QFETCH(QString, above);
        QFETCH(QString, below);
        QFETCH(QString, section);
        QFETCH(QString, after);
        QFETCH(bool, stop);

        JVUser::shared().setValue(SettingsKey::v3TagOnNotes, false);
        std::optional<List> inbox = listTitled(QStringLiteral("Inbox"));
        QVERIFY(inbox);
        inbox->tags = QStringList{QStringLiteral("#home"), QStringLiteral("#town")};
        inbox->sorts = QStringList{primary, QStringLiteral("sort")};
        const auto taskTitled = [](const QString &text) {
            JVItem task = JVDB::shared().tasksArray().constFirst();
            task.title = text;
            task.notes.clear();
            task.realNotes.clear();
            task.remindersTags.clear();
            task.subtasks.clear();
            return task;
        };
        JVItem moved = taskTitled(title);
        const JVItem up = taskTitled(above);
        const JVItem down = taskTitled(below);
        const bool settled =
            TaskDropRules::dropItemByTag(&*inbox, moved, above.isEmpty() ? nullptr : &up,
                                         below.isEmpty() ? nullptr : &down, section);
        QCOMPARE(moved.title, after);
        QCOMPARE(settled, stop);
    }

    // A task dragged from "High Priority" to "Low Priority" gets priority 9 in its own file,
    // which keeps what it held besides.
    void dragBetweenColumnsWritesTheColumnsValue()
    {
        BoardPage &board = openBoard(QStringLiteral("Inbox"), ViewKind::BoardByPriority);
        BoardColumnView *high = columnTitled(QStringLiteral("High Priority"));
        BoardColumnView *low = columnTitled(QStringLiteral("Low Priority"));
        QVERIFY(high && low);
        const int row = rowTitled(*high, QStringLiteral("Call the plumber"));
        QVERIFY(row >= 0);
        std::unique_ptr<QMimeData> data(high->mimeDataForRows({row}));
        QVERIFY(data);
        const BoardDropRules::Place place{0, false};
        QCOMPARE(low->validateDrop(*data, place, true), Qt::CopyAction);
        // A drag from another program is never taken.
        QCOMPARE(low->validateDrop(*data, place, false), Qt::IgnoreAction);
        QVERIFY(!low->acceptDrop(*data, place, false));
        QVERIFY(low->acceptDrop(*data, place, true));
        advance(5);
        m_session->refresh();
        const QByteArray written = readFile(folder("inbox") + QStringLiteral("/plumber.ics"));
        QVERIFY2(written.contains("PRIORITY:9"), written.constData());
        QVERIFY(written.contains("X-FIXTURE-NOTE:kept as it is"));
        QVERIFY(readFile(folder("inbox") + QStringLiteral("/invoice.ics")).contains("PRIORITY:1"));
        board.refreshItems();
        QVERIFY(rowTitled(*columnTitled(QStringLiteral("Low Priority")),
                          QStringLiteral("Call the plumber")) >= 0);
    }

    // Right skips the empty columns; with a memo column, Left from the first task column goes
    // to the lists sidebar.
    void arrowKeysStepAcrossColumns()
    {
        // No Priority, High, Mid, Low: the two middle ones are empty for the errands.
        JVUser::shared().setValue(SettingsKey::boardPriorityType, 2);
        BoardPage &board =
            openBoard(QStringLiteral("Errands"), ViewKind::BoardByPriority, QStringLiteral("Memo"));
        QVERIFY(board.hasMemoColumn());
        QCOMPARE(board.column(0)->titleString(), QStringLiteral("List Memo"));
        QCOMPARE(board.column(1)->titleString(), QStringLiteral("No Priority"));
        QCOMPARE(board.column(4)->titleString(), QStringLiteral("Low Priority"));
        QVERIFY(board.column(2)->itemsArray().isEmpty());
        QVERIFY(board.column(3)->itemsArray().isEmpty());

        board.focusBoard();
        QCOMPARE(board.selectedColumn(), 1);
        QCOMPARE(JVData::shared().viewState().currentSelectedItems().size(), 1);
        QTest::keyClick(board.column(1)->tableView(), Qt::Key_Right);
        QCOMPARE(board.selectedColumn(), 4);
        QCOMPARE(JVData::shared().viewState().currentSelectedItems().first().priority, 9);
        QTest::keyClick(board.column(4)->tableView(), Qt::Key_Right);
        QCOMPARE(board.selectedColumn(), 4);

        QTest::keyClick(board.column(4)->tableView(), Qt::Key_Left);
        QCOMPARE(board.selectedColumn(), 1);
        int sidebar = 0;
        connect(&board, &BoardPage::focusListPaneRequested, this, [&sidebar] { ++sidebar; });
        QTest::keyClick(board.column(1)->tableView(), Qt::Key_Left);
        QCOMPARE(sidebar, 1);

        // Escape empties the selection and every column's table.
        QTest::keyClick(board.column(1)->tableView(), Qt::Key_Escape);
        QVERIFY(JVData::shared().viewState().currentSelectedItems().isEmpty());
        QCOMPARE(board.selectedColumn(), -1);
    }

    // A selection the view state announces from elsewhere (the search, the task list, the
    // detail editor) is shown in the column that holds the task, and only there.
    void announcedSelectionIsShownInItsColumn()
    {
        JVUser::shared().setValue(SettingsKey::boardPriorityType, 2);
        BoardPage &board = openBoard(QStringLiteral("Errands"), ViewKind::BoardByPriority);
        BoardColumnView *none = columnTitled(QStringLiteral("No Priority"));
        BoardColumnView *low = columnTitled(QStringLiteral("Low Priority"));
        QVERIFY(none && low);
        QVERIFY(!none->itemsArray().isEmpty() && !low->itemsArray().isEmpty());
        QCOMPARE(board.selectedColumn(), -1);

        ViewState &state = JVData::shared().viewState();
        state.setCurrentSelectedItems({low->itemsArray().first()});
        QVERIFY(low->hasSelectedRow());
        QVERIFY(!none->hasSelectedRow());

        state.setCurrentSelectedItems({none->itemsArray().first()});
        QVERIFY(none->hasSelectedRow());
        QVERIFY(!low->hasSelectedRow());
    }

    // Lines of text pasted into a column become tasks of the list, a second apart, with one
    // commit at the end; blank lines are left out and the others trimmed.
    void pastedLinesBecomeTasksWithOneCommit()
    {
        BoardPage &board = openBoard(QStringLiteral("Inbox"), ViewKind::BoardByPriority);
        BoardColumnView *none = columnTitled(QStringLiteral("No Priority"));
        QVERIFY(none);
        const QStringList before = icsFiles(folder("inbox"));
        QApplication::clipboard()->setText(QStringLiteral("a\n\n  b "));
        none->paste();
        advance(0.5);
        QCOMPARE(icsFiles(folder("inbox")), before);
        advance(1.0);
        const QStringList after = icsFiles(folder("inbox"));
        QCOMPARE(after.size(), before.size() + 2);
        QStringList summaries;
        for (const QString &name : after) {
            if (before.contains(name))
                continue;
            const QString text = QString::fromUtf8(readFile(folder("inbox") + u'/' + name));
            for (const QString &line : text.split(QStringLiteral("\r\n"))) {
                if (line.startsWith(QStringLiteral("SUMMARY:")))
                    summaries << line.mid(8);
            }
        }
        summaries.sort();
        QCOMPARE(summaries, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        Q_UNUSED(board);
    }

    // More than twenty lines ask first; cancelling adds nothing.
    void manyPastedLinesAskFirst()
    {
        openBoard(QStringLiteral("Inbox"), ViewKind::BoardByPriority);
        BoardColumnView *none = columnTitled(QStringLiteral("No Priority"));
        QVERIFY(none);
        QStringList lines;
        for (int i = 0; i < 21; ++i)
            lines << QStringLiteral("Line %1").arg(i);
        const QStringList before = icsFiles(folder("inbox"));
        QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
        none->paste();
        auto *ask = m_board->findChild<QMessageBox *>(QStringLiteral("pasteManyLines"));
        QVERIFY(ask);
        ask->button(QMessageBox::Cancel)->click();
        advance(30);
        QCOMPARE(icsFiles(folder("inbox")), before);
    }

    // The printed board lists the items column after column, and a title holding markup
    // prints as its text.
    void printedBoardListsItemsInColumnOrder()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        BoardPage &board = openBoard(QStringLiteral("Errands"), ViewKind::BoardByDate);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("board.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        BoardPrinting::Options options;
        options.leftMargin = 36.0;
        board.printWithOptions(options, printer);
        QCOMPARE(Defaults::standard().doubleForKey(QStringLiteral("leftMarginPrint")), 36.0);

        QProcess run;
        run.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(run.waitForFinished(30000));
        // Compatibility forms undo the ligatures the PDF's fonts use ("ﬃ").
        const QString text = QString::fromUtf8(run.readAllStandardOutput())
                                 .normalized(QString::NormalizationForm_KC);
        QVERIFY2(text.contains(QStringLiteral("<script>alert(1)</script>")), qPrintable(text));
        qsizetype at = -1;
        for (const JVItem &item : board.itemsArray()) {
            const qsizetype found = text.indexOf(item.title, at + 1);
            QVERIFY2(found > at, qPrintable(item.title + QStringLiteral(" in: ") + text));
            at = found;
        }
        QCOMPARE(board.itemsArray().size(), 3);
        QVERIFY(!text.contains(QStringLiteral("Tomorrow")));
    }

    // A task dropped onto another with the remembered choice "move" asks nothing: half a
    // second later it is gone and the target holds it as an open subtask. With "copy" it
    // stays. With no choice the question comes, and Return cancels.
    void taskDroppedOntoTask_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("sourceKept");
        QTest::addColumn<bool>("subtaskAdded");
        QTest::newRow("move") << 2 << false << true;
        QTest::newRow("copy") << 1 << true << true;
        QTest::newRow("ask, Return cancels") << 0 << true << false;
    }
    void taskDroppedOntoTask()
    {
        QFETCH(int, option);
        QFETCH(bool, sourceKept);
        QFETCH(bool, subtaskAdded);
        Defaults::standard().setInteger(QStringLiteral("dndTaskToTaskOption"), option);
        openBoard(QStringLiteral("Inbox"), ViewKind::BoardByPriority);
        BoardColumnView *high = columnTitled(QStringLiteral("High Priority"));
        QVERIFY(high);
        const int source = rowTitled(*high, QStringLiteral("Send the invoice"));
        const int target = rowTitled(*high, QStringLiteral("Call the plumber"));
        QVERIFY(source >= 0 && target >= 0);
        std::unique_ptr<QMimeData> data(high->mimeDataForRows({source}));
        const BoardDropRules::Place place{target, true};
        QCOMPARE(high->validateDrop(*data, place, true), Qt::LinkAction);
        QVERIFY(high->acceptDrop(*data, place, true));
        if (option == 0) {
            QMessageBox *prompt = high->openPrompt();
            QVERIFY(prompt);
            QCOMPARE(prompt->informativeText(),
                     QStringLiteral("Send the invoice \u2192 Call the plumber #home"));
            QTest::keyClick(prompt, Qt::Key_Return);
        } else {
            QVERIFY(!high->openPrompt());
        }
        advance(0.6);
        advance(5);
        m_session->refresh();
        QCOMPARE(QFile::exists(folder("inbox") + QStringLiteral("/invoice.ics")), sourceKept);
        const QByteArray plumber = readFile(folder("inbox") + QStringLiteral("/plumber.ics"));
        QCOMPARE(plumber.contains("Send the invoice"), subtaskAdded);
        QVERIFY(plumber.contains("X-FIXTURE-NOTE:kept as it is"));
    }

    // "Complete" of the row menu completes every target task, also one scrolled out of view.
    void menuCompletesEveryTarget()
    {
        JVUser::shared().setValue(SettingsKey::v3DelayTimeAfterCompletion, 0);
        BoardPage &board = openBoard(QStringLiteral("Inbox"), ViewKind::BoardByPriority);
        BoardColumnView *high = columnTitled(QStringLiteral("High Priority"));
        QVERIFY(high);
        high->resize(350, 60); // one row in view
        high->selectItemRows({0, 1});
        QMenu menu;
        high->buildContextMenu(&menu, 0, false);
        QCOMPARE(menu.actions().first()->text(), QStringLiteral("Complete"));
        high->runMenuEntry(QStringLiteral("complete"));
        advance(5);
        advance(5);
        m_session->refresh();
        QVERIFY(readFile(folder("inbox") + QStringLiteral("/plumber.ics"))
                    .contains("STATUS:COMPLETED"));
        QVERIFY(readFile(folder("inbox") + QStringLiteral("/invoice.ics"))
                    .contains("STATUS:COMPLETED"));
        QVERIFY(readFile(folder("inbox") + QStringLiteral("/book.ics")).contains("NEEDS-ACTION"));
        Q_UNUSED(board);
    }

    // The board's gestures ask the edits it was handed, with the card and the value the
    // gesture gives it: the keys, a drop on another column, the row menu, the check box and a
    // paste of a copied card. Nothing reaches the files by another road.
    void gesturesGoThroughTheHandedEdits_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QStringList>("calls");
        // One call on the plumber's card, as the recording keeps it.
        const auto plumber = [](const char *operation, const char *value) {
            return QStringList{QString::fromLatin1(operation) +
                               QStringLiteral(" | Call the plumber #home | ") +
                               QString::fromLatin1(value)};
        };
        QTest::newRow("Space completes the card")
            << QStringLiteral("space") << plumber("checkTask", "true");
        QTest::newRow("Ctrl+Delete deletes it without asking")
            << QStringLiteral("ctrl+delete") << plumber("deleteTask", "");
        QTest::newRow("Alt+Right gives it the next column's priority")
            << QStringLiteral("alt+right") << plumber("changePriority", "5");
        QTest::newRow("a drop on Low Priority gives it priority 9")
            << QStringLiteral("drop") << plumber("changePriority", "9");
        QTest::newRow("Complete of the row menu")
            << QStringLiteral("menu") << plumber("checkTask", "true");
        QTest::newRow("the check box")
            << QStringLiteral("check box") << plumber("checkTask", "true");
        QTest::newRow("a copied card pasted into Low Priority")
            << QStringLiteral("paste") << plumber("addCopiedTask", "Low Priority");
    }
    void gesturesGoThroughTheHandedEdits()
    {
        QFETCH(QString, gesture);
        m_recording.emplace();
        openBoard(QStringLiteral("Inbox"), ViewKind::BoardByPriority, {}, &*m_recording);
        BoardColumnView *high = columnTitled(QStringLiteral("High Priority"));
        BoardColumnView *low = columnTitled(QStringLiteral("Low Priority"));
        QVERIFY(high && low);
        const int row = rowTitled(*high, QStringLiteral("Call the plumber"));
        QVERIFY(row >= 0);
        const QStringList files = icsFiles(folder("inbox"));
        const QByteArray before = readFile(folder("inbox") + QStringLiteral("/plumber.ics"));
        high->selectItemRows({row});
        QTreeView *table = high->tableView();
        if (gesture == QLatin1String("space")) {
            QTest::keyClick(table, Qt::Key_Space);
        } else if (gesture == QLatin1String("ctrl+delete")) {
            QTest::keyClick(table, Qt::Key_Delete, Qt::ControlModifier);
        } else if (gesture == QLatin1String("alt+right")) {
            QTest::keyClick(table, Qt::Key_Right, Qt::AltModifier);
        } else if (gesture == QLatin1String("drop")) {
            std::unique_ptr<QMimeData> data(high->mimeDataForRows({row}));
            QVERIFY(data);
            QVERIFY(low->acceptDrop(*data, {0, false}, true));
        } else if (gesture == QLatin1String("menu")) {
            QMenu menu;
            high->buildContextMenu(&menu, row, false);
            high->runMenuEntry(QStringLiteral("complete"));
        } else if (gesture == QLatin1String("check box")) {
            auto *delegate = high->findChild<TaskRowDelegate *>();
            QVERIFY(delegate);
            emit delegate->checkClicked(high->tableRow(row));
        } else if (gesture == QLatin1String("paste")) {
            QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
            low->paste();
        } else {
            QFAIL(qPrintable(gesture));
        }
        QStringList calls;
        for (const RecordingTaskEdits::Call &call : std::as_const(m_recording->calls))
            calls << call.operation + QStringLiteral(" | ") + call.title + QStringLiteral(" | ") +
                         call.value().toString();
        QTEST(calls, "calls");
        advance(5);
        m_session->refresh();
        QCOMPARE(icsFiles(folder("inbox")), files);
        QCOMPARE(readFile(folder("inbox") + QStringLiteral("/plumber.ics")), before);
    }

    // The memo column stands first, with one row and no count; the counts popover sums up
    // the board.
    void memoColumnAndCounts()
    {
        BoardPage &board = openBoard(QStringLiteral("Inbox"), ViewKind::BoardByPriority,
                                     QStringLiteral("Bins on Monday"));
        QVERIFY(board.hasMemoColumn());
        BoardColumnView *memo = board.column(0);
        QVERIFY(memo->isMemo());
        QCOMPARE(memo->countLabel()->text(), QString());
        QCOMPARE(memo->model().rowCount(), 1);
        QVERIFY(!memo->footer()->isVisible());
        QCOMPARE(board.column(1)->countLabel()->text(),
                 QString::number(board.column(1)->itemsArray().size()));
        board.showCountsPopover();
        QVERIFY(board.countsPopover());
        QCOMPARE(board.countsPopover()->text(), QStringLiteral("Tasks: 5"));
        board.hideCountsPopover();
        QVERIFY(!board.countsPopover()->isVisible());
    }
};

JV_TEST_MAIN(TestBoardView)
#include "tst_boardview.moc"
