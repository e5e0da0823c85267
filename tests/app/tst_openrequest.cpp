// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "app/ActivityRecords.h"
#include "app/OpenRequests.h"
#include "model/JVUser.h"
#include "platform/NotificationCenter.h"

using namespace jv;
using namespace jv::test;

namespace {

// An argument of std::nullopt leaves that field unset, which is how the cases build a list too
// incomplete to record.
List listOf(std::optional<QString> identifier, std::optional<QString> title)
{
    List list;
    list.identifier = std::move(identifier);
    list.title = std::move(title);
    list.type = ListType::Single;
    return list;
}

// The local and the external identifier are kept different: external "EXT-1" gives identifier
// "EXT-1-local". A record that took the local one would then fail the comparison with "EXT-1" in
// records().
JVItem task(const QString &title, const QString &external)
{
    JVItem item;
    item.title = title;
    item.identifier = external + QStringLiteral("-local");
    item.externalIdentifier = external;
    item.isTask = true;
    return item;
}

} // namespace

// The activity record of what the main window shows, and the continuation that reads one
// back without trusting it.
class TestOpenRequest : public QObject
{
    Q_OBJECT

private slots:
    // The tests write to process-wide objects (Defaults::standard(), JVUser::shared(),
    // JVDB::shared()), so state is reset before and after each data row, and no row starts with
    // the flags or lists of the one before.
    void init() { resetProcessState(); }
    void cleanup() { resetProcessState(); }

    void records_data()
    {
        QTest::addColumn<bool>("hasList");
        QTest::addColumn<QString>("listIdentifier"); // "-" for none
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("type"); // empty: no record
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::addColumn<QString>("identifier");

        // The recorded view is the view passed in plus 10, so 2 becomes 12. The content identifier
        // joins the list identifier with the number before that shift, hence "W2".
        QTest::newRow("week, nothing selected")
            << true << "W" << 0 << 2 << ActivityRecords::kListType
            << QVariantMap{{"title", "Work"}, {"list", "W"}, {"view", 12}} << "W2";
        // With exactly one task selected the record is about the task: its external identifier
        // becomes both the uuid and the content identifier. The list and the shifted view, 13 + 10
        // = 23, are still carried along.
        QTest::newRow("board by tag, one task")
            << true << "W" << 1 << 13 << ActivityRecords::kItemType
            << QVariantMap{{"title", "Call"}, {"uuid", "EXT-1"}, {"list", "W"}, {"view", 23}}
            << "EXT-1";
        QTest::newRow("two tasks: the list")
            << true << "W" << 2 << 0 << ActivityRecords::kListType
            << QVariantMap{{"title", "Work"}, {"list", "W"}, {"view", 10}} << "W0";
        // The missing list identifier rules out a record even though the selected task has all
        // that an item record takes from it.
        QTest::newRow("list without identifier, one task")
            << true << "-" << 1 << 0 << "" << QVariantMap() << "";
        QTest::newRow("no list") << false << "W" << 0 << 0 << "" << QVariantMap() << "";
    }

    void records()
    {
        QFETCH(bool, hasList);
        QFETCH(QString, listIdentifier);
        QFETCH(int, selected);
        QFETCH(int, view);
        QFETCH(QString, type);
        QFETCH(QVariantMap, userInfo);
        QFETCH(QString, identifier);
        std::optional<List> list;
        if (hasList)
            list = listOf(listIdentifier == QLatin1String("-") ? std::nullopt
                                                               : std::optional(listIdentifier),
                          QStringLiteral("Work"));
        QList<JVItem> items;
        for (int i = 0; i < selected; ++i)
            items << task(i == 0 ? QStringLiteral("Call") : QStringLiteral("Mail"),
                          QStringLiteral("EXT-%1").arg(i + 1));
        const std::optional<ActivityRecord> record = ActivityRecords::record(list, items, view);
        QCOMPARE(record.has_value(), !type.isEmpty());
        if (!record)
            return;
        QCOMPARE(record->type, type);
        QCOMPARE(record->userInfo, userInfo);
        QCOMPARE(record->contentIdentifier, identifier);
        // Ties the builder to the checker: a key or view number that record() starts to write and
        // isValidUserInfo() does not know fails here.
        QVERIFY(ActivityRecords::isValidUserInfo(record->userInfo));
    }

    // A refresh compares with the record it built last; a list without a title makes none.
    void refreshComparison()
    {
        QVERIFY(
            !ActivityRecords::refreshedUserInfo(listOf(QStringLiteral("W"), std::nullopt), {}, 0));
        QVERIFY(!ActivityRecords::refreshedUserInfo(listOf(std::nullopt, QStringLiteral("Work")),
                                                    {}, 0));
        QCOMPARE(*ActivityRecords::refreshedUserInfo(
                     listOf(QStringLiteral("W"), QStringLiteral("Work")), {}, 1),
                 (QVariantMap{{"title", "Work"}, {"list", "W"}, {"view", 11}}));
    }

