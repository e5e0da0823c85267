// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/KeyedArchive.h"

#include "platform/DateConversion.h"
#include "platform/DefaultsPropertyList.h"
#include "platform/ParallelParts.h"

#include <QCborArray>
#include <QCborMap>

#include <limits>
#include <vector>

namespace jv {

namespace {

// CBOR tag 27: a serialised object, [type name, constructor arguments].
constexpr QCborTag kRecordTag = QCborTag(27);

// Walks the whole input without recursion before anything is built from it: well-formed CBOR,
// one top-level item and nothing after it, containers no deeper than the limit, no tag on a tag.
// `starts` (when given) gets where each item of the top-level container starts, then the end.
KeyedArchiveRefusal scan(const QByteArray &data, int maxDepth, QList<qsizetype> *starts = nullptr)
{
    QCborStreamReader reader(data);
    // Counts the containers entered and not yet left; 0 is the top level, where exactly one item
    // is accepted.
    int depth = 0;
    // Set between a tag and the item it applies to. The pair counts as one item, so a second tag
    // or the end of a container is refused while this is set.
    bool afterTag = false;
    for (;;) {
        if (reader.lastError() != QCborError::NoError)
            return KeyedArchiveRefusal::Malformed;
        // Offsets are taken before the tag of a tagged item, so each slice between two of them
        // begins with the tag that readRecord expects. The item after a tag is passed over here,
        // and so is the end of the container.
        if (starts && depth == 1 && !afterTag && reader.hasNext())
            starts->append(reader.currentOffset());
        // The end of a container is handled before any look at the current item, since there is
        // none. Leaving the outermost container ends the walk.
        if (depth > 0 && !reader.hasNext()) {
            if (afterTag || !reader.leaveContainer())
                return KeyedArchiveRefusal::Malformed;
            if (--depth == 0)
                break;
            continue;
        }
        if (reader.isTag()) {
            if (afterTag || !reader.next())
                return KeyedArchiveRefusal::Malformed;
            afterTag = true;
            continue;
        }
        afterTag = false;
        if (reader.isContainer()) {
            // The limit itself is still allowed: with maxDepth 2 an array in an array passes, and
            // a third level is refused before it is entered.
            if (++depth > maxDepth)
                return KeyedArchiveRefusal::TooDeep;
            if (!reader.enterContainer())
                return KeyedArchiveRefusal::Malformed;
            continue;
        }
        if (reader.isInvalid() || !reader.next())
            return KeyedArchiveRefusal::Malformed;
        // A scalar at the top level is the whole input, so there is nothing more to walk.
        if (depth == 0)
            break;
    }
    // An offset short of the size means bytes follow the single top-level item.
    if (reader.lastError() != QCborError::NoError || reader.currentOffset() != data.size())
        return KeyedArchiveRefusal::Malformed;
    // The closing entry gives the last item an end as well: n items yield n + 1 offsets, and item
    // i spans starts[i] to starts[i + 1].
    if (starts)
        starts->append(data.size());
    return KeyedArchiveRefusal::None;
}

// The size is compared first, so input that is too large is not scanned at all. The reason is
// written on success too, as None, which clears whatever the caller's variable held; later steps
// overwrite it through refuse().
bool check(const QByteArray &data, const KeyedArchiveLimits &limits, KeyedArchiveRefusal *refusal,
           QList<qsizetype> *starts = nullptr)
{
    const KeyedArchiveRefusal reason = data.size() > limits.maxBytes
                                           ? KeyedArchiveRefusal::TooLarge
                                           : scan(data, limits.maxDepth, starts);
    if (refusal)
        *refusal = reason;
    return reason == KeyedArchiveRefusal::None;
}

void refuse(KeyedArchiveRefusal *refusal, KeyedArchiveRefusal reason)
{
    if (refusal)
        *refusal = reason;
}

// Wraps everything that is not a plain scalar. Arrays convert to QCborValue on the way in, so the
// variant's type is QCborValue and never QCborArray, and the switch in toCbor() needs no other
// case.
QVariant complex(const QCborValue &value)
{
    return QVariant::fromValue(value);
}

// A held value (see KeyedUnarchiver::Values) as CBOR.
QCborValue toCbor(const QVariant &held)
{
    switch (held.metaType().id()) {
    case QMetaType::Bool:
        return QCborValue(held.toBool());
    case QMetaType::LongLong:
        return QCborValue(qint64(held.toLongLong()));
    case QMetaType::Double:
        return QCborValue(held.toDouble());
    case QMetaType::QString:
        return QCborValue(held.toString());
    case QMetaType::QByteArray:
        return QCborValue(held.toByteArray());
    case QMetaType::QCborValue:
        return held.value<QCborValue>();
    default:
        // An invalid variant ends here and becomes undefined, which the type tests of the decode
        // methods turn away.
        return QCborValue();
    }
}

// The counterpart of toCbor() for values taken out of a QCborValue. Null, dates, arrays, maps and
// tagged values stay wrapped as they are.
QVariant toHeld(const QCborValue &value)
{
    switch (value.type()) {
    case QCborValue::Integer:
        return QVariant(qlonglong(value.toInteger()));
    case QCborValue::Double:
        return QVariant(value.toDouble());
    case QCborValue::True:
    case QCborValue::False:
        return QVariant(value.toBool());
    case QCborValue::String:
        return QVariant(value.toString());
    case QCborValue::ByteArray:
        return QVariant(value.toByteArray());
    default:
        return complex(value);
    }
}

void writeHeld(QCborStreamWriter &writer, const QVariant &held)
{
    switch (held.metaType().id()) {
    case QMetaType::Bool:
        writer.append(held.toBool());
        break;
    case QMetaType::LongLong:
        writer.append(qint64(held.toLongLong()));
        break;
    case QMetaType::Double:
        writer.append(held.toDouble());
        break;
    case QMetaType::QString:
        writer.append(held.toString());
        break;
    case QMetaType::QByteArray:
        writer.append(held.toByteArray());
        break;
    default:
        // The wrapped values are written by QCborValue itself; the scalars above go to the stream
        // without a temporary QCborValue.
        toCbor(held).toCbor(writer);
        break;
    }
}

// Joins the chunks of a text or byte string; the type of the result follows from the reading
// function passed in. Reading has to go on until EndOfString, because only then does the reader
// stand on the next item. Any other final status is an error and gives nothing.
template<typename Read>
std::optional<QVariant> readChunks(Read read)
{
    auto chunk = read();
    decltype(chunk.data) whole;
    while (chunk.status == QCborStreamReader::Ok) {
        whole += chunk.data;
        chunk = read();
    }
    if (chunk.status != QCborStreamReader::EndOfString)
        return std::nullopt;
    return QVariant(whole);
}

// One value from the stream: the common scalars read directly, anything else as a QCborValue.
std::optional<QVariant> readHeld(QCborStreamReader &reader)
{
    constexpr quint64 maxMagnitude = quint64(std::numeric_limits<qint64>::max());
    // Stays empty when a case below does not take the item. The reader has then not moved, so the
    // fallback after the switch reads that same item.
    std::optional<QVariant> value;
    switch (reader.type()) {
    case QCborStreamReader::UnsignedInteger:
        // Larger unsigned values do not fit qlonglong and are left to the fallback.
        if (reader.toUnsignedInteger() <= maxMagnitude) {
            value = QVariant(qlonglong(reader.toUnsignedInteger()));
            reader.next();
        }
        break;
    case QCborStreamReader::NegativeInteger:
        // The magnitude of -1 - n is n + 1; 0 stands for 2^64.
        if (const quint64 magnitude = quint64(reader.toNegativeInteger());
            magnitude != 0 && magnitude <= maxMagnitude) {
            // For -5 the magnitude is 5 and the result -5. The magnitude 2^63 is one above
            // maxMagnitude, so the lowest 64-bit value takes the fallback and the cast to qint64
            // here cannot overflow.
            value = QVariant(qlonglong(-qint64(magnitude)));
            reader.next();
        }
        break;
    case QCborStreamReader::Double:
        value = QVariant(reader.toDouble());
        reader.next();
        break;
    case QCborStreamReader::SimpleType:
        // Null, undefined and other simple values are not taken here and end up wrapped as a
        // QCborValue.
        if (reader.isBool()) {
            value = QVariant(reader.toBool());
            reader.next();
        }
        break;
    case QCborStreamReader::String:
        return readChunks([&] { return reader.readString(); });
    case QCborStreamReader::ByteArray:
        return readChunks([&] { return reader.readByteArray(); });
    default:
        break;
    }
    // This builds a nested value completely in memory. The scan that ran before has already
    // limited how deep it can go.
    if (!value)
        value = complex(QCborValue::fromCbor(reader));
    if (reader.lastError() != QCborError::NoError)
        return std::nullopt;
    return value;
}

} // namespace

// ---- KeyedArchiver

KeyedArchiver::KeyedArchiver(const QString &className)
    : m_className(className)
{}

// Values stay in the order in which their keys were first used, with the index giving each key's
// position. Encoding a, b and then a again leaves a in front with its new value, so no key is
// written twice.
void KeyedArchiver::insert(const QString &key, QVariant value)
{
    const auto existing = m_index.constFind(key);
    if (existing != m_index.cend()) {
        m_values[*existing].second = std::move(value);
        return;
    }
    // The size before the append is the position the new entry is about to take; the two
    // statements depend on this order.
    m_index.insert(key, m_values.size());
    m_values.append({key, std::move(value)});
}

void KeyedArchiver::encodeBool(const QString &key, bool value)
{
    insert(key, QVariant(value));
}

void KeyedArchiver::encodeInt64(const QString &key, qint64 value)
{
    insert(key, QVariant(qlonglong(value)));
}

void KeyedArchiver::encodeDouble(const QString &key, double value)
{
    insert(key, QVariant(value));
}

void KeyedArchiver::encodeString(const QString &key, const QString &value)
{
    insert(key, QVariant(value));
}

void KeyedArchiver::encodeBytes(const QString &key, const QByteArray &value)
{
    insert(key, QVariant(value));
}

// An invalid date is stored as null, so the key exists but decodeDate() yields nothing for it.
void KeyedArchiver::encodeDate(const QString &key, const QDateTime &value)
{
    if (!value.isValid())
        encodeNull(key);
    else
        insert(key, complex(QCborValue(value.toUTC())));
}

// 0 stands for no date here and is written as null. It therefore comes back from
// decodeReferenceDate() as nothing, not as 0.
void KeyedArchiver::encodeReferenceDate(const QString &key, qint64 referenceSeconds)
{
    if (referenceSeconds == 0)
        encodeNull(key);
    else
        encodeDate(key, fromReferenceSeconds(referenceSeconds));
}

void KeyedArchiver::encodeNull(const QString &key)
{
    insert(key, complex(QCborValue(nullptr)));
}

void KeyedArchiver::encodeStringArray(const QString &key, const QStringList &value)
{
    insert(key, complex(QCborArray::fromStringList(value)));
}

void KeyedArchiver::encodeInt64Array(const QString &key, const QList<qint64> &value)
{
    QCborArray array;
    for (qint64 number : value)
        array.append(number);
    insert(key, complex(array));
}

// On false the archiver is unchanged, and a value stored earlier under the same key remains.
bool KeyedArchiver::encodePropertyList(const QString &key, const QVariant &value)
{
    const auto canonical = DefaultsPropertyList::normalized(value);
    if (!canonical)
        return false;
    insert(key, complex(DefaultsPropertyList::toCbor(*canonical)));
    return true;
}

// Takes the record's contents as they are now; values added to it afterwards do not appear in this
// archive.
void KeyedArchiver::encodeRecord(const QString &key, const KeyedArchiver &record)
{
    insert(key, complex(record.toCborValue()));
}

void KeyedArchiver::encodeRecordArray(const QString &key, const QList<KeyedArchiver> &records)
{
    QCborArray array;
    for (const KeyedArchiver &record : records)
        array.append(record.toCborValue());
    insert(key, complex(array));
}

// Builds the nested form of a record, with the same layout that writeTo() streams: the tag around
// an array of class name and map. A change to one has to be made in the other, as readers accept a
// single layout.
QCborValue KeyedArchiver::toCborValue() const
{
    QCborMap values;
    for (const auto &[key, value] : m_values)
        values.insert(key, toCbor(value));
    return QCborValue(kRecordTag, QCborArray{m_className, values});
}

void KeyedArchiver::writeTo(QCborStreamWriter &writer) const
{
    // Streamed rather than built as a QCborMap, whose insertions search every key before them.
    writer.append(kRecordTag);
    // The lengths are announced up front, so exactly two items have to follow: the class name and
    // the map.
    writer.startArray(2);
    writer.append(m_className);
    // The announced number of pairs holds because every entry of m_values is written as one key
    // and one value.
    writer.startMap(quint64(m_values.size()));
    for (const auto &[key, value] : m_values) {
        writer.append(key);
        writeHeld(writer, value);
    }
    writer.endMap();
    writer.endArray();
}

QByteArray KeyedArchiver::encodedData() const
{
    QByteArray data;
    QCborStreamWriter writer(&data);
    writeTo(writer);
    return data;
}

// The outer array carries no tag or class name of its own, only the records one after another.
// openArray() reads this form, while open() expects a single tagged record.
QByteArray KeyedArchiver::archiveArray(const QList<KeyedArchiver> &records)
{
    QByteArray data;
    QCborStreamWriter writer(&data);
    writer.startArray(quint64(records.size()));
    for (const KeyedArchiver &record : records)
        record.writeTo(writer);
    writer.endArray();
    return data;
}

// ---- KeyedUnarchiver

KeyedUnarchiver::KeyedUnarchiver(QString className, Values values)
    : m_className(std::move(className))
    , m_values(std::move(values))
{}

// Reads a record that already exists as a QCborValue, which is how nested records are held. Keys
// that are not text are skipped rather than refused, the same as in readRecord().
std::optional<KeyedUnarchiver> KeyedUnarchiver::recordFrom(const QCborValue &value)
{
    if (!value.isTag() || value.tag() != kRecordTag)
        return std::nullopt;
    const QCborValue content = value.taggedValue();
    if (!content.isArray())
        return std::nullopt;
    const QCborArray parts = content.toArray();
    // The size is tested first, so that both elements are known to exist.
    if (parts.size() != 2 || !parts.at(0).isString() || !parts.at(1).isMap())
        return std::nullopt;
    const QCborMap map = parts.at(1).toMap();
    Values values;
    values.reserve(map.size());
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // The first of two equal keys counts.
        if (it.key().isString() && !values.contains(it.key().toString()))
            values.insert(it.key().toString(), toHeld(it.value()));
    }
    return KeyedUnarchiver(parts.at(0).toString(), std::move(values));
}

