// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Helpers of the store writer tests: a launched item store on a copy of a writer fixture, the
// alerts the writer raised, the .ics files of a folder, and a folder made read-only.

#include "itemstore/ItemStoreTestSupport.h"

#include "storewriter/StoreFailureAlert.h"
#include "storewriter/StoreWriter.h"

#include <QDirIterator>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jv::test {

// The alerts the store writer showed, in order.
class AlertLog
{
public:
    AlertLog()
    {
        StoreFailureAlert::setPresenter(
            [this](const StoreFailureAlertContent &content) { m_alerts.append(content); });
    }
    ~AlertLog() { StoreFailureAlert::setPresenter({}); }

    int count() const { return int(m_alerts.size()); }
    int count(StoreFailureAlertContent::Kind kind) const
    {
        return int(
            std::count_if(m_alerts.cbegin(), m_alerts.cend(),
                          [kind](const StoreFailureAlertContent &c) { return c.kind == kind; }));
    }
    const QList<StoreFailureAlertContent> &alerts() const { return m_alerts; }

private:
    QList<StoreFailureAlertContent> m_alerts;
};

// A launched item store on a copy of tests/data/itemstore/writer/NAME, fetched once.
class WriterSession
{
public:
    WriterSession(const QString &fixture, const QDateTime &now)
        : m_vdir(QStringLiteral("writer/") + fixture)
        , m_session(m_vdir.root(), now)
    {
        calstore::CalendarStore::Options options = StoreBridge::storeOptions();
        options.currentUserAddresses = {QStringLiteral("me@example.org")};
        StoreBridge::setStoreOptions(options);
        m_session.launch();
        m_session.refresh();
    }

    FixtureVdir &vdir() { return m_vdir; }
    StoreSession &session() { return m_session; }
    calstore::CalendarStore &store() { return *StoreBridge::shared().eventStore(); }

    // Runs queued main-thread work and the virtual performs due within `seconds`.
    void advance(double seconds)
    {
        settle();
        m_session.advance(seconds);
        settle();
    }

    QString listIdentifier(const QString &calendarIdentifier) const
    {
        return JVDB::shared()
            .listIdentifierForCalendarIdentifier(calendarIdentifier)
            .value_or(QString());
    }

private:
    FixtureVdir m_vdir;
    StoreSession m_session;
};

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The .ics files directly in a folder, by file name.
inline QMap<QString, QByteArray> icsFiles(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, {QStringLiteral("*.ics")}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(it.fileName(), readFile(path));
    }
    return files;
}

// The content of the one .ics file of the folder whose text holds `needle`; empty when none
// or several do.
inline QByteArray icsWith(const QString &folder, const QByteArray &needle)
{
    QByteArray found;
    int hits = 0;
    const QMap<QString, QByteArray> files = icsFiles(folder);
    for (const QByteArray &content : files) {
        if (content.contains(needle)) {
            found = content;
            ++hits;
        }
    }
    return hits == 1 ? found : QByteArray();
}

// The content lines of an iCalendar text, unfolded, without line ends.
inline QStringList contentLines(const QByteArray &ics)
{
    QString text = QString::fromUtf8(ics);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n "), QString());
    text.replace(QStringLiteral("\n\t"), QString());
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The lines of the first task or event of the text (not of its alarms or time zones) that start
// with `name` followed by ":" or ";".
inline QStringList linesNamed(const QByteArray &ics, const QString &name)
{
    QStringList lines;
    int depth = 0;
    bool inItem = false;
    for (const QString &line : contentLines(ics)) {
        if (line.startsWith(QLatin1String("BEGIN:"))) {
            ++depth;
            if (!inItem &&
                (line == QLatin1String("BEGIN:VEVENT") || line == QLatin1String("BEGIN:VTODO")))
                inItem = true;
            continue;
        }
        if (line.startsWith(QLatin1String("END:"))) {
            if (inItem &&
                (line == QLatin1String("END:VEVENT") || line == QLatin1String("END:VTODO")))
                return lines;
            --depth;
            continue;
        }
        // Lines of the item itself sit two levels down (VCALENDAR, then the item).
        if (inItem && depth == 2 &&
            (line.startsWith(name + QLatin1Char(':')) || line.startsWith(name + QLatin1Char(';'))))
            lines.append(line);
    }
    return lines;
}

// The alarms of the first task or event, each as its content lines joined by "|" (without
// their random UID).
inline QStringList alarmsOf(const QByteArray &ics)
{
    QStringList alarms;
    QString current;
    bool inAlarm = false;
    for (const QString &line : contentLines(ics)) {
        if (line == QLatin1String("BEGIN:VALARM")) {
            inAlarm = true;
            current.clear();
        } else if (line == QLatin1String("END:VALARM")) {
            inAlarm = false;
            alarms.append(current);
        } else if (inAlarm && !line.startsWith(QLatin1String("UID:"))) {
            current += (current.isEmpty() ? QString() : QStringLiteral("|")) + line;
        }
    }
    return alarms;
}

// Makes a folder refuse new files while it lives: the immutable attribute for the superuser,
// whom permissions do not bind, else the permissions.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path)
        : m_path(QFile::encodeName(path))
    {
        if (::geteuid() == 0) {
            m_immutable = setImmutable(true);
        } else {
            m_chmod = ::chmod(m_path.constData(), 0500) == 0;
        }
    }
    ~ReadOnlyFolder()
    {
        if (m_immutable)
            setImmutable(false);
        if (m_chmod)
            ::chmod(m_path.constData(), 0700);
    }
    bool isReadOnly() const { return m_immutable || m_chmod; }

private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QByteArray m_path;
    bool m_immutable = false;
    bool m_chmod = false;
};

} // namespace jv::test
