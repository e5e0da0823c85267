// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/SettingsKeys.h"

#include "model/ColorStrings.h"
#include "model/JVUser.h"
#include "model/List.h"
#include "model/SettingsLookups.h"
#include "model/SyncServices.h"
#include "platform/Paths.h"

using namespace jv;

namespace {

using Options = QMap<QString, qint64>;

// Counts upload requests, so a test can tell whether a settings call asked for an upload.
class CountingSync : public SyncServices
{
public:
    int uploads = 0;
    void uploadOthers() override { ++uploads; }
};

// Gives the variant the type LongLong, the one options() keeps. A plain int would make an Int
// variant, which options() drops.
QVariant ll(qint64 value)
{
    return QVariant(qlonglong(value));
}

// Reduces a settings map to its integer options by the exact stored type, without converting. A
// map with title as the LongLong 1 and name as a text becomes just title = 1, and a bool is
// dropped although toLongLong() could read it.
Options options(const QVariantMap &map)
{
    Options result;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().typeId() == QMetaType::LongLong)
            result.insert(it.key(), it.value().toLongLong());
    }
    return result;
}

// Creates the parent folders first, since opening a file for writing does not. A failed QVERIFY
// here leaves only this helper: the test is marked as failed, but its next lines still run. The
// content is not read back by the tests, which look only at whether the file exists.
void writeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"goals\": []}");
}

} // namespace

