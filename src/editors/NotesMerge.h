// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// A change the detail editor made to a task's notes, applied to the notes as they are now.
//
// The editor's subtask edits (a tick, a rename, a new or deleted subtask) start from the notes
// it showed; another program may have changed the notes since. Rather than writing its whole
// copy, the editor merges: what changed from the notes it started from to its own version, and
// what changed from there to the notes on disk, both go in. The user's own text and the
// checklist lines are merged separately, line by line, so another program's new paragraph
// survives a tick, and its tick of one subtask survives our tick of another.
namespace jv::NotesMerge {

// The three-way merge of line lists: the regions only one side changed take that side's lines;
// a change both made alike is taken once; lines both sides inserted at the same place are all
// kept (ours first); changes of neighbouring lines both go in. Where the two changed overlapping
// lines differently, ours stand for that region (the user's latest action wins there).
QStringList mergeLines(const QStringList &base, const QStringList &ours, const QStringList &theirs);

// A task's notes (real notes, then checklist lines) after merging `ours` and `theirs`, both
// made from `base`. When one side did not change, the other is returned as it stands.
QString mergeNotes(const QString &base, const QString &ours, const QString &theirs);

} // namespace jv::NotesMerge
