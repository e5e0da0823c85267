// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace jv {

class StoreBridge;
class StoreChangeRefresher;
class JVData;
class JVDB;

// The item store's process-wide objects, each made on first use and kept for the life of the
// process. They live on the main thread.
namespace ItemStoreInstances {

JVData &jvData();
JVDB &jvdb();
StoreBridge &bridge();
StoreChangeRefresher &bridgeNotification();

// Lets the work the objects started finish (worker jobs, store queries) and destroys them, so
// that the next use makes fresh ones with a fresh store connection. Tests and benchmarks only;
// main thread.
void reset();

} // namespace ItemStoreInstances
} // namespace jv
