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
// screen (Synchronet's conferences 4001 to 4017 included).  Names are shown
// whole (the 36 characters an area keeps): a page takes fewer cells a row
// until every name on it fits its cell with a blank before the next cell,
// and on a screen too narrow for one name in one cell the name goes on in
// the lines below.  So two names never look alike, and a name never runs
// into the next number; at 80 columns a page whose names fit keeps the
// layout of two and three cells a row.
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

// The widths of the cells of `columns` a row for the entries the page can
// hold (rows times columns of them from `start`); `longest` gets the
// longest name among them.
PageLayout Widths(const AreaListMode& mode, size_t start, int rows, int columns, size_t& longest) {
  PageLayout page;
  page.counted_only = mode.counted_only;
  page.columns = columns;
  longest = 0;
  size_t cells_left = rows > 0 ? static_cast<size_t>(rows) * static_cast<size_t>(columns) : 0;
  for (size_t position = start; position < g_areas.size() && cells_left > 0; ++position) {
    const AreaEntry& area = g_areas[position];
    if (!Listed(mode, area)) continue;
    --cells_left;
    page.number_width = std::max(page.number_width, Digits(static_cast<uint16_t>(area.number)));
    page.count_width = std::max(page.count_width, Digits(area.message_count));
    longest = std::max(longest, area.name.size());
  }
  // A cell takes the line width divided by the cells a row, one less with
  // counts (the layout of 3-digit numbers: 38 and 26 on 80 columns).
  const size_t cell = TerminalLineWidth() / static_cast<size_t>(columns) - (mode.counted_only ? 1 : 0);
  const size_t fixed = FixedWidth(page);
  page.name_width = cell > fixed ? cell - fixed : 1;
  return page;
}

// The most cells a row whose names all fit, a blank after each name where
// another cell follows; one cell a row when none does.
PageLayout LayOutPage(const AreaListMode& mode, size_t start, int rows) {
  for (int columns = mode.columns; columns > 1; --columns) {
    size_t longest = 0;
    const PageLayout page = Widths(mode, start, rows, columns, longest);
    if (longest < page.name_width) return page;
  }
  size_t longest = 0;
  return Widths(mode, start, rows, 1, longest);
}

// The lines of one cell: number, count or mark, and the name; a name
// longer than the cell (a screen too narrow for it) goes on in the lines
// below, under where it began.
std::vector<std::string> CellLines(const PageLayout& page, const AreaEntry& area) {
  std::string cell = RightAligned(UnsignedDecimal(static_cast<uint16_t>(area.number)), page.number_width) + " ";
  if (page.counted_only)
    cell += "(" + RightAligned(UnsignedDecimal(area.message_count), page.count_width) + ") ";
  else
    cell += area.message_count > 0 ? "*" : " ";
  std::vector<std::string> lines = {cell + FitToWidth(area.name, page.name_width)};
  for (size_t at = page.name_width; at < area.name.size(); at += page.name_width)
    lines.push_back(std::string(cell.size(), ' ') + area.name.substr(at, page.name_width));
  return lines;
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
      const std::vector<std::string> lines = CellLines(page, area);
      // A name of several lines waits for the next page when this one has
      // no room left for it (unless it would have none either).
      const int more = static_cast<int>(lines.size()) - 1;
      if (more > 0 && row > 0 && row + more >= rows) break;
      WriteText(lines[0]);
      if (++cell == page.columns) {
        NewLine();
        cell = 0;
        ++row;
      }
      for (int k = 1; k <= more; ++k) {
        WriteLine(lines[static_cast<size_t>(k)]);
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