// A record straight from the stream, so that a large array of records never exists as one
// QCborValue. The input was scanned already; anything unexpected is not an archive.
std::optional<KeyedUnarchiver> KeyedUnarchiver::readRecord(QCborStreamReader &reader)
{
    // The call to next() steps from the tag to the array it applies to. The order of the tests
    // matters, as each one looks at the item the step before it reached.
    if (!reader.isTag() || reader.toTag() != kRecordTag || !reader.next())
        return std::nullopt;
    if (!reader.isArray() || !reader.enterContainer() || !reader.isString())
        return std::nullopt;
    const auto className = readChunks([&] { return reader.readString(); });
    if (!className || !reader.hasNext() || !reader.isMap() || !reader.enterContainer())
        return std::nullopt;
    Values values;
    while (reader.hasNext()) {
        // A key of any type is read in full together with its value, to keep the reader in step
        // with the pairs; the pair is dropped further down if the key is not text.
        const auto key = readHeld(reader);
        if (!key || !reader.hasNext())
            return std::nullopt;
        auto value = readHeld(reader);
        if (!value)
            return std::nullopt;
        // The first of two equal keys wins here too, so a record reads the same from the stream as
        // from a QCborValue.
        if (key->metaType().id() == QMetaType::QString && !values.contains(key->toString()))
            values.insert(key->toString(), std::move(*value));
    }
    // Leaves the map, makes sure that the array has no third element, then leaves the array.
    if (!reader.leaveContainer() || reader.hasNext() || !reader.leaveContainer() ||
        reader.lastError() != QCborError::NoError)
        return std::nullopt;
    return KeyedUnarchiver(className->toString(), std::move(values));
}

