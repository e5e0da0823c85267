// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

class QLockFile;

namespace jv {

// The files of focus periods: the running one in "_active.json" of the container folder, which
// the widgets show, and the finished ones as records in "Focus/yyyyMMdd_HHmmss.json" of the
// sync folder's "Documents" (or of the local documents folder without a sync folder).
namespace FocusPeriodFiles {

// More idle than this (eight hours), a running period is closed when it is next loaded.
inline constexpr qint64 kMaxIdleSeconds = 28800;

// The lock file in "data" that every process holds while it changes the focus record: the
// application while it starts, saves or ends a period, the widget host while it closes one left
// idle. Whoever holds it reads the record again before changing it, so no change made by the
// other process in between is lost.
inline const QString kActiveFocusLock = QStringLiteral("_active.json.lock");
inline constexpr int kLockTimeoutMs = 5000;

class ActiveFocusLock
{
public:
    // Waits up to `timeoutMs` for the lock; a lock left by an ended process is taken over.
    explicit ActiveFocusLock(int timeoutMs = kLockTimeoutMs);
    ~ActiveFocusLock();
    ActiveFocusLock(const ActiveFocusLock &) = delete;
    ActiveFocusLock &operator=(const ActiveFocusLock &) = delete;
    bool isLocked() const;

private:
    std::unique_ptr<QLockFile> m_lock;
};

// Deletes "_active.json" when it exists, under the lock.
void removeActiveFocusFile();
// Under the lock: removes "_active.json", then stores the period as a record named by its
// "startTime" (none is stored without an integer "startTime"). A name another record holds
// already gets "-2", "-3" and so on, so two periods started in one second keep two files.
// False when the lock could not be had: nothing changed.
bool saveFocusRecord(const QVariantMap &period);
// The same with the lock already held.
void saveFocusRecordLocked(const QVariantMap &period);
// Whether the period of that start was closed by another process: "_active.json" is gone and
// its record is stored without an "endTime" (as an idle period is closed). Ask with the lock
// held.
bool wasClosedElsewhere(qint64 startTime);
// Ends the running period: stores it as `saveFocusRecord` does, unless another process closed
// it meanwhile (its record is kept, not stored twice). False when the lock could not be had.
bool endFocusPeriod(const QVariantMap &period);

// The folder of the finished records: "Documents/Focus" of the sync folder when it exists, else
// "Focus" of the local documents folder.
QString recordsFolder();
// The file name of a record started at `startTime` (seconds since 2001), without a suffix for
// a taken name: "yyyyMMdd_HHmmss.json" in the local time zone.
QString recordFileName(qint64 startTime);

} // namespace FocusPeriodFiles
} // namespace jv
