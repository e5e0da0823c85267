// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "extensions/widgetintents/IntentHandler.h"
#include "extensions/widgetintents/WidgetIntentsCommand.h"
#include "extensions/widgetintents/WidgetOptionBuilders.h"
#include "model/ListDictionary.h"
#include "platform/Defaults.h"

#include <QTemporaryDir>

using namespace jv;

// Lets QVariant carry the list, which the "expected" column of nextOptions_data() and its QFETCH
// depend on.
Q_DECLARE_METATYPE(QList<WidgetOption>)

namespace {

// Builds an expected option. The display text is read as UTF-8, the identifier as Latin-1, so
// identifiers given here should stay plain ASCII.
WidgetOption option(const char *identifier, const char *display)
{
    return {QString::fromLatin1(identifier), QString::fromUtf8(display)};
}

// A list of type Single with the two given texts; an empty identifier is passed on as it is, which
// init() uses for its entry without one.
List list(const char *identifier, const char *title)
{
    List made;
    made.identifier = QString::fromLatin1(identifier);
    made.title = QString::fromLatin1(title);
    made.type = ListType::Single;
    return made;
}

} // namespace

// The configuration answers read from a settings suite the test writes, the way the
// application leaves its lists, calendars, themes, favourites and Next entries.
class TestWidgetOptionBuilders : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first and the suite is closed before its directory
    // is removed.
    std::unique_ptr<Defaults> m_suite;

