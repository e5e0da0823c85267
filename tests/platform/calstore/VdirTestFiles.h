// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Files of a test vdir written the way other clients write them.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

#include <cstdio>

namespace jv::test {

// The lines with CRLF endings, as iCalendar has them.
inline QByteArray crlf(QByteArray lines)
{
    return lines.replace("\r\n", "\n").replace("\n", "\r\n");
}

inline void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(data);
}

// Replaces a file the way other vdir clients do (new file, rename over).
inline void replaceFile(const QString &path, const QByteArray &data)
{
    writeFile(path + QStringLiteral(".other"), data);
    QVERIFY(::rename(QFile::encodeName(path + QStringLiteral(".other")), QFile::encodeName(path)) ==
            0);
}

} // namespace jv::test
