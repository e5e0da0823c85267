// SPDX-License-Identifier: GPL-3.0-or-later

#include "VdirGenerator.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTimeZone>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>

namespace jv::bench {

namespace {

// Fills a folder tree with made-up reminder and event files, one iCalendar file per item, in the
// differing styles of several calendar clients. A Writer makes the collection folders first, then
// the reminders, then the events, and appends an item to a shared list once its file is written;
// the length of that list numbers the items. One generator, seeded from the options, supplies the
// random draws, so adding, dropping or reordering a draw changes the data generated after it.
// VdirGenerator keeps the list for find(), while rewriteSummary() works on a file on disk and
// leaves the list alone.
enum class Style { TaskCli, SyncedReminders, DesktopCalendar, TerminalCalendar, SyncedEvents };

// The account and folder form the path below the root and the item's calendarFolder; both pass
// through fromLatin1, so they must stay ASCII or Latin-1. The display name and colour become the
// contents of two small files in the folder. The style decides which function writes the items.
struct Collection
{
    const char *account;
    const char *folder;
    const char *displayName;
    const char *color;
    Style style;
    // Only the ratio within one array counts, since pick() adds the weights up itself. Both arrays
    // happen to sum to 100, so the weights read as percentages.
    int weight; // share of the items of its kind
};

// Reminder lists first, then event calendars.
constexpr std::array kReminderCollections = {
    Collection{"home", "todo", "Todo", "#3A7BD5", Style::TaskCli, 30},
    Collection{"home", "errands", "Errands", "#E67E22", Style::TaskCli, 10},
    Collection{"cloud", "5C7E1F0A-2B44-4D1C-9A57-0E6B3D2F8A11", "Reminders", "#1BADF8FF",
               Style::SyncedReminders, 30},
    Collection{"cloud", "A3D9F260-71C8-4E0B-8F3A-6C2D1B9E4F72", "Shopping", "#63DA38FF",
               Style::SyncedReminders, 10},
    Collection{"work", "tasks", "Work tasks", "#8E44AD", Style::TaskCli, 20},
};
// event() handles the desktop and terminal styles by name and sends the rest to its default
// branch, so a new event style needs its own case there.
constexpr std::array kEventCollections = {
    Collection{"home", "calendar", "Personal", "#2ECC71", Style::TerminalCalendar, 40},
    Collection{"work", "calendar", "Work", "#C0392B", Style::DesktopCalendar, 35},
    Collection{"cloud", "0F4B7C92-D3E1-4A65-B8C0-9E2A5F17D346", "Family", "#FF2968FF",
               Style::SyncedEvents, 25},
};

// Zone definitions as the clients write them: Berlin and London with rules, New York with
// rules, Tokyo without daylight saving time.
const char *zoneDefinition(const QByteArray &tzid)
{
    // The TZID inside a definition must match the name that Moment::property() writes, or the
    // property would refer to a zone the file doesn't define.
    if (tzid == "Europe/Berlin")
        return "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\n"
               "TZOFFSETTO:+0200\r\nTZNAME:CEST\r\nDTSTART:19700329T020000\r\n"
               "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\nBEGIN:STANDARD\r\n"
               "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\n"
               "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
               "END:STANDARD\r\nEND:VTIMEZONE\r\n";
    if (tzid == "Europe/London")
        return "BEGIN:VTIMEZONE\r\nTZID:Europe/London\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0000\r\n"
               "TZOFFSETTO:+0100\r\nTZNAME:BST\r\nDTSTART:19700329T010000\r\n"
               "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\nBEGIN:STANDARD\r\n"
               "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0000\r\nTZNAME:GMT\r\n"
               "DTSTART:19701025T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
               "END:STANDARD\r\nEND:VTIMEZONE\r\n";
    if (tzid == "America/New_York")
        return "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\nBEGIN:DAYLIGHT\r\n"
               "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nTZNAME:EDT\r\n"
               "DTSTART:19700308T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
               "END:DAYLIGHT\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\n"
               "TZNAME:EST\r\nDTSTART:19701101T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
               "END:STANDARD\r\nEND:VTIMEZONE\r\n";
    // This is also the answer for a name not tested above. A zone added to someZone() therefore
    // needs its own branch here, or its events would come with the Tokyo definition.
    return "BEGIN:VTIMEZONE\r\nTZID:Asia/Tokyo\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0900\r\n"
           "TZOFFSETTO:+0900\r\nTZNAME:JST\r\nDTSTART:19700101T000000\r\nEND:STANDARD\r\n"
           "END:VTIMEZONE\r\n";
}

// The terminal calendar writes only the transitions around the event.
QByteArray truncatedBerlin(int year)
{
    // Only the years vary, the days are fixed: 2026 gives 20251026, 20260329 and 20261025. There
    // are no rules, so the text describes just these three transitions.
    const QByteArray y = QByteArray::number(year);
    const QByteArray before = QByteArray::number(year - 1);
    return "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nDTSTART:" + before +
           "1026T030000\r\nTZNAME:CET\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
           "END:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:" +
           y +
           "0329T020000\r\nTZNAME:CEST\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
           "END:DAYLIGHT\r\nBEGIN:STANDARD\r\nDTSTART:" +
           y +
           "1025T030000\r\nTZNAME:CET\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
           "END:STANDARD\r\nEND:VTIMEZONE\r\n";
}

// Pads to two digits, 7 to "07". iCalendar dates and times have fixed-width fields, so a missing
// zero would shift the ones behind it.
QByteArray two(int value)
{
    return QByteArray::number(value).rightJustified(2, '0');
}

QByteArray dateText(const QDate &date)
{
    return QByteArray::number(date.year()).rightJustified(4, '0') + two(date.month()) +
           two(date.day());
}

QByteArray timeText(const QTime &time)
{
    return two(time.hour()) + two(time.minute()) + two(time.second());
}

// The conversion has to come before the fields are read, because the trailing Z claims UTC: 09:00
// in Berlin on 1 March 2026 becomes 20260301T080000Z.
QByteArray utcText(const QDateTime &moment)
{
    const QDateTime utc = moment.toUTC();
    return dateText(utc.date()) + "T" + timeText(utc.time()) + "Z";
}

// A date or date-time value in one of the four forms a file can use.
struct Moment
{
    // The form decides which other fields count: Date ignores the time and tzid, and tzid is read
    // only for Zoned. event() relies on this when it sets a tzid before knowing whether the value
    // needs one.
    enum class Form { Date, Zoned, Utc, Floating };

