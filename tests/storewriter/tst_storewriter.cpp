// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_storewriter_support.h"

#include "itemstore/AppLifecycleServices.h"
#include "model/ListDictionary.h"
#include "platform/DateConversion.h"

using namespace jv;
using namespace jv::test;

namespace {

// Checks the writing side of the store against a folder tree of .ics files: commits and their
// failure alerts, the deletion of completed tasks, and the life of reminder lists. Apart from the
// test without a connection and the one of the cut-off arithmetic, a test opens a WriterSession on
// the "basic" data at a fixed Sunday, makes its request, and compares the files, the records in
// the shared JVDB or the alerts logged. The objects under test are shared by the whole process, so
// init() resets them beforehand. Logs are created before the call they observe, and alerts are
// counted after advancing the session, because they come with a delay.
const QString kInbox = QStringLiteral("home/inbox:reminders");
const QString kWork = QStringLiteral("home/work:reminders");

// The fixed "now" of the sessions, 15 March 2026 at 10:30. The expected cut-offs of the deletion
// tests are worked out from this date, so changing it changes which completed tasks they delete.
QDateTime sundayMorning()
{
    return localTime(2026, 3, 15, 10, 30);
}

// Fills in only the calendar and the title. The item identifier stays empty, which marks the
// reminder as not yet saved; the test without a connection relies on that.
calstore::Reminder newReminder(const QString &calendar, const QString &title)
{
    calstore::Reminder reminder;
    reminder.calendarIdentifier = calendar;
    reminder.title = title;
    return reminder;
}

// Gives an accent colour that can be recognised in a written file: the parts e6, 51 and 00 come
// back as "#E65100" in subtasksBecomeAList().
class OrangeTheme : public DefaultAppLifecycleServices
{
public:
    QColor appColor() const override { return QColor(0xe6, 0x51, 0x00); }
};

// Finds the record of one plain list, skipping entries of other types even if their identifier
// matches. The pointer leads into the shared lists array itself, so it is good only until that
// array changes; after an update, call this again instead of keeping the old pointer. Gives null
// if there is no such list.
const List *singleList(const QString &identifier)
{
    for (const List &list : std::as_const(JVDB::shared().listsArray())) {
        if (list.type == ListType::Single && list.identifier == identifier)
            return &list;
    }
    return nullptr;
}

// Reads the titles from the files rather than from the store, so a deletion counts only once it
// has reached the disk. The result is sorted, which frees the expected lists from file names and
// their order, but means that they must be written alphabetically.
QStringList remainingTitles(const QString &folder)
{
    QStringList titles;
    const QMap<QString, QByteArray> files = icsFiles(folder);
    for (const QByteArray &content : files) {
        // The lines come back whole, name included. Taking everything from the first colon on
        // keeps colons inside a title: "SUMMARY:Call: Ann" gives "Call: Ann".
        const QStringList summaries = linesNamed(content, QStringLiteral("SUMMARY"));
        for (const QString &line : summaries)
            titles << line.section(QLatin1Char(':'), 1);
    }
    titles.sort();
    return titles;
}

} // namespace

class TestStoreWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    // Qt Test runs this before each test function and, for a test with data, before each row, so
    // that a row which deletes tasks leaves nothing behind in the shared objects for the next one.
    void init()
    {
        ItemStoreInstances::reset();
        clearStoredSettings();
    }

    // --- the core: commits and the failure alert

    void withoutAConnectionNothingIsWrittenOrReported()
    {
        AlertLog alerts;
        StoreWriter &edit = StoreWriter::shared();
        QVERIFY(!StoreBridge::shared().eventStore());
        // Without an event store there is nothing to commit, and that counts as success: a false
        // here would stand for a failure, which is what the alert is for.
        QVERIFY(edit.commit());
        QVERIFY(!edit.newReminderInDefaultList());
        calstore::Reminder reminder = newReminder(kInbox, QStringLiteral("Nowhere"));
        edit.saveReminder(reminder);
        // An identifier is handed out by a save that took place, so an empty one shows that the
        // reminder went nowhere.
        QVERIFY(reminder.calendarItemIdentifier.isEmpty());
        // There is no session to advance here, so the test waits in real time, longer than the 0.2
        // s after which a requested alert would appear.
        QTest::qWait(300);
        QCOMPARE(alerts.count(), 0);
    }

    // Stages a reminder while the folder can still be written, and only then locks the folder, so
    // that the failure comes from commit() and not from the staging. The alert is due 0.2 s after
    // the failure: none at 0.15 s, one at 0.15 + 0.06 = 0.21 s.
    void aReadOnlyFolderFailsTheCommitWithOneAlertAndARefetch()
    {
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        AlertLog alerts;
        NotificationLog log;
        const QString inbox = session.vdir().path(QStringLiteral("home/inbox"));
        const QMap<QString, QByteArray> before = icsFiles(inbox);
        calstore::Reminder reminder = newReminder(kInbox, QStringLiteral("Blocked"));
        QVERIFY(session.store().saveReminder(reminder, false).ok());
        // Permissions do not bind on some systems or for some users, for instance an
        // administrator. The commit would then succeed and prove nothing, so the test asks whether
        // the lock took hold and skips itself otherwise.
        ReadOnlyFolder readOnly(inbox);
        if (!readOnly.isReadOnly())
            QSKIP("this file system cannot make a folder read-only");

        QVERIFY(!StoreWriter::shared().commit());
        session.advance(0.15);
        QCOMPARE(alerts.count(), 0);
        // Something staged elsewhere is dropped by the reset that comes with the alert.
        calstore::Reminder staged = newReminder(kWork, QStringLiteral("Staged"));
        QVERIFY(session.store().saveReminder(staged, false).ok());
        // Taken just before the alert falls due, so that a rise can only come from the refetch
        // that goes with it and not from fetches made while the session was opened.
        const int fetchesBefore = log.fetchesStarted();
        session.advance(0.06);
        QCOMPARE(alerts.count(), 1);
        const StoreFailureAlertContent &alert = alerts.alerts().first();
        QCOMPARE(alert.kind, StoreFailureAlertContent::Kind::StoreFailure);
        QCOMPARE(alert.messageText, QStringLiteral("Jorvane"));
        QCOMPARE(alert.informativeText, QStringLiteral("Something went wrong. Please try again"));
        QCOMPARE(alert.buttonTitle, QStringLiteral("OK"));
        QCOMPARE(alert.imageName, QStringLiteral("AboutIcon"));
        QVERIFY(log.fetchesStarted() > fetchesBefore);
        // Both the reminder that failed and the one staged in the other list are gone from the
        // store. Otherwise the next commit would try the failed one again.
        QVERIFY(!session.store().hasUncommittedChanges());
        QCOMPARE(icsFiles(inbox), before);

        // A further second shows that one failure leads to one alert and is not reported again.
        session.advance(1.0);
        QCOMPARE(alerts.count(), 1);
    }

    // Each request restarts the delay. They fall at 0, 0.1 and 0.2 s and the loop ends at 0.3 s;
    // at 0.35 s the last is only 0.15 s old, so nothing shows, and at 0.45 s the alert due at 0.4
    // s has come.
    void requestsWithinTheWindowGiveOneAlert()
    {
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        AlertLog alerts;
        // Three requests 0.1 s apart, from any thread: one alert, 0.2 s after the last.
        for (int i = 0; i < 3; ++i) {
            QThreadPool::globalInstance()->start(
                [] { StoreWriter::shared().showEventStoreFailedAlert(); });
            // The request has to be made before time moves on. Without this wait, the worker could
            // run after the advance, and the intervals between the requests would no longer be 0.1
            // s.
            QThreadPool::globalInstance()->waitForDone();
            session.advance(0.1);
        }
        session.advance(0.05);
        QCOMPARE(alerts.count(), 0);
        session.advance(0.1);
        QCOMPARE(alerts.count(), 1);
        session.advance(1.0);
        QCOMPARE(alerts.count(), 1);
    }

    // The kinds have a delay each, so repeating one does not hold back the other. The store
    // failure, requested at 0, is due at 0.2 s; the list alert, repeated at 0.1 s, is due at 0.3
    // s. At 0.25 s only the former has come, at 0.35 s both have.
    void theTwoAlertKindsDebounceSeparately()
    {
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        AlertLog alerts;
        StoreWriter &edit = StoreWriter::shared();
        edit.showEventStoreFailedAlert();
        edit.showListBugAlert(QStringLiteral("The calendar “Work” is read-only"));
        session.advance(0.1);
        edit.showListBugAlert(QStringLiteral("The calendar “Work” is read-only"));
        session.advance(0.15);
        QCOMPARE(alerts.count(StoreFailureAlertContent::Kind::StoreFailure), 1);
        QCOMPARE(alerts.count(StoreFailureAlertContent::Kind::ListDeletion), 0);
        session.advance(0.1);
        QCOMPARE(alerts.count(StoreFailureAlertContent::Kind::ListDeletion), 1);
        // What failed here, in this program's words, with the store's own error.
        QCOMPARE(alerts.alerts().last().informativeText,
                 QStringLiteral("The list could not be deleted. The calendar “Work” is "
                                "read-only"));
    }

    // Refusals for good within the debounce window give one message naming each file once;
    // a later one gives its own.
    void refusedWritesOfABurstGiveOneMessage()
    {
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        AlertLog alerts;
        StoreFailureAlert &alert = StoreFailureAlert::shared();
        const QString first = QStringLiteral("“/vdir/home/tasks/a.ics” is read-only");
        const QString second =
            QStringLiteral("“/vdir/home/tasks/b.ics” is a link to “/elsewhere/b.ics”; "
                           "files reached through a link are not changed");
        alert.requestRefusedWrite(first);
        session.advance(0.1);
        alert.requestRefusedWrite(second);
        // Repeats a message already waiting. It restarts the delay but adds no second line, and
        // the file keeps its place, which is why the expected text has "first" before "second".
        alert.requestRefusedWrite(first);
        session.advance(0.1);
        QCOMPARE(alerts.count(), 0);
        // The last request was made at 0.1 s, so the message is due at 0.3 s: not there at 0.2 s,
        // there at 0.4 s.
        session.advance(0.2);
        QCOMPARE(alerts.count(StoreFailureAlertContent::Kind::RefusedWrite), 1);
        QCOMPARE(alerts.alerts().last().informativeText,
                 QStringLiteral("A change could not be saved and was undone.\n") + first +
                     QLatin1Char('\n') + second);
        session.advance(5);
        QCOMPARE(alerts.count(), 1);
        // The same file is named again after its message was shown. It has to be reported anew,
        // and without the other file, so the collected messages must be emptied once they are
        // shown.
        alert.requestRefusedWrite(second);
        session.advance(0.3);
        QCOMPARE(alerts.count(), 2);
        QCOMPARE(alerts.alerts().last().informativeText,
                 QStringLiteral("A change could not be saved and was undone.\n") + second);
    }

    void aRefusedSavePrintsOneLineAndRaisesNoAlert()
    {
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        AlertLog alerts;
        calstore::Reminder reminder =
            newReminder(QStringLiteral("home/nowhere:reminders"), QStringLiteral("Lost"));
        // The expectation has to be set before the call that prints. It also makes the test fail
        // if no warning matching the pattern arrives, so it checks the message and does not merely
        // hide it.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Calendar store: .*nowhere")));
        StoreWriter::shared().saveReminder(reminder);
        session.advance(1.0);
        QCOMPARE(alerts.count(), 0);
    }

    // saveReminder() commits by itself: no commit() follows, yet the store has nothing pending and
    // the file is there. Without a setting, the new reminder goes to the inbox.
    void savedRemindersCommitAtOnce()
    {
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        std::optional<calstore::Reminder> reminder =
            StoreWriter::shared().newReminderInDefaultList();
        QVERIFY(reminder);
        QCOMPARE(reminder->calendarIdentifier, kInbox);
        reminder->title = QStringLiteral("From the Services menu");
        StoreWriter::shared().saveReminder(*reminder);
        QVERIFY(!session.store().hasUncommittedChanges());
        QVERIFY(!icsWith(session.vdir().path("home/inbox"), "SUMMARY:From the Services menu")
                     .isEmpty());

        // The list for new tasks of the defaults wins over the store's first list.
        JVUser::shared().setValue(
            SettingsKey::jvNewTaskDefault,
            QVariantMap{{QStringLiteral("list"), session.listIdentifier(kWork)}});
        QCOMPARE(StoreWriter::shared().newReminderInDefaultList()->calendarIdentifier, kWork);
    }

    // --- deleting completed tasks

    void completedCutOffs_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("index");
        QTest::addColumn<QDate>("cutOff");
        QTest::newRow("last month's first") << QDate(2026, 5, 15) << 0 << QDate(2026, 4, 1);
        QTest::newRow("three months") << QDate(2026, 5, 15) << 1 << QDate(2026, 2, 15);
        QTest::newRow("new year") << QDate(2026, 5, 15) << 2 << QDate(2026, 1, 1);
        // The previous month of January lies in the year before, so 20 January 2026 must give 1
        // December 2025.
        QTest::newRow("january into december") << QDate(2026, 1, 20) << 0 << QDate(2025, 12, 1);
        QTest::newRow("2 january") << QDate(2026, 1, 2) << 2 << QDate(2026, 1, 1);
        QTest::newRow("no such entry") << QDate(2026, 5, 15) << 3 << QDate();
    }

    void completedCutOffs()
    {
        QFETCH(QDate, today);
        QFETCH(int, index);
        QFETCH(QDate, cutOff);
        // The current day is passed in, so this needs neither a session nor a clock. The result
        // must be the start of a day, since it is compared with a time and not only with a date.
        const std::optional<QDateTime> result =
            StoreWriter::completedTasksCutOff(index, today.startOfDay());
        QCOMPARE(result.has_value(), cutOff.isValid());
        if (result)
            QCOMPARE(*result, cutOff.startOfDay());
    }

    // Seen from 15 March 2026, the indexes 0, 1 and 2 mean 1 February 2026, 15 December 2025 and 1
    // January 2026. "Old errand" goes with the first but survives the other two, while "Renewed
    // passport" goes with all three. "Buy milk" and "Quarterly report" are not completed and stay
    // whatever the cut-off is.
    void completedTasksBeforeACutOffGo_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("inbox");
        QTest::addColumn<QStringList>("work");
        const QStringList allInbox{"Buy milk", "Old errand", "Recent errand"};
        const QStringList allWork{"Filed invoices", "Quarterly report", "Renewed passport"};
        QTest::newRow("first of February") << 0 << QStringList{"Buy milk", "Recent errand"}
                                           << QStringList{"Filed invoices", "Quarterly report"};
        QTest::newRow("15 December")
            << 1 << allInbox << QStringList{"Filed invoices", "Quarterly report"};
        QTest::newRow("1 January")
            << 2 << allInbox << QStringList{"Filed invoices", "Quarterly report"};
        QTest::newRow("no cut-off") << 7 << allInbox << allWork;
    }

    void completedTasksBeforeACutOffGo()
    {
        QFETCH(int, index);
        QFETCH(QStringList, inbox);
        QFETCH(QStringList, work);
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        NotificationLog log;
        StoreWriter::shared().deleteCompletedTasksOlderThan(index);
        session.advance(1.0);
        QCOMPARE(remainingTitles(session.vdir().path("home/inbox")), inbox);
        QCOMPARE(remainingTitles(session.vdir().path("home/work")), work);
        // An index without a cut-off must stop before the store is touched, so not even a fetch
        // may start; the other rows delete something and have to fetch again.
        QCOMPARE(log.fetchesStarted() > 0, index != 7);
    }

    // A hidden list keeps its completed tasks: all three files of the work list stay, although two
    // of them are completed. The caches are cleared after the exclusion is set, because the
    // selection may have been worked out before.
    void allCompletedTasksOfTheShownListsGo()
    {
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        JVDB &store = JVDB::shared();
        JVDBTestAccess(store).calendars().excludedLists = {session.listIdentifier(kWork)};
        store.clearCalendarCaches();
        StoreWriter::shared().deleteAllCompletedTasks();
        session.advance(1.0);
        QCOMPARE(remainingTitles(session.vdir().path("home/inbox")), QStringList{"Buy milk"});
        QCOMPARE(remainingTitles(session.vdir().path("home/work")).size(), 3);
    }

    // "No list selected" must not be mistaken for "no restriction", which would delete the
    // completed tasks of every list. isNone() confirms that the selection really is the empty one
    // before the deletion is asked for.
    void withEveryListHiddenNothingIsDeleted()
    {
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        JVDB &store = JVDB::shared();
        JVDBTestAccess(store).calendars().excludedLists.clear();
        const QList<calstore::Calendar> all = *store.getAllRemindersLists();
        for (const calstore::Calendar &calendar : all)
            JVDBTestAccess(store).calendars().excludedLists
                << session.listIdentifier(calendar.calendarIdentifier);
        store.clearCalendarCaches();
        QVERIFY(store.selectedRemindersLists()->isNone());
        StoreWriter::shared().deleteAllCompletedTasks();
        session.advance(1.0);
        QCOMPARE(remainingTitles(session.vdir().path("home/inbox")).size(), 3);
        QCOMPARE(remainingTitles(session.vdir().path("home/work")).size(), 3);
    }

    // Here age plays no part: "Filed invoices", which outlives each cut-off above, goes too, and
    // only the open task of that list is left.
    void completedTasksOfOneListGo()
    {
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        StoreWriter::shared().deleteCompletedTasksInList(
            *session.store().calendarWithIdentifier(kWork));
        session.advance(1.0);
        QCOMPARE(remainingTitles(session.vdir().path("home/work")),
                 QStringList{"Quarterly report"});
        QCOMPARE(remainingTitles(session.vdir().path("home/inbox")).size(), 3);
    }

    // --- reminder lists

    void aListIsCreatedRenamedRecolouredAndDeleted()
    {
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        AlertLog alerts;
        StoreWriter &edit = StoreWriter::shared();
        // A new list needs a source to be created in; borrowing that of the inbox puts it in the
        // same place as the existing lists.
        const calstore::Source source = session.store().calendarWithIdentifier(kInbox)->source;
        ListOptions options;
        options.icon = 7;
        options.sorts = QStringList{QStringLiteral("dateA")};
        options.defaultView = 2;

        const std::optional<calstore::Calendar> created =
            edit.addList(QStringLiteral("Garden"), QColor(0x55, 0x8b, 0x2f), source, options);
        QVERIFY(created);
        // A calendar identifier is a folder and a component joined by a colon, so the part before
        // the colon is the path: "home/work:reminders" gives "home/work".
        const QString folder = session.vdir().path(created->calendarIdentifier.section(':', 0, 0));
        QCOMPARE(readFile(folder + "/displayname"), QByteArray("Garden"));
        // Only the first seven characters, "#" and six digits, are compared, so whatever follows
        // the colour in the file does not matter.
        QCOMPARE(readFile(folder + "/color").left(7), QByteArray("#558B2F"));
        const QString identifier = session.listIdentifier(created->calendarIdentifier);
        QVERIFY(!identifier.isEmpty());
        const List *list = singleList(identifier);
        QVERIFY(list);
        QCOMPARE(list->title, QStringLiteral("Garden"));
        QCOMPARE(list->icon, 7);
        QCOMPARE(list->defaultView, 2);
        QCOMPARE(list->sorts, options.sorts);
        QVERIFY(JVDB::shared().calendarMaps().connectedLists.contains(identifier));

        // The calendar check recognises the new calendar by its description.
        session.session().refresh();
        QCOMPARE(session.listIdentifier(created->calendarIdentifier), identifier);

        options.icon = 3;
        edit.updateList(*created, QStringLiteral("Errands"), QColor(0x1e, 0x88, 0xe5), options);
        QCOMPARE(readFile(folder + "/displayname"), QByteArray("Errands"));
        QCOMPARE(readFile(folder + "/color").left(7), QByteArray("#1E88E5"));
        // The record is looked up afresh, as the pointer taken before the update may no longer be
        // good.
        QCOMPARE(singleList(identifier)->title, QStringLiteral("Errands"));
        QCOMPARE(singleList(identifier)->icon, 3);
        QCOMPARE(JVDB::shared().calendarMaps().connectedLists.value(identifier).value("colorHash"),
                 QStringLiteral("1E88E5"));

        // A colour that cannot be had keeps the old one; the title still changes.
        edit.updateList(*session.store().calendarWithIdentifier(created->calendarIdentifier),
                        QStringLiteral("Chores"), QColor(), options);
        // The calendar for this second update was read from the store again, because "created"
        // still carries the title and colour from the time of its creation.
        QCOMPARE(readFile(folder + "/displayname"), QByteArray("Chores"));
        QCOMPARE(readFile(folder + "/color").left(7), QByteArray("#1E88E5"));

        edit.deleteList(created->calendarIdentifier);
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(!session.store().calendarWithIdentifier(created->calendarIdentifier));
        // The list record goes with the sidebar's own clean-up, not here.
        session.advance(1.0);
        QCOMPARE(alerts.count(), 0);
    }

    void deletingAnUnknownListOnlyMarksTheCacheFiles()
    {
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        AlertLog alerts;
        // Cleared first, so that finding the flag set afterwards proves that deleteList() set it,
        // even though there was no calendar to delete.
        JVDBTestAccess().refresh().needFileSave = false;
        StoreWriter::shared().deleteList(QStringLiteral("home/gone:reminders"));
        QVERIFY(JVDB::shared().refreshFlags().needFileSave);
        QVERIFY(QFileInfo::exists(session.vdir().path("home/inbox")));
        session.advance(1.0);
        QCOMPARE(alerts.count(), 0);
    }

    // The list record must not run ahead of the store: if the calendar cannot be written, the
    // record keeps its title too, or the two would disagree. Waiting 0.3 s takes the test past the
    // delay of the alert.
    void aRefusedListChangeLeavesTheRecordAndAlerts()
    {
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        AlertLog alerts;
        const QString identifier = session.listIdentifier(kWork);
        ReadOnlyFolder readOnly(session.vdir().path(QStringLiteral("home/work")));
        if (!readOnly.isReadOnly())
            QSKIP("this file system cannot make a folder read-only");
        StoreWriter::shared().updateList(*session.store().calendarWithIdentifier(kWork),
                                         QStringLiteral("Renamed"), QColor(Qt::black),
                                         ListOptions());
        QCOMPARE(singleList(identifier)->title, QStringLiteral("Work"));
        QCOMPARE(readFile(session.vdir().path("home/work/displayname")), QByteArray("Work"));
        session.advance(0.3);
        QCOMPARE(alerts.count(StoreFailureAlertContent::Kind::StoreFailure), 1);
    }

    void subtasksBecomeAList()
    {
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        NotificationLog log;
        // Has to be in place before the list is made, since the colour is asked for at that point.
        // It is taken out again below so that later tests do not get orange lists.
        AppLifecycleServices::install(std::make_shared<OrangeTheme>());
        JVItem task;
        task.title = QStringLiteral("Trip");
        task.realNotes = QStringLiteral("Pack light");
        task.subtasks = {Subtask(QStringLiteral("Tickets"), true),
                         Subtask(QStringLiteral("Hotel"), false)};
        const QString identifier = StoreWriter::shared().makeListFromSubtasks(task);
        QVERIFY(!identifier.isEmpty());
        const List *list = singleList(identifier);
        QVERIFY(list);
        QCOMPARE(list->title, QStringLiteral("Trip"));
        QCOMPARE(list->memo, QStringLiteral("Pack light"));
        QCOMPARE(log.count(QStringLiteral("RefreshWithTableRefreshNotification")), 1);

        const std::optional<calstore::Calendar> calendar =
            JVDB::shared().calendarForListIdentifier(identifier);
        QVERIFY(calendar);
        QCOMPARE(calendar->title, QStringLiteral("Trip"));
        const QString folder = session.vdir().path(calendar->calendarIdentifier.section(':', 0, 0));
        // The titles are sorted by the helper, so "Hotel" comes first although "Tickets" is the
        // first subtask.
        QCOMPARE(remainingTitles(folder), (QStringList{"Hotel", "Tickets"}));
        // The list takes the theme's accent colour.
        QCOMPARE(readFile(folder + "/color").left(7), QByteArray("#E65100"));
        AppLifecycleServices::install(nullptr);
        // Completion states do not come along.
        for (const QByteArray &content : icsFiles(folder))
            QVERIFY(!content.contains("STATUS:COMPLETED"));

        session.advance(1.0);
        // After the delayed work has run, the calendar must still belong to the record made for
        // it. Another identifier would mean that a second record had been created for the same
        // calendar.
        QCOMPARE(session.listIdentifier(calendar->calendarIdentifier), identifier);
    }

    // No subtasks is not an error: the list and its calendar are made all the same, and the
    // calendar holds no items.
    void aTaskWithoutSubtasksBecomesAnEmptyList()
    {
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        JVItem task;
        task.title = QStringLiteral("Someday");
        const QString identifier = StoreWriter::shared().makeListFromSubtasks(task);
        const std::optional<calstore::Calendar> calendar =
            JVDB::shared().calendarForListIdentifier(identifier);
        QVERIFY(calendar);
        QVERIFY(icsFiles(session.vdir().path(calendar->calendarIdentifier.section(':', 0, 0)))
                    .isEmpty());
    }
};

// The generated .moc file is included below because a class with Q_OBJECT is defined in this
// source file and not in a header.
JV_TEST_MAIN(TestStoreWriter)
#include "tst_storewriter.moc"
