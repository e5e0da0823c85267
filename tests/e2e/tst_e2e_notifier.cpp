// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/BuiltProgram.h"
#include "testmain/FixtureCopy.h"
#include "testmain/TestMain.h"

#include "platform/notices/LocalNotices.h"
#include "platform/notices/NoticeAnswers.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace jv;

namespace {

// The desktop's notification server on a bus of the test's own: it shows nothing and records
// what it was asked to show.
class NotificationServer : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QList<uint> shown;
    QStringList summaries;
    // The bus name of the program that showed each notice: like common servers, this one
    // tells only that program of an answer.
    QStringList senders;

public slots:
    // Announces body markup, as common servers do: the summary is plain text even so.
    QStringList GetCapabilities()
    {
        return {QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")};
    }
    uint Notify(const QString &, uint replaces, const QString &, const QString &summary,
                const QString &, const QStringList &, const QVariantMap &, int)
    {
        const uint id = replaces != 0 ? replaces : uint(200 + shown.size());
        shown.append(id);
        summaries.append(summary);
        senders.append(message().service());
        return id;
    }
    void CloseNotification(uint) {}
};

// A session bus of the test's own with the notification server on it, so no other server
// answers; gone with the object.
struct NotificationBus
{
    QProcess bus;
    QString address;
    QDBusConnection connection{QString()};
    NotificationServer server;

    bool start()
    {
        bus.start(QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
        if (!bus.waitForStarted(10000))
            return false;
        QByteArray printed;
        QElapsedTimer waited;
        waited.start();
        while (!printed.contains('\n') && waited.elapsed() < 20000) {
            bus.waitForReadyRead(200);
            printed += bus.readAllStandardOutput();
        }
        if (!printed.contains('\n'))
            return false;
        address = QString::fromUtf8(printed.trimmed());
        connection = QDBusConnection::connectToBus(address, QStringLiteral("e2e-notifications"));
        return connection.isConnected() &&
               connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                         QDBusConnection::ExportAllSlots) &&
               connection.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }

    ~NotificationBus()
    {
        if (connection.isConnected())
            connection.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("e2e-notifications"));
        bus.terminate();
        bus.waitForFinished(10000);
    }
};

// Ends the program the notifier started (named by its lock file) when the test ends early.
struct StartedProgram
{
    QString lockFile;
    ~StartedProgram()
    {
        QFile lock(lockFile);
        const pid_t pid =
            lock.open(QIODevice::ReadOnly) ? pid_t(lock.readLine().trimmed().toLongLong()) : 0;
        if (pid > 0)
            ::kill(pid, SIGTERM);
    }
};

QString lineOf(const QString &path, const QString &name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(QByteArray(name.toUtf8() + ':')))
            return QString::fromUtf8(line.trimmed());
    }
    return {};
}

} // namespace

// `jorvane-notifier` shows a due notice through the desktop's notification server while
// `jorvane` does not run; a press of "Completed", which the server tells only the notifier,
// completes the task: the notifier starts `jorvane`, or hands the answer to the `jorvane`
// that started since the notice was shown.
class TestE2eNotifier : public QObject
{
    Q_OBJECT

private:
    static QString binary(const char *name)
    {
        return jv::test::builtProgram(QStringLiteral("bin/") + QString::fromLatin1(name));
    }

private slots:
    void anAnswerToTheNotifierCompletesTheTask_data()
    {
        QTest::addColumn<bool>("programStartsFirst");
        QTest::addColumn<QString>("title");
        QTest::newRow("the notifier starts the program") << false << QStringLiteral("Buy lemons");
        QTest::newRow("the program started since") << true << QStringLiteral("Milk & eggs");
    }

