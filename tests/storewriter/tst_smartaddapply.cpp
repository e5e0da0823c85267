// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_storewriter_support.h"

#include "actions/SmartAdd.h"
#include "itemstore/EditTransactionServices.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/SmartAddServices.h"
#include "model/DefaultSmartAddRules.h"
#include "platform/DateConversion.h"

using namespace jv;
using namespace jv::test;

namespace {

const QDateTime kNow = localTime(2026, 3, 15, 10, 30); // a Sunday
const QString kInbox = QStringLiteral("home/inbox:reminders");
const QString kWork = QStringLiteral("home/work:reminders");

// The edit transactions as far as Smart Add hands them a new task.
class RecordingEdits : public DefaultEditTransactionServices
{
public:
    // Keeps a copy of the item as Smart Add handed it over, then gives back the prepared
    // identifier. Nothing is saved here, so the tests see the item before any editing code could
    // change it.
    QString addNewTask(JVItem &item, const QString &title) override
    {
        added.append(item);
        titles.append(title);
        return answer;
    }
    QList<JVItem> added;
    QStringList titles;
    // What the caller takes for the saved task's identifier. Emptying it plays a save that failed.
    QString answer = QStringLiteral("SAVED-1");
};

class SoundLog : public DefaultNotificationServices
{
public:
    // Collects the effect numbers in order, so a test can check both which sound was played and
    // that none was.
    void soundEffect(int effect) override { effects.append(effect); }
    QList<int> effects;
};

// A scan that always reports a code rule whose text is not in the title, or a word rule
// without a word whose one-space cut is put back as one space.
class StuckScan : public SmartAdd
{
public:
    // Ignores the text and the rules it is given and reports one finding on each call. A caller
    // that scanned again for as long as something is found would never finish with it.
    void smartAddScan(const QString &, bool, const QList<QVariantMap> &,
                      const Report &report) override
    {
        ++scans;
        if (emptyWord)
            report(QStringLiteral(" "), {{"type", "0"}, {"resultType", "5"}, {"word", ""}}, true,
                   QString(), true);
        else
            report(QStringLiteral(" 9:99 "), {{"type", "1"}, {"resultType", "1"}, {"word", "h:m"}},
                   true, QStringLiteral("9:99"), true);
    }
    // Counts the calls across the whole test, so the second add is expected to bring it from 1 to
    // 2.
    int scans = 0;
    bool emptyWord = false;
};

// Zero seconds is the stored form of "no date" and is shown as a dash. A date without a time shows
// as 00:00, which is how the tables tell it from a timed one.
QString dateText(qint64 seconds)
{
    return seconds == 0
               ? QStringLiteral("-")
               : fromReferenceSeconds(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

class TestSmartAddApply : public QObject
{
    Q_OBJECT

    std::unique_ptr<WriterSession> m_session;
    // Shared with the installed service, so the test can read what was recorded and change the
    // answer while the writer uses the same object.
    std::shared_ptr<RecordingEdits> m_edits;
    std::shared_ptr<SoundLog> m_sounds;

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void init()
    {
        // Must come first, as the rest of this method builds on a clean state. Clearing the
        // settings after the rules had been stored would leave the scanner with nothing to find.
        ItemStoreInstances::reset();
        clearStoredSettings();
        m_edits = std::make_shared<RecordingEdits>();
        m_sounds = std::make_shared<SoundLog>();
        EditTransactionServices::install(m_edits);
        NotificationServices::install(m_sounds);
        // The real scanner, so the tables test the scan and the use of its findings together. One
        // test replaces it.
        SmartAddServices::install(std::make_shared<SmartAdd>());
        m_session = std::make_unique<WriterSession>(QStringLiteral("basic"), kNow);
        JVUser::shared().setValue(SettingsKey::v3SmartAddRules, defaultSmartAddRules());
    }

    void cleanup()
    {
        // The session goes before the services, so nothing it still does while closing finds them
        // missing.
        m_session.reset();
        EditTransactionServices::install(nullptr);
        NotificationServices::install(nullptr);
        SmartAddServices::install(nullptr);
    }

    void textsWithTheDefaultRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("priority");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("notes");
        // Space at both ends is trimmed even if no rule matches.
        QTest::newRow("spaces at the ends") << " buy milk  "
                                            << "buy milk" << kInbox << 0 << "-"
                                            << "-"
                                            << "";
        QTest::newRow("no rule") << "buy milk"
                                 << "buy milk" << kInbox << 0 << "-"
                                 << "-"
                                 << "";
        // A day without a time gives a due date at midnight and an alert at 09:00 on that day.
        QTest::newRow("a day at the end") << "buy milk tomorrow"
                                          << "buy milk" << kInbox << 0 << "2026-03-16 00:00"
                                          << "2026-03-16 09:00"
                                          << "";
        // Words match without regard to case, and the rest of the title keeps its own capitals.
        QTest::newRow("a day at the start, in capitals")
            << "Tomorrow call Anna"
            << "call Anna" << kInbox << 0 << "2026-03-16 00:00"
            << "2026-03-16 09:00"
            << "";
        // Cutting the word would leave a task without a title, so the text is kept and the word
        // has no effect: there is no due date either.
        QTest::newRow("a word that is the whole text") << "tomorrow"
                                                       << "tomorrow" << kInbox << 0 << "-"
                                                       << "-"
                                                       << "";
        // Two marks give the middle priority, 5. The next row has the same marks at the end, where
        // they are plain text.
        QTest::newRow("priority at the start") << "!! call mom"
                                               << "call mom" << kInbox << 5 << "-"
                                               << "-"
                                               << "";
        QTest::newRow("priority only at the start") << "call mom !!"
                                                    << "call mom !!" << kInbox << 0 << "-"
                                                    << "-"
                                                    << "";
        // Two findings make one date: tomorrow gives the 16th and noon gives 12:00. Once there is
        // a time, the alert is at that time and no longer at 09:00.
        QTest::newRow("a day in the middle and a time at the end")
            << "lunch with Bob tomorrow noon"
            << "lunch with Bob" << kInbox << 0 << "2026-03-16 12:00"
            << "2026-03-16 12:00"
            << "";
        // The code is month before day, so 3/20 is 20 March, and 3pm becomes 15:00.
        QTest::newRow("date and time codes") << "dentist 3/20 3pm"
                                             << "dentist" << kInbox << 0 << "2026-03-20 15:00"
                                             << "2026-03-20 15:00"
                                             << "";
        // 10 March is five days before the test's today, so the year moves on to 2027 and the task
        // isn't overdue from the start.
        QTest::newRow("a past date is next year's") << "tax 3/10 9:30am"
                                                    << "tax" << kInbox << 0 << "2027-03-10 09:30"
                                                    << "2027-03-10 09:30"
                                                    << "";
        // The nearest Friday after Sunday the 15th is the 20th.
        QTest::newRow("a weekday") << "plan Friday"
                                   << "plan" << kInbox << 0 << "2026-03-20 00:00"
                                   << "2026-03-20 09:00"
                                   << "";
        // Today is a Sunday, but the word means the next one: 15 + 7 gives the 22nd.
        QTest::newRow("today's weekday is a week on")
            << "Sunday brunch"
            << "brunch" << kInbox << 0 << "2026-03-22 00:00"
            << "2026-03-22 09:00"
            << "";
        // Counts seven days from today, so it gives the 22nd here, not the first day of a calendar
        // week.
        QTest::newRow("next week") << "report next week"
                                   << "report" << kInbox << 0 << "2026-03-22 00:00"
                                   << "2026-03-22 09:00"
                                   << "";
        QTest::newRow("a list word") << "pay rent /work"
                                     << "pay rent" << kWork << 0 << "-"
                                     << "-"
                                     << "";
        // The word is cut because it has the shape of a list word, although no list has that name.
        // The task then goes to the default list.
        QTest::newRow("an unknown list word is cut") << "pay rent /garden"
                                                     << "pay rent" << kInbox << 0 << "-"
                                                     << "-"
                                                     << "";
        // The unknown /garden is cut too but doesn't undo the choice that /work made.
        QTest::newRow("two list words, the last known wins") << "/work pay rent /garden"
                                                             << "pay rent" << kWork << 0 << "-"
                                                             << "-"
                                                             << "";
        // The words leave the title and are joined by a space in the notes, in the order of the
        // text. The gap they leave in the title closes to a single space.
        QTest::newRow("notes words") << "email #boss about #budget"
                                     << "email about" << kInbox << 0 << "-"
                                     << "-"
                                     << "#boss #budget";
        // The line break doesn't split the text into two tasks, and the marks at the end stay, as
        // they do in a single line.
        QTest::newRow("several lines stay one task") << "shopping\neggs !!!"
                                                     << "shopping\neggs !!!" << kInbox << 0 << "-"
                                                     << "-"
                                                     << "";
        // Both occurrences are cut, the second one from the middle of the text, and the day is
        // still set once.
        QTest::newRow("the same word twice") << "today or today we go"
                                             << "or we go" << kInbox << 0 << "2026-03-15 00:00"
                                             << "2026-03-15 09:00"
                                             << "";
    }

    void textsWithTheDefaultRules()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, list);
        QFETCH(int, priority);
        QFETCH(QString, due);
        QFETCH(QString, alert);
        QFETCH(QString, notes);
        bool success = false;
        QString identifier;
        // The callback has run by the time the call returns, as the checks below read its results
        // without moving the clock.
        StoreWriter::shared().smartAddFromURL(text, false, [&](bool ok, const QString &id) {
            success = ok;
            identifier = id;
        });
        QCOMPARE(m_edits->added.size(), 1);
        // A reference into the recorder's list; it stays valid because this test adds no second
        // task.
        const JVItem &item = m_edits->added.first();
        QCOMPARE(m_edits->titles.first(), title);
        QCOMPARE(item.title, title);
        QVERIFY(item.isTask);
        // A new task has one identifier for both fields. It is the item's own and differs from
        // SAVED-1, which comes from the edit transactions.
        QCOMPARE(item.identifier, item.externalIdentifier);
        QCOMPARE(item.creationDateInt, toReferenceSeconds(kNow));
        QCOMPARE(item.calendarJVIdentifier, m_session->listIdentifier(list));
        QCOMPARE(item.priority, priority);
        QCOMPARE(dateText(item.dueDateInt), due);
        QCOMPARE(dateText(item.alertInt), alert);
        QCOMPARE(item.realNotes, notes);
        QVERIFY(success);
        QCOMPARE(identifier, QStringLiteral("SAVED-1"));
        // One sound for one added task. The test of a failed save expects none.
        QCOMPARE(m_sounds->effects, QList<int>{2});

        // The new task is in the published tasks at once.
        m_session->advance(0.1);
        // Looks for the item's own identifier, since SAVED-1 is known just to the recorder. The
        // task must show up in the published array after a tenth of a second.
        const auto published =
            std::find_if(JVDB::shared().tasksArray().cbegin(), JVDB::shared().tasksArray().cend(),
                         [&](const JVItem &task) { return task.identifier == item.identifier; });
        QVERIFY(published != JVDB::shared().tasksArray().cend());
    }

