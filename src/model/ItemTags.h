// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Subtask.h"
#include "platform/calstore/CalendarTypes.h"

#include <QColor>
#include <QList>
#include <QString>

namespace jv {

class JVItem;

// What an item answers besides its stored fields: subtask progress, its list's colour, whether
// its calendar is an Exchange one, whether it has attachments, and its tags.
//
// Tags are plain words in a task's title or notes ("#home"). A tag matches only as a whole word:
// "#home" is not found in "#homework", and removing it leaves "#homework" alone. Changes of a
// record go through the edit transactions (EditServices); changes of a store object are made on
// the object and saved by the caller.

struct SubtaskProgress
{
    bool hasSubtasks = false;
    int completed = 0;
    int total = 0;
    friend bool operator==(const SubtaskProgress &, const SubtaskProgress &) = default;
};

SubtaskProgress subtaskProgress(const JVItem &item);
// New subtasks with the same titles, each `completed` as given; the record is not changed.
QList<Subtask> subtasksMarked(const JVItem &item, bool completed);
bool hasIncompleteSubtasks(const JVItem &item);
// Completes the first open subtask and saves the new list; nothing when none is open.
void completeFirstIncompleteSubtask(JVItem &item);

// The colour of the item's list or calendar; the default item colour without one.
QColor calendarColor(const JVItem &item);
bool isExchange(const JVItem &item);
bool hasAttachments(const JVItem &item);

// Whether `text` holds `tag` as a whole word (never for an empty tag).
bool containsTag(const QString &text, const QString &tag,
                 Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);
// `text` without the first whole-word occurrence of `tag` (any case), trimmed at both ends;
// none when the tag does not occur.
std::optional<QString> removingTag(const QString &text, const QString &tag);

// The notes or the title hold the tag (case-sensitive), or, with "readRemindersTags" on, the
// reminder's own tags hold it.
bool hasTagText(const JVItem &item, const QString &tag);
// Tasks only: appends the tag to the title, or with "v3TagOnNotes" to the user's own notes.
void addTagText(JVItem &item, const QString &tag);
// Tasks only: removes the tag (any case) from the user's own notes and from the title, each a
// change of its own.
void removeTagText(JVItem &item, const QString &tag);

// The same on the store's objects: notes or title only, never the store's tags.
bool hasTagText(const calstore::CalendarItem &item, const QString &tag);
void addTagText(calstore::Reminder &reminder, const QString &tag);
void addTagText(calstore::Event &event, const QString &tag);
void removeTagText(calstore::Reminder &reminder, const QString &tag);
void removeTagText(calstore::Event &event, const QString &tag);

} // namespace jv
