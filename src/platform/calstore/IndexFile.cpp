#include "platform/calstore/IndexFile.h"

#include "platform/Paths.h"
#include "platform/calstore/CalstoreLog.h"
#include "platform/calstore/IcsDocument_p.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>

namespace jv::calstore {

namespace {

const QByteArray kMagic = QByteArrayLiteral("JVCALIDX");
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_4;
constexpr int kChecksumSize = 32; // SHA-256
constexpr QCryptographicHash::Algorithm kChecksum = QCryptographicHash::Sha256;

// --- writing ---

template<typename T>
void put(QDataStream &out, const std::optional<T> &value);

void put(QDataStream &out, const DateComponents &value)
{
    out << qint32(value.year) << qint32(value.month) << qint32(value.day);
    put(out, value.hour);
    put(out, value.minute);
    put(out, value.second);
    put(out, value.timeZone);
}

void put(QDataStream &out, const StructuredLocation &value)
{
    out << value.title << value.geoLocation.has_value();
    if (value.geoLocation)
        out << value.geoLocation->latitude << value.geoLocation->longitude;
    out << value.radius;
}

void put(QDataStream &out, int value)
{
    out << qint32(value);
}

void put(QDataStream &out, const QString &value)
{
    out << value;
}

void put(QDataStream &out, const QDateTime &value)
{
    out << value;
}

void put(QDataStream &out, const QList<int> &values)
{
    out << quint32(values.size());
    for (int value : values)
        out << qint32(value);
}

void put(QDataStream &out, const QList<RecurrenceDayOfWeek> &values)
{
    out << quint32(values.size());
    for (const RecurrenceDayOfWeek &day : values)
        out << qint32(day.dayOfTheWeek) << qint32(day.weekNumber);
}

void put(QDataStream &out, const RecurrenceEnd &value)
{
    put(out, value.endDate);
    out << qint32(value.occurrenceCount);
}

template<typename T>
void put(QDataStream &out, const std::optional<T> &value)
{
    out << value.has_value();
    if (value)
        put(out, *value);
}

void put(QDataStream &out, const Reminder &reminder)
{
    out << reminder.calendarItemExternalIdentifier << reminder.title;
    put(out, reminder.notes);
    out << reminder.url;
    put(out, reminder.creationDate);
    put(out, reminder.lastModifiedDate);
    out << quint32(reminder.alarms.size());
    for (const Alarm &alarm : reminder.alarms) {
        put(out, alarm.absoluteDate);
        out << alarm.relativeOffset;
        put(out, alarm.structuredLocation);
        out << qint32(alarm.proximity) << alarm.sourceText;
    }
    out << quint32(reminder.recurrenceRules.size());
    for (const RecurrenceRule &rule : reminder.recurrenceRules) {
        out << qint32(rule.frequency) << qint32(rule.interval);
        put(out, rule.daysOfTheWeek);
        put(out, rule.daysOfTheMonth);
        put(out, rule.monthsOfTheYear);
        put(out, rule.weeksOfTheYear);
        put(out, rule.daysOfTheYear);
        put(out, rule.setPositions);
        put(out, rule.recurrenceEnd);
        out << rule.sourceText;
    }
    put(out, reminder.timeZone);
    out << reminder.attachments;
    out << reminder.isCompleted;
    put(out, reminder.completionDate);
    out << qint32(reminder.priority);
    put(out, reminder.startDateComponents);
    put(out, reminder.dueDateComponents);
    out << reminder.tags;
}

// --- reading: every count is checked against what is left, so a bad count cannot allocate ---

struct Reader
{
    QDataStream &in;
    qint64 size;