    void theDefaultDueDateWhenAskedFor()
    {
        // Day 0 at 17:45 is later today, so the expected due date is 15 March, 17:45.
        JVUser::shared().setValue(SettingsKey::jvNewTaskDefault, QVariantMap{{"list", ""},
                                                                             {"dueDate", 0},
                                                                             {"dueTime", "17:45"},
                                                                             {"startDate", -100},
                                                                             {"startTime", ""}});
        // The suffix is put behind the title after a space, and the priority and notes are taken
        // as given, without any word in the text. The record's due date is used because the last
        // option asks for it.
        StoreWriter::shared().addTasksFromText(QStringLiteral("water the plants"),
                                               {.titleSuffix = QStringLiteral("(weekly)"),
                                                .notes = QStringLiteral("Balcony too"),
                                                .priority = 9,
                                                .defaultDueDate = true},
                                               {});
        const JVItem &item = m_edits->added.first();
        QCOMPARE(item.title, QStringLiteral("water the plants (weekly)"));
        QCOMPARE(dateText(item.dueDateInt), QStringLiteral("2026-03-15 17:45"));
        QCOMPARE(item.priority, 9);
        QCOMPARE(item.realNotes, QStringLiteral("Balcony too"));
        // Without a list the list for new tasks is given.
        QCOMPARE(item.calendarJVIdentifier, m_session->listIdentifier(kInbox));
    }

