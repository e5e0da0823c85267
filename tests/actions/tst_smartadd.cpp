// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "actions/SmartAdd.h"
#include "itemstore/EditTransactionServices.h"
#include "model/DefaultSmartAddRules.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"

using namespace jv;
using namespace jv::test;

// Drives SmartAdd with small hand-built rules at three levels. The scan rows give a text and one
// rule to SmartAdd::scan and check which piece is found and cut, the date rows give a rule and a
// filled context to smartAddDates, and the import tests let SmartAdd change a JVItem. In the first
// two levels the input is passed in as arguments, while the import tests also store defaults in
// JVUser and set a manual clock, so init() clears the stored settings before each of them. The
// metatype declared here lets an optional date travel through the test tables, where an empty one
// means no date.
Q_DECLARE_METATYPE(std::optional<QDateTime>)

namespace {

using Date = std::optional<QDateTime>;

// Builds a rule in its stored form, where the numbers are texts too. Without a placeType the key
// is left out altogether, which the scan rows use for a rule that may match at the start, in the
// middle or at the end.
QVariantMap rule(const char *type, const char *resultType, const QString &word,
                 const char *placeType = nullptr)
{
    QVariantMap map{{QStringLiteral("type"), QString::fromLatin1(type)},
                    {QStringLiteral("resultType"), QString::fromLatin1(resultType)},
                    {QStringLiteral("word"), word}};
    if (placeType)
        map.insert(QStringLiteral("placeType"), QString::fromLatin1(placeType));
    return map;
}

// Takes the map by value and returns the changed copy, so calls can be nested and a rule shared
// between rows stays as it was. A key that is already there is overwritten.
QVariantMap with(QVariantMap map, const char *key, const QString &value)
{
    map.insert(QString::fromLatin1(key), value);
    return map;
}

// A code rule as the date step gets it: the word names the notation, such as "M/dd", and "value"
// holds the text it matched, such as "3/15". The scan reports that text apart from the rule, in
// matchedText.
QVariantMap code(const char *resultType, const char *word, const char *value)
{
    return with(rule("1", resultType, QString::fromLatin1(word)), "value",
                QString::fromLatin1(value));
}

// A word rule that counts from today. The count is text with an optional sign ("3", "+1", "-1"),
// and the word "soon" has no part in the date.
QVariantMap relative(const char *count, const char *unit)
{
    return with(with(rule("0", "2", QStringLiteral("soon")), "result", QString::fromLatin1(count)),
                "resultUnit", QString::fromLatin1(unit));
}

// A word rule that names a weekday. The rows use "fri" as a known result and "friday" as one that
// is not recognised.
QVariantMap weekday(const char *result)
{
    return with(rule("0", "9", QStringLiteral("someday")), "result", QString::fromLatin1(result));
}

// Local time, with midnight as the default. The expected all-day dates are written this way, so a
// row without an hour expects a date without a time.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

const QDate kToday(2026, 12, 15); // a Tuesday

// Turns a stored date into text for comparing. 0 stands for no date and becomes "-", and seconds
// are dropped, so two times within the same minute compare equal.
QString dateText(qint64 seconds)
{
    return seconds == 0
               ? QStringLiteral("-")
               : fromReferenceSeconds(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Writes the whole new-task default map at once, so a call replaces all five keys, the start date
// included. The dates are day offsets, and -100 is the value the tests use for no default date.
void setDefaults(int dueDate, const char *dueTime, int startDate = -100, const char *startTime = "")
{
    JVUser::shared().setValue(
        SettingsKey::jvNewTaskDefault,
        QVariantMap{{QStringLiteral("list"), QString()},
                    {QStringLiteral("dueDate"), dueDate},
                    {QStringLiteral("dueTime"), QString::fromLatin1(dueTime)},
                    {QStringLiteral("startDate"), startDate},
                    {QStringLiteral("startTime"), QString::fromLatin1(startTime)}});
}

} // namespace

// Smart Add without a display: what the scanner finds in a text, what a matched rule makes of
// the due date, and the new-task default due date joined with a found day.
class TestSmartAdd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }
    // Qt Test calls this before each test function and again before each data row, so defaults
    // stored by one row do not reach the next.
    void init() { clearStoredSettings(); }

