// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/IndexFile.h"

#include "platform/MemoryTuning.h"
#include "platform/Paths.h"
#include "platform/WorkerThreads.h"
#include "platform/calstore/CalstoreLog.h"
#include "platform/calstore/IcsDocument_p.h"
#include "platform/calstore/TimeZoneResolver.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <numeric>

namespace jv::calstore {

namespace {

// Layout: the magic, the version (big-endian, so that it reads the same in every version), then
// little-endian fields: the root, the reading key, the number of files, per file its path,
// stamp, kinds, reminders (each a length and the record) and events (a mark, then when they are
// recorded the length of their block and the block: the event records and the series they
// expand from); then where the record of every kCheckpointFiles-th file starts (its offset in
// the data) and the number of those offsets, and at the end the checksum of all before it.
// Strings are UTF-8 with their byte length (kNull for a null string).
const QByteArray kMagic = QByteArrayLiteral("JVCALIDX");
// A journal: its magic, the version (big-endian), the checksum of the index it applies to, then
// little-endian fields: the root, the reading key, the number of records and the records (each
// as the index writes it), the number of dropped paths and the paths; at the end the checksum of
// all before it.
const QByteArray kJournalMagic = QByteArrayLiteral("JVCALJNL");
// Reader::view() takes this length as an absent string without failing, while a length of 0 is an
// empty one, so null and empty stay apart through a round trip.
constexpr quint32 kNull = 0xffffffff;
// The records are decoded in parts of this many files, side by side: small enough parts that
// the threads stay evenly busy when one folder's files (events, say) take longer than others.
constexpr quint32 kCheckpointFiles = 64;
// Fewer files than this are decoded and grouped on the calling thread: waking the pool's threads
// costs more than they would save.
constexpr qsizetype kParallelFromFiles = 2048;
// Bits of a record's kinds byte. Reader::file() refuses a byte above 3, the two bits together, so
// a new bit needs that check widened as well.
constexpr quint8 kHoldsReminders = 1;
constexpr quint8 kHoldsEvents = 2;
// The mark before a file's events.
constexpr quint8 kNoEvents = 0;       // the file has no events
constexpr quint8 kEventsRecorded = 1; // its events follow
constexpr quint8 kEventsLeftOut = 2;  // it has events, not recorded

// A document with series counts even when the list of single events is empty, so a file that holds
// nothing but a recurring series is still marked as having events. The document may be null.
bool hasEvents(const IcsFile &file)
{
    return !file.events.isEmpty() || (file.document && !file.document->series.empty());
}

// Whether the file's events can be recorded: every time in a zone that a reading can find
// again by name (not one defined in the file), and nothing but events in its series.
bool eventsRecordable(const IcsFile &file)
{
    // Without a document there are no component readings, and it is their times that carry a zone
    // to be found again.
    if (!file.document)
        return true;
    const auto plainTime = [](const std::optional<ics::TimeValue> &value) {
        return !value || value->zone.kind != ics::ZoneRef::Kind::Embedded;
    };
    const auto plain = [&](const ics::ComponentRead &read) {
        // Writer::component() has no field for a reminder or the to-do mark, and
        // Reader::timeValue() refuses an embedded zone. One such component therefore leaves the
        // events of the whole file out of its record, which then carries the left-out mark.
        if (read.reminder || read.isTodo || !plainTime(read.start) || !plainTime(read.end) ||
            !plainTime(read.recurrenceId))
            return false;
        for (const ics::RecurrenceDate &date : read.rdates) {
            if (date.start.zone.kind == ics::ZoneRef::Kind::Embedded)
                return false;
        }
        for (const ics::TimeValue &date : read.exdates) {
            if (date.zone.kind == ics::ZoneRef::Kind::Embedded)
                return false;
        }
        return true;
    };
    // The master and the overrides are checked alike, because both are written through the same
    // component().
    for (const auto &[uid, series] : file.document->series) {
        if (series.master && !plain(*series.master))
            return false;
        for (const ics::ComponentRead &read : series.overrides) {
            if (!plain(read))
                return false;
        }
    }
    return true;
}

// The version of the system's zone data: the version line of its table, else the stamps of
// the tables.
QByteArray zoneDataVersion()
{
    // TZDIR replaces the usual folder when it is set, so the version is taken from the tables of
    // that folder.
    const QString folder = qEnvironmentVariable("TZDIR", QStringLiteral("/usr/share/zoneinfo"));
    QFile table(folder + QStringLiteral("/tzdata.zi"));
    if (table.open(QIODevice::ReadOnly)) {
        // The line is read up to a small bound, so a file that is not the expected table costs
        // little. The prefix is ten characters long, and what follows it is the version.
        const QByteArray line = table.readLine(80).trimmed();
        if (line.startsWith("# version "))
            return line.mid(10);
    }
    QByteArray stamps;
    // Tables that are missing are skipped. When none of the three can be stamped the result is a
    // constant, and a change of zone data then goes unnoticed by the reading key.
    for (const char *name : {"tzdata.zi", "zone1970.tab", "zone.tab"}) {
        if (const auto stamp = FileStamp::of(folder + QLatin1Char('/') + QLatin1String(name)))
            stamps +=
                QByteArray::number(stamp->modifiedNs) + ':' + QByteArray::number(stamp->size) + ';';
    }
    return stamps.isEmpty() ? QByteArrayLiteral("unknown") : stamps;
}

// --- writing ---

class Writer
{
public:
    // Appends to the caller's array, which must outlive the writer. Callers also append to that
    // array directly, for the magic, the version and copied records, so the writer keeps no
    // position of its own.
    explicit Writer(QByteArray &out)
        : m_out(out)
    {}

    // The width on disk is that of T. Callers cast to a fixed-width type for this reason, and
    // Reader::number() must be called with a type of the same width or all later fields shift.
    template<typename T>
    void number(T value)
    {
        const T little = qToLittleEndian(value);
        m_out.append(reinterpret_cast<const char *>(&little), sizeof little);
    }
    // The bit pattern is copied, so a value comes back exactly, without going through text or
    // rounding.
    void real(double value)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        number(bits);
    }
    void flag(bool value) { number(quint8(value)); }
    // The length comes first, in four bytes, also for an empty value. A null value is the mark
    // alone.
    void bytes(const QByteArray &value)
    {
        if (value.isNull()) {
            number(kNull);
            return;
        }
        number(quint32(value.size()));
        m_out.append(value);
    }
    void string(const QString &value) { bytes(value.isNull() ? QByteArray() : value.toUtf8()); }
    // An invalid URL is written as an empty string, which Reader::url() turns back into a default
    // QUrl.
    void url(const QUrl &value) { bytes(value.isValid() ? value.toEncoded() : QByteArray("")); }
    void dateTime(const QDateTime &value)
    {
        // The date and time as the value shows them, in its own zone, as a reader rebuilds it.
        number(quint8(value.timeSpec()));
        // The Julian day and the milliseconds of the day hold the wall clock, with -1 for a time
        // that is not valid. 10:30 is written as 37800000.
        number(qint64(value.date().toJulianDay()));
        number(qint32(value.time().isValid() ? value.time().msecsSinceStartOfDay() : -1));
        // The last field depends on the first byte: four bytes of offset, a zone id, or nothing
        // for UTC and local time. Reader::dateTime() chooses by the same byte.
        if (value.timeSpec() == Qt::OffsetFromUTC)
            number(qint32(value.offsetFromUtc()));
        else if (value.timeSpec() == Qt::TimeZone)
            bytes(value.timeZone().id());
    }
    void components(const DateComponents &value)
    {
        number(qint32(value.year));
        number(qint32(value.month));
        number(qint32(value.day));
        optional(value.hour);
        optional(value.minute);
        optional(value.second);
        optional(value.timeZone);
    }
    void location(const StructuredLocation &value)
    {
        string(value.title);
        flag(value.geoLocation.has_value());
        if (value.geoLocation) {
            real(value.geoLocation->latitude);
            real(value.geoLocation->longitude);
        }
        real(value.radius);
    }
    void numbers(const QList<int> &values)
    {
        number(quint32(values.size()));
        for (int value : values)
            number(qint32(value));
    }
    void days(const QList<RecurrenceDayOfWeek> &values)
    {
        number(quint32(values.size()));
        for (const RecurrenceDayOfWeek &day : values) {
            number(qint32(day.dayOfTheWeek));
            number(qint32(day.weekNumber));
        }
    }
    void end(const RecurrenceEnd &value)
    {
        optional(value.endDate);
        number(qint32(value.occurrenceCount));
    }
    // The overloads let optional() write any of these types by its static type. Each has a get()
    // overload in Reader that must read the same fields in the same order; a type added here needs
    // its partner there and a higher version, or older files are misread.
    void put(int value) { number(qint32(value)); }
    void put(const QString &value) { string(value); }
    void put(const QDateTime &value) { dateTime(value); }
    void put(const DateComponents &value) { components(value); }
    void put(const StructuredLocation &value) { location(value); }
    void put(const QList<int> &value) { numbers(value); }
    void put(const QList<RecurrenceDayOfWeek> &value) { days(value); }
    void put(const RecurrenceEnd &value) { end(value); }
    void put(qint64 value) { number(value); }
    void put(const ics::TimeValue &value) { timeValue(value); }
    void put(const Attendee &value) { attendee(value); }
    // One byte tells whether a value follows, so an absent value costs a single byte and stays
    // distinct from an empty one.
    template<typename T>
    void optional(const std::optional<T> &value)
    {
        flag(value.has_value());
        if (value)
            put(*value);
    }

