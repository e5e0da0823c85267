// SPDX-License-Identifier: GPL-3.0-or-later

#include "WidgetHostDriver.h"
#include "testmain/TestMain.h"

#include "extensions/widgets/NextWidgetProvider.h"
#include "extensions/widgets/NextWidgetView.h"
#include "extensions/widgets/WidgetHost.h"
#include "extensions/widgets/data/NextWidgetText.h"
#include "itemstore/ContainerFiles.h"
#include "itemstore/FocusPeriodFiles.h"
#include "itemstore/JVData.h"
#include "model/ListDictionary.h"
#include "pages/FocusPeriod.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"

#include <QDirIterator>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace jv;

// The Next widget: which list it follows (the running focus period or the configured entry),
// its day's timeline, its task block and modes, `jorvane-widgets` dumping and drawing it, and
// the focus record changed by two processes under one lock.
class TestNextWidget : public QObject
{
    Q_OBJECT

    static JVItem task(const QString &id, qint64 due = 0)
    {
        // The title repeats the identifier, so a test can recognise the task in either a layout or
        // a dump. Without a due argument the time stays 0, and such a task adds no change of its
        // own to the expected timelines below.
        JVItem made;
        made.identifier = id;
        made.title = id;
        made.isTask = true;
        made.dueDateInt = due;
        return made;
    }

    // Seconds for a wall-clock time on 1 May 2026, the day of the fixed-clock tests. The QDateTime
    // is in local time, so expected texts hold in whatever zone the test runs. dayOffset moves the
    // date: at(0, 0, 1) is the midnight that ends the day.
    static qint64 at(int hour, int minute, int dayOffset = 0)
    {
        return toReferenceSeconds(
            QDateTime(QDate(2026, 5, 1).addDays(dayOffset), QTime(hour, minute)));
    }

    // Identifiers and views differ from entry to entry, so a result shows which position was
    // picked: position "1" must give L2 with view 3, and position "2" must give L3 with view 10.
    static QVariantList nextEntries()
    {
        return {QVariantMap{{"identifier", "L1"}, {"view", 0}},
                QVariantMap{{"identifier", "L2"}, {"view", 3}},
                QVariantMap{{"identifier", "L3"}, {"view", 10}}};
    }

    // A complete input for the layout tests, which then change only the field they are about. The
    // entry's date and now are both 10:00, so a focus start set to 09:55 reads as five minutes.
    static NextWidgetView::Input viewInput(const JVItem &item)
    {
        NextWidgetView::Input in;
        in.entry.date = QDateTime(QDate(2026, 5, 1), QTime(10, 0));
        in.entry.theme = QStringLiteral("z");
        in.entry.themeDark = QStringLiteral("z");
        in.entry.listTitle = QStringLiteral("INBOX");
        in.entry.listColor = QColor(Qt::blue);
        in.entry.currentListIdentifier = QStringLiteral("L1");
        in.entry.item = item;
        in.now = in.entry.date;
        return in;
    }

    // Root of the files a test writes. init() replaces it, and replacing it deletes the previous
    // folder with its contents, so no record or cache carries over from one data row to the next.
    // The path helpers below dereference it and need init() to have run.
    std::unique_ptr<QTemporaryDir> m_home;
    QString group() const { return m_home->filePath(QStringLiteral("group")); }
    QString activeFile() const { return group() + QStringLiteral("/data/_active.json"); }

    // Replaces the running period's record as a whole. The file is closed when this returns, so a
    // program started afterwards, or one waiting to read it, finds complete JSON.
    void writeActive(const QVariantMap &record) const
    {
        QDir().mkpath(group() + QStringLiteral("/data"));
        QFile file(activeFile());
        // A failed QVERIFY marks the test as failed but returns only from this helper; the calling
        // test goes on with its next statement.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(QJsonObject::fromVariantMap(record)).toJson());
    }

