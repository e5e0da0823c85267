// SPDX-License-Identifier: GPL-3.0-or-later

#include "Favourites.h"
#include "SettingsKeys.h"
#include "model/VariantLists.h"

#include "ColorUtils.h"
#include "ItemStoreServices.h"
#include "JVUser.h"
#include "JVUserValues.h"
#include "List.h"
#include "ModelUtils.h"
#include "ViewKind.h"
#include "model/DerivedSettings.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

namespace jv::Favourites {

namespace {

// Reads, seeds and reconciles the stored favourites, and converts new-task presets between their
// typed and text forms. favoriteItems() returns the stored records or builds a default set from
// the item store; a device-local flag limits the check for a set stored too early to one run.
// favoriteRecords() starts from that result, compares it with the lists and stores it again only
// when it noted a change. Writes of the favourites happen inside a DerivedSettings scope, so they
// don't count as the user's edits. The preset converters touch no stored state.
constexpr SettingsKey kFavs = SettingsKey::jvFavs;
const QString kFavID = QStringLiteral("favID");
const QString kIdentifier = QStringLiteral("identifier");
const QString kIcon = QStringLiteral("icon");
const QString kTitle = QStringLiteral("title");
const QString kView = QStringLiteral("view");
const QString kType = QStringLiteral("type");
const QString kColorHash = QStringLiteral("colorHash");
const QString kSubtasks = QStringLiteral("subtasks");
const QString kTaskTitle = QStringLiteral("taskTitle");

// These values are integers in the typed form and decimal text in the string form, while those of
// textPresetKeys() are text in both. Both converters loop over the same two tables, so a key added
// to one travels in both directions; subtasks are handled apart.
const QStringList &integerPresetKeys()
{
    static const QStringList keys = {QStringLiteral("priority"), QStringLiteral("dueDate"),
                                     QStringLiteral("startDate"), QStringLiteral("alertDate")};
    return keys;
}

const QStringList &textPresetKeys()
{
    static const QStringList keys = {
        kTaskTitle,
        QStringLiteral("notes"),
        QStringLiteral("startAfter"),
        QStringLiteral("dueAfter"),
        QStringLiteral("alertAfter"),
        QStringLiteral("dueTime"),
        QStringLiteral("startTime"),
        QStringLiteral("alertTime"),
        QStringLiteral("listJVIdentifier"),
        QStringLiteral("type"),
        QStringLiteral("list"),
    };
    return keys;
}

QVariantMap listFavourite(const QString &identifier, const QString &title, const QString &viewName,
                          ViewKind view)
{
    // Each call makes a new favID, so a default set that is shown but not stored has other
    // identities the next time it is built.
    return {{kFavID, newUuidString()},
            {kIdentifier, identifier},
            {kIcon, qint64(1)},
            {kTitle, QString(title + QStringLiteral(" - ") + viewName)},
            {kView, qint64(viewCode(view))}};
}

// The result points into the caller's list and is valid only while that list lives unchanged;
// nullptr means that no list has the identifier.
const List *findList(const QList<List> &lists, const QString &identifier)
{
    for (const List &list : lists) {
        if (list.identifier && *list.identifier == identifier)
            return &list;
    }
    return nullptr;
}

// Device-local: the stored favourites were checked once against the loaded lists.
const QString kSeededWithLists = QStringLiteral("jvFavsSeededWithLists");

QVariantMap newTaskFavourite()
{
    // isMadeWithoutLists() compares a stored record with a fresh one from here, so a changed
    // value, or a title in another language, makes records stored earlier stop matching.
    return {{kFavID, newUuidString()},
            {kIdentifier, QString()},
            {kIcon, qint64(200)},
            {kType, qint64(1)},
            {kTitle, QCoreApplication::translate("Favourites", "New Task")},
            {QStringLiteral("inputParameters"), QVariantMap()}};
}

// The default set: three records for the list that receives new tasks, two for the list of
// all tasks, then the new-task record. None without a reminder list for new tasks (no access
// to reminders yet): nothing to favour and nowhere to add a task.
QList<QVariantMap> defaultSet(ItemStoreServices &store)
{
    const std::optional<QString> calendar = store.defaultCalendarForNewTasks();
    if (!calendar)
        return {};
    // When the calendar maps to no list, its three records are left out, but the rest of the set
    // is still built.
    const std::optional<QString> defaultList =
        calendar ? store.listIdentifierForCalendarIdentifier(*calendar) : std::nullopt;

    QList<QVariantMap> favourites;
    const QList<List> lists = store.listsArray();
    // The records follow the order of the store's lists, so the pair for all tasks comes first if
    // that list does.
    for (const List &list : lists) {
        if (!list.identifier || !list.title || !list.type)
            continue;
        const QString &identifier = *list.identifier;
        const QString &title = *list.title;
        if (*list.type == ListType::Single && defaultList && identifier == *defaultList) {
            favourites.append(listFavourite(identifier, title,
                                            QCoreApplication::translate("Favourites", "List"),
                                            ViewKind::List));
            favourites.append(listFavourite(identifier, title,
                                            QCoreApplication::translate("Favourites", "Week"),
                                            ViewKind::Week));
            favourites.append(listFavourite(identifier, title,
                                            QCoreApplication::translate("Favourites", "Month"),
                                            ViewKind::Month));
        } else if (*list.type == ListType::All) {
            favourites.append(listFavourite(identifier, title,
                                            QCoreApplication::translate("Favourites", "Today"),
                                            ViewKind::Day));
            favourites.append(listFavourite(identifier, title,
                                            QCoreApplication::translate("Favourites", "List"),
                                            ViewKind::List));
        }
    }
    // Must stay last: favoriteItems() carries the old favID over to the last record of the set.
    favourites.append(newTaskFavourite());
    return favourites;
}

bool hasUserLists(const QList<List> &lists)
{
    return std::any_of(lists.begin(), lists.end(), [](const List &list) {
        return list.type && *list.type == ListType::Single;
    });
}

// The new-task record alone, untouched: what the default set was before the lists loaded.
bool isMadeWithoutLists(const QList<QVariantMap> &stored)
{
    if (stored.size() != 1)
        return false;
    QVariantMap pristine = newTaskFavourite();
    // The favID is random, so the stored one is copied in before comparing; otherwise no two
    // records would be equal. A stored record that lacks the key still differs, as the fresh one
    // then has one key more.
    pristine.insert(kFavID, stored.first().value(kFavID));
    return stored.first() == pristine;
}

} // namespace

QList<QVariantMap> favoriteItems()
{
    JVUser &user = JVUser::shared();
    const std::optional<QList<QVariantMap>> stored = SettingsValue::mapList(user.object(kFavs));
    ItemStoreServices &store = ItemStoreServices::shared();
    // Before the first fetch has published the user's lists (only the built-in smart lists are
    // there) a default set would lack their records: it is shown but not stored, and built
    // again once the lists are there.
    const bool listsLoaded = !store.isRunning() && hasUserLists(store.listsArray());
    Defaults &device = Defaults::standard();
    const bool checked = device.boolForKey(kSeededWithLists);
    if (stored && !stored->isEmpty()) {
        // While the lists are missing the flag stays unset, so a later call still makes the check.
        if (!listsLoaded || checked)
            return *stored;
        // Set before the comparison, so the check is used up whatever it finds. A user who later
        // cuts the favourites down to the new-task record keeps them that way.
        device.setValue(kSeededWithLists, true);
        // A set stored before the lists had loaded holds the new-task record alone, as it was
        // made; it is replaced once by the full set, the new-task record keeping its identity.
        if (!isMadeWithoutLists(*stored))
            return *stored;
        QList<QVariantMap> favourites = defaultSet(store);
        if (favourites.isEmpty())
            return *stored;
        favourites.last().insert(kFavID, stored->first().value(kFavID));
        {
            // The scope needs a name: an unnamed temporary would be destroyed before setValue()
            // runs, and the write would no longer be marked as derived.
            const DerivedSettings derived;
            user.setValue(kFavs, toVariantList(favourites));
        }
        return favourites;
    }
    const QList<QVariantMap> favourites = defaultSet(store);
    // An empty set is neither stored nor flagged, so seeding can still happen once there is a
    // calendar for new tasks.
    if (listsLoaded && !favourites.isEmpty()) {
        const DerivedSettings derived;
        user.setValue(kFavs, toVariantList(favourites));
        device.setValue(kSeededWithLists, true);
    }
    return favourites;
}

void favoriteRecords()
{
    ItemStoreServices &store = ItemStoreServices::shared();
    if (store.isRunning())
        return;
    // More than a read: this call can itself seed and store the default set.
    const QList<QVariantMap> favourites = favoriteItems();
    if (favourites.isEmpty())
        return;
    const QList<List> lists = store.listsArray();
    // Before the first fetch there are no lists to check the favourites against.
    const bool haveLists = !lists.isEmpty();

    QList<QVariantMap> result;
    bool changed = false;
    // The loop works on copies, so an edit reaches storage only through result.
    for (QVariantMap favourite : favourites) {
        if (!SettingsValue::isText(favourite.value(kFavID))) {
            favourite.insert(kFavID, newUuidString());
            changed = true;
        }
        const QVariant identifierValue = favourite.value(kIdentifier);
        if (!SettingsValue::isText(identifierValue))
            continue;
        const QString identifier = identifierValue.toString();
        // An empty identifier belongs to a record without a list, such as the new-task one, so
        // there is nothing to look up. Without this test findList() would fail and the record
        // would be dropped.
        if (identifier.isEmpty() || !haveLists) {
            result.append(favourite);
            continue;
        }
        const List *list = findList(lists, identifier);
        if (!list) {
            changed = true;
            continue;
        }
        // A missing or non-integer icon compares unequal as well and is filled in. A list without
        // an icon leaves the stored one alone.
        if (list->icon && SettingsValue::integer(favourite.value(kIcon)) != qint64(*list->icon)) {
            favourite.insert(kIcon, qint64(*list->icon));
            changed = true;
        }
        // There are three cases: a list without a colour leaves the stored hash, an invalid colour
        // removes it, and a valid one replaces it when it differs. After a removal
        // FavouriteUrls::color() falls back to orange.
        if (list->color) {
            if (!list->color->isValid()) {
                if (favourite.contains(kColorHash)) {
                    favourite.remove(kColorHash);
                    changed = true;
                }
            } else {
                const QString hash = hashString(*list->color);
                const QVariant stored = favourite.value(kColorHash);
                if (!SettingsValue::isText(stored) || stored.toString() != hash) {
                    favourite.insert(kColorHash, hash);
                    changed = true;
                }
            }
        }
        result.append(favourite);
    }
    // The records brought in line with the lists: worked out, no edit of the user's.
    if (changed) {
        const DerivedSettings derived;
        JVUser::shared().setValue(kFavs, toVariantList(result));
    }
}

QVariantMap newTaskPresetStrings(const QVariantMap &typed)
{
    QVariantMap strings;
    for (const QString &key : textPresetKeys()) {
        const QVariant value = typed.value(key);
        if (SettingsValue::isText(value))
            strings.insert(key, value.toString());
    }
    for (const QString &key : integerPresetKeys()) {
        if (const std::optional<qint64> number = SettingsValue::integer(typed.value(key)))
            strings.insert(key, QString::number(*number));
    }
    if (const std::optional<QStringList> titles = SettingsValue::textList(typed.value(kSubtasks))) {
        QString text;
        // The last title gets its line feed too: "a" and "b" give "a\nb\n". An empty list becomes
        // an empty text, for which newTaskPresetDictionary() makes no subtasks entry.
        for (const QString &title : *titles)
            text += title + QLatin1Char('\n');
        strings.insert(kSubtasks, text);
    }
    return strings;
}

QVariantMap newTaskPresetDictionary(const QVariantMap &strings)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression lineBreak(
        QStringLiteral("[\\n\\r\\x{000B}\\x{000C}\\x{0085}\\x{2028}\\x{2029}]"));

