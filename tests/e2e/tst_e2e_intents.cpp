// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/BuiltProgram.h"
#include "testmain/FixtureCopy.h"
#include "testmain/TestMain.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

// Other programs acting on the real `jorvane`: the intents over a session bus of the test's own
// (`jorvane intent`), read back by todoman, and the focus filter switched by
// `jorvane-appintents` while the program runs.
class TestE2eIntents : public QObject
{
    Q_OBJECT

    struct Result
    {
        // Stays -1 when the tool did not end in time or crashed, so no real exit status is
        // mistaken for it.
        int exitCode = -1;
        QByteArray out;
        // Output that is not JSON gives a null document, whose object and array are empty; callers
        // then see missing values instead of an error.
        QJsonDocument json() const { return QJsonDocument::fromJson(out); }
    };

    // One home for all tests of this class. Settings that one test leaves behind are met by the
    // next, which is why tests that need a clean place make a folder of their own inside it.
    QTemporaryDir m_home;
    QProcess m_bus;
    // The same object is started anew by the tests, so it must have ended before the next start;
    // endProgram() or cleanup() sees to that.
    QProcess m_program;
    QByteArray m_output;
    // The environment of every tool that runTool() starts. initTestCase() fills it, and a test
    // that wants another one swaps it, so that the intents it sends reach the program it started.
    QProcessEnvironment m_env;

    static QString binary(const char *name)
    {
        return jv::test::builtProgram(QStringLiteral("bin/") + QString::fromLatin1(name));
    }
    QString path(const char *folder) const { return m_home.filePath(QString::fromLatin1(folder)); }

    // Runs a tool to its end with the environment of the test. A status other than 0 is logged
    // with both output channels, also where the caller expects it, so such a warning alone does
    // not mean a failure.
    Result runTool(const QString &program, const QStringList &arguments) const
    {
        QProcess process;
        QProcessEnvironment env = m_env;
        // todoman refuses a locale the machine has not generated.
        if (program == QLatin1String("todoman")) {
            env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
            env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        }
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        Result result;
        // A tool that hangs is killed and reaped here, and the untouched result, with -1 and no
        // output, is returned.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        // After a crash the exit code of QProcess has no meaning, so it is replaced by -1.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        if (result.exitCode != 0)
            qWarning("%s %s: %d %s %s", qPrintable(program), qPrintable(arguments.join(u' ')),
                     result.exitCode, result.out.constData(),
                     process.readAllStandardError().constData());
        return result;
    }
    // Each call is a process of its own that reaches the running program over the test's bus,
    // whose address is in m_env.
    Result intent(const QStringList &arguments) const
    {
        return runTool(binary("jorvane"), QStringList{QStringLiteral("intent")} + arguments);
    }
    // Sorted, so that the order of the answer does not matter; the lists it is compared with must
    // be written in sorted order. A failed call also gives an empty list, so an expected empty
    // answer needs a check of the exit code as well.
    QStringList titlesOf(const Result &result) const
    {
        QStringList titles;
        for (const QJsonValue &task : result.json().object().value("result").toArray())
            titles << task.toObject().value("displayString").toString();
        titles.sort();
        return titles;
    }
    // Asks until the answer's titles are `expected` (the program takes another process's
    // settings in within about a second and then fetches again).
    bool waitForTitles(const QStringList &arguments, const QStringList &expected)
    {
        QElapsedTimer waited;
        waited.start();
        QStringList last;
        // The limit is checked between two questions, and one question may itself last as long as
        // runTool() allows, so the wait can go beyond 60 seconds.
        while (waited.elapsed() < 60000) {
            last = titlesOf(intent(arguments));
            if (last == expected)
                return true;
            QThread::msleep(300);
        }
        qWarning("still %s", qPrintable(last.join(QStringLiteral(", "))));
        return false;
    }

