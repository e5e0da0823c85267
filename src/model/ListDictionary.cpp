// SPDX-License-Identifier: GPL-3.0-or-later

#include "ListDictionary.h"

#include "ColorUtils.h"
#include "ItemStoreServices.h"
#include "JVUserValues.h"
#include "ListKeys.h"
#include "ModelUtils.h"
#include "model/ModelLog.h"
#include "platform/DateConversion.h"
#include "platform/DefaultsPropertyList.h"
#include "platform/KeyedArchive.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace jv {

namespace {

// The container record of the list data.
const QString kArchiveClass = QStringLiteral("ListDictionaries");
// The single key in the archive; its value is one property list, an array with a dictionary for
// each sidebar entry, in sidebar order.
const QString kArchiveKey = QStringLiteral("lists");

using namespace ListKeys;

// A stored colour is split over these three integers, one for each channel from 0 to 255. They
// belong together: reading needs all three, and if one is missing the list has no colour.
const QString kColorInt1 = QStringLiteral("colorInt1");
const QString kColorInt2 = QStringLiteral("colorInt2");
const QString kColorInt3 = QStringLiteral("colorInt3");

// Must stay equal to the case of ruleKeys that accepts "text", because appendWordRule builds rules
// of this type.
constexpr int kTextRuleType = 6;
// Icon of an imported shared list whose dictionary names none.
constexpr int kDefaultIcon = 20;
// Icon given to each list that textFilterList makes, whatever icon the base list has.
constexpr int kSearchIcon = 118;

// --- strict reads of stored values ---

std::optional<QString> text(const QVariantMap &map, const QString &key)
{
    // QMap::value gives an invalid QVariant for an absent key, so a missing value and one of
    // another type go through the same check and callers need not tell them apart.
    const QVariant value = map.value(key);
    return SettingsValue::isText(value) ? std::optional<QString>(value.toString()) : std::nullopt;
}

// A number that does not fit an int counts as absent instead of wrapping: 3000000000 gives none,
// and the caller falls back to its own initial value.
std::optional<int> integer(const QVariantMap &map, const QString &key)
{
    const std::optional<qint64> value = SettingsValue::integer(map.value(key));
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

// Strict on purpose of the stored form: only a real Boolean is taken, so a stored number 1 gives
// none here, while importBool would read it as true.
std::optional<bool> boolean(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::Bool ? std::optional<bool>(value.toBool()) : std::nullopt;
}

std::optional<QStringList> texts(const QVariantMap &map, const QString &key)
{
    return SettingsValue::textList(map.value(key));
}

// All or nothing: one element that is no integer or does not fit an int discards the whole list.
// An empty stored list gives an empty list, which is not the same as none.
std::optional<QList<int>> integers(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (!SettingsValue::isList(value))
        return std::nullopt;
    QList<int> result;
    for (const QVariant &element : value.toList()) {
        const std::optional<qint64> number = SettingsValue::integer(element);
        if (!number || *number < std::numeric_limits<int>::min() ||
            *number > std::numeric_limits<int>::max())
            return std::nullopt;
        result.append(int(*number));
    }
    return result;
}

std::optional<QList<QVariantMap>> rules(const QVariantMap &map, const QString &key)
{
    return SettingsValue::mapList(map.value(key));
}

// Whole numbers are widened to qlonglong here as in the other integer values of an entry;
// integers() narrows them again on reading.
QVariantList intVariants(const QList<int> &values)
{
    QVariantList result;
    for (int value : values)
        result.append(qlonglong(value));
    return result;
}

// Rules that are no property list cannot be stored; they are left out, not the whole list.
QVariantList storableRules(const QList<QVariantMap> &rules)
{
    // The rules that remain keep their sequence, but an "order" value inside them is not
    // renumbered, so a skipped rule can leave a gap in those numbers.
    QVariantList result;
    for (const QVariantMap &rule : rules) {
        if (const auto value = DefaultsPropertyList::normalized(QVariant(rule)))
            result.append(*value);
        else
            qCWarning(lcModel) << "A list rule that is no property list was not stored:" << rule;
    }
    return result;
}

// --- the import of a shared smart list ---

enum class Kind { Int, Bool, Text, HourMinute };

// A number of JSON or of an archive as a whole number: an integer, or a double without a
// fraction.
std::optional<qint64> importInteger(const QVariant &value)
{
    if (SettingsValue::isInteger(value))
        return value.toLongLong();
    // JSON numbers can arrive as doubles: 3.0 becomes 3, while 3.5, NaN and the infinities give
    // none. The limit of 1e15 lies below 2^53, where doubles still hold each whole number exactly,
    // and keeps the cast within the range of qint64.
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        if (std::isfinite(number) && std::trunc(number) == number && std::abs(number) < 1e15)
            return qint64(number);
    }
    return std::nullopt;
}

// Numbers and Booleans of JSON are read as either kind, as the rule readers do.
std::optional<bool> importBool(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Accepts 0 and 1, also as 0.0 and 1.0. Another number, such as 2, gives none instead of
    // counting as true.
    if (const std::optional<qint64> number = importInteger(value);
        number && (*number == 0 || *number == 1))
        return *number == 1;
    return std::nullopt;
}

bool isHourMinute(const QString &text)
{
    // Hours run from 0 to 23 with an optional leading zero, minutes need two digits: "7:05",
    // "07:05" and "23:59" match, "24:00" and "7:5" do not. The expression is static, so it is
    // built once and shared by later calls.
    static const QRegularExpression pattern(QStringLiteral("^([01]?\\d|2[0-3]):[0-5]\\d$"));
    return pattern.match(text).hasMatch();
}

// Pairs a key with the kind of value it must hold. The pointer refers to a string literal, which
// lives as long as the program, so copies of the struct need no ownership.
struct RuleKey
{
    const char *key;
    Kind kind;
};

// The keys of each rule type besides "type", "not", "order" and "isAnd".
QList<RuleKey> ruleKeys(int type)
{
    switch (type) {
    case 1:
        return {{"today", Kind::Bool},         {"tomorrow", Kind::Bool},
                {"tom", Kind::Bool},           {"ndays", Kind::Int},
                {"nweeks", Kind::Int},         {"overdue", Kind::Bool},
                {"due", Kind::Bool},           {"startTime", Kind::HourMinute},
                {"endTime", Kind::HourMinute}, {"hideUnstarted", Kind::Bool},
                {"hideNoTime", Kind::Bool},    {"hideLater", Kind::Bool},
                {"count", Kind::Int}};
    case 3:
        return {{"title", Kind::Text}};
    case 4:
        return {{"count", Kind::Int}};
    case 6:
        return {{"text", Kind::Text}};
    case 7:
        return {
            {"high", Kind::Bool}, {"mid", Kind::Bool}, {"low", Kind::Bool}, {"normal", Kind::Bool}};
    case 9:
        return {{"today", Kind::Bool},    {"yesterday", Kind::Bool}, {"thisweek", Kind::Bool},
                {"lastweek", Kind::Bool}, {"thismonth", Kind::Bool}, {"lastmonth", Kind::Bool},
                {"ndays", Kind::Int},     {"count", Kind::Int}};
    // Types 0, 2, 5, 8 and 10 also end here. importRule accepts them, but then only with the keys
    // that are common to all rules.
    default:
        return {};
    }
}

// Converts as well as checks: a double 3.0 for an Int key is stored as the integer 3, and a 1 for
// a Bool key as true. Text and times pass unchanged. None means the value does not suit the kind.
std::optional<QVariant> importValue(const QVariant &value, Kind kind)
{
    switch (kind) {
    case Kind::Int:
        if (const auto number = importInteger(value))
            return QVariant(qlonglong(*number));
        return std::nullopt;
    case Kind::Bool:
        if (const auto flag = importBool(value))
            return QVariant(*flag);
        return std::nullopt;
    case Kind::Text:
        if (SettingsValue::isText(value))
            return value;
        return std::nullopt;
    case Kind::HourMinute:
        if (SettingsValue::isText(value) && isHourMinute(value.toString()))
            return value;
        return std::nullopt;
    }
    // Each enumerator returns above; this is for a value outside the enumeration, which the
    // language allows.
    return std::nullopt;
}

// The detail goes in after translation, so each translated text must keep its %1 placeholder.
QString refusal(const QString &text, const QString &detail)
{
    return text.arg(detail);
}

// One rule of an import in its stored form, or the reason it is refused.
std::optional<QVariantMap> importRule(const QVariant &value, const QString &where, QString &error)
{
    // Each refusal below fills `error` before returning none, because importRules and
    // listFromSharedDictionary hand that text on without adding to it.
    if (!SettingsValue::isMap(value)) {
        error = refusal(
            QCoreApplication::translate(
                "ListDictionary", "The shared list has a rule in %1 that is not a dictionary."),
            where);
        return std::nullopt;
    }
    const QVariantMap rule = value.toMap();
    // A missing "type" gives an invalid value and so no number, which is refused with the same
    // message as a type out of range.
    const std::optional<qint64> type = importInteger(rule.value(kType));
    // The range is checked while the value is still 64 bits wide; only then may it be narrowed for
    // ruleKeys.
    if (!type || *type < 0 || *type > 10) {
        error =
            refusal(QCoreApplication::translate(
                        "ListDictionary", "The shared list has a rule in %1 of an unknown type."),
                    where);
        return std::nullopt;
    }
    QList<RuleKey> known = ruleKeys(int(*type));
    known.append({{"not", Kind::Bool}, {"order", Kind::Int}, {"isAnd", Kind::Bool}});
    // The type is put in first in its converted form, so 6.0 is stored as 6. The loop therefore
    // skips that key and would otherwise find it missing from `known`.
    QVariantMap stored{{kType, qlonglong(*type)}};
    for (auto it = rule.cbegin(); it != rule.cend(); ++it) {
        if (it.key() == kType)
            continue;
        const auto key = std::find_if(known.cbegin(), known.cend(), [&](const RuleKey &k) {
            return it.key() == QLatin1String(k.key);
        });
        // A key that belongs to another rule type counts as unknown too: "title" is accepted in a
        // rule of type 3 but refused in one of type 6. One such key refuses the whole import.
        if (key == known.cend()) {
            error = refusal(
                QCoreApplication::translate(
                    "ListDictionary", "The shared list has a rule with the unknown key \"%1\"."),
                it.key());
            return std::nullopt;
        }
        const std::optional<QVariant> converted = importValue(it.value(), key->kind);
        if (!converted) {
            error =
                refusal(QCoreApplication::translate(
                            "ListDictionary",
                            "The shared list has a rule whose \"%1\" has the wrong kind of value."),
                        it.key());
            return std::nullopt;
        }
        stored.insert(it.key(), *converted);
    }
    return stored;
}

// Converts the rules in order and stops at the first refused one, whose reason is left in `error`.
// `key` also tells importRule which of the two rule lists to name in its message. An empty list is
// valid and gives no rules.
std::optional<QList<QVariantMap>> importRules(const QVariant &value, const QString &key,
                                              QString &error)
{
    if (!SettingsValue::isList(value)) {
        error = refusal(QCoreApplication::translate(
                            "ListDictionary", "The shared list's \"%1\" is not a list of rules."),
                        key);
        return std::nullopt;
    }
    QList<QVariantMap> result;
    for (const QVariant &element : value.toList()) {
        const std::optional<QVariantMap> rule = importRule(element, key, error);
        if (!rule)
            return std::nullopt;
        result.append(*rule);
    }
    return result;
}

// The identifiers of the connected entries whose "title" is one of `titles`, in their order.
QStringList identifiersForTitles(const QStringList &titles,
                                 const QMap<QString, QVariantMap> &connected)
{
    QStringList identifiers;
    for (const QString &title : titles) {
        // The map is walked in the order of its identifiers and the first match ends the search,
        // so of several entries with the same title the one with the lowest identifier is taken. A
        // title that nothing matches is left out without an error.
        for (auto it = connected.cbegin(); it != connected.cend(); ++it) {
            const QVariant entryTitle = it.value().value(kTitle);
            if (SettingsValue::isText(entryTitle) && entryTitle.toString() == title) {
                identifiers.append(it.key());
                break;
            }
        }
    }
    return identifiers;
}

// Adds one word as a text rule joined by AND to those before it. Starting from no rules, "milk
// bread" gives a plain rule for "milk", then one for "bread" with "isAnd" true and "order" 1.
void appendWordRule(QList<QVariantMap> &rules, const QString &word)
{
    QVariantMap rule{{kType, kTextRuleType}, {QStringLiteral("text"), word}};
    if (!rules.isEmpty()) {
        rule.insert(QStringLiteral("isAnd"), true);
        // The size is read before the append, so "order" equals the index the new rule gets.
        rule.insert(QStringLiteral("order"), qlonglong(rules.size()));
    }
    rules.append(rule);
}

} // namespace

