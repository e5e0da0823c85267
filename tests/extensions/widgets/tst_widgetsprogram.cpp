// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/FixtureCopy.h"
#include "testmain/PixelContrast.h"
#include "testmain/TestMain.h"

#include "itemstore/ContainerFiles.h"
#include "model/JVActionItem.h"
#include "model/ListDictionary.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"
#include "platform/KeyedArchive.h"

#include <QImage>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace jv;

// The real `jorvane-widgets` headless on a copied fixture vdir and a group folder holding the
// caches and the settings the application leaves there.
class TestWidgetsProgram : public QObject
{
    Q_OBJECT

    struct Result
    {
        // -1 stands for a run that timed out or crashed, and no test expects it, so either case
        // fails a check of the exit code against 0 or 1.
        int status = -1;
        QByteArray out;
        QByteArray err;
        // Measured from just before the process starts until it ends, so start-up is included.
        // Tests can therefore compare it with a lower bound only; it stays 0 when the run times
        // out.
        qint64 elapsedMs = 0;
    };

    // Both folders are made anew by init() before each test function and each data row, so what
    // one run writes never reaches the next.
    std::unique_ptr<test::FixtureCopy> m_vdir;
    std::unique_ptr<QTemporaryDir> m_home;
    // The environment handed to the program. A test that needs another value changes a copy and
    // passes that to run().
    QProcessEnvironment m_env;

    // The same path goes to the program as JORVANE_GROUP_DIR, so what the tests write here is what
    // it reads.
    QString group() const { return m_home->filePath(QStringLiteral("group")); }
    // Written by the program, read back by stampSerial(). It lies in the "data" folder that
    // writeFile() fills with caches.
    QString stampPath() const { return group() + QStringLiteral("/data/widgets-reload.json"); }

    // Runs the program to its end and hands back its exit code, both output streams and the time
    // taken. It checks nothing itself: a test has to look at the status before it trusts the
    // output.
    Result run(const QStringList &arguments, const QProcessEnvironment &env) const
    {
        QProcess process;
        process.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        process.start(QStringLiteral(JV_BINARY_DIR "/bin/jorvane-widgets"), arguments);
        Result result;
        // Two minutes is the limit for a hung program. After the kill the second wait lets the
        // process end before the QProcess is destroyed; the untouched result, status -1 with no
        // output, goes back.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.elapsedMs = timer.elapsed();
        // An exit code means something only after a normal exit, so a crash is mapped to -1 rather
        // than to whatever number the system left.
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        // The warning appears for an expected failure too: the unknown-task test ends with status
        // 1 and still passes.
        if (result.status != 0)
            qWarning("jorvane-widgets: %s", result.err.constData());
        return result;
    }
    Result run(const QStringList &arguments) const { return run(arguments, m_env); }

    // A due value of 0 means no due date. The list identifier is the one writeGroup() gives its
    // inbox, so the tasks belong to a list the program can find; a test with another list must
    // overwrite it.
    static JVItem task(const char *identifier, const char *title, qint64 due = 0)
    {
        JVItem item;
        item.identifier = QString::fromLatin1(identifier);
        item.title = QString::fromLatin1(title);
        item.isTask = true;
        item.calendarJVIdentifier = QStringLiteral("L-inbox");
        item.dueDateInt = due;
        return item;
    }

    // Makes the "data" folder itself, so it also works in tests that never call writeGroup(). The
    // file closes when the function returns, so the bytes are on disk before a program is started.
    bool writeFile(const QString &name, const QByteArray &data) const
    {
        QDir().mkpath(group() + QStringLiteral("/data"));
        QFile file(group() + QStringLiteral("/data/") + name);
        return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
    }

