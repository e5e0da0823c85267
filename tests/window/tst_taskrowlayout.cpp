#include "itemstore/ItemStoreTestSupport.h"
#include "window/WiredSession.h"
#include "window/TaskListTestSupport.h"

#include "actions/JVAction.h"
#include "model/JVUser.h"
#include "window/JVMac.h"
#include "window/TaskListModel.h"
#include "window/TaskRowDelegate.h"
#include "window/TaskViewController.h"

#include <QTreeView>

using namespace jv;
using namespace jv::test;

namespace {

const QDateTime kNow(QDate(2026, 12, 17), QTime(10, 30));
const QString kLongTitle =
    QStringLiteral("Sort the winter clothes into the boxes under the stairs and take the rest "
                   "to the collection point before the end of the month");

} // namespace

// Task rows are measured at the width they are painted at: a long title wraps to more lines in
// a narrow list, and its row grows to hold them.
class TestTaskRowLayout : public QObject
{
    Q_OBJECT

private:
    std::optional<FixtureCopy> m_fixture;
    std::optional<StoreSession> m_session;

private slots:
    void init()
    {
        resetProcessState();
        m_fixture.emplace(QStringLiteral("window/tasklist"));
        QFile file(m_fixture->path(QStringLiteral("personal/inbox/winter.ics")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\n"
                   "UID:task-winter\r\nDTSTAMP:20261201T090000Z\r\nSUMMARY:" +
                   kLongTitle.toUtf8() +
                   "\r\nDUE:20261218T170000Z\r\nSTATUS:NEEDS-ACTION\r\nEND:VTODO\r\n"
                   "END:VCALENDAR\r\n");
        file.close();
        launchWiredSession(m_session, m_fixture->root(), kNow);
    }

    void cleanup()
    {
        JVAction::reset();
        m_session.reset();
        m_fixture.reset();
        resetProcessState();
    }

    void rowHeightFollowsTheWidth_data()
    {
        QTest::addColumn<int>("narrow");
        QTest::addColumn<int>("wide");
        QTest::newRow("narrower than 400") << 260 << 700;
        QTest::newRow("both wider than 400") << 450 << 900;
    }

    void rowHeightFollowsTheWidth()
    {
        QFETCH(int, narrow);
        QFETCH(int, wide);
        JVData &data = JVData::shared();
        JVData::ViewState state = data.viewState();
        state.currentList = listOfType(ListType::All);
        state.currentView = ViewKind::List;
        data.setViewState(state);
        TaskViewController page;
        page.resize(wide, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.refreshItems();
        const int row = rowTitled(page.model(), QStringLiteral("Sort the winter"));
        QVERIFY(row >= 0);
        QTreeView *table = page.tableView();
        const auto rowHeight = [&] {
            QCoreApplication::processEvents();
            return table->visualRect(page.model().index(row)).height();
        };
        const int wideHeight = rowHeight();
        page.resize(narrow, 700);
        QCoreApplication::processEvents();
        page.refreshItems();
        const int narrowHeight = rowHeight();
        QVERIFY2(narrowHeight > wideHeight,
                 qPrintable(QStringLiteral("%1 <= %2").arg(narrowHeight).arg(wideHeight)));
        // The height is that of the row painted at the table's width.
        auto *delegate = page.findChild<TaskRowDelegate *>();
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, table->viewport()->width(), 0);
        QCOMPARE(narrowHeight, delegate->sizeHint(option, page.model().index(row)).height());
    }
};

JV_TEST_MAIN(TestTaskRowLayout)
#include "tst_taskrowlayout.moc"
