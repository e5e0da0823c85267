// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/SettingsKeys.h"

#include "itemstore/JVData.h"
#include "itemstore/TagOrder.h"
#include "model/ItemStoreServices.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "model/List.h"
#include "model/ModelUtils.h"
#include "platform/Defaults.h"

using namespace jv;

namespace {

// Checks how TagOrder builds the order of tags and how it compares two items by it. The inputs are
// shared state: settings in JVUser, tags held by JVData, and the lists that this store returns
// once it is installed as the item store services. A test fills some of these, has the order
// rebuilt with refreshTagsArray() or by the first read after init() emptied it, and then compares
// the result. init() and cleanup() run around each data row too, so no row starts from the
// settings of the one before.
class ListStore : public DefaultItemStoreServices
{
public:
    QList<List> lists;
    QList<List> listsArray() const override { return lists; }
};

// Doubled spaces and empty text give no empty tags, so the result of split("") equals an empty
// list.
QStringList split(const char *text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

// The map sorts its keys, so the order in which the fields are written has no effect; a key given
// twice keeps its last value.
QVariantMap map(std::initializer_list<std::pair<const char *, QVariant>> fields)
{
    QVariantMap result;
    for (const auto &[key, value] : fields)
        result.insert(QString::fromLatin1(key), value);
    return result;
}

// All quick actions made here share the identifier "Q", so a test can tell them apart by their
// steps alone.
QVariantMap quickAction(const QVariantList &steps)
{
    return map({{"identifier", QStringLiteral("Q")}, {"title", QString()}, {"actions", steps}});
}

// The tag is both the identifier and the text of the list's one filter, so a test can read from
// the resulting order which lists were counted.
List textRuleList(const char *tag)
{
    List list;
    list.identifier = QString::fromLatin1(tag);
    list.type = ListType::NewFilter;
    list.filters = {map({{"type", 6}, {"text", QString::fromLatin1(tag)}})};
    return list;
}

// Tags and sorts stay at their defaults; a test that needs them sets them on the copy it gets.
List reminderList()
{
    List list;
    list.identifier = QStringLiteral("L1");
    list.type = ListType::Single;
    return list;
}

// Both texts must be ASCII: they are read as Latin-1, while compareByTag() passes UTF-8 bytes, and
// the two agree for ASCII alone.
JVItem item(const char *identifier, const char *title)
{
    JVItem result;
    result.identifier = QString::fromLatin1(identifier);
    result.title = QString::fromLatin1(title);
    result.isTask = true;
    return result;
}

} // namespace

class TestTagOrder : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<ListStore> m_store;

private slots:
    // Needed by defaultQuickActionsGiveTheTagOrder(), which stores no quick actions itself and
    // expects the tags of the registered ones.
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void init()
    {
        m_store = std::make_shared<ListStore>();
        ItemStoreServices::install(m_store);
        // With the array empty, the next tagsArray() call builds it anew. Tests that read it
        // without calling refreshTagsArray() first depend on this.
        JVData::shared().setCurrentTagsArray({});
    }

    void cleanup()
    {
        // These are the settings the tests write. A test that stores another key must add it here,
        // or the value reaches the tests after it.
        for (const SettingsKey key : {SettingsKey::jvQuickActions2, SettingsKey::tagType,
                                      SettingsKey::v3Tags, SettingsKey::readRemindersTags})
            JVUser::shared().remove(key);
        JVData::shared().setCurrentTagsArray({});
        ItemStoreServices::install(nullptr);
    }

    void defaultQuickActionsGiveTheTagOrder()
    {
        QCOMPARE(TagOrder::tagsArray(), split("#Home #Later #ToDo #Doing #Done #Someday #Hide"));
        // The copy for the preferences.
        QCOMPARE(Defaults::standard().stringArrayForKey(QStringLiteral("currentTags")),
                 split("#Home #Later #ToDo #Doing #Done #Someday #Hide"));
    }

