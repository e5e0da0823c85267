// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/WidgetHost.h"

#include "theme/ApplicationPalette.h"

#include "extensions/links/ExtensionLinks.h"
#include "extensions/widgets/BoardWidgetProvider.h"
#include "extensions/widgets/BoardWidgetView.h"
#include "extensions/widgets/FavoritesWidgetView.h"
#include "extensions/widgets/ListWidgetProvider.h"
#include "extensions/widgets/ListWidgetView.h"
#include "extensions/widgets/NextWidgetProvider.h"
#include "extensions/widgets/NextWidgetView.h"
#include "extensions/widgets/WidgetRender.h"
#include "platform/Clock.h"

#include "extensions/widgets/data/JVWidgetManager.h"
#include "extensions/widgets/data/WidgetAppIntents.h"
#include "extensions/widgets/data/WidgetPlacement.h"
#include "extensions/widgets/data/WidgetStore.h"
#include "itemstore/StoreBridge.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/WidgetReloadStamp.h"
#include "platform/plaintext/PlainTextLabels.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QScreen>
#include <QTimer>
#include <QUuid>

// Keeps one window for each stored widget and draws it from a timeline held under the same id.
// reload() asks the kind's provider for a timeline, the answer is stored, and showCurrent() draws
// the entry due now and arms a timer that leads back to showCurrent() or reload(). Fresh data is
// announced by the reload stamp file: checkStamp() compares its serial with the last one seen and
// reloads the kinds it names. With the application off the session bus, refreshFromStore() fetches
// the data here and writes that same stamp, so both cases reach the windows by one path.
Q_LOGGING_CATEGORY(lcWidgetHost, "jorvane.widgets.host")

namespace jv {

namespace {

// The quiet time after the store's last change notice before the host fetches.
constexpr int kStoreChangeDelayMs = 200;

struct Stamp
{
    // A stamp without a serial reads as 0, which is above the host's starting value of -1 but not
    // above any serial a real stamp has set.
    qint64 serial = 0;
    QStringList kinds;
};

// Gives nothing only when the file cannot be read. Content that is not a JSON object still gives a
// stamp, with serial 0 and no kinds, and checkStamp() passes over it once the host has seen a
// serial of 0 or more.
std::optional<Stamp> readStamp()
{
    const std::optional<FileContent> content = AtomicFile::read(WidgetReloadStamp::path());
    if (!content)
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(content->data).object();
    Stamp stamp;
    stamp.serial = qint64(object.value(QLatin1String("serial")).toDouble());
    for (const QJsonValue kind : object.value(QLatin1String("kinds")).toArray())
        stamp.kinds.append(kind.toString());
    return stamp;
}

} // namespace

WidgetHost::WidgetHost(WidgetOptionSource source, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_openUrl([](const QUrl &url) { ExtensionLinks::open(url); })
{
    // The Configure dialog's and the questions' labels show list names as they are.
    PlainTextLabels::install();
    // The file watch reports a stamp written in place; the folder watch reports one that is
    // created or replaced. One write can therefore call checkStamp() twice, and the serial makes
    // the second call do nothing.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &WidgetHost::checkStamp);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &WidgetHost::checkStamp);
    // The host's own windows and dialogs (Configure, Save PNG, its questions) are in the
    // widgets' scheme, and each widget takes the theme of the new appearance.
    applySchemePalette();
    connect(&m_scheme, &WidgetColorSchemeSource::changed, this, [this] {
        applySchemePalette();
        reloadAll();
    });
    // The store's notices come in bursts (a sync writes many files): one refresh for them.
    m_storeChanged.setSingleShot(true);
    // Each notice starts the timer again, so the fetch waits for a pause: notices at 0, 150 and
    // 300 ms give one fetch at about 500 ms.
    m_storeChanged.setInterval(kStoreChangeDelayMs);
    connect(&m_storeChanged, &QTimer::timeout, this, &WidgetHost::refreshFromStore);
}

// A second call does nothing. Without a session bus the application counts as not running, so the
// host does the refreshing itself.
void WidgetHost::followStoreWhileAppIsAway()
{
    if (m_followStore)
        return;
    m_followStore = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        auto *watcher = new QDBusServiceWatcher(kApplicationService, bus,
                                                QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString &, const QString &, const QString &owner) {
                    // An empty new owner means the name has left the bus. A change from one owner
                    // straight to another stays "running", and setAppRunning() then returns at
                    // once.
                    setAppRunning(!owner.isEmpty());
                });
        // The watcher reports changes only, so the present state has to be asked for once, after
        // the watcher is connected.
        m_appRunning = bus.interface() && bus.interface()->isServiceRegistered(kApplicationService);
    }
    if (!m_appRunning)
        refreshFromStore();
}

