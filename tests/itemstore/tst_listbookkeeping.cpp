// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/CalendarDescription.h"
#include "itemstore/JVDB.h"
#include "itemstore/ListOptions.h"

using DescriptionTable = QMap<QString, jv::CalendarDescription>;
// Checks that JVDB keeps its lists, their order and the settings that name them in step with the
// calendars found on disk. Some tests launch a StoreSession over a fixture folder and work on the
// shared JVDB. Others build a local JVDB, fill it through JVDBTestAccess and, for the merges, save
// it so that a second instance has to work from the stored settings. A recurring pattern is to
// write one list identifier into the settings with nameListEverywhere(), change or remove the
// calendar, and read the references back with namedLists(). A change made on disk needs
// refreshAfterOutsideChange() before it is checked.
Q_DECLARE_METATYPE(DescriptionTable)

using namespace jv;
using namespace jv::test;

namespace {

// These are calendar identifiers: the folder below the store's root followed by ":reminders". A
// list has an identifier of its own, so most checks go through identifierOf() first.
const QString kInbox = QStringLiteral("home/inbox:reminders");
const QString kShopping = QStringLiteral("home/shopping:reminders");
const QString kWorkA = QStringLiteral("sync/work-a:reminders");
const QString kWorkB = QStringLiteral("sync/work-b:reminders");

// Gives an empty text when no list is tied to the calendar at present. The list itself may still
// exist then, which is why the tests ask listWithIdentifier() separately.
QString identifierOf(const QString &calendarIdentifier)
{
    return JVDB::shared()
        .listIdentifierForCalendarIdentifier(calendarIdentifier)
        .value_or(QString());
}

// The pointer leads into the store's own array and is good only until that array changes, so the
// tests look the list up again after each step.
const List *listWithIdentifier(const QString &identifier)
{
    // The const view keeps the loop from detaching the implicitly shared list. The same reason
    // holds for the other loops over listsArray() that only read.
    for (const List &list : std::as_const(JVDB::shared().listsArray())) {
        if (list.identifier == identifier)
            return &list;
    }
    return nullptr;
}

// Leaves smart lists out, so the number can be compared with the fixture's four calendars.
int singleListCount()
{
    int count = 0;
    for (const List &list : std::as_const(JVDB::shared().listsArray()))
        count += list.type == ListType::Single ? 1 : 0;
    return count;
}

// A quick-action step that names lists in its textArray. When a purge takes the last name, the
// step stays but loses this key, and its detailType goes from 1 to 0.
QVariantMap listStep(const QStringList &lists)
{
    return {{"type", qlonglong(8)}, {"detailType", qlonglong(1)}, {"textArray", lists}};
}

QVariantMap quickAction(const QString &identifier, const QVariantList &steps)
{
    return {{"identifier", identifier}, {"actions", steps}};
}

// The settings that name a list: a favourite, a quick-action step, the notification and
// auto-snooze lists and the list for new tasks.
void nameListEverywhere(const QString &identifier)
{
    JVUser &user = JVUser::shared();
    user.setValue(SettingsKey::jvFavs,
                  QVariantList{QVariantMap{{"identifier", identifier}, {"type", 1}}});
    // "OTHER" stands beside the identifier here and in the auto-snooze setting, so that a purge
    // that takes too much would show.
    user.setValue(SettingsKey::jvQuickActions2,
                  QVariantList{quickAction("Q1", {listStep({identifier, "OTHER"})})});
    user.defaults().setValue("notificationsLists", QStringList{identifier});
    user.defaults().setValue("autoSnoozeLists", QStringList{"OTHER", identifier});
    // Read, changed and written back whole, because storing a map with just "list" would lose the
    // other new-task defaults.
    QVariantMap defaults = user.dictionary(SettingsKey::jvNewTaskDefault);
    defaults.insert("list", identifier);
    user.setValue(SettingsKey::jvNewTaskDefault, defaults);
}

// Returns one prefixed text per reference, in the order expectedNames() uses. A lost, doubled or
// altered reference therefore makes the lists differ.
QStringList namedLists()
{
    JVUser &user = JVUser::shared();
    QStringList named;
    for (const QVariant &favourite : user.array(SettingsKey::jvFavs))
        named << QStringLiteral("fav:") + favourite.toMap().value("identifier").toString();
    for (const QVariant &action : user.array(SettingsKey::jvQuickActions2)) {
        for (const QVariant &step : action.toMap().value("actions").toList())
            named << QStringLiteral("step:") +
                         step.toMap().value("textArray").toStringList().join('+');
    }
    // first() here and last() below need a non-empty list, so this helper is for states in which
    // the references still stand.
    named << QStringLiteral("notify:") +
                 user.defaults().arrayForKey("notificationsLists").first().toString();
    // nameListEverywhere() puts the identifier behind "OTHER" in this setting, hence the last
    // entry.
    named << QStringLiteral("snooze:") +
                 user.defaults().arrayForKey("autoSnoozeLists").last().toString();
    named << QStringLiteral("new:") +
                 user.dictionary(SettingsKey::jvNewTaskDefault).value("list").toString();
    return named;
}

// The counterpart of nameListEverywhere(): for "L" the step entry reads "step:L+OTHER", as
// namedLists() joins the names with a plus sign.
QStringList expectedNames(const QString &identifier)
{
    return {"fav:" + identifier, "step:" + identifier + "+OTHER", "notify:" + identifier,
            "snooze:" + identifier, "new:" + identifier};
}

// The reset has to come before the refresh, so that the check runs on a store connected after the
// folders were changed.
void refreshAfterOutsideChange(StoreSession &session)
{
    JVDB::shared().resetEventStore();
    session.refresh();
}

// Although the field is called reminderCalendars, the tests fill it with list identifiers, the
// same ones that removeList() takes.
List smartList(const QString &identifier, const QStringList &reminderCalendars)
{
    List list;
    list.identifier = identifier;
    list.type = ListType::NewFilter;
    list.reminderCalendars = reminderCalendars;
    return list;
}

List singleList(const QString &identifier)
{
    List list;
    list.identifier = identifier;
    list.type = ListType::Single;
    list.title = identifier;
    return list;
}

// Two descriptions with the same title are equal in type and colour as well unless a hash is
// passed, which makes them duplicates for the merge.
CalendarDescription description(const QString &title, const QString &hash = "3A7BD5")
{
    return {{"title", title}, {"typeString", "0"}, {"colorHash", hash}};
}

} // namespace

