// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/ParallelParts.h"

#include <QByteArray>
#include <QCborStreamReader>
#include <QCborStreamWriter>
#include <QCborValue>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <concepts>
#include <optional>
#include <type_traits>

namespace jv {

// A keyed archive holds one record, or an array of records, as CBOR. A record is a class name
// with values by key: bool, 64-bit integer, double, text, data, date, null (a missing optional),
// nested records, arrays and property lists (DefaultsPropertyList.h). On the wire a record is
// CBOR tag 27 ("serialised object") around [class name, map of values].
//
// Archives travel between processes and through the clipboard, so reading trusts nothing: input
// that is too large, too deeply nested or malformed is refused, only the class names the caller
// allows come out, and a missing or wrongly typed value reads as absent.
//
// A record type T takes part by providing
//     static constexpr const char *archiveClassName = "JVItem";
//     void encode(KeyedArchiver &archiver) const;
//     static T decode(const KeyedUnarchiver &unarchiver); // never fails

class KeyedArchiver;
class KeyedUnarchiver;

template<typename T>
concept ArchivableRecord = requires(const T &record, KeyedArchiver &archiver,
                                    const KeyedUnarchiver &unarchiver)
{
    {
        T::archiveClassName
        } -> std::convertible_to<const char *>;
    record.encode(archiver);
    {
        T::decode(unarchiver)
        } -> std::same_as<T>;
};

class KeyedArchiver
{
public:
    explicit KeyedArchiver(const QString &className);

    QString className() const { return m_className; }

    void encodeBool(const QString &key, bool value);
    void encodeInt64(const QString &key, qint64 value);
    void encodeDouble(const QString &key, double value);
    void encodeString(const QString &key, const QString &value);
    void encodeBytes(const QString &key, const QByteArray &value);
    // An invalid date is written as null.
    void encodeDate(const QString &key, const QDateTime &value);
    // A record date (seconds since 2001-01-01 UTC) as a date; 0, no date, is written as null.
    void encodeReferenceDate(const QString &key, qint64 referenceSeconds);
    void encodeNull(const QString &key);
    void encodeStringArray(const QString &key, const QStringList &value);
    void encodeInt64Array(const QString &key, const QList<qint64> &value);
    // False, and nothing written, when value is not a property list.
    bool encodePropertyList(const QString &key, const QVariant &value);
    void encodeRecord(const QString &key, const KeyedArchiver &record);
    void encodeRecordArray(const QString &key, const QList<KeyedArchiver> &records);

    template<ArchivableRecord T>
    void encodeRecord(const QString &key, const T &record)
    {
        encodeRecord(key, archiverFor(record));
    }
    template<ArchivableRecord T>
    void encodeRecordArray(const QString &key, const QList<T> &records);
    // The value, or null when there is none.
    template<typename T>
    void encodeOptional(const QString &key, const std::optional<T> &value);

    QCborValue toCborValue() const;
    QByteArray encodedData() const;
    void writeTo(QCborStreamWriter &writer) const;

    template<ArchivableRecord T>
    static KeyedArchiver archiverFor(const T &record)
    {
        KeyedArchiver archiver(QString::fromLatin1(T::archiveClassName));
        record.encode(archiver);
        return archiver;
    }
    template<ArchivableRecord T>
    static QByteArray archive(const T &record)
    {
        return archiverFor(record).encodedData();
    }
    static QByteArray archiveArray(const QList<KeyedArchiver> &records);
    template<ArchivableRecord T>
    static QByteArray archiveArray(const QList<T> &records);

private:
    void insert(const QString &key, QVariant value);