// Acts on a change of state only. When the application appears, a store timer that is already
// counting may still fire; refreshFromStore() checks the flag again and does nothing then.
void WidgetHost::setAppRunning(bool running)
{
    if (running == m_appRunning)
        return;
    m_appRunning = running;
    qCDebug(lcWidgetHost, "the application %s", running ? "runs" : "has ended");
    // What changed since the application's last write is fetched now.
    if (!running)
        refreshFromStore();
}

void WidgetHost::refreshFromStore()
{
    if (!m_followStore || m_appRunning)
        return;
    WidgetStore::start();
    // The connection is made at the first refresh and only once, as this method runs again after
    // every burst of notices and each time the application ends.
    if (!m_storeConnected) {
        m_storeConnected = true;
        connect(&StoreBridge::shared(), &StoreBridge::eventStoreChanged, this, [this] {
            if (!m_appRunning)
                m_storeChanged.start();
        });
    }
    qCDebug(lcWidgetHost, "refreshing from the calendar store");
    // No widget is reloaded from here. The stamp is written when the refresh has finished, the
    // watcher notices it, and checkStamp() takes its empty list of kinds to mean every widget.
    JVWidgetManager::shared().refreshData([] {
        if (!WidgetReloadStamp::request({}))
            qCWarning(lcWidgetHost, "the widgets' reload stamp could not be written: %s",
                      qPrintable(WidgetReloadStamp::path()));
    });
}

WidgetColorScheme WidgetHost::colorScheme() const
{
    return m_scheme.scheme();
}

void WidgetHost::applySchemePalette()
{
    ApplicationPalette::apply(colorScheme() == WidgetColorScheme::dark);
}

// The present serial is taken before the watch begins, so an old stamp does not cause a second
// load of widgets that open() loads anyway. With no stamp yet the serial stays at -1, and the
// first one written counts even if its serial is 0.
void WidgetHost::start()
{
    if (const std::optional<Stamp> stamp = readStamp())
        m_serial = stamp->serial;
    watchStamp();
    QList<WidgetConfig> configs = WidgetConfigs::loadAll();
    if (configs.isEmpty()) {
        WidgetConfig config;
        config.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        config.kind = QStringLiteral("com.lumbrook.jorvane.JVWidget.medium");
        config.family = WidgetFamily::medium;
        config.geometry = QRect(QPoint(40, 40), WidgetConfigs::familySize(config.family));
        config.intent = defaultIntent(config.kind);
        WidgetConfigs::save(config);
        configs.append(config);
    }
    for (const WidgetConfig &config : std::as_const(configs))
        open(config);
}

