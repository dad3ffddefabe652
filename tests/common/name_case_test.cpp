// Name capitalising over code page 437: a name written in one case is
// re-cased word by word, one that mixes cases is kept as written, and call
// signs and Internet addresses keep theirs; accented letters are letters,
// with their case pairs where the code page has both forms.
#include <gtest/gtest.h>

#include <string>

#include "common/name_case.h"

namespace {

struct Case {
  const char* typed;
  const char* stored;
};

void ExpectCapitalized(const Case* cases, size_t count) {
  for (size_t k = 0; k < count; ++k) {
    std::string name = cases[k].typed;
    CapitalizeName(name);
    EXPECT_EQ(name, cases[k].stored) << cases[k].typed;
  }
}

TEST(NameCaseTest, OnlyANameOfOneCaseIsReCased) {
  const Case cases[] = {
      {"JOHN O'BRIEN-SMITH       ", "John O'Brien-Smith"},
      {"mcdonald", "Mcdonald"},
      {"john smith   ", "John Smith"},
      // Mixed case is the board's own spelling.
      {"StingRay", "StingRay"},
      {"SysOp", "SysOp"},
      {"ARRL de WD1CKS", "ARRL de WD1CKS"},
      {"poindexter FORTRAN", "poindexter FORTRAN"},
      {"McDonald  ", "McDonald"},
      // A word with a digit or "@" keeps its case, the other words do not.
      {"KJ5EKH", "KJ5EKH"},
      {"JOHN SMITH KJ5EKH", "John Smith KJ5EKH"},
      {"ARRL DE WD1CKS", "Arrl De WD1CKS"},
      {"JOHN.SMITH@EXAMPLE.EDU", "JOHN.SMITH@EXAMPLE.EDU"},
      {"john.smith.longname@example-university.edu", "john.smith.longname@example-university.edu"},
      {"mail john@example.org", "Mail john@example.org"},
      {"2ND HAND", "2ND Hand"},
      // No letters at all, or none of two forms: nothing to re-case.
      {"1234", "1234"},
      {"", ""},
      {"   ", ""},
  };
  ExpectCapitalized(cases, sizeof cases / sizeof cases[0]);
}

TEST(NameCaseTest, AccentedLettersAreLettersOfTheWord) {
  const Case cases[] = {
      {"J\x81RGEN WEI\xE1", "J\x81RGEN WEI\xE1"},    // JüRGEN WEIß: ü is small, so the name mixes
      {"J\x9aRGEN WEI\xE1", "J\x81rgen Wei\xE1"},    // JÜRGEN WEIß: ß keeps its form
      {"j\x81rgen wei\xE1", "J\x81rgen Wei\xE1"},
      {"M\x9aLLER", "M\x81ller"},                    // MÜLLER
      {"\x81" "ber \x82mile", "\x9a" "ber \x90mile"}, // über émile: first letters up
      // Every pair, as one word: only its first letter is a capital.
      {"\x84\x86\x87\x91\x94\xA4\x81\x82", "\x8E\x86\x87\x91\x94\xA4\x81\x82"},
      {"\x8E\x8F\x80\x92\x99\xA5\x9A\x90", "\x8E\x86\x87\x91\x94\xA4\x81\x82"},
      {"\x85NGEL FRAN\x80OIS", "\x85ngel Fran\x87ois"}, // à keeps its form, still a letter
      {"JOS\x90 MAR\xA1" "A", "Jos\x82 Mar\xA1" "a"},   // JOSÉ MARíA
      {"O\xC4NEIL", "O\xC4Neil"},                      // a box line is no letter
      {"\x94rjan \x99STER", "\x94rjan \x99STER"},      // örjan ÖSTER mixes: kept
  };
  ExpectCapitalized(cases, sizeof cases / sizeof cases[0]);
}

TEST(NameCaseTest, SameNameIgnoresOnlyTheCaseOfLetters) {
  EXPECT_TRUE(SameNameIgnoringCase("TBYTECREATOR", "Tbytecreator"));
  EXPECT_TRUE(SameNameIgnoringCase("HANS M\x9aLLER", "hans m\x81ller"));
  EXPECT_FALSE(SameNameIgnoringCase("John Smith", "John Smith "));
  EXPECT_FALSE(SameNameIgnoringCase("John Smith", "John Smyth"));
  EXPECT_FALSE(SameNameIgnoringCase("A\xC4" "B", "A-B"));
}

}  // namespace
