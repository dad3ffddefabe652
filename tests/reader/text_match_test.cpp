// Case-insensitive search of CP 437 bytes: which bytes count as one letter,
// and the fast search against a plain byte-by-byte one at every position
// and length (the 16-byte steps and the tail after them).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "reader/text_match.h"

namespace {

// The reference: every start position, every byte through FoldCase.
size_t PlainFind(const std::string& pattern, const std::string& text) {
  if (pattern.empty() || text.size() < pattern.size()) return kNoMatch;
  for (size_t at = 0; at + pattern.size() <= text.size(); ++at) {
    size_t k = 0;
    while (k < pattern.size() && FoldCase(static_cast<unsigned char>(text[at + k])) ==
                                     FoldCase(static_cast<unsigned char>(pattern[k])))
      ++k;
    if (k == pattern.size()) return at;
  }
  return kNoMatch;
}

TEST(TextMatchTest, OnlyLettersWithBothCasesInTheCodePageFold) {
  // Upper, lower: ASCII and the eight accented pairs code page 437 holds.
  const std::pair<unsigned char, unsigned char> pairs[] = {
      {'A', 'a'}, {'Z', 'z'}, {'M', 'm'}, {0x80, 0x87}, {0x9A, 0x81}, {0x90, 0x82}, {0x8E, 0x84},
      {0x8F, 0x86}, {0x92, 0x91}, {0x99, 0x94}, {0xA5, 0xA4}};
  int folding = 0;
  for (int c = 0; c < 256; ++c) folding += FoldCase(static_cast<unsigned char>(c)) != c;
  EXPECT_EQ(folding, 26 + 8);
  for (const auto& pair : pairs) {
    EXPECT_EQ(FoldCase(pair.first), pair.second) << std::hex << int{pair.first};
    EXPECT_EQ(FoldCase(pair.second), pair.second) << std::hex << int{pair.second};
  }
  // Neighbours that a bit trick would wrongly join, and letters that have
  // no other case in the code page.
  const std::pair<unsigned char, unsigned char> apart[] = {
      {'@', '`'}, {'[', '{'}, {'^', '~'}, {'_', 0x7F}, {0x85, 'a'}, {0x82, 'e'}, {0xE1, 's'},
      {0x8A, 0x90}, {0x83, 0x8E}, {0xE0, 'a'}, {0xE4, 0xE5}};
  for (const auto& pair : apart)
    EXPECT_NE(FoldCase(pair.first), FoldCase(pair.second)) << std::hex << int{pair.first};
}

TEST(TextMatchTest, FindsTheFirstMatchRegardlessOfCase) {
  struct Case {
    std::string pattern, text;
    size_t at;
  } cases[] = {
      {"synchronet", "Powered by SYNCHRONET and Synchronet", 11},
      {"Synchronet", "synchronet", 0},
      {"\x80\x61", "xx\x87\x41", 2},           // "Ça" in "çA"
      {"caf\x82", "CAF\x90 au lait", 0},       // "café" in "CAFÉ"
      {"\x82", "e E", kNoMatch},               // é is no e
      {"abc", "ab", kNoMatch},
      {"", "anything", kNoMatch},
      {"aaa", "aaAaa", 0},
      {"aab", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaAAB", 34},
      {std::string("\0x", 2), std::string("ab\0X", 4), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern + " in " + c.text);
    EXPECT_EQ(FindFolded(PrepareFoldedPattern(c.pattern), c.text.data(), c.text.size()), c.at);
  }
  EXPECT_TRUE(HoldsFolded(PrepareFoldedPattern("NET"), "Synchronet"));
  EXPECT_FALSE(HoldsFolded(PrepareFoldedPattern("nets"), "Synchronet"));
}

TEST(TextMatchTest, AgreesWithAPlainSearchAtEveryLengthAndPosition) {
  std::mt19937 random(25);
  // A small alphabet with both cases, so that near misses are common.
  const std::string alphabet = "abAB \x80\x87\x0d\x0a";
  auto some_text = [&](size_t length) {
    std::string text;
    for (size_t k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
    return text;
  };
  int found = 0;
  for (int round = 0; round < 4000; ++round) {
    const std::string pattern = some_text(1 + random() % 7);
    std::string text = some_text(random() % (round % 2 ? 200 : 40));
    if (round % 3 == 0 && !text.empty()) {
      // A copy of the pattern in other cases at a chosen place.
      std::string planted = pattern;
      for (char& c : planted)
        if (random() % 2) c = static_cast<char>(c == 'a' ? 'A' : c == 'b' ? 'B' : c == '\x80' ? '\x87' : c);
      text.insert(random() % text.size(), planted);
    }
    const size_t want = PlainFind(pattern, text);
    found += want != kNoMatch;
    ASSERT_EQ(FindFolded(PrepareFoldedPattern(pattern), text.data(), text.size()), want)
        << "pattern \"" << pattern << "\" text \"" << text << "\"";
  }
  EXPECT_GT(found, 1000);  // the rounds did exercise matches
}

}  // namespace
