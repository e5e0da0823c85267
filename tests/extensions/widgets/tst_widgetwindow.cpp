// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "extensions/widgets/ListWidgetProvider.h"
#include "extensions/widgets/ListWidgetView.h"
#include "extensions/widgets/WidgetBundle.h"
#include "extensions/widgets/WidgetConfig.h"
#include "extensions/widgets/WidgetConfigureDialog.h"
#include "extensions/widgets/WidgetHost.h"
#include "extensions/widgets/WidgetRender.h"
#include "extensions/widgets/WidgetWindow.h"
#include "extensions/widgets/data/JVWidgetManager.h"
#include "extensions/widgets/data/WidgetTimeline.h"
#include "platform/DateConversion.h"
#include "platform/Paths.h"
#include "platform/WidgetReloadStamp.h"

#include <QJsonDocument>
#include <QSignalSpy>

#include <QCheckBox>
#include <QComboBox>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

using namespace jv;

// A widget's window drawn offscreen with its QML view, its configuration file, and the
// Configure dialog built from the intent definition.
class TestWidgetWindow : public QObject
{
    Q_OBJECT

    static WidgetOptionSource fakeSource(int *asked)
    {
        // The source keeps the pointer to the caller's counter, so the counter must live as long
        // as the source and whatever holds a copy of it.
        WidgetOptionSource source;
        source.options =
            [asked](const QString &,
                    const QString &parameter) -> std::optional<WidgetOptionCollection> {
            // Only questions for options are counted; asking for a default leaves the counter
            // alone.
            ++*asked;
            if (parameter == QLatin1String("list"))
                return WidgetOptionCollection{{QString(),
                                               {{QStringLiteral("L-a"), QStringLiteral("Alpha")},
                                                {QStringLiteral("L-b"), QStringLiteral("Beta")}}}};
            // This has three sections: one without a title, one with a title, and one with a title
            // but no options, so that the dialog has to cope with titles and an empty section.
            if (parameter == QLatin1String("holiday"))
                return WidgetOptionCollection{
                    {QString(), {{QStringLiteral("z"), QStringLiteral("None")}}},
                    {QStringLiteral("Calendars"),
                     {{QStringLiteral("C-1"), QStringLiteral("Holidays")}}},
                    {QStringLiteral("Lists"), {}}};
            // Any other parameter gets the same two options, the second of which is the default
            // given below.
            return WidgetOptionCollection{{QString(),
                                           {{QStringLiteral("a"), QStringLiteral("First")},
                                            {QStringLiteral("b"), QStringLiteral("Second")}}}};
        };
        // The default is "b" for any parameter, even for "list" and "holiday", which offer no "b".
        // The dialog test relies on this: "holiday" must then end at its first option, "z".
        source.defaultValue = [](const QString &, const QString &) -> std::optional<WidgetOption> {
            return WidgetOption{QStringLiteral("b"), QStringLiteral("Second")};
        };
        return source;
    }

