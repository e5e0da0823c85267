// SPDX-License-Identifier: GPL-3.0-or-later

// The lines the smart-list editor shows for each rule: a phrase a user reads at a glance,
// without a display.

#include "lists/RuleTexts.h"
#include "testmain/TestMain.h"

using namespace jv;

namespace {

// Builds a rule the way filterDescription() expects it: the given keys plus "type" as a 64-bit
// integer. The type is inserted last and would replace a "type" among the keys. A type given as
// text is not recognised, which is why the "type as text" row writes its map by hand.
QVariantMap rule(int type, const QVariantMap &keys = {})
{
    QVariantMap made = keys;
    made.insert(QStringLiteral("type"), qlonglong(type));
    return made;
}

// Made from its code point, so the expected text does not depend on how this source file is
// encoded.
const QString kBullet = QString(QChar(0x2022));

} // namespace

// Feeds rule maps to two functions of RuleTexts and compares the title and detail they return.
// Each test has a data function whose rows hold one map and the two expected texts. Nothing is
// stored between calls, so there is no init() and rows can be added in any order. An empty detail
// is a result of its own, the answer for a rule that lacks what its text needs.
class TestRuleTexts : public QObject
{
    Q_OBJECT

private slots:
    void taskRules_data()
    {
        QTest::addColumn<QVariantMap>("rule");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        const QVariant yes = true;
        const QVariant no = false;

        QTest::newRow("undated") << rule(0, {{"not", yes}}) << "Undated"
                                 << "Tasks without Due Date Only";
        QTest::newRow("scheduled, nothing") << rule(1) << "Scheduled"
                                            << "Scheduled Tasks Only";
        // "not" with nothing else to invert turns the rule into its opposite, tasks without a
        // date; compare the "not overdue" row.
        QTest::newRow("scheduled, only inverted") << rule(1, {{"not", yes}}) << "Scheduled"
                                                  << "Tasks without Due Date Only";
        // The count goes in brackets after whatever text the other keys give.
        QTest::newRow("scheduled, count only") << rule(1, {{"count", 5}}) << "Scheduled"
                                               << "Scheduled Tasks Only (5)";
        // A "not" stored as false reads like a missing one.
        QTest::newRow("scheduled, all with count 7")
            << rule(1, {{"count", 7}, {"not", no}}) << "Scheduled"
            << "Scheduled Tasks Only (7)";
        QTest::newRow("today with window")
            << rule(1, {{"today", yes}, {"startTime", "09:00"}, {"endTime", "12:00"}})
            << "Scheduled"
            << "Today: 09:00 ~ 12:00";
        // The window needs both ends: with the start alone no time is shown at all.
        QTest::newRow("today, start only")
            << rule(1, {{"today", yes}, {"startTime", "09:00"}}) << "Scheduled"
            << "Today";
        QTest::newRow("tomorrow, count")
            << rule(1, {{"tomorrow", yes}, {"count", 12}}) << "Scheduled"
            << "Tomorrow (12)";
        // Zero days counts as not set and falls back to the general text, while zero weeks in the
        // row further down is written out.
        QTest::newRow("ndays 0 adds nothing") << rule(1, {{"ndays", 0}}) << "Scheduled"
                                              << "Scheduled Tasks Only";
        QTest::newRow("ndays 3") << rule(1, {{"ndays", 3}}) << "Scheduled"
                                 << "Within 3 days";
        QTest::newRow("nweeks 0") << rule(1, {{"nweeks", 0}}) << "Scheduled"
                                  << "Within 0 weeks";
        // The number is printed as stored, with no lower limit.
        QTest::newRow("nweeks -2") << rule(1, {{"nweeks", -2}}) << "Scheduled"
                                   << "Within -2 weeks";
        // With a condition present, "not" becomes a "! " in front of it.
        QTest::newRow("not overdue") << rule(1, {{"not", yes}, {"overdue", yes}}) << "Scheduled"
                                     << "! Overdue";
        QTest::newRow("recurring") << rule(2) << "Recurring"
                                   << "Recurring Tasks Only";
        QTest::newRow("not recurring") << rule(2, {{"not", yes}}) << "Recurring"
                                       << "Not Recurring Tasks Only";
        // The place goes into the title, the detail stays general. Without one, the colon is
        // dropped too.
        QTest::newRow("location Home") << rule(3, {{"title", "Home"}}) << "Location: Home"
                                       << "Location-based Tasks Only";
        QTest::newRow("location, no title, inverted") << rule(3, {{"not", yes}}) << "Location"
                                                      << "Not Location-based Tasks Only";
        QTest::newRow("recent 10") << rule(4, {{"count", 10}}) << "Recent"
                                   << "10 Recently Added Tasks";
        // A missing count gives an empty detail, not "0 Recently Added Tasks".
        QTest::newRow("recent without count") << rule(4) << "Recent"
                                              << "";
        QTest::newRow("alert") << rule(5) << "Alert"
                               << "Tasks with Time-based Alert";
        // For text rules "not" swaps "Include" for "Exclude" instead of adding a word.
        QTest::newRow("tag #Later") << rule(6, {{"text", "#Later"}}) << "Tag"
                                    << "Include Tasks with Text: #Later";
        QTest::newRow("tag excluded") << rule(6, {{"text", "#Later"}, {"not", yes}}) << "Tag"
                                      << "Exclude Tasks with Text: #Later";
        QTest::newRow("tag without text") << rule(6) << "Tag"
                                          << "";
        QTest::newRow("priorities high") << rule(7, {{"high", yes}}) << "Priorities"
                                         << " !!! ";
        // Here the key's presence counts, not its value. Each mark brings its own blanks, so " • "
        // and " ! " put together have two between them.
        QTest::newRow("priorities, low false still shows")
            << rule(7, {{"low", no}, {"normal", yes}}) << "Priorities"
            << QString(QStringLiteral(" ") + kBullet + QStringLiteral("  ! "));
        QTest::newRow("subtasks") << rule(8, {{"not", yes}}) << "Subtasks"
                                  << "Tasks without subtasks";
        QTest::newRow("completed, nothing") << rule(9) << "Completed"
                                            << "All";
        // The map sorts its keys, so "lastmonth" is stored before "thisweek" however the row is
        // written. "Last" means the order in which the function looks at the periods.
        QTest::newRow("completed, last wins")
            << rule(9, {{"thisweek", yes}, {"lastmonth", yes}}) << "Completed"
            << "Last Month";
        // "ndays" wins over "today", and 1 takes the singular.
        QTest::newRow("completed, one day")
            << rule(9, {{"ndays", 1}, {"today", yes}}) << "Completed"
            << "1 Day";
        QTest::newRow("completed, 4 days") << rule(9, {{"ndays", 4}}) << "Completed"
                                           << "4 Days";
        QTest::newRow("completed, count 10") << rule(9, {{"count", 10}}) << "Completed"
                                             << "10 Recently Completed Tasks";
        // A period and a count are both shown, joined by a comma; a count alone replaces "All".
        QTest::newRow("completed, today and count")
            << rule(9, {{"count", 10}, {"today", yes}}) << "Completed"
            << "Today, 10 Recently Completed Tasks";
        // A count of 0 is still a count: it suppresses "All" but adds no text of its own.
        QTest::newRow("completed, count 0") << rule(9, {{"count", 0}}) << "Completed"
                                            << "";
        QTest::newRow("attachments") << rule(10, {{"not", yes}}) << "Attachments"
                                     << "Tasks without Attachments";
        // Type 10 is the highest with a text here; an unknown type gives two empty strings and no
        // error.
        QTest::newRow("type 11") << rule(11) << ""
                                 << "";
        QTest::newRow("type as text") << QVariantMap{{"type", "1"}, {"count", 7}} << ""
                                      << "";
    }

