// SPDX-License-Identifier: GPL-3.0-or-later

#include "AppMenus.h"

#include "AppDelegate.h"
#include "AppLog.h"
#include "AppMenuRules.h"
#include "PreferencesWindowServices.h"
#include "ProjectPages.h"
#include "actions/JVAction.h"
#include "editors/DatePickerPanel.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/Favourites.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "platform/NotificationCenter.h"
#include "window/MainWindowServices.h"
#include "window/Mnemonics.h"
#include "window/ShortcutTable.h"
#include "window/TaskTemplateRunner.h"
#include "window/WindowNotifications.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <functional>

namespace jv {

namespace {

// Fills the window's menu bar with commands and data-driven menus, and carries out what is chosen
// there. The constructor finds the window's own menus by title, adds to them, builds the first
// contents and connects the signals that rebuild them. A chosen entry reads the selection and the
// stored data again at that moment, so a menu built earlier acts on the present state or does
// nothing. Enabling follows AppMenuRules: validate() sets the submenus, applyGeneralRule() the
// items inside them. Quick actions go through a replaceable service, and window and help commands
// through the application delegate.
std::shared_ptr<AppMenuServices> &installedServices()
{
    static std::shared_ptr<AppMenuServices> services;
    return services;
}

QIcon dotIcon(const QColor &colour)
{
    // The dot is 8 pixels wide with a margin of 4 on each side. A new pixmap has undefined
    // contents, so it is made transparent before painting.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(4, 4, 8, 8));
    return QIcon(pixmap);
}

void post(QLatin1StringView name, const QVariantMap &userInfo = {})
{
    NotificationCenter::defaultCenter().post(QString(name), nullptr, userInfo);
}

// Asks the store afresh on each call and keeps no copy. The Lists menu calls it when it is built
// and again when an entry is chosen, so both follow the same rule on current data.
QList<calstore::Calendar> orderedLists()
{
    JVDB &store = JVDB::shared();
    return AppMenuRules::orderedLists(store.selectedRemindersLists(), store.getAllRemindersLists(),
                                      store.refreshListOrder(),
                                      store.calendarMaps().calendarIdentifiers);
}

// Keeps the tasks of a mixed selection: task, event, task gives two tasks. The menus are enabled
// by the first selected item alone, so the commands filter here before they change anything.
QList<JVItem> selectedTasks()
{
    QList<JVItem> tasks;
    for (const JVItem &item : JVData::shared().viewState().currentSelectedItems())
        if (item.isTask)
            tasks.append(item);
    return tasks;
}

} // namespace

// Falls back to the plain base class until a service is installed, so callers need no null check.
// The reference belongs to the service installed at the time; fetch it again for each use, because
// a later install can destroy that object.
AppMenuServices &AppMenuServices::shared()
{
    static AppMenuServices fallback;
    return installedServices() ? *installedServices() : fallback;
}

// Replaces the previous service and drops this holder's share in it. A null pointer brings the
// fallback back.
void AppMenuServices::install(std::shared_ptr<AppMenuServices> services)
{
    installedServices() = std::move(services);
}

QString AppMenuServices::quickActionTitle(const QVariantMap &quickAction) const
{
    const QString title = quickAction.value(QStringLiteral("title")).toString();
    return title.isEmpty() ? QObject::tr("Quick Action") : title;
}

// The base version changes nothing: it ignores the tasks and the window and only leaves a log line
// with the identifier.
void AppMenuServices::runQuickAction(const QVariantMap &quickAction, const QList<JVItem> &,
                                     QWidget *)
{
    qCInfo(lcApp, "no quick-action runner installed for %s",
           qPrintable(quickAction.value(QStringLiteral("identifier")).toString()));
}

AppMenus::AppMenus(QMainWindow *window)
    : QObject(window)
    , m_window(window)
{
    QMenuBar *bar = window->menuBar();
    QMenu *taskMenu = nullptr;
    QMenu *editMenu = nullptr;
    QAction *windowMenu = nullptr;
    // Menus are recognised by their translated title, ampersand included, so these texts must
    // match the ones the window gave its menus. Without a match, Edit gets no Preferences item and
    // Window no page items, while a missing Task menu is created further down.
    for (QAction *action : bar->actions()) {
        if (action->menu() && action->text() == tr("&Edit"))
            editMenu = action->menu();
        if (action->menu() && action->text() == tr("&Task"))
            taskMenu = action->menu();
        if (action->menu() && action->text() == tr("&Window"))
            windowMenu = action;
    }

    // Preferences where this desktop's programs have them: at the end of the Edit menu, Ctrl+,.
    if (editMenu) {
        editMenu->addSeparator();
        QAction *preferences = editMenu->addAction(tr("Pre&ferences..."));
        preferences->setObjectName(QStringLiteral("preferencesAction"));
        preferences->setShortcut(ShortcutTable::key(ShortcutTable::Command::Preferences));
        preferences->setMenuRole(QAction::PreferencesRole);
        connect(preferences, &QAction::triggered, this,
                [] { PreferencesWindowServices::openWindow(); });
    }

    // The pages the sidebar's buttons open, and a fresh read of the calendar folder.
    if (windowMenu && windowMenu->menu()) {
        QMenu *menu = windowMenu->menu();
        // Passing `this` as the connection's context ends the connection when this object goes,
        // and the command runs in this object's thread.
        const auto addItem = [this, menu](const QString &title, const char *name,
                                          std::function<void()> command) {
            QAction *item = menu->addAction(title);
            item->setObjectName(QString::fromLatin1(name));
            connect(item, &QAction::triggered, this, std::move(command));
        };
        menu->addSeparator();
        addItem(tr("Goals"), "goalsPageAction", [] { MainWindowServices::shared().openPage(2); });
        addItem(tr("Next"), "nextPageAction", [] { MainWindowServices::shared().openPage(5); });
        menu->addSeparator();
        addItem(tr("Refresh"), "refreshAction", [] {
            // The delegate is looked up when the item is chosen, not when the menu is made;
            // without one the command does nothing.
            if (AppDelegate *delegate = AppDelegate::instance())
                delegate->openRefreshFromMenu();
        });
    }

    m_favorites = new QMenu(tr("Favorites"), window);
    m_favorites->setObjectName(QStringLiteral("favoritesMenu"));
    // Favorites goes just before Window. With no Window menu the position is null, and Qt appends
    // the menu at the end of the bar.
    bar->insertMenu(windowMenu, m_favorites);
    connect(m_favorites, &QMenu::aboutToShow, this, &AppMenus::buildFavoritesMenu);
    // The default favourites name the user's lists: built again when a fetch has ended, so the
    // first one stores them.
    connect(&JVDB::shared(), &JVDB::syncIndicatorChanged, this, [this](bool running) {
        if (!running)
            buildFavoritesMenu();
    });

    if (!taskMenu)
        taskMenu = bar->addMenu(tr("&Task"));
    taskMenu->addSeparator();
    m_lists = taskMenu->addMenu(tr("Lists"));
    m_lists->setObjectName(QStringLiteral("listsMenu"));
    m_quickActions = taskMenu->addMenu(tr("Quick Actions"));
    m_quickActions->setObjectName(QStringLiteral("quickActionsMenu"));
    m_templates = taskMenu->addMenu(tr("Templates"));
    m_templates->setObjectName(QStringLiteral("templatesMenu"));
    m_copyLink = taskMenu->addAction(tr("Copy Link"));
    m_copyLink->setObjectName(QStringLiteral("copyLinkAction"));
    connect(m_copyLink, &QAction::triggered, this, &AppMenus::copyLinkTask);
    // Runs as the Task menu opens, so its submenus are enabled or greyed by the current selection
    // before the user can reach them.
    connect(taskMenu, &QMenu::aboutToShow, this, &AppMenus::validate);

    // Opening one of these three first lets the views finish what they are doing.
    const auto beforeRebuild = [this](void (AppMenus::*build)()) {
        // The inner function copies the member pointer, because the parameter `build` is gone by
        // the time the signal arrives. The notification is posted before the rebuild, which
        // deletes the old entries.
        return [this, build] {
            post(WindowNotifications::BeforeAction);
            (this->*build)();
        };
    };
    connect(m_lists, &QMenu::aboutToShow, this, beforeRebuild(&AppMenus::buildListsMenu));
    connect(m_quickActions, &QMenu::aboutToShow, this,
            beforeRebuild(&AppMenus::buildQuickActionsMenu));
    connect(m_templates, &QMenu::aboutToShow, this, beforeRebuild(&AppMenus::buildTemplatesMenu));
    // Help has to be on the bar before the loop below, which reaches only the menus present when
    // it runs.
    addHelpMenu(bar);

    // Every menu of the bar and its submenus have mnemonics on their items, given when each
    // opens, after its items and their texts are made; the user's own titles (favourites,
    // lists, templates) are shown with their ampersands as they are.
    for (QAction *action : bar->actions())
        Mnemonics::keepGiven(action->menu());

    // The Lists menu is built when it opens: its lists come from the calendar store, which the
    // first window must not wait for.
    buildFavoritesMenu();
    buildQuickActionsMenu();
    buildTemplatesMenu();
    // validate() uses the Favorites, Lists, Quick Actions, Templates and Copy Link pointers
    // without a null test, so it may run only after all five are set.
    validate();

    // File > Quit (Ctrl+Q): the program ends once the queued edits are written.
    for (QAction *action : bar->actions()) {
        if (!action->menu() || action->text() != tr("&File"))
            continue;
        QAction *newEvent = action->menu()->addAction(tr("New Event"));
        newEvent->setObjectName(QStringLiteral("newEventAction"));
        connect(newEvent, &QAction::triggered, this,
                [] { MainWindowServices::shared().openNewEventSheet(); });
        action->menu()->addSeparator();
        QAction *quit = action->menu()->addAction(tr("Quit"));
        quit->setObjectName(QStringLiteral("quitAction"));
        quit->setShortcut(ShortcutTable::key(ShortcutTable::Command::Quit));
        // With the application context, the shortcut also works while another window of the
        // program is active, not just the one that owns the menu.
        quit->setShortcutContext(Qt::ApplicationShortcut);
        quit->setMenuRole(QAction::QuitRole);
        connect(quit, &QAction::triggered, this, [] {
            if (AppDelegate *delegate = AppDelegate::instance())
                delegate->terminate();
        });
        // Only the first File menu gets these items; without one, neither New Event nor Quit is
        // added here.
        break;
    }
}

void AppMenus::addHelpMenu(QMenuBar *bar)
{
    m_help = bar->addMenu(tr("&Help"));
    m_help->setObjectName(QStringLiteral("helpMenu"));
    // Each command goes to the application delegate, which keeps the windows (one of each,
    // brought forward while open) and opens pages only through the link opener.
    const auto add = [this](const QString &text, const char *name, void (AppDelegate::*command)()) {
        QAction *action = m_help->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [command] {
            if (AppDelegate *app = AppDelegate::instance())
                (app->*command)();
        });
        return action;
    };
    QAction *help = add(tr("Jorvane Help"), "helpWindowAction", &AppDelegate::openHelpWindow);
    help->setShortcuts(ShortcutTable::keys(ShortcutTable::Command::Help));
    add(tr("Intro"), "introWindowAction", &AppDelegate::openIntroWindowFromMenu);
    add(tr("What's New"), "whatsNewWindowAction", &AppDelegate::openUpdateWindow);
    m_help->addSeparator();
    // The project's pages exist only when the build was given their addresses; without one
    // its item is hidden.
    add(tr("Jorvane Support"), "supportPageAction", &AppDelegate::showHelp)
        ->setVisible(!ProjectPages::support().isEmpty());
    add(tr("Forum"), "forumPageAction", &AppDelegate::openForum)
        ->setVisible(!ProjectPages::forum().isEmpty());
    add(tr("Videos"), "videoPageAction", &AppDelegate::openYouTube)
        ->setVisible(!ProjectPages::videos().isEmpty());
    QAction *guide = add(tr("User Guide"), "userGuideAction", &AppDelegate::openUserGuide);
    add(tr("Send Feedback..."), "sendFeedbackAction", &AppDelegate::sendFeedback)
        ->setVisible(!ProjectPages::supportAddress().isEmpty());
    m_help->addSeparator();
    QAction *about = add(tr("About Jorvane"), "aboutWindowAction", &AppDelegate::openAboutWindow);
    about->setMenuRole(QAction::AboutRole);
    // The user guide is a document installed beside the program; without it the item is hidden.
    const auto showGuide = [guide] { guide->setVisible(!AppDelegate::userGuidePath().isEmpty()); };
    // Checked now for the first state and again each time Help opens, so a guide installed or
    // removed while the program runs is noticed. The page items above are decided once, here.
    showGuide();
    connect(m_help, &QMenu::aboutToShow, this, showGuide);
}

