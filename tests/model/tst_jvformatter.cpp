// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/JVFormatter.h"
#include "platform/Clock.h"
#include "platform/DateFormatter.h"

using namespace jv;

namespace {

using Member = const DateFormatter &(JVFormatter::*)() const;

// Sunday 3 January 2021, 10:30 in Berlin.
QDateTime sample()
{
    // The single-digit day and month show up padding, 1/3/21 in en_US but 03.01.21 in de_DE, and
    // the 7 seconds set the medium time 10:30:07 apart from the short time 10:30.
    return QDateTime(QDate(2021, 1, 3), QTime(10, 30, 7));
}

} // namespace

// Qt Test stores column values through the meta-type system, so the pointer to member needs this
// before addColumn and QFETCH can use it. The macro specialises a Qt template and therefore stands
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Member)

class TestJVFormatter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before durationString, matched by the _data suffix, and calls that slot
    // once per row. The rows sit around the change from m:ss to h:mm:ss: 3599 is 59 * 60 + 59 and
    // gives 59:59, while 3600 gives 1:00:00.
    void durationString_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0:00";
        QTest::newRow("59 s") << qint64(59) << "0:59";
        QTest::newRow("61 s") << qint64(61) << "1:01";
        QTest::newRow("10 min") << qint64(600) << "10:00";
        QTest::newRow("just below an hour") << qint64(3599) << "59:59";
        QTest::newRow("one hour") << qint64(3600) << "1:00:00";
        // 3725 is 3600 + 2 * 60 + 5. Minutes take two digits only once an hour stands before them.
        QTest::newRow("minutes padded") << qint64(3725) << "1:02:05";
        QTest::newRow("two hours") << qint64(7205) << "2:00:05";
        // Hours are not carried into days: 133141 seconds stay 36:59:01.
        QTest::newRow("long") << qint64(36 * 3600 + 59 * 60 + 1) << "36:59:01";
    }

    void durationString()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(JVFormatter::durationString(seconds), text);
    }

    // Stored times and file dates are the same under every locale.
    void fixedFormats_data()
    {
        QTest::addColumn<QString>("locale");
        // ar_EG is here because its own digits are not ASCII; the expected texts have ASCII digits
        // for each of the three locales.
        for (const char *name : {"en_US", "de_DE", "ar_EG"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void fixedFormats()
    {
        QFETCH(QString, locale);
        // The braces matter: with round brackets this line would declare a function taking a
        // QLocale.
        const JVFormatter formatter{QLocale(locale)};
        // An hour past 12 proves the 24-hour form, and the values below ten show the padding: the
        // day is 04 in a file name but plain 4 from dayNumberFormatter.
        const QDateTime evening(QDate(2021, 11, 4), QTime(21, 5, 9));
        QCOMPARE(formatter.hourTimeFormatter().string(evening), QStringLiteral("21:05"));
        QCOMPARE(formatter.hourTimeFormatter().string(QDateTime(QDate(2021, 11, 4), QTime(9, 0))),
                 QStringLiteral("09:00"));
        QCOMPARE(formatter.fileNameDateFormatter().string(evening), QStringLiteral("20211104"));
        QCOMPARE(formatter.fileNameDateTimeFormatter().string(evening),
                 QStringLiteral("20211104_210509"));
        QCOMPARE(formatter.dayNumberFormatter().string(evening), QStringLiteral("4"));
        QCOMPARE(formatter.monthNumberDateFormatter().string(evening), QStringLiteral("11"));
        QCOMPARE(formatter.yearNumberDateFormatter().string(evening), QStringLiteral("2021"));

        // The same formatter also reads. The text holds no date, so just the time of the result is
        // compared.
        const std::optional<QDateTime> read =
            formatter.hourTimeFormatter().dateFromString(QStringLiteral("07:30"));
        QVERIFY(read);
        QCOMPARE(read->time(), QTime(7, 30));
    }

    void localisedFormats_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Member>("member");
        QTest::addColumn<QString>("text");
        // One call adds two rows, for example "month en_US" and "month de_DE". The typed parameter
        // turns the address of each method into exactly the Member type that the column expects.
        auto rows = [](const char *name, Member member, const char *english, const char *german) {
            QTest::addRow("%s en_US", name) << "en_US" << member << QString::fromUtf8(english);
            QTest::addRow("%s de_DE", name) << "de_DE" << member << QString::fromUtf8(german);
        };
        rows("medium date", &JVFormatter::dateFormatter, "Jan 3, 2021", "03.01.2021");
        rows("full date", &JVFormatter::longDateFormatter, "Sunday, January 3, 2021",
             "Sonntag, 3. Januar 2021");
        rows("short date", &JVFormatter::dateOnlyFormatter, "1/3/21", "03.01.21");
        rows("short date and time", &JVFormatter::dateTimeFormatter, "1/3/21, 10:30 AM",
             "03.01.21, 10:30");
        rows("medium date, short time", &JVFormatter::dateTimeMediumFormatter,
             "Jan 3, 2021, 10:30 AM", "03.01.2021, 10:30");
        rows("short time", &JVFormatter::timeFormatter, "10:30 AM", "10:30");
        rows("medium time", &JVFormatter::timeLongFormatter, "10:30:07 AM", "10:30:07");
        // In German the weekday on its own is "So" without a point, whereas the one-line formats
        // below write "So.".
        rows("weekday", &JVFormatter::weekdayFormatter, "Sun", "So");
        rows("weekday long", &JVFormatter::weekdayLongFormatter, "Sunday", "Sonntag");
        rows("full day", &JVFormatter::fullDayFormatter, "January 3, 2021", "3. Januar 2021");
        // In English this text equals that of the medium date; the German row is what tells the
        // two formatters apart.
        rows("full day mid", &JVFormatter::fullDayFormatterMid, "Jan 3, 2021", "3. Jan. 2021");
        rows("one line", &JVFormatter::todayOneLineDateFormatter, "Sun, January 3",
             "So., 3. Januar");
        rows("one line with year", &JVFormatter::todayOneLineYearAfterDateFormatter,
             "Sun, January 3, 2021", "So., 3. Januar 2021");
        rows("month", &JVFormatter::monthDateFormatter, "January 2021", "Januar 2021");
        rows("year", &JVFormatter::yearDateFormatter, "2021", "2021");
        rows("day", &JVFormatter::dayDateFormatter, "January 3", "3. Januar");
        rows("month only", &JVFormatter::monthOnlyDateFormatter, "January", "Januar");
    }

    void localisedFormats()
    {
        QFETCH(QString, locale);
        QFETCH(Member, member);
        QFETCH(QString, text);
        const JVFormatter formatter{QLocale(locale)};
        // The brackets around formatter.*member are required, because a call binds tighter than
        // the .* operator.
        QCOMPARE((formatter.*member)().string(sample()), text);
    }

    // The days column counts from 3 January 2021. Offsets -1, 0 and 1 give names; 5 leads to 8
    // January and falls back to the short date, 1/8/21.
    void relativeDayNames_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("dateOnly");
        QTest::addColumn<QString>("dateTime");
        QTest::newRow("en today") << "en_US" << 0 << "Today"
                                  << "Today, 10:30 AM";
        QTest::newRow("en tomorrow") << "en_US" << 1 << "Tomorrow"
                                     << "Tomorrow, 10:30 AM";
        QTest::newRow("en yesterday") << "en_US" << -1 << "Yesterday"
                                      << "Yesterday, 10:30 AM";
        QTest::newRow("en later") << "en_US" << 5 << "1/8/21"
                                  << "1/8/21, 10:30 AM";
        QTest::newRow("de today") << "de_DE" << 0 << "Heute"
                                  << "Heute, 10:30";
        QTest::newRow("de tomorrow") << "de_DE" << 1 << "Morgen"
                                     << "Morgen, 10:30";
        QTest::newRow("de later") << "de_DE" << 5 << "08.01.21"
                                  << "08.01.21, 10:30";
    }

    void relativeDayNames()
    {
        QFETCH(QString, locale);
        QFETCH(int, days);
        QFETCH(QString, dateOnly);
        QFETCH(QString, dateTime);
        // Day names depend on the current date, so it is fixed to the sample day. Its time, 08:15,
        // differs from the sample's 10:30, so "Today" must come from the day and not from an equal
        // moment.
        ScopedManualClock clock(QDateTime(QDate(2021, 1, 3), QTime(8, 15)));
        const JVFormatter formatter{QLocale(locale)};
        const QDateTime date = sample().addDays(days);
        QCOMPARE(formatter.dateOnlyRelativeFormatter().string(date), dateOnly);
        QCOMPARE(formatter.dateTimeRelativeFormatter().string(date), dateTime);
    }

    void membersAreBuiltOnceAndShared()
    {
        const JVFormatter formatter{QLocale(QStringLiteral("en_US"))};
        // The addresses are compared, not the contents: a second call must hand out the same
        // object.
        QCOMPARE(&formatter.dateFormatter(), &formatter.dateFormatter());
        // These two have the same date format and still must be separate objects.
        QVERIFY(&formatter.weekdayFormatter() != &formatter.weekdayDateFormatter());
        QCOMPARE(formatter.weekdayFormatter().dateFormat(),
                 formatter.weekdayDateFormatter().dateFormat());
        QCOMPARE(&JVFormatter::shared(), &JVFormatter::shared());
        QCOMPARE(JVFormatter::shared().locale(), QLocale());
    }

    // The hour may have one digit, the minute must have two, and 24:00 is refused. An invalid
    // QTime marks the rows that must not be read.
    void storedTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("time"); // invalid: not a time
        QTest::newRow("two digits") << "09:00" << QTime(9, 0);
        QTest::newRow("one-digit hour") << "9:00" << QTime(9, 0);
        QTest::newRow("evening") << "21:05" << QTime(21, 5);
        QTest::newRow("hour 24") << "24:00" << QTime();
        QTest::newRow("minute 60") << "10:60" << QTime();
        QTest::newRow("one-digit minute") << "10:5" << QTime();
        QTest::newRow("point") << "9.00" << QTime();
        QTest::newRow("empty") << "" << QTime();
    }

    void storedTimes()
    {
        QFETCH(QString, text);
        QFETCH(QTime, time);
        // A refused text gives no value, which becomes an invalid QTime here and so equals the one
        // in the row.
        QCOMPARE(JVFormatter::timeFromHourString(text).value_or(QTime()), time);
        // Writing is checked for readable rows only. The text need not come back unchanged: "9:00"
        // is read as nine o'clock, written as "09:00" and read again as the same time.
        if (time.isValid()) {
            const QString written = JVFormatter::hourTimeString(time);
            QCOMPARE(written.size(), 5);
            QCOMPARE(JVFormatter::timeFromHourString(written), std::optional<QTime>(time));
        }
    }

    // Where valid is false, the 0.0 in the number column is a filler that is not compared.
    void posixNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<bool>("valid");
        QTest::newRow("decimal") << "0.250" << 0.25 << true;
        QTest::newRow("integer") << "1" << 1.0 << true;
        QTest::newRow("negative with spaces") << " -2.5 " << -2.5 << true;
        QTest::newRow("comma is no separator") << "0,5" << 0.0 << false;
        QTest::newRow("letters") << "x" << 0.0 << false;
        QTest::newRow("not a number") << "nan" << 0.0 << false;
        QTest::newRow("empty") << "" << 0.0 << false;
    }

    void posixNumbers()
    {
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(bool, valid);
        const std::optional<double> read =
            JVFormatter::shared().numberFormatter().numberFromString(text);
        QCOMPARE(read.has_value(), valid);
        if (valid)
            QCOMPARE(*read, number);
    }
};

JV_TEST_MAIN(TestJVFormatter)
#include "tst_jvformatter.moc"
