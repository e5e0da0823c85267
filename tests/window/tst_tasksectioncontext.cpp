// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "window/NewTaskContext.h"
#include "window/PaneState.h"
#include "window/TaskListModel.h"

using namespace jv;
using namespace jv::test;

namespace {

// An invalid QTime next to a valid date gives midnight, so this is the start of the day. The
// expected dates are built from it with addDays, which keeps the wall time even over a day that is
// not 24 hours long.
const QDateTime kToday(QDate(2026, 3, 27), QTime()); // the Friday before the clocks change

QVariantMap storedContext()
{
    // Reads the stored dictionary directly from the defaults, so the tests check what was really
    // left there for a later reader.
    return Defaults::standard().dictionaryForKey(QStringLiteral("URLOpenAddDict"));
}

} // namespace

// What a section stands for: its header's add button and the new-task context it leaves.
class TestTaskSectionContext : public QObject
{
    Q_OBJECT

private:
    // Held as optionals so that init can build a fresh pair for a test and cleanup can end them in
    // a chosen order, the clock before the process state.
    std::optional<ProcessStateGuard> m_process;
    std::optional<ScopedManualClock> m_clock;

private slots:
    // Qt Test runs this before a test function and again before each of its data rows. The process
    // state is set up first because the later lines work on shared objects; the clock then stands
    // at 09:00 while the stored today stays at midnight.
    void init()
    {
        m_process.emplace(Wiring::ItemStore);
        m_clock.emplace(kToday.addSecs(9 * 3600));
        JVUser::shared().registerDefaults();
        JVData::shared().setToday(kToday);
        Defaults::standard().removeObjectForKey(QStringLiteral("URLOpenAddDict"));
    }

    // Runs after each data row too, so a setting such as boardDateDays 7 does not reach the next
    // row. The keys are removed while the process guard still exists.
    void cleanup()
    {
        for (const char *key : {"boardDateDays", "v3TagOnNotes", "jvNewTaskDefault"})
            JVUser::shared().defaults().removeObjectForKey(QString::fromLatin1(key));
        Defaults::standard().removeObjectForKey(QStringLiteral("URLOpenAddDict"));
        m_clock.reset();
        m_process.reset();
    }

