// SPDX-License-Identifier: GPL-3.0-or-later

#include "WidgetHostDriver.h"
#include "testmain/PixelContrast.h"
#include "testmain/TestMain.h"

#include "extensions/widgets/WidgetConfigureDialog.h"
#include "extensions/widgets/data/WidgetThemes.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

using namespace jv;

// The host follows the desktop's colour scheme while it runs: a portal of the test's own, on a
// session bus of the test's own (nothing else on it, nothing started on demand), says the
// appearance changed, and every widget is drawn again in that scheme.
class TestWidgetColorScheme : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Declared after m_home, so it is destroyed first: the daemon is gone before the directory
    // holding its config and socket is removed.
    QProcess m_bus;
    QString m_address;
    test::WidgetHostDriver m_driver;

    // The portal's notice of a new "color-scheme" (1 dark, 2 light), sent from the connection
    // that owns the portal's name.
    void announce(uint scheme)
    {
        // Looks up the connection that initTestCase() opened under this name; no new one is made.
        QDBusConnection portal = QDBusConnection(QStringLiteral("fake-portal"));
        QDBusMessage notice = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        // The QDBusVariant wrapper makes the third argument travel as a D-Bus variant holding a
        // uint (signature ssv). A bare QVariant of a uint would go out as a plain uint, giving
        // ssu.
        notice << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(QVariant::fromValue(scheme)));
        // send() queues the signal and gets no answer, so callers have to poll for its effect on
        // the host.
        QVERIFY(portal.send(notice));
    }

    // The colour the window holds now, taken from its QML root's "layout" map. With the key
    // missing the QColor is invalid and equals neither scheme's colour.
    static QColor background(WidgetWindow *window)
    {
        return QColor(window->rootObject()
                          ->property("layout")
                          .toMap()
                          .value(QStringLiteral("backgroundColor"))
                          .toString());
    }

    static QColor expected(WidgetColorScheme scheme)
    {
        // The scheme is needed twice: to pick the theme dictionary, then to pick the background
        // out of it.
        return WidgetThemes::backgroundColor(JVWidgetManager::shared().themeDictionary(
                                                 QStringLiteral("z"), QStringLiteral("z"), scheme),
                                             scheme);
    }