    // The DESCRIPTION of an item file, unfolded and unescaped.
    static QString descriptionOf(const QString &file)
    {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return {};
        // The order matters: a folded line continues after CRLF and a blank, so the endings are
        // made plain first and the pair of line break and blank is removed after that. "ab", CRLF,
        // blank, "cd" becomes "abcd".
        const QString text = QString::fromUtf8(in.readAll())
                                 .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                 .replace(QStringLiteral("\n "), QString());
        for (const QString &line : text.split(QLatin1Char('\n'))) {
            // 12 is the length of "DESCRIPTION:". Of the escapes just the line break is undone; an
            // escaped comma keeps its backslash. A property with parameters before the colon is
            // not recognised, and the result is then empty.
            if (line.startsWith(QLatin1String("DESCRIPTION:")))
                return line.mid(12).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        }
        return {};
    }
    // Gives the pieces themselves and not just a yes or no. The markers the tests look for are
    // closed by brackets, so a short one is not found inside a longer one.
    static QStringList missingFrom(const QString &text, const QStringList &wanted)
    {
        QStringList missing;
        for (const QString &piece : wanted) {
            if (!text.contains(piece))
                missing << piece;
        }
        return missing;
    }
    // The end of a test's program by SIGTERM, with everything it still has to write. The lock in
    // the shared runtime folder names the process, so this serves programs started with that
    // folder.
    void endProgram()
    {
        QFile lock(path("runtime") + QStringLiteral("/jorvane/instance.lock"));
        QVERIFY(lock.open(QIODevice::ReadOnly));
        const qint64 pid = lock.readLine().trimmed().toLongLong();
        // Text that is no number gives 0, which kill() would take as the test's own process group.
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        QVERIFY(m_program.waitForFinished(60000));
        // An unhandled SIGTERM would show as a crash; a normal exit means the program went through
        // its own shutdown.
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program.exitCode(), 0);
    }

    // The program's resident memory in kilobytes.
    static qint64 residentKilobytes(qint64 pid)
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n')) {
            // The line reads like "VmRSS:   123456 kB": without its first 6 characters and the
            // blanks around it, the part before the next blank is the number, 123456.
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
        return -1;
    }
    qint64 programPid() const
    {
        QFile lock(path("runtime") + QStringLiteral("/jorvane/instance.lock"));
        // Without a lock the answer is 0. There is no /proc/0, so residentKilobytes() turns that
        // into -1.
        return lock.open(QIODevice::ReadOnly) ? lock.readLine().trimmed().toLongLong() : 0;
    }

    // A small file system of the test's own (root only), so that it can be filled or
    // mounted read-only; unmounted when the test ends, however it ends.
    struct SmallFileSystem
    {
        QString path;
        bool mounted = false;
        static bool run(const QStringList &arguments)
        {
            QProcess tool;
            tool.setProcessChannelMode(QProcess::MergedChannels);
            tool.start(arguments.first(), arguments.mid(1));
            return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit &&
                   tool.exitCode() == 0;
        }
        // `mounted` becomes true only when both the folder and the mount succeeded, so the
        // destructor does not unmount what was not mounted. The 4 MB keep the filling of the disk
        // short: at most 64 blocks of 64 kB fit.
        bool mount(const QString &where)
        {
            path = where;
            mounted = QDir().mkpath(where) &&
                      run({QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"),
                           QStringLiteral("-o"), QStringLiteral("size=4m"),
                           QStringLiteral("jorvane-test"), where});
            return mounted;
        }
        // Switches the mounted file system between read-only and writable; its files stay as they
        // are.
        bool remount(bool readOnly) const
        {
            return run({QStringLiteral("mount"), QStringLiteral("-o"),
                        readOnly ? QStringLiteral("remount,ro") : QStringLiteral("remount,rw"),
                        path});
        }
        // When a check fails half-way this runs before cleanup() has ended the program, which may
        // still have files open there. The lazy unmount ("-l") detaches the folder nevertheless.
        ~SmallFileSystem()
        {
            if (mounted)
                run({QStringLiteral("umount"), QStringLiteral("-l"), path});
        }
    };
    // Opening follows a link, so for a linked item this is the title in the file it points to. The
    // trimming takes off the CR of the line end. Lines are not unfolded, which is enough for the
    // short titles used here.
    static QString summaryOf(const QString &file)
    {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return {};
        for (const QByteArray &line : in.readAll().split('\n')) {
            if (line.startsWith("SUMMARY:"))
                return QString::fromUtf8(line.mid(8).trimmed());
        }
        return {};
    }
    int alertsIn(const QByteArray &output) const { return int(output.count("store alert:")); }

