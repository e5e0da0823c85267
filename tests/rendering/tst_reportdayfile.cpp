// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "compute/ComputeFixture.h"
#include "platform/Paths.h"
#include "rendering/CsvTable.h"
#include "rendering/ReportDayFile.h"
#include "rendering/ReportFocusTime.h"

#include <QRegularExpression>

#include <unistd.h>

// Takes finished-task rows through their CSV day file and back, in memory with text() and parse()
// and on disk with write(), readLocal() and readSync(). Other tests cover the CSV reader below it,
// the merging of rows, and the focus time summed from JSON session files. The disk tests share the
// local documents folder and the sync folder, which are emptied before each test, so a day starts
// without a file. The metatype declared here lets a ReportItem be a test data column.
Q_DECLARE_METATYPE(jv::ReportItem)

using namespace jv;
using namespace jv::test;

namespace {

// Gives a row with fixed values, so that a test names only what it varies. The completion time
// lies on 4 March 2027, the day most file tests use, and the colour is in upper case, the form
// parse() gives back.
ReportItem row(const QString &identifier, const QString &title)
{
    ReportItem item;
    item.identifier = identifier;
    item.title = title;
    item.calendarTitle = QStringLiteral("Home");
    item.calendarJVIdentifier = QStringLiteral("L1");
    item.calendarColorHash = QStringLiteral("1A2B3C");
    item.completionDateInt = secs(2027, 3, 4, 9, 15);
    item.priority = 5;
    return item;
}

// Makes the folder first, since init() has removed it. A failed QVERIFY returns from this helper
// only: the failure is recorded, but the calling test runs on.
void writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestReportDayFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row of a test, so a file written by one is not merged
    // into the write of the next.
    void init()
    {
        QDir(Paths::localDocumentsFolder()).removeRecursively();
        QDir(Paths::syncFolder()).removeRecursively();
    }

    // Every row reads back unchanged, and so do the rows after it in the same file.
    void roundTrip_data()
    {
        QTest::addColumn<ReportItem>("item");
        ReportItem comma = row(QStringLiteral("a"), QStringLiteral("Milk, eggs"));
        // The list name and, further down, the identifiers carry commas, quotes and line breaks
        // too, so quoting is checked beyond the title and the notes.
        comma.calendarTitle = QStringLiteral("Home, garden");
        QTest::newRow("comma") << comma;
        QTest::newRow("inch mark") << row(QStringLiteral("b"), QStringLiteral("Screen 27\""));
        QTest::newRow("quoted") << row(QStringLiteral("c"), QStringLiteral("\"quoted\""));
        // The null title is written as a mark and has to come back as no title; writtenMarks()
        // checks the mark itself.
        QTest::newRow("empty") << row(QStringLiteral("d"), QString());
        ReportItem lines = row(QStringLiteral("e"), QStringLiteral("one\ntwo"));
        lines.realNotes = QStringLiteral("notes\nover \"lines\"");
        lines.calendarTitle = QStringLiteral("List\nwith a break");
        QTest::newRow("multi-line") << lines;
        ReportItem identifier = row(QStringLiteral("x,y\nz\"w"), QStringLiteral("Odd UID"));
        identifier.calendarJVIdentifier = QStringLiteral("list,1");
        QTest::newRow("uid with comma and line break") << identifier;
        ReportItem subtasks = row(QStringLiteral("f"), QStringLiteral("Steps"));
        subtasks.subtasks = {Subtask(QStringLiteral("done"), true),
                             Subtask(QStringLiteral("open"), false)};
        subtasks.isExchange = true;
        QTest::newRow("subtasks") << subtasks;
        QTest::newRow("quote, comma and line break")
            << row(QStringLiteral("q"), QStringLiteral("Say \"hi\", then\nleave \"\""));
    }
    void roundTrip()
    {
        QFETCH(ReportItem, item);
        // A plain second row shows whether the first one ended where it should: a wrongly closed
        // quote would swallow or split it.
        const ReportItem after = row(QStringLiteral("after"), QStringLiteral("After"));
        const QString text = ReportDayFile::text({item, after});
        QVERIFY(text.startsWith(ReportDayFile::kHeader + QLatin1Char('\n')));
        // Three breaks remain: one after the header and one after each of the two records. Breaks
        // in the list name and the identifier are written as they are and so are taken off, while
        // those in the title and the notes must not appear. The "multi-line" row has 4 breaks in
        // its text, less 1 in the list name, which gives 3.
        QCOMPARE(text.count(QLatin1Char('\n')) - item.calendarTitle.count(QLatin1Char('\n')) -
                     item.identifier.count(QLatin1Char('\n')),
                 3);
        // The second form turns each line break into a carriage return and line feed, also those
        // inside quoted fields. An identifier with a break must still read back with the plain
        // one, or isSameRow() fails.
        for (const QString &form :
             {text, QString(text).replace(QStringLiteral("\n"), QStringLiteral("\r\n"))}) {
            const QList<ReportItem> read = ReportDayFile::parse(form);
            QCOMPARE(read.size(), 2);
            QVERIFY2(read.at(0).isSameRow(item), qPrintable(form));
            QVERIFY(read.at(1).isSameRow(after));
        }
    }

