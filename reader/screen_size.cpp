// The page length from SCREEN and the line width from the terminal's size.
#include "reader/screen_size.h"

#include "platform/clock.h"
#include "platform/console_device.h"
#include "reader/reader_state.h"

namespace {

constexpr int kDefaultPage = 20;
// Rows the page leaves for the header's scroll and the prompts: 25 - 20.
constexpr int kRowsBesidesPage = 5;
constexpr size_t kWidestLine = 79;

size_t g_line_width = kWidestLine;
int g_columns = 80;
bool g_terminal = false;  // a terminal of known size: lines count by its rows

}  // namespace

void UpdatePageLength() {
  int rows = 0, cols = 0;
  const bool terminal = ConsoleSize(rows, cols);
  g_terminal = terminal;
  g_columns = terminal ? cols : 80;
  g_line_width = terminal && cols >= 2 && static_cast<size_t>(cols - 1) < kWidestLine
                     ? static_cast<size_t>(cols - 1)
                     : kWidestLine;
  if (g_settings.screen_setting != kScreenNotSet) {
    g_settings.screen = g_settings.screen_setting;
    return;
  }
  int page = terminal ? rows - kRowsBesidesPage : kDefaultPage;
  if (page < 1) page = 1;
  if (page > 255) page = 255;
  g_settings.screen = static_cast<uint16_t>(page);
}

void FollowTerminalSize() {
  if (!ConsoleSizeChanged()) return;
  UpdatePageLength();
  CheckSmallestSize();
}

int ScreenRowsOf(const std::string& text) {
  if (!g_terminal) return 1;
  int column = 0;
  int escape = 0;  // 0 text, 1 after ESC, 2 in ESC "["
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (escape == 1) {
      escape = byte == '[' ? 2 : 0;
      if (escape == 0) column += 2;  // shown as a mark and the byte
    } else if (escape == 2) {
      if (byte >= 0x40 && byte <= 0x7E) escape = 0;
    } else if (byte == 0x1B) {
      escape = 1;
    } else if (byte == '\t') {
      column = (column / 8 + 1) * 8;
    } else {
      ++column;
    }
  }
  const int width = g_columns > 0 ? g_columns : 80;
  return column <= width ? 1 : (column + width - 1) / width;
}

static bool TooSmall(int& rows, int& cols) {
  return ConsoleSize(rows, cols) && (rows < kSmallestRows || cols < kSmallestColumns);
}

void CheckSmallestSize() {
  int rows = 0, cols = 0;
  if (!TooSmall(rows, cols)) return;
  // Short enough for one row of the narrowest window.
  ConsoleWrite("\r\nToo small: " + std::to_string(kSmallestColumns) + "x" +
               std::to_string(kSmallestRows) + " needed\r\n");
  if (!ConsoleTakesKeys()) return;  // a script: nobody to resize the window
  for (;;) {
    if (KeyIsWaiting()) {
      ReadKeyByte();
      break;
    }
    if (ConsoleSizeChanged()) {
      UpdatePageLength();
      if (!TooSmall(rows, cols)) break;
    }
    PlatformSleep(100);
  }
}

size_t ScreenLineWidth() { return g_line_width; }

int ScreenColumns() { return g_columns; }

size_t TerminalLineWidth() { return g_columns >= 2 ? static_cast<size_t>(g_columns - 1) : 1; }
