// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/RepeatPanelState.h"
#include "platform/calstore/RecurrenceRuleIcal.h"
#include "testmain/TestMain.h"

using namespace jv;
using calstore::RecurrenceEnd;
using calstore::RecurrenceRule;
using EndMode = RepeatPanelState::EndMode;

namespace {

// The state is handed its date, so these tests need no manual clock; tomorrow is 18 December.
const QDate today(2026, 12, 17);

// Turns a rule text into a rule. The empty text means no repeat and skips the parser.
std::optional<RecurrenceRule> parse(const QByteArray &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return calstore::ics::recurrenceRuleFromRRule(text, {});
}

// Writes a rule back as text for comparison. An empty result means no rule; "(none)" marks a rule
// that could not be written.
QByteArray rrule(const std::optional<RecurrenceRule> &rule)
{
    if (!rule)
        return QByteArray();
    return calstore::ics::rruleFromRecurrenceRule(*rule, {}).value_or(QByteArray("(none)"));
}

// Gives a state as it is right after the panel opens with this rule, all other options at their
// defaults.
RepeatPanelState opened(const QByteArray &rule)
{
    RepeatPanelState state;
    RepeatChoice choice;
    choice.rule = parse(rule);
    state.setup(choice, today);
    return state;
}

} // namespace

// Lets EndMode travel through QVariant, which the test table needs; it must stand at namespace
// scope, before the first use as a column type.
Q_DECLARE_METATYPE(EndMode)

// The repeat panel's presets, its end of repeat and what Done hands back.
class TestRepeatPanelState : public QObject
{
    Q_OBJECT

private slots:
    void presetForRule_data()
    {
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<int>("preset");
        QTest::newRow("no rule") << QByteArray() << int(RepeatPanelState::None);
        // The weekday presets depend on the exact set of days: Monday to Friday, or Saturday and
        // Sunday. A single Monday below is already Custom.
        QTest::newRow("weekdays") << QByteArray("FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR")
                                  << int(RepeatPanelState::Weekdays);
        QTest::newRow("weekends") << QByteArray("FREQ=WEEKLY;BYDAY=SU,SA")
                                  << int(RepeatPanelState::Weekends);
        QTest::newRow("daily") << QByteArray("FREQ=DAILY") << int(RepeatPanelState::EveryDay);
        // The end takes no part in the match, so a daily rule with a count is still Every Day.
        QTest::newRow("daily with an end")
            << QByteArray("FREQ=DAILY;COUNT=3") << int(RepeatPanelState::EveryDay);
        // The interval does take part: every 3 days is Custom, while every 2 weeks has a preset of
        // its own.
        QTest::newRow("every 3 days")
            << QByteArray("FREQ=DAILY;INTERVAL=3") << int(RepeatPanelState::Custom);
        QTest::newRow("every 2 weeks")
            << QByteArray("FREQ=WEEKLY;INTERVAL=2") << int(RepeatPanelState::Every2Weeks);
        QTest::newRow("weekly on Monday")
            << QByteArray("FREQ=WEEKLY;BYDAY=MO") << int(RepeatPanelState::Custom);
        QTest::newRow("monthly") << QByteArray("FREQ=MONTHLY") << int(RepeatPanelState::EveryMonth);
        // A plain monthly rule is a preset, but any weekday in it, such as the last Friday, makes
        // it Custom.
        QTest::newRow("last Friday")
            << QByteArray("FREQ=MONTHLY;BYDAY=-1FR") << int(RepeatPanelState::Custom);
        QTest::newRow("yearly") << QByteArray("FREQ=YEARLY") << int(RepeatPanelState::EveryYear);
    }
    void presetForRule()
    {
        QFETCH(QByteArray, rule);
        QFETCH(int, preset);
        QCOMPARE(RepeatPanelState::presetForRule(parse(rule)), preset);
        // The same rule must give the same preset when it goes through setup(), not only through
        // the static function.
        QCOMPARE(opened(rule).selectedPreset(), preset);
    }

