// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/links/ExtensionLinks.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace jv::ExtensionLinks {

namespace {

// Routes a clicked link by its scheme: the application's own links start a program, the others go
// to the desktop. Both ways out run through replaceable function objects held in function-local
// statics. These are built on first use, so a setter called before the first open() takes effect.
Starter &starter()
{
    static Starter start = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
    return start;
}

DesktopOpener &desktopOpener()
{
    static DesktopOpener open = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return open;
}

} // namespace

bool isOwnLink(const QUrl &url)
{
    return url.isValid() &&
           url.scheme().compare(QLatin1String("jorvane3"), Qt::CaseInsensitive) == 0;
}

QString applicationProgram()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/jorvane");
    const QFileInfo info(beside);
    // Both tests count: a folder of that name usually carries the execute bit too, and isFile()
    // rules it out.
    if (info.isFile() && info.isExecutable())
        return beside;
    return QStringLiteral("jorvane");
}

bool open(const QUrl &url)
{
    if (!url.isValid())
        return false;
    // This test comes before the desktop opener so that an own link cannot reach it, even when the
    // start fails.
    if (isOwnLink(url))
        // One argument, no shell: the link's text can only ever be the link.
        return starter()(applicationProgram(), {url.toString(QUrl::FullyEncoded)});
    return desktopOpener()(url);
}

void setStarter(Starter start)
{
    starter() = std::move(start);
}

void setDesktopOpener(DesktopOpener opener)
{
    desktopOpener() = std::move(opener);
}

} // namespace jv::ExtensionLinks