// The counterpart of listFromDictionaryEntry; a field added to one needs its match in the other.
// The two counts are not written, as they are filled at run time.
QVariantMap listDictionaryEntry(const List &list)
{
    QVariantMap entry;
    // An optional without a value writes no key, while an empty text or list is written as such.
    // Reading can then tell "not set" from "set but empty".
    auto put = [&](const QString &key, const auto &value) {
        if (value)
            entry.insert(key, QVariant::fromValue(*value));
    };
    put(kIdentifier, list.identifier);
    put(kTitle, list.title);
    put(kReminderCalendars, list.reminderCalendars);
    put(kEventCalendars, list.eventCalendars);
    if (list.type)
        entry.insert(kType, qlonglong(listTypeRaw(*list.type)));
    put(kIncluded, list.includedStringArray);
    put(kExcluded, list.excludedStringArray);
    if (list.hideUndatedTasks)
        entry.insert(kHideUndated, intVariants(*list.hideUndatedTasks));
    put(kPriority, list.priorityStringArray);
    if (list.icon)
        entry.insert(kIcon, qlonglong(*list.icon));
    put(kShowCalendars, list.showCalendars);
    put(kIsOr, list.isOr);
    // An invalid colour is treated like none, so it comes back as no colour and not as black.
    if (list.color && list.color->isValid()) {
        const Rgb255 rgb = rgb255(*list.color);
        entry.insert(kColorInt1, qlonglong(rgb.red));
        entry.insert(kColorInt2, qlonglong(rgb.green));
        entry.insert(kColorInt3, qlonglong(rgb.blue));
    }
    put(kSorts, list.sorts);
    entry.insert(kExcludeLists, list.excludeLists);
    entry.insert(kDefaultView, qlonglong(list.defaultView));
    entry.insert(kTaskDisplay, list.taskDisplay);
    entry.insert(kTaskDisplayBoard, list.taskDisplayBoard);
    entry.insert(kFilters, storableRules(list.filters));
    entry.insert(kCalFilters, storableRules(list.calFilters));
    entry.insert(kMemo, list.memo);
    // Zero is left out because the reader takes a missing sort order as 0.
    if (list.sortOrder != 0)
        entry.insert(kSortOrder, qlonglong(list.sortOrder));
    put(kTags, list.tags);
    return entry;
}

