// The terminal's key sequences turned into the PC's 0 + scan code.
#include <gtest/gtest.h>

#include <string>

#include "platform/key_decoding.h"

namespace {

// Feeds terminal byte strings to DecodeTerminalKeys and compares the PC keys that come out, where
// a special key is a zero byte followed by its scan code. The decoder takes bytes off the front of
// its input and appends keys to its output; it returns true when an unfinished sequence is left
// waiting in the input. Passing true as the last argument says no more bytes are coming, so the
// remainder goes out as plain keys. The expected strings give the zero byte an explicit length,
// since a C string would end there.
std::string Scan(unsigned char code) { return std::string("\0", 1) + static_cast<char>(code); }

// Both members are std::string so that zero bytes inside them count.
struct KeyCase {
  std::string typed;
  std::string keys;
};

TEST(DecodeTerminalKeys, KnownSequencesBecomeScanCodes) {
  // Several sequences may stand for one key, since terminals differ: Home appears here in four
  // forms, and each must give 0 and 0x47.
  const KeyCase cases[] = {
      {"\x1b[A", Scan(0x48)},   {"\x1bOA", Scan(0x48)},   {"\x1b[B", Scan(0x50)},
      {"\x1bOB", Scan(0x50)},   {"\x1b[C", Scan(0x4D)},   {"\x1bOC", Scan(0x4D)},
      {"\x1b[D", Scan(0x4B)},   {"\x1bOD", Scan(0x4B)},   {"\x1b[H", Scan(0x47)},
      {"\x1bOH", Scan(0x47)},   {"\x1b[1~", Scan(0x47)},  {"\x1b[7~", Scan(0x47)},
      {"\x1b[F", Scan(0x4F)},   {"\x1bOF", Scan(0x4F)},   {"\x1b[4~", Scan(0x4F)},
      {"\x1b[8~", Scan(0x4F)},  {"\x1b[5~", Scan(0x49)},  {"\x1b[6~", Scan(0x51)},
      {"\x1b[2~", Scan(0x52)},  {"\x1b[3~", Scan(0x53)},  {"\x1bOP", Scan(0x3B)},
      {"\x1b[11~", Scan(0x3B)}, {"\x1b[[A", Scan(0x3B)},  {"\x1bOQ", Scan(0x3C)},
      {"\x1b[12~", Scan(0x3C)}, {"\x1bOR", Scan(0x3D)},   {"\x1b[13~", Scan(0x3D)},
      {"\x1bOS", Scan(0x3E)},   {"\x1b[14~", Scan(0x3E)}, {"\x1b[15~", Scan(0x3F)},
      {"\x1b[[E", Scan(0x3F)},  {"\x1b[17~", Scan(0x40)}, {"\x1b[18~", Scan(0x41)},
      {"\x1b[19~", Scan(0x42)}, {"\x1b[20~", Scan(0x43)}, {"\x1b[21~", Scan(0x44)},
  };
  for (const KeyCase& c : cases) {
    std::string input = c.typed, keys;
    // The leading ESC is cut from the message so that printing it does not send a control sequence
    // to the terminal.
    EXPECT_FALSE(DecodeTerminalKeys(input, keys, false)) << c.typed.substr(1);
    EXPECT_EQ(keys, c.keys) << c.typed.substr(1);
    EXPECT_TRUE(input.empty()) << c.typed.substr(1);
  }
}

TEST(DecodeTerminalKeys, OtherInput) {
  // A typed zero byte becomes 0 and 3, because a zero alone in the output would read as the start
  // of a scan code and swallow the next key.
  const KeyCase cases[] = {
      {"aZ\r\x08\x7f\x03", "aZ\r\x08\x7f\x03"},                      // bytes as typed
      {"x\x1b[Ay", "x" + Scan(0x48) + "y"},                          // keys around a sequence
      {"\x1b[1;5A", Scan(0x48)},                                     // Ctrl-Up is Up
      {"\x1b[3;2~", Scan(0x53)},                                     // Shift-Del is Del
      {"\x1b[24~q", "q"},                                            // F12: no PC code, dropped
      {"\x1b[200~hi", "hi"},                                         // paste mark dropped
      {"\x1bOMq", "q"},                                              // keypad Enter dropped
      {"\x1bx", "\x1bx"},                                            // Alt-x: ESC, then x
      {"\x1b\x1b[B", "\x1b" + Scan(0x50)},                           // ESC, then Down
      {std::string("\0", 1), Scan(0x03)},                            // Ctrl-@ as on the PC
      {"\xc3\xa9", "\xc3\xa9"},                                      // UTF-8 untouched
  };
  for (const KeyCase& c : cases) {
    std::string input = c.typed, keys;
    EXPECT_FALSE(DecodeTerminalKeys(input, keys, false)) << c.typed.substr(1);
    EXPECT_EQ(keys, c.keys) << c.typed.substr(1);
  }
}

TEST(DecodeTerminalKeys, UnfinishedSequenceWaitsThenGoesAsPlainKeys) {
  const KeyCase cases[] = {
      {"\x1b", "\x1b"},
      {"\x1b[", "\x1b["},
      {"\x1bO", "\x1bO"},
      {"\x1b[1", "\x1b[1"},
      {"\x1b[1;5", "\x1b[1;5"},
      {"\x1b[[", "\x1b[["},
  };
  for (const KeyCase& c : cases) {
    // The "k" in front shows that finished keys are delivered at once and not held back with the
    // unfinished sequence.
    std::string input = "k" + c.typed, keys;
    EXPECT_TRUE(DecodeTerminalKeys(input, keys, false)) << c.typed.substr(1);
    EXPECT_EQ(keys, "k") << c.typed.substr(1);
    // The waiting bytes stay in the input untouched, so the caller can append what arrives next
    // and call again.
    EXPECT_EQ(input, c.typed) << c.typed.substr(1);
    // Nothing more came in time: a lone ESC and the rest as they were.
    EXPECT_FALSE(DecodeTerminalKeys(input, keys, true)) << c.typed.substr(1);
    // Keys are added to what the first call left, hence the "k" still in front.
    EXPECT_EQ(keys, "k" + c.keys) << c.typed.substr(1);
    EXPECT_TRUE(input.empty());
  }
}

TEST(DecodeTerminalKeys, SequenceCompletedByLaterBytes) {
  std::string input = "\x1b[", keys;
  EXPECT_TRUE(DecodeTerminalKeys(input, keys, false));
  // "\x1b[6" is still open, as another digit or the "~" may follow. Only the complete "\x1b[6~"
  // yields a key, and the two waiting calls add nothing to the output.
  input += "6";
  EXPECT_TRUE(DecodeTerminalKeys(input, keys, false));
  input += "~";
  EXPECT_FALSE(DecodeTerminalKeys(input, keys, false));
  EXPECT_EQ(keys, Scan(0x51));
}

}  // namespace
