// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/IndexFile.h"

#include <QList>
#include <QString>

#include <memory>

namespace jv::calstore {

struct ListedReminder
{
    QString identifier;
    const Reminder *record; // kept by the listing
};

// The reminders of a store for a one-shot listing, read the way a store connection reads them
// but without one: the index kept between runs supplies the records of every file whose stamp
// is unchanged, and only the other files are read and parsed. The list is what
// CalendarStore::fetchReminders gives (same order, same identifiers); a record taken from the
// index holds only what a listing shows (identifiers, title, completed, due date).
class ReminderListing
{
public:
    // Reads the store at `root`, a clean absolute path (CalendarStore::rootPath()).
    explicit ReminderListing(QString root);

    // False when the root could not be read.
    bool ok() const { return m_ok; }
    const QList<ListedReminder> &reminders() const { return m_reminders; }
    // Writes the index when this reading parsed files it did not record, or found recorded
    // files gone: the next listing then reads nothing.
    void saveIndex() const;

private:
    struct FileJob;
    // What the reading found, kept with the listing (a listing that is never freed costs
    // nothing to free).
    struct Reading;
    // One collection folder while it is listed: its item files' names first, their stamps
    // after (the stat calls of all folders run side by side, in parts of the same size).
    struct Folder;
    static void readNames(Folder &folder);
    static void statNames(Folder &folder, qsizetype begin, qsizetype end);
    static QList<FileJob> jobsOf(Folder &folder, qsizetype collection);

    QString m_root;
    std::shared_ptr<Reading> m_reading;
    QList<ListedReminder> m_reminders;
    bool m_ok = false;
    bool m_indexOutdated = false;
};

} // namespace jv::calstore
