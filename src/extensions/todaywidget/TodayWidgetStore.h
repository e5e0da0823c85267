// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>

namespace jv {

// The Today widget's own connection to the calendar store and its own item store, list
// computations and edit transactions (the widget build: no notices, no record of left edits).
// The store fetches only the chosen list (`JVDB::compactList`) and fetches again on the store's
// change notice, on every change of "v3Widget" and at the start of each day.
namespace TodayWidgetStore {

// Sets up the services and the store (once per process), loads the widget's settings and
// starts the first fetch once access is granted. `accessDenied` gets the store's reason when
// the calendar folder cannot be read.
void start(std::function<void(const QString &error)> accessDenied = {});

// Reads the settings again and fetches the list they name.
void reloadSettings();

// Hands every queued edit to the store now (before the program ends).
void finishEdits();

} // namespace TodayWidgetStore
} // namespace jv
