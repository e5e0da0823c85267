// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/SettingsKeys.h"

#include "model/Favourites.h"
#include "model/ItemStoreServices.h"
#include "model/JVUser.h"
#include "model/List.h"
#include "platform/Defaults.h"

#include <QSignalSpy>

using namespace jv;

namespace {

constexpr SettingsKey kFavs = SettingsKey::jvFavs;

// Stands in for the item store with the four answers that the tests need to control; whatever it
// does not override keeps the default behaviour. The fields are public because tests change them
// in mid-run, for example to let a fetch end.
class FakeStore : public DefaultItemStoreServices
{
public:
    QList<List> lists;
    std::optional<QString> calendarForNewTasks;
    // Maps a list identifier to its calendar identifier. The lookup below goes the other way, from
    // calendar to list.
    QMap<QString, QString> listToCalendar;
    bool running = false;

    QList<List> listsArray() const override { return lists; }
    bool isRunning() const override { return running; }
    std::optional<QString> defaultCalendarForNewTasks() const override
    {
        return calendarForNewTasks;
    }
    std::optional<QString> listIdentifierForCalendarIdentifier(
        const QString &calendar, const std::optional<QMap<QString, QString>> &map) const override
    {
        // The fake map steps in when the caller passes none. The search itself stays that of the
        // base class, so the tests run the real lookup.
        return DefaultItemStoreServices::listIdentifierForCalendarIdentifier(
            calendar, map.value_or(listToCalendar));
    }
};

List makeList(const QString &identifier, const QString &title, ListType type,
              std::optional<int> icon = std::nullopt, std::optional<QColor> color = std::nullopt)
{
    List list;
    list.identifier = identifier;
    list.title = title;
    list.type = type;
    list.icon = icon;
    list.color = color;
    return list;
}

// Builds a map from key and value pairs. QVariantMap sorts by key, so the order in which a test
// writes the fields has no effect on a comparison.
QVariantMap favourite(std::initializer_list<std::pair<const char *, QVariant>> fields)
{
    QVariantMap map;
    for (const auto &[key, value] : fields)
        map.insert(QString::fromLatin1(key), value);
    return map;
}

// Settings hold the favourites as a list of variants, so a result has to be brought into that form
// before it can be compared with the stored value.
QVariantList toList(const QList<QVariantMap> &maps)
{
    QVariantList list;
    for (const QVariantMap &map : maps)
        list.append(map);
    return list;
}

// Makes the number a 64-bit one in the variant; a bare literal such as 7 would go in as an int.
QVariant ll(qint64 value)
{
    return QVariant(qlonglong(value));
}

} // namespace

// The tests share one path: a fake store is installed, favourites are put into the settings or
// left out, Favourites is called, and both its result and what the settings then hold are
// compared. Some tests call it a second time to show that a change is made once.
class TestFavourites : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeStore> m_store;

