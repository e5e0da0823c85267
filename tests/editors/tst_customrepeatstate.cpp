// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/CustomRepeatState.h"
#include "platform/calstore/CalendarStore.h"
#include "platform/calstore/RecurrenceRuleIcal.h"
#include "testmain/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace jv;
using calstore::RecurrenceEnd;
using calstore::RecurrenceRule;
using Mode = CustomRepeatState::MonthMode;

namespace {

// A rule that cannot be turned into text gives "(none)", so a failed conversion shows up in the
// comparison as a readable value that no expected rule equals.
QByteArray rrule(const RecurrenceRule &rule)
{
    return calstore::ics::rruleFromRecurrenceRule(rule, {}).value_or(QByteArray("(none)"));
}

// Text that cannot be read gives a default rule instead of stopping here. A mistyped row therefore
// fails later, where the fields or the built rule are compared.
RecurrenceRule parse(const QByteArray &text)
{
    return calstore::ics::recurrenceRuleFromRRule(text, {}).value_or(RecurrenceRule());
}

// The selected weekday segments, as a list of indexes.
QList<int> selectedSegments(const CustomRepeatState &state)
{
    // Filled from segment 0 upwards, so expected lists must be ascending whatever the order of the
    // weekdays in the rule.
    QList<int> segments;
    for (int s = 0; s < 7; ++s)
        if (state.fields().weekdaySegments[size_t(s)])
            segments << s;
    return segments;
}

QByteArray fileBytes(const QString &path)
{
    // A file that cannot be opened reads as empty. The inequality check at the end of the round
    // trip would accept that, so it is followed by checks for text the file must contain.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// QTest stores the values of a data column as a QVariant, so the enum has to be a declared
// metatype before addColumn and QFETCH use it. The macro specializes a Qt template and must stay
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Mode)

// The custom repeat editor's state: reading a rule into the controls, building it back, and
// returning untouched parts as they were.
class TestCustomRepeatState : public QObject
{
    Q_OBJECT

private slots:
    void weekdaySegments_data()
    {
        // Weekdays run from 1 for Sunday to 7 for Saturday, segments from 0 to 6 starting at the
        // first weekday. The segment is the distance from the first weekday, wrapped at seven:
        // with Monday first (2), Sunday (1) is one step before it and lands on 6, and Wednesday
        // (4) lands on 2.
        QTest::addColumn<int>("firstWeekday");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<int>("segment");
        QTest::newRow("Sunday first, Sunday") << 1 << 1 << 0;
        QTest::newRow("Sunday first, Saturday") << 1 << 7 << 6;
        QTest::newRow("Monday first, Sunday") << 2 << 1 << 6;
        QTest::newRow("Monday first, Wednesday") << 2 << 4 << 2;
        QTest::newRow("Saturday first, Friday") << 7 << 6 << 6;
        QTest::newRow("Saturday first, Sunday") << 7 << 1 << 1;
    }
    void weekdaySegments()
    {
        QFETCH(int, firstWeekday);
        QFETCH(int, weekday);
        QFETCH(int, segment);
        // Each row is checked in both directions, because load needs weekday to segment and build
        // needs the way back. If only one of them changed, rules would come back on shifted
        // weekdays.
        QCOMPARE(CustomRepeatState::segmentOfWeekday(weekday, firstWeekday), segment);
        QCOMPARE(CustomRepeatState::weekdayOfSegment(segment, firstWeekday), weekday);
    }

