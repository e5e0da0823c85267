// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Three-way merge of one text field (a task's notes): the text an edit started from, the
// edit's text, and the text as the file holds it now. Each side's change is the one span in
// which it differs from the base (the longest common beginning and end are kept); two changes
// at different places are both made, two additions at the same place are both kept (the file's
// first, then the edit's, leaving out the edit's lines the file holds already), and two changes
// of the same span keep the edit's: what the user typed last is never lost.
namespace jv::TextMerge {

QString merge(const QString &base, const QString &mine, const QString &theirs);

} // namespace jv::TextMerge
