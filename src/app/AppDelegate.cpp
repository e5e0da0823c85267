// SPDX-License-Identifier: GPL-3.0-or-later

#include "AppDelegate.h"

#include "ActivityRecords.h"
#include "AnalyticsClient.h"
#include "AppKeys.h"
#include "AppLog.h"
#include "AppMenus.h"
#include "Appearance.h"
#include "ApplicationPrefServices.h"
#include "ApplicationServices.h"
#include "DebugTrace.h"
#include "EditCommands.h"
#include "HotKeyRegistry.h"
#include "IntentRouting.h"
#include "IntroWindow.h"
#include "JVMain.h"
#include "LaunchNeighbours.h"
#include "LinkOpener.h"
#include "NewTaskEntry.h"
#include "OpenRequests.h"
#include "ProjectPages.h"
#include "ServicesProvider.h"
#include "SessionWatcher.h"
#include "SettingsMigration.h"
#include "ShownWindowLog.h"
#include "SingleInstance.h"
#include "StoreAccess.h"
#include "StoreRoot.h"
#include "UrlGrammar.h"
#include "UsageCounters.h"
#include "WindowFactory.h"
#include "actions/JVAction.h"
#include "editors/NewTaskSheet.h"
#include "editors/NewTaskWindow.h"
#include "integration/CompositionRoot.h"
#include "itemstore/AppLifecycleServices.h"
#include "itemstore/CalendarColorCache.h"
#include "itemstore/CalendarUserAddresses.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/StoreBridge.h"
#include "itemstore/StoreChangeRefresher.h"
#include "model/DeviceDefaults.h"
#include "model/JVUser.h"
#include "model/PerformNames.h"
#include "platform/Defaults.h"
#include "platform/DelayedPerform.h"
#include "platform/LocalZone.h"
#include "platform/NotificationCenter.h"
#include "platform/calstore/CalendarStore.h"
#include "platform/plaintext/PlainTextLabels.h"
#include "preferences/PrefAppearanceSheets.h"
#include "window/MainWindow.h"
#include "window/SidebarPane.h"
#include "window/SplitView.h"
#include "window/TaskTemplateRunner.h"
#include "window/WindowNotifications.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QIcon>
#include <QMainWindow>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace jv {

namespace {

// Whether the link shows something in the main window, rather than a question of its own.
bool showsInTheMainWindow(const QString &text)
{
    const std::optional<ParsedUrl> url = UrlGrammar::parse(text);
    if (!url)
        return false;
    const std::optional<UrlAction> action = UrlGrammar::actionForHost(url->action);
    if (!action)
        return false;
    switch (*action) {
    case UrlAction::Add:
    case UrlAction::SmartAdd:
    case UrlAction::WidgetTheme:
    case UrlAction::QuickAction:
    case UrlAction::Template:
    case UrlAction::SmartList:
        return false;
    default:
        return true;
    }
}

AppDelegate *g_instance = nullptr;

const QString kProductName = QStringLiteral("Jorvane");

void launchStep(const char *step)
{
    qCInfo(lcLaunch, "%s", step);
}

} // namespace

AppDelegate::AppDelegate()
{
    if (!g_instance)
        g_instance = this;
    // Every label shows the user's texts as they are, tags and all.
    PlainTextLabels::install();
}

AppDelegate::~AppDelegate()
{
    for (QPointer<QWidget> *held :
         {&m_mainWindow, &m_introWindow, &m_aboutWindow, &m_updateWindow, &m_helpWindow})
        delete held->data();
    if (g_instance == this)
        g_instance = nullptr;
}

AppDelegate *AppDelegate::instance()
{
    return g_instance;
}

void AppDelegate::willFinishLaunching(SingleInstance *instance)
{
    if (instance)
        connect(instance, &SingleInstance::argumentsReceived, this,
                &AppDelegate::handleOpenRequest);
    ShownWindowLog::installIfLogged();
    launchStep("launch: open requests of other instances are answered");
}

