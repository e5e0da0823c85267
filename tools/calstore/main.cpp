// SPDX-License-Identifier: GPL-3.0-or-later

// calstore: a developer's window into a vdir calendar store.
//
//   calstore [--root DIR] calendars                        ID  KIND  TITLE
//   calstore [--root DIR] reminders [--all]                ID  open|done  DUE  TITLE
//   calstore [--root DIR] events FROM TO                   ID  START  END  TITLE
//   calstore [--root DIR] add-reminder CALENDAR-ID TITLE [--due DATE]
//   calstore [--root DIR] add-event CALENDAR-ID TITLE START END
//   calstore [--root DIR] complete ID
//   calstore [--root DIR] delete ID
//   calstore [--root DIR] edit ID [--title T] [--notes N] [--append-notes N]
//                                 [--due DATE|none] [--priority N]
//
// One line per object, fields separated by one TAB; dates in local time as "2026-05-01" (a
// date without time) or "2026-05-01T09:30"; an all-day event shows its first and last day.
// Dates given on the command line take the same forms; a date-only START makes an all-day
// event, and END (like TO) is exclusive. Exit code 0 on success, 1 when the store refuses, 2
// for a wrong command line, 3 when another program changed what `edit` changes since it was
// read (nothing is written), with one line on stderr.

#include "StoreListing.h"
#include "platform/Clock.h"
#include "platform/LocalZone.h"
#include "platform/Paths.h"
#include "platform/calstore/CalendarStore.h"
#include "platform/calstore/DeviceZone.h"
#include "platform/calstore/FileLimits.h"
#include "platform/calstore/OccurrenceCache.h"
#include "platform/calstore/TimeZoneResolver.h"
#include "platform/calstore/ZoneOffsetTable.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringEncoder>
#include <QTextStream>
#include <QThreadPool>
#include <QTimeZone>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <numeric>
#include <optional>

#include <unistd.h>

using namespace jv;
using namespace jv::calstore;

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kConflict = 3;
// How long the end waits for the store's index to be written.
constexpr int kFinishWorkMs = 10000;

int fail(int code, const QString &message)
{
    QTextStream(stderr) << "calstore: " << message.simplified() << Qt::endl;
    return code;
}

// Lines of TAB-separated fields. A field never spans a separator: tabs and line breaks in it
// become spaces.
class Lines
{
public:
    void add(std::initializer_list<QStringView> fields)
    {
        bool first = true;
        for (const QStringView field : fields) {
            if (!first)
                m_text += QLatin1Char('\t');
            first = false;
            const qsizetype at = m_text.size();
            m_text += field;
            for (QChar *c = m_text.data() + at, *end = m_text.data() + m_text.size(); c != end;
                 ++c) {
                if (*c == QLatin1Char('\t') || *c == QLatin1Char('\n') || *c == QLatin1Char('\r'))
                    *c = QLatin1Char(' ');
            }
        }
        m_text += QLatin1Char('\n');
    }
    qsizetype size() const { return m_text.size(); }
    // Whole lines only, so that no character is split; encoded as QTextStream encodes (a lone
    // surrogate becomes U+FFFD, where QString::toUtf8 would write "?").
    QByteArray takeUtf8()
    {
        QStringEncoder encoder(QStringEncoder::Utf8);
        const QByteArray bytes = encoder.encode(m_text);
        m_text.truncate(0);
        return bytes;
    }

private:
    QString m_text;
};