// Tells the entries apart by which keys can be read: with an identifier it is a full list, with
// type and title a folder, with a type alone a separator. The identifier is tested first, so a
// folder that has one is read field by field and keeps its other settings.
std::optional<List> listFromDictionaryEntry(const QVariantMap &entry)
{
    const std::optional<int> type = integer(entry, kType);
    if (const std::optional<QString> identifier = text(entry, kIdentifier)) {
        List list;
        list.identifier = identifier;
        list.title = text(entry, kTitle);
        list.icon = integer(entry, kIcon);
        list.reminderCalendars = texts(entry, kReminderCalendars);
        list.eventCalendars = texts(entry, kEventCalendars);
        // A number outside the known types leaves the type unset but keeps the list.
        list.type = type ? listTypeFromRaw(*type) : std::nullopt;
        list.showCalendars = boolean(entry, kShowCalendars);
        const auto red = integer(entry, kColorInt1);
        const auto green = integer(entry, kColorInt2);
        const auto blue = integer(entry, kColorInt3);
        // Out-of-range channels are clamped, so 300 becomes 255 and -5 becomes 0; QColor would
        // otherwise be invalid.
        if (red && green && blue)
            list.color = QColor(std::clamp(*red, 0, 255), std::clamp(*green, 0, 255),
                                std::clamp(*blue, 0, 255));
        list.includedStringArray = texts(entry, kIncluded);
        list.excludedStringArray = texts(entry, kExcluded);
        list.priorityStringArray = texts(entry, kPriority);
        list.hideUndatedTasks = integers(entry, kHideUndated);
        // From here on missing or mistyped values mostly fall back to the initial value of the
        // field. An "isOr" that was unset when written therefore comes back as false.
        list.isOr = boolean(entry, kIsOr).value_or(false);
        list.excludeLists = boolean(entry, kExcludeLists).value_or(false);
        list.defaultView = integer(entry, kDefaultView).value_or(0);
        list.taskDisplay = text(entry, kTaskDisplay).value_or(QString());
        list.taskDisplayBoard = text(entry, kTaskDisplayBoard).value_or(QString());
        list.filters = rules(entry, kFilters).value_or(QList<QVariantMap>());
        list.calFilters = rules(entry, kCalFilters).value_or(QList<QVariantMap>());
        list.sorts = texts(entry, kSorts);
        list.memo = text(entry, kMemo).value_or(QString());
        list.sortOrder = integer(entry, kSortOrder).value_or(0);
        list.tags = texts(entry, kTags);
        return list;
    }
    // Without an identifier only a folder may carry a title. None makes listFromDictionary skip
    // the entry.
    if (type && text(entry, kTitle)) {
        if (*type == listTypeRaw(ListType::Folder))
            return List::folder(*text(entry, kTitle));
        return std::nullopt;
    }
    if (type)
        return *type == listTypeRaw(ListType::Blank) ? std::optional<List>(List::blank())
                                                     : std::nullopt;
    // No identifier and no readable type: the result is a list with initial values, not none, so
    // listFromDictionary keeps it as an entry.
    return List();
}

