// Reading CONTROL.DAT: the board's details, the user name, the BBS
// identifier, the conference list and the area list made from it, and
// every way a control file is refused.
#include <gtest/gtest.h>

#include "converter/control_file.h"
#include "converter/converter_state.h"
#include "tests/converter/qwk_fixture.h"

namespace {

// Each finished file is listed beside its ".$$$" temporary, so a refused run is caught both when
// it writes an output and when it leaves a half-made one behind.
const char* const kOutputs[] = {"AREASQ.KOB", "USERQ.KOB", "MAILQIDX.KOB", "BATQMAIL.KOB",
                                "SUMMARYQ.KOB", "AREASQ.$$$", "USERQ.$$$", "MAILQIDX.$$$",
                                "BATQMAIL.$$$", "SUMMARYQ.$$$"};

// RunWith replaces the two inputs but does not remove outputs, so the files of a successful case
// are still there in the next one. ExpectNothingWritten therefore belongs only in tests where
// every run is refused.
class ControlFileTest : public ConverterTest {
 protected:
  // Runs over `control` with a MESSAGES.DAT of its header block only.
  int RunWith(const std::string& control) {
    WriteFile("CONTROL.DAT", control);
    WriteFile("MESSAGES.DAT", MessagesDat({}));
    return Run();
  }
  void ExpectNothingWritten() {
    for (const char* name : kOutputs) EXPECT_FALSE(FileExists(name)) << name;
  }
  // The last line the converter wrote to its console.
  std::string LastLine() {
    // One closing newline is dropped first, or the search from the end would find that newline and
    // give an empty line. With no newline left, rfind gives npos, npos + 1 wraps to 0, and the
    // whole text is returned.
    std::string text = console_;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);
  }
};

// Only the first comma divides the line, so "1,A,B" keeps "A,B". An empty identifier is no error:
// "7," gives eight blanks, while a line with no comma at all is refused.
TEST_F(ControlFileTest, BbsIdentifierIsTheTextAfterTheFirstCommaCutToEight) {
  struct Case {
    const char* line;
    const char* id_at_120;  // bytes 120..127 of the user file
  } cases[] = {
      {"0,MYBBS", "MYBBS   "},
      {"123,ABCDEFGHIJ", "ABCDEFGH"},
      {"0 ,Benden", "Benden  "},
      {"0000,HISPAMSX", "HISPAMSX"},
      {"1,A,B", "A,B     "},
      {"7,", "        "},
  };
  for (const Case& c : cases) {
    QwkBoardLines board;
    board.id_line = c.line;
    ASSERT_EQ(RunWith(ControlDat(board, {{"0", "Main"}})), 0) << c.line;
    const std::string user = ReadFile("USERQ.KOB");
    // The size is asserted before the cut because substr(120) throws on a shorter string. With
    // exactly 128 bytes it yields the eight bytes of the identifier.
    ASSERT_EQ(user.size(), 128u) << c.line;
    EXPECT_EQ(user.substr(120), c.id_at_120) << c.line;
  }
}

// Capitalising applies to names written in one case throughout; a mixed one stays as it is. A
// hyphen, an apostrophe or a blank starts a new word, but a digit does not: "2ND" becomes "2nd".
// The result is cut or padded to 25 characters.
TEST_F(ControlFileTest, UserNameIsShownAsReadAndKeptCapitalised) {
  struct Case {
    const char* line;
    const char* name;  // the 25-character user name
  } cases[] = {
      {"JOHN SMITH", "John Smith               "},
      {"mcdonald-o'brien jr", "Mcdonald-O'Brien Jr      "},
      {"mcDONALD-o'brien jr", "mcDONALD-o'brien jr      "},  // mixed case: as written
      {"ANNA \x8eRIKA 2ND", "Anna \x8erika 2ND           "},  // Ä, a capital, begins a word
      {"A VERY LONG NAME THAT DOES NOT FIT", "A Very Long Name That Doe"},
      {"", "                         "},
  };
  for (const Case& c : cases) {
    QwkBoardLines board;
    board.user = c.line;
    // The search below covers the whole console text, so lines left from an earlier case could
    // satisfy it.
    console_.clear();
    ASSERT_EQ(RunWith(ControlDat(board, {{"0", "Main"}})), 0) << c.line;
    EXPECT_EQ(g_board.user_name, c.name) << c.line;
    // The newline in the pattern proves that the console shows the line whole: the 34-character
    // name appears uncut here although the stored one stops at 25.
    EXPECT_NE(console_.find(std::string("User    :  ") + c.line + "\n"), std::string::npos) << c.line;
  }
}

