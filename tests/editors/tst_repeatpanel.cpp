// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/CustomRepeatEditor.h"
#include "editors/RepeatPanel.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/calstore/RecurrenceRuleIcal.h"
#include "testmain/TestMain.h"

#include "model/SettingsKeys.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace jv;
using calstore::RecurrenceRule;
using Mode = CustomRepeatState::MonthMode;

namespace {

// An empty text stands for "no repeat" and is not passed to the parser; a text that cannot be
// parsed also gives no rule.
std::optional<RecurrenceRule> parse(const QByteArray &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return calstore::ics::recurrenceRuleFromRRule(text, {});
}

// The inverse of parse(). No rule gives an empty text, while a rule that cannot be written gives
// "(none)", so the two do not look alike in a comparison.
QByteArray rrule(const std::optional<RecurrenceRule> &rule)
{
    return rule ? calstore::ics::rruleFromRecurrenceRule(*rule, {}).value_or("(none)")
                : QByteArray();
}

// Picks an item of a pop-up as a user does.
void choose(QComboBox *box, int index)
{
    // activated() is sent by Qt only for user choices, so it is emitted by hand after the index is
    // set.
    box->setCurrentIndex(index);
    emit box->activated(index);
    // Lets a pane that came into view lay itself out before it is clicked.
    QCoreApplication::processEvents();
}

} // namespace

// The repeat panel and the custom repeat editor on screen.
class TestRepeatPanel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScopedManualClock> m_clock;

