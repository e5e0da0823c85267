// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Defaults.h"

#include "platform/DefaultsDatabase.h"
#include "platform/DefaultsPropertyList.h"
#include "platform/Paths.h"
#include "platform/PlatformLogging.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLocale>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <limits>

namespace jv {

namespace {

// Other processes' writes arrive as file notices; a burst of them is read in one go.
constexpr int kNoticeDelayMs = 25;
// In case a notice is lost (or the file system sends none), changes are looked for this often.
constexpr int kFallbackPollMs = 2000;

// The name becomes a file name in suite(), so only ASCII letters, digits, dot, underscore and
// hyphen pass, and no leading dot: "a.b-1" is accepted, while ".a", "a/b" and an empty name are
// not.
bool isValidSuiteName(const QString &name)
{
    if (name.isEmpty() || name.size() > 200 || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name) {
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                             (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'-';
        if (!allowed)
            return false;
    }
    return true;
}

// Types are compared first because QVariant's == converts between numeric types: the integer 1
// equals the double 1.0 there, and a stored value that changed only its type would raise no
// signal.
bool sameValue(const QVariant &a, const QVariant &b)
{
    return a.metaType() == b.metaType() && a == b;
}

// Gives text.size() when only spaces remain, so callers must check the index before reading a
// character.
qsizetype skipSpaces(QStringView text, qsizetype i)
{
    while (i < text.size() && text[i].isSpace())
        ++i;
    return i;
}

// ASCII digits only. QChar::isDigit() also takes other scripts' digits, for which the subtraction
// of u'0' in leadingInteger() would give wrong values.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The leading integer of a text: spaces, a sign and digits; the rest is ignored, no digits give
// 0, and values beyond 64 bits saturate.
qint64 leadingInteger(QStringView text)
{
    qsizetype i = skipSpaces(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    bool overflow = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const int digit = text[i].unicode() - u'0';
        // Tests before multiplying, as signed overflow is undefined. With value 922337203685477580
        // a digit 7 still fits and gives exactly the maximum; a digit 8 does not. For a negative
        // text that 8 saturates to the minimum, which is its exact value.
        if (!overflow && value > (max - digit) / 10)
            overflow = true;
        else if (!overflow)
            value = value * 10 + digit;
    }
    if (overflow)
        return negative ? std::numeric_limits<qint64>::min() : max;
    // The negation cannot overflow: value is between 0 and the maximum here, and the one larger
    // magnitude took the overflow branch.
    return negative ? -value : value;
}

// The leading decimal number of a text ("2.5kg" is 2.5); no number gives 0.
double leadingDouble(QStringView text)
{
    const qsizetype start = skipSpaces(text, 0);
    qsizetype i = start;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        for (; i < text.size() && isDigit(text[i]); ++i)
            ++digits;
    }
    // Counts digits on both sides of the point, so ".5" and "5." go on as numbers while "-", "."
    // and "abc" stop here.
    if (digits == 0)
        return 0.0;
    // The exponent is taken only when a digit follows it: "2e3" is read whole, but for "2em" or
    // "2e+" the index stays before the "e" and the result is 2.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(text.mid(start, i - start), &ok);
    // A number too large for a double keeps its infinity even when the conversion reports failure;
    // other failures give 0.
    return ok || std::isinf(value) ? value : 0.0;
}

// A text is true when it starts (after spaces) with Y, y, T or t, or with a non-zero digit after
// an optional sign and leading zeros: "YES", "true", "1" and "07" are true, "NO" and "0" false.
bool textIsTrue(QStringView text)
{
    qsizetype i = skipSpaces(text, 0);
    if (i >= text.size())
        return false;
    const QChar first = text[i];
    if (first == u'Y' || first == u'y' || first == u'T' || first == u't')
        return true;
    if (first == u'+' || first == u'-')
        ++i;
    while (i < text.size() && text[i] == u'0')
        ++i;
    // Only the digit right after the zeros counts, so "0.5" is false here although leadingDouble()
    // reads it as 0.5.
    return i < text.size() && text[i] >= u'1' && text[i] <= u'9';
}

// Truncates toward zero (2.9 gives 2, -2.9 gives -2). NaN and out-of-range values are dealt with
// first because converting them to an integer is undefined behaviour.
qint64 doubleToInteger(double value)
{
    if (std::isnan(value))
        return 0;
    // This literal rounds to 2^63 as a double, one above the largest qint64, so the comparison
    // must be >= for 2^63 itself to saturate.
    if (value >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

// A row without a value stands for a key that is not stored, so it is left out and lookups fall
// through to the registered value.
QHash<QString, QVariant> toHash(const QList<DefaultsDatabase::Row> &rows)
{
    QHash<QString, QVariant> values;
    values.reserve(rows.size());
    for (const auto &row : rows) {
        if (row.value)
            values.insert(row.key, *row.value);
    }
    return values;
}

} // namespace

// The mutex makes concurrent first calls agree on one object. It is never deleted, so references
// handed out stay usable until the process ends.
Defaults &Defaults::standard()
{
    static QMutex mutex;
    static Defaults *instance = nullptr;
    QMutexLocker lock(&mutex);
    if (!instance)
        instance = makeShared(Paths::configFolder() + QStringLiteral("/defaults.sqlite"), {});
    return *instance;
}

Defaults &Defaults::suite(const QString &name)
{
    static QMutex mutex;
    // Never destroyed: the objects outlive every user, also at exit.
    static auto *suites = new QHash<QString, Defaults *>;
    QMutexLocker lock(&mutex);
    if (Defaults *existing = suites->value(name))
        return *existing;
    Defaults *defaults = nullptr;
    if (isValidSuiteName(name)) {
        defaults = makeShared(
            Paths::appGroupFolder() + QLatin1Char('/') + name + QStringLiteral(".sqlite"), {});
    } else {
        // An invalid name still gets a working object, with an empty path and so no database. It
        // is cached like the others, so the same name gives the same object and the warning is
        // logged once.
        defaults = makeShared({}, QStringLiteral("\"%1\" is not a valid settings suite name; "
                                                 "its values last for this session only")
                                      .arg(name));
    }
    suites->insert(name, defaults);
    return *defaults;
}

// Opens the file on the calling thread, so the values can be read as soon as this returns; only
// the watching may have to wait for the main thread's event loop.
Defaults *Defaults::makeShared(const QString &filePath, const QString &problem)
{
    auto *defaults = new Defaults(filePath, Deferred{});
    if (!problem.isEmpty()) {
        defaults->m_status = Status::InMemoryOnly;
        defaults->m_error = problem;
        qCWarning(lcDefaults).noquote() << problem;
    }
    // The shared objects belong to the main thread, whichever thread asked first.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        if (QThread::currentThread() == app->thread()) {
            defaults->startWatching();
        } else {
            // The move has to be made from the thread the object lives in, which is still this
            // one. The watcher and timers are then created by the queued call, since as children
            // they must be made in the object's own thread.
            defaults->moveToThread(app->thread());
            QMetaObject::invokeMethod(
                defaults, [defaults] { defaults->startWatching(); }, Qt::QueuedConnection);
        }
    }
    return defaults;
}

// The tag picks this overload, which opens the file but leaves startWatching() to makeShared(),
// because the calling thread may not be the one the object ends up in. An empty path means memory
// only.
Defaults::Defaults(const QString &filePath, Deferred)
    : m_filePath(filePath)
{
    if (!m_filePath.isEmpty())
        openFile();
}

// The path is made absolute once, so a later change of the working directory does not make the
// watcher look at another file than the one opened.
Defaults::Defaults(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_filePath(QFileInfo(filePath).absoluteFilePath())
{
    openFile();
    if (QCoreApplication::instance())
        startWatching();
}

// Defined here because the unique_ptr needs the complete DefaultsDatabase type to delete it, and
// the header only declares that class.
Defaults::~Defaults() = default;

// Takes no lock itself: the constructors call it before the object is shared, and
// checkForOutsideChanges() calls it with m_mutex held. Locking here would deadlock, as the mutex
// is not recursive.
void Defaults::openFile()
{
    DefaultsDatabase::OpenResult result = DefaultsDatabase::open(m_filePath);
    if (!result.database) {
        m_status = Status::InMemoryOnly;
        m_error = result.problem + QStringLiteral("; settings last for this session only");
        qCWarning(lcDefaults).noquote() << m_error;
        return;
    }
    m_database = std::move(result.database);
    if (!result.movedAsidePath.isEmpty()) {
        m_status = Status::DamagedFileMovedAside;
        m_error = result.problem;
        m_movedAsidePath = result.movedAsidePath;
        qCWarning(lcDefaults).noquote() << m_error;
    }
    // A file that opens can still fail to be read; the object then goes on without a database,
    // like one whose file could not be opened.
    const auto rows = m_database->readAll();
    if (!rows) {
        switchToMemoryLocked(m_database->errorString());
        return;
    }
    m_stored = toHash(*rows);
}

// Call with m_mutex held, or while constructing. m_stored is kept, so values read so far stay
// available. The null m_database is what later makes the setters return false and
// checkForOutsideChanges() return at once.
void Defaults::switchToMemoryLocked(const QString &problem)
{
    // The file is left as it is for recovery; the next start moves a damaged one aside.
    if (m_database)
        m_database->abandon();
    m_database.reset();
    m_status = Status::InMemoryOnly;
    m_error = problem + QStringLiteral("; settings last for this session only");
    qCWarning(lcDefaults).noquote() << m_error;
}

// The lock is needed even for this plain read, because a failed write or a check for outside
// changes can alter the status while another thread asks.
Defaults::Status Defaults::status() const
{
    QMutexLocker lock(&m_mutex);
    return m_status;
}

QString Defaults::errorString() const
{
    QMutexLocker lock(&m_mutex);
    return m_error;
}

QString Defaults::movedAsidePath() const
{
    QMutexLocker lock(&m_mutex);
    return m_movedAsidePath;
}

// Call with m_mutex held. This is the one place that decides precedence; the change checks compare
// its result before and after an edit, so they judge the value a reader sees and not just the
// stored one.
QVariant Defaults::valueLocked(const QString &key) const
{
    const auto stored = m_stored.constFind(key);
    if (stored != m_stored.cend())
        return *stored;
    return m_registered.value(key);
}

// The typed reads all come through here and convert the returned copy after the lock is released,
// so a slow conversion blocks no other thread.
QVariant Defaults::objectForKey(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return valueLocked(key);
}

bool Defaults::boolForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
        return value.toLongLong() != 0;
    case QMetaType::Double: {
        const double number = value.toDouble();
        // NaN differs from 0.0 and would count as true without the second test.
        return number != 0.0 && !std::isnan(number);
    }
    case QMetaType::QString:
        return textIsTrue(value.toString());
    default:
        return false;
    }
}

