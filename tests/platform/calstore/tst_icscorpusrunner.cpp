// SPDX-License-Identifier: GPL-3.0-or-later

// The corpus program (icscorpus) fails a file whose expected result is missing, malformed or
// says something the codec does not do, and says why.

#include "testmain/TestMain.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A file that cannot be opened ends the whole test program through qFatal instead of failing one
// row, so a caller that gets bytes back knows the file was there.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// True needs both the opening and a write that took every byte. The file is closed when `file`
// goes out of scope, so what QFile still buffers is written out before the caller starts the
// program.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace

// Each test runs the program named by JV_ICSCORPUS as a process of its own and judges it from
// outside, by its exit code and by what it prints. A row names the text it expects, so a failure
// for some other reason does not count as the right one.
class TestIcsCorpusRunner : public QObject
{
    Q_OBJECT

private slots:
    // Each row copies a corpus file with its expected result (or without: `withExpected`),
    // replaces `from` by `to` in the expected result (no `from`: the result as it is), and runs
    // the program on the copy.
    void expectedResults_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("withExpected");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QByteArray>("says");

        // An empty `from` leaves the expected result untouched, so the rows that pass compare the
        // corpus file with the very result stored beside it.
        QTest::newRow("task as expected") << "todoman-task.ics" << true << QByteArray()
                                          << QByteArray() << true << QByteArray(", 0 failed,");
        QTest::newRow("event as expected") << "custom-zone-event.ics" << true << QByteArray()
                                           << QByteArray() << true << QByteArray(", 0 failed,");
        QTest::newRow("no expected file")
            << "todoman-task.ics" << false << QByteArray() << QByteArray() << false
            << QByteArray("no expected result beside");
        QTest::newRow("a task's field read otherwise")
            << "todoman-task.ics" << true << QByteArray("  priority: 4\n")
            << QByteArray("  priority: 5\n") << false << QByteArray("read:       priority: 4");
        QTest::newRow("an event's start read otherwise")
            << "custom-zone-event.ics" << true << QByteArray("  start: 2026-04-15T04:30:00Z")
            << QByteArray("  start: 2026-04-15T05:30:00Z") << false
            << QByteArray("expected:   start: 2026-04-15T05:30:00Z");
        // The new text repeats the priority line, so the added tag line is the sole difference the
        // program can complain about.
        QTest::newRow("a field the codec does not read")
            << "todoman-task.ics" << true << QByteArray("  priority: 4\n")
            << QByteArray("  priority: 4\n  tag: \"Errands\"\n") << false
            << QByteArray("expected:   tag: \"Errands\"");
        QTest::newRow("a field left out")
            << "todoman-task.ics" << true << QByteArray("  priority: 4\n") << QByteArray("")
            << false << QByteArray("read:       priority: 4");
        QTest::newRow("an item the file does not hold")
            << "todoman-task.ics" << true << QByteArray("[kept]\n")
            << QByteArray("reminder other-uid\n  title: \"Other\"\n[kept]\n") << false
            << QByteArray("expected: reminder other-uid");
        QTest::newRow("a line the write does not keep")
            << "todoman-task.ics" << true << QByteArray("[kept]\n")
            << QByteArray("[kept]\nX-NOT-IN-THE-FILE:1\n") << false
            << QByteArray("[kept] line lost by the write: X-NOT-IN-THE-FILE:1");
        QTest::newRow("an event's line the write does not keep")
            << "custom-zone-event.ics" << true << QByteArray("[kept]\n")
            << QByteArray("[kept]\nLOCATION:Room 5\n") << false
            << QByteArray("[kept] line lost by the write: LOCATION:Room 5");
        QTest::newRow("no kept section")
            << "todoman-task.ics" << true << QByteArray("[kept]\n") << QByteArray("") << false
            << QByteArray("no [kept] section");
        QTest::newRow("no read section")
            << "todoman-task.ics" << true << QByteArray("[read]\n") << QByteArray("") << false
            << QByteArray("outside a [read] or [kept] section");
    }

    void expectedResults()
    {
        QFETCH(QString, file);
        QFETCH(bool, withExpected);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(bool, passes);
        QFETCH(QByteArray, says);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Only the copy in the temporary directory gets an altered expected result; the corpus
        // itself is read and never written.
        const QString source = jv::test::dataPath(QStringLiteral("calstore/corpus/") + file);
        const QString copy = dir.filePath(file);
        QVERIFY(QFile::copy(source, copy));
        if (withExpected) {
            QByteArray expected = readAll(source + QStringLiteral(".expected"));
            if (!from.isEmpty()) {
                // A row whose text is no longer in the corpus file stops here. Without this check
                // the replacement would do nothing and the program would run on an unaltered
                // result.
                QVERIFY2(expected.contains(from), from.constData());
                expected.replace(from, to);
            }
            QVERIFY(writeAll(copy + QStringLiteral(".expected"), expected));
        }

        QProcess program;
        // With both channels merged, `says` is found whether the program prints it as output or as
        // an error.
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(JV_ICSCORPUS), {copy});
        // There is no time limit here. A program that could not be started also gives false, and
        // then errorString() tells why.
        QVERIFY2(program.waitForFinished(-1), qPrintable(program.errorString()));
        const QByteArray output = program.readAll();
        // The exit code means something only after a normal exit, so a crash has to be ruled out
        // before the code is looked at.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // Compares two truth values: code 0 must go with `passes` true, and any other code with
        // `passes` false.
        QVERIFY2((program.exitCode() == 0) == passes, output.constData());
        QVERIFY2(output.contains(says), output.constData());
    }

    // Without a file to check, the program says how it is used and fails.
    void fileArgumentIsRequired()
    {
        QProcess program;
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(JV_ICSCORPUS), {});
        QVERIFY2(program.waitForFinished(-1), qPrintable(program.errorString()));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // Any code but 0 will do; the usage line checked next tells this failure from others.
        QVERIFY(program.exitCode() != 0);
        QVERIFY2(program.readAll().contains("usage: icscorpus FILE.ics"), "no usage line");
    }
};

JV_TEST_MAIN(TestIcsCorpusRunner)
#include "tst_icscorpusrunner.moc"