    void settingAndInterval()
    {
        // 1 to 7 are weekdays. 0 and 8 lie just outside that range and fall back to Sunday, 1.
        QCOMPARE(CustomRepeatState::firstWeekdayFromSetting(2), 2);
        QCOMPARE(CustomRepeatState::firstWeekdayFromSetting(7), 7);
        QCOMPARE(CustomRepeatState::firstWeekdayFromSetting(0), 1);
        QCOMPARE(CustomRepeatState::firstWeekdayFromSetting(8), 1);
        // Four digits pass unchanged, while zero, negative numbers, letters and an empty text all
        // become 1, so the number taken from a typed text stays usable as an interval.
        QCOMPARE(CustomRepeatState::intervalFromText(QStringLiteral("1000")), 1000);
        QCOMPARE(CustomRepeatState::intervalFromText(QStringLiteral("0")), 1);
        QCOMPARE(CustomRepeatState::intervalFromText(QStringLiteral("-4")), 1);
        QCOMPARE(CustomRepeatState::intervalFromText(QStringLiteral("abc")), 1);
        QCOMPARE(CustomRepeatState::intervalFromText(QString()), 1);
    }

    // A new rule: daily, every interval 1, no weekday, day 1 in the grid, month mode None; OK
    // gives a daily rule with the end it was given.
    void newRule()
    {
        CustomRepeatState state(2);
        const RecurrenceEnd end{std::nullopt, 4};
        // The end is handed over beside the rule and has no control among the fields. It has to
        // reappear in the built rule even though there was no rule to load.
        state.load(std::nullopt, end);
        QCOMPARE(state.fields(), CustomRepeatState::Fields());
        const RecurrenceRule rule = state.build();
        QCOMPARE(rule.frequency, 0);
        QCOMPARE(rule.interval, 1);
        // The list is present but empty, which differs from an absent optional. The rule text
        // shows no BYDAY for it.
        QCOMPARE(rule.daysOfTheWeek, std::optional(QList<calstore::RecurrenceDayOfWeek>()));
        QCOMPARE(rule.recurrenceEnd, std::optional(end));
        QCOMPARE(rrule(rule), QByteArray("FREQ=DAILY;COUNT=4"));
    }

