// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/DeviceDefaults.h"
#include "model/RegisteredDefaults.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace jv;

namespace {

// Builds one side of the comparison with the registered maps: filters the key list by domain and
// sorts the names, so the order of the key list has no effect. Duplicates stay in, so a name
// listed twice makes the comparison fail.
QStringList namesIn(SettingsDomain domain)
{
    QStringList names;
    const QList<SettingsKey> keys = allSettingsKeys();
    for (const SettingsKey key : keys) {
        if (settingsDomain(key) == domain)
            names.append(settingsKeyName(key));
    }
    names.sort();
    return names;
}

QStringList sortedKeys(const QVariantMap &map)
{
    QStringList keys = map.keys();
    keys.sort();
    return keys;
}

} // namespace

// Checks that three views of the settings agree: the key constants with their names and domains,
// the maps of registered defaults, and the notifier that turns writes to a store into keys. The
// key lists are walked in loops, so a new constant is covered without a change here. Only the
// signal test writes, and it does so in stores of its own.
class TestSettingsKeys : public QObject
{
    Q_OBJECT

private slots:
    // A named key for every registered setting and none more, in the domain it is registered
    // in; the names are the stored keys, so stored values keep their meaning.
    void namesAreTheRegisteredKeys()
    {
        // Comparing whole sorted lists catches a key without a default, a default without a key,
        // and a key placed in the wrong domain.
        QCOMPARE(namesIn(SettingsDomain::Shared), sortedKeys(registeredSharedDefaults()));
        QCOMPARE(namesIn(SettingsDomain::Device), sortedKeys(DeviceDefaults::localDefaults()));
        // The comparisons above would still hold if a key and its default were renamed together.
        // These literals pin the stored spelling, including the case of the first letter, which
        // differs between the two names.
        QCOMPARE(settingsKeyName(SettingsKey::v3AutoSync), QStringLiteral("v3AutoSync"));
        QCOMPARE(settingsKeyName(SettingsKey::CloudTriggerOn), QStringLiteral("CloudTriggerOn"));
    }

    void namesLeadBackToTheirKey()
    {
        const QList<SettingsKey> keys = allSettingsKeys();
        for (const SettingsKey key : keys) {
            // The round trip uses the key's own domain, since a name is looked up within one
            // domain. An empty result fails too, as it differs from an optional holding the key.
            const QString name = settingsKeyName(key);
            QCOMPARE(settingsKeyForName(name, settingsDomain(key)), std::optional(key));
        }
    }

    // Keys stored without a registered value have a constant of their own, but no registered
    // value, no name lookup and no change signal: reading them stays as it was.
    void unregisteredKeys()
    {
        const QList<SettingsKey> unregistered = unregisteredSettingsKeys();
        // These checks also keep the loop below from passing over an empty list without testing
        // anything.
        QVERIFY(unregistered.contains(SettingsKey::focusFilterActive));
        QVERIFY(unregistered.contains(SettingsKey::showCompleted));
        QCOMPARE(settingsKeyName(SettingsKey::jorvaneData), QStringLiteral("jorvaneData"));
        QCOMPARE(settingsDomain(SettingsKey::focusFilterActive), SettingsDomain::Shared);
        QCOMPARE(settingsDomain(SettingsKey::showCompleted), SettingsDomain::Device);
        const QVariantMap shared = registeredSharedDefaults();
        const QVariantMap device = DeviceDefaults::localDefaults();
        for (const SettingsKey key : unregistered) {
            const QString name = settingsKeyName(key);
            QVERIFY2(!isRegisteredSetting(key), qPrintable(name));
            QVERIFY2(!shared.contains(name) && !device.contains(name), qPrintable(name));
            // The lookup asks in the key's own domain, so an empty result comes from the missing
            // registration and not from a wrong domain.
            QVERIFY2(!settingsKeyForName(name, settingsDomain(key)), qPrintable(name));
        }
        // The converse of the loop above: together they show that no key is in both lists.
        for (const SettingsKey key : allSettingsKeys())
            QVERIFY(isRegisteredSetting(key));
    }

    // Each stored name belongs to one constant.
    void namesAreUnique()
    {
        // Names from both lists and both domains are pooled, so a name used once in each domain
        // counts as a duplicate as well.
        QStringList names;
        for (const SettingsKey key : allSettingsKeys() + unregisteredSettingsKeys())
            names.append(settingsKeyName(key));
        const qsizetype count = names.size();
        names.removeDuplicates();
        QCOMPARE(names.size(), count);
    }

    void lookupByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<SettingsDomain>("domain");
        QTest::addColumn<std::optional<SettingsKey>>("expected");
        QTest::newRow("shared") << QStringLiteral("next5Weeks") << SettingsDomain::Shared
                                << std::optional(SettingsKey::next5Weeks);
        QTest::newRow("device") << QStringLiteral("syncThemes") << SettingsDomain::Device
                                << std::optional(SettingsKey::syncThemes);
        // The name from the first row, asked in the other domain, finds nothing: name and domain
        // have to match together.
        QTest::newRow("shared key in the device domain")
            << QStringLiteral("next5Weeks") << SettingsDomain::Device
            << std::optional<SettingsKey>();
        QTest::newRow("case matters") << QStringLiteral("V3AutoSync") << SettingsDomain::Shared
                                      << std::optional<SettingsKey>();
        QTest::newRow("stored but not registered")
            << QStringLiteral("focusFilterActive") << SettingsDomain::Shared
            << std::optional<SettingsKey>();
    }

    void lookupByName()
    {
        QFETCH(QString, name);
        QFETCH(SettingsDomain, domain);
        QFETCH(std::optional<SettingsKey>, expected);
        QCOMPARE(settingsKeyForName(name, domain), expected);
    }

    // Each write of a registered key is reported once, by its key, and only from its domain.
    void changesArriveAsTypedSignals()
    {
        // Declared before the stores, so it is destroyed after them and the database files outlive
        // their users. The notifier, built on both stores, is destroyed before they are.
        QTemporaryDir folder;
        Defaults shared(folder.filePath(QStringLiteral("shared.sqlite")));
        Defaults device(folder.filePath(QStringLiteral("device.sqlite")));
        SettingsChangeNotifier notifier(shared, device);
        QList<SettingsKey> seen;
        // The list is compared without running the event loop, so the notifier has to emit during
        // the write itself.
        connect(&notifier, &SettingsChangeNotifier::changed, this,
                [&seen](SettingsKey key) { seen.append(key); });

        // Six operations give three reports: this write, syncLists on the device store, and the
        // final removal. The three between them use the wrong store or an unregistered name.
        shared.setInteger(QStringLiteral("v3StartWeek"), 2);
        device.setBool(QStringLiteral("syncLists"), false);
        shared.setBool(QStringLiteral("syncLists"), false);        // a device key, shared
        device.setInteger(QStringLiteral("v3StartWeek"), 3);       // a shared key, on device
        shared.setBool(QStringLiteral("focusFilterActive"), true); // not registered
        // Removing a stored value counts as a change, which is why v3StartWeek is expected twice.
        shared.removeObjectForKey(QStringLiteral("v3StartWeek"));

        QCOMPARE(seen, (QList<SettingsKey>{SettingsKey::v3StartWeek, SettingsKey::syncLists,
                                           SettingsKey::v3StartWeek}));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output is included below, after the
// class definition it needs.
JV_TEST_MAIN(TestSettingsKeys)
#include "tst_settingskeys.moc"