// Called at the start and again at each check, as the watcher lets go of a file that has been
// removed or replaced. The folder is created first because a path that does not exist cannot be
// watched; through it the very first stamp is noticed.
void WidgetHost::watchStamp()
{
    const QString path = WidgetReloadStamp::path();
    const QString folder = QFileInfo(path).absolutePath();
    Paths::ensureFolder(folder);
    if (!m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
    // A replaced file is a new inode: watch it again each time.
    if (QFileInfo::exists(path) && !m_watcher.files().contains(path))
        m_watcher.addPath(path);
}

// Runs from the watcher and also straight after a completed task or a refresh, so that those need
// not wait for the file notice.
void WidgetHost::checkStamp()
{
    watchStamp();
    const std::optional<Stamp> stamp = readStamp();
    // Only a higher serial counts: with 7 seen last, another look at 7 is ignored and 8 reloads.
    if (!stamp || stamp->serial <= m_serial)
        return;
    m_serial = stamp->serial;
    for (WidgetWindow *window : std::as_const(m_windows)) {
        if (stamp->kinds.isEmpty() || stamp->kinds.contains(window->config().kind))
            reload(window->config().id);
    }
}

// Shows the window at once with a loading text and then asks for its data. The configuration must
// carry its id by now, as the id is the key of the window, its timeline and its timer.
void WidgetHost::open(const WidgetConfig &config)
{
    auto *window = new WidgetWindow(config);
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_windows.insert(config.id, window);
    connect(window, &WidgetWindow::configureRequested, this, &WidgetHost::configure);
    connect(window, &WidgetWindow::refreshRequested, this, &WidgetHost::refresh);
    connect(window, &WidgetWindow::removeRequested, this, &WidgetHost::remove);
    connect(window, &WidgetWindow::completeRequested, this, &WidgetHost::complete);
    connect(window, &WidgetWindow::addRequested, this,
            [this](const QString &kind, WidgetFamily family, const QPoint &near) {
                addWidget(kind, family, near);
            });
    connect(window, &WidgetWindow::openUrlRequested, this,
            [this](const QUrl &url) { m_openUrl(url); });
    // Until the user's data is in, a widget says it is loading: never sample rows that look
    // like the user's tasks.
    const QDateTime now = Clock::currentDateTime();
    QVariantMap loading;
    if (config.kind == BoardWidgetProvider::kKind) {
        BoardWidgetEntry entry = BoardWidgetTimeline::sample(now);
        entry.emptyState = true;
        loading = BoardWidgetView::layout(BoardWidgetView::input(entry, colorScheme()));
    } else if (config.kind == NextWidgetProvider::kKind) {
        NextWidgetEntry entry = NextWidgetTimeline::placeholder(now);
        entry.emptyState = true;
        loading =
            NextWidgetView::layout(NextWidgetView::input(config.family, entry, colorScheme()));
    } else if (ListWidgetProvider::sizeForKind(config.kind)) {
        ListWidgetEntry entry =
            ListWidgetTimeline::baseEntry(ListWidgetProvider::decode(config), now);
        entry.emptyState = true;
        loading = ListWidgetView::layout(WidgetRender::input(config, entry, colorScheme()));
    }
    // A kind that matches no branch above leaves the map empty and gets its first picture from
    // reload().
    if (!loading.isEmpty()) {
        // The entry was marked empty before the layout, so replacing this one text turns the empty
        // state into the loading notice.
        loading.insert(QStringLiteral("emptyText"), tr("Loading…"));
        window->showLayout(loading);
    }
    window->show();
    reload(config.id);
}

// Returns an empty string, and opens no window, when the kind has no intent class or the
// configuration cannot be stored. Saving comes before opening, so that a widget added here is on
// the desktop only once it is stored.
QString WidgetHost::addWidget(const QString &kind, WidgetFamily family, const QPoint &at)
{
    WidgetConfig config;
    config.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    config.kind = kind;
    config.family = family;
    // The next free place near the one asked for: never over a widget already shown.
    QList<QRect> taken;
    for (const WidgetWindow *shown : std::as_const(m_windows))
        taken << shown->frameGeometry();
    // A point outside every screen falls back to the primary screen; with no screen at all the
    // placement gets an empty rectangle.
    const QScreen *screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    config.geometry =
        WidgetPlacement::freePlace(QRect(at, WidgetConfigs::familySize(family)), taken,
                                   screen ? screen->availableGeometry() : QRect());
    if (WidgetConfigs::intentClassForKind(kind).isEmpty())
        return {};
    config.intent = defaultIntent(kind);
    if (!WidgetConfigs::save(config))
        return {};
    open(config);
    return config.id;
}

// An empty object for a kind without an intent definition.
QJsonObject WidgetHost::defaultIntent(const QString &kind) const
{
    const std::optional<WidgetIntentClass> intent =
        WidgetIntentDefinitions::intent(WidgetConfigs::intentClassForKind(kind));
    return intent ? WidgetConfigureDialog::defaultValues(*intent, m_source) : QJsonObject();
}

void WidgetHost::reloadAll()
{
    // keys() is a copy of the ids, so a slot on reloaded() may add a widget during the loop.
    for (const QString &id : m_windows.keys())
        reload(id);
}

// Null until the first answer has come, and for widgets of other kinds. The pointer leads into the
// host's map: use it at once and do not keep it across a reload or a removal.
const Timeline<ListWidgetEntry> *WidgetHost::timeline(const QString &id) const
{
    const auto it = m_timelines.constFind(id);
    return it == m_timelines.cend() ? nullptr : &*it;
}

// Draws from the timelines already held and asks no provider, which makes it the quick way to show
// a change of m_completing or m_refreshing. The favourites widgets hold no timeline and are passed
// over.
void WidgetHost::showCurrentEntries()
{
    for (const QString &id : m_timelines.keys())
        showCurrent(id);
    for (const QString &id : m_boardTimelines.keys())
        showCurrent(id);
    for (const QString &id : m_nextTimelines.keys())
        showCurrent(id);
}

void WidgetHost::showCurrent(const QString &id)
{
    if (showBoardOrNext(id))
        return;
    WidgetWindow *window = m_windows.value(id);
    const auto it = m_timelines.constFind(id);
    if (!window || it == m_timelines.cend())
        return;
    const QDateTime now = Clock::currentDateTime();
    // A negative index means that no entry is due: the window keeps its picture, and the timer is
    // armed all the same.
    const qsizetype index = it->currentIndex(now);
    if (index >= 0) {
        ListWidgetView::Input input =
            WidgetRender::input(window->config(), it->entries.at(index), colorScheme());
        // Both marks belong to the host and not to one widget, so an item shown in several widgets
        // is marked in each of them.
        input.completing = m_completing;
        input.refreshing = m_refreshing;
        window->showLayout(ListWidgetView::layout(input));
    }
    armTimer(id, *it, now);
}

// Each widget id has one timer, whatever its kind, and arming it replaces what was planned before.
// With nothing ahead it stays stopped.
template<typename Entry>
void WidgetHost::armTimer(const QString &id, const Timeline<Entry> &timeline, const QDateTime &now,
                          std::optional<QDateTime> tick)
{
    // The next entry, or the next timeline when the policy's date comes first.
    std::shared_ptr<QTimer> &timer = m_timers[id];
    if (!timer) {
        timer = std::make_shared<QTimer>();
        timer->setSingleShot(true);
    }
    // Without this the earlier timeout handler would stay connected and run beside the new one.
    timer->disconnect();
    timer->stop();
    std::optional<QDateTime> next = timeline.nextChange(now);
    if (tick && (!next || *tick < *next))
        next = tick;
    if (!next)
        return;
    // A policy wake-up asks for a new timeline, any other only draws the next entry. With entries
    // at 9:00 and 10:00 and a policy date of 12:00, the wake-up at 10:00 draws and the one at
    // 12:00 reloads. An entry dated exactly at the policy date is drawn.
    const bool isPolicy = timeline.reloadAfter && *next == *timeline.reloadAfter &&
                          std::none_of(timeline.entries.cbegin(), timeline.entries.cend(),
                                       [&next](const Entry &e) { return e.date == *next; });
    connect(timer.get(), &QTimer::timeout, this, [this, id, isPolicy] {
        if (isPolicy)
            reload(id);
        else
            showCurrent(id);
    });
    // The extra 50 ms put the wake-up just after the date, so that the new entry is the current
    // one by then: a change 3 s ahead waits 3050 ms. A date already past fires at once. The limit
    // of 24 hours keeps the value within int; an entry 30 hours ahead wakes the timer after 24,
    // and showCurrent() arms it for the remaining 6.
    timer->start(int(std::clamp<qint64>(now.msecsTo(*next) + 50, 0, 24 * 3600 * 1000)));
}

// The widget's id plays no part, as the item may stand in several widgets. While an item is being
// completed, further requests for it are ignored.
void WidgetHost::complete(const QString &id, const QString &itemIdentifier)
{
    Q_UNUSED(id);
    if (itemIdentifier.isEmpty() || m_completing.contains(itemIdentifier))
        return;
    m_completing.insert(itemIdentifier);
    showCurrentEntries();
    WidgetAppIntents::performCompleteTask(
        itemIdentifier, [this, itemIdentifier](WidgetAppIntents::CompleteOutcome) {
            // The mark goes whatever the outcome, and before the redraw below, which would
            // otherwise still show the item as completing. That redraw is needed even when no
            // newer stamp is found.
            m_completing.remove(itemIdentifier);
            // The stamp the action wrote reloads the widgets.
            checkStamp();
            showCurrentEntries();
        });
}

// Takes one of three ways: the board and Next widgets, the list widgets, whose answer comes
// through a callback, and the favourites, which are drawn before this returns. An unknown id does
// nothing, so a repeat planned for a widget since removed ends here.
void WidgetHost::reload(const QString &id)
{
    QPointer<WidgetWindow> window = m_windows.value(id);
    if (!window)
        return;
    if (reloadBoardOrNext(id))
        return;
    if (window->isListWidget()) {
        ListWidgetProvider::timeline(
            window->config(),
            [this, window, id](Timeline<ListWidgetEntry> built) {
                // The window can go while the provider waits for the caches; its answer is then
                // dropped, and no timeline is stored for an id that has no window.
                if (!window)
                    return;
                // A request that brought nothing (no entries, or the caches not there this
                // time) keeps the widget's previous timeline and asks again later.
                const auto previous = m_timelines.constFind(id);
                const bool empty = built.entries.isEmpty() || built.entries.first().emptyState;
                // Only a timeline with real entries is kept this way. A widget that had none, or
                // only the empty state, takes the empty answer and shows it.
                if (empty && previous != m_timelines.cend() && !previous->entries.isEmpty() &&
                    !previous->entries.first().emptyState) {
                    // When the policy's timer led here it has already fired, so this one-off timer
                    // is what asks again.
                    QTimer::singleShot(JVWidgetDB::kEmptyStateReloadSeconds * 1000, this,
                                       [this, id] { reload(id); });
                    // Also sent when the old timeline stays: it tells that the request has ended,
                    // not that the picture changed.
                    emit reloaded(id);
                    return;
                }
                m_timelines.insert(id, std::move(built));
                showCurrent(id);
                emit reloaded(id);
            },
            m_cacheWaitMs);
        return;
    }
    // The favourites widgets: one entry from the settings alone, never asked again on its own.
    if (FavoritesWidgetProvider::sizeForKind(window->config().kind)) {
        // Nothing is stored and no timer is armed, so these widgets change only through reload().
        // Taking the first entry relies on the provider giving at least one.
        const Timeline<FavoritesEntry> favourites =
            FavoritesWidgetProvider::timeline(window->config(), Clock::currentDateTime());
        window->showLayout(FavoritesWidgetView::layout(FavoritesWidgetView::input(
            window->config(), favourites.entries.first(), colorScheme())));
        emit reloaded(id);
    }
}

// Does nothing for a kind without an intent definition. The dialog does not block, so the rest of
// the work is done when it finishes.
void WidgetHost::configure(const QString &id)
{
    WidgetWindow *window = m_windows.value(id);
    if (!window)
        return;
    const std::optional<WidgetIntentClass> intent =
        WidgetIntentDefinitions::intent(WidgetConfigs::intentClassForKind(window->config().kind));
    if (!intent)
        return;
    auto *dialog = new WidgetConfigureDialog(*intent, window->config().intent, m_source);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, dialog, id](int result) {
        // The widget may have been removed while the dialog was open, so it is looked up again by
        // its id.
        WidgetWindow *target = m_windows.value(id);
        if (result != QDialog::Accepted || !target)
            return;
        // Starts from the window's configuration as it is now and replaces the intent alone, so
        // other changes made while the dialog was open are kept. setConfig() has to come before
        // reload(), which builds the timeline from the window's configuration.
        WidgetConfig config = target->config();
        config.intent = dialog->intentValues();
        WidgetConfigs::save(config);
        target->setConfig(config);
        reload(id);
    });
    dialog->open();
}

