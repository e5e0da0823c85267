// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "notifier/NotifierService.h"
#include "platform/Clock.h"
#include "platform/notices/FakeDelivery.h"
#include "platform/notices/LocalNotices.h"
#include "platform/notices/NoticeAnswers.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace jv;
using namespace jv::test;

namespace {

// Runs the notifier service against a temporary folder, a manual clock and a fake delivery. The
// application's side is played by writing requests and categories into the same folder; the
// service's check then shows what is due, and a press on a shown notice becomes an answer that
// NoticeAnswers takes from the folder. Further tests cover the answers file by itself and the
// desktop entry that starts the notifier.
QDateTime at(int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 12, 15), QTime(hour, minute));
}

// The identifier doubles as the uuid. Equal arguments give equal requests, which lets a test
// compare an answer's request with one built anew.
NoticeRequest taskNotice(const QString &identifier, const QDateTime &moment)
{
    NoticeRequest request;
    request.identifier = identifier;
    request.title = QStringLiteral("Buy milk");
    request.categoryIdentifier = QStringLiteral("taskCategory");
    request.userInfo.insert(QStringLiteral("uuid"), identifier);
    request.trigger = NoticeTrigger::once(moment);
    return request;
}

// The category offers just these two buttons, so a press of "snoozeAction3" matches none of them.
const QHash<QString, QList<NoticeButton>> kCategories{
    {QStringLiteral("taskCategory"),
     {{QStringLiteral("completeAction"), QStringLiteral("Completed")},
      {QStringLiteral("snoozeAction1"), QStringLiteral("Snooze (10 Minutes)")}}}};

// The folder as the application leaves it: one notice due at 10:00 with the task buttons.
void leaveNotices(const QString &folder)
{
    // Both objects end with this function, so a notifier can learn of the request and its buttons
    // only from the folder.
    FakeDelivery none;
    LocalNotices application(folder, &none);
    application.setCategories(kCategories);
    application.add(taskNotice(QStringLiteral("task-milk"), at(10)));
}

// The notifier with the application's state and start in the test's hands.
struct Notifier
{
    // The callbacks capture this and read the fields at each call, so a test can flip running
    // between two checks. For the same reason the struct has to stay where it was built.
    explicit Notifier(const QString &folder)
        : service(
              folder, &delivery, [this] { return running; },
              [this] {
                  ++starts;
                  return true;
              })
    {
        service.setHandOver([this] {
            ++handOvers;
            return true;
        });
    }

    bool running = false;
    int starts = 0;
    int handOvers = 0;
    FakeDelivery delivery;
    // Stays below delivery: members are built in order of declaration and destroyed in reverse, so
    // the pointer given to the service is valid for the service's whole life.
    NotifierService service;
};

} // namespace

class TestNotifier : public QObject
{
    Q_OBJECT

private slots:
    void deliversOnlyWhileTheApplicationDoesNotRun()
    {
        // At 09:00 the notice for 10:00 still lies ahead when it is added; each test then moves
        // the clock by hand.
        ScopedManualClock clock(at(9));
        QTemporaryDir folder;
        leaveNotices(folder.path());
        Notifier n(folder.path());
        n.running = true;

        clock.set(at(10, 1));
        n.service.check();
        // Asking the notices directly must not get round the running application either: nothing
        // is shown and the request stays pending.
        n.service.notices().checkDue();
        QVERIFY(n.delivery.shown.isEmpty());
        QCOMPARE(n.service.notices().pendingRequests().size(), 1);

        // The application ends: the notice comes with the buttons the application registered.
        n.running = false;
        // The clock still stands at 10:01, so a notice that came due while the application ran is
        // shown late rather than dropped.
        n.service.check();
        QCOMPARE(n.delivery.shown.size(), 1);
        QCOMPARE(n.delivery.shown.first().request.identifier, QStringLiteral("task-milk"));
        QCOMPARE(n.delivery.shown.first().buttons, kCategories.value("taskCategory"));
        // A second check at the same time must not show the notice again.
        n.service.check();
        QCOMPARE(n.delivery.shown.size(), 1);
    }

    void seesRequestsTheApplicationAddsLater()
    {
        ScopedManualClock clock(at(9));
        QTemporaryDir folder;
        // The service is built on an empty folder and the request arrives afterwards, so one
        // reading at construction would not be enough.
        Notifier n(folder.path());
        leaveNotices(folder.path());
        clock.set(at(10));
        n.service.check();
        QCOMPARE(n.delivery.shown.size(), 1);
    }

