// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DefaultsDatabase.h"

#include "platform/Clock.h"
#include "platform/DefaultsPropertyList.h"
#include "platform/PlatformLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <sqlite3.h>

#include <sys/stat.h>

#include <cstdio>

namespace jv {

namespace {

// Marks the file as ours in the SQLite header ("JVDF"), so that any other file at the path is
// recognised as not ours before a single row is read.
constexpr int kApplicationId = 0x4A564446;
// The same number is spelled out as user_version in kSchema, and the two must be changed together.
// examine() refuses a file with a higher version and leaves it in place.
constexpr int kFormatVersion = 1;
// Writers of other processes wait this long for the write lock instead of failing.
constexpr int kBusyTimeoutMs = 5000;
// How long createFresh() and moveAside() wait for the ".lock" file beside the database. That lock
// covers replacing the file itself; SQLite's own locks cover the rows.
constexpr int kLockTimeoutMs = 10000;

// One transaction, so an error on the way commits nothing. The value column accepts NULL because a
// NULL value marks a removed key. The index on seq serves both the MAX(seq) lookup of kUpsert and
// the range condition of kSelectSince.
const char kSchema[] = "BEGIN;"
                       "PRAGMA application_id = 1247167558;"
                       "PRAGMA user_version = 1;"
                       "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value BLOB,"
                       "                      seq INTEGER NOT NULL);"
                       "CREATE INDEX entries_by_seq ON entries (seq);"
                       "COMMIT;";
// The schema text needs the id in decimal, so this ties that literal to the hexadecimal constant
// examine() compares with.
static_assert(kApplicationId == 1247167558);

// The change number of a write is one above every number in the table, taken inside the write
// transaction, so numbers grow in commit order across all processes.
const char kUpsert[] =
    "INSERT INTO entries (key, value, seq)"
    " VALUES (?1, ?2, (SELECT IFNULL(MAX(seq), 0) + 1 FROM entries))"
    " ON CONFLICT (key) DO UPDATE SET value = excluded.value, seq = excluded.seq";
// Removed keys are selected too: readRows() drops them from the result but still needs their
// numbers for m_lastSeq.
const char kSelectAll[] = "SELECT key, value, seq FROM entries";
// An overwritten row gets a new number, so it is found again. With rows 1, 2 and 3, rewriting the
// first makes it 4, and a reader that stopped at 3 fetches just that row.
const char kSelectSince[] = "SELECT key, value, seq FROM entries WHERE seq > ?1";

// Device and inode name a file independently of its path, so a replacement under the same name
// compares unequal. A default FileId stands for no file and never equals an existing one.
struct FileId
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileId &) const = default;
};

FileId fileId(const QString &path)
{
    struct stat info
    {};
    // Every stat() failure, not only a missing file, gives the "no file" identity.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {true, quint64(info.st_dev), quint64(info.st_ino)};
}

// Decides whether a failure justifies moving the file aside. A busy or I/O error is not damage,
// since the file itself may be intact.
bool isDamageCode(int code)
{
    // Extended result codes keep the primary code in their low byte. For example
    // SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff is 11, which is SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The text belongs to the latest call on the connection, so it has to be fetched before the
// connection is closed.
QString sqliteMessage(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Keeps the WAL and shared-memory files on close. SQLite otherwise deletes them by name, and a
// process still holding a file that another one has moved aside would delete the new file's.
void keepWalFilesOnClose(sqlite3 *db)
{
    int on = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &on);
}

// When the last connection closes, SQLite normally copies the journal into the database. Turning
// that off keeps a file that was refused or found damaged as it was.
void closeWithoutWriting(sqlite3 *db)
{
    if (!db)
        return;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
}

// Only Damaged makes open() move the file aside. NewerFormat and Unreadable end open() with a
// problem text and leave the file where it is.
enum class Health { Healthy, Damaged, NewerFormat, Unreadable };

struct Verdict
{
    Health health = Health::Healthy;
    QString reason;
};

// One integer from a pragma; the SQLite result code.
int queryInteger(sqlite3 *db, const char *sql, qint64 *value)
{
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        // A statement that yields no row returns SQLITE_DONE and leaves *value alone; callers
        // compare with SQLITE_OK, so they treat that as a failure.
        if (rc == SQLITE_ROW) {
            *value = sqlite3_column_int64(statement, 0);
            rc = SQLITE_OK;
        }
    }
    // Also runs after a failed prepare, where statement is null and finalizing does nothing.
    sqlite3_finalize(statement);
    return rc;
}