    // What the application leaves: the lists in the suite, the caches in "data".
    void writeGroup(bool withEvents)
    {
        // The settings file lies in the group folder itself, not in "data". A QVERIFY that fails
        // in this helper returns from the helper only: the test is marked as failed, but its body
        // runs on.
        Defaults suite(group() + QStringLiteral("/K7R2M9Q4XT.group.lumbrook.jorvane3.sqlite"));
        // The folder stands before the inbox on purpose: a fallback that simply took the first
        // entry would pick it, which dumpItemsPrintsTheSections() would notice.
        List folder = List::folder(QStringLiteral("Folder"));
        List inbox;
        inbox.identifier = QStringLiteral("L-inbox");
        inbox.title = QStringLiteral("Inbox");
        inbox.type = ListType::Single;
        QVERIFY(suite.setValue(QStringLiteral("jvListsData"), listDictionary({folder, inbox})));
        // Both caches hold the same two tasks. Their identifiers are also the ones the completion
        // tests pass to "--item", where the effect is then looked for in the fixture's milk.ics
        // and trip.ics.
        const QList<JVItem> tasks{task("task-milk", "Buy milk"),
                                  task("task-trip", "Pack for the trip")};
        QVERIFY(writeFile(ContainerFiles::kTasksWidget, ContainerFiles::archiveItems(tasks)));
        QVERIFY(
            writeFile(ContainerFiles::kTasksInListWidget,
                      ContainerFiles::archiveItemsByList({{QStringLiteral("L-inbox"), tasks}})));
        // Without events the file is absent, not empty. The two differ: an empty archive is a
        // cache with no events, while an absent one makes the program wait and then report the
        // empty state.
        if (withEvents)
            QVERIFY(writeFile(ContainerFiles::kEvents, ContainerFiles::archiveItems({})));
    }

    // Reads the copied vdir with another program, so a completed task is confirmed by a reader
    // that shares no code with the one that wrote it. The first call in a test writes the
    // configuration, later calls reuse it.
    QString todoman(const QStringList &arguments) const
    {
        const QString config = m_home->filePath(QStringLiteral("todoman.py"));
        QFile file(config);
        // The path pattern goes two levels down, to folders such as home/inbox. Both arguments are
        // given to one arg() call, so a "%" in the first path cannot be taken for a placeholder;
        // "%Y" or "%H" are left as they are because only "%" with a digit is one.
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write(QStringLiteral("path = \"%1/*/*\"\ndate_format = \"%Y-%m-%d\"\n"
                                      "time_format = \"%H:%M\"\ndefault_due = 0\n"
                                      "color = \"never\"\ncache_path = \"%2/todoman.sqlite3\"\n")
                           .arg(m_vdir->root(), m_home->path())
                           .toUtf8());
        file.close();
        QProcess process;
        // The locale is changed in a copy only; the widget program keeps the one in m_env.
        QProcessEnvironment env = m_env;
        // todoman refuses a locale that is not installed.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("todoman"),
                      QStringList{QStringLiteral("--config"), config} + arguments);
        process.waitForFinished(60000);
        if (process.exitCode() != 0)
            qWarning("todoman: %s", process.readAllStandardError().constData());
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The titles of the completed tasks in the whole vdir, not of one list. Comparing with a
    // one-element list therefore also shows that no other task was completed along the way.
    QStringList completedSummaries() const
    {
        QStringList summaries;
        const QJsonArray tasks =
            QJsonDocument::fromJson(
                todoman({QStringLiteral("--porcelain"), QStringLiteral("list"),
                         QStringLiteral("--status"), QStringLiteral("COMPLETED")})
                    .toUtf8())
                .array();
        for (const QJsonValue task : tasks)
            summaries.append(task.toObject().value(QLatin1String("summary")).toString());
        return summaries;
    }

    // Gives 0 when there is no stamp file, so in a fresh group folder the serial equals the number
    // of times the stamp was raised since init(): 1 after one action, 4 after four.
    qint64 stampSerial() const
    {
        QFile file(stampPath());
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return qint64(QJsonDocument::fromJson(file.readAll())
                          .object()
                          .value(QLatin1String("serial"))
                          .toDouble());
    }

