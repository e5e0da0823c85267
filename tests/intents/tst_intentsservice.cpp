// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/ActionTestSupport.h"

#include "intents/IntentCommandLine.h"
#include "intents/IntentsService.h"
#include "model/JVUser.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QtConcurrent>

#include <unistd.h>

using namespace jv;
using namespace jv::test;

namespace {

// A bus name of its own, so tests that run at the same time on the same bus never meet.
QString testServiceName()
{
    // The process id stays the same for the whole run, so registering, calling and unregistering
    // all agree on the name. With process id 4711 it ends in "test4711"; the letters in front
    // matter, because an element of a bus name may not begin with a digit.
    return QStringLiteral("com.lumbrook.Jorvane3.test%1").arg(QCoreApplication::applicationPid());
}

// A second connection to the session bus, as another program has.
QDBusConnection client()
{
    // Calls on this connection go through the bus daemon and arrive with a sender of their own,
    // instead of being handed over inside the service's connection. Qt keeps connections by name,
    // so repeated calls get the same one back.
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
}

// Calls the service from the client and runs the event loop until the answer is there.
QDBusMessage callService(const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        testServiceName(), IntentsService::kObjectPath, IntentsService::kInterface, method);
    call.setArguments(arguments);
    // The call must not block: the service lives in this same thread and can only answer while its
    // event loop turns, which the loop below sees to.
    QDBusPendingCall pending = client().asyncCall(call, 30000);
    QDBusPendingCallWatcher watcher(pending);
    QElapsedTimer waited;
    waited.start();
    while (!watcher.isFinished() && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return watcher.reply();
}

} // namespace