void writeOut(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// The program's output, written in large blocks of whole lines, not a write per line.
Lines &standardOutput()
{
    static Lines lines;
    return lines;
}

void flushOutput()
{
    writeOut(standardOutput().takeUtf8());
    std::fflush(stdout);
}

void printLine(std::initializer_list<QStringView> fields)
{
    Lines &lines = standardOutput();
    lines.add(fields);
    if (lines.size() >= 1 << 16)
        flushOutput();
}

// The fixed-width forms by hand (Qt parses the format string on every call); years outside
// four digits go through Qt, which knows how to write them.
bool fourDigitYear(const QDate &date)
{
    return date.isValid() && date.year() >= 1000 && date.year() <= 9999;
}

// "yyyy-MM-dd", and with `time` "yyyy-MM-ddTHH:mm".
QString fixedWidth(const QDate &date, const QTime *time)
{
    QString text(time ? 16 : 10, Qt::Uninitialized);
    QChar *c = text.data();
    const auto put = [&c](int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            c[i] = QLatin1Char(char('0' + value % 10));
        c += digits;
    };
    put(date.year(), 4);
    *c++ = QLatin1Char('-');
    put(date.month(), 2);
    *c++ = QLatin1Char('-');
    put(date.day(), 2);
    if (time) {
        *c++ = QLatin1Char('T');
        put(time->hour(), 2);
        *c++ = QLatin1Char(':');
        put(time->minute(), 2);
    }
    return text;
}

QString formatDate(const QDate &date)
{
    if (!fourDigitYear(date))
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    return fixedWidth(date, nullptr);
}

// A moment in the device's zone through its offset table: QDateTime's conversions to local
// time share one lock across the process, which the threads that format would queue on.
std::optional<QString> formatSeconds(qint64 moment)
{
    constexpr qint64 kDay = 86400;
    const std::optional<qint64> wall = ics::deviceWallSeconds(moment);
    if (!wall)
        return std::nullopt;
    const qint64 day = ics::dayOf(*wall);
    const QDate date = ics::dateOfDay(day);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int((*wall - day * kDay) * 1000));
    if (!fourDigitYear(date))
        return std::nullopt;
    return fixedWidth(date, &time);
}

QString formatMoment(const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    if (moment.timeSpec() != Qt::LocalTime) {
        const qint64 ms = moment.toMSecsSinceEpoch();
        if (std::optional<QString> text = formatSeconds(ms / 1000 - (ms % 1000 < 0 ? 1 : 0)))
            return *std::move(text);
    }
    const QDateTime local = moment.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    if (!fourDigitYear(date))
        return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm"));
    return fixedWidth(date, &time);
}

QString formatComponents(const std::optional<DateComponents> &components)
{
    if (!components || !components->isValid())
        return {};
    if (components->isDateOnly())
        return formatDate(components->date());
    if (const std::optional<qint64> moment = momentSeconds(*components)) {
        if (std::optional<QString> text = formatSeconds(*moment))
            return *std::move(text);
    }
    return formatMoment(components->toDateTime());
}

// "2026-05-01" or "2026-05-01T09:30" (seconds allowed), local time.
struct ParsedDate
{
    QDate date;
    std::optional<QTime> time;

    QDateTime moment() const { return QDateTime(date, time.value_or(QTime(0, 0))); }
};

std::optional<ParsedDate> parseDate(const QString &text)
{
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (date.isValid() && text.size() == 10)
        return ParsedDate{date, std::nullopt};
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
    if (moment.isValid() && moment.timeSpec() == Qt::LocalTime)
        return ParsedDate{moment.date(), moment.time()};
    return std::nullopt;
}

QString localZoneId()
{
    return QString::fromUtf8(QTimeZone::systemTimeZoneId());
}

int listCalendars(CalendarStore &store)
{
    for (EntityType kind : {EntityType::Reminder, EntityType::Event}) {
        for (const Calendar &calendar : store.calendars(kind))
            printLine({calendar.calendarIdentifier,
                       kind == EntityType::Reminder ? QStringLiteral("reminder")
                                                    : QStringLiteral("event"),
                       calendar.title});
    }
    return 0;
}

// Writes a listing's whole output after what waits to be written.
int writeListing(const QByteArray &output)
{
    flushOutput();
    writeOut(output);
    std::fflush(stdout);
    return 0;
}

// The lines of open reminders among the lines of `text`: the field after the first TAB says
// (no field holds one).
QByteArray openLines(QByteArrayView text)
{
    QByteArray open;
    open.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype lineEnd = text.indexOf('\n', at) + 1;
        const QByteArrayView line = text.sliced(at, lineEnd - at);
        if (line.sliced(line.indexOf('\t') + 1).startsWith("open\t"))
            open += line;
        at = lineEnd;
    }
    return open;
}

