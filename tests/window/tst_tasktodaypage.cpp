// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "itemstore/JVData.h"
#include "model/JVItem.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "window/TodayPageAdding.h"

using namespace jv;
using namespace jv::test;

// Putting a task on today's Today page by hand.
class TestTaskTodayPage : public QObject
{
    Q_OBJECT

private:
    std::optional<ProcessStateGuard> m_process;
    std::optional<ScopedManualClock> m_clock;
    // Counts the change notifications since init; the observer registered there raises it.
    int m_posted = 0;
    // Kept because removal needs the id: the observer's lambda holds this test object.
    NotificationCenter::ObserverId m_observer = 0;

private slots:
    // The clock stands half an hour after midnight while the stored today is midnight of the same
    // day. The observer is added last, on the state the lines above have set up.
    void init()
    {
        m_process.emplace(Wiring::ItemStore);
        m_clock.emplace(QDateTime(QDate(2026, 3, 29), QTime(0, 30)));
        JVData::shared().setToday(QDateTime(QDate(2026, 3, 29), QTime()));
        m_posted = 0;
        m_observer = NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("CurrentTodayChangedNotification"), nullptr,
            [this](const Notification &) { ++m_posted; });
    }

    void cleanup()
    {
        NotificationCenter::defaultCenter().removeObserver(m_observer);
        m_clock.reset();
        m_process.reset();
    }

    void addingTwiceChangesOnce()
    {
        // A is on the kept-off list twice, so one call can be seen to take off only one of the
        // two. The startNotes entry stands for content the adding must leave alone.
        JVData::shared().setCurrentTodayData(
            {{QStringLiteral("ignoreTasksArray"), QStringList{"A", "B", "A"}},
             {QStringLiteral("startNotes"), QStringLiteral("kept")}});
        // Saved beforehand, so that the later check for unsaved data speaks about the adding and
        // not about this preparation.
        JVData::shared().saveTodayData();
        JVItem item;
        item.externalIdentifier = QStringLiteral("A");
        TodayPageAdding::addItemToTodayPage(JVData::shared(), item);
        const QVariantMap data = JVData::shared().currentTodayData();
        QCOMPARE(data.value(QStringLiteral("tasksArray")).toStringList(), QStringList{"A"});
        // From A, B, A the first A goes and the order of the rest stays.
        QCOMPARE(data.value(QStringLiteral("ignoreTasksArray")).toStringList(),
                 (QStringList{"B", "A"}));
        QCOMPARE(data.value(QStringLiteral("startNotes")).toString(), QStringLiteral("kept"));
        // Adding saves the page itself; the caller has no save left to do.
        QVERIFY(!JVData::shared().currentTodayDataNeedSave());
        QCOMPARE(m_posted, 1);

        // Already there and no longer kept off after a second call: nothing to save.
        TodayPageAdding::addItemToTodayPage(JVData::shared(), item);
        // The call before this one turns B, A into B. This one finds A on the page and not kept
        // off, so it changes nothing and posts nothing.
        TodayPageAdding::addItemToTodayPage(JVData::shared(), item);
        QCOMPARE(
            JVData::shared().currentTodayData().value(QStringLiteral("tasksArray")).toStringList(),
            QStringList{"A"});
        QCOMPARE(m_posted, 2); // the second call took the other "A" off the kept-off list
    }

    void dayKey()
    {
        // Half past midnight catches a key made from UTC: in a zone east of it that moment still
        // belongs to the 28th.
        QCOMPARE(TodayPageAdding::fileNameDateString(QDateTime(QDate(2026, 3, 29), QTime(0, 30))),
                 QStringLiteral("20260329"));
    }
};

JV_TEST_MAIN(TestTaskTodayPage)
#include "tst_tasktodaypage.moc"
