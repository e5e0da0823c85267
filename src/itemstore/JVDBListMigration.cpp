// SPDX-License-Identifier: GPL-3.0-or-later

// The list storage of earlier versions: the connected lists and calendars keyed by this Mac's
// calendar identifiers ("connectedLists", "connectedCalendars") and the hidden ones as records
// ("jvExcludedListsData", "jvExcludedCalendarsData"), converted to the tables keyed by list
// identifier. The new keys are written before the old ones are removed, so an interruption
// in between loses nothing: the next start migrates again.

#include "itemstore/ItemStoreSyncServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/ListKeyValues.h"
#include "itemstore/PerformScheduler.h"
#include "itemstore/SyncWriterServices.h"
#include "model/DerivedSettings.h"
#include "model/JVUser.h"
#include "model/ListDictionary.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"

namespace jv {

namespace {

const QString kIdentifier = QStringLiteral("jvIdentifier");
const QString kUploadAfterMigration = QStringLiteral("uploadListsAfterMigration");

struct Record
{
    QString identifier;
    CalendarDescription description;
};

std::optional<Record> recordOf(const QMap<QString, QString> &record)
{
    using namespace CalendarDescriptions;
    if (!record.contains(kIdentifier) || !record.contains(kTitle) || !record.contains(kTypeString))
        return std::nullopt;
    CalendarDescription description{{kTitle, record.value(kTitle)},
                                    {kTypeString, record.value(kTypeString)}};
    if (record.contains(kColorHash))
        description.insert(kColorHash, record.value(kColorHash));
    return Record{record.value(kIdentifier), description};
}

// One older table of connected calendars, its hidden records, and where they go.
struct OlderTable
{
    QString connectedKey;
    QString hiddenKey;
    QMap<QString, CalendarDescription> &connected;
    QStringList &hidden;
};

// Converts one older table (and its hidden records) into its `connected`, `hidden` and the
// identifier map. The keys read are noted for removal once the new keys are saved.
void migrateTable(Defaults &suite, const OlderTable &source,
                  QMap<QString, QString> &calendarIdentifiers, QStringList &keysRead)
{
    const QString &connectedKey = source.connectedKey;
    const QString &hiddenKey = source.hiddenKey;
    QMap<QString, CalendarDescription> &connected = source.connected;
    QStringList &hidden = source.hidden;
    const std::optional<QMap<QString, CalendarDescription>> older =
        ListKeyValues::descriptionMap(suite.objectForKey(connectedKey));
    if (!older)
        return;
    QMap<QString, CalendarDescription> table;
    for (auto it = older->cbegin(); it != older->cend(); ++it) {
        const std::optional<Record> record = recordOf(it.value());
        if (!record)
            continue;
        table.insert(record->identifier, record->description);
        calendarIdentifiers.insert(record->identifier, it.key());
    }
    if (const auto hiddenRecords = ListKeyValues::descriptionMap(suite.objectForKey(hiddenKey))) {
        QStringList identifiers;
        for (const CalendarDescription &entry : *hiddenRecords) {
            const std::optional<Record> record = recordOf(entry);
            if (!record)
                continue;
            bool known = false;
            for (const CalendarDescription &description : std::as_const(table))
                known = known || description == record->description;
            if (!known)
                table.insert(record->identifier, record->description);
            identifiers.append(record->identifier);
        }
        hidden = identifiers;
        keysRead.append(hiddenKey);
    }
    connected = table;
    keysRead.append(connectedKey);
}

} // namespace

bool JVDB::needsListMigration() const
{
    const Defaults &suite = JVUser::shared().defaults();
    return suite.objectForKey(settingsKeyName(SettingsKey::jvListsData)).typeId() ==
               QMetaType::QByteArray &&
           ListKeyValues::descriptionMap(
               suite.objectForKey(settingsKeyName(SettingsKey::connectedLists)));
}

void JVDB::migrateLists()
{
    Defaults &suite = JVUser::shared().defaults();
    const QVariant listsData = suite.objectForKey(settingsKeyName(SettingsKey::jvListsData));
    if (listsData.typeId() != QMetaType::QByteArray ||
        !ListKeyValues::descriptionMap(
            suite.objectForKey(settingsKeyName(SettingsKey::connectedLists))))
        return;
    if (const std::optional<QList<List>> lists = listFromDictionary(listsData.toByteArray()))
        m_listsArray = *lists;

    QStringList keysRead;
    migrateTable(suite,
                 {QStringLiteral("connectedLists"), QStringLiteral("jvExcludedListsData"),
                  m_calendars.connectedLists, m_calendars.excludedLists},
                 m_calendars.calendarIdentifiers, keysRead);
    migrateTable(suite,
                 {QStringLiteral("connectedCalendars"), QStringLiteral("jvExcludedCalendarsData"),
                  m_calendars.connectedCalendars, m_calendars.excludedCalendars},
                 m_calendars.calendarIdentifiers, keysRead);
    if (const auto order =
            SettingsValue::textList(suite.objectForKey(settingsKeyName(SettingsKey::jvListOrder))))
        m_listOrder = *order;
    syncListsWithCalendars();

    {
        // The older keys in their new form: nothing the user changed.
        const DerivedSettings derived;
        saveLists();
    }
    for (const QString &key : std::as_const(keysRead))
        suite.removeObjectForKey(key);

    if (ItemStoreSyncServices::shared().downloadedAllCloudFiles()) {
        if (JVUser::shared().boolValue(SettingsKey::v3AutoSync))
            SyncWriterServices::shared().uploadLists();
        return;
    }
    m_isMigrated = true;
    PerformScheduler::shared().perform(this, kUploadAfterMigration, 3.0,
                                       [this] { uploadListsAfterMigration(); });
}

void JVDB::uploadListsAfterMigration()
{
    if (!ItemStoreSyncServices::shared().downloadedAllCloudFiles()) {
        PerformScheduler::shared().perform(this, kUploadAfterMigration, 3.0,
                                           [this] { uploadListsAfterMigration(); });
        return;
    }
    if (JVUser::shared().boolValue(SettingsKey::v3AutoSync)) {
        saveLists();
        SyncWriterServices::shared().uploadLists();
    }
    m_isMigrated = false;
}

} // namespace jv
