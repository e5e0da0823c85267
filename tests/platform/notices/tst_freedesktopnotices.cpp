// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "platform/notices/FreedesktopNotices.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMutex>
#include <QSignalSpy>
#include <QThread>

using namespace jv;

namespace {

// A notification server on its own bus connection and thread, as a desktop runs one.
class FakeServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call
    {
        QString app;
        quint32 replaces = 0;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};

    QList<Call> calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

public slots:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString &app, uint replaces, const QString &, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int)
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append({app, replaces, summary, body, actions, hints});
        return replaces != 0 ? replaces : uint(100 + m_calls.size());
    }
    void CloseNotification(uint) {}

private:
    mutable QMutex m_mutex;
    QList<Call> m_calls;
};

QDBusMessage signalMessage(const char *name, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QString::fromLatin1(name));
    message.setArguments(arguments);
    return message;
}

} // namespace

class TestFreedesktopNotices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus (run under dbus-run-session)");
        m_serverBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("server")));
        m_otherBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other")));
        m_thread.start();
        m_server = new FakeServer;
        m_server->moveToThread(&m_thread);
        QVERIFY(m_serverBus->registerObject(QStringLiteral("/org/freedesktop/Notifications"),
                                            m_server, QDBusConnection::ExportAllSlots));
        QVERIFY(m_serverBus->registerService(QStringLiteral("org.freedesktop.Notifications")));
    }
    void cleanupTestCase()
    {
        if (m_serverBus) {
            m_serverBus->unregisterService(QStringLiteral("org.freedesktop.Notifications"));
            m_serverBus->unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        }
        m_thread.quit();
        m_thread.wait();
        delete m_server;
    }

    void notifyCarriesTheNotice()
    {
        FreedesktopNotices notices;
        QVERIFY(notices.isAuthorised());
        NoticeRequest request;
        request.identifier = QStringLiteral("ext-1");
        request.title = QStringLiteral("!! Pay <rent> & bills");
        request.subtitle = QStringLiteral("Today");
        request.body = QStringLiteral("a < b");
        request.sound = QStringLiteral("Notify_A_5.wav");
        const QList<NoticeButton> buttons{
            {QStringLiteral("completeAction"), QStringLiteral("Completed")},
            {QStringLiteral("snoozeAction1"), QStringLiteral("Snooze (10 Minutes)")}};
        const quint32 id = notices.show(request, buttons, 0);
        QVERIFY(id != 0);
        const FakeServer::Call call = m_server->calls().last();
        QCOMPARE(call.app, QStringLiteral("Jorvane"));
        QCOMPARE(call.summary, request.title);
        QCOMPARE(call.body, QStringLiteral("Today\na < b"));
        QCOMPARE(call.actions, (QStringList{"default", "", "completeAction", "Completed",
                                            "snoozeAction1", "Snooze (10 Minutes)"}));
        QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).toString(),
                 QStringLiteral("jorvane"));
        QCOMPARE(call.hints.value(QStringLiteral("category")).toString(),
                 QStringLiteral("x-jorvane.task"));
        QCOMPARE(call.hints.value(QStringLiteral("suppress-sound")).toBool(), true);

        notices.show(request, buttons, id);
        QCOMPARE(m_server->calls().last().replaces, id);
    }

    void theSummaryIsPlainAndTheBodyEscapedOnlyForMarkupServers_data()
    {
        QTest::addColumn<bool>("readsMarkup");
        QTest::addColumn<QString>("body");
        QTest::newRow("server that reads markup")
            << true << QStringLiteral("&lt;b&gt;x&lt;/b&gt; &amp; y");
        QTest::newRow("plain-text server") << false << QStringLiteral("<b>x</b> & y");
    }

    void theSummaryIsPlainAndTheBodyEscapedOnlyForMarkupServers()
    {
        QFETCH(bool, readsMarkup);
        QFETCH(QString, body);
        if (readsMarkup)
            m_server->capabilities.append(QStringLiteral("body-markup"));
        FreedesktopNotices notices;
        NoticeRequest request;
        request.title = QStringLiteral("Milk & <eggs>");
        request.body = QStringLiteral("<b>x</b> & y");
        notices.show(request, {}, 0);
        m_server->capabilities.removeAll(QStringLiteral("body-markup"));
        // Notification servers show the summary as plain text: it arrives as written.
        QCOMPARE(m_server->calls().last().summary, QStringLiteral("Milk & <eggs>"));
        QCOMPARE(m_server->calls().last().body, body);
    }

    void onlyTheServerAnswersForOurNotices()
    {
        FreedesktopNotices notices;
        QSignalSpy actions(&notices, &NoticeDelivery::actionInvoked);
        QSignalSpy closed(&notices, &NoticeDelivery::closed);
        NoticeRequest request;
        request.title = QStringLiteral("Task");
        const quint32 id = notices.show(request, {}, 0);

        // Another program on the bus sends the same signal: ignored.
        m_otherBus->send(signalMessage("ActionInvoked", {id, QStringLiteral("snoozeAction1")}));
        // The server speaks of a notice we did not show: ignored.
        m_serverBus->send(
            signalMessage("ActionInvoked", {id + 7, QStringLiteral("completeAction")}));
        m_serverBus->send(signalMessage("ActionInvoked", {id, QStringLiteral("snoozeAction1")}));
        QTRY_COMPARE(actions.size(), 1);
        QCOMPARE(actions.first().at(0).toUInt(), id);
        QCOMPARE(actions.first().at(1).toString(), QStringLiteral("snoozeAction1"));

        m_otherBus->send(signalMessage("NotificationClosed", {id, 2u}));
        m_serverBus->send(signalMessage("NotificationClosed", {id, 2u}));
        QTRY_COMPARE(closed.size(), 1);
        QTest::qWait(100);
        QCOMPARE(actions.size(), 1);
    }

private:
    std::unique_ptr<QDBusConnection> m_serverBus;
    std::unique_ptr<QDBusConnection> m_otherBus;
    QThread m_thread;
    FakeServer *m_server = nullptr;
};

JV_TEST_MAIN(TestFreedesktopNotices)
#include "tst_freedesktopnotices.moc"