    // QFETCH declares a local named after its column, so inside this function "rule" is the
    // fetched map and hides the helper above.
    void taskRules()
    {
        QFETCH(QVariantMap, rule);
        const RuleTexts::Description description = RuleTexts::filterDescription(rule);
        QTEST(description.title, "title");
        QTEST(description.detail, "detail");
    }

    // Event rules are text rules only.
    void eventRules_data()
    {
        // The same type 6 is titled "Text" here, not "Tag", and has a shorter detail, since
        // textFilterDescription() serves events.
        QTest::addColumn<QVariantMap>("rule");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::newRow("include") << rule(6, {{"text", "#Later"}}) << "Text"
                                 << "Include: #Later";
        QTest::newRow("exclude") << rule(6, {{"text", "x"}, {"not", true}}) << "Text"
                                 << "Exclude: x";
        QTest::newRow("no text") << rule(6) << "Text"
                                 << "";
        // The type decides, not the keys: a "text" under type 1 is ignored.
        QTest::newRow("not a text rule") << rule(1, {{"text", "x"}}) << ""
                                         << "";
    }

    void eventRules()
    {
        QFETCH(QVariantMap, rule);
        const RuleTexts::Description description = RuleTexts::textFilterDescription(rule);
        QTEST(description.title, "title");
        QTEST(description.detail, "detail");
    }
};

// The class is defined in a .cpp file, so the moc output has to be included below for its slots to
// be found and run.
JV_TEST_MAIN(TestRuleTexts)
#include "tst_ruletexts.moc"
