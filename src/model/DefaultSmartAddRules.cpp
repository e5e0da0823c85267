// SPDX-License-Identifier: GPL-3.0-or-later

#include "DefaultSmartAddRules.h"

#include "ModelUtils.h"
#include "platform/LocaleWords.h"

#include <QCoreApplication>

namespace jv {

namespace {

// The fields of a rule; an empty `placeType`, `result` or `resultUnit` stays absent.
struct RuleFields
{
    const char *type = nullptr;
    const char *resultType = nullptr;
    QString word = {};
    const char *placeType = nullptr;
    QString result = {};
    const char *resultUnit = nullptr;
};

QVariantMap rule(const RuleFields &fields)
{
    QVariantMap map{{QStringLiteral("type"), QString::fromLatin1(fields.type)},
                    {QStringLiteral("resultType"), QString::fromLatin1(fields.resultType)},
                    {QStringLiteral("word"), fields.word}};
    if (fields.placeType)
        map.insert(QStringLiteral("placeType"), QString::fromLatin1(fields.placeType));
    if (!fields.result.isEmpty())
        map.insert(QStringLiteral("result"), fields.result);
    if (fields.resultUnit)
        map.insert(QStringLiteral("resultUnit"), QString::fromLatin1(fields.resultUnit));
    return map;
}

QVariantMap weekdayRule(const QString &word, const char *day)
{
    return rule({.type = "0", .resultType = "9", .word = word, .result = QString::fromLatin1(day)});
}

} // namespace

QVariantMap hashTagSmartAddRule()
{
    return rule({.type = "2", .resultType = "10", .word = QStringLiteral("#")});
}

QVariantMap atTagSmartAddRule()
{
    return rule({.type = "2", .resultType = "10", .word = QStringLiteral("@")});
}

namespace {

// Qt's weekday numbers (1 Monday .. 7 Sunday) as the weekday rules name them.
const char *weekdayCodeOf(int day)
{
    static const char *codes[7] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
    return codes[day - 1];
}

// The locale's own words, after the English ones; a word the list has already is left out. A
// short weekday name without its full stop is taken only from three letters on: "so" or "do"
// are everyday words in some languages.
void appendLocaleRules(QVariantList &rules, const QLocale &locale)
{
    QStringList words;
    for (const QVariant &existing : std::as_const(rules))
        words.append(existing.toMap().value(QStringLiteral("word")).toString().toLower());
    const auto add = [&rules, &words](QVariantMap made) {
        const QString word = made.value(QStringLiteral("word")).toString();
        if (word.isEmpty() || words.contains(word))
            return;
        words.append(word);
        rules.append(made);
    };
    const auto relativeRule = [](const std::optional<QString> &word, const char *count,
                                 const char *unit) {
        return rule({.type = "0",
                     .resultType = "2",
                     .word = word.value_or(QString()),
                     .result = QString::fromLatin1(count),
                     .resultUnit = unit});
    };
    add(relativeRule(LocaleWords::relativeDay(locale, 0), "0", "Day"));
    add(relativeRule(LocaleWords::relativeDay(locale, 1), "+1", "Day"));
    add(relativeRule(LocaleWords::relativeDay(locale, 2), "+2", "Day"));
    add(relativeRule(LocaleWords::nextWeek(locale), "+1", "Week"));
    // "nächsten Samstag" before "Samstag", so the whole phrase is cut.
    for (int day = 1; day <= 7; ++day) {
        if (const std::optional<QString> next = LocaleWords::nextWeekday(locale, day))
            add(weekdayRule(*next, weekdayCodeOf(day)));
    }
    for (int day = 1; day <= 7; ++day) {
        for (const QString &name : LocaleWords::weekdayNames(locale, day)) {
            if (name.endsWith(QLatin1Char('.')) || name.size() >= 3)
                add(weekdayRule(name, weekdayCodeOf(day)));
        }
    }
    // The hour as French writes it ("9h", "14h30") and as German says it ("9 Uhr"); elsewhere
    // "4h" is as likely a length of time.
    if (locale.language() == QLocale::French)
        add(rule({.type = "1", .resultType = "1", .word = QStringLiteral("H'h'mm")}));
    if (locale.language() == QLocale::German)
        add(rule({.type = "1", .resultType = "1", .word = QStringLiteral("H 'Uhr'")}));
    // Noon in the language's own word ("à midi", "mittags"), as "at noon" in English.
    const auto noonRule = [](const char *word) {
        return rule({.type = "0",
                     .resultType = "1",
                     .word = QString::fromUtf8(word),
                     .result = QStringLiteral("12:00")});
    };
    if (locale.language() == QLocale::French)
        add(noonRule("midi"));
    if (locale.language() == QLocale::German)
        add(noonRule("mittags"));
}

// A bare time ("9:30") is a 24-hour time where the locale writes its times so, in English too.
void appendTwentyFourHourRule(QVariantList &rules, const QLocale &locale)
{
    if (locale.timeFormat(QLocale::ShortFormat).contains(QLatin1Char('a'), Qt::CaseInsensitive))
        return;
    for (const QVariant &existing : std::as_const(rules)) {
        if (existing.toMap().value(QStringLiteral("word")).toString() == QLatin1String("h:m"))
            return;
    }
    rules.append(rule({.type = "1", .resultType = "1", .word = QStringLiteral("h:m")}));
}

} // namespace

QVariantList defaultSmartAddRules(const QLocale &locale)
{
    QVariantList rules = {
        rule({.type = "0", .resultType = "3", .word = QStringLiteral("!"), .placeType = "1"}),
        rule({.type = "0", .resultType = "4", .word = QStringLiteral("!!"), .placeType = "1"}),
        rule({.type = "0", .resultType = "5", .word = QStringLiteral("!!!"), .placeType = "1"}),
        rule({.type = "1", .resultType = "0", .word = QStringLiteral("M/dd")}),
        rule({.type = "1", .resultType = "1", .word = QStringLiteral("hampm")}),
        rule({.type = "1", .resultType = "1", .word = QStringLiteral("h:mampm")}),
        rule({.type = "1", .resultType = "1", .word = QStringLiteral("hsampm")}),
        rule({.type = "1", .resultType = "1", .word = QStringLiteral("h:msampm")}),
        rule({.type = "2", .resultType = "6", .word = QStringLiteral("/")}),
        hashTagSmartAddRule(),
        atTagSmartAddRule(),
        rule({.type = "0",
              .resultType = "2",
              .word = QCoreApplication::translate("DefaultSmartAddRules", "Today"),
              .result = QStringLiteral("0"),
              .resultUnit = "Day"}),
        rule({.type = "0",
              .resultType = "2",
              .word = QCoreApplication::translate("DefaultSmartAddRules", "Tomorrow"),
              .result = QStringLiteral("+1"),
              .resultUnit = "Day"}),
        rule({.type = "0",
              .resultType = "2",
              .word = QCoreApplication::translate("DefaultSmartAddRules", "Next Week"),
              .result = QStringLiteral("+1"),
              .resultUnit = "Week"}),
        rule({.type = "0",
              .resultType = "1",
              .word = QStringLiteral("noon"),
              .result = QStringLiteral("12:00")}),
        weekdayRule(QCoreApplication::translate("DefaultSmartAddRules", "Sunday"), "sun"),
        weekdayRule(QCoreApplication::translate("DefaultSmartAddRules", "Monday"), "mon"),
        weekdayRule(QCoreApplication::translate("DefaultSmartAddRules", "Tuesday"), "tue"),
        weekdayRule(QCoreApplication::translate("DefaultSmartAddRules", "Wednesday"), "wed"),
        weekdayRule(QCoreApplication::translate("DefaultSmartAddRules", "Thursday"), "thu"),
        weekdayRule(QCoreApplication::translate("DefaultSmartAddRules", "Friday"), "fri"),
        weekdayRule(QCoreApplication::translate("DefaultSmartAddRules", "Saturday"), "sat"),
        // A day with a month's name ("12 march", "3. März", "March 12"), in every language.
        rule({.type = "1", .resultType = "0", .word = QStringLiteral("d MMMM")}),
        rule({.type = "1", .resultType = "0", .word = QStringLiteral("d. MMMM")}),
        rule({.type = "1", .resultType = "0", .word = QStringLiteral("MMMM d")}),
    };
    if (locale.language() != QLocale::English && locale.language() != QLocale::C)
        appendLocaleRules(rules, locale);
    if (locale.language() != QLocale::C)
        appendTwentyFourHourRule(rules, locale);
    return rules;
}

} // namespace jv
