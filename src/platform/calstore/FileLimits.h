// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How much of one .ics file the program takes on. Every limit is far above what a real
// calendar holds (a 25 MB inline attachment, 5,000 EXDATEs of a long series, an export of a few
// thousand items all stay well under them) and low enough that a hostile or broken file cannot
// hold a thread for long or fill the memory.
//
// A file over a limit is not read: it lists no item and is never expanded, and the store logs
// "PATH: not read: REASON" once for each version of the file (the file itself is left as it
// is). The limits on occurrences cut an expansion short instead (the first ones are kept).

#include <QtGlobal>

namespace jv::calstore::limits {

// The size of a file. A 25 MiB attachment is about 35 MiB of folded base64.
constexpr qint64 kMaxFileBytes = 40 * 1024 * 1024;

// Components in a file, counting each VTODO, VEVENT, VALARM, VTIMEZONE and its observances.
constexpr qsizetype kMaxComponentsPerFile = 50000;
// How deep components nest (VCALENDAR > VEVENT > VALARM is three).
constexpr qsizetype kMaxNesting = 12;
// Property lines of one component (an EXDATE a line counts each line).
constexpr qsizetype kMaxPropertiesPerComponent = 100000;
// Parameters of one property line.
constexpr qsizetype kMaxParametersPerProperty = 100;
// A text we show (SUMMARY, DESCRIPTION, LOCATION), in bytes as written: notes of tens of
// megabytes are still read, and the editor and the rows show them in part. Other properties may
// be longer (attachments): they are kept in the file, never in memory.
constexpr qsizetype kMaxTextPropertyBytes = 24 * 1024 * 1024;

// Values of one part of a repeat rule (BYDAY, BYMONTHDAY, BYSETPOS ...): a year has 366 days.
constexpr qsizetype kMaxValuesPerRulePart = 400;
// EXDATE and RDATE values of one series, together. Expansion looks them up in sorted tables,
// so this only bounds the memory a series takes.
constexpr qsizetype kMaxRecurrenceDatesPerSeries = 250000;
// EXRULEs of one series: each is stepped through like a repeat rule, and real files carry one.
constexpr qsizetype kMaxExclusionRulesPerSeries = 16;
// RECURRENCE-ID overrides of one series.
constexpr qsizetype kMaxOverridesPerSeries = 10000;
// Observances (STANDARD, DAYLIGHT) and their RDATEs in one VTIMEZONE; the whole history of a
// zone since 1900 has a few hundred.
constexpr qsizetype kMaxZoneTransitions = 2000;

// Rule instances stepped through for one series (a daily rule from 1900 is 46,000).
constexpr int kMaxRuleSteps = 200000;
// Occurrences of one series in one window (an hourly series over a year is 8,760).
constexpr qsizetype kMaxOccurrencesPerSeries = 20000;
// Occurrences of all series in one window.
constexpr qsizetype kMaxOccurrencesPerWindow = 200000;

// With `CalendarStore::Options::lightChangesOnGuiThread`: what a question asked on the GUI
// thread reads itself of the changes the watch named. Anything more (more files, larger files,
// new or changed collections, a full rescan) is left to the next question from another thread,
// which the watch's change notice brings, so that no synced file can stall the window.
constexpr qsizetype kMaxGuiThreadChangedFiles = 8;
constexpr qint64 kMaxGuiThreadChangedBytes = 256 * 1024;

} // namespace jv::calstore::limits
