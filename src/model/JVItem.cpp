// SPDX-License-Identifier: GPL-3.0-or-later

#include "JVItem.h"

#include "platform/KeyedArchive.h"

#include <algorithm>
#include <limits>

namespace jv {

namespace {

// The archive keys are the field names.
template<typename Member>
struct Field
{
    // Names the value in stored archives, so changing a key makes items saved under the old one
    // read back with the fallback value for that field. It must stay plain Latin-1, since encode()
    // and decode() both wrap it in QLatin1String.
    const char *key;
    // A pointer to member lets one loop serve a whole table: encode() reads this->*member and
    // decode() writes item.*member.
    Member JVItem::*member;
};

// encode() and decode() walk the same tables, so a row added here is both written and read.
// isEqual() doesn't use them and needs its own line for a new field.
const Field<QString> kTextFields[] = {
    {"identifier", &JVItem::identifier},
    {"externalIdentifier", &JVItem::externalIdentifier},
    {"title", &JVItem::title},
    {"notes", &JVItem::notes},
    {"realNotes", &JVItem::realNotes},
    {"calendarTitle", &JVItem::calendarTitle},
    {"calendarJVIdentifier", &JVItem::calendarJVIdentifier},
    {"urlString", &JVItem::urlString},
    {"locationTitle", &JVItem::locationTitle},
};

// pendingComplete and isFutureRecurring are archived like the rest, although copy() clears both.
const Field<bool> kBoolFields[] = {
    {"isTask", &JVItem::isTask},
    {"isCompleted", &JVItem::isCompleted},
    {"pendingComplete", &JVItem::pendingComplete},
    {"isAllDay", &JVItem::isAllDay},
    {"hasRecurrenceRules", &JVItem::hasRecurrenceRules},
    {"hasLocation", &JVItem::hasLocation},
    {"hasTimeAlarm", &JVItem::hasTimeAlarm},
    {"isDeclinedEvent", &JVItem::isDeclinedEvent},
    {"tentative", &JVItem::tentative},
    {"isBirthday", &JVItem::isBirthday},
    {"isFutureRecurring", &JVItem::isFutureRecurring},
};

const Field<qint64> kInt64Fields[] = {
    {"completionDateInt", &JVItem::completionDateInt},
    {"dueDateInt", &JVItem::dueDateInt},
    {"startDateInt", &JVItem::startDateInt},
    {"alertInt", &JVItem::alertInt},
    {"creationDateInt", &JVItem::creationDateInt},
    {"modifiedDateInt", &JVItem::modifiedDateInt},
    {"recurrenceEndDateInt", &JVItem::recurrenceEndDateInt},
};

// Stored as 64-bit integers like the table above, but narrowed through toInt() when read.
const Field<int> kIntFields[] = {
    {"priority", &JVItem::priority},
    {"locationProximity", &JVItem::locationProximity},
    {"recurrenceFrequency", &JVItem::recurrenceFrequency},
    {"recurrenceInterval", &JVItem::recurrenceInterval},
    {"recurrenceEndOccurenceCount", &JVItem::recurrenceEndOccurenceCount},
};

const Field<double> kDoubleFields[] = {
    {"creationDate", &JVItem::creationDate},
    {"locationRadius", &JVItem::locationRadius},
    {"locationLatitude", &JVItem::locationLatitude},
    {"locationLongitude", &JVItem::locationLongitude},
};

const Field<CompactIntList> kIntArrayFields[] = {
    {"recurrenceDaysOfTheWeek", &JVItem::recurrenceDaysOfTheWeek},
    {"recurrenceDaysOfTheWeekNumber", &JVItem::recurrenceDaysOfTheWeekNumber},
    {"recurrenceDaysOfTheMonth", &JVItem::recurrenceDaysOfTheMonth},
    {"recurrenceDaysOfTheYear", &JVItem::recurrenceDaysOfTheYear},
    {"recurrenceWeeksOfTheYear", &JVItem::recurrenceWeeksOfTheYear},
    {"recurrenceMonthsOfTheYear", &JVItem::recurrenceMonthsOfTheYear},
    {"recurrenceSetPositions", &JVItem::recurrenceSetPositions},
};

// Subtasks and tags have element types of their own, so they stay outside the tables and are
// handled by name at the end of encode() and decode().
const QString kSubtasksKey = QStringLiteral("subtasks");
const QString kTagsKey = QStringLiteral("remindersTags");

// A 64-bit value kept in an int field; out of range reads as the default.
std::optional<int> toInt(std::optional<qint64> value)
{
    // Both bounds are tested before the cast, so 2147483648 gives none instead of wrapping to a
    // negative number. A missing value also gives none, which lets callers treat the two cases
    // alike.
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

// Element by element. QList<int>'s own == passes a null pointer to memcmp when one list is
// empty with storage and the other without.
bool sameNumbers(const QList<int> &a, const QList<int> &b)
{
    // The four-iterator form also compares lengths, so a list never equals its own prefix and two
    // empty lists are equal. Order counts: {1, 2} differs from {2, 1}.
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend());
}

} // namespace

// Writes every field whatever its value, zeros and empty strings included.
void JVItem::encode(KeyedArchiver &archiver) const
{
    for (const auto &field : kTextFields)
        archiver.encodeString(QLatin1String(field.key), this->*field.member);
    for (const auto &field : kBoolFields)
        archiver.encodeBool(QLatin1String(field.key), this->*field.member);
    for (const auto &field : kInt64Fields)
        archiver.encodeInt64(QLatin1String(field.key), this->*field.member);
    for (const auto &field : kIntFields)
        archiver.encodeInt64(QLatin1String(field.key), this->*field.member);
    for (const auto &field : kDoubleFields)
        archiver.encodeDouble(QLatin1String(field.key), this->*field.member);
    for (const auto &field : kIntArrayFields) {
        const QList<int> &values = this->*field.member;
        // The archive holds 64-bit elements, so the list is widened into a temporary one first.
        archiver.encodeInt64Array(QLatin1String(field.key),
                                  QList<qint64>(values.begin(), values.end()));
    }
    archiver.encodeRecordArray(kSubtasksKey, subtasks);
    archiver.encodeStringArray(kTagsKey, remindersTags);
}

// Each value falls back on its own: a missing or unusable one doesn't stop the others from being
// read, and the caller gets an item without any sign of what was absent.
JVItem JVItem::decode(const KeyedUnarchiver &unarchiver)
{
    JVItem item;
    for (const auto &field : kTextFields) {
        // Without a value the string keeps what a new JVItem holds, whereas the numeric and bool
        // loops below always assign, overwriting any initial value with zero or false.
        if (auto value = unarchiver.decodeString(QLatin1String(field.key)))
            item.*field.member = std::move(*value);
    }
    for (const auto &field : kBoolFields)
        item.*field.member = unarchiver.decodeBool(QLatin1String(field.key)).value_or(false);
    for (const auto &field : kInt64Fields)
        item.*field.member = unarchiver.decodeInt64(QLatin1String(field.key)).value_or(0);
    // A stored 3000000000 doesn't fit an int and so becomes 0.
    for (const auto &field : kIntFields)
        item.*field.member = toInt(unarchiver.decodeInt64(QLatin1String(field.key))).value_or(0);
    for (const auto &field : kDoubleFields)
        item.*field.member = unarchiver.decodeDouble(QLatin1String(field.key)).value_or(0.0);
    for (const auto &field : kIntArrayFields) {
        const auto values = unarchiver.decodeInt64Array(QLatin1String(field.key));
        if (!values)
            continue;
        QList<int> numbers;
        for (qint64 value : *values) {
            const std::optional<int> number = toInt(value);
            // One element out of range drops the whole list: {2, 3000000000, 4} becomes empty, not
            // {2, 4}, so no partly read recurrence list is kept.
            if (!number) {
                numbers.clear();
                break;
            }
            numbers.append(*number);
        }
        item.*field.member = numbers;
    }
    if (auto values = unarchiver.decodeRecordArray<Subtask>(kSubtasksKey))
        item.subtasks = std::move(*values);
    if (auto values = unarchiver.decodeStringArray(kTagsKey))
        item.remindersTags = std::move(*values);
    return item;
}

// Differs from plain C++ copying, which keeps the two flags reset here.
JVItem JVItem::copy() const
{
    JVItem result = *this;
    // isEqual() compares this flag, so the copy of an item with pendingComplete set is not equal
    // to its source. Clearing isFutureRecurring has no such effect.
    result.pendingComplete = false;
    result.isFutureRecurring = false;
    return result;
}

bool JVItem::isEqual(const JVItem *other) const
{
    // A null pointer is accepted and equals no item.
    if (!other)
        return false;
    const JVItem &o = *other;
    // Left out are isFutureRecurring, modifiedDateInt, creationDate and remindersTags: items that
    // differ only in these count as equal. The location doubles are compared exactly, without a
    // tolerance, and the integer lists go through sameNumbers() for the reason given there.
    return identifier == o.identifier && externalIdentifier == o.externalIdentifier &&
           title == o.title && notes == o.notes && realNotes == o.realNotes &&
           calendarTitle == o.calendarTitle && calendarJVIdentifier == o.calendarJVIdentifier &&
           isTask == o.isTask && isCompleted == o.isCompleted &&
           completionDateInt == o.completionDateInt && pendingComplete == o.pendingComplete &&
           dueDateInt == o.dueDateInt && startDateInt == o.startDateInt && isAllDay == o.isAllDay &&
           alertInt == o.alertInt && priority == o.priority && subtasks == o.subtasks &&
           hasRecurrenceRules == o.hasRecurrenceRules && hasLocation == o.hasLocation &&
           hasTimeAlarm == o.hasTimeAlarm && urlString == o.urlString &&
           creationDateInt == o.creationDateInt && locationTitle == o.locationTitle &&
           locationProximity == o.locationProximity && locationRadius == o.locationRadius &&
           locationLatitude == o.locationLatitude && locationLongitude == o.locationLongitude &&
           recurrenceFrequency == o.recurrenceFrequency &&
           recurrenceInterval == o.recurrenceInterval &&
           sameNumbers(recurrenceDaysOfTheWeek, o.recurrenceDaysOfTheWeek) &&
           sameNumbers(recurrenceDaysOfTheWeekNumber, o.recurrenceDaysOfTheWeekNumber) &&
           sameNumbers(recurrenceDaysOfTheMonth, o.recurrenceDaysOfTheMonth) &&
           sameNumbers(recurrenceDaysOfTheYear, o.recurrenceDaysOfTheYear) &&
           sameNumbers(recurrenceWeeksOfTheYear, o.recurrenceWeeksOfTheYear) &&
           sameNumbers(recurrenceMonthsOfTheYear, o.recurrenceMonthsOfTheYear) &&
           sameNumbers(recurrenceSetPositions, o.recurrenceSetPositions) &&
           recurrenceEndDateInt == o.recurrenceEndDateInt &&
           recurrenceEndOccurenceCount == o.recurrenceEndOccurenceCount &&
           isDeclinedEvent == o.isDeclinedEvent && tentative == o.tentative &&
           isBirthday == o.isBirthday;
}

} // namespace jv
