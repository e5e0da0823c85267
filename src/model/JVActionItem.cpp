// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/JVActionItem.h"

#include "model/ChecklistNotes.h"
#include "model/TextMerge.h"
#include "platform/KeyedArchive.h"

#include <algorithm>
#include <limits>

namespace jv {

namespace {

// Carries one item's edit through its life: successive edits are merged, changes that another
// snapshot makes the same are dropped, and the rest is archived or laid over a fetched item. All
// of it rests on one convention: an unset optional is no change, while a set one counts even when
// it holds 0, false or an empty value. Notes, location and repeat rule are partly handled as
// groups, since their fields describe one thing together. Merging, dropping, encoding, decoding
// and overlaying list the fields by hand, so a new field has to be considered in all five.
template<typename T>
void takeIfSet(std::optional<T> &target, const std::optional<T> &value)
{
    if (value)
        target = value;
}

// Lists are compared element by element: QList's own comparison trips the undefined-behaviour
// checker when one side is empty with storage and the other without.
bool sameNumbers(const QList<int> &a, const QList<int> &b)
{
    // The form with both end iterators also compares the lengths, so a list is not equal to a
    // longer one that begins with it. Order counts too: {1, 2} and {2, 1} differ.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend());
}

// Prepares a rule list for the archive, which takes integer arrays as 64-bit values. An unset list
// stays unset and an empty one stays a set, empty list, so "no change" and "none" remain apart.
std::optional<QList<qint64>> wide(const std::optional<QList<int>> &values)
{
    if (!values)
        return std::nullopt;
    QList<qint64> result;
    result.reserve(values->size());
    for (const int value : *values)
        result.append(value);
    return result;
}

// The way back from the archive, all or nothing: one value outside the int range makes the whole
// list unset. {1, 3000000000} therefore gives no list rather than {1}, which would be a different
// repeat rule.
std::optional<QList<int>> narrow(const std::optional<QList<qint64>> &values)
{
    if (!values)
        return std::nullopt;
    QList<int> result;
    result.reserve(values->size());
    for (const qint64 value : *values) {
        // The range is tested on the 64-bit value, before the cast below could change it.
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return std::nullopt;
        result.append(int(value));
    }
    return result;
}

// The same for a single number: out of range is treated like missing, so a damaged archive value
// becomes "no change" instead of a wrong number.
std::optional<int> narrow(const std::optional<qint64> &value)
{
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

} // namespace

// Call it on the older snapshot and pass the newer one; the roles are not interchangeable. Title
// "A" with priority 1, merged with a snapshot that sets only priority 0, gives title "A" with
// priority 0.
void JVActionItem::mergeFrom(const JVActionItem &newer)
{
    // A newer false switches off an older true here; only an unset flag leaves the older state
    // standing.
    takeIfSet(needToAdd, newer.needToAdd);
    takeIfSet(isAdding, newer.isAdding);
    takeIfSet(isDeleted, newer.isDeleted);
    // A null pointer is the "no change" of this field. Only the pointer is taken, so both
    // snapshots then refer to the same item object.
    if (newer.item)
        item = newer.item;
    takeIfSet(priority, newer.priority);
    takeIfSet(title, newer.title);
    // A newer date of 0 is a set value and wins, which turns an earlier "set the due date" into
    // "remove it".
    takeIfSet(dueDateInt, newer.dueDateInt);
    takeIfSet(startDateInt, newer.startDateInt);
    takeIfSet(isExchange, newer.isExchange);
    takeIfSet(alertInt, newer.alertInt);
    takeIfSet(hasTimeAlarm, newer.hasTimeAlarm);
    takeIfSet(completionDateInt, newer.completionDateInt);
    takeIfSet(isAllDay, newer.isAllDay);
    // A later edit of the notes made on the notes the earlier one left continues it: the two
    // are one change from the earlier one's base. One made on other notes (a copy read before
    // the earlier edit, or without it) is that change made on the earlier edit's notes, so that
    // neither is lost.
    if (newer.notes && notes && newer.notesBase && newer.notesBase != notes) {
        // The argument order matters: the text the newer edit started from, the text it produced,
        // and the text the earlier edit left. `notesBase` is not touched in this branch, so the
        // merged notes still count as one change from the earlier edit's starting text.
        notes = TextMerge::merge(*newer.notesBase, *newer.notes, *notes);
        // Neither snapshot's real notes and subtasks describe the merged text, so both are derived
        // from it again. Taking them from `newer` would lose the checklist lines that came from
        // the earlier edit.
        const ChecklistNotes::Parsed parsed = ChecklistNotes::parse(QStringView(*notes));
        realNotes = parsed.realNotes;
        subtasks = parsed.subtasks;
    } else {
        // This must run before `notes` is replaced below, because the test asks whether the older
        // snapshot had notes. If the older edit went from "a" to "ab" and the newer one from "ab"
        // to "abc", the base stays "a" with notes "abc". If the older one had no notes, the newer
        // base is taken; if the newer one has no base, the base is cleared and its notes replace
        // the whole text.
        if (newer.notes && (!notes || !newer.notesBase))
            notesBase = newer.notesBase;
        takeIfSet(notes, newer.notes);
        takeIfSet(realNotes, newer.realNotes);
        takeIfSet(subtasks, newer.subtasks);
    }
    // Unlike a new repeat rule, the location is merged field by field: a newer snapshot that sets
    // only the radius keeps the older title and coordinates.
    takeIfSet(hasLocation, newer.hasLocation);
    takeIfSet(locationTitle, newer.locationTitle);
    takeIfSet(locationRadius, newer.locationRadius);
    takeIfSet(locationLongitude, newer.locationLongitude);
    takeIfSet(locationLatitude, newer.locationLatitude);
    takeIfSet(locationProximity, newer.locationProximity);
    takeIfSet(calendarTitle, newer.calendarTitle);
    takeIfSet(calendarJVIdentifier, newer.calendarJVIdentifier);
    // Only a flag that is set and true counts as a new rule; unset and false both go to the other
    // branch.
    if (newer.hasRecurrenceRules.value_or(false)) {
        // A new rule replaces the whole rule: a part the newer rule lacks must not survive
        // from an older one (a weekly rule keeping a monthly rule's day of the month).
        hasRecurrenceRules = newer.hasRecurrenceRules;
        recurrenceFrequency = newer.recurrenceFrequency;
        recurrenceInterval = newer.recurrenceInterval;
        recurrenceDaysOfTheWeek = newer.recurrenceDaysOfTheWeek;
        recurrenceDaysOfTheWeekNumber = newer.recurrenceDaysOfTheWeekNumber;
        recurrenceDaysOfTheMonth = newer.recurrenceDaysOfTheMonth;
        recurrenceDaysOfTheYear = newer.recurrenceDaysOfTheYear;
        recurrenceWeeksOfTheYear = newer.recurrenceWeeksOfTheYear;
        recurrenceMonthsOfTheYear = newer.recurrenceMonthsOfTheYear;
        recurrenceSetPositions = newer.recurrenceSetPositions;
        recurrenceEndDateInt = newer.recurrenceEndDateInt;
        recurrenceEndOccurenceCount = newer.recurrenceEndOccurenceCount;
    } else {
        // Without a new rule the parts are merged one by one, so a snapshot that sets only the
        // interval keeps the older frequency and days.
        takeIfSet(hasRecurrenceRules, newer.hasRecurrenceRules);
        takeIfSet(recurrenceFrequency, newer.recurrenceFrequency);
        takeIfSet(recurrenceInterval, newer.recurrenceInterval);
        takeIfSet(recurrenceDaysOfTheWeek, newer.recurrenceDaysOfTheWeek);
        takeIfSet(recurrenceDaysOfTheWeekNumber, newer.recurrenceDaysOfTheWeekNumber);
        takeIfSet(recurrenceDaysOfTheMonth, newer.recurrenceDaysOfTheMonth);
        takeIfSet(recurrenceDaysOfTheYear, newer.recurrenceDaysOfTheYear);
        takeIfSet(recurrenceWeeksOfTheYear, newer.recurrenceWeeksOfTheYear);
        takeIfSet(recurrenceMonthsOfTheYear, newer.recurrenceMonthsOfTheYear);
        takeIfSet(recurrenceSetPositions, newer.recurrenceSetPositions);
        takeIfSet(recurrenceEndDateInt, newer.recurrenceEndDateInt);
        takeIfSet(recurrenceEndOccurenceCount, newer.recurrenceEndOccurenceCount);
    }
    takeIfSet(isCompleted, newer.isCompleted);
    takeIfSet(pendingComplete, newer.pendingComplete);
}

// Works by resetting fields to unset, so what was dropped is "no change" afterwards. `base` is
// only read.
void JVActionItem::dropChangesSameAs(const JVActionItem &base)
{
    // Both sides must hold a value. A priority of 0 against an unset one in `base` is a real
    // change and stays, while 5 against 5 is dropped.
    const auto same = [](const auto &mine, const auto &theirs) {
        return mine && theirs && *mine == *theirs;
    };
    const auto drop = [&same](auto &mine, const auto &theirs) {
        if (same(mine, theirs))
            mine.reset();
    };
    // These fields stand alone, so each is dropped without regard to the others.
    drop(priority, base.priority);
    drop(title, base.title);
    drop(dueDateInt, base.dueDateInt);
    drop(startDateInt, base.startDateInt);
    drop(completionDateInt, base.completionDateInt);
    drop(isAllDay, base.isAllDay);
    drop(calendarTitle, base.calendarTitle);
    drop(calendarJVIdentifier, base.calendarJVIdentifier);
    drop(hasTimeAlarm, base.hasTimeAlarm);
    // The Exchange rule says how the alarm is written: it goes with the alarm.
    if (same(alertInt, base.alertInt)) {
        alertInt.reset();
        isExchange.reset();
    }
    // The notes text decides, and must be set on both sides. Real notes or subtasks that are set
    // but differ from `base` keep the whole group. `notesBase` goes along uncompared, because a
    // starting text has no meaning without the notes edited from it.
    if (same(notes, base.notes) && (!realNotes || same(realNotes, base.realNotes)) &&
        (!subtasks || same(subtasks, base.subtasks))) {
        notes.reset();
        realNotes.reset();
        subtasks.reset();
        notesBase.reset();
    }
    // One differing part keeps all of them: with the same place but a radius of 200 against 100,
    // title and coordinates stay set beside the new radius. Parts this snapshot leaves unset do
    // not count against a match.
    if (same(hasLocation, base.hasLocation) &&
        (!locationTitle || same(locationTitle, base.locationTitle)) &&
        (!locationProximity || same(locationProximity, base.locationProximity)) &&
        (!locationRadius || same(locationRadius, base.locationRadius)) &&
        (!locationLatitude || same(locationLatitude, base.locationLatitude)) &&
        (!locationLongitude || same(locationLongitude, base.locationLongitude))) {
        hasLocation.reset();
        locationTitle.reset();
        locationProximity.reset();
        locationRadius.reset();
        locationLatitude.reset();
        locationLongitude.reset();
    }
    // `same` is false for an unset field, but in the rule an unset part must not keep the group
    // from being dropped.
    const auto sameOrUnset = [&same](const auto &mine, const auto &theirs) {
        return !mine || same(mine, theirs);
    };
    // The rule has to go or stay as a whole because `mergeFrom` and `overlayActionItem` read a
    // true `hasRecurrenceRules` as a complete rule. If only the interval differed and the equal
    // weekdays were dropped, the overlay would take the missing weekdays for none and clear them
    // on the item.
    if (same(hasRecurrenceRules, base.hasRecurrenceRules) &&
        sameOrUnset(recurrenceFrequency, base.recurrenceFrequency) &&
        sameOrUnset(recurrenceInterval, base.recurrenceInterval) &&
        sameOrUnset(recurrenceDaysOfTheWeek, base.recurrenceDaysOfTheWeek) &&
        sameOrUnset(recurrenceDaysOfTheWeekNumber, base.recurrenceDaysOfTheWeekNumber) &&
        sameOrUnset(recurrenceDaysOfTheMonth, base.recurrenceDaysOfTheMonth) &&
        sameOrUnset(recurrenceDaysOfTheYear, base.recurrenceDaysOfTheYear) &&
        sameOrUnset(recurrenceWeeksOfTheYear, base.recurrenceWeeksOfTheYear) &&
        sameOrUnset(recurrenceMonthsOfTheYear, base.recurrenceMonthsOfTheYear) &&
        sameOrUnset(recurrenceSetPositions, base.recurrenceSetPositions) &&
        sameOrUnset(recurrenceEndDateInt, base.recurrenceEndDateInt) &&
        sameOrUnset(recurrenceEndOccurenceCount, base.recurrenceEndOccurenceCount)) {
        hasRecurrenceRules.reset();
        recurrenceFrequency.reset();
        recurrenceInterval.reset();
        recurrenceDaysOfTheWeek.reset();
        recurrenceDaysOfTheWeekNumber.reset();
        recurrenceDaysOfTheMonth.reset();
        recurrenceDaysOfTheYear.reset();
        recurrenceWeeksOfTheYear.reset();
        recurrenceMonthsOfTheYear.reset();
        recurrenceSetPositions.reset();
        recurrenceEndDateInt.reset();
        recurrenceEndOccurenceCount.reset();
    }
}

// The keys are the stored format and have to match those in `decode` letter for letter, including
// spellings such as "isCommited" and "recurrenceEndOccurenceCount". Changing one on either side
// alone makes the field read back as unset.
void JVActionItem::encode(KeyedArchiver &archiver) const
{
    archiver.encodeString(QStringLiteral("itemIdentifier"), itemIdentifier);
    archiver.encodeBool(QStringLiteral("isTask"), isTask);
    archiver.encodeOptional(QStringLiteral("priority"), priority);
    archiver.encodeOptional(QStringLiteral("title"), title);
    archiver.encodeOptional(QStringLiteral("dueDateInt"), dueDateInt);
    archiver.encodeOptional(QStringLiteral("startDateInt"), startDateInt);
    archiver.encodeOptional(QStringLiteral("alertInt"), alertInt);
    archiver.encodeOptional(QStringLiteral("completionDateInt"), completionDateInt);
    archiver.encodeOptional(QStringLiteral("isExchange"), isExchange);
    archiver.encodeOptional(QStringLiteral("hasTimeAlarm"), hasTimeAlarm);
    archiver.encodeOptional(QStringLiteral("notes"), notes);
    archiver.encodeOptional(QStringLiteral("realNotes"), realNotes);
    archiver.encodeOptional(QStringLiteral("notesBase"), notesBase);
    // A set but empty list is written as an array and an unset one as null, which keeps "all
    // subtasks removed" apart from "subtasks not changed".
    if (subtasks)
        archiver.encodeRecordArray(QStringLiteral("subtasks"), *subtasks);
    else
        archiver.encodeNull(QStringLiteral("subtasks"));
    archiver.encodeOptional(QStringLiteral("hasLocation"), hasLocation);
    archiver.encodeOptional(QStringLiteral("locationTitle"), locationTitle);
    archiver.encodeOptional(QStringLiteral("locationProximity"), locationProximity);
    archiver.encodeOptional(QStringLiteral("locationRadius"), locationRadius);
    archiver.encodeOptional(QStringLiteral("locationLatitude"), locationLatitude);
    archiver.encodeOptional(QStringLiteral("locationLongitude"), locationLongitude);
    archiver.encodeOptional(QStringLiteral("calendarTitle"), calendarTitle);
    archiver.encodeOptional(QStringLiteral("calendarJVIdentifier"), calendarJVIdentifier);
    archiver.encodeOptional(QStringLiteral("hasRecurrenceRules"), hasRecurrenceRules);
    archiver.encodeOptional(QStringLiteral("recurrenceFrequency"), recurrenceFrequency);
    archiver.encodeOptional(QStringLiteral("recurrenceInterval"), recurrenceInterval);
    // The rule's int lists go through `wide` here, and `decode` brings them back through `narrow`.
    archiver.encodeOptional(QStringLiteral("recurrenceDaysOfTheWeek"),
                            wide(recurrenceDaysOfTheWeek));
    archiver.encodeOptional(QStringLiteral("recurrenceDaysOfTheWeekNumber"),
                            wide(recurrenceDaysOfTheWeekNumber));
    archiver.encodeOptional(QStringLiteral("recurrenceDaysOfTheMonth"),
                            wide(recurrenceDaysOfTheMonth));
    archiver.encodeOptional(QStringLiteral("recurrenceDaysOfTheYear"),
                            wide(recurrenceDaysOfTheYear));
    archiver.encodeOptional(QStringLiteral("recurrenceWeeksOfTheYear"),
                            wide(recurrenceWeeksOfTheYear));
    archiver.encodeOptional(QStringLiteral("recurrenceMonthsOfTheYear"),
                            wide(recurrenceMonthsOfTheYear));
    archiver.encodeOptional(QStringLiteral("recurrenceSetPositions"), wide(recurrenceSetPositions));
    archiver.encodeOptional(QStringLiteral("recurrenceEndDateInt"), recurrenceEndDateInt);
    archiver.encodeOptional(QStringLiteral("recurrenceEndOccurenceCount"),
                            recurrenceEndOccurenceCount);
    archiver.encodeOptional(QStringLiteral("isAllDay"), isAllDay);
    archiver.encodeOptional(QStringLiteral("isDeleted"), isDeleted);
    // The item is written out in full, not as a reference to the shared object. A decoded snapshot
    // therefore has an item of its own.
    if (item)
        archiver.encodeRecord(QStringLiteral("item"), *item);
    else
        archiver.encodeNull(QStringLiteral("item"));
    archiver.encodeOptional(QStringLiteral("needToAdd"), needToAdd);
    archiver.encodeOptional(QStringLiteral("isAdding"), isAdding);
    archiver.encodeOptional(QStringLiteral("ignoreItem"), ignoreItem);
    archiver.encodeOptional(QStringLiteral("isCompleted"), isCompleted);
    archiver.encodeOptional(QStringLiteral("pendingComplete"), pendingComplete);
    // Written separately from `item`, even if both point to the same object.
    if (previousItem)
        archiver.encodeRecord(QStringLiteral("previousItem"), *previousItem);
    else
        archiver.encodeNull(QStringLiteral("previousItem"));
    // These two have no unset state; they are written with their plain values.
    archiver.encodeBool(QStringLiteral("isCommited"), isCommited);
    archiver.encodeInt64(QStringLiteral("readCount"), readCount);
}

// Builds the snapshot through small readers, one per stored type. Each returns an optional that is
// assigned directly, so a value that cannot be read ends up as "no change".
JVActionItem JVActionItem::decode(const KeyedUnarchiver &in)
{
    // Small numbers are stored as 64-bit and checked on the way in; one that does not fit an int
    // is left unset.
    const auto integer = [&in](const char *key) {
        return narrow(in.decodeInt64(QLatin1String(key)));
    };
    const auto numbers = [&in](const char *key) {
        return narrow(in.decodeInt64Array(QLatin1String(key)));
    };
    const auto text = [&in](const char *key) { return in.decodeString(QLatin1String(key)); };
    const auto flag = [&in](const char *key) { return in.decodeBool(QLatin1String(key)); };
    // Dates skip the narrowing: as an int, seconds counted from 2001 would run out in January
    // 2069.
    const auto date = [&in](const char *key) { return in.decodeInt64(QLatin1String(key)); };
    const auto real = [&in](const char *key) { return in.decodeDouble(QLatin1String(key)); };
    // Makes a new object on each call, so `item` and `previousItem` are separate after decoding,
    // even if they were one object before. Without a record the pointer is null, the same as never
    // set.
    const auto record = [&in](const char *key) -> std::shared_ptr<JVItem> {
        const std::optional<JVItem> value = in.decodeRecord<JVItem>(QLatin1String(key));
        return value ? std::make_shared<JVItem>(*value) : nullptr;
    };

    // The identifier has no unset state, so a missing one becomes an empty string.
    JVActionItem s(text("itemIdentifier").value_or(QString()));
    s.isTask = flag("isTask").value_or(true);
    s.priority = integer("priority");
    s.title = text("title");
    s.dueDateInt = date("dueDateInt");
    s.startDateInt = date("startDateInt");
    s.alertInt = date("alertInt");
    s.completionDateInt = date("completionDateInt");
    s.isExchange = flag("isExchange");
    s.hasTimeAlarm = flag("hasTimeAlarm");
    s.notes = text("notes");
    s.realNotes = text("realNotes");
    s.notesBase = text("notesBase");
    s.subtasks = in.decodeRecordArray<Subtask>(QStringLiteral("subtasks"));
    s.hasLocation = flag("hasLocation");
    s.locationTitle = text("locationTitle");
    s.locationProximity = integer("locationProximity");
    s.locationRadius = real("locationRadius");
    s.locationLatitude = real("locationLatitude");
    s.locationLongitude = real("locationLongitude");
    s.calendarTitle = text("calendarTitle");
    s.calendarJVIdentifier = text("calendarJVIdentifier");
    s.hasRecurrenceRules = flag("hasRecurrenceRules");
    s.recurrenceFrequency = integer("recurrenceFrequency");
    s.recurrenceInterval = integer("recurrenceInterval");
    s.recurrenceDaysOfTheWeek = numbers("recurrenceDaysOfTheWeek");
    s.recurrenceDaysOfTheWeekNumber = numbers("recurrenceDaysOfTheWeekNumber");
    s.recurrenceDaysOfTheMonth = numbers("recurrenceDaysOfTheMonth");
    s.recurrenceDaysOfTheYear = numbers("recurrenceDaysOfTheYear");
    s.recurrenceWeeksOfTheYear = numbers("recurrenceWeeksOfTheYear");
    s.recurrenceMonthsOfTheYear = numbers("recurrenceMonthsOfTheYear");
    s.recurrenceSetPositions = numbers("recurrenceSetPositions");
    s.recurrenceEndDateInt = date("recurrenceEndDateInt");
    s.recurrenceEndOccurenceCount = integer("recurrenceEndOccurenceCount");
    s.isAllDay = flag("isAllDay");
    s.isDeleted = flag("isDeleted");
    s.item = record("item");
    s.needToAdd = flag("needToAdd");
    s.isAdding = flag("isAdding");
    s.ignoreItem = flag("ignoreItem");
    s.isCompleted = flag("isCompleted");
    s.pendingComplete = flag("pendingComplete");
    s.previousItem = record("previousItem");
    // A snapshot without this value counts as not yet written to the store.
    s.isCommited = flag("isCommited").value_or(false);
    s.readCount = in.decodeInt64(QStringLiteral("readCount")).value_or(0);
    return s;
}

// Changes `item` in place and gathers in `differed` whether anything had to be changed. The order
// of the steps matters for completion, where a later step reads what an earlier one has laid.
bool overlayActionItem(JVItem &item, const JVActionItem &s)
{
    // The steps below can only turn this to true, so a snapshot with one of these marks is
    // reported as not shown even when all its fields already agree with the item. For `isDeleted`
    // a set false is enough; the other two must be true.
    bool differed =
        s.isDeleted.has_value() || s.isAdding.value_or(false) || s.needToAdd.value_or(false);
    // Compares before copying, because the comparison is what yields the result. A title that
    // already matches leaves `differed` alone, and so does a date of 0 on an item whose date is 0.
    const auto lay = [&differed](auto &field, const auto &value) {
        if (value && field != *value) {
            field = *value;
            differed = true;
        }
    };
    // Rule lists need their own version for the element-wise comparison. A set, empty list clears
    // the item's list and counts as a difference only if that list had entries.
    const auto layNumbers = [&differed](CompactIntList &field,
                                        const std::optional<QList<int>> &value) {
        if (value && !sameNumbers(field, *value)) {
            field = *value;
            differed = true;
        }
    };

    // Completion goes first because the next test reads the item's new state. A snapshot with both
    // flags true, laid over an open item, completes it and leaves its `pendingComplete` as it was.
    lay(item.isCompleted, s.isCompleted);
    if (!item.isCompleted)
        lay(item.pendingComplete, s.pendingComplete);
    lay(item.priority, s.priority);
    lay(item.title, s.title);
    // A snapshot that differs only in the all-day state counts as shown: the store derives
    // that state from the due time, so it may never read back exactly as written.
    if (s.isAllDay && item.isAllDay != *s.isAllDay)
        item.isAllDay = *s.isAllDay;
    lay(item.dueDateInt, s.dueDateInt);
    lay(item.startDateInt, s.startDateInt);
    lay(item.alertInt, s.alertInt);
    lay(item.hasTimeAlarm, s.hasTimeAlarm);
    // The notes text alone decides. If it already matches, the item keeps its own subtasks and
    // real notes, and differences in those do not count as unshown.
    if (s.notes && item.notes != *s.notes) {
        item.notes = *s.notes;
        differed = true;
        // These belong to the copied text: the item's former subtasks were those of the notes just
        // replaced.
        if (s.subtasks)
            item.subtasks = *s.subtasks;
        if (s.realNotes)
            item.realNotes = *s.realNotes;
    }
    lay(item.hasLocation, s.hasLocation);
    lay(item.locationTitle, s.locationTitle);
    lay(item.locationProximity, s.locationProximity);
    lay(item.locationRadius, s.locationRadius);
    lay(item.locationLongitude, s.locationLongitude);
    lay(item.locationLatitude, s.locationLatitude);
    lay(item.calendarJVIdentifier, s.calendarJVIdentifier);
    lay(item.calendarTitle, s.calendarTitle);
    lay(item.hasRecurrenceRules, s.hasRecurrenceRules);
    lay(item.recurrenceFrequency, s.recurrenceFrequency);
    lay(item.recurrenceInterval, s.recurrenceInterval);
    // A new rule is the whole rule: a part it lacks is none, not the fetched rule's part.
    const bool wholeRule = s.hasRecurrenceRules.value_or(false);
    // Turns a missing part into an empty list when the snapshot brings a new rule. With a fetched
    // monthly rule on day {15} and a new weekly rule without days of the month, the result is {},
    // which differs from {15}, so the day is cleared. Otherwise the value passes through and an
    // unset part changes nothing.
    const auto ruleNumbers = [wholeRule](const std::optional<QList<int>> &value) {
        return wholeRule && !value ? std::optional<QList<int>>(QList<int>()) : value;
    };
    // The same for the end of the rule, where "none" is 0: `emplace()` without arguments stores a
    // zero. The parameter is a copy, so the snapshot keeps its unset field.
    const auto ruleEnd = [wholeRule](auto value) {
        if (wholeRule && !value)
            value.emplace();
        return value;
    };
    layNumbers(item.recurrenceDaysOfTheWeek, ruleNumbers(s.recurrenceDaysOfTheWeek));
    layNumbers(item.recurrenceDaysOfTheWeekNumber, ruleNumbers(s.recurrenceDaysOfTheWeekNumber));
    layNumbers(item.recurrenceDaysOfTheMonth, ruleNumbers(s.recurrenceDaysOfTheMonth));
    layNumbers(item.recurrenceDaysOfTheYear, ruleNumbers(s.recurrenceDaysOfTheYear));
    layNumbers(item.recurrenceWeeksOfTheYear, ruleNumbers(s.recurrenceWeeksOfTheYear));
    layNumbers(item.recurrenceMonthsOfTheYear, ruleNumbers(s.recurrenceMonthsOfTheYear));
    layNumbers(item.recurrenceSetPositions, ruleNumbers(s.recurrenceSetPositions));
    lay(item.recurrenceEndDateInt, ruleEnd(s.recurrenceEndDateInt));
    lay(item.recurrenceEndOccurenceCount, ruleEnd(s.recurrenceEndOccurenceCount));
    return differed;
}

} // namespace jv
