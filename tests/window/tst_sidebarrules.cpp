// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "window/SidebarDropRules.h"
#include "window/SidebarRestoration.h"
#include "window/SidebarRows.h"
#include "window/SidebarTargeting.h"

#include <QTest>

using namespace jv;

namespace {

// A row list from a pattern: G group, S space, L reminder list, M smart list, F filler; each
// row is titled with its letter and its index ("L1").
QList<List> rows(const QString &pattern)
{
    QList<List> lists;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        List list;
        const QChar kind = pattern.at(i);
        if (kind == QLatin1Char('G'))
            list.type = ListType::Folder;
        else if (kind == QLatin1Char('S'))
            list.type = ListType::Blank;
        else if (kind == QLatin1Char('L'))
            list.type = ListType::Single;
        else if (kind == QLatin1Char('M'))
            list.type = ListType::NewFilter;
        list.title = QString(kind) + QString::number(i);
        list.identifier = QStringLiteral("id-") + QString::number(i);
        lists << list;
    }
    return lists;
}

} // namespace

// The rows of the lists sidebar, its groups and the saved state, without a display.
class TestSidebarRules : public QObject
{
    Q_OBJECT

private slots:
    void kindsAndHeights()
    {
        const QList<List> lists = rows(QStringLiteral("GSLMF"));
        QCOMPARE(SidebarRows::rowHeight(SidebarRows::kindOf(lists[0])), 35);
        QCOMPARE(SidebarRows::rowHeight(SidebarRows::kindOf(lists[1])), 15);
        QCOMPARE(SidebarRows::rowHeight(SidebarRows::kindOf(lists[2])), 25);
        QCOMPARE(SidebarRows::rowHeight(SidebarRows::kindOf(lists[3])), 25);
        QCOMPARE(SidebarRows::rowHeight(SidebarRows::kindOf(lists[4])), 0);
        QCOMPARE(SidebarRows::isSelectable(lists[3]), true);
        QCOMPARE(SidebarRows::isSelectable(lists[4]), false);
    }

