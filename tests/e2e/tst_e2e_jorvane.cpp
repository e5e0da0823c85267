// SPDX-License-Identifier: GPL-3.0-or-later

#include "DesktopSession.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"
#include "testmain/BuiltProgram.h"
#include "testmain/FixtureCopy.h"
#include "testmain/TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The real `jorvane` in a real X server (xvfb-run) on an empty home: the window appears, shows
// the store's lists, and SIGTERM ends the program cleanly. On a desktop of the test's own (an
// X server with a window manager, driven with xdotool): every way of ending the program writes
// the edits made just before, and a program killed after an edit writes it at its next start.
class TestE2eJorvane : public QObject
{
    Q_OBJECT

private:
    static QString program() { return jv::test::builtProgram(QStringLiteral("bin/jorvane")); }

    struct Run
    {
        QTemporaryDir home;
        QProcess process;
        QByteArray output;
        // With a desktop of the test's own: the desktop and the program's environment.
        jv::test::DesktopSession desktop;
        QProcessEnvironment env;

        // A test that failed half-way still ends the program, so that neither it nor its
        // desktop outlives the test.
        ~Run()
        {
            if (process.state() != QProcess::NotRunning) {
                const qint64 pid = programPid();
                if (pid > 0)
                    ::kill(pid_t(pid), SIGTERM);
                if (!process.waitForFinished(30000))
                    process.kill();
            }
        }

        qint64 programPid() const
        {
            // Under xvfb-run the program is a grandchild: its lock file names it.
            QFile lock(path("runtime") + QStringLiteral("/jorvane/instance.lock"));
            return lock.open(QIODevice::ReadOnly) ? lock.readLine().trimmed().toLongLong() : 0;
        }

        bool xdotool(const QStringList &arguments, QByteArray *printed = nullptr)
        {
            return desktop.run(QStringLiteral("xdotool"), arguments, printed);
        }

        // The native identifier of the window the program says it showed ("window shown: NAME
        // ID", a debug line of jv.app) after `from` bytes of its output; 0 when it showed none
        // within the wait or ended.
        quint64 shownWindow(const QString &name, qsizetype from = 0)
        {
            QElapsedTimer waited;
            waited.start();
            for (;;) {
                output += process.readAll();
                if (const quint64 window =
                        jv::test::DesktopSession::shownWindow(output, name, from))
                    return window;
                if (waited.elapsed() > 120000 || process.state() != QProcess::Running)
                    return 0;
                process.waitForReadyRead(100);
            }
        }

        QString path(const char *folder) const
        {
            return home.filePath(QString::fromLatin1(folder));
        }

