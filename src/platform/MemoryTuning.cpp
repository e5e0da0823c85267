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

} // namespace jv::MemoryTuning