    // Rules made in the controls of a new editor.
    void buildNew_data()
    {
        // The frequency codes are 0 daily, 1 weekly, 2 monthly and 3 yearly. They also index the
        // interval texts.
        QTest::addColumn<int>("frequency");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QList<int>>("weekdaySegments");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QList<int>>("monthDays");
        QTest::addColumn<int>("firstIndex");  // week of month, or position
        QTest::addColumn<int>("secondIndex"); // weekday, or kind of day
        QTest::addColumn<QByteArray>("expected");

        const QList<int> none;
        // In On Week mode the first index counts from 0, so 1 means the 2nd week, and 5 means
        // Last, written as -1. The second index is the weekday counted from Sunday as 0, so 5 is
        // Friday. Unlike the weekly segments it does not shift with the first weekday, which is
        // Monday in this test.
        QTest::newRow("On Week, Last Friday") << 2 << "1" << none << Mode::OnWeek << none << 5 << 5
                                              << QByteArray("FREQ=MONTHLY;BYDAY=-1FR");
        QTest::newRow("On Week, 2nd Monday, every 3 months")
            << 2 << "3" << none << Mode::OnWeek << none << 1 << 1
            << QByteArray("FREQ=MONTHLY;INTERVAL=3;BYDAY=2MO");
        // The position counts from 0, so 2 becomes BYSETPOS=3, and 10 is Last, written as -1. The
        // kind of day picks the set that is counted in: 0 for Monday to Friday, 1 for Sunday and
        // Saturday.
        QTest::newRow("3rd weekend day")
            << 2 << "1" << none << Mode::WeekdaysAndWeekends << none << 2 << 1
            << QByteArray("FREQ=MONTHLY;BYDAY=SU,SA;BYSETPOS=3");
        QTest::newRow("last weekday")
            << 2 << "1" << none << Mode::WeekdaysAndWeekends << none << 10 << 0
            << QByteArray("FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1");
        // The days are selected in the order 31, 2, Last but written in grid order, with Last (-1)
        // after 31. A plain numeric sort would put -1 first.
        QTest::newRow("On Days 31, 2, Last")
            << 2 << "1" << none << Mode::OnDays << QList<int>{31, 2, -1} << 0 << 0
            << QByteArray("FREQ=MONTHLY;BYMONTHDAY=2,31,-1");
        QTest::newRow("On Days 29, 8, 1 in grid order")
            << 2 << "2" << none << Mode::OnDays << QList<int>{29, 8, 1} << 0 << 0
            << QByteArray("FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=1,8,29");
        QTest::newRow("monthly None")
            << 2 << "1" << none << Mode::None << none << 0 << 0 << QByteArray("FREQ=MONTHLY");
        // With Monday first, segment 6 is Sunday and segment 2 is Wednesday. The rule lists them
        // from Sunday on, so neither the row's own order nor the order of selection shows in the
        // text.
        QTest::newRow("weekly, Monday-first row, segments 6 and 2")
            << 1 << "2" << QList<int>{6, 2} << Mode::None << none << 0 << 0
            << QByteArray("FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,WE");
        // With no segment selected BYDAY is left out altogether, and the editor does not fill in a
        // weekday of its own.
        QTest::newRow("weekly without a weekday")
            << 1 << "1" << none << Mode::None << none << 0 << 0 << QByteArray("FREQ=WEEKLY");
        QTest::newRow("interval 1000 kept") << 3 << "1000" << none << Mode::None << none << 0 << 0
                                            << QByteArray("FREQ=YEARLY;INTERVAL=1000");
        // An interval of 1 is not written, so a missing INTERVAL is the sign that the unusable
        // text was replaced by 1.
        QTest::newRow("interval 0 becomes 1")
            << 0 << "0" << none << Mode::None << none << 0 << 0 << QByteArray("FREQ=DAILY");
        QTest::newRow("interval text becomes 1")
            << 0 << "x7" << none << Mode::None << none << 0 << 0 << QByteArray("FREQ=DAILY");
    }
    void buildNew()
    {
        QFETCH(int, frequency);
        QFETCH(QString, interval);
        QFETCH(QList<int>, weekdaySegments);
        QFETCH(Mode, mode);
        QFETCH(QList<int>, monthDays);
        QFETCH(int, firstIndex);
        QFETCH(int, secondIndex);
        QFETCH(QByteArray, expected);

        CustomRepeatState state(2);
        state.load(std::nullopt, std::nullopt);
        // A reference into the state, not a copy: the values set through it are what build reads,
        // and setMonthDay below changes the same fields.
        CustomRepeatState::Fields &f = state.fields();
        f.frequency = frequency;
        // There is one interval text per frequency, and build takes the one of the chosen
        // frequency. Writing to another slot would leave the interval at 1.
        f.intervalTexts[size_t(frequency)] = interval;
        for (const int s : weekdaySegments)
            f.weekdaySegments[size_t(s)] = true;
        f.monthMode = mode;
        // A new editor starts with day 1 selected, so it has to go when the row does not want it.
        // The wanted days are added first, because taking away the last selected day puts day 1
        // straight back.
        if (!monthDays.isEmpty()) {
            for (const int day : monthDays)
                state.setMonthDay(day, true);
            if (!monthDays.contains(1))
                state.setMonthDay(1, false);
        }
        // The two index columns serve two pairs of fields. Modes without such a pair pass zeros,
        // which land in the position fields and have no effect on the expected rule.
        if (mode == Mode::OnWeek) {
            f.monthWeekIndex = firstIndex;
            f.monthWeekdayIndex = secondIndex;
        } else {
            f.monthPositionIndex = firstIndex;
            f.monthDayKindIndex = secondIndex;
        }
        QCOMPARE(rrule(state.build()), expected);
    }