    // The type is a number: 0 accepts any text, 1 tags with #, 2 tags with @, 3 both kinds, and 5
    // nothing.
    void tagTypes_data()
    {
        QTest::addColumn<int>("tagType");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0 takes any text") << 0 << QStringLiteral("plain") << true;
        QTest::newRow("1 takes #") << 1 << QStringLiteral("#a") << true;
        QTest::newRow("1 refuses @") << 1 << QStringLiteral("@a") << false;
        QTest::newRow("2 takes @") << 2 << QStringLiteral("@a") << true;
        QTest::newRow("2 refuses #") << 2 << QStringLiteral("#a") << false;
        QTest::newRow("3 takes #") << 3 << QStringLiteral("#a") << true;
        QTest::newRow("3 takes @") << 3 << QStringLiteral("@a") << true;
        // The # stands at the end here: the first character decides, not whether the sign occurs
        // somewhere.
        QTest::newRow("3 refuses plain") << 3 << QStringLiteral("a#") << false;
        QTest::newRow("5 refuses everything") << 5 << QStringLiteral("#a") << false;
    }

    void tagTypes()
    {
        QFETCH(int, tagType);
        QFETCH(QString, candidate);
        QFETCH(bool, accepted);
        QCOMPARE(TagOrder::tagTypeAccepts(tagType, candidate), accepted);
    }

    // Each row meets the same quick actions and lists, set up in sources(); the rows differ in the
    // tag type and the user's order.
    void sources_data()
    {
        QTest::addColumn<int>("tagType");
        QTest::addColumn<QVariantList>("userOrder");
        QTest::addColumn<QStringList>("expected");
        // The quick actions give #a #b @c #d #e, the list adds #list, and the user's order adds
        // #z. The #a in the list and in the user's order is already there and keeps its first
        // place.
        QTest::newRow("all sources, each tag once")
            << 3 << QVariantList{QStringLiteral("#z"), QStringLiteral("#a")}
            << split("#a #b @c #d #e #list #z");
        // Type 1 drops @c from the quick actions, yet @office stays: the user's order is added
        // without asking the type.
        QTest::newRow("only # from quick actions and lists; the user's order anyway")
            << 1 << QVariantList{QStringLiteral("@office")} << split("#a #b #d #e #list @office");
        QTest::newRow("a type that takes nothing: the user's order alone")
            << 5 << QVariantList{QStringLiteral("@office"), QStringLiteral("#b")}
            << split("@office #b");
    }

    void sources()
    {
        QFETCH(int, tagType);
        QFETCH(QVariantList, userOrder);
        QFETCH(QStringList, expected);
        JVUser &user = JVUser::shared();
        user.setValue(SettingsKey::tagType, tagType);
        user.setValue(SettingsKey::v3Tags, userOrder);
        // Steps of type 5 give their "text" and those of type 6 their "textArray", without its
        // empty entries. The type 24 step is searched through the steps under "select". The type 3
        // step gives nothing although it has a text, and an entry that is not a map is passed
        // over.
        user.setValue(
            SettingsKey::jvQuickActions2,
            QVariantList{
                quickAction({map({{"type", 5}, {"text", QStringLiteral("#a")}}),
                             map({{"type", 6},
                                  {"textArray", QVariantList{QStringLiteral("#b"), QString(),
                                                             QStringLiteral("@c")}}}),
                             map({{"type", 3}, {"text", QStringLiteral("#notATagStep")}})}),
                quickAction({map(
                    {{"type", 24},
                     {"detailType", 8},
                     {"select",
                      QVariantList{map({{"type", 5}, {"text", QStringLiteral("#d")}}),
                                   map({{"type", 6},
                                        {"textArray", QVariantList{QStringLiteral("#e")}}})}}})}),
                QStringLiteral("not a quick action"),
            });
        // A list gives its tags when "tag" is among its sorts, at whatever position; here it is
        // second. The other list sorts by date alone, so #unused must not appear.
        List sortedByTag = reminderList();
        sortedByTag.tags = QStringList{QStringLiteral("#list"), QStringLiteral("#a")};
        sortedByTag.sorts = QStringList{QStringLiteral("dateA"), QStringLiteral("tag")};
        List notSortedByTag = reminderList();
        notSortedByTag.tags = QStringList{QStringLiteral("#unused")};
        notSortedByTag.sorts = QStringList{QStringLiteral("dateA")};
        m_store->lists = {sortedByTag, notSortedByTag};
        TagOrder::refreshTagsArray();
        QCOMPARE(TagOrder::tagsArray(), expected);
    }