    // A continued activity is type-checked before anything is stored or posted.
    void continuation_data()
    {
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("list") << QVariantMap{{"list", "W"}, {"view", 12}} << true;
        QTest::newRow("item")
            << QVariantMap{{"title", "Call"}, {"uuid", "E"}, {"list", "W"}, {"view", 23}} << true;
        QTest::newRow("empty") << QVariantMap() << false;
        // 9 and 24 lie just outside the accepted numbers, which run from 10 to 23: the views 0 to
        // 13 after the shift by 10.
        QTest::newRow("view 9") << QVariantMap{{"list", "W"}, {"view", 9}} << false;
        QTest::newRow("view 24") << QVariantMap{{"list", "W"}, {"view", 24}} << false;
        // QVariant would convert the text "12" to the number 12, and the 7 below to text, so a
        // check that relied on conversion would let both values through. The stored type itself
        // has to match.
        QTest::newRow("view as text") << QVariantMap{{"list", "W"}, {"view", "12"}} << false;
        QTest::newRow("list as number") << QVariantMap{{"list", 7}, {"view", 12}} << false;
        QTest::newRow("uuid as list") << QVariantMap{{"uuid", QVariantList{"E"}}} << false;
        QTest::newRow("unknown key") << QVariantMap{{"list", "W"}, {"path", "/etc"}} << false;
    }

    void continuation()
    {
        QFETCH(QVariantMap, userInfo);
        QFETCH(bool, accepted);
        Defaults &standard = Defaults::standard();
        // Absent keys read back as false and an empty map, exactly what a refused activity has to
        // leave, so nothing stored earlier can decide the comparisons below.
        standard.removeObjectForKey(QStringLiteral("HandOff"));
        standard.removeObjectForKey(QStringLiteral("HandOffDict"));
        int posted = 0;
        NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("ChangeViewFromOutsideNotification"), this,
            [&posted](const Notification &) { ++posted; });
        OpenRequests requests;
        QCOMPARE(requests.continueUserActivity(userInfo), accepted);
        QCOMPARE(standard.boolForKey(QStringLiteral("HandOff")), accepted);
        QCOMPARE(standard.objectForKey(QStringLiteral("HandOffDict")).toMap(),
                 accepted ? userInfo : QVariantMap());
        QTRY_COMPARE(posted, accepted ? 1 : 0);
        // The observer counts into a local variable by reference, so it has to go before that
        // variable does.
        NotificationCenter::defaultCenter().removeObservers(this);
    }
    // The URL search that shows a temporary list (the folder of recent searches was deleted,
    // or the search is saved there already) lets the list counts skip exactly one run.
    void urlSearchSkipsOneListCount_data()
    {
        QTest::addColumn<bool>("folderDeleted");
        QTest::newRow("folder deleted by the user") << true;
        QTest::newRow("search saved before") << false;
    }

    void urlSearchSkipsOneListCount()
    {
        QFETCH(bool, folderDeleted);
        JVUser::shared().setValue(SettingsKey::showListCount, true);
        JVDB &store = JVDB::shared();
        if (folderDeleted) {
            Defaults::standard().setBool(QStringLiteral("RecentSearches"), true);
        } else {
            List saved = listOf(QStringLiteral("SAVED"), QStringLiteral("milk"));
            saved.type = ListType::All;
            JVDBTestAccess(store).listsArray() = {List::folder(QStringLiteral("Recent Searches")),
                                                  saved};
        }
        OpenRequests requests;
        requests.search(QStringLiteral("milk"), QString());
        QVERIFY(store.refreshFlags().doNotRunIfFromSearch);
        QVERIFY(JVData::shared().viewState().isSearching());

        // The first refresh uses up the flag set by the search: it clears it and returns without a
        // run marked as started. The identical second call finds the flag cleared and does start,
        // which proves that one run is skipped and not more.
        store.refreshAllListCounts({});
        QVERIFY(!store.refreshFlags().doNotRunIfFromSearch);
        QVERIFY(!store.refreshFlags().refreshAllListRunning);
        store.refreshAllListCounts({});
        QVERIFY(store.refreshFlags().refreshAllListRunning);
        // The second refresh is still marked as running here, so pending work gets the chance to
        // finish before cleanup() resets the shared state.
        settle();
    }
};

JV_TEST_MAIN(TestOpenRequest)
#include "tst_openrequest.moc"
