// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Subtask.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace jv::calstore {
struct CalendarItem;
}

// A reminder's subtasks live in its notes, one checklist line each ("[ ] title" open,
// "[x] title" completed; an upper-case X is no marker), after the user's own text: the real
// notes. This is the one reader and writer of that format; the item store's conversion, the
// edit transactions and the widgets all go through it, so a note read and written again keeps
// its shape.
//
// Reading: the notes are cut into lines at every line break (LF, VT, FF, CR, NEL, U+2028,
// U+2029; CR LF is one break). A line is a checklist line when, after leading spaces and tabs,
// it begins with a marker; the title is the rest of that line, kept as it is. All other lines,
// untouched, make the real notes, joined by LF; when a checklist line was found, one final LF
// of the real notes is dropped (the blank line that separates the checklist).
//
// Writing: the real notes, then, when there are subtasks, two LFs (one when the real notes are
// empty) and one line per subtask joined by LF, none after the last.
namespace jv::ChecklistNotes {

struct Parsed
{
    QString realNotes;
    QList<Subtask> subtasks;

    friend bool operator==(const Parsed &, const Parsed &) = default;
};

// The subtask a single line (without its line break) stands for, or none.
std::optional<Subtask> checklistLine(QStringView line);

// The lines of a text as the format cuts them; a final line break leaves an empty last line.
QList<QStringView> splitLines(QStringView text);

Parsed parse(QStringView notes);
Parsed parse(const std::optional<QString> &notes);
QString realNotes(const std::optional<QString> &notes);
QList<Subtask> subtasks(const std::optional<QString> &notes);

// The same subtasks, every one open (false) or completed (true).
QList<Subtask> allMarked(const QList<Subtask> &subtasks, bool completed);

// One checklist line: the marker and the title.
QString lineFor(const Subtask &subtask);
// The separator and the checklist lines written after `base`; empty without subtasks.
QString checklistBlock(const QString &base, const QList<Subtask> &subtasks);
// The notes of a task: its real notes followed by the checklist block.
QString writtenNotes(const QString &realNotes, const QList<Subtask> &subtasks);
// The block written after an empty text: a LF and the lines; empty without subtasks. For
// callers that build notes themselves (template tasks).
QString checklistText(const QList<Subtask> &subtasks);

// The notes after replacing the subtasks (the real notes stay) or the real notes (the
// subtasks stay). Absent notes stay absent where the result would be empty.
std::optional<QString> withSubtasks(const std::optional<QString> &notes,
                                    const QList<Subtask> &subtasks);
std::optional<QString> withRealNotes(const std::optional<QString> &notes, const QString &text);

// The same on a store reminder's notes; neither saves the reminder.
QString realNotes(const calstore::CalendarItem &reminder);
QList<Subtask> subtasks(const calstore::CalendarItem &reminder);
void setSubtasks(calstore::CalendarItem &reminder, const QList<Subtask> &subtasks);
void replaceRealNotes(calstore::CalendarItem &reminder, const QString &text);

// The one-line form of the reports: "[ ] a||[x] b"; "." for no subtasks.
QString subtasksReportString(const QList<Subtask> &subtasks);
// Read back; pieces are trimmed of tabs and spaces, pieces without a marker are skipped.
QList<Subtask> subtasksFromReportString(const QString &text);

} // namespace jv::ChecklistNotes