    // The cut text includes the spaces that go with the word: " !!" at the end, "!! " at the start
    // and " !! " in the middle. The column "matched" stays empty for plain words and is filled for
    // code and prefix rules.
    void scan_data()
    {
        QTest::addColumn<QVariantMap>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("allowAtEnd");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("cut");
        QTest::addColumn<bool>("between");
        QTest::addColumn<QString>("matched");

        const QVariantMap medium = rule("0", "4", QStringLiteral("!!"));
        QTest::newRow("at the end, allowed")
            << medium << "call mom !!" << true << true << " !!" << false << "";
        // The same text as the row above. While the user may still be typing, a word at the very
        // end does not count yet.
        QTest::newRow("at the end, being typed")
            << medium << "call mom !!" << false << false << "" << false << "";
        QTest::newRow("at the start")
            << medium << "!! call mom" << false << true << "!! " << false << "";
        QTest::newRow("between spaces")
            << medium << "call !! mom" << false << true << " !! " << true << "";
        // The cut is the piece at the end, without a space after it, yet "between" is true because
        // the first "!!" stands between two spaces. The flag therefore does not say where the cut
        // piece itself was found.
        QTest::newRow("the end wins")
            << medium << "call !! mom !!" << true << true << " !!" << true << "";
        const QVariantMap tomorrow = rule("0", "2", QStringLiteral("tomorrow"));
        QTest::newRow("any letter case") << tomorrow << "call Anna TOMORROW please" << false << true
                                         << " tomorrow " << true << "";
        // A word needs a space on at least one side. Here it fills the whole text, so it is not
        // found even though a match at the end is allowed.
        QTest::newRow("the word alone")
            << tomorrow << "tomorrow" << true << false << "" << false << "";
        QTest::newRow("punctuation is no space")
            << tomorrow << "see you tomorrow." << true << false << "" << false << "";
        // In these rows placeType "1" accepts the start, "2" the end and "3" the middle.
        QTest::newRow("at start, found in the middle")
            << rule("0", "4", QStringLiteral("!!"), "1") << "call !! mom" << true << false << ""
            << false << "";
        QTest::newRow("in the middle, found at the start")
            << rule("0", "4", QStringLiteral("!!"), "3") << "!! call mom" << true << false << ""
            << false << "";
        // A rule bound to the end still obeys allowAtEnd, so with this placeType and the flag off
        // nothing can be found.
        QTest::newRow("at the end, not allowed")
            << rule("0", "4", QStringLiteral("!!"), "2") << "call mom !!" << false << false << ""
            << false << "";
        QTest::newRow("at the end only")
            << rule("0", "4", QStringLiteral("!!"), "2") << "!! call mom !!" << true << true
            << " !!" << false << "";
        // The text has two spaces in a row on purpose: an empty word put between two spaces would
        // match them. The next row does the same for a word of one space, with three.
        QTest::newRow("an empty word is skipped")
            << rule("0", "5", QString()) << "call  mom" << true << false << "" << false << "";
        QTest::newRow("a word of spaces is skipped")
            << rule("0", "5", QStringLiteral(" ")) << "call   mom" << true << false << "" << false
            << "";
        QTest::newRow("a word rule with a list result matches")
            << rule("0", "6", QStringLiteral("home")) << "call home now" << true << true << " home "
            << true << "";

        QTest::newRow("time code, second expression")
            << rule("1", "1", QStringLiteral("h:mampm")) << "meet 9:30PM today" << false << true
            << " 9:30PM " << true << "9:30PM";
        // The first hit of the notation is "20", taken out of "2023", and it does not stand alone.
        // The search does not go on to the "5" at the end, so nothing is found.
        QTest::newRow("the first expression decides")
            << rule("1", "1", QStringLiteral("h")) << "room 2023 at 5" << true << false << ""
            << false << "";
        // Here the first hit is again "20", but that same text also stands alone further on. That
        // place is cut together with its "at", while the matched text is the number alone.
        QTest::newRow("the same text further on, with its \"at\"")
            << rule("1", "1", QStringLiteral("h")) << "room 2023 at 20 sharp" << true << true
            << " at 20 " << true << "20";
        QTest::newRow("dd.M with a dot")
            << rule("1", "0", QStringLiteral("dd.M")) << "party 25.12 home" << true << true
            << " 25.12 " << true << "25.12";
        QTest::newRow("dd.M's dot is no dash")
            << rule("1", "0", QStringLiteral("dd.M")) << "party 25-12 home" << true << false << ""
            << false << "";
        // "2/30" has the shape of the notation but is no date. Leaving it in the text keeps a word
        // from being lost without a due date to show for it.
        QTest::newRow("a day that does not exist is not cut")
            << rule("1", "0", QStringLiteral("M/dd")) << "pay 2/30 rent" << true << false << ""
            << false << "";
        // Notations are compared with their letter case, unlike the words of word rules, where
        // "TOMORROW" matches "tomorrow".
        QTest::newRow("a code word is exact")
            << rule("1", "0", QStringLiteral("m/dd")) << "pay 3/15 rent" << true << false << ""
            << false << "";
        // The same notation and text shape would match with result type "0". The result type has
        // to suit the notation as well.
        QTest::newRow("a code rule of another result")
            << rule("1", "2", QStringLiteral("M/dd")) << "pay 3/15 rent" << true << false << ""
            << false << "";

        const QVariantMap list = rule("2", "6", QStringLiteral("/"));
        // The match runs from the prefix to the end of the word, and the matched text keeps the
        // prefix itself.
        QTest::newRow("list prefix") << list << "buy milk /Groceries" << true << true
                                     << " /Groceries" << false << "/Groceries";
        // The first "/" is inside "and/or", with no space before it. That hit settles the rule, so
        // the proper "/Groceries" further on is not tried.
        QTest::newRow("the first prefix match decides")
            << list << "and/or /Groceries" << true << false << "" << false << "";
        QTest::newRow("a prefix rule of another result")
            << rule("2", "7", QStringLiteral("/")) << "buy milk /Groceries" << true << false << ""
            << false << "";
        // Read as a pattern, "." would already match the "a" at the start. The expected " .x"
        // shows that the prefix is searched as a plain character.
        QTest::newRow("a prefix is plain text") << rule("2", "10", QStringLiteral(".")) << "ab .x"
                                                << true << true << " .x" << false << ".x";
        QTest::newRow("a reserved rule")
            << rule("3", "0", QStringLiteral("x")) << "a x b" << true << false << "" << false << "";
        QTest::newRow("a type out of range")
            << rule("4", "4", QStringLiteral("x")) << "a x b" << true << false << "" << false << "";
        QTest::newRow("a negative result type") << rule("0", "-1", QStringLiteral("x")) << "a x b"
                                                << true << false << "" << false << "";
        // Neither "type" nor "resultType" is present. Such a rule must be passed over, although
        // its word does stand between spaces in the text.
        QTest::newRow("a rule without numbers")
            << QVariantMap{{"word", "x"}} << "a x b" << true << false << "" << false << "";
    }
    // Passes a single rule, so the order of rules plays no part here; theEarlierRuleWins covers
    // that.
    void scan()
    {
        QFETCH(QVariantMap, rule);
        QFETCH(QString, text);
        QFETCH(bool, allowAtEnd);
        QFETCH(bool, found);
        QFETCH(QString, cut);
        QFETCH(bool, between);
        QFETCH(QString, matched);
        const SmartAddReport report = SmartAdd::scan(text, allowAtEnd, {rule}, kToday);
        QCOMPARE(report.found, found);
        QCOMPARE(report.cutText, cut);
        QCOMPARE(report.foundBetweenSpaces, between);
        QCOMPARE(report.matchedText, matched);
        // The rule comes back unchanged, without the matched text added to it. After a miss it is
        // an empty map, so callers have to look at found first.
        QCOMPARE(report.rule, found ? rule : QVariantMap());
    }

