// The message batch file, read through its one 32 KB window.
#include "reader/batch_file.h"

#include "platform/dos_file.h"
#include "reader/reader_state.h"

// Serves single bytes of the batch file from one cached block in g_batch. BatchByte splits an
// offset into block and index, and LoadBatchBlock rereads only when the block changes. Opening
// sets the block to -1, which matches no real block, so the first request loads.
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
  // A read may return fewer bytes than asked, so only 0 ends a short last block.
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
  // With 32768-byte blocks, offset 40000 is index 7232 of block 1.
  LoadBatchBlock(static_cast<int64_t>(offset / kBatchBlockSize));
  size_t in_block = static_cast<size_t>(offset % kBatchBlockSize);
  if (in_block >= g_batch.window.size()) return false;
  byte = static_cast<unsigned char>(g_batch.window[in_block]);
  return true;
}
