// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/URLOpenAddPrefill.h"

#include "editors/DefaultDates.h"
#include "itemstore/StoreDates.h"
#include "storewriter/TemplateTasks.h"

#include <QVariantMap>

namespace jv {

namespace {

// Turns a loosely typed stored map into a prefill with typed, capped fields. read() fetches the
// texts through the helpers here, which give none for a missing key, a wrong type or an unreadable
// value, so one bad entry leaves its field unset without rejecting the rest. Only a stored value
// that is not a map fails as a whole. Relative times count from now, absolute dates from today.
// mergedNotes and subtaskLines work on text alone and apply caps of their own.
std::optional<QString> textOf(const QVariantMap &map, const char *key)
{
    const QVariant value = map.value(QString::fromLatin1(key));
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QString> nonEmptyText(const QVariantMap &map, const char *key)
{
    std::optional<QString> text = textOf(map, key);
    return text && !text->isEmpty() ? text : std::nullopt;
}

// Surrounding whitespace is accepted, but the rest must be a decimal integer that fits 64 bits: "
// 7 " gives 7, while "7.5", an empty text and an overflowing number give none.
std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// "today plus n days at HH:mm" of a pair of keys; none for -100, unreadable parts or no today.
std::optional<QDateTime> dayAndTime(const QVariantMap &map, const char *dayKey, const char *timeKey,
                                    const std::optional<QDateTime> &today)
{
    const std::optional<QString> dayText = nonEmptyText(map, dayKey);
    const std::optional<QString> timeText = textOf(map, timeKey);
    if (!dayText || !timeText || !today)
        return std::nullopt;
    const std::optional<qint64> days = wholeNumber(*dayText);
    const std::optional<QTime> time = DefaultDates::readTime(*timeText);
    if (!days || *days == DefaultDates::kNone || !time || qAbs(*days) > 100000)
        return std::nullopt;
    // The time of day is set on today's date first and the days are added last. addDays moves the
    // calendar date and keeps the clock time, so a count of 3 with 09:00 stays at 09:00 even when
    // a daylight saving change lies between. Negative counts give past dates.
    const QDateTime date =
        StoreDates::addingTimeOfDay(StoreDates::startOfDay(*today), *time).addDays(*days);
    return date.isValid() ? std::optional<QDateTime>(date) : std::nullopt;
}

std::optional<QDateTime> afterMinutes(const QVariantMap &map, const char *key, const QDateTime &now)
{
    const std::optional<QString> text = nonEmptyText(map, key);
    if (!text)
        return std::nullopt;
    std::optional<QDateTime> date = TemplateTasks::dateAfterMinutes(*text, now);
    return date && date->isValid() ? date : std::nullopt;
}

bool isHorizontalSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Unlike QString::trimmed, this leaves line breaks at the ends in place, so multi-line notes keep
// their outer empty lines.
QString trimmedHorizontally(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalSpace(text.at(begin)))
        ++begin;
    while (end > begin && isHorizontalSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

std::optional<URLOpenAddPrefill> URLOpenAddPrefill::read(const QVariant &stored,
                                                         const QDateTime &now,
                                                         const std::optional<QDateTime> &today)
{
    if (stored.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = stored.toMap();
    URLOpenAddPrefill prefill;

    const QVariant loadList = map.value(QStringLiteral("loadList"));
    if (loadList.typeId() == QMetaType::Bool)
        prefill.loadList = loadList.toBool();
    else
        prefill.loadSmartList =
            map.value(QStringLiteral("loadSmartList")).typeId() == QMetaType::Bool &&
            map.value(QStringLiteral("loadSmartList")).toBool();

    if (const std::optional<QString> title = nonEmptyText(map, "taskTitle"))
        prefill.title = title->left(kMaxTitle);
    if (const std::optional<QString> identifier = textOf(map, "listJVIdentifier"))
        prefill.listIdentifier = *identifier;
    else if (const std::optional<QString> list = nonEmptyText(map, "list"))
        prefill.listTitle = list->left(kMaxTitle);
    if (const std::optional<QString> priority = nonEmptyText(map, "priority")) {
        // Numbers out of range are clamped, not dropped: "12" gives 9 and "-3" gives 0. Clamping
        // before the cast keeps a large 64-bit value from being cut to an unrelated int.
        if (const std::optional<qint64> p = wholeNumber(*priority))
            prefill.priority = int(std::clamp<qint64>(*p, 0, 9));
    }
    prefill.notes = textOf(map, "notes").value_or(QString()).left(kMaxNotes);
    prefill.clipboard = textOf(map, "type") == QStringLiteral("clipboard");
    prefill.subtasks = subtaskLines(textOf(map, "subtasks").value_or(QString()));
    // Read in both modes, unlike the due and start keys; lastAlert() uses it when no alert date
    // was given.
    prefill.alertAfter = afterMinutes(map, "alertAfter", now);

    // The mere presence of "dueAfter" as a text selects relative mode, even when it is empty or
    // unreadable. The date and time pairs are then ignored, so the due date can end up unset
    // although "dueDate" was given.
    prefill.relativeMode = textOf(map, "dueAfter").has_value();
    if (prefill.relativeMode) {
        prefill.due = afterMinutes(map, "dueAfter", now);
        prefill.start = afterMinutes(map, "startAfter", now);
    } else {
        prefill.due = dayAndTime(map, "dueDate", "dueTime", today);
        prefill.start = dayAndTime(map, "startDate", "startTime", today);
        prefill.alert = dayAndTime(map, "alertDate", "alertTime", today);
    }
    const QVariant dateValue = map.value(QStringLiteral("dateValue"));
    if (dateValue.typeId() == QMetaType::QDateTime && dateValue.toDateTime().isValid())
        prefill.dateValue = dateValue.toDateTime();
    prefill.defaultDates = textOf(map, "temp").has_value();
    return prefill;
}

QString URLOpenAddPrefill::mergedNotes(const QString &itemNotes, const QString &given,
                                       const QString &clipboardText)
{
    QString notes = trimmedHorizontally(itemNotes);
    if (!given.isEmpty()) {
        // The test is a case-sensitive substring match: "milk" is not added to "buy milk today",
        // but "Milk" is, giving "buy milk today Milk".
        if (notes.isEmpty())
            notes = given;
        else if (!notes.contains(given))
            notes += QLatin1Char(' ') + given;
        // Notes that already hold the text stay as they are.
    }
    if (!clipboardText.isEmpty())
        notes = notes.isEmpty() ? clipboardText : notes + QStringLiteral("\n\n") + clipboardText;
    // The cap applies to the joined text, so whatever was appended last is cut first.
    return notes.left(kMaxNotes);
}

QStringList URLOpenAddPrefill::subtaskLines(const QString &text)
{
    QStringList lines;
    // Folding each CR LF pair into one LF leaves a single separator to split at. A lone carriage
    // return does not split a line; it is removed below, so "a\rb" becomes the one subtask "ab".
    const QStringList parts = QString(text)
                                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .split(QLatin1Char('\n'));
    for (const QString &part : parts) {
        const QString line = trimmedHorizontally(part).remove(QLatin1Char('\r'));
        if (line.isEmpty())
            continue;
        lines << line.left(kMaxSubtaskTitle);
        // Empty lines were skipped before this count, so they do not use up the limit; lines after
        // the last one allowed are ignored.
        if (lines.size() == kMaxSubtasks)
            break;
    }
    return lines;
}

// read() also understands "loadList", "loadSmartList", "type", "dateValue" and "temp", which are
// absent here. A new key in read() has to be added to this list before a URL may carry it.
QStringList URLOpenAddPrefill::urlKeys()
{
    return {QStringLiteral("taskTitle"),  QStringLiteral("listJVIdentifier"),
            QStringLiteral("list"),       QStringLiteral("priority"),
            QStringLiteral("notes"),      QStringLiteral("subtasks"),
            QStringLiteral("alertAfter"), QStringLiteral("dueAfter"),
            QStringLiteral("startAfter"), QStringLiteral("dueDate"),
            QStringLiteral("dueTime"),    QStringLiteral("startDate"),
            QStringLiteral("startTime"),  QStringLiteral("alertDate"),
            QStringLiteral("alertTime")};
}

} // namespace jv
