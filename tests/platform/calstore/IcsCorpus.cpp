// SPDX-License-Identifier: GPL-3.0-or-later

// Checks one file other programs wrote (tests/data/calstore/corpus/<file>) against the expected
// result beside it (<file>.expected):
//
//   [read]   what the codec reads from the file: its items, their UIDs and fields, one field a
//            line in the form readForm() writes; compared whole.
//   [kept]   content lines (unfolded) that a write of a changed title keeps as they are: what we
//            don't model, and fields that must not move.
//
// Lines starting with '#' and empty lines are comments. Each corpus file is a test of its own
// (icscorpus:<file>); a missing or wrong expected file fails it, and the failure shows what the
// codec reads now, so a new file's expected result can be written from it and checked by eye.
//
// Usage: icscorpus FILE.ics [QtTest options]

#include "testmain/TestMain.h"

#include "platform/Clock.h"
#include "platform/calstore/IcsCodec.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

using namespace jv;
using namespace jv::calstore;

namespace {

// Quotes a text so that it stays on one line whatever it contains: the expected files are split at
// line breaks and compared line by line. The quotes also make an empty text and spaces at the ends
// visible. A quote and a backslash are escaped as well, so two different texts can't look the
// same.
QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\' + QString(c);
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out + u'"';
}

// Writes the fewest digits that still read back as the same double, so 52.52 stays "52.52" and is
// not padded with rounding noise, and no precision is lost in the comparison.
QString number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// A moment with the form it is held in: "Z" for UTC, the zone's name, "local" for the device's
// zone, or the offset.
QString dateTimeText(const QDateTime &value)
{
    // An invalid moment would format as an empty text and could be overlooked; the word makes it
    // visible.
    if (!value.isValid())
        return QStringLiteral("invalid");
    // The format has no fraction of a second, so two moments that differ only in milliseconds read
    // the same.
    const QString wallClock = value.toString(u"yyyy-MM-ddTHH:mm:ss");
    switch (value.timeSpec()) {
    case Qt::UTC:
        return wallClock + u'Z';
    case Qt::LocalTime:
        return wallClock + QStringLiteral(" local");
    case Qt::TimeZone:
        return wallClock + u' ' + QString::fromUtf8(value.timeZone().id());
    // Leaves the switch so that the offset form below is also the function's final return. The
    // offset is written in seconds: +01:00 becomes "offset 3600".
    case Qt::OffsetFromUTC:
        break;
    }
    return wallClock + QStringLiteral(" offset ") + QString::number(value.offsetFromUtc());
}

// Passes an absent moment on as an absent text, which Lines::add() then leaves out. The
// dereferenced value selects the overload above, so this does not call itself.
std::optional<QString> dateTimeText(const std::optional<QDateTime> &value)
{
    if (!value)
        return std::nullopt;
    return dateTimeText(*value);
}

// Date only "2026-02-27", floating "2026-03-02T10:30:00", zoned "... Europe/Berlin".
QString componentsText(const DateComponents &c)
{
    QString text = QStringLiteral("%1-%2-%3")
                       .arg(c.year, 4, 10, QLatin1Char('0'))
                       .arg(c.month, 2, 10, QLatin1Char('0'))
                       .arg(c.day, 2, 10, QLatin1Char('0'));
    // The parts of the time are tested one by one, so the text shows just what the codec has set:
    // an hour without a minute gives "2026-03-02T10", and a date without a time has no "T" at all.
    if (c.hour)
        text += QStringLiteral("T%1").arg(*c.hour, 2, 10, QLatin1Char('0'));
    if (c.minute)
        text += QStringLiteral(":%1").arg(*c.minute, 2, 10, QLatin1Char('0'));
    if (c.second)
        text += QStringLiteral(":%1").arg(*c.second, 2, 10, QLatin1Char('0'));
    if (c.timeZone)
        text += u' ' + *c.timeZone;
    return text;
}