    QString m_className;
    // In the order written; the index finds a key written twice. Values as KeyedUnarchiver
    // holds them.
    QList<std::pair<QString, QVariant>> m_values;
    QHash<QString, qsizetype> m_index;
};

struct KeyedArchiveLimits
{
    qsizetype maxBytes = 64 * 1024 * 1024;
    // Arrays and maps inside one another; a record counts two (its array and its map).
    int maxDepth = 32;
    // Thousands of records of an array are read and decoded in parts side by side, for a
    // caller that waits for them; a reading in the background leaves the cores to others.
    bool readInParts = false;
};

// Why an archive was not opened.
enum class KeyedArchiveRefusal {
    None,
    TooLarge,
    Malformed, // not CBOR, truncated, trailing bytes
    TooDeep,
    NotAnArchive, // CBOR, but not a record (or an array of records) at the top
    ClassNotAllowed,
};

class KeyedUnarchiver
{
public:
    // The record at the top of data when its class is one of allowedClasses; nothing otherwise.
    static std::optional<KeyedUnarchiver> open(const QByteArray &data,
                                               const QSet<QString> &allowedClasses,
                                               const KeyedArchiveLimits &limits = {},
                                               KeyedArchiveRefusal *refusal = nullptr);
    // The records of an archived array; nothing unless every element is an allowed record.
    static std::optional<QList<KeyedUnarchiver>> openArray(const QByteArray &data,
                                                           const QSet<QString> &allowedClasses,
                                                           const KeyedArchiveLimits &limits = {},
                                                           KeyedArchiveRefusal *refusal = nullptr);

    template<ArchivableRecord T>
    static std::optional<T> unarchive(const QByteArray &data, const KeyedArchiveLimits &limits = {},
                                      KeyedArchiveRefusal *refusal = nullptr)
    {
        const auto record = open(data, {QString::fromLatin1(T::archiveClassName)}, limits, refusal);
        if (!record)
            return std::nullopt;
        return T::decode(*record);
    }
    template<ArchivableRecord T>
    static std::optional<QList<T>> unarchiveArray(const QByteArray &data,
                                                  const KeyedArchiveLimits &limits = {},
                                                  KeyedArchiveRefusal *refusal = nullptr);

    QString className() const { return m_className; }
    bool contains(const QString &key) const;
    bool isNull(const QString &key) const;

    // Each read gives nothing when the key is missing or holds another kind of value. A double
    // read takes an integer too; an integer read takes integers only.
    std::optional<bool> decodeBool(const QString &key) const;
    std::optional<qint64> decodeInt64(const QString &key) const;
    std::optional<double> decodeDouble(const QString &key) const;
    std::optional<QString> decodeString(const QString &key) const;
    std::optional<QByteArray> decodeBytes(const QString &key) const;
    std::optional<QDateTime> decodeDate(const QString &key) const;
    std::optional<qint64> decodeReferenceDate(const QString &key) const;
    std::optional<QStringList> decodeStringArray(const QString &key) const;
    std::optional<QList<qint64>> decodeInt64Array(const QString &key) const;
    std::optional<QVariant> decodePropertyList(const QString &key) const;
    std::optional<QVariantMap> decodeDictionary(const QString &key) const;
    std::optional<QList<QVariantMap>> decodeDictionaryArray(const QString &key) const;
    // A nested record of the given class; nothing for any other class.
    std::optional<KeyedUnarchiver> decodeRecord(const QString &key, const QString &className) const;
    // Nothing unless every element is a record of the given class.
    std::optional<QList<KeyedUnarchiver>> decodeRecordArray(const QString &key,
                                                            const QString &className) const;

