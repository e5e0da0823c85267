// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "platform/Clock.h"
#include "platform/DateFormatter.h"

#include <QtConcurrent>

using namespace jv;
using Style = DateFormatter::Style;

namespace {

// Tuesday 15 December 2026, 21:05:07 in the test zone (Europe/Berlin, winter time). A function,
// not a global: local times must be made after the test main has set the zone.
QDateTime evening()
{
    // The fields are chosen so that mistakes show: hour 21 separates 12-hour from 24-hour output
    // ("9:05" against "21:05"), the one-digit minute and second show zero padding, and seconds of
    // 7 separate the short time style from the medium one.
    return QDateTime(QDate(2026, 12, 15), QTime(21, 5, 7));
}

// Gives an instant that does not depend on the test zone. QDateTime compares instants with ==, so
// such a value can be checked directly against one read in Berlin or Santiago time.
QDateTime utc(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

// The locale is set after the styles, so every test that goes through here also relies on the
// styles being resolved for the locale set last, not for the default in force at construction.
DateFormatter styled(const QString &locale, Style dateStyle, Style timeStyle, bool relative)
{
    DateFormatter formatter = DateFormatter::withStyles(dateStyle, timeStyle, relative);
    formatter.setLocale(locale);
    return formatter;
}

// Restores the test main's default locale when a test changed it.
struct DefaultLocale
{
    // Changes the process-wide default, so the object must live as long as the code that depends
    // on it. A failing QCOMPARE returns from the test function early, and the destructor still
    // puts the default back for the tests that follow.
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    // Sets en_US outright instead of a saved earlier value. If two scopes were nested, the end of
    // the inner one would leave en_US in force, not the outer scope's locale.
    ~DefaultLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

} // namespace

// Qt Test runs each private slot as a test and calls a slot with the suffix _data first to fill
// the table for its namesake. The class has no fields: tests build their own formatters, and those
// that change the default locale or need a fixed "now" do so through a scoped object on the stack.
class TestDateFormatter : public QObject
{
    Q_OBJECT

private slots:
    void styles_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Style>("dateStyle");
        QTest::addColumn<Style>("timeStyle");
        QTest::addColumn<QString>("text");
        QTest::newRow("en short date") << "en_US" << Style::Short << Style::None << "12/15/26";
        QTest::newRow("en medium date")
            << "en_US" << Style::Medium << Style::None << "Dec 15, 2026";
        QTest::newRow("en long date")
            << "en_US" << Style::Long << Style::None << "December 15, 2026";
        QTest::newRow("en full date")
            << "en_US" << Style::Full << Style::None << "Tuesday, December 15, 2026";
        QTest::newRow("en short time") << "en_US" << Style::None << Style::Short << "9:05 PM";
        QTest::newRow("en medium time") << "en_US" << Style::None << Style::Medium << "9:05:07 PM";
        QTest::newRow("en short date and time")
            << "en_US" << Style::Short << Style::Short << "12/15/26, 9:05 PM";
        QTest::newRow("en medium date, short time")
            << "en_US" << Style::Medium << Style::Short << "Dec 15, 2026, 9:05 PM";
        // The glue between date and time depends on the style: the full date is joined with "at",
        // the medium and short dates above with a comma. Relative formatters differ here, see
        // relativeLongStyleKeepsPlainGlue().
        QTest::newRow("en full date, short time")
            << "en_US" << Style::Full << Style::Short << "Tuesday, December 15, 2026 at 9:05 PM";
        QTest::newRow("de short date") << "de_DE" << Style::Short << Style::None << "15.12.26";
        QTest::newRow("de medium date") << "de_DE" << Style::Medium << Style::None << "15.12.2026";
        QTest::newRow("de long date")
            << "de_DE" << Style::Long << Style::None << "15. Dezember 2026";
        QTest::newRow("de full date")
            << "de_DE" << Style::Full << Style::None << "Dienstag, 15. Dezember 2026";
        QTest::newRow("de short time") << "de_DE" << Style::None << Style::Short << "21:05";
        QTest::newRow("de short date and time")
            << "de_DE" << Style::Short << Style::Short << "15.12.26, 21:05";
        // With both styles off there is nothing to write, so a valid date must still give empty
        // text.
        QTest::newRow("no styles") << "en_US" << Style::None << Style::None << "";
    }

    void styles()
    {
        QFETCH(QString, locale);
        QFETCH(Style, dateStyle);
        QFETCH(Style, timeStyle);
        QFETCH(QString, text);
        // The formatter is not relative, so the result does not depend on the current day and no
        // manual clock is needed.
        QCOMPARE(styled(locale, dateStyle, timeStyle, false).string(evening()), text);
    }

    // ICU 72 writes U+202F before AM/PM; we show and read a plain space, as Qt does.
    void dayPeriodHasPlainSpace()
    {
        const DateFormatter time = styled("en_US", Style::None, Style::Short, false);
        // The pattern itself must hold the plain space too, not just the finished text, since
        // dateFormat() hands it to callers.
        QCOMPARE(time.dateFormat(), QStringLiteral("h:mm a"));
        // QLocale() is the default locale, en_US here, so this compares the formatter with Qt's
        // own short time and not with a literal.
        QCOMPARE(time.string(evening()),
                 QLocale().toString(evening().time(), QLocale::ShortFormat));
        // In a template "j" stands for the hour in the cycle the locale prefers, which becomes "h"
        // with a day period for en_US and "HH" for de_DE.
        QCOMPARE(DateFormatter::patternFromTemplate("jm", "en_US"), QStringLiteral("h:mm a"));
        // Reading is more tolerant than writing: the plain space, the narrow no-break space U+202F
        // and a lower-case "pm" must all read as 21:05.
        for (const QString &typed : {QStringLiteral("9:05 PM"), QStringLiteral("9:05\u202FPM"),
                                     QStringLiteral("9:05 pm")}) {
            const auto read = time.dateFromString(typed);
            QVERIFY2(read.has_value(), qPrintable(typed));
            QCOMPARE(read->time(), QTime(21, 5));
        }
    }

    void relativeDays_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Style>("timeStyle");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("text");
        const QDateTime morning(QDate(2026, 12, 15), QTime(10, 30));
        // addDays() moves the calendar day and keeps the local time of day, so each offset lands
        // on 21:05 of its day whatever "now" is.
        const auto day = [&](int offset) { return evening().addDays(offset); };
        QTest::newRow("en today") << "en_US" << Style::None << morning << day(0) << "Today";
        QTest::newRow("en tomorrow") << "en_US" << Style::None << morning << day(1) << "Tomorrow";
        QTest::newRow("en yesterday")
            << "en_US" << Style::None << morning << day(-1) << "Yesterday";
        // English has words for -1, 0 and +1 only. Outside that range the text falls back to the
        // date style, which relativeDays() fixes as Short, while German below also has words for
        // -2 and +2.
        QTest::newRow("en has no word for +2")
            << "en_US" << Style::None << morning << day(2) << "12/17/26";
        QTest::newRow("en has no word for -2")
            << "en_US" << Style::None << morning << day(-2) << "12/13/26";
        QTest::newRow("en today with time")
            << "en_US" << Style::Short << morning << day(0) << "Today, 9:05 PM";
        QTest::newRow("en other day with time")
            << "en_US" << Style::Short << morning << day(3) << "12/18/26, 9:05 PM";
        QTest::newRow("de today") << "de_DE" << Style::None << morning << day(0) << "Heute";
        QTest::newRow("de tomorrow") << "de_DE" << Style::None << morning << day(1) << "Morgen";
        QTest::newRow("de yesterday") << "de_DE" << Style::None << morning << day(-1) << "Gestern";
        QTest::newRow("de day after tomorrow")
            << "de_DE" << Style::None << morning << day(2) << "Übermorgen";
        QTest::newRow("de day before yesterday")
            << "de_DE" << Style::None << morning << day(-2) << "Vorgestern";
        QTest::newRow("de beyond the words")
            << "de_DE" << Style::None << morning << day(3) << "18.12.26";
        QTest::newRow("de tomorrow with time")
            << "de_DE" << Style::Short << morning << day(1) << "Morgen, 21:05";
        // The two moments are just 40 seconds apart, 23:59:30 and 00:00:10, but midnight lies
        // between them. Dividing the elapsed time by 24 hours would give 0 and wrongly "Today".
        QTest::newRow("calendar days, not 24 hours")
            << "en_US" << Style::None << QDateTime(QDate(2026, 12, 15), QTime(23, 59, 30))
            << QDateTime(QDate(2026, 12, 16), QTime(0, 0, 10)) << "Tomorrow";
        // From 23:30 on the 28th to 10:30 on the 29th only 10 hours pass, because the clocks skip
        // one that night. The word must come from the calendar dates and not from a count of
        // hours.
        QTest::newRow("across the spring clock change")
            << "en_US" << Style::None << QDateTime(QDate(2026, 3, 29), QTime(10, 30))
            << QDateTime(QDate(2026, 3, 28), QTime(23, 30)) << "Yesterday";
    }

