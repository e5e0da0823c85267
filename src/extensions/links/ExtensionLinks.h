// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace jv::ExtensionLinks {

// Whether the link is one of the application's own ("jorvane3:").
bool isOwnLink(const QUrl &url);

// Opens a link clicked in a widget: the application's own links are handed to `jorvane` with
// the link as its one argument (it passes them to the running instance, or starts with them),
// never to the desktop, which may know no handler for the scheme or hand it to another
// program; any other link goes to the desktop's opener. False when nothing could be started.
bool open(const QUrl &url);

// The `jorvane` program the links go to: the one beside this program when it is there, else
// the one on the PATH.
QString applicationProgram();

// What starts a program detached (program, arguments) and what opens a link on the desktop;
// replaced by tests.
using Starter = std::function<bool(const QString &program, const QStringList &arguments)>;
using DesktopOpener = std::function<bool(const QUrl &url)>;
void setStarter(Starter starter);
void setDesktopOpener(DesktopOpener opener);

} // namespace jv::ExtensionLinks
