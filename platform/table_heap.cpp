// The fixed table heap: a byte count, so the free figure is the same on
// every machine.
#include "platform/table_heap.h"

namespace {
size_t g_used = 0;
}

void TableHeapReset() { g_used = 0; }

bool TableHeapTake(size_t bytes) {
  if (bytes > kTableHeapSize - g_used) return false;
  g_used += bytes;
  return true;
}

size_t TableHeapFree() { return kTableHeapSize - g_used; }