    static QList<QQuickItem *> named(QQuickItem *from, const QString &prefix)
    {
        // Walks the visual tree from the top down, so an item comes before its own descendants;
        // the starting item is not included. childItems() is used because an item's visual parent
        // need not be its QObject parent.
        QList<QQuickItem *> found;
        for (QQuickItem *child : from->childItems()) {
            if (child->objectName().startsWith(prefix))
                found.append(child);
            found += named(child, prefix);
        }
        return found;
    }
    static QQuickItem *first(QQuickItem *from, const QString &name)
    {
        // The search goes by prefix, so the exact name is compared again here; otherwise "footer"
        // could also return an item whose name merely begins that way. The result is null when
        // nothing matches, and callers check it before use.
        const QList<QQuickItem *> found = named(from, name);
        for (QQuickItem *item : found) {
            if (item->objectName() == name)
                return item;
        }
        return nullptr;
    }
    static QRectF sceneRect(QQuickItem *item)
    {
        // Scene coordinates let items with different parents be compared with each other.
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    // The rows a widget draws: those shown, with their places.
    static QList<QQuickItem *> drawnRows(QQuickItem *root)
    {
        QList<QQuickItem *> rows;
        for (QQuickItem *row : named(root, QStringLiteral("row_"))) {
            // Rows that exist but are hidden, fully transparent or without width take no part in
            // the geometry checks. A test should therefore also check that the list is not empty,
            // or its loop proves nothing.
            if (row->isVisible() && row->opacity() > 0 && row->width() > 0)
                rows.append(row);
        }
        return rows;
    }
    // A list widget of that kind with `count` tasks, each with a date line (or none), drawn
    // offscreen from its layout; `tiny` fits the rows with measures far smaller than any
    // font's, as a font smaller than the drawn one would.
    static std::unique_ptr<WidgetWindow> drawList(const QString &kind, WidgetFamily family,
                                                  const QJsonObject &intent, int count, bool dated,
                                                  bool tiny)
    {
        // Takes the path from a configuration to a drawn window without a host: the configuration
        // is decoded into an entry, the entry is filled with tasks, the layout is worked out from
        // it, and the window shows that layout.
        WidgetConfig config;
        config.id = QStringLiteral("geometry");
        config.kind = kind;
        config.family = family;
        config.intent = intent;
        // A fixed moment keeps the layout and the date lines the same on whichever day the test
        // runs.
        const QDateTime now(QDate(2026, 3, 16), QTime(9, 0));
        ListWidgetEntry entry =
            ListWidgetTimeline::baseEntry(ListWidgetProvider::decode(config), now);
        entry.listTitle = QStringLiteral("Inbox");
        for (int i = 0; i < count; ++i) {
            JVItem item;
            item.identifier = QStringLiteral("t%1").arg(i);
            item.title = QStringLiteral("Task %1").arg(i);
            item.isTask = true;
            item.calendarJVIdentifier = QStringLiteral("L-inbox");
            // Due dates start two days after that moment and go up by a day: task 0 is due on 18
            // March, task 1 on 19 March. None is overdue.
            if (dated)
                item.dueDateInt = toReferenceSeconds(now.addDays(2 + i));
            entry.itemsArray.append(item);
        }
        ListWidgetView::Input input = WidgetRender::input(config, entry, WidgetColorScheme::light);
        // The measures are changed before the layout is worked out, because they decide how many
        // rows it fits. At 4 for a title and 2 for a line it takes in far more rows than the drawn
        // font has room for.
        if (tiny) {
            input.metrics.titleHeight = [](const QString &) { return 4.0; };
            input.metrics.lineHeight = 2;
        }
        auto window = std::make_unique<WidgetWindow>(config);
        // The layout is given first, then the window is shown and drawn once, so that the
        // positions the tests read belong to a finished frame.
        window->showLayout(ListWidgetView::layout(input));
        window->show();
        window->render();
        return window;
    }

private slots:
    // Every widget of the process draws with one QML engine, in the software scene graph; a
    // window still draws its view after another one went.
    void theWidgetsShareOneEngineAndDrawInSoftware()
    {
        auto small = drawList(QStringLiteral("com.lumbrook.jorvane.JVWidget"), WidgetFamily::small,
                              QJsonObject(), 3, false, false);
        auto medium = drawList(QStringLiteral("com.lumbrook.jorvane.JVWidget.medium"),
                               WidgetFamily::medium, QJsonObject(), 3, false, false);
        // The pointers are compared, so two equal but separate engines would fail.
        QCOMPARE(small->engine(), medium->engine());
        QCOMPARE(QQuickWindow::sceneGraphBackend(), QStringLiteral("software"));
        // The backend name is only what was asked for; the window's own renderer tells what is
        // really in use.
        QCOMPARE(medium->quickWindow()->rendererInterface()->graphicsApi(),
                 QSGRendererInterface::Software);
        // The pointer is kept before the small window goes, to compare with the engine of a window
        // made afterwards.
        QQmlEngine *engine = small->engine();
        small.reset();
        const auto large = drawList(QStringLiteral("com.lumbrook.jorvane.JVWidget.large"),
                                    WidgetFamily::large, QJsonObject(), 3, false, false);
        QCOMPARE(large->engine(), engine);
        QVERIFY(!drawnRows(large->rootObject()).isEmpty());
        QVERIFY(!large->render().isNull());
    }

    void colorSchemeFromThePortalOrThePalette()
    {
        // A portal value of 1 means dark and 2 means light, and both win over the palette flag,
        // which says the opposite in these two lines. With 0, no preference, or an unknown value
        // such as 7, the flag decides.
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
        // The size of 1 by 1 is deliberately not that of a large widget. After loading, the
        // position 30, 40 is kept, while the size is that of the family, 360 by 380.
        config.geometry = QRect(30, 40, 1, 1);
        // A choice is stored as an object with an identifier and a display text; identifier()
        // reads the first of them.
        config.intent.insert(QStringLiteral("list"),
                             QJsonObject{{QStringLiteral("identifier"), QStringLiteral("L-a")},
                                         {QStringLiteral("display"), QStringLiteral("Alpha")}});
        QVERIFY(WidgetConfigs::save(config));
        const QList<WidgetConfig> loaded = WidgetConfigs::loadAll();
        // This count holds only while no other test has left a stored widget behind.
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().geometry, QRect(30, 40, 360, 380));
        QCOMPARE(loaded.first().identifier(QStringLiteral("list")), QStringLiteral("L-a"));
        // A file naming itself with a path, or a kind nobody knows, is not a widget.
        QVERIFY(
            !WidgetConfigs::fromJson(R"({"id": "../x", "kind": "com.lumbrook.jorvane.JVWidget"})"));
        QVERIFY(!WidgetConfigs::fromJson(R"({"id": "x", "kind": "something"})"));
        // Saving refuses such an id too. The kind and family are valid ones, so the id alone can
        // be the reason.
        QVERIFY(!WidgetConfigs::save(
            WidgetConfig{QStringLiteral("a/b"), config.kind, config.family, {}, {}}));
        QVERIFY(WidgetConfigs::remove(config.id));
        QVERIFY(WidgetConfigs::loadAll().isEmpty());
    }

