// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/ItemStoreServices.h"
#include "model/JVItem.h"
#include "model/ListDictionary.h"
#include "platform/KeyedArchive.h"

#include <QJsonDocument>

using namespace jv;

namespace {

// Checks the forms a List is converted to and from: a keyed archive, pasteboard data, the stored
// dictionaries and a list shared as JSON. It also covers the lists made from search text and two
// lookups over lists. Most tests start from fullList, and since the forms carry different fields,
// the expected value is a copy with the dropped fields cleared. FakeStore is installed for the
// whole class and supplies the names and identifiers that the import and the calendar lookup
// depend on. Readers of stored data mostly drop a bad value, while the JSON import refuses the
// whole list.
QVariantMap rule(int type, const QVariantMap &keys = {})
{
    QVariantMap result = keys;
    // Inserted last, so the type argument wins over a "type" among the given keys.
    result.insert("type", type);
    return result;
}

// Reference list with a value other than the default in the fields the tests compare, so that a
// field lost in a conversion shows up. The two counts stay unset; tests that need them set them on
// a copy.
List fullList()
{
    List list = List::make({.identifier = "A1B2-list",
                            .title = "Errands",
                            .icon = 121,
                            .color = QColor(39, 69, 95),
                            .reminderCalendars = QStringList{"cal-home", "cal-work"},
                            .eventCalendars = QStringList{"events-1"},
                            .type = ListType::NewFilter,
                            .includedStringArray = QStringList{"milk"},
                            .excludedStringArray = QStringList{"beer"},
                            .hideUndatedTasks = QList<int>{1, 3},
                            .priorityStringArray = QStringList{"high"},
                            .showCalendars = true,
                            .isOr = true,
                            .excludeLists = true,
                            .defaultView = 12,
                            .taskDisplay = "uuid-7",
                            .taskDisplayBoard = "uuid-9",
                            .filters = {rule(1, {{"today", true}}),
                                        rule(7, {{"high", true}, {"isAnd", true}, {"order", 1}})},
                            .calFilters = {rule(6, {{"text", "gym"}})}});
    // These four fields survive the archive but not the pasteboard, so pasteboard_data clears just
    // these on its expected copy. A new field that stays behind in the same way has to be cleared
    // there too.
    list.sorts = QStringList{"dateA", "priority"};
    list.sortOrder = -2;
    list.memo = "kept for later";
    list.tags = QStringList{"home", "car"};
    return list;
}

// The archive does not carry the counts, so they are removed from the expected side before
// comparing.
List withoutCounts(List list)
{
    list.count.reset();
    list.completedCount.reset();
    return list;
}

List decodedArchive(const QByteArray &data)
{
    const std::optional<List> list = KeyedUnarchiver::unarchive<List>(data);
    // Data that cannot be decoded turn into a folder with a telling title. The comparison then
    // fails visibly, where reading an empty optional would be undefined.
    return list.value_or(List::folder("decode failed"));
}

// Lists and calendars the item store holds, for the import and the identifier lookups.
class FakeStore : public DefaultItemStoreServices
{
public:
    // "list-c" has a place in the order but no entry in connectedLists. Identifier lookups can
    // therefore return it, while no title leads to it.
    QStringList listOrder() const override { return {"list-a", "list-b", "list-c"}; }
    QMap<QString, QVariantMap> connectedLists() const override
    {
        return {{"list-a", {{"title", "Home"}}}, {"list-b", {{"title", "Work"}}}};
    }
    QMap<QString, QVariantMap> connectedCalendars() const override
    {
        return {{"cal-x", {{"title", "Family"}}}};
    }
};

QVariantMap fromJson(const char *json)
{
    return QJsonDocument::fromJson(json).toVariant().toMap();
}

} // namespace

class TestList : public QObject
{
    Q_OBJECT

private slots:
    // The fake returns constants and keeps no state, so one instance can serve all tests.
    void initTestCase() { ItemStoreServices::install(std::make_shared<FakeStore>()); }
    void cleanupTestCase() { ItemStoreServices::install(nullptr); }

