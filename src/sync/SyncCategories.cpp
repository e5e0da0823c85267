// SPDX-License-Identifier: GPL-3.0-or-later

#include "sync/SyncCategories.h"

#include "platform/Defaults.h"

#include <QStringList>

#include <algorithm>

namespace jv::SyncCategories {

namespace {

// Builds the fixed table of sync categories, checks values against the kinds it names, and reads a
// category's current settings out of the defaults. The key lists are assembled once, when all() is
// first called, and find() looks a category up in that same table. collect() walks a category's
// keys, picks the store for each one and lets hasKind() decide whether a stored value may go into
// the result. hasKind() and the two helpers allOf() and allValuesOf() call each other to check
// nested values down to their elements.
QList<Key> keysOf(const QStringList &names, Kind kind, Store store = Store::Shared)
{
    QList<Key> keys;
    for (const QString &name : names)
        keys.append({name, kind, store});
    return keys;
}

// Adjacent string literals are joined without a gap, so a fragment that another one follows must
// end in a space, or the last name of one line and the first of the next merge into a single wrong
// key. Doubled spaces do no harm, because empty parts are skipped.
QStringList split(const char *names)
{
    return QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// An entry without a third member takes Store::Shared from the default in Key, so the whole list
// is read from the shared suite.
QList<Key> listsKeys()
{
    return {
        {QStringLiteral("jvListsData"), Kind::Data},
        {QStringLiteral("jvListOrder"), Kind::ArrayOfStrings},
        {QStringLiteral("jvExcludedLists"), Kind::ArrayOfStrings},
        {QStringLiteral("jvExcludedCalendars"), Kind::ArrayOfStrings},
        {QStringLiteral("jvConnectedLists"), Kind::DictionaryOfDictionariesOfStrings},
        {QStringLiteral("jvConnectedCalendars"), Kind::DictionaryOfDictionariesOfStrings},
        {QStringLiteral("jvFavs"), Kind::ArrayOfDictionaries},
        {QStringLiteral("jvNext"), Kind::ArrayOfDictionaries},
        {QStringLiteral("todayListIdentifier"), Kind::String},
        {QStringLiteral("todayRandomListIdentifier"), Kind::String},
        {QStringLiteral("automaticListOrder"), Kind::Bool},
    };
}

// The kind is part of the contract of a key: with v3Appearance as DictionaryOfIntegers, one text
// among its values makes hasKind() refuse the whole dictionary, not just that entry.
QList<Key> appearanceKeys()
{
    return {
        {QStringLiteral("highlightOverdueTitle"), Kind::Bool},
        {QStringLiteral("highlightTodaySection"), Kind::Bool},
        {QStringLiteral("highlightWeekend"), Kind::Bool},
        {QStringLiteral("hideTaskIcon"), Kind::Bool},
        {QStringLiteral("showListCount"), Kind::Bool},
        {QStringLiteral("showListIcon"), Kind::Bool},
        {QStringLiteral("v3ShowCompletedCount"), Kind::Bool},
        {QStringLiteral("taskIcon"), Kind::Integer},
        {QStringLiteral("bottomBarLists"), Kind::ArrayOfIntegers},
        {QStringLiteral("v3Appearance"), Kind::DictionaryOfIntegers},
        {QStringLiteral("v3AppearanceBoard"), Kind::DictionaryOfIntegers},
        {QStringLiteral("userTaskDisplayOptions"), Kind::ArrayOfDictionaries},
        {QStringLiteral("v3JV2EventIcon"), Kind::Bool},
        {QStringLiteral("quickActionRows"), Kind::Integer},
        {QStringLiteral("taskDetailOrder"), Kind::ArrayOfIntegers},
        {QStringLiteral("quickActionIsVertical"), Kind::Bool},
    };
}

// Keys are grouped by kind, so a new key belongs in the call that carries its kind. Put under Bool
// by mistake, it would be collected through boolForKey() without a kind check, and its real value
// would be lost.
QList<Key> othersKeys()
{
    QList<Key> keys = keysOf(
        split("v3NewTaskContextualList v3NewTaskContextualListSmart v3NewTaskContextualDate "
              "v3NewTaskContextualTime v3SmartAdd alertMatchDueDate outlookMidPriority "
              "hidePastCompletedTasks v3SmartButton v3UseStartDate dateTypeSimple v3OverdueNow "
              "v3Next7Days next5Weeks v3TagOnNotes v3ShowCalendars turnOffContextMenuOnTask "
              "listViewHideEmptySections listViewHideRelativeDate v3SubtasksCompleteTask "
              "v3SubtasksCompleteSubtasks v3SubtasksIncompleteSubtasks "
              "v3SubtasksIncompleteSubtasksRecurrence recurringTasksClearNotes "
              "recurringTasksMatchAlert addMoreClearNotes addMoreClearSubtasks "
              "addMoreClearOthers addButtonShowOptions addButtonOnListsShowOptions "
              "separateCompleted v3SeparateCalendarEvents timedFirst sound1 sound2 sound3 "
              "haptic1 haptic2 haptic3 deleteAlertWhenCompleting urlFromNotesLast "
              "showDeclinedEvents v3CaseSensitive v3AlwaysShowPastEvents v3DeleteNoPopUp "
              "v3TurnOffEdgeSwipe"),
        Kind::Bool);
    keys += keysOf(split("dueTimeWhenAddingDueDate v3DelayTimeAfterCompletion v3TaskSwipeLeft1 "
                         "v3TaskSwipeLeft2 v3TaskSwipeRight1 v3TaskSwipeRight2 "
                         "v3EventSwipeLeft1 v3EventSwipeRight1 urlOpen pullTo v3StartWeek "
                         "defaultView listViewAddButton recurringTasksFuture "
                         "todayProcessOverdue todayProcessRandom todayProcessTemplate "
                         "todayStartNotes todayEndNotes todayShowEvents todayAutoAdd "
                         "v3SortOrder tagType"),
                   Kind::Integer);
    keys += keysOf(split("alertTimeString todayName"), Kind::String);
    keys += keysOf(split("hideItemsContextMenuOnTask hiddenCalendarEventIdentifiers "
                         "goalCategories todayTemplates v3Sorts v3Tags prevColors"),
                   Kind::ArrayOfStrings);
    // One element of another type disqualifies the whole list: [5, 10] passes as ArrayOfIntegers,
    // while [5, 2.5] fails and the key is left out of collect().
    keys += keysOf(split("prevAutoSnooze hiddenCalendarEventEndDates"), Kind::ArrayOfIntegers);
    keys += keysOf(split("prevSortOptions"), Kind::ArrayOfArraysOfStrings);
    keys += keysOf(split("v3SmartAddRules"), Kind::ArrayOfDictionariesOfStrings);
    // ArrayOfDictionaries checks that the elements are dictionaries but not what is in them. The
    // rules in v3SmartAddRules above are held to more: there the values inside must be strings
    // too.
    keys += keysOf(split("templates"), Kind::ArrayOfDictionaries);
    // The plain Array and Dictionary kinds look at the outer type alone, so the contents of these
    // keys pass unchecked, and code that reads them must check the elements itself.
    keys += keysOf(split("v3Locations"), Kind::Array);
    keys += keysOf(split("jvNewTaskDefault v3Widget v3Watch"), Kind::Dictionary);
    return keys;
}

// An empty list passes for whichever element kind is asked, since std::all_of is true over
// nothing. An empty array therefore counts as ArrayOfStrings and as ArrayOfIntegers alike.
bool allOf(const QVariantList &list, Kind kind)
{
    return std::all_of(list.begin(), list.end(),
                       [kind](const QVariant &element) { return hasKind(element, kind); });
}

// Iterating a QVariantMap this way yields its values, not its keys; the keys are strings by type
// and need no check. An empty map passes.
bool allValuesOf(const QVariantMap &map, Kind kind)
{
    return std::all_of(map.begin(), map.end(),
                       [kind](const QVariant &element) { return hasKind(element, kind); });
}

// Kind has no member for a plain dictionary of strings, so the two nested kinds that need this
// test pass this function straight to std::all_of.
bool isDictionaryOfStrings(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap && allValuesOf(value.toMap(), Kind::String);
}

} // namespace

// The list is a function-local static: it is built on the first call and lives until the program
// ends, which is what keeps the pointers from find() valid. Its order is the upload order promised
// in the header, so a new entry has to be placed with that in mind.
const QList<Category> &all()
{
    static const QList<Category> categories = {
        {kTasks, QString(), QStringLiteral("syncTasksDate"), {}},
        {kLists, QStringLiteral("syncLists"), QStringLiteral("syncListsDate"), listsKeys()},
        {kBadge,
         QStringLiteral("syncAppIconBadge"),
         QStringLiteral("syncAppIconBadgeDate"),
         {{QStringLiteral("v3AppIconBadge"), Kind::Dictionary}}},
        {kAppearance, QStringLiteral("syncAppearance"), QStringLiteral("syncAppearanceDate"),
         appearanceKeys()},
        {kThemes,
         QStringLiteral("syncThemes"),
         QStringLiteral("syncThemesDate"),
         {{QStringLiteral("themeUser"), Kind::ArrayOfDictionariesOfStrings, Store::Device},
          {QStringLiteral("widgetThemes"), Kind::ArrayOfDictionariesOfStrings}}},
        {kQuickActions,
         QStringLiteral("syncQuickActions"),
         QStringLiteral("syncQuickActionsDate"),
         {{QStringLiteral("jvQuickActions2"), Kind::ArrayOfDictionaries},
          {QStringLiteral("favQuickActions2"), Kind::ArrayOfStrings}}},
        {kOthers, QStringLiteral("syncOthers"), QStringLiteral("syncOthersDate"), othersKeys()},
    };
    return categories;
}

// The comparison is exact and case-sensitive: "lists" is found, "Lists" gives nullptr. The caller
// doesn't own the result and must test it before use.
const Category *find(const QString &name)
{
    for (const Category &category : all())
        if (category.name == name)
            return &category;
    return nullptr;
}

// Types are compared exactly and nothing is converted. An invalid QVariant matches no kind, so an
// absent value is refused like a wrong one.
bool hasKind(const QVariant &value, Kind kind)
{
    const int type = value.typeId();
    switch (kind) {
    case Kind::Bool:
        return type == QMetaType::Bool;
    case Kind::Integer:
        // A QVariant made from a plain int has the type Int and fails here, so code that builds
        // values for these keys must store them as qint64.
        return type == QMetaType::LongLong;
    case Kind::String:
        return type == QMetaType::QString;
    case Kind::Data:
        return type == QMetaType::QByteArray;
    case Kind::Dictionary:
        return type == QMetaType::QVariantMap;
    case Kind::DictionaryOfIntegers:
        return type == QMetaType::QVariantMap && allValuesOf(value.toMap(), Kind::Integer);
    case Kind::DictionaryOfDictionariesOfStrings: {
        if (type != QMetaType::QVariantMap)
            return false;
        // The map is held in a local because toMap() returns by value: begin() and end() have to
        // come from the same container.
        const QVariantMap map = value.toMap();
        return std::all_of(map.begin(), map.end(), isDictionaryOfStrings);
    }
    case Kind::Array:
        return type == QMetaType::QVariantList;
    case Kind::ArrayOfStrings:
        // A QVariant that holds a QStringList has a type of its own and fails this test, even
        // though its elements are strings. The list must be a QVariantList with string elements.
        return type == QMetaType::QVariantList && allOf(value.toList(), Kind::String);
    case Kind::ArrayOfIntegers:
        return type == QMetaType::QVariantList && allOf(value.toList(), Kind::Integer);
    case Kind::ArrayOfDictionaries:
        return type == QMetaType::QVariantList && allOf(value.toList(), Kind::Dictionary);
    case Kind::ArrayOfDictionariesOfStrings: {
        if (type != QMetaType::QVariantList)
            return false;
        const QVariantList list = value.toList();
        return std::all_of(list.begin(), list.end(), isDictionaryOfStrings);
    }
    case Kind::ArrayOfArraysOfStrings:
        // The check goes down two levels: [["a", "b"], []] passes, while ["a"] fails because its
        // element is not a list.
        return type == QMetaType::QVariantList && allOf(value.toList(), Kind::ArrayOfStrings);
    }
    // Reached only by a value outside the enum. As the switch has no default label, a compiler
    // that checks enum switches can point out a Kind added without a case.
    return false;
}

// The result holds nothing but the category's own keys; kDevice and kDate are not added here. For
// "_tasks", which lists no keys, the map is empty.
QVariantMap collect(const Category &category, const Defaults &shared, const Defaults &device)
{
    QVariantMap content;
    for (const Key &key : category.keys) {
        // The store is chosen per key, not per category: in "themes", themeUser comes from the
        // device defaults and widgetThemes from the shared ones.
        const Defaults &from = key.store == Store::Device ? device : shared;
        if (key.kind == Kind::Bool) {
            content.insert(key.name, from.boolForKey(key.name));
            continue;
        }
        // A value of the wrong kind is dropped without a message and the remaining keys are still
        // collected, so a key can be missing from the result although something is stored under
        // it.
        const QVariant value = from.objectForKey(key.name);
        if (hasKind(value, key.kind))
            content.insert(key.name, value);
    }
    return content;
}

} // namespace jv::SyncCategories
