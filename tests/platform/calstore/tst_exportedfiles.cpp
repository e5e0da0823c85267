// SPDX-License-Identifier: GPL-3.0-or-later

// Files as other calendar programs export them (tests/data/calstore/exports), read and written
// through the store as the program reads and writes the user's vdir: items without a UID,
// values with blanks at their ends, EXRULE, a series with overrides in a zone the file defines
// with rules of its own, and overrides before their master or without one.

#include "testmain/TestMain.h"

#include "VdirTestFiles.h"

#include "platform/calstore/CalendarStore.h"
#include "platform/calstore/FileLimits.h"
#include "platform/calstore/VdirLayout.h"

#include <libical/ical.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <optional>

using namespace jv;
using namespace jv::calstore;
using namespace jv::test;

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(JV_TEST_DATA_DIR "/calstore/exports/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString utc(const QDateTime &moment)
{
    return moment.toUTC().toString(Qt::ISODate);
}

QString componentsText(const std::optional<DateComponents> &value)
{
    if (!value)
        return QStringLiteral("none");
    QString text = value->date().toString(Qt::ISODate);
    if (value->hour)
        text += QStringLiteral("T%1:%2")
                    .arg(*value->hour, 2, 10, QLatin1Char('0'))
                    .arg(value->minute.value_or(0), 2, 10, QLatin1Char('0'));
    if (value->timeZone)
        text += QLatin1Char(' ') + *value->timeZone;
    return text;
}

// "identifier | title | due | rule": what the lists show of a reminder.
QString reminderText(const Reminder &reminder)
{
    QString rule = QStringLiteral("no rule");
    if (reminder.hasRecurrenceRules()) {
        const RecurrenceRule &first = reminder.recurrenceRules.first();
        rule = QStringLiteral("frequency %1 count %2")
                   .arg(first.frequency)
                   .arg(first.recurrenceEnd ? first.recurrenceEnd->occurrenceCount : 0);
    }
    return QStringList{reminder.calendarItemIdentifier, reminder.title,
                       componentsText(reminder.dueDateComponents), rule}
        .join(QStringLiteral(" | "));
}

// "identifier | start | end | title": what the calendar views show of an occurrence.
QString occurrenceText(const Event &event)
{
    return QStringList{event.calendarItemIdentifier, utc(event.startDate), utc(event.endDate),
                       event.title}
        .join(QStringLiteral(" | "));
}

// The lines of a file, each with its line end.
QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', at);
        end = end < 0 ? bytes.size() : end + 1;
        lines.append(bytes.mid(at, end - at));
        at = end;
    }
    return lines;
}

bool opensItem(const QByteArray &line)
{
    return line.startsWith("BEGIN:VTODO") || line.startsWith("BEGIN:VEVENT");
}

// The lines of the n-th item component (VTODO or VEVENT, counted in file order), from its
// BEGIN to its END line: [first, last].
std::pair<qsizetype, qsizetype> itemSpan(const QList<QByteArray> &lines, int n)
{
    int seen = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!opensItem(lines[i]) || ++seen != n)
            continue;
        qsizetype end = i;
        while (end < lines.size() && !lines[end].startsWith("END:VTODO") &&
               !lines[end].startsWith("END:VEVENT"))
            ++end;
        return {i, end};
    }
    return {-1, -1};
}

// Which item component (in file order) holds the line.
int itemHolding(const QList<QByteArray> &lines, const QByteArray &line)
{
    int n = -1;
    for (const QByteArray &one : lines) {
        if (opensItem(one))
            ++n;
        if (one == line)
            return n;
    }
    return -1;
}

// The lines of an edit that may change with a title: the title itself, the stamps of the edit,
// and the UID an item without one gets.
bool changesWithTitle(const QByteArray &line)
{
    return line.startsWith("SUMMARY") || line.startsWith("LAST-MODIFIED") ||
           line.startsWith("DTSTAMP") || line.startsWith("SEQUENCE") || line.startsWith("UID");
}

QList<QByteArray> without(QList<QByteArray> lines, bool (*drop)(const QByteArray &))
{
    lines.removeIf(drop);
    return lines;
}

} // namespace

class TestExportedFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;

    // One collection of another program, holding reminders and events alike.
    QString folder() const { return m_root + "/exported/calendar"; }

    std::unique_ptr<CalendarStore> open()
    {
        CalendarStore::Options options;
        options.root = m_root;
        options.watch = false;
        return std::make_unique<CalendarStore>(options);
    }

    QList<Reminder> reminders(CalendarStore &store)
    {
        std::optional<QList<Reminder>> found;
        bool done = false;
        store.fetchReminders({}, [&](std::optional<QList<Reminder>> reminders) {
            found = std::move(reminders);
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 20000))
            qWarning("the fetch did not complete");
        return found.value_or(QList<Reminder>());
    }

    static QList<Event> occurrences(CalendarStore &store)
    {
        return store.events(QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC),
                            QDateTime(QDate(2026, 7, 1), QTime(0, 0), Qt::UTC));
    }

    QStringList reminderTexts(CalendarStore &store)
    {
        QStringList texts;
        for (const Reminder &reminder : reminders(store))
            texts.append(reminderText(reminder));
        texts.sort();
        return texts;
    }

    static QStringList occurrenceTexts(CalendarStore &store)
    {
        QStringList texts;
        for (const Event &event : occurrences(store))
            texts.append(occurrenceText(event));
        return texts;
    }

    std::optional<Reminder> reminderTitled(CalendarStore &store, const QString &title)
    {
        for (const Reminder &reminder : reminders(store)) {
            if (reminder.title == title)
                return reminder;
        }
        return std::nullopt;
    }

    static std::optional<Event> occurrenceTitled(CalendarStore &store, const QString &title)
    {
        for (const Event &event : occurrences(store)) {
            if (event.title == title)
                return event;
        }
        return std::nullopt;
    }

    // Saves a new title for the reminder, series or occurrence `title` of the file.
    void retitle(CalendarStore &store, const QString &what, const QString &title,
                 const QString &newTitle)
    {
        if (what == QLatin1String("reminder")) {
            std::optional<Reminder> reminder = reminderTitled(store, title);
            QVERIFY2(reminder, qPrintable(title));
            reminder->title = newTitle;
            const StoreResult saved = store.saveReminder(*reminder, true);
            QVERIFY2(saved.ok(), qPrintable(saved.description));
            return;
        }
        const std::optional<Event> occurrence = occurrenceTitled(store, title);
        QVERIFY2(occurrence, qPrintable(title));
        Event event = *occurrence;
        Span span = Span::ThisEvent;
        if (what == QLatin1String("series")) {
            const std::optional<Event> series =
                store.eventWithIdentifier(occurrence->calendarItemIdentifier);
            QVERIFY(series);
            event = *series;
            span = Span::FutureEvents;
        }
        event.title = newTitle;
        const StoreResult saved = store.saveEvent(event, span, true);
        QVERIFY2(saved.ok(), qPrintable(saved.description));
    }

    void put(const QString &name, const QByteArray &bytes)
    {
        writeFile(folder() + "/" + name, bytes);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_root = m_dir->path() + "/calendars";
        QDir().mkpath(folder());
    }

    void cleanup() { m_dir.reset(); }

    // Every item and occurrence of each file is listed as the file means it.
    void readsEachFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("expectedReminders");
        QTest::addColumn<QStringList>("expectedOccurrences");

        QTest::newRow("items without a UID")
            << "no-uid.ics" << QStringList{"no-uid | Renew the passport | 2026-05-15 | no rule"}
            << QStringList{
                   "no-uid | 2026-05-12T07:00:00Z | 2026-05-12T08:00:00Z | Passport office"};
        QTest::newRow("values ending in blanks")
            << "trailing-blanks.ics"
            << QStringList{"blanks-todo@example.org | Water the plants | 2026-05-04T10:00 | "
                           "frequency 1 count 3"}
            << QStringList{"blanks-event@example.org | 2026-05-05T14:00:00Z | "
                           "2026-05-05T15:00:00Z | Physio",
                           "blanks-event@example.org | 2026-05-06T14:00:00Z | "
                           "2026-05-06T15:00:00Z | Physio",
                           "blanks-event@example.org | 2026-05-07T14:00:00Z | "
                           "2026-05-07T15:00:00Z | Physio"};
        // Daily from Monday 4 May for two weeks, without the weekends the EXRULE takes out.
        QStringList walks;
        for (const int day : {4, 5, 6, 7, 8, 11, 12, 13, 14, 15})
            walks.append(QStringLiteral("exrule-1@example.org | 2026-05-%1T12:00:00Z | "
                                        "2026-05-%1T12:30:00Z | Lunch walk")
                             .arg(day, 2, 10, QLatin1Char('0')));
        QTest::newRow("EXRULE") << "exrule.ics" << QStringList() << walks;
        // The file's Europe/Berlin starts summer time on the first Sunday of April (5 April
        // 2026), the system's on the last Sunday of March: 30 March 09:00 is 08:00 UTC by the
        // file. The override of 6 April stands in its place, 13 April is an EXDATE; the all-day
        // series has its 31 March moved to 1 April.
        QTest::newRow("series in a zone of the file's own rules")
            << "custom-zone-series.ics" << QStringList()
            << QStringList{
                   "series-zone@example.org | 2026-03-16T08:00:00Z | 2026-03-16T09:00:00Z | "
                   "Team meeting",
                   "series-days@example.org | 2026-03-16T23:00:00Z | 2026-03-17T22:59:59Z | "
                   "Bin day",
                   "series-zone@example.org | 2026-03-23T08:00:00Z | 2026-03-23T09:00:00Z | "
                   "Team meeting",
                   "series-days@example.org | 2026-03-23T23:00:00Z | 2026-03-24T22:59:59Z | "
                   "Bin day",
                   "series-zone@example.org | 2026-03-30T08:00:00Z | 2026-03-30T09:00:00Z | "
                   "Team meeting",
                   "series-days@example.org | 2026-03-31T22:00:00Z | 2026-04-01T21:59:59Z | "
                   "Bin day (after the holiday)",
                   "series-zone@example.org | 2026-04-06T08:30:00Z | 2026-04-06T09:30:00Z | "
                   "Team meeting (moved)",
                   "series-days@example.org | 2026-04-06T22:00:00Z | 2026-04-07T21:59:59Z | "
                   "Bin day",
                   "series-zone@example.org | 2026-04-20T07:00:00Z | 2026-04-20T08:00:00Z | "
                   "Team meeting"};
        QTest::newRow("override before its master")
            << "override-before-master.ics"
            << QStringList{"task-override-first@example.org | Pay the rent | 2026-06-01 | "
                           "frequency 1 count 4"}
            << QStringList{"override-first@example.org | 2026-05-27T16:00:00Z | "
                           "2026-05-27T17:00:00Z | Choir",
                           "override-first@example.org | 2026-06-03T17:00:00Z | "
                           "2026-06-03T18:00:00Z | Choir (later this week)",
                           "override-first@example.org | 2026-06-10T16:00:00Z | "
                           "2026-06-10T17:00:00Z | Choir",
                           "override-first@example.org | 2026-06-17T16:00:00Z | "
                           "2026-06-17T17:00:00Z | Choir"};
        QTest::newRow("overrides without a master")
            << "lone-override.ics"
            << QStringList{"lone-task-override@example.org | Send the minutes | 2026-06-11T09:00 "
                           "UTC | no rule"}
            << QStringList{"lone-override@example.org | 2026-06-10T09:00:00Z | "
                           "2026-06-10T09:30:00Z | Dentist (invited occurrence)"};
    }

    void readsEachFile()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, expectedReminders);
        QFETCH(QStringList, expectedOccurrences);
        const QByteArray bytes = fixture(file);
        put(file, bytes);
        auto store = open();
        QCOMPARE(reminderTexts(*store), expectedReminders);
        QCOMPARE(occurrenceTexts(*store), expectedOccurrences);
        // Reading writes nothing, not even the UID an item lacks.
        QCOMPARE(readFile(folder() + "/" + file), bytes);
        // A second start reads the same from the index it kept.
        store.reset();
        auto again = open();
        QCOMPARE(reminderTexts(*again), expectedReminders);
        QCOMPARE(occurrenceTexts(*again), expectedOccurrences);
    }

    // A new title changes the lines of the edited item alone (its title, its stamps, and the UID
    // an item without one gets); every other line stays byte for byte, the blanks, EXRULE, the
    // zone and the other components included.
    void titleEditKeepsTheOtherLines_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("what"); // reminder, series or occurrence
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("uidWritten"); // the UID line an item without one gets

        QTest::newRow("reminder without a UID") << "no-uid.ics"
                                                << "reminder"
                                                << "Renew the passport" << QByteArray("UID:no-uid");
        QTest::newRow("event without a UID") << "no-uid.ics"
                                             << "series"
                                             << "Passport office" << QByteArray("UID:no-uid");
        QTest::newRow("reminder with blanks") << "trailing-blanks.ics"
                                              << "reminder"
                                              << "Water the plants" << QByteArray();
        QTest::newRow("series with blanks") << "trailing-blanks.ics"
                                            << "series"
                                            << "Physio" << QByteArray();
        QTest::newRow("series with an EXRULE") << "exrule.ics"
                                               << "series"
                                               << "Lunch walk" << QByteArray();
        QTest::newRow("series in the file's zone") << "custom-zone-series.ics"
                                                   << "series"
                                                   << "Team meeting" << QByteArray();
        QTest::newRow("override in the file's zone") << "custom-zone-series.ics"
                                                     << "occurrence"
                                                     << "Team meeting (moved)" << QByteArray();
        QTest::newRow("all-day override") << "custom-zone-series.ics"
                                          << "occurrence"
                                          << "Bin day (after the holiday)" << QByteArray();
        QTest::newRow("series after its override") << "override-before-master.ics"
                                                   << "series"
                                                   << "Choir" << QByteArray();
        QTest::newRow("task after its override") << "override-before-master.ics"
                                                 << "reminder"
                                                 << "Pay the rent" << QByteArray();
        QTest::newRow("lone task override") << "lone-override.ics"
                                            << "reminder"
                                            << "Send the minutes" << QByteArray();
        QTest::newRow("lone event override") << "lone-override.ics"
                                             << "occurrence"
                                             << "Dentist (invited occurrence)" << QByteArray();
    }

    void titleEditKeepsTheOtherLines()
    {
        QFETCH(QString, file);
        QFETCH(QString, what);
        QFETCH(QString, title);
        QFETCH(QByteArray, uidWritten);
        const QByteArray before = fixture(file);
        put(file, before);
        auto store = open();
        const QString newTitle = title + QStringLiteral(" (renamed)");
        retitle(*store, what, title, newTitle);
        if (QTest::currentTestFailed())
            return;

        const QList<QByteArray> was = linesOf(before);
        const QList<QByteArray> now = linesOf(readFile(folder() + "/" + file));
        const QByteArray lineEnd = before.contains("\r\n") ? "\r\n" : "\n";
        const int edited = itemHolding(now, "SUMMARY:" + newTitle.toUtf8() + lineEnd);
        QVERIFY2(edited >= 0, "the new title is not in the file");
        QCOMPARE(itemHolding(was, "SUMMARY:" + title.toUtf8() + lineEnd), edited);
        const auto [wasFirst, wasLast] = itemSpan(was, edited);
        const auto [nowFirst, nowLast] = itemSpan(now, edited);
        // Outside the edited component: the same lines.
        QCOMPARE(now.mid(0, nowFirst), was.mid(0, wasFirst));
        QCOMPARE(now.mid(nowLast + 1), was.mid(wasLast + 1));
        // Inside: the same lines but for those a title edit changes.
        const QList<QByteArray> wasItem = was.mid(wasFirst, wasLast - wasFirst + 1);
        const QList<QByteArray> nowItem = now.mid(nowFirst, nowLast - nowFirst + 1);
        QCOMPARE(without(nowItem, changesWithTitle), without(wasItem, changesWithTitle));
        const auto uidLines = [](const QList<QByteArray> &lines) {
            QList<QByteArray> uids;
            for (const QByteArray &line : lines) {
                if (line.startsWith("UID"))
                    uids.append(line.trimmed());
            }
            return uids;
        };
        if (uidWritten.isEmpty())
            QCOMPARE(uidLines(nowItem), uidLines(wasItem));
        else
            QCOMPARE(uidLines(nowItem), QList<QByteArray>{uidWritten});
        // Read back: still one item of that name, now under its new title.
        auto again = open();
        const QStringList texts =
            what == QLatin1String("reminder") ? reminderTexts(*again) : occurrenceTexts(*again);
        QVERIFY2(texts.filter(newTitle).size() >= 1, qPrintable(texts.join('\n')));
    }

    // The program saves an edit of a repeating event for this and the future occurrences. On an
    // occurrence with an override of its own, the override keeps its own time and takes the new
    // title, the series goes on from it under the new title, and the rest of the file stays.
    void futureEditOfAnOverriddenOccurrence()
    {
        const QByteArray before = fixture("custom-zone-series.ics");
        put("custom-zone-series.ics", before);
        auto store = open();
        std::optional<Event> moved = occurrenceTitled(*store, "Team meeting (moved)");
        QVERIFY(moved);
        moved->title = "Planning";
        const StoreResult saved = store->saveEvent(*moved, Span::FutureEvents, true);
        QVERIFY2(saved.ok(), qPrintable(saved.description));

        auto again = open();
        QStringList meetings;
        for (const Event &event : occurrences(*again)) {
            if (!event.title.startsWith(QLatin1String("Bin day")))
                meetings.append(utc(event.startDate) + QLatin1Char(' ') + event.title);
        }
        QCOMPARE(
            meetings,
            (QStringList{"2026-03-16T08:00:00Z Team meeting", "2026-03-23T08:00:00Z Team meeting",
                         "2026-03-30T08:00:00Z Team meeting", "2026-04-06T08:30:00Z Planning",
                         "2026-04-20T07:00:00Z Planning"}));
        // The old file keeps its zone and the all-day series byte for byte.
        const QByteArray after = readFile(folder() + "/custom-zone-series.ics");
        const auto block = [&before](const QByteArray &from, const QByteArray &to) {
            const qsizetype start = before.indexOf(from);
            return before.mid(start, before.indexOf(to, start) + to.size() - start);
        };
        QVERIFY(after.contains(block("BEGIN:VTIMEZONE", "END:VTIMEZONE\r\n")));
        QVERIFY(after.contains(block("BEGIN:VEVENT\r\nUID:series-days", "END:VCALENDAR\r\n")));
        QVERIFY(!after.contains("Team meeting (moved)"));
    }

    // --- items without a UID

    // Two files of one collection without UIDs are two items, each known by its file's name;
    // a file that holds several is known by the name with "-2", "-3"...
    void itemsWithoutUidAreKnownByTheirFileName()
    {
        const QByteArray one = fixture("no-uid.ics");
        put("first.ics", one);
        put("second.ics", QByteArray(one).replace("Renew the passport", "Book the flights"));
        QByteArray two = one;
        const qsizetype end = two.indexOf("END:VTODO\r\n") + 11;
        two.insert(end, QByteArray("BEGIN:VTODO\r\nDTSTAMP:20260301T080000Z\r\nSUMMARY:Pack\r\n"
                                   "END:VTODO\r\n"));
        put("third.ics", two);
        auto store = open();
        QCOMPARE(reminderTexts(*store),
                 (QStringList{"first | Renew the passport | 2026-05-15 | no rule",
                              "second | Book the flights | 2026-05-15 | no rule",
                              "third | Renew the passport | 2026-05-15 | no rule",
                              "third-2 | Pack | none | no rule"}));
        QCOMPARE(store->reminderWithIdentifier("third-2")->title, QStringLiteral("Pack"));

        // Editing the second of a file gives it that UID, and the first stays without one.
        std::optional<Reminder> pack = store->reminderWithIdentifier("third-2");
        pack->title = "Pack the bags";
        QVERIFY(store->saveReminder(*pack, true).ok());
        QCOMPARE(pack->calendarItemIdentifier, QStringLiteral("third-2"));
        const QByteArray written = readFile(folder() + "/third.ics");
        QCOMPARE(written.count("UID:"), 1);
        QVERIFY(written.contains("BEGIN:VTODO\r\nUID:third-2\r\nDTSTAMP:"));
        auto again = open();
        QCOMPARE(again->reminderWithIdentifier("third-2")->title, QStringLiteral("Pack the bags"));
        QCOMPARE(again->reminderWithIdentifier("third")->title,
                 QStringLiteral("Renew the passport"));
    }

    // Saved unchanged, an item without a UID is not written; edited, it gets the UID its file's
    // name gave it and keeps its file and identifier, once.
    void itemWithoutUidGetsItsUidOnlyWithAnEdit()
    {
        const QByteArray bytes = fixture("no-uid.ics");
        put("no-uid.ics", bytes);
        auto store = open();
        std::optional<Reminder> reminder = store->reminderWithIdentifier("no-uid");
        QVERIFY(reminder);
        QVERIFY(store->saveReminder(*reminder, true).ok());
        QCOMPARE(readFile(folder() + "/no-uid.ics"), bytes);

        reminder->priority = 1;
        QVERIFY(store->saveReminder(*reminder, true).ok());
        QCOMPARE(QDir(folder()).entryList({"*.ics"}), QStringList{"no-uid.ics"});
        QVERIFY(readFile(folder() + "/no-uid.ics").contains("UID:no-uid\r\n"));
        QCOMPARE(reminder->calendarItemIdentifier, QStringLiteral("no-uid"));
        // A second edit finds it by that UID.
        reminder->title = "Renew both passports";
        QVERIFY(store->saveReminder(*reminder, true).ok());
        auto again = open();
        QCOMPARE(reminderTexts(*again),
                 QStringList{"no-uid | Renew both passports | 2026-05-15 | no rule"});
        QCOMPARE(readFile(folder() + "/no-uid.ics").count("UID:"), 1);
    }

    // A sync engine that renames the file renames the item: it is listed once, under its new
    // name; a record still holding the old one is not found, and writes nothing.
    void renamedFileWithoutUid()
    {
        const QByteArray bytes = fixture("no-uid.ics");
        put("before.ics", bytes);
        std::optional<Reminder> stale;
        {
            auto store = open();
            stale = store->reminderWithIdentifier("before");
            QVERIFY(stale);
        }
        QVERIFY(QFile::rename(folder() + "/before.ics", folder() + "/after.ics"));
        auto store = open();
        QCOMPARE(reminderTexts(*store),
                 QStringList{"after | Renew the passport | 2026-05-15 | no rule"});
        stale->title = "Edited under the old name";
        QCOMPARE(store->saveReminder(*stale, true).code, StoreResult::Code::NotFound);
        QCOMPARE(readFile(folder() + "/after.ics"), bytes);
        QCOMPARE(QDir(folder()).entryList({"*.ics"}), QStringList{"after.ics"});
    }

    // Deleting an item without a UID takes its component out and leaves the rest of the file
    // byte for byte; the last one takes the file with it.
    void deletingItemsWithoutUid()
    {
        const QByteArray bytes = fixture("no-uid.ics");
        put("no-uid.ics", bytes);
        auto store = open();
        const std::optional<Reminder> reminder = store->reminderWithIdentifier("no-uid");
        QVERIFY(reminder);
        QVERIFY(store->removeReminder(*reminder, true).ok());
        const QByteArray left = readFile(folder() + "/no-uid.ics");
        const qsizetype from = bytes.indexOf("BEGIN:VTODO");
        const qsizetype to = bytes.indexOf("END:VTODO\r\n") + 11;
        QCOMPARE(left, QByteArray(bytes).remove(from, to - from));
        auto again = open();
        QVERIFY(reminders(*again).isEmpty());
        const std::optional<Event> event = again->eventWithIdentifier("no-uid");
        QVERIFY(event);
        QVERIFY(again->removeEvent(*event, Span::FutureEvents, true).ok());
        QVERIFY(!QFile::exists(folder() + "/no-uid.ics"));
    }

    // A move to another list is an edit: the item goes with the UID its file's name gave it, and
    // what else its file holds stays there byte for byte.
    void movingAnItemWithoutUid()
    {
        const QByteArray bytes = fixture("no-uid.ics");
        put("no-uid.ics", bytes);
        const QString other = m_root + "/exported/other";
        writeFile(other + "/" + VdirLayout::kCollectionFile,
                  VdirLayout::marksText({EntityType::Reminder, std::nullopt, false}));
        auto store = open();
        std::optional<Reminder> reminder = store->reminderWithIdentifier("no-uid");
        QVERIFY(reminder);
        QString target;
        for (const Calendar &calendar : store->calendars(EntityType::Reminder)) {
            if (calendar.calendarIdentifier.contains(QLatin1String("other")))
                target = calendar.calendarIdentifier;
        }
        QVERIFY(!target.isEmpty());
        reminder->calendarIdentifier = target;
        const StoreResult saved = store->saveReminder(*reminder, true);
        QVERIFY2(saved.ok(), qPrintable(saved.description));

        const qsizetype from = bytes.indexOf("BEGIN:VTODO");
        const qsizetype to = bytes.indexOf("END:VTODO\r\n") + 11;
        QCOMPARE(readFile(folder() + "/no-uid.ics"), QByteArray(bytes).remove(from, to - from));
        const QStringList moved = QDir(other).entryList({"*.ics"});
        QCOMPARE(moved.size(), 1);
        const QByteArray movedBytes = readFile(other + "/" + moved.first());
        QVERIFY(movedBytes.contains("BEGIN:VTODO\r\nUID:no-uid\r\n"));
        QVERIFY(movedBytes.contains(bytes.mid(from + 13, to - from - 13)));
        auto again = open();
        const std::optional<Reminder> there = again->reminderWithIdentifier("no-uid");
        QVERIFY(there);
        QCOMPARE(there->calendarIdentifier, target);
        QCOMPARE(reminders(*again).size(), 1);
    }

    // --- zones

    // What libical itself does with the fixture: a TZID is looked up in the file's own
    // VTIMEZONEs first, so its times follow the file's rules, not the built-in zone of that
    // name. The store reads them the same way.
    void libicalReadsTheFilesOwnZone()
    {
        const QByteArray bytes = fixture("custom-zone-series.ics");
        icalcomponent *calendar = icalparser_parse_string(bytes.constData());
        QVERIFY(calendar);
        icalcomponent *master = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
        QVERIFY(master);
        icaltimetype start = icalcomponent_get_dtstart(master);
        start.day = 30; // the Monday before the file's summer time begins
        const QByteArray zone = icaltimezone_get_tzid(const_cast<icaltimezone *>(start.zone));
        const time_t byFile = icaltime_as_timet_with_zone(start, start.zone);
        const time_t bySystem =
            icaltime_as_timet_with_zone(start, icaltimezone_get_builtin_timezone("Europe/Berlin"));
        icalcomponent_free(calendar);
        QCOMPARE(zone, QByteArray("Europe/Berlin"));
        QCOMPARE(QDateTime::fromSecsSinceEpoch(byFile, Qt::UTC),
                 QDateTime(QDate(2026, 3, 30), QTime(8, 0), Qt::UTC));
        QCOMPARE(QDateTime::fromSecsSinceEpoch(bySystem, Qt::UTC),
                 QDateTime(QDate(2026, 3, 30), QTime(7, 0), Qt::UTC));

        put("custom-zone-series.ics", bytes);
        auto store = open();
        const std::optional<Event> meeting = occurrenceTitled(*store, "Team meeting");
        QVERIFY(meeting);
        QStringList starts;
        for (const Event &event : occurrences(*store)) {
            if (event.title == QLatin1String("Team meeting"))
                starts.append(utc(event.startDate));
        }
        QVERIFY2(starts.contains("2026-03-30T08:00:00Z"), qPrintable(starts.join(' ')));
    }

    // A definition that agrees with the system zone where it speaks (cut to a year, or with
    // today's rules back to 1970) is read with the system zone, which knows the years beyond;
    // one with rules of its own is read by those.
    void fileZoneOrSystemZone_data()
    {
        QTest::addColumn<QByteArray>("observances");
        QTest::addColumn<QDate>("day"); // a Wednesday: the series meets then at 19:30
        QTest::addColumn<QString>("expectedStart");
        QTest::addColumn<bool>("systemZone"); // the record names the system zone

        const QByteArray cut = "BEGIN:STANDARD\nDTSTART:20251026T030000\nTZOFFSETFROM:+0200\n"
                               "TZOFFSETTO:+0100\nEND:STANDARD\nBEGIN:DAYLIGHT\n"
                               "DTSTART:20260329T020000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\n"
                               "END:DAYLIGHT\nBEGIN:STANDARD\nDTSTART:20261025T030000\n"
                               "TZOFFSETFROM:+0200\nTZOFFSETTO:+0100\nEND:STANDARD\n";
        const QByteArray since1970 =
            "BEGIN:DAYLIGHT\nDTSTART:19700329T020000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\n"
            "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\nEND:DAYLIGHT\nBEGIN:STANDARD\n"
            "DTSTART:19701025T030000\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\n"
            "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\nEND:STANDARD\n";
        const QByteArray fixedThree = "BEGIN:STANDARD\nDTSTART:19700101T000000\n"
                                      "TZOFFSETFROM:+0300\nTZOFFSETTO:+0300\nEND:STANDARD\n";
        // Past the cut definition's last onset its winter time would go on for ever.
        QTest::newRow("cut to a year")
            << cut << QDate(2027, 7, 7) << "2027-07-07T17:30:00Z" << true;
        QTest::newRow("today's rules since 1970")
            << since1970 << QDate(2026, 4, 1) << "2026-04-01T17:30:00Z" << true;
        QTest::newRow("a fixed offset of its own")
            << fixedThree << QDate(2026, 7, 8) << "2026-07-08T16:30:00Z" << false;
        // Forty rules of summer time at +03:00 from the year 1200: too costly to compare, so
        // read with the system zone.
        QByteArray manyRules;
        for (int i = 0; i < 40; ++i)
            manyRules += "BEGIN:DAYLIGHT\nDTSTART:" + QByteArray::number(1200 + i) +
                         "0301T020000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0300\n"
                         "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\nEND:DAYLIGHT\n";
        manyRules += "BEGIN:STANDARD\nDTSTART:12001025T030000\nTZOFFSETFROM:+0300\n"
                     "TZOFFSETTO:+0100\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\nEND:STANDARD\n";
        QTest::newRow("too many rules to compare")
            << manyRules << QDate(2026, 7, 8) << "2026-07-08T17:30:00Z" << true;
    }

    void fileZoneOrSystemZone()
    {
        QFETCH(QByteArray, observances);
        QFETCH(QDate, day);
        QFETCH(QString, expectedStart);
        QFETCH(bool, systemZone);
        put("zone.ics", crlf("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Example//EN\n"
                             "BEGIN:VTIMEZONE\nTZID:Europe/Berlin\n" +
                             observances +
                             "END:VTIMEZONE\nBEGIN:VEVENT\nUID:zone-1\n"
                             "DTSTAMP:20260101T000000Z\n"
                             "DTSTART;TZID=Europe/Berlin:20260107T193000\n"
                             "DTEND;TZID=Europe/Berlin:20260107T203000\n"
                             "RRULE:FREQ=WEEKLY\nSUMMARY:Weekly\nEND:VEVENT\nEND:VCALENDAR\n"));
        auto store = open();
        QStringList starts;
        for (const Event &event : store->events(QDateTime(day, QTime(0, 0), Qt::UTC),
                                                QDateTime(day.addDays(1), QTime(0, 0), Qt::UTC)))
            starts.append(utc(event.startDate));
        QCOMPARE(starts, QStringList{expectedStart});
        const std::optional<Event> series = store->eventWithIdentifier("zone-1");
        QVERIFY(series);
        QCOMPARE(series->timeZone.has_value(), systemZone);
    }

    // --- bounds

    // An EXRULE is stepped like a repeat rule: a series with more of them than a file may carry
    // is not read (its file lists nothing), as over any other limit.
    void tooManyExclusionRules()
    {
        QByteArray rules;
        for (int i = 0; i <= limits::kMaxExclusionRulesPerSeries; ++i)
            rules += "EXRULE:FREQ=WEEKLY;BYDAY=SA\n";
        put("many.ics", crlf("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Example//EN\n"
                             "BEGIN:VEVENT\nUID:many-1\nDTSTAMP:20260101T000000Z\n"
                             "DTSTART:20260504T120000Z\nDTEND:20260504T123000Z\n"
                             "RRULE:FREQ=DAILY\n" +
                             rules + "SUMMARY:Many\nEND:VEVENT\nEND:VCALENDAR\n"));
        QByteArray fewer;
        for (int i = 0; i < limits::kMaxExclusionRulesPerSeries; ++i)
            fewer += "EXRULE:FREQ=WEEKLY;BYDAY=SA\n";
        put("fewer.ics", crlf("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Example//EN\n"
                              "BEGIN:VEVENT\nUID:fewer-1\nDTSTAMP:20260101T000000Z\n"
                              "DTSTART:20260504T120000Z\nDTEND:20260504T123000Z\n"
                              "RRULE:FREQ=DAILY\n" +
                              fewer + "SUMMARY:Fewer\nEND:VEVENT\nEND:VCALENDAR\n"));
        auto store = open();
        QVERIFY(!store->eventWithIdentifier("many-1"));
        QVERIFY(store->eventWithIdentifier("fewer-1"));
    }
};

JV_TEST_MAIN(TestExportedFiles)
#include "tst_exportedfiles.moc"