// Either the entire sidebar is encoded or nothing: empty data means the archiver refused the
// property list. An empty `lists` is still archived, as an empty array.
QByteArray listDictionary(const QList<List> &lists)
{
    QVariantList entries;
    entries.reserve(lists.size());
    for (const List &list : lists)
        entries.append(listDictionaryEntry(list));
    KeyedArchiver archiver(kArchiveClass);
    if (!archiver.encodePropertyList(kArchiveKey, QVariant(entries)))
        return {};
    return archiver.encodedData();
}

// None means the data as a whole could not be read, while an empty result means it was read and
// held no usable entry. Callers must keep the two apart.
std::optional<QList<List>> listFromDictionary(const QByteArray &data)
{
    const std::optional<KeyedUnarchiver> archive = KeyedUnarchiver::open(data, {kArchiveClass});
    if (!archive)
        return std::nullopt;
    const std::optional<QVariant> value = archive->decodePropertyList(kArchiveKey);
    if (!value)
        return std::nullopt;
    const std::optional<QList<QVariantMap>> entries = SettingsValue::mapList(*value);
    if (!entries)
        return std::nullopt;
    QList<List> lists;
    for (const QVariantMap &entry : *entries) {
        // An entry that cannot be interpreted is dropped alone; the others keep their relative
        // order.
        if (std::optional<List> list = listFromDictionaryEntry(entry))
            lists.append(std::move(*list));
    }
    return lists;
}

