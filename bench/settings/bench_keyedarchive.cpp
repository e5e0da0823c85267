// SPDX-License-Identifier: GPL-3.0-or-later

// Timing of keyed archives at the size of the item caches: 10,000 records of 45 values each
// (texts, integers, booleans, doubles, arrays and two nested records). Run by hand; prints
// figures.

#include "platform/KeyedArchive.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace jv;

namespace {

// The nested record. The archiver works with a type through its class name, encode and decode; a
// field that cannot be read falls back to an empty title or false instead of failing the record.
struct Part
{
    static constexpr const char *archiveClassName = "BenchPart";
    QString title;
    bool done = false;

    void encode(KeyedArchiver &archiver) const
    {
        archiver.encodeString(QStringLiteral("title"), title);
        archiver.encodeBool(QStringLiteral("done"), done);
    }
    static Part decode(const KeyedUnarchiver &unarchiver)
    {
        return {unarchiver.decodeString(QStringLiteral("title")).value_or(QString()),
                unarchiver.decodeBool(QStringLiteral("done")).value_or(false)};
    }
};

// Numbers the names from 0: prefix "flag" with count 3 gives flag0, flag1, flag2.
QStringList keys(const char *prefix, int count)
{
    QStringList result;
    for (int i = 0; i < count; ++i)
        result.append(QLatin1String(prefix) + QString::number(i));
    return result;
}

// The key lists are built once, before main, so forming the names is not part of the timed work.
// Encode and decode walk the same lists, which keeps their keys in step.
const QStringList kTexts = keys("text", 10);
const QStringList kIntegers = keys("integer", 12);
const QStringList kBools = keys("flag", 11);
const QStringList kDoubles = keys("double", 4);
const QStringList kArrays = keys("array", 7);

// The number is only the seed for the values and is not archived, so a decoded record has number
// 0. What decoding yields is the checksum.
struct Record
{
    static constexpr const char *archiveClassName = "BenchRecord";
    qint64 number = 0;
    qint64 checksum = 0;

    // Within a record the values of one kind are equal; between records the texts, integers and
    // doubles change with the number, the booleans alternate, and the arrays, tags and parts stay
    // the same.
    void encode(KeyedArchiver &a) const
    {
        for (const QString &key : kTexts)
            a.encodeString(key, QStringLiteral("Title of task %1").arg(number));
        for (const QString &key : kIntegers)
            a.encodeInt64(key, 804587400 + number);
        for (const QString &key : kBools)
            a.encodeBool(key, number % 2 == 0);
        for (const QString &key : kDoubles)
            a.encodeDouble(key, 52.52 + double(number));
        for (const QString &key : kArrays)
            a.encodeInt64Array(key, {1, 3, 5});
        a.encodeStringArray(QStringLiteral("tags"), {QStringLiteral("#Home")});
        a.encodeRecordArray(
            QStringLiteral("parts"),
            QList<Part>{{QStringLiteral("first"), true}, {QStringLiteral("second"), false}});
    }
    // Adds something from every value to the checksum, so each one is really fetched and used:
    // lengths for texts and lists, the value itself for numbers. A missing value adds 0. Record 0
    // comes to 9655049193, mostly from twelve integers of 804587400, which is why the sum needs 64
    // bits.
    static Record decode(const KeyedUnarchiver &u)
    {
        Record r;
        for (const QString &key : kTexts)
            r.checksum += u.decodeString(key).value_or(QString()).size();
        for (const QString &key : kIntegers)
            r.checksum += u.decodeInt64(key).value_or(0);
        for (const QString &key : kBools)
            r.checksum += u.decodeBool(key).value_or(false);
        for (const QString &key : kDoubles)
            r.checksum += qint64(u.decodeDouble(key).value_or(0));
        for (const QString &key : kArrays)
            r.checksum += u.decodeInt64Array(key).value_or(QList<qint64>()).size();
        r.checksum += u.decodeStringArray(QStringLiteral("tags")).value_or(QStringList()).size();
        r.checksum +=
            u.decodeRecordArray<Part>(QStringLiteral("parts")).value_or(QList<Part>()).size();
        return r;
    }
};

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<Record> records;
    for (int i = 0; i < 10000; ++i)
        records.append(Record{i, 0});

    // Started only after the records are built, so their construction is not counted.
    QElapsedTimer timer;
    timer.start();
    const QByteArray data = KeyedArchiver::archiveArray(records);
    const double archiveMs = msSince(timer);
    // The archiving time has already been taken, so the same timer can start over for reading.
    timer.restart();
    const auto decoded = KeyedUnarchiver::unarchiveArray<Record>(data);
    const double unarchiveMs = msSince(timer);
    std::printf("10,000 records of 47 values: %lld bytes\n", qlonglong(data.size()));
    std::printf("  archive   %8.1f ms\n", archiveMs);
    // "all read" means that decoding gave a result with as many records as went in; the values are
    // not compared.
    std::printf("  unarchive %8.1f ms (%s)\n", unarchiveMs,
                decoded && decoded->size() == records.size() ? "all read" : "FAILED");

    // Archived before the timer restarts, so only the reading is timed.
    const QByteArray one = KeyedArchiver::archive(records.first());
    timer.restart();
    for (int i = 0; i < 1000; ++i)
        KeyedUnarchiver::unarchive<Record>(one);
    // The total of 1,000 rounds is divided by 1,000, giving milliseconds for one record; a single
    // round would be a far less steady figure.
    std::printf("one record (%lld bytes), unarchive %8.4f ms\n", qlonglong(one.size()),
                msSince(timer) / 1000.0);
    return 0;
}