    Form form = Form::Date;
    QDate date;
    QTime time;
    QByteArray tzid;

    // Moves the calendar day and keeps the clock time, so a zoned moment stays at 09:00 across a
    // daylight saving change, as the occurrences of a repeating event do.
    Moment addDays(qint64 days) const
    {
        Moment moved = *this;
        moved.date = date.addDays(days);
        return moved;
    }
    Moment addSecs(int seconds) const
    {
        // A dated value moves by whole days only; the division drops the rest, so 3600 seconds
        // would change nothing. Callers with all-day items use addDays() instead.
        if (form == Form::Date)
            return addDays(seconds / 86400);
        Moment moved = *this;
        // UTC serves only as a clock without gaps here: 23:30 plus 1800 seconds rolls over to
        // 00:00 on the next day. The form and the zone of the result stay those of this moment.
        const QDateTime shifted = QDateTime(date, time, Qt::UTC).addSecs(seconds);
        moved.date = shifted.date();
        moved.time = shifted.time();
        return moved;
    }
    QByteArray value() const
    {
        if (form == Form::Date)
            return dateText(date);
        return dateText(date) + "T" + timeText(time) + (form == Form::Utc ? "Z" : "");
    }
    // A date needs VALUE=DATE because these properties default to a date-time. A zoned 09:00 due
    // time becomes "DUE;TZID=Europe/Berlin:20260301T090000". The line ends are included, so
    // callers simply join the results.
    QByteArray property(const char *name) const
    {
        QByteArray line = name;
        if (form == Form::Date)
            line += ";VALUE=DATE";
        else if (form == Form::Zoned)
            line += ";TZID=" + tzid;
        return line + ":" + value() + "\r\n";
    }
    // The moment in UTC (floating and dated ones read in UTC: only alarms use this).
    QDateTime utc() const
    {
        // The offset comes from Qt's time zone data by name, not from the definition text written
        // into the file. In July, 09:00 in Berlin gives 07:00 UTC.
        if (form == Form::Zoned)
            return QDateTime(date, time, QTimeZone(tzid)).toUTC();
        return QDateTime(date, form == Form::Date ? QTime(0, 0) : time, Qt::UTC);
    }
    // An UNTIL for a rule starting at this moment, `days` later (UTC when the start has a zone).
    QByteArray until(int days) const
    {
        // The day is moved on the local clock before the conversion, so the offset is that of the
        // last day. Berlin 09:00 on 1 March 2026 plus 56 days gives 20260426T070000Z, already in
        // summer time. The other forms keep the form of the start, as the standard asks of UNTIL.
        const Moment last = addDays(days);
        if (form == Form::Zoned)
            return utcText(last.utc());
        return last.value();
    }
};

// Folds a content line at 75 octets, never inside a UTF-8 sequence.
QByteArray folded(const QByteArray &line)
{
    if (line.size() <= 75)
        return line + "\r\n";
    QByteArray out;
    qsizetype start = 0;
    qsizetype limit = 75;
    // An ASCII line of 200 octets leaves as pieces of 75, 74 and 51. The loop condition also
    // guarantees that `end` lies inside the line, which the at() below needs.
    while (line.size() - start > limit) {
        qsizetype end = start + limit;
        // Octets of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to the
        // character's first octet and the whole character goes to the next line.
        while (end > start && (uchar(line.at(end)) & 0xC0) == 0x80)
            --end;
        out += line.mid(start, end - start) + "\r\n ";
        start = end;
        // The space that opens a continuation line counts towards its 75 octets, which leaves 74
        // for the text.
        limit = 74;
    }
    return out + line.mid(start) + "\r\n";
}

// The backslash must go first: done later, it would double the backslashes that the other
// replacements have just added. The argument is a copy, so the caller's text stays as it was.
QByteArray escaped(QByteArray text)
{
    return text.replace('\\', "\\\\").replace(';', "\\;").replace(',', "\\,").replace('\n', "\\n");
}

// Titles go into SUMMARY without escaped() or folded(). An entry must therefore contain no comma,
// semicolon, backslash or line break, and must be short enough to fit one line together with its
// number.
const std::array kTaskTitles = {
    "Renew library card",
    "Buy stamps",
    "Call the garage about the tyres",
    "Draft the quarterly report",
    "Water the plants",
    "Pay the electricity bill",
    "Book the dentist",
    "Return the parcel",
    "Reply to Jürgen",
    "Clean the gutters",
    "Order printer toner",
    "Back up the laptop",
    "Pick up dry cleaning",
    "Plan the trip to Łódź",
    "Update the CV",
    "Fix the bike light",
    "Send the invoice",
    "Read the café contract",
    "Defrost the freezer",
    "Check the smoke alarms",
    "Cancel the gym trial",
    "Sort the receipts",
};
// The same limits hold as for the task titles. An event's summary also appears in its alarm's
// DESCRIPTION and, with " (moved)" added, in a moved occurrence.
const std::array kEventTitles = {
    "Stand-up",          "Choir rehearsal",    "Dentist",
    "Team lunch",        "1:1 with Mia",       "Yoga",
    "Parents' evening",  "Flight to Lisbon",   "Sprint review",
    "Football training", "Book club",          "Car service",
    "Dinner at Chloé's", "Quarterly planning", "Piano lesson",
    "Release sync",      "Hair cut",           "Farmers' market",
};
// These do pass through escaped() and folded(), and they exercise both: there are line breaks,
// commas and semicolons to escape, and one text far longer than a line.
const std::array kNotes = {
    "Two books of ten, and ask about the parcel.",
    "Sections 2 and 3 first.\nThen the appendix.",
    "[ ] first item\n[x] second item\n[ ] third item",
    "Ask for the receipt; keep it for the tax return.",
    "Code for the door: 4711",
    "See the mail from Friday.\nBring the blue folder, the signed form and the old card, which "
    "they keep. The office is on the third floor, room 3.14, next to the lifts; opening hours "
    "are 9:00-12:30 and 14:00-16:00 except Wednesday afternoons.",
    "Größe 42, Farbe dunkelblau",
};
const std::array kLocations = {"Central library", "Hauptstrasse 5, 10827 Berlin",
                               "Parish hall",     "Room 4.12",
                               "Gare du Nord",    "Home office"};

// Holds the state of a single run. The options and the item list are references to the caller's
// objects, so both must outlive the Writer.
class Writer
{
public:
    Writer(const VdirGenerator::Options &options, QList<GeneratedItem> &items)
        : m_options(options)
        , m_random(options.seed)
        , m_items(items)
    {
        // Without a given time, a fixed one is used instead of the clock, so the dates don't drift
        // from day to day. It is read in the machine's local time zone.
        m_now = options.now.isValid() ? options.now : QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        // One stamp, a day before `now`, serves as DTSTAMP throughout and as CREATED and
        // LAST-MODIFIED in the styles that write them.
        m_stamp = utcText(m_now.addDays(-1));
    }