SharedListImport listFromSharedDictionary(const QVariantMap &dictionary)
{
    // The import starts from a complete list and each key overrides one field, so a dictionary may
    // leave out what it likes. The identifier is new, not the shared one, so a list imported twice
    // gives two separate entries.
    List list = List::make({.identifier = newUuidString(),
                            .title = QStringLiteral("Jorvane"),
                            .icon = kDefaultIcon,
                            .color = defaultItemColor(),
                            .reminderCalendars = QStringList(),
                            .eventCalendars = QStringList(),
                            .type = ListType::All,
                            .showCalendars = true});
    QString error;
    auto refuse = [&](const QString &key) {
        return SharedListImport{
            std::nullopt,
            refusal(QCoreApplication::translate(
                        "ListDictionary", "The shared list's \"%1\" has the wrong kind of value."),
                    key)};
    };

    // Keys come in sorted order and the first bad one ends the import, so its message is the one
    // reported. The half-filled list is then discarded.
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        const QString &key = it.key();
        const QVariant &value = it.value();
        if (key == kIdentifier || key == kIsOr || key == kIncluded || key == kExcluded ||
            key == kPriority)
            continue; // the import cannot set these
        // A shared list carries its colour as one text, unlike a stored entry with its three
        // integers.
        if (key == kTitle || key == kColor || key == kTaskDisplay || key == kTaskDisplayBoard ||
            key == kMemo) {
            if (!SettingsValue::isText(value))
                return refuse(key);
            const QString t = value.toString();
            if (key == kTitle)
                list.title = t;
            else if (key == kColor)
                list.color = colorFromHex(t);
            else if (key == kTaskDisplay)
                list.taskDisplay = t;
            else if (key == kTaskDisplayBoard)
                list.taskDisplayBoard = t;
            else
                list.memo = t;
        } else if (key == kIcon || key == kType || key == kSortOrder || key == kDefaultView) {
            // importInteger allows up to 1e15 for doubles and more for integers, so the int range
            // has to be checked before the casts below.
            const std::optional<qint64> number = importInteger(value);
            if (!number || *number < std::numeric_limits<int>::min() ||
                *number > std::numeric_limits<int>::max())
                return refuse(key);
            if (key == kIcon)
                list.icon = int(*number);
            else if (key == kType)
                list.type = listTypeFromRaw(*number);
            else if (key == kSortOrder)
                list.sortOrder = int(*number);
            else
                list.defaultView = int(*number);
        } else if (key == kExcludeLists || key == kShowCalendars) {
            const std::optional<bool> flag = importBool(value);
            if (!flag)
                return refuse(key);
            if (key == kExcludeLists)
                list.excludeLists = *flag;
            else
                list.showCalendars = *flag;
        } else if (key == kSorts || key == kTags || key == kReminderCalendars ||
                   key == kEventCalendars) {
            // Under the two calendar keys a shared list holds titles, not identifiers. They are
            // looked up among the connected lists or calendars, so the outcome depends on what is
            // connected at the time of the import.
            const std::optional<QStringList> values = SettingsValue::textList(value);
            if (!values)
                return refuse(key);
            if (key == kSorts)
                list.sorts = *values;
            else if (key == kTags)
                list.tags = *values;
            else if (key == kReminderCalendars)
                list.reminderCalendars =
                    identifiersForTitles(*values, ItemStoreServices::shared().connectedLists());
            else
                list.eventCalendars =
                    identifiersForTitles(*values, ItemStoreServices::shared().connectedCalendars());
        } else if (key == kHideUndated) {
            if (!SettingsValue::isList(value))
                return refuse(key);
            QList<int> views;
            for (const QVariant &element : value.toList()) {
                // Negative numbers are refused here, unlike for the icon, type, sort order and
                // default view. One bad element refuses the import.
                const std::optional<qint64> number = importInteger(element);
                if (!number || *number < 0 || *number > std::numeric_limits<int>::max())
                    return refuse(key);
                views.append(int(*number));
            }
            list.hideUndatedTasks = views;
        } else if (key == kFilters || key == kCalFilters) {
            // importRules has already written the full message, so it is returned as it is instead
            // of going through refuse().
            const std::optional<QList<QVariantMap>> imported = importRules(value, key, error);
            if (!imported)
                return {std::nullopt, error};
            (key == kFilters ? list.filters : list.calFilters) = *imported;
        } else {
            return {std::nullopt,
                    refusal(QCoreApplication::translate(
                                "ListDictionary", "The shared list has the unknown key \"%1\"."),
                            key)};
        }
    }
    // On success the list is set and the error text is empty; each refusal returns the reverse.
    return {list, QString()};
}

