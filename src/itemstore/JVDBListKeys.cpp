// SPDX-License-Identifier: GPL-3.0-or-later

// The list and calendar keys of the shared suite: the lists, their order, the hidden lists and
// calendars and the identifier map, which survive a restart and are read by the extensions.

#include "itemstore/ItemStoreLog.h"
#include "itemstore/JVDB.h"
#include "itemstore/ListKeyValues.h"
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
    std::optional<QByteArray> listsData;
    if (preferDeviceCopy)
        listsData = deviceListsData();
    if (!listsData || listsData->isEmpty()) {
        const QVariant shared = suite.objectForKey(kListsData);
        if (shared.typeId() == QMetaType::QByteArray)
            listsData = shared.toByteArray();
    }
    if (listsData) {
        if (const std::optional<QList<List>> lists = listFromDictionary(*listsData))
            m_listsArray = *lists;
    }
    if (const auto order = SettingsValue::textList(suite.objectForKey(kListOrder)))
        m_listOrder = *order;
    if (const auto excluded = SettingsValue::textList(suite.objectForKey(kExcludedLists)))
        m_calendars.excludedLists = *excluded;
    if (const auto excluded = SettingsValue::textList(suite.objectForKey(kExcludedCalendars)))
        m_calendars.excludedCalendars = *excluded;
    if (const auto connected = ListKeyValues::descriptionMap(suite.objectForKey(kConnectedLists)))
        m_calendars.connectedLists = *connected;
    if (const auto connected =
            ListKeyValues::descriptionMap(suite.objectForKey(kConnectedCalendars)))
        m_calendars.connectedCalendars = *connected;
    if (const auto identifiers = ListKeyValues::textMap(suite.objectForKey(kCalendarIdentifiers)))
        m_calendars.calendarIdentifiers = *identifiers;
}

void JVDB::saveLists()
{
    Defaults &suite = JVUser::shared().defaults();
    Defaults &standard = Defaults::standard();
    // Lists that cannot be archived are not written: empty data would lose the stored lists
    // at the next start.
    const QByteArray listsData = listDictionary(m_listsArray);
    if (!listsData.isEmpty()) {
        suite.setValue(kListsData, listsData);
        standard.setValue(kListsData, listsData);
    } else {
        qCWarning(lcItemStore, "the lists could not be archived and were not saved");
    }
    suite.setValue(kListOrder, m_listOrder);
    suite.setValue(kExcludedLists, m_calendars.excludedLists);
    suite.setValue(kExcludedCalendars, m_calendars.excludedCalendars);
    suite.setValue(kConnectedLists, ListKeyValues::variantMap(m_calendars.connectedLists));
    suite.setValue(kConnectedCalendars, ListKeyValues::variantMap(m_calendars.connectedCalendars));
    suite.setValue(kCalendarIdentifiers,
                   ListKeyValues::variantMap(m_calendars.calendarIdentifiers));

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