// Each test that needs the service registers it on the session bus in the test's own thread and
// talks to it through client(). Whoever waits for an answer must therefore keep processing events
// here. The parsing tests at the end need no service.
class TestIntentsService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        JVUser::shared().registerDefaults();
        // A skip in initTestCase skips every test of the class, including the parsing ones that
        // need no bus.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus: run the tests under dbus-run-session");
    }

    // Another user's call is refused before anything runs; so is every method.
    void aCallerOfAnotherUserIsRefused()
    {
        ActionSession session(sundayMorning());
        // The second argument is the user id whose calls are accepted. If the tests run as 1000,
        // the service expects 1001, so the client counts as a stranger without a second account.
        IntentsService service({}, ::getuid() + 1);
        QVERIFY(service.registerOn(QDBusConnection::sessionBus(), testServiceName()));
        // One method takes a dictionary and names a task, the other takes no arguments, so the
        // refusal is shown not to depend on either.
        for (const QString &method :
             {QStringLiteral("DeleteTask"), QStringLiteral("ListOptions")}) {
            const QDBusMessage reply =
                callService(method, method == QLatin1String("ListOptions")
                                        ? QVariantList()
                                        : QVariantList{QVariantMap{{"task", "task-milk"}}});
            QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
            QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
        }
        QCOMPARE(service.waitingRequests(), 0);
        // Time moves on before the count, so that a deletion that had only been put off would show
        // up here.
        session.advance(2.0);
        QCOMPARE(session.tasksTitled(QStringLiteral("Buy milk")), 1);
        // The tests share one name and one object path, so both are given back before the next
        // test registers its own service.
        QDBusConnection::sessionBus().unregisterService(testServiceName());
        QDBusConnection::sessionBus().unregisterObject(IntentsService::kObjectPath);
    }

    // The user's own call gets its handler's answer as a dictionary with the tasks inside.
    void theUsersCallIsAnswered()
    {
        ActionSession session(sundayMorning());
        IntentsService service({}, ::getuid());
        QVERIFY(service.registerOn(QDBusConnection::sessionBus(), testServiceName()));
        const QDBusMessage reply = callService(QStringLiteral("GetTasks"),
                                               {QVariantMap{{"type", 3}, {"title", "Buy milk"}}});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        // Nested containers arrive from the bus still packed in D-Bus form, which toMap() and
        // toList() alone would not open all the way down, so plainValue() comes first.
        const QVariantMap answer = IntentCommandLine::plainValue(reply.arguments().first()).toMap();
        QCOMPARE(answer.value("code").toInt(), 4);
        const QVariantList result = answer.value("result").toList();
        // The size is compared first because a mismatch leaves the test, and first() must not be
        // called on an empty list.
        QCOMPARE(result.size(), 1);
        QCOMPARE(result.first().toMap().value("identifier").toString(),
                 QStringLiteral("task-milk"));
        QDBusConnection::sessionBus().unregisterService(testServiceName());
        QDBusConnection::sessionBus().unregisterObject(IntentsService::kObjectPath);
    }

    // The command line: create by list title with a date alone, then find it by its title.
    void theCommandLineCreatesAndFinds()
    {
        ActionSession session(sundayMorning());
        IntentsService service({}, ::getuid());
        QVERIFY(service.registerOn(QDBusConnection::sessionBus(), testServiceName()));
        const auto runCommand = [](const QStringList &arguments) {
            // The command runs on a pool thread, leaving this one free to serve its calls. The
            // arguments are captured by copy because the outer lambda's reference is gone once it
            // returns.
            return QtConcurrent::run([arguments] {
                QString output;
                QString errors;
                QTextStream out(&output);
                QTextStream err(&errors);
                const int status =
                    IntentCommandLine::run(arguments, out, err, client(), testServiceName());
                out.flush();
                return std::make_pair(status, output);
            });
        };
        const auto finish = [](QFuture<std::pair<int, QString>> future) {
            QElapsedTimer waited;
            waited.start();
            // Events are processed here rather than calling result() at once, which would block
            // the thread the service answers from.
            while (!future.isFinished() && waited.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return future.result();
        };
        const auto [created, createdJson] =
            finish(runCommand({"create", "--title", "X", "--due", "2026-05-02", "--list", "Work"}));
        QCOMPARE(created, 0);
        const QByteArray ics = session.fixture().fileWith(QStringLiteral("home/work"), "SUMMARY:X");
        // A date without a time must be stored as a pure date: 2026-05-02 becomes 20260502 marked
        // VALUE=DATE, with no time of day.
        QCOMPARE(itemLine(ics, "DUE"), QStringLiteral("DUE;VALUE=DATE:20260502"));
        const QString identifier = QJsonDocument::fromJson(createdJson.toUtf8())
                                       .object()
                                       .value("result")
                                       .toObject()
                                       .value("identifier")
                                       .toString();
        // The identifier printed for the user is the UID in the stored file.
        QCOMPARE(itemLine(ics, "UID"), QStringLiteral("UID:") + identifier);

        session.refresh();
        const auto [found, foundJson] =
            finish(runCommand({"get-tasks", "--type", "title", "--title", "X"}));
        QCOMPARE(found, 0);
        // Here "result" is an array, while create gives a single object. A missing result would
        // read as an empty array and fail the comparison.
        QCOMPARE(
            QJsonDocument::fromJson(foundJson.toUtf8()).object().value("result").toArray().size(),
            1);
        QDBusConnection::sessionBus().unregisterService(testServiceName());
        QDBusConnection::sessionBus().unregisterObject(IntentsService::kObjectPath);
    }

    // Qt Test runs commandLinesAreRead() once per row; the column names and types must match its
    // QFETCH lines.
    void commandLinesAreRead_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantMap>("intent");
        // The list is split at the comma, and "=false" must arrive as a boolean.
        QTest::newRow("edit appends subtasks")
            << QStringList{"edit", "--task", "T1", "--subtasks", "a,b", "--replace-subtasks=false"}
            << "EditTask"
            << QVariantMap{
                   {"task", "T1"}, {"subtasks", QStringList{"a", "b"}}, {"replaceSubtasks", false}};
        QTest::newRow("priority by name, timed due")
            << QStringList{"create", "--priority", "high", "--due", "2026-05-02T14:30"}
            << "CreateTask" << QVariantMap{{"priority", 4}, {"dueDate", "2026-05-02T14:30"}};
        // The confirmation is used up by the parser and does not appear in the intent.
        QTest::newRow("delete with --yes") << QStringList{"delete", "--task", "T1", "--yes"}
                                           << "DeleteTask" << QVariantMap{{"task", "T1"}};
        QTest::newRow("open a board") << QStringList{"open-list", "--view", "board-tag"}
                                      << "OpenList" << QVariantMap{{"view", 8}};
    }

    void commandLinesAreRead()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, method);
        QFETCH(QVariantMap, intent);
        const IntentCommandLine::Parsed parsed = IntentCommandLine::parse(arguments);
        QVERIFY2(parsed.request, qPrintable(parsed.error));
        QCOMPARE(parsed.request->method, method);
        // The whole map is compared, so a surplus key fails as surely as a missing one.
        QCOMPARE(parsed.request->intent, intent);
    }

    void wrongCommandLinesAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("delete without --yes") << QStringList{"delete", "--task", "T1"};
        // The text is well formed, but February 2026 ends on the 28th.
        QTest::newRow("an impossible date") << QStringList{"create", "--due", "2026-02-30"};
        // The same option is accepted by edit and delete, so options are checked per verb.
        QTest::newRow("an option of another verb") << QStringList{"get-tasks", "--task", "T1"};
        QTest::newRow("no such verb") << QStringList{"erase"};
        QTest::newRow("a value missing") << QStringList{"create", "--title"};
    }

    void wrongCommandLinesAreRefused()
    {
        QFETCH(QStringList, arguments);
        const IntentCommandLine::Parsed parsed = IntentCommandLine::parse(arguments);
        QVERIFY(!parsed.request);
        QVERIFY(!parsed.error.isEmpty());
        QString output;
        QString errors;
        QTextStream out(&output);
        QTextStream err(&errors);
        // No service is registered and no events are processed here, so the status 2 has to come
        // from the parsing alone.
        QCOMPARE(IntentCommandLine::run(arguments, out, err, client(), testServiceName()), 2);
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included after
// it, as the last line does.
JV_TEST_MAIN(TestIntentsService)
#include "tst_intentsservice.moc"
