// SPDX-License-Identifier: GPL-3.0-or-later

#include "ActionTestSupport.h"

#include "actions/JVQuickAction.h"
#include "actions/QuickActionServices.h"
#include "itemstore/JVData.h"
#include "model/DefaultQuickActions.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/RecurrenceConversions.h"
#include "platform/CurrentPosition.h"
#include "platform/DateFormatter.h"

using namespace jv;
using namespace jv::test;

namespace {

// What the runner asked of the application.
class RecordingQuickActionServices : public QuickActionServices
{
public:
    // Calls are appended in order, so a test that compares the whole list also proves that nothing
    // was called twice.
    void openLink(const QUrl &url) override { opened << url.toString(); }
    void showTask(const JVItem &task) override { shown << task.title; }
    void tellUser(const QString &message) override { told << message; }
    QStringList opened;
    QStringList shown;
    QStringList told;
};

// A position source that answers at once with a fixed answer (on the next pass of the loop).
class FixedPosition : public CurrentPosition
{
public:
    explicit FixedPosition(Fix fix)
        : m_fix(std::move(fix))
    {}
    // The answer is queued, never given inside the call, so a caller sees its own state unchanged
    // until the event loop runs. The lambda holds copies of the fix and the callback and does not
    // need this object any more. Qt drops the queued call if the context is destroyed first.
    void request(QObject *context, Answer answer) override
    {
        ++requests;
        QMetaObject::invokeMethod(
            context, [answer, fix = m_fix] { answer(fix); }, Qt::QueuedConnection);
    }
    // Counts requests when they are made, before any answer is delivered.
    int requests = 0;

private:
    Fix m_fix;
};

// Zero stands for "no date" and prints as "-". Other values print as local day and time, for
// example "16 09:00"; month and year are not shown, so only nearby dates can be told apart.
QString when(qint64 seconds)
{
    if (seconds == 0)
        return QStringLiteral("-");
    return fromReferenceSeconds(seconds).toLocalTime().toString(QStringLiteral("dd HH:mm"));
}

// Gives an empty map for an unknown identifier, which builtIns() checks before it goes on.
QVariantMap builtIn(const QString &identifier)
{
    for (const QVariant &quickAction : defaultQuickActions()) {
        if (quickAction.toMap().value(QStringLiteral("identifier")).toString() == identifier)
            return quickAction.toMap();
    }
    return {};
}

QVariantMap quickAction(const QVariantList &steps)
{
    return {{QStringLiteral("identifier"), QStringLiteral("T")},
            {QStringLiteral("actions"), steps}};
}

} // namespace

