// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace jv {

// The attachment index ("attachmentsData"): for every task folder in the attachment bases, the
// absolute paths of its visible entries, oldest first by modification time. A task folder in
// the local base replaces one of the same name in the sync folder's. Hidden entries, plain
// files lying directly in a base and symbolic links (which could point anywhere) are left out.
namespace AttachmentIndex {

using Index = QMap<QString, QStringList>;

Index rebuild(const std::optional<QString> &containerBase, const QString &localBase);

} // namespace AttachmentIndex
} // namespace jv
