// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/SmartAdd.h"

#include "itemstore/EditTransactionServices.h"
#include "itemstore/JVData.h"
#include "itemstore/JVEvent.h"
#include "itemstore/NewTaskDefaults.h"
#include "itemstore/StoreDates.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "model/Weekday.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace jv {

namespace {

using Expressions = QList<QRegularExpression>;

// Finds dates, times, priorities, alerts, lists and tags in a task's title by a list of rules, and
// applies a found rule to a task. scan tries the rules in order: codeMatch or prefixMatch gives
// the text a rule finds, placesOf checks that it stands as a word of its own and widens it, and
// the first rule with a permitted place is reported. smartAddDates then works out a date without
// touching a task, while applySmartAddResults writes the result through the edit transactions.
// Both take their days from foundDay and their times from foundTime and dueDateWithDefaultTime.
Expressions compiled(const QStringList &patterns)
{
    Expressions result;
    for (const QString &pattern : patterns)
        result.append(QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption));
    return result;
}

// The expressions of the date codes, tried in order. The separator is literal: "dd.M" finds
// "25.12" and not "25-12".
const QHash<QString, Expressions> &dateExpressions()
{
    // The table is built once, on the first call, so the expressions are compiled a single time
    // however often a title is scanned.
    static const QHash<QString, Expressions> expressions = [] {
        const QString day = QStringLiteral("(0[1-9]|1[0-9]|2[0-9]|3[0-1])");
        const QString month = QStringLiteral("(0[1-9]|1[0-2])");
        const QString digit = QStringLiteral("[1-9]");
        auto monthFirst = [&](const QString &s) {
            // The two-digit forms must come first. In "12/25" the last form, one digit on each
            // side, would find only "2/2", and codeMatch stops at the first real date it gets.
            // "1/5" fails the first three forms and is found by the last.
            return compiled(
                {month + s + day, digit + s + day, month + s + digit, digit + s + digit});
        };
        auto dayFirst = [&](const QString &s) {
            return compiled(
                {day + s + month, day + s + digit, digit + s + month, digit + s + digit});
        };
        return QHash<QString, Expressions>{
            {QStringLiteral("M/dd"), monthFirst(QStringLiteral("/"))},
            {QStringLiteral("dd/M"), dayFirst(QStringLiteral("/"))},
            {QStringLiteral("dd.M"), dayFirst(QStringLiteral("\\."))},
            {QStringLiteral("M-dd"), monthFirst(QStringLiteral("-"))}};
    }();
    return expressions;
}

// The expressions of the time codes, each with the two-digit hour before the one-digit hour, so
// that "19:30" is found whole and not as "9:30". None of them looks at the characters around the
// match; placesOf does that afterwards and refuses "9:30" in "9:30pm". In "9:30 pm" both "h:m" and
// "h:msampm" find a time, so the order of the rules decides.
const QHash<QString, Expressions> &timeExpressions()
{
    static const QHash<QString, Expressions> expressions = [] {
        const QString hour24 = QStringLiteral("([0-1][0-9]|2[0-3])");
        const QString hour12 = QStringLiteral("(0[1-9]|1[0-2])");
        const QString minute = QStringLiteral(":([0-5][0-9])");
        const QString one = QStringLiteral("[0-9]");
        auto two = [](const QString &first, const QString &second, const QString &tail) {
            return compiled({first + tail, second + tail});
        };
        const QString ap = QStringLiteral("(a|p)");
        const QString ampm = QStringLiteral("(am|pm)");
        const QString spaced = QStringLiteral(" (am|pm)");
        return QHash<QString, Expressions>{
            {QStringLiteral("h:m"), two(hour24, one, minute)},
            {QStringLiteral("h:map"), two(hour12, one, minute + ap)},
            {QStringLiteral("h:mampm"), two(hour12, one, minute + ampm)},
            {QStringLiteral("h:msampm"), two(hour12, one, minute + spaced)},
            {QStringLiteral("h"), two(hour24, one, QString())},
            {QStringLiteral("hap"), two(hour24, one, ap)},
            {QStringLiteral("hampm"), two(hour12, one, ampm)},
            {QStringLiteral("hsampm"), two(hour12, one, spaced)},
        };
    }();
    return expressions;
}

// The month names a day may stand with, lower case, each with its month: the English ones and
// those of the default locale, long and short, the short ones also without their full stop.
QHash<QString, int> monthNames()
{
    // The names are gathered anew on each call, so a change of the default locale takes effect at
    // once.
    QHash<QString, int> names;
    const auto add = [&names](const QString &name, int month) {
        const QString word = name.trimmed().toLower();
        // The first month to claim a word keeps it. English is added first, so an English name
        // wins over the same word of the default locale.
        if (!word.isEmpty() && !names.contains(word))
            names.insert(word, month);
        // A short name such as "mar." is entered a second time as "mar"; the size check keeps a
        // lone full stop from adding an empty name.
        if (word.endsWith(QLatin1Char('.')) && word.size() > 1 && !names.contains(word.chopped(1)))
            names.insert(word.chopped(1), month);
    };
    for (const QLocale &locale : {QLocale(QLocale::English), QLocale()}) {
        for (int month = 1; month <= 12; ++month) {
            add(locale.monthName(month, QLocale::LongFormat), month);
            add(locale.standaloneMonthName(month, QLocale::LongFormat), month);
            add(locale.monthName(month, QLocale::ShortFormat), month);
            add(locale.standaloneMonthName(month, QLocale::ShortFormat), month);
        }
    }
    return names;
}

