// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemTags.h"

#include "ChecklistNotes.h"
#include "ColorUtils.h"
#include "EditServices.h"
#include "ItemStoreServices.h"
#include "JVItem.h"
#include "JVUser.h"
#include "SettingsKeys.h"

namespace jv {

namespace {

// Finds, adds and removes tags written as plain words in titles and notes, and answers small
// questions about an item's subtasks, calendar and attachments. `tagIndex` is the shared search,
// so finding and removing agree on what a whole word is. The JVItem functions send their edits
// through EditServices, while the calendar record overloads change the record passed in and leave
// saving to the caller. The "v3TagOnNotes" setting decides where a tag is added; removal looks in
// both notes and title.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_');
}

// The index of the first whole-word occurrence of `tag`, or -1.
qsizetype tagIndex(const QString &text, const QString &tag, Qt::CaseSensitivity sensitivity)
{
    // An empty tag would match at position 0 of any text, so it counts as not found.
    if (tag.isEmpty())
        return -1;
    // A hit inside a longer word does not end the search: for "#work" in "#workshop #work" the hit
    // at 0 is refused because "s" follows, and the one at 10 is returned.
    for (qsizetype index = text.indexOf(tag, 0, sensitivity); index >= 0;
         index = text.indexOf(tag, index + 1, sensitivity)) {
        const qsizetype end = index + tag.size();
        // Only the neighbours of the hit are tested, so the tag itself may begin with a sign such
        // as "#".
        const bool startsWord = index == 0 || !isWordCharacter(text.at(index - 1));
        const bool endsWord = end == text.size() || !isWordCharacter(text.at(end));
        if (startsWord && endsWord)
            return index;
    }
    return -1;
}

QString appended(const QString &text, const QString &tag)
{
    // The space keeps the new tag a whole word for `tagIndex`; an empty text gets no leading
    // space.
    return text.isEmpty() ? tag : text + QLatin1Char(' ') + tag;
}

bool tagOnNotes()
{
    return JVUser::shared().boolValue(SettingsKey::v3TagOnNotes);
}

void removeFromTitle(calstore::CalendarItem &item, const QString &tag)
{
    // Without the tag the title is left exactly as it was, not even trimmed.
    if (const auto title = removingTag(item.title, tag))
        item.title = *title;
}

} // namespace

SubtaskProgress subtaskProgress(const JVItem &item)
{
    if (item.subtasks.isEmpty())
        return {};
    const auto completed = std::count_if(item.subtasks.cbegin(), item.subtasks.cend(),
                                         [](const Subtask &s) { return s.completed; });
    return {true, int(completed), int(item.subtasks.size())};
}

QList<Subtask> subtasksMarked(const JVItem &item, bool completed)
{
    // Builds new subtasks from the titles and leaves `item` unchanged; storing the list is up to
    // the caller.
    QList<Subtask> marked;
    marked.reserve(item.subtasks.size());
    for (const Subtask &subtask : item.subtasks)
        marked.append(Subtask(subtask.title, completed));
    return marked;
}

bool hasIncompleteSubtasks(const JVItem &item)
{
    return std::any_of(item.subtasks.cbegin(), item.subtasks.cend(),
                       [](const Subtask &s) { return !s.completed; });
}

void completeFirstIncompleteSubtask(JVItem &item)
{
    // The change is made on a copy, and nothing is assigned or sent when every subtask is already
    // complete.
    QList<Subtask> subtasks = item.subtasks;
    const auto open = std::find_if(subtasks.begin(), subtasks.end(),
                                   [](const Subtask &s) { return !s.completed; });
    if (open == subtasks.end())
        return;
    open->completed = true;
    // The item carries the new list before EditServices is called with it.
    item.subtasks = subtasks;
    EditServices::shared().changeSubtasks(item, subtasks);
}

QColor calendarColor(const JVItem &item)
{
    if (item.calendarJVIdentifier.isEmpty())
        return defaultItemColor();
    return ItemStoreServices::shared().calendarColorForIdentifier(item.calendarJVIdentifier,
                                                                  item.isTask);
}

