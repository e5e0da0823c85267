// SPDX-License-Identifier: GPL-3.0-or-later

#include "sync/SyncTrigger.h"

#include "model/SettingsKeys.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "sync/SyncFolder.h"
#include "sync/SyncLog.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace jv {

namespace {

// Keeps a few JSON files in the sync folder that stand for a zone, a subscription and one record.
// prepareCloudEnvironment makes the first two and notes each in a settings flag, while
// saveBadgeRecord rewrites the record and recordTarget reads the identifier back out of one. The
// writes go through writeJson, which makes the parent folder first. Paths start from zoneFolder,
// and without a usable sync folder nothing is written.
const QString kZoneFile = QStringLiteral("zone.json");

QString subscriptionId()
{
    return SyncTrigger::kZoneName + QStringLiteral(".subscription");
}

QString subscriptionFile()
{
    return QStringLiteral("subscriptions/") + subscriptionId() + QStringLiteral(".json");
}

const QString &createdZoneKey()
{
    static const QString key = QStringLiteral("CREATEDZONE-") + SyncTrigger::kZoneName;
    return key;
}

const QString &createdSubscriptionKey()
{
    static const QString key = QStringLiteral("CREATEDSUBDB-") + SyncTrigger::kZoneName;
    return key;
}

} // namespace

SyncTrigger::SyncTrigger(Defaults &appGroup)
    : m_defaults(appGroup)
{}

std::optional<QString> SyncTrigger::zoneFolder()
{
    // Asked anew on each call, so a folder that becomes usable or unusable later is noticed
    // without a restart.
    const std::optional<QString> root = SyncFolder::usable();
    if (!root)
        return std::nullopt;
    return *root + QStringLiteral("/.trigger/") + kZoneName;
}

QString SyncTrigger::recordPath()
{
    // The same place as the path saveBadgeRecord builds from zoneFolder, but relative to the sync
    // folder; the two are spelled out separately and must change together.
    return QStringLiteral(".trigger/") + kZoneName + QStringLiteral("/records/badge.json");
}

bool SyncTrigger::writeJson(const QString &path, const QByteArray &data)
{
    if (!Paths::ensureFolder(QFileInfo(path).absolutePath())) {
        qCWarning(lcSync, "Failed to create the trigger folder for %s", qPrintable(path));
        return false;
    }
    FileResult result = AtomicFile::write(path, data, FileStamp::of(path));
    // A conflict is tried once more with a stamp taken afresh, since the first stamp no longer
    // fits the file. A second conflict is logged and returned as a failure like any other error.
    if (result.error == FileResult::Error::Conflict)
        result = AtomicFile::write(path, data, FileStamp::of(path));
    if (!result.ok()) {
        qCWarning(lcSync, "Failed to write %s: %s", qPrintable(path),
                  qPrintable(result.description));
        return false;
    }
    return true;
}

void SyncTrigger::prepareCloudEnvironment()
{
    const std::optional<QString> folder = zoneFolder();
    if (!folder)
        return;
    const QString zonePath = *folder + QLatin1Char('/') + kZoneFile;
    // The flag alone is not believed. With the flag set but zone.json gone, it is cleared here,
    // the block below writes the file and then sets the flag again, all in one call.
    if (m_defaults.boolForKey(createdZoneKey())) {
        qCDebug(lcSync, "Already have custom zone, skipping creation but checking if zone "
                        "really exists");
        if (!QFileInfo::exists(zonePath)) {
            qCWarning(lcSync, "Custom zone reported as existing, but it doesn't exist. Creating.");
            m_defaults.setBool(createdZoneKey(), false);
        }
    }
    if (!m_defaults.boolForKey(createdZoneKey())) {
        const QJsonObject zone{{QStringLiteral("zoneName"), kZoneName},
                               {QStringLiteral("ownerName"), QStringLiteral("__defaultOwner__")}};
        if (!writeJson(zonePath, QJsonDocument(zone).toJson())) {
            qCWarning(lcSync, "Failed to create custom CloudKit zone: %s", qPrintable(zonePath));
            // Leaving here keeps the flag unset, so the next call tries again, and no subscription
            // is written for a zone that could not be made.
            return;
        }
        // Set only after the write succeeded; set earlier, it would claim a zone that a failed
        // write never made.
        m_defaults.setBool(createdZoneKey(), true);
    }
    const QString subscriptionPath = *folder + QLatin1Char('/') + subscriptionFile();
    // The same check as for the zone, with its own flag: a missing subscription is made again
    // without rewriting a zone that is still there.
    if (m_defaults.boolForKey(createdSubscriptionKey())) {
        qCDebug(lcSync, "Already subscribed to private database changes, skipping subscription "
                        "but checking if it really exists");
        if (!QFileInfo::exists(subscriptionPath)) {
            qCWarning(lcSync,
                      "Private subscription reported as existing, but it doesn't exist. Creating.");
            m_defaults.setBool(createdSubscriptionKey(), false);
        }
    }
    if (!m_defaults.boolForKey(createdSubscriptionKey())) {
        const QJsonObject subscription{{QStringLiteral("subscriptionID"), subscriptionId()},
                                       {QStringLiteral("zoneName"), kZoneName},
                                       {QStringLiteral("recordType"), QStringLiteral("Badge")},
                                       {QStringLiteral("shouldSendContentAvailable"), true}};
        if (!writeJson(subscriptionPath, QJsonDocument(subscription).toJson())) {
            qCWarning(lcSync, "Failed to create private CloudKit subscription: %s",
                      qPrintable(subscriptionPath));
            return;
        }
        m_defaults.setBool(createdSubscriptionKey(), true);
    }
    qCDebug(lcSync, "Cloud environment preparation done");
}

QString SyncTrigger::targetIdentifier()
{
    const QString key = settingsKeyName(SettingsKey::targetIdentifier);
    QString identifier = m_defaults.stringForKey(key);
    // An empty stored value counts as none and is replaced. The new one is stored before it is
    // returned, so later calls give the same identifier.
    if (identifier.isEmpty()) {
        identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        m_defaults.setString(key, identifier);
    }
    return identifier;
}

bool SyncTrigger::saveBadgeRecord()
{
    const std::optional<QString> folder = zoneFolder();
    if (!folder)
        return false;
    // The time gives the record new content on a later save even though its name and identifier
    // stay the same.
    const QJsonObject record{
        {QStringLiteral("recordType"), QStringLiteral("Badge")},
        {QStringLiteral("recordName"), QStringLiteral("badge")},
        {QStringLiteral("number"), toReferenceSeconds(Clock::currentDateTime())},
        {QStringLiteral("targetIdentifier"), targetIdentifier()}};
    return writeJson(*folder + QStringLiteral("/records/badge.json"),
                     QJsonDocument(record).toJson(QJsonDocument::Compact));
}

std::optional<QString> SyncTrigger::recordTarget(const QString &path)
{
    // A record of the synced folder: a regular file of a few bytes, never a link or a device.
    const RegularFile::Content file = RegularFile::read(path, 64 * 1024);
    // Unreadable files, malformed JSON, a top level other than an object and a missing or
    // non-string identifier all give none. An empty string is still a string and is returned as
    // such.
    if (!file.data)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*file.data);
    if (!document.isObject())
        return std::nullopt;
    const QJsonValue target = document.object().value(QStringLiteral("targetIdentifier"));
    if (!target.isString())
        return std::nullopt;
    return target.toString();
}

} // namespace jv