    // The order of the list decides, not the place in the text: "today" comes first in the text,
    // yet "!!!" wins as soon as its rule is listed first.
    void theEarlierRuleWins()
    {
        const QVariantMap high = rule("0", "5", QStringLiteral("!!!"));
        const QVariantMap day = rule("0", "2", QStringLiteral("today"));
        const SmartAddReport report =
            SmartAdd::scan(QStringLiteral("today call !!! mom"), true, {day, high}, kToday);
        QCOMPARE(report.rule, day);
        QCOMPARE(
            SmartAdd::scan(QStringLiteral("today call !!! mom"), true, {high, day}, kToday).rule,
            high);
        QVERIFY(!SmartAdd::scan(QStringLiteral("today call"), true, {}, kToday).found);
    }

    // A prefix word from another machine is taken literally: a pattern that would backtrack
    // without end finds its own text at once and nothing in a text made to hang it.
    void aHostilePrefixIsLiteral()
    {
        const QVariantMap hostile = rule("2", "10", QStringLiteral("(a+)+$"));
        // A search that backtracked would not end: the test's time limit catches it.
        const SmartAddReport report =
            SmartAdd::scan(QStringLiteral("x (a+)+$tag y"), true, {hostile}, kToday);
        QVERIFY(report.found);
        QCOMPARE(report.matchedText, QStringLiteral("(a+)+$tag"));
        // Forty letters "a" and a "!" are what the pattern would struggle with. As plain text
        // "(a+)+$" does not occur in them, so the answer is simply no match.
        QVERIFY(!SmartAdd::scan(QString(40, QLatin1Char('a')) + QStringLiteral("! b"), true,
                                {hostile}, kToday)
                     .found);
    }