    bool write(const QString &root, QString *error)
    {
        // A generic lambda, because the two arrays differ in length and so in type. mkpath()
        // accepts a folder that exists, so a second run into the same root works; item files
        // already there are not removed, only overwritten where a name matches.
        const auto makeFolders = [&](const auto &collections) {
            for (const Collection &c : collections) {
                const QString folder = folderPath(root, c);
                if (!QDir().mkpath(folder) ||
                    !writeFile(folder + QStringLiteral("/displayname"), c.displayName, error) ||
                    !writeFile(folder + QStringLiteral("/color"), c.color, error))
                    return fail(error, QStringLiteral("cannot create %1").arg(folder));
            }
            return true;
        };
        if (!makeFolders(kReminderCollections) || !makeFolders(kEventCollections))
            return false;
        // The list must be empty before the first item, since its size becomes the number in the
        // title and, less the reminders, the event's index.
        m_items.clear();
        m_items.reserve(m_options.reminders + m_options.events);
        for (int i = 0; i < m_options.reminders; ++i) {
            const Collection &c = pick(kReminderCollections);
            GeneratedItem item;
            item.kind = GeneratedItem::Kind::Reminder;
            item.calendarFolder =
                QString::fromLatin1(c.account) + QLatin1Char('/') + QString::fromLatin1(c.folder);
            QByteArray name;
            // Two styles suffice here because the reminder collections use no others. The call
            // also fills `item` and `name`, so the path can be put together only afterwards.
            const QByteArray text = c.style == Style::TaskCli ? taskCliReminder(item, name)
                                                              : syncedReminder(item, name);
            item.path = folderPath(root, c) + QLatin1Char('/') + QString::fromLatin1(name);
            if (!writeFile(item.path, text, error))
                return false;
            // Appended only after a successful write, so when a run fails the list still names
            // just the items whose files were written.
            m_items.append(item);
        }
        // The numbering runs on from the reminders: after 1000 of them the first event's title
        // ends in 1000. This loop must come second, because event() subtracts the full reminder
        // count.
        for (int i = 0; i < m_options.events; ++i) {
            const Collection &c = pick(kEventCollections);
            GeneratedItem item;
            item.kind = GeneratedItem::Kind::Event;
            item.calendarFolder =
                QString::fromLatin1(c.account) + QLatin1Char('/') + QString::fromLatin1(c.folder);
            QByteArray name;
            const QByteArray text = event(c.style, item, name);
            item.path = folderPath(root, c) + QLatin1Char('/') + QString::fromLatin1(name);
            if (!writeFile(item.path, text, error))
                return false;
            m_items.append(item);
        }
        return true;
    }

private:
    static QString folderPath(const QString &root, const Collection &c)
    {
        return root + QLatin1Char('/') + QString::fromLatin1(c.account) + QLatin1Char('/') +
               QString::fromLatin1(c.folder);
    }