// These refusals end with status 0, the same as a success, so only the last console line and the
// absent outputs tell them apart.
TEST_F(ControlFileTest, RefusalsPrintTheirLineEndWithZeroAndWriteNothing) {
  struct Case {
    const char* what;
    std::string control;
    const char* message;
  };
  QwkBoardLines no_comma;
  no_comma.id_line = "0 MYBBS";
  // One more than the 256 that are accepted. All carry the number 1, so the limit counts entries
  // in the list, not distinct conference numbers.
  std::vector<QwkConference> many(257, {"1", "Conf"});
  std::string cut_in_list = ControlDat(QwkBoardLines{}, {{"0", "Main"}, {"1", "Two"}, {"2", "Three"}});
  cut_in_list.resize(cut_in_list.find("Two\r\n"));  // ends after conference 1's number
  std::string no_count = ControlDat(QwkBoardLines{}, {});
  no_count.resize(no_count.find("0\r\n0\r\n-1\r\n"));  // ends after line 8
  const Case cases[] = {
      {"line 5 without a comma", ControlDat(no_comma, {{"0", "Main"}}), "Error in BBS name field"},
      {"file of three lines", "Board\r\nTown\r\n555\r\n", "Error in BBS name field"},
      {"257 conferences", ControlDat(QwkBoardLines{}, many), "Too many areas."},
      {"list cut after a number", cut_in_list, "Premature end of file when reading CONTROL.DAT"},
      {"file ends before line 11", no_count, "Premature end of file when reading CONTROL.DAT"},
  };
  for (const Case& c : cases) {
    console_.clear();
    EXPECT_EQ(RunWith(c.control), 0) << c.what;
    EXPECT_EQ(LastLine(), c.message) << c.what;
    ExpectNothingWritten();
  }
}

TEST_F(ControlFileTest, MissingControlFileIsRefused) {
  // The message file is present, so the missing control file is the only reason left for the
  // refusal.
  WriteFile("MESSAGES.DAT", MessagesDat({}));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(LastLine(), "Can't open CONTROL.DAT");
  ExpectNothingWritten();
}

TEST_F(ControlFileTest, BadNumberEndsWithTheLinesMessageAndItsExitStatus) {
  struct Case {
    const char* what;
    std::vector<QwkConference> conferences;
    int line;
  } cases[] = {
      {"not a number", {{"Main Board", "x"}}, 12},
      {"above 16 bits", {{"70000", "Main"}}, 12},
      {"just above 32767", {{"32768", "Main"}}, 12},
      {"below -32768", {{"-32769", "Main"}}, 12},
      {"digits run into letters", {{"0", "Main"}, {"12x", "Two"}}, 14},
      {"empty line", {{"", "Main"}}, 12},
  };
  for (const Case& c : cases) {
    console_.clear();
    testing::internal::CaptureStderr();
    const int code = RunWith(ControlDat(QwkBoardLines{}, c.conferences));
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, kInvalidNumericFormat) << c.what;
    EXPECT_EQ(LastLine(), "Invalid number in CONTROL.DAT line " + std::to_string(c.line)) << c.what;
    EXPECT_EQ(report, "") << c.what;  // no "Runtime error 106: input/output failure" after it
    ExpectNothingWritten();
  }
  // The conference count itself, on line 11.
  std::string control = ControlDat(QwkBoardLines{}, {{"5", "Main"}});
  // One conference makes the count line "0". The longer pattern finds that line and not another
  // "0", and the three characters replaced are the line end before it and the digit itself.
  control.replace(control.find("\r\n0\r\n5\r\nMain"), 3, "\r\nfour");
  console_.clear();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunWith(control), kInvalidNumericFormat);
  // The text is not needed, but the call must stay: it ends the capture, and gtest allows only one
  // at a time.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(LastLine(), "Invalid number in CONTROL.DAT line 11");
}

// After the digits must come a blank or the end of the line: "71 confs" reads as 71, while "1.5"
// is refused.
TEST_F(ControlFileTest, NumberLinesTakeBlanksSignsAndTrailingText) {
  struct Case {
    const char* line;
    bool valid;
    int16_t value;
  } cases[] = {
      {"0", true, 0},         {"  7", true, 7},        {"\t12", true, 12},
      {"71 confs", true, 71}, {"-1", true, -1},        {"+3", true, 3},
      {"32767", true, 32767}, {"-32768", true, -32768}, {"007", true, 7},
      {"", false, 0},         {"   ", false, 0},       {"-", false, 0},
      {"1.5", false, 0},      {"99999999999", false, 0}, {"$10", false, 0},
  };
  for (const Case& c : cases) {
    // No case expects 1234, so a parse that reports success without storing its result fails the
    // comparison.
    int16_t value = 1234;
    EXPECT_EQ(ParseControlNumber(c.line, value), c.valid) << c.line;
    if (c.valid) {
      EXPECT_EQ(value, c.value) << c.line;
    }
  }
}