    void relativeDays()
    {
        QFETCH(QString, locale);
        QFETCH(Style, timeStyle);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, date);
        QFETCH(QString, text);
        // The clock has to be in place before string() is called, because that call decides which
        // day is today.
        ScopedManualClock clock(now);
        const DateFormatter formatter = styled(locale, Style::Short, timeStyle, true);
        QCOMPARE(formatter.string(date), text);
    }

    // The words are judged at each call, so a formatter kept across midnight stays right.
    void relativeDaysFollowTheClock()
    {
        ScopedManualClock clock(QDateTime(QDate(2026, 12, 15), QTime(23, 59)));
        const DateFormatter formatter = styled("en_US", Style::Short, Style::Short, true);
        QCOMPARE(formatter.string(evening()), QStringLiteral("Today, 9:05 PM"));
        // Two minutes after 23:59 it is 00:01 on the 16th, so the same unchanged formatter must
        // now say "Yesterday".
        clock.advance(120);
        QCOMPARE(formatter.string(evening()), QStringLiteral("Yesterday, 9:05 PM"));
        // One more day makes it 00:01 on the 17th. The 15th is then two days back, English has no
        // word for that, and the short date returns.
        clock.advance(86400);
        QCOMPARE(formatter.string(evening()), QStringLiteral("12/15/26, 9:05 PM"));
    }

    // A day without a word is written as ICU's relative styles write it: the date style's plain
    // glue, not the "at" form of the non-relative long styles.
    void relativeLongStyleKeepsPlainGlue()
    {
        // Now is the 1st, 14 days before evening(), so the first check takes the path without a
        // word and the second, for 8:15 on the 1st itself, the path with one.
        ScopedManualClock clock(QDateTime(QDate(2026, 12, 1), QTime(10, 30)));
        const DateFormatter formatter = styled("en_US", Style::Full, Style::Short, true);
        QCOMPARE(formatter.string(evening()),
                 QStringLiteral("Tuesday, December 15, 2026, 9:05 PM"));
        QCOMPARE(formatter.string(QDateTime(QDate(2026, 12, 1), QTime(8, 15))),
                 QStringLiteral("Today, 8:15 AM"));
    }

    void relativeDayIsJudgedInTheFormattersZone()
    {
        // Noon in UTC is 13:00 in Berlin, the 15th in both zones. "Today" therefore stays the same
        // day when the zone is switched, and only the day of the formatted date moves.
        ScopedManualClock clock(utc(2026, 12, 15, 12, 0));
        DateFormatter formatter = styled("en_US", Style::Short, Style::None, true);
        // 00:30 on the 16th in Berlin is still the 15th in UTC.
        const QDateTime lateInUtc(QDate(2026, 12, 16), QTime(0, 30));
        QCOMPARE(formatter.string(lateInUtc), QStringLiteral("Tomorrow"));
        // The zone is changed after a text has already been made, so the setter must also take
        // effect on a formatter that is in use. In UTC the moment is 23:30 on the 15th.
        formatter.setTimeZone(QTimeZone::utc());
        QCOMPARE(formatter.string(lateInUtc), QStringLiteral("Today"));
    }

    // A skeleton names the wanted fields, not their order or punctuation. "MMMMd, EEE" puts the
    // weekday last, yet both locales write it first, and German adds the dot after the day.
    void templates_data()
    {
        QTest::addColumn<QString>("skeleton");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("one-line date en") << "MMMMd, EEE"
                                          << "en_US"
                                          << "EEE, MMMM d"
                                          << "Tue, December 15";
        QTest::newRow("one-line date de") << "MMMMd, EEE"
                                          << "de_DE"
                                          << "EEE, d. MMMM"
                                          << "Di., 15. Dezember";
        QTest::newRow("one-line date with year en") << "MMMMdyyyy, EEE"
                                                    << "en_US"
                                                    << "EEE, MMMM d, yyyy"
                                                    << "Tue, December 15, 2026";
        QTest::newRow("one-line date with year de") << "MMMMdyyyy, EEE"
                                                    << "de_DE"
                                                    << "EEE, d. MMMM yyyy"
                                                    << "Di., 15. Dezember 2026";
        QTest::newRow("hour and minute en") << "jm"
                                            << "en_US"
                                            << "h:mm a"
                                            << "9:05 PM";
        QTest::newRow("hour and minute de") << "jm"
                                            << "de_DE"
                                            << "HH:mm"
                                            << "21:05";
        QTest::newRow("short weekday en") << "EEE"
                                          << "en_US"
                                          << "ccc"
                                          << "Tue";
        // A weekday on its own uses the standalone letter "c", which matters in German: "Di"
        // alone, but "Di." inside a date as in the one-line rows above.
        QTest::newRow("short weekday de") << "EEE"
                                          << "de_DE"
                                          << "ccc"
                                          << "Di";
        QTest::newRow("long weekday de") << "EEEE"
                                         << "de_DE"
                                         << "cccc"
                                         << "Dienstag";
        QTest::newRow("full day en") << "yyyyMMMMd"
                                     << "en_US"
                                     << "MMMM d, yyyy"
                                     << "December 15, 2026";
        QTest::newRow("medium day de") << "yyyyMMMd"
                                       << "de_DE"
                                       << "d. MMM yyyy"
                                       << "15. Dez. 2026";
        QTest::newRow("month and year en") << "yyyyMMMM"
                                           << "en_US"
                                           << "MMMM yyyy"
                                           << "December 2026";
        // A month without a day likewise turns into the standalone form, "LLLL" in place of
        // "MMMM".
        QTest::newRow("month alone de") << "MMMM"
                                        << "de_DE"
                                        << "LLLL"
                                        << "Dezember";
        QTest::newRow("day title de") << "MMMMd"
                                      << "de_DE"
                                      << "d. MMMM"
                                      << "15. Dezember";
        QTest::newRow("year") << "yyyy"
                              << "de_DE"
                              << "yyyy"
                              << "2026";
    }

    void templates()
    {
        QFETCH(QString, skeleton);
        QFETCH(QString, locale);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        // The pattern is checked by two routes, the static function and a formatter that gets its
        // locale after its template. They must agree, or a preview of the pattern would not match
        // the text produced.
        QCOMPARE(DateFormatter::patternFromTemplate(skeleton, locale), pattern);
        DateFormatter formatter = DateFormatter::fromTemplate(skeleton);
        formatter.setLocale(locale);
        QCOMPARE(formatter.dateFormat(), pattern);
        QCOMPARE(formatter.string(evening()), text);
    }

    void templateFollowsTheLocale()
    {
        DateFormatter formatter = DateFormatter::fromTemplate("MMMMd, EEE");
        QCOMPARE(formatter.string(evening()), QStringLiteral("Tue, December 15"));
        // No locale was set before, so the first text came from the default en_US. The formatter
        // must keep the skeleton and not just the English pattern derived from it, otherwise
        // German text would come out in English order.
        formatter.setLocale("de_DE");
        QCOMPARE(formatter.string(evening()), QStringLiteral("Di., 15. Dezember"));
    }

    void posixFormats_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("text");
        // True only where the pattern keeps all of the moment. "HH:mm" drops the date, and
        // "yyyyMMdd" turns 09:00 into midnight, so those texts still read but give a different
        // moment.
        QTest::addColumn<bool>("roundTrip");
        const QDateTime morning(QDate(2026, 2, 5), QTime(9, 0));
        QTest::newRow("evening time") << "HH:mm" << evening() << "21:05" << false;
        QTest::newRow("nine in the morning") << "HH:mm" << morning << "09:00" << false;
        QTest::newRow("file day") << "yyyyMMdd" << morning << "20260205" << false;
        // The same text as the row above, but here the moment is midnight, which is what a day
        // without a time reads as, so the round trip is exact.
        QTest::newRow("file day at midnight")
            << "yyyyMMdd" << QDateTime(QDate(2026, 2, 5), QTime(0, 0)) << "20260205" << true;
        QTest::newRow("file day and time")
            << "yyyyMMdd_HHmmss" << evening() << "20261215_210507" << true;
        QTest::newRow("day number") << "d" << morning << "5" << false;
        QTest::newRow("month number") << "M" << morning << "2" << false;
        QTest::newRow("year number") << "yyyy" << morning << "2026" << false;
        // In July Berlin is two hours ahead of UTC, so 00:30:45 on 1 July is 22:30:45 on 30 June
        // in UTC. Both writing and reading must use the zone's summer offset or the day would be
        // wrong.
        QTest::newRow("summer time")
            << "yyyyMMdd_HHmmss" << QDateTime(QDate(2026, 7, 1), QTime(0, 30, 45))
            << "20260701_003045" << true;
    }

    // Fixed formats ignore the user's locale: ASCII digits, Gregorian, 24 hours.
    void posixFormats()
    {
        QFETCH(QString, pattern);
        QFETCH(QDateTime, moment);
        QFETCH(QString, text);
        QFETCH(bool, roundTrip);
        // Each locale could leak in its own way: Arabic (Egypt) through its digits, Thai through
        // the Buddhist calendar, which would make 2026 into 2569.
        for (const QLocale &user :
             {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Arabic, QLocale::Egypt),
              QLocale(QLocale::Thai, QLocale::Thailand)}) {
            DefaultLocale scope(user);
            const DateFormatter formatter = DateFormatter::posix(pattern);
            QCOMPARE(formatter.locale(), QStringLiteral("en_US_POSIX"));
            QCOMPARE(formatter.string(moment), text);
            const auto read = formatter.dateFromString(text);
            // Reading must succeed for every row, including those whose text has lost too much to
            // give the moment back.
            QVERIFY(read.has_value());
            if (roundTrip)
                QCOMPARE(*read, moment);
        }
    }

    void readTimeOfDay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("time");
        QTest::newRow("two digits") << "07:30" << QTime(7, 30);
        // "HH" pads when writing but accepts a single hour digit when reading. The minute is
        // stricter: badInputReadsAsNothing_data() expects "9:5" to fail.
        QTest::newRow("one-digit hour") << "9:00" << QTime(9, 0);
        QTest::newRow("afternoon") << "13:00" << QTime(13, 0);
        QTest::newRow("midnight") << "00:00" << QTime(0, 0);
        QTest::newRow("last minute") << "23:59" << QTime(23, 59);
        QTest::newRow("surrounding space") << " 19:45 " << QTime(19, 45);
    }

    void readTimeOfDay()
    {
        QFETCH(QString, text);
        QFETCH(QTime, time);
        const auto read = DateFormatter::posix("HH:mm").dateFromString(text);
        QVERIFY(read.has_value());
        // Only the time is compared, because the text carries no date and this test makes no
        // promise about which day the result falls on.
        QCOMPARE(read->toLocalTime().time(), time);
    }

    // Rows are texts that a tolerant parser could roll over or cut short, for instance 24:00 into
    // the next day or "09:00abc" into 09:00. The formatter must refuse them instead of returning a
    // plausible but wrong moment.
    void badInputReadsAsNothing_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "HH:mm"
                               << "";
        QTest::newRow("blank") << "HH:mm"
                               << "   ";
        QTest::newRow("hour 24") << "HH:mm"
                                 << "24:00";
        QTest::newRow("hour 25") << "HH:mm"
                                 << "25:00";
        QTest::newRow("minute 60") << "HH:mm"
                                   << "09:60";
        QTest::newRow("one-digit minute") << "HH:mm"
                                          << "9:5";
        QTest::newRow("no colon") << "HH:mm"
                                  << "0900";
        QTest::newRow("dot") << "HH:mm"
                             << "9.00";
        QTest::newRow("trailing text") << "HH:mm"
                                       << "09:00abc";
        QTest::newRow("letters") << "HH:mm"
                                 << "ab:cd";
        QTest::newRow("month 13") << "yyyyMMdd"
                                  << "20261315";
        // 2026 is not a leap year, so this must not roll over to 1 March. leapDayReads() is the
        // counterpart, with 2028.
        QTest::newRow("29 February of a common year") << "yyyyMMdd"
                                                      << "20260229";
        QTest::newRow("dashed day") << "yyyyMMdd"
                                    << "2026-12-15";
        QTest::newRow("wrong separator") << "yyyyMMdd_HHmmss"
                                         << "20261215-210507";
        QTest::newRow("day only for day and time") << "yyyyMMdd_HHmmss"
                                                   << "20261215";
    }

    void badInputReadsAsNothing()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        // Failure is reported as an empty optional, not as an invalid QDateTime inside a filled
        // one, so callers need to test has_value().
        QVERIFY(!DateFormatter::posix(pattern).dateFromString(text).has_value());
    }

    void leapDayReads()
    {
        const auto read = DateFormatter::posix("yyyyMMdd").dateFromString("20280229");
        QVERIFY(read.has_value());
        QCOMPARE(*read, QDateTime(QDate(2028, 2, 29), QTime(0, 0)));
    }

    // Berlin moves from 02:00 to 03:00 on the last Sunday of March 2026 (29 March) and back from
    // 03:00 to 02:00 on 25 October.
    void clockChanges()
    {
        const DateFormatter time = DateFormatter::posix("HH:mm");
        // The change happens at 01:00 UTC. 00:30 UTC is still at UTC+1 and gives 01:30, while
        // 01:30 UTC is at UTC+2 and gives 03:30, so no output falls between 02:00 and 03:00.
        QCOMPARE(time.string(utc(2026, 3, 29, 0, 30)), QStringLiteral("01:30"));
        QCOMPARE(time.string(utc(2026, 3, 29, 1, 30)), QStringLiteral("03:30"));
        // Two instants an hour apart give the same text: 00:30 UTC at UTC+2 and 01:30 UTC at UTC+1
        // are both 02:30. The text alone cannot tell them apart, so reading has to pick one.
        QCOMPARE(time.string(utc(2026, 10, 25, 0, 30)), QStringLiteral("02:30"));
        QCOMPARE(time.string(utc(2026, 10, 25, 1, 30)), QStringLiteral("02:30"));

        const DateFormatter stamp = DateFormatter::posix("yyyyMMdd_HHmmss");
        QCOMPARE(stamp.dateFromString("20260329_013000"), utc(2026, 3, 29, 0, 30));
        // 02:30 does not exist that night: it reads as the same time after the change.
        QCOMPARE(stamp.dateFromString("20260329_023000"), utc(2026, 3, 29, 1, 30));
        QCOMPARE(stamp.dateFromString("20260329_033000"), utc(2026, 3, 29, 1, 30));
        // The repeated hour reads as its second pass, after the clocks went back.
        QCOMPARE(stamp.dateFromString("20261025_023000"), utc(2026, 10, 25, 1, 30));
        // A skipped time with a field out of range stays unreadable.
        QVERIFY(!stamp.dateFromString("20260329_026000").has_value());

        // Santiago skips midnight when summer time starts: that day's file name still reads.
        DateFormatter day = DateFormatter::posix("yyyyMMdd");
        day.setTimeZone(QTimeZone("America/Santiago"));
        // Midnight at UTC-4 is 04:00 UTC, which that morning's clocks show as 01:00 at UTC-3. The
        // day reads as its first existing moment instead of failing.
        QCOMPARE(day.dateFromString("20260906"), utc(2026, 9, 6, 4, 0));
    }

    void timeZone()
    {
        DateFormatter formatter = DateFormatter::posix("yyyyMMdd_HHmmss");
        QCOMPARE(formatter.timeZone().id(), QByteArray("Europe/Berlin"));
        formatter.setTimeZone(QTimeZone("America/New_York"));
        // New York is six hours behind Berlin in December, so 21:05:07 becomes 15:05:07 on the
        // same day.
        QCOMPARE(formatter.string(evening()), QStringLiteral("20261215_150507"));
        const auto read = formatter.dateFromString("20261215_150507");
        QVERIFY(read.has_value());
        // The zone needs its own check, since the comparison of instants in the next one would
        // also pass for a result given in Berlin time.
        QCOMPARE(read->timeZone().id(), QByteArray("America/New_York"));
        QCOMPARE(*read, evening());
    }

    void calendar()
    {
        DateFormatter formatter;
        formatter.setLocale("th_TH");
        formatter.setDateFormat("yyyy");
        // Setting a Thai locale alone does not change the calendar. Gregorian stays until the
        // locale's own calendar is asked for, and the year then goes from 2026 to 2026 + 543 =
        // 2569.
        QCOMPARE(formatter.calendar(), DateFormatter::Calendar::Gregorian);
        QCOMPARE(formatter.string(evening()), QStringLiteral("2026"));
        formatter.setCalendar(DateFormatter::Calendar::Locale);
        QCOMPARE(formatter.string(evening()), QStringLiteral("2569")); // Buddhist era
    }

    void defaultsComeFromQtNotIcu()
    {
        // The scope comes before the formatter so that German is already Qt's default when the
        // formatter is created, and it outlives the formatter.
        DefaultLocale scope(QLocale(QLocale::German, QLocale::Germany));
        const DateFormatter formatter = DateFormatter::withStyles(Style::Short, Style::Short);
        QCOMPARE(formatter.locale(), QStringLiteral("de_DE"));
        QCOMPARE(formatter.timeZone().id(), QTimeZone::systemTimeZoneId());
        QCOMPARE(formatter.string(evening()), QStringLiteral("15.12.26, 21:05"));
    }

    // Styles, a fixed pattern and a template are three ways to set the same output, and the most
    // recent call wins even after text has been made with an earlier one.
    void lastSettingDecides()
    {
        DateFormatter formatter = DateFormatter::withStyles(Style::Short, Style::Short);
        QCOMPARE(formatter.dateFormat(), QStringLiteral("M/d/yy, h:mm a"));
        formatter.setDateFormat("HH:mm");
        QCOMPARE(formatter.string(evening()), QStringLiteral("21:05"));
        formatter.setLocalizedDateFormatFromTemplate("EEEE");
        QCOMPARE(formatter.string(evening()), QStringLiteral("Tuesday"));
        // Only the date style is set here, yet the time comes back too: the Short time style given
        // at construction has survived the fixed pattern and the template.
        formatter.setDateStyle(Style::Medium);
        QCOMPARE(formatter.string(evening()), QStringLiteral("Dec 15, 2026, 9:05 PM"));
    }

    void stylesReadBack()
    {
        const DateFormatter formatter = styled("de_DE", Style::Short, Style::Short, false);
        // The text has no seconds, so the result is 21:05:00 and evening(), with its 7 seconds,
        // would not match.
        QCOMPARE(formatter.dateFromString("15.12.26, 21:05"),
                 QDateTime(QDate(2026, 12, 15), QTime(21, 5)));
        // A formatter that is not relative does not understand the day words when reading, even in
        // the locale they belong to.
        QVERIFY(!formatter.dateFromString("Heute").has_value());
    }

    void invalidDateGivesEmptyText()
    {
        QCOMPARE(DateFormatter::posix("HH:mm").string(QDateTime()), QString());
        // The relative path is checked as well, because it must notice the invalid date before
        // working out a day difference from it.
        QCOMPARE(styled("en_US", Style::Short, Style::None, true).string(QDateTime()), QString());
    }

    void copiesAreIndependent()
    {
        DateFormatter original = DateFormatter::posix("HH:mm");
        QCOMPARE(original.string(evening()), QStringLiteral("21:05")); // builds its ICU objects
        DateFormatter copy = original;
        // The copy was taken from a formatter already in use. Changing its pattern must not reach
        // the original through anything they share, which the later check of the original proves.
        copy.setDateFormat("yyyy");
        QCOMPARE(copy.string(evening()), QStringLiteral("2026"));
        QCOMPARE(original.string(evening()), QStringLiteral("21:05"));
        // A moved-to formatter keeps the changed pattern. The source of the move is not used
        // again.
        DateFormatter moved = std::move(copy);
        QCOMPARE(moved.string(evening()), QStringLiteral("2026"));
    }

    void sharedBetweenThreads()
    {
        // Fixes today as the 15th for all worker threads, so the expected words depend on the
        // offset alone.
        ScopedManualClock clock(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
        const DateFormatter relative = styled("en_US", Style::Short, Style::Short, true);
        const DateFormatter stamp = DateFormatter::posix("yyyyMMdd_HHmmss");
        QList<int> offsets;
        // Cycles through the offsets -3 to 3: i = 0 gives -3, i = 6 gives 3 and i = 7 starts again
        // at -3. Neighbouring jobs thus need different texts, which would expose mixed-up results.
        for (int i = 0; i < 400; ++i)
            offsets.append(i % 7 - 3);
        // All jobs use the same two const formatters by reference, so string() and
        // dateFromString() run on one object at the same time. The call blocks until every job is
        // done, which keeps the captured references valid.
        const QList<bool> results = QtConcurrent::blockingMapped(offsets, [&](int offset) {
            const QDateTime moment = evening().addDays(offset);
            const bool named = offset >= -1 && offset <= 1;
            const QString text = relative.string(moment);
            // Named days have no slash ("Tomorrow, 9:05 PM") and the others do ("12/18/26, 9:05
            // PM"), so the slash must be present exactly when named is false. The stamp has to
            // survive a round trip, and an empty optional compares unequal. Outcomes are returned
            // as bools and judged in the test's own thread.
            return text.endsWith(QLatin1String("9:05 PM")) &&
                   text.contains(QLatin1Char('/')) != named &&
                   stamp.dateFromString(stamp.string(moment)) == moment;
        });
        QVERIFY(!results.contains(false));
    }
};

// The moc output is included after this because a Q_OBJECT class defined in a .cpp file needs its
// generated code in the same translation unit, where the class is visible.
JV_TEST_MAIN(TestDateFormatter)
#include "tst_dateformatter.moc"
