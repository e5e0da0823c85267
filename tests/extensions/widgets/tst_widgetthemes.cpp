// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "extensions/widgets/data/WidgetFonts.h"
#include "extensions/widgets/data/WidgetFormatter.h"
#include "extensions/widgets/data/WidgetThemes.h"
#include "model/ColorStrings.h"
#include "platform/DateConversion.h"

using namespace jv;

// Makes the colour scheme a known meta-type, so that the table in themeInForce_data can hold it in
// a column and QFETCH can read it back.
Q_DECLARE_METATYPE(WidgetColorScheme)

// The themes, colours, date texts and fonts of the widgets, without a display.
class TestWidgetThemes : public QObject
{
    Q_OBJECT

    static QList<WidgetTheme> table()
    {
        // Two user themes go in as the user's part of the table. The first takes the uuid of the
        // built-in light theme, with another title and a grey text colour, so that a lookup shows
        // by its result which of the two it found. The second sets only a locale and no colour.
        return WidgetThemes::themeTable(QVariantList{
            QVariantMap{{QStringLiteral("uuid"), QStringLiteral("light")},
                        {QStringLiteral("title"), QStringLiteral("Impostor")},
                        {QStringLiteral("textColor"), QStringLiteral("{0.5, 0.5, 0.5, 1.0}")}},
            QVariantMap{{QStringLiteral("uuid"), QStringLiteral("U-mine")},
                        {QStringLiteral("title"), QStringLiteral("Mine")},
                        {QStringLiteral("locale"), QStringLiteral("de_DE")}}});
    }

private slots:
    // An empty uuid in the last column means that the lookup must give an empty theme. The rows
    // cover the rule that the dark id counts only in the dark scheme, where it replaces the theme
    // id unless it is "z".
    void themeInForce_data()
    {
        QTest::addColumn<QString>("themeId");
        QTest::addColumn<QString>("darkId");
        QTest::addColumn<WidgetColorScheme>("scheme");
        QTest::addColumn<QString>("uuid");
        QTest::newRow("light scheme, dark theme") << "dark"
                                                  << "black" << WidgetColorScheme::light << "dark";
        // With "z" as dark id nothing is replaced: the light theme stays in force although the
        // scheme is dark.
        QTest::newRow("dark scheme, dark id z") << "light"
                                                << "z" << WidgetColorScheme::dark << "light";
        // Here the dark id wins: "U-mine" is in the table, yet "black" is expected.
        QTest::newRow("dark scheme, dark id black")
            << "U-mine"
            << "black" << WidgetColorScheme::dark << "black";
        // A dark id that is not in the table gives no theme at all; the lookup does not go back to
        // the theme id, although "light" exists.
        QTest::newRow("deleted dark id") << "light"
                                         << "U-deleted" << WidgetColorScheme::dark << "";
        // As a theme id, "z" names no theme, and as dark id it puts none in its place, so the
        // result is empty.
        QTest::newRow("no theme") << "z"
                                  << "z" << WidgetColorScheme::dark << "";
        QTest::newRow("user theme") << "U-mine"
                                    << "z" << WidgetColorScheme::light << "U-mine";
    }
    void themeInForce()
    {
        QFETCH(QString, themeId);
        QFETCH(QString, darkId);
        QFETCH(WidgetColorScheme, scheme);
        QFETCH(QString, uuid);
        const WidgetTheme theme = WidgetThemes::themeDictionary(table(), themeId, darkId, scheme);
        QCOMPARE(theme.value(QStringLiteral("uuid")), uuid);
        // The uuid alone cannot tell an empty theme from one that merely lacks a uuid, so
        // emptiness is compared as well.
        QCOMPARE(theme.isEmpty(), uuid.isEmpty());
    }

    void darkBlackIsBlack()
    {
        // The theme id is "light" here, so a black background can come only from the replacement
        // by the dark id.
        const WidgetTheme black = WidgetThemes::themeDictionary(
            table(), QStringLiteral("light"), QStringLiteral("black"), WidgetColorScheme::dark);
        QCOMPARE(WidgetThemes::backgroundColor(black, WidgetColorScheme::dark), QColor(0, 0, 0));
        // A deleted dark theme falls back to the asset colours, not to the light theme.
        const WidgetTheme none = WidgetThemes::themeDictionary(
            table(), QStringLiteral("light"), QStringLiteral("U-deleted"), WidgetColorScheme::dark);
        // The empty theme has no background of its own, so the colour must equal the named asset
        // colour for the same scheme.
        QCOMPARE(WidgetThemes::backgroundColor(none, WidgetColorScheme::dark),
                 WidgetThemes::assetColor(QStringLiteral("WidgetBackgroundColor"),
                                          WidgetColorScheme::dark));
    }

    void aUserThemeNamedLightIsNeverFound()
    {
        // The table holds "light" twice, and the built-in one must win: its title is "Light", not
        // "Impostor", and its text is black, not the grey of the user's entry.
        const WidgetTheme light = WidgetThemes::lookup(table(), QStringLiteral("light"));
        QCOMPARE(light.value(QStringLiteral("title")), QStringLiteral("Light"));
        QCOMPARE(WidgetThemes::textColor(light, WidgetColorScheme::light), QColor(0, 0, 0));
    }

