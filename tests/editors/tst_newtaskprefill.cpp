// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "editors/URLOpenAddPrefill.h"

#include <QTest>

using namespace jv;

// Test rows carry their values as QVariant, so the optionals used as column types are made known
// to the meta-type system here, at global scope and ahead of the class. `Date` is an alias of the
// first and needs no line of its own.
Q_DECLARE_METATYPE(std::optional<QDateTime>)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using Date = std::optional<QDateTime>;

// The clock is handed to read(), so no row depends on the hour the test runs. Minutes count from
// this value: 30 gives 14:50.
const QDateTime kNow(QDate(2027, 3, 10), QTime(14, 20));
// Day offsets count from midnight of the same day as `kNow`: 1 gives the 11th, and the time comes
// from its own key.
const QDateTime kToday(QDate(2027, 3, 10), QTime(0, 0));

QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2027, 3, day), QTime(hour, minute));
}

// A refused request becomes an empty prefill, so the callers can compare fields without testing
// the optional first. notADictionary() checks the refusal itself, which could not be seen through
// this helper.
URLOpenAddPrefill readMap(const QVariantMap &map)
{
    return URLOpenAddPrefill::read(map, kNow, kToday).value_or(URLOpenAddPrefill());
}

} // namespace

// The prefill request "URLOpenAddDict" read into what the new-task sheet applies.
class TestNewTaskPrefill : public QObject
{
    Q_OBJECT

private slots:
    void notADictionary()
    {
        QVERIFY(!URLOpenAddPrefill::read(QStringLiteral("taskTitle"), kNow, kToday));
        QVERIFY(!URLOpenAddPrefill::read(QVariant(), kNow, kToday));
        // An empty map is a request without wishes and is accepted; a text or an invalid value is
        // no request at all. The two must stay distinguishable.
        QVERIFY(URLOpenAddPrefill::read(QVariantMap(), kNow, kToday));
    }

    void priority_data()
    {
        // The column is a QVariant because the type of the value is part of the case: the text "5"
        // gives 5, the number 5 gives nothing.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<std::optional<int>>("priority");
        // Numbers outside 0 to 9 are pulled to the nearer end, while a text that is no number
        // leaves the optional empty. So 0 and "not given" remain two different results.
        QTest::newRow("12 clamps to 9") << QVariant(QStringLiteral("12")) << std::optional(9);
        QTest::newRow("-3 clamps to 0") << QVariant(QStringLiteral("-3")) << std::optional(0);
        QTest::newRow("5") << QVariant(QStringLiteral("5")) << std::optional(5);
        QTest::newRow("a word") << QVariant(QStringLiteral("high")) << std::optional<int>();
        QTest::newRow("a number, not a text") << QVariant(5) << std::optional<int>();
        QTest::newRow("empty") << QVariant(QString()) << std::optional<int>();
    }
    void priority()
    {
        QFETCH(QVariant, value);
        QFETCH(std::optional<int>, priority);
        QCOMPARE(readMap({{QStringLiteral("priority"), value}}).priority, priority);
    }

    // "listJVIdentifier", even an empty one, is the only list asked for; "list" counts only
    // without it.
    void list_data()
    {
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<std::optional<QString>>("identifier");
        QTest::addColumn<std::optional<QString>>("title");
        const QString id = QStringLiteral("listJVIdentifier");
        const QString list = QStringLiteral("list");
        QTest::newRow("identifier")
            << QVariantMap{{id, QStringLiteral("L-7")}, {list, QStringLiteral("Home")}}
            << std::optional(QStringLiteral("L-7")) << std::optional<QString>();
        // The expected identifier is an optional that holds an empty text, not an empty optional:
        // the key was given, and that alone keeps "Home" out.
        QTest::newRow("an empty identifier blocks the title")
            << QVariantMap{{id, QString()}, {list, QStringLiteral("Home")}}
            << std::optional(QString()) << std::optional<QString>();
        QTest::newRow("title") << QVariantMap{{list, QStringLiteral("Home")}}
                               << std::optional<QString>() << std::optional(QStringLiteral("Home"));
        // 42 is not a text, so the key counts as absent and "list" is used again.
        QTest::newRow("identifier of another type: the title")
            << QVariantMap{{id, 42}, {list, QStringLiteral("Home")}} << std::optional<QString>()
            << std::optional(QStringLiteral("Home"));
    }
    void list()
    {
        QFETCH(QVariantMap, map);
        QFETCH(std::optional<QString>, identifier);
        QFETCH(std::optional<QString>, title);
        const URLOpenAddPrefill prefill = readMap(map);
        // Both fields are compared in each row, so a row that expects one of them also proves that
        // the other stayed empty.
        QCOMPARE(prefill.listIdentifier, identifier);
        QCOMPARE(prefill.listTitle, title);
    }