    // An alarm takes at least 18 bytes here: two flags, a real, the proximity and the length of
    // its source text. The reader relies on a lower bound of 16 when it checks the count.
    void alarms(const QList<Alarm> &alarms)
    {
        number(quint32(alarms.size()));
        for (const Alarm &alarm : alarms) {
            optional(alarm.absoluteDate);
            real(alarm.relativeOffset);
            optional(alarm.structuredLocation);
            number(qint32(alarm.proximity));
            bytes(alarm.sourceText);
        }
    }
    void rules(const QList<RecurrenceRule> &rules)
    {
        number(quint32(rules.size()));
        for (const RecurrenceRule &rule : rules) {
            number(qint32(rule.frequency));
            number(qint32(rule.interval));
            optional(rule.daysOfTheWeek);
            optional(rule.daysOfTheMonth);
            optional(rule.monthsOfTheYear);
            optional(rule.weeksOfTheYear);
            optional(rule.daysOfTheYear);
            optional(rule.setPositions);
            optional(rule.recurrenceEnd);
            string(rule.sourceText);
        }
    }
    void urls(const QList<QUrl> &values)
    {
        number(quint32(values.size()));
        for (const QUrl &value : values)
            url(value);
    }
    // The list has no null form: a null list and an empty one are both written as a count of 0.
    void strings(const QStringList &values)
    {
        number(quint32(values.size()));
        for (const QString &value : values)
            string(value);
    }
    void attendee(const Attendee &value)
    {
        string(value.name);
        string(value.emailAddress);
        string(value.url);
        number(qint32(value.participantStatus));
        number(qint32(value.participantRole));
        flag(value.isCurrentUser);
    }
    // Just the zone's kind and name are written, not the zone object. The reader looks the zone up
    // again by that name, which is why eventsRecordable() keeps embedded zones out. Without the
    // bytes of the name this takes 18 bytes, the minimum Reader::component() counts with.
    void timeValue(const ics::TimeValue &value)
    {
        number(qint64(value.date.toJulianDay()));
        number(qint32(value.time.isValid() ? value.time.msecsSinceStartOfDay() : -1));
        flag(value.dateOnly);
        number(quint8(value.zone.kind));
        string(value.zone.tzid);
    }
    // No length is written per event; the block around all events of the file has one. The field
    // order is the one Reader::event() reads, and a change on one side alone makes the block end
    // in the wrong place.
    void event(const Event &event)
    {
        string(event.calendarItemIdentifier);
        string(event.calendarItemExternalIdentifier);
        string(event.calendarIdentifier);
        string(event.title);
        optional(event.notes);
        url(event.url);
        optional(event.creationDate);
        optional(event.lastModifiedDate);
        alarms(event.alarms);
        rules(event.recurrenceRules);
        optional(event.timeZone);
        urls(event.attachments);
        dateTime(event.startDate);
        dateTime(event.endDate);
        flag(event.isAllDay);
        number(qint32(event.availability));
        number(qint32(event.status));
        string(event.location);
        optional(event.structuredLocation);
        number(quint32(event.attendees.size()));
        for (const Attendee &one : event.attendees)
            attendee(one);
        optional(event.organizer);
        dateTime(event.occurrenceDate);
        flag(event.isDetached);
    }
    // The rules stay raw bytes, and the times keep the form they were written in, so a series can
    // be expanded later from the record without its calendar file.
    void component(const ics::ComponentRead &read)
    {
        string(read.uid);
        flag(read.event.has_value());
        if (read.event)
            event(*read.event);
        strings(read.problems);
        optional(read.start);
        optional(read.end);
        optional(read.durationSeconds);
        optional(read.recurrenceId);
        number(quint32(read.rrules.size()));
        for (const QByteArray &rule : read.rrules)
            bytes(rule);
        number(quint32(read.exrules.size()));
        for (const QByteArray &rule : read.exrules)
            bytes(rule);
        number(quint32(read.rdates.size()));
        for (const ics::RecurrenceDate &date : read.rdates) {
            timeValue(date.start);
            optional(date.durationSeconds);
        }
        number(quint32(read.exdates.size()));
        for (const ics::TimeValue &date : read.exdates)
            timeValue(date);
    }
    // A file's events: the mark, and when they can be recorded their block.
    void events(const IcsFile &file)
    {
        // One of three marks comes first. Left out differs from none: a reader must know that the
        // file has events it cannot get from here, and reports such an entry as not whole.
        if (!hasEvents(file)) {
            number(kNoEvents);
            return;
        }
        if (!eventsRecordable(file)) {
            number(kEventsLeftOut);
            return;
        }
        number(kEventsRecorded);
        // The block's length is known only after it has been written, so four zero bytes hold its
        // place. The place is kept as an offset, not a pointer, because appending may move the
        // array.
        const qsizetype lengthAt = m_out.size();
        number(quint32(0));
        number(quint32(file.events.size()));
        for (const Event &one : file.events)
            event(one);
        // The count is written even without a document, so the reader finds a series count in each
        // recorded block.
        const qsizetype series = file.document ? qsizetype(file.document->series.size()) : 0;
        number(quint32(series));
        if (file.document) {
            for (const auto &[uid, one] : file.document->series) {
                string(uid);
                optional(one.master);
                number(quint32(one.overrides.size()));
                for (const ics::ComponentRead &read : one.overrides)
                    component(read);
            }
        }
        // The four bytes of the length itself are not counted. With the length at offset 100 and
        // the array ending at 350, it is 350 - 100 - 4 = 246.
        const quint32 length = qToLittleEndian(quint32(m_out.size() - lengthAt - 4));
        std::memcpy(m_out.data() + lengthAt, &length, sizeof length);
    }
    void put(const ics::ComponentRead &value) { component(value); }

    // The fields a listing shows come first.
    void reminder(const Reminder &reminder)
    {
        // A reminder has a length of its own, so that a listing can jump over the fields it does
        // not need and a scan can step over the whole record.
        const qsizetype lengthAt = m_out.size();
        number(quint32(0));
        // The one identifier written serves for both: Reader::reminder() also sets
        // calendarItemIdentifier from it.
        string(reminder.calendarItemExternalIdentifier);
        string(reminder.title);
        flag(reminder.isCompleted);
        optional(reminder.dueDateComponents);
        optional(reminder.notes);
        url(reminder.url);
        optional(reminder.creationDate);
        optional(reminder.lastModifiedDate);
        alarms(reminder.alarms);
        rules(reminder.recurrenceRules);
        optional(reminder.timeZone);
        urls(reminder.attachments);
        optional(reminder.completionDate);
        number(qint32(reminder.priority));
        optional(reminder.startDateComponents);
        strings(reminder.tags);
        // Patched in as for the events block, again without counting its own four bytes.
        const quint32 length = qToLittleEndian(quint32(m_out.size() - lengthAt - 4));
        std::memcpy(m_out.data() + lengthAt, &length, sizeof length);
    }

private:
    QByteArray &m_out;
};

// --- reading: every length and count is checked against what is left, so a damaged file can
// neither read past its end nor make a large allocation ---

class Reader
{
public:
    // Reads the bytes from begin up to end, which must stay alive as long as the reader and the
    // views it gave out. A failure sticks: after the first one, numbers read as zero and views as
    // absent, so callers can read a run of fields and test ok() once behind them.
    Reader(const char *begin, const char *end)
        : m_at(begin)
        , m_end(end)
    {}

    bool ok() const { return m_ok; }
    // Says nothing about success. A failed reader usually stands short of the end, so callers test
    // ok() too where the difference matters.
    bool atEnd() const { return m_at == m_end; }
    const char *position() const { return m_at; }
    void fail() { m_ok = false; }

