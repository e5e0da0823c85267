// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Helpers of the edit transaction tests: a launched item store on a copy of a fixture vdir
// (tests/data/actions/NAME) with the clock and the delayed performs on virtual time, a fresh
// engine per session, a store access that counts writes and can make them fail, and recorded
// calls to the neighbouring subsystems.

#include "itemstore/ItemStoreTestSupport.h"

#include "actions/ActionStoreAccess.h"
#include "actions/EditNeighbourServices.h"
#include "actions/JVAction.h"
#include "model/PerItemData.h"
#include "platform/DateConversion.h"

#include <QDirIterator>

namespace jv::test {

// The bridge's connection, with every write and commit counted; a write or commit can be made
// to fail once.
class RecordingStoreAccess : public ActionStoreAccess
{
public:
    calstore::StoreResult saveReminder(calstore::Reminder &reminder, bool commit) override
    {
        if (beforeSave && !reminder.calendarItemIdentifier.isEmpty()) {
            const std::function<void()> once = std::move(beforeSave);
            beforeSave = nullptr;
            once();
        }
        if (failSaves > 0 && !reminder.calendarItemIdentifier.isEmpty()) {
            --failSaves;
            return diskFull();
        }
        if (failCompletedCopies && reminder.calendarItemIdentifier.isEmpty() &&
            reminder.isCompleted)
            return refused();
        if (failNewReminders > 0 && reminder.calendarItemIdentifier.isEmpty()) {
            --failNewReminders;
            return refused();
        }
        (reminder.calendarItemIdentifier.isEmpty() ? created : saved) << reminder.title;
        if (commit)
            ++immediateCommits;
        return ActionStoreAccess::saveReminder(reminder, commit);
    }
    calstore::StoreResult saveReminderCopy(calstore::Reminder &copy,
                                           const QString &sourceIdentifier, bool commit,
                                           calstore::ReminderCopy kind) override
    {
        if (failCompletedCopies && copy.isCompleted)
            return refused();
        if (failNewReminders > 0) {
            --failNewReminders;
            return refused();
        }
        created << copy.title;
        if (commit)
            ++immediateCommits;
        return ActionStoreAccess::saveReminderCopy(copy, sourceIdentifier, commit, kind);
    }
    calstore::StoreResult removeReminder(const calstore::Reminder &reminder, bool commit) override
    {
        removed << reminder.title;
        if (commit)
            ++immediateCommits;
        return ActionStoreAccess::removeReminder(reminder, commit);
    }
    calstore::StoreResult saveEvent(calstore::Event &event, calstore::Span span,
                                    bool commit) override
    {
        if (failSaves > 0) {
            --failSaves;
            return diskFull();
        }
        saved << event.title;
        return ActionStoreAccess::saveEvent(event, span, commit);
    }
    calstore::StoreResult removeEvent(const calstore::Event &event, calstore::Span span,
                                      bool commit) override
    {
        removed << event.title;
        return ActionStoreAccess::removeEvent(event, span, commit);
    }
    calstore::StoreResult commit() override
    {
        ++commits;
        if (beforeCommit) {
            const std::function<void()> once = std::move(beforeCommit);
            beforeCommit = nullptr;
            once();
        }
        return ActionStoreAccess::commit();
    }
    void fetchReminders(const QStringList &calendars,
                        calstore::CalendarStore::RemindersCompletion completion) override
    {
        ++fetches;
        if (silentFetches)
            return; // a store that never answers
        ActionStoreAccess::fetchReminders(calendars, std::move(completion));
    }

    void clear()
    {
        saved.clear();
        created.clear();
        removed.clear();
        commits = 0;
        immediateCommits = 0;
        fetches = 0;
    }