void AppDelegate::finishLaunching()
{
    integration::installServices();
    DebugTrace::installOnce();
    // The preferences' sheets the list editors open, and what the panes ask of the program.
    ApplicationPrefServices::installOnce();
    installApplicationServices();
    launchStep("launch: services installed");

    Defaults &standard = Defaults::standard();
    standard.setBool(AppKeys::CrashOnExceptions, false);
    launchStep("launch 1: crash on exceptions off");

    JVUser::shared().registerDefaults();
    DeviceDefaults::registerLocalDefaults();
    launchStep("launch 2: defaults registered");

    // The opt-out is read before the client records anything: it records only while the
    // preferences' switch shows on, that is neither opt-out key is set.
    AnalyticsClient::shared().start(
        !standard.boolForKey(settingsKeyName(SettingsKey::analyticsOptOut)) &&
        !standard.boolForKey(settingsKeyName(SettingsKey::analyticsOptOutD)));
    launchStep("launch 3: usage analytics started");

    SettingsMigration::run(standard);
    launchStep("launch 4: settings migrated");

    applyLauncherIcon();
    launchStep("launch 5: launcher icon set");

    LaunchNeighbours::shared().installServicesProvider();
    launchStep("launch 6: share entry installed");

    LaunchNeighbours::shared().startNotifications();
    launchStep("launch 7: notifications started");

    // The store's connection first: on first use it makes the calendar folder with one
    // reminder list and one event calendar.
    StoreRoot::applySaved();
    // The user's own addresses, so that an invitation to one of them offers its answers.
    CalendarUserAddresses::applySaved();
    {
        // The store is read on workers; the window's own questions never parse a large or
        // hostile synced file themselves.
        calstore::CalendarStore::Options options = StoreBridge::storeOptions();
        options.lightChangesOnGuiThread = true;
        StoreBridge::setStoreOptions(options);
    }
    StoreBridge::shared().requestRemindersAccess([](bool, const QString &) {});
    // The window paints what it showed at the end of the last run while the store loads.
    JVDB::shared().useStartImage(true);
    JVData::shared().setup();
    launchStep("launch 8: view state and item store set up");

    JVMain::shared().startup();
    launchStep("launch 9: coordinator started");
    // Intents asked for over the session bus wait for the store's first fetch themselves.
    integration::startIntentsService(routeOpenListIntent);

    if (const std::optional<QString> problem = StoreAccess::problem()) {
        qCWarning(lcApp, "%s", qPrintable(*problem));
        openIntroWindow();
        launchStep("launch 10: intro window opened");
    } else {
        openMainWindow();
        launchStep("launch 10: main window opened");
    }

    // Desktop notifications carry no launch record: nothing to keep for later.
    launchStep("launch 11: no launch notification");

    m_sessionWatcher = new SessionWatcher(this);
    connect(m_sessionWatcher, &SessionWatcher::screensSlept, this,
            &AppDelegate::receiveDisplaySleep);
    connect(m_sessionWatcher, &SessionWatcher::screensWoke, this, &AppDelegate::receiveDisplayWake);
    connect(m_sessionWatcher, &SessionWatcher::sessionEnding, this,
            &AppDelegate::commitSessionData);
    connect(m_sessionWatcher, &SessionWatcher::timeZoneChanged, this, [] {
        LocalZone::reload();
        JVMain::shared().dayChangeTimer().check();
    });
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive)
                        applicationBecameActive();
                });
    launchStep("launch 12: screen sleep and wake observed");
}

void AppDelegate::applyLauncherIcon()
{
    const qint64 number =
        Defaults::standard().integerForKey(settingsKeyName(SettingsKey::dockIcon));
    // Position n of the dock icon sheet is "AltIcon" n; a missing alternate, like none, shows
    // the standard icon.
    const QString resource = PrefDockIcons::resource(int(std::clamp<qint64>(number, 0, 1000)));
    if (number <= 0 || resource.endsWith(QLatin1String("/jorvane.svg"))) {
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("jorvane"),
                                                     QIcon(QStringLiteral(":/icons/jorvane.svg"))));
        return;
    }
    QApplication::setWindowIcon(QIcon(resource));
}

