// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"

#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <sqlite3.h>

using namespace jv;

namespace {

// A second copy of this binary started with these variables writes keys and exits.
constexpr char kWriterFile[] = "JV_DEFAULTS_WRITER_FILE";
// Put in front of a running number to make the keys: "child." gives child.0, child.1 and so on. A
// prefix of its own keeps the writer's keys apart from those the test writes.
constexpr char kWriterPrefix[] = "JV_DEFAULTS_WRITER_PREFIX";
// Travels as decimal text. Missing or unparsable text reads as 0 in main(), and the writer then
// stores nothing and still exits with 0.
constexpr char kWriterCount[] = "JV_DEFAULTS_WRITER_COUNT";

// Writer and test both derive the value from the index, so nothing has to be passed back: index 2
// gives 27. The result is never 0, so a lost key, which reads as 0, cannot pass for a written one.
qint64 writtenValue(int i)
{
    return qint64(i) * 10 + 7;
}

// The result becomes the exit code of the process: 2 if the store did not open normally, 1 at the
// first refused write, 0 when every key was stored. The tests accept 0 alone.
int runWriter(const QString &file, const QString &prefix, int count)
{
    Defaults defaults(file);
    // With another status the child would not be working on the intact file it shares with the
    // test, so it stops before the first write.
    if (defaults.status() != Defaults::Status::Ok)
        return 2;
    for (int i = 0; i < count; ++i) {
        if (!defaults.setInteger(prefix + QString::number(i), writtenValue(i)))
            return 1;
    }
    return 0;
}

// Runs this same executable again; main() sees the file variable and goes to runWriter() instead
// of the tests. The call does not wait. The caller has to keep the returned process alive until it
// has finished, because destroying a QProcess kills a child that is still running.
std::unique_ptr<QProcess> startWriter(const QString &file, const QString &prefix, int count)
{
    auto process = std::make_unique<QProcess>();
    // Starts from the inherited variables, because the environment set below replaces the child's
    // whole environment. With the three writer variables alone the child would lose things such as
    // library search paths.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kWriterFile), file);
    environment.insert(QLatin1String(kWriterPrefix), prefix);
    environment.insert(QLatin1String(kWriterCount), QString::number(count));
    process->setProcessEnvironment(environment);
    // Lets warnings and errors of the child appear in the test's own output instead of staying in
    // the buffers of the QProcess.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QCoreApplication::applicationFilePath(), {});
    return process;
}

// A file that cannot be opened gives an empty array, just as a file of length zero does.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content. A partial write counts as failure, and the file is closed on return,
// so the bytes are out of Qt's buffer before a store opens the path.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// An SQLite database that is not a settings file, or one in a newer format of ours.
bool makeDatabase(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    // sqlite3_open creates an absent file and opens an existing one. The helper can therefore
    // build a foreign database from nothing and also change rows in a store that Defaults has
    // written. The SQL does not run if opening failed.
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    // Needed after a failed open too, since SQLite usually hands out a handle even then; closing a
    // null handle does nothing. The callers open or read the file next, so the connection must be
    // gone by then.
    sqlite3_close(db);
    return ok;
}

} // namespace