// The expression of a notation with words ("d MMMM", "d. MMMM", "H'h'mm", "H 'Uhr'"); the
// month names are those of the default locale when it is asked.
std::optional<QRegularExpression> wordNotationExpression(const QString &code)
{
    // The look-behind stops a match from starting inside a longer number: "112 mars" does not give
    // "12 mars".
    const QString day = QStringLiteral("(?<![0-9])(0?[1-9]|[12][0-9]|3[01])");
    const QString hour = QStringLiteral("(?<![0-9])([01]?[0-9]|2[0-3])");
    QString pattern;
    if (code == QLatin1String("H'h'mm")) {
        // The minutes are optional but must be two digits, and no letter or digit may follow: "9h"
        // and "9h30" match, "9h5" and "9hours" do not.
        pattern = hour + QStringLiteral("h([0-5][0-9])?(?![\\p{L}0-9])");
    } else if (code == QLatin1String("H 'Uhr'")) {
        pattern = hour + QStringLiteral("([:.][0-5][0-9])? uhr(?!\\p{L})");
    } else if (code == QLatin1String("d MMMM") || code == QLatin1String("d. MMMM") ||
               code == QLatin1String("MMMM d")) {
        QStringList names = monthNames().keys();
        // Longer names are tried first, so "march" comes before "mar". The alphabetical order
        // among equal lengths makes the pattern the same each time, as the keys of a hash have no
        // fixed order.
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            return a.size() != b.size() ? a.size() > b.size() : a < b;
        });
        // Names may hold a full stop, which would stand for any character if it were not escaped.
        for (QString &name : names)
            name = QRegularExpression::escape(name);
        const QString month = QStringLiteral("(") + names.join(QLatin1Char('|')) + QLatin1Char(')');
        // With the month first, the day may not be followed by a digit or a colon: "March 9:30" is
        // a month and a time, not 9 March.
        if (code == QLatin1String("MMMM d"))
            // The month's name first, as English writes it ("March 12").
            pattern = QStringLiteral("(?<![\\p{L}])") + month + QLatin1Char(' ') + day +
                      QStringLiteral("(?![0-9:])");
        else
            pattern = day +
                      (code.startsWith(QLatin1String("d.")) ? QStringLiteral("\\. ")
                                                            : QStringLiteral(" ")) +
                      month + QStringLiteral("(?![\\p{L}.])");
    } else {
        return std::nullopt;
    }
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::UseUnicodePropertiesOption);
}

// The first notation with words in the text that names a real day or time.
std::optional<QString> wordNotationMatch(SmartAddResultType resultType, const QString &code,
                                         const QString &text, const QDate &today)
{
    const QStringList &codes = resultType == SmartAddResultType::dueDate
                                   ? SmartAddRule::wordDateCodes()
                                   : SmartAddRule::wordTimeCodes();
    // A code of the other kind is refused here: a date notation in a rule that gives a time finds
    // nothing.
    if (!codes.contains(code))
        return std::nullopt;
    const std::optional<QRegularExpression> expression = wordNotationExpression(code);
    if (!expression || !expression->isValid())
        return std::nullopt;
    // Every match is tried until one is real: in "31 February or 3 March" the first is no day, so
    // "3 March" is returned.
    QRegularExpressionMatchIterator it = expression->globalMatch(text);
    while (it.hasNext()) {
        const QString found = it.next().captured(0);
        if (resultType == SmartAddResultType::dueDate
                ? SmartAdd::dayOfDateCode(code, found, today).has_value()
                : SmartAdd::timeOfTimeCode(code, found).has_value())
            return found;
    }
    return std::nullopt;
}

// The first match of a code: the first expression that finds anything decides. A date that
// does not exist ("31/2") counts as nothing found by its expression, so it is never cut.
std::optional<QString> codeMatch(SmartAddResultType resultType, const QString &code,
                                 const QString &text, const QDate &today)
{
    const bool date = resultType == SmartAddResultType::dueDate;
    // Only due dates and due times are written as codes; a code rule with another result finds
    // nothing.
    if (!date && resultType != SmartAddResultType::dueTime)
        return std::nullopt;
    if (SmartAddRule::wordDateCodes().contains(code) ||
        SmartAddRule::wordTimeCodes().contains(code))
        return wordNotationMatch(resultType, code, text, today);
    const QHash<QString, Expressions> &table = date ? dateExpressions() : timeExpressions();
    const auto expressions = table.constFind(code);
    if (expressions == table.cend())
        return std::nullopt;
    // Each expression gives only its first match, and an unreal date moves on to the next
    // expression. For "31/2" under "dd/M" the second one finds "31/2", which is no day, and the
    // last one finds "1/2", which is. placesOf then drops it, because a "3" and not a space stands
    // before it.
    for (const QRegularExpression &expression : *expressions) {
        const QRegularExpressionMatch match = expression.match(text);
        if (!match.hasMatch())
            continue;
        const QString found = match.captured(0);
        if (date && !SmartAdd::dayOfDateCode(code, found, today))
            continue;
        return found;
    }
    return std::nullopt;
}

