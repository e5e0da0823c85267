// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariantMap>

namespace jv {

// The files of focus periods: the running one in "_active.json" of the container folder, which
// the widgets show, and the finished ones as records in "Focus/yyyyMMdd_HHmmss.json" of the
// sync folder's "Documents" (or of the local documents folder without a sync folder).
namespace FocusPeriodFiles {

// More idle than this (eight hours), a running period is closed when it is next loaded.
inline constexpr qint64 kMaxIdleSeconds = 28800;

// Deletes "_active.json" when it exists.
void removeActiveFocusFile();
// Removes "_active.json", then stores the period as a record named by its "startTime" (none is
// stored without an integer "startTime"). A name another record holds already gets "-2", "-3"
// and so on, so two periods started in one second keep two files.
void saveFocusRecord(const QVariantMap &period);

// The folder of the finished records: "Documents/Focus" of the sync folder when it exists, else
// "Focus" of the local documents folder.
QString recordsFolder();
// The file name of a record started at `startTime` (seconds since 2001), without a suffix for
// a taken name: "yyyyMMdd_HHmmss.json" in the local time zone.
QString recordFileName(qint64 startTime);

} // namespace FocusPeriodFiles
} // namespace jv