        bool waitFor(const QRegularExpression &pattern, int milliseconds,
                     QRegularExpressionMatch *found = nullptr)
        {
            QElapsedTimer waited;
            waited.start();
            for (;;) {
                output += process.readAll();
                const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(output));
                if (match.hasMatch()) {
                    if (found)
                        *found = match;
                    return true;
                }
                if (waited.elapsed() > milliseconds || process.state() != QProcess::Running)
                    return false;
                process.waitForReadyRead(100);
            }
        }
    };

    // The environment of a program run: an empty home and XDG folders of the run's own, on X.
    static QProcessEnvironment homeEnvironment(Run &run)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *folder : {"home", "data", "config", "cache", "runtime"})
            QDir(run.home.path()).mkpath(QString::fromLatin1(folder));
        QFile::setPermissions(run.path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("HOME"), run.path("home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), run.path("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), run.path("config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), run.path("cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run.path("runtime"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The program says which tasks its list selects ("list selects ...") and which
        // windows it shows ("window shown: ...").
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("jv.app.debug=true"));
        return env;
    }

    void start(Run &run, const QString &calendarRoot)
    {
        const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        QVERIFY2(!xvfbRun.isEmpty(), "xvfb-run is missing: bash scripts/deps.sh installs it");
        QProcessEnvironment env = homeEnvironment(run);
        env.remove(QStringLiteral("JORVANE_CALENDAR_ROOT"));
        if (!calendarRoot.isEmpty())
            env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), calendarRoot);
        run.process.setProcessEnvironment(env);
        run.process.setProcessChannelMode(QProcess::MergedChannels);
        run.process.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"),
                                    QStringLiteral("-screen 0 1280x800x24"), program()});
        QVERIFY(run.process.waitForStarted(10000));
    }

    // The program on a desktop of the test's own, on a copy of a vdir, so that xdotool can
    // drive it. Quiet: as a user starts it, without logging rules; its standard error is kept
    // apart and the window is waited for by its name.
    void startInOwnServer(Run &run, const QString &calendarRoot, bool quiet = false)
    {
        if (!run.desktop.isRunning()) {
            QString error;
            QVERIFY2(run.desktop.start(&error), qPrintable(error));
            QProcessEnvironment env = run.desktop.environment(homeEnvironment(run));
            env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), calendarRoot);
            if (quiet)
                env.remove(QStringLiteral("QT_LOGGING_RULES"));
            run.env = env;
        }
        run.output.clear();
        run.process.setProcessEnvironment(run.env);
        run.process.setProcessChannelMode(quiet ? QProcess::SeparateChannels
                                                : QProcess::MergedChannels);
        run.process.start(program(), {});
        QVERIFY(run.process.waitForStarted(10000));
        if (quiet) {
            // A window of the program, found without its output.
            QVERIFY(run.desktop.run(QStringLiteral("xdotool"),
                                    {QStringLiteral("search"), QStringLiteral("--sync"),
                                     QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                     QString::number(run.process.processId())}));
            return;
        }
        expectWindow(run);
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("[1-9]\\d* tasks; lists: ")), 30000),
                 run.output.constData());
    }

    // Selects the task through a "jorvane3" URL handed over by a second start, and makes the
    // main window the active one.
    void selectTask(Run &run, const QString &uid)
    {
        QProcess other;
        other.setProcessEnvironment(run.env);
        other.setProcessChannelMode(QProcess::MergedChannels);
        other.start(program(), {QStringLiteral("jorvane3://task?identifier=") + uid});
        QVERIFY(other.waitForFinished(30000));
        QCOMPARE(other.exitCode(), 0);
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("open request")), 20000),
                 run.output.constData());
        // The list that shows the task is selected, the task itself 0.3 s later; keys typed
        // before would land in the list.
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("list selects ") +
                                                QRegularExpression::escape(uid)),
                             20000),
                 run.output.constData());
        const quint64 mainWindow = run.shownWindow(QStringLiteral("mainWindow"));
        QVERIFY2(mainWindow != 0, run.output.constData());
        QVERIFY(run.desktop.activate(mainWindow));
        QTest::qWait(300);
    }

    // The main window closed by the window manager, as a click on its close button does.
    void closeMainWindow(Run &run)
    {
        const quint64 mainWindow = run.shownWindow(QStringLiteral("mainWindow"));
        QVERIFY2(mainWindow != 0, run.output.constData());
        QVERIFY(run.desktop.close(mainWindow));
    }

    // Ctrl+E puts the cursor into the selected task's title; the text is typed at its end.
    void typeAtTheEndOfTheTitle(Run &run, const QString &text)
    {
        const qsizetype before = run.output.size();
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+e")}));
        // Ctrl+E opens the task's own window with its title field focused; keys typed before
        // that window has the keyboard would go to the list.
        const quint64 detailWindow = run.shownWindow(QStringLiteral("detailWindow"), before);
        QVERIFY2(detailWindow != 0, run.output.constData());
        QVERIFY(run.desktop.activate(detailWindow));
        QTest::qWait(300);
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+End")}));
        QVERIFY(run.xdotool(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text}));
    }

    void expectEnd(Run &run)
    {
        QVERIFY2(run.process.waitForFinished(60000), run.output.constData());
        run.output += run.process.readAll();
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(run.process.exitCode() == 0, run.output.constData());
        QVERIFY2(run.output.contains("terminated"), run.output.constData());
    }

    static QString lineOf(const QString &path, const QString &name)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString text =
            QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n "), QString());
        for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r?\n")))) {
            if (line.startsWith(name + QLatin1Char(':')))
                return line;
        }
        return {};
    }

    // The first painted window. How soon it comes is measured by bench/ui/bench_startup on a
    // Release build; here the time is only reported.
    void expectWindow(Run &run)
    {
        QRegularExpressionMatch painted;
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("window painted after (\\d+) ms")),
                             60000, &painted),
                 run.output.constData());
        qInfo("%s", qPrintable(painted.captured(0)));
    }

    void terminate(Run &run)
    {
        const qint64 pid = run.programPid();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        QVERIFY(run.process.waitForFinished(60000));
        run.output += run.process.readAll();
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(run.process.exitCode() == 0, run.output.constData());
        QVERIFY2(run.output.contains("terminated"), run.output.constData());
    }

    // --- printing to a PDF file through the print dialog, as a user does

    // Waits until the program shows the window NAME after `from` bytes of its output and
    // gives it the keyboard; its native identifier, or 0.
    static quint64 focusShown(Run &run, const QString &name, qsizetype from = 0)
    {
        const quint64 window = run.shownWindow(name, from);
        return window != 0 && run.desktop.activate(window) ? window : 0;
    }

    // The size of the program's output so far: windows shown after it are new.
    static qsizetype outputMark(Run &run)
    {
        run.output += run.process.readAll();
        return run.output.size();
    }

    struct PdfWord
    {
        QString text;
        double height = 0;
    };

    // The words of the PDF with their heights in points (pdftotext -bbox); none while the file
    // is missing or not complete.
    static QList<PdfWord> pdfWords(const QString &pdf)
    {
        if (!QFileInfo::exists(pdf))
            return {};
        QProcess run;
        run.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        if (!run.waitForFinished(60000) || run.exitCode() != 0)
            return {};
        static const QRegularExpression word(
            QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" "
                           "yMax=\"([\\d.]+)\">([^<]*)</word>"));
        QList<PdfWord> words;
        for (const QRegularExpressionMatch &match :
             word.globalMatch(QString::fromUtf8(run.readAllStandardOutput())))
            words.append({match.captured(3).replace(QStringLiteral("&quot;"), QStringLiteral("\"")),
                          match.captured(2).toDouble() - match.captured(1).toDouble()});
        return words;
    }

    // Waits until the PDF holds every word of the titles; then every word of them is 9 pt
    // high or more and no word of the page is under 6 pt.
    static void expectReadablePdf(const QString &pdf, const QStringList &titles)
    {
        QStringList wanted;
        for (const QString &title : titles)
            wanted += title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QList<PdfWord> words;
        const auto holdsAll = [&] {
            QSet<QString> texts;
            for (const PdfWord &word : std::as_const(words))
                texts.insert(word.text);
            return std::all_of(wanted.cbegin(), wanted.cend(),
                               [&texts](const QString &text) { return texts.contains(text); });
        };
        QElapsedTimer waited;
        waited.start();
        while (!holdsAll() && waited.elapsed() < 60000) {
            QTest::qWait(200);
            words = pdfWords(pdf);
        }
        QString all;
        for (const PdfWord &word : std::as_const(words))
            all += QStringLiteral("%1 (%2 pt) ").arg(word.text).arg(word.height, 0, 'f', 1);
        QVERIFY2(holdsAll(), qPrintable(all));
        for (const PdfWord &word : std::as_const(words)) {
            QVERIFY2(word.height >= 6, qPrintable(all));
            if (wanted.contains(word.text))
                QVERIFY2(word.height >= 9, qPrintable(all));
        }
    }

    // The program in its own X server without a print server: the print dialog offers
    // "Print to File (PDF)", into "print.pdf" of the home folder.
    void startForPrinting(Run &run, const QString &calendarRoot)
    {
        qputenv("CUPS_SERVER", run.home.filePath(QStringLiteral("no-print-server")).toUtf8());
        startInOwnServer(run, calendarRoot);
        qunsetenv("CUPS_SERVER");
    }

    // The print dialog shown after `from` confirmed with Return; the PDF file it writes. The
    // reports sheet names its dialog; the others are Qt's, named by their class.
    QString confirmPrintDialog(Run &run, qsizetype from,
                               const QString &dialog = QStringLiteral("QPrintDialog"))
    {
        const QString pdf = run.path("home") + QStringLiteral("/print.pdf");
        QFile::remove(pdf);
        if (focusShown(run, dialog, from) == 0)
            return {};
        run.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        return pdf;
    }

    // File > Print... of the main window, the print options confirmed, then the print dialog.
    QString printFromTheFileMenu(Run &run)
    {
        if (focusShown(run, QStringLiteral("mainWindow")) == 0)
            return {};
        const qsizetype beforeOptions = outputMark(run);
        run.xdotool({QStringLiteral("key"), QStringLiteral("alt+f"), QStringLiteral("Down"),
                     QStringLiteral("Down"), QStringLiteral("Return")});
        if (focusShown(run, QStringLiteral("printOptionViewController"), beforeOptions) == 0)
            return {};
        const qsizetype beforeDialog = outputMark(run);
        run.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        return confirmPrintDialog(run, beforeDialog);
    }