AppMenus *AppMenus::install(QMainWindow *window)
{
    if (!window)
        return nullptr;
    // Makes a second call for the same window harmless: the first object is returned and no menu
    // is added twice. Looking at direct children is enough because the constructor makes the
    // window the parent.
    if (auto *existing = window->findChild<AppMenus *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new AppMenus(window);
}

void AppMenus::buildFavoritesMenu()
{
    // clear() deletes the actions this menu owns, and their shortcuts and connections with them.
    // Without it a rebuild would leave two actions on the same key, and Qt treats such a shortcut
    // as ambiguous.
    m_favorites->clear();
    const QList<QVariantMap> favourites = Favourites::favoriteItems();
    for (int index = 0; index < favourites.size(); ++index) {
        const QVariantMap &favourite = favourites.at(index);
        QAction *action = m_favorites->addAction(
            Mnemonics::escaped(favourite.value(QStringLiteral("title")).toString()));
        action->setShortcut(AppMenuRules::favouriteShortcut(index));
        action->setData(favourite);
        // The record is captured by value: `favourite` refers into a local list that is gone when
        // the entry is chosen. The index counts from 0, so the first entry asks for the shortcut
        // of index 0.
        connect(action, &QAction::triggered, this,
                [favourite] { post(WindowNotifications::FavSelected, favourite); });
    }
    applyGeneralRule(m_favorites);
}

void AppMenus::buildListsMenu()
{
    m_lists->clear();
    JVDB &store = JVDB::shared();
    for (const calstore::Calendar &calendar : orderedLists()) {
        // Two identifiers are in play: the action carries the calendar's, while the colour lookup
        // takes the list's. A calendar without a list identifier is looked up with an empty one.
        const QString listIdentifier =
            store.listIdentifierForCalendarIdentifier(calendar.calendarIdentifier)
                .value_or(QString());
        QAction *action = m_lists->addAction(Mnemonics::escaped(calendar.title));
        action->setData(calendar.calendarIdentifier);
        action->setIcon(dotIcon(JVData::shared().calendarColorForIdentifier(listIdentifier, true)));
        const QString calendarIdentifier = calendar.calendarIdentifier;
        connect(action, &QAction::triggered, this, [calendarIdentifier] {
            const QList<JVItem> tasks = selectedTasks();
            if (tasks.isEmpty())
                return;
            // The target is searched again by identifier, so a list renamed since the menu was
            // built is still found, and one that has left the ordered lists matches nothing and no
            // task is changed.
            for (const calstore::Calendar &target : orderedLists()) {
                if (target.calendarIdentifier != calendarIdentifier)
                    continue;
                for (JVItem task : tasks)
                    JVAction::shared().changeList(task, target);
                // The refresh and the announcement come once, after all tasks have been changed,
                // rather than once per task.
                JVData::shared().viewState().requestItemsRefresh();
                JVData::shared().viewState().announceSelectedItems();
                return;
            }
        });
    }
    applyGeneralRule(m_lists);
}

void AppMenus::buildQuickActionsMenu()
{
    m_quickActions->clear();
    for (const QVariantMap &quickAction : JVDB::shared().quickActions()) {
        const QString identifier = quickAction.value(QStringLiteral("identifier")).toString();
        QAction *action = m_quickActions->addAction(
            Mnemonics::escaped(AppMenuServices::shared().quickActionTitle(quickAction)));
        action->setData(identifier);
        // Only the identifier is kept. The record is read again when chosen, so an action edited
        // meanwhile runs in its present form and a deleted one does not run.
        connect(action, &QAction::triggered, this, [this, identifier] {
            const QList<JVItem> tasks = selectedTasks();
            // The window pointer is guarded and turns null when the window is destroyed, so it is
            // tested before being handed on.
            if (tasks.isEmpty() || !m_window)
                return;
            for (const QVariantMap &current : JVDB::shared().quickActions())
                if (current.value(QStringLiteral("identifier")).toString() == identifier) {
                    AppMenuServices::shared().runQuickAction(current, tasks, m_window);
                    return;
                }
        });
    }
    applyGeneralRule(m_quickActions);
}

void AppMenus::buildTemplatesMenu()
{
    m_templates->clear();
    const QVariant stored = JVUser::shared().object(SettingsKey::templates);
    // Anything but a stored list, including no value at all, leaves the menu empty, as it has
    // already been cleared.
    if (stored.typeId() != QMetaType::QVariantList)
        return;
    const QVariantList templates = stored.toList();
    for (int index = 0; index < templates.size(); ++index) {
        const QVariantMap record = templates.at(index).toMap();
        const QVariant titleValue = record.value(QStringLiteral("title"));
        const QString title =
            titleValue.typeId() == QMetaType::QString ? titleValue.toString() : QString();
        QAction *action = m_templates->addAction(Mnemonics::escaped(title));
        action->setData(index);
        connect(action, &QAction::triggered, this, [index, title] {
            // The template must still be the one the menu showed.
            const QVariantList now = JVUser::shared().array(SettingsKey::templates);
            // The size test must come before at(). If the menu showed "Trip" at index 2 and "Shop"
            // stands there now, the titles differ and nothing is added.
            if (index >= now.size() ||
                now.at(index).toMap().value(QStringLiteral("title")).toString() != title)
                return;
            const JVData &data = JVData::shared();
            // The minutes of a template task count from the moment of adding.
            TaskTemplateRunner::start(index, data.today().value_or(QDateTime()), data.currentList(),
                                      true);
        });
    }
    applyGeneralRule(m_templates);
}

bool AppMenus::isDatePanelOpen() const
{
    if (!m_window)
        return false;
    // The search goes through all levels below the window. A panel may exist while hidden, so
    // finding one is not enough and its visibility decides.
    const QList<DatePickerPanel *> panels = m_window->findChildren<DatePickerPanel *>();
    return std::any_of(panels.begin(), panels.end(),
                       [](const DatePickerPanel *panel) { return panel->isVisible(); });
}

bool AppMenus::generalItemsEnabled() const
{
    return AppMenuRules::generalRuleEnabled(m_window != nullptr, isDatePanelOpen());
}

// Covers only the actions in the menu at this moment. New actions start enabled, so a build method
// that has added items ends with this call. A disabled action ignores its shortcut too, which
// matters for Favorites.
void AppMenus::applyGeneralRule(QMenu *menu) const
{
    const bool enabled = generalItemsEnabled();
    for (QAction *action : menu->actions())
        action->setEnabled(enabled);
}

void AppMenus::validate()
{
    const bool enabled = AppMenuRules::needsTaskSelectionEnabled(
        JVData::shared().viewState().currentSelectedItems());
    // Disabling a submenu's own action greys its entry in the Task menu and keeps it from opening,
    // whatever the state of the items inside.
    m_lists->menuAction()->setEnabled(enabled);
    m_quickActions->menuAction()->setEnabled(enabled);
    // Asked again on each validation, so a service installed after the window was made brings the
    // entry into view the next time Task opens.
    m_quickActions->menuAction()->setVisible(AppMenuServices::shared().runsQuickActions());
    m_copyLink->setEnabled(enabled);
    m_templates->menuAction()->setEnabled(generalItemsEnabled());
    for (QMenu *menu : {m_favorites, m_lists, m_quickActions, m_templates})
        applyGeneralRule(menu);
}

void AppMenus::copyLinkTask()
{
    const std::optional<QString> link =
        AppMenuRules::taskLink(JVData::shared().viewState().currentSelectedItems());
    // Without a link the clipboard keeps what it had. The selection is read again here, as it may
    // have changed since the item was enabled.
    if (!link)
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(*link);
}

} // namespace jv
