// The fixed table heap (81920 bytes) from which the area table and the AKA
// list take their space, with deterministic accounting so the free figure is
// the same on every machine.
#pragma once

#include <cstddef>

constexpr size_t kTableHeapSize = 81920;

void TableHeapReset();
// Takes `bytes` from the heap; false (and nothing taken) when they do not fit.
bool TableHeapTake(size_t bytes);
size_t TableHeapFree();
