// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DefaultsPropertyList.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace jv::DefaultsPropertyList {

namespace {

// Seconds since 1970 that a QDateTime can hold without surprises (years 1 to 9999).
constexpr double kEarliestEpochSeconds = -62135596800.0;
constexpr double kLatestEpochSeconds = 253402300799.0;

// Shared by read() and fromCbor(), so both accept the same seconds, whole or fractional, and the
// same range.
std::optional<QVariant> dateFromEpochSeconds(const QCborValue &seconds)
{
    double value = 0;
    if (seconds.isInteger())
        value = double(seconds.toInteger());
    else if (seconds.isDouble())
        value = seconds.toDouble();
    else
        return std::nullopt;
    // NaN and infinity are refused along with dates out of range. The check comes before the
    // multiplication, so the milliseconds below always fit into a qint64.
    if (!std::isfinite(value) || value < kEarliestEpochSeconds || value > kLatestEpochSeconds)
        return std::nullopt;
    // Rounded to the nearest millisecond: 0.25 seconds become 250, and -1.5 seconds become -1500.
    const qint64 msecs = std::llround(value * 1000.0);
    // The instant is fixed in UTC first; toLocalTime() changes only how it is expressed.
    return QVariant(QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()).toLocalTime());
}

// A stored text or data is present even when empty; only an absent key reads as null.
QString nonNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// The same for bytes: QByteArray("") is empty but not null, unlike a default-constructed one.
QByteArray nonNull(const QByteArray &data)
{
    return data.isNull() ? QByteArray("") : data;
}

// Appends exactly one CBOR item for value, calling itself for the elements of containers. The
// cases before default are the canonical types; all others are converted by normalized() first.
void write(QCborStreamWriter &writer, const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        writer.append(value.toBool());
        break;
    case QMetaType::LongLong:
        writer.append(qint64(value.toLongLong()));
        break;
    case QMetaType::Double:
        writer.append(value.toDouble());
        break;
    case QMetaType::QString:
        writer.append(value.toString());
        break;
    case QMetaType::QByteArray:
        writer.append(value.toByteArray());
        break;
    case QMetaType::QDateTime:
        // A tag applies to the item written right after it, so the two appends belong together.
        // The text is in UTC with milliseconds: 10:00:00.250 at offset +02:00 is stored as
        // 08:00:00.250Z.
        writer.append(QCborKnownTags::DateTimeString);
        writer.append(value.toDateTime().toUTC().toString(Qt::ISODateWithMs));
        break;
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        // The length is announced up front, so exactly that many elements must follow. Each nested
        // write() therefore has to produce one item, whatever the element is.
        writer.startArray(quint64(list.size()));
        for (const QVariant &element : list)
            write(writer, element);
        writer.endArray();
        break;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        writer.startMap(quint64(map.size()));
        // QVariantMap iterates in ascending key order, which is the order read() expects for its
        // insertion hint.
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            writer.append(it.key());
            write(writer, it.value());
        }
        writer.endMap();
        break;
    }
    default:
        // The recursion goes one level at most for the value itself, because normalized() returns
        // one of the types handled above.
        if (auto canonical = normalized(value))
            write(writer, *canonical);
        else
            writer.appendNull();
        break;
    }
}

// Nesting beyond this is refused when decoding (stored values nest a few levels).
constexpr int kMaxDecodeDepth = 256;

// Gives access to the stored object without a copy or a conversion. The cast is unchecked, so T
// must be exactly the type that value holds; callers test the type first.
template<typename T>
const T &held(const QVariant &value)
{
    return *static_cast<const T *>(value.constData());
}

// True when the value, at every level, already has the form normalized() would give it. Empty
// containers qualify; null strings, null byte arrays and invalid dates do not.
bool isCanonical(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    case QMetaType::QString:
        return !held<QString>(value).isNull();
    case QMetaType::QByteArray:
        return !held<QByteArray>(value).isNull();
    case QMetaType::QDateTime:
        return held<QDateTime>(value).isValid();
    case QMetaType::QVariantList:
        for (const QVariant &element : held<QVariantList>(value)) {
            if (!isCanonical(element))
                return false;
        }
        return true;
    case QMetaType::QVariantMap:
        for (const QVariant &element : held<QVariantMap>(value)) {
            if (!isCanonical(element))
                return false;
        }
        return true;
    default:
        // Includes types that normalized() can convert, such as Int, Float, QStringList and
        // QVariantHash.
        return false;
    }
}