    static bool fail(QString *error, const QString &message)
    {
        if (error)
            *error = message;
        return false;
    }

    // An existing file is emptied first. A write that takes fewer bytes than given counts as a
    // failure, just like a file that can't be opened.
    static bool writeFile(const QString &path, const QByteArray &data, QString *error)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
            file.write(data) == data.size())
            return true;
        return fail(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }

    // Gives 0 to bound - 1. The cast selects the unsigned overload, so a bound must not be
    // negative.
    int below(int bound) { return int(m_random.bounded(quint32(bound))); }
    // True for the rolls 0 to percent - 1, so chance(35) holds in 35 of 100 cases. It uses one
    // draw whatever the outcome.
    bool chance(int percent) { return below(100) < percent; }
    template<typename T, std::size_t N>
    const T &any(const std::array<T, N> &values)
    {
        return values[std::size_t(below(int(N)))];
    }
    template<std::size_t N>
    const Collection &pick(const std::array<Collection, N> &collections)
    {
        int total = 0;
        for (const Collection &c : collections)
            total += c.weight;
        // The roll walks through the weights laid end to end. For reminders, 45 becomes 15 after
        // the first weight of 30 and 5 after the next of 10, which is below 30 and selects the
        // third collection.
        int roll = below(total);
        for (const Collection &c : collections) {
            if (roll < c.weight)
                return c;
            roll -= c.weight;
        }
        // The roll is below the total, so the loop returns first; this line gives the function a
        // value on its last path.
        return collections.back();
    }

    // Takes a number of bytes and returns twice as many digits, so hex(16) gives the 32 digits
    // that the identifiers need.
    QByteArray hex(int bytes)
    {
        QByteArray raw(bytes, Qt::Uninitialized);
        for (char &b : raw)
            b = char(below(256));
        return raw.toHex();
    }
    QByteArray uuid()
    {
        const QByteArray h = hex(16).toUpper();
        return h.mid(0, 8) + "-" + h.mid(8, 4) + "-" + h.mid(12, 4) + "-" + h.mid(16, 4) + "-" +
               h.mid(20);
    }
    QByteArray alnum(int length)
    {
        // The 36 below is the number of usable characters, 26 letters and 10 digits. sizeof would
        // give 37, as the array also holds the closing zero.
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        QByteArray text(length, Qt::Uninitialized);
        for (char &c : text)
            c = alphabet[below(36)];
        return text;
    }

    // The bases repeat, but the number is the item's position in the list, so a summary identifies
    // one item within a run.
    QByteArray title(const char *base, int number)
    {
        return QByteArray(base) + " " + QByteArray::number(number);
    }

    QDate today() const { return m_now.date(); }
    // Quarter hours from 07:00 to 19:45. This keeps starts away from the night hours in which the
    // clocks change, and an event of two hours still ends on the same day.
    QTime someTime() { return QTime(7 + below(13), below(4) * 15); }
    QByteArray someZone()
    {
        // One roll is compared with running totals, which gives shares of 60, 15, 15 and 10
        // percent.
        const int roll = below(100);
        return roll < 60   ? "Europe/Berlin"
               : roll < 75 ? "Europe/London"
               : roll < 90 ? "America/New_York"
                           : "Asia/Tokyo";
    }

    // Completed tasks: about a third; most of those more than a month ago.
    void maybeComplete(GeneratedItem &item, QByteArray &text)
    {
        if (!chance(35)) {
            text += chance(8) ? "STATUS:IN-PROCESS\r\nPERCENT-COMPLETE:40\r\n"
                              : "STATUS:NEEDS-ACTION\r\n";
            return;
        }
        // Completions lie either 32 to 731 days back or 0 to 28. With the part of a day taken off
        // below, recent ones stay under 29 days, so none falls close to a one-month limit.
        const int daysAgo = chance(65) ? 32 + below(700) : below(29);
        item.completed = true;
        // Both steps go backwards from `now`, so a completion is never later than it.
        // syncedReminder() reads this value again for its alarm and must call this function first.
        item.completedAt = m_now.toUTC().addDays(-daysAgo).addSecs(-below(86400));
        text += "STATUS:COMPLETED\r\nCOMPLETED:" + utcText(item.completedAt) +
                "\r\nPERCENT-COMPLETE:100\r\n";
    }

