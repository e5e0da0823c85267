// SPDX-License-Identifier: GPL-3.0-or-later

// The rule arrays of a smart list as the editor changes them, and how the evaluation reads
// the arrays the editor leaves.

#include "compute/ComputeFixture.h"
#include "compute/ListFilter.h"
#include "lists/SmartListRules.h"
#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

using namespace jv;
using namespace jv::test;

namespace {

// A rule array written as its ranks: -1 for a rule without "order"; each rule keeps its
// position as "text" so moves can be followed.
QList<QVariantMap> ranked(const QList<int> &ranks)
{
    // Ranks {-1, 1, 2} give rule "a" with no rank, "b" with rank 1 and isAnd false, and "c" with
    // rank 2 and isAnd true.
    QList<QVariantMap> rules;
    for (int i = 0; i < ranks.size(); ++i) {
        QVariantMap rule{{"type", qlonglong(6)}, {"text", QString(QChar(u'a' + i))}};
        // A negative rank leaves out both "order" and "isAnd", which is how the first, unjoined
        // rule of an array looks.
        if (ranks.at(i) >= 0) {
            rule.insert("order", qlonglong(ranks.at(i)));
            rule.insert("isAnd", i % 2 == 0);
        }
        rules.append(rule);
    }
    return rules;
}

QList<int> ranksOf(const QList<QVariantMap> &rules)
{
    // The reverse of ranked(): a rule without a usable rank is written as -1 again, so the
    // expected arrays can be compared directly.
    QList<int> ranks;
    for (const QVariantMap &rule : rules)
        ranks.append(SmartListRules::order(rule).value_or(-1));
    return ranks;
}

QString textsOf(const QList<QVariantMap> &rules)
{
    // The letters give the array order after an operation. Removing "b" from "abc", for example,
    // leaves "ac".
    QString texts;
    for (const QVariantMap &rule : rules)
        texts += rule.value("text").toString();
    return texts;
}

} // namespace

// The operations return a new array, so each test can compare the result with the input. Most
// checks look at the ranks and the letters separately, because a rule's rank and its array
// position are two different things. The last tests pass such arrays to ListFilter to see which
// tasks they select.
class TestSmartListRules : public QObject
{
    Q_OBJECT

private slots:
    void newRuleTakesTheLastRank_data()
    {
        QTest::addColumn<int>("existing");
        QTest::addColumn<bool>("eventRule");
        QTest::addColumn<QVariantMap>("expected");
        // The first rule of an array has only its type, with neither "isAnd" nor "order".
        QTest::newRow("first task rule") << 0 << false << QVariantMap{{"type", qlonglong(0)}};
        QTest::newRow("first event rule") << 0 << true << QVariantMap{{"type", qlonglong(6)}};
        QTest::newRow("third task rule")
            << 2 << false
            << QVariantMap{{"type", qlonglong(0)}, {"isAnd", false}, {"order", qlonglong(2)}};
        // Four rules already use none, 1, 2 and 3, so the new one gets 4, the number of existing
        // rules. It starts joined with OR.
        QTest::newRow("fifth event rule")
            << 4 << true
            << QVariantMap{{"type", qlonglong(6)}, {"isAnd", false}, {"order", qlonglong(4)}};
    }
    void newRuleTakesTheLastRank()
    {
        QFETCH(int, existing);
        QFETCH(bool, eventRule);
        QFETCH(QVariantMap, expected);
        // The list starts with the unjoined rule, so it is never empty. That is why an existing
        // count of 0 passes an empty array below and not ranked(ranks).
        QList<int> ranks{-1};
        for (int r = 1; r < existing; ++r)
            ranks.append(r);
        QCOMPARE(
            SmartListRules::newRule(existing ? ranked(ranks) : QList<QVariantMap>(), eventRule),
            expected);
    }