// One refresh serves all widgets, whichever asked for it, and a request made while one is running
// is ignored.
void WidgetHost::refresh(const QString &id)
{
    Q_UNUSED(id);
    if (m_refreshing)
        return;
    m_refreshing = true;
    showCurrentEntries();
    // The stamp the refresh writes reloads every widget.
    WidgetAppIntents::performRefreshData([this] {
        // Cleared before the redraw, so that the widgets stop showing the refresh even if no newer
        // stamp is found.
        m_refreshing = false;
        checkStamp();
        showCurrentEntries();
    });
}

void WidgetHost::remove(const QString &id)
{
    // The window leaves the map before it is closed, because it deletes itself on closing and the
    // map holds a plain pointer. Dropping the timer ends its pending wake-up.
    WidgetWindow *window = m_windows.take(id);
    m_timelines.remove(id);
    m_boardTimelines.remove(id);
    m_nextTimelines.remove(id);
    m_timers.remove(id);
    WidgetConfigs::remove(id);
    if (window)
        window->close();
}

// --- the board and Next widgets

const Timeline<BoardWidgetEntry> *WidgetHost::boardTimeline(const QString &id) const
{
    const auto it = m_boardTimelines.constFind(id);
    return it == m_boardTimelines.cend() ? nullptr : &*it;
}