bool isExchange(const JVItem &item)
{
    if (item.calendarJVIdentifier.isEmpty())
        return false;
    return ItemStoreServices::shared().isExchangeCalendar(item.calendarJVIdentifier);
}

bool hasAttachments(const JVItem &item)
{
    // An identifier that is not in the map gives an empty list and therefore false.
    return !ItemStoreServices::shared().attachmentsData().value(item.externalIdentifier).isEmpty();
}

bool containsTag(const QString &text, const QString &tag, Qt::CaseSensitivity sensitivity)
{
    return tagIndex(text, tag, sensitivity) >= 0;
}

std::optional<QString> removingTag(const QString &text, const QString &tag)
{
    // Case is ignored here, so removing "#home" also takes out "#Home".
    const qsizetype index = tagIndex(text, tag, Qt::CaseInsensitive);
    if (index < 0)
        return std::nullopt;
    QString result = text;
    // Just the first whole-word occurrence goes. Trimming drops the space left at an end: "Buy
    // milk #home" becomes "Buy milk".
    result.remove(index, tag.size());
    return result.trimmed();
}

bool hasTagText(const JVItem &item, const QString &tag)
{
    if (containsTag(item.notes, tag) || containsTag(item.title, tag))
        return true;
    // `remindersTags` counts only while its setting is on; a tag in the texts counts regardless.
    return JVUser::shared().boolValue(SettingsKey::readRemindersTags) &&
           item.remindersTags.contains(tag);
}

void addTagText(JVItem &item, const QString &tag)
{
    if (!item.isTask)
        return;
    // There is no test for a tag already present, so a second call writes it a second time.
    if (tagOnNotes())
        EditServices::shared().changeNotes(item, appended(item.realNotes, tag));
    else
        EditServices::shared().changeTitle(item, appended(item.title, tag));
}

void removeTagText(JVItem &item, const QString &tag)
{
    if (!item.isTask)
        return;
    // Both places are searched whatever "v3TagOnNotes" says, because the setting may have been
    // different when the tag was added.
    if (!item.realNotes.isEmpty()) {
        if (const auto notes = removingTag(item.realNotes, tag))
            EditServices::shared().changeNotes(item, *notes);
    }
    if (const auto title = removingTag(item.title, tag))
        EditServices::shared().changeTitle(item, *title);
}

bool hasTagText(const calstore::CalendarItem &item, const QString &tag)
{
    return (item.notes && containsTag(*item.notes, tag)) || containsTag(item.title, tag);
}

void addTagText(calstore::Reminder &reminder, const QString &tag)
{
    // A reminder's notes are read and written through ChecklistNotes, whereas the event overload
    // assigns `notes` directly.
    if (tagOnNotes())
        ChecklistNotes::replaceRealNotes(reminder,
                                         appended(ChecklistNotes::realNotes(reminder), tag));
    else
        reminder.title = appended(reminder.title, tag);
}

void addTagText(calstore::Event &event, const QString &tag)
{
    // Absent notes are treated as empty, so they become the tag alone.
    if (tagOnNotes())
        event.notes = appended(event.notes.value_or(QString()), tag);
    else
        event.title = appended(event.title, tag);
}

void removeTagText(calstore::Reminder &reminder, const QString &tag)
{
    const QString realNotes = ChecklistNotes::realNotes(reminder);
    // Notes are replaced only when the tag was found in them, so a reminder without it keeps its
    // notes as they are.
    if (!realNotes.isEmpty()) {
        if (const auto notes = removingTag(realNotes, tag))
            ChecklistNotes::replaceRealNotes(reminder, *notes);
    }
    removeFromTitle(reminder, tag);
}

void removeTagText(calstore::Event &event, const QString &tag)
{
    // Absent notes stay absent; notes that held nothing but the tag become an empty text.
    if (event.notes && !event.notes->isEmpty()) {
        if (const auto notes = removingTag(*event.notes, tag))
            event.notes = *notes;
    }
    removeFromTitle(event, tag);
}

} // namespace jv
