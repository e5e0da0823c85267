// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "app/IntentRouting.h"
#include "platform/NotificationCenter.h"

using namespace jv;
using namespace jv::test;

// Which handler answers an intent, and how the intent that opens a list reaches the window.
class TestIntentRouting : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetProcessState(); }
    void cleanup() { resetProcessState(); }

    void handlers_data()
    {
        // The window column has a meaning only for rows that name a handler. For the others the
        // test ends before it looks at it.
        QTest::addColumn<QString>("intentClass");
        QTest::addColumn<QString>("handlerClass"); // empty: no handler
        QTest::addColumn<bool>("opensWindow");
        QTest::newRow("open list") << "OpenListIntent"
                                   << "OpenListIntentHandler" << true;
        QTest::newRow("get task") << "GetTaskIntent"
                                  << "GetTaskIntentHandler" << false;
        QTest::newRow("edit task") << "EditTaskIntent"
                                   << "EditTaskIntentHandler" << false;
        QTest::newRow("create task") << "CreateTaskIntent"
                                     << "CreateTaskIntentHandler" << false;
        QTest::newRow("run quick action") << "RunQuickActionIntent"
                                          << "RunQuickActionIntentHandler" << false;
        QTest::newRow("delete task") << "DeleteTaskIntent"
                                     << "DeleteTaskIntentHandler" << false;
        // A well-formed intent name without a handler must give no answer, not a default handler.
        QTest::newRow("another class") << "PlayMediaIntent"
                                       << "" << false;
        // Names are compared exactly. One letter in another case, or the handler's own class name
        // as in the next row, finds nothing.
        QTest::newRow("case differs") << "openListIntent"
                                      << "" << false;
        QTest::newRow("handler class as intent") << "OpenListIntentHandler"
                                                 << "" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
    }

    void handlers()
    {
        QFETCH(QString, intentClass);
        QFETCH(QString, handlerClass);
        QFETCH(bool, opensWindow);
        const std::optional<IntentHandlerKind> kind = IntentRouting::handlerForIntent(intentClass);
        QCOMPARE(kind.has_value(), !handlerClass.isEmpty());
        // The rows without a handler end here, because the optional is empty and must not be
        // dereferenced below.
        if (!kind)
            return;
        QCOMPARE(IntentRouting::handlerClassName(*kind), handlerClass);
        QCOMPARE(IntentRouting::opensWindow(*kind), opensWindow);
    }

    void openList_data()
    {
        // "-" stands for no list at all, because an empty identifier is a case of its own in the
        // last row.
        QTest::addColumn<QString>("list"); // "-" for none
        QTest::addColumn<int>("view");     // -1 for none
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::addColumn<bool>("opened");
        // The view number in the activity is the chosen one plus ten: 2 becomes 12 here, and 13
        // becomes 23 in the next row.
        QTest::newRow("list in the week view")
            << "W" << 2 << QVariantMap{{"list", "W"}, {"view", 12}} << true;
        QTest::newRow("board by tag")
            << "W" << 13 << QVariantMap{{"list", "W"}, {"view", 23}} << true;
        QTest::newRow("list, no view: the view is kept")
            << "W" << -1 << QVariantMap{{"list", "W"}} << true;
        QTest::newRow("view only") << "-" << 3 << QVariantMap{{"view", 13}} << true;
        // The unknown view 7 is left out of the activity, but the list still opens, just as if no
        // view had been chosen.
        QTest::newRow("a view the window does not have")
            << "W" << 7 << QVariantMap{{"list", "W"}} << true;
        QTest::newRow("nothing named") << "-" << -1 << QVariantMap() << false;
        // An empty identifier counts as no list, so nothing is stored and the window is not told.
        QTest::newRow("empty list identifier") << "" << -1 << QVariantMap() << false;
    }

    // The answer goes through the activity continuation: stored, then the window is told.
    void openList()
    {
        QFETCH(QString, list);
        QFETCH(int, view);
        QFETCH(QVariantMap, userInfo);
        QFETCH(bool, opened);
        const std::optional<QString> listIdentifier =
            list == QLatin1String("-") ? std::nullopt : std::optional(list);
        const std::optional<int> chosenView = view < 0 ? std::nullopt : std::optional(view);
        // Checks the contents of the activity alone first, before routing stores anything.
        QCOMPARE(IntentRouting::openListActivity(listIdentifier, chosenView), userInfo);

        Defaults &standard = Defaults::standard();
        // Values left from an earlier run could make a row pass without anything being stored, or
        // fail although nothing was.
        standard.removeObjectForKey(QStringLiteral("HandOff"));
        standard.removeObjectForKey(QStringLiteral("HandOffDict"));
        int posted = 0;
        NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("ChangeViewFromOutsideNotification"), this,
            [&posted](const Notification &) { ++posted; });
        QCOMPARE(routeOpenListIntent(listIdentifier, chosenView), opened);
        // Both keys must agree with the result. When nothing opens, the flag is false and the
        // missing dictionary reads as an empty map.
        QCOMPARE(standard.boolForKey(QStringLiteral("HandOff")), opened);
        QCOMPARE(standard.objectForKey(QStringLiteral("HandOffDict")).toMap(),
                 opened ? userInfo : QVariantMap());
        // The notification may arrive only once the event loop runs, so the count is polled.
        QTRY_COMPARE(posted, opened ? 1 : 0);
        // The observer holds a reference to the local counter, so it is removed before the counter
        // goes out of scope.
        NotificationCenter::defaultCenter().removeObservers(this);
    }
};

JV_TEST_MAIN(TestIntentRouting)
#include "tst_intentrouting.moc"
