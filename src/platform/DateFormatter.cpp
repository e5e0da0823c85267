// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DateFormatter.h"

#include "platform/Clock.h"

#include <QLocale>

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/udat.h>

#include <array>
#include <climits>
#include <map>
#include <string>

namespace jv {

namespace {

// A read-only ICU view of the QString's UTF-16 data; the QString must outlive it.
icu::UnicodeString icuView(const QString &text)
{
    return icu::UnicodeString(false, reinterpret_cast<const char16_t *>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

icu::Locale icuLocale(const QString &name, DateFormatter::Calendar calendar)
{
    // Qt reports its default locale as "C"; that and an empty name both map to ICU's POSIX locale.
    const QByteArray id =
        name.isEmpty() || name == QLatin1String("C") ? QByteArray("en_US_POSIX") : name.toLatin1();
    icu::Locale locale(id.constData());
    // The keyword overrides the calendar the locale would choose by itself: th_TH defaults to the
    // Buddhist calendar, where 2024 is written 2567.
    if (calendar == DateFormatter::Calendar::Gregorian) {
        UErrorCode status = U_ZERO_ERROR;
        locale.setKeywordValue("calendar", "gregorian", status);
    }
    return locale;
}

// ICU 72 puts U+202F before AM/PM; Qt's own texts and what people type have a plain space.
void plainSpaces(icu::UnicodeString &pattern)
{
    // One UTF-16 unit replaces one, so the length stays the same and offsets found before the call
    // still hold. engine() depends on this for dateStart.
    pattern.findAndReplace(icu::UnicodeString(static_cast<char16_t>(0x202F)),
                           icu::UnicodeString(static_cast<char16_t>(0x20)));
}

icu::DateFormat::EStyle icuStyle(DateFormatter::Style style)
{
    switch (style) {
    case DateFormatter::Style::None:
        return icu::DateFormat::kNone;
    case DateFormatter::Style::Short:
        return icu::DateFormat::kShort;
    case DateFormatter::Style::Medium:
        return icu::DateFormat::kMedium;
    case DateFormatter::Style::Long:
        return icu::DateFormat::kLong;
    case DateFormatter::Style::Full:
        return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

// Returns an empty pattern for a null format or a failed read; engine() takes an empty pattern to
// mean that there is nothing to format with.
icu::UnicodeString patternOf(const icu::DateFormat *format)
{
    icu::UnicodeString pattern;
    if (auto *simple = dynamic_cast<const icu::SimpleDateFormat *>(format)) {
        simple->toPattern(pattern);
    } else if (format) {
        // ICU's relative formats are no SimpleDateFormat; the C API gives their pattern.
        const auto *handle = reinterpret_cast<const UDateFormat *>(format);
        UErrorCode status = U_ZERO_ERROR;
        // With no buffer this call just measures the pattern, and it reports a buffer overflow
        // through status. Without the reset below, the second call would see that error and do
        // nothing.
        const int32_t length = udat_toPattern(handle, false, nullptr, 0, &status);
        if (length > 0) {
            status = U_ZERO_ERROR;
            // getBuffer(length) opens the string for direct writing, and it is unusable until
            // releaseBuffer() closes it. Closing with 0 after a failure leaves the pattern empty.
            udat_toPattern(handle, false, pattern.getBuffer(length), length, &status);
            pattern.releaseBuffer(U_SUCCESS(status) ? length : 0);
        }
    }
    return pattern;
}

icu::UnicodeString stylePattern(DateFormatter::Style dateStyle, DateFormatter::Style timeStyle,
                                const icu::Locale &locale, bool relative = false)
{
    auto date = icuStyle(dateStyle);
    // kRelative is a flag bit combined with a real date style. kNone is -1, with every bit already
    // set, so the flag would have no effect there; engine() asks for relative patterns only when a
    // date style is set.
    if (relative)
        date = static_cast<icu::DateFormat::EStyle>(date | icu::DateFormat::kRelative);
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(date, icuStyle(timeStyle), locale));
    return patternOf(format.get());
}

// Pattern generators take about a millisecond to make, so there is one per locale for the
// process, used under a lock (their lookups are not const).
class PatternGenerators
{
public:
    static PatternGenerators &instance()
    {
        static PatternGenerators generators;
        return generators;
    }

    // Gives an empty pattern when the locale has no generator or the lookup fails. The lock covers
    // the lookup as well as the map, so callers on different threads take turns.
    icu::UnicodeString bestPattern(const icu::Locale &locale, const icu::UnicodeString &skeleton)
    {
        std::lock_guard lock(m_mutex);
        icu::UnicodeString pattern;
        if (icu::DateTimePatternGenerator *generator = find(locale)) {
            UErrorCode status = U_ZERO_ERROR;
            pattern = generator->getBestPattern(skeleton, status);
            if (U_FAILURE(status))
                pattern.remove();
        }
        plainSpaces(pattern);
        return pattern;
    }

private:
    // Call with m_mutex held. A generator that could not be made leaves a null slot, so the next
    // call for that locale tries again.
    icu::DateTimePatternGenerator *find(const icu::Locale &locale)
    {
        // getName() includes keywords, so a locale with calendar=gregorian gets a generator of its
        // own beside the plain one.
        auto &slot = m_generators[locale.getName()];
        if (!slot) {
            UErrorCode status = U_ZERO_ERROR;
            slot.reset(icu::DateTimePatternGenerator::createInstance(locale, status));
            if (U_FAILURE(status))
                slot.reset();
        }
        return slot.get();
    }

    std::mutex m_mutex;
    std::map<std::string, std::unique_ptr<icu::DateTimePatternGenerator>> m_generators;
};

// The locale's names of the days around today, for offsets -2 .. 2; empty where the locale
// has none (English has no word for the day after tomorrow).
struct DayNames
{
    std::array<icu::UnicodeString, 5> plain;
    std::array<icu::UnicodeString, 5> capitalised;
};

// Builds both sets of words on the first request for a locale and shares them afterwards. The
// result is const and shared, so engines can read it without taking this lock.
std::shared_ptr<const DayNames> dayNames(const icu::Locale &locale)
{
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const DayNames>> cache;
    std::lock_guard lock(mutex);
    // getBaseName() leaves out keywords, so both calendar settings of a locale share one entry.
    auto &slot = cache[locale.getBaseName()];
    if (slot)
        return slot;

    auto names = std::make_shared<DayNames>();
    // The order fixes the meaning of the index: entry i is the day at offset i - 2, so 0 is two
    // days ago, 2 is today and 4 is two days ahead. string() indexes with the same rule.
    const std::array<UDateDirection, 5> directions = {UDAT_DIRECTION_LAST_2, UDAT_DIRECTION_LAST,
                                                      UDAT_DIRECTION_THIS, UDAT_DIRECTION_NEXT,
                                                      UDAT_DIRECTION_NEXT_2};
    const std::array<UDisplayContext, 2> contexts = {
        UDISPCTX_CAPITALIZATION_NONE, UDISPCTX_CAPITALIZATION_FOR_BEGINNING_OF_SENTENCE};
    for (UDisplayContext context : contexts) {
        UErrorCode status = U_ZERO_ERROR;
        icu::RelativeDateTimeFormatter formatter(locale, nullptr, UDAT_STYLE_LONG, context, status);
        auto &target = context == UDISPCTX_CAPITALIZATION_NONE ? names->plain : names->capitalised;
        for (size_t i = 0; i < directions.size() && U_SUCCESS(status); ++i) {
            // Each word has its own status, so one that fails is left blank without stopping the
            // rest. string() shows the date itself for a blank word.
            UErrorCode wordStatus = U_ZERO_ERROR;
            formatter.format(directions[i], UDAT_ABSOLUTE_DAY, target[i], wordStatus);
            if (U_FAILURE(wordStatus))
                target[i].remove();
        }
    }
    slot = std::move(names);
    return slot;
}

// Tries ICU's own zone first, then a fixed offset taken from Qt, then the host's zone. The caller
// owns the result.
std::unique_ptr<icu::TimeZone> icuTimeZone(const QByteArray &id)
{
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(
        icu::UnicodeString::fromUTF8(icu::StringPiece(id.constData(), int32_t(id.size())))));
    // createTimeZone() does not return null for an id it can't resolve but gives the "unknown"
    // zone, which behaves like GMT, so the result has to be compared with it.
    if (zone && *zone != icu::TimeZone::getUnknown())
        return zone;
    // A zone Qt knows but ICU does not (an offset such as "UTC+05:30"): its present offset.
    const QTimeZone qtZone(id);
    if (qtZone.isValid()) {
        const int offset = qtZone.offsetFromUtc(Clock::currentDateTime());
        // Qt counts offsets in seconds and ICU in milliseconds: "UTC+05:30" is 19800 s, passed as
        // 19800000.
        return std::make_unique<icu::SimpleTimeZone>(
            offset * 1000, icu::UnicodeString::fromUTF8(id.toStdString()));
    }
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::detectHostTimeZone());
}

// Letters in a pattern are field codes, so a word must be quoted to appear as itself. Inner
// apostrophes are doubled before the outer quotes go on, or those would be doubled too:
// aujourd'hui becomes 'aujourd''hui'.
icu::UnicodeString quotedLiteral(icu::UnicodeString text)
{
    text.findAndReplace(icu::UnicodeString(u"'"), icu::UnicodeString(u"''"));
    text.insert(0, u'\'');
    text.append(u'\'');
    return text;
}

} // namespace

// Everything derived from the formatter's settings. engine() builds it on first use and the
// setters discard it, so it matches the settings in force. string() changes relativeFormat and
// relativeOffset although it is const, which is why readers hold m_mutex too.
struct DateFormatter::Engine
{
    std::unique_ptr<icu::SimpleDateFormat> format; // none: nothing to format or read
    icu::UnicodeString pattern;

