// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/JVUser.h"
#include "model/ListDictionary.h"
#include "platform/Defaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace jv;

// The real `jorvane-widgetintents` on a settings suite written the way the application
// leaves it.
class TestWidgetIntentsProgram : public QObject
{
    Q_OBJECT

    struct Result
    {
        // Stays -1 when the program does not finish in time, cannot be started or crashes, so it
        // cannot be mistaken for the 0 and 2 that the tests expect.
        int status = -1;
        QByteArray out;
        QByteArray err;
    };

    // Runs the program to its end and collects its status and both streams. No environment is set
    // on the process, so it inherits this one's, which is how it comes to look at the suite that
    // initTestCase() wrote.
    static Result run(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral(JV_BINARY_DIR "/bin/jorvane-widgetintents"), arguments);
        Result result;
        // waitForFinished() is false on a failed start as well as on a timeout; the result then
        // keeps status -1 and empty output.
        if (!process.waitForFinished(60000))
            return result;
        // exitCode() has a meaning only after a normal exit, so a crash is turned into -1.
        result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    // Output that is not a JSON array becomes an empty array, so a broken answer shows up as a
    // failed size or text comparison in the caller.
    static QJsonArray sections(const Result &result)
    {
        return QJsonDocument::fromJson(result.out).array();
    }

private slots:
    // Runs once before the test functions, which then only read the suite through the program. A
    // change to these values therefore affects the expectations of several tests.
    void initTestCase()
    {
        Defaults &suite = JVUser::shared().defaults();
        List home;
        home.identifier = QStringLiteral("L-home");
        home.title = QStringLiteral("Home");
        home.type = ListType::Single;
        // Copied from home so that both are of type Single; the identifier and title are then
        // replaced.
        List work = home;
        work.identifier = QStringLiteral("L-work");
        work.title = QStringLiteral("Work");
        QVERIFY(suite.setValue(QStringLiteral("jvListsData"), listDictionary({home, work})));
        const auto titled = [](const char *title) {
            return QVariant(QVariantMap{{QStringLiteral("title"), QString::fromLatin1(title)}});
        };
        // The three calendars differ in one condition each: C-holidays meets them all, C-excluded
        // is named in the exclusion list below, and C-remote has no entry among the local
        // identifiers.
        suite.setValue(QStringLiteral("jvConnectedCalendars"),
                       QVariantMap{{QStringLiteral("C-holidays"), titled("Holidays")},
                                   {QStringLiteral("C-excluded"), titled("Excluded")},
                                   {QStringLiteral("C-remote"), titled("Remote")}});
        suite.setValue(QStringLiteral("jvConnectedLists"),
                       QVariantMap{{QStringLiteral("L-home"), titled("Home")}});
        suite.setValue(QStringLiteral("jvExcludedCalendars"),
                       QVariantList{QStringLiteral("C-excluded")});
        // C-remote must stay out of this map, as its absence is what keeps it from being offered.
        // L-home needs an entry too, since holidayOptions() expects it under "Lists".
        suite.setValue(QStringLiteral("jvCalendarIdentifiersLocal"),
                       QVariantMap{{QStringLiteral("C-holidays"), QStringLiteral("x1")},
                                   {QStringLiteral("C-excluded"), QStringLiteral("x2")},
                                   {QStringLiteral("L-home"), QStringLiteral("x3")}});
        // The first entry has no view and the second has view 2, so position 0 is skipped and
        // position 1 is the one that remains.
        suite.setValue(
            QStringLiteral("jvNext"),
            QVariantList{QVariantMap{{QStringLiteral("identifier"), QStringLiteral("L-home")}},
                         QVariantMap{{QStringLiteral("identifier"), QStringLiteral("L-work")},
                                     {QStringLiteral("view"), 2}}});
    }

    // Checks the sections by position: the untitled "None" choice, then the calendars, then the
    // lists. Of the three connected calendars one is left.
    void holidayOptions()
    {
        const Result result =
            run({QStringLiteral("options"), QStringLiteral("ConfigurationMacIntent"),
                 QStringLiteral("holiday")});
        QCOMPARE(result.status, 0);
        const QJsonArray all = sections(result);
        QCOMPARE(all.size(), 3);
        // Flattens a section to "identifier=display" strings, so that one comparison covers the
        // number, the order and both texts of its options.
        const auto options = [&all](int section) {
            QStringList texts;
            for (const QJsonValue option :
                 all.at(section).toObject().value(QLatin1String("options")).toArray())
                texts.append(option.toObject().value(QLatin1String("identifier")).toString() +
                             QLatin1Char('=') +
                             option.toObject().value(QLatin1String("display")).toString());
            return texts;
        };
        QCOMPARE(options(0), QStringList{QStringLiteral("z=None")});
        QCOMPARE(all.at(1).toObject().value(QLatin1String("title")).toString(),
                 QStringLiteral("Calendars"));
        QCOMPARE(options(1), QStringList{QStringLiteral("C-holidays=Holidays")});
        QCOMPARE(all.at(2).toObject().value(QLatin1String("title")).toString(),
                 QStringLiteral("Lists"));
        QCOMPARE(options(2), QStringList{QStringLiteral("L-home=Home")});
    }

    void defaults_data()
    {
        QTest::addColumn<QString>("intent");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("large") << "ConfigurationMacLargeIntent"
                               << QByteArray(R"({"display":"Day & Month","identifier":"a"})");
        QTest::newRow("small") << "ConfigurationMacIntent"
                               << QByteArray(R"({"display":"Day","identifier":"a"})");
    }
    // The JSON is compared as bytes. QJsonObject keeps its keys sorted, which puts "display"
    // before "identifier"; trimming removes the line end after the answer.
    void defaults()
    {
        QFETCH(QString, intent);
        QFETCH(QByteArray, json);
        const Result result =
            run({QStringLiteral("default"), intent, QStringLiteral("calendarType")});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out.trimmed(), json);
    }

    // The remaining option is identified by its position in the stored array, not by its list:
    // L-work is at index 1, so the identifier is "1" even though it is the first option returned.
    void nextSkipsTheEntryWithoutView()
    {
        const Result result =
            run({QStringLiteral("options"), QStringLiteral("NextIntent"), QStringLiteral("list")});
        QCOMPARE(result.status, 0);
        const QJsonArray options =
            sections(result).at(0).toObject().value(QLatin1String("options")).toArray();
        QCOMPARE(options.size(), 1);
        QCOMPARE(options.at(0).toObject().value(QLatin1String("identifier")).toString(),
                 QStringLiteral("1"));
        QCOMPARE(options.at(0).toObject().value(QLatin1String("display")).toString(),
                 QStringLiteral("Work - Week"));
    }

    // A class the program does not handle ends with status 2 and names the class on the error
    // stream, which keeps it apart from a crash, reported here as -1.
    void unknownClass()
    {
        const Result result = run(
            {QStringLiteral("options"), QStringLiteral("NextAccIntent"), QStringLiteral("list")});
        QCOMPARE(result.status, 2);
        QCOMPARE(result.err.trimmed(), QByteArray("Unhandled intent type: NextAccIntent"));
    }
};

JV_TEST_MAIN(TestWidgetIntentsProgram)
#include "tst_widgetintentsprogram.moc"