    template<typename T>
    T number()
    {
        T value{};
        // The value is copied out, because fields are packed and may lie at any address.
        if (!need(sizeof value))
            return value;
        std::memcpy(&value, m_at, sizeof value);
        m_at += sizeof value;
        return qFromLittleEndian(value);
    }
    double real()
    {
        const quint64 bits = number<quint64>();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A byte other than 0 or 1 is damage, not just true: it usually means the reader has lost its
    // place.
    bool flag()
    {
        const quint8 value = number<quint8>();
        if (value > 1)
            fail();
        return value == 1;
    }
    // A count of items that take at least `itemSize` bytes each.
    quint32 count(int itemSize)
    {
        // The product is taken in 64 bits, so a huge count cannot wrap. With 100 bytes left and
        // items of at least 16 bytes, 7 items need 112 and fail. Returning 0 keeps the caller's
        // reserve() and loop empty after a failure.
        const quint32 n = number<quint32>();
        if (!m_ok || qint64(n) * itemSize > m_end - m_at) {
            fail();
            return 0;
        }
        return n;
    }
    // Null when absent; the view is into the data.
    std::optional<QByteArrayView> view()
    {
        // A null string gives nullopt with ok() still true, a length past the end gives nullopt
        // and fails. Callers for whom null is no valid value have to test for it themselves.
        const quint32 n = number<quint32>();
        if (n == kNull || !need(n))
            return std::nullopt;
        const QByteArrayView value(m_at, n);
        m_at += n;
        return value;
    }
    QByteArray bytes()
    {
        const auto value = view();
        return value ? value->toByteArray() : QByteArray();
    }
    QString string()
    {
        const auto value = view();
        return value ? QString::fromUtf8(*value) : QString();
    }
    QUrl url()
    {
        const auto value = view();
        QUrl url;
        // A null string and an empty one both leave the URL at its default.
        if (value && !value->isEmpty())
            url.setUrl(QString::fromUtf8(*value));
        return url;
    }
    QDateTime dateTime()
    {
        // The fixed fields are read before the switch, since they precede the offset or zone id. A
        // kind that is not listed, or a zone without an id, leaves the switch and fails.
        const quint8 timeKind = number<quint8>();
        const qint64 day = number<qint64>();
        const qint32 msecs = number<qint32>();
        const QDate date = QDate::fromJulianDay(day);
        const QTime time = msecs >= 0 ? QTime::fromMSecsSinceStartOfDay(msecs) : QTime();
        switch (timeKind) {
        case Qt::UTC:
            return QDateTime(date, time, Qt::UTC);
        case Qt::LocalTime:
            return QDateTime(date, time, Qt::LocalTime);
        case Qt::OffsetFromUTC:
            return QDateTime(date, time, Qt::OffsetFromUTC, number<qint32>());
        case Qt::TimeZone: {
            const auto id = view();
            if (!id)
                break;
            // Zones are few and costly to look up: one lookup per zone and file.
            const QByteArray name = id->toByteArray();
            auto zone = m_zones.constFind(name);
            if (zone == m_zones.cend())
                zone = m_zones.insert(name, QTimeZone(name));
            return QDateTime(date, time, *zone);
        }
        }
        fail();
        return {};
    }
    // The counterparts of Writer's put() overloads, chosen in optional() by the type of the value.
    void get(int &value) { value = number<qint32>(); }
    void get(QString &value) { value = string(); }
    void get(QDateTime &value) { value = dateTime(); }
    void get(DateComponents &value)
    {
        value.year = number<qint32>();
        value.month = number<qint32>();
        value.day = number<qint32>();
        optional(value.hour);
        optional(value.minute);
        optional(value.second);
        optional(value.timeZone);
    }
    void get(StructuredLocation &value)
    {
        value.title = string();
        if (flag()) {
            GeoLocation location;
            location.latitude = real();
            location.longitude = real();
            value.geoLocation = location;
        }
        value.radius = real();
    }
    void get(QList<int> &values)
    {
        // Four bytes is the exact size of an item here, so a count that passes means the whole
        // list is there and the loop needs no check of its own.
        const quint32 n = count(4);
        values.reserve(n);
        for (quint32 i = 0; i < n; ++i)
            values.append(number<qint32>());
    }
    void get(QList<RecurrenceDayOfWeek> &values)
    {
        const quint32 n = count(8);
        values.reserve(n);
        for (quint32 i = 0; i < n; ++i) {
            RecurrenceDayOfWeek day;
            day.dayOfTheWeek = number<qint32>();
            day.weekNumber = number<qint32>();
            values.append(day);
        }
    }
    void get(RecurrenceEnd &value)
    {
        optional(value.endDate);
        value.occurrenceCount = number<qint32>();
    }
    void get(qint64 &value) { value = number<qint64>(); }
    void get(ics::TimeValue &value) { value = timeValue(); }
    void get(Attendee &value) { value = attendee(); }
    void get(Event &value) { event(value); }
    void get(ics::ComponentRead &value) { component(value); }
    // A std::optional or a BoxedOptional.
    template<typename Optional>
    void optional(Optional &value)
    {
        // An absent value also clears what the target held before. A present one is read into a
        // default value first and moved in afterwards.
        if (!flag()) {
            value.reset();
            return;
        }
        typename Optional::value_type inner{};
        get(inner);
        value = std::move(inner);
    }

    bool reminder(Reminder &reminder, IndexFile::Detail detail)
    {
        // Counting single bytes checks the length against what is left, so `end` lies inside the
        // data.
        const quint32 length = count(1);
        const char *end = m_at + length;
        reminder.calendarItemExternalIdentifier = string();
        // Both identifiers come from the one recorded string.
        reminder.calendarItemIdentifier = reminder.calendarItemExternalIdentifier;
        reminder.title = string();
        reminder.isCompleted = flag();
        optional(reminder.dueDateComponents);
        // The fields a listing needs have been read. The rest is skipped by the length, unless the
        // fields read so far already ran past it, which means the record is damaged.
        if (detail == IndexFile::Detail::Listing) {
            if (!m_ok || m_at > end)
                fail();
            else
                m_at = end;
            return m_ok;
        }
        optional(reminder.notes);
        reminder.url = url();
        optional(reminder.creationDate);
        optional(reminder.lastModifiedDate);
        alarms(reminder.alarms);
        rules(reminder.recurrenceRules);
        optional(reminder.timeZone);
        urls(reminder.attachments);
        optional(reminder.completionDate);
        reminder.priority = number<qint32>();
        optional(reminder.startDateComponents);
        strings(reminder.tags);
        // A record must end where its length says.
        if (m_at != end)
            fail();
        return m_ok;
    }

    void alarms(QList<Alarm> &alarms)
    {
        const quint32 n = count(16);
        alarms.reserve(n);
        for (quint32 i = 0; m_ok && i < n; ++i) {
            Alarm alarm;
            optional(alarm.absoluteDate);
            alarm.relativeOffset = real();
            optional(alarm.structuredLocation);
            const qint32 proximity = number<qint32>();
            // The range is checked because the number becomes an enumerator. The value is still
            // stored, but the failure makes the record be refused.
            if (proximity < 0 || proximity > 2)
                fail();
            alarm.proximity = AlarmProximity(proximity);
            alarm.sourceText = bytes();
            alarms.append(std::move(alarm));
        }
    }
    void rules(QList<RecurrenceRule> &rules)
    {
        const quint32 n = count(16);
        rules.reserve(n);
        // The loop stops at the first failure. Otherwise a damaged count could go on appending
        // default rules up to its limit.
        for (quint32 i = 0; m_ok && i < n; ++i) {
            RecurrenceRule rule;
            rule.frequency = number<qint32>();
            rule.interval = number<qint32>();
            optional(rule.daysOfTheWeek);
            optional(rule.daysOfTheMonth);
            optional(rule.monthsOfTheYear);
            optional(rule.weeksOfTheYear);
            optional(rule.daysOfTheYear);
            optional(rule.setPositions);
            optional(rule.recurrenceEnd);
            rule.sourceText = string();
            rules.append(std::move(rule));
        }
    }
    void urls(QList<QUrl> &values)
    {
        const quint32 n = count(4);
        values.reserve(n);
        for (quint32 i = 0; m_ok && i < n; ++i)
            values.append(url());
    }
    void strings(QStringList &values)
    {
        const quint32 n = count(4);
        values.reserve(n);
        for (quint32 i = 0; m_ok && i < n; ++i)
            values.append(string());
    }
    // A number that must lie in [low, high].
    qint32 ranged(qint32 low, qint32 high)
    {
        // The value is returned even when it is out of range; fail() is what keeps it from being
        // used, since the record around it is then refused.
        const qint32 value = number<qint32>();
        if (value < low || value > high)
            fail();
        return value;
    }
    Attendee attendee()
    {
        Attendee value;
        value.name = string();
        value.emailAddress = string();
        value.url = string();
        value.participantStatus = ParticipantStatus(ranged(0, 7));
        value.participantRole = ParticipantRole(ranged(0, 4));
        value.isCurrentUser = flag();
        return value;
    }
    ics::TimeValue timeValue()
    {
        ics::TimeValue value;
        value.date = QDate::fromJulianDay(number<qint64>());
        // A time of day below zero stands for a time that was not valid when it was written.
        const qint32 msecs = number<qint32>();
        value.time = msecs >= 0 ? QTime::fromMSecsSinceStartOfDay(msecs) : QTime();
        value.dateOnly = flag();
        const quint8 kind = number<quint8>();
        // The name is read before the kind is judged, as it follows the kind in each record, also
        // where it is empty.
        value.zone.tzid = string();
        switch (kind) {
        case quint8(ics::ZoneRef::Kind::Floating):
            break;
        case quint8(ics::ZoneRef::Kind::Utc):
            value.zone.kind = ics::ZoneRef::Kind::Utc;
            break;
        case quint8(ics::ZoneRef::Kind::System):
            // The zone is looked up anew from this system's data. Events are decoded only under
            // the reading key they were written with, and that key contains the version of the
            // zone data.
            value.zone.kind = ics::ZoneRef::Kind::System;
            value.zone.zone = ics::systemZone(value.zone.tzid);
            break;
        default: // zones defined in a file are never recorded
            fail();
        }
        return value;
    }
    void event(Event &event)
    {
        event.calendarItemIdentifier = string();
        event.calendarItemExternalIdentifier = string();
        event.calendarIdentifier = string();
        event.title = string();
        optional(event.notes);
        event.url = url();
        optional(event.creationDate);
        optional(event.lastModifiedDate);
        alarms(event.alarms);
        rules(event.recurrenceRules);
        optional(event.timeZone);
        urls(event.attachments);
        event.startDate = dateTime();
        event.endDate = dateTime();
        event.isAllDay = flag();
        event.availability = EventAvailability(ranged(-1, 3));
        event.status = EventStatus(ranged(0, 3));
        event.location = string();
        optional(event.structuredLocation);
        // An attendee needs at least 21 bytes: three string lengths, two numbers and a flag. The
        // 20 given here stays below that, so no valid list is refused.
        const quint32 attendees = count(20);
        event.attendees.reserve(attendees);
        for (quint32 i = 0; m_ok && i < attendees; ++i)
            event.attendees.append(attendee());
        optional(event.organizer);
        event.occurrenceDate = dateTime();
        event.isDetached = flag();
    }
    void component(ics::ComponentRead &read)
    {
        read.uid = string();
        // A component may come without an event, and then a single zero byte stands in its place.
        optional(read.event);
        strings(read.problems);
        optional(read.start);
        optional(read.end);
        optional(read.durationSeconds);
        optional(read.recurrenceId);
        const quint32 rrules = count(4);
        read.rrules.reserve(rrules);
        for (quint32 i = 0; m_ok && i < rrules; ++i)
            read.rrules.append(bytes());
        const quint32 exrules = count(4);
        read.exrules.reserve(exrules);
        for (quint32 i = 0; m_ok && i < exrules; ++i)
            read.exrules.append(bytes());
        // A time takes 18 bytes besides its name, and a recurrence date one more for the flag of
        // its duration. The minimum of 18 therefore holds for this list and for the next one.
        const quint32 rdates = count(18);
        read.rdates.reserve(rdates);
        for (quint32 i = 0; m_ok && i < rdates; ++i) {
            ics::RecurrenceDate date;
            date.start = timeValue();
            optional(date.durationSeconds);
            read.rdates.append(std::move(date));
        }
        const quint32 exdates = count(18);
        read.exdates.reserve(exdates);
        for (quint32 i = 0; m_ok && i < exdates; ++i)
            read.exdates.append(timeValue());
    }
    // A file's events block (after its length): the records into `file`, the series into a
    // document of their own. Ends where the block ends.
    void events(IcsFile &file, const char *end)
    {
        const quint32 events = count(64);
        // Reserved first: a list grown by resize() rounds its block up to a power of two,
        // which for a file of one record of several hundred bytes doubles it.
        file.events.reserve(events);
        file.events.resize(events);
        for (Event &event : file.events) {
            // The list already has its full size, so a failure in the middle leaves default events
            // at its end. That does no harm, since file() gives up on the entry when the reader
            // has failed.
            if (!m_ok)
                return;
            this->event(event);
        }
        auto document = std::make_shared<IcsDocument>();
        // The smallest series is nine bytes: an empty uid (4), no master (1) and a count of no
        // overrides (4).
        const quint32 series = count(9);
        for (quint32 i = 0; m_ok && i < series; ++i) {
            QString uid = string();
            IcsSeries &one = document->series[uid];
            optional(one.master);
            // An override with all its parts empty takes 29 bytes, so 24 is a valid lower bound
            // for the count.
            const quint32 overrides = count(24);
            one.overrides.reserve(overrides);
            for (quint32 o = 0; m_ok && o < overrides; ++o) {
                ics::ComponentRead read;
                component(read);
                one.overrides.append(std::move(read));
            }
        }
        // The block has to end where its length said. A field added on one side only shows up
        // here.
        if (m_at != end)
            fail();
        // Takes the place of the shared empty document that file() set before.
        file.document = std::move(document);
    }

    // `withEvents`: the events recorded are decoded (else the entry is not whole).
    bool file(const QString &prefix, const std::shared_ptr<const IcsDocument> &document,
              IndexFile::Detail detail, bool withEvents, IndexFile::Entry &entry)
    {
        auto file = std::make_shared<IndexedFile>();
        auto ics = std::make_shared<IcsFile>();
        QString path = string();
        FileStamp &s = file->stamp;
        s.modifiedNs = number<qint64>();
        s.changedNs = number<qint64>();
        s.size = number<qint64>();
        s.inode = number<quint64>();
        s.device = number<quint64>();
        // Bits beyond the two known ones are kept in `kinds` until the check below, which refuses
        // them.
        const quint8 kinds = number<quint8>();
        file->kinds.reminders = kinds & kHoldsReminders;
        file->kinds.events = kinds & kHoldsEvents;
        // Each reminder has at least its length and the length of its identifier, eight bytes.
        const quint32 reminders = count(8);
        // A path outside the root cannot belong to this index. The check comes before any reminder
        // is decoded.
        if (!m_ok || kinds > (kHoldsReminders | kHoldsEvents) || !path.startsWith(prefix))
            return false;
        // For events alone the reminders are stepped over by their lengths, and the entry's list
        // of reminders stays empty.
        if (detail == IndexFile::Detail::Events) {
            for (quint32 i = 0; m_ok && i < reminders; ++i)
                skip(count(1));
        } else {
            ics->reminders.reserve(reminders); // exactly, as for the events below
            ics->reminders.resize(reminders);
            for (Reminder &reminder : ics->reminders) {
                if (!this->reminder(reminder, detail))
                    return false;
            }
        }
        // Set for each file, so that an entry without recorded series still has a document.
        // events() replaces it when it decodes a block.
        ics->document = document;
        bool whole = true;
        const quint8 events = number<quint8>();
        if (events == kEventsRecorded) {
            const quint32 length = count(1);
            const char *end = m_at + length;
            // The block is decoded or jumped over by its length. When it is jumped over the entry
            // has no events although the file does, so it is not whole. A file with no events at
            // all is whole either way.
            if (withEvents)
                this->events(*ics, end);
            else if (need(length))
                m_at = end;
            whole = whole && withEvents;
        } else if (events == kEventsLeftOut) {
            whole = false;
        } else if (events != kNoEvents) {
            fail();
        }
        if (!m_ok)
            return false;
        file->file = std::move(ics);
        // The entry is filled at the very end, so a record that fails leaves it as it was.
        entry = {std::move(path), std::move(file), whole};
        return true;
    }

    void skip(qint64 size)
    {
        if (need(size))
            m_at += size;
    }

private:
    // The one gate in front of each advance through the data. Sizes are compared as a distance,
    // never by adding to the pointer first, which could leave the array. After an earlier failure
    // it refuses even a size of 0.
    bool need(qint64 size)
    {
        if (m_ok && m_end - m_at >= size)
            return true;
        m_ok = false;
        return false;
    }

    const char *m_at;
    const char *m_end;
    bool m_ok = true;
    // Kept per reader, so parts decoded on several threads do not share it and need no lock.
    QHash<QByteArray, QTimeZone> m_zones;
};

// Four interleaved lanes of multiply-rotate rounds (the scheme of the well-known fast
// non-cryptographic hashes): several gigabytes a second, and any damage changes it.
constexpr quint64 kPrime1 = 0x9E3779B185EBCA87ULL;
// The multipliers are odd, so multiplying by one modulo 2^64 loses nothing. They and the rotations
// are part of the file format: changing one makes the checksum of each existing index and journal
// fail.
constexpr quint64 kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr quint64 kPrime3 = 0x165667B19E3779F9ULL;

// `bits` must lie between 1 and 63, since a shift by 64 is undefined. The calls here use 31, 27,
// 11 and 1, 9, 17, 25.
quint64 rotate(quint64 value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

// Takes one 8-byte word into a lane. The order of the words counts, because the lane is rotated
// and multiplied before the next one comes in.
quint64 mixRound(quint64 lane, quint64 word)
{
    return rotate(lane + word * kPrime2, 31) * kPrime1;
}

// Each step can be undone, so different inputs stay different, while the shifts carry the high
// bits down into the low ones.
quint64 avalanche(quint64 value)
{
    value ^= value >> 33;
    value *= kPrime2;
    value ^= value >> 29;
    value *= kPrime3;
    value ^= value >> 32;
    return value;
}

// Copied, as the position may be unaligned, and read as little-endian, so the sum is the same on
// every byte order.
quint64 word(const char *at)
{
    quint64 value = 0;
    std::memcpy(&value, at, sizeof value);
    return qFromLittleEndian(value);
}

// Decoding runs only decode: on a pool of their own they never wait behind tasks that wait
// (a reading may itself run on a pool thread, as the calstore tool's does).
QThreadPool *decodePool()
{
    // Built once, on first use, and not deleted, so no thread pool is torn down while the program
    // exits.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        WorkerThreads::bound(*p);
        return p;
    }();
    return pool;
}

QList<IndexFile::Entry> entriesOf(const IndexState &state)
{
    QList<IndexFile::Entry> entries;
    for (const IndexedCollection &collection : state.collections) {
        // The key of each file is its path. Entry's remaining field keeps its default here.
        for (auto it = collection.files.cbegin(); it != collection.files.cend(); ++it)
            entries.append({it.key(), it.value()});
    }
    return entries;
}

} // namespace

QByteArray IndexFile::checksum(QByteArrayView data)
{
    // The lanes start from different values, so the same words in two lanes do not give the same
    // result.
    quint64 lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, quint64(0) - kPrime1};
    const char *at = data.data();
    const char *const end = at + data.size();
    // Takes 32 bytes at a time, one word for each lane, then single words, then single bytes. For
    // 45 bytes that is one round of the lanes (32), one word (8) and five bytes.
    for (; end - at >= 32; at += 32) {
        for (int i = 0; i < 4; ++i)
            lanes[i] = mixRound(lanes[i], word(at + 8 * i));
    }
    // The length is mixed in first, so data that differs merely by zero bytes at its end gets
    // another sum.
    quint64 tail = quint64(data.size()) * kPrime3;
    for (; end - at >= 8; at += 8)
        tail = rotate(tail ^ mixRound(0, word(at)), 27) * kPrime1 + kPrime3;
    for (; at < end; ++at)
        tail = rotate(tail ^ (quint64(quint8(*at)) * kPrime3), 11) * kPrime1;
    // The array starts uninitialized and the loop writes 32 bytes, so kChecksumSize has to be that
    // size.
    QByteArray sum(kChecksumSize, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i) {
        // The tail is rotated by another amount for each lane (1, 9, 17, 25), so damage in the
        // last few bytes reaches all four words of the sum and not just one.
        const quint64 value =
            qToLittleEndian(avalanche(lanes[i] ^ rotate(tail, 8 * i + 1) ^ (kPrime3 * (i + 1))));
        std::memcpy(sum.data() + 8 * i, &value, sizeof value);
    }
    return sum;
}

