// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "platform/Paths.h"
#include "platform/WidgetReloadStamp.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

// The slots call WidgetReloadStamp::request() and read the JSON file it writes back from disk, to
// check the serial number and the list of kinds in it. Every slot starts without a stamp, so
// serials count from 1 each time. The last slot lets several threads write the same file at once.
class TestWidgetReloadStamp : public QObject
{
    Q_OBJECT

    static QJsonObject stamp()
    {
        QFile file(WidgetReloadStamp::path());
        // A missing file gives an empty object, and so does text that cannot be parsed; a serial
        // read from either is 0.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

private slots:
    // Qt Test runs init() before each test function.
    void init() { QFile::remove(WidgetReloadStamp::path()); }

    void pathIsInTheGroupFolder()
    {
        QCOMPARE(WidgetReloadStamp::path(),
                 jv::Paths::appGroupFolder() + QStringLiteral("/data/widgets-reload.json"));
    }

    void eachRequestRaisesTheSerial()
    {
        QVERIFY(WidgetReloadStamp::request({}));
        QCOMPARE(stamp().value(QLatin1String("serial")).toInt(), 1);
        QVERIFY(stamp().value(QLatin1String("kinds")).toArray().isEmpty());
        QVERIFY(WidgetReloadStamp::request({QStringLiteral("com.lumbrook.jorvane.JVWidget.next")}));
        QCOMPARE(stamp().value(QLatin1String("serial")).toInt(), 2);
        QCOMPARE(stamp().value(QLatin1String("kinds")).toArray().first().toString(),
                 QStringLiteral("com.lumbrook.jorvane.JVWidget.next"));
        // Only the stamp and its lock file are left in the folder: no temporary file stays
        // behind.
        const QStringList files = QDir(QFileInfo(WidgetReloadStamp::path()).absolutePath())
                                      .entryList(QDir::Files | QDir::Hidden, QDir::Name);
        // Sorted by name, the stamp comes before its lock file, as its name is the beginning of
        // the other.
        QCOMPARE(files, (QStringList{QStringLiteral("widgets-reload.json"),
                                     QStringLiteral("widgets-reload.json.lock")}));
    }

    void aDamagedStampStartsAgain()
    {
        // The slot writes the file directly, and QFile does not create missing folders.
        QDir().mkpath(QFileInfo(WidgetReloadStamp::path()).absolutePath());
        QFile file(WidgetReloadStamp::path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text breaks off in the middle, so it is no valid JSON, and its serial is not a
        // number either. The next request counts on from 0 and writes 1.
        file.write("{\"serial\": \"many\", tor");
        file.close();
        QVERIFY(WidgetReloadStamp::request({}));
        QCOMPARE(stamp().value(QLatin1String("serial")).toInt(), 1);
    }

    // Writers that race each other still give every request its own serial.
    void concurrentWritersLoseNoRequest()
    {
        constexpr int perThread = 25;
        QList<QThread *> threads;
        for (int t = 0; t < 3; ++t)
            threads.append(QThread::create([] {
                for (int i = 0; i < perThread; ++i)
                    QVERIFY(WidgetReloadStamp::request({}));
            }));
        for (QThread *thread : threads)
            thread->start();
        for (QThread *thread : threads) {
            QVERIFY(thread->wait(60000));
            delete thread;
        }
        // Three threads with 25 requests each make 75. Had two writers read the same old serial,
        // both would have written the same next one, and the total would be lower.
        QCOMPARE(stamp().value(QLatin1String("serial")).toInt(), 3 * perThread);
    }
};

JV_TEST_MAIN(TestWidgetReloadStamp)
#include "tst_widgetreloadstamp.moc"
