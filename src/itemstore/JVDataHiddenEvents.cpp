// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/HiddenEvents.h"
#include "itemstore/JVData.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"

namespace jv {

// Removes hidden events that ended before the stored month start, or before the current time while
// no such start is set.
void JVData::pruneHiddenEvents()
{
    const QDateTime bound =
        m_startingDateThisMonth ? *m_startingDateThisMonth : Clock::currentDateTime();
    HiddenEvents::removeEndedBefore(toReferenceSeconds(bound));
}

} // namespace jv
