// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/ActionTestSupport.h"

#include "intents/IntentHandlers.h"
#include "model/JVUser.h"
#include "model/OutsideText.h"
#include "model/SettingsKeys.h"
#include "platform/AtomicFile.h"
#include "platform/calstore/CalendarStore.h"
#include "storewriter/StoreWriter.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <memory>
#include <vector>

using namespace jv;
using namespace jv::test;

namespace {

// The answers a handler gave, in order.
struct Answers
{
    QList<IntentResponse> responses;

    IntentHandler::Completion completion()
    {
        return [this](const IntentResponse &response) { responses << response; };
    }
    bool one() const { return responses.size() == 1; }
    const IntentResponse &last() const { return responses.last(); }
};

QStringList titlesOf(const IntentResponse &response)
{
    QStringList titles;
    for (const ShortcutsTask &task : response.tasks.value_or(QList<ShortcutsTask>()))
        titles << task.displayString;
    return titles;
}

QVariantMap taskIntent(const QString &identifier)
{
    return {{QStringLiteral("task"), identifier}};
}

// Another program writing a task's file, as the calendar command-line tool and todoman do: a
// connection of its own that reads the file as it is at that moment, or a plain rewrite of the
// file (a new file renamed over it).
class OtherProgram
{
public:
    explicit OtherProgram(QString root)
        : m_root(std::move(root))
    {}

    void appendNotes(const QString &uid, const QString &text) const
    {
        calstore::CalendarStore::Options options;
        options.root = m_root;
        options.trashFolder = m_root + QStringLiteral("/.trash-other");
        options.watch = false;
        calstore::CalendarStore store(options);
        std::optional<calstore::Reminder> reminder = store.reminderWithIdentifier(uid);
        QVERIFY(reminder);
        reminder->notes = reminder->notes.value_or(QString()) + text;
        const calstore::StoreResult saved = store.saveReminder(*reminder, true);
        QVERIFY2(saved.ok(), qPrintable(saved.description));
    }
    // The same as a plain rewrite of the file (a new file renamed over it), as a program that
    // takes no lock of the store's makes it: the text goes at the end of the task's notes.
    void appendNotesByRename(const QString &file, const QString &text) const
    {
        const std::optional<FileContent> content = AtomicFile::read(file);
        QVERIFY(content);
        const QString end =
            content->data.contains('\r') ? QStringLiteral("\r\n") : QStringLiteral("\n");
        QStringList lines = QString::fromUtf8(content->data).split(end);
        int alarms = 0;
        qsizetype notes = -1;
        for (qsizetype i = 0; i < lines.size() && notes < 0; ++i) {
            if (lines.at(i).startsWith(QLatin1String("BEGIN:VALARM")))
                ++alarms;
            else if (lines.at(i).startsWith(QLatin1String("END:VALARM")))
                --alarms;
            else if (alarms == 0 && lines.at(i).startsWith(QLatin1String("DESCRIPTION")))
                notes = i;
        }
        if (notes >= 0) {
            // After the lines the property is folded onto.
            while (notes + 1 < lines.size() &&
                   (lines.at(notes + 1).startsWith(u' ') || lines.at(notes + 1).startsWith(u'\t')))
                ++notes;
            lines[notes] += text;
        } else {
            const qsizetype uid = lines.indexOf(QRegularExpression(QStringLiteral("^UID:.*")));
            QVERIFY(uid >= 0);
            lines.insert(uid + 1, QStringLiteral("DESCRIPTION:") + text);
        }
        QVERIFY(AtomicFile::write(file, lines.join(end).toUtf8(), content->stamp).ok());
    }
    // Sets the item's LOCATION, a property the program does not model.
    void setLocation(const QString &file, const QString &location) const
    {
        const std::optional<FileContent> content = AtomicFile::read(file);
        QVERIFY(content);
        QString text = QString::fromUtf8(content->data);
        const QString line = QStringLiteral("LOCATION:") + location;
        static const QRegularExpression existing(QStringLiteral("LOCATION:[^\r\n]*"));
        if (text.contains(existing)) {
            text.replace(existing, line);
        } else {
            const qsizetype uid = text.indexOf(QStringLiteral("\nUID:"));
            QVERIFY(uid >= 0);
            text.insert(uid + 1, line + (text.contains(QLatin1Char('\r')) ? "\r\n" : "\n"));
        }
        QVERIFY(AtomicFile::write(file, text.toUtf8(), content->stamp).ok());
    }
    std::optional<QString> notes(const QString &uid) const
    {
        calstore::CalendarStore::Options options;
        options.root = m_root;
        options.trashFolder = m_root + QStringLiteral("/.trash-other");
        options.watch = false;
        calstore::CalendarStore store(options);
        const std::optional<calstore::Reminder> reminder = store.reminderWithIdentifier(uid);
        return reminder ? reminder->notes : std::nullopt;
    }

private:
    QString m_root;
};

} // namespace

