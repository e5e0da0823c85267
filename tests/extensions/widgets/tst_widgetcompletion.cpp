// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/FixtureCopy.h"
#include "testmain/TestMain.h"

#include "extensions/widgets/data/JVWidgetManager.h"
#include "extensions/widgets/data/WidgetAppIntents.h"
#include "itemstore/ContainerFiles.h"
#include "itemstore/JVDB.h"
#include "itemstore/StoreBridge.h"

#include <QSignalSpy>

#include <atomic>
#include <future>

using namespace jv;
using Outcome = WidgetAppIntents::CompleteOutcome;

// Taps on task rows in one host process, on a copied fixture vdir: a second tap on a task
// this process completed takes back that task's completion only.
class TestWidgetCompletion : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::FixtureCopy> m_vdir;

    // `maxSteps` 1: the wait for the refresh gives up at its first look, as a slow fetch
    // makes it do.
    std::optional<Outcome> tap(const char *identifier, int maxSteps = 12)
    {
        WidgetAppIntents::Timing timing;
        timing.stepMs = 50;
        timing.maxSteps = maxSteps;
        timing.storePollMs = 50;
        std::optional<Outcome> outcome;
        WidgetAppIntents::performCompleteTask(
            QString::fromLatin1(identifier), [&outcome](Outcome done) { outcome = done; }, timing);
        if (!QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 60000))
            qWarning("the tap did not end");
        return outcome;
    }

    QByteArray file(const char *relative) const
    {
        QFile ics(m_vdir->path(QString::fromLatin1(relative)));
        return ics.open(QIODevice::ReadOnly) ? ics.readAll() : QByteArray();
    }

    // The widgets' file of open tasks, as a widget that reloads now reads it.
    static QByteArray widgetOpenTasks()
    {
        const std::optional<QString> path = ContainerFiles::filePath(ContainerFiles::kTasksWidget);
        QFile tasks(path.value_or(QString()));
        return tasks.open(QIODevice::ReadOnly) ? tasks.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        m_vdir = std::make_unique<test::FixtureCopy>(QStringLiteral("extensions/widgets/vdir"));
        qputenv("JORVANE_CALENDAR_ROOT", m_vdir->root().toLocal8Bit());
        JVWidgetManager::shared().setTiming({100, 50});
    }

    // A tap ends once the widgets' files hold its change, even when the wait for the refresh
    // gave up first: a widget that reloads then (the host reloads at the end of a tap) draws
    // without the task, and with it again after undo.
    void aTapEndsWhenTheWidgetFilesHoldTheChange()
    {
        bool refreshed = false;
        WidgetAppIntents::Timing timing;
        timing.stepMs = 50;
        WidgetAppIntents::performRefreshData([&refreshed] { refreshed = true; }, timing);
        QVERIFY(QTest::qWaitFor([&refreshed] { return refreshed; }, 60000));
        QVERIFY(widgetOpenTasks().contains("task-milk"));

        // On a loaded machine the files may be written a moment after the tap has given up
        // its wait: the widget's next reload draws them as they are then.
        QCOMPARE(tap("task-milk", 1), Outcome::completed);
        QTRY_VERIFY_WITH_TIMEOUT(!widgetOpenTasks().contains("task-milk"), 60000);
        QCOMPARE(tap("task-milk", 1), Outcome::undone);
        QTRY_VERIFY_WITH_TIMEOUT(widgetOpenTasks().contains("task-milk"), 60000);
    }

    // A container-file write the store queued is still under way when the host's own fetch
    // ends: the cycle ends (and its reload stamp is written) only after it is on disk, or the
    // widgets would redraw from the files before it.
    void aRefreshEndsAfterTheQueuedFileWrites()
    {
        auto gate = std::make_shared<std::promise<void>>();
        auto queuedWriteDone = std::make_shared<std::atomic_bool>(false);
        QVERIFY(JVDB::shared().fileQueue().async(
            [opened = gate->get_future().share(), queuedWriteDone] {
                opened.wait_for(std::chrono::seconds(60));
                queuedWriteDone->store(true);
            }));
        bool ended = false;
        bool endedAfterTheWrite = false;
        JVWidgetManager::shared().refreshData([&] {
            ended = true;
            endedAfterTheWrite = queuedWriteDone->load();
        });
        // Connected after the holder's own handler: runs once the fetch's end was handled.
        QMetaObject::Connection fetched =
            connect(&JVDB::shared(), &JVDB::syncIndicatorChanged, this, [gate](bool running) {
                if (!running) {
                    try {
                        gate->set_value();
                    } catch (const std::future_error &) {
                    }
                }
            });
        QVERIFY(QTest::qWaitFor([&ended] { return ended; }, 60000));
        disconnect(fetched);
        QVERIFY(endedAfterTheWrite);
    }

    void aSecondTapUndoesOnlyThatTasksCompletion()
    {
        QCOMPARE(tap("task-milk"), Outcome::completed);
        QVERIFY(file("home/inbox/milk.ics").contains("STATUS:COMPLETED"));
        QCOMPARE(tap("task-trip"), Outcome::subtaskCompleted);
        QVERIFY(file("home/inbox/trip.ics").contains("[x] Passport"));
        // The last completion was the trip's subtask; the tap on the milk takes back the milk.
        QCOMPARE(tap("task-milk"), Outcome::undone);
        QVERIFY(!file("home/inbox/milk.ics").contains("STATUS:COMPLETED"));
        QVERIFY(file("home/inbox/milk.ics").contains("X-FIXTURE-NOTE:kept as it is"));
        QVERIFY(file("home/inbox/trip.ics").contains("[x] Passport"));
        // A third tap completes it again.
        QCOMPARE(tap("task-milk"), Outcome::completed);
        QVERIFY(file("home/inbox/milk.ics").contains("STATUS:COMPLETED"));
    }

    // The host completed the task; another program opened it again. A tap is decided on the
    // task as the store holds it now: it completes the task, it does not take back the host's
    // earlier completion.
    void aTapOnATaskReopenedElsewhereCompletesIt()
    {
        if (!file("home/inbox/milk.ics").contains("STATUS:COMPLETED"))
            QCOMPARE(tap("task-milk"), Outcome::completed);
        QVERIFY(file("home/inbox/milk.ics").contains("STATUS:COMPLETED"));

        QStringList lines;
        for (const QString &line : QString::fromUtf8(file("home/inbox/milk.ics"))
                                       .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1String("COMPLETED:")) ||
                line.startsWith(QLatin1String("PERCENT-COMPLETE:")))
                continue;
            lines.append(line == QLatin1String("STATUS:COMPLETED")
                             ? QStringLiteral("STATUS:NEEDS-ACTION")
                             : line);
        }
        const QString path = m_vdir->path(QStringLiteral("home/inbox/milk.ics"));
        // The tap comes once the store has had its notice of the other program's change.
        QSignalSpy noticed(&StoreBridge::shared(), &StoreBridge::eventStoreChanged);
        QFile reopened(path + QStringLiteral(".reopening"));
        QVERIFY(reopened.open(QIODevice::WriteOnly));
        reopened.write(lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
        reopened.close();
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(reopened.fileName(), path));
        QVERIFY(!file("home/inbox/milk.ics").contains("STATUS:COMPLETED"));
        QTRY_VERIFY_WITH_TIMEOUT(!noticed.isEmpty(), 30000);

        QCOMPARE(tap("task-milk"), Outcome::completed);
        QVERIFY(file("home/inbox/milk.ics").contains("STATUS:COMPLETED"));
        QVERIFY(file("home/inbox/milk.ics").contains("X-FIXTURE-NOTE:kept as it is"));
    }
};

JV_TEST_MAIN(TestWidgetCompletion)
#include "tst_widgetcompletion.moc"