    void weekdayColors_data()
    {
        // Weekdays count from 1 for Sunday to 7 for Saturday, which makes Tuesday 3. This differs
        // from QDate::dayOfWeek(), where Monday is 1.
        QTest::addColumn<int>("weekday");
        QTest::addColumn<QColor>("expected");
        const QColor text = ColorStrings::colorFromString(QStringLiteral("{1.0, 1.0, 1.0, 1.0}"));
        QTest::newRow("Sunday") << 1
                                << ColorStrings::colorFromString(
                                       QStringLiteral("{1.0, 0.19, 0.043, 1.0}"));
        QTest::newRow("Tuesday is the calendar text") << 3 << text;
        QTest::newRow("Saturday") << 7
                                  << ColorStrings::colorFromString(
                                         QStringLiteral("{0.11, 0.506, 0.933, 1.0}"));
        // A number outside 1 to 7 takes the ordinary text colour, like a working day, and does not
        // index past the end.
        QTest::newRow("out of range") << 9 << text;
    }
    void weekdayColors()
    {
        QFETCH(int, weekday);
        QFETCH(QColor, expected);
        // The dark theme is asked in the light scheme, so the white expected for Tuesday has to
        // come from the theme and not from the scheme.
        QCOMPARE(WidgetThemes::weekdayColor(WidgetThemes::builtInThemeDark(), weekday,
                                            WidgetColorScheme::light),
                 expected);
    }

