// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Time zones of .ics files. A TZID that names an Olson zone (also behind a vendor prefix such
// as "/freeassociation.sourceforge.net/", or as a Windows zone name) is read with the system
// zoneinfo when the file embeds no VTIMEZONE for it, or one that agrees with the system zone
// over the days it speaks for since 2010 (clients embed definitions cut to a few years, or
// with rules back to 1601 that the system knows better). A VTIMEZONE whose rules differ there
// (a zone of the same name with rules of the file's own) is used as the file defines it, as is
// the VTIMEZONE of an unknown TZID.

#include "platform/calstore/DeviceZone.h"
#include "platform/calstore/IcsContentLines_p.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <memory>
#include <optional>

namespace jv::calstore::ics {

class EmbeddedZone;

// How the wall-clock times of one property map to moments.
struct ZoneRef
{
    enum class Kind { Floating, Utc, System, Embedded };
    Kind kind = Kind::Floating;
    QTimeZone zone;                         // System
    QString tzid;                           // System: the Olson id; Embedded: the TZID
    std::shared_ptr<EmbeddedZone> embedded; // Embedded

    // The moment of a wall-clock time in this zone (floating: the device's zone).
    QDateTime toDateTime(const QDate &date, const QTime &time) const;
    // The wall-clock time of a moment in this zone.
    QDateTime wallTime(const QDateTime &moment) const;
    // The zone as the records name it: the Olson id, "UTC", or none (floating, embedded).
    std::optional<QString> recordZone() const;
};

// Sets libical's process-wide state up once (its zone list, errors not fatal) before threads
// use it; every entry point of the codec calls it first.
void ensureLibicalReady();

// The device's zone id. Reading it costs a look at the zone file each time, so inside a
// DeviceZoneScope it is read once: the times of one file are all read in one zone.
QByteArray deviceZoneId();

// DeviceZoneScope (DeviceZone.h) holds one id for the dates read on a thread.

// The moment of a wall-clock time in `zone` (invalid zone: the device's zone). A time that a
// daylight-saving change skips is read with the offset before the change, as RFC 5545 says
// (02:30 on the spring-forward night in Berlin is 03:30 summer time); a time that occurs twice
// when the clocks go back is the first of the two (02:30 summer time).
QDateTime wallClockMoment(const QDate &date, const QTime &time, const QTimeZone &zone);
// The same moment as seconds since the epoch, from the zone's offset table where one covers it
// (no QDateTime, whose local-time conversions share one lock across the process); nullopt for
// an invalid date or time, or a moment Qt cannot give.
std::optional<qint64> wallClockSeconds(const QDate &date, const QTime &time, const QTimeZone &zone);

// The wall-clock time in the device's zone at `moment` (seconds since the epoch), counted as
// wallSeconds counts it, from the zone's offset table; nullopt where no table covers it.
std::optional<qint64> deviceWallSeconds(qint64 moment);

// The Olson id a TZID stands for, if any: the id itself, behind a vendor prefix, or a Windows
// zone name. Only ids made of letters, digits and "_+-/" are looked up.
std::optional<QString> olsonIdFor(const QString &tzid);

// The system zone for an Olson id (cached); invalid when there is none.
QTimeZone systemZone(const QString &olsonId);

// Resolves the TZIDs of one file against its VTIMEZONE components.
class ZoneResolver
{
public:
    explicit ZoneResolver(const IcsNode *root);

    // The zone of a TZID; an unknown one gives Floating and sets *unknown.
    ZoneRef resolve(const QString &tzid, bool *unknown = nullptr) const;

private:
    QHash<QString, QByteArray> m_definitions; // TZID -> VTIMEZONE text
    mutable QHash<QString, ZoneRef> m_cache;
};

// A VTIMEZONE for an Olson id from the system zoneinfo, with the plain id as TZID and only the
// observances since 1970; empty when the id is unknown.
QByteArray vtimezoneFor(const QString &olsonId, const QByteArray &lineEnd);

} // namespace jv::calstore::ics
