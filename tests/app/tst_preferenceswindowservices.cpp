// SPDX-License-Identifier: GPL-3.0-or-later

// The preferences window in the application: one window, raised by a second request and made
// afresh after closing; the Notifications tab's badge switch hides the launcher badge at once, on
// the session bus, without waiting for a count.

#include "app/AppTaskEdits.h"
#include "itemstore/ItemStoreTestSupport.h"
#include "tst_launcherbadge_support.h"

#include "app/AppMenus.h"
#include "app/JVMain.h"
#include "app/LauncherBadge.h"
#include "app/MainWindowPaneWidgets.h"
#include "app/PreferencesWindowServices.h"
#include "preferences/PrefNotiPane.h"
#include "preferences/PrefTabs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QMainWindow>
#include <QMenuBar>

using namespace jv;
using namespace jv::test;

namespace {

// Every wait here is for a condition (a signal on the bus, a window shown); its bound only has
// to outlast a loaded machine.
constexpr int kLoadedWait = 60000;

// A second connection to the test's private session bus that records the launcher signals.
class LauncherListener : public QObject
{
    Q_OBJECT

public:
    // The name makes this a connection of its own, apart from the one
    // QDBusConnection::sessionBus() shares; it stays registered under that name until the
    // destructor disconnects it.
    LauncherListener()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                              QStringLiteral("launcher-listener")))
    {
        // The empty service name matches signals from any sender. A slot that takes a QDBusMessage
        // gets the whole message, so update() unpacks the arguments itself.
        m_bus.connect(QString(), LauncherBadge::kObjectPath,
                      QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"),
                      this, SLOT(update(QDBusMessage)));
    }
    ~LauncherListener() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("launcher-listener"));
    }

    bool isConnected() const { return m_bus.isConnected(); }

    struct Update
    {
        QString appUri;
        // -1 marks a signal that carried no count, so the 0 expected when the badge is hidden must
        // really have been sent.
        qint64 count = -1;
        bool visible = false;
    };
    QList<Update> updates;

public slots:
    void update(const QDBusMessage &message)
    {
        const QList<QVariant> arguments = message.arguments();
        Update u;
        u.appUri = arguments.value(0).toString();
        // The properties arrive as a still packed D-Bus map, which qdbus_cast unpacks.
        // QList::value() gives a default for a missing argument, so a short message yields an
        // Update with unset values and no out-of-range access.
        const QVariantMap properties = qdbus_cast<QVariantMap>(arguments.value(1));
        u.count = properties.value(QStringLiteral("count"), -1).toLongLong();
        u.visible = properties.value(QStringLiteral("count-visible")).toBool();
        updates << u;
    }

private:
    QDBusConnection m_bus;
};

} // namespace

class TestPreferencesWindowServices : public QObject
{
    Q_OBJECT

private:
    OwnSessionBus m_bus;

private slots:
    // One bus serves all the tests. Qt opens the process's shared session connection on first use
    // and then keeps it, so the bus has to be up before a test touches it.
    void initTestCase() { m_bus.start(kLoadedWait); }
    void cleanupTestCase() { m_bus.stop(); }
    void init()
    {
        resetProcessState(Wiring::All);
        clearStoredSettings();
        JVUser::shared().registerDefaults();
        JVUser::shared().setValue(SettingsKey::v3AutoSync, false);
        PreferencesWindowServices::installOnce();
    }
    void cleanup()
    {
        JVMain::reset();
        clearStoredSettings();
        resetProcessState();
    }

    void oneWindow()
    {
        QWidget *first = PreferencesWindowServices::openWindow();
        QVERIFY(qobject_cast<PrefTabs *>(first));
        QVERIFY(first->isVisible());
        QCOMPARE(PreferencesWindowServices::openWindow(), first);
        // Hidden windows are counted too, so a second window that was built but not shown would be
        // noticed.
        const QWidgetList windows = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(windows.cbegin(), windows.cend(),
                               [](QWidget *widget) { return widget->inherits("jv::PrefTabs"); }),
                 1);
        first->close();
        QPointer<QWidget> closed = first;
        QWidget *second = PreferencesWindowServices::openWindow();
        QVERIFY(second->isVisible());
        // Either the closed window has been destroyed, or it is the very one shown again. What
        // this rules out is a closed window kept beside a new one.
        QVERIFY(!closed || closed == second);
        QCOMPARE(second->size(), qobject_cast<PrefTabs *>(second)->openingSize());
        second->close();
    }

    // Ctrl+, in the main window opens the window while the gear menu is closed: the Edit menu's
    // last item, "Preferences...", holds the key.
    void keyOpensTheWindow()
    {
        QMainWindow main;
        QMenu *edit = main.menuBar()->addMenu(QStringLiteral("&Edit"));
        auto *sidebar = new SidebarPaneWidget(JVData::shared(), appTaskEdits());
        main.setCentralWidget(sidebar);
        AppMenus::install(&main);
        QAction *item = edit->actions().isEmpty() ? nullptr : edit->actions().last();
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("Pre&ferences..."));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
        main.show();
        // Qt matches a window's shortcut only while that window is active, so the key press has to
        // wait for this.
        QVERIFY(QTest::qWaitForWindowActive(&main, kLoadedWait));
        QTest::keyClick(sidebar, Qt::Key_Comma, Qt::ControlModifier);
        QWidget *window = nullptr;
        // The windows are searched before openWindow() is called, since that call would itself
        // open the window and hide a key press that did nothing.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->inherits("jv::PrefTabs"))
                window = widget;
        }
        QVERIFY(window);
        QCOMPARE(PreferencesWindowServices::openWindow(), window);
        window->close();
    }

    void switchingOffHidesTheBadgeAtOnce()
    {
        // D-Bus does not keep signals for later subscribers, so the listener has to be connected
        // before the first badge is applied.
        LauncherListener listener;
        QVERIFY(listener.isConnected());
        JVMain::shared().applyAppIconBadge(4, {});
        QTRY_COMPARE_WITH_TIMEOUT(listener.updates.size(), 1, kLoadedWait);

        PrefNotiPane pane;
        QVERIFY(pane.badgeButton()->isChecked());
        pane.badgeButton()->click();
        // No new count is applied after the 4 above, so the second update can only follow from the
        // click.
        QTRY_COMPARE_WITH_TIMEOUT(listener.updates.size(), 2, kLoadedWait);
        QVERIFY(!listener.updates.at(1).visible);
        QCOMPARE(listener.updates.at(1).count, 0);
        QCOMPARE(LauncherBadge::shared().label(), std::optional<QString>(QString()));
    }
};

JV_TEST_MAIN(TestPreferencesWindowServices)
#include "tst_preferenceswindowservices.moc"
