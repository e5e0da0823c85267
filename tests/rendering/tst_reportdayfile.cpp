// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "compute/ComputeFixture.h"
#include "platform/Paths.h"
#include "rendering/CsvTable.h"
#include "rendering/ReportDayFile.h"
#include "rendering/ReportFocusTime.h"

#include <unistd.h>

Q_DECLARE_METATYPE(jv::ReportItem)

using namespace jv;
using namespace jv::test;

namespace {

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
        comma.calendarTitle = QStringLiteral("Home, garden");
        QTest::newRow("comma") << comma;
        QTest::newRow("inch mark") << row(QStringLiteral("b"), QStringLiteral("Screen 27\""));
        QTest::newRow("quoted") << row(QStringLiteral("c"), QStringLiteral("\"quoted\""));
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
    }
    void roundTrip()
    {
        QFETCH(ReportItem, item);
        const ReportItem after = row(QStringLiteral("after"), QStringLiteral("After"));
        const QString text = ReportDayFile::text({item, after});
        QVERIFY(text.startsWith(ReportDayFile::kHeader + QLatin1Char('\n')));
        QCOMPARE(text.count(QLatin1Char('\n')) - item.calendarTitle.count(QLatin1Char('\n')) -
                     item.identifier.count(QLatin1Char('\n')),
                 3);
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
        const QString dotLine =
            QStringLiteral("\"i\",\".\",\"Home\",\"L1\",1A2B3C,0,0,false,\"||\",\".\"\n");
        const QList<ReportItem> rows =
            ReportDayFile::parse(ReportDayFile::kHeader + QLatin1Char('\n') + dotLine);
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows.first().title.isEmpty());
        QCOMPARE(rows.first().realNotes, QStringLiteral("\n"));
        QVERIFY(rows.first().subtasks.isEmpty());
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
        const QList<ReportItem> rows = ReportDayFile::parse(header + nine + good + eleven + good);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).identifier, QStringLiteral("g"));
        QVERIFY(ReportDayFile::parse(header).isEmpty());
        // A damaged synced file: a stray quote takes in the rest, bytes that are no text.
        QVERIFY(ReportDayFile::parse(header + QStringLiteral("\"") + good + good).isEmpty());
        QVERIFY(ReportDayFile::parse(QString::fromUtf8(QByteArray("\xff\x00\"\n,,\"\"\"\n", 10)))
                    .isEmpty());
        QVERIFY(ReportDayFile::parse(QString()).isEmpty());
        const QList<ReportItem> old = ReportDayFile::parse(
            header + QStringLiteral("old,\"T\",\"H\",L1,1a2b3c,12,3,maybe,\".\",\"[x] s\"\n"));
        QCOMPARE(old.size(), 1);
        QCOMPARE(old.first().calendarColorHash, QStringLiteral("1A2B3C"));
        QCOMPARE(old.first().completionDateInt, 12);
        QVERIFY(!old.first().isExchange);
        QCOMPARE(old.first().subtasks.size(), 1);
    }

    void csvTable()
    {
        const CsvTable table(QStringLiteral("a,b\n1,\"x,y\",2\n\n  \n\"multi\nline\",,3,\n"),
                             QStringLiteral(","));
        QCOMPARE(table.headers(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(table.rows().size(), 2);
        QCOMPARE(table.rows().at(0).at(1), QStringLiteral("\"x,y\""));
        QCOMPARE(table.rows().at(1), QStringList({QStringLiteral("\"multi\nline\""), QString(),
                                                  QStringLiteral("3"), QString()}));
    }

    // Rows are the same only for the same task: two tasks of the same title, list and second
    // stay two rows.
    void sameRows()
    {
        const ReportItem one = row(QStringLiteral("1"), QStringLiteral("Same"));
        ReportItem two = one;
        two.identifier = QStringLiteral("2");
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
        QList<ReportItem> merged = ReportDayFile::mergeCompletedTasks(day, {}, store, changed);
        QCOMPARE(merged.size(), 2);
        QVERIFY(changed);
        changed = false;
        merged = ReportDayFile::mergeCompletedTasks(day, merged, store, changed);
        QCOMPARE(merged.size(), 2);
        QVERIFY(!changed);
        // Another day adds nothing.
        QVERIFY(ReportDayFile::mergeCompletedTasks(day.addDays(1), {}, store, changed).isEmpty());
        // A renamed task replaces its row and goes last.
        store[0].title = QStringLiteral("Renamed");
        merged = ReportDayFile::mergeCompletedTasks(day, merged, store, changed);
        QCOMPARE(merged.size(), 2);
        QCOMPARE(merged.last().title, QStringLiteral("Renamed"));
        QVERIFY(changed);
    }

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
        QVERIFY(!ReportDayFile::syncFolder());
        QVERIFY(!ReportDayFile::write(day, rows));
        QVERIFY(QFileInfo::exists(ReportDayFile::localFolder() + QStringLiteral("/20280229.csv")));
        QCOMPARE(ReportDayFile::readLocal(day).size(), 1);
        QVERIFY(QDir().mkpath(Paths::syncFolder()));
        QVERIFY(ReportDayFile::syncFolder());
        QVERIFY(!ReportDayFile::write(day, rows + rows));
        QCOMPARE(ReportDayFile::readSync(day).size(), 2);
        QCOMPARE(ReportDayFile::readLocal(day).size(), 1);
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
        QVERIFY(!ReportDayFile::write(day, {mine}));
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
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const auto error = ReportDayFile::write(day, rows + rows);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QVERIFY(error);
        QCOMPARE(ReportDayFile::readLocal(day).size(), 1);
    }

    void focusTime()
    {
        const QString folder = Paths::localDocumentsFolder() + QStringLiteral("/Focus");
        const qint64 start = secs(2027, 3, 4, 9);
        writeText(folder + QStringLiteral("/20270304_090000.json"),
                  QStringLiteral("{\"startTime\":%1,\"endTime\":%2}")
                      .arg(start)
                      .arg(start + 3600)
                      .toUtf8());
        writeText(folder + QStringLiteral("/20270304_120000.json"),
                  QStringLiteral("{\"startTime\":%1,\"actions\":[{\"time\":%2},{\"time\":%3}]}")
                      .arg(start)
                      .arg(start + 60)
                      .arg(start + 120)
                      .toUtf8());
        writeText(folder + QStringLiteral("/20270304_130000.json"),
                  QStringLiteral("{\"startTime\":%1,\"endTime\":%2}")
                      .arg(start)
                      .arg(start - 10)
                      .toUtf8());
        writeText(folder + QStringLiteral("/20270304_140000.json"), "not json");
        writeText(folder + QStringLiteral("/20270303_235000.json"),
                  QStringLiteral("{\"startTime\":%1,\"endTime\":%2}")
                      .arg(start - 600)
                      .arg(start)
                      .toUtf8());
        QCOMPARE(ReportFocusTime::secondsOfDay(QDate(2027, 3, 4)), 3720);
    }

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