QString IndexFile::pathFor(const QString &root)
{
    // The name is made of the first 16 hex digits of the hash, 8 bytes of it, which gives each
    // root a file of its own with no path characters. Should two roots ever meet in one name, the
    // root stored in the header tells them apart.
    const QByteArray hash = QCryptographicHash::hash(root.toUtf8(), QCryptographicHash::Sha1);
    return Paths::cacheFolder() + QStringLiteral("/calstore-index-") +
           QString::fromLatin1(hash.toHex().left(16));
}

QString IndexFile::journalPathFor(const QString &root)
{
    return pathFor(root) + QStringLiteral(".journal");
}

QString IndexFile::occurrencesPathFor(const QString &root)
{
    return pathFor(root) + QStringLiteral(".occurrences");
}

// Whether the index can hold this file with its events. writable() asks for less: a file whose
// events cannot be recorded is still written, with its reminders and the left-out mark.
bool IndexFile::records(const IndexedFilePtr &file)
{
    return file && file->file && file->file->isValid() && eventsRecordable(*file->file);
}

// Names what decoded events depend on besides the files themselves: the zone data, the device's
// zone and the user's addresses. When one of them changes the key differs; parse() then leaves the
// events undecoded, and the functions that write over stored data refuse it.
QByteArray IndexFile::readingKey(const ReadOptions &options)
{
    QStringList addresses;
    for (const QString &address : options.currentUserAddresses) {
        // Case, blanks around the address and a mailto: prefix make no difference to the key, and
        // neither do the order and repeats, which sorting and removing duplicates even out.
        QString plain = address.trimmed().toLower();
        if (plain.startsWith(QLatin1String("mailto:")))
            plain = plain.mid(7);
        addresses.append(plain);
    }
    addresses.sort();
    addresses.removeDuplicates();
    return "zones " + zoneDataVersion() + "\ndevice " + ics::deviceZoneId() + "\nusers " +
           addresses.join(QLatin1Char('\n')).toUtf8();
}

QByteArray IndexFile::serialize(const QString &root, const IndexState &state,
                                const ReadOptions &options)
{
    return serialize(root, entriesOf(state), options);
}

QHash<QString, QList<qsizetype>> IndexFile::byFolder(const QList<Entry> &entries)
{
    // The runs of one folder, found in parts side by side.
    struct Run
    {
        QStringView folder;
        qsizetype begin;
        qsizetype end;
    };
    // The number of parts is rounded up: 2500 entries give (2500 + 1023) / 1024 = 3 parts, the
    // last one with 452 entries.
    constexpr qsizetype kPart = 1024;
    QList<QList<Run>> parts((entries.size() + kPart - 1) / kPart);
    const auto findRuns = [&](QList<Run> &runs) {
        // A part finds its number from its address in `parts`, since blockingMap() hands over just
        // the element. This works as long as `parts` is neither copied nor resized meanwhile.
        const qsizetype part = &runs - parts.data();
        const qsizetype end = std::min(entries.size(), (part + 1) * kPart);
        for (qsizetype i = part * kPart; i < end; ++i) {
            const QStringView path = entries[i].path;
            if (!runs.isEmpty()) {
                const QStringView folder = runs.last().folder;
                // The run goes on while the next path lies directly in the same folder. After
                // "/s/a/1.ics", "/s/a/2.ics" extends the run of "/s/a", but "/s/a/b/3.ics" and
                // "/s/ab/4.ics" each start a new one.
                if (path.size() > folder.size() && path[folder.size()] == u'/' &&
                    path.startsWith(folder) && !path.sliced(folder.size() + 1).contains(u'/')) {
                    runs.last().end = i + 1;
                    continue;
                }
            }
            runs.append({path.first(std::max<qsizetype>(0, path.lastIndexOf(u'/'))), i, i + 1});
        }
    };
    if (entries.size() >= kParallelFromFiles)
        QtConcurrent::blockingMap(decodePool(), parts, findRuns);
    else
        std::for_each(parts.begin(), parts.end(), findRuns);

    QHash<QString, QList<qsizetype>> folders;
    QList<qsizetype> *group = nullptr;
    QStringView groupFolder;
    for (const QList<Run> &runs : std::as_const(parts)) {
        for (const Run &run : runs) {
            // Runs of one folder that meet at the border of two parts go into the same group
            // without another lookup. The pointer is fetched again whenever the folder changes,
            // because inserting a folder may move the values of the hash.
            if (!group || run.folder != groupFolder) {
                group = &folders[run.folder.toString()];
                groupFolder = run.folder;
            }
            for (qsizetype i = run.begin; i < run.end; ++i)
                group->append(i);
        }
    }
    // Within a folder the names decide the order.
    for (auto it = folders.begin(); it != folders.end(); ++it) {
        // Skips the folder and its slash, which all paths of the group share, so just the names
        // are compared.
        const qsizetype nameAt = it.key().size() + 1;
        const auto byName = [&entries, nameAt](qsizetype a, qsizetype b) {
            return QStringView(entries[a].path).sliced(nameAt) <
                   QStringView(entries[b].path).sliced(nameAt);
        };
        // Entries from an index mostly come in order already, and checking that is cheaper than
        // sorting.
        if (!std::is_sorted(it->cbegin(), it->cend(), byName))
            std::sort(it->begin(), it->end(), byName);
    }
    return folders;
}

