// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace jv {

// The folders the system keeps its files in. Each follows the XDG base directories and can be
// pointed elsewhere by an environment variable (an existing vdir, a synced folder, a test's
// temporary folder):
//   calendar store root   $JORVANE_CALENDAR_ROOT  or $XDG_DATA_HOME/jorvane/calendars
//   app-group folder      $JORVANE_GROUP_DIR      or $XDG_DATA_HOME/jorvane/group
//   sync folder           $JORVANE_SYNC_DIR       or the device setting "syncFolder"
//                                                 or $XDG_DATA_HOME/jorvane/cloud
//   standard defaults     $JORVANE_CONFIG_DIR     or $XDG_CONFIG_HOME/jorvane
//   caches                $JORVANE_CACHE_DIR      or $XDG_CACHE_HOME/jorvane
// The functions return paths without creating them.
namespace Paths {

QString calendarStoreRoot();
QString appGroupFolder();
// The shared container folder "data" inside the app-group folder.
QString containerDataFolder();
QString syncFolder();
QString configFolder();
QString cacheFolder();

// Local copies of the synced documents (goals, reports, Today files) when no sync folder is
// available: $XDG_DATA_HOME/jorvane/Documents, never the user's own Documents folder.
QString localDocumentsFolder();

// The user's trash (freedesktop: $XDG_DATA_HOME/Trash).
QString trashFolder();

// Creates the folder (and its parents) when missing; false when that fails.
bool ensureFolder(const QString &path);

// The folder of the session's sockets and locks: $XDG_RUNTIME_DIR when it is the user's own
// and closed to others' writes, or else "jorvane-runtime" in the user's own cache folder
// ($XDG_CACHE_HOME), made 0700. Never a shared name in /tmp that another user could make
// first. Empty when the folder cannot be made private to this user (a link, another owner).
QString privateRuntimeFolder();

// Every file and folder this process makes from now on is the user's alone (files 0600,
// folders 0700), whatever the umask it was started with: titles, notes and settings are
// private data. Called first thing by each program.
void keepNewFilesPrivate();

} // namespace Paths
} // namespace jv
