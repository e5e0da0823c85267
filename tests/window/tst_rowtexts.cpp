// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "itemstore/JVData.h"
#include "model/JVFormatter.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"
#include "platform/Defaults.h"
#include "window/RowTexts.h"

#include <QRegularExpression>

using namespace jv;
using namespace jv::test;

namespace {

// Saturday before the clocks go forward (Sunday 29 March 2026, 02:00 -> 03:00 in Berlin).
QDateTime at(int day, int hour = 0, int minute = 0)
{
    // The value is in local time. With the clock change above, at(28) to at(30) is 47 hours and
    // not 48, which rows counting days rely on.
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

// "{HH:mm}" in an expected text stands for that time in the locale's short time form.
QString expand(QString text)
{
    static const QRegularExpression time(QStringLiteral("\\{(\\d+):(\\d+)\\}"));
    // Searches from the start again after each replacement, because the inserted time may be
    // longer or shorter than the placeholder and would shift later positions. It ends when no
    // placeholder is left.
    for (QRegularExpressionMatch m = time.match(text); m.hasMatch(); m = time.match(text)) {
        // The day is fixed to the 28th, on which every time of day exists; on the 29th the hour
        // from 02:00 is skipped.
        const QDateTime moment(QDate(2026, 3, 28),
                               QTime(m.captured(1).toInt(), m.captured(2).toInt()));
        // Uses the application's own formatter, so the expected text follows the locale of the
        // machine: {9:00} may become "09:00" or "9:00 AM".
        text.replace(m.capturedStart(), m.capturedLength(),
                     JVFormatter::shared().timeFormatter().string(moment));
    }
    return text;
}

} // namespace

// The date line and the tag split of task and event rows.
class TestRowTexts : public QObject
{
    Q_OBJECT

private:
    // Held as optionals so that init() and cleanup() can create and end them around each row
    // instead of once for the whole object.
    std::optional<ProcessStateGuard> m_process;
    std::optional<ScopedManualClock> m_clock;

    // The days of the launched session's view state, as the task list hands them in.
    static OverdueDays overdueDays()
    {
        // Read at the time of the call, so it gives the right days only after init() has set
        // today.
        const JVData &data = JVData::shared();
        return {.today = data.today(),
                .thisWeek = data.startingDateThisWeek(),
                .thisMonth = data.startingDateThisMonthNextConsidered()};
    }

private slots:
    // QtTest calls this before every row as well as every case, so each one starts at Saturday 28
    // March, 10:30, with today set to the midnight before.
    void init()
    {
        m_process.emplace(Wiring::ItemStore);
        m_clock.emplace(at(28, 10, 30));
        JVUser::shared().setValue(SettingsKey::v3StartWeek, 2);
        JVData::shared().setToday(at(28));
        JVData::shared().setCurrentDate(at(28));
    }

    void cleanup()
    {
        // The cases only ever switch settings on, so they are taken back here. A new row that uses
        // another setting needs its key in this list.
        for (const char *key : {"v3StartWeek", "v3UseStartDate", "v3SeparateCalendarEvents",
                                "taskIcon", "v3JV2EventIcon"})
            JVUser::shared().defaults().removeObjectForKey(QString::fromLatin1(key));
        // Ends the two in the reverse order of init(), so the clock goes while the process state
        // it was set up in still stands.
        m_clock.reset();
        m_process.reset();
    }

