// ANSI art drawn on the screen model: which texts go there, and the rows
// that come back (characters in CP 437, colours as "m" sequences only).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/console_device.h"
#include "platform/console_render.h"
#include "platform/program_exit.h"
#include "platform/stop_signals.h"
#include "reader/reading/ansi_screen.h"

namespace {

const std::string E = "\x1b";

std::vector<std::string> Drawn(const std::string& text, int width) {
  std::vector<std::string> rows;
  EXPECT_TRUE(DrawOnScreenModel(text, width, rows)) << "past the work budget";
  return rows;
}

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
  for (const Case& c : cases) EXPECT_EQ(Drawn(c.text, 10), c.rows) << c.what;
}

TEST(AnsiScreenTest, ColoursComeBackAsShortColourSequences) {
  // Bold red on blue, then plain: each row ends with its colours reset.
  std::vector<std::string> rows =
      Drawn(E + "[1;31;44mhot" + E + "[0m cold" + E + "[2;1H" + E + "[32mgreen", 20);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], E + "[0;1m" + E + "[31m" + E + "[44mhot" + E + "[0m cold");
  EXPECT_EQ(rows[1], E + "[0m" + E + "[32mgreen" + E + "[0m");
  // A coloured blank is kept; 256 colours and bright ones keep their index.
  rows = Drawn(E + "[41m  " + E + "[0m" + E + "[2;1H" + E + "[38;5;200mx" + E + "[93my", 20);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], E + "[0m" + E + "[41m  " + E + "[0m");
  EXPECT_EQ(rows[1], E + "[0m" + E + "[38;5;200mx" + E + "[0m" + E + "[93my" + E + "[0m");
  // Whatever the art asks of the terminal stays in the model or shows as a
  // mark: what the console sends of the rows holds no ESC that is not a
  // colour sequence.
  rows = Drawn(E + "[?1049h" + E + "]0;evil\x07" + E + "[6n" + E + "[1;1Hok" + E + "c", 20);
  ASSERT_FALSE(rows.empty());
  for (const std::string& row : rows) {
    RenderState state;
    const std::string sent =
        RenderForTerminal(row, state, RenderMode::kPacketText) + RenderUnfinishedSequence(state);
    for (size_t at = sent.find('\x1b'); at != std::string::npos; at = sent.find('\x1b', at + 1)) {
      size_t end = sent.find_first_not_of("0123456789;", at + 2);
      ASSERT_EQ(sent[at + 1], '[') << sent;
      ASSERT_NE(end, std::string::npos);
      EXPECT_EQ(sent[end], 'm') << sent;
    }
  }
}

TEST(AnsiScreenTest, TheModelIsGivenOnlyTheSequencesItHandlesSafely) {
  // Anything off the model's list, and a sequence of more than sixteen
  // parameters, is drawn as a mark (the ESC) and its bytes; numbers are cut
  // to four digits.
  std::string seventeen = "[1";
  for (int k = 1; k < 17; ++k) seventeen += ";1";
  seventeen += "H";
  const std::string sixteen_zeros = "[0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0";
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> rows;
  } cases[] = {
      {"seventeen parameters", "Hello " + E + seventeen + " world", {"Hello " + E + seventeen + " world"}},
      {"sixteen parameters", "ab" + E + sixteen_zeros + "H!", {"!b"}},
      {"a repeat before any character", E + "[2J" + E + "[b" + E + "[1;1HHello", {"Hello"}},
      {"a repeat after a character", "ab" + E + "[3b", {"ab" + E + "[3b"}},
      {"a line insert", "one!\r\ntwo" + E + "[H" + E + "[L", {E + "[L!", "two"}},
      {"a scroll region and a scroll", "a" + E + "[1;2r" + E + "[S", {"a" + E + "[1;2r" + E + "[S"}},
      {"an unfinished sequence at the end", "ab" + E + "[1;", {"ab" + E + "[1;"}},
      {"an intermediate byte", "a" + E + "[2 qb", {"a" + E + "[2 qb"}},
      {"an ESC that starts no sequence", "a" + E + "7b" + E + "8c", {"a" + E + "7b" + E + "8c"}},
      {"a huge count is cut", "a" + E + "[99999999999999999999999Cb", {"a" + std::string(78, ' ') + "b"}},
      {"a huge position is cut", E + "[99999999999999;99999999999999999Hz" + E + "[1;1Hy",
       {"y", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
        std::string(79, ' ') + "z"}},
      {"modes are taken", E + "[?25l" + E + "[=7hx" + E + "[1;1H", {"x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Drawn(c.text, 80), c.rows) << c.what;
}

TEST(AnsiScreenTest, ATextNeedingMoreWorkThanAMessageMayIsNotDrawn) {
  // Each clear of a model 3,991 rows tall, and each line end on its last
  // row, works on every cell; a tall picture drawn once does not.
  std::string lines;
  for (int k = 0; k < 3990; ++k) lines += "line\r\n";
  std::string picture;
  for (int k = 0; k < 3990; ++k) picture += E + "[1;3" + std::to_string(k % 8) + "m" + std::string(79, '\xDB') + "\r\n";
  std::string clears = lines, fewer_clears = lines, scrolls = lines + E + "[3991H";
  for (int k = 0; k < 2000; ++k) clears += E + "[2J";
  for (int k = 0; k < 100; ++k) fewer_clears += E + "[2J";
  fewer_clears += E + "[Hdone";
  scrolls += std::string(2000, '\n');
  struct Case {
    const char* what;
    std::string text;
    bool drawn;
    size_t rows;
  } cases[] = {
      {"clears", clears, false, 0},
      {"line ends on the last row", scrolls, false, 0},
      {"a hundred clears", fewer_clears, true, 1},
      {"a tall picture", picture, true, 3990},
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows{"left over"};
    EXPECT_EQ(DrawOnScreenModel(c.text, 80, rows), c.drawn) << c.what;
    EXPECT_EQ(rows.size(), c.rows) << c.what;
  }
}

// A stop signal that arrives while a message is drawn ends the reader as
// one at a key read does; the test runs in a child process, where the
// signal may stay noted.
TEST(AnsiScreenDeathTest, AStopSignalEndsTheDrawing) {
  EXPECT_EXIT(
      {
        InstallStopSignals(nullptr);  // no terminal to put back
        raise(SIGTERM);
        std::vector<std::string> rows;
        try {
          DrawOnScreenModel(E + "[2J" + E + "[1;1Hart", 80, rows);
        } catch (const ProgramExit& stop) {
          _exit(stop.input_ended && stop.code == 0 ? 7 : 8);
        }
        _exit(9);
      },
      ::testing::ExitedWithCode(7), "");
}

}  // namespace