private slots:
    // The order matters here: the daemon must print its address before the environment can name
    // it, and the environment must be set before the first sessionBus() call, since Qt keeps that
    // connection for the whole process.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // A bus with no service folders: no real portal can be started on it.
        const QString config = m_home.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // With unix:tmpdir the daemon makes up a socket name inside the temporary directory, so
        // the address is known only from its output. The open policy lets the test own the
        // portal's name.
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                   "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:tmpdir=" +
                   QFile::encodeName(m_home.path()) +
                   "</listen><policy context=\"default\"><allow send_destination=\"*\"/>"
                   "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>\n");
        // Closing flushes the buffered text, so the daemon reads a complete file.
        file.close();
        // --nofork keeps the daemon as this QProcess's own child, so terminate() reaches it;
        // --print-address=1 writes the address to stdout.
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                     QStringLiteral("--print-address=1")});
        QVERIFY(m_bus.waitForStarted(20000));
        QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine() || m_bus.waitForReadyRead(100), 20000);
        m_address = QString::fromUtf8(m_bus.readLine().trimmed());
        QVERIFY(!m_address.isEmpty());
        // Before anything in this process asks for the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        // A connection apart from sessionBus(), so the portal and the host are two different peers
        // on the bus.
        QDBusConnection portal =
            QDBusConnection::connectToBus(m_address, QStringLiteral("fake-portal"));
        QVERIFY(portal.isConnected());
        QVERIFY(portal.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        // The process's session bus is this one: the portal's name is the fake's.
        QCOMPARE(QDBusConnection::sessionBus()
                     .interface()
                     ->serviceOwner(QStringLiteral("org.freedesktop.portal.Desktop"))
                     .value(),
                 portal.baseService());
        QVERIFY(m_driver.prepare(m_home.path()));
    }

    void cleanupTestCase()
    {
        // The portal leaves the bus before the daemon is stopped, and the wait keeps QProcess from
        // being destroyed while its child still runs.
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
        m_bus.terminate();
        m_bus.waitForFinished(10000);
    }

    void aLiveChangeOfTheSchemeRedrawsEveryWidget()
    {
        // If both schemes had one background, the comparisons below would hold without any redraw.
        QVERIFY(expected(WidgetColorScheme::dark) != expected(WidgetColorScheme::light));
        // Configurations are stored outside the host, so those left by an earlier test are removed
        // before this one saves its own.
        for (const WidgetConfig &old : WidgetConfigs::loadAll())
            WidgetConfigs::remove(old.id);
        WidgetConfig config;
        config.id = QStringLiteral("medium-1");
        config.kind = QStringLiteral("com.lumbrook.jorvane.JVWidget.medium");
        config.family = WidgetFamily::medium;
        config.intent = QJsonObject{{QStringLiteral("showCalendar"), false}};
        QVERIFY(WidgetConfigs::save(config));
        WidgetHost host({});
        // Links go to an opener that does nothing, so the test launches no browser.
        host.setUrlOpener([](const QUrl &) {});
        host.start();
        WidgetWindow *window = host.window(config.id);
        QVERIFY(window);
        QQuickItem *root = window->rootObject();
        QTRY_VERIFY_WITH_TIMEOUT(m_driver.item(root, QStringLiteral("row_task-milk")), 30000);
        QCOMPARE(host.colorScheme(), WidgetColorScheme::light);
        QCOMPARE(background(window), expected(WidgetColorScheme::light));

        // Dark comes first because the host has just been seen to be light; announcing light here
        // would change nothing.
        announce(1);
        // The host's scheme and the window's colour are awaited separately, as the redraw may
        // finish later than the switch.
        QTRY_COMPARE_WITH_TIMEOUT(host.colorScheme(), WidgetColorScheme::dark, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(background(window), expected(WidgetColorScheme::dark), 20000);
        // Drawn again with the user's rows, not an empty state.
        QTRY_VERIFY_WITH_TIMEOUT(m_driver.item(root, QStringLiteral("row_task-milk")), 30000);

        // Another setting of the portal changes nothing.
        QDBusMessage other = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
        // Same namespace and value type as a scheme notice; only the key differs.
        other << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("accent-color")
              << QVariant::fromValue(QDBusVariant(QVariant::fromValue(uint(2))));
        QVERIFY(QDBusConnection(QStringLiteral("fake-portal")).send(other));
        // D-Bus keeps the order of one sender's messages, so the accent-color notice reaches the
        // host before this one.
        announce(2);
        QTRY_COMPARE_WITH_TIMEOUT(background(window), expected(WidgetColorScheme::light), 20000);
        QCOMPARE(host.colorScheme(), WidgetColorScheme::light);
        window->close();
        JVWidgetManager::shared().reset();
    }

    // The host's Configure dialog, opened after the scheme changed, is drawn in it: its ground
    // dark or light as the scheme is, its labels readable on it (4.5:1), read off its pixels.
    void theConfigureDialogFollowsTheScheme_data()
    {
        // Each row pairs the portal's number with whether the dialog's ground must be dark.
        QTest::addColumn<uint>("scheme");
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << uint(1) << true;
        QTest::newRow("light") << uint(2) << false;
    }

    void theConfigureDialogFollowsTheScheme()
    {
        QFETCH(uint, scheme);
        QFETCH(bool, dark);
        for (const WidgetConfig &old : WidgetConfigs::loadAll())
            WidgetConfigs::remove(old.id);
        WidgetConfig config;
        config.id = QStringLiteral("medium-2");
        config.kind = QStringLiteral("com.lumbrook.jorvane.JVWidget.medium");
        config.family = WidgetFamily::medium;
        config.intent = QJsonObject{{QStringLiteral("showCalendar"), false}};
        QVERIFY(WidgetConfigs::save(config));
        WidgetHost host({});
        host.setUrlOpener([](const QUrl &) {});
        host.start();
        WidgetWindow *window = host.window(config.id);
        QVERIFY(window);
        announce(scheme);
        const WidgetColorScheme wanted = dark ? WidgetColorScheme::dark : WidgetColorScheme::light;
        // The scheme has to have switched before the dialog is asked for, as the case tested is a
        // dialog opened afterwards.
        QTRY_COMPARE_WITH_TIMEOUT(host.colorScheme(), wanted, 20000);

        // Emitting the window's own signal stands in for the user's request. It hands back no
        // dialog, so the dialog is searched for among the top-level widgets.
        emit window->configureRequested(config.id);
        WidgetConfigureDialog *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&dialog] {
                // The lambda is called in place and runs again at each retry; the visibility check
                // passes over a hidden dialog left from an earlier row.
                for (QWidget *widget : QApplication::topLevelWidgets())
                    if (auto *found = qobject_cast<WidgetConfigureDialog *>(widget);
                        found && found->isVisible())
                        dialog = found;
                return dialog != nullptr;
            }(),
            20000);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QImage image = test::drawnAtDoubleDensity(dialog);
        const QRgb ground = test::groundOf(image, image.rect());
        // Checks both ways: a dark row needs a luminance below 0.2, a light row 0.2 or more. The
        // mask drops alpha for the message, so 0xff1c1c1e prints as 1c1c1e.
        QVERIFY2((test::pixelLuminance(ground) < 0.2) == dark,
                 qPrintable(QStringLiteral("ground #%1").arg(ground & 0xffffffu, 6, 16)));
        // Faults are gathered instead of failing at the first, so one run names every unreadable
        // label.
        QStringList faults;
        int labels = 0;
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            ++labels;
            // Label coordinates are mapped to the dialog, then doubled to match the image: a label
            // at (20, 30) sized 100x18 becomes (40, 60) sized 200x36.
            const QRect rect(label->mapTo(dialog, QPoint(0, 0)) * 2, label->size() * 2);
            const QList<test::InkPatch> patches = test::inkPatches(image, rect);
            // Text that left no ink has no contrast to measure, so it is reported here rather than
            // slipping through the loop below.
            if (patches.isEmpty())
                faults << label->text() + QStringLiteral(": not drawn");
            // A label may add several faults, one for each weak patch; exactly 4.5 passes.
            for (const test::InkPatch &patch : patches)
                if (patch.contrast < 4.5)
                    faults << label->text() + QStringLiteral(": ") + test::describePatch(patch);
        }
        // Without a single label checked, the empty fault list would look like a pass.
        QVERIFY(labels > 0);
        // Closing and resetting come before the verdict, because a failing QVERIFY2 returns at
        // once and would skip them.
        dialog->reject();
        window->close();
        JVWidgetManager::shared().reset();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }
};

JV_TEST_MAIN(TestWidgetColorScheme)
#include "tst_widgetcolorscheme.moc"
