// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "window/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace jv;

// Windows open whole on their screen: no larger than its available area, moved inside it.
class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void fitted_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        const QRect wide(0, 0, 1600, 1000);
        const QRect small(0, 0, 1280, 800);
        QTest::newRow("fits: stays")
            << QRect(100, 80, 700, 600) << wide << QRect(100, 80, 700, 600);
        // The frame would end at 600 + 600 = 1200, past 1000, so its top moves to 1000 - 600 =
        // 400.
        QTest::newRow("below the bottom: moved up")
            << QRect(100, 600, 700, 600) << wide << QRect(100, 400, 700, 600);
        // Shrinking alone is not enough: 800 high from y 80 would end at 880, so the top has to
        // move to 0 as well.
        QTest::newRow("taller than the screen: shrunk")
            << QRect(100, 80, 700, 1100) << small << QRect(100, 0, 700, 800);
        QTest::newRow("past the right edge and above the top")
            << QRect(1000, -50, 500, 300) << small << QRect(780, 0, 500, 300);
        // The available area need not start at 0,0; a frame above its top is moved to y 32, not to
        // 0.
        QTest::newRow("a panel on top: below it")
            << QRect(0, 0, 400, 300) << QRect(0, 32, 1280, 768) << QRect(0, 32, 400, 300);
        // Both axes are bounded by this screen's own origin: x rises from 1500 to 1600, and y
        // falls to 800 - 600 = 200.
        QTest::newRow("second screen to the right")
            << QRect(1500, 700, 800, 600) << QRect(1600, 0, 1280, 800)
            << QRect(1600, 200, 800, 600);
    }

    void fitted()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        QCOMPARE(ScreenFit::fitted(frame, available), expected);
    }

    void clampedLeavesRoomForTheFrame()
    {
        const QRect small(0, 0, 1280, 800);
        // The last argument is room kept for the window frame: 800 - 30 leaves 770 for the height,
        // while 900 is within 1280 - 2. Without it the whole area can be used, as the next check
        // shows.
        QCOMPARE(ScreenFit::clamped(QSize(900, 1000), small, QSize(2, 30)), QSize(900, 770));
        QCOMPARE(ScreenFit::clamped(QSize(1400, 500), small), QSize(1280, 500));
    }

    // A window given a size larger than its screen, fixed or not, opens whole on it.
    void aWindowOpensWholeOnItsScreen_data()
    {
        QTest::addColumn<bool>("fixed");
        QTest::newRow("resizable") << false;
        QTest::newRow("fixed size") << true;
    }

    void aWindowOpensWholeOnItsScreen()
    {
        QFETCH(bool, fixed);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        const QSize large = available.size() + QSize(300, 400);
        // A fixed size sets the minimum and maximum alike, so a plain resize could not shrink this
        // window; its limits have to change too.
        if (fixed)
            window.setFixedSize(large);
        else
            window.resize(large);
        window.move(available.topLeft() + QPoint(200, 300));
        ScreenFit::keepOnScreen(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // frameGeometry() includes the title bar and borders, so content that fits on its own is
        // not enough here.
        QVERIFY2(available.contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())));
    }
};

JV_TEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
