// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

namespace jv {

class Defaults;

// The change trigger: after each batch of edits made on this computer it saves the one record
// "badge" (type "Badge", fields "number", whole seconds since 2001-01-01 UTC, and
// "targetIdentifier", this installation's identifier) again, so that the user's other
// computers, whose sync folder watchers see the record change, fetch. Everything lies in the
// sync folder under ".trigger/Jorvane3Zone": the zone ("zone.json"), its subscription
// ("subscriptions/Jorvane3Zone.subscription.json") and the record ("records/badge.json"), each
// written whole through a temporary file and a rename.
//
// The app-group flags "CREATEDZONE-Jorvane3Zone" and "CREATEDSUBDB-Jorvane3Zone" say that the
// zone and the subscription were made; a later start that finds one missing makes it again.
class SyncTrigger
{
public:
    static inline const QString kZoneName = QStringLiteral("Jorvane3Zone");

    explicit SyncTrigger(Defaults &appGroup);

    // Makes the zone and the subscription when the sync folder is usable.
    void prepareCloudEnvironment();
    // Saves the record; false when there is no usable sync folder or the write failed.
    bool saveBadgeRecord();

    // This installation's identifier (made and kept on first use).
    QString targetIdentifier();

    // The record's path relative to the sync folder.
    static QString recordPath();
    // The "targetIdentifier" of the record file at `path`; none when it cannot be read.
    static std::optional<QString> recordTarget(const QString &path);

private:
    static std::optional<QString> zoneFolder();
    bool writeJson(const QString &path, const QByteArray &data);

    Defaults &m_defaults;
};

} // namespace jv
