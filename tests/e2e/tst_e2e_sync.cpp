// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Defaults.h"

#include "testmain/TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// Two computers, played by two `jorvane` sessions on one X server, each with its own home and
// XDG folders, sharing one sync folder: a setting changed on A reaches B through the category
// file A writes when it is left and B applies when it is active; a hand-edited file cannot set
// what its category does not hold; an attachment in the sync folder is listed by B.
class TestE2eSync : public QObject
{
    Q_OBJECT

private:
    static QString program() { return QStringLiteral(JV_BINARY_DIR "/bin/jorvane"); }

    struct Session
    {
        QTemporaryDir home;
        QProcess process;
        QByteArray output;
        QString window;
        QProcessEnvironment env;

        ~Session()
        {
            if (process.state() != QProcess::NotRunning) {
                ::kill(pid_t(process.processId()), SIGTERM);
                if (!process.waitForFinished(30000))
                    process.kill();
            }
        }
        QString path(const char *folder) const
        {
            return home.filePath(QString::fromLatin1(folder));
        }
        QString suiteFile() const
        {
            return path("data") +
                   QStringLiteral("/jorvane/group/K7R2M9Q4XT.group.lumbrook.jorvane3.sqlite");
        }
        bool waitFor(const QRegularExpression &pattern, int milliseconds)
        {
            QElapsedTimer waited;
            waited.start();
            for (;;) {
                output += process.readAll();
                if (pattern.match(QString::fromUtf8(output)).hasMatch())
                    return true;
                if (waited.elapsed() > milliseconds || process.state() != QProcess::Running)
                    return false;
                process.waitForReadyRead(100);
            }
        }
    };

    QProcess m_xserver;
    QString m_display;
    QTemporaryDir m_sync;

    bool xdotool(const QStringList &arguments, QByteArray *printed = nullptr)
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), arguments);
        const bool ok = tool.waitForFinished(20000) && tool.exitCode() == 0;
        if (printed)
            *printed = tool.readAllStandardOutput();
        return ok;
    }

    // The visible main windows on the server.
    QStringList mainWindows()
    {
        QByteArray printed;
        xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--name"), QStringLiteral("^Jorvane$")},
                &printed);
        return QString::fromLatin1(printed).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    void start(Session &session)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *folder : {"home", "data", "config", "cache", "runtime", "calendars"})
            QDir(session.home.path()).mkpath(QString::fromLatin1(folder));
        QFile::setPermissions(session.path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("HOME"), session.path("home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), session.path("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), session.path("config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), session.path("cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), session.path("runtime"));
        env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), session.path("calendars"));
        env.insert(QStringLiteral("JORVANE_SYNC_DIR"), m_sync.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), m_display);
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Two programs on one session bus would take each other's name: each is on its own.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("jv.app.debug=true"));
        session.env = env;
        {
            // URLs that add tasks do so without asking (the test has no one to click).
            QDir().mkpath(session.path("config") + QStringLiteral("/jorvane"));
            jv::Defaults device(session.path("config") +
                                QStringLiteral("/jorvane/defaults.sqlite"));
            QVERIFY(device.setBool(QStringLiteral("urlAddNoConfirm"), true));
        }
        session.process.setProcessEnvironment(env);
        session.process.setProcessChannelMode(QProcess::MergedChannels);
        const QStringList before = mainWindows();
        session.process.start(program(), {});
        QVERIFY(session.process.waitForStarted(10000));
        QVERIFY2(session.waitFor(QRegularExpression(QStringLiteral("window painted after")), 60000),
                 session.output.constData());
        // The session's window is the one that was not there before.
        QElapsedTimer waited;
        waited.start();
        while (session.window.isEmpty() && waited.elapsed() < 20000) {
            for (const QString &window : mainWindows())
                if (!before.contains(window))
                    session.window = window;
            if (session.window.isEmpty())
                QTest::qWait(200);
        }
        QVERIFY(!session.window.isEmpty());
    }

    void focus(Session &session)
    {
        QVERIFY(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), session.window}));
    }

    static QVariant valueOf(const QString &suiteFile, const QString &key)
    {
        jv::Defaults suite(suiteFile);
        suite.synchronize();
        return suite.objectForKey(key);
    }

    // Waits until no file of the sync folder changed for 2.5 s (at most 30 s).
    void waitForQuietSyncFolder()
    {
        const auto listing = [this] {
            QStringList entries;
            QDirIterator it(m_sync.path(), QDir::Files | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo info(it.next());
                entries << info.filePath() +
                               QString::number(info.lastModified().toMSecsSinceEpoch());
            }
            entries.sort();
            return entries;
        };
        QElapsedTimer total;
        total.start();
        QStringList last = listing();
        QElapsedTimer quiet;
        quiet.start();
        while (quiet.elapsed() < 2500 && total.elapsed() < 30000) {
            QTest::qWait(250);
            const QStringList now = listing();
            if (now != last) {
                last = now;
                quiet.restart();
            }
        }
    }

    // The bytes and modification time of every file of the sync folder.
    QStringList syncFolderState() const
    {
        QStringList state;
        QDirIterator it(m_sync.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            state << path + QLatin1Char(' ') +
                         QString::number(QFileInfo(path).lastModified().toMSecsSinceEpoch()) +
                         QLatin1Char(' ') + QString::fromLatin1(file.readAll().toBase64());
        }
        state.sort();
        return state;
    }

    QString othersFile() const
    {
        return m_sync.path() + QStringLiteral("/Documents/Settings/others.plist");
    }