// Several tests write through one instance in an inner block and read through a second one after
// it, so that what they check comes from the file and not from memory. Two instances on one path,
// or a child process, stand for two programs sharing a store. The suite tests use the folders
// given by Paths instead of m_path.
class TestDefaults : public QObject
{
    Q_OBJECT

private:
    // Deletes the folder and the stores in it when the next init() replaces it or the test object
    // goes away.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Only the path is set up, not the file: the first Defaults or helper that uses it creates it.
    QString m_path;

private slots:
    // Qt Test calls this before every test function and again before every data row, so no row
    // sees keys or moved files left by another.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(QStringLiteral("suite.sqlite"));
    }

    // A row holds the value to store and then what each typed reader has to make of it. Text is
    // read by its leading number, numbers and booleans convert into each other, and bytes, dates
    // and containers give false, 0 and a null string.
    void typedReads_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<qint64>("asInteger");
        QTest::addColumn<double>("asDouble");
        QTest::addColumn<QString>("asString");

        // Integers too large for 64 bits are held at this limit, not wrapped around. The row with
        // twenty nines expects it, while its double reading is 1e20.
        const qint64 max = std::numeric_limits<qint64>::max();
        // Storing an invalid QVariant must succeed and leave the key absent, so the string reader
        // gives a null string and not an empty one.
        QTest::newRow("absent") << QVariant() << false << qint64(0) << 0.0 << QString();
        QTest::newRow("text 5") << QVariant(QStringLiteral("5")) << true << qint64(5) << 5.0
                                << QStringLiteral("5");
        // The word counts as true although it holds no number, so the boolean cannot be derived
        // from the integer reading, which is 0 here.
        QTest::newRow("text YES") << QVariant(QStringLiteral("YES")) << true << qint64(0) << 0.0
                                  << QStringLiteral("YES");
        QTest::newRow("text true") << QVariant(QStringLiteral("true")) << true << qint64(0) << 0.0
                                   << QStringLiteral("true");
        QTest::newRow("text 1") << QVariant(QStringLiteral("1")) << true << qint64(1) << 1.0
                                << QStringLiteral("1");
        QTest::newRow("text NO") << QVariant(QStringLiteral("NO")) << false << qint64(0) << 0.0
                                 << QStringLiteral("NO");
        QTest::newRow("text 0") << QVariant(QStringLiteral("0")) << false << qint64(0) << 0.0
                                << QStringLiteral("0");
        // Leading blanks are skipped and reading stops at the first character that does not belong
        // to the number. The integer reader drops the fraction, 12, and the double reader keeps
        // it, 12.75; the string comes back with blanks and unit.
        QTest::newRow("text with leading number")
            << QVariant(QStringLiteral("  12.75 minutes")) << true << qint64(12) << 12.75
            << QStringLiteral("  12.75 minutes");
        QTest::newRow("negative text")
            << QVariant(QStringLiteral("-8")) << true << qint64(-8) << -8.0 << QStringLiteral("-8");
        // Text that is neither a number nor a word for yes reads as false, although it is not
        // empty.
        QTest::newRow("text without number") << QVariant(QStringLiteral("later")) << false
                                             << qint64(0) << 0.0 << QStringLiteral("later");
        QTest::newRow("text beyond 64 bits")
            << QVariant(QStringLiteral("99999999999999999999")) << true << max << 1e20
            << QStringLiteral("99999999999999999999");
        QTest::newRow("integer") << QVariant(42) << true << qint64(42) << 42.0
                                 << QStringLiteral("42");
        QTest::newRow("integer 0")
            << QVariant(0) << false << qint64(0) << 0.0 << QStringLiteral("0");
        QTest::newRow("double") << QVariant(2.5) << true << qint64(2) << 2.5
                                << QStringLiteral("2.5");
        // Cutting towards zero gives the integer 0, yet the boolean is true because the stored
        // number is not zero.
        QTest::newRow("negative double")
            << QVariant(-0.75) << true << qint64(0) << -0.75 << QStringLiteral("-0.75");
        // Booleans turn into the text "1" or "0", not "true" or "false".
        QTest::newRow("true") << QVariant(true) << true << qint64(1) << 1.0 << QStringLiteral("1");
        QTest::newRow("false") << QVariant(false) << false << qint64(0) << 0.0
                               << QStringLiteral("0");
        // Bytes are not text: the same character stored as a string would read as 5, but as data
        // it gives no number and a null string.
        QTest::newRow("data") << QVariant(QByteArray("5")) << false << qint64(0) << 0.0
                              << QString();
        QTest::newRow("date") << QVariant(QDateTime(QDate(2026, 3, 14), QTime(10, 30))) << false
                              << qint64(0) << 0.0 << QString();
        QTest::newRow("array") << QVariant(QVariantList{1}) << false << qint64(0) << 0.0
                               << QString();
        QTest::newRow("dictionary") << QVariant(QVariantMap{{QStringLiteral("a"), 1}}) << false
                                    << qint64(0) << 0.0 << QString();
    }

    void typedReads()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, asBool);
        QFETCH(qint64, asInteger);
        QFETCH(double, asDouble);
        QFETCH(QString, asString);
        const QString key = QStringLiteral("value");
        {
            Defaults defaults(m_path);
            QVERIFY(defaults.setValue(key, stored));
        }
        // Read back from the file, so the stored form is what is converted.
        Defaults defaults(m_path);
        QCOMPARE(defaults.boolForKey(key), asBool);
        QCOMPARE(defaults.integerForKey(key), asInteger);
        QCOMPARE(defaults.doubleForKey(key), asDouble);
        QCOMPARE(defaults.stringForKey(key), asString);
        // QString treats null and empty as equal, so the comparison above would accept either. A
        // null string is how a caller learns that there is no text at all, so it is checked
        // separately.
        QCOMPARE(defaults.stringForKey(key).isNull(), asString.isNull());
    }

    // Each container reader gives back its own kind unchanged and does not convert between kinds.
    // A caller gets an empty result for a mismatch, the same as for an absent key, and has to ask
    // objectForKey() to tell the two apart.
    void containerReads()
    {
        Defaults defaults(m_path);
        const QVariantList array{QStringLiteral("#Home"), qlonglong(3)};
        const QVariantMap dictionary{{QStringLiteral("listIdentifier"), QString()},
                                     {QStringLiteral("currentView"), qlonglong(1)}};
        const QDateTime moment(QDate(2026, 3, 14), QTime(10, 30, 15));
        defaults.setValue(QStringLiteral("array"), array);
        defaults.setValue(QStringLiteral("strings"),
                          QStringList{QStringLiteral("dateA"), QStringLiteral("priority")});
        defaults.setValue(QStringLiteral("dictionary"), dictionary);
        defaults.setValue(QStringLiteral("data"), QByteArray("\x01\x02", 2));
        defaults.setValue(QStringLiteral("date"), moment);
        defaults.setString(QStringLiteral("text"), QStringLiteral("x"));

        QCOMPARE(defaults.arrayForKey(QStringLiteral("array")), array);
        QCOMPARE(defaults.dictionaryForKey(QStringLiteral("dictionary")), dictionary);
        QCOMPARE(defaults.stringArrayForKey(QStringLiteral("strings")),
                 QStringList({QStringLiteral("dateA"), QStringLiteral("priority")}));
        QCOMPARE(defaults.dataForKey(QStringLiteral("data")), QByteArray("\x01\x02", 2));
        QCOMPARE(defaults.dateForKey(QStringLiteral("date")), moment);

        // The wrong kind reads as empty.
        QVERIFY(defaults.arrayForKey(QStringLiteral("dictionary")).isEmpty());
        QVERIFY(defaults.dictionaryForKey(QStringLiteral("array")).isEmpty());
        // The array is "#Home" and the number 3. One element that is no string empties the whole
        // result; the reader does not return just the strings.
        QVERIFY(defaults.stringArrayForKey(QStringLiteral("array")).isEmpty());
        QVERIFY(defaults.arrayForKey(QStringLiteral("text")).isEmpty());
        QVERIFY(defaults.dataForKey(QStringLiteral("text")).isNull());
        QVERIFY(!defaults.dateForKey(QStringLiteral("text")).isValid());
        QVERIFY(defaults.dictionaryForKey(QStringLiteral("absent")).isEmpty());
    }

    // The typed readers give false, 0 or empty text both for an absent key and for such a value
    // stored on purpose. Only the validity of objectForKey() separates the two.
    void objectForKeyTellsAbsentFromPresent()
    {
        Defaults defaults(m_path);
        defaults.setBool(QStringLiteral("off"), false);
        defaults.setInteger(QStringLiteral("zero"), 0);
        // A null string is stored as an empty one. The key is present afterwards, and
        // stringForKey() returns text that is empty but not null, unlike for an absent key.
        defaults.setString(QStringLiteral("empty"), QString());
        QVERIFY(defaults.objectForKey(QStringLiteral("off")).isValid());
        QVERIFY(defaults.objectForKey(QStringLiteral("zero")).isValid());
        QCOMPARE(defaults.objectForKey(QStringLiteral("empty")), QVariant(QString()));
        QVERIFY(!defaults.stringForKey(QStringLiteral("empty")).isNull());
        QVERIFY(!defaults.objectForKey(QStringLiteral("never")).isValid());
        defaults.removeObjectForKey(QStringLiteral("zero"));
        QVERIFY(!defaults.objectForKey(QStringLiteral("zero")).isValid());
    }

    // The values are read from the instance that wrote them, without reopening the file. The
    // conversion therefore has to happen when a value is set, so that callers see the same types
    // before and after a restart.
    void valuesAreKeptInCanonicalForm()
    {
        Defaults defaults(m_path);
        QVERIFY(defaults.setValue(QStringLiteral("int"), 7));
        QCOMPARE(defaults.objectForKey(QStringLiteral("int")).metaType(),
                 QMetaType::fromType<qlonglong>());
        QVERIFY(defaults.setValue(QStringLiteral("strings"), QStringList{QStringLiteral("a")}));
        QCOMPARE(defaults.objectForKey(QStringLiteral("strings")),
                 QVariant(QVariantList{QStringLiteral("a")}));

        // Values that are no property list are refused and store nothing.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a property")));
        QVERIFY(!defaults.setValue(QStringLiteral("point"), QPoint(3, 4)));
        // Each ignoreMessage() covers one warning, so the second refusal needs its own. It must be
        // set before the call, and the test fails if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a property")));
        // The number 1 would be fine alone, but one element that cannot be stored refuses the
        // whole list; nothing is stored in part.
        QVERIFY(!defaults.setValue(QStringLiteral("list"), QVariantList{1, QPoint(3, 4)}));
        QVERIFY(!defaults.objectForKey(QStringLiteral("point")).isValid());
        QVERIFY(!defaults.objectForKey(QStringLiteral("list")).isValid());
    }

    void storedValuesPersistAcrossInstances_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("bool") << QVariant(true);
        // Its size is 2^53 + 1, the first whole number a double cannot hold. Passing through a
        // double anywhere would bring it back as -9007199254740992.
        QTest::newRow("integer") << QVariant(qlonglong(-9007199254740993));
        QTest::newRow("smallest integer") << QVariant(std::numeric_limits<qlonglong>::min());
        QTest::newRow("largest integer") << QVariant(std::numeric_limits<qlonglong>::max());
        // QStringLiteral("") is empty but not null, so the variant holds a real string.
        QTest::newRow("empty string") << QVariant(QStringLiteral(""));
        QTest::newRow("double") << QVariant(52.52);
        QTest::newRow("string") << QVariant(QStringLiteral("Åsa's list ✓"));
        // The length is given because the first byte is zero; without it the array would end there
        // and be empty.
        QTest::newRow("data") << QVariant(QByteArray("\x00\xff\x10", 3));
        // The milliseconds have to survive. In zones with Central European rules the clocks also
        // go back that night, so this local time occurs twice.
        QTest::newRow("date") << QVariant(QDateTime(QDate(2026, 10, 25), QTime(2, 30, 15, 125)));
        // Containers inside containers, with an empty string and a boolean at different depths,
        // have to come back whole.
        QTest::newRow("nested") << QVariant(QVariantList{QVariantMap{
            {QStringLiteral("identifier"), QStringLiteral("Default20")},
            {QStringLiteral("actions"),
             QVariantList{QVariantMap{
                 {QStringLiteral("type"), qlonglong(6)},
                 {QStringLiteral("textArray"), QVariantList{QStringLiteral("#ToDo"), QString()}}}}},
            {QStringLiteral("deselect"), true}}});
    }

    void storedValuesPersistAcrossInstances()
    {
        QFETCH(QVariant, value);
        {
            Defaults defaults(m_path);
            QVERIFY(defaults.setValue(QStringLiteral("key"), value));
            // A key that is set and removed before closing must not come back from the file with
            // the next instance.
            QVERIFY(defaults.setString(QStringLiteral("removed"), QStringLiteral("soon")));
            QVERIFY(defaults.removeObjectForKey(QStringLiteral("removed")));
        }
        Defaults defaults(m_path);
        QCOMPARE(defaults.status(), Defaults::Status::Ok);
        QCOMPARE(defaults.objectForKey(QStringLiteral("key")), value);
        // Variants of different number types can compare equal, so the type is checked as well; a
        // boolean must not come back as the integer 1.
        QCOMPARE(defaults.objectForKey(QStringLiteral("key")).metaType(), value.metaType());
        QVERIFY(!defaults.objectForKey(QStringLiteral("removed")).isValid());
    }

    // One bad row costs its own key and nothing else. The file does not count as damaged: the
    // status stays Ok, the file is not moved aside and the other keys read normally.
    void unreadableRowIsSkippedAndTheRestRead()
    {
        {
            Defaults defaults(m_path);
            defaults.setInteger(QStringLiteral("good"), 21);
            defaults.setInteger(QStringLiteral("bad"), 22);
        }
        // A value that is not a property list: CBOR null, then a truncated text.
        QVERIFY(makeDatabase(m_path, "UPDATE entries SET value = x'f6' WHERE key = 'bad';"
                                     "INSERT INTO entries VALUES ('cut', x'6561', 99);"));
        // The rows are read while the instance is being constructed, so both expected warnings
        // have to be set before that.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("\"bad\".*unreadable")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("\"cut\".*unreadable")));
        Defaults defaults(m_path);
        QCOMPARE(defaults.status(), Defaults::Status::Ok);
        QCOMPARE(defaults.integerForKey(QStringLiteral("good")), 21);
        QVERIFY(!defaults.objectForKey(QStringLiteral("bad")).isValid());
        QVERIFY(!defaults.objectForKey(QStringLiteral("cut")).isValid());
        // Writing the key again repairs it.
        QVERIFY(defaults.setInteger(QStringLiteral("bad"), 23));
        // The row for "cut" is still in the file, so the next open warns about it again. "bad"
        // holds a readable value now and no warning is expected for it.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("\"cut\".*unreadable")));
        QCOMPARE(Defaults(m_path).integerForKey(QStringLiteral("bad")), 23);
    }

    // Registered values lie beneath the stored ones. In the trace below v3StartWeek reads 1 when
    // registered, 2 once stored, 1 again after removal and 2 after the last write, and only that
    // last 2 reaches the file.
    void registeredValuesStayInTheProcess()
    {
        {
            Defaults defaults(m_path);
            defaults.registerDefaults(
                {{QStringLiteral("v3StartWeek"), 1},
                 {QStringLiteral("alertTimeString"), QStringLiteral("09:00")}});
            QCOMPARE(defaults.integerForKey(QStringLiteral("v3StartWeek")), 1);
            defaults.setInteger(QStringLiteral("v3StartWeek"), 2);
            QCOMPARE(defaults.integerForKey(QStringLiteral("v3StartWeek")), 2);
            // Removes the stored value only; the registered one shows through again, so the key
            // still has a value.
            defaults.removeObjectForKey(QStringLiteral("v3StartWeek"));
            QCOMPARE(defaults.integerForKey(QStringLiteral("v3StartWeek")), 1);
            defaults.setInteger(QStringLiteral("v3StartWeek"), 2);
            // The dictionary holds registered values along with stored ones, so its content
            // depends on what this instance has registered.
            QCOMPARE(defaults.dictionaryRepresentation().value(QStringLiteral("alertTimeString")),
                     QVariant(QStringLiteral("09:00")));
        }
        // A process that registers nothing sees only what was stored.
        Defaults other(m_path);
        QVERIFY(!other.objectForKey(QStringLiteral("alertTimeString")).isValid());
        // The whole map is compared, so a registered value that had leaked into the file would
        // show up as an extra key.
        QCOMPARE(other.dictionaryRepresentation(),
                 QVariantMap({{QStringLiteral("v3StartWeek"), qlonglong(2)}}));
    }

    void suitesLiveInTheirFolders()
    {
        const QString name = QStringLiteral("K7R2M9Q4XT.group.lumbrook.jorvane3");
        Defaults &shared = Defaults::suite(name);
        // The same name has to give the same object, not an equal copy; otherwise signals and
        // registered values would be split between instances.
        QCOMPARE(&Defaults::suite(name), &shared);
        QCOMPARE(shared.filePath(),
                 Paths::appGroupFolder() + QLatin1Char('/') + name + QStringLiteral(".sqlite"));
        QVERIFY(QFile::exists(shared.filePath()));
        QCOMPARE(shared.status(), Defaults::Status::Ok);
        // The standard store lives in the configuration folder, apart from the suites in the app
        // group folder.
        QVERIFY(
            Defaults::standard().filePath().startsWith(Paths::configFolder() + QLatin1Char('/')));
        QCOMPARE(&Defaults::standard(), &Defaults::standard());
        QVERIFY(&Defaults::standard() != &shared);
    }

    // The name becomes part of a file path, so separators, a leading dot and an empty name are
    // refused.
    void suiteNamesCannotLeaveTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << QStringLiteral("../escaped");
        QTest::newRow("subfolder") << QStringLiteral("a/b");
        QTest::newRow("hidden") << QStringLiteral(".hidden");
        QTest::newRow("empty") << QString();
    }

    // suite() returns a reference and so must give a working object even for a refused name. That
    // object has no file and keeps its values in memory.
    void suiteNamesCannotLeaveTheFolder()
    {
        QFETCH(QString, name);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a valid")));
        Defaults &defaults = Defaults::suite(name);
        QCOMPARE(defaults.status(), Defaults::Status::InMemoryOnly);
        QVERIFY(defaults.filePath().isEmpty());
        // False means that the value was not stored, not that it was ignored: the next line reads
        // it back.
        QVERIFY(!defaults.setInteger(QStringLiteral("k"), 3));
        QCOMPARE(defaults.integerForKey(QStringLiteral("k")), 3);
        // This is where the file would land if the name "../escaped" were simply appended to the
        // folder.
        QVERIFY(!QFile::exists(Paths::appGroupFolder() + QStringLiteral("/../escaped.sqlite")));
    }

    void suiteMadeOnAWorkerThreadBelongsToTheMainThread()
    {
        // The suite name is used nowhere else in these tests, so the object is created here, on
        // the pool thread. result() blocks the main thread meanwhile, so the creation must not
        // depend on the main event loop.
        Defaults *fromWorker = QtConcurrent::run([] {
                                   return &Defaults::suite(QStringLiteral("worker.suite"));
                               }).result();
        // An object that belonged to the pool thread would get its events there, where no event
        // loop is sure to run, and changes made by others could go unnoticed.
        QCOMPARE(fromWorker->thread(), QCoreApplication::instance()->thread());
        QSignalSpy spy(fromWorker, &Defaults::valueChanged);
        Defaults writer(fromWorker->filePath());
        writer.setInteger(QStringLiteral("fromWriter"), 5);
        // The change is made by another instance and arrives through the event loop, which
        // QTRY_VERIFY keeps running while it waits.
        QTRY_VERIFY(spy.contains(QVariantList{QStringLiteral("fromWriter")}));
        QCOMPARE(fromWorker->integerForKey(QStringLiteral("fromWriter")), 5);
    }

    // valueChanged follows the value a reader gets, storedValueChanged what is written or removed
    // in the store. The two counts part at registerDefaults(), which changes the first and not the
    // second.
    void changesAreAnnouncedInProcess()
    {
        Defaults defaults(m_path);
        QSignalSpy spy(&defaults, &Defaults::valueChanged);
        QSignalSpy stored(&defaults, &Defaults::storedValueChanged);
        defaults.setInteger(QStringLiteral("quickActionRows"), 3);
        QCOMPARE(spy.size(), 1);
        // Takes the signal out of the spy, so the counts that follow start from 0.
        QCOMPARE(spy.takeFirst().at(0).toString(), QStringLiteral("quickActionRows"));
        // Writing the value that is already there announces nothing.
        defaults.setInteger(QStringLiteral("quickActionRows"), 3);
        QCOMPARE(spy.size(), 0);
        // The same number as another kind is a change.
        defaults.setBool(QStringLiteral("quickActionRows"), true);
        QCOMPARE(spy.size(), 1);
        defaults.removeObjectForKey(QStringLiteral("quickActionRows"));
        QCOMPARE(spy.size(), 2);
        // The key is already gone, so a second removal is silent.
        defaults.removeObjectForKey(QStringLiteral("quickActionRows"));
        QCOMPARE(spy.size(), 2);
        // The three are the write of 3, the change to true and the first removal.
        QCOMPARE(stored.size(), 3);
        // A registered value changes what is read, but nothing was stored.
        defaults.registerDefaults({{QStringLiteral("quickActionRows"), 3}});
        QCOMPARE(spy.size(), 3);
        QCOMPARE(stored.size(), 3);
        defaults.setValues({{QStringLiteral("quickActionRows"), 4}});
        QCOMPARE(stored.size(), 4);
        // The registered 3 takes the place of the stored 4, so a reader gets another value and
        // valueChanged comes a fifth time.
        defaults.removeObjectForKey(QStringLiteral("quickActionRows"));
        QCOMPARE(spy.size(), 5);

        int calls = 0;
        auto context = std::make_unique<QObject>();
        defaults.observe(QStringLiteral("v3SmartAdd"), context.get(), [&] { ++calls; });
        // Storing false where nothing was stored is a change, although boolForKey() reads false
        // before and after. It is the one call counted here; the write to the other key must not
        // reach this observer.
        defaults.setBool(QStringLiteral("v3SmartAdd"), false);
        defaults.setBool(QStringLiteral("v3Next7Days"), true);
        QCOMPARE(calls, 1);
        // The observation ends with its context object. The callback uses a local by reference, so
        // it must not be able to outlive it.
        context.reset();
        defaults.setBool(QStringLiteral("v3SmartAdd"), true);
        QCOMPARE(calls, 1);
    }

    void changesOfAnotherConnectionAreAnnounced()
    {
        Defaults watcher(m_path);
        // Set before the spies exist, so that they count only what the second instance does.
        watcher.setString(QStringLiteral("gone"), QStringLiteral("soon"));
        watcher.setInteger(QStringLiteral("kept"), 11);
        QSignalSpy spy(&watcher, &Defaults::valueChanged);
        QSignalSpy stored(&watcher, &Defaults::storedValueChanged);
        Defaults writer(m_path);
        writer.setInteger(QStringLiteral("v3StartWeek"), 2);
        writer.removeObjectForKey(QStringLiteral("gone"));
        // Writes the value the key already has, so three calls of the writer lead to two announced
        // changes.
        writer.setInteger(QStringLiteral("kept"), 11);
        QTRY_COMPARE(spy.size(), 2);
        // Another program's write is a stored change too.
        QCOMPARE(stored.size(), 2);
        QCOMPARE(watcher.integerForKey(QStringLiteral("v3StartWeek")), 2);
        QVERIFY(!watcher.objectForKey(QStringLiteral("gone")).isValid());
        QStringList keys;
        for (const QList<QVariant> &signal : std::as_const(spy))
            keys.append(signal.at(0).toString());
        // Sorted because the order in which another connection's changes are announced is not
        // fixed.
        keys.sort();
        QCOMPARE(keys, QStringList({QStringLiteral("gone"), QStringLiteral("v3StartWeek")}));
    }

    void changesOfAnotherProcessAreAnnounced()
    {
        Defaults defaults(m_path);
        QSignalSpy spy(&defaults, &Defaults::valueChanged);
        auto writer = startWriter(m_path, QStringLiteral("fromOtherProcess."), 3);
        // The child has ended before the signals are checked, so its changes must be found without
        // its help. The keys end in 0, 1 and 2, which makes three signals.
        QVERIFY(writer->waitForFinished(60000));
        QCOMPARE(writer->exitCode(), 0);
        QTRY_COMPARE(spy.size(), 3);
        QCOMPARE(defaults.integerForKey(QStringLiteral("fromOtherProcess.2")), writtenValue(2));
    }

    // Each process writes under its own prefix into one file. A store that saved its whole content
    // at once would overwrite the other's keys, and a writer that gave up on a locked file would
    // return false; both would be noticed here.
    void twoProcessesWritingLoseNoKey()
    {
        constexpr int count = 1000;
        Defaults defaults(m_path);
        auto writer = startWriter(m_path, QStringLiteral("child."), count);
        // Waits until the child is running, so that the two loops have a chance to overlap.
        QVERIFY(writer->waitForStarted());
        for (int i = 0; i < count; ++i)
            QVERIFY(defaults.setInteger(QStringLiteral("parent.") + QString::number(i),
                                        writtenValue(i)));
        QVERIFY(writer->waitForFinished(120000));
        QCOMPARE(writer->exitCode(), 0);

        // The instance that was writing has to learn of the child's keys as well: 1000 of its own
        // and 1000 of the child's make 2000.
        QTRY_COMPARE(defaults.dictionaryRepresentation().size(), 2 * count);
        // A fresh instance reads the file itself, so the check does not rest on what the first one
        // holds in memory.
        Defaults reader(m_path);
        const QVariantMap all = reader.dictionaryRepresentation();
        QCOMPARE(all.size(), 2 * count);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(all.value(QStringLiteral("parent.") + QString::number(i)),
                     QVariant(qlonglong(writtenValue(i))));
            QCOMPARE(all.value(QStringLiteral("child.") + QString::number(i)),
                     QVariant(qlonglong(writtenValue(i))));
        }
    }

    void workerThreadReadsWhileMainWrites()
    {
        Defaults defaults(m_path);
        defaults.setInteger(QStringLiteral("counter"), 0);
        // Shared between two threads, so it must be atomic; with a plain bool the reader might
        // never see the change.
        std::atomic<bool> done = false;
        // The lambda uses the store and the flag by reference. Both stay valid because result()
        // waits for the reader before the function ends.
        auto reader = QtConcurrent::run([&] {
            qint64 highest = 0;
            while (!done) {
                highest = std::max(highest, defaults.integerForKey(QStringLiteral("counter")));
                defaults.dictionaryRepresentation();
            }
            return highest;
        });
        for (int i = 1; i <= 300; ++i) {
            defaults.setInteger(QStringLiteral("counter"), i);
            // Adds a new key each time, so the table grows while the reader copies it; changing
            // one existing value would strain it less.
            defaults.setInteger(QStringLiteral("other.") + QString::number(i), i);
        }
        // Has to come before result(), which otherwise would wait forever for the reader's loop.
        done = true;
        // An upper bound only: the reader may stop before it sees the last write.
        QVERIFY(reader.result() <= 300);
    }

    void damagedFileIsKeptAndNeverReadAsEmpty_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("truncated to half") << QStringLiteral("half");
        QTest::newRow("truncated to its header") << QStringLiteral("header");
        QTest::newRow("truncated to nothing") << QStringLiteral("empty");
        QTest::newRow("garbage") << QStringLiteral("garbage");
        QTest::newRow("another database") << QStringLiteral("foreign");
    }

    void damagedFileIsKeptAndNeverReadAsEmpty()
    {
        QFETCH(QString, damage);
        {
            Defaults defaults(m_path);
            // Enough entries to fill several kilobytes, so that cutting the file in half takes
            // real content away.
            for (int i = 0; i < 200; ++i)
                defaults.setString(QStringLiteral("item.") + QString::number(i),
                                   QStringLiteral("value %1 of the user's settings").arg(i));
        }
        // Taken after the store is closed; the size check then shows that the entries are in the
        // main file.
        const QByteArray healthy = readFile(m_path);
        QVERIFY(healthy.size() > 4096);
        if (damage == QLatin1String("half")) {
            QVERIFY(writeFile(m_path, healthy.left(healthy.size() / 2)));
        } else if (damage == QLatin1String("header")) {
            // 100 bytes are exactly the header of an SQLite file: it still looks like a database
            // but has no complete page.
            QVERIFY(writeFile(m_path, healthy.left(100)));
        } else if (damage == QLatin1String("empty")) {
            // SQLite itself accepts a file of length zero as a new, empty database. The store has
            // to notice this case on its own, or lost settings would pass for a first start.
            QVERIFY(writeFile(m_path, QByteArray()));
        } else if (damage == QLatin1String("garbage")) {
            QByteArray garbage;
            // A fixed pattern beginning 11, 48, 85, so each run damages the file in the same way
            // and the start is not that of a database.
            for (int i = 0; i < 8192; ++i)
                garbage.append(char((i * 37 + 11) % 251));
            QVERIFY(writeFile(m_path, garbage));
        } else {
            // The healthy store goes first, since otherwise the table would only be added to it.
            // The result is a sound database that is not ours, so a check of its integrity alone
            // would not reject it.
            QVERIFY(QFile::remove(m_path));
            QVERIFY(makeDatabase(m_path, "CREATE TABLE notes (text TEXT);"
                                         "INSERT INTO notes VALUES ('keep me');"));
        }
        // Read before any instance sees the damaged file, as the measure for the copy that is
        // moved aside.
        const QByteArray damaged = readFile(m_path);

        // The name of the moved file carries the current time, so the clock is held still to make
        // it predictable: 20260314-103015.
        ScopedManualClock clock(QDateTime(QDate(2026, 3, 14), QTime(10, 30, 15)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is damaged")));
        {
            Defaults defaults(m_path);
            defaults.registerDefaults({{QStringLiteral("v3StartWeek"), 1}});
            QCOMPARE(defaults.status(), Defaults::Status::DamagedFileMovedAside);
            // The message has to name both the original path and, as checked below, where the old
            // content went, so that the user can find it.
            QVERIFY(defaults.errorString().contains(m_path));
            QCOMPARE(defaults.movedAsidePath(),
                     m_path + QStringLiteral(".damaged-20260314-103015"));
            QCOMPARE(readFile(defaults.movedAsidePath()), damaged);
            QVERIFY(defaults.errorString().contains(defaults.movedAsidePath()));
            // This session goes on with a new file: registered values, nothing stored yet.
            QCOMPARE(defaults.integerForKey(QStringLiteral("v3StartWeek")), 1);
            QVERIFY(!defaults.objectForKey(QStringLiteral("item.0")).isValid());
            // Unlike in memory-only mode, writes are stored again after the damaged file has been
            // moved.
            QVERIFY(defaults.setInteger(QStringLiteral("v3StartWeek"), 2));
        }
        Defaults next(m_path);
        // The damage is reported once, by the instance that found it; the next one meets a sound
        // file.
        QCOMPARE(next.status(), Defaults::Status::Ok);
        QCOMPARE(next.integerForKey(QStringLiteral("v3StartWeek")), 2);
        QCOMPARE(readFile(m_path + QStringLiteral(".damaged-20260314-103015")), damaged);
    }

    void secondDamageInTheSameSecondIsKeptToo()
    {
        // With the clock standing still both files would get the same name, and the second must
        // not overwrite the first.
        ScopedManualClock clock(QDateTime(QDate(2026, 3, 14), QTime(10, 30, 15)));
        // The two contents differ in length and letter, so a swapped or overwritten copy would be
        // noticed. The second round writes over the new store that the first one left at the path.
        for (const QByteArray &garbage : {QByteArray(5000, 'a'), QByteArray(6000, 'b')}) {
            QVERIFY(writeFile(m_path, garbage));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is damaged")));
            Defaults defaults(m_path);
            QCOMPARE(defaults.status(), Defaults::Status::DamagedFileMovedAside);
        }
        QCOMPARE(readFile(m_path + QStringLiteral(".damaged-20260314-103015")),
                 QByteArray(5000, 'a'));
        // The second file gets a counter after the time.
        QCOMPARE(readFile(m_path + QStringLiteral(".damaged-20260314-103015-2")),
                 QByteArray(6000, 'b'));
    }

    // A file in a newer format is not damaged, so it is neither moved aside nor written. The
    // instance works in memory, and its writes return false while staying readable.
    void newerFormatIsLeftUntouched()
    {
        QVERIFY(makeDatabase(m_path, "PRAGMA application_id = 1247167558;"
                                     "PRAGMA user_version = 2;"
                                     "CREATE TABLE entries2 (k TEXT);"));
        const QByteArray before = readFile(m_path);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("newer version")));
        Defaults defaults(m_path);
        QCOMPARE(defaults.status(), Defaults::Status::InMemoryOnly);
        QVERIFY(!defaults.setInteger(QStringLiteral("k"), 4));
        QCOMPARE(defaults.integerForKey(QStringLiteral("k")), 4);
        // Compared while the instance is still open and after a write was tried, so neither of
        // them may have changed a byte.
        QCOMPARE(readFile(m_path), before);
    }

    void replacedFileIsFollowed()
    {
        // Stays open during the whole exchange, so without a check of the path it would go on
        // using the file that was moved away.
        Defaults defaults(m_path);
        defaults.setInteger(QStringLiteral("old"), 1);
        defaults.setInteger(QStringLiteral("both"), 2);
        const QString other = m_dir->filePath(QStringLiteral("other.sqlite"));
        {
            Defaults replacement(other);
            replacement.setInteger(QStringLiteral("both"), 3);
            replacement.setInteger(QStringLiteral("new"), 4);
        }
        QSignalSpy spy(&defaults, &Defaults::valueChanged);
        // Moved with its journal files, as a process that sets a damaged file aside does.
        const QString aside = m_dir->filePath(QStringLiteral("aside.sqlite"));
        // For each suffix the old file has to leave first, because QFile::rename() does not
        // overwrite. Journal files may be absent; their failed renames do not matter, which is why
        // only the main file is checked afterwards.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            QFile::rename(m_path + suffix, aside + suffix);
            QFile::rename(other + suffix, m_path + suffix);
        }
        QVERIFY(QFile::exists(m_path));
        // Makes the instance look at the path now, so the checks below need no waiting.
        defaults.synchronize();
        QCOMPARE(defaults.status(), Defaults::Status::Ok);
        QVERIFY(!defaults.objectForKey(QStringLiteral("old")).isValid());
        QCOMPARE(defaults.integerForKey(QStringLiteral("both")), 3);
        QCOMPARE(defaults.integerForKey(QStringLiteral("new")), 4);
        // One signal for each key that differs: "old" is gone, "both" goes from 2 to 3 and "new"
        // appears.
        QCOMPARE(spy.size(), 3);
        // And it writes into the new file.
        defaults.setInteger(QStringLiteral("after"), 5);
        // A fresh instance opens the file by its path, so a write that had gone to the moved file
        // would be missing here.
        QCOMPARE(Defaults(m_path).integerForKey(QStringLiteral("after")), 5);
    }
};

int main(int argc, char *argv[])
{
    const QString writerFile = qEnvironmentVariable(kWriterFile);
    jv::test::prepareEnvironment();
    JV_TEST_APPLICATION app(argc, argv);
    jv::test::prepareApplication();
    // A child must never reach the tests, which would start further writers. The application
    // object is created first in both cases.
    if (!writerFile.isEmpty()) {
        return runWriter(writerFile, qEnvironmentVariable(kWriterPrefix),
                         qEnvironmentVariableIntValue(kWriterCount));
    }
    TestDefaults tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_defaults.moc"
