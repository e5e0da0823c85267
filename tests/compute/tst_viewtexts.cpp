// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "ComputeFixture.h"
#include "compute/ViewTexts.h"
#include "platform/Defaults.h"

using namespace jv;
using namespace jv::test;

namespace {

// Checks the title and count texts shown for the current view, and the plain text made from a
// selection of tasks. Each test fills the services of a ComputeWorld with a view number, a list,
// dates and items, then calls the static ViewTexts functions, which take their input from there.
// The world must therefore be set up before the call. The clock is fixed because texts such as
// "Today" and "Next Month" depend on it.
const QDateTime kNow = local(2026, 3, 25, 10, 30);

// Makes undated tasks t0, t1 and so on; a count of 0 gives an empty list.
QList<JVItem> items(int count)
{
    QList<JVItem> result;
    for (int i = 0; i < count; ++i)
        result.append(task(QStringLiteral("t%1").arg(i)));
    return result;
}

} // namespace

class TestViewTexts : public QObject
{
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("count");
        QTest::addColumn<std::optional<QString>>("title");
        QTest::addColumn<std::optional<QString>>("countText");
        using Text = std::optional<QString>;
        QTest::newRow("list, none")
            << 0 << 0 << Text(QStringLiteral("Home")) << Text(QStringLiteral("No Tasks"));
        QTest::newRow("list, one")
            << 0 << 1 << Text(QStringLiteral("Home")) << Text(QStringLiteral("1 Task"));
        QTest::newRow("list, two")
            << 0 << 2 << Text(QStringLiteral("Home")) << Text(QStringLiteral("2 Tasks"));
        QTest::newRow("day") << 1 << 3 << Text(QStringLiteral("Home, March 25, 2026"))
                             << Text(QStringLiteral("Today, Wednesday. 3 Tasks"));
        // The week runs from Monday 23 to Sunday 29 March, which is calendar week 13 of 2026.
        QTest::newRow("week from Monday")
            << 2 << 2 << Text(QStringLiteral("Home, March 23, 2026 ~ March 29, 2026"))
            << Text(QStringLiteral("This Week. CW13. 2 Tasks"));
        QTest::newRow("month") << 3 << 12 << Text(QStringLiteral("Home, April 2026"))
                               << Text(QStringLiteral("Next Month. 12 Tasks"));
        // Boards have neither text, even with two items present, so both columns are unset and not
        // empty strings.
        QTest::newRow("date board") << 10 << 2 << Text() << Text();
        QTest::newRow("tag board") << 13 << 2 << Text() << Text();
    }

    void texts()
    {
        QFETCH(int, view);
        QFETCH(int, count);
        QFETCH(std::optional<QString>, title);
        QFETCH(std::optional<QString>, countText);
        ComputeWorld world(kNow);
        world.set(QStringLiteral("v3StartWeek"), 2);
        world.services->view = view;
        world.services->list = plainList();
        // All three dates are set in each row, and the view decides which one is used: the month
        // row reads 1 April, hence "Next Month" seen from March.
        world.services->shownDate = local(2026, 3, 25);
        world.services->weekView = local(2026, 3, 23);
        world.services->monthView = local(2026, 4, 1);
        world.services->viewItems = items(count);
        QCOMPARE(ViewTexts::currentViewTitle(), title);
        QCOMPARE(ViewTexts::currentViewCountText(), countText);
    }

    // A week view without a week date has no texts. In the list view a missing list removes only
    // the title, while the count text still comes from the items, here none.
    void missingPeriod()
    {
        ComputeWorld world(kNow);
        world.services->view = 2;
        world.services->list = plainList();
        QVERIFY(!ViewTexts::currentViewTitle());
        QVERIFY(!ViewTexts::currentViewCountText());
        world.services->view = 0;
        world.services->list.reset();
        QVERIFY(!ViewTexts::currentViewTitle());
        QCOMPARE(ViewTexts::currentViewCountText(), QStringLiteral("No Tasks"));
    }

    void plainTextFollowsTheDeviceSetting()
    {
        ComputeWorld world(kNow);
        QList<JVItem> selected = items(2);
        // Only the title changes, so the id stays t1 in the check below.
        selected[1].title = QStringLiteral("Call the bank");
        for (bool hide : {true, false}) {
            Defaults::standard().setBool(QStringLiteral("hideCompletedSubtask"), hide);
            QCOMPARE(ViewTexts::itemsPlainText(selected), QStringLiteral("t0\nCall the bank"));
            QCOMPARE(world.services->shared.last().second, hide);
            QCOMPARE(identifiers(world.services->shared.last().first),
                     (QStringList{QStringLiteral("t0"), QStringLiteral("t1")}));
        }
        // Removes the device value, so that the last check starts from an unset key and expects
        // false.
        Defaults::standard().removeObjectForKey(QStringLiteral("hideCompletedSubtask"));
        // The shared suite is not read for it.
        world.set(QStringLiteral("hideCompletedSubtask"), true);
        ViewTexts::itemsPlainText(selected);
        QCOMPARE(world.services->shared.last().second, false);
    }
};

JV_TEST_MAIN(TestViewTexts)
#include "tst_viewtexts.moc"
