// SPDX-License-Identifier: GPL-3.0-or-later

#include "StepValues.h"

#include "actions/JVQuickAction.h"
#include "actions/QuickActionValues.h"
#include "itemstore/JVEvent.h"
#include "model/RecurrenceConversions.h"
#include "model/RecurrenceTexts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

namespace jv::StepValues {

namespace {

using QuickActionValues::boolOf;
using QuickActionValues::intOf;
using QuickActionValues::mapOf;
using QuickActionValues::textOf;
using QuickActionValues::textsOf;

// Translates between the rows shown by the step editor's controls and the keys stored in a step's
// map. Nothing is kept between calls: the step map is passed in, and its "type" decides which rows
// and checks apply. For a date step, dateItemOf finds the row to show, chooseDateItem writes the
// code and defaults of a newly picked row, finishStep adds what the other controls hold, and
// commitStep puts the step into the list. The row numbers in dateItems, timeItem, relativeItem and
// dateItemOf describe the same order and have to change together.
const QString kDetailType = QStringLiteral("detailType");
const QString kText = QStringLiteral("text");
const QString kNumber = QStringLiteral("number");
const QString kSimple = QStringLiteral("simple");

QString tr(const char *text)
{
    return QCoreApplication::translate("StepValues", text);
}

// A step whose type is missing or not a number counts as None, which sends the switches below to
// their default branch.
int typeOf(const QVariantMap &step)
{
    const std::optional<qint64> raw = intOf(step, "type");
    return raw ? int(JVQuickAction::actionType(*raw)) : int(JVQuickAction::None);
}

// The key is present only for the unchecked box, so a step without "simple" reads as counted from
// today.
void setSimple(QVariantMap &step, bool fromToday)
{
    if (fromToday)
        step.remove(kSimple);
    else
        step.insert(kSimple, true);
}

} // namespace

// The position in the list is the row number used by the other date functions, and it differs from
// the code: in the long list "Now" is row 1 with code 2, while "Time" is row 3 with code 1.
QList<DateItem> dateItems(int stepType)
{
    if (stepType == JVQuickAction::DueDate) {
        const QString weekdays = tr("Weekdays");
        return {{tr("Today"), 0},
                {tr("Now"), 2},
                {tr("Next Hour"), 3},
                {tr("Time"), 1},
                {tr("Relative Date"), 101},
                {tr("Sunday"), 4},
                {tr("Monday"), 5},
                {tr("Tuesday"), 6},
                {tr("Wednesday"), 7},
                {tr("Thursday"), 8},
                {tr("Friday"), 9},
                {tr("Saturday"), 10},
                {tr("Next") + QStringLiteral(": ") + weekdays, 11},
                {tr("Next Month"), 12},
                {tr("Next Month") + QStringLiteral(": ") + weekdays, 13},
                {tr("None"), -1}};
    }
    return {{tr("Today"), 0}, {tr("Time"), 1}, {tr("Relative Date"), 101}, {tr("None"), -1}};
}

int timeItem(int stepType)
{
    return stepType == JVQuickAction::DueDate ? 3 : 1;
}

int relativeItem(int stepType)
{
    return stepType == JVQuickAction::DueDate ? 4 : 2;
}

int dateItemOf(int stepType, const QVariantMap &step)
{
    const std::optional<qint64> code = intOf(step, "detailType");
    const bool due = stepType == JVQuickAction::DueDate;
    const int none = due ? 15 : 3;
    if (!code)
        return none;
    // There is no upper limit here, so a code above 110 also shows the relative row.
    if (*code >= 101)
        return relativeItem(stepType);
    if (*code == 0)
        return 0;
    if (*code == 1)
        return timeItem(stepType);
    // The codes 2 to 13 exist only for due dates; in the short list they show as "None".
    if (!due)
        return none;
    if (*code == 2)
        return 1;
    if (*code == 3)
        return 2;
    // The rows from "Sunday" on sit one place after their code, because the relative row comes
    // before them: code 9, "Friday", is row 10.
    if (*code >= 4 && *code <= 13)
        return int(*code) + 1;
    return none;
}

// Unit 2 with minus gives 101 + 4 + 1 = 106. unitOfCode(106) is 5 / 2 = 2 and isMinusCode(106)
// sees the remainder 1, so the three functions undo each other.
int relativeCode(int unitSegment, bool minus)
{
    const int unit = unitSegment >= 0 && unitSegment <= 3 ? unitSegment : 4;
    return 101 + 2 * unit + (minus ? 1 : 0);
}

// Expects a code of at least 101. Integer division hides smaller ones: 100 also gives unit 0.
int unitOfCode(int code)
{
    return (code - 101) / 2;
}

bool isMinusCode(int code)
{
    return (code - 101) % 2 == 1;
}

std::optional<QTime> parseHourTime(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,2}):([0-9]{2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern checks only the digits, so "24:00" gets this far and is turned down by isValid.
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt());
    if (!time.isValid())
        return std::nullopt;
    return time;
}

