// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/JVData.h"

namespace jv {

// Forwards to the sort functions of namespace jv. The calls need the jv:: prefix because the
// members of the same name hide those functions.
QList<SortDescriptor> JVData::sortDescriptorsForList(const List &list) const
{
    return jv::sortDescriptorsForList(&list);
}

QList<JVItem> JVData::sortItemsForList(const QList<JVItem> &items, const List &list) const
{
    return jv::sortItemsForList(items, &list);
}

void JVData::setupNotificationSortDescriptors()
{
    m_notiSortDescriptors = notificationSortDescriptors();
}

} // namespace jv
