// The page length from SCREEN and the line width from the terminal's size.
#include "reader/screen_size.h"

#include "platform/console_device.h"
#include "reader/reader_state.h"

namespace {

constexpr int kDefaultPage = 20;
// Rows the page leaves for the header's scroll and the prompts: 25 - 20.
constexpr int kRowsBesidesPage = 5;
constexpr size_t kWidestLine = 79;

size_t g_line_width = kWidestLine;
int g_columns = 80;

}  // namespace

void UpdatePageLength() {
  int rows = 0, cols = 0;
  const bool terminal = ConsoleSize(rows, cols);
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
  if (ConsoleSizeChanged()) UpdatePageLength();
}

size_t ScreenLineWidth() { return g_line_width; }

int ScreenColumns() { return g_columns; }
