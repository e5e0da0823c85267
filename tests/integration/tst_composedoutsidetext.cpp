// SPDX-License-Identifier: GPL-3.0-or-later

// Titles, notes and list names are written by whatever program or server shares the vdir. In
// the composed program (the real launch on a copy of a fixture vdir) a list and a task whose
// texts hold an image tag naming a local web server and a font tag are shown as they are written
// on every surface: the task list, the detail editor, the tooltips of both, a question that
// names the list, the printed page.
// Every label that holds such a text shows plain text, and the server is never called.

#include "itemstore/ItemStoreTestSupport.h"

#include "app/AppDelegate.h"
#include "app/MainWindowPaneWidgets.h"
#include "itemstore/JVData.h"
#include "itemstore/StoreBridge.h"
#include "platform/Defaults.h"
#include "rendering/PrintOptions.h"
#include "testmain/FixtureCopy.h"
#include "window/MainWindow.h"
#include "window/MiddlePane.h"
#include "window/SidebarModel.h"
#include "window/SplitView.h"
#include "window/TaskListModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolTip>

using namespace jv;
using namespace jv::test;

namespace {

// The list name, the title and the notes all carry this substring, so one search finds any of them
// on a widget, and fixture texts without it are passed over. A marked text built without it would
// never be found by shownTexts(), and the format checks would have nothing to look at.
constexpr QLatin1StringView kMarker{"<img"};

// Gives the class name and the object name for failure messages; a plain label with no object name
// comes out as "QLabel#".
QString describe(const QWidget *widget)
{
    return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('#') +
           widget->objectName();
}

} // namespace

// Runs one launched program for all the tests and looks at it from the outside. initTestCase()
// starts a local server, writes a list and a task whose texts point at it, launches on that copy
// and leaves the task selected with its detail open. The tests then fetch a surface by name,
// compare the strings it holds with the written ones and check the format of the labels.
// Connections to the server add up over the whole run, so a single one fails every later check of
// the count.
class TestComposedOutsideText : public QObject
{
    Q_OBJECT

    std::optional<FixtureCopy> m_fixture;
    std::unique_ptr<AppDelegate> m_app;
    QTcpServer m_server;
    // Counts accepted connections, not requests: opening a socket to the server is enough, even if
    // nothing is sent.
    int m_connections = 0;
    // These three are filled in initTestCase() because they contain the server's port. Qt Test
    // calls the _data functions after initTestCase(), so the rows can use them.
    QString m_listName;
    QString m_title;
    QString m_notes;

    MainWindow *window() const { return qobject_cast<MainWindow *>(m_app->mainWindow()); }
    SidebarPaneWidget *sidebar() const
    {
        return qobject_cast<SidebarPaneWidget *>(window()->splitView()->sidebarWidget());
    }
    TaskListPaneWidget *taskList() const
    {
        return dynamic_cast<TaskListPaneWidget *>(window()->splitView()->middlePane()->taskList());
    }

    // The marked list chosen in the sidebar, its task selected and its detail in the window.
    void showMarkedTask()
    {
        SidebarPaneWidget *side = sidebar();
        // The loop below runs only once and would choose nothing if the list were not loaded yet,
        // hence the wait. A failed check in this helper returns from the helper alone, not from
        // its caller, which is why initTestCase() calls it as its last step.
        QTRY_VERIFY_WITH_TIMEOUT(side->listTitles().contains(m_listName), 20000);
        const QList<List> &lists = side->model()->lists();
        for (int row = 0; row < lists.size(); ++row) {
            if (lists.at(row).title == m_listName)
                side->restoreToTarget(row, 0);
        }
        QTRY_VERIFY(JVData::shared().currentList() &&
                    JVData::shared().currentList()->title == m_listName);
        QAbstractItemView *view = taskList()->tableView();
        auto *model = qobject_cast<TaskListModel *>(view->model());
        QTRY_VERIFY(model && model->rowCount() > 0);
        for (int row = 0; row < model->rowCount(); ++row) {
            const JVItem *item = model->item(row);
            if (item && item->isTask && item->title == m_title) {
                const QModelIndex at = model->index(row, 0);
                // ClearAndSelect drops any earlier selection, as the check after the loop wants
                // exactly one selected item.
                view->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
                view->setCurrentIndex(at);
                break;
            }
        }
        QTRY_COMPARE(JVData::shared().viewState().currentSelectedItems().size(), 1);
        Defaults::standard().setBool(QStringLiteral("inWindowTaskDetail"), true);
        window()->splitView()->applyDetailPlacement();
        window()->splitView()->addDetailPane();
        QVERIFY(window()->splitView()->detailWidget());
    }