    // A rule for a repeating item starting at `start`; `count` and `step` tell the caller
    // which occurrences exist, for excluded dates and moved occurrences.
    QByteArray rule(const Moment &start, int &count, int &stepDays, int &stepMonths)
    {
        // After the call exactly one of the two steps is non-zero. A count of 0 means that the
        // rule has no COUNT: it either ends by UNTIL or runs on without end.
        count = 0;
        stepDays = 0;
        stepMonths = 0;
        switch (below(4)) {
        case 0:
            count = 5 + below(40);
            stepDays = 1;
            return "RRULE:FREQ=DAILY;COUNT=" + QByteArray::number(count) + "\r\n";
        case 1:
            stepDays = 7;
            // Of the weekly rules, 40 percent end by UNTIL after 8 to 47 weeks. The second draw
            // halves the remaining 60 percent into 30 with a COUNT and 30 without an end.
            if (chance(40))
                return "RRULE:FREQ=WEEKLY;UNTIL=" + start.until(7 * (8 + below(40))) + "\r\n";
            if (chance(50)) {
                count = 10 + below(30);
                return "RRULE:FREQ=WEEKLY;COUNT=" + QByteArray::number(count) + "\r\n";
            }
            return "RRULE:FREQ=WEEKLY;INTERVAL=1\r\n";
        case 2:
            stepMonths = 1;
            if (chance(50)) {
                count = 6 + below(18);
                return "RRULE:FREQ=MONTHLY;BYMONTHDAY=" + QByteArray::number(start.date.day()) +
                       ";COUNT=" + QByteArray::number(count) + "\r\n";
            }
            return "RRULE:FREQ=MONTHLY;UNTIL=" + start.until(365 + below(365)) + "\r\n";
        default:
            stepMonths = 12;
            return "RRULE:FREQ=YEARLY\r\n";
        }
    }

    static Moment occurrence(const Moment &start, int index, int stepDays, int stepMonths)
    {
        // Index 0 is the start itself. The offset is counted from the start rather than from the
        // previous occurrence, so a short month leaves no trace: two months after 31 January is 31
        // March, not 28. The form, time and zone are kept, so the result can name an occurrence of
        // the same series.
        Moment moment = start;
        if (stepDays)
            moment.date = start.date.addDays(qint64(index) * stepDays);
        else
            moment.date = start.date.addMonths(index * stepMonths);
        return moment;
    }

    // Escaping comes before folding; the other way round, the line breaks of the fold would
    // themselves be escaped.
    QByteArray notes() { return folded("DESCRIPTION:" + escaped(any(kNotes))); }

    // Task-list style: "<32 hex>@<host>.ics", dates, times with a zone, UTC or floating.
    QByteArray taskCliReminder(GeneratedItem &item, QByteArray &name)
    {
        item.uid = hex(16) + (chance(70) ? "@laptop" : "@desktop");
        name = item.uid + ".ics";
        item.summary = title(any(kTaskTitles), int(m_items.size()));
        // Stays empty for about 30 percent of the tasks. The zone definition, the rule and the DUE
        // line all depend on it.
        std::optional<Moment> due;
        if (chance(70)) {
            Moment m;
            // Due days run from 60 days before today to 119 days after it, so there are overdue
            // tasks as well as coming ones.
            m.date = today().addDays(-60 + below(180));
            const int roll = below(100);
            m.form = roll < 45   ? Moment::Form::Date
                     : roll < 80 ? Moment::Form::Zoned
                     : roll < 90 ? Moment::Form::Utc
                                 : Moment::Form::Floating;
            if (m.form != Moment::Form::Date)
                m.time = someTime();
            if (m.form == Moment::Form::Zoned)
                m.tzid = "Europe/Berlin";
            due = m;
        }
        QByteArray text =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//example.org//todo-cli//EN\r\n";
        if (due && due->form == Moment::Form::Zoned)
            text += zoneDefinition(due->tzid);
        text += "BEGIN:VTODO\r\nUID:" + item.uid + "\r\n";
        text += "SUMMARY:" + item.summary + "\r\n";
        text += "DTSTAMP:" + m_stamp + "\r\nCREATED:" + m_stamp + "\r\nLAST-MODIFIED:" + m_stamp +
                "\r\n";
        if (due) {
            // A rule needs a start to count from, so only tasks with a due time can repeat, and
            // DTSTART is written just for them. The values that rule() returns go unused, as this
            // style writes no exceptions.
            if (chance(8)) {
                int count, stepDays, stepMonths;
                text += due->property("DTSTART");
                text += rule(*due, count, stepDays, stepMonths);
                item.repeating = true;
            }
            text += due->property("DUE");
        }
        // The doubled 0, which means "undefined" in iCalendar, gives two tasks in five no
        // priority.
        static const std::array<int, 5> priorities = {0, 0, 1, 5, 9};
        text += "PRIORITY:" + QByteArray::number(any(priorities)) + "\r\n";
        text += "SEQUENCE:" + QByteArray::number(below(3)) + "\r\n";
        maybeComplete(item, text);
        if (chance(10))
            text += "LOCATION:" + escaped(any(kLocations)) + "\r\n";
        if (chance(15))
            text += "CATEGORIES:" + QByteArray(chance(50) ? "home,errand" : "work") + "\r\n";
        if (chance(35))
            text += notes();
        text += "END:VTODO\r\nEND:VCALENDAR\r\n";
        return text;
    }