// Makes a new list that finds `text`, within `base` when one is given. The rules are copied first,
// so the base list stays unchanged.
List textFilterList(const QString &text, const List *base)
{
    QList<QVariantMap> taskRules = base ? base->filters : QList<QVariantMap>();
    QList<QVariantMap> eventRules = base ? base->calFilters : QList<QVariantMap>();
    // Each word becomes its own rule for tasks and for events, and repeated or outer spaces add
    // none: "  buy  milk " gives two rules. Text of spaces alone leaves the rules of the base as
    // they were.
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        appendWordRule(taskRules, word);
        appendWordRule(eventRules, word);
    }

    if (!base)
        return List::make({.identifier = newUuidString(),
                           .title = text,
                           .icon = kSearchIcon,
                           .color = defaultItemColor(),
                           .reminderCalendars = QStringList(),
                           .eventCalendars = QStringList(),
                           .type = ListType::NewFilter,
                           .showCalendars = true,
                           .filters = taskRules,
                           .calFilters = eventRules});

    QStringList reminderCalendars = base->reminderCalendars.value_or(QStringList());
    std::optional<ListType> type = base->type;
    // A single list is marked by its own identifier, which the new list does not keep. Moving that
    // identifier into the reminder calendars keeps the search within that list once the type is a
    // smart list.
    if (type == ListType::Single) {
        type = ListType::NewFilter;
        if (base->identifier)
            reminderCalendars = {*base->identifier};
    } else if (!type || type == ListType::All) {
        // Types with a meaning of their own, such as Overdue or Scheduled, are kept, so the words
        // narrow that selection.
        type = ListType::NewFilter;
    }
    List list = List::make({.identifier = newUuidString(),
                            .title = text,
                            .icon = kSearchIcon,
                            .color = base->color.value_or(defaultItemColor()),
                            .reminderCalendars = reminderCalendars,
                            .eventCalendars = base->eventCalendars.value_or(QStringList()),
                            .type = type,
                            .includedStringArray = base->includedStringArray,
                            .excludedStringArray = base->excludedStringArray,
                            .hideUndatedTasks = base->hideUndatedTasks,
                            .priorityStringArray = base->priorityStringArray,
                            .showCalendars = base->showCalendars.value_or(false),
                            .isOr = base->isOr.value_or(false),
                            .excludeLists = base->excludeLists,
                            .defaultView = base->defaultView,
                            .taskDisplay = base->taskDisplay,
                            .taskDisplayBoard = base->taskDisplayBoard,
                            .filters = taskRules,
                            .calFilters = eventRules});
    // List::make leaves sorts, memo and tags at their initial values, so they have to be copied
    // after it. The sort order is not carried over and stays 0.
    if (base->sorts)
        list.sorts = base->sorts;
    if (!base->memo.isEmpty())
        list.memo = base->memo;
    if (base->tags)
        list.tags = base->tags;
    return list;
}

