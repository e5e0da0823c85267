// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "VdirTestFiles.h"

#include "platform/AtomicFile.h"
#include "platform/calstore/CalendarStore.h"
#include "platform/calstore/IcsCodec.h"
#include "platform/calstore/IndexFile.h"
#include "platform/calstore/VdirLayout.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using namespace jv;
using namespace jv::calstore;
using namespace jv::test;

namespace {

// Builds a calendar text holding one task. The extra text goes in just before END:VTODO, so each
// of its lines has to bring its own line end; without one, the last property would run into
// END:VTODO. Either kind of line end will do, because crlf() brings the whole text to one form.
// With extra "PRIORITY:2\n" the task has the lines UID, DTSTAMP, SUMMARY and PRIORITY.
QByteArray vtodo(const QByteArray &uid, const QByteArray &summary, const QByteArray &extra = {})
{
    // The PRODID is that of a foreign client, so a test can check after a save that the file still
    // carries it and was not written anew from the record alone.
    return crlf("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Another client//EN\nBEGIN:VTODO\nUID:" +
                uid + "\nDTSTAMP:20260101T090000Z\nSUMMARY:" + summary + "\n" + extra +
                "END:VTODO\nEND:VCALENDAR\n");
}

// Builds a calendar text with one event whose start and end are wall-clock times in Europe/Berlin,
// written without a trailing Z: "20260505T103000" is half past ten in Berlin. No VTIMEZONE is
// included, so the reader has to resolve the zone by its name. As in vtodo(), extra lines need
// their own line ends.
QByteArray vevent(const QByteArray &uid, const QByteArray &summary, const QByteArray &start,
                  const QByteArray &end, const QByteArray &extra = {})
{
    return crlf(
        "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Another client//EN\nBEGIN:VEVENT\nUID:" + uid +
        "\nDTSTAMP:20260101T090000Z\nSUMMARY:" + summary + "\nDTSTART;TZID=Europe/Berlin:" + start +
        "\nDTEND;TZID=Europe/Berlin:" + end + "\n" + extra + "END:VEVENT\nEND:VCALENDAR\n");
}

// Gives the bytes on disk, past the store and whatever it keeps in memory. A file that cannot be
// opened reads as empty, the same as a file of length zero, so a test that cares about the
// difference compares with expected content or asks whether the file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Asks for the effective user, because that is the identity the kernel checks file access with.
// Tests that take permissions away to provoke a failure skip themselves when this is true, since
// the calls they expect to fail would succeed.
bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// Turns an asynchronous fetch into a blocking one: start receives the completion to hand to the
// store, and the event loop then runs until the completion was called or 20 seconds have passed.
// No value comes back both for a fetch that reported failure and for one that never answered; the
// second case leaves a warning in the log as well.
std::optional<QList<Reminder>>
waitFor(const std::function<void(CalendarStore::RemindersCompletion)> &start)
{
    // The flag and the result are shared with the completion instead of being locals captured by
    // reference. If the wait times out and the store answers later, the callback then still writes
    // to memory that exists.
    auto state = std::make_shared<std::pair<bool, std::optional<QList<Reminder>>>>();
    start([state](std::optional<QList<Reminder>> reminders) {
        state->first = true;
        state->second = std::move(reminders);
    });
    // qWaitFor handles events while it waits, which lets an answer that is delivered through this
    // thread's event loop arrive. A plain sleep would hold such an answer back until the timeout.
    if (!QTest::qWaitFor([&] { return state->first; }, 20000))
        qWarning("the fetch did not complete");
    return state->second;
}

// An empty calendar list asks for the reminders of all calendars. A failed fetch is turned into an
// empty list, so a test that has to tell failure from "nothing there" calls waitFor() itself, as
// reminderQueries() does.
QList<Reminder> fetchAll(CalendarStore &store, const QStringList &calendars = {})
{
    const auto reminders =
        waitFor([&](auto done) { store.fetchReminders(calendars, std::move(done)); });
    return reminders.value_or(QList<Reminder>());
}

// Sorted, so that comparisons do not depend on the order in which the files were read. Equal
// titles are all kept, which means a reminder listed twice still makes a comparison fail.
QStringList titles(const QList<Reminder> &reminders)
{
    QStringList list;
    for (const Reminder &reminder : reminders)
        list.append(reminder.title);
    list.sort();
    return list;
}

// Unlike titles(), this keeps the order the store gave. Comparisons with it therefore check the
// order of the occurrences in time too, for instance "Weekly", "Tuesday", "Weekly" for a series
// that surrounds a single event.
QStringList eventTitles(const QList<Event> &events)
{
    QStringList list;
    for (const Event &event : events)
        list.append(event.title);
    return list;
}

// Returns a copy of the first match, or nothing. Tests that use it give their reminders distinct
// titles, as a second one with the same title would never be returned.
std::optional<Reminder> findByTitle(const QList<Reminder> &reminders, const QString &title)
{
    for (const Reminder &reminder : reminders) {
        if (reminder.title == title)
            return reminder;
    }
    return std::nullopt;
}

// The identifiers stay in the store's order, so the lists in the tests also pin down how calendars
// are sorted, and a calendar that should not be listed shows up as an extra element.
QStringList calendarIds(const CalendarStore &store, EntityType kind)
{
    QStringList ids;
    for (const Calendar &calendar : store.calendars(kind))
        ids.append(calendar.calendarIdentifier);
    return ids;
}

// Counts as an item whatever VdirLayout::itemFiles() does, and reduces each path to its file name.
// Names that the layout code passes over, such as the mark and displayname files of a collection,
// do not disturb the counts in the tests.
QStringList icsFiles(const QString &folder)
{
    QStringList names;
    for (const QString &path : VdirLayout::itemFiles(folder))
        names.append(QFileInfo(path).fileName());
    return names;
}

} // namespace

// Runs each test against a store on a folder tree of its own. init() builds a root with one
// reminder list and one event calendar, the test adds files the way another client would, opens
// one or more stores on the root, and compares what they answer with the bytes on disk. Functions
// ending in _data supply rows to the function of the same name, and init() and cleanup() run
// around each row. A store lives inside the test body, so it has ended before cleanup() removes
// the folder.
class TestCalendarStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The root is a folder inside the temporary directory, not the directory itself. Tests can
    // thus put files outside the store, such as "outside.txt", which are still removed with
    // everything else.
    QString m_root;

    // ROOT/acc/tasks (reminders, our mark) and ROOT/acc/events (events, our mark).
    QString tasks() const { return m_root + "/acc/tasks"; }
    // Named with the suffix because "events" alone would read like the query of the store that
    // many tests call.
    QString eventsFolder() const { return m_root + "/acc/events"; }
    // A calendar identifier is the folder's path below the root, a colon and the kind. A folder
    // holding both kinds gives two calendars, for example "acc/both:reminders" and
    // "acc/both:events".
    static inline const QString kTasks = QStringLiteral("acc/tasks:reminders");
    static inline const QString kEvents = QStringLiteral("acc/events:events");

    // Opens a store on the test's root. Without watching, the store gets no notice of outside
    // changes and meets them when it is next asked; tests of the changed signal pass true. The
    // caller owns the store and can end it in mid-test with reset(), which the index tests need
    // because the index is on disk once the store has ended.
    std::unique_ptr<CalendarStore> open(bool watch = false)
    {
        CalendarStore::Options options;
        options.root = m_root;
        options.watch = watch;
        return std::make_unique<CalendarStore>(options);
    }

    // Makes a collection folder, with the mark file only when a kind is given and the displayname
    // file only when a title is given. Without a mark the content decides the kind, and without a
    // title the folder's name serves, as "locked" does in calendarPropertiesComeFromTheFolder().
    void makeCollection(const QString &folder, std::optional<EntityType> kind,
                        const QByteArray &title = {})
    {
        QDir().mkpath(folder);
        // An empty folder has no content to judge by and is listed as a reminder list, like
        // "synced/empty" in the classification test. The events collection starts out empty, so it
        // needs the mark to appear as an event calendar at all.
        if (kind)
            writeFile(folder + "/" + VdirLayout::kCollectionFile,
                      VdirLayout::marksText({kind, std::nullopt, false}));
        if (!title.isEmpty())
            writeFile(folder + "/displayname", title);
    }