    QByteArray alarmUid()
    {
        // The identifier is drawn once and written twice, so both properties of an alarm agree.
        const QByteArray id = uuid();
        return "UID:" + id + "\r\nX-WR-ALARMUID:" + id + "\r\n";
    }

    // Synced-reminder style: "<UUID>.ics", the zone definition, a start and a due time, a sort
    // order, time alarms and location alarms.
    QByteArray syncedReminder(GeneratedItem &item, QByteArray &name)
    {
        item.uid = uuid();
        name = item.uid + ".ics";
        item.summary = title(any(kTaskTitles), int(m_items.size()));
        std::optional<Moment> due;
        if (chance(75)) {
            Moment m;
            m.date = today().addDays(-60 + below(180));
            const int roll = below(100);
            m.form = roll < 70   ? Moment::Form::Zoned
                     : roll < 90 ? Moment::Form::Date
                                 : Moment::Form::Utc;
            if (m.form != Moment::Form::Date)
                m.time = someTime();
            if (m.form == Moment::Form::Zoned)
                m.tzid = "Europe/Berlin";
            due = m;
        }
        QByteArray text =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
            "PRODID:-//Example Corp.//Reminders Sync 7.1//EN\r\nCALSCALE:GREGORIAN\r\n";
        if (due && due->form == Moment::Form::Zoned)
            text += zoneDefinition(due->tzid);
        text += "BEGIN:VTODO\r\nCREATED:" + m_stamp + "\r\nDTSTAMP:" + m_stamp +
                "\r\nLAST-MODIFIED:" + m_stamp + "\r\nUID:" + item.uid + "\r\n";
        text += "SUMMARY:" + item.summary + "\r\n";
        if (chance(30))
            text += notes();
        if (due) {
            // Unlike the task-list style, a due reminder gets a start here even if it doesn't
            // repeat, and both lines carry the same moment.
            text += due->property("DTSTART");
            text += due->property("DUE");
            if (chance(10)) {
                int count, stepDays, stepMonths;
                text += rule(*due, count, stepDays, stepMonths);
                item.repeating = true;
            }
        }
        static const std::array<int, 4> priorities = {0, 1, 5, 9};
        text += "PRIORITY:" + QByteArray::number(any(priorities)) + "\r\n";
        maybeComplete(item, text);
        text += "X-APPLE-SORT-ORDER:" + QByteArray::number(700000000 + below(200000000)) + "\r\n";
        // The trigger is an absolute time, which iCalendar wants in UTC. A due date without a time
        // therefore rings at midnight UTC.
        if (due && chance(40)) {
            text += "BEGIN:VALARM\r\n" + alarmUid() +
                    "ACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nTRIGGER;VALUE=DATE-TIME:" +
                    utcText(due->utc()) + "\r\n";
            if (item.completed)
                text += "ACKNOWLEDGED:" + utcText(item.completedAt) + "\r\n";
            text += "END:VALARM\r\n";
        }
        // Independent of the due date and of the alarm above, so a reminder can have none, one or
        // two alarms.
        if (chance(8)) {
            text += "BEGIN:VALARM\r\n" + alarmUid() +
                    "ACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\n"
                    "TRIGGER;VALUE=DATE-TIME:19760401T005545Z\r\n";
            text += QByteArray("X-APPLE-PROXIMITY:") + (chance(50) ? "ARRIVE" : "DEPART") + "\r\n";
            // Far longer than 75 octets, hence the fold. The offsets 4000 and 3000 keep four
            // decimals without a lost zero: latitudes run from 52.4000 to 52.4998, longitudes from
            // 13.3000 to 13.3998.
            text += folded("X-APPLE-STRUCTURED-LOCATION;VALUE=URI;X-ADDRESS=\"Hauptstrasse " +
                           QByteArray::number(1 + below(120)) +
                           ", 10827 Berlin\";X-APPLE-RADIUS=120;X-TITLE=\"Post office\":geo:52." +
                           QByteArray::number(4000 + below(999)) + ",13." +
                           QByteArray::number(3000 + below(999)));
            text += "END:VALARM\r\n";
        }
        text += "END:VTODO\r\nEND:VCALENDAR\r\n";
        return text;
    }

