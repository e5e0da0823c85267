// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <memory>
#include <mutex>
#include <optional>

namespace jv {

// Formats and reads dates for one configuration, over ICU: date and time styles (optionally
// with relative day names such as "Today"), a fixed pattern ("HH:mm"), or a localised pattern
// made from a template ("MMMMd, EEE"). The last of setDateStyle/setTimeStyle, setDateFormat
// and setLocalizedDateFormatFromTemplate decides which of the three applies.
//
// Defaults are taken when the formatter is made: the default QLocale, the system time zone,
// the Gregorian calendar, no styles. The ICU objects are built on first use and kept until the
// configuration changes. string() and dateFromString() may be called from several threads at
// once; configure a formatter before sharing it.
//
// Patterns from ICU's locale data put a plain space where ICU 72 has U+202F (narrow no-break
// space, before AM/PM in English): shown texts then match Qt's own, and typed or stored text
// with an ordinary space reads back.
class DateFormatter
{
public:
    enum class Style { None, Short, Medium, Long, Full };
    enum class Calendar { Gregorian, Locale };

    DateFormatter();
    ~DateFormatter();
    DateFormatter(const DateFormatter &other);
    DateFormatter &operator=(const DateFormatter &other);
    DateFormatter(DateFormatter &&other) noexcept;
    DateFormatter &operator=(DateFormatter &&other) noexcept;

    // Fixed formats for stored texts and file names: locale "en_US_POSIX", Gregorian.
    static DateFormatter posix(const QString &pattern);
    static DateFormatter withStyles(Style dateStyle, Style timeStyle, bool relative = false);
    static DateFormatter fromTemplate(const QString &skeleton);

    // The localised pattern ICU's pattern generator makes of a skeleton for a locale
    // (en_US "MMMMd, EEE" gives "EEE, MMMM d"); empty when ICU cannot make one.
    static QString patternFromTemplate(const QString &skeleton, const QString &locale,
                                       Calendar calendar = Calendar::Gregorian);

    // A locale name as QLocale::name() gives it ("de_DE"), or "en_US_POSIX".
    void setLocale(const QString &name);
    QString locale() const { return m_locale; }
    void setTimeZone(const QTimeZone &zone);
    QTimeZone timeZone() const { return QTimeZone(m_zoneId); }
    void setCalendar(Calendar calendar);
    Calendar calendar() const { return m_calendar; }

    void setDateStyle(Style style);
    Style dateStyle() const { return m_dateStyle; }
    void setTimeStyle(Style style);
    Style timeStyle() const { return m_timeStyle; }
    // Day names in place of the date for the days that have one in the locale (yesterday,
    // today, tomorrow; some locales also the day before and after), judged by jv::Clock.
    // Applies to styles only.
    void setDoesRelativeDateFormatting(bool on);
    bool doesRelativeDateFormatting() const { return m_relative; }

    void setDateFormat(const QString &pattern);
    void setLocalizedDateFormatFromTemplate(const QString &skeleton);
    // The pattern in effect (for styles: the one used for days without a relative name).
    QString dateFormat() const;

    // Empty for an invalid date or when both styles are none.
    QString string(const QDateTime &dateTime) const;
    // The moment the whole text names (surrounding white space aside), or nothing. Fields the
    // pattern lacks take ICU's defaults (1970-01-01, 00:00), so "HH:mm" gives a time of day on
    // that day. A local time the clocks skip reads as the same time after the change.
    std::optional<QDateTime> dateFromString(const QString &text) const;

private:
    enum class Mode { Styles, Pattern, Template };
    struct Engine;

    Engine &engine() const; // with m_mutex held

    QString m_locale;
    QByteArray m_zoneId;
    Calendar m_calendar = Calendar::Gregorian;
    Mode m_mode = Mode::Styles;
    Style m_dateStyle = Style::None;
    Style m_timeStyle = Style::None;
    bool m_relative = false;
    QString m_pattern; // the fixed pattern or the template

    mutable std::mutex m_mutex;
    mutable std::unique_ptr<Engine> m_engine;
};

} // namespace jv
