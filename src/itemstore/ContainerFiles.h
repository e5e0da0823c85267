// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace jv {

// The files of the shared container folder "data": the item store's archives, which the
// widgets read, and the small JSON files of the Today page and the focus period. Other
// processes read these files while this one writes them, so every file is replaced atomically
// (a temporary file in the same folder, flushed, renamed over the old one): a reader sees the
// old or the new content, never a part of it.
//
// The archives are keyed archives. Their readers trust nothing: a file larger than the limit,
// malformed, or whose root is not the kind the file holds reads as nothing.
namespace ContainerFiles {

inline const QString kTasks = QStringLiteral("tasks");
inline const QString kTasksInList = QStringLiteral("tasksInList");
inline const QString kEvents = QStringLiteral("events");
inline const QString kTasksWidget = QStringLiteral("tasks-w");
inline const QString kTasksInListWidget = QStringLiteral("tasksInList-w");
inline const QString kTasksInListWidgetCompleted = QStringLiteral("tasksInList-wc");
inline const QString kCompletedTasks = QStringLiteral("completedTasks");
inline const QString kCalendarCache = QStringLiteral("calendarCache");
inline const QString kActiveFocus = QStringLiteral("_active.json");
// Present while a write of the files above is under way or was left unfinished (the program
// ended first): the next start writes them again.
inline const QString kWritesPending = QStringLiteral(".writes-pending");

// Larger files are not read. The files grow with the store (the largest takes about 1.8 KB a
// task: 180 MB at 100,000 tasks), so the bound lies past a quarter of a million tasks; every
// reader checks a file's size against it before it reads a byte.
inline constexpr qint64 kMaxFileSize = 512LL * 1024 * 1024;

// The folder "data" of the app-group folder; none when the app-group folder neither exists
// nor can be made (the container is unavailable). The folder "data" itself may be missing.
std::optional<QString> dataFolder();
// The file of that name in "data"; none without a container.
std::optional<QString> filePath(const QString &name);

// Replaces the file whole; the folder must exist. The error text on failure, also when a link,
// a FIFO or a device stands where the file belongs or a folder of it below the app-group or
// sync folder is a link (left as it is: AtomicFile::replace).
std::optional<QString> writeAtomically(const QString &path, const QByteArray &data);
// The file's bytes; none with `error` set when it cannot be read, is too large or is no regular
// file (a link, a device, a FIFO: refused without waiting), none with `error` empty when it
// does not exist or fails as it failed the last time (so the log names it once).
std::optional<QByteArray> read(const QString &path, QString *error);
// Creates the folder and its parents; the error text on failure.
std::optional<QString> makeFolder(const QString &path);
// Deletes the file when it exists; the error text on failure.
std::optional<QString> remove(const QString &path);

// An item array: the items as an archived array of "JVItem" records.
QByteArray archiveItems(const QList<JVItem> &items);
// `inParts`: read side by side on several cores, for a caller that waits for the items.
std::optional<QList<JVItem>> itemsFromArchive(const QByteArray &data, bool inParts = false);

// A list map: list identifier to that list's items, as an archived array of "ListItems"
// records (its "identifier" and its "items").
using ItemsByList = QHash<QString, QList<JVItem>>;
QByteArray archiveItemsByList(const ItemsByList &map);
// The lists of a map in the order the archives hold them: sorted, the same in every run.
QStringList sortedKeys(const ItemsByList &map);
std::optional<ItemsByList> itemsByListFromArchive(const QByteArray &data);

// Hands the heap's free pages back to the system. The C library keeps what a decode or an
// encode of thousands of items freed, in the heap of the thread that freed it; called after
// each of those.
void releaseFreeMemory();

// A colour table: identifier to colour, as an archived array of "CalendarColor" records.
QByteArray archiveColors(const QHash<QString, QColor> &colors);
std::optional<QHash<QString, QColor>> colorsFromArchive(const QByteArray &data);

} // namespace ContainerFiles
} // namespace jv