    QByteArray event(Style style, GeneratedItem &item, QByteArray &name)
    {
        item.summary = title(any(kEventTitles), int(m_items.size()));
        // Counts the events from 0, because the list already holds all the reminders at this
        // point.
        const int eventIndex = int(m_items.size()) - m_options.reminders;
        Moment start;
        // From 180 days before today to 269 after it. The date is set before the switch because
        // the terminal style needs its year for the zone definition.
        start.date = today().addDays(-180 + below(450));
        bool allDay = false;
        QByteArray header;
        QByteArray zoneText;
        QByteArray extra;
        switch (style) {
        case Style::DesktopCalendar:
            // The time steps back by 3607 seconds per event, and the index at the end makes the
            // UID unique within a run. The qint64 keeps the product from overflowing an int in
            // very large runs.
            item.uid = utcText(m_now.addSecs(-qint64(eventIndex) * 3607)) + "-" +
                       QByteArray::number(1000 + below(9000)) + "-1000-1-" +
                       QByteArray::number(eventIndex) + "@workstation";
            header = "BEGIN:VCALENDAR\r\nCALSCALE:GREGORIAN\r\n"
                     "PRODID:-//Example Desktop//Calendar 3.46//EN\r\nVERSION:2.0\r\n";
            // The desktop calendar writes the zone definition even for all-day events.
            zoneText = zoneDefinition("Europe/Berlin");
            allDay = chance(45);
            start.form = allDay ? Moment::Form::Date : Moment::Form::Zoned;
            start.tzid = "Europe/Berlin";
            extra = "CLASS:" + QByteArray(chance(80) ? "PUBLIC" : "PRIVATE") +
                    "\r\nTRANSP:" + (allDay ? "TRANSPARENT" : "OPAQUE") + "\r\n";
            if (chance(20))
                extra += "X-EVOLUTION-CALEVENT-LABEL:vacation\r\n";
            break;
        case Style::TerminalCalendar:
            item.uid = alnum(24) + "@term-cal";
            header = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//example.org//term-cal//EN\r\n";
            allDay = chance(10);
            start.form = allDay ? Moment::Form::Date : Moment::Form::Zoned;
            start.tzid = someZone();
            // This style defines a zone only when a time refers to it. Berlin gets the short
            // definition for the event's year, the other zones their full rules.
            if (!allDay)
                zoneText = start.tzid == "Europe/Berlin" ? truncatedBerlin(start.date.year())
                                                         : QByteArray(zoneDefinition(start.tzid));
            break;
        // Serves the synced events, the one remaining style among the event collections. Half are
        // in UTC, a fifth each are floating and zoned, and a tenth last all day.
        default: {
            item.uid = uuid();
            header = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example Corp.//Calendar Sync "
                     "7.1//EN\r\nCALSCALE:GREGORIAN\r\n";
            const int roll = below(100);
            start.form = roll < 50   ? Moment::Form::Utc
                         : roll < 70 ? Moment::Form::Floating
                         : roll < 90 ? Moment::Form::Zoned
                                     : Moment::Form::Date;
            allDay = start.form == Moment::Form::Date;
            start.tzid = "America/New_York";
            if (start.form == Moment::Form::Zoned)
                zoneText = zoneDefinition(start.tzid);
            extra = "X-APPLE-TRAVEL-ADVISORY-BEHAVIOR:AUTOMATIC\r\n";
            break;
        }
        }
        name = item.uid + ".ics";
        item.firstDay = start.date;
        // The time can be drawn only now, since the switch above decides whether the event has
        // one.
        if (!allDay)
            start.time = someTime();
        // DTEND is exclusive, so an all-day event of one day ends on the next date; a fifth of
        // them draw 0 to 3 further days. Timed events last 30 to 120 minutes in half-hour steps.
        const Moment end = allDay ? start.addDays(1 + (chance(20) ? below(4) : 0))
                                  : start.addSecs(1800 * (1 + below(4)));

        QByteArray master = "BEGIN:VEVENT\r\nUID:" + item.uid + "\r\nDTSTAMP:" + m_stamp + "\r\n";
        master += start.property("DTSTART") + end.property("DTEND");
        master += "SUMMARY:" + item.summary + "\r\n";
        if (style == Style::DesktopCalendar)
            master += "SEQUENCE:" + QByteArray::number(below(3)) + "\r\nCREATED:" + m_stamp +
                      "\r\nLAST-MODIFIED:" + m_stamp + "\r\n";
        master += extra;
        if (chance(30))
            master += "LOCATION:" + escaped(any(kLocations)) + "\r\n";
        if (chance(20))
            master += notes();

        // Collected apart from the master, because a moved occurrence is a VEVENT of its own and
        // may only follow the master's END:VEVENT.
        QByteArray overrides;
        if (chance(25)) {
            item.repeating = true;
            int count, stepDays, stepMonths;
            const QByteArray rrule = rule(start, count, stepDays, stepMonths);
            master += rrule;
            // The highest index that surely exists. Without a COUNT it is 6, which holds because
            // such rules run for at least 8 weeks, for a year, or without end.
            const int last = count ? count - 1 : 6;
            if (last >= 2 && chance(40)) {
                // Picks from 1 to last - 1, so the first and the last occurrence remain. With a
                // count of 5, last is 4 and the index is 1, 2 or 3.
                const Moment excluded =
                    occurrence(start, 1 + below(last - 1), stepDays, stepMonths);
                master += excluded.property("EXDATE");
            }
            if (last >= 3 && chance(25)) {
                const int index = 2 + below(last - 2);
                // RECURRENCE-ID must carry the original time in the form of the master's DTSTART,
                // since that is how a reader finds the occurrence to replace. The new time goes
                // into DTSTART only.
                const Moment original = occurrence(start, index, stepDays, stepMonths);
                const Moment moved = allDay ? original.addDays(1) : original.addSecs(3600);
                const Moment movedEnd = allDay ? moved.addDays(1) : moved.addSecs(3600);
                overrides += "BEGIN:VEVENT\r\nUID:" + item.uid + "\r\nDTSTAMP:" + m_stamp + "\r\n" +
                             original.property("RECURRENCE-ID") + moved.property("DTSTART") +
                             movedEnd.property("DTEND") + "SUMMARY:" + item.summary +
                             " (moved)\r\nEND:VEVENT\r\n";
            }
        }
        if (chance(50)) {
            master += "BEGIN:VALARM\r\n";
            if (style == Style::DesktopCalendar)
                master += "X-EVOLUTION-ALARM-UID:" + item.uid + "-alarm\r\n";
            else if (style == Style::SyncedEvents)
                master += alarmUid();
            master += "ACTION:DISPLAY\r\n";
            // An all-day event has no hour to count minutes from, so its alarm comes a whole day
            // before the start. Timed events get 5 to 30 minutes.
            if (allDay)
                master += "TRIGGER;VALUE=DURATION;RELATED=START:-P1D\r\n";
            else
                master += "TRIGGER:-PT" + QByteArray::number(5 * (1 + below(6))) + "M\r\n";
            master += "DESCRIPTION:" + item.summary + "\r\nEND:VALARM\r\n";
        }
        master += "END:VEVENT\r\n";
        // The zone comes before the events that refer to it, and the moved occurrence follows its
        // master under the same UID.
        return header + zoneText + master + overrides + "END:VCALENDAR\r\n";
    }

