// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Helpers of the preferences tests: a fresh install of the settings, a record of the uploads
// and of what the panes asked of the application.

#include "itemstore/ItemStoreTestSupport.h"

#include "model/JVUser.h"
#include "model/SyncServices.h"
#include "preferences/PrefRow.h"
#include "preferences/PrefRows.h"
#include "preferences/PreferencesServices.h"

namespace jv::test {

class RecordingSync : public SyncServices
{
public:
    void uploadOthers() override { calls << QStringLiteral("others"); }
    void uploadBadge() override { calls << QStringLiteral("badge"); }
    void uploadAppearance() override { calls << QStringLiteral("appearance"); }
    QStringList calls;
};

class RecordingPreferences : public PreferencesServices
{
public:
    void clearBadge() override { calls << QStringLiteral("clearBadge"); }
    void recountBadge() override { calls << QStringLiteral("recountBadge"); }
    void scheduleNotifications(bool clear) override
    {
        calls << QStringLiteral("schedule:%1").arg(clear);
    }
    void removeScheduledNotifications(bool clear) override
    {
        calls << QStringLiteral("remove:%1").arg(clear);
    }
    void stopMonitoringRegions() override { calls << QStringLiteral("stopRegions"); }
    bool locationServicesAvailable() override { return location; }
    void removeTodayNotices() override { calls << QStringLiteral("removeTodayNotices"); }
    int playSound(const QString &name) override
    {
        calls << QStringLiteral("play:") + name;
        return ++lastSound;
    }
    void stopSound(int id) override { calls << QStringLiteral("stop:%1").arg(id); }
    bool registerHotKey(int hotKey) override
    {
        calls << QStringLiteral("hotKey:%1").arg(hotKey);
        return !refuseHotKeys;
    }
    QStringList calls;
    bool location = true;
    bool refuseHotKeys = false;
    int lastSound = 0;
};

// A fresh install with recording services; they go again with the fixture.
class PreferencesFixture
{
public:
    PreferencesFixture()
    {
        clearStoredSettings();
        JVUser::shared().registerDefaults();
        SyncServices::install(sync);
        PreferencesServices::install(services);
    }
    ~PreferencesFixture()
    {
        SyncServices::install(nullptr);
        PreferencesServices::install(nullptr);
        clearStoredSettings();
    }

    static void setAutoSync(bool on) { JVUser::shared().setValue(SettingsKey::v3AutoSync, on); }
    // What the suite's file holds (nothing registered) for the key, as another program reads it.
    static QVariant storedValue(SettingsKey key)
    {
        Defaults file(JVUser::shared().defaults().filePath());
        file.synchronize();
        return file.objectForKey(settingsKeyName(key));
    }
    // Every key the suite's file holds.
    static QStringList storedKeys()
    {
        Defaults file(JVUser::shared().defaults().filePath());
        file.synchronize();
        return file.dictionaryRepresentation().keys();
    }

    ProcessStateGuard guard;
    std::shared_ptr<RecordingSync> sync = std::make_shared<RecordingSync>();
    std::shared_ptr<RecordingPreferences> services = std::make_shared<RecordingPreferences>();
};

inline const PrefRow &rowNamed(const QList<PrefRow> &rows, const QString &name)
{
    for (const PrefRow &row : rows) {
        if (row.name == name)
            return row;
    }
    qFatal("no row %s", qPrintable(name));
}

} // namespace jv::test