// Never fails: 2.9 gives 2, "12 items" gives 12, values beyond the range saturate, and arrays,
// dates and data give 0.
qint64 Defaults::integerForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return doubleToInteger(value.toDouble());
    case QMetaType::QString:
        return leadingInteger(value.toString());
    default:
        return 0;
    }
}

double Defaults::doubleForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? 1.0 : 0.0;
    case QMetaType::LongLong:
        // Integers beyond 2^53 may be rounded, as a double cannot hold them all exactly.
        return double(value.toLongLong());
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return leadingDouble(value.toString());
    default:
        return 0.0;
    }
}

QString Defaults::stringForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        // Writes the fewest digits that read back as the same double, so 0.1 gives "0.1" and not a
        // long tail of digits.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return {};
    }
}

// No conversion takes place here or in the date, array and dictionary reads: a text is not turned
// into bytes, and a value of another type reads as empty.
QByteArray Defaults::dataForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    return value.metaType().id() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

QDateTime Defaults::dateForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    return value.metaType().id() == QMetaType::QDateTime ? value.toDateTime() : QDateTime();
}

QVariantList Defaults::arrayForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    return value.metaType().id() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

QStringList Defaults::stringArrayForKey(const QString &key) const
{
    QStringList strings;
    const QVariantList array = arrayForKey(key);
    strings.reserve(array.size());
    for (const QVariant &element : array) {
        // One element of another type empties the whole result, so a caller never gets a list with
        // entries silently dropped.
        if (element.metaType().id() != QMetaType::QString)
            return {};
        strings.append(element.toString());
    }
    return strings;
}

