// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QThreadPool;

namespace jv::WorkerThreads {

// Threads one pool of side-by-side work gets: the machine's cores, at most four. Each thread
// that allocates takes a heap of its own from the C library, kept for the process's life, and
// several such pools run at once at a start: pools of the machine's size left dozens of threads
// and heaps behind, for work that four threads each do nearly as fast (it is bound by the files
// and the heap, not by cores).
int perPool();

// How long an idle thread of such a pool stays before it ends: a burst of work keeps its
// threads, a finished start lets them go.
constexpr int kIdleExpiryMs = 2000;

// Gives `pool` at most `most` threads (at least one) that end after kIdleExpiryMs idle.
void bound(QThreadPool &pool, int most = perPool());

} // namespace jv::WorkerThreads
