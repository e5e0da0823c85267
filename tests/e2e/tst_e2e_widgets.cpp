// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/BuiltProgram.h"
#include "testmain/FixtureCopy.h"
#include "testmain/TestMain.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>

// The desktop widgets of the real `jorvane-widgets` in an X server of the test's own follow a
// change another program makes in the store: with the application running in the background,
// and with no application running at all. What a widget shows is read from the host's own
// account of each drawing (the category "jorvane.widgets.shown").
class TestE2eWidgets : public QObject
{
    Q_OBJECT

    static QString binary(const char *name)
    {
        return jv::test::builtProgram(QStringLiteral("bin/") + QString::fromLatin1(name));
    }

    struct Child
    {
        QProcess process;
        QByteArray output;

        ~Child() { stop(); }
        void stop()
        {
            if (process.state() == QProcess::NotRunning)
                return;
            process.terminate();
            if (!process.waitForFinished(30000))
                process.kill();
            process.waitForFinished(5000);
        }
        // Waits until the output after `from` matches; false when the process ended or the
        // bound passed first.
        bool waitFor(const QRegularExpression &pattern, int milliseconds, qsizetype from = 0)
        {
            QElapsedTimer waited;
            waited.start();
            for (;;) {
                output += process.readAll();
                if (pattern.match(QString::fromUtf8(output.mid(from))).hasMatch())
                    return true;
                if (waited.elapsed() > milliseconds || process.state() != QProcess::Running)
                    return false;
                process.waitForReadyRead(100);
            }
        }
    };

    struct Session
    {
        QTemporaryDir home;
        QProcess xserver;
        QProcess bus;
        QProcessEnvironment env;
        Child app;
        Child host;

        ~Session()
        {
            host.stop();
            app.stop();
            for (QProcess *server : {&xserver, &bus}) {
                if (server->state() == QProcess::NotRunning)
                    continue;
                server->terminate();
                if (!server->waitForFinished(10000))
                    server->kill();
            }
        }
        QString path(const char *relative) const
        {
            return home.filePath(QString::fromLatin1(relative));
        }
        QString run(const QString &program, const QStringList &arguments) const
        {
            QProcess tool;
            tool.setProcessEnvironment(env);
            tool.start(program, arguments);
            if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
                qWarning("%s: %s", qPrintable(program), tool.readAllStandardError().constData());
                return QString();
            }
            return QString::fromUtf8(tool.readAllStandardOutput());
        }
        QString todoman(const QStringList &arguments) const
        {
            return run(QStringLiteral("todoman"),
                       QStringList{QStringLiteral("--config"), path("todoman.py")} + arguments);
        }
    };

    void start(Session &session, const QString &calendarRoot)
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        QVERIFY2(!xvfb.isEmpty(), "Xvfb is missing: bash scripts/deps.sh installs it");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                 "xdotool is missing: bash scripts/deps.sh installs it");
        session.xserver.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                     QStringLiteral("-screen"), QStringLiteral("0"),
                                     QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                     QStringLiteral("tcp")});
        QVERIFY(session.xserver.waitForStarted(10000));
        QByteArray number;
        QElapsedTimer waited;
        waited.start();
        while (!number.contains('\n') && waited.elapsed() < 20000) {
            session.xserver.waitForReadyRead(200);
            number += session.xserver.readAllStandardOutput();
        }
        QVERIFY2(number.contains('\n'), "Xvfb did not start");

        // A session bus of this test's own: whether the application runs is told by its name
        // there, and another test's application must not answer for it.
        session.bus.start(QStringLiteral("dbus-daemon"),
                          {QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--print-address=1")});
        QVERIFY2(session.bus.waitForStarted(10000), "dbus-daemon is missing");
        QByteArray address;
        waited.restart();
        while (!address.contains('\n') && waited.elapsed() < 20000) {
            session.bus.waitForReadyRead(200);
            address += session.bus.readAllStandardOutput();
        }
        QVERIFY2(address.contains('\n'), "dbus-daemon did not start");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QString::fromUtf8(address.trimmed()));
        for (const char *folder : {"home", "data", "config/jorvane", "cache", "runtime"})
            QDir(session.home.path()).mkpath(QString::fromLatin1(folder));
        QFile::setPermissions(session.path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("HOME"), session.path("home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), session.path("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), session.path("config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), session.path("cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), session.path("runtime"));
        env.insert(QStringLiteral("DISPLAY"),
                   QLatin1Char(':') + QString::fromLatin1(number.trimmed()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("JORVANE_CONFIG_DIR"));
        env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), calendarRoot);
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
                   QStringLiteral("jorvane.widgets.shown.debug=true\n"
                                  "jorvane.widgets.host.debug=true"));
        // todoman refuses a locale that is not installed.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        session.env = env;

        QFile config(session.path("todoman.py"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("path = \"%1/*/*\"\ndate_format = \"%Y-%m-%d\"\n"
                                    "time_format = \"%H:%M\"\ndefault_due = 0\n"
                                    "color = \"never\"\ncache_path = \"%2/todoman.sqlite3\"\n")
                         .arg(calendarRoot, session.home.path())
                         .toUtf8());
    }

    static void launch(Child &child, const QProcessEnvironment &env, const QString &program)
    {
        child.process.setProcessEnvironment(env);
        child.process.setProcessChannelMode(QProcess::MergedChannels);
        child.process.start(program, {});
        QVERIFY(child.process.waitForStarted(10000));
    }