    bool ok() const { return in.status() == QDataStream::Ok; }
    bool count(quint32 *value, int minimumItemSize)
    {
        in >> *value;
        return ok() && qint64(*value) * minimumItemSize <= size - in.device()->pos();
    }
};

template<typename T>
bool get(Reader &r, std::optional<T> &value);

bool get(Reader &r, int &value)
{
    qint32 v = 0;
    r.in >> v;
    value = v;
    return r.ok();
}

bool get(Reader &r, QString &value)
{
    r.in >> value;
    return r.ok();
}

bool get(Reader &r, QDateTime &value)
{
    r.in >> value;
    return r.ok();
}

bool get(Reader &r, DateComponents &value)
{
    qint32 year = 0, month = 0, day = 0;
    r.in >> year >> month >> day;
    value.year = year;
    value.month = month;
    value.day = day;
    return get(r, value.hour) && get(r, value.minute) && get(r, value.second) &&
           get(r, value.timeZone);
}

bool get(Reader &r, StructuredLocation &value)
{
    bool geo = false;
    r.in >> value.title >> geo;
    if (geo) {
        GeoLocation location;
        r.in >> location.latitude >> location.longitude;
        value.geoLocation = location;
    }
    r.in >> value.radius;
    return r.ok();
}

bool get(Reader &r, QList<int> &values)
{
    quint32 n = 0;
    if (!r.count(&n, 4))
        return false;
    for (quint32 i = 0; i < n; ++i) {
        qint32 v = 0;
        r.in >> v;
        values.append(v);
    }
    return r.ok();
}

bool get(Reader &r, QList<RecurrenceDayOfWeek> &values)
{
    quint32 n = 0;
    if (!r.count(&n, 8))
        return false;
    for (quint32 i = 0; i < n; ++i) {
        qint32 day = 0, week = 0;
        r.in >> day >> week;
        values.append({day, week});
    }
    return r.ok();
}

bool get(Reader &r, RecurrenceEnd &value)
{
    qint32 count = 0;
    if (!get(r, value.endDate))
        return false;
    r.in >> count;
    value.occurrenceCount = count;
    return r.ok();
}

template<typename T>
bool get(Reader &r, std::optional<T> &value)
{
    bool present = false;
    r.in >> present;
    if (!r.ok())
        return false;
    if (!present) {
        value.reset();
        return true;
    }
    T inner{};
    if (!get(r, inner))
        return false;
    value = std::move(inner);
    return true;
}

bool get(Reader &r, Reminder &reminder)
{
    r.in >> reminder.calendarItemExternalIdentifier >> reminder.title;
    if (!get(r, reminder.notes))
        return false;
    r.in >> reminder.url;
    if (!get(r, reminder.creationDate) || !get(r, reminder.lastModifiedDate))
        return false;
    quint32 alarms = 0;
    if (!r.count(&alarms, 8))
        return false;
    for (quint32 i = 0; i < alarms; ++i) {
        Alarm alarm;
        qint32 proximity = 0;
        if (!get(r, alarm.absoluteDate))
            return false;
        r.in >> alarm.relativeOffset;
        if (!get(r, alarm.structuredLocation))
            return false;
        r.in >> proximity >> alarm.sourceText;
        if (proximity < 0 || proximity > 2)
            return false;
        alarm.proximity = AlarmProximity(proximity);
        reminder.alarms.append(std::move(alarm));
    }
    quint32 rules = 0;
    if (!r.count(&rules, 16))
        return false;
    for (quint32 i = 0; i < rules; ++i) {
        RecurrenceRule rule;
        qint32 frequency = 0, interval = 0;
        r.in >> frequency >> interval;
        rule.frequency = frequency;
        rule.interval = interval;
        if (!get(r, rule.daysOfTheWeek) || !get(r, rule.daysOfTheMonth) ||
            !get(r, rule.monthsOfTheYear) || !get(r, rule.weeksOfTheYear) ||
            !get(r, rule.daysOfTheYear) || !get(r, rule.setPositions) ||
            !get(r, rule.recurrenceEnd))
            return false;
        r.in >> rule.sourceText;
        reminder.recurrenceRules.append(std::move(rule));
    }
    if (!get(r, reminder.timeZone))
        return false;
    r.in >> reminder.attachments >> reminder.isCompleted;
    if (!get(r, reminder.completionDate))
        return false;
    qint32 priority = 0;
    r.in >> priority;
    reminder.priority = priority;
    if (!get(r, reminder.startDateComponents) || !get(r, reminder.dueDateComponents))
        return false;
    r.in >> reminder.tags;
    reminder.calendarItemIdentifier = reminder.calendarItemExternalIdentifier;
    return r.ok();
}

QByteArray checksumOf(const QByteArray &data, qsizetype length)
{
    return QCryptographicHash::hash(QByteArrayView(data.constData(), length), kChecksum);
}

} // namespace

QString IndexFile::pathFor(const QString &root)
{
    const QByteArray hash = QCryptographicHash::hash(root.toUtf8(), QCryptographicHash::Sha1);
    return Paths::cacheFolder() + QStringLiteral("/calstore-index-") +
           QString::fromLatin1(hash.toHex().left(16));
}

bool IndexFile::records(const IndexedFilePtr &file)
{
    // Events need the parsed document for their occurrences: their files are parsed at start.
    return file && file->file && file->file->isValid() && !file->kinds.events;
}

QByteArray IndexFile::serialize(const QString &root, const IndexState &state)
{
    QByteArray data;
    {
        QDataStream out(&data, QIODevice::WriteOnly);
        out.setVersion(kStreamVersion);
        out.writeRawData(kMagic.constData(), int(kMagic.size()));
        out << kVersion << root;
        QList<std::pair<QString, IndexedFilePtr>> files;
        for (const IndexedCollection &collection : state.collections) {
            for (auto it = collection.files.cbegin(); it != collection.files.cend(); ++it) {
                if (records(it.value()))
                    files.append({it.key(), it.value()});
            }
        }
        out << quint32(files.size());
        for (const auto &[path, file] : std::as_const(files)) {
            const FileStamp &s = file->stamp;
            out << path << s.modifiedNs << s.changedNs << s.size << s.inode << s.device
                << file->kinds.reminders << quint32(file->file->reminders.size());
            for (const Reminder &reminder : file->file->reminders)
                put(out, reminder);
        }
    }
    data += checksumOf(data, data.size());
    return data;
}

std::optional<QList<IndexFile::Entry>> IndexFile::parse(const QByteArray &data, const QString &root,
                                                        QString *why)
{
    const auto refuse = [why](const char *reason) {
        if (why)
            *why = QString::fromLatin1(reason);
        return std::nullopt;
    };
    if (data.size() < kMagic.size() + 4 + kChecksumSize || !data.startsWith(kMagic))
        return refuse("not an index file");
    const qsizetype payload = data.size() - kChecksumSize;
    if (checksumOf(data, payload) != data.mid(payload))
        return refuse("the checksum does not match");
    const QByteArray body = data.left(payload);
    QDataStream in(body);
    in.setVersion(kStreamVersion);
    in.skipRawData(int(kMagic.size()));
    quint32 version = 0;
    in >> version;
    if (version != kVersion)
        return refuse("another version");
    QString recordedRoot;
    in >> recordedRoot;
    if (in.status() != QDataStream::Ok || recordedRoot != root)
        return refuse("another root");
    Reader reader{in, body.size()};
    quint32 count = 0;
    if (!reader.count(&count, 40))
        return refuse("damaged");
    QList<Entry> entries;
    entries.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        auto file = std::make_shared<IndexedFile>();
        auto ics = std::make_shared<IcsFile>();
        QString path;
        quint32 reminders = 0;
        FileStamp &s = file->stamp;
        in >> path >> s.modifiedNs >> s.changedNs >> s.size >> s.inode >> s.device >>
            file->kinds.reminders;
        if (!reader.count(&reminders, 8) || !path.startsWith(root + QLatin1Char('/')))
            return refuse("damaged");
        for (quint32 r = 0; r < reminders; ++r) {
            Reminder reminder;
            if (!get(reader, reminder))
                return refuse("damaged");
            ics->reminders.append(std::move(reminder));
        }
        ics->document = std::make_shared<IcsDocument>();
        file->file = std::move(ics);
        entries.append({path, std::move(file)});
    }
    if (!in.atEnd())
        return refuse("damaged");
    return entries;
}