const Timeline<NextWidgetEntry> *WidgetHost::nextTimeline(const QString &id) const
{
    const auto it = m_nextTimelines.constFind(id);
    return it == m_nextTimelines.cend() ? nullptr : &*it;
}

// True means that the kind is handled here and its timeline has been asked for, not that the
// answer is there. An id without a window gives an empty kind and so false.
bool WidgetHost::reloadBoardOrNext(const QString &id)
{
    QPointer<WidgetWindow> window = m_windows.value(id);
    const QString kind = window ? window->config().kind : QString();
    // A request that brought nothing keeps the widget's previous timeline and asks again later.
    const auto store = [this, window, id](auto &timelines, auto built) {
        if (!window)
            return;
        const auto previous = timelines.constFind(id);
        const bool empty = built.entries.isEmpty() || built.entries.first().emptyState;
        if (empty && previous != timelines.cend() && !previous->entries.isEmpty() &&
            !previous->entries.first().emptyState) {
            QTimer::singleShot(JVWidgetDB::kEmptyStateReloadSeconds * 1000, this,
                               [this, id] { reload(id); });
            emit reloaded(id);
            return;
        }
        timelines.insert(id, std::move(built));
        showCurrent(id);
        emit reloaded(id);
    };
    if (kind == BoardWidgetProvider::kKind) {
        BoardWidgetProvider::timeline(
            window->config(),
            [this, store](Timeline<BoardWidgetEntry> built) { store(m_boardTimelines, built); },
            m_cacheWaitMs);
        return true;
    }
    if (kind == NextWidgetProvider::kKind) {
        NextWidgetProvider::timeline(
            window->config(),
            [this, store](Timeline<NextWidgetEntry> built) { store(m_nextTimelines, built); },
            m_cacheWaitMs);
        return true;
    }
    return false;
}

