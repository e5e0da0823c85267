// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "editors/SmartAddMatch.h"

#include "itemstore/EditTransactionServices.h"
#include "model/DefaultSmartAddRules.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "storewriter/SmartAddApplication.h"
#include "testmain/ProcessState.h"

#include "SmartAddSentences.h"

#include <QScopeGuard>
#include <QTest>

using namespace jv;

// Runs Smart Add along two paths that should understand a sentence alike. In the first, a scan
// reports one match through a callback, SmartAddMatch::apply() turns it into an effect and a
// shortened title, and SmartAddMatch::dueDate() works out the day from a rule and a context. In
// the second, SmartAddApplication cuts the whole text and records the rules, which the installed
// service then applies to an item. The second path depends on process-wide state (clock, locale,
// service and settings), so that test sets these up for each row. The metatype declarations let
// the data tables hold an optional date and an effect as column values.
Q_DECLARE_METATYPE(std::optional<QDateTime>)
Q_DECLARE_METATYPE(SmartAddMatch::Effect)

namespace {

using Date = std::optional<QDateTime>;

// Makes a rule map with its numbers as strings. "result" and "resultUnit" are left out when not
// given, so a rule without them lacks the keys instead of holding empty values.
QVariantMap rule(const char *type, const char *resultType, const QString &word,
                 const QString &result = {}, const char *unit = nullptr)
{
    QVariantMap map{{QStringLiteral("type"), QString::fromLatin1(type)},
                    {QStringLiteral("resultType"), QString::fromLatin1(resultType)},
                    {QStringLiteral("word"), word}};
    if (!result.isEmpty())
        map.insert(QStringLiteral("result"), result);
    if (unit)
        map.insert(QStringLiteral("resultUnit"), QString::fromLatin1(unit));
    return map;
}

// The order is part of the tests: a scan takes the first rule that matches, not the first word in
// the title. "!!" comes before "!!!" so that the two can show this.
QList<QVariantMap> rules()
{
    return {rule("0", "4", QStringLiteral("!!")),
            rule("0", "5", QStringLiteral("!!!")),
            rule("0", "8", QStringLiteral("noalert")),
            rule("1", "1", QStringLiteral("hampm")),
            rule("2", "6", QStringLiteral("/")),
            rule("2", "10", QStringLiteral("#")),
            rule("0", "2", QStringLiteral("tomorrow"), QStringLiteral("+1"), "Day")};
}

// One scan of `title` with the rules, as the sheet runs it.
SmartAddMatch scan(const QString &title, bool final)
{
    SmartAddMatch result;
    int reports = 0;
    // The callback fills the local result by reference, which works because the scan reports
    // before it returns. A scan without a match reports as well, with found set to false.
    SmartAdd().smartAddScan(
        title, final, rules(),
        [&](const QString &cut, const QVariantMap &r, bool keep, const QString &value, bool found) {
            ++reports;
            result = SmartAddMatch::apply(
                title,
                {.matched = cut, .rule = r, .keepSpace = keep, .value = value, .found = found});
        });
    // QCOMPARE can't be used here, as it returns without a value on failure and this function has
    // to return a match; qFatal ends the program instead.
    if (reports != 1)
        qFatal("a scan reports exactly once");
    return result;
}

// All days lie in March 2027, where the 10th is a Wednesday; the weekday row in dueDates_data()
// depends on that.
QDateTime at(int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2027, 3, day), QTime(hour, minute));
}

// What a typed sentence gave: its title, the due day ("-" none), the due time ("-" none or a
// day without a time) and the repeat ("-" or "weekly").
struct Parsed
{
    QString title;
    QString date = QStringLiteral("-");
    QString time = QStringLiteral("-");
    QString repeat = QStringLiteral("-");
};

// Brings a result into the form of the sentence table. Midnight counts as a day without a time, so
// a due time of 00:00 can't be told from an all-day date here.
Parsed parsedFrom(const QString &title, const std::optional<QDateTime> &due, bool weekly)
{
    Parsed parsed{title};
    if (due) {
        parsed.date = due->toString(QStringLiteral("yyyy-MM-dd"));
        if (due->time() != QTime(0, 0))
            parsed.time = due->toString(QStringLiteral("HH:mm"));
    }
    if (weekly)
        parsed.repeat = QStringLiteral("weekly");
    return parsed;
}

