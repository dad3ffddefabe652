// The whole batch file in memory for the passes that read every message
// (search, message lists): mapped, so that only the pages read are loaded
// (headers spread over a large file cost a few milliseconds, where reading
// the file would copy all of it), and given back when the pass ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/file_map.h"
#include "reader/reader_state.h"

struct BatchView {
  FileMap map;
  // Where the message of record k + 1 ends: at the start of the message
  // that follows it in the file, or at the file's end.
  std::vector<uint64_t> ends;
};

// Where each record's message ends in a batch file of `file_size` bytes
// (records are in reading order, their offsets in any order).
std::vector<uint64_t> MessageEnds(const MailIndex& index, uint64_t file_size);

// Maps the open batch file (g_batch) and finds where its messages end.  A
// file that cannot be mapped is read in; one that cannot be read either is
// a run-time error.
void OpenBatchView(BatchView& view);
// Gives the bytes back.  A file cut short while it was mapped is a read
// failure (run-time error 100): what was read of it cannot be trusted.
void CloseBatchView(BatchView& view);

struct ByteSpan {
  const char* data = nullptr;
  size_t size = 0;
};
// The bytes of record `record`'s message (empty for a record outside the
// index or an offset beyond the file).
ByteSpan MessageBytes(const BatchView& view, uint32_t record);