    // Opening, choosing presets and pressing Done: the rule handed back.
    void presets_data()
    {
        // The presets in "chosen" are applied one after the other; endMode is the state after the
        // last one and result is what Done would hand back.
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<QList<int>>("chosen");
        QTest::addColumn<EndMode>("endMode");
        QTest::addColumn<QByteArray>("result");

        QTest::newRow("no rule, Done")
            << QByteArray() << QList<int>{} << EndMode::None << QByteArray();
        // Opening a Custom rule and pressing Done must not simplify it; the interval of 3 stays.
        QTest::newRow("every 3 days opens Custom, Done keeps it")
            << QByteArray("FREQ=DAILY;INTERVAL=3") << QList<int>{} << EndMode::None
            << QByteArray("FREQ=DAILY;INTERVAL=3");
        QTest::newRow("weekdays with an end date, then Every Month keeps the end")
            << QByteArray("FREQ=WEEKLY;UNTIL=20270131T235959;BYDAY=MO,TU,WE,TH,FR")
            << QList<int>{RepeatPanelState::EveryMonth} << EndMode::Date
            << QByteArray("FREQ=MONTHLY;UNTIL=20270131T235959");
        QTest::newRow("a count is kept by Done")
            << QByteArray("FREQ=WEEKLY;COUNT=5;BYDAY=MO") << QList<int>{} << EndMode::Count
            << QByteArray("FREQ=WEEKLY;COUNT=5;BYDAY=MO");
        // A count is carried over like an end date: 5 days become 5 years.
        QTest::newRow("a count goes over to another preset")
            << QByteArray("FREQ=DAILY;COUNT=5") << QList<int>{RepeatPanelState::EveryYear}
            << EndMode::Count << QByteArray("FREQ=YEARLY;COUNT=5");
        // None hides the end but does not forget it, so the count of 8 returns with the next
        // preset.
        QTest::newRow("None then Every Day keeps the saved end")
            << QByteArray("FREQ=WEEKLY;COUNT=8")
            << QList<int>{RepeatPanelState::None, RepeatPanelState::EveryDay} << EndMode::Count
            << QByteArray("FREQ=DAILY;COUNT=8");
        // While None is chosen the end mode is None too, and no rule is handed back, whatever end
        // was saved.
        QTest::newRow("None removes the rule")
            << QByteArray("FREQ=WEEKLY;COUNT=8") << QList<int>{RepeatPanelState::None}
            << EndMode::None << QByteArray();
        QTest::newRow("Weekends from no rule")
            << QByteArray() << QList<int>{RepeatPanelState::Weekends} << EndMode::None
            << QByteArray("FREQ=WEEKLY;BYDAY=SU,SA");
    }
    void presets()
    {
        QFETCH(QByteArray, rule);
        QFETCH(QList<int>, chosen);
        QFETCH(EndMode, endMode);
        QFETCH(QByteArray, result);
        RepeatPanelState state = opened(rule);
        // An empty list leaves the state as opened, which tests Done alone.
        for (const int preset : chosen)
            state.choosePreset(preset);
        QCOMPARE(state.endMode(), endMode);
        QCOMPARE(rrule(state.result().rule), result);
    }