std::optional<KeyedUnarchiver> KeyedUnarchiver::open(const QByteArray &data,
                                                     const QSet<QString> &allowedClasses,
                                                     const KeyedArchiveLimits &limits,
                                                     KeyedArchiveRefusal *refusal)
{
    // The scan comes before readRecord(), which relies on the nesting having been limited.
    if (!check(data, limits, refusal))
        return std::nullopt;
    QCborStreamReader reader(data);
    auto record = readRecord(reader);
    if (!record) {
        refuse(refusal, KeyedArchiveRefusal::NotAnArchive);
        return std::nullopt;
    }
    // Only the class of the outer record is compared with this set. Nested records are checked
    // when they are taken out, against the class name given to decodeRecord() or
    // decodeRecordArray().
    if (!allowedClasses.contains(record->className())) {
        refuse(refusal, KeyedArchiveRefusal::ClassNotAllowed);
        return std::nullopt;
    }
    return record;
}

std::optional<QList<KeyedUnarchiver>>
KeyedUnarchiver::openArray(const QByteArray &data, const QSet<QString> &allowedClasses,
                           const KeyedArchiveLimits &limits, KeyedArchiveRefusal *refusal)
{
    // Where each record starts comes with the check: thousands of records (a few megabytes)
    // can then be read in parts side by side, as reading one is tens of small allocations.
    QList<qsizetype> starts;
    if (!check(data, limits, refusal, &starts))
        return std::nullopt;
    QCborStreamReader reader(data);
    // Has to come before the offsets are used: for a map at the top level they would mark keys and
    // values separately.
    if (!reader.isArray()) {
        refuse(refusal, KeyedArchiveRefusal::NotAnArchive);
        return std::nullopt;
    }
    // There is one offset more than there are records, so this holds from kLeastRecordsInParts
    // records on.
    if (limits.readInParts && starts.size() > kLeastRecordsInParts)
        return openArrayInParts(data, starts, allowedClasses, refusal);
    if (!reader.enterContainer()) {
        refuse(refusal, KeyedArchiveRefusal::NotAnArchive);
        return std::nullopt;
    }
    QList<KeyedUnarchiver> records;
    while (reader.hasNext()) {
        auto record = readRecord(reader);
        if (!record) {
            refuse(refusal, KeyedArchiveRefusal::NotAnArchive);
            return std::nullopt;
        }
        if (!allowedClasses.contains(record->className())) {
            refuse(refusal, KeyedArchiveRefusal::ClassNotAllowed);
            return std::nullopt;
        }
        records.append(std::move(*record));
    }
    return records;
}