private slots:
    // Runs before each test function and before each data row, and gives it a suite with the lists
    // written again. Tests add the other keys they need on top.
    void init()
    {
        m_suite = std::make_unique<Defaults>(
            m_dir.filePath(QStringLiteral("suite-%1.db")).arg(QDateTime::currentMSecsSinceEpoch()));
        QList<List> lists{list("L-home", "Home"), list("L-work", "Work")};
        List untitled = list("L-untitled", "x");
        // Takes the title away altogether instead of leaving an empty one;
        // listOptionsSkipEntriesWithoutIdentifier() expects such a list to be shown as "List".
        untitled.title.reset();
        lists.append(untitled);
        lists.append(list("", "Empty identifier"));
        lists.append(List::folder(QStringLiteral("A folder")));
        m_suite->setValue(QStringLiteral("jvListsData"), listDictionary(lists));
    }

    // Five entries go in and three come out, in their stored order. The one with an empty
    // identifier and the folder are dropped, while a missing title is no reason to drop a list.
    void listOptionsSkipEntriesWithoutIdentifier()
    {
        QCOMPARE(WidgetOptionBuilders::listOptions(m_suite.get()),
                 (QList<WidgetOption>{option("L-home", "Home"), option("L-work", "Work"),
                                      option("L-untitled", "List")}));
        // Without a suite the answer is an empty list, not a failure.
        QVERIFY(WidgetOptionBuilders::listOptions(nullptr).isEmpty());
    }

    void nextOptions_data()
    {
        QTest::addColumn<QVariantList>("next");
        QTest::addColumn<QList<WidgetOption>>("expected");
        // An invalid QVariant leaves its key out of the map. That makes a missing view a different
        // case from a view of the wrong type, and the rows below test both.
        const auto entry = [](const QVariant &identifier, const QVariant &view) {
            QVariantMap map;
            if (identifier.isValid())
                map.insert(QStringLiteral("identifier"), identifier);
            if (view.isValid())
                map.insert(QStringLiteral("view"), view);
            return QVariant(map);
        };
        // The identifier is the index in the stored array. L-home at 0 is skipped for want of a
        // view, and L-work at 1 keeps "1" instead of moving up to "0".
        QTest::newRow("first entry lacks view")
            << QVariantList{entry(QStringLiteral("L-home"), QVariant()),
                            entry(QStringLiteral("L-work"), 2)}
            << QList<WidgetOption>{option("1", "Work - Week")};
        // Two view numbers share one name: 0 and 10 both read "List", and neither is treated as
        // missing.
        QTest::newRow("views 0 and 10 are lists")
            << QVariantList{entry(QStringLiteral("L-home"), 0), entry(QStringLiteral("L-work"), 10)}
            << QList<WidgetOption>{option("0", "Home - List"), option("1", "Work - List")};
        // The text "1" is not converted to a number, so the entry at 0 is dropped. The same list
        // at index 1 with the number 3 gives "Home - Month".
        QTest::newRow("view as text is skipped")
            << QVariantList{entry(QStringLiteral("L-home"), QStringLiteral("1")),
                            entry(QStringLiteral("L-home"), 3)}
            << QList<WidgetOption>{option("1", "Home - Month")};
        // The titles come from the lists that init() stored; an identifier not found among them
        // yields no option, although its view is valid.
        QTest::newRow("unknown list")
            << QVariantList{entry(QStringLiteral("L-gone"), 1)} << QList<WidgetOption>{};
    }
    void nextOptions()
    {
        QFETCH(QVariantList, next);
        QFETCH(QList<WidgetOption>, expected);
        m_suite->setValue(QStringLiteral("jvNext"), next);
        QCOMPARE(WidgetOptionBuilders::nextListOptions(m_suite.get()), expected);
    }

    // Each calendar but C-holidays fails one condition: C-hidden is excluded, C-remote has no
    // local identifier, and C-notitle has a local identifier but no title to show. Keep it to one
    // failed condition per calendar, or a row no longer shows which check dropped it.
    void holidaysOfferOnlyConnectedLocalVisibleCalendars()
    {
        const auto titled = [](const char *title) {
            return QVariant(QVariantMap{{QStringLiteral("title"), QString::fromLatin1(title)}});
        };
        m_suite->setValue(QStringLiteral("jvConnectedCalendars"),
                          QVariantMap{{QStringLiteral("C-holidays"), titled("Holidays")},
                                      {QStringLiteral("C-hidden"), titled("Hidden")},
                                      {QStringLiteral("C-remote"), titled("Remote")},
                                      {QStringLiteral("C-notitle"), QVariant(QVariantMap{})}});
        // Connected lists pass through the same map of local identifiers as the calendars, so
        // L-home appears there as well.
        m_suite->setValue(QStringLiteral("jvConnectedLists"),
                          QVariantMap{{QStringLiteral("L-home"), titled("Home")}});
        m_suite->setValue(QStringLiteral("jvExcludedCalendars"),
                          QVariantList{QStringLiteral("C-hidden")});
        m_suite->setValue(QStringLiteral("jvCalendarIdentifiersLocal"),
                          QVariantMap{{QStringLiteral("C-holidays"), QStringLiteral("a")},
                                      {QStringLiteral("C-hidden"), QStringLiteral("b")},
                                      {QStringLiteral("C-notitle"), QStringLiteral("c")},
                                      {QStringLiteral("L-home"), QStringLiteral("d")}});
        const WidgetOptionCollection sections =
            WidgetOptionBuilders::calendarAndListSections(m_suite.get());
        QCOMPARE(sections.size(), 3);
        // The first section has an empty title and holds the "None" choice, whose identifier "z"
        // cannot collide with the calendar and list identifiers used here.
        QCOMPARE(sections.at(0), (WidgetOptionSection{QString(), {option("z", "None")}}));
        QCOMPARE(sections.at(1), (WidgetOptionSection{QStringLiteral("Calendars"),
                                                      {option("C-holidays", "Holidays")}}));
        QCOMPARE(sections.at(2),
                 (WidgetOptionSection{QStringLiteral("Lists"), {option("L-home", "Home")}}));

        // With the whole map gone, no calendar and no list counts as local. Both sections lose
        // their options but keep their places, so the indexes 1 and 2 remain valid.
        m_suite->removeObjectForKey(QStringLiteral("jvCalendarIdentifiersLocal"));
        const WidgetOptionCollection noLocal =
            WidgetOptionBuilders::calendarAndListSections(m_suite.get());
        QVERIFY(noLocal.at(1).options.isEmpty());
        QVERIFY(noLocal.at(2).options.isEmpty());
        // The three sections are there even without a suite.
        QCOMPARE(WidgetOptionBuilders::calendarAndListSections(nullptr).size(), 3);
    }

    // The two builders treat incomplete entries differently. A theme without a uuid is kept with
    // an empty identifier, after the four built-in themes; a favourite without a title, F1, is
    // left out.
    void themesAndFavourites()
    {
        m_suite->setValue(
            QStringLiteral("widgetThemes"),
            QVariantList{QVariantMap{{QStringLiteral("title"), QStringLiteral("No id")}},
                         QVariantMap{{QStringLiteral("uuid"), QStringLiteral("U1")},
                                     {QStringLiteral("title"), QStringLiteral("Mine")}}});
        QCOMPARE(WidgetOptionBuilders::themeOptions(m_suite.get()),
                 (QList<WidgetOption>{option("z", "Default"), option("light", "Light"),
                                      option("dark", "Dark"), option("black", "Black"),
                                      option("", "No id"), option("U1", "Mine")}));
        m_suite->setValue(
            QStringLiteral("jvFavs"),
            QVariantList{QVariantMap{{QStringLiteral("favID"), QStringLiteral("F1")}},
                         QVariantMap{{QStringLiteral("favID"), QStringLiteral("F2")},
                                     {QStringLiteral("title"), QStringLiteral("Shop")}}});
        // The "None" choice comes first and, as the next check shows, is also the whole answer
        // when there is no suite. Its identifier is "00", not the "z" of the theme and holiday
        // options.
        QCOMPARE(WidgetOptionBuilders::favoriteMediumOptions(m_suite.get()),
                 (QList<WidgetOption>{option("00", "None"), option("F2", "Shop")}));
        QCOMPARE(WidgetOptionBuilders::favoriteMediumOptions(nullptr),
                 (QList<WidgetOption>{option("00", "None")}));
    }

    // The default depends on the intent as well as on the parameter: calendarType is "Day & Month"
    // for the large intent and "Day" for the small one, both under identifier "a".
    void defaults_data()
    {
        QTest::addColumn<QString>("intent");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("large calendar type")
            << "ConfigurationMacLargeIntent"
            << "calendarType" << QByteArray(R"({"display":"Day & Month","identifier":"a"})");
        QTest::newRow("small calendar type")
            << "ConfigurationMacIntent"
            << "calendarType" << QByteArray(R"({"display":"Day","identifier":"a"})");
        QTest::newRow("view is the day view")
            << "ConfigurationMacMediumIntent"
            << "view" << QByteArray(R"({"display":"Day View","identifier":"b"})");
        QTest::newRow("background")
            << "ConfigurationMacIntent"
            << "calendarBackgroundType" << QByteArray(R"({"display":"None","identifier":"a"})");
        // The display "Default" has identifier "z" for a theme and "a" for a colour, so the text
        // alone does not tell which value is stored.
        QTest::newRow("dark theme")
            << "ConfigurationBoardIntent"
            << "themeDarkId" << QByteArray(R"({"display":"Default","identifier":"z"})");
        QTest::newRow("favourite colour")
            << "FavoritesMacIntent"
            << "color" << QByteArray(R"({"display":"Default","identifier":"a"})");
        // A parameter without a default prints the JSON value null and still returns 0; it is not
        // reported as an error.
        QTest::newRow("no default for holidays") << "ConfigurationMacIntent"
                                                 << "holiday" << QByteArray("null");
    }
    void defaults()
    {
        QFETCH(QString, intent);
        QFETCH(QString, parameter);
        QFETCH(QByteArray, json);
        QByteArray out;
        QByteArray err;
        // Calls the command inside this process with the test's own suite and with buffers in
        // place of the output streams. The return value is what tst_widgetintentsprogram.cpp sees
        // as the exit status.
        QCOMPARE(WidgetIntentsCommand::run({QStringLiteral("default"), intent, parameter},
                                           m_suite.get(), &out, &err),
                 0);
        QCOMPARE(out.trimmed(), json);
    }

    // The suite is null throughout, since these choices are fixed and do not come from settings.
    // The letters run from "a" in display order, so index 6 is "g".
    void enumeratedOptions()
    {
        const std::optional<WidgetIntentHandler> handler =
            IntentHandler::handlerForIntent(QStringLiteral("ConfigurationMacIntent"));
        // Has to come before the first use of the handler, because the optional is dereferenced
        // from here on.
        QVERIFY(handler);
        const WidgetOptionCollection open = *handler->options(QStringLiteral("openView"), nullptr);
        QCOMPARE(open.first().options.size(), 8);
        QCOMPARE(open.first().options.at(6), option("g", "Board - List"));
        const WidgetOptionCollection modes = *handler->options(QStringLiteral("mode"), nullptr);
        // The letter order is not the order of the raw values: "Compact 2" is third here with
        // letter "c", while enumerationsAndLetters() gets the same mode from raw value 4.
        QCOMPARE(modes.first().options.at(2), option("c", "Compact 2"));
        QCOMPARE(modes.first().options.at(3), option("d", "Full"));
        const WidgetOptionCollection backgrounds =
            *handler->options(QStringLiteral("calendarBackgroundType"), nullptr);
        QCOMPARE(backgrounds.first().options.at(1), option("b", "#1"));
        // A parameter that has no options to offer gives an empty optional, which is distinct from
        // a collection with nothing in it.
        QVERIFY(!handler->options(QStringLiteral("showCalendar"), nullptr));
    }

    void definitions()
    {
        QCOMPARE(WidgetIntentDefinitions::intents().size(), 16);
        // Lists the parameter names in their declared order. The class name has to be a defined
        // one, as the optional is used without a check.
        const auto names = [](const char *className) {
            QStringList names;
            const std::optional<WidgetIntentClass> intent =
                WidgetIntentDefinitions::intent(QString::fromLatin1(className));
            for (const WidgetIntentParameter &parameter : intent->parameters)
                names.append(parameter.name);
            return names;
        };
        QStringList small = names("ConfigurationMacIntent");
        QCOMPARE(small.size(), 12);
        // The medium and large intents have the twelve parameters of the small one plus
        // "oneColumn" at index 3, thirteen in all. Since whole lists are compared, the order is
        // fixed by this test too.
        small.insert(3, QStringLiteral("oneColumn"));
        QCOMPARE(names("ConfigurationMacMediumIntent"), small);
        QCOMPARE(names("ConfigurationMacLargeIntent"), small);
        QCOMPARE(
            names("ConfigurationBoardIntent"),
            (QStringList{QStringLiteral("list"), QStringLiteral("view"), QStringLiteral("mode"),
                         QStringLiteral("themeId"), QStringLiteral("themeDarkId")}));
        QCOMPARE(names("FavoritesMacMediumIntent").size(), 12);
        // The board's view and mode are integers: no options are served for them.
        QVERIFY(!IntentHandler::handlerForIntent(QStringLiteral("ConfigurationBoardIntent"))
                     ->options(QStringLiteral("view"), nullptr));
    }

    // ConfigurationIntent is refused with 2 and a message on the error buffer, and nothing may
    // reach the output buffer, where a reader would expect JSON.
    void unhandledIntents()
    {
        QByteArray out;
        QByteArray err;
        QCOMPARE(WidgetIntentsCommand::run({QStringLiteral("options"),
                                            QStringLiteral("ConfigurationIntent"),
                                            QStringLiteral("list")},
                                           m_suite.get(), &out, &err),
                 2);
        QCOMPARE(err.trimmed(), QByteArray("Unhandled intent type: ConfigurationIntent"));
        QVERIFY(out.isEmpty());
    }

    void enumerationsAndLetters()
    {
        // fromRaw() answers nullopt for a number outside the enumeration instead of converting it:
        // 4 is still a mode, 5 is not.
        QCOMPARE(WidgetModeValue::fromRaw(5), std::nullopt);
        QCOMPARE(WidgetModeValue::fromRaw(4), WidgetMode::compact2);
        QCOMPARE(WidgetOpenViewValue::fromRaw(8), WidgetOpenView::boardTag);
        QCOMPARE(WidgetIntentResponseCodeValue::fromRaw(7), std::nullopt);
        QCOMPARE(WidgetIntentResponseCodeValue::fromRaw(0), WidgetIntentResponseCode::unspecified);
        QCOMPARE(widgetModeFromLetter(QStringLiteral("c")), WidgetMode::compact2);
        QCOMPARE(widgetModeFromLetter(QStringLiteral("d")), WidgetMode::full);
        // A missing letter means the standard mode, so a widget that was never configured still
        // has one.
        QCOMPARE(widgetModeFromLetter(std::nullopt), WidgetMode::standard);
        // Letter "g" is "Board - List" in enumeratedOptions() and maps to state 12; the second
        // argument, 0, is not what comes back for a letter that is known.
        QCOMPARE(openViewStateFromLetter(QStringLiteral("g"), 0), 12);
        QCOMPARE(viewStateFromLetter(QStringLiteral("a")), 0);
        QCOMPARE(viewStateFromLetter(QStringLiteral("q")), 1);
    }
};

JV_TEST_MAIN(TestWidgetOptionBuilders)
#include "tst_widgetoptionbuilders.moc"
