// Drawing a message's ANSI text on a libvterm screen and reading back its rows
// as coloured lines.
#include "reader/reading/ansi_screen.h"

#include <vterm.h>

#include <algorithm>
#include <cstring>

#include "platform/console_device.h"
#include "platform/utf8_cp437.h"

namespace {

const char kEsc = '\x1b';
// The model is as tall as the text needs, so nothing scrolls off its top;
// a text of more lines than this loses its first ones.
constexpr int kFewestRows = 25;
constexpr int kMostRows = 4000;

// The escape sequences the model is given: ESC "[", a leader byte where
// the entry allows one, at most kMostParameters numbers (each cut to
// kLargestNumber) and the final byte.  Any other sequence, and one of
// these with more parameters, is drawn as the console shows an unknown
// one: a mark for the ESC, then its bytes as text.  The model is never
// handed repeats, line inserts or scroll regions, whose work has no bound.
struct ModelSequence {
  char final;
  const char* leaders;   // the leader bytes it may have
  bool moves;            // moves the cursor or erases: the text needs the model
  bool takes_parameters;
  const char* replacement;  // the model's own form, when it differs
};
const ModelSequence kModelSequences[] = {
    {'H', "", true, true, nullptr},   {'f', "", true, true, nullptr},
    {'A', "", true, true, nullptr},   {'B', "", true, true, nullptr},
    {'C', "", true, true, nullptr},   {'D', "", true, true, nullptr},
    {'J', "", true, true, nullptr},   {'K', "", true, true, nullptr},
    // ANSI.SYS's save and restore of the cursor, in the forms the model knows.
    {'s', "", true, false, "\x1b" "7"}, {'u', "", true, false, "\x1b" "8"},
    {'m', "", false, true, nullptr},
    {'h', "?=", false, true, nullptr}, {'l', "?=", false, true, nullptr},
};
constexpr size_t kMostParameters = 16;
constexpr unsigned kLargestNumber = 9999;

const ModelSequence* SequenceFor(char final, char leader) {
  for (const ModelSequence& entry : kModelSequences) {
    if (entry.final != final) continue;
    if (leader != 0 && !strchr(entry.leaders, leader)) return nullptr;
    return &entry;
  }
  return nullptr;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsParameter(char c) { return IsDigit(c) || c == ';'; }

// An escape sequence read from the text at an ESC "[".
struct Sequence {
  size_t length = 0;  // 0: not a finished sequence of the model's
  std::string model_form;
};

// Reads ESC "[" [leader] parameters final at `at`, rebuilt with each
// number cut to kLargestNumber; length 0 when the model is not given it.
Sequence ReadSequence(const std::string& text, size_t at) {
  Sequence sequence;
  size_t i = at + 2;
  char leader = 0;
  if (i < text.size() && text[i] >= '<' && text[i] <= '?') leader = text[i++];
  std::string parameters;
  size_t count = 1;
  unsigned number = 0;
  bool digits = false;
  for (; i < text.size() && IsParameter(text[i]); ++i) {
    if (text[i] == ';') {
      if (digits) parameters += std::to_string(number);
      parameters += ';';
      number = 0;
      digits = false;
      if (++count > kMostParameters) return sequence;
    } else {
      number = std::min(number * 10 + static_cast<unsigned>(text[i] - '0'), kLargestNumber);
      digits = true;
    }
  }
  if (digits) parameters += std::to_string(number);
  if (i >= text.size()) return sequence;
  const ModelSequence* entry = SequenceFor(text[i], leader);
  if (!entry) return sequence;
  if (!entry->takes_parameters && i != at + 2) return sequence;
  sequence.length = i + 1 - at;
  if (entry->replacement) {
    sequence.model_form = entry->replacement;
  } else {
    sequence.model_form = std::string(1, kEsc) + "[";
    if (leader) sequence.model_form += leader;
    sequence.model_form += parameters;
    sequence.model_form += text[i];
  }
  return sequence;
}

// How much the model has done: bytes fed, cells drawn or erased, cells
// moved by a scroll.  A text that needs more than kWorkBudget is not drawn.
constexpr uint64_t kWorkBudget = 128u << 20;
// Text is fed in runs no longer than this, so one write cannot run far past
// the budget.
constexpr size_t kLongestRun = 64;

struct ModelFeed {
  VTerm* vt = nullptr;
  std::string pending;
  uint64_t work = 0;
};

uint64_t Area(VTermRect rect) {
  if (rect.end_row <= rect.start_row || rect.end_col <= rect.start_col) return 0;
  return static_cast<uint64_t>(rect.end_row - rect.start_row) *
         static_cast<uint64_t>(rect.end_col - rect.start_col);
}

int CountDamage(VTermRect rect, void* user) {
  static_cast<ModelFeed*>(user)->work += Area(rect);
  return 1;
}

int CountMove(VTermRect dest, VTermRect, void* user) {
  static_cast<ModelFeed*>(user)->work += Area(dest);
  return 1;
}

// Writes what is pending to the model; false once the work is past the
// budget.  A stop signal that arrived meanwhile ends the reader here.
bool Flush(ModelFeed& feed) {
  if (!feed.pending.empty()) {
    feed.work += feed.pending.size();
    vterm_input_write(feed.vt, feed.pending.data(), feed.pending.size());
    feed.pending.clear();
  }
  EndInputIfStopped();
  return feed.work <= kWorkBudget;
}

// The text as the model takes it, fed piece by piece: UTF-8, with the
// CP 437 glyphs of the bytes from 80h and of the control bytes that draw
// (01h a smiling face); the sequences of kModelSequences, BS, TAB, CR and
// LF act; a lone LF is a line end (CR LF); BEL and FF do nothing; any
// other ESC is drawn as its glyph, the mark.  False when the drawing went
// past the budget.
bool FeedModel(ModelFeed& feed, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
      Sequence sequence = ReadSequence(text, i);
      if (sequence.length > 0) {
        feed.pending += sequence.model_form;
        i += sequence.length - 1;
        if (!Flush(feed)) return false;
        continue;
      }
    }
    if (byte == '\n') {
      if (i == 0 || text[i - 1] != '\r') feed.pending += '\r';
      feed.pending += '\n';
      if (!Flush(feed)) return false;
      continue;
    }
    if (byte == '\r' || byte == '\b' || byte == '\t') {
      feed.pending += static_cast<char>(byte);
    } else if (byte == 0x07 || byte == 0x0C) {
      continue;
    } else if (byte >= 0x20 && byte < 0x7F) {
      feed.pending += static_cast<char>(byte);
    } else {
      AppendUtf8(feed.pending, Cp437CodePoint(byte));
    }
    if (feed.pending.size() >= kLongestRun && !Flush(feed)) return false;
  }
  return Flush(feed);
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
    // The glyph of ESC is the mark of a sequence the model was not given:
    // the console shows an ESC that starts no colour sequence as that mark.
    if (control == 0x1B) return kEsc;
    if (control == 0x07 || control == 0x08 || control == 0x09 || control == 0x0A ||
        control == 0x0C || control == 0x0D)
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
    if (end >= text.size()) continue;
    const ModelSequence* entry = SequenceFor(text[end], 0);
    if (entry && entry->moves) return true;
  }
  return false;
}

bool DrawOnScreenModel(const std::string& text, int width, std::vector<std::string>& lines) {
  if (width < 1) width = 1;
  const int rows = RowsFor(text);
  ModelFeed feed;
  feed.vt = vterm_new(rows, width);
  vterm_set_utf8(feed.vt, 1);
  VTermScreen* screen = vterm_obtain_screen(feed.vt);
  vterm_screen_reset(screen, 1);
  VTermScreenCallbacks counting{};
  counting.damage = CountDamage;
  counting.moverect = CountMove;
  vterm_screen_set_callbacks(screen, &counting, &feed);
  lines.clear();
  const bool drawn = FeedModel(feed, text);
  if (drawn) {
    vterm_screen_flush_damage(screen);
    int last_row = -1;
    for (int row = 0; row < rows; ++row) {
      lines.push_back(RowText(screen, row, width));
      if (!lines.back().empty()) last_row = row;
    }
    lines.resize(static_cast<size_t>(last_row + 1));
  }
  vterm_free(feed.vt);
  return drawn;
}
