// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// Text that another program hands over (an intent, a share, the command line) becomes the
// plain text of a task, never its structure: a notes line that would read as a checklist line
// ("[ ] ", "[x] ") or the markers of the older per-item data block ("..jv3[", "]jv3") are broken
// by an invisible zero-width space, so the text looks the same and parses as text. Control
// characters other than tabs and line breaks (a terminal's escape sequences) are left out.
// Texts larger than the store reads back are refused whole (`fits`).
namespace jv::OutsideText {

// Notes: every line break becomes a line feed, checklist markers and data-block markers are
// neutralised.
QString notes(const QString &text);
// A subtask title: one line (every line break becomes a space), data-block markers neutralised.
QString subtaskTitle(const QString &text);
QStringList subtaskTitles(const QStringList &titles);

// The most the texts of one task handed over may hold together, in UTF-8 bytes: a task written
// with more would lie beyond what the store reads of a file, and vanish.
inline constexpr qsizetype kMaxBytes = 8 * 1024 * 1024;
bool fits(const QStringList &texts);
// The answer to texts that do not fit.
QString tooLongMessage();

} // namespace jv::OutsideText
