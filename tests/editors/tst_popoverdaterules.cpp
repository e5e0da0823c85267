// SPDX-License-Identifier: GPL-3.0-or-later

// The formats of the date and time editors, without a display.

#include "editors/PopoverDateRules.h"
#include "testmain/TestMain.h"

using namespace jv;

// Checks the conversion of date patterns to Qt's format letters, and that time formats show hours
// and minutes but no seconds. The first two tests are table-driven, one run per row of their _data
// function; the last one goes through the default locale, which it swaps and puts back.
class TestPopoverDateRules : public QObject
{
    Q_OBJECT

private slots:
    // Hours and minutes only, whatever the locale's short format holds.
    // The formatter's date patterns as a date editor writes them.
    void editorFormat_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("format");
        QTest::newRow("US short") << "M/d/yy"
                                  << "M/d/yy";
        // Qt formats know only "yy" and "yyyy" for years, so a single "y" must become "yyyy"; "yy"
        // passes unchanged.
        QTest::newRow("British short") << "dd/MM/y"
                                       << "dd/MM/yyyy";
        QTest::newRow("German short") << "dd.MM.yy"
                                      << "dd.MM.yy";
        QTest::newRow("ISO") << "y-MM-dd"
                             << "yyyy-MM-dd";
        QTest::newRow("month name") << "d MMM y"
                                    << "d MMM yyyy";
        // Text in quotes is copied as it is; the "d" in 'de' must not turn into a day.
        QTest::newRow("quoted words") << "d 'de' MMMM 'de' y"
                                      << "d 'de' MMMM 'de' yyyy";
        // The weekday "EEE" is written "ddd" in Qt; the literal dots stay.
        QTest::newRow("weekday") << "EEE d.M."
                                 << "ddd d.M.";
        QTest::newRow("twelve-hour time") << "h:mm a"
                                          << "h:mm AP";
        // A letter without a counterpart is quoted, so the editor shows it as plain text.
        QTest::newRow("an unknown letter stays text") << "d G"
                                                      << "d 'G'";
    }
    void editorFormat()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, format);
        QCOMPARE(PopoverDateRules::editorFormat(pattern), format);
    }

    void timeFormatHasNoSeconds_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
        QTest::newRow("fi_FI") << QLocale(QLocale::Finnish, QLocale::Finland);
        QTest::newRow("ja_JP") << QLocale(QLocale::Japanese, QLocale::Japan);
    }

    void timeFormatHasNoSeconds()
    {
        QFETCH(QLocale, locale);
        const QString format = PopoverDateRules::timeFormat(locale);
        QVERIFY2(!format.contains(QLatin1Char('s')), qPrintable(format));
        QVERIFY2(format.contains(QLatin1Char('m')), qPrintable(format));
        // Either "h" or "H" will do, as locales differ in 12 and 24 hour clocks.
        QVERIFY2(format.contains(QLatin1Char('h'), Qt::CaseInsensitive), qPrintable(format));
        // 13:45:30 shows its hour and minute, never its seconds.
        const QString shown = locale.toString(QTime(13, 45, 30), format);
        // The parts 13, 45 and 30 differ, so a "30" in the text could only come from the seconds.
        QVERIFY2(shown.contains(QStringLiteral("45")) && !shown.contains(QStringLiteral("30")),
                 qPrintable(shown));
    }

    void theCLocaleReadsHoursAndMinutes()
    {
        QCOMPARE(PopoverDateRules::timeFormat(QLocale::c()), QStringLiteral("HH:mm"));
        // displayFormat() is given no locale, so the test changes the process-wide default; this
        // copy holds the old one for putting it back.
        const QLocale before;
        QLocale::setDefault(QLocale::c());
        QVERIFY(!PopoverDateRules::displayFormat(PopoverDateRules::Elements::DateAndTime)
                     .contains(QLatin1Char('s')));
        QLocale::setDefault(before);
    }
};

JV_TEST_MAIN(TestPopoverDateRules)
#include "tst_popoverdaterules.moc"
