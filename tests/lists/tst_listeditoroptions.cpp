// SPDX-License-Identifier: GPL-3.0-or-later

// The choices both list editors share and what the small pickers hand back, without a display.

#include "lists/ListEditorOptions.h"
#include "lists/PickerResults.h"
#include "model/ColorStrings.h"
#include "model/JVUser.h"
#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "model/SettingsKeys.h"

using namespace jv;
using namespace jv::test;

using HiddenViews = std::optional<QList<int>>;
// Qt Test carries column values through the meta-type system, which needs this for a custom type.
// The optional matters: no value and a list of hidden views are different expectations.
Q_DECLARE_METATYPE(HiddenViews)

class TestListEditorOptions : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and data row. The histories are removed last, after the reset
    // and the defaults, so recording starts from nothing and the size limits can be counted
    // exactly.
    void init()
    {
        resetProcessState();
        JVUser::shared().registerDefaults();
        JVUser::shared().remove(SettingsKey::prevColors);
        JVUser::shared().remove(SettingsKey::prevSortOptions);
    }
    // The same reset after a test keeps recorded colours and sort orders from reaching whatever
    // runs next.
    void cleanup() { init(); }

    // "prevColors": newest first, no duplicates, ten kept.
    void previousColorsKeepTenNewestFirst()
    {
        // Eleven distinct colours, one over the limit. Red climbs from 0 to 200 while green falls
        // from 255 to 55, so `i` can be read back from the colour.
        for (int i = 0; i < 11; ++i)
            ListEditorOptions::recordPreviousColor(QColor(i * 20, 255 - i * 20, 7));
        QStringList colors = ListEditorOptions::previousColors();
        QCOMPARE(colors.size(), 10);
        // The last one recorded, i = 10, comes first. The oldest, i = 0, has dropped out, which
        // leaves i = 1, (20, 235, 7), at the end.
        QCOMPARE(colors.constFirst(), ColorStrings::colorString(QColor(200, 55, 7)));
        QVERIFY(!colors.contains(ColorStrings::colorString(QColor(0, 255, 7))));
        QCOMPARE(colors.constLast(), ColorStrings::colorString(QColor(20, 235, 7)));

        // Saving a colour already kept moves it to the front without a second entry.
        ListEditorOptions::recordPreviousColor(QColor(60, 195, 7));
        // This is i = 3, held at index 7 until now. Moving it must not push out another colour, so
        // the size stays 10.
        colors = ListEditorOptions::previousColors();
        QCOMPARE(colors.size(), 10);
        QCOMPARE(colors.constFirst(), ColorStrings::colorString(QColor(60, 195, 7)));
        QCOMPARE(colors.count(ColorStrings::colorString(QColor(60, 195, 7))), 1);
        // Pins the stored text: channels as fractions of 255 with three decimals, then alpha.
        // 60/255 gives 0.235, 195/255 gives 0.765 and 7/255 gives 0.027.
        QCOMPARE(colors.at(0), QStringLiteral("{0.235, 0.765, 0.027, 1.000}"));
    }

    void previousColorsReadLeniently()
    {
        // One entry that is not a string makes the whole list read as empty; the valid colour
        // before it is not salvaged.
        JVUser::shared().setValue(SettingsKey::prevColors,
                                  QVariantList{"{1.000, 0.000, 0.000, 1.000}", 4});
        QVERIFY(ListEditorOptions::previousColors().isEmpty());
        JVUser::shared().setValue(SettingsKey::prevColors, "not a list");
        QVERIFY(ListEditorOptions::previousColors().isEmpty());
        // Recording over an unreadable value starts a new list, so the bad value does not block
        // later saves.
        ListEditorOptions::recordPreviousColor(Qt::red);
        QCOMPARE(ListEditorOptions::previousColors(), QStringList{"{1.000, 0.000, 0.000, 1.000}"});
    }

    // "prevSortOptions": five kept, newest first, no duplicates.
    void previousSortOptionsKeepFive()
    {
        // Six orders against a limit of five, so {"priority"}, the first recorded, is the one
        // lost. An entry is a whole key list, not a single key.
        const QList<QStringList> orders = {{"priority"},      {"tag", "dateA"}, {"alphabetA"},
                                           {"dateB", "sort"}, {"listOrder"},    {"alertB"}};
        for (const QStringList &keys : orders)
            ListEditorOptions::recordPreviousSortOption(keys);
        QList<QStringList> kept = ListEditorOptions::previousSortOptions();
        QCOMPARE(kept.size(), 5);
        QCOMPARE(kept.constFirst(), QStringList{"alertB"});
        QVERIFY(!kept.contains(QStringList{"priority"}));
        // {"alphabetA"} sits at index 3 by now. Recording it again moves it to the front, and the
        // other four stay.
        ListEditorOptions::recordPreviousSortOption({"alphabetA"});
        kept = ListEditorOptions::previousSortOptions();
        QCOMPARE(kept.size(), 5);
        QCOMPARE(kept.constFirst(), QStringList{"alphabetA"});
        QCOMPARE(kept.count(QStringList{"alphabetA"}), 1);
    }

    void sortDescriptions()
    {
        // An unknown key contributes empty text but keeps its place, hence the two arrows in a
        // row.
        QCOMPARE(ListEditorOptions::sortKeysDescription({"dateB", "priority", "unknown", "tag"}),
                 QString::fromUtf8("Due Date(R) → Priority →  → Tag"));
        // No stored keys select choice 0, keys equal to a preset select that preset, and keys
        // matching none, such as {"priority"}, select 5.
        QCOMPARE(ListEditorOptions::sortOptionIndex(std::nullopt), 0);
        QCOMPARE(ListEditorOptions::sortOptionIndex(ListEditorOptions::sortPreset(3)), 3);
        QCOMPARE(ListEditorOptions::sortOptionIndex(QStringList{"priority"}), 5);
        QCOMPARE(*ListEditorOptions::sortOptionDescription(2, std::nullopt),
                 QString::fromUtf8(" → Due Date → List Order → Manual sort"));
        // Choice 5 takes its text from stored keys, so without them there is no description at
        // all.
        QVERIFY(!ListEditorOptions::sortOptionDescription(5, std::nullopt));
    }

    void sectionOrders_data()
    {
        QTest::addColumn<QStringList>("sorts");
        QTest::addColumn<bool>("separate");
        QTest::addColumn<int>("items");
        // Separating events changes the number of orders on offer: six against two for a date
        // sort, two against one for priority.
        QTest::newRow("date, separate events") << QStringList{"dateB"} << true << 6;
        QTest::newRow("date, events mixed") << QStringList{"dateA"} << false << 2;
        QTest::newRow("priority, separate") << QStringList{"priority"} << true << 2;
        QTest::newRow("priority, mixed") << QStringList{"priority"} << false << 1;
        // An empty sort still offers one order while an alphabetical sort offers none, so the two
        // cases must not be merged.
        QTest::newRow("no keys") << QStringList() << true << 1;
        QTest::newRow("alphabet") << QStringList{"alphabetA"} << true << 0;
    }
    void sectionOrders()
    {
        QFETCH(QStringList, sorts);
        QFETCH(bool, separate);
        QFETCH(int, items);
        QCOMPARE(ListEditorOptions::sectionOrderItems(sorts, separate).size(), items);
    }

    void sectionOrderChoice()
    {
        // Codes map to an index by subtracting 10: 13 gives 3 and 11 gives 1. With 2 as first
        // argument, code 14 falls back to 10, but with 1, code 12 is handed back as it is and
        // `index` tests false.
        QCOMPARE(ListEditorOptions::sectionOrderChoice(6, 13).index, 3);
        QCOMPARE(ListEditorOptions::sectionOrderChoice(2, 14).code, 10);
        QCOMPARE(ListEditorOptions::sectionOrderChoice(2, 11).index, 1);
        QVERIFY(!ListEditorOptions::sectionOrderChoice(1, 12).index);
        QCOMPARE(ListEditorOptions::sectionOrderChoice(1, 12).code, 12);
    }

    void defaultViewCodes()
    {
        // Position and code differ by 15 in the mapped cases: 5 gives 20, and 22 gives 7. The
        // offset does not hold everywhere, as 17 gives 0 and not 2, and position 9 has no code and
        // gives -1.
        QCOMPARE(ListEditorOptions::defaultViewCode(5), 20);
        QCOMPARE(ListEditorOptions::defaultViewIndex(22), 7);
        QCOMPARE(ListEditorOptions::defaultViewIndex(17), 0);
        QCOMPARE(ListEditorOptions::defaultViewCode(9), -1);
    }

    // The undated-tasks sheet: segments shown, and the views that hide undated tasks.
    void undatedViews_data()
    {
        QTest::addColumn<bool>("day");
        QTest::addColumn<bool>("week");
        QTest::addColumn<bool>("month");
        QTest::addColumn<HiddenViews>("hidden");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("status");
        // Nothing hidden is expressed as no value, not as an empty list, and goes with option 0.
        QTest::newRow("all shown") << true << true << true << HiddenViews() << 0 << QString();
        QTest::newRow("none shown")
            << false << false << false << HiddenViews(QList<int>{1, 2, 3}) << 1 << QString();
        // Views are numbered 1 for day, 2 for week and 3 for month, so showing just the week hides
        // 1 and 3. A partial choice gets option 2 and a status text, which ends in "List".
        QTest::newRow("week only")
            << false << true << false << HiddenViews(QList<int>{1, 3}) << 2 << "Week, List";
        QTest::newRow("day and month")
            << true << false << true << HiddenViews(QList<int>{2}) << 2 << "Day, Month, List";
    }
    void undatedViews()
    {
        QFETCH(bool, day);
        QFETCH(bool, week);
        QFETCH(bool, month);
        QFETCH(HiddenViews, hidden);
        QFETCH(int, option);
        QFETCH(QString, status);
        // The hidden list is the stored form: the first function derives it from the segments, the
        // others read it back.
        QCOMPARE(ListEditorOptions::hiddenFromShown(day, week, month), hidden);
        QCOMPARE(ListEditorOptions::undatedOptionIndex(hidden), option);
        QCOMPARE(ListEditorOptions::undatedStatus(hidden), status);
        // The way back is checked for partial choices alone. With everything shown there is no
        // stored list, and that reads back as three times false, not three times true.
        if (option == 2)
            QCOMPARE(ListEditorOptions::shownFromHidden(hidden),
                     (std::array<bool, 3>{day, week, month}));
    }

    void undatedSheetOpensFromTheStoredValue()
    {
        QCOMPARE(ListEditorOptions::shownFromHidden(QList<int>{2}),
                 (std::array<bool, 3>{true, false, true}));
        // No stored value and all three views hidden give the same segments, so the option index
        // is needed to tell them apart.
        QCOMPARE(ListEditorOptions::shownFromHidden(std::nullopt),
                 (std::array<bool, 3>{false, false, false}));
        QCOMPARE(ListEditorOptions::shownFromHidden(QList<int>{1, 2, 3}),
                 (std::array<bool, 3>{false, false, false}));
    }

    // The lists picker: every list or none ticked both mean no restriction; nothing ticked
    // with "exclude" on excludes nothing.
    void listsPicker_data()
    {
        QTest::addColumn<QStringList>("ticked");
        // How many lists the picker offers, which is what decides whether the ticked ones are all
        // of them.
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("exclude");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<bool>("excluded");
        QTest::newRow("some") << QStringList{"a", "b", "c"} << 5 << false
                              << QStringList{"a", "b", "c"} << false;
        QTest::newRow("some left out") << QStringList{"b"} << 3 << true << QStringList{"b"} << true;
        // Two ticked of two offered become an empty list, so an empty result means no restriction
        // and not an empty selection.
        QTest::newRow("all") << QStringList{"a", "b"} << 2 << false << QStringList() << false;
        QTest::newRow("none") << QStringList() << 4 << false << QStringList() << false;
        // The exclude flag is cleared along with the empty list, so "exclude nothing" is stored
        // the same way as "all".
        QTest::newRow("none left out is all")
            << QStringList() << 4 << true << QStringList() << false;
    }
    void listsPicker()
    {
        QFETCH(QStringList, ticked);
        QFETCH(int, rows);
        QFETCH(bool, exclude);
        QFETCH(QStringList, chosen);
        QFETCH(bool, excluded);
        const PickerResults::ListsChoice choice = PickerResults::chosenLists(ticked, rows, exclude);
        QCOMPARE(choice.lists, chosen);
        QCOMPARE(choice.exclude, excluded);
    }

    void calendarsPicker()
    {
        // Unlike the lists picker, this one tells none from all. Both give an empty list, but
        // `show` is false for none of three and true for three of three.
        PickerResults::CalendarsChoice choice = PickerResults::chosenCalendars({"x"}, 3);
        QCOMPARE(choice.calendars, QStringList{"x"});
        QVERIFY(choice.show);
        choice = PickerResults::chosenCalendars({}, 3);
        QVERIFY(choice.calendars.isEmpty());
        QVERIFY(!choice.show);
        choice = PickerResults::chosenCalendars({"x", "y", "z"}, 3);
        QVERIFY(choice.calendars.isEmpty());
        QVERIFY(choice.show);
        // With no calendars on offer, nothing ticked counts as all ticked, so `show` stays true.
        QVERIFY(PickerResults::chosenCalendars({}, 0).show);
    }

    void listRowsFollowTheListOrder()
    {
        calstore::Calendar a, b, c;
        a.calendarIdentifier = "A";
        b.calendarIdentifier = "B";
        c.calendarIdentifier = "C";
        // The second argument decides order and membership: C comes before A, "gone" matches no
        // calendar and is skipped, and B is dropped because the order does not name it.
        const QList<calstore::Calendar> rows =
            PickerResults::inListOrder({a, b, c}, {"C", "gone", "A"});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).calendarIdentifier, QStringLiteral("C"));
        QCOMPARE(rows.at(1).calendarIdentifier, QStringLiteral("A"));
    }

    void prioritiesPicker()
    {
        // Ticks at positions 0 and 3 give "0" and "1", so the results are stored values and not
        // positions. All ticked or none ticked both give no value.
        QCOMPARE(
            PickerResults::chosenPriorities({true, false, false, true}).value_or(QStringList()),
            QStringList({"0", "1"}));
        QVERIFY(!PickerResults::chosenPriorities({true, true, true, true}));
        QVERIFY(!PickerResults::chosenPriorities({false, false, false, false}));
    }

    // The icon grid: 0-69 -> +100; 70-73 -> 0, 1, 19, 20; 74 and more -> +126.
    void iconPositions_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<int>("icon");
        QTest::newRow("first") << 0 << true << 100;
        QTest::newRow("69") << 69 << true << 169;
        // Icon 0 is a real icon, which is why -1, and not 0, stands for "no icon" in these rows.
        QTest::newRow("70") << 70 << true << 0;
        QTest::newRow("71") << 71 << false << 1;
        QTest::newRow("72") << 72 << true << 19;
        QTest::newRow("73") << 73 << true << 20;
        // 74 + 126 = 200, so the numbers jump from the 100 to 169 block straight to 200.
        QTest::newRow("74") << 74 << true << 200;
        QTest::newRow("300") << 300 << true << 426;
        // The plain set ends at position 73, so a position that is valid in the extended set has
        // no icon here.
        QTest::newRow("74 plain set") << 74 << false << -1;
        QTest::newRow("301") << 301 << true << -1;
        QTest::newRow("negative") << -1 << true << -1;
    }
    void iconPositions()
    {
        QFETCH(int, position);
        QFETCH(bool, extended);
        QFETCH(int, icon);
        QCOMPARE(IconGrid::iconForPosition(position, extended).value_or(-1), icon);
        const QList<int> numbers = IconGrid::iconNumbers(extended);
        // The list and the lookup must agree position by position. Rows without an icon are
        // skipped, as `at` must not be given an index outside the list.
        if (icon >= 0)
            QCOMPARE(numbers.at(position), icon);
    }

    void iconGridSizes()
    {
        // 70 cells, the 4 special ones and positions 74 to 300, which are 227 more, make 301.
        // Without that last block 74 remain.
        QCOMPARE(IconGrid::iconNumbers(true).size(), 301);
        QCOMPARE(IconGrid::iconNumbers(false).size(), 74);
        // Tinting is decided per icon, not per block: 19 and 1 both come from the four special
        // cells, yet they differ.
        QVERIFY(!IconGrid::isTinted(19));
        QVERIFY(IconGrid::isTinted(1));
    }
};

JV_TEST_MAIN(TestListEditorOptions)
#include "tst_listeditoroptions.moc"