private slots:
    void init() { QVERIFY(QFile::exists(program())); }

    void emptyHomeGetsTheDefaultStore()
    {
        Run run;
        start(run, {});
        expectWindow(run);
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral("lists: .*Reminders")), 30000),
                 run.output.constData());
        const QString calendars = run.path("data") + QStringLiteral("/jorvane/calendars/local");
        QVERIFY(QFileInfo::exists(calendars + QStringLiteral("/reminders/displayname")));
        QVERIFY(QFileInfo::exists(calendars + QStringLiteral("/calendar/displayname")));
        terminate(run);
    }

    void copiedVdirShowsItsLists()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        Run run;
        start(run, vdir.root());
        expectWindow(run);
        QVERIFY2(run.waitFor(QRegularExpression(QStringLiteral(
                                 "[1-9]\\d* tasks; lists: .*Groceries.*Work Projects")),
                             30000),
                 run.output.constData());
        terminate(run);
        // The user's files are as they were: nothing was added to the vdir.
        QVERIFY(!QFileInfo::exists(vdir.path(QStringLiteral("local"))));
    }

    // The stored favourites, read from the shared suite's file as another program reads it.
    static QVariantList storedFavourites(Run &run)
    {
        const QDir group(run.path("data") + QStringLiteral("/jorvane/group"));
        for (const QString &name : group.entryList({QStringLiteral("*.sqlite")}, QDir::Files)) {
            jv::Defaults suite(group.filePath(name));
            const QVariant value = suite.objectForKey(QStringLiteral("jvFavs"));
            if (value.isValid())
                return value.toList();
        }
        return {};
    }

    // A fresh home on a vdir: the default favourites, stored once the first fetch has loaded
    // the lists, hold the three records of the list new tasks go to.
    void aFreshHomeStoresTheDefaultListsFavourites()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        Run run;
        start(run, vdir.root());
        expectWindow(run);
        const auto titles = [&run] {
            QStringList found;
            for (const QVariant &record : storedFavourites(run))
                found.append(record.toMap().value(QStringLiteral("title")).toString());
            return found;
        };
        QTRY_VERIFY_WITH_TIMEOUT(titles().size() > 1, 30000);
        const QStringList stored = titles();
        QVERIFY2(stored.contains(QStringLiteral("Groceries - List")),
                 qPrintable(stored.join(u'|')));
        QVERIFY(stored.contains(QStringLiteral("Groceries - Week")));
        QVERIFY(stored.contains(QStringLiteral("Groceries - Month")));
        QCOMPARE(stored.last(), QStringLiteral("New Task"));
        terminate(run);
    }

    // The file of the vdir whose summary is `title`, once it is there.
    static QString fileWithSummary(const QString &root, const QString &title)
    {
        QDirIterator it(root, {QStringLiteral("*.ics")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) &&
                file.readAll().contains(QByteArray("SUMMARY:" + title.toUtf8() + "\r\n")))
                return file.fileName();
        }
        return {};
    }

    // Started as a user starts it and used (new tasks typed, the sidebar and the board toggled),
    // the program prints nothing: its own informational lines come only when asked for.
    void aNormalStartAndUsePrintNothing()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        Run run;
        startInOwnServer(run, vdir.root(), true);
        // The first fetch has ended once the default favourites name the lists.
        const auto fetched = [&run] {
            for (const QVariant &record : storedFavourites(run)) {
                if (record.toMap().value(QStringLiteral("title")) ==
                    QStringLiteral("Groceries - List"))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(fetched(), 30000);
        // A window of the program found by its title (the quiet program names none in its
        // output), whether or not the platform adds the program's name to it, is given the
        // keyboard through the window manager.
        const auto activate = [&run](const QString &name) {
            QByteArray found;
            if (!run.desktop.run(QStringLiteral("xdotool"),
                                 {QStringLiteral("search"), QStringLiteral("--sync"),
                                  QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                  QStringLiteral("--pid"), QString::number(run.process.processId()),
                                  QStringLiteral("--name"),
                                  QLatin1Char('^') + name + QStringLiteral("( .+)?$")},
                                 &found))
                return false;
            const quint64 window = found.trimmed().split('\n').last().toULongLong();
            return window != 0 && run.desktop.activate(window);
        };
        const auto newTask = [&run, &vdir, &activate](const QString &title) {
            QVERIFY(activate(QStringLiteral("Jorvane")));
            QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+n")}));
            QVERIFY(activate(QStringLiteral("New Task")));
            QVERIFY(run.xdotool(
                {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), title}));
            QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
            QTRY_VERIFY_WITH_TIMEOUT(!fileWithSummary(vdir.root(), title).isEmpty(), 30000);
        };
        newTask(QStringLiteral("Quiet one"));
        for (const char *keys : {"ctrl+l", "ctrl+l", "ctrl+0", "ctrl+0"})
            QVERIFY(run.xdotool({QStringLiteral("key"), QString::fromLatin1(keys)}));
        // Keys reach the program in order: the task typed after them is written after they ran.
        newTask(QStringLiteral("Quiet two"));
        const qint64 pid = run.programPid();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        QVERIFY(run.process.waitForFinished(60000));
        QCOMPARE(run.process.exitCode(), 0);
        const QByteArray printed =
            run.process.readAllStandardError() + run.process.readAllStandardOutput();
        QVERIFY2(printed.isEmpty(), printed.constData());
    }

    // An automation of this computer due today runs at the program's first activation: the
    // two tasks of its template are written to the default list, each a file of its own.
    void aDueAutomationRunsAtTheFirstActivation()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        Run run;
        homeEnvironment(run);
        {
            QVERIFY(QDir().mkpath(run.path("config") + QStringLiteral("/jorvane")));
            jv::Defaults device(run.path("config") + QStringLiteral("/jorvane/defaults.sqlite"));
            const qint64 twoDaysAgo =
                jv::toReferenceSeconds(QDateTime::currentDateTime()) - 2 * 86400;
            const QVariantList tasks{
                QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("Automated one")}},
                QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("Automated two")}}};
            const QVariantMap record{
                {QStringLiteral("isOn"), true},
                {QStringLiteral("type"), qint64(1)},
                {QStringLiteral("date"), twoDaysAgo},
                {QStringLiteral("template"),
                 QVariantMap{{QStringLiteral("title"), QStringLiteral("Morning")},
                             {QStringLiteral("tasks"), tasks}}}};
            QVERIFY(device.setValue(QStringLiteral("automations"), QVariantList{record}));
            device.synchronize();
        }
        start(run, vdir.root());
        expectWindow(run);
        const auto written = [&vdir] {
            int count = 0;
            QDirIterator it(vdir.root(), {QStringLiteral("*.ics")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                if (file.open(QIODevice::ReadOnly) && file.readAll().contains("SUMMARY:Automated"))
                    ++count;
            }
            return count;
        };
        QTRY_COMPARE_WITH_TIMEOUT(written(), 2, 30000);
        terminate(run);
    }

    // A task completed with Ctrl+Return, the program ended by a signal 0.2 s later (long before
    // the completion delay is over): the completion is on disk.
    void aCompletionJustBeforeASignalIsWritten_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void aCompletionJustBeforeASignalIsWritten()
    {
        QFETCH(int, signal);
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        const QString lemons = vdir.path(QStringLiteral("personal/groceries/lemons.ics"));
        Run run;
        startInOwnServer(run, vdir.root());
        selectTask(run, QStringLiteral("5f1c2a11-lemons"));
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+Return")}));
        QTest::qWait(200);
        QCOMPARE(::kill(pid_t(run.programPid()), signal), 0);
        expectEnd(run);
        QCOMPARE(lineOf(lemons, QStringLiteral("STATUS")), QStringLiteral("STATUS:COMPLETED"));
        QVERIFY(
            !QFileInfo::exists(run.path("data") + QStringLiteral("/jorvane/leftActionItemsData")));
    }

    // A title typed into the detail pane, the program ended 0.5 s later by Quit (Ctrl+Q) or by
    // closing its window: the new title is on disk.
    void aTitleTypedJustBeforeTheEndIsWritten_data()
    {
        QTest::addColumn<bool>("closeWindow");
        QTest::newRow("Ctrl+Q") << false;
        QTest::newRow("window closed") << true;
    }

    void aTitleTypedJustBeforeTheEndIsWritten()
    {
        QFETCH(bool, closeWindow);
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        const QString lemons = vdir.path(QStringLiteral("personal/groceries/lemons.ics"));
        Run run;
        startInOwnServer(run, vdir.root());
        selectTask(run, QStringLiteral("5f1c2a11-lemons"));
        typeAtTheEndOfTheTitle(run, QStringLiteral(" and sugar"));
        QTest::qWait(500);
        if (closeWindow)
            closeMainWindow(run);
        else
            QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+q")}));
        expectEnd(run);
        QCOMPARE(lineOf(lemons, QStringLiteral("SUMMARY")),
                 QStringLiteral("SUMMARY:Six lemons for the tart and sugar"));
    }

    // A title edited in the window while another program adds lines to the same task's notes,
    // before the edit's write and after it: the title and every added line are in the file,
    // also after the program checked its write and ended.
    void aTitleEditBesideAnotherProgramsNotesKeepsBoth()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        const QString lemons = vdir.path(QStringLiteral("personal/groceries/lemons.ics"));
        Run run;
        startInOwnServer(run, vdir.root());
        selectTask(run, QStringLiteral("5f1c2a11-lemons"));
        typeAtTheEndOfTheTitle(run, QStringLiteral(" and sugar"));
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
        QStringList added;
        for (int i = 0; i < 6; ++i) {
            const QString line = QStringLiteral("[O%1]").arg(i);
            added << line;
            QProcess other;
            other.setProcessEnvironment(run.env);
            other.start(jv::test::builtProgram(QStringLiteral("tools/calstore/calstore")),
                        {QStringLiteral("--root"), vdir.root(), QStringLiteral("edit"),
                         QStringLiteral("5f1c2a11-lemons"), QStringLiteral("--append-notes"),
                         line});
            QVERIFY(other.waitForFinished(60000));
            QCOMPARE(other.exitCode(), 0);
            // Spread over the edit's pause and its write.
            QTest::qWait(500);
        }
        const auto bothKept = [&] {
            const QString notes = lineOf(lemons, QStringLiteral("DESCRIPTION"));
            for (const QString &line : std::as_const(added)) {
                if (!notes.contains(line))
                    return false;
            }
            return lineOf(lemons, QStringLiteral("SUMMARY")) ==
                   QLatin1String("SUMMARY:Six lemons for the tart and sugar");
        };
        QTRY_VERIFY_WITH_TIMEOUT(bothKept(), 60000);
        terminate(run);
        QVERIFY2(bothKept(), qPrintable(lineOf(lemons, QStringLiteral("DESCRIPTION"))));
    }

    // An edit, then the program killed (SIGKILL) a second later, before its pause was over:
    // the next start writes it.
    void anEditSurvivesSigkill()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        const QString lemons = vdir.path(QStringLiteral("personal/groceries/lemons.ics"));
        Run run;
        startInOwnServer(run, vdir.root());
        selectTask(run, QStringLiteral("5f1c2a11-lemons"));
        typeAtTheEndOfTheTitle(run, QStringLiteral(" and sugar"));
        // Leaving the field makes the typed title an edit.
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
        QTest::qWait(1000);
        QCOMPARE(::kill(pid_t(run.programPid()), SIGKILL), 0);
        QVERIFY(run.process.waitForFinished(30000));
        QCOMPARE(lineOf(lemons, QStringLiteral("SUMMARY")),
                 QStringLiteral("SUMMARY:Six lemons for the tart"));

        startInOwnServer(run, vdir.root());
        QElapsedTimer waited;
        waited.start();
        while (lineOf(lemons, QStringLiteral("SUMMARY")) !=
                   QLatin1String("SUMMARY:Six lemons for the tart and sugar") &&
               waited.elapsed() < 20000)
            QTest::qWait(100);
        QCOMPARE(lineOf(lemons, QStringLiteral("SUMMARY")),
                 QStringLiteral("SUMMARY:Six lemons for the tart and sugar"));
        terminate(run);
    }

    // A daily series since 1400 with four days in five excluded: one event file of `count`
    // EXDATE dates, a hundred a line, about 3 MB at 200,000.
    static QByteArray seriesWithExdates(int count, const QByteArray &summary)
    {
        const QDateTime first(QDate(1400, 1, 1), QTime(12, 0), Qt::UTC);
        QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//example.org//test//EN\r\n"
                          "BEGIN:VEVENT\r\nUID:daily-noon@example.org\r\n"
                          "DTSTAMP:20260101T000000Z\r\nSUMMARY:" +
                          summary +
                          "\r\nDTSTART:14000101T120000Z\r\nDTEND:14000101T121000Z\r\n"
                          "RRULE:FREQ=DAILY\r\n";
        text.reserve(count * 17 + 512);
        // A hundred dates a line, as a calendar program writes a long series: a line each would
        // be more properties than the store reads of one event.
        int written = 0;
        for (qint64 day = 0; written < count; ++day) {
            if (day % 5 == 0)
                continue;
            text += written % 100 == 0 ? (written == 0 ? "EXDATE:" : "\r\nEXDATE:") : ",";
            text += first.addDays(day).toString(u"yyyyMMdd'T'HHmmss'Z'").toLatin1();
            ++written;
        }
        text += "\r\n";
        return text + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    }

    // One event file with 200,000 EXDATEs beside the tasks, changed by another program just
    // before a task's title is edited: the task's write does not wait for that file to be
    // read again, so the title reaches the disk after the edit's pause.
    void aTaskEditDoesNotWaitForAHugeEventFile()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        const QString lemons = vdir.path(QStringLiteral("personal/groceries/lemons.ics"));
        const QString series = vdir.path(QStringLiteral("personal/family/noon.ics"));
        const auto writeSeries = [&](const QByteArray &summary) {
            QFile file(series);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(file.write(seriesWithExdates(200000, summary)) > 0);
        };
        writeSeries("Noon");
        if (QTest::currentTestFailed())
            return;
        Run run;
        startInOwnServer(run, vdir.root());
        selectTask(run, QStringLiteral("5f1c2a11-lemons"));
        typeAtTheEndOfTheTitle(run, QStringLiteral(" and sugar"));
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
        QElapsedTimer sinceEdit;
        sinceEdit.start();
        // Another program (a sync tool) rewrites the event file while the edit's pause runs:
        // the store reads it again when the title is due to be written.
        QTest::qWait(1500);
        writeSeries("Noon walk");
        if (QTest::currentTestFailed())
            return;
        while (lineOf(lemons, QStringLiteral("SUMMARY")) !=
                   QLatin1String("SUMMARY:Six lemons for the tart and sugar") &&
               sinceEdit.elapsed() < 30000)
            QTest::qWait(50);
        const qint64 onDisk = sinceEdit.elapsed();
        qInfo("task title on disk %lld ms after the edit", onDisk);
        run.output += run.process.readAll();
        QVERIFY2(lineOf(lemons, QStringLiteral("SUMMARY")) ==
                     QLatin1String("SUMMARY:Six lemons for the tart and sugar"),
                 run.output.constData());
        // How soon is a benchmark's figure (bench/expansion/bench_exdates); here it is only
        // reported.
        terminate(run);
        // The event file is the other program's: read, never written.
        QCOMPARE(lineOf(series, QStringLiteral("SUMMARY")), QStringLiteral("SUMMARY:Noon walk"));
        // And read indeed: the store took the series in (it says which files it leaves out), and
        // its occurrences of these days, one day in five, are listed.
        QVERIFY2(!run.output.contains("noon.ics: not read"), run.output.constData());
        QProcess listing;
        listing.setProcessEnvironment(run.env);
        listing.start(jv::test::builtProgram(QStringLiteral("tools/calstore/calstore")),
                      {QStringLiteral("--root"), vdir.root(), QStringLiteral("events"),
                       QDate::currentDate().toString(Qt::ISODate),
                       QDate::currentDate().addDays(10).toString(Qt::ISODate)});
        QVERIFY(listing.waitForFinished(120000));
        QCOMPARE(listing.exitCode(), 0);
        QVERIFY2(listing.readAllStandardOutput().contains("Noon walk"),
                 listing.readAllStandardError().constData());
    }

    // File > Print... of the task list and of the board, each to a PDF file: the task titles
    // are 9 pt and more, no word is under 6 pt, whatever the printer's resolution.
    void printedPagesAreReadable_data()
    {
        QTest::addColumn<bool>("board");
        QTest::newRow("task list") << false;
        QTest::newRow("board") << true;
    }

    void printedPagesAreReadable()
    {
        QFETCH(bool, board);
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        Run run;
        startForPrinting(run, vdir.root());
        QVERIFY(focusShown(run, QStringLiteral("mainWindow")) != 0);
        if (board)
            QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+0")}));
        const QString pdf = printFromTheFileMenu(run);
        QVERIFY2(!pdf.isEmpty(), "no print dialog");
        expectReadablePdf(pdf, {QStringLiteral("Buy oat milk"),
                                QStringLiteral("Six lemons for the tart"),
                                QStringLiteral("Draft the quarterly report")});
        if (QTest::currentTestFailed())
            return;
        // The board prints its items without the list's section titles.
        bool sectionTitle = false;
        for (const PdfWord &word : pdfWords(pdf))
            sectionTitle = sectionTitle || word.text == QLatin1String("Due");
        QCOMPARE(sectionTitle, !board);
        terminate(run);
    }

    // Today's report day file has a row another computer wrote with a bare inch mark before
    // two good rows. A task completed today, Window > Reports, the day left and come back to,
    // then the sheet's Print button: the PDF shows the two good rows and the completed task,
    // readable, and the file still holds every row and the unreadable line.
    void aReportPrintsAndKeepsTheRowsOfItsDayFile()
    {
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        const QString lemons = vdir.path(QStringLiteral("personal/groceries/lemons.ics"));
        Run run;
        homeEnvironment(run);
        const QString dayFile =
            run.path("data") + QStringLiteral("/jorvane/Documents/Reports/data/") +
            QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".csv");
        QVERIFY(QDir().mkpath(QFileInfo(dayFile).absolutePath()));
        const QString completed =
            QString::number(jv::toReferenceSeconds(QDateTime::currentDateTime().addSecs(-60)));
        const QString bad = QStringLiteral("\"x1\",\"Measure the 27\" screen\",\"Work\",\"L1\","
                                           "1A2B3C,%1,0,false,\".\",\".\"")
                                .arg(completed);
        const QString ferns = QStringLiteral("\"r1\",\"Water the ferns\",\"Home\",\"L1\",1A2B3C,"
                                             "%1,0,false,\".\",\".\"")
                                  .arg(completed);
        const QString plumber =
            QStringLiteral("\"r2\",\"Call the plumber, then \"\"Bob\"\"\",\"Home\",\"L1\",1A2B3C,"
                           "%1,0,false,\".\",\".\"")
                .arg(completed);
        {
            QFile file(dayFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("Identifier,Title,Calendar Title,Calendar Identifier,"
                                      "Calendar Color,Completion Date,Priority,isExchange,Notes,"
                                      "Subtasks\n%1\n%2\n%3\n")
                           .arg(bad, ferns, plumber)
                           .toUtf8());
        }
        startForPrinting(run, vdir.root());
        selectTask(run, QStringLiteral("5f1c2a11-lemons"));
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+Return")}));
        QTRY_COMPARE_WITH_TIMEOUT(lineOf(lemons, QStringLiteral("STATUS")),
                                  QStringLiteral("STATUS:COMPLETED"), 30000);

        QVERIFY(focusShown(run, QStringLiteral("mainWindow")) != 0);
        const qsizetype beforeSheet = outputMark(run);
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("alt+w"), QStringLiteral("Down"),
                             QStringLiteral("Down"), QStringLiteral("Return")}));
        const quint64 sheetWindow =
            focusShown(run, QStringLiteral("reportMacViewController"), beforeSheet);
        QVERIFY2(sheetWindow != 0, run.output.constData());
        const QString sheet = QString::number(sheetWindow);
        const auto fileText = [&dayFile] {
            QFile file(dayFile);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        // The completed task joins the day's rows on disk, once the store has published it
        // (before the sheet opened or after).
        QTRY_VERIFY_WITH_TIMEOUT(fileText().contains(QLatin1String("Six lemons for the tart")),
                                 120000);
        // In the table, the day before and back: the day is read again.
        QVERIFY(run.xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), sheet,
                             QStringLiteral("280"), QStringLiteral("400"), QStringLiteral("click"),
                             QStringLiteral("1")}));
        QVERIFY(
            run.xdotool({QStringLiteral("key"), QStringLiteral("Left"), QStringLiteral("Right")}));
        // The Print button: Tab steps the ranges, so the focus goes back from the table over the
        // arrows, the close button and "More".
        for (int step = 0; step < 6; ++step)
            QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("shift+Tab")}));
        const qsizetype beforeDialog = outputMark(run);
        QVERIFY(run.xdotool({QStringLiteral("key"), QStringLiteral("space")}));
        const QString pdf =
            confirmPrintDialog(run, beforeDialog, QStringLiteral("reportsPrintDialog"));
        QVERIFY2(!pdf.isEmpty(), "no print dialog");
        expectReadablePdf(pdf, {QStringLiteral("Water the ferns"),
                                QStringLiteral("Call the plumber, then \"Bob\""),
                                QStringLiteral("Six lemons for the tart")});
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(
            run.waitFor(QRegularExpression(QStringLiteral("Skipped line 2 of the report file")),
                        30000),
            run.output.constData());
        const QString text = fileText();
        for (const QString &line : {bad, ferns, plumber})
            QVERIFY2(text.contains(line + QLatin1Char('\n')), qPrintable(text));
        terminate(run);
    }
};

JV_TEST_MAIN(TestE2eJorvane)
#include "tst_e2e_jorvane.moc"
