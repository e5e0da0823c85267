// SPDX-License-Identifier: GPL-3.0-or-later

#include "preferences/TemplateEditing.h"

#include "actions/AutomationRunner.h"
#include "actions/JVQuickAction.h"
#include "actions/TemplateRecords.h"
#include "editors/RelativeDays.h"
#include "itemstore/JVEvent.h"
#include "model/JVFormatter.h"
#include "model/JVUserValues.h"
#include "model/RecurrenceConversions.h"
#include "model/RecurrenceTexts.h"
#include "platform/DateFormatter.h"

#include <QCoreApplication>
#include <QTime>

namespace jv::TemplateEditing {

namespace {

// Edits the maps behind task templates and automations and works out the texts that describe them.
// A task keeps its dates in one of two forms, minute offsets or day numbers with a time;
// applyRelativeDate switches between them, keeps the start from falling after the due date, and
// dateText reads the result for display. An automation runs either a quick action or a template:
// newAutomation builds the record, shownAutomation completes it for its type, and automationTitle
// and automationDescription put it into words. The functions keep no state, so the caller holds
// the records and the flag that tells which date form is in use.
QString tr(const char *text)
{
    return QCoreApplication::translate("TemplateEditing", text);
}

// Stored as a day number to say "None" outright, which differs from a missing key: dateText shows
// the first and hides the row for the second. It has to be tested before days are compared, or it
// would pass for a very early day.
constexpr qint64 kNoDay = -100;

// Minute offsets are kept as decimal text, so a value that is not text gives nothing, just like
// text that is not a number.
std::optional<qint64> minutesOf(const QVariant &value)
{
    if (!SettingsValue::isText(value))
        return std::nullopt;
    bool ok = false;
    const qint64 number = value.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// Turns a stored time into a number that can be compared: "01:30" becomes 90.
std::optional<int> minutesOfDay(const QVariant &value)
{
    if (!SettingsValue::isText(value))
        return std::nullopt;
    const std::optional<QTime> time = JVFormatter::timeFromHourString(value.toString());
    if (!time)
        return std::nullopt;
    return time->hour() * 60 + time->minute();
}

std::optional<qint64> dayOf(const QVariantMap &task, const char *key)
{
    return SettingsValue::integer(task.value(QLatin1String(key)));
}

// Makes the target match the source in absence too: without a source key the target is removed, so
// no stale value stays behind.
void copyKey(QVariantMap &task, const char *to, const char *from)
{
    if (task.contains(QLatin1String(from)))
        task.insert(QLatin1String(to), task.value(QLatin1String(from)));
    else
        task.remove(QLatin1String(to));
}

// The two lists are the two date forms. A task is meant to hold keys from one of them at a time,
// and whole lists are removed when the form changes.
const QStringList kMinuteKeys{QStringLiteral("startAfter"), QStringLiteral("dueAfter"),
                              QStringLiteral("alertAfter")};
const QStringList kDayKeys{QStringLiteral("startDate"), QStringLiteral("startTime"),
                           QStringLiteral("dueDate"),   QStringLiteral("dueTime"),
                           QStringLiteral("alertDate"), QStringLiteral("alertTime")};

std::optional<calstore::RecurrenceRule> ruleOf(const QVariantMap &record)
{
    // A stored value that is not a map is handed on as an empty one.
    const QVariant stored = record.value(QStringLiteral("recurrenceRuleDict"));
    return JVEvent::shared().recurrenceRuleFromDictionary(
        stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap());
}

} // namespace

// Only the title changes, and existing titles are not looked at: "Call" becomes "Call 2", and a
// copy of that "Call 2 2". A record without a text title cannot be duplicated.
std::optional<QVariantMap> duplicated(const QVariantMap &record)
{
    const QVariant title = record.value(QStringLiteral("title"));
    if (!SettingsValue::isText(title))
        return std::nullopt;
    QVariantMap copy = record;
    copy.insert(QStringLiteral("title"), QString(title.toString() + QStringLiteral(" 2")));
    return copy;
}

DateKeys dateKeys(DateRow row)
{
    switch (row) {
    case DateRow::Start:
        return {QStringLiteral("startAfter"), QStringLiteral("startDate"),
                QStringLiteral("startTime")};
    case DateRow::Due:
        return {QStringLiteral("dueAfter"), QStringLiteral("dueDate"), QStringLiteral("dueTime")};
    case DateRow::Alert:
        break;
    }
    // Alert leaves the switch and ends here, so every path returns a set of keys.
    return {QStringLiteral("alertAfter"), QStringLiteral("alertDate"), QStringLiteral("alertTime")};
}

// Has three outcomes: not shown when the row's key is missing or unreadable, shown with a text, or
// shown with keepsText set when part of the stored value is not available.
DateText dateText(const QVariantMap &task, DateRow row, bool relativeTime)
{
    const DateKeys keys = dateKeys(row);
    DateText result;
    if (relativeTime) {
        const QVariant minutes = task.value(keys.minutes);
        if (!SettingsValue::isText(minutes))
            return result;
        result.shown = true;
        if (const std::optional<qint64> number = minutesOf(minutes))
            result.text = minutesDescription(*number);
        else
            result.keepsText = true;
        return result;
    }
    // The temporary Latin-1 bytes live until the end of this statement, long enough for the call
    // that reads them.
    const std::optional<qint64> day = dayOf(task, keys.day.toLatin1().constData());
    if (!day)
        return result;
    result.shown = true;
    if (*day == kNoDay) {
        result.text = tr("None");
        return result;
    }
    result.text = RelativeDays::text(int(*day));
    const QVariant time = task.value(keys.time);
    // The day text is already filled in at this point, and keepsText is set along with it.
    if (!task.contains(keys.time)) {
        result.keepsText = true;
        return result;
    }
    // "00:00" counts as no time of day, so only the day is shown.
    if (SettingsValue::isText(time) && time.toString() != QLatin1String("00:00")) {
        // The fixed date only completes the QDateTime; the formatter is used for the time part.
        if (const std::optional<QTime> parsed = JVFormatter::timeFromHourString(time.toString()))
            result.text += QStringLiteral(", ") + JVFormatter::shared().timeFormatter().string(
                                                      QDateTime(QDate(2001, 1, 1), *parsed));
    }
    return result;
}

// Works in two steps: first bring the task into the form of the answer, then write the one row and
// adjust its partner. relativeTime belongs to the caller and is updated here.
void applyRelativeDate(QVariantMap &task, bool &relativeTime, DateRow row,
                       const RelativeDateAnswer &answer)
{
    // Changing the form drops the old keys of all three rows, not just the edited one, and it
    // happens even when the answer is "none".
    if (answer.relativeTime && !relativeTime) {
        relativeTime = true;
        for (const QString &name : kDayKeys)
            task.remove(name);
    } else if (!answer.relativeTime && relativeTime) {
        relativeTime = false;
        for (const QString &name : kMinuteKeys)
            task.remove(name);
    }
    if (relativeTime) {
        const QString m = QString::number(answer.minutes);
        switch (row) {
        case DateRow::Start:
            if (answer.none) {
                task.remove(QStringLiteral("startAfter"));
            } else {
                task.insert(QStringLiteral("startAfter"), m);
                const std::optional<qint64> due = minutesOf(task.value(QStringLiteral("dueAfter")));
                // A start needs a due value that is not earlier. Start 30 with due 10 moves due to
                // 30, and a missing due becomes 30; a due text that is not a number is left alone.
                if (!task.contains(QStringLiteral("dueAfter")) || (due && *due < answer.minutes))
                    task.insert(QStringLiteral("dueAfter"), m);
            }
            break;
        case DateRow::Due:
            // Without a due value the start and alert offsets go as well.
            if (answer.none) {
                for (const QString &name : kMinuteKeys)
                    task.remove(name);
            } else {
                task.insert(QStringLiteral("dueAfter"), m);
                const std::optional<qint64> start =
                    minutesOf(task.value(QStringLiteral("startAfter")));
                // The edited row wins: due 10 with start 30 pulls the start back to 10. A missing
                // start stays missing.
                if (start && *start > answer.minutes)
                    task.insert(QStringLiteral("startAfter"), m);
            }
            break;
        case DateRow::Alert:
            if (answer.none)
                task.remove(QStringLiteral("alertAfter"));
            else
                task.insert(QStringLiteral("alertAfter"), m);
            break;
        }
        return;
    }
    if (answer.none) {
        switch (row) {
        // "None" for the start means the same day and time as the due date, not an empty start. If
        // the due keys are missing, the start keys are removed too.
        case DateRow::Start:
            copyKey(task, "startDate", "dueDate");
            copyKey(task, "startTime", "dueTime");
            break;
        case DateRow::Due:
            // All three rows are set to an explicit "None" and keep their keys, unlike in
            // deleteDate, which removes them.
            for (const char *name : {"startDate", "dueDate", "alertDate"})
                task.insert(QLatin1String(name), kNoDay);
            for (const char *name : {"startTime", "dueTime", "alertTime"})
                task.insert(QLatin1String(name), QString());
            break;
        case DateRow::Alert:
            task.insert(QStringLiteral("alertDate"), kNoDay);
            task.insert(QStringLiteral("alertTime"), QString());
            break;
        }
        return;
    }
    const qint64 n = answer.days;
    const QString t = answer.time;
    // Without a readable time in the answer, the checks on the time of day below are skipped.
    const std::optional<int> tMinutes = minutesOfDay(t);
    switch (row) {
    case DateRow::Start: {
        task.insert(QStringLiteral("startDate"), n);
        task.insert(QStringLiteral("startTime"), t);
        // A task without a due date gets a copy of the start, after which the comparisons below
        // find nothing to change.
        if (!task.contains(QStringLiteral("dueDate"))) {
            copyKey(task, "dueDate", "startDate");
            copyKey(task, "dueTime", "startTime");
        }
        // An unreadable due day is treated like "None" and replaced by the start.
        const qint64 due = dayOf(task, "dueDate").value_or(kNoDay);
        if (due == kNoDay) {
            task.insert(QStringLiteral("dueDate"), n);
            copyKey(task, "dueTime", "startTime");
        } else {
            if (due < n)
                task.insert(QStringLiteral("dueDate"), n);
            const std::optional<int> dueTime = minutesOfDay(task.value(QStringLiteral("dueTime")));
            // Reads the due day again because the line above may have moved it. Start day 3 at
            // 14:00 with due day 1 at 09:00 gives due day 3, and then 14:00 as well. On a later
            // due day the time does not matter.
            if (dayOf(task, "dueDate") == n && dueTime && tMinutes && *dueTime < *tMinutes)
                copyKey(task, "dueTime", "startTime");
        }
        break;
    }
    case DateRow::Due: {
        task.insert(QStringLiteral("dueDate"), n);
        task.insert(QStringLiteral("dueTime"), t);
        const std::optional<qint64> start = dayOf(task, "startDate");
        // A start that is missing or "None" is left so; setting a due date does not create one.
        if (start && *start != kNoDay) {
            if (*start > n)
                task.insert(QStringLiteral("startDate"), n);
            const std::optional<int> startTime =
                minutesOfDay(task.value(QStringLiteral("startTime")));
            // The mirror of the start case: due day 2 at 10:00 with a start on day 5 at 15:00
            // moves the start to day 2 and then to 10:00.
            if (dayOf(task, "startDate") == n && startTime && tMinutes && *startTime > *tMinutes)
                copyKey(task, "startTime", "dueTime");
        }
        break;
    }
    case DateRow::Alert:
        task.insert(QStringLiteral("alertDate"), n);
        task.insert(QStringLiteral("alertTime"), t);
        break;
    }
}

// Takes the keys of both forms, so it need not know which one the task uses. Deleting the due date
// takes the start along, and the alert offset too, while "alertDate" and "alertTime" remain.
void deleteDate(QVariantMap &task, DateRow row)
{
    QStringList keys;
    switch (row) {
    case DateRow::Start:
        keys = {QStringLiteral("startDate"), QStringLiteral("startTime"),
                QStringLiteral("startAfter")};
        break;
    case DateRow::Due:
        keys = {QStringLiteral("startDate"),  QStringLiteral("startTime"),
                QStringLiteral("dueDate"),    QStringLiteral("dueTime"),
                QStringLiteral("startAfter"), QStringLiteral("dueAfter"),
                QStringLiteral("alertAfter")};
        break;
    case DateRow::Alert:
        keys = {QStringLiteral("alertDate"), QStringLiteral("alertTime"),
                QStringLiteral("alertAfter")};
        break;
    }
    for (const QString &name : keys)
        task.remove(name);
}

// Unit 0 is minutes and unit 1 is hours. 90 stays 90 minutes, 120 becomes 2 hours, and from 1440
// on hours are used even when minutes are left over, so 1450 gives 24. Zero, negative and
// unreadable values give 1 minute.
std::pair<int, int> minutesToCountAndUnit(const QVariant &stored)
{
    const std::optional<qint64> m = minutesOf(stored);
    if (!m || *m <= 0)
        return {1, 0};
    if (*m >= 1440 || *m % 60 == 0)
        return {int(*m / 60), 1};
    return {int(*m), 0};
}

// Item numbers run against the stored scale: 6 and above is item 1, exactly 5 is item 2, and other
// nonzero values are item 3. A missing priority counts as 0.
int priorityItem(const QVariant &stored)
{
    const qint64 priority = SettingsValue::integer(stored).value_or(0);
    if (priority == 0)
        return 0;
    if (priority == 5)
        return 2;
    if (priority >= 6)
        return 1;
    return 3;
}

// Writes one value per item, so a trip through both functions can change a number: a stored 7
// shows as item 1 and comes back as 9.
int priorityForItem(int item)
{
    switch (item) {
    case 1:
        return 9;
    case 2:
        return 5;
    case 3:
        return 1;
    default:
        return 0;
    }
}

// The list that goes is that of the other form: the day keys when relativeTime is true, the minute
// keys otherwise.
void removeOtherModeKeys(QVariantMap &task, bool relativeTime)
{
    for (const QString &name : relativeTime ? kDayKeys : kMinuteKeys)
        task.remove(name);
}

// Asks the runner itself, so the choice offered follows the same test as the runner's own.
bool isOfferedQuickAction(const QVariantMap &quickAction)
{
    return AutomationRunner::runsUnattended(quickAction);
}

QList<QVariantMap> offeredQuickActions(const QList<QVariantMap> &quickActions)
{
    QList<QVariantMap> offered;
    for (const QVariantMap &quickAction : quickActions)
        if (isOfferedQuickAction(quickAction))
            offered.append(quickAction);
    return offered;
}

// Drops the entries below the recent searches folder and those without an identifier. The order of
// the checks matters: a heading first ends the skipping, then the folder may start it again, so
// the folder itself is still judged by its identifier.
QList<List> offeredLists(const QList<List> &lists, const QString &recentSearchesTitle)
{
    QList<List> offered;
    bool inRecentSearches = false;
    for (const List &list : lists) {
        const bool heading = list.type == ListType::Single || list.type == ListType::Folder ||
                             list.type == ListType::Blank;
        if (inRecentSearches && heading)
            inRecentSearches = false;
        if (inRecentSearches)
            continue;
        if (list.type == ListType::Folder && list.title == recentSearchesTitle)
            inRecentSearches = true;
        if (list.identifier)
            offered.append(list);
    }
    return offered;
}

// Prefers the first quick action and falls back to the first template. With neither, the record
// stays at type 0 without "qa", and automationTitle gives an empty text for it.
QVariantMap newAutomation(const QList<QVariantMap> &quickActions,
                          const QList<QVariantMap> &templates)
{
    QVariantMap record{{QStringLiteral("type"), qint64(0)},
                       {QStringLiteral("range"), qint64(0)},
                       {QStringLiteral("rangeCount"), qint64(1)}};
    if (!quickActions.isEmpty()) {
        record.insert(QStringLiteral("qa"), quickActions.first());
    } else if (!templates.isEmpty()) {
        record.insert(QStringLiteral("type"), qint64(1));
        record.insert(QStringLiteral("template"), templates.first());
    }
    return record;
}

// Works on its own copy of the record. Keys of the other type are removed and a missing quick
// action or template is filled with the first available; one already chosen is kept.
QVariantMap shownAutomation(QVariantMap record, const QList<QVariantMap> &quickActions,
                            const QList<QVariantMap> &templates, qint64 nowSeconds)
{
    if (!record.contains(QStringLiteral("date")))
        record.insert(QStringLiteral("date"), nowSeconds);
    // A missing type counts as a quick action here, but "type" itself is not written.
    const qint64 type = SettingsValue::integer(record.value(QStringLiteral("type"))).value_or(0);
    if (type == 1) {
        for (const char *name : {"qa", "listIdentifier", "range", "rangeCount"})
            record.remove(QLatin1String(name));
        if (!record.contains(QStringLiteral("template")) && !templates.isEmpty())
            record.insert(QStringLiteral("template"), templates.first());
    } else {
        record.remove(QStringLiteral("template"));
        if (!record.contains(QStringLiteral("qa")) && !quickActions.isEmpty())
            record.insert(QStringLiteral("qa"), quickActions.first());
    }
    return record;
}

QString automationTitle(const QVariantMap &record)
{
    // The fallback -1 matches neither type, so a record without a type has no title.
    const qint64 type = SettingsValue::integer(record.value(QStringLiteral("type"))).value_or(-1);
    if (type == 0 && record.value(QStringLiteral("qa")).typeId() == QMetaType::QVariantMap)
        return JVQuickAction::titleForList(record.value(QStringLiteral("qa")).toMap());
    if (type == 1 && record.value(QStringLiteral("template")).typeId() == QMetaType::QVariantMap)
        return TemplateRecords::title(record.value(QStringLiteral("template")).toMap());
    return {};
}

QString automationDescription(const QVariantMap &record)
{
    const qint64 type = SettingsValue::integer(record.value(QStringLiteral("type"))).value_or(-1);
    const std::optional<calstore::RecurrenceRule> rule = ruleOf(record);
    // No stored rule, or one without a description, reads as "Every Day", in line with repeatItem.
    const QString repeat = record.contains(QStringLiteral("recurrenceRuleDict"))
                               ? recurrenceRuleDescription(rule).value_or(tr("Every Day"))
                               : tr("Every Day");
    if (type == 0 && record.value(QStringLiteral("qa")).typeId() == QMetaType::QVariantMap) {
        // The fallbacks 0 and 1 are the values newAutomation starts with; they serve records whose
        // range keys shownAutomation has removed.
        const qint64 range =
            SettingsValue::integer(record.value(QStringLiteral("range"))).value_or(0);
        const qint64 count =
            SettingsValue::integer(record.value(QStringLiteral("rangeCount"))).value_or(1);
        return tr("Run Quick Action") + QStringLiteral(", ") +
               AutomationRunner::rangeTitle(range, count, true) + QStringLiteral(", ") + repeat;
    }
    if (type == 1 && record.value(QStringLiteral("template")).typeId() == QMetaType::QVariantMap) {
        const qsizetype count =
            TemplateRecords::tasks(record.value(QStringLiteral("template")).toMap())
                .value_or(QVariantList())
                .size();
        return tr("Templates") + QStringLiteral(", ") + TemplateRecords::tasksCountText(count) +
               QStringLiteral(", ") + repeat;
    }
    return {};
}

// There is no "None" row, so "Weekdays" is 0 and "Custom" is 7. repeatRuleDictionary and
// repeatItem depend on this order.
QStringList repeatItems()
{
    return {tr("Weekdays"),      tr("Weekends"),    tr("Every Day"),  tr("Every Week"),
            tr("Every 2 Weeks"), tr("Every Month"), tr("Every Year"), tr("Custom")};
}

std::optional<QVariantMap> repeatRuleDictionary(int item)
{
    calstore::RecurrenceRule rule;
    const auto days = [](std::initializer_list<int> numbers) {
        QList<calstore::RecurrenceDayOfWeek> list;
        for (const int day : numbers)
            list.append({day, 0});
        return list;
    };
    switch (item) {
    case 0:
        rule.frequency = 1;
        rule.daysOfTheWeek = days({2, 3, 4, 5, 6});
        break;
    case 1:
        rule.frequency = 1;
        rule.daysOfTheWeek = days({1, 7});
        break;
    case 2:
        rule.frequency = 0;
        break;
    case 3:
        rule.frequency = 1;
        break;
    case 4:
        rule.frequency = 1;
        rule.interval = 2;
        break;
    case 5:
        rule.frequency = 2;
        break;
    case 6:
        rule.frequency = 3;
        break;
    default:
        // "Custom" and unknown rows have no rule of their own, so the caller gets no dictionary at
        // all, not an empty one.
        return std::nullopt;
    }
    return recurrenceRuleDictionary(rule);
}

int repeatItem(const QVariantMap &record)
{
    const std::optional<calstore::RecurrenceRule> rule = ruleOf(record);
    if (!rule)
        return 2;
    const std::optional<QString> description = recurrenceRuleDescription(rule);
    const QStringList items = repeatItems();
    // Stops before row 7, so "Custom" is never matched by its text and is returned only when no
    // fixed title equals the description.
    for (int i = 0; i < 7; ++i)
        if (description && *description == items.at(i))
            return i;
    return 7;
}

} // namespace jv::TemplateEditing