    void listTypeFromRaw_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<int>("expected"); // -1: no type
        QTest::newRow("default") << qint64(0) << 0;
        QTest::newRow("single") << qint64(1) << 1;
        QTest::newRow("blank") << qint64(12) << 12;
        // 12 is the highest raw value accepted here and 13 the first one above it.
        QTest::newRow("13") << qint64(13) << -1;
        QTest::newRow("42") << qint64(42) << -1;
        QTest::newRow("negative") << qint64(-1) << -1;
        // The low 32 bits of 1 << 40 are all zero. A conversion to int before the range check
        // would turn this value into 0, the default type.
        QTest::newRow("huge") << (qint64(1) << 40) << -1;
    }

    void listTypeFromRaw()
    {
        QFETCH(qint64, raw);
        QFETCH(int, expected);
        const std::optional<ListType> type = jv::listTypeFromRaw(raw);
        // -1 can stand for "no type" because the conversion itself rejects -1 as a raw value.
        QCOMPARE(type ? listTypeRaw(*type) : -1, expected);
    }

    void archiveRoundTrip_data()
    {
        QTest::addColumn<List>("list");
        // Both counts are set on purpose: the test must show that the archive drops them, which
        // unset counts could not.
        List counted = fullList();
        counted.count = 4;
        counted.completedCount = 9;
        QTest::newRow("full list with counts") << counted;
        QTest::newRow("folder") << List::folder("Projects");
        QTest::newRow("separator") << List::blank();
        // A missing colour and missing event calendars must come back missing, not as a default
        // colour or an empty list.
        List noColor = fullList();
        noColor.color.reset();
        noColor.eventCalendars.reset();
        QTest::newRow("no colour, no event calendars") << noColor;
    }

    void archiveRoundTrip()
    {
        QFETCH(List, list);
        List back = decodedArchive(KeyedArchiver::archive(list));
        List expected = withoutCounts(list);
        // These are always set after reading.
        expected.icon = expected.icon.value_or(0);
        // A folder, for example, may go in with this flag unset and comes back with false, so the
        // expected value needs the same fallback.
        expected.showCalendars = expected.showCalendars.value_or(false);
        expected.isOr = expected.isOr.value_or(false);
        QCOMPARE(back, expected);
        QVERIFY(!back.count && !back.completedCount);
    }

    void archiveDecodeRules_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<int>("type"); // -1: no type
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("filters");

        QTest::newRow("nothing: type default, icon 0")
            << KeyedArchiver("List").encodedData() << 0 << 0 << 0;
        // A type that is present but unknown gives no type at all. That differs from an absent
        // type, which reads as the default, 0.
        for (qint64 raw : {13, 42, -1}) {
            KeyedArchiver a("List");
            a.encodeInt64("type", raw);
            QTest::addRow("type %lld", raw) << a.encodedData() << -1 << 0 << 0;
        }
        {
            // Values of the wrong kind count as absent: the text "1" does not become type 1 but
            // falls back to 0, and the text "5" leaves the icon at 0.
            KeyedArchiver a("List");
            a.encodeString("type", "1");
            a.encodeString("icon", "5");
            a.encodeStringArray("filters", {"type"});
            QTest::newRow("wrong kinds") << a.encodedData() << 0 << 0 << 0;
        }
        {
            // An empty dictionary still counts as a rule here, hence two filters.
            KeyedArchiver a("List");
            a.encodePropertyList("filters", QVariantList{QVariantMap{{"type", 6}}, QVariantMap{}});
            a.encodeInt64("icon", 230);
            QTest::newRow("two rules") << a.encodedData() << 0 << 230 << 2;
        }
        {
            // One element that is not a dictionary discards the whole array, so the result is 0
            // rules and not 1.
            KeyedArchiver a("List");
            a.encodePropertyList("filters", QVariantList{QVariantMap{{"type", 6}}, 3});
            QTest::newRow("rules mixed with a number") << a.encodedData() << 0 << 0 << 0;
        }
    }

    void archiveDecodeRules()
    {
        QFETCH(QByteArray, archive);
        QFETCH(int, type);
        QFETCH(int, icon);
        QFETCH(int, filters);
        const List list = decodedArchive(archive);
        QCOMPARE(list.type ? listTypeRaw(*list.type) : -1, type);
        QCOMPARE(list.icon, std::optional<int>(icon));
        QCOMPARE(list.showCalendars, std::optional<bool>(false));
        QCOMPARE(list.isOr, std::optional<bool>(false));
        QCOMPARE(list.filters.size(), filters);
        // Fields without a fallback stay unset, unlike the icon and the two flags checked above.
        QVERIFY(!list.identifier && !list.color && !list.sorts);
    }

    void pasteboard_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("made");
        QTest::addColumn<List>("expected");

        const QString listType = kListPasteboardType;
        // The expected value after the trip over the pasteboard.
        List travelled = fullList();
        travelled.sorts.reset();
        travelled.sortOrder = 0;
        travelled.memo.clear();
        travelled.tags.reset();
        QTest::newRow("full list, own sort and memo stay behind")
            << fullList().pasteboardData(listType) << listType << true << travelled;

        // The archive accepts a list without colour or event calendars, as archiveRoundTrip shows.
        // Reading the pasteboard is stricter and refuses a smart list that lacks either of them.
        List noColor = fullList();
        noColor.color.reset();
        QTest::newRow("no colour")
            << noColor.pasteboardData(listType) << listType << false << List();
        List noEvents = fullList();
        noEvents.eventCalendars.reset();
        QTest::newRow("no event calendars")
            << noEvents.pasteboardData(listType) << listType << false << List();

        // For a folder just the title travels: the memo and icon 7 set here must be gone, which
        // leaves the same value as a new folder "Projects".
        List folder = List::folder("Projects");
        folder.memo = "dropped";
        folder.icon = 7;
        QTest::newRow("folder") << folder.pasteboardData(listType) << listType << true
                                << List::folder("Projects");
        // The title is all that a folder brings along, so a folder without one is refused.
        List untitled;
        untitled.type = ListType::Folder;
        QTest::newRow("folder without title")
            << untitled.pasteboardData(listType) << listType << false << List();
        QTest::newRow("separator")
            << List::blank().pasteboardData(listType) << listType << true << List::blank();
        // The raw type 13 is present but unknown, so the list has no type. That case needs no
        // identifier and yields a plain empty List.
        KeyedArchiver outOfRange("List");
        outOfRange.encodeInt64("type", 13);
        QTest::newRow("no type, no identifier")
            << outOfRange.encodedData() << listType << true << List();
        // A missing type reads as the default type, which needs an identifier.
        QTest::newRow("missing type, no identifier")
            << KeyedArchiver("List").encodedData() << listType << false << List();
        List smart;
        smart.type = ListType::NewFilter;
        QTest::newRow("smart list without identifier")
            << smart.pasteboardData(listType) << listType << false << List();

        // Type names are compared with regard to letter case, so the capital L is enough for a
        // refusal.
        QTest::newRow("type in other letter case")
            << fullList().pasteboardData(listType) << "com.lumbrook.jorvane.List" << false
            << List();
        QTest::newRow("other type")
            << fullList().pasteboardData(listType) << "public.utf8-plain-text" << false << List();
        QTest::newRow("an item archive")
            << KeyedArchiver::archive(JVItem()) << listType << false << List();
        // The length is given because these bytes are raw data, not text that ends at a
        // terminator.
        QTest::newRow("garbage") << QByteArray("\xd8\x1b\x82\x64List\xa1", 9) << listType << false
                                 << List();
    }

    void pasteboard()
    {
        // These two rows are expected to log a warning. It must be announced before the call that
        // causes it, and an announced message that does not come fails the test, so other rows
        // must not announce it.
        if (QByteArray(QTest::currentDataTag()) == "an item archive" ||
            QByteArray(QTest::currentDataTag()) == "garbage")
            QTest::ignoreMessage(QtWarningMsg, "List error");
        QFETCH(QByteArray, data);
        QFETCH(QString, type);
        QFETCH(bool, made);
        QFETCH(List, expected);
        const ListPasteboardRead read = List::fromPasteboardData(data, type);
        QCOMPARE(read.list.has_value(), made);
        // A read gives either a list or an error, never both and never neither.
        QCOMPARE(read.error.has_value(), !made);
        if (made)
            QCOMPARE(*read.list, expected);
        else
            QCOMPARE(*read.error, ListError::CantMakeList);
    }

    void pasteboardDataOfOtherType()
    {
        QVERIFY(fullList().pasteboardData("public.utf8-plain-text").isEmpty());
        QCOMPARE(listPasteboardTypes(), QStringList{"com.lumbrook.jorvane.list"});
    }

    void dictionaryRoundTrip()
    {
        // A list with nothing set must come back with its type still unset, not as the default
        // type.
        List untyped;
        List smart = fullList();
        // Zero and empty values are worth a row of their own, because a zero sortOrder is left out
        // of the entry and must read back as 0.
        smart.sortOrder = 0;
        smart.memo.clear();
        smart.filters.clear();
        List noColorNoEvents = fullList();
        noColorNoEvents.color.reset();
        noColorNoEvents.showCalendars.reset();
        List counted = fullList();
        counted.count = 3;
        const QList<List> lists = {
            fullList(), List::folder("Projects"), List::blank(),         untyped,
            smart,      noColorNoEvents,          withoutCounts(counted)};

        const std::optional<QList<List>> back = listFromDictionary(listDictionary(lists));
        QVERIFY(back);
        // The sizes are compared first, since a shorter result would make at(i) run past the end
        // in the loop.
        QCOMPARE(back->size(), lists.size());
        for (qsizetype i = 0; i < lists.size(); ++i)
            QCOMPARE(back->at(i), lists.at(i));
        // No lists at all is a valid state: the result is an empty list inside the optional, not
        // the empty optional that stands for unreadable data.
        QCOMPARE(listFromDictionary(listDictionary({})), std::optional<QList<List>>(QList<List>()));
    }

    void dictionaryEntryForm()
    {
        List list = fullList();
        // The components are cut off, not rounded: 0.5 * 255 is 127.5 and is stored as 127. The
        // third one starts as 39 / 255 and must come back as 39, not 38.
        list.color = QColor::fromRgbF(1.0f, 0.5f, 39.0f / 255.0f);
        list.sortOrder = 0;
        const QVariantMap entry = listDictionaryEntry(list);
        QCOMPARE(entry.value("colorInt1"), QVariant(qlonglong(255)));
        QCOMPARE(entry.value("colorInt2"), QVariant(qlonglong(127)));
        QCOMPARE(entry.value("colorInt3"), QVariant(qlonglong(39)));
        // A sortOrder of 0 is left out of the entry, and so is a count that was not set.
        QVERIFY(!entry.contains("sortOrder"));
        QVERIFY(!entry.contains("count"));
        QCOMPARE(entry.value("memo"), QVariant(QString("kept for later")));
        QCOMPARE(listFromDictionaryEntry(entry)->color, QColor(255, 127, 39));

        // Empty filters and an empty memo are written as empty values, while an unset identifier
        // or colour has no key at all.
        const QVariantMap folder = listDictionaryEntry(List::folder("Projects"));
        QCOMPARE(folder.value("filters"), QVariant(QVariantList()));
        QCOMPARE(folder.value("memo"), QVariant(QString()));
        QVERIFY(!folder.contains("identifier") && !folder.contains("colorInt1"));
    }

    void dictionaryEntries_data()
    {
        QTest::addColumn<QVariantMap>("entry");
        QTest::addColumn<QString>("result"); // "none", "empty", "folder:T", "blank", "full"

        // An empty dictionary is a valid entry and gives an empty List, not a failure.
        QTest::newRow("empty dictionary") << QVariantMap{} << "empty";
        QTest::newRow("folder") << QVariantMap{{"type", 11}, {"title", "Work"}} << "folder:Work";
        // Folders can do without an identifier, but a single list that has just a title and an
        // icon is refused.
        QTest::newRow("other type with title")
            << QVariantMap{{"type", 1}, {"title", "Home"}, {"icon", 3}} << "none";
        QTest::newRow("separator") << QVariantMap{{"type", 12}} << "blank";
        // A separator entry with a title is refused as a whole; the title is not simply ignored.
        QTest::newRow("separator with title")
            << QVariantMap{{"type", 12}, {"title", "x"}} << "none";
        QTest::newRow("unknown type") << QVariantMap{{"type", 42}} << "none";
        // The text "12" is no type, so the entry is treated as if it were empty and does not
        // become a separator.
        QTest::newRow("type as text") << QVariantMap{{"type", "12"}} << "empty";
        QTest::newRow("identifier only") << QVariantMap{{"identifier", "id-5"}} << "full";
        // An identifier of the wrong kind counts as missing, which leaves the type to decide: 12
        // is a separator.
        QTest::newRow("identifier as number")
            << QVariantMap{{"identifier", 5}, {"type", 12}} << "blank";
    }

    void dictionaryEntries()
    {
        QFETCH(QVariantMap, entry);
        QFETCH(QString, result);
        const std::optional<List> list = listFromDictionaryEntry(entry);
        if (result == "none") {
            QVERIFY(!list);
            // The checks below read the list, so a row that expects none has to leave here.
            return;
        }
        // QVERIFY returns from the slot when it fails, so the comparisons below can dereference
        // the optional.
        QVERIFY(list);
        if (result == "empty")
            QCOMPARE(*list, List());
        else if (result == "blank")
            QCOMPARE(*list, List::blank());
        else if (result.startsWith("folder:"))
            QCOMPARE(*list, List::folder(result.mid(7)));
        else
            QCOMPARE(list->identifier, std::optional<QString>("id-5"));
    }

    // The stored list data come from a file any program can write; a reader takes what has
    // the right kind and nothing else.
    void hostileDictionaryEntry()
    {
        // The identifier is valid so that the entry as a whole is accepted, and each other field
        // can then be judged by itself.
        const QVariantMap entry{{"identifier", "id-1"},
                                {"title", QVariantList{1, 2}},
                                {"icon", qlonglong(1) << 40},
                                {"colorInt1", 900},
                                {"colorInt2", -4},
                                {"colorInt3", 10},
                                {"reminderCalendars", QVariantList{"a", 3}},
                                {"hideUndatedTasks", QVariantList{1, "2"}},
                                {"filters", QVariantList{QVariantMap{{"type", 6}}, "x"}},
                                {"showCalendars", "yes"},
                                {"isOr", 1},
                                {"sortOrder", 2.5}};
        const std::optional<List> list = listFromDictionaryEntry(entry);
        QVERIFY(list);
        // Each of these is dropped alone and stays unset. The icon is an integer but does not fit
        // into an int, and one wrong element is enough to lose a whole calendar or number list.
        QVERIFY(!list->title && !list->icon && !list->reminderCalendars &&
                !list->hideUndatedTasks && !list->showCalendars);
        // Colour components are limited to 0 to 255 and not refused: 900 becomes 255, -4 becomes 0
        // and 10 stays.
        QCOMPARE(list->color, std::optional<QColor>(QColor(255, 0, 10)));
        QVERIFY(list->filters.isEmpty());
        // The number 1 is not taken as a Boolean here. Unlike showCalendars, which stays unset,
        // this flag falls back to false.
        QCOMPARE(list->isOr, std::optional<bool>(false));
        // 2.5 is not cut to 2; the value is ignored and the default 0 remains.
        QCOMPARE(list->sortOrder, 0);
    }

    void unreadableListData_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("an item archive") << KeyedArchiver::archive(JVItem());
        KeyedArchiver notArray("ListDictionaries");
        notArray.encodeString("lists", "x");
        QTest::newRow("lists not an array") << notArray.encodedData();
        // One element that is not a dictionary makes all the data unreadable, even though the
        // first element is valid. Inside an entry, a bad field costs no more than that field.
        KeyedArchiver notMaps("ListDictionaries");
        notMaps.encodePropertyList("lists", QVariantList{QVariantMap{}, 4});
        QTest::newRow("element not a dictionary") << notMaps.encodedData();
        // Cutting off the last 5 bytes must make the read fail, not return a part of the lists.
        QByteArray truncated = listDictionary({fullList()});
        truncated.chop(5);
        QTest::newRow("truncated") << truncated;
    }

    void unreadableListData()
    {
        QFETCH(QByteArray, data);
        QVERIFY(!listFromDictionary(data));
    }

    void importDefaults()
    {
        // An empty dictionary is importable, and the checks below fix the value each missing field
        // gets.
        const SharedListImport first = listFromSharedDictionary({});
        const SharedListImport second = listFromSharedDictionary({{"identifier", "given-id"}});
        QVERIFY(first.list && second.list);
        QVERIFY(first.error.isEmpty());
        const List &list = *first.list;
        QCOMPARE(list.title, std::optional<QString>("Jorvane"));
        QCOMPARE(list.type, std::optional<ListType>(ListType::All));
        QCOMPARE(list.icon, std::optional<int>(20));
        QCOMPARE(list.color, std::optional<QColor>(QColor(39, 69, 95)));
        QCOMPARE(list.showCalendars, std::optional<bool>(true));
        QCOMPARE(list.reminderCalendars, std::optional<QStringList>(QStringList()));
        QVERIFY(list.identifier && !list.identifier->isEmpty());
        // Every import gets a fresh identifier, even when the shared data bring one, so importing
        // cannot produce a second list with an identifier already in use.
        QVERIFY(second.list->identifier != list.identifier);
        QVERIFY(second.list->identifier != std::optional<QString>("given-id"));
    }

    void importSharedList()
    {
        const SharedListImport imported = listFromSharedDictionary(fromJson(R"({
            "title": "Today at work", "icon": 133, "color": "ff7f00", "type": 10,
            "sorts": ["dateA"], "sortOrder": 1, "excludeLists": true, "defaultView": 2,
            "taskDisplay": "d-1", "taskDisplayBoard": "d-2", "showCalendars": false,
            "hideUndatedTasks": [1, 2], "memo": "m", "tags": ["t"],
            "reminderCalendars": ["Work", "Nowhere", "Home"], "eventCalendars": ["Family"],
            "isOr": true, "includedStringArray": ["ignored"],
            "filters": [{"type": 1, "today": true, "startTime": "9:00", "endTime": "17:30"},
                        {"type": 7, "high": 1, "isAnd": true, "order": 1}],
            "calFilters": [{"type": 6, "text": "standup", "not": false}]})"));
        // Prints the reason given by the import if the list is refused.
        QVERIFY2(imported.list, qPrintable(imported.error));
        const List &list = *imported.list;
        QCOMPARE(list.title, std::optional<QString>("Today at work"));
        QCOMPARE(list.icon, std::optional<int>(133));
        // The colour is hexadecimal text with two digits per component: ff, 7f and 00 give 255,
        // 127 and 0.
        QCOMPARE(list.color, std::optional<QColor>(QColor(255, 127, 0)));
        QCOMPARE(list.type, std::optional<ListType>(ListType::NewFilter));
        QCOMPARE(list.sortOrder, 1);
        QVERIFY(list.excludeLists);
        QCOMPARE(list.defaultView, 2);
        QCOMPARE(list.showCalendars, std::optional<bool>(false));
        QCOMPARE(list.hideUndatedTasks, std::optional<QList<int>>({1, 2}));
        // Shared calendars are titles, which are looked up in the store: "Work" gives list-b and
        // "Home" gives list-a, in the shared order. "Nowhere" matches nothing and is dropped
        // without refusing the import.
        QCOMPARE(list.reminderCalendars,
                 std::optional<QStringList>(QStringList{"list-b", "list-a"}));
        QCOMPARE(list.eventCalendars, std::optional<QStringList>(QStringList{"cal-x"}));
        // The shared "isOr" and "includedStringArray" are known keys, so they cause no error, but
        // their values are not taken over.
        QCOMPARE(list.isOr, std::optional<bool>(false));
        QVERIFY(!list.includedStringArray);
        QCOMPARE(list.filters.size(), 2);
        // The JSON has the number 1 here.
        QCOMPARE(list.filters[1].value("high"), QVariant(true)); // stored as a Boolean
        QCOMPARE(list.filters[1].value("order"), QVariant(qlonglong(1)));
        QCOMPARE(list.calFilters[0].value("text"), QVariant("standup"));
        // The import is stored like any other list.
        const auto stored = listFromDictionary(listDictionary({list}));
        QVERIFY(stored);
        QCOMPARE(stored->value(0), list);
    }

    void importRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");

        // The import is strict: a single unknown key refuses the whole list.
        QTest::newRow("unknown key") << QByteArray(R"({"title": "x", "script": "rm -rf"})")
                                     << "The shared list has the unknown key \"script\".";
        QTest::newRow("title not text")
            << QByteArray(R"({"title": 5})")
            << "The shared list's \"title\" has the wrong kind of value.";
        QTest::newRow("icon with fraction")
            << QByteArray(R"({"icon": 1.5})")
            << "The shared list's \"icon\" has the wrong kind of value.";
        QTest::newRow("tags not all text")
            << QByteArray(R"({"tags": ["a", {"b": 1}]})")
            << "The shared list's \"tags\" has the wrong kind of value.";
        QTest::newRow("filters not a list")
            << QByteArray(R"({"filters": {"type": 6}})")
            << "The shared list's \"filters\" is not a list of rules.";
        QTest::newRow("rule not a dictionary")
            << QByteArray(R"({"filters": ["type"]})")
            << "The shared list has a rule in filters that is not a dictionary.";
        // 11 is a valid list type, the folder, but not a valid rule type. The two number ranges
        // must not be mixed up.
        QTest::newRow("rule type unknown")
            << QByteArray(R"({"calFilters": [{"type": 11}]})")
            << "The shared list has a rule in calFilters of an unknown type.";
        // A missing type is reported in the same way as an unknown one.
        QTest::newRow("rule without type")
            << QByteArray(R"({"filters": [{"text": "a"}]})")
            << "The shared list has a rule in filters of an unknown type.";
        // The allowed keys depend on the rule type: importSharedList uses "high" in a rule of type
        // 7, while type 6 does not know it.
        QTest::newRow("rule key of another type")
            << QByteArray(R"({"filters": [{"type": 6, "high": true}]})")
            << "The shared list has a rule with the unknown key \"high\".";
        QTest::newRow("rule count as text")
            << QByteArray(R"({"filters": [{"type": 4, "count": "10"}]})")
            << "The shared list has a rule whose \"count\" has the wrong kind of value.";
        // Times are checked for range as well as form: "9:00" and "17:30" pass in
        // importSharedList, but there is no hour 25.
        QTest::newRow("rule time out of range")
            << QByteArray(R"({"filters": [{"type": 1, "today": true, "startTime": "25:00"}]})")
            << "The shared list has a rule whose \"startTime\" has the wrong kind of value.";
        QTest::newRow("rule text nested")
            << QByteArray(R"({"filters": [{"type": 6, "text": ["a"]}]})")
            << "The shared list has a rule whose \"text\" has the wrong kind of value.";
        // A number is not a Boolean just because it is not zero. In importSharedList the rule
        // value "high": 1 is taken as true, but 2 is refused.
        QTest::newRow("bool as 2")
            << QByteArray(R"({"showCalendars": 2})")
            << "The shared list's \"showCalendars\" has the wrong kind of value.";
    }

    void importRefused()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        const SharedListImport imported =
            listFromSharedDictionary(QJsonDocument::fromJson(json).toVariant().toMap());
        QVERIFY(!imported.list);
        // The full text is compared, so a change to the wording of a message has to be made in
        // these rows as well.
        QCOMPARE(imported.error, error);
    }

    void textFilterListWithoutBase()
    {
        // The two spaces stay in the title but give no empty word, so there are two rules and not
        // three.
        const List list = textFilterList("buy  milk", nullptr);
        QCOMPARE(list.title, std::optional<QString>("buy  milk"));
        QCOMPARE(list.icon, std::optional<int>(118));
        QCOMPARE(list.type, std::optional<ListType>(ListType::NewFilter));
        QCOMPARE(list.showCalendars, std::optional<bool>(true));
        // The first rule stands alone and has neither "isAnd" nor "order". Each further word is
        // joined with "and" and numbered by its place, so "milk" gets 1.
        const QList<QVariantMap> expected = {
            QVariantMap{{"type", 6}, {"text", "buy"}},
            QVariantMap{{"type", 6}, {"text", "milk"}, {"isAnd", true}, {"order", qlonglong(1)}}};
        QCOMPARE(list.filters, expected);
        QCOMPARE(list.calFilters, expected);
    }

    void textFilterListWithBase_data()
    {
        QTest::addColumn<List>("base");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("reminderCalendars");
        QTest::addColumn<qlonglong>("firstOrder"); // of the first word's task rule, 0: none

        List single;
        // Searching in a single list turns it into a smart list of type 10, so its identifier has
        // to move to reminderCalendars to keep the search inside that list.
        single.identifier = "list-b";
        single.type = ListType::Single;
        QTest::newRow("single list") << single << 10 << QStringList{"list-b"} << qlonglong(0);
        List all;
        all.type = ListType::All;
        all.reminderCalendars = QStringList{"list-c"};
        QTest::newRow("all lists") << all << 10 << QStringList{"list-c"} << qlonglong(0);
        // The base has two task rules, at places 0 and 1, so the new rule continues with order 2.
        QTest::newRow("smart list with two rules")
            << fullList() << 10 << QStringList{"cal-home", "cal-work"} << qlonglong(2);
        List overdue;
        overdue.type = ListType::Overdue;
        // Type 3 is kept, and the unset calendars of the base come back as an empty list, not as
        // unset.
        QTest::newRow("other built-in type stays") << overdue << 3 << QStringList() << qlonglong(0);
    }

    void textFilterListWithBase()
    {
        QFETCH(List, base);
        QFETCH(int, type);
        QFETCH(QStringList, reminderCalendars);
        QFETCH(qlonglong, firstOrder);
        const List list = textFilterList("gym", &base);
        QCOMPARE(list.type, std::optional<ListType>(ListType(type)));
        QCOMPARE(list.reminderCalendars, std::optional<QStringList>(reminderCalendars));
        // The new rule is the last one, behind those of the base. A rule without "order" reads as
        // 0 here.
        QCOMPARE(list.filters.last().value("order").toLongLong(), firstOrder);
        QCOMPARE(list.filters.size(), base.filters.size() + 1);
        QCOMPARE(list.calFilters.size(), base.calFilters.size() + 1);
        // A base without a colour gets the same default colour as an import.
        QCOMPARE(list.color, std::optional<QColor>(base.color.value_or(QColor(39, 69, 95))));
        QCOMPARE(list.sorts, base.sorts);
        QCOMPARE(list.memo, base.memo);
        QCOMPARE(list.tags, base.tags);
        // The sort order is not taken over from the base: fullList has -2, and the result still
        // has 0.
        QCOMPARE(list.sortOrder, 0);
        // Two of the bases have no identifier, so for them this also shows that the new list gets
        // one.
        QVERIFY(list.identifier != base.identifier);
    }

    void reminderCalendarIdentifiers_data()
    {
        QTest::addColumn<bool>("hasList");
        QTest::addColumn<bool>("exclude");
        QTest::addColumn<QStringList>("calendars");
        QTest::addColumn<QStringList>("expected");

        const QStringList all{"list-a", "list-b", "list-c"};
        QTest::newRow("no list") << false << false << QStringList() << all;
        // With no calendars named, the exclude flag makes no difference and all lists are
        // returned.
        QTest::newRow("none named") << true << true << QStringList() << all;
        // Named identifiers are returned as they are: "x" is unknown to the store and still comes
        // back.
        QTest::newRow("taken") << true << false << QStringList{"list-c", "x"}
                               << QStringList{"list-c", "x"};
        // The rest keeps the order of the store's listOrder.
        QTest::newRow("left out") << true << true << QStringList{"list-a"}
                                  << QStringList{"list-b", "list-c"};
    }

    void reminderCalendarIdentifiers()
    {
        QFETCH(bool, hasList);
        QFETCH(bool, exclude);
        QFETCH(QStringList, calendars);
        QFETCH(QStringList, expected);
        List list;
        list.excludeLists = exclude;
        list.reminderCalendars = calendars;
        // The qualified name reaches the free function, which this slot would otherwise hide.
        QCOMPARE(jv::reminderCalendarIdentifiers(hasList ? &list : nullptr), expected);
    }

    void indexAfterFolder_data()
    {
        QTest::addColumn<QList<List>>("lists");
        QTest::addColumn<qsizetype>("index"); // -1: none

        const List folder = List::folder("F");
        List member;
        member.identifier = "m";
        member.type = ListType::Single;
        // Has the folder's title but is an ordinary list, so a search by title alone would stop at
        // it.
        List lookalike = member;
        lookalike.title = "F";
        // The result is the place just behind the folder's lists. The folder is at 0 and its lists
        // at 1 and 2, so the next folder's place, 3, is returned.
        QTest::newRow("two lists then a folder")
            << QList<List>{folder, member, member, List::folder("G")} << qsizetype(3);
        // With no folder or separator behind it, a folder reaches to the end, and the result
        // equals the size of the list.
        QTest::newRow("one list to the end") << QList<List>{folder, member} << qsizetype(2);
        QTest::newRow("folder last") << QList<List>{member, folder} << qsizetype(2);
        // A separator ends the folder as another folder would. This folder is empty, so the result
        // is the place right after it.
        QTest::newRow("separator right after")
            << QList<List>{folder, List::blank(), member} << qsizetype(1);
        QTest::newRow("no such folder") << QList<List>{List::folder("G"), member} << qsizetype(-1);
        QTest::newRow("empty") << QList<List>{} << qsizetype(-1);
        // The list at 0 is passed over and the folder found at 2. The list without a type at 3
        // counts as its content, which gives 4.
        QTest::newRow("list with the folder's title")
            << QList<List>{lookalike, member, folder, List()} << qsizetype(4);
    }

    void indexAfterFolder()
    {
        QFETCH(QList<List>, lists);
        QFETCH(qsizetype, index);
        const std::optional<qsizetype> result = jv::indexAfterFolder("F", lists);
        // -1 can stand for "none" since no real index is negative.
        QCOMPARE(result.value_or(-1), index);
    }
};

JV_TEST_MAIN(TestList)
#include "tst_list.moc"