private slots:
    // Runs before each test and each table row, so each begins with a new store, no stored
    // favourites and no mark of an earlier check.
    void init()
    {
        m_store = std::make_shared<FakeStore>();
        // The order matters: theDefaultSetWaitsForTheLists takes the first and the last entry as
        // the built-in lists. The two lists between them are the ones that favourites refer to by
        // identifier.
        m_store->lists = {
            makeList(QStringLiteral("all"), QStringLiteral("All"), ListType::All),
            makeList(QStringLiteral("L-work"), QStringLiteral("Work"), ListType::Single, 7,
                     QColor::fromRgbF(1.0f, 0.5f, 0.0f)),
            makeList(QStringLiteral("L-inbox"), QStringLiteral("Inbox"), ListType::Single, 3),
            makeList(QStringLiteral("smart"), QStringLiteral("Soon"), ListType::NewFilter)};
        // Together with the map below this makes L-inbox the list for new tasks, which is why the
        // default set has entries for Inbox and none for Work.
        m_store->calendarForNewTasks = QStringLiteral("C-inbox");
        m_store->listToCalendar = {{QStringLiteral("L-inbox"), QStringLiteral("C-inbox")},
                                   {QStringLiteral("L-work"), QStringLiteral("C-work")}};
        ItemStoreServices::install(m_store);
        JVUser::shared().remove(kFavs);
        // This mark lies outside the favourites setting, so removing that setting is not enough.
        // If it stayed, aSetMadeBeforeTheListsIsRebuiltOnce would find its set already checked and
        // never rebuilt.
        Defaults::standard().removeObjectForKey(QStringLiteral("jvFavsSeededWithLists"));
    }

    void cleanup() { ItemStoreServices::install(nullptr); }

    void seedsTheDefaultSet_data()
    {
        QTest::addColumn<QVariant>("stored");
        // The four rows are different ways of having no usable favourites: no value, no entries, a
        // value that is not a list, and a list whose entries are not maps. All lead to the same
        // default set.
        QTest::newRow("nothing stored") << QVariant();
        QTest::newRow("empty array") << QVariant(QVariantList());
        QTest::newRow("wrong type") << QVariant(QStringLiteral("favourites"));
        QTest::newRow("array of texts") << QVariant(QVariantList{QStringLiteral("x")});
    }

    void seedsTheDefaultSet()
    {
        QFETCH(QVariant, stored);
        // An invalid variant stands for "nothing stored", so the setting stays removed, as init
        // left it.
        if (stored.isValid())
            JVUser::shared().setValue(kFavs, stored);
        const QList<QVariantMap> favourites = Favourites::favoriteItems();

        QStringList titles;
        QList<qint64> views;
        QSet<QString> ids;
        for (const QVariantMap &entry : favourites) {
            titles.append(entry.value(QStringLiteral("title")).toString());
            // -1 marks an entry without a view. The new-task entry has none, which is why the
            // expected views end in -1.
            views.append(entry.value(QStringLiteral("view"), -1).toLongLong());
            ids.insert(entry.value(QStringLiteral("favID")).toString());
        }
        QCOMPARE(titles, QStringList({"All - Today", "All - List", "Inbox - List", "Inbox - Week",
                                      "Inbox - Month", "New Task"}));
        QCOMPARE(views, QList<qint64>({1, 0, 0, 2, 3, -1}));
        // A set drops duplicates, so six entries here mean that the six identifiers differ.
        QCOMPARE(ids.size(), 6);
        QCOMPARE(favourites[2].value(QStringLiteral("identifier")),
                 QVariant(QStringLiteral("L-inbox")));
        // The Inbox list itself has icon 3, so the default set does not take over the icon of the
        // list.
        QCOMPARE(favourites[2].value(QStringLiteral("icon")), ll(1));
        // The identifier is made anew on each run and cannot be known beforehand, so it is copied
        // from the result. Comparing the whole map also proves that there is no further field,
        // such as a view.
        QCOMPARE(favourites.last(), favourite({{"favID", favourites.last().value("favID")},
                                               {"identifier", QString()},
                                               {"icon", ll(200)},
                                               {"type", ll(1)},
                                               {"title", QStringLiteral("New Task")},
                                               {"inputParameters", QVariantMap()}}));
        // Seeding also stores the set, so the identifiers stay the same at the next read.
        QCOMPARE(JVUser::shared().object(kFavs), QVariant(toList(favourites)));
    }

    void storedFavouritesAreReturnedAsTheyAre()
    {
        // The identifier matches no list and the extra field is unknown, yet reading changes
        // neither. Comparing entries with the lists is the work of favoriteRecords.
        const QVariantList stored{
            favourite({{"identifier", QStringLiteral("gone")}, {"extra", true}})};
        JVUser::shared().setValue(kFavs, stored);
        QCOMPARE(toList(Favourites::favoriteItems()), stored);
    }

    // Without a reminder list for new tasks (no access to reminders yet) there are no
    // favourites and nothing is stored; once there is one, the default set is made.
    void withoutCalendarForNewTasksThereAreNone()
    {
        m_store->calendarForNewTasks.reset();
        QVERIFY(Favourites::favoriteItems().isEmpty());
        QVERIFY(!JVUser::shared().object(kFavs).isValid());
        // The store is changed in place, without a new init. The empty read before must therefore
        // leave nothing behind that would block the seeding now.
        m_store->calendarForNewTasks = QStringLiteral("C-inbox");
        QCOMPARE(Favourites::favoriteItems().size(), 6);
        QCOMPARE(JVUser::shared().object(kFavs).toList().size(), 6);
    }

    // Before the first fetch has published the lists (none yet, or a fetch still running) the
    // default set is shown without being stored; the first read after it stores the full set.
    void theDefaultSetWaitsForTheLists_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("running");
        QTest::newRow("no lists yet") << QStringLiteral("none") << false;
        QTest::newRow("only the built-in lists") << QStringLiteral("built-in") << false;
        // The full lists are present here, so the running fetch alone has to keep the set from
        // being stored.
        QTest::newRow("first fetch running") << QStringLiteral("all") << true;
    }

    void theDefaultSetWaitsForTheLists()
    {
        QFETCH(QString, before);
        QFETCH(bool, running);
        // A copy, because the store's lists are cut down next and have to come back for the second
        // read.
        const QList<List> lists = m_store->lists;
        if (before == QLatin1String("none"))
            m_store->lists.clear();
        else if (before == QLatin1String("built-in"))
            m_store->lists = {lists.first(), lists.last()};
        m_store->running = running;
        // How many entries this set has depends on the row, so the checks cover what the rows
        // share: it is not empty and ends with the new-task entry.
        const QList<QVariantMap> early = Favourites::favoriteItems();
        QVERIFY(!early.isEmpty());
        QCOMPARE(early.last().value(QStringLiteral("title")), QVariant(QStringLiteral("New Task")));
        QVERIFY(!JVUser::shared().object(kFavs).isValid());

        // Stands for the end of the first fetch: the lists are there and nothing is running. Both
        // are needed before the set may be stored.
        m_store->lists = lists;
        m_store->running = false;
        const QList<QVariantMap> loaded = Favourites::favoriteItems();
        QCOMPARE(loaded.size(), 6);
        QCOMPARE(loaded[2].value(QStringLiteral("title")),
                 QVariant(QStringLiteral("Inbox - List")));
        QCOMPARE(JVUser::shared().object(kFavs), QVariant(toList(loaded)));
    }

    // A set stored before the lists had loaded (the new-task record alone) is replaced once by
    // the full set; the new-task record keeps its identity. A set the user changed stays, and
    // so does a lone record once the favourites were checked with the lists.
    void aSetMadeBeforeTheListsIsRebuiltOnce_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("checkedBefore");
        QTest::addColumn<bool>("rebuilt");
        // The three rows differ from each other in the title and the mark. A rebuild needs both
        // the title as it was made and no earlier check.
        QTest::newRow("as made") << QStringLiteral("New Task") << false << true;
        QTest::newRow("renamed") << QStringLiteral("Errand") << false << false;
        QTest::newRow("checked before") << QStringLiteral("New Task") << true << false;
    }

    void aSetMadeBeforeTheListsIsRebuiltOnce()
    {
        QFETCH(QString, title);
        QFETCH(bool, checkedBefore);
        QFETCH(bool, rebuilt);
        // Has to be set before the first read, since that read decides whether the set is rebuilt.
        if (checkedBefore)
            Defaults::standard().setValue(QStringLiteral("jvFavsSeededWithLists"), true);
        const QVariantList stored{favourite({{"favID", QStringLiteral("F-NEW")},
                                             {"identifier", QString()},
                                             {"icon", ll(200)},
                                             {"type", ll(1)},
                                             {"title", title},
                                             {"inputParameters", QVariantMap()}})};
        JVUser::shared().setValue(kFavs, stored);
        const QList<QVariantMap> favourites = Favourites::favoriteItems();
        // Both are compared, the result and the setting: an unwanted rebuild could show in either.
        if (!rebuilt) {
            QCOMPARE(toList(favourites), stored);
            QCOMPARE(JVUser::shared().object(kFavs).toList(), stored);
            return;
        }
        QCOMPARE(favourites.size(), 6);
        QCOMPARE(favourites[3].value(QStringLiteral("title")),
                 QVariant(QStringLiteral("Inbox - Week")));
        // The fixed identifier shows that the old record was carried over into the new set; a
        // newly made entry would have another one.
        QCOMPARE(favourites.last().value(QStringLiteral("favID")),
                 QVariant(QStringLiteral("F-NEW")));
        QCOMPARE(JVUser::shared().object(kFavs), QVariant(toList(favourites)));
        // Once only: the user may trim the set back to the new-task record later.
        JVUser::shared().setValue(kFavs, stored);
        // The stored value is the same as at the start of the test, but the first read has since
        // marked the set as checked, so it now stays a single record.
        QCOMPARE(toList(Favourites::favoriteItems()), stored);
    }

    void records_data()
    {
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<QVariantList>("expected");
        QTest::addColumn<bool>("written");

        // Agrees with the Work list in icon and colour. The green part of 0.5 gives 0.5 * 255 =
        // 127.5, cut to 127, so the hash has 7F and not 80. The note is a field of no known
        // meaning that has to survive a rewrite.
        const QVariantMap work = favourite({{"favID", QStringLiteral("F1")},
                                            {"identifier", QStringLiteral("L-work")},
                                            {"icon", ll(7)},
                                            {"colorHash", QStringLiteral("FF7F00")},
                                            {"view", ll(2)},
                                            {"note", QStringLiteral("kept")}});
        // The Inbox list has no colour, and the record has no colour hash; that counts as in line.
        const QVariantMap inbox = favourite({{"favID", QStringLiteral("F2")},
                                             {"identifier", QStringLiteral("L-inbox")},
                                             {"icon", ll(3)}});
        // An empty identifier is not a missing one: this record belongs to no list and is kept,
        // while the next one lacks the field altogether.
        const QVariantMap newTask = favourite(
            {{"favID", QStringLiteral("F3")}, {"identifier", QString()}, {"type", ll(1)}});
        const QVariantMap noIdentifier =
            favourite({{"favID", QStringLiteral("F4")}, {"title", QStringLiteral("?")}});
        const QVariantMap deleted = favourite(
            {{"favID", QStringLiteral("F5")}, {"identifier", QStringLiteral("L-deleted")}});
        // Copies that differ from their source in one field. The expected result is the source
        // itself, so the correction must touch nothing else.
        QVariantMap recoloured = work;
        recoloured.insert(QStringLiteral("colorHash"), QStringLiteral("00FF00"));
        QVariantMap reiconed = inbox;
        reiconed.insert(QStringLiteral("icon"), ll(9));

        QTest::newRow("in line: not written")
            << QVariantList{work, inbox, newTask} << QVariantList{work, inbox, newTask} << false;
        // An entry whose list is not in the store is dropped, and the others keep their order.
        QTest::newRow("deleted list dropped")
            << QVariantList{work, deleted, inbox} << QVariantList{work, inbox} << true;
        // The record without an identifier is not reason enough to write, so it stays in the
        // settings.
        QTest::newRow("no identifier alone: not written")
            << QVariantList{noIdentifier, work} << QVariantList{noIdentifier, work} << false;
        // The deleted list forces a write, and what is written leaves out the record without an
        // identifier as well.
        QTest::newRow("no identifier dropped with another change")
            << QVariantList{noIdentifier, deleted, work} << QVariantList{work} << true;
        QTest::newRow("colour changed")
            << QVariantList{recoloured, newTask} << QVariantList{work, newTask} << true;
        QTest::newRow("icon changed") << QVariantList{reiconed} << QVariantList{inbox} << true;
    }

    void records()
    {
        QFETCH(QVariantList, stored);
        QFETCH(QVariantList, expected);
        QFETCH(bool, written);
        JVUser::shared().setValue(kFavs, stored);
        // Created after the setting is filled; otherwise the test's own write would be counted
        // too.
        QSignalSpy changes(&JVUser::shared().defaults(), &Defaults::valueChanged);
        Favourites::favoriteRecords();
        QCOMPARE(JVUser::shared().object(kFavs).toList(), expected);
        // Several corrections still make a single write, as in the row where two records are
        // dropped. A set that is in line makes none.
        QCOMPARE(changes.count(), written ? 1 : 0);
    }

    void missingFavouriteIdIsMadeOnceAndKept()
    {
        // The icon agrees with the list, so the missing favID is the one thing there is to
        // correct.
        JVUser::shared().setValue(
            kFavs,
            QVariantList{favourite({{"identifier", QStringLiteral("L-inbox")}, {"icon", ll(3)}})});
        Favourites::favoriteRecords();
        const QString id = JVUser::shared().array(kFavs).value(0).toMap().value("favID").toString();
        // The length of a UUID written without braces: 32 hex digits and 4 hyphens.
        QCOMPARE(id.size(), 36);
        QCOMPARE(id, id.toUpper());
        // The second run has to find the identifier stored by the first. A new one each time would
        // break whatever refers to the favourite by it.
        Favourites::favoriteRecords();
        QCOMPARE(JVUser::shared().array(kFavs).value(0).toMap().value("favID").toString(), id);
    }

    // Before the first fetch the store has no lists: the list favourites must survive.
    void listFavouritesSurviveWhileThereAreNoLists()
    {
        const QVariantList stored{
            favourite({{"favID", QStringLiteral("F1")}, {"identifier", QStringLiteral("L-work")}}),
            favourite({{"favID", QStringLiteral("F3")}, {"identifier", QString()}})};
        JVUser::shared().setValue(kFavs, stored);
        // With no lists, L-work looks just like a deleted list. An empty store is therefore taken
        // as "not loaded yet" and not as a reason to drop entries.
        m_store->lists.clear();
        Favourites::favoriteRecords();
        QCOMPARE(JVUser::shared().object(kFavs).toList(), stored);
    }

    void nothingHappensWhileFetching()
    {
        // This record would change in two ways if it were checked: its list is unknown and it has
        // no favID. Finding it untouched shows that a running fetch stops the whole check.
        const QVariantList stored{favourite({{"identifier", QStringLiteral("L-deleted")}})};
        JVUser::shared().setValue(kFavs, stored);
        m_store->running = true;
        Favourites::favoriteRecords();
        QCOMPARE(JVUser::shared().object(kFavs).toList(), stored);
    }

    void presetStrings_data()
    {
        QTest::addColumn<QVariantMap>("typed");
        QTest::addColumn<QVariantMap>("strings");
        // Numbers become decimal text, and each subtask is followed by a line break, the last one
        // included: "a\nb\n".
        QTest::newRow("full") << favourite({{"taskTitle", QStringLiteral("Pay rent")},
                                            {"priority", ll(5)},
                                            {"notes", QStringLiteral("n")},
                                            {"subtasks", QVariantList{QStringLiteral("a"),
                                                                      QStringLiteral("b")}},
                                            {"dueDate", ll(-1)},
                                            {"dueTime", QStringLiteral("10:30")},
                                            {"dueAfter", QStringLiteral("2d")},
                                            {"listJVIdentifier", QStringLiteral("L-work")}})
                              << favourite({{"taskTitle", QStringLiteral("Pay rent")},
                                            {"priority", QStringLiteral("5")},
                                            {"notes", QStringLiteral("n")},
                                            {"subtasks", QStringLiteral("a\nb\n")},
                                            {"dueDate", QStringLiteral("-1")},
                                            {"dueTime", QStringLiteral("10:30")},
                                            {"dueAfter", QStringLiteral("2d")},
                                            {"listJVIdentifier", QStringLiteral("L-work")}});
        // An empty list still gives a key, with an empty text.
        QTest::newRow("empty subtasks")
            << favourite({{"subtasks", QVariantList()}}) << favourite({{"subtasks", QString()}});
        // Each value has a type that its key does not accept: text for a number, a fraction, a
        // number for text, and a list holding a number. They are left out, not converted, and so
        // is the unknown key.
        QTest::newRow("wrong types dropped") << favourite({{"priority", QStringLiteral("5")},
                                                           {"dueDate", 2.5},
                                                           {"taskTitle", ll(3)},
                                                           {"subtasks", QVariantList{ll(1)}},
                                                           {"unknown", QStringLiteral("x")}})
                                             << QVariantMap();
    }

    void presetStrings()
    {
        QFETCH(QVariantMap, typed);
        QFETCH(QVariantMap, strings);
        QCOMPARE(Favourites::newTaskPresetStrings(typed), strings);
    }

    void presetDictionary_data()
    {
        QTest::addColumn<QVariantMap>("strings");
        QTest::addColumn<QVariantMap>("typed");
        // The title is always part of the typed form, as an empty text if none was given; that is
        // why it appears in the expected value of rows that do not mention it.
        QTest::newRow("empty") << QVariantMap() << favourite({{"taskTitle", QString()}});
        // The text is split at line breaks and each line is trimmed, so " \t b \r" becomes "b" and
        // the empty line disappears.
        QTest::newRow("subtasks trimmed, blanks dropped")
            << favourite({{"subtasks", QStringLiteral("a\n\n \t b \r\nc\n")}})
            << favourite({{"taskTitle", QString()},
                          {"subtasks", QVariantList{QStringLiteral("a"), QStringLiteral("b"),
                                                    QStringLiteral("c")}}});
        // A text with nothing but blank lines gives an empty list, while an empty text, in the
        // next row, gives no subtasks key at all.
        QTest::newRow("only blank subtasks")
            << favourite({{"subtasks", QStringLiteral("\n  \n")}})
            << favourite({{"taskTitle", QString()}, {"subtasks", QVariantList()}});
        QTest::newRow("empty subtasks text")
            << favourite({{"subtasks", QString()}}) << favourite({{"taskTitle", QString()}});
        // "x2" and the empty text are not numbers, so their keys are left out and not set to 0,
        // which would be a value of its own. The alert time stays a text.
        QTest::newRow("numbers") << favourite({{"priority", QStringLiteral("7")},
                                               {"dueDate", QStringLiteral("-2")},
                                               {"startDate", QStringLiteral("x2")},
                                               {"alertDate", QString()},
                                               {"taskTitle", QStringLiteral("T")},
                                               {"alertTime", QStringLiteral("09:00")}})
                                 << favourite({{"priority", ll(7)},
                                               {"dueDate", ll(-2)},
                                               {"taskTitle", QStringLiteral("T")},
                                               {"alertTime", QStringLiteral("09:00")}});
        // Twenty digits do not fit into 64 bits. The key is dropped instead of being cut to the
        // largest number.
        QTest::newRow("number too large")
            << favourite({{"priority", QStringLiteral("99999999999999999999")}})
            << favourite({{"taskTitle", QString()}});
    }

    void presetDictionary()
    {
        QFETCH(QVariantMap, strings);
        QFETCH(QVariantMap, typed);
        QCOMPARE(Favourites::newTaskPresetDictionary(strings), typed);
    }

    void presetRoundTrip()
    {
        // The values are chosen so that nothing is lost on the way: the title is given, the
        // subtasks are not empty, and a start date of 0 has to come back as 0. An empty subtask
        // list would not return, since it becomes an empty text and that gives no key.
        const QVariantMap typed =
            favourite({{"taskTitle", QStringLiteral("Call")},
                       {"priority", ll(1)},
                       {"subtasks", QVariantList{QStringLiteral("a"), QStringLiteral("b")}},
                       {"startDate", ll(0)},
                       {"type", QStringLiteral("2")}});
        QCOMPARE(Favourites::newTaskPresetDictionary(Favourites::newTaskPresetStrings(typed)),
                 typed);
    }
};

JV_TEST_MAIN(TestFavourites)
#include "tst_favourites.moc"
