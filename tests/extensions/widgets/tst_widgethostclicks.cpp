// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/FixtureCopy.h"
#include "testmain/TestMain.h"

#include "extensions/widgets/WidgetHost.h"
#include "extensions/widgets/data/JVWidgetManager.h"
#include "extensions/widgets/data/WidgetAppIntents.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace jv;

// A configured medium list widget in the host, on a copied fixture vdir: its window shows the
// list's rows, a tick on a row completes the task in its .ics file (as todoman sees it) and the
// widget is drawn again without it; the widget and its "+" open their links.
class TestWidgetHostClicks : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::FixtureCopy> m_vdir;
    QTemporaryDir m_home;

    QStringList completedSummaries() const
    {
        const QString config = m_home.filePath(QStringLiteral("todoman.py"));
        QFile file(config);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write(QStringLiteral("path = \"%1/*/*\"\ndate_format = \"%Y-%m-%d\"\n"
                                      "time_format = \"%H:%M\"\ndefault_due = 0\n"
                                      "color = \"never\"\ncache_path = \"%2/todoman.sqlite3\"\n")
                           .arg(m_vdir->root(), m_home.path())
                           .toUtf8());
        file.close();
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // todoman refuses a locale that is not installed.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("todoman"),
                      {QStringLiteral("--config"), config, QStringLiteral("--porcelain"),
                       QStringLiteral("list"), QStringLiteral("--status"),
                       QStringLiteral("COMPLETED")});
        process.waitForFinished(60000);
        QStringList summaries;
        const QJsonArray tasks = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
        for (const QJsonValue task : tasks)
            summaries.append(task.toObject().value(QLatin1String("summary")).toString());
        return summaries;
    }

    // Items a Repeater made are reached through the item tree, not the object tree.
    static QQuickItem *item(QQuickItem *from, const QString &name)
    {
        if (!from)
            return nullptr;
        if (from->objectName() == name && from->isVisible())
            return from;
        for (QQuickItem *child : from->childItems()) {
            if (QQuickItem *found = item(child, name))
                return found;
        }
        return nullptr;
    }

    static void click(WidgetWindow *window, QQuickItem *item)
    {
        const QPointF center = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, center.toPoint());
    }

private slots:
    void initTestCase()
    {
        m_vdir = std::make_unique<test::FixtureCopy>(QStringLiteral("extensions/widgets/vdir"));
        qputenv("JORVANE_CALENDAR_ROOT", m_vdir->root().toLocal8Bit());
        JVWidgetManager::shared().setTiming({100, 50});
        // The caches the widgets read, written by the host's own fetch.
        bool refreshed = false;
        WidgetAppIntents::Timing timing;
        timing.stepMs = 50;
        WidgetAppIntents::performRefreshData([&refreshed] { refreshed = true; }, timing);
        QVERIFY(QTest::qWaitFor([&refreshed] { return refreshed; }, 60000));
    }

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
        QTRY_VERIFY_WITH_TIMEOUT(item(root, QStringLiteral("row_task-milk")), 10000);
        QQuickItem *row = item(root, QStringLiteral("row_task-milk"));
        QVERIFY(row->isVisible());
        QCOMPARE(item(row, QStringLiteral("rowTitle"))->property("text"),
                 QStringLiteral("Buy milk"));

        click(window, item(row, QStringLiteral("rowClick")));
        QTRY_COMPARE_WITH_TIMEOUT(completedSummaries(), QStringList{QStringLiteral("Buy milk")},
                                  60000);
        QTRY_VERIFY_WITH_TIMEOUT(!item(root, QStringLiteral("row_task-milk")), 60000);
        QVERIFY(item(root, QStringLiteral("row_task-trip")));

        // The footer names the list (without one configured, the first ordinary list). Beside
        // the rows the widget opens its list in its view; "+" the new task window.
        QQuickItem *footer = item(root, QStringLiteral("footerTitle"));
        QVERIFY(footer);
        QVERIFY2(footer->property("text").toString().endsWith(QStringLiteral(" \u2022 All Lists")),
                 qPrintable(footer->property("text").toString()));
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(180, 120));
        click(window, item(root, QStringLiteral("plusButton")));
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
        click(window, item(root, QStringLiteral("refreshButton")));
        QVERIFY(refreshing());
        QTRY_VERIFY_WITH_TIMEOUT(!refreshing(), 30000);
        QVERIFY(item(root, QStringLiteral("row_task-trip")));
        JVWidgetManager::shared().reset();
    }
};

JV_TEST_MAIN(TestWidgetHostClicks)
#include "tst_widgethostclicks.moc"