    // The host opens a medium list widget when none is stored and draws it anew for each new
    // stamp that names its kind or no kind.
    void theHostFollowsTheReloadStamp()
    {
        // With nothing stored, start() has to make the widget itself. loadAll() hands over a list,
        // so files can be removed while going through it.
        for (const WidgetConfig &old : WidgetConfigs::loadAll())
            WidgetConfigs::remove(old.id);
        JVWidgetManager::shared().setTiming({0, 0});
        int asked = 0;
        WidgetHost host(fakeSource(&asked));
        host.setCacheWaitMs(0);
        // The spy is in place before start(), so the first drawing is counted as well.
        QSignalSpy reloaded(&host, &WidgetHost::reloaded);
        host.start();
        QCOMPARE(host.windows().size(), 1);
        // The id is not known beforehand, since the host makes it up; it is kept to compare with
        // what the signal reports.
        const QString id = host.windows().first()->config().id;
        // The default widget is also written to disk, so it would be found at the next start.
        QCOMPARE(WidgetConfigs::loadAll().size(), 1);
        // The medium widget keeps the day view that Configure… shows for it.
        QCOMPARE(WidgetConfigs::loadAll()
                     .first()
                     .intent.value(QStringLiteral("view"))
                     .toObject()
                     .value(QStringLiteral("identifier"))
                     .toString(),
                 QStringLiteral("b"));
        // The first drawing is awaited before any stamp is written; otherwise the two could not be
        // told apart by the count.
        QTRY_COMPARE_WITH_TIMEOUT(reloaded.size(), 1, 10000);
        // These two requests must raise the count by one only, from 1 to 2: the first names a kind
        // the host does not show, and the second names none and so applies to the medium widget.
        QVERIFY(WidgetReloadStamp::request({QStringLiteral("com.lumbrook.jorvane.JVWidget.next")}));
        QVERIFY(WidgetReloadStamp::request({}));
        QTRY_COMPARE_WITH_TIMEOUT(reloaded.size(), 2, 10000);
        QCOMPARE(reloaded.last().first().toString(), id);
        // Now the widget's own kind is named, which takes the count from 2 to 3.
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
        // The position comes from the caller and the size from the family, as the check for 360 by
        // 380 below shows.
        const QString large = host.addWidget(QStringLiteral("com.lumbrook.jorvane.JVWidget.large"),
                                             WidgetFamily::large, QPoint(10, 20));
        QVERIFY(!large.isEmpty());
        QVERIFY(host.window(large)->isListWidget());
        QCOMPARE(host.window(large)->size(), QSize(360, 380));
        // A kind without a list view still gets a window and is stored, so two configurations are
        // expected.
        const QString next = host.addWidget(QStringLiteral("com.lumbrook.jorvane.JVWidget.next"),
                                            WidgetFamily::medium, QPoint(10, 20));
        QVERIFY(!host.window(next)->isListWidget());
        QCOMPARE(WidgetConfigs::loadAll().size(), 2);
        // Stored with what Configure… shows for it, so that it draws as the dialog says.
        const std::optional<WidgetIntentClass> largeIntent =
            WidgetIntentDefinitions::intent(WidgetConfigs::intentClassForKind(
                QStringLiteral("com.lumbrook.jorvane.JVWidget.large")));
        QVERIFY(largeIntent);
        // The dialog below gets a counter of its own, so its questions do not mix with the host's.
        // Neither number is compared in this test.
        int defaultsAsked = 0;
        // Built without stored choices, the dialog gives the values it would show for a new
        // widget. These are the yardstick for what addWidget() stored.
        const QJsonObject shown =
            WidgetConfigureDialog(*largeIntent, QJsonObject(), fakeSource(&defaultsAsked))
                .intentValues();
        // Without this check, two empty objects would be equal and the comparisons below would
        // pass for nothing.
        QVERIFY(!shown.isEmpty());
        for (const WidgetConfig &stored : WidgetConfigs::loadAll())
            if (stored.id == large)
                QCOMPARE(stored.intent, shown);
        // The open window must hold the same choices as the file, or it would draw differently
        // until the next start.
        QCOMPARE(host.window(large)->config().intent, shown);
        // An unknown kind is refused, which the empty id reports.
        QVERIFY(
            host.addWidget(QStringLiteral("com.example.other"), WidgetFamily::small, {}).isEmpty());
        // The spy is made only after both widgets were added, so this relies on their reloads
        // coming later, from the event loop. At least two are awaited, and more do no harm.
        QSignalSpy reloaded(&host, &WidgetHost::reloaded);
        QTRY_VERIFY_WITH_TIMEOUT(reloaded.size() >= 2, 10000);
        for (const WidgetConfig &old : WidgetConfigs::loadAll())
            WidgetConfigs::remove(old.id);
        JVWidgetManager::shared().reset();
    }

