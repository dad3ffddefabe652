// The area list: the packet's areas as a paged table of numbered cells,
// and the number the user types.
//
// Page starts are kept as full positions, so tables of any length page
// through (a byte per position would stop after the 255th entry).  A typed
// number above 32767 can name no area and would turn negative (a reading
// mode) as a 16-bit value: it is ignored and the page is drawn again.
//
// Each page sizes its number and count columns to the widest on it, and
// gives the names the rest of the line; rows never grow wider than the
// screen (Synchronet's conferences 4001 to 4017 included), and a screen
// too narrow for names of 12 characters gets fewer cells a row.
#include "reader/reading/area_select.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/text_helpers.h"
#include "reader/console.h"
#include "reader/reader_state.h"
#include "reader/reading/list_prompt.h"
#include "reader/screen_size.h"

namespace {

// The two modes: at most `columns` cells a row; the name width follows
// from the line width and the numbers' widths (28 and 21 for numbers of
// up to 3 digits on 80 columns).
struct AreaListMode {
  int columns;
  bool counted_only;  // list only the areas that hold messages, with counts
};

const AreaListMode kCountsMode = {2, true};
const AreaListMode kFullMode = {3, false};

// Numbers take at least 3 characters.
constexpr size_t kNarrowestNumber = 3;
// Below this a name would say too little: the page takes fewer cells a row.
constexpr size_t kShortestName = 12;

// The columns of one page, sized to its widest area number and count so
// that no row is wider than the screen.
struct PageLayout {
  bool counted_only = false;
  int columns = 1;
  size_t number_width = kNarrowestNumber;
  size_t count_width = kNarrowestNumber;
  size_t name_width = 1;
};

size_t Digits(unsigned value) { return std::to_string(value).size(); }

bool Listed(const AreaListMode& mode, const AreaEntry& area) {
  return !mode.counted_only || area.message_count > 0;
}

// Fixed parts of a cell: number, blank, then "(" count ") " or the mark.
size_t FixedWidth(const PageLayout& page) {
  return page.number_width + 1 + (page.counted_only ? page.count_width + 3 : 1);
}

PageLayout LayOutPage(const AreaListMode& mode, size_t start, int rows) {
  PageLayout page;
  page.counted_only = mode.counted_only;
  // The entries the page can hold at the most cells a row.
  size_t cells_left = rows > 0 ? static_cast<size_t>(rows) * static_cast<size_t>(mode.columns) : 0;
  for (size_t position = start; position < g_areas.size() && cells_left > 0; ++position) {
    const AreaEntry& area = g_areas[position];
    if (!Listed(mode, area)) continue;
    --cells_left;
    page.number_width = std::max(page.number_width, Digits(static_cast<uint16_t>(area.number)));
    page.count_width = std::max(page.count_width, Digits(area.message_count));
  }
  // A cell takes the line width divided by the cells a row, one less with
  // counts (the layout of 3-digit numbers: 38 and 26 on 80 columns).
  const size_t line = ScreenLineWidth();
  for (page.columns = mode.columns; page.columns >= 1; --page.columns) {
    size_t cell = line / static_cast<size_t>(page.columns) - (mode.counted_only ? 1 : 0);
    size_t fixed = FixedWidth(page);
    page.name_width = cell > fixed ? cell - fixed : 1;
    if (page.name_width >= kShortestName) break;
    if (page.columns == 1) break;
  }
  if (page.columns < 1) page.columns = 1;
  return page;
}

std::string Cell(const PageLayout& page, const AreaEntry& area) {
  std::string cell = RightAligned(UnsignedDecimal(static_cast<uint16_t>(area.number)), page.number_width) + " ";
  if (page.counted_only)
    cell += "(" + RightAligned(UnsignedDecimal(area.message_count), page.count_width) + ") ";
  else
    cell += area.message_count > 0 ? "*" : " ";
  return cell + FitToWidth(area.name, page.name_width);
}

// "Num (Msg) Area Name" or "Num  Area Name", widened with the numbers and
// filled to the cell's width.
std::string HeadingCell(const PageLayout& page) {
  std::string text = RightAligned("Num", page.number_width) + " ";
  if (page.counted_only)
    text += RightAligned("(Msg)", page.count_width + 2) + " ";
  else
    text += " ";
  text += "Area Name";
  const size_t width = FixedWidth(page) + page.name_width;
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Draws the page that begins at entry `start`; returns the position after
// the last entry examined.
size_t DrawPage(const AreaListMode& mode, size_t start) {
  ClearScreen();
  const int rows = static_cast<int>(g_settings.screen) - 3;
  const PageLayout page = LayOutPage(mode, start, rows);
  for (int column = 0; column < page.columns; ++column) WriteText(HeadingCell(page));
  NewLine();
  NewLine();
  size_t position = start;
  int row = 0, cell = 0;
  while (position < g_areas.size() && row < rows) {
    const AreaEntry& area = g_areas[position];
    if (Listed(mode, area)) {
      WriteText(Cell(page, area));
      if (++cell == page.columns) {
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

// The list's commands; the page marks are shown as "(+,- to see more)".
const std::vector<ListCommand> kAreaCommands = {
    // keys  offered          label     page mark  action
    {{"+"},  HasNextPage,     "+",      true,      TurnForward},
    {{"-"},  HasPreviousPage, "-",      true,      TurnBack},
    {{"Q"},  nullptr,         "(Q)uit", false,     QuitList},
};

std::string Joined(const std::vector<std::string>& texts, const std::string& between) {
  std::string joined;
  for (const std::string& text : texts) joined += (joined.empty() ? "" : between) + text;
  return joined;
}

void WriteAreaPrompt(const ListPages& pages) {
  EndPacketColours();  // an area name may have set one
  WriteText("Which area or " + Joined(OfferedLabels(kAreaCommands, pages, false), " ") + "? ");
  const std::vector<std::string> marks = OfferedLabels(kAreaCommands, pages, true);
  if (!marks.empty()) WriteText("(" + Joined(marks, ",") + " to see more) ");
}

}  // namespace

std::optional<int16_t> SelectArea(AreaListing listing) {
  const AreaListMode& layout = listing == AreaListing::kWithMessages ? kCountsMode : kFullMode;
  ListPages pages;
  for (;;) {
    const size_t after = DrawPage(layout, static_cast<size_t>(ShownPageStart(pages)));
    pages.next = after;
    pages.more = after < g_areas.size();
    WriteAreaPrompt(pages);
    const ListAnswer answer = ReadListAnswer(kAreaCommands, pages);
    if (answer.quit) return std::nullopt;
    if (answer.is_number && answer.number <= 32767) return static_cast<int16_t>(answer.number);
  }
}
