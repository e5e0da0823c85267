// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "editors/DefaultDates.h"

#include <QTest>

using namespace jv;

// Lets optional dates be used as data columns, so that a row can say "no date". It covers the Date
// alias further down too, which names the same type.
Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace {

// Without a time the result is midnight, which these tests use both for the start of a day and for
// an all-day date.
QDateTime at(int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2027, 3, day), QTime(hour, minute));
}

// Wednesday 10 March 2027; the shown week starts on Sunday 7 March.
DefaultDatesInput input(ViewKind view, const QDateTime &now)
{
    DefaultDatesInput in;
    in.view = view;
    in.now = now;
    // Everything except now is cut to the start of its day. A now of 14:20 on the 10th gives
    // midnight of the 10th as today and as the current date, while the week and month starts are
    // fixed to fit that day.
    in.today = now.date().startOfDay();
    in.currentDate = in.today;
    in.startingDateThisWeek = at(7);
    in.startingDateThisMonth = at(1);
    in.monthOfCurrent = at(1);
    return in;
}

using Date = std::optional<QDateTime>;

} // namespace

// The default dates of a new task over the view, the contextual flags and the clock.
class TestDefaultDates : public QObject
{
    Q_OBJECT

private slots:
    void defaults_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("contextualDate");
        QTest::addColumn<bool>("contextualTime");
        QTest::addColumn<int>("dueDays");
        QTest::addColumn<QString>("dueTime");
        QTest::addColumn<int>("startDays");
        QTest::addColumn<QString>("startTime");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<Date>("selected");
        QTest::addColumn<Date>("due");
        QTest::addColumn<Date>("start");