QString locationText(const StructuredLocation &location)
{
    QString text = quoted(location.title);
    if (location.geoLocation)
        text += QStringLiteral(" geo %1,%2")
                    .arg(number(location.geoLocation->latitude),
                         number(location.geoLocation->longitude));
    // A radius of 0 is treated as not given and is left out, so the form does not tell the two
    // apart.
    if (location.radius != 0)
        text += QStringLiteral(" radius ") + number(location.radius);
    return text;
}

// An alarm has either a fixed moment or an offset in seconds, and the moment wins if it is set. A
// quarter of an hour before the start reads "offset -900 s".
QString alarmText(const Alarm &alarm)
{
    QStringList parts;
    if (alarm.absoluteDate)
        parts << QStringLiteral("at ") + dateTimeText(*alarm.absoluteDate);
    else
        parts << QStringLiteral("offset %1 s").arg(number(alarm.relativeOffset));
    // Any other proximity value adds nothing, so an alarm that depends on time alone has no word
    // for it.
    if (alarm.proximity == AlarmProximity::Enter)
        parts << QStringLiteral("arrive");
    else if (alarm.proximity == AlarmProximity::Leave)
        parts << QStringLiteral("leave");
    if (alarm.structuredLocation)
        parts << QStringLiteral("location ") + locationText(*alarm.structuredLocation);
    return parts.join(QStringLiteral("; "));
}

// An empty list gives "()", which differs from an absent list, for which ruleText() writes
// nothing.
QString numbers(const QList<int> &values)
{
    QStringList parts;
    for (int value : values)
        parts << QString::number(value);
    return u'(' + parts.join(u',') + u')';
}