std::optional<QList<KeyedUnarchiver>>
KeyedUnarchiver::openArrayInParts(const QByteArray &data, const QList<qsizetype> &starts,
                                  const QSet<QString> &allowedClasses, KeyedArchiveRefusal *refusal)
{
    // The result of one part. Each call of the lambda writes only to the Part of its own index, so
    // the parts share no state that would need a lock.
    struct Part
    {
        QList<KeyedUnarchiver> records;
        // The first record this part could not take, and why.
        qsizetype failedAt = -1;
        KeyedArchiveRefusal failure = KeyedArchiveRefusal::NotAnArchive;
    };
    // The last offset is the end of the data and not a record.
    const qsizetype count = starts.size() - 1;
    constexpr qsizetype kLeastPerPart = 128;
    constexpr int kMostParts = 4;
    // Sized before the run and from the same three values that run() gets, because the index
    // passed to the lambda selects an element and the vector must not grow meanwhile.
    std::vector<Part> parts(
        static_cast<size_t>(ParallelParts::partsFor(count, kLeastPerPart, kMostParts)));
    ParallelParts::run(
        count, kLeastPerPart, kMostParts, [&](int index, qsizetype begin, qsizetype end) {
            Part &part = parts[size_t(index)];
            part.records.reserve(end - begin);
            for (qsizetype i = begin; i < end; ++i) {
                // The slice refers to the bytes of data without copying them, so data has to
                // outlive the reading. With offsets 1, 41, 90 and 130, record 1 is the 49 bytes
                // from 41 up to 90.
                QCborStreamReader reader(QByteArray::fromRawData(data.constData() + starts.at(i),
                                                                 starts.at(i + 1) - starts.at(i)));
                std::optional<KeyedUnarchiver> record = readRecord(reader);
                if (!record) {
                    part.failedAt = i;
                    // The part stops at its first failure; later records in it could not change
                    // the outcome.
                    return;
                }
                if (!allowedClasses.contains(record->className())) {
                    part.failedAt = i;
                    part.failure = KeyedArchiveRefusal::ClassNotAllowed;
                    return;
                }
                part.records.append(std::move(*record));
            }
        });
    // As the reading in one go would: refused for the first record that cannot be taken.
    const Part *failed = nullptr;
    // The lowest record number decides. If one part fails at record 90 as NotAnArchive and another
    // at 200 as ClassNotAllowed, the caller is told NotAnArchive.
    for (const Part &part : parts) {
        if (part.failedAt >= 0 && (!failed || part.failedAt < failed->failedAt))
            failed = &part;
    }
    if (failed) {
        refuse(refusal, failed->failure);
        return std::nullopt;
    }
    QList<KeyedUnarchiver> records;
    records.reserve(count);
    // Joined in the order of the part indexes, which is what keeps the records in sequence.
    for (Part &part : parts) {
        for (KeyedUnarchiver &record : part.records)
            records.append(std::move(record));
    }
    return records;
}

