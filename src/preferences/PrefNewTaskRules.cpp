// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefNewTaskRules.h"

#include "editors/RelativeDays.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "platform/DateFormatter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

namespace jv::PrefNewTaskRules {

namespace {

// Holds the default start and due dates of new tasks as a map of day offsets and "HH:mm" texts,
// and turns them into the summaries shown in the tab. Callers load the map with `read`, change it
// in place with the selected and cleared functions, and store it with `write`; the changing
// functions save nothing themselves. Times are parsed to minutes of the day to be compared and
// formatted back to be stored. Choosing one date adjusts the other so that the start does not come
// after the due date.
QString tr(const char *text)
{
    return QCoreApplication::translate("PrefNewTaskRules", text);
}

const QString kStartDate = QStringLiteral("startDate");
const QString kStartTime = QStringLiteral("startTime");
const QString kDueDate = QStringLiteral("dueDate");
const QString kDueTime = QStringLiteral("dueTime");

// A missing or non-numeric field counts as no date. The `ok` flag is needed because a failed
// conversion yields 0, which is a valid day offset.
int day(const QVariantMap &defaults, const QString &field)
{
    bool ok = false;
    const int value = defaults.value(field).toInt(&ok);
    return ok ? value : kNoDate;
}

} // namespace

// Both fields need two digits and must be in range: "09:05" gives 545 and "23:59" gives 1439,
// while "9:05" and "24:00" give none.
std::optional<int> minutesOfDay(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^([01][0-9]|2[0-3]):([0-5][0-9])$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt() * 60 + match.captured(2).toInt();
}

// Expects 0 to 1439; 545 gives "09:05". Outside that range the `QTime` is invalid and the text
// comes out empty.
QString timeString(int minutes)
{
    return QTime(minutes / 60, minutes % 60).toString(QStringLiteral("HH:mm"));
}

QVariantMap read()
{
    QVariantMap defaults = JVUser::shared().dictionary(SettingsKey::jvNewTaskDefault);
    const QVariantMap registered = {{QStringLiteral("list"), QString()},
                                    {kStartDate, kNoDate},
                                    {kStartTime, QString()},
                                    {kDueDate, kNoDate},
                                    {kDueTime, QString()},
                                    {QStringLiteral("alertDate"), kNoDate},
                                    {QStringLiteral("alertTime"), QString()}};
    // Only absent keys are filled in, so stored values and keys unknown here are kept and go back
    // out with the next `write`.
    for (auto it = registered.begin(); it != registered.end(); ++it) {
        if (!defaults.contains(it.key()))
            defaults.insert(it.key(), it.value());
    }
    return defaults;
}

void write(const QVariantMap &defaults)
{
    JVUser::shared().setValue(SettingsKey::jvNewTaskDefault, defaults);
}

void startSelected(QVariantMap &defaults, int startDay, int minutes)
{
    defaults.insert(kStartDate, startDay);
    defaults.insert(kStartTime, timeString(minutes));
    // No date is -100, which would pass below as an earlier day; the due date would then get the
    // day but keep its empty time. Here it takes both from the start.
    if (day(defaults, kDueDate) == kNoDate) {
        defaults.insert(kDueDate, startDay);
        defaults.insert(kDueTime, timeString(minutes));
        return;
    }
    // The day is moved before the times are compared, since the comparison matters only on a
    // shared day. With the due date on day 1 at 08:00, a start on day 3 at 09:00 moves it to day 3
    // and then to 09:00; a due time of 18:00 would stay.
    if (day(defaults, kDueDate) < startDay)
        defaults.insert(kDueDate, startDay);
    const std::optional<int> due = minutesOfDay(defaults.value(kDueTime).toString());
    if (day(defaults, kDueDate) == startDay && due && *due < minutes)
        defaults.insert(kDueTime, timeString(minutes));
}

void dueSelected(QVariantMap &defaults, int dueDay, int minutes)
{
    defaults.insert(kDueDate, dueDay);
    defaults.insert(kDueTime, timeString(minutes));
    // An unset start would never count as later than the due day, so without this branch it would
    // stay unset.
    if (day(defaults, kStartDate) == kNoDate) {
        defaults.insert(kStartDate, dueDay);
        defaults.insert(kStartTime, timeString(minutes));
        return;
    }
    // Mirror image of `startSelected`: with the start on day 5 at 09:00, a due date on day 2 at
    // 08:00 pulls the start to day 2 and then to 08:00.
    if (dueDay < day(defaults, kStartDate))
        defaults.insert(kStartDate, dueDay);
    const std::optional<int> start = minutesOfDay(defaults.value(kStartTime).toString());
    if (day(defaults, kStartDate) == dueDay && start && *start > minutes)
        defaults.insert(kStartTime, timeString(minutes));
}

// Copying the due date makes `startLabel` show "-". If there is no due date, the start ends up
// without one as well.
void startCleared(QVariantMap &defaults)
{
    defaults.insert(kStartDate, day(defaults, kDueDate));
    defaults.insert(kStartTime, defaults.value(kDueTime).toString());
}

void dueCleared(QVariantMap &defaults)
{
    defaults.insert(kStartDate, kNoDate);
    defaults.insert(kStartTime, QString());
    defaults.insert(kDueDate, kNoDate);
    defaults.insert(kDueTime, QString());
}

QString dateLabel(int offset, const QString &time)
{
    QString text = RelativeDays::text(offset);
    const std::optional<int> minutes = minutesOfDay(time);
    // Midnight counts as no time here, so "00:00" adds nothing to the day.
    if (offset != kNoDate && minutes && *minutes != 0) {
        const QDateTime moment(QDate(2001, 1, 1), QTime(*minutes / 60, *minutes % 60));
        text += QStringLiteral(", ") + JVFormatter::shared().timeFormatter().string(moment);
    }
    return text;
}

QString dueLabel(const QVariantMap &defaults)
{
    return dateLabel(day(defaults, kDueDate), defaults.value(kDueTime).toString());
}

QString startLabel(const QVariantMap &defaults)
{
    const QString start =
        dateLabel(day(defaults, kStartDate), defaults.value(kStartTime).toString());
    // Compares the finished texts, not the stored fields, so on the same day a start at "00:00"
    // and a due date with an empty time count as equal.
    return start == dueLabel(defaults) ? QStringLiteral("-") : start;
}

// Unlike in `dateLabel`, "00:00" is a real time here and is shown as midnight.
QString alertTimeLabel(const QString &alertTime)
{
    const std::optional<int> minutes = minutesOfDay(alertTime);
    if (!minutes)
        return QStringLiteral("-");
    const QDateTime moment(QDate(2001, 1, 1), QTime(*minutes / 60, *minutes % 60));
    return JVFormatter::shared().timeFormatter().string(moment);
}

// The words keep a fixed order: with list and time on, the result is "List, Time".
QString contextualSummary(bool list, bool date, bool time, bool smartList)
{
    if (list && date && time && smartList)
        return tr("All");
    QStringList words;
    if (list)
        words << tr("List");
    if (date)
        words << tr("Date");
    if (time)
        words << tr("Time");
    if (smartList)
        words << tr("Smart List");
    return words.isEmpty() ? tr("None") : words.join(QStringLiteral(", "));
}

QString contextualSummary()
{
    const JVUser &user = JVUser::shared();
    return contextualSummary(user.boolValue(SettingsKey::v3NewTaskContextualList),
                             user.boolValue(SettingsKey::v3NewTaskContextualDate),
                             user.boolValue(SettingsKey::v3NewTaskContextualTime),
                             user.boolValue(SettingsKey::v3NewTaskContextualListSmart));
}

} // namespace jv::PrefNewTaskRules