    // The raw bytes of a file in the copied vdir. They are compared unparsed, so line ends and
    // properties the model does not know count too. A file that cannot be opened gives an empty
    // array, on which a contains() check fails.
    QByteArray fileOf(const char *relative) const
    {
        QFile file(m_vdir->path(QString::fromLatin1(relative)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // Qt Test calls this before each test function and again for each data row. The old folders
    // are replaced here, so no test may rely on caches, settings or a stamp from an earlier one.
    void init()
    {
        m_vdir = std::make_unique<test::FixtureCopy>(QStringLiteral("extensions/widgets/vdir"));
        m_home = std::make_unique<QTemporaryDir>();
        // Starts from the caller's environment, so PATH and the like still work, and then points
        // the program's folders into the temporary ones. A new folder variable in the program
        // needs a line here, or test runs would use the real folder.
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), m_vdir->root());
        m_env.insert(QStringLiteral("JORVANE_GROUP_DIR"), group());
        m_env.insert(QStringLiteral("JORVANE_CONFIG_DIR"),
                     m_home->filePath(QStringLiteral("config")));
        m_env.insert(QStringLiteral("JORVANE_CACHE_DIR"),
                     m_home->filePath(QStringLiteral("cache")));
        m_env.insert(QStringLiteral("JORVANE_SYNC_DIR"), m_home->filePath(QStringLiteral("cloud")));
        // Separate from the group's own "data" folder. The record of unwritten edits is looked for
        // below this one, at data/jorvane.
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), m_home->filePath(QStringLiteral("data")));
        // Lets the program draw without a display, which the "--render" tests need.
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Only the group folder is made here, because several tests open the settings file in it
        // before the program runs.
        QDir().mkpath(group());
    }

    // Checks the output line by line but loosely: the section's title may change, while the list
    // line and the two task lines are fixed.
    void dumpItemsPrintsTheSections()
    {
        writeGroup(true);
        const Result result =
            run({QStringLiteral("--dump-items"), QStringLiteral("--list"),
                 QStringLiteral("L-inbox"), QStringLiteral("--view"), QStringLiteral("0")});
        QCOMPARE(result.status, 0);
        const QStringList lines =
            QString::fromUtf8(result.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Four is one list line, one section line and the two tasks. The check comes before at(1),
        // which would assert on a shorter list, and it prints the whole output when it fails.
        QVERIFY2(lines.size() >= 4, result.out.constData());
        QCOMPARE(lines.first(), QStringLiteral("list Inbox"));
        QVERIFY(lines.at(1).startsWith(QLatin1String("section ")));
        QVERIFY(lines.contains(QStringLiteral("  task task-milk Buy milk")));
        QVERIFY(lines.contains(QStringLiteral("  task task-trip Pack for the trip")));

        // A stale list identifier chooses the first ordinary list, not the folder.
        const Result stale =
            run({QStringLiteral("--dump-items"), QStringLiteral("--list"),
                 QStringLiteral("L-deleted"), QStringLiteral("--view"), QStringLiteral("0")});
        // The whole output must be equal, so the fallback has to give the same list, sections and
        // tasks as asking for "L-inbox" by name.
        QCOMPARE(stale.out, result.out);
    }

    // The tasks are there and only the events are absent, so one absent cache is enough for the
    // empty state.
    void missingEventsGiveTheEmptyStateAfterTheWait()
    {
        writeGroup(false);
        const Result result =
            run({QStringLiteral("--dump-items"), QStringLiteral("--list"),
                 QStringLiteral("L-inbox"), QStringLiteral("--view"), QStringLiteral("1"),
                 QStringLiteral("--wait-ms"), QStringLiteral("400")});
        QCOMPARE(result.status, 0);
        // Compared as a whole with its line end, so no section or task may be printed beside the
        // empty state.
        QCOMPARE(result.out, QByteArray("empty-state reload-after 60\n"));
        // Shows that the program really used up its 400 ms before giving up. There is no upper
        // bound, as process start-up adds a time that depends on the machine.
        QVERIFY(result.elapsedMs >= 400);
    }

    // Follows one tap through its effects: the program's answer, the task in the vdir, the stamp
    // that has the widgets drawn anew, and the rest of the file.
    void completeTaskCompletesTheReminder()
    {
        writeGroup(true);
        const Result result = run({QStringLiteral("--perform"), QStringLiteral("CompleteTask"),
                                   QStringLiteral("--item"), QStringLiteral("task-milk"),
                                   QStringLiteral("--step-ms"), QStringLiteral("100")});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, QByteArray("completed\n"));
        QCOMPARE(completedSummaries(), QStringList{QStringLiteral("Buy milk")});
        // Exactly one: a second raise for the same tap would show here as 2.
        QCOMPARE(stampSerial(), 1);
        // Properties we do not know are kept.
        QVERIFY(fileOf("home/inbox/milk.ics").contains("X-FIXTURE-NOTE:kept as it is"));
    }

    // A tap on a task with open subtasks ticks one of them and leaves the task itself open, so the
    // completed list must stay empty.
    void completeTaskTicksOnlyTheFirstOpenSubtask()
    {
        writeGroup(true);
        const Result result = run({QStringLiteral("--perform"), QStringLiteral("CompleteTask"),
                                   QStringLiteral("--item"), QStringLiteral("task-trip"),
                                   QStringLiteral("--step-ms"), QStringLiteral("100")});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, QByteArray("subtask completed\n"));
        QVERIFY(completedSummaries().isEmpty());
        const QByteArray file = fileOf("home/inbox/trip.ics");
        // Both halves are needed: the first box ticked shows that the tap worked, the second still
        // open shows that it stopped after one. On failure the file is printed.
        QVERIFY2(file.contains("[x] Passport") && file.contains("[ ] Tickets"), file.constData());
    }

    // No setup has loaded caches in this process (there are none): the task is found in the
    // store all the same.
    void completeTaskWorksInAFreshProcess()
    {
        // There is no writeGroup() here, so the group folder is empty when the program starts, and
        // the task can only come from the vdir.
        const Result result = run({QStringLiteral("--perform"), QStringLiteral("CompleteTask"),
                                   QStringLiteral("--item"), QStringLiteral("task-milk"),
                                   QStringLiteral("--step-ms"), QStringLiteral("100")});
        QCOMPARE(result.status, 0);
        QCOMPARE(completedSummaries(), QStringList{QStringLiteral("Buy milk")});
    }

    // The record of the application's unwritten edits is the application's alone: a tap in
    // the host neither writes an edit kept there nor rewrites the record.
    void completeTaskLeavesTheApplicationsLeftEditsAlone()
    {
        writeGroup(true);
        // The edit is for the milk task and gives it a title the fixture does not have, so
        // applying it by mistake would be visible in milk.ics.
        JVActionItem left(QStringLiteral("task-milk"));
        left.isTask = true;
        left.title = QStringLiteral("Buy oat milk");
        const QByteArray record = KeyedArchiver::archiveArray(QList<JVActionItem>{left});
        // Below the XDG_DATA_HOME set in init(). The folder has to be made first, since opening a
        // file for writing does not create its parents.
        const QString path = m_home->filePath(QStringLiteral("data/jorvane/leftActionItemsData"));
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(record);
        // Closed here for two reasons: the program must find the full record on disk, and the same
        // QFile is opened again for reading after the run.
        file.close();

        // The tap is on the other task, so this action gives no reason to touch milk.ics. "subtask
        // completed" shows that the action itself still worked.
        const Result result = run({QStringLiteral("--perform"), QStringLiteral("CompleteTask"),
                                   QStringLiteral("--item"), QStringLiteral("task-trip"),
                                   QStringLiteral("--step-ms"), QStringLiteral("100")});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, QByteArray("subtask completed\n"));
        // The line end belongs to the check, so the title has to end right after "milk".
        QVERIFY(fileOf("home/inbox/milk.ics").contains("SUMMARY:Buy milk\r\n"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared byte for byte: a record read and written back with the same meaning but another
        // encoding would fail too.
        QCOMPARE(file.readAll(), record);
    }

    // A widget can show a task that is gone from the store. The tap then ends with status 1 and
    // "not found", and the calendar file stays as it was.
    void completeTaskOfAnUnknownTaskChangesNothing()
    {
        writeGroup(true);
        const QByteArray before = fileOf("home/inbox/milk.ics");
        const Result result = run({QStringLiteral("--perform"), QStringLiteral("CompleteTask"),
                                   QStringLiteral("--item"), QStringLiteral("task-none"),
                                   QStringLiteral("--step-ms"), QStringLiteral("50")});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.out, QByteArray("not found\n"));
        QCOMPARE(fileOf("home/inbox/milk.ics"), before);
        // The widgets are drawn anew all the same.
        QCOMPARE(stampSerial(), 1);
    }

    // A store that never delivers: the wait ends after its twelve steps.
    void refreshDataWithoutAFetchEndEndsAfterTwelveSteps()
    {
        QProcessEnvironment env = m_env;
        // Nothing can be created under /proc, so this root neither exists nor can be made by the
        // program, and no fetch from it can succeed.
        env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), QStringLiteral("/proc/1/none"));
        const Result result = run({QStringLiteral("--perform"), QStringLiteral("RefreshData"),
                                   QStringLiteral("--step-ms"), QStringLiteral("50")},
                                  env);
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, QByteArray("refreshed\n"));
        // Twelve steps of 50 ms make 600 ms; a shorter run would mean that the wait ended early.
        // Status 0 and the raised stamp show that running out of steps does not count as a
        // failure.
        QVERIFY(result.elapsedMs >= 12 * 50);
        QCOMPARE(stampSerial(), 1);
    }

    // Hosts that end their actions at the same moment each raise the stamp once.
    void concurrentRequestsFromSeveralProcessesEachCount()
    {
        // The unusable root with steps of 1 ms keeps the waiting short, so the processes reach the
        // stamp close together.
        QProcessEnvironment env = m_env;
        env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), QStringLiteral("/proc/1/none"));
        // Held by pointer because a QProcess can be neither copied nor moved, which a vector of
        // plain objects would need when it grows.
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < 4; ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(env);
            process->start(QStringLiteral(JV_BINARY_DIR "/bin/jorvane-widgets"),
                           {QStringLiteral("--perform"), QStringLiteral("RefreshData"),
                            QStringLiteral("--step-ms"), QStringLiteral("1")});
            processes.push_back(std::move(process));
        }
        // The waiting starts only after the last process was started. Waiting inside the first
        // loop would run them one after another, and they would never compete.
        for (const auto &process : processes) {
            QVERIFY(process->waitForFinished(120000));
            QCOMPARE(process->exitCode(), 0);
        }
        // Raising the serial means reading it and writing it back plus one. If two processes both
        // read 0 and both wrote 1, a raise would be lost and the total would end below 4.
        QCOMPARE(stampSerial(), 4);
    }

    // Writes the widget's settings as the JSON file that "--config" takes. The name is fixed, so a
    // second call in one test replaces the first file.
    QString writeConfig(const QJsonObject &intent) const
    {
        const QString path = m_home->filePath(QStringLiteral("widget.json"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(intent).toJson());
        return path;
    }

    // A chosen option as the settings hold it: an identifier with a text to display. The tests use
    // the identifier for both, as none of them checks the displayed text.
    static QJsonObject option(const char *identifier)
    {
        return QJsonObject{{QStringLiteral("identifier"), QString::fromUtf8(identifier)},
                           {QStringLiteral("display"), QString::fromUtf8(identifier)}};
    }

    // A small list widget at 23:00 with tasks due at 22:00 and 23:30: the timeline changes at
    // 23:30, is empty from midnight and asks again after midnight.
    void dumpTimelineOfASmallListWidget()
    {
        // Fills the group folder itself instead of calling writeGroup(), whose tasks have no due
        // date and so would give the timeline no moment to change at.
        Defaults suite(group() + QStringLiteral("/K7R2M9Q4XT.group.lumbrook.jorvane3.sqlite"));
        List inbox;
        inbox.identifier = QStringLiteral("L-inbox");
        inbox.title = QStringLiteral("Inbox");
        inbox.type = ListType::Single;
        QVERIFY(suite.setValue(QStringLiteral("jvListsData"), listDictionary({inbox})));
        // The day has to match the one passed to "--now" below, from which the expected entries
        // follow.
        const QDate day(2026, 5, 1);
        const QList<JVItem> tasks{
            task("task-late", "Late", toReferenceSeconds(QDateTime(day, QTime(23, 30)))),
            task("task-done", "Earlier", toReferenceSeconds(QDateTime(day, QTime(22, 0))))};
        QVERIFY(writeFile(ContainerFiles::kTasksWidget, ContainerFiles::archiveItems(tasks)));
        QVERIFY(
            writeFile(ContainerFiles::kTasksInListWidget,
                      ContainerFiles::archiveItemsByList({{QStringLiteral("L-inbox"), tasks}})));
        QVERIFY(writeFile(ContainerFiles::kEvents, ContainerFiles::archiveItems({})));
        const QString config = writeConfig(
            {{QStringLiteral("list"), option("L-inbox")}, {QStringLiteral("view"), option("a")}});
        // "--now" sets the program's time, so the entries do not depend on the day the test runs.
        const Result result =
            run({QStringLiteral("--dump-timeline"), QStringLiteral("com.lumbrook.jorvane.JVWidget"),
                 QStringLiteral("--config"), config, QStringLiteral("--now"),
                 QStringLiteral("2026-05-01T23:00:00")});
        QCOMPARE(result.status, 0);
        const QStringList lines =
            QString::fromUtf8(result.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Three entries and the policy line. Both tasks still count at 23:00 and at 23:30,
        // although the first is already past due at 23:00; only midnight brings the count to 0.
        QCOMPARE(lines.size(), 4);
        QVERIFY2(lines.at(0).startsWith(QLatin1String("entry 2026-05-01T23:00:00 2 ")),
                 result.out.constData());
        QVERIFY(lines.at(1).startsWith(QLatin1String("entry 2026-05-01T23:30:00 2 ")));
        // Matched in full, unlike the two before it: with no tasks, nothing follows the count.
        QCOMPARE(lines.at(2), QStringLiteral("entry 2026-05-02T00:00:00 0"));
        QCOMPARE(lines.at(3), QStringLiteral("policy after 2026-05-02T00:00:00"));
    }

    // Each row gives a list, the view to open and the whole link expected. The view's number is
    // not the letter's place in the alphabet: "d" gives 4, but "e" gives 11.
    void dumpLinksEncodeEachValue_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("openView");
        QTest::addColumn<QString>("widgetLink");
        QTest::newRow("board by date") << QStringLiteral("L1") << QStringLiteral("e")
                                       << QStringLiteral("jorvane3://view?identifier=L1&view=11");
        QTest::newRow("month") << QStringLiteral("L1") << QStringLiteral("d")
                               << QStringLiteral("jorvane3://view?identifier=L1&view=4");
        // An "&" left as it is would end the identifier after "a" and begin a new parameter named
        // "b".
        QTest::newRow("hostile list id")
            << QStringLiteral("a&b") << QStringLiteral("a")
            << QStringLiteral("jorvane3://view?identifier=a%26b&view=1");
        // Unencoded, this identifier would bring its own "view=9" in front of the real "view=2".
        // With "&" as %26 and "=" as %3D it stays one value.
        QTest::newRow("id with a view")
            << QStringLiteral("x&view=9") << QStringLiteral("b")
            << QStringLiteral("jorvane3://view?identifier=x%26view%3D9&view=2");
    }

    void dumpLinksEncodeEachValue()
    {
        QFETCH(QString, list);
        QFETCH(QString, openView);
        QFETCH(QString, widgetLink);
        writeGroup(true);
        // The configured lists are not among those writeGroup() stores, yet the links must carry
        // the identifier just as it was configured, not that of a fallback list.
        const QString config = writeConfig(
            {{QStringLiteral("list"), QJsonObject{{QStringLiteral("identifier"), list}}},
             {QStringLiteral("openView"), QJsonObject{{QStringLiteral("identifier"), openView}}},
             {QStringLiteral("view"), option("a")}});
        const Result result = run({QStringLiteral("--dump-links"),
                                   QStringLiteral("com.lumbrook.jorvane.JVWidget.medium"),
                                   QStringLiteral("--config"), config});
        QCOMPARE(result.status, 0);
        const QStringList lines =
            QString::fromUtf8(result.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(!lines.isEmpty(), result.out.constData());
        QCOMPARE(lines.first(), QStringLiteral("widget ") + widgetLink);
        QVERIFY(lines.contains(QStringLiteral("add jorvane3://openadd")));
        // The text after the last "=" is the view's number: "identifier=x%26view%3D9&view=2" gives
        // 2. This works because an "=" inside the identifier is already encoded.
        const int view = widgetLink.section(QLatin1Char('='), -1).toInt();
        // The row link must encode the list by the same rule as the widget link and carry the same
        // view, so "a&b" appears as "a%26b" in both. The whole line is matched, which also fixes
        // the order of the parameters.
        QVERIFY2(lines.contains(
                     QStringLiteral("row jorvane3://widget?identifier=task-milk&listIdentifier=") +
                     QString::fromLatin1(QUrl::toPercentEncoding(list)) + QStringLiteral("&view=") +
                     QString::number(view)),
                 result.out.constData());
    }

    // One row for each kind, with the family it is drawn in and the size expected of the picture.
    void renderDrawsEachListWidget_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QSize>("size");
        QTest::newRow("small") << QStringLiteral("com.lumbrook.jorvane.JVWidget")
                               << QStringLiteral("small") << QSize(170, 170);
        QTest::newRow("medium") << QStringLiteral("com.lumbrook.jorvane.JVWidget.medium")
                                << QStringLiteral("medium") << QSize(360, 170);
        QTest::newRow("large") << QStringLiteral("com.lumbrook.jorvane.JVWidget.large")
                               << QStringLiteral("large") << QSize(360, 380);
    }

    void renderDrawsEachListWidget()
    {
        QFETCH(QString, kind);
        QFETCH(QString, family);
        QFETCH(QSize, size);
        writeGroup(true);
        const QString out = m_home->filePath(QStringLiteral("widget.png"));
        const QString config = writeConfig({{QStringLiteral("list"), option("L-inbox")},
                                            {QStringLiteral("view"), option("a")},
                                            {QStringLiteral("showCalendar"), false}});
        const Result result =
            run({QStringLiteral("--render"), kind, QStringLiteral("--family"), family,
                 QStringLiteral("--config"), config, QStringLiteral("--scheme"),
                 QStringLiteral("dark"), QStringLiteral("--out"), out});
        QCOMPARE(result.status, 0);
        const QImage image(out);
        // Null when the file was not written or is not a readable picture, in which case the size
        // check would say little.
        QVERIFY(!image.isNull());
        // Dividing by the picture's pixel ratio gives the size in logical points, the unit the
        // expected sizes are in.
        QCOMPARE(image.size() / image.devicePixelRatio(), size);
    }

    // The titles a widget draws are the user's: a drawing prints none of them on standard
    // error unless the user asked for the program's own lines with "--verbose".
    void aDrawingPrintsNoTaskTitleUnlessVerbose_data()
    {
        QTest::addColumn<bool>("verbose");
        QTest::newRow("quiet by default") << false;
        QTest::newRow("--verbose") << true;
    }

    void aDrawingPrintsNoTaskTitleUnlessVerbose()
    {
        QFETCH(bool, verbose);
        writeGroup(true);
        const QString config = writeConfig({{QStringLiteral("list"), option("L-inbox")},
                                            {QStringLiteral("view"), option("a")},
                                            {QStringLiteral("showCalendar"), false}});
        // Draws the medium widget over writeGroup()'s tasks, one of which is "Buy milk", the title
        // looked for on standard error.
        QStringList arguments{
            QStringLiteral("--render"), QStringLiteral("com.lumbrook.jorvane.JVWidget.medium"),
            QStringLiteral("--family"), QStringLiteral("medium"),
            QStringLiteral("--config"), config,
            QStringLiteral("--out"),    m_home->filePath(QStringLiteral("widget.png"))};
        if (verbose)
            arguments.prepend(QStringLiteral("--verbose"));
        QProcessEnvironment env = m_env;
        // Either variable in the caller's environment could switch log lines on or off whatever
        // the arguments say, so both are removed and "--verbose" alone decides.
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
        env.remove(QStringLiteral("QT_LOGGING_CONF"));
        const Result result = run(arguments, env);
        QCOMPARE(result.status, 0);
        QVERIFY(!QImage(m_home->filePath(QStringLiteral("widget.png"))).isNull());
        // One comparison for both rows: the title must be absent without the flag and present with
        // it. The verbose row also proves that the title would be printed, so the quiet row does
        // not pass merely because there was nothing to say.
        QCOMPARE(result.err.contains("Buy milk"), verbose);
    }

    // The list widget draws each task's check mark and the "More" dots in the colour of the
    // task's list, as the main window does, made to stand out from the widget in either scheme:
    // an orange list's marks are orange, not the colour of a task without a list.
    void aRenderDrawsTheMarksInTheListsColour_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("light") << QStringLiteral("light");
        QTest::newRow("dark") << QStringLiteral("dark");
    }
    void aRenderDrawsTheMarksInTheListsColour()
    {
        QFETCH(QString, scheme);
        // The fixture's inbox, coloured #FF9500, as the application names it.
        const QString inboxIdentifier = QStringLiteral("home/inbox:reminders");
        // The group is filled by hand because the list here must carry the identifier its colour
        // is stored under, which writeGroup()'s "L-inbox" does not.
        Defaults suite(group() + QStringLiteral("/K7R2M9Q4XT.group.lumbrook.jorvane3.sqlite"));
        List inbox;
        inbox.identifier = inboxIdentifier;
        inbox.title = QStringLiteral("Inbox");
        inbox.type = ListType::Single;
        QVERIFY(suite.setValue(QStringLiteral("jvListsData"), listDictionary({inbox})));
        QList<JVItem> tasks;
        // The number is added to identifier and title, giving task-x0 to task-x11, so the twelve
        // stay separate tasks. Each is also moved from the list task() sets to the coloured one.
        for (int i = 0; i < 12; ++i) {
            JVItem item = task("task-x", "Errand");
            item.identifier += QString::number(i);
            item.title += QString::number(i);
            item.calendarJVIdentifier = inboxIdentifier;
            tasks << item;
        }
        QVERIFY(writeFile(ContainerFiles::kTasksWidget, ContainerFiles::archiveItems(tasks)));
        QVERIFY(writeFile(ContainerFiles::kTasksInListWidget,
                          ContainerFiles::archiveItemsByList({{inboxIdentifier, tasks}})));
        QVERIFY(writeFile(ContainerFiles::kEvents, ContainerFiles::archiveItems({})));
        // The list colours the application leaves beside the caches.
        QVERIFY(
            writeFile(ContainerFiles::kCalendarCache,
                      ContainerFiles::archiveColors({{inboxIdentifier, QColor(0xFF, 0x95, 0)}})));
        const QString config =
            writeConfig({{QStringLiteral("list"), option("home/inbox:reminders")},
                         {QStringLiteral("view"), option("a")},
                         {QStringLiteral("showCalendar"), false}});
        const QString out = m_home->filePath(QStringLiteral("widget.png"));
        const Result result =
            run({QStringLiteral("--render"), QStringLiteral("com.lumbrook.jorvane.JVWidget.large"),
                 QStringLiteral("--family"), QStringLiteral("large"), QStringLiteral("--config"),
                 config, QStringLiteral("--scheme"), scheme, QStringLiteral("--out"), out});
        QCOMPARE(result.status, 0);
        // Brought to one format without transparency, so the pixels can be compared as plain
        // colours. Converting a null picture gives a null one, which the next check reports.
        const QImage image = QImage(out).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!image.isNull());
        // The marks: the patches of the left strip, where each row's check mark sits.
        const QRect strip(4, 10, 20, image.height() - 80);
        const QList<test::InkPatch> marks = test::inkPatches(image, strip);
        // Without a minimum, a drawing with no marks at all would pass, since the loop below would
        // have nothing to reject.
        QVERIFY2(marks.size() >= 3, qPrintable(QString::number(marks.size())));
        QStringList wrong;
        for (const test::InkPatch &mark : marks) {
            // #FF9500 has a hue of about 35, so 20 to 50 allows for a mark made lighter or darker
            // against the widget. The colour of a task without a list, (0.153, 0.271, 0.373), has
            // a hue near 208 and is refused; so is a grey, for which hslHue() gives -1.
            const int hue = QColor(mark.ink).hslHue();
            if (mark.contrast < 3.0 || hue < 20 || hue > 50)
                wrong << test::describePatch(mark);
        }
        // The bad marks are gathered first, so a failure describes them together instead of
        // stopping at the first.
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    // Needs neither caches nor settings: the kinds are listed with the group folder still empty.
    void galleryListsTheSevenKinds()
    {
        const Result result = run({QStringLiteral("--gallery")});
        QCOMPARE(result.status, 0);
        const QStringList lines =
            QString::fromUtf8(result.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 7);
        // The tab after the name matters: the other kinds checked here begin with the same text,
        // so without it a line for another size would match as well.
        QVERIFY(lines.at(0).startsWith(QLatin1String("com.lumbrook.jorvane.JVWidget\tsmall\t")));
        QVERIFY(
            lines.at(2).startsWith(QLatin1String("com.lumbrook.jorvane.JVWidget.large\tlarge")));
        QVERIFY(lines.at(6).startsWith(QLatin1String("com.lumbrook.jorvane.JVWidget.extralarge")));
    }

    // Starts with an empty group folder and a readable store, the opposite of the twelve-step
    // test: here the fetch can end, and the caches have to appear.
    void refreshDataWithTheStoreWritesTheCaches()
    {
        const Result result = run({QStringLiteral("--perform"), QStringLiteral("RefreshData"),
                                   QStringLiteral("--step-ms"), QStringLiteral("100")});
        QCOMPARE(result.status, 0);
        // The file names are spelled out instead of taken from ContainerFiles, so a changed name
        // is noticed here.
        QVERIFY(QFile::exists(group() + QStringLiteral("/data/tasks-w")));
        QVERIFY(QFile::exists(group() + QStringLiteral("/data/events")));
        QCOMPARE(stampSerial(), 1);
        // A first run: after the host's own refresh the widgets have caches to draw from.
        const Result dump = run({QStringLiteral("--dump-items"), QStringLiteral("--list"),
                                 QString(), QStringLiteral("--view"), QStringLiteral("0"),
                                 QStringLiteral("--wait-ms"), QStringLiteral("2000")});
        QCOMPARE(dump.status, 0);
        QVERIFY2(!dump.out.startsWith("empty-state"), dump.out.constData());
    }
};

// The class uses Q_OBJECT in a .cpp file, so its .moc file has to be included after the class;
// otherwise the meta-object would be undefined when linking.
JV_TEST_MAIN(TestWidgetsProgram)
#include "tst_widgetsprogram.moc"
