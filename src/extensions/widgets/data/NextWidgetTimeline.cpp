// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/NextWidgetTimeline.h"

#include "model/JVUserValues.h"
#include "platform/DateConversion.h"

namespace jv::NextWidgetTimeline {

namespace {

// Fields are checked separately: one that is absent or of the wrong type keeps its default without
// discarding the other.
NextWidgetSource sourceOf(const QVariantMap &record)
{
    NextWidgetSource source;
    const QVariant identifier = record.value(QStringLiteral("identifier"));
    if (SettingsValue::isText(identifier))
        source.list = identifier.toString();
    if (const auto view = SettingsValue::integer(record.value(QStringLiteral("view"))))
        source.view = int(*view);
    return source;
}

} // namespace

// A running focus period wins over the configured position; chooseSource reads both kinds of
// record through sourceOf, but only the focus branch sets focusDate.
NextWidgetSource chooseSource(bool focusRunning, const QVariantMap &focusData,
                              const std::optional<QString> &position, const QVariant &storedNext)
{
    const std::optional<qint64> start =
        SettingsValue::integer(focusData.value(QStringLiteral("startTime")));
    // A record without an integer start is no focus period: the configured entry shows.
    if (focusRunning && start) {
        NextWidgetSource source = sourceOf(focusData);
        source.focusDate = fromReferenceSeconds(*start).toLocalTime();
        return source;
    }
    if (!position || position->isEmpty() || !SettingsValue::isList(storedNext))
        return {};
    bool ok = false;
    const qlonglong index = position->toLongLong(&ok);
    const QVariantList entries = storedNext.toList();
    // Rejects text that is no number as well as positions outside the list: "2" with two entries
    // gives the empty source.
    if (!ok || index < 0 || index >= entries.size())
        return {};
    // One entry that is not a map invalidates the whole list, even when the chosen entry is well
    // formed.
    for (const QVariant &entry : entries) {
        if (!SettingsValue::isMap(entry))
            return {};
    }
    return sourceOf(entries.at(qsizetype(index)).toMap());
}

JVItem currentItem(const QList<JVItem> &selection)
{
    for (const JVItem &item : selection) {
        if (item.isTask && !item.isCompleted && !item.pendingComplete)
            return item;
    }
    return {};
}

// All entries are copies of `first`, so its list title, colours and task carry through the day;
// the copies differ in date, and the midnight one also loses its task.
Timeline<NextWidgetEntry> build(const NextWidgetEntry &first, const QList<JVItem> &selection,
                                const QDateTime &now)
{
    Timeline<NextWidgetEntry> timeline;
    NextWidgetEntry entry = first;
    entry.date = now;
    timeline.entries.append(entry);

    const QDate today = now.toLocalTime().date();
    const qint64 start = toReferenceSeconds(now);
    const qint64 end = toReferenceSeconds(today.startOfDay()) + 86400;
    for (const JVItem &item : selection) {
        // Both bounds are excluded, as the entry for now and the one at midnight already stand
        // there. Items sharing a due time add one entry apiece.
        if (item.dueDateInt <= start || item.dueDateInt >= end)
            continue;
        NextWidgetEntry change = first;
        change.date = fromReferenceSeconds(item.dueDateInt).toLocalTime();
        timeline.entries.append(change);
    }

    const QDateTime midnight = today.addDays(1).startOfDay();
    // Without a valid midnight the timeline ends with the entries so far and reloadAfter is left
    // unset.
    if (!midnight.isValid())
        return timeline;
    NextWidgetEntry last = first;
    last.date = midnight;
    // The task was chosen for the day now over, so it is cleared until the next timeline picks
    // again.
    last.item = JVItem();
    timeline.entries.append(last);
    timeline.reloadAfter = midnight;
    return timeline;
}

NextWidgetEntry placeholder(const QDateTime &now)
{
    NextWidgetEntry entry;
    entry.date = now;
    entry.listTitle = QStringLiteral("Reminders").toUpper();
    entry.listIconString = QStringLiteral("checkmark.circle.fill");
    entry.listColor = QColor(255, 204, 0);
    entry.currentView = 1;
    // Needs at least one sample item, since first() on an empty list is not allowed.
    entry.item = widgetPlaceholderItems().first();
    return entry;
}

} // namespace jv::NextWidgetTimeline
