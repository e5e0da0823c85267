// SPDX-License-Identifier: GPL-3.0-or-later

#include "TodayFixture.h"
#include "testmain/FixtureCopy.h"
#include "testmain/TestMain.h"

#include "extensions/todaywidget/TodayWidgetSettings.h"
#include "extensions/todaywidget/TodayWidgetStore.h"
#include "extensions/todaywidget/TodayWidgetView.h"
#include "itemstore/JVDB.h"
#include "model/JVUser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrlQuery>

using namespace jv;

// The Today widget's window offscreen in this process, on its own store connection to a
// copied fixture vdir with the Inbox chosen: the rows follow the store, a tick writes the
// .ics, a click opens the task's link, and a task another program adds shows up.
class TestTodayWidgetWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::FixtureCopy> m_vdir;
    std::unique_ptr<QTemporaryDir> m_home;
    // One view serves all tests. They run in the order of their declaration and build on each
    // other: tasks ticked or added by one are missing or present in the next.
    std::unique_ptr<TodayWidgetView> m_view;
    // Filled by the opener that initTestCase sets in place of the real one. A test clears it
    // before clicking, so that it sees only its own links.
    QList<QUrl> m_opened;

    // Searches the rows the model holds at this moment and gives -1 if the title is not among
    // them. Rows move when the store changes, so a number is fetched anew before each click.
    int rowOf(const QString &title) const
    {
        const TodayWidgetModel &model = m_view->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.item(row)->title == title)
                return row;
        }
        return -1;
    }
    bool waitForRow(const QString &title, bool present) const
    {
        // qWaitFor keeps the event loop running, which the widget needs to take in changes of the
        // store. The row is looked up again at each try, and the wait ends as soon as its presence
        // matches, at the latest after 30 seconds.
        return QTest::qWaitFor([&] { return (rowOf(title) >= 0) == present; }, 30000);
    }
    QByteArray file(const char *relative) const
    {
        QFile ics(m_vdir->path(QString::fromLatin1(relative)));
        // Read from disk at every call, so a repeated check sees what has been written in the
        // meantime. A file that cannot be opened gives empty bytes.
        return ics.open(QIODevice::ReadOnly) ? ics.readAll() : QByteArray();
    }
    // A point near the right edge, at half the height of the row, away from the check. The
    // rectangle is in coordinates of the viewport, which is why the clicks are sent there and not
    // to the list view.
    QPoint bodyOf(int row) const
    {
        const QRect rect = m_view->listView()->visualRect(m_view->model().index(row));
        return {rect.right() - 20, rect.center().y()};
    }

    // Runs an independent program on the same vdir, both to add tasks from outside and to confirm
    // that what the widget wrote can be read by others.
    QString todoman(const QStringList &arguments) const
    {
        const QString config = m_home->filePath(QStringLiteral("todoman.py"));
        QFile file(config);
        // The configuration is written on the first call only. The pattern in it names the
        // collections two levels below the root, such as home/inbox. arg() replaces just %1 and
        // %2, so the date and time formats keep their percent signs.
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write(QStringLiteral("path = \"%1/*/*\"\ndate_format = \"%Y-%m-%d\"\n"
                                      "time_format = \"%H:%M\"\ndefault_due = 0\n"
                                      "color = \"never\"\ncache_path = \"%2/todoman.sqlite3\"\n")
                           .arg(m_vdir->root(), m_home->path())
                           .toUtf8());
        file.close();
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // todoman refuses a locale that is not installed.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("todoman"),
                      QStringList{QStringLiteral("--config"), config} + arguments);
        process.waitForFinished(60000);
        // A failure is only reported here; the caller notices it by the missing output or by a
        // task that never appears.
        if (process.exitCode() != 0)
            qWarning("todoman: %s", process.readAllStandardError().constData());
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    QStringList completedSummaries() const
    {
        QStringList summaries;
        // With --porcelain the output is JSON. Output that is not valid JSON gives an empty array
        // and so an empty list.
        const QJsonArray tasks =
            QJsonDocument::fromJson(
                todoman({QStringLiteral("--porcelain"), QStringLiteral("list"),
                         QStringLiteral("--status"), QStringLiteral("COMPLETED")})
                    .toUtf8())
                .array();
        for (const QJsonValue task : tasks)
            summaries.append(task.toObject().value(QLatin1String("summary")).toString());
        summaries.sort();
        return summaries;
    }

