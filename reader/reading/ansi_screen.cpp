// Drawing a message's ANSI text on a libvterm screen and reading back its rows
// as coloured lines.
#include "reader/reading/ansi_screen.h"

#include <vterm.h>

#include <cstring>

#include "platform/utf8_cp437.h"

namespace {

const char kEsc = '\x1b';
const char kCursorFinals[] = "HfABCDJKsu";
// The model is as tall as the text needs, so nothing scrolls off its top;
// a text of more lines than this loses its first ones.
constexpr int kFewestRows = 25;
constexpr int kMostRows = 4000;

bool IsParameter(char c) { return (c >= '0' && c <= '9') || c == ';'; }

// The text as the model takes it: UTF-8, with the CP 437 glyphs of the
// bytes from 80h and of the control bytes that draw (01h a smiling face);
// ESC, BS, TAB, CR and LF act; a lone LF is a line end (CR LF); BEL and FF
// do nothing.  The ANSI.SYS forms ESC "[s" and ESC "[u" (save and restore
// the cursor) become the ones the model knows, ESC "7" and ESC "8".
std::string ModelInput(const std::string& text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte == 0x1B && i + 2 < text.size() && text[i + 1] == '[' &&
        (text[i + 2] == 's' || text[i + 2] == 'u')) {
      out += kEsc;
      out += text[i + 2] == 's' ? '7' : '8';
      i += 2;
    } else if (byte == '\n') {
      if (i == 0 || text[i - 1] != '\r') out += '\r';
      out += '\n';
    } else if (byte == 0x1B || byte == '\r' || byte == '\b' || byte == '\t') {
      out += static_cast<char>(byte);
    } else if (byte == 0x07 || byte == 0x0C) {
      continue;
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += static_cast<char>(byte);
    } else {
      AppendUtf8(out, Cp437CodePoint(byte));
    }
  }
  return out;
}

int RowsFor(const std::string& text) {
  int lines = 1;
  for (char c : text)
    if (c == '\n') ++lines;
  lines += 1;
  if (lines < kFewestRows) lines = kFewestRows;
  if (lines > kMostRows) lines = kMostRows;
  return lines;
}

// What a cell looks like apart from its character.
struct CellLook {
  bool bold = false, underline = false, blink = false, reverse = false;
  VTermColor fg{}, bg{};
  bool default_fg = true, default_bg = true;
};

CellLook LookOf(const VTermScreenCell& cell) {
  CellLook look;
  look.bold = cell.attrs.bold;
  look.underline = cell.attrs.underline != 0;
  look.blink = cell.attrs.blink;
  look.reverse = cell.attrs.reverse;
  look.fg = cell.fg;
  look.bg = cell.bg;
  look.default_fg = VTERM_COLOR_IS_DEFAULT_FG(&cell.fg);
  look.default_bg = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
  return look;
}

bool SameColour(const VTermColor& a, const VTermColor& b) {
  if (VTERM_COLOR_IS_INDEXED(&a) != VTERM_COLOR_IS_INDEXED(&b)) return false;
  if (VTERM_COLOR_IS_INDEXED(&a)) return a.indexed.idx == b.indexed.idx;
  return a.rgb.red == b.rgb.red && a.rgb.green == b.rgb.green && a.rgb.blue == b.rgb.blue;
}

bool SameLook(const CellLook& a, const CellLook& b) {
  if (a.bold != b.bold || a.underline != b.underline || a.blink != b.blink || a.reverse != b.reverse)
    return false;
  if (a.default_fg != b.default_fg || a.default_bg != b.default_bg) return false;
  if (!a.default_fg && !SameColour(a.fg, b.fg)) return false;
  if (!a.default_bg && !SameColour(a.bg, b.bg)) return false;
  return true;
}

bool IsPlain(const CellLook& look) { return SameLook(look, CellLook()); }

