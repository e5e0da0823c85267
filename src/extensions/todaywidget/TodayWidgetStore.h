// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QString>

#include <functional>

namespace jv {

// The Today widget's own connection to the calendar store and its own item store and list
// computations; a tick is written straight to the task's file (`StoreCompletion`), with no
// edit queue and no record of left edits.
// The store fetches only the chosen list (`JVDB::compactList`) and fetches again on the store's
// change notice, on every change of "v3Widget" and at the start of each day.
namespace TodayWidgetStore {

// Sets up the services and the store (once per process), loads the widget's settings and
// starts the first fetch once access is granted. `accessDenied` gets the store's reason when
// the calendar folder cannot be read.
void start(std::function<void(const QString &error)> accessDenied = {});

// Reads the settings again and fetches the list they name.
void reloadSettings();

// Completes (or reopens) the task in its file before it returns, then fetches the list again.
void completeTask(const JVItem &task, bool complete);

} // namespace TodayWidgetStore
} // namespace jv
