// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the new-task tests read back from the vdir: the .ics files under a folder and the content
// lines of a file's to-do.

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QStringList>

namespace jv::test {

// Every .ics file under the folder, by path.
inline QMap<QString, QByteArray> allIcs(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, {QStringLiteral("*.ics")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.insert(path, file.readAll());
    }
    return files;
}

// The content lines of the first VTODO of an .ics text (alarms included), unfolded.
inline QStringList todoLines(const QByteArray &ics)
{
    QString text = QString::fromUtf8(ics);
    text.replace(QStringLiteral("\r\n "), QString());
    QStringList lines;
    bool inTodo = false;
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        if (line == QStringLiteral("BEGIN:VTODO"))
            inTodo = true;
        if (inTodo)
            lines << line;
        if (line == QStringLiteral("END:VTODO"))
            break;
    }
    return lines;
}

// The lines that begin with `name`.
inline QStringList starting(const QStringList &lines, const QString &name)
{
    QStringList found;
    for (const QString &line : lines)
        if (line.startsWith(name))
            found << line;
    return found;
}

} // namespace jv::test