private slots:
    void init()
    {
        QVERIFY(QFile::exists(binary("jorvane")));
        QVERIFY(QFile::exists(binary("jorvane-widgets")));
        if (QStandardPaths::findExecutable(QStringLiteral("todoman")).isEmpty())
            QSKIP("todoman is not installed");
    }

    // A task due today that todoman adds shows in the list widget: told by the application
    // that runs in the background (the keyboard is on the widget), or, with no application,
    // found by the host's own fetch on the store's change notice.
    void aTaskAddedByAnotherProgramShowsInTheWidget_data()
    {
        QTest::addColumn<bool>("appRuns");
        QTest::newRow("the application runs in the background") << true;
        QTest::newRow("no application runs") << false;
    }

    void aTaskAddedByAnotherProgramShowsInTheWidget()
    {
        QFETCH(bool, appRuns);
        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        Session session;
        start(session, vdir.root());
        if (QTest::currentTestFailed())
            return;
        if (appRuns) {
            launch(session.app, session.env, binary("jorvane"));
            QVERIFY2(session.app.waitFor(QRegularExpression(QStringLiteral("window painted after")),
                                         60000),
                     session.app.output.constData());
        }
        launch(session.host, session.env, binary("jorvane-widgets"));
        // The widget shows the user's tasks (the application's files, or the host's fetch).
        QVERIFY2(session.host.waitFor(
                     QRegularExpression(QStringLiteral("shows [^:]*: .*Buy oat milk")), 60000),
                 session.host.output.constData());
        if (appRuns) {
            // The keyboard goes to the widget: the application's window is not the active one.
            const QString hostWindows =
                session.run(QStringLiteral("xdotool"),
                            {QStringLiteral("search"), QStringLiteral("--sync"),
                             QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                             QString::number(session.host.process.processId())});
            const QString widget =
                hostWindows.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
            QVERIFY2(!widget.isEmpty(), session.host.output.constData());
            session.run(QStringLiteral("xdotool"),
                        {QStringLiteral("windowfocus"), QStringLiteral("--sync"), widget});
            const QString focused =
                session.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")})
                    .trimmed();
            const QStringList appWindows =
                session
                    .run(QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--pid"),
                          QString::number(session.app.process.processId())})
                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QVERIFY2(!appWindows.contains(focused), qPrintable(focused));
        }

        const qsizetype mark = session.host.output.size() + session.host.process.bytesAvailable();
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QVERIFY(!session
                     .todoman({QStringLiteral("new"), QStringLiteral("--list"),
                               QStringLiteral("Groceries"), QStringLiteral("--due"), today,
                               QStringLiteral("Fresh basil")})
                     .isEmpty());
        QElapsedTimer taken;
        taken.start();
        QVERIFY2(session.host.waitFor(
                     QRegularExpression(QStringLiteral("shows [^:]*: .*Fresh basil")), 60000, mark),
                 session.host.output.mid(mark).constData());
        qInfo("the widget showed the new task %lld ms after todoman ended", taken.elapsed());
        // With the application on the bus the host leaves the fetching to it.
        if (appRuns)
            QVERIFY2(!session.host.output.contains("refreshing from the calendar store"),
                     session.host.output.constData());
    }
};

JV_TEST_MAIN(TestE2eWidgets)
#include "tst_e2e_widgets.moc"