    void context_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<QVariantMap>("expected");
        // The one empty map serves both as "no settings" and, in the last row, as the expected
        // empty context.
        const QVariantMap none;
        const QVariant yes(true);
        QTest::newRow("date board, Today")
            << 10 << "Today" << none << QVariantMap{{"dateValue", kToday}, {"loadList", yes}};
        QTest::newRow("date board, Tomorrow across the change")
            << 10 << "Tomorrow" << none
            << QVariantMap{{"dateValue", kToday.addDays(1)}, {"loadList", yes}};
        // The day for Later comes from boardDateDays, counted from today: 1 gives 28 March, 7
        // gives 3 April.
        QTest::newRow("Later with one day")
            << 10 << "Later" << QVariantMap{{"boardDateDays", 1}}
            << QVariantMap{{"dateValue", kToday.addDays(1)}, {"loadList", yes}};
        QTest::newRow("Later with seven days")
            << 10 << "Later" << QVariantMap{{"boardDateDays", 7}}
            << QVariantMap{{"dateValue", kToday.addDays(7)}, {"loadList", yes}};
        // The number is taken out of the title: 3 days after 27 March is 30 March at midnight.
        // Adding 3 times 24 hours instead would miss midnight in a zone whose clocks change on the
        // 29th.
        QTest::newRow("a relative day text")
            << 10 << "3 Days later" << none
            << QVariantMap{{"dateValue", kToday.addDays(3)}, {"loadList", yes}};
        // The context is still stored with its loadList mark; only the date is left out.
        QTest::newRow("a day beyond nine days sets no date")
            << 10 << "10 Days later" << none << QVariantMap{{"loadList", yes}};
        QTest::newRow("Mid Priority is text")
            << 11 << "Mid Priority" << none
            << QVariantMap{{"priority", QStringLiteral("5")}, {"loadList", yes}};
        // A list column marks the context with loadSmartList where the other board rows use
        // loadList.
        QTest::newRow("a list column")
            << 12 << "Groceries" << none
            << QVariantMap{{"list", QStringLiteral("Groceries")}, {"loadSmartList", yes}};
        // The comma between the tags goes and a space follows the last tag, so a typed title can
        // continue after it. In the notes, the next row, the same tags end without that space.
        QTest::newRow("two tags into the title")
            << 13 << "#home, #work" << QVariantMap{{"v3TagOnNotes", false}}
            << QVariantMap{{"taskTitle", QStringLiteral("#home #work ")}, {"loadList", yes}};
        QTest::newRow("two tags into the notes")
            << 13 << "#home, #work" << QVariantMap{{"v3TagOnNotes", true}}
            << QVariantMap{{"notes", QStringLiteral("#home #work")}, {"loadList", yes}};
        // The title for untagged tasks must not end up as text in the new task, so only the
        // loadList mark remains.
        QTest::newRow("No Tags") << 13 << "No Tags" << none << QVariantMap{{"loadList", yes}};
        // View 0 is no board, so the title Today is not turned into a date here, unlike in view
        // 10.
        QTest::newRow("a plain list stores an empty context") << 0 << "Today" << none << none;
    }

    void context()
    {
        QFETCH(int, view);
        QFETCH(QString, title);
        QFETCH(QVariantMap, settings);
        QFETCH(QVariantMap, expected);
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            JVUser::shared().defaults().setValue(it.key(), it.value());
        // An old entry is put in place first. No expected map contains it, so the comparison also
        // proves that the call replaces the stored dictionary and does not merge into it.
        Defaults::standard().setValue(QStringLiteral("URLOpenAddDict"),
                                      QVariantMap{{QStringLiteral("old"), 1}});
        NewTaskContext::setNewTaskContextForSection(view, title, JVData::shared().today());
        QCOMPARE(storedContext(), expected);
    }

    void defaultDueDate_data()
    {
        QTest::addColumn<QVariantMap>("defaults");
        QTest::addColumn<QVariant>("dateValue");
        // The time is valid here, so it is the day number -100 alone that means no due date. The
        // empty QVariant matches what value() returns for a key that is not in the map.
        QTest::newRow("none for -100")
            << QVariantMap{{"dueDate", -100}, {"dueTime", QStringLiteral("09:30")}} << QVariant();
        // The day number counts from today: 27 March plus 2 is 29 March, at 09:30 on the wall
        // clock. Adding 57.5 hours to midnight would read 10:30 in a zone that skips an hour that
        // night.
        QTest::newRow("tomorrow at half past nine, the day the clocks change")
            << QVariantMap{{"dueDate", 2}, {"dueTime", QStringLiteral("09:30")}}
            << QVariant(QDateTime(QDate(2026, 3, 29), QTime(9, 30)));
        // The day number 1 is usable, but without a readable time no date is added at all, not
        // even one at midnight.
        QTest::newRow("a time that does not parse")
            << QVariantMap{{"dueDate", 1}, {"dueTime", QStringLiteral("soon")}} << QVariant();
    }

    void defaultDueDate()
    {
        QFETCH(QVariantMap, defaults);
        QFETCH(QVariant, dateValue);
        JVUser::shared().setValue(SettingsKey::jvNewTaskDefault, defaults);
        // The order matters: the section call writes a new context and the default date is then
        // added to it. The other way round the section call would throw the date away.
        NewTaskContext::setNewTaskContextForSection(11, QStringLiteral("High Priority"),
                                                    JVData::shared().today());
        NewTaskContext::addDefaultDueDateToNewTaskContext(JVData::shared().today());
        const QVariantMap context = storedContext();
        // The priority from the section must outlive the second call, with or without a date being
        // added.
        QCOMPARE(context.value(QStringLiteral("priority")).toString(), QStringLiteral("1"));
        QCOMPARE(context.value(QStringLiteral("dateValue")), dateValue);
    }

    // Headers of a list without dated sections add in their section unless they gather
    // completed tasks or events; a dated header adds on its day, unless its title is listed
    // twice among the dated sections.
    void headers()
    {
        // With sortedSectionsWithDate left empty the titles themselves decide, and the header's
        // add value is the title as text.
        ViewSections plain;
        plain.sortedSections = {QStringLiteral("High Priority"), QStringLiteral("Completed"),
                                QStringLiteral("Calendar Events")};
        const QList<TaskListModel::Header> keyed =
            TaskListModel::headersFor(plain, JVData::shared().today());
        QCOMPARE(keyed.size(), 3);
        QVERIFY(keyed.at(0).mayAdd);
        QCOMPARE(keyed.at(0).addValue.toString(), QStringLiteral("High Priority"));
        QVERIFY(!keyed.at(1).mayAdd);
        QVERIFY(!keyed.at(2).mayAdd);

        ViewSections dated;
        dated.sortedSections = {QStringLiteral("Overdue"), QStringLiteral("A"),
                                QStringLiteral("B")};
        // The dated list is in another order than the section titles, so a day has to be looked up
        // by title and not by position. B stands there with two days, and Overdue with none.
        dated.sortedSectionsWithDate = {{QStringLiteral("A"), kToday.addDays(1)},
                                        {QStringLiteral("B"), kToday.addDays(2)},
                                        {QStringLiteral("B"), kToday.addDays(3)},
                                        {QStringLiteral("Overdue"), std::nullopt}};
        const QList<TaskListModel::Header> days =
            TaskListModel::headersFor(dated, JVData::shared().today());
        // Overdue is listed but has no day to add on, so its header offers no adding.
        QVERIFY(!days.at(0).mayAdd);
        QVERIFY(days.at(1).mayAdd);
        QCOMPARE(days.at(1).addValue.toDateTime(), kToday.addDays(1));
        // A is at 28 March, one day after the stored today, which gives the relative name as well
        // as the add value.
        QCOMPARE(days.at(1).relativeDay, QStringLiteral("Tomorrow"));
        // B could mean 29 or 30 March. Since the title does not settle which, the header neither
        // adds nor shows a relative day.
        QVERIFY(!days.at(2).mayAdd);
        QVERIFY(days.at(2).relativeDay.isEmpty());
    }
};

JV_TEST_MAIN(TestTaskSectionContext)
#include "tst_tasksectioncontext.moc"
