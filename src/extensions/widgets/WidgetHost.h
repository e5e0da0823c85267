// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/WidgetColorSchemeSource.h"
#include "extensions/widgets/WidgetConfigureDialog.h"
#include "extensions/widgets/WidgetWindow.h"
#include "extensions/widgets/data/BoardWidgetTimeline.h"
#include "extensions/widgets/data/JVWidgetDB.h"
#include "extensions/widgets/data/NextWidgetTimeline.h"
#include "extensions/widgets/data/WidgetTimeline.h"

#include <QDBusServiceWatcher>
#include <QFileSystemWatcher>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <functional>
#include <memory>

namespace jv {

// The widget host: one window per configured widget, each drawn anew when the reload stamp
// "data/widgets-reload.json" gets a higher serial (any kind listed, or none listed), when its
// empty state asks again, and after its Configure… or Refresh.
class WidgetHost : public QObject
{
    Q_OBJECT

public:
    explicit WidgetHost(WidgetOptionSource source, QObject *parent = nullptr);

    // Opens the stored widgets (or, with none, one medium list widget).
    void start();
    // While the application is not running (its name is not on the session bus), the host
    // keeps the widgets' files up to date itself: it runs the data holder's refresh cycle at
    // once and after each change notice of the calendar store, and reloads every widget when
    // the cycle has written the files. The running application does this for it otherwise.
    void followStoreWhileAppIsAway();
    bool appRunning() const { return m_appRunning; }
    // The application's name on the session bus.
    static inline const QString kApplicationService = QStringLiteral("com.lumbrook.Jorvane3");
    void reloadAll();
    // A new widget of that kind on the desktop, stored at once; its id.
    QString addWidget(const QString &kind, WidgetFamily family, const QPoint &at);
    void reload(const QString &id);
    WidgetWindow *window(const QString &id) const { return m_windows.value(id); }
    QList<WidgetWindow *> windows() const { return m_windows.values(); }
    qint64 lastSerial() const { return m_serial; }
    WidgetColorScheme colorScheme() const;
    // How long an entry waits for the caches before it shows the empty state.
    void setCacheWaitMs(int milliseconds) { m_cacheWaitMs = milliseconds; }
    // How a widget's link is opened (by default `ExtensionLinks::open`: the application's own
    // links to `jorvane`, the others to the desktop).
    void setUrlOpener(std::function<void(const QUrl &)> opener) { m_openUrl = std::move(opener); }
    // A list widget's timeline as the host holds it, sorted by date.
    const Timeline<ListWidgetEntry> *timeline(const QString &id) const;
    // Draws the entry of each list widget that is due now (after a clock change, for tests).
    void showCurrentEntries();
    // The board's and the Next widget's timelines as the host holds them, sorted by date.
    const Timeline<BoardWidgetEntry> *boardTimeline(const QString &id) const;
    const Timeline<NextWidgetEntry> *nextTimeline(const QString &id) const;

signals:
    void reloaded(const QString &id);

private:
    void open(const WidgetConfig &config);
    // The configuration a new widget of the kind is stored with: the one Configure… shows.
    QJsonObject defaultIntent(const QString &kind) const;
    void configure(const QString &id);
    void refresh(const QString &id);
    void remove(const QString &id);
    void complete(const QString &id, const QString &itemIdentifier);
    void showCurrent(const QString &id);
    void checkStamp();
    void watchStamp();
    void setAppRunning(bool running);
    // The application's palette of the scheme's lightness, for the host's windows and dialogs.
    void applySchemePalette();
    void refreshFromStore();
    // Re-arms the widget's timer for its next entry, the policy's date or `tick`, whichever
    // comes first.
    template<typename Entry>
    void armTimer(const QString &id, const Timeline<Entry> &timeline, const QDateTime &now,
                  std::optional<QDateTime> tick = std::nullopt);
    // The board and Next widgets: their timelines asked for and their entries drawn; false
    // for the other kinds.
    bool reloadBoardOrNext(const QString &id);
    bool showBoardOrNext(const QString &id);

    WidgetOptionSource m_source;
    QMap<QString, WidgetWindow *> m_windows;
    QFileSystemWatcher m_watcher;
    WidgetColorSchemeSource m_scheme;
    qint64 m_serial = -1;
    int m_cacheWaitMs = JVWidgetDB::kCacheWaitMs;
    std::function<void(const QUrl &)> m_openUrl;
    QMap<QString, Timeline<ListWidgetEntry>> m_timelines;
    QMap<QString, Timeline<BoardWidgetEntry>> m_boardTimelines;
    QMap<QString, Timeline<NextWidgetEntry>> m_nextTimelines;
    QMap<QString, std::shared_ptr<QTimer>> m_timers;
    QSet<QString> m_completing;
    bool m_refreshing = false;
    bool m_followStore = false;
    bool m_appRunning = false;
    bool m_storeConnected = false;
    QTimer m_storeChanged;
};

} // namespace jv