    auto text = [&strings](const QString &key) -> std::optional<QString> {
        const QVariant value = strings.value(key);
        if (!SettingsValue::isText(value))
            return std::nullopt;
        return value.toString();
    };

    QVariantMap typed;
    for (const QString &key : textPresetKeys()) {
        if (const std::optional<QString> value = text(key))
            typed.insert(key, *value);
    }
    if (!typed.contains(kTaskTitle))
        typed.insert(kTaskTitle, QString());
    for (const QString &key : integerPresetKeys()) {
        const std::optional<QString> value = text(key);
        // The pattern lets through only an optional sign and digits; ok then catches numbers
        // beyond 64 bits. "+5" gives 5, while "5.5" and "9223372036854775808" are left out.
        if (!value || !decimal.match(*value).hasMatch())
            continue;
        bool ok = false;
        const qint64 number = value->toLongLong(&ok);
        if (ok)
            typed.insert(key, number);
    }
    if (const std::optional<QString> value = text(kSubtasks); value && !value->isEmpty()) {
        QVariantList titles;
        // "\r\n" counts as two breaks and leaves an empty piece between them, which the length
        // test below discards.
        const QStringList pieces = value->split(lineBreak);
        for (const QString &piece : pieces) {
            qsizetype start = 0;
            qsizetype end = piece.size();
            auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
            while (start < end && isBlank(piece.at(start)))
                ++start;
            while (end > start && isBlank(piece.at(end - 1)))
                --end;
            // "  Milk\t" gives "Milk". A piece of blanks alone shrinks to nothing, so blank lines
            // and the final line feed make no subtasks.
            if (end > start)
                titles.append(piece.mid(start, end - start));
        }
        // Text with only blank lines still stores an empty list, whereas empty text leaves the key
        // out.
        typed.insert(kSubtasks, titles);
    }
    return typed;
}

} // namespace jv::Favourites