// The C locale keeps plain digits and the colon whatever the user's language, which parseHourTime
// needs to read the text back.
QString hourTimeText(const QTime &time)
{
    return QLocale::c().toString(time, QStringLiteral("HH:mm"));
}

void chooseDateItem(QVariantMap &step, int item)
{
    const int type = typeOf(step);
    const QList<DateItem> items = dateItems(type);
    // A row outside the list for this step type leaves the step untouched.
    if (item < 0 || item >= items.size())
        return;
    // The same row means different things by type: row 1 is "Time" for a start date but "Now" for
    // a due date. Picking a time or relative row again resets its value to the default.
    if (item == timeItem(type)) {
        step.insert(kDetailType, qint64(1));
        step.insert(kText, QStringLiteral("09:00"));
    } else if (item == relativeItem(type)) {
        step.insert(kDetailType, qint64(101));
        step.insert(kNumber, qint64(1));
    } else {
        step.insert(kDetailType, qint64(items.at(item).detailType));
    }
}

QStringList repeatItemTitles()
{
    return {tr("None"),        tr("Weekdays"),   tr("Weekends"),
            tr("Every Day"),   tr("Every Week"), tr("Every 2 Weeks"),
            tr("Every Month"), tr("Every Year"), tr("Custom")};
}

QVariantMap fixedRepeatRule(int item, bool after)
{
    QVariantMap dictionary;
    calstore::RecurrenceRule rule;
    bool fixed = true;
    // Days count from 1 for Sunday to 7 for Saturday, so 2 to 6 are the weekdays.
    const auto days = [](std::initializer_list<int> weekdays) {
        QList<calstore::RecurrenceDayOfWeek> list;
        for (int day : weekdays)
            list.append({day, 0});
        return list;
    };
    switch (item) {
    case 1:
        rule.frequency = 1;
        rule.daysOfTheWeek = days({2, 3, 4, 5, 6});
        break;
    case 2:
        rule.frequency = 1;
        rule.daysOfTheWeek = days({1, 7});
        break;
    case 3:
        rule.frequency = 0;
        break;
    case 4:
        rule.frequency = 1;
        break;
    case 5:
        rule.frequency = 1;
        rule.interval = 2;
        break;
    case 6:
        rule.frequency = 2;
        break;
    case 7:
        rule.frequency = 3;
        break;
    default:
        fixed = false;
        break;
    }
    if (fixed)
        dictionary = recurrenceRuleDictionary(rule);
    // Added even without a fixed rule: item 0 with after set gives a map holding just "after".
    if (after)
        dictionary.insert(QStringLiteral("after"), true);
    return dictionary;
}

// Compares displayed words, not rule fields. A rule counts as fixed only if its description is
// spelled exactly like a title in the current language; no readable rule gives row 0, "None".
int repeatItemOf(const QVariantMap &ruleDictionary)
{
    const std::optional<calstore::RecurrenceRule> rule =
        JVEvent::shared().recurrenceRuleFromDictionary(ruleDictionary);
    if (!rule)
        return 0;
    const std::optional<QString> description = recurrenceRuleDescription(rule);
    const QStringList titles = repeatItemTitles();
    if (description) {
        const qsizetype index = titles.indexOf(*description);
        if (index >= 0)
            return int(index);
    }
    return kRepeatCustomItem;
}

bool repeatsAfterCompletion(const QVariantMap &ruleDictionary)
{
    return boolOf(ruleDictionary, "after").value_or(false);
}

// The position is the kind stored in "detailType", so "Select" has to stay at kPromptSelectItem
// and the text kinds at the front, where promptShowsReplace and promptShowsAtStart expect them.
QStringList promptItemTitles()
{
    const QString plus = QStringLiteral("+");
    return {
        tr("Title"),        tr("Notes"),
        tr("Subtask"),      plus + tr("Minutes"),
        plus + tr("Hours"), plus + tr("Days"),
        tr("Snooze"),       tr("Snooze") + QStringLiteral(" (") + tr("Hours") + QStringLiteral(")"),
        tr("Select")};
}