    // Returns null for an unknown name or a widget that is not there. Asking for the deletion
    // question has a side effect: the first call opens it through the sidebar, and later calls
    // find the open box by its object name. shownTexts() can therefore poll it without opening a
    // second one. This relies on deleteRow() returning while the box is still open.
    QWidget *surface(const QString &name) const
    {
        if (name == QLatin1String("task list"))
            return taskList();
        if (name == QLatin1String("detail editor"))
            return window()->splitView()->detailWidget();
        if (name == QLatin1String("deletion question")) {
            // The question the sidebar's Delete asks names the list.
            auto *box =
                window()->findChild<QMessageBox *>(QStringLiteral("deleteListConfirmation"));
            if (!box) {
                const QList<List> &lists = sidebar()->model()->lists();
                for (int row = 0; row < lists.size(); ++row) {
                    if (lists.at(row).title == m_listName)
                        sidebar()->deleteRow(row);
                }
                box = window()->findChild<QMessageBox *>(QStringLiteral("deleteListConfirmation"));
            }
            return box;
        }
        return nullptr;
    }

    // What the surface shows of the marked texts where a user reads them.
    QStringList shownTexts(const QString &name) const
    {
        // The surface must exist, since the result is used without a null check; the test verifies
        // it before the first call.
        QWidget *top = surface(name);
        QStringList shown;
        for (const QLabel *label : top->findChildren<QLabel *>()) {
            if (label->isVisibleTo(top) && label->text().contains(kMarker))
                shown << label->text();
        }
        // An edit that had parsed the text as HTML would hold an image in place of the tag, and
        // its plain text would lack the marker. Finding the marker here shows that the tag was
        // taken literally.
        for (const QTextEdit *edit : top->findChildren<QTextEdit *>()) {
            if (edit->isVisibleTo(top) && edit->toPlainText().contains(kMarker))
                shown << edit->toPlainText();
        }
        // Row titles are read from the model, because an item view paints its rows and need not
        // have a child widget for each.
        if (name == QLatin1String("task list")) {
            auto *model = qobject_cast<TaskListModel *>(taskList()->tableView()->model());
            for (int row = 0; row < model->rowCount(); ++row) {
                if (const JVItem *item = model->item(row); item && item->title.contains(kMarker))
                    shown << item->title;
            }
        }
        return shown;
    }

private slots:
    void initTestCase()
    {
        // Listening comes first: no port is given, so the system picks a free one, and the texts
        // below need its number.
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied until
            // it returns null.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++m_connections;
                socket->close();
                socket->deleteLater();
            }
        });
        const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
        m_listName =
            QStringLiteral("Shop <img src=\"%1l.png\"> <font size=7>BIG</font>").arg(address);
        m_title = QStringLiteral("Pic <img src=\"%1p.png\"> <font size=7>BIG</font>").arg(address);
        m_notes =
            QStringLiteral("Note <img src=\"%1n.png\"> <font size=7>HUGE</font>").arg(address);

        resetProcessState();
        m_fixture.emplace(QStringLiteral("app/vdir"));
        QVERIFY(
            m_fixture->write(QStringLiteral("personal/marked/displayname"), m_listName.toUtf8()));
        // The two-argument arg() fills both places in one pass, so a percent sign in the title
        // would not be taken for a placeholder. The texts go in unescaped, which works as they
        // hold no comma, semicolon, backslash or line break, characters iCalendar wants escaped in
        // such values.
        QVERIFY(m_fixture->write(
            QStringLiteral("personal/marked/markup.ics"),
            QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Writer//EN\r\n"
                           "BEGIN:VTODO\r\nUID:task-markup\r\nDTSTAMP:20260301T080000Z\r\n"
                           "SUMMARY:%1\r\nDESCRIPTION:%2\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")
                .arg(m_title, m_notes)
                .toUtf8()));
        calstore::CalendarStore::Options options;
        options.root = m_fixture->root();
        StoreBridge::setStoreOptions(options);

        m_app = std::make_unique<AppDelegate>();
        m_app->willFinishLaunching(nullptr);
        m_app->finishLaunching();
        QVERIFY(window());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        showMarkedTask();
    }

    void cleanupTestCase()
    {
        // The program is null if setup failed before creating it. It is torn down before the
        // fixture, whose directory is its store root.
        if (m_app)
            m_app->prepareForTermination();
        m_app.reset();
        resetProcessState();
        m_fixture.reset();
    }

    void eachSurfaceShowsTheTextsAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("texts");
        // Widgets whose tooltips hold a marked text (a tooltip shows what an elided value hides).
        QTest::addColumn<QStringList>("tooltips");
        QTest::newRow("task list")
            << QStringLiteral("task list") << QStringList{m_listName, m_title} << QStringList();
        QTest::newRow("detail editor")
            << QStringLiteral("detail editor") << QStringList{m_title, m_notes}
            << QStringList{QStringLiteral("listButton")};
        // Texts are compared as whole strings, so the fixed words before the list name belong to
        // the expected value.
        QTest::newRow("deletion question")
            << QStringLiteral("deletion question")
            << QStringList{QStringLiteral("Delete List - ") + m_listName} << QStringList();
    }

    void eachSurfaceShowsTheTextsAsWritten()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, tooltips);
        QWidget *top = surface(name);
        QVERIFY(top);
        // Grabbing makes the surface lay itself out and paint, so anything loaded only on painting
        // is asked for before the connections are counted.
        QVERIFY(!top->grab().isNull());
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QStringList shown = shownTexts(name);
                return std::all_of(texts.cbegin(), texts.cend(),
                                   [&](const QString &text) { return shown.contains(text); });
            }(),
            20000);

        QStringList styled;
        // QLabel::text() returns the source string even when the label renders it as rich text, so
        // a matching text proves nothing about its look and the format is checked separately.
        // Hidden labels are included here, unlike in shownTexts(). Failures are collected so that
        // one run names them all.
        for (const QLabel *label : top->findChildren<QLabel *>()) {
            if (label->text().contains(kMarker) && label->textFormat() != Qt::PlainText)
                styled << describe(label) + QLatin1Char('=') + label->text();
        }
        // A tooltip is a label of its own, shown where the widget asks for it.
        QStringList tipped;
        for (QWidget *widget : top->findChildren<QWidget *>()) {
            if (!widget->isVisibleTo(top) || !widget->toolTip().contains(kMarker))
                continue;
            QToolTip::showText(widget->mapToGlobal(QPoint(2, 2)), widget->toolTip(), widget);
            QLabel *tip = nullptr;
            // Qt's tooltip widget is a private class, so it can only be recognised by its class
            // name among the top-level windows. Comparing its text with the widget's own tooltip
            // rules out a tip left from an earlier widget.
            for (QWidget *shown : QApplication::topLevelWidgets()) {
                if (shown->inherits("QTipLabel") && shown->isVisible())
                    tip = qobject_cast<QLabel *>(shown);
            }
            QVERIFY2(tip, qPrintable(describe(widget)));
            QCOMPARE(tip->text(), widget->toolTip());
            if (tip->textFormat() != Qt::PlainText)
                styled << QStringLiteral("tooltip of ") + describe(widget);
            QToolTip::hideText();
            tipped << widget->objectName();
        }
        // Without this a widget that had lost its tooltip would pass, as the loop above only
        // checks tooltips it finds. Further marked tooltips are allowed, but their format is
        // checked too.
        for (const QString &owner : std::as_const(tooltips))
            QVERIFY2(tipped.contains(owner), qPrintable(tipped.join(QLatin1Char(' '))));
        QVERIFY2(styled.isEmpty(), qPrintable(styled.join(QLatin1Char('\n'))));
        // The question is answered Cancel: the list stays.
        if (auto *box = qobject_cast<QMessageBox *>(top))
            box->reject();
        // A zero timeout takes a connection already waiting without blocking, so that the handler
        // counts it before the comparison.
        m_server.waitForNewConnection(0);
        QCoreApplication::processEvents();
        QCOMPARE(m_connections, 0);
    }

    // The list printed to PDF holds the texts as written.
    void thePrintedPageShowsTheTextsAsWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        taskList()->printTo(printer, PrintOptions());
        QProcess process;
        // The dash sends the extracted text to standard output. A tool that cannot be started
        // makes waitForFinished() return false, which leads to the skip.
        process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        if (!process.waitForFinished(20000) || process.exitCode() != 0)
            QSKIP("pdftotext is not available");
        // pdftotext breaks long lines where it sees room: the characters in order are what the
        // page shows.
        const QRegularExpression space(QStringLiteral("\\s"));
        const QString text = QString::fromUtf8(process.readAllStandardOutput()).remove(space);
        // Whitespace is removed from both sides, so "Pic" and "BIG" split over two lines still
        // match as "PicBIG". The loop copies each string because remove() edits in place and the
        // members must stay as written.
        for (QString written : {m_listName, m_title, m_notes})
            QVERIFY2(text.contains(written.remove(space)), qPrintable(text));
        QCOMPARE(m_connections, 0);
    }
};

JV_TEST_MAIN(TestComposedOutsideText)
#include "tst_composedoutsidetext.moc"
