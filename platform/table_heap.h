// The fixed table heap (81920 bytes) from which the area table and the AKA
// list take their space, with deterministic accounting so the free figure is
// the same on every machine.
//
// What each entry costs (callers compute the bytes and take them):
//   area table entry: length of the area name + length of the tag + 16
//   AKA list entry:   8 (four 16-bit address parts)
// So a packet of 2000 areas with 12-character names and 8-character tags
// takes 2000 * 36 = 72000 bytes and fits; the "Out of heap space -- too many
// areas" stop comes when an entry no longer does.
#pragma once

#include <cstddef>

constexpr size_t kTableHeapSize = 81920;

void TableHeapReset();
// Takes `bytes` from the heap; false (and nothing taken) when they do not fit.
bool TableHeapTake(size_t bytes);
size_t TableHeapFree();
