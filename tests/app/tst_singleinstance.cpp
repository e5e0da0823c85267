// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/BuiltProgram.h"
#include "testmain/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

// One `jorvane` per user: the real program, started offscreen on an empty home. A second start
// hands its URL to the running one and exits 0; a lock left by a crashed process is taken over.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    // One folder serves all the tests of this class, so a later launch finds what an earlier one
    // wrote there. Each test therefore ends its primary before the next one starts.
    QTemporaryDir m_home;

    static QString program() { return jv::test::builtProgram(QStringLiteral("bin/jorvane")); }

    QString runtime() const { return m_home.filePath(QStringLiteral("runtime")); }

    // Also creates the folders it names, which the stale-lock test relies on. Calling it again is
    // harmless, because mkpath() succeeds on a folder that exists. Both processes must get the
    // same environment, or they would not meet in the same runtime folder.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *folder : {"home", "data", "config", "cache", "runtime"})
            QDir(m_home.path()).mkpath(QString::fromLatin1(folder));
        // A runtime folder is expected to be open to its owner alone. The execute bit is what lets
        // the owner enter it.
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("HOME"), m_home.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The tests follow the program through its log, so the info messages of this category are
        // switched on.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("jv.app.launch.info=true"));
        return env;
    }

    // Starts the first instance and waits for the end of its launch.
    bool startPrimary(QProcess &primary, QByteArray &output)
    {
        primary.setProcessEnvironment(environment());
        // Qt logs to standard error by default, while readAll() reads the standard output channel.
        // Merging the two lets one read see everything.
        primary.setProcessChannelMode(QProcess::MergedChannels);
        primary.start(program(), {});
        if (!primary.waitForStarted(10000))
            return false;
        QElapsedTimer waited;
        waited.start();
        // The output is collected and searched as a whole, because a marker may arrive split over
        // two reads. The loop ends at the marker, after 60 seconds, or when the process stops.
        while (!output.contains("launch 12:") && waited.elapsed() < 60000) {
            primary.waitForReadyRead(200);
            output += primary.readAll();
            // Checked after the read, so that what the process printed before it ended is already
            // in `output` for the caller's failure message.
            if (primary.state() != QProcess::Running)
                return false;
        }
        return output.contains("launch 12:");
    }

    // Needs a primary for which startPrimary() returned true, and keeps adding to the same
    // `output`. A failing QVERIFY returns from this method only, not from the test that called it,
    // so the callers make it their last step.
    void forwardAndEnd(QProcess &primary, QByteArray &output,
                       const QString &url = QStringLiteral("jorvane3://open?uuid=5F1C2A10-0A7B"))
    {
        QProcess second;
        second.setProcessEnvironment(environment());
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(program(), {url});
        QVERIFY(second.waitForFinished(60000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // The colon matters: "launch 1:" is not found inside "launch 12:", so this looks for the
        // first launch step and nothing else.
        QVERIFY2(!second.readAll().contains("launch 1:"), "the second instance launched");

        QElapsedTimer waited;
        waited.start();
        // Only the first 200 characters of the URL are looked for, so a longer one would be
        // matched by its beginning. The request may reach the log after the second process has
        // ended, hence the wait.
        while (!output.contains(QByteArray("open request " + url.left(200).toUtf8())) &&
               waited.elapsed() < 20000) {
            primary.waitForReadyRead(200);
            output += primary.readAll();
        }
        QVERIFY2(output.contains(QByteArray("open request " + url.left(200).toUtf8())),
                 output.constData());

        // terminate() sends SIGTERM on Unix. A process killed by the signal would report
        // CrashExit, so NormalExit with code 0 shows that the program caught it and left by
        // itself.
        primary.terminate();
        QVERIFY(primary.waitForFinished(60000));
        // Picks up the last lines, written while the process was ending; "terminated" is expected
        // among them.
        output += primary.readAll();
        QCOMPARE(primary.exitStatus(), QProcess::NormalExit);
        QCOMPARE(primary.exitCode(), 0);
        QVERIFY2(output.contains("terminated"), output.constData());
    }

private slots:
    void init() { QVERIFY(QFile::exists(program())); }

    void secondInstanceForwardsItsUrl()
    {
        QProcess primary;
        QByteArray output;
        QVERIFY2(startPrimary(primary, output), output.constData());
        // Only the user may open the socket.
        const QFileInfo socket(runtime() + QStringLiteral("/jorvane/instance.socket"));
        QVERIFY(socket.exists());
        // Masks out the owner's bits and expects none of the group and other bits to remain.
        QCOMPARE(socket.permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        forwardAndEnd(primary, output);
    }

    // Each link the program's grammar knows, handed over by a second start; what it opens may
    // ask its own question or show a window. Ending the program afterwards is a clean exit 0,
    // never a signal delivered to the hand-over's socket after it went.
    void everyLinkHandedOverEndsCleanly_data()
    {
        QTest::addColumn<QString>("url");
        const char *links[] = {
            "jorvane3://add?title=Milk%20and%20bread&notes=Two",
            "jorvane3://smartadd?text=Call%20Ann%20tomorrow%2010am",
            "jorvane3://open?uuid=5F1C2A10-0A7B",
            "jorvane3://openadd",
            "jorvane3://openaddevent",
            "jorvane3://opengoals",
            "jorvane3://openreports",
            "jorvane3://opentoday",
            "jorvane3://opennext",
            "jorvane3://opensearch",
            "jorvane3://wtheme?data=bm90IGEgdGhlbWU",
            "jorvane3://qa?data=bm90IGEgcXVpY2sgYWN0aW9u",
            "jorvane3://template?data=bm90IGEgdGVtcGxhdGU",
            "jorvane3://sl?data=bm90IGEgc21hcnQgbGlzdA",
            "jorvane3://task?uuid=5F1C2A10-0A7B",
            "jorvane3://widget?list=inbox&view=2",
            "jorvane3://search?text=milk",
            "jorvane3://view?view=3",
            "jorvane3://x-callback-url/currenttask?source=test",
            "jorvane3://nosuchaction",
        };
        // The link itself is the row's name, so a failure names the URL that caused it. Every row
        // starts and ends a primary of its own.
        for (const char *link : links)
            QTest::newRow(link) << QString::fromLatin1(link);
    }

    void everyLinkHandedOverEndsCleanly()
    {
        QFETCH(QString, url);
        QProcess primary;
        QByteArray output;
        QVERIFY2(startPrimary(primary, output), output.constData());
        forwardAndEnd(primary, output, url);
    }

    void staleLockOfACrashedProcessIsRecovered()
    {
        // A process that has ended leaves its lock and socket file behind.
        QProcess gone;
        gone.start(QStringLiteral("sleep"), {QStringLiteral("0.1")});
        QVERIFY(gone.waitForStarted(10000));
        // Has to be read while the process runs, since QProcess reports 0 once it has finished.
        // Waiting for the end afterwards makes this the id of a process that is gone.
        const qint64 deadPid = gone.processId();
        QVERIFY(gone.waitForFinished(10000));
        // Called for its side effect: the runtime folder must exist before the lock is put there.
        environment();
        QDir().mkpath(runtime() + QStringLiteral("/jorvane"));
        QFile lock(runtime() + QStringLiteral("/jorvane/instance.lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // Three lines: the id of the ended process, the program's name and this machine's host
        // name. An id can only be judged dead on the machine that gave it out, so the host has to
        // match.
        lock.write(QByteArray::number(deadPid) + "\njorvane\n" +
                   QSysInfo::machineHostName().toUtf8() + '\n');
        lock.close();
        // An ordinary empty file takes the socket's path. Nobody listens on it, and the new
        // instance must still get its own socket there for the hand-over below to work.
        QFile socket(runtime() + QStringLiteral("/jorvane/instance.socket"));
        QVERIFY(socket.open(QIODevice::WriteOnly));
        socket.close();

        QProcess primary;
        QByteArray output;
        QVERIFY2(startPrimary(primary, output), output.constData());
        forwardAndEnd(primary, output);
    }
};

JV_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
