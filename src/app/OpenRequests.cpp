// SPDX-License-Identifier: GPL-3.0-or-later

#include "OpenRequests.h"

#include "ActivityRecords.h"
#include "AppDelegate.h"
#include "AppLog.h"
#include "ImportConfirmation.h"
#include "LinkOpener.h"
#include "NewTaskOpener.h"
#include "UrlAddConfirmation.h"
#include "actions/JVAction.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/ListDictionary.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "storewriter/StoreWriter.h"
#include "window/MainWindow.h"
#include "window/MainWindowServices.h"
#include "window/SidebarNotifications.h"
#include "window/WindowNotifications.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace jv {

namespace {

// Turns requests from outside, mostly URLs, into actions on the main window. handleURL() checks
// the text and lets the URL handler call back into this object's action methods, which look up a
// list or task in the store and then show it through the view state, a notification or a service.
// Two things may not be ready yet, the window and the stored item, and each gets its own delayed
// second attempt through a single-shot timer. The `retry` flag marks that second attempt and ends
// the chain.
constexpr int kRetryMilliseconds = 1000;

void postNamed(QLatin1StringView name, const QVariantMap &userInfo = {})
{
    NotificationCenter::defaultCenter().post(QString(name), nullptr, userInfo);
}

// Returns a copy of the first match, or nothing. `external` chooses which of the item's two
// identifiers is compared, so callers must know which kind they hold.
std::optional<JVItem> findItem(const ItemArray &items, const QString &identifier, bool external)
{
    for (const JVItem &item : items)
        if ((external ? item.externalIdentifier : item.identifier) == identifier)
            return item;
    return std::nullopt;
}

} // namespace

OpenRequests::OpenRequests(QObject *parent)
    : QObject(parent)
{}

// The first call has to come after the application object exists, because that object becomes the
// parent and deletes this one at exit.
OpenRequests &OpenRequests::shared()
{
    static OpenRequests *requests = new OpenRequests(QCoreApplication::instance());
    return *requests;
}

void OpenRequests::handleURL(const QString &text)
{
    // Text that does not parse is left out of the log; text that does is logged up to its first
    // 200 characters.
    if (!UrlGrammar::parse(text)) {
        qCInfo(lcApp, "not a request of this program; ignored");
        return;
    }
    qCInfo(lcApp, "open request %s", qPrintable(text.left(200)));
    if (!UrlSchemeHandler::handle(text, *this))
        qCInfo(lcApp, "no such action; ignored");
}

QWidget *OpenRequests::mainWindow()
{
    AppDelegate *delegate = AppDelegate::instance();
    return delegate ? delegate->mainWindow() : nullptr;
}

bool OpenRequests::isMainWindowVisible()
{
    QWidget *window = mainWindow();
    return window && window->isVisible();
}

