// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "model/SettingsKeys.h"

#include "app/AppKeys.h"
#include "app/SettingsMigration.h"
#include "model/JVUser.h"
#include "platform/Defaults.h"

#include <QTemporaryDir>

using namespace jv;
using namespace jv::test;

using Steps = QList<int>;

// The migration of an older installation's settings, keyed by the build number of the last
// launch.
class TestSettingsMigration : public QObject
{
    Q_OBJECT

private slots:
    // stepsChangeTheSettings() writes to the settings shared by the process, so they are reset
    // after each test.
    void cleanup() { resetProcessState(); }

    // Which steps a stored version runs and what "currentVersion" holds afterwards. -1 stands
    // for a key that was never stored.
    void stepsAndStoredVersion_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<qint64>("after");
        const Steps all = {1, 2, 3, 4, 5, 6, 7, 8};
        // No step runs on a first launch, yet the number is stored, so that a later upgrade has a
        // build to count from.
        QTest::newRow("absent: first launch") << qint64(-1) << Steps() << qint64(764);
        QTest::newRow("100: no earlier settings") << qint64(100) << Steps() << qint64(764);
        QTest::newRow("101: every step") << qint64(101) << all << qint64(764);
        QTest::newRow("389: every step") << qint64(389) << all << qint64(764);
        // The first step stops exactly here: 389 still runs it, 390 starts with step 2.
        QTest::newRow("390") << qint64(390) << Steps{2, 3, 4, 5, 6, 7, 8} << qint64(764);
        QTest::newRow("630") << qint64(630) << Steps{4, 5, 6, 7, 8} << qint64(764);
        QTest::newRow("689") << qint64(689) << Steps{6, 7, 8} << qint64(764);
        QTest::newRow("720") << qint64(720) << Steps{8} << qint64(764);
        QTest::newRow("759: the last step") << qint64(759) << Steps{8} << qint64(764);
        // 759 still runs step 8 and 760 runs none, so the steps end below the current build, 764.
        QTest::newRow("760: nothing") << qint64(760) << Steps() << qint64(764);
        QTest::newRow("764: current") << qint64(764) << Steps() << qint64(764);
        // A newer build ran here: lowering the number would run the steps again after the
        // next upgrade.
        QTest::newRow("765: kept") << qint64(765) << Steps() << qint64(765);
        QTest::newRow("901: kept") << qint64(901) << Steps() << qint64(901);
    }

    void stepsAndStoredVersion()
    {
        QFETCH(qint64, stored);
        QFETCH(Steps, steps);
        QFETCH(qint64, after);
        QTemporaryDir dir;
        // Each row gets a settings file of its own in a new folder, so no number is left over from
        // the row before.
        Defaults standard(dir.filePath(QStringLiteral("standard.sqlite")));
        // For -1 nothing is written: an absent key is the case under test, not a stored negative
        // number.
        if (stored >= 0)
            standard.setInteger(AppKeys::CurrentVersion, stored);

        Steps ran;
        // The callback notes the steps as they come, so the comparison checks their order as well
        // as their choice.
        SettingsMigration::run(standard, [&](int step) { ran << step; });
        QCOMPARE(ran, steps);
        QCOMPARE(standard.integerForKey(AppKeys::CurrentVersion), after);

        // The next launch finds the stored number and runs nothing.
        ran.clear();
        SettingsMigration::run(standard, [&](int step) { ran << step; });
        QCOMPARE(ran, Steps());
        QCOMPARE(standard.integerForKey(AppKeys::CurrentVersion), after);
    }

    // The real steps, as the settings show them afterwards.
    void stepsChangeTheSettings()
    {
        resetProcessState(Wiring::All);
        JVUser &user = JVUser::shared();
        user.registerDefaults();
        Defaults &standard = Defaults::standard();
        // 388 lies between the rows 101 and 389 of the table above, which both run every step, so
        // all eight run here.
        standard.setInteger(AppKeys::CurrentVersion, 388);
        // This flag and the ones below start out opposite to what is expected after the run. A
        // step that did nothing would therefore show up.
        standard.setBool(AppKeys::HasReviewed, true);
        standard.setBool(settingsKeyName(SettingsKey::showUpdate), false);
        // No step may touch this value: it is written under its plain name here and has to read 9
        // through JVUser afterwards.
        standard.setInteger(QStringLiteral("boardDateDays"), 9);
        user.setValue(SettingsKey::v3Locations,
                      QVariantList{QVariantMap{{QStringLiteral("title"), QStringLiteral("Home")}}});
        user.setValue(SettingsKey::v3NewTaskContextualList, true);
        user.setValue(SettingsKey::v3NewTaskContextualListSmart, false);

        // Called without a callback, so the steps do their own work on the settings.
        SettingsMigration::run(standard);

        QCOMPARE(user.array(SettingsKey::v3Locations), QVariantList());
        QCOMPARE(user.integer(SettingsKey::boardDateDays), 9);
        // It was false before the run, while v3NewTaskContextualList was true.
        QCOMPARE(user.boolValue(SettingsKey::v3NewTaskContextualListSmart), true);
        QCOMPARE(standard.boolForKey(AppKeys::HasReviewed), false);
        QCOMPARE(standard.boolForKey(settingsKeyName(SettingsKey::showUpdate)), true);
        QCOMPARE(standard.integerForKey(AppKeys::CurrentVersion), 764);
        // This test stores no rules itself, so the words found here were not put there by its own
        // setup. If one of the two signs is missing, the message lists the words that were found.
        QStringList words;
        for (const QVariant &rule : user.array(SettingsKey::v3SmartAddRules))
            words << rule.toMap().value(QStringLiteral("word")).toString();
        QVERIFY2(words.contains(QStringLiteral("#")) && words.contains(QStringLiteral("@")),
                 qPrintable(words.join(u' ')));
    }
};

JV_TEST_MAIN(TestSettingsMigration)
#include "tst_settingsmigration.moc"