    void rowsStayInsideTheirArea_data()
    {
        QTest::addColumn<bool>("tiny");
        QTest::newRow("measured as drawn") << false;
        QTest::newRow("measured smaller than drawn") << true;
    }
    // The small widget's last row ends above its dots and refresh button; the medium day
    // layout draws each row of both columns whole inside the band above the footer.
    void rowsStayInsideTheirArea()
    {
        QFETCH(bool, tiny);
        {
            // 30 tasks are far more than a small widget can hold, so the dots for further tasks
            // have to appear.
            const auto small =
                drawList(QStringLiteral("com.lumbrook.jorvane.JVWidget"), WidgetFamily::small,
                         QJsonObject{{QStringLiteral("showCalendar"), false}}, 30, true, tiny);
            QQuickItem *root = small->rootObject();
            QQuickItem *more = first(root, QStringLiteral("smallMore"));
            // The dots must be visible, or there would be nothing for the rows to run into.
            QVERIFY(more && more->isVisible());
            const QList<QQuickItem *> rows = drawnRows(root);
            QVERIFY(!rows.isEmpty());
            const QRectF dots = sceneRect(more);
            for (QQuickItem *row : rows)
                QVERIFY2(!sceneRect(row).intersects(dots),
                         qPrintable(row->objectName() + QStringLiteral(" reaches the dots")));
        }
        // Option "a" of the calendar type is what gives the day layout; the check on the layout's
        // name below makes sure the right one is measured.
        const auto medium = drawList(
            QStringLiteral("com.lumbrook.jorvane.JVWidget.medium"), WidgetFamily::medium,
            QJsonObject{{QStringLiteral("calendarType"),
                         QJsonObject{{QStringLiteral("identifier"), QStringLiteral("a")}}}},
            30, true, tiny);
        QQuickItem *root = medium->rootObject();
        QCOMPARE(root->property("layout").toMap().value(QStringLiteral("layout")).toString(),
                 QStringLiteral("day"));
        // The band is the area the rows may use, and the footer lies below it. Both are looked up
        // by their QML object names, so renaming them there makes this test fail.
        QQuickItem *band = first(root, QStringLiteral("rowsBand"));
        QQuickItem *footer = first(root, QStringLiteral("footer"));
        QVERIFY(band && footer);
        const QRectF area = sceneRect(band);
        const QList<QQuickItem *> rows = drawnRows(root);
        QVERIFY(!rows.isEmpty());
        bool secondColumn = false;
        for (QQuickItem *row : rows) {
            const QRectF drawn = sceneRect(row);
            // Half a pixel is allowed for rounding: in a band ending at 120, a row ending at 120.5
            // passes and one ending at 121 is cut.
            QVERIFY2(drawn.top() >= area.top() - 0.5 && drawn.bottom() <= area.bottom() + 0.5,
                     qPrintable(row->objectName() + QStringLiteral(" is cut")));
            QVERIFY2(!drawn.intersects(sceneRect(footer)),
                     qPrintable(row->objectName() + QStringLiteral(" reaches the footer")));
            // A row counts as being in the second column when its left edge lies right of the
            // band's middle.
            secondColumn = secondColumn || drawn.left() > area.center().x();
        }
        // Without this, a layout that filled only the first column would pass although half of the
        // claim was never tested.
        QVERIFY(secondColumn);
    }

