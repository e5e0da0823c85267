// SPDX-License-Identifier: GPL-3.0-or-later

#include "WidgetHostDriver.h"
#include "testmain/TestMain.h"

#include "extensions/widgets/BoardWidgetProvider.h"
#include "extensions/widgets/BoardWidgetView.h"
#include "extensions/widgets/WidgetHost.h"
#include "itemstore/ContainerFiles.h"
#include "model/ListDictionary.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace jv;

// The board widget: its configuration decoded, its day's timeline, its layout for the view,
// and `jorvane-widgets` drawing and dumping it from the caches the application leaves.
class TestBoardWidget : public QObject
{
    Q_OBJECT

    static JVItem item(const QString &id, bool isTask, qint64 due)
    {
        // The title repeats the identifier, so a failed comparison names the item. A due value of
        // 0 stands for no due time: such an item adds no entry to a timeline.
        JVItem made;
        made.identifier = id;
        made.title = id;
        made.isTask = isTask;
        made.dueDateInt = due;
        made.calendarJVIdentifier = QStringLiteral("L-inbox");
        return made;
    }

    // Gives a local time on 1 May 2026 in the seconds that dueDateInt holds. The offset moves the
    // day, so at(0, 0, 1) is the midnight that ends the day under test.
    static qint64 at(int hour, int minute, int dayOffset = 0)
    {
        return toReferenceSeconds(
            QDateTime(QDate(2026, 5, 1).addDays(dayOffset), QTime(hour, minute)));
    }

    // The timeline one line an entry: "HH:mm title: ids | title: ids | title: ids".
    static QStringList lines(const Timeline<BoardWidgetEntry> &timeline)
    {
        QStringList out;
        for (const BoardWidgetEntry &kept : timeline.entries) {
            // The stored entries keep the full columns; shownEntry() takes out the events that
            // have passed at the entry's time. Reading the stored columns directly would show
            // events that the widget no longer draws.
            const BoardWidgetEntry entry = BoardWidgetTimeline::shownEntry(kept);
            QStringList columns;
            for (const BoardWidgetColumn &column : entry.columns) {
                QStringList ids;
                for (const JVItem &shown : column.items)
                    ids.append(shown.identifier);
                // Trimming turns an empty column into "Later:" and a column with neither title nor
                // items into ":", the forms used in the expected lines.
                columns.append(
                    QString(column.title + QStringLiteral(": ") + ids.join(QLatin1Char(' ')))
                        .trimmed());
            }
            // The prefix, such as "01 23:00 ", is nine characters long.
            // theSampleEntryShowsTheThreeSampleColumns() cuts it off by that length, so the two
            // have to change together.
            out.append(entry.date.toString(QStringLiteral("dd HH:mm ")) +
                       columns.join(QStringLiteral(" | ")));
        }
        return out;
    }

    // Builds the first entry of a timeline. The view decides how the columns behave: 10 is the
    // board by date, whose columns move at midnight, while 11, 12 and 13 keep theirs.
    static BoardWidgetEntry entryWith(int view, const QList<JVItem> &today,
                                      const QList<JVItem> &tomorrow, const QList<JVItem> &later)
    {
        BoardWidgetEntry entry;
        entry.currentView = view;
        entry.openView = view;
        entry.listTitle = QStringLiteral("Inbox");
        entry.currentListIdentifier = QStringLiteral("L-inbox");
        entry.theme = QStringLiteral("z");
        entry.themeDark = QStringLiteral("z");
        entry.columns[0] = {QStringLiteral("Today"), {}, today};
        entry.columns[1] = {QStringLiteral("Tomorrow"), {}, tomorrow};
        entry.columns[2] = {QStringLiteral("Later"), {}, later};
        return entry;
    }

    // Replaces font measurements with fixed heights, so how many rows fit does not depend on the
    // fonts installed. The fixed date, a Friday, is what the footer "Fri, May 1" comes from.
    static BoardWidgetView::Input viewInput(const BoardWidgetEntry &entry)
    {
        BoardWidgetView::Input in;
        in.entry = entry;
        in.entry.date = QDateTime(QDate(2026, 5, 1), QTime(9, 0));
        in.metrics.titleHeight = [](const QString &) { return 17.0; };
        in.metrics.lineHeight = 13;
        return in;
    }

