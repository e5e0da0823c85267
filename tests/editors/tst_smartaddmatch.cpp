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

#include <QScopeGuard>
#include <QTest>

using namespace jv;

Q_DECLARE_METATYPE(std::optional<QDateTime>)
Q_DECLARE_METATYPE(SmartAddMatch::Effect)

namespace {

using Date = std::optional<QDateTime>;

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
    SmartAdd().smartAddScan(
        title, final, rules(),
        [&](const QString &cut, const QVariantMap &r, bool keep, const QString &value, bool found) {
            ++reports;
            result = SmartAddMatch::apply(
                title,
                {.matched = cut, .rule = r, .keepSpace = keep, .value = value, .found = found});
        });
    if (reports != 1)
        qFatal("a scan reports exactly once");
    return result;
}

QDateTime at(int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2027, 3, day), QTime(hour, minute));
}

// Tuesday 15 December 2026, 10:30.
QDateTime sentenceNow()
{
    return QDateTime(QDate(2026, 12, 15), QTime(10, 30));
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

// The new-task sheet when the task is added: scans on the title until nothing is found, each
// match cut and its date joined with the due date shown so far (no default due time).
Parsed throughTheSheet(const QString &sentence, const QList<QVariantMap> &rules)
{
    QString title = sentence;
    std::optional<QDateTime> due;
    bool weekly = false;
    for (bool found = true; found;) {
        const QString before = title;
        SmartAddMatch match;
        found = false;
        SmartAdd().smartAddScan(title, true, rules,
                                [&](const QString &cut, const QVariantMap &r, bool keep,
                                    const QString &value, bool matched) {
                                    found = matched;
                                    match = SmartAddMatch::apply(title, {.matched = cut,
                                                                         .rule = r,
                                                                         .keepSpace = keep,
                                                                         .value = value,
                                                                         .found = matched});
                                });
        if (match.title)
            title = *match.title;
        if (match.effect == SmartAddMatch::Effect::DueDate) {
            SmartAddMatch::DateContext context;
            context.now = sentenceNow();
            context.shownDue = due;
            if (const std::optional<QDateTime> day = SmartAddMatch::dueDate(match.rule, context))
                due = day;
            weekly = weekly || SmartAdd::repeatOf(match.rule).has_value();
        }
        if (title.size() >= before.size())
            break;
    }
    return parsedFrom(title, due, weekly);
}

// The "smartadd" link: the same rules applied by the text import to a new item.
Parsed throughTheLink(const QString &sentence, const QList<QVariantMap> &rules)
{
    SmartAddState state;
    state.text = sentence;
    SmartAddApplication::run(state, rules, {});
    JVItem item;
    item.isTask = true;
    for (const QVariantMap &rule : std::as_const(state.recordedRules))
        SmartAddServices::shared().applySmartAddResults(rule, item);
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
        QTest::addColumn<QString>("after");
        QTest::addColumn<SmartAddMatch::Effect>("effect");
        QTest::addColumn<QString>("detail");
        using E = SmartAddMatch::Effect;
        QTest::newRow("a word between two words leaves one space")
            << "buy !! milk" << false << "buy milk" << E::Priority << "5";
        QTest::newRow("one rule per scan: the first in rule order")
            << "buy !!! milk !! now" << false << "buy !!! milk now" << E::Priority << "5";
        QTest::newRow("a word at the start goes with its space")
            << "!!! call Ann" << false << "call Ann" << E::Priority << "1";
        QTest::newRow("a word at the very end waits for the final scan")
            << "call Ann !!" << false << "" << E::None << "";
        QTest::newRow("the final scan takes the word at the end")
            << "call Ann !!" << true << "call Ann" << E::Priority << "5";
        QTest::newRow("a plain word in other letter case")
            << "pay rent NoAlert soon" << false << "pay rent soon" << E::AlertRemoved << "";
        QTest::newRow("a list word")
            << "file taxes /home now" << false << "file taxes now" << E::List << "home";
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
        QCOMPARE(match.effect, effect);
        QCOMPARE(match.title.value_or(QString()), after);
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
        const SmartAddMatch match = SmartAddMatch::apply(
            QStringLiteral("weed beds"), {.matched = QStringLiteral("#garden "),
                                          .rule = rule("2", "10", QStringLiteral("#")),
                                          .keepSpace = false,
                                          .value = QStringLiteral("#garden"),
                                          .found = true});
        QCOMPARE(match.effect, SmartAddMatch::Effect::None);
        QVERIFY(!match.title);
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
        QVariantMap time = rule("1", "1", QStringLiteral("hampm"));
        time.insert(QStringLiteral("value"), QStringLiteral("9pm"));
        QVariantMap day = rule("1", "0", QStringLiteral("M/dd"));
        day.insert(QStringLiteral("value"), QStringLiteral("3/05"));
        const QVariantMap tomorrow =
            rule("0", "2", QStringLiteral("tomorrow"), QStringLiteral("+1"), "Day");
        const QVariantMap friday = rule("0", "9", QStringLiteral("friday"), QStringLiteral("fri"));
        QTest::newRow("tomorrow with the default time")
            << tomorrow << Date() << 0 << "09:00" << Date(at(11, 9));
        QTest::newRow("tomorrow keeps the shown time")
            << tomorrow << Date(at(10, 14, 30)) << 0 << "09:00" << Date(at(11, 14, 30));
        QTest::newRow("tomorrow without defaults: all-day")
            << tomorrow << Date() << -100 << "" << Date(at(11));
        QTest::newRow("a time code on the shown day")
            << time << Date(at(15)) << -100 << "" << Date(at(15, 21));
        QTest::newRow("a time code today") << time << Date() << -100 << "" << Date(at(10, 21));
        QTest::newRow("a day already past is next year")
            << day << Date() << -100 << "" << Date(QDateTime(QDate(2028, 3, 5), QTime(0, 0)));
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
        context.now = at(10, 8, 15);
        context.shownDue = shown;
        context.defaultDueDays = defaultDays;
        context.defaultDueTime = defaultTime;
        QCOMPARE(SmartAddMatch::dueDate(rule, context), due);
    }

    // Sentences as people type them, with the default rules of their language, on Tuesday
    // 15 December 2026 at 10:30 and without a default due time: the title left, the due day
    // and time, and the repeat. The words that go with a day or a time ("on", "at", "every",
    // "am", "um", "Uhr", "le", "à", "prochain") go with it; the keyboard's apostrophe is the
    // typographic one. The new-task sheet and the "smartadd" link give the same.
    void sentences_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("repeat");
        const auto row = [](const char *locale, const char *sentence, const char *title,
                            const char *date, const char *time, const char *repeat = "-") {
            QTest::addRow("%s: %s", locale, sentence)
                << QString::fromLatin1(locale) << QString::fromUtf8(sentence)
                << QString::fromUtf8(title) << QString::fromLatin1(date)
                << QString::fromLatin1(time) << QString::fromLatin1(repeat);
        };
        row("en_GB", "Team sync on friday", "Team sync", "2026-12-18", "-");
        row("en_GB", "Lunch with Ann at noon", "Lunch with Ann", "2026-12-15", "12:00");
        row("en_GB", "every monday water plants", "water plants", "2026-12-21", "-", "weekly");
        row("en_GB", "every friday at 5pm review the week", "review the week", "2026-12-18",
            "17:00", "weekly");
        row("en_GB", "Call mom tomorrow at 9:30", "Call mom", "2026-12-16", "09:30");
        row("en_GB", "Dentist 12 march", "Dentist", "2027-03-12", "-");
        row("en_GB", "Pay rent on 3 january", "Pay rent", "2027-01-03", "-");
        row("en_GB", "Flight on 20 dec at 7:45", "Flight", "2026-12-20", "07:45");
        row("en_GB", "Pay taxes 1 apr", "Pay taxes", "2027-04-01", "-");
        row("en_GB", "Submit report next friday", "Submit report", "2026-12-18", "-");
        row("en_GB", "Call Bob this thursday", "Call Bob", "2026-12-17", "-");
        row("en_GB", "Standup at 9 am on monday", "Standup", "2026-12-21", "09:00");
        row("en_GB", "Review 12/24 at 14:00", "Review", "2026-12-24", "14:00");
        row("en_GB", "Gym today at 6pm", "Gym", "2026-12-15", "18:00");
        row("en_GB", "Plan the trip next week", "Plan the trip", "2026-12-22", "-");
        row("en_GB", "Sleep on it", "Sleep on it", "-", "-");
        row("en_GB", "Meet at the station", "Meet at the station", "-", "-");
        row("en_GB", "Order 3 books", "Order 3 books", "-", "-");
        row("en_GB", "Write for 2h today", "Write for 2h", "2026-12-15", "-");
        row("en_GB", "Call the bank tomorrow at noon", "Call the bank", "2026-12-16", "12:00");
        row("en_GB", "Dentist March 12", "Dentist", "2027-03-12", "-");
        row("en_GB", "Pay rent on January 3 at 9am", "Pay rent", "2027-01-03", "09:00");
        row("en_US", "Dentist March 12", "Dentist", "2027-03-12", "-");
        row("de_DE", "Meeting am Freitag um 9 Uhr", "Meeting", "2026-12-18", "09:00");
        row("de_DE", "Arzt am Mittwoch um 8 Uhr", "Arzt", "2026-12-16", "08:00");
        row("de_DE", "Zahnarzt am 3. März", "Zahnarzt", "2027-03-03", "-");
        row("de_DE", "Geburtstag 24. Dezember", "Geburtstag", "2026-12-24", "-");
        row("de_DE", "Bericht morgen um 14:30", "Bericht", "2026-12-16", "14:30");
        row("de_DE", "Einkaufen heute 18 Uhr", "Einkaufen", "2026-12-15", "18:00");
        row("de_DE", "Sport 9:30 Uhr", "Sport", "2026-12-15", "09:30");
        row("de_DE", "jeden Montag Blumen gießen", "Blumen gießen", "2026-12-21", "-", "weekly");
        row("de_DE", "Anruf nächsten Samstag", "Anruf", "2026-12-19", "-");
        row("de_DE", "Training übermorgen um 7:15", "Training", "2026-12-17", "07:15");
        row("de_DE", "Urlaub nächste Woche", "Urlaub", "2026-12-22", "-");
        row("de_DE", "Ich bin am Bahnhof", "Ich bin am Bahnhof", "-", "-");
        row("de_DE", "Essen mit Ute mittags", "Essen mit Ute", "2026-12-15", "12:00");
        row("de_DE", "Bank anrufen morgen mittags", "Bank anrufen", "2026-12-16", "12:00");
        row("de_DE", "Neun Uhr ist gut", "Neun Uhr ist gut", "-", "-");
        row("fr_FR", "Courses samedi prochain", "Courses", "2026-12-19", "-");
        row("fr_FR", "Rendez-vous mardi prochain à 10h15", "Rendez-vous", "2026-12-22", "10:15");
        row("fr_FR", "Réunion aujourd'hui à 9h", "Réunion", "2026-12-15", "09:00");
        row("fr_FR", "Réunion aujourd\u2019hui à 9h", "Réunion", "2026-12-15", "09:00");
        row("fr_FR", "Dentiste le 12 mars", "Dentiste", "2027-03-12", "-");
        row("fr_FR", "Anniversaire 3 janvier", "Anniversaire", "2027-01-03", "-");
        row("fr_FR", "Appeler Paul demain à 14h30", "Appeler Paul", "2026-12-16", "14:30");
        row("fr_FR", "Rapport vendredi à 17h", "Rapport", "2026-12-18", "17:00");
        row("fr_FR", "Dîner le samedi à 20h", "Dîner", "2026-12-19", "20:00");
        row("fr_FR", "chaque lundi arroser les plantes", "arroser les plantes", "2026-12-21", "-",
            "weekly");
        row("fr_FR", "Sport après-demain 7:30", "Sport", "2026-12-17", "07:30");
        row("fr_FR", "Vacances la semaine prochaine", "Vacances", "2026-12-22", "-");
        row("fr_FR", "Lire le journal", "Lire le journal", "-", "-");
        row("fr_FR", "Déjeuner avec Anne à midi", "Déjeuner avec Anne", "2026-12-15", "12:00");
        row("fr_FR", "Appeler la banque demain à midi", "Appeler la banque", "2026-12-16", "12:00");
    }
    void sentences()
    {
        QFETCH(QString, locale);
        QFETCH(QString, sentence);
        QFETCH(QString, title);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, repeat);
        test::ProcessStateGuard state;
        ScopedManualClock clock(sentenceNow());
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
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
        QList<QVariantMap> rules;
        for (const QVariant &rule : defaultSmartAddRules(QLocale(locale)))
            rules.append(rule.toMap());

        const auto shown = [](const Parsed &p) {
            return QStringList{p.title, p.date, p.time, p.repeat}.join(QStringLiteral(" | "));
        };
        const QString expected = QStringList{title, date, time, repeat}.join(QStringLiteral(" | "));
        QCOMPARE(shown(throughTheSheet(sentence, rules)), expected);
        QCOMPARE(shown(throughTheLink(sentence, rules)), expected);
    }
};

JV_TEST_MAIN(TestSmartAddMatch)
#include "tst_smartaddmatch.moc"
