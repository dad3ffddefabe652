// The prepared message read line by line, as the import sees it.
#pragma once

#include <cstddef>
#include <string>

#include "platform/dos_file.h"
#include "platform/utf8_cp437.h"

// What the line reader could not keep: characters dropped because 8BIT is
// off, and characters of a UTF-8 editor that CP 437 has no form for
// (stored in their plain form, or as "?").
struct TextLineLosses {
  size_t dropped = 0;
  Cp437Changes changed;
};

// One line of a text file, at most 255 characters; false at the end.
// `eight_bit` (the 8BIT setting) keeps the bytes 7Fh and up.  What the line
// loses is added to `losses`.
bool ReadTextLine(DosFile& file, std::string& line, bool eight_bit, TextLineLosses& losses);