// What the store's reminder fetch lists, read through the index kept between runs, without
// opening a connection; the index is brought up to date after the output. The listing's image
// keeps the lines of all reminders; those of the open ones are taken from them.
int listReminders(const CalendarStore &store, bool all)
{
    // Kept to the end of the process on purpose: freeing tens of thousands of records takes
    // longer than the listing, and the process ends right after it.
    static const StoreListing *const kept =
        new StoreListing(store.rootPath(), EntityType::Reminder, "reminders");
    const StoreListing &listing = *kept;
    if (!listing.ok())
        return fail(kFailed, QStringLiteral("cannot read the reminders"));
    if (const QByteArray *output = listing.keptOutput())
        return writeListing(all ? *output : openLines(*output));
    // Formatted in blocks on several threads (a due date in local time takes a zone
    // conversion), written in order; when few lines are to be formatted (the others were
    // kept) and the listing is not long, all on this thread. A line the listing kept is taken as it
    // is, with another identifier when the reminder's UID is no longer its identifier; each line
    // formatted now is kept for the next listing (what follows its identifier).
    const QList<ListedReminder> &reminders = listing.reminders();
    constexpr qsizetype kBlock = 256;
    QList<QByteArray> tails(reminders.size());
    const auto format = [&](qsizetype begin, qsizetype end, QByteArray &text) {
        const DeviceZoneScope zone; // one look at the device's zone for the block
        Lines lines;
        // Room for the kept lines and about as much for each line formatted now, so that the
        // text seldom grows (each growth of a thread's heap is a system call).
        qsizetype room = 0;
        for (qsizetype i = begin; i < end; ++i)
            room += reminders[i].record ? 128 : reminders[i].keptLine.size() + 64;
        text.reserve(room);
        for (qsizetype i = begin; i < end; ++i) {
            const ListedReminder &listed = reminders[i];
            if (!listed.record) {
                if (listed.asKept) {
                    text += listed.keptLine;
                } else {
                    KeptLines::appendIdentifier(text, listed.identifier);
                    text += listed.keptLine.sliced(listed.keptLine.indexOf('\t') + 1);
                }
                continue;
            }
            const Reminder &reminder = *listed.record;
            lines.add({reminder.isCompleted ? QStringLiteral("done") : QStringLiteral("open"),
                       formatComponents(reminder.dueDateComponents), reminder.title});
            tails[i] = lines.takeUtf8();
            KeptLines::appendIdentifier(text, listed.identifier);
            text += tails[i];
        }
    };
    const qsizetype formatted = std::count_if(reminders.cbegin(), reminders.cend(),
                                              [](const ListedReminder &r) { return r.record; });
    QByteArray allText;
    // Past this many lines, copying the kept ones takes longer than handing out the blocks.
    constexpr qsizetype kOneThreadLines = 32 * 1024;
    if (formatted <= kBlock && reminders.size() <= kOneThreadLines) {
        format(0, reminders.size(), allText);
        flushOutput();
    } else {
        QList<QByteArray> blocks((reminders.size() + kBlock - 1) / kBlock);
        QList<qsizetype> indexes(blocks.size());
        std::iota(indexes.begin(), indexes.end(), 0);
        QtConcurrent::blockingMap(indexes, [&](qsizetype block) {
            format(block * kBlock, std::min(reminders.size(), (block + 1) * kBlock), blocks[block]);
        });
        flushOutput();
        for (const QByteArray &block : std::as_const(blocks))
            allText += block;
    }
    writeOut(all ? allText : openLines(allText));
    std::fflush(stdout);
    listing.save(allText, tails);
    return 0;
}

QString formatEventTime(const Event &event, const QDateTime &moment)
{
    return event.isAllDay ? formatDate(moment.date()) : formatMoment(moment);
}

