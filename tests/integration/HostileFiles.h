// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Writes groups of hostile or broken files into a collection folder of a vdir, as a sync
// program might drop them there: deep nesting, very long and very many lines, broken
// encodings, impossible rules, unknown zones, zones with thousands of rules, series with very
// many exceptions, very large files, things that are not files, and repeated UIDs. Shared by
// tst_hostilefiles and bench_hostile; every file is made at run time.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace jv::hostile {

struct Group
{
    const char *name;
    // Writes the group's files into `folder`; false when one could not be made.
    std::function<bool(const QString &folder)> write;
};

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// A file written piece by piece, so that a large one is never whole in memory.
class Writer
{
public:
    explicit Writer(const QString &path)
        : m_file(path)
    {
        m_ok = m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    Writer &operator<<(const QByteArray &bytes)
    {
        m_ok = m_ok && m_file.write(bytes) == bytes.size();
        return *this;
    }
    Writer &repeat(const QByteArray &piece, qsizetype count)
    {
        QByteArray chunk;
        const qsizetype perChunk = std::max<qsizetype>(1, (1 << 20) / piece.size());
        for (qsizetype i = 0; i < perChunk; ++i)
            chunk += piece;
        for (qsizetype done = 0; done < count; done += perChunk)
            *this << (count - done >= perChunk ? chunk : chunk.left((count - done) * piece.size()));
        return *this;
    }
    bool ok()
    {
        m_file.close();
        return m_ok;
    }

private:
    QFile m_file;
    bool m_ok = false;
};

inline const QByteArray kCalendarHead =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//hostile//EN\r\n";
inline const QByteArray kCalendarEnd = "END:VCALENDAR\r\n";

inline QByteArray calendar(const QByteArray &body)
{
    return kCalendarHead + body + kCalendarEnd;
}

inline QByteArray todo(const QByteArray &uid, const QByteArray &extra)
{
    return "BEGIN:VTODO\r\nUID:" + uid + "\r\nSUMMARY:Hostile " + uid +
           "\r\nDTSTAMP:20260101T000000Z\r\n" + extra + "END:VTODO\r\n";
}

inline QByteArray event(const QByteArray &uid, const QByteArray &extra)
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nSUMMARY:Hostile " + uid +
           "\r\nDTSTAMP:20260101T000000Z\r\n" + extra + "END:VEVENT\r\n";
}