    // The seam reports exactly once, with what the scan found.
    void theServiceReportsOnce()
    {
        // The counter is read right after the call, so the callback has to run before smartAddScan
        // returns. It holds references to this function's locals and would be unsound if kept for
        // later.
        int reports = 0;
        SmartAdd().smartAddScan(
            QStringLiteral("!! buy milk"), true, {rule("0", "4", QStringLiteral("!!"))},
            [&](const QString &cut, const QVariantMap &, bool, const QString &, bool found) {
                ++reports;
                QCOMPARE(cut, QStringLiteral("!! "));
                QVERIFY(found);
            });
        QCOMPARE(reports, 1);
    }

    // "shown" is the due date already on display, "dueDays" and "dueTime" are the new-task
    // defaults, and an empty "due" means that the rule makes no date.
    void dates_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QVariantMap>("rule");
        QTest::addColumn<Date>("shown");
        QTest::addColumn<int>("dueDays");
        QTest::addColumn<QString>("dueTime");
        QTest::addColumn<bool>("contextual");
        QTest::addColumn<Date>("due");
        const QDateTime morning = at(2026, 12, 15, 10, 20);

        // 3/15 lies before 12/15, so the year moves on to 2027. The next two rows hold the limit:
        // today itself and later days stay in 2026.
        QTest::newRow("a day passed this year is next year's")
            << morning << code("0", "M/dd", "3/15") << Date() << -100 << "" << false
            << Date(at(2027, 3, 15));
        QTest::newRow("today stays today") << morning << code("0", "M/dd", "12/15") << Date()
                                           << -100 << "" << false << Date(at(2026, 12, 15));
        QTest::newRow("later this year") << morning << code("0", "M/dd", "12/31") << Date() << -100
                                         << "" << false << Date(at(2026, 12, 31));
        QTest::newRow("dd/M") << morning << code("0", "dd/M", "15/3") << Date() << -100 << ""
                              << false << Date(at(2027, 3, 15));
        QTest::newRow("dd.M") << morning << code("0", "dd.M", "15.3") << Date() << -100 << ""
                              << false << Date(at(2027, 3, 15));
        QTest::newRow("M-dd") << morning << code("0", "M-dd", "3-15") << Date() << -100 << ""
                              << false << Date(at(2027, 3, 15));
        QTest::newRow("dd.M does not read a dash")
            << morning << code("0", "dd.M", "25-12") << Date() << -100 << "" << false << Date();
        // The default lends only its time. Its day offset of 1 is not added, so the result is 3/15
        // at 09:00 and not 3/16.
        QTest::newRow("a date code with the default time")
            << morning << code("0", "M/dd", "3/15") << Date() << 1 << "09:00" << false
            << Date(at(2027, 3, 15, 9));
        // The time comes from the shown date first and from the default second: 18:30 is kept and
        // 09:00 is not used. The shown day, 12/16, gives way to the day found.
        QTest::newRow("a date code keeps the shown time")
            << morning << code("0", "M/dd", "3/15") << Date(at(2026, 12, 16, 18, 30)) << 1
            << "09:00" << false << Date(at(2027, 3, 15, 18, 30));