    // "." and "||" as a title read back as no title and as a line break.
    void writtenMarks()
    {
        // Ten fields as they stand in a file: the second is the title, the ninth the notes and the
        // tenth the subtasks. "." stands for nothing in the title and in the subtasks.
        const QString dotLine =
            QStringLiteral("\"i\",\".\",\"Home\",\"L1\",1A2B3C,0,0,false,\"||\",\".\"\n");
        const QList<ReportItem> rows =
            ReportDayFile::parse(ReportDayFile::kHeader + QLatin1Char('\n') + dotLine);
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows.first().title.isEmpty());
        QCOMPARE(rows.first().realNotes, QStringLiteral("\n"));
        QVERIFY(rows.first().subtasks.isEmpty());
        // The same mark from the writing side. Taking the second piece between commas works here
        // because the identifier "i" holds no comma.
        QCOMPARE(row(QStringLiteral("i"), QString()).csvRow().section(u',', 1, 1),
                 QStringLiteral("\".\""));
    }

    // Records of nine or eleven fields are dropped, the rows around them kept; a file of the
    // header alone and an older file with bare identifiers and lower-case colours read too.
    void malformedRecords()
    {
        const QString header = ReportDayFile::kHeader + QLatin1Char('\n');
        const QString good = row(QStringLiteral("g"), QStringLiteral("Good")).csvRow();
        const QString nine = QStringLiteral("n,\"Nine\",\"H\",L1,AAAAAA,0,0,false,\".\"\n");
        const QString eleven =
            QStringLiteral("e,\"Eleven\",\"H\",L1,AAAAAA,0,0,false,\".\",\".\",x\n");
        // The good row stands in twice, and both copies are counted: parse() does not fold rows of
        // the same identifier.
        const QList<ReportItem> rows = ReportDayFile::parse(header + nine + good + eleven + good);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).identifier, QStringLiteral("g"));
        QVERIFY(ReportDayFile::parse(header).isEmpty());
        // A damaged synced file: a stray quote costs its line alone; bytes that are no text.
        QCOMPARE(ReportDayFile::parse(header + QStringLiteral("\"") + good + good).size(), 1);
        // The length is given because the bytes hold a zero; without it the array would end after
        // the first byte.
        QVERIFY(ReportDayFile::parse(QString::fromUtf8(QByteArray("\xff\x00\"\n,,\"\"\"\n", 10)))
                    .isEmpty());
        QVERIFY(ReportDayFile::parse(QString()).isEmpty());
        // An exchange field that is neither true nor false, here "maybe", reads as false and does
        // not cost the row.
        const QList<ReportItem> old = ReportDayFile::parse(
            header + QStringLiteral("old,\"T\",\"H\",L1,1a2b3c,12,3,maybe,\".\",\"[x] s\"\n"));
        QCOMPARE(old.size(), 1);
        QCOMPARE(old.first().calendarColorHash, QStringLiteral("1A2B3C"));
        QCOMPARE(old.first().completionDateInt, 12);
        QVERIFY(!old.first().isExchange);
        QCOMPARE(old.first().subtasks.size(), 1);
    }

    // Records and fields; a line whose quotes do not close is skipped alone unless the lines
    // it takes in make a well-formed record of the header's fields.
    void csvTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows"); // each row's fields joined by "|"
        QTest::addColumn<QList<int>>("skipped");
        // The first record has three fields under a header of four and is kept, so a record on one
        // line need not match the header's count. The empty line and the one of blanks are neither
        // rows nor skipped lines.
        QTest::newRow("quoted separator, blank lines, two-line field, trailing comma")
            << QStringLiteral("a,b,c,d\n1,\"x,y\",2\n\n  \n\"multi\nline\",,3,\n")
            << QStringList{QStringLiteral("1|\"x,y\"|2"), QStringLiteral("\"multi\nline\"||3|")}
            << QList<int>{};
        QTest::newRow("carriage returns")
            << QStringLiteral("a,b\r\n1,\"x\"\r\n2,\"y\"\r\n")
            << QStringList{QStringLiteral("1|\"x\""), QStringLiteral("2|\"y\"")} << QList<int>{};
        // Fields come back as raw text, with the outer quotes and the doubled ones still in place.
        QTest::newRow("doubled quotes")
            << QStringLiteral("a,b\n1,\"say \"\"hi\"\"\"\n")
            << QStringList{QStringLiteral("1|\"say \"\"hi\"\"\"")} << QList<int>{};
        QTest::newRow("inch mark in the first row")
            << QStringLiteral("a,b,c\nx1,\"Measure the 27\" screen\",3\ng1,\"Good\",3\n"
                              "g2,\"Also good\",3\n")
            << QStringList{QStringLiteral("g1|\"Good\"|3"), QStringLiteral("g2|\"Also good\"|3")}
            << QList<int>{2};
        QTest::newRow("quote never closed")
            << QStringLiteral("a,b,c\nx1,\"open,3\ng1,plain,3\n")
            << QStringList{QStringLiteral("g1|plain|3")} << QList<int>{2};
        // Joined, the two lines would have the right count: x1, then the quoted part up to the
        // second quote with "two" behind it, then 3. Text after a closing quote makes the record
        // malformed, so each line is skipped by itself.
        QTest::newRow("two stray quotes on following lines")
            << QStringLiteral("a,b,c\nx1,\"one,3\nx2,\"two,3\ng1,\"Good\",3\n")
            << QStringList{QStringLiteral("g1|\"Good\"|3")} << QList<int>{2, 3};
        QTest::newRow("joined lines of another number of fields")
            << QStringLiteral("a,b,c\nx1,\"one\nx2\",3,4\ng1,\"Good\",3\n")
            << QStringList{QStringLiteral("g1|\"Good\"|3")} << QList<int>{2, 3};
        // The counterpart of the case above: the joined lines give x1, the two-line field and 3,
        // which matches the header, so they are one row.
        QTest::newRow("two-line field of the header's fields")
            << QStringLiteral("a,b,c\nx1,\"one\ntwo\",3\ng1,\"Good\",3\n")
            << QStringList{QStringLiteral("x1|\"one\ntwo\"|3"), QStringLiteral("g1|\"Good\"|3")}
            << QList<int>{};
        // No line follows that could close the quote, and the row before it must still be read.
        QTest::newRow("stray quote on the last line")
            << QStringLiteral("a,b\ng1,\"Good\"\nx1,\"bad\n")
            << QStringList{QStringLiteral("g1|\"Good\"")} << QList<int>{3};
    }

    void csvTable()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, skipped);
        const CsvTable table(text, QStringLiteral(","));
        QVERIFY(!table.headers().isEmpty());
        QStringList actual;
        for (const QStringList &fields : table.rows())
            actual.append(fields.join(QLatin1Char('|')));
        // Rows are compared in file order, with "|" between fields because no data row uses it in
        // its text.
        QCOMPARE(actual, rows);
        QList<int> numbers;
        for (const CsvTable::Line &line : table.skippedLines())
            numbers.append(line.number);
        QCOMPARE(numbers, skipped);
        // The raw texts run parallel to the rows: one for each row, none for a skipped line.
        QCOMPARE(table.rowTexts().size(), table.rows().size());
    }

    // A file with a row another program wrote with a bare inch mark: the rows after it read,
    // and a write of the day keeps every line it held, the unreadable one as it stands, until
    // a row of its identifier replaces it.
    void unreadableLinesStayInTheFile()
    {
        const QDate day(2027, 3, 4);
        const QString path =
            ReportDayFile::localFolder() + QLatin1Char('/') + ReportDayFile::fileName(day);
        // This row has the ten fields but a bare quote after 27, which leaves the quotes uneven.
        const QString bad = QStringLiteral(
            "\"x1\",\"Measure the 27\" screen\",\"Home\",\"L1\",1A2B3C,0,0,false,\".\",\".\"");
        const QString nine = QStringLiteral("n,\"Nine\",\"H\",L1,AAAAAA,0,0,false,\".\"");
        const ReportItem one = row(QStringLiteral("g1"), QStringLiteral("One"));
        const ReportItem two = row(QStringLiteral("g2"), QStringLiteral("Two, \"2\"\nlines"));
        writeText(path, (ReportDayFile::kHeader + QLatin1Char('\n') + bad + QLatin1Char('\n') +
                         one.csvRow() + nine + QLatin1Char('\n') + two.csvRow())
                            .toUtf8());
        // ignoreMessage() also expects the message: the test fails if the warning does not come.
        // It covers one message, so it is set again before each call that meets the bad line.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("Skipped line 2 of the report")));
        const QList<ReportItem> read = ReportDayFile::readLocal(day);
        QCOMPARE(read.size(), 2);
        QVERIFY(read.at(0).isSameRow(one));
        QVERIFY(read.at(1).isSameRow(two));

        const ReportItem three = row(QStringLiteral("g3"), QStringLiteral("Three"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("Skipped line \\d+ of the report")));
        // write() returns an error, so a false result means success. It reads the file's present
        // lines first, which is why the warning is expected for a write as well.
        QVERIFY(!ReportDayFile::write(day, {three}));
        const auto fileText = [&path] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        QString text = fileText();
        QVERIFY2(text.contains(bad + QLatin1Char('\n')), qPrintable(text));
        QVERIFY2(text.contains(nine + QLatin1Char('\n')), qPrintable(text));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("Skipped line \\d+ of the report")));
        // The written row comes first, and the rows the file already held follow in their old
        // order.
        const QList<ReportItem> after = ReportDayFile::readLocal(day);
        QCOMPARE(after.size(), 3);
        QVERIFY(after.at(0).isSameRow(three));
        QVERIFY(after.at(1).isSameRow(one));
        QVERIFY(after.at(2).isSameRow(two));

        // The task of the unreadable line completed again: its row replaces the line.
        const ReportItem mended =
            row(QStringLiteral("x1"), QStringLiteral("Measure the 27\" screen"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("Skipped line \\d+ of the report")));
        // The new row has the identifier x1, which the bad line also begins with, so that line
        // goes. The nine-field line has another identifier and stays. The rows are now x1, g3, g1
        // and g2.
        QVERIFY(!ReportDayFile::write(day, {mended}));
        text = fileText();
        QVERIFY2(!text.contains(bad), qPrintable(text));
        QVERIFY2(text.contains(nine), qPrintable(text));
        QCOMPARE(ReportDayFile::readLocal(day).size(), 4);
    }

    // Rows are the same only for the same task: two tasks of the same title, list and second
    // stay two rows.
    void sameRows()
    {
        const ReportItem one = row(QStringLiteral("1"), QStringLiteral("Same"));
        ReportItem two = one;
        two.identifier = QStringLiteral("2");
        // hasSameContent() leaves the identifier out, whereas isSameRow() needs it to match.
        QVERIFY(one.hasSameContent(two));
        QVERIFY(!one.isSameRow(two));
        QList<JVItem> tasks;
        for (const QString &id : {QStringLiteral("1"), QStringLiteral("2")}) {
            JVItem item = completedTask(id, one.completionDateInt);
            item.title = QStringLiteral("Same");
            item.calendarJVIdentifier = QString();
            tasks.append(item);
        }
        ItemArray store;
        for (const JVItem &item : tasks)
            store.append(item);
        bool changed = false;
        const QDate day(2027, 3, 4);
        // Starting from no rows, both completed tasks are added and the flag reports that the day
        // has to be written.
        QList<ReportItem> merged = ReportDayFile::mergeCompletedTasks(day, {}, store, changed);
        QCOMPARE(merged.size(), 2);
        QVERIFY(changed);
        // Set back by hand, so the check below speaks of the second merge alone: merging the same
        // tasks again must add no row and report no change.
        changed = false;
        merged = ReportDayFile::mergeCompletedTasks(day, merged, store, changed);
        QCOMPARE(merged.size(), 2);
        QVERIFY(!changed);
        // Another day adds nothing.
        QVERIFY(ReportDayFile::mergeCompletedTasks(day.addDays(1), {}, store, changed).isEmpty());
        // A renamed task replaces its row and goes last.
        store[0].title = QStringLiteral("Renamed");
        // The row of task 1 no longer matches its title and is taken out before the new one is
        // appended, so the count stays 2 and the order becomes 2, 1.
        merged = ReportDayFile::mergeCompletedTasks(day, merged, store, changed);
        QCOMPARE(merged.size(), 2);
        QCOMPARE(merged.last().title, QStringLiteral("Renamed"));
        QVERIFY(changed);
    }

    // Task 1 comes in with its old content in all three lists and with a new title in the second.
    // One row per task remains: the changed one wins and goes last, and task 2 stays although the
    // second list lacks it.
    void syncRowsMerge()
    {
        const ReportItem local = row(QStringLiteral("1"), QStringLiteral("Local"));
        ReportItem changed = local;
        changed.title = QStringLiteral("Changed elsewhere");
        const ReportItem other = row(QStringLiteral("2"), QStringLiteral("Other"));
        const QList<ReportItem> merged =
            ReportDayFile::mergeSyncRows({local, other}, {local, changed}, {local, other});
        QCOMPARE(merged.size(), 2);
        QCOMPARE(merged.at(0).identifier, QStringLiteral("2"));
        QCOMPARE(merged.at(1).title, QStringLiteral("Changed elsewhere"));
    }

    // Written to the sync folder while it exists, else locally; both places are read; the file
    // name does not depend on the locale.
    void placesOfTheFile()
    {
        const QDate day(2028, 2, 29);
        QCOMPARE(ReportDayFile::fileName(day), QStringLiteral("20280229.csv"));
        const QList<ReportItem> rows{row(QStringLiteral("1"), QStringLiteral("One"))};
        // syncFolder() gives nothing until the folder exists; it does not create it, so the first
        // write goes to the local file.
        QVERIFY(!ReportDayFile::syncFolder());
        QVERIFY(!ReportDayFile::write(day, rows));
        QVERIFY(QFileInfo::exists(ReportDayFile::localFolder() + QStringLiteral("/20280229.csv")));
        QCOMPARE(ReportDayFile::readLocal(day).size(), 1);
        QVERIFY(QDir().mkpath(Paths::syncFolder()));
        QVERIFY(ReportDayFile::syncFolder());
        // Two equal rows are written on purpose: write() keeps both, and the counts 2 and 1 tell
        // the sync file from the local one, which this write must leave alone.
        QVERIFY(!ReportDayFile::write(day, rows + rows));
        QCOMPARE(ReportDayFile::readSync(day).size(), 2);
        QCOMPARE(ReportDayFile::readLocal(day).size(), 1);
        // One call removes the day from both places.
        ReportDayFile::remove(day);
        QVERIFY(ReportDayFile::readSync(day).isEmpty());
        QVERIFY(ReportDayFile::readLocal(day).isEmpty());
    }

    // A row another computer wrote into the file after the day was read is kept.
    void rowsWrittenMeanwhileStay()
    {
        const QDate day(2027, 3, 4);
        const ReportItem mine = row(QStringLiteral("1"), QStringLiteral("Mine"));
        const ReportItem theirs = row(QStringLiteral("2"), QStringLiteral("Theirs"));
        QVERIFY(!ReportDayFile::write(day, {theirs}));
        ReportItem renamed = mine;
        renamed.title = QStringLiteral("Mine, renamed");
        // This write is not given the row of task 2, as if the day had been read before that row
        // arrived. write() takes it over from the file.
        QVERIFY(!ReportDayFile::write(day, {mine}));
        // The identifier decides what is replaced: the renamed row takes the place of "Mine", and
        // "Theirs" stays behind it.
        QVERIFY(!ReportDayFile::write(day, {renamed}));
        const QList<ReportItem> rows = ReportDayFile::readLocal(day);
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows.at(0).isSameRow(renamed));
        QVERIFY(rows.at(1).isSameRow(theirs));
    }

    // A refused write is reported, and the file keeps what it held.
    void refusedWrite()
    {
        const QDate day(2027, 3, 4);
        const QList<ReportItem> rows{row(QStringLiteral("1"), QStringLiteral("One"))};
        QVERIFY(!ReportDayFile::write(day, rows));
        const QString folder = ReportDayFile::localFolder();
        // Without write permission the folder refuses new files and renames, while the file in it
        // stays writable. The error expected below thus depends on write() not simply rewriting
        // the file in place.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const auto error = ReportDayFile::write(day, rows + rows);
        // Given back before any check, because a failed check or a skip leaves the test at once
        // and init() could then not empty the folder for the next test.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QVERIFY(error);
        // The refused write held two rows, so a count of 1 shows the earlier content.
        QCOMPARE(ReportDayFile::readLocal(day).size(), 1);
    }

    // Two of the five session files count: 3600 s from the first and 120 s from the second make
    // 3720.
    void focusTime()
    {
        const QString folder = Paths::localDocumentsFolder() + QStringLiteral("/Focus");
        const qint64 start = secs(2027, 3, 4, 9);
        writeText(folder + QStringLiteral("/20270304_090000.json"),
                  QStringLiteral("{\"startTime\":%1,\"endTime\":%2}")
                      .arg(start)
                      .arg(start + 3600)
                      .toUtf8());
        // A session without an end time lasts until its last action, here 120 s after the start.
        writeText(folder + QStringLiteral("/20270304_120000.json"),
                  QStringLiteral("{\"startTime\":%1,\"actions\":[{\"time\":%2},{\"time\":%3}]}")
                      .arg(start)
                      .arg(start + 60)
                      .arg(start + 120)
                      .toUtf8());
        // The end lies 10 s before the start; such a session adds nothing and must not lower the
        // sum.
        writeText(folder + QStringLiteral("/20270304_130000.json"),
                  QStringLiteral("{\"startTime\":%1,\"endTime\":%2}")
                      .arg(start)
                      .arg(start - 10)
                      .toUtf8());
        writeText(folder + QStringLiteral("/20270304_140000.json"), "not json");
        // These 600 s fall on 4 March by their times, but the file is named for 3 March. The name
        // decides the day, so they are left out.
        writeText(folder + QStringLiteral("/20270303_235000.json"),
                  QStringLiteral("{\"startTime\":%1,\"endTime\":%2}")
                      .arg(start - 600)
                      .arg(start)
                      .toUtf8());
        QCOMPARE(ReportFocusTime::secondsOfDay(QDate(2027, 3, 4)), 3720);
    }

    // Under a minute the text is empty, and leftover seconds are dropped: 7530 s are 2 h, 5 min
    // and 30 s and give "2h 5m". Full hours leave out the minutes but keep the blank after the
    // "h".
    void focusText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 s") << qint64(59) << "";
        QTest::newRow("60 s") << qint64(60) << "1m";
        QTest::newRow("1 h") << qint64(3600) << "1h ";
        QTest::newRow("2 h") << qint64(7200) << "2h ";
        QTest::newRow("2 h 5 m") << qint64(7530) << "2h 5m";
    }
    void focusText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(ReportFocusTime::durationText(seconds), text);
    }
};

JV_TEST_MAIN(TestReportDayFile)
#include "tst_reportdayfile.moc"
