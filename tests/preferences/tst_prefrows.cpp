// SPDX-License-Identifier: GPL-3.0-or-later

// The preference rows' value maps, the option sheets' writes and the badge settings, without a
// display: what a choice stores, what a stored value shows, and that a sheet's Done writes only
// what the user changed.

#include "PreferencesTestSupport.h"
#include "itemstore/JVData.h"

#include "preferences/BadgeSettings.h"
#include "preferences/PrefForm.h"
#include "preferences/PrefGeneralRows.h"
#include "preferences/PrefNotiPane.h"
#include "preferences/PrefSheet.h"
#include "preferences/PrefSheets.h"
#include <QComboBox>
#include <QPushButton>

#include "testmain/TestMain.h"

using namespace jv;
using namespace jv::test;

using Writes = QList<std::pair<SettingsKey, QVariant>>;
// Test data columns hold their values as QVariant, so this list type is made known to the
// meta-type system for addColumn<Writes> and QFETCH.
Q_DECLARE_METATYPE(Writes)

namespace {

// Writes in list order, so a key given twice would keep its last value. An empty list writes
// nothing, which is how the data rows with Writes{} stand for a fresh install. Call it after the
// PreferencesFixture has been constructed.
void store(const Writes &writes)
{
    for (const auto &[key, value] : writes)
        JVUser::shared().setValue(key, value);
}

// Always sets an identifier, which badgeLists relies on when it dereferences the identifier of
// each offered list.
List makeList(const char *identifier, const char *title, ListType type)
{
    List list;
    list.identifier = QString::fromLatin1(identifier);
    list.title = QString::fromLatin1(title);
    list.type = type;
    return list;
}

} // namespace