// Runs quick actions on tasks of an ActionSession. A run changes the shared item in memory at
// once, while the write to the store waits for the engine's pause. Tests therefore check the item
// first, then advance the session's time past JVAction::kWritePause, and call refresh() before
// they read tasks back. Application services and the position source are installed globally, and
// the tests that install them take them out again.
class TestQuickActionRunner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    // Each built-in quick action on a task of the fixture, through the real engine, at Sunday
    // 15 March 10:30. Columns: the quick action, the task, the prompt answer, the option chosen
    // (-1: none), a list the choice is expanded for (its tags), and the task afterwards: title,
    // due, alert ("*": not looked at), priority, notes ("{time}": the short time of now), and
    // its list ("Inbox" or "Work").
    void builtIns_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("listTags");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<int>("priority");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("list");

        const QString milk = QStringLiteral("Buy milk");
        const QString bread = QStringLiteral("Bake bread");
        const QString letter = QStringLiteral("Post letter");
        const QString plants = QStringLiteral("Water plants");
        const QString stamps = QStringLiteral("Stamps in the drawer");
        const QString in = QStringLiteral("Inbox");
        const QString work = QStringLiteral("Work");
        const QStringList noTags;

        // The return type is spelled out because a plain auto would drop the reference, and
        // QTestData cannot be copied.
        auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
        row("Default1") << "Default1" << milk << "" << -1 << noTags << milk << "-"
                        << "-" << 0 << "" << in;
        // The title gets its prefix and the due date becomes the session's current time, 15 10:30.
        // The completed copy this action also makes is checked in copiesAreWritten().
        row("Default2") << "Default2" << milk << "" << -1 << noTags << "FU: Buy milk"
                        << "15 10:30"
                        << "*" << 0 << "" << in;
        // The answer "now" is added to the title after a space. The due date has no time of day of
        // its own and reads as midnight.
        row("Default3") << "Default3" << letter << "now" << -1 << noTags << "Post letter now"
                        << "16 00:00"
                        << "*" << 0 << stamps << in;
        row("Default3a") << "Default3a" << milk << "" << 0 << noTags << milk << "16 09:00"
                         << "*" << 0 << "" << in;
        // Option 1 is the second of the two tags given for the list, so "#b" is added. Tags land
        // in the notes here, as they do for Default10 and Default20; tagSteps() turns v3TagOnNotes
        // off before it expects them in the title.
        row("Default3ba") << "Default3ba" << bread << "" << 1
                          << QStringList{QStringLiteral("#a"), QStringLiteral("#b")} << bread << "-"
                          << "-" << 5 << "#b" << in;
        // Here the 1 only asks for a choice to be made. The option itself is looked up by the work
        // list's identifier in builtIns(), so the row does not depend on the order of the lists.
        row("Default3bc") << "Default3bc" << bread << "" << 1 << noTags << bread << "-"
                          << "-" << 5 << "" << work;
        // The answer "2" is the number the prompt asked for. The alert comes out 30 minutes ahead
        // of the due time, as it does in Default12 to Default17, so the two have to move together.
        row("Default4") << "Default4" << milk << "2" << -1 << noTags << milk << "18 10:30"
                        << "18 10:00" << 0 << "" << in;
        row("Default5") << "Default5" << bread << "" << -1 << noTags << bread << "-"
                        << "-" << 1 << "" << in;
        // Today without a time reads as 15 00:00; compare Default8, which sets the same task to
        // the current moment, 15 10:30.
        row("Default6") << "Default6" << bread << "" << -1 << noTags << bread << "15 00:00"
                        << "*" << 5 << "" << in;
        row("Default7") << "Default7" << milk << "" << -1 << noTags << milk << "15 10:30"
                        << "*" << 0 << "" << in;
        row("Default8") << "Default8" << bread << "" << -1 << noTags << bread << "15 10:30"
                        << "*" << 5 << "" << in;
        // The answer goes into the notes on a new line behind the time, and the title stays as it
        // was. The existing notes must be kept in front of it.
        row("Default8a") << "Default8a" << letter << "done" << -1 << noTags << letter << "-"
                         << "-" << 0 << QString(stamps + QStringLiteral("\n{time} - done")) << in;
        row("Default9") << "Default9" << plants << "" << -1 << noTags << plants << "16 08:30"
                        << "*" << 0 << "balcony" << in;
        row("Default10") << "Default10" << bread << "" << -1 << noTags << bread << "-"
                         << "-" << 5 << "#Later" << in;
        // The due time is still set but the alert is gone, which is why this row checks for "-"
        // and not "*".
        row("Default11") << "Default11" << milk << "" << -1 << noTags << milk << "16 10:30"
                         << "-" << 0 << "" << in;
        row("Default12") << "Default12" << milk << "" << -1 << noTags << milk << "16 10:35"
                         << "16 10:05" << 0 << "" << in;
        row("Default13") << "Default13" << milk << "" << -1 << noTags << milk << "16 11:00"
                         << "16 10:30" << 0 << "" << in;
        row("Default14") << "Default14" << milk << "" << -1 << noTags << milk << "16 11:30"
                         << "16 11:00" << 0 << "" << in;
        row("Default15") << "Default15" << milk << "" << -1 << noTags << milk << "16 13:30"
                         << "16 13:00" << 0 << "" << in;
        row("Default16") << "Default16" << milk << "" << -1 << noTags << milk << "17 10:30"
                         << "17 10:00" << 0 << "" << in;
        row("Default17") << "Default17" << milk << "" << -1 << noTags << milk << "15 10:30"
                         << "15 10:00" << 0 << "" << in;
        // The duplicate is a separate task, so the original must come out with its fields
        // unchanged.
        row("Default18") << "Default18" << bread << "" << -1 << noTags << bread << "-"
                         << "-" << 5 << "" << in;
        row("Default19") << "Default19" << bread << "" << -1 << noTags << bread << "-"
                         << "-" << 5 << "" << work;
        row("Default20") << "Default20" << bread << "" << -1 << noTags << bread << "-"
                         << "-" << 5 << "#ToDo" << in;
        row("Default21") << "Default21" << milk << "" << -1 << noTags << milk << "16 09:00"
                         << "*" << 0 << "" << in;
        row("Default22") << "Default22" << milk << "" << -1 << noTags << milk << "15 09:00"
                         << "*" << 0 << "" << in;
        row("Default23") << "Default23" << milk << "" << -1 << noTags << milk << "16 09:00"
                         << "*" << 0 << "" << in;
        row("Default24") << "Default24" << milk << "" << -1 << noTags << milk << "23 09:00"
                         << "*" << 0 << "" << in;
    }
    void builtIns()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, task);
        QFETCH(QString, answer);
        QFETCH(int, option);
        QFETCH(QStringList, listTags);
        QFETCH(QString, title);
        QFETCH(QString, due);
        QFETCH(QString, alert);
        QFETCH(int, priority);
        QFETCH(QString, notes);
        QFETCH(QString, list);

        ActionSession s(sundayMorning());
        const QVariantMap stored = builtIn(identifier);
        // Stops a row with a misspelled identifier here, before an empty action is run and
        // reported as a wrong title or date.
        QVERIFY(!stored.isEmpty());
        List forList;
        if (!listTags.isEmpty())
            forList.tags = listTags;
        // The list is passed only when the row names tags; the other rows expand without one.
        QVariantMap prepared =
            JVQuickAction::expandPromptActions(stored, listTags.isEmpty() ? nullptr : &forList);
        if (option >= 0) {
            const QList<QVariantMap> choices = JVQuickAction::promptChoices(prepared);
            // Also applies to Default3bc, whose option is then replaced by the lookup below, so
            // its index must lie within the choices too.
            QVERIFY(option < choices.size());
            QVariantMap chosen = choices.at(option);
            if (identifier == QLatin1String("Default3bc")) {
                // The option that moves to the work list.
                chosen = {};
                // Finds the option whose textArray holds just the work list's identifier. If none
                // matches, the empty map makes the check after the loop fail.
                for (const QVariantMap &candidate : choices) {
                    if (candidate.value(QStringLiteral("textArray")).toStringList() ==
                        QStringList{s.listIdentifier(kWork)})
                        chosen = candidate;
                }
                QVERIFY(!chosen.isEmpty());
            }
            // Has to happen before the run, because the runner takes the chosen step from the
            // action itself; only typed text is passed separately, as the answer.
            prepared = JVQuickAction::applyPromptSelection(prepared, chosen);
        }

        // This pointer is the object the run changes, so the checks below read it directly, with
        // no refresh in between.
        const ItemPtr item = s.sharedTask(task);
        QVERIFY(!item->identifier.isEmpty());
        int finished = 0;
        JVQuickAction::runActions(prepared, item, answer, {}, [&finished] { ++finished; });
        // Checked before time is advanced: the callback must have come once by the time runActions
        // returns, without waiting for the write.
        QCOMPARE(finished, 1);

        QCOMPARE(item->title, title);
        QCOMPARE(when(item->dueDateInt), due);
        // An item without a time alarm counts as 0 and so prints "-", whatever value alertInt
        // still holds.
        if (alert != QLatin1String("*"))
            QCOMPARE(when(item->hasTimeAlarm ? item->alertInt : 0), alert);
        QCOMPARE(item->priority, priority);
        // The time is put in through the application's own formatter, so the expected notes follow
        // its format instead of a fixed spelling.
        notes.replace(QStringLiteral("{time}"),
                      JVFormatter::shared().timeFormatter().string(sundayMorning()));
        // realNotes is compared in full, so stray spaces or line breaks around a tag or a stamp
        // would fail the row.
        QCOMPARE(item->realNotes, notes);
        // Any name but "Work" counts as the inbox.
        QCOMPARE(item->calendarJVIdentifier,
                 s.listIdentifier(list == QLatin1String("Work") ? kWork : kInbox));

        // Written on the engine's schedule, and read back from the store as the run left it.
        s.advance(JVAction::kWritePause + 0.5);
        s.refresh();
        // Default2 and Default18 create a second task, and copiesAreWritten() reads their results
        // from the store. For Default3 only the item in memory is compared.
        if (identifier != QLatin1String("Default18") && identifier != QLatin1String("Default2") &&
            identifier != QLatin1String("Default3")) {
            const JVItem stored2 = s.taskWithIdentifier(item->identifier);
            QCOMPARE(stored2.title, title);
            QCOMPARE(when(stored2.dueDateInt), due);
        }
    }

    // The follow-up leaves a completed copy beside the open task; the duplicate a second task.
    void copiesAreWritten()
    {
        ActionSession s(sundayMorning());
        const ItemPtr milk = s.sharedTask(QStringLiteral("Buy milk"));
        // Both actions run before the time is advanced, so the new copies and the changed
        // originals are written in the same wait.
        JVQuickAction::runActions(builtIn(QStringLiteral("Default2")), milk, QString(), {});
        const ItemPtr bread = s.sharedTask(QStringLiteral("Bake bread"));
        JVQuickAction::runActions(builtIn(QStringLiteral("Default18")), bread, QString(), {});
        s.advance(JVAction::kWritePause + 0.5);
        s.refresh();
        QCOMPARE(s.tasksTitled(QStringLiteral("Bake bread")), 2);
        int completedMilk = 0;
        // Counted by the old title together with the completed flag, since the copy keeps "Buy
        // milk" while the open task is renamed.
        for (const JVItem &item : JVDB::shared().tasksArray())
            completedMilk += item.title == QLatin1String("Buy milk") && item.isCompleted ? 1 : 0;
        QCOMPARE(completedMilk, 1);
        // The original identifier must stay with the open, renamed task; the completed copy is the
        // one that gets a new identity.
        QCOMPARE(s.taskWithIdentifier(milk->identifier).title, QStringLiteral("FU: Buy milk"));
    }

    // One quick action on two tasks: both files get the new due date with one commit.
    void twoTasksOneCommit()
    {
        ActionSession s(localTime(2026, 3, 16, 7, 0));
        const ItemPtr milk = s.sharedTask(QStringLiteral("Buy milk"));
        const ItemPtr plants = s.sharedTask(QStringLiteral("Water plants"));
        // Both runs are made before the clock moves. Advancing between them would let the first
        // write go out alone, and the commit count would no longer be 1.
        for (const ItemPtr &task : {milk, plants})
            JVQuickAction::runActions(builtIn(QStringLiteral("Default16")), task, QString(), {});
        s.advance(JVAction::kWritePause + 0.5);
        QCOMPARE(s.store->commits, 1);
        // Each task keeps its own time of day, 10:30 and 08:30, and both land on the 17th. In
        // builtIns() the same action also gives 17 10:30 for the milk task with the clock a day
        // earlier, so the new date does not come from the current time.
        QCOMPARE(itemLine(s.inboxFile("UID:task-milk"), QStringLiteral("DUE")),
                 QStringLiteral("DUE;TZID=Europe/Berlin:20260317T103000"));
        QCOMPARE(itemLine(s.inboxFile("UID:task-plants"), QStringLiteral("DUE")),
                 QStringLiteral("DUE;TZID=Europe/Berlin:20260317T083000"));
    }

    // After a delete step nothing more is queued for the task.
    void deleteEndsTheWalk()
    {
        ActionSession s(sundayMorning());
        const ItemPtr bread = s.sharedTask(QStringLiteral("Bake bread"));
        int finished = 0;
        // The second step would turn the title into "Bake bread x", which makes it visible if the
        // walk went on after the deletion.
        JVQuickAction::runActions(
            quickAction({QVariantMap{{QStringLiteral("type"), 12}},
                         QVariantMap{{QStringLiteral("type"), 1},
                                     {QStringLiteral("text"), QStringLiteral("x")}}}),
            bread, QString(), {}, [&finished] { ++finished; });
        // Ending early still reports the end, and only once, so a caller waiting for the callback
        // is not left hanging.
        QCOMPARE(finished, 1);
        QCOMPARE(bread->title, QStringLiteral("Bake bread"));
        for (const ActionItemPtr &snapshot : s.engine().actionItems()) {
            if (snapshot->itemIdentifier == bread->identifier) {
                // isDeleted is an optional, so comparing with a set true tells "deleted" apart
                // from both false and "not touched".
                QCOMPARE(snapshot->isDeleted, std::optional<bool>(true));
                QVERIFY(!snapshot->title);
            }
        }
        s.advance(JVAction::kWritePause + 0.5);
        s.refresh();
        QCOMPARE(s.tasksTitled(QStringLiteral("Bake bread")), 0);
        // Looks for the changed title too: a task written back by the second step would no longer
        // be found under the old one.
        QCOMPARE(s.tasksTitled(QStringLiteral("Bake bread x")), 0);
    }

    // Links go to the application's link opener as they are; the runner opens nothing itself.
    void openLinkGoesThroughTheOpener_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("opened");
        QTest::newRow("web") << "https://example.org/a"
                             << "https://example.org/a";
        QTest::newRow("file") << "file:///tmp/run.sh"
                              << "file:///tmp/run.sh";
        QTest::newRow("other scheme") << "foo:x"
                                      << "foo:x";
    }
    void openLinkGoesThroughTheOpener()
    {
        QFETCH(QString, url);
        QFETCH(QString, opened);
        ActionSession s(sundayMorning());
        auto services = std::make_shared<RecordingQuickActionServices>();
        QuickActionServices::install(services);
        // The task's link as the store gave it.
        const ItemPtr task = s.sharedTask(QStringLiteral("Bake bread"));
        // Set on the item in memory, because the step carries no link of its own and type 14 takes
        // it from the task.
        task->urlString = url;
        JVQuickAction::runActions(quickAction({QVariantMap{{QStringLiteral("type"), 14}}}), task,
                                  QString(), {});
        // Removed before the comparison, as a failing QCOMPARE returns at once and would leave the
        // recorder installed for later tests. The local shared pointer keeps the recorded links
        // readable.
        QuickActionServices::install(nullptr);
        QCOMPARE(services->opened, QStringList{opened});
    }

    // The current-location step sets its alarm when the position arrives; without one it sets
    // nothing and says why.
    void currentLocation()
    {
        ActionSession s(sundayMorning());
        auto services = std::make_shared<RecordingQuickActionServices>();
        QuickActionServices::install(services);
        CurrentPosition::Fix fix;
        // A usable fix needs ok set to true; the failed one further down leaves it alone and fills
        // in only the failure text.
        fix.ok = true;
        fix.latitude = 52.52;
        fix.longitude = 13.405;
        fix.accuracy = 35;
        auto position = std::make_shared<FixedPosition>(fix);
        CurrentPosition::install(position);

        const ItemPtr bread = s.sharedTask(QStringLiteral("Bake bread"));
        JVQuickAction::runActions(
            quickAction({QVariantMap{{QStringLiteral("type"), 10},
                                     {QStringLiteral("text"), QStringLiteral("current1")}}}),
            bread, QString(), {});
        // The request goes out during the run, but the answer is still queued, so the task must
        // not have a location yet.
        QCOMPARE(position->requests, 1);
        QVERIFY(!bread->hasLocation);
        // Advancing by zero lets the queued answer arrive without reaching the write pause. The
        // item can then be checked before anything is written.
        s.advance(0);
        QVERIFY(bread->hasLocation);
        // The text "current1" comes out as proximity 2, so the two numbers must not be taken for
        // the same scale.
        QCOMPARE(bread->locationProximity, 2);
        QCOMPARE(bread->locationLatitude, 52.52);
        // The alarm is set after runActions has returned, so this shows that a late change is
        // still queued and written to the task's file.
        s.advance(JVAction::kWritePause + 0.5);
        const QByteArray file = s.inboxFile("UID:task-bread");
        QVERIFY2(file.contains("GEO:52.52") || file.contains("52.52"), file.constData());

        CurrentPosition::Fix failed;
        failed.failure = QStringLiteral("Location services are off.");
        // Replaces the first source, so the second run gets the failure while the recorder stays
        // the same.
        CurrentPosition::install(std::make_shared<FixedPosition>(failed));
        const ItemPtr milk = s.sharedTask(QStringLiteral("Buy milk"));
        JVQuickAction::runActions(
            quickAction({QVariantMap{{QStringLiteral("type"), 10},
                                     {QStringLiteral("text"), QStringLiteral("current0")}}}),
            milk, QString(), {});
        s.advance(0);
        QVERIFY(!milk->hasLocation);
        // Exactly one message in the whole test: the successful run before must not have told the
        // user anything.
        QCOMPARE(services->told.size(), 1);
        // Looks for the reason inside the message, which leaves room for other wording around it.
        QVERIFY(services->told.first().contains(QStringLiteral("Location services are off.")));
        CurrentPosition::install(nullptr);
        QuickActionServices::install(nullptr);
    }

    // The repeat step compares the recurrence keys only: a step that also carries the per-item
    // settings removes an equal rule.
    void repeatToggleIgnoresPerItemKeys()
    {
        ActionSession s(sundayMorning());
        const ItemPtr plants = s.sharedTask(QStringLiteral("Water plants"));
        // The task has to repeat already, since the step is a toggle and the test is about taking
        // an equal rule away.
        QVERIFY(plants->hasRecurrenceRules);
        const std::optional<calstore::RecurrenceRule> rule = recurrenceRuleFromItem(*plants);
        QVERIFY(rule);
        // Building the step from the task's own rule makes the two equal without spelling the rule
        // out. The two keys added next are then the only difference.
        QVariantMap dictionary = recurrenceRuleDictionary(*rule);
        dictionary.insert(QStringLiteral("after"), true);
        dictionary.insert(QStringLiteral("offsetType"), 1);
        JVQuickAction::runActions(
            quickAction({QVariantMap{{QStringLiteral("type"), 9},
                                     {QStringLiteral("recurrenceRuleDict"), dictionary}}}),
            plants, QString(), {});
        // Had the added keys taken part in the comparison, the rules would differ and the task
        // would still repeat.
        QVERIFY(!plants->hasRecurrenceRules);
    }

    // A timestamp goes after the notes on a line of its own, or with "isStart" before them
    // with an empty line between; notes that were empty become the stamp alone. Read back from
    // the store after the write. "{time}" and "{date}" stand for now in the step's format.
    void timestampSteps_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<int>("detailType");
        // A QVariant rather than a bool, because an invalid one means that the step has no
        // "isStart" key at all.
        QTest::addColumn<QVariant>("isStart");
        QTest::addColumn<QString>("notes");
        const QString letter = QStringLiteral("Post letter");
        const QString bread = QStringLiteral("Bake bread");
        // A missing flag must behave like false, so this row and the next expect the same notes.
        QTest::newRow("after the notes, no flag")
            << letter << 0 << QVariant() << "Stamps in the drawer\n{time}";
        QTest::newRow("after the notes, flag false")
            << letter << 0 << QVariant(false) << "Stamps in the drawer\n{time}";
        QTest::newRow("before the notes")
            << letter << 0 << QVariant(true) << "{time}\n\nStamps in the drawer";
        // Detail type 2 stamps the date where 0 stamps the time; placement follows the same rule
        // for both.
        QTest::newRow("a date before the notes")
            << letter << 2 << QVariant(true) << "{date}\n\nStamps in the drawer";
        // With nothing to set apart, no line break is added on either side, whichever way the flag
        // is set.
        QTest::newRow("into empty notes, before") << bread << 0 << QVariant(true) << "{time}";
        QTest::newRow("into empty notes, after") << bread << 2 << QVariant(false) << "{date}";
    }
    void timestampSteps()
    {
        QFETCH(QString, task);
        QFETCH(int, detailType);
        QFETCH(QVariant, isStart);
        QFETCH(QString, notes);
        ActionSession s(sundayMorning());
        QVariantMap step{{QStringLiteral("type"), 26}, {QStringLiteral("detailType"), detailType}};
        // Adds the key only when the row has a value, which keeps "missing" and "false" two
        // separate cases.
        if (isStart.isValid())
            step.insert(QStringLiteral("isStart"), isStart);
        const ItemPtr item = s.sharedTask(task);
        QVERIFY(!item->identifier.isEmpty());
        JVQuickAction::runActions(quickAction({step}), item, QString(), {});
        notes.replace(QStringLiteral("{time}"),
                      JVFormatter::shared().timeFormatter().string(sundayMorning()));
        // A row uses one placeholder or the other, so the replacement that finds nothing leaves
        // the text alone.
        notes.replace(QStringLiteral("{date}"),
                      JVFormatter::shared().dateOnlyFormatter().string(sundayMorning()));
        QCOMPARE(item->realNotes, notes);
        s.advance(JVAction::kWritePause + 0.5);
        s.refresh();
        // The second comparison shows that line breaks, including the empty line, survive the
        // write and the reading back.
        QCOMPARE(s.taskWithIdentifier(item->identifier).realNotes, notes);
    }

    // Tags are found anywhere, regardless of case, and cut out exactly.
    void tagSteps_data()
    {
        QTest::addColumn<QVariantMap>("action");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // The cycle moves from one tag to the next in this order, so the order of the array is
        // part of the expected results.
        const QVariantMap cycle{
            {QStringLiteral("type"), 6},
            {QStringLiteral("textArray"),
             QStringList{QStringLiteral("#1"), QStringLiteral("#2"), QStringLiteral("#3")}}};
        const QVariantMap tagA{{QStringLiteral("type"), 5},
                               {QStringLiteral("text"), QStringLiteral("#a")}};
        QTest::newRow("cycle from #2") << cycle << "Fix #2"
                                       << "Fix #3";
        // After the last tag comes the first: #1, #2, #3, then #1 again.
        QTest::newRow("cycle wraps") << cycle << "Fix #3"
                                     << "Fix #1";
        // With no tag of the cycle present, the first one is added at the end after a space.
        QTest::newRow("cycle without a tag") << cycle << "Fix"
                                             << "Fix #1";
        // "#12" begins with "#1" but counts as another word. The title is treated as having no
        // tag, and "#1" is added behind it.
        QTest::newRow("cycle does not match inside a word") << cycle << "Fix #12"
                                                            << "Fix #12 #1";
        // "#a" matches "#A", and only those two characters are cut. The spaces on both sides stay,
        // so two are left between the words.
        QTest::newRow("toggle off keeps the inner spaces") << tagA << "Plan #A today"
                                                           << "Plan  today";
        // Unlike the cycle, the toggle also matches the start of a longer word: taking "#a" out of
        // "#ab" leaves "b".
        QTest::newRow("toggle finds a prefix") << tagA << "Plan #ab"
                                               << "Plan b";
        QTest::newRow("toggle on") << tagA << "Plan"
                                   << "Plan #a";
    }
    void tagSteps()
    {
        QFETCH(QVariantMap, action);
        QFETCH(QString, before);
        QFETCH(QString, after);
        ActionSession s(sundayMorning());
        // With this setting off the tags are looked for and written in the title, the field these
        // rows compare.
        JVUser::shared().setValue(SettingsKey::v3TagOnNotes, false);
        const ItemPtr bread = s.sharedTask(QStringLiteral("Bake bread"));
        // The title is set on the shared item only, so the step has to work from the item in
        // memory and not from the stored task.
        bread->title = before;
        JVQuickAction::runActions(quickAction({action}), bread, QString(), {});
        QCOMPARE(bread->title, after);
    }
};

JV_TEST_MAIN(TestQuickActionRunner)
#include "tst_quickactionrunner.moc"