// Resolves the choice of a list to actual identifiers. No list, no choice or an empty choice means
// every list in the store's order, even when excludeLists is set.
QStringList reminderCalendarIdentifiers(const List *list)
{
    const QStringList order = ItemStoreServices::shared().listOrder();
    if (!list || !list->reminderCalendars || list->reminderCalendars->isEmpty())
        return order;
    // A positive choice is returned in its own order and without comparing it to the store's
    // order, so it may name lists that `order` does not.
    if (!list->excludeLists)
        return *list->reminderCalendars;
    // With the order A, B, C and B excluded the result is A, C. Excluding all of them gives an
    // empty result, not the full order.
    QStringList result;
    for (const QString &identifier : order) {
        if (!list->reminderCalendars->contains(identifier))
            result.append(identifier);
    }
    return result;
}

// Gives the index just behind the last member of a folder, where a new member can be inserted. For
// folder "Work", a, b, separator, c the result is 3. Of several folders with the same title the
// first counts.
std::optional<qsizetype> indexAfterFolder(const QString &title, const QList<List> &lists)
{
    bool inFolder = false;
    for (qsizetype i = 0; i < lists.size(); ++i) {
        const List &list = lists[i];
        if (!inFolder) {
            inFolder = list.type == ListType::Folder && list.title == title;
            // The folder's own row must not reach the test below, which would take it for the end
            // of its members.
            continue;
        }
        if (list.type == ListType::Folder || list.type == ListType::Blank)
            return i;
    }
    // A folder that runs to the end of the sidebar gives the size, which is a valid position to
    // insert at but not to read from. None means no folder has this title.
    return inFolder ? std::optional<qsizetype>(lists.size()) : std::nullopt;
}

} // namespace jv
