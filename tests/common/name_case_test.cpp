// Name capitalising over code page 437: accented letters are letters, with
// their case pairs where the code page has both forms.
#include <gtest/gtest.h>

#include <string>

#include "common/name_case.h"

namespace {

TEST(NameCaseTest, AccentedLettersAreLettersOfTheWord) {
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"J\x81RGEN WEI\xE1", "J\x81rgen Wei\xE1"},    // Jürgen Weiß: ß keeps its form
      {"j\x81rgen wei\xE1", "J\x81rgen Wei\xE1"},
      {"M\x9aLLER", "M\x81ller"},                    // MÜLLER
      {"\x81" "BER \x82MILE", "\x9a" "ber \x90mile"}, // über émile: first letters up
      // Every pair, as one word: only its first letter is a capital.
      {"\x84\x86\x87\x91\x94\xA4\x81\x82", "\x8E\x86\x87\x91\x94\xA4\x81\x82"},
      {"\x8E\x8F\x80\x92\x99\xA5\x9A\x90", "\x8E\x86\x87\x91\x94\xA4\x81\x82"},
      {"\x85NGEL FRAN\x87OIS", "\x85ngel Fran\x87ois"}, // à keeps its form, still a letter
      {"JOS\x90 MAR\xA1" "A", "Jos\x82 Mar\xA1" "a"},   // JOSÉ MARíA
      {"O\xC4NEIL", "O\xC4Neil"},                      // a box line is no letter
      {"JOHN O'BRIEN-SMITH       ", "John O'Brien-Smith"},
  };
  for (const Case& c : cases) {
    std::string name = c.typed;
    CapitalizeName(name);
    EXPECT_EQ(name, c.stored) << c.typed;
  }
}

}  // namespace
