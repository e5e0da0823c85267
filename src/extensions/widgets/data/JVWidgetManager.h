// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/data/WidgetListFile.h"
#include "extensions/widgets/data/WidgetThemes.h"
#include "itemstore/ContainerFiles.h"
#include "model/JVItem.h"
#include "model/List.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;

namespace jv {

// The widget host's one data holder. A setup (at most one in a 0.5 s window while no cache
// file was replaced) reloads the shared settings, the widget themes, the lists, the calendar
// colours and the item caches the application leaves in the container folder "data";
// `fileLoaded` says the caches are in. A cache file that is still the one the last setup read
// (same file, size and time) is not decoded again: every widget reads the one copy held here.
// A refresh cycle has the process's item store fetch from the calendar store, write the cache
// files again and, 1 s later, raises `refreshFinished`, which the two intents wait for.
//
// Main thread. The caches are read into locals and swapped in at once, with `fileLoaded`
// raised last, so a reader never sees half a setup; every wait is a timer.
class JVWidgetManager : public QObject
{
    Q_OBJECT

public:
    static JVWidgetManager &shared();

    // The waits, shortened by tests.
    struct Timing
    {
        int setupWindowMs = 500;
        int refreshFinishDelayMs = 1000;
    };
    void setTiming(const Timing &timing) { m_timing = timing; }
    const Timing &timing() const { return m_timing; }

    // "tasks-w" is decoded on first use after a setup found it replaced: only a widget that
    // shows a holiday or special list's tasks needs every open task (main thread).
    const QList<JVItem> &tasksArray() const;
    // One list's open tasks from "tasksInList-w", decoded on first use after a setup found the
    // file replaced: only the lists the widgets show are decoded, each once for all of them
    // (main thread). Empty for a list the file does not hold.
    QList<JVItem> tasksInList(const QString &identifier) const;
    // The lists "tasksInList-w" holds, as the last setup found them.
    QStringList cachedLists() const { return m_listIndex.keys(); }
    // "events", decoded on first use after a setup found it replaced: only a widget that shows
    // a list with calendars, a holiday or a special list needs the events (main thread).
    const QList<JVItem> &eventsArray() const;
    // Hands the events to the item store's computations (decoding them first when due): what
    // a list that shows its calendars computes from.
    void adoptEvents() const;
    const QList<List> &listsArray() const { return m_listsArray; }
    const QList<WidgetTheme> &widgetThemes() const { return m_widgetThemes; }
    bool setupRunning() const { return m_setupRunning; }
    bool fileLoaded() const { return m_fileLoaded.load(); }
    // How many setups ran in this process, and how many cache files they decoded.
    int setupCount() const { return m_setupCount; }
    int cacheDecodeCount() const { return m_cacheDecodeCount; }
    // How many lists of "tasksInList-w" were read anew in this process (their items not all
    // the same as before), and how many items of the three item files were decoded: an item
    // whose bytes are those of one read before is that item.
    int listDecodeCount() const { return m_listDecodeCount; }
    qsizetype itemDecodeCount() const { return m_itemDecodeCount; }

    // Queues a setup on the main thread; any thread.
    void runInitialSetupOnMainQueue();
    // The setup; skipped inside the window of the last one.
    void runInitialSetup();

    // Called with the theme and the dark theme identifiers and the scheme: the theme in force
    // ("widgetThemes" is read first when no setup has loaded it).
    WidgetTheme themeDictionary(const QString &themeId, const QString &themeDarkId,
                                WidgetColorScheme scheme);

    // --- the refresh cycle
    // Starts one: the store reloads its lists and fetches; a second call restarts it and
    // replaces the completion.
    void refreshData(std::function<void()> completion);
    bool refreshFinished() const { return m_refreshFinished.load(); }
    void setRefreshFinished(bool finished) { m_refreshFinished.store(finished); }
    int refreshRequestCount() const { return m_refreshRequestCount.load(); }
    void setRefreshRequestCount(int count) { m_refreshRequestCount.store(count); }
    // The end of a fetch; ignored while the store still runs one. The cycle's files are
    // written once the container-file writes the store queued before are on disk.
    void fetchFinished();

