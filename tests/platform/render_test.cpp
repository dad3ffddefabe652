// What the terminal is sent for the reader's bytes: CP 437 glyphs as UTF-8
// and only colour, clear and cursor-home sequences obeyed.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/console_render.h"
#include "platform/utf8_cp437.h"

namespace {

// One row for both tables below: bytes goes in, sent is the exact output expected, and name only
// labels a failure. The strings carry their own length, so a row can hold a NUL byte in the
// middle.
struct RenderCase {
  const char* name;
  std::string bytes;
  std::string sent;
};

// Renders in one call and shows what an unfinished sequence leaves.
std::string RenderAll(const std::string& bytes, RenderMode mode = RenderMode::kReader) {
  RenderState state;
  std::string out = RenderForTerminal(bytes, state, mode);
  return out + RenderUnfinishedSequence(state);
}

// UTF-8 for U+2190, the glyph CP 437 draws for 1Bh. The rest of a refused sequence follows it as
// ordinary text.
const std::string kMark = "\xE2\x86\x90";  // the arrow shown for a refused ESC

TEST(RenderForTerminal, TableOfCases) {
  // Some literals are split, such as "\x9B" "6n", because a hex escape takes in each hex digit
  // that follows it and would swallow the 6.
  const RenderCase cases[] = {
      {"plain text and line end", "Hello, World\r\n", "Hello, World\r\n"},
      {"box line C4h", "\xC4\xC4", "\xE2\x94\x80\xE2\x94\x80"},
      {"smiling face 01h", "\x01", "\xE2\x98\xBA"},
      {"NUL as a blank", std::string("a\0b", 3), "a b"},
      {"DEL as the house glyph", "\x7F", "\xE2\x8C\x82"},
      {"1Ah as an arrow", "\x1A", "\xE2\x86\x92"},
      {"C1 CSI byte 9Bh is a cent sign", "\x9B" "6n", "\xC2\xA2" "6n"},
      {"FFh no-break space", "\xFF", "\xC2\xA0"},
      {"terminal controls pass", "\x07\x08\x09\x0A\x0C\x0D", "\x07\x08\x09\x0A\x0C\x0D"},
      {"clear screen passes", "\x0C\x1B[2J\x1B[1;1H\r", "\x0C\x1B[2J\x1B[1;1H\r"},
      {"highlight passes", "\x1B[0m\x1B[1mX\x1B[0m", "\x1B[0m\x1B[1mX\x1B[0m"},
      {"colour with parameters passes", "\x1B[1;31;44m", "\x1B[1;31;44m"},
      {"empty parameters pass", "\x1B[m\x1B[H\x1B[J", "\x1B[m\x1B[H\x1B[J"},
      {"title change is shown", "\x1B]0;title\x07", kMark + "]0;title\x07"},
      {"cursor report request is shown", "\x1B[6n", kMark + "[6n"},
      {"alternate screen is shown", "\x1B[?1049h", kMark + "[?1049h"},
      {"erase line K is shown", "\x1B[2K", kMark + "[2K"},
      {"reset is shown", "\x1B" "c", kMark + "c"},
      {"lone ESC at the end is shown", "ab\x1B", "ab" + kMark},
      {"unfinished sequence at the end is shown", "\x1B[12", kMark + "[12"},
      {"ESC ESC: the first is shown", "\x1B\x1B[1m", kMark + "\x1B[1m"},
      {"a control byte inside is shown as glyph", "\x1B[1\x01m",
       kMark + "[1\xE2\x98\xBAm"},
      {"CP 437 byte inside is shown as glyph", "\x1B[1\xC4m", kMark + "[1\xE2\x94\x80m"},
      {"refused sequence then a good one", "\x1B[31;1;\x1B[0m", kMark + "[31;1;\x1B[0m"},
      {"overlong parameters are shown", "\x1B[" + std::string(40, '1') + "m",
       kMark + "[" + std::string(40, '1') + "m"},
  };
  // RenderAll starts each row with an empty state, so an unfinished sequence in one row cannot
  // reach the next.
  for (const RenderCase& c : cases) {
    EXPECT_EQ(RenderAll(c.bytes), c.sent) << c.name;
  }
}

const std::string kBsGlyph = "\xE2\x97\x98", kCrGlyph = "\xE2\x99\xAA", kLfGlyph = "\xE2\x97\x99";
const std::string kFfGlyph = "\xE2\x99\x80", kVtGlyph = "\xE2\x99\x82", kBelGlyph = "\xE2\x80\xA2";

TEST(RenderForTerminal, OutsideTextPassesColoursOnly) {
  // Packet and typed text: the cursor moves and clears the reader itself
  // writes are shown as marks there; colours still pass.
  const RenderCase cases[] = {
      {"clear screen is shown", "\x1B[2J", kMark + "[2J"},
      {"cursor position is shown", "\x1B[1;1H", kMark + "[1;1H"},
      {"empty parameters are shown", "\x1B[H\x1B[J", kMark + "[H" + kMark + "[J"},
      {"colours pass", "\x1B[1;31mX\x1B[0m", "\x1B[1;31mX\x1B[0m"},
      {"other sequences are shown", "\x1B[6n\x1B]0;t\x07", kMark + "[6n" + kMark + "]0;t" + kBelGlyph},
  };
  for (const RenderCase& c : cases) EXPECT_EQ(RenderAll(c.bytes, RenderMode::kPacketText), c.sent) << c.name;
}

// In text from a packet no control byte moves the cursor or rings: only a
// CR LF line end acts, and TAB goes to the next multiple of 8 columns.
TEST(RenderForTerminal, OutsideTextCannotMoveTheCursor) {
  const RenderCase cases[] = {
      {"a lone CR", "visible text\rHIDDEN end", "visible text" + kCrGlyph + "HIDDEN end"},
      {"backspaces", "abc\x08\x08X", "abc" + kBsGlyph + kBsGlyph + "X"},
      {"FF, VT and BEL", "a\x0C" "b\x0B" "c\x07", "a" + kFfGlyph + "b" + kVtGlyph + "c" + kBelGlyph},
      {"a lone LF", "a\nb", "a" + kLfGlyph + "b"},
      {"LF CR", "a\n\rb", "a" + kLfGlyph + kCrGlyph + "b"},
      {"CR LF is a line end", "one\r\ntwo\r\n", "one\r\ntwo\r\n"},
      {"CR CR LF", "a\r\r\n", "a" + kCrGlyph + "\r\n"},
      {"TAB at the start", "\tx", "        x"},
      {"TAB after text", "abc\tx", "abc     x"},
      {"TAB at a tab stop", "12345678\tx", "12345678        x"},
      {"TABs after a line end", "ab\r\n\t\tx", "ab\r\n                x"},
      {"TAB after a glyph and a colour", "\xC4\x1B[1m\tx", "\xE2\x94\x80\x1B[1m       x"},
  };
  for (const RenderCase& c : cases) EXPECT_EQ(RenderAll(c.bytes, RenderMode::kPacketText), c.sent) << c.name;
  // The column carries over from one write to the next.
  RenderState state;
  RenderForTerminal("Subject: ", state, RenderMode::kPacketText);
  EXPECT_EQ(RenderForTerminal("\tx", state, RenderMode::kPacketText), "       x");
  EXPECT_EQ(state.column, 17);
}

// The converter's lines: no escape sequence at all reaches the terminal,
// and no byte ends a line (the console adds each line's end).
TEST(RenderForTerminal, TheConvertersLinesPassNoSequence) {
  const RenderCase cases[] = {
      {"cursor placing", "BBS\x1B[13;37Hname", "BBS" + kMark + "[13;37Hname"},
      {"scrollback erased", "\x1B[3J", kMark + "[3J"},
      {"concealed", "Subject: \x1B[8mhidden", "Subject: " + kMark + "[8mhidden"},
      {"a colour", "\x1B[1;31mred", kMark + "[1;31mred"},
      {"CR, BS and BEL", "Sub\rSPOOFED\x08\x07", "Sub" + kCrGlyph + "SPOOFED" + kBsGlyph + kBelGlyph},
      {"LF", "From\nEvil", "From" + kLfGlyph + "Evil"},
      {"CR LF", "a\r\nb", "a" + kCrGlyph + kLfGlyph + "b"},
      {"CR at the end", "a\r", "a" + kCrGlyph},
      {"CP 437 and TAB", "\x82t\xE9\tz", "\xC3\xA9t\xCE\x98     z"},
  };
  for (const RenderCase& c : cases) EXPECT_EQ(RenderAll(c.bytes, RenderMode::kConverter), c.sent) << c.name;
}

TEST(RenderForTerminal, NoRefusedSequenceReachesTheTerminal) {
  // Whatever a packet holds, the only ESC sent is one of a passed sequence.
  const std::string hostile =
      "\x1B]0;x\x07\x1B[6n\x1B[?1049h\x1B[>c\x1BP1$r\x1B\\\x1B[21t\x1B[2K\x1B(0\x1B";
  // The input ends in a lone ESC, so the unfinished rest has to be rendered too. None of its
  // sequences is a colour, clear or home one, hence no ESC at all may remain.
  std::string out = RenderAll(hostile);
  EXPECT_EQ(out.find('\x1B'), std::string::npos) << out;
}

TEST(RenderForTerminal, SequenceSplitBetweenCallsIsJudgedWhole) {
  RenderState state;
  EXPECT_EQ(RenderForTerminal("ab\x1B", state), "ab");
  EXPECT_FALSE(state.sequence.empty());
  EXPECT_EQ(RenderForTerminal("[1", state), "");
  EXPECT_EQ(RenderForTerminal("mX", state), "\x1B[1mX");
  EXPECT_TRUE(state.sequence.empty());

  EXPECT_EQ(RenderForTerminal("\x1B[", state), "");
  EXPECT_EQ(RenderForTerminal("6n", state), kMark + "[6n");

  EXPECT_EQ(RenderForTerminal("\x1B", state), "");
  EXPECT_EQ(RenderForTerminal("]0;t", state), kMark + "]0;t");
}

TEST(RenderForTerminal, ByteByByteEqualsAllAtOnce) {
  const std::string stream =
      "Hi \xC4\x01\x1B[0m\x1B[1mbold\x1B[0m \x1B]2;x\x07 \x1B[6n\x1B[1;1H\x1B\x1B[2J end\x1B[3";
  RenderState state;
  std::string pieces;
  for (char c : stream) pieces += RenderForTerminal(std::string(1, c), state);
  pieces += RenderUnfinishedSequence(state);
  EXPECT_EQ(pieces, RenderAll(stream));
}

TEST(RenderForTerminal, EveryGlyphIsDistinctAndReadsBack) {
  // Each byte that is drawn has a glyph of its own, and typing that glyph
  // gives the byte back (for the upper half, the one a user can type).
  std::set<std::string> glyphs;
  for (int byte = 0; byte < 256; ++byte) {
    // Left out are the controls that pass unchanged, the ESC, and the space, which would clash
    // with 00h because that is drawn as a blank.
    if (byte == 0x07 || byte == 0x08 || byte == 0x09 || byte == 0x0A || byte == 0x0C ||
        byte == 0x0D || byte == 0x1B || byte == 0x20) {
      continue;
    }
    std::string glyph = RenderAll(std::string(1, static_cast<char>(byte)));
    // insert reports false when the glyph is already in the set, that is, when an earlier byte was
    // drawn the same way.
    EXPECT_TRUE(glyphs.insert(glyph).second) << "byte " << byte << " shares its glyph";
    if (byte >= 0x80) {
      EXPECT_EQ(Utf8ToCp437(glyph), std::string(1, static_cast<char>(byte))) << "byte " << byte;
    }
  }
}

TEST(Utf8ToCp437, TableOfCases) {
  // Here bytes is UTF-8 and sent is CP 437. A well-formed character without a CP 437 form gives
  // one "?", so the four-byte emoji gives one; malformed input gives one per byte, so the three
  // bytes of the surrogate give three.
  const RenderCase cases[] = {
      {"ASCII unchanged", "Hello 123", "Hello 123"},
      {"e acute", "\xC3\xA9", "\x82"},
      {"German word", "Gr\xC3\xBC\xC3\x9F" "e", "Gr\x81\xE1" "e"},
      {"Greek beta for sharp s", "\xCE\xB2", "\xE1"},
      {"box drawing", "\xE2\x94\x80\xE2\x95\x94", "\xC4\xC9"},
      {"n tilde", "\xC3\xB1", "\xA4"},
      {"euro sign has no CP 437 form", "\xE2\x82\xAC", "?"},
      {"emoji has none", "\xF0\x9F\x98\x80", "?"},
      {"truncated character", "a\xC3", "a?"},
      {"stray continuation byte", "\x80x", "?x"},
      {"overlong slash", "\xC0\xAF", "??"},
      {"surrogate", "\xED\xA0\x80", "???"},
  };
  for (const RenderCase& c : cases) {
    EXPECT_EQ(Utf8ToCp437(c.bytes), c.sent) << c.name;
  }
}

// Characters CP 437 lacks, in an editor's text: their plain forms from
// iconv's transliteration, "?" where it has none; each counted.
TEST(EditorUtf8ToCp437, PlainFormsForWhatCp437Lacks) {
  const struct {
    const char* name;
    std::string typed;
    std::string stored;
    size_t plain, marked;
  } cases[] = {
      {"em dash", "a\xE2\x80\x94" "b", "a--b", 1, 0},
      {"en dash", "1\xE2\x80\x93" "2", "1-2", 1, 0},
      {"curly quotes", "\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x98s\xE2\x80\x99", "\"q\" 's'", 4, 0},
      {"euro sign and ellipsis", "5\xE2\x82\xAC\xE2\x80\xA6", "5EUR...", 2, 0},
      {"trade mark", "X\xE2\x84\xA2", "X(TM)", 1, 0},
      {"CP 437 has it", "caf\xC3\xA9 \xE2\x94\x80", "caf\x82 \xC4", 0, 0},
      {"no plain form", "\xE4\xB8\xAD\xF0\x9F\x98\x80", "??", 0, 2},
      {"not UTF-8", "caf\x82", "caf\x82", 0, 0},
  };
  for (const auto& c : cases) {
    Cp437Changes changes;
    EXPECT_EQ(EditorUtf8ToCp437(c.typed, changes), c.stored) << c.name;
    EXPECT_EQ(changes.plain, c.plain) << c.name;
    EXPECT_EQ(changes.marked, c.marked) << c.name;
  }
}

}  // namespace