    // "rest" is the text left over and "found" the tags taken out, joined by single blanks. A tag
    // counts only as a word of its own.
    void splitTagsFromText_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("found");
        const QStringList a{QStringLiteral("#a")};
        const QStringList shop{QStringLiteral("#shop")};
        // The blank after the removed tag goes with it, and the second "#a" stays in the text.
        QTest::newRow("only the first occurrence goes") << a << "#a b #a"
                                                        << "b #a"
                                                        << "#a";
        QTest::newRow("inside a word") << a << "x#ab"
                                       << "x#ab"
                                       << "";
        // Tags are matched by exact case, so "#work" does not find "#Work".
        QTest::newRow("other case") << QStringList{QStringLiteral("#work")} << "fix #Work"
                                    << "fix #Work"
                                    << "";
        QTest::newRow("the whole text") << shop << "#shop"
                                        << ""
                                        << "#shop";
        QTest::newRow("at the end") << shop << "buy milk #shop"
                                    << "buy milk"
                                    << "#shop";
        // Only the blank before the tag disappears. The line break after it has to survive, or the
        // two lines would run together.
        QTest::newRow("before a line break") << shop << "buy #shop\nmore"
                                             << "buy\nmore"
                                             << "#shop";
        // The text has "#a" first, but the found tags follow the list that was passed in.
        QTest::newRow("in the order of the tags")
            << QStringList{QStringLiteral("#b"), QStringLiteral("#a")} << "x #a #b"
            << "x"
            << "#b #a";
        // Only the first hit is examined. It follows an "x" and so is no tag, and the
        // free-standing "#a" at the end is never reached.
        QTest::newRow("first occurrence inside a word, later one not looked for") << a << "x#a #a"
                                                                                  << "x#a #a"
                                                                                  << "";
        // Blanks and tabs around the text are trimmed even if there is no tag to look for.
        QTest::newRow("no tags") << QStringList{} << "  plain\t"
                                 << "plain"
                                 << "";
    }

    void splitTagsFromText()
    {
        QFETCH(QStringList, tags);
        QFETCH(QString, text);
        QFETCH(QString, rest);
        QFETCH(QString, found);
        // The namespace is needed: inside the class the plain name would find this test slot,
        // which hides the function under test.
        const auto [remaining, gathered] = jv::splitTagsFromText(tags, text);
        QCOMPARE(remaining, rest);
        QCOMPARE(gathered, found);
    }