private slots:
    // Starts the bus and builds the environment that all tests share. The bus comes first, because
    // its address, known once it runs, is part of that environment.
    void initTestCase()
    {
        QVERIFY(QFile::exists(binary("jorvane")));
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        QVERIFY2(!daemon.isEmpty(), "dbus-daemon is missing: bash scripts/deps.sh installs it");
        // With "--nofork" the daemon stays the child that QProcess started, so cleanupTestCase()
        // can end it; the 1 in the last argument has it print its address to standard output.
        m_bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                             QStringLiteral("--print-address=1")});
        QVERIFY(m_bus.waitForStarted(10000));
        QByteArray address;
        QElapsedTimer waited;
        waited.start();
        // The address may arrive in pieces, and the line break tells that it is complete.
        while (!address.contains('\n') && waited.elapsed() < 20000) {
            m_bus.waitForReadyRead(200);
            address += m_bus.readAllStandardOutput();
        }
        QVERIFY2(address.contains('\n'), "the session bus did not start");

        for (const char *folder :
             {"home", "data", "config/jorvane", "config/todoman", "cache", "runtime"})
            QDir(m_home.path()).mkpath(QString::fromLatin1(folder));
        QFile::setPermissions(path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env = QProcessEnvironment::systemEnvironment();
        // With this address the program and the intents meet on the test's own bus and not on the
        // bus of the user's session, where a program in real use may be running.
        m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                     QString::fromUtf8(address.trimmed()));
        m_env.insert(QStringLiteral("HOME"), path("home"));
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        m_env.insert(QStringLiteral("XDG_CACHE_HOME"), path("cache"));
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("runtime"));
        // Nothing has to be seen in these tests, so Qt draws off screen and no X server is needed.
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Values from the shell that runs the tests would otherwise reach the program beside the
        // folders set above.
        for (const char *variable : {"JORVANE_CONFIG_DIR", "JORVANE_GROUP_DIR", "JORVANE_SYNC_DIR",
                                     "JORVANE_CACHE_DIR", "WAYLAND_DISPLAY", "DISPLAY"})
            m_env.remove(QString::fromLatin1(variable));
    }

    // A test that failed half-way still ends the program.
    void cleanup()
    {
        // Runs after every test function and every row of its data. After endProgram() nothing is
        // left to do.
        if (m_program.state() == QProcess::NotRunning)
            return;
        m_program.terminate();
        if (!m_program.waitForFinished(30000))
            m_program.kill();
        m_program.waitForFinished();
    }

    // The bus goes last, after the final test, since the program and the intents of all tests talk
    // over it.
    void cleanupTestCase()
    {
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.terminate();
            if (!m_bus.waitForFinished(10000))
                m_bus.kill();
        }
    }

    void otherProgramsActOnTheRunningProgram()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        // Goes into m_env and not into a copy, so the intents and the other tools get the same
        // calendar root as the program. Later tests put their own root over it.
        m_env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), vdir.root());
        {
            QFile config(path("config/todoman/config.py"));
            QVERIFY(config.open(QIODevice::WriteOnly));
            // arg() replaces %1 and %2 in one pass and leaves "%Y" or "%H" alone, as no digit
            // follows. The two stars stand for the two folder levels above the item files.
            config.write(QStringLiteral("path = \"%1/*/*\"\ndate_format = \"%Y-%m-%d\"\n"
                                        "time_format = \"%H:%M\"\ncolor = \"never\"\n"
                                        "cache_path = \"%2/todoman.sqlite3\"\n")
                             .arg(vdir.root(), path("cache"))
                             .toUtf8());
        }
        m_program.setProcessEnvironment(m_env);
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        m_program.start(binary("jorvane"), {});
        QVERIFY(m_program.waitForStarted(10000));

        // The program answers once it owns its name and has fetched.
        QVERIFY(
            waitForTitles({"get-tasks", "--type", "title", "--title", "Six lemons for the tart"},
                          {"Six lemons for the tart"}));
        QElapsedTimer waited;

        // Create: one file, a date alone, that todoman reads.
        const Result created =
            intent({"create", "--title", "X", "--due", "2026-05-02", "--list", "Groceries"});
        QCOMPARE(created.exitCode, 0);
        // The identifier that the program gave the new task; the edit and the delete below name
        // the task by it.
        const QString identifier =
            created.json().object().value("result").toObject().value("identifier").toString();
        QVERIFY(!identifier.isEmpty());
        QStringList files;
        // Looks in the folder of the list Groceries alone and not below it, so a task filed in
        // another list would not be found.
        QDirIterator it(vdir.path(QStringLiteral("personal/groceries")), {QStringLiteral("*.ics")},
                        QDir::Files);
        QByteArray ics;
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray content = file.readAll();
            // With the line end included, the match is for the whole title X and not for one that
            // begins with it.
            if (content.contains("SUMMARY:X\r\n")) {
                files << file.fileName();
                ics = content;
            }
        }
        // Exactly one: none would mean the task was not filed here, two that it was written twice.
        QCOMPARE(files.size(), 1);
        QVERIFY(ics.contains("DUE;VALUE=DATE:20260502"));
        const Result listed = runTool(QStringLiteral("todoman"),
                                      {QStringLiteral("--config"), path("config/todoman/config.py"),
                                       QStringLiteral("--porcelain"), QStringLiteral("list")});
        QCOMPARE(listed.exitCode, 0);
        QVERIFY2(listed.out.contains("\"summary\": \"X\""), listed.out.constData());

        // Found by its exact title, not by another letter case.
        QVERIFY(waitForTitles({"get-tasks", "--type", "title", "--title", "X"}, {"X"}));
        // The exit code is checked beside the empty result, since a call that failed would give an
        // empty array too.
        const Result lower = intent({"get-tasks", "--type", "title", "--title", "x"});
        QCOMPARE(lower.exitCode, 0);
        QVERIFY(lower.json().object().value("result").toArray().isEmpty());

        // Subtasks appended.
        QCOMPARE(
            intent({"edit", "--task", identifier, "--subtasks", "a,b", "--replace-subtasks=false"})
                .exitCode,
            0);
        QFile file(files.first());
        waited.start();
        QByteArray edited;
        // The file is opened anew in each round, because a program that saves by replacing the
        // file would leave an open handle on the old content. The text looked for has a backslash
        // and an n, as iCalendar writes a line break inside a value.
        while (waited.elapsed() < 30000) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            edited = file.readAll();
            file.close();
            if (edited.contains("[ ] a\\n[ ] b"))
                break;
            QThread::msleep(200);
        }
        QVERIFY2(edited.contains("[ ] a\\n[ ] b"), edited.constData());
        // The delete is expected to be turned down with status 2, and the task stays: X is still
        // among the titles of its list below.
        QCOMPARE(intent({"delete", "--task", identifier}).exitCode, 2);

        // The focus filter: only list A's tasks, then only B's; the widgets are asked to reload.
        const Result lists = runTool(binary("jorvane-appintents"), {"entities", "lists"});
        QCOMPARE(lists.exitCode, 0);
        QString groceries;
        QString work;
        // The filter takes identifiers and not titles, so those of the two lists are looked up by
        // title first.
        for (const QJsonValue &entity : lists.json().array()) {
            const QString title = entity.toObject().value("displayString").toString();
            if (title == QLatin1String("Groceries"))
                groceries = entity.toObject().value("id").toString();
            if (title == QLatin1String("Work Projects"))
                work = entity.toObject().value("id").toString();
        }
        QVERIFY2(!groceries.isEmpty() && !work.isEmpty(), lists.out.constData());
        const QString stamp =
            path("data") + QStringLiteral("/jorvane/group/data/widgets-reload.json");
        QCOMPARE(
            runTool(binary("jorvane-appintents"), {"focus", "set", "--lists", groceries}).exitCode,
            0);
        QVERIFY(QFile::exists(stamp));
        QFile stampFile(stamp);
        QVERIFY(stampFile.open(QIODevice::ReadOnly));
        // Kept to be compared after the second change of the filter: that the file exists would by
        // then prove nothing, a different content shows that the reload was asked for again.
        const QByteArray firstStamp = stampFile.readAll();
        stampFile.close();
        // The program learns of the filter from another process, so the question is repeated until
        // the answer holds the tasks of this one list.
        QVERIFY(waitForTitles({"get-tasks", "--type", "all"},
                              {"Buy oat milk", "Six lemons for the tart", "X"}));
        QCOMPARE(runTool(binary("jorvane-appintents"), {"focus", "set", "--lists", work}).exitCode,
                 0);
        QVERIFY(waitForTitles({"get-tasks", "--type", "all"}, {"Draft the quarterly report"}));
        QVERIFY(stampFile.open(QIODevice::ReadOnly));
        QVERIFY(stampFile.readAll() != firstStamp);
        stampFile.close();
        // The tests share one home, and a filter left on Work Projects would hide the lemons task
        // by which the later tests tell that the program is ready.
        QCOMPARE(runTool(binary("jorvane-appintents"), {"focus", "off"}).exitCode, 0);

        // Ended by SIGTERM with everything written.
        QFile lock(path("runtime") + QStringLiteral("/jorvane/instance.lock"));
        QVERIFY(lock.open(QIODevice::ReadOnly));
        const qint64 pid = lock.readLine().trimmed().toLongLong();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        QVERIFY(m_program.waitForFinished(60000));
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program.exitCode(), 0);
    }
    // Lines added to a task's notes by an intent, each followed after `gap` by a line another
    // program adds to the same notes: every one of the twelve is in the file, also after the
    // program checked its writes and ended.
    void notesAddedBesideAnotherProgramAreAllKept_data()
    {
        // Milliseconds, used twice in each round: between the intent and the other program's line,
        // and before the next round.
        QTest::addColumn<int>("gap");
        QTest::newRow("0.05 s") << 50;
        QTest::newRow("0.2 s") << 200;
        QTest::newRow("0.5 s") << 500;
    }

    void notesAddedBesideAnotherProgramAreAllKept()
    {
        QFETCH(int, gap);
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        const QString lemons = vdir.path(QStringLiteral("personal/groceries/lemons.ics"));
        m_env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), vdir.root());
        m_program.setProcessEnvironment(m_env);
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        m_program.start(binary("jorvane"), {});
        QVERIFY(m_program.waitForStarted(10000));
        QVERIFY(
            waitForTitles({"get-tasks", "--type", "title", "--title", "Six lemons for the tart"},
                          {"Six lemons for the tart"}));
        // Each intent is asked, and `gap` later, while it may still be on its way, the other
        // program adds its line; the next round starts when both answered.
        QStringList wanted;
        // Six rounds with two markers each, "[J0]" and "[O0]" up to "[J5]" and "[O5]", make the
        // twelve lines. The letter tells in a failure whose line was lost.
        for (int i = 0; i < 6; ++i) {
            const QString ours = QStringLiteral("[J%1]").arg(i);
            const QString theirs = QStringLiteral("[O%1]").arg(i);
            wanted << ours << theirs;
            // Started here and not through intent(), which would wait for the end and leave no
            // moment in which the two writes can meet.
            QProcess edit;
            edit.setProcessEnvironment(m_env);
            edit.start(binary("jorvane"),
                       {QStringLiteral("intent"), QStringLiteral("edit"), QStringLiteral("--task"),
                        QStringLiteral("5f1c2a11-lemons"), QStringLiteral("--notes"), ours});
            QVERIFY(edit.waitForStarted(10000));
            QTest::qWait(gap);
            // The other program tries again when it met our write half-way, as a sync tool
            // does.
            int appended = -1;
            // Starts from -1 so that the first attempt is made; a status of 0 ends the loop, and
            // after five failures the last status is reported by the check below.
            for (int attempt = 0; attempt < 5 && appended != 0; ++attempt)
                appended =
                    runTool(jv::test::builtProgram(QStringLiteral("tools/calstore/calstore")),
                            {QStringLiteral("--root"), vdir.root(), QStringLiteral("edit"),
                             QStringLiteral("5f1c2a11-lemons"), QStringLiteral("--append-notes"),
                             theirs})
                        .exitCode;
            QCOMPARE(appended, 0);
            // The state is asked first, because waitForFinished() returns false for a process that
            // had already ended before the call.
            QVERIFY(edit.state() == QProcess::NotRunning || edit.waitForFinished(120000));
            QCOMPARE(edit.exitStatus(), QProcess::NormalExit);
            QCOMPARE(edit.exitCode(), 0);
            QTest::qWait(gap);
        }
        // The file is read anew at each try, as the program may write some time after it has
        // answered the intent.
        QTRY_VERIFY2_WITH_TIMEOUT(missingFrom(descriptionOf(lemons), wanted).isEmpty(),
                                  qPrintable(descriptionOf(lemons)), 60000);
        endProgram();
        // Looked at once more after the end, since a last save on shutdown could put an older
        // state of the notes over the other program's lines.
        QVERIFY2(missingFrom(descriptionOf(lemons), wanted).isEmpty(),
                 qPrintable(descriptionOf(lemons)));
    }
    // The program killed (SIGKILL) right after each edit it answered, and started again: every
    // line it acknowledged ends in the file, once.
    void acknowledgedEditsOutliveAKill()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        const QString lemons = vdir.path(QStringLiteral("personal/groceries/lemons.ics"));
        m_env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), vdir.root());
        const QStringList ready = {"get-tasks", "--type", "title", "--title",
                                   "Six lemons for the tart"};
        // A failed QVERIFY in a lambda returns from the lambda alone, so the loop asks
        // currentTestFailed() after the call.
        const auto start = [this, &ready] {
            m_program.setProcessEnvironment(m_env);
            m_program.setProcessChannelMode(QProcess::MergedChannels);
            m_program.start(binary("jorvane"), {});
            QVERIFY(m_program.waitForStarted(10000));
            QVERIFY(waitForTitles(ready, {"Six lemons for the tart"}));
        };
        constexpr int kRounds = 20;
        QStringList wanted;
        // Each round starts on what the killed program of the round before left on disk. The
        // markers run from "[K0]" to "[K19]", and their closing bracket keeps "[K1]" from being
        // counted inside "[K10]".
        for (int round = 0; round < kRounds; ++round) {
            start();
            if (QTest::currentTestFailed())
                return;
            const QString line = QStringLiteral("[K%1]").arg(round);
            const Result edit =
                intent({QStringLiteral("edit"), QStringLiteral("--task"),
                        QStringLiteral("5f1c2a11-lemons"), QStringLiteral("--notes"), line});
            QCOMPARE(edit.exitCode, 0);
            // Noted after the edit was answered with status 0, as that answer is the promise being
            // tested.
            wanted << line;
            // SIGKILL cannot be handled, so the program gets no chance to save anything. The wait
            // that follows lets QProcess see the end, without which it could not be started again.
            m_program.kill();
            QVERIFY(m_program.waitForFinished(30000));
        }
        // One more start without a kill, so that the edit of the last round can still reach the
        // file.
        start();
        const auto eachOnce = [&] {
            const QString notes = descriptionOf(lemons);
            QStringList wrong;
            for (const QString &line : std::as_const(wanted)) {
                // Anything but 1 is wrong: 0 is an edit that was lost, 2 one that was applied
                // again after a restart.
                if (notes.count(line) != 1)
                    wrong << line;
            }
            return wrong;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(eachOnce().isEmpty(), qPrintable(descriptionOf(lemons)), 60000);
        endProgram();
        QVERIFY2(eachOnce().isEmpty(), qPrintable(descriptionOf(lemons)));
    }

    // A file of the sync folder or of the app-group folder that is a link to a device or a
    // FIFO, as a sync tool may bring: the program reads neither (it would fill the memory or
    // wait for a writer for good), answers a request made meanwhile, and says once which file
    // it left alone.
    void hostileFilesAreNotRead_data()
    {
        // The path decides which folder is tried, the sync folder or the app-group folder, and the
        // flag which kind of file stands there; the four rows cover both kinds in both folders.
        QTest::addColumn<QString>("relative"); // in the test's home
        QTest::addColumn<bool>("fifo");        // else a link to /dev/zero
        QTest::newRow("settings file, a link to a device")
            << "sync/Documents/Settings/themes.plist" << false;
        QTest::newRow("settings file, a FIFO") << "sync/Documents/Settings/lists.plist" << true;
        QTest::newRow("container file, a link to a device")
            << "data/jorvane/group/data/calendarCache" << false;
        QTest::newRow("container file, a FIFO") << "data/jorvane/group/data/calendarCache" << true;
    }

    void hostileFilesAreNotRead()
    {
        QFETCH(QString, relative);
        QFETCH(bool, fifo);
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        // A new folder for each row, so that no file or setting of an earlier row is met. The data
        // and sync folders are in it, while config, cache and runtime stay those of m_home.
        QTemporaryDir run(m_home.filePath(QStringLiteral("hostile-XXXXXX")));
        const QString file = run.filePath(relative);
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        // In the rows for the container file nothing else has made the sync folder, and the
        // environment below points to it in all rows.
        QVERIFY(QDir().mkpath(run.filePath(QStringLiteral("sync"))));
        if (fifo)
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));

        // A run without the file first: what the program takes with nothing hostile around.
        QProcessEnvironment env = m_env;
        env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), vdir.root());
        env.insert(QStringLiteral("JORVANE_SYNC_DIR"), run.filePath(QStringLiteral("sync")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), run.filePath(QStringLiteral("data")));
        const QProcessEnvironment saved = m_env;
        // waitForTitles() sends its intents with m_env, so it has to match what the program is
        // started with; the former environment is put back at the end.
        m_env = env;
        const auto startAndAsk = [&] {
            m_program.setProcessEnvironment(env);
            m_program.setProcessChannelMode(QProcess::MergedChannels);
            m_program.start(binary("jorvane"), {});
            QVERIFY(m_program.waitForStarted(10000));
            QVERIFY(waitForTitles(
                {"get-tasks", "--type", "title", "--title", "Six lemons for the tart"},
                {"Six lemons for the tart"}));
        };
        // The file is moved aside and not made again later, so the very same link or FIFO comes
        // back for the second run.
        const QString hidden = file + QStringLiteral(".away");
        QVERIFY(QFile::rename(file, hidden));
        startAndAsk();
        // Measured after the same question has been answered as in the second run, so that both
        // figures belong to a program that has fetched its tasks.
        const qint64 plain = residentKilobytes(programPid());
        endProgram();
        // The program may have written a file of that name meanwhile: the hostile one replaces
        // it, as a sync tool would.
        QFile::remove(file);
        QVERIFY(QFile::rename(hidden, file));

        startAndAsk();
        // The file is named in the log; a request after it is answered as well.
        QTRY_VERIFY_WITH_TIMEOUT(
            (m_output += m_program.readAll()).contains(QFile::encodeName(file)), 30000);
        QVERIFY(
            waitForTitles({"get-tasks", "--type", "title", "--title", "Six lemons for the tart"},
                          {"Six lemons for the tart"}));
        // Taken after the file was named in the log and another request was answered, when a read
        // of the endless device would have shown in the memory.
        const qint64 hostile = residentKilobytes(programPid());
        qInfo("resident: %lld kB without the file, %lld kB with it", plain, hostile);
        // Both figures are in kilobytes, so the growth must stay under 10240: from 90000 kB up to
        // 100239 kB passes. A figure of -1, for a status that could not be read, is ruled out for
        // the first run.
        QVERIFY2(plain > 0 && hostile - plain < 10 * 1024,
                 qPrintable(QStringLiteral("%1 kB, %2 kB").arg(plain).arg(hostile)));
        endProgram();
        // What was printed during the shutdown counts too, so the rest is read before the lines
        // are counted.
        m_output += m_program.readAll();
        // Told once that it was left alone, however often it was looked at.
        int refusals = 0;
        // A line counts when it has both the path and "not read"; the true or false of the
        // condition is added as 1 or 0.
        for (const QByteArray &line : m_output.split('\n'))
            refusals += line.contains(QFile::encodeName(file)) && line.contains("not read");
        QCOMPARE(refusals, 1);
        // The member outlives the row, and lines left in it would be searched again in the next
        // one.
        m_output.clear();
        m_env = saved;
    }
    // A write the store refuses (the item's file is a link) or cannot make yet (a full disk, a
    // file system mounted read-only) is told once, in an alert naming the file; an edit that
    // could not be written yet is kept and reaches the file once the disk takes it.
    void writeFailuresAreToldOnceAndKept_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("the item is a link") << "link";
        QTest::newRow("the disk is full") << "full";
        QTest::newRow("mounted read-only") << "readOnly";
    }

    void writeFailuresAreToldOnceAndKept()
    {
        QFETCH(QString, failure);
        jv::test::FixtureCopy fixture(QStringLiteral("app/vdir"));
        QString root = fixture.root();
        SmallFileSystem small;
        if (failure != QLatin1String("link")) {
            // The user is asked first, so the mount is tried as root alone. A mount that fails as
            // root, as in a container without that right, skips the row too.
            if (::geteuid() != 0 || !small.mount(m_home.filePath(QStringLiteral("small"))))
                QSKIP("mounting a file system of the test's own needs root");
            // The "/." makes cp copy what is in the folder, hidden files included, and not the
            // folder itself, so the calendar lies directly at the new root.
            QVERIFY(SmallFileSystem::run({QStringLiteral("cp"), QStringLiteral("-a"),
                                          fixture.root() + QStringLiteral("/."), small.path}));
            root = small.path;
        }
        const QString lemons = root + QStringLiteral("/personal/groceries/lemons.ics");
        if (failure == QLatin1String("link")) {
            const QString elsewhere = m_home.filePath(QStringLiteral("lemons-elsewhere.ics"));
            // QFile::rename() does not replace an existing file, so one left from before has to go
            // first.
            QFile::remove(elsewhere);
            QVERIFY(QFile::rename(lemons, elsewhere));
            QVERIFY(QFile::link(elsewhere, lemons));
        }
        m_env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), root);
        m_program.setProcessEnvironment(m_env);
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        m_program.start(binary("jorvane"), {});
        QVERIFY(m_program.waitForStarted(10000));
        // The program is up and has fetched before the disk is filled or made read-only, so the
        // failure meets the edit and not the start.
        QVERIFY(
            waitForTitles({"get-tasks", "--type", "title", "--title", "Six lemons for the tart"},
                          {"Six lemons for the tart"}));
        const QString filler = root + QStringLiteral("/filler");
        if (failure == QLatin1String("full")) {
            // Filled to the last byte.
            QFile fill(filler);
            QVERIFY(fill.open(QIODevice::WriteOnly));
            const QByteArray block(64 * 1024, 'x');
            // QFile buffers, so write() alone can report success on a full disk; flush() passes
            // the block on and brings the failure to light.
            while (fill.write(block) > 0 && fill.flush()) {
            }
        } else if (failure == QLatin1String("readOnly")) {
            QVERIFY(small.remount(true));
        }
        // The status is left unchecked on purpose of no particular answer being required here: the
        // three cases are judged by the alert and by the file.
        intent({"edit", "--task", "5f1c2a11-lemons", "--title", "Lemons and limes"});
        QByteArray output;
        // Each try adds the new output to what was read before, so nothing is lost between the
        // tries.
        QTRY_VERIFY_WITH_TIMEOUT(alertsIn(output += m_program.readAll()) > 0, 30000);
        const QByteArray fileName = QFile::encodeName(lemons);
        // Searched from the first alert on, because the path may also stand in earlier lines that
        // have nothing to do with it.
        QVERIFY2(output.mid(output.indexOf("store alert:")).contains(fileName), output.constData());
        if (failure == QLatin1String("link")) {
            // Refused for good: the file it links to is as it was.
            QCOMPARE(summaryOf(lemons), QStringLiteral("Six lemons for the tart"));
        } else {
            // Tried again while the disk refuses, told no more; written once it takes it.
            QTRY_VERIFY_WITH_TIMEOUT(
                (output += m_program.readAll()).count("Saving the edits failed") >= 3, 60000);
            // Three failed attempts have been logged by now, and the file still has its old title:
            // nothing was written in part.
            QCOMPARE(summaryOf(lemons), QStringLiteral("Six lemons for the tart"));
            if (failure == QLatin1String("full"))
                QVERIFY(QFile::remove(filler));
            else
                QVERIFY(small.remount(false));
            // No new edit is sent: the title has to come from the one the program kept while the
            // disk refused it.
            QTRY_COMPARE_WITH_TIMEOUT(summaryOf(lemons), QStringLiteral("Lemons and limes"), 60000);
        }
        endProgram();
        output += m_program.readAll();
        // Counted over the whole run, with the repeated attempts and the shutdown, so a second
        // alert at any later moment fails the test.
        QCOMPARE(alertsIn(output), 1);
    }
    // A session started with a umask that lets others read, and without a runtime folder of
    // the session: every file it leaves in the data and settings folders is the user's alone,
    // and its lock and socket are in a private folder of the user's cache, not in /tmp.
    void aSessionKeepsItsFilesPrivate()
    {
        QTemporaryDir run(m_home.filePath(QStringLiteral("private-XXXXXX")));
        QProcessEnvironment env = m_env;
        for (const char *folder : {"data", "config", "cache"}) {
            QVERIFY(QDir().mkpath(run.filePath(QString::fromLatin1(folder))));
            // "data" becomes XDG_DATA_HOME, and "config" and "cache" likewise, each pointing to
            // the folder just made.
            env.insert(QStringLiteral("XDG_%1_HOME").arg(QString::fromLatin1(folder).toUpper()),
                       run.filePath(QString::fromLatin1(folder)));
        }
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        // Earlier tests leave their root in m_env. Without one the new task is looked for below
        // the data folder, where written() searches.
        env.remove(QStringLiteral("JORVANE_CALENDAR_ROOT"));
        const QProcessEnvironment saved = m_env;
        m_env = env;
        // A child process inherits the umask, so it is set just around the start and put back
        // before the check that could leave the test. With 022 a file created with mode 0666 gets
        // 0644, so a private file must be the program's own doing.
        const mode_t umaskBefore = ::umask(022);
        m_program.setProcessEnvironment(env);
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        m_program.start(binary("jorvane"), {});
        const bool started = m_program.waitForStarted(10000);
        ::umask(umaskBefore);
        QVERIFY(started);
        // Created once the program answers.
        QTRY_COMPARE_WITH_TIMEOUT(
            intent({"create", "--title", "Private", "--due", "2026-05-02"}).exitCode, 0, 60000);
        // True once an item file with the new title is there; the intent's answer can come before
        // the file does.
        const auto written = [&run] {
            QDirIterator it(run.filePath(QStringLiteral("data")), {QStringLiteral("*.ics")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                if (file.open(QIODevice::ReadOnly) && file.readAll().contains("SUMMARY:Private"))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(written(), 30000);
        m_env = saved;

        const QString runtime = run.filePath(QStringLiteral("cache/jorvane-runtime"));
        // Qt reports the rights of the current user beside those of the owner, and these bits are
        // masked out. What remains must be exactly 0700, with nothing for group or others.
        QCOMPARE(QFileInfo(runtime).permissions() &
                     ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // endProgram() looks in the runtime folder of m_home, which this program was not given, so
        // its steps are repeated with the lock in the cache.
        QFile lock(runtime + QStringLiteral("/jorvane/instance.lock"));
        QVERIFY(lock.open(QIODevice::ReadOnly));
        const qint64 pid = lock.readLine().trimmed().toLongLong();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        QVERIFY(m_program.waitForFinished(60000));
        QCOMPARE(m_program.exitCode(), 0);

        QStringList open;
        for (const char *folder : {"data", "config"}) {
            // Folders and hidden files are listed as well, since a folder open to others counts as
            // much as a file. The top folders themselves were made by the test and are not in the
            // listing.
            QDirIterator it(run.filePath(QString::fromLatin1(folder)),
                            QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                struct stat st;
                // lstat() looks at the entry itself, and links are left out because their own mode
                // bits say nothing about access. The mask 077 holds the rights of group and
                // others: 0644 leaves 044 and is listed, 0600 leaves 0 and passes.
                if (::lstat(QFile::encodeName(path).constData(), &st) == 0 &&
                    !S_ISLNK(st.st_mode) && (st.st_mode & 077) != 0)
                    open << QStringLiteral("%1 %2").arg(st.st_mode & 0777, 0, 8).arg(path);
            }
        }
        QVERIFY2(open.isEmpty(), qPrintable(open.join(u'\n')));
    }
    // A task another program wrote with a title of one word of megabytes: the program answers a
    // request and ends when asked, the row laying out only what it shows.
    void aHugeTitleHoldsNothing_data()
    {
        QTest::addColumn<int>("megabytes");
        QTest::newRow("1 MB") << 1;
        QTest::newRow("10 MB") << 10;
    }

    void aHugeTitleHoldsNothing()
    {
        QFETCH(int, megabytes);
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        // The title is one unfolded line without a blank, so nothing offers a place to break it:
        // 1048576 letters in the first row and ten times as many in the second.
        QVERIFY(vdir.write(QStringLiteral("personal/groceries/long-title.ics"),
                           "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//example.org//test//EN\r\n"
                           "BEGIN:VTODO\r\nUID:long-title\r\nDTSTAMP:20260101T000000Z\r\n"
                           "SUMMARY:" +
                               QByteArray(megabytes * 1024 * 1024, 'y') +
                               "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"));
        m_env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), vdir.root());
        m_program.setProcessEnvironment(m_env);
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        m_program.start(binary("jorvane"), {});
        QVERIFY(m_program.waitForStarted(10000));
        // The question is about another task, so it is the presence of the long title in the same
        // list that could hold up the answer.
        QVERIFY(
            waitForTitles({"get-tasks", "--type", "title", "--title", "Six lemons for the tart"},
                          {"Six lemons for the tart"}));
        // The shutdown has its own limit there, so a program still busy laying out the title fails
        // here even if it had answered.
        endProgram();
    }
};

JV_TEST_MAIN(TestE2eIntents)
#include "tst_e2e_intents.moc"
