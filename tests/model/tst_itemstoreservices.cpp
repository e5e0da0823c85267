// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/SettingsKeys.h"

#include "model/ItemStoreServices.h"
#include "model/JVUser.h"

using namespace jv;

// The answers a program without an item store gets, and the view-state windows it keeps.
class TestItemStoreServices : public QObject
{
    Q_OBJECT

private slots:
    // The rows named "registered" expect the registered values, so the defaults have to be in
    // place before the first row runs.
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void init()
    {
        // JVUser is one shared object, so a value written by one row would still be there in the
        // next. Qt Test calls init before each data row, which lets the rows that store nothing
        // see the registered sort order and lets sortedTags start without tags.
        for (const SettingsKey key :
             {SettingsKey::v3StartWeek, SettingsKey::v3Next7Days, SettingsKey::next5Weeks,
              SettingsKey::v3Sorts, SettingsKey::v3Tags})
            JVUser::shared().remove(key);
    }

    void windowsFollowToday_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<qint64>("startWeek");
        QTest::addColumn<bool>("next7Days");
        QTest::addColumn<bool>("next5Weeks");
        QTest::addColumn<QDate>("week");
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QDate>("monthNextConsidered");

        // 6 January 2021 is a Wednesday. With startWeek 1 the week goes back three days to Sunday
        // the 3rd.
        const QDate wednesday(2021, 1, 6);
        QTest::newRow("Sunday weeks")
            << wednesday << qint64(1) << false << false << QDate(2021, 1, 3) << QDate(2021, 1, 1)
            << QDate(2021, 1, 1);
        // Today is the last day of a Monday week (startWeek 2), so the week goes back six days
        // into December while the month stays in January.
        QTest::newRow("Monday weeks, across the year")
            << QDate(2021, 1, 3) << qint64(2) << false << false << QDate(2020, 12, 28)
            << QDate(2021, 1, 1) << QDate(2021, 1, 1);
        // The week window begins on today itself, not on the Sunday before; both month windows
        // stay on the 1st.
        QTest::newRow("next seven days") << wednesday << qint64(1) << true << false << wednesday
                                         << QDate(2021, 1, 1) << QDate(2021, 1, 1);
        // Only the third window moves: it starts on the Monday of the current week, the 4th, while
        // the plain month keeps the 1st.
        QTest::newRow("five weeks") << wednesday << qint64(2) << false << true << QDate(2021, 1, 4)
                                    << QDate(2021, 1, 1) << QDate(2021, 1, 4);
        // In European zones 28 March 2021 has only 23 hours. Taking 24 hours off midnight of the
        // 29th would give 23:00 on the 27th, so the week has to be counted in calendar days. Zones
        // without that change can't tell the two apart.
        QTest::newRow("day after the clocks change")
            << QDate(2021, 3, 29) << qint64(1) << false << false << QDate(2021, 3, 28)
            << QDate(2021, 3, 1) << QDate(2021, 3, 1);
    }

    void windowsFollowToday()
    {
        QFETCH(QDate, today);
        QFETCH(qint64, startWeek);
        QFETCH(bool, next7Days);
        QFETCH(bool, next5Weeks);
        QFETCH(QDate, week);
        QFETCH(QDate, month);
        QFETCH(QDate, monthNextConsidered);
        JVUser &user = JVUser::shared();
        // All three settings are written before setToday, so the expected windows hold whether
        // they are worked out in that call or on reading.
        user.setValue(SettingsKey::v3StartWeek, qlonglong(startWeek));
        user.setValue(SettingsKey::v3Next7Days, next7Days);
        user.setValue(SettingsKey::next5Weeks, next5Weeks);

        DefaultItemStoreServices services;
        QVERIFY(!services.today());
        services.setToday(today.startOfDay());
        QCOMPARE(services.today(), std::optional<QDateTime>(today.startOfDay()));
        QCOMPARE(services.startingDateThisWeek(), std::optional<QDateTime>(week.startOfDay()));
        QCOMPARE(services.startingDateThisMonth(), std::optional<QDateTime>(month.startOfDay()));
        QCOMPARE(services.startingDateThisMonthNextConsidered(),
                 std::optional<QDateTime>(monthNextConsidered.startOfDay()));

        // An absent today leaves the windows as they were.
        services.setToday(std::nullopt);
        QVERIFY(!services.today());
        QCOMPARE(services.startingDateThisWeek(), std::optional<QDateTime>(week.startOfDay()));
    }

    void sortKeys_data()
    {
        QTest::addColumn<QVariant>("stored");    // invalid: the registered value
        QTest::addColumn<QVariant>("listSorts"); // invalid: no list
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("registered")
            << QVariant() << QVariant()
            << QStringList{"dateA", "priority", "listOrder", "sort", "createdTimeA", "alphabetA"};
        // The stored keys keep their order and only missing ones are appended: alphabetA is
        // already there, so createdTimeA alone is added.
        QTest::newRow("stored, completed")
            << QVariant(QStringList{"alphabetA", "priority"}) << QVariant()
            << QStringList{"alphabetA", "priority", "createdTimeA"};
        // A stored list holding a number is not used in part; the whole registered order comes
        // back.
        QTest::newRow("stored not texts")
            << QVariant(QVariantList{qlonglong(1)}) << QVariant()
            << QStringList{"dateA", "priority", "listOrder", "sort", "createdTimeA", "alphabetA"};
        // The list's order takes the place of the setting, then both createdTimeA and alphabetA
        // are appended.
        QTest::newRow("list's own") << QVariant() << QVariant(QStringList{"priority"})
                                    << QStringList{"priority", "createdTimeA", "alphabetA"};
        // An empty order still counts as the list's own: the stored "sort" is not used, and only
        // the two closing keys remain.
        QTest::newRow("list with an empty order of its own")
            << QVariant(QStringList{"sort"}) << QVariant(QStringList())
            << QStringList{"createdTimeA", "alphabetA"};
    }

    void sortKeys()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, listSorts);
        QFETCH(QStringList, keys);
        if (stored.isValid())
            JVUser::shared().setValue(SettingsKey::v3Sorts, stored);
        List list;
        list.sorts = listSorts.toStringList();
        // A null pointer means no list, which differs from a list whose sorts are empty.
        QCOMPARE(sortKeysForList(listSorts.isValid() ? &list : nullptr), keys);
    }

    void sortedTags()
    {
        DefaultItemStoreServices services;
        QCOMPARE(services.sortedTags(), QStringList());
        // The same services object sees the new value, so the tags are not fixed when it is made.
        JVUser::shared().setValue(SettingsKey::v3Tags, QStringList{"#Home", "#Later"});
        QCOMPARE(services.sortedTags(), QStringList({"#Home", "#Later"}));
    }

    void installedServicesReplaceTheDefault()
    {
        struct Fetching : DefaultItemStoreServices
        {
            // Only this answer differs from the default, so it tells which object is installed.
            bool isRunning() const override { return true; }
        };
        QVERIFY(!ItemStoreServices::shared().isRunning());
        ItemStoreServices::install(std::make_shared<Fetching>());
        QVERIFY(ItemStoreServices::shared().isRunning());
        // Installing null brings the default back, which also keeps this replacement out of later
        // tests.
        ItemStoreServices::install(nullptr);
        QVERIFY(!ItemStoreServices::shared().isRunning());
        QCOMPARE(ItemStoreServices::shared().calendarColorForIdentifier(QStringLiteral("x"), true),
                 QColor::fromRgbF(39 / 255.0f, 69 / 255.0f, 95 / 255.0f));
    }
};

JV_TEST_MAIN(TestItemStoreServices)
#include "tst_itemstoreservices.moc"
