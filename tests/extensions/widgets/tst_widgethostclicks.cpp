// SPDX-License-Identifier: GPL-3.0-or-later

#include "WidgetHostDriver.h"
#include "testmain/TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace jv;

// A configured medium list widget in the host, on a copied fixture vdir: its window shows the
// list's rows, a tick on a row completes the task in its .ics file (as todoman sees it) and the
// widget is drawn again without it; the widget and its "+" open their links.
class TestWidgetHostClicks : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    test::WidgetHostDriver m_driver;

private slots:
    void initTestCase() { QVERIFY(m_driver.prepare(m_home.path())); }

    void aTickCompletesTheTaskAndTheWidgetDrawsWithoutIt()
    {
        for (const WidgetConfig &old : WidgetConfigs::loadAll())
            WidgetConfigs::remove(old.id);
        WidgetConfig config;
        config.id = QStringLiteral("medium-1");
        config.kind = QStringLiteral("com.lumbrook.jorvane.JVWidget.medium");
        config.family = WidgetFamily::medium;
        config.intent =
            QJsonObject{{QStringLiteral("view"),
                         QJsonObject{{QStringLiteral("identifier"), QStringLiteral("a")}}},
                        {QStringLiteral("openView"),
                         QJsonObject{{QStringLiteral("identifier"), QStringLiteral("e")}}},
                        {QStringLiteral("showCalendar"), false},
                        {QStringLiteral("oneColumn"), true}};
        QVERIFY(WidgetConfigs::save(config));

        WidgetHost host({});
        QList<QUrl> opened;
        host.setUrlOpener([&opened](const QUrl &url) { opened.append(url); });
        QSignalSpy reloaded(&host, &WidgetHost::reloaded);
        host.start();
        QTRY_VERIFY_WITH_TIMEOUT(!reloaded.isEmpty(), 20000);
        WidgetWindow *window = host.window(config.id);
        QVERIFY(window);
        QQuickItem *root = window->rootObject();
        QTRY_VERIFY_WITH_TIMEOUT(m_driver.item(root, QStringLiteral("row_task-milk")), 10000);
        // Drawn once, so that the rows stand where the click will look for them.
        QVERIFY(!window->render().isNull());
        QQuickItem *row = m_driver.item(root, QStringLiteral("row_task-milk"));
        QVERIFY(row->isVisible());
        QCOMPARE(m_driver.item(row, QStringLiteral("rowTitle"))->property("text"),
                 QStringLiteral("Buy milk"));

        m_driver.click(window, m_driver.item(row, QStringLiteral("rowClick")));
        QTRY_COMPARE_WITH_TIMEOUT(m_driver.completedSummaries(),
                                  QStringList{QStringLiteral("Buy milk")}, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_driver.item(root, QStringLiteral("row_task-milk")), 60000);
        QVERIFY(m_driver.item(root, QStringLiteral("row_task-trip")));

        // The footer names the list (without one configured, the first ordinary list). Beside
        // the rows the widget opens its list in its view; "+" the new task window.
        QQuickItem *footer = m_driver.item(root, QStringLiteral("footerTitle"));
        QVERIFY(footer);
        QVERIFY2(footer->property("text").toString().endsWith(QStringLiteral(" \u2022 All Lists")),
                 qPrintable(footer->property("text").toString()));
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(180, 120));
        m_driver.click(window, m_driver.item(root, QStringLiteral("plusButton")));
        QCOMPARE(opened.size(), 2);
        QVERIFY2(opened.at(0).toString().endsWith(QStringLiteral("&view=11")),
                 qPrintable(opened.at(0).toString()));
        QVERIFY2(opened.at(0).toString().startsWith(QStringLiteral("jorvane3://view?identifier=")),
                 qPrintable(opened.at(0).toString()));
        QCOMPARE(opened.at(1), QUrl(QStringLiteral("jorvane3://openadd")));

        // The refresh toggle is on while Refresh Data runs, and off again after it.
        const auto refreshing = [root] {
            return root->property("layout").toMap().value(QStringLiteral("refreshing")).toBool();
        };
        QVERIFY(!refreshing());
        m_driver.click(window, m_driver.item(root, QStringLiteral("refreshButton")));
        QVERIFY(refreshing());
        QTRY_VERIFY_WITH_TIMEOUT(!refreshing(), 30000);
        QVERIFY(m_driver.item(root, QStringLiteral("row_task-trip")));
        JVWidgetManager::shared().reset();
    }
};

JV_TEST_MAIN(TestWidgetHostClicks)
#include "tst_widgethostclicks.moc"
