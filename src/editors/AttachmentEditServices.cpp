// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/AttachmentEditServices.h"

namespace jv {

AttachmentEditServices::AttachmentEditServices(AttachmentFolders folders)
    : m_folders(std::move(folders))
{
    m_folders.purgeHeld();
}

void AttachmentEditServices::moveAttachmentsFolder(const QString &from, const QString &to)
{
    if (m_folders.move(from, to)) {
        m_folders.publish(from);
        m_folders.publish(to);
    }
}

void AttachmentEditServices::renameAttachmentsFolder(const QString &from, const QString &to)
{
    if (m_folders.restore(from, to))
        m_folders.publish(to);
}

void AttachmentEditServices::copyAttachments(const QString &externalIdentifier)
{
    if (m_folders.hold(externalIdentifier))
        m_folders.publish(externalIdentifier);
}

} // namespace jv
