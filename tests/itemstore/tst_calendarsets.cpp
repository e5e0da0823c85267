// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/JVDB.h"
#include "itemstore/StoreBridge.h"
#include "model/DerivedSettings.h"
#include "model/ListDictionary.h"
#include "platform/Defaults.h"

#include <algorithm>

using namespace jv;
using namespace jv::test;

namespace {

// Checks how the shared JVDB store picks reminder lists and event calendars: which are shown or
// hidden, how the focus filter narrows them, how titles and defaults resolve, and what is answered
// without a connection. Most cases call open() to build a fixture folder and a session on it, then
// change the store's fields directly through JVDBTestAccess. Selections are cached, so a changed
// exclusion counts only after clearCalendarCaches() or resetEventStore(). Exclusions and filters
// hold list identifiers, while these constants are calendar identifiers, so identifierOf()
// translates between them. The store is shared between cases, and init() resets it before each
// one.
const QString kInbox = QStringLiteral("home/inbox:reminders");
const QString kShopping = QStringLiteral("home/shopping:reminders");
const QString kPersonal = QStringLiteral("home/events:events");

// Looks the identifier up in the store's current map, so it needs an open session. An unmapped
// calendar gives an empty string rather than a failure at this point.
QString identifierOf(const QString &calendarIdentifier)
{
    return JVDB::shared()
        .listIdentifierForCalendarIdentifier(calendarIdentifier)
        .value_or(QString());
}

// Turns a selection into plain strings, so a failed comparison prints readable names. "all" keeps
// the unrestricted selection apart from an empty one, which gives an empty list.
QStringList calendarIds(const CalendarSelection &selection)
{
    if (selection.isAll())
        return {QStringLiteral("all")};
    QStringList ids;
    for (const calstore::Calendar &calendar : selection.calendars())
        ids << calendar.calendarIdentifier;
    return ids;
}

// A missing selection gets its own text, so a comparison fails with a message instead of
// dereferencing an empty optional.
QStringList calendarIds(const std::optional<CalendarSelection> &selection)
{
    if (!selection)
        return {QStringLiteral("no connection")};
    return calendarIds(*selection);
}

// The "none" text is also what the calendarsByTitle() rows expect when nothing matches.
QString titleOf(const std::optional<calstore::Calendar> &calendar)
{
    return calendar ? calendar->title : QStringLiteral("none");
}

} // namespace

