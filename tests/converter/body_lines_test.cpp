// The batch file's lines from a QWK message's text: lines that fit 80
// columns kept whole, wide plain lines wrapped after a blank, and ANSI art
// broken exactly where an 80-column terminal wraps it, which a terminal
// model (libvterm) confirms by drawing the board's bytes and the converted
// lines side by side.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "converter/body_lines.h"
#include "tests/support/screen_render.h"

namespace {

const std::string E = "\x1b";

std::string Converted(const std::string& text) {
  std::string out;
  AppendBodyLines(text.data(), text.size(), out);
  return out;
}

// "wor100 wor101 ...": `count` words of six characters and a blank.
std::string Words(int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += "wor" + std::to_string(100 + k) + " ";
  return text;
}

TEST(BodyLinesTest, PlainLinesUpTo80AreWholeAndWiderOnesWrapAfterABlank) {
  struct Case {
    const char* what;
    std::string text;
    std::string lines;
  } cases[] = {
      {"79 characters", std::string(79, 'y') + "\xE3z\xE3", std::string(79, 'y') + "\r\nz\r\n"},
      {"80 characters (PCBoard writes them)", std::string(80, 'p') + "\xE3", std::string(80, 'p') + "\r\n"},
      {"80 characters with blanks", Words(11).substr(0, 77) + "end" + "\xE3", Words(11).substr(0, 77) + "end\r\n"},
      {"81 characters", std::string(81, 'q') + "\xE3", std::string(79, 'q') + "\r\nqq\r\n"},
      {"200 characters", std::string(200, 'x') + "\xE3",
       std::string(79, 'x') + "\r\n" + std::string(79, 'x') + "\r\n" + std::string(42, 'x') + "\r\n"},
      // Each piece ends with the blank after its last whole word.
      {"words", Words(30) + "\xE3",
       Words(30).substr(0, 77) + "\r\n" + Words(30).substr(77, 77) + "\r\n" + Words(30).substr(154) + "\r\n"},
      {"a blank only first", " " + std::string(99, 'q') + "\xE3",
       " " + std::string(78, 'q') + "\r\n" + std::string(21, 'q') + "\r\n"},
      {"a blank second", "a " + std::string(90, 'q') + "\xE3",
       "a \r\n" + std::string(79, 'q') + "\r\n" + std::string(11, 'q') + "\r\n"},
      {"a blank 79th", std::string(78, 'r') + " " + std::string(10, 's') + "\xE3",
       std::string(78, 'r') + " \r\n" + std::string(10, 's') + "\r\n"},
      {"empty lines", "\xE3\xE3", "\r\n\r\n"},
      // The closing blanks and NUL bytes are padding; blanks ending a line
      // before its E3h are text.
      {"padding", "end  \xE3" + std::string(3, '\0') + std::string(150, ' '), "end  \r\n"},
      {"a last line without E3h", "one\xE3two  " + std::string(2, '\0'), "one\r\ntwo\r\n"},
      {"only padding", std::string(128, ' '), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Converted(c.text), c.lines) << c.what;
}

TEST(BodyLinesTest, ArtLinesBreakOnlyWhereTheTerminalWraps) {
  const std::string bold = E + "[1;30m", reset = E + "[0m";
  struct Case {
    const char* what;
    std::string text;
    std::string lines;
  } cases[] = {
      // 124 bytes, 80 columns: whole, where a byte count would cut it.
      {"80 columns in colour", bold + std::string(40, '$') + reset + std::string(40, ':') + E + "[37m\xE3",
       bold + std::string(40, '$') + reset + std::string(40, ':') + E + "[37m\r\n"},
      // A sequence after the 80th column moves nothing: it goes on with
      // the character it colours, on the next row.
      {"colour before the wrapping character", std::string(80, 'a') + bold + "b" + reset + "\xE3",
       std::string(80, 'a') + "\r\n" + bold + "b" + reset + "\r\n"},
      // Cursor moves count the columns they pass.
      {"cursor forward", E + "[75C" + "0123456789\xE3", E + "[75C" + "01234\r\n56789\r\n"},
      // A cursor move at the edge cancels the wrap: "y" takes the last
      // column again, "z" wraps.
      {"cursor forward at the edge", E + "[79Cx" + E + "[5Cyz\xE3", E + "[79Cx" + E + "[5Cy\r\nz\r\n"},
      {"back before the wrap", std::string(80, 'a') + E + "[2Db\xE3", std::string(80, 'a') + E + "[2Db\r\n"},
      {"carriage return", E + "[1m" + std::string(80, 'a') + "\rb" + std::string(79, 'c') + "\xE3",
       E + "[1m" + std::string(80, 'a') + "\rb" + std::string(79, 'c') + "\r\n"},
      // Ten tabs reach the last column: "a" fills it, "b" wraps.
      {"tab stops", E + "[0m" + std::string(10, '\t') + "abc\xE3", E + "[0m" + std::string(10, '\t') + "a\r\nbc\r\n"},
      {"without autowrap", E + "[?7l" + std::string(100, 'n') + "\xE3", E + "[?7l" + std::string(100, 'n') + "\r\n"},
      // A sequence the line ends inside is never split either.
      {"cut sequence", std::string(80, 'a') + E + "[1;3", std::string(80, 'a') + E + "[1;3\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Converted(c.text), c.lines) << c.what;

  // 400 columns of coloured art in one line: five rows of 80.
  std::string art, rows;
  for (int row = 0; row < 5; ++row) {
    std::string cells;
    for (int k = 0; k < 20; ++k) cells += E + "[3" + std::to_string((row + k) % 8) + "m" + "$$::";
    art += cells;
    rows += cells + "\r\n";
  }
  EXPECT_EQ(Converted(art + "\xE3"), rows);
}

// The terminal is left with autowrap off and a saved column by one line;
// the next line of the same message keeps them.
TEST(BodyLinesTest, ModesGoOnFromLineToLineOfOneMessage) {
  EXPECT_EQ(Converted(E + "[?7l\xE3" + std::string(90, 'w') + E + "[1m\xE3"),
            E + "[?7l\r\n" + std::string(90, 'w') + E + "[1m\r\n");
  // A new message starts with autowrap on.
  EXPECT_EQ(Converted(std::string(90, 'w') + E + "[1m\xE3"),
            std::string(80, 'w') + "\r\n" + std::string(10, 'w') + E + "[1m\r\n");
}

struct Random {
  uint64_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 16);
  }
  uint32_t Below(uint32_t n) { return Next() % n; }
};

// A line of art: a colour first (a plain line wider than 80 columns is
// wrapped after a blank instead), then text, colours, cursor moves along
// the row, tabs, backspaces, carriage returns, cursor saves and the
// autowrap mode.
std::string RandomArtLine(Random& random) {
  std::string line = E + "[0m";
  const uint32_t pieces = 1 + random.Below(40);
  for (uint32_t p = 0; p < pieces; ++p) {
    switch (random.Below(12)) {
      case 0: line += E + "[" + std::to_string(random.Below(8) + 30) + ";" + std::to_string(random.Below(2)) + "m"; break;
      case 1: line += E + "[" + std::to_string(random.Below(8) + 40) + "m"; break;
      case 2: line += E + "[" + std::to_string(random.Below(90)) + "C"; break;
      case 3: line += E + "[" + std::to_string(random.Below(90)) + "D"; break;
      case 4: line += E + "[" + std::to_string(random.Below(85)) + "G"; break;
      case 5: line += "\t"; break;
      case 6: line += "\b"; break;
      case 7: line += random.Below(4) == 0 ? "\r" : " "; break;
      case 8: line += random.Below(2) ? E + "7" : E + "8"; break;
      case 9: line += random.Below(6) == 0 ? E + "[?7" + (random.Below(2) ? "l" : "h") : E + "[K"; break;
      default: line += std::string(1 + random.Below(60), static_cast<char>('a' + random.Below(26))); break;
    }
  }
  return line;
}

// The board's lines drawn as a terminal gets them (each ended by CR LF)
// and the converted ones give the same screen: every row, every colour.
TEST(BodyLinesTest, ConvertedArtLooksLikeTheBoardsBytesOnAnEightyColumnTerminal) {
  Random random{0x9E3779B97F4A7C15ull};
  for (int round = 0; round < 250; ++round) {
    std::vector<std::string> lines(1 + random.Below(6));
    std::string text, raw;
    for (std::string& line : lines) {
      line = RandomArtLine(random);
      text += line + "\xE3";
      raw += line + "\r\n";
    }
    // Trailing blanks of the last line are padding: end it with a mark.
    text += ".";
    raw += ".";
    const std::string converted = Converted(text);
    const int rows = 200;
    const ScreenImage expected = RenderScreen(raw, rows, 80);
    const ScreenImage got = RenderScreen(converted.substr(0, converted.size() - 2), rows, 80);
    ASSERT_EQ(got.text, expected.text) << "round " << round << "\n" << raw;
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < 80; ++col)
        ASSERT_EQ(got.styles[row][col], expected.styles[row][col])
            << "round " << round << " row " << row << " column " << col << "\n" << raw;
  }
}

}  // namespace
