// The area list: the packet's areas as a paged table of numbered cells,
// and the number the user types.
//
// Page starts are kept as full positions, so tables of any length page
// through (a byte per position would stop after the 255th entry).  A typed
// number above 32767 can name no area and would turn negative (a reading
// mode, or the quit answer) as a 16-bit value: it is ignored and the page
// is drawn again.
#include "reader/reading/area_select.h"

#include <string>
#include <vector>

#include "reader/console.h"
#include "reader/reader_state.h"

namespace {

struct AreaListLayout {
  int columns;
  size_t name_width;
  const char* heading;
  bool counted_only;  // list only the areas that hold messages
};

const AreaListLayout kCountsLayout = {2, 28, "Num (Msg) Area Name", true};
const AreaListLayout kFullLayout = {3, 21, "Num  Area Name", false};

std::string RightAligned(unsigned value, size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string FixedName(const std::string& name, size_t width) {
  std::string text = name.substr(0, width);
  text.resize(width, ' ');
  return text;
}

std::string Cell(const AreaListLayout& layout, const AreaEntry& area) {
  std::string cell = RightAligned(static_cast<uint16_t>(area.number), 3) + " ";
  if (layout.counted_only)
    cell += "(" + RightAligned(area.message_count, 3) + ") ";
  else
    cell += area.message_count > 0 ? "*" : " ";
  return cell + FixedName(area.name, layout.name_width);
}

// Draws the page that begins at entry `start`; returns the position after
// the last entry examined.
size_t DrawPage(const AreaListLayout& layout, size_t start) {
  ClearScreen();
  for (int column = 0; column < layout.columns; ++column)
    WriteText(layout.heading + std::string(layout.name_width - 9, ' '));
  NewLine();
  NewLine();
  const int rows = static_cast<int>(g_settings.screen) - 3;
  size_t position = start;
  int row = 0, cell = 0;
  while (position < g_areas.size() && row < rows) {
    const AreaEntry& area = g_areas[position];
    if (!layout.counted_only || area.message_count > 0) {
      WriteText(Cell(layout, area));
      if (++cell == layout.columns) {
        NewLine();
        cell = 0;
        ++row;
      }
    }
    ++position;
  }
  if (cell != 0) NewLine();
  NewLine();
  return position;
}

void WriteAreaPrompt(bool next_page, bool previous_page) {
  WriteText("Which area or (Q)uit? ");
  if (!next_page && !previous_page) return;
  std::string more = "(";
  if (next_page) more += "+";
  if (next_page && previous_page) more += ",";
  if (previous_page) more += "-";
  WriteText(more + " to see more) ");
}

}  // namespace

int16_t SelectArea(int mode) {
  const AreaListLayout& layout = mode == 0 ? kCountsLayout : kFullLayout;
  std::vector<size_t> page_starts;
  for (;;) {
    size_t start = page_starts.empty() ? 0 : page_starts.back();
    size_t after = DrawPage(layout, start);
    bool next_page = after < g_areas.size();
    WriteAreaPrompt(next_page, !page_starts.empty());
    std::string answer = ReadCommandOrNumber("+-Q");
    if (answer == "+") {
      if (next_page) page_starts.push_back(after);
    } else if (answer == "-") {
      if (!page_starts.empty()) page_starts.pop_back();
    } else if (answer == "Q") {
      return -2;
    } else {
      unsigned long number = 0;
      for (char digit : answer) number = number * 10 + static_cast<unsigned long>(digit - '0');
      if (number <= 32767) return static_cast<int16_t>(number);
    }
  }
}
