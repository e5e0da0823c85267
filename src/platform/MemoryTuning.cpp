// SPDX-License-Identifier: GPL-3.0-or-later

#include "MemoryTuning.h"

#include "platform/WorkerThreads.h"

#include <QThreadPool>

#include <atomic>
#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace jv::MemoryTuning {

void applyForLargeArrays()
{
#if defined(__GLIBC__)
    // Setting the limit explicitly also turns off the C library's raising of it.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    // Every thread that allocates keeps a heap of its own: the shared pool's threads are few
    // and go when idle, as those of the pools of our own (WorkerThreads).
    WorkerThreads::bound(*QThreadPool::globalInstance());
}

void releaseFreeMemory()
{
    // glibc's malloc_trim was seen crashing under AddressSanitizer on a worker thread.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    malloc_trim(0);
#endif
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
namespace {

// The C library's own default; what a freed heap keeps at its end.
constexpr int kDefaultTopPad = 128 * 1024;
// Half of the most a thread's heap can be: what a parallel pass of the store's allocates on
// one thread, at 10,000 items.
constexpr int kWholeHeapPad = 32 * 1024 * 1024;

std::atomic<int> wholeHeapScopes{0};

// Under strict overcommit ("2") writable pages count against the commit limit whether or not
// they are written: padding every thread's heap could then make allocations fail.
bool overcommitIsStrict()
{
    static const bool strict = [] {
        char mode = '0';
        if (std::FILE *file = std::fopen("/proc/sys/vm/overcommit_memory", "re")) {
            mode = char(std::fgetc(file));
            std::fclose(file);
        }
        return mode == '2';
    }();
    return strict;
}

} // namespace
#endif

WholeThreadHeaps::WholeThreadHeaps()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    if (wholeHeapScopes.fetch_add(1) == 0 && !overcommitIsStrict())
        mallopt(M_TOP_PAD, kWholeHeapPad);
#endif
}

WholeThreadHeaps::~WholeThreadHeaps()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    if (wholeHeapScopes.fetch_sub(1) == 1 && !overcommitIsStrict())
        mallopt(M_TOP_PAD, kDefaultTopPad);
#endif
}

} // namespace jv::MemoryTuning