// Brings a held value back to CBOR form, so that the decode methods for dates, arrays, maps and
// records can test its type in one way, whether it is held as a scalar or wrapped.
QCborValue KeyedUnarchiver::cborOf(const QString &key) const
{
    return toCbor(valueOf(key));
}

bool KeyedUnarchiver::contains(const QString &key) const
{
    return m_values.contains(key);
}

bool KeyedUnarchiver::isNull(const QString &key) const
{
    const QVariant held = valueOf(key);
    // Only an explicit null counts; undefined does not.
    return held.metaType().id() == QMetaType::QCborValue && held.value<QCborValue>().isNull();
}

// The held type has to match exactly: an integer 1 is not accepted as true.
std::optional<bool> KeyedUnarchiver::decodeBool(const QString &key) const
{
    const QVariant held = valueOf(key);
    if (held.metaType().id() != QMetaType::Bool)
        return std::nullopt;
    return held.toBool();
}

// A double is refused even when it has no fraction, so 3.0 yields nothing.
std::optional<qint64> KeyedUnarchiver::decodeInt64(const QString &key) const
{
    const QVariant held = valueOf(key);
    if (held.metaType().id() != QMetaType::LongLong)
        return std::nullopt;
    return held.toLongLong();
}

std::optional<double> KeyedUnarchiver::decodeDouble(const QString &key) const
{
    const QVariant held = valueOf(key);
    if (held.metaType().id() == QMetaType::Double)
        return held.toDouble();
    // Integers are accepted as doubles, but above 2^53 the conversion can round: 9007199254740993
    // becomes 9007199254740992.
    if (held.metaType().id() == QMetaType::LongLong)
        return double(held.toLongLong());
    return std::nullopt;
}

