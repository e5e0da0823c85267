// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "NoticeFixture.h"
#include "notifications/NextOccurrenceNotices.h"

#include <QTimeZone>

// Checks which notices are scheduled ahead for a repeating task: how many, with which identifiers
// and on which dates. repeating() and content() supply the task and the notice to copy from;
// nextOccurrenceNotices() returns the copies and adds their number to a count that the caller
// carries from task to task. The declaration here lets a JVItem travel through a QVariant, which
// the "task" column of the data table needs.
Q_DECLARE_METATYPE(jv::JVItem)

using namespace jv;
using namespace jv::test;

namespace {

// Monday 14 December 2026, 09:00.
const QDateTime kMondayNine = at(2026, 12, 14, 9);

// The rows below show the codes in use: frequency 0 is daily, 1 weekly and 2 monthly, and weekdays
// count from Sunday as 1, so {2, 4, 6} is Monday, Wednesday and Friday. The alert is always Monday
// 09:00.
JVItem repeating(int frequency, int interval, QList<int> days = {})
{
    JVItem task = alertTask(QStringLiteral("R"), kMondayNine);
    task.hasRecurrenceRules = true;
    task.recurrenceFrequency = frequency;
    task.recurrenceInterval = interval;
    task.recurrenceDaysOfTheWeek = days;
    return task;
}

// The identifier is the stem to which the notices add a digit: "ext-R" becomes "ext-R6" and
// "ext-R7".
NoticeRequest content()
{
    NoticeRequest request;
    request.identifier = QStringLiteral("ext-R");
    request.title = QStringLiteral("Water the plants");
    request.body = QStringLiteral("Balcony");
    return request;
}

} // namespace

class TestNextOccurrenceNotices : public QObject
{
    Q_OBJECT

private slots:
    void notices_data()
    {
        QTest::addColumn<JVItem>("task");
        QTest::addColumn<QStringList>("identifiers");
        QTest::addColumn<QList<QDateTime>>("dates");
        // Monday's own alert is not repeated: the two notices are for Tuesday the 15th and
        // Wednesday the 16th.
        QTest::newRow("daily") << repeating(0, 1) << QStringList{"ext-R6", "ext-R7"}
                               << QList<QDateTime>{at(2026, 12, 15, 9), at(2026, 12, 16, 9)};
        // An interval other than 1 gets no notices ahead, though the frequency is the same as
        // above.
        QTest::newRow("every two days") << repeating(0, 2) << QStringList() << QList<QDateTime>();
        QTest::newRow("weekly on Monday") << repeating(1, 1, {2}) << QStringList{"ext-R6"}
                                          << QList<QDateTime>{at(2026, 12, 21, 9)};
        // Wednesday the 16th and Friday the 18th fill both places; Monday the 21st would be a
        // third and is left out.
        QTest::newRow("Mon Wed Fri")
            << repeating(1, 1, {2, 4, 6}) << QStringList{"ext-R6", "ext-R7"}
            << QList<QDateTime>{at(2026, 12, 16, 9), at(2026, 12, 18, 9)};
        QTest::newRow("weekly without days")
            << repeating(1, 1) << QStringList() << QList<QDateTime>();
        QTest::newRow("monthly") << repeating(2, 1) << QStringList() << QList<QDateTime>();
        JVItem ending = repeating(0, 1);
        // The end lies weeks after the next two dates, yet having an end at all is enough to get
        // no notices.
        ending.recurrenceEndDateInt = toReferenceSeconds(at(2027, 1, 31));
        QTest::newRow("daily with an end") << ending << QStringList() << QList<QDateTime>();
        JVItem plain = repeating(0, 1);
        // Frequency and interval stay as in the daily row, so the flag alone decides.
        plain.hasRecurrenceRules = false;
        QTest::newRow("not repeating") << plain << QStringList() << QList<QDateTime>();
    }
    void notices()
    {
        QFETCH(JVItem, task);
        QFETCH(QStringList, identifiers);
        QFETCH(QList<QDateTime>, dates);
        int count = 0;
        const QList<NoticeRequest> notices =
            nextOccurrenceNotices(task, kMondayNine, content(), at(2026, 12, 14, 8), count);
        // Started from 0, the count must equal the number of notices returned.
        QCOMPARE(count, int(notices.size()));
        QStringList found;
        QList<QDateTime> fired;
        for (const NoticeRequest &notice : notices) {
            found.append(notice.identifier);
            fired.append(notice.trigger.nextFireDate(at(2026, 12, 14, 8)).value_or(QDateTime()));
            QCOMPARE(notice.title, content().title);
            QCOMPARE(notice.body, content().body);
        }
        QCOMPARE(found, identifiers);
        QCOMPARE(fired, dates);
    }

    void dailyIsFloatingWeeklyKeepsTheZone()
    {
        int count = 0;
        const auto daily = nextOccurrenceNotices(repeating(0, 1), kMondayNine, content(),
                                                 at(2026, 12, 14, 8), count);
        // An empty zone id means 09:00 by whatever clock the user has at the time; the weekly
        // notice below is tied to the system's zone instead.
        QVERIFY(daily.first().trigger.timeZoneId.isEmpty());
        const auto weekly = nextOccurrenceNotices(repeating(1, 1, {2}), kMondayNine, content(),
                                                  at(2026, 12, 14, 8), count);
        QCOMPARE(weekly.first().trigger.timeZoneId, QTimeZone::systemTimeZoneId());
    }

    void limitLeavesRoomForOne()
    {
        // The ceiling is 62: from 61 there is room for one notice, so the second daily one is
        // dropped. The next call starts at 62, returns nothing and leaves the count alone.
        int count = 61;
        const auto notices = nextOccurrenceNotices(repeating(0, 1), kMondayNine, content(),
                                                   at(2026, 12, 14, 8), count);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().identifier, QStringLiteral("ext-R6"));
        QCOMPARE(count, 62);
        QVERIFY(nextOccurrenceNotices(repeating(0, 1), kMondayNine, content(), at(2026, 12, 14, 8),
                                      count)
                    .isEmpty());
        QCOMPARE(count, 62);
    }

    // A notice kept for its auto-snooze window can lie days back: occurrences already past are
    // neither added nor counted.
    void pastOccurrencesTakeNoSlot()
    {
        int count = 0;
        // Tuesday noon, three hours after that day's occurrence at 09:00.
        const QDateTime now = at(2026, 12, 15, 12);
        const auto daily =
            nextOccurrenceNotices(repeating(0, 1), kMondayNine, content(), now, count);
        QCOMPARE(daily.size(), 1);
        // The daily digit belongs to the day: Tuesday's "ext-R6" is skipped, and Wednesday keeps
        // "ext-R7" and does not move up.
        QCOMPARE(daily.first().identifier, QStringLiteral("ext-R7"));
        QCOMPARE(count, 1);

        count = 0;
        // Tuesday, Wednesday and Friday. Tuesday is past, and here the digits go to the dates that
        // remain, so Wednesday the 16th gets "ext-R6", unlike in the daily case.
        const auto weekly =
            nextOccurrenceNotices(repeating(1, 1, {3, 4, 6}), kMondayNine, content(), now, count);
        QCOMPARE(weekly.size(), 2);
        QCOMPARE(weekly.at(0).identifier, QStringLiteral("ext-R6"));
        QCOMPARE(weekly.at(0).trigger.date, QDate(2026, 12, 16));
        QCOMPARE(weekly.at(1).trigger.date, QDate(2026, 12, 18));
        QCOMPARE(count, 2);
    }
};

JV_TEST_MAIN(TestNextOccurrenceNotices)
#include "tst_nextoccurrencenotices.moc"
