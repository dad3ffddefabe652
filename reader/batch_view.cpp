// Mapping the batch file for a pass over many messages, and where each
// message ends in it.
#include "reader/batch_view.h"

#include <algorithm>
#include <numeric>

#include "platform/run_time_error.h"

// Sorts positions, not the records, so each end is stored under its own record's index while the
// walk follows the file's order.
std::vector<uint64_t> MessageEnds(const MailIndex& index, uint64_t file_size) {
  const size_t count = std::min<size_t>(index.count, index.records.size());
  std::vector<uint32_t> order(count);
  std::iota(order.begin(), order.end(), 0u);
  auto offset = [&index](uint32_t k) { return index.records[k].offset; };
  const bool ascending = std::is_sorted(order.begin(), order.end(),
                                        [&](uint32_t a, uint32_t b) { return offset(a) < offset(b); });
  if (!ascending)
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return offset(a) < offset(b); });
  std::vector<uint64_t> ends(count, file_size);
  // Walking back from the file's end: each message ends where the next
  // larger offset begins.
  uint64_t next_start = file_size;
  for (size_t k = count; k-- > 0;) {
    const uint64_t start = offset(order[k]);
    // Records that share an offset share an end, since next_start moves only on a larger one:
    // offsets 100, 100 and 300 in a file of 500 bytes give ends 300, 300 and 500.
    if (k + 1 < count && offset(order[k + 1]) > start) next_start = offset(order[k + 1]);
    // An offset beyond the file gets itself as its end, which MessageBytes takes as empty.
    ends[order[k]] = std::max(start, std::min(next_start, file_size));
  }
  return ends;
}

void OpenBatchView(BatchView& view) {
  // Needs OpenBatchFile to have run and g_index to be filled. The ends are worked out from the
  // mapped size, so they match the bytes in view.
  const int error = DosMapFile(g_batch.file, view.map);
  if (error != kDosOk) RunTimeError(error);
  view.ends = MessageEnds(g_index, view.map.size);
}

void CloseBatchView(BatchView& view) {
  // Asked while the map still exists; the error is raised only after the bytes are given back.
  const bool cut = FileMapWasCut(view.map);
  DosUnmapFile(view.map);
  view.ends.clear();
  if (cut) RunTimeError(kDosReadFault);
}

ByteSpan MessageBytes(const BatchView& view, uint32_t record) {
  // Records count from 1. After CloseBatchView the ends are empty, so every record gives an empty
  // span.
  if (record < 1 || record > view.ends.size()) return {};
  const uint64_t start = g_index.records[record - 1].offset;
  const uint64_t end = view.ends[record - 1];
  if (start >= end || end > view.map.size) return {};
  return {view.map.data + start, static_cast<size_t>(end - start)};
}