    void dates_data()
    {
        // `due` and `start` are what their own keys give; the two "last" columns are what remains
        // after the keys that come later have had their say.
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<Date>("due");
        QTest::addColumn<Date>("start");
        QTest::addColumn<Date>("lastDue");
        QTest::addColumn<Date>("lastAlert");
        const auto s = [](const char *text) { return QString::fromLatin1(text); };
        // The presence of "dueAfter", even empty, switches to the relative mode. "dueDate" 1 at
        // 09:30 is then passed over, and "startAfter" gives 14:20 + 30 minutes = 14:50.
        QTest::newRow("dueAfter empty, startAfter 30: only a start; absolute keys ignored")
            << QVariantMap{{s("dueAfter"), QString()},
                           {s("startAfter"), s("30")},
                           {s("dueDate"), s("1")},
                           {s("dueTime"), s("09:30")}}
            << Date() << Date(at(10, 14, 50)) << Date() << Date();
        QTest::newRow("dueAfter 90 minutes")
            << QVariantMap{{s("dueAfter"), s("90")}} << Date(at(10, 15, 50)) << Date()
            << Date(at(10, 15, 50)) << Date();
        // One day after `kToday` is the 11th, and "dueTime" puts 09:30 on it. The next row shows
        // that the day without a time gives no date.
        QTest::newRow("dueDate 1 at 09:30")
            << QVariantMap{{s("dueDate"), s("1")}, {s("dueTime"), s("09:30")}}
            << Date(at(11, 9, 30)) << Date() << Date(at(11, 9, 30)) << Date();
        QTest::newRow("dueDate 1 without a time: nothing")
            << QVariantMap{{s("dueDate"), s("1")}} << Date() << Date() << Date() << Date();
        // -100 means no date; it is not counted as a hundred days back, even with a valid time
        // beside it.
        QTest::newRow("dueDate -100 with a time: nothing")
            << QVariantMap{{s("dueDate"), s("-100")}, {s("dueTime"), s("09:30")}} << Date()
            << Date() << Date() << Date();
        QTest::newRow("startAfter is not read in the absolute mode")
            << QVariantMap{{s("startAfter"), s("30")}} << Date() << Date() << Date() << Date();
        // "dateValue" is a QDateTime, not a text. It leaves `due` at the 12th, 08:00, and shows up
        // in lastDue() alone.
        QTest::newRow("dateValue comes after the due keys")
            << QVariantMap{{s("dueDate"), s("2")},
                           {s("dueTime"), s("08:00")},
                           {s("dateValue"), at(20, 0)}}
            << Date(at(12, 8)) << Date() << Date(at(20, 0)) << Date();
        // "alertAfter" by itself would give 14:30, as in the next row; the absolute day and time,
        // today at 18:15, replace it.
        QTest::newRow("alertDate comes after alertAfter")
            << QVariantMap{{s("alertAfter"), s("10")},
                           {s("alertDate"), s("0")},
                           {s("alertTime"), s("18:15")}}
            << Date() << Date() << Date() << Date(at(10, 18, 15));
        QTest::newRow("alertAfter alone") << QVariantMap{{s("alertAfter"), s("10")}} << Date()
                                          << Date() << Date() << Date(at(10, 14, 30));
    }
    void dates()
    {
        QFETCH(QVariantMap, map);
        QFETCH(Date, due);
        QFETCH(Date, start);
        QFETCH(Date, lastDue);
        QFETCH(Date, lastAlert);
        const URLOpenAddPrefill prefill = readMap(map);
        QCOMPARE(prefill.due, due);
        QCOMPARE(prefill.start, start);
        QCOMPARE(prefill.lastDue(), lastDue);
        QCOMPARE(prefill.lastAlert(), lastAlert);
    }