Verdict failedVerdict(sqlite3 *db, int rc)
{
    return {isDamageCode(rc) ? Health::Damaged : Health::Unreadable, sqliteMessage(db)};
}

// Reads only: nothing is written to a file that may turn out damaged.
Verdict examine(sqlite3 *db)
{
    qint64 applicationId = 0;
    int rc = queryInteger(db, "PRAGMA application_id", &applicationId);
    if (rc != SQLITE_OK)
        return failedVerdict(db, rc);
    // A zero-length file opens without error and reports application id 0, so it is caught here as
    // damaged.
    if (applicationId != kApplicationId)
        return {Health::Damaged, QStringLiteral("not a settings database")};

    qint64 version = 0;
    rc = queryInteger(db, "PRAGMA user_version", &version);
    if (rc != SQLITE_OK)
        return failedVerdict(db, rc);
    // Tested before the integrity and table checks, so that a newer layout is reported as such and
    // not mistaken for damage.
    if (version > kFormatVersion)
        return {Health::NewerFormat,
                QStringLiteral("written by a newer version (format %1)").arg(version)};

    sqlite3_stmt *statement = nullptr;
    // The check yields the single row "ok" for a sound file and otherwise one row per problem
    // found.
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    if (rc != SQLITE_OK)
        return failedVerdict(db, rc);
    QStringList findings;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        findings.append(QString::fromUtf8(text ? text : ""));
    }
    sqlite3_finalize(statement);
    // The loop also stops on an error, so anything but SQLITE_DONE means the check did not finish.
    if (rc != SQLITE_DONE)
        return failedVerdict(db, rc);
    // value(0) gives an empty reason if there were no rows at all, where an index access would be
    // out of range.
    if (findings != QStringList{QStringLiteral("ok")})
        return {Health::Damaged, findings.value(0)};

    // Preparing is enough to resolve the table and its three columns; the statement is never
    // stepped.
    rc = sqlite3_prepare_v2(db, "SELECT key, value, seq FROM entries LIMIT 0", -1, &statement,
                            nullptr);
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK)
        return {Health::Damaged, QStringLiteral("no settings table: ") + sqliteMessage(db)};
    return {};
}

// On POSIX systems a rename is atomic but silently replaces an existing target. Callers therefore
// pick an unused name or check, under the lock file, that the target is vacant.
bool renameFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Both callers hold the lock file, so the name stays free between this check and their rename. The
// first choice is path.damaged-STAMP, then path.damaged-STAMP-2, and so on. The "-wal" name is
// tested as well because an orphaned journal is moved without any database beside it.
QString uniqueAsideName(const QString &path, const QString &what)
{
    const QString stamp = Clock::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = path + QLatin1Char('.') + what + QLatin1Char('-') + stamp;
    QString candidate = base;
    for (int n = 2;
         QFileInfo::exists(candidate) || QFileInfo::exists(candidate + QLatin1String("-wal")); ++n)
        candidate = base + QLatin1Char('-') + QString::number(n);
    return candidate;
}

// Creates the empty database under a temporary name and renames it into place, so no process
// ever sees a half-made file at the path (and an empty file there is therefore damage).
bool createFresh(const QString &path, QString *problem)
{
    // Released by the destructor on every return below.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockTimeoutMs)) {
        *problem = QStringLiteral("cannot lock %1 to create it").arg(path);
        return false;
    }
    // Another process may have created the file while this one waited for the lock; that file is
    // then used as it is.
    if (QFileInfo::exists(path))
        return true;

    // A journal left without its database would be replayed into the new one.
    const QString wal = path + QStringLiteral("-wal");
    if (QFileInfo::exists(wal)) {
        const QString aside = uniqueAsideName(path, QStringLiteral("orphaned"));
        if (!renameFile(wal, aside + QStringLiteral("-wal"))) {
            *problem = QStringLiteral("cannot move the leftover journal %1 aside").arg(wal);
            return false;
        }
        qCWarning(lcDefaults).noquote()
            << QStringLiteral("Moved the leftover settings journal %1 to %2-wal").arg(wal, aside);
    }
    // The shared-memory file is only an index into the journal, and SQLite rebuilds it when
    // needed.
    QFile::remove(path + QStringLiteral("-shm"));

    const QString temporary = path + QStringLiteral(".new");
    // Remains of an interrupted creation would be opened below, and CREATE TABLE would then fail
    // on the existing table.
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(temporary + QLatin1String(suffix));
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(temporary).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Set before kSchema because the journal mode cannot switch to WAL inside a transaction. The
    // mode is recorded in the file and so survives the rename.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        *problem = QStringLiteral("cannot create %1: %2").arg(path, sqliteMessage(db));
        sqlite3_close_v2(db);
        QFile::remove(temporary);
        return false;
    }
    // keepWalFilesOnClose() is deliberately not applied here: this last close folds the journal
    // into the database and deletes it, so the rename below moves one complete file.
    sqlite3_close_v2(db);
    if (!renameFile(temporary, path)) {
        *problem = QStringLiteral("cannot create %1: rename failed").arg(path);
        QFile::remove(temporary);
        return false;
    }
    return true;
}

