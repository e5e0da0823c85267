// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "window/WiredSession.h"

#include "actions/JVAction.h"
#include "app/PasteIntoList.h"
#include "model/JVUser.h"
#include "testmain/FixtureCopy.h"
#include "window/TaskClipboard.h"
#include "window/TaskDragPayload.h"
#include "window/TaskPasteRunner.h"

#include <QCborArray>
#include <QCborMap>
#include <QClipboard>
#include <QDirIterator>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>

using namespace jv;
using namespace jv::test;

namespace {

const QDateTime kNow(QDate(2026, 12, 17), QTime(10, 30));

// The files under the folder whose SUMMARY is one of the titles.
int filesTitled(const QString &root, const QStringList &titles)
{
    int found = 0;
    QDirIterator it(root, {QStringLiteral("*.ics")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A copy of a task is written with the line ends of the file it copies.
        const QString text =
            QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        for (const QString &title : titles)
            if (text.contains(QStringLiteral("SUMMARY:") + title + QStringLiteral("\n")))
                ++found;
    }
    return found;
}

} // namespace

// Pasting text or copied tasks into the list on screen from the Edit menu: the same paste as
// the list's own keys, question included.
class TestPasteIntoList : public QObject
{
    Q_OBJECT

private:
    std::optional<FixtureCopy> m_fixture;
    std::optional<StoreSession> m_session;
    std::unique_ptr<QMainWindow> m_window;

    // Edit > Paste of a main window, as the user picks it from the menu.
    void pasteFromTheMenu()
    {
        if (!m_window) {
            m_window = std::make_unique<QMainWindow>();
            PasteIntoList::install(m_window.get());
            m_window->show();
        }
        auto *paste = m_window->findChild<QAction *>(QStringLiteral("pasteIntoList"));
        QVERIFY(paste);
        paste->trigger();
    }

    void advance(double seconds)
    {
        settle();
        m_session->advance(seconds);
        settle();
    }

    void showAllTasks()
    {
        JVData &data = JVData::shared();
        for (const List &list : JVDB::shared().listsArray())
            if (list.type == ListType::All)
                data.viewState().setCurrentList(list);
        data.viewState().setCurrentView(ViewKind::List);
        data.setCurrentDate(data.today());
    }

private slots:
    void lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("three lines") << "one\ntwo\nthree" << QStringList{"one", "two", "three"};
        QTest::newRow("blank middle") << "one\n \t \ntwo" << QStringList{"one", "two"};
        QTest::newRow("trimmed") << "\t one  \r\n two\t" << QStringList{"one", "two"};
        QTest::newRow("only blanks") << " \n\t\n" << QStringList{};
    }

    void lines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QStringList titles = TaskDragPayload::pasteLines(text);
        titles.removeAll(QString());
        QCOMPARE(titles, lines);
        QCOMPARE(TaskPasteRunner::taskCount(TaskDragPayload::pasteLines(text)), lines.size());
    }

    void init()
    {
        resetProcessState();
        m_fixture.emplace(QStringLiteral("app/vdir"));
        launchWiredSession(m_session, m_fixture->root(), kNow);
        showAllTasks();
    }

    void cleanup()
    {
        NotificationCenter::defaultCenter().removeObservers(this);
        m_window.reset();
        QGuiApplication::clipboard()->clear();
        JVAction::reset();
        m_session.reset();
        m_fixture.reset();
        resetProcessState();
    }

    // Three lines make three tasks, a second apart, written together by one commit at the end.
    void threeLinesMakeThreeTasksWithOneCommit()
    {
        const QStringList titles = {QStringLiteral("Paste one"), QStringLiteral("Paste two"),
                                    QStringLiteral("Paste three")};
        int indicator = 0;
        NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("SyncIndicatorNotification"), this, [&indicator](const Notification &n) {
                if (n.userInfo.value(QStringLiteral("boolValue")).toBool())
                    ++indicator;
            });
        QGuiApplication::clipboard()->setText(titles.join(QStringLiteral("\n\n")));
        pasteFromTheMenu();
        // The activity indicator goes on before the first line.
        QCOMPARE(indicator, 1);
        // The first line is saved but not yet committed.
        QCOMPARE(filesTitled(m_fixture->root(), titles), 0);
        advance(1.3);
        QCOMPARE(filesTitled(m_fixture->root(), titles), 0);
        advance(5.0);
        QCOMPARE(filesTitled(m_fixture->root(), titles), 3);
        // And on again after the commit (the store's own refresh may say so too).
        QVERIFY(indicator >= 2);
        NotificationCenter::defaultCenter().removeObservers(this);
    }

    // Tasks named in a clipboard that this program does not own are never copied; the same
    // reference put there by this program's copy is.
    void foreignCopiedTasksAreRefused()
    {
        QVERIFY(!JVDB::shared().tasksArray().isEmpty());
        const JVItem source = JVDB::shared().tasksArray().first();
        auto *data = new QMimeData;
        QCborArray tasks;
        tasks.append(QCborMap{{QStringLiteral("identifier"), source.identifier}});
        data->setData(QStringLiteral("application/x-jorvane.task"), tasks.toCborValue().toCbor());
        const qsizetype before = JVDB::shared().tasksArray().size();
        const int copies = filesTitled(m_fixture->root(), {source.title});
        QGuiApplication::clipboard()->setMimeData(data);
        pasteFromTheMenu();
        advance(5.0);
        QCOMPARE(filesTitled(m_fixture->root(), {source.title}), copies);
        QCOMPARE(JVDB::shared().tasksArray().size(), before);

        // The same reference copied by this program is pasted as a copy of the task.
        TaskClipboard::copyItems({source});
        pasteFromTheMenu();
        advance(5.0);
        QCOMPARE(filesTitled(m_fixture->root(), {source.title}), copies + 1);
    }

    // More than twenty lines ask first from the menu too; Cancel, the default, adds nothing,
    // and Paste adds them all.
    void aLongPasteFromTheMenuAsksFirst()
    {
        QStringList lines;
        for (int i = 0; i < 21; ++i)
            lines << QStringLiteral("Menu line %1").arg(i);
        QGuiApplication::clipboard()->setText(lines.join(u'\n'));
        pasteFromTheMenu();
        auto *box = m_window->findChild<QMessageBox *>(QStringLiteral("pastePrompt"));
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QVERIFY(box->text().contains(QStringLiteral("21")));
        QCOMPARE(box->defaultButton()->text(), QStringLiteral("Cancel"));
        box->defaultButton()->click();
        advance(30.0);
        QCOMPARE(filesTitled(m_fixture->root(), lines), 0);

        pasteFromTheMenu();
        box = m_window->findChild<QMessageBox *>(QStringLiteral("pastePrompt"));
        QVERIFY(box);
        box->findChild<QPushButton *>(QStringLiteral("paste"))->click();
        advance(30.0);
        QCOMPARE(filesTitled(m_fixture->root(), lines), 21);
    }
};

JV_TEST_MAIN(TestPasteIntoList)
#include "tst_pasteintolist.moc"