// The first word part made of the prefix and at least one more character that is no space. With
// the prefix "#", "Buy #work" gives "#work", while a "#" alone gives none.
std::optional<QString> prefixMatch(const QString &prefix, const QString &text)
{
    // The prefix is plain text: a rule from anywhere can neither hang the scan nor widen it.
    const QRegularExpression expression(QRegularExpression::escape(prefix) + QStringLiteral("\\S+"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = expression.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(0);
}

// Seconds are left out, so a due time of 09:00 does not count as past at 09:00:40.
int minuteOfDay(const QDateTime &moment)
{
    const QTime time = moment.toLocalTime().time();
    return time.hour() * 60 + time.minute();
}

// The local moment of a time on a day, to the minute: seconds in the given time are dropped.
QDateTime onDay(const QDate &day, const QTime &time)
{
    return StoreDates::addingTimeOfDay(day.startOfDay(), QTime(time.hour(), time.minute()));
}

// The day a date, relative or weekday rule names, with the moment against which a default
// time counts as past.
struct FoundDay
{
    QDate day;
    QDateTime reference;
};

// Gives none for a result that names no day, for an unreadable value and for a date outside the
// calendar. Code dates are counted from the context's today, relative days and weekdays from its
// now, and the reference follows the same choice.
std::optional<FoundDay> foundDay(SmartAddResultType resultType, const QVariantMap &rule,
                                 const SmartAddDateContext &context)
{
    const QDate today = context.todayDate();
    const QString result = rule.value(QStringLiteral("result")).toString();
    switch (resultType) {
    case SmartAddResultType::dueDate: {
        if (SmartAddRule::type(rule) != SmartAddRuleType::codeRule)
            return std::nullopt;
        // The text found in the title is read from the rule's "value". scan does not put it there;
        // it reports it separately as the matched text, so it must be in the rule before the rule
        // comes here.
        const std::optional<QDate> day = SmartAdd::dayOfDateCode(
            SmartAddRule::word(rule), rule.value(QStringLiteral("value")).toString(), today);
        if (!day)
            return std::nullopt;
        return FoundDay{*day, context.today.value_or(context.now)};
    }
    case SmartAddResultType::relativeDueDate: {
        bool ok = false;
        // The count may be negative, which gives a day in the past. Text that is no whole decimal
        // number gives no day.
        const int count = result.toInt(&ok, 10);
        if (!ok)
            return std::nullopt;
        const QString unit = rule.value(QStringLiteral("resultUnit")).toString();
        const QDate start = context.now.toLocalTime().date();
        QDate day;
        if (unit == QLatin1String("Day"))
            day = start.addDays(count);
        else if (unit == QLatin1String("Week"))
            day = start.addDays(qint64(count) * 7);
        else if (unit == QLatin1String("Month"))
            day = start.addMonths(count);
        else if (unit == QLatin1String("Year"))
            day = start.addYears(count);
        // An unknown unit leaves the day null, and a count too far away makes it invalid; both end
        // here.
        if (!day.isValid())
            return std::nullopt;
        return FoundDay{day, context.now};
    }
    case SmartAddResultType::weekday: {
        if (!rule.contains(QStringLiteral("result")))
            return std::nullopt;
        const QDate start = context.now.toLocalTime().date();
        const int wanted = SmartAddRule::weekdayNumber(result);
        const int current = weekdayCode(start);
        // The named day is always looked for after today, so today's own weekday means a week from
        // now. With wanted 5 and current 3 the distance is 2; with wanted 3 and current 5 it is 3
        // + 7 - 5 = 5.
        const int distance = wanted == current  ? 7
                             : current < wanted ? wanted - current
                                                : wanted + 7 - current;
        return FoundDay{start.addDays(distance), context.now};
    }
    default:
        return std::nullopt;
    }
}

// A word such as "noon" carries its time in the rule's "result", while a code needs the text found
// in the title, again under "value". Other rule types have no time.
std::optional<QTime> foundTime(const QVariantMap &rule)
{
    const std::optional<SmartAddRuleType> type = SmartAddRule::type(rule);
    if (type == SmartAddRuleType::wordRule)
        return JVFormatter::timeFromHourString(rule.value(QStringLiteral("result")).toString());
    if (type == SmartAddRuleType::codeRule)
        return SmartAdd::timeOfTimeCode(SmartAddRule::word(rule),
                                        rule.value(QStringLiteral("value")).toString());
    return std::nullopt;
}

// Words that go with a day or a time beside them, in the languages of the default rules: those
// before it ("on Friday", "at noon", "am Freitag", "um 9 Uhr", "le 12 mars", "à 9h"), those that
// make a weekday come every week ("every Monday", "jeden Montag", "chaque lundi"), and those
// after it ("samedi prochain", "9:30 Uhr").
struct Companions
{
    QStringList before;
    QStringList everyWeek;
    QStringList after;
};

// Chooses the companions by the result, and for times also by the code. Results without a day or
// time of their own writing, such as a relative date or a priority, get empty lists, so their
// places are not widened. The references stay valid because the lists are static.
const Companions &companionsOf(SmartAddRuleType type, SmartAddResultType resultType,
                               const QString &code)
{
    static const Companions none;
    static const Companions weekday{
        {QStringLiteral("on"), QStringLiteral("next"), QStringLiteral("this"), QStringLiteral("am"),
         QStringLiteral("nächsten"), QStringLiteral("nächster"), QStringLiteral("kommenden"),
         QStringLiteral("le"), QStringLiteral("ce")},
        {QStringLiteral("every"), QStringLiteral("jeden"), QStringLiteral("chaque")},
        {QStringLiteral("prochain"), QStringLiteral("prochaine")}};
    static const Companions day{
        {QStringLiteral("on"), QStringLiteral("am"), QStringLiteral("le")}, {}, {}};
    static const Companions time{
        {QStringLiteral("at"), QStringLiteral("um"), QStringLiteral("à")}, {}, {}};
    // A 24-hour time may be followed by "Uhr".
    static const Companions hours{{QStringLiteral("at"), QStringLiteral("um"), QStringLiteral("à")},
                                  {},
                                  {QStringLiteral("uhr")}};
    switch (resultType) {
    case SmartAddResultType::weekday:
        return weekday;
    case SmartAddResultType::dueDate:
        return day;
    case SmartAddResultType::dueTime:
        // Only the plain 24-hour codes take "uhr" after them, so that "9:30 Uhr" is cut whole. The
        // notation "H 'Uhr'" already has the word in its own match.
        return type == SmartAddRuleType::codeRule &&
                       (code == QLatin1String("h:m") || code == QLatin1String("h"))
                   ? hours
                   : time;
    default:
        return none;
    }
}

// Typed apostrophes are one: the keyboard's (U+0027) and the typographic one (U+2019, as the
// locale's words are written). The length stays.
QString foldedApostrophes(QString text)
{
    text.replace(QChar(0x2019), QLatin1Char('\''));
    // U+02BC, a letter-like apostrophe, is folded too. One character replaces one character, so a
    // position found in the folded text is also right in the text as typed, from which scan cuts.
    text.replace(QChar(0x02BC), QLatin1Char('\''));
    return text;
}

// Compares whole words without regard to case, so "Am" and "am" are the same companion.
bool isOneOf(const QStringList &words, QStringView word)
{
    return std::any_of(words.cbegin(), words.cend(), [word](const QString &candidate) {
        return word.compare(candidate, Qt::CaseInsensitive) == 0;
    });
}

// One place where the found text stands as a word of its own, widened by the words that go
// with it.
struct Place
{
    // The range runs from begin up to but not including end, without the spaces around it.
    qsizetype begin = 0;
    qsizetype end = 0;
    bool everyWeek = false;
};

// Where `m` stands in `text` (both with folded apostrophes), each place widened by its
// companions. While the title is still being typed (`allowAtEnd` false), a place that a word
// after it could still widen ("samedi" before "prochain" is typed) is left for later.
QList<Place> placesOf(const QString &text, const QString &m, const Companions &companions,
                      bool allowAtEnd)
{
    QList<Place> places;
    const QChar space = QLatin1Char(' ');
    const qsizetype size = text.size();
    // The search goes on one character after the last hit, so overlapping hits are seen too. `m`
    // must not be empty; scan skips blank rule words for that reason.
    for (qsizetype at = text.indexOf(m, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(m, at + 1, Qt::CaseInsensitive)) {
        Place place{at, at + m.size(), false};
        // Only a space or an end of the text is a border. "Friday, call" gives no place for
        // "Friday", since a comma follows it.
        if ((place.begin > 0 && text.at(place.begin - 1) != space) ||
            (place.end < size && text.at(place.end) != space))
            continue;
        // Up to two words before ("on next Friday"); a repeat word is the first of them.
        for (int words = 0; words < 2 && !place.everyWeek && place.begin > 1; ++words) {
            // In "Call Tom on Friday" the place begins at 12, so the word before runs from 9 to 11
            // and is "on". The place now begins at 9, and the next word, "Tom", is no companion
            // and ends the widening.
            const qsizetype wordEnd = place.begin - 1;
            const qsizetype wordBegin = text.lastIndexOf(space, wordEnd - 1) + 1;
            const QStringView word = QStringView(text).mid(wordBegin, wordEnd - wordBegin);
            // Two spaces in a row give an empty word, which ends the widening.
            if (word.isEmpty())
                break;
            const bool every = isOneOf(companions.everyWeek, word);
            if (!every && !isOneOf(companions.before, word))
                break;
            // A repeat word ends the loop through its condition, so nothing before "every" is
            // taken in.
            place.begin = wordBegin;
            place.everyWeek = every;
        }
        // At most one word after is taken in, and only when something stands behind the space.
        if (!companions.after.isEmpty() && place.end + 1 < size) {
            const qsizetype wordBegin = place.end + 1;
            // No further space means that this word is the last one and may still be unfinished.
            const qsizetype next = text.indexOf(space, wordBegin);
            const qsizetype wordEnd = next < 0 ? size : next;
            const QStringView word = QStringView(text).mid(wordBegin, wordEnd - wordBegin);
            if (isOneOf(companions.after, word)) {
                place.end = wordEnd;
            } else if (!allowAtEnd && next < 0 &&
                       std::any_of(companions.after.cbegin(), companions.after.cend(),
                                   [word](const QString &after) {
                                       return after.startsWith(word, Qt::CaseInsensitive);
                                   })) {
                // While typing, "samedi pro" may become "samedi prochain"; cutting "samedi" now
                // would leave "prochain" behind in the title.
                continue;
            }
        } else if (!companions.after.isEmpty() && !allowAtEnd && place.end + 1 == size) {
            continue; // nothing typed yet after the space
        }
        places.append(place);
    }
    return places;
}

} // namespace

// Reads the clock, the program's today and the user's defaults once, so that a calculation works
// with one set of values. shownDue is not filled in here.
SmartAddDateContext SmartAddDateContext::current()
{
    SmartAddDateContext context;
    context.now = Clock::currentDateTime();
    context.today = JVData::shared().today();
    const NewTaskDefaults defaults = NewTaskDefaults::read();
    context.defaultDueDays = defaults.dueDate;
    context.defaultDueTime = defaults.dueTimeText;
    context.contextualTime = JVUser::shared().boolValue(SettingsKey::v3NewTaskContextualTime);
    return context;
}

// The program's today when it is known, else the day of the clock, in local time.
QDate SmartAddDateContext::todayDate() const
{
    return (today ? *today : now).toLocalTime().date();
}

// Scans with the program's today, or the clock's while that is not known. The day matters only for
// deciding which code dates are real.
SmartAddReport SmartAdd::scan(const QString &text, bool allowAtEnd, const QList<QVariantMap> &rules)
{
    const QDateTime today = JVData::shared().today().value_or(Clock::currentDateTime());
    return scan(text, allowAtEnd, rules, today.toLocalTime().date());
}

// The first rule that finds a permitted place ends the scan, so the order of the rules is their
// priority. Incomplete rules, reserved ones and those without a match are passed over. The text
// and the rules are left unchanged; the report carries a copy of the rule.
SmartAddReport SmartAdd::scan(const QString &text, bool allowAtEnd, const QList<QVariantMap> &rules,
                              const QDate &today)
{
    for (const QVariantMap &rule : rules) {
        const std::optional<SmartAddRuleType> type = SmartAddRule::type(rule);
        const std::optional<SmartAddResultType> resultType = SmartAddRule::resultType(rule);
        const std::optional<SmartAddPlaceType> place = SmartAddRule::placeType(rule);
        if (!type || !resultType || !place)
            continue;
        const QString word = SmartAddRule::word(rule);
        // A rule without a word would cut nothing and match again and again.
        if (word.trimmed().isEmpty())
            continue;
        QString m;
        QString matched;
        switch (*type) {
        case SmartAddRuleType::wordRule:
            // `matched` stays empty for a word rule, as the rule itself already says what the word
            // means.
            m = word.toLower();
            break;
        case SmartAddRuleType::codeRule: {
            const std::optional<QString> found = codeMatch(*resultType, word, text, today);
            if (!found)
                continue;
            m = matched = *found;
            break;
        }
        case SmartAddRuleType::prefixRule: {
            // A prefix has a meaning only for a list or a tag; with another result the rule is
            // ignored.
            if (*resultType != SmartAddResultType::toList &&
                *resultType != SmartAddResultType::tagToNotes)
                continue;
            const std::optional<QString> found = prefixMatch(word, text);
            if (!found)
                continue;
            m = matched = *found;
            break;
        }
        case SmartAddRuleType::reservedRule:
            continue;
        }

        // Placement compares without regard to case, and the two apostrophes as one, on the text
        // as it stands (lower-casing can change the length of a text); what is cut is the text's
        // own characters.
        const QList<Place> places = placesOf(foldedApostrophes(text), foldedApostrophes(m),
                                             companionsOf(*type, *resultType, word), allowAtEnd);
        const bool anywhere = *place == SmartAddPlaceType::anywhere;
        const bool middleAllowed = anywhere || *place == SmartAddPlaceType::inMiddle;
        const bool startAllowed = anywhere || *place == SmartAddPlaceType::atStart;
        // A word at the very end may still grow, as "mar" does into "march", so it counts only
        // when the caller allows it.
        const bool endAllowed = (anywhere || *place == SmartAddPlaceType::atEnd) && allowAtEnd;
        std::optional<Place> middle;
        std::optional<Place> start;
        std::optional<Place> end;
        // A place that fills the whole text has no space on either side and fits none of the
        // three: a title that is only "tomorrow" is not cut. In the middle the first place is
        // kept, at the start and the end the last one.
        for (const Place &at : places) {
            const bool spaceBefore = at.begin > 0;
            const bool spaceAfter = at.end < text.size();
            if (middleAllowed && spaceBefore && spaceAfter && !middle)
                middle = at;
            if (startAllowed && !spaceBefore && spaceAfter)
                start = at;
            if (endAllowed && spaceBefore && !spaceAfter)
                end = at;
        }
        QString form;
        std::optional<Place> chosen;
        // The end wins over the start, and the start over the middle.
        if (end) {
            chosen = end;
            // The space before goes with the word. In "Call Tom on Friday" the place 9 to 18 gives
            // ten characters from 8, " on Friday", and leaves "Call Tom".
            form = text.mid(end->begin - 1, end->end - end->begin + 1);
        } else if (start) {
            chosen = start;
            // At the start the space after the word goes with it, so the rest does not begin with
            // a space.
            form = text.mid(0, start->end + 1);
        } else if (middle) {
            chosen = middle;
            // Both spaces are in the cut text here, so whoever removes it has to put one back to
            // keep the neighbouring words apart.
            form = text.mid(middle->begin - 1, middle->end - middle->begin + 2);
        }
        if (!chosen)
            continue;
        // For a word rule the cut text is reported in lower case; code and prefix rules report it
        // as typed.
        if (*type == SmartAddRuleType::wordRule)
            form = form.toLower();
        QVariantMap reported = rule;
        // This mark is what repeatOf looks for later; it is set on the copy, so the rule in the
        // list does not start to repeat.
        if (chosen->everyWeek)
            reported.insert(QStringLiteral("repeat"), QStringLiteral("Week"));
        // The third value tells whether a place between spaces was found at all, even when the end
        // or the start was the one cut.
        return SmartAddReport{form, reported, middle.has_value(), matched, true};
    }
    return SmartAddReport{};
}

// Reads a date without a year as its next occurrence, with today itself still counting. Gives none
// when the text does not fit the code or the day does not exist in today's year: "29/2" is none in
// a year without a leap day.
std::optional<QDate> SmartAdd::dayOfDateCode(const QString &code, const QString &value,
                                             const QDate &today)
{
    if (!today.isValid())
        return std::nullopt;
    if (SmartAddRule::wordDateCodes().contains(code)) {
        // A day, an optional full stop, one space and a month's name ("3. März", "12 mars"),
        // or the month's name, one space and the day ("March 12").
        static const QRegularExpression shape(QStringLiteral("^(\\d{1,2})(\\.?) (.+)$"),
                                              QRegularExpression::UseUnicodePropertiesOption);
        static const QRegularExpression monthFirst(QStringLiteral("^(.+) (\\d{1,2})$"),
                                                   QRegularExpression::UseUnicodePropertiesOption);
        int month = 0;
        int dayOfMonth = 0;
        if (code == QLatin1String("MMMM d")) {
            const QRegularExpressionMatch parts = monthFirst.match(value);
            if (!parts.hasMatch())
                return std::nullopt;
            month = monthNames().value(parts.captured(1).toLower(), 0);
            dayOfMonth = parts.captured(2).toInt();
        } else {
            // The full stop has to agree with the code: "3. März" belongs to "d. MMMM" only and "3
            // März" to "d MMMM" only.
            const QRegularExpressionMatch parts = shape.match(value);
            if (!parts.hasMatch() ||
                parts.captured(2).isEmpty() != (code == QLatin1String("d MMMM")))
                return std::nullopt;
            month = monthNames().value(parts.captured(3).toLower(), 0);
            dayOfMonth = parts.captured(1).toInt();
        }
        QDate day(today.year(), month, dayOfMonth);
        // An unknown month name was read as 0, which is no month.
        if (month == 0 || !day.isValid())
            return std::nullopt;
        // On 10 March, "3. März" is 3 March of next year, while "12 mars" is still this year's.
        if (day < today)
            day = day.addYears(1);
        return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
    }
    if (!SmartAddRule::dateCodes().contains(code))
        return std::nullopt;
    // The separator is taken from the code: the second character of "M/dd", the third of "dd/M".
    // The check above makes sure the code is a known one before it is indexed.
    const QChar separator = code.startsWith(QLatin1Char('M')) ? code.at(1) : code.at(2);
    const QStringList parts = value.split(separator);
    if (parts.size() != 2)
        return std::nullopt;
    bool firstOk = false;
    bool secondOk = false;
    const int first = parts.at(0).toInt(&firstOk, 10);
    const int second = parts.at(1).toInt(&secondOk, 10);
    if (!firstOk || !secondOk)
        return std::nullopt;
    const bool monthFirst = code.startsWith(QLatin1Char('M'));
    // "12/25" under "M/dd" gives month 12 and day 25; "25/12" under "dd/M" gives the same day with
    // the parts exchanged.
    QDate day(today.year(), monthFirst ? first : second, monthFirst ? second : first);
    if (!day.isValid())
        return std::nullopt;
    if (day < today)
        day = day.addYears(1);
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

std::optional<QTime> SmartAdd::timeOfTimeCode(const QString &code, const QString &value)
{
    // The codes without words are read by the formatter; only the notations with "h" or "Uhr" are
    // read here.
    if (!SmartAddRule::wordTimeCodes().contains(code))
        return JVFormatter::timeFromSmartAddCode(code, value);
    // "9h", "9h30" or "9 Uhr", "9:30 Uhr", "9.30 Uhr": the hour, then the minutes if any.
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{1,2})(?:h(\\d{2})?| uhr|[:.](\\d{2}) uhr)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch parts = shape.match(value);
    if (!parts.hasMatch())
        return std::nullopt;
    // True when notation and text disagree: "9 Uhr" under "H'h'mm" makes both sides true, "9h"
    // under "H 'Uhr'" makes both false. Either way there is no time.
    if ((code == QLatin1String("H'h'mm")) ==
        value.contains(QLatin1String("uhr"), Qt::CaseInsensitive))
        return std::nullopt;
    // The minutes are in the second group for "9h30" and in the third for "9.30 Uhr"; "9h" has
    // neither and means 9:00.
    const QString minutes = parts.captured(2).isEmpty() ? parts.captured(3) : parts.captured(2);
    const QTime time(parts.captured(1).toInt(), minutes.isEmpty() ? 0 : minutes.toInt());
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

// Joins a found day with a time. A time already there comes first, then the user's default due
// time; without either the result is the start of the day. Only the default time can be moved on
// because it has passed.
std::optional<QDateTime>
SmartAdd::dueDateWithDefaultTime(const std::optional<QDateTime> &timeSource,
                                 const std::optional<QDate> &day, const QDateTime &reference,
                                 const SmartAddDateContext &context)
{
    if (!day || !day->isValid())
        return std::nullopt;
    // A task due at 16:00 that is moved to another day stays at 16:00, even if that is already
    // past.
    if (timeSource)
        return onDay(*day, timeSource->toLocalTime().time());
    const QDateTime bare = day->startOfDay();
    // Without a default due date the default time is not used either.
    if (context.defaultDueDays == NewTaskDefaults::kNone)
        return bare;
    const std::optional<QTime> time = JVFormatter::timeFromHourString(context.defaultDueTime);
    if (!time)
        return bare;
    const QDateTime due = onDay(*day, *time);
    if (!due.isValid())
        return bare;
    // A default of "00:00" is never moved to a later hour, and neither is any time when the
    // contextual setting is off.
    if (!context.contextualTime || context.defaultDueTime == QLatin1String("00:00"))
        return due;
    const QDate currentDay = context.now.toLocalTime().date();
    const QDate referenceDay = reference.toLocalTime().date();
    // Compared by day first and then by minute, so a due time equal to the reference is not yet
    // past.
    const bool past = referenceDay > due.date() ||
                      (referenceDay == due.date() && minuteOfDay(due) < minuteOfDay(reference));
    // Only a task for today is moved. With a default of 09:00 and a reference of 14:20 today, the
    // due time becomes 15:00; at 23:20 the next hour is on another day, so 09:00 stays.
    if (due.date() != currentDay || !past)
        return due;
    // The next full hour, unless that is already tomorrow: a task for today stays on today.
    const QDateTime next = StoreDates::nextFullHour(reference);
    return next.isValid() && next.date() == due.date() ? next : due;
}

// The due date a found rule would give, worked out from the context alone. The time of shownDue is
// kept when a day is found, and its day when a time is found. Rules without a date or time give
// none.
std::optional<QDateTime> SmartAdd::smartAddDates(const QVariantMap &rule,
                                                 const SmartAddDateContext &context)
{
    const std::optional<SmartAddResultType> resultType = SmartAddRule::resultType(rule);
    if (!resultType)
        return std::nullopt;
    if (*resultType == SmartAddResultType::dueTime) {
        const std::optional<QTime> time = foundTime(rule);
        if (!time)
            return std::nullopt;
        const QDate day =
            context.shownDue ? context.shownDue->toLocalTime().date() : context.todayDate();
        return onDay(day, *time);
    }
    const std::optional<FoundDay> found = foundDay(*resultType, rule, context);
    if (!found)
        return std::nullopt;
    return dueDateWithDefaultTime(context.shownDue, found->day, found->reference, context);
}

// Gives a weekly repeat only for a weekday rule that scan marked because of a word such as
// "every"; a plain "Friday" gives none.
std::optional<calstore::RecurrenceRule> SmartAdd::repeatOf(const QVariantMap &rule)
{
    if (SmartAddRule::resultType(rule) != SmartAddResultType::weekday ||
        rule.value(QStringLiteral("repeat")).toString() != QLatin1String("Week"))
        return std::nullopt;
    calstore::RecurrenceRule weekly;
    // A frequency and an interval are all that is set; the rule itself names no weekday.
    weekly.frequency = 1;
    weekly.interval = 1;
    return weekly;
}

// Reads the due date from the item, so it has to run after the due date was changed. The start set
// here replaces the one the item had.
void SmartAdd::applyNewTaskDefaultStart(JVItem &item)
{
    const NewTaskDefaults defaults = NewTaskDefaults::read();
    // The start equals the due date unless the defaults below give an earlier one; 0 means no
    // date.
    qint64 start = item.dueDateInt;
    // The distance in days between the default start and the default due date. With a start of 1
    // and a due date of 3 it is -2, so a task due on Friday at 10:00 with a start time of 09:00
    // starts on Wednesday at 09:00.
    const qint64 offset = defaults.startDate - defaults.dueDate;
    if (defaults.startDate != NewTaskDefaults::kNone && defaults.startTime && offset != 0) {
        if (item.dueDateInt == 0) {
            start = 0;
        } else {
            const QDateTime due = fromReferenceSeconds(item.dueDateInt);
            const QDateTime candidate =
                StoreDates::addingTimeOfDay(StoreDates::startOfDay(due), *defaults.startTime)
                    .addDays(offset);
            // A start at or after the due date is not used; the start then stays equal to the due
            // date.
            if (candidate.isValid() && candidate < due)
                start = toReferenceSeconds(candidate);
        }
    }
    EditTransactionServices::shared().changeStartDateInt(item, start);
}

// Calls the report once, also when nothing was found; its last argument tells which it was.
void SmartAdd::smartAddScan(const QString &text, bool allowAtEnd, const QList<QVariantMap> &rules,
                            const Report &report)
{
    const SmartAddReport found = scan(text, allowAtEnd, rules);
    report(found.cutText, found.rule, found.foundBetweenSpaces, found.matchedText, found.found);
}

// Writes what a found rule means into the task. A rule whose date or time cannot be read changes
// nothing.
void SmartAdd::applySmartAddResults(const QVariantMap &rule, JVItem &item)
{
    const std::optional<SmartAddResultType> resultType = SmartAddRule::resultType(rule);
    if (!resultType)
        return;
    EditTransactionServices &edits = EditTransactionServices::shared();
    switch (*resultType) {
    case SmartAddResultType::dueTime: {
        const std::optional<QTime> time = foundTime(rule);
        if (!time)
            return;
        // A time alone keeps the day the task is due on; a task without a due date becomes due
        // today.
        const QDate day = item.dueDateInt != 0
                              ? fromReferenceSeconds(item.dueDateInt).toLocalTime().date()
                              : SmartAddDateContext::current().todayDate();
        edits.changeDueDate(item, onDay(day, *time), true, true);
        // The start is worked out from the new due date, so this comes after the change above.
        applyNewTaskDefaultStart(item);
        return;
    }
    case SmartAddResultType::dueDate:
    case SmartAddResultType::relativeDueDate:
    case SmartAddResultType::weekday: {
        const std::optional<FoundDay> found =
            foundDay(*resultType, rule, SmartAddDateContext::current());
        if (!found)
            return;
        applyNewTaskDefaultDue(found->day.startOfDay(), found->reference, item);
        // The repeat is set after the due date. Without a repeat word a recurrence the task
        // already has is left alone.
        if (const std::optional<calstore::RecurrenceRule> repeat = repeatOf(rule))
            edits.changeRecurrenceRule(item, repeat);
        return;
    }
    // The numbers run against the names: 9 is low, 5 is medium and 1 is high.
    case SmartAddResultType::lowPriority:
        edits.changePriority(item, 9);
        return;
    case SmartAddResultType::mediumPriority:
        edits.changePriority(item, 5);
        return;
    case SmartAddResultType::highPriority:
        edits.changePriority(item, 1);
        return;
    case SmartAddResultType::alertOn: {
        // Without a due date there is no moment for the alert.
        if (item.dueDateInt == 0)
            return;
        const qint64 alert = JVEvent::shared().alertDateForDueDate(
            true, false, item.hasTimeAlarm, false, fromReferenceSeconds(item.dueDateInt));
        // An alert date of 0 stands for none, and the task's alert then stays as it was.
        if (alert != 0)
            edits.changeAlertDate(item, fromReferenceSeconds(alert));
        return;
    }
    case SmartAddResultType::alertOff:
        // An empty date takes the alert away.
        edits.changeAlertDate(item, std::nullopt);
        return;
    // Nothing is changed here for a list or a tag; the report of the scan gives the caller the
    // matched text.
    case SmartAddResultType::toList:
    case SmartAddResultType::tagToNotes:
        return;
    }
}

// Makes the task due on the given day. `reference` is the moment that decides whether the default
// time has passed.
void SmartAdd::applyNewTaskDefaultDue(const QDateTime &day, const QDateTime &reference,
                                      JVItem &item)
{
    // The time of a due date the task already has goes before the default time; 0 means it has
    // none.
    const std::optional<QDateTime> timeSource =
        item.dueDateInt != 0 ? std::optional(fromReferenceSeconds(item.dueDateInt)) : std::nullopt;
    const std::optional<QDateTime> due = dueDateWithDefaultTime(
        timeSource, day.toLocalTime().date(), reference, SmartAddDateContext::current());
    if (!due)
        return;
    EditTransactionServices::shared().changeDueDate(item, *due, true, true);
    applyNewTaskDefaultStart(item);
}

} // namespace jv
