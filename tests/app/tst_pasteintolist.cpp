#include "itemstore/ItemStoreTestSupport.h"
#include "window/WiredSession.h"

#include "actions/JVAction.h"
#include "app/PasteIntoList.h"
#include "model/JVUser.h"
#include "testmain/FixtureCopy.h"

#include <QCborArray>
#include <QCborMap>
#include <QDirIterator>
#include <QMimeData>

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
        const QString text = QString::fromUtf8(file.readAll());
        for (const QString &title : titles)
            if (text.contains(QStringLiteral("SUMMARY:") + title + QStringLiteral("\r\n")))
                ++found;
    }
    return found;
}

} // namespace

// Pasting text or copied tasks into the list on screen.
class TestPasteIntoList : public QObject
{
    Q_OBJECT

private:
    std::optional<FixtureCopy> m_fixture;
    std::optional<StoreSession> m_session;

    void showAllTasks()
    {
        JVData &data = JVData::shared();
        JVData::ViewState state = data.viewState();
        for (const List &list : JVDB::shared().listsArray())
            if (list.type == ListType::All)
                state.currentList = list;
        state.currentView = ViewKind::List;
        data.setViewState(state);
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
        QCOMPARE(PasteIntoList::lines(text), lines);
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
        QMimeData data;
        data.setText(titles.join(QStringLiteral("\n\n")));
        PasteIntoList::paste(&data, false);
        // The first line is saved but not yet committed.
        QCOMPARE(filesTitled(m_fixture->root(), titles), 0);
        QTest::qWait(1300);
        QCOMPARE(filesTitled(m_fixture->root(), titles), 0);
        QTRY_COMPARE_WITH_TIMEOUT(filesTitled(m_fixture->root(), titles), 3, 10000);
        QCOMPARE(indicator, 2);
        NotificationCenter::defaultCenter().removeObservers(this);
    }

    // Tasks named in a clipboard that this program does not own are never copied, and the
    // clipboard's text is not used instead.
    void foreignCopiedTasksAreRefused()
    {
        QVERIFY(!JVDB::shared().tasksArray().isEmpty());
        const JVItem source = JVDB::shared().tasksArray().first();
        QMimeData data;
        QCborArray tasks;
        tasks.append(QCborMap{{QStringLiteral("identifier"), source.identifier}});
        data.setData(QStringLiteral("application/x-jorvane.task"), tasks.toCborValue().toCbor());
        data.setText(QStringLiteral("Foreign text"));
        const qsizetype before = JVDB::shared().tasksArray().size();
        PasteIntoList::paste(&data, false);
        QTest::qWait(200);
        QCOMPARE(filesTitled(m_fixture->root(), {QStringLiteral("Foreign text")}), 0);
        QCOMPARE(JVDB::shared().tasksArray().size(), before);
    }
};

JV_TEST_MAIN(TestPasteIntoList)
#include "tst_pasteintolist.moc"