// What the store's event query gives for the window, read through the index kept between runs
// as the reminders are (see listReminders).
int listEvents(const CalendarStore &store, const QString &fromText, const QString &toText)
{
    const auto from = parseDate(fromText);
    const auto to = parseDate(toText);
    if (!from || !to)
        return fail(kUsage, QStringLiteral("FROM and TO must be dates like 2026-05-01 or "
                                           "2026-05-01T09:30"));
    const QDateTime start = from->moment();
    const QDateTime end = to->moment();
    if (!start.isValid() || !end.isValid() || !(start < end))
        return 0; // an empty window, as the store answers it
    // The image keeps the output of the last window listed.
    static const StoreListing *const kept =
        new StoreListing(store.rootPath(), EntityType::Event,
                         "events " + start.toString(Qt::ISODateWithMs).toUtf8() + ' ' +
                             end.toString(Qt::ISODateWithMs).toUtf8());
    const StoreListing &listing = *kept;
    if (!listing.ok())
        return fail(kFailed, QStringLiteral("cannot read the events"));
    if (const QByteArray *output = listing.keptOutput())
        return writeListing(*output);
    // On the threads that read the listing; kept, as the listing is.
    static OccurrenceCache *const cache = new OccurrenceCache(QThreadPool::globalInstance());
    OccurrenceCache::Query query(*cache, start, end);
    for (const ListedSeries &series : listing.series())
        query.add(series.file, *series.record);
    QList<Event> occurrences = query.occurrences();
    if (occurrences.size() > limits::kMaxOccurrencesPerWindow)
        occurrences.resize(limits::kMaxOccurrencesPerWindow);
    const DeviceZoneScope zone;
    Lines lines;
    for (const Event &event : std::as_const(occurrences))
        lines.add({event.calendarItemIdentifier, formatEventTime(event, event.startDate),
                   formatEventTime(event, event.endDate), event.title});
    const QByteArray text = lines.takeUtf8();
    writeListing(text);
    listing.save(text);
    return 0;
}

int addReminder(CalendarStore &store, const QString &calendar, const QString &title,
                const QString &dueText)
{
    Reminder reminder;
    reminder.calendarIdentifier = calendar;
    reminder.title = title;
    if (!dueText.isEmpty()) {
        const auto due = parseDate(dueText);
        if (!due)
            return fail(kUsage, QStringLiteral("--due must be a date like 2026-05-01 or "
                                               "2026-05-01T09:30"));
        reminder.dueDateComponents = due->time ? DateComponents::zoned(due->moment(), localZoneId())
                                               : DateComponents::fromDate(due->date);
    }
    const StoreResult result = store.saveReminder(reminder, true);
    if (!result.ok())
        return fail(kFailed, result.description);
    printLine({reminder.calendarItemIdentifier});
    return 0;
}

int addEvent(CalendarStore &store, const QString &calendar, const QString &title,
             const QString &startText, const QString &endText)
{
    const auto start = parseDate(startText);
    const auto end = parseDate(endText);
    if (!start || !end)
        return fail(kUsage, QStringLiteral("START and END must be dates like 2026-05-01 or "
                                           "2026-05-01T09:30"));
    if (start->time.has_value() != end->time.has_value())
        return fail(kUsage, QStringLiteral("START and END must both have a time or both not"));
    if (!(start->moment() < end->moment()))
        return fail(kUsage, QStringLiteral("END must be after START"));
    Event event;
    event.calendarIdentifier = calendar;
    event.title = title;
    event.isAllDay = !start->time;
    if (event.isAllDay) {
        event.startDate = start->moment();
        event.endDate = end->moment();
    } else {
        const QTimeZone zone = QTimeZone::systemTimeZone();
        event.timeZone = localZoneId();
        event.startDate = QDateTime(start->date, *start->time, zone);
        event.endDate = QDateTime(end->date, *end->time, zone);
    }
    const StoreResult result = store.saveEvent(event, Span::ThisEvent, true);
    if (!result.ok())
        return fail(kFailed, result.description);
    printLine({event.calendarItemIdentifier});
    return 0;
}