// Joins the parts of a rule in a fixed order, for example "weekly; interval 2; week days (MO,WE);
// count 10". Parts the rule lacks are left out, so something the codec adds or loses shows up as a
// difference.
QString ruleText(const RecurrenceRule &rule)
{
    static const char *const frequencies[] = {"daily", "weekly", "monthly", "yearly"};
    QStringList parts;
    // The frequency is an index into the table, so its range is tested first. An unknown value
    // appears as its number and doesn't read past the end.
    parts << (rule.frequency >= 0 && rule.frequency < 4
                  ? QString::fromLatin1(frequencies[rule.frequency])
                  : QStringLiteral("frequency %1").arg(rule.frequency));
    parts << QStringLiteral("interval %1").arg(rule.interval);
    if (rule.daysOfTheWeek) {
        // As RRULE writes them: "WE", "-1SU"; a day out of range by its number.
        static const char *const names[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
        QStringList days;
        for (const RecurrenceDayOfWeek &day : *rule.daysOfTheWeek) {
            // A week number of 0 means that the day has none. Days count from 1 for Sunday, hence
            // the - 1 in the index: week -1 and day 1 give "-1SU".
            QString text = day.weekNumber != 0 ? QString::number(day.weekNumber) : QString();
            text += day.dayOfTheWeek >= 1 && day.dayOfTheWeek <= 7
                        ? QString::fromLatin1(names[day.dayOfTheWeek - 1])
                        : QStringLiteral("day%1").arg(day.dayOfTheWeek);
            days << text;
        }
        parts << QStringLiteral("week days (") + days.join(u',') + u')';
    }
    // The table holds pointers to the rule's own lists, so nothing is copied; they are valid
    // because the rule outlives this function. The order of the rows is the order in the expected
    // files.
    const std::pair<const char *, const std::optional<QList<int>> *> lists[] = {
        {"month days ", &rule.daysOfTheMonth},
        {"months ", &rule.monthsOfTheYear},
        {"weeks ", &rule.weeksOfTheYear},
        {"year days ", &rule.daysOfTheYear},
        {"positions ", &rule.setPositions}};
    for (const auto &[name, list] : lists) {
        // One star reaches the optional and asks whether it is set, two stars reach the list in
        // it.
        if (*list)
            parts << QString::fromLatin1(name) + numbers(**list);
    }
    // A rule without an end writes neither "until" nor "count", which is how an endless series
    // reads. With an end, the date takes precedence over the count.
    if (rule.recurrenceEnd) {
        if (rule.recurrenceEnd->endDate)
            parts << QStringLiteral("until ") + dateTimeText(*rule.recurrenceEnd->endDate);
        else
            parts << QStringLiteral("count %1").arg(rule.recurrenceEnd->occurrenceCount);
    }
    return parts.join(QStringLiteral("; "));
}

QString attendeeText(const Attendee &attendee)
{
    // The participant status and role are used directly as indexes, so the names must stay in the
    // order of the enum values, and a new value needs its name at the same place here.
    static const char *const statuses[] = {"unknown",   "pending",   "accepted",  "declined",
                                           "tentative", "delegated", "completed", "in process"};
    static const char *const roles[] = {"unknown", "required", "optional", "chair",
                                        "non-participant"};
    // These five parts are written even when they are empty, so a missing name reads as name ""
    // and doesn't shift the parts after it.
    QStringList parts{
        QStringLiteral("name ") + quoted(attendee.name),
        QStringLiteral("email ") + quoted(attendee.emailAddress),
        QStringLiteral("url ") + quoted(attendee.url),
        QStringLiteral("status ") + QString::fromLatin1(statuses[int(attendee.participantStatus)]),
        QStringLiteral("role ") + QString::fromLatin1(roles[int(attendee.participantRole)])};
    if (attendee.isCurrentUser)
        parts << QStringLiteral("current user");
    return parts.join(QStringLiteral("; "));
}

// Collects the form of one record: a head without indent, then its fields, indented by two spaces.
// The indent is part of the comparison, so the expected files have to carry it too.
class Lines
{
public:
    void add(const QString &name, const QString &value)
    {
        m_lines << QStringLiteral("  ") + name + QStringLiteral(": ") + value;
    }
    // Lets callers pass optional values without a test of their own: an absent one adds no line.
    void add(const QString &name, const std::optional<QString> &value)
    {
        if (value)
            add(name, *value);
    }
    void head(const QString &line) { m_lines << line; }
    // Moves the collected lines out, so this is the last call on the object; nothing may rely on
    // its content afterwards.
    QStringList take() { return std::move(m_lines); }

private:
    QStringList m_lines;
};

// What reminders and events share. The item identifier is named when it is not the UID.
void itemLines(Lines &lines, const CalendarItem &item)
{
    if (item.calendarItemIdentifier != item.calendarItemExternalIdentifier)
        lines.add(QStringLiteral("identifier"), quoted(item.calendarItemIdentifier));
    if (!item.calendarIdentifier.isEmpty())
        lines.add(QStringLiteral("calendar"), quoted(item.calendarIdentifier));
    // Written even when the title is empty, unlike the optional fields around it.
    lines.add(QStringLiteral("title"), quoted(item.title));
    if (item.notes)
        lines.add(QStringLiteral("notes"), quoted(*item.notes));
    if (!item.url.isEmpty())
        lines.add(QStringLiteral("url"), quoted(item.url.toString()));
    lines.add(QStringLiteral("created"), dateTimeText(item.creationDate));
    lines.add(QStringLiteral("modified"), dateTimeText(item.lastModifiedDate));
    if (item.timeZone)
        lines.add(QStringLiteral("zone"), *item.timeZone);
    // Repeated fields get one line apiece in the order the codec holds them, so a change in that
    // order fails the comparison as well.
    for (const Alarm &alarm : item.alarms)
        lines.add(QStringLiteral("alarm"), alarmText(alarm));
    for (const RecurrenceRule &rule : item.recurrenceRules)
        lines.add(QStringLiteral("rule"), ruleText(rule));
    for (const QUrl &attachment : item.attachments)
        lines.add(QStringLiteral("attachment"), quoted(attachment.toString()));
}

QStringList reminderLines(const Reminder &reminder)
{
    Lines lines;
    lines.head(QStringLiteral("reminder ") + reminder.calendarItemExternalIdentifier);
    itemLines(lines, reminder);
    lines.add(QStringLiteral("completed"),
              reminder.isCompleted ? QStringLiteral("yes") : QStringLiteral("no"));
    lines.add(QStringLiteral("completion"), dateTimeText(reminder.completionDate));
    lines.add(QStringLiteral("priority"), QString::number(reminder.priority));
    if (reminder.startDateComponents)
        lines.add(QStringLiteral("start"), componentsText(*reminder.startDateComponents));
    if (reminder.dueDateComponents)
        lines.add(QStringLiteral("due"), componentsText(*reminder.dueDateComponents));
    for (const QString &tag : reminder.tags)
        lines.add(QStringLiteral("tag"), quoted(tag));
    return lines.take();
}

// Both name tables are indexed by enum value and must keep the order of the enums.
QStringList eventLines(const Event &event)
{
    static const char *const availabilities[] = {"not supported", "busy", "free", "tentative",
                                                 "unavailable"};
    static const char *const statuses[] = {"none", "confirmed", "tentative", "canceled"};
    Lines lines;
    lines.head(QStringLiteral("event ") + event.calendarItemExternalIdentifier);
    itemLines(lines, event);
    lines.add(QStringLiteral("start"), dateTimeText(event.startDate));
    lines.add(QStringLiteral("end"), dateTimeText(event.endDate));
    lines.add(QStringLiteral("all day"),
              event.isAllDay ? QStringLiteral("yes") : QStringLiteral("no"));
    // This enum starts at -1 for "not supported", so 1 is added: -1 picks the first name and 0
    // picks "busy".
    lines.add(QStringLiteral("availability"),
              QString::fromLatin1(availabilities[int(event.availability) + 1]));
    lines.add(QStringLiteral("status"), QString::fromLatin1(statuses[int(event.status)]));
    if (!event.location.isEmpty())
        lines.add(QStringLiteral("location"), quoted(event.location));
    if (event.structuredLocation)
        lines.add(QStringLiteral("structured location"), locationText(*event.structuredLocation));
    if (event.organizer)
        lines.add(QStringLiteral("organizer"), attendeeText(*event.organizer));
    for (const Attendee &attendee : event.attendees)
        lines.add(QStringLiteral("attendee"), attendeeText(attendee));
    // An event without a valid occurrence date is left without this line, so "invalid" doesn't
    // appear here as it could for start and end.
    if (event.occurrenceDate.isValid())
        lines.add(QStringLiteral("occurrence"), dateTimeText(event.occurrenceDate));
    if (event.isDetached)
        lines.add(QStringLiteral("detached"), QStringLiteral("yes"));
    return lines.take();
}

// What the codec reads from a file, one field a line, in a form that does not depend on the
// machine beyond the test environment's zone and locale.
QStringList readForm(const IcsFile &file)
{
    // Problems come first, then the reminders, then the events. A calendar file that mixes the two
    // kinds is thus not listed in its own order.
    QStringList lines;
    for (const QString &error : file.errors)
        lines << QStringLiteral("error ") + quoted(error);
    for (const Reminder &reminder : file.reminders)
        lines << reminderLines(reminder);
    for (const Event &event : file.events)
        lines << eventLines(event);
    return lines;
}

// The content lines of a file, unfolded, without line ends.
QStringList contentLines(const QByteArray &bytes)
{
    QByteArray text = bytes;
    // In iCalendar a line break followed by a space or tab continues the line. The forms with
    // "\r\n" go first, because removing "\n " first would leave a stray "\r" inside the text. All
    // this is done on bytes, since a fold can split a UTF-8 character that is whole again only
    // after joining.
    text.replace("\r\n ", "").replace("\r\n\t", "").replace("\n ", "").replace("\n\t", "");
    text.replace("\r\n", "\n");
    QStringList lines;
    for (const QByteArray &line : text.split('\n')) {
        // Skips blank lines, including the empty piece that split() gives after the final line
        // break.
        if (!line.isEmpty())
            lines.append(QString::fromUtf8(line));
    }
    return lines;
}

// Counts unfolded lines, so a fold inside the prefix can't hide a line, and a continuation that
// happens to begin with the prefix isn't counted as one.
int linesStartingWith(const QByteArray &bytes, const QString &prefix)
{
    int count = 0;
    for (const QString &line : contentLines(bytes)) {
        if (line.startsWith(prefix))
            ++count;
    }
    return count;
}

// The result of reading an expected file has three outcomes: not found, found with a problem, or
// found with both sections set. The tests dereference the sections only after checking that there
// is no problem.
struct Expected
{
    bool found = false;
    QString problem; // the file is there but not in the expected form
    std::optional<QStringList> read;
    std::optional<QStringList> kept;
};

Expected readExpected(const QString &path)
{
    Expected expected;
    QFile file(path);
    // Text mode turns "\r\n" into "\n", so the expected file compares the same with either kind of
    // line end. If it can't be opened, "found" stays false.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return expected;
    expected.found = true;
    // Points to the section being filled, inside "expected" itself, and is null until the first
    // heading. That is how content in front of a heading is recognised.
    std::optional<QStringList> *section = nullptr;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // A comment needs its '#' in the first column. Other lines are stored untrimmed, because
        // the indent belongs to the form.
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        if (line == u"[read]" || line == u"[kept]") {
            section = line == u"[read]" ? &expected.read : &expected.kept;
            // A repeated heading is refused; otherwise its lines would run into the first section
            // or replace it.
            if (*section) {
                expected.problem = QStringLiteral("line %1: a second %2").arg(i + 1).arg(line);
                return expected;
            }
            // Creates an empty list at once, so a heading with no lines under it counts as
            // present. A file with nothing to keep can therefore have an empty [kept] section.
            section->emplace();
        } else if (!section) {
            expected.problem = QStringLiteral("line %1: outside a [read] or [kept] section: %2")
                                   .arg(i + 1)
                                   .arg(line);
            return expected;
        } else {
            (*section)->append(line);
        }
    }
    // A missing section is a problem and not an empty one. An empty problem thus guarantees that
    // both optionals are set.
    if (!expected.read)
        expected.problem = QStringLiteral("no [read] section");
    else if (!expected.kept)
        expected.problem = QStringLiteral("no [kept] section");
    return expected;
}

