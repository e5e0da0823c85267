// SPDX-License-Identifier: GPL-3.0-or-later

// Pasted tasks: a new task made from the pasted one, with everything its file has, takes the
// values of the place it is pasted into; the pasted task and its file are left as they are.

#include "actions/EditNeighbourServices.h"
#include "actions/JVAction.h"

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/SettingsKeys.h"
#include "model/ViewKind.h"
#include "platform/DateConversion.h"

#include <QScopeGuard>

namespace jv {

namespace {

enum class RuleDate { None, Today, Tomorrow };

// The date the list's scheduled rules ask for: "today" ends the search at once, "tomorrow"
// lets a later rule still ask for today, a day or week count means today.
RuleDate ruleDate(const List &list)
{
    RuleDate mode = RuleDate::None;
    for (const QVariantMap &rule : list.filters) {
        const QVariant type = rule.value(QStringLiteral("type"));
        if (!SettingsValue::isInteger(type) || SettingsValue::integer(type) != 1)
            continue;
        if (rule.value(QStringLiteral("today")).toBool())
            return RuleDate::Today;
        if (rule.value(QStringLiteral("tomorrow")).toBool())
            mode = RuleDate::Tomorrow;
        for (const char *key : {"ndays", "nweeks"}) {
            const QVariant count = rule.value(QString::fromLatin1(key));
            if (SettingsValue::isInteger(count) && SettingsValue::integer(count) >= 0)
                return RuleDate::Today;
        }
    }
    return mode;
}

// A copy added on a board takes its column's value. The code after the last board takes it
// too, as it always has: callers may pass it for a board that has no kind of its own.
bool takesBoardColumn(int view)
{
    return isBoardView(viewKindFromCode(view)) || view == viewCode(ViewKind::BoardByTag) + 1;
}

std::optional<QDateTime> viewDateTarget(ViewKind view, const std::optional<QDateTime> &day,
                                        const std::optional<QDateTime> &viewDate)
{
    const JVData &data = JVData::shared();
    switch (view) {
    case ViewKind::Day:
        return day;
    case ViewKind::Week:
    case ViewKind::Month: {
        std::optional<QDateTime> target = viewDate;
        if (!viewDate || !day)
            return target;
        const auto startOf = [&data, view](const QDateTime &date) {
            return view == ViewKind::Week ? data.weekStartDate(date, false)
                                          : data.monthStartDate(date, false);
        };
        const std::optional<QDateTime> dayStart = startOf(*day);
        if (!dayStart)
            return target;
        bool shown = false;
        if (data.today() && *viewDate == *data.today()) {
            const std::optional<QDateTime> &current =
                view == ViewKind::Week ? data.startingDateThisWeek() : data.startingDateThisMonth();
            shown = current && *dayStart == *current;
        } else if (view == ViewKind::Week) {
            shown = *dayStart == *viewDate;
        } else {
            shown = dayStart == data.monthStartDate(*viewDate, false);
        }
        return shown ? day : target;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

void JVAction::addCopiedTask(JVItem &source, const PasteTarget &where)
{
    const int view = where.view;
    const std::optional<List> &list = where.list;
    const ItemPtr copy = duplicateTask(source, false);
    // The copy's reminder is made from the source's file: what the copy has of the source
    // stays as that file writes it, and only what the paste changes is written over it.
    for (const ActionItemPtr &queued : std::as_const(m_actionItems)) {
        if (queued->itemIdentifier == copy->identifier) {
            m_copySources.insert(copy->identifier, {source.identifier, *queued});
            break;
        }
    }
    // The place's values are the paste's own: Undo takes back the paste as a whole.
    ++m_quietUndo;
    const auto quiet = qScopeGuard([this] { --m_quietUndo; });
    JVItem &item = *copy;

    const QVariant stored = JVUser::shared().object(SettingsKey::jorvaneData);
    if (stored.typeId() == QMetaType::QVariantMap) {
        QVariantMap data = stored.toMap();
        const QVariant entry = data.value(source.externalIdentifier);
        if (entry.typeId() == QMetaType::QVariantMap) {
            data.insert(copy->externalIdentifier, entry);
            JVUser::shared().setValue(SettingsKey::jorvaneData, data);
        }
    }

    const qint64 dueTime =
        copy->dueDateInt != 0
            ? copy->dueDateInt -
                  toReferenceSeconds(fromReferenceSeconds(copy->dueDateInt).date().startOfDay())
            : 0;
    const qint64 alertOffset =
        copy->alertInt != 0 && copy->dueDateInt != 0 ? copy->alertInt - copy->dueDateInt : 0;
    const bool hasAlert = copy->alertInt != 0;

    std::optional<QDateTime> target =
        viewDateTarget(viewKindFromCode(view), where.day, where.viewDate);
    JVDB &itemStore = JVDB::shared();
    if (list) {
        const std::optional<QDateTime> today = JVData::shared().today();
        switch (ruleDate(*list)) {
        case RuleDate::Today:
            if (today)
                target = today;
            break;
        case RuleDate::Tomorrow:
            if (today) {
                const QDateTime tomorrow = today->addDays(1);
                target = tomorrow.isValid() ? tomorrow : *today;
            }
            break;
        case RuleDate::None:
            break;
        }

        if (list->type == ListType::Single) {
            if (list->identifier) {
                if (const auto calendar = itemStore.calendarForListIdentifier(*list->identifier))
                    changeList(item, *calendar);
            }
        } else if (list->reminderCalendars && !list->reminderCalendars->isEmpty()) {
            const QStringList &lists = *list->reminderCalendars;
            if (!list->excludeLists) {
                if (const auto calendar = itemStore.calendarForListIdentifier(lists.first()))
                    changeList(item, *calendar);
            } else if (const auto defaultCalendar = itemStore.defaultCalendarForNewTasks()) {
                // Only a task headed for a hidden list moves, to the first list shown.
                const bool defaultHidden =
                    std::any_of(lists.cbegin(), lists.cend(), [&](const QString &hidden) {
                        return itemStore.calendarMaps().calendarIdentifiers.value(hidden) ==
                               defaultCalendar->calendarIdentifier;
                    });
                if (defaultHidden) {
                    for (const QString &identifier : itemStore.listOrder()) {
                        if (lists.contains(identifier))
                            continue;
                        if (const auto calendar = itemStore.calendarForListIdentifier(identifier)) {
                            changeList(item, *calendar);
                            break;
                        }
                    }
                }
            }
        }

        QString tagText;
        for (const QVariantMap &rule : list->filters) {
            const QVariant type = rule.value(QStringLiteral("type"));
            if (!SettingsValue::isInteger(type))
                continue;
            if (SettingsValue::integer(type) == 6) {
                const QVariant text = rule.value(QStringLiteral("text"));
                if (!rule.value(QStringLiteral("not")).toBool() &&
                    text.typeId() == QMetaType::QString && !text.toString().isEmpty())
                    tagText += text.toString() + QLatin1Char(' ');
            } else if (SettingsValue::integer(type) == 7) {
                const std::pair<const char *, int> levels[] = {
                    {"high", 1}, {"mid", 5}, {"low", 9}, {"normal", 0}};
                for (const auto &[key, priority] : levels) {
                    if (rule.value(QString::fromLatin1(key)).toBool()) {
                        changePriority(item, priority);
                        break;
                    }
                }
            }
        }
        if (!tagText.isEmpty()) {
            const auto appended = [&tagText](const QString &text) {
                return text.isEmpty() ? tagText : text + QLatin1Char(' ') + tagText;
            };
            // The tags go after the user's own notes, not after the checklist lines.
            if (JVUser::shared().boolValue(SettingsKey::v3TagOnNotes))
                changeNotes(item, appended(item.realNotes));
            else
                changeTitle(item, appended(item.title));
        }
    }

    if (target && target->isValid()) {
        const qint64 date = toReferenceSeconds(*target) + dueTime;
        changeDateSimple(item, fromReferenceSeconds(date));
        if (hasAlert)
            changeAlertDate(item, fromReferenceSeconds(date + alertOffset), false);
    }
    if (takesBoardColumn(view) && !where.columnTitle.isEmpty() && list)
        EditNeighbourServices::shared().dropItemOnBoardColumn(item, where.columnTitle, view, *list);

    addNewTask(*copy, copy->title);
}

} // namespace jv
