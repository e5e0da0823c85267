// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The one place where the program's real services are installed. Every layer reaches its
// neighbours through small service seams (ItemStoreServices, EditTransactionServices, ...);
// each seam answers with a default until something is installed, and only this root installs
// the real ones, so what a program runs with is written down here and nowhere else.
//
// Every program's main calls `installServices()` once, after the application object exists
// and before it touches the item store. Tests call it through tests/testmain.

#include "intents/IntentHandlers.h"

namespace jv::integration {

// Installs every real service, in this order:
//  1. the item store's services (`installItemStoreServices()`);
//  2. the list computations: a list's tasks by its rules and the first upcoming due date
//     (`ListComputationServices`), and what the computations read of the item store
//     (`ComputeServices`);
//  3. the edit transactions: the engine (`JVAction`) as the item store's
//     `EditTransactionServices` and the core model's `EditServices`, and the engine's access to
//     the bridge's store connection (`ActionStoreAccess`);
//  4. the local notices (`LocalNotificationServices`): rebuilt after every fetch, the due-date
//     timer and the sounds.
// The subsystems not built yet (settings sync, application lifecycle, quick
// actions, Smart Add, the edit neighbours) have nothing to install; their seams' defaults
// answer and say so once in the log.
// Calling it again installs fresh service objects; the item store's objects are kept.
void installServices();

// For the widget programs: steps 1 and 2 and the bridge's store connection for their direct
// completion (`StoreCompletion`), without the edit engine (they queue no edits, and the
// record of left edits is the application's alone) and without the local notices (the
// application delivers those).
void installWidgetServices();

// Step 1 alone, for a program (or a test) that has the item store without the layers above:
// the item store answers the core model (`ItemStoreServices`). (Its delayed performs run on the
// main thread through the default `PerformScheduler`, which tests replace with virtual time.)
void installItemStoreServices();

// The application's intents on the session bus ("com.lumbrook.Jorvane3", "/Intents"), served
// for the user who runs the program; `openList` shows an open-list answer in the main window.
// `jorvane` calls it once during its launch; a second call keeps the running service. False
// when the bus or the name was not available (the program runs on without intents).
bool startIntentsService(OpenListRoute openList);

// Puts every seam back to its default, as before `installServices()`. Tests only.
void uninstallServices();

// The day changed (or the program starts): today and its week and month windows follow the
// clock. The application calls this when the system reports a new day.
void startNewDay();

} // namespace jv::integration
