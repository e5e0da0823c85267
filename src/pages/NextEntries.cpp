// SPDX-License-Identifier: GPL-3.0-or-later

#include "NextEntries.h"

#include "model/JVUserValues.h"
#include "platform/DateConversion.h"

#include <QCoreApplication>

namespace jv {

namespace {

// Works out what the next page shows and stores: it checks and repairs the stored entries, picks
// the current task of each list, and computes the values behind the page's actions. Stored
// settings pass through storedEntries and repairedEntries, while computeCurrentItems takes the
// entries with their lists and tasks and reports which ones changed. The functions keep no state;
// they work on what they are given and return new values, and an empty optional mostly means there
// is nothing to do or write.
QString tr(const char *text)
{
    return QCoreApplication::translate("jv::NextPage", text);
}

// Returns the first match as a pointer into `lists`, valid only while that list is alive and
// unchanged.
const List *listWithIdentifier(const QList<List> &lists, const QString &identifier)
{
    for (const List &list : lists) {
        if (list.identifier && *list.identifier == identifier)
            return &list;
    }
    return nullptr;
}

bool isOpen(const Subtask &subtask)
{
    return !subtask.completed;
}

} // namespace

QString NextEntry::identifier() const
{
    const QVariant value = entry.value(QStringLiteral("identifier"));
    // A missing or non-text identifier becomes an empty string, which computeCurrentItems takes as
    // a reason to skip the entry.
    return SettingsValue::isText(value) ? value.toString() : QString();
}

std::optional<int> NextEntry::view() const
{
    if (const auto view = SettingsValue::integer(entry.value(QStringLiteral("view"))))
        return int(*view);
    return std::nullopt;
}

bool NextEntry::flag(const char *key) const
{
    const QVariant value = entry.value(QLatin1String(key));
    // Only a real boolean counts: a stored 1 or "true" reads as false.
    return value.typeId() == QMetaType::Bool && value.toBool();
}

namespace NextEntries {

std::optional<QList<QVariantMap>> storedEntries(const QVariant &stored)
{
    if (!SettingsValue::isList(stored))
        return std::nullopt;
    QList<QVariantMap> entries;
    for (const QVariant &value : stored.toList()) {
        // All or nothing: one element that is not a map rejects the whole list, as does an empty
        // list.
        if (!SettingsValue::isMap(value))
            return std::nullopt;
        entries << value.toMap();
    }
    if (entries.isEmpty())
        return std::nullopt;
    return entries;
}

// Returns the list to store in place of `stored`, or none when nothing needs writing. Entries
// whose list is gone are dropped; without usable entries, one is made for the first suitable list.
std::optional<QVariantList> repairedEntries(const QVariant &stored, const QList<List> &lists,
                                            bool listsLoaded)
{
    // Before the lists are loaded no identifier would be found, and every entry would be dropped.
    if (!listsLoaded)
        return std::nullopt;
    if (const auto entries = storedEntries(stored)) {
        QVariantList kept;
        bool dropped = false;
        for (const QVariantMap &entry : *entries) {
            const QVariant identifier = entry.value(QStringLiteral("identifier"));
            if (!entry.isEmpty() && SettingsValue::isText(identifier) &&
                listWithIdentifier(lists, identifier.toString()))
                kept << entry;
            else
                dropped = true;
        }
        if (!dropped)
            return std::nullopt;
        // This can be an empty list when no entry's list remains. Passed in again, it counts as no
        // entries, and the default below is made.
        return kept;
    }
    for (const List &list : lists) {
        if (!list.type || *list.type == ListType::Folder || *list.type == ListType::Blank)
            continue;
        // The search ends at the first list of a suitable type; if that one has no identifier,
        // later lists are not tried.
        if (!list.identifier || list.identifier->isEmpty())
            return std::nullopt;
        return QVariantList{QVariantMap{{QStringLiteral("identifier"), *list.identifier},
                                        {QStringLiteral("view"), 1},
                                        {QStringLiteral("followListOrder"), false},
                                        {QStringLiteral("ignoreSubtasks"), false},
                                        {QStringLiteral("isSingle"), false}}};
    }
    return std::nullopt;
}

QList<NextEntry> computeCurrentItems(const CurrentItemsChoice &choice)
{
    const QList<NextEntry> &entries = choice.entries;
    QList<NextEntry> result;
    for (int index = 0; index < entries.size(); ++index) {
        const NextEntry &old = entries.at(index);
        const QString identifier = old.identifier();
        if (old.entry.isEmpty() || identifier.isEmpty())
            continue;
        const std::optional<QList<JVItem>> tasks = choice.tasksForList(identifier);
        // No task list at all leaves the entry out of the result, while an empty one keeps the
        // entry without an item.
        if (!tasks)
            continue;
        NextEntry working{old.entry, std::nullopt};
        const List *list = listWithIdentifier(choice.lists, identifier);
        const std::optional<int> view = old.view();
        if (!tasks->isEmpty() && list && view) {
            if (const auto ordered = choice.sectioned(*tasks, *list, *view)) {
                for (const JVItem &item : *ordered) {
                    // The first open task in the section order wins; anything already completed or
                    // waiting to be is passed over.
                    if (!item.isTask || item.isCompleted || item.pendingComplete)
                        continue;
                    JVItem next = item.copy();
                    // A task in `completed` is still the one shown, but marked as pending on the
                    // copy.
                    if (choice.completed.contains(next.identifier))
                        next.pendingComplete = true;
                    working.item = next;
                    break;
                }
            }
        }
        // The items are compared only when both exist, since the first test already settles the
        // case where just one does.
        const bool differs = old.item.has_value() != working.item.has_value() ||
                             (old.item && !old.item->isEqual(&*working.item));
        if (differs && choice.changed)
            choice.changed->append(index);
        result << working;
    }
    return result;
}

QString viewText(const std::optional<int> &view)
{
    if (!view)
        return {};
    switch (*view) {
    case 1:
        return tr("Day");
    case 2:
        return tr("Week");
    case 3:
        return tr("Month");
    // Any other number, such as 0 or 7, is shown as the list view.
    default:
        return tr("List");
    }
}

QDateTime nextHourTarget(const QDateTime &now, const std::optional<QDateTime> &due)
{
    const QDateTime local = now.toLocalTime();
    // Cuts the time to the full hour and adds one: 14:20 gives 15:00, and so does 14:00. If the
    // task is already due at 15:00 it gets 16:00, so the action always moves it.
    QDateTime target(local.date(), QTime(local.time().hour(), 0));
    target = target.addSecs(3600);
    if (due && *due == target)
        target = target.addSecs(3600);
    return target;
}

// Without `exchange` the steps run 1 to 4, then 5, then 9, then 0, where they end, as 0 has no
// next step. With it, 1 to 4 go straight to 0 and higher numbers give none.
std::optional<PriorityStep> priorityStep(int priority, bool exchange)
{
    if (priority <= 0)
        return std::nullopt;
    if (exchange) {
        if (priority <= 4)
            return PriorityStep{QStringLiteral("\u2022"), 0};
        return std::nullopt;
    }
    if (priority <= 4)
        return PriorityStep{QStringLiteral("!!"), 5};
    if (priority == 5)
        return PriorityStep{QStringLiteral("!"), 9};
    return PriorityStep{QStringLiteral("\u2022"), 0};
}

std::optional<QList<Subtask>> moveSubtaskToNext(const QList<Subtask> &subtasks, QString *moved)
{
    const auto first = std::find_if(subtasks.cbegin(), subtasks.cend(), isOpen);
    if (first == subtasks.cend())
        return std::nullopt;
    const auto second = std::find_if(first + 1, subtasks.cend(), isOpen);
    if (second == subtasks.cend())
        return std::nullopt;
    QList<Subtask> result = subtasks;
    const int from = int(first - subtasks.cbegin());
    const int to = int(second - subtasks.cbegin());
    if (moved)
        *moved = first->title;
    // The first open subtask takes the second one's place and those between move up: open A, done
    // b, open C, open D becomes b, C, A, D.
    result.move(from, to);
    return result;
}

std::optional<QList<Subtask>> moveSubtaskToLast(const QList<Subtask> &subtasks, QString *moved)
{
    // With fewer than two open subtasks, no other could come to the front.
    if (std::count_if(subtasks.cbegin(), subtasks.cend(), isOpen) < 2)
        return std::nullopt;
    const auto first = std::find_if(subtasks.cbegin(), subtasks.cend(), isOpen);
    QList<Subtask> result = subtasks;
    if (moved)
        *moved = first->title;
    // Last means the end of the whole list, after completed subtasks too: open A, open B, done c
    // becomes B, c, A.
    result.move(int(first - subtasks.cbegin()), result.size() - 1);
    return result;
}

QVariantMap actionRecord(const QString &type, const JVItem &item, const QDateTime &now,
                         const QString &subtaskTitle)
{
    QVariantMap record{{QStringLiteral("type"), type},
                       {QStringLiteral("time"), toReferenceSeconds(now)},
                       {QStringLiteral("title"), item.title},
                       {QStringLiteral("identifier"), item.identifier},
                       {QStringLiteral("calendarTitle"), item.calendarTitle}};
    // The key is left out when there is no subtask, so readers must expect it to be missing.
    if (!subtaskTitle.isEmpty())
        record.insert(QStringLiteral("subtaskTitle"), subtaskTitle);
    return record;
}

QList<List> offeredLists(const QList<List> &lists, QStringList *titles)
{
    const QString recent = QCoreApplication::translate("Jorvane", "Recent Searches");
    // With both at -1 the range is empty, so nothing is skipped when the folder is not found.
    int skipFrom = -1;
    int skipTo = -1;
    for (int index = 0; index < lists.size(); ++index) {
        const List &list = lists.at(index);
        if (list.type == ListType::Folder && list.title == recent) {
            // The folder itself stays; what follows it is skipped up to the next single list,
            // folder or blank, or to the end. With the folder at 1 and another at 4, entries 2 and
            // 3 are left out.
            skipFrom = index + 1;
            skipTo = int(lists.size());
            for (int next = skipFrom; next < lists.size(); ++next) {
                const std::optional<ListType> type = lists.at(next).type;
                if (type == ListType::Single || type == ListType::Folder ||
                    type == ListType::Blank) {
                    skipTo = next;
                    break;
                }
            }
            break;
        }
    }
    QList<List> offered;
    QStringList shown;
    for (int index = 0; index < lists.size(); ++index) {
        if (index >= skipFrom && index < skipTo)
            continue;
        const List &list = lists.at(index);
        if (!list.identifier || !list.title)
            continue;
        QString title = *list.title;
        // Equal titles get trailing spaces until they differ, so a second "Work" becomes "Work "
        // and a chosen title leads to one list. Titles and lists are added together and share
        // their indexes.
        while (shown.contains(title))
            title += QLatin1Char(' ');
        shown << title;
        offered << list;
    }
    if (titles)
        *titles = shown;
    return offered;
}

} // namespace NextEntries
} // namespace jv