    void endSection()
    {
        // The end date is read as a day; its time of 23:59:59 is left out of endDate().
        RepeatPanelState state = opened("FREQ=WEEKLY;UNTIL=20270131T235959;BYDAY=MO");
        QCOMPARE(state.endMode(), EndMode::Date);
        QCOMPARE(state.endDate(), QDate(2027, 1, 31));
        // Off and on again shows tomorrow; Done ends the series after that whole day.
        state.setEndOn(false);
        QCOMPARE(state.endMode(), EndMode::None);
        // Switching the end off leaves the rule itself in place and removes only its end.
        QVERIFY(!state.result().rule->recurrenceEnd);
        state.setEndOn(true);
        // The earlier 31 January is not restored; the proposal is today plus one, 18 December.
        QCOMPARE(state.endDate(), today.addDays(1));
        QCOMPARE(state.result().rule->recurrenceEnd->endDate,
                 std::optional(QDateTime(QDate(2026, 12, 18), QTime(23, 59, 59))));
        // A count turned into an end date.
        state = opened("FREQ=DAILY;COUNT=4");
        QCOMPARE(state.endCount(), 4);
        // A date takes the place of the count: the new end holds 28 March at 23:59:59 and a count
        // of 0, so the two are never set together.
        state.setEndDate(QDate(2027, 3, 28));
        QCOMPARE(state.result().rule->recurrenceEnd,
                 std::optional(RecurrenceEnd{QDateTime(QDate(2027, 3, 28), QTime(23, 59, 59)), 0}));
        // "None" offers no end.
        state = opened("FREQ=DAILY;COUNT=4");
        state.choosePreset(RepeatPanelState::None);
        // With no repeat chosen the end cannot be set, even though the rule opened with a count.
        QVERIFY(!state.endEnabled());
    }

    // Cancelling the custom editor shows the preset that was shown before it.
    void customCancelled()
    {
        RepeatPanelState state = opened("FREQ=WEEKLY");
        QCOMPARE(state.selectedPreset(), int(RepeatPanelState::EveryWeek));
        // Choosing Custom remembers the preset shown until now, so that customCancelled() can go
        // back to it.
        state.choosePreset(RepeatPanelState::Custom);
        state.customCancelled();
        QCOMPARE(state.selectedPreset(), int(RepeatPanelState::EveryWeek));
        // The rule is untouched as well, not just the selection.
        QCOMPARE(rrule(state.result().rule), QByteArray("FREQ=WEEKLY"));
        state.choosePreset(RepeatPanelState::Custom);
        // Confirming instead of cancelling replaces the rule and leaves Custom selected.
        state.customRuleChosen(*parse("FREQ=MONTHLY;BYDAY=-1FR"));
        QCOMPARE(state.selectedPreset(), int(RepeatPanelState::Custom));
        QCOMPARE(rrule(state.result().rule), QByteArray("FREQ=MONTHLY;BYDAY=-1FR"));
    }

    void options()
    {
        RepeatPanelState state;
        RepeatChoice choice;
        choice.rule = parse("FREQ=DAILY");
        choice.isAfter = true;
        choice.clearNotes = 2;
        choice.offsetType = 5;
        choice.offsetNumber = 12;
        state.setup(choice, today);
        QCOMPARE(state.offsetNumber(), 12);
        state.setOffsetType(2);
        // Going from type 5 to another keeps the number 12; only the return to 5 sets it to 1.
        QCOMPARE(state.offsetNumber(), 12);
        state.setOffsetType(5);
        QCOMPARE(state.offsetNumber(), 1);
        // Set while type 5 is active, then kept when the type changes to 2, so the result still
        // holds -50.
        state.setOffsetNumber(-50);
        state.setOffsetType(2);
        state.setAfter(false);
        const RepeatChoice result = state.result();
        // Shows that each option goes its own way: isAfter was switched off, clearNotes was never
        // touched and stays 2.
        QCOMPARE(result.isAfter, false);
        QCOMPARE(result.clearNotes, 2);
        QCOMPARE(result.offsetType, 2);
        QCOMPARE(result.offsetNumber, -50);
        QCOMPARE(RepeatPanelState::offsetTypeTitles().size(), 6);
        QCOMPARE(RepeatPanelState::offsetTypeTitles().at(3), QStringLiteral("Weekends - Previous"));
        // PresetCount ties the titles to the enumeration; a preset added without a title would
        // fail here.
        QCOMPARE(RepeatPanelState::presetTitles().size(), int(RepeatPanelState::PresetCount));
    }
};

JV_TEST_MAIN(TestRepeatPanelState)
#include "tst_repeatpanelstate.moc"
