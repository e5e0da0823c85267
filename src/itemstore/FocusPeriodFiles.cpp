// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/FocusPeriodFiles.h"

#include "itemstore/ContainerFiles.h"
#include "itemstore/ItemStoreLog.h"

#include <QLockFile>

namespace jv::FocusPeriodFiles {

ActiveFocusLock::ActiveFocusLock(int timeoutMs)
{
    const std::optional<QString> folder = ContainerFiles::dataFolder();
    if (!folder)
        return;
    if (const std::optional<QString> error = ContainerFiles::makeFolder(*folder)) {
        qCWarning(lcItemStore, "focus period: %s", qUtf8Printable(*error));
        return;
    }
    m_lock = std::make_unique<QLockFile>(*folder + QLatin1Char('/') + kActiveFocusLock);
    // A holder only reads and replaces one small file: a lock older than this was left behind.
    m_lock->setStaleLockTime(30000);
    if (!m_lock->tryLock(timeoutMs)) {
        qCWarning(lcItemStore, "focus period: the lock %s is held elsewhere",
                  qUtf8Printable(m_lock->fileName()));
        m_lock.reset();
    }
}

ActiveFocusLock::~ActiveFocusLock() = default;

bool ActiveFocusLock::isLocked() const
{
    return m_lock && m_lock->isLocked();
}

} // namespace jv::FocusPeriodFiles
