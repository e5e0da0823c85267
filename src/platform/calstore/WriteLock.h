// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QStringList>

namespace jv::calstore {

// Keeps our own writers (this process's threads, the application, `calstore`, the share
// program) from interleaving the check that a file is still the version a change was made from
// with the rename that replaces it. An advisory lock per file path, taken in one lock file
// under $XDG_RUNTIME_DIR, outside the vdir so that other clients never see it. Other programs
// are not held by it; the version check right before the rename covers them.
class WriteLock
{
public:
    // Blocks until every path is ours.
    explicit WriteLock(const QStringList &paths);
    ~WriteLock();

    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

private:
    int m_fd = -1;
    QList<qint64> m_slots;
};

} // namespace jv::calstore
