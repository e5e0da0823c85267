// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/SyncWriterServices.h"
#include "model/ListDictionary.h"

using namespace jv;
using namespace jv::test;

namespace {

// Lists the titles from index "from" to the end. A list without a title shows as "-", so it still
// takes its place in a comparison instead of shifting the later ones.
QStringList titles(const QList<List> &lists, qsizetype from)
{
    QStringList result;
    for (qsizetype i = from; i < lists.size(); ++i)
        result << lists.at(i).title.value_or(QStringLiteral("-"));
    return result;
}

// Counts the list uploads asked of it and leaves the other services at their defaults.
class ListUploads : public DefaultSyncWriterServices
{
public:
    void uploadLists() override { ++uploads; }
    int uploads = 0;
};

List singleList(const QString &identifier)
{
    List list;
    list.identifier = identifier;
    list.title = identifier;
    list.type = ListType::Single;
    return list;
}

} // namespace

class TestRecentSearches : public QObject
{
    Q_OBJECT

    std::shared_ptr<ListUploads> m_uploads;

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void init()
    {
        ItemStoreInstances::reset();
        clearStoredSettings();
        // A new counter for each test, so the expected upload counts start from zero.
        m_uploads = std::make_shared<ListUploads>();
        SyncWriterServices::install(m_uploads);
        JVUser::shared().setValue(SettingsKey::v3AutoSync, false);
    }

    void cleanup() { SyncWriterServices::install(nullptr); }

    void theFirstSearchMakesTheFolder()
    {
        JVData &data = JVData::shared();
        JVDB &store = JVDB::shared();
        // A fresh store holds eleven lists, at indexes 0 to 10. The folder therefore lands at 11
        // and the newest search at 12, and the tests below count from there.
        QCOMPARE(store.listsArray().size(), 11);
        NotificationLog log;
        List base = singleList("BASE");
        base.color = QColor(10, 20, 30);
        const std::optional<List> saved = data.addRecentSearchList("tulips", &base);
        QVERIFY(saved);
        QCOMPARE(saved->title, std::optional(QStringLiteral("tulips")));
        QCOMPARE(titles(store.listsArray(), 11), (QStringList{"Recent Searches", "tulips"}));
        QCOMPARE(store.listsArray().at(11).type, std::optional(ListType::Folder));
        QCOMPARE(data.searchedListIndex(), 12);
        // The stored mark outlasts the folder itself: aDeletedFolderIsNotMadeAgain relies on it
        // being set by the first search.
        QVERIFY(Defaults::standard().boolForKey("RecentSearches"));
        QCOMPARE(log.count("RefreshListsNotification"), 1);
        // With the settings sync off nothing is stored or uploaded.
        QVERIFY(!JVUser::shared().object(SettingsKey::jvListsData).isValid());
        QCOMPARE(m_uploads->uploads, 0);
    }

    void theFiveNewestAreKept()
    {
        JVData &data = JVData::shared();
        JVDB &store = JVDB::shared();
        // Six searches for five places: "one", the oldest, drops out, and the newest stands
        // directly below the folder.
        for (const char *text : {"one", "two", "three", "four", "five", "six"})
            QVERIFY(data.addRecentSearchList(QString::fromLatin1(text), nullptr));
        QCOMPARE(titles(store.listsArray(), 11),
                 (QStringList{"Recent Searches", "six", "five", "four", "three", "two"}));
        QCOMPARE(data.searchedListIndex(), 12);

        // A repeated text adds nothing and points at the saved one; letter case counts.
        const QList<List> before = store.listsArray();
        QCOMPARE(data.addRecentSearchList("four", nullptr), std::nullopt);
        // With the folder at 11, "six" is at 12, "five" at 13 and "four" at 14. The saved search
        // keeps its place and is not moved to the front.
        QCOMPARE(data.searchedListIndex(), 14);
        QCOMPARE(store.listsArray(), before);
        // A different spelling counts as new, so it goes to the front and pushes out "two", the
        // oldest of the five.
        QVERIFY(data.addRecentSearchList("Four", nullptr));
        QCOMPARE(titles(store.listsArray(), 11),
                 (QStringList{"Recent Searches", "Four", "six", "five", "four", "three"}));
    }

    void aDeletedFolderIsNotMadeAgain()
    {
        JVData &data = JVData::shared();
        JVDB &store = JVDB::shared();
        QVERIFY(data.addRecentSearchList("tulips", nullptr));
        // Cuts off the folder at 11 and the search at 12, as if the user had deleted both, while
        // the stored mark stays.
        JVDBTestAccess(store).listsArray() = store.listsArray().mid(0, 11);
        QCOMPARE(data.addRecentSearchList("roses", nullptr), std::nullopt);
        QCOMPARE(store.listsArray().size(), 11);
        QCOMPARE(data.searchedListIndex(), -1);
    }

    void aFolderBeforeAReminderListHasAnEmptySection()
    {
        JVData &data = JVData::shared();
        JVDB &store = JVDB::shared();
        // The folder at index 0 is followed directly by an ordinary list, which must not be taken
        // for an old search: "tulips" goes in at 1 and "L1" moves to 2.
        JVDBTestAccess(store).listsArray() = {List::folder("Recent Searches"), singleList("L1"),
                                              textFilterList("x", nullptr)};
        JVUser::shared().setValue(SettingsKey::v3AutoSync, true);
        QVERIFY(data.addRecentSearchList("tulips", nullptr));
        QCOMPARE(titles(store.listsArray(), 0),
                 (QStringList{"Recent Searches", "tulips", "L1", "x"}));
        QCOMPARE(data.searchedListIndex(), 1);
        QVERIFY(JVUser::shared().object(SettingsKey::jvListsData).isValid());
        // One search with the sync on gives exactly one upload, the counterpart of the zero in the
        // first test.
        QCOMPARE(m_uploads->uploads, 1);
    }
};

JV_TEST_MAIN(TestRecentSearches)
#include "tst_recentsearches.moc"
