// SPDX-License-Identifier: GPL-3.0-or-later

#include "JVFormatter.h"

#include "platform/DateFormatter.h"

#include <QRegularExpression>

#include <array>

namespace jv {

namespace {

using Style = DateFormatter::Style;

// Provides shared date formatters, plus conversions between text and numbers, durations or times
// of day. Each enumerator is an index into both the configuration table and the array of
// formatters. An accessor locks the mutex, has its formatter built from the table row on first
// use, and returns a reference to the stored object. The conversions use none of these formatters
// and give the same text in every locale.
enum Member : std::size_t {
    Date,
    LongDate,
    DateTimeRelative,
    DateTime,
    DateTimeMedium,
    DateOnly,
    DateOnlyRelative,
    HourTime,
    Time,
    TimeLong,
    Weekday,
    WeekdayLong,
    DayNumber,
    FullDay,
    FullDayMid,
    FileNameDate,
    FileNameDateTime,
    TodayOneLine,
    TodayOneLineYearAfter,
    WeekdayDate,
    MonthNumber,
    YearNumber,
    MonthDate,
    YearDate,
    DayDate,
    MonthOnly,
    // Stays last, as it sizes both arrays. A row missing from the table still compiles, but the
    // rows after the gap shift and the last member gets a formatter without date or time style.
    MemberCount
};

// One table row. `kind` tells which of the other fields are read: the styles and `relative`, or
// `pattern`.
struct Configuration
{
    enum Kind { Styles, Template, Fixed } kind;
    Style dateStyle = Style::None;
    Style timeStyle = Style::None;
    bool relative = false;
    const char *pattern = nullptr; // template or fixed format
};

constexpr Configuration styles(Style date, Style time, bool relative = false)
{
    return {Configuration::Styles, date, time, relative, nullptr};
}

// The pattern names the wanted parts; their order and punctuation come from the locale.
constexpr Configuration fromTemplate(const char *skeleton)
{
    return {Configuration::Template, Style::None, Style::None, false, skeleton};
}

// The pattern is used exactly as written, whatever the user's locale, as file names need.
constexpr Configuration fixed(const char *pattern)
{
    return {Configuration::Fixed, Style::None, Style::None, false, pattern};
}

// In the order of `Member`.
constexpr std::array<Configuration, MemberCount> kConfigurations = {
    styles(Style::Medium, Style::None),
    styles(Style::Full, Style::None),
    styles(Style::Short, Style::Short, true),
    styles(Style::Short, Style::Short),
    styles(Style::Medium, Style::Short),
    styles(Style::Short, Style::None),
    styles(Style::Short, Style::None, true),
    fixed("HH:mm"),
    styles(Style::None, Style::Short),
    styles(Style::None, Style::Medium),
    fromTemplate("EEE"),
    fromTemplate("EEEE"),
    fixed("d"),
    fromTemplate("yyyyMMMMd"),
    fromTemplate("yyyyMMMd"),
    fixed("yyyyMMdd"),
    fixed("yyyyMMdd_HHmmss"),
    fromTemplate("MMMMd, EEE"),
    fromTemplate("MMMMdyyyy, EEE"),
    fromTemplate("EEE"),
    fixed("M"),
    fixed("yyyy"),
    fromTemplate("yyyyMMMM"),
    fromTemplate("yyyy"),
    fromTemplate("MMMMd"),
    fromTemplate("MMMM"),
};

DateFormatter makeFormatter(const Configuration &config, const QLocale &locale)
{
    // Leaves before the locale is set, so fixed patterns stay independent of it.
    if (config.kind == Configuration::Fixed)
        return DateFormatter::posix(QString::fromLatin1(config.pattern));
    DateFormatter formatter;
    formatter.setLocale(locale.name());
    if (config.kind == Configuration::Template) {
        formatter.setLocalizedDateFormatFromTemplate(QString::fromLatin1(config.pattern));
    } else {
        formatter.setDateStyle(config.dateStyle);
        formatter.setTimeStyle(config.timeStyle);
        formatter.setDoesRelativeDateFormatting(config.relative);
    }
    return formatter;
}

} // namespace

// Keeps the formatters out of the header and builds each one only when it is first asked for.
struct JVFormatter::Members
{
    std::array<std::optional<DateFormatter>, MemberCount> dates;
    PosixNumberFormatter number;