    // All rows are seen from Saturday 28 March, 10:30. Going by the row names, view 0 is the list,
    // 2 the week, 10 the date board and 11 another board; date format 0 is absolute, 1 relative
    // and 2 date and time.
    void rowDateText_data()
    {
        QTest::addColumn<bool>("isTask");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("due"); // an event's end
        QTest::addColumn<int>("dateFormat");
        QTest::addColumn<QString>("sortKey");
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("duration");
        QTest::addColumn<QStringList>("settings"); // switched on
        QTest::addColumn<QString>("expected");
        const QDateTime none;
        const QStringList off;
        const QString date = QStringLiteral("dateA");
        const QString priority = QStringLiteral("priority");

        // Sorting by date leaves out the "Overdue: " prefix that the next row, otherwise the same,
        // expects.
        QTest::newRow("due yesterday, sorted by date")
            << true << false << false << none << at(27, 9) << 0 << date << 0 << 0 << off
            << "Yesterday";
        QTest::newRow("due yesterday, sorted by priority")
            << true << false << false << none << at(27, 9) << 0 << priority << 0 << 0 << off
            << "Overdue: Yesterday";
        // Being overdue means lying strictly before the start of the day: 00:00 today is equal to
        // it and so still "Today".
        QTest::newRow("due at the very start of today is not overdue")
            << true << false << false << none << at(28) << 0 << priority << 0 << 0 << off
            << "Today, {0:00}";
        QTest::newRow("all-day today, sorted by date")
            << true << false << true << none << at(28) << 0 << date << 0 << 0 << off << "";
        QTest::newRow("all-day today, sorted by priority")
            << true << false << true << none << at(28) << 0 << priority << 0 << 0 << off << "Today";
        // The limit depends on the view. Tuesday the 24th is before today but not before the start
        // of this week, so the week view does not call it overdue; the list view in the next row
        // does, four days late.
        QTest::newRow("week view: earlier this week is not overdue")
            << true << false << false << none << at(24, 9) << 0 << priority << 2 << 0 << off
            << "Tue, March 24, {9:00}";
        QTest::newRow("list view: the same task is overdue")
            << true << false << false << none << at(24, 9) << 0 << priority << 0 << 0 << off
            << "Overdue: 4 Days ago";
        // Only 16 hours pass between now and this time, as one hour is skipped in the night, yet
        // the date has changed and "Tomorrow" is right.
        QTest::newRow("after the clocks go forward")
            << true << false << false << none << at(29, 3, 30) << 0 << priority << 0 << 0 << off
            << "Tomorrow, {3:30}";
        QTest::newRow("relative, all-day across the change")
            << true << false << true << none << at(29) << 1 << priority << 0 << 0 << off
            << "Tomorrow";
        // From midnight on the 28th to midnight on the 30th is 47 hours. Dividing by 24 would give
        // one whole day, so the days must be counted by the calendar.
        QTest::newRow("relative, timed two days on")
            << true << false << false << none << at(30, 9) << 1 << priority << 0 << 0 << off
            << "2 Days later, {9:00}";
        // Same task as before, but duration 2 drops the time of day.
        QTest::newRow("relative with the date duration")
            << true << false << false << none << at(30, 9) << 1 << priority << 0 << 2 << off
            << "2 Days later";
        // A start at exactly 00:00 is shown without a time, even though the task is not all-day;
        // the next row shows 9:00 because it is not midnight.
        QTest::newRow("start at midnight to due two days on")
            << true << false << false << at(29) << at(31, 17) << 0 << priority << 0 << 0
            << QStringList{QStringLiteral("v3UseStartDate")} << "Tomorrow ~ Tue, March 31, {17:00}";
        QTest::newRow("start with a time of day")
            << true << false << false << at(29, 9) << at(31, 17) << 0 << priority << 0 << 0
            << QStringList{QStringLiteral("v3UseStartDate")}
            << "Tomorrow, {9:00} ~ Tue, March 31, {17:00}";
        QTest::newRow("start ignored without the setting")
            << true << false << false << at(29, 9) << at(31, 17) << 0 << priority << 0 << 0 << off
            << "Tue, March 31, {17:00}";
        // For completed rows the due column also serves as the completion date, see rowDateText().
        // The date board shows just its time.
        QTest::newRow("completed on the date board: the time alone")
            << true << true << false << none << at(27, 16, 45) << 0 << priority << 10 << 0 << off
            << "{16:45}";
        QTest::newRow("completed, relative") << true << true << false << none << at(27, 16, 45) << 1
                                             << priority << 0 << 0 << off << "Yesterday, {16:45}";
        // Another program may mark a task done without writing when.
        QTest::newRow("completed without a completion date, absolute")
            << true << true << false << none << none << 0 << priority << 0 << 0 << off << "";
        // These rows pass an invalid date, and each format has to answer it with an empty text,
        // not with some made-up day.
        QTest::newRow("completed without a completion date, on the date board")
            << true << true << false << none << none << 0 << priority << 10 << 0 << off << "";
        QTest::newRow("completed without a completion date, relative")
            << true << true << false << none << none << 1 << priority << 0 << 0 << off << "";
        QTest::newRow("completed without a completion date, date and time")
            << true << true << false << none << none << 2 << priority << 0 << 0 << off << "";
        // Sorted by date, the event shows its times without the day; the setting in the next row
        // brings the day back.
        QTest::newRow("timed event within a day, sorted by date")
            << false << false << false << at(29, 10) << at(29, 11) << 0 << date << 0 << 0 << off
            << "{10:00} ~ {11:00}";
        QTest::newRow("timed event with events apart")
            << false << false << false << at(29, 10) << at(29, 11) << 0 << date << 0 << 0
            << QStringList{QStringLiteral("v3SeparateCalendarEvents")}
            << "Tomorrow, {10:00} ~ {11:00}";
        QTest::newRow("all-day event over days, sorted by date")
            << false << false << true << at(29) << at(31) << 0 << date << 0 << 0 << off << "";
        // The end is exclusive: midnight on the 31st less one second falls on the 30th, so Monday
        // is the last day shown.
        QTest::newRow("all-day event over days on a board")
            << false << false << true << at(29) << at(31) << 0 << date << 11 << 0 << off
            << "Tomorrow ~ Mon, March 30";
        // The event runs past midnight into the 30th, but in this format only the day it starts on
        // is named.
        QTest::newRow("multi-day timed event, relative date only")
            << false << false << false << at(29, 22) << at(30, 2) << 1 << priority << 0 << 2 << off
            << "Tomorrow";
    }

