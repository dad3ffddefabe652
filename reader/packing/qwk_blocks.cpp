// Filling and writing the 128-byte blocks of the QWK reply file.
#include "reader/packing/qwk_blocks.h"

// Gathers bytes into a fixed block that goes to the file as soon as its last byte is stored, so
// PutByte leaves the position below the block size.
void ClearBlock(QwkBlock& block) {
  block.bytes.assign(kQwkBlockSize, ' ');
  block.position = 0;
}

void PutByte(OutputFile& out, QwkBlock& block, uint8_t byte) {
  block.bytes[block.position++] = static_cast<char>(byte);
  if (block.position == kQwkBlockSize) {
    OutputText(out, block.bytes);
    ClearBlock(block);
  }
}

void PutText(OutputFile& out, QwkBlock& block, const std::string& text) {
  for (char c : text) PutByte(out, block, static_cast<uint8_t>(c));
}

void FlushBlock(OutputFile& out, QwkBlock& block) {
  // Text that ended exactly on a block edge is already written; position 0 therefore adds no blank
  // block.
  if (block.position > 0) OutputText(out, block.bytes);
  ClearBlock(block);
}

uint64_t BlocksWritten(const OutputFile& out) { return out.position / kQwkBlockSize; }
