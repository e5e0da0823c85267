// SPDX-License-Identifier: GPL-3.0-or-later

#include "TodayFixture.h"
#include "testmain/FixtureCopy.h"
#include "testmain/TestMain.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

using namespace jv;

// The real `jorvane-todaywidget` headless on a copied fixture vdir and a group folder holding
// the settings the application leaves there; the clock of each run is 2026-03-10 10:00.
class TestTodayWidgetProgram : public QObject
{
    Q_OBJECT

    struct Result
    {
        // -1 stays in place when the program does not finish in time, and run() also uses it for a
        // crash, so it cannot be mistaken for an exit code of the program.
        int status = -1;
        QByteArray out;
        QByteArray err;
    };

    std::unique_ptr<test::FixtureCopy> m_vdir;
    std::unique_ptr<QTemporaryDir> m_home;
    QProcessEnvironment m_env;

    // The program gets this path through JORVANE_GROUP_DIR and chooseList writes into it, so both
    // sides meet in the same folder. It depends on m_home, which has to exist first.
    QString group() const { return m_home->filePath(QStringLiteral("group")); }

    // The title must be in lower case, because writeTodaySuite forms the identifiers from
    // lower-cased collection titles: "inbox" gives "L-inbox", which is the key of the collection
    // titled "Inbox".
    void chooseList(const char *title, int view = 0)
    {
        // The suite is a local object, so it is gone before run() starts the program that reads
        // the settings.
        Defaults suite(group() + QStringLiteral("/K7R2M9Q4XT.group.lumbrook.jorvane3.sqlite"));
        test::writeTodaySuite(suite, m_vdir->root(),
                              test::fixtureListIdentifier(QString::fromLatin1(title)), view);
    }

    Result run(QStringList arguments) const
    {
        // The time is appended to the arguments of every run, so that texts such as "Yesterday"
        // come out the same on any day.
        arguments << QStringLiteral("--now") << QStringLiteral("2026-03-10T10:00:00");
        QProcess process;
        process.setProcessEnvironment(m_env);
        process.start(QStringLiteral(JV_BINARY_DIR "/bin/jorvane-todaywidget"), arguments);
        Result result;
        // A program that hangs is killed and waited for, so that no process outlives the test and
        // still uses the temporary folders.
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        // exitCode() has a meaning only after a normal exit, hence the check of the exit status
        // first.
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

private slots:
    // Runs before every test and every data row, so each starts with an untouched vdir, an empty
    // home and a fresh environment. What one test writes or redirects does not reach the next.
    void init()
    {
        m_vdir = std::make_unique<test::FixtureCopy>(QStringLiteral("extensions/todaywidget/vdir"));
        m_home = std::make_unique<QTemporaryDir>();
        // Starts from the real environment, which the program may need to find its libraries, and
        // then points every folder it is given here into the copies.
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), m_vdir->root());
        m_env.insert(QStringLiteral("JORVANE_GROUP_DIR"), group());
        m_env.insert(QStringLiteral("JORVANE_CONFIG_DIR"),
                     m_home->filePath(QStringLiteral("config")));
        m_env.insert(QStringLiteral("JORVANE_CACHE_DIR"),
                     m_home->filePath(QStringLiteral("cache")));
        m_env.insert(QStringLiteral("JORVANE_SYNC_DIR"), m_home->filePath(QStringLiteral("cloud")));
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), m_home->filePath(QStringLiteral("data")));
        // The offscreen platform lets the screenshot be drawn on a machine without a display.
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The folder has to exist before chooseList creates the settings file in it.
        QDir().mkpath(group());
    }

    // Only the chosen list's open tasks, section after section; the overdue ones say so.
    void printListsTheChosenListInSectionOrder()
    {
        chooseList("inbox");
        const Result result = run({QStringLiteral("--print")});
        QCOMPARE(result.status, 0);
        // Comparing the complete output also proves that no completed task and no task of another
        // list is printed. The order runs from the oldest overdue task, due on the 8th, through
        // today and the later date to the task without one. That last one has its notes above the
        // date line, and the blank before "(1/2)" belongs to the subtask count, after the indent
        // of four.
        QCOMPARE(QString::fromUtf8(result.out), QStringLiteral("[ ] Return the library books\n"
                                                               "    Overdue: 2 Days ago\n"
                                                               "    Inbox\n"
                                                               "[ ] !!! Send the invoice\n"
                                                               "    Overdue: Yesterday\n"
                                                               "    Inbox\n"
                                                               "[ ] Call the plumber\n"
                                                               "    Today, 3:00 PM\n"
                                                               "    Inbox\n"
                                                               "[ ] !! Plan the garden\n"
                                                               "    3/20/26\n"
                                                               "    Inbox\n"
                                                               "[ ] Learn to juggle\n"
                                                               "    Start slowly\n"
                                                               "     (1/2)\n"
                                                               "    Inbox\n"));
    }

    void anEmptyListPrintsNoItemsAndRendersIt()
    {
        chooseList("empty");
        const QString png = m_home->filePath(QStringLiteral("today.png"));
        // Both options are given in one run: the text goes to standard output while the picture is
        // written to the file.
        const Result result = run({QStringLiteral("--print"), QStringLiteral("--screenshot"), png});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, QByteArray("No Items\n"));
        const QImage image(png);
        // A missing or broken file would load as a null image. The height check then expects the
        // upright shape of the widget.
        QVERIFY(!image.isNull());
        QVERIFY(image.height() > image.width());
    }

    void badArgumentsAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown") << QStringList{QStringLiteral("--frobnicate")};
        QTest::newRow("screenshot without a file") << QStringList{QStringLiteral("--screenshot")};
    }
    void badArgumentsAreRefused()
    {
        QFETCH(QStringList, arguments);
        QProcess process;
        process.setProcessEnvironment(m_env);
        // Started directly and not through run(), which would append "--now" and so put another
        // argument after "--screenshot", where the file name is absent on purpose.
        process.start(QStringLiteral(JV_BINARY_DIR "/bin/jorvane-todaywidget"), arguments);
        QVERIFY(process.waitForFinished(60000));
        // Status 2 also stands for an unreadable store, so the usage text is checked as well to
        // tell the two apart.
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(process.readAllStandardError().contains("usage:"));
    }

    void anUnreadableStoreIsReported()
    {
        // The settings are written while the copied vdir can still be read, because the lists are
        // taken from it. Only then is the program pointed elsewhere, so the settings are valid and
        // the store alone fails.
        chooseList("inbox");
        // Nothing can be created below /proc, not even by root, so the program cannot make the
        // folder itself and carry on with an empty store.
        m_env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), QStringLiteral("/proc/1/none"));
        const Result result = run({QStringLiteral("--print")});
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains("cannot read the calendar store"), result.err.constData());
    }
};

// The widget is tested as a separate process, so this main only has to run the test class; the moc
// include completes its Q_OBJECT.
JV_TEST_MAIN(TestTodayWidgetProgram)
#include "tst_todaywidgetprogram.moc"