        QTest::newRow("9:30p") << morning << code("1", "h:map", "9:30p") << Date() << -100 << ""
                               << false << Date(at(2026, 12, 15, 21, 30));
        QTest::newRow("9:30P") << morning << code("1", "h:map", "9:30P") << Date() << -100 << ""
                               << false << Date(at(2026, 12, 15, 21, 30));
        QTest::newRow("21:30") << morning << code("1", "h:m", "21:30") << Date() << -100 << ""
                               << false << Date(at(2026, 12, 15, 21, 30));
        // In the 12-hour notations 12 counts as 0 before "a" is applied, which makes this 00:05.
        // With "p", as in the next row, 12 stays 12.
        QTest::newRow("12:05a is after midnight")
            << morning << code("1", "h:map", "12:05a") << Date() << -100 << "" << false
            << Date(at(2026, 12, 15, 0, 5));
        QTest::newRow("12p is noon") << morning << code("1", "hap", "12p") << Date() << -100 << ""
                                     << false << Date(at(2026, 12, 15, 12));
        // 12a is 00:00, and a due date at midnight is the same value as a day without a time.
        QTest::newRow("12a is all-day today") << morning << code("1", "hap", "12a") << Date()
                                              << -100 << "" << false << Date(at(2026, 12, 15));
        QTest::newRow("9 pm") << morning << code("1", "hsampm", "9 pm") << Date() << -100 << ""
                              << false << Date(at(2026, 12, 15, 21));
        QTest::newRow("9Pm") << morning << code("1", "hampm", "9Pm") << Date() << -100 << ""
                             << false << Date(at(2026, 12, 15, 21));
        QTest::newRow("17") << morning << code("1", "h", "17") << Date() << -100 << "" << false
                            << Date(at(2026, 12, 15, 17));
        QTest::newRow("a word's time")
            << morning << with(rule("0", "1", QStringLiteral("evening")), "result", "18:00")
            << Date() << -100 << "" << false << Date(at(2026, 12, 15, 18));
        // A time code changes only the time. The day comes from the shown due date, 12/16, and not
        // from today, 12/15.
        QTest::newRow("a time on the shown day")
            << morning << code("1", "h:m", "21:30") << Date(at(2026, 12, 16, 9)) << 1 << "09:00"
            << false << Date(at(2026, 12, 16, 21, 30));

        // 10 January plus 21 days is 31 January. The noon in "now" is not carried over: with no
        // default due date the result is at midnight.
        QTest::newRow("3 weeks") << at(2024, 1, 10, 12) << relative("3", "Week") << Date() << -100
                                 << "" << false << Date(at(2024, 1, 31));
        // February 2026 has no 31st, so the day is pulled back to the last of the month and does
        // not run over into March.
        QTest::newRow("a month from 31 January")
            << at(2026, 1, 31, 12) << relative("1", "Month") << Date() << -100 << "" << false
            << Date(at(2026, 2, 28));
        QTest::newRow("yesterday") << morning << relative("-1", "Day") << Date() << -100 << ""
                                   << false << Date(at(2026, 12, 14));
        QTest::newRow("an unknown unit")
            << morning << relative("2", "Hour") << Date() << -100 << "" << false << Date();
        // The next such day after today: Wednesday the 16th plus two is the 18th. In the next row
        // today is itself a Friday, and the result is seven days on, not today.
        QTest::newRow("fri on a Wednesday") << at(2026, 12, 16, 9) << weekday("fri") << Date()
                                            << -100 << "" << false << Date(at(2026, 12, 18));
        QTest::newRow("fri on a Friday: a week later")
            << at(2026, 12, 18, 9) << weekday("fri") << Date() << -100 << "" << false
            << Date(at(2026, 12, 25));
        // Full names are not read as weekdays. "friday" falls through to Sunday, which from
        // Tuesday the 15th is the 20th.
        QTest::newRow("any other text is Sunday") << morning << weekday("friday") << Date() << -100
                                                  << "" << false << Date(at(2026, 12, 20));