// One colour as an SGR parameter list: 30-37, 90-97, 38;5;n or 38;2;r;g;b
// (40 ... for the background).
std::string ColourParameters(const VTermColor& colour, bool foreground) {
  const int base = foreground ? 30 : 40;
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    const int index = colour.indexed.idx;
    if (index < 8) return std::to_string(base + index);
    if (index < 16) return std::to_string(base + 60 + index - 8);
    return std::to_string(base + 8) + ";5;" + std::to_string(index);
  }
  return std::to_string(base + 8) + ";2;" + std::to_string(colour.rgb.red) + ";" +
         std::to_string(colour.rgb.green) + ";" + std::to_string(colour.rgb.blue);
}

// The sequences that set `look` from plain: each short enough for the
// console to pass it.
std::string LookSequences(const CellLook& look) {
  std::string parameters = "0";
  if (look.bold) parameters += ";1";
  if (look.underline) parameters += ";4";
  if (look.blink) parameters += ";5";
  if (look.reverse) parameters += ";7";
  std::string out = std::string(1, kEsc) + "[" + parameters + "m";
  if (!look.default_fg) out += std::string(1, kEsc) + "[" + ColourParameters(look.fg, true) + "m";
  if (!look.default_bg) out += std::string(1, kEsc) + "[" + ColourParameters(look.bg, false) + "m";
  return out;
}

// The CP 437 byte a cell shows; a character the code page lacks, and one
// that would act on the terminal rather than show, becomes "?".
char CellByte(const VTermScreenCell& cell) {
  const uint32_t cp = cell.chars[0];
  if (cp == 0) return ' ';
  if (cp >= 0x20 && cp < 0x7F) return static_cast<char>(cp);
  bool found = false;
  char byte = Cp437ForCodePoint(cp, &found);
  if (found) return byte;
  for (int control = 1; control < 0x20; ++control) {
    if (Cp437CodePoint(static_cast<unsigned char>(control)) != cp) continue;
    if (control == 0x07 || control == 0x08 || control == 0x09 || control == 0x0A ||
        control == 0x0C || control == 0x0D || control == 0x1B)
      return '?';
    return static_cast<char>(control);
  }
  return '?';
}

// A cell that shows something: a character, or a colour or mark a blank
// can carry.
bool Shows(const VTermScreenCell& cell) {
  if (cell.chars[0] != 0 && cell.chars[0] != ' ') return true;
  CellLook look = LookOf(cell);
  return !look.default_bg || look.reverse || look.underline;
}

std::string RowText(VTermScreen* screen, int row, int width) {
  int last = -1;
  VTermScreenCell cell;
  for (int col = 0; col < width; ++col) {
    vterm_screen_get_cell(screen, VTermPos{row, col}, &cell);
    if (Shows(cell)) last = col;
  }
  std::string out;
  CellLook current;
  for (int col = 0; col <= last; ++col) {
    vterm_screen_get_cell(screen, VTermPos{row, col}, &cell);
    if (cell.width == 0) continue;  // the right half of a wide character
    CellLook look = LookOf(cell);
    if (!SameLook(look, current)) {
      out += LookSequences(look);
      current = look;
    }
    out += CellByte(cell);
  }
  if (!IsPlain(current)) out += std::string(1, kEsc) + "[0m";
  return out;
}

}  // namespace

bool HoldsCursorSequences(const std::string& text) {
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    if (text[i] != kEsc || text[i + 1] != '[') continue;
    size_t end = i + 2;
    while (end < text.size() && IsParameter(text[end])) ++end;
    if (end < text.size() && text[end] != '\0' && strchr(kCursorFinals, text[end])) return true;
  }
  return false;
}

std::vector<std::string> DrawOnScreenModel(const std::string& text, int width) {
  if (width < 1) width = 1;
  const int rows = RowsFor(text);
  VTerm* vt = vterm_new(rows, width);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  const std::string input = ModelInput(text);
  vterm_input_write(vt, input.data(), input.size());
  vterm_screen_flush_damage(screen);
  std::vector<std::string> lines;
  int last_row = -1;
  for (int row = 0; row < rows; ++row) {
    lines.push_back(RowText(screen, row, width));
    if (!lines.back().empty()) last_row = row;
  }
  lines.resize(static_cast<size_t>(last_row + 1));
  vterm_free(vt);
  return lines;
}