QVariantMap Defaults::dictionaryForKey(const QString &key) const
{
    const QVariant value = objectForKey(key);
    return value.metaType().id() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

// Registered values go in first so that the stored ones overwrite them: with x registered as 1 and
// stored as 2, the result has x as 2.
QVariantMap Defaults::dictionaryRepresentation() const
{
    QMutexLocker lock(&m_mutex);
    QVariantMap all;
    for (auto it = m_registered.cbegin(); it != m_registered.cend(); ++it)
        all.insert(it.key(), it.value());
    for (auto it = m_stored.cbegin(); it != m_stored.cend(); ++it)
        all.insert(it.key(), it.value());
    return all;
}

bool Defaults::setValue(const QString &key, const QVariant &value)
{
    // Stays empty for an invalid value, which means removal both in the branch below and in the
    // database write.
    std::optional<QVariant> canonical;
    if (value.isValid()) {
        canonical = DefaultsPropertyList::normalized(value);
        if (!canonical) {
            qCWarning(lcDefaults).noquote()
                << QStringLiteral("Not stored: the value for \"%1\" is not a property list (%2)")
                       .arg(key, QString::fromLatin1(value.typeName()));
            return false;
        }
    }
    bool written = false;
    bool changed = false;
    {
        QMutexLocker lock(&m_mutex);
        const QVariant before = valueLocked(key);
        if (canonical)
            m_stored.insert(key, *canonical);
        else
            m_stored.remove(key);
        // Compares what readers see. Storing 5 over a registered 5 is no change, while removing a
        // stored 7 above a registered 5 is one, from 7 to 5.
        changed = !sameValue(before, valueLocked(key));
        // Written even when unchanged here: another process may have stored something else.
        if (m_database) {
            written = m_database->write(key, canonical);
            if (!written) {
                // Only damage gives up the file. After other failures the database is kept, so the
                // next write tries it again.
                if (m_database->lastErrorIsDamage())
                    switchToMemoryLocked(m_database->errorString());
                else
                    qCWarning(lcDefaults).noquote() << m_database->errorString();
            }
        }
    }
    // Emitted after the lock is released: a directly connected slot that reads a value would
    // otherwise deadlock on the same mutex.
    if (changed) {
        emit valueChanged(key);
        emit storedValueChanged(key);
    }
    return written;
}

bool Defaults::setValues(const QList<std::pair<QString, QVariant>> &values)
{
    // All values are checked before the lock is taken and anything is altered, so one unsuitable
    // value leaves both memory and file as they were.
    QList<std::pair<QString, std::optional<QVariant>>> canonical;
    for (const auto &[key, value] : values) {
        std::optional<QVariant> normalized;
        if (value.isValid()) {
            normalized = DefaultsPropertyList::normalized(value);
            if (!normalized) {
                qCWarning(lcDefaults).noquote()
                    << QStringLiteral(
                           "Not stored: the value for \"%1\" is not a property list (%2)")
                           .arg(key, QString::fromLatin1(value.typeName()));
                return false;
            }
        }
        canonical.append({key, normalized});
    }
    bool written = false;
    QStringList changed;
    {
        QMutexLocker lock(&m_mutex);
        // Applied in order, so the last of several entries for one key wins. Each step is compared
        // with the one before: with a at 1, the entries a=2 and a=3 list the key twice, and both
        // signals go out when a is already 3.
        for (const auto &[key, value] : canonical) {
            const QVariant before = valueLocked(key);
            if (value)
                m_stored.insert(key, *value);
            else
                m_stored.remove(key);
            if (!sameValue(before, valueLocked(key)))
                changed << key;
        }
        if (m_database) {
            written = m_database->writeAll(canonical);
            if (!written) {
                if (m_database->lastErrorIsDamage())
                    switchToMemoryLocked(m_database->errorString());
                else
                    qCWarning(lcDefaults).noquote() << m_database->errorString();
            }
        }
    }
    for (const QString &key : std::as_const(changed)) {
        emit valueChanged(key);
        emit storedValueChanged(key);
    }
    return written;
}

// Unlike setValues(), a value that is not a property list is skipped and the others are still
// registered. Registering a key again replaces its earlier value.
void Defaults::registerDefaults(const QVariantMap &values)
{
    QStringList changed;
    {
        QMutexLocker lock(&m_mutex);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            auto canonical = DefaultsPropertyList::normalized(it.value());
            if (!canonical) {
                qCWarning(lcDefaults).noquote()
                    << QStringLiteral("Not registered: the value for \"%1\" is not a property "
                                      "list")
                           .arg(it.key());
                continue;
            }
            // A stored value hides the registered one, so replacing the latter changes nothing for
            // readers and raises no signal.
            if (!m_stored.contains(it.key()) &&
                !sameValue(m_registered.value(it.key()), *canonical))
                changed.append(it.key());
            m_registered.insert(it.key(), std::move(*canonical));
        }
    }
    for (const QString &key : std::as_const(changed))
        emit valueChanged(key);
}