    void recentSearchesFolderIsLeftOut()
    {
        // An empty value is stored so that the registered quick actions do not add their own tags
        // to the expected ones.
        JVUser::shared().setValue(SettingsKey::jvQuickActions2, QVariantList{});
        const List folder = List::folder(localized("Recent Searches"));
        // The folder is at index 1 and its section holds #x, up to the reminder list at index 3.
        // #below comes after that and counts again.
        m_store->lists = {textRuleList("#above"), folder, textRuleList("#x"), reminderList(),
                          textRuleList("#below")};
        TagOrder::refreshTagsArray();
        QCOMPARE(TagOrder::tagsArray(), split("#above #below"));
        // Moved above the folder, the search's list counts.
        m_store->lists = {textRuleList("#above"), textRuleList("#x"), folder, reminderList()};
        TagOrder::refreshTagsArray();
        QCOMPARE(TagOrder::tagsArray(), split("#above #x"));
    }

    // Start is the index just after the folder and end the index after the section's last list, so
    // end minus start is the number of lists inside.
    void folderSections_data()
    {
        QTest::addColumn<QList<List>>("lists");
        QTest::addColumn<qsizetype>("start");
        QTest::addColumn<qsizetype>("end");
        const List folder = List::folder(QStringLiteral("F"));
        const List other = List::folder(QStringLiteral("G"));
        const List smart = textRuleList("#s");
        // The folder is at 1, so the section starts at 2; it holds indexes 2 and 3 and stops at
        // the reminder list at 4. The list at 5 is outside.
        QTest::newRow("up to the next reminder list")
            << QList<List>{smart, folder, smart, smart, reminderList(), smart} << qsizetype(2)
            << qsizetype(4);
        QTest::newRow("up to a separator")
            << QList<List>{folder, smart, List::blank(), smart} << qsizetype(1) << qsizetype(2);
        QTest::newRow("up to the end")
            << QList<List>{other, folder, smart} << qsizetype(2) << qsizetype(3);
        // An empty section has equal indexes, here both the size of the list, which keeps it apart
        // from the -1 pair of a missing folder.
        QTest::newRow("empty when last")
            << QList<List>{smart, folder} << qsizetype(2) << qsizetype(2);
        // A following folder ends the section, even one with the same title.
        QTest::newRow("the first of two")
            << QList<List>{folder, smart, folder, smart} << qsizetype(1) << qsizetype(2);
        QTest::newRow("no such folder")
            << QList<List>{other, smart} << qsizetype(-1) << qsizetype(-1);
    }

    void folderSections()
    {
        QFETCH(QList<List>, lists);
        QFETCH(qsizetype, start);
        QFETCH(qsizetype, end);
        const auto section = TagOrder::folderSection(lists, QStringLiteral("F"));
        QCOMPARE(section.first, start);
        QCOMPARE(section.second, end);
    }

    void userOrderAndTheListsTags()
    {
        JVUser &user = JVUser::shared();
        user.setValue(
            SettingsKey::jvQuickActions2,
            QVariantList{quickAction(
                {map({{"type", 6},
                      {"textArray", QVariantList{QStringLiteral("#a"), QStringLiteral("#b")}}})})});
        user.setValue(SettingsKey::v3Tags, QVariantList{QStringLiteral("#b")});
        // #b keeps the place the quick actions gave it; the user's order does not move it to the
        // front.
        QCOMPARE(TagOrder::tagsArray(), split("#a #b"));
        // While the user's order has entries, sortedTags() returns it alone, without #a.
        QCOMPARE(TagOrder::sortedTags(), split("#b"));
        List own = reminderList();
        // The list's tags have not been set yet; further down they are set but empty. Both cases
        // fall back to sortedTags().
        QCOMPARE(TagOrder::tagsForList(&own), split("#b"));
        own.tags = QStringList{};
        QCOMPARE(TagOrder::tagsForList(&own), split("#b"));
        own.tags = split("#own");
        QCOMPARE(TagOrder::tagsForList(&own), split("#own"));
        // With the user's order empty, sortedTags() falls back to the whole tag order.
        user.setValue(SettingsKey::v3Tags, QVariantList{});
        QCOMPARE(TagOrder::sortedTags(), split("#a #b"));
    }