    void anAnswerStartsTheApplicationWhichTakesItOnce()
    {
        ScopedManualClock clock(at(9));
        QTemporaryDir folder;
        leaveNotices(folder.path());
        Notifier n(folder.path());
        clock.set(at(10));
        n.service.check();
        QCOMPARE(n.delivery.shown.size(), 1);
        const quint32 id = n.delivery.shown.first().id;

        // A button the category does not offer, or a notice we did not show, is no answer.
        n.delivery.press(id, QStringLiteral("snoozeAction3"));
        // No notice was shown under this number, although the button itself is one the category
        // offers.
        n.delivery.press(id + 100, QStringLiteral("completeAction"));
        QCOMPARE(n.starts, 0);
        QVERIFY(!QFile::exists(folder.filePath(NoticeAnswers::kFileName)));

        // Five minutes after the notice was due, so the date checked below can only be that of the
        // press, not of the trigger.
        clock.set(at(10, 5));
        n.delivery.press(id, QStringLiteral("completeAction"));
        QCOMPARE(n.starts, 1);
        const QList<NoticeAnswer> answers = NoticeAnswers::take(folder.path());
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first().actionIdentifier, QStringLiteral("completeAction"));
        // The whole request has to come back from the folder, its user info and trigger included,
        // not just the identifier.
        QCOMPARE(answers.first().request, taskNotice(QStringLiteral("task-milk"), at(10)));
        QCOMPARE(answers.first().date, at(10, 5));
        // Taking the answers also removes them, so a second take finds nothing and no answer is
        // handled twice.
        QVERIFY(NoticeAnswers::take(folder.path()).isEmpty());

        QCOMPARE(n.handOvers, 0);

        // Once the application runs, the server still tells only the notifier: the answer is
        // kept and the running application told to take it.
        n.running = true;
        clock.set(at(10, 6));
        // "default" is not among the category's buttons, yet it counts as an answer. As running is
        // now true, starts stays at 1 and handOvers goes from 0 to 1.
        n.delivery.press(id, QStringLiteral("default"));
        QCOMPARE(n.starts, 1);
        QCOMPARE(n.handOvers, 1);
        const QList<NoticeAnswer> handed = NoticeAnswers::take(folder.path());
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed.first().actionIdentifier, QStringLiteral("default"));
        QCOMPARE(handed.first().date, at(10, 6));
    }

    void answersAreKeptInOrder()
    {
        QTemporaryDir folder;
        // The second add must append to the first, and take must return both in the order they
        // were added.
        QVERIFY(NoticeAnswers::add(folder.path(), {taskNotice("a", at(10)), "default", at(10)}));
        QVERIFY(
            NoticeAnswers::add(folder.path(), {taskNotice("b", at(11)), "snoozeAction1", at(11)}));
        const QList<NoticeAnswer> answers = NoticeAnswers::take(folder.path());
        QCOMPARE(answers.size(), 2);
        QCOMPARE(answers.at(0).request.identifier, QStringLiteral("a"));
        QCOMPARE(answers.at(1).actionIdentifier, QStringLiteral("snoozeAction1"));

        // A hostile file gives no answers and is gone afterwards.
        QFile file(folder.filePath(NoticeAnswers::kFileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // This is well-formed JSON whose entries are not answers: a number, a string and an object
        // that has an action but no request.
        file.write("{\"answers\": [1, \"x\", {\"action\": \"completeAction\"}]}");
        file.close();
        QVERIFY(NoticeAnswers::take(folder.path()).isEmpty());
        QVERIFY(!file.exists());
    }

    // The app-group folder is shared: an answers file that is a link to a file outside it or a
    // FIFO gives no answers, is not waited on, and the file outside keeps its bytes.
    void anAnswersFileThatIsNoFileIsNotRead_data()
    {
        QTest::addColumn<bool>("fifo"); // else a link to a file of answers outside the folder
        QTest::newRow("a link") << false;
        QTest::newRow("a FIFO") << true;
    }
    void anAnswersFileThatIsNoFileIsNotRead()
    {
        QFETCH(bool, fifo);
        QTemporaryDir folder;
        QTemporaryDir elsewhere;
        // The file outside holds a real answer, so following the link would return one entry
        // instead of none.
        QVERIFY(NoticeAnswers::add(elsewhere.path(), {taskNotice("a", at(10)), "default", at(10)}));
        const QString outside = elsewhere.filePath(NoticeAnswers::kFileName);
        QFile original(outside);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        const QString path = folder.filePath(NoticeAnswers::kFileName);
        // Nothing ever opens the FIFO for writing, so an ordinary blocking open for reading would
        // hang the test here.
        if (fifo)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(outside, path));
        // Has to be announced before the call that logs it. The test also fails if the warning
        // never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("it is not read")));
        QVERIFY(NoticeAnswers::take(folder.path()).isEmpty());
        QFile again(outside);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), bytes);
    }

    void theAutostartEntryIsValid()
    {
        const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed");
        const QString entry =
            QStringLiteral(JV_TEST_DATA_DIR "/../../resources/autostart/jorvane-notifier.desktop");
        QProcess run;
        run.start(validator, {entry});
        QVERIFY(run.waitForFinished(30000));
        // Whatever the validator prints fails the test, even a remark that leaves its exit code at
        // 0.
        QCOMPARE(run.readAllStandardOutput() + run.readAllStandardError(), QByteArray());
        QCOMPARE(run.exitCode(), 0);
    }
};

JV_TEST_MAIN(TestNotifier)
#include "tst_notifier.moc"