    void aFailedSaveIsNoSuccess()
    {
        // An empty identifier is how the edit transactions report that the task was not saved.
        m_edits->answer.clear();
        int calls = 0;
        // Starts as true so that the check below passes only if the callback really reported
        // false.
        bool success = true;
        StoreWriter::shared().smartAddFromURL(QStringLiteral("lost task"), false,
                                              [&](bool ok, const QString &) {
                                                  ++calls;
                                                  success = ok;
                                              });
        // A failure must still be reported, and just once, as the caller has no other way to learn
        // of it.
        QCOMPARE(calls, 1);
        QVERIFY(!success);
        QVERIFY(m_sounds->effects.isEmpty());
    }

    void aLongTextIsCut()
    {
        // Has to be announced before the call. Qt Test also fails the test if the warning doesn't
        // come, so this checks that the cut is logged with the original length.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("5000 characters")));
        StoreWriter::shared().smartAddFromURL(QString(5000, QLatin1Char('w')), false, {});
        // The text is shortened to the limit and the task is still added, instead of being turned
        // away.
        QCOMPARE(m_edits->titles.first().size(), UrlSchemeTasks::kMaxTitleLength);
    }

    void aRuleThatCutsNothingEndsTheLoop()
    {
        // Takes the place of the scanner from init, and cleanup removes it. The test keeps its own
        // pointer so it can count scans and switch the finding.
        auto scan = std::make_shared<StuckScan>();
        SmartAddServices::install(scan);
        StoreWriter::shared().smartAddFromURL(QStringLiteral("call at 10:30"), false, {});
        // The reported " 9:99 " isn't in the text, so cutting it changes nothing. One scan shows
        // that the writer stops there and doesn't ask again.
        QCOMPARE(scan->scans, 1);
        QCOMPARE(m_edits->titles, QStringList{"call at 10:30"});

        // Now the reported text, one space, does occur, but a space is put back in its place and
        // the title stays the same. This counts as no progress too, and the finding's result is
        // dropped: the priority stays 0.
        scan->emptyWord = true;
        StoreWriter::shared().smartAddFromURL(QStringLiteral("call mom now"), false, {});
        QCOMPARE(scan->scans, 2);
        QCOMPARE(m_edits->titles.last(), QStringLiteral("call mom now"));
        QCOMPARE(m_edits->added.last().priority, 0);
    }

