// The message batch file, read through its one 32 KB window, and its cursor.
#include "reader/batch_file.h"

#include "platform/dos_file.h"
#include "reader/reader_state.h"

// Has to run before the other reads here, which all end in BatchByte and share g_batch: its file,
// its size and its one window. Block -1 matches no block of the file, so the first read loads the
// window even when it wants block 0.
void OpenBatchFile() {
  MustOpenRead(g_settings.drive + g_files.batch, g_batch.file);
  g_batch.file_size = MustFileSize(g_batch.file);
  g_batch.block = -1;
  g_batch.window.clear();
}

void LoadBatchBlock(int64_t block) {
  if (g_batch.block == block) return;
  g_batch.window.assign(kBatchBlockSize, '\0');
  MustSeek(g_batch.file, static_cast<uint64_t>(block) * kBatchBlockSize);
  size_t got = 0;
  // One read may give fewer bytes than asked, so reading goes on until the window is full or a
  // read gives 0 at the file's end. The last block is then cut to the bytes that arrived.
  while (got < kBatchBlockSize) {
    size_t n = MustRead(g_batch.file, &g_batch.window[got], kBatchBlockSize - got);
    if (n == 0) break;
    got += n;
  }
  g_batch.window.resize(got);
  g_batch.block = block;
}

bool BatchByte(uint64_t offset, unsigned char& byte) {
  if (offset >= g_batch.file_size) return false;
  // With 32 KB blocks, offset 40000 is byte 7232 of block 1.
  LoadBatchBlock(static_cast<int64_t>(offset / kBatchBlockSize));
  size_t in_block = static_cast<size_t>(offset % kBatchBlockSize);
  // A file now shorter than the size noted at opening leaves a short window, and the index must
  // not run past it.
  if (in_block >= g_batch.window.size()) return false;
  byte = static_cast<unsigned char>(g_batch.window[in_block]);
  return true;
}

namespace {

constexpr size_t kLineMax = 255;

// Reads up to `end` (consumed), dropping every `drop` byte.  At the end of
// the file a line is there only when it holds a byte that is kept.
bool ReadUntil(BatchCursor& cursor, char end, char drop, std::string& line) {
  line.clear();
  unsigned char byte = 0;
  bool kept_any = false;
  while (NextBatchByte(cursor, byte)) {
    if (byte == static_cast<unsigned char>(end)) return true;
    if (byte == static_cast<unsigned char>(drop)) continue;
    kept_any = true;
    // Bytes beyond the limit are still consumed, so the next call starts after the line's end and
    // not inside a long line.
    if (line.size() < kLineMax) line += static_cast<char>(byte);
  }
  // A last line without its end byte still counts, while a lone LF after the final CR gives
  // ReadBodyLine no extra empty line.
  return kept_any;
}

}  // namespace

bool NextBatchByte(BatchCursor& cursor, unsigned char& byte) {
  if (!BatchByte(cursor.offset, byte)) return false;
  ++cursor.offset;
  return true;
}

bool PeekBatch(const BatchCursor& cursor, unsigned char& byte) {
  return BatchByte(cursor.offset, byte);
}

bool ReadBodyLine(BatchCursor& cursor, std::string& line) {
  return ReadUntil(cursor, '\r', '\n', line);
}

bool ReadBodyLineToLf(BatchCursor& cursor, std::string& line) {
  return ReadUntil(cursor, '\n', '\r', line);
}

void SkipLineEnds(BatchCursor& cursor) {
  unsigned char byte = 0;
  while (PeekBatch(cursor, byte) && (byte == '\r' || byte == '\n')) ++cursor.offset;
}

std::string LineAt(const BatchCursor& cursor, size_t max_length) {
  std::string line;
  BatchCursor at = cursor;
  unsigned char byte = 0;
  while (line.size() < max_length && NextBatchByte(at, byte) && byte != '\r' && byte != '\n')
    line += static_cast<char>(byte);
  return line;
}
