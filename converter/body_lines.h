// Turning the text blocks of a QWK message into the batch file's lines.
// The byte E3h ends a line, and the closing run of blanks and NUL bytes is
// padding.  A line is kept whole when it fits the 80 columns of a terminal:
// a plain line of up to 80 characters, a line with escape sequences (ANSI
// colour and art) that an 80-column terminal shows without wrapping.  A
// wider line with escape sequences is art that relies on the terminal's
// wrapping: it is broken exactly where an 80-column terminal wraps it,
// never inside a sequence.  A wider plain line is wrapped after its last
// blank among characters 2 to 79 (hard at 79 when it has none).
#pragma once

#include <cstddef>
#include <string>

#include "common/escape_sequence.h"

constexpr size_t kBodyLineWidth = 79;  // the wrap of a wide plain line
constexpr int kArtColumns = 80;        // the terminal that art is drawn for

// What a message's art lines hand on to the next: the terminal's mode and
// the column it saved.  A new message starts afresh.
struct ArtLines {
  ScreenColumn screen{kArtColumns};
};

// Appends the lines of a message's text blocks (`size` bytes at `text`) to
// `out`, each ended by CR LF.
void AppendBodyLines(const char* text, size_t size, std::string& out);
// One line of text (no E3h in it) as one or more batch-file lines.
void AppendBodyLine(ArtLines& art, const char* line, size_t length, std::string& out);
