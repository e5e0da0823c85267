// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardColumnValue.h"

#include "actions/TaskEdits.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/TagOrder.h"
#include "model/DateTexts.h"
#include "model/ItemTags.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"

#include <QCoreApplication>

namespace jv {

namespace {

// Column titles are the translated words on screen, so a title has to be compared with the
// translation from the same "SectionKeys" context. A comparison with the bare English word would
// fail in every translated interface.
QString sectionWord(const char *text)
{
    return QCoreApplication::translate("SectionKeys", text);
}

} // namespace

// Gives nothing without a today, and nothing for a title that names no day, such as "No Due Date".
// With today at 10 March, "Later" is 17 March for a `boardDateDays` of 7, and 11 March for 0 or a
// negative setting.
std::optional<QDateTime> BoardColumnValue::dayOfColumn(const QString &title,
                                                       const std::optional<QDateTime> &today,
                                                       qint64 boardDateDays)
{
    if (!today)
        return std::nullopt;
    if (title == sectionWord("Today"))
        return *today;
    if (title == sectionWord("Tomorrow"))
        return today->addDays(1);
    if (title == sectionWord("Later"))
        return today->addDays(boardDateDays >= 1 ? boardDateDays : 1);
    // The other titles cannot be parsed back into a date, so the text of each day from 2 to 9
    // ahead is made again and compared with the title. The offsets 0 and 1 were answered above by
    // "Today" and "Tomorrow".
    for (int k = 2; k <= 9; ++k) {
        if (relativeDateText(today->addDays(k)) == title)
            return today->addDays(k);
    }
    return std::nullopt;
}

BoardColumnValue BoardColumnValue::of(int view, const QString &title,
                                      const std::optional<QDateTime> &today, qint64 boardDateDays)
{
    BoardColumnValue value;
    switch (viewKindFromCode(view)) {
    case ViewKind::BoardByDate:
        if (title == sectionWord("No Due Date")) {
            value.kind = Kind::NoDueDate;
        } else if ((value.day = dayOfColumn(title, today, boardDateDays))) {
            value.kind = Kind::Day;
        }
        break;
    case ViewKind::BoardByPriority:
        // The kind is set first and taken back for an unknown title. "No Priority" falls through
        // all the tests and keeps the default priority 0, which is a real value here.
        value.kind = Kind::Priority;
        if (title == sectionWord("High Priority"))
            value.priority = 1;
        else if (title == sectionWord("Mid Priority"))
            value.priority = 5;
        else if (title == sectionWord("Low Priority"))
            value.priority = 9;
        else if (title != sectionWord("No Priority"))
            value.kind = Kind::None;
        break;
    case ViewKind::BoardByList:
        value.kind = Kind::List;
        value.listTitle = title;
        break;
    case ViewKind::BoardByTag:
        if (title == sectionWord("No Tags")) {
            value.kind = Kind::NoTags;
        } else if (!title.isEmpty()) {
            value.kind = Kind::Tags;
            // The title "home, work" gives the two tags "home" and "work".
            value.tags = title.split(QStringLiteral(", "), Qt::SkipEmptyParts);
        }
        break;
    default:
        break;
    }
    return value;
}

BoardColumnValue BoardColumnValue::current(const JVData &data, int view, const QString &title)
{
    return of(view, title, data.today(), JVUser::shared().integer(SettingsKey::boardDateDays));
}

// Every branch compares before it changes, so a task that already has the column's value causes no
// edit.
void BoardColumnValue::applyTo(TaskEdits &edits, JVItem &item,
                               const std::optional<List> &list) const
{
    if (!item.isTask)
        return;
    switch (kind) {
    case Kind::None:
        break;
    case Kind::Day: {
        // A timed task due 10 March 15:30 that goes to the column of 12 March becomes due 12 March
        // 15:30. An all-day task, or one with a `dueDateInt` of 0 (no due date), takes the
        // column's day as it is.
        QDateTime due = *day;
        const QDateTime old = fromReferenceSeconds(item.dueDateInt);
        if (item.dueDateInt != 0 && !item.isAllDay && old.isValid())
            due = QDateTime(day->date(), old.time());
        if (item.dueDateInt != toReferenceSeconds(due))
            edits.moveDueDate(item, due);
        break;
    }
    case Kind::NoDueDate:
        if (item.dueDateInt != 0)
            edits.changeDueDate(item, std::nullopt, true, true);
        break;
    case Kind::Priority:
        if (item.priority != priority)
            edits.changePriority(item, priority);
        break;
    case Kind::List: {
        const std::optional<calstore::Calendar> calendar =
            JVDB::shared().remindersCalendarWithTitle(listTitle);
        if (calendar && item.calendarTitle != listTitle)
            edits.changeList(item, *calendar);
        break;
    }
    case Kind::Tags:
        // The column's tags replace those of the tag order: a card stands in one tag column.
        for (const QString &tag : TagOrder::tagsForList(list ? &*list : nullptr)) {
            if (hasTagText(item, tag))
                removeTagText(item, tag);
        }
        // With the tag order a, b, c and a task tagged a and c, the column "b" leaves only b of
        // these. A tag outside the tag order is not touched.
        for (const QString &tag : tags) {
            if (!hasTagText(item, tag))
                addTagText(item, tag);
        }
        break;
    case Kind::NoTags:
        for (const QString &tag : TagOrder::tagsForList(list ? &*list : nullptr)) {
            if (hasTagText(item, tag))
                removeTagText(item, tag);
        }
        break;
    }
}

// Kinds that ask for an absence (no due date, no tags) need no work on a new task, and neither
// does priority 0.
void BoardColumnValue::applyToNewTask(TaskEdits &edits, JVItem &item) const
{
    switch (kind) {
    case Kind::Day:
        edits.changeDueDate(item, *day, true, true);
        break;
    case Kind::Priority:
        if (priority != 0)
            edits.changePriority(item, priority);
        break;
    case Kind::List:
        if (const auto calendar = JVDB::shared().remindersCalendarWithTitle(listTitle))
            edits.changeList(item, *calendar);
        break;
    case Kind::Tags:
        edits.changeNotes(item, tags.join(QStringLiteral(", ")));
        break;
    default:
        break;
    }
}

} // namespace jv