    void rowDateText()
    {
        QFETCH(bool, isTask);
        QFETCH(bool, completed);
        QFETCH(bool, allDay);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, due);
        QFETCH(int, dateFormat);
        QFETCH(QString, sortKey);
        QFETCH(int, view);
        QFETCH(int, duration);
        QFETCH(QStringList, settings);
        QFETCH(QString, expected);
        // Must happen before the text is built, since the settings are not passed to
        // rowDateText(). They stay on until cleanup().
        for (const QString &key : settings)
            JVUser::shared().defaults().setBool(key, true);
        JVItem item;
        item.isTask = isTask;
        item.isAllDay = allDay;
        item.isCompleted = completed;
        item.dueDateInt = toReferenceSeconds(due);
        // A task without a start gets its due date as start, so the two are equal and form no
        // range.
        item.startDateInt = start.isValid() ? toReferenceSeconds(start) : item.dueDateInt;
        if (completed)
            item.completionDateInt = item.dueDateInt;
        // Tasks leave both empty; only events hand over their own start and end.
        std::optional<QDateTime> eventStart;
        std::optional<QDateTime> eventEnd;
        if (!isTask) {
            eventStart = start;
            // An all-day event ends at the midnight after its last day. One second less puts the
            // end inside that day, so the text does not name a day too many.
            eventEnd = allDay ? due.addSecs(-1) : due;
        }
        QCOMPARE(jv::rowDateText(item, {.dateFormat = dateFormat,
                                        .sortKey = sortKey,
                                        .currentView = view,
                                        .eventStart = eventStart,
                                        .eventEnd = eventEnd,
                                        .duration = duration,
                                        .overdueDays = overdueDays()}),
                 expand(expected));
    }

    // An all-day task whose start and due differ only as numbers still shows both ends.
    void absoluteTextOfASameDayRange()
    {
        JVUser::shared().defaults().setBool(QStringLiteral("v3UseStartDate"), true);
        JVItem item;
        item.isTask = true;
        item.isAllDay = true;
        // The two values are 60 seconds apart but format to the same day. The text is not folded
        // into one date.
        item.startDateInt = toReferenceSeconds(at(30));
        item.dueDateInt = toReferenceSeconds(at(30, 0, 1));
        // Taken from the formatter, so the comparison does not depend on the locale.
        const QString day = JVFormatter::shared().dateOnlyFormatter().string(at(30));
        QCOMPARE(rowAbsoluteDateText(item, std::nullopt, std::nullopt), day + " ~ " + day);
    }

    // Values 1 and 2 have images of their own; 3 stands for all the rest, which share the plain
    // pair.
    void checkImages_data()
    {
        QTest::addColumn<int>("taskIcon");
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("off");
        QTest::newRow("thick") << 1 << "CheckOnThick"
                               << "CheckOffThick";
        QTest::newRow("box") << 2 << "CheckOnBox"
                             << "CheckOffBox";
        QTest::newRow("any other value") << 3 << "CheckOn"
                                         << "CheckOff";
    }

    void checkImages()
    {
        QFETCH(int, taskIcon);
        QFETCH(QString, on);
        QFETCH(QString, off);
        // The image functions take no argument and read this setting when called, so it has to be
        // written first.
        JVUser::shared().setValue(SettingsKey::taskIcon, taskIcon);
        QCOMPARE(checkOnImage(), on);
        QCOMPARE(checkOffImage(), off);
    }
};

JV_TEST_MAIN(TestRowTexts)
#include "tst_rowtexts.moc"