    void remindersOwnTags()
    {
        JVUser &user = JVUser::shared();
        user.setValue(SettingsKey::jvQuickActions2, QVariantList{});
        // A tag seen in the store enters the order once readRemindersTags is on; the first refresh
        // below leaves it out.
        JVData::shared().addSeenTags({QStringLiteral("#fromStore")});
        TagOrder::refreshTagsArray();
        QCOMPARE(TagOrder::tagsArray(), QStringList{});
        user.setValue(SettingsKey::readRemindersTags, true);
        TagOrder::refreshTagsArray();
        QCOMPARE(TagOrder::tagsArray(), split("#fromStore"));

        // The title has no tag, so remindersTags is all that can put this item first.
        JVItem tagged = item("t", "no tag in the text");
        tagged.remindersTags = split("#fromStore");
        const JVItem plain = item("p", "plain");
        List list = reminderList();
        list.tags = split("#fromStore");
        QCOMPARE(TagOrder::compareItemsByTag(tagged, plain, &list), -1);
        // The comparison reads the setting each time, so no refresh is needed for the change to
        // count.
        user.setValue(SettingsKey::readRemindersTags, false);
        QCOMPARE(TagOrder::compareItemsByTag(tagged, plain, &list), 0);
    }

    // The order used is #home, then #work. -1 puts a first, 1 puts b first, and 0 is a tie.
    void compareByTag_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("a tagged item before an untagged one")
            << QStringLiteral("call #work") << QStringLiteral("call") << -1;
        QTest::newRow("and the other way round")
            << QStringLiteral("call") << QStringLiteral("call #work") << 1;
        // #home is looked at first and b alone has it, so b comes first and #work is not reached.
        QTest::newRow("the first tag of the order decides")
            << QStringLiteral("#work") << QStringLiteral("#home") << 1;
        // Both have #home, which decides nothing; #work is in a alone, which gives -1.
        QTest::newRow("a shared tag passes on to the next")
            << QStringLiteral("#home #work") << QStringLiteral("#home") << -1;
        QTest::newRow("a longer word holds the tag")
            << QStringLiteral("#workshop") << QStringLiteral("none") << -1;
        QTest::newRow("the tag and a longer word tie")
            << QStringLiteral("#work") << QStringLiteral("plan the #workshop") << 0;
        QTest::newRow("inside a word")
            << QStringLiteral("none") << QStringLiteral("rework#workday") << 1;
        QTest::newRow("letter case counts") << QStringLiteral("#Work") << QStringLiteral("x") << 0;
        QTest::newRow("neither") << QStringLiteral("a") << QStringLiteral("b") << 0;
    }

    void compareByTag()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        List list = reminderList();
        list.tags = split("#home #work");
        // The title stays empty so that a tag can be found in the notes alone.
        JVItem first = item("a", "");
        first.notes = a; // tags in the notes count like those in the title
        const JVItem second = item("b", b.toUtf8().constData());
        QCOMPARE(TagOrder::compareItemsByTag(first, second, &list), expected);
        // Without tags nothing tells items apart.
        list.tags = QStringList{};
        // A list without tags falls back to the user's order and then to the tag order, so both
        // must be emptied: type 5 refuses the tags of the registered quick actions, and the
        // refresh puts that into effect.
        JVUser::shared().setValue(SettingsKey::tagType, 5);
        JVUser::shared().setValue(SettingsKey::v3Tags, QVariantList{});
        TagOrder::refreshTagsArray();
        QCOMPARE(TagOrder::compareItemsByTag(first, second, &list), 0);
    }
};

JV_TEST_MAIN(TestTagOrder)
#include "tst_tagorder.moc"
