// The terminal's key sequences turned into the PC's 0 + scan code: the
// sequences of the common terminals, each one key or nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/key_decoding.h"

namespace {

// The explicit length keeps the zero byte: built from "\0" alone, the string would end at once and
// be empty. The result is two bytes, so Scan(0x48) is 00 followed by 48.
std::string Scan(unsigned char code) { return std::string("\0", 1) + static_cast<char>(code); }

// These strings must stay above kTerminalKeys, which copies them. Objects built at run time are
// constructed in the order they are written within a file, so a table placed earlier would copy
// strings that do not exist yet.
const std::string kUp = Scan(0x48), kDown = Scan(0x50), kLeft = Scan(0x4B), kRight = Scan(0x4D);
const std::string kHome = Scan(0x47), kEnd = Scan(0x4F), kPgUp = Scan(0x49), kPgDn = Scan(0x51);
const std::string kIns = Scan(0x52), kDel = Scan(0x53);
// The codes run without a gap from 0x3B for F1 to 0x44 for F10, so F(5) is 0x3B + 4 = 0x3F. The
// sum is good for 1 to 10 only; the table expects nothing for F11 and F12.
std::string F(int n) { return Scan(static_cast<unsigned char>(0x3B + n - 1)); }
const std::string kNothing;

// The first two fields only label a failure; the test feeds typed to the decoder and compares its
// output with keys.
struct KeyCase {
  const char* terminal;
  const char* key;
  // Built from a plain literal, so a zero byte would cut it short. A case with one needs an
  // explicit length, as in PlainBytesAndNul.
  std::string typed;
  // The expected bytes without the "z", which the test adds to both sides; for kNothing the output
  // must be exactly "z".
  std::string keys;
};

// What each terminal sends for its keys (with TERM set as it sets it), and
// the key the reader takes it for.  Modifiers on a cursor or function key
// are taken off; Alt with a character, and keys the PC had no code for,
// are nothing.
const KeyCase kTerminalKeys[] = {
    {"xterm", "Up", "\x1b[A", kUp},
    {"xterm", "Down", "\x1b[B", kDown},
    {"xterm", "Right", "\x1b[C", kRight},
    {"xterm", "Left", "\x1b[D", kLeft},
    {"xterm", "Home", "\x1b[H", kHome},
    {"xterm", "End", "\x1b[F", kEnd},
    {"xterm", "Insert", "\x1b[2~", kIns},
    {"xterm", "Delete", "\x1b[3~", kDel},
    {"xterm", "PgUp", "\x1b[5~", kPgUp},
    {"xterm", "PgDn", "\x1b[6~", kPgDn},
    {"xterm", "F1", "\x1bOP", F(1)},
    {"xterm", "F2", "\x1bOQ", F(2)},
    {"xterm", "F3", "\x1bOR", F(3)},
    {"xterm", "F4", "\x1bOS", F(4)},
    {"xterm", "F5", "\x1b[15~", F(5)},
    {"xterm", "F6", "\x1b[17~", F(6)},
    {"xterm", "F7", "\x1b[18~", F(7)},
    {"xterm", "F8", "\x1b[19~", F(8)},
    {"xterm", "F9", "\x1b[20~", F(9)},
    {"xterm", "F10", "\x1b[21~", F(10)},
    {"xterm", "F11", "\x1b[23~", kNothing},
    {"xterm", "F12", "\x1b[24~", kNothing},
    {"xterm", "Up, application mode", "\x1bOA", kUp},
    {"xterm", "Down, application mode", "\x1bOB", kDown},
    {"xterm", "Right, application mode", "\x1bOC", kRight},
    {"xterm", "Left, application mode", "\x1bOD", kLeft},
    {"xterm", "Home, application mode", "\x1bOH", kHome},
    {"xterm", "End, application mode", "\x1bOF", kEnd},
    {"xterm", "Shift-F1", "\x1b[1;2P", F(1)},
    {"xterm", "Ctrl-F4", "\x1b[1;5S", F(4)},
    {"xterm", "Ctrl-Up", "\x1b[1;5A", kUp},
    {"xterm", "Shift-Ctrl-End", "\x1b[1;6F", kEnd},
    {"xterm", "Shift-F5", "\x1b[15;2~", F(5)},
    {"xterm", "Alt-PgUp", "\x1b[5;3~", kPgUp},
    {"xterm", "Shift-Delete", "\x1b[3;2~", kDel},
    {"xterm", "Alt-q", "\x1bq", kNothing},
    {"xterm", "Alt-Q", "\x1bQ", kNothing},
    {"xterm", "Alt-1", "\x1b" "1", kNothing},
    {"xterm", "Alt-Enter", "\x1b\r", kNothing},
    {"xterm", "Alt-Backspace", "\x1b\x7f", kNothing},
    {"xterm", "Alt-\xc3\xa9", "\x1b\xc3\xa9", kNothing},
    {"xterm", "modifyOtherKeys Alt-q", "\x1b[27;3;113~", kNothing},
    {"xterm", "modifyOtherKeys Ctrl-c", "\x1b[27;5;99~", "\x03"},
    {"xterm", "modifyOtherKeys Shift-Enter", "\x1b[27;2;13~", "\r"},
    {"xterm", "pasted text", "\x1b[200~hi\x1b[201~", "hi"},
    {"xterm", "focus in and out", "\x1b[I\x1b[O", kNothing},
    {"xterm", "a mouse report", "\x1b[<0;12;5M", kNothing},
    {"VTE", "Shift-F1 (old VTE)", "\x1bO1;2P", F(1)},
    {"VTE", "Ctrl-F2 (old VTE)", "\x1bO1;5Q", F(2)},
    {"VTE", "Shift-F1", "\x1b[1;2P", F(1)},
    {"VTE", "Home", "\x1bOH", kHome},
    {"VTE", "Alt-Left", "\x1b[1;3D", kLeft},
    {"konsole", "Shift-F1", "\x1bO2P", F(1)},
    {"konsole", "Ctrl-F3", "\x1bO5R", F(3)},
    {"konsole", "Home", "\x1b[H", kHome},
    {"konsole", "End", "\x1b[F", kEnd},
    {"konsole", "Ctrl-Left", "\x1b[1;5D", kLeft},
    {"rxvt", "Home", "\x1b[7~", kHome},
    {"rxvt", "End", "\x1b[8~", kEnd},
    {"rxvt", "F1", "\x1b[11~", F(1)},
    {"rxvt", "F2", "\x1b[12~", F(2)},
    {"rxvt", "F3", "\x1b[13~", F(3)},
    {"rxvt", "F4", "\x1b[14~", F(4)},
    {"rxvt", "F5", "\x1b[15~", F(5)},
    {"rxvt", "Shift-Up", "\x1b[a", kUp},
    {"rxvt", "Shift-Right", "\x1b[c", kRight},
    {"rxvt", "Ctrl-Down", "\x1bOb", kDown},
    {"rxvt", "Ctrl-Left", "\x1bOd", kLeft},
    {"rxvt", "Shift-Insert", "\x1b[2$", kIns},
    {"rxvt", "Ctrl-Delete", "\x1b[3^", kDel},
    {"rxvt", "Shift-Ctrl-Home", "\x1b[7@", kHome},
    {"rxvt", "Ctrl-F1", "\x1b[11^", F(1)},
    {"rxvt", "Shift-F1", "\x1b[23~", kNothing},
    {"rxvt", "Shift-F3", "\x1b[25~", kNothing},
    {"rxvt", "Shift-F3 with Ctrl", "\x1b[25^", kNothing},
    {"rxvt", "Alt-Up", "\x1b\x1b[A", kUp},
    {"rxvt", "Alt-F1", "\x1b\x1b[11~", F(1)},
    {"rxvt", "keypad Enter", "\x1bOM", "\r"},
    {"rxvt", "keypad 7", "\x1bOw", "7"},
    {"rxvt", "keypad minus", "\x1bOm", "-"},
    {"Linux console", "F1", "\x1b[[A", F(1)},
    {"Linux console", "F2", "\x1b[[B", F(2)},
    {"Linux console", "F3", "\x1b[[C", F(3)},
    {"Linux console", "F4", "\x1b[[D", F(4)},
    {"Linux console", "F5", "\x1b[[E", F(5)},
    {"Linux console", "F6", "\x1b[17~", F(6)},
    {"Linux console", "Home", "\x1b[1~", kHome},
    {"Linux console", "End", "\x1b[4~", kEnd},
    {"Linux console", "Shift-F1 (F11)", "\x1b[23~", kNothing},
    {"Linux console", "Alt-x", "\x1bx", kNothing},
    {"tmux/screen", "Home", "\x1b[1~", kHome},
    {"tmux/screen", "End", "\x1b[4~", kEnd},
    {"tmux/screen", "F1", "\x1bOP", F(1)},
    {"tmux/screen", "Up, application mode", "\x1bOA", kUp},
    {"tmux/screen", "Shift-F1", "\x1b[1;2P", F(1)},
    {"tmux/screen", "Ctrl-Right", "\x1b[1;5C", kRight},
    {"tmux/screen", "Shift-PgDn", "\x1b[6;2~", kPgDn},
    {"kitty", "F3", "\x1b[13~", F(3)},
    {"kitty", "Shift-F3", "\x1b[13;2~", F(3)},
    {"kitty", "Esc", "\x1b[27u", "\x1b"},
    {"kitty", "Enter", "\x1b[13u", "\r"},
    {"kitty", "Backspace", "\x1b[127u", "\x7f"},
    {"kitty", "Alt-q", "\x1b[113;3u", kNothing},
    {"kitty", "Super-q", "\x1b[113;9u", kNothing},
    {"kitty", "Ctrl-c", "\x1b[99;5u", "\x03"},
    {"kitty", "Ctrl-Shift-c", "\x1b[99;6u", "\x03"},
    {"kitty", "Shift-a", "\x1b[97;2u", "A"},
    {"kitty", "a with Caps Lock", "\x1b[97;65u", "a"},
    {"kitty", "a with its alternate and text", "\x1b[97:65;1;97u", "a"},
    {"kitty", "\xc3\xa9", "\x1b[233u", "\xc3\xa9"},
    {"kitty", "keypad 0", "\x1b[57399u", kNothing},
    {"kitty", "Ctrl-1", "\x1b[49;5u", kNothing},
};

// Each sequence, followed by a "z", decodes the same whether it arrives
// whole or a byte at a time, and leaves nothing of itself as letters.
TEST(DecodeTerminalKeys, TheSequencesOfTheCommonTerminals) {
  for (const KeyCase& c : kTerminalKeys) {
    SCOPED_TRACE(std::string(c.terminal) + " " + c.key);
    // The "z" shows where the sequence ended. ESC [ A z must give 00 48 7A: a decoder that stopped
    // too early would leave letters before the "z", and one that read too far would swallow it.
    std::string input = c.typed + "z", keys;
    // The false passed in says that more bytes may still come; the false returned says that
    // nothing is left waiting for them.
    EXPECT_FALSE(DecodeTerminalKeys(input, keys, false));
    EXPECT_EQ(keys, c.keys + "z");
    EXPECT_TRUE(input.empty());

    // Both strings live across the calls: pending carries the unfinished bytes into the next call,
    // and byte_keys collects, since the decoder appends to its output.
    std::string pending, byte_keys;
    for (char byte : c.typed) {
      pending += byte;
      // The result is not checked because it changes from byte to byte: ESC [ has to wait, while
      // the "h" of pasted text is complete at once. Passing true here would turn the first ESC
      // into the Esc key.
      DecodeTerminalKeys(pending, byte_keys, false);
    }
    pending += 'z';
    EXPECT_FALSE(DecodeTerminalKeys(pending, byte_keys, false));
    EXPECT_EQ(byte_keys, c.keys + "z");
  }
}

TEST(DecodeTerminalKeys, PlainBytesAndNul) {
  // No "z" is added to these cases, so keys is the whole output. In the last one ESC [ 1 is
  // dropped and the CR that breaks it off still arrives as a key.
  const struct {
    std::string typed, keys;
  } cases[] = {
      {"aZ\r\x08\x7f\x03", "aZ\r\x08\x7f\x03"},                  // bytes as typed
      {"x\x1b[Ay", "x" + kUp + "y"},                             // keys around a sequence
      {std::string("\0", 1), Scan(0x03)},                        // Ctrl-@ as on the PC
      {"\xc3\xa9", "\xc3\xa9"},                                  // UTF-8 untouched
      {"\x1b[1\r", "\r"},                                        // a control byte ends no sequence
  };
  for (const auto& c : cases) {
    std::string input = c.typed, keys;
    EXPECT_FALSE(DecodeTerminalKeys(input, keys, false));
    EXPECT_EQ(keys, c.keys);
  }
}

// A lone ESC is the Esc key once nothing follows in time; a sequence cut
// short is nothing at all, never its letters.
TEST(DecodeTerminalKeys, UnfinishedSequenceWaitsThenIsEscOrNothing) {
  // Here keys is what the timeout adds. Two ESC bytes count as two presses of Esc, but ESC with
  // the first byte of a longer UTF-8 character gives nothing.
  const struct {
    std::string typed, keys;
  } cases[] = {
      {"\x1b", "\x1b"},
      {"\x1b\x1b", "\x1b\x1b"},
      {"\x1b[", ""},
      {"\x1bO", ""},
      {"\x1b[1", ""},
      {"\x1b[1;5", ""},
      {"\x1b[[", ""},
      {"\x1bO1;2", ""},
      {"\x1b\xc3", ""},
  };
  for (const auto& c : cases) {
    // Without its leading ESC the label cannot start an escape sequence on the terminal that shows
    // a failure. substr(1) throws on an empty string, so a case needs at least one byte.
    SCOPED_TRACE(c.typed.substr(1));
    // The "k" in front shows that a finished key is delivered at once and does not wait for the
    // unfinished bytes behind it.
    std::string input = "k" + c.typed, keys;
    EXPECT_TRUE(DecodeTerminalKeys(input, keys, false));
    EXPECT_EQ(keys, "k");
    // The waiting bytes stay as they came, ESC included, because the next call has to read the
    // sequence from its start.
    EXPECT_EQ(input, c.typed);
    // Nothing more came in time.
    EXPECT_FALSE(DecodeTerminalKeys(input, keys, true));
    // keys was not cleared between the calls, so the "k" appears once and only the timeout's own
    // keys follow it.
    EXPECT_EQ(keys, "k" + c.keys);
    EXPECT_TRUE(input.empty());
  }
}

TEST(DecodeTerminalKeys, AnEndlessSequenceIsDroppedNotKept) {
  // A sequence of 102 bytes with no final byte; the bound checked below shows that input does not
  // grow with it.
  std::string input = "\x1b[" + std::string(100, '1'), keys;
  DecodeTerminalKeys(input, keys, false);
  EXPECT_LT(input.size(), 40u);
  // The dropping has to carry on into this call, or the digits would come out as typed text. The
  // "A" ends the sequence and goes with it, without counting as Up, so "q" is the first key
  // delivered.
  input += std::string(100, '2') + "Aq";
  DecodeTerminalKeys(input, keys, false);
  EXPECT_EQ(keys, "q");
}

TEST(DecodeTerminalKeys, SequenceCompletedByLaterBytes) {
  // The caller adds new bytes to the same string, so the three calls see ESC [, then ESC [ 6, then
  // ESC [ 6 ~, and only the last yields a key, 00 51.
  std::string input = "\x1b[", keys;
  EXPECT_TRUE(DecodeTerminalKeys(input, keys, false));
  input += "6";
  EXPECT_TRUE(DecodeTerminalKeys(input, keys, false));
  input += "~";
  EXPECT_FALSE(DecodeTerminalKeys(input, keys, false));
  EXPECT_EQ(keys, kPgDn);
}

}  // namespace