// Most tests call the row functions directly with an index: the position in a combo box or
// segmented control, 0 or 1 for a check box that is off or on, and -1 when nothing can be shown.
// Only one test builds a real PrefSheet and clicks its button. Tests that touch settings construct
// their own fixture, while m_data is shared by all slots and serves just to build rows.
class TestPrefRows : public QObject
{
    Q_OBJECT

private:
    // The dates and view state the panes are handed.
    JVData m_data;

private slots:
    // Choosing an item of the General pane stores these values and nothing else of the row.
    void generalWrites_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("index");
        // Where "before" holds values, they are seeded so that the effect can be seen: a key that
        // must change starts different, and a key that must be left alone starts with the value
        // expected afterwards.
        QTest::addColumn<Writes>("before");
        QTest::addColumn<Writes>("after");
        // Simple is the one date type here that touches the alert match: it starts false and must
        // end true. The next two rows seed true and false and expect the same value back, so
        // General and Advanced may write neither.
        QTest::newRow("Simple") << "dateTypePopUpButton" << 0
                                << Writes{{SettingsKey::alertMatchDueDate, false}}
                                << Writes{{SettingsKey::dateTypeSimple, true},
                                          {SettingsKey::v3UseStartDate, false},
                                          {SettingsKey::alertMatchDueDate, true}};
        QTest::newRow("General keeps the alert match")
            << "dateTypePopUpButton" << 1 << Writes{{SettingsKey::alertMatchDueDate, true}}
            << Writes{{SettingsKey::dateTypeSimple, false},
                      {SettingsKey::v3UseStartDate, false},
                      {SettingsKey::alertMatchDueDate, true}};
        QTest::newRow("Advanced") << "dateTypePopUpButton" << 2
                                  << Writes{{SettingsKey::alertMatchDueDate, false}}
                                  << Writes{{SettingsKey::dateTypeSimple, false},
                                            {SettingsKey::v3UseStartDate, true},
                                            {SettingsKey::alertMatchDueDate, false}};
        QTest::newRow("future recurring Off stores -1")
            << "futureRecurringTasksButton" << 0 << Writes{}
            << Writes{{SettingsKey::recurringTasksFuture, -1}};
        QTest::newRow("future recurring This Week")
            << "futureRecurringTasksButton" << 3 << Writes{}
            << Writes{{SettingsKey::recurringTasksFuture, 3}};
        // The stored week start is the index plus one: index 0 gives 1 and index 6 gives 7.
        // Starting from 4 makes sure that the 1 comes from this write.
        QTest::newRow("Sunday stores 1")
            << "startWeekOnButton" << 0 << Writes{{SettingsKey::v3StartWeek, 4}}
            << Writes{{SettingsKey::v3StartWeek, 1}};
        QTest::newRow("Saturday stores 7")
            << "startWeekOnButton" << 6 << Writes{} << Writes{{SettingsKey::v3StartWeek, 7}};
        // The segment index is not the stored number here: segment 2 stores 3. Reading accepts
        // more, since generalShows_data expects a stored 2 to show segment 2 as well.
        QTest::newRow("delay segment 2 stores 3")
            << "delayAfterCompletionSegmentedControl" << 2 << Writes{}
            << Writes{{SettingsKey::v3DelayTimeAfterCompletion, 3}};
        QTest::newRow("delay None") << "delayAfterCompletionSegmentedControl" << 0 << Writes{}
                                    << Writes{{SettingsKey::v3DelayTimeAfterCompletion, 0}};
        // View numbers are not in step with the menu positions: index 8 stores 23 and index 2
        // stores 11. Reordering the menu therefore needs its mapping changed too, or stored
        // settings would show another view.
        QTest::newRow("Board - Tag is view 23")
            << "defaultViewButton" << 8 << Writes{} << Writes{{SettingsKey::defaultView, 23}};
        QTest::newRow("Day is view 11")
            << "defaultViewButton" << 2 << Writes{} << Writes{{SettingsKey::defaultView, 11}};
        // One check box stands for three keys. Each direction starts with one sound already off,
        // so the write has to bring a mixed or partly set state to the same value for all three.
        QTest::newRow("sound effects off turns all three off")
            << "soundEffectsButton" << 0 << Writes{{SettingsKey::sound1, false}}
            << Writes{{SettingsKey::sound1, false},
                      {SettingsKey::sound2, false},
                      {SettingsKey::sound3, false}};
        QTest::newRow("sound effects on turns all three on")
            << "soundEffectsButton" << 1 << Writes{{SettingsKey::sound2, false}}
            << Writes{{SettingsKey::sound1, true},
                      {SettingsKey::sound2, true},
                      {SettingsKey::sound3, true}};
        // The key says the opposite of the choice: index 1, the title, stores false for "on
        // notes".
        QTest::newRow("tags on the title")
            << "tagOnButton" << 1 << Writes{} << Writes{{SettingsKey::v3TagOnNotes, false}};
    }

    // Seeds the settings, writes one choice, then checks it twice: by the stored values and by
    // reading the index back through the same row. The second check catches a write mapping and a
    // read mapping that disagree.
    void generalWrites()
    {
        QFETCH(QString, row);
        QFETCH(int, index);
        QFETCH(Writes, before);
        QFETCH(Writes, after);
        PreferencesFixture fixture;
        store(before);
        // The same row objects are used before and after the write, so shownIndex has to read the
        // settings when it is called and not when the rows are built.
        const QList<PrefRow> rows = PrefGeneralRows::rows(m_data);
        QVERIFY(PrefRows::write(rowNamed(rows, row), index));
        // storedValue is used because it shows what was really written; a read through JVUser
        // could be answered by a registered default. On failure the message names the key.
        for (const auto &[key, value] : after)
            QVERIFY2(PrefRows::sameValue(PreferencesFixture::storedValue(key), value),
                     qPrintable(settingsKeyName(key)));
        // What was written shows the chosen item again.
        QCOMPARE(PrefRows::shownIndex(rowNamed(rows, row)), index);
    }

    // What a stored value shows.
    void generalShows_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<Writes>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("a fresh install: General") << "dateTypePopUpButton" << Writes{} << 1;
        // Both flags can be true at once in stored settings, although no choice in the General
        // pane writes that pair. Simple is looked at first, so the result is index 0 and not 2.
        QTest::newRow("Simple beats Advanced")
            << "dateTypePopUpButton"
            << Writes{{SettingsKey::dateTypeSimple, true}, {SettingsKey::v3UseStartDate, true}}
            << 0;
        // Off is written as -1, but a stored 0 must show Off too, so both values map to index 0.
        // The positive values tested equal their index, such as 6 for index 6.
        QTest::newRow("future 0 is Off")
            << "futureRecurringTasksButton" << Writes{{SettingsKey::recurringTasksFuture, 0}} << 0;
        QTest::newRow("future -1 is Off")
            << "futureRecurringTasksButton" << Writes{{SettingsKey::recurringTasksFuture, -1}} << 0;
        QTest::newRow("future 6 is Next Month")
            << "futureRecurringTasksButton" << Writes{{SettingsKey::recurringTasksFuture, 6}} << 6;
        // Valid values show at value minus one, so 2 gives index 1. The numbers just outside 1 to
        // 7, which are 0 and 8, fall back to Sunday instead of giving index -1 or 7.
        QTest::newRow("week start 0 is Sunday")
            << "startWeekOnButton" << Writes{{SettingsKey::v3StartWeek, 0}} << 0;
        QTest::newRow("week start 8 is Sunday")
            << "startWeekOnButton" << Writes{{SettingsKey::v3StartWeek, 8}} << 0;
        QTest::newRow("week start 2 is Monday")
            << "startWeekOnButton" << Writes{{SettingsKey::v3StartWeek, 2}} << 1;
        // A number without a menu item shows the first entry, index 0, rather than no selection.
        QTest::newRow("default view 14 is -")
            << "defaultViewButton" << Writes{{SettingsKey::defaultView, 14}} << 0;
        QTest::newRow("default view 21 is Board - Priority")
            << "defaultViewButton" << Writes{{SettingsKey::defaultView, 21}} << 6;
        QTest::newRow("delay 2 is three seconds")
            << "delayAfterCompletionSegmentedControl"
            << Writes{{SettingsKey::v3DelayTimeAfterCompletion, 2}} << 2;
        // A negative delay does not become None; it shows index 1, the same as when nothing is
        // stored.
        QTest::newRow("delay -4 is one second")
            << "delayAfterCompletionSegmentedControl"
            << Writes{{SettingsKey::v3DelayTimeAfterCompletion, -4}} << 1;
        QTest::newRow("a fresh install: delay one second")
            << "delayAfterCompletionSegmentedControl" << Writes{} << 1;
        // One sound that is on is enough to show the box as on; it shows off only when all three
        // are off, as the next row has it.
        QTest::newRow("only Add on: sound effects on") << "soundEffectsButton"
                                                       << Writes{{SettingsKey::sound1, false},
                                                                 {SettingsKey::sound2, true},
                                                                 {SettingsKey::sound3, false}}
                                                       << 1;
        QTest::newRow("all sounds off") << "soundEffectsButton"
                                        << Writes{{SettingsKey::sound1, false},
                                                  {SettingsKey::sound2, false},
                                                  {SettingsKey::sound3, false}}
                                        << 0;
        // Another inverse pair: false for "overdue now" shows the second item, index 1.
        QTest::newRow("overdue on the due date")
            << "overdueTasksOnButton" << Writes{{SettingsKey::v3OverdueNow, false}} << 1;
    }

    // Covers reading alone, including values that no control would write, such as a week start of
    // 8. The write mapping is tested in generalWrites.
    void generalShows()
    {
        QFETCH(QString, row);
        QFETCH(Writes, stored);
        QFETCH(int, index);
        PreferencesFixture fixture;
        store(stored);
        QCOMPARE(PrefRows::shownIndex(rowNamed(PrefGeneralRows::rows(m_data), row)), index);
    }

    // A change of the General pane uploads "others" once with "v3AutoSync", never without.
    void generalUploadsOnlyWithAutoSync()
    {
        for (const bool autoSync : {true, false}) {
            // A new fixture for each pass gives an empty call list, so the upload of the first
            // pass cannot be counted in the second.
            PreferencesFixture fixture;
            PreferencesFixture::setAutoSync(autoSync);
            // The row is held by value because the list it is taken from is a temporary that ends
            // with this statement.
            const PrefRow row = rowNamed(PrefGeneralRows::rows(m_data), u"defaultViewButton"_qs);
            PrefRows::write(row, 3);
            // Writing and the work after it are separate steps. The calls are compared after both,
            // so an upload in each of them would give two entries and fail.
            row.afterWrite();
            QCOMPARE(fixture.sync->calls,
                     autoSync ? QStringList{QStringLiteral("others")} : QStringList{});
        }
    }

    // Only a whole number that is not negative counts, with spaces around it ignored; other text
    // gives 0. A fraction is not cut down, so "2.5" gives 0 and not 2. The singular unit belongs
    // to exactly 1, so 0 reads "Minutes".
    void snoozeFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("unit");
        QTest::newRow("letters") << "abc" << qint64(0) << "Minutes";
        QTest::newRow("negative") << "-5" << qint64(0) << "Minutes";
        QTest::newRow("empty") << "" << qint64(0) << "Minutes";
        QTest::newRow("one") << "1" << qint64(1) << "Minute";
        QTest::newRow("a fraction") << "2.5" << qint64(0) << "Minutes";
        QTest::newRow("spaces round it") << " 15 " << qint64(15) << "Minutes";
    }

    void snoozeFields()
    {
        QFETCH(QString, text);
        QFETCH(qint64, minutes);
        QFETCH(QString, unit);
        // Both rules are plain functions of their arguments, so no fixture is needed. The unit is
        // worked out from the expected minutes, which keeps the two checks independent.
        QCOMPARE(PrefNotiRules::snoozeMinutes(text), minutes);
        QCOMPARE(PrefNotiRules::snoozeUnit(minutes), unit);
    }

    // The Today widget sheet: a segment is a view and extra days; Done without a change writes
    // nothing; the darkness keeps a stored number it agrees with.
    void todayWidgetSheet()
    {
        PreferencesFixture fixture;
        const QList<List> lists = {makeList("L1", "Home", ListType::Single),
                                   makeList("L2", "Work", ListType::Single)};
        // The list stays in a named variable because the row references below may point into it.
        const QList<PrefRow> rows = PrefSheets::todayWidget(lists).rows;
        const PrefRow &list = rowNamed(rows, u"listButton"_qs);
        const PrefRow &view = rowNamed(rows, u"viewSegmentedControl"_qs);
        const PrefRow &darkness = rowNamed(rows, u"listDarknessCheck"_qs);
        // The registered default: Day, the first list, darkened.
        QCOMPARE(PrefRows::shownIndex(view), 1);
        QCOMPARE(PrefRows::shownIndex(list), 0);
        QCOMPARE(PrefRows::shownIndex(darkness), 1);
        // writeChanged compares the chosen index with what is shown and returns false when there
        // is nothing to write. The invalid stored value afterwards proves that the registered
        // default was only read, not copied into the settings.
        QVERIFY(!PrefRows::writeChanged(view, PrefRows::shownIndex(view)));
        QVERIFY(!PrefRows::writeChanged(darkness, PrefRows::shownIndex(darkness)));
        QVERIFY(!PreferencesFixture::storedValue(SettingsKey::v3Widget).isValid());
        // The first list shown in place of none is the list Done stores; once stored, Done
        // without a change writes nothing.
        QVERIFY(PrefRows::writeChanged(list, 0));
        QCOMPARE(JVUser::shared()
                     .dictionary(SettingsKey::v3Widget)
                     .value(QStringLiteral("listIdentifier"))
                     .toString(),
                 QStringLiteral("L1"));
        QVERIFY(!PrefRows::writeChanged(list, 0));

        // Segment 4 and segment 1 both store currentView 1 and differ only in moreDays, 1 against
        // 0. Both entries must be read to find the segment. The darkness of 2 checks that changing
        // one entry keeps the others of the dictionary.
        QVERIFY(PrefRows::writeChanged(view, 4)); // Today + Tomorrow
        QVariantMap widget = PreferencesFixture::storedValue(SettingsKey::v3Widget).toMap();
        QCOMPARE(widget.value(QStringLiteral("currentView")).toInt(), 1);
        QCOMPARE(widget.value(QStringLiteral("moreDays")).toInt(), 1);
        QCOMPARE(widget.value(QStringLiteral("listColorDarkness")).toInt(), 2);
        QCOMPARE(PrefRows::shownIndex(view), 4);
        // Going back to Day has to reset moreDays to 0; if the 1 stayed, the row would still show
        // segment 4.
        QVERIFY(PrefRows::writeChanged(view, 1)); // back to Day
        widget = PreferencesFixture::storedValue(SettingsKey::v3Widget).toMap();
        QCOMPARE(widget.value(QStringLiteral("moreDays")).toInt(), 0);
        QCOMPARE(widget.value(QStringLiteral("currentView")).toInt(), 1);

        QVERIFY(PrefRows::writeChanged(list, 1));
        QCOMPARE(JVUser::shared()
                     .dictionary(SettingsKey::v3Widget)
                     .value(QStringLiteral("listIdentifier"))
                     .toString(),
                 QStringLiteral("L2"));
        QCOMPARE(PrefRows::shownIndex(list), 1);

        // A stored darkness of 5 is on: keeping the box on leaves it, turning it off stores 0.
        widget.insert(QStringLiteral("listColorDarkness"), 5);
        // Replaces the whole dictionary with the copy read before the second list was chosen, so
        // the list goes back to L1. The darkness checks that follow do not depend on it.
        JVUser::shared().setValue(SettingsKey::v3Widget, widget);
        QVERIFY(!PrefRows::writeChanged(darkness, 1));
        QVERIFY(PrefRows::writeChanged(darkness, 0));
        QCOMPARE(JVUser::shared()
                     .dictionary(SettingsKey::v3Widget)
                     .value(QStringLiteral("listColorDarkness"))
                     .toInt(),
                 0);
        // Switching on again stores 2, not the earlier 5: a custom number survives only as long as
        // the box is not changed.
        QVERIFY(PrefRows::writeChanged(darkness, 1));
        QCOMPARE(JVUser::shared()
                     .dictionary(SettingsKey::v3Widget)
                     .value(QStringLiteral("listColorDarkness"))
                     .toInt(),
                 2);
    }

    // Done in the sheet as opened, with only the registered value stored: the widget shows the
    // first list offered, by its identifier.
    void todayWidgetSheetDoneStoresTheShownList()
    {
        PreferencesFixture fixture;
        const QList<List> lists = {makeList("L1", "Home", ListType::Single),
                                   makeList("L2", "Work", ListType::Single)};
        PrefSheet sheet(PrefSheets::todayWidget(lists));
        // The cast gives null for a missing control or one of another type, so it is checked
        // before use.
        auto *list = qobject_cast<QComboBox *>(sheet.form()->control(QStringLiteral("listButton")));
        QVERIFY(list);
        QCOMPARE(list->currentText(), QStringLiteral("Home"));
        // Clicking the button covers the whole way from the control's index to the stored
        // dictionary. "Home" was already shown and is not touched, yet it must be written because
        // no list was stored.
        QTest::mouseClick(sheet.findChild<QPushButton *>(QStringLiteral("doneButton")),
                          Qt::LeftButton);
        QCOMPARE(JVUser::shared()
                     .dictionary(SettingsKey::v3Widget)
                     .value(QStringLiteral("listIdentifier"))
                     .toString(),
                 QStringLiteral("L1"));
    }

    void todayWidgetWithoutLists()
    {
        PreferencesFixture fixture;
        // Without lists there is no index to show, hence -1. Both -1 and 0 must be turned down:
        // neither names a list, and taking 0 as "the first one" would read past the end of an
        // empty list.
        const PrefRow list = rowNamed(PrefSheets::todayWidget({}).rows, u"listButton"_qs);
        QCOMPARE(PrefRows::shownIndex(list), -1);
        QVERIFY(!PrefRows::writeChanged(list, -1));
        QVERIFY(!PrefRows::writeChanged(list, 0));
    }

    void widgetDescription_data()
    {
        QTest::addColumn<QVariantMap>("widget");
        QTest::addColumn<QString>("text");
        // The text is the list's title, a space and the view in brackets. When no list matches,
        // the title is left out but the space stays, so these two expected texts begin with a
        // space.
        QTest::newRow("registered default, no list")
            << QVariantMap{{"listIdentifier", ""}, {"currentView", 1}} << " (Day)";
        QTest::newRow("unknown list")
            << QVariantMap{{"listIdentifier", "gone"}, {"currentView", 0}} << " (List)";
        // moreDays changes the text only for view 1: 1 gives "Tomorrow", 2 gives the number of
        // days, and a missing entry counts as none.
        QTest::newRow("today and tomorrow")
            << QVariantMap{{"listIdentifier", "L2"}, {"currentView", 1}, {"moreDays", 1}}
            << "Work (Today + Tomorrow)";
        QTest::newRow("two more days")
            << QVariantMap{{"listIdentifier", "L1"}, {"currentView", 1}, {"moreDays", 2}}
            << "Home (Today + 2 Days)";
        QTest::newRow("extra days only with the day view")
            << QVariantMap{{"listIdentifier", "L1"}, {"currentView", 2}, {"moreDays", 1}}
            << "Home (Week)";
        QTest::newRow("any other view is Month")
            << QVariantMap{{"listIdentifier", "L1"}, {"currentView", 7}} << "Home (Month)";
    }

    void widgetDescription()
    {
        QFETCH(QVariantMap, widget);
        QFETCH(QString, text);
        const QList<List> lists = {makeList("L1", "Home", ListType::Single),
                                   makeList("L2", "Work", ListType::Single)};
        QCOMPARE(PrefGeneralRows::widgetDescription(widget, lists), text);
    }

    // The board sheet: a fresh install shows its defaults and Done writes nothing; a stored
    // number of days outside 1 to 10 shows the nearest; each check box stands for the inverse.
    void boardSheet()
    {
        PreferencesFixture fixture;
        const QList<PrefRow> rows = PrefSheets::boardView(m_data.viewState()).rows;
        const PrefRow &days = rowNamed(rows, u"dateDaysButton"_qs);
        // The index is the number of days minus one, so a fresh install shows 2 days. A stored 0
        // is drawn to 1 and shows index 0; 15 is drawn to 10 and shows index 9.
        QCOMPARE(PrefRows::shownIndex(days), 1);
        QCOMPARE(PrefRows::shownIndex(rowNamed(rows, u"priorityOrderButton"_qs)), 0);
        QCOMPARE(PrefRows::shownIndex(rowNamed(rows, u"tagNoTagsButton"_qs)), 0);
        // Goes through the rows the way an unchanged Done would, giving each one its own shown
        // index. A row that cannot read back its default would write here and leave a key for the
        // check after the loop.
        for (const PrefRow &row : rows) {
            if (row.control == PrefControl::CheckBox)
                QCOMPARE(PrefRows::shownIndex(row), 1);
            QVERIFY(!PrefRows::writeChanged(row, PrefRows::shownIndex(row)));
        }
        QVERIFY(PreferencesFixture::storedKeys().isEmpty());

        JVUser::shared().setValue(SettingsKey::boardDateDays, 0);
        QCOMPARE(PrefRows::shownIndex(days), 0);
        JVUser::shared().setValue(SettingsKey::boardDateDays, 15);
        QCOMPARE(PrefRows::shownIndex(days), 9);
        QVERIFY(PrefRows::writeChanged(days, 0));
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::boardDateDays).toInt(), 1);

        // The box means "show" while the key means "hide": unchecking it, index 0, stores true,
        // and checking it stores false.
        const PrefRow &dateEmpty = rowNamed(rows, u"dateEmptyBoardCheck"_qs);
        QVERIFY(PrefRows::writeChanged(dateEmpty, 0));
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::boardDateHideEmpty).toBool(), true);
        QVERIFY(PrefRows::writeChanged(dateEmpty, 1));
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::boardDateHideEmpty).toBool(), false);
    }

    // A fresh install: the recurring-task boxes off, the subtask boxes on; turning "Clear
    // Notes" on and leaving the other writes only that key.
    void checkBoxSheets()
    {
        PreferencesFixture fixture;
        const QList<PrefRow> recurring = PrefSheets::recurringTasks().rows;
        for (const PrefRow &row : recurring)
            QCOMPARE(PrefRows::shownIndex(row), 0);
        for (const PrefRow &row : PrefSheets::subtasks().rows)
            QCOMPARE(PrefRows::shownIndex(row), 1);
        QVERIFY(PrefRows::writeChanged(recurring.at(0), 1));
        QVERIFY(!PrefRows::writeChanged(recurring.at(1), 0));
        // Comparing the complete list of keys also catches an unwanted write of the second row. It
        // ties the first row of the sheet to the "Clear Notes" key, so the order of the rows
        // matters to this test.
        QCOMPARE(PreferencesFixture::storedKeys(),
                 QStringList{settingsKeyName(SettingsKey::recurringTasksClearNotes)});
    }

    // The mode flags: "isDate" beats "isAllTasks", which beats "isAllItems".
    void badgeMode_data()
    {
        QTest::addColumn<QVariantMap>("settings");
        // The mode is carried as an int, so the enumeration needs no column type of its own.
        QTest::addColumn<int>("mode");
        using Mode = BadgeSettings::Mode;
        QTest::newRow("none") << QVariantMap{} << int(Mode::Overdue);
        QTest::newRow("all items and date")
            << QVariantMap{{"isAllItems", true}, {"isDate", true}} << int(Mode::Date);
        QTest::newRow("all tasks and all items")
            << QVariantMap{{"isAllTasks", true}, {"isAllItems", true}} << int(Mode::AllTasks);
        QTest::newRow("all three")
            << QVariantMap{{"isAllTasks", true}, {"isAllItems", true}, {"isDate", true}}
            << int(Mode::Date);
        QTest::newRow("all items") << QVariantMap{{"isAllItems", true}} << int(Mode::AllItems);
        // QVariant would convert the text "yes" to true, so the flag's type has to be checked
        // before its value. Here the text is ignored and the next flag in the order decides.
        QTest::newRow("a flag that is no Boolean")
            << QVariantMap{{"isDate", "yes"}, {"isAllItems", true}} << int(Mode::AllItems);
    }

    void badgeMode()
    {
        QFETCH(QVariantMap, settings);
        QFETCH(int, mode);
        QCOMPARE(int(BadgeSettings::mode(settings)), mode);
    }

    // The write protocol: the dictionary is written whole with the registered keys; off hides
    // the badge without a count; the badge category is uploaded only with "v3AutoSync".
    void badgeWrites()
    {
        PreferencesFixture fixture;
        PreferencesFixture::setAutoSync(false);
        // Choosing one mode has to write the other flags as false, not merely leave them out. The
        // entries the mode does not concern, such as includeTodayNoTime, come from the registered
        // value.
        BadgeSettings::setMode(BadgeSettings::Mode::AllItems);
        QVariantMap stored = PreferencesFixture::storedValue(SettingsKey::v3AppIconBadge).toMap();
        QCOMPARE(stored.value(QStringLiteral("isAllItems")), QVariant(true));
        QCOMPARE(stored.value(QStringLiteral("isAllTasks")), QVariant(false));
        QCOMPARE(stored.value(QStringLiteral("isDate")), QVariant(false));
        QCOMPARE(stored.value(QStringLiteral("includeTodayNoTime")), QVariant(true));
        QCOMPARE(stored.value(QStringLiteral("appIconBadge")), QVariant(true));
        QCOMPARE(fixture.services->calls, QStringList{QStringLiteral("recountBadge")});
        QVERIFY(fixture.sync->calls.isEmpty());

        PreferencesFixture::setAutoSync(true);
        // Drops the recount from the first half so that clearBadge must be the only call. The
        // upload list needs no clearing, as it has just been found empty.
        fixture.services->calls.clear();
        BadgeSettings::setOn(false);
        QCOMPARE(fixture.services->calls, QStringList{QStringLiteral("clearBadge")});
        QCOMPARE(fixture.sync->calls, QStringList{QStringLiteral("badge")});
        // The map read earlier is a copy and does not follow later writes, so it is read again.
        // Switching the badge off changes only its own flag; the chosen mode stays for when it is
        // switched on again.
        stored = PreferencesFixture::storedValue(SettingsKey::v3AppIconBadge).toMap();
        QCOMPARE(stored.value(QStringLiteral("appIconBadge")), QVariant(false));
        QCOMPARE(stored.value(QStringLiteral("isAllItems")), QVariant(true));
    }

    // Lists inside the "Recent Searches" folder are never offered; the folder itself, other
    // folders and titled separators are.
    void badgeLists()
    {
        List separator = makeList("B1", "Spacer", ListType::Blank);
        // The lists are flat, and a folder's contents follow it. S1 and S2 come after F1 and are
        // dropped, while S3 has the same type but follows F2 and is kept, so the type alone cannot
        // decide. L1 shows that the skipping ends without another folder in between.
        const QList<List> lists = {
            makeList("F1", "Recent Searches", ListType::Folder),
            makeList("S1", "milk", ListType::NewFilter),
            makeList("S2", "bread", ListType::NewFilter),
            makeList("L1", "Home", ListType::Single),
            makeList("F2", "Work", ListType::Folder),
            makeList("S3", "Due", ListType::NewFilter),
            separator,
        };
        QStringList offered;
        for (const List &list : BadgeSettings::offeredLists(lists, u"Recent Searches"_qs))
            offered << *list.identifier;
        // The order is compared too: what is offered keeps the order of the input.
        QCOMPARE(offered, (QStringList{"F1", "L1", "F2", "S3", "B1"}));
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included after it,
// as the last line does.
JV_TEST_MAIN(TestPrefRows)
#include "tst_prefrows.moc"
