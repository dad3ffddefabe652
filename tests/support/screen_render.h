// Test helper: the screen a terminal shows after it received a byte stream,
// rendered by libvterm, as rows of UTF-8 text with each cell's colours.
//
//   ScreenImage screen = RenderScreen(pty.Output(), 25, 80);
//   EXPECT_EQ(screen.Row(0), "Vemblo 1.60");
//
// A stream that a terminal received at more than one size (it was resized
// on the way) is rendered with RenderScreenSizes: each part at its size.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Colours of one cell: an index of the 256-colour palette (0 to 7 the
// ANSI colours), or -1 for the terminal's default.
struct CellStyle {
  bool bold = false;
  int foreground = -1;
  int background = -1;
  bool operator==(const CellStyle& other) const {
    return bold == other.bold && foreground == other.foreground && background == other.background;
  }
};

struct ScreenImage {
  int rows = 0;
  int cols = 0;
  std::vector<std::string> text;               // each row, trailing blanks removed
  std::vector<std::vector<CellStyle>> styles;  // [row][column]
  int cursor_row = 0;
  int cursor_col = 0;

  // Row `row`'s text ("" outside the screen).
  std::string Row(int row) const;
  // The first row whose text holds `needle`, or -1.
  int FindRow(const std::string& needle) const;
  // The whole screen, rows joined by LF (for failure messages).
  std::string Dump() const;
};

// Where the terminal's size changed: from byte `offset` of the stream on.
struct ScreenSize {
  size_t offset;
  int rows;
  int cols;
};

ScreenImage RenderScreen(const std::string& bytes, int rows, int cols);
// `sizes` in stream order; the first entry (offset 0) is the starting size.
ScreenImage RenderScreenSizes(const std::string& bytes, const std::vector<ScreenSize>& sizes);