// The first difference between two forms, with the whole of what the codec reads.
QString difference(const QStringList &expected, const QStringList &actual)
{
    qsizetype i = 0;
    // Stops at the first unequal line or at the end of the shorter form. If one form is just the
    // beginning of the other, the side that ran out shows "(end)".
    while (i < expected.size() && i < actual.size() && expected.at(i) == actual.at(i))
        ++i;
    const QString want = i < expected.size() ? expected.at(i) : QStringLiteral("(end)");
    const QString got = i < actual.size() ? actual.at(i) : QStringLiteral("(end)");
    // The number counts compared lines from 1, without the comments and blank lines of the
    // expected file. The three texts go into one arg() call, which replaces them in a single pass,
    // so a "%1" inside a calendar text is left alone.
    return QStringLiteral("[read] line %1 differs\n  expected: %2\n  read:     %3\n"
                          "The codec reads:\n[read]\n%4")
        .arg(i + 1)
        .arg(want, got, actual.join(u'\n'));
}

QDateTime utc(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

// A record as written back, compared without what a write changes by itself.
template<typename Item>
Item comparable(Item item)
{
    // A write stamps the modification time, so the field is cleared on both sides before
    // comparing. The argument is a copy, so the caller's record keeps its time.
    item.lastModifiedDate.reset();
    return item;
}

} // namespace

