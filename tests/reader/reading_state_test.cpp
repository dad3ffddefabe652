// VMBSTATE.VMB: the lines written, byte for byte, and the lines read back,
// including damaged ones.
#include <string>

#include "platform/dos_file.h"
#include "platform/run_time_error.h"
#include "reader/reader_state.h"
#include "reader/reading_state.h"
#include "tests/support/reader_test.h"

namespace {

class ReadingStateTest : public ReaderTest {};

TEST_F(ReadingStateTest, WritesTheExampleLines) {
  // The D line holds year, month, day and count, each followed by a blank, so there is one before
  // the line end. The R line holds message and selector, where kAllAreas is written as -2.
  g_state.counter_year = 1993;
  g_state.counter_month = 12;
  g_state.counter_day = 21;
  g_state.counter_count = 2;
  g_state.resume_valid = true;
  g_state.saved_message = 57;
  g_state.saved_selector = kAllAreas;
  WriteReadingState(ImportMark::kPending);
  EXPECT_EQ(ReadFile("VMBSTATE.VMB"), "D1993 12 21 2 \r\nR57 -2\r\nE\r\n");
  EXPECT_FALSE(g_state.pending_import);  // the mark in memory is not touched

  // The whole file is written again each time. Without the pending mark the E line disappears, and
  // the other lines stay the same.
  WriteReadingState(ImportMark::kNone);
  EXPECT_EQ(ReadFile("VMBSTATE.VMB"), "D1993 12 21 2 \r\nR57 -2\r\n");
}

TEST_F(ReadingStateTest, WritesOnlyWhatIsValid) {
  // The D line is written even when all its numbers are zero. The R line needs resume_valid, and
  // the E line needs the argument.
  WriteReadingState(ImportMark::kNone);
  EXPECT_EQ(ReadFile("VMBSTATE.VMB"), "D0 0 0 0 \r\n");

  g_state.pending_import = true;  // only the argument decides the E line
  g_state.saved_message = 9;      // not written while resume is not valid
  WriteReadingState(ImportMark::kNone);
  EXPECT_EQ(ReadFile("VMBSTATE.VMB"), "D0 0 0 0 \r\n");
  WriteReadingState(ImportMark::kPending);
  EXPECT_EQ(ReadFile("VMBSTATE.VMB"), "D0 0 0 0 \r\nE\r\n");
  EXPECT_TRUE(g_state.pending_import);
}

TEST_F(ReadingStateTest, WritesTheRangeOfEachField) {
  // The limits are those of 16 bits: unsigned for counter and message, signed for the selector.
  g_state.counter_year = 65535;
  g_state.counter_count = 65535;
  g_state.resume_valid = true;
  g_state.saved_message = 65535;
  g_state.saved_selector = -32768;
  WriteReadingState(ImportMark::kNone);
  EXPECT_EQ(ReadFile("VMBSTATE.VMB"), "D65535 0 0 65535 \r\nR65535 -32768\r\n");
  // Message 0 still gets its R line. Only resume_valid decides that, not the number.
  g_state.saved_message = 0;
  g_state.saved_selector = 32767;
  WriteReadingState(ImportMark::kNone);
  EXPECT_EQ(ReadFile("VMBSTATE.VMB"), "D65535 0 0 65535 \r\nR0 32767\r\n");
}

TEST_F(ReadingStateTest, ReplacesAnOldFile) {
  // The old content is longer than the new, so any of it left behind the new line would make the
  // comparison fail.
  WriteFile("VMBSTATE.VMB", "D1 1 1 1 \r\nR5 3\r\nE\r\nsome older longer content\r\n");
  WriteReadingState(ImportMark::kNone);
  EXPECT_EQ(ReadFile("VMBSTATE.VMB"), "D0 0 0 0 \r\n");
}

TEST_F(ReadingStateTest, ReadsLines) {
  struct Case {
    const char* name;
    std::string file;
    ReadingState expected;
  };
  // The arguments start with the resume fields and end with the counter, which is not the order of
  // the lines in the file.
  auto state = [](bool resume, uint16_t message, int16_t selector, bool pending,
                  uint16_t y, uint16_t m, uint16_t d, uint16_t count) {
    ReadingState s;
    s.resume_valid = resume;
    s.saved_message = message;
    s.saved_selector = selector;
    s.pending_import = pending;
    s.counter_year = y;
    s.counter_month = m;
    s.counter_day = d;
    s.counter_count = count;
    return s;
  };
  const ReadingState defaults;
  // A line counts only when all its numbers are present and in range. R65536 is one above the
  // 16-bit limit and sets nothing, and a D line with a count of 70000 leaves the 1993 values of
  // the line before it, so no field may be stored before the last one has been checked. Where two
  // good lines of a kind follow each other, the later one wins.
  const Case cases[] = {
      {"empty file", "", defaults},
      {"example", "D1993 12 21 2 \r\nR57 -2\r\nE\r\n", state(true, 57, -2, true, 1993, 12, 21, 2)},
      {"LF line ends", "R57 -2\nE\n", state(true, 57, -2, true, 0, 0, 0, 0)},
      {"E only", "E\r\n", state(false, 0, 0, true, 0, 0, 0, 0)},
      {"E with text after it", "Edit pending\r\n", state(false, 0, 0, true, 0, 0, 0, 0)},
      {"R unsigned and signed limits", "R65535 -32768\r\n", state(true, 65535, -32768, false, 0, 0, 0, 0)},
      {"R area selector", "R40000 32767\r\n", state(true, 40000, 32767, false, 0, 0, 0, 0)},
      {"R my mail", "R  12   -1  trailing\r\n", state(true, 12, -1, false, 0, 0, 0, 0)},
      {"R number ends at a non-digit", "R57-2\r\n", state(true, 57, -2, false, 0, 0, 0, 0)},
      {"lower-case r", "r57 -2\r\n", defaults},
      {"lower-case d and e", "d1993 12 21 2\r\ne\r\n", defaults},
      {"blank before the kind", " R57 -2\r\n", defaults},
      {"two D lines", "D1993 12 21 2 \r\nD1994 1 2 3 \r\n", state(false, 0, 0, false, 1994, 1, 2, 3)},
      {"later R wins", "R5 1\r\nR6 2\r\n", state(true, 6, 2, false, 0, 0, 0, 0)},
      {"clock line has no lasting effect", "T1995 1 2 3 4 5\r\n", defaults},
      {"other kinds", "X1 2\r\n\r\n; comment\r\n", defaults},
      {"nothing after 1Ah", "R5 1\r\n\x1a" "E\r\n", state(true, 5, 1, false, 0, 0, 0, 0)},
      // Damaged lines are ignored whole.
      {"R without selector", "R57\r\n", defaults},
      {"R without numbers", "R\r\n", defaults},
      {"R not numeric", "Rx -2\r\n", defaults},
      {"R message too large", "R65536 -2\r\n", defaults},
      {"R message negative", "R-1 -2\r\n", defaults},
      {"R selector too small", "R57 -32769\r\n", defaults},
      {"R selector too large", "R57 32768\r\n", defaults},
      {"R selector is a lone sign", "R57 -\r\n", defaults},
      {"D missing count", "D1993 12 21\r\n", defaults},
      {"D count not numeric", "D1993 12 21 two\r\n", defaults},
      {"D out of range keeps the earlier line", "D1993 12 21 2 \r\nD1994 1 1 70000\r\n",
       state(false, 0, 0, false, 1993, 12, 21, 2)},
      {"numbers do not continue on the next line", "R57\r\n-2\r\nE\r\n",
       state(false, 0, 0, true, 0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    // Ignored lines do not clear any field, so values from the case before would otherwise remain
    // and could hide a failure.
    g_state = ReadingState();
    WriteFile("VMBSTATE.VMB", c.file);
    ReadReadingState();
    EXPECT_EQ(g_state.resume_valid, c.expected.resume_valid) << c.name;
    EXPECT_EQ(g_state.saved_message, c.expected.saved_message) << c.name;
    EXPECT_EQ(g_state.saved_selector, c.expected.saved_selector) << c.name;
    EXPECT_EQ(g_state.pending_import, c.expected.pending_import) << c.name;
    EXPECT_EQ(g_state.counter_year, c.expected.counter_year) << c.name;
    EXPECT_EQ(g_state.counter_month, c.expected.counter_month) << c.name;
    EXPECT_EQ(g_state.counter_day, c.expected.counter_day) << c.name;
    EXPECT_EQ(g_state.counter_count, c.expected.counter_count) << c.name;
  }
  // Damaged lines are passed over in silence; none of the cases prints anything.
  EXPECT_EQ(Output(), "");
}

TEST_F(ReadingStateTest, WrittenStateReadsBack) {
  g_state.counter_year = 2024;
  g_state.counter_month = 2;
  g_state.counter_day = 29;
  g_state.counter_count = 11;
  g_state.resume_valid = true;
  g_state.saved_message = 4321;
  g_state.saved_selector = 17;
  // The copy has to be taken before g_state is cleared below. Clearing it makes sure that the
  // values compared come from the file and not from memory.
  const ReadingState written = g_state;
  WriteReadingState(ImportMark::kPending);
  g_state = ReadingState();
  ReadReadingState();
  // This was never set in g_state. It comes from the E line, which the argument alone caused to be
  // written.
  EXPECT_TRUE(g_state.pending_import);
  EXPECT_TRUE(g_state.resume_valid);
  EXPECT_EQ(g_state.saved_message, written.saved_message);
  EXPECT_EQ(g_state.saved_selector, written.saved_selector);
  EXPECT_EQ(g_state.counter_year, written.counter_year);
  EXPECT_EQ(g_state.counter_month, written.counter_month);
  EXPECT_EQ(g_state.counter_day, written.counter_day);
  EXPECT_EQ(g_state.counter_count, written.counter_count);
}

TEST_F(ReadingStateTest, MissingFileLeavesTheDefaults) {
  // A value other than the default shows that reading a missing file changes nothing. It neither
  // resets the state nor creates the file.
  g_state.saved_message = 3;
  ReadReadingState();
  EXPECT_EQ(g_state.saved_message, 3);
  EXPECT_FALSE(g_state.resume_valid);
  EXPECT_FALSE(FileExists("VMBSTATE.VMB"));
}

TEST_F(ReadingStateTest, WriteFailuresAreRunTimeErrors) {
  // The fault is set for the first write, and the error has to come out as run-time error 101
  // instead of being ignored.
  InjectFault(FaultKind::kWrite, 1, kDosWriteFault);
  EXPECT_EQ(RunCaught([] { WriteReadingState(ImportMark::kNone); }), 101);
  // Removes the write fault, so that the second call can only fail at creating the file and end
  // with 5.
  ClearFaults();
  InjectFault(FaultKind::kCreate, 1, kDosAccessDenied);
  EXPECT_EQ(RunCaught([] { WriteReadingState(ImportMark::kPending); }), 5);
}

}  // namespace