class TestListBookkeeping : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void init()
    {
        // The settings are cleared before the order setting is stored, as clearing afterwards
        // would wipe it and bring the registered default back.
        ItemStoreInstances::reset();
        clearStoredSettings();
        // The user's own order, which the registered default replaces by the lists' order.
        JVUser::shared().setValue(SettingsKey::automaticListOrder, false);
    }

    // --- a calendar that goes away and comes back

    void aListOutlivesItsMissingCalendar_data()
    {
        // The text steers two places in the test: "colourless" removes the colour file before
        // launch, and "recreated" changes the folder name on return. "away" does neither.
        QTest::addColumn<QString>("how");
        QTest::newRow("moved away and back") << "away";
        QTest::newRow("re-created under another folder name") << "recreated";
        // Found again by its description, which takes the default colour's hash.
        QTest::newRow("a folder without a colour") << "colourless";
    }

    void aListOutlivesItsMissingCalendar()
    {
        QFETCH(QString, how);
        FixtureVdir vdir(QStringLiteral("check"));
        // Removed before the session starts, so the list is described without a colour of its own
        // from its first check on.
        if (how == "colourless")
            QVERIFY(vdir.remove("home/shopping/color"));
        QTemporaryDir elsewhere;
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        JVDB &store = JVDB::shared();
        const QString shopping = identifierOf(kShopping);
        QVERIFY(!shopping.isEmpty());
        QVERIFY(listWithIdentifier(shopping));
        // The icon marks this very list. One built anew from the calendar would not have 42, so
        // the later checks tell a kept list from a replaced one.
        for (List &list : JVDBTestAccess(store).listsArray()) {
            if (list.identifier == shopping)
                list.icon = 42;
        }
        // The list sits in the middle of the order, so dropping it and adding it again at the end
        // would be noticed.
        JVDBTestAccess(store).listOrder() = {identifierOf(kWorkA), shopping, identifierOf(kInbox),
                                             identifierOf(kWorkB)};
        const QStringList order = store.listOrder();
        nameListEverywhere(shopping);
        // The quick actions were written straight to the settings, so the store has to load them
        // before its own copy can be counted below.
        store.loadQuickActions();

        // Gone for one check (an account offline, a sync tool at work).
        QVERIFY(QDir().rename(vdir.path("home/shopping"), elsewhere.filePath("shopping")));
        // From here the calendar has no list tied to it, but the list is marked as missing and not
        // deleted. Its icon, its place in the order and the settings that name it must stay as
        // they were.
        refreshAfterOutsideChange(session);
        QVERIFY(identifierOf(kShopping).isEmpty());
        QVERIFY(store.isListMissing(shopping));
        QVERIFY(listWithIdentifier(shopping));
        QCOMPARE(listWithIdentifier(shopping)->icon, std::optional(42));
        QCOMPARE(store.listOrder(), order);
        // Rebuilding the order must not drop the missing list either, although no calendar stands
        // behind it at this point.
        QCOMPARE(store.refreshListOrder(), order);
        QCOMPARE(namedLists(), expectedNames(shopping));
        QCOMPARE(store.quickActions().size(), 1);

        // Back again.
        const QString target = how == "recreated" ? "home/shopping-synced" : "home/shopping";
        QVERIFY(QDir().rename(elsewhere.filePath("shopping"), vdir.path(target)));
        refreshAfterOutsideChange(session);
        // In the "recreated" row the calendar identifier becomes "home/shopping-synced:reminders".
        // It no longer matches the old one, yet it must lead to the same list identifier.
        QCOMPARE(identifierOf(QStringLiteral("home/") + target.section('/', 1) + ":reminders"),
                 shopping);
        QVERIFY(!store.isListMissing(shopping));
        // Still four lists: the returning calendar was tied to its old list, where a failed match
        // would have made a fifth.
        QCOMPARE(singleListCount(), 4);
        QCOMPARE(listWithIdentifier(shopping)->icon, std::optional(42));
        QCOMPARE(store.listOrder(), order);
        QCOMPARE(namedLists(), expectedNames(shopping));
    }

    void aResetOfTheConnectionKeepsTheLists()
    {
        FixtureVdir vdir(QStringLiteral("check"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        JVDB &store = JVDB::shared();
        const QString shopping = identifierOf(kShopping);
        const QString inbox = identifierOf(kInbox);
        for (List &list : JVDBTestAccess(store).listsArray()) {
            if (list.identifier == shopping)
                list.icon = 42;
        }
        nameListEverywhere(shopping);
        JVUser::shared().setValue(SettingsKey::v3AutoSync, false);
        // A hidden list is set up to show the one thing that the reset does clear: afterwards the
        // exclusions are empty and the inbox has its old identifier.
        JVDBTestAccess(store).calendars().excludedLists = {inbox};
        JVDBTestAccess(store).listOrder() = {shopping};
        // Saved before the reset, so that the stored order has a known content to compare with at
        // the end.
        store.saveLists();
        const QStringList storedOrder =
            JVUser::shared().defaults().stringArrayForKey("jvListOrder");

        store.resetCalendarConnection();
        settle();
        QCOMPARE(identifierOf(kShopping), shopping);
        QCOMPARE(identifierOf(kInbox), inbox);
        QVERIFY(store.calendarMaps().excludedLists.isEmpty());
        QVERIFY(!store.isListMissing(shopping));
        QCOMPARE(singleListCount(), 4);
        QCOMPARE(listWithIdentifier(shopping)->icon, std::optional(42));
        QCOMPARE(namedLists(), expectedNames(shopping));
        // With the settings sync off the stored order is left for the next save.
        QCOMPARE(JVUser::shared().defaults().stringArrayForKey("jvListOrder"), storedOrder);
    }

    // Deletion is the opposite of a missing calendar: the places that name the list are cleaned
    // up, while their other entries stay.
    void deletingAListPurgesWhatNamesIt()
    {
        FixtureVdir vdir(QStringLiteral("check"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        JVDB &store = JVDB::shared();
        const QString shopping = identifierOf(kShopping);
        const QString inbox = identifierOf(kInbox);
        // The inbox is the one list left in this order after the removal, and the setting for new
        // tasks moves on to it.
        JVDBTestAccess(store).listOrder() = {shopping, inbox};
        nameListEverywhere(shopping);
        JVDBTestAccess(store).listsArray().append(smartList("S", {shopping, inbox}));

        store.removeList(shopping, true);
        QVERIFY(!listWithIdentifier(shopping));
        // Its place in the sidebar order goes with it.
        QCOMPARE(JVDBTestAccess(store).listOrder(), QStringList{inbox});
        // The smart list itself stays and loses just the deleted member.
        QCOMPARE(listWithIdentifier("S")->reminderCalendars, std::optional(QStringList{inbox}));
        QCOMPARE(JVUser::shared().array(SettingsKey::jvFavs), QVariantList());
        QCOMPARE(JVUser::shared()
                     .array(SettingsKey::jvQuickActions2)
                     .first()
                     .toMap()
                     .value("actions")
                     .toList()
                     .first()
                     .toMap()
                     .value("textArray"),
                 QVariant(QVariantList{"OTHER"}));
        QCOMPARE(JVUser::shared().defaults().arrayForKey("notificationsLists"), QVariantList());
        QCOMPARE(JVUser::shared().defaults().arrayForKey("autoSnoozeLists"), QVariantList{"OTHER"});
        QCOMPARE(
            JVUser::shared().dictionary(SettingsKey::jvNewTaskDefault).value("list").toString(),
            inbox);
    }

    // --- the order

    void theOrderFollowsTheSelectedCalendars()
    {
        FixtureVdir vdir(QStringLiteral("check"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        JVDB &store = JVDB::shared();
        const QString inbox = identifierOf(kInbox);
        const QString shopping = identifierOf(kShopping);
        const QString workA = identifierOf(kWorkA);
        const QString workB = identifierOf(kWorkB);

        // An empty order is built from the descriptions, then completed by a forced update.
        JVDBTestAccess(store).listOrder().clear();
        // Compared as a set, since the sequence in which an order is built from nothing is not
        // part of the expectation.
        const QStringList built = store.refreshListOrder();
        QCOMPARE(QSet<QString>(built.cbegin(), built.cend()),
                 (QSet<QString>{inbox, shopping, workA, workB}));

        // As many entries as calendars: an unforced update takes the order as current.
        JVDBTestAccess(store).listOrder() = {workA, "VANISHED", shopping, inbox};
        // Only the number of entries is weighed here: four against four calendars, so "VANISHED"
        // stays and the missing fourth list is not noticed.
        store.updateListOrder(false);
        QCOMPARE(store.listOrder(), (QStringList{workA, "VANISHED", shopping, inbox}));
        // Forcing compares the entries themselves. "VANISHED" goes, the known ones keep their
        // sequence, and workB is added at the end.
        store.updateListOrder(true);
        QCOMPARE(store.listOrder(), (QStringList{workA, shopping, inbox, workB}));

        // Automatic: the order of the single lists, whatever the order held.
        JVUser::shared().setValue(SettingsKey::automaticListOrder, true);
        // An entry that matches no list shows that the automatic order is built from the lists and
        // takes nothing over from the old one.
        JVDBTestAccess(store).listOrder() = {"X"};
        store.updateListOrder(false);
        QStringList singles;
        for (const List &list : std::as_const(store.listsArray())) {
            if (list.type == ListType::Single)
                singles << *list.identifier;
        }
        QCOMPARE(store.listOrder(), singles);
        // Switched off again before the next part, which sets an order by hand that the automatic
        // mode would overwrite.
        JVUser::shared().setValue(SettingsKey::automaticListOrder, false);

        // A hidden list leaves the order and the lists at the next reload.
        JVDBTestAccess(store).listOrder() = {workA, shopping, inbox, workB};
        nameListEverywhere(shopping);
        // Hiding counts as a removal, unlike a calendar that is missing for a while: the list
        // goes, and so does the favourite that names it.
        JVDBTestAccess(store).calendars().excludedLists = {shopping};
        store.reloadCalendars();
        QCOMPARE(store.listOrder(), (QStringList{workA, inbox, workB}));
        QVERIFY(!listWithIdentifier(shopping));
        QCOMPARE(JVUser::shared().array(SettingsKey::jvFavs), QVariantList());
    }

    // The excluded list also stands in the order, so a reload that did run would take it out. The
    // local instance keeps the running flag away from the shared store.
    void aReloadDuringACycleIsDropped()
    {
        JVDB store;
        JVDBTestAccess(store).refresh().isRunning = true;
        JVDBTestAccess(store).calendars().excludedLists = {"L1"};
        JVDBTestAccess(store).listOrder() = {"L1"};
        store.reloadCalendars();
        QCOMPARE(store.listOrder(), QStringList{"L1"});
    }

    // --- descriptions and lists

    void duplicatesAreMerged_data()
    {
        // "hidden" fills the excluded lists, "named" holds the members of a smart list, and "kept"
        // gives the surviving keys in sorted order, as a QMap returns them.
        QTest::addColumn<DescriptionTable>("table");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<QStringList>("kept");
        // A hidden entry ranks first. Keeping A instead would bring back a list that the user had
        // hidden.
        QTest::newRow("one of two hidden: only the hidden one")
            << DescriptionTable{{"A", description("Inbox")}, {"B", description("Inbox")}}
            << QStringList{"B"} << QStringList() << QStringList{"B"};
        // B is kept over the earlier A because the smart list would otherwise point to an entry
        // that is gone. C shares no title and is untouched.
        QTest::newRow("none hidden: the one a smart list names")
            << DescriptionTable{{"A", description("Inbox")},
                                {"B", description("Inbox")},
                                {"C", description("Work")}}
            << QStringList() << QStringList{"B"} << QStringList{"B", "C"};
        // With nothing to prefer, the lowest key wins.
        QTest::newRow("none hidden nor named: the first")
            << DescriptionTable{{"A", description("Inbox")}, {"B", description("Inbox")}}
            << QStringList() << QStringList() << QStringList{"A"};
        // The titles differ in case, so nothing is merged, and the entry without a title survives
        // in that situation.
        QTest::newRow("letter case tells titles apart")
            << DescriptionTable{{"A", description("Inbox")},
                                {"B", description("inbox")},
                                {"N", {{"typeString", "0"}}}}
            << QStringList() << QStringList() << QStringList{"A", "B", "N"};
        // Once a real duplicate is merged the table is rewritten without its untitled entries, so
        // both N and the empty E disappear.
        QTest::newRow("a merge drops the entries without a title")
            << DescriptionTable{{"A", description("Inbox")},
                                {"B", description("Inbox")},
                                {"N", {{"typeString", "0"}}},
                                {"E", {}}}
            << QStringList() << QStringList() << QStringList{"A"};
    }

    void duplicatesAreMerged()
    {
        QFETCH(DescriptionTable, table);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, named);
        QFETCH(QStringList, kept);
        {
            // The writer lives in its own scope and passes its state on through the settings
            // alone. The store created later has to read them.
            JVDB writer;
            JVDBTestAccess(writer).calendars().connectedLists = table;
            JVDBTestAccess(writer).calendars().connectedCalendars = {{"K1", description("Home")},
                                                                     {"K2", description("Home")}};
            JVDBTestAccess(writer).calendars().excludedLists = hidden;
            JVDBTestAccess(writer).calendars().excludedCalendars = {"K2"};
            JVDBTestAccess(writer).listsArray() = {smartList("S", named)};
            writer.saveLists();
        }
        // Stored before the counter is connected, so this change is not counted as a write of the
        // merge.
        JVUser::shared().setValue(SettingsKey::v3AutoSync, false);
        int writes = 0;
        const auto connection =
            QObject::connect(&JVUser::shared().defaults(), &Defaults::valueChanged,
                             [&writes](const QString &) { ++writes; });
        JVDB store;
        store.mergeDuplicateConnectedLists();
        // Disconnected right after the merge, as the lambda holds a reference to the local counter
        // while the shared settings object lives on.
        QObject::disconnect(connection);
        QCOMPARE(store.calendarMaps().connectedLists.keys(), kept);
        // The calendars merge on their own: the hidden one stays.
        QCOMPARE(store.calendarMaps().connectedCalendars.keys(), QStringList{"K2"});
        // The merged tables must reach the settings too, not just the maps in memory.
        QVERIFY(writes > 0);
    }

    // Two calendars of a synced account share the title Work, told apart by their colour: the
    // merge keeps the description of each, whichever is hidden, and drops only a description
    // of the same title that no calendar here has. Each calendar keeps its list afterwards.
    void calendarsOfOneTitleKeepTheirLists_data()
    {
        // Holds a calendar identifier for a real calendar but a list identifier for "STALE", so
        // the test translates the first kind before use.
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<bool>("staleKept");
        QTest::newRow("none hidden") << QString() << false;
        QTest::newRow("one of the calendars hidden") << kWorkA << false;
        // Hiding the entry without a calendar saves it from the merge, and the two real calendars
        // keep theirs beside it.
        QTest::newRow("the one without a calendar hidden") << QStringLiteral("STALE") << true;
    }
    void calendarsOfOneTitleKeepTheirLists()
    {
        QFETCH(QString, hidden);
        QFETCH(bool, staleKept);
        FixtureVdir vdir(QStringLiteral("check"));
        StoreSession session(vdir.root(), localTime(2026, 3, 15, 10, 30));
        session.launch();
        session.refresh();
        JVDB &store = JVDB::shared();
        const QString workA = identifierOf(kWorkA);
        const QString workB = identifierOf(kWorkB);
        // Without two different lists behind the shared title, the comparisons further down would
        // prove nothing.
        QVERIFY(!workA.isEmpty() && !workB.isEmpty() && workA != workB);
        nameListEverywhere(workB);
        // Has the title of the two calendars but a list identifier that no calendar in the fixture
        // is tied to, so it is the entry the merge may drop.
        JVDBTestAccess(store).calendars().connectedLists.insert(
            QStringLiteral("STALE"),
            {{"title", "Work"}, {"typeString", "1"}, {"colorHash", "C0392B"}});
        if (!hidden.isEmpty())
            JVDBTestAccess(store).calendars().excludedLists = {hidden == kWorkA ? workA : hidden};
        // Saved so that the settings hold the extra entry and the hidden list before the merge
        // runs.
        store.saveLists();

        store.mergeDuplicateConnectedLists();
        QStringList expected{workA, workB};
        if (staleKept)
            expected << QStringLiteral("STALE");
        QStringList work;
        for (auto it = store.calendarMaps().connectedLists.cbegin();
             it != store.calendarMaps().connectedLists.cend(); ++it) {
            if (it.value().value("title") == u"Work"_qs)
                work << it.key();
        }
        // Both sides are sorted because the map goes by list identifier, and which of the two
        // comes first is not known here.
        expected.sort();
        work.sort();
        QCOMPARE(work, expected);

        // The next check ties each calendar to its own list as before.
        refreshAfterOutsideChange(session);
        QCOMPARE(identifierOf(kWorkA), workA);
        QCOMPARE(identifierOf(kWorkB), workB);
        QVERIFY(listWithIdentifier(workB));
        QVERIFY(namedLists().contains(QStringLiteral("fav:") + workB));
    }

    // The counterpart of the merge test: with distinct titles nothing may be stored, and the
    // untitled N stays because no merge took place.
    void withoutDuplicatesNothingIsWritten()
    {
        {
            JVDB writer;
            JVDBTestAccess(writer).calendars().connectedLists = {{"A", description("Inbox")},
                                                                 {"N", {{"typeString", "0"}}}};
            JVDBTestAccess(writer).calendars().connectedCalendars = {{"K1", description("Home")}};
            writer.saveLists();
        }
        // Counting starts after the writer has saved but before the second store exists, so a
        // write from its constructor would fail the test as well.
        int writes = 0;
        const auto connection =
            QObject::connect(&JVUser::shared().defaults(), &Defaults::valueChanged,
                             [&writes](const QString &) { ++writes; });
        JVDB store;
        store.mergeDuplicateConnectedLists();
        QObject::disconnect(connection);
        QCOMPARE(writes, 0);
        QCOMPARE(store.calendarMaps().connectedLists.keys(), (QStringList{"A", "N"}));
    }

    // The list L1 goes, but in the smart list only the first of its two mentions does: {L1, L2,
    // L1} becomes {L2, L1}.
    void removeListTakesOneOccurrence()
    {
        JVDB store;
        JVDBTestAccess(store).listsArray() = {singleList("L1"), smartList("S", {"L1", "L2", "L1"}),
                                              singleList("L2")};
        store.removeList("L1", false);
        QCOMPARE(store.listsArray().size(), 2);
        QCOMPARE(store.listsArray().at(0).reminderCalendars,
                 std::optional(QStringList{"L2", "L1"}));
        const QList<List> before = store.listsArray();
        // An unknown identifier leaves the whole array equal to the copy taken before the call.
        store.removeList("NONE", false);
        QCOMPARE(store.listsArray(), before);
    }

    void newAndEditedReminderLists()
    {
        JVDB &store = JVDB::shared();
        calstore::Calendar calendar;
        calendar.calendarIdentifier = "home/new:reminders";
        calendar.title = "Garden";
        calendar.color = "#1F7A3C";
        ListOptions options;
        options.icon = 7;
        options.sorts = QStringList{"priority"};
        options.eventCalendars = QStringList{"C1"};
        options.showCalendars = true;
        // Created before the first change, so the counts below cover both the new list and the
        // edit.
        NotificationLog log;
        store.addListForNewCalendar("NEW", calendar, options);
        // The new list is the last one. Its index is used again after the edit, which must change
        // the entry in place and not move it.
        const qsizetype lists = store.listsArray().size();
        QCOMPARE(store.listsArray().at(lists - 1).identifier, std::optional(QStringLiteral("NEW")));
        const List &made = store.listsArray().at(lists - 1);
        QCOMPARE(made.icon, std::optional(7));
        QCOMPARE(made.sorts, std::optional(QStringList{"priority"}));
        QCOMPARE(made.eventCalendars, std::optional(QStringList{"C1"}));
        // The field is set but empty, which differs from having no value: the options named no
        // reminder calendars, yet the new list has the field.
        QCOMPARE(made.reminderCalendars, std::optional(QStringList()));
        // The hash is the calendar's colour without the number sign, so "#1F7A3C" is kept as
        // "1F7A3C".
        QCOMPARE(store.calendarMaps().connectedLists.value("NEW").value("colorHash"),
                 QStringLiteral("1F7A3C"));
        QCOMPARE(log.count("RefreshListsNotification"), 1);
        QVERIFY(JVUser::shared().object(SettingsKey::jvListsData).isValid());

        // An edit finds the list through the identifier map; absent options clear the fields.
        JVDBTestAccess(store).calendars().calendarIdentifiers.insert("NEW",
                                                                     calendar.calendarIdentifier);
        calendar.title = "Garden and balcony";
        ListOptions edited;
        // The icon is the one option given. The edit replaces the options as a whole, so the sorts
        // and the event calendars from before become unset.
        edited.icon = 9;
        store.updateListForCalendar(calendar, edited);
        const List &changed = store.listsArray().at(lists - 1);
        QCOMPARE(changed.title, std::optional(QStringLiteral("Garden and balcony")));
        QCOMPARE(changed.icon, std::optional(9));
        QCOMPARE(changed.sorts, std::nullopt);
        QCOMPARE(changed.eventCalendars, std::nullopt);
        QCOMPARE(store.calendarMaps().connectedLists.value("NEW").value("title"),
                 QStringLiteral("Garden and balcony"));
        QCOMPARE(log.count("RefreshListsNotification"), 2);

        // A calendar without a list: nothing at all.
        calendar.calendarIdentifier = "home/unknown:reminders";
        store.updateListForCalendar(calendar, edited);
        // The count stays at 2: without a matching list not even the notification is sent.
        QCOMPARE(log.count("RefreshListsNotification"), 2);
    }

    // --- references of deleted lists

    void referencesOfDeletedLists()
    {
        JVUser &user = JVUser::shared();
        // Just the first favourite names the deleted list. The one without an identifier and the
        // one with a number in its place must come through, which leaves three.
        user.setValue(SettingsKey::jvFavs,
                      QVariantList{QVariantMap{{"identifier", "GONE"}}, QVariantMap{{"type", 3}},
                                   QVariantMap{{"identifier", qlonglong(5)}},
                                   QVariantMap{{"identifier", "KEEP"}}});
        // This step names the list one level down, inside "select". The purge has to reach that
        // level, remove the inner entry and leave the outer step with its own type and detailType.
        const QVariantMap prompt{
            {"type", qlonglong(24)},
            {"detailType", qlonglong(8)},
            {"select", QVariantList{QVariantMap{{"type", qlonglong(8)},
                                                {"textArray", QStringList{"GONE"}}}}}};
        const QVariantMap oddShape{{"identifier", "ODD"}, {"actions", "not an array"}};
        user.setValue(SettingsKey::jvQuickActions2,
                      QVariantList{quickAction("Q1", {listStep({"GONE"}), prompt}), oddShape,
                                   quickAction("Q2", {listStep({"KEEP", "GONE", "GONE"})}),
                                   quickAction("Q3", {QVariantMap{{"type", "8"}}})});
        // The repeated name shows that one purge takes a single mention: {GONE, KEEP, GONE} ends
        // as {KEEP, GONE}, and the step in Q2 follows the same rule.
        user.defaults().setValue("notificationsLists", QStringList{"GONE", "KEEP", "GONE"});
        user.defaults().setValue("autoSnoozeLists", QStringList{"KEEP"});
        QVariantMap defaults = user.dictionary(SettingsKey::jvNewTaskDefault);
        defaults.insert("list", "GONE");
        user.setValue(SettingsKey::jvNewTaskDefault, defaults);

        JVDB store;
        // The deleted list still leads the order, so the setting for new tasks has to pass over it
        // and settle on "KEEP".
        JVDBTestAccess(store).listOrder() = {"GONE", "KEEP"};
        store.removeDeletedListReferences({"GONE"});

        QCOMPARE(user.array(SettingsKey::jvFavs).size(), 3);
        const QVariantList actions = user.array(SettingsKey::jvQuickActions2);
        QCOMPARE(actions.size(), 4);
        const QVariantList q1 = actions.at(0).toMap().value("actions").toList();
        // The only name was removed, so the step loses its textArray and its detailType drops from
        // 1 to 0. The step itself stays in the quick action.
        QCOMPARE(q1.at(0).toMap(),
                 (QVariantMap{{"type", qlonglong(8)}, {"detailType", qlonglong(0)}}));
        QCOMPARE(q1.at(1).toMap().value("type"), QVariant(qlonglong(24)));
        QCOMPARE(q1.at(1).toMap().value("detailType"), QVariant(qlonglong(8)));
        QCOMPARE(q1.at(1).toMap().value("select").toList(), QVariantList());
        // A quick action of an unexpected shape is carried over, not dropped.
        QCOMPARE(actions.at(1).toMap(), oddShape);
        QCOMPARE(actions.at(2).toMap().value("actions").toList().first().toMap().value("textArray"),
                 QVariant(QVariantList{"KEEP", "GONE"}));
        // The store's own copy must match the rewritten setting, including the oddly shaped action
        // and the one with a textual type.
        QCOMPARE(store.quickActions().size(), 4);
        QCOMPARE(user.defaults().arrayForKey("notificationsLists"), (QVariantList{"KEEP", "GONE"}));
        QCOMPARE(user.dictionary(SettingsKey::jvNewTaskDefault).value("list").toString(),
                 QStringLiteral("KEEP"));
        // Only "list" may change in the new-task defaults, so another key is compared with the
        // value stored before.
        QCOMPARE(user.dictionary(SettingsKey::jvNewTaskDefault).value("dueDate"),
                 defaults.value("dueDate"));
    }

    void referencesThatNameNoDeletedListAreNotWritten()
    {
        JVUser &user = JVUser::shared();
        user.setValue(SettingsKey::jvFavs, QVariantList{QVariantMap{{"identifier", "KEEP"}}});
        user.setValue(SettingsKey::jvQuickActions2,
                      QVariantList{quickAction("Q1", {listStep({"KEEP"})})});
        QVariantMap defaults = user.dictionary(SettingsKey::jvNewTaskDefault);
        defaults.insert("list", QString());
        user.setValue(SettingsKey::jvNewTaskDefault, defaults);
        // Collects the keys rather than a count, so a failure shows which setting was written.
        QStringList written;
        const auto connection =
            QObject::connect(&user.defaults(), &Defaults::valueChanged,
                             [&written](const QString &key) { written << key; });
        JVDB store;
        JVDBTestAccess(store).listOrder() = {"KEEP"};
        // Two ways of having nothing to do: no deleted lists at all, and one that no setting
        // mentions. Neither may store an unchanged value again.
        store.removeDeletedListReferences({});
        store.removeDeletedListReferences({"GONE"});
        QObject::disconnect(connection);
        QCOMPARE(written, QStringList());
        // "No list for new tasks" is a choice and stays.
        QCOMPARE(user.dictionary(SettingsKey::jvNewTaskDefault).value("list").toString(),
                 QString());
    }
};

JV_TEST_MAIN(TestListBookkeeping)
#include "tst_listbookkeeping.moc"