// One object tests one file, given by its path, so a run of the program covers a single corpus
// file. The bytes and the expected result are read once and shared by the tests, which don't
// change them.
class TestIcsCorpus : public QObject
{
    Q_OBJECT

public:
    // The second path is built from the member and not from the parameter, which has been moved
    // from by then. This relies on m_path being declared before m_expectedPath, since members are
    // initialised in the order of declaration.
    explicit TestIcsCorpus(QString path)
        : m_path(std::move(path))
        , m_expectedPath(m_path + QStringLiteral(".expected"))
    {}

private slots:
    void initTestCase()
    {
        // Opened without text mode, so "\r\n" reaches the codec as it is in the file; the check of
        // the line ends depends on that.
        QFile file(m_path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable("cannot read " + m_path));
        m_bytes = file.readAll();
        m_name = QFileInfo(m_path).fileName();
        // A missing or malformed expected file doesn't fail here. readsAsExpected() reports it,
        // because only there can the failure show the form to write.
        m_expected = readExpected(m_expectedPath);
    }

    // The clock stands still during a test, so the time a write stamps can be compared exactly.
    // cleanup() drops it first; otherwise the next init() would construct a new clock while the
    // old one still existed.
    void init() { m_clock = std::make_unique<ScopedManualClock>(utc(2026, 3, 1, 12, 0)); }
    void cleanup() { m_clock.reset(); }

