// The area list: the two layouts, paging with "+" and "-", the prompt's
// three endings and the answers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "reader/reader_state.h"
#include "reader/reading/area_select.h"
#include "reader/screen_size.h"
#include "platform/console_device.h"
#include "tests/support/reader_test.h"

namespace {

const std::string kClear = "\x0c\x1b[2J\x1b[1;1H\r";

class AreaSelectTest : public ReaderTest {
 protected:
  void AddArea(int16_t number, const std::string& name, uint16_t count) {
    AreaEntry area;
    area.number = number;
    area.name = name;
    area.tag = "TAG" + std::to_string(number);
    area.message_count = count;
    g_areas.push_back(area);
  }

  // Areas 0 .. n-1 named "Area k", each with `count` messages.
  void ManyAreas(int n, uint16_t count) {
    for (int k = 0; k < n; ++k) AddArea(static_cast<int16_t>(k), "Area " + std::to_string(k), count);
  }

  std::optional<int16_t> Select(AreaListing listing, const std::string& keys) {
    Keys(keys);
    std::optional<int16_t> result;
    EXPECT_EQ(RunCaught([&] { result = SelectArea(listing); }), -1);
    return result;
  }

  // The screens drawn, each without its clear-screen bytes.
  std::vector<std::string> Screens() {
    std::vector<std::string> screens;
    const std::string& out = Output();
    for (size_t at = out.find(kClear); at != std::string::npos;) {
      size_t next = out.find(kClear, at + 1);
      size_t length = next == std::string::npos ? std::string::npos : next - at - kClear.size();
      screens.push_back(out.substr(at + kClear.size(), length));
      at = next;
    }
    return screens;
  }
};

// The number in the first cell of a screen, -1 when it has none.
int FirstArea(const std::string& screen) {
  size_t cells = screen.find("\r\n\r\n") + 4;
  if (screen.compare(cells, 5, "\r\nWhi") == 0) return -1;
  return std::stoi(screen.substr(cells, 3));
}

// The part of the prompt after "Which area or (Q)uit? ".
std::string PromptEnding(const std::string& screen) {
  const std::string prompt = "Which area or (Q)uit? ";
  return screen.substr(screen.find(prompt) + prompt.size());
}

TEST_F(AreaSelectTest, CountsModeListsOnlyAreasWithMessages) {
  AddArea(0, "LOCAL", 0);
  AddArea(1, "Chat", 2);
  AddArea(2, "Tech", 0);
  AddArea(3, "Misc", 0);
  AddArea(7, "Netmail", 12);
  EXPECT_EQ(Select(AreaListing::kWithMessages, "7\r"), 7);
  const std::string heading = "Num (Msg) Area Name" + std::string(19, ' ');
  EXPECT_EQ(Output(), kClear + heading + heading + "\r\n\r\n" +
                          "  1 (  2) Chat" + std::string(24, ' ') +
                          "  7 ( 12) Netmail" + std::string(21, ' ') + "\r\n" +
                          "\r\n" + "Which area or (Q)uit? " + "7\r\n");
}

TEST_F(AreaSelectTest, FullModeListsEveryAreaAndMarksThoseWithMessages) {
  AddArea(0, "LOCAL", 0);
  AddArea(1, "Chat", 2);
  AddArea(2, "Tech", 0);
  AddArea(3, "Misc", 0);
  AddArea(7, "Netmail", 12);
  EXPECT_EQ(Select(AreaListing::kEveryArea, "q"), std::nullopt);
  const std::string heading = "Num  Area Name" + std::string(12, ' ');
  auto cell = [](const std::string& number, char mark, const std::string& name) {
    return number + " " + mark + name + std::string(21 - name.size(), ' ');
  };
  EXPECT_EQ(Output(), kClear + heading + heading + heading + "\r\n\r\n" +
                          cell("  0", ' ', "LOCAL") + cell("  1", '*', "Chat") + cell("  2", ' ', "Tech") + "\r\n" +
                          cell("  3", ' ', "Misc") + cell("  7", '*', "Netmail") + "\r\n" +
                          "\r\n" + "Which area or (Q)uit? " + "Q");
}

// The rows of the cells of a screen (between the heading's empty line and
// the empty line before the prompt).
std::vector<std::string> CellRows(const std::string& screen) {
  std::vector<std::string> rows;
  size_t at = screen.find("\r\n") + 2;
  for (size_t end; (end = screen.find("\r\n", at)) != std::string::npos; at = end + 2)
    rows.push_back(screen.substr(at, end - at));
  return rows;  // [0] and the last are the empty lines
}

// A name is shown whole: a page takes fewer cells a row until each name
// fits its cell with a blank after it, so no name runs into the next
// number and names that differ never look alike.
TEST_F(AreaSelectTest, LongNamesTakeFewerCellsARowAndStayWhole) {
  struct Case {
    AreaListing listing;
    std::vector<std::string> names;  // areas 99, 100, 101 ...
    std::vector<std::string> rows;   // the rows of cells, trailing blanks cut
  } cases[] = {
      // 21 characters fill a cell of three a row: two a row.
      {AreaListing::kEveryArea, {"Local [ES] Desarrollo", "Short", "Last"},
       {" 99 *Local [ES] Desarrollo             100 *Short", "101 *Last"}},
      // 20 still fit three a row, as always.
      {AreaListing::kEveryArea, {"Local [ES] Desarroll", "Short", "Last"},
       {" 99 *Local [ES] Desarroll 100 *Short                101 *Last"}},
      // Too long for two a row: one, whole.
      {AreaListing::kEveryArea, {"DOVE-Net Synchronet Programming (Baj", "DOVE-Net Synchronet Programming (C/C", "Last"},
       {" 99 *DOVE-Net Synchronet Programming (Baj", "100 *DOVE-Net Synchronet Programming (C/C", "101 *Last"}},
      {AreaListing::kWithMessages, {"An area name much longer than the wi", "Short"},
       {" 99 (  1) An area name much longer than the wi", "100 (  1) Short"}},
      {AreaListing::kWithMessages, {"Twenty-seven characters lon", "Short"},
       {" 99 (  1) Twenty-seven characters lon 100 (  1) Short"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names[0]);
    g_areas.clear();
    for (size_t k = 0; k < c.names.size(); ++k) AddArea(static_cast<int16_t>(99 + k), c.names[k], 1);
    ClearOutput();
    Select(c.listing, "Q");
    std::vector<std::string> rows = CellRows(Screens().at(0));
    ASSERT_EQ(rows.size(), c.rows.size() + 2);
    for (size_t k = 0; k < c.rows.size(); ++k) {
      std::string row = rows[k + 1];
      row.erase(row.find_last_not_of(' ') + 1);
      EXPECT_EQ(row, c.rows[k]);
    }
  }
}

// On a terminal too narrow for a name in one cell the name goes on below,
// under where it began, and the page ends before a name it has no room for.
TEST_F(AreaSelectTest, ANarrowTerminalWrapsANameItCannotHold) {
  ScriptConsoleSize(13, 40);  // the narrowest: cells of 38 characters, SCREEN 8: 5 rows of them
  UpdatePageLength();
  AddArea(4015, "DOVE-Net Synchronet Programming (Baj", 2);
  AddArea(4016, "DOVE-Net Synchronet Programming (Jav", 2);
  AddArea(4017, "DOVE-Net Synchronet Programming (C/C", 2);
  AddArea(4018, "Short", 2);
  Select(AreaListing::kWithMessages, "+Q");
  const std::vector<std::string> screens = Screens();
  ASSERT_EQ(screens.size(), 2u);
  // 4015 and 4016 take two rows each of the page's five; 4017 would need
  // two more.
  EXPECT_EQ(CellRows(screens[0]),
            (std::vector<std::string>{"", "4015 (  2) DOVE-Net Synchronet Program", "           ming (Baj",
                                      "4016 (  2) DOVE-Net Synchronet Program", "           ming (Jav", ""}));
  EXPECT_EQ(CellRows(screens[1]),
            (std::vector<std::string>{"", "4017 (  2) DOVE-Net Synchronet Program", "           ming (C/C",
                                      "4018 (  2) Short                      ", ""}));
  ScriptConsoleSize(0, 0);
  UpdatePageLength();
}

TEST_F(AreaSelectTest, AColouredAreaNameLeavesNoColourOnThePrompt) {
  AddArea(1, "\x1b[1;31mRed area", 1);
  Select(AreaListing::kEveryArea, "Q");
  EXPECT_NE(Output().find("\r\n\r\n\x1b[0mWhich area or (Q)uit? "), std::string::npos) << Output();
}

TEST_F(AreaSelectTest, ColumnsFollowTheWidestNumberAndTheScreen) {
  // Synchronet's conferences 4001 to 4017 (and wider numbers and counts):
  // no row may be wider than the screen, or each wraps and the heading
  // scrolls away.
  struct Case {
    AreaListing listing;
    int16_t first;      // area numbers first, first + 1, ...
    uint16_t count;     // messages in each
    int columns;        // the terminal's width (0: none)
    int cells_a_row;
    const char* first_row;  // the first row of cells, trailing blanks cut
  };
  const AreaListing kEvery = AreaListing::kEveryArea, kCounts = AreaListing::kWithMessages;
  const Case cases[] = {
      // 26 characters a cell on 80 columns: the names lose one.
      {kEvery, 4001, 3, 80, 3, "4001 *Conference 4001     4002 *Conference 4002     4003 *Conference 4003"},
      {kCounts, 4001, 3, 80, 2, "4001 (  3) Conference 4001            4002 (  3) Conference 4002"},
      {kCounts, 4001, 12345, 80, 2, "4001 (12345) Conference 4001          4002 (12345) Conference 4002"},
      {kEvery, 30001, 0, 0, 3, "30001  Conference 30001   30002  Conference 30002   30003  Conference 30003"},
      // A wider terminal gives wider cells (39 characters on 120 columns).
      {kEvery, 4001, 3, 120, 3,
       "4001 *Conference 4001                  4002 *Conference 4002                  4003 *Conference 4003"},
      // 3 cells of 16 would leave names of 10 characters: 2 cells of 24.
      {kEvery, 4001, 3, 50, 2, "4001 *Conference 4001   4002 *Conference 4002"},
      {kCounts, 4001, 3, 40, 1, "4001 (  3) Conference 4001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_row);
    g_areas.clear();
    for (int16_t k = 0; k < 17; ++k)
      AddArea(static_cast<int16_t>(c.first + k), "Conference " + std::to_string(c.first + k), c.count);
    ScriptConsoleSize(c.columns ? 25 : 0, c.columns);
    UpdatePageLength();
    ClearOutput();
    Select(c.listing, "Q");
    std::vector<std::string> rows = CellRows(Screens().at(0));
    ASSERT_GE(rows.size(), 3u);
    std::string first = rows[1];
    const size_t width = first.size();
    first.erase(first.find_last_not_of(' ') + 1);
    EXPECT_EQ(first, c.first_row);
    const size_t widest = c.columns == 0 ? 79 : static_cast<size_t>(c.columns - 1);
    for (const std::string& row : rows) EXPECT_LE(row.size(), widest) << row;
    EXPECT_LE(width, widest);
    // The heading is as wide as the row of cells.
    size_t heading_end = Screens().at(0).find("\r\n");
    EXPECT_EQ(heading_end, static_cast<size_t>(c.cells_a_row) * (width / c.cells_a_row));
  }
  ScriptConsoleSize(0, 0);
  UpdatePageLength();
}

TEST_F(AreaSelectTest, PagesForwardAndBackWithTheThreePromptEndings) {
  ManyAreas(120, 1);
  // 17 rows of 3 cells at SCREEN 20: pages start at 0, 51 and 102.
  EXPECT_EQ(Select(AreaListing::kEveryArea, "+++---Q"), std::nullopt);
  std::vector<std::string> screens = Screens();
  ASSERT_EQ(screens.size(), 7u);
  const std::vector<int> first = {0, 51, 102, 102, 51, 0, 0};
  const std::vector<std::string> ending = {
      "(+ to see more) +", "(+,- to see more) +", "(- to see more) +", "(- to see more) -",
      "(+,- to see more) -", "(+ to see more) -", "(+ to see more) Q"};
  for (size_t k = 0; k < screens.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(FirstArea(screens[k]), first[k]);
    EXPECT_EQ(PromptEnding(screens[k]), ending[k]);
  }
  // 17 rows on a full page, 6 on the last.
  EXPECT_NE(screens[0].find(" 50 *Area 50"), std::string::npos);
  EXPECT_EQ(screens[0].find(" 51 *"), std::string::npos);
  EXPECT_NE(screens[2].find("119 *Area 119"), std::string::npos);
  // "-" returns to exactly the page shown before.
  EXPECT_EQ(screens[4], screens[1].substr(0, screens[1].size() - 1) + "-");
}

TEST_F(AreaSelectTest, CountsModeNextPageMayBeEmpty) {
  ManyAreas(60, 0);
  for (int k = 0; k < 34; ++k) g_areas[k].message_count = 3;
  // 17 rows of 2 cells take areas 0 .. 33; the rest hold no messages.
  Select(AreaListing::kWithMessages, "+Q");
  std::vector<std::string> screens = Screens();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(PromptEnding(screens[0]), "(+ to see more) +");
  EXPECT_EQ(FirstArea(screens[1]), -1);
  EXPECT_EQ(PromptEnding(screens[1]), "(- to see more) Q");
}

TEST_F(AreaSelectTest, TablesLongerThan255EntriesPageToTheEnd) {
  ManyAreas(400, 0);
  Select(AreaListing::kEveryArea, "+++++++-Q");
  std::vector<std::string> screens = Screens();
  ASSERT_EQ(screens.size(), 9u);
  EXPECT_EQ(FirstArea(screens[5]), 255);
  EXPECT_EQ(FirstArea(screens[6]), 306);
  EXPECT_EQ(FirstArea(screens[7]), 357);
  EXPECT_EQ(PromptEnding(screens[7]), "(- to see more) -");
  EXPECT_EQ(FirstArea(screens[8]), 306);
}

TEST_F(AreaSelectTest, Answers) {
  struct Case {
    std::string keys;
    bool returns;                   // false: the script runs out first
    std::optional<int16_t> result;  // none: the user quit
    size_t screens;
  };
  const std::vector<Case> cases = {
      {"q", true, std::nullopt, 1},
      {"Q", true, std::nullopt, 1},
      {"7\r", true, 7, 1},          // no area 7: returned all the same
      {"0\r", true, 0, 1},
      {"32767\r", true, 32767, 1},
      {"40000\r5\r", true, 5, 2},   // cannot be an area number: asked again
      {"99999\r", false, std::nullopt, 2},  // the script runs out at the second page
      {"12+-3\r", true, 3, 3},      // a command key drops the digits typed
  };
  AddArea(0, "LOCAL", 1);
  AddArea(1, "Chat", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ClearOutput();
    Keys(c.keys);
    bool returned = false;
    std::optional<int16_t> result;
    RunCaught([&] {
      result = SelectArea(AreaListing::kWithMessages);
      returned = true;
    });
    EXPECT_EQ(returned, c.returns);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Screens().size(), c.screens);
  }
}

}  // namespace
