// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"
#include "platform/calstore/IcsCodec.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace jv::calstore {

enum class AuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

struct StoreResult
{
    enum class Code {
        None,
        AccessDenied, // the root is missing or unreadable
        NotFound,     // no such calendar or item (any more)
        ReadOnly,     // the calendar, its folder or the item's file does not accept changes
                      // (a file without write permission, a file that is a link)
        Conflict,     // another program changed the file since we read it
        DiskFull,
        InvalidData, // the item cannot be written (the codec refused it)
        WriteFailed, // any other file-system failure
    };

    Code code = Code::None;
    QString description; // one line per failure, for the user and the log

    bool ok() const { return code == Code::None; }
    // The same write will be refused again until the user changes something outside the
    // program (a read-only calendar or file, an item file that is a link, an item the codec
    // cannot write, an item that is gone): trying it again later cannot help. Conflicts, a
    // full disk, an unreadable root and other file-system failures may pass.
    bool permanent() const
    {
        return code == Code::ReadOnly || code == Code::InvalidData || code == Code::NotFound;
    }
    static StoreResult success() { return {}; }
    static StoreResult failure(Code code, QString description)
    {
        return {code, std::move(description)};
    }
};

// The calendar store: reminders and events in a vdir (see VdirLayout), shared with other
// programs. Each store object is one connection; a process may open several.
//
// Calendars: each collection folder is a calendar of the kind it holds (our hidden file, else
// its content: VTODO -> reminders, VEVENT -> events, both -> one calendar of each kind, none ->
// reminders). Calendar identifiers are "ACCOUNT/COLLECTION:reminders" or ":events", stable as
// long as the folder keeps its name. They are listed by account folder name, then by the
// collection's "order" (lower first, none last), then by folder name.
//
// Items: the item identifier and the external identifier are the UID. Where a UID occurs twice
// among the root's reminders (or events), the file first in path order keeps the UID and the
// others get "UID#" plus a short hash of their path. File names are never interpreted.
//
// Changes are staged: a save or removal without commit is seen at once by this object and by
// no one else; `commit` writes every staged file atomically. A file another program changed
// since we read it is not overwritten (Conflict). A file is written only when an item in it
// was changed through the store.
//
// Threading: the object lives on the main thread. Reminder fetches run on one worker thread
// and complete on the main thread. `events`, the lookups and the writes may be called from any
// thread; a batch of saves and its commit belong on one thread.
class CalendarStore : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // Empty: jv::Paths::calendarStoreRoot(), created when missing. Another root must
        // exist already.
        QString root;
        // Empty: jv::Paths::trashFolder().
        QString trashFolder;
        // The user's own calendar addresses (marks attendees as the current user).
        QStringList currentUserAddresses;
        // Watch the root for changes by other programs.
        bool watch = true;
        // Questions asked on the GUI thread read only a few small changed files themselves and
        // answer from what the store holds otherwise; larger changes are read by the next
        // question from another thread (the watch's change notice brings one). For a program
        // whose reading runs on workers and whose window must never wait on a synced file.
        bool lightChangesOnGuiThread = false;
    };

    explicit CalendarStore(QObject *parent = nullptr);
    explicit CalendarStore(Options options, QObject *parent = nullptr);
    ~CalendarStore() override;

    // For a program about to end: waits until `deadline` at most for the reading under way on
    // the worker and for a waiting save of the index file (written at once, without its usual
    // spacing). True when both are done. What is left undone is only the index file, a cache
    // that the next start checks against every file's stamp.
    bool finishWork(QDeadlineTimer deadline);

    QString rootPath() const;

    // Access: granted when the root is a readable folder; otherwise denied with accessError().
    AuthorizationStatus authorizationStatus(EntityType type) const;
    QString accessError() const;
    using AccessCompletion = std::function<void(bool granted, const QString &error)>;
    // Answers on the main thread, after this call returned.
    void requestAccess(EntityType type, AccessCompletion completion);

    // Drops uncommitted changes and everything cached about calendars and identifiers.
    void reset();
    // Reads the accounts and collections again (after another program changed them).
    void refreshSourcesIfNecessary();

    QList<Source> sources() const;
    QList<Calendar> calendars(EntityType type) const;
    std::optional<Calendar> calendarWithIdentifier(const QString &identifier) const;
    // The first calendar of the kind, in the listed order, that accepts new items.
    std::optional<Calendar> defaultCalendarForNewReminders() const;
    std::optional<Calendar> defaultCalendarForNewEvents() const;

    // Reminder queries. An empty calendar list means every reminder calendar. The completion
    // runs on the main thread with the reminders, or with nullopt when the store cannot be read.
    using RemindersCompletion = std::function<void(std::optional<QList<Reminder>>)>;
    void fetchReminders(const QStringList &calendarIdentifiers, RemindersCompletion completion);
    // Open reminders due in [dueStart, dueEnd); with neither bound, all open ones, undated
    // included; with a bound, dated ones only.
    void fetchIncompleteReminders(const std::optional<QDateTime> &dueStart,
                                  const std::optional<QDateTime> &dueEnd,
                                  const QStringList &calendarIdentifiers,
                                  RemindersCompletion completion);
    // Completed reminders completed in [completionStart, completionEnd); with neither bound,
    // all completed ones.
    void fetchCompletedReminders(const std::optional<QDateTime> &completionStart,
                                 const std::optional<QDateTime> &completionEnd,
                                 const QStringList &calendarIdentifiers,
                                 RemindersCompletion completion);

    // Reads the store (its index file, or every file) on the worker thread unless that was
    // done; `done` runs on the main thread afterwards, so that the first query there does not
    // wait for the disk.
    void load(std::function<void()> done);
    bool isLoaded() const;

    // Blocks until the reminder fetches started so far have run; their completions are then
    // waiting on the main thread's queue. For tests that wait for a quiet store.
    void waitForFetches();
    // A change (ours or another program's) was seen and its notice still waits for the end of
    // its burst. For tests that wait for a quiet store; call on the store's thread.
    bool changeNoticePending() const;

    // The occurrences of events that overlap [start, end), sorted by start; an empty list of
    // calendars means every event calendar.
    QList<Event> events(const QDateTime &start, const QDateTime &end,
                        const QStringList &calendarIdentifiers = {}) const;

    // What `events` answers, restricted to the occurrences whose item identifier is in
    // `identifiers`, in the same order and with the same fields. The series are found by their
    // identifiers (staged changes seen as `events` sees them), so the cost follows how many are
    // named, not the size of the store. An identifier of no event, or of a series outside the
    // calendars asked for, adds nothing.
    QList<Event> eventsOfSeries(const QDateTime &start, const QDateTime &end,
                                const QSet<QString> &identifiers,
                                const QStringList &calendarIdentifiers = {}) const;

    std::optional<Reminder> reminderWithIdentifier(const QString &identifier) const;
    // The reminders of `identifiers` the store holds, by identifier: the same answers as
    // reminderWithIdentifier one by one, with the folder checked once for all of them.
    QHash<QString, Reminder> remindersWithIdentifiers(const QList<QString> &identifiers) const;
    // The series (or single event) with this identifier.
    std::optional<Event> eventWithIdentifier(const QString &identifier) const;

    // Writes. A new item (empty item identifier) gets its UID here; the record is updated with
    // its identifiers. With `commit` every staged change is committed as well.
    StoreResult saveReminder(Reminder &reminder, bool commit);
    StoreResult removeReminder(const Reminder &reminder, bool commit);
    // A new reminder made from the reminder `sourceIdentifier` (copyReminder in IcsCodec.h):
    // what `copy` leaves as the source has it, unknown properties included, stays; the source's
    // repeat and alarms do not come along. `copy` must be new (empty identifiers); without the
    // source it is saved as a plain new reminder. ReminderCopy::WholeTask: a duplicate of the
    // task, whose repeat and alarms come along too.
    StoreResult saveReminderCopy(Reminder &copy, const QString &sourceIdentifier, bool commit,
                                 ReminderCopy kind = ReminderCopy::Occurrence);

    // One reminder's own content as a file of its own (its components with the time zones and
    // calendar properties they go with), and where it lives: what a removal can be undone with.
    struct ItemFile
    {
        QString calendarIdentifier;
        QString fileName; // the file's name in its collection folder
        QString uid;
        QByteArray bytes;
    };
    std::optional<ItemFile> reminderFile(const QString &identifier) const;
    // Writes a removed reminder back as it was: the same UID and content, in its calendar, under
    // its old file name when that is free (and is a plain name). Refused with Conflict while a
    // reminder with that UID exists.
    StoreResult restoreReminder(const ItemFile &file, bool commit);
    // The whole file that holds the reminder, as this connection sees it now (its staged changes
    // included); none when the reminder or its file cannot be read.
    std::optional<QByteArray> reminderFileContent(const QString &identifier) const;
    // Writes `content` over the file of the reminder, as long as that file still holds exactly
    // `expected`: Conflict when it holds anything else, also when another program changes it
    // before the commit. `content` must hold the reminder (its UID) too.
    StoreResult replaceReminderFileContent(const QString &identifier, const QByteArray &expected,
                                           const QByteArray &content, bool commit);
    // `span` matters for an occurrence of a repeating event (occurrenceDate set). "This and
    // future" on a later occurrence continues the series under a new UID; `event` then carries
    // the new series' identifiers.
    StoreResult saveEvent(Event &event, Span span, bool commit);
    StoreResult removeEvent(const Event &event, Span span, bool commit);
    // A calendar with an empty identifier is created (in `calendar.source`, else the account of
    // the default calendar of its kind) and gets its identifier; otherwise its title and colour
    // are written. Title and colour belong to the folder: both kinds of a collection that holds
    // reminders and events change together.
    StoreResult saveCalendar(Calendar &calendar, bool commit);
    // Moves the calendar's folder to the trash (for a collection that also holds the other
    // kind: only the files of this kind).
    StoreResult removeCalendar(const Calendar &calendar, bool commit);
    StoreResult commit();
    bool hasUncommittedChanges() const;

    // What changed in the store since a generation, for readers that keep their own copy of
    // the items and want to update only what changed.
    struct Changes
    {
        quint64 generation = 0; // the store's generation these changes lead up to
        // The history does not reach back that far (or the store cannot tell): treat every item
        // and every calendar as changed.
        bool everything = false;
        // An account, a collection or a collection's metadata was added, removed or changed.
        bool calendarsChanged = false;
        // Identifiers of reminders and of event series added, changed or removed (a removed one
        // is no longer found by reminderWithIdentifier or eventWithIdentifier).
        QSet<QString> reminders;
        QSet<QString> events;

        bool isEmpty() const
        {
            return !everything && !calendarsChanged && reminders.isEmpty() && events.isEmpty();
        }
    };
    // Advances with every change the store reports through `changed()`.
    quint64 generation() const;
    Changes changesSince(quint64 generation) const;

    // How many files were read and parsed so far (tests and benchmarks).
    quint64 parseCount() const;

signals:
    // Something in the store changed: another program's change (debounced) or our commit.
    void changed();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace jv::calstore