    void contextSwitches()
    {
        const auto s = [](const char *text) { return QString::fromLatin1(text); };
        // A boolean "loadList" settles the matter even when it is false, and "loadSmartList" is
        // then not taken. The text "true" is no boolean, so in the second request "loadSmartList"
        // counts.
        URLOpenAddPrefill prefill = readMap({{s("loadList"), false}, {s("loadSmartList"), true}});
        QCOMPARE(prefill.loadList, std::optional(false));
        QVERIFY(!prefill.loadSmartList);
        prefill = readMap({{s("loadList"), s("true")}, {s("loadSmartList"), true}});
        QVERIFY(!prefill.loadList);
        QVERIFY(prefill.loadSmartList);
        // Here the type decides, not the content: an empty text switches the default dates on, the
        // number 1 does not.
        QVERIFY(readMap({{s("temp"), QString()}}).defaultDates);
        QVERIFY(!readMap({{s("temp"), 1}}).defaultDates);
        QVERIFY(readMap({{s("type"), s("clipboard")}}).clipboard);
        QVERIFY(!readMap({{s("type"), s("Clipboard")}}).clipboard);
        // An empty title counts as none, unlike an empty "listJVIdentifier", which keeps its
        // meaning.
        QVERIFY(!readMap({{s("taskTitle"), QString()}}).title);
    }

    void notes_data()
    {
        QTest::addColumn<QString>("itemNotes");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("notes");
        QTest::newRow("empty notes take the text") << ""
                                                   << "y"
                                                   << ""
                                                   << "y";
        // The notes are trimmed before joining: "\tx " becomes "x", the text follows as "x y",
        // then an empty line and "z".
        QTest::newRow("the text after one space, the clipboard after an empty line") << "\tx "
                                                                                     << "y"
                                                                                     << "z"
                                                                                     << "x y\n\nz";
        QTest::newRow("notes that hold the text stay whole") << "call Ann about the lease"
                                                             << "Ann"
                                                             << ""
                                                             << "call Ann about the lease";
        QTest::newRow("line breaks inside stay") << "a\nb"
                                                 << ""
                                                 << ""
                                                 << "a\nb";
        // Separators stand between two parts; with nothing before it the clipboard starts at the
        // first character.
        QTest::newRow("only the clipboard") << ""
                                            << ""
                                            << "z"
                                            << "z";
    }
    void notes()
    {
        QFETCH(QString, itemNotes);
        QFETCH(QString, given);
        QFETCH(QString, clipboard);
        QFETCH(QString, notes);
        QCOMPARE(URLOpenAddPrefill::mergedNotes(itemNotes, given, clipboard), notes);
    }

    void subtasksAndCaps()
    {
        // Each line is trimmed and empty ones are dropped, so four line breaks' worth of input
        // leaves two titles.
        QCOMPARE(URLOpenAddPrefill::subtaskLines(QStringLiteral("a\n\n \tb  \n")),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QStringList many;
        // The input has to stay longer than the cap, or the comparison below would fail: 300 lines
        // here, 5000 and 50000 characters further down.
        for (int i = 0; i < 300; ++i)
            many << QString::number(i);
        QCOMPARE(URLOpenAddPrefill::subtaskLines(many.join(QLatin1Char('\n'))).size(),
                 URLOpenAddPrefill::kMaxSubtasks);
        const URLOpenAddPrefill prefill =
            readMap({{QStringLiteral("taskTitle"), QString(5000, QLatin1Char('t'))},
                     {QStringLiteral("notes"), QString(50000, QLatin1Char('n'))}});
        QCOMPARE(prefill.title->size(), URLOpenAddPrefill::kMaxTitle);
        QCOMPARE(prefill.notes.size(), URLOpenAddPrefill::kMaxNotes);
        // A URL cannot ask for the clipboard, nor for the context of the main window.
        const QStringList keys = URLOpenAddPrefill::urlKeys();
        QVERIFY(!keys.contains(QStringLiteral("type")));
        QVERIFY(!keys.contains(QStringLiteral("loadList")));
        QVERIFY(keys.contains(QStringLiteral("taskTitle")));
    }
};

// The class with Q_OBJECT lives in a .cpp file, so the moc output is included after it; without
// that the meta-object would be undefined at link time.
JV_TEST_MAIN(TestNewTaskPrefill)
#include "tst_newtaskprefill.moc"