namespace {

// The magic, the version and the header up to the number of files.
void writeHeader(QByteArray &data, Writer &out, const QString &root, const ReadOptions &options)
{
    // `out` must write to this same `data`: the magic and the version are appended directly, the
    // rest through the writer.
    data += kMagic;
    const quint32 version = qToBigEndian(IndexFile::kVersion);
    data.append(reinterpret_cast<const char *>(&version), sizeof version);
    out.string(root);
    out.bytes(IndexFile::readingKey(options));
}

void writeEntry(Writer &out, const IndexFile::Entry &entry)
{
    // The caller has checked the entry with writable(); both pointers are used here without a
    // test. The order of the fields is read in two places, Reader::file() and scanRecord(), and
    // both must follow a change.
    const IndexedFile &file = *entry.file;
    const FileStamp &s = file.stamp;
    out.string(entry.path);
    out.number(qint64(s.modifiedNs));
    out.number(qint64(s.changedNs));
    out.number(qint64(s.size));
    out.number(quint64(s.inode));
    out.number(quint64(s.device));
    out.number(quint8((file.kinds.reminders ? kHoldsReminders : 0) |
                      (file.kinds.events ? kHoldsEvents : 0)));
    out.number(quint32(file.file->reminders.size()));
    for (const Reminder &reminder : file.file->reminders)
        out.reminder(reminder);
    // An entry read without its events has none to write: it is written as left out.
    if (entry.whole)
        out.events(*file.file);
    else
        out.number(kEventsLeftOut);
}

// The table of checkpoints and the checksum after the records.
void writeTrailer(QByteArray &data, Writer &out, const QList<quint64> &checkpoints)
{
    // The offsets count from the start of the data, magic included. The checksum comes last and
    // covers everything before it, so nothing may be appended or patched afterwards.
    for (quint64 at : checkpoints)
        out.number(at);
    out.number(quint32(checkpoints.size()));
    data += IndexFile::checksum(data);
}

// Guards each call of writeEntry(). A file that could not be read properly gets no record, so a
// later load does not find it and it has to be read from the store.
bool writable(const IndexFile::Entry &entry)
{
    return entry.file && entry.file->file && entry.file->file->isValid();
}

// Where one file's record lies in an index file's data (or its journal's), and the stamp it
// records.
struct StoredRecord
{
    // Both point into the loaded data and stay valid as long as that array lives unchanged. The
    // span covers the record from its path to its events, so it can be copied as it is into
    // another file.
    const char *begin = nullptr;
    const char *end = nullptr;
    FileStamp stamp;
    qint64 trustedBefore = 0; // the record stands for files changed before this
    bool named = false;       // an update names its path
};

// Steps over one record, as the index writes it, into `record`; the path, or nullopt when the
// record is damaged.
std::optional<QByteArrayView> scanRecord(Reader &records, StoredRecord &record)
{
    // Taken before the path is read, so that the span includes it.
    record.begin = records.position();
    const auto path = records.view();
    FileStamp &s = record.stamp;
    s.modifiedNs = records.number<qint64>();
    s.changedNs = records.number<qint64>();
    s.size = records.number<qint64>();
    s.inode = records.number<quint64>();
    s.device = records.number<quint64>();
    records.number<quint8>(); // kinds
    const quint32 reminders = records.count(4);
    // Reminders and the events block are jumped over by their lengths. This keeps a rewrite cheap:
    // the records of unchanged files are neither decoded nor encoded again.
    for (quint32 r = 0; records.ok() && r < reminders; ++r)
        records.skip(records.count(1));
    const quint8 events = records.number<quint8>();
    if (events == kEventsRecorded)
        records.skip(records.count(1));
    else if (events != kNoEvents && events != kEventsLeftOut)
        records.fail();
    // A null path leaves the reader ok, so it is tested separately.
    if (!records.ok() || !path)
        return std::nullopt;
    record.end = records.position();
    return path;
}

// The reading key an index's data was written under (its header unchecked but for its bounds).
std::optional<QByteArray> indexReadingKey(const QByteArray &index)
{
    // Room for the magic, the version and the checksum is needed before the pointers below are
    // formed.
    if (index.size() < kMagic.size() + 4 + IndexFile::kChecksumSize || !index.startsWith(kMagic))
        return std::nullopt;
    Reader in(index.constData() + kMagic.size() + 4,
              index.constData() + index.size() - IndexFile::kChecksumSize);
    // The root stands before the key and is just stepped over.
    in.view();
    const auto key = in.view();
    if (!in.ok() || !key)
        return std::nullopt;
    return key->toByteArray();
}

// A journal's body after its checks: the reader at its number of records, and its reading
// key. Nullopt with the reason when it is not a whole journal of `index` and `root`.
struct JournalBody
{
    Reader in;
    QByteArray key;
};
// The checksum is compared before any field behind the magic is used. `why` must not be null; it
// is set when the journal is refused.
std::optional<JournalBody> journalBody(const QByteArray &data, QByteArrayView indexSum,
                                       const std::optional<QByteArray> &indexKey,
                                       const QString &root, const char **why)
{
    const auto refuse = [why](const char *reason) {
        *why = reason;
        return std::nullopt;
    };
    // The magic (8), the version (4) and the checksum of the index. The root follows.
    constexpr qsizetype kHead = 8 + 4 + IndexFile::kChecksumSize;
    if (data.size() < kHead + IndexFile::kChecksumSize || !data.startsWith(kJournalMagic))
        return refuse("not a journal");
    const qsizetype payload = data.size() - IndexFile::kChecksumSize;
    if (IndexFile::checksum(QByteArrayView(data.constData(), payload)) != data.mid(payload))
        return refuse("the checksum does not match");
    quint32 version = 0;
    std::memcpy(&version, data.constData() + kJournalMagic.size(), sizeof version);
    if (qFromBigEndian(version) != IndexFile::kVersion)
        return refuse("another version");
    // Ties the journal to the exact bytes of one index. Once the index is replaced its checksum
    // differs, and a journal left beside it is ignored.
    if (indexSum.size() != IndexFile::kChecksumSize ||
        QByteArrayView(data).sliced(kJournalMagic.size() + 4, IndexFile::kChecksumSize) != indexSum)
        return refuse("of another index");
    Reader in(data.constData() + kHead, data.constData() + payload);
    if (in.string() != root || !in.ok())
        return refuse("another root");
    const auto key = in.view();
    // A missing index key compares unequal to any key, so it is refused here as well.
    if (!in.ok() || !key || key->toByteArray() != indexKey)
        return refuse("another reading key");
    return JournalBody{in, key->toByteArray()};
}

// The same of the journal of the index file's `index` data.
std::optional<JournalBody> journalBody(const QByteArray &data, const QByteArray &index,
                                       const QString &root, const char **why)
{
    if (index.size() < IndexFile::kChecksumSize) {
        *why = "of another index";
        return std::nullopt;
    }
    // The index's sum is taken from its last bytes and not computed again.
    return journalBody(data, QByteArrayView(index).last(IndexFile::kChecksumSize),
                       indexReadingKey(index), root, why);
}

// A journal's records by their paths and its dropped paths (views into `data`), found without
// decoding the records.
struct StoredJournal
{
    // Views, so the journal's data must outlive this. Both containers are keyed by the UTF-8 bytes
    // of the path, which saves converting each path to a QString.
    QHash<QByteArrayView, StoredRecord> records;
    QSet<QByteArrayView> dropped;
};
std::optional<StoredJournal> storedJournal(std::optional<JournalBody> body, qint64 trustedBefore)
{
    if (!body)
        return std::nullopt;
    Reader &in = body->in;
    StoredJournal journal;
    // A record needs more than 40 bytes for its lengths and its stamp, so a count that passes also
    // bounds the reserve().
    const quint32 count = in.count(40);
    journal.records.reserve(count);
    for (quint32 i = 0; in.ok() && i < count; ++i) {
        StoredRecord record;
        const auto path = scanRecord(in, record);
        if (!path)
            return std::nullopt;
        // The journal was written at another time than the index, so its records carry a bound of
        // their own.
        record.trustedBefore = trustedBefore;
        journal.records.insert(*path, record);
    }
    const quint32 dropped = in.count(4);
    for (quint32 i = 0; in.ok() && i < dropped; ++i) {
        if (const auto path = in.view())
            journal.dropped.insert(*path);
        else
            in.fail();
    }
    // Anything left behind the dropped paths means the journal is not what its counts say.
    if (!in.ok() || !in.atEnd())
        return std::nullopt;
    return journal;
}

std::optional<StoredJournal> storedJournal(const QByteArray &data, const QByteArray &index,
                                           const QString &root, qint64 trustedBefore)
{
    const char *why = nullptr;
    return storedJournal(journalBody(data, index, root, &why), trustedBefore);
}

// The records of an index file's data by their paths' UTF-8 bytes (views into `data`), found
// without decoding them; nullopt when the data is not an index of `root` under the reading key
// of `options`, or is damaged.
// One record of an index file's data, with its path's UTF-8 bytes.
struct StoredEntry
{
    // Points into the same data as the record, so both are valid for the same time.
    QByteArrayView path;
    StoredRecord record;
};

// The records of an index file's data in their order (views into `data`), found without
// decoding them; nullopt when the data is not an index of `root` under the reading key of
// `options`, or is damaged.
std::optional<QList<StoredEntry>> storedEntries(const QByteArray &data, const QString &root,
                                                const ReadOptions &options)
{
    if (data.size() < kMagic.size() + 4 + IndexFile::kChecksumSize || !data.startsWith(kMagic))
        return std::nullopt;
    // The checks go from cheap to costly within the header, but the checksum comes before anything
    // else is believed. The reading key must match too, since records copied from here land under
    // a header with the current key.
    const qsizetype payload = data.size() - IndexFile::kChecksumSize;
    if (IndexFile::checksum(QByteArrayView(data.constData(), payload)) != data.mid(payload))
        return std::nullopt;
    quint32 version = 0;
    std::memcpy(&version, data.constData() + kMagic.size(), sizeof version);
    if (qFromBigEndian(version) != IndexFile::kVersion)
        return std::nullopt;
    Reader in(data.constData() + kMagic.size() + 4, data.constData() + payload);
    if (in.string() != root || in.bytes() != IndexFile::readingKey(options))
        return std::nullopt;
    const quint32 count = in.count(40);
    // One offset for each started group of 64: 130 files have 3 parts, so the table takes 8 * 3 +
    // 4 = 28 bytes.
    const quint32 parts = (count + kCheckpointFiles - 1) / kCheckpointFiles;
    const qsizetype tableSize = 8 * qsizetype(parts) + 4;
    if (!in.ok() || data.constData() + payload - in.position() < tableSize)
        return std::nullopt;
    // Ends before the table, so atEnd() afterwards proves that the records fill exactly the space
    // between the header and the table.
    Reader records(in.position(), data.constData() + payload - tableSize);
    QList<StoredEntry> stored(count);
    for (StoredEntry &entry : stored) {
        const auto path = scanRecord(records, entry.record);
        if (!path)
            return std::nullopt;
        entry.path = *path;
    }
    if (!records.atEnd())
        return std::nullopt;
    return stored;
}

// The same by their paths.
std::optional<QHash<QByteArrayView, StoredRecord>>
storedRecords(const QByteArray &data, const QString &root, const ReadOptions &options)
{
    const auto entries = storedEntries(data, root, options);
    if (!entries)
        return std::nullopt;
    QHash<QByteArrayView, StoredRecord> stored;
    stored.reserve(entries->size());
    // Should a path occur twice, the later record wins.
    for (const StoredEntry &entry : *entries)
        stored.insert(entry.path, entry.record);
    return stored;
}

// All five values must agree. The size alone, or the modification time alone, can stay the same
// over a change; the inode also differs when a file was replaced by another one.
bool sameStamp(const FileStamp &a, const FileStamp &b)
{
    return a.modifiedNs == b.modifiedNs && a.changedNs == b.changedNs && a.size == b.size &&
           a.inode == b.inode && a.device == b.device;
}

} // namespace