    // The identifiers this process completed from a widget; a tap on one of them undoes it.
    QStringList &widgetCompletedItems() { return m_widgetCompleted; }

    // Puts everything back as at process start. Tests only.
    void reset();

signals:
    void setupFinished();

private:
    // The refresh cycle's end once the queued container files are on disk: the widgets'
    // own files, the completions, `refreshFinished` a moment later.
    void writeFilesAndFinish();
    JVWidgetManager() = default;

    void loadWidgetThemes();
    void loadLists();
    void loadCalendarCache();
    bool loadCacheFiles();
    void connectStore();
    // What identifies the version of each cache file on disk (device, inode, size, time).
    static QByteArray cacheFileVersion(const QString &name);
    // The content of a cache file read again only when its version changed; `decode` is run
    // on a changed file's content and says whether it could be read.
    bool readChanged(const QString &name, const std::function<bool(const QByteArray &)> &decode);

    // A cache file decoded on first use: its version as the last setup saw it, whether it is
    // still to be decoded.
    struct LazyFile
    {
        QByteArray seenVersion;
        bool due = false;
    };
    // Marks a lazily decoded file for decoding when the setup finds it replaced; whether it is
    // there. What was decoded from the file before is kept until then, for its unchanged items;
    // a file that is gone takes it away at once (`clear`).
    bool noteLazyFile(const QString &name, LazyFile &file, const std::function<void()> &clear);
    // The file decoded now when due, by `decode`; `clear` when it cannot be read.
    void decodeLazyFile(const QString &name, LazyFile &file,
                        const std::function<bool(const QByteArray &)> &decode,
                        const std::function<void()> &clear);
    // The items of an item array file decoded over what was read from it before.
    bool decodeArrayFile(const QString &name, const QByteArray &data,
                         WidgetListFile::DecodedItems &decoded) const;
    // One log line for a cache file that is there but cannot be read (damaged, or written by
    // another program), once for each version of it.
    void tellUnreadable(const QString &name) const;
    // The list index built anew from the content of "tasksInList-w" (`tell`: a content that
    // is no such archive is logged).
    bool indexLists(const QByteArray &data, bool tell = true);
    // The same from a walk over the file (`WidgetListFile::indexFile`).
    bool takeListIndex(std::optional<WidgetListFile::Index> index, bool tell = true);

    Timing m_timing;
    mutable WidgetListFile::DecodedItems m_tasks;
    LazyFile m_tasksFile; // "tasks-w"
    mutable WidgetListFile::DecodedItems m_events;
    LazyFile m_eventsFile; // "events"
    mutable bool m_eventsAdopted = false;
    // "tasksInList-w": where each list lies in the file, the version it was read from, the
    // lists decoded from that version.
    WidgetListFile::Index m_listIndex;
    QByteArray m_listVersion;
    struct DecodedList
    {
        bool readable = false; // whether the record could be read
        WidgetListFile::DecodedItems decoded;
    };
    mutable QHash<QString, DecodedList> m_decodedLists;
    // Those decoded from the file's version before, until their list is asked for again.
    mutable QHash<QString, DecodedList> m_previousLists;
    mutable int m_listDecodeCount = 0;
    mutable qsizetype m_itemDecodeCount = 0;
    ContainerFiles::ItemsByList m_completedToday;
    QList<List> m_listsArray;
    QList<WidgetTheme> m_widgetThemes;
    bool m_themesLoaded = false;
    bool m_setupRunning = false;
    QTimer *m_setupWindow = nullptr;
    int m_setupCount = 0;
    int m_cacheDecodeCount = 0;
    // The version each cache file had when it was decoded successfully.
    QHash<QString, QByteArray> m_cacheVersions;
    mutable QHash<QString, QByteArray> m_toldUnreadable; // by file, the version logged
    std::atomic<bool> m_fileLoaded{false};
    std::function<void()> m_refreshCompletion;
    std::atomic<int> m_refreshRequestCount{0};
    std::atomic<bool> m_refreshFinished{false};
    bool m_refreshRunning = false;
    int m_staleFetches = 0;
    bool m_storeConnected = false;
    int m_refreshGeneration = 0;
    QStringList m_widgetCompleted;
};

} // namespace jv