    void rulesOfAnotherShapeAreNoRules()
    {
        // The type is the number 0 here, while the rules are expected to have it as text, "0".
        // Such an entry isn't converted.
        JVUser::shared().setValue(
            SettingsKey::v3SmartAddRules,
            QVariantList{QVariantMap{{"type", 0}, {"resultType", "5"}, {"word", "urgent"}}});
        // With no usable rule left, the text below must come through whole, with "urgent" still in
        // the title.
        QVERIFY(SmartAddApplication::storedRules().isEmpty());
        StoreWriter::shared().smartAddFromURL(QStringLiteral("urgent fix"), false, {});
        QCOMPARE(m_edits->titles, QStringList{"urgent fix"});
    }

    void withoutAStoreNothingHappens()
    {
        // Closing the session isn't enough by itself; the shared instances are reset as well, so
        // the writer finds no store.
        m_session.reset();
        ItemStoreInstances::reset();
        int calls = 0;
        StoreWriter::shared().smartAddFromURL(QStringLiteral("nothing"), false,
                                              [&](bool, const QString &) { ++calls; });
        // The callback isn't called at all here, not even with false, unlike after a failed save.
        // A caller can't count on getting an answer when there is no store.
        QCOMPARE(calls, 0);
        QVERIFY(m_edits->added.isEmpty());
    }
};

JV_TEST_MAIN(TestSmartAddApply)
#include "tst_smartaddapply.moc"
