// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "app/ApplicationServices.h"
#include "itemstore/AppLifecycleServices.h"
#include "platform/WidgetReloadStamp.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace jv;

// The application's reload of the widgets' timelines writes the stamp the widget host
// watches; a program without the application's services writes none.
class TestWidgetReloadRequest : public QObject
{
    Q_OBJECT

    static int serial()
    {
        // Reads the stamp afresh on each call. A missing file, unreadable JSON and a missing
        // "serial" all give 0, so 0 stands for "no stamp written".
        QFile file(WidgetReloadStamp::path());
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return QJsonDocument::fromJson(file.readAll())
            .object()
            .value(QLatin1String("serial"))
            .toInt();
    }

private slots:
    void cleanup() { test::resetProcessState(); }

    void theApplicationWritesTheStamp()
    {
        test::resetProcessState(test::Wiring::All);
        // The stamp is a file and outlives a reset of the process state, so it is removed to make
        // the count start from nothing.
        QFile::remove(WidgetReloadStamp::path());
        AppLifecycleServices::shared().reloadWidgetTimelines();
        // Before the application's services are installed the same call leaves no file behind.
        QCOMPARE(serial(), 0);
        installApplicationServices();
        AppLifecycleServices::shared().reloadWidgetTimelines();
        QCOMPARE(serial(), 1);
        // A repeated request must change the file again, or a watcher would see no difference; the
        // serial goes from 1 to 2.
        AppLifecycleServices::shared().reloadWidgetTimelines();
        QCOMPARE(serial(), 2);
    }

    // The Next page asks for its own widgets only.
    void oneKindIsNamedInTheStamp()
    {
        test::resetProcessState(test::Wiring::All);
        QFile::remove(WidgetReloadStamp::path());
        installApplicationServices();
        const QString next = QStringLiteral("com.lumbrook.jorvane.JVWidget.next");
        AppLifecycleServices::shared().reloadWidgetKind(next);
        QFile file(WidgetReloadStamp::path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject stamp = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(stamp.value(QLatin1String("serial")).toInt(), 1);
        // Comparing the whole array shows that no other kind was added to the request.
        QCOMPARE(stamp.value(QLatin1String("kinds")).toArray(), QJsonArray({next}));
    }
};

JV_TEST_MAIN(TestWidgetReloadRequest)
#include "tst_widgetreloadrequest.moc"
