// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sync/AttachmentIndex.h"
#include "sync/SyncFolderWatcher.h"
#include "sync/SyncTrigger.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace jv {

class Defaults;

// The settings sync (`SettingsSync`): writes this computer's settings into the category files
// of the sync folder and applies the files that other computers wrote.
//
// An upload writes its whole category file through a temporary file and a rename, and stores
// the file's date in the category's device stamp ("syncListsDate", ...) only once the file
// is on disk; it first takes in what the folder holds that is newer, and writes nothing when
// the file already holds this computer's values. A key counts as changed here only when a
// stored value changed (never a registered default or an applied file); its date goes into
// the file. A fetch applies a file when its date differs from the stamp (to the millisecond,
// or in whole seconds for files that carry no more), or when forced: of each key changed
// there after it was changed here, only the keys its category lists, each of its kind and
// within the bounds of any record; a sync engine's conflict copies are merged the same way
// and removed. Quick actions,
// templates, smart-add rules and widget themes must also pass the checks of an import, and the
// lists' archive must read as our own list records. A file can set nothing else.
//
// Everything runs on the main thread. Failures are logged (category "jv.sync"), never shown.
class SettingsSync : public QObject
{
    Q_OBJECT

public:
    // What the sync asks of the item store after applying a file; tests replace them.
    struct Hooks
    {
        std::function<void()> loadLists;
        std::function<void()> loadQuickActions;
        std::function<void()> clearCalendarCaches;
        std::function<void()> clearCompletedTasksCache;
        // Tells the views that show lists to redraw them now.
        std::function<void()> markListsRefresh;
        std::function<void()> refetchStore;
        std::function<void()> moveToToday;
        // True while a list migration waits for its upload.
        std::function<bool()> listMigrationPending;
        // The stable identifiers of the open reminders, or none while the store's fetch is
        // incomplete, a focus filter is on or lists are hidden (then nothing may be pruned).
        std::function<std::optional<QSet<QString>>()> openReminderIdentifiers;
        // The stable identifier of the reminder with this title and creation date, once the
        // store has it.
        std::function<std::optional<QString>(const QString &, qint64)> reminderIdentifier;
    };
    // The import check of a shared item (1 widget theme, 2 quick action, 3 template): empty
    // when it passes, else why not.
    using ImportCheck = std::function<QString(const QVariantMap &, int)>;

    static SettingsSync &shared();

    SettingsSync(Defaults &shared, Defaults &device, QObject *parent = nullptr);
    ~SettingsSync() override;

    void setHooks(Hooks hooks);
    void setImportCheck(ImportCheck check) { m_importCheck = std::move(check); }
    void setDeviceName(const QString &name) { m_deviceName = name; }
    QString deviceName() const;

    static bool isUsable();

    // --- uploads
    // Writes the category's file; true when it was written.
    // `replace`: this computer's values replace the folder's (the Sync tab's upload): nothing
    // is taken in first, and every key is dated now.
    bool upload(const QString &category, bool replace = false);
    void uploadTasks();
    void uploadLists() { upload(QStringLiteral("lists")); }
    void uploadBadge() { upload(QStringLiteral("badge")); }
    void uploadAppearance() { upload(QStringLiteral("appearance")); }
    void uploadThemes() { upload(QStringLiteral("themes")); }
    void uploadQuickActions() { upload(QStringLiteral("quickactions2")); }
    void uploadOthers() { upload(QStringLiteral("others")); }
    // The seven uploads in the order of the categories, replacing what the folder holds.
    void uploadAll();
    // The uploads that the gate held back, and the categories whose keys changed since their
    // last upload (with "v3AutoSync" on; the per-item data always), whoever changed them.
    void uploadPendingCategories();
    // The same as the program ends: the per-item data is merged and written at once instead
    // of 3 s later.
    void uploadBeforeQuit();
    bool isPending(const QString &category) const { return m_pending.contains(category); }

    // --- fetches: true when nothing was applied
    bool fetch(const QString &category, bool refresh, bool force);
    void fetchAll(bool force);
    // "device. date" of the category's file; the device alone without a date; empty without
    // a file. Creates no folder.
    QString lastSyncText(const QString &category) const;
    // The root dictionary of a settings file; empty when it cannot be read.
    static QVariantMap readSettingsFile(const QString &path);
    // True when the sync folder holds at least one category file.
    static bool hasCategoryFiles();

    // --- per-item data
    void cleanItemData();
    void appendTempJorvaneData(const QVariantMap &record);
    void resolveTempJorvaneData();
    int pendingTempRecords() const { return int(m_tempJorvaneData.size()); }

    // --- attachments
    void syncAttachments();
    void removeItemData(const QString &externalIdentifier);

    // --- the folder watcher and the change trigger
    SyncFolderWatcher &watcher() { return m_watcher; }
    void startWatching();
    // Stops the watch and uploads what waited for it.
    void stopWatching();
    bool downloadedAllCloudFiles() const { return m_watcher.downloadedAllCloudFiles(); }
    void importChangedFiles(const QStringList &relativePaths);
    SyncTrigger &trigger() { return m_trigger; }
    void saveBadgeRecord();

signals:
    // A category file was written.
    void uploaded(const QString &category);
    // A category file was applied.
    void applied(const QString &category);

private:
    bool writeCategoryFile(const QString &category, QVariantMap content, const QDateTime &date);
    // Takes each key of the file that was changed there after it was here (every key when
    // forced); true when this computer holds a key changed after the file's.
    bool applyKeys(const QString &category, const QVariantMap &file, const QString &path,
                   bool force);
    void noteNewerHere(const QString &category);
    // Merges the sync engine's conflict copies of the category and removes them; true when
    // one was merged.
    bool mergeConflictCopies(const QString &category, const QString &path);
    // When this computer last changed or took over the key (ms since 1970); -1 when never.
    qint64 localKeyDate(const QString &name) const;
    void setLocalKeyDates(const QVariantMap &dates);
    bool acceptValue(const QString &key, const QVariant &value) const;
    QVariantMap localItemData() const;
    void noteChanged(const QString &name, bool deviceStore);

    Defaults &m_shared;
    Defaults &m_device;
    Hooks m_hooks;
    ImportCheck m_importCheck;
    QString m_deviceName;
    QSet<QString> m_pending;
    // While a fetched file is written: its keys are no change of this computer's.
    bool m_applying = false;
    bool m_quitting = false;
    std::optional<QVariantMap> m_lastUploadedTasks;
    QTimer m_tasksRetry;
    QList<QVariantMap> m_tempJorvaneData;
    QHash<QString, int> m_tempTries;
    QTimer m_tempTimer;
    SyncFolderWatcher m_watcher;
    SyncTrigger m_trigger;
};

} // namespace jv
