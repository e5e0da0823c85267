// SPDX-License-Identifier: GPL-3.0-or-later

// The runner: the steps of a quick action applied to one task through the change operations
// of the edit engine.

#include "actions/EditNeighbourServices.h"
#include "actions/JVAction.h"
#include "actions/JVQuickAction.h"
#include "actions/QuickActionServices.h"
#include "actions/QuickActionValues.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/JVEvent.h"
#include "itemstore/TagOrder.h"
#include "model/DateArithmetic.h"
#include "model/ItemTags.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/ModelUtils.h"
#include "model/PerItemData.h"
#include "model/RecurrenceConversions.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/CurrentPosition.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>

namespace jv {

using namespace QuickActionValues;

namespace {

JVAction &engine()
{
    return JVAction::shared();
}

// A stored 0 means that no date is set and comes back as an empty optional. The rest is converted
// to local time, so callers that add days or read the time of day work on the user's wall clock.
std::optional<QDateTime> dateOf(qint64 seconds)
{
    if (seconds == 0)
        return std::nullopt;
    return fromReferenceSeconds(seconds).toLocalTime();
}

// Rebuilds the time from hour, minute and second, which drops the milliseconds. The prompt step
// needs this because its base can be the current moment, and task dates are kept as whole seconds.
QDateTime withoutFraction(const QDateTime &date)
{
    QDateTime result = date;
    const QTime time = result.time();
    result.setTime(QTime(time.hour(), time.minute(), time.second()));
    return result;
}

// The text rule of the title, notes and prompt steps.
QString combinedText(const QString &current, const QString &text, bool replace, bool atStart)
{
    // An empty current text takes the new text alone even when the step only adds, so no separator
    // ends up before or after it.
    if (replace || current.isEmpty())
        return text;
    return atStart ? joinWithSpace(text, current) : joinWithSpace(current, text);
}

// --- copies, text, subtasks, priority

void duplicateStep(const QVariantMap &step, const ItemPtr &task)
{
    // Steps come from stored dictionaries, so a missing detailType is possible; the step then does
    // nothing and the run goes on with the next one.
    const std::optional<qint64> detail = intOf(step, "detailType");
    if (!detail)
        return;
    JVItem &item = *task;
    switch (*detail) {
    case 0: {
        const ItemPtr copy = engine().duplicateTask(item, false);
        if (!copy)
            return;
        // The per-item settings live in one user dictionary keyed by entryKey, outside the task
        // itself, so they have to be copied to the key of the new task by hand. The dictionary is
        // written back only when the source task has an entry.
        JVUser &user = JVUser::shared();
        const SettingsKey key = PerItemData::kKey;
        QVariantMap all = user.dictionary(key);
        const QVariant entry = all.value(PerItemData::entryKey(item));
        if (SettingsValue::isMap(entry)) {
            all.insert(PerItemData::entryKey(*copy), entry);
            user.setValue(key, all);
        }
        engine().addNewTask(*copy, copy->title);
        return;
    }
    case 1:
        engine().completeOccurrenceWithCopy(item, false);
        return;
    case 2:
        engine().completeOccurrenceWithCopy(item, true);
        engine().clearCompletedSubtasks(item);
        return;
    case 3:
        // With no open subtask left, the task is completed as a whole. Otherwise the occurrence is
        // completed through a copy and nextSubtaskToTitle works on the task that remains, so the
        // check has to come before either change.
        if (!hasIncompleteSubtasks(item)) {
            engine().completeTaskNow(task, true);
            return;
        }
        engine().completeOccurrenceWithCopy(item, true);
        engine().nextSubtaskToTitle(item);
        return;
    default:
        return;
    }
}

void textStep(const QVariantMap &step, JVItem &item, bool notes)
{
    const std::optional<QString> text = textOf(step, "text");
    if (!text)
        return;
    // Missing flags count as false, so a step that carries only a text adds it at the end.
    const bool replace = boolOf(step, "isReplace").value_or(false);
    const bool atStart = boolOf(step, "isStart").value_or(false);
    if (notes)
        engine().changeNotes(item, combinedText(item.realNotes, *text, replace, atStart));
    else
        engine().changeTitle(item, combinedText(item.title, *text, replace, atStart));
}

void timestampStep(const QVariantMap &step, JVItem &item)
{
    const std::optional<qint64> detail = intOf(step, "detailType");
    if (!detail)
        return;
    const QDateTime now = Clock::currentDateTime();
    const JVFormatter &formatter = JVFormatter::shared();
    QString stamp;
    switch (*detail) {
    case 0:
        stamp = formatter.timeFormatter().string(now);
        break;
    case 1:
        stamp = formatter.dateTimeFormatter().string(now);
        break;
    case 2:
        stamp = formatter.dateOnlyFormatter().string(now);
        break;
    case 3:
        stamp = formatter.todayOneLineDateFormatter().string(now);
        break;
    case 4:
        stamp = formatter.longDateFormatter().string(now);
        break;
    default:
        break;
    }
    const QString notes = item.realNotes;
    QString result;
    // The stamp uses line breaks instead of the space of combinedText. At the start a blank line
    // separates it from the notes, at the end a single line break does, so repeated stamps at the
    // end form a list with one stamp per line.
    if (notes.isEmpty())
        result = stamp;
    else if (boolOf(step, "isStart").value_or(false))
        result = stamp + QStringLiteral("\n\n") + notes;
    else
        result = notes + QLatin1Char('\n') + stamp;
    engine().changeNotes(item, result);
}

void subtasksStep(const QVariantMap &step, JVItem &item)
{
    const std::optional<QStringList> texts = textsOf(step, "textArray");
    if (!texts || texts->isEmpty())
        return;
    QList<Subtask> subtasks = item.subtasks;
    // Each text is compared with the growing list, so a text given twice in the step is added
    // once. Only an open subtask blocks a new one: with "Milk" open and "Eggs" completed, the
    // texts "Milk", "Eggs", "Eggs" add one new "Eggs".
    for (const QString &text : *texts) {
        const Subtask subtask(text, false);
        bool present = false;
        for (const Subtask &existing : std::as_const(subtasks))
            present = present || (existing.title == subtask.title && !existing.completed);
        if (!present)
            subtasks.append(subtask);
    }
    engine().changeSubtasks(item, subtasks);
}

void priorityStep(const QVariantMap &step, JVItem &item)
{
    const std::optional<qint64> detail = intOf(step, "detailType");
    if (!detail)
        return;
    const int p = item.priority;
    int next = 0;
    switch (*detail) {
    case 0: // none, low, medium, high, none
        // Values 1 to 4 count as high and 6 to 9 as low, so values between the four written here
        // still have a place in the cycle: 3 goes to 0 and 7 goes to 5.
        next = p == 0 ? 9 : p < 5 ? 0 : p == 5 ? 1 : 5;
        break;
    case 1: // none, high, medium, low, none
        // The same ranges in the other direction: 3 goes to 5, and 7 goes to 0.
        next = p == 0 ? 1 : p < 5 ? 5 : p == 5 ? 9 : 0;
        break;
    case 2:
        next = 0;
        break;
    case 3:
        next = 9;
        break;
    case 4:
        next = 5;
        break;
    case 5:
        next = 1;
        break;
    default:
        return;
    }
    engine().changePriority(item, next);
}

void deleteStep(JVItem &item)
{
    // The undo is prepared first, while the task and its per-item settings are both still in
    // place. The settings entry is removed next, and the item leaves the database last.
    engine().prepareUndoDelete(item);
    JVUser &user = JVUser::shared();
    const SettingsKey key = PerItemData::kKey;
    QVariantMap all = user.dictionary(key);
    // remove() returns the number of entries it took out, so the user dictionary is rewritten only
    // when the task had an entry.
    if (all.remove(PerItemData::entryKey(item)) > 0)
        user.setValue(key, all);
    engine().deleteItem(item);
    JVDB::shared().removeItem(item);
}

// --- tags and lists

void addTag(JVItem &item, const QString &tag)
{
    // The user's setting decides where a new tag goes; in both fields it is put after the existing
    // text. Removing a tag does not depend on this setting, since the tag steps look in both
    // fields.
    if (JVUser::shared().boolValue(SettingsKey::v3TagOnNotes)) {
        engine().changeNotes(item,
                             item.realNotes.isEmpty() ? tag : joinWithSpace(item.realNotes, tag));
    } else {
        engine().changeTitle(item, item.title.isEmpty() ? tag : joinWithSpace(item.title, tag));
    }
}

// The caller must have found the tag in the text first: a negative position would make
// QString::remove count from the end and cut the wrong characters. Trimming takes away the space
// left by a tag at either end.
QString withoutFirst(const QString &text, const QString &tag)
{
    QString result = text;
    result.remove(JVQuickAction::tagPosition(text, tag), tag.size());
    return result.trimmed();
}

void tagStep(const QVariantMap &step, JVItem &item)
{
    const std::optional<QString> tag = textOf(step, "text");
    if (!tag)
        return;
    // The step is a toggle that makes one change per run. Notes are looked at before the title, so
    // a tag present in both leaves the notes first and stays in the title. Only a tag found in
    // neither is added.
    if (!item.realNotes.isEmpty() && JVQuickAction::tagPosition(item.realNotes, *tag) >= 0) {
        engine().changeNotes(item, withoutFirst(item.realNotes, *tag));
        return;
    }
    if (JVQuickAction::tagPosition(item.title, *tag) >= 0) {
        engine().changeTitle(item, withoutFirst(item.title, *tag));
        return;
    }
    addTag(item, *tag);
}

void switchTagStep(const QVariantMap &step, JVItem &item)
{
    const std::optional<QStringList> tags = textsOf(step, "textArray");
    if (!tags || tags->isEmpty())
        return;
    // Finds the first listed tag the task carries and picks the one after it, wrapping to the
    // start. An empty entry in the list stands for a stage without a tag: with "a", "b", "" a task
    // tagged b gets no tag, and the next run gives it a.
    std::optional<QString> next;
    for (const QString &tag : *tags) {
        if (tag.isEmpty())
            continue;
        if (JVQuickAction::tagStandsAlone(item.title, tag) ||
            (!item.realNotes.isEmpty() && JVQuickAction::tagStandsAlone(item.realNotes, tag))) {
            const qsizetype at = tags->indexOf(tag);
            next = at + 1 < tags->size() ? tags->at(at + 1) : tags->first();
            break;
        }
    }
    // The task carries none of the tags, so it starts at the first entry. If that entry is empty,
    // the task is already at the stage without a tag and moves on to the second one; a list
    // holding just an empty entry leaves it unchanged.
    if (!next) {
        if (!tags->first().isEmpty())
            next = tags->first();
        else
            next = tags->size() >= 2 ? tags->at(1) : QString();
    }
    // The old tag must go before the new one is added. With "a", "b" and a task tagged b, adding a
    // first would make this loop find a and take it out again. The loop stops after one removal.
    for (const QString &tag : *tags) {
        if (tag.isEmpty())
            continue;
        if (!item.realNotes.isEmpty() && JVQuickAction::tagStandsAlone(item.realNotes, tag)) {
            engine().changeNotes(item, withoutFirst(item.realNotes, tag));
            break;
        }
        if (JVQuickAction::tagStandsAlone(item.title, tag)) {
            engine().changeTitle(item, withoutFirst(item.title, tag));
            break;
        }
    }
    // An empty choice is the stage without a tag, so the removal above is the whole change.
    if (!next->isEmpty())
        addTag(item, *next);
}

void clearTagsStep(const QVariantMap &step, JVItem &item)
{
    // A step that names no tags clears all those that TagOrder knows.
    QStringList tags = textsOf(step, "textArray").value_or(QStringList());
    if (tags.isEmpty())
        tags = TagOrder::tagsArray();
    for (const QString &tag : std::as_const(tags)) {
        if (hasTagText(item, tag))
            removeTagText(item, tag);
    }
}

void listStep(const QVariantMap &step, JVItem &item)
{
    // Detail 1 cycles through the named lists in the step's own order, and detail 2 through the
    // full order without the named ones. Other values, and detail 1 with no names, use the full
    // order.
    QStringList order = JVDB::shared().refreshListOrder();
    const QStringList named = textsOf(step, "textArray").value_or(QStringList());
    const qint64 detail = intOf(step, "detailType").value_or(-1);
    if (detail == 1 && !named.isEmpty())
        order = named;
    else if (detail == 2)
        for (const QString &identifier : named)
            order.removeAll(identifier);
    // With lists A, B, C a task in B moves to C and one in C wraps to A. A task whose list is not
    // in the order, for example because detail 2 left it out, also goes to the first.
    const qsizetype at = order.indexOf(item.calendarJVIdentifier);
    const qsizetype next = at < 0 || at + 1 >= order.size() ? 0 : at + 1;
    // This holds only when the order is empty, where next is 0 and there is no entry to read.
    if (next >= order.size())
        return;
    const std::optional<calstore::Calendar> calendar =
        JVDB::shared().calendarForListIdentifier(order.at(next));
    if (calendar)
        engine().changeList(item, *calendar);
}

// --- repeat rule and location

void repeatStep(const QVariantMap &step, JVItem &item)
{
    const std::optional<QVariantMap> dictionary = mapOf(step, "recurrenceRuleDict");
    if (!dictionary)
        return;
    const bool after = boolOf(*dictionary, "after").value_or(false);
    const qint64 clearNotesValue = intOf(*dictionary, "clearNotes").value_or(0);
    const qint64 offsetTypeValue = intOf(*dictionary, "offsetType").value_or(0);
    const qint64 offsetNumberValue = intOf(*dictionary, "offsetNumber").value_or(0);
    // A dictionary that gives no rule means the repeat is to be removed. A dictionary equal to the
    // task's present rule does the same, which makes the step a toggle.
    const std::optional<calstore::RecurrenceRule> rule =
        JVEvent::shared().recurrenceRuleFromDictionary(*dictionary);
    // The task's rule is compared with the recurrence keys only: the per-item settings the step
    // also carries are no part of a rule, and with them the step could never switch it off.
    bool remove = !rule;
    if (!remove && item.hasRecurrenceRules) {
        if (const std::optional<calstore::RecurrenceRule> current = recurrenceRuleFromItem(item))
            remove = dictionariesEqual(recurrenceRuleDictionary(*current),
                                       JVQuickAction::recurrenceKeys(*dictionary));
    }
    // The per-item repeat settings are stored apart from the rule, so they are reset along with
    // it; otherwise a rule set later would pick up the old values.
    if (remove) {
        engine().changeRecurrenceRule(item, std::nullopt);
        PerItemData::saveRepeatAfter(item, 0);
        PerItemData::saveClearNotes(item, 0);
        PerItemData::saveRepeatOffset(item, 0, 0);
        EditNeighbourServices::shared().uploadTasks();
        return;
    }
    // A task without a due date gets one before the rule is set. Only the time of day is taken
    // from the default for new tasks, the day is today: a default at 09:00 gives today at 09:00.
    // Without a default the rule is set with no date.
    if (item.dueDateInt == 0) {
        if (const std::optional<QDateTime> fallback = JVData::shared().newTaskDefaultDueDate()) {
            const QDateTime local = fallback->toLocalTime();
            const QDateTime today = localWallClockMoment(Clock::today(), local.time());
            if (today.isValid())
                engine().changeDateSimple(item, today);
        }
    }
    engine().changeRecurrenceRule(item, rule);
    // All the settings are written even when the step lacks them, in which case they become 0, so
    // nothing from a replaced rule remains.
    PerItemData::saveRepeatAfter(item, after ? 1 : 0);
    PerItemData::saveClearNotes(item, clearNotesValue);
    PerItemData::saveRepeatOffset(item, offsetTypeValue, offsetNumberValue);
    EditNeighbourServices::shared().uploadTasks();
}

std::optional<double> numberOf(const QVariantMap &map, const char *key)
{
    const QVariant value = map.value(QLatin1String(key));
    // Numbers in saved settings may be held as floating point or as integers; a radius held as the
    // integer 100 is read as 100.0. Anything that is not a number gives an empty result, and the
    // caller then drops the location.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        if (const std::optional<qint64> integer = SettingsValue::integer(value))
            return double(*integer);
        return std::nullopt;
    }
}

calstore::Alarm locationAlarm(const QString &title, double latitude, double longitude,
                              double radius, bool leaving)
{
    calstore::Alarm alarm;
    calstore::StructuredLocation location;
    location.title = title;
    location.geoLocation = calstore::GeoLocation{latitude, longitude};
    location.radius = radius;
    alarm.structuredLocation = location;
    alarm.proximity = leaving ? calstore::AlarmProximity::Leave : calstore::AlarmProximity::Enter;
    return alarm;
}

void locationStep(const QVariantMap &step, const ItemPtr &task)
{
    const std::optional<QString> text = textOf(step, "text");
    if (!text)
        return;
    if (*text == QLatin1String("current0") || *text == QLatin1String("current1")) {
        const bool leaving = *text == QLatin1String("current1");
        // The position arrives through a callback, which may run after this function has returned.
        // The lambda therefore holds its own copy of the task pointer and no reference to the
        // parameter. The steps that follow do not wait for it.
        CurrentPosition::shared().request(
            &JVAction::shared(), [task, leaving](const CurrentPosition::Fix &fix) {
                if (!fix.ok) {
                    // The location-service alert has told the user already.
                    if (fix.alerted)
                        return;
                    QuickActionServices::shared().tellUser(
                        QCoreApplication::translate("Jorvane", "No location alarm was set: %1")
                            .arg(fix.failure));
                    return;
                }
                engine().changeLocation(*task, locationAlarm(QStringLiteral("-"), fix.latitude,
                                                             fix.longitude, fix.accuracy, leaving));
            });
        return;
    }
    const QVariantList saved = JVUser::shared().array(SettingsKey::v3Locations);
    for (const QVariant &entry : saved) {
        if (!SettingsValue::isMap(entry))
            continue;
        const QVariantMap location = entry.toMap();
        // The first saved location with this title decides. If it lacks a coordinate, the radius
        // or the proximity, the step ends without trying later entries of the same title.
        if (textOf(location, "title") != *text)
            continue;
        const std::optional<double> latitude = numberOf(location, "latitude");
        const std::optional<double> longitude = numberOf(location, "longitude");
        const std::optional<double> radius = numberOf(location, "radius");
        const std::optional<qint64> proximity = intOf(location, "proximity");
        if (!latitude || !longitude || !radius || !proximity)
            return;
        // A radius of 0 is taken as 100. Proximity 1 is arriving, and every other value is treated
        // as 2, leaving.
        const double radiusInUse = *radius == 0 ? 100 : *radius;
        const int proximityInUse = *proximity == 1 ? 1 : 2;
        JVItem &item = *task;
        // Choosing the location the task already has removes it. The tolerances let slightly
        // different stored numbers match: latitudes 52.5200 and 52.5205 differ by 0.0005 and count
        // as equal. The comparison uses the adjusted radius, so a saved 0 matches an alarm that
        // was set with 100.
        if (item.hasLocation && std::abs(*latitude - item.locationLatitude) < 0.001 &&
            std::abs(*longitude - item.locationLongitude) < 0.001 &&
            std::abs(radiusInUse - item.locationRadius) < 0.1 &&
            proximityInUse == item.locationProximity) {
            engine().changeLocation(item, std::nullopt);
            return;
        }
        engine().changeLocation(
            item, locationAlarm(*text, *latitude, *longitude, radiusInUse, proximityInUse == 2));
        return;
    }
}

// --- types 13 to 24

void openUrlStep(const JVItem &item)
{
    // The task's links as its row shows them (gathered now when no view has asked yet).
    JVData &data = JVData::shared();
    const QList<QUrl> urls = data.cachedURLsForItem(item.identifier, item);
    std::optional<QUrl> link = data.urlForItem(&item);
    if (!link && !urls.isEmpty())
        link = urls.first();
    if (!link || !link->isValid())
        return;
    const QString text = link->toString(QUrl::FullyEncoded);
    // Links with another scheme, such as tel:, are opened as they are. The rest goes through the
    // pattern below, which cuts out the web address.
    if (text.contains(QLatin1Char(':')) && !text.toLower().startsWith(QLatin1String("http"))) {
        QuickActionServices::shared().openLink(*link);
        return;
    }
    static const QRegularExpression webLink(QStringLiteral("(?:https?://|www\\.)[^\\s<>\"]+"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = webLink.match(text);
    if (!match.hasMatch())
        return;
    QString found = match.captured(0);
    // Without a scheme QUrl would read the text as a relative path, so one is put in front.
    if (found.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        found.prepend(QStringLiteral("http://"));
    const QUrl url(found, QUrl::StrictMode);
    if (url.isValid())
        QuickActionServices::shared().openLink(url);
}

std::optional<QDateTime> contextualDate(const QuickActionContext &context)
{
    const JVData &data = JVData::shared();
    const std::optional<QDateTime> &today = data.today();
    const std::optional<QDateTime> &current = context.currentDate;
    const std::optional<QDateTime> &selected = context.selectedDate;
    switch (context.view) {
    case 1:
        return selected;
    // The selected day counts only if it lies in the shown week. When the current date is today,
    // the selected day's week is compared with this week's start; otherwise the current date
    // itself must be that week's start. With Monday weeks, current the 10th and selected Friday
    // the 7th, the selected week starts on the 3rd, so the 10th is used.
    case 2: {
        if (!current)
            return std::nullopt;
        const std::optional<QDateTime> &week = data.startingDateThisWeek();
        if (week && today && selected) {
            const std::optional<QDateTime> selectedWeek = data.weekStartDate(*selected, false);
            if (*current == *today ? selectedWeek == *week : selectedWeek == *current)
                return selected;
        }
        return current;
    }
    case 3: {
        if (!current)
            return std::nullopt;
        const std::optional<QDateTime> &month = data.startingDateThisMonth();
        if (month && today) {
            // With this setting on, the selected day wins without a check of its month.
            if (JVUser::shared().boolValue(SettingsKey::next5Weeks)) {
                if (selected)
                    return selected;
            } else if (selected) {
                const std::optional<QDateTime> selectedMonth =
                    data.monthStartDate(*selected, false);
                const std::optional<QDateTime> target =
                    *current == *today ? month : data.monthStartDate(*current, false);
                // Two empty optionals compare equal, so the selected month must be present before
                // the comparison means anything.
                if (selectedMonth && selectedMonth == target)
                    return selected;
            }
        }
        return current;
    }
    default:
        return today;
    }
}

void alertStep(const QVariantMap &step, JVItem &item)
{
    const qint64 detail = intOf(step, "detailType").value_or(0);
    const bool on = item.hasTimeAlarm;
    // Detail 1 only switches the alert on and detail 2 only off; a task already in that state is
    // left alone. Detail 0, or none, toggles.
    if ((detail == 1 && on) || (detail == 2 && !on))
        return;
    if (on) {
        engine().changeAlertDate(item, std::nullopt, false);
        return;
    }
    // The alert is worked out from the due date, so without one the value stays 0. A 0 is not
    // passed on as a time but handled as no alert below.
    const qint64 alert =
        item.dueDateInt == 0
            ? 0
            : JVEvent::shared().alertDateForDueDate(true, false, false, false,
                                                    fromReferenceSeconds(item.dueDateInt));
    if (alert != 0)
        engine().changeAlertInt(item, alert, false);
    else
        engine().changeAlertDate(item, std::nullopt, false);
}

// The due date moves to `date`; a time alert keeps its distance to it.
void moveDueKeepingAlert(JVItem &item, const QDateTime &date)
{
    // The old due date and the distance are read before changeDueDate alters the task. With due
    // second 1000 and alert 400 the distance is -600, so a new due second of 5000 puts the alert
    // at 4400. With no earlier due date the distance is 0 and the alert falls on the new date.
    const bool hadDue = item.dueDateInt != 0;
    if (item.hasTimeAlarm) {
        const qint64 distance = hadDue ? item.alertInt - item.dueDateInt : 0;
        engine().changeDueDate(item, date, false, true);
        engine().changeAlertDate(item, date.addSecs(distance), false);
        return;
    }
    engine().changeDueDate(item, date, !hadDue, true);
}

void dateStep(JVQuickAction::Type type, const QVariantMap &step, JVItem &item)
{
    const std::optional<qint64> detail = intOf(step, "detailType");
    if (!detail)
        return;
    const qint64 d = *detail;
    // Detail -1 clears the field the step is for; a start date is not emptied but set to the due
    // date.
    if (d == -1) {
        if (type == JVQuickAction::DueDate)
            engine().changeDueDate(item, std::nullopt, true, true);
        else if (type == JVQuickAction::StartDate)
            engine().setStartDateToDueDate(item);
        else
            engine().changeAlertDate(item, std::nullopt, false);
        return;
    }
    // Details 0, 1 and from 101 up work for all three fields, and 2 to 13 for the due date alone.
    // So 5 changes a due date but is ignored for a start date or an alert.
    const bool anyKind = d == 0 || d == 1 || d >= 101;
    const bool dueOnly = d >= 2 && d <= 13;
    if (!anyKind && !(dueOnly && type == JVQuickAction::DueDate))
        return;
    // The base is the field being changed, so an alert step is worked out from the alert and not
    // from the due date. An unset field is handed on as an empty date.
    const qint64 baseSeconds = type == JVQuickAction::DueDate     ? item.dueDateInt
                               : type == JVQuickAction::StartDate ? item.startDateInt
                                                                  : item.alertInt;
    const std::optional<QDateTime> date = JVQuickAction::dateForAction(step, dateOf(baseSeconds));
    if (!date)
        return;
    if (type == JVQuickAction::DueDate) {
        // Details from 101 up move a time alert along with the due date; the lower ones set the
        // due date without carrying the distance over.
        if (d >= 101)
            moveDueKeepingAlert(item, *date);
        else
            engine().changeDueDate(item, *date, true, true);
    } else if (type == JVQuickAction::StartDate) {
        engine().changeStartDate(item, *date);
    } else {
        engine().changeAlertDate(item, *date, true);
    }
}

void promptStep(const QVariantMap &step, JVItem &item, const QString &answer)
{
    // An empty answer changes nothing, so a step set to replace cannot wipe the title or the
    // notes.
    if (answer.isEmpty())
        return;
    const std::optional<qint64> detail = intOf(step, "detailType");
    if (!detail)
        return;
    const bool replace = boolOf(step, "isReplace").value_or(false);
    const bool atStart = boolOf(step, "isStart").value_or(false);
    switch (*detail) {
    case 0:
        engine().changeTitle(item, combinedText(item.title, answer, replace, atStart));
        return;
    case 1:
        engine().changeNotes(item, combinedText(item.realNotes, answer, replace, atStart));
        return;
    case 2: {
        QList<Subtask> subtasks = item.subtasks;
        bool present = false;
        for (const Subtask &existing : std::as_const(subtasks))
            present = present || (existing.title == answer && !existing.completed);
        if (!present) {
            if (atStart)
                subtasks.prepend(Subtask(answer, false));
            else
                subtasks.append(Subtask(answer, false));
        }
        engine().changeSubtasks(item, subtasks);
        return;
    }
    case 3:
    case 4:
    case 5: {
        const std::optional<qint64> n = JVQuickAction::wholeNumber(answer);
        if (!n)
            return;
        const QDateTime now = Clock::currentDateTime().toLocalTime();
        // The answer counts from the due date if there is one. Otherwise minutes and hours count
        // from now and days from the start of today, so 2 days gives midnight of the day after
        // tomorrow.
        QDateTime base = item.dueDateInt != 0 ? *dateOf(item.dueDateInt)
                         : *detail == 5       ? now.date().startOfDay()
                                              : now;
        // addDays keeps the wall-clock time across a change to or from summer time, which adding
        // 24 hours in seconds would shift.
        const QDateTime moved = *detail == 3   ? base.addSecs(*n * 60)
                                : *detail == 4 ? base.addSecs(*n * 3600)
                                               : base.addDays(*n);
        if (!moved.isValid())
            return;
        moveDueKeepingAlert(item, withoutFraction(moved));
        return;
    }
    case 6:
    case 7: {
        const std::optional<qint64> n = JVQuickAction::wholeNumber(answer);
        if (!n)
            return;
        // The base is the present alert, not the due date: an alert at 09:00 and the answer 15
        // give 09:15 for detail 6. Without an alert the count starts now.
        const QDateTime base =
            item.alertInt != 0 ? *dateOf(item.alertInt) : Clock::currentDateTime().toLocalTime();
        const QDateTime alert = base.addSecs(*n * (*detail == 6 ? 60 : 3600));
        if (alert.isValid())
            engine().changeAlertDate(item, withoutFraction(alert), true);
        return;
    }
    default:
        return;
    }
}

} // namespace

// The steps run in order on the same task, so each works on what the earlier ones left. A null
// task or missing step list runs nothing, yet finished is still called, once on each path. It may
// be called while a location step is still waiting for its position.
void JVQuickAction::runActions(const QVariantMap &quickAction, const ItemPtr &task,
                               const QString &answer, const QuickActionContext &context,
                               const std::function<void()> &finished)
{
    const std::optional<QList<QVariantMap>> steps = stepsOf(quickAction, "actions");
    if (task && steps) {
        JVItem &item = *task;
        for (const QVariantMap &step : *steps) {
            const Type type = typeOf(step);
            switch (type) {
            case Duplicate:
                duplicateStep(step, task);
                break;
            case Title:
                textStep(step, item, false);
                break;
            case Notes:
                textStep(step, item, true);
                break;
            case Subtasks:
                subtasksStep(step, item);
                break;
            case Priority:
                priorityStep(step, item);
                break;
            case Tag:
                tagStep(step, item);
                break;
            case SwitchTag:
                switchTagStep(step, item);
                break;
            case ClearTags:
                clearTagsStep(step, item);
                break;
            case ListStep:
                listStep(step, item);
                break;
            case RepeatRule:
                repeatStep(step, item);
                break;
            case Location:
                locationStep(step, task);
                break;
            case Skip:
                if (item.hasRecurrenceRules)
                    engine().skipRecurrenceTaskAction(item);
                break;
            case Delete:
                // Nothing more is queued for a deleted task.
                deleteStep(item);
                // The return below skips the call at the end of the function, so finished has to
                // be called here.
                if (finished)
                    finished();
                return;
            case Complete:
                engine().completeTaskNow(task, true);
                break;
            case OpenUrl:
                openUrlStep(item);
                break;
            case OpenInWindow:
                QuickActionServices::shared().showTask(item);
                break;
            case ClearDate:
                // Completed tasks keep their dates: this step and the two after it leave them
                // alone.
                if (!item.isCompleted)
                    engine().changeDueDate(item, std::nullopt, true, true);
                break;
            case ClearTime:
                if (!item.isCompleted && item.dueDateInt != 0)
                    engine().removeDueTime(item);
                break;
            case ClearStartDate:
                if (!item.isCompleted)
                    engine().setStartDateToDueDate(item);
                break;
            case ContextualDate:
                if (const std::optional<QDateTime> date = contextualDate(context))
                    engine().changeDateSimple(item, *date);
                break;
            case Alert:
                alertStep(step, item);
                break;
            case DueDate:
            case StartDate:
            case AlertDate:
                dateStep(type, step, item);
                break;
            case Prompt:
                // The whole run has one answer, so several prompt steps in an action all receive
                // the same text.
                promptStep(step, item, answer);
                break;
            case Timestamp:
                timestampStep(step, item);
                break;
            case Unused:
            case ChoicePrompt:
            case None:
                break;
            }
        }
    }
    if (finished)
        finished();
}

} // namespace jv
