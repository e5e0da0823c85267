// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

#include <memory>
#include <mutex>
#include <optional>

namespace jv {

class DateFormatter;

// Reads numbers the way the en_US_POSIX number formatter does: a point is the decimal
// separator, no grouping, surrounding white space ignored.
class PosixNumberFormatter
{
public:
    std::optional<double> numberFromString(const QString &text) const;
    QString stringFromNumber(double value) const;
};

// The shared date formatters of the process. Each is built on its first read and then kept;
// callers format and parse with it and never change it. Style and template members follow
// the locale the holder was made for (the process default for `shared()`); the fixed members
// use en_US_POSIX and the Gregorian calendar, so stored times and file dates are the same
// under every locale.
class JVFormatter
{
public:
    static JVFormatter &shared();

    // A holder for one locale (tests, previews); `shared()` uses the default QLocale.
    explicit JVFormatter(const QLocale &locale = QLocale());
    ~JVFormatter();
    JVFormatter(const JVFormatter &) = delete;
    JVFormatter &operator=(const JVFormatter &) = delete;

    const QLocale &locale() const { return m_locale; }

    const DateFormatter &dateFormatter() const;                      // medium date
    const DateFormatter &longDateFormatter() const;                  // full date
    const DateFormatter &dateTimeRelativeFormatter() const;          // short date + time, relative
    const DateFormatter &dateTimeFormatter() const;                  // short date + short time
    const DateFormatter &dateTimeMediumFormatter() const;            // medium date + short time
    const DateFormatter &dateOnlyFormatter() const;                  // short date
    const DateFormatter &dateOnlyRelativeFormatter() const;          // short date, relative
    const DateFormatter &hourTimeFormatter() const;                  // fixed "HH:mm"
    const DateFormatter &timeFormatter() const;                      // short time
    const DateFormatter &timeLongFormatter() const;                  // medium time
    const DateFormatter &weekdayFormatter() const;                   // template "EEE"
    const DateFormatter &weekdayLongFormatter() const;               // template "EEEE"
    const DateFormatter &dayNumberFormatter() const;                 // fixed "d"
    const DateFormatter &fullDayFormatter() const;                   // template "yyyyMMMMd"
    const DateFormatter &fullDayFormatterMid() const;                // template "yyyyMMMd"
    const DateFormatter &fileNameDateFormatter() const;              // fixed "yyyyMMdd"
    const DateFormatter &fileNameDateTimeFormatter() const;          // fixed "yyyyMMdd_HHmmss"
    const DateFormatter &todayOneLineDateFormatter() const;          // template "MMMMd, EEE"
    const DateFormatter &todayOneLineYearAfterDateFormatter() const; // "MMMMdyyyy, EEE"
    const DateFormatter &weekdayDateFormatter() const;               // template "EEE"
    const DateFormatter &monthNumberDateFormatter() const;           // fixed "M"
    const DateFormatter &yearNumberDateFormatter() const;            // fixed "yyyy"
    const DateFormatter &monthDateFormatter() const;                 // template "yyyyMMMM"
    const DateFormatter &yearDateFormatter() const;                  // template "yyyy"
    const DateFormatter &dayDateFormatter() const;                   // template "MMMMd"
    const DateFormatter &monthOnlyDateFormatter() const;             // template "MMMM"
    const PosixNumberFormatter &numberFormatter() const;

    // "m:ss" below an hour, else "h:mm:ss" (3725 s is "1:02:05").
    static QString durationString(qint64 seconds);

    // Stored times of day: written as two-digit 24-hour "HH:mm" with ASCII digits; read back
    // also with a one-digit hour ("9:00"), which some stored defaults use.
    static QString hourTimeString(const QTime &time);
    static std::optional<QTime> timeFromHourString(const QString &text);
    // The time of day a Smart Add time code's matched text names: "h:m" ("14:05"), "h" ("14"),
    // and the 12-hour forms with "am"/"pm" or "a"/"p", with or without a space ("9pm",
    // "10:30 am"); none when the text does not fit the code.
    static std::optional<QTime> timeFromSmartAddCode(const QString &code, const QString &value);

private:
    struct Members;
    QLocale m_locale;
    mutable std::mutex m_mutex;
    std::unique_ptr<Members> m_members;
};

} // namespace jv