// A text or byte string, which may come in chunks.
template<typename Read>
std::optional<QVariant> readChunks(Read read)
{
    // The element type follows from the reader function passed in: QString for text, QByteArray
    // for bytes.
    auto chunk = read();
    decltype(chunk.data) whole;
    while (chunk.status == QCborStreamReader::Ok) {
        whole += chunk.data;
        chunk = read();
    }
    // Anything but a proper end, such as truncated input or invalid UTF-8, discards the chunks
    // gathered so far.
    if (chunk.status != QCborStreamReader::EndOfString)
        return std::nullopt;
    // An empty string can leave whole null, which nonNull() turns into a present, empty value.
    return QVariant(nonNull(whole));
}

// Reads one complete item and leaves the reader just behind it, which is what the container loops
// rely on. A result of nothing passes straight up through all levels, so a single bad element
// rejects the whole value.
std::optional<QVariant> read(QCborStreamReader &reader, int depth)
{
    // The outermost value has depth 0, and every container or tag adds one. This bounds the
    // recursion, so deeply nested input cannot exhaust the stack.
    if (depth > kMaxDecodeDepth || reader.lastError() != QCborError::NoError)
        return std::nullopt;
    switch (reader.type()) {
    case QCborStreamReader::UnsignedInteger: {
        const quint64 value = reader.toUnsignedInteger();
        // 2^63 - 1 is the largest number accepted. Larger ones are refused instead of wrapping to
        // negative values.
        if (value > quint64(std::numeric_limits<qint64>::max()) || !reader.next())
            return std::nullopt;
        return QVariant(qlonglong(value));
    }
    case QCborStreamReader::NegativeInteger: {
        // The magnitude; 0 stands for 2^64.
        const quint64 magnitude = quint64(reader.toNegativeInteger());
        // The lowest qint64 is -2^63, whose magnitude does not fit into a positive qint64. It is
        // returned as a constant, since negating it would overflow; a magnitude of 5 simply
        // becomes -5.
        constexpr quint64 limit = quint64(1) << 63;
        if (magnitude == 0 || magnitude > limit || !reader.next())
            return std::nullopt;
        return QVariant(qlonglong(magnitude == limit ? std::numeric_limits<qint64>::min()
                                                     : -qint64(magnitude)));
    }
    // All three float widths end up as double, the only floating-point type among the canonical
    // ones. Widening loses nothing.
    case QCborStreamReader::Float16: {
        const double value = double(float(reader.toFloat16()));
        return reader.next() ? std::optional<QVariant>(value) : std::nullopt;
    }
    case QCborStreamReader::Float: {
        const double value = double(reader.toFloat());
        return reader.next() ? std::optional<QVariant>(value) : std::nullopt;
    }
    case QCborStreamReader::Double: {
        const double value = reader.toDouble();
        return reader.next() ? std::optional<QVariant>(value) : std::nullopt;
    }
    case QCborStreamReader::SimpleType: {
        // Null, undefined and other simple values have no canonical counterpart and are refused.
        if (!reader.isBool())
            return std::nullopt;
        const bool value = reader.toBool();
        return reader.next() ? std::optional<QVariant>(value) : std::nullopt;
    }
    case QCborStreamReader::String:
        // No next() here: reading a string to its end already moves the reader to the following
        // item.
        return readChunks([&] { return reader.readString(); });
    case QCborStreamReader::ByteArray:
        return readChunks([&] { return reader.readByteArray(); });
    case QCborStreamReader::Array: {
        QVariantList list;
        if (!reader.enterContainer())
            return std::nullopt;
        while (reader.hasNext()) {
            auto element = read(reader, depth + 1);
            if (!element)
                return std::nullopt;
            list.append(std::move(*element));
        }
        // The loop can also end because of broken input, so the error is checked before the array
        // counts as complete. leaveContainer() then moves past it.
        if (reader.lastError() != QCborError::NoError || !reader.leaveContainer())
            return std::nullopt;
        return QVariant(list);
    }
    // The end position passed to insert() is only a hint: keys that arrive out of order are still
    // sorted in, and of two equal keys the later one wins.
    case QCborStreamReader::Map: {
        QVariantMap map;
        if (!reader.enterContainer())
            return std::nullopt;
        while (reader.hasNext()) {
            // QVariantMap has text keys only, so a key of another type rejects the map.
            if (!reader.isString())
                return std::nullopt;
            auto key = readChunks([&] { return reader.readString(); });
            if (!key)
                return std::nullopt;
            auto element = read(reader, depth + 1);
            if (!element)
                return std::nullopt;
            // Written in key order, so each key goes at the end.
            map.insert(map.cend(), held<QString>(*key), std::move(*element));
        }
        if (reader.lastError() != QCborError::NoError || !reader.leaveContainer())
            return std::nullopt;
        return QVariant(map);
    }
    case QCborStreamReader::Tag: {
        const QCborTag tag = reader.toTag();
        // Steps from the tag to the item it describes.
        if (!reader.next())
            return std::nullopt;
        if (tag == QCborTag(QCborKnownTags::DateTimeString)) {
            if (!reader.isString())
                return std::nullopt;
            const auto text = readChunks([&] { return reader.readString(); });
            if (!text)
                return std::nullopt;
            const QDateTime date = QDateTime::fromString(held<QString>(*text), Qt::ISODateWithMs);
            if (!date.isValid())
                return std::nullopt;
            return QVariant(date.toLocalTime());
        }
        if (tag == QCborTag(QCborKnownTags::UnixTime_t)) {
            // Reading the content one level deeper makes a chain of tags count towards the depth
            // limit.
            const auto seconds = read(reader, depth + 1);
            if (!seconds)
                return std::nullopt;
            if (seconds->metaType().id() == QMetaType::LongLong)
                return dateFromEpochSeconds(QCborValue(qint64(seconds->toLongLong())));
            if (seconds->metaType().id() == QMetaType::Double)
                return dateFromEpochSeconds(QCborValue(seconds->toDouble()));
        }
        // Reached for unknown tags and for an epoch tag whose content is not a number.
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

QByteArray encode(const QVariant &value)
{
    QByteArray bytes;
    QCborStreamWriter writer(&bytes);
    write(writer, value);
    return bytes;
}

std::optional<QVariant> decode(const QByteArray &data)
{
    QCborStreamReader reader(data);
    auto value = read(reader, 0);
    // The value must fill the data exactly. The bytes 01 02 hold two items: the first reads as 1
    // and ends at offset 1 of 2, so the result is nothing.
    if (!value || reader.lastError() != QCborError::NoError ||
        reader.currentOffset() != data.size())
        return std::nullopt;
    return value;
}

// Converts a value to the small set of types that survive storage, or returns nothing if any part
// of it cannot be represented.
std::optional<QVariant> normalized(const QVariant &value)
{
    // Values already in canonical form come back as they are, without rebuilding their containers.
    if (isCanonical(value))
        return value;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return QVariant(value.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return QVariant(qlonglong(value.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong unsignedValue = value.toULongLong();
        // Numbers beyond the qint64 range become doubles and may lose precision:
        // 18446744073709551615 turns into 18446744073709551616.0.
        if (unsignedValue > qulonglong(std::numeric_limits<qint64>::max()))
            return QVariant(double(unsignedValue));
        return QVariant(qlonglong(unsignedValue));
    }
    case QMetaType::Float:
    case QMetaType::Double:
        return QVariant(value.toDouble());
    case QMetaType::QString:
        return QVariant(nonNull(value.toString()));
    case QMetaType::QByteArray:
        return QVariant(nonNull(value.toByteArray()));
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        if (!date.isValid())
            return std::nullopt;
        return QVariant(date);
    }
    // The list loses its own type here: after storing and reading back it is a QVariantList of
    // strings.
    case QMetaType::QStringList: {
        QVariantList list;
        const QStringList strings = value.toStringList();
        list.reserve(strings.size());
        for (const QString &string : strings)
            list.append(nonNull(string));
        return QVariant(list);
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        const QVariantList source = value.toList();
        list.reserve(source.size());
        for (const QVariant &element : source) {
            auto normalizedElement = normalized(element);
            // One element that cannot be represented rejects the whole list; it is not dropped
            // silently, which would shift the others.
            if (!normalizedElement)
                return std::nullopt;
            list.append(std::move(*normalizedElement));
        }
        return QVariant(list);
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap map;
        if (value.metaType().id() == QMetaType::QVariantMap) {
            const QVariantMap source = value.toMap();
            for (auto it = source.cbegin(); it != source.cend(); ++it) {
                auto normalizedElement = normalized(it.value());
                if (!normalizedElement)
                    return std::nullopt;
                map.insert(it.key(), std::move(*normalizedElement));
            }
        } else {
            // A hash has no stable order; copying it into a QVariantMap sorts the keys, so equal
            // contents encode alike.
            const QVariantHash source = value.toHash();
            for (auto it = source.cbegin(); it != source.cend(); ++it) {
                auto normalizedElement = normalized(it.value());
                if (!normalizedElement)
                    return std::nullopt;
                map.insert(it.key(), std::move(*normalizedElement));
            }
        }
        return QVariant(map);
    }
    // An invalid QVariant also ends up here.
    default:
        return std::nullopt;
    }
}

// Builds a CBOR value tree where write() streams bytes, with the same choice of canonical types.
QCborValue toCbor(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return QCborValue(value.toBool());
    case QMetaType::LongLong:
        return QCborValue(qint64(value.toLongLong()));
    case QMetaType::Double:
        return QCborValue(value.toDouble());
    case QMetaType::QString:
        return QCborValue(value.toString());
    case QMetaType::QByteArray:
        return QCborValue(value.toByteArray());
    case QMetaType::QDateTime:
        // Converted to UTC as in write(), so the result does not depend on the local time zone.
        return QCborValue(value.toDateTime().toUTC());
    case QMetaType::QVariantList: {
        QCborArray array;
        for (const QVariant &element : value.toList())
            array.append(toCbor(element));
        return array;
    }
    case QMetaType::QVariantMap: {
        QCborMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.cbegin(); it != source.cend(); ++it)
            map.insert(it.key(), toCbor(it.value()));
        return map;
    }
    default:
        // Not canonical; normalized() first.
        if (auto canonical = normalized(value))
            return toCbor(*canonical);
        // A default QCborValue is undefined, which fromCbor() refuses.
        return QCborValue();
    }
}

// The counterpart of read() for a tree that is already parsed. It produces the same canonical
// types and likewise gives up on the whole value when one part does not fit.
std::optional<QVariant> fromCbor(const QCborValue &value)
{
    switch (value.type()) {
    case QCborValue::Integer:
        return QVariant(qlonglong(value.toInteger()));
    case QCborValue::Double:
        return QVariant(value.toDouble());
    case QCborValue::True:
        return QVariant(true);
    case QCborValue::False:
        return QVariant(false);
    case QCborValue::String:
        return QVariant(nonNull(value.toString()));
    case QCborValue::ByteArray:
        return QVariant(nonNull(value.toByteArray()));
    case QCborValue::DateTime: {
        const QDateTime date = value.toDateTime();
        if (!date.isValid())
            return std::nullopt;
        // Dates come back in local time, as they do from read().
        return QVariant(date.toLocalTime());
    }
    case QCborValue::Tag:
        // Of the items that still carry a plain tag, only seconds since 1970 are understood.
        if (value.tag() == QCborTag(QCborKnownTags::UnixTime_t))
            return dateFromEpochSeconds(value.taggedValue());
        return std::nullopt;
    case QCborValue::Array: {
        const QCborArray array = value.toArray();
        QVariantList list;
        list.reserve(array.size());
        for (const QCborValue &element : array) {
            auto converted = fromCbor(element);
            if (!converted)
                return std::nullopt;
            list.append(std::move(*converted));
        }
        return QVariant(list);
    }
    case QCborValue::Map: {
        const QCborMap map = value.toMap();
        QVariantMap result;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!it.key().isString())
                return std::nullopt;
            auto converted = fromCbor(it.value());
            if (!converted)
                return std::nullopt;
            // Inserted by key, so the result is sorted whatever order the CBOR map had.
            result.insert(it.key().toString(), std::move(*converted));
        }
        return QVariant(result);
    }
    // Null, undefined and the remaining simple types have no canonical form.
    default:
        return std::nullopt;
    }
}

} // namespace jv::DefaultsPropertyList