int completeReminder(CalendarStore &store, const QString &identifier)
{
    auto reminder = store.reminderWithIdentifier(identifier);
    if (!reminder)
        return fail(kFailed, QStringLiteral("there is no reminder “%1”").arg(identifier));
    reminder->isCompleted = true;
    reminder->completionDate = Clock::currentDateTime();
    const StoreResult result = store.saveReminder(*reminder, true);
    return result.ok() ? 0 : fail(kFailed, result.description);
}

int deleteItem(CalendarStore &store, const QString &identifier)
{
    StoreResult result;
    if (const auto reminder = store.reminderWithIdentifier(identifier))
        result = store.removeReminder(*reminder, true);
    else if (const auto event = store.eventWithIdentifier(identifier))
        result = store.removeEvent(*event, Span::FutureEvents, true);
    else
        return fail(kFailed, QStringLiteral("there is no item “%1”").arg(identifier));
    return result.ok() ? 0 : fail(kFailed, result.description);
}

struct Edits
{
    std::optional<QString> title;
    std::optional<QString> notes;
    std::optional<QString> appendedNotes;
    std::optional<QString> due; // "none" removes it
    std::optional<QString> priority;
};

// One read and one save: the store writes only the fields given here, onto the item as its
// file is when the save happens.
int editItem(CalendarStore &store, const QString &identifier, const Edits &edits)
{
    auto reminder = store.reminderWithIdentifier(identifier);
    if (!reminder)
        return fail(kFailed, QStringLiteral("there is no reminder “%1”").arg(identifier));
    if (edits.title)
        reminder->title = *edits.title;
    if (edits.notes)
        reminder->notes = *edits.notes;
    if (edits.appendedNotes)
        reminder->notes = reminder->notes.value_or(QString()) + *edits.appendedNotes;
    if (edits.due) {
        if (*edits.due == QLatin1String("none")) {
            reminder->dueDateComponents.reset();
        } else {
            const auto due = parseDate(*edits.due);
            if (!due)
                return fail(kUsage, QStringLiteral("--due must be a date like 2026-05-01, "
                                                   "2026-05-01T09:30 or none"));
            reminder->dueDateComponents = due->time
                                              ? DateComponents::zoned(due->moment(), localZoneId())
                                              : DateComponents::fromDate(due->date);
        }
    }
    if (edits.priority) {
        bool ok = false;
        const int priority = edits.priority->toInt(&ok);
        if (!ok || priority < 0 || priority > 9)
            return fail(kUsage, QStringLiteral("--priority must be a number from 0 to 9"));
        reminder->priority = priority;
    }
    const StoreResult result = store.saveReminder(*reminder, true);
    if (result.code == StoreResult::Code::Conflict)
        return fail(kConflict, result.description);
    return result.ok() ? 0 : fail(kFailed, result.description);
}

} // namespace

