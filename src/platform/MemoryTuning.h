// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace jv {

// The allocator's settings for a process that holds arrays of thousands of items and replaces
// them whole on each refresh.
namespace MemoryTuning {

// Large blocks (from 256 KiB) are given their own mappings and handed back to the system when
// freed. By default the C library raises that limit each time such a block is freed, after
// which every replaced item array lands in the heap of whichever thread freed it, and those
// heaps keep the memory: at 10,000 reminders a session held a third more than it used. For the
// same reason the shared thread pool is bounded as WorkerThreads bounds a pool (few threads,
// each gone when idle): each of its threads would keep a heap of its own.
void applyForLargeArrays();

// Hands the free memory of every thread's heap back to the system, after a large piece of
// work whose temporary blocks would otherwise stay held by the heap of the thread that did it.
// Does nothing under AddressSanitizer, whose allocator keeps every block itself.
void releaseFreeMemory();

// While one lives, the heap a thread's new arena starts with is made usable whole (one call to
// the kernel) rather than page by page as it fills: threads that fill fresh heaps side by side
// otherwise queue on the kernel's lock of the process's address space for every page. Pages
// are only backed as they are written, and once the scope ends freed memory goes back to the
// system as before.
class WholeThreadHeaps
{
public:
    WholeThreadHeaps();
    ~WholeThreadHeaps();
    WholeThreadHeaps(const WholeThreadHeaps &) = delete;
    WholeThreadHeaps &operator=(const WholeThreadHeaps &) = delete;
};

} // namespace MemoryTuning
} // namespace jv
