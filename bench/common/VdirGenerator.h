// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace jv::bench {

// One file the generator wrote: what a benchmark needs to pick a file to change and to find
// the change in the store's answer.
struct GeneratedItem
{
    enum class Kind { Reminder, Event };

    Kind kind = Kind::Reminder;
    QString path;
    QString calendarFolder; // ACCOUNT/COLLECTION
    QByteArray uid;
    QByteArray summary;
    bool completed = false;
    QDateTime completedAt; // UTC; invalid while open
    bool repeating = false;
    QDate firstDay; // of an event: the day it (or its first occurrence) starts
};

// Writes a vdir that looks like a real user's: a few accounts and collections with
// "displayname" and "color", reminders and events in the styles of the clients that share
// such folders (task lists named "<hex>@<host>.ics", synced reminders with sort orders and
// location alarms, all-day events and birthdays with full zone definitions, terminal-calendar
// events with truncated ones), times in named zones, in UTC and floating, daily to yearly
// rules ending by count or date, excluded dates, moved occurrences, alarms, notes, priorities,
// and completed tasks, many of them completed more than a month ago.
//
// The same options give the same files byte for byte; every date is relative to `now`.
class VdirGenerator
{
public:
    struct Options
    {
        int reminders = 10000;
        int events = 2000;
        QDateTime now;
        quint32 seed = 0x5EED2026;
    };

    explicit VdirGenerator(Options options);

    // Creates `root` and writes the accounts, collections and items into it. The items are
    // listed by items() afterwards.
    bool write(const QString &root, QString *error = nullptr);

    const QList<GeneratedItem> &items() const { return m_items; }
    std::optional<GeneratedItem> find(const std::function<bool(const GeneratedItem &)> &match,
                                      int skip = 0) const;
    // Lets the list of items go (find() finds none afterwards): a bench that measures the
    // memory of the program it drives keeps only the items it changes.
    void forgetItems() { m_items = QList<GeneratedItem>(); }

    // Gives the file's first component a new SUMMARY and LAST-MODIFIED the way another program
    // does it: the whole file written to a new temporary file in the same folder, flushed to
    // disk and renamed over the old one.
    static bool rewriteSummary(const QString &path, const QByteArray &summary,
                               const QDateTime &stamp, QString *error = nullptr);

private:
    Options m_options;
    QList<GeneratedItem> m_items;
};

} // namespace jv::bench
