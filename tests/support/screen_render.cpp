/*
 * Replays a terminal's byte stream through libvterm and copies the result into a plain
 * ScreenImage. RenderScreen is the case of a single size; RenderScreenSizes feeds the stream in
 * parts and resizes the emulator between them. ReadScreen then collects text, styles and cursor
 * cell by cell, so the image stays valid after the emulator is freed. Each call starts with a new
 * emulator, so no state passes from one rendering to the next.
 */
#include "tests/support/screen_render.h"

#include <vterm.h>

namespace {

// Encodes one code point in one to four bytes, six bits to each continuation byte. U+2502 becomes
// E2 94 82.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The default is tested first because libvterm marks it with a flag beside the colour's indexed or
// RGB form; a later test would report a default colour as an ordinary one.
int ColourIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return 256;  // a direct RGB colour: not the default, no palette index
}

ScreenImage ReadScreen(VTerm* vt, int rows, int cols) {
  VTermScreen* screen = vterm_obtain_screen(vt);
  ScreenImage image;
  image.rows = rows;
  image.cols = cols;
  for (int row = 0; row < rows; ++row) {
    std::string line;
    std::vector<CellStyle> styles;
    for (int col = 0; col < cols; ++col) {
      VTermScreenCell cell;
      VTermPos pos{row, col};
      vterm_screen_get_cell(screen, pos, &cell);
      CellStyle style;
      style.bold = cell.attrs.bold;
      style.foreground = ColourIndex(cell.fg, true);
      style.background = ColourIndex(cell.bg, false);
      styles.push_back(style);
      if (cell.width == 0) continue;  // the right half of a wide character
      // A cell never written to holds no character. It still adds a blank, so that the text after
      // it keeps its column.
      if (cell.chars[0] == 0) {
        line += ' ';
        continue;
      }
      // A cell can hold a base character followed by combining ones; a zero ends the list when it
      // is not full.
      for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k] != 0; ++k) AppendUtf8(line, cell.chars[k]);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Only the text is trimmed. The styles keep one entry for each column, so a coloured blank at
    // the end of a row can still be examined.
    image.text.push_back(line);
    image.styles.push_back(styles);
  }
  VTermPos cursor;
  vterm_state_get_cursorpos(vterm_obtain_state(vt), &cursor);
  image.cursor_row = cursor.row;
  image.cursor_col = cursor.col;
  return image;
}

}  // namespace

std::string ScreenImage::Row(int row) const {
  return row >= 0 && row < static_cast<int>(text.size()) ? text[row] : std::string();
}

int ScreenImage::FindRow(const std::string& needle) const {
  for (size_t row = 0; row < text.size(); ++row)
    if (text[row].find(needle) != std::string::npos) return static_cast<int>(row);
  return -1;
}

std::string ScreenImage::Dump() const {
  std::string out;
  for (size_t row = 0; row < text.size(); ++row) out += text[row] + "\n";
  return out;
}

ScreenImage RenderScreen(const std::string& bytes, int rows, int cols) {
  return RenderScreenSizes(bytes, {ScreenSize{0, rows, cols}});
}

ScreenImage RenderScreenSizes(const std::string& bytes, const std::vector<ScreenSize>& sizes) {
  int rows = sizes.empty() ? 25 : sizes[0].rows;
  int cols = sizes.empty() ? 80 : sizes[0].cols;
  VTerm* vt = vterm_new(rows, cols);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  size_t done = 0;
  for (size_t k = 1; k <= sizes.size(); ++k) {
    // Each part ends where the next size begins, and the last one at the end of the stream. With
    // sizes at offsets 0 and 100 and 250 bytes, bytes 0 to 99 are drawn at the first size, then
    // the terminal is resized and bytes 100 to 249 follow.
    size_t end = k < sizes.size() ? sizes[k].offset : bytes.size();
    if (end > bytes.size()) end = bytes.size();
    if (end > done) vterm_input_write(vt, bytes.data() + done, end - done);
    // `done` never moves back, so two resizes at the same offset change the size twice without
    // replaying any bytes.
    done = end > done ? end : done;
    if (k < sizes.size()) {
      rows = sizes[k].rows;
      cols = sizes[k].cols;
      vterm_set_size(vt, rows, cols);
    }
  }
  ScreenImage image = ReadScreen(vt, rows, cols);
  vterm_free(vt);
  return image;
}