private slots:
    // Qt Test calls this before each test function and before each row of a data-driven one, so no
    // row sees files left by the one before it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_root = m_dir->path() + "/calendars";
        makeCollection(tasks(), EntityType::Reminder, "Tasks");
        makeCollection(eventsFolder(), EntityType::Event, "Events");
    }

    // Runs after a failed or skipped test as well, so it cannot rely on the test having put
    // permissions back itself.
    void cleanup()
    {
        // Restore permissions so that the folder can be removed.
        QDirIterator it(m_dir->path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        // aReadOnlyFolderIsReported() leaves the task folder with mode 0500, and entries cannot be
        // deleted from a folder without write permission. This has to happen before the temporary
        // directory is reset, since its destructor does the deleting.
        while (it.hasNext())
            ::chmod(QFile::encodeName(it.next()), 0700);
        m_dir.reset();
    }

    // --- access and first use ---

    void firstUseCreatesOneListAndOneCalendar()
    {
        // init() has already filled the root, and the first-use setup is for an empty one. The
        // folder itself is made again at once, because a given root that does not exist is denied,
        // not created.
        QVERIFY(QDir(m_root).removeRecursively());
        QDir().mkpath(m_root);
        {
            // The inner scope ends this store before the next is opened, so the second one is a
            // real second start on what the first left on disk.
            auto store = open();
            QCOMPARE(store->calendars(EntityType::Reminder).size(), 1);
            QCOMPARE(store->calendars(EntityType::Event).size(), 1);
            QVERIFY(store->defaultCalendarForNewReminders());
            QVERIFY(store->defaultCalendarForNewEvents());
            QCOMPARE(store->sources().size(), 1);
        }
        // Not on every start: the root is no longer empty.
        auto again = open();
        // Still one list: a start that repeated the setup would have produced a second.
        QCOMPARE(again->calendars(EntityType::Reminder).size(), 1);
    }

    // A store made without options chooses its root itself, below XDG_DATA_HOME, and creates it.
    // This differs from a root named in the options, which has to exist already. The environment
    // of the test run has to supply the variable, and the count of one list comes from the same
    // first-use setup as in the test above.
    void defaultRootIsCreated()
    {
        CalendarStore store;
        QCOMPARE(store.authorizationStatus(EntityType::Reminder), AuthorizationStatus::Authorized);
        QVERIFY(store.rootPath().startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
        QCOMPARE(store.calendars(EntityType::Reminder).size(), 1);
    }

    // A root given by the caller that does not exist is an error that each way into the store has
    // to report in its own form: the status and the message, the callback of requestAccess(), a
    // fetch without a value, an empty event list, and an error code from a save. The store must
    // not create the folder on the way.
    void missingRootIsDenied()
    {
        CalendarStore::Options options;
        options.root = m_dir->path() + "/nowhere";
        CalendarStore store(options);
        QCOMPARE(store.authorizationStatus(EntityType::Event), AuthorizationStatus::Denied);
        QVERIFY(store.accessError().contains(options.root));
        QVERIFY(!QFile::exists(options.root));

        bool answered = false;
        // Starts as true so that the later check can pass only if the callback really delivered a
        // refusal.
        bool granted = true;
        QString error;
        store.requestAccess(EntityType::Reminder, [&](bool ok, const QString &message) {
            answered = true;
            granted = ok;
            error = message;
        });
        QVERIFY(!answered); // asynchronous, never from inside the call
        QTRY_VERIFY(answered);
        QVERIFY(!granted);
        QVERIFY(error.contains("does not exist"));

        // Set only when the completion arrives without a value. An empty list would leave it false
        // and let the check run into its timeout, so this separates a failed fetch from one that
        // found nothing.
        bool failed = false;
        store.fetchReminders(
            {}, [&](std::optional<QList<Reminder>> reminders) { failed = !reminders.has_value(); });
        QTRY_VERIFY(failed);
        // The event query returns a plain list and has no place for an error, so a denied root
        // shows here as no events.
        QVERIFY(store
                    .events(QDateTime(QDate(2026, 1, 1), QTime(0, 0)),
                            QDateTime(QDate(2027, 1, 1), QTime(0, 0)))
                    .isEmpty());
        // The reminder names no calendar either, but the missing root is what gets reported: the
        // code is AccessDenied.
        Reminder reminder;
        reminder.title = "Nowhere to go";
        QCOMPARE(store.saveReminder(reminder, true).code, StoreResult::Code::AccessDenied);
    }

    // The counterpart of the denied case. The flag starts as false, and since the answer comes
    // through the event loop, the test waits for it and does not look at once.
    void readableRootIsGranted()
    {
        auto store = open();
        bool granted = false;
        store->requestAccess(EntityType::Event, [&](bool ok, const QString &) { granted = ok; });
        QTRY_VERIFY(granted);
    }

    // --- calendars ---

    void collectionsAreClassifiedByContent()
    {
        const QString account = m_root + "/synced";
        writeFile(account + "/todos/a.ics", vtodo("t1", "A task"));
        writeFile(account + "/todos/b.ics.tmp",
                  vevent("e0", "Half written", "20260501T103000", "20260501T113000"));
        writeFile(account + "/todos/notes.txt",
                  vevent("e9", "Not an item", "20260501T103000", "20260501T113000"));
        writeFile(account + "/meetings/m.ics",
                  vevent("e1", "Meeting", "20260501T103000", "20260501T113000"));
        writeFile(account + "/both/t.ics", vtodo("t2", "Mixed task"));
        writeFile(account + "/both/e.ics",
                  vevent("e2", "Mixed event", "20260502T103000", "20260502T113000"));
        QDir().mkpath(account + "/empty");
        writeFile(account + "/.hidden/h.ics", vtodo("t3", "Hidden"));

        auto store = open();
        // The hidden account's task is missing here, and the empty folder is present as a reminder
        // list. The ids are in path order, with "acc" ahead of "synced".
        QCOMPARE(calendarIds(*store, EntityType::Reminder),
                 QStringList({kTasks, "synced/both:reminders", "synced/empty:reminders",
                              "synced/todos:reminders"}));
        QCOMPARE(calendarIds(*store, EntityType::Event),
                 QStringList({kEvents, "synced/both:events", "synced/meetings:events"}));
        const auto reminders = fetchAll(*store);
        QCOMPARE(titles(reminders), QStringList({"A task", "Mixed task"}));
        QCOMPARE(findByTitle(reminders, "Mixed task")->calendarIdentifier,
                 QStringLiteral("synced/both:reminders"));
        // The range runs from the start of 1 May to the start of 3 May and so takes in both
        // events, on 1 and 2 May. The events from "b.ics.tmp" and "notes.txt" fall into the same
        // range, so they would show up if those files were read.
        const QList<Event> events = store->events(QDateTime(QDate(2026, 5, 1), QTime(0, 0)),
                                                  QDateTime(QDate(2026, 5, 3), QTime(0, 0)));
        QCOMPARE(eventTitles(events), QStringList({"Meeting", "Mixed event"}));
    }

    // Checks where each property of a calendar comes from: the small files in its folder, the mark
    // file, and the account's file one level up, each with its fallback when the file is missing.
    void calendarPropertiesComeFromTheFolder()
    {
        writeFile(m_root + "/acc/b-work/displayname", "Work\n");
        // The value has eight hex digits. The last two are dropped and the rest is put in
        // capitals, so "#a0b1c2ff" is reported as "#A0B1C2".
        writeFile(m_root + "/acc/b-work/color", "#a0b1c2ff");
        writeFile(m_root + "/acc/b-work/order", "1");
        writeFile(m_root + "/acc/locked/.jorvane-collection", "kind=reminder\nread-only=true\n");
        // This file belongs to the account, one level above the collections. It makes
        // "cloud/shared" a CalDAV calendar, while those in "acc", which has no such file, stay
        // local.
        writeFile(m_root + "/cloud/.jorvane-account", "type=1\n");
        QDir().mkpath(m_root + "/cloud/shared");

        auto store = open();
        QCOMPARE(calendarIds(*store, EntityType::Reminder),
                 QStringList({"acc/b-work:reminders", "acc/locked:reminders", kTasks,
                              "cloud/shared:reminders"}));
        const auto work = store->calendarWithIdentifier("acc/b-work:reminders");
        QCOMPARE(work->title, QStringLiteral("Work"));
        QCOMPARE(work->color, std::optional<QString>("#A0B1C2"));
        QCOMPARE(work->type, CalendarType::Local);
        QVERIFY(work->allowsContentModifications);
        // This folder has neither displayname nor color, so the title falls back to the folder's
        // name and the colour stays unset.
        const auto locked = store->calendarWithIdentifier("acc/locked:reminders");
        QCOMPARE(locked->title, QStringLiteral("locked"));
        QVERIFY(!locked->color);
        QVERIFY(!locked->allowsContentModifications);
        const auto shared = store->calendarWithIdentifier("cloud/shared:reminders");
        QCOMPARE(shared->type, CalendarType::CalDAV);
        QCOMPARE(shared->source.sourceType, SourceType::CalDAV);
        QCOMPARE(shared->source.sourceIdentifier, QStringLiteral("cloud"));
        // The default for new reminders is the calendar that heads the list above, and it accepts
        // changes.
        QCOMPARE(store->defaultCalendarForNewReminders()->calendarIdentifier,
                 QStringLiteral("acc/b-work:reminders"));

        Reminder reminder;
        reminder.calendarIdentifier = "acc/locked:reminders";
        reminder.title = "Not here";
        // The refusal comes from the calendar's read-only mark. The folder itself is writable, so
        // nothing but the store's own check keeps the file from being created.
        QCOMPARE(store->saveReminder(reminder, true).code, StoreResult::Code::ReadOnly);
        QVERIFY(icsFiles(m_root + "/acc/locked").isEmpty());
    }

    // Follows one list from its staged creation through two changes to the trash. The second store
    // shows at each stage what has reached the disk, as opposed to what only the first store has
    // staged.
    void calendarsAreCreatedRenamedAndTrashed()
    {
        auto store = open();
        auto other = open();
        Calendar calendar;
        calendar.title = "Groceries";
        calendar.color = "#22aa44";
        calendar.allowedEntityType = EntityType::Reminder;
        // A staged save already fills in the record: the identifier is assigned and the colour
        // brought to capitals. The rest of the test uses this identifier to address the list
        // before its folder exists for others.
        QVERIFY(store->saveCalendar(calendar, false).ok());
        QVERIFY(calendar.calendarIdentifier.startsWith("acc/"));
        QCOMPARE(calendar.title, QStringLiteral("Groceries"));
        QCOMPARE(calendar.color, std::optional<QString>("#22AA44"));
        QVERIFY(calendarIds(*store, EntityType::Reminder).contains(calendar.calendarIdentifier));
        QVERIFY(!calendarIds(*other, EntityType::Reminder).contains(calendar.calendarIdentifier));

        // Items can go into the new list before it is written.
        Reminder reminder;
        reminder.calendarIdentifier = calendar.calendarIdentifier;
        reminder.title = "Apples";
        QVERIFY(store->saveReminder(reminder, false).ok());
        QCOMPARE(titles(fetchAll(*store, {calendar.calendarIdentifier})), QStringList({"Apples"}));

        QVERIFY(store->commit().ok());
        // The second store does not watch the root, so it is told to look at the folders again
        // before it is asked for the new list.
        other->refreshSourcesIfNecessary();
        QVERIFY(calendarIds(*other, EntityType::Reminder).contains(calendar.calendarIdentifier));
        // Cuts off the kind after the colon to get the folder: "acc/tasks:reminders" would become
        // "acc/tasks".
        const QString folder =
            m_root + "/" + calendar.calendarIdentifier.section(QLatin1Char(':'), 0, 0);
        QCOMPARE(readFile(folder + "/displayname"), QByteArray("Groceries"));
        QCOMPARE(readFile(folder + "/color"), QByteArray("#22AA44"));
        QCOMPARE(VdirLayout::readMarks(folder)->kind, std::optional(EntityType::Reminder));
        QCOMPARE(icsFiles(folder).size(), 1);

        calendar.title = "Food";
        calendar.color = "#123456";
        QVERIFY(store->saveCalendar(calendar, true).ok());
        QCOMPARE(readFile(folder + "/displayname"), QByteArray("Food"));
        QCOMPARE(readFile(folder + "/color"), QByteArray("#123456"));
        // A colour that cannot be read does not fail the save. The new title is written and the
        // colour file keeps its last good value.
        calendar.color = "not a colour";
        calendar.title = "Food and drink";
        QVERIFY(store->saveCalendar(calendar, true).ok());
        QCOMPARE(readFile(folder + "/color"), QByteArray("#123456"));
        QCOMPARE(store->calendarWithIdentifier(calendar.calendarIdentifier)->title,
                 QStringLiteral("Food and drink"));

        // A staged removal hides the list in this store at once, but the folder stays in place
        // until the commit, so a reset could still bring it back.
        QVERIFY(store->removeCalendar(calendar, false).ok());
        QVERIFY(!store->calendarWithIdentifier(calendar.calendarIdentifier));
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(store->commit().ok());
        QVERIFY(!QFileInfo::exists(folder));
        // A removed list goes to the desktop trash, as a folder under "files" and a matching
        // .trashinfo record under "info". The whole folder moves, including its displayname and
        // the reminder in it, so the user can restore it.
        const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash";
        const QString trashed = trash + "/files/" + QFileInfo(folder).fileName();
        QCOMPARE(readFile(trashed + "/displayname"), QByteArray("Food and drink"));
        QCOMPARE(icsFiles(trashed).size(), 1);
        QVERIFY(QFile::exists(trash + "/info/" + QFileInfo(folder).fileName() + ".trashinfo"));
        // The record still carries its old identifier, which no longer names a listed calendar.
        QCOMPARE(store->removeCalendar(calendar, true).code, StoreResult::Code::NotFound);
    }

    // Both calendars of a mixed folder share one directory, so removing the reminders must delete
    // the task files one by one. Moving the folder to the trash, as for a list of a single kind,
    // would take the events along.
    void removingOneKindOfAMixedCollectionKeepsTheOther()
    {
        const QString both = m_root + "/acc/both";
        writeFile(both + "/t.ics", vtodo("t1", "Task"));
        writeFile(both + "/e.ics", vevent("e1", "Event", "20260501T103000", "20260501T113000"));
        auto store = open();
        const auto reminders = store->calendarWithIdentifier("acc/both:reminders");
        QVERIFY(reminders);
        QVERIFY(store->removeCalendar(*reminders, true).ok());
        QVERIFY(QFileInfo(both).isDir());
        QCOMPARE(icsFiles(both), QStringList({"e.ics"}));
        QVERIFY(!store->calendarWithIdentifier("acc/both:reminders"));
        QVERIFY(store->calendarWithIdentifier("acc/both:events"));
    }

    void removingOurListThatOthersFilledWithEvents()
    {
        // khal was pointed at our reminder list and put an event in it.
        writeFile(tasks() + "/t.ics", vtodo("t1", "Task"));
        // The folder carries our reminder mark, yet the event in it makes it an event calendar as
        // well, so it is listed under both kinds.
        writeFile(tasks() + "/e.ics", vevent("e1", "Event", "20260501T103000", "20260501T113000"));
        auto store = open();
        QVERIFY(store->removeCalendar(*store->calendarWithIdentifier(kTasks), true).ok());
        QCOMPARE(icsFiles(tasks()), QStringList({"e.ics"}));
        // Looks at the folders afresh, so the result depends on what is on disk and not on what
        // the store remembers. The mark written by init() must not bring back an empty reminder
        // list here.
        store->refreshSourcesIfNecessary();
        QVERIFY(!store->calendarWithIdentifier(kTasks));
        QVERIFY(store->calendarWithIdentifier("acc/tasks:events"));
    }

    // An identifier comes from the caller and contains a path, so it is honoured only if it names
    // a calendar the store lists. Neither a hidden folder that does exist nor a path that climbs
    // out of the root is listed, and both give NotFound before anything is touched.
    void calendarDeletionIsLimitedToListedFolders()
    {
        writeFile(m_root + "/.secret/keep/x.ics", vtodo("s1", "Secret"));
        auto store = open();
        Calendar fake;
        fake.calendarIdentifier = ".secret/keep:reminders";
        QCOMPARE(store->removeCalendar(fake, true).code, StoreResult::Code::NotFound);
        fake.calendarIdentifier = "acc/../../outside:reminders";
        QCOMPARE(store->removeCalendar(fake, true).code, StoreResult::Code::NotFound);
        QVERIFY(QFile::exists(m_root + "/.secret/keep/x.ics"));
    }

    // --- queries ---

    void reminderQueries_data()
    {
        QTest::addColumn<int>("query"); // 0 all, 1 incomplete, 2 completed
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QStringList>("expected");
        // A default-constructed QDateTime is invalid and stands for "no bound" in the rows;
        // reminderQueries() turns it into an empty optional.
        const QDateTime none;
        const QDateTime may1(QDate(2026, 5, 1), QTime(0, 0));
        const QDateTime may15(QDate(2026, 5, 15), QTime(0, 0));
        const QDateTime june1(QDate(2026, 6, 1), QTime(0, 0));
        QTest::newRow("all") << 0 << none << none
                             << QStringList({"Done in April", "Done in May", "Due 10 May",
                                             "Due 20 May", "Undated"});
        // Without bounds the query for open reminders includes those without a due date. As soon
        // as one bound is given, "Undated" drops out, as the next rows show.
        QTest::newRow("open, no bounds")
            << 1 << none << none << QStringList({"Due 10 May", "Due 20 May", "Undated"});
        // Of the open reminders, 10 May lies between 1 and 15 May, 20 May does not, and the
        // undated one has nothing to compare.
        QTest::newRow("open, first half of May")
            << 1 << may1 << may15 << QStringList({"Due 10 May"});
        QTest::newRow("open, from mid May") << 1 << may15 << none << QStringList({"Due 20 May"});
        // Nothing open is due before May. The reminder due on 1 May is done, and the undated one
        // does not count as early.
        QTest::newRow("open, before May") << 1 << none << may1 << QStringList();
        QTest::newRow("completed, no bounds")
            << 2 << none << none << QStringList({"Done in April", "Done in May"});
        // The bounds apply to the date of completion, not to the due date: "Done in April" is due
        // on 1 May but was completed on 1 April, so it is missing here.
        QTest::newRow("completed in May") << 2 << may1 << june1 << QStringList({"Done in May"});
    }

    void reminderQueries()
    {
        QFETCH(int, query);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QStringList, expected);
        writeFile(tasks() + "/1.ics", vtodo("u1", "Undated"));
        writeFile(tasks() + "/2.ics", vtodo("u2", "Due 10 May", "DUE;VALUE=DATE:20260510\n"));
        writeFile(tasks() + "/3.ics",
                  vtodo("u3", "Due 20 May", "DUE;TZID=Europe/Berlin:20260520T103000\n"));
        // Due in one month and completed in another, so that a query comparing the wrong one of
        // the two dates gives a different result.
        writeFile(tasks() + "/4.ics",
                  vtodo("u4", "Done in April",
                        "STATUS:COMPLETED\nCOMPLETED:20260401T081500Z\nDUE;VALUE=DATE:20260501\n"));
        writeFile(tasks() + "/5.ics",
                  vtodo("u5", "Done in May", "STATUS:COMPLETED\nCOMPLETED:20260515T160000Z\n"));
        auto store = open();
        // Maps the invalid date of a table row to the empty optional with which the fetch
        // functions express an open end.
        const auto bound = [](const QDateTime &value) {
            return value.isValid() ? std::optional<QDateTime>(value) : std::nullopt;
        };
        // Uses waitFor() and not fetchAll(), so that a failed fetch fails the test. In the row
        // that expects an empty list, the two would otherwise look the same.
        const auto reminders = waitFor([&](auto done) {
            if (query == 0)
                store->fetchReminders({}, std::move(done));
            else if (query == 1)
                store->fetchIncompleteReminders(bound(start), bound(end), {}, std::move(done));
            else
                store->fetchCompletedReminders(bound(start), bound(end), {}, std::move(done));
        });
        QVERIFY(reminders);
        QCOMPARE(titles(*reminders), expected);
    }

    // A filter that matches no calendar gives nothing. It must not fall back to the meaning of an
    // empty filter, which is all calendars.
    void remindersOfChosenCalendars()
    {
        writeFile(tasks() + "/1.ics", vtodo("u1", "In tasks"));
        makeCollection(m_root + "/acc/home", EntityType::Reminder);
        writeFile(m_root + "/acc/home/1.ics", vtodo("u2", "At home"));
        auto store = open();
        QCOMPARE(titles(fetchAll(*store, {"acc/home:reminders"})), QStringList({"At home"}));
        QCOMPARE(titles(fetchAll(*store)), QStringList({"At home", "In tasks"}));
        QCOMPARE(titles(fetchAll(*store, {"acc/unknown:reminders"})), QStringList());
    }

    // The weekly series has occurrences on 27 April and on 4, 11 and 18 May. The range from 1 to
    // 12 May takes in the second and third, with the single event of 5 May between them, while the
    // event of 2027 stays out.
    void eventsOverlappingARange()
    {
        writeFile(eventsFolder() + "/a.ics",
                  vevent("e1", "Tuesday", "20260505T103000", "20260505T113000"));
        writeFile(eventsFolder() + "/b.ics",
                  vevent("e2", "Weekly", "20260427T090000", "20260427T093000",
                         "RRULE:FREQ=WEEKLY;COUNT=4\n"));
        writeFile(eventsFolder() + "/c.ics",
                  vevent("e3", "Next year", "20270105T103000", "20270105T113000"));
        auto store = open();
        const QList<Event> events = store->events(QDateTime(QDate(2026, 5, 1), QTime(0, 0)),
                                                  QDateTime(QDate(2026, 5, 12), QTime(0, 0)));
        QCOMPARE(eventTitles(events), QStringList({"Weekly", "Tuesday", "Weekly"}));
        // Each occurrence carries the identifier of its series, so the first and the last entry
        // share one.
        QCOMPARE(events[0].calendarItemIdentifier, QStringLiteral("e2"));
        QCOMPARE(events[2].calendarItemIdentifier, QStringLiteral("e2"));
        // QDateTime compares points in time, and the expected value is built in the local zone of
        // the test run. It therefore matches nine o'clock in Berlin only if that zone has Berlin's
        // offset on the day.
        QCOMPARE(events[2].startDate, QDateTime(QDate(2026, 5, 11), QTime(9, 0)));
        QCOMPARE(events[1].calendarIdentifier, kEvents);
        QVERIFY(store
                    ->events(QDateTime(QDate(2026, 5, 1), QTime(0, 0)),
                             QDateTime(QDate(2026, 5, 12), QTime(0, 0)), {kTasks})
                    .isEmpty());
    }

    // --- staged changes, commit and reset ---

    void stagedChangesAreSeenOnlyByTheirStore()
    {
        // Two stores on one root: the first stages, the second must see no trace of it, neither in
        // a query nor as a file, until the commit.
        auto store = open();
        auto other = open();
        Reminder reminder;
        reminder.calendarIdentifier = kTasks;
        reminder.title = "Call the plumber";
        QVERIFY(store->saveReminder(reminder, false).ok());
        // Saving fills in the identifier of a new reminder in the caller's record. For a fresh
        // item it is the same as the external one, the UID, and the commit below names the file
        // after it.
        QVERIFY(!reminder.calendarItemIdentifier.isEmpty());
        QCOMPARE(reminder.calendarItemExternalIdentifier, reminder.calendarItemIdentifier);
        QVERIFY(store->hasUncommittedChanges());

        QCOMPARE(titles(fetchAll(*store)), QStringList({"Call the plumber"}));
        QCOMPARE(store->reminderWithIdentifier(reminder.calendarItemIdentifier)->title,
                 QStringLiteral("Call the plumber"));
        QVERIFY(fetchAll(*other).isEmpty());
        QVERIFY(icsFiles(tasks()).isEmpty());

        // A second staged save of the same item replaces the first. It works because the record
        // now carries the identifier; without it, this would be another new reminder.
        reminder.title = "Call the plumber at 10:30";
        QVERIFY(store->saveReminder(reminder, false).ok());
        QCOMPARE(titles(fetchAll(*store)), QStringList({"Call the plumber at 10:30"}));

        const StoreResult committed = store->commit();
        QVERIFY2(committed.ok(), qPrintable(committed.description));
        QVERIFY(!store->hasUncommittedChanges());
        QCOMPARE(icsFiles(tasks()), QStringList({reminder.calendarItemIdentifier + ".ics"}));
        // The second store is not watching and was not told to refresh. The fetch itself notices
        // the new file.
        QCOMPARE(titles(fetchAll(*other)), QStringList({"Call the plumber at 10:30"}));
        QVERIFY(!QFile::exists(tasks() + "/" + reminder.calendarItemIdentifier + ".ics.tmp"));
    }

    // Stages a removal and an addition, because reset() has to undo both directions: the removed
    // item becomes visible again and the added one vanishes. The commit afterwards shows that
    // nothing was left to write.
    void resetDropsUncommittedChanges()
    {
        writeFile(tasks() + "/keep.ics", vtodo("keep-1", "Keep me"));
        auto store = open();
        auto kept = store->reminderWithIdentifier("keep-1");
        QVERIFY(kept);
        QVERIFY(store->removeReminder(*kept, false).ok());
        Reminder added;
        added.calendarIdentifier = kTasks;
        added.title = "Never written";
        QVERIFY(store->saveReminder(added, false).ok());
        QCOMPARE(titles(fetchAll(*store)), QStringList({"Never written"}));

        store->reset();
        QVERIFY(!store->hasUncommittedChanges());
        QCOMPARE(titles(fetchAll(*store)), QStringList({"Keep me"}));
        QVERIFY(store->commit().ok());
        QCOMPARE(icsFiles(tasks()), QStringList({"keep.ics"}));
    }

    // The look-up of many gives what the look-up of each gives, staged edits included, in a
    // store that watches its folder (which looks them up together) and one that does not.
    void remindersLookedUpTogetherAnswerAsOneByOne_data()
    {
        QTest::addColumn<bool>("watch");
        // A row for each way the store can take: together from its index when watching, and
        // otherwise by reading the folder.
        QTest::newRow("not watching") << false;
        QTest::newRow("watching") << true;
    }

    void remindersLookedUpTogetherAnswerAsOneByOne()
    {
        QFETCH(bool, watch);
        writeFile(tasks() + "/keep.ics", vtodo("keep-1", "Keep me"));
        writeFile(tasks() + "/gone.ics", vtodo("gone-1", "Removed, not committed"));
        auto store = open(watch);
        QVERIFY(store->removeReminder(*store->reminderWithIdentifier("gone-1"), false).ok());
        Reminder added;
        added.calendarIdentifier = kTasks;
        added.title = "Staged";
        QVERIFY(store->saveReminder(added, false).ok());

        // Covers the cases in which the two ways could differ: an item on disk, one whose removal
        // is staged, an empty identifier, an unknown one, and one that exists only as a staged
        // change.
        const QList<QString> asked = {"keep-1", "gone-1", "", "nobody",
                                      added.calendarItemIdentifier};
        const QHash<QString, Reminder> found = store->remindersWithIdentifiers(asked);
        for (const QString &identifier : asked) {
            const std::optional<Reminder> one = store->reminderWithIdentifier(identifier);
            QCOMPARE(found.contains(identifier), one.has_value());
            if (one) {
                QCOMPARE(found.value(identifier).title, one->title);
                QCOMPARE(found.value(identifier).calendarIdentifier, one->calendarIdentifier);
                QCOMPARE(found.value(identifier).calendarItemIdentifier, identifier);
            }
        }
        // Two of the five are found, "keep-1" and the staged one. The missing ones have no entry
        // at all, so the caller can rely on contains().
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.value("keep-1").title, QStringLiteral("Keep me"));
    }

    void newFilesAreNamedAfterSafeUids_data()
    {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<bool>("namedAfterUid");
        // Letters, digits and the characters "_", ".", "-" and "+" may stand in the file name as
        // they are.
        QTest::newRow("safe") << "Task_10.30-b+c" << true;
        // An @ is common in UIDs, but such a UID does not become the file name; the store makes up
        // another one.
        QTest::newRow("with @") << "1234abcd@laptop" << false;
        // Used as a file name, this UID would lead out of the collection folder.
        QTest::newRow("with slash") << "../../escape" << false;
    }

    // The UID itself is kept unchanged in all rows and remains the identifier for look-ups. Only
    // the name of the file depends on which characters it holds.
    void newFilesAreNamedAfterSafeUids()
    {
        QFETCH(QString, uid);
        QFETCH(bool, namedAfterUid);
        auto store = open();
        Reminder reminder;
        reminder.calendarIdentifier = kTasks;
        reminder.calendarItemExternalIdentifier = uid;
        reminder.title = "Imported";
        QVERIFY(store->saveReminder(reminder, true).ok());
        QCOMPARE(reminder.calendarItemIdentifier, uid);
        const QStringList files = icsFiles(tasks());
        QCOMPARE(files.size(), 1);
        // Compares the outcome of the test with the table's flag, so the rows with an unsuitable
        // UID also verify that the file did get some other name.
        QCOMPARE(files[0] == uid + ".ics", namedAfterUid);
        QCOMPARE(store->reminderWithIdentifier(uid)->title, QStringLiteral("Imported"));
        // The same UID again is refused rather than silently made a second item.
        Reminder twin = reminder;
        // With the identifier cleared, the record counts as a new item, while the external
        // identifier still names a UID that is taken.
        twin.calendarItemIdentifier.clear();
        QCOMPARE(store->saveReminder(twin, true).code, StoreResult::Code::Conflict);
    }

    // The file's name has nothing to do with the UID inside it, as is usual for files of other
    // clients. An update has to write to the file in which the item was found, not to one named
    // after the UID.
    void updateKeepsTheFileNameAndMode()
    {
        const QString name = tasks() + "/9f8e7d6c5b4a@othermachine.ics";
        writeFile(name, vtodo("0a1b2c3d@othermachine", "Water plants", "X-OTHER-CLIENT:kept\n"));
        // A file that is replaced by a new one gets the new one's permissions, so the mode has to
        // be carried over for the 0600 set here to survive the save.
        QVERIFY(::chmod(QFile::encodeName(name), 0600) == 0);
        writeFile(tasks() + "/untouched.ics", vtodo("u-2", "Untouched"));
        // The stamp shows whether a file was touched at all. Equal content alone would not reveal
        // that the neighbour had been rewritten.
        const auto untouchedStamp = FileStamp::of(tasks() + "/untouched.ics");

        auto store = open();
        auto reminder = findByTitle(fetchAll(*store), "Water plants");
        QVERIFY(reminder);
        QCOMPARE(reminder->calendarItemIdentifier, QStringLiteral("0a1b2c3d@othermachine"));
        reminder->title = "Water the plants";
        QVERIFY(store->saveReminder(*reminder, true).ok());

        QCOMPARE(icsFiles(tasks()),
                 QStringList({"9f8e7d6c5b4a@othermachine.ics", "untouched.ics"}));
        const QByteArray written = readFile(name);
        QVERIFY(written.contains("SUMMARY:Water the plants"));
        QVERIFY(written.contains("X-OTHER-CLIENT:kept"));
        struct stat st;
        QVERIFY(::stat(QFile::encodeName(name), &st) == 0);
        // The mask leaves the permission bits; st_mode also holds the type of the file.
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        QCOMPARE(FileStamp::of(tasks() + "/untouched.ics"), untouchedStamp);
    }

    // A save compares the record with the one that was read and writes nothing if they agree. The
    // unchanged stamp proves it, where equal bytes could also come from a rewrite; a needless
    // write would wake every program that watches the folder.
    void savingAnUnchangedItemWritesNothing()
    {
        writeFile(tasks() + "/a.ics", vtodo("a-1", "As it is", "CATEGORIES:x,y\n"));
        const auto before = FileStamp::of(tasks() + "/a.ics");
        auto store = open();
        auto reminder = store->reminderWithIdentifier("a-1");
        QVERIFY(reminder);
        QVERIFY(store->saveReminder(*reminder, true).ok());
        QCOMPARE(FileStamp::of(tasks() + "/a.ics"), before);
    }

    void completingADoneTaskKeepsItsDate_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<bool>("withNewDate");
        QTest::addColumn<bool>("retitled");
        QTest::newRow("date given again") << QByteArray("STATUS:COMPLETED\n") << true << false;
        QTest::newRow("no date given") << QByteArray("STATUS:COMPLETED\n") << false << false;
        // A COMPLETED date without a STATUS line is enough for the reminder to count as done.
        // Saving it must not add the missing line.
        QTest::newRow("no STATUS line") << QByteArray() << true << false;
        QTest::newRow("with another change") << QByteArray("STATUS:COMPLETED\n") << true << true;
    }

    // Marks a task as completed that is completed already. The file says 1 January, the record
    // says 4 March or no date at all, and the date in the file has to win, because the task was
    // done then.
    void completingADoneTaskKeepsItsDate()
    {
        QFETCH(QByteArray, status);
        QFETCH(bool, withNewDate);
        QFETCH(bool, retitled);
        const QString path = tasks() + "/done.ics";
        writeFile(path, vtodo("d-1", "Done before",
                              status + "COMPLETED:20260101T100000Z\nPERCENT-COMPLETE:100\n"));
        const auto before = FileStamp::of(path);
        auto store = open();
        auto reminder = store->reminderWithIdentifier("d-1");
        QVERIFY(reminder && reminder->isCompleted);
        reminder->isCompleted = true;
        reminder->completionDate.reset();
        if (withNewDate)
            reminder->completionDate = QDateTime(QDate(2026, 3, 4), QTime(17, 25), Qt::UTC);
        if (retitled)
            reminder->title = "Done long ago";
        QVERIFY(store->saveReminder(*reminder, true).ok());

        const QByteArray written = readFile(path);
        QVERIFY2(written.contains("\r\nCOMPLETED:20260101T100000Z\r\n"), written.constData());
        // The leading line break ties the match to the start of a property line, so the value in
        // "STATUS:COMPLETED" cannot be counted.
        QCOMPARE(written.count("\nCOMPLETED:"), 1);
        QCOMPARE(written.count("\nSTATUS:"), status.isEmpty() ? 0 : 1);
        QCOMPARE(written.contains("SUMMARY:Done long ago"), retitled);
        // Where the title is the same too, the repeated completion amounts to no change and the
        // file is not written.
        if (!retitled)
            QCOMPARE(FileStamp::of(path), before);
        QCOMPARE(store->reminderWithIdentifier("d-1")->completionDate,
                 std::optional(QDateTime(QDate(2026, 1, 1), QTime(10, 0), Qt::UTC)));
    }

    void alarmsWithoutAValidDateAreRefused_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("invalid") << QDateTime() << false;
        // The limit is the start of 1971 in UTC. This row is one second short of it and is
        // refused, and the last row, exactly on it, is accepted.
        QTest::newRow("a second before 1971")
            << QDateTime(QDate(1970, 12, 31), QTime(23, 59, 59), Qt::UTC) << false;
        QTest::newRow("long before") << QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC) << false;
        QTest::newRow("the first day of 1971")
            << QDateTime(QDate(1971, 1, 1), QTime(0, 0), Qt::UTC) << true;
    }

    // One bad alarm makes the whole save fail. The new title in the same record is not written
    // either, and the item stays as it was, both in the file and in the store.
    void alarmsWithoutAValidDateAreRefused()
    {
        QFETCH(QDateTime, date);
        QFETCH(bool, accepted);
        const QString path = tasks() + "/alarm.ics";
        writeFile(path, vtodo("al-1", "Ring me", "DUE:20260305T090000Z\n"));
        const QByteArray original = readFile(path);
        auto store = open();
        auto reminder = store->reminderWithIdentifier("al-1");
        QVERIFY(reminder);
        Alarm alarm;
        alarm.absoluteDate = date;
        reminder->alarms = {alarm};
        reminder->title = "Ring me at once";
        const StoreResult saved = store->saveReminder(*reminder, true);
        QCOMPARE(saved.ok(), accepted);
        // Both sides are true together or false together: refused means the bytes are as before,
        // accepted means they changed.
        QCOMPARE(readFile(path) == original, !accepted);
        // Holds in either case. An accepted save was committed at once, and a refused one must not
        // stay behind to be written by a later commit.
        QVERIFY(!store->hasUncommittedChanges());
        if (!accepted) {
            QCOMPARE(saved.code, StoreResult::Code::InvalidData);
            QCOMPARE(store->reminderWithIdentifier("al-1")->title, QStringLiteral("Ring me"));
        }

        // A new event is refused the same way, and nothing is staged for it.
        Event event;
        // Takes the same alarm through the event path. For a new event there is no earlier file,
        // so a refusal has to leave the folder empty.
        event.calendarIdentifier = kEvents;
        event.title = "Meeting";
        event.startDate = QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
        event.endDate = event.startDate.addSecs(3600);
        event.alarms = {alarm};
        QCOMPARE(store->saveEvent(event, Span::ThisEvent, true).ok(), accepted);
        QCOMPARE(icsFiles(eventsFolder()).size(), accepted ? 1 : 0);
    }

    // Changing the calendar of a record and saving it is a move. The file keeps its name in the
    // new folder and the item its identifier, so whatever refers to either still fits.
    void movingToAnotherListKeepsTheFileName()
    {
        makeCollection(m_root + "/acc/home", EntityType::Reminder);
        writeFile(tasks() + "/odd-name.ics", vtodo("m-1", "Move me"));
        auto store = open();
        auto reminder = store->reminderWithIdentifier("m-1");
        reminder->calendarIdentifier = "acc/home:reminders";
        QVERIFY(store->saveReminder(*reminder, true).ok());
        QVERIFY(icsFiles(tasks()).isEmpty());
        QCOMPARE(icsFiles(m_root + "/acc/home"), QStringList({"odd-name.ics"}));
        QCOMPARE(store->reminderWithIdentifier("m-1")->calendarIdentifier,
                 QStringLiteral("acc/home:reminders"));
    }

    // The staged removal hides the item from its own store in queries and look-ups alike, while
    // the other store still finds the file until the commit.
    void removingAReminder()
    {
        writeFile(tasks() + "/gone.ics", vtodo("g-1", "Gone soon"));
        auto store = open();
        auto other = open();
        auto reminder = store->reminderWithIdentifier("g-1");
        QVERIFY(store->removeReminder(*reminder, false).ok());
        QVERIFY(fetchAll(*store).isEmpty());
        QVERIFY(!store->reminderWithIdentifier("g-1"));
        QCOMPARE(fetchAll(*other).size(), 1);
        QVERIFY(store->commit().ok());
        QVERIFY(icsFiles(tasks()).isEmpty());
        // The record outlives the item. Removing it a second time is reported and not passed off
        // as a success.
        QCOMPARE(store->removeReminder(*reminder, true).code, StoreResult::Code::NotFound);
    }

    // A removal undone: the reminder's own content comes back under its old name, and only
    // while no reminder holds its UID; a name that is no plain file name gets a new one.
    void aRemovedReminderIsWrittenBack()
    {
        // The property with its own parameter and the odd file name are things a rebuilt file
        // would probably lose. The test later compares the restored file with these bytes as a
        // whole.
        const QByteArray content = vtodo("r-1", "Come back", "X-OTHER;X-P=a:kept\n");
        writeFile(tasks() + "/odd name@host.ics", content);
        auto store = open();
        const std::optional<CalendarStore::ItemFile> file = store->reminderFile("r-1");
        QVERIFY(file);
        QCOMPARE(file->fileName, QStringLiteral("odd name@host.ics"));
        QCOMPARE(file->calendarIdentifier, kTasks);
        // While the reminder still exists, writing it back would make a second item with the same
        // UID, so it is refused.
        QCOMPARE(store->restoreReminder(*file, true).code, StoreResult::Code::Conflict);

        QVERIFY(store->removeReminder(*store->reminderWithIdentifier("r-1"), true).ok());
        QVERIFY(icsFiles(tasks()).isEmpty());
        QVERIFY(store->restoreReminder(*file, true).ok());
        QCOMPARE(icsFiles(tasks()), QStringList{"odd name@host.ics"});
        QCOMPARE(readFile(tasks() + "/odd name@host.ics"), content);
        QCOMPARE(store->reminderWithIdentifier("r-1")->title, QStringLiteral("Come back"));

        QVERIFY(store->removeReminder(*store->reminderWithIdentifier("r-1"), true).ok());
        // The folder comes from the calendar and the file name from the caller. Taken as it is,
        // this name would put the file into "acc", next to the list; the restore succeeds, but
        // under a new name inside the list.
        CalendarStore::ItemFile outside = *file;
        outside.fileName = QStringLiteral("../escaped.ics");
        QVERIFY(store->restoreReminder(outside, true).ok());
        QCOMPARE(icsFiles(tasks()).size(), 1);
        QVERIFY(!QFile::exists(m_root + "/acc/escaped.ics"));
    }

    // A reminder's file put back as it was (an undone edit): written only while the file still
    // holds what was read; another program's change, before the call or before the commit,
    // stays; content that does not hold the reminder is refused.
    void aReminderFileIsPutBackOnlyOverWhatWasRead_data()
    {
        QTest::addColumn<QString>("otherProgram"); // "", "before", "before commit"
        QTest::addColumn<bool>("holdsIt");
        QTest::addColumn<int>("code");
        QTest::newRow("unchanged") << QString() << true << int(StoreResult::Code::None);
        QTest::newRow("changed before")
            << QStringLiteral("before") << true << int(StoreResult::Code::Conflict);
        QTest::newRow("changed before the commit")
            << QStringLiteral("before commit") << true << int(StoreResult::Code::Conflict);
        QTest::newRow("another reminder's content")
            << QString() << false << int(StoreResult::Code::InvalidData);
    }
    // The call passes the identifier, the content the caller last saw and the content to write.
    // Comparing what was seen with the file is the guard, and it has to be applied twice: when the
    // change is staged and again when it is committed.
    void aReminderFileIsPutBackOnlyOverWhatWasRead()
    {
        QFETCH(QString, otherProgram);
        QFETCH(bool, holdsIt);
        QFETCH(int, code);
        const QString path = tasks() + "/p-1.ics";
        const QByteArray before =
            vtodo("p-1", "Put back", "STATUS:IN-PROCESS\nPERCENT-COMPLETE:40\n");
        const QByteArray now = vtodo("p-1", "Put back", "STATUS:COMPLETED\nPERCENT-COMPLETE:100\n");
        const QByteArray other = vtodo("p-1", "Changed by another program", "STATUS:COMPLETED\n");
        writeFile(path, now);
        auto store = open();
        QCOMPARE(store->reminderFileContent("p-1"), std::optional<QByteArray>(now));
        if (otherProgram == QLatin1String("before"))
            writeFile(path, other);
        // In the last row the new content holds a reminder with another UID. Writing it would make
        // "p-1" vanish from its own file.
        const QByteArray content = holdsIt ? before : vtodo("p-2", "Someone else");
        StoreResult result = store->replaceReminderFileContent("p-1", now, content, false);
        // Reached only if staging was accepted. The row "before commit" changes the file at this
        // point, between the two checks, and then expects the conflict from the commit.
        if (result.ok()) {
            if (otherProgram == QLatin1String("before commit"))
                writeFile(path, other);
            result = store->commit();
        }
        QCOMPARE(int(result.code), code);
        // What the file must hold in the end: the old content after a success, the content that
        // was there if the call itself was refused, and the other program's text if that program
        // wrote in between.
        const QByteArray expected = code == int(StoreResult::Code::None) ? before
                                    : otherProgram.isEmpty()             ? now
                                                                         : other;
        QCOMPARE(readFile(path), expected);
    }

    // A copy keeps what the record leaves as the source has it, and leaves the repeat and the
    // alarms behind.
    void aCopyKeepsTheSourcesOwnProperties()
    {
        // Mixes properties that the copy has to keep, CATEGORIES and the X- property with its
        // parameter, with the repeat and the alarm, which it has to drop.
        writeFile(tasks() + "/src.ics",
                  vtodo("c-1", "Copied",
                        "CATEGORIES:a,b\nX-KEEP;X-P=1:yes\nRRULE:FREQ=DAILY\n"
                        "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT5M\nEND:VALARM\n"));
        auto store = open();
        Reminder copy = *store->reminderWithIdentifier("c-1");
        // With both identifiers and readAs emptied, the record goes in as a new item. The link to
        // the source is made by the identifier given to saveReminderCopy() alone.
        copy.calendarItemIdentifier.clear();
        copy.calendarItemExternalIdentifier.clear();
        copy.readAs = {};
        copy.recurrenceRules.clear();
        copy.alarms.clear();
        copy.isCompleted = true;
        QVERIFY(store->saveReminderCopy(copy, "c-1", true).ok());
        QVERIFY(copy.calendarItemIdentifier != QStringLiteral("c-1"));
        QCOMPARE(icsFiles(tasks()).size(), 2);
        QByteArray written;
        // The copy's file name is made up by the store, so the test takes the file that is not the
        // source.
        for (const QString &name : icsFiles(tasks())) {
            if (name != QStringLiteral("src.ics"))
                written = readFile(tasks() + "/" + name);
        }
        QVERIFY(written.contains("X-KEEP;X-P=1:yes"));
        QVERIFY(written.contains("CATEGORIES:a,b"));
        QVERIFY(written.contains("STATUS:COMPLETED"));
        QVERIFY(!written.contains("RRULE") && !written.contains("VALARM"));
        QVERIFY(!written.contains("UID:c-1"));
        // One UID line is left, the copy's own; the alarm that could have brought another is gone.
        QCOMPARE(written.count("UID:"), 1);
    }

    // A duplicate of the whole task takes its repeat and its alarms along, each alarm's trigger
    // as written and its UID a new one; what the record changes is written over it.
    void aWholeTaskCopyKeepsTheRepeatAndTheAlarms()
    {
        // The alarm has a UID and an X- property of its own. The copy has to replace the first and
        // keep the second, so the alarm cannot be copied as a block nor built anew.
        const QByteArray source = vtodo("c-2", "Copied whole",
                                        "CATEGORIES:a,b\nX-KEEP;X-P=1:yes\nRRULE:FREQ=WEEKLY\n"
                                        "EXDATE:20260511T090000Z\nURL:https://example.org/x\n"
                                        "BEGIN:VALARM\nUID:alarm-1\nACTION:DISPLAY\n"
                                        "X-ALARM-KEEP:yes\nTRIGGER:-PT5M\nEND:VALARM\n");
        writeFile(tasks() + "/src.ics", source);
        auto store = open();
        Reminder copy = *store->reminderWithIdentifier("c-2");
        copy.calendarItemIdentifier.clear();
        copy.calendarItemExternalIdentifier.clear();
        copy.readAs = {};
        copy.title = "Copied whole #home";
        // WholeTask is the difference from the copy above: the repeat rule, the exception date and
        // the alarm come along, although the record passed in is otherwise prepared in the same
        // way.
        QVERIFY(store->saveReminderCopy(copy, "c-2", true, ReminderCopy::WholeTask).ok());
        QCOMPARE(readFile(tasks() + "/src.ics"), source);
        QByteArray written;
        for (const QString &name : icsFiles(tasks())) {
            if (name != QStringLiteral("src.ics"))
                written = readFile(tasks() + "/" + name);
        }
        // The first line is the title changed in the record; the others must appear exactly as the
        // source has them.
        for (const QByteArray &line :
             {QByteArray("SUMMARY:Copied whole #home"), QByteArray("CATEGORIES:a,b"),
              QByteArray("X-KEEP;X-P=1:yes"), QByteArray("RRULE:FREQ=WEEKLY"),
              QByteArray("EXDATE:20260511T090000Z"), QByteArray("URL:https://example.org/x"),
              QByteArray("TRIGGER:-PT5M"), QByteArray("X-ALARM-KEEP:yes")})
            QVERIFY2(written.contains(line), written.constData());
        QVERIFY(!written.contains("UID:c-2") && !written.contains("UID:alarm-1"));
        // One UID line belongs to the task and one to its alarm. Both are new, as the check above
        // rules out the two old values.
        QCOMPARE(written.count("UID:"), 2);
        QCOMPARE(written.count("BEGIN:VALARM"), 1);
    }

    // The staged event has to appear in a range query before it has a file. A store opened freshly
    // on the same root shows what is really on disk: nothing before the commit and the event after
    // it.
    void stagedEventIsSeenAtOnce()
    {
        auto store = open();
        Event event;
        event.calendarIdentifier = kEvents;
        event.title = "Dentist";
        event.timeZone = "Europe/Berlin";
        event.startDate = QDateTime(QDate(2026, 5, 4), QTime(10, 30));
        event.endDate = QDateTime(QDate(2026, 5, 4), QTime(11, 45));
        QVERIFY(store->saveEvent(event, Span::ThisEvent, false).ok());
        const QDateTime from(QDate(2026, 5, 4), QTime(0, 0));
        const QDateTime to(QDate(2026, 5, 5), QTime(0, 0));
        QCOMPARE(eventTitles(store->events(from, to)), QStringList({"Dentist"}));
        QVERIFY(open()->events(from, to).isEmpty());
        QVERIFY(store->commit().ok());
        QCOMPARE(eventTitles(open()->events(from, to)), QStringList({"Dentist"}));
        // The event does not repeat, so removing it together with all future ones leaves nothing
        // of it, and its file is deleted.
        QVERIFY(store->removeEvent(event, Span::FutureEvents, true).ok());
        QVERIFY(store->events(from, to).isEmpty());
        QVERIFY(icsFiles(eventsFolder()).isEmpty());
    }

    // The series starts on 4 May and has four occurrences, on 4, 11, 18 and 25 May. The test first
    // takes out one of them and then splits what is left, asking for the occurrences again after
    // each step because their positions in the list shift.
    void editingOccurrencesOfASeries()
    {
        const QString series = eventsFolder() + "/series.ics";
        writeFile(series, vevent("weekly-1", "Standup", "20260504T093000", "20260504T094500",
                                 "RRULE:FREQ=WEEKLY;COUNT=4\n"));
        auto store = open();
        const QDateTime from(QDate(2026, 5, 1), QTime(0, 0));
        const QDateTime to(QDate(2026, 6, 1), QTime(0, 0));
        QList<Event> occurrences = store->events(from, to);
        QCOMPARE(occurrences.size(), 4);

        // This occurrence only: the second one goes, the others stay in the same file.
        QVERIFY(store->removeEvent(occurrences[1], Span::ThisEvent, true).ok());
        occurrences = store->events(from, to);
        QCOMPARE(occurrences.size(), 3);
        // With 11 May gone, the second entry is now 18 May.
        QCOMPARE(occurrences[1].startDate, QDateTime(QDate(2026, 5, 18), QTime(9, 30)));
        QCOMPARE(icsFiles(eventsFolder()), QStringList({"series.ics"}));

        // This and future: the series ends and continues under a new UID in a file of its own.
        Event later = occurrences[1];
        later.title = "Standup, new room";
        // Splits the series at 18 May. The old one keeps 4 May alone, and the new one, with its
        // own UID and file, has 18 and 25 May.
        QVERIFY(store->saveEvent(later, Span::FutureEvents, true).ok());
        // The save puts the new identifier into the caller's record, so a further edit of it goes
        // to the new series and not to the old one.
        QVERIFY(later.calendarItemIdentifier != QStringLiteral("weekly-1"));
        QCOMPARE(icsFiles(eventsFolder()).size(), 2);
        QVERIFY(icsFiles(eventsFolder()).contains("series.ics"));
        occurrences = store->events(from, to);
        QCOMPARE(eventTitles(occurrences),
                 QStringList({"Standup", "Standup, new room", "Standup, new room"}));
        QCOMPARE(occurrences[0].calendarItemIdentifier, QStringLiteral("weekly-1"));
        QCOMPARE(occurrences[2].calendarItemIdentifier, later.calendarItemIdentifier);
    }

    // A save compares the record with the file to find other programs' changes. The first save
    // therefore has to bring the record up to date with what it wrote; otherwise the second would
    // take our own write for a foreign one and report a conflict.
    void twoCommitsInARowNeedNoRefetch()
    {
        writeFile(tasks() + "/a.ics", vtodo("a-1", "First"));
        auto store = open();
        auto reminder = store->reminderWithIdentifier("a-1");
        reminder->title = "Second";
        QVERIFY(store->saveReminder(*reminder, true).ok());
        reminder->title = "Third";
        const StoreResult again = store->saveReminder(*reminder, true);
        QVERIFY2(again.ok(), qPrintable(again.description));
        QVERIFY(readFile(tasks() + "/a.ics").contains("SUMMARY:Third"));
    }

    // --- conflicts and failed writes ---

    void anotherProgramsChangeIsNotOverwritten()
    {
        // The store has read "Original" when another program replaces the file, and both sides
        // change the title. Neither version can be merged into the other, so the save is refused
        // and the foreign text stays.
        const QString path = tasks() + "/shared.ics";
        writeFile(path, vtodo("s-1", "Original"));
        auto store = open();
        auto reminder = store->reminderWithIdentifier("s-1");
        QVERIFY(reminder);

        replaceFile(path, vtodo("s-1", "Changed by todoman"));
        reminder->title = "Changed by us";
        const StoreResult saved = store->saveReminder(*reminder, true);
        QCOMPARE(saved.code, StoreResult::Code::Conflict);
        // The description names the file, so that the user can find out which item is meant.
        QVERIFY(saved.description.contains("shared.ics"));
        QVERIFY(readFile(path).contains("SUMMARY:Changed by todoman"));

        // After a refetch the edit goes through.
        reminder = findByTitle(fetchAll(*store), "Changed by todoman");
        QVERIFY(reminder);
        reminder->title = "Changed by us";
        QVERIFY(store->saveReminder(*reminder, true).ok());
        QVERIFY(readFile(path).contains("SUMMARY:Changed by us"));
    }

    // What another program left beside an item never receives our write, and nothing outside
    // the store changes.
    void leftoversBesideAnItemAreNeverWrittenThrough_data()
    {
        QTest::addColumn<QString>("leftover");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("hard link to an outside file") << "link";
        QTest::newRow("symlink to an outside file") << "symlink";
    }

    // Puts something of another program's at the name "a.ics.tmp", an obvious choice for a
    // temporary file. Opening a named pipe to write would wait for a reader, and writing through
    // either kind of link would change the file outside the store. The save has to succeed without
    // going through that name.
    void leftoversBesideAnItemAreNeverWrittenThrough()
    {
        QFETCH(QString, leftover);
        const QString path = tasks() + "/a.ics";
        writeFile(path, vtodo("a-1", "First"));
        const QString outside = m_dir->path() + "/outside.txt";
        writeFile(outside, "precious\n");
        const QByteArray tmp = QFile::encodeName(path + ".tmp");
        if (leftover == "fifo")
            QVERIFY(::mkfifo(tmp.constData(), 0600) == 0);
        else if (leftover == "link")
            QVERIFY(::link(QFile::encodeName(outside).constData(), tmp.constData()) == 0);
        else
            QVERIFY(::symlink(QFile::encodeName(outside).constData(), tmp.constData()) == 0);

        auto store = open();
        auto reminder = store->reminderWithIdentifier("a-1");
        QVERIFY(reminder);
        reminder->title = "Second";
        const StoreResult saved = store->saveReminder(*reminder, true);
        QVERIFY2(saved.ok(), qPrintable(saved.description));
        QVERIFY(readFile(path).contains("SUMMARY:Second"));
        QCOMPARE(readFile(outside), QByteArray("precious\n"));
        // Our own temporary files start with a dot, hence the Hidden filter. None may be left
        // after a successful save.
        QVERIFY(QDir(tasks()).entryList({".jorvane-*.tmp"}, QDir::Hidden | QDir::Files).isEmpty());
    }

    // A temporary file carrying our own prefix can only be the rest of a write that was broken
    // off, so it is removed. The other file also starts with a dot and ends in .tmp, but it may
    // belong to a program that is still writing it.
    void staleTemporaryFilesAreRemovedOnOpen()
    {
        const QString stale = tasks() + "/.jorvane-crashed.tmp";
        writeFile(stale, "half a calendar");
        const QString theirs = tasks() + "/.other-client.tmp";
        writeFile(theirs, "not ours");
        auto store = open();
        QVERIFY(!store->calendars(EntityType::Reminder).isEmpty());
        QVERIFY(!QFileInfo::exists(stale));
        QVERIFY(QFileInfo::exists(theirs));
    }

    // A save writes only what the caller changed since its record was read.
    void staleRecordKeepsAnotherProgramsChange_data()
    {
        QTest::addColumn<QByteArray>("theirs");
        QTest::addColumn<bool>("conflict");
        // The other program leaves the notes alone and adds two properties, so our change to the
        // notes can be combined with its work.
        QTest::newRow("other fields")
            << QByteArray("DESCRIPTION:old notes\nPRIORITY:3\nDUE;VALUE=DATE:20260520\n") << false;
        // Both sides have changed the notes since the record was read, which leaves no text that
        // would be right for both.
        QTest::newRow("same field") << QByteArray("DESCRIPTION:their notes\n") << true;
    }

    // Compares three versions: the record as it was read, the same record after the caller's edit,
    // and the file as it is now. What differs between the first two is the caller's change, and
    // only this goes into the file.
    void staleRecordKeepsAnotherProgramsChange()
    {
        QFETCH(QByteArray, theirs);
        QFETCH(bool, conflict);
        const QString path = tasks() + "/shared.ics";
        writeFile(path, vtodo("s-1", "Original", "DESCRIPTION:old notes\n"));
        auto store = open();
        auto other = open();
        const auto stale = store->reminderWithIdentifier("s-1");
        QVERIFY(stale);
        QVERIFY(other->reminderWithIdentifier("s-1"));
        replaceFile(path, vtodo("s-1", "Original", theirs));
        // The store now knows the new version, but the record taken earlier does not. This is what
        // makes it stale, and fields the caller never touched must not be written back from it.
        QCOMPARE(fetchAll(*store).size(), 1); // the refetch

        Reminder old = *stale;
        old.notes = "our notes";
        const StoreResult saved = store->saveReminder(old, true);
        const QByteArray text = readFile(path);
        if (conflict) {
            QCOMPARE(saved.code, StoreResult::Code::Conflict);
            QVERIFY(text.contains("DESCRIPTION:their notes") && !text.contains("our notes"));
            return;
        }
        QVERIFY2(saved.ok(), qPrintable(saved.description));
        QVERIFY(text.contains("DESCRIPTION:our notes"));
        QVERIFY(text.contains("PRIORITY:3"));
        QVERIFY(text.contains("DUE;VALUE=DATE:20260520"));
        QVERIFY(text.contains("SUMMARY:Original"));
        // The record now is what was written: a second save changes nothing of theirs either.
        QCOMPARE(old.priority, 3);
        old.title = "Renamed";
        QVERIFY(store->saveReminder(old, true).ok());
        QVERIFY(readFile(path).contains("PRIORITY:3"));
    }

    // A staged edit is made again at commit onto the file another program changed meanwhile.
    void stagedEditIsMadeAgainOntoTheNewVersion()
    {
        const QString path = tasks() + "/shared.ics";
        writeFile(path, vtodo("s-1", "Original"));
        auto store = open();
        auto reminder = store->reminderWithIdentifier("s-1");
        reminder->title = "Ours";
        // The edit of the title is made onto the file as first read. By the time of the commit the
        // file has a priority as well, and writing the staged text as it stands would lose it.
        QVERIFY(store->saveReminder(*reminder, false).ok());
        replaceFile(path, vtodo("s-1", "Original", "PRIORITY:2\n"));
        const StoreResult committed = store->commit();
        QVERIFY2(committed.ok(), qPrintable(committed.description));
        const QByteArray text = readFile(path);
        QVERIFY(text.contains("SUMMARY:Ours") && text.contains("PRIORITY:2"));
    }

    // In contrast to the staged edit above, a move is not made again onto a changed source. The
    // commit reports a conflict, the source keeps the other program's version, and the target
    // folder stays empty, so the item never exists twice.
    void moveWritesNothingWhenItsSourceChanged()
    {
        makeCollection(m_root + "/acc/other", EntityType::Reminder, "Other");
        const QString path = tasks() + "/m.ics";
        writeFile(path, vtodo("m-1", "Mover"));
        auto store = open();
        auto reminder = store->reminderWithIdentifier("m-1");
        reminder->calendarIdentifier = "acc/other:reminders";
        QVERIFY(store->saveReminder(*reminder, false).ok());
        replaceFile(path, vtodo("m-1", "Mover", "PRIORITY:2\n"));
        QCOMPARE(store->commit().code, StoreResult::Code::Conflict);
        QVERIFY(icsFiles(m_root + "/acc/other").isEmpty());
        QVERIFY(readFile(path).contains("PRIORITY:2"));
    }

    // Several items in one file: each is edited, moved and deleted on its own.
    void itemsSharingAFileStayApart_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("survivor");
        QTest::newRow("two calendars")
            << crlf("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:x-1\nSUMMARY:One\n"
                    "END:VTODO\nEND:VCALENDAR\nBEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\n"
                    "UID:x-2\nSUMMARY:Two\nEND:VTODO\nEND:VCALENDAR\n")
            << QByteArray("SUMMARY:Two");
        // The neighbour here is no reminder but free/busy data, which the store does not list.
        // Removing the only task must not be taken for emptying the file.
        QTest::newRow("free/busy sibling")
            << crlf("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:x-1\nSUMMARY:One\n"
                    "END:VTODO\nBEGIN:VFREEBUSY\nUID:fb-1\nFREEBUSY:20260501T080000Z/PT1H\n"
                    "END:VFREEBUSY\nEND:VCALENDAR\n")
            << QByteArray("FREEBUSY:20260501T080000Z/PT1H");
    }

    // In the first row both items are reminders, so the second is edited before the first is
    // removed. That shows the removal works on the file as last written, not on the one first
    // read.
    void itemsSharingAFileStayApart()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, survivor);
        const QString path = tasks() + "/both.ics";
        writeFile(path, content);
        auto store = open();
        // Finds nothing in the free/busy row, and the edit is skipped there.
        if (auto second = store->reminderWithIdentifier("x-2")) {
            second->title = "Two edited";
            QVERIFY(store->saveReminder(*second, true).ok());
            QVERIFY(readFile(path).contains("SUMMARY:Two edited"));
            survivor = "SUMMARY:Two edited";
        }
        auto first = store->reminderWithIdentifier("x-1");
        QVERIFY(first);
        QVERIFY(store->removeReminder(*first, true).ok());
        // The file still has to exist: with another component in it, removing one item means
        // rewriting the file, not deleting it.
        const QByteArray text = readFile(path);
        QVERIFY2(text.contains(survivor), text.constData());
        QVERIFY(!text.contains("SUMMARY:One"));
    }

    // The usual move carries the whole file over under its name. Here that would take "Two" along,
    // so the item goes into a file of its own in the target folder and is cut out of the old one.
    void movingOneOfSeveralItemsTakesOnlyIt()
    {
        makeCollection(m_root + "/acc/other", EntityType::Reminder, "Other");
        const QString path = tasks() + "/two.ics";
        writeFile(path, crlf("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nUID:x-1\nSUMMARY:One\n"
                             "END:VTODO\nBEGIN:VTODO\nUID:x-2\nSUMMARY:Two\nEND:VTODO\n"
                             "END:VCALENDAR\n"));
        auto store = open();
        auto first = store->reminderWithIdentifier("x-1");
        first->calendarIdentifier = "acc/other:reminders";
        QVERIFY(store->saveReminder(*first, true).ok());
        const QStringList moved = icsFiles(m_root + "/acc/other");
        QCOMPARE(moved.size(), 1);
        const QByteArray copy = readFile(m_root + "/acc/other/" + moved[0]);
        QVERIFY(copy.contains("SUMMARY:One") && !copy.contains("SUMMARY:Two"));
        const QByteArray left = readFile(path);
        QVERIFY(left.contains("SUMMARY:Two") && !left.contains("SUMMARY:One"));
    }

    // A commit is not all or nothing: each file is decided by itself. The conflict on one is
    // reported, and the edit of the other still reaches the disk.
    void conflictAtCommitIsReported()
    {
        const QString path = tasks() + "/shared.ics";
        writeFile(path, vtodo("s-1", "Original"));
        writeFile(tasks() + "/other.ics", vtodo("s-2", "Other"));
        auto store = open();
        auto first = store->reminderWithIdentifier("s-1");
        auto second = store->reminderWithIdentifier("s-2");
        first->title = "Ours";
        second->title = "Other edited";
        QVERIFY(store->saveReminder(*first, false).ok());
        QVERIFY(store->saveReminder(*second, false).ok());

        replaceFile(path, vtodo("s-1", "Theirs, written meanwhile"));
        const StoreResult committed = store->commit();
        QCOMPARE(committed.code, StoreResult::Code::Conflict);
        QVERIFY(committed.description.contains("shared.ics"));
        QVERIFY(readFile(path).contains("SUMMARY:Theirs, written meanwhile"));
        // The other staged file was written all the same.
        QVERIFY(readFile(tasks() + "/other.ics").contains("SUMMARY:Other edited"));
        // The refused change is dropped as well and not kept for the next commit. A caller who
        // still wants it has to read the item again and save it once more.
        QVERIFY(!store->hasUncommittedChanges());
    }

    // Staging succeeds because the folder is still there, so the failure can show only at the
    // commit.
    void aFailedWriteIsReported()
    {
        auto store = open();
        Reminder reminder;
        reminder.calendarIdentifier = kTasks;
        reminder.title = "Lost folder";
        QVERIFY(store->saveReminder(reminder, false).ok());
        // The folder goes away before the commit (another program, a sync).
        QVERIFY(QDir().rename(tasks(), m_root + "/acc/moved-away"));
        const StoreResult committed = store->commit();
        QVERIFY(!committed.ok());
        // The file would have been named after this identifier, so the message tells which item
        // was lost.
        QVERIFY(committed.description.contains(reminder.calendarItemIdentifier));
    }

    void aReadOnlyFolderIsReported()
    {
        if (runningAsRoot())
            QSKIP("folder permissions do not bind the superuser");
        auto store = open();
        Reminder reminder;
        reminder.calendarIdentifier = kTasks;
        reminder.title = "No room";
        QVERIFY(store->saveReminder(reminder, false).ok());
        // Mode 0500 lets the folder be listed and entered, but no file can be created in it, which
        // is what the commit would have to do.
        QVERIFY(::chmod(QFile::encodeName(tasks()), 0500) == 0);
        const StoreResult committed = store->commit();
        QCOMPARE(committed.code, StoreResult::Code::ReadOnly);
        QVERIFY(!committed.description.isEmpty());
        // Now the calendar itself says so.
        store->refreshSourcesIfNecessary();
        QVERIFY(!store->calendarWithIdentifier(kTasks)->allowsContentModifications);
    }

    // An item whose file cannot be replaced (a link, to a file outside the store or inside
    // it, or a file without write permission) is refused when it is saved or removed, as a
    // permanent refusal that names the file; nothing is written, and the link stays a link.
    void unreplaceableFilesAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("removing");
        QTest::newRow("link to a file outside, save") << "outside link" << false;
        QTest::newRow("link to a file outside, removal") << "outside link" << true;
        QTest::newRow("link to a file inside, save") << "inside link" << false;
        QTest::newRow("read-only file, save") << "read-only" << false;
        QTest::newRow("read-only file, removal") << "read-only" << true;
    }
    // The path in the collection and the file that really holds the text are kept apart: for a
    // link they differ, for the read-only rows they are the same. The checks at the end use the
    // first for the link and the second for the content.
    void unreplaceableFilesAreRefused()
    {
        QFETCH(QString, kind);
        QFETCH(bool, removing);
        const QString path = tasks() + "/item.ics";
        QString real = path;
        if (kind == "outside link")
            real = m_dir->path() + "/elsewhere.ics";
        else if (kind == "inside link")
            real = m_root + "/acc/kept.ics";
        QDir().mkpath(QFileInfo(real).absolutePath());
        writeFile(real, vtodo("u-1", "Original"));
        if (real != path)
            QVERIFY(::symlink(QFile::encodeName(real).constData(),
                              QFile::encodeName(path).constData()) == 0);
        else
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
        const QByteArray before = readFile(real);

        auto store = open();
        std::optional<Reminder> reminder = store->reminderWithIdentifier("u-1");
        QVERIFY(reminder);
        reminder->title = "Changed";
        const StoreResult result = removing ? store->removeReminder(*reminder, true)
                                            : store->saveReminder(*reminder, true);
        QCOMPARE(result.code, StoreResult::Code::ReadOnly);
        QVERIFY(result.permanent());
        // The message names the path inside the collection, not the target of the link, because
        // this is the item the user knows.
        QVERIFY2(result.description.contains(path), qPrintable(result.description));
        QVERIFY(!store->hasUncommittedChanges());
        QCOMPARE(readFile(real), before);
        // Replacing the path by a new file would have turned the link into an ordinary one and cut
        // it off from its target.
        QCOMPARE(QFileInfo(path).isSymLink(), real != path);
        QCOMPARE(store->reminderWithIdentifier("u-1")->title, QStringLiteral("Original"));
    }

    // The same when the file became a link or read-only between the save and the commit.
    void fileMadeUnreplaceableBeforeTheCommit_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("replaced by a link") << true;
        QTest::newRow("made read-only") << false;
    }
    // The save is accepted, since the file is still an ordinary writable one then. The store
    // therefore has to look again at the commit and cannot rely on what it found before.
    void fileMadeUnreplaceableBeforeTheCommit()
    {
        QFETCH(bool, link);
        const QString path = tasks() + "/item.ics";
        writeFile(path, vtodo("u-2", "Original"));
        auto store = open();
        std::optional<Reminder> reminder = store->reminderWithIdentifier("u-2");
        reminder->title = "Changed";
        QVERIFY(store->saveReminder(*reminder, false).ok());
        const QString real = m_dir->path() + "/elsewhere.ics";
        if (link) {
            // Moving the file away and linking back to it leaves the content the same under the
            // old path. A comparison of the text would notice nothing, so the link itself has to
            // be seen.
            QVERIFY(QFile::rename(path, real));
            QVERIFY(::symlink(QFile::encodeName(real).constData(),
                              QFile::encodeName(path).constData()) == 0);
        } else {
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
        }
        const StoreResult committed = store->commit();
        QCOMPARE(committed.code, StoreResult::Code::ReadOnly);
        QVERIFY(committed.permanent());
        QVERIFY2(committed.description.contains(path), qPrintable(committed.description));
        QVERIFY(readFile(link ? real : path).contains("SUMMARY:Original"));
        QCOMPARE(QFileInfo(path).isSymLink(), link);
    }

    // --- bad input ---

    void oneBadFileHidesNothingElse_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("malformed") << 0;
        QTest::newRow("no UID") << 1;
        QTest::newRow("a folder named like an item") << 2;
        QTest::newRow("a named pipe") << 3;
        QTest::newRow("unreadable") << 4;
        QTest::newRow("due before start") << 5;
        QTest::newRow("10 MB of notes") << 6;
    }

    // Puts one troublesome entry between two good ones and checks three things: both good ones are
    // listed, what can be read of the bad one is listed too, and saving a good one leaves the bad
    // one's bytes alone.
    void oneBadFileHidesNothingElse()
    {
        QFETCH(int, kind);
        const QString bad = tasks() + "/bad.ics";
        QByteArray badBytes;
        switch (kind) {
        case 0:
            // The text stops before END:VTODO and END:VCALENDAR, like a file whose download was
            // interrupted.
            badBytes = "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:Broken\r\n";
            writeFile(bad, badBytes);
            break;
        case 1:
            badBytes = crlf("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nSUMMARY:No UID\n"
                            "END:VTODO\nEND:VCALENDAR\n");
            writeFile(bad, badBytes);
            break;
        case 2:
            QDir().mkpath(bad);
            break;
        case 3:
            // Opening a pipe to read waits for a writer that never comes, so the store must
            // recognise it by its type and leave it unopened. If it does not, the test hangs until
            // the fetch times out.
            QVERIFY(::mkfifo(QFile::encodeName(bad), 0600) == 0);
            break;
        case 4:
            if (runningAsRoot())
                QSKIP("file permissions do not bind the superuser");
            badBytes = vtodo("b-1", "Unreadable");
            writeFile(bad, badBytes);
            QVERIFY(::chmod(QFile::encodeName(bad), 0) == 0);
            break;
        case 5:
            // A due date nine days before the start contradicts itself, yet the task is kept and
            // listed.
            badBytes =
                vtodo("b-1", "Backwards", "DTSTART;VALUE=DATE:20260510\nDUE;VALUE=DATE:20260501\n");
            writeFile(bad, badBytes);
            break;
        case 6:
            badBytes = vtodo("b-1", "Long notes",
                             "DESCRIPTION:" + QByteArray(10 * 1024 * 1024, 'n') + "\n");
            writeFile(bad, badBytes);
            break;
        }
        // The names "a.ics" and "z.ics" lie on both sides of "bad.ics" in the alphabet, so giving
        // up at the bad entry would lose one of them whichever way the folder is read.
        writeFile(tasks() + "/a.ics", vtodo("g-1", "Good before"));
        writeFile(tasks() + "/z.ics", vtodo("g-2", "Good after"));
        auto store = open();
        const QStringList found = titles(fetchAll(*store));
        QVERIFY(found.contains("Good before"));
        QVERIFY(found.contains("Good after"));
        // What a file still holds is listed: a file cut short as far as it goes, and an item
        // without a UID under its file's name.
        if (kind >= 5 || kind <= 1)
            QCOMPARE(found.size(), 3);
        else
            QCOMPARE(found.size(), 2);
        // Both texts lack a UID, and the identifier is the file's name without its ending:
        // "bad.ics" is found as "bad".
        if (kind <= 1)
            QCOMPARE(store->reminderWithIdentifier("bad")->title,
                     kind == 0 ? QStringLiteral("Broken") : QStringLiteral("No UID"));

        // Another item is written; the bad file stays exactly as it was.
        auto good = store->reminderWithIdentifier("g-1");
        good->title = "Good edited";
        QVERIFY(store->saveReminder(*good, true).ok());
        // The folder and the pipe have no expected bytes and are left out; reading the pipe here
        // would block the test itself. The unreadable file cannot be read back either.
        if (!badBytes.isEmpty() && kind != 4)
            QCOMPARE(readFile(bad), badBytes);
    }

    // Two files with the same UID are two reminders that must be told apart. One keeps the UID as
    // its identifier, and the other gets the UID with "#" and a suffix, while its external
    // identifier remains the plain UID.
    void duplicateUidsGetTheirOwnIdentifiers()
    {
        makeCollection(m_root + "/acc/home", EntityType::Reminder);
        writeFile(m_root + "/acc/home/copy.ics", vtodo("same-uid", "Copy at home"));
        writeFile(tasks() + "/original.ics", vtodo("same-uid", "Original in tasks"));
        auto store = open();
        const auto reminders = fetchAll(*store);
        QCOMPARE(reminders.size(), 2);
        const auto home = findByTitle(reminders, "Copy at home");
        const auto original = findByTitle(reminders, "Original in tasks");
        // "acc/home/copy.ics" comes first in path order and keeps the UID.
        QCOMPARE(home->calendarItemIdentifier, QStringLiteral("same-uid"));
        QVERIFY(original->calendarItemIdentifier.startsWith("same-uid#"));
        QCOMPARE(original->calendarItemExternalIdentifier, QStringLiteral("same-uid"));
        // The suffixed identifier must come out the same on each fetch, or a program that
        // remembered it would lose the item.
        QCOMPARE(findByTitle(fetchAll(*store), "Original in tasks")->calendarItemIdentifier,
                 original->calendarItemIdentifier);

        // The look-up and the save have to lead to the file behind the suffixed identifier. Going
        // by the UID alone, the edit could land in the copy at home.
        auto edited = store->reminderWithIdentifier(original->calendarItemIdentifier);
        QCOMPARE(edited->title, QStringLiteral("Original in tasks"));
        edited->title = "Original edited";
        QVERIFY(store->saveReminder(*edited, true).ok());
        QVERIFY(readFile(tasks() + "/original.ics").contains("SUMMARY:Original edited"));
        QVERIFY(readFile(m_root + "/acc/home/copy.ics").contains("SUMMARY:Copy at home"));
    }

    // --- cache and change notice ---

    void refetchParsesOnlyChangedFiles()
    {
        // The number in the file name matches the one in the UID, so the replacement of "7.ics"
        // further down is a change of the item "p-7" and not a new one.
        for (int i = 0; i < 40; ++i)
            writeFile(tasks() + QStringLiteral("/%1.ics").arg(i),
                      vtodo("p-" + QByteArray::number(i), "Task " + QByteArray::number(i)));
        auto store = open();
        QCOMPARE(fetchAll(*store).size(), 40);
        const quint64 cold = store->parseCount();
        // A lower limit and not an exact count, as reading the folders may parse a file more than
        // once. The checks that follow are relative to this number.
        QVERIFY(cold >= 40);
        QCOMPARE(fetchAll(*store).size(), 40);
        QCOMPARE(store->parseCount(), cold);
        replaceFile(tasks() + "/7.ics", vtodo("p-7", "Task seven"));
        QVERIFY(titles(fetchAll(*store)).contains("Task seven"));
        // Of the forty files one was replaced, and one is parsed again. A higher count would mean
        // that a single change makes the store read its neighbours too.
        QCOMPARE(store->parseCount(), cold + 1);
    }

    // A task's edit reads and writes the task's file alone: a large event series beside it (one
    // EXDATE a line, as many clients write) is neither parsed nor expanded again, neither by
    // the save nor by the event query after it.
    void taskEditLeavesTheEventFilesAlone()
    {
        // The exceptions cover 5000 days from 2 January 2000, which ends in September 2013. The
        // daily series has no end, so the range around the present used below still has
        // occurrences.
        QByteArray exdates;
        for (int day = 1; day <= 5000; ++day)
            exdates += "EXDATE;TZID=Europe/Berlin:" +
                       QDate(2000, 1, 1).addDays(day).toString(u"yyyyMMdd").toLatin1() +
                       "T100000\n";
        writeFile(eventsFolder() + "/series.ics",
                  vevent("s-1", "Daily", "20000101T100000", "20000101T110000",
                         "RRULE:FREQ=DAILY\n" + exdates));
        writeFile(tasks() + "/task.ics", vtodo("t-1", "Task"));
        auto store = open();
        // The range is fixed once and used for both queries, so their counts can be compared even
        // though the test starts from the current time.
        const QDateTime from = QDateTime::currentDateTime().addMonths(-3);
        const QDateTime to = from.addMonths(12);
        const QList<Event> before = store->events(from, to);
        QVERIFY(!before.isEmpty());
        const quint64 parsed = store->parseCount();
        // Counts single content lines, not files. It would reveal the large series being read
        // again in a way that the count of parsed files does not show.
        const quint64 lines = contentLineParseCount();

        std::optional<Reminder> task = store->reminderWithIdentifier("t-1");
        QVERIFY(task);
        task->title = "Task edited";
        QVERIFY(store->saveReminder(*task, true).ok());
        QVERIFY(readFile(tasks() + "/task.ics").contains("SUMMARY:Task edited"));
        QCOMPARE(store->events(from, to).size(), before.size());
        QCOMPARE(store->reminderWithIdentifier("t-1")->title, QStringLiteral("Task edited"));
        // The task's file alone, read for the write and once for what is written.
        QVERIFY2(store->parseCount() - parsed <= 1,
                 qPrintable(QString::number(store->parseCount() - parsed)));
        // The series has more than 5000 lines, so even one further reading of it would go far
        // beyond this limit.
        QVERIFY2(contentLineParseCount() - lines <= 2,
                 qPrintable(QString::number(contentLineParseCount() - lines)));
    }

    void changeNoticeForOutsideWritesAndCommits()
    {
        auto store = open(true);
        auto other = open(true);
        QSignalSpy spy(store.get(), &CalendarStore::changed);

        writeFile(tasks() + "/outside.ics", vtodo("o-1", "From todoman"));
        QVERIFY(spy.wait(5000));
        // Waits a little longer after the first notice, so that a second one for the same write
        // would be seen and counted.
        QTest::qWait(300);
        QCOMPARE(spy.count(), 1);

        // A burst of changes is one notice (or two when it outlasts the longest delay).
        spy.clear();
        for (int i = 0; i < 30; ++i)
            writeFile(tasks() + QStringLiteral("/burst-%1.ics").arg(i),
                      vtodo("b-" + QByteArray::number(i), "Burst"));
        QVERIFY(spy.wait(5000));
        QTest::qWait(300);
        QVERIFY(spy.count() <= 2);

        // Our own commit, and another store's.
        spy.clear();
        // Made only now, so that it does not hold the notices of the files written earlier.
        QSignalSpy otherSpy(other.get(), &CalendarStore::changed);
        Reminder reminder;
        reminder.calendarIdentifier = kTasks;
        reminder.title = "Ours";
        QVERIFY(store->saveReminder(reminder, true).ok());
        QVERIFY(spy.wait(5000));
        // The wait on the line before has run the event loop, in which the other store's notice
        // may already have arrived. The count is looked at first, because waiting for a further
        // signal would then time out.
        QVERIFY(otherSpy.count() > 0 || otherSpy.wait(5000));
        QTest::qWait(300);
        QCOMPARE(spy.count(), 1);
    }

    // With lightChangesOnGuiThread, a question on the GUI thread reads a small changed file
    // itself but leaves a large one to a question from another thread, which then sees it.
    void guiThreadReadsOnlyLightChanges_data()
    {
        QTest::addColumn<bool>("lightOnly");
        QTest::addColumn<int>("notesBytes");
        QTest::addColumn<bool>("seenOnGuiThread");
        // The text of 100 bytes counts as light. The other two rows use 400 * 1024 = 409600 bytes
        // and differ only in the option, so the size matters only when the option is on.
        QTest::newRow("small file") << true << 100 << true;
        QTest::newRow("large file") << true << 400 * 1024 << false;
        QTest::newRow("large file, option off") << false << 400 * 1024 << true;
    }

    void guiThreadReadsOnlyLightChanges()
    {
        QFETCH(bool, lightOnly);
        QFETCH(int, notesBytes);
        QFETCH(bool, seenOnGuiThread);
        CalendarStore::Options options;
        options.root = m_root;
        options.watch = true;
        options.lightChangesOnGuiThread = lightOnly;
        CalendarStore store(options);
        // Makes the store read the root before the new file exists. Otherwise the file would be
        // part of the first reading and not a change.
        QCOMPARE(store.calendars(EntityType::Reminder).size(), 1);
        writeFile(tasks() + "/big.ics",
                  vtodo("big-1", "Synced", "DESCRIPTION:" + QByteArray(notesBytes, 'x') + "\n"));
        // Asked before the event loop ran: the watch's own notice (which reads the files on the
        // worker) has not come yet, so this question meets the change first.
        QCOMPARE(store.reminderWithIdentifier("big-1").has_value(), seenOnGuiThread);
        // A fetch runs on the store's worker, which takes in whatever is left.
        QVERIFY(titles(fetchAll(store)).contains("Synced"));
        // Once the worker has read the large file, the GUI thread finds the item as well. The
        // option delays the answer but does not hide the item for good.
        QVERIFY(store.reminderWithIdentifier("big-1").has_value());
    }

    void newFoldersAreWatchedToo()
    {
        auto store = open(true);
        QSignalSpy spy(store.get(), &CalendarStore::changed);
        // Creates an account and a list in one call. The list may exist before the store can watch
        // the account, so the store has to look into new folders itself and not only wait for
        // events about them.
        QDir().mkpath(m_root + "/newaccount/newlist");
        QVERIFY(spy.wait(5000));
        QTest::qWait(300);
        // Drops the notices about the folders, so that the next one has to stem from the file
        // written into the new list.
        spy.clear();
        writeFile(m_root + "/newaccount/newlist/x.ics", vtodo("n-1", "In a new folder"));
        QVERIFY(spy.wait(5000));
        QVERIFY(titles(fetchAll(*store)).contains("In a new folder"));
    }

    // --- the live index and what changed ---

    // Another program's change reaches a watching store's index, and changesSince names exactly
    // the identifiers and calendars it touched.
    void indexFollowsAnotherProgram_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("reminders"); // changesSince: reminder identifiers
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("calendarsChanged");
        QTest::addColumn<QStringList>("allTitles"); // every reminder title afterwards

        const QStringList both = {"Alpha", "Beta"};
        QTest::newRow("create") << "create" << QStringList{"n-1"} << QStringList{} << false
                                << QStringList{"Alpha", "Beta", "New one"};
        QTest::newRow("change") << "change" << QStringList{"a-1"} << QStringList{} << false
                                << QStringList{"Alpha edited", "Beta"};
        QTest::newRow("delete") << "delete" << QStringList{"a-1"} << QStringList{} << false
                                << QStringList{"Beta"};
        // The titles stay the same, but the identifier is named all the same, because the item now
        // lives in another file.
        QTest::newRow("rename") << "rename" << QStringList{"a-1"} << QStringList{} << false << both;
        // The item changed its list, yet calendarsChanged stays false: it speaks of the calendars
        // themselves, not of what they hold.
        QTest::newRow("move to another list")
            << "move" << QStringList{"a-1"} << QStringList{} << false << both;
        // acc/home sorts before acc/tasks: the new copy takes the plain UID from the original.
        QTest::newRow("duplicate UID") << "duplicate" << QStringList{"a-1", "a-1#"} << QStringList{}
                                       << false << QStringList{"Alpha", "Alpha at home", "Beta"};
        QTest::newRow("event changed")
            << "event" << QStringList{} << QStringList{"e-1"} << false << both;
        // An event in a reminder list brings a second calendar into being, "acc/tasks:events", so
        // the calendars have changed along with the event.
        QTest::newRow("first event in a list")
            << "event in list" << QStringList{} << QStringList{"x-1"} << true << both;
        QTest::newRow("list renamed")
            << "metadata" << QStringList{} << QStringList{} << true << both;
        QTest::newRow("list added") << "new list" << QStringList{"z-1"} << QStringList{} << true
                                    << QStringList{"Alpha", "Beta", "In a new list"};
    }

    // Takes a generation before the change, lets another program act, waits for the notice, and
    // then compares the difference the store reports with the table. Afterwards fetches and
    // look-ups are checked against each other, since the index has to serve both.
    void indexFollowsAnotherProgram()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, reminders);
        QFETCH(QStringList, events);
        QFETCH(bool, calendarsChanged);
        QFETCH(QStringList, allTitles);

        makeCollection(m_root + "/acc/home", EntityType::Reminder, "Home");
        writeFile(tasks() + "/a.ics", vtodo("a-1", "Alpha"));
        writeFile(tasks() + "/b.ics", vtodo("b-1", "Beta"));
        writeFile(eventsFolder() + "/e.ics",
                  vevent("e-1", "Meeting", "20260310T100000", "20260310T110000"));
        auto store = open(true);
        QCOMPARE(fetchAll(*store).size(), 2);
        QVERIFY(store->eventWithIdentifier("e-1"));
        QTest::qWait(100); // the notice of the store's own first read, if any
        // The generation is the mark from which changesSince() counts. It is taken after the store
        // has settled, or its own first reading would be among the changes.
        const quint64 before = store->generation();
        QSignalSpy spy(store.get(), &CalendarStore::changed);

        if (operation == "create") {
            // The file is written under another name and renamed into place, so the store never
            // meets a half-written item. The written neighbour ends in ".other" and is not an
            // item.
            replaceFile(tasks() + "/n.ics", vtodo("n-1", "New one"));
        } else if (operation == "change") {
            replaceFile(tasks() + "/a.ics", vtodo("a-1", "Alpha edited"));
        } else if (operation == "delete") {
            QVERIFY(QFile::remove(tasks() + "/a.ics"));
        } else if (operation == "rename") {
            QVERIFY(QFile::rename(tasks() + "/a.ics", tasks() + "/renamed.ics"));
        } else if (operation == "move") {
            QVERIFY(QFile::rename(tasks() + "/a.ics", m_root + "/acc/home/a.ics"));
        } else if (operation == "duplicate") {
            replaceFile(m_root + "/acc/home/copy.ics", vtodo("a-1", "Alpha at home"));
        } else if (operation == "event") {
            replaceFile(eventsFolder() + "/e.ics",
                        vevent("e-1", "Meeting moved", "20260311T100000", "20260311T110000"));
        } else if (operation == "event in list") {
            replaceFile(tasks() + "/x.ics",
                        vevent("x-1", "Event among tasks", "20260310T100000", "20260310T110000"));
        } else if (operation == "metadata") {
            replaceFile(tasks() + "/displayname", "Renamed tasks");
        } else if (operation == "new list") {
            QDir().mkpath(m_root + "/acc/fresh");
            writeFile(m_root + "/acc/fresh/z.ics", vtodo("z-1", "In a new list"));
        }
        QVERIFY(spy.wait(5000));
        QTest::qWait(400); // a burst may end in a second notice

        const CalendarStore::Changes changes = store->changesSince(before);
        QCOMPARE(changes.generation, store->generation());
        // Here everything would mean that the store cannot name the changes and the caller should
        // read all again. That answer would be correct but useless, so the test insists on the
        // precise one.
        QVERIFY(!changes.everything);
        QCOMPARE(changes.calendarsChanged, calendarsChanged);
        QStringList changedReminders = changes.reminders.values();
        // A duplicate's identifier ends in a hash of its path; the table says "UID#".
        for (QString &identifier : changedReminders) {
            // The suffix depends on the temporary path and differs from run to run. Keeping the
            // text up to and including the "#" gives "a-1#" for the table.
            if (identifier.contains('#'))
                identifier = identifier.left(identifier.indexOf('#') + 1);
        }
        changedReminders.sort();
        QCOMPARE(changedReminders, reminders);
        QStringList changedEvents = changes.events.values();
        changedEvents.sort();
        QCOMPARE(changedEvents, events);
        // Asked from the present generation there is nothing to report, so a caller who keeps up
        // does no work twice.
        QVERIFY(store->changesSince(store->generation()).isEmpty());

        const QList<Reminder> all = fetchAll(*store);
        QCOMPARE(titles(all), allTitles);
        // Every identifier the fetch gives is found by a lookup, in the calendar the fetch says.
        for (const Reminder &reminder : all) {
            const auto found = store->reminderWithIdentifier(reminder.calendarItemIdentifier);
            QVERIFY2(found, qPrintable(reminder.calendarItemIdentifier));
            QCOMPARE(found->title, reminder.title);
            QCOMPARE(found->calendarIdentifier, reminder.calendarIdentifier);
        }
        if (operation == "delete")
            QVERIFY(!store->reminderWithIdentifier("a-1"));
        if (operation == "move")
            QCOMPARE(store->reminderWithIdentifier("a-1")->calendarIdentifier,
                     QStringLiteral("acc/home:reminders"));
        if (operation == "event")
            QCOMPARE(store->eventWithIdentifier("e-1")->title, QStringLiteral("Meeting moved"));
        if (operation == "event in list")
            QVERIFY(calendarIds(*store, EntityType::Event).contains("acc/tasks:events"));
        if (operation == "metadata")
            QCOMPARE(store->calendarWithIdentifier(kTasks)->title, QStringLiteral("Renamed tasks"));
        if (operation == "rename") {
            // The item is written where it is now.
            auto renamed = store->reminderWithIdentifier("a-1");
            // Saving after the rename shows that the index has taken over the new path. With the
            // old one, the save would either fail or bring "a.ics" back.
            renamed->title = "Alpha saved";
            QVERIFY(store->saveReminder(*renamed, true).ok());
            QVERIFY(readFile(tasks() + "/renamed.ics").contains("SUMMARY:Alpha saved"));
            QVERIFY(!QFile::exists(tasks() + "/a.ics"));
        }
    }

    // Our own commits are in the index at once and reported with the next notice; a generation
    // older than the history reaches gets `everything`.
    void changesSinceReportsOurCommits()
    {
        writeFile(tasks() + "/a.ics", vtodo("a-1", "Alpha"));
        auto store = open(true);
        QCOMPARE(fetchAll(*store).size(), 1);
        // Lets a notice from the store's first reading pass, so that it is not counted as the one
        // for the commit.
        QTest::qWait(100);
        const quint64 before = store->generation();
        QSignalSpy spy(store.get(), &CalendarStore::changed);

        Reminder added;
        added.calendarIdentifier = kTasks;
        added.title = "Added";
        QVERIFY(store->saveReminder(added, false).ok());
        auto alpha = store->reminderWithIdentifier("a-1");
        QVERIFY(store->removeReminder(*alpha, false).ok());
        // Staged changes belong to this store alone and do not move the list of changes; the
        // commit does.
        QVERIFY(store->changesSince(before).isEmpty()); // staged only
        QVERIFY(store->commit().ok());
        QCOMPARE(titles(fetchAll(*store)), QStringList{"Added"});
        QVERIFY(spy.wait(5000));
        QTest::qWait(200);
        // An addition and a removal committed together give a single notice.
        QCOMPARE(spy.count(), 1);

        const CalendarStore::Changes changes = store->changesSince(before);
        QCOMPARE(changes.reminders,
                 (QSet<QString>{added.calendarItemIdentifier, QStringLiteral("a-1")}));
        QVERIFY(changes.events.isEmpty());
        QVERIFY(!changes.calendarsChanged);
        // Neither question has a place in the history: one lies before its start and the other
        // beyond its end. In both cases the caller is told to read everything, which is correct
        // whatever has happened.
        QVERIFY(store->changesSince(0).everything);
        QVERIFY(store->changesSince(store->generation() + 5).everything);
    }

    // A commit names what it wrote to changesSince before its notice comes, as a full read
    // gives it at once: a program that fetches only what changed right after its own write
    // (the widgets after a tick) reads the write, not the items as they were.
    void aCommitIsNamedBeforeItsNotice_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("reminders"); // changesSince before the notice
        QTest::addColumn<QStringList>("events");

        QTest::newRow("a reminder changed") << "change" << QStringList{"a-1"} << QStringList{};
        QTest::newRow("a reminder removed") << "remove" << QStringList{"a-1"} << QStringList{};
        // The identifier is made up during the test, so "added" is a placeholder that is exchanged
        // for the real one later.
        QTest::newRow("a reminder added") << "add" << QStringList{"added"} << QStringList{};
        QTest::newRow("an event changed") << "event" << QStringList{} << QStringList{"e-1"};
    }

    void aCommitIsNamedBeforeItsNotice()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, reminders);
        QFETCH(QStringList, events);

        writeFile(tasks() + "/a.ics", vtodo("a-1", "Alpha"));
        writeFile(eventsFolder() + "/e.ics",
                  vevent("e-1", "Meeting", "20260310T100000", "20260310T110000"));
        auto store = open(true);
        QCOMPARE(fetchAll(*store).size(), 1);
        QVERIFY(store->eventWithIdentifier("e-1"));
        // The notice of the store's own first read, if any, is out of the way.
        QTRY_VERIFY_WITH_TIMEOUT(!store->changeNoticePending(), 5000);
        const quint64 before = store->generation();
        QSignalSpy spy(store.get(), &CalendarStore::changed);

        QString added;
        if (operation == "change") {
            auto alpha = store->reminderWithIdentifier("a-1");
            alpha->title = "Alpha done";
            alpha->isCompleted = true;
            QVERIFY(store->saveReminder(*alpha, true).ok());
        } else if (operation == "remove") {
            QVERIFY(store->removeReminder(*store->reminderWithIdentifier("a-1"), true).ok());
        } else if (operation == "add") {
            Reminder reminder;
            reminder.calendarIdentifier = kTasks;
            reminder.title = "Added";
            QVERIFY(store->saveReminder(reminder, true).ok());
            added = reminder.calendarItemIdentifier;
        } else if (operation == "event") {
            auto event = store->eventWithIdentifier("e-1");
            event->title = "Meeting moved";
            QVERIFY(store->saveEvent(*event, Span::ThisEvent, true).ok());
        }
        QStringList expected = reminders;
        // Puts the new identifier in place of the placeholder. In the other rows the word does not
        // occur, so the empty replacement has no effect.
        expected.replaceInStrings(QStringLiteral("added"), added);
        expected.sort();

        // No event has been handled since the commit: its notice has not come yet.
        QCOMPARE(spy.count(), 0);
        // Asks the store again on each call, always from the generation before the write. The same
        // comparison can thus be made before and after the notice. Both lists are sorted, as the
        // sets they come from have no order.
        const auto named = [&store, before] {
            const CalendarStore::Changes changes = store->changesSince(before);
            QStringList changedReminders = changes.reminders.values();
            changedReminders.sort();
            QStringList changedEvents = changes.events.values();
            changedEvents.sort();
            return std::pair{changedReminders, changedEvents};
        };
        QVERIFY(!store->changesSince(before).everything);
        QCOMPARE(named().first, expected);
        QCOMPARE(named().second, events);
        // The commit has raised the generation itself. A caller who notes the present one is not
        // told of the same write a second time.
        QVERIFY(store->changesSince(store->generation()).isEmpty());

        // The notice still comes, and what was named stays named.
        QVERIFY(spy.wait(5000));
        QCOMPARE(named().first, expected);
        // Had the notice reset the list, a program that asks only after the signal would miss what
        // was committed before it.
        QCOMPARE(named().second, events);
    }

    // A queue overflow loses the names of what changed: one full pass finds the change anyway.
    void queueOverflowReadsEverythingAgain()
    {
        QFile limitFile("/proc/sys/fs/inotify/max_queued_events");
        if (!limitFile.open(QIODevice::ReadOnly))
            QSKIP("the inotify queue limit is unknown");
        // Text that is no number converts to 0, and the check below skips the test for it.
        const int limit = limitFile.readAll().trimmed().toInt();
        if (limit <= 0 || limit > 200000)
            QSKIP("the inotify queue is too long to overflow in a test");
        writeFile(tasks() + "/a.ics", vtodo("a-1", "Alpha"));
        writeFile(tasks() + "/b.ics", vtodo("b-1", "Beta"));
        auto store = open(true);
        QCOMPARE(fetchAll(*store).size(), 2);
        QTest::qWait(100);
        const quint64 before = store->generation();
        QSignalSpy spy(store.get(), &CalendarStore::changed);

        // Alternating touches are not merged by the kernel: they fill the queue, and the
        // change after them has no event of its own.
        const QByteArray a = QFile::encodeName(tasks() + "/a.ics");
        const QByteArray b = QFile::encodeName(tasks() + "/b.ics");
        // Each round makes two events, and there are half as many rounds as the queue has places,
        // plus nine. With a limit of 16384 that is 8201 rounds and 16402 events, more than the
        // queue can take.
        for (int i = 0; i <= limit / 2 + 8; ++i) {
            // A null pointer sets the times to now. That counts as a change of the file's
            // attributes without touching its content, so neither reminder should look edited
            // afterwards.
            QVERIFY(::utimes(a.constData(), nullptr) == 0);
            QVERIFY(::utimes(b.constData(), nullptr) == 0);
        }
        writeFile(tasks() + "/lost.ics", vtodo("l-1", "Event lost in the overflow"));
        QVERIFY(spy.wait(5000));
        QTest::qWait(400);
        QVERIFY(titles(fetchAll(*store)).contains("Event lost in the overflow"));
        // The full pass also has to record what it found, so that a program that fetches only the
        // changes learns of the new item.
        QVERIFY(store->changesSince(before).reminders.contains("l-1"));
    }

    // Two processes on one root: the other one is the calstore tool.
    void anotherProcessOnTheSameRoot()
    {
        const QString tool = QStringLiteral(JV_BINARY_DIR "/tools/calstore/calstore");
        if (!QFileInfo(tool).isExecutable())
            QSKIP("the calstore tool is not built");
        // Runs the tool on the test's root and returns what it printed. A failure is only logged
        // here; the checks after each call notice it through the missing result.
        const auto run = [&](const QStringList &arguments) {
            QProcess process;
            process.start(tool, QStringList{"--root", m_root} + arguments);
            if (!process.waitForFinished(30000) || process.exitCode() != 0)
                qWarning("calstore failed: %s", process.readAllStandardError().constData());
            return QString::fromUtf8(process.readAllStandardOutput());
        };
        auto store = open(true);
        QVERIFY(fetchAll(*store).isEmpty());
        const quint64 before = store->generation();
        QSignalSpy spy(store.get(), &CalendarStore::changed);
        run({"add-reminder", kTasks, "From the other process"});
        QVERIFY(spy.wait(5000));
        const auto added = findByTitle(fetchAll(*store), "From the other process");
        QVERIFY(added);
        QVERIFY(store->changesSince(before).reminders.contains(added->calendarItemIdentifier));

        auto edited = *added;
        edited.title = "Edited here";
        QVERIFY(store->saveReminder(edited, true).ok());
        // The other process reads our edit from the disk, which checks the opposite direction of
        // the exchange.
        QVERIFY(run({"reminders"}).contains("Edited here"));
        run({"edit", added->calendarItemIdentifier, "--title", "Edited there"});
        // Asked right after the tool has ended, with no wait for a notice in between. The look-up
        // itself has to take in the change.
        QCOMPARE(store->reminderWithIdentifier(added->calendarItemIdentifier)->title,
                 QStringLiteral("Edited there"));
    }

    // --- the index kept between runs ---

    // Sets the files' times back, so that the index trusts their records (records of files
    // changed in the seconds before the index was written are parsed again).
    static void age(const QString &folder)
    {
        // One fixed time well in the past, used for both the access and the modification time. The
        // function takes an argument, so Qt Test does not run it as a test although it stands
        // among the slots.
        const struct timeval past[2] = {{1700000000, 0}, {1700000000, 0}};
        for (const QString &path : VdirLayout::itemFiles(folder))
            QVERIFY(::utimes(QFile::encodeName(path).constData(), past) == 0);
    }

    // A program about to end: the index save that waits for its spacing after another
    // program's change is written at once.
    void finishWorkWritesTheWaitingIndexSave()
    {
        writeFile(tasks() + "/a.ics", vtodo("a-1", "Before"));
        auto store = open(true);
        QCOMPARE(titles(fetchAll(*store)), QStringList{"Before"});
        // The first save goes at once; the next one waits for the spacing between saves.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(IndexFile::pathFor(m_root)), 10000);
        QSignalSpy spy(store.get(), &CalendarStore::changed);
        writeFile(tasks() + "/a.ics", vtodo("a-1", "After"));
        QVERIFY(spy.wait(5000));
        QCOMPARE(titles(fetchAll(*store)), QStringList{"After"});

        // Returns whether the work was finished within the given time. The index is read directly
        // afterwards while the store is still alive, so its end cannot have done the writing.
        QVERIFY(store->finishWork(QDeadlineTimer(4000)));
        QString why;
        // Uses parse() and not load(), since the record of a file changed a moment ago is not
        // trusted yet and load() would leave it out.
        const auto entries = IndexFile::parse(readFile(IndexFile::pathFor(m_root)), m_root, &why);
        QVERIFY2(entries, qPrintable(why));
        QCOMPARE(entries->size(), 1);
        QCOMPARE(entries->first().file->file->reminders.first().title, QString("After"));
    }

    void indexFileRoundTrip()
    {
        const QByteArray extra = "DUE;TZID=Europe/Berlin:20260310T170000\nPRIORITY:3\n"
                                 "CATEGORIES:home,errands\nDESCRIPTION:Bring the list\n"
                                 "RRULE:FREQ=WEEKLY;BYDAY=MO,TH;UNTIL=20261231T000000Z\n"
                                 "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT15M\nEND:VALARM\n";
        // The extra lines already have CRLF ends here, and vtodo() converts them again. crlf()
        // first reduces each pair to a single line break, so the line ends are not doubled.
        writeFile(tasks() + "/rich.ics", vtodo("r-1", "Rich one", crlf(extra)));
        writeFile(tasks() + "/done.ics",
                  vtodo("d-1", "Done one", "STATUS:COMPLETED\r\nCOMPLETED:20260301T080000Z\r\n"));
        auto store = open();
        const QList<Reminder> original = fetchAll(*store);
        // Ending the store writes the index, which is checked on the next line.
        store.reset();
        QVERIFY(QFile::exists(IndexFile::pathFor(m_root)));

        const auto saved = IndexFile::load(m_root);
        // The result is present but empty: the index file is good, and its records are held back
        // because of their age. A damaged file would give no result at all.
        QVERIFY(saved); // the files are new: their records are not trusted yet
        QVERIFY(saved->isEmpty());
        QString why;
        const auto entries = IndexFile::parse(readFile(IndexFile::pathFor(m_root)), m_root, &why);
        QVERIFY2(entries, qPrintable(why));
        QCOMPARE(entries->size(), 2);
        for (const IndexFile::Entry &entry : *entries) {
            QCOMPARE(entry.file->file->reminders.size(), 1);
            const Reminder &restored = entry.file->file->reminders.first();
            const auto found = findByTitle(original, restored.title);
            QVERIFY(found);
            Reminder expected = *found;
            // The index describes a file by itself. The calendar follows from the folder, and
            // neither it nor readAs is part of the record there, so both are cleared before the
            // comparison.
            expected.calendarIdentifier.clear();
            expected.readAs = {};
            QCOMPARE(restored, expected);
            // The finished reminder has no rule and no alarm. value(0) then gives a default object
            // on both sides, so the same lines work for both reminders.
            QCOMPARE(restored.recurrenceRules.value(0).sourceText,
                     expected.recurrenceRules.value(0).sourceText);
            QCOMPARE(restored.alarms.value(0).sourceText, expected.alarms.value(0).sourceText);
            QCOMPARE(QFileInfo(entry.path).fileName(), found->title == "Rich one"
                                                           ? QStringLiteral("rich.ics")
                                                           : QStringLiteral("done.ics"));
        }
    }

    // A start with a good index parses only what changed since (events included); a damaged
    // one is never trusted: the store reads everything and lists it all. Either way the
    // store shows exactly what a start without an index shows.
    void indexFileAtStart_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("parsed"); // files parsed by the second start
        // There are four files, three with tasks and one with events. An index that is rejected as
        // a whole costs all four, and an intact one none.
        QTest::newRow("intact") << "" << 0;
        QTest::newRow("file changed since") << "edit" << 1;
        QTest::newRow("file removed since") << "remove" << 0;
        QTest::newRow("event file changed since") << "edit event" << 1;
        QTest::newRow("event file removed since") << "remove event" << 0;
        // Only the event file depends on the time zone data, so the three task files are still
        // taken from the index.
        QTest::newRow("events read under other zone data") << "zones" << 1;
        QTest::newRow("truncated") << "truncate" << 4;
        QTest::newRow("bad checksum") << "flip" << 4;
        QTest::newRow("wrong version") << "version" << 4;
        QTest::newRow("another root's index") << "root" << 4;
        QTest::newRow("not an index") << "garbage" << 4;
    }

    // Runs a first store to produce an index, then changes the files or the index as the row says,
    // and starts a second store. Its answers are compared with the expected lists, its parse count
    // with the table, and its events at the end with those of a store that had no index.
    void indexFileAtStart()
    {
        QFETCH(QString, damage);
        QFETCH(int, parsed);
        writeFile(tasks() + "/a.ics", vtodo("a-1", "Alpha"));
        writeFile(tasks() + "/b.ics", vtodo("b-1", "Beta"));
        writeFile(tasks() + "/c.ics", vtodo("c-1", "Gamma"));
        // A weekly series with an exception and a moved occurrence, attendees and an alarm.
        const auto meeting = [](const QByteArray &title) {
            return crlf("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Another client//EN\n"
                        "BEGIN:VEVENT\nUID:e-1\nDTSTAMP:20260101T090000Z\nSUMMARY:" +
                        title +
                        "\nDTSTART;TZID=Europe/Berlin:20260310T100000\n"
                        "DTEND;TZID=Europe/Berlin:20260310T110000\n"
                        "RRULE:FREQ=WEEKLY;COUNT=4\nEXDATE;TZID=Europe/Berlin:20260317T100000\n"
                        "ATTENDEE;CN=Ann;PARTSTAT=ACCEPTED:mailto:ann@example.org\n"
                        "LOCATION:Room 1\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT10M\n"
                        "END:VALARM\nEND:VEVENT\n"
                        "BEGIN:VEVENT\nUID:e-1\nDTSTAMP:20260101T090000Z\nSUMMARY:Moved\n"
                        "RECURRENCE-ID;TZID=Europe/Berlin:20260324T100000\n"
                        "DTSTART;TZID=Europe/Berlin:20260324T140000\n"
                        "DTEND;TZID=Europe/Berlin:20260324T150000\nEND:VEVENT\n"
                        "BEGIN:VEVENT\nUID:e-2\nDTSTAMP:20260101T090000Z\nSUMMARY:Holiday\n"
                        "DTSTART;VALUE=DATE:20260320\nDTEND;VALUE=DATE:20260321\nEND:VEVENT\n"
                        "END:VCALENDAR\n");
        };
        writeFile(eventsFolder() + "/e.ics", meeting("Meeting"));
        // Has to come before the first store opens. Without it the files would be too new for
        // their records to be trusted, and the second start would parse them all even in the row
        // "intact".
        age(tasks());
        age(eventsFolder());
        // The series falls on 10, 17, 24 and 31 March. The 17th is excluded and the 24th moved to
        // the afternoon under the title "Moved", and the holiday is on the 20th. Sorted by time
        // this gives Meeting, Holiday, Moved, Meeting.
        QStringList expectedEvents = {"Meeting", "Holiday", "Moved", "Meeting"};
        const QDateTime from(QDate(2026, 3, 1), QTime(0, 0));
        const QDateTime to(QDate(2026, 4, 1), QTime(0, 0));
        {
            auto first = open(true);
            QCOMPARE(fetchAll(*first).size(), 3);
            QCOMPARE(eventTitles(first->events(from, to)), expectedEvents);
        }
        const QString indexPath = IndexFile::pathFor(m_root);
        QByteArray data = readFile(indexPath);
        QVERIFY(!data.isEmpty());
        QStringList expected = {"Alpha", "Beta", "Gamma"};
        const auto rewrite = [&](const QByteArray &bytes) {
            QFile::remove(indexPath);
            writeFile(indexPath, bytes);
        };
        // Gives the altered content a matching checksum. The start then has to notice the version,
        // or the zone data, by itself; with the old checksum it would reject the file before it
        // got that far.
        const auto withChecksum = [](QByteArray body) {
            body.append(IndexFile::checksum(body));
            return body;
        };
        if (damage == "edit") {
            replaceFile(tasks() + "/b.ics", vtodo("b-1", "Beta edited meanwhile"));
            expected = QStringList{"Alpha", "Beta edited meanwhile", "Gamma"};
        } else if (damage == "remove") {
            QVERIFY(QFile::remove(tasks() + "/c.ics"));
            expected = QStringList{"Alpha", "Beta"};
        } else if (damage == "edit event") {
            replaceFile(eventsFolder() + "/e.ics", meeting("Meeting renamed"));
            expectedEvents = QStringList{"Meeting renamed", "Holiday", "Moved", "Meeting renamed"};
        } else if (damage == "remove event") {
            QVERIFY(QFile::remove(eventsFolder() + "/e.ics"));
            expectedEvents.clear();
        } else if (damage == "zones") {
            // What the event times were read under (the zone data's version) is not what a
            // reading now has.
            QByteArray body = data.left(data.size() - IndexFile::kChecksumSize);
            const qsizetype at = body.indexOf("zones ");
            QVERIFY(at > 0);
            // The word "zones" and the blank are six characters, so this is the first character of
            // the value. It is exchanged for one that is certain to differ, whatever was there.
            body[at + 6] = body[at + 6] == 'x' ? 'y' : 'x';
            rewrite(withChecksum(body));
        } else if (damage == "truncate") {
            rewrite(data.left(data.size() / 2));
        } else if (damage == "flip") {
            // Turns over a single bit in the middle and leaves the checksum as it was, so the two
            // no longer agree.
            data[data.size() / 2] = char(data[data.size() / 2] ^ 0x20);
            rewrite(data);
        } else if (damage == "version") {
            QByteArray body = data.left(data.size() - IndexFile::kChecksumSize);
            body[11] =
                char(body[11] + 1); // the last byte of the big-endian version after the magic
            rewrite(withChecksum(body));
        } else if (damage == "root") {
            // A valid index of another root under this root's name.
            const QString other = m_dir->path() + "/elsewhere";
            QVERIFY(QDir().mkpath(other + "/acc/list"));
            writeFile(other + "/acc/list/x.ics", vtodo("x-1", "Elsewhere"));
            // These files are made old as well, so that the foreign index is full of records that
            // could be trusted. The only thing wrong with it is the root it belongs to.
            age(other + "/acc/list");
            CalendarStore::Options options;
            options.root = other;
            options.watch = false;
            {
                // The inner scope ends the other store, which puts its index on disk before it is
                // read and placed under this root's name.
                CalendarStore elsewhere(options);
                QCOMPARE(fetchAll(elsewhere).size(), 1);
            }
            rewrite(readFile(IndexFile::pathFor(other)));
        } else if (damage == "garbage") {
            rewrite(QByteArray(4096, 'x'));
        }

        auto second = open(true);
        const QList<Reminder> listed = fetchAll(*second);
        QCOMPARE(titles(listed), expected);
        const QList<Event> events = second->events(from, to);
        QCOMPARE(eventTitles(events), expectedEvents);
        QCOMPARE(bool(second->eventWithIdentifier("e-1")), !expectedEvents.isEmpty());
        // Taken before the save below, which reads a file itself and would add to the count.
        QCOMPARE(int(second->parseCount()), parsed);
        // Records from the index are as good as parsed ones: a save writes only the change.
        auto alpha = second->reminderWithIdentifier("a-1");
        QVERIFY(alpha);
        alpha->title = "Alpha saved";
        QVERIFY(second->saveReminder(*alpha, true).ok());
        const QByteArray saved = readFile(tasks() + "/a.ics");
        QVERIFY(saved.contains("SUMMARY:Alpha saved"));
        // The line is not part of what a reminder record shows, so its presence means that the
        // save worked from the file's own text even though the record came from the index.
        QVERIFY(saved.contains("PRODID:-//Another client//EN"));
        // A start that reads every file (with a cache folder of its own) finds the same events.
        second.reset();
        {
            // With an empty cache folder there is no index to be found, so this store has to read
            // each file. That makes it the measure for what the indexed one answered.
            QTemporaryDir cache;
            const QByteArray oldCache = qgetenv("JORVANE_CACHE_DIR");
            qputenv("JORVANE_CACHE_DIR", QFile::encodeName(cache.path()));
            // The checks return from the function when they fail. The guard puts the variable back
            // on that way out too, so that later tests do not work with a folder that is gone.
            const auto restore = qScopeGuard([&] {
                if (oldCache.isEmpty())
                    qunsetenv("JORVANE_CACHE_DIR");
                else
                    qputenv("JORVANE_CACHE_DIR", oldCache);
            });
            auto scanned = open();
            const QList<Event> scannedEvents = scanned->events(from, to);
            // Three, two or three task files depending on the row, and the event file if it still
            // exists.
            QCOMPARE(int(scanned->parseCount()),
                     expected.size() + (expectedEvents.isEmpty() ? 0 : 1));
            // Ends the store while the variable still points to the folder of this scope, so that
            // nothing it writes on its way out reaches the usual cache.
            scanned.reset();
            QCOMPARE(events.size(), scannedEvents.size());
            for (qsizetype i = 0; i < events.size(); ++i) {
                QVERIFY2(events[i] == scannedEvents[i], qPrintable(events[i].title));
                // Two QDateTime values are equal if they mean the same moment, even in different
                // zones. The zone is therefore compared separately; an event that lost it would
                // still have the right time but would repeat wrongly across a clock change.
                QCOMPARE(events[i].startDate.timeZone(), scannedEvents[i].startDate.timeZone());
            }
        }
    }

    void severalStoresInOneProcess()
    {
        // Shared pointers, because QList needs elements it can copy and the unique ones that
        // open() returns cannot be.
        QList<std::shared_ptr<CalendarStore>> stores;
        for (int i = 0; i < 3; ++i)
            stores.append(open(true));
        Reminder reminder;
        reminder.calendarIdentifier = kTasks;
        reminder.title = "Shared";
        QVERIFY(stores[0]->saveReminder(reminder, true).ok());
        // All three are asked straight after the commit, with no wait for a notice. The two that
        // did not write have to find the new file by themselves.
        for (const auto &store : stores)
            QCOMPARE(titles(fetchAll(*store)), QStringList({"Shared"}));
    }
};

// The class is declared with Q_OBJECT in a source file and not in a header, so the code that moc
// generates for it has to be included here, after the declaration it refers to.
JV_TEST_MAIN(TestCalendarStore)
#include "tst_calendarstore.moc"
