// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace jv;

// Each test slot calls the free functions of the platform layer and compares the results with
// fixed values or with a folder state it has just built. The date tests convert to and from a
// count of seconds in which 0 stands for no date. The path tests steer their results through
// environment variables, which belong to the whole process, so they put the variables back for the
// slots that follow.
class TestPathsClock : public QObject
{
    Q_OBJECT

private slots:
    void referenceSeconds_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<qint64>("seconds");
        const QTimeZone utc = QTimeZone::utc();
        QTest::newRow("reference date")
            << QDateTime(QDate(2001, 1, 1), QTime(0, 0), utc) << qint64(0);
        QTest::newRow("one day later")
            << QDateTime(QDate(2001, 1, 2), QTime(0, 0), utc) << qint64(86400);
        QTest::newRow("before the reference")
            << QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59), utc) << qint64(-1);
        // The count rounds down, not towards zero: half a second before the reference gives -1,
        // where cutting off the fraction would give 0 and so read as no date.
        QTest::newRow("half a second before")
            << QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59, 500), utc) << qint64(-1);
        // This row has no time zone and so depends on the machine's. 804587400 is 9312 days and
        // 30600 seconds, that is 08:30 UTC, so 10:30 matches only where local time is two hours
        // ahead.
        QTest::newRow("local summer time")
            << QDateTime(QDate(2026, 7, 1), QTime(10, 30)) << qint64(804587400);
        QTest::newRow("invalid is none") << QDateTime() << qint64(0);
    }

    void referenceSeconds()
    {
        QFETCH(QDateTime, moment);
        QFETCH(qint64, seconds);
        QCOMPARE(toReferenceSeconds(moment), seconds);
        // The way back is checked only where nothing was lost: 0 comes back as an invalid date,
        // and -1 cannot bring back the half second of 23:59:59.500.
        if (moment.isValid() && seconds != 0 && moment.time().msec() == 0)
            QCOMPARE(fromReferenceSeconds(seconds), moment.toLocalTime());
    }

    void zeroSecondsIsNoDate() { QVERIFY(!fromReferenceSeconds(0).isValid()); }

    void uuidTextIsUpperCaseWithoutBraces()
    {
        const QString a = newUuidString();
        // 32 hexadecimal digits and 4 hyphens; braces would make it 38.
        QCOMPARE(a.size(), 36);
        QCOMPARE(a, a.toUpper());
        QVERIFY(!a.contains(QLatin1Char('{')));
        QVERIFY(a != newUuidString());
    }

    void manualClockDrivesNowAndToday()
    {
        const QDateTime start(QDate(2026, 3, 28), QTime(23, 30));
        {
            ScopedManualClock clock(start);
            QCOMPARE(Clock::currentDateTime(), start);
            QCOMPARE(Clock::today(), QDate(2026, 3, 28));
            // 23:30 plus 3600 seconds is 00:30 on the next day, so today() has to follow the
            // manual clock over midnight.
            clock.advance(3600);
            QCOMPARE(Clock::today(), QDate(2026, 3, 29));
        }
        // The end of the block destroyed the manual clock, so real time is back. The two readings
        // are taken one after the other, hence a tolerance instead of equality.
        QVERIFY(qAbs(Clock::currentDateTime().secsTo(QDateTime::currentDateTime())) < 5);
    }

    void pathsFollowXdgAndOverrides()
    {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QCOMPARE(Paths::calendarStoreRoot(), data + QStringLiteral("/jorvane/calendars"));
        QCOMPARE(Paths::containerDataFolder(), data + QStringLiteral("/jorvane/group/data"));
        QCOMPARE(Paths::syncFolder(), data + QStringLiteral("/jorvane/cloud"));
        QVERIFY(Paths::configFolder().endsWith(QStringLiteral("/jorvane")));

        qputenv("JORVANE_CALENDAR_ROOT", "/srv/vdir/");
        qputenv("JORVANE_GROUP_DIR", "/tmp/group");
        // The closing slash of the variable is dropped. The earlier calls returned the defaults,
        // so this also shows that the environment is read again on a later call.
        QCOMPARE(Paths::calendarStoreRoot(), QStringLiteral("/srv/vdir"));
        QCOMPARE(Paths::containerDataFolder(), QStringLiteral("/tmp/group/data"));
        qunsetenv("JORVANE_CALENDAR_ROOT");
        qunsetenv("JORVANE_GROUP_DIR");
    }
    // Without a runtime folder of the session, or with one that others may write in, the
    // private folder in the user's cache: made 0700, narrowed to 0700 when it was left open,
    // refused when it is a link (another user could point it anywhere).
    void thePrivateRuntimeFolderIsTheUsersAlone_data()
    {
        QTest::addColumn<QString>("before"); // none, open, link
        QTest::addColumn<bool>("usable");
        QTest::addColumn<bool>("sharedSessionFolder"); // $XDG_RUNTIME_DIR names a 0777 folder
        QTest::newRow("made") << "none" << true << false;
        QTest::newRow("left open") << "open" << true << false;
        QTest::newRow("a link") << "link" << false << false;
        QTest::newRow("the session's folder is open to all") << "none" << true << true;
    }

    void thePrivateRuntimeFolderIsTheUsersAlone()
    {
        QFETCH(QString, before);
        QFETCH(bool, usable);
        QFETCH(bool, sharedSessionFolder);
        QTemporaryDir cache;
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray cacheHome = qgetenv("XDG_CACHE_HOME");
        qunsetenv("XDG_RUNTIME_DIR");
        QTemporaryDir shared;
        if (sharedSessionFolder) {
            QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 0777) == 0);
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(shared.path()));
        }
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        const QString folder = cache.filePath(QStringLiteral("jorvane-runtime"));
        if (before == QLatin1String("open")) {
            QVERIFY(QDir().mkdir(folder));
            // The mode given to a new folder is cut by the umask, so chmod sets 0777 explicitly.
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        } else if (before == QLatin1String("link")) {
            // The link leads to a folder that exists, so a check that followed it would find
            // nothing odd.
            QVERIFY(QFile::link(QDir::tempPath(), folder));
        }
        const QString found = Paths::privateRuntimeFolder();
        // The environment goes back before the result is checked, because a failing check returns
        // from the slot at once.
        qputenv("XDG_RUNTIME_DIR", runtime);
        qputenv("XDG_CACHE_HOME", cacheHome);
        if (!usable) {
            QVERIFY(found.isEmpty());
            return;
        }
        QCOMPARE(found, folder);
        struct stat st;
        // lstat describes the entry itself, where stat would describe the target of a link.
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
    }
};

JV_TEST_MAIN(TestPathsClock)
#include "tst_paths_clock.moc"
