// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/ActionTestSupport.h"

#include "actions/JVAction.h"
#include "app/AppTaskEdits.h"
#include "app/QuickActionRuns.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/ViewState.h"
#include "window/PaneOperations.h"

#include <QCoreApplication>

#include <functional>

using namespace jv;
using namespace jv::test;

namespace {

// Where a change shown without a fetch asks for the items to be read again: the process's view
// state, or the view state of the window whose selection the change cleared.
enum class Target { Process, Window };

using Change = std::function<void(ViewState &window)>;

Change changeNamed(const QString &name)
{
    const QHash<QString, Change> changes{
        {QStringLiteral("edit engine's forced run"),
         [](ViewState &) { JVAction::shared().forceRunToRefresh(); }},
        {QStringLiteral("edit engine's refresh after a sync"),
         [](ViewState &) { JVAction::shared().delayRefreshData(); }},
        {QStringLiteral("completions written"),
         [](ViewState &) { JVAction::shared().writeThenShowCompletions(); }},
        {QStringLiteral("menu's quick action run"),
         [](ViewState &) { QuickActionRuns::postAfterMenuRun(); }},
        {QStringLiteral("deletion from the detail"),
         [](ViewState &) { PaneOperations(appTaskEdits()).deleteNow({}, false, nullptr); }},
        {QStringLiteral("deletion clearing a window's selection"),
         [](ViewState &window) { PaneOperations(appTaskEdits()).deleteNow({}, false, &window); }},
    };
    return changes.value(name);
}

} // namespace

Q_DECLARE_METATYPE(Target)

// The changes written without a fetch ask for the items to be read again by the one request of
// the view state, which the list, the board, the Next page and the notices follow; none of them
// stands for a publication of the item store.
class TestRefreshRequests : public QObject
{
    Q_OBJECT

private slots:
    void eachChangeRequestsOneRefresh_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<Target>("target");
        for (const char *name :
             {"edit engine's forced run", "edit engine's refresh after a sync",
              "completions written", "menu's quick action run", "deletion from the detail"})
            QTest::newRow(name) << QString::fromLatin1(name) << Target::Process;
        QTest::newRow("deletion clearing a window's selection")
            << QStringLiteral("deletion clearing a window's selection") << Target::Window;
    }

    void eachChangeRequestsOneRefresh()
    {
        QFETCH(QString, change);
        QFETCH(Target, target);
        ActionSession s(sundayMorning());
        const Change run = changeNamed(change);
        QVERIFY(run);
        ViewState window;
        int processRequests = 0;
        int windowRequests = 0;
        int publications = 0;
        QObject context;
        connect(&JVData::shared().viewState(), &ViewState::itemsRefreshRequested, &context,
                [&processRequests] { ++processRequests; });
        connect(&window, &ViewState::itemsRefreshRequested, &context,
                [&windowRequests] { ++windowRequests; });
        connect(&JVDB::shared(), &JVDB::tasksPublished, &context,
                [&publications] { ++publications; });

        run(window);
        s.advance(0.0); // the edit engine's queued work
        int &expected = target == Target::Process ? processRequests : windowRequests;
        const int &other = target == Target::Process ? windowRequests : processRequests;
        QTRY_COMPARE(expected, 1);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(expected, 1);
        QCOMPARE(other, 0);
        QCOMPARE(publications, 0);
    }
};

JV_TEST_MAIN(TestRefreshRequests)
#include "tst_refreshrequests.moc"