    void hiddenRows_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QList<int>>("collapsed");
        QTest::addColumn<QList<int>>("hidden");
        QTest::newRow("collapsing G hides its two lists")
            << "GLLSL" << QList<int>{0} << QList<int>{1, 2};
        QTest::newRow("nothing collapsed") << "GLLSL" << QList<int>{} << QList<int>{};
        QTest::newRow("a group ends at the next group")
            << "GLMGLF" << QList<int>{3} << QList<int>{4, 5};
        QTest::newRow("two groups") << "GLGMM" << QList<int>{2, 0} << QList<int>{1, 3, 4};
        QTest::newRow("group followed by a space has no members")
            << "GSLL" << QList<int>{0} << QList<int>{};
    }
    void hiddenRows()
    {
        QFETCH(QString, pattern);
        QFETCH(QList<int>, collapsed);
        QFETCH(QList<int>, hidden);
        QCOMPARE(SidebarRows::hiddenRows(rows(pattern), collapsed), hidden);
        if (!collapsed.isEmpty())
            QCOMPARE(SidebarRows::groupMembers(rows(pattern), collapsed.first()),
                     SidebarRows::hiddenRows(rows(pattern), {collapsed.first()}));
    }

    // Stale indices are dropped; the array is written back only when one pointed at a list or
    // space row.
    void staleHiddenStatus_data()
    {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<QList<int>>("kept");
        QTest::addColumn<bool>("changed");
        // G L L S L F G
        QTest::newRow("groups stay") << QList<int>{6, 0} << QList<int>{6, 0} << false;
        QTest::newRow("list row dropped and written") << QList<int>{0, 2} << QList<int>{0} << true;
        QTest::newRow("space row dropped and written") << QList<int>{3} << QList<int>{} << true;
        QTest::newRow("outside and filler dropped silently")
            << QList<int>{9, -1, 5, 6} << QList<int>{6} << false;
    }
    void staleHiddenStatus()
    {
        QFETCH(QList<int>, stored);
        QFETCH(QList<int>, kept);
        QFETCH(bool, changed);
        const SidebarRows::HiddenStatusCheck check =
            SidebarRows::checkHiddenStatus(rows(QStringLiteral("GLLSLFG")), stored);
        QCOMPARE(check.kept, kept);
        QCOMPARE(check.changed, changed);
    }

    void hiddenStatusValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QList<int>>("status");
        QTest::newRow("missing") << QVariant() << QList<int>{};
        QTest::newRow("another type") << QVariant(QStringLiteral("0,3")) << QList<int>{};
        QTest::newRow("integers") << QVariant(QVariantList{qlonglong(7), 2}) << QList<int>{7, 2};
        QTest::newRow("texts inside are skipped")
            << QVariant(QVariantList{QStringLiteral("4"), 1}) << QList<int>{1};
    }
    void hiddenStatusValue()
    {
        QFETCH(QVariant, value);
        QFETCH(QList<int>, status);
        QCOMPARE(SidebarRows::hiddenStatusFromValue(value), status);
    }

    void toggleAppendsAndRemoves()
    {
        QCOMPARE(SidebarRows::toggled({3}, 0), (QList<int>{3, 0}));
        QCOMPARE(SidebarRows::toggled({3, 0, 7}, 0), (QList<int>{3, 7}));
    }

    void rowToKeepSelected_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("kept"); // -1: none
        QTest::newRow("a list row stays") << "GLLS" << 2 << 2;
        QTest::newRow("passes over a space") << "LGSM" << 1 << 3;
        QTest::newRow("wraps to the top") << "LMGS" << 2 << 0;
        QTest::newRow("past the end of a shorter array") << "GSML" << 7 << 2;
        QTest::newRow("no list row at all") << "GSF" << 1 << -1;
    }
    void rowToKeepSelected()
    {
        QFETCH(QString, pattern);
        QFETCH(int, selected);
        QFETCH(int, kept);
        QCOMPARE(SidebarRows::rowToKeepSelected(rows(pattern), selected).value_or(-1), kept);
    }

    void enclosingGroup()
    {
        const QList<List> lists = rows(QStringLiteral("LGLSLGM"));
        QCOMPARE(SidebarRows::enclosingGroup(lists, 0).value_or(-1), -1);
        QCOMPARE(SidebarRows::enclosingGroup(lists, 2).value_or(-1), 1);
        QCOMPARE(SidebarRows::enclosingGroup(lists, 4).value_or(-1), 1);
        QCOMPARE(SidebarRows::enclosingGroup(lists, 6).value_or(-1), 5);
    }

    void viewCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("view"); // -1: no choice
        QTest::newRow("list") << 10 << 0;
        QTest::newRow("month") << 13 << 3;
        QTest::newRow("board by date") << 20 << 10;
        QTest::newRow("board by tag") << 23 << 13;
        QTest::newRow("zero") << 0 << -1;
        QTest::newRow("between the families") << 14 << -1;
        QTest::newRow("past the boards") << 24 << -1;
    }
    void viewCodes()
    {
        QFETCH(int, code);
        QFETCH(int, view);
        QCOMPARE(SidebarTargeting::viewForCode(code).value_or(-1), view);
    }

    void viewChoice_data()
    {
        QTest::addColumn<int>("listCode");
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("view");     // -1: unchanged
        QTest::addColumn<int>("previous"); // -1: not stored
        QTest::newRow("board by priority from the week") << 21 << 0 << 2 << 11 << 2;
        QTest::newRow("list code within the family") << 12 << 21 << 1 << 2 << -1;
        QTest::newRow("setting 0 keeps the view") << 0 << 0 << 3 << -1 << -1;
        QTest::newRow("setting names a board") << 0 << 22 << 0 << 12 << 0;
        QTest::newRow("setting of no view still stores the family") << 0 << 30 << 1 << -1 << 1;
    }
    void viewChoice()
    {
        QFETCH(int, listCode);
        QFETCH(int, setting);
        QFETCH(int, current);
        QFETCH(int, view);
        QFETCH(int, previous);
        const auto choice = SidebarTargeting::viewChoice(listCode, setting, current);
        QCOMPARE(choice.view.value_or(-1), view);
        QCOMPARE(choice.previousView.value_or(-1), previous);
    }

    void dictionaryTargets_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QVariantMap>("dictionary");
        QTest::addColumn<int>("row"); // -1: nothing
        QTest::newRow("section 2 row 1")
            << "LMGLMSL" << QVariantMap{{"section", 2}, {"row", 1}} << 3;
        QTest::newRow("section 2 row 2")
            << "LMGLMSL" << QVariantMap{{"section", 2}, {"row", 2}} << 4;
        QTest::newRow("section 3 row 1")
            << "LMGLMSL" << QVariantMap{{"section", 3}, {"row", 1}} << 6;
        QTest::newRow("first row a group")
            << "GLMGL" << QVariantMap{{"section", 1}, {"row", 2}} << 2;
        QTest::newRow("first row a filler starts at section 0")
            << "FLGL" << QVariantMap{{"section", 0}, {"row", 1}} << 1;
        QTest::newRow("no match gives row 0")
            << "LMGL" << QVariantMap{{"section", 5}, {"row", 1}} << 0;
        QTest::newRow("title") << "LMGL" << QVariantMap{{"title", "M1"}} << 1;
        QTest::newRow("title before section")
            << "LMGL" << QVariantMap{{"title", "L3"}, {"section", 1}, {"row", 1}} << 3;
        QTest::newRow("unknown title") << "LMGL" << QVariantMap{{"title", "nope"}} << -1;
        QTest::newRow("list identifier") << "LMGL" << QVariantMap{{"listIdentifier", "id-2"}} << 2;
        QTest::newRow("a row given as text is no row")
            << "LMGL" << QVariantMap{{"section", 1}, {"row", "2"}} << -1;
    }
    void dictionaryTargets()
    {
        QFETCH(QString, pattern);
        QFETCH(QVariantMap, dictionary);
        QFETCH(int, row);
        const auto target = SidebarTargeting::targetForDictionary(rows(pattern), dictionary);
        QCOMPARE(target.row.value_or(-1), row);
        QVERIFY(!target.openTaskIdentifier);
    }

    void dictionaryOpensATask()
    {
        const auto target = SidebarTargeting::targetForDictionary(rows(QStringLiteral("LM")),
                                                                  {{"identifier", "task-7"}});
        QVERIFY(!target.row);
        QCOMPARE(target.openTaskIdentifier.value_or(QString()), QStringLiteral("task-7"));
    }

    void identifierTargetsOnlyReminderLists()
    {
        QList<List> lists = rows(QStringLiteral("MLM"));
        lists[2].identifier = lists[1].identifier;
        lists[0].identifier = QStringLiteral("smart");
        QVERIFY(!SidebarTargeting::rowWithIdentifier(lists, QStringLiteral("smart"), true));
        QCOMPARE(SidebarTargeting::rowWithIdentifier(lists, QStringLiteral("smart"), false), 0);
        QCOMPARE(SidebarTargeting::rowWithIdentifier(lists, QStringLiteral("id-1"), true), 1);
    }

    void restoration_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("removed");
        QTest::newRow("row 3 and the week view")
            << QVariant(QVariantMap{{"mac", QVariantMap{{"row", 3}, {"view", 2}}}}) << 3 << 2
            << true;
        QTest::newRow("no record") << QVariant() << 0 << -1 << false;
        QTest::newRow("not a dictionary") << QVariant(QStringLiteral("mac")) << 0 << -1 << false;
        QTest::newRow("no mac entry")
            << QVariant(QVariantMap{{"ios", QVariantMap{{"row", 5}}}}) << 0 << -1 << false;
        QTest::newRow("a text value is ignored and kept")
            << QVariant(QVariantMap{{"mac", QVariantMap{{"row", "3"}, {"view", 2}}}}) << 0 << -1
            << false;
        QTest::newRow("missing view keeps the view")
            << QVariant(QVariantMap{{"mac", QVariantMap{{"row", 6}}}}) << 6 << -1 << true;
    }
    void restoration()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, row);
        QFETCH(int, view);
        QFETCH(bool, removed);
        const auto restore = SidebarRestoration::restored(stored);
        QCOMPARE(restore.row, row);
        QCOMPARE(restore.view, view);
        QCOMPARE(restore.removeRecord, removed);
    }

    void savingKeepsOtherDevicesAndOneMacEntry()
    {
        QVariantMap stored{{"ios", QVariantMap{{"row", 1}}}};
        QVariantMap record = SidebarRestoration::saved(stored, 4, 11);
        record = SidebarRestoration::saved(record, 2, 3);
        QCOMPARE(record.size(), 2);
        QCOMPARE(record.value("mac").toMap(), (QVariantMap{{"row", 2}, {"view", 3}}));
        QCOMPARE(record.value("ios"), stored.value("ios"));
    }

    // With eleven entries or more only the last two keys in key order are carried over.
    void savingCutsALargeRecordToTwoKeys()
    {
        QVariantMap stored;
        for (int i = 0; i < 11; ++i)
            stored.insert(QStringLiteral("device%1").arg(i, 2, 10, QLatin1Char('0')), i);
        const QVariantMap record = SidebarRestoration::saved(stored, 5, 0);
        QCOMPARE(record.keys(), (QStringList{"device09", "device10", "mac"}));
        QCOMPARE(SidebarRestoration::saved(QVariant(7), 1, 1).keys(), QStringList{"mac"});
    }

    void reorder_data()
    {
        QTest::addColumn<QList<int>>("dragged");
        QTest::addColumn<int>("dropRow");
        QTest::addColumn<QString>("order");
        QTest::newRow("B C before row 4") << QList<int>{1, 2} << 4 << "ADBC";
        QTest::newRow("D before row 1") << QList<int>{3} << 1 << "ADBC";
        QTest::newRow("A after the last") << QList<int>{0} << 4 << "BCDA";
        QTest::newRow("C D before row 0") << QList<int>{2, 3} << 0 << "CDAB";
        QTest::newRow("just above itself") << QList<int>{2} << 2 << "ABCD";
        QTest::newRow("just below itself") << QList<int>{2} << 3 << "ABCD";
        QTest::newRow("A and D before row 2") << QList<int>{0, 3} << 2 << "BADC";
        QTest::newRow("a stale index is skipped") << QList<int>{9, 1} << 4 << "ACDB";
    }
    void reorder()
    {
        QFETCH(QList<int>, dragged);
        QFETCH(int, dropRow);
        QFETCH(QString, order);
        const QStringList rowsBefore{"A", "B", "C", "D"};
        QCOMPARE(SidebarDropRules::reordered(rowsBefore, dragged, dropRow).join(QString()), order);
    }

    void dropValidation_data()
    {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("target"); // L reminder, M smart with a rule, N smart without
        QTest::addColumn<bool>("subtasksOff");
        QTest::addColumn<int>("operation");
        const QString task = QString::fromLatin1(SidebarDropRules::kTaskMimeType);
        const QString subtask = QString::fromLatin1(SidebarDropRules::kSubtaskMimeType);
        const QString row = QString::fromLatin1(SidebarDropRules::kListMimeType);
        QTest::newRow("task on a reminder list") << QStringList{task} << "L" << false << 4;
        QTest::newRow("task on a smart list with rules") << QStringList{task} << "M" << false << 4;
        QTest::newRow("task on a smart list without") << QStringList{task} << "N" << false << 0;
        QTest::newRow("task on a group") << QStringList{task} << "G" << false << 0;
        QTest::newRow("task between rows") << QStringList{task} << "" << false << 0;
        QTest::newRow("task with another type is a row drag")
            << QStringList{task, QStringLiteral("text/plain")} << "" << false << 16;
        QTest::newRow("subtask on a reminder list") << QStringList{subtask} << "L" << false << 2;
        QTest::newRow("subtasks switched off") << QStringList{subtask} << "M" << true << 0;
        QTest::newRow("row between rows") << QStringList{row} << "" << false << 16;
        QTest::newRow("row on a row") << QStringList{row} << "L" << false << 0;
    }
    void dropValidation()
    {
        QFETCH(QStringList, types);
        QFETCH(QString, target);
        QFETCH(bool, subtasksOff);
        QFETCH(int, operation);
        std::optional<List> list;
        if (target == QLatin1String("G"))
            list = List::folder(QStringLiteral("Group"));
        else if (!target.isEmpty()) {
            list = List();
            list->type = target == QLatin1String("L") ? ListType::Single : ListType::NewFilter;
            if (target == QLatin1String("M"))
                list->filters = {QVariantMap{{"type", 6}, {"text", "x"}, {"not", true}}};
            if (target == QLatin1String("N"))
                list->filters = {QVariantMap{{"type", 9}}, QVariantMap{{"type", "7"}}};
        }
        QCOMPARE(int(SidebarDropRules::validate(types, list ? &*list : nullptr, subtasksOff)),
                 operation);
    }

    void dropValues_data()
    {
        QTest::addColumn<QList<QVariantMap>>("filters");
        QTest::addColumn<int>("priority"); // -1: none
        QTest::addColumn<QString>("tagText");
        QTest::newRow("high and work")
            << QList<QVariantMap>{{{"type", 7}, {"high", true}, {"low", true}},
                                  {{"type", 6}, {"text", "work"}}}
            << 1 << "work ";
        QTest::newRow("normal is no priority")
            << QList<QVariantMap>{{{"type", 7}, {"normal", true}}} << 0 << "";
        QTest::newRow("later priority rule wins")
            << QList<QVariantMap>{{{"type", 7}, {"mid", true}}, {{"type", 7}, {"low", true}}} << 9
            << "";
        QTest::newRow("two texts")
            << QList<QVariantMap>{{{"type", 6}, {"text", "work"}}, {{"type", 6}, {"text", "home"}}}
            << -1 << "work home ";
        QTest::newRow("negated text and an empty rule")
            << QList<QVariantMap>{{{"type", 6}, {"text", "work"}, {"not", true}},
                                  {{"type", 7}},
                                  {{"type", 6}, {"text", ""}}}
            << -1 << "";
    }
    void dropValues()
    {
        QFETCH(QList<QVariantMap>, filters);
        QFETCH(int, priority);
        QFETCH(QString, tagText);
        List list;
        list.type = ListType::NewFilter;
        list.filters = filters;
        const auto values = SidebarDropRules::listDropValues(list);
        QCOMPARE(values.priority.value_or(-1), priority);
        QCOMPARE(values.tagText, tagText);
    }

    void subtaskRemovalAndPrompt()
    {
        const QList<Subtask> subtasks{{QStringLiteral("Milk"), false},
                                      {QStringLiteral("Eggs"), true},
                                      {QStringLiteral("Milk"), false}};
        const QList<Subtask> left = SidebarDropRules::remainingSubtasks(
            subtasks, {QStringLiteral("Milk"), QStringLiteral("Bread"), QStringLiteral("Milk")});
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().title, QStringLiteral("Eggs"));
        QCOMPARE(SidebarDropRules::subtaskPromptText({QStringLiteral("Milk")}),
                 QStringLiteral("Milk \u2192 Task"));
        QCOMPARE(SidebarDropRules::subtaskPromptText({"a", "b", "c"}),
                 QStringLiteral("3 Subtasks \u2192 Task"));
    }
};

JV_TEST_MAIN(TestSidebarRules)
#include "tst_sidebarrules.moc"