    void anAnswerToTheNotifierCompletesTheTask()
    {
        QFETCH(bool, programStartsFirst);
        QFETCH(QString, title);
        QVERIFY(QFile::exists(binary("jorvane")));
        QVERIFY(QFile::exists(binary("jorvane-notifier")));
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed");
        NotificationBus notifications;
        QVERIFY(notifications.start());
        const QString busAddress = notifications.address;
        QDBusConnection &connection = notifications.connection;
        NotificationServer &server = notifications.server;

        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        const QString lemons = vdir.path(QStringLiteral("personal/groceries/lemons.ics"));
        QTemporaryDir home;
        for (const char *folder : {"home", "data", "config", "cache", "runtime"})
            QDir(home.path()).mkpath(QString::fromLatin1(folder));
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString group = home.filePath(QStringLiteral("data/jorvane/group"));

        // The program left one notice due in two seconds, with its buttons.
        {
            LocalNotices left(group, nullptr);
            left.setCategories(
                {{QStringLiteral("taskCategory"),
                  {{QStringLiteral("completeAction"), QStringLiteral("Completed")}}}});
            NoticeRequest request;
            request.identifier = QStringLiteral("5f1c2a11-lemons");
            request.title = title;
            request.categoryIdentifier = QStringLiteral("taskCategory");
            request.userInfo.insert(QStringLiteral("uuid"), QStringLiteral("5f1c2a11-lemons"));
            request.trigger = NoticeTrigger::once(QDateTime::currentDateTime().addSecs(2));
            left.add(request);
        }

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), vdir.root());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess notifier;
        notifier.setProcessEnvironment(env);
        // The started program's output goes to the notifier's pipes, which close with the test.
        StartedProgram started{runtime + QStringLiteral("/jorvane/instance.lock")};
        notifier.start(binary("jorvane-notifier"), {});
        QVERIFY(notifier.waitForStarted(10000));

        QTRY_VERIFY_WITH_TIMEOUT(!server.shown.isEmpty(), 30000);
        QCOMPARE(server.summaries.first(), title);

        QProcess running;
        if (programStartsFirst) {
            running.setProcessEnvironment(env);
            running.setStandardOutputFile(QProcess::nullDevice());
            running.setStandardErrorFile(QProcess::nullDevice());
            running.start(binary("jorvane"), {});
            QVERIFY(running.waitForStarted(10000));
            // Running once it listens on its instance socket.
            QTRY_VERIFY_WITH_TIMEOUT(
                QFileInfo(runtime + QStringLiteral("/jorvane/instance.socket")).exists(), 60000);
        }
        QDBusMessage pressed = QDBusMessage::createTargetedSignal(
            server.senders.first(), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
        pressed.setArguments({server.shown.first(), QStringLiteral("completeAction")});
        QVERIFY(connection.send(pressed));

        // The notifier starts the program, which takes the answer and completes the task.
        QTRY_VERIFY_WITH_TIMEOUT(
            lineOf(lemons, QStringLiteral("STATUS")) == QLatin1String("STATUS:COMPLETED"), 120000);
        QVERIFY(
            !QFile::exists(QDir(group).filePath(QString::fromLatin1(NoticeAnswers::kFileName))));

        // The program ends; then the notifier and the bus.
        QFile lock(runtime + QStringLiteral("/jorvane/instance.lock"));
        QVERIFY(lock.open(QIODevice::ReadOnly));
        const pid_t program = pid_t(lock.readLine().trimmed().toLongLong());
        QVERIFY(program > 0);
        QCOMPARE(::kill(program, SIGTERM), 0);
        if (programStartsFirst)
            QVERIFY(running.waitForFinished(60000));
        else
            QTRY_VERIFY_WITH_TIMEOUT(::kill(program, 0) != 0, 60000);
        started.lockFile.clear();
        QCOMPARE(lineOf(lemons, QStringLiteral("STATUS")), QStringLiteral("STATUS:COMPLETED"));
        notifier.terminate();
        QVERIFY(notifier.waitForFinished(20000));
    }

    // `jorvane` and `jorvane-notifier` started without a runtime folder of the session, where a
    // folder open to everyone waits in /tmp under the name the toolkit would use: both keep
    // their socket and locks in the user's own private folder, the notifier holds back while
    // `jorvane` runs, and each reminder is shown once.
    void oneNoticePerReminderWithoutASessionRuntimeFolder()
    {
        QVERIFY(QFile::exists(binary("jorvane")));
        QVERIFY(QFile::exists(binary("jorvane-notifier")));
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed");
        NotificationBus notifications;
        QVERIFY(notifications.start());
        const NotificationServer &server = notifications.server;

        jv::test::FixtureCopy vdir(QStringLiteral("app/vdir"));
        QTemporaryDir home;
        for (const char *folder : {"home", "data", "config", "cache", "tmp"})
            QDir(home.path()).mkpath(QString::fromLatin1(folder));
        // Made first by someone else (another user, when the test may give it away), open to
        // all: the toolkit's runtime folder when there is none of the session.
        const struct passwd *user = ::getpwuid(::geteuid());
        QVERIFY(user);
        const QString shared =
            home.filePath(QStringLiteral("tmp/runtime-")) + QString::fromLocal8Bit(user->pw_name);
        QVERIFY(QDir().mkpath(shared));
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
        if (::geteuid() == 0)
            QCOMPARE(::chown(QFile::encodeName(shared).constData(), 65534, 65534), 0);
        const QString runtime = home.filePath(QStringLiteral("cache/jorvane-runtime/jorvane"));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("TMPDIR"), home.filePath(QStringLiteral("tmp")));
        env.insert(QStringLiteral("HOME"), home.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), notifications.address);
        env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), vdir.root());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

        QProcess program;
        program.setProcessEnvironment(env);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.setStandardErrorFile(QProcess::nullDevice());
        program.start(binary("jorvane"), {});
        QVERIFY(program.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(runtime + QStringLiteral("/instance.socket")).exists(),
                                 60000);
        QProcess notifier;
        notifier.setProcessEnvironment(env);
        notifier.setProcessChannelMode(QProcess::MergedChannels);
        notifier.start(binary("jorvane-notifier"), {});
        QVERIFY(notifier.waitForStarted(10000));
        // Up once it holds its lock, wherever it took it.
        const auto notifierLock = [&] {
            QDirIterator found(home.path(), {QStringLiteral("notifier.lock")},
                               QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            return found.hasNext() ? found.next() : QString();
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            !notifierLock().isEmpty() || notifier.state() == QProcess::NotRunning, 60000);
        QCOMPARE(notifier.state(), QProcess::Running);

        // Two reminders, written into the store by another program while both run; the second
        // one's notice says that the first one's had its chance to come twice.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto remind = [&](const QString &name, const QString &title, int inSeconds) {
            const QString ics =
                QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                               "BEGIN:VTODO\r\nUID:%1\r\nSUMMARY:%2\r\n"
                               "STATUS:NEEDS-ACTION\r\nDTSTAMP:20261201T090000Z\r\n"
                               "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:%2\r\n"
                               "TRIGGER;VALUE=DATE-TIME:%3\r\nEND:VALARM\r\n"
                               "END:VTODO\r\nEND:VCALENDAR\r\n")
                    .arg(name, title,
                         now.addSecs(inSeconds).toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")));
            QFile file(
                vdir.path(QStringLiteral("personal/groceries/") + name + QStringLiteral(".ics")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ics.toUtf8());
        };
        remind(QStringLiteral("e2e-first-reminder"), QStringLiteral("Water the basil"), 20);
        remind(QStringLiteral("e2e-second-reminder"), QStringLiteral("Call the plumber"), 30);
        QTRY_VERIFY_WITH_TIMEOUT(server.summaries.contains(QStringLiteral("Call the plumber")),
                                 120000);
        QCOMPARE(server.summaries.count(QStringLiteral("Water the basil")), 1);
        QCOMPARE(server.summaries.count(QStringLiteral("Call the plumber")), 1);
        // The notifier took its lock beside the program's socket.
        QCOMPARE(notifierLock(), runtime + QStringLiteral("/notifier.lock"));
        QCOMPARE(notifier.state(), QProcess::Running);

        program.terminate();
        QVERIFY(program.waitForFinished(60000));
        notifier.terminate();
        QVERIFY(notifier.waitForFinished(20000));
    }
};

JV_TEST_MAIN(TestE2eNotifier)
#include "tst_e2e_notifier.moc"