    // Opening a rule: which controls show it.
    void show_data()
    {
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QList<int>>("segments");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QList<int>>("monthDays");
        QTest::addColumn<int>("firstIndex");
        QTest::addColumn<int>("secondIndex");

        const QList<int> none;
        // Sunday and Wednesday are segments 6 and 2 when Monday is first, listed here in ascending
        // order. Day 1 stays selected in the grid when a rule names no day of the month.
        QTest::newRow("weekly SU,WE, Monday first")
            << QByteArray("FREQ=WEEKLY;BYDAY=SU,WE") << 1 << "1" << QList<int>{2, 6} << Mode::None
            << QList<int>{1} << 0 << 0;
        QTest::newRow("last Friday") << QByteArray("FREQ=MONTHLY;INTERVAL=2;BYDAY=-1FR") << 2 << "2"
                                     << none << Mode::OnWeek << QList<int>{1} << 5 << 5;
        // BYDAY=TU without a number means every Tuesday, which On Week cannot express, so the
        // controls show Last Tuesday. Only the display is off: the rule itself survives as long as
        // nothing is edited.
        QTest::newRow("week number 0 shows Last")
            << QByteArray("FREQ=MONTHLY;BYDAY=TU") << 2 << "1" << none << Mode::OnWeek
            << QList<int>{1} << 5 << 2;
        // The controls have room for one entry and show the last one read, here 4TH as week index
        // 3 and weekday index 4.
        QTest::newRow("two entries show the second")
            << QByteArray("FREQ=MONTHLY;BYDAY=2MO,4TH") << 2 << "1" << none << Mode::OnWeek
            << QList<int>{1} << 3 << 4;
        // Loading keeps the days in the rule's own order. Sorting into grid order is seen only
        // when a day list is built from the controls.
        QTest::newRow("days of the month")
            << QByteArray("FREQ=MONTHLY;BYMONTHDAY=31,2,-1") << 2 << "1" << none << Mode::OnDays
            << QList<int>{31, 2, -1} << 0 << 0;
        QTest::newRow("3rd weekend day")
            << QByteArray("FREQ=MONTHLY;BYDAY=SU,SA;BYSETPOS=3") << 2 << "1" << none
            << Mode::WeekdaysAndWeekends << QList<int>{1} << 2 << 1;
        // The field shows the stored 0 and not the 1 that build would use for a typed 0.
        // Correcting it on load would hide what the rule really contains.
        QTest::newRow("interval 0 shows 0") << QByteArray("FREQ=DAILY;INTERVAL=0") << 0 << "0"
                                            << none << Mode::None << QList<int>{1} << 0 << 0;
        QTest::newRow("yearly with months") << QByteArray("FREQ=YEARLY;INTERVAL=4;BYMONTH=2") << 3
                                            << "4" << none << Mode::None << QList<int>{1} << 0 << 0;
    }
    void show()
    {
        QFETCH(QByteArray, rule);
        QFETCH(int, frequency);
        QFETCH(QString, interval);
        QFETCH(QList<int>, segments);
        QFETCH(Mode, mode);
        QFETCH(QList<int>, monthDays);
        QFETCH(int, firstIndex);
        QFETCH(int, secondIndex);

        CustomRepeatState state(2);
        state.load(parse(rule), std::nullopt);
        const CustomRepeatState::Fields &f = state.fields();
        QCOMPARE(f.frequency, frequency);
        QCOMPARE(f.intervalTexts[size_t(frequency)], interval);
        QCOMPARE(selectedSegments(state), segments);
        QCOMPARE(f.monthMode, mode);
        QCOMPARE(f.monthDays, monthDays);
        // The index columns are compared only in the modes that use them. In the other rows they
        // are placeholders.
        if (mode == Mode::OnWeek) {
            QCOMPARE(f.monthWeekIndex, firstIndex);
            QCOMPARE(f.monthWeekdayIndex, secondIndex);
        } else if (mode == Mode::WeekdaysAndWeekends) {
            QCOMPARE(f.monthPositionIndex, firstIndex);
            QCOMPARE(f.monthDayKindIndex, secondIndex);
        }
    }