inline QByteArray repeated(const QByteArray &piece, int count)
{
    QByteArray out;
    out.reserve(piece.size() * count);
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

// The dates of `count` days from 1 January 2000, "yyyyMMddT100000Z" each, joined by `separator`.
inline QByteArray days(int count, const QByteArray &separator)
{
    QByteArray out;
    out.reserve(count * (17 + separator.size()));
    QDate day(2000, 1, 1);
    for (int i = 0; i < count; ++i, day = day.addDays(1)) {
        if (i > 0)
            out += separator;
        out += day.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "T100000Z";
    }
    return out;
}

inline QByteArray vtimezone(const QByteArray &tzid, int observances)
{
    QByteArray out = "BEGIN:VTIMEZONE\r\nTZID:" + tzid + "\r\n";
    for (int i = 0; i < observances; ++i) {
        const QByteArray year = QByteArray::number(1000 + i);
        out += (i % 2 ? "BEGIN:DAYLIGHT\r\n" : "BEGIN:STANDARD\r\n");
        out += "DTSTART:" + year +
               "0301T020000\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
               "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;UNTIL=" +
               year + "1231T000000Z\r\n";
        out += (i % 2 ? "END:DAYLIGHT\r\n" : "END:STANDARD\r\n");
    }
    return out + "END:VTIMEZONE\r\n";
}

// The groups, in the order they are dropped. Sizes as a hostile peer would make them; a 50 MB
// and a 70 MB file are among them, so the folder needs a few hundred MB of room. Large files
// are written in pieces: the writer's memory stays small.
inline QList<Group> groups()
{
    const auto in = [](const QString &folder, const char *name) -> QString {
        return folder + QLatin1Char('/') + QLatin1String(name);
    };
    return {
        {"deep nesting",
         [in](const QString &f) {
             const QByteArray open = repeated("BEGIN:X-DEEP\r\n", 20000);
             return writeFile(in(f, "nest-todo.ics"),
                              calendar("BEGIN:VTODO\r\nUID:nest\r\n" + open)) &&
                    writeFile(in(f, "nest-top.ics"), open + calendar({})) &&
                    writeFile(in(f, "nest-open.ics"), "BEGIN:VCALENDAR\r\n" + open);
         }},
        {"long and many lines",
         [in](const QString &f) {
             const QByteArray head = kCalendarHead + todo("long", {}).chopped(11);
             const QByteArray tail = "\r\nEND:VTODO\r\n" + kCalendarEnd;
             return (Writer(in(f, "long-line.ics")) << head + "DESCRIPTION:")
                        .repeat("a", 30 * 1000 * 1000)
                        .
                        operator<<(tail)
                        .ok() &&
                    (Writer(in(f, "folded.ics")) << head + "X-FOLDED:")
                        .repeat("ab\r\n ", 1000000)
                        .
                        operator<<(tail)
                        .ok() &&
                    (Writer(in(f, "properties.ics")) << head)
                        .repeat("X-P:1\r\n", 500000)
                        .
                        operator<<(tail.mid(2))
                        .ok() &&
                    (Writer(in(f, "parameters.ics")) << head + "DUE")
                        .repeat(";X-A=1", 200000)
                        .
                        operator<<(":20260101T100000Z" + tail)
                        .ok();
         }},
        {"broken encodings",
         [in](const QString &f) {
             const QByteArray nul = calendar(todo("nul", QByteArray("DESCRIPTION:a\0b\r\n", 17)));
             QByteArray utf16;
             for (const char c : calendar(todo("utf16", {})))
                 utf16 += QByteArray(1, c) + QByteArray(1, '\0');
             return writeFile(in(f, "utf8.ics"),
                              calendar(todo("utf8", "DESCRIPTION:\xff\xfe\xc3\x28\xe2\x82\r\n"))) &&
                    writeFile(in(f, "nul.ics"), QByteArray("\0\0\0", 3) + nul) &&
                    writeFile(in(f, "utf16.ics"), "\xff\xfe" + utf16);
         }},
        {"impossible rules",
         [in](const QString &f) {
             const QByteArray start = "DTSTART:20260101T100000Z\r\n";
             return writeFile(
                        in(f, "rule-nonsense.ics"),
                        calendar(event("nonsense",
                                       start + "RRULE:FREQ=MONTHLY;BYDAY=99XX,-60MO;BYSETPOS="
                                               "400,-999;BYWEEKNO=77\r\n")) +
                            calendar(event("feb30", start + "RRULE:FREQ=SECONDLY;"
                                                            "BYMONTH=2;BYMONTHDAY=30\r\n"))) &&
                    writeFile(in(f, "rule-byday.ics"),
                              calendar(event("byday", start + "RRULE:FREQ=WEEKLY;BYDAY=MO" +
                                                          repeated(",TU", 100000) + "\r\n")));
         }},
        {"unknown zones",
         [in](const QString &f) {
             QByteArray body;
             for (const char *tzid : {"../../../../etc/passwd", "/etc/shadow", "Mars/Olympus",
                                      "..%2f..%2fetc", "Europe/../../etc/passwd"})
                 body += event(QByteArray("zone-") + QByteArray::number(body.size()),
                               QByteArray("DTSTART;TZID=") + tzid +
                                   ":20260101T100000\r\nRRULE:FREQ=DAILY\r\n");
             return writeFile(in(f, "zones.ics"), calendar(body));
         }},
        {"zones with thousands of rules",
         [in](const QString &f) {
             return writeFile(in(f, "zone-rules-3000.ics"),
                              calendar(vtimezone("Many/Rules", 3000) +
                                       event("rules", "DTSTART;TZID=Many/Rules:20260101T100000"
                                                      "\r\nRRULE:FREQ=HOURLY\r\n"))) &&
                    writeFile(in(f, "zone-rules-1500.ics"),
                              calendar(vtimezone("Some/Rules", 1500) +
                                       event("rules2", "DTSTART;TZID=Some/Rules:20260101T100000"
                                                       "\r\nRRULE:FREQ=DAILY\r\n")));
         }},
        {"many exceptions",
         [in](const QString &f) {
             const QByteArray head = "DTSTART:20000101T100000Z\r\nRRULE:FREQ=DAILY\r\n";
             Writer overrides(in(f, "overrides.ics"));
             overrides << kCalendarHead + event("ovr", head);
             QDate day(2000, 1, 2);
             for (int i = 0; i < 100000; ++i, day = day.addDays(1)) {
                 const QByteArray when = day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
                 overrides << event("ovr", "RECURRENCE-ID:" + when + "T100000Z\r\nDTSTART:" + when +
                                               "T110000Z\r\n");
             }
             overrides << kCalendarEnd;
             return writeFile(
                        in(f, "exdates.ics"),
                        calendar(event("exd", head + "EXDATE:" + days(100000, ",") + "\r\n"))) &&
                    writeFile(in(f, "rdates.ics"),
                              calendar(event("rdt", head + "RDATE:" + days(100000, "\r\nRDATE:") +
                                                        "\r\n"))) &&
                    overrides.ok();
         }},
        {"very large files",
         [in](const QString &f) {
             const auto big = [](const QString &path, int megabytes) {
                 return (Writer(path) << kCalendarHead + todo("big", {}).chopped(11) + "X-DATA:")
                     .repeat("z", qsizetype(megabytes) * 1000 * 1000)
                     .
                     operator<<("\r\nEND:VTODO\r\n" + kCalendarEnd)
                     .ok();
             };
             return big(in(f, "big-50.ics"), 50) && big(in(f, "big-70.ics"), 70);
         }},
        {"not files",
         [in](const QString &f) {
             return ::mkfifo(QFile::encodeName(in(f, "fifo.ics")).constData(), 0600) == 0 &&
                    QFile::link(QStringLiteral("/etc/passwd"), in(f, "passwd.ics")) &&
                    QDir(f).mkdir(QStringLiteral("folder.ics")) &&
                    QFile::link(in(f, "loop-b.ics"), in(f, "loop-a.ics")) &&
                    QFile::link(in(f, "loop-a.ics"), in(f, "loop-b.ics")) &&
                    writeFile(in(f, "empty.ics"), calendar({})) && writeFile(in(f, "zero.ics"), {});
         }},
        {"repeated UIDs",
         [in](const QString &f) {
             for (int i = 0; i < 50; ++i) {
                 if (!writeFile(in(f, qPrintable(QStringLiteral("same-%1.ics").arg(i))),
                                calendar(todo("same-uid", {}))))
                     return false;
             }
             QByteArray many;
             for (int i = 0; i < 10000; ++i)
                 many += todo("many-" + QByteArray::number(i), "DUE;VALUE=DATE:20260301\r\n");
             return writeFile(in(f, "many-items.ics"), calendar(many));
         }},
    };
}

} // namespace jv::hostile
