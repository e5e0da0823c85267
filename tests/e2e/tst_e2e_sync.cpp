// SPDX-License-Identifier: GPL-3.0-or-later

#include "DesktopSession.h"

#include "platform/Defaults.h"

#include "testmain/BuiltProgram.h"
#include "testmain/TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// Two computers, played by two `jorvane` sessions on one desktop of the test's own (an X server
// with a window manager, which gives the keyboard to one of them at a time), each with its own
// home and XDG folders, sharing one sync folder: a setting changed on A reaches B through the
// category file A writes when it is left and B applies when it is active; a hand-edited file
// cannot set what its category does not hold; an attachment in the sync folder is listed by B.
class TestE2eSync : public QObject
{
    Q_OBJECT

private:
    static constexpr int kLoadedWait = jv::test::DesktopSession::kLoadedWait;

    static QString program() { return jv::test::builtProgram(QStringLiteral("bin/jorvane")); }

    struct Session
    {
        QTemporaryDir home;
        QProcess process;
        QByteArray output;
        quint64 window = 0; // the main window's native identifier
        QProcessEnvironment env;

        ~Session()
        {
            if (process.state() != QProcess::NotRunning) {
                ::kill(pid_t(process.processId()), SIGTERM);
                if (!process.waitForFinished(kLoadedWait))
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
        // Whether the program printed a line matching `pattern` after `from` bytes of its output,
        // waiting for it as long as a loaded machine needs.
        bool waitFor(const QRegularExpression &pattern, qsizetype from = 0)
        {
            QElapsedTimer waited;
            waited.start();
            for (;;) {
                output += process.readAll();
                if (pattern.match(QString::fromUtf8(output.mid(from))).hasMatch())
                    return true;
                if (waited.elapsed() > kLoadedWait || process.state() != QProcess::Running)
                    return false;
                process.waitForReadyRead(100);
            }
        }
    };

    jv::test::DesktopSession m_desktop;
    QTemporaryDir m_sync;

    // `calendars`: the vdir the session works on; its own when empty.
    void start(Session &session, const QString &calendars = QString())
    {
        QProcessEnvironment env = m_desktop.environment(QProcessEnvironment::systemEnvironment());
        for (const char *folder : {"home", "data", "config", "cache", "runtime", "calendars"})
            QDir(session.home.path()).mkpath(QString::fromLatin1(folder));
        QFile::setPermissions(session.path("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("HOME"), session.path("home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), session.path("data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), session.path("config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), session.path("cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), session.path("runtime"));
        env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"),
                   calendars.isEmpty() ? session.path("calendars") : calendars);
        env.insert(QStringLiteral("JORVANE_SYNC_DIR"), m_sync.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Two programs on one session bus would take each other's name: each is on its own.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        // The program says which windows it shows ("window shown: ...") and when its store
        // published its tasks ("tasks published").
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
        session.process.start(program(), {});
        QVERIFY(session.process.waitForStarted(kLoadedWait));
        QVERIFY2(session.waitFor(QRegularExpression(QStringLiteral("window painted after"))),
                 session.output.constData());
        QVERIFY2(session.waitFor(QRegularExpression(QStringLiteral("window shown: mainWindow "))),
                 session.output.constData());
        session.window =
            jv::test::DesktopSession::shownWindow(session.output, QStringLiteral("mainWindow"));
        QVERIFY(session.window != 0);
        // Its store has published its first fetch, and it has the keyboard.
        QVERIFY2(session.waitFor(QRegularExpression(QStringLiteral("tasks published"))),
                 session.output.constData());
        focus(session);
    }

    // Gives the session's window the keyboard through the window manager, as a click on it does;
    // the session that had it is left.
    void focus(Session &session) { QVERIFY(m_desktop.activate(session.window)); }

    static QVariant valueOf(const QString &suiteFile, const QString &key)
    {
        jv::Defaults suite(suiteFile);
        suite.synchronize();
        return suite.objectForKey(key);
    }

    // The settings sync's lines a session printed after `from` bytes of its output, for a
    // failure's message.
    static QString syncLines(Session &session, qsizetype from = 0)
    {
        session.output += session.process.readAll();
        QStringList lines;
        for (const QString &line : QString::fromUtf8(session.output.mid(from)).split(u'\n'))
            if (line.startsWith(QLatin1String("jv.sync")))
                lines << line;
        return lines.join(u'\n');
    }

    // Waits until no file of the sync folder changed for 2.5 s (at most as long as a loaded
    // machine needs).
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
        while (quiet.elapsed() < 2500 && total.elapsed() < kLoadedWait) {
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

    // What the sync folder's lists file says: the titles its archived lists hold are found in
    // the archive's bytes, and the list order as it stands.
    struct ListsFile
    {
        QByteArray listsData;
        QStringList order;
    };
    ListsFile listsFile() const
    {
        QFile file(m_sync.path() + QStringLiteral("/Documents/Settings/lists.plist"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(file.readAll());
        ListsFile read;
        const QRegularExpressionMatch data =
            QRegularExpression(QStringLiteral("<key>jvListsData</key>\\s*<data>([^<]*)</data>"))
                .match(text);
        if (data.hasMatch())
            read.listsData = QByteArray::fromBase64(
                data.captured(1).remove(QRegularExpression(QStringLiteral("\\s"))).toLatin1());
        const QRegularExpressionMatch order =
            QRegularExpression(QStringLiteral("<key>jvListOrder</key>\\s*<array>(.*?)</array>"),
                               QRegularExpression::DotMatchesEverythingOption)
                .match(text);
        if (order.hasMatch()) {
            QRegularExpressionMatchIterator it =
                QRegularExpression(QStringLiteral("<string>([^<]*)</string>"))
                    .globalMatch(order.captured(1));
            while (it.hasNext())
                read.order << it.next().captured(1);
        }
        return read;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_desktop.start(&error), qPrintable(error));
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
        QVERIFY2(b.waitFor(QRegularExpression(QStringLiteral("others changed here"))),
                 b.output.constData());
        focus(a);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(othersFile()), kLoadedWait);
        QTRY_COMPARE_WITH_TIMEOUT(valueOf(a.suiteFile(), QStringLiteral("v3Next7Days")),
                                  QVariant(true), kLoadedWait);
        waitForQuietSyncFolder();
        const QStringList before = syncFolderState();
        QVERIFY(!before.isEmpty());
        b.output += b.process.readAll();
        const qsizetype bFrom = b.output.size();

        // A ends, starts again, is focused and left; B too: nothing changed, nothing is written.
        ::kill(pid_t(a.process.processId()), SIGTERM);
        QVERIFY(a.process.waitForFinished(kLoadedWait));
        a.output.clear();
        a.window = 0;
        start(a);
        focus(a);
        focus(b);
        focus(a);
        waitForQuietSyncFolder();
        const QStringList after = syncFolderState();
        // The files written or removed meanwhile, by path and time.
        QStringList changed;
        for (const QString &entry : after + before)
            if (!before.contains(entry) || !after.contains(entry))
                changed << entry.section(QLatin1Char(' '), 0, 1);
        const QString written = changed.join(QLatin1Char('\n'));
        QVERIFY2(after == before, qPrintable(QStringLiteral("%1\nA:\n%2\nB:\n%3")
                                                 .arg(written, syncLines(a), syncLines(b, bFrom))));
        QCOMPARE(valueOf(b.suiteFile(), QStringLiteral("v3Next7Days")), QVariant(true));
    }

    // A makes a smart list, which its lists file in the sync folder carries; B, a new computer
    // on the same calendars, starts for the first time and is left: what B worked out at its
    // launch (its lists, their order, its descriptions of the calendars) is no edit of B's, so
    // the file and both computers keep A's smart list and A's order.
    void aFirstStartKeepsTheListsOfAnotherComputer()
    {
        QTemporaryDir calendars;
        QVERIFY(calendars.isValid());
        Session a;
        start(a, calendars.path());
        const qsizetype mark = a.output.size();
        const QByteArray smartList =
            R"({"title": "Second Smart", "type": 10, "icon": 133, "color": "ff7f00",)"
            R"( "filters": [{"type": 1, "today": true}]})";
        QProcess link;
        link.setProcessEnvironment(a.env);
        link.start(program(),
                   {QStringLiteral("jorvane3://sl?data=") +
                    QString::fromLatin1(smartList.toBase64(QByteArray::Base64UrlEncoding |
                                                           QByteArray::OmitTrailingEquals))});
        QVERIFY(link.waitForFinished(kLoadedWait));
        // Cancel is the default: the user turns to the confirmation and chooses Import.
        QVERIFY2(a.waitFor(QRegularExpression(QStringLiteral("window shown: importConfirmation ")),
                           mark),
                 a.output.constData());
        const quint64 confirmation = jv::test::DesktopSession::shownWindow(
            a.output, QStringLiteral("importConfirmation"), mark);
        QVERIFY(confirmation != 0);
        QVERIFY(m_desktop.activate(confirmation));
        QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")};
        keys << QString::fromLatin1(JV_IMPORT_KEYS).split(QLatin1Char(' '));
        QVERIFY(m_desktop.run(QStringLiteral("xdotool"), keys));
        QVERIFY2(a.waitFor(QRegularExpression(QStringLiteral("imported a smart list")), mark),
                 a.output.constData());
        // A ends, which uploads its lists.
        ::kill(pid_t(a.process.processId()), SIGTERM);
        QVERIFY(a.process.waitForFinished(kLoadedWait));
        const ListsFile fromA = listsFile();
        QVERIFY2(fromA.listsData.contains("Second Smart"), a.output.constData());
        QVERIFY(!fromA.order.isEmpty());
        const QByteArray aLists =
            valueOf(a.suiteFile(), QStringLiteral("jvListsData")).toByteArray();
        QVERIFY(aLists.contains("Second Smart"));

        // B starts for the first time, has the keyboard, and is left for A.
        Session b;
        start(b, calendars.path());
        a.output.clear();
        a.window = 0;
        start(a, calendars.path());
        waitForQuietSyncFolder();
        const ListsFile after = listsFile();
        const QString log = QStringLiteral("A:\n%1\nB:\n%2").arg(syncLines(a), syncLines(b));
        QVERIFY2(after.listsData.contains("Second Smart"), qPrintable(log));
        QVERIFY2(after.order == fromA.order,
                 qPrintable(after.order.join(u' ') + QStringLiteral(" != ") +
                            fromA.order.join(u' ') + u'\n' + log));
        QTRY_VERIFY2_WITH_TIMEOUT(valueOf(b.suiteFile(), QStringLiteral("jvListsData"))
                                      .toByteArray()
                                      .contains("Second Smart"),
                                  qPrintable(log), kLoadedWait);
        QCOMPARE(valueOf(b.suiteFile(), QStringLiteral("jvListOrder")).toStringList(), fromA.order);
        QVERIFY(valueOf(a.suiteFile(), QStringLiteral("jvListsData"))
                    .toByteArray()
                    .contains("Second Smart"));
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
        QVERIFY2(a.waitFor(QRegularExpression(QStringLiteral("others changed here"))),
                 a.output.constData());
        // Leaving A writes the category; B, now active, applies it.
        focus(b);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(othersFile()), kLoadedWait);
        if (!QTest::qWaitFor(
                [&b] {
                    return valueOf(b.suiteFile(), QStringLiteral("v3TagOnNotes")) ==
                           QVariant(false);
                },
                kLoadedWait)) {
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
                                  QVariant(true), kLoadedWait);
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
        QVERIFY(add.waitForFinished(kLoadedWait));
        QVERIFY2(a.waitFor(QRegularExpression(QStringLiteral("open request"))),
                 a.output.constData());
        // The new task is in A's files before A is left.
        const auto added = [&a] {
            QDirIterator it(a.path("calendars"), {QStringLiteral("*.ics")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                if (file.open(QIODevice::ReadOnly) &&
                    file.readAll().contains("SUMMARY:Synced task"))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(added(), a.output.constData(), kLoadedWait);
        // A brings its window forward and selects the new task once it is written: A is left
        // only after that, or it would take the keyboard back from B.
        QVERIFY2(a.waitFor(QRegularExpression(QStringLiteral("list selects \\S"))),
                 a.output.constData());
        focus(b);
        QTRY_VERIFY_WITH_TIMEOUT(number() > before, kLoadedWait);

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
                                 kLoadedWait);
    }
};

JV_TEST_MAIN(TestE2eSync)
#include "tst_e2e_sync.moc"
