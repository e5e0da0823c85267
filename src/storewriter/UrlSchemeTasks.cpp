// SPDX-License-Identifier: GPL-3.0-or-later

#include "storewriter/UrlSchemeTasks.h"

#include "itemstore/PerformScheduler.h"
#include "itemstore/StoreDates.h"
#include "itemstore/TaskDetailServices.h"
#include "model/ChecklistNotes.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/PerformNames.h"
#include "model/SettingsKeys.h"
#include "platform/DateFormatter.h"
#include "storewriter/StoreWriterLog.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace jv {

namespace UrlSchemeTasks {

namespace {

// Reads the text parameters of URL actions, builds reminders from them and steps through a list of
// titles. Titles are split and shortened first; reminderForTitle then puts together notes,
// checklist, priority, dates and alarms, and leaves out a date or priority it cannot read. The
// current time is passed in, while the alarm rule also looks at the user's settings.
// UrlSchemeTaskRun calls its save callback for one title after another with a pause between them,
// then calls the finish callback and deletes itself.
bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x0a:
    case 0x0b:
    case 0x0c:
    case 0x0d:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// The category also covers the no-break space and other Unicode spaces, but no line breaks.
bool isSpaceOrTab(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimmedSpacesAndTabs(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceOrTab(text.at(begin)))
        ++begin;
    while (end > begin && isSpaceOrTab(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool present(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

calstore::Alarm alarmAt(const QDateTime &date)
{
    calstore::Alarm alarm;
    alarm.absoluteDate = date;
    return alarm;
}

// The time alarm of a task with a date: asked for by a non-zero "alarm", else by the setting
// "alertMatchDueDate". With the midnight rule a date at 00:00 rings at "alertTimeString".
std::optional<QDateTime> timeAlarmDate(const QDateTime &date, bool midnightRule,
                                       const UrlAddParameters &parameters)
{
    // An alarm of 0 does not switch the alarm off: like a missing or unreadable value, it leaves
    // the choice to the setting.
    const std::optional<qint64> alarm = integerValue(parameters.alarm);
    const bool wanted =
        (alarm && *alarm != 0) || JVUser::shared().boolValue(SettingsKey::alertMatchDueDate);
    if (!wanted)
        return std::nullopt;
    const QDateTime local = date.toLocalTime();
    // Seconds are not compared, so 00:00:40 counts as midnight too.
    if (!midnightRule || local.time().hour() != 0 || local.time().minute() != 0)
        return date;
    const QVariant timeText = JVUser::shared().object(SettingsKey::alertTimeString);
    // With no stored value the alarm rings at the date itself, while an empty text means no alarm
    // at all. A time such as 09:00 moves it from 00:00 to 09:00, and a value that does not read as
    // a time falls back to the date.
    if (!timeText.isValid())
        return date;
    if (SettingsValue::isText(timeText) && timeText.toString().isEmpty())
        return std::nullopt;
    const std::optional<QTime> time = SettingsValue::isText(timeText)
                                          ? JVFormatter::timeFromHourString(timeText.toString())
                                          : std::nullopt;
    return time ? StoreDates::addingTimeOfDay(local, *time) : date;
}

} // namespace

QStringList nonBlankLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    // The loop goes one step past the last character so that the end of the text closes the last
    // line. A CR LF pair yields an empty line between the two, which is dropped as blank.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text.at(i)))
            continue;
        const QString line = trimmedSpacesAndTabs(text.mid(start, i - start));
        if (!line.isEmpty())
            lines.append(line);
        start = i + 1;
    }
    return lines;
}

QString smartAddText(const QString &text)
{
    return cutAtCharacterBoundary(text, kMaxTitleLength);
}

QStringList titles(const UrlAddParameters &parameters)
{
    if (!parameters.title)
        return {};
    const std::optional<qint64> multiple =
        present(parameters.multiple) ? integerValue(parameters.multiple) : std::nullopt;
    // An empty optional does not equal 1, so without a readable 1 the whole text stays a single
    // title, line breaks included.
    QStringList result =
        multiple == 1 ? nonBlankLines(*parameters.title) : QStringList{*parameters.title};
    if (result.size() > kMaxTitles) {
        qCWarning(lcStoreWriter, "URL action \"add\": %lld titles, only the first %d are created",
                  qlonglong(result.size()), kMaxTitles);
        result = result.mid(0, kMaxTitles);
    }
    for (QString &title : result)
        title = cutAtCharacterBoundary(title, kMaxTitleLength);
    return result;
}

QString cutAtCharacterBoundary(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    // A plain cut could split a surrogate pair or part a letter from its combining mark. When the
    // limit falls inside such a character, the cut moves back to its start: with a limit of 5 and
    // an emoji in units 4 and 5, four units remain.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    boundaries.setPosition(length);
    if (!boundaries.isAtBoundary())
        boundaries.toPreviousBoundary();
    return text.left(std::max<qsizetype>(boundaries.position(), 0));
}

std::optional<qint64> integerValue(const std::optional<QString> &text)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    if (!text || !integer.match(*text).hasMatch())
        return std::nullopt;
    bool ok = false;
    // A number too large for 64 bits passes the pattern but fails here, and counts as no number.
    const qint64 value = text->toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<int> storePriority(const std::optional<QString> &priority)
{
    if (!present(priority))
        return std::nullopt;
    const std::optional<qint64> value = integerValue(priority);
    if (!value || *value < 0)
        return std::nullopt;
    // The two scales run in opposite directions: 1 becomes 9, 2 becomes 5, and 3 or more becomes
    // 1. Negative numbers were turned away above and leave the priority unset.
    switch (*value) {
    case 0:
        return 0;
    case 1:
        return 9;
    case 2:
        return 5;
    default:
        return 1;
    }
}

std::optional<QDateTime> dateFromURLText(const QString &text, const QDateTime &now)
{
    const DateFormatter formatter = DateFormatter::posix(QStringLiteral("yyyy-MM-dd HH:mm"));
    const QDateTime localNow = now.toLocalTime();
    const QString nowText = formatter.string(localNow);
    // Counting separators tells the forms apart, and the pieces are one more than the separators:
    // 2024-05-03 has three dash pieces and one colon piece, 09:30 has one and two.
    const qsizetype colonPieces = text.count(QLatin1Char(':')) + 1;
    const qsizetype dashPieces = text.count(QLatin1Char('-')) + 1;

    // A full date is taken as it stands, even in the past; the shorter forms below roll forward.
    if (dashPieces >= 3)
        return formatter.dateFromString(colonPieces == 1 ? text + QStringLiteral(" 00:00") : text);
    if (dashPieces == 1) {
        if (colonPieces != 2)
            return std::nullopt;
        QString candidate = nowText;
        // Positions 11 to 15 hold the time. At 2024-05-01 14:00 the text 09:30 gives 2024-05-01
        // 09:30, which has passed, so the result is 2 May 09:30.
        candidate.replace(11, 5, text);
        std::optional<QDateTime> date = formatter.dateFromString(candidate);
        if (date && *date < localNow)
            date = date->addDays(1);
        return date;
    }
    bool yearOk = false;
    const int year = nowText.left(4).toInt(&yearOk);
    if (!yearOk)
        return std::nullopt;
    const QString prefix = QString::number(year) + QLatin1Char('-');
    if (colonPieces > 1) {
        std::optional<QDateTime> date = formatter.dateFromString(prefix + text);
        // On 3 May 2024 the text 05-01 09:00 has passed and becomes 1 May 2025.
        if (date && *date < localNow)
            date = date->addYears(1);
        return date;
    }
    // A month and day such as 05-03 fit in five characters; anything longer is refused.
    if (text.size() >= 6)
        return std::nullopt;
    std::optional<QDateTime> date =
        formatter.dateFromString(prefix + text + QStringLiteral(" 00:00"));
    // A day alone is read as midnight, which has already passed for today. The comparison of dates
    // keeps today from moving to next year.
    if (date && *date < localNow && date->toLocalTime().date() != localNow.date())
        date = date->addYears(1);
    return date;
}

calstore::Reminder reminderForTitle(const QString &title, const UrlAddParameters &parameters,
                                    const QDateTime &now)
{
    calstore::Reminder reminder;
    reminder.title = title;

    QString notes = present(parameters.notes) ? *parameters.notes : QString();
    if (present(parameters.url))
        notes =
            notes.isEmpty() ? *parameters.url : notes + QStringLiteral("\n\n") + *parameters.url;
    if (!notes.isEmpty())
        reminder.notes = notes;

    if (present(parameters.subtasks)) {
        const QStringList lines = nonBlankLines(*parameters.subtasks);
        QList<Subtask> subtasks;
        for (const QString &line : lines)
            subtasks.append(Subtask(line, false));
        if (!subtasks.isEmpty())
            ChecklistNotes::setSubtasks(reminder, subtasks);
    }

    if (const std::optional<int> priority = storePriority(parameters.priority))
        reminder.priority = *priority;

    std::optional<QDateTime> alarmBase;
    bool midnightRule = true;
    // The first of due, dueAfter and start that is given decides: a due text that cannot be read
    // leaves the reminder without dates and does not pass on to the others.
    if (present(parameters.due)) {
        if (const std::optional<QDateTime> due = dateFromURLText(*parameters.due, now)) {
            reminder.dueDateComponents = StoreDates::allComponents(*due);
            if (const std::optional<QDateTime> start = present(parameters.start)
                                                           ? dateFromURLText(*parameters.start, now)
                                                           : std::nullopt) {
                // The start may not lie after the due date: due 3 May with a start on 5 May gives
                // 3 May for both.
                reminder.startDateComponents =
                    *start < *due ? StoreDates::allComponents(*start) : reminder.dueDateComponents;
            }
            alarmBase = due;
        }
    } else if (parameters.dueAfter) {
        if (const std::optional<double> minutes = StoreDates::wholeNumber(*parameters.dueAfter)) {
            const QDateTime date = StoreDates::addingMinutes(now, *minutes);
            reminder.dueDateComponents = StoreDates::allComponents(date);
            alarmBase = date;
            // A time counted in minutes can land on 00:00 by chance, so the alarm keeps it.
            midnightRule = false;
        }
    } else if (present(parameters.start)) {
        if (const std::optional<QDateTime> start = dateFromURLText(*parameters.start, now)) {
            reminder.startDateComponents = StoreDates::allComponents(*start);
            // A start given alone serves as the due date as well.
            reminder.dueDateComponents = reminder.startDateComponents;
            alarmBase = start;
        }
    }
    if (alarmBase) {
        if (const std::optional<QDateTime> alarm =
                timeAlarmDate(*alarmBase, midnightRule, parameters))
            reminder.alarms.append(alarmAt(*alarm));
    }

    // This alarm is added beside the time alarm; a title without a saved location adds nothing.
    if (parameters.location) {
        if (const std::optional<SavedLocation> location =
                TaskDetailServices::savedLocationWithTitle(*parameters.location))
            reminder.alarms.append(
                TaskDetailServices::locationAlarm(*location, *parameters.location));
    }
    return reminder;
}

} // namespace UrlSchemeTasks

// The run owns itself, so no pointer is handed back. The first title is saved before this returns,
// and with one title or none the finish callback has run by then too.
void UrlSchemeTaskRun::start(const QStringList &titles, SaveTitle save, Finished finished)
{
    auto *run = new UrlSchemeTaskRun(titles, std::move(save), std::move(finished));
    run->saveNext();
}

UrlSchemeTaskRun::UrlSchemeTaskRun(const QStringList &titles, SaveTitle save, Finished finished)
    : m_titles(titles)
    , m_save(std::move(save))
    , m_finished(std::move(finished))
{}

void UrlSchemeTaskRun::saveNext()
{
    if (m_next < m_titles.size()) {
        if (const std::optional<QString> identifier = m_save(m_titles.at(m_next))) {
            ++m_saved;
            m_lastIdentifier = *identifier;
        }
        // The index moves on after a failure as well, so a title is not tried twice.
        ++m_next;
    }
    if (m_next < m_titles.size()) {
        // Other programs see each reminder before the next; the pause keeps the pace of a
        // person adding tasks without holding the main thread.
        QPointer<UrlSchemeTaskRun> self(this);
        // The guarded pointer turns null if the run is destroyed during the pause, and the call
        // then does nothing.
        PerformScheduler::shared().perform(this, PerformNames::saveNext, 1.0, [self] {
            if (self)
                self->saveNext();
        });
        return;
    }
    if (m_finished)
        m_finished(m_saved, m_lastIdentifier);
    // Deletion waits for the event loop, so the object outlasts this call, which may itself have
    // come from the scheduler.
    deleteLater();
}

} // namespace jv
