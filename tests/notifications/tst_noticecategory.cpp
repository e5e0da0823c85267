// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "notifications/NoticeCategory.h"
#include "notifications/NotificationSounds.h"

using namespace jv;

// Checks the buttons of a task notice, the snooze lengths behind them and the names of the sounds.
// Several functions under test come in two forms, one that takes its values as arguments and one
// that reads JVUser, which all tests here share. The data-driven tests mostly use the first form;
// buttonsFollowTheSettings() stores settings and follows them through to the button titles and to
// the minutes an action stands for.
class TestNoticeCategory : public QObject
{
    Q_OBJECT

private slots:
    // Needed before the first test: the snooze lengths 10 and 60 expected further down are not
    // stored by any test.
    void initTestCase() { JVUser::shared().registerDefaults(); }
    // Qt Test runs this after each row too, so a stored snooze length or sound does not carry over
    // into the next check.
    void cleanup()
    {
        for (SettingsKey key : {SettingsKey::notificationsSnooze, SettingsKey::notificationsSnooze2,
                                SettingsKey::notificationsSnooze3, SettingsKey::notificationsSound})
            JVUser::shared().remove(key);
    }

    void snoozeTitles_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("title");
        QTest::newRow("1") << 1 << QStringLiteral("Snooze (1 Minute)");
        QTest::newRow("10") << 10 << QStringLiteral("Snooze (10 Minutes)");
        QTest::newRow("60") << 60 << QStringLiteral("Snooze (1 Hour)");
        // Hours are used for whole hours alone: 60 and 120 become 1 and 2 hours, while 90 stays in
        // minutes.
        QTest::newRow("90") << 90 << QStringLiteral("Snooze (90 Minutes)");
        QTest::newRow("120") << 120 << QStringLiteral("Snooze (2 Hours)");
    }
    void snoozeTitles()
    {
        QFETCH(int, minutes);
        QFETCH(QString, title);
        QCOMPARE(snoozeButtonTitle(minutes), title);
    }

    void buttons_data()
    {
        QTest::addColumn<QList<int>>("lengths");
        QTest::addColumn<QStringList>("identifiers");
        QTest::newRow("defaults") << QList<int>{10, 30, 60}
                                  << QStringList{"completeAction", "snoozeAction1", "snoozeAction2",
                                                 "snoozeAction3"};
        // A length of 0 removes its button, but the others keep their numbers. The third must
        // remain "snoozeAction3", because the number leads back to the setting that holds its
        // length.
        QTest::newRow("second off")
            << QList<int>{10, 0, 60}
            << QStringList{"completeAction", "snoozeAction1", "snoozeAction3"};
        QTest::newRow("all off") << QList<int>{0, 0, 0} << QStringList{"completeAction"};
    }
    void buttons()
    {
        QFETCH(QList<int>, lengths);
        QFETCH(QStringList, identifiers);
        const QList<NoticeButton> buttons = taskCategoryButtons(lengths[0], lengths[1], lengths[2]);
        QStringList found;
        for (const NoticeButton &button : buttons)
            found.append(button.identifier);
        QCOMPARE(found, identifiers);
        QCOMPARE(buttons.first().title, QStringLiteral("Completed"));
    }

    void buttonsFollowTheSettings()
    {
        // Index 3 is the third snooze button, as index 0 is the complete button.
        QCOMPARE(taskCategoryButtons().at(3).title, QStringLiteral("Snooze (1 Hour)"));
        JVUser::shared().setValue(SettingsKey::notificationsSnooze2, 0);
        JVUser::shared().setValue(SettingsKey::notificationsSnooze3, 120);
        const QList<NoticeButton> buttons = taskCategoryButtons();
        // The complete button and two snoozes: the second is now off, which moves the third up to
        // index 2.
        QCOMPARE(buttons.size(), 3);
        QCOMPARE(buttons.at(2), (NoticeButton{QStringLiteral("snoozeAction3"),
                                              QStringLiteral("Snooze (2 Hours)")}));
        // The -1 is a value no setting here has, so a missing result cannot pass for a length.
        QCOMPARE(snoozeMinutesForAction(QStringLiteral("snoozeAction3")).value_or(-1), qint64(120));
        // A button that is switched off is still a known action and gives 0, whereas
        // "completeAction" below is no snooze and gives no value.
        QCOMPARE(snoozeMinutesForAction(QStringLiteral("snoozeAction2")).value_or(-1), qint64(0));
        QCOMPARE(snoozeMinutesForAction(QStringLiteral("snoozeAction1")).value_or(-1), qint64(10));
        QVERIFY(!snoozeMinutesForAction(QStringLiteral("completeAction")));
    }

    void noticeSounds_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << QStringLiteral("Notify");
        QTest::newRow("1") << 1 << QStringLiteral("Notify_A_5");
        QTest::newRow("2") << 2 << QStringLiteral("Notify_A_10");
        QTest::newRow("3") << 3 << QStringLiteral("Notify2");
        QTest::newRow("4") << 4 << QStringLiteral("Notify3");
        QTest::newRow("5") << 5 << QStringLiteral("Notify_B_5");
        QTest::newRow("6") << 6 << QStringLiteral("Notify_B_10");
        // 7 and -1 lie just outside the known settings 0 to 6 and fall back to the sound of
        // setting 0.
        QTest::newRow("7") << 7 << QStringLiteral("Notify");
        QTest::newRow("-1") << -1 << QStringLiteral("Notify");
    }
    void noticeSounds()
    {
        QFETCH(int, setting);
        QFETCH(QString, name);
        QCOMPARE(notificationSoundName(setting), name);
        JVUser::shared().setValue(SettingsKey::notificationsSound, setting);
        // Called without an argument, so it has to pick up the setting stored on the line above.
        QCOMPARE(notificationSoundFileName(), name + QStringLiteral(".wav"));
    }

    void soundEffects()
    {
        // The position in this list is the number of the effect, so the order is part of what is
        // checked.
        const QStringList expected{"Notify", "Add_Pull", "Add_Done", "Check",  "Clear",
                                   "Move",   "Reveal",   "General",  "Delete", "Hide"};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(soundEffectName(i), expected.at(i));
        // The first number past the ten names; like -1, it gives an empty name and not a fallback
        // sound.
        QVERIFY(soundEffectName(10).isEmpty());
        QVERIFY(soundEffectName(-1).isEmpty());
    }
};

JV_TEST_MAIN(TestNoticeCategory)
#include "tst_noticecategory.moc"