int main(int argc, char *argv[])
{
    // Titles, notes and settings are the user's alone, whatever the umask.
    jv::Paths::keepNewFilesPrivate();
    jv::LocalZone::pin();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("calstore"));
    struct FlushAtExit
    {
        ~FlushAtExit() { flushOutput(); }
    } flushAtExit;

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Inspect and change a vdir calendar store."));
    parser.addHelpOption();
    const QCommandLineOption rootOption(
        QStringLiteral("root"), QStringLiteral("The store's root folder."), QStringLiteral("DIR"));
    const QCommandLineOption allOption(QStringLiteral("all"),
                                       QStringLiteral("reminders: completed ones too."));
    const QCommandLineOption dueOption(QStringLiteral("due"),
                                       QStringLiteral("add-reminder: the due date."),
                                       QStringLiteral("DATE"));
    const QCommandLineOption titleOption(
        QStringLiteral("title"), QStringLiteral("edit: the new title."), QStringLiteral("T"));
    const QCommandLineOption notesOption(
        QStringLiteral("notes"), QStringLiteral("edit: the new notes."), QStringLiteral("N"));
    const QCommandLineOption appendNotesOption(QStringLiteral("append-notes"),
                                               QStringLiteral("edit: text added to the notes."),
                                               QStringLiteral("N"));
    const QCommandLineOption priorityOption(QStringLiteral("priority"),
                                            QStringLiteral("edit: 0 (none), 1 (highest) .. 9."),
                                            QStringLiteral("N"));
    parser.addOptions({rootOption, allOption, dueOption, titleOption, notesOption,
                       appendNotesOption, priorityOption});
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("calendars | reminders | events | add-reminder "
                                                "| add-event | complete | delete | edit"));
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(kUsage, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }

    const QStringList args = parser.positionalArguments();
    const QString command = args.value(0);
    const auto expect = [&](qsizetype count) { return args.size() == count; };
    struct Shape
    {
        const char *name;
        qsizetype arguments;
        const char *usage;
    };
    static const Shape shapes[] = {
        {"calendars", 1, "calendars"},
        {"reminders", 1, "reminders [--all]"},
        {"events", 3, "events FROM TO"},
        {"add-reminder", 3, "add-reminder CALENDAR-ID TITLE [--due DATE]"},
        {"add-event", 5, "add-event CALENDAR-ID TITLE START END"},
        {"complete", 2, "complete ID"},
        {"delete", 2, "delete ID"},
        {"edit", 2,
         "edit ID [--title T] [--notes N] [--append-notes N] [--due DATE|none] [--priority N]"},
    };
    const Shape *shape = nullptr;
    for (const Shape &candidate : shapes) {
        if (command == QLatin1String(candidate.name))
            shape = &candidate;
    }
    if (!shape)
        return fail(kUsage, command.isEmpty()
                                ? QStringLiteral("no command given (see --help)")
                                : QStringLiteral("unknown command “%1”").arg(command));
    if (!expect(shape->arguments))
        return fail(
            kUsage,
            QStringLiteral("usage: calstore [--root DIR] %1").arg(QLatin1String(shape->usage)));
    const bool editing = command == QLatin1String("edit");
    const bool editOptions = parser.isSet(titleOption) || parser.isSet(notesOption) ||
                             parser.isSet(appendNotesOption) || parser.isSet(priorityOption);
    if ((parser.isSet(allOption) && command != QLatin1String("reminders")) ||
        (parser.isSet(dueOption) && command != QLatin1String("add-reminder") && !editing) ||
        (editOptions && !editing) || (parser.isSet(notesOption) && parser.isSet(appendNotesOption)))
        return fail(
            kUsage,
            QStringLiteral("usage: calstore [--root DIR] %1").arg(QLatin1String(shape->usage)));

    CalendarStore::Options options;
    options.root = parser.value(rootOption);
    options.watch = false;
    CalendarStore store(options);
    if (store.authorizationStatus(EntityType::Reminder) != AuthorizationStatus::Authorized)
        return fail(kFailed, store.accessError());

    const int code = [&] {
        if (command == QLatin1String("calendars"))
            return listCalendars(store);
        if (command == QLatin1String("reminders"))
            return listReminders(store, parser.isSet(allOption));
        if (command == QLatin1String("events"))
            return listEvents(store, args[1], args[2]);
        if (command == QLatin1String("add-reminder"))
            return addReminder(store, args[1], args[2], parser.value(dueOption));
        if (command == QLatin1String("add-event"))
            return addEvent(store, args[1], args[2], args[3], args[4]);
        if (command == QLatin1String("complete"))
            return completeReminder(store, args[1]);
        if (editing) {
            Edits edits;
            const auto given = [&](const QCommandLineOption &option) {
                return parser.isSet(option) ? std::optional<QString>(parser.value(option))
                                            : std::nullopt;
            };
            edits.title = given(titleOption);
            edits.notes = given(notesOption);
            edits.appendedNotes = given(appendNotesOption);
            edits.due = given(dueOption);
            edits.priority = given(priorityOption);
            return editItem(store, args[1], edits);
        }
        return deleteItem(store, args[1]);
    }();
    // A listing of ten thousand items would spend a sixth of its time destroying what it read:
    // the store's work (its index) is finished, the output flushed, and the process ends.
    store.finishWork(QDeadlineTimer(kFinishWorkMs));
    flushOutput();
    std::fflush(nullptr);
    ::_exit(code);
}
