// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/share/ShareInput.h"
#include "platform/calstore/CalendarStore.h"

#include <QDateTime>

namespace jv {

class Defaults;

// The reminder the share sheet adds: the title as typed ("(No Title)" when empty), the chosen
// list, notes of the shared text, an empty line and the address (or either alone), and the
// new-task defaults. Shared text is plain text: it can never become subtasks or per-item data.
namespace ShareReminder {

calstore::Reminder make(const QString &title, const ShareInput &shared,
                        const QString &calendarIdentifier, const Defaults &suite,
                        const QDateTime &now);
QString notes(const ShareInput &shared);
// Saves and commits through the sheet's own store connection.
calstore::StoreResult save(calstore::CalendarStore &store, calstore::Reminder &reminder);

} // namespace ShareReminder
} // namespace jv
