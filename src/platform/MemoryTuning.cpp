// SPDX-License-Identifier: GPL-3.0-or-later

#include "MemoryTuning.h"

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
}

void releaseFreeMemory()
{
    // glibc's malloc_trim was seen crashing under AddressSanitizer on a worker thread.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    malloc_trim(0);
#endif
}

} // namespace jv::MemoryTuning