    template<ArchivableRecord T>
    std::optional<T> decodeRecord(const QString &key) const
    {
        const auto record = decodeRecord(key, QString::fromLatin1(T::archiveClassName));
        if (!record)
            return std::nullopt;
        return T::decode(*record);
    }
    template<ArchivableRecord T>
    std::optional<QList<T>> decodeRecordArray(const QString &key) const
    {
        const auto records = decodeRecordArray(key, QString::fromLatin1(T::archiveClassName));
        if (!records)
            return std::nullopt;
        return decodeAll<T>(*records);
    }

private:
    // bool, qlonglong, double, QString and QByteArray held directly (most values of a record,
    // and far cheaper than a QCborValue each); null, dates, arrays, maps and records as a
    // QCborValue.
    using Values = QHash<QString, QVariant>;
    KeyedUnarchiver(QString className, Values values);
    static std::optional<KeyedUnarchiver> recordFrom(const QCborValue &value);
    static std::optional<KeyedUnarchiver> readRecord(QCborStreamReader &reader);
    // Arrays of at least this many records are read in parts side by side.
    static constexpr qsizetype kLeastRecordsInParts = 512;
    // The records starting at `starts` (the last entry is where the last one ends).
    static std::optional<QList<KeyedUnarchiver>>
    openArrayInParts(const QByteArray &data, const QList<qsizetype> &starts,
                     const QSet<QString> &allowedClasses, KeyedArchiveRefusal *refusal);
    QVariant valueOf(const QString &key) const { return m_values.value(key); }
    QCborValue cborOf(const QString &key) const;
    template<ArchivableRecord T>
    static QList<T> decodeAll(const QList<KeyedUnarchiver> &records, bool inParts = false)
    {
        constexpr qsizetype kLeastPerPart = 256;
        if constexpr (std::is_default_constructible_v<T>) {
            if (inParts && records.size() >= 2 * kLeastPerPart) {
                // Thousands of records are decoded in parts side by side.
                QList<T> result(records.size());
                T *out = result.data();
                ParallelParts::run(records.size(), kLeastPerPart, 4,
                                   [out, &records](int, qsizetype begin, qsizetype end) {
                                       for (qsizetype i = begin; i < end; ++i)
                                           out[i] = T::decode(records.at(i));
                                   });
                return result;
            }
        }
        QList<T> result;
        result.reserve(records.size());
        for (const KeyedUnarchiver &record : records)
            result.append(T::decode(record));
        return result;
    }

    QString m_className;
    Values m_values;
};

template<ArchivableRecord T>
void KeyedArchiver::encodeRecordArray(const QString &key, const QList<T> &records)
{
    QList<KeyedArchiver> archivers;
    archivers.reserve(records.size());
    for (const T &record : records)
        archivers.append(archiverFor(record));
    encodeRecordArray(key, archivers);
}

template<ArchivableRecord T>
QByteArray KeyedArchiver::archiveArray(const QList<T> &records)
{
    // Each record is written as soon as it is encoded: the encoded values of one record are
    // alive at a time, not those of the whole array.
    QByteArray data;
    QCborStreamWriter writer(&data);
    writer.startArray(quint64(records.size()));
    for (const T &record : records)
        archiverFor(record).writeTo(writer);
    writer.endArray();
    return data;
}

template<typename T>
void KeyedArchiver::encodeOptional(const QString &key, const std::optional<T> &value)
{
    if (!value) {
        encodeNull(key);
    } else if constexpr (std::is_same_v<T, bool>) {
        encodeBool(key, *value);
    } else if constexpr (std::is_integral_v<T>) {
        encodeInt64(key, qint64(*value));
    } else if constexpr (std::is_floating_point_v<T>) {
        encodeDouble(key, double(*value));
    } else if constexpr (std::is_same_v<T, QString>) {
        encodeString(key, *value);
    } else if constexpr (std::is_same_v<T, QByteArray>) {
        encodeBytes(key, *value);
    } else if constexpr (std::is_same_v<T, QDateTime>) {
        encodeDate(key, *value);
    } else if constexpr (std::is_same_v<T, QStringList>) {
        encodeStringArray(key, *value);
    } else if constexpr (std::is_same_v<T, QList<qint64>>) {
        encodeInt64Array(key, *value);
    } else if constexpr (std::is_same_v<T, QVariant> || std::is_same_v<T, QVariantMap> ||
                         std::is_same_v<T, QVariantList>) {
        if (!encodePropertyList(key, QVariant::fromValue(*value)))
            encodeNull(key);
    } else if constexpr (ArchivableRecord<T>) {
        encodeRecord(key, *value);
    } else {
        static_assert(!sizeof(T), "no archive form for this type");
    }
}

template<ArchivableRecord T>
std::optional<QList<T>> KeyedUnarchiver::unarchiveArray(const QByteArray &data,
                                                        const KeyedArchiveLimits &limits,
                                                        KeyedArchiveRefusal *refusal)
{
    const auto records =
        openArray(data, {QString::fromLatin1(T::archiveClassName)}, limits, refusal);
    if (!records)
        return std::nullopt;
    return decodeAll<T>(*records, limits.readInParts);
}

} // namespace jv