QByteArray IndexFile::serialize(const QString &root, const QList<Entry> &entries,
                                const ReadOptions &options)
{
    // Gathered first, because the number of records stands before them and unwritable entries do
    // not count.
    QList<const Entry *> recorded;
    recorded.reserve(entries.size());
    for (const Entry &entry : entries) {
        if (writable(entry))
            recorded.append(&entry);
    }
    QByteArray data;
    data.reserve(4096 + recorded.size() * 512);
    Writer out(data);
    writeHeader(data, out, root, options);
    out.number(quint32(recorded.size()));
    QList<quint64> checkpoints;
    checkpoints.reserve(recorded.size() / kCheckpointFiles + 1);
    for (qsizetype i = 0; i < recorded.size(); ++i) {
        // Remembers where records 0, 64, 128 and so on start. parse() splits its work at these
        // places, so an offset is taken right before its record is written.
        if (i % kCheckpointFiles == 0)
            checkpoints.append(quint64(data.size()));
        writeEntry(out, *recorded[i]);
    }
    writeTrailer(data, out, checkpoints);
    return data;
}

std::optional<QByteArray> IndexFile::serializeOver(const QByteArray &stored, const QString &root,
                                                   const QList<Update> &files, qint64 trustedBefore,
                                                   const ReadOptions &options)
{
    // With an empty journal its time bound is not used, so 0 will do.
    return serializeOver(stored, QByteArray(), root, files, trustedBefore, 0, options);
}

// Builds a complete new index from the stored one with its journal laid over it and the updates on
// top. The result follows the order of `files`; a stored record that no update names is left out.
std::optional<QByteArray> IndexFile::serializeOver(const QByteArray &stored,
                                                   const QByteArray &journal, const QString &root,
                                                   const QList<Update> &files, qint64 trustedBefore,
                                                   qint64 journalTrustedBefore,
                                                   const ReadOptions &options)
{
    auto records = storedRecords(stored, root, options);
    if (!records)
        return std::nullopt;
    for (StoredRecord &record : *records)
        record.trustedBefore = trustedBefore;
    if (!journal.isEmpty()) {
        // A journal that does not fit is passed over, and the index stands alone. The views taken
        // from it point into `journal`, so they stay valid after `laid` is gone.
        if (auto laid = storedJournal(journal, stored, root, journalTrustedBefore)) {
            for (const QByteArrayView &path : std::as_const(laid->dropped))
                records->remove(path);
            // Replaces the index's record of the same path, bound included, so the journal's own
            // time decides whether it is trusted.
            for (auto it = laid->records.cbegin(); it != laid->records.cend(); ++it)
                records->insert(it.key(), it.value());
        }
    }
    // What goes in, in order: a record encoded now, or the span of a stored one.
    struct Part
    {
        const Entry *fresh = nullptr;
        const StoredRecord *kept = nullptr;
    };
    // Filled completely before the parts are made: they hold pointers into this list, and a later
    // append could move it.
    QList<Entry> freshEntries;
    freshEntries.reserve(files.size());
    for (const Update &update : files) {
        if (update.file)
            freshEntries.append({update.path, update.file});
    }
    QList<Part> parts;
    parts.reserve(files.size());
    qsizetype keptBytes = 0;
    qsizetype nextFresh = 0;
    for (const Update &update : files) {
        if (update.file) {
            // Moves on for each update with a file, writable or not, to stay in step with the loop
            // that filled the list.
            const Entry &entry = freshEntries[nextFresh++];
            if (writable(entry))
                parts.append({&entry, nullptr});
            continue;
        }
        const QByteArray path = update.path.toUtf8();
        const auto record = records->constFind(QByteArrayView(path));
        // A stored record is kept when it stands for the file as it is now and that file had not
        // changed shortly before the record was written. Otherwise the file is left out of the new
        // index, and a load will not find it there.
        if (record == records->cend() || !sameStamp(record->stamp, update.stamp) ||
            record->stamp.modifiedNs >= record->trustedBefore)
            continue;
        parts.append({nullptr, &*record});
        keptBytes += record->end - record->begin;
    }
    QByteArray data;
    data.reserve(4096 + keptBytes + (parts.size() / kCheckpointFiles + 1) * 8 +
                 freshEntries.size() * 512);
    Writer out(data);
    writeHeader(data, out, root, options);
    out.number(quint32(parts.size()));
    QList<quint64> checkpoints;
    checkpoints.reserve(parts.size() / kCheckpointFiles + 1);
    // Copied records get new checkpoints, as their place in the new data differs from the old one.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i % kCheckpointFiles == 0)
            checkpoints.append(quint64(data.size()));
        if (parts[i].fresh)
            writeEntry(out, *parts[i].fresh);
        else
            data.append(parts[i].kept->begin, parts[i].kept->end - parts[i].kept->begin);
    }
    writeTrailer(data, out, checkpoints);
    return data;
}

// Writes what differs from the stored index: new records, records carried over from the current
// journal, and dropped paths. The index itself stays untouched. A file whose stored record still
// holds gets no entry at all, so a small change makes a small journal.
std::optional<QByteArray>
IndexFile::serializeJournal(const QByteArray &stored, const QByteArray &journal,
                            const QString &root, const QList<Update> &files, qint64 trustedBefore,
                            qint64 journalTrustedBefore, const ReadOptions &options)
{
    auto records = storedEntries(stored, root, options);
    if (!records)
        return std::nullopt;
    // The updates mostly name the stored files in the order the index has them: each is looked
    // for where the last one was found, and by a table of the paths only when it is not there.
    QHash<QByteArrayView, qsizetype> byPath;
    qsizetype expected = 0;
    const auto storedOf = [&](QByteArrayView path) -> StoredRecord * {
        // When the updates follow the index's order this hits each time and the table is not
        // built. The pointers stay valid because the list of records keeps its size.
        if (expected < records->size() && (*records)[expected].path == path)
            return &(*records)[expected++].record;
        if (byPath.isEmpty()) {
            byPath.reserve(records->size());
            for (qsizetype i = 0; i < records->size(); ++i)
                byPath.insert((*records)[i].path, i);
        }
        const auto found = byPath.constFind(path);
        if (found == byPath.cend())
            return nullptr;
        // The search goes on behind the record found, so one path out of place costs one lookup
        // and not one for each path after it.
        expected = *found + 1;
        return &(*records)[*found].record;
    };
    // A journal that is damaged or belongs to another index counts as none.
    const std::optional<StoredJournal> current =
        journal.isEmpty() ? std::nullopt
                          : storedJournal(journal, stored, root, journalTrustedBefore);
    QByteArray data;
    data.reserve(4096 + journal.size());
    Writer out(data);
    data += kJournalMagic;
    const quint32 version = qToBigEndian(IndexFile::kVersion);
    data.append(reinterpret_cast<const char *>(&version), sizeof version);
    // The last bytes of the index are its checksum; they name the index this journal applies to.
    data += QByteArrayView(stored).last(kChecksumSize);
    out.string(root);
    out.bytes(readingKey(options));
    // The number of records is not known yet; zero holds its place until the loop is done.
    const qsizetype countAt = data.size();
    out.number(quint32(0));
    quint32 count = 0;
    QList<QByteArray> dropped;
    for (const Update &update : files) {
        const QByteArray path = update.path.toUtf8();
        StoredRecord *const base = storedOf(QByteArrayView(path));
        if (base)
            base->named = true;
        // The current journal can say three things of a path: it has a newer record, it dropped
        // the path, or nothing, and then the index's own record counts.
        const StoredRecord *laid = nullptr;
        bool laidDropped = false;
        if (current) {
            const auto found = current->records.constFind(QByteArrayView(path));
            laid = found == current->records.cend() ? nullptr : &*found;
            laidDropped = !laid && current->dropped.contains(QByteArrayView(path));
        }
        // Whether the index with the current journal holds a record of the path.
        const bool held = laid || (!laidDropped && base);
        // A file read anew is written whatever was stored before. If it cannot be written, its
        // path is dropped when some older record would otherwise speak for it; a path that neither
        // the index nor the journal knows needs no mention.
        if (update.file) {
            const Entry entry{update.path, update.file};
            if (writable(entry)) {
                writeEntry(out, entry);
                ++count;
            } else if (held || laidDropped) {
                dropped.append(path);
            }
            continue;
        }
        // The journal's record is carried over byte for byte while it still fits the file. Once it
        // does not, the path is dropped rather than left out, because the index may hold a still
        // older record of it.
        if (laid) {
            if (sameStamp(laid->stamp, update.stamp) &&
                laid->stamp.modifiedNs < journalTrustedBefore) {
                data.append(laid->begin, laid->end - laid->begin);
                ++count;
            } else {
                dropped.append(path);
            }
        } else if (laidDropped) {
            dropped.append(path);
        } else if (base && (!sameStamp(base->stamp, update.stamp) ||
                            base->stamp.modifiedNs >= trustedBefore)) {
            dropped.append(path);
        }
    }
    // The stored records of files no update names: gone.
    for (const StoredEntry &entry : std::as_const(*records)) {
        if (!entry.record.named)
            dropped.append(entry.path.toByteArray());
    }
    // Sorted, so the order in which the paths were found does not show in the bytes.
    std::sort(dropped.begin(), dropped.end());
    const quint32 little = qToLittleEndian(count);
    // Patched before the checksum is taken, which has to cover the final number.
    std::memcpy(data.data() + countAt, &little, sizeof little);
    out.number(quint32(dropped.size()));
    for (const QByteArray &path : std::as_const(dropped))
        out.bytes(path);
    data += checksum(data);
    return data;
}