// Moves the damaged file (with its journal) aside unless another process already replaced it.
// An empty result with no problem means someone else dealt with it.
bool moveAside(const QString &path, const FileId &examined, QString *aside, QString *problem)
{
    // The same lock name as in createFresh(), so moving aside and creating exclude each other.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockTimeoutMs)) {
        *problem = QStringLiteral("cannot lock %1 to move it aside").arg(path);
        return false;
    }
    // If two processes find the same damage, the second one arrives here after the first has
    // replaced the file. Without this comparison it would move the new database aside.
    if (!(fileId(path) == examined))
        return true;
    const QString target = uniqueAsideName(path, QStringLiteral("damaged"));
    const QString wal = path + QStringLiteral("-wal");
    const bool hasWal = QFileInfo::exists(wal);
    // The journal first: a new database must never meet the old journal.
    if (hasWal && !renameFile(wal, target + QStringLiteral("-wal"))) {
        *problem = QStringLiteral("cannot move %1 aside").arg(wal);
        return false;
    }
    if (!renameFile(path, target)) {
        // Puts the journal back, so that the database left at the path keeps its own journal.
        if (hasWal)
            renameFile(target + QStringLiteral("-wal"), wal);
        *problem = QStringLiteral("cannot move %1 aside").arg(path);
        return false;
    }
    QFile::remove(path + QStringLiteral("-shm"));
    *aside = target;
    return true;
}

} // namespace

// Each pass creates the file if it is missing, opens it and examines it. A healthy file ends the
// loop with a database; a damaged one is moved aside and the next pass starts afresh.
DefaultsDatabase::OpenResult DefaultsDatabase::open(const QString &path)
{
    OpenResult result;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        result.problem = QStringLiteral("cannot create the folder of %1").arg(path);
        return result;
    }
    // Normally two passes are enough: the first moves a damaged file aside, the second creates and
    // opens a new one. The limit stops an endless contest with other processes.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!QFileInfo::exists(path)) {
            QString problem;
            if (!createFresh(path, &problem)) {
                result.problem = problem;
                return result;
            }
        }
        // moveAside() and isStillAtPath() later compare the path with this identity.
        const FileId examined = fileId(path);
        sqlite3 *db = nullptr;
        // Opened without SQLITE_OPEN_CREATE: creation has to go through createFresh(), or other
        // processes could see an empty file.
        int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE,
                                 nullptr);
        if (rc != SQLITE_OK) {
            const QString message = sqliteMessage(db);
            // SQLite usually hands out a connection even when opening fails, and it must still be
            // closed.
            sqlite3_close_v2(db);
            if (!QFileInfo::exists(path))
                continue; // moved away under our feet; make a new one
            result.problem = QStringLiteral("cannot open %1: %2").arg(path, message);
            return result;
        }
        keepWalFilesOnClose(db);
        // Set before examine(), whose reads can also meet a lock held by another process.
        sqlite3_busy_timeout(db, kBusyTimeoutMs);

        const Verdict verdict = examine(db);
        if (verdict.health == Health::Healthy) {
            // journal_size_limit makes a close truncate the kept journal through its own handle.
            rc = sqlite3_exec(db,
                              "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                              "PRAGMA journal_size_limit = 1048576;",
                              nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                result.problem = QStringLiteral("cannot use %1: %2").arg(path, sqliteMessage(db));
                closeWithoutWriting(db);
                return result;
            }
            // The constructor is private, so std::make_unique cannot be used. From here on the
            // object owns db, and failures go through abandon().
            std::unique_ptr<DefaultsDatabase> database(
                new DefaultsDatabase(db, path, examined.device, examined.inode));
            if (!database->prepare()) {
                result.problem = database->errorString();
                database->abandon();
                return result;
            }
            // problem and movedAsidePath may be filled in alongside the database, when an earlier
            // pass moved a damaged file aside.
            result.database = std::move(database);
            return result;
        }
        // The connection has to be gone before the file and its journal are renamed.
        closeWithoutWriting(db);
        if (verdict.health != Health::Damaged) {
            result.problem = QStringLiteral("cannot use %1: %2").arg(path, verdict.reason);
            return result;
        }
        QString aside;
        QString problem;
        if (!moveAside(path, examined, &aside, &problem)) {
            result.problem = QStringLiteral("%1 is damaged (%2) and %3; it is left untouched")
                                 .arg(path, verdict.reason, problem);
            return result;
        }
        // An empty name means another process has already replaced the file; the next pass simply
        // opens what is there now.
        if (!aside.isEmpty()) {
            result.movedAsidePath = aside;
            result.problem =
                QStringLiteral("%1 is damaged (%2); kept as %3 and started with empty settings")
                    .arg(path, verdict.reason, aside);
        }
    }
    result.problem = QStringLiteral("cannot open %1: it keeps changing").arg(path);
    return result;
}