void AppDelegate::handleOpenRequest(const QStringList &arguments)
{
    // The notifier heard answers to notices it showed: they are handled here, and a click
    // brings the windows forward itself.
    if (arguments == QStringList{QStringLiteral("--notice-answers")}) {
        NotificationServices::shared().takeNoticeAnswers();
        return;
    }
    // A request that shows something in the main window brings the product's windows forward,
    // as does a start without arguments. One that asks its own question (an addition, an
    // import) or opens nothing leaves the keyboard where it is: the user may be typing in
    // another window.
    bool bringForward = arguments.isEmpty();
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--add-text") && i + 1 < arguments.size()) {
            ServicesProvider::addTaskFromText(arguments.at(++i));
            continue;
        }
        if (argument == QLatin1String("--add-selection")) {
            ServicesProvider::addTaskFromSelection();
            continue;
        }
        // Only "jorvane3" URLs are answered; any other text is ignored, never opened.
        bringForward = bringForward || showsInTheMainWindow(argument);
        OpenRequests::shared().handleURL(argument);
    }
    if (bringForward)
        bringProductWindowsToFront();
}

void AppDelegate::terminate()
{
    // A template's tasks still waiting for their turn are saved now.
    TaskTemplateRunner::finishAll();
    if (m_terminating) {
        qCInfo(lcApp, "quitting at once");
        JVAction::shared().commitQueuedEdits();
        requestQuit();
        return;
    }
    m_terminating = true;
    m_quitTimer.start();
    qCInfo(lcApp, "quitting: writing the queued edits");
    // A title or note being typed becomes an edit first.
    NotificationCenter::defaultCenter().post(QString(WindowNotifications::BeforeAction));
    JVAction::shared().finishPendingWrites(kTerminationWaitMs, [] {
        qCInfo(lcApp, "queued edits written");
        requestQuit();
    });
}

void AppDelegate::requestQuit()
{
    // The quit request goes through the event queue as the application's Quit event (what
    // QCoreApplication::quit() sends), so the main loop ends once this pass is done and the
    // request is seen by event filters.
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
}

void AppDelegate::commitSessionData()
{
    qCInfo(lcApp, "session ends: writing the queued edits");
    NotificationCenter::defaultCenter().post(QString(WindowNotifications::BeforeAction));
    TaskTemplateRunner::finishAll();
    JVAction::shared().commitQueuedEdits();
}

void AppDelegate::prepareForTermination()
{
    if (auto *window = qobject_cast<MainWindow *>(m_mainWindow.data())) {
        window->saveWindowState();
        window->splitView()->saveRestorationState();
    }
    // Whatever reached the queue since the writes were finished (or when the program ends
    // another way) is written now; this needs no event loop.
    TaskTemplateRunner::finishAll();
    JVAction::shared().commitQueuedEdits();
    // The notifier shows the notices while the program does not run: a rebuild still owed
    // (for the edits just written) is made before the end.
    NotificationServices::shared().finishScheduling();
    saveCalendarColorCache();
    const bool wrote = JVDB::shared().saveFiles();
    if (wrote || JVData::shared().viewState().widgetStatusChanged())
        AppLifecycleServices::shared().reloadWidgetTimelines();
    UsageCounters::shared().saveData();
    if (!m_quitTimer.isValid())
        m_quitTimer.start();
    // The files are written off this thread; they take milliseconds, and seconds on a loaded
    // machine. The quit waits for them (the widgets and the Today widget read them while the
    // program does not run), up to `kFileWriteWaitMs` so that a stuck disk cannot hold it.
    JVDB::shared().finishFileWrites(kFileWriteWaitMs);
    qCInfo(lcApp, "terminated after %lld ms", qlonglong(m_quitTimer.elapsed()));
}

