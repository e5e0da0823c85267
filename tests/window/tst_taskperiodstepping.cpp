// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "window/PeriodStepping.h"

using namespace jv;
using namespace jv::test;

namespace {

// A null time with a valid date makes Qt take midnight, in local time. The year is fixed, so month
// and day are enough for every expected date.
QDateTime day(int month, int dayOfMonth)
{
    return QDateTime(QDate(2026, month, dayOfMonth), QTime());
}

// One blank item is put in the list so that a step which empties it can be told from one that
// leaves it alone. The shown date goes back to today, the starting point that all expected dates
// are counted from.
void showView(ViewKind view)
{
    JVData &data = JVData::shared();
    data.viewState().setCurrentView(view);
    data.viewState().setCurrentListAllItems({JVItem()});
    data.setCurrentDate(data.today());
}

} // namespace

// Stepping the shown day, week and month back and forth.
class TestTaskPeriodStepping : public QObject
{
    Q_OBJECT

private:
    // Optional, so that the guard and the clock are made afresh in init and taken down in cleanup
    // instead of living as long as the test object.
    std::optional<ProcessStateGuard> m_process;
    std::optional<ScopedManualClock> m_clock;

private slots:
    // Runs before each test function and each row of its table. The process guard comes first,
    // ahead of any use of the shared objects, and the clock is fixed at 10:00 before today is set.
    void init()
    {
        m_process.emplace(Wiring::ItemStore);
        // Saturday before the clocks go forward.
        m_clock.emplace(day(3, 28).addSecs(10 * 3600));
        JVUser::shared().registerDefaults();
        // With 2 the weeks begin on Monday, which the expected dates depend on: 16, 23 and 30
        // March 2026 are Mondays.
        JVUser::shared().setValue(SettingsKey::v3StartWeek, 2);
        JVData::shared().setToday(day(3, 28));
    }

    void cleanup()
    {
        // The settings are removed while the process guard is still in place; then the clock and
        // the guard go in the reverse order of their making.
        for (const char *key : {"v3StartWeek", "next5Weeks"})
            JVUser::shared().defaults().removeObjectForKey(QString::fromLatin1(key));
        m_clock.reset();
        m_process.reset();
    }

    // Each day step is one calendar day, across the change too, at the start of the day.
    void dayStepsAcrossTheChange()
    {
        showView(ViewKind::Day);
        JVData &data = JVData::shared();
        // 29 March is 23 hours long where the clocks go forward that night. Adding 24 hours to its
        // midnight would give 01:00 on the 30th, which the check for 00:00 in the loop would
        // catch.
        const QList<QDateTime> forward{day(3, 29), day(3, 30), day(3, 31)};
        for (const QDateTime &expected : forward) {
            QVERIFY(PeriodStepping::step(JVData::shared(), 1));
            QCOMPARE(*data.currentDate(), expected);
            QCOMPARE(*data.viewState().selectedDate(), expected);
            QCOMPARE(data.currentDate()->time(), QTime(0, 0));
            // showView left one item in the list, so the first pass proves that a step empties it.
            QVERIFY(data.viewState().currentListAllItems().isEmpty());
        }
        // Three steps back go from the 31st over the 30th and 29th to the 28th, crossing the
        // change in the other direction.
        for (int i = 0; i < 3; ++i)
            QVERIFY(PeriodStepping::step(JVData::shared(), -1));
        QCOMPARE(*data.currentDate(), day(3, 28));
    }

    void periods_data()
    {
        // "afterOne" is the date after one step, "afterReturn" the date after a step the opposite
        // way. Stepping into another period lands on its first day, but coming back to the period
        // with today lands on today: from Monday 30 March back to Saturday the 28th, not to Monday
        // the 23rd.
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("next5Weeks");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QDateTime>("afterOne");
        QTest::addColumn<QDateTime>("afterReturn");
        QTest::newRow("week forward, back to today") << 2 << false << 1 << day(3, 30) << day(3, 28);
        QTest::newRow("week back, forward to today")
            << 2 << false << -1 << day(3, 16) << day(3, 28);
        QTest::newRow("month back, forward to today")
            << 3 << false << -1 << day(2, 1) << day(3, 28);
        QTest::newRow("month forward, back to today") << 3 << false << 1 << day(4, 1) << day(3, 28);
        // The five weeks are counted from the start of this week: Monday 23 March plus 35 days is
        // Monday 27 April.
        QTest::newRow("five weeks forward, back to today")
            << 3 << true << 1 << day(4, 27) << day(3, 28);
    }