void OpenRequests::bringForward()
{
    if (QWidget *window = mainWindow(); window && window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
}

// Brings the product windows forward now and runs the action a second later. The timer is bound to
// this object, so the action is dropped if the object is destroyed first.
void OpenRequests::later(std::function<void()> action)
{
    if (AppDelegate *delegate = AppDelegate::instance())
        delegate->bringProductWindowsToFront();
    QTimer::singleShot(kRetryMilliseconds, this, std::move(action));
}

// --- open requests

void OpenRequests::openSpecificList(const List &list, bool retry)
{
    if (!isMainWindowVisible()) {
        // The list is captured by value, since the caller's reference may be gone when the timer
        // fires.
        if (!retry)
            later([this, list] { openSpecificList(list, true); });
        return;
    }
    bringForward();
    JVData::shared().viewState().showCurrentList(list);
    // The undo actions are cleared once the list has changed, so an undo cannot reach back to work
    // done before the switch.
    JVAction::shared().removeAllUndoActions();
    // A list without an identifier is still shown, but no selection notification is sent for it.
    if (list.identifier)
        NotificationCenter::defaultCenter().post(
            NotificationNames::SelectCertainList, nullptr,
            {{QStringLiteral("listIdentifier"), *list.identifier}});
}

void OpenRequests::openList(const QVariantMap &description, bool retry)
{
    if (!isMainWindowVisible()) {
        if (!retry)
            later([this, description] { openList(description, true); });
        return;
    }
    bringForward();
    // The cast yields null for a main window of another class, and the description is then
    // ignored.
    if (auto *window = qobject_cast<MainWindow *>(mainWindow()))
        window->openListFromDictionary(description);
}

// Shows an item that is already found. With no visible window it can wait twice: a second before
// openTask(), which starts with `retry` false, and one more second inside it. After about 2
// seconds without a window the request is dropped.
void OpenRequests::showFoundItem(const JVItem &item)
{
    if (isMainWindowVisible())
        openTask(item);
    else
        later([this, item] { openTask(item); });
}

void OpenRequests::openTask(const JVItem &item, bool retry)
{
    if (!isMainWindowVisible()) {
        if (!retry)
            later([this, item] { openTask(item, true); });
        return;
    }
    bringForward();
    // A task asked for from outside is no result of the last search: the list that search
    // prepared for its results does not show it.
    JVData::shared().setSearchedListIndex(-1);
    const QList<JVItem> &shown = JVData::shared().currentListItems();
    const bool onScreen = std::any_of(shown.begin(), shown.end(),
                                      [&item](const JVItem &other) { return other == item; });
    // A task in the current list only needs selecting there; any other task goes out under the
    // search notification. Both carry the whole item, so receivers need no lookup of their own.
    postNamed(onScreen ? SidebarNotifications::RemindersSelected
                       : SidebarNotifications::RemindersSelectedFromSearch,
              {{QStringLiteral("item"), QVariant::fromValue(item)}});
}

void OpenRequests::openTaskWithTitle(const QString &title, bool retry)
{
    if (const std::optional<JVItem> item = JVDB::shared().taskWithTitle(title)) {
        showFoundItem(*item);
        return;
    }
    // This wait is for the store, not the window: the title is looked up again after a second. If
    // it is found then but no window is visible, showFoundItem() adds its own waits, up to about 3
    // seconds in all.
    if (!retry)
        QTimer::singleShot(kRetryMilliseconds, this,
                           [this, title] { openTaskWithTitle(title, true); });
}

void OpenRequests::openTaskWithIdentifier(const QString &identifier, bool retry)
{
    const JVDB &store = JVDB::shared();
    std::optional<JVItem> item = findItem(store.tasksArray(), identifier, false);
    // Tasks take precedence over events with the same identifier. Events are searched on the first
    // attempt only; the retry looks through tasks alone.
    if (!item && !retry)
        item = findItem(store.eventsArray(), identifier, false);
    if (item) {
        showFoundItem(*item);
        return;
    }
    if (!retry)
        QTimer::singleShot(kRetryMilliseconds, this,
                           [this, identifier] { openTaskWithIdentifier(identifier, true); });
}

void OpenRequests::openTaskWithExternalIdentifier(const QString &identifier, bool retry)
{
    // Compares external identifiers and searches tasks only, not events.
    if (const std::optional<JVItem> item =
            findItem(JVDB::shared().tasksArray(), identifier, true)) {
        showFoundItem(*item);
        return;
    }
    if (!retry)
        QTimer::singleShot(kRetryMilliseconds, this, [this, identifier] {
            openTaskWithExternalIdentifier(identifier, true);
        });
}

// Ends the URL add actions. A failed add or an empty identifier shows nothing. A task that is not
// in the store yet is looked up once more after a second, with `retry` already true so that no
// third lookup follows.
void OpenRequests::openCreatedTask(bool success, const QString &externalIdentifier)
{
    if (!success || externalIdentifier.isEmpty())
        return;
    bringForward();
    if (const std::optional<JVItem> item =
            findItem(JVDB::shared().tasksArray(), externalIdentifier, true)) {
        showFoundItem(*item);
        return;
    }
    QTimer::singleShot(kRetryMilliseconds, this, [this, externalIdentifier] {
        openTaskWithExternalIdentifier(externalIdentifier, true);
    });
}

bool OpenRequests::continueUserActivity(const QVariantMap &userInfo)
{
    if (!ActivityRecords::isValidUserInfo(userInfo))
        return false;
    Defaults &standard = Defaults::standard();
    // Both values are stored before the notification goes out, so an observer that reads them at
    // once finds the new record.
    standard.setBool(settingsKeyName(SettingsKey::HandOff), true);
    standard.setValue(settingsKeyName(SettingsKey::HandOffDict), userInfo);
    postNamed(WindowNotifications::ChangeViewFromOutside);
    return true;
}

// --- the URL scheme's actions

void OpenRequests::addTasks(const UrlAddParameters &parameters, const QStringList &titles)
{
    // A hidden main window is not used as parent; the question then stands on its own.
    QWidget *parent = isMainWindowVisible() ? mainWindow() : nullptr;
    UrlAddConfirmation::ask(titles, parent, [this, parameters] {
        // The store writer answers through a callback, which may come after this object is gone;
        // the guarded pointer turns that into no action.
        QPointer<OpenRequests> self(this);
        StoreWriter::shared().addTaskFromURL(parameters,
                                             [self](bool success, const QString &identifier) {
                                                 if (self)
                                                     self->openCreatedTask(success, identifier);
                                             });
    });
}

void OpenRequests::smartAdd(const QString &text)
{
    // The whole text becomes one task with Smart Add applied, line breaks and all: the
    // question lists that one task.
    QWidget *parent = isMainWindowVisible() ? mainWindow() : nullptr;
    // The question shows the text as smartAddText() prepares it, while the writer receives the
    // original text.
    UrlAddConfirmation::ask({UrlSchemeTasks::smartAddText(text)}, parent, [this, text] {
        QPointer<OpenRequests> self(this);
        StoreWriter::shared().smartAddFromURL(text, false,
                                              [self](bool success, const QString &identifier) {
                                                  if (self)
                                                      self->openCreatedTask(success, identifier);
                                              });
    });
}

void OpenRequests::openItem(const QString &identifier)
{
    bringForward();
    openTaskWithIdentifier(identifier);
}

void OpenRequests::openNewTaskWindow()
{
    // Without a main window the request is dropped, not delayed.
    if (mainWindow())
        NewTaskOpener::shared().openNewTaskWindow();
}

void OpenRequests::openPage(UrlAction action)
{
    if (!mainWindow())
        return;
    MainWindowServices &services = MainWindowServices::shared();
    // Only actions that stand for a page or panel are handled here; any other value does nothing.
    // The numbers are the page indexes that the window services expect.
    switch (action) {
    case UrlAction::OpenAddEvent:
        services.openNewEventSheet();
        break;
    case UrlAction::OpenGoals:
        services.openPage(2);
        break;
    case UrlAction::OpenReports:
        services.openPage(3);
        break;
    case UrlAction::OpenToday:
        services.openPage(4);
        break;
    case UrlAction::OpenNext:
        services.openPage(5);
        break;
    case UrlAction::OpenSearch:
        services.showSearchPanel();
        break;
    default:
        break;
    }
}

void OpenRequests::confirmImport(ImportKind kind, const QVariantMap &payload)
{
    // The question always comes a second later, and the window is looked up when the timer fires,
    // so one that appeared in the meantime can be its parent.
    QTimer::singleShot(kRetryMilliseconds, this, [kind, payload] {
        QWidget *window = mainWindow();
        ImportConfirmation::ask(kind, payload, window && window->isVisible() ? window : nullptr);
    });
}

void OpenRequests::refuseImport(ImportKind kind, const QString &error)
{
    qCWarning(lcApp, "import link refused: %s", qPrintable(error));
    QWidget *window = mainWindow();
    auto *box =
        new QMessageBox(QMessageBox::Warning, ImportPayload::kindTitle(kind),
                        tr("This link cannot be imported.") + QStringLiteral("\n\n") + error,
                        QMessageBox::Ok, window && window->isVisible() ? window : nullptr);
    box->setObjectName(QStringLiteral("importRefused"));
    // The box is opened without blocking and deletes itself when closed, so nothing here keeps a
    // pointer to it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void OpenRequests::showTaskWithTitle(const QString &title)
{
    openTaskWithTitle(title);
}

void OpenRequests::showTaskWithExternalIdentifier(const QString &identifier)
{
    bringForward();
    // The first lookup is made here and the delayed one passes `retry` as true, so there are two
    // lookups in total.
    if (const std::optional<JVItem> item =
            findItem(JVDB::shared().tasksArray(), identifier, true)) {
        showFoundItem(*item);
        return;
    }
    QTimer::singleShot(kRetryMilliseconds, this,
                       [this, identifier] { openTaskWithExternalIdentifier(identifier, true); });
}

void OpenRequests::showWidgetItem(const QString &identifier,
                                  const std::optional<QString> &listIdentifier, int view)
{
    // In a board-side view, or without a list, only the item is opened and `view` goes unused.
    // Otherwise the list, the view and the item travel together in one description for the main
    // window.
    if (isBoardSideCode(viewCode(JVData::shared().currentView())) || !listIdentifier) {
        bringForward();
        openTaskWithIdentifier(identifier);
        return;
    }
    openList({{QStringLiteral("listIdentifier"), *listIdentifier},
              {QStringLiteral("view"), view},
              {QStringLiteral("identifier"), identifier}});
}

// Searches for the keyword, optionally within one list. An exact title match, ignoring case, wins
// over a prefix match wherever it stands: with lists "Workshop" and "Work", "work" picks "Work",
// while "wor" picks "Workshop" because it comes first. If no title fits, the search runs without a
// base list.
void OpenRequests::search(const QString &keyword, const QString &listTitle)
{
    std::optional<List> within;
    if (!listTitle.isEmpty()) {
        const QString wanted = listTitle.toLower();
        const QList<List> &lists = JVDB::shared().listsArray();
        for (const List &list : lists)
            if (list.title && list.title->toLower() == wanted) {
                within = list;
                break;
            }
        if (!within)
            for (const List &list : lists)
                if (list.title && list.title->toLower().startsWith(wanted)) {
                    within = list;
                    break;
                }
    }
    // Points into `within`, so it is valid only while that local exists.
    const List *base = within ? &*within : nullptr;
    // A list returned here is shown as it is; only when there is none is a temporary one built and
    // the searching state set.
    std::optional<List> shown = JVData::shared().addRecentSearchList(keyword, base);
    if (!shown) {
        // A temporary search list is not among the sidebar's lists: the list counts of the
        // refresh that follows are not worth a run.
        JVDB::shared().setDoNotRunIfFromSearch(true);
        shown = textFilterList(keyword, base);
        JVData::shared().viewState().setSearching(true);
    }
    openSpecificList(*shown);
}

void OpenRequests::openListDescription(const QVariantMap &description)
{
    // Without a visible window this waits a second and then calls openList() with `retry` false,
    // which may bring the windows forward and wait once more. The description is dropped after
    // about 2 seconds.
    if (isMainWindowVisible())
        openList(description);
    else
        QTimer::singleShot(kRetryMilliseconds, this,
                           [this, description] { openList(description); });
}

std::optional<UrlGrammar::SelectedTask> OpenRequests::selectedTask() const
{
    // With several tasks selected only the first is reported; with none the result is empty, which
    // callers must handle.
    const QList<JVItem> &selected = JVData::shared().viewState().currentSelectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return UrlGrammar::SelectedTask{selected.first().title, selected.first().identifier};
}

void OpenRequests::sendReply(const QString &reply, bool carriesTitle)
{
    // Read leniently: a reply to a local path may hold spaces, and it still has to be named in
    // the question rather than dropped.
    const QUrl url(reply, QUrl::TolerantMode);
    QWidget *window = mainWindow();
    // The reply goes through the link opener, with the main window as parent only while it is
    // visible.
    LinkOpener::openReply(window && window->isVisible() ? window : nullptr, url, carriesTitle);
}

} // namespace jv
