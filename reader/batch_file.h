// The message batch file (BAT?MAIL.KOB), read through one 32 KB window, and
// a cursor that reads it byte by byte and line by line, never past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "reader/reader_state.h"

void OpenBatchFile();
void LoadBatchBlock(int64_t block);
// True and the byte at `offset` of the batch file; false beyond its end.
bool BatchByte(uint64_t offset, unsigned char& byte);

// A reading position in the batch file.
struct BatchCursor {
  uint64_t offset = 0;
};

// The byte under the cursor, which moves past it; false at the end of the
// file (the cursor stays).
bool NextBatchByte(BatchCursor& cursor, unsigned char& byte);
// The byte under the cursor without moving; false at the end of the file.
bool PeekBatch(const BatchCursor& cursor, unsigned char& byte);
// The characters up to the next CR, LF characters dropped, at most 255
// kept; false when the end of the file came before any character.
bool ReadBodyLine(BatchCursor& cursor, std::string& line);
// The characters up to the next LF, CR characters dropped, at most 255 kept.
bool ReadBodyLineToLf(BatchCursor& cursor, std::string& line);
// Moves past CR and LF characters.
void SkipLineEnds(BatchCursor& cursor);
// The characters from the cursor up to the first CR or LF (or the file's
// end), at most `max_length` of them; the cursor does not move.
std::string LineAt(const BatchCursor& cursor, size_t max_length);