std::optional<QString> KeyedUnarchiver::decodeString(const QString &key) const
{
    const QVariant held = valueOf(key);
    if (held.metaType().id() != QMetaType::QString)
        return std::nullopt;
    return held.toString();
}

std::optional<QByteArray> KeyedUnarchiver::decodeBytes(const QString &key) const
{
    const QVariant held = valueOf(key);
    if (held.metaType().id() != QMetaType::QByteArray)
        return std::nullopt;
    return held.toByteArray();
}

std::optional<QDateTime> KeyedUnarchiver::decodeDate(const QString &key) const
{
    const QCborValue value = cborOf(key);
    // Scalars, plain arrays and maps are turned away before the conversion.
    if (!value.isDateTime() && !value.isTag())
        return std::nullopt;
    const auto date = DefaultsPropertyList::fromCbor(value);
    // The conversion accepts other property-list types as well, so its result has to be confirmed
    // as a date. The date comes back in local time, although encodeDate() wrote it in UTC; the
    // instant is the same.
    if (!date || date->metaType().id() != QMetaType::QDateTime)
        return std::nullopt;
    return date->toDateTime();
}

// Nothing comes back for a null, which is also how encodeReferenceDate() stores 0.
std::optional<qint64> KeyedUnarchiver::decodeReferenceDate(const QString &key) const
{
    const auto date = decodeDate(key);
    if (!date)
        return std::nullopt;
    return toReferenceSeconds(*date);
}