    // Call it with the formatter's mutex held, since it may fill the slot. The locale matters only
    // on the first call for a member. The array never moves its elements, so the reference lasts
    // as long as this object.
    const DateFormatter &get(std::size_t member, const QLocale &locale)
    {
        std::optional<DateFormatter> &slot = dates[member];
        if (!slot)
            slot = makeFormatter(kConfigurations[member], locale);
        return *slot;
    }
};

std::optional<double> PosixNumberFormatter::numberFromString(const QString &text) const
{
    // Accepts "5.", ".5" and "-1e3"; refuses empty text, "1,5" and words such as "inf" or "nan",
    // which the conversion might otherwise take as numbers.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    // Text can fit the pattern and still be no usable number: "1e999" overflows a double.
    if (!ok)
        return std::nullopt;
    return value;
}

QString PosixNumberFormatter::stringFromNumber(double value) const
{
    // The fewest digits that read back as the same double: 0.1 gives "0.1". Very large values may
    // come out with an exponent, which `numberFromString` accepts.
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

JVFormatter &JVFormatter::shared()
{
    // Built on the first call; the language makes that initialisation thread-safe.
    static JVFormatter instance;
    return instance;
}

JVFormatter::JVFormatter(const QLocale &locale)
    : m_locale(locale)
    , m_members(std::make_unique<Members>())
{}

// Defined here because destroying the `unique_ptr` needs the complete `Members` type.
JVFormatter::~JVFormatter() = default;

// The lock covers finding or building the formatter and ends on return; using the returned
// reference happens outside it.
#define JV_FORMATTER_MEMBER(name, member)                                                          \
    const DateFormatter &JVFormatter::name() const                                                 \
    {                                                                                              \
        std::lock_guard lock(m_mutex);                                                             \
        return m_members->get(member, m_locale);                                                   \
    }

// Each line ties a public name to a table row: `hourTimeFormatter` uses `HourTime`, index 7, which
// is the fixed "HH:mm".
JV_FORMATTER_MEMBER(dateFormatter, Date)
JV_FORMATTER_MEMBER(longDateFormatter, LongDate)
JV_FORMATTER_MEMBER(dateTimeRelativeFormatter, DateTimeRelative)
JV_FORMATTER_MEMBER(dateTimeFormatter, DateTime)
JV_FORMATTER_MEMBER(dateTimeMediumFormatter, DateTimeMedium)
JV_FORMATTER_MEMBER(dateOnlyFormatter, DateOnly)
JV_FORMATTER_MEMBER(dateOnlyRelativeFormatter, DateOnlyRelative)
JV_FORMATTER_MEMBER(hourTimeFormatter, HourTime)
JV_FORMATTER_MEMBER(timeFormatter, Time)
JV_FORMATTER_MEMBER(timeLongFormatter, TimeLong)
JV_FORMATTER_MEMBER(weekdayFormatter, Weekday)
JV_FORMATTER_MEMBER(weekdayLongFormatter, WeekdayLong)
JV_FORMATTER_MEMBER(dayNumberFormatter, DayNumber)
JV_FORMATTER_MEMBER(fullDayFormatter, FullDay)
JV_FORMATTER_MEMBER(fullDayFormatterMid, FullDayMid)
JV_FORMATTER_MEMBER(fileNameDateFormatter, FileNameDate)
JV_FORMATTER_MEMBER(fileNameDateTimeFormatter, FileNameDateTime)
JV_FORMATTER_MEMBER(todayOneLineDateFormatter, TodayOneLine)
JV_FORMATTER_MEMBER(todayOneLineYearAfterDateFormatter, TodayOneLineYearAfter)
JV_FORMATTER_MEMBER(weekdayDateFormatter, WeekdayDate)
JV_FORMATTER_MEMBER(monthNumberDateFormatter, MonthNumber)
JV_FORMATTER_MEMBER(yearNumberDateFormatter, YearNumber)
JV_FORMATTER_MEMBER(monthDateFormatter, MonthDate)
JV_FORMATTER_MEMBER(yearDateFormatter, YearDate)
JV_FORMATTER_MEMBER(dayDateFormatter, DayDate)
JV_FORMATTER_MEMBER(monthOnlyDateFormatter, MonthOnly)

#undef JV_FORMATTER_MEMBER

const PosixNumberFormatter &JVFormatter::numberFormatter() const
{
    // Needs no lock: it is created with `Members` and not filled in later.
    return m_members->number;
}

// Minutes lead without padding below an hour, then hours do: 65 gives "1:05", 3599 "59:59" and
// 3725 "1:02:05". Hours are not wrapped into days, so 90000 gives "25:00:00".
QString JVFormatter::durationString(qint64 seconds)
{
    const qint64 minutes = seconds / 60;
    const qint64 secondsPart = seconds % 60;
    if (seconds < 3600)
        return QString::asprintf("%lld:%02lld", minutes, secondsPart);
    return QString::asprintf("%lld:%02lld:%02lld", seconds / 3600, minutes % 60, secondsPart);
}

QString JVFormatter::hourTimeString(const QTime &time)
{
    // An invalid time gives a null string instead of made-up digits.
    if (!time.isValid())
        return {};
    return QString::asprintf("%02d:%02d", time.hour(), time.minute());
}

std::optional<QTime> JVFormatter::timeFromHourString(const QString &text)
{
    // The minute needs two digits, the hour one or two: "7:05" is read, "7:5" is not.
    static const QRegularExpression hourMinute(QStringLiteral("^([0-9]{1,2}):([0-9]{2})$"));
    const QRegularExpressionMatch match = hourMinute.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt());
    // The pattern lets "25:00" through; it is refused here.
    if (!time.isValid())
        return std::nullopt;
    return time;
}

// `code` names the form in which `value` was written. An unknown code or a value that does not fit
// gives no time.
std::optional<QTime> JVFormatter::timeFromSmartAddCode(const QString &code, const QString &value)
{
    if (code == QLatin1String("h:m"))
        return timeFromHourString(value);
    if (code == QLatin1String("h")) {
        bool ok = false;
        const int hour = value.toInt(&ok, 10);
        return ok && hour >= 0 && hour < 24 ? std::optional<QTime>(QTime(hour, 0)) : std::nullopt;
    }
    struct Shape
    {
        // How many characters to cut from the end of the value to leave the digits.
        int dropped;
        bool withMinutes;
        const char *marker;
    };
    static const QMap<QString, Shape> shapes{
        {QStringLiteral("h:map"), {1, true, "p"}},     {QStringLiteral("h:mampm"), {2, true, "pm"}},
        {QStringLiteral("h:msampm"), {3, true, "pm"}}, {QStringLiteral("hap"), {1, false, "p"}},
        {QStringLiteral("hampm"), {2, false, "pm"}},   {QStringLiteral("hsampm"), {3, false, "pm"}},
    };
    // Tested first because `value()` would return an empty shape with a null marker for an unknown
    // code.
    if (!shapes.contains(code))
        return std::nullopt;
    const Shape shape = shapes.value(code);
    const QString rest = value.left(value.size() - shape.dropped).trimmed();
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    // Without a colon the whole rest is the hour and the minute is 0, so "7pm" under "h:mampm" is
    // 19:00.
    const QString hourText = shape.withMinutes && colon >= 0 ? rest.left(colon) : rest;
    const QString minuteText =
        shape.withMinutes && colon >= 0 ? rest.mid(colon + 1, 2) : QStringLiteral("0");
    bool hourOk = false;
    bool minuteOk = false;
    int hour = hourText.toInt(&hourOk, 10);
    const int minute = minuteText.toInt(&minuteOk, 10);
    if (!hourOk || !minuteOk)
        return std::nullopt;
    // Makes 12 count as 0 before the afternoon is added: "12am" becomes 0:00 and "12pm" 12:00.
    if (hour > 11)
        hour %= 12;
    // Looks at the uncut value, since the marker is gone from `rest`. An ending other than the
    // marker counts as morning.
    if (value.endsWith(QLatin1String(shape.marker), Qt::CaseInsensitive))
        hour += 12;
    // Catches what the number conversion lets through, such as a minute of 75.
    const QTime time(hour, minute);
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

} // namespace jv