    void overdue_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<bool>("overdue");
        // All rows are built around 10:30 on 16 March: an hour less gives 09:30, which is overdue,
        // and an hour more gives 11:30, which is not. An all-day task of that day is due at 00:00,
        // before the reference, yet is not overdue, because all-day dates are compared by day.
        const QDateTime reference(QDate(2026, 3, 16), QTime(10, 30));
        for (const char *locale : {"en_US", "de_DE"}) {
            const QString name = QString::fromLatin1(locale);
            QTest::addRow("%s timed earlier today", locale)
                << name << false << reference.addSecs(-3600) << true;
            QTest::addRow("%s timed later today", locale)
                << name << false << reference.addSecs(3600) << false;
            QTest::addRow("%s all-day today", locale)
                << name << true << QDateTime(QDate(2026, 3, 16), QTime(0, 0)) << false;
            QTest::addRow("%s all-day yesterday", locale)
                << name << true << QDateTime(QDate(2026, 3, 15), QTime(0, 0)) << true;
        }
    }
    // The date text is the row's own, in any language ("Heute" as well as "Today"): only dates
    // decide.
    void overdue()
    {
        QFETCH(QString, locale);
        QFETCH(bool, allDay);
        QFETCH(QDateTime, due);
        QFETCH(bool, overdue);
        const QString text =
            locale == QLatin1String("de_DE") ? QStringLiteral("Heute") : QStringLiteral("Today");
        // This must stay the same moment as the reference in overdue_data, since the expected
        // results were worked out from it.
        const QDateTime reference(QDate(2026, 3, 16), QTime(10, 30));
        QCOMPARE(WidgetThemes::isOverdue(true, toReferenceSeconds(due), allDay, text, reference),
                 overdue);
        // With the first argument false nothing is overdue, not even a date that has passed.
        QVERIFY(!WidgetThemes::isOverdue(false, toReferenceSeconds(due), allDay, text, reference));
        // A row without a date text is not marked overdue either, whatever its date says.
        QVERIFY(
            !WidgetThemes::isOverdue(true, toReferenceSeconds(due), allDay, QString(), reference));
        const WidgetTheme light = WidgetThemes::builtInThemeLight();
        // The title takes the theme's overdue colour or its black text colour, as the flag says.
        QCOMPARE(WidgetThemes::titleColor(light, overdue, WidgetColorScheme::light),
                 overdue ? ColorStrings::colorFromString(QStringLiteral("{1.0, 0.19, 0.043, 1.0}"))
                         : QColor(0, 0, 0));
        // An empty theme has no overdue colour to give, so plain red is used.
        QCOMPARE(WidgetThemes::titleColor({}, true, WidgetColorScheme::light), QColor(Qt::red));
    }

    void dayCalendarTexts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("texts");
        // 2 March 2026 is a Monday. The weekday is shortened and the month is whole, both in
        // capitals and without a full stop, and the day has no leading zero.
        QTest::newRow("German") << "de_DE" << QStringList{"MO", "MÄRZ", "2"};
        QTest::newRow("English") << "en_US" << QStringList{"MON", "MARCH", "2"};
        // The empty list is a mark for the test function: for this locale only the day number is
        // compared.
        QTest::newRow("Arabic digits stay Western") << "ar_EG" << QStringList{};
    }
    void dayCalendarTexts()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, texts);
        WidgetTheme theme;
        theme.insert(QStringLiteral("locale"), locale);
        const QDateTime date(QDate(2026, 3, 2), QTime(9, 0));
        const std::array<QString, 3> result = WidgetFormatter::dayCalendarDateTexts(theme, date);
        // The weekday and month texts are left unchecked here; what counts is that the day is
        // written "2" and not with Arabic-Indic digits.
        if (texts.isEmpty()) {
            QCOMPARE(result[2], QStringLiteral("2"));
            return;
        }
        QCOMPARE((QStringList{result[0], result[1], result[2]}), texts);
    }

    void themeLocaleIsOnlyALocaleName()
    {
        WidgetTheme theme;
        // 200 letters contain no forbidden character, so this checks that a name is also refused
        // for its form or length.
        theme.insert(QStringLiteral("locale"), QString(200, QLatin1Char('d')));
        QCOMPARE(WidgetThemes::localeName(theme), QString());
        // A text that is no locale name gives the locale of the process instead of being passed
        // on.
        QCOMPARE(WidgetFormatter::effectiveLocale(QStringLiteral("../../etc")), QLocale().name());
        // A hyphen is accepted and turned into the underscore that QLocale::name() uses.
        QCOMPARE(WidgetFormatter::effectiveLocale(QStringLiteral("de-DE")),
                 QStringLiteral("de_DE"));
        const QDateTime date(QDate(2026, 3, 2), QTime(9, 0));
        theme.insert(QStringLiteral("locale"), QStringLiteral("de_DE"));
        // The header keeps the locale's own spelling with its full stop, "Mo.", where the day
        // calendar writes "MO".
        QCOMPARE(WidgetFormatter::widgetHeaderDateText(theme, date),
                 QStringLiteral("Mo., 2. März"));
    }

    void heatmap()
    {
        // The four shades mix the colour into the background in steps of a fifth, faintest first.
        // Black on white gives 0.8 in each channel for the first shade (20 % black) and 0.2 for
        // the last (80 % black).
        const std::array<QColor, 4> shades = WidgetFonts::heatmapColors(Qt::black, Qt::white);
        const double expected[] = {0.8, 0.6, 0.4, 0.2};
        for (int k = 0; k < 4; ++k) {
            QVERIFY2(qAbs(shades[k].redF() - expected[k]) < 0.01, qPrintable(QString::number(k)));
            QVERIFY(qAbs(shades[k].blueF() - expected[k]) < 0.01);
            // With a valid background the mixing is done in the colour itself, so the result stays
            // opaque.
            QCOMPARE(shades[k].alphaF(), 1.0f);
        }
        // An invalid background cannot be mixed with, so the shades keep the full colour and
        // differ in opacity instead, from 0.4 for the first to 0.85 for the last.
        const std::array<QColor, 4> faded = WidgetFonts::heatmapColors(Qt::red, QColor());
        QVERIFY(qAbs(faded[0].alphaF() - 0.4f) < 0.01f);
        QVERIFY(qAbs(faded[3].alphaF() - 0.85f) < 0.01f);
        QCOMPARE(faded[3].red(), 255);
    }

    void fontNames_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("named");
        // An empty result stands for the system font; both the empty family and "System" lead to
        // it.
        QTest::newRow("empty is the system font") << "" << int(QFont::Bold) << "";
        QTest::newRow("System") << "System" << int(QFont::Normal) << "";
        // Gill Sans has a separate name for each weight tested here, and Medium is given the
        // SemiBold one.
        QTest::newRow("Gill Sans medium")
            << "Gill Sans" << int(QFont::Medium) << "GillSans-SemiBold";
        QTest::newRow("Gill Sans bold") << "Gill Sans" << int(QFont::Bold) << "GillSans-Bold";
        QTest::newRow("Gill Sans regular") << "Gill Sans" << int(QFont::Normal) << "GillSans";
        QTest::newRow("Verdana ignores weight") << "Verdana" << int(QFont::Bold) << "Verdana";
        // The match is case-sensitive: in lower case the family is not recognised and comes back
        // unchanged, without a weight.
        QTest::newRow("lower case is a name") << "gill sans" << int(QFont::Bold) << "gill sans";
    }
    void fontNames()
    {
        QFETCH(QString, family);
        QFETCH(int, weight);
        QFETCH(QString, named);
        QCOMPARE(WidgetFonts::namedFont(family, QFont::Weight(weight)), named);
    }

    void fontsComeFromFontconfigOrTheSystem()
    {
        // DejaVu Sans is installed with the test runtime; a made-up family is not.
        QCOMPARE(WidgetFonts::themeFont(QStringLiteral("DejaVu Sans"), 13, QFont::Normal).family(),
                 QStringLiteral("DejaVu Sans"));
        // The system font is asked for at run time and used as the yardstick, so the test does not
        // depend on which font that is.
        const QFont system = WidgetFonts::themeFont(QString(), 13, QFont::Normal);
        QCOMPARE(
            WidgetFonts::themeFont(QStringLiteral("No Such Family 17"), 13, QFont::Normal).family(),
            system.family());
        // Only the size is compared, so this holds whether Futura is installed or replaced.
        QCOMPARE(WidgetFonts::themeFont(QStringLiteral("Futura"), 9, QFont::Bold).pointSizeF(),
                 9.0);
    }
};

JV_TEST_MAIN(TestWidgetThemes)
#include "tst_widgetthemes.moc"