// All or nothing: one element that is not text discards the whole list. An empty array is a valid,
// empty list and differs from nothing.
std::optional<QStringList> KeyedUnarchiver::decodeStringArray(const QString &key) const
{
    const QCborValue value = cborOf(key);
    if (!value.isArray())
        return std::nullopt;
    QStringList strings;
    const QCborArray array = value.toArray();
    strings.reserve(array.size());
    for (const QCborValue &element : array) {
        if (!element.isString())
            return std::nullopt;
        strings.append(element.toString());
    }
    return strings;
}

std::optional<QList<qint64>> KeyedUnarchiver::decodeInt64Array(const QString &key) const
{
    const QCborValue value = cborOf(key);
    if (!value.isArray())
        return std::nullopt;
    QList<qint64> numbers;
    const QCborArray array = value.toArray();
    numbers.reserve(array.size());
    for (const QCborValue &element : array) {
        // Doubles among the elements are refused, in line with decodeInt64().
        if (!element.isInteger())
            return std::nullopt;
        numbers.append(element.toInteger());
    }
    return numbers;
}

std::optional<QVariant> KeyedUnarchiver::decodePropertyList(const QString &key) const
{
    return DefaultsPropertyList::fromCbor(cborOf(key));
}

std::optional<QVariantMap> KeyedUnarchiver::decodeDictionary(const QString &key) const
{
    const QCborValue value = cborOf(key);
    // fromCbor() would also accept a scalar or an array, so the map is required beforehand;
    // toMap() below then has a dictionary to return.
    if (!value.isMap())
        return std::nullopt;
    const auto dictionary = DefaultsPropertyList::fromCbor(value);
    if (!dictionary)
        return std::nullopt;
    return dictionary->toMap();
}

std::optional<QList<QVariantMap>> KeyedUnarchiver::decodeDictionaryArray(const QString &key) const
{
    const QCborValue value = cborOf(key);
    if (!value.isArray())
        return std::nullopt;
    QList<QVariantMap> dictionaries;
    const QCborArray array = value.toArray();
    dictionaries.reserve(array.size());
    for (const QCborValue &element : array) {
        if (!element.isMap())
            return std::nullopt;
        // Each element is converted on its own, and a single null or a key that is not text inside
        // one of them discards the entire array.
        const auto dictionary = DefaultsPropertyList::fromCbor(element);
        if (!dictionary)
            return std::nullopt;
        dictionaries.append(dictionary->toMap());
    }
    return dictionaries;
}

// The class name has to be equal to the one asked for. A missing key, a value that is not a record
// and a record of another class all give nothing and cannot be told apart from the result.
std::optional<KeyedUnarchiver> KeyedUnarchiver::decodeRecord(const QString &key,
                                                             const QString &className) const
{
    auto record = recordFrom(cborOf(key));
    if (!record || record->className() != className)
        return std::nullopt;
    return record;
}

std::optional<QList<KeyedUnarchiver>>
KeyedUnarchiver::decodeRecordArray(const QString &key, const QString &className) const
{
    const QCborValue value = cborOf(key);
    if (!value.isArray())
        return std::nullopt;
    QList<KeyedUnarchiver> records;
    const QCborArray array = value.toArray();
    records.reserve(array.size());
    for (const QCborValue &element : array) {
        auto record = recordFrom(element);
        // One element of another class, or one that is no record, refuses the whole array, so
        // callers never receive a shortened list.
        if (!record || record->className() != className)
            return std::nullopt;
        records.append(std::move(*record));
    }
    return records;
}

} // namespace jv
