// The 128-byte block buffer of the QWK reply message file.
#pragma once

#include <cstdint>
#include <string>

#include "common/qwk_format.h"
#include "reader/packing/output_file.h"

struct QwkBlock {
  std::string bytes = std::string(kQwkBlockSize, ' ');
  size_t position = 0;  // 0 to 127; the writer may set it to place a field
};

// Fills the block with blanks and goes back to its start.
void ClearBlock(QwkBlock& block);
// Stores a byte and advances; a full block is written and cleared.
void PutByte(OutputFile& out, QwkBlock& block, uint8_t byte);
void PutText(OutputFile& out, QwkBlock& block, const std::string& text);
// Writes a block that holds anything (its rest stays blank), then clears it.
void FlushBlock(OutputFile& out, QwkBlock& block);
// The number of whole blocks written to the file so far.
uint64_t BlocksWritten(const OutputFile& out);
