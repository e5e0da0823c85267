// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/JVDB.h"
#include "itemstore/StoreBridge.h"

using namespace jv;
using namespace jv::test;

namespace {

// Store identifiers are the folder path inside the vdir, then a colon and the kind, so a folder
// that is made again under another name counts as a different calendar to the store.
const QString kInbox = QStringLiteral("home/inbox:reminders");
const QString kShopping = QStringLiteral("home/shopping:reminders");
const QString kWorkA = QStringLiteral("sync/work-a:reminders");
const QString kWorkB = QStringLiteral("sync/work-b:reminders");
const QString kPersonal = QStringLiteral("home/events:events");

// The system's identifier of a store calendar.
QString identifierOf(const QString &calendarIdentifier)
{
    // A calendar the store has not tied yet gives an empty string, so a test that needs a real
    // identifier also checks its length of 36.
    return JVDB::shared()
        .listIdentifierForCalendarIdentifier(calendarIdentifier)
        .value_or(QString());
}

// The pointer goes into the store's own array, so it holds only until the lists change. Look the
// list up again after another check instead of keeping it.
const List *listWithIdentifier(const QString &identifier)
{
    for (const List &list : std::as_const(JVDB::shared().listsArray())) {
        if (list.identifier == identifier)
            return &list;
    }
    return nullptr;
}

// Folders and other kinds of entry in the array are left out, so the number follows the reminder
// lists alone.
int singleListCount()
{
    int count = 0;
    for (const List &list : std::as_const(JVDB::shared().listsArray()))
        count += list.type == ListType::Single ? 1 : 0;
    return count;
}

// Reads the saved settings and not the store's memory, which shows that a check wrote its result.
// A missing entry falls through the empty map to an empty string.
QString storedTitle(const QString &identifier)
{
    return JVUser::shared()
        .defaults()
        .dictionaryForKey(QStringLiteral("jvConnectedLists"))
        .value(identifier)
        .toMap()
        .value(QStringLiteral("title"))
        .toString();
}

// A collection is a folder with a title file, a colour file and a marker naming its kind. The kind
// decides the end of the store identifier: "reminder" leads to ":reminders" and "event" to
// ":events".
void writeCollection(const FixtureVdir &vdir, const QString &folder, const QByteArray &title,
                     const QByteArray &color, const QByteArray &kind = "reminder")
{
    vdir.write(folder + QStringLiteral("/displayname"), title);
    vdir.write(folder + QStringLiteral("/color"), color);
    vdir.write(folder + QStringLiteral("/.jorvane-collection"), "kind=" + kind + "\n");
}

// Lets the store read its folders again, then runs a refresh cycle.
void refreshAfterOutsideChange(StoreSession &session)
{
    // The session opens the store with watching off, so files a test writes are not noticed by
    // themselves. The reset has to come before the refresh, or the cycle would have no cause to
    // look at the folders again.
    JVDB::shared().resetEventStore();
    session.refresh();
}

} // namespace