std::optional<QList<IndexFile::Entry>> IndexFile::load(const QString &root)
{
    const QString path = pathFor(root);
    const auto content = AtomicFile::read(path);
    if (!content)
        return std::nullopt;
    QString why;
    auto entries = parse(content->data, root, &why);
    if (!entries) {
        qCWarning(lcCalstore, "calstore: the index “%s” is not used (%s); the store is read again",
                  qPrintable(path), qPrintable(why));
        return entries;
    }
    // File times have the granularity of the kernel's clock tick: a file changed in place within
    // the tick it was read in keeps its stamp. Records of files changed shortly before the index
    // was written are therefore not trusted; those files are parsed again.
    constexpr qint64 kRacyWindowNs = 2'000'000'000;
    const qint64 trustedBefore = content->stamp.modifiedNs - kRacyWindowNs;
    entries->removeIf([trustedBefore](const Entry &entry) {
        return entry.file->stamp.modifiedNs >= trustedBefore;
    });
    return entries;
}

void IndexFile::save(const QString &root, const IndexState &state)
{
    const QString path = pathFor(root);
    if (!Paths::ensureFolder(Paths::cacheFolder()))
        return;
    const QByteArray data = serialize(root, state);
    // A fresh temporary file renamed over the old one: a reader sees one whole version, and two
    // connections writing at once leave the last complete one. It is a cache guarded by its
    // checksum, so it is not flushed to disk (a file lost in a crash is rebuilt).
    QTemporaryFile file(path + QStringLiteral(".XXXXXX.tmp"));
    file.setAutoRemove(false);
    if (!file.open() || file.write(data) != data.size() || !file.flush()) {
        qCWarning(lcCalstore, "calstore: cannot write the index “%s”: %s", qPrintable(path),
                  qPrintable(file.errorString()));
        file.remove();
        return;
    }
    file.close();
    if (::rename(QFile::encodeName(file.fileName()).constData(),
                 QFile::encodeName(path).constData()) != 0) {
        qCWarning(lcCalstore, "calstore: cannot write the index “%s”: %s", qPrintable(path),
                  qPrintable(qt_error_string(errno)));
        file.remove();
    }
}

} // namespace jv::calstore
