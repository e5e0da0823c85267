// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "actions/EditNeighbourServices.h"
#include "editors/AttachmentFolders.h"

namespace jv {

class JVData;

// The edit transactions' attachment hooks on the local attachment folders: a deleted task's
// folder is held (not removed) so that undo brings it back under the restored task, and a new
// task's folder follows it to its real identifier. The other services stay the defaults.
// Installing it empties the holding folder of an earlier run, whose deletions can no longer be
// undone.
class AttachmentEditServices : public DefaultEditNeighbourServices
{
public:
    // `data`: the item store data whose attachment list follows the moved folders.
    explicit AttachmentEditServices(JVData &data, AttachmentFolders folders = AttachmentFolders());

    void moveAttachmentsFolder(const QString &from, const QString &to) override;
    void renameAttachmentsFolder(const QString &from, const QString &to) override;
    void copyAttachments(const QString &externalIdentifier) override;

private:
    JVData &m_data;
    AttachmentFolders m_folders;
};

} // namespace jv