TEST_F(ControlFileTest, TwoHundredFiftySixConferencesAreAccepted) {
  std::vector<QwkConference> all;
  for (int k = 0; k < 256; ++k) all.push_back({std::to_string(k), "C" + std::to_string(k)});
  ASSERT_EQ(RunWith(ControlDat(QwkBoardLines{}, all)), 0);
  const std::string areas = ReadFile("AREASQ.KOB");
  EXPECT_EQ(areas.substr(0, 12), "C0|C0|C1|C1|");
  EXPECT_EQ(areas.substr(areas.size() - 10), "C255|C255|");
  // This is the highest conference number, not the count of 256.
  EXPECT_EQ(g_board.highest, 255);
}

// An area's place in the list is its conference number: two fields for each number from 0 up to
// the highest, left empty where no conference has it. With 0, 1 and 3, number 2 adds "||" between
// Chat and Sale. Entry 0 is there even when the list is empty.
TEST_F(ControlFileTest, AreaListFollowsTheConferenceNumbers) {
  struct Case {
    const char* what;
    std::vector<QwkConference> conferences;
    const char* areas;
  } cases[] = {
      {"0, 1 and 3", {{"0", "Main"}, {"1", "Chat"}, {"3", "Sale"}}, "Main|Main|Chat|Chat|||Sale|Sale|"},
      {"no conference 0", {{"2", "Two"}}, "||||Two|Two|"},
      {"same number twice: the later wins", {{"1", "First"}, {"1", "Second"}}, "||Second|Second|"},
      {"a long name whole", {{"0", "Twelve Chars"}}, "Twelve Chars|Twelve Chars|"},
      {"name cut to 36", {{"0", "Local [ES] Noticias del Sysop and more words"}},
       "Local [ES] Noticias del Sysop and mo|Local [ES] Noticias del Sysop and mo|"},
      {"names kept as read", {{"0", "mIxEd  "}}, "mIxEd  |mIxEd  |"},
      {"negative number has no entry", {{"-5", "Neg"}, {"1", "One"}}, "||One|One|"},
      {"no conference at all", {}, "||"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(RunWith(ControlDat(QwkBoardLines{}, c.conferences)), 0) << c.what;
    EXPECT_EQ(ReadFile("AREASQ.KOB"), c.areas) << c.what;
  }
}

TEST_F(ControlFileTest, LineEndsLfOnlyAndLongLinesAreRead) {
  QwkBoardLines board;
  board.name = std::string(300, 'B');
  ASSERT_EQ(RunWith(ControlDat(board, {{"0", "Main"}, {"1", "Chat"}}, "\n")), 0);
  // The 45 characters beyond the limit must be dropped, not read as a further line, or every later
  // line would shift and this list would come out wrong.
  EXPECT_EQ(ReadFile("AREASQ.KOB"), "Main|Main|Chat|Chat|");
  // Only the first 255 characters of a line are kept.
  EXPECT_NE(console_.find("BBS name:  " + std::string(255, 'B') + "\n"), std::string::npos);
  EXPECT_EQ(console_.find(std::string(256, 'B')), std::string::npos);
}

TEST_F(ControlFileTest, TextEndsAtEofMark) {
  std::string control = ControlDat(QwkBoardLines{}, {{"0", "Main"}, {"1", "Chat"}});
  // The mark stands before conference 1's number while the count line still promises two
  // conferences, so the run ends as it does for a file that is cut there.
  control.insert(control.find("1\r\nChat"), "\x1a");
  EXPECT_EQ(RunWith(control), 0);
  EXPECT_EQ(LastLine(), "Premature end of file when reading CONTROL.DAT");
}

TEST_F(ControlFileTest, LowerCaseInputNamesAreFound) {
  WriteFile("control.dat", ControlDat(QwkBoardLines{}, {{"0", "Main"}}));
  // One message is included so that the batch file shows the lower-case message file was read too.
  WriteFile("messages.dat", MessagesDat({QwkMessage{}}));
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ReadFile("AREASQ.KOB"), "Main|Main|");
  EXPECT_NE(ReadFile("BATQMAIL.KOB").find("Message #:  1\r\n"), std::string::npos);
}

}  // namespace