    // The file reads without a problem, as its expected result says.
    void readsAsExpected()
    {
        const IcsFile parsed = parseIcs(m_bytes, m_name);
        // Built before the checks, because the message for a missing expected file already prints
        // it.
        const QStringList form = readForm(parsed);
        QVERIFY2(m_expected.found,
                 qPrintable(QStringLiteral("no expected result beside %1: write %2 with a [read] "
                                           "section and a [kept] section. The codec reads:\n"
                                           "[read]\n%3")
                                .arg(m_path, m_expectedPath, form.join(u'\n'))));
        QVERIFY2(m_expected.problem.isEmpty(),
                 qPrintable(m_expectedPath + QStringLiteral(": ") + m_expected.problem));
        QVERIFY2(parsed.errors.isEmpty(), qPrintable(parsed.errors.join('\n')));
        QVERIFY(parsed.isValid());
        // Without this, a file from which nothing is read would pass with an empty [read] section.
        QVERIFY(parsed.reminders.size() + parsed.events.size() > 0);
        QVERIFY2(form == *m_expected.read, qPrintable(difference(*m_expected.read, form)));
    }

    // Read, change the title, write back: what we don't model survives, the title changed, and
    // the rest of the record reads back as before.
    void titleChangeKeepsTheRest()
    {
        // Both conditions together guarantee that the [kept] section is set, since a failed check
        // returns from the test before the section is dereferenced below.
        QVERIFY2(m_expected.found && m_expected.problem.isEmpty(),
                 qPrintable(QStringLiteral("no usable expected result: ") + m_expectedPath));
        const IcsFile parsed = parseIcs(m_bytes, m_name);
        QVERIFY2(parsed.errors.isEmpty(), qPrintable(parsed.errors.join('\n')));
        QVERIFY(parsed.reminders.size() + parsed.events.size() > 0);
        // Semicolon and comma have to be escaped in an iCalendar text, the colon also separates a
        // name from its value, and the other letters take more than one byte in UTF-8. The title
        // thus has to survive escaping and encoding both ways.
        const QString title = QStringLiteral("Changed: Grüße, café; 10:30");

        QByteArray written;
        // One record is changed per file: the first reminder if there is one, otherwise the first
        // event.
        if (!parsed.reminders.isEmpty()) {
            // Writing the record back unaltered must be recognised as no change. Only then can the
            // differences after the second write be put down to the title.
            const IcsWriteResult same = writeReminder(parsed.reminders.first(), m_bytes);
            QVERIFY(same.ok());
            QVERIFY(same.unchanged);
            Reminder changed = parsed.reminders.first();
            changed.title = title;
            const IcsWriteResult result = writeReminder(changed, m_bytes);
            QVERIFY2(result.ok(), qPrintable(result.error));
            QVERIFY(!result.unchanged);
            written = result.bytes;
            const IcsFile back = parseIcs(written, m_name);
            QVERIFY2(back.errors.isEmpty(), qPrintable(back.errors.join('\n')));
            QCOMPARE(back.reminders.first().title, title);
            // What should come back is the original with just the title replaced; comparing whole
            // records catches a field that the write has disturbed.
            Reminder expected = comparable(parsed.reminders.first());
            expected.title = title;
            QCOMPARE(comparable(back.reminders.first()), expected);
            // The modification time was left out of the comparison above, so it is checked here:
            // it must be the moment of the held clock.
            QCOMPARE(back.reminders.first().lastModifiedDate,
                     std::optional(Clock::currentDateTime()));
        } else {
            const IcsWriteResult same =
                writeEvent(parsed.events.first(), m_bytes, Span::FutureEvents);
            QVERIFY(same.ok());
            QVERIFY(same.unchanged);
            Event changed = parsed.events.first();
            changed.title = title;
            const IcsWriteResult result = writeEvent(changed, m_bytes, Span::FutureEvents);
            QVERIFY2(result.ok(), qPrintable(result.error));
            written = result.bytes;
            const IcsFile back = parseIcs(written, m_name);
            QVERIFY2(back.errors.isEmpty(), qPrintable(back.errors.join('\n')));
            Event expected = comparable(parsed.events.first());
            expected.title = title;
            QCOMPARE(comparable(back.events.first()), expected);
            // The comparison above looks at the first event only; the count also catches a write
            // that adds or drops one of the others.
            QCOMPARE(back.events.size(), parsed.events.size());
        }
        // A kept line must appear whole and unfolded somewhere in the written file. Its position
        // isn't checked, so the write may fold or place it differently.
        const QStringList lines = contentLines(written);
        for (const QString &line : *m_expected.kept)
            QVERIFY2(lines.contains(line),
                     qPrintable(QStringLiteral("[kept] line lost by the write: ") + line +
                                QStringLiteral("\nThe file as written:\n") + lines.join(u'\n')));
        // The title must replace the old line. If it were added as a second one, the count would
        // be one higher than before.
        QCOMPARE(linesStartingWith(written, QStringLiteral("SUMMARY:")),
                 linesStartingWith(m_bytes, QStringLiteral("SUMMARY:")));
        // The file keeps its own line ends.
        const bool crlf = m_bytes.contains("\r\n");
        // In a file with "\r\n" the two counts agree only if no "\n" stands alone; in a file with
        // plain "\n" there must be no "\r\n" at all.
        QCOMPARE(written.count("\r\n"), crlf ? written.count('\n') : 0);
    }