    void theCheckStandsOnTheFirstLine_data()
    {
        QTest::addColumn<bool>("dated");
        QTest::newRow("one line") << false;
        QTest::newRow("with a date line") << true;
    }
    // A row's check is centred on its title line, one line or more.
    void theCheckStandsOnTheFirstLine()
    {
        QFETCH(bool, dated);
        // Without the calendar and with one column, the rows have the full width, and two tasks
        // fit easily, so that nothing but the date line changes between the two cases.
        const auto window =
            drawList(QStringLiteral("com.lumbrook.jorvane.JVWidget.medium"), WidgetFamily::medium,
                     QJsonObject{{QStringLiteral("showCalendar"), false},
                                 {QStringLiteral("oneColumn"), true}},
                     2, dated, false);
        const QList<QQuickItem *> rows = drawnRows(window->rootObject());
        QVERIFY(!rows.isEmpty());
        for (QQuickItem *row : rows) {
            // The title line is measured and not the whole row. With a date line the row is taller
            // and its middle lies lower, so a check centred on the row would pass the first case
            // and fail the second.
            QQuickItem *line = first(row, QStringLiteral("titleLine"));
            QQuickItem *check = first(row, QStringLiteral("markerImage"));
            QVERIFY(line && check && check->isVisible());
            const QRectF title = sceneRect(line);
            const QRectF mark = sceneRect(check);
            // One pixel of difference is allowed for rounding; the message gives both centres, so
            // a failure shows the direction.
            QVERIFY2(qAbs(mark.center().y() - title.center().y()) <= 1.0,
                     qPrintable(QStringLiteral("check at %1, line at %2")
                                    .arg(mark.center().y())
                                    .arg(title.center().y())));
        }
    }

