// SPDX-License-Identifier: GPL-3.0-or-later

#include "List.h"

#include "ColorUtils.h"
#include "ListKeys.h"
#include "model/ModelLog.h"
#include "platform/DefaultsPropertyList.h"
#include "platform/KeyedArchive.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <limits>

namespace jv {

namespace {

// A colour inside a list archive: its sRGB components and alpha, 0 to 1.
struct ArchivedColor
{
    QColor color;

    static constexpr const char *archiveClassName = "Color";

    void encode(KeyedArchiver &archiver) const
    {
        // A colour given as HSV, for example, is stored by its RGB values and comes back as an RGB
        // colour. QColor's comparison includes the colour model, so the decoded colour does not
        // equal such an original.
        const QColor rgb = color.toRgb();
        archiver.encodeDouble(QStringLiteral("red"), rgb.redF());
        archiver.encodeDouble(QStringLiteral("green"), rgb.greenF());
        archiver.encodeDouble(QStringLiteral("blue"), rgb.blueF());
        archiver.encodeDouble(QStringLiteral("alpha"), rgb.alphaF());
    }

    static ArchivedColor decode(const KeyedUnarchiver &unarchiver)
    {
        // Reads one component and always yields a number from 0 to 1: a missing, NaN or infinite
        // value becomes the fallback, and 1.7 becomes 1. QColor::fromRgbF() gives an invalid
        // colour for an alpha outside that range.
        auto component = [&](const char *key, double fallback) {
            const double value = unarchiver.decodeDouble(QLatin1String(key)).value_or(fallback);
            return std::isfinite(value) ? float(std::clamp(value, 0.0, 1.0)) : float(fallback);
        };
        // Alpha alone falls back to 1, so an archive without it decodes to an opaque colour rather
        // than an invisible one.
        return {QColor::fromRgbF(component("red", 0), component("green", 0), component("blue", 0),
                                 component("alpha", 1))};
    }
};

using namespace ListKeys;

// Checks the range before narrowing, so 3000000000 gives no value instead of wrapping to a
// negative int. No value in gives no value out.
std::optional<int> toInt(std::optional<qint64> value)
{
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

// All or nothing: one number outside the range of int drops the whole list, since a shortened list
// would carry another meaning. An unset list stays unset and an empty one stays empty.
std::optional<QList<int>> toIntList(const std::optional<QList<qint64>> &values)
{
    if (!values)
        return std::nullopt;
    QList<int> result;
    for (qint64 value : *values) {
        const std::optional<int> number = toInt(value);
        if (!number)
            return std::nullopt;
        result.append(*number);
    }
    return result;
}

// Rules are plain dictionaries; one that is no property list cannot be stored and is left
// out rather than losing the whole array.
void encodeRules(KeyedArchiver &archiver, const QString &key, const QList<QVariantMap> &rules)
{
    QVariantList values;
    values.reserve(rules.size());
    for (const QVariantMap &rule : rules) {
        if (const auto value = DefaultsPropertyList::normalized(QVariant(rule)))
            values.append(*value);
        else
            qCWarning(lcModel) << "A list rule that is no property list was not stored:" << rule;
    }
    archiver.encodePropertyList(key, QVariant(values));
}

} // namespace

// Blank serves as the upper bound, so it must stay the enumerator with the highest value: a type
// numbered after it would be rejected here. Values between 0 and Blank are cast without a further
// check, which relies on the numbering having no gaps.
std::optional<ListType> listTypeFromRaw(qint64 raw)
{
    if (raw < 0 || raw > static_cast<qint64>(ListType::Blank))
        return std::nullopt;
    return static_cast<ListType>(raw);
}

List List::blank()
{
    List list;
    list.type = ListType::Blank;
    return list;
}

List List::folder(const QString &title)
{
    List list;
    list.type = ListType::Folder;
    list.title = title;
    return list;
}

// Copies the options field by field. Sorts, sort order, memo, tags and the two counts are not set
// here and keep the defaults of a new List. A field added to ListFields has no effect until it
// gets a line here.
List List::make(const ListFields &options)
{
    List list;
    list.identifier = options.identifier;
    list.title = options.title;
    list.icon = options.icon;
    list.color = options.color;
    list.reminderCalendars = options.reminderCalendars;
    list.eventCalendars = options.eventCalendars;
    list.type = options.type;
    list.includedStringArray = options.includedStringArray;
    list.excludedStringArray = options.excludedStringArray;
    list.hideUndatedTasks = options.hideUndatedTasks;
    list.priorityStringArray = options.priorityStringArray;
    list.showCalendars = options.showCalendars;
    list.isOr = options.isOr;
    list.excludeLists = options.excludeLists;
    list.defaultView = options.defaultView;
    list.taskDisplay = options.taskDisplay;
    list.taskDisplayBoard = options.taskDisplayBoard;
    list.filters = options.filters;
    list.calFilters = options.calFilters;
    return list;
}

} // namespace jv

namespace jv {

// Writes each field under its key from ListKeys, which decode() reads back; a key or value kind
// changed on one side must change on the other. `count` and `completedCount` are not written, so a
// decoded list has their defaults.
void List::encode(KeyedArchiver &archiver) const
{
    archiver.encodeOptional(kIdentifier, identifier);
    archiver.encodeOptional(kTitle, title);
    archiver.encodeOptional(kReminderCalendars, reminderCalendars);
    archiver.encodeOptional(kEventCalendars, eventCalendars);
    archiver.encodeOptional(kType, type ? std::optional<qint64>(listTypeRaw(*type)) : std::nullopt);
    archiver.encodeOptional(kIncluded, includedStringArray);
    archiver.encodeOptional(kExcluded, excludedStringArray);
    // The numbers are widened to 64 bits for the archive, and decode() narrows them again through
    // toIntList(). An unset list is written as null, which keeps it apart from an empty one.
    if (hideUndatedTasks)
        archiver.encodeInt64Array(
            kHideUndated, QList<qint64>(hideUndatedTasks->begin(), hideUndatedTasks->end()));
    else
        archiver.encodeNull(kHideUndated);
    archiver.encodeOptional(kPriority, priorityStringArray);
    archiver.encodeOptional(kIcon, icon);
    archiver.encodeOptional(kShowCalendars, showCalendars);
    archiver.encodeOptional(kIsOr, isOr);
    // An invalid QColor has no components worth storing, so it is written as null just like an
    // unset colour.
    if (color && color->isValid())
        archiver.encodeRecord(kColor, ArchivedColor{*color});
    else
        archiver.encodeNull(kColor);
    archiver.encodeOptional(kSorts, sorts);
    archiver.encodeBool(kExcludeLists, excludeLists);
    archiver.encodeInt64(kDefaultView, defaultView);
    archiver.encodeString(kTaskDisplay, taskDisplay);
    archiver.encodeString(kTaskDisplayBoard, taskDisplayBoard);
    encodeRules(archiver, kFilters, filters);
    encodeRules(archiver, kCalFilters, calFilters);
    archiver.encodeString(kMemo, memo);
    archiver.encodeInt64(kSortOrder, sortOrder);
    archiver.encodeOptional(kTags, tags);
}

// Builds a list from whatever the archive holds and reports no error: a value that cannot be read
// leaves its field unset, empty, 0 or false. The order of the reads does not matter.
List List::decode(const KeyedUnarchiver &unarchiver)
{
    List list;
    list.identifier = unarchiver.decodeString(kIdentifier);
    list.title = unarchiver.decodeString(kTitle);
    list.taskDisplay = unarchiver.decodeString(kTaskDisplay).value_or(QString());
    list.taskDisplayBoard = unarchiver.decodeString(kTaskDisplayBoard).value_or(QString());
    list.memo = unarchiver.decodeString(kMemo).value_or(QString());
    list.reminderCalendars = unarchiver.decodeStringArray(kReminderCalendars);
    list.eventCalendars = unarchiver.decodeStringArray(kEventCalendars);
    list.includedStringArray = unarchiver.decodeStringArray(kIncluded);
    list.excludedStringArray = unarchiver.decodeStringArray(kExcluded);
    list.priorityStringArray = unarchiver.decodeStringArray(kPriority);
    list.sorts = unarchiver.decodeStringArray(kSorts);
    list.tags = unarchiver.decodeStringArray(kTags);
    list.hideUndatedTasks = toIntList(unarchiver.decodeInt64Array(kHideUndated));
    // Without a readable colour record the field keeps the default of a new List.
    if (const auto color = unarchiver.decodeRecord<ArchivedColor>(kColor))
        list.color = color->color;
    list.filters = unarchiver.decodeDictionaryArray(kFilters).value_or(QList<QVariantMap>());
    list.calFilters = unarchiver.decodeDictionaryArray(kCalFilters).value_or(QList<QVariantMap>());
    // A missing type is read as 0 and so becomes the type numbered 0, while a stored number below
    // 0 or above Blank leaves the type unset. fromPasteboardData() tells these cases apart.
    list.type = listTypeFromRaw(unarchiver.decodeInt64(kType).value_or(0));
    // From here on, a missing number reads as 0 and a missing flag as false, also for the optional
    // fields: an unset icon is 0 after encoding and decoding. An icon number too large for int
    // gives 0 as well.
    list.icon = toInt(unarchiver.decodeInt64(kIcon)).value_or(0);
    list.defaultView = toInt(unarchiver.decodeInt64(kDefaultView)).value_or(0);
    list.sortOrder = toInt(unarchiver.decodeInt64(kSortOrder)).value_or(0);
    list.showCalendars = unarchiver.decodeBool(kShowCalendars).value_or(false);
    list.isOr = unarchiver.decodeBool(kIsOr).value_or(false);
    list.excludeLists = unarchiver.decodeBool(kExcludeLists).value_or(false);
    return list;
}

// Compares the two counts too, although the archive leaves them out, so a list with a nonzero
// count can differ from its own decoded copy. A new field must be added here, or a change of it
// goes unnoticed.
bool operator==(const List &a, const List &b)
{
    // QList<int>'s own == hands memcmp a null pointer for an empty list with storage.
    const auto sameNumbers = [](const std::optional<QList<int>> &x,
                                const std::optional<QList<int>> &y) {
        // Once both sides are known to agree on being set, testing `x` alone is enough before both
        // are dereferenced. The four-iterator form of std::equal also compares the lengths, so {1}
        // and {1, 2} differ, as do an unset and an empty list.
        return x.has_value() == y.has_value() &&
               (!x || std::equal(x->cbegin(), x->cend(), y->cbegin(), y->cend()));
    };
    return a.identifier == b.identifier && a.title == b.title && a.icon == b.icon &&
           a.color == b.color && a.type == b.type && a.sorts == b.sorts &&
           a.sortOrder == b.sortOrder && a.reminderCalendars == b.reminderCalendars &&
           a.eventCalendars == b.eventCalendars && a.excludeLists == b.excludeLists &&
           a.showCalendars == b.showCalendars && a.defaultView == b.defaultView &&
           a.taskDisplay == b.taskDisplay && a.taskDisplayBoard == b.taskDisplayBoard &&
           a.count == b.count && a.completedCount == b.completedCount &&
           sameNumbers(a.hideUndatedTasks, b.hideUndatedTasks) && a.filters == b.filters &&
           a.calFilters == b.calFilters && a.memo == b.memo && a.tags == b.tags &&
           a.priorityStringArray == b.priorityStringArray &&
           a.includedStringArray == b.includedStringArray &&
           a.excludedStringArray == b.excludedStringArray && a.isOr == b.isOr;
}

QStringList listPasteboardTypes()
{
    return {QLatin1String(kListPasteboardType)};
}

// A type other than the list type gives empty data; otherwise the bytes are the same keyed archive
// that encode() fills.
QByteArray List::pasteboardData(const QString &type) const
{
    if (type != QLatin1String(kListPasteboardType))
        return {};
    return KeyedArchiver::archive(*this);
}

// Returns either a list and no error, or no list and CantMakeList. The archived list is never
// returned itself: the result is rebuilt through blank(), folder(), make() or a new List, so it
// carries only the fields these set.
ListPasteboardRead List::fromPasteboardData(const QByteArray &data, const QString &type)
{
    const ListPasteboardRead refused{std::nullopt, ListError::CantMakeList};
    if (type != QLatin1String(kListPasteboardType))
        return refused;
    const std::optional<List> archived = KeyedUnarchiver::unarchive<List>(data);
    if (!archived) {
        qCWarning(lcModel, "List error");
        return refused;
    }
    const List &a = *archived;
    // Without an identifier only three kinds are accepted: a folder that has a title, a list whose
    // type number was unknown, and a blank list. Anything else is refused.
    if (!a.identifier) {
        if (a.type == ListType::Folder)
            return a.title ? ListPasteboardRead{List::folder(*a.title), std::nullopt} : refused;
        // The type is unset here only if the archived number was out of range, because decode()
        // turns a missing one into 0. The result is a plain new List.
        if (!a.type)
            return {List(), std::nullopt};
        if (a.type == ListType::Blank)
            return {List::blank(), std::nullopt};
        return refused;
    }
    // This test must come before the call below, which dereferences several of these optionals.
    if (!a.title || !a.icon || !a.color || !a.reminderCalendars || !a.eventCalendars || !a.type ||
        !a.showCalendars || !a.isOr)
        return refused;
    // Sorts, sort order, memo and tags do not pass through make(), so the pasted list starts with
    // their defaults even when the archive holds them. The designated initialisers have to follow
    // the order in which ListFields declares its members.
    return {List::make({.identifier = *a.identifier,
                        .title = *a.title,
                        .icon = *a.icon,
                        .color = a.color,
                        .reminderCalendars = a.reminderCalendars,
                        .eventCalendars = a.eventCalendars,
                        .type = a.type,
                        .includedStringArray = a.includedStringArray,
                        .excludedStringArray = a.excludedStringArray,
                        .hideUndatedTasks = a.hideUndatedTasks,
                        .priorityStringArray = a.priorityStringArray,
                        .showCalendars = *a.showCalendars,
                        .isOr = *a.isOr,
                        .excludeLists = a.excludeLists,
                        .defaultView = a.defaultView,
                        .taskDisplay = a.taskDisplay,
                        .taskDisplayBoard = a.taskDisplayBoard,
                        .filters = a.filters,
                        .calFilters = a.calFilters}),
            std::nullopt};
}

} // namespace jv