    QStringList saved;   // titles of existing reminders and events saved without a commit
    QStringList created; // titles of new reminders
    QStringList removed;
    int commits = 0;          // the run's commits
    int immediateCommits = 0; // saves and removals committed at once
    int fetches = 0;          // reminder fetches of the write path
    bool failCompletedCopies = false;
    int failNewReminders = 0;
    int failSaves = 0;          // saves of existing items refused as "disk full"
    bool silentFetches = false; // reminder fetches of the write path never answer
    // Runs once, just before the next commit (another program writing in between).
    std::function<void()> beforeCommit;
    // Runs once, just before the next save of an existing reminder: after the edit was laid
    // over the reminder as fetched, before the store reads its file to write it.
    std::function<void()> beforeSave;

private:
    static calstore::StoreResult diskFull()
    {
        return calstore::StoreResult::failure(calstore::StoreResult::Code::DiskFull,
                                              QStringLiteral("No space left on device"));
    }
    static calstore::StoreResult refused()
    {
        return calstore::StoreResult::failure(calstore::StoreResult::Code::WriteFailed,
                                              QStringLiteral("refused by the test"));
    }
};

// What the engine asked of the subsystems above it.
class RecordingNeighbours : public DefaultEditNeighbourServices
{
public:
    void requestReviewIfNeeded() override { ++reviewRequests; }
    void dropItemOnBoardColumn(JVItem &item, const QString &columnTitle, int view,
                               const List &) override
    {
        drops << item.title + QLatin1Char('/') + columnTitle + QLatin1Char('/') +
                     QString::number(view);
    }
    void moveAttachmentsFolder(const QString &from, const QString &to) override
    {
        moves << from + QLatin1String("->") + to;
    }
    void renameAttachmentsFolder(const QString &from, const QString &to) override
    {
        moves << from + QLatin1String("=>") + to;
    }
    void copyAttachments(const QString &identifier) override { copied << identifier; }
    void uploadTasks() override { ++uploads; }

    int reviewRequests = 0;
    QStringList drops;
    QStringList moves;
    QStringList copied;
    int uploads = 0;
};

// Copies tests/data/actions/NAME into a temporary folder.
class ActionFixture : public FixtureCopy
{
public:
    explicit ActionFixture(const QString &name)
        : FixtureCopy(QStringLiteral("actions/") + name)
    {}

    // The .ics text of the one file in the folder whose content holds `needle`; empty when
    // no file or several do.
    QByteArray fileWith(const QString &folder, const QByteArray &needle) const
    {
        QByteArray found;
        int hits = 0;
        QDirIterator it(path(folder), {QStringLiteral("*.ics")}, QDir::Files);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray content = file.readAll();
            if (content.contains(needle)) {
                found = content;
                ++hits;
            }
        }
        return hits == 1 ? found : QByteArray();
    }
    int fileCount(const QString &folder) const
    {
        return int(QDir(path(folder)).entryList({QStringLiteral("*.ics")}, QDir::Files).size());
    }
    bool remove(const QString &relative) const { return QFile::remove(path(relative)); }
};

// The unfolded content lines of the first VTODO or VEVENT of an .ics text named `name`
// (without its alarms).
inline QStringList itemLines(const QByteArray &ics, const QString &name)
{
    QString text = QString::fromUtf8(ics);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n "), QString());
    QStringList lines;
    int depth = 0;
    bool inItem = false;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("BEGIN:"))) {
            if (line == QLatin1String("BEGIN:VTODO") || line == QLatin1String("BEGIN:VEVENT"))
                inItem = true;
            else if (inItem)
                ++depth;
            continue;
        }
        if (line.startsWith(QLatin1String("END:"))) {
            if (depth > 0)
                --depth;
            else if (inItem)
                break;
            continue;
        }
        if (inItem && depth == 0 &&
            (line.startsWith(name + QLatin1Char(':')) || line.startsWith(name + QLatin1Char(';'))))
            lines << line;
    }
    return lines;
}

inline QString itemLine(const QByteArray &ics, const QString &name)
{
    const QStringList lines = itemLines(ics, name);
    return lines.isEmpty() ? QString() : lines.first();
}

