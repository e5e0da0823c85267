// The list and calendar keys of the shared suite: the lists, their order, the hidden lists and
// calendars and the identifier map, which survive a restart and are read by the extensions.

#include "calendarstore/JVDB.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/ListDictionary.h"
#include "platform/Defaults.h"

namespace jv {

namespace {

// loadLists looks values up under the same strings that saveLists writes, so changing one cuts the
// app off from what was stored under it before.
const QString kListsData = QStringLiteral("jvListsData");
const QString kListOrder = QStringLiteral("jvListOrder");
const QString kExcludedLists = QStringLiteral("jvExcludedLists");
const QString kExcludedCalendars = QStringLiteral("jvExcludedCalendars");
const QString kConnectedLists = QStringLiteral("jvConnectedLists");
const QString kConnectedCalendars = QStringLiteral("jvConnectedCalendars");
const QString kCalendarIdentifiers = QStringLiteral("jvCalendarIdentifiersLocal");
// Written by saveLists as a map from list identifier to title. loadLists does not read these two
// back, so they have no member to restore.
const QString kListDict = QStringLiteral("jvListDict");
const QString kCalendarDict = QStringLiteral("jvCalendarDict");

// A dictionary of texts, or none when any value is something else.
std::optional<QMap<QString, QString>> textMap(const QVariant &value)
{
    // The type is tested before the conversion because toMap() turns an unrelated value into an
    // empty map. That would pass as a valid, empty dictionary and let the caller wipe its member.
    if (!SettingsValue::isMap(value))
        return std::nullopt;
    QMap<QString, QString> texts;
    const QVariantMap map = value.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!SettingsValue::isText(it.value()))
            return std::nullopt;
        texts.insert(it.key(), it.value().toString());
    }
    return texts;
}

// A dictionary of calendar descriptions, or none when any entry is no dictionary of texts.
std::optional<QMap<QString, CalendarDescription>> descriptionMap(const QVariant &value)
{
    if (!SettingsValue::isMap(value))
        return std::nullopt;
    QMap<QString, CalendarDescription> descriptions;
    const QVariantMap map = value.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // The inner map gets the same strict check. One bad entry discards the whole result, so a
        // caller sees either the complete map or nothing, not a part of it.
        const std::optional<QMap<QString, QString>> description = textMap(it.value());
        if (!description)
            return std::nullopt;
        descriptions.insert(it.key(), *description);
    }
    return descriptions;
}

// The reverse of textMap: each text is wrapped in a QVariant, so what is stored here passes the
// text check when it is loaded.
QVariantMap variantMap(const QMap<QString, QString> &map)
{
    QVariantMap result;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        result.insert(it.key(), it.value());
    return result;
}

// The nested form: the inner maps go through the overload above, which gives the map of maps that
// descriptionMap expects.
QVariantMap variantMap(const QMap<QString, CalendarDescription> &map)
{
    QVariantMap result;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        result.insert(it.key(), variantMap(it.value()));
    return result;
}

} // namespace

// The keys are read independently. A value that is missing or of the wrong shape leaves its member
// as it was and does not stop the others from loading.
void JVDB::loadLists()
{
    const Defaults &suite = JVUser::shared().defaults();
    const QVariant listsData = suite.objectForKey(kListsData);
    if (listsData.typeId() == QMetaType::QByteArray) {
        // Bytes that do not decode leave listsArray untouched instead of emptying it.
        if (const std::optional<QList<List>> lists = listFromDictionary(listsData.toByteArray()))
            listsArray = *lists;
    }
    if (const auto order = SettingsValue::textList(suite.objectForKey(kListOrder)))
        listOrder = *order;
    if (const auto excluded = SettingsValue::textList(suite.objectForKey(kExcludedLists)))
        excludedLists = *excluded;
    if (const auto excluded = SettingsValue::textList(suite.objectForKey(kExcludedCalendars)))
        excludedCalendars = *excluded;
    if (const auto connected = descriptionMap(suite.objectForKey(kConnectedLists)))
        connectedLists = *connected;
    if (const auto connected = descriptionMap(suite.objectForKey(kConnectedCalendars)))
        connectedCalendars = *connected;
    if (const auto identifiers = textMap(suite.objectForKey(kCalendarIdentifiers)))
        calendarIdentifiers = *identifiers;
}

void JVDB::saveLists()
{
    Defaults &suite = JVUser::shared().defaults();
    Defaults &standard = Defaults::standard();
    // Lists that cannot be archived are not written: empty data would lose the stored lists
    // at the next start.
    const QByteArray listsData = listDictionary(listsArray);
    if (!listsData.isEmpty()) {
        suite.setValue(kListsData, listsData);
        // The archive is kept a second time under the same key in the standard defaults. loadLists
        // reads the suite's copy.
        standard.setValue(kListsData, listsData);
    } else {
        qWarning("item store: the lists could not be archived and were not saved");
    }
    // These are written even when the archive above failed, since none of them depends on it.
    suite.setValue(kListOrder, listOrder);
    suite.setValue(kExcludedLists, excludedLists);
    suite.setValue(kExcludedCalendars, excludedCalendars);
    suite.setValue(kConnectedLists, variantMap(connectedLists));
    suite.setValue(kConnectedCalendars, variantMap(connectedCalendars));
    suite.setValue(kCalendarIdentifiers, variantMap(calendarIdentifiers));

    // `selected` is dereferenced unchecked, so the callers below test it first. An empty selection
    // stands for all calendars: with nothing selected and three calendars in `all`, the three
    // titles are written.
    const auto titlesByIdentifier = [this](const std::optional<QList<calstore::Calendar>> &selected,
                                           const std::optional<QList<calstore::Calendar>> &all) {
        QVariantMap titles;
        const QList<calstore::Calendar> calendars =
            selected->isEmpty() ? all.value_or(QList<calstore::Calendar>()) : *selected;
        for (const calstore::Calendar &calendar : calendars) {
            // A calendar without a list identifier is left out. If two calendars resolve to the
            // same identifier, insert() replaces the entry and the later title stays.
            if (const auto identifier =
                    listIdentifierForCalendarIdentifier(calendar.calendarIdentifier))
                titles.insert(*identifier, calendar.title);
        }
        return titles;
    };
    // Without a selection value the key is not written, so the titles from an earlier save stay in
    // the suite.
    if (const auto selected = selectedRemindersLists())
        suite.setValue(kListDict, titlesByIdentifier(selected, getAllRemindersLists()));
    if (const auto selected = selectedEventCalendars())
        suite.setValue(kCalendarDict, titlesByIdentifier(selected, getAllEventCalendars()));
    standard.synchronize();
}

} // namespace jv