    // An edit replaces the part it touches and keeps the others as they were.
    void editKeepsTheOtherParts_data()
    {
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QByteArray>("expected");
        // The months have no control that shows them, yet they must survive a change of the
        // interval. The edited rule is written afresh, which is why BYDAY now stands before
        // BYMONTH.
        QTest::newRow("interval of a yearly rule keeps its months")
            << QByteArray("FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU") << "interval 2"
            << QByteArray("FREQ=YEARLY;INTERVAL=2;BYDAY=-1SU;BYMONTH=3");
        QTest::newRow("interval of two weekday entries keeps both")
            << QByteArray("FREQ=MONTHLY;BYDAY=2MO,4TH") << "interval 3"
            << QByteArray("FREQ=MONTHLY;INTERVAL=3;BYDAY=2MO,4TH");
        // The controls showed the second entry, 4TH. Choosing week index 0 keeps its Thursday and
        // replaces the whole list by 1TH, so 2MO is gone as well.
        QTest::newRow("week of month replaces the entries")
            << QByteArray("FREQ=MONTHLY;BYDAY=2MO,4TH") << "week 0"
            << QByteArray("FREQ=MONTHLY;BYDAY=1TH");
        // Segment 4 is Friday with Monday first. Monday was already selected by the load, and WKST
        // is carried over although the weekday list is rebuilt.
        QTest::newRow("a weekday added to a weekly rule")
            << QByteArray("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO;WKST=SU") << "segment 4"
            << QByteArray("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,FR;WKST=SU");
        // Months and weekdays of the yearly rule do not carry over to another frequency. The same
        // goes for the interval, since daily has its own text.
        QTest::newRow("frequency changed starts afresh")
            << QByteArray("FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU") << "frequency 0"
            << QByteArray("FREQ=DAILY");
        // Week index 5 is what this rule already shows, so the fields equal the loaded ones. The
        // entry therefore stays TU and does not turn into -1TU, which would be a different rule.
        QTest::newRow("edited back is no edit") << QByteArray("FREQ=MONTHLY;BYDAY=TU") << "week 5"
                                                << QByteArray("FREQ=MONTHLY;BYDAY=TU");
    }
    void editKeepsTheOtherParts()
    {
        QFETCH(QByteArray, rule);
        QFETCH(QString, edit);
        QFETCH(QByteArray, expected);
        CustomRepeatState state(2);
        state.load(parse(rule), std::nullopt);
        CustomRepeatState::Fields &f = state.fields();
        // An edit is the name of a control and a number separated by one space, such as "segment
        // 4".
        const QStringList words = edit.split(QLatin1Char(' '));
        const int value = words.at(1).toInt();
        if (words.first() == QStringLiteral("interval"))
            f.intervalTexts[size_t(f.frequency)] = QString::number(value);
        else if (words.first() == QStringLiteral("week"))
            f.monthWeekIndex = value;
        else if (words.first() == QStringLiteral("segment"))
            f.weekdaySegments[size_t(value)] = true;
        else if (words.first() == QStringLiteral("frequency"))
            f.frequency = value;
        QCOMPARE(rrule(state.build()), expected);
    }

    void gridKeepsOneDay()
    {
        CustomRepeatState state;
        state.load(parse("FREQ=MONTHLY;BYMONTHDAY=15"), std::nullopt);
        // Taking away the only selected day leaves day 1 in its place, so the grid is never empty.
        state.setMonthDay(15, false);
        QCOMPARE(state.fields().monthDays, QList<int>{1});
        // 32 is no day of the grid and is ignored, while -1 below is the Last button and counts as
        // a day. With Last selected, day 1 can be taken away.
        state.setMonthDay(32, true);
        QCOMPARE(state.fields().monthDays, QList<int>{1});
        state.setMonthDay(-1, true);
        state.setMonthDay(1, false);
        QCOMPARE(state.fields().monthDays, QList<int>{-1});
    }

