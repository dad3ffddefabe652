// The body conversion's fast paths (runs copied whole, 64 bytes scanned at
// once, many blocks in one call) against the rule written out byte by byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "converter/body_lines.h"

namespace {

bool IsPadding(char c) { return c == ' ' || c == '\0'; }

// The rule byte by byte: E3h ends a line; a byte that finds the line at 79
// characters first breaks it after its last blank among characters 2 to 79
// (the rest begins the next line), or hard at 79 when there is none; the
// last block's closing blanks and NULs are padding, and what is left after
// the last E3h (padding taken off) is the last line.
std::string ByteByByte(const std::vector<std::string>& blocks) {
  std::string out, line;
  for (size_t b = 0; b < blocks.size(); ++b) {
    size_t end = blocks[b].size();
    if (b + 1 == blocks.size()) {
      while (end > 0 && IsPadding(blocks[b][end - 1])) --end;
    }
    for (size_t k = 0; k < end; ++k) {
      const char c = blocks[b][k];
      if (static_cast<unsigned char>(c) == 0xE3) {
        out += line + "\r\n";
        line.clear();
        continue;
      }
      if (line.size() >= 79) {
        const size_t blank = line.find_last_of(' ', 78);
        const size_t cut = (blank != std::string::npos && blank >= 1) ? blank + 1 : line.size();
        out += line.substr(0, cut) + "\r\n";
        line.erase(0, cut);
      }
      line += c;
    }
  }
  while (!line.empty() && IsPadding(line.back())) line.pop_back();
  if (!line.empty()) out += line + "\r\n";
  return out;
}

struct Random {
  uint64_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 16);
  }
};

// Blocks of 128 bytes whose lines are short, near 79, or longer than a
// block, with runs of blanks and NULs in the text and at its end.
std::vector<std::string> RandomBlocks(Random& random) {
  const uint32_t line_end_every = 1 + random.Next() % 200;
  const size_t count = 1 + random.Next() % 12;
  std::vector<std::string> blocks(count, std::string(128, ' '));
  for (std::string& block : blocks) {
    for (char& c : block) {
      const uint32_t pick = random.Next();
      if (pick % line_end_every == 0) {
        c = static_cast<char>(0xE3);
      } else {
        const char kBytes[] = {'a', 'b', ' ', '\0', '\x80', 'z'};
        c = kBytes[pick % 6];
      }
    }
  }
  // Padding of any length at the end of the message, up to a whole block.
  std::string& last = blocks.back();
  for (size_t k = 128 - random.Next() % 129; k < 128; ++k) last[k] = random.Next() % 2 ? ' ' : '\0';
  return blocks;
}

TEST(BodyLinesTest, BlockByBlockMatchesTheRule) {
  Random random{0x9E3779B97F4A7C15ull};
  for (int round = 0; round < 3000; ++round) {
    const std::vector<std::string> blocks = RandomBlocks(random);
    BodyLines body;
    std::string out = "before\r\n";
    for (size_t b = 0; b < blocks.size(); ++b) AddBodyBlock(body, blocks[b], b + 1 == blocks.size(), out);
    FinishBody(body, out);
    ASSERT_EQ(out, "before\r\n" + ByteByByte(blocks)) << "round " << round;
  }
}

// The converter hands over every block but the last as one run straight
// from its read buffer, with more readable bytes after it.
TEST(BodyLinesTest, BlocksTakenTogetherMatchTheRule) {
  Random random{0x2545F4914F6CDD1Dull};
  for (int round = 0; round < 3000; ++round) {
    const std::vector<std::string> blocks = RandomBlocks(random);
    std::string buffer;
    for (const std::string& block : blocks) buffer += block;
    buffer += std::string(256, '\xE3');  // bytes that may be read but are not part of the message
    const size_t run = (blocks.size() - 1) * 128;
    BodyLines body;
    std::string out;
    if (run > 0) AddBodyBytes(body, buffer.data(), run, false, out);
    AddBodyBytes(body, buffer.data() + run, 128, true, out);
    FinishBody(body, out);
    ASSERT_EQ(out, ByteByByte(blocks)) << "round " << round;
  }
}

// "word0 word1 ..." words of six characters and a blank, `count` of them.
std::string Words(int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += "wor" + std::to_string(100 + k) + " ";
  return text;
}

TEST(BodyLinesTest, LongLinesAndFullLinesAtBlockEnds) {
  struct Case {
    std::string text;
    std::string lines;
  } cases[] = {
      {std::string(200, 'x') + "\xE3",
       std::string(79, 'x') + "\r\n" + std::string(79, 'x') + "\r\n" + std::string(42, 'x') + "\r\n"},
      // Exactly 79 characters, then E3h: one line, no empty one after it.
      {std::string(79, 'y') + "\xE3" + "z\xE3", std::string(79, 'y') + "\r\nz\r\n"},
      // Blanks that fill the line in one block and wrap: only the last
      // block's own blanks are padding, and the wrapped rest is cut off.
      {std::string(70, 'w') + std::string(186, ' '), std::string(70, 'w') + std::string(9, ' ') + "\r\n"},
      {"\xE3\xE3", "\r\n\r\n"},
      // Words: each line ends with the blank after its last whole word.
      {Words(30) + "\xE3", Words(30).substr(0, 77) + "\r\n" + Words(30).substr(77, 77) + "\r\n" +
                              Words(30).substr(154) + "\r\n"},
      // A blank only as the first character does not count: broken hard.
      {" " + std::string(99, 'q') + "\xE3", " " + std::string(78, 'q') + "\r\n" + std::string(21, 'q') + "\r\n"},
      // A blank as the second character does; the 77 after it go on.
      {"a " + std::string(90, 'q') + "\xE3", "a \r\n" + std::string(79, 'q') + "\r\n" + std::string(11, 'q') + "\r\n"},
      // A blank as the 79th character: the line ends with it, nothing carried.
      {std::string(78, 'r') + " s\xE3", std::string(78, 'r') + " \r\ns\r\n"},
  };
  for (const Case& c : cases) {
    std::string block = c.text;
    block.resize((block.size() + 127) / 128 * 128, ' ');
    BodyLines body;
    std::string out;
    for (size_t at = 0; at < block.size(); at += 128)
      AddBodyBlock(body, block.substr(at, 128), at + 128 == block.size(), out);
    FinishBody(body, out);
    EXPECT_EQ(out, c.lines);
  }
}

}  // namespace
