#pragma once

#include "platform/calstore/IndexFile.h"

#include <QList>
#include <QString>

#include <memory>

namespace jv::calstore {

struct ListedReminder
{
    QString identifier;
    std::shared_ptr<const Reminder> record; // shares the file it was read from
};

// The reminders of a store for a one-shot listing, read the way a store connection reads them
// but without one: the index kept between runs supplies the records of every file whose stamp
// is unchanged, and only the other files are read and parsed. The list is what
// CalendarStore::fetchReminders gives (same order, same identifiers), without calendar
// identifiers and without what it was read as.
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
    QString m_root;
    QList<ListedReminder> m_reminders;
    QList<IndexFile::Entry> m_parsed;                // files read and parsed now
    QList<std::pair<QString, FileStamp>> m_recorded; // files taken from the index
    bool m_ok = false;
    bool m_indexOutdated = false;
};

} // namespace jv::calstore
