// The escape sequences of message text: where one ends, and what it does to
// the cursor's column on a terminal, so that a text's lines can be measured
// in the columns they take on the screen.
#pragma once

#include <cstddef>

constexpr char kEscape = '\x1b';

// The length of the escape sequence at `text` (text[0] is ESC), never past
// `size`: ESC "[" with its parameter bytes (30h to 3Fh), intermediate bytes
// (20h to 2Fh) and final byte (40h to 7Eh); ESC "]" (an operating-system
// command) up to and including BEL or ESC "\"; ESC with intermediate bytes
// and one final byte (ESC "7", ESC "(" "B").  A sequence that the text ends
// inside runs to its end; one broken off by a byte that cannot belong to
// it ends before that byte.
size_t EscapeSequenceLength(const char* text, size_t size);

// The cursor's column on a terminal `width` columns wide that wraps at its
// right edge as libvterm and xterm do: a character printed in the last
// column leaves the cursor there with the wrap pending, and the next
// character printed goes to the start of the next row.
struct ScreenColumn {
  int width = 80;
  int column = 0;        // 0 .. width - 1
  bool pending = false;  // the wrap is pending
  bool autowrap = true;  // off after ESC "[?7l"
  int saved = 0;         // the column ESC "7" or ESC "[s" saved
};

// What one byte or sequence of the text did.
enum class ColumnStep {
  kLook,      // changed only how later characters look (a colour), or nothing
  kActed,     // moved the cursor, erased, changed a mode: bound to where it stands
  kPrinted,   // a character took the column
  kWrapped,   // a character went to the start of the next row first
};

// Steps over the byte or escape sequence at `text` (at most `size` bytes):
// its length goes to `length`.  Every byte that is no escape sequence and
// none of CR, LF, BS, TAB, BEL and FF prints one character (the glyphs of
// code page 437 for the other control bytes).
ColumnStep StepColumn(ScreenColumn& screen, const char* text, size_t size, size_t& length);