void AppDelegate::endProcess(int status)
{
    if (!m_quitTimer.isValid())
        m_quitTimer.start();
    const QDeadlineTimer deadline(std::max<qint64>(kProcessEndBudgetMs - m_quitTimer.elapsed(), 0));
    if (calstore::CalendarStore *store = StoreBridge::shared().eventStore()) {
        if (!store->finishWork(deadline))
            qCInfo(lcApp, "the calendar store's index is left for the next start");
    }
    qCInfo(lcApp, "ended after %lld ms", qlonglong(m_quitTimer.elapsed()));
    std::fflush(nullptr);
    // The single-instance lock and socket go with the process; a later start takes them over.
    ::_exit(status);
}

// --- screen sleep and wake

void AppDelegate::receiveDisplaySleep()
{
    StoreChangeRefresher &changes = StoreChangeRefresher::shared();
    changes.setSleeping(true);
    changes.stopObserving();
}

void AppDelegate::receiveDisplayWake()
{
    DelayedPerform::perform(this, PerformNames::receiveWakeNotiAction, {}, 0.01,
                            [this] { resumeAfterWake(); });
}

void AppDelegate::resumeAfterWake()
{
    StoreChangeRefresher &changes = StoreChangeRefresher::shared();
    changes.setSleeping(false);
    changes.stopObserving();
    changes.startObserving();
    applicationBecameActive();
    // The main window's activation refresh: the store is fetched again, the Today page and
    // the due automations looked at, as when the user comes back to the program.
    if (auto *window = qobject_cast<MainWindow *>(m_mainWindow.data()))
        window->applicationBecameActive();
}

void AppDelegate::applicationBecameActive()
{
    JVMain::shared().dayChangeTimer().check();
}

// --- windows

QWidget *AppDelegate::mainWindow() const
{
    return m_mainWindow;
}

QWidget *AppDelegate::introWindow() const
{
    return m_introWindow;
}

bool AppDelegate::openReusable(QPointer<QWidget> &held, const QString &identifier,
                               const std::function<void(QWidget *)> &prepare)
{
    if (held && held->isVisible()) {
        held->raise();
        held->activateWindow();
        return false;
    }
    delete held.data();
    held = WindowFactory::make(identifier);
    if (!held)
        return false;
    held->setAttribute(Qt::WA_DeleteOnClose, false);
    if (prepare)
        prepare(held);
    held->show();
    return true;
}

void AppDelegate::openMainWindow()
{
    if (!openReusable(m_mainWindow, WindowFactory::kMainWindow))
        return;
    // A changed shortcut takes effect with the next main window: the caches are read again.
    HotKeyRegistry &hotKeys = HotKeyRegistry::shared();
    hotKeys.clearKeyCombo(2);
    hotKeys.registerAddTaskHotKey();
    hotKeys.clearKeyCombo(1);
    hotKeys.registerAppActivationHotKey();
    if (auto *window = qobject_cast<QMainWindow *>(m_mainWindow.data())) {
        AppMenus::install(window);
        EditCommands::install(window);
    }
    if (!m_handoff)
        m_handoff = new ActivityAdvertiser(this);
    m_handoff->setupUserActivity();
}

void AppDelegate::openIntroWindow()
{
    openReusable(m_introWindow, WindowFactory::kIntroWindow, [this](QWidget *window) {
        if (auto *intro = qobject_cast<IntroWindow *>(window))
            connect(intro, &IntroWindow::accessGranted, this, [this, intro] {
                openMainWindow();
                JVDB::shared().refreshData();
                intro->close();
            });
    });
}

void AppDelegate::openIntroWindowFromMenu()
{
    openReusable(m_introWindow, WindowFactory::kIntroWindow, [](QWidget *window) {
        if (auto *intro = qobject_cast<IntroWindow *>(window))
            intro->setFromMenu(true);
    });
}

