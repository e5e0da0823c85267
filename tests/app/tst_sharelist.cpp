// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "window/WiredSession.h"

#include "actions/JVAction.h"
#include "app/MainWindowPaneWidgets.h"
#include "app/WindowFactory.h"
#include "itemstore/JVData.h"
#include "testmain/FixtureCopy.h"
#include "window/MainWindow.h"
#include "window/MiddlePane.h"
#include "window/SidebarModel.h"
#include "window/SplitView.h"
#include "window/TaskListModel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeView>

using namespace jv;
using namespace jv::test;

namespace {

// Drives the window by its own controls from launch to clipboard: it walks the sidebar to a
// fitting list, writes a memo, and uses Share and Copy. The texts expected in the copy are read
// from the rows on screen through printableRows(), so they follow the fixture and are not spelled
// out here. init() and cleanup() build and take down the folder, the session and the window around
// each test. The moment is fixed so that lists depending on the date do not change with the day of
// the run.
const QDateTime kNow(QDate(2026, 12, 17), QTime(10, 30));

} // namespace

// The real main window on a copied calendar folder: the toolbar's Share of a list, then Copy,
// puts a styled text beside the plain one that holds what the list shows: its memo, its
// section titles and, where it shows tasks of several lists, their list names.
class TestShareList : public QObject
{
    Q_OBJECT

private:
    std::optional<FixtureCopy> m_fixture;
    std::optional<StoreSession> m_session;
    std::unique_ptr<QWidget> m_window;

    MainWindow *window() const { return qobject_cast<MainWindow *>(m_window.get()); }
    SidebarPaneWidget *sidebar() const
    {
        return qobject_cast<SidebarPaneWidget *>(window()->splitView()->sidebarWidget());
    }
    TaskListPaneWidget *taskList() const
    {
        // Null when the middle pane holds something other than this kind of task list, so callers
        // check the result.
        return dynamic_cast<TaskListPaneWidget *>(window()->splitView()->middlePane()->taskList());
    }

    // The shown rows' section titles and the lists of their tasks.
    static QStringList sectionTitles(const QList<PageEntry> &rows)
    {
        QStringList titles;
        // Sections without a text are left out: an empty string is contained in any text, so
        // looking for it would prove nothing.
        for (const PageEntry &row : rows)
            if (row.kind == PageEntry::Kind::Section && !row.text.isEmpty())
                titles << row.text;
        return titles;
    }
    static QSet<QString> listNames(const QList<PageEntry> &rows)
    {
        // A set holds each list name once, so a size above 1 means tasks of at least two lists.
        QSet<QString> names;
        for (const PageEntry &row : rows)
            if (row.kind == PageEntry::Kind::Item && row.item.isTask)
                names.insert(row.item.calendarTitle);
        return names;
    }

private slots:
    void init()
    {
        resetProcessState();
        // The copy has to exist first, because the session is launched on its folder.
        m_fixture.emplace(QStringLiteral("app/vdir"));
        launchWiredSession(m_session, m_fixture->root(), kNow);
    }

    void cleanup()
    {
        // Takes things down in the reverse order of their making: the window goes before the
        // session it shows, and the session before the folder it was launched on.
        m_window.reset();
        JVAction::reset();
        m_session.reset();
        m_fixture.reset();
        resetProcessState();
    }

    void copyOfASharedListHoldsWhatTheListShows()
    {
        m_window.reset(WindowFactory::make(WindowFactory::kMainWindow));
        QVERIFY(window());
        window()->show();
        m_session->advance(0.1);
        QTRY_VERIFY(sidebar() && !sidebar()->model()->lists().isEmpty());

        // A list of the sidebar that shows sections of tasks from more than one list.
        TaskListPaneWidget *page = nullptr;
        const QList<List> lists = sidebar()->model()->lists();
        for (int row = 0; row < lists.size() && !page; ++row) {
            const List &list = lists.at(row);
            // Folders, blank rows and rows without a type are skipped, since the loop goes on to
            // wait until the chosen row is the current list.
            if (!list.type || *list.type == ListType::Folder || *list.type == ListType::Blank)
                continue;
            sidebar()->restoreToTarget(row, 0);
            // The rows may only be read once the selection has arrived; before that they could
            // still be those of the previous list.
            QTRY_VERIFY(JVData::shared().currentList() &&
                        JVData::shared().currentList()->identifier == list.identifier);
            m_session->advance(0.5);
            QCoreApplication::processEvents();
            TaskListPaneWidget *shown = taskList();
            // Both conditions are needed: without section titles, or with tasks of one list only,
            // the checks at the end would have too little to look for.
            if (shown && !sectionTitles(shown->printableRows()).isEmpty() &&
                listNames(shown->printableRows()).size() > 1)
                page = shown;
        }
        QVERIFY2(page, "no list shows sections of tasks from several lists");

        // A memo, typed into the list's memo sheet.
        page->editListMemo();
        QDialog *memoSheet = nullptr;
        // The search is repeated inside the wait, so the pointer is set as soon as the sheet and
        // its field exist.
        QTRY_VERIFY((memoSheet = page->window()->findChild<QDialog *>()) &&
                    memoSheet->findChild<QPlainTextEdit *>(QStringLiteral("memoField")));
        auto *field = memoSheet->findChild<QPlainTextEdit *>(QStringLiteral("memoField"));
        // Selecting everything makes the typed text replace a memo that the list may already have.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("Bring the receipts"));
        QTest::mouseClick(memoSheet->findChild<QPushButton *>(QStringLiteral("save")),
                          Qt::LeftButton);
        m_session->advance(0.5);
        // The memo has to be among the shown rows before sharing, and it comes first, above the
        // sections.
        QTRY_VERIFY(page->printableRows().constFirst().kind == PageEntry::Kind::Memo);

        QToolBar *bar = window()->findChild<QToolBar *>();
        QAction *share = window()->findChild<QAction *>(QStringLiteral("share"));
        QVERIFY(bar && share && bar->widgetForAction(share));
        // Emptied first, so that the HTML found later can only come from this copy.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(bar->widgetForAction(share), Qt::LeftButton);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) &&
                    menu->objectName() == QStringLiteral("shareMenu"));
        // Triggering the action directly does not close the popup, which is why the menu is closed
        // at the end.
        menu->findChild<QAction *>(QStringLiteral("shareCopy"))->trigger();
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data && data->hasHtml());
        QTextDocument document;
        // Reading the HTML back through a document removes the tags and resolves escaped
        // characters, so a title with an ampersand, for example, can be compared as plain text.
        document.setHtml(data->html());
        const QString styled = document.toPlainText();
        QVERIFY2(styled.contains(QStringLiteral("Bring the receipts")), qPrintable(styled));
        // Read again after the memo was saved, so the titles and names are those of the list as it
        // was shared.
        const QList<PageEntry> rows = page->printableRows();
        for (const QString &title : sectionTitles(rows))
            QVERIFY2(styled.contains(title), qPrintable(title + QStringLiteral(" in\n") + styled));
        for (const QString &list : listNames(rows))
            QVERIFY2(styled.contains(list), qPrintable(list + QStringLiteral(" in\n") + styled));
        menu->close();
    }
};

JV_TEST_MAIN(TestShareList)
#include "tst_sharelist.moc"
