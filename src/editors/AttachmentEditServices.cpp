// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/AttachmentEditServices.h"

namespace jv {

// Turns the edit hooks into folder moves and publishes only when a move succeeded; build it before
// any deletion that undo should reach, as construction purges the holding folder.
AttachmentEditServices::AttachmentEditServices(JVData &data, AttachmentFolders folders)
    : m_data(data)
    , m_folders(std::move(folders))
{
    m_folders.purgeHeld();
}

void AttachmentEditServices::moveAttachmentsFolder(const QString &from, const QString &to)
{
    if (m_folders.move(from, to)) {
        // The old identifier is published too, so its list stops naming the moved files.
        m_folders.publish(m_data, from);
        m_folders.publish(m_data, to);
    }
}

void AttachmentEditServices::renameAttachmentsFolder(const QString &from, const QString &to)
{
    if (m_folders.restore(from, to))
        m_folders.publish(m_data, to);
}

void AttachmentEditServices::copyAttachments(const QString &externalIdentifier)
{
    if (m_folders.hold(externalIdentifier))
        m_folders.publish(m_data, externalIdentifier);
}

} // namespace jv