    // Gives an empty map when the file cannot be opened, so a missing record looks like an empty
    // one. Tests that care whether the record is gone check the file's existence instead.
    QVariantMap readActive() const
    {
        QFile file(activeFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
    }

    // File names of the finished periods. The iterator does not enter subfolders and promises no
    // order, so the callers compare the count or expect an empty list. A folder that does not
    // exist yet also counts as no records.
    QStringList records() const
    {
        QStringList names;
        QDirIterator it(FocusPeriodFiles::recordsFolder(), {QStringLiteral("*.json")});
        while (it.hasNext())
            names.append(QFileInfo(it.next()).fileName());
        return names;
    }

    // The caches of three lists: each with one open task.
    void writeGroup() const
    {
        Defaults suite(group() + QStringLiteral("/K7R2M9Q4XT.group.lumbrook.jorvane3.sqlite"));
        QList<List> lists;
        ContainerFiles::ItemsByList byList;
        QList<JVItem> all;
        for (const char *id : {"L1", "L2", "L3"}) {
            List list;
            list.identifier = QString::fromLatin1(id);
            list.title = QStringLiteral("List ") + QString::fromLatin1(id);
            list.type = ListType::Single;
            lists.append(list);
            // The lower-cased name ties task and list together in the output: list L2 holds
            // "task-l2", which is what the dump must print as its item.
            JVItem item = task(QStringLiteral("task-") + QString::fromLatin1(id).toLower());
            // The item has to name its list itself as well as stand under that list's key in
            // byList, since the flat archive written below carries no keys.
            item.calendarJVIdentifier = *list.identifier;
            byList.insert(*list.identifier, {item});
            all.append(item);
        }
        // The lists and the widget's entries go into the shared settings store, the tasks into
        // files beside it. A program started later finds both through the group folder in its
        // environment.
        QVERIFY(suite.setValue(QStringLiteral("jvListsData"), listDictionary(lists)));
        QVERIFY(suite.setValue(QStringLiteral("jvNext"), nextEntries()));
        QDir().mkpath(group() + QStringLiteral("/data"));
        // Reports a short write as a failure too, not just a file that will not open. The QFile is
        // local, so its data is flushed and closed before the next step.
        const auto write = [this](const QString &name, const QByteArray &data) {
            QFile file(group() + QStringLiteral("/data/") + name);
            return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
        };
        // The same three tasks are stored in two shapes, one flat and one keyed by list. A test
        // that changes just one of the files makes them differ on purpose.
        QVERIFY(write(ContainerFiles::kTasksWidget, ContainerFiles::archiveItems(all)));
        QVERIFY(
            write(ContainerFiles::kTasksInListWidget, ContainerFiles::archiveItemsByList(byList)));
        // An archive of no items, so the events file exists and can be decoded instead of being
        // absent.
        QVERIFY(write(ContainerFiles::kEvents, ContainerFiles::archiveItems({})));
    }

    // The chosen entry is saved as text holding its index in the stored entries, not as a list
    // identifier: "2" selects the third entry, L3. The path is returned even if the file could not
    // be opened. Each call overwrites the file of the call before.
    QString writeConfig(const QString &position) const
    {
        const QString path = m_home->filePath(QStringLiteral("next.json"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(QJsonObject{{"list", QJsonObject{{"identifier", position}}}})
                           .toJson());
        return path;
    }

    // Settings for a started program. systemEnvironment() reads the process environment at the
    // time of the call, so the group and sync folders that init() set are passed on too; the calls
    // here add the folders this process does not set for itself.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"),
                   m_home->filePath(QStringLiteral("vdir")));
        env.insert(QStringLiteral("JORVANE_CONFIG_DIR"),
                   m_home->filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("JORVANE_CACHE_DIR"), m_home->filePath(QStringLiteral("cache")));
        // Lets the program draw its widgets on a machine without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    // Waits up to two minutes for the program and returns its standard output. A non-zero exit
    // code is only logged with the error output; the caller's comparison of the returned text
    // decides whether the test fails.
    QByteArray finish(QProcess &process) const
    {
        if (!process.waitForFinished(120000)) {
            // After the kill a second wait collects the process, so that the QProcess is not
            // destroyed while its program still runs. The text returned then matches none of the
            // expected outputs.
            process.kill();
            process.waitForFinished();
            return "timed out";
        }
        if (process.exitCode() != 0)
            qWarning("jorvane-widgets: %s", process.readAllStandardError().constData());
        return process.readAllStandardOutput();
    }

    QByteArray run(const QStringList &arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(JV_BINARY_DIR "/bin/jorvane-widgets"), arguments);
        return finish(process);
    }

    // Runs the program with a given clock, so the result does not depend on the real time, and
    // splits the output into lines. Blank lines are dropped, so an index counts only lines with
    // text.
    QStringList dumpTimeline(const QString &position, const QString &now) const
    {
        const QByteArray out =
            run({QStringLiteral("--dump-timeline"), NextWidgetProvider::kKind,
                 QStringLiteral("--config"), writeConfig(position), QStringLiteral("--now"), now});
        return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    // Qt Test calls this before each test function and again for each of its data rows. The
    // variables have to be set before environment() is called or a path below the group or records
    // folder is asked for in this process.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QDir().mkpath(m_home->filePath(QStringLiteral("vdir")));
        // This process and the programs it starts share the group and the records' folder.
        qputenv("JORVANE_GROUP_DIR", group().toUtf8());
        qputenv("JORVANE_SYNC_DIR", m_home->filePath(QStringLiteral("cloud")).toUtf8());
        QDir().mkpath(m_home->filePath(QStringLiteral("cloud")));
    }