DefaultsDatabase::DefaultsDatabase(sqlite3 *db, QString path, quint64 device, quint64 inode)
    : m_db(db)
    , m_path(std::move(path))
    , m_device(device)
    , m_inode(inode)
{}

DefaultsDatabase::~DefaultsDatabase()
{
    // Null after abandon(), which has already released everything.
    if (!m_db)
        return;
    // Statements that prepare() did not reach are still null, which sqlite3_finalize() accepts.
    for (sqlite3_stmt *statement : {m_upsert, m_selectAll, m_selectSince, m_dataVersion})
        sqlite3_finalize(statement);
    sqlite3_close_v2(m_db);
}

void DefaultsDatabase::abandon()
{
    for (sqlite3_stmt *statement : {m_upsert, m_selectAll, m_selectSince, m_dataVersion})
        sqlite3_finalize(statement);
    // With the pointers cleared, the destructor and a second abandon() do nothing, and later reads
    // and writes fail with SQLITE_MISUSE instead of touching a closed connection.
    m_upsert = m_selectAll = m_selectSince = m_dataVersion = nullptr;
    closeWithoutWriting(m_db);
    m_db = nullptr;
}

bool DefaultsDatabase::prepare()
{
    const std::pair<const char *, sqlite3_stmt **> statements[] = {
        {kUpsert, &m_upsert},
        {kSelectAll, &m_selectAll},
        {kSelectSince, &m_selectSince},
        {"PRAGMA data_version", &m_dataVersion},
    };
    for (const auto &[sql, statement] : statements) {
        // The persistent flag tells SQLite that these statements are kept for the life of the
        // connection and reused.
        const int rc =
            sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (rc != SQLITE_OK)
            return fail("prepare", rc);
    }
    return true;
}

// Always returns false, so callers can record the error and return in one statement. Success does
// not clear the stored error, so it is meaningful only after a failed call.
bool DefaultsDatabase::fail(const char *what, int rc)
{
    m_error = QStringLiteral("%1: %2 failed: %3")
                  .arg(m_path, QLatin1String(what),
                       m_db ? sqliteMessage(m_db) : QString::fromUtf8(sqlite3_errstr(rc)));
    m_errorIsDamage = isDamageCode(rc);
    return false;
}

// data_version changes when another connection commits, but not for commits made through this one.
// That makes it a cheap test for foreign changes.
bool DefaultsDatabase::fetchDataVersion(qint64 *version)
{
    if (!m_db)
        return fail("read", SQLITE_MISUSE);
    const int rc = sqlite3_step(m_dataVersion);
    if (rc == SQLITE_ROW)
        *version = sqlite3_column_int64(m_dataVersion, 0);
    // Resetting ends the read; a statement left open would keep its snapshot and hold back
    // checkpoints.
    sqlite3_reset(m_dataVersion);
    if (rc != SQLITE_ROW)
        return fail("read", rc);
    return true;
}

