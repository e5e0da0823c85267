// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "editors/SavedLocations.h"
#include "editors/SavedLocationsEditor.h"
#include "model/SettingsKeys.h"
#include "model/SyncServices.h"

#include <QListView>
#include <QPushButton>

using namespace jv;
using namespace jv::test;

namespace {

// Checks how the list of saved locations behaves, both through SavedLocations and through the
// editor built on it. Tests seed the v3Locations setting with raw entries, load a SavedLocations,
// change it and then load the setting afresh, so a change that stayed in memory would fail. An
// upload counter is installed as the sync service and shared with the test object, which lets a
// test see how many uploads a change caused. Settings and counter are renewed before every test
// function and data row, so the tests don't depend on their order.
class CountingSync : public SyncServices
{
public:
    void uploadOthers() override { ++uploads; }
    int uploads = 0;
};

// Builds the stored form of a location, not the object. The braces fill the fields in the order
// title, latitude, a third value, radius, proximity; the add() calls below rely on the same order.
QVariantMap entry(const QString &title, double latitude = 52.5, int proximity = 1)
{
    return SavedLocation{title, latitude, 13.4, 150, proximity}.toMap();
}

// Writes the setting directly and so bypasses the checks of SavedLocations::add(). That is what
// allows a test to seed entries which are no locations at all.
void store(const QVariantList &entries)
{
    JVUser::shared().setValue(SettingsKey::v3Locations, entries);
}

// Loads from the setting on each call, so the result shows what was written and not what a
// SavedLocations object still holds in memory.
QStringList storedTitles()
{
    return SavedLocations::loadOrEmpty().titles();
}

} // namespace

// The saved locations "v3Locations": unique titles, the limit of 30, reorder, rename, delete,
// and the upload only with "v3AutoSync".
class TestSavedLocations : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, across all its test functions; the reset between tests is
    // the work of init().
    ProcessStateGuard m_state{Wiring::ItemStore};
    std::shared_ptr<CountingSync> m_sync;