private slots:
    void initTestCase()
    {
        m_vdir = std::make_unique<test::FixtureCopy>(QStringLiteral("extensions/todaywidget/vdir"));
        m_home = std::make_unique<QTemporaryDir>();
        // The environment and the settings must be in place before the store starts and the view
        // is built, since both work from them. The root is the same one that the list descriptions
        // are made from.
        qputenv("JORVANE_CALENDAR_ROOT", m_vdir->root().toLocal8Bit());
        test::writeTodaySuite(JVUser::shared().defaults(), m_vdir->root(),
                              test::fixtureListIdentifier(QStringLiteral("inbox")));
        TodayWidgetStore::start();
        m_view = std::make_unique<TodayWidgetView>();
        // Set before the window can be clicked, so that no test hands a link to the desktop.
        m_view->setUrlOpener([this](const QUrl &url) { m_opened.append(url); });
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    // The view is destroyed here, while the copied vdir and the temporary folder still exist.
    void cleanupTestCase() { m_view.reset(); }

    void showsTheOpenTasksOfTheChosenList()
    {
        // The store is read after the window has appeared, so the rows are waited for. Only with
        // all five present do the checks below for absent titles mean something.
        QVERIFY(QTest::qWaitFor([this] { return m_view->model().rowCount() == 5; }, 60000));
        QVERIFY(m_view->emptyLabel()->isHidden());
        // "Buy bread" belongs to the Errands list and "Post the parcel" is completed, so one fails
        // the choice of the list and the other the choice of open tasks.
        QCOMPARE(rowOf(QStringLiteral("Buy bread")), -1);
        QCOMPARE(rowOf(QStringLiteral("Post the parcel")), -1);
        // Room for ten rows.
        QVERIFY(m_view->listView()->height() >=
                10 * QFontMetrics(TodayWidgetSettings::shared().titleFont()).height());
        QCOMPARE(TodayWidgetSettings::shared().titleFont().pointSize(), 15);
        QCOMPARE(TodayWidgetSettings::shared().detailFont().pointSize(), 11);
    }

    void aClickOpensTheTaskWithItsIdentifierEncoded()
    {
        // Uses the task whose identifier holds blanks, an ampersand and a hash. It has to run
        // before the next test, which completes this task and thereby removes its row.
        const int row = rowOf(QStringLiteral("Call the plumber"));
        QVERIFY(row >= 0);
        m_opened.clear();
        QTest::mouseClick(m_view->listView()->viewport(), Qt::LeftButton, {}, bodyOf(row));
        QCOMPARE(m_opened.size(), 1);
        const QUrl url = m_opened.first();
        QCOMPARE(url.scheme() + QLatin1Char(':') + url.host(), QStringLiteral("jorvane3:open"));
        const QList<std::pair<QString, QString>> items{
            {QStringLiteral("uuid"), QStringLiteral("plumber & co #1 today")}};
        QCOMPARE(QUrlQuery(url).queryItems(QUrl::FullyDecoded), items);
        QVERIFY(!url.hasFragment());
        // Nothing was ticked by the click.
        QVERIFY(!file("home/inbox/plumber.ics").contains("STATUS:COMPLETED"));
    }

    void aTickCompletesTheTaskInItsFile()
    {
        const int row = rowOf(QStringLiteral("Call the plumber"));
        QVERIFY(row >= 0);
        m_opened.clear();
        QTest::mouseClick(m_view->listView()->viewport(), Qt::LeftButton, {},
                          m_view->checkRect(row).center());
        // The click on the check must not reach the row as well, which would open the link.
        QVERIFY(m_opened.isEmpty());
        // The row and the file are waited for separately, because the one may change before the
        // other.
        QVERIFY(waitForRow(QStringLiteral("Call the plumber"), false));
        QVERIFY(QTest::qWaitFor(
            [this] { return file("home/inbox/plumber.ics").contains("STATUS:COMPLETED"); }, 30000));
        // What we do not know of the file is kept.
        QVERIFY(file("home/inbox/plumber.ics").contains("X-FIXTURE-NOTE:kept as it is"));
        // "Post the parcel" was completed from the start, so exactly one task has been added. This
        // holds only at this point, before the next tests complete and reopen others.
        QCOMPARE(completedSummaries(), (QStringList{QStringLiteral("Call the plumber"),
                                                    QStringLiteral("Post the parcel")}));
    }

    // The program ends while the check still pops: the completion is written all the same.
    void aTickRightBeforeTheEndIsWritten()
    {
        const int row = rowOf(QStringLiteral("Return the library books"));
        QVERIFY(row >= 0);
        QTest::mouseClick(m_view->listView()->viewport(), Qt::LeftButton, {},
                          m_view->checkRect(row).center());
        // Right after the click nothing is written yet, which shows that the completion is still
        // held back at this moment.
        QVERIFY(!file("home/inbox/books.ics").contains("STATUS:COMPLETED"));
        // Hands over the waiting completion at once. The file is checked on the next line without
        // any waiting, so the write has to be finished when the call returns.
        m_view->handOverTicks();
        QVERIFY(file("home/inbox/books.ics").contains("STATUS:COMPLETED"));
        QVERIFY(waitForRow(QStringLiteral("Return the library books"), false));
    }

    // A completed row (shown here directly) is reopened by its tick.
    void aTickOnACompletedRowReopensIt()
    {
        std::optional<JVItem> parcel;
        // The open rows do not contain the task, so it is taken from the store's full array, which
        // holds completed tasks too.
        for (const JVItem &task : JVDB::shared().tasksArray().toList()) {
            if (task.identifier == QLatin1String("task-done"))
                parcel = task;
        }
        QVERIFY(parcel && parcel->isCompleted);
        // Replaces the rows by this single one, which makes it row 0 for the click below.
        m_view->showItems({*parcel});
        QTest::mouseClick(m_view->listView()->viewport(), Qt::LeftButton, {},
                          m_view->checkRect(0).center());
        QVERIFY(QTest::qWaitFor(
            [this] { return !file("home/inbox/done.ics").contains("STATUS:COMPLETED"); }, 30000));
        // Once open again, the task belongs to the Inbox's open tasks and comes back through the
        // store, not through showItems.
        QVERIFY(waitForRow(QStringLiteral("Post the parcel"), true));
    }

    void anEventRowNeitherTicksNorOpens()
    {
        JVItem event;
        event.identifier = QStringLiteral("event-1");
        event.title = QStringLiteral("Team meeting");
        // The start is borrowed from a task, so the event has a plausible date; the end lies 3600
        // seconds, one hour, later. isTask is not set, which makes the item an event.
        event.startDateInt = JVDB::shared().tasksArray().toList().first().dueDateInt;
        event.dueDateInt = event.startDateInt + 3600;
        m_view->showItems({event});
        m_opened.clear();
        // Both places are clicked, the body and the check, and neither may open a link.
        QTest::mouseClick(m_view->listView()->viewport(), Qt::LeftButton, {}, bodyOf(0));
        QTest::mouseClick(m_view->listView()->viewport(), Qt::LeftButton, {},
                          m_view->checkRect(0).center());
        QVERIFY(m_opened.isEmpty());
        m_view->showItems({});
        QVERIFY(!m_view->emptyLabel()->isHidden());
        QCOMPARE(m_view->emptyLabel()->text(), QStringLiteral("No Items"));
        // Brings back the rows of the store, as the tests that follow expect the real list again.
        m_view->refreshTodayList();
    }

    void aTaskAddedByAnotherProgramShowsUp()
    {
        // First a task of another list, then one of the Inbox: only the Inbox's shows.
        todoman({QStringLiteral("new"), QStringLiteral("--list"), QStringLiteral("Errands"),
                 QStringLiteral("Fetch the bike")});
        todoman({QStringLiteral("new"), QStringLiteral("--list"), QStringLiteral("Inbox"),
                 QStringLiteral("Water the plants")});
        // The absence of the bike is checked only after this wait, when the task written before it
        // has had at least as much time to arrive.
        QVERIFY(waitForRow(QStringLiteral("Water the plants"), true));
        QCOMPARE(rowOf(QStringLiteral("Fetch the bike")), -1);
    }

    // The list chosen in the preferences while the widget runs is followed.
    void aNewChoiceOfListIsFollowed()
    {
        // The stored dictionary is read, changed in one key and written back, so that the view and
        // the colour darkness beside it are kept.
        QVariantMap widget = JVUser::shared().dictionary(SettingsKey::v3Widget);
        widget.insert(QStringLiteral("listIdentifier"),
                      test::fixtureListIdentifier(QStringLiteral("errands")));
        JVUser::shared().setValue(SettingsKey::v3Widget, widget);
        // This task was added to Errands by the test before, while "Buy bread" comes from the
        // fixture. Seeing both, and no longer the Inbox's task, shows that the whole list was
        // exchanged.
        QVERIFY(waitForRow(QStringLiteral("Fetch the bike"), true));
        QVERIFY(rowOf(QStringLiteral("Buy bread")) >= 0);
        QCOMPARE(rowOf(QStringLiteral("Water the plants")), -1);
    }
};

// As the moc include below belongs to the Q_OBJECT class in this source file, it has to stay after
// the class.
JV_TEST_MAIN(TestTodayWidgetWindow)
#include "tst_todaywidgetwindow.moc"
