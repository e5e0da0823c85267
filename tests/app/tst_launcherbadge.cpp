// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "tst_launcherbadge_support.h"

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

// Every wait here is for a signal on the bus; its bound only has to outlast a loaded machine.
constexpr int kLoadedWait = 60000;

// A second connection to the test's own session bus that records the launcher signals.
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
        m_bus.connect(QString(), kMarkPath, kMarkInterface, kMarkName, this, SLOT(mark()));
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
    int marks = 0;

    // A signal of the test's own, sent through the connection the badge sends on. The bus hands
    // one sender's messages on in order, so once the listener has it, every launcher signal sent
    // before it has arrived too.
    static bool sendMark()
    {
        return QDBusConnection::sessionBus().send(
            QDBusMessage::createSignal(kMarkPath, kMarkInterface, kMarkName));
    }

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
    void mark() { ++marks; }

private:
    static inline const QString kMarkPath = QStringLiteral("/test/mark");
    static inline const QString kMarkInterface = QStringLiteral("test.Mark");
    static inline const QString kMarkName = QStringLiteral("Passed");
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
    OwnSessionBus m_bus;

    void settle(LauncherListener &listener, int expected)
    {
        QTRY_COMPARE_WITH_TIMEOUT(listener.updates.size(), expected, kLoadedWait);
        // Nothing more arrives: none before the mark the test sends after the badge's signals.
        const int marks = listener.marks;
        QVERIFY(LauncherListener::sendMark());
        QTRY_VERIFY_WITH_TIMEOUT(listener.marks > marks, kLoadedWait);
        QCOMPARE(listener.updates.size(), expected);
    }

private slots:
    void initTestCase() { m_bus.start(kLoadedWait); }
    void cleanupTestCase() { m_bus.stop(); }
    void init() { resetProcessState(Wiring::All); }
    void cleanup()
    {
        JVMain::reset();
        resetProcessState();
    }

    void countReachesTheLauncher()
    {
        LauncherListener listener;
        QVERIFY(listener.isConnected());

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
