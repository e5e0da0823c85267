// SPDX-License-Identifier: GPL-3.0-or-later

// The texts of quick actions and their steps for every menu item, button and option.

#include "actions/JVAction.h"
#include "actions/JVQuickAction.h"
#include "actions/QuickActionValues.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/JVEvent.h"
#include "model/JVFormatter.h"
#include "model/JVGlobal.h"
#include "model/JVUser.h"
#include "model/ModelUtils.h"
#include "model/PerItemData.h"
#include "model/RecurrenceConversions.h"
#include "model/RecurrenceTexts.h"
#include "model/SettingsKeys.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"

#include <QCoreApplication>

#include <cmath>

namespace jv {

using namespace QuickActionValues;

namespace {

QString L(const char *key)
{
    return localized(key);
}

QString colon(const QString &label, const QString &value)
{
    return label + QStringLiteral(": ") + value;
}

// Maps a stored priority to its mark in bands: 0 gives the dot, anything else below 5 three marks,
// exactly 5 two, and anything above 5 one. A lower non-zero number is thus the higher priority, so
// 1 reads "!!!" and 9 reads "!".
QString priorityMark(int priority)
{
    if (priority == 0)
        return QStringLiteral("•");
    if (priority < 5)
        return QStringLiteral("!!!");
    if (priority == 5)
        return QStringLiteral("!!");
    return QStringLiteral("!");
}

// For the two cycling details the full text shows the whole cycle, while the short text shows the
// mark the given item would get next, or the plain word when there is no item. The fixed details 2
// to 5 show the same mark whatever the item holds. A missing or unknown detail leaves all texts
// empty.
ActionDescription priorityTexts(const QVariantMap &step, const JVItem *item)
{
    ActionDescription d;
    const std::optional<qint64> detail = intOf(step, "detailType");
    if (!detail)
        return d;
    switch (*detail) {
    case 0:
        d.fullText = colon(L("Priority"), QStringLiteral("• → ! → !! → !!!"));
        d.shortText = L("Priority");
        if (item) {
            const int p = item->priority;
            // Upward cycle 0, 9, 5, 1 and back to 0. An item at 9 falls through to the last
            // branch, gets 5 and shows "!!"; one at 1 wraps to 0 and shows the dot. Values inside
            // a band, such as 3 or 7, are treated like 1 and 9.
            d.shortText = priorityMark(p == 0 ? 9 : p < 5 ? 0 : p == 5 ? 1 : 5);
        }
        break;
    case 1:
        d.fullText = colon(L("Priority"), QStringLiteral("!!! → !! → ! → •"));
        d.shortText = L("Priority");
        if (item) {
            const int p = item->priority;
            // The same cycle walked backwards: 0 goes to 1, 1 to 5, 5 to 9 and 9 to 0. An item at
            // 5 therefore shows "!".
            d.shortText = priorityMark(p == 0 ? 1 : p < 5 ? 5 : p == 5 ? 9 : 0);
        }
        break;
    case 2:
    case 3:
    case 4:
    case 5: {
        static const int priorities[] = {0, 9, 5, 1};
        // The case labels keep the index within 0 to 3. Detail 3 picks entry 1, which is 9, and
        // shows "!". The order of the table is tied to the detail numbers, so reordering it
        // changes what stored steps display.
        d.shortText = priorityMark(priorities[*detail - 2]);
        d.fullText = colon(L("Priority"), d.shortText);
        break;
    }
    default:
        break;
    }
    return d;
}

// The full text chains the tags with arrows, as in "→a→b→c". With an item, the short text names
// the tag that would follow the one it carries now, and the detail text holds that current tag. An
// empty full text tells the caller that the step has no tags.
ActionDescription switchTagTexts(const QVariantMap &step, const JVItem *item)
{
    ActionDescription d;
    const QStringList tags = textsOf(step, "textArray").value_or(QStringList());
    if (tags.isEmpty())
        return d;
    for (const QString &tag : tags)
        d.fullText += QStringLiteral("→") + tag;
    if (!item) {
        d.shortText = tags.first();
        return d;
    }
    for (qsizetype i = 0; i < tags.size(); ++i) {
        const QString &tag = tags.at(i);
        // An empty entry can't identify the item's current tag, so it is passed over here. It can
        // still come up as the following entry, and the short text is then the arrow alone.
        if (tag.isEmpty())
            continue;
        if (JVQuickAction::tagStandsAlone(item->title, tag) ||
            JVQuickAction::tagStandsAlone(item->realNotes, tag)) {
            // The first listed tag found in the title or the notes wins, and the last one wraps to
            // the start: with tags a, b, c, an item carrying c shows "→a", one carrying a shows
            // "→b".
            d.shortText = QStringLiteral("→") + tags.at(i + 1 < tags.size() ? i + 1 : 0);
            d.detailText = tag;
            return d;
        }
    }
    // The item carries none of the tags, so the first is the one to show, without an arrow. If the
    // list opens with an empty entry, the second stands in for it so that the text isn't blank.
    d.shortText = !tags.first().isEmpty() ? tags.first()
                  : tags.size() >= 2      ? tags.at(1)
                                          : QString();
    return d;
}

// Gives empty text when the identifier has no calendar, so a step that names one such list gets an
// empty name rather than the raw identifier.
QString calendarTitle(const QString &listIdentifier)
{
    const std::optional<calstore::Calendar> calendar =
        JVDB::shared().calendarForListIdentifier(listIdentifier);
    return calendar ? calendar->title : QString();
}

// Builds two things side by side: the candidate lists the step moves through, and a name for that
// set. The name serves as full text; with an item, the short text becomes the title of the list
// after the item's own.
ActionDescription listTexts(const QVariantMap &step, const JVItem *item)
{
    QStringList candidates = JVDB::shared().refreshListOrder();
    QString name = L("All Lists");
    const QStringList named = textsOf(step, "textArray").value_or(QStringList());
    // Detail 1 restricts the candidates to the named lists, in the order the step gives them.
    // Detail 2 takes all lists except the named ones. Everything else, including detail 1 with no
    // names, keeps all lists and the name "All Lists".
    const qint64 detail = intOf(step, "detailType").value_or(-1);
    if (detail == 1 && !named.isEmpty()) {
        candidates = named;
        name = named.size() == 1 ? calendarTitle(named.first())
                                 : QStringLiteral("%1 %2").arg(named.size()).arg(L("Lists"));
    } else if (detail == 2) {
        for (const QString &identifier : named)
            candidates.removeAll(identifier);
        // A leading "!" marks an exclusion: one excluded list gives "! " and its title, three give
        // "! 3" and the word for lists. With nothing excluded the name set at the top stays.
        if (named.size() == 1)
            name = QStringLiteral("! ") + calendarTitle(named.first());
        else if (named.size() >= 2)
            name = QStringLiteral("! %1 %2").arg(named.size()).arg(L("Lists"));
    }
    ActionDescription d;
    d.fullText = name;
    d.shortText = name;
    if (item) {
        const qsizetype at = candidates.indexOf(item->calendarJVIdentifier);
        // Wraps to the first candidate both after the last one and when the item's list isn't
        // among them. With three candidates and the item in the third, at is 2, at + 1 reaches 3,
        // and next becomes 0.
        const qsizetype next = at < 0 || at + 1 >= candidates.size() ? 0 : at + 1;
        // This can fail only when there are no candidates, since next is then 0 and the size is 0
        // too. In that case, or when the calendar isn't found, the short text keeps the name of
        // the set.
        if (next < candidates.size()) {
            if (const std::optional<calstore::Calendar> calendar =
                    JVDB::shared().calendarForListIdentifier(candidates.at(next)))
                d.shortText = calendar->title;
        }
    }
    return d;
}

// Compares rules in dictionary form. The step's dictionary goes through recurrenceKeys first,
// because it may also carry per-item settings that the dictionary made from the item's rule has no
// part in.
bool itemRuleEquals(const JVItem *item, const QVariantMap &dictionary)
{
    if (!item || !item->hasRecurrenceRules)
        return false;
    const std::optional<calstore::RecurrenceRule> current = recurrenceRuleFromItem(*item);
    return current && dictionariesEqual(recurrenceRuleDictionary(*current),
                                        JVQuickAction::recurrenceKeys(dictionary));
}

// Three outcomes: no dictionary leaves the texts empty, which the caller reads as nothing to
// label; a dictionary that yields no rule reads as repeat off; a real rule is described in words.
ActionDescription repeatTexts(const QVariantMap &step, const JVItem *item)
{
    ActionDescription d;
    const std::optional<QVariantMap> dictionary = mapOf(step, "recurrenceRuleDict");
    if (!dictionary)
        return d;
    const std::optional<calstore::RecurrenceRule> rule =
        JVEvent::shared().recurrenceRuleFromDictionary(*dictionary);
    const QString off = colon(L("Repeat"), L("Off"));
    if (!rule) {
        d.fullText = off;
        d.shortText = off;
        return d;
    }
    d.fullText = recurrenceRuleDescription(rule).value_or(QString());
    d.detailText = L("Repeat");
    // An item that already has this rule sees the off text in place of the rule. The full text
    // still describes the rule, so it doesn't depend on the item.
    d.shortText = itemRuleEquals(item, *dictionary) ? off : d.fullText;
    return d;
}

// Sets labelled only for a named location. The two current-location texts fill the detail line
// with the arrive or leave wording, and leaving labelled untouched stops the caller from
// overwriting it.
ActionDescription locationTexts(const QVariantMap &step, const JVItem *item, bool &labelled)
{
    ActionDescription d;
    const std::optional<QString> text = textOf(step, "text");
    if (!text)
        return d;
    if (*text == QLatin1String("current0") || *text == QLatin1String("current1")) {
        d.shortText = L("Current Location");
        d.detailText =
            *text == QLatin1String("current0") ? L("When I arrive...") : L("When I leave...");
        d.fullText = colon(d.shortText, d.detailText);
        return d;
    }
    labelled = true;
    d.fullText = colon(*text, L("Location"));
    d.detailText = L("Location");
    d.shortText = *text;
    if (!item || !item->hasLocation)
        return d;
    const QVariantList saved = JVUser::shared().array(SettingsKey::v3Locations);
    for (const QVariant &entry : saved) {
        const QVariantMap location = entry.toMap();
        // A title that is missing or not text compares unequal to the step's text, so such entries
        // are passed over. The first entry with the right title settles the matter: both ways out
        // below leave the loop, and later entries with the same title are not looked at.
        if (!SettingsValue::isMap(entry) || textOf(location, "title") != *text)
            continue;
        const QVariant lat = location.value(QStringLiteral("latitude"));
        const QVariant lon = location.value(QStringLiteral("longitude"));
        const QVariant rad = location.value(QStringLiteral("radius"));
        const std::optional<qint64> proximity = intOf(location, "proximity");
        if (!lat.isValid() || !lon.isValid() || !rad.isValid() || !proximity)
            break;
        // A stored radius of 0 counts as 100, and this has to happen before the comparison: an
        // item with radius 100 then matches a saved location whose radius is 0.
        const double radius = rad.toDouble() == 0 ? 100 : rad.toDouble();
        // Coordinates are compared with a tolerance because they are floating point; 0.001 degrees
        // is roughly 111 metres of latitude. Proximity 1 stays 1 and any other stored value counts
        // as 2. Only when all four agree does the item count as having this location, and the text
        // turns to switching it off.
        if (std::abs(lat.toDouble() - item->locationLatitude) < 0.001 &&
            std::abs(lon.toDouble() - item->locationLongitude) < 0.001 &&
            std::abs(radius - item->locationRadius) < 0.1 &&
            (*proximity == 1 ? 1 : 2) == item->locationProximity)
            d.shortText = L("Turn off");
        break;
    }
    return d;
}

// Works out the date that skipping one occurrence would lead to: the next occurrence after the due
// date, moved by the item's own offset. Empty text means there is nothing to preview: no item,
// rule or due date, no further occurrence, or one beyond the end of the rule.
QString skipPreview(const JVItem *item)
{
    if (!item || !item->hasRecurrenceRules || item->dueDateInt == 0)
        return QString();
    const std::optional<calstore::RecurrenceRule> rule = recurrenceRuleFromItem(*item);
    if (!rule)
        return QString();
    const QDateTime due = fromReferenceSeconds(item->dueDateInt);
    const qint64 after = PerItemData::repeatAfter(*item);
    std::optional<QDateTime> next = JVGlobal::nextOccurrenceDate(due, after, *rule, false);
    if (!next)
        return QString();
    QDateTime shifted = JVAction::offsetDateForItem(*next, *item);
    // With an offset set, the moved date can land back on the current due date, and the preview
    // would then show no change. Going one occurrence further, from the unshifted next date,
    // avoids that. This is tried once, not repeated.
    if (PerItemData::offsetType(*item) != 0 && shifted == due) {
        next = JVGlobal::nextOccurrenceDate(*next, after, *rule, false);
        if (!next)
            return QString();
        shifted = JVAction::offsetDateForItem(*next, *item);
    }
    // The end is checked against the shifted date, not the raw occurrence, so the offset can push
    // a date past the end. A date equal to the end is still shown. A rule without an end date
    // skips this check.
    if (rule->recurrenceEnd && rule->recurrenceEnd->endDate &&
        *rule->recurrenceEnd->endDate < shifted)
        return QString();
    return JVFormatter::shared().dateOnlyFormatter().string(shifted);
}

QString weekdayAndRelativeDay(const QDateTime &date)
{
    const JVFormatter &formatter = JVFormatter::shared();
    return formatter.weekdayFormatter().string(date) + QStringLiteral(", ") +
           formatter.dateOnlyRelativeFormatter().string(date);
}

// Details from 101 come in pairs per unit, and the integer division folds each pair into one case:
// 101 and 102 give 0 for minutes, 103 and 104 give 1 for hours, up to 109 and 110, which give 4
// for months. The caller takes the sign from odd or even.
QString unitText(qint64 detail, qint64 number)
{
    const bool one = number == 1;
    switch ((detail - 101) / 2) {
    case 0:
        return one ? L("Minute") : L("Minutes");
    case 1:
        return one ? L("Hour") : L("Hours");
    case 2:
        return one ? L("Day") : L("Days");
    case 3:
        return one ? L("Week") : L("Weeks");
    default:
        // The singular month word of a count, told apart from the month name.
        return one ? QCoreApplication::translate("Jorvane", "Month", "count") : L("Months");
    }
}

// Due dates show the bare value, such as "Today", while start and alert dates put their label in
// front, as in "Start Date: Today". Details 2 to 13 have a text for due dates only. The detail
// line is left empty here; a preview of the resulting due date is added by actionsDescription.
ActionDescription dateTexts(JVQuickAction::Type type, const QVariantMap &step)
{
    const QString label = type == JVQuickAction::DueDate     ? L("Due Date")
                          : type == JVQuickAction::StartDate ? L("Start Date")
                                                             : L("Alert");
    const bool due = type == JVQuickAction::DueDate;
    const std::optional<qint64> detail = intOf(step, "detailType");
    const bool simple = boolOf(step, "simple").value_or(false);
    // Unset and empty differ below: for a start or alert date, an unset value gives the label
    // alone, an empty one gives the label followed by the colon.
    std::optional<QString> value;
    if (detail) {
        const qint64 d = *detail;
        static const char *const weekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
        // The "none" value is the one case where a due date carries its label too, since the bare
        // word wouldn't tell what is being cleared.
        if (d == -1) {
            ActionDescription result;
            result.fullText = colon(label, L("None"));
            result.shortText = result.fullText;
            return result;
        }
        if (d == 0) {
            value = L("Today");
        } else if (d == 1) {
            const std::optional<QString> text = textOf(step, "text");
            const std::optional<QTime> time =
                text ? JVFormatter::timeFromHourString(*text) : std::nullopt;
            // Text with spaces around the time is rejected even if it parses, and the value then
            // stays unset.
            if (time && text->trimmed() == *text) {
                // The formatter takes a full date and time, so an arbitrary fixed day carries the
                // clock time.
                value = JVFormatter::shared().timeFormatter().string(
                    QDateTime(QDate(2001, 1, 1), *time));
                if (simple)
                    *value += QLatin1Char('.');
            }
        } else if (due && d == 2) {
            value = L("Now");
        } else if (due && d == 3) {
            value = L("Next Hour");
        } else if (due && d >= 4 && d <= 10) {
            // The range check keeps the index within 0 to 6: detail 4 is Sunday and detail 10 is
            // Saturday.
            value = L(weekdays[d - 4]);
        } else if (due && d == 11) {
            value = colon(L("Next"), L("Weekdays"));
        } else if (due && d == 12) {
            value = L("Next Month");
        } else if (due && d == 13) {
            value = colon(L("Next Month"), L("Weekdays"));
        } else if (d >= 101) {
            if (const std::optional<qint64> number = intOf(step, "number")) {
                // Odd details add and even ones subtract: detail 104 with number 2 reads "-2
                // Hours", detail 105 with number 1 reads "+1 Day". Details above 110 have no unit
                // and get an empty value. Both branches set the value, which the append below
                // relies on.
                if (d <= 110)
                    value = QStringLiteral("%1%2 %3")
                                .arg(d % 2 == 1 ? QStringLiteral("+") : QStringLiteral("-"))
                                .arg(*number)
                                .arg(unitText(d, *number));
                else
                    value = QString();
                if (simple)
                    *value += QLatin1Char('.');
            }
        }
    }
    ActionDescription result;
    if (due)
        result.fullText = value.value_or(QString());
    else
        result.fullText = value ? colon(label, *value) : label;
    result.shortText = result.fullText;
    return result;
}

} // namespace

// Picks the texts by step type, then applies one common rule at the end: types flagged as labelled
// move their short text to the detail line when valueAsDetail is set. That lets title() put the
// action's own title in the short text without losing the value. A new type must set the flag if
// its value should survive that way.
ActionDescription JVQuickAction::actionDescription(const QVariantMap &step, bool valueAsDetail,
                                                   const JVItem *item,
                                                   const QuickActionContext &context)
{
    ActionDescription d;
    const std::optional<qint64> raw = intOf(step, "type");
    // Leaves rawType at -1, which tells a step without a readable type apart from one whose number
    // is merely unknown.
    if (!raw)
        return d;
    const Type type = actionType(*raw);
    const qint64 detail = intOf(step, "detailType").value_or(-1);
    const bool hasDetail = intOf(step, "detailType").has_value();
    bool labelled = false; // the types whose short text goes to the detail with valueAsDetail
    switch (type) {
    case Duplicate: {
        if (!hasDetail)
            break;
        static const char *const names[] = {"Duplicate", "Follow up", "Proceed", "Next"};
        d.fullText = detail >= 0 && detail <= 3 ? L(names[detail]) : QString();
        d.shortText = d.fullText;
        break;
    }
    case Title:
    case Notes: {
        const QString label = type == Title ? L("Title") : L("Notes");
        const QString text = textOf(step, "text").value_or(QString());
        d.fullText = colon(label, text);
        d.shortText = text;
        d.detailText = label;
        labelled = true;
        break;
    }
    case Subtasks:
        d.fullText = QStringLiteral("%1 %2")
                         .arg(textsOf(step, "textArray").value_or(QStringList()).size())
                         .arg(L("Subtasks"));
        d.shortText = d.fullText;
        break;
    case Priority:
        d = priorityTexts(step, item);
        labelled = true;
        break;
    case Tag: {
        const std::optional<QString> text = textOf(step, "text");
        if (!text)
            break;
        d.fullText = colon(L("Tag"), *text);
        d.shortText = *text;
        labelled = true;
        break;
    }
    case SwitchTag:
        d = switchTagTexts(step, item);
        // The helper returns an empty full text when the step has no tags, and the detail line is
        // then left alone.
        labelled = !d.fullText.isEmpty();
        break;
    case ClearTags: {
        const QStringList tags = textsOf(step, "textArray").value_or(QStringList());
        d.fullText =
            tags.isEmpty() ? L("Clear Tags") : colon(L("Clear Tags"), QString::number(tags.size()));
        d.shortText = d.fullText;
        break;
    }
    case ListStep:
        d = listTexts(step, item);
        labelled = true;
        break;
    case RepeatRule:
        d = repeatTexts(step, item);
        labelled = !d.fullText.isEmpty();
        break;
    case Location:
        // The flag goes in by reference because the answer depends on the step's text, not on the
        // type alone.
        d = locationTexts(step, item, labelled);
        break;
    case Skip:
        d.fullText = L("Skip");
        d.shortText = d.fullText;
        d.detailText = skipPreview(item);
        break;
    case Delete:
        d.fullText = L("Delete");
        d.shortText = d.fullText;
        labelled = true;
        break;
    case Complete:
        d.fullText = L("Complete");
        d.shortText = d.fullText;
        break;
    case OpenUrl:
        d.fullText = L("Open URL");
        d.shortText = d.fullText;
        break;
    case OpenInWindow:
        d.fullText = L("Open in Reminders");
        d.shortText = d.fullText;
        break;
    case ClearDate:
        d.fullText = L("Clear Date");
        d.shortText = d.fullText;
        break;
    case ClearTime:
        d.fullText = L("No Time");
        d.shortText = d.fullText;
        break;
    case ClearStartDate:
        d.fullText = L("Clear Start Date");
        d.shortText = d.fullText;
        break;
    case ContextualDate: {
        d.fullText = colon(L("Contextual"), L("Date"));
        d.shortText = L("Contextual");
        const JVData &data = JVData::shared();
        std::optional<QDateTime> date;
        switch (context.view) {
        case 1:
            date = context.selectedDate;
            break;
        case 2:
        // Starts from the current date and switches to the selected one only if that lies in the
        // week or month on display. If the selected date, the current date or today is missing,
        // the current date stands, even if it is itself empty.
        case 3: {
            // The same choice the step makes when it runs.
            date = context.currentDate;
            if (context.selectedDate && context.currentDate && data.today()) {
                const bool week = context.view == 2;
                const std::optional<QDateTime> shown =
                    week ? data.startingDateThisWeek() : data.startingDateThisMonth();
                // With this setting the month view takes the selected date without comparing month
                // starts.
                if (!week && JVUser::shared().boolValue(SettingsKey::next5Weeks)) {
                    date = context.selectedDate;
                } else if (shown) {
                    const std::optional<QDateTime> start =
                        week ? data.weekStartDate(*context.selectedDate, false)
                             : data.monthStartDate(*context.selectedDate, false);
                    // Finds the start of the period on display. When the current date is today,
                    // the stored start of this week or month is used; otherwise a week view uses
                    // the current date itself as the start, and a month view computes its month's
                    // start.
                    const std::optional<QDateTime> target =
                        *context.currentDate == *data.today() ? shown
                        : week                                ? context.currentDate
                               : data.monthStartDate(*context.currentDate, false);
                    // Both are optionals, so start is tested first: two empty values would compare
                    // equal and wrongly count as the same period.
                    if (start && start == target)
                        date = context.selectedDate;
                }
            }
            break;
        }
        default:
            date = data.today();
            break;
        }
        if (date)
            d.detailText = weekdayAndRelativeDay(*date);
        break;
    }
    case Alert:
        d.fullText = detail == 1   ? colon(L("Alert"), L("On"))
                     : detail == 2 ? colon(L("Alert"), L("Off"))
                                   : L("Alert");
        d.shortText = d.fullText;
        break;
    case DueDate:
    case StartDate:
    case AlertDate:
        d = dateTexts(type, step);
        break;
    case Prompt: {
        static const char *const asked[] = {"Title", "Notes", "Subtask"};
        // Details 0 to 2 ask for text, 3 to 5 for an amount to add, shown with a leading "+", so
        // detail 4 reads "+Hours" and the pencil. A detail outside 0 to 8 leaves the texts empty.
        if (detail >= 0 && detail <= 2)
            d.fullText = L(asked[detail]) + QStringLiteral("✍️");
        else if (detail >= 3 && detail <= 5)
            d.fullText = QStringLiteral("+") +
                         L(detail == 3   ? "Minutes"
                           : detail == 4 ? "Hours"
                                         : "Days") +
                         QStringLiteral("✍️");
        else if (detail == 6)
            d.fullText = L("Snooze") + QStringLiteral("✍️");
        else if (detail == 7)
            d.fullText =
                L("Snooze") + QStringLiteral(" (") + L("Hours") + QStringLiteral(")✍️");
        else if (detail == 8)
            d.fullText = L("Select");
        d.shortText = d.fullText;
        break;
    }
    case Timestamp:
        d.fullText = L("Timestamp");
        d.shortText = d.fullText;
        break;
    case ChoicePrompt:
        d.shortText = detail == 0 || detail == 1 ? L("Tags")
                      : detail == 10             ? L("Lists")
                                                 : QString();
        d.fullText = colon(L("Prompt"), d.shortText);
        break;
    case Unused:
    case None:
        break;
    }
    // Replaces whatever detail the type had set: a title step's detail changes from the label
    // "Title" to the text itself. A location step without text is left out, so its detail line
    // stays empty.
    if (valueAsDetail && labelled && !(type == Location && !textOf(step, "text")))
        d.detailText = d.shortText;
    // Keeps the number as stored, not the mapped type: a step with type 99 has empty texts but a
    // rawType of 99.
    d.rawType = *raw;
    return d;
}

// Without due date steps the first step speaks for the whole chain, with ".." added if more
// follow. With them, the first two short texts are joined and the detail line previews the due
// date the chain would set. The raw type comes from the first step in both cases.
ActionDescription JVQuickAction::actionsDescription(const QVariantMap &quickAction,
                                                    bool valueAsDetail, const JVItem *item,
                                                    const QuickActionContext &context)
{
    const QList<QVariantMap> steps = stepsOf(quickAction, "actions").value_or(QList<QVariantMap>());
    if (steps.isEmpty())
        return {};
    QList<QVariantMap> dueSteps;
    bool clearing = false;
    for (const QVariantMap &step : steps) {
        const Type type = typeOf(step);
        if (type == DueDate)
            dueSteps.append(step);
        // A clear-date step anywhere in the chain counts, whatever its position relative to the
        // due date steps.
        clearing = clearing || type == ClearDate;
    }
    const ActionDescription first = actionDescription(steps.first(), valueAsDetail, item, context);
    if (dueSteps.isEmpty()) {
        ActionDescription result = first;
        if (steps.size() >= 2)
            result.shortText += QStringLiteral("..");
        return result;
    }
    // The starting date is converted to local time because its hour and minute are compared with
    // the result's further down. A due date of 0 means none, and a clear-date step makes the
    // preview start from none as well.
    const std::optional<QDateTime> d0 =
        item && !clearing && item->dueDateInt != 0
            ? std::optional<QDateTime>(fromReferenceSeconds(item->dueDateInt).toLocalTime())
            : std::nullopt;
    std::optional<QDateTime> b = d0;
    // Each result is the base of the next step, so offsets add up: a due date of Monday 09:00 with
    // "+1 Day" and "+2 Hours" becomes Tuesday 11:00. A step that yields no date makes the
    // following one start from none.
    for (const QVariantMap &step : std::as_const(dueSteps))
        b = dateForAction(step, b);
    QString dateText;
    const JVFormatter &formatter = JVFormatter::shared();
    if (!b) {
        dateText = first.detailText;
    } else {
        const QDateTime local = b->toLocalTime();
        // Midnight stands for a date without a time, so 00:00 is never shown as a clock time when
        // there is an item.
        const bool noTime = local.time().hour() == 0 && local.time().minute() == 0;
        // The preview shows what changes. With no item it is the full date. With an item lacking a
        // starting date, it is the day, or the time if there is one. Otherwise a result with the
        // same clock time or none shows the day, a new day and time the full date, and a new time
        // on the same day just the time: 09:00 to 11:00 shows only 11:00.
        if (!item) {
            dateText = formatter.dateFormatter().string(local);
        } else if (!d0) {
            dateText =
                noTime ? weekdayAndRelativeDay(local) : formatter.timeFormatter().string(local);
        } else if (noTime || (local.time().hour() == d0->time().hour() &&
                              local.time().minute() == d0->time().minute())) {
            dateText = weekdayAndRelativeDay(local);
        } else if (local.date() != d0->date()) {
            dateText = formatter.dateFormatter().string(local);
        } else {
            dateText = formatter.timeFormatter().string(local);
        }
    }
    if (steps.size() == 1)
        return {first.shortText, dateText, first.fullText, first.rawType};
    // Only the short text of the second step is used, so valueAsDetail is passed as false; it
    // affects the detail line alone.
    const ActionDescription second = actionDescription(steps.at(1), false, item, context);
    QString joined = first.shortText + QLatin1Char(' ') + second.shortText;
    if (steps.size() >= 3)
        joined += QStringLiteral("..");
    return {joined, dateText, joined, first.rawType};
}

// The titled flag does double duty: it makes the description move the value to the detail line,
// and then lets the own title replace the short text. The full text still describes the steps. An
// empty title counts as none.
ActionDescription JVQuickAction::title(const QVariantMap &quickAction, const JVItem *item,
                                       const QuickActionContext &context)
{
    const std::optional<QString> own = textOf(quickAction, "title");
    const bool titled = own && !own->isEmpty();
    ActionDescription result = actionsDescription(quickAction, titled, item, context);
    if (titled)
        result.shortText = *own;
    return result;
}

QString JVQuickAction::titleForList(const QVariantMap &quickAction)
{
    const std::optional<QString> own = textOf(quickAction, "title");
    if (own && !own->isEmpty())
        return *own;
    // No item or context is passed, so the line describes the steps in general and doesn't vary
    // with a task. An action with neither title nor steps gives empty text.
    return title(quickAction).fullText;
}

} // namespace jv