bool promptShowsReplace(int kind)
{
    return kind <= 1;
}

bool promptShowsAtStart(int kind)
{
    return kind <= 2;
}

void choosePromptKind(QVariantMap &step, int kind)
{
    step.insert(kDetailType, qint64(kind));
    if (kind != kPromptSelectItem)
        step.remove(QStringLiteral("select"));
}

// No result means the step is ready to commit. Where a message is returned, the step has not been
// changed.
std::optional<QString> finishStep(QVariantMap &step, const DoneInputs &inputs)
{
    const int type = typeOf(step);
    switch (type) {
    case JVQuickAction::Title:
    case JVQuickAction::Notes: {
        const std::optional<QString> text = textOf(step, "text");
        // Empty text is stored as a single space, not refused.
        if (!text || text->isEmpty())
            step.insert(kText, QStringLiteral(" "));
        break;
    }
    case JVQuickAction::Subtasks:
    case JVQuickAction::SwitchTag:
        if (textsOf(step, "textArray").value_or(QStringList()).isEmpty())
            return tr("Need at least 1");
        break;
    case JVQuickAction::Tag:
        if (inputs.tagText.isEmpty() || inputs.tagText == QStringLiteral("#"))
            return tr("Please fill in tag field to save.");
        step.insert(kText, inputs.tagText);
        break;
    case JVQuickAction::DueDate:
    case JVQuickAction::StartDate:
    case JVQuickAction::AlertDate:
        // The time branch does not write "detailType"; it relies on the code already in the step
        // from chooseDateItem or from loading.
        if (inputs.dateItem == timeItem(type)) {
            step.insert(kText, hourTimeText(inputs.time));
            setSimple(step, inputs.timeFromToday);
        } else if (inputs.dateItem == relativeItem(type)) {
            bool ok = false;
            const qint64 number = inputs.numberText.toLongLong(&ok);
            // Unreadable input, an empty field included, drops the number so that no earlier one
            // survives.
            if (ok)
                step.insert(kNumber, number);
            else
                step.remove(kNumber);
            setSimple(step, inputs.dateFromToday);
            // Unit and sign are stored only here; picking the relative row had set just the
            // starting code 101. Unit 1 without minus gives 103.
            step.insert(kDetailType, qint64(relativeCode(inputs.unitSegment, inputs.minus)));
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

void commitStep(QList<QVariantMap> &steps, int currentIndex, std::optional<StepRows::Row> row,
                const QVariantMap &step)
{
    if (currentIndex == -1) {
        if (!row)
            return;
        // A row that stands for several steps, or none, adds its presets as they are and the
        // edited step is not used.
        const QList<QVariantMap> templates = StepRows::presetActions(*row);
        if (templates.size() == 1)
            steps.append(step);
        else
            steps.append(templates);
    } else if (currentIndex >= 0 && currentIndex < steps.size()) {
        steps[currentIndex] = step;
    }
}

QString valueSummary(const QVariantMap &step,
                     const std::function<QString(const QString &)> &listTitle)
{
    const QStringList texts = textsOf(step, "textArray").value_or(QStringList());
    const qsizetype n = texts.size();
    switch (typeOf(step)) {
    case JVQuickAction::Title:
    case JVQuickAction::Notes:
        return textOf(step, "text").value_or(QString());
    case JVQuickAction::ClearTags:
        // An empty tag list means all tags here, which is why finishStep does not demand an entry
        // for this type.
        return n == 0 ? tr("All") : QString::number(n);
    case JVQuickAction::Subtasks:
    case JVQuickAction::SwitchTag:
        return QString::number(n);
    case JVQuickAction::ListStep: {
        QString text;
        if (n == 1)
            text = listTitle ? listTitle(texts.first()) : QString();
        else if (n == 0)
            text = tr("All Lists");
        else
            text = QStringLiteral("%1 %2").arg(n).arg(tr("Lists"));
        // A missing "detailType" never equals 2, so the mark appears only for a stored 2.
        if (intOf(step, "detailType") == 2)
            text.prepend(QStringLiteral("! "));
        return text;
    }
    default:
        return {};
    }
}

} // namespace jv::StepValues
