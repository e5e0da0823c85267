// SPDX-License-Identifier: GPL-3.0-or-later

#include "sync/PropertyListXml.h"

#include "testmain/TestMain.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace jv;

// The XML property lists of the settings files: every kind of value comes back as it was
// written, the document is well-formed XML, and hostile documents are refused whole.
class TestPropertyListXml : public QObject
{
    Q_OBJECT

private:
    // One value of each kind the format knows. The integer is -(2^53 + 1), which a double cannot
    // hold, so a trip through floating point would change it to -9007199254740992. The string
    // needs escaping and holds a non-ASCII letter, and the byte array is given its length of 4
    // because its first byte is zero and would otherwise end it. Empty strings, lists and maps are
    // included because they are easily lost or read back as nothing.
    static QVariantMap everyKind()
    {
        return {
            {QStringLiteral("yes"), true},
            {QStringLiteral("no"), false},
            {QStringLiteral("integer"), qlonglong(-9007199254740993LL)},
            {QStringLiteral("real"), 2.5},
            {QStringLiteral("string"), QStringLiteral("<a & b> \"ü\"")},
            {QStringLiteral("empty"), QString()},
            {QStringLiteral("data"), QByteArray("\x00\x01\xfe\xff", 4)},
            {QStringLiteral("date"),
             QDateTime(QDate(2026, 3, 29), QTime(1, 30, 15), QTimeZone::utc())},
            {QStringLiteral("array"),
             QVariantList{qlonglong(1), QStringLiteral("two"), QVariantList{}, QVariantMap{}}},
            {QStringLiteral("dict"),
             QVariantMap{{QStringLiteral("nested"), QVariantMap{{QStringLiteral("k"), 3.25}}}}},
        };
    }

private slots:
    void roundTripOfEveryKind()
    {
        const QVariantMap value = everyKind();
        const QByteArray document = PropertyListXml::write(value);
        QVERIFY(!document.isEmpty());
        QString error;
        const std::optional<QVariant> read = PropertyListXml::read(document, &error);
        QVERIFY2(read, qPrintable(error));
        // The whole map is compared at once, so a missing key, an extra key or a changed nested
        // value fails here.
        QCOMPARE(read->toMap(), value);
        // Dates are whole seconds in UTC.
        QVERIFY(document.contains("<date>2026-03-29T01:30:15Z</date>"));
        QVERIFY(document.contains("<true/>"));
        QVERIFY(document.contains("<plist version=\"1.0\">"));
    }

    void fractionsOfASecondAreDropped()
    {
        // On this date Berlin clocks go back and 02:30 occurs twice, so the zone's offset matters.
        // The 750 ms are there to be lost.
        const QDateTime date(QDate(2026, 10, 25), QTime(2, 30, 0, 750), QTimeZone("Europe/Berlin"));
        const QByteArray document =
            PropertyListXml::write(QVariantMap{{QStringLiteral("d"), date}});
        QVERIFY(document.contains("Z</date>"));
        const QDateTime read =
            PropertyListXml::read(document)->toMap().value(QStringLiteral("d")).toDateTime();
        // Both sides are counted in seconds since the epoch, so the check holds although one date
        // is in Berlin time and the other was read from UTC text.
        QCOMPARE(read.toSecsSinceEpoch(), date.toSecsSinceEpoch());
        QCOMPARE(read.time().msec(), 0);
    }

    // A second parser reads the same values, so a mistake that the writer and reader share cannot
    // hide behind a round trip.
    void xmllintAcceptsTheDocument()
    {
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        if (xmllint.isEmpty())
            QSKIP("xmllint is not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("others.plist"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(PropertyListXml::write(everyKind()));
        // Closing flushes the buffered bytes. Without it the other process could see a short or
        // empty file.
        file.close();
        QProcess lint;
        lint.start(xmllint, {QStringLiteral("--noout"), path});
        // This is also false when the process could not be started, so the exit code below is read
        // only after a real run.
        QVERIFY(lint.waitForFinished(30000));
        QCOMPARE(lint.exitCode(), 0);
    }

    // Each document breaks one rule. The nested one is well-formed and its 40 arrays are all
    // closed, so its depth is the only reason left to refuse it.
    void refusedDocuments_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("not xml") << QByteArray("hello");
        QTest::newRow("no plist") << QByteArray("<?xml version=\"1.0\"?><dict/>");
        QTest::newRow("unknown element")
            << QByteArray("<plist version=\"1.0\"><dict><key>a</key><script/></dict></plist>");
        QTest::newRow("key without value")
            << QByteArray("<plist version=\"1.0\"><dict><key>a</key></dict></plist>");
        QTest::newRow("integer that does not parse")
            << QByteArray("<plist version=\"1.0\"><integer>12x</integer></plist>");
        QTest::newRow("bad base64")
            << QByteArray("<plist version=\"1.0\"><data>@@@</data></plist>");
        QTest::newRow("entity of its own")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\">]>"
                          "<plist version=\"1.0\"><string>&a;&a;</string></plist>");
        QTest::newRow("two roots") << QByteArray("<plist version=\"1.0\"><true/><false/></plist>");
        QByteArray deep = "<plist version=\"1.0\">";
        for (int i = 0; i < 40; ++i)
            deep += "<array>";
        for (int i = 0; i < 40; ++i)
            deep += "</array>";
        deep += "</plist>";
        QTest::newRow("nested too deeply") << deep;
    }

    void refusedDocuments()
    {
        QFETCH(QByteArray, document);
        QString error;
        // A refusal is an empty optional together with an error text. No part of the document read
        // before the bad spot is handed out.
        QVERIFY(!PropertyListXml::read(document, &error));
        QVERIFY(!error.isEmpty());
    }

    void anEmptyDictRoot()
    {
        const std::optional<QVariant> read = PropertyListXml::read(
            "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict/></plist>");
        QVERIFY(read);
        // The self-closing element must give an empty map, not an invalid variant, so that a
        // caller can tell an empty file from a refused one.
        QCOMPARE(read->typeId(), QMetaType::QVariantMap);
    }
};

JV_TEST_MAIN(TestPropertyListXml)
#include "tst_propertylistxml.moc"
