// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A copy of a fixture folder of tests/data in a temporary folder that is removed with the
// object, so a test may change the files (and the code under test write them) freely.

#include "testmain/TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace jv::test {

class FixtureCopy
{
public:
    // `relative` names the fixture under tests/data ("itemstore/basic"); its folders, files
    // and hidden files are copied.
    explicit FixtureCopy(const QString &relative)
    {
        const QString source = dataPath(relative);
        QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString target = root() + path.mid(source.size());
            if (it.fileInfo().isDir())
                QDir().mkpath(target);
            else
                QFile::copy(path, target);
        }
    }

    QString root() const { return m_dir.path(); }
    QString path(const QString &relative) const
    {
        return m_dir.path() + QLatin1Char('/') + relative;
    }

    bool write(const QString &relative, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(bytes) == bytes.size();
    }
    bool remove(const QString &relative) const
    {
        const QFileInfo info(path(relative));
        return info.isDir() ? QDir(info.absoluteFilePath()).removeRecursively()
                            : QFile::remove(info.absoluteFilePath());
    }
    bool rename(const QString &from, const QString &to) const
    {
        return QDir().rename(path(from), path(to));
    }

private:
    QTemporaryDir m_dir;
};

} // namespace jv::test