    // Real rules from other calendar programs, opened and confirmed without an edit, come back
    // as they were: the same rule, and the same bytes in the .ics once saved.
    void untouchedRuleRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("rule");
        // The rows mix rules the controls can show with ones they cannot, such as BYDAY together
        // with BYMONTHDAY, an unknown X- part, or INTERVAL=0. The order of the parts varies too,
        // so rewriting a rule in a fixed order would be noticed.
        for (const char *rule :
             {"FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", "FREQ=MONTHLY;BYDAY=-1FR",
              "FREQ=MONTHLY;BYMONTHDAY=31,2,-1", "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
              "FREQ=WEEKLY;INTERVAL=2;WKST=MO;BYDAY=SU,WE", "FREQ=DAILY;COUNT=10",
              "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1",
              "FREQ=WEEKLY;UNTIL=20270131T230000Z;BYDAY=TU,TH",
              "FREQ=MONTHLY;INTERVAL=3;BYDAY=2MO,4MO", "FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13",
              "FREQ=YEARLY;BYMONTH=1,7;BYMONTHDAY=1", "FREQ=MONTHLY;BYDAY=TU",
              "FREQ=DAILY;INTERVAL=0", "FREQ=WEEKLY;BYDAY=MO;X-EXTRA=1;BYHOUR=9"})
            QTest::newRow(rule) << QByteArray(rule);
    }
    void untouchedRuleRoundTrip()
    {
        QFETCH(QByteArray, rule);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("account/tasks"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/task.ics");
        const QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Client//EN\r\n"
                               "BEGIN:VTODO\r\nUID:round-trip\r\nSUMMARY:Water the plants\r\n"
                               "DTSTAMP:20261201T090000Z\r\nDTSTART:20270104T080000Z\r\n"
                               "DUE:20270104T090000Z\r\nRRULE:" +
                               rule + "\r\nX-OTHER-CLIENT:kept\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
        {
            // The block ends the life of the file object, which flushes and closes it before the
            // store reads the folder.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ics);
        }
        calstore::CalendarStore::Options options;
        options.root = root.path();
        options.trashFolder = root.filePath(QStringLiteral(".trash"));
        options.watch = false;
        calstore::CalendarStore store(options);
        std::optional<calstore::Reminder> reminder =
            store.reminderWithIdentifier(QStringLiteral("round-trip"));
        QVERIFY(reminder);
        QCOMPARE(reminder->recurrenceRules.size(), 1);
        const RecurrenceRule opened = reminder->recurrenceRules.first();

        CustomRepeatState state(2);
        // The end goes in separately, as with a new rule, so COUNT and UNTIL rows also check that
        // load and build bring it through.
        state.load(opened, opened.recurrenceEnd);
        const RecurrenceRule confirmed = state.build();
        QCOMPARE(confirmed, opened);
        // The source text is compared on its own, so a difference in it is reported even if the
        // rules compare equal.
        QCOMPARE(confirmed.sourceText, opened.sourceText);

        // The title is set to the summary the file already has. Nothing differs from what was
        // read, so saving must leave each byte in place, including the foreign properties and the
        // line endings.
        reminder->recurrenceRules = {confirmed};
        reminder->title = QStringLiteral("Water the plants");
        QVERIFY(store.saveReminder(*reminder, true).ok());
        QCOMPARE(fileBytes(path), ics);

        // The same path does write an edited rule.
        state.fields().intervalTexts[size_t(state.fields().frequency)] = QStringLiteral("7");
        // No row has an interval of 7, so this is a real edit for each of them. It shows that the
        // equal bytes above did not come from a save that never writes, and that foreign
        // properties outlive an edited rule.
        reminder->recurrenceRules = {state.build()};
        QVERIFY(store.saveReminder(*reminder, true).ok());
        QVERIFY(fileBytes(path) != ics);
        QVERIFY(fileBytes(path).contains("INTERVAL=7"));
        QVERIFY(fileBytes(path).contains("X-OTHER-CLIENT:kept"));
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included below, after the class.
JV_TEST_MAIN(TestCustomRepeatState)
#include "tst_customrepeatstate.moc"
