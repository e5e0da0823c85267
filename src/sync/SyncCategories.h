// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace jv {

class Defaults;

// The seven settings categories of the sync folder, each one property-list file in
// "Documents/Settings": which keys a category carries, the kind each must have, and from which
// defaults it is read. The same table decides what a fetched file may set: a key that is not
// listed for its category, or whose value is not of its kind, is never written.
namespace SyncCategories {

enum class Kind {
    Bool,
    Integer,
    String,
    Data,
    Dictionary,
    DictionaryOfIntegers,
    DictionaryOfDictionariesOfStrings,
    Array,
    ArrayOfStrings,
    ArrayOfIntegers,
    ArrayOfDictionaries,
    ArrayOfDictionariesOfStrings,
    ArrayOfArraysOfStrings,
};

// Where a key lives on this computer: the shared suite or this device's standard defaults.
enum class Store { Shared, Device };

struct Key
{
    QString name;
    Kind kind;
    Store store = Store::Shared;
};

struct Category
{
    QString name;      // the file name without ".plist": "lists", ...
    QString switchKey; // the device switch ("syncLists"); empty for "_tasks"
    QString stampKey;  // the device stamp ("syncListsDate")
    QList<Key> keys;   // empty for "_tasks", whose file is the per-item data itself
};

inline const QString kTasks = QStringLiteral("_tasks");
inline const QString kLists = QStringLiteral("lists");
inline const QString kBadge = QStringLiteral("badge");
inline const QString kAppearance = QStringLiteral("appearance");
inline const QString kThemes = QStringLiteral("themes");
inline const QString kQuickActions = QStringLiteral("quickactions2");
inline const QString kOthers = QStringLiteral("others");

// The two keys every file carries.
inline const QString kDevice = QStringLiteral("device");
inline const QString kDate = QStringLiteral("date");

// The categories in the order of a full upload: "_tasks", "lists", "badge", "appearance",
// "themes", "quickactions2", "others".
const QList<Category> &all();
// The category of that name; nullptr for any other name.
const Category *find(const QString &name);

// True when the value is of the kind (integers are 64-bit integers, never texts or reals).
bool hasKind(const QVariant &value, Kind kind);

// The category's keys as this computer holds them: a Boolean key always (false when neither
// stored nor registered), any other key only when its value has its kind.
QVariantMap collect(const Category &category, const Defaults &shared, const Defaults &device);

} // namespace SyncCategories
} // namespace jv