    // Moving rule `index` to rank `target` shifts the ranks between; the others stay.
    void movingARank_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("target");
        QTest::addColumn<QList<int>>("after");
        // Rule "d" goes from rank 3 to 1, so "b" and "c" move up from 1 and 2 to 2 and 3.
        QTest::newRow("last to first")
            << QList<int>{-1, 1, 2, 3} << 3 << 1 << QList<int>{-1, 2, 3, 1};
        QTest::newRow("first to last")
            << QList<int>{-1, 1, 2, 3} << 1 << 3 << QList<int>{-1, 3, 1, 2};
        // Rule "e" goes from rank 4 to 2. The rules at 2 and 3 become 3 and 4, and the one at rank
        // 1 lies outside the moved range and stays.
        QTest::newRow("middle down")
            << QList<int>{-1, 3, 1, 2, 4} << 4 << 2 << QList<int>{-1, 4, 1, 3, 2};
        QTest::newRow("same rank") << QList<int>{-1, 2, 1} << 1 << 2 << QList<int>{-1, 2, 1};
        // A gap left by an older editor is closed, relative rank kept.
        QTest::newRow("gap closed") << QList<int>{-1, 5, 9, 7} << 1 << 7 << QList<int>{-1, 2, 3, 1};
    }
    void movingARank()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, index);
        QFETCH(int, target);
        QFETCH(QList<int>, after);
        const QList<QVariantMap> moved = SmartListRules::moveToRank(ranked(before), index, target);
        // In the gap row the target 7 is a rank in the old numbering. Rule "b" takes that place
        // from "d", which moves ahead of it, and closing the gaps gives "d" 1, "b" 2 and "c" 3.
        QCOMPARE(ranksOf(moved), after);
        // A move rewrites ranks only; the rules must stay where they are in the array.
        QCOMPARE(textsOf(moved), textsOf(ranked(before)));
    }

    // After a removal the first rule is unjoined and the others are ranked 1..n-1 in their
    // former rank order.
    void removalRenumbers_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<QString>("texts");
        QTest::newRow("first of none, 1, 2")
            << QList<int>{-1, 1, 2} << 0 << QList<int>{-1, 1} << "bc";
        // Array position decides which rule becomes the first: "b" is next in the array and loses
        // its rank although "c" has the lower one.
        QTest::newRow("first of none, 2, 1")
            << QList<int>{-1, 2, 1} << 0 << QList<int>{-1, 1} << "bc";
        // Two rules share rank 1. Removing "b" takes out just that one, and "c" and "d" end up
        // with 1 and 2.
        QTest::newRow("one of two rank 1")
            << QList<int>{-1, 1, 1, 2} << 1 << QList<int>{-1, 1, 2} << "acd";
        // Removing "c" frees rank 1, so "d" drops from 2 to 1 and "b" from 3 to 2.
        QTest::newRow("middle") << QList<int>{-1, 3, 1, 2} << 2 << QList<int>{-1, 2, 1} << "abd";
        QTest::newRow("last leaves one") << QList<int>{-1, 1} << 1 << QList<int>{-1} << "a";
        // An index beyond the end changes nothing.
        QTest::newRow("outside") << QList<int>{-1, 1} << 5 << QList<int>{-1, 1} << "ab";
    }
    void removalRenumbers()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, index);
        QFETCH(QList<int>, after);
        QFETCH(QString, texts);
        const QList<QVariantMap> rules = SmartListRules::removeRule(ranked(before), index);
        QCOMPARE(ranksOf(rules), after);
        QCOMPARE(textsOf(rules), texts);
        // The first rule must lose "isAnd" together with its rank. Every row leaves at least one
        // rule, which constFirst() needs.
        QVERIFY(!rules.constFirst().contains("isAnd"));
    }

    void storingAnEditedRule()
    {
        const QList<QVariantMap> rules = ranked({-1, 1, 2});
        // A new rule at the end, then moved to rank 1.
        QVariantMap added = SmartListRules::newRule(rules, false);
        added.insert("text", "d");
        // Index -1 appends the rule and 1 is the rank it should take. It came with rank 3, so the
        // ranks none, 1, 2, 3 become none, 2, 3, 1.
        const QList<QVariantMap> stored =
            SmartListRules::storeEditedRule(rules, -1, added, 1, false);
        QCOMPARE(ranksOf(stored), (QList<int>{-1, 2, 3, 1}));
        // An edit in place without a rank change keeps the ranks.
        QVariantMap edited = rules.at(1);
        edited.insert("text", "x");
        // Target 0 means that no rank was chosen, the same value the rule editor reports before
        // the user picks one. The text alone changes, and the rule stays second.
        QCOMPARE(textsOf(SmartListRules::storeEditedRule(rules, 1, edited, 0, false)), "axc");
        // An event rule without text is not stored.
        QVariantMap empty{{"type", qlonglong(6)}, {"text", QString()}};
        // An empty text and a missing "text" key count the same for an event rule: the array comes
        // back as it was.
        QCOMPARE(SmartListRules::storeEditedRule(rules, -1, empty, 0, true), rules);
        QCOMPARE(SmartListRules::storeEditedRule(rules, -1, {{"type", qlonglong(6)}}, 0, true),
                 rules);
    }

    void orderText_data()
    {
        QTest::addColumn<QVariantMap>("rule");
        QTest::addColumn<QString>("text");
        QTest::newRow("or 2") << QVariantMap{{"order", qlonglong(2)}, {"isAnd", false}} << "OR (2)";
        QTest::newRow("and 1") << QVariantMap{{"order", qlonglong(1)}, {"isAnd", true}}
                               << "AND (1)";
        QTest::newRow("first") << QVariantMap{{"type", qlonglong(1)}} << QString();
        // A rank stored as a string gives no text. QVariant would readily convert "2" to a number,
        // so the stored type matters here.
        QTest::newRow("order as text") << QVariantMap{{"order", "2"}, {"isAnd", true}} << QString();
    }
    void orderText()
    {
        QFETCH(QVariantMap, rule);
        QFETCH(QString, text);
        QCOMPARE(SmartListRules::orderText(rule), text);
    }

    void olderListsBecomeRules_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("included");
        QTest::addColumn<QStringList>("priorities");
        QTest::addColumn<bool>("isOr");
        QTest::addColumn<int>("newType");
        QTest::addColumn<QList<QVariantMap>>("filters");
        // Raw type 3 turns into the overdue rule and the text follows with rank 1. isOr is true,
        // so its "isAnd" is false, and the list's type becomes 10.
        QTest::newRow("overdue with a text")
            << 3 << QStringList{"t"} << QStringList() << true << 10
            << QList<QVariantMap>{{{"type", qlonglong(1)}, {"overdue", true}},
                                  {{"type", qlonglong(6)},
                                   {"text", "t"},
                                   {"isAnd", false},
                                   {"order", qlonglong(1)}}};
        QTest::newRow("recent") << 8 << QStringList() << QStringList() << true << 10
                                << QList<QVariantMap>{
                                       {{"type", qlonglong(4)}, {"count", qlonglong(10)}}};
        // Type 2 adds no rule of its own, so the first text becomes the unjoined first rule. The
        // second is joined with AND because isOr is false.
        QTest::newRow("all with two texts and AND")
            << 2 << QStringList{"a", "b"} << QStringList() << false << 10
            << QList<QVariantMap>{{{"type", qlonglong(6)}, {"text", "a"}},
                                  {{"type", qlonglong(6)},
                                   {"text", "b"},
                                   {"isAnd", true},
                                   {"order", qlonglong(1)}}};
        // Both priorities go into a single rule of type 7. It is joined with AND even though isOr
        // is true, so isOr governs the texts but not the priorities.
        QTest::newRow("priorities after a rule")
            << 9 << QStringList() << QStringList{"0", "1"} << true << 10
            << QList<QVariantMap>{{{"type", qlonglong(5)}},
                                  {{"type", qlonglong(7)},
                                   {"high", true},
                                   {"normal", true},
                                   {"isAnd", true},
                                   {"order", qlonglong(1)}}};
        QTest::newRow("single list untouched")
            << 1 << QStringList{"t"} << QStringList() << true << 1 << QList<QVariantMap>();
        // Type 10 already holds rules, so its texts and priorities are not converted and its empty
        // rule array stays empty.
        QTest::newRow("rules untouched")
            << 10 << QStringList{"t"} << QStringList{"5"} << true << 10 << QList<QVariantMap>();
    }
    void olderListsBecomeRules()
    {
        QFETCH(int, type);
        QFETCH(QStringList, included);
        QFETCH(QStringList, priorities);
        QFETCH(bool, isOr);
        QFETCH(int, newType);
        QFETCH(QList<QVariantMap>, filters);
        SmartListRules::OlderList list;
        list.type = listTypeFromRaw(type);
        // The optional fields are set only when a row has values, so an empty column is passed as
        // an absent field and not as an empty list.
        if (!included.isEmpty())
            list.included = included;
        if (!priorities.isEmpty())
            list.priorities = priorities;
        list.isOr = isOr;
        SmartListRules::convertOlderFields(list);
        QCOMPARE(listTypeRaw(*list.type), newType);
        QCOMPARE(list.filters, filters);
        // The conversion works on the list in place but keeps the older texts beside the new
        // rules.
        QCOMPARE(list.included.value_or(QStringList()), included);
    }

    // The documented example: with its ranks as written the high-priority tasks among those
    // due today or overdue; with the two ranks swapped the tasks due today together with the
    // overdue tasks of high priority.
    void theExampleAndItsSwappedRanks()
    {
        // Tasks on this world's own day count as due today, those eight days earlier as overdue,
        // and the one ten days later as neither. The last has high priority, so it would turn up
        // if priority alone were enough.
        ComputeWorld world(local(2026, 3, 10, 9, 0));
        const QList<JVItem> tasks = {
            [] {
                JVItem t = task("today-high", secs(2026, 3, 10));
                t.priority = 1;
                return t;
            }(),
            task("today-plain", secs(2026, 3, 10)),
            [] {
                JVItem t = task("overdue-high", secs(2026, 3, 2));
                t.priority = 1;
                return t;
            }(),
            task("overdue-plain", secs(2026, 3, 2)),
            [] {
                JVItem t = task("later-high", secs(2026, 3, 20));
                t.priority = 1;
                return t;
            }(),
        };
        QList<QVariantMap> rules = {
            rule({{"type", qlonglong(1)}, {"today", true}, {"due", true}}),
            rule({{"type", qlonglong(1)},
                  {"overdue", true},
                  {"isAnd", false},
                  {"order", qlonglong(1)}}),
            rule(
                {{"type", qlonglong(7)}, {"high", true}, {"isAnd", true}, {"order", qlonglong(2)}}),
        };
        QStringList found = identifiers(ListFilter::tasksForList(smartList(rules), tasks));
        // Sorting keeps the order in which the filter returns tasks out of the comparison.
        found.sort();
        // Rank 1 is joined first, which reads as (today OR overdue) AND high. Four tasks pass the
        // OR and the two of high priority remain.
        QCOMPARE(found, (QStringList{"overdue-high", "today-high"}));

        // The rules keep their array places and connectives. Now overdue AND high is joined first
        // and today is added by OR, so "today-plain" gets in while "overdue-plain" stays out.
        rules[1].insert("order", qlonglong(2));
        rules[2].insert("order", qlonglong(1));
        found = identifiers(ListFilter::tasksForList(smartList(rules), tasks));
        found.sort();
        QCOMPARE(found, (QStringList{"overdue-high", "today-high", "today-plain"}));
    }

    // What a removal leaves is evaluated as the user sees it: the lone rule that remains is
    // applied, and the first rule of [none, 2, 1] going leaves the other two joined.
    void whatARemovalLeavesStillFilters()
    {
        ComputeWorld world(local(2026, 3, 10, 9, 0));
        // Both names contain "dat", so the text rule cannot tell these two tasks apart. The rule
        // of type 1 is the one that leaves out "undated".
        const QList<JVItem> tasks = {task("dated", secs(2026, 3, 10)), task("undated")};
        const QList<QVariantMap> rules = {
            rule({{"type", qlonglong(2)}}),
            rule({{"type", qlonglong(1)}, {"isAnd", true}, {"order", qlonglong(2)}}),
            rule({{"type", qlonglong(6)},
                  {"text", "dat"},
                  {"isAnd", true},
                  {"order", qlonglong(1)}}),
        };
        // The rule that had rank 2 comes first in the array now and becomes the unjoined start,
        // with the text rule joined to it at rank 1.
        const QList<QVariantMap> left = SmartListRules::removeRule(rules, 0);
        QCOMPARE(identifiers(ListFilter::tasksForList(smartList(left), tasks)),
                 QStringList{"dated"});
        // Removing the text rule leaves a single rule without rank or connective. It must still be
        // applied, or "undated" would show up too.
        const QList<QVariantMap> lone = SmartListRules::removeRule(left, 1);
        QCOMPARE(lone.size(), 1);
        QCOMPARE(identifiers(ListFilter::tasksForList(smartList(lone), tasks)),
                 QStringList{"dated"});
    }
};

JV_TEST_MAIN(TestSmartListRules)
#include "tst_smartlistrules.moc"
