// A message's header line on a terminal too narrow for it: broken between
// its fields rather than inside a date or a name, and a field still too
// wide broken after a word.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The rows `line` (a header line without its line end, one column a byte)
// takes at `columns`: the line as it stands when it fits; otherwise as
// many of its fields on each row as fit, a field that does not fit after
// another starting a row of its own, its label's colon under the first
// label's where there is room.  A row still wider than the screen goes on
// below, broken after a word where a blank allows (a word longer than the
// row is cut at the width), the rows after its first under its value where
// that leaves at least half the width.  Every row fits; nothing but blanks
// at the breaks is left out.
std::vector<std::string> HeaderRows(const std::string& line, size_t columns);

// The first piece of `text` that fits `width` columns (at least 1), broken
// after a word where a blank allows: its length, and where the rest begins.
void FirstPiece(const std::string& text, size_t width, size_t& length, size_t& rest);