class TestCalendarSets : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixtureVdir> m_vdir;
    // Declared after m_vdir so that it is destroyed first: the session works on that folder's
    // root.
    std::unique_ptr<StoreSession> m_session;

    // The check fixture with two more lists, checked once.
    void open()
    {
        // The folders have to be complete before the session is launched, so that the first load
        // already finds both added lists.
        m_vdir = std::make_unique<FixtureVdir>(QStringLiteral("check"));
        for (const auto &[folder, title] :
             {std::pair{QStringLiteral("home/work"), QByteArray("Work")},
              std::pair{QStringLiteral("home/workshop"), QByteArray("Workshop")}}) {
            m_vdir->write(folder + QStringLiteral("/displayname"), title);
            // These folders hold no item files that could show their kind, so the marker states
            // it.
            m_vdir->write(folder + QStringLiteral("/.jorvane-collection"), "kind=reminder\n");
        }
        m_session = std::make_unique<StoreSession>(m_vdir->root(), localTime(2026, 3, 15, 10, 30));
        m_session->launch();
        m_session->refresh();
    }

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void init()
    {
        // The shared instances outlive a single case. Without the reset, exclusions or an order
        // set through JVDBTestAccess would leak into the next one.
        ItemStoreInstances::reset();
        clearStoredSettings();
    }

    void cleanup()
    {
        // The session goes before the folder it reads.
        m_session.reset();
        m_vdir.reset();
    }

    // A calendar of events that a sync engine brings (its folder with a display name, its
    // events) is a calendar, not a list; when the folder comes before its events, the list it
    // was taken for goes once they are there.
    void aSyncedCalendarOfEventsIsACalendar_data()
    {
        QTest::addColumn<bool>("folderFirst");
        // Here the event file is in place before launch, so the folder never has to be taken for a
        // list.
        QTest::newRow("folder and events together") << false;
        QTest::newRow("the folder first") << true;
    }
    void aSyncedCalendarOfEventsIsACalendar()
    {
        QFETCH(bool, folderFirst);
        m_vdir = std::make_unique<FixtureVdir>(QStringLiteral("check"));
        // One event of half an hour on the day after the session's date. The lines end in CRLF, as
        // iCalendar requires.
        const QByteArray event = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//sync//EN\r\n"
                                 "BEGIN:VEVENT\r\nUID:standup-1\r\nDTSTAMP:20260301T090000Z\r\n"
                                 "DTSTART:20260316T090000Z\r\nDTEND:20260316T093000Z\r\n"
                                 "SUMMARY:Standup\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        m_vdir->write(QStringLiteral("caldav/team/displayname"), "Team events\n");
        // In the folder-first row only the display name exists at launch, so nothing yet shows
        // that the folder is meant for events.
        if (!folderFirst)
            m_vdir->write(QStringLiteral("caldav/team/standup-1.ics"), event);
        m_session = std::make_unique<StoreSession>(m_vdir->root(), localTime(2026, 3, 15, 10, 30));
        m_session->watchTheVdir();
        m_session->launch();
        m_session->refresh();
        JVDB &store = JVDB::shared();
        // A missing result counts as no titles, so the "contains" checks need no separate test for
        // a connection.
        const auto titles = [](const std::optional<QList<calstore::Calendar>> &calendars) {
            QStringList found;
            for (const calstore::Calendar &calendar :
                 calendars.value_or(QList<calstore::Calendar>()))
                found << calendar.title;
            return found;
        };
        // The list keys stored from here on: none of them as the user's change.
        QStringList storedAsEdits;
        // The context object of the connection below. It is declared after storedAsEdits and so
        // destroyed before it, which disconnects the lambda before the list it refers to is gone,
        // also when a failed check returns early.
        const QObject watching;
        QObject::connect(&JVUser::shared().defaults(), &Defaults::storedValueChanged, &watching,
                         [&storedAsEdits](const QString &key) {
                             // Keys written while DerivedSettings is active are let through. What
                             // remains are "jv" keys stored as if the user had changed them, and
                             // the case expects none.
                             if (key.startsWith(u"jv"_qs) && !DerivedSettings::active())
                                 storedAsEdits << key;
                         });
        QString taken; // the identifier of the list the folder was first taken for
        if (folderFirst) {
            // The identifier is noted while the list still exists. Later no list carries it, and
            // the order could not be searched for it.
            for (const List &list : store.listsArray()) {
                if (list.title == u"Team events"_qs)
                    taken = list.identifier.value_or(QString());
            }
            QVERIFY(!taken.isEmpty());
            QVERIFY(store.listOrder().contains(taken));
            m_vdir->write(QStringLiteral("caldav/team/standup-1.ics"), event);
            // The macro evaluates the lambda again on each attempt, so each one refreshes and
            // drops the cached calendars before looking. Without the clearing, an earlier cached
            // answer could be returned until the timeout.
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    m_session->refresh();
                    store.clearCalendarCaches();
                    return titles(store.getAllEventCalendars()).contains(u"Team events"_qs);
                }(),
                60000);
        }
        // The row with folder and events together skips the loop above, so the caches are dropped
        // here for both rows.
        store.clearCalendarCaches();
        QVERIFY2(!titles(store.getAllRemindersLists()).contains(QStringLiteral("Team events")),
                 qPrintable(titles(store.getAllRemindersLists()).join(u',')));
        QVERIFY(titles(store.getAllEventCalendars()).contains(QStringLiteral("Team events")));
        // The store's own lists are checked apart from the calendars, since an entry could remain
        // here after the calendar has changed its kind.
        QStringList lists;
        for (const List &list : store.listsArray())
            lists << list.title.value_or(QString());
        QVERIFY2(!lists.contains(QStringLiteral("Team events")), qPrintable(lists.join(u',')));
        QVERIFY2(storedAsEdits.isEmpty(), qPrintable(storedAsEdits.join(u',')));
        if (folderFirst) {
            // The saved copy is decoded and checked separately: a list gone from memory could
            // still be in the stored data.
            const QVariant stored = JVUser::shared().defaults().objectForKey(u"jvListsData"_qs);
            const std::optional<QList<List>> saved = listFromDictionary(stored.toByteArray());
            QVERIFY(saved);
            // none_of is also true for an empty list, so this shows only that the entry is absent,
            // not that other lists were saved.
            QVERIFY(std::none_of(saved->cbegin(), saved->cend(),
                                 [](const List &list) { return list.title == u"Team events"_qs; }));
            // Nor does the order name it, in memory or stored.
            QVERIFY2(!store.listOrder().contains(taken), qPrintable(store.listOrder().join(u',')));
            QVERIFY(
                !JVUser::shared().defaults().stringArrayForKey(u"jvListOrder"_qs).contains(taken));
        }
    }

    // Follows the selection from everything shown, to some hidden, to all hidden, and checks that
    // "all" and "none" stay distinct values.
    void selectedSets()
    {
        open();
        JVDB &store = JVDB::shared();
        // Four lists come from the fixture and two from open().
        QCOMPARE(store.getAllRemindersLists()->size(), 6);
        QCOMPARE(store.selectedRemindersLists(), std::optional(CalendarSelection::all()));
        QVERIFY(store.hasSelectedRemindersLists());

        // Only one of the two identifiers belongs to a list. The unmapped one hides nothing, so 6
        // - 1 = 5 lists remain.
        JVDBTestAccess(store).calendars().excludedLists = {identifierOf(kShopping),
                                                           QStringLiteral("UNMAPPED")};
        store.clearCalendarCaches();
        QVERIFY(!calendarIds(store.selectedRemindersLists()).contains(kShopping));
        QCOMPARE(store.selectedRemindersLists()->calendars().size(), 5);

        // The fixture has a single event calendar, so excluding it leaves nothing to show.
        JVDBTestAccess(store).calendars().excludedCalendars = {identifierOf(kPersonal)};
        store.clearCalendarCaches();
        // Every calendar hidden: none, which is not all.
        QCOMPARE(store.selectedEventCalendars(), std::optional(CalendarSelection::only({})));
        QVERIFY(store.selectedEventCalendars()->isNone());
        QVERIFY(!store.hasSelectedEventCalendars());
        // The same exclusion unknown to the map is stale: all calendars again.
        JVDBTestAccess(store).calendars().calendarIdentifiers.remove(identifierOf(kPersonal));
        // No exclusion resolves to a calendar any more, so nothing is hidden. For the lists above,
        // one of the two still resolved and went on counting.
        JVDBTestAccess(store).calendars().excludedCalendars = {QStringLiteral("STALE")};
        store.clearCalendarCaches();
        QVERIFY(store.hasSelectedEventCalendars());
    }

    // The filter keeps those calendars of the given selection that it names. It reads the settings
    // on each call, so the steps below change them without clearing the caches.
    void focusFilter()
    {
        open();
        JVDB &store = JVDB::shared();
        JVUser &user = JVUser::shared();
        JVDBTestAccess(store).calendars().excludedLists = {identifierOf(kShopping)};
        store.clearCalendarCaches();
        // The five lists left without Shopping; this is the input for most of the steps below.
        const CalendarSelection selected = *store.selectedRemindersLists();

        // The filter's lists are stored before its active flag, to show that the lists alone have
        // no effect.
        user.setValue(SettingsKey::focusFilterLists,
                      QStringList{identifierOf(kInbox), identifierOf(kShopping)});
        QCOMPARE(store.applyFocusFilterToLists(selected), selected); // not active
        user.setValue(SettingsKey::focusFilterActive, true);
        // The filter names Inbox and Shopping, but Shopping is not in the given selection. The
        // filter can only narrow, so Inbox alone remains.
        QCOMPARE(calendarIds(store.applyFocusFilterToLists(selected)), QStringList{kInbox});
        // The one list named is known but hidden, so the result is empty. That differs from a
        // filter naming only unknown lists, which is ignored.
        user.setValue(SettingsKey::focusFilterLists, QStringList{identifierOf(kShopping)});
        QCOMPARE(calendarIds(store.applyFocusFilterToLists(selected)), QStringList());
        // Without a given set the filter narrows all lists.
        QCOMPARE(calendarIds(store.applyFocusFilterToLists(CalendarSelection::all())),
                 QStringList{kShopping});
        // A filter naming no known list lets everything through.
        user.setValue(SettingsKey::focusFilterLists, QStringList{QStringLiteral("UNKNOWN")});
        QCOMPARE(store.applyFocusFilterToLists(selected), selected);
        // A stored value that is not a list of strings is treated like a filter without known
        // lists.
        user.setValue(SettingsKey::focusFilterLists, qlonglong(3));
        QCOMPARE(store.applyFocusFilterToLists(selected), selected);
        // Switched off by the user.
        user.setValue(SettingsKey::focusFilterLists, QStringList{identifierOf(kInbox)});
        // The accessor returns a reference, so this assigns the switch itself. With the switch on,
        // the same settings would leave only Inbox.
        JVDBTestAccess(store).isFocusFilterOn() = false;
        QCOMPARE(store.applyFocusFilterToLists(selected), selected);
    }

    // Never calls open(), so it relies on init() having left the bridge without an event store.
    // Getters answer nullopt, which says "not known" and is different from an empty selection.
    void withoutAConnection()
    {
        JVDB &store = JVDB::shared();
        QVERIFY(!StoreBridge::shared().eventStore());
        QCOMPARE(store.getAllRemindersLists(), std::nullopt);
        QCOMPARE(store.selectedEventCalendars(), std::nullopt);
        QVERIFY(!store.hasSelectedEventCalendars());
        JVUser::shared().setValue(SettingsKey::focusFilterActive, true);
        // With the filter active and no calendars to choose from, even "all" becomes an empty
        // selection, not all and not nullopt.
        QCOMPARE(store.applyFocusFilterToLists(CalendarSelection::all()),
                 CalendarSelection::only({}));
        QCOMPARE(store.calendarForListIdentifier(QStringLiteral("A")), std::nullopt);
        QCOMPARE(store.listTitleForIdentifier(QStringLiteral("A")), QString());
        QCOMPARE(store.defaultCalendarForNewTasks(), std::nullopt);
        QCOMPARE(store.writableSources(), std::nullopt);
        // A reset before any connection only empties the caches.
        JVDBTestAccess(store).calendarSets().allRemindersLists = QList<calstore::Calendar>();
        store.resetEventStore();
        // The second call starts from empty caches and must work as well.
        store.resetEventStore();
        QVERIFY(!store.calendarSetCaches().allRemindersLists);
    }

    void accessRequestsOpenTheConnection_data()
    {
        QTest::addColumn<bool>("rootExists");
        QTest::newRow("a readable folder") << true;
        QTest::newRow("no folder") << false;
    }

    // Uses local objects instead of open(), because one row needs a root that does not exist. The
    // folder is declared first so that it outlives the session.
    void accessRequestsOpenTheConnection()
    {
        QFETCH(bool, rootExists);
        FixtureVdir vdir(QStringLiteral("check"));
        StoreSession session(rootExists ? vdir.root() : vdir.path(QStringLiteral("missing")),
                             localTime(2026, 3, 15, 10, 30));
        StoreBridge &bridge = StoreBridge::shared();
        // A missing folder counts as undecided, not as refused, until access is requested.
        QCOMPARE(bridge.authorizationStatus(calstore::EntityType::Reminder),
                 rootExists ? calstore::AuthorizationStatus::Authorized
                            : calstore::AuthorizationStatus::NotDetermined);
        // An optional tells "not answered yet" from "answered with no".
        std::optional<bool> reminders;
        std::optional<bool> events;
        bridge.requestRemindersAccess([&](bool granted, const QString &) { reminders = granted; });
        bridge.requestEventsAccess([&](bool granted, const QString &) { events = granted; });
        // The event store must exist as soon as access has been requested, before the answers are
        // waited for and even when they turn out to be refusals.
        QVERIFY(bridge.eventStore());
        // This waits for both answers to arrive; it tests that the optionals are set, not what
        // they hold. The values are compared afterwards.
        QTRY_VERIFY(reminders && events);
        QCOMPARE(*reminders, rootExists);
        QCOMPARE(*events, rootExists);
    }

    // Shows that the reset drops the cached selection but keeps the exclusions, so the next read
    // is computed from the current ones.
    void aResetReloadsTheSelectionAsItStands()
    {
        open();
        JVDB &store = JVDB::shared();
        QVERIFY(store.selectedRemindersLists()->isAll());
        JVDBTestAccess(store).calendars().excludedLists = {identifierOf(kInbox)};
        // Cached until reset.
        QVERIFY(store.selectedRemindersLists()->isAll());
        store.resetEventStore();
        // Looks at the caches directly, since calling a getter would fill them again.
        QVERIFY(!store.calendarSetCaches().allRemindersLists &&
                !store.calendarSetCaches().allEventCalendars &&
                !store.calendarSetCaches().selectedRemindersLists &&
                !store.calendarSetCaches().selectedEventCalendars);
        // The exclusion set before the reset now counts: 6 lists less Inbox.
        QCOMPARE(store.selectedRemindersLists()->calendars().size(), 5);
    }

    void calendarsByTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        // The rows use the order Workshop, Work, Inbox. "work" is also a prefix of Workshop, which
        // comes first, yet the exact title is taken.
        QTest::newRow("exact match wins over the order") << "work"
                                                         << "Work";
        QTest::newRow("upper case") << "WORK"
                                    << "Work";
        // Matches both Work and Workshop, so the order decides.
        QTest::newRow("prefix: first in the sidebar order") << "wor"
                                                            << "Workshop";
        // Shopping begins with this text but is not in the order, and matching inside a title, as
        // in Workshop, does not count.
        QTest::newRow("prefix of a list missing from the order") << "shop"
                                                                 << "none";
        // Empty text is a prefix of every title, so it has to be ruled out separately.
        QTest::newRow("empty text") << ""
                                    << "none";
    }

    void calendarsByTitle()
    {
        QFETCH(QString, text);
        QFETCH(QString, found);
        open();
        JVDB &store = JVDB::shared();
        // Replaces the order that loading produced, so it must come after open().
        JVDBTestAccess(store).listOrder() = {
            identifierOf(QStringLiteral("home/workshop:reminders")),
            identifierOf(QStringLiteral("home/work:reminders")), identifierOf(kInbox)};
        QCOMPARE(titleOf(store.remindersCalendarWithTitle(text)), found);
    }

    // Goes through the fallbacks for a new task's calendar: the list's own calendar, then the
    // user's default, then the store's default.
    void defaultCalendars()
    {
        open();
        JVDB &store = JVDB::shared();
        // The store's first writable reminder list.
        QCOMPARE(titleOf(store.defaultCalendarForNewTasks()), QStringLiteral("Inbox"));
        // The setting is a map whose "list" entry holds a list identifier, not a calendar
        // identifier.
        JVUser::shared().setValue(SettingsKey::jvNewTaskDefault,
                                  QVariantMap{{"list", identifierOf(kShopping)}});
        QCOMPARE(titleOf(store.defaultCalendarForNewTasks()), QStringLiteral("Shopping"));
        // Hidden while other lists are shown: the store's default.
        JVDBTestAccess(store).calendars().excludedLists = {identifierOf(kShopping)};
        store.clearCalendarCaches();
        QCOMPARE(titleOf(store.defaultCalendarForNewTasks()), QStringLiteral("Inbox"));

        // A single list stands for one calendar and uses it directly.
        List single;
        single.type = ListType::Single;
        single.identifier = identifierOf(QStringLiteral("home/work:reminders"));
        QCOMPARE(titleOf(store.defaultCalendarForList(&single)), QStringLiteral("Work"));
        List smart;
        smart.type = ListType::NewFilter;
        // A smart list offers the calendars it names, here Workshop.
        smart.reminderCalendars =
            QStringList{identifierOf(QStringLiteral("home/workshop:reminders"))};
        QCOMPARE(titleOf(store.defaultCalendarForList(&smart)), QStringLiteral("Workshop"));
        // The same names now say which lists to leave out, so they no longer point to a calendar
        // and the general default applies. Shopping is still hidden, so that default is Inbox.
        smart.excludeLists = true;
        QCOMPARE(titleOf(store.defaultCalendarForList(&smart)), QStringLiteral("Inbox"));
        smart.excludeLists = false;
        smart.reminderCalendars = QStringList();
        QCOMPARE(titleOf(store.defaultCalendarForList(&smart)), QStringLiteral("Inbox"));
        // A null list is allowed and means that no list is given.
        QCOMPARE(titleOf(store.defaultCalendarForList(nullptr)), QStringLiteral("Inbox"));

        // An identifier mapped to empty text is an unmapped one.
        JVDBTestAccess(store).calendars().calendarIdentifiers.insert(QStringLiteral("EMPTY"),
                                                                     QString());
        QCOMPARE(store.calendarForListIdentifier(QStringLiteral("EMPTY")), std::nullopt);
        // The opposite direction follows the same rule: empty text never counts as an identifier.
        QCOMPARE(store.listIdentifierForCalendarIdentifier(QString()), std::nullopt);
        QCOMPARE(store.listTitleForIdentifier(identifierOf(kInbox)), QStringLiteral("Inbox"));
    }

    void sourcesForNewLists()
    {
        open();
        JVDB &store = JVDB::shared();
        const auto sources = store.writableSources();
        QVERIFY(sources);
        QStringList names;
        for (const calstore::Source &source : *sources)
            names << source.title;
        // Each source appears once, although "home" holds several lists.
        QCOMPARE(names, (QStringList{"home", "sync"}));
        // With both of its lists hidden, "sync" is no longer offered, which leaves "home" as the
        // only source and the default one.
        JVDBTestAccess(store).calendars().excludedLists = {
            identifierOf(QStringLiteral("sync/work-a:reminders")),
            identifierOf(QStringLiteral("sync/work-b:reminders"))};
        store.clearCalendarCaches();
        QCOMPARE(store.writableSources()->size(), 1);
        QCOMPARE(store.defaultSourceForNewList()->title, QStringLiteral("home"));
    }

    // Builds the default lists twice to tell what is fixed, such as titles, filters and colours,
    // from the identifiers, which are made anew on each call.
    void constructionAndDefaultLists()
    {
        const QList<List> first = JVDB::defaultLists();
        const QList<List> second = JVDB::defaultLists();
        QCOMPARE(first.size(), 11);
        QStringList titles;
        int withoutCalendars = 0;
        for (qsizetype i = 0; i < first.size(); ++i) {
            const List &a = first.at(i);
            const List &b = second.at(i);
            titles << a.title.value_or(QString());
            QCOMPARE(a.title, b.title);
            QCOMPARE(a.filters, b.filters);
            QCOMPARE(a.icon, b.icon);
            QCOMPARE(a.color, b.color);
            QCOMPARE(a.type, b.type);
            // Folders such as the first entry have no identifier, so only lists that carry one are
            // compared.
            if (a.identifier)
                QVERIFY(*a.identifier != *b.identifier);
            // Counts only an explicit false; a list that leaves the option unset is not counted.
            withoutCalendars += a.showCalendars == std::optional(false) ? 1 : 0;
        }
        QCOMPARE(titles,
                 (QStringList{"Smart Lists", "All Lists", "Today", "High Priorities", "Overdue",
                              "Within 3 days", "Recent", "#Later", "5 Scheduled tasks",
                              "10 Recently Completed Tasks", "Lists"}));
        QCOMPARE(withoutCalendars, 1);
        QCOMPARE(first.at(9).showCalendars, std::optional(false));
        QCOMPARE(first.at(0).type, std::optional(ListType::Folder));
        QCOMPARE(first.at(0).identifier, std::nullopt);
        QCOMPARE(first.at(4).color, std::optional(QColor::fromRgbF(0.886f, 0.141f, 0.0f)));
        // The entry "Within 3 days" keeps its number of days in the first filter, as a 64-bit
        // integer.
        QCOMPARE(first.at(5).filters.first().value(QStringLiteral("ndays")),
                 QVariant(qlonglong(3)));
        QCOMPARE(first.at(5).defaultView, 10);

        JVDB &store = JVDB::shared();
        QVERIFY(store.isFocusFilterOn());
        QVERIFY(!store.refreshFlags().isRunning && !store.refreshFlags().needFileSave &&
                !store.compactList());
        QCOMPARE(store.workQueue().name(), QStringLiteral("JVDB.Work"));
        // No session was launched, so these lists do not come from a folder: the store starts out
        // with as many as defaultLists() returns.
        QCOMPARE(store.listsArray().size(), 11);
    }
};

JV_TEST_MAIN(TestCalendarSets)
#include "tst_calendarsets.moc"