std::optional<IndexFile::Journal> IndexFile::parseJournal(const QByteArray &data,
                                                          const QByteArray &index,
                                                          const QString &root, QString *why,
                                                          Detail detail, const ReadOptions &options)
{
    const auto refuse = [why](const char *reason) {
        if (why)
            *why = QString::fromLatin1(reason);
        return std::nullopt;
    };
    const char *reason = nullptr;
    auto body = journalBody(data, index, root, &reason);
    if (!body)
        return refuse(reason);
    Reader &in = body->in;
    // Events are decoded only under the present reading key. With another key the reminders are
    // still usable, and entries with events come back as not whole.
    const bool withEvents = body->key == readingKey(options) && detail != Detail::Listing;
    const QString prefix = root + QLatin1Char('/');
    const std::shared_ptr<const IcsDocument> document = std::make_shared<IcsDocument>();
    Journal journal;
    const quint32 count = in.count(40);
    // The count has been checked against the bytes left, so this cannot grow beyond what the
    // journal could hold.
    journal.records.resize(count);
    for (Entry &entry : journal.records) {
        if (!in.file(prefix, document, detail, withEvents, entry))
            return refuse("damaged");
    }
    const quint32 dropped = in.count(4);
    journal.dropped.reserve(dropped);
    for (quint32 i = 0; in.ok() && i < dropped; ++i) {
        const auto path = in.view();
        if (!path)
            return refuse("damaged");
        journal.dropped.append(QString::fromUtf8(*path));
        // A dropped path outside the root is as wrong as a record outside it.
        if (!journal.dropped.last().startsWith(prefix))
            return refuse("damaged");
    }
    if (!in.ok() || !in.atEnd())
        return refuse("damaged");
    // Each path once: a record and a dropping of one path, or two records, do not hold together.
    QSet<QString> paths;
    paths.reserve(count + dropped);
    for (const Entry &entry : std::as_const(journal.records))
        paths.insert(entry.path);
    for (const QString &path : std::as_const(journal.dropped))
        paths.insert(path);
    // A set holds each path once, so 3 records and 2 dropped paths must give 5. Fewer means that
    // one of them repeats.
    if (paths.size() != qsizetype(count) + qsizetype(dropped))
        return refuse("damaged");
    return journal;
}

// With the entries A, B, C and a journal that records B and D and drops A, the result is the new
// B, C, then D. Memory is reused: entries move forward over the gaps, and the tail is cut off.
void IndexFile::applyJournal(QList<Entry> &entries, Journal journal)
{
    if (journal.records.isEmpty() && journal.dropped.isEmpty())
        return;
    // A record takes the place of the one it replaces, so that the entries keep the order the
    // index has them in (path order in each folder, which the readers then need not restore).
    QHash<QString, qsizetype> named; // the record of the path, or -1 for a path dropped
    named.reserve(journal.records.size() + journal.dropped.size());
    for (qsizetype i = 0; i < journal.records.size(); ++i)
        named.insert(journal.records[i].path, i);
    for (const QString &path : std::as_const(journal.dropped))
        named.insert(path, -1);
    QList<bool> placed(journal.records.size(), false);
    qsizetype kept = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const auto found = named.constFind(entries[i].path);
        // The test for -1 comes first, as it is no index into `placed`. A second entry of a
        // replaced path goes too, since its record has already been moved out of the journal.
        if (found != named.cend() && (*found < 0 || placed[*found]))
            continue; // dropped, or a second entry of the path
        if (found != named.cend()) {
            entries[i] = std::move(journal.records[*found]);
            placed[*found] = true;
        }
        // Moving an entry onto itself is avoided while nothing has been dropped yet.
        if (kept != i)
            entries[kept] = std::move(entries[i]);
        ++kept;
    }
    entries.resize(kept);
    // What replaced nothing is a new file and goes to the end. byFolder() sorts a folder whose
    // names are then out of order.
    for (qsizetype i = 0; i < journal.records.size(); ++i) {
        if (!placed[i])
            entries.append(std::move(journal.records[i]));
    }
}

std::optional<QList<IndexFile::Entry>> IndexFile::parse(const QByteArray &data, const QString &root,
                                                        QString *why, Detail detail,
                                                        const ReadOptions &options)
{
    const auto refuse = [why](const char *reason) {
        if (why)
            *why = QString::fromLatin1(reason);
        return std::nullopt;
    };
    // Each step relies on the one before: the size makes the checksum's place valid, the checksum
    // makes the fields believable, and the version says how to read them.
    if (data.size() < kMagic.size() + 4 + kChecksumSize || !data.startsWith(kMagic))
        return refuse("not an index file");
    const qsizetype payload = data.size() - kChecksumSize;
    if (checksum(QByteArrayView(data.constData(), payload)) != data.mid(payload))
        return refuse("the checksum does not match");
    quint32 version = 0;
    std::memcpy(&version, data.constData() + kMagic.size(), sizeof version);
    if (qFromBigEndian(version) != kVersion)
        return refuse("another version");
    Reader in(data.constData() + kMagic.size() + 4, data.constData() + payload);
    if (in.string() != root || !in.ok())
        return refuse("another root");
    // A changed reading key does not refuse the index: its reminders are still used, while events
    // are left undecoded and their entries marked as not whole.
    const bool withEvents = in.bytes() == readingKey(options) && detail != Detail::Listing;
    const quint32 count = in.count(40);
    if (!in.ok())
        return refuse("damaged");
    // The parts of the records, each from its checkpoint to the next one (the last to the table
    // of checkpoints); a part must end exactly where the next one starts.
    const quint32 parts = (count + kCheckpointFiles - 1) / kCheckpointFiles;
    const qsizetype tableSize = 8 * qsizetype(parts) + 4;
    const char *const records = in.position();
    if (data.constData() + payload - records < tableSize)
        return refuse("damaged");
    const char *const end = data.constData() + payload - tableSize;
    // One more than there are parts, so that each part ends where the next one starts and the last
    // one at the table.
    QList<const char *> starts(parts + 1);
    {
        Reader table(end, data.constData() + payload);
        for (quint32 i = 0; i < parts; ++i) {
            const quint64 at = table.number<quint64>();
            // The offset is compared before it is added to the pointer, so a wild value cannot
            // form an address outside the data.
            const char *start =
                at <= quint64(end - data.constData()) ? data.constData() + at : nullptr;
            // The first part has to start right behind the header and each later one behind its
            // predecessor. Decoding on several threads depends on this, as the parts then do not
            // overlap.
            if (!start || start < records || (i == 0 && start != records) ||
                (i > 0 && start <= starts[i - 1]))
                return refuse("damaged");
            starts[i] = start;
        }
        starts[parts] = end;
        if (table.number<quint32>() != parts || !table.ok() || !table.atEnd() ||
            (parts == 0 && records != end))
            return refuse("damaged");
    }

    const QString prefix = root + QLatin1Char('/');
    // Every recorded file stands for a parsed one; they share one empty document.
    const std::shared_ptr<const IcsDocument> document = std::make_shared<IcsDocument>();
    // Made in full size beforehand. Each part writes its own range, part 2 the entries 128 to 191,
    // so the threads need no lock and the list is not resized under them.
    QList<Entry> entries(count);
    Entry *const out = entries.data();
    std::atomic<bool> damaged{false};
    const auto decodePart = [&](qsizetype part) {
        const qsizetype first = part * kCheckpointFiles;
        const qsizetype last = std::min<qsizetype>(count, first + kCheckpointFiles);
        // A reader for each part, bounded by the next start, so damage in one part cannot lead
        // into another.
        Reader reader(starts[part], starts[part + 1]);
        for (qsizetype i = first; i < last; ++i) {
            // The flag merely lets other parts stop early, so relaxed order is enough here. The
            // result is judged after all parts have finished.
            if (damaged.load(std::memory_order_relaxed) ||
                !reader.file(prefix, document, detail, withEvents, out[i])) {
                damaged = true;
                return;
            }
        }
        if (!reader.atEnd())
            damaged = true;
    };
    if (count < kParallelFromFiles) {
        for (quint32 part = 0; part < parts; ++part)
            decodePart(part);
    } else {
        QList<qsizetype> indexes(parts);
        std::iota(indexes.begin(), indexes.end(), 0);
        const MemoryTuning::WholeThreadHeaps wholeHeaps;
        QtConcurrent::blockingMap(decodePool(), indexes, decodePart);
    }
    if (damaged)
        return refuse("damaged");
    return entries;
}

std::optional<QList<IndexFile::Entry>> IndexFile::load(const QString &root, bool withPartialFiles,
                                                       Detail detail, const ReadOptions &options)
{
    const QString path = pathFor(root);
    // The index grows with the store (about 500 bytes a task): it is read under the bound of
    // the program's own files, not under that of a calendar item.
    QString error;
    const auto content = AtomicFile::readOwnFile(path, &error);
    if (!content) {
        // No index at all is the normal first run and stays silent. The test for a symbolic link
        // catches one that points nowhere, which exists() reports as missing.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            qCWarning(lcCalstore,
                      "calstore: the index “%s” is not used (%s); the store is read again",
                      qPrintable(path), qPrintable(error));
        return std::nullopt;
    }
    QString why;
    auto entries = parse(content->data, root, &why, detail, options);
    if (!entries) {
        qCWarning(lcCalstore, "calstore: the index “%s” is not used (%s); the store is read again",
                  qPrintable(path), qPrintable(why));
        return entries;
    }
    // A file changed shortly before the index was written might have changed once more without its
    // stamp showing it. Records from that window are not trusted, and their files have to be read
    // again.
    const qint64 trustedBefore = content->stamp.modifiedNs - kRacyWindowNs;
    const auto untrusted = [withPartialFiles](const Entry &entry, qint64 before) {
        return entry.file->stamp.modifiedNs >= before || (!withPartialFiles && !entry.whole);
    };
    // Done before the journal is laid over, because its records have a later bound of their own
    // and must not be measured by the index's time.
    entries->removeIf([&](const Entry &entry) { return untrusted(entry, trustedBefore); });
    const QString journalPath = journalPathFor(root);
    const auto journalContent = AtomicFile::readOwnFile(journalPath);
    if (!journalContent)
        return entries;
    // Needs the index's data as well: its checksum and reading key decide whether the journal
    // belongs to it.
    auto journal = parseJournal(journalContent->data, content->data, root, &why, detail, options);
    if (!journal) {
        // A journal of an index written since is left from a race between writers; any other
        // is worth a line.
        if (why != QLatin1String("of another index"))
            qCWarning(lcCalstore, "calstore: the journal “%s” is not used (%s)",
                      qPrintable(journalPath), qPrintable(why));
        return entries;
    }
    // A record the journal holds but that cannot be trusted still stands in for the index's
    // older one: that path is dropped.
    const qint64 journalTrustedBefore = journalContent->stamp.modifiedNs - kRacyWindowNs;
    // Runs backwards, so removing a record does not shift those still to be looked at.
    for (qsizetype i = journal->records.size() - 1; i >= 0; --i) {
        if (untrusted(journal->records[i], journalTrustedBefore)) {
            journal->dropped.append(journal->records[i].path);
            journal->records.removeAt(i);
        }
    }
    applyJournal(*entries, *std::move(journal));
    return entries;
}