// A launched item store on a copy of a fixture, fetched once, with a fresh engine, the
// registered defaults and recording neighbours and store access.
class ActionSession
{
public:
    explicit ActionSession(const QDateTime &now, const QString &fixture = QStringLiteral("basic"))
        : m_fixture(fixture)
        , m_session(m_fixture.root(), now, Wiring::All)
        , store(std::make_shared<RecordingStoreAccess>())
        , neighbours(std::make_shared<RecordingNeighbours>())
    {
        clearStoredSettings();
        QFile::remove(JVAction::leftActionItemsPath());
        JVAction::reset();
        ActionStoreAccess::install(store);
        EditNeighbourServices::install(neighbours);
        JVAction::shared();
        m_session.launch();
        m_session.refresh();
    }
    ~ActionSession()
    {
        JVAction::reset();
        ActionStoreAccess::install(nullptr);
        EditNeighbourServices::install(nullptr);
    }

    JVAction &engine() { return JVAction::shared(); }
    ActionFixture &fixture() { return m_fixture; }
    StoreSession &session() { return m_session; }
    ManualClock &clock() { return m_session.clock().clock(); }

    // Runs queued main-thread work and the virtual performs due within `seconds`.
    void advance(double seconds)
    {
        settle();
        m_session.advance(seconds);
        settle();
    }
    // One refresh cycle of the item store, waited for.
    void refresh() { m_session.refresh(); }

    QString listIdentifier(const QString &calendarIdentifier) const
    {
        return JVDB::shared()
            .listIdentifierForCalendarIdentifier(calendarIdentifier)
            .value_or(QString());
    }
    // The published task with the title (a copy), or an empty item.
    JVItem task(const QString &title) const
    {
        for (const JVItem &item : std::as_const(JVDB::shared().tasksArray())) {
            if (item.title == title && !item.isFutureRecurring)
                return item;
        }
        return {};
    }
    JVItem taskWithIdentifier(const QString &identifier) const
    {
        for (const JVItem &item : std::as_const(JVDB::shared().tasksArray())) {
            if (item.identifier == identifier && !item.isFutureRecurring)
                return item;
        }
        return {};
    }
    ItemPtr sharedTask(const QString &title) const { return std::make_shared<JVItem>(task(title)); }
    int tasksTitled(const QString &title) const
    {
        int count = 0;
        for (const JVItem &item : std::as_const(JVDB::shared().tasksArray()))
            count += item.title == title && !item.isFutureRecurring ? 1 : 0;
        return count;
    }
    JVItem event(const QString &title) const
    {
        for (const JVItem &item : std::as_const(JVDB::shared().eventsArray())) {
            if (item.title == title)
                return item;
        }
        return {};
    }
    // Replaces a file of the fixture as another program would: a new version on disk.
    void rewriteAsAnotherProgram(const QString &relative, const QByteArray &from,
                                 const QByteArray &to) const
    {
        QFile file(m_fixture.path(relative));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray content = file.readAll();
        file.close();
        QVERIFY(content.contains(from));
        content.replace(from, to);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        // A different modification time as well, however fast the test runs.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
    }

    QByteArray inboxFile(const QByteArray &needle) const
    {
        return m_fixture.fileWith(QStringLiteral("home/inbox"), needle);
    }

private:
    ActionFixture m_fixture;
    StoreSession m_session;

public:
    std::shared_ptr<RecordingStoreAccess> store;
    std::shared_ptr<RecordingNeighbours> neighbours;
};

inline const QString kInbox = QStringLiteral("home/inbox:reminders");
inline const QString kWork = QStringLiteral("home/work:reminders");

// Sunday 15 March 2026, 10:30 in Berlin.
inline QDateTime sundayMorning()
{
    return localTime(2026, 3, 15, 10, 30);
}

inline qint64 seconds(const QDateTime &date)
{
    return toReferenceSeconds(date);
}

} // namespace jv::test