void Defaults::synchronize()
{
    checkForOutsideChanges();
}

// The signal is sent for every key and the lambda picks out the one wanted. The callback gets no
// value and has to read it; when context lives in another thread the call is queued, and the value
// may have changed again by then.
QMetaObject::Connection Defaults::observe(const QString &key, const QObject *context,
                                          std::function<void()> callback)
{
    return connect(this, &Defaults::valueChanged, context,
                   [key, callback = std::move(callback)](const QString &changedKey) {
                       if (changedKey == key)
                           callback();
                   });
}

// Must run in the object's own thread, with an application object present. A second call does
// nothing. The watcher and timers are children and go with the object.
void Defaults::startWatching()
{
    if (m_watcher)
        return;
    m_watcher = new QFileSystemWatcher(this);
    m_noticeDelay = new QTimer(this);
    m_noticeDelay->setSingleShot(true);
    m_noticeDelay->setInterval(kNoticeDelayMs);
    m_fallbackPoll = new QTimer(this);
    m_fallbackPoll->setInterval(kFallbackPollMs);
    // Not restarted on every notice, so a stream of writes cannot hold the reading back.
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        // The first notice starts the delay and later ones join it: notices at 0, 10 and 20 ms
        // lead to one read at about 25 ms.
        if (!m_noticeDelay->isActive())
            m_noticeDelay->start();
    });
    connect(m_noticeDelay, &QTimer::timeout, this, &Defaults::checkForOutsideChanges);
    connect(m_fallbackPoll, &QTimer::timeout, this, &Defaults::checkForOutsideChanges);
    // Watching starts before the catch-up read below. In the reverse order, a write that fell
    // between the two would wait for the fallback poll.
    watchFiles();
    m_fallbackPoll->start();
    // Catch up on what others wrote between opening and watching.
    checkForOutsideChanges();
}