private slots:
    void initTestCase()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("Xvfb and xdotool are needed");
        m_xserver.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                               QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        QVERIFY(m_xserver.waitForStarted(10000));
        QByteArray number;
        QElapsedTimer waited;
        waited.start();
        while (!number.contains('\n') && waited.elapsed() < 20000) {
            m_xserver.waitForReadyRead(200);
            number += m_xserver.readAllStandardOutput();
        }
        QVERIFY2(number.contains('\n'), "Xvfb did not start");
        m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    }

    void cleanupTestCase()
    {
        if (m_xserver.state() != QProcess::NotRunning) {
            m_xserver.terminate();
            if (!m_xserver.waitForFinished(10000))
                m_xserver.kill();
        }
    }

    void sessionsThatChangeNothingWriteNothing()
    {
        Session a;
        Session b;
        start(a);
        start(b);
        // B turns a setting on and is left: its file is the newest word on it.
        focus(b);
        {
            jv::Defaults suite(b.suiteFile());
            QVERIFY(suite.setBool(QStringLiteral("v3Next7Days"), true));
        }
        QVERIFY2(b.waitFor(QRegularExpression(QStringLiteral("others changed here")), 20000),
                 b.output.constData());
        focus(a);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(othersFile()), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(valueOf(a.suiteFile(), QStringLiteral("v3Next7Days")),
                                  QVariant(true), 20000);
        waitForQuietSyncFolder();
        const QStringList before = syncFolderState();
        QVERIFY(!before.isEmpty());

        // A ends, starts again, is focused and left; B too: nothing changed, nothing is written.
        ::kill(pid_t(a.process.processId()), SIGTERM);
        QVERIFY(a.process.waitForFinished(30000));
        a.output.clear();
        a.window.clear();
        start(a);
        focus(a);
        focus(b);
        focus(a);
        waitForQuietSyncFolder();
        const QStringList after = syncFolderState();
        QVERIFY2(after == before, qPrintable(QString::fromUtf8(a.output)));
        QCOMPARE(valueOf(b.suiteFile(), QStringLiteral("v3Next7Days")), QVariant(true));
    }

    void aSettingTravelsFromAToB()
    {
        Session a;
        Session b;
        start(a);
        start(b);
        focus(a);
        // What B uploaded when it was left, and A took over, has settled.
        waitForQuietSyncFolder();

        // Changed on A while it is active (here by another process, as a pane writes the key).
        {
            jv::Defaults suite(a.suiteFile());
            QVERIFY(suite.setBool(QStringLiteral("v3TagOnNotes"), false));
        }
        QVERIFY2(a.waitFor(QRegularExpression(QStringLiteral("others changed here")), 20000),
                 a.output.constData());
        // Leaving A writes the category; B, now active, applies it.
        focus(b);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(othersFile()), 20000);
        for (int waited = 0;
             waited < 100 &&
             valueOf(b.suiteFile(), QStringLiteral("v3TagOnNotes")) != QVariant(false);
             ++waited)
            QTest::qWait(200);
        if (valueOf(b.suiteFile(), QStringLiteral("v3TagOnNotes")) != QVariant(false)) {
            a.output += a.process.readAll();
            b.output += b.process.readAll();
            QFile written(othersFile());
            written.open(QIODevice::ReadOnly);
            QFAIL(qPrintable(
                QStringLiteral("A:\n%1\nB:\n%2\nA holds %3; file:\n%4")
                    .arg(QString::fromUtf8(a.output), QString::fromUtf8(b.output),
                         valueOf(a.suiteFile(), QStringLiteral("v3TagOnNotes")).toString(),
                         QString::fromUtf8(written.readAll()).left(600))));
        }

        // A file edited by hand may set only the keys of its category.
        const QByteArray edited =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            "<key>device</key><string>by hand</string>"
            "<key>date</key><date>2030-01-01T00:00:00Z</date>"
            "<key>v3TagOnNotes</key><true/>"
            "<key>focusFilterLists</key><array><string>x</string></array>"
            "<key>v3AutoSync</key><false/>"
            "</dict></plist>\n";
        const QString temporary = othersFile() + QStringLiteral(".part");
        QFile out(temporary);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(edited);
        out.close();
        QVERIFY(QFile::remove(othersFile()));
        QVERIFY(QFile::rename(temporary, othersFile()));
        QTRY_COMPARE_WITH_TIMEOUT(valueOf(b.suiteFile(), QStringLiteral("v3TagOnNotes")),
                                  QVariant(true), 20000);
        QVERIFY(!valueOf(b.suiteFile(), QStringLiteral("focusFilterLists")).isValid());
        QVERIFY(!valueOf(b.suiteFile(), QStringLiteral("v3AutoSync")).isValid());

        // An edit on A and leaving A give the change trigger's record a new number.
        const QString record =
            m_sync.path() + QStringLiteral("/.trigger/Jorvane3Zone/records/badge.json");
        const auto number = [&record] {
            QFile file(record);
            if (!file.open(QIODevice::ReadOnly))
                return qint64(-1);
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral("\"number\":(\\d+)"))
                    .match(QString::fromUtf8(file.readAll()));
            return match.hasMatch() ? match.captured(1).toLongLong() : qint64(-1);
        };
        const qint64 before = number();
        focus(a);
        QProcess add;
        add.setProcessEnvironment(a.env);
        add.start(program(), {QStringLiteral("jorvane3://add?title=Synced%20task")});
        QVERIFY(add.waitForFinished(30000));
        QVERIFY2(a.waitFor(QRegularExpression(QStringLiteral("open request")), 20000),
                 a.output.constData());
        QTest::qWait(500);
        focus(b);
        QTRY_VERIFY_WITH_TIMEOUT(number() > before, 20000);

        // An attachment in the sync folder is listed by B.
        const QString folder = m_sync.path() + QStringLiteral("/Documents/Attachments/task-1");
        QVERIFY(QDir().mkpath(folder));
        QFile attachment(folder + QStringLiteral("/note.txt"));
        QVERIFY(attachment.open(QIODevice::WriteOnly));
        attachment.write("attached on A");
        attachment.close();
        QTRY_VERIFY_WITH_TIMEOUT(valueOf(b.suiteFile(), QStringLiteral("attachmentsData"))
                                     .toMap()
                                     .contains(QStringLiteral("task-1")),
                                 20000);
    }
};

JV_TEST_MAIN(TestE2eSync)
#include "tst_e2e_sync.moc"
