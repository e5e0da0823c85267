// SPDX-License-Identifier: GPL-3.0-or-later

#include "StepRows.h"

#include "actions/JVQuickAction.h"
#include "actions/QuickActionValues.h"

#include <QCoreApplication>

namespace jv {

namespace {

using Row = StepRows::Row;
using QuickActionValues::intOf;
using QuickActionValues::stepsOf;

// Decides which rows the step editor offers, which steps each row stands for, and which row an
// existing step belongs to. Steps are plain maps with a "type", often a "detailType" and further
// keys. buildSelections() puts the rows in order, presetActions() supplies their steps, and
// rowOfStep() goes the other way by comparing a step's type with the presets of the offered rows.
// The order of the rows and the presets therefore have to be changed together. Nothing is stored
// here; the results depend on the arguments and the current translation.
QString tr(const char *text)
{
    return QCoreApplication::translate("StepRows", text);
}

QVariantMap step(qint64 type)
{
    return {{QStringLiteral("type"), type}};
}

QVariantMap step(qint64 type, qint64 detailType)
{
    return {{QStringLiteral("type"), type}, {QStringLiteral("detailType"), detailType}};
}

// Builds a step whose "detailType" holds the code and whose "number" holds the amount:
// relative(21, 105, 1) gives type 21, detailType 105 and number 1.
QVariantMap relative(qint64 type, qint64 code, qint64 number)
{
    QVariantMap result = step(type, code);
    result.insert(QStringLiteral("number"), number);
    return result;
}

QVariantMap withText(QVariantMap map, const QString &text)
{
    map.insert(QStringLiteral("text"), text);
    return map;
}

QVariantMap timeOption(const QString &time)
{
    QVariantMap option = withText(step(21, 1), time);
    option.insert(QStringLiteral("simple"), true);
    return option;
}

// The raw number passes through actionType() before it is compared, and a step without a readable
// type counts as None.
int typeOfStep(const QVariantMap &map)
{
    const std::optional<qint64> raw = intOf(map, "type");
    if (!raw)
        return JVQuickAction::None;
    return JVQuickAction::actionType(*raw);
}

// A choice prompt counts as an ending only on request: canAddStep() asks for it,
// canAddPromptOption() does not.
bool endsQuickAction(int type, bool withChoices)
{
    switch (type) {
    case JVQuickAction::Skip:
    case JVQuickAction::Delete:
    case JVQuickAction::Complete:
    case JVQuickAction::OpenUrl:
    case JVQuickAction::OpenInWindow:
    case JVQuickAction::Prompt:
        return true;
    case JVQuickAction::ChoicePrompt:
        return withChoices;
    default:
        return false;
    }
}

} // namespace

bool StepRows::State::isInitial() const
{
    // A new step is alone when the list is still empty, an edited one when the list holds just
    // that step. With two steps in the list the answer is false either way.
    return currentIndex == -1 ? currentActions.isEmpty() : currentActions.size() == 1;
}

int StepRows::State::currentStepType() const
{
    // Covers -1 for a new step as well as a position past the end, so at() below is never reached
    // with a bad index.
    if (currentIndex < 0 || currentIndex >= currentActions.size())
        return JVQuickAction::Unused;
    const int type = typeOfStep(currentActions.at(currentIndex));
    return type == JVQuickAction::None ? int(JVQuickAction::Unused) : type;
}

bool StepRows::State::containsStepType(int type) const
{
    // None stands for an unreadable type, so broken steps in the list do not count as a kind
    // already present.
    if (type == JVQuickAction::None)
        return false;
    for (const QVariantMap &existing : currentActions) {
        if (typeOfStep(existing) == type)
            return true;
    }
    return false;
}

bool StepRows::State::unique(int type) const
{
    // With one Title step in the list, a new step may not be a Title, but editing that very step
    // still offers the row. Otherwise the editor could not show the step's own kind.
    return !containsStepType(type) || currentStepType() == type;
}

QList<StepRows::Row> StepRows::buildSelections(const State &state)
{
    QList<Row> rows;
    const bool select = state.isSelect;
    const bool initial = state.isInitial();
    const int current = state.currentStepType();
    // These presets are for new steps outside a choice prompt. Today and DueDate have the same
    // single step, so leaving Today out for an existing step lets rowOfStep() settle on DueDate.
    if (state.currentIndex == -1 && !select) {
        rows << Row::Today << Row::Tomorrow << Row::NextWeekWednesday << Row::DurationOneDay
             << Row::NowPlusOneHour;
        if (initial)
            rows << Row::FollowUpPlus << Row::ProceedPlus << Row::Log << Row::PromptTime;
    }
    // The three rows after Prompt must stay together in this order, because rowOfStep() finds the
    // second and third by counting on from the first.
    if (!select && state.unique(JVQuickAction::Prompt))
        rows << Row::Prompt << Row::PromptTagsSwitch << Row::PromptTagsAdd << Row::PromptLists;
    // The date rows have no uniqueness test, since a date can take several steps: the Tomorrow
    // preset alone uses two of type 21.
    rows << Row::DueDate << Row::StartDate << Row::AlertDate;
    if (select || state.unique(JVQuickAction::Alert))
        rows << Row::Alert;
    const std::pair<Row, int> clearing[] = {{Row::ClearDate, JVQuickAction::ClearDate},
                                            {Row::ClearTime, JVQuickAction::ClearTime},
                                            {Row::ClearStartDate, JVQuickAction::ClearStartDate},
                                            {Row::ContextualDate, JVQuickAction::ContextualDate}};
    for (const auto &[row, type] : clearing) {
        // Unlike the groups below, these kinds are not exempted for options of a choice prompt;
        // the uniqueness test applies there too.
        if (state.unique(type))
            rows << row;
    }
    const std::pair<Row, int> texts[] = {{Row::Title, JVQuickAction::Title},
                                         {Row::Notes, JVQuickAction::Notes},
                                         {Row::Timestamp, JVQuickAction::Timestamp},
                                         {Row::Subtasks, JVQuickAction::Subtasks},
                                         {Row::Priorities, JVQuickAction::Priority}};
    for (const auto &[row, type] : texts) {
        if (select || state.unique(type))
            rows << row;
    }
    const bool tagStep = current == JVQuickAction::Tag || current == JVQuickAction::SwitchTag ||
                         current == JVQuickAction::ClearTags;
    // The three tag kinds share one place. If the list has a Tag step, a new step gets none of
    // these rows, while editing that Tag step offers all three, so it can be turned into a Switch
    // or ClearTags.
    if (select ||
        (!state.containsStepType(JVQuickAction::Tag) &&
         !state.containsStepType(JVQuickAction::SwitchTag) &&
         !state.containsStepType(JVQuickAction::ClearTags)) ||
        tagStep)
        rows << Row::Tag << Row::Switch << Row::ClearTags;
    const std::pair<Row, int> others[] = {{Row::List, JVQuickAction::ListStep},
                                          {Row::Repeat, JVQuickAction::RepeatRule},
                                          {Row::Location, JVQuickAction::Location}};
    for (const auto &[row, type] : others) {
        if (select || state.unique(type))
            rows << row;
    }
    if (select || initial) {
        rows << Row::Duplicate << Row::FollowUp << Row::Proceed << Row::Next << Row::Skip
             << Row::Delete << Row::Complete << Row::OpenUrl;
    } else {
        // In a longer list the duplicating rows appear only while such a step is being edited, so
        // it can be changed to one of its sister kinds. Their order has to follow detailType 0 to
        // 3, as rowOfStep() adds that number to the position of the first.
        if (current == JVQuickAction::Duplicate)
            rows << Row::Duplicate << Row::FollowUp << Row::Proceed << Row::Next;
        if (current == JVQuickAction::Skip)
            rows << Row::Skip;
        const bool ending = current == JVQuickAction::Complete ||
                            current == JVQuickAction::OpenUrl ||
                            current == JVQuickAction::OpenInWindow;
        // Complete, OpenUrl and OpenInWindow exclude one another in the same way as the tag kinds.
        // OpenInWindow takes up the place although it has no row of its own.
        if (ending || (!state.containsStepType(JVQuickAction::Complete) &&
                       !state.containsStepType(JVQuickAction::OpenUrl) &&
                       !state.containsStepType(JVQuickAction::OpenInWindow)))
            rows << Row::Complete << Row::OpenUrl;
    }
    return rows;
}

QString StepRows::title(Row row)
{
    const QString colon = QStringLiteral(": ");
    // Each row has a case and there is no default, so a compiler can warn when a new row is left
    // out. The empty text at the end is for values outside the enumeration.
    switch (row) {
    case Row::Today:
        return tr("Today");
    case Row::Tomorrow:
        return tr("Tomorrow");
    case Row::NextWeekWednesday:
        return tr("Next Week") + colon + tr("Wednesday");
    case Row::DurationOneDay:
        return tr("Duration") + colon + tr("1 Day");
    case Row::NowPlusOneHour:
        return tr("Now") + QStringLiteral(" + ") + tr("1 Hour");
    case Row::FollowUpPlus:
        return tr("Follow up") + QStringLiteral("+");
    case Row::ProceedPlus:
        return tr("Proceed") + QStringLiteral("+");
    case Row::Log:
        return tr("Log");
    case Row::PromptTime:
        return tr("Prompt") + colon + tr("Time");
    case Row::Prompt:
        return tr("Prompt");
    case Row::PromptTagsSwitch:
        return tr("Prompt") + colon + tr("Tags") + QStringLiteral(" (") + tr("Switch") +
               QStringLiteral(")");
    case Row::PromptTagsAdd:
        return tr("Prompt") + colon + tr("Tags") + QStringLiteral(" (") + tr("Add") +
               QStringLiteral(")");
    case Row::PromptLists:
        return tr("Prompt") + colon + tr("Lists");
    case Row::DueDate:
        return tr("Due Date");
    case Row::StartDate:
        return tr("Start Date");
    case Row::AlertDate:
        return tr("Alert") + QStringLiteral(" ") + tr("Date");
    case Row::Alert:
        return tr("Alert");
    case Row::ClearDate:
        return tr("Clear Date");
    case Row::ClearTime:
        return tr("Clear Time");
    case Row::ClearStartDate:
        return tr("Clear Start Date");
    case Row::ContextualDate:
        return tr("Contextual") + colon + tr("Date");
    case Row::Title:
        return tr("Title");
    case Row::Notes:
        return tr("Notes");
    case Row::Timestamp:
        return tr("Timestamp");
    case Row::Subtasks:
        return tr("Subtasks");
    case Row::Priorities:
        return tr("Priorities");
    case Row::Tag:
        return tr("Tag");
    case Row::Switch:
        return tr("Switch");
    case Row::ClearTags:
        return tr("Clear Tags");
    case Row::List:
        return tr("List");
    case Row::Repeat:
        return tr("Repeat");
    case Row::Location:
        return tr("Location");
    case Row::Duplicate:
        return tr("Duplicate");
    case Row::FollowUp:
        return tr("Follow up");
    case Row::Proceed:
        return tr("Proceed");
    case Row::Next:
        return tr("Next");
    case Row::Skip:
        return tr("Skip");
    case Row::Delete:
        return tr("Delete");
    case Row::Complete:
        return tr("Complete");
    case Row::OpenUrl:
        return tr("Open URL");
    }
    return {};
}

bool StepRows::hasOption(Row row)
{
    switch (row) {
    case Row::Prompt:
    case Row::DueDate:
    case Row::StartDate:
    case Row::AlertDate:
    case Row::Alert:
    case Row::Title:
    case Row::Notes:
    case Row::Timestamp:
    case Row::Subtasks:
    case Row::Priorities:
    case Row::Tag:
    case Row::Switch:
    case Row::ClearTags:
    case Row::List:
    case Row::Repeat:
    case Row::Location:
        return true;
    // A new row counts as having no controls until it is listed above.
    default:
        return false;
    }
}

QList<QVariantMap> StepRows::presetActions(Row row)
{
    // The number of steps returned matters beyond the insertion itself: rowOfStep() can match
    // presets of one step only, so a row that gains a second step no longer matches an existing
    // one.
    switch (row) {
    case Row::Today:
        return {step(21, 0)};
    case Row::Tomorrow:
        // The first step is the one Today uses alone; the second, relative step carries the number
        // 1.
        return {step(21, 0), relative(21, 105, 1)};
    case Row::NextWeekWednesday:
        return {step(21, 4), step(21, 7)};
    case Row::DurationOneDay:
        // Starts with the two steps of Tomorrow and adds a relative step of type 22, the type the
        // StartDate row uses.
        return {step(21, 0), relative(21, 105, 1), relative(22, 106, 1)};
    case Row::NowPlusOneHour:
        return {step(21, 2), relative(21, 103, 1)};
    case Row::FollowUpPlus: {
        QVariantMap title = withText(step(1), QStringLiteral("FU:"));
        title.insert(QStringLiteral("isStart"), true);
        // Begins with the same step as the FollowUp row, then sets the title text, then adds the
        // step of Today, and closes with a step of type 24.
        return {step(0, 1), title, step(21, 0), step(24, 5)};
    }
    case Row::ProceedPlus:
        return {step(0, 2), step(21, 0), step(24, 5)};
    case Row::Log:
        return {step(26, 0), withText(step(2), QStringLiteral("-")), step(24, 1)};
    case Row::PromptTime: {
        QVariantMap prompt = step(24, 8);
        // Each option is a complete step map of its own, not just a time. This nesting under
        // "select" is what exported() in QuickActionShare and canAddPromptOption() read.
        prompt.insert(QStringLiteral("select"), QVariantList{timeOption(QStringLiteral("9:00")),
                                                             timeOption(QStringLiteral("13:00")),
                                                             timeOption(QStringLiteral("19:00"))});
        return {prompt};
    }
    case Row::Prompt:
        return {step(24, 0)};
    case Row::PromptTagsSwitch:
        return {step(27, 0)};
    case Row::PromptTagsAdd:
        return {step(27, 1)};
    case Row::PromptLists:
        return {step(27, 10)};
    case Row::DueDate:
        return {step(21, 0)};
    case Row::StartDate:
        return {step(22, 0)};
    case Row::AlertDate:
        return {step(23, 0)};
    case Row::Alert:
        return {step(20, 0)};
    case Row::ClearDate:
        return {step(16)};
    case Row::ClearTime:
        return {step(17)};
    case Row::ClearStartDate:
        return {step(18)};
    case Row::ContextualDate:
        return {step(19)};
    case Row::Title:
        return {withText(step(1), QString())};
    case Row::Notes:
        return {withText(step(2), QString())};
    case Row::Timestamp:
        return {step(26, 0)};
    case Row::Subtasks: {
        // The key is present from the start with an empty list, so a fresh step already has the
        // shape of a filled one.
        QVariantMap map = step(3);
        map.insert(QStringLiteral("textArray"), QVariantList());
        return {map};
    }
    case Row::Priorities:
        return {step(4, 0)};
    case Row::Tag:
        return {withText(step(5), QString())};
    case Row::Switch: {
        QVariantMap map = step(6);
        map.insert(QStringLiteral("textArray"), QVariantList());
        return {map};
    }
    case Row::ClearTags:
        return {step(7)};
    case Row::List: {
        QVariantMap map = step(8, 0);
        map.insert(QStringLiteral("textArray"), QVariantList());
        return {map};
    }
    case Row::Repeat: {
        QVariantMap map = step(9);
        map.insert(QStringLiteral("recurrenceRuleDict"), QVariantMap());
        return {map};
    }
    case Row::Location:
        return {withText(step(10), QStringLiteral("current0"))};
    case Row::Duplicate:
        return {step(0, 0)};
    case Row::FollowUp:
        return {step(0, 1)};
    case Row::Proceed:
        return {step(0, 2)};
    case Row::Next:
        return {step(0, 3)};
    case Row::Skip:
        return {step(11)};
    case Row::Delete:
        return {step(12)};
    case Row::Complete:
        return {step(13)};
    case Row::OpenUrl:
        return {step(14)};
    }
    return {};
}

int StepRows::rowOfStep(const QList<Row> &rows, const QVariantMap &step, int stepType)
{
    for (int i = 0; i < rows.size(); ++i) {
        const QList<QVariantMap> templates = presetActions(rows.at(i));
        // A preset of several steps cannot stand for one existing step. Tomorrow, for example, is
        // passed over here although its first step has the type of DueDate.
        if (templates.size() != 1)
            continue;
        const int type = typeOfStep(templates.first());
        if (type == JVQuickAction::None || type != stepType)
            continue;
        const std::optional<qint64> detail = intOf(step, "detailType");
        if (stepType == JVQuickAction::Duplicate) {
            // The detailType is used as a distance from the first duplicating row. When the only
            // step of a quick action is edited, Duplicate is at position 23, so detailType 2 gives
            // 25, which is Proceed. A missing or unknown value gives 0, and the size test keeps
            // the result inside the list.
            if (detail && *detail >= 0 && *detail <= 3 && i + *detail < rows.size())
                return i + int(*detail);
            return 0;
        }
        if (stepType == JVQuickAction::ChoicePrompt) {
            // The stored values are not consecutive, so 0, 1 and 10 are mapped to distances 0, 1
            // and 2. With PromptTagsSwitch at position 1, detailType 10 gives 3, which is
            // PromptLists. Other values become -1 and end as 0 below.
            const int offset = !detail         ? -1
                               : *detail == 0  ? 0
                               : *detail == 1  ? 1
                               : *detail == 10 ? 2
                                               : -1;
            return offset < 0 || i + offset >= rows.size() ? 0 : i + offset;
        }
        // For the remaining kinds the first row of the type is enough; detailType has no influence
        // on the choice.
        return i;
    }
    // 0 is also the position of a real row, so a caller cannot tell "not found" from a match on
    // the first row.
    return 0;
}

bool StepRows::canAddStep(const QVariantMap &quickAction)
{
    const std::optional<QList<QVariantMap>> steps = stepsOf(quickAction, "actions");
    // A missing or unreadable list counts as one without steps, so the first step can be added.
    if (!steps)
        return true;
    for (const QVariantMap &existing : *steps) {
        // The whole list is searched, not just its last step, so an ending step further up blocks
        // additions too.
        if (endsQuickAction(typeOfStep(existing), true))
            return false;
    }
    return true;
}

bool StepRows::canAddPromptOption(const QVariantMap &promptStep)
{
    const std::optional<QList<QVariantMap>> options = stepsOf(promptStep, "select");
    if (!options)
        return true;
    for (const QVariantMap &option : *options) {
        // A choice prompt among the options does not block further ones, while a Prompt, Skip or
        // Delete does.
        if (endsQuickAction(typeOfStep(option), false))
            return false;
    }
    return true;
}

} // namespace jv
