// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// Text that another program hands over (an intent, a share, the command line) becomes the
// plain text of a task, never its structure: a notes line that would read as a checklist line
// ("[ ] ", "[x] ") or the markers of the older per-item data block ("..jv3[", "]jv3") are broken
// by an invisible zero-width space, so the text looks the same and parses as text.
namespace jv::OutsideText {

// Notes: every line break becomes a line feed, checklist markers and data-block markers are
// neutralised.
QString notes(const QString &text);
// A subtask title: one line (every line break becomes a space), data-block markers neutralised.
QString subtaskTitle(const QString &text);
QStringList subtaskTitles(const QStringList &titles);

} // namespace jv::OutsideText