        const Date none;
        // -100 days stands for "no default date" and goes with an empty time here. Other numbers
        // are offsets in days from the base day.
        QTest::newRow("registered defaults: nothing")
            << 0 << false << false << -100 << "" << -100 << "" << at(10, 14, 20) << none << none
            << none;
        // At 14:20 the default of 09:00 has passed, so the due time moves to 15:00 on the same
        // day.
        QTest::newRow("09:00 already past with the contextual time: the next full hour")
            << 0 << false << true << 0 << "09:00" << -100 << "" << at(10, 14, 20) << none
            << Date(at(10, 15)) << none;
        QTest::newRow("09:00 past without the contextual time stays")
            << 0 << false << false << 0 << "09:00" << -100 << "" << at(10, 14, 20) << none
            << Date(at(10, 9)) << none;
        // 00:00 marks an all-day date and not a moment that can have passed. The row after this
        // one shows that this holds today too, when midnight is already behind the clock.
        QTest::newRow("00:00 tomorrow is all-day and never moved")
            << 0 << false << true << 1 << "00:00" << -100 << "" << at(10, 14, 20) << none
            << Date(at(11)) << none;
        QTest::newRow("00:00 today is not moved to the next hour either")
            << 0 << false << true << 0 << "00:00" << -100 << "" << at(10, 14, 20) << none
            << Date(at(10)) << none;
        // The next full hour after 23:30 falls on the next day, so the date has to move along with
        // the hour.
        QTest::newRow("23:30: the next full hour is tomorrow 00:00")
            << 0 << false << true << 0 << "09:00" << -100 << "" << at(10, 23, 30) << none
            << Date(at(11)) << none;
        QTest::newRow("the start time is never moved")
            << 0 << false << true << -100 << "" << 0 << "08:00" << at(10, 14, 20) << none << none
            << Date(at(10, 8));
        QTest::newRow("unreadable due time: no due date")
            << 0 << false << false << 0 << "9 am" << -100 << "" << at(10, 14, 20) << none << none
            << none;
        // Both defaults are set, yet neither date results: without a base day there is nothing to
        // count the offsets from.
        QTest::newRow("contextual date, day view without a selection: no base day")
            << 1 << true << false << 0 << "09:00" << 0 << "08:00" << at(10, 14, 20) << none << none
            << none;
        // The selected day alone is enough for a due date in the day view. On the 18th it stays
        // all-day, while the next row, on today, gets the next full hour, 15:00.
        QTest::newRow("contextual date, day view on a future day, no defaults")
            << 1 << true << true << -100 << "" << -100 << "" << at(10, 14, 20) << Date(at(18))
            << Date(at(18)) << none;
        QTest::newRow("contextual date and time, day view on today, no defaults")
            << 1 << true << true << -100 << "" << -100 << "" << at(10, 14, 20) << Date(at(10))
            << Date(at(10, 15)) << none;
        QTest::newRow("contextual date, list view, no defaults: nothing")
            << 0 << true << true << -100 << "" << -100 << "" << at(10, 14, 20) << Date(at(18))
            << none << none;
        // The offset counts from the selected day: the 12th plus one day gives the 13th at 10:30.
        QTest::newRow("contextual date, week view, selection in the shown week")
            << 2 << true << false << 1 << "10:30" << -100 << "" << at(10, 14, 20) << Date(at(12))
            << Date(at(13, 10, 30)) << none;
        // The 16th belongs to the week from the 14th, not to the shown week from the 7th. The
        // selection is passed over and the offset counts from the current date, so the 10th plus
        // one gives the 11th.
        QTest::newRow("contextual date, week view, selection in another week")
            << 2 << true << false << 1 << "10:30" << -100 << "" << at(10, 14, 20) << Date(at(16))
            << Date(at(11, 10, 30)) << none;
        QTest::newRow("contextual date, month view, selection in the shown month")
            << 3 << true << false << 0 << "07:45" << -100 << "" << at(10, 14, 20) << Date(at(25))
            << Date(at(25, 7, 45)) << none;
    }
    void defaults()
    {
        QFETCH(int, view);
        QFETCH(bool, contextualDate);
        QFETCH(bool, contextualTime);
        QFETCH(int, dueDays);
        QFETCH(QString, dueTime);
        QFETCH(int, startDays);
        QFETCH(QString, startTime);
        QFETCH(QDateTime, now);
        QFETCH(Date, selected);
        QFETCH(Date, due);
        QFETCH(Date, start);
        DefaultDatesInput in = input(viewKindFromCode(view), now);
        in.contextualDate = contextualDate;
        in.contextualTime = contextualTime;
        in.dueDays = dueDays;
        in.dueTime = dueTime;
        in.startDays = startDays;
        in.startTime = startTime;
        in.selectedDate = selected;
        if (selected) {
            // Qt numbers the weekdays from 1 for Monday to 7 for Sunday, and the remainder by 7
            // turns Sunday into 0. The result is the Sunday on or before the selection: Friday the
            // 12th goes back five days to the 7th.
            in.weekOfSelected = selected->addDays(-(selected->date().dayOfWeek() % 7));
            in.monthOfSelected = QDate(2027, selected->date().month(), 1).startOfDay();
        }
        const DefaultDates::Result result = DefaultDates::compute(in);
        QCOMPARE(result.due, due);
        QCOMPARE(result.start, start);
    }

    // The month view with five weeks takes the selection wherever it is; a week view shown on
    // another week than today's compares with its own start.
    void baseDayOfPeriods()
    {
        DefaultDatesInput in = input(ViewKind::Month, at(10, 9));
        in.contextualDate = true;
        // 2 May is far outside the shown March and is still taken while this flag is set. Once it
        // is cleared, the month of the selection is compared with the shown month, and the current
        // date wins.
        in.next5Weeks = true;
        in.selectedDate = QDateTime(QDate(2027, 5, 2), QTime(0, 0));
        QCOMPARE(DefaultDates::baseDay(in), in.selectedDate);
        in.next5Weeks = false;
        in.monthOfSelected = QDate(2027, 5, 1).startOfDay();
        QCOMPARE(DefaultDates::baseDay(in), in.currentDate);

        DefaultDatesInput week = input(ViewKind::Week, at(10, 9));
        week.contextualDate = true;
        week.currentDate = at(21);
        week.selectedDate = at(23);
        // The current date is the 21st, while the start of this week is still the 7th. The
        // selection counts because its week matches the week of the current date.
        week.weekOfSelected = at(21);
        QCOMPARE(DefaultDates::baseDay(week), week.selectedDate);
        // Only the week start changes and the selected date stays the 23rd. The result follows the
        // week passed in, so callers must keep the two fields in step.
        week.weekOfSelected = at(14);
        QCOMPARE(DefaultDates::baseDay(week), week.currentDate);
        // A missing start of the week must not let the selection through: the current date is
        // still the answer.
        week.startingDateThisWeek.reset();
        QCOMPARE(DefaultDates::baseDay(week), week.currentDate);
    }

    void alert_data()
    {
        QTest::addColumn<bool>("match");
        QTest::addColumn<QString>("alertTime");
        QTest::addColumn<bool>("contextualTime");
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<Date>("alert");
        QTest::newRow("off") << false << "09:00" << false << at(10, 16) << false << Date();
        // A due date with a time is its own alert moment, and the 09:00 setting is not used.
        QTest::newRow("timed: at the due moment")
            << true << "09:00" << false << at(12, 16, 45) << false << Date(at(12, 16, 45));
        QTest::newRow("all-day tomorrow: on the due day, not today")
            << true << "09:00" << false << at(11) << true << Date(at(11, 9));
        // The alert time follows the same rule as the due time: 09:00 is past at 14:20, so with
        // the contextual time on it becomes 15:00.
        QTest::newRow("all-day today, 09:00 past, contextual time")
            << true << "09:00" << true << at(10) << true << Date(at(10, 15));
        // An all-day date takes its alert from the setting alone. If that is empty or unreadable
        // there is no alert, and not one at midnight.
        QTest::newRow("all-day, empty alert time")
            << true << "" << false << at(11) << true << Date();
        QTest::newRow("all-day, unreadable alert time")
            << true << "nine" << false << at(11) << true << Date();
    }
    void alert()
    {
        QFETCH(bool, match);
        QFETCH(QString, alertTime);
        QFETCH(bool, contextualTime);
        QFETCH(QDateTime, due);
        QFETCH(bool, allDay);
        QFETCH(Date, alert);
        DefaultAlertInput in;
        in.alertMatchDueDate = match;
        in.alertTimeString = alertTime;
        in.contextualTime = contextualTime;
        in.now = at(10, 14, 20);
        QCOMPARE(DefaultDates::alertFor(due, allDay, in), alert);
    }

    void openerDates_data()
    {
        QTest::addColumn<int>("button"); // -1: an opener's date; 0, 1 the button's setting
        QTest::addColumn<Date>("date");
        QTest::addColumn<bool>("timeGiven");
        QTest::addColumn<int>("dueDays");
        QTest::addColumn<QString>("dueTime");
        QTest::addColumn<Date>("due");
        // A time that came with the date wins over the default of 09:00.
        QTest::newRow("day view at 14:00: exactly that time")
            << -1 << Date(at(12, 14)) << true << 0 << "09:00" << Date(at(12, 14));
        // Only the time is taken from the defaults. The 3 days are not added, because the opener
        // has already chosen the day, so the 12th stays the 12th.
        QTest::newRow("a day with a default due time")
            << -1 << Date(at(12)) << false << 3 << "09:00" << Date(at(12, 9));
        QTest::newRow("a day without a default due time: all-day")
            << -1 << Date(at(12)) << false << 0 << "" << Date(at(12));
        // With -100 the default time is ignored as well, although 09:00 is set.
        QTest::newRow("a day without a default due date: all-day")
            << -1 << Date(at(12)) << false << -100 << "09:00" << Date(at(12));
        QTest::newRow("no date given") << -1 << Date() << false << 0 << "09:00" << Date();
        // Setting 0 gives the next full hour, 15:00 at 14:20. Setting 1 in the next row gives
        // today with the default time, and 09:00 stays although it is past.
        QTest::newRow("button, next hour: exact, no default time on top")
            << 0 << Date() << false << 0 << "09:00" << Date(at(10, 15));
        QTest::newRow("button, no time: today with the default time")
            << 1 << Date() << false << 0 << "09:00" << Date(at(10, 9));
        QTest::newRow("button, no time, no default due date: today all-day")
            << 1 << Date() << false << -100 << "" << Date(at(10));
    }
    void openerDates()
    {
        QFETCH(int, button);
        QFETCH(Date, date);
        QFETCH(bool, timeGiven);
        QFETCH(int, dueDays);
        QFETCH(QString, dueTime);
        QFETCH(Date, due);
        // The date and timeGiven columns matter only for an opener's date. The button works from
        // today and the clock, passed as the 10th and 14:20.
        if (button < 0) {
            QCOMPARE(DefaultDates::contextDate(date, timeGiven, dueDays, dueTime), due);
        } else {
            QCOMPARE(
                DefaultDates::noDueDateButtonDate(button, at(10), at(10, 14, 20), dueDays, dueTime),
                due);
        }
    }
};

// As the test class is defined in this source file, its moc code is included after it.
JV_TEST_MAIN(TestDefaultDates)
#include "tst_defaultdates.moc"