// Tests how the calendar check ties store calendars to the app's own lasting identifiers. The
// tests share one pattern: copy a fixture, launch and refresh for a known state, change folders or
// store state as another program or the user would, check again, then compare the maps, the lists
// and the saved settings.
class TestCalendarCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }
    // Qt Test calls this before each data row too, so identifiers saved by one row cannot be
    // matched by the next.
    void init() { clearStoredSettings(); }

    void firstCheckGivesEveryCalendarAnIdentifier()
    {
        FixtureVdir vdir(QStringLiteral("check"));
        // The session is declared after the folder copy and so is destroyed first: its destructor
        // still lets running work settle while the files exist.
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();

        JVDB &store = JVDB::shared();
        QCOMPARE(store.calendarMaps().connectedLists.size(), 4);
        QCOMPARE(store.calendarMaps().connectedCalendars.size(), 1);
        // One table ties both kinds of calendar, identifier to store identifier: 4 reminder lists
        // and 1 event calendar make 5.
        QCOMPARE(store.calendarMaps().calendarIdentifiers.size(), 5);
        const QString inbox = identifierOf(kInbox);
        // A UUID without braces has 32 hex digits and 4 hyphens, which makes 36 characters. The
        // next line requires its letters to be upper case.
        QCOMPARE(inbox.size(), 36);
        QCOMPARE(inbox, inbox.toUpper());
        // A description holds strings only. The type is "0" for this local list and "1" for the
        // one in the sync folder below, and the colour is upper-case hex without the leading "#".
        QCOMPARE(store.calendarMaps().connectedLists.value(inbox),
                 (CalendarDescription{
                     {"title", "Inbox"}, {"typeString", "0"}, {"colorHash", "3A7BD5"}}));
        QCOMPARE(
            store.calendarMaps().connectedLists.value(identifierOf(kWorkA)).value("typeString"),
            QStringLiteral("1"));
        // Each reminder list has its single list, after the lists folder; an event calendar
        // has none.
        QCOMPARE(singleListCount(), 4);
        QVERIFY(listWithIdentifier(inbox));
        QCOMPARE(listWithIdentifier(inbox)->title, std::optional<QString>("Inbox"));
        // Indexes count from 0, so eleven entries stand ahead of this one. Adding or removing an
        // entry before the single lists moves this number.
        QCOMPARE(store.listsArray().at(11).type, std::optional(ListType::Single));
        QVERIFY(!listWithIdentifier(identifierOf(kPersonal)));
        // The check saved what it found.
        QCOMPARE(storedTitle(inbox), QStringLiteral("Inbox"));
        QCOMPARE(JVUser::shared()

                     .dictionary(SettingsKey::jvCalendarIdentifiersLocal)
                     .value(inbox)
                     .toString(),
                 kInbox);
    }

    void outsideChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("notices"); // the change counts as a changed list
        QTest::addColumn<QString>("inboxTitle");
        QTest::addColumn<QString>("inboxHash");

        QTest::newRow("rename") << "rename" << true << "Inbox & Mail"
                                << "3A7BD5";
        // #3A7BD5 becomes #3B7AD5: red goes up by one, green down by one and blue stays. No
        // channel moves by more than one step, so the old hash is kept and nobody is told.
        QTest::newRow("one step of colour is no change") << "recolour by one" << false << "Inbox"
                                                         << "3A7BD5";
        // Only blue moves, from D5 to D7. Two steps in a single channel are enough for a change.
        QTest::newRow("two steps of colour are a change") << "recolour by two" << true << "Inbox"
                                                          << "3A7BD7";
        // The new folder's blue is D9, four steps away, yet the first check keeps the old hash: it
        // only ties the known description to the new store identifier.
        QTest::newRow("re-created under the same title") << "re-create" << false << "Inbox"
                                                         << "3A7BD5";
    }

    void outsideChanges()
    {
        QFETCH(QString, change);
        QFETCH(bool, notices);
        QFETCH(QString, inboxTitle);
        QFETCH(QString, inboxHash);

        FixtureVdir vdir(QStringLiteral("check"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        JVDB &store = JVDB::shared();
        const QString inbox = identifierOf(kInbox);
        const QMap<QString, QString> identifiersBefore = store.calendarMaps().calendarIdentifiers;
        const int listsBefore = int(store.listsArray().size());
        // Plants a cached entry for the list. It serves as a marker: a check that finds the list
        // changed drops it, and one that finds nothing new leaves it alone.
        JVDBTestAccess(store).published().tasksInList.insert(
            inbox, JVDB::ListTasks(QList<JVItem>{JVItem()}));

        QString inboxCalendar = kInbox;
        if (change == QLatin1String("rename")) {
            vdir.write(QStringLiteral("home/inbox/displayname"), "Inbox & Mail");
        } else if (change == QLatin1String("recolour by one")) {
            vdir.write(QStringLiteral("home/inbox/color"), "#3B7AD5");
        } else if (change == QLatin1String("recolour by two")) {
            vdir.write(QStringLiteral("home/inbox/color"), "#3A7BD7");
        } else {
            // Deleted and made again by another program: a new folder, a new store identifier,
            // a slightly different colour.
            QVERIFY(vdir.remove(QStringLiteral("home/inbox")));
            writeCollection(vdir, QStringLiteral("home/inbox-2"), "Inbox", "#3A7BD9");
            inboxCalendar = QStringLiteral("home/inbox-2:reminders");
        }
        // Created after the first refresh, so the notifications of launch and setup are not
        // counted.
        NotificationLog log;
        // The check alone: a full cycle empties the per-list cache anyway.
        store.resetEventStore();
        QVERIFY(StoreBridge::shared().validateConnection());

        // The app's identifier must survive all four changes, even when the store identifier
        // behind it is a new one.
        QCOMPARE(identifierOf(inboxCalendar), inbox);
        // An unchanged size shows that the re-created folder replaced the old tie and did not add
        // a second one beside it.
        QCOMPARE(store.calendarMaps().calendarIdentifiers.size(), identifiersBefore.size());
        QCOMPARE(int(store.listsArray().size()), listsBefore);
        QCOMPARE(store.calendarMaps().connectedLists.value(inbox).value("title"), inboxTitle);
        QCOMPARE(store.calendarMaps().connectedLists.value(inbox).value("colorHash"), inboxHash);
        // A changed list asks for exactly one table refresh and loses its cached tasks. An
        // unchanged one does neither, so this line and the next move together.
        QCOMPARE(log.count(QStringLiteral("RefreshWithTableRefreshNotification")), notices ? 1 : 0);
        QCOMPARE(store.published().tasksInList.contains(inbox), !notices);
        const List *list = listWithIdentifier(inbox);
        QVERIFY(list);
        QCOMPARE(list->title, std::optional(inboxTitle));
        // QColor gives a name such as "#3a7bd7". Upper case and dropping the first character turn
        // it into "3A7BD7", the form of the stored hash.
        QCOMPARE(list->color->name(QColor::HexRgb).toUpper().mid(1),
                 change == QLatin1String("re-create") ? QStringLiteral("3A7BD5") : inboxHash);
        QCOMPARE(storedTitle(inbox), inboxTitle);
        // The other calendars keep their identifiers.
        QCOMPARE(identifierOf(kShopping), identifiersBefore.key(kShopping));
        QCOMPARE(identifierOf(kPersonal), identifiersBefore.key(kPersonal));

        if (change == QLatin1String("re-create")) {
            // The next check knows the calendar by its store identifier and takes in the
            // colour that differs by more than a step.
            refreshAfterOutsideChange(session);
            // The tie made by the first check is now found directly, so this time the colours are
            // compared: D5 to D9 is four steps and the new hash is taken over.
            QCOMPARE(identifierOf(inboxCalendar), inbox);
            QCOMPARE(store.calendarMaps().connectedLists.value(inbox).value("colorHash"),
                     QStringLiteral("3A7BD9"));
            QCOMPARE(listWithIdentifier(inbox)->color, std::optional(QColor(0x3A, 0x7B, 0xD9)));
        }
    }

    void syncedListsWithOneTitleAreToldApartByColour_data()
    {
        QTest::addColumn<QByteArray>("colorA");
        QTest::addColumn<QByteArray>("colorB");
        QTest::addColumn<bool>("bKeepsItsIdentifier");
        QTest::newRow("both colours kept")
            << QByteArray("#C0392B") << QByteArray("#27AE60") << true;
        // Red of A goes from C0 to C1 and green of B from AE to AF. Both stay within the one-step
        // tolerance, so each list still finds its own description.
        QTest::newRow("one step off") << QByteArray("#C1392B") << QByteArray("#27AF60") << true;
        // #2980B9 is far from both #C0392B and #27AE60, so for B the shared title alone must not
        // be enough to claim an identifier.
        QTest::newRow("B in a colour no description has")
            << QByteArray("#C0392B") << QByteArray("#2980B9") << false;
    }

    void syncedListsWithOneTitleAreToldApartByColour()
    {
        QFETCH(QByteArray, colorA);
        QFETCH(QByteArray, colorB);
        QFETCH(bool, bKeepsItsIdentifier);

        FixtureVdir vdir(QStringLiteral("check"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        const QString workA = identifierOf(kWorkA);
        const QString workB = identifierOf(kWorkB);
        // The rest of the test rests on this: two lists with one title start out with separate
        // identifiers.
        QVERIFY(workA != workB);

        // Both re-created by the sync client under new folder names, B listed first.
        QVERIFY(vdir.remove(QStringLiteral("sync/work-a")));
        QVERIFY(vdir.remove(QStringLiteral("sync/work-b")));
        // The folder names are crossed on purpose: "a-work-b" sorts before "b-work-a". Matching by
        // title alone in listing order could hand A's identifier to B, and only the colour
        // prevents it.
        writeCollection(vdir, QStringLiteral("sync/a-work-b"), "Work", colorB);
        writeCollection(vdir, QStringLiteral("sync/b-work-a"), "Work", colorA);
        refreshAfterOutsideChange(session);

        JVDB &store = JVDB::shared();
        QCOMPARE(identifierOf(QStringLiteral("sync/b-work-a:reminders")), workA);
        const QString newB = identifierOf(QStringLiteral("sync/a-work-b:reminders"));
        // Compares two truth values, so the last row fails if B wrongly takes over its old
        // identifier, just as the others fail if B loses it.
        QCOMPARE(newB == workB, bKeepsItsIdentifier);
        if (!bKeepsItsIdentifier) {
            // Without a match B is treated as a new calendar, with a fresh identifier and a single
            // list of its own.
            QCOMPARE(newB.size(), 36);
            QVERIFY(listWithIdentifier(newB));
            // The description that matched nothing stays.
            QVERIFY(store.calendarMaps().connectedLists.contains(workB));
        }
    }

    // Two local folders share the title "Home". Each keeps the identifier it had at the last
    // check, whichever of the two keys comes first in the table: a folder is known by its store
    // identifier before any entry is matched by title and type.
    void listsWithOneTitleKeepTheirIdentifiers_data()
    {
        QTest::addColumn<bool>("goneKeyFirst"); // the key of home-a sorts before home-b's
        QTest::addColumn<QString>("change");
        // Two key orders times three changes give six rows. A result that depended on the order of
        // the table would pass in one half and fail in the other.
        for (const bool first : {true, false}) {
            const char *order = first ? "home-a's key first" : "home-a's key last";
            QTest::addRow("home-a deleted, %s", order) << first << "delete";
            QTest::addRow("home-a re-created, %s", order) << first << "re-create";
            QTest::addRow("a new Home listed first, %s", order) << first << "add before";
        }
    }

    void listsWithOneTitleKeepTheirIdentifiers()
    {
        QFETCH(bool, goneKeyFirst);
        QFETCH(QString, change);

        FixtureVdir vdir(QStringLiteral("check"));
        // Both folders also share one colour, so neither title, type nor colour can tell them
        // apart. Only the store identifier can.
        writeCollection(vdir, QStringLiteral("home/home-a"), "Home", "#8E44AD");
        writeCollection(vdir, QStringLiteral("home/home-b"), "Home", "#8E44AD");
        const QString calendarA = QStringLiteral("home/home-a:reminders");
        const QString calendarB = QStringLiteral("home/home-b:reminders");
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();

        // The identifiers are random: give the two folders keys in the order of the row.
        JVDBTestAccess access;
        // QMap sorts by key, so "1111..." comes before "EEEE..." and the row decides which folder
        // is met first.
        const QString low = QStringLiteral("11111111-1111-4111-8111-111111111111");
        const QString high = QStringLiteral("EEEEEEEE-EEEE-4EEE-8EEE-EEEEEEEEEEEE");
        const QString keyA = goneKeyFirst ? low : high;
        const QString keyB = goneKeyFirst ? high : low;
        const QMap<QString, QString> rename{{identifierOf(calendarA), keyA},
                                            {identifierOf(calendarB), keyB}};
        // Two equal identifiers, for example two empty ones, would fall together into one key and
        // give a size of 1.
        QCOMPARE(rename.size(), 2);
        for (auto it = rename.cbegin(); it != rename.cend(); ++it) {
            JVDB::CalendarMaps &maps = access.calendars();
            // An identifier is used in three places: the description, the tie to the store and the
            // list. All three must move to the new key together, or the next check would meet a
            // half-renamed calendar.
            maps.connectedLists.insert(it.value(), maps.connectedLists.take(it.key()));
            maps.calendarIdentifiers.insert(it.value(), maps.calendarIdentifiers.take(it.key()));
            for (List &list : access.listsArray()) {
                if (list.identifier == it.key())
                    list.identifier = it.value();
            }
        }
        QCOMPARE(identifierOf(calendarA), keyA);
        QCOMPARE(identifierOf(calendarB), keyB);
        const int listsBefore = singleListCount();

        QString newCalendar;
        if (change != QLatin1String("add before"))
            QVERIFY(vdir.remove(QStringLiteral("home/home-a")));
        if (change == QLatin1String("re-create")) {
            writeCollection(vdir, QStringLiteral("home/home-c"), "Home", "#8E44AD");
            newCalendar = QStringLiteral("home/home-c:reminders");
        } else if (change == QLatin1String("add before")) {
            // "home-0" sorts before "home-a", so the newcomer is listed ahead of both known
            // folders and has the first chance to take one of their identifiers by title.
            writeCollection(vdir, QStringLiteral("home/home-0"), "Home", "#8E44AD");
            newCalendar = QStringLiteral("home/home-0:reminders");
        }
        refreshAfterOutsideChange(session);

        JVDB &store = JVDB::shared();
        // The folder that was not touched must keep its key in all the rows, also when the free
        // key of home-a sorts first.
        QCOMPARE(identifierOf(calendarB), keyB);
        QVERIFY(listWithIdentifier(keyB));
        const QMap<QString, QString> &tied = store.calendarMaps().calendarIdentifiers;
        QCOMPARE(tied.value(keyB), calendarB);
        // The description of the deleted folder stays.
        QVERIFY(store.calendarMaps().connectedLists.contains(keyA));
        if (change == QLatin1String("delete")) {
            // The tie to the deleted folder goes while its description stays, which leaves the
            // identifier free for a later match. The count in the next line shows that its single
            // list stays too.
            QVERIFY(!tied.contains(keyA));
            QCOMPARE(singleListCount(), listsBefore);
        } else if (change == QLatin1String("re-create")) {
            // No entry has the new folder's store identifier: it takes the free one by title
            // and type.
            QCOMPARE(identifierOf(newCalendar), keyA);
            QCOMPARE(tied.value(keyA), newCalendar);
            QCOMPARE(singleListCount(), listsBefore);
        } else {
            // Both identifiers are still in use by their own folders, so the newcomer gets a third
            // one and brings exactly one more single list.
            QCOMPARE(identifierOf(calendarA), keyA);
            const QString added = identifierOf(newCalendar);
            QCOMPARE(added.size(), 36);
            QVERIFY(added != keyA && added != keyB);
            QCOMPARE(singleListCount(), listsBefore + 1);
        }
    }

    void aHiddenListIsTiedToItsCalendarButNotListed()
    {
        FixtureVdir vdir(QStringLiteral("check"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        JVDB &store = JVDB::shared();
        const QString shopping = identifierOf(kShopping);
        // Sets up the state of a hidden list by hand: it is named among the excluded lists and
        // taken out of the array. The check must then not put it back as if it were new.
        JVDBTestAccess(store).calendars().excludedLists = {shopping};
        JVDBTestAccess(store).listsArray().removeIf(
            [&](const List &list) { return list.identifier == shopping; });
        refreshAfterOutsideChange(session);
        QCOMPARE(identifierOf(kShopping), shopping);
        QVERIFY(!listWithIdentifier(shopping));
        // Four reminder lists less the hidden one.
        QCOMPARE(singleListCount(), 3);
    }

    void aNewEventCalendarGetsAnIdentifierAndNoList()
    {
        FixtureVdir vdir(QStringLiteral("check"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        const int listsBefore = int(JVDB::shared().listsArray().size());
        // The kind "event" is what makes this a calendar without a list, so its description is
        // expected among the connected calendars and the lists array keeps its size.
        writeCollection(vdir, QStringLiteral("home/trips"), "Trips", "#16A085", "event");
        refreshAfterOutsideChange(session);
        JVDB &store = JVDB::shared();
        const QString trips = identifierOf(QStringLiteral("home/trips:events"));
        QCOMPARE(trips.size(), 36);
        QCOMPARE(store.calendarMaps().connectedCalendars.value(trips).value("title"),
                 QStringLiteral("Trips"));
        QCOMPARE(int(store.listsArray().size()), listsBefore);
        QCOMPARE(JVUser::shared()
                     .defaults()
                     .dictionaryForKey(QStringLiteral("jvConnectedCalendars"))
                     .value(trips)
                     .toMap()
                     .value(QStringLiteral("colorHash"))
                     .toString(),
                 QStringLiteral("16A085"));
    }

    // A vdir with event calendars only: the cycle ends, later cycles run, and the events load.
    void aStoreWithoutReminderListsStillLoadsItsEvents()
    {
        FixtureVdir vdir(QStringLiteral("eventsonly"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        // Starts counting after launch, so the one refresh below accounts for exactly one ended
        // cycle.
        NotificationLog log;
        session.refresh();
        JVDB &store = JVDB::shared();
        QVERIFY(!store.refreshFlags().isRunning);
        QCOMPARE(log.cyclesEnded(), 1);
        QCOMPARE(store.eventsArray().size(), 1);
        QCOMPARE(JVDBTestAccess(store).published().eventsArray.first().title,
                 QStringLiteral("Picnic"));
        // An event carries the app's identifier of its calendar, so the check must have tied the
        // calendar although there was no reminder list to tie.
        QCOMPARE(JVDBTestAccess(store).published().eventsArray.first().calendarJVIdentifier.size(),
                 36);
        QVERIFY(store.tasksArray().isEmpty());
        QVERIFY(store.calendarMaps().connectedLists.isEmpty());

        // Writes the event's file anew with another title. Seeing that title afterwards proves
        // that a later cycle really ran and read the folder.
        vdir.write(QStringLiteral("home/family/picnic.ics"),
                   "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//EN\r\nBEGIN:VEVENT\r\n"
                   "UID:event-picnic\r\nDTSTAMP:20260301T080000Z\r\nSUMMARY:Picnic by the lake\r\n"
                   "DTSTART;TZID=Europe/Berlin:20260322T120000\r\n"
                   "DTEND;TZID=Europe/Berlin:20260322T150000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        refreshAfterOutsideChange(session);
        // The log was not cleared, so this is the total: the first refresh and this one.
        QCOMPARE(log.cyclesEnded(), 2);
        QCOMPARE(JVDBTestAccess(store).published().eventsArray.first().title,
                 QStringLiteral("Picnic by the lake"));
    }
};

JV_TEST_MAIN(TestCalendarCheck)
#include "tst_calendarcheck.moc"