private slots:
    void init()
    {
        clearStoredSettings();
        // A new counter for each run starts at 0. The test keeps a second reference to the
        // installed object, which is how it can read the count later.
        m_sync = std::make_shared<CountingSync>();
        SyncServices::install(m_sync);
    }
    // Qt Test calls this after a failed test function as well, so the counter doesn't stay
    // installed.
    void cleanup() { SyncServices::install(nullptr); }

    void uniqueTitles_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        // "Home" is taken and becomes "Home 2"; that is taken too, and the suffix is added to the
        // new name, giving "Home 2 2" and not "Home 3".
        QTest::newRow("Home beside Home and Home 2") << QStringList{"Home", "Home 2"} << "Home"
                                                     << "Home 2 2";
        // "Home 2" stands before "Home" here. A single pass would go by it, then turn "Home" into
        // "Home 2" and create a duplicate; the changed name has to be compared with the whole list
        // again.
        QTest::newRow("the scan starts again") << QStringList{"Home 2", "Home"} << "Home"
                                               << "Home 2 2";
        QTest::newRow("free") << QStringList{"Home"} << "Office"
                              << "Office";
        QTest::newRow("case counts") << QStringList{"home"} << "Home"
                                     << "Home";
    }
    void uniqueTitles()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QVariantList entries;
        for (const QString &t : stored)
            entries << entry(t);
        store(entries);
        SavedLocations locations = SavedLocations::loadOrEmpty();
        QCOMPARE(locations.add({name, 48.1, 11.6, 0, 2}), SavedLocations::AddResult::Added);
        QCOMPARE(storedTitles().last(), title);
        // The new entry is appended, so its index equals the number of entries seeded before. It
        // is read from a fresh load.
        const std::optional<SavedLocation> added =
            SavedLocations::loadOrEmpty().at(int(stored.size()));
        QVERIFY(added);
        QCOMPARE(added->latitude, 48.1);
        // A radius of 0 is a value of its own and must not be replaced by a default.
        QCOMPARE(added->radius, 0.0);
        QCOMPARE(added->proximity, 2);
    }

    void thirtyFirstIsRefused()
    {
        QVariantList entries;
        // 29 entries leave room for one more, so the two add() calls that follow stand on either
        // side of the limit.
        for (int i = 0; i < 29; ++i)
            entries << entry(QStringLiteral("Place %1").arg(i));
        store(entries);
        SavedLocations locations = SavedLocations::loadOrEmpty();
        QCOMPARE(locations.add({QStringLiteral("Thirtieth"), 1, 2, 100, 1}),
                 SavedLocations::AddResult::Added);
        QCOMPARE(locations.add({QStringLiteral("Thirty-first"), 1, 2, 100, 1}),
                 SavedLocations::AddResult::LimitReached);
        QCOMPARE(storedTitles().size(), 30);
        QCOMPARE(storedTitles().last(), QStringLiteral("Thirtieth"));
        // With a full list the limit is reported even for an empty title.
        QCOMPARE(locations.add({QString(), 1, 2, 100, 1}), SavedLocations::AddResult::LimitReached);
    }

    void reorder_data()
    {
        QTest::addColumn<QList<int>>("rows");
        // The drop value is a gap counted in the list before the move: 0 lies above the first row
        // and 4 below the last of the four.
        QTest::addColumn<int>("drop");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("first to between third and fourth")
            << QList<int>{0} << 3 << QStringList{"B", "C", "A", "D"};
        QTest::newRow("fourth to the top") << QList<int>{3} << 0 << QStringList{"D", "A", "B", "C"};
        QTest::newRow("to the end") << QList<int>{1} << 4 << QStringList{"A", "C", "D", "B"};
        // Both moved rows lie above gap 3, so taking them out shifts the insertion point from 3 to
        // 1: "C", then "A" and "B" in their old order, then "D".
        QTest::newRow("two from above") << QList<int>{0, 1} << 3 << QStringList{"C", "A", "B", "D"};
        QTest::newRow("a row outside") << QList<int>{7} << 1 << QStringList{"A", "B", "C", "D"};
        QTest::newRow("a drop row outside")
            << QList<int>{0} << 9 << QStringList{"A", "B", "C", "D"};
    }
    void reorder()
    {
        QFETCH(QList<int>, rows);
        QFETCH(int, drop);
        QFETCH(QStringList, order);
        store({entry(QStringLiteral("A")), entry(QStringLiteral("B")), entry(QStringLiteral("C")),
               entry(QStringLiteral("D"))});
        SavedLocations locations = SavedLocations::loadOrEmpty();
        locations.reorder(rows, drop);
        // Memory and setting are compared separately, since a reorder could update one and miss
        // the other.
        QCOMPARE(locations.titles(), order);
        QCOMPARE(storedTitles(), order);
    }

    void rename_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("empty") << "" << false << QStringList{"Home", "Work"};
        // An entry's own title is no clash, so "Home" doesn't become "Home 2" when it is renamed
        // to itself.
        QTest::newRow("the same") << "Home" << false << QStringList{"Home", "Work"};
        // The clash with the other entry is resolved as in add(), and the renamed entry keeps its
        // place in the list.
        QTest::newRow("another's title") << "Work" << true << QStringList{"Work 2", "Work"};
        QTest::newRow("free") << "Cabin" << true << QStringList{"Cabin", "Work"};
    }
    void rename()
    {
        QFETCH(QString, name);
        QFETCH(bool, changed);
        QFETCH(QStringList, titles);
        store({entry(QStringLiteral("Home")), entry(QStringLiteral("Work"))});
        SavedLocations locations = SavedLocations::loadOrEmpty();
        QCOMPARE(locations.rename(0, name), changed);
        QCOMPARE(storedTitles(), titles);
    }

    void uploadOnlyWithAutoSync()
    {
        store({entry(QStringLiteral("Home"))});
        SavedLocations locations = SavedLocations::loadOrEmpty();
        QVERIFY(locations.remove(0));
        // init() cleared the settings, so v3AutoSync is not set and the removal must not upload.
        QCOMPARE(m_sync->uploads, 0);
        // Switched on after the object was loaded: the change below has to upload all the same,
        // exactly once.
        JVUser::shared().setValue(SettingsKey::v3AutoSync, true);
        QVERIFY(locations.add({QStringLiteral("Home"), 1, 2, 100, 1}) ==
                SavedLocations::AddResult::Added);
        QCOMPARE(m_sync->uploads, 1);
    }

    // Entries this program cannot read stay in the array untouched.
    void foreignEntriesAreKept()
    {
        store({QStringLiteral("not a dictionary"), entry(QStringLiteral("Home"))});
        SavedLocations locations = SavedLocations::loadOrEmpty();
        // The unreadable entry still takes up a row with an empty title. Leaving it out would
        // shift the indexes, and at(1) would no longer be "Home".
        QCOMPARE(locations.titles(), (QStringList{QString(), QStringLiteral("Home")}));
        QVERIFY(!locations.at(0));
        QVERIFY(locations.at(1));
        QVERIFY(!locations.rename(0, QStringLiteral("x")));
        QVERIFY(locations.add({QStringLiteral("Home"), 1, 2, 100, 1}) ==
                SavedLocations::AddResult::Added);
        const QVariantList stored = JVUser::shared().object(SettingsKey::v3Locations).toList();
        QCOMPARE(stored.first(), QVariant(QStringLiteral("not a dictionary")));
        QCOMPARE(storedTitles().last(), QStringLiteral("Home 2"));
    }

    void editorDeletesTheSelectedRow()
    {
        // load() tells a setting that doesn't exist from a list, while loadOrEmpty() gives an
        // empty list for it; the editor must open in this state.
        QVERIFY(!SavedLocations::load());
        {
            SavedLocationsEditor empty;
            QCOMPARE(empty.tableView()->model()->rowCount(), 0);
        }
        store({entry(QStringLiteral("Home")), entry(QStringLiteral("Work")),
               entry(QStringLiteral("Gym"))});
        SavedLocationsEditor editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(editor.tableView()->model()->rowCount(), 3);
        QVERIFY(!editor.deleteButton()->isEnabled());
        // Called directly because the disabled button can't be clicked; without a selected row it
        // must delete nothing.
        editor.deleteSelectedLocation();
        QCOMPARE(storedTitles().size(), 3);

        editor.tableView()->setCurrentIndex(editor.tableView()->model()->index(1, 0));
        QVERIFY(editor.deleteButton()->isEnabled());
        QTest::mouseClick(editor.deleteButton(), Qt::LeftButton);
        QCOMPARE(storedTitles(), (QStringList{QStringLiteral("Home"), QStringLiteral("Gym")}));
        // The deletion leaves no row selected, so a second click can't remove the neighbour that
        // moved up.
        QVERIFY(!editor.deleteButton()->isEnabled());

        // Row 1 is now "Gym", since "Work" is gone. Its new name clashes with row 0 and becomes
        // "Home 2".
        editor.tableView()->setCurrentIndex(editor.tableView()->model()->index(1, 0));
        editor.renameSelectedLocation(QStringLiteral("Home"));
        QCOMPARE(storedTitles(), (QStringList{QStringLiteral("Home"), QStringLiteral("Home 2")}));
        editor.moveRows({1}, 0);
        QCOMPARE(storedTitles(), (QStringList{QStringLiteral("Home 2"), QStringLiteral("Home")}));
        // The view's model must follow the move too, not just the setting.
        QCOMPARE(editor.tableView()->model()->index(0, 0).data().toString(),
                 QStringLiteral("Home 2"));
    }
};

JV_TEST_MAIN(TestSavedLocations)
#include "tst_savedlocations.moc"
