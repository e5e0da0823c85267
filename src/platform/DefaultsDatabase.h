// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace jv {

// The persistent domain of one defaults file: an SQLite database in WAL mode with one row per
// key, the value as CBOR. Several processes use one file at once; a write stores only its own
// row, and every row carries a change number so a reader can fetch just what others changed.
// A removed key stays as a row without value, so that its removal reaches the others too.
//
// Not thread-safe: the owner serialises every call.
class DefaultsDatabase
{
public:
    struct Row
    {
        QString key;
        std::optional<QVariant> value; // nothing when the key was removed
    };

    // What open() found. With a database the file is in use; without one, problem says why.
    // A damaged file (not a database, truncated, not ours) is never read or written: it is moved
    // aside to movedAsidePath and a new, empty file takes its place.
    struct OpenResult
    {
        std::unique_ptr<DefaultsDatabase> database;
        QString problem;
        QString movedAsidePath;
    };

    static OpenResult open(const QString &path);
    ~DefaultsDatabase();
    DefaultsDatabase(const DefaultsDatabase &) = delete;
    DefaultsDatabase &operator=(const DefaultsDatabase &) = delete;

    // Every stored key (removed keys left out). Nothing on failure.
    std::optional<QList<Row>> readAll();
    // The rows that other connections changed since the last read; empty at once when nobody
    // else committed. Rows this connection wrote may come along. Nothing on failure.
    std::optional<QList<Row>> readChanges();
    // Stores value under key, or marks the key removed when value is nothing.
    bool write(const QString &key, const std::optional<QVariant> &value);
    // The same for several keys in one transaction, in this order: other connections see all
    // of them or none.
    bool writeAll(const QList<std::pair<QString, std::optional<QVariant>>> &values);

    // The last failure, and whether it means the file is damaged.
    QString errorString() const { return m_error; }
    bool lastErrorIsDamage() const { return m_errorIsDamage; }

    // False when the path now names another file than the one opened (moved aside or replaced
    // by another process), or none.
    bool isStillAtPath() const;

    // Closes the connection without writing anything more into the file.
    void abandon();

private:
    DefaultsDatabase(sqlite3 *db, QString path, quint64 device, quint64 inode);
    bool prepare();
    bool fail(const char *what, int rc);
    std::optional<QList<Row>> readRows(sqlite3_stmt *statement, bool keepRemoved);
    bool fetchDataVersion(qint64 *version);

    sqlite3 *m_db = nullptr;
    QString m_path;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    sqlite3_stmt *m_upsert = nullptr;
    sqlite3_stmt *m_selectAll = nullptr;
    sqlite3_stmt *m_selectSince = nullptr;
    sqlite3_stmt *m_dataVersion = nullptr;
    qint64 m_lastSeq = 0;
    qint64 m_dataVersionSeen = -1;
    QString m_error;
    bool m_errorIsDamage = false;
};

} // namespace jv
