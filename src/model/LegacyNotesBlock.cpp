// SPDX-License-Identifier: GPL-3.0-or-later

#include "LegacyNotesBlock.h"

#include "ChecklistNotes.h"
#include "ItemIdentity.h"
#include "JVUser.h"
#include "JVUserValues.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace jv {

namespace {

// Finds a marked JSON object in a reminder's notes, parses it, and moves its contents into the
// shared defaults and into checklist lines. findBlock() yields the offsets used both for parsing
// and for the later cut, so the notes must stay unchanged between the two. legacyDataBlock() only
// reads, while migrateLegacyDataBlock() writes the defaults first and rewrites the caller's
// reminder last. repeatOffset() reads the same per-item map under the same stable identifier, but
// for keys that the migration does not write.
const QString kOpening = QStringLiteral("..jv3[");
const QString kClosing = QStringLiteral("]jv3");

struct BlockPosition
{
    qsizetype start = -1;     // of the opening marker
    qsizetype jsonStart = -1; // after the opening marker
    qsizetype jsonEnd = -1;   // of the closing marker
    qsizetype end = -1;       // after the closing marker
};

std::optional<BlockPosition> findBlock(const QString &notes)
{
    const qsizetype opening = notes.indexOf(kOpening);
    const qsizetype closing = notes.indexOf(kClosing);
    // The last test demands that the closing marker follows the opening one, so the JSON length
    // computed from these offsets is never negative; QString::mid() would take -1 as "up to the
    // end".
    if (opening < 0 || closing < 0 || closing < opening + kOpening.size())
        return std::nullopt;
    // For the notes "a..jv3[{}]jv3b" this gives start 1, jsonStart 7, jsonEnd 9 and end 13: the
    // JSON is the two characters from 7, and the cut leaves "ab".
    return BlockPosition{opening, opening + kOpening.size(), closing, closing + kClosing.size()};
}

// JSON numbers that are whole: 3 and 3.0, not true or 3.5.
std::optional<qint64> wholeNumber(const QVariant &value)
{
    if (const auto integer = SettingsValue::integer(value))
        return integer;
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        // Below 1e15 a double holds each whole number exactly and the cast stays in range; casting
        // NaN, an infinity or a huge value to qint64 would be undefined.
        if (std::isfinite(number) && std::trunc(number) == number && std::abs(number) < 1e15)
            return qint64(number);
    }
    return std::nullopt;
}

QVariantMap carriedData(const QVariantMap &block)
{
    QVariantMap data;
    // An empty optional never equals 1, so a missing, fractional or boolean value is dropped just
    // like 0.
    if (wholeNumber(block.value(QStringLiteral("After"))) == 1)
        data.insert(QStringLiteral("After"), 1);
    const auto times = wholeNumber(block.value(QStringLiteral("AutoSnoozeTimes")));
    const auto minutes = wholeNumber(block.value(QStringLiteral("AutoSnoozeMinutes")));
    // The two numbers only count as a pair: 3 times with 0 minutes, or without minutes, stores
    // neither.
    if (times && minutes && *times >= 1 && *minutes >= 1) {
        data.insert(QStringLiteral("AutoSnoozeTimes"), *times);
        data.insert(QStringLiteral("AutoSnoozeMinutes"), *minutes);
    }
    const auto sort = wholeNumber(block.value(QStringLiteral("Sort")));
    if (sort && *sort >= 0)
        data.insert(QStringLiteral("Sort"), *sort);
    return data;
}

// "1done" is a completed subtask "done", "0open" an open one "open"; an empty text is none.
QList<Subtask> blockSubtasks(const QVariant &value)
{
    QList<Subtask> subtasks;
    if (!SettingsValue::isList(value))
        return subtasks;
    const QVariantList entries = value.toList();
    // The check runs over all entries before any is used, so a single entry that is no text
    // discards the whole list instead of leaving a partial one.
    for (const QVariant &entry : entries) {
        if (!SettingsValue::isText(entry))
            return {};
    }
    for (const QVariant &entry : entries) {
        const QString text = entry.toString();
        // The first character is always cut off, and anything but "1" means open: "xMilk" becomes
        // an open "Milk".
        if (!text.isEmpty())
            subtasks.append(Subtask(text.mid(1), text.front() == QLatin1Char('1')));
    }
    return subtasks;
}

} // namespace

QVariantMap legacyDataBlock(const calstore::Reminder &reminder)
{
    if (!reminder.notes)
        return {};
    const std::optional<BlockPosition> block = findBlock(*reminder.notes);
    if (!block)
        return {};
    const QString json = reminder.notes->mid(block->jsonStart, block->jsonEnd - block->jsonStart);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    return document.object().toVariantMap();
}

bool migrateLegacyDataBlock(calstore::Reminder &reminder, const calstore::Calendar *calendar)
{
    if (!reminder.notes)
        return false;
    const QVariantMap block = legacyDataBlock(reminder);
    if (block.isEmpty())
        return false;

    const QVariantMap data = carriedData(block);
    const QString key = stableIdentifier(reminder, calendar);
    if (!data.isEmpty() && !key.isEmpty()) {
        JVUser &user = JVUser::shared();
        const SettingsKey dataKey = PerItemData::kKey;
        const QVariant stored = user.object(dataKey);
        // All reminders share one dictionary under this key, so it is read whole, changed and
        // written back. A stored value of another kind is replaced by a new dictionary.
        QVariantMap all = SettingsValue::isMap(stored) ? stored.toMap() : QVariantMap();
        all.insert(key, data);
        user.setValue(dataKey, all);
    }

    // The block leaves the notes; what the user wrote before and after it stays.
    const QString &notes = *reminder.notes;
    // This cannot be empty: a non-empty block means findBlock() succeeded on these same notes,
    // which have not changed since.
    const BlockPosition position = *findBlock(notes);
    const QString base = notes.left(position.start) + notes.mid(position.end);
    const QList<Subtask> subtasks = blockSubtasks(block.value(QStringLiteral("Subtasks")));
    // `notes` refers to the string replaced here, so `base` has to be complete before the
    // assignment.
    reminder.notes = base + ChecklistNotes::checklistBlock(base, subtasks);
    return true;
}

PerItemData::RepeatOffset repeatOffset(const calstore::Reminder &reminder,
                                       const calstore::Calendar *calendar)
{
    const QVariant stored = JVUser::shared().object(PerItemData::kKey);
    const QString key = stableIdentifier(reminder, calendar);
    if (!SettingsValue::isMap(stored) || key.isEmpty())
        return {};
    const QVariant entry = stored.toMap().value(key);
    if (!SettingsValue::isMap(entry))
        return {};
    const QVariantMap values = entry.toMap();
    // The read is strict: a number stored as text or as a double counts as absent and gives 0.
    return {SettingsValue::integer(values.value(QStringLiteral("OffsetType"))).value_or(0),
            SettingsValue::integer(values.value(QStringLiteral("OffsetNumber"))).value_or(0)};
}

} // namespace jv