    // Reading the file splits it into content lines once; expanding its events reads nothing
    // again.
    void fileIsSplitOnce()
    {
        // The counter goes on across the tests of this process, so only its growth from here is
        // compared.
        const quint64 before = contentLineParseCount();
        const IcsFile parsed = parseIcs(m_bytes, m_name);
        // The occurrences themselves are not used. The three years from 2025 to 2028 just make the
        // expansion do its work, so that any further splitting would show in the counter.
        for (const Event &event : parsed.events)
            expandOccurrences(parsed, event, utc(2025, 1, 1, 0, 0), utc(2028, 1, 1, 0, 0));
        QVERIFY(parsed.reminders.size() + parsed.events.size() > 0);
        QCOMPARE(contentLineParseCount() - before, quint64(1));
    }

private:
    const QString m_path;
    const QString m_expectedPath;
    QString m_name;
    QByteArray m_bytes;
    Expected m_expected;
    // Held by pointer because the test object lives for the whole run, while a clock is needed
    // afresh for each test.
    std::unique_ptr<ScopedManualClock> m_clock;
};

int main(int argc, char *argv[])
{
    // The environment is prepared before the application object exists, so what is read while that
    // is constructed is already in place; the application itself can be prepared only afterwards.
    jv::test::prepareEnvironment();
    JV_TEST_APPLICATION app(argc, argv);
    jv::test::prepareApplication();
    QStringList arguments = app.arguments();
    // The file has to come first. An option in its place is taken as a missing file and ends the
    // program with 2 before any test runs.
    if (arguments.size() < 2 || arguments.at(1).startsWith(u'-')) {
        std::fprintf(stderr, "usage: icscorpus FILE.ics [QtTest options]\n");
        return 2;
    }
    // Takes the path out of the list as well as reading it, because QtTest would take a remaining
    // plain argument for the name of a test function to run.
    TestIcsCorpus test(arguments.takeAt(1));
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, arguments);
}

#include "IcsCorpus.moc"
