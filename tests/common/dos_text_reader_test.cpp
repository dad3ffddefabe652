// The DOS text line reader: line ends, CRs, the 1Ah end mark and the length
// limit, alike from a file and from memory; a file its caller owns is left
// just past each line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dos_text_reader.h"
#include "tests/support/reader_test.h"

namespace {

class DosTextReaderTest : public ReaderTest {};

std::vector<std::string> AllLines(DosTextReader& reader, size_t keep) {
  std::vector<std::string> lines;
  std::string line;
  while (ReadDosTextLine(reader, line, keep)) lines.push_back(line);
  EXPECT_TRUE(line.empty());
  return lines;
}

TEST_F(DosTextReaderTest, LinesFromAFileAndFromMemoryAlike) {
  struct Case {
    std::string text;
    bool drop_final_cr;
    size_t keep;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\r\ntwo\nthree", false, 255, {"one", "two", "three"}},
      {"\n\r\n", false, 255, {"", ""}},
      {"", false, 255, {}},
      {"a\r\r\nb\rc\n", false, 255, {"a\r", "b\rc"}},   // only the CR before the LF goes
      {"last\r", false, 255, {"last\r"}},               // a final CR stays ...
      {"last\r", true, 255, {"last"}},                  // ... unless it is dropped too
      {"last\r\x1a", true, 255, {"last"}},
      {"one\nt\x1awo\nthree\n", false, 255, {"one", "t"}},  // 1Ah ends the text
      {"\x1a" "after\n", false, 255, {}},
      {"abcdefgh\r\nabcde\r\nabcdef\r\n", false, 5, {"abcde", "abcde", "abcde"}},
  };
  for (const Case& c : cases) {
    WriteFile("TEXT.TXT", c.text);
    DosTextReader from_file;
    ASSERT_EQ(OpenDosText("TEXT.TXT", from_file, c.drop_final_cr), 0);
    EXPECT_EQ(AllLines(from_file, c.keep), c.lines) << c.text;
    CloseDosText(from_file);
    if (!c.drop_final_cr) {
      DosTextReader from_memory;
      OpenDosTextOnBytes(c.text, from_memory);
      EXPECT_EQ(AllLines(from_memory, c.keep), c.lines) << c.text;
    }
  }
  DosTextReader missing;
  EXPECT_EQ(OpenDosText("NONE.TXT", missing), 2);
}

TEST_F(DosTextReaderTest, ACallersFileStandsJustPastEachLine) {
  WriteFile("TEXT.TXT", std::string("one\r\ntwo\n\x1a" "rest", 14));
  DosFile file;
  ASSERT_EQ(DosOpenRead("TEXT.TXT", file), 0);
  std::string line;
  DosTextReader reader;
  OpenDosTextOnFile(file, reader);
  ASSERT_TRUE(ReadDosTextLine(reader, line, 255));
  EXPECT_EQ(line, "one");
  char next = 0;
  ASSERT_EQ(MustRead(file, &next, 1), 1u);
  EXPECT_EQ(next, 't');
  OpenDosTextOnFile(file, reader);
  ASSERT_TRUE(ReadDosTextLine(reader, line, 255));
  EXPECT_EQ(line, "wo");
  OpenDosTextOnFile(file, reader);
  EXPECT_FALSE(ReadDosTextLine(reader, line, 255));
  EXPECT_EQ(MustRead(file, &next, 1), 0u);  // the 1Ah left the file at its end
  DosClose(file);
}

}  // namespace
