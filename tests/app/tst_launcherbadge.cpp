// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "app/AppKeys.h"
#include "app/JVMain.h"
#include "app/LauncherBadge.h"
#include "compute/ComputeServices.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>

using namespace jv;
using namespace jv::test;

namespace {

// A second connection to the test's private session bus that records the launcher signals.
class LauncherListener : public QObject
{
    Q_OBJECT

public:
    LauncherListener()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                              QStringLiteral("launcher-listener")))
    {
        m_bus.connect(QString(), LauncherBadge::kObjectPath,
                      QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"),
                      this, SLOT(update(QDBusMessage)));
    }
    ~LauncherListener() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("launcher-listener"));
    }

    bool isConnected() const { return m_bus.isConnected(); }

    struct Update
    {
        QString appUri;
        qint64 count = -1;
        bool visible = false;
    };
    QList<Update> updates;

public slots:
    void update(const QDBusMessage &message)
    {
        const QList<QVariant> arguments = message.arguments();
        Update u;
        u.appUri = arguments.value(0).toString();
        const QVariantMap properties = qdbus_cast<QVariantMap>(arguments.value(1));
        u.count = properties.value(QStringLiteral("count"), -1).toLongLong();
        u.visible = properties.value(QStringLiteral("count-visible")).toBool();
        updates << u;
    }

private:
    QDBusConnection m_bus;
};

} // namespace

// The launcher badge: the count the list computations hand to the coordinator reaches the
// desktop's launcher as the Unity "Update" signal, only when the shown text changes, and a
// count that never arrives blocks new counts for 2.0 s at most.
class TestLauncherBadge : public QObject
{
    Q_OBJECT

private:
    void settle(LauncherListener &listener, int expected)
    {
        QTRY_COMPARE_WITH_TIMEOUT(listener.updates.size(), expected, 5000);
        // Nothing more arrives.
        QTest::qWait(100);
        QCOMPARE(listener.updates.size(), expected);
    }

private slots:
    void init() { resetProcessState(Wiring::All); }
    void cleanup()
    {
        JVMain::reset();
        resetProcessState();
    }

    void countReachesTheLauncher()
    {
        LauncherListener listener;
        if (!listener.isConnected())
            QSKIP("no session bus (run the tests under dbus-run-session)");

        JVMain::shared().applyAppIconBadge(7, {QStringLiteral("A"), QStringLiteral("B")});
        settle(listener, 1);
        QCOMPARE(listener.updates.at(0).appUri, QStringLiteral("application://jorvane.desktop"));
        QCOMPARE(listener.updates.at(0).count, 7);
        QVERIFY(listener.updates.at(0).visible);
        QCOMPARE(JVUser::shared().integer(AppKeys::BadgeNumber), 7);
        QCOMPARE(JVUser::shared().object(AppKeys::BadgeIdentifiers).toStringList(),
                 (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

        // The same count again sends nothing; 0 hides the badge once.
        JVMain::shared().applyAppIconBadge(7, {});
        JVMain::shared().applyAppIconBadge(0, {});
        JVMain::shared().applyAppIconBadge(0, {});
        settle(listener, 2);
        QCOMPARE(listener.updates.at(1).count, 0);
        QVERIFY(!listener.updates.at(1).visible);

        // A later start shows the last count again before its own count arrives.
        JVMain::shared().applyAppIconBadge(3, {});
        settle(listener, 3);
        JVMain::reset();
        LauncherBadge::shared() = LauncherBadge();
        JVMain::shared().startup();
        settle(listener, 4);
        QCOMPARE(listener.updates.at(3).count, 3);
        QVERIFY(listener.updates.at(3).visible);
    }

    // The setting gates the count; a count whose result never arrives is given up after 2.0 s.
    void countingGate_data()
    {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<bool>("counts");
        QTest::newRow("on") << QVariant(QVariantMap{{QStringLiteral("appIconBadge"), true}})
                            << true;
        QTest::newRow("off") << QVariant(QVariantMap{{QStringLiteral("appIconBadge"), false}})
                             << false;
        QTest::newRow("not a dictionary") << QVariant(QStringLiteral("yes")) << false;
        QTest::newRow("no boolean")
            << QVariant(QVariantMap{{QStringLiteral("appIconBadge"), 1}}) << false;
    }

    void countingGate()
    {
        QFETCH(QVariant, setting);
        QFETCH(bool, counts);
        // A count whose result never comes back.
        ComputeServices::install(std::make_shared<StoreComputeServices>());
        auto scheduler = std::make_shared<VirtualScheduler>();
        PerformScheduler::install(scheduler);
        JVUser::shared().setValue(AppKeys::AppIconBadge, setting);
        JVMain &coordinator = JVMain::shared();
        const QString forceFinish = QStringLiteral("calculateBadgeForceFinish");

        coordinator.setupAppIconBadge();
        QCOMPARE(coordinator.isCalculatingAppIconBadgeCount(), counts);
        if (!counts)
            return;
        scheduler->advance(1.9);
        coordinator.setupAppIconBadge();
        QCOMPARE(scheduler->pending(forceFinish), 1);
        scheduler->advance(0.2);
        QVERIFY(!coordinator.isCalculatingAppIconBadgeCount());
        coordinator.setupAppIconBadge();
        QVERIFY(coordinator.isCalculatingAppIconBadgeCount());
        QCOMPARE(scheduler->pending(forceFinish), 1);

        // A result ends the count and its time-out.
        coordinator.applyAppIconBadge(2, {});
        QVERIFY(!coordinator.isCalculatingAppIconBadgeCount());
        QCOMPARE(scheduler->pending(forceFinish), 0);
    }
};

JV_TEST_MAIN(TestLauncherBadge)
#include "tst_launcherbadge.moc"