void AppDelegate::openAboutWindow()
{
    openReusable(m_aboutWindow, WindowFactory::kAboutWindow);
}

void AppDelegate::openUpdateWindow()
{
    openReusable(m_updateWindow, WindowFactory::kWhatsNewWindow);
}

void AppDelegate::openHelpWindow()
{
    openReusable(m_helpWindow, WindowFactory::kHelpWindow);
}

void AppDelegate::openWindow()
{
    bringProductWindowsToFront();
}

void AppDelegate::bringProductWindowsToFront()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->windowTitle() != kProductName)
            continue;
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void AppDelegate::miniaturizeMainWindow()
{
    if (m_mainWindow)
        m_mainWindow->showMinimized();
}

void AppDelegate::reloadMainWindow()
{
    bool wasMinimized = false;
    if (m_mainWindow) {
        wasMinimized = m_mainWindow->isMinimized();
        m_mainWindow->close();
    }
    delete m_mainWindow.data();
    openMainWindow();
    if (wasMinimized)
        DelayedPerform::perform(this, PerformNames::miniaturizeMainWindow, {}, 0.0,
                                [this] { miniaturizeMainWindow(); });
}

void AppDelegate::selectListWithIdentifier(const QString &identifier)
{
    auto *window = qobject_cast<MainWindow *>(m_mainWindow.data());
    SidebarPane *sidebar = window ? window->splitView()->sidebar() : nullptr;
    if (!sidebar)
        return;
    const int row = sidebar->rowOfList(identifier);
    if (row >= 0)
        sidebar->restoreToTarget(row, -1);
}

void AppDelegate::reapplyAppearance()
{
    if (auto *window = qobject_cast<MainWindow *>(m_mainWindow.data()))
        window->applyWindowAppearance();
    // An open new-task window follows the theme at once; a closed one takes it when opened.
    if (NewTaskWindow *newTask = NewTaskEntry::currentWindow(); newTask && newTask->isVisible()) {
        newTask->applyAppearance();
        newTask->sheet()->applyAppearance();
    }
}

// --- menu commands

void AppDelegate::openRefreshFromMenu()
{
    JVDB::shared().resetEventStore();
    JVDB::shared().refreshData();
}

namespace {

// A page the build has; the items of the pages it lacks are hidden.
void openProjectPage(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!address.isEmpty() && url.isValid())
        LinkOpener::open(url);
}

} // namespace

void AppDelegate::showHelp()
{
    openProjectPage(ProjectPages::support());
}

void AppDelegate::openForum()
{
    openProjectPage(ProjectPages::forum());
}

void AppDelegate::openYouTube()
{
    openProjectPage(ProjectPages::videos());
}

QString AppDelegate::userGuidePath()
{
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                  QStringLiteral("jorvane/Jorvane_User_Guide.pdf"));
}

void AppDelegate::openUserGuide()
{
    const QString guide = userGuidePath();
    if (!guide.isEmpty())
        LinkOpener::openLocalDocument(guide);
}

QString AppDelegate::feedbackVersionText(qint64 version, const QString &build)
{
    QString text =
        QString::number(version / 100) + QLatin1Char('.') + QString::number((version % 100) / 10);
    if (version % 10 != 0)
        text += QLatin1Char('.') + QString::number(version % 10);
    return text + QLatin1Char('(') + build + QLatin1Char(')');
}

void AppDelegate::sendFeedback()
{
    const QString version =
        feedbackVersionText(Defaults::standard().integerForKey(AppKeys::CurrentVersion),
                            QCoreApplication::applicationVersion());
    if (ProjectPages::supportAddress().isEmpty())
        return;
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(ProjectPages::supportAddress());
    mail.setQuery(QStringLiteral("subject=Feedback%20from%20Jorvane%203%20for%20Linux%20") +
                  QString::fromLatin1(QUrl::toPercentEncoding(version)));
    if (mail.isValid())
        LinkOpener::open(mail);
}

} // namespace jv