    // Until its data is in, a new widget says it is loading and shows no sample rows that
    // could pass for the user's tasks.
    void aWidgetSaysLoadingUntilItsDataIsIn_data()
    {
        QTest::addColumn<QString>("kind");
        // The family travels as an int and is cast back in the test, which saves declaring it as a
        // meta-type.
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
        // Data left by earlier tests or rows could be shown at once, and the loading state would
        // never be seen; so the folder goes, and the shared manager is reset too.
        QDir(Paths::containerDataFolder()).removeRecursively();
        JVWidgetManager::shared().reset();
        int asked = 0;
        WidgetHost host(fakeSource(&asked));
        // A wait of a minute is far longer than the test runs, so the host is still waiting for
        // its data when the layout is read.
        host.setCacheWaitMs(60000);
        const QString id = host.addWidget(kind, WidgetFamily(family), QPoint(10, 20));
        QVERIFY(!id.isEmpty());
        QQuickItem *root = host.window(id)->rootObject();
        QVERIFY(root);
        // The layout is read straight after addWidget(), with no event loop in between, so it is
        // the one the window opened with.
        const QVariantMap layout = root->property("layout").toMap();
        QCOMPARE(layout.value(QStringLiteral("layout")).toString(), QStringLiteral("empty"));
        QCOMPARE(layout.value(QStringLiteral("emptyText")).toString(), QStringLiteral("Loading…"));
        // The whole layout is turned into one JSON text, so a sample title is found wherever it is
        // nested.
        const QByteArray drawn = QJsonDocument::fromVariant(layout).toJson();
        for (const char *sample : {"Go Shopping", "Something special"})
            QVERIFY2(!drawn.contains(sample), sample);
        // The window is closed before its stored configuration is removed and the shared manager
        // is reset for the next row.
        host.window(id)->close();
        for (const WidgetConfig &old : WidgetConfigs::loadAll())
            WidgetConfigs::remove(old.id);
        JVWidgetManager::shared().reset();
    }

    // The dialog's pop-ups as the host fills them: by running `jorvane-widgetintents`.
    void theAnswererFillsThePopUps()
    {
        // This starts the real program from the build folder, so it must have been built before
        // the test runs.
        const WidgetOptionSource source =
            WidgetOptionSource::process(QStringLiteral(JV_BINARY_DIR "/bin/jorvane-widgetintents"));
        const std::optional<WidgetOptionCollection> modes =
            source.options(QStringLiteral("ConfigurationMacIntent"), QStringLiteral("mode"));
        QVERIFY(modes);
        // The size is checked before the option at index 2 is read; a shorter list would otherwise
        // be read past its end.
        QCOMPARE(modes->first().options.size(), 4);
        QCOMPARE(modes->first().options.at(2),
                 (WidgetOption{QStringLiteral("c"), QStringLiteral("Compact 2")}));
        const std::optional<WidgetOption> view =
            source.defaultValue(QStringLiteral("ConfigurationMacIntent"), QStringLiteral("view"));
        // An optional without a value is never equal to a value, so a missing answer fails here
        // without a check of its own.
        QCOMPARE(view, (WidgetOption{QStringLiteral("b"), QStringLiteral("Day View")}));
        // An intent the answerer does not serve gives nothing, not an error shown to the user.
        QVERIFY(!source.options(QStringLiteral("ConfigurationIntent"), QStringLiteral("list")));
        // A program that cannot be started also gives no value, so callers have one case to handle
        // for both kinds of failure.
        QVERIFY(!WidgetOptionSource::process(QStringLiteral("/nonexistent/answerer"))
                     .options(QStringLiteral("ConfigurationMacIntent"), QStringLiteral("mode")));
    }

    void theConfigureDialogFollowsTheDefinition()
    {
        int asked = 0;
        const std::optional<WidgetIntentClass> intent =
            WidgetIntentDefinitions::intent(QStringLiteral("ConfigurationMacMediumIntent"));
        QVERIFY(intent);
        // The stored list is "L-b", neither the first option nor the default "b", so finding it
        // again shows that the stored choice was used. The heatmap is set for the same purpose.
        QJsonObject current{{QStringLiteral("list"),
                             QJsonObject{{QStringLiteral("identifier"), QStringLiteral("L-b")},
                                         {QStringLiteral("display"), QStringLiteral("Beta")}}},
                            {QStringLiteral("heatmap"), true}};
        // The questions are asked while the dialog is being built: the count is compared directly
        // afterwards, with no event loop run.
        WidgetConfigureDialog dialog(*intent, current, fakeSource(&asked));
        // One question per object parameter: 13 parameters less the three Booleans.
        QCOMPARE(asked, 10);
        // The three Booleans become check boxes and need no options, which accounts for the rest
        // of the 13 parameters.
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
        // Neither this value nor the next is in the stored choices, so they show the defaults for
        // Booleans: one is true and the other false.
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

// The class is declared in a source file, so the code moc generates for it has to be included
// after the class, as the last line does.
JV_TEST_MAIN(TestWidgetWindow)
#include "tst_widgetwindow.moc"
