// ANSI art drawn on the screen model: which texts go there, and the rows
// that come back (characters in CP 437, colours as "m" sequences only).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/reading/ansi_screen.h"

namespace {

const std::string E = "\x1b";

TEST(AnsiScreenTest, OnlyCursorAndEraseSequencesNeedTheModel) {
  struct Case {
    std::string text;
    bool drawn;
  } cases[] = {
      {"plain text\r\n", false},
      {E + "[1;31mred" + E + "[0m\r\n", false},  // colours alone are shown as they stand
      {E + "[1;1Hart", true},   {E + "[10;20fart", true}, {E + "[5Aart", true},
      {E + "[Bart", true},      {E + "[12Cart", true},    {E + "[3Dart", true},
      {E + "[2Jart", true},     {E + "[Kart", true},      {E + "[sart", true},
      {E + "[uart", true},
      {E + "]0;title\x07", false},  // not a cursor sequence: shown as a mark
      {E + "[6n", false},
      {E + "[?25l", false},
      {E + "[1;1", false},  // unfinished
  };
  for (const Case& c : cases) EXPECT_EQ(HoldsCursorSequences(c.text), c.drawn) << c.text.substr(1);
}

TEST(AnsiScreenTest, CursorMovesAndErasesAreDrawn) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> rows;
  } cases[] = {
      {"home overwrites", "abcdef" + E + "[1;1HXY", {"XYcdef"}},
      {"absolute position", E + "[3;5Hx" + E + "[1;2fy", {" y", "", "    x"}},
      {"forward and down", "a" + E + "[3Cb" + E + "[2Bc", {"a   b", "", "     c"}},
      {"up and back", "\r\n\r\nlow" + E + "[2A" + E + "[2Dhi", {" hi", "", "low"}},
      {"clear screen", "old text\r\nmore" + E + "[2J" + E + "[Hnew", {"new"}},
      {"erase to the line end", "keep this part" + E + "[5D" + E + "[K", {"keep this"}},
      {"save and restore", "ab" + E + "[s\r\nnext" + E + "[uc", {"abc", "next"}},
      {"a lone LF is a line end", "one\ntwo", {"one", "two"}},
      {"CP 437 and control glyphs", "\xC4\xB3\xDB\x01\x81", {"\xC4\xB3\xDB\x01\x81"}},
      {"wraps at the width", std::string(12, 'w'), {"wwwwwwwwww", "ww"}},
  };
  for (const Case& c : cases) EXPECT_EQ(DrawOnScreenModel(c.text, 10), c.rows) << c.what;
}

TEST(AnsiScreenTest, ColoursComeBackAsShortColourSequences) {
  // Bold red on blue, then plain: each row ends with its colours reset.
  std::vector<std::string> rows =
      DrawOnScreenModel(E + "[1;31;44mhot" + E + "[0m cold" + E + "[2;1H" + E + "[32mgreen", 20);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], E + "[0;1m" + E + "[31m" + E + "[44mhot" + E + "[0m cold");
  EXPECT_EQ(rows[1], E + "[0m" + E + "[32mgreen" + E + "[0m");
  // A coloured blank is kept; 256 colours and bright ones keep their index.
  rows = DrawOnScreenModel(E + "[41m  " + E + "[0m" + E + "[2;1H" + E + "[38;5;200mx" + E + "[93my", 20);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], E + "[0m" + E + "[41m  " + E + "[0m");
  EXPECT_EQ(rows[1], E + "[0m" + E + "[38;5;200mx" + E + "[0m" + E + "[93my" + E + "[0m");
  // Whatever the art asks of the terminal stays in the model: no row holds
  // an ESC that is not a colour sequence.
  rows = DrawOnScreenModel(E + "[?1049h" + E + "]0;evil\x07" + E + "[6n" + E + "[1;1Hok" + E + "c", 20);
  for (const std::string& row : rows) {
    for (size_t at = row.find('\x1b'); at != std::string::npos; at = row.find('\x1b', at + 1)) {
      size_t end = row.find_first_not_of("0123456789;", at + 2);
      ASSERT_EQ(row[at + 1], '[') << row;
      ASSERT_NE(end, std::string::npos);
      EXPECT_EQ(row[end], 'm') << row;
    }
  }
}

}  // namespace
