// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/SettingsKeys.h"

#include "RecurrenceTestRules.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "model/PerItemData.h"
#include "model/RecurrenceConversions.h"
#include "model/RecurrenceTexts.h"
#include "platform/DateConversion.h"

// Checks how an item's recurrence fields become a store rule and a rule dictionary, and how rules,
// their ends, alerts with automatic snoozes and plain minutes become text. Most checks come in
// pairs: a slot ending in _data fills a table, and the slot of the same name runs once for each
// row. Rules are written as short text and parsed by ruleFromText, moments by localMoment. The
// tests on whole items also go through the shared JVUser, whose defaults are registered once and
// whose per-item data is removed before each run. JVItem is declared as a metatype so that whole
// items can be table columns.
Q_DECLARE_METATYPE(jv::JVItem)

using namespace jv;
using jv::test::localMoment;
using jv::test::ruleFromText;

namespace {

// Wraps each int in a variant, so an expected map can hold its list inline: numbers({2, 6}) gives
// a list of two variants.
QVariantList numbers(std::initializer_list<int> values)
{
    QVariantList list;
    for (int value : values)
        list.append(value);
    return list;
}

// The common starting item: open, dated, repeating each week on weekday 2. Weekdays count from
// Sunday as 1, so 2 is Monday and 6 is Friday, and its plain text is "Every Week on Monday". Tests
// copy it and change single fields, so a new default here changes what many rows expect.
JVItem repeatingTask()
{
    JVItem item;
    item.identifier = item.externalIdentifier = QStringLiteral("B3F1-TASK");
    item.isTask = true;
    item.title = QStringLiteral("Water the plants");
    item.hasRecurrenceRules = true;
    item.dueDateInt = toReferenceSeconds(localMoment(QStringLiteral("2026-12-15 09:00")));
    // Frequencies count from 0: daily is 0, weekly 1, monthly 2 and yearly 3.
    item.recurrenceFrequency = 1;
    item.recurrenceInterval = 1;
    item.recurrenceDaysOfTheWeek = {2};
    return item;
}

// Reads the whole dictionary, sets one entry and writes everything back, so entries under other
// keys survive. An entry already stored under the item's key is replaced as a whole, not merged.
void storeItemData(const JVItem &item, const QVariantMap &entry)
{
    QVariantMap all = JVUser::shared().dictionary(PerItemData::kKey);
    all.insert(PerItemData::entryKey(item), entry);
    JVUser::shared().setValue(PerItemData::kKey, all);
}

} // namespace

class TestRecurrenceTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }
    // Qt calls this before each table row too. Items made from repeatingTask share their
    // identifiers, so without it the entry stored for one row could show up in the text of the
    // next.
    void init() { JVUser::shared().remove(PerItemData::kKey); }

    // --- conversions between the item's fields, the store rule and the rule dictionary ---

    void ruleFromItem()
    {
        JVItem item = repeatingTask();
        // An interval of 0 means there is no rule at all, even with an end count and the rule flag
        // set.
        item.recurrenceInterval = 0;
        item.recurrenceEndOccurenceCount = 4;
        QVERIFY(!recurrenceRuleFromItem(item));

        item = repeatingTask();
        item.recurrenceFrequency = 2;
        item.recurrenceInterval = 3;
        item.recurrenceDaysOfTheWeek = {2, 4};
        // Week numbers pair with weekdays by position: {2, 4} with {1, -1} reads as the first
        // Monday and the last Wednesday.
        item.recurrenceDaysOfTheWeekNumber = {1, -1};
        item.recurrenceMonthsOfTheYear = {3, 9};
        auto rule = recurrenceRuleFromItem(item);
        QVERIFY(rule);
        QCOMPARE(rule->frequency, 2);
        QCOMPARE(rule->interval, 3);
        QCOMPARE(*rule->daysOfTheWeek, (QList<calstore::RecurrenceDayOfWeek>{{2, 1}, {4, -1}}));
        QCOMPARE(*rule->monthsOfTheYear, (QList<int>{3, 9}));
        // Empty arrays give absent lists, not empty ones.
        QVERIFY(!rule->daysOfTheMonth && !rule->daysOfTheYear && !rule->weeksOfTheYear);
        QVERIFY(!rule->setPositions && !rule->recurrenceEnd);

        item.recurrenceDaysOfTheWeekNumber = {};
        rule = recurrenceRuleFromItem(item);
        QCOMPARE(*rule->daysOfTheWeek, (QList<calstore::RecurrenceDayOfWeek>{{2, 0}, {4, 0}}));
        // A shorter week-number array: the missing numbers count as 0.
        item.recurrenceDaysOfTheWeekNumber = {2};
        rule = recurrenceRuleFromItem(item);
        QCOMPARE(*rule->daysOfTheWeek, (QList<calstore::RecurrenceDayOfWeek>{{2, 2}, {4, 0}}));

        item.recurrenceEndOccurenceCount = 6;
        QCOMPARE(recurrenceRuleFromItem(item)->recurrenceEnd,
                 (calstore::RecurrenceEnd{std::nullopt, 6}));
        // The count of 6 is still set on the item, yet the expected end holds the date and a count
        // of 0: an end date wins over a count.
        item.recurrenceEndDateInt =
            toReferenceSeconds(localMoment(QStringLiteral("2027-01-31 23:59")));
        QCOMPARE(recurrenceRuleFromItem(item)->recurrenceEnd,
                 (calstore::RecurrenceEnd{localMoment(QStringLiteral("2027-01-31 23:59")), 0}));
    }

    void ruleDictionary_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QVariantMap>("expected");

        // The first weekday decides whether week numbers are written. MO carries none, which
        // counts as 0, so the 2 of 2FR does not reach the dictionary.
        QTest::newRow("first week number 0 writes weekdays only")
            << "FREQ=MONTHLY;BYDAY=MO,2FR"
            << QVariantMap{{"recurrenceFrequency", 2},
                           {"recurrenceInterval", 1},
                           {"recurrenceDaysOfTheWeek", numbers({2, 6})}};
        // Here the first number is 2, so the second list is written too, with a 0 for the plain FR
        // to keep both lists the same length and in step.
        QTest::newRow("first week number 2 writes both")
            << "FREQ=MONTHLY;INTERVAL=2;BYDAY=2MO,FR"
            << QVariantMap{{"recurrenceFrequency", 2},
                           {"recurrenceInterval", 2},
                           {"recurrenceDaysOfTheWeek", numbers({2, 6})},
                           {"recurrenceDaysOfTheWeekNumber", numbers({2, 0})}};
        // "BYDAY=" parses to a list that is present but empty, and its key is written with an
        // empty list. BYMONTHDAY is not in the rule, so it gets no key.
        QTest::newRow("empty lists are written, absent ones not")
            << "FREQ=YEARLY;BYDAY=;BYMONTH=;BYSETPOS=-1"
            << QVariantMap{{"recurrenceFrequency", 3},
                           {"recurrenceInterval", 1},
                           {"recurrenceDaysOfTheWeek", QVariantList()},
                           {"recurrenceMonthsOfTheYear", QVariantList()},
                           {"recurrenceSetPositions", numbers({-1})}};
        QTest::newRow("end by count") << "FREQ=DAILY;INTERVAL=4;COUNT=5;BYMONTHDAY=1,-1"
                                      << QVariantMap{{"recurrenceFrequency", 0},
                                                     {"recurrenceInterval", 4},
                                                     {"recurrenceDaysOfTheMonth", numbers({1, -1})},
                                                     {"recurrenceEndOccurenceCount", 5}};
        QTest::newRow("end by date")
            << "FREQ=WEEKLY;UNTIL=2027-03-01 10:30"
            << QVariantMap{{"recurrenceFrequency", 1},
                           {"recurrenceInterval", 1},
                           {"recurrenceEndDate", localMoment(QStringLiteral("2027-03-01 10:30"))}};
    }

    void ruleDictionary()
    {
        QFETCH(QString, rule);
        QFETCH(QVariantMap, expected);
        // Whole maps are compared, so a key too many fails just like a missing one. That is how
        // the rows prove that a count end writes no date and a date end no count.
        QCOMPARE(recurrenceRuleDictionary(ruleFromText(rule)), expected);
    }

    // --- texts ---

    void ruleDescription_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");

        // The language comes last with a default, so only the rows about ordinals have to name
        // one.
        const auto row = [](const char *name, const char *rule, const char *text,
                            const char *language = "en-US") {
            QTest::newRow(name) << QString::fromLatin1(rule) << QString::fromLatin1(language)
                                << QString::fromLatin1(text);
        };
        row("every day", "FREQ=DAILY", "Every Day");
        row("every 3 days", "FREQ=DAILY;INTERVAL=3", "Every 3 Days");
        row("weekends", "FREQ=WEEKLY;BYDAY=SA,SU", "Weekends");
        // The order of the days does not matter for the weekend or weekday sets: SU,SA here and
        // SA,SU above both count as the weekend.
        row("weekends every 3 weeks", "FREQ=WEEKLY;INTERVAL=3;BYDAY=SU,SA",
            "Every 3 Weeks on Weekends");
        row("weekdays", "FREQ=WEEKLY;BYDAY=FR,MO,TU,WE,TH", "Weekdays");
        row("weekdays every 2 weeks", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TU,WE,TH,FR",
            "Every 2 Weeks on Weekdays");
        // Five days are not enough to make "Weekdays"; it must be Monday to Friday. With Saturday
        // in place of Friday the days are listed one by one.
        row("five days that are not the weekdays", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,SA",
            "Every Week on Monday, Tuesday, Wednesday, Thursday and Saturday");
        // Five entries but only four different days, so a check on the length alone would get this
        // wrong. The listed text keeps the repeated day.
        row("a weekday twice is no weekday set", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,TH",
            "Every Week on Monday, Tuesday, Wednesday, Thursday and Thursday");
        row("one day", "FREQ=WEEKLY;BYDAY=MO", "Every Week on Monday");
        // Listed days keep the order of the rule and are not sorted by the calendar.
        row("three days, rule order", "FREQ=WEEKLY;INTERVAL=2;BYDAY=FR,MO,WE",
            "Every 2 Weeks on Friday, Monday and Wednesday");
        row("empty days list", "FREQ=WEEKLY;BYDAY=", "Every Week");
        // With a set position, the five weekdays, all seven days or the two weekend days are named
        // as one group, and the position picks from that group: -1 gives "Last weekday".
        row("last weekday", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1",
            "Every Month on Last weekday");
        row("second day", "FREQ=MONTHLY;BYDAY=SU,MO,TU,WE,TH,FR,SA;BYSETPOS=2",
            "Every Month on 2nd day");
        row("first weekend day", "FREQ=MONTHLY;INTERVAL=4;BYDAY=SA,SU;BYSETPOS=1",
            "Every 4 Months on 1st weekend day");
        row("one weekday with a set position", "FREQ=MONTHLY;BYDAY=TU;BYSETPOS=2",
            "Every Month on 2nd ");
        row("week number 0 is Last", "FREQ=MONTHLY;BYDAY=MO", "Every Month on Last Monday");
        // Weekdays win over month days in a monthly rule: the 3 of BYMONTHDAY does not appear in
        // the text.
        row("weekday positions", "FREQ=MONTHLY;BYDAY=2TU,-1FR;BYMONTHDAY=3",
            "Every Month on 2nd Tuesday and Last Friday");
        row("fourth weekday", "FREQ=MONTHLY;BYDAY=4SU", "Every Month on 4th Sunday");
        row("month days", "FREQ=MONTHLY;BYMONTHDAY=1,15,-1", "Every Month on 1st, 15th and Last");
        row("21st and 31st in English", "FREQ=MONTHLY;BYMONTHDAY=21,31",
            "Every Month on 21st and 31st");
        row("21 and 31 in German", "FREQ=MONTHLY;BYMONTHDAY=21,31", "Every Month on 21th and 31th",
            "de-DE");
        row("22 and 23 without languages", "FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=22,23",
            "Every 2 Months on 22th and 23th", "");
        row("day 0", "FREQ=MONTHLY;BYMONTHDAY=0", "Every Month on 0th");
        row("monthly without days", "FREQ=MONTHLY;INTERVAL=6", "Every 6 Months");
        // A yearly text is made from the interval alone; the months 3 and 9 are left out.
        row("yearly names no months", "FREQ=YEARLY;INTERVAL=2;BYMONTH=3,9", "Every 2 Years");
        row("every year", "FREQ=YEARLY", "Every Year");
        // A frequency outside 0 to 3 has no wording of its own and falls back to "Custom".
        row("frequency 7", "FREQ=7", "Custom");
    }

    void ruleDescription()
    {
        QFETCH(QString, rule);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        // English follows as the second language on purpose: the German row shows that the first
        // language alone picks the ordinal endings. An empty cell stands for an empty list of
        // languages.
        const QStringList languages =
            language.isEmpty() ? QStringList() : QStringList{language, QStringLiteral("en-GB")};
        QCOMPARE(recurrenceRuleDescription(ruleFromText(rule), languages), expected);
    }

    // No rule gives no text rather than an empty one. A rule that never ends has a description but
    // no end text, so a caller must check the two separately.
    void noRuleNoText()
    {
        QVERIFY(!recurrenceRuleDescription(std::nullopt));
        QVERIFY(!recurrenceEndText(std::nullopt));
        QVERIFY(!recurrenceEndText(ruleFromText(QStringLiteral("FREQ=DAILY"))));
    }

    void endText_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("expected");
        // Only a count of 1 is spelled as a word. A count of 0 is still an end and gets a text,
        // unlike a rule without COUNT.
        QTest::newRow("once") << "FREQ=DAILY;COUNT=1"
                              << "After one time";
        QTest::newRow("zero") << "FREQ=DAILY;COUNT=0"
                              << "After 0 times";
        QTest::newRow("seven") << "FREQ=DAILY;COUNT=7"
                               << "After 7 times";
        // The time of day, 10:30, is dropped from an end date.
        QTest::newRow("date") << "FREQ=DAILY;UNTIL=2027-03-01 10:30"
                              << "Mar 1, 2027";
    }

    void endText()
    {
        QFETCH(QString, rule);
        QFETCH(QString, expected);
        QCOMPARE(recurrenceEndText(ruleFromText(rule)), expected);
    }

    void repeatText_data()
    {
        QTest::addColumn<JVItem>("item");
        QTest::addColumn<QVariantMap>("itemData");
        QTest::addColumn<QString>("expected");

        const QVariantMap none;
        JVItem task = repeatingTask();
        QTest::newRow("task") << task << none << "Every Week on Monday";
        // OffsetType picks the wording of the shift. Types 1 and 2 both give "Weekdays", and the
        // OffsetNumber of 4 stored here has no effect on the text.
        QTest::newRow("shift to weekdays")
            << task << QVariantMap{{"OffsetType", 2}, {"OffsetNumber", 4}}
            << "Every Week on Monday. Weekdays";
        QTest::newRow("shift to weekends")
            << task << QVariantMap{{"OffsetType", 3}} << "Every Week on Monday. Weekends";
        // Type 5 is the one shift in this table that shows its number: 12 becomes "12 Days".
        QTest::newRow("shift by days")
            << task << QVariantMap{{"OffsetType", 5}, {"OffsetNumber", 12}}
            << "Every Week on Monday. 12 Days";
        // A type without wording adds nothing, not even the full stop that sets a shift apart from
        // the rule.
        QTest::newRow("unknown shift")
            << task << QVariantMap{{"OffsetType", 6}} << "Every Week on Monday";
        JVItem ending = task;
        ending.recurrenceEndOccurenceCount = 3;
        // The parts have a fixed order: the rule, then the shift after a full stop, then the end
        // in brackets.
        QTest::newRow("shift and end") << ending << QVariantMap{{"OffsetType", 1}}
                                       << "Every Week on Monday. Weekdays (~ After 3 times)";

        // From here to the interval row, a single field changed on the same task is enough to take
        // the whole text away: completed, no due date, no rule flag, or an interval of 0.
        JVItem completed = task;
        completed.isCompleted = true;
        QTest::newRow("completed task") << completed << none << "none";
        JVItem undated = task;
        undated.dueDateInt = 0;
        QTest::newRow("undated task") << undated << none << "none";
        JVItem flagOff = task;
        flagOff.hasRecurrenceRules = false;
        QTest::newRow("no rule flag") << flagOff << none << "none";
        JVItem intervalZero = task;
        intervalZero.recurrenceInterval = 0;
        QTest::newRow("interval 0") << intervalZero << none << "none";

        // An event needs no due date to have a repeat text, and its stored shift is ignored. The
        // weekday 2 copied from the task stays set, but a daily rule does not name it.
        JVItem event = task;
        event.isTask = false;
        event.dueDateInt = 0;
        event.recurrenceFrequency = 0;
        event.recurrenceInterval = 2;
        event.recurrenceEndDateInt =
            toReferenceSeconds(localMoment(QStringLiteral("2027-03-01 00:00")));
        QTest::newRow("event with end, shift ignored")
            << event << QVariantMap{{"OffsetType", 1}} << "Every 2 Days (~ Mar 1, 2027)";
    }

    void repeatText()
    {
        QFETCH(JVItem, item);
        QFETCH(QVariantMap, itemData);
        QFETCH(QString, expected);
        // Rows without data store nothing, so they test an item with no entry rather than one with
        // an empty entry.
        if (!itemData.isEmpty())
            storeItemData(item, itemData);
        // "none" stands for an absent text, which lets one string column cover both cases. The
        // jv:: is needed because the slot of the same name hides the function inside this class.
        QCOMPARE(jv::repeatText(item).value_or(QStringLiteral("none")), expected);
    }

    void autoSnoozeText_data()
    {
        QTest::addColumn<JVItem>("item");
        QTest::addColumn<QVariantMap>("itemData");
        QTest::addColumn<bool>("autoSnoozeOff");
        QTest::addColumn<QString>("expected");

        const qint64 alert = toReferenceSeconds(localMoment(QStringLiteral("2026-12-15 09:00")));
        JVItem task = repeatingTask();
        task.alertInt = alert;
        // 120 minutes read as "2 hours" because they divide evenly into hours; the times are
        // counted separately.
        const QVariantMap twoHours{{"AutoSnoozeMinutes", 120}, {"AutoSnoozeTimes", 2}};
        QTest::newRow("every 2 hours")
            << task << twoHours << false << "Tue, 12/15/26, 9:00 AM (Every 2 hours, 2 times)";
        QTest::newRow("switched off") << task << twoHours << true << "Tue, 12/15/26, 9:00 AM";
        // A single hour or minute drops its number: 60 gives "Every hour" and 1 gives "Every
        // minute".
        QTest::newRow("every hour")
            << task << QVariantMap{{"AutoSnoozeMinutes", 60}, {"AutoSnoozeTimes", 1}} << false
            << "Tue, 12/15/26, 9:00 AM (Every hour, 1 times)";
        QTest::newRow("every minute")
            << task << QVariantMap{{"AutoSnoozeMinutes", 1}, {"AutoSnoozeTimes", 5}} << false
            << "Tue, 12/15/26, 9:00 AM (Every minute, 5 times)";
        QTest::newRow("every 10 minutes")
            << task << QVariantMap{{"AutoSnoozeMinutes", 10}, {"AutoSnoozeTimes", 3}} << false
            << "Tue, 12/15/26, 9:00 AM (Every 10 minutes, 3 times)";
        // Minutes alone are not enough: with the times at 0 or absent, just the alert is shown.
        QTest::newRow("times 0") << task
                                 << QVariantMap{{"AutoSnoozeMinutes", 30}, {"AutoSnoozeTimes", 0}}
                                 << false << "Tue, 12/15/26, 9:00 AM";
        QTest::newRow("times absent")
            << task << QVariantMap{{"AutoSnoozeMinutes", 30}} << false << "Tue, 12/15/26, 9:00 AM";
        JVItem noAlert = task;
        noAlert.alertInt = 0;
        // Snooze data without an alert gives no text, since the snooze part only ever follows a
        // moment.
        QTest::newRow("no alert") << noAlert << twoHours << false << "none";

        JVItem completed = task;
        completed.isCompleted = true;
        completed.completionDateInt =
            toReferenceSeconds(localMoment(QStringLiteral("2026-12-16 18:45")));
        // A completed task shows when it was completed in place of its alert, and without snoozes.
        QTest::newRow("completed shows completion")
            << completed << twoHours << false << "Wed, 12/16/26, 6:45 PM";
        // With no completion date the text is absent; it does not fall back to the alert, which is
        // still set on this copy.
        completed.completionDateInt = 0;
        QTest::newRow("completed without date") << completed << twoHours << false << "none";

        JVItem event = task;
        event.isTask = false;
        QTest::newRow("event never snoozes")
            << event << twoHours << false << "Tue, 12/15/26, 9:00 AM";
    }

    void autoSnoozeText()
    {
        QFETCH(JVItem, item);
        QFETCH(QVariantMap, itemData);
        QFETCH(bool, autoSnoozeOff);
        QFETCH(QString, expected);
        storeItemData(item, itemData);
        // Written on every row, false included, so no row depends on what an earlier one left
        // behind; init() clears only the per-item data.
        JVUser::shared().setValue(SettingsKey::autoSnoozeOff, autoSnoozeOff);
        QCOMPARE(jv::autoSnoozeText(item).value_or(QStringLiteral("none")), expected);
        JVUser::shared().remove(SettingsKey::autoSnoozeOff);
    }

    // Whole hours are shown as hours, anything else as minutes: 180 is 3 times 60 and gives "3
    // Hours", while 90 stays "90 Minutes". 0 also divides evenly, hence "0 Hours".
    void minutesDescription_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << qint64(0) << "0 Hours";
        QTest::newRow("1") << qint64(1) << "1 Minute";
        QTest::newRow("45") << qint64(45) << "45 Minutes";
        QTest::newRow("60") << qint64(60) << "1 Hour";
        QTest::newRow("90") << qint64(90) << "90 Minutes";
        QTest::newRow("180") << qint64(180) << "3 Hours";
    }

    void minutesDescription()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, expected);
        QCOMPARE(jv::minutesDescription(minutes), expected);
    }
};

JV_TEST_MAIN(TestRecurrenceTexts)
#include "tst_recurrencetexts.moc"