// The "smartadd" link: the same rules applied by the text import to a new item.
Parsed throughTheLink(const QString &sentence, const QList<QVariantMap> &rules)
{
    SmartAddState state;
    state.text = sentence;
    // Must come before the loop below: it cuts the recognised words out of state.text and fills
    // state.recordedRules.
    SmartAddApplication::run(state, rules, {});
    JVItem item;
    item.isTask = true;
    for (const QVariantMap &rule : std::as_const(state.recordedRules))
        SmartAddServices::shared().applySmartAddResults(rule, item);
    // Spaces left at the ends of the text are trimmed before the comparison. A dueDateInt of 0
    // means no due date, and other values are converted to local time because the table holds
    // local days and times. The repeat counts as weekly with frequency 1 and interval 1; any other
    // repeat would show as "-".
    return parsedFrom(
        state.text.trimmed(),
        item.dueDateInt != 0 ? std::optional(fromReferenceSeconds(item.dueDateInt).toLocalTime())
                             : std::nullopt,
        item.hasRecurrenceRules && item.recurrenceFrequency == 1 && item.recurrenceInterval == 1);
}

} // namespace

// What one Smart Add match does to the new task's title and fields.
class TestSmartAddMatch : public QObject
{
    Q_OBJECT

private slots:
    void matches_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("final");
        // An empty text in this column means that the match set no title, not that the title
        // became empty.
        QTest::addColumn<QString>("after");
        QTest::addColumn<SmartAddMatch::Effect>("effect");
        QTest::addColumn<QString>("detail");
        using E = SmartAddMatch::Effect;
        // The token is cut together with its spaces and one space is put back; otherwise the
        // result would be "buymilk" or have two spaces.
        QTest::newRow("a word between two words leaves one space")
            << "buy !! milk" << false << "buy milk" << E::Priority << "5";
        // "!!" is the earlier rule, so the later word is cut first. The "!!" inside "!!!" must not
        // count as a match.
        QTest::newRow("one rule per scan: the first in rule order")
            << "buy !!! milk !! now" << false << "buy !!! milk now" << E::Priority << "5";
        QTest::newRow("a word at the start goes with its space")
            << "!!! call Ann" << false << "call Ann" << E::Priority << "1";
        // At the end of the text the user may still be typing: "!!" could become "!!!". Without
        // the final flag the scan leaves it alone.
        QTest::newRow("a word at the very end waits for the final scan")
            << "call Ann !!" << false << "" << E::None << "";
        QTest::newRow("the final scan takes the word at the end")
            << "call Ann !!" << true << "call Ann" << E::Priority << "5";
        QTest::newRow("a plain word in other letter case")
            << "pay rent NoAlert soon" << false << "pay rent soon" << E::AlertRemoved << "";
        QTest::newRow("a list word")
            << "file taxes /home now" << false << "file taxes now" << E::List << "home";
        // A list word loses its prefix in the detail ("home"), while a tag keeps it ("#garden").
        QTest::newRow("a tag keeps its prefix")
            << "#garden weed beds" << false << "weed beds" << E::Tag << "#garden";
        QTest::newRow("a time code")
            << "dentist 9pm today" << false << "dentist today" << E::DueDate << "9pm";
        QTest::newRow("nothing matches") << "water plants" << true << "" << E::None << "";
    }
    void matches()
    {
        QFETCH(QString, title);
        QFETCH(bool, final);
        QFETCH(QString, after);
        QFETCH(SmartAddMatch::Effect, effect);
        QFETCH(QString, detail);
        const SmartAddMatch match = scan(title, final);
        // Compared before the title, because the title check below treats an unset title and an
        // empty one alike.
        QCOMPARE(match.effect, effect);
        QCOMPARE(match.title.value_or(QString()), after);
        // Each effect puts its detail in a different field. Effects without a case here, such as
        // AlertRemoved, are checked by effect and title alone.
        switch (effect) {
        case SmartAddMatch::Effect::Priority:
            QCOMPARE(QString::number(match.priority), detail);
            break;
        case SmartAddMatch::Effect::List:
            QCOMPARE(match.listName, detail);
            break;
        case SmartAddMatch::Effect::Tag:
            QCOMPARE(match.tag, detail);
            break;
        case SmartAddMatch::Effect::DueDate:
            // The matched text is stored in the rule under "value", the key that the dueDates()
            // rows fill in by hand.
            QCOMPARE(match.rule.value(QStringLiteral("value")).toString(), detail);
            break;
        default:
            break;
        }
    }

    // Words are applied one scan after the other, as the user types and at Add.
    void successiveScans()
    {
        QString title = QStringLiteral("buy !!! milk !! now");
        QList<int> priorities;
        // The first scan takes "!!" and gives 5, the second takes "!!!" and gives 1, the third
        // finds nothing and ends the loop. The bound of 4 keeps the test from running forever if a
        // scan failed to shorten the title.
        for (int i = 0; i < 4; ++i) {
            const SmartAddMatch match = scan(title, true);
            if (match.effect != SmartAddMatch::Effect::Priority)
                break;
            priorities << match.priority;
            title = *match.title;
        }
        QCOMPARE(priorities, (QList<int>{5, 1}));
        QCOMPARE(title, QStringLiteral("buy milk now"));
    }

    // A token no longer in the title changes nothing, not even the title.
    void goneToken()
    {
        // The report claims "#garden " was found, but the title no longer holds it. The unset
        // title tells the caller to leave its text as it is.
        const SmartAddMatch match = SmartAddMatch::apply(
            QStringLiteral("weed beds"), {.matched = QStringLiteral("#garden "),
                                          .rule = rule("2", "10", QStringLiteral("#")),
                                          .keepSpace = false,
                                          .value = QStringLiteral("#garden"),
                                          .found = true});
        QCOMPARE(match.effect, SmartAddMatch::Effect::None);
        QVERIFY(!match.title);
        // Here the token does stand in the title; what stops the match is the rule type "x", which
        // is not a number.
        const SmartAddMatch unreadable = SmartAddMatch::apply(
            QStringLiteral("a !! b"), {.matched = QStringLiteral(" !! "),
                                       .rule = rule("x", "4", QStringLiteral("!!")),
                                       .keepSpace = true,
                                       .value = QString(),
                                       .found = true});
        QVERIFY(!unreadable.title);
    }

    // A word is cut where it stands in the title, also after a letter whose lower case is
    // longer ("İ" becomes "i" and a combining dot).
    void theCutIsMadeOnTheTitleAsTyped()
    {
        // The first letter is one QChar long but two in lower case. "TOMORROW" starts at 11 in the
        // title and at 12 in its lower-case copy, so an index taken from the copy would cut one
        // place too late.
        const QString title = QStringLiteral("\u0130zmir trip TOMORROW");
        const SmartAddMatch match = scan(title, true);
        QCOMPARE(match.effect, SmartAddMatch::Effect::DueDate);
        QCOMPARE(match.title, std::optional<QString>(QStringLiteral("\u0130zmir trip")));
    }

    void dueDates_data()
    {
        QTest::addColumn<QVariantMap>("rule");
        QTest::addColumn<Date>("shown");
        QTest::addColumn<int>("defaultDays");
        QTest::addColumn<QString>("defaultTime");
        QTest::addColumn<Date>("due");
        // The scan would add the typed text under "value"; these rows skip the scan and insert it
        // themselves.
        QVariantMap time = rule("1", "1", QStringLiteral("hampm"));
        time.insert(QStringLiteral("value"), QStringLiteral("9pm"));
        QVariantMap day = rule("1", "0", QStringLiteral("M/dd"));
        day.insert(QStringLiteral("value"), QStringLiteral("3/05"));
        const QVariantMap tomorrow =
            rule("0", "2", QStringLiteral("tomorrow"), QStringLiteral("+1"), "Day");
        const QVariantMap friday = rule("0", "9", QStringLiteral("friday"), QStringLiteral("fri"));
        // From 10 March, "+1" with the unit "Day" gives the 11th, and the default time fills in
        // 09:00.
        QTest::newRow("tomorrow with the default time")
            << tomorrow << Date() << 0 << "09:00" << Date(at(11, 9));
        // A time already shown wins over the default: 14:30 stays and only the day moves.
        QTest::newRow("tomorrow keeps the shown time")
            << tomorrow << Date(at(10, 14, 30)) << 0 << "09:00" << Date(at(11, 14, 30));
        QTest::newRow("tomorrow without defaults: all-day")
            << tomorrow << Date() << -100 << "" << Date(at(11));
        // A time code replaces the time and keeps the day: the 15th, with 9pm as 21:00.
        QTest::newRow("a time code on the shown day")
            << time << Date(at(15)) << -100 << "" << Date(at(15, 21));
        QTest::newRow("a time code today") << time << Date() << -100 << "" << Date(at(10, 21));
        // 5 March lies before 10 March 2027, so the date moves on to 2028.
        QTest::newRow("a day already past is next year")
            << day << Date() << -100 << "" << Date(QDateTime(QDate(2028, 3, 5), QTime(0, 0)));
        // Counted from Wednesday the 10th, the coming Friday is the 12th.
        QTest::newRow("a weekday: the coming one")
            << friday << Date() << -100 << "" << Date(at(12));
    }
    void dueDates()
    {
        QFETCH(QVariantMap, rule);
        QFETCH(Date, shown);
        QFETCH(int, defaultDays);
        QFETCH(QString, defaultTime);
        QFETCH(Date, due);
        SmartAddMatch::DateContext context;
        // The current time is handed in with the context, so the expected dates hold on whatever
        // day the test runs.
        context.now = at(10, 8, 15);
        context.shownDue = shown;
        context.defaultDueDays = defaultDays;
        context.defaultDueTime = defaultTime;
        QCOMPARE(SmartAddMatch::dueDate(rule, context), due);
    }

    // The sentences of SmartAddSentences.h through the "smartadd" link; tst_newtasksheet types
    // the same into the new-task window.
    void sentences_data() { test::addSmartAddSentenceRows(); }
    void sentences()
    {
        QFETCH(QString, locale);
        QFETCH(QString, sentence);
        QFETCH(QString, title);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, repeat);
        // Declared first and so destroyed last, after the service is uninstalled, the locale
        // restored and the clock released.
        test::ProcessStateGuard state;
        ScopedManualClock clock(test::sentenceNow());
        // Copies the default locale in force, so it has to stand before setDefault().
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        // A failing QCOMPARE leaves the function early; the scope guards still restore the locale
        // and uninstall the service, so the next row starts without them.
        const auto restore = qScopeGuard([&previous] { QLocale::setDefault(previous); });
        SmartAddServices::install(std::make_shared<SmartAdd>());
        const auto uninstall = qScopeGuard([] { SmartAddServices::install(nullptr); });
        JVUser::shared().registerDefaults();
        JVUser::shared().setValue(SettingsKey::jvNewTaskDefault,
                                  QVariantMap{{QStringLiteral("list"), QString()},
                                              {QStringLiteral("dueDate"), -100},
                                              {QStringLiteral("dueTime"), QStringLiteral("09:00")},
                                              {QStringLiteral("startDate"), -100},
                                              {QStringLiteral("startTime"), QString()}});
        // This local list hides the function rules() above: the sentences use the default rules of
        // the row's locale, not the small test set.
        QList<QVariantMap> rules;
        for (const QVariant &rule : defaultSmartAddRules(QLocale(locale)))
            rules.append(rule.toMap());

        const auto shown = [](const Parsed &p) {
            return QStringList{p.title, p.date, p.time, p.repeat}.join(QStringLiteral(" | "));
        };
        // The four parts are joined into one text so that a failure shows the whole parse and not
        // just the first part that differs.
        const QString expected = QStringList{title, date, time, repeat}.join(QStringLiteral(" | "));
        QCOMPARE(shown(throughTheLink(sentence, rules)), expected);
    }
};

JV_TEST_MAIN(TestSmartAddMatch)
#include "tst_smartaddmatch.moc"