void IndexFile::save(const QString &root, const IndexState &state, const ReadOptions &options)
{
    save(root, entriesOf(state), options);
}

void IndexFile::save(const QString &root, const QList<Entry> &entries, const ReadOptions &options)
{
    const QString path = pathFor(root);
    QString error;
    // Only once the new index is in place is the journal removed. If that fails or another process
    // reads in between, the journal names the old checksum and is ignored.
    if (!replaceCacheFile(path, serialize(root, entries, options), &error))
        qCWarning(lcCalstore, "calstore: cannot write the index “%s”: %s", qPrintable(path),
                  qPrintable(error));
    else
        QFile::remove(journalPathFor(root)); // of the index replaced
}

bool IndexFile::update(const QString &root, const QList<Update> &files, const ReadOptions &options)
{
    const auto content = AtomicFile::readOwnFile(pathFor(root));
    // Without a readable index there is nothing to update, and the caller learns it from the
    // false.
    return content && update(root, files, *content, options);
}

bool IndexFile::update(const QString &root, const QList<Update> &files, const FileContent &stored,
                       const ReadOptions &options)
{
    const QString path = pathFor(root);
    const FileContent *const content = &stored;
    const qint64 trustedBefore = content->stamp.modifiedNs - kRacyWindowNs;
    const QString journalPath = journalPathFor(root);
    const auto journalContent = AtomicFile::readOwnFile(journalPath);
    // A missing journal becomes an empty one, which serializeJournal() and serializeOver() both
    // take as none.
    const QByteArray journal = journalContent ? journalContent->data : QByteArray();
    const qint64 journalTrustedBefore =
        journalContent ? journalContent->stamp.modifiedNs - kRacyWindowNs : 0;
    const auto next = serializeJournal(content->data, journal, root, files, trustedBefore,
                                       journalTrustedBefore, options);
    // False means that the stored data cannot be built upon: damaged, of another root or version,
    // or written under another reading key. A failed write further down gives a warning and still
    // returns true.
    if (!next)
        return false;
    QString error;
    if (next->size() <= kJournalMaxBytes) {
        if (!replaceCacheFile(journalPath, *next, &error))
            qCWarning(lcCalstore, "calstore: cannot write the journal “%s”: %s",
                      qPrintable(journalPath), qPrintable(error));
        return true;
    }
    // The journal has grown: folded into a new index, which it then no longer applies to.
    const auto data = serializeOver(content->data, journal, root, files, trustedBefore,
                                    journalTrustedBefore, options);
    if (!data)
        return false;
    if (!replaceCacheFile(path, *data, &error))
        qCWarning(lcCalstore, "calstore: cannot write the index “%s”: %s", qPrintable(path),
                  qPrintable(error));
    else
        QFile::remove(journalPath);
    return true;
}

// Looks at the header alone and does not compute the checksum, so it costs little even for a large
// index. A true result says whose index it is, not that its records are undamaged.
bool IndexFile::isIndexOf(QByteArrayView data, const QString &root, const ReadOptions &options)
{
    if (data.size() < kMagic.size() + 4 + kChecksumSize || !data.startsWith(kMagic))
        return false;
    quint32 version = 0;
    std::memcpy(&version, data.data() + kMagic.size(), sizeof version);
    if (qFromBigEndian(version) != kVersion)
        return false;
    Reader in(data.data() + kMagic.size() + 4, data.data() + data.size() - kChecksumSize);
    return in.string() == root && in.bytes() == readingKey(options) && in.ok();
}

// Does the work of serializeJournal() without the index's data: its checksum is enough to name it.
// Since the stored paths are not known here, the caller lists the vanished files in `gone`.
bool IndexFile::updateJournal(const QString &root, const QList<Update> &files, QByteArrayView index,
                              const QStringList &gone, const ReadOptions &options)
{
    if (index.size() != kChecksumSize)
        return false;
    const QString journalPath = journalPathFor(root);
    const auto journalContent = AtomicFile::read(journalPath);
    // The current journal counts only when it is one of the same index (one of an index that
    // has been replaced since is nobody's).
    const QByteArray key = readingKey(options);
    std::optional<StoredJournal> current;
    qint64 journalTrustedBefore = 0;
    if (journalContent) {
        const char *why = nullptr;
        // The expected key is passed directly, where the other overload takes it from the index's
        // data.
        current = storedJournal(journalBody(journalContent->data, index, key, root, &why),
                                journalContent->stamp.modifiedNs - kRacyWindowNs);
        journalTrustedBefore = journalContent->stamp.modifiedNs - kRacyWindowNs;
    }
    QByteArray data;
    data.reserve(4096 + (journalContent ? journalContent->data.size() : 0));
    Writer out(data);
    data += kJournalMagic;
    const quint32 version = qToBigEndian(kVersion);
    data.append(reinterpret_cast<const char *>(&version), sizeof version);
    data += index;
    out.string(root);
    out.bytes(key);
    // Zero for now, patched when the records have been counted.
    const qsizetype countAt = data.size();
    out.number(quint32(0));
    quint32 count = 0;
    // Each path goes in once, as a record or as dropped.
    QSet<QByteArray> named;
    named.reserve(files.size() / 8 + 16);
    QList<QByteArray> dropped;
    const auto drop = [&](QByteArray path) { dropped.append(std::move(path)); };
    for (const Update &update : files) {
        if (!update.file) {
            // Recorded by the index as it stands, unless the current journal says otherwise:
            // its record is copied when it stands for the file as it is and was trusted when
            // it was written; a path it dropped stays dropped.
            if (!current)
                continue;
            const QByteArray path = update.path.toUtf8();
            const auto laid = current->records.constFind(QByteArrayView(path));
            if (laid != current->records.cend()) {
                named.insert(path);
                if (sameStamp(laid->stamp, update.stamp) &&
                    laid->stamp.modifiedNs < journalTrustedBefore) {
                    data.append(laid->begin, laid->end - laid->begin);
                    ++count;
                } else {
                    drop(path);
                }
            } else if (current->dropped.contains(QByteArrayView(path))) {
                named.insert(path);
                drop(path);
            }
            continue;
        }
        QByteArray path = update.path.toUtf8();
        // The first mention of a path wins. parseJournal() refuses a journal that names one twice,
        // so this keeps the whole journal readable.
        if (named.contains(path))
            continue;
        named.insert(path);
        const Entry entry{update.path, update.file};
        if (writable(entry)) {
            writeEntry(out, entry);
            ++count;
        } else {
            // No record can be written, but the index may have an older one, so the path is
            // dropped to be sure. Dropping a path the index does not hold changes nothing.
            drop(std::move(path));
        }
    }
    for (const QString &path : gone) {
        QByteArray bytes = path.toUtf8();
        if (!named.contains(bytes)) {
            named.insert(bytes);
            drop(std::move(bytes));
        }
    }
    // What the current journal says of paths no update names: its records are of files gone
    // (the updates name every file there is), and what it dropped the index may still hold.
    if (current) {
        // Without this a record of the index that the old journal had replaced would come back,
        // since the new journal takes the place of the old one completely.
        for (auto it = current->records.cbegin(); it != current->records.cend(); ++it) {
            if (!named.contains(it.key().toByteArray())) {
                named.insert(it.key().toByteArray());
                drop(it.key().toByteArray());
            }
        }
        for (const QByteArrayView path : std::as_const(current->dropped)) {
            if (!named.contains(path.toByteArray())) {
                named.insert(path.toByteArray());
                drop(path.toByteArray());
            }
        }
    }
    std::sort(dropped.begin(), dropped.end());
    const quint32 little = qToLittleEndian(count);
    std::memcpy(data.data() + countAt, &little, sizeof little);
    out.number(quint32(dropped.size()));
    for (const QByteArray &path : std::as_const(dropped))
        out.bytes(path);
    data += checksum(data);
    // Nothing has been written yet, so the old journal is still in place. The false tells the
    // caller that a journal will not do.
    if (data.size() > kJournalMaxBytes)
        return false;
    QString error;
    if (!replaceCacheFile(journalPath, data, &error))
        qCWarning(lcCalstore, "calstore: cannot write the journal “%s”: %s",
                  qPrintable(journalPath), qPrintable(error));
    return true;
}

// Writes the data beside its target and renames it into place. `error` must not be null, as each
// failure writes its reason there.
bool IndexFile::replaceCacheFile(const QString &path, const QByteArray &data, QString *error)
{
    if (!Paths::ensureFolder(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("cannot make its folder");
        return false;
    }
    // A program that ended in the middle of a save left its temporary file; a save takes
    // seconds at most, so one untouched for minutes is nobody's.
    const QFileInfo target(path);
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-600);
    // The pattern has six wildcards, as many as the template further down has places to fill. The
    // target's name in front keeps the temporary files of other roots, and those of the journal,
    // out of it.
    const QFileInfoList left = target.dir().entryInfoList(
        {target.fileName() + QStringLiteral(".??????.tmp")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &temporary : left) {
        if (temporary.lastModified() < stale)
            QFile::remove(temporary.filePath());
    }
    // A fresh temporary file renamed over the old one: a reader sees one whole version, and two
    // connections writing at once leave the last complete one. It is a cache guarded by its
    // checksum, so it is not flushed to disk (a file lost in a crash is rebuilt).
    QTemporaryFile file(path + QStringLiteral(".XXXXXX.tmp"));
    // After the rename the file is no longer temporary, so the object must not delete anything
    // when it goes. The failure paths therefore remove it themselves.
    file.setAutoRemove(false);
    // A short write or a failed flush, as on a full disk, must not replace a good file, so the
    // rename is not reached then.
    if (!file.open() || file.write(data) != data.size() || !file.flush()) {
        *error = file.errorString();
        file.remove();
        return false;
    }
    file.close();
    // POSIX rename() replaces an existing target in one step, whereas QFile::rename() refuses when
    // the target exists. Both names lie in the same folder, so the move stays within one file
    // system.
    if (::rename(QFile::encodeName(file.fileName()).constData(),
                 QFile::encodeName(path).constData()) != 0) {
        *error = qt_error_string(errno);
        file.remove();
        return false;
    }
    return true;
}

} // namespace jv::calstore