std::optional<QList<DefaultsDatabase::Row>> DefaultsDatabase::readRows(sqlite3_stmt *statement,
                                                                       bool keepRemoved)
{
    QList<Row> rows;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto *keyText = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        const QString key = QString::fromUtf8(keyText, sqlite3_column_bytes(statement, 0));
        // Done before any row is skipped, so removed and unreadable rows also count as seen and
        // are not fetched again.
        m_lastSeq = std::max(m_lastSeq, qint64(sqlite3_column_int64(statement, 2)));
        if (sqlite3_column_type(statement, 1) == SQLITE_NULL) {
            if (keepRemoved)
                rows.append({key, std::nullopt});
            continue;
        }
        // Copies the bytes, because SQLite's pointer is valid only until the next step.
        const QByteArray bytes(static_cast<const char *>(sqlite3_column_blob(statement, 1)),
                               sqlite3_column_bytes(statement, 1));
        std::optional<QVariant> value = DefaultsPropertyList::decode(bytes);
        if (!value) {
            qCWarning(lcDefaults).noquote()
                << QStringLiteral("%1: the stored value of \"%2\" is unreadable and is ignored")
                       .arg(m_path, key);
            // One undecodable value costs only its own key; the other rows are still delivered.
            continue;
        }
        rows.append({key, std::move(value)});
    }
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) {
        fail("read", rc);
        return std::nullopt;
    }
    return rows;
}

std::optional<QList<DefaultsDatabase::Row>> DefaultsDatabase::readAll()
{
    // The version first: a commit made while the rows are read is then fetched again later
    // rather than missed.
    if (!fetchDataVersion(&m_dataVersionSeen))
        return std::nullopt;
    // In a full read a removed key shows by its absence, so rows without value are dropped.
    return readRows(m_selectAll, false);
}

std::optional<QList<DefaultsDatabase::Row>> DefaultsDatabase::readChanges()
{
    qint64 version = 0;
    if (!fetchDataVersion(&version))
        return std::nullopt;
    // An empty list, unlike nothing, means success without changes.
    if (version == m_dataVersionSeen)
        return QList<Row>{};
    m_dataVersionSeen = version;
    // If m_lastSeq is 7 and others committed 8 and 9, both rows come back and m_lastSeq becomes 9.
    // write() does not advance m_lastSeq, which is why rows of this connection can appear too.
    sqlite3_bind_int64(m_selectSince, 1, m_lastSeq);
    return readRows(m_selectSince, true);
}

// Called alone, the statement commits by itself; called from writeAll(), it joins the open
// transaction.
bool DefaultsDatabase::write(const QString &key, const std::optional<QVariant> &value)
{
    if (!m_db)
        return fail("write", SQLITE_MISUSE);
    const QByteArray keyBytes = key.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding does not depend on the local
    // buffer.
    sqlite3_bind_text(m_upsert, 1, keyBytes.constData(), int(keyBytes.size()), SQLITE_TRANSIENT);
    QByteArray valueBytes;
    if (value) {
        valueBytes = DefaultsPropertyList::encode(*value);
        sqlite3_bind_blob64(m_upsert, 2, valueBytes.constData(), sqlite3_uint64(valueBytes.size()),
                            SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_null(m_upsert, 2);
    }
    const int rc = sqlite3_step(m_upsert);
    // A statement must be reset before it can be bound again. Clearing the bindings also drops
    // SQLite's copy of the value.
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);
    if (rc != SQLITE_DONE)
        return fail("write", rc);
    return true;
}

bool DefaultsDatabase::writeAll(const QList<std::pair<QString, std::optional<QVariant>>> &values)
{
    if (!m_db)
        return fail("write", SQLITE_MISUSE);
    // IMMEDIATE takes the write lock at the start, so waiting for other writers happens here and
    // not midway through the rows.
    if (const int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        rc != SQLITE_OK)
        return fail("write", rc);
    // Each row gets its own number: if the highest is 5, three keys receive 6, 7 and 8. A key
    // listed twice ends up with its later value.
    for (const auto &[key, value] : values) {
        if (!write(key, value)) {
            // Run directly and without fail(), so the error recorded by write() is kept.
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (const int rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        // A failed COMMIT can leave the transaction open, which would make the next BEGIN fail.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail("write", rc);
    }
    return true;
}

bool DefaultsDatabase::isStillAtPath() const
{
    // The expected identity has exists set, so a path that names no file compares unequal.
    return fileId(m_path) == FileId{true, m_device, m_inode};
}

} // namespace jv
