// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "extensions/widgets/WidgetBundle.h"
#include "extensions/widgets/WidgetConfig.h"
#include "extensions/widgets/WidgetConfigureDialog.h"
#include "extensions/widgets/WidgetHost.h"
#include "extensions/widgets/WidgetWindow.h"
#include "extensions/widgets/data/JVWidgetManager.h"
#include "platform/Paths.h"
#include "platform/WidgetReloadStamp.h"

#include <QJsonDocument>
#include <QSignalSpy>

#include <QCheckBox>
#include <QComboBox>
#include <QQuickItem>

using namespace jv;

// A widget's window drawn offscreen with its QML view, its configuration file, and the
// Configure dialog built from the intent definition.
class TestWidgetWindow : public QObject
{
    Q_OBJECT

    static WidgetOptionSource fakeSource(int *asked)
    {
        WidgetOptionSource source;
        source.options =
            [asked](const QString &,
                    const QString &parameter) -> std::optional<WidgetOptionCollection> {
            ++*asked;
            if (parameter == QLatin1String("list"))
                return WidgetOptionCollection{{QString(),
                                               {{QStringLiteral("L-a"), QStringLiteral("Alpha")},
                                                {QStringLiteral("L-b"), QStringLiteral("Beta")}}}};
            if (parameter == QLatin1String("holiday"))
                return WidgetOptionCollection{
                    {QString(), {{QStringLiteral("z"), QStringLiteral("None")}}},
                    {QStringLiteral("Calendars"),
                     {{QStringLiteral("C-1"), QStringLiteral("Holidays")}}},
                    {QStringLiteral("Lists"), {}}};
            return WidgetOptionCollection{{QString(),
                                           {{QStringLiteral("a"), QStringLiteral("First")},
                                            {QStringLiteral("b"), QStringLiteral("Second")}}}};
        };
        source.defaultValue = [](const QString &, const QString &) -> std::optional<WidgetOption> {
            return WidgetOption{QStringLiteral("b"), QStringLiteral("Second")};
        };
        return source;
    }

private slots:
    void colorSchemeFromThePortalOrThePalette()
    {
        QCOMPARE(WidgetColorSchemeSource::schemeFor(1, false), WidgetColorScheme::dark);
        QCOMPARE(WidgetColorSchemeSource::schemeFor(2, true), WidgetColorScheme::light);
        QCOMPARE(WidgetColorSchemeSource::schemeFor(0, true), WidgetColorScheme::dark);
        QCOMPARE(WidgetColorSchemeSource::schemeFor(7, false), WidgetColorScheme::light);
    }