private slots:
    void init()
    {
        // Fixes today as 17 December 2026; the end date offered in endOffAndOnShowsTomorrow()
        // depends on it.
        m_clock = std::make_unique<ScopedManualClock>(QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
        // With this value the week starts on Monday, which decides the order of the weekday
        // segments in customEditorOnScreen().
        JVUser::shared().setValue(SettingsKey::v3StartWeek, 2);
    }
    void cleanup()
    {
        // The settings object is shared by the whole process, so the value is taken out again
        // after each test.
        JVUser::shared().remove(SettingsKey::v3StartWeek);
        m_clock.reset();
    }

    void openedWithoutRule()
    {
        RepeatPanel panel;
        std::optional<RepeatChoice> answer;
        // The optional tells "no answer yet" from an answer whose rule is empty.
        connect(&panel, &RepeatPanel::repeatSelected, [&](const RepeatChoice &c) { answer = c; });
        RepeatChoice choice;
        choice.clearNotes = 1;
        choice.offsetType = 3;
        panel.setupRepeat(choice, Clock::today());
        panel.show();
        QCOMPARE(panel.presetButton()->currentText(), QStringLiteral("None"));
        // Without a rule there is nothing to end, so the end of repeat cannot be switched on.
        QVERIFY(!panel.endCheckBox()->isEnabled());
        QVERIFY(!panel.endTextualPicker()->isVisible());
        // The number belongs to offset type 5 alone in these tests; type 3 hides it.
        QVERIFY(!panel.offsetNumberButton()->isVisible());
        QTest::mouseClick(panel.doneButton(), Qt::LeftButton);
        QVERIFY(answer);
        QVERIFY(!answer->rule);
        // The other options come back unchanged even though there is no rule.
        QCOMPARE(answer->clearNotes, 1);
        QCOMPARE(answer->offsetType, 3);
    }

    void weekdaysWithEndThenEveryMonth()
    {
        RepeatPanel panel;
        std::optional<RepeatChoice> answer;
        connect(&panel, &RepeatPanel::repeatSelected, [&](const RepeatChoice &c) { answer = c; });
        RepeatChoice choice;
        choice.rule = parse("FREQ=WEEKLY;UNTIL=20270131T235959;BYDAY=MO,TU,WE,TH,FR");
        choice.isAfter = true;
        panel.setupRepeat(choice, Clock::today());
        panel.show();
        QCOMPARE(panel.presetButton()->currentText(), QStringLiteral("Weekdays"));
        QVERIFY(panel.afterCheckBox()->isChecked());
        // The text field and the calendar show the same end and must stay in step.
        QCOMPARE(panel.endTextualPicker()->date(), QDate(2027, 1, 31));
        QCOMPARE(panel.endGraphicalPicker()->selectedDate(), QDate(2027, 1, 31));
        // A new preset replaces the frequency and the weekdays but takes over the end date.
        choose(panel.presetButton(), RepeatPanelState::EveryMonth);
        QCOMPARE(panel.endTextualPicker()->date(), QDate(2027, 1, 31));
        // Clicks 6 pixels from the left, on the box, as the middle of a wide check box may not
        // react.
        QTest::mouseClick(panel.afterCheckBox(), Qt::LeftButton, {},
                          QPoint(6, panel.afterCheckBox()->height() / 2));
        QTest::mouseClick(panel.doneButton(), Qt::LeftButton);
        QVERIFY(answer);
        // BYDAY is gone, the end at the last second of 31 January is kept, and the click above has
        // cleared isAfter.
        QCOMPARE(rrule(answer->rule), QByteArray("FREQ=MONTHLY;UNTIL=20270131T235959"));
        QVERIFY(!answer->isAfter);
    }

    void countIsShownAndKept()
    {
        RepeatPanel panel;
        std::optional<RepeatChoice> answer;
        connect(&panel, &RepeatPanel::repeatSelected, [&](const RepeatChoice &c) { answer = c; });
        RepeatChoice choice;
        choice.rule = parse("FREQ=DAILY;INTERVAL=3;COUNT=6");
        panel.setupRepeat(choice, Clock::today());
        panel.show();
        // An interval of 3 fits none of the presets, so the rule is shown as Custom.
        QCOMPARE(panel.presetButton()->currentText(), QStringLiteral("Custom"));
        QVERIFY(panel.endCheckBox()->isChecked());
        QCOMPARE(panel.endCountLabel()->text(), QStringLiteral("After 6 times"));
        QTest::mouseClick(panel.doneButton(), Qt::LeftButton);
        // Done without a change hands back the whole rule; neither the interval nor the count is
        // lost by being shown as Custom.
        QCOMPARE(rrule(answer->rule), QByteArray("FREQ=DAILY;INTERVAL=3;COUNT=6"));
    }

    void endOffAndOnShowsTomorrow()
    {
        RepeatPanel panel;
        std::optional<RepeatChoice> answer;
        connect(&panel, &RepeatPanel::repeatSelected, [&](const RepeatChoice &c) { answer = c; });
        RepeatChoice choice;
        choice.rule = parse("FREQ=WEEKLY;UNTIL=20270131T235959");
        panel.setupRepeat(choice, Clock::today());
        panel.show();
        // Switches the end off: the label changes and the date field disappears.
        QTest::mouseClick(panel.endCheckBox(), Qt::LeftButton, {},
                          QPoint(6, panel.endCheckBox()->height() / 2));
        QCOMPARE(panel.endCheckBox()->text(), QStringLiteral(" None"));
        QVERIFY(!panel.endTextualPicker()->isVisible());
        QTest::mouseClick(panel.endCheckBox(), Qt::LeftButton, {},
                          QPoint(6, panel.endCheckBox()->height() / 2));
        // Switching it on again does not bring back 31 January but proposes tomorrow, 17 + 1 = 18
        // December.
        QCOMPARE(panel.endTextualPicker()->date(), QDate(2026, 12, 18));
        QCOMPARE(panel.endGraphicalPicker()->selectedDate(), QDate(2026, 12, 18));
        QTest::mouseClick(panel.doneButton(), Qt::LeftButton);
        // The chosen day is included in full, so the end is its last second and not midnight at
        // its start.
        QCOMPARE(answer->rule->recurrenceEnd->endDate,
                 std::optional(QDateTime(QDate(2026, 12, 18), QTime(23, 59, 59))));
    }

    void offsets()
    {
        RepeatPanel panel;
        std::optional<RepeatChoice> answer;
        connect(&panel, &RepeatPanel::repeatSelected, [&](const RepeatChoice &c) { answer = c; });
        RepeatChoice choice;
        choice.rule = parse("FREQ=DAILY");
        choice.offsetType = 5;
        choice.offsetNumber = 12;
        panel.setupRepeat(choice, Clock::today());
        panel.show();
        QVERIFY(panel.offsetNumberButton()->isVisible());
        QCOMPARE(panel.offsetNumberButton()->currentText(), QStringLiteral("12"));
        // The list runs from -50 to 50, so index = number + 50.
        QCOMPARE(panel.offsetNumberButton()->itemText(0), QStringLiteral("-50"));
        QCOMPARE(panel.offsetNumberButton()->itemText(100), QStringLiteral("50"));
        // Leaving type 5 hides the number; coming back starts again at 1, not at the earlier 12.
        choose(panel.offsetTypeButton(), 2);
        QVERIFY(!panel.offsetNumberButton()->isVisible());
        choose(panel.offsetTypeButton(), 5);
        QCOMPARE(panel.offsetNumberButton()->currentText(), QStringLiteral("1"));
        // 57 - 50 = 7.
        choose(panel.offsetNumberButton(), 57); // "7"
        choose(panel.offsetTypeButton(), 2);
        choose(panel.clearNotesButton(), 2);
        QTest::mouseClick(panel.doneButton(), Qt::LeftButton);
        QCOMPARE(answer->offsetType, 2);
        // The number chosen last is still handed back although type 2 hides it.
        QCOMPARE(answer->offsetNumber, 7);
        QCOMPARE(answer->clearNotes, 2);
    }

    // "Custom" opens the editor on the current rule; cancelling it shows the preset again.
    void customEditorFromThePanel()
    {
        QWidget window;
        window.show();
        RepeatPanel panel(&window);
        std::optional<RepeatChoice> answer;
        connect(&panel, &RepeatPanel::repeatSelected, [&](const RepeatChoice &c) { answer = c; });
        RepeatChoice choice;
        choice.rule = parse("FREQ=WEEKLY");
        panel.setupRepeat(choice, Clock::today());
        panel.show();
        choose(panel.presetButton(), RepeatPanelState::Custom);
        QVERIFY(panel.customEditor());
        // The editor opens on the panel's current rule; index 1 is the weekly frequency.
        QCOMPARE(panel.customEditor()->frequencyButton()->currentIndex(), 1);
        QTest::mouseClick(panel.customEditor()->cancelButton(), Qt::LeftButton);
        // Choosing Custom has already changed the pop-up, so cancelling must put the earlier
        // preset back.
        QCOMPARE(panel.presetButton()->currentText(), QStringLiteral("Every Week"));

        choose(panel.presetButton(), RepeatPanelState::Custom);
        // Asked for again after the second opening, as the editor from the first one has been
        // closed.
        CustomRepeatEditor *editor = panel.customEditor();
        choose(editor->frequencyButton(), 2);
        QTest::mouseClick(editor->monthModeButton(Mode::OnWeek), Qt::LeftButton, {},
                          QPoint(6, editor->monthModeButton(Mode::OnWeek)->height() / 2));
        choose(editor->monthWeekButton(), CustomRepeatState::lastWeekIndex);
        // Index 5 is Friday in this pop-up, as the rule below shows; in the weekday segments,
        // where Monday is 0, Friday would be 4.
        choose(editor->monthWeekdayButton(), 5);
        // OK only passes the rule to the panel; the panel itself answers on Done, so both clicks
        // are needed.
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
        QTest::mouseClick(panel.doneButton(), Qt::LeftButton);
        QCOMPARE(rrule(answer->rule), QByteArray("FREQ=MONTHLY;BYDAY=-1FR"));
    }

    void customEditorOnScreen()
    {
        CustomRepeatEditor editor;
        std::optional<RecurrenceRule> answer;
        connect(&editor, &CustomRepeatEditor::ruleSelected,
                [&](const RecurrenceRule &rule) { answer = rule; });
        editor.setRule(parse("FREQ=WEEKLY;BYDAY=SU,WE"), std::nullopt);
        editor.show();
        // Monday first: Wednesday is segment 2, Sunday segment 6.
        QCOMPARE(editor.weekdaySegment(0)->text(), QStringLiteral("Mon"));
        QVERIFY(editor.weekdaySegment(2)->isChecked());
        QVERIFY(editor.weekdaySegment(6)->isChecked());
        // The minimum size follows the pane of the chosen frequency, here index 1 for weekly.
        QCOMPARE(editor.minimumSize(), CustomRepeatEditor::paneSize(1));

        choose(editor.frequencyButton(), 2);
        QTest::mouseClick(editor.monthModeButton(Mode::OnDays), Qt::LeftButton, {},
                          QPoint(6, editor.monthModeButton(Mode::OnDays)->height() / 2));
        // On switching to single days, day 1 is already chosen, so the rule has at least one day.
        QVERIFY(editor.monthDayButton(1)->isChecked());
        // Each click toggles one day. Day 1 goes last, when others are chosen, because the grid
        // does not stay empty; -1 is the button for the last day of the month.
        QTest::mouseClick(editor.monthDayButton(31), Qt::LeftButton);
        QTest::mouseClick(editor.monthDayButton(2), Qt::LeftButton);
        QTest::mouseClick(editor.monthDayButton(-1), Qt::LeftButton);
        QTest::mouseClick(editor.monthDayButton(1), Qt::LeftButton);
        // Each frequency has its own interval field; 2 is the one for monthly.
        QLineEdit *interval = editor.intervalField(2);
        interval->selectAll();
        QTest::keyClicks(interval, QStringLiteral("0"));
        QTest::keyClick(interval, Qt::Key_Return);
        // An interval of 0 is not accepted and becomes 1 when Return is pressed.
        QCOMPARE(interval->text(), QStringLiteral("1"));
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
        QVERIFY(answer);
        // The days come out in calendar order with -1 last, not in the order of the clicks, and an
        // interval of 1 is not written.
        QCOMPARE(rrule(answer), QByteArray("FREQ=MONTHLY;BYMONTHDAY=2,31,-1"));
    }

    void gridKeepsOneDayOnScreen()
    {
        CustomRepeatEditor editor;
        editor.setRule(parse("FREQ=MONTHLY;BYMONTHDAY=15"), std::nullopt);
        editor.show();
        QVERIFY(editor.monthModeButton(Mode::OnDays)->isChecked());
        // Taking away the only chosen day selects day 1 instead, so a monthly rule by days is
        // never left without a day.
        QTest::mouseClick(editor.monthDayButton(15), Qt::LeftButton);
        QVERIFY(editor.monthDayButton(1)->isChecked());
        QVERIFY(!editor.monthDayButton(15)->isChecked());
    }
};

JV_TEST_MAIN(TestRepeatPanel)
#include "tst_repeatpanel.moc"
