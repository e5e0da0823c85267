// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Private to the codec (not installed; the store and the tools use IcsCodec.h).
//
// What a parsed file keeps for later calls: the events of each UID as read (master and
// RECURRENCE-ID overrides), with their times as written. Plain data, no libical objects, so
// that several threads may expand occurrences of one file at once.

#include "platform/calstore/IcsItemReader_p.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>

namespace jv::calstore {

struct IcsSeries
{
    std::optional<ics::ComponentRead> master;
    QList<ics::ComponentRead> overrides;
};

class IcsDocument
{
public:
    // VEVENTs by UID. A node-based map: a hash table would reserve room for dozens of these
    // large values per file.
    std::map<QString, IcsSeries> series;
};

} // namespace jv::calstore