// True as soon as the id has a board or Next timeline, even if no entry is due and nothing is
// drawn, so that showCurrent() does not go on to the list timelines.
bool WidgetHost::showBoardOrNext(const QString &id)
{
    WidgetWindow *window = m_windows.value(id);
    const QDateTime now = Clock::currentDateTime();
    if (const auto board = m_boardTimelines.constFind(id); board != m_boardTimelines.cend()) {
        const qsizetype index = board->currentIndex(now);
        if (window && index >= 0) {
            BoardWidgetView::Input input =
                BoardWidgetView::input(board->entries.at(index), colorScheme());
            input.completing = m_completing;
            input.refreshing = m_refreshing;
            window->showLayout(BoardWidgetView::layout(input));
        }
        armTimer(id, *board, now);
        return true;
    }
    if (const auto next = m_nextTimelines.constFind(id); next != m_nextTimelines.cend()) {
        const qsizetype index = next->currentIndex(now);
        std::optional<QDateTime> tick;
        if (window && index >= 0) {
            const NextWidgetEntry &entry = next->entries.at(index);
            NextWidgetView::Input input =
                NextWidgetView::input(window->config().family, entry, colorScheme());
            input.completing = m_completing;
            input.refreshing = m_refreshing;
            window->showLayout(NextWidgetView::layout(input));
            // The time since the focus period began counts on while it is shown.
            if (entry.focusDate && !entry.item.identifier.isEmpty())
                tick = now.addSecs(1);
        }
        // With a tick, each drawing plans the next one: the timer fires about 1050 ms later,
        // showCurrent() draws the new time and comes back here. An earlier entry or policy date
        // still goes first. Once the current entry has no focus date or no item, the ticking ends.
        armTimer(id, *next, now, tick);
        return true;
    }
    return false;
}

} // namespace jv
