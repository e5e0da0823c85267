// SPDX-License-Identifier: GPL-3.0-or-later

// The shortcut sheet's recorders with the real key grabs of the X server: a combination
// recorded for "Bring App to Front" is grabbed at once and a press of it (xdotool) reaches the
// hot key; the same combination in the other recorder is taken. Runs on an X server only:
//   JV_TEST_KEEP_PLATFORM=1 QT_QPA_PLATFORM=xcb xvfb-run -a tests/tst_preferenceshotkeys
// and skips elsewhere (the offscreen platform grabs no keys).

#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "app/HotKeyCenter.h"
#include "app/HotKeyRegistry.h"
#include "app/PreferencesWindowServices.h"
#include "platform/Defaults.h"
#include "preferences/PrefShortcutDialog.h"

#include <QGuiApplication>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

using namespace jv;

class TestPreferencesHotKeys : public QObject
{
    Q_OBJECT

private slots:
    void recordedCombinationIsGrabbedAtOnce()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !HotKeyCenter::isAvailable())
            QSKIP("needs an X server (see the head of this file)");
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is missing");
        test::resetProcessState(test::Wiring::All);
        PreferencesWindowServices::installOnce();
        PrefShortcutDialog sheet;
        const QKeySequence combination(Qt::CTRL | Qt::ALT | Qt::Key_K);
        QVERIFY(sheet.record(1, combination));
        QVERIFY(HotKeyRegistry::shared().isRegistered(1));

        QSignalSpy pressed(&HotKeyCenter::shared(), &HotKeyCenter::activated);
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("key"), QStringLiteral("ctrl+alt+k")});
        QTRY_VERIFY_WITH_TIMEOUT(!pressed.isEmpty(), 10000);
        QCOMPARE(pressed.first().first().toString(), QStringLiteral("Jorvane3"));

        // The other recorder cannot take it: nothing stored, nothing grabbed twice.
        QVERIFY(!sheet.record(2, combination));
        QVERIFY(!PrefShortcutDialog::stored(2).isValid());
        QVERIFY(!HotKeyRegistry::shared().isRegistered(2));
        QVERIFY(!sheet.refusal()->isHidden());

        QVERIFY(sheet.record(1, QKeySequence()));
        QVERIFY(!HotKeyRegistry::shared().isRegistered(1));
        test::resetProcessState();
    }
};

JV_TEST_MAIN(TestPreferencesHotKeys)
#include "tst_preferenceshotkeys.moc"