    // Relative day names (styles with a date style only).
    bool relative = false;
    std::shared_ptr<const DayNames> dayNames;
    int32_t dateStart = -1; // where the date part sits in pattern; -1: no day names with time
    int32_t dateLength = 0;
    bool dateOnly = false; // the day name stands alone
    // A clone of format whose date part is replaced by a day name; made the first time string()
    // needs one.
    std::unique_ptr<icu::SimpleDateFormat> relativeFormat;
    // INT_MIN lies outside the offsets -2 .. 2 that have names, so it can't match a real day.
    int relativeOffset = INT_MIN; // the day whose pattern relativeFormat holds
};

// Locale and zone are read once, here; a later change of the defaults does not reach an existing
// formatter.
DateFormatter::DateFormatter()
    : m_locale(QLocale().name())
    , m_zoneId(QTimeZone::systemTimeZoneId())
{}

DateFormatter::~DateFormatter() = default;

// Copies the settings but not the engine: an engine is changed under its owner's mutex, so the
// copy builds its own on first use.
DateFormatter::DateFormatter(const DateFormatter &other)
    : m_locale(other.m_locale)
    , m_zoneId(other.m_zoneId)
    , m_calendar(other.m_calendar)
    , m_mode(other.m_mode)
    , m_dateStyle(other.m_dateStyle)
    , m_timeStyle(other.m_timeStyle)
    , m_relative(other.m_relative)
    , m_pattern(other.m_pattern)
{}

DateFormatter &DateFormatter::operator=(const DateFormatter &other)
{
    if (this == &other)
        return *this;
    std::lock_guard lock(m_mutex);
    m_locale = other.m_locale;
    m_zoneId = other.m_zoneId;
    m_calendar = other.m_calendar;
    m_mode = other.m_mode;
    m_dateStyle = other.m_dateStyle;
    m_timeStyle = other.m_timeStyle;
    m_relative = other.m_relative;
    m_pattern = other.m_pattern;
    // The old engine was built from the settings just overwritten.
    m_engine.reset();
    return *this;
}

// The engine can move along because the settings it was built from move with it. The mutex is not
// moved; the new object has its own.
DateFormatter::DateFormatter(DateFormatter &&other) noexcept
    : m_locale(std::move(other.m_locale))
    , m_zoneId(std::move(other.m_zoneId))
    , m_calendar(other.m_calendar)
    , m_mode(other.m_mode)
    , m_dateStyle(other.m_dateStyle)
    , m_timeStyle(other.m_timeStyle)
    , m_relative(other.m_relative)
    , m_pattern(std::move(other.m_pattern))
    , m_engine(std::move(other.m_engine))
{}

DateFormatter &DateFormatter::operator=(DateFormatter &&other) noexcept
{
    if (this == &other)
        return *this;
    m_locale = std::move(other.m_locale);
    m_zoneId = std::move(other.m_zoneId);
    m_calendar = other.m_calendar;
    m_mode = other.m_mode;
    m_dateStyle = other.m_dateStyle;
    m_timeStyle = other.m_timeStyle;
    m_relative = other.m_relative;
    m_pattern = std::move(other.m_pattern);
    m_engine = std::move(other.m_engine);
    return *this;
}

// The fixed locale keeps month names and digits independent of the user's language. The time zone
// is still the system's unless setTimeZone() changes it.
DateFormatter DateFormatter::posix(const QString &pattern)
{
    DateFormatter formatter;
    formatter.setLocale(QStringLiteral("en_US_POSIX"));
    formatter.setDateFormat(pattern);
    return formatter;
}

DateFormatter DateFormatter::withStyles(Style dateStyle, Style timeStyle, bool relative)
{
    DateFormatter formatter;
    formatter.setDateStyle(dateStyle);
    formatter.setTimeStyle(timeStyle);
    formatter.setDoesRelativeDateFormatting(relative);
    return formatter;
}

DateFormatter DateFormatter::fromTemplate(const QString &skeleton)
{
    DateFormatter formatter;
    formatter.setLocalizedDateFormatFromTemplate(skeleton);
    return formatter;
}

// A skeleton names the wanted fields, not their order: "yMMMd" gives "MMM d, y" for en_US and "d
// MMM y" for en_GB. An empty skeleton or a failed lookup gives an empty string.
QString DateFormatter::patternFromTemplate(const QString &skeleton, const QString &locale,
                                           Calendar calendar)
{
    if (skeleton.isEmpty())
        return {};
    return fromIcu(
        PatternGenerators::instance().bestPattern(icuLocale(locale, calendar), icuView(skeleton)));
}

void DateFormatter::setLocale(const QString &name)
{
    std::lock_guard lock(m_mutex);
    m_locale = name.isEmpty() ? QLocale().name() : name;
    m_engine.reset();
}

void DateFormatter::setTimeZone(const QTimeZone &zone)
{
    std::lock_guard lock(m_mutex);
    // Just the id is kept; engine() turns it into an ICU zone and dateFromString() into a Qt one.
    m_zoneId = zone.isValid() ? zone.id() : QTimeZone::systemTimeZoneId();
    m_engine.reset();
}

void DateFormatter::setCalendar(Calendar calendar)
{
    std::lock_guard lock(m_mutex);
    m_calendar = calendar;
    m_engine.reset();
}

void DateFormatter::setDateStyle(Style style)
{
    std::lock_guard lock(m_mutex);
    // Setting either style leaves pattern or template mode, so among the style, pattern and
    // template setters the last call decides.
    m_mode = Mode::Styles;
    m_dateStyle = style;
    m_engine.reset();
}

void DateFormatter::setTimeStyle(Style style)
{
    std::lock_guard lock(m_mutex);
    m_mode = Mode::Styles;
    m_timeStyle = style;
    m_engine.reset();
}

// Leaves the mode alone: engine() looks at this flag in styles mode only, and there only with a
// date style set.
void DateFormatter::setDoesRelativeDateFormatting(bool on)
{
    std::lock_guard lock(m_mutex);
    m_relative = on;
    m_engine.reset();
}

void DateFormatter::setDateFormat(const QString &pattern)
{
    std::lock_guard lock(m_mutex);
    m_mode = Mode::Pattern;
    m_pattern = pattern;
    m_engine.reset();
}

// The skeleton shares m_pattern with setDateFormat(), and m_mode tells which it is. It is resolved
// in engine(), so a later setLocale() gives the new locale's pattern for the same fields.
void DateFormatter::setLocalizedDateFormatFromTemplate(const QString &skeleton)
{
    std::lock_guard lock(m_mutex);
    m_mode = Mode::Template;
    m_pattern = skeleton;
    m_engine.reset();
}

// Call with m_mutex held, and use the reference under that same lock, since a setter destroys the
// engine. The format may be null even though the engine exists, so callers check it.
DateFormatter::Engine &DateFormatter::engine() const
{
    if (m_engine)
        return *m_engine;

    auto engine = std::make_unique<Engine>();
    const icu::Locale locale = icuLocale(m_locale, m_calendar);
    switch (m_mode) {
    case Mode::Pattern:
        engine->pattern = icuView(m_pattern); // assignment copies the characters
        break;
    case Mode::Template:
        if (!m_pattern.isEmpty())
            engine->pattern = PatternGenerators::instance().bestPattern(locale, icuView(m_pattern));
        break;
    case Mode::Styles:
        // With both styles None the pattern stays empty and no format is made, so string() gives
        // an empty text.
        if (m_dateStyle == Style::None && m_timeStyle == Style::None)
            break;
        if (!m_relative || m_dateStyle == Style::None) {
            engine->pattern = stylePattern(m_dateStyle, m_timeStyle, locale);
            plainSpaces(engine->pattern);
            break;
        }
        // ICU's relative style gives the pattern for days without a name (joined with the
        // locale's plain glue, not the "at" form of the long styles); a day with a name swaps
        // the date part of it for the name. ICU's own relative formatting cannot be used: it
        // judges "today" by the wall clock.
        engine->relative = true;
        engine->dayNames = dayNames(locale);
        engine->dateOnly = m_timeStyle == Style::None;
        engine->pattern = stylePattern(m_dateStyle, m_timeStyle, locale, true);
        {
            // Finds the date part by searching the joined pattern for the date-only one: "MMM d,
            // y" in "MMM d, y, h:mm a" gives start 0 and length 8. If it isn't there, indexOf()
            // gives -1 and texts with a time keep the full date. Both patterns are searched before
            // plainSpaces(), so their spaces agree.
            const icu::UnicodeString datePattern = stylePattern(m_dateStyle, Style::None, locale);
            engine->dateStart = datePattern.isEmpty() ? -1 : engine->pattern.indexOf(datePattern);
            engine->dateLength = datePattern.length();
        }
        plainSpaces(engine->pattern); // keeps every index
        break;
    }

    if (!engine->pattern.isEmpty()) {
        UErrorCode status = U_ZERO_ERROR;
        auto format = std::make_unique<icu::SimpleDateFormat>(engine->pattern, locale, status);
        // A pattern ICU rejects leaves format null, while dateFormat() still returns the pattern
        // text.
        if (U_SUCCESS(status)) {
            // Strict like the platform's formatters: "25:00" or "2026-13-01" read as nothing.
            format->setLenient(false);
            // The format takes ownership of the zone, hence release().
            format->adoptTimeZone(icuTimeZone(m_zoneId).release());
            // Two-digit years fall in the hundred years that begin 80 years before the clock's
            // time. With the clock in 2026 the range starts in 1946, so "50" reads as 1950 and
            // "30" as 2030.
            const QDateTime century = Clock::currentDateTime().addYears(-80);
            format->set2DigitYearStart(static_cast<UDate>(century.toMSecsSinceEpoch()), status);
            engine->format = std::move(format);
        }
    }
    // Stored even without a format, so an empty or rejected pattern isn't worked out again on each
    // call.
    m_engine = std::move(engine);
    return *m_engine;
}

// In relative mode this is the pattern with the date fields, not the one with a day name put in.
QString DateFormatter::dateFormat() const
{
    std::lock_guard lock(m_mutex);
    return fromIcu(engine().pattern);
}

QString DateFormatter::string(const QDateTime &dateTime) const
{
    if (!dateTime.isValid())
        return {};
    std::lock_guard lock(m_mutex);
    Engine &e = engine();
    if (!e.format)
        return {};
    const auto when = static_cast<UDate>(dateTime.toMSecsSinceEpoch());

    if (e.relative) {
        UErrorCode status = U_ZERO_ERROR;
        // The clone carries the format's time zone, so days are counted in that zone, and moving
        // it to other times leaves the format's own calendar untouched.
        std::unique_ptr<icu::Calendar> calendar(e.format->getCalendar()->clone());
        calendar->setTime(when, status);
        const int32_t day = calendar->get(UCAL_JULIAN_DAY, status);
        calendar->setTime(static_cast<UDate>(Clock::currentDateTime().toMSecsSinceEpoch()), status);
        const int32_t today = calendar->get(UCAL_JULIAN_DAY, status);
        // The Julian day number changes at local midnight, so this counts calendar days, not spans
        // of 24 hours: at 23:50, a time twenty minutes ahead has offset 1 and is "tomorrow".
        const int offset = day - today;
        if (U_SUCCESS(status) && offset >= -2 && offset <= 2) {
            const auto index = static_cast<size_t>(offset + 2);
            const icu::UnicodeString &capitalised = e.dayNames->capitalised[index];
            // With no time to show, the name is the whole text and no pattern is needed.
            if (!capitalised.isEmpty() && e.dateOnly)
                return fromIcu(capitalised);
            if (!capitalised.isEmpty() && e.dateStart >= 0) {
                // The pattern depends on the offset alone, so a run of times on the same day
                // reuses it.
                if (!e.relativeFormat || e.relativeOffset != offset) {
                    // Capitalised only at the start of the text, as ICU does.
                    const icu::UnicodeString &word =
                        e.dateStart == 0 ? capitalised : e.dayNames->plain[index];
                    icu::UnicodeString pattern = e.pattern;
                    // For yesterday in English, "MMM d, y, h:mm a" with start 0 and length 8
                    // becomes "'Yesterday', h:mm a", which prints as "Yesterday, 3:05 PM".
                    pattern.replace(e.dateStart, e.dateLength, quotedLiteral(word));
                    // Cloning keeps the locale and time zone of the main format; later days just
                    // swap the pattern.
                    if (!e.relativeFormat)
                        e.relativeFormat.reset(e.format->clone());
                    e.relativeFormat->applyPattern(pattern);
                    e.relativeOffset = offset;
                }
                icu::UnicodeString text;
                e.relativeFormat->format(when, text);
                return fromIcu(text);
            }
        }
    }

    // Reached for days without a name, for a date part that was not found, and when the calendar
    // reported an error.
    icu::UnicodeString text;
    e.format->format(when, text);
    return fromIcu(text);
}

// Reads with the engine's plain format even in relative mode, so day names written by string() are
// not understood. Surrounding blanks are ignored.
std::optional<QDateTime> DateFormatter::dateFromString(const QString &text) const
{
    // Kept in a variable because input below is a view of its characters.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const icu::UnicodeString input = icuView(trimmed);
    const auto parseWhole = [&input](const icu::SimpleDateFormat &format) -> std::optional<UDate> {
        icu::ParsePosition position(0);
        const UDate when = format.parse(input, position);
        // parse() stops quietly at the first character it can't use, so the end position must be
        // checked too: "2026-01-02x" read as yyyy-MM-dd stops at 10 of 11 and is refused.
        if (position.getErrorIndex() >= 0 || position.getIndex() != input.length())
            return std::nullopt;
        return when;
    };

    std::optional<UDate> when;
    QByteArray zoneId;
    {
        std::lock_guard lock(m_mutex);
        // Copied while locked, so the zone used for the result is the one the text was read with,
        // even if a setter runs after the lock is released.
        zoneId = m_zoneId;
        Engine &e = engine();
        if (!e.format)
            return std::nullopt;
        when = parseWhole(*e.format);
        if (!when) {
            // A strict calendar refuses a local time that the clocks skip (02:30 on the day
            // summer time starts, or midnight in zones that change at midnight). When every
            // field is in range, as a reading in UTC shows, take it as the time after the
            // change, like the lenient calendar does.
            std::unique_ptr<icu::SimpleDateFormat> probe(e.format->clone());
            // GMT has no clock changes, so a strict reading there fails only for the text itself:
            // "02:30" passes, "25:00" is still refused.
            probe->adoptTimeZone(icu::TimeZone::getGMT()->clone());
            if (parseWhole(*probe)) {
                probe->setTimeZone(e.format->getTimeZone());
                // Where clocks jump from 02:00 to 03:00, the lenient calendar reads 02:30 as
                // 03:30.
                probe->setCalendarLenient(true);
                when = parseWhole(*probe);
            }
        }
    }
    if (!when)
        return std::nullopt;

    const auto msecs = static_cast<qint64>(*when);
    const QTimeZone zone(zoneId);
    // The system zone gives an ordinary local-time QDateTime; another valid zone is attached to
    // the result explicitly. The moment is the same either way.
    if (zoneId == QTimeZone::systemTimeZoneId() || !zone.isValid())
        return QDateTime::fromMSecsSinceEpoch(msecs);
    return QDateTime::fromMSecsSinceEpoch(msecs, zone);
}

} // namespace jv
