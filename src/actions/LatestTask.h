// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"
#include "model/List.h"

#include <QList>
#include <QString>

#include <optional>

namespace jv {

// The task as the program knows it now, for every continuation that runs after a wait (a
// question, a delay, a timer, a worker): what was read before the wait is read again by its
// identifier before anything is written, so that a change another program made meanwhile is
// kept. Main thread.
namespace LatestTask {

// The published task of `taken`'s identifier with the queued edits laid over; `taken` itself
// when the store still has it but has not published it yet (the next fetch brings it) or it is
// a new task still being added; none when neither the store nor the queue knows it (another
// program deleted it). An event, or a task without an identifier, is handed back as it is.
std::optional<JVItem> of(const JVItem &taken);

// What a key pressed in a list (its rows or its board) acts on of `selected`: each task as the
// program knows it now, left out when it is no longer in `shownList` (moved to another list a
// moment ago: its row or card is still drawn until the store's publication comes) or deleted.
// Events, future occurrences and everything when `shownList` is no single list (a smart list,
// a search) are handed back as they are.
QList<JVItem> stillInList(const QList<JVItem> &selected, const std::optional<List> &shownList);

// The user's message for a change not made because another program deleted the task; the same
// words as the detail pane's.
QString deletedMessage(const QString &title);

} // namespace LatestTask

} // namespace jv
