// SPDX-License-Identifier: GPL-3.0-or-later

#include "WidgetHostDriver.h"
#include "testmain/TestMain.h"

#include "extensions/widgets/BoardWidgetProvider.h"
#include "extensions/widgets/NextWidgetProvider.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

using namespace jv;

// A task's title and notes come from whatever program or server wrote the vdir. A title holding
// an image tag that names a local web server, and a font tag, is drawn by every widget as the
// text it is: in the host's windows and in the `--render` pictures no view fetches the image
// (the server on 127.0.0.1 is never called) and each text item shows the raw string as plain text.
class TestWidgetOutsideText : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QTcpServer m_server;
    test::WidgetHostDriver m_driver;
    QString m_title;
    QString m_notes;
    int m_connections = 0;

    // The connections the server was asked for since the last call (each is closed at once, so
    // a view that waits for its image goes on).
    int connections()
    {
        m_server.waitForNewConnection(0);
        QCoreApplication::processEvents();
        return std::exchange(m_connections, 0);
    }

    static QByteArray hostileTask(const QString &title, const QString &notes)
    {
        return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Writer//EN\r\n"
                              "BEGIN:VTODO\r\nUID:task-markup\r\nDTSTAMP:20260301T080000Z\r\n"
                              "SUMMARY:%1\r\nDESCRIPTION:%2\r\nDUE;VALUE=DATE:20260301\r\nEND:"
                              "VTODO\r\nEND:VCALENDAR\r\n")
            .arg(title, notes)
            .toUtf8();
    }

    // Every text item of the view: one that holds markup shows it as plain text; true when
    // one of them shows `text` whole.
    static bool checkTexts(QQuickItem *item, const QString &text, QStringList &styled)
    {
        bool shown = false;
        const QVariant format = item->property("textFormat");
        const QString itemText = item->property("text").toString();
        if (format.isValid() && itemText.contains(QLatin1String("<img"))) {
            // Text.PlainText
            if (format.toInt() != 0)
                styled.append(item->objectName() + QLatin1Char('=') + itemText);
            shown = itemText.contains(text);
        }
        for (QQuickItem *child : item->childItems())
            shown = checkTexts(child, text, styled) || shown;
        return shown;
    }

    QString writeConfig(const QJsonObject &intent) const
    {
        const QString path = m_home.filePath(QStringLiteral("widget.json"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(QJsonDocument(intent).toJson());
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++m_connections;
                socket->close();
                socket->deleteLater();
            }
        });
        const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
        m_title = QStringLiteral("Pic <img src=\"%1p.png\"> <font size=7>BIG</font>").arg(address);
        m_notes =
            QStringLiteral("Note <img src=\"%1n.png\"> <font size=7>HUGE</font>").arg(address);
        QVERIFY(m_driver.prepare(m_home.path(), {{QStringLiteral("home/inbox/markup.ics"),
                                                  hostileTask(m_title, m_notes)}}));
    }

    void eachWidgetShowsTheTextAsItIs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QJsonObject>("intent");
        const QJsonObject list{{QStringLiteral("view"),
                                QJsonObject{{QStringLiteral("identifier"), QStringLiteral("a")}}},
                               {QStringLiteral("showCalendar"), false},
                               {QStringLiteral("oneColumn"), true}};
        QTest::newRow("small list")
            << QStringLiteral("com.lumbrook.jorvane.JVWidget") << QStringLiteral("small") << list;
        QTest::newRow("medium list") << QStringLiteral("com.lumbrook.jorvane.JVWidget.medium")
                                     << QStringLiteral("medium") << list;
        QTest::newRow("large list") << QStringLiteral("com.lumbrook.jorvane.JVWidget.large")
                                    << QStringLiteral("large") << list;
        QTest::newRow("board") << BoardWidgetProvider::kKind << QStringLiteral("extraLarge")
                               << QJsonObject{};
        QTest::newRow("next") << NextWidgetProvider::kKind << QStringLiteral("medium")
                              << QJsonObject{};
    }

    // In the host's window.
    void eachWidgetShowsTheTextAsItIs()
    {
        QFETCH(QString, kind);
        QFETCH(QString, family);
        QFETCH(QJsonObject, intent);
        for (const WidgetConfig &old : WidgetConfigs::loadAll())
            WidgetConfigs::remove(old.id);
        WidgetConfig config;
        config.id = QStringLiteral("outside-1");
        config.kind = kind;
        config.family = *WidgetConfigs::familyFromName(family);
        config.intent = intent;
        QVERIFY(WidgetConfigs::save(config));

        WidgetHost host({});
        host.setUrlOpener([](const QUrl &) {});
        host.start();
        WidgetWindow *window = host.window(config.id);
        QVERIFY(window);
        QQuickItem *root = window->rootObject();
        QVERIFY(root);
        QStringList styled;
        QTRY_VERIFY_WITH_TIMEOUT(checkTexts(root, m_title, styled), 60000);
        QVERIFY(!window->render().isNull());
        styled.clear();
        QVERIFY(checkTexts(root, m_title, styled));
        QVERIFY2(styled.isEmpty(), qPrintable(styled.join(QLatin1Char('\n'))));
        QCOMPARE(connections(), 0);
    }

    void eachRenderShowsTheTextAsItIs_data() { eachWidgetShowsTheTextAsItIs_data(); }

    // In the picture `jorvane-widgets --render` draws: the program has ended, so a connection it
    // made waits in the server's queue.
    void eachRenderShowsTheTextAsItIs()
    {
        QFETCH(QString, kind);
        QFETCH(QString, family);
        QFETCH(QJsonObject, intent);
        const QString png = m_home.filePath(QStringLiteral("widget.png"));
        QFile::remove(png);
        QProcess process;
        process.start(QStringLiteral(JV_BINARY_DIR "/bin/jorvane-widgets"),
                      {QStringLiteral("--render"), kind, QStringLiteral("--family"), family,
                       QStringLiteral("--config"), writeConfig(intent), QStringLiteral("--out"),
                       png});
        // The event loop runs meanwhile: the server takes what the program asks.
        if (!QTest::qWaitFor([&process] { return process.state() == QProcess::NotRunning; },
                             120000)) {
            process.kill();
            process.waitForFinished();
            QFAIL(qPrintable(
                QStringLiteral("still drawing, %1 connections to the server").arg(connections())));
        }
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        QVERIFY(!QImage(png).isNull());
        QCOMPARE(connections(), 0);
    }
};

JV_TEST_MAIN(TestWidgetOutsideText)
#include "tst_widgetoutsidetext.moc"
