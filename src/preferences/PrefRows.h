// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PrefRow.h"

namespace jv::PrefRows {

// The value of the key as the panes read it: what is stored, else the registered default;
// an invalid QVariant when neither exists.
QVariant read(const PrefKey &key);
QVariantList stored(const PrefRow &row);

// The index the row shows for what is stored now (and for the values given).
int shownIndex(const PrefRow &row);
int shownIndex(const PrefRow &row, const QVariantList &stored);

// Whether a stored value is the value a row writes: Booleans with Booleans, numbers by value,
// anything else as equal variants. An absent value is false, 0 or the empty text, as the plain
// accessors read it.
bool sameValue(const QVariant &stored, const QVariant &wanted);

// Writes the values of `index` (an immediate pane: every key the index names). False when the
// index has no values.
bool write(const PrefRow &row, int index);
// A Done/Cancel sheet: writes nothing when `index` is the one the stored values show (unless
// the row stores its shown choice), else only the keys whose value differs. True when a key was
// written.
bool writeChanged(const PrefRow &row, int index);

// The upload of the settings category "others", asked only while "v3AutoSync" is on.
void uploadOthers();
// The upload of the badge category, under the same condition.
void uploadBadge();

// A caption as the panes show it: the text and ":"; two terms are joined by " - ".
QString caption(const QString &first, const QString &second = {});

} // namespace jv::PrefRows
