// SPDX-License-Identifier: GPL-3.0-or-later

// The quick-action record as the runner and the prompts read it: step types, the dates of the
// date steps, and the questions asked at run time.

#include "actions/JVQuickAction.h"

#include "actions/QuickActionValues.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/TagOrder.h"
#include "model/DateArithmetic.h"
#include "model/JVFormatter.h"
#include "model/ListDictionary.h"
#include "model/ModelUtils.h"
#include "platform/Clock.h"

#include <QCoreApplication>

namespace jv {

using namespace QuickActionValues;

// Reads quick-action records, which are plain variant maps with a list of steps under "actions",
// and turns them into dates, questions and answers. For a run that asks, expandPromptActions goes
// first: it rewrites ChoicePrompt steps as Prompt steps with detailType 8 and a "select" list, the
// only form that promptChoices and applyPromptSelection recognise. The chosen option is itself a
// step and takes the prompt's place. Records passed in stay unchanged; edited copies are returned,
// and unreadable values lead to None, an empty result or no value.
JVQuickAction::Type JVQuickAction::actionType(qint64 rawValue)
{
    // Checked before the cast, so that a number from a record cannot become a value outside the
    // enumeration: 0 and 27 pass, -1 and 28 give None.
    if (rawValue < 0 || rawValue > 27)
        return None;
    return static_cast<Type>(rawValue);
}

// A missing type and one out of range both come back as None, so callers need only one test to
// skip a step they cannot read.
JVQuickAction::Type JVQuickAction::typeOf(const QVariantMap &step)
{
    const std::optional<qint64> raw = intOf(step, "type");
    return raw ? actionType(*raw) : None;
}

// --- dates

namespace {

// Rebuilding the time from hour, minute and second sets the milliseconds to zero; the date and the
// time zone stay.
QDateTime withoutFraction(const QDateTime &date)
{
    QDateTime result = date;
    const QTime time = result.time();
    result.setTime(QTime(time.hour(), time.minute(), time.second()));
    return result;
}

QDateTime atTimeOfDay(const QDate &day, int hour, int minute, int second = 0)
{
    return localWallClockMoment(day, QTime(hour, minute, second));
}

} // namespace

// detailType picks the rule: 0 to 3 are times near now, 4 to 13 a coming weekday or month start,
// 101 and up an offset by "number". Negative values and 14 to 100 give no date, as does a step
// that lacks the value its rule reads.
std::optional<QDateTime> JVQuickAction::dateForAction(const QVariantMap &step,
                                                      const std::optional<QDateTime> &baseIn)
{
    const std::optional<qint64> detail = intOf(step, "detailType");
    if (!detail)
        return std::nullopt;
    const qint64 detailType = *detail;
    // Read once, so that every comparison in this call is against the same moment, even around
    // midnight.
    const QDateTime now = Clock::currentDateTime().toLocalTime();
    const QDateTime startOfToday = now.date().startOfDay();
    // An invalid base counts as no base, and a valid one is made local here because its hour and
    // minute are read directly below.
    const std::optional<QDateTime> base = baseIn && baseIn->isValid()
                                              ? std::optional<QDateTime>(baseIn->toLocalTime())
                                              : std::nullopt;
    JVData &data = JVData::shared();

    if (detailType == 0) {
        // Only the time of day is taken from the base: one of 3 May 14:30, run on 10 May, gives 10
        // May 14:30.
        const std::optional<QDateTime> d = base ? base : data.newTaskDefaultDueDate();
        if (!d || !d->isValid())
            return std::nullopt;
        const QTime time = d->toLocalTime().time();
        return atTimeOfDay(now.date(), time.hour(), time.minute(), time.second());
    }
    if (detailType == 1) {
        const std::optional<QString> text = textOf(step, "text");
        if (!text)
            return std::nullopt;
        const std::optional<QTime> time = JVFormatter::timeFromHourString(*text);
        // Text with spaces around it is refused even when the formatter can read a time from it.
        if (!time || text->trimmed() != *text)
            return std::nullopt;
        const bool simple = boolOf(step, "simple").value_or(false);
        const QDateTime d = base ? *base : now;
        const QDateTime candidate = atTimeOfDay(d.date(), time->hour(), time->minute());
        // A simple step keeps the base's day even when that is past. Otherwise a past moment moves
        // to today, or to tomorrow when today's is past too: base 1 May, text 9:00, now 10 May
        // 10:00 gives 11 May 9:00.
        if (simple || candidate >= now)
            return candidate;
        const std::optional<QDateTime> &today = data.today();
        if (!today || !today->isValid())
            return candidate;
        const QDateTime n = today->toLocalTime().addSecs(time->hour() * 3600 + time->minute() * 60);
        if (!n.isValid())
            return candidate;
        return n >= now ? n : n.addDays(1);
    }
    if (detailType == 2)
        return now;
    if (detailType == 3)
        return atTimeOfDay(now.date(), now.time().hour(), 0).addSecs(3600);
    if (detailType >= 4 && detailType <= 13) {
        const std::optional<QDateTime> r0 = base ? base : data.newTaskDefaultDueDate();
        if (!r0 || !r0->isValid())
            return std::nullopt;
        const QDateTime r = r0->toLocalTime();
        // Taken from the base alone: the time of a default due date is not added to the month
        // results below.
        const int h = base ? base->time().hour() : 0;
        const int m = base ? base->time().minute() : 0;
        // A day already past is raised to today, keeping its hour and minute, so the search does
        // not start in the past.
        const QDate day = r < startOfToday ? startOfToday.date() : r.date();
        const QDateTime start = atTimeOfDay(day, r.time().hour(), r.time().minute());
        // 4 to 10 become the weekday numbers 1 to 7.
        if (detailType <= 10)
            return data.nextDateWithWeekday(start, int(detailType - 3));
        if (detailType == 11)
            return data.nextWeekdayDate(start);
        std::optional<QDateTime> first;
        if (detailType == 12) {
            // Going to the month's start before adding a month avoids the clamping of addMonths,
            // which takes 31 January to the last day of February.
            const std::optional<QDateTime> monthStart = data.monthStartDate(start, false);
            if (monthStart)
                first = monthStart->toLocalTime().addMonths(1);
        } else {
            first = data.nextMonthFirstWeekday(start);
        }
        if (!first || !first->isValid())
            return std::nullopt;
        // Puts the base's time onto the day found: 9:30 adds 34200 seconds. With no base, or one
        // at midnight, the date is returned as it was calculated.
        if (h != 0 || m != 0)
            return first->addSecs(h * 3600 + m * 60);
        return first;
    }
    if (detailType < 101)
        return std::nullopt;

    const std::optional<qint64> number = intOf(step, "number");
    if (!number)
        return std::nullopt;
    // From 102 to 110 the even numbers subtract and the odd ones add; above 110 the number is
    // added whatever its parity.
    const bool minus = detailType <= 110 && detailType % 2 == 0;
    // The smallest 64-bit number has no positive counterpart, so negating it would overflow.
    if (minus && *number == std::numeric_limits<qint64>::min())
        return std::nullopt;
    const qint64 n = minus ? -*number : *number;
    const bool dayChoice = detailType >= 105;
    const bool simple = boolOf(step, "simple").value_or(false);
    QDateTime r;
    // Chooses where counting starts. A past base is kept only for a simple step; otherwise minutes
    // and hours count from now, and days and longer from today at the base's time. With base 1 May
    // 9:30 on 10 May, two days on (105) is 12 May 9:30.
    if (!base) {
        r = dayChoice ? startOfToday : now;
    } else if (simple || *base >= startOfToday) {
        r = *base;
    } else if (!dayChoice) {
        r = now;
    } else {
        r = startOfToday;
        const QTime time = base->time();
        if (time.hour() != 0 || time.minute() != 0)
            r = atTimeOfDay(startOfToday.date(), time.hour(), time.minute());
    }
    QDateTime sum;
    switch (detailType) {
    case 103:
    case 104:
        sum = r.addSecs(n * 3600);
        break;
    case 105:
    case 106:
        sum = r.addDays(n);
        break;
    case 107:
    case 108:
        sum = r.addDays(n * 7);
        break;
    case 109:
    case 110:
        // Checked before the conversion to int, which could otherwise cut the number short; the
        // limit is 10,000 years either way.
        if (n > 120000 || n < -120000)
            return std::nullopt;
        sum = r.addMonths(int(n));
        break;
    // Minutes, for 101, 102 and whatever lies above 110: 15 adds 900 seconds.
    default:
        sum = r.addSecs(n * 60);
        break;
    }
    if (!sum.isValid())
        return std::nullopt;
    // A sum counted from now carries the clock's milliseconds, which are dropped here.
    return withoutFraction(sum);
}

// --- questions

QVariantMap JVQuickAction::expandPromptActions(const QVariantMap &quickAction, const List *list)
{
    const std::optional<QList<QVariantMap>> steps = stepsOf(quickAction, "actions");
    if (!steps)
        return quickAction;
    QVariantList expanded;
    for (const QVariantMap &step : *steps) {
        if (step.isEmpty())
            continue;
        const Type type = typeOf(step);
        // Empty and unreadable steps are left out of the result, so it can hold fewer steps than
        // the record.
        if (type == None)
            continue;
        if (type != ChoicePrompt) {
            expanded.append(step);
            continue;
        }
        const std::optional<qint64> detail = intOf(step, "detailType");
        if (!detail || (*detail != 0 && *detail != 1 && *detail != 10))
            continue;
        QVariantList options;
        if (*detail == 10) {
            for (const QString &identifier : reminderCalendarIdentifiers(list)) {
                // Each option is a complete step, so applyPromptSelection can put it in the
                // prompt's place as it is.
                options.append(QVariantMap{{QStringLiteral("type"), qlonglong(ListStep)},
                                           {QStringLiteral("detailType"), qlonglong(1)},
                                           {QStringLiteral("textArray"), QStringList{identifier}}});
            }
        } else {
            const QStringList tags = TagOrder::tagsForList(list);
            for (const QString &tag : tags) {
                options.append(QVariantMap{{QStringLiteral("type"), qlonglong(Tag)},
                                           {QStringLiteral("text"), tag}});
            }
            // Detail 0 places a ClearTags step with all the offered tags ahead of the prompt, so
            // that in step order it comes before the chosen tag. Detail 1 offers the same tags
            // without it.
            if (*detail == 0) {
                expanded.append(QVariantMap{{QStringLiteral("type"), qlonglong(ClearTags)},
                                            {QStringLiteral("textArray"), tags}});
            }
        }
        expanded.append(QVariantMap{{QStringLiteral("type"), qlonglong(Prompt)},
                                    {QStringLiteral("detailType"), qlonglong(8)},
                                    {QStringLiteral("select"), options}});
    }
    QVariantMap result = quickAction;
    result.insert(QStringLiteral("actions"), expanded);
    return result;
}

// The first Prompt step alone decides the question, and an unknown or missing detailType leaves it
// empty.
JVQuickAction::PromptQuestion JVQuickAction::promptText(const QVariantMap &quickAction)
{
    const QList<QVariantMap> steps = stepsOf(quickAction, "actions").value_or(QList<QVariantMap>());
    if (steps.isEmpty())
        return {};
    PromptQuestion question;
    for (const QVariantMap &step : steps) {
        if (typeOf(step) != Prompt)
            continue;
        const qint64 detail = intOf(step, "detailType").value_or(-1);
        switch (detail) {
        case 0:
            question = {AskText, localized("Title")};
            break;
        case 1:
            question = {AskText, localized("Notes")};
            break;
        case 2:
            question = {AskText, localized("Subtask")};
            break;
        case 3:
            question = {AskNumber, QStringLiteral("+") + localized("Minutes")};
            break;
        case 4:
            question = {AskNumber, QStringLiteral("+") + localized("Hours")};
            break;
        case 5:
            question = {AskNumber, QStringLiteral("+") + localized("Days")};
            break;
        case 6:
            question = {AskNumber, localized("Snooze")};
            break;
        case 7:
            question = {AskNumber, localized("Snooze") + QStringLiteral(" (") + localized("Hours") +
                                       QStringLiteral(")")};
            break;
        case 8:
            question = {AskChoice, localized("Select")};
            break;
        default:
            question = {};
            break;
        }
        break;
    }
    const std::optional<QString> title = textOf(quickAction, "title");
    // The record's own title replaces the wording only when it has a single step; the kind of
    // answer asked for stays.
    if (steps.size() == 1 && title && !title->isEmpty())
        question.text = *title;
    return question;
}

// An empty selection returns the record with its prompts still in place. Otherwise the one
// selection replaces every Prompt step with detailType 8, and the other steps keep their order.
QVariantMap JVQuickAction::applyPromptSelection(const QVariantMap &quickAction,
                                                const QVariantMap &selection)
{
    if (selection.isEmpty())
        return quickAction;
    QVariantList steps;
    const std::optional<QList<QVariantMap>> readable = stepsOf(quickAction, "actions");
    for (const QVariantMap &step : readable.value_or(QList<QVariantMap>())) {
        if (typeOf(step) == Prompt && intOf(step, "detailType") == 8)
            steps.append(selection);
        else
            steps.append(step);
    }
    QVariantMap result = quickAction;
    result.insert(QStringLiteral("actions"), steps);
    return result;
}

QList<QVariantMap> JVQuickAction::promptChoices(const QVariantMap &quickAction)
{
    QList<QVariantMap> choices;
    for (const QVariantMap &step : stepsOf(quickAction, "actions").value_or(QList<QVariantMap>())) {
        if (typeOf(step) != Prompt || intOf(step, "detailType") != 8)
            continue;
        // A later prompt with a readable list replaces the choices of an earlier one; the lists
        // are not joined.
        if (const std::optional<QList<QVariantMap>> select = stepsOf(step, "select"))
            choices = *select;
    }
    return choices;
}

QString JVQuickAction::choiceTitle(const QVariantMap &option, const JVItem *context)
{
    const ActionDescription description = actionDescription(option, false, context);
    const std::optional<QString> text = textOf(option, "text");
    if (typeOf(option) == Location && text &&
        (*text == QLatin1String("current0") || *text == QLatin1String("current1")))
        return description.fullText;
    return description.shortText;
}

// 1000 hands back the text, even when empty, and 1001 gives a default outcome. Any other response
// gives no value, so the caller can tell it from both.
std::optional<JVQuickAction::PromptOutcome>
JVQuickAction::promptAlertTextCompletion(int response, const QString &text)
{
    if (response == 1000)
        return PromptOutcome{text, true, {}};
    if (response == 1001)
        return PromptOutcome{};
    return std::nullopt;
}

JVQuickAction::PromptOutcome
JVQuickAction::promptAlertChoiceCompletion(int response, int cancelCode,
                                           const QList<QVariantMap> &options)
{
    // Responses count the options from 1000, so 1002 is the third. Widened before the subtraction,
    // so that a very low response cannot overflow.
    const qsizetype index = qsizetype(response) - 1000;
    if (response != cancelCode && index >= 0 && index < options.size())
        return PromptOutcome{QString(), true, options.at(index)};
    return PromptOutcome{};
}

std::optional<QVariantMap> JVQuickAction::quickActionWithIdentifier(const QString &identifier)
{
    // Without this an empty identifier would match a record whose own identifier is empty.
    if (identifier.isEmpty())
        return std::nullopt;
    for (const QVariantMap &quickAction : JVDB::shared().quickActions()) {
        if (textOf(quickAction, "identifier") == identifier)
            return quickAction;
    }
    return std::nullopt;
}

QString JVQuickAction::targetsText(const QList<JVItem> &targets)
{
    if (targets.isEmpty())
        return QString();
    if (targets.size() == 1)
        return targets.first().title;
    return QCoreApplication::translate("Jorvane", "%1 Selected").arg(targets.size());
}

// --- shared pieces

qsizetype JVQuickAction::tagPosition(const QString &text, const QString &tag)
{
    // indexOf finds an empty string at position 0, which would read as a tag at the start of the
    // text.
    if (tag.isEmpty())
        return -1;
    return text.indexOf(tag, 0, Qt::CaseInsensitive);
}

// Looks at the character after the tag: "#work" stands alone in "#work now" and at the end of the
// text, but not in "#workshop".
bool JVQuickAction::tagStandsAlone(const QString &text, const QString &tag)
{
    const qsizetype position = tagPosition(text, tag);
    if (position < 0)
        return false;
    const qsizetype end = position + tag.size();
    if (end >= text.size())
        return true;
    const QChar next = text.at(end);
    return next == QLatin1Char(' ') || next == QLatin1Char('\n') || next == QLatin1Char('\r');
}

// Takes an optional sign and ASCII digits, nothing else: "+5" gives 5, while "-", "5 " and "1.5"
// give no value. The digits are checked by hand because toLongLong would accept surrounding
// spaces.
std::optional<qint64> JVQuickAction::wholeNumber(const QString &answer)
{
    if (answer.isEmpty())
        return std::nullopt;
    qsizetype digitsFrom = 0;
    if (answer.at(0) == QLatin1Char('+') || answer.at(0) == QLatin1Char('-'))
        digitsFrom = 1;
    if (digitsFrom >= answer.size())
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < answer.size(); ++i) {
        const char16_t c = answer.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = answer.toLongLong(&ok, 10);
    // Reached by digits that do not fit 64 bits, such as 9223372036854775808.
    if (!ok)
        return std::nullopt;
    return value;
}

QVariantMap JVQuickAction::recurrenceKeys(const QVariantMap &ruleDictionary)
{
    QVariantMap keys = ruleDictionary;
    // These keys are taken out of a copy, so the caller's dictionary still has them.
    for (const char *perItem : {"after", "clearNotes", "offsetType", "offsetNumber"})
        keys.remove(QLatin1String(perItem));
    return keys;
}

} // namespace jv