        // Contextual time: a default time already past today moves to the next full hour.
        const QDateTime afternoon = at(2026, 12, 15, 14, 35);
        // 09:00 has passed at 14:35, so the time becomes the next full hour, 15:00.
        QTest::newRow("contextual: today at the next hour")
            << afternoon << relative("0", "Day") << Date() << 1 << "09:00" << true
            << Date(at(2026, 12, 15, 15));
        // Differs from the row above only in the kind of rule. A written date keeps 09:00 although
        // that has passed today; the move is made for the relative day.
        QTest::newRow("contextual: a date code naming today is not moved")
            << afternoon << code("0", "M/dd", "12/15") << Date() << 1 << "09:00" << true
            << Date(at(2026, 12, 15, 9));
        QTest::newRow("contextual: tomorrow keeps the default")
            << afternoon << relative("+1", "Day") << Date() << 1 << "09:00" << true
            << Date(at(2026, 12, 16, 9));
        QTest::newRow("contextual off") << afternoon << relative("0", "Day") << Date() << 1
                                        << "09:00" << false << Date(at(2026, 12, 15, 9));
        QTest::newRow("contextual: not past yet")
            << at(2026, 12, 15, 8, 10) << relative("0", "Day") << Date() << 1 << "09:00" << true
            << Date(at(2026, 12, 15, 9));
        // The next full hour after 23:20 would be 00:00 of the following day. The day must not
        // change, so the default of 09:00 stays although it has passed.
        QTest::newRow("contextual: never past midnight")
            << at(2026, 12, 15, 23, 20) << relative("0", "Day") << Date() << 1 << "09:00" << true
            << Date(at(2026, 12, 15, 9));
        // "Now" is 09:00:30, thirty seconds past the default. The comparison goes by minutes, so
        // 09:00 is not moved to 10:00.
        QTest::newRow("contextual: the same minute is not past")
            << at(2026, 12, 15, 9, 0, 30) << relative("0", "Day") << Date() << 1 << "09:00" << true
            << Date(at(2026, 12, 15, 9));
        // Midnight always lies before 14:35, so without this case an all-day task would be moved
        // to 15:00.
        QTest::newRow("contextual: 00:00 means no time")
            << afternoon << relative("0", "Day") << Date() << 1 << "00:00" << true
            << Date(at(2026, 12, 15));
        // With -100 the default time is ignored too, although 09:00 is given and contextual time
        // is on.
        QTest::newRow("no default due date: all-day")
            << afternoon << relative("0", "Day") << Date() << -100 << "09:00" << true
            << Date(at(2026, 12, 15));
    }
    void dates()
    {
        QFETCH(QDateTime, now);
        QFETCH(QVariantMap, rule);
        QFETCH(Date, shown);
        QFETCH(int, dueDays);
        QFETCH(QString, dueTime);
        QFETCH(bool, contextual);
        QFETCH(Date, due);
        // The context carries the clock, the shown date and the defaults, so this test stores no
        // settings and sets no manual clock.
        SmartAddDateContext context;
        context.now = now;
        context.today = now.date().startOfDay();
        context.shownDue = shown;
        context.defaultDueDays = dueDays;
        context.defaultDueTime = dueTime;
        context.contextualTime = contextual;
        QCOMPARE(SmartAdd::smartAddDates(rule, context), due);
    }

    // The import path: the new task's due date by the defaults and the clock.
    void theDefaultDueDateOfANewTask_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("existingDue");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("due");
        QTest::newRow("14:35: the next hour")
            << at(2026, 12, 15, 14, 35) << "-" << kToday << "2026-12-15 15:00";
        // The day asked for wins over the offset of 1 that the test stores: the result is on the
        // 15th. As in the date rows, the hour after 23:20 would leave that day.
        QTest::newRow("23:20: the default time, today")
            << at(2026, 12, 15, 23, 20) << "-" << kToday << "2026-12-15 09:00";
        QTest::newRow("tomorrow: the default time")
            << at(2026, 12, 15, 14, 35) << "-" << kToday.addDays(1) << "2026-12-16 09:00";
        // The time already on the task comes before both the default 09:00 and the next full hour;
        // only the day is replaced.
        QTest::newRow("a task due at 18:30 keeps its time")
            << at(2026, 12, 15, 14, 35) << "2026-12-15 18:30" << kToday.addDays(1)
            << "2026-12-16 18:30";
    }
    void theDefaultDueDateOfANewTask()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, existingDue);
        QFETCH(QDate, day);
        QFETCH(QString, due);
        // The manual clock and the argument get the same moment, so the result is the same
        // whichever of the two is read.
        ScopedManualClock clock(now);
        setDefaults(1, "09:00");
        JVUser::shared().setValue(SettingsKey::v3NewTaskContextualTime, true);
        JVItem item;
        item.isTask = true;
        // For "-" the field keeps its initial value, which stands for a task without a due date.
        if (existingDue != QLatin1String("-"))
            item.dueDateInt = toReferenceSeconds(
                QDateTime::fromString(existingDue, QStringLiteral("yyyy-MM-dd HH:mm")));
        SmartAdd().applyNewTaskDefaultDue(day.startOfDay(), now, item);
        QCOMPARE(dateText(item.dueDateInt), due);
    }

    // The start date keeps its distance from the due date. The defaults place the due date at day
    // 2 and the start at day 0, two days apart, so a task due on the 18th starts on the 16th and
    // not on the 15th, the day of the clock.
    void theDefaultStartDate()
    {
        ScopedManualClock clock(at(2026, 12, 15, 10));
        setDefaults(2, "17:00", 0, "08:00");
        JVItem item;
        item.isTask = true;
        SmartAdd().applyNewTaskDefaultDue(at(2026, 12, 18), clock.clock().now(), item);
        QCOMPARE(dateText(item.dueDateInt), QStringLiteral("2026-12-18 17:00"));
        QCOMPARE(dateText(item.startDateInt), QStringLiteral("2026-12-16 08:00"));
    }

    // The import path applies every result in turn; the later one of a field wins.
    void resultsOfAnImport()
    {
        ScopedManualClock clock(at(2026, 12, 15, 10));
        setDefaults(1, "09:00");
        SmartAdd smartAdd;
        JVItem item;
        item.isTask = true;
        // An alert without a due date has no moment: none is set.
        smartAdd.applySmartAddResults(rule("0", "7", QStringLiteral("remind")), item);
        QCOMPARE(item.alertInt, 0);
        QVERIFY(!item.hasTimeAlarm);

        // Both priorities are applied to the same item. The second overwrites the first and leaves
        // 1, the value for high.
        smartAdd.applySmartAddResults(rule("0", "4", QStringLiteral("!!")), item);
        smartAdd.applySmartAddResults(rule("0", "5", QStringLiteral("!!!")), item);
        QCOMPARE(item.priority, 1);
        // The item has no due date yet, so the time is put on the day of the clock, the 15th.
        smartAdd.applySmartAddResults(code("1", "h:m", "17:00"), item);
        QCOMPARE(dateText(item.dueDateInt), QStringLiteral("2026-12-15 17:00"));
        // Only the day moves. The 17:00 set by the step before is kept and not replaced by the
        // default 09:00, so the order of the results matters.
        smartAdd.applySmartAddResults(relative("+1", "Day"), item);
        QCOMPARE(dateText(item.dueDateInt), QStringLiteral("2026-12-16 17:00"));
        // The same rule that did nothing at the beginning now has a due date to copy, so the alert
        // falls on 17:00 of the 16th.
        smartAdd.applySmartAddResults(rule("0", "7", QStringLiteral("remind")), item);
        QCOMPARE(dateText(item.alertInt), QStringLiteral("2026-12-16 17:00"));
        smartAdd.applySmartAddResults(rule("0", "8", QStringLiteral("quiet")), item);
        QCOMPARE(item.alertInt, 0);
    }

    // The presets and the default list describe the tag rules the same way.
    void thePresetsAgreeWithTheDefaultList()
    {
        QCOMPARE(SmartAddRule::preset(16), hashTagSmartAddRule());
        QCOMPARE(SmartAddRule::preset(17), atTagSmartAddRule());
        // 17 is the last preset, so 18 is out of range and gives preset 0. The caller gets a
        // usable rule and no sign that the index was wrong.
        QCOMPARE(SmartAddRule::preset(18), SmartAddRule::preset(0));
        QCOMPARE(SmartAddRule::preset(7).value(QStringLiteral("placeType")).toString(),
                 QStringLiteral("1"));
        // The locale is given outright, so the list and the position checked below do not depend
        // on the machine running the test.
        const QVariantList defaults =
            defaultSmartAddRules(QLocale(QLocale::English, QLocale::UnitedStates));
        // 22 rules plus three notations with words. The loop below starts at index 22, so a rule
        // added before them shifts both numbers.
        QCOMPARE(defaults.size(), 25);
        QCOMPARE(defaults.at(3).toMap(), SmartAddRule::preset(0));
        // After the 22 rules, the notations with words, which no switch shows.
        for (const QVariant &notation : defaults.mid(22))
            QVERIFY(SmartAddRule::isWordNotationRule(notation.toMap()));
    }
};

// The class with Q_OBJECT lives in this source file and not in a header, so its moc output has to
// be included after it; without that line the test does not link.
JV_TEST_MAIN(TestSmartAdd)
#include "tst_smartadd.moc"