    void configurationFiles()
    {
        WidgetConfig config;
        config.id = QStringLiteral("abc-1");
        config.kind = QStringLiteral("com.lumbrook.jorvane.JVWidget.large");
        config.family = WidgetFamily::large;
        config.geometry = QRect(30, 40, 1, 1);
        config.intent.insert(QStringLiteral("list"),
                             QJsonObject{{QStringLiteral("identifier"), QStringLiteral("L-a")},
                                         {QStringLiteral("display"), QStringLiteral("Alpha")}});
        QVERIFY(WidgetConfigs::save(config));
        const QList<WidgetConfig> loaded = WidgetConfigs::loadAll();
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().geometry, QRect(30, 40, 360, 380));
        QCOMPARE(loaded.first().identifier(QStringLiteral("list")), QStringLiteral("L-a"));
        // A file naming itself with a path, or a kind nobody knows, is not a widget.
        QVERIFY(
            !WidgetConfigs::fromJson(R"({"id": "../x", "kind": "com.lumbrook.jorvane.JVWidget"})"));
        QVERIFY(!WidgetConfigs::fromJson(R"({"id": "x", "kind": "something"})"));
        QVERIFY(!WidgetConfigs::save(
            WidgetConfig{QStringLiteral("a/b"), config.kind, config.family, {}, {}}));
        QVERIFY(WidgetConfigs::remove(config.id));
        QVERIFY(WidgetConfigs::loadAll().isEmpty());
    }

    // The host opens a medium list widget when none is stored and draws it anew for each new
    // stamp that names its kind or no kind.
    void theHostFollowsTheReloadStamp()
    {
        for (const WidgetConfig &old : WidgetConfigs::loadAll())
            WidgetConfigs::remove(old.id);
        JVWidgetManager::shared().setTiming({0, 0});
        int asked = 0;
        WidgetHost host(fakeSource(&asked));
        host.setCacheWaitMs(0);
        QSignalSpy reloaded(&host, &WidgetHost::reloaded);
        host.start();
        QCOMPARE(host.windows().size(), 1);
        const QString id = host.windows().first()->config().id;
        QCOMPARE(WidgetConfigs::loadAll().size(), 1);
        // The medium widget keeps the day view that Configure… shows for it.
        QCOMPARE(WidgetConfigs::loadAll()
                     .first()
                     .intent.value(QStringLiteral("view"))
                     .toObject()
                     .value(QStringLiteral("identifier"))
                     .toString(),
                 QStringLiteral("b"));
        QTRY_COMPARE_WITH_TIMEOUT(reloaded.size(), 1, 10000);
        QVERIFY(WidgetReloadStamp::request({QStringLiteral("com.lumbrook.jorvane.JVWidget.next")}));
        QVERIFY(WidgetReloadStamp::request({}));
        QTRY_COMPARE_WITH_TIMEOUT(reloaded.size(), 2, 10000);
        QCOMPARE(reloaded.last().first().toString(), id);
        QVERIFY(
            WidgetReloadStamp::request({QStringLiteral("com.lumbrook.jorvane.JVWidget.medium")}));
        QTRY_COMPARE_WITH_TIMEOUT(reloaded.size(), 3, 10000);
        JVWidgetManager::shared().reset();
    }

    // "Add Widget" stores a new widget and opens it: list kinds with their views, the kinds
    // built later with the placeholder.
    void addWidgetOpensTheKind()
    {
        for (const WidgetConfig &old : WidgetConfigs::loadAll())
            WidgetConfigs::remove(old.id);
        JVWidgetManager::shared().setTiming({0, 0});
        int asked = 0;
        WidgetHost host(fakeSource(&asked));
        host.setCacheWaitMs(0);
        const QString large = host.addWidget(QStringLiteral("com.lumbrook.jorvane.JVWidget.large"),
                                             WidgetFamily::large, QPoint(10, 20));
        QVERIFY(!large.isEmpty());
        QVERIFY(host.window(large)->isListWidget());
        QCOMPARE(host.window(large)->size(), QSize(360, 380));
        const QString next = host.addWidget(QStringLiteral("com.lumbrook.jorvane.JVWidget.next"),
                                            WidgetFamily::medium, QPoint(10, 20));
        QVERIFY(!host.window(next)->isListWidget());
        QCOMPARE(WidgetConfigs::loadAll().size(), 2);
        // Stored with what Configure… shows for it, so that it draws as the dialog says.
        const std::optional<WidgetIntentClass> largeIntent = WidgetIntentDefinitions::intent(
            WidgetConfigs::intentClassForKind(QStringLiteral("com.lumbrook.jorvane.JVWidget.large")));
        QVERIFY(largeIntent);
        int defaultsAsked = 0;
        const QJsonObject shown =
            WidgetConfigureDialog(*largeIntent, QJsonObject(), fakeSource(&defaultsAsked))
                .intentValues();
        QVERIFY(!shown.isEmpty());
        for (const WidgetConfig &stored : WidgetConfigs::loadAll())
            if (stored.id == large)
                QCOMPARE(stored.intent, shown);
        QCOMPARE(host.window(large)->config().intent, shown);
        QVERIFY(
            host.addWidget(QStringLiteral("com.example.other"), WidgetFamily::small, {}).isEmpty());
        QSignalSpy reloaded(&host, &WidgetHost::reloaded);
        QTRY_VERIFY_WITH_TIMEOUT(reloaded.size() >= 2, 10000);
        for (const WidgetConfig &old : WidgetConfigs::loadAll())
            WidgetConfigs::remove(old.id);
        JVWidgetManager::shared().reset();
    }

    // Until its data is in, a new widget says it is loading and shows no sample rows that
    // could pass for the user's tasks.
    void aWidgetSaysLoadingUntilItsDataIsIn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("family");
        QTest::newRow("small list") << "com.lumbrook.jorvane.JVWidget" << int(WidgetFamily::small);
        QTest::newRow("medium list")
            << "com.lumbrook.jorvane.JVWidget.medium" << int(WidgetFamily::medium);
        QTest::newRow("large list")
            << "com.lumbrook.jorvane.JVWidget.large" << int(WidgetFamily::large);
        QTest::newRow("board") << "com.lumbrook.jorvane.JVWidget.extralarge"
                               << int(WidgetFamily::extraLarge);
        QTest::newRow("Next") << "com.lumbrook.jorvane.JVWidget.next" << int(WidgetFamily::medium);
    }

    void aWidgetSaysLoadingUntilItsDataIsIn()
    {
        QFETCH(QString, kind);
        QFETCH(int, family);
        for (const WidgetConfig &old : WidgetConfigs::loadAll())
            WidgetConfigs::remove(old.id);
        QDir(Paths::containerDataFolder()).removeRecursively();
        JVWidgetManager::shared().reset();
        int asked = 0;
        WidgetHost host(fakeSource(&asked));
        host.setCacheWaitMs(60000);
        const QString id = host.addWidget(kind, WidgetFamily(family), QPoint(10, 20));
        QVERIFY(!id.isEmpty());
        QQuickItem *root = host.window(id)->rootObject();
        QVERIFY(root);
        const QVariantMap layout = root->property("layout").toMap();
        QCOMPARE(layout.value(QStringLiteral("layout")).toString(), QStringLiteral("empty"));
        QCOMPARE(layout.value(QStringLiteral("emptyText")).toString(), QStringLiteral("Loading…"));
        const QByteArray drawn = QJsonDocument::fromVariant(layout).toJson();
        for (const char *sample : {"Go Shopping", "Something special"})
            QVERIFY2(!drawn.contains(sample), sample);
        host.window(id)->close();
        for (const WidgetConfig &old : WidgetConfigs::loadAll())
            WidgetConfigs::remove(old.id);
        JVWidgetManager::shared().reset();
    }

    // The dialog's pop-ups as the host fills them: by running `jorvane-widgetintents`.
    void theAnswererFillsThePopUps()
    {
        const WidgetOptionSource source =
            WidgetOptionSource::process(QStringLiteral(JV_BINARY_DIR "/bin/jorvane-widgetintents"));
        const std::optional<WidgetOptionCollection> modes =
            source.options(QStringLiteral("ConfigurationMacIntent"), QStringLiteral("mode"));
        QVERIFY(modes);
        QCOMPARE(modes->first().options.size(), 4);
        QCOMPARE(modes->first().options.at(2),
                 (WidgetOption{QStringLiteral("c"), QStringLiteral("Compact 2")}));
        const std::optional<WidgetOption> view =
            source.defaultValue(QStringLiteral("ConfigurationMacIntent"), QStringLiteral("view"));
        QCOMPARE(view, (WidgetOption{QStringLiteral("b"), QStringLiteral("Day View")}));
        // An intent the answerer does not serve gives nothing, not an error shown to the user.
        QVERIFY(!source.options(QStringLiteral("ConfigurationIntent"), QStringLiteral("list")));
        QVERIFY(!WidgetOptionSource::process(QStringLiteral("/nonexistent/answerer"))
                     .options(QStringLiteral("ConfigurationMacIntent"), QStringLiteral("mode")));
    }

    void theConfigureDialogFollowsTheDefinition()
    {
        int asked = 0;
        const std::optional<WidgetIntentClass> intent =
            WidgetIntentDefinitions::intent(QStringLiteral("ConfigurationMacMediumIntent"));
        QVERIFY(intent);
        QJsonObject current{{QStringLiteral("list"),
                             QJsonObject{{QStringLiteral("identifier"), QStringLiteral("L-b")},
                                         {QStringLiteral("display"), QStringLiteral("Beta")}}},
                            {QStringLiteral("heatmap"), true}};
        WidgetConfigureDialog dialog(*intent, current, fakeSource(&asked));
        // One question per object parameter: 13 parameters less the three Booleans.
        QCOMPARE(asked, 10);
        QCOMPARE(dialog.findChildren<QCheckBox *>().size(), 3);
        const QJsonObject values = dialog.intentValues();
        QCOMPARE(values.value(QStringLiteral("list"))
                     .toObject()
                     .value(QStringLiteral("identifier"))
                     .toString(),
                 QStringLiteral("L-b"));
        // Parameters without a stored choice take the default.
        QCOMPARE(values.value(QStringLiteral("mode"))
                     .toObject()
                     .value(QStringLiteral("identifier"))
                     .toString(),
                 QStringLiteral("b"));
        QCOMPARE(values.value(QStringLiteral("heatmap")).toBool(), true);
        QCOMPARE(values.value(QStringLiteral("showCalendar")).toBool(), true);
        QCOMPARE(values.value(QStringLiteral("oneColumn")).toBool(), false);
        // The holiday pop-up's section titles cannot be chosen; "None" is chosen first.
        QCOMPARE(values.value(QStringLiteral("holiday"))
                     .toObject()
                     .value(QStringLiteral("identifier"))
                     .toString(),
                 QStringLiteral("z"));
    }
};

JV_TEST_MAIN(TestWidgetWindow)
#include "tst_widgetwindow.moc"