    const VdirGenerator::Options &m_options;
    QRandomGenerator m_random;
    QList<GeneratedItem> &m_items;
    QDateTime m_now;
    QByteArray m_stamp;
};

} // namespace

VdirGenerator::VdirGenerator(Options options)
    : m_options(std::move(options))
{}

bool VdirGenerator::write(const QString &root, QString *error)
{
    // A new Writer starts again from the seed, so a second call repeats the draws and refills the
    // list instead of adding to it.
    Writer writer(m_options, m_items);
    return writer.write(root, error);
}

std::optional<GeneratedItem>
VdirGenerator::find(const std::function<bool(const GeneratedItem &)> &match, int skip) const
{
    for (const GeneratedItem &item : m_items) {
        // `skip` goes down only on a match, because && stops at the first false operand: 0 returns
        // the first match, 2 the third. The order is that of writing, reminders before events, and
        // the caller gets a copy.
        if (match(item) && skip-- == 0)
            return item;
    }
    return std::nullopt;
}

// Replaces the file in one step by writing a new one beside it and renaming. The summary is
// inserted as given, so it must already be escaped and hold no line break. Items returned by
// find() keep their old summary.
bool VdirGenerator::rewriteSummary(const QString &path, const QByteArray &summary,
                                   const QDateTime &stamp, QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(path));
    QByteArray text = in.readAll();
    in.close();
    const auto replaceLine = [&text](const QByteArray &name, const QByteArray &value) {
        // The leading line break ties the match to the start of a line. Only the first match
        // changes, so in an event with a moved occurrence the master gets the new text. A property
        // the file lacks, such as LAST-MODIFIED in the terminal style, is not added.
        const QByteArray key = "\r\n" + name + ":";
        const qsizetype at = text.indexOf(key);
        if (at < 0)
            return;
        const qsizetype from = at + key.size();
        const qsizetype to = text.indexOf("\r\n", from);
        text.replace(from, to - from, value);
    };
    replaceLine("SUMMARY", summary);
    replaceLine("LAST-MODIFIED", utcText(stamp));

    // A temporary name like the one a Python writer picks: no .ics, no .tmp.
    const QFileInfo info(path);
    // The name lies in the target's own folder because rename() works only within one file system.
    const QByteArray temporary = QFile::encodeName(
        info.absolutePath() + QStringLiteral("/tmp") +
        QString::fromLatin1(QByteArray::number(QRandomGenerator::global()->generate64(), 36)));
    // O_EXCL makes the call fail if the name is taken, rather than write into another file.
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail(QStringLiteral("cannot create a temporary file beside %1").arg(path));
    // The data is flushed to disk before the rename gives it the final name, so the name doesn't
    // come to stand for contents still on their way.
    const bool written =
        ::write(fd, text.constData(), size_t(text.size())) == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    // rename() swaps the file atomically: a reader sees the old text or the new one, not a
    // mixture. If a step fails, the original stays and the temporary file is removed.
    if (!written || ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(temporary.constData());
        return fail(QStringLiteral("cannot replace %1").arg(path));
    }
    return true;
}

} // namespace jv::bench