class TestIntentHandlers : public QObject
{
    Q_OBJECT

private:
    // Runs the steps of notesLinesMeetAnotherProgramAtEveryStep on a fresh session and checks
    // the file afterwards (and, with `everyStepRuns`, that every step before a save or a commit
    // met one).
    static void runSteps(const QString &steps, bool everyStepRuns)
    {
        ActionSession session(sundayMorning());
        const OtherProgram other(session.fixture().root());
        const QString milk = QStringLiteral("task-milk");
        const QString bread = QStringLiteral("task-bread");
        const QString file = session.fixture().path(QStringLiteral("home/inbox/milk.ics"));
        std::vector<std::unique_ptr<EditTaskIntentHandler>> handlers;
        Answers answers;
        QHash<QString, QStringList> lines;
        QString location;
        int count = 0;
        int places = 0;
        const auto nextLine = [&](const QString &uid, const char *writer) {
            lines[uid] << QStringLiteral("[%1%2]").arg(QLatin1String(writer)).arg(++count);
            return lines[uid].last();
        };
        const auto nextLocation = [&] {
            location = QStringLiteral("Shop %1").arg(++places);
            return location;
        };
        bool replaceHookPending = false;
        const auto endHook = qScopeGuard([] { AtomicFile::setBeforeReplace({}); });
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            if (step == QLatin1String("J") || step == QLatin1String("K")) {
                const QString &uid = step == QLatin1String("J") ? milk : bread;
                handlers.push_back(std::make_unique<EditTaskIntentHandler>());
                handlers.back()->handle({{"task", uid}, {"notes", nextLine(uid, "J")}},
                                        answers.completion());
                QCOMPARE(answers.responses.size(), qsizetype(handlers.size()));
                QCOMPARE(answers.last().code, IntentResponseCode::Success);
            } else if (step == QLatin1String("O")) {
                other.appendNotes(milk, nextLine(milk, "O"));
            } else if (step == QLatin1String("O<")) {
                session.store->beforeSave = [&other, &nextLine, milk] {
                    other.appendNotes(milk, nextLine(milk, "O"));
                };
            } else if (step == QLatin1String("O|") || step == QLatin1String("P|")) {
                const QString &uid = step == QLatin1String("O|") ? milk : bread;
                session.store->beforeCommit = [&other, &nextLine, uid] {
                    other.appendNotes(uid, nextLine(uid, "O"));
                };
            } else if (step == QLatin1String("L")) {
                other.setLocation(file, nextLocation());
            } else if (step == QLatin1String("L<")) {
                session.store->beforeSave = [&other, &nextLocation, file] {
                    other.setLocation(file, nextLocation());
                };
            } else if (step == QLatin1String("L|")) {
                session.store->beforeCommit = [&other, &nextLocation, file] {
                    other.setLocation(file, nextLocation());
                };
            } else if (step == QLatin1String("O!") || step == QLatin1String("L!")) {
                // Once, when the program replaces the task's file, after its last check.
                const bool notes = step == QLatin1String("O!");
                AtomicFile::setBeforeReplace([&, notes, milk, file](const QString &path) {
                    if (QFileInfo(path).fileName() != QFileInfo(file).fileName())
                        return;
                    AtomicFile::setBeforeReplace({});
                    replaceHookPending = false;
                    if (notes)
                        other.appendNotesByRename(file, nextLine(milk, "O"));
                    else
                        other.setLocation(file, nextLocation());
                });
                replaceHookPending = true;
            } else if (step == QLatin1String("F")) {
                session.refresh();
            } else if (step == QLatin1String("W")) {
                session.advance(0.5);
            } else if (step == QLatin1String("T")) {
                session.advance(3.1);
            } else {
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
            }
        }
        // Past every retry and the confirmation of every written edit, with fetches between.
        session.advance(40.0);
        session.refresh();
        session.advance(40.0);
        if (everyStepRuns)
            QVERIFY(!session.store->beforeSave && !session.store->beforeCommit &&
                    !replaceHookPending);
        QVERIFY(session.engine().actionItems().isEmpty());
        for (const QString &uid : {milk, bread}) {
            const QString notes = other.notes(uid).value_or(QString());
            for (const QString &line : std::as_const(lines[uid]))
                QVERIFY2(notes.count(line) == 1, qPrintable(line + QStringLiteral(" in ") + notes));
        }
        const QByteArray written = AtomicFile::read(file).value_or(FileContent()).data;
        QCOMPARE(itemLine(written, QStringLiteral("LOCATION")),
                 location.isEmpty() ? QString() : QStringLiteral("LOCATION:") + location);
    }

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void getTasksSelects_data()
    {
        QTest::addColumn<QVariantMap>("intent");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("by title, exactly")
            << QVariantMap{{"type", 3}, {"title", "Buy milk"}} << QStringList{"Buy milk"};
        QTest::newRow("with completed subtasks") << QVariantMap{{"type", 1}, {"hasSubtasks", 2}}
                                                 << QStringList{"Post letter", "Water plants"};
        QTest::newRow("with any subtask and not completed")
            << QVariantMap{{"type", 1}, {"hasSubtasks", 1}, {"isCompleted", 2}}
            << QStringList{"Post letter", "Water plants"};
    }

    void getTasksSelects()
    {
        QFETCH(QVariantMap, intent);
        QFETCH(QStringList, titles);
        ActionSession session(sundayMorning());
        QStringList found;
        for (const JVItem &task : GetTaskIntentHandler::selection(intent))
            found << task.title;
        found.sort();
        QCOMPARE(found, titles);
    }

    // Nothing matches: the request is tried four times, a second apart, and answered with an
    // empty result, not a failure. Letter case counts.
    void getTasksMatchingNothingSucceedsEmptyAfterThreeSeconds()
    {
        ActionSession session(sundayMorning());
        GetTaskIntentHandler handler;
        Answers answers;
        handler.handle({{"type", 3}, {"title", "buy milk"}}, answers.completion());
        session.advance(2.9);
        QVERIFY(answers.responses.isEmpty());
        session.advance(0.2);
        QVERIFY(answers.one());
        QCOMPARE(answers.last().code, IntentResponseCode::Success);
        QVERIFY(answers.last().tasks && answers.last().tasks->isEmpty());
        QCOMPARE(handler.actionTryCount(), 3);
    }

    // A task that arrives between attempts is used by the next one.
    void aTaskThatArrivesLaterIsFound()
    {
        ActionSession session(sundayMorning());
        GetTaskIntentHandler handler;
        Answers answers;
        handler.handle({{"type", 3}, {"title", "Fresh"}}, answers.completion());
        IntentTaskRequest fresh;
        fresh.title = QStringLiteral("Fresh");
        StoreWriter::shared().addTaskFromIntent(fresh,
                                                [](bool, const QString &, const QString &) {});
        session.refresh();
        session.advance(1.1);
        QVERIFY(answers.one());
        QCOMPARE(titlesOf(answers.last()), QStringList{"Fresh"});
        QCOMPARE(handler.actionTryCount(), 1);
    }

    void deletingAnUnknownTaskFailsAfterOneSecond()
    {
        ActionSession session(sundayMorning());
        DeleteTaskIntentHandler handler;
        Answers answers;
        handler.handle(taskIntent("no-such-task"), answers.completion());
        session.advance(0.9);
        QVERIFY(answers.responses.isEmpty());
        session.advance(0.2);
        QVERIFY(answers.one());
        QCOMPARE(answers.last().code, IntentResponseCode::Failure);
        QVERIFY(session.store->removed.isEmpty());
    }

    // The task goes at once; its per-item data with it, while undo still has what it needs.
    void deleteRemovesTheTaskAndItsData()
    {
        ActionSession session(sundayMorning());
        JVUser::shared().setValue(SettingsKey::jorvaneData,
                                  QVariantMap{{"task-milk", QVariantMap{{"After", 1}}},
                                              {"task-bread", QVariantMap{{"After", 1}}}});
        DeleteTaskIntentHandler handler;
        Answers answers;
        handler.handle(taskIntent("task-milk"), answers.completion());
        QVERIFY(answers.one());
        QCOMPARE(answers.last().code, IntentResponseCode::Success);
        QCOMPARE(session.tasksTitled(QStringLiteral("Buy milk")), 0);
        session.advance(0.5);
        QCOMPARE(session.store->removed, QStringList{"Buy milk"});
        QVERIFY(session.inboxFile("SUMMARY:Buy milk").isEmpty());
        QCOMPARE(JVUser::shared().object(SettingsKey::jorvaneData).toMap().keys(),
                 QStringList{"task-bread"});
        QCOMPARE(session.neighbours->copied, QStringList{"task-milk"});
    }

    void editPriorities_data()
    {
        QTest::addColumn<int>("shortcutsPriority");
        QTest::addColumn<QString>("line");
        QTest::newRow("high") << 4 << "PRIORITY:1";
        QTest::newRow("low") << 2 << "PRIORITY:9";
        QTest::newRow("none") << 1 << "";
        QTest::newRow("medium keeps 5") << 3 << "PRIORITY:5";
        QTest::newRow("unknown keeps 5") << 0 << "PRIORITY:5";
    }

    void editPriorities()
    {
        QFETCH(int, shortcutsPriority);
        QFETCH(QString, line);
        ActionSession session(sundayMorning());
        EditTaskIntentHandler handler;
        Answers answers;
        handler.handle({{"task", "task-bread"}, {"priority", shortcutsPriority}},
                       answers.completion());
        QVERIFY(answers.one());
        QCOMPARE(answers.last().code, IntentResponseCode::Success);
        QCOMPARE(answers.last().task->displayString, QStringLiteral("Bake bread"));
        session.advance(0.5);
        QCOMPARE(itemLine(session.inboxFile("SUMMARY:Bake bread"), "PRIORITY"), line);
    }

    // A date alone is an all-day due date; subtasks are appended when asked, and appended notes
    // start on a line of their own. Text from outside never becomes a subtask.
    void editDatesSubtasksAndNotes()
    {
        ActionSession session(sundayMorning());
        EditTaskIntentHandler handler;
        Answers answers;
        handler.handle({{"task", "task-letter"},
                        {"dueDate", "2026-05-02"},
                        {"subtasks", QStringList{"Stamp", "Glue\n[ ] sneaky"}},
                        {"replaceSubtasks", false},
                        {"notes", "Ask at the desk\n[x] not a subtask"}},
                       answers.completion());
        QVERIFY(answers.one());
        session.advance(0.5);
        const QByteArray ics = session.inboxFile("SUMMARY:Post letter");
        QCOMPARE(itemLine(ics, "DUE"), QStringLiteral("DUE;VALUE=DATE:20260502"));
        const JVItem task = session.task(QStringLiteral("Post letter"));
        QStringList subtasks;
        for (const Subtask &subtask : task.subtasks)
            subtasks << (subtask.completed ? "x " : "  ") + subtask.title;
        QCOMPARE(subtasks,
                 (QStringList{"  Envelope", "x Address", "  Stamp", "  Glue [ ] sneaky"}));
        QCOMPARE(task.realNotes, QStringLiteral("Stamps in the drawer\nAsk at the desk\n") +
                                     QChar(0x200B) + QStringLiteral("[x] not a subtask"));
    }

    // Lines added to a task's notes by intents and by another program, and another program's
    // change of a property the intents never touch, met at each step of the edit's way to the
    // file: when the intent reads the task, while the edit waits in the queue, between the
    // edit laid over the fetched reminder and the save that reads the file, between the save and
    // the commit, and after the write while the fetched copy is still the old one. Steps:
    //   J  an intent adds the next line [Jn]; O  another program adds [On] now;
    //   O< / O|  another program adds [On] just before the next save / the next commit;
    //   K, P|  the same on a second task (one commit writes both tasks: a commit refused for
    //      one file is written again for both, though the other's file took it);
    //   O!  another program adds [On] by a rename of its own version when the program
    //      replaces the file, after the program's last check of it;
    //   L, L<, L|, L!  another program sets LOCATION (to "Shop n") in the same four ways;
    //   F  the item store fetches; W  half a second passes (the intent's own run).
    // Every line ends in the file exactly once and LOCATION keeps its last value.
    void notesLinesMeetAnotherProgramAtEveryStep_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::newRow("two intents before the run") << "J J W";
        QTest::newRow("three intents before the run, an outside line among them") << "J O J J W";
        QTest::newRow("the second intent before the fetch shows the first") << "J W J W";
        QTest::newRow("an outside line before the intent reads") << "O J W";
        QTest::newRow("an outside line the fetch shows before the intent reads") << "O F J W";
        QTest::newRow("an outside line between the read and the save") << "J O< W";
        QTest::newRow("an outside line between the save and the commit") << "J O| W";
        QTest::newRow("an outside line between save and commit, then another intent")
            << "J O| W J W";
        QTest::newRow("an outside line between save and commit, then an intent before the retry")
            << "J O| J W";
        QTest::newRow("an outside line after the write, the next intent from the old fetch")
            << "J W O J W";
        QTest::newRow("an outside line after the write, fetched, then an intent") << "J W O F J W";
        QTest::newRow("outside lines at every step of two intents") << "O J O< W O J O| W O F J W";
        QTest::newRow("a commit of two tasks refused for the other one's file")
            << "O J W J K P| W O W";
        QTest::newRow("a commit of two tasks refused, the lines the file took read again")
            << "O J W J K P| W O F J W";
        QTest::newRow("location set before the intent reads") << "L J W";
        QTest::newRow("location set between the read and the save") << "J L< W";
        QTest::newRow("location set between the save and the commit") << "J L| W J W";
        QTest::newRow("location set after the write, the next intent from the old fetch")
            << "J W L J W";
        QTest::newRow("location set and fetched, then changed again before the next intent")
            << "L F J W L J W";
        QTest::newRow("an outside line renamed in right before the program's rename") << "J O! W";
        QTest::newRow("location renamed in right before the program's rename, then an intent")
            << "J L! W J W";
    }

    void notesLinesMeetAnotherProgramAtEveryStep()
    {
        QFETCH(QString, steps);
        runSteps(steps, true);
    }

    // An intent starts from the task with the edits still queued for it: its answer shows the
    // title an earlier intent gave, and the subtasks it appends follow those appended before.
    void anEditStartsFromTheQueuedEdits()
    {
        ActionSession session(sundayMorning());
        Answers answers;
        EditTaskIntentHandler first;
        first.handle({{"task", "task-letter"},
                      {"title", "Post the letter"},
                      {"subtasks", QStringList{"Stamp"}},
                      {"replaceSubtasks", false}},
                     answers.completion());
        EditTaskIntentHandler second;
        second.handle({{"task", "task-letter"},
                       {"subtasks", QStringList{"Glue"}},
                       {"replaceSubtasks", false}},
                      answers.completion());
        QCOMPARE(answers.responses.size(), 2);
        QCOMPARE(answers.last().task->displayString, QStringLiteral("Post the letter"));
        session.advance(0.5);
        QStringList titles;
        for (const Subtask &subtask : session.task(QStringLiteral("Post the letter")).subtasks)
            titles << subtask.title;
        QCOMPARE(titles, (QStringList{"Envelope", "Address", "Stamp", "Glue"}));
    }

    // The answer "done" comes only once the edit is kept on disk: a program killed right after
    // it, before any of its queued work ran, writes the edit at its next start; a completion
    // too, which is otherwise made on the main queue after the answer.
    void anAnsweredEditOutlivesAKillBeforeItsRun_data()
    {
        QTest::addColumn<QVariantMap>("edit");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("line");
        QTest::newRow("notes") << QVariantMap{{"task", "task-milk"}, {"notes", "[J1]"}}
                               << "SUMMARY:Buy milk"
                               << ""
                               << "[J1]";
        QTest::newRow("a completion")
            << QVariantMap{{"task", "task-bread"}, {"isCompleted", 1}} << "SUMMARY:Bake bread"
            << "STATUS:COMPLETED"
            << "";
        QTest::newRow("a completion with notes")
            << QVariantMap{{"task", "task-bread"}, {"isCompleted", 1}, {"notes", "[J1]"}}
            << "SUMMARY:Bake bread"
            << "STATUS:COMPLETED"
            << "[J1]";
    }

    void anAnsweredEditOutlivesAKillBeforeItsRun()
    {
        QFETCH(QVariantMap, edit);
        QFETCH(QString, summary);
        QFETCH(QString, status);
        QFETCH(QString, line);
        ActionSession session(sundayMorning());
        const OtherProgram other(session.fixture().root());
        const QString uid = edit.value("task").toString();
        const QString statusBefore = itemLine(session.inboxFile(summary.toUtf8()), "STATUS");
        EditTaskIntentHandler handler;
        Answers answers;
        handler.handle(edit, answers.completion());
        QVERIFY(answers.one());
        QCOMPARE(answers.last().code, IntentResponseCode::Success);
        // Killed: nothing queued on the main thread runs any more.
        JVAction::reset();
        QCOMPARE(itemLine(session.inboxFile(summary.toUtf8()), "STATUS"), statusBefore);
        if (!line.isEmpty())
            QVERIFY(!other.notes(uid).value_or(QString()).contains(line));
        JVAction &restarted = JVAction::shared();
        restarted.restoreLeftActionItems();
        restarted.runActionForce(false);
        session.advance(1.0);
        if (!status.isEmpty())
            QCOMPARE(itemLine(session.inboxFile(summary.toUtf8()), "STATUS"), status);
        if (!line.isEmpty())
            QCOMPARE(other.notes(uid).value_or(QString()).count(line), 1);
    }

    // A completion asked for by an intent is written as soon as a title edit is, alone or with
    // other edits of the same request.
    void editCompletionIsWrittenAtOnce_data()
    {
        QTest::addColumn<QVariantMap>("edit");
        QTest::addColumn<QString>("summary");
        QTest::newRow("completed")
            << QVariantMap{{"task", "task-bread"}, {"isCompleted", 1}} << "SUMMARY:Bake bread";
        QTest::newRow("completed and renamed")
            << QVariantMap{{"task", "task-bread"}, {"isCompleted", 1}, {"title", "Bake rye bread"}}
            << "SUMMARY:Bake rye bread";
    }

    void editCompletionIsWrittenAtOnce()
    {
        QFETCH(QVariantMap, edit);
        QFETCH(QString, summary);
        ActionSession session(sundayMorning());
        EditTaskIntentHandler handler;
        Answers answers;
        handler.handle(edit, answers.completion());
        QVERIFY(answers.one());
        QCOMPARE(answers.last().code, IntentResponseCode::Success);
        session.advance(0.5);
        const QByteArray ics = session.inboxFile(summary.toUtf8());
        QCOMPARE(itemLine(ics, "STATUS"), QStringLiteral("STATUS:COMPLETED"));
    }

    // Texts beyond what the store reads back are refused with an answer saying so, and nothing
    // is written; control characters of shared text are left out.
    void textsFromOutsideAreBoundedAndPlain_data()
    {
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("field");
        QTest::newRow("a created task's notes") << true << "notes";
        QTest::newRow("a created task's title") << true << "title";
        QTest::newRow("an edited task's notes") << false << "notes";
        QTest::newRow("an edited task's title") << false << "title";
    }

    void textsFromOutsideAreBoundedAndPlain()
    {
        QFETCH(bool, create);
        QFETCH(QString, field);
        ActionSession session(sundayMorning());
        const QString huge(OutsideText::kMaxBytes + 1, QLatin1Char('y'));
        Answers answers;
        const QByteArray before = session.inboxFile("SUMMARY:Post letter");
        if (create) {
            CreateTaskIntentHandler handler;
            QVariantMap intent{{"title", "Huge"}, {"list", session.listIdentifier(kWork)}};
            intent.insert(field, huge);
            handler.handle(intent, answers.completion());
        } else {
            EditTaskIntentHandler handler;
            QVariantMap intent{{"task", "task-letter"}};
            intent.insert(field, huge);
            handler.handle(intent, answers.completion());
        }
        session.advance(4.0);
        QVERIFY(answers.one());
        QCOMPARE(answers.last().code, IntentResponseCode::Failure);
        QCOMPARE(answers.last().error, std::optional<QString>(OutsideText::tooLongMessage()));
        QCOMPARE(session.inboxFile("SUMMARY:Post letter"), before);
        QVERIFY(session.fixture().fileWith(QStringLiteral("home/work"), "SUMMARY:Huge").isEmpty());

        QCOMPARE(OutsideText::notes(QStringLiteral("red\x1b[31m text\x07\tend")),
                 QStringLiteral("red[31m text\tend"));
    }

    void editOfAMissingTaskFailsAfterThreeRetries()
    {
        ActionSession session(sundayMorning());
        EditTaskIntentHandler handler;
        Answers answers;
        handler.handle({{"task", "gone"}, {"title", "New"}}, answers.completion());
        session.advance(2.9);
        QVERIFY(answers.responses.isEmpty());
        session.advance(0.2);
        QVERIFY(answers.one());
        QCOMPARE(answers.last().code, IntentResponseCode::Failure);
    }

    // A second request on a waiting handler answers the first one `failure` at once.
    void aSecondRequestAnswersTheFirst()
    {
        ActionSession session(sundayMorning());
        GetTaskIntentHandler handler;
        Answers first;
        Answers second;
        handler.handle({{"type", 3}, {"title", "nothing"}}, first.completion());
        session.advance(1.0);
        handler.handle({{"type", 3}, {"title", "Buy milk"}}, second.completion());
        QVERIFY(first.one());
        QCOMPARE(first.last().code, IntentResponseCode::Failure);
        QVERIFY(second.one());
        QCOMPARE(titlesOf(second.last()), QStringList{"Buy milk"});
        QCOMPARE(handler.actionTryCount(), 0);
    }

    void createWritesOneTask()
    {
        ActionSession session(sundayMorning());
        CreateTaskIntentHandler handler;
        Answers answers;
        handler.handle({{"title", "X"},
                        {"dueDate", "2026-05-02"},
                        {"list", session.listIdentifier(kWork)},
                        {"notes", "..jv3[{\"After\":1}]jv3"},
                        {"subtasks", QStringList{"a", "b"}}},
                       answers.completion());
        QVERIFY(answers.one());
        QCOMPARE(answers.last().code, IntentResponseCode::Success);
        QCOMPARE(answers.last().task->identifier, handler.requestUid());
        const QByteArray ics = session.fixture().fileWith(QStringLiteral("home/work"), "SUMMARY:X");
        QCOMPARE(itemLine(ics, "DUE"), QStringLiteral("DUE;VALUE=DATE:20260502"));
        // Only a due date given: the task starts on it too.
        QCOMPARE(itemLine(ics, "DTSTART"), QStringLiteral("DTSTART;VALUE=DATE:20260502"));
        QCOMPARE(itemLine(ics, "UID"), QStringLiteral("UID:") + handler.requestUid());
        QVERIFY(!ics.contains("..jv3["));
    }

    // Each request to create gets an identifier of its own, also from a handler that answered
    // a create before and for a task like the one before: two requests, two tasks.
    void eachCreateGetsAnIdentifierOfItsOwn()
    {
        ActionSession session(sundayMorning());
        CreateTaskIntentHandler handler;
        QStringList identifiers;
        for (int i = 0; i < 2; ++i) {
            Answers answers;
            handler.handle({{"title", "Twice"}, {"list", session.listIdentifier(kWork)}},
                           answers.completion());
            QVERIFY(answers.one());
            QCOMPARE(answers.last().code, IntentResponseCode::Success);
            QCOMPARE(answers.last().task->identifier, handler.requestUid());
            identifiers << answers.last().task->identifier;
        }
        QCOMPARE(identifiers.size(), 2);
        QVERIFY2(identifiers.at(0) != identifiers.at(1), qPrintable(identifiers.join(u' ')));
        QStringList uids;
        for (const QString &identifier : std::as_const(identifiers)) {
            const QByteArray ics = session.fixture().fileWith(
                QStringLiteral("home/work"), QByteArray("UID:") + identifier.toUtf8());
            QVERIFY2(ics.contains("SUMMARY:Twice"), qPrintable(identifier));
            uids << itemLine(ics, "UID");
        }
        QCOMPARE(uids, QStringList({QStringLiteral("UID:") + identifiers.at(0),
                                    QStringLiteral("UID:") + identifiers.at(1)}));
    }

    // A retried request keeps its UID: when its first write went through after all, the retry
    // answers with that task instead of writing a second one.
    void aRetriedCreateNeverWritesTwice()
    {
        ActionSession session(sundayMorning());
        IntentTaskRequest request;
        request.title = QStringLiteral("Once");
        request.uid = QStringLiteral("SAME-UID-1");
        int successes = 0;
        QString identifier;
        const auto finish = [&](bool ok, const QString &id, const QString &) {
            successes += ok ? 1 : 0;
            identifier = id;
        };
        StoreWriter::shared().addTaskFromIntent(request, finish);
        StoreWriter::shared().addTaskFromIntent(request, finish);
        QCOMPARE(successes, 2);
        QCOMPARE(identifier, QStringLiteral("SAME-UID-1"));
        QCOMPARE(session.fixture().fileCount(QStringLiteral("home/inbox")) +
                     session.fixture().fileCount(QStringLiteral("home/work")),
                 7 + 1);
    }

    void runQuickActionAnswers()
    {
        ActionSession session(sundayMorning());
        JVDBTestAccess(JVDB::shared()).quickActions() = {
            QVariantMap{{"identifier", "qa-1"},
                        {"title", "Make urgent"},
                        {"actions", QVariantList{QVariantMap{{"type", 4}, {"detailType", 1}}}}}};
        {
            RunQuickActionIntentHandler handler;
            Answers answers;
            handler.handle({{"task", "task-milk"}, {"quickAction", "Nope"}}, answers.completion());
            QVERIFY(answers.one());
            QCOMPARE(answers.last().error, std::optional<QString>(QStringLiteral("Not Found")));
        }
        {
            // The task is looked for first: a missing task is retried before anything else.
            RunQuickActionIntentHandler handler;
            Answers answers;
            handler.handle({{"task", "gone"}, {"quickAction", "Nope"}}, answers.completion());
            session.advance(4.9);
            QVERIFY(answers.responses.isEmpty());
            session.advance(0.2);
            QVERIFY(answers.one());
            QCOMPARE(answers.last().error,
                     std::optional<QString>(QStringLiteral("Something went wrong.")));
        }
        {
            RunQuickActionIntentHandler handler;
            Answers answers;
            handler.handle({{"task", "task-milk"}, {"quickAction", "Make urgent"}},
                           answers.completion());
            QVERIFY(answers.one());
            QCOMPARE(answers.last().code, IntentResponseCode::Success);
            QCOMPARE(answers.last().task->identifier, QStringLiteral("task-milk"));
            session.advance(0.5);
            QCOMPARE(itemLine(session.inboxFile("SUMMARY:Buy milk"), "PRIORITY"),
                     QStringLiteral("PRIORITY:1"));
        }
    }

    void openListAnswersWithTheActivity_data()
    {
        QTest::addColumn<QVariantMap>("intent");
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::addColumn<int>("viewState");
        QTest::newRow("list, no view")
            << QVariantMap{{"list", "L1"}} << QVariantMap{{"list", "L1"}, {"view", 9}} << -1;
        QTest::newRow("month") << QVariantMap{{"view", 4}} << QVariantMap{{"view", 13}} << 3;
        QTest::newRow("board by tag is 23") << QVariantMap{{"list", "L2"}, {"view", 8}}
                                            << QVariantMap{{"list", "L2"}, {"view", 23}} << 13;
        QTest::newRow("a view out of range is none")
            << QVariantMap{{"view", 9}} << QVariantMap{{"view", 9}} << -1;
    }

    void openListAnswersWithTheActivity()
    {
        QFETCH(QVariantMap, intent);
        QFETCH(QVariantMap, userInfo);
        QFETCH(int, viewState);
        int routedView = -2;
        const IntentResponse response =
            handleOpenList(intent, [&](const std::optional<QString> &, std::optional<int> view) {
                routedView = view.value_or(-1);
                return true;
            });
        QCOMPARE(response.code, IntentResponseCode::ContinueInApp);
        QCOMPARE(response.userActivity, userInfo);
        QCOMPARE(routedView, viewState);
    }

    void listOptionsNameEveryListWithAnIdentifier()
    {
        ActionSession session(sundayMorning());
        const QVariantList options = IntentOptions::listOptions();
        QVERIFY(!options.isEmpty());
        for (const QVariant &option : options)
            QVERIFY(!option.toMap().value("identifier").toString().isEmpty());
    }

    void parametersAreReadLeniently()
    {
        QCOMPARE(intentResponseCodeFromRaw(7), std::nullopt);
        QCOMPARE(intentResponseCodeFromRaw(6), IntentResponseCode::FailureRequiringAppLaunch);
        QCOMPARE(IntentParameters::enumeration({{"priority", 5}}, "priority", 5), 0);
        QCOMPARE(IntentParameters::zeroOrOne({{"isCompleted", 2}}, "isCompleted"), std::nullopt);
        QVERIFY(!IntentParameters::dateComponentsFromText("2026-02-30"));
        QVERIFY(!IntentParameters::dateComponentsFromText("2026-05-02 10:00"));
        const auto timed = IntentParameters::dateComponentsFromText("2026-05-02T10:30");
        QVERIFY(timed && timed->hour == 10 && timed->minute == 30);
        QVERIFY(IntentParameters::dateComponentsFromText("2026-05-02")->isDateOnly());
    }
};

JV_TEST_MAIN(TestIntentHandlers)
#include "tst_intenthandlers.moc"
