// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>

class QFileSystemWatcher;
class QTimer;

namespace jv {

class DefaultsDatabase;

// The user defaults: property-list values by key (see DefaultsPropertyList.h) in two domains.
// A value stored in the defaults file shadows the value this process registered; registered
// values live in memory only. All processes that open one file share its stored values: a write
// stores only its own key, and the others learn of it within a second (valueChanged).
//
// Reads are safe from any thread; writes belong to the main thread, where the change signals
// of other processes' writes are delivered too.
class Defaults : public QObject
{
    Q_OBJECT

public:
    enum class Status {
        Ok,
        // The file was damaged: it was kept at movedAsidePath() and a new, empty file is in use.
        DamagedFileMovedAside,
        // The file can't be used (or broke while running) and is left untouched; values last
        // for this session only.
        InMemoryOnly,
    };

    // The standard defaults of this program, in Paths::configFolder(). One object per process,
    // owned by the main thread whichever thread asks first; it watches for other processes'
    // writes once the application object exists.
    static Defaults &standard();
    // The named suite (such as the shared "K7R2M9Q4XT.group.lumbrook.jorvane3") in
    // Paths::appGroupFolder(). One object per name and process.
    static Defaults &suite(const QString &name);

    // The defaults stored in the file at filePath, which is created when missing.
    explicit Defaults(const QString &filePath, QObject *parent = nullptr);
    ~Defaults() override;

    QString filePath() const { return m_filePath; }
    Status status() const;
    // The problem reported when the status is not Ok.
    QString errorString() const;
    QString movedAsidePath() const;

    // The stored value, else the registered one; an invalid QVariant when neither exists.
    QVariant objectForKey(const QString &key) const;
    // Typed reads convert as a caller of user defaults expects: numbers and the texts "YES",
    // "true" or a non-zero number count as true; integers and doubles convert into each other
    // and are read from the leading number of a text; a number reads as text. Anything else, and
    // an absent key, gives false, 0, a null string, or an empty data, date, array or dictionary.
    bool boolForKey(const QString &key) const;
    qint64 integerForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    QString stringForKey(const QString &key) const;
    QByteArray dataForKey(const QString &key) const;
    QDateTime dateForKey(const QString &key) const;
    QVariantList arrayForKey(const QString &key) const;
    // Empty unless every element is text.
    QStringList stringArrayForKey(const QString &key) const;
    QVariantMap dictionaryForKey(const QString &key) const;
    // Every key with its value, stored values over registered ones.
    QVariantMap dictionaryRepresentation() const;

    // Stores value under key (an invalid QVariant removes the key). False when value is not a
    // property list, or when it could not be written to the file; in that case the value still
    // holds in this process for the session.
    bool setValue(const QString &key, const QVariant &value);
    bool setBool(const QString &key, bool value) { return setValue(key, QVariant(value)); }
    bool setInteger(const QString &key, qint64 value)
    {
        return setValue(key, QVariant(qlonglong(value)));
    }
    bool setDouble(const QString &key, double value) { return setValue(key, QVariant(value)); }
    bool setString(const QString &key, const QString &value)
    {
        return setValue(key, QVariant(value));
    }
    bool removeObjectForKey(const QString &key) { return setValue(key, QVariant()); }
    // Stores several values in one write, in this order: another process sees all of them or
    // none. False when one is not a property list (nothing is stored then) or the write failed.
    bool setValues(const QList<std::pair<QString, QVariant>> &values);

    // Adds values to this process's registration domain; never written to the file.
    void registerDefaults(const QVariantMap &values);

    // Takes in other processes' writes now instead of at the next file notice.
    void synchronize();

    // Calls callback on context's thread whenever the value of key changes, until context is
    // destroyed or the connection is broken.
    QMetaObject::Connection observe(const QString &key, const QObject *context,
                                    std::function<void()> callback);

signals:
    // The value of key changed, whatever changed it (a write, another process's write, a
    // registered value).
    void valueChanged(const QString &key);
    // A stored value changed: written by this process or read from another process's write.
    // Never for a registered value, which is no one's change.
    void storedValueChanged(const QString &key);

private:
    struct Deferred
    {};
    Defaults(const QString &filePath, Deferred);
    static Defaults *makeShared(const QString &filePath, const QString &problem);

    void openFile();
    void startWatching();
    void watchFiles();
    void checkForOutsideChanges();
    void switchToMemoryLocked(const QString &problem);
    QVariant valueLocked(const QString &key) const;

    const QString m_filePath;
    mutable QMutex m_mutex;
    std::unique_ptr<DefaultsDatabase> m_database;
    QHash<QString, QVariant> m_stored;
    QHash<QString, QVariant> m_registered;
    Status m_status = Status::Ok;
    QString m_error;
    QString m_movedAsidePath;

    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_noticeDelay = nullptr;
    QTimer *m_fallbackPoll = nullptr;
};

} // namespace jv
