// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QHash>
#include <QString>

namespace jv {

// The colours of reminder lists and event calendars that this program looked up in the live
// calendar store, kept in the container file "calendarCache" so that every process (the
// widgets too) has a colour for a list whose calendar it cannot see. The file grows: a save
// writes the union of the file's colours and this process's.

// Replaces JVData's saved colours with the file's when it holds a colour table.
void loadCalendarColorCache();
// Merges this process's colours into the saved ones and writes them, unless the two tables
// are similar.
void saveCalendarColorCache();
// Same number of entries, and every entry of `inMemory` on disk with each channel within 1.
bool colorCachesSimilar(const QHash<QString, QColor> &inMemory,
                        const QHash<QString, QColor> &onDisk);

} // namespace jv
