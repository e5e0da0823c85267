// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "extensions/widgets/data/WidgetStore.h"
#include "itemstore/ContainerFiles.h"
#include "itemstore/StoreBridge.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"
#include "platform/calstore/IndexFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace jv;

// The host's own connection to the calendar store, which it makes while the application is
// not running.
class TestWidgetStore : public QObject
{
    Q_OBJECT

    static void touch(const QString &path)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

private slots:
    void init() { test::resetProcessState(test::Wiring::All); }

    // The store is connected before the item store is set up, as in the application: the
    // set-up finds the store's index and takes its first fetch from it, so it neither reads
    // the application's archives nor keeps the completed-task cache (which it removes, as the
    // application does), instead of holding both until that fetch. The connection marks the
    // user's attendees at the addresses the application's Advanced tab keeps, so that an
    // invitation the user declined is left out here as there. (The host starts once a process.)
    void theItemStoreIsSetUpWithTheStoresIndex()
    {
        QVERIFY(Defaults::standard().setValue(QStringLiteral("calendarUserAddresses"),
                                              QStringList{QStringLiteral("me@example.org")}));
        const QString root = Paths::calendarStoreRoot();
        QVERIFY(QDir().mkpath(root));
        touch(calstore::IndexFile::pathFor(root));
        const std::optional<QString> completed =
            ContainerFiles::filePath(ContainerFiles::kCompletedTasks);
        QVERIFY(completed);
        touch(*completed);
        QVERIFY(!WidgetStore::started());
        WidgetStore::start();
        QVERIFY(WidgetStore::started());
        QVERIFY(!QFileInfo::exists(*completed));
        QCOMPARE(StoreBridge::storeOptions().currentUserAddresses,
                 QStringList{QStringLiteral("me@example.org")});
    }
};

JV_TEST_MAIN(TestWidgetStore)
#include "tst_widgetstore.moc"
