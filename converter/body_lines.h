// Turning the text blocks of a QWK message into the batch file's lines:
// the byte E3h ends a line, a line longer than 79 characters is wrapped
// after its last blank among characters 2 to 79 (hard at 79 when it has
// none), and the run of blanks and NUL bytes that closes the message is
// padding.
#pragma once

#include <cstddef>
#include <string>

#include "common/qwk_format.h"

constexpr size_t kBodyLineWidth = 79;

// The line being collected stands at the end of the text the lines go to,
// so every block of one message must go to the same text.
struct BodyLines {
  size_t length = 0;  // characters of the line being collected
};

// Adds the bytes of one text block; finished lines are appended to `out`,
// each with CR LF.  In the message's last block the closing run of blanks
// and NUL bytes is left out: it is padding, not text.
void AddBodyBlock(BodyLines& body, const std::string& block, bool last_block, std::string& out);
// The same for `size` bytes at `bytes` (a block inside a larger buffer).
void AddBodyBytes(BodyLines& body, const char* bytes, size_t size, bool last_block, std::string& out);
// Ends the message: text left after its last E3h (without trailing blanks
// and NUL bytes) becomes its last line; nothing is written for padding.
void FinishBody(BodyLines& body, std::string& out);
