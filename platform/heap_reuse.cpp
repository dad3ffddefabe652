// Keeping large freed blocks in the heap for reuse, where glibc allows it.
#include "platform/heap_reuse.h"

#include <malloc.h>

void ReuseFreedLargeBlocks() {
#if defined(__GLIBC__)
  constexpr int kLargestFromHeap = 32 * 1024 * 1024;
  mallopt(M_MMAP_THRESHOLD, kLargestFromHeap);
  mallopt(M_TRIM_THRESHOLD, 4 * kLargestFromHeap);
#endif
}