    // An index with no column yields an empty map, so the values read from it are empty and the
    // comparison in the test fails.
    static QVariantMap column(const QVariantMap &layout, int index)
    {
        return layout.value(QStringLiteral("columns")).toList().value(index).toMap();
    }

    // The program's run on a group folder holding the caches.
    std::unique_ptr<QTemporaryDir> m_home;
    QString group() const { return m_home->filePath(QStringLiteral("group")); }

    // QFile does not create directories, hence the mkpath() first. The result is true only when
    // every byte was accepted.
    bool writeFile(const QString &name, const QByteArray &data) const
    {
        QDir().mkpath(group() + QStringLiteral("/data"));
        QFile file(group() + QStringLiteral("/data/") + name);
        return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
    }

    // Writes what the program reads in place of a real store: the settings suite with one list,
    // the same tasks both flat and keyed by list, and an archive of no events. The key L-inbox
    // must match the calendar identifier that item() sets.
    void writeGroup(const QList<JVItem> &tasks) const
    {
        // A local object, so it is gone before a test starts the program on the same suite file.
        Defaults suite(group() + QStringLiteral("/K7R2M9Q4XT.group.lumbrook.jorvane3.sqlite"));
        List inbox;
        inbox.identifier = QStringLiteral("L-inbox");
        inbox.title = QStringLiteral("Inbox");
        inbox.type = ListType::Single;
        QVERIFY(suite.setValue(QStringLiteral("jvListsData"), listDictionary({inbox})));
        QVERIFY(writeFile(ContainerFiles::kTasksWidget, ContainerFiles::archiveItems(tasks)));
        QVERIFY(
            writeFile(ContainerFiles::kTasksInListWidget,
                      ContainerFiles::archiveItemsByList({{QStringLiteral("L-inbox"), tasks}})));
        QVERIFY(writeFile(ContainerFiles::kEvents, ContainerFiles::archiveItems({})));
    }