// Runs the settings lookups against the shared user object, so stored values outlive a single test
// and init() has to clear them. Each X_data() method fills a table, and Qt Test calls X() once per
// row. Tests that change process-wide state, such as the default locale, the installed sync
// service or an environment variable, put it back before their final checks, because a failing
// check returns at once.
class TestSettingsLookups : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. Rows marked "registered" store nothing and rely on these
    // defaults being found.
    void initTestCase() { JVUser::shared().registerDefaults(); }

    // Runs before each data row, not just each test, so every row starts from the registered
    // values. The list holds each key that the tests below store; a test that stores another key
    // has to add it here, or its value reaches later rows.
    void init()
    {
        JVUser &user = JVUser::shared();
        for (const SettingsKey key :
             {SettingsKey::v3AppearanceBoard, SettingsKey::userTaskDisplayOptions,
              SettingsKey::v3StartWeek, SettingsKey::v3Sorts, SettingsKey::v3AutoSync,
              SettingsKey::hiddenCalendarEventIdentifiers,
              SettingsKey::hiddenCalendarEventEndDates})
            user.remove(key);
    }

    void taskDisplayOptions_data()
    {
        QTest::addColumn<QString>("taskDisplay");
        QTest::addColumn<QString>("taskDisplayBoard");
        QTest::addColumn<bool>("board");
        QTest::addColumn<QVariant>("storedBoard"); // invalid: the registered one
        QTest::addColumn<QString>("expected");     // "list", "board" or "set"

        // The set is named only for the board, so the list view has to ignore it. The "board, no
        // set" row checks the same the other way round.
        QTest::newRow("list view, no set") << ""
                                           << "S-1" << false << QVariant() << "list";
        QTest::newRow("list view, own set") << "S-1"
                                            << "" << false << QVariant() << "set";
        // An identifier that matches no stored set gives the list options. The same holds for the
        // board in "board, deleted set": it does not fall back to the board options.
        QTest::newRow("list view, deleted set") << "S-gone"
                                                << "" << false << QVariant() << "list";
        QTest::newRow("board, no set") << "S-1"
                                       << "" << true << QVariant() << "board";
        QTest::newRow("board, own set") << ""
                                        << "S-1" << true << QVariant() << "set";
        QTest::newRow("board, deleted set") << ""
                                            << "S-gone" << true << QVariant() << "list";
        // One text among the values makes the whole stored map unusable: title = 1 is not taken
        // over, and the list options are expected instead.
        QTest::newRow("board options of another type")
            << ""
            << "" << true << QVariant(QVariantMap{{"title", ll(1)}, {"notes", QStringLiteral("x")}})
            << "list";
    }

    void taskDisplayOptions()
    {
        QFETCH(QString, taskDisplay);
        QFETCH(QString, taskDisplayBoard);
        QFETCH(bool, board);
        QFETCH(QVariant, storedBoard);
        QFETCH(QString, expected);
        JVUser &user = JVUser::shared();
        // A set holds its uuid, name and integer options; other entries are no options.
        const QVariantMap set{{"uuid", QStringLiteral("S-1")},
                              {"name", QStringLiteral("Mine")},
                              {"title", ll(0)},
                              {"notes", ll(1)},
                              {"label", true}};
        // The usable set comes last, after a plain text and a map whose uuid is a number, so the
        // lookup has to step over malformed entries instead of stopping at them.
        user.setValue(SettingsKey::userTaskDisplayOptions,
                      QVariantList{QStringLiteral("junk"),
                                   QVariantMap{{"uuid", ll(5)}, {"title", ll(9)}}, set});
        if (storedBoard.isValid())
            user.setValue(SettingsKey::v3AppearanceBoard, storedBoard);
        List list;
        list.taskDisplay = taskDisplay;
        list.taskDisplayBoard = taskDisplayBoard;

        const QVariantMap defaults = JVUser::registeredDefaults();
        // For "set" the uuid, the name and the bool label drop out, while title stays although its
        // value is 0. In the other cases the numbers are read from the registered defaults, so a
        // changed default does not break the test.
        const Options wanted =
            expected == QLatin1String("set")
                ? Options{{QStringLiteral("title"), 0}, {QStringLiteral("notes"), 1}}
                : options(defaults
                              .value(expected == QLatin1String("board")
                                         ? QStringLiteral("v3AppearanceBoard")
                                         : QStringLiteral("v3Appearance"))
                              .toMap());
        QCOMPARE(SettingsLookups::taskDisplayOptions(list, board), wanted);
    }

    void weekOfYear_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<qint64>("startWeek");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("week");
        const QDate sunday(2021, 1, 3);
        const QDate yearEnd(2021, 12, 31);
        // ISO weeks start on Monday, so Sunday 3 January 2021 still belongs to week 53 of 2020.
        // Counted from Sunday, with 1 January in week 1, week 1 ends on Saturday 2 January and the
        // same day opens week 2.
        QTest::newRow("ISO, Sunday 3 Jan") << sunday << qint64(2) << "en_US" << 53;
        QTest::newRow("Gregorian, Sunday 3 Jan") << sunday << qint64(1) << "en_US" << 2;
        // 31 December 2021 is a Friday. The Thursday of its ISO week is 30 December, so the week
        // belongs to 2021 and is number 52.
        QTest::newRow("ISO, 31 Dec") << yearEnd << qint64(2) << "en_US" << 52;
        // The Sunday-first week holding 1 January 2022 is week 1.
        QTest::newRow("Gregorian, 31 Dec") << yearEnd << qint64(1) << "de_DE" << 1;
        // With 4 the default locale decides, so the same Sunday gives 2 or 53. With 1 or 2 it has
        // no say: the row above runs under de_DE and still counts from Sunday.
        QTest::newRow("locale en_US") << sunday << qint64(4) << "en_US" << 2;
        QTest::newRow("locale de_DE") << sunday << qint64(4) << "de_DE" << 53;
    }

    void weekOfYear()
    {
        QFETCH(QDate, date);
        QFETCH(qint64, startWeek);
        QFETCH(QString, locale);
        QFETCH(int, week);
        JVUser::shared().setValue(SettingsKey::v3StartWeek, qlonglong(startWeek));
        QLocale::setDefault(QLocale(locale));
        // The late hour exposes a slip into the next day: 4 January 2021 would give ISO week 1
        // instead of 53.
        const int actual = SettingsLookups::weekOfYear(QDateTime(date, QTime(23, 30)));
        // The default locale is process-wide, so it is restored before the comparison. A failing
        // QCOMPARE returns at once and would leave de_DE set for later rows.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(actual, week);
    }

    void primarySortKey_data()
    {
        QTest::addColumn<QVariant>("stored");       // invalid: the registered one
        QTest::addColumn<QStringList>("listSorts"); // empty: no list given
        QTest::addColumn<QString>("key");
        QTest::newRow("registered") << QVariant() << QStringList() << "dateA";
        QTest::newRow("stored first")
            << QVariant(QStringList{"priority", "dateA"}) << QStringList() << "priority";
        // An empty list and a list without texts are both treated as if nothing were stored, so
        // the registered "dateA" is used.
        QTest::newRow("stored empty") << QVariant(QVariantList()) << QStringList() << "dateA";
        QTest::newRow("stored not texts")
            << QVariant(QVariantList{ll(1)}) << QStringList() << "dateA";
        QTest::newRow("list wins")
            << QVariant(QStringList{"priority"}) << QStringList{"alphabetA"} << "alphabetA";
    }

    void primarySortKey()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, listSorts);
        QFETCH(QString, key);
        if (stored.isValid())
            JVUser::shared().setValue(SettingsKey::v3Sorts, stored);
        List list;
        list.sorts = listSorts;
        // A null list is valid input and means that only the stored or registered sorts count.
        QCOMPARE(SettingsLookups::primarySortKey(listSorts.isEmpty() ? nullptr : &list), key);
        // A list with no sorts of its own has to give the same key as no list at all.
        if (listSorts.isEmpty()) {
            list.sorts = QStringList();
            QCOMPARE(SettingsLookups::primarySortKey(&list), key);
        }
    }

    void hiddenCalendarEvents_data()
    {
        QTest::addColumn<bool>("autoSync");
        QTest::addColumn<int>("uploads");
        QTest::newRow("with auto sync") << true << 1;
        QTest::newRow("without auto sync") << false << 0;
    }

    void hiddenCalendarEvents()
    {
        QFETCH(bool, autoSync);
        QFETCH(int, uploads);
        // The test keeps a shared pointer of its own, so the counter can still be read after the
        // service has been uninstalled.
        auto sync = std::make_shared<CountingSync>();
        SyncServices::install(sync);
        JVUser &user = JVUser::shared();
        // The counter is already installed here, so the expected total also covers these writes.
        // With auto sync on it is 1 for the three writes and the reset together.
        user.setValue(SettingsKey::v3AutoSync, autoSync);
        user.setValue(SettingsKey::hiddenCalendarEventIdentifiers,
                      QStringList{"E1", "E2@2021-01-03"});
        user.setValue(SettingsKey::hiddenCalendarEventEndDates, QVariantList{ll(631000000)});
        // Identifiers match as a whole: "E2@2021-01-03" is hidden, but its front part "E2" is not.
        QVERIFY(SettingsLookups::isHiddenCalendarEvent(QStringLiteral("E2@2021-01-03")));
        QVERIFY(!SettingsLookups::isHiddenCalendarEvent(QStringLiteral("E2")));

        SettingsLookups::resetHiddenCalendarEvents();
        // Uninstalled before the checks, so that a failing one does not leave the counter in place
        // for later tests.
        SyncServices::install(nullptr);
        // An invalid variant shows that the value is gone, not just replaced by an empty list.
        QVERIFY(!user.object(SettingsKey::hiddenCalendarEventIdentifiers).isValid());
        QVERIFY(!user.object(SettingsKey::hiddenCalendarEventEndDates).isValid());
        QVERIFY(!SettingsLookups::isHiddenCalendarEvent(QStringLiteral("E1")));
        QCOMPARE(sync->uploads, uploads);

        // A single text in place of the list hides nothing, even when it equals the identifier
        // asked for.
        user.setValue(SettingsKey::hiddenCalendarEventIdentifiers, QStringLiteral("E1"));
        QVERIFY(!SettingsLookups::isHiddenCalendarEvent(QStringLiteral("E1")));
    }

    // Only the local copy goes, and only while the sync folder holds the goals: the synced
    // copy is the user's, and without a sync folder the local copy is the only one.
    void deleteGoalsFile_data()
    {
        QTest::addColumn<bool>("syncFolder");
        QTest::addColumn<bool>("localKept");
        QTest::newRow("with sync folder") << true << false;
        QTest::newRow("without sync folder") << false << true;
    }

    void deleteGoalsFile()
    {
        QFETCH(bool, syncFolder);
        QFETCH(bool, localKept);
        QTemporaryDir root;
        const QString sync = root.filePath(QStringLiteral("cloud"));
        // The variable is set in both rows. They differ in the goals file written below, which
        // also creates the sync folder.
        qputenv("JORVANE_SYNC_DIR", sync.toUtf8());
        const QString localGoals =
            SettingsLookups::localDocumentsFolder() + QStringLiteral("/Goals.json");
        const QString syncGoals = sync + QStringLiteral("/Documents/Goals.json");
        const QString report =
            SettingsLookups::localDocumentsFolder() + QStringLiteral("/Reports.csv");
        writeFile(localGoals);
        writeFile(report);
        if (syncFolder)
            writeFile(syncGoals);
        // Comes before the deletion: if the local folder lay under the Documents folder in the
        // user's home, the test would end here without deleting anything.
        QVERIFY(!QFileInfo(localGoals)
                     .absolutePath()
                     .startsWith(QDir::homePath() + QStringLiteral("/Documents")));

        SettingsLookups::deleteGoalsFile();
        // Cleared before the checks, as a failing one returns early and would leave the variable
        // set for the rest of the process.
        qunsetenv("JORVANE_SYNC_DIR");
        QCOMPARE(QFile::exists(localGoals), localKept);
        // The synced file exists just when the test wrote it, so the call may neither delete nor
        // create it.
        QCOMPARE(QFile::exists(syncGoals), syncFolder);
        QVERIFY(QFile::exists(report));
        // These paths come from localDocumentsFolder() and not from the temporary folder, so they
        // are removed by hand. Where the goals file is already gone, QFile::remove() just returns
        // false.
        QFile::remove(report);
        QFile::remove(localGoals);
    }

    void colorString_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("text");
        // The text holds red, green, blue and alpha in this order with three decimals. QColor
        // keeps each part as a 16-bit number, so 0.5 comes back slightly off, which the rounding
        // hides.
        QTest::newRow("components")
            << QColor::fromRgbF(1.0f, 0.5f, 0.25f, 1.0f) << "{1.000, 0.500, 0.250, 1.000}";
        QTest::newRow("translucent")
            << QColor::fromRgbF(0.2f, 0.0f, 0.8f, 0.4f) << "{0.200, 0.000, 0.800, 0.400}";
        // Hue 0 with full saturation and value is pure red, so the color has to be converted to
        // RGB before it is written.
        QTest::newRow("from HSV") << QColor::fromHsvF(0.0f, 1.0f, 1.0f)
                                  << "{1.000, 0.000, 0.000, 1.000}";
    }

    void colorString()
    {
        QFETCH(QColor, color);
        QFETCH(QString, text);
        QCOMPARE(ColorStrings::colorString(color), text);
        // German writes decimals with a comma. Writing and reading both happen under this locale,
        // and both have to keep the point, or stored colors would change meaning with the user's
        // locale.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        const QString german = ColorStrings::colorString(color);
        const QColor back = ColorStrings::colorFromString(text);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(german, text);
        // Compared as text because QColor's equality also looks at the color model: the HSV row
        // would differ from the RGB color read back, although both are the same red.
        QCOMPARE(ColorStrings::colorString(back), text);
    }

    void colorFromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<double>>("rgba");
        const QList<double> white{1, 1, 1, 1};
        // A text of the wrong shape gives opaque white as a whole. In a text of the right shape, a
        // piece that is no number becomes 0 and the others keep their values.
        QTest::newRow("empty") << "" << white;
        QTest::newRow("no braces") << "1.000, 0.500, 0.250, 1.000" << white;
        // The separator is a comma followed by a space. This text has four numbers but no such
        // separator, so it does not count as four pieces.
        QTest::newRow("no spaces after commas") << "{1,0.5,0.25,1}" << white;
        QTest::newRow("three pieces") << "{1.0, 0.5, 0.25}" << white;
        QTest::newRow("unreadable piece") << "{0.2, x, 0.4, 1}" << QList<double>{0.2, 0, 0.4, 1};
        QTest::newRow("white space around")
            << " \n{0.1, 0.2, 0.3, 0.5}\t" << QList<double>{0.1, 0.2, 0.3, 0.5};
        // Parted at comma and space, this gives "0,5", "0.2", "0.3" and "1". The count is right,
        // so only the unreadable first piece turns into 0.
        QTest::newRow("comma decimal is unreadable")
            << "{0,5, 0.2, 0.3, 1}" << QList<double>{0, 0.2, 0.3, 1};
    }

    void colorFromString()
    {
        QFETCH(QString, text);
        QFETCH(QList<double>, rgba);
        const QColor color = ColorStrings::colorFromString(text);
        const QList<double> actual{color.redF(), color.greenF(), color.blueF(), color.alphaF()};
        // QColor's 16-bit steps are about 0.000015 wide, so a tolerance of 0.0001 absorbs the
        // rounding but still shows a wrong value. The message is the index of the failing part,
        // from 0 for red to 3 for alpha.
        for (int i = 0; i < 4; ++i)
            QVERIFY2(qAbs(actual[i] - rgba[i]) < 0.0001, qPrintable(QString::number(i)));
    }
};

JV_TEST_MAIN(TestSettingsLookups)
#include "tst_settingslookups.moc"