// Called again after a check, because QFileSystemWatcher drops a file that is removed or replaced,
// and because the "-wal" file may come into being later. SQLite's write-ahead log receives commits
// first, so the main file alone may show no change.
void Defaults::watchFiles()
{
    if (!m_watcher || m_filePath.isEmpty())
        return;
    const QStringList watched = m_watcher->files();
    const QStringList paths = {m_filePath, m_filePath + QStringLiteral("-wal")};
    for (const QString &path : paths) {
        if (!watched.contains(path) && QFileInfo::exists(path))
            m_watcher->addPath(path);
    }
}

// Reached from both timers, startWatching() and synchronize(). Changes are gathered under the lock
// and announced after it. Without a database there is nothing to compare, so it returns early.
void Defaults::checkForOutsideChanges()
{
    QStringList changed;
    bool reopened = false;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_database)
            return;
        if (!m_database->isStillAtPath()) {
            // Another process moved the file aside and made a new one: continue on that.
            const QHash<QString, QVariant> before = m_stored;
            m_database->abandon();
            m_database.reset();
            m_stored.clear();
            reopened = true;
            openFile();
            // Takes the keys of both the old and the new file, so that values which exist only in
            // the old one are reported as changed too.
            QSet<QString> keys(before.keyBegin(), before.keyEnd());
            for (auto it = m_stored.cbegin(); it != m_stored.cend(); ++it)
                keys.insert(it.key());
            for (const QString &key : std::as_const(keys)) {
                // valueLocked() already sees the new file, so the old visible value is worked out
                // from the copy. If x was stored as 1, is registered as 0 and is not in the new
                // file, it goes from 1 to 0 and is reported.
                const QVariant old =
                    before.contains(key) ? before.value(key) : m_registered.value(key);
                if (!sameValue(old, valueLocked(key)))
                    changed.append(key);
            }
        } else if (const auto rows = m_database->readChanges()) {
            for (const auto &row : *rows) {
                const QVariant before = valueLocked(row.key);
                if (row.value)
                    m_stored.insert(row.key, *row.value);
                else
                    m_stored.remove(row.key);
                // A row that repeats the value already held here adds no signal.
                if (!sameValue(before, valueLocked(row.key)))
                    changed.append(row.key);
            }
        } else if (m_database->lastErrorIsDamage()) {
            switchToMemoryLocked(m_database->errorString());
        }
    }
    // The watcher lists files by path, and the new file has the same path as the old one. Without
    // the removal watchFiles() would take it as already watched and skip it. The test for an empty
    // list is there because removePaths() warns about one.
    if (reopened && m_watcher && !m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    watchFiles();
    for (const QString &key : std::as_const(changed)) {
        emit valueChanged(key);
        emit storedValueChanged(key);
    }
}

} // namespace jv
