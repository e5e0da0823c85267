// SPDX-License-Identifier: GPL-3.0-or-later

#include "IntentTypes.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace jv {

// Turns the loose values of an intent dictionary into typed ones and turns answers back into
// dictionaries. The readers in `IntentParameters` share one convention: a value that is absent or
// unusable gives an empty optional, or 0 for an enumeration, so callers need no separate type
// check. The answer side builds an `IntentResponse` through its factories and flattens it with
// `toMap`. The last functions map the numbers of the Shortcuts enumerations to the numbers used by
// the list activity, the view state and the store. Nothing here keeps state between calls.
std::optional<IntentResponseCode> intentResponseCodeFromRaw(qint64 raw)
{
    if (raw < 0 || raw > 6)
        return std::nullopt;
    return IntentResponseCode(raw);
}

ShortcutsTask ShortcutsTask::forItem(const JVItem &item)
{
    return forIdentifier(item.externalIdentifier, item.title);
}

// The identifier fills two of the three fields, so both keys of `toMap` carry the same text.
ShortcutsTask ShortcutsTask::forIdentifier(const QString &identifier, const QString &title)
{
    return {identifier, title, identifier};
}

QVariantMap ShortcutsTask::toMap() const
{
    return {{QStringLiteral("identifier"), identifier},
            {QStringLiteral("displayString"), displayString},
            {QStringLiteral("taskIdentifier"), taskIdentifier}};
}

IntentResponse IntentResponse::withCode(IntentResponseCode code)
{
    IntentResponse response;
    response.code = code;
    return response;
}

IntentResponse IntentResponse::failure(const QString &error)
{
    IntentResponse response = withCode(IntentResponseCode::Failure);
    response.error = error;
    return response;
}

// `code` is present even when nothing else is.
QVariantMap IntentResponse::toMap() const
{
    QVariantMap map{{QStringLiteral("code"), int(code)}};
    // A list takes precedence over a single task, since both use the key "result". The test is for
    // presence, not content: a search without hits still gives "result" as an empty array.
    if (tasks) {
        QVariantList list;
        for (const ShortcutsTask &each : *tasks)
            list << each.toMap();
        map.insert(QStringLiteral("result"), list);
    } else if (task) {
        map.insert(QStringLiteral("result"), task->toMap());
    }
    if (error)
        map.insert(QStringLiteral("error"), *error);
    if (!userActivity.isEmpty())
        map.insert(QStringLiteral("userActivity"), userActivity);
    return map;
}

namespace IntentParameters {

std::optional<QString> string(const QVariantMap &intent, const QString &name)
{
    const QVariant value = intent.value(name);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// Booleans and floating-point values fall to the default and give none, so `boolean` and
// `zeroOrOne` must test for a Bool themselves before they call this.
std::optional<qint64> integer(const QVariantMap &intent, const QString &name)
{
    const QVariant value = intent.value(name);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return value.toLongLong();
    case QMetaType::QString: {
        // Eighteen digits at most keep the number within 64 bits, so the conversion below cannot
        // overflow; a longer text counts as absent.
        static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]{1,18}$"));
        const QString text = value.toString();
        if (wholeNumber.match(text).hasMatch())
            return text.toLongLong();
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// `count` includes the unknown value 0. With a count of 5, a raw 4 is kept while 5, -1 or a
// missing value gives 0.
int enumeration(const QVariantMap &intent, const QString &name, int count)
{
    const std::optional<qint64> raw = integer(intent, name);
    if (!raw || *raw < 0 || *raw >= count)
        return 0;
    return int(*raw);
}

std::optional<bool> boolean(const QVariantMap &intent, const QString &name)
{
    const QVariant value = intent.value(name);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("yes"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("no"))
            return false;
    }
    // Texts that are no known word end up here too, so "2" reads as true and "0" as false, while
    // "maybe" gives none.
    if (const std::optional<qint64> number = integer(intent, name))
        return *number != 0;
    return std::nullopt;
}

// Stricter than `boolean`: a 2 gives none instead of true, and the words "yes" and "no" are not
// accepted.
std::optional<int> zeroOrOne(const QVariantMap &intent, const QString &name)
{
    const QVariant value = intent.value(name);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().toLower();
        if (text == QLatin1String("true"))
            return 1;
        if (text == QLatin1String("false"))
            return 0;
    }
    const std::optional<qint64> number = integer(intent, name);
    if (number && (*number == 0 || *number == 1))
        return int(*number);
    return std::nullopt;
}

// Accepts a ready string list or a generic list made only of strings. One element of another type
// rejects the whole list rather than being skipped; an empty list is still a value, distinct from
// none.
std::optional<QStringList> strings(const QVariantMap &intent, const QString &name)
{
    const QVariant value = intent.value(name);
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList list;
    for (const QVariant &element : value.toList()) {
        if (element.typeId() != QMetaType::QString)
            return std::nullopt;
        list << element.toString();
    }
    return list;
}

std::optional<calstore::DateComponents> dateComponentsFromText(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})(?:T([0-9]{2}):([0-9]{2}))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern checks only the digits' layout; the calendar check happens here, so "2023-02-30"
    // matches but gives none.
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    calstore::DateComponents components = calstore::DateComponents::fromDate(date);
    // Group 4 exists only when the time part was written. Without it the date-only components
    // stand, so "2024-05-01" does not turn into midnight.
    if (match.hasCaptured(4)) {
        const int hour = match.captured(4).toInt();
        const int minute = match.captured(5).toInt();
        if (hour > 23 || minute > 59)
            return std::nullopt;
        // A wall-clock time of that day in the device's zone, also on the days the clocks change.
        components = calstore::DateComponents::zoned(
            QDateTime(date, QTime(hour, minute)), QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    }
    return components;
}

std::optional<calstore::DateComponents> dateComponents(const QVariantMap &intent,
                                                       const QString &name)
{
    const std::optional<QString> text = string(intent, name);
    if (!text)
        return std::nullopt;
    return dateComponentsFromText(*text);
}

} // namespace IntentParameters

// Two runs of four, each with its own offset: 1 to 4 become 10 to 13 and 5 to 8 become 20 to 23.
// Anything else, also out of range, gives 9.
int listActivityViewCode(int shortcutsListView)
{
    if (shortcutsListView >= 1 && shortcutsListView <= 4)
        return shortcutsListView + 9;
    if (shortcutsListView >= 5 && shortcutsListView <= 8)
        return shortcutsListView + 15;
    return 9;
}

std::optional<int> viewStateForListView(int shortcutsListView)
{
    const int code = listActivityViewCode(shortcutsListView);
    if (code == 9)
        return std::nullopt;
    // Removing 10 from the activity code leaves the gap between the two runs: view 3 goes through
    // 12 to 2, view 6 through 21 to 11.
    return code - 10;
}

// The store's scale runs against the Shortcuts one: high is 1 and low is 9. "None" writes 0, which
// clears a priority, whereas unknown gives no value at all.
std::optional<int> editPriority(int shortcutsPriority)
{
    switch (shortcutsPriority) {
    case 1:
        return 0;
    case 2:
        return 9;
    case 3:
        return 5;
    case 4:
        return 1;
    default:
        return std::nullopt;
    }
}

} // namespace jv
