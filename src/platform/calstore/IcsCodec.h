// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The iCalendar codec: .ics bytes in, records out, and records written back into the bytes they
// came from. Only the fields we model are rewritten, and only those that changed; everything
// else in the file (unknown properties and parameters, X- properties, RELATED-TO, ATTACH,
// VTIMEZONE, alarms we don't model, other components) survives.
//
// Thread safety: every function here may run on several threads at once. A parsed file
// (IcsFile) is immutable plain data without libical objects, so several threads may expand one
// file at once. libical's process-wide zone state is set up once and its zone calls are
// serialised inside the codec; callers need no lock of their own.
//
// A file whose BEGIN/END lines do not balance is read as far as possible but never rewritten:
// every write or removal on it fails with a message.

#include "platform/calstore/CalendarTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace jv::calstore {

class IcsDocument; // what a parsed file keeps for expansion, private to the codec

struct ReadOptions
{
    // The current user's calendar addresses (e-mail, compared without "mailto:" and case):
    // attendees with one of them are marked isCurrentUser.
    QStringList currentUserAddresses;
};

// Everything one .ics file holds.
struct IcsFile
{
    // One record per UID: the VTODO master (RECURRENCE-ID VTODOs are kept in the file, not
    // listed) and the VEVENT master, or a lone override when the file has no master (of a
    // VTODO, the first). The identifiers are the UID, or for a component without one the name
    // its file gives it (withUidFromFileName); calendarIdentifier is empty (the store fills it
    // in).
    QList<Reminder> reminders;
    QList<Event> events;
    // One line per problem, each starting with the path: the file did not parse, or a
    // component was left out (no UID) or read only in part (DUE before DTSTART, unknown zone).
    QStringList errors;
    // Null when the file did not parse at all.
    std::shared_ptr<const IcsDocument> document;

    bool isValid() const { return document != nullptr; }
};

IcsFile parseIcs(const QByteArray &bytes, const QString &pathForLog,
                 const ReadOptions &options = {});

// How many times this process has split bytes into content lines. Reading a file (parseIcs, and
// expanding its events afterwards) takes one; a measure for tests and benchmarks.
quint64 contentLineParseCount();

// The occurrences of `series` (a record from `file.events`, with whatever identifiers the store
// gave it) that overlap [rangeStart, rangeEnd): a single event is itself when it overlaps; a
// repeating one is expanded by its RRULE and RDATEs in its own zone (system zoneinfo), without
// its EXDATEs, with RECURRENCE-ID overrides in place of the occurrences they replace. Each
// occurrence is a copy of the series' record with its own startDate, endDate and
// occurrenceDate; overrides have isDetached set and their own fields. Sorted by start.
QList<Event> expandOccurrences(const IcsFile &file, const Event &series,
                               const QDateTime &rangeStart, const QDateTime &rangeEnd);

struct IcsWriteResult
{
    QString error;           // empty on success; one line, for the user
    QByteArray bytes;        // the new content of the file
    bool unchanged = false;  // nothing differed: the store should leave the file as it is
    bool removeFile = false; // the file has nothing left: the store deletes it (bytes empty)
    QString uid;             // the UID written (new items get one)
    // "This and future" on a later occurrence: the series is ended in `bytes` and continues
    // as a new series with this UID in a new file with these bytes.
    QString newSeriesUid;
    QByteArray newSeriesBytes;
    // The change is refused because another program changed the same field since the record
    // was read (error says which).
    bool conflict = false;
    // The item as written: the file's version with the caller's changes on top.
    std::optional<Reminder> reminder;
    std::optional<Event> event;

    bool ok() const { return error.isEmpty(); }
};

// Writes `reminder` into the file it came from (`originalBytes`; empty for a new reminder).
// The component is found by the record's calendarItemExternalIdentifier (the UID). Only the
// fields in which the record differs from what it was read as (`readAs`; without it, from what
// the file says now) are rewritten, onto the component as the file has it now; a field the
// file changed too, to another value, is a conflict. LAST-MODIFIED, DTSTAMP and SEQUENCE are
// set then. A new reminder without an external identifier gets a new UID.
IcsWriteResult writeReminder(const Reminder &reminder, const QByteArray &originalBytes);

// A new reminder made from another one: `sourceBytes` is the file that holds the reminder
// `sourceUid`. Its master VTODO is taken under the record's UID (a new one when it has none),
// without what belongs to the source alone (RRULE, RDATE, EXDATE, overrides, VALARMs, CREATED,
// SEQUENCE), and the record is written over it as over a reminder read from it: what the
// record leaves as the source has it (X- properties, CATEGORIES, RELATED-TO, parameters) stays
// as written. Without that reminder in the bytes, a plain new reminder (writeReminder).
// ReminderCopy::WholeTask keeps the repeat (RRULE, RDATE, EXDATE) and the VALARMs as well, each
// alarm that has a UID given a new one.
IcsWriteResult copyReminder(const Reminder &copy, const QByteArray &sourceBytes,
                            const QString &sourceUid, ReminderCopy kind = ReminderCopy::Occurrence);

// Writes an event record (merged with the file's version as writeReminder does): the master of a
// series or a single event (occurrenceDate invalid or equal to the series start, span ignored), or
// one occurrence (occurrenceDate set): Span::ThisEvent writes a RECURRENCE-ID override,
// Span::FutureEvents ends the series before the occurrence (UNTIL) and starts a new one
// (newSeriesUid/newSeriesBytes), or edits the whole series when the occurrence is the first.
IcsWriteResult writeEvent(const Event &event, const QByteArray &originalBytes, Span span);

// Removes the reminder's component; removeFile when nothing else is left in the file.
IcsWriteResult removeReminder(const Reminder &reminder, const QByteArray &originalBytes);

// Removes an event: a single event or a whole series (no occurrenceDate, or the first
// occurrence with Span::FutureEvents) goes; Span::ThisEvent on an occurrence adds an EXDATE
// (and drops its override); Span::FutureEvents ends the series before the occurrence.
IcsWriteResult removeEvent(const Event &event, const QByteArray &originalBytes, Span span);

// A file of its own for the item's components (master and overrides) with the time zones and
// calendar properties of the VCALENDAR that holds them; empty when there is no such item.
QByteArray extractItem(const QByteArray &bytes, EntityType kind, const QString &uid);

// Items without a UID (as some programs export them) are read under a name their file gives
// them (parseIcs: "export.ics" holds "export", then "export-2"... of each kind). Before one of
// them is written, its components get that name as their UID line: the bytes of `fileName`
// with it, to write the edit onto; the bytes as they are when `uid` names no such item. The
// file is written only when the edit changes something, so a UID appears only with an edit.
QByteArray withUidFromFileName(const QByteArray &bytes, EntityType kind, const QString &uid,
                               const QString &fileName);

} // namespace jv::calstore