    // Uses one path for all configurations of a test, and opening for writing truncates it, so a
    // second call replaces the first configuration.
    QString writeConfig(const QJsonObject &intent) const
    {
        const QString path = m_home->filePath(QStringLiteral("board.json"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(intent).toJson());
        return path;
    }

    // Runs the program with its directories all inside m_home, so it neither reads nor changes the
    // user's own data. The offscreen platform lets it draw without a display.
    QByteArray run(const QStringList &arguments) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"),
                   m_home->filePath(QStringLiteral("vdir")));
        env.insert(QStringLiteral("JORVANE_GROUP_DIR"), group());
        env.insert(QStringLiteral("JORVANE_CONFIG_DIR"),
                   m_home->filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("JORVANE_CACHE_DIR"), m_home->filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("JORVANE_SYNC_DIR"), m_home->filePath(QStringLiteral("cloud")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(JV_BINARY_DIR "/bin/jorvane-widgets"), arguments);
        if (!process.waitForFinished(120000)) {
            // The process is waited for again after the kill, so that the QProcess object is not
            // destroyed while its program is still running. The text returned matches no expected
            // output and appears in the failure message.
            process.kill();
            process.waitForFinished();
            return "timed out";
        }
        const QByteArray err = process.readAllStandardError();
        // A failing exit is logged with the program's own message, while the standard output is
        // still returned for the test to judge.
        if (process.exitCode() != 0)
            qWarning("jorvane-widgets: %s", err.constData());
        return process.readAllStandardOutput();
    }

private slots:
    // Each test function and data row starts with a fresh home; assigning the new directory
    // destroys the previous one and its files. The vdir is created empty, because the program is
    // pointed at it.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QDir().mkpath(m_home->filePath(QStringLiteral("vdir")));
    }

    // Raw views 1 to 4 become the board views 10 to 13, by adding 9: raw 2 gives 11 and raw 4
    // gives 13. The mode keeps its raw number, and 1 is used when there is no usable one.
    void decodesTheConfiguration_data()
    {
        QTest::addColumn<QJsonObject>("intent");
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("mode");
        QTest::newRow("nothing set") << QJsonObject() << 10 << 1;
        QTest::newRow("raw 0") << QJsonObject{{"view", 0}, {"mode", 0}} << 10 << 1;
        QTest::newRow("by priority, full") << QJsonObject{{"view", 2}, {"mode", 3}} << 11 << 3;
        QTest::newRow("by tag, compact 2") << QJsonObject{{"view", 4}, {"mode", 4}} << 13 << 4;
        // Numbers past the end are replaced by the defaults, not clamped: view 5 becomes 10, not
        // 13, and mode 7 becomes 1, not 4.
        QTest::newRow("out of range") << QJsonObject{{"view", 5}, {"mode", 7}} << 10 << 1;
        // Neither an object nor the text "2" is read as a number. Had the text been converted, the
        // mode would be 2 instead of 1.
        QTest::newRow("not a number")
            << QJsonObject{{"view", QJsonObject{{"identifier", "b"}}}, {"mode", "2"}} << 10 << 1;
    }

    void decodesTheConfiguration()
    {
        QFETCH(QJsonObject, intent);
        QFETCH(int, view);
        QFETCH(int, mode);
        WidgetConfig config;
        config.kind = BoardWidgetProvider::kKind;
        config.intent = intent;
        const BoardWidgetConfiguration decoded = BoardWidgetProvider::decode(config);
        QCOMPARE(decoded.boardView, view);
        QCOMPARE(decoded.mode, mode);
        // A configuration without a list decodes to an empty identifier, and both themes fall back
        // to "z".
        QCOMPARE(decoded.list, QString());
        QCOMPARE(decoded.theme, QStringLiteral("z"));
        QCOMPARE(decoded.themeDark, QStringLiteral("z"));
    }

    void buildsTheDaysTimeline_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QList<JVItem>>("today");
        QTest::addColumn<QList<JVItem>>("tomorrow");
        QTest::addColumn<QStringList>("expected");
        // Requested at 23:00 on 1 May.
        QTest::newRow("a task due later today stays")
            << 10 << QList<JVItem>{item("late", true, at(23, 30)), item("early", true, at(22, 0))}
            << QList<JVItem>{item("next", true, at(9, 0, 1))}
            << QStringList{"01 23:00 Today: late early | Tomorrow: next | Later:",
                           "01 23:30 Today: late early | Tomorrow: next | Later:",
                           "02 00:00 Tomorrow: late early next | Later: | :"};
        // The event is already gone in the entry at its own time, 23:30. The midnight entry holds
        // the full columns again, so the meeting is back there, and outside the board by date the
        // titles do not move.
        QTest::newRow("an event leaves at its time")
            << 11 << QList<JVItem>{item("meeting", false, at(23, 30)), item("t", true, 0)}
            << QList<JVItem>{}
            << QStringList{"01 23:00 Today: meeting t | Tomorrow: | Later:",
                           "01 23:30 Today: t | Tomorrow: | Later:",
                           "02 00:00 Today: meeting t | Tomorrow: | Later:"};
        // Items due at the same moment are not merged: two tasks at 23:15 give two equal entries,
        // also when they are in different columns.
        QTest::newRow("two at the same second")
            << 12 << QList<JVItem>{item("a", true, at(23, 15))}
            << QList<JVItem>{item("b", true, at(23, 15))}
            << QStringList{"01 23:00 Today: a | Tomorrow: b | Later:",
                           "01 23:15 Today: a | Tomorrow: b | Later:",
                           "01 23:15 Today: a | Tomorrow: b | Later:",
                           "02 00:00 Today: a | Tomorrow: b | Later:"};
        // The first entry is not filtered, so m0 from 22:00 is still shown at 23:00 and leaves
        // together with m1 at 23:15. The task at 23:30 adds an entry that changes nothing, and e2
        // leaves the second column at 23:45.
        QTest::newRow("events leave one by one, from every column")
            << 11
            << QList<JVItem>{item("m1", false, at(23, 15)), item("t", true, at(23, 30)),
                             item("m0", false, at(22, 0))}
            << QList<JVItem>{item("e2", false, at(23, 45))}
            << QStringList{"01 23:00 Today: m1 t m0 | Tomorrow: e2 | Later:",
                           "01 23:15 Today: t | Tomorrow: e2 | Later:",
                           "01 23:30 Today: t | Tomorrow: e2 | Later:",
                           "01 23:45 Today: t | Tomorrow: | Later:",
                           "02 00:00 Today: m1 t m0 | Tomorrow: e2 | Later:"};
        // Both bounds are exclusive. An item due exactly at the request is covered by the first
        // entry and one due at midnight by the last, so neither adds its own.
        QTest::newRow("now and midnight are outside")
            << 13
            << QList<JVItem>{item("now", true, at(23, 0)), item("midnight", true, at(0, 0, 1))}
            << QList<JVItem>{}
            << QStringList{"01 23:00 Today: now midnight | Tomorrow: | Later:",
                           "02 00:00 Today: now midnight | Tomorrow: | Later:"};
    }

    void buildsTheDaysTimeline()
    {
        QFETCH(int, view);
        QFETCH(QList<JVItem>, today);
        QFETCH(QList<JVItem>, tomorrow);
        QFETCH(QStringList, expected);
        const QDateTime now(QDate(2026, 5, 1), QTime(23, 0));
        const Timeline<BoardWidgetEntry> timeline =
            BoardWidgetTimeline::build(entryWith(view, today, tomorrow, {}), now);
        QCOMPARE(lines(timeline), expected);
        // The reload is asked for at the same midnight as the last entry, so the moved columns are
        // a stopgap until a new timeline is built.
        QCOMPARE(timeline.reloadAfter, QDateTime(QDate(2026, 5, 2), QTime(0, 0)));
    }

    // The count covers the request's own entry plus one for each due time left in the day, without
    // the midnight entry. The first row has 23:00, 23:10, 23:20, 23:40 and 23:50, which makes
    // five.
    void theDaysEntriesShareTheFirstEntrysColumns_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QList<JVItem>>("today");
        QTest::addColumn<QList<JVItem>>("later");
        QTest::addColumn<int>("entriesOfTheDay");
        // Two hundred tasks without a due time fill the last column; they weigh on the lists but
        // add no entries, so the expected counts come from the "today" column alone.
        QList<JVItem> many;
        for (int i = 0; i < 200; ++i)
            many.append(item(QStringLiteral("t%1").arg(i), true, 0));
        // Requested at 23:00 on 1 May.
        QTest::newRow("events ending at three times")
            << 11
            << QList<JVItem>{item("a", false, at(23, 10)), item("b", false, at(23, 20)),
                             item("c", false, at(23, 40)), item("d", true, at(23, 50))}
            << many << 5;
        QTest::newRow("tasks alone")
            << 12 << QList<JVItem>{item("d", true, at(23, 50)), item("e", true, at(23, 55))} << many
            << 3;
        QTest::newRow("the board by date")
            << 10 << QList<JVItem>{item("a", false, at(23, 10)), item("d", true, at(23, 50))}
            << many << 3;
    }

    // A board of thousands of tasks holds them once, not once per due time today: every entry
    // of the day (not the midnight one, whose columns move) holds the first entry's lists.
    void theDaysEntriesShareTheFirstEntrysColumns()
    {
        QFETCH(int, view);
        QFETCH(QList<JVItem>, today);
        QFETCH(QList<JVItem>, later);
        QFETCH(int, entriesOfTheDay);
        const BoardWidgetEntry first = entryWith(view, today, {}, later);
        const QDateTime now(QDate(2026, 5, 1), QTime(23, 0));
        const Timeline<BoardWidgetEntry> timeline = BoardWidgetTimeline::build(first, now);
        const QDateTime midnight(QDate(2026, 5, 2), QTime(0, 0));
        qsizetype ofTheDay = 0;
        for (const BoardWidgetEntry &entry : timeline.entries) {
            if (entry.date >= midnight)
                continue;
            ++ofTheDay;
            // Compares the address of the list data, not its contents: an equal but separate copy
            // would fail. constData() is needed because it does not detach a shared QList, which
            // would itself create the copy being looked for.
            for (int c = 0; c < 3; ++c)
                QVERIFY2(entry.columns[c].items.constData() == first.columns[c].items.constData(),
                         qPrintable(entry.date.toString(QStringLiteral("HH:mm")) +
                                    QStringLiteral(" column %1").arg(c)));
        }
        // Makes sure that the loop above really looked at the expected entries; with none before
        // midnight it would pass without checking anything.
        QCOMPARE(ofTheDay, qsizetype(entriesOfTheDay));
    }

    // Each column holds one task, so every move can be followed: b joins a under "Tomorrow", c
    // moves to the middle under "Later", and the third column ends up empty. Without due times,
    // the midnight entry is the last one whatever the hour of the request.
    void aBoardByDateMovesItsThirdColumnOnAtMidnight()
    {
        const BoardWidgetEntry first =
            entryWith(10, {item("a", true, 0)}, {item("b", true, 0)}, {item("c", true, 0)});
        const Timeline<BoardWidgetEntry> timeline =
            BoardWidgetTimeline::build(first, QDateTime(QDate(2026, 5, 1), QTime(12, 0)));
        QCOMPARE(lines(timeline).last(), QStringLiteral("02 00:00 Tomorrow: a b | Later: c | :"));
    }

    void theSampleEntryShowsTheThreeSampleColumns()
    {
        const BoardWidgetEntry sample = BoardWidgetTimeline::sample(QDateTime::currentDateTime());
        // The sample is wrapped in a timeline of one entry so that lines() can print it. The first
        // nine characters are the current day and time, which differ from run to run.
        QCOMPARE(lines({{sample}, {}}).first().mid(9),
                 QStringLiteral("Today: A B | Tomorrow: | Later:"));
        // The sample leaves its theme empty, unlike a decoded configuration, where an unset theme
        // is "z".
        QCOMPARE(sample.theme, QString());
        const QVariantMap layout = BoardWidgetView::layout(viewInput(sample));
        // The view in a link is the entry's view plus one, so the sample's 1 is written as 2. The
        // identifier is empty because the sample belongs to no list.
        QCOMPARE(layout.value(QStringLiteral("link")).toString(),
                 QStringLiteral("jorvane3://view?identifier=&view=2"));
        // The sample's view 1 is no board by date: the footer carries the date.
        QVERIFY(layout.value(QStringLiteral("footer"))
                    .toMap()
                    .value(QStringLiteral("title"))
                    .toString()
                    .endsWith(QStringLiteral(" \u2022 Reminders")));
    }

    // At 800 by 380 the column height is 54 less than the widget's, and the rows have 18 less
    // again: 380, 326, 308. The row width is a third of 800 less 32, about 234.67, and is compared
    // with a tolerance because the third is not exact.
    void columnsTakeTheFixedMeasures()
    {
        const BoardWidgetView::Geometry g = BoardWidgetView::geometry(QSizeF(800, 380));
        QCOMPARE(g.columnHeight, 326.0);
        QCOMPARE(g.rowsHeight, 308.0);
        QVERIFY(qAbs(g.rowWidth - (800.0 / 3 - 32)) < 1e-9);
    }

    void headersCountEveryItemAndTheFooterFollowsTheView_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("footer");
        // The board by date shows the list's title alone in its footer. The other boards have no
        // dates in their column titles, so there the footer puts the date before the list.
        QTest::newRow("by date") << 10 << QStringLiteral("Inbox");
        QTest::newRow("by priority") << 11 << QStringLiteral("Fri, May 1 \u2022 Inbox");
    }

    void headersCountEveryItemAndTheFooterFollowsTheView()
    {
        QFETCH(int, view);
        QFETCH(QString, footer);
        // Twenty-five tasks are more than one column has room for, which makes the number in the
        // header differ from the number of rows.
        QList<JVItem> many;
        for (int i = 0; i < 25; ++i)
            many.append(item(QStringLiteral("t%1").arg(i), true, 0));
        BoardWidgetEntry entry = entryWith(view, many, {}, {});
        // Leaves the third column as a board by date has it after midnight, with neither title nor
        // items.
        entry.columns[2].title.clear();
        const QVariantMap layout = BoardWidgetView::layout(viewInput(entry));
        const QVariantMap first = column(layout, 0);
        QCOMPARE(first.value(QStringLiteral("count")).toString(), QStringLiteral("25"));
        const qsizetype shown = first.value(QStringLiteral("rows")).toList().size();
        // The exact number of rows depends on the measures, so the check is only that some are
        // shown and some are left out.
        QVERIFY2(shown > 0 && shown < 25, QByteArray::number(shown));
        QCOMPARE(column(layout, 1).value(QStringLiteral("count")).toString(), QStringLiteral("0"));
        // An empty column that has a title still shows its count, "0", and an outline in place of
        // the rows.
        QVERIFY(column(layout, 1).value(QStringLiteral("outline")).toBool());
        // A column without a title shows no count and no outline.
        QCOMPARE(column(layout, 2).value(QStringLiteral("count")).toString(), QString());
        QVERIFY(!column(layout, 2).value(QStringLiteral("outline")).toBool());
        QCOMPARE(layout.value(QStringLiteral("footer")).toMap().value(QStringLiteral("title")),
                 footer);
    }

    // Identifiers are percent-encoded in links. The list identifier "x&view=9" would otherwise add
    // a second view parameter; encoded, it is "x%26view%3D9", and the real view follows it, 11
    // plus one being 12.
    void rowsOpenTheListsBoardView()
    {
        BoardWidgetEntry entry = entryWith(11, {item("t&1", true, 0)}, {}, {});
        entry.currentListIdentifier = QStringLiteral("x&view=9");
        // A task's own address, here a file URL, must not turn up in the row; the last check of
        // this test expects no "webUrl" for it.
        entry.columns[0].items[0].urlString = QStringLiteral("file:///etc/passwd");
        const QVariantMap layout = BoardWidgetView::layout(viewInput(entry));
        QCOMPARE(layout.value(QStringLiteral("link")).toString(),
                 QStringLiteral("jorvane3://view?identifier=x%26view%3D9&view=12"));
        // A row carries both its own identifier and that of its list, each encoded by itself,
        // together with the same view number as the widget's link.
        const QVariantMap row =
            column(layout, 0).value(QStringLiteral("rows")).toList().value(0).toMap();
        QCOMPARE(row.value(QStringLiteral("url")).toString(),
                 QStringLiteral(
                     "jorvane3://widget?identifier=t%261&listIdentifier=x%26view%3D9&view=12"));
        QVERIFY(!row.contains(QStringLiteral("webUrl")));
    }

    // The program at 23:00 with a task due 23:30: an entry at 23:30 that still shows it, the
    // midnight entry, and a reload after midnight.
    void dumpTimelineOfTheBoardByDate()
    {
        // The group is written before the run, since the program takes its tasks from these caches
        // and is given an empty vdir.
        writeGroup({item("task-late", true, at(23, 30))});
        // Raw view 1 decodes to 10, the board by date. The fixed --now makes the output
        // independent of the day on which the test runs.
        const QByteArray out =
            run({QStringLiteral("--dump-timeline"), BoardWidgetProvider::kKind,
                 QStringLiteral("--config"),
                 writeConfig({{"list", QJsonObject{{"identifier", "L-inbox"}}}, {"view", 1}}),
                 QStringLiteral("--now"), QStringLiteral("2026-05-01T23:00:00")});
        // Skipping empty parts drops what follows the last line end, so the size counts real
        // lines: three entries and the policy.
        const QStringList got = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(got.size(), 4);
        QVERIFY2(
            got.at(0).startsWith(QLatin1String("entry 2026-05-01T23:00:00 | Today: task-late")),
            out.constData());
        QVERIFY2(
            got.at(1).startsWith(QLatin1String("entry 2026-05-01T23:30:00 | Today: task-late")),
            out.constData());
        // The midnight line is checked for its time and for the task, not for the column titles;
        // buildsTheDaysTimeline() covers those.
        QVERIFY2(got.at(2).startsWith(QLatin1String("entry 2026-05-02T00:00:00 | ")),
                 out.constData());
        QVERIFY2(got.at(2).contains(QLatin1String("task-late")), out.constData());
        QCOMPARE(got.at(3), QStringLiteral("policy after 2026-05-02T00:00:00"));
    }

    void renderDrawsTheBoard_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("light") << QStringLiteral("light");
        QTest::newRow("dark") << QStringLiteral("dark");
    }

    // Draws the same board, by priority, once in each scheme. It checks that the program reports
    // success and that the picture has the right size, not which colours were used.
    void renderDrawsTheBoard()
    {
        QFETCH(QString, scheme);
        writeGroup({item("task-late", true, at(23, 30))});
        const QString png = m_home->filePath(QStringLiteral("board.png"));
        const QByteArray out =
            run({QStringLiteral("--render"), BoardWidgetProvider::kKind, QStringLiteral("--config"),
                 writeConfig({{"list", QJsonObject{{"identifier", "L-inbox"}}}, {"view", 2}}),
                 QStringLiteral("--scheme"), scheme, QStringLiteral("--out"), png});
        QVERIFY2(out.startsWith("rendered"), out.constData());
        // A missing or unreadable file gives a null image of size zero, so the size comparison
        // also proves that the picture was written. Dividing by the pixel ratio compares it in
        // widget units.
        const QImage image(png);
        QCOMPARE(image.size() / image.devicePixelRatio(), QSize(800, 380));
    }

    // In the running host: a tick on a row completes the task in its .ics file and the board is
    // drawn without it; beside the rows the widget opens its list's board, "+" the new task
    // window, and refresh runs Refresh Data.
    void theHostsActionsWorkOnTheBoard()
    {
        // Set before the driver prepares its fixture, because Refresh Data runs in this process
        // and writes the caches, and the host then has to find them in the same group folder.
        qputenv("JORVANE_GROUP_DIR", group().toUtf8());
        // Declared before the host, so it is destroyed after it: its destructor removes the saved
        // configurations and resets the shared manager, which a running host still uses.
        test::WidgetHostDriver driver;
        QVERIFY(driver.prepare(m_home->path()));
        WidgetConfig config;
        config.id = QStringLiteral("board-1");
        config.kind = BoardWidgetProvider::kKind;
        config.family = WidgetFamily::extraLarge;
        // Raw view 3 decodes to 12, so the board's link is expected to end in 13. No list is
        // chosen.
        config.intent = QJsonObject{{"view", 3}};
        // Saved before the host starts, as the host makes its windows from the saved
        // configurations and the window is asked for straight after start().
        QVERIFY(WidgetConfigs::save(config));

        WidgetHost host({});
        QList<QUrl> opened;
        // Collects the links in place of opening them, so the clicks below can be checked and
        // nothing is started on the desktop.
        host.setUrlOpener([&opened](const QUrl &url) { opened.append(url); });
        host.start();
        WidgetWindow *window = host.window(config.id);
        QVERIFY(window);
        QQuickItem *root = window->rootObject();
        // The timeline and the rows arrive through the event loop after start(), so both are
        // waited for. Looking up the row at once could return null.
        QTRY_VERIFY_WITH_TIMEOUT(host.boardTimeline(config.id), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(driver.item(root, QStringLiteral("row_task-milk")), 10000);
        QQuickItem *row = driver.item(root, QStringLiteral("row_task-milk"));
        // Positioned as drawn.
        window->render();
        driver.click(window, driver.item(row, QStringLiteral("rowClick")));
        QTRY_COMPARE_WITH_TIMEOUT(driver.completedSummaries(),
                                  QStringList{QStringLiteral("Buy milk")}, 60000);
        // The completed row goes when the board is drawn anew, some time after the file was
        // written. The other task has to remain, or an empty board would pass as well.
        QTRY_VERIFY_WITH_TIMEOUT(!driver.item(root, QStringLiteral("row_task-milk")), 60000);
        QVERIFY(driver.item(root, QStringLiteral("row_task-trip")));

        // A point near the top edge, halfway across the 800 wide widget, where there is neither a
        // row nor a button.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(400, 8));
        driver.click(window, driver.item(root, QStringLiteral("plusButton")));
        // Exactly two links: one for the board and one for "+". The earlier tick on the row must
        // not have opened anything.
        QCOMPARE(opened.size(), 2);
        QVERIFY2(opened.at(0).toString().startsWith(QStringLiteral("jorvane3://view?identifier=")),
                 qPrintable(opened.at(0).toString()));
        // The raw view 3 becomes 12 when decoded and 13 in the link. The list identifier is not
        // checked, since the configuration names no list.
        QVERIFY2(opened.at(0).toString().endsWith(QStringLiteral("&view=13")),
                 qPrintable(opened.at(0).toString()));
        QCOMPARE(opened.at(1), QUrl(QStringLiteral("jorvane3://openadd")));

        // Reads the property anew at each call, because the layout is a map returned by value and
        // a kept copy would never change.
        const auto refreshing = [root] {
            return root->property("layout").toMap().value(QStringLiteral("refreshing")).toBool();
        };
        driver.click(window, driver.item(root, QStringLiteral("refreshButton")));
        // Checked straight after the click, without waiting. The wait for the end of the refresh
        // would otherwise also pass if no refresh had begun.
        QVERIFY(refreshing());
        QTRY_VERIFY_WITH_TIMEOUT(!refreshing(), 30000);
        // The open task is still on the board after the refresh, so the caches were written again
        // with it and not left empty.
        QVERIFY(driver.item(root, QStringLiteral("row_task-trip")));
        qunsetenv("JORVANE_GROUP_DIR");
    }
};

JV_TEST_MAIN(TestBoardWidget)
#include "tst_boardwidget.moc"
