// SPDX-License-Identifier: GPL-3.0-or-later

// What the Lists tab of the preferences changes in the item store.

#include "itemstore/JVDB.h"

namespace jv {

void JVDB::setExcludedLists(const QStringList &identifiers)
{
    m_calendars.excludedLists = identifiers;
}

void JVDB::setExcludedCalendars(const QStringList &identifiers)
{
    m_calendars.excludedCalendars = identifiers;
}

void JVDB::setListOrder(const QStringList &identifiers)
{
    m_listOrder = identifiers;
}

} // namespace jv