    // Takes back what init() set for the whole process. The folder itself stays until the next
    // init() or the end of the test object.
    void cleanup()
    {
        qunsetenv("JORVANE_GROUP_DIR");
        qunsetenv("JORVANE_SYNC_DIR");
    }

    void followsTheFocusPeriodElseTheConfiguredEntry_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<QVariantMap>("focus");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("hasFocusDate");
        // Its identifier and view occur in none of the stored entries, so a result of F with view
        // 2 can only come from the focus record.
        const QVariantMap focus{{"startTime", at(9, 0)}, {"identifier", "F"}, {"view", 2}};
        const QVariant stored = nextEntries();
        QTest::newRow("focus over the configuration")
            << true << focus << "0" << stored << "F" << 2 << true;
        // The start is the text "9", not an integer. The record is then ignored as a whole,
        // including its list, and position "1" decides: L2 with view 3.
        QTest::newRow("a focus record without an integer start")
            << true << QVariantMap{{"startTime", "9"}, {"identifier", "F"}} << "1" << stored << "L2"
            << 3 << false;
        // The same valid record as in the first row, but no period is running, so it must not be
        // used.
        QTest::newRow("the configured position")
            << false << focus << "1" << stored << "L2" << 3 << false;
        // Three entries have the positions 0 to 2, so "3" is the first one outside. Like the rows
        // after it, it gives an empty list and view 0, with no fallback to another entry.
        QTest::newRow("past the end")
            << false << QVariantMap() << "3" << stored << "" << 0 << false;
        QTest::newRow("negative") << false << QVariantMap() << "-1" << stored << "" << 0 << false;
        QTest::newRow("not a number")
            << false << QVariantMap() << "x" << stored << "" << 0 << false;
        QTest::newRow("nothing configured")
            << false << QVariantMap() << QString() << stored << "" << 0 << false;
        QTest::newRow("no stored entries")
            << false << QVariantMap() << "0" << QVariant() << "" << 0 << false;
        // The position is valid here, but the value found there is the number 1 and holds no
        // identifier.
        QTest::newRow("entries that are no dictionaries")
            << false << QVariantMap() << "0" << QVariant(QVariantList{1, 2}) << "" << 0 << false;
    }

    void followsTheFocusPeriodElseTheConfiguredEntry()
    {
        QFETCH(bool, running);
        QFETCH(QVariantMap, focus);
        QFETCH(QString, position);
        QFETCH(QVariant, stored);
        QFETCH(QString, list);
        QFETCH(int, view);
        QFETCH(bool, hasFocusDate);
        // A null string in the table stands for a configuration without a position and becomes
        // nullopt. The other values are passed on as text, so parsing and range checks are left to
        // chooseSource.
        const NextWidgetSource source = NextWidgetTimeline::chooseSource(
            running, focus, position.isNull() ? std::nullopt : std::optional(position), stored);
        QCOMPARE(source.list, list);
        QCOMPARE(source.view, view);
        QCOMPARE(source.focusDate.has_value(), hasFocusDate);
        // The optional may be read only when it holds a value. Just one row expects that, and its
        // record starts at 09:00.
        if (hasFocusDate)
            QCOMPARE(*source.focusDate, QDateTime(QDate(2026, 5, 1), QTime(9, 0)));
    }

    void buildsTheDaysTimeline_data()
    {
        QTest::addColumn<QList<JVItem>>("selection");
        QTest::addColumn<QStringList>("expected");
        // Three items that cannot be the shown task, each for a different reason: completed, about
        // to be completed, and not a task at all. Two of them have a time later today, which still
        // matters for the timeline.
        JVItem done = task(QStringLiteral("done"), at(12, 0));
        done.isCompleted = true;
        JVItem pending = task(QStringLiteral("pending"));
        pending.pendingComplete = true;
        JVItem event = task(QStringLiteral("event"), at(11, 0));
        event.isTask = false;
        // From 10:00 on, the times 14:00 and 15:00 each add an entry, while 09:00 has passed and
        // adds none. Task a shows throughout because it stands first in the selection, although c
        // is due earlier. Midnight closes the day with an entry without an item.
        QTest::newRow("due at 14:00, 15:00 and 09:00")
            << QList<JVItem>{task("a", at(14, 0)), task("b", at(15, 0)), task("c", at(9, 0))}
            << QStringList{"01 10:00 a", "01 14:00 a", "01 15:00 a", "02 00:00 -"};
        // Both limits are exclusive. A time equal to now does not repeat the 10:00 entry, and one
        // at the next midnight does not add a second 00:00 entry.
        QTest::newRow("nothing due later today")
            << QList<JVItem>{task("a", at(10, 0)), task("b", at(0, 0, 1))}
            << QStringList{"01 10:00 a", "02 00:00 -"};
        // The event at 11:00 and the completed task at 12:00 still cause entries, though neither
        // is shown. The first three items are passed over and "open" is taken for each entry
        // before midnight.
        QTest::newRow("every item's time counts, the first open task shows")
            << QList<JVItem>{event, done, pending, task("open")}
            << QStringList{"01 10:00 open", "01 11:00 open", "01 12:00 open", "02 00:00 -"};
        QTest::newRow("no open task")
            << QList<JVItem>{done} << QStringList{"01 10:00 -", "01 12:00 -", "02 00:00 -"};
    }

    void buildsTheDaysTimeline()
    {
        QFETCH(QList<JVItem>, selection);
        QFETCH(QStringList, expected);
        const QDateTime now(QDate(2026, 5, 1), QTime(10, 0));
        NextWidgetEntry first;
        // Only the item is filled in here. The date of the first entry has to come from now, which
        // is why the expected lists begin with 10:00.
        first.item = NextWidgetTimeline::currentItem(selection);
        const Timeline<NextWidgetEntry> timeline = NextWidgetTimeline::build(first, selection, now);
        QStringList got;
        for (const NextWidgetEntry &entry : timeline.entries)
            got.append(
                entry.date.toString(QStringLiteral("dd HH:mm ")) +
                (entry.item.identifier.isEmpty() ? QStringLiteral("-") : entry.item.identifier));
        QCOMPARE(got, expected);
        // The reload time is that of the closing empty entry, so the next day's timeline is asked
        // for just when this one has nothing left to show.
        QCOMPARE(timeline.reloadAfter, QDateTime(QDate(2026, 5, 2), QTime(0, 0)));
    }

    void theTaskBlockSaysWhatTheTaskHolds_data()
    {
        QTest::addColumn<int>("priority");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QList<Subtask>>("subtasks");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("subtask");
        QTest::addColumn<bool>("placeholder");
        const Subtask doneSub(QStringLiteral("Done"), true);
        const Subtask first(QStringLiteral("First"), false);
        const Subtask second(QStringLiteral("Second"), false);
        QTest::newRow("plain") << 0 << "Call"
                               << "" << QList<Subtask>{} << ""
                               << "Call"
                               << "" << true;
        // The smaller the non-zero number, the more marks: 3 gives three, 5 gives two and 9 gives
        // one, while 0 gives none.
        QTest::newRow("high") << 3 << "Call"
                              << "" << QList<Subtask>{} << "!!!"
                              << "Call"
                              << "" << true;
        QTest::newRow("medium") << 5 << "Call"
                                << "" << QList<Subtask>{} << "!!"
                                << "Call"
                                << "" << true;
        QTest::newRow("low") << 9 << "Call"
                             << "" << QList<Subtask>{} << "!"
                             << "Call"
                             << "" << true;
        // The title becomes a single space instead of an empty text, so that the line keeps its
        // height.
        QTest::newRow("an empty title keeps its line") << 0 << ""
                                                       << "" << QList<Subtask>{} << ""
                                                       << " "
                                                       << "" << true;
        // The counter "(1/1)" stands as its date line.
        QTest::newRow("only completed subtasks") << 0 << "Call"
                                                 << "" << QList<Subtask>{doneSub} << ""
                                                 << "Call"
                                                 << "" << false;
        // The completed subtask is skipped and only the first open one is shown, with a bullet
        // before it; "Second" does not appear.
        QTest::newRow("the first open subtask")
            << 0 << "Call"
            << "" << QList<Subtask>{doneSub, first, second} << ""
            << "Call"
            << "\u2022 First" << false;
        // Notes alone are enough to make the placeholder line unnecessary, though none of the
        // other texts compared here changes.
        QTest::newRow("notes without date or subtask") << 0 << "Call"
                                                       << "Ask for Kim" << QList<Subtask>{} << ""
                                                       << "Call"
                                                       << "" << false;
    }

    void theTaskBlockSaysWhatTheTaskHolds()
    {
        QFETCH(int, priority);
        QFETCH(QString, title);
        QFETCH(QString, notes);
        QFETCH(QList<Subtask>, subtasks);
        QFETCH(QString, mark);
        QFETCH(QString, shownTitle);
        QFETCH(QString, subtask);
        QFETCH(bool, placeholder);
        JVItem item = task(QStringLiteral("t"));
        item.priority = priority;
        item.title = title;
        item.realNotes = notes;
        item.subtasks = subtasks;
        const NextWidgetText::TaskText text = NextWidgetText::taskText(item, {});
        QCOMPARE(text.priority, mark);
        QCOMPARE(text.title, shownTitle);
        QCOMPARE(text.subtask, subtask);
        QCOMPARE(text.placeholderLine, placeholder);
    }

    void theFocusTimeCountsInTheThemesLanguage_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("seconds") << 12 << "en_US"
                                 << "12 sec";
        // 3900 seconds are 3600 plus 300, one hour and five minutes. The next row, 7200, is
        // exactly two hours, and the empty minute part is left out instead of being written as
        // zero.
        QTest::newRow("hours and minutes") << 3900 << "en_US"
                                           << "1 hr, 5 min";
        QTest::newRow("whole hours") << 7200 << "en_US"
                                     << "2 hr";
        QTest::newRow("German") << 3900 << "de_DE"
                                << "1 Std., 5 Min.";
        QTest::newRow("the user's language") << 3900 << ""
                                             << "1 hr, 5 min";
        // A negative count puts the start five seconds after now. The text is then empty, not a
        // negative time.
        QTest::newRow("a start ahead") << -5 << "en_US"
                                       << "";
    }

    void theFocusTimeCountsInTheThemesLanguage()
    {
        QFETCH(int, seconds);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        const QDateTime start(QDate(2026, 5, 1), QTime(9, 0));
        QCOMPARE(NextWidgetText::relativeTimeText(start, start.addSecs(seconds), locale), expected);
    }

    void theTaskIsAToggleOrALink_data()
    {
        QTest::addColumn<bool>("hideTaskIcon");
        QTest::addColumn<int>("widgetAction");
        QTest::addColumn<int>("currentView");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("url");
        QTest::newRow("toggle") << false << 0 << 0 << "toggle"
                                << "image"
                                << "";
        QTest::newRow("toggle with action 2") << false << 2 << 0 << "toggle"
                                              << "image"
                                              << "";
        // The view in the link is one higher than the entry's own number: 0 becomes 1 here, and 3
        // becomes 4 in the next row.
        QTest::newRow("action 1 links, list view")
            << false << 1 << 0 << "link"
            << "plain"
            << "jorvane3://widget?identifier=t%261&listIdentifier=L1&view=1";
        // Action 0 gave a toggle in the first row; hiding the icon alone is enough to turn the
        // task into a link.
        QTest::newRow("hidden icon links, month view")
            << true << 0 << 3 << "link"
            << "bar"
            << "jorvane3://widget?identifier=t%261&listIdentifier=L1&view=4";
    }

    void theTaskIsAToggleOrALink()
    {
        QFETCH(bool, hideTaskIcon);
        QFETCH(int, widgetAction);
        QFETCH(int, currentView);
        QFETCH(QString, mode);
        QFETCH(QString, marker);
        QFETCH(QString, url);
        // The ampersand in the identifier has to arrive in the link as %26. Unescaped, it would
        // end the identifier parameter and start another one.
        NextWidgetView::Input in = viewInput(task(QStringLiteral("t&1")));
        in.settings.hideTaskIcon = hideTaskIcon;
        in.settings.widgetAction = widgetAction;
        in.entry.currentView = currentView;
        const QVariantMap t = NextWidgetView::layout(in).value(QStringLiteral("task")).toMap();
        QCOMPARE(t.value(QStringLiteral("mode")).toString(), mode);
        QCOMPARE(t.value(QStringLiteral("marker")).toMap().value(QStringLiteral("kind")).toString(),
                 marker);
        QCOMPARE(t.value(QStringLiteral("url")).toString(), url);
    }

    void theBottomBarFollowsTheFamily_data()
    {
        QTest::addColumn<bool>("medium");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("web");
        QTest::newRow("small") << false << "https://example.org/a"
                               << "";
        QTest::newRow("medium") << true << "https://example.org/a"
                                << "https://example.org/a";
        // In the medium size the task's own link is offered for the https and mailto rows. A file
        // link and the application's own import link give an empty address instead.
        QTest::newRow("medium, a file link") << true << "file:///etc/passwd"
                                             << "";
        QTest::newRow("medium, an import link") << true << "jorvane3://import?data=e30="
                                                << "";
        QTest::newRow("medium, mail") << true << "mailto:kim@example.org"
                                      << "mailto:kim@example.org";
    }

    void theBottomBarFollowsTheFamily()
    {
        QFETCH(bool, medium);
        QFETCH(QString, link);
        QFETCH(QString, web);
        JVItem item = task(QStringLiteral("t"));
        item.urlString = link;
        NextWidgetView::Input in = viewInput(item);
        in.family = medium ? NextWidgetView::Family::medium : NextWidgetView::Family::small;
        // Five minutes before the 10:00 that viewInput() uses as now, which gives the "5 min"
        // checked below in both sizes.
        in.entry.focusDate = QDateTime(QDate(2026, 5, 1), QTime(9, 55));
        const QVariantMap layout = NextWidgetView::layout(in);
        QCOMPARE(layout.value(QStringLiteral("link")).toString(),
                 QStringLiteral("jorvane3://opennext"));
        const QVariantMap bar = layout.value(QStringLiteral("bar")).toMap();
        const QVariantMap focus = bar.value(QStringLiteral("focus")).toMap();
        QCOMPARE(focus.value(QStringLiteral("relative")).toString(), QStringLiteral("5 min"));
        // The relative time is part of both sizes, but the clock time of the start has to be
        // missing from the small one, not just empty; hence contains() and not a comparison of
        // values.
        QCOMPARE(focus.contains(QStringLiteral("time")), medium);
        QCOMPARE(bar.value(QStringLiteral("showRefresh")).toBool(), medium);
        QCOMPARE(bar.value(QStringLiteral("webUrl")).toString(), web);
        QCOMPARE(bar.value(QStringLiteral("forwardUrl")).toString(),
                 QStringLiteral("jorvane3://opennext"));
    }

    void anEntryWithoutATaskShowsOnlyTheHeader()
    {
        // A default item has no identifier and stands for an entry without a task, as at midnight.
        // The keys must be absent altogether, because value() would give the same empty map for a
        // missing and an empty block.
        const QVariantMap layout = NextWidgetView::layout(viewInput(JVItem()));
        QCOMPARE(layout.value(QStringLiteral("layout")).toString(), QStringLiteral("noTask"));
        QVERIFY(!layout.contains(QStringLiteral("task")));
        QVERIFY(!layout.contains(QStringLiteral("bar")));
    }

    // The program at 10:00 with open tasks due 14:00, 15:00 and 09:00.
    void dumpTimelineChangesAtEachDueTime()
    {
        writeGroup();
        Defaults suite(group() + QStringLiteral("/K7R2M9Q4XT.group.lumbrook.jorvane3.sqlite"));
        QList<JVItem> tasks{task("a", at(14, 0)), task("b", at(15, 0)), task("c", at(9, 0))};
        for (JVItem &item : tasks)
            item.calendarJVIdentifier = QStringLiteral("L1");
        // Replaces one of the files writeGroup() just wrote, so list L1 now holds these three
        // tasks in place of its single one.
        QFile file(group() + QStringLiteral("/data/") + ContainerFiles::kTasksInListWidget);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ContainerFiles::archiveItemsByList({{QStringLiteral("L1"), tasks}}));
        // The QFile stays in scope while the program below runs. Without closing it here, data
        // still in its buffer would not be on disk when the program reads the archive.
        file.close();
        const QStringList lines =
            dumpTimeline(QStringLiteral("0"), QStringLiteral("2026-05-01T10:00:00"));
        // Entries at 10:00, 14:00, 15:00 and midnight, then the reload policy. The task due at
        // 09:00 adds no line.
        QCOMPARE(lines.size(), 5);
        QVERIFY2(lines.at(0).startsWith(QLatin1String("entry 2026-05-01T10:00:00 list=L1")),
                 qPrintable(lines.join('\n')));
        QVERIFY(lines.at(1).startsWith(QLatin1String("entry 2026-05-01T14:00:00 ")));
        QVERIFY(lines.at(2).startsWith(QLatin1String("entry 2026-05-01T15:00:00 ")));
        // All but the midnight entry show the same first open task.
        const QString shown = lines.at(0).section(QLatin1Char(' '), 4, 4);
        // Split at spaces, field 4 of an entry line is the item, after the word "entry", the date,
        // the list and the view. A dash would mean that no task was found, and the comparisons
        // below would then prove nothing.
        QVERIFY2(shown != QLatin1String("item=-"), qPrintable(shown));
        // The spaces on both sides make this match a whole field, so an item whose name merely
        // begins the same way does not pass.
        QVERIFY(lines.at(1).contains(QLatin1Char(' ') + shown + QLatin1Char(' ')));
        QVERIFY(lines.at(2).contains(QLatin1Char(' ') + shown + QLatin1Char(' ')));
        QVERIFY(lines.at(3).startsWith(QLatin1String("entry 2026-05-02T00:00:00 ")));
        QVERIFY(lines.at(3).contains(QLatin1String(" item=- ")));
        QCOMPARE(lines.at(4), QStringLiteral("policy after 2026-05-02T00:00:00"));
    }

    void theFocusFileDecidesTheList_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QString>("expected");
        // The configuration used below points at position 2, which is L3. The record must win with
        // its own list and view, and its start is printed as the focus time.
        QTest::newRow("focus on L2")
            << QVariantMap{{"startTime", at(9, 30)}, {"identifier", "L2"}, {"view", 0}}
            << "list=L2 view=0 item=task-l2 focus=2026-05-01T09:30:00";
        // "soon" is no integer, so the record's list L2 is dropped too. Position 2 supplies L3
        // with view 10, and the dump shows no focus time.
        QTest::newRow("no integer start: the configured entry")
            << QVariantMap{{"startTime", "soon"}, {"identifier", "L2"}, {"view", 0}}
            << "list=L3 view=10 item=task-l3 focus=-";
    }

    void theFocusFileDecidesTheList()
    {
        QFETCH(QVariantMap, record);
        QFETCH(QString, expected);
        writeGroup();
        writeActive(record);
        const QStringList lines =
            dumpTimeline(QStringLiteral("2"), QStringLiteral("2026-05-01T10:00:00"));
        QVERIFY2(!lines.isEmpty(), "no output");
        QCOMPARE(lines.first(), QStringLiteral("entry 2026-05-01T10:00:00 ") + expected);
        // Drawn: the same entry as the picture shows it.
        const QString png = m_home->filePath(QStringLiteral("next.png"));
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(JV_BINARY_DIR "/bin/jorvane-widgets"),
                      {QStringLiteral("--render"), NextWidgetProvider::kKind,
                       QStringLiteral("--family"), QStringLiteral("medium"),
                       QStringLiteral("--config"), writeConfig(QStringLiteral("2")),
                       QStringLiteral("--now"), QStringLiteral("2026-05-01T10:00:00"),
                       QStringLiteral("--out"), png});
        QVERIFY(finish(process).startsWith("rendered"));
        const QImage image(png);
        // Dividing by the pixel ratio compares logical sizes, so the check holds at any scale
        // factor. A picture that could not be loaded has size zero and fails here.
        QCOMPARE(image.size() / image.devicePixelRatio(), QSize(360, 170));
    }

    // The widget host closes a period left idle for hours; the application saves the same
    // record meanwhile. The host waits for the application's lock and reads the record again:
    // the fresh record stays and nothing is stored as finished.
    void theHostReadsTheRecordAgainUnderTheLock()
    {
        writeGroup();
        // Fourteen hours before 10:00 is 20:00 on the evening before, with no action since, so the
        // record counts as idle for the host.
        const qint64 start = at(10, 0) - 14 * 3600;
        writeActive({{"startTime", start}, {"identifier", "L2"}, {"view", 0}});
        // Declared outside the block because the process has to outlive the lock: it starts while
        // the lock is held and can only finish after the closing brace has released it. Calling
        // finish() inside the block would leave the host waiting for this process.
        QProcess host;
        {
            const FocusPeriodFiles::ActiveFocusLock application;
            QVERIFY(application.isLocked());
            host.setProcessEnvironment(environment());
            host.start(QStringLiteral(JV_BINARY_DIR "/bin/jorvane-widgets"),
                       {QStringLiteral("--dump-timeline"), NextWidgetProvider::kKind,
                        QStringLiteral("--config"), writeConfig(QStringLiteral("0")),
                        QStringLiteral("--now"), QStringLiteral("2026-05-01T10:00:00")});
            QVERIFY(host.waitForStarted());
            // Long enough for the host to have read the idle record and to wait for the lock.
            QTest::qWait(2000);
            // An action two minutes before the host's clock makes the period active again,
            // although its start is unchanged.
            const QVariantList actions{QVariantMap{{"type", "complete"}, {"time", at(9, 58)}}};
            writeActive(
                {{"startTime", start}, {"identifier", "L2"}, {"view", 0}, {"actions", actions}});
        }
        const QByteArray out = finish(host);
        // The configuration chooses position 0, which is L1. L2 in the output shows that the host
        // still followed the period.
        QVERIFY2(out.contains("list=L2"), out.constData());
        // The single action is the one written under the lock, so the host did not overwrite the
        // record with the older state it had read.
        QCOMPARE(readActive().value(QStringLiteral("actions")).toList().size(), 1);
        QCOMPARE(records(), QStringList());
    }

    // The other order: the host closed the idle period first. The application's next save does
    // not bring it back, and its end stores no second record.
    void theApplicationDoesNotReviveAPeriodClosedElsewhere()
    {
        // The JVData calls below are given no time, so the start is counted back from the real
        // clock instead of the fixed day.
        const qint64 start = toReferenceSeconds(QDateTime::currentDateTime()) - 14 * 3600;
        const QVariantMap record{{"startTime", start}, {"identifier", "L2"}, {"view", 0}};
        writeActive(record);
        JVData application;
        // Puts the period into this object's memory as running, as in an application that has not
        // yet noticed any change to the file.
        application.setCurrentFocusData(record);
        application.viewState().setFocusRunning(true);

        JVData host;
        // A second JVData in the same process plays the host. Loading finds the idle record,
        // stores it as finished and removes the active file, which the next three checks confirm.
        host.loadActiveFocus();
        QVERIFY(!host.viewState().isFocusRunning());
        QVERIFY(!QFileInfo::exists(activeFile()));
        QCOMPARE(records().size(), 1);

        // The file is gone while this object still believes the period runs. Saving must not write
        // it again and has to clear the object's own running state.
        application.saveActiveFocus();
        QVERIFY(!QFileInfo::exists(activeFile()));
        QVERIFY(!application.viewState().isFocusRunning());
        // Ending a period that is already stored reports success but adds no file: the count is
        // one before and after.
        QVERIFY(FocusPeriodFiles::endFocusPeriod(record));
        QCOMPARE(records().size(), 1);
    }

    // In the running host: the toggle completes the task in its .ics file and the next open
    // task takes its place; the forward button and the widget open the Next page; refresh
    // runs Refresh Data.
    void theHostsActionsWorkOnTheNextWidget()
    {
        test::WidgetHostDriver driver;
        QVERIFY(driver.prepare(m_home->path()));
        // The configuration is saved before the host starts, since the host is expected to have a
        // window for this identifier right after start().
        WidgetConfig config;
        config.id = QStringLiteral("next-1");
        config.kind = NextWidgetProvider::kKind;
        config.family = WidgetFamily::medium;
        QVERIFY(WidgetConfigs::save(config));

        WidgetHost host({});
        QList<QUrl> opened;
        // Collects the links in order instead of handing them to the desktop, so the test can
        // compare them and nothing opens.
        host.setUrlOpener([&opened](const QUrl &url) { opened.append(url); });
        host.start();
        WidgetWindow *window = host.window(config.id);
        QVERIFY(window);
        QQuickItem *root = window->rootObject();
        // Reads the layout property anew with each call, so the waiting checks below see the title
        // after an update. Without a task the missing keys give an empty text.
        const auto shownTask = [root] {
            return root->property("layout")
                .toMap()
                .value(QStringLiteral("task"))
                .toMap()
                .value(QStringLiteral("title"))
                .toString();
        };
        // The timeline is not ready when start() returns. Reading the title earlier could give an
        // empty text.
        QTRY_VERIFY_WITH_TIMEOUT(host.nextTimeline(config.id), 20000);
        const QString first = shownTask();
        QVERIFY2(first == QStringLiteral("Buy milk") ||
                     first == QStringLiteral("Pack for the trip"),
                 qPrintable(first));
        // Positioned as drawn.
        window->render();
        driver.click(window, driver.item(root, QStringLiteral("nextTaskClick")));
        // The list must hold exactly the clicked task, so completing a second one by mistake would
        // fail as well.
        QTRY_COMPARE_WITH_TIMEOUT(driver.completedSummaries(), QStringList{first}, 60000);
        // An empty title also differs from the first one, so it is excluded separately: the next
        // task has to be shown, not merely the old one gone.
        QTRY_VERIFY_WITH_TIMEOUT(shownTask() != first && !shownTask().isEmpty(), 60000);

        driver.click(window, driver.item(root, QStringLiteral("nextForward")));
        // A click on the widget itself, near its top edge, not on a button. It gives the same link
        // as the forward button, so it is the count of two in the comparison that proves both
        // clicks worked.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(300, 10));
        QCOMPARE(opened, (QList<QUrl>{QUrl(QStringLiteral("jorvane3://opennext")),
                                      QUrl(QStringLiteral("jorvane3://opennext"))}));

        const auto refreshing = [root] {
            return root->property("layout").toMap().value(QStringLiteral("refreshing")).toBool();
        };
        driver.click(window, driver.item(root, QStringLiteral("refreshButton")));
        // Checked without waiting: the click itself has to set the flag before it returns. After
        // that the flag must clear within thirty seconds, which shows that the refresh came to an
        // end.
        QVERIFY(refreshing());
        QTRY_VERIFY_WITH_TIMEOUT(!refreshing(), 30000);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its generated meta-object code has to be included
// here, after the class definition it refers to.
JV_TEST_MAIN(TestNextWidget)
#include "tst_nextwidget.moc"
