// SPDX-License-Identifier: GPL-3.0-or-later

// The store beside the real vdir clients: todoman and khal (the Debian packages) work on the
// same temporary vdir as the `calstore` tool and the store itself.

#include "testmain/TestMain.h"

#include "platform/calstore/CalendarStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace jv;
using namespace jv::calstore;

namespace {

struct Run
{
    // Stays -1 when the program timed out or crashed, which no normal exit code equals.
    int exitCode = -1;
    QString out;
    QString err;
};

QString row(const QStringList &fields)
{
    // Both calstore's listings and the khal format used below separate fields with tabs. Passing
    // only the leading fields to a contains() check leaves the rest of the line open.
    return fields.join(QLatin1Char('\t'));
}

} // namespace

class TestInterop : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_root;
    QString m_todomanConfig;
    QString m_khalConfig;
    QProcessEnvironment m_environment;

    static inline const QString kReminders = QStringLiteral("local/reminders:reminders");
    static inline const QString kCalendar = QStringLiteral("local/calendar:events");

    QString calstoreTool() const
    {
        return QStringLiteral(JV_BINARY_DIR "/tools/calstore/calstore");
    }

    // Runs one program to its end with the test environment and collects its output. It blocks for
    // up to two minutes; a program that cannot be started takes the same branch as a timeout,
    // since waitForFinished() is false for both.
    Run run(const QString &program, const QStringList &arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.start(program, arguments);
        Run result;
        if (!process.waitForFinished(120000)) {
            process.kill();
            // Waits again so that the killed process is gone before `process` is destroyed.
            process.waitForFinished();
            result.err = QStringLiteral("timed out");
            return result;
        }
        // QProcess gives a meaningful exit code only after a normal exit, so a crash becomes -1
        // and cannot pass for success.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    Run calstore(const QStringList &arguments) const
    {
        return run(calstoreTool(), QStringList({"--root", m_root}) + arguments);
    }

    Run todoman(const QStringList &arguments) const
    {
        return run(QStringLiteral("todoman"),
                   QStringList({"--config", m_todomanConfig}) + arguments);
    }

    Run khal(const QStringList &arguments) const
    {
        return run(QStringLiteral("khal"), QStringList({"-c", m_khalConfig}) + arguments);
    }

    // todoman's own view of every task, by summary.
    QJsonObject todomanTask(const QString &summary) const
    {
        // `--status ANY` includes finished tasks, which the test of `complete` looks up again
        // after they are done.
        const Run listed = todoman({"--porcelain", "list", "--status", "ANY"});
        if (listed.exitCode != 0)
            qWarning("todoman list: %s", qPrintable(listed.err));
        // Output that is not JSON parses to an empty array, so a failed listing and an unknown
        // summary both end in the empty object below, and callers test isEmpty().
        const QJsonArray tasks = QJsonDocument::fromJson(listed.out.toUtf8()).array();
        for (const QJsonValue &task : tasks) {
            if (task.toObject().value("summary").toString() == summary)
                return task.toObject();
        }
        return {};
    }

    // Runs `count` edits one after another per program line, the lines at once; `args(line,
    // i)` gives one run's arguments. Returns each run's exit code, by line.
    QList<QList<int>> runAtOnce(const QList<std::function<QStringList(int)>> &lines,
                                const QStringList &programs, int count) const
    {
        // One list per line, filled in run order: codes[line][i] is the exit code of run i,
        // because a line starts run i + 1 only after run i has ended.
        QList<QList<int>> codes(lines.size());
        int running = 0;
        QList<std::shared_ptr<QProcess>> processes;
        // A std::function held by name, so that the finished handler can call it for the next run
        // of the same line. With `count` 15 a line goes through i = 0 to 14, and the call with 15
        // returns without a process.
        std::function<void(int, int)> start = [&](int line, int i) {
            if (i >= count)
                return;
            auto process = std::make_shared<QProcess>();
            // The list keeps each process alive until the end; without it the object would be
            // destroyed when this call returns.
            processes.append(process);
            process->setProcessEnvironment(m_environment);
            ++running;
            QObject::connect(process.get(), &QProcess::finished, process.get(),
                             [&, line, i](int code, QProcess::ExitStatus status) {
                                 codes[line].append(status == QProcess::NormalExit ? code : -1);
                                 // Decrement and restart happen within one handler, so the wait
                                 // below does not see 0 between two runs of a line.
                                 --running;
                                 start(line, i + 1);
                             });
            process->start(programs[line], lines[line](i));
        };
        for (int line = 0; line < lines.size(); ++line)
            start(line, 0);
        // The wait runs the event loop that delivers finished(); the limit is ten minutes for all
        // lines together.
        if (!QTest::qWaitFor([&] { return running == 0; }, 600000))
            qWarning("the runs did not finish");
        // The handlers refer to this frame: none may run once it is gone, not even for the
        // processes still running after a timeout, which are killed here.
        for (const std::shared_ptr<QProcess> &process : std::as_const(processes)) {
            // Disconnecting comes first, since waitForFinished() would otherwise emit finished()
            // and the handler would start a further run.
            QObject::disconnect(process.get(), nullptr, nullptr, nullptr);
            process->kill();
            process->waitForFinished(5000);
        }
        return codes;
    }

    QString readAll(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    void writeText(const QString &path, const QString &text)
    {
        // QFile creates no folders, so the parent must exist first. The file is written out and
        // closed when `file` leaves scope.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_root = m_dir.path() + "/calendars";
        QDir().mkpath(m_root);
        QVERIFY2(QFile::exists(calstoreTool()), "build the calstore tool first");
        // The store's first use makes "local/reminders" and "local/calendar".
        {
            // The store lives only in this block, so it is gone before other programs touch the
            // folder.
            CalendarStore::Options options;
            options.root = m_root;
            options.watch = false;
            CalendarStore store(options);
            QCOMPARE(store.calendars(EntityType::Reminder).first().calendarIdentifier, kReminders);
            QCOMPARE(store.calendars(EntityType::Event).first().calendarIdentifier, kCalendar);
        }

        const QString home = m_dir.path() + "/home";
        const QString config = m_dir.path() + "/config";
        // Starts from the system's environment so that PATH still finds the programs, then moves
        // home, config, data and cache into the temporary folder, away from the user's own files.
        // Zone and locale are fixed because the tests compare printed local times and text.
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert("HOME", home);
        m_environment.insert("XDG_CONFIG_HOME", config);
        m_environment.insert("XDG_DATA_HOME", m_dir.path() + "/data");
        m_environment.insert("XDG_CACHE_HOME", m_dir.path() + "/cache");
        m_environment.insert("TZ", "Europe/Berlin");
        m_environment.insert("LC_ALL", "C.UTF-8");
        m_environment.insert("LANG", "C.UTF-8");
        QDir().mkpath(home);

        m_todomanConfig = config + "/todoman/config.py";
        writeText(m_todomanConfig, QStringLiteral("path = \"%1/*/*\"\n"
                                                  "date_format = \"%Y-%m-%d\"\n"
                                                  "time_format = \"%H:%M\"\n"
                                                  "default_due = 0\n"
                                                  "color = \"never\"\n"
                                                  "cache_path = \"%2/todoman.sqlite3\"\n")
                                       .arg(m_root, m_dir.path() + "/cache"));
        m_khalConfig = config + "/khal/config";
        writeText(m_khalConfig, QStringLiteral("[calendars]\n"
                                               "[[Calendar]]\n"
                                               "path = %1/local/calendar\n"
                                               "type = calendar\n"
                                               "[locale]\n"
                                               "timeformat = %H:%M\n"
                                               "dateformat = %Y-%m-%d\n"
                                               "longdateformat = %Y-%m-%d\n"
                                               "datetimeformat = %Y-%m-%d %H:%M\n"
                                               "longdatetimeformat = %Y-%m-%d %H:%M\n"
                                               "local_timezone = Europe/Berlin\n"
                                               "default_timezone = Europe/Berlin\n"
                                               "[default]\n"
                                               "default_calendar = Calendar\n"
                                               "[sqlite]\n"
                                               "path = %2/khal.db\n")
                                    .arg(m_root, m_dir.path() + "/cache"));
    }

    void taskFromTodomanAppearsInTheStore()
    {
        if (QStandardPaths::findExecutable("todoman").isEmpty())
            QSKIP("todoman is not installed");
        const Run created =
            todoman({"new", "--list", "Reminders", "--due", "2026-05-01 09:30", "Buy milk"});
        QVERIFY2(created.exitCode == 0, qPrintable(created.err));
        // todoman names files <hex>@<host>.ics; the identifier comes from the UID inside.
        const QStringList files = QDir(m_root + "/local/reminders").entryList({"*.ics"});
        // Exactly one file is expected because this is the first test to put anything in the
        // folder.
        QCOMPARE(files.size(), 1);
        QVERIFY(files[0].contains('@'));

        const Run listed = calstore({"reminders"});
        QCOMPARE(listed.exitCode, 0);
        // The listing ends with a line break; skipping empty parts keeps it from counting as a
        // second line.
        const QStringList lines = listed.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        const QStringList fields = lines[0].split('\t');
        QCOMPARE(fields.size(), 4);
        QCOMPARE(fields.mid(1), QStringList({"open", "2026-05-01T09:30", "Buy milk"}));

        // Completed by todoman: done for us too.
        QVERIFY(todoman({"done", "1"}).exitCode == 0);
        QVERIFY(calstore({"reminders"}).out.isEmpty());
        QVERIFY(calstore({"reminders", "--all"}).out.contains(row({fields[0], "done"})));
        QVERIFY(calstore({"delete", fields[0]}).exitCode == 0);
        QVERIFY(QDir(m_root + "/local/reminders").entryList({"*.ics"}).isEmpty());
    }

    void taskFromTheStoreIsListedByTodoman()
    {
        if (QStandardPaths::findExecutable("todoman").isEmpty())
            QSKIP("todoman is not installed");
        const Run added = calstore({"add-reminder", kReminders, "Pay rent", "--due", "2026-05-03"});
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        const QString id = added.out.trimmed();
        QVERIFY(!id.isEmpty());
        // The default of true makes a task that is missing from the listing fail the comparison
        // instead of passing as open.
        QCOMPARE(todomanTask("Pay rent").value("completed").toBool(true), false);

        // Edited through the store itself.
        {
            CalendarStore::Options options;
            options.root = m_root;
            options.watch = false;
            CalendarStore store(options);
            auto reminder = store.reminderWithIdentifier(id);
            QVERIFY(reminder);
            reminder->title = "Pay the rent";
            reminder->priority = 1;
            reminder->dueDateComponents =
                DateComponents::zoned(QDateTime(QDate(2026, 5, 4), QTime(17, 30)), "Europe/Berlin");
            const StoreResult saved = store.saveReminder(*reminder, true);
            QVERIFY2(saved.ok(), qPrintable(saved.description));
        }
        QJsonObject task = todomanTask("Pay the rent");
        QVERIFY(!task.isEmpty());
        QCOMPARE(task.value("completed").toBool(true), false);
        QCOMPARE(task.value("priority").toInt(), 1);
        QCOMPARE(qint64(task.value("due").toDouble()),
                 QDateTime(QDate(2026, 5, 4), QTime(17, 30)).toSecsSinceEpoch());
        QVERIFY(todoman({"list"}).out.contains("Pay the rent"));

        QVERIFY(calstore({"complete", id}).exitCode == 0);
        task = todomanTask("Pay the rent");
        QCOMPARE(task.value("completed").toBool(), true);
        QVERIFY(!task.value("completed_at").isNull());
        QVERIFY(!todoman({"list"}).out.contains("Pay the rent"));
        QVERIFY(calstore({"reminders", "--all"})
                    .out.contains(row({id, "done", "2026-05-04T17:30", "Pay the rent"})));
    }

    void eventFromKhalAppearsInTheStore()
    {
        if (QStandardPaths::findExecutable("khal").isEmpty())
            QSKIP("khal is not installed");
        const Run created =
            khal({"new", "-a", "Calendar", "2026-05-04", "10:30", "11:45", "Dentist"});
        QVERIFY2(created.exitCode == 0, qPrintable(created.err));
        const Run listed = calstore({"events", "2026-05-04", "2026-05-05"});
        QCOMPARE(listed.exitCode, 0);
        const QStringList lines = listed.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].split('\t').mid(1),
                 QStringList({"2026-05-04T10:30", "2026-05-04T11:45", "Dentist"}));
    }

    void eventFromTheStoreIsShownByKhal()
    {
        if (QStandardPaths::findExecutable("khal").isEmpty())
            QSKIP("khal is not installed");
        const Run timed = calstore(
            {"add-event", kCalendar, "Team lunch", "2026-05-06T12:15", "2026-05-06T13:30"});
        QVERIFY2(timed.exitCode == 0, qPrintable(timed.err));
        // The end given for an all-day event is the day after its last: 2026-05-07 to 2026-05-08
        // is one day, and the listing further down shows it ending on 2026-05-07.
        const Run allDay =
            calstore({"add-event", kCalendar, "Holiday", "2026-05-07", "2026-05-08"});
        QVERIFY2(allDay.exitCode == 0, qPrintable(allDay.err));
        // The empty day format keeps headings out of the output, the tabs make each line
        // comparable with row(), and 2d covers both 6 and 7 May.
        const Run listed = khal({"list", "--day-format", "", "--format",
                                 "{uid}\t{start}\t{end}\t{title}", "2026-05-06", "2d"});
        QVERIFY2(listed.exitCode == 0, qPrintable(listed.err));
        QVERIFY2(listed.out.contains(row(
                     {timed.out.trimmed(), "2026-05-06 12:15", "2026-05-06 13:30", "Team lunch"})),
                 qPrintable(listed.out));
        QVERIFY2(listed.out.contains(row({allDay.out.trimmed(), "2026-05-07"})),
                 qPrintable(listed.out));
        QVERIFY(listed.out.contains("Holiday"));
        QCOMPARE(calstore({"events", "2026-05-07", "2026-05-08"}).out,
                 row({allDay.out.trimmed(), "2026-05-07", "2026-05-07", "Holiday"}) + "\n");
    }

    // Two of our processes append to one task's notes at once: what each reports is what
    // happened. Then todoman edits the same tasks beside them: every file stays well-formed.
    void concurrentEditsKeepEveryReportedSave()
    {
        if (QStandardPaths::findExecutable("todoman").isEmpty())
            QSKIP("todoman is not installed");
        const QString folder = m_root + "/local/reminders";
        QStringList ids;
        for (const char *title : {"Shared notes", "Second task"}) {
            const Run added = calstore({"add-reminder", kReminders, title});
            QVERIFY2(added.exitCode == 0, qPrintable(added.err));
            ids.append(added.out.trimmed());
        }
        const QString calstorePath = calstoreTool();
        // Builds the argument maker for one line of edits. The inner lambda copies `id`, `token`
        // and the root because it is called long after appender() has returned. Run 12 with token
        // "a" appends " [a12]"; the brackets keep [a1] from being found inside [a12].
        const auto appender = [&](const QString &id, const QString &token) {
            return [=, root = m_root](int i) {
                return QStringList({"--root", root, "edit", id, "--append-notes",
                                    QStringLiteral(" [%1%2]").arg(token).arg(i)});
            };
        };
        const int count = 200;
        const QList<QList<int>> codes = runAtOnce({appender(ids[0], "a"), appender(ids[0], "b")},
                                                  {calstorePath, calstorePath}, count);
        QCOMPARE(codes[0].size(), count);
        QCOMPARE(codes[1].size(), count);
        const QString file =
            readAll(folder + "/" + ids[0] + ".ics").remove(QStringLiteral("\r\n "));
        int saved = 0;
        for (int line = 0; line < 2; ++line) {
            for (int i = 0; i < count; ++i) {
                const QString token = QStringLiteral("[%1%2]").arg(line == 0 ? "a" : "b").arg(i);
                const int code = codes[line][i];
                // 0 means the edit was saved; 3 is the one other code allowed, and its token has
                // to be absent from the file.
                QVERIFY2(code == 0 || code == 3, qPrintable(QString::number(code)));
                QVERIFY2(file.contains(token) == (code == 0), qPrintable(token));
                saved += code == 0 ? 1 : 0;
            }
        }
        // Without this the loop would also pass if every edit had been refused.
        QVERIFY(saved > 0);

        // todoman changes due dates and priorities of the same tasks meanwhile.
        const int todomanId = todomanTask("Shared notes").value("id").toInt();
        const int secondId = todomanTask("Second task").value("id").toInt();
        QVERIFY(todomanId > 0 && secondId > 0);
        // Odd runs edit the first task and even runs the second, so both meet an appender. Run 4
        // sets the second to 2026-06-05 with priority high, run 3 the first to 2026-06-04 with
        // low.
        const auto todomanEdits = [this, todomanId, secondId](int i) {
            return QStringList({"--config", m_todomanConfig, "edit",
                                QString::number(i % 2 ? todomanId : secondId), "--due",
                                QStringLiteral("2026-06-%1").arg(1 + i % 28, 2, 10, QChar('0')),
                                "--priority", i % 3 ? "high" : "low"});
        };
        const auto mixed = runAtOnce({appender(ids[0], "c"), appender(ids[1], "d"), todomanEdits},
                                     {calstorePath, calstorePath, QStringLiteral("todoman")}, 15);
        for (int line = 0; line < 2; ++line) {
            for (const int code : mixed[line])
                QVERIFY2(code == 0 || code == 3, qPrintable(QString::number(code)));
        }
        for (const QString &id : ids) {
            const QString text = readAll(folder + "/" + id + ".ics");
            // A file cut short would lack the end, and two writes run together would hold the
            // start twice.
            QVERIFY2(text.trimmed().endsWith("END:VCALENDAR"), qPrintable(text));
            QCOMPARE(text.count("BEGIN:VCALENDAR"), 1);
        }
        // Temporary names start with a dot, so QDir::Hidden is needed to see any that were left
        // over.
        QVERIFY(QDir(folder).entryList({".jorvane-*.tmp"}, QDir::Hidden | QDir::Files).isEmpty());
        QVERIFY(!todomanTask("Shared notes").isEmpty());
        QVERIFY(!todomanTask("Second task").isEmpty());
        const Run listed = calstore({"reminders"});
        QVERIFY(listed.out.contains("Shared notes") && listed.out.contains("Second task"));
        for (const QString &id : ids)
            QVERIFY(calstore({"delete", id}).exitCode == 0);
    }

    // A stale record (read before todoman changed the task) saves only what the caller changed.
    void staleRecordKeepsTodomansChange()
    {
        if (QStandardPaths::findExecutable("todoman").isEmpty())
            QSKIP("todoman is not installed");
        const Run added =
            calstore({"add-reminder", kReminders, "Water plants", "--due", "2026-05-10"});
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        const QString id = added.out.trimmed();
        CalendarStore::Options options;
        options.root = m_root;
        options.watch = false;
        CalendarStore store(options);
        const auto stale = store.reminderWithIdentifier(id);
        QVERIFY(stale);

        const int todomanId = todomanTask("Water plants").value("id").toInt();
        const Run edited = todoman(
            {"edit", QString::number(todomanId), "--due", "2026-05-20", "--priority", "high"});
        QVERIFY2(edited.exitCode == 0, qPrintable(edited.err));
        QVERIFY(store.reminderWithIdentifier(id)); // the refetch

        Reminder old = *stale;
        old.title = "Water the plants";
        const StoreResult saved = store.saveReminder(old, true);
        QVERIFY2(saved.ok(), qPrintable(saved.description));
        const QJsonObject task = todomanTask("Water the plants");
        QVERIFY(!task.isEmpty());
        QCOMPARE(QDateTime::fromSecsSinceEpoch(qint64(task.value("due").toDouble())).date(),
                 QDate(2026, 5, 20));
        QCOMPARE(task.value("priority").toInt(), 4); // todoman's "high"
        QVERIFY(calstore({"delete", id}).exitCode == 0);
    }

    // Exit code 2 stands for a command line that is wrong in itself, 1 for a well-formed one that
    // names an item or calendar the store does not have.
    void commandLineErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no command") << QStringList() << 2;
        QTest::newRow("unknown command") << QStringList({"frobnicate"}) << 2;
        QTest::newRow("missing argument") << QStringList({"events", "2026-05-01"}) << 2;
        QTest::newRow("bad date") << QStringList({"events", "yesterday", "2026-05-01"}) << 2;
        QTest::newRow("unknown item") << QStringList({"complete", "no-such-uid"}) << 1;
        QTest::newRow("unknown calendar")
            << QStringList({"add-reminder", "local/nothing:reminders", "x"}) << 1;
        QTest::newRow("edit: unknown item")
            << QStringList({"edit", "no-such-uid", "--title", "x"}) << 1;
        // The item x does not exist either, yet 2 is expected: the options are checked before the
        // item is looked up.
        QTest::newRow("edit: notes twice")
            << QStringList({"edit", "x", "--notes", "a", "--append-notes", "b"}) << 2;
        QTest::newRow("title outside edit") << QStringList({"calendars", "--title", "x"}) << 2;
    }

    void commandLineErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        const Run result = calstore(arguments);
        QCOMPARE(result.exitCode, exitCode);
        // One line break means a one-line message, and stdout stays empty so that an error cannot
        // be taken for data.
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY(result.out.isEmpty());
    }

    void missingRootIsAnError()
    {
        const Run result = run(calstoreTool(), {"--root", m_dir.path() + "/none", "calendars"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(result.err.contains("does not exist"));
    }
};

JV_TEST_MAIN(TestInterop)
#include "tst_interop.moc"
