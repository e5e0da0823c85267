// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/RecurrenceRuleIcal.h"

#include <QList>

namespace jv::calstore::ics {

namespace {

// The position is the record's frequency number, 0 for DAILY to 3 for YEARLY. Reading and writing
// both index this table, so its order must not change.
const char *const kFrequencies[] = {"DAILY", "WEEKLY", "MONTHLY", "YEARLY"};
// The position plus one is dayOfTheWeek: SU is 1, SA is 7.
const char *const kWeekdays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// The parts the record models; everything else in a source RRULE is carried over.
bool isModelledPart(const QByteArray &key)
{
    static const QList<QByteArray> modelled = {"FREQ",    "INTERVAL",   "COUNT",     "UNTIL",
                                               "BYDAY",   "BYMONTHDAY", "BYYEARDAY", "BYWEEKNO",
                                               "BYMONTH", "BYSETPOS"};
    return modelled.contains(key);
}

// Entries that are no integer are skipped and the range is not checked: "1,x,-40" gives 1 and -40.
// An empty value gives an empty list.
QList<int> numberList(const QByteArray &value)
{
    QList<int> numbers;
    for (const QByteArray &entry : value.split(',')) {
        bool ok = false;
        const int n = entry.trimmed().toInt(&ok);
        if (ok)
            numbers.append(n);
    }
    return numbers;
}

QList<RecurrenceDayOfWeek> dayList(const QByteArray &value)
{
    QList<RecurrenceDayOfWeek> days;
    for (const QByteArray &rawEntry : value.split(',')) {
        const QByteArray entry = rawEntry.trimmed().toUpper();
        if (entry.size() < 2)
            continue;
        // The last two letters name the day and whatever stands before them is the week number:
        // "-1FR" gives day 6 with week -1, "MO" gives day 2 with week 0, which stands for no
        // number.
        const QByteArray dayName = entry.right(2);
        int day = 0;
        for (int i = 0; i < 7; ++i) {
            if (dayName == kWeekdays[i])
                day = i + 1;
        }
        // An unknown day name drops this entry only; the rest of the list is still read.
        if (day == 0)
            continue;
        const QByteArray numberText = entry.left(entry.size() - 2);
        int weekNumber = 0;
        if (!numberText.isEmpty()) {
            bool ok = false;
            weekNumber = numberText.toInt(&ok);
            if (!ok)
                continue;
        }
        days.append(RecurrenceDayOfWeek{day, weekNumber});
    }
    return days;
}

QByteArray joinNumbers(const QList<int> &numbers)
{
    QByteArray out;
    for (int n : numbers) {
        if (!out.isEmpty())
            out += ',';
        out += QByteArray::number(n);
    }
    return out;
}

QByteArray joinDays(const QList<RecurrenceDayOfWeek> &days)
{
    QByteArray out;
    for (const RecurrenceDayOfWeek &day : days) {
        // A weekday outside 1..7 has no written form.
        if (day.dayOfTheWeek < 1 || day.dayOfTheWeek > 7)
            continue;
        if (!out.isEmpty())
            out += ',';
        if (day.weekNumber != 0)
            out += QByteArray::number(day.weekNumber);
        out += kWeekdays[day.dayOfTheWeek - 1];
    }
    return out;
}

// A date-only or UTC value is taken as written. Text that cannot be parsed gives nullopt, which
// leaves the rule without an end date.
std::optional<QDateTime> untilMoment(const QByteArray &text, const RecurrenceStart &start)
{
    std::optional<TimeValue> value = parseTimeText(text);
    if (!value)
        return std::nullopt;
    if (!value->dateOnly && value->zone.kind != ZoneRef::Kind::Utc)
        value->zone = start.zone; // a floating UNTIL is in the series' zone
    return value->moment();
}

} // namespace

QByteArray untilText(const QDateTime &end, const RecurrenceStart &start)
{
    TimeValue value;
    if (start.dateOnly) {
        value.dateOnly = true;
        // The date is that of the system's local time: an end at 23:00 UTC on 1 March gives 2
        // March on a machine two hours ahead of UTC.
        value.date = end.toLocalTime().date();
        value.time = QTime(0, 0);
        return timeText(value);
    }
    if (start.zone.kind == ZoneRef::Kind::Floating) {
        const QDateTime local = end.toLocalTime();
        value.date = local.date();
        value.time = local.time();
        return timeText(value);
    }
    // A start with a zone of its own, or in UTC, gets the same moment written in UTC.
    const QDateTime utc = end.toUTC();
    value.date = utc.date();
    value.time = utc.time();
    value.zone.kind = ZoneRef::Kind::Utc;
    return timeText(value);
}

std::optional<RecurrenceRule> recurrenceRuleFromRRule(const QByteArray &value,
                                                      const RecurrenceStart &start)
{
    RecurrenceRule rule;
    // The whole text is kept, because rruleFromRecurrenceRule takes the parts without a field in
    // the record from here.
    rule.sourceText = QString::fromUtf8(value.trimmed());
    // Needed as a separate flag: frequency 0 means DAILY, so the number cannot tell a missing or
    // unknown FREQ from a daily rule.
    bool haveFrequency = false;
    std::optional<int> count;
    std::optional<QDateTime> until;
    for (const QByteArray &part : value.trimmed().split(';')) {
        const qsizetype equals = part.indexOf('=');
        // A piece without an equals sign, such as the empty one after a trailing semicolon, is
        // passed over.
        if (equals < 0)
            continue;
        const QByteArray key = part.left(equals).trimmed().toUpper();
        const QByteArray text = part.mid(equals + 1).trimmed();
        if (key == "FREQ") {
            for (int i = 0; i < 4; ++i) {
                if (text.toUpper() == kFrequencies[i]) {
                    rule.frequency = i;
                    haveFrequency = true;
                }
            }
        } else if (key == "INTERVAL") {
            bool ok = false;
            const int interval = text.toInt(&ok);
            if (ok)
                rule.interval = interval;
        } else if (key == "COUNT") {
            bool ok = false;
            const int n = text.toInt(&ok);
            if (ok)
                count = n;
        } else if (key == "UNTIL") {
            until = untilMoment(text, start);
        } else if (key == "BYDAY") {
            // A list part that is present but holds no usable entry becomes an empty list, not an
            // absent one; when written it is left out either way.
            rule.daysOfTheWeek = dayList(text);
        } else if (key == "BYMONTHDAY") {
            rule.daysOfTheMonth = numberList(text);
        } else if (key == "BYYEARDAY") {
            rule.daysOfTheYear = numberList(text);
        } else if (key == "BYWEEKNO") {
            rule.weeksOfTheYear = numberList(text);
        } else if (key == "BYMONTH") {
            rule.monthsOfTheYear = numberList(text);
        } else if (key == "BYSETPOS") {
            rule.setPositions = numberList(text);
        }
    }
    if (!haveFrequency)
        return std::nullopt;
    // A count wins over an end date when a file has both.
    if (count)
        rule.recurrenceEnd = RecurrenceEnd{std::nullopt, *count};
    else if (until)
        rule.recurrenceEnd = RecurrenceEnd{until, 0};
    return rule;
}

// Modelled parts come from the record's fields in a fixed order, then the leftovers of the source
// text. A weekly rule with interval 2 on days 2 and 4, whose source text has WKST=SU, gives
// "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;WKST=SU".
std::optional<QByteArray> rruleFromRecurrenceRule(const RecurrenceRule &rule,
                                                  const RecurrenceStart &start)
{
    if (rule.frequency < 0 || rule.frequency > 3)
        return std::nullopt;
    QByteArray out = QByteArray("FREQ=") + kFrequencies[rule.frequency];
    auto add = [&](const char *key, const QByteArray &text) {
        out += ';' + QByteArray(key) + '=' + text;
    };

    // An RRULE without INTERVAL means 1, so 1 is not written.
    if (rule.interval != 1)
        add("INTERVAL", QByteArray::number(rule.interval));
    // RRULE allows only one of UNTIL and COUNT. Here a valid end date goes first and the count is
    // used only without one.
    if (rule.recurrenceEnd) {
        if (rule.recurrenceEnd->endDate && rule.recurrenceEnd->endDate->isValid())
            add("UNTIL", untilText(*rule.recurrenceEnd->endDate, start));
        else if (rule.recurrenceEnd->occurrenceCount > 0)
            add("COUNT", QByteArray::number(rule.recurrenceEnd->occurrenceCount));
    }
    // An empty list has no valid written form ("BYDAY=" breaks other clients): it is left out,
    // which reads back as an absent list.
    if (rule.daysOfTheWeek && !joinDays(*rule.daysOfTheWeek).isEmpty())
        add("BYDAY", joinDays(*rule.daysOfTheWeek));
    const std::pair<const char *, const std::optional<QList<int>> *> lists[] = {
        {"BYMONTHDAY", &rule.daysOfTheMonth},
        {"BYYEARDAY", &rule.daysOfTheYear},
        {"BYWEEKNO", &rule.weeksOfTheYear},
        {"BYMONTH", &rule.monthsOfTheYear},
        {"BYSETPOS", &rule.setPositions}};
    for (const auto &[key, list] : lists) {
        if (*list && !(*list)->isEmpty())
            add(key, joinNumbers(**list));
    }

    // Modelled parts of the source text are skipped, as the fields above have already spoken for
    // them: copying them would write a part twice or bring back a value the caller removed.
    for (const QByteArray &part : rule.sourceText.toUtf8().split(';')) {
        const qsizetype equals = part.indexOf('=');
        if (equals <= 0)
            continue;
        // The key is compared in upper case, but the part is written in its own spelling.
        if (!isModelledPart(part.left(equals).trimmed().toUpper()))
            out += ';' + part.trimmed();
    }
    return out;
}

} // namespace jv::calstore::ics
