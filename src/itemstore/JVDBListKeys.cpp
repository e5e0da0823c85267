// SPDX-License-Identifier: GPL-3.0-or-later

// The list and calendar keys of the shared suite: the lists, their order, the hidden lists and
// calendars and the identifier map, which survive a restart and are read by the extensions.

#include "itemstore/ItemStoreLog.h"
#include "itemstore/JVDB.h"
#include "itemstore/ListKeyValues.h"
#include "model/DerivedSettings.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/ListDictionary.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"

namespace jv {

namespace {

const QString kListsData = settingsKeyName(SettingsKey::jvListsData);
const QString kListOrder = settingsKeyName(SettingsKey::jvListOrder);
const QString kExcludedLists = settingsKeyName(SettingsKey::jvExcludedLists);
const QString kExcludedCalendars = settingsKeyName(SettingsKey::jvExcludedCalendars);
const QString kConnectedLists = QStringLiteral("jvConnectedLists");
const QString kConnectedCalendars = QStringLiteral("jvConnectedCalendars");
const QString kCalendarIdentifiers = settingsKeyName(SettingsKey::jvCalendarIdentifiersLocal);
const QString kListDict = settingsKeyName(SettingsKey::jvListDict);
const QString kCalendarDict = settingsKeyName(SettingsKey::jvCalendarDict);

} // namespace

void JVDB::loadLists(bool preferDeviceCopy)
{
    m_refresh.needCalendarCheck = true;
    const Defaults &suite = JVUser::shared().defaults();
    // The keys whose stored values were taken as they stand.
    QSet<QString> read;
    std::optional<QByteArray> listsData;
    if (preferDeviceCopy)
        listsData = deviceListsData();
    if (!listsData || listsData->isEmpty()) {
        const QVariant shared = suite.objectForKey(kListsData);
        if (shared.typeId() == QMetaType::QByteArray)
            listsData = shared.toByteArray();
    }
    if (listsData) {
        if (const std::optional<QList<List>> lists = listFromDictionary(*listsData)) {
            m_listsArray = *lists;
            if (suite.objectForKey(kListsData) == QVariant(*listsData))
                read.insert(kListsData);
        }
    }
    const auto take = [&suite, &read](const QString &key, auto parse, auto &target) {
        if (const auto value = parse(suite.objectForKey(key))) {
            target = *value;
            read.insert(key);
        }
    };
    take(kListOrder, SettingsValue::textList, m_listOrder);
    take(kExcludedLists, SettingsValue::textList, m_calendars.excludedLists);
    take(kExcludedCalendars, SettingsValue::textList, m_calendars.excludedCalendars);
    take(kConnectedLists, ListKeyValues::descriptionMap, m_calendars.connectedLists);
    take(kConnectedCalendars, ListKeyValues::descriptionMap, m_calendars.connectedCalendars);
    take(kCalendarIdentifiers, ListKeyValues::textMap, m_calendars.calendarIdentifiers);
    // What was read stands as stored; a key the suite does not hold (or holds in a form not
    // read) is stored at the next save once the calendars were checked.
    m_savedListKeys.clear();
    const QVariantMap values = listKeyValues();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (read.contains(it.key()))
            m_savedListKeys.insert(it.key(), it.value());
}

QVariantMap JVDB::listKeyValues() const
{
    QVariantMap values;
    // Lists that cannot be archived are not written: empty data would lose the stored lists
    // at the next start.
    const QByteArray listsData = listDictionary(m_listsArray);
    if (!listsData.isEmpty())
        values.insert(kListsData, listsData);
    values.insert(kListOrder, m_listOrder);
    values.insert(kExcludedLists, m_calendars.excludedLists);
    values.insert(kExcludedCalendars, m_calendars.excludedCalendars);
    values.insert(kConnectedLists, ListKeyValues::variantMap(m_calendars.connectedLists));
    values.insert(kConnectedCalendars, ListKeyValues::variantMap(m_calendars.connectedCalendars));
    values.insert(kCalendarIdentifiers, ListKeyValues::variantMap(m_calendars.calendarIdentifiers));
    return values;
}

void JVDB::saveWorkedOutLists()
{
    const DerivedSettings derived;
    storeListKeys(!m_listKeysChecked);
}

void JVDB::saveCheckedLists()
{
    updateListOrder(false);
    m_listKeysChecked = true;
    saveWorkedOutLists();
}

void JVDB::saveLists()
{
    storeListKeys(false);
}

void JVDB::storeListKeys(bool onlyStoredKeys)
{
    Defaults &suite = JVUser::shared().defaults();
    Defaults &standard = Defaults::standard();
    const QVariantMap values = listKeyValues();
    if (!values.contains(kListsData))
        qCWarning(lcItemStore, "the lists could not be archived and were not saved");
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const auto saved = m_savedListKeys.constFind(it.key());
        if (saved == m_savedListKeys.cend() ? onlyStoredKeys : *saved == it.value())
            continue;
        suite.setValue(it.key(), it.value());
        if (it.key() == kListsData)
            standard.setValue(kListsData, it.value());
        m_savedListKeys.insert(it.key(), it.value());
    }

    const auto titlesByIdentifier = [this](const CalendarSelection &selected,
                                           const std::optional<QList<calstore::Calendar>> &all) {
        QVariantMap titles;
        const QList<calstore::Calendar> calendars = selected.calendars().isEmpty()
                                                        ? all.value_or(QList<calstore::Calendar>())
                                                        : selected.calendars();
        for (const calstore::Calendar &calendar : calendars) {
            if (const auto identifier =
                    listIdentifierForCalendarIdentifier(calendar.calendarIdentifier))
                titles.insert(*identifier, calendar.title);
        }
        return titles;
    };
    if (const auto selected = selectedRemindersLists())
        suite.setValue(kListDict, titlesByIdentifier(*selected, getAllRemindersLists()));
    if (const auto selected = selectedEventCalendars())
        suite.setValue(kCalendarDict, titlesByIdentifier(*selected, getAllEventCalendars()));
    standard.synchronize();
}

std::optional<QByteArray> JVDB::deviceListsData() const
{
    const QVariant data = Defaults::standard().objectForKey(kListsData);
    if (data.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return data.toByteArray();
}

} // namespace jv
