// SPDX-License-Identifier: GPL-3.0-or-later

// The date and repeat pickers, the custom repeat editor, the relative time sheet and the
// new-event sheet.

#include "ScreenSet.h"
#include "editors/CustomRepeatEditor.h"
#include "editors/DatePickerPanel.h"
#include "editors/NewEventSheet.h"
#include "editors/RelativeDateTimeSheet.h"
#include "editors/RepeatPanel.h"
#include "itemstore/JVData.h"
#include "platform/Clock.h"
#include "platform/calstore/RecurrenceRuleIcal.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Builds each picker and editor on the stack, fills it with sample values, runs its setup call and
// hands it to the shooter. rule() turns recurrence text into the optional rule that the repeat
// panels and custom repeat editors take. The sample dates are counted from jv::Clock, so they move
// with that clock. A failed save is remembered in the result but does not stop the later screens.
std::optional<jv::calstore::RecurrenceRule> rule(const char *text)
{
    return jv::calstore::ics::recurrenceRuleFromRRule(QByteArray(text), {});
}

bool pickers(screenshots::Shooter &shooter)
{
    bool ok = true;
    const QDateTime now = jv::Clock::currentDateTime();
    // Two days after the clock's date at 15:30; the second date panel reuses the day with midnight
    // in place of the time.
    const QDateTime due(now.date().addDays(2), QTime(15, 30));
    {
        jv::DatePickerPanel panel;
        panel.setupPicker(0, due);
        ok &= shooter.save(panel, QStringLiteral("picker-date-panel"));
    }
    {
        jv::DatePickerPanel panel;
        panel.setupPicker(0, QDateTime(due.date(), QTime(0, 0)));
        ok &= shooter.save(panel, QStringLiteral("picker-date-panel-no-time"));
    }
    {
        jv::RepeatPanel panel;
        jv::RepeatChoice choice;
        choice.rule = rule("FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR");
        // The parse result is an optional, and writing through an empty one would be undefined, so
        // the end date is set only on a parsed rule. addMonths() clamps to the month's length:
        // from 31 December it gives the last day of February.
        if (choice.rule)
            choice.rule->recurrenceEnd =
                jv::calstore::RecurrenceEnd{QDateTime(now.date().addMonths(2), QTime(23, 59)), 0};
        choice.isAfter = true;
        choice.offsetType = 5;
        choice.offsetNumber = 3;
        panel.setupRepeat(choice, now.date());
        ok &= shooter.save(panel, QStringLiteral("picker-repeat-panel"));
    }
    {
        jv::CustomRepeatEditor editor;
        editor.setRule(rule("FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,WE"), std::nullopt);
        ok &= shooter.save(editor, QStringLiteral("picker-custom-repeat-weekly"));
    }
    {
        jv::CustomRepeatEditor editor;
        // In RRULE terms -1 counts from the end, so in a 31-day month 31 and -1 name the same day.
        editor.setRule(rule("FREQ=MONTHLY;BYMONTHDAY=2,15,31,-1"), std::nullopt);
        ok &= shooter.save(editor, QStringLiteral("picker-custom-repeat-monthly"));
    }
    {
        jv::CustomRepeatEditor editor;
        // BYSETPOS=-1 keeps only the last day of the Monday to Friday set, which is the month's
        // last weekday.
        editor.setRule(rule("FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"), std::nullopt);
        ok &= shooter.save(editor, QStringLiteral("picker-custom-repeat-monthly-weekdays"));
    }
    {
        jv::RelativeDateTimeSheet sheet;
        sheet.titleString = QObject::tr("Start the day");
        sheet.date = QDateTime(now.date(), QTime(8, 30));
        sheet.setup();
        ok &= shooter.save(sheet, QStringLiteral("picker-relative-time"));
    }
    {
        jv::NewEventSheet sheet(jv::JVData::shared());
        sheet.targetDate = now;
        sheet.setup();
        sheet.titleField()->setText(QObject::tr("Budget review"));
        ok &= shooter.save(sheet, QStringLiteral("new-event-sheet"));
    }
    {
        jv::RepeatPanel panel;
        jv::RepeatChoice choice;
        // The last Friday of each month, ending after six occurrences instead of on a date as in
        // the first repeat panel.
        choice.rule = rule("FREQ=MONTHLY;BYDAY=-1FR;COUNT=6");
        panel.setupRepeat(choice, now.date());
        ok &= shooter.save(panel, QStringLiteral("picker-repeat-panel-count"));
    }
    return ok;
}

} // namespace

JV_SCREEN_SET(pickers);