    void periods()
    {
        QFETCH(int, view);
        QFETCH(bool, next5Weeks);
        QFETCH(int, direction);
        // The setting is written before the view is shown and stepped, because the same view code
        // 3 steps by a month or by five weeks depending on it.
        JVUser::shared().defaults().setBool(QStringLiteral("next5Weeks"), next5Weeks);
        JVData::shared().setToday(day(3, 28));
        showView(viewKindFromCode(view));
        QVERIFY(PeriodStepping::step(JVData::shared(), direction));
        QTEST(*JVData::shared().currentDate(), "afterOne");
        QVERIFY(PeriodStepping::step(JVData::shared(), -direction));
        QTEST(*JVData::shared().currentDate(), "afterReturn");
    }

    // Back to today from a later week: every date refers to today again, and no fetch is asked
    // for while the events were fetched around today.
    void moveToToday()
    {
        JVUser::shared().defaults().setBool(QStringLiteral("next5Weeks"), false);
        JVData::shared().setToday(day(3, 28));
        showView(ViewKind::Week);
        // Two steps lead to the week of 6 April, so the return to today has to cross more than one
        // period.
        QVERIFY(PeriodStepping::step(JVData::shared(), 1));
        QVERIFY(PeriodStepping::step(JVData::shared(), 1));
        // The events count as fetched around today, so moveToToday is expected to return false,
        // the answer for no fetch.
        JVDB::shared().setStandardEventsDate(day(3, 28));
        // Names are added as they arrive, so the comparison below checks the order of the three
        // notifications and that none comes twice.
        QStringList posted;
        QList<NotificationCenter::ObserverId> ids;
        for (const char *name : {"RefreshTopViewNotification", "RefreshItemsNotification",
                                 "CurrentSelectedItemChangedNotification"})
            ids << NotificationCenter::defaultCenter().addObserver(
                QString::fromLatin1(name), nullptr,
                [&posted](const Notification &n) { posted << n.name; });
        QVERIFY(!PeriodStepping::moveToToday(JVData::shared()));
        const JVData &data = JVData::shared();
        QCOMPARE(*data.currentDate(), day(3, 28));
        QCOMPARE(*data.viewState().selectedDate(), day(3, 28));
        // The week and month starts follow today as well: the Monday before Saturday 28 March and
        // the first of the month.
        QCOMPARE(*data.startingDateWeekView(), day(3, 23));
        QCOMPARE(*data.startingDateMonthView(), day(3, 1));
        QVERIFY(data.viewState().currentListAllItems().isEmpty());
        QCOMPARE(posted, (QStringList{"RefreshTopViewNotification", "RefreshItemsNotification",
                                      "CurrentSelectedItemChangedNotification"}));
        for (const auto id : std::as_const(ids))
            NotificationCenter::defaultCenter().removeObserver(id);
    }

    // In these views a step returns false and changes nothing: the date stays on today and the one
    // item from showView is still in the list.
    void listViewAndBoardsDoNothing()
    {
        for (const ViewKind view : {ViewKind::List, ViewKind::BoardByDate}) {
            showView(view);
            QVERIFY(!PeriodStepping::step(JVData::shared(), 1));
            QCOMPARE(*JVData::shared().currentDate(), day(3, 28));
            QCOMPARE(JVData::shared().viewState().currentListAllItems().size(), 1);
        }
    }
};

JV_TEST_MAIN(TestTaskPeriodStepping)
#include "tst_taskperiodstepping.moc"
