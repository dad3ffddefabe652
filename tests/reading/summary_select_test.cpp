// The summary: pages of SCREEN - 2 lines, "+" and "-" across the 16 KB
// blocks of the file, SUMMSKIP and the number typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console_device.h"
#include "common/kob_format.h"
#include "reader/reader_state.h"
#include "reader/screen_size.h"
#include "reader/reading/summary_select.h"
#include "tests/support/reader_test.h"

namespace {

// What the screen receives when it is cleared: a form feed, the ANSI sequences for erase and
// cursor home, and a carriage return. Screens() relies on it as the mark between pages, so it must
// match the output byte for byte.
const std::string kClear = "\x0c\x1b[2J\x1b[1;1H\r";

std::string Numbered(int first, int last, size_t width = 0) {
  std::string text;
  for (int k = first; k <= last; ++k) {
    std::string line = "line " + std::to_string(k) + " ";
    // The test comes before the subtraction because sizes are unsigned: with the default width of
    // 0 the difference would wrap to a huge count. The width leaves out the CR LF, so 900 makes
    // lines of 902 bytes.
    if (line.size() < width) line += std::string(width - line.size(), '.');
    text += line + "\r\n";
  }
  return text;
}

// The text in more has to bring its own trailing space, as in "(-) for more, "; an empty one gives
// "[1-3] or (Q)uit : " with single spaces.
std::string Prompt(uint16_t lowest, uint16_t highest, const std::string& more) {
  return "Number of message, [" + std::to_string(lowest) + "-" + std::to_string(highest) + "] " + more +
         "or (Q)uit : ";
}

class SummaryTest : public ReaderTest {
 protected:
  // Sets up just what the selection reads, without loading a packet: the file, its name and the
  // number range. The range is what the prompt shows, not a limit on the answer, as 23 is accepted
  // below for [1-3].
  void Summary(const std::string& bytes, uint16_t lowest = 1, uint16_t highest = 40) {
    g_files.summary = "SUMMARYA.KOB";
    WriteFile("SUMMARYA.KOB", bytes);
    g_index.lowest = lowest;
    g_index.highest = highest;
  }

  uint16_t Select(const std::string& keys) {
    Keys(keys);
    // A value no case expects. It survives if SelectFromSummary exits instead of returning, so an
    // exit can't pass for the 0 of a quit.
    uint16_t result = 9999;
    RunCaught([&] { result = SelectFromSummary(); });
    return result;
  }

  // Cuts the output at each clear and leaves the clear itself out. Anything written before the
  // first clear is dropped, and the last screen runs to the end of the output, with its prompt and
  // echoed key.
  std::vector<std::string> Screens() {
    std::vector<std::string> screens;
    const std::string& out = Output();
    for (size_t at = out.find(kClear); at != std::string::npos;) {
      size_t next = out.find(kClear, at + 1);
      size_t length = next == std::string::npos ? std::string::npos : next - at - kClear.size();
      screens.push_back(out.substr(at + kClear.size(), length));
      at = next;
    }
    return screens;
  }
};

// Forty lines make pages of 18, 18 and 4. The prompt offers "(-)" only where there is a page
// before and "(+)" only where there is one after, and each screen ends with the key that left it.
TEST_F(SummaryTest, PagesOfScreenMinusTwoLines) {
  Summary(Numbered(1, 40));
  EXPECT_EQ(Select("++-Q"), 0);
  std::vector<std::string> screens = Screens();
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_EQ(screens[0], Numbered(1, 18) + "\r\n" + Prompt(1, 40, "(+) for more, ") + "+");
  EXPECT_EQ(screens[1], Numbered(19, 36) + "\r\n" + Prompt(1, 40, "(-) (+) for more, ") + "+");
  EXPECT_EQ(screens[2], Numbered(37, 40) + "\r\n" + Prompt(1, 40, "(-) for more, ") + "-");
  EXPECT_EQ(screens[3], Numbered(19, 36) + "\r\n" + Prompt(1, 40, "(-) (+) for more, ") + "Q");
}

TEST_F(SummaryTest, ShortFileHasOnePageAndTheNumberIsTheResult) {
  Summary(Numbered(1, 3), 1, 3);
  EXPECT_EQ(Select("23\r"), 23);
  EXPECT_EQ(Output(), kClear + Numbered(1, 3) + "\r\n" + Prompt(1, 3, "") + "23\r\n");
}

TEST_F(SummaryTest, TextEndsAtTheFirstEofMarkAndLineEndsPassAsTheyCome) {
  // The literal is split after \x1a since the "f" of "four" is a hex digit and would be read into
  // the escape.
  Summary("one\ntwo\r\nthree\x1a" "four\r\n", 5, 9);
  Select("Q");
  EXPECT_EQ(Output(), kClear + "one\ntwo\r\nthree" + "\r\n" + Prompt(5, 9, "") + "Q");
}

// Page 2 begins at byte 18 * 902 = 16236, just short of 16384, and page 3 at 36 * 902 = 32472.
// Going back from page 3 must return to an offset in the earlier block, so the redrawn page is
// compared in full with its first showing.
TEST_F(SummaryTest, BackAcrossABlockBoundaryRedrawsThePageExactly) {
  // Lines of 902 bytes: page 2 begins in the first 16 KB block and runs
  // into the second, page 3 begins in the second.
  Summary(Numbered(1, 60, 900), 1, 60);
  EXPECT_EQ(Select("++-Q"), 0);
  std::vector<std::string> screens = Screens();
  ASSERT_EQ(screens.size(), 4u);
  const std::string page2 = Numbered(19, 36, 900) + "\r\n" + Prompt(1, 60, "(-) (+) for more, ");
  EXPECT_EQ(screens[1], page2 + "+");
  EXPECT_EQ(screens[2].substr(0, 8), "line 37 ");
  EXPECT_EQ(screens[3], page2 + "Q");
}

TEST_F(SummaryTest, SummskipStartsAtTheHeadingLine) {
  const std::string preface = "Converted by VEMBQWK 0.10\r\n\r\n\r\n";
  const std::string listing =
      "Messages that you selected to read\r\n\r\n"
      "    1 Chat       From: Jane Doe               Subj: Hello                    \r\n";
  struct Case {
    std::string file;
    bool summ_skip;
    std::string shown;  // "" when the file is refused
  };
  // With SUMMSKIP the heading has to match as a whole line: one trailing space is enough for the
  // file to be refused, as is a missing heading or an empty file. Without it the preface is shown
  // as it stands.
  const std::vector<Case> cases = {
      {preface + listing, false, preface + listing},
      {preface + listing, true, listing},
      {listing, true, listing},
      {preface + "Messages that you selected to read \r\n", true, ""},
      {preface, true, ""},
      {"", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ClearOutput();
    g_settings.summ_skip = c.summ_skip;
    Summary(c.file, 1, 1);
    uint16_t result = Select("1\r");
    if (c.shown.empty()) {
      // A refusal gives the same 0 as a quit, so the message is what tells them apart; the exact
      // comparison also shows that no page was drawn.
      EXPECT_EQ(result, 0);
      EXPECT_EQ(Output(), "Error in format of summary file\r\n");
    } else {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(Output(), kClear + c.shown + "\r\n" + Prompt(1, 1, "") + "1\r\n");
    }
  }
}

TEST_F(SummaryTest, Answers) {
  struct Case {
    std::string keys;
    uint16_t result;
    // Counts the clears, one for each time the page is drawn. In "-+12" both keys have no page to
    // go to but still redraw, making three; 70000 does not fit 16 bits, so the question is drawn
    // again.
    size_t screens;
  };
  const std::vector<Case> cases = {
      {"q", 0, 1},
      {"0\r", 0, 1},
      {"-+12\r", 12, 3},     // "-" on the first page and "+" at the end redraw
      {"40000\r", 40000, 1},
      {"70000\r7\r", 7, 2},  // above any message number: asked again
      {"5+Q", 0, 2},         // a command key drops the digits typed
  };
  Summary(Numbered(1, 3), 1, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ClearOutput();
    EXPECT_EQ(Select(c.keys), c.result);
    EXPECT_EQ(Screens().size(), c.screens);
  }
}

// The keys are waiting before the page starts, so not one line is shown. The prompt still offers
// "(+)", since all the text lies ahead.
TEST_F(SummaryTest, KeyWaitingEndsThePageAndIsTakenAsTheAnswer) {
  Summary(Numbered(1, 40));
  ScriptTypeAhead("7\r");
  EXPECT_EQ(Select(""), 7);
  EXPECT_EQ(Output(), kClear + "\r\n" + Prompt(1, 40, "(+) for more, ") + "7\r\n");
}

// Names the file without writing it. The Q would end a normal selection, so the exit code of 2 can
// come only from the failed open.
TEST_F(SummaryTest, MissingFileIsARunTimeError) {
  g_files.summary = "SUMMARYA.KOB";
  Keys("Q");
  EXPECT_EQ(RunCaught([] { SelectFromSummary(); }), 2);
}

// A converted packet's summary shows 10 characters of an area's name:
// DOVE-Net's areas would all read "DOVE-Net S".  When a name is longer the
// column gives each line's area number and as much of the name as the
// terminal has room for; a packet whose names all fit keeps its lines.
TEST_F(SummaryTest, AreaColumnTellsLongAreaNamesApart) {
  g_user.qwk = true;
  const std::vector<std::pair<int16_t, std::string>> areas = {
      {4015, "DOVE-Net Synchronet Programming (Baj"}, {4017, "DOVE-Net Synchronet Programming (C/C"}};
  for (const auto& [number, name] : areas) {
    AreaEntry area;
    area.number = number;
    area.name = name;
    area.tag = name;
    area.message_count = 1;
    g_areas.push_back(area);
  }
  // The summary lines carry no area number; these entries tie message 1 to area 4015 and message 2
  // to 4017, which is where the column can get it.
  g_index.records = {MailIndexEntry{1, 4015, 0, 0}, MailIndexEntry{2, 4017, 0, 0}};
  g_index.count = 2;
  const std::string lines =
      std::string("Converted by VEMBQWK 0.10\r\n\r\n\r\nMessages that you selected to read\r\n\r\n") +
      FormatSummaryLine(1, areas[0].second, "Digital Man", "Baja question") +
      FormatSummaryLine(2, areas[1].second, "Rob Swindell", "src/sbbs3/ftpsrvr.c");
  // At 80 columns both names shrink to "DOVE-Ne" and only the numbers differ; at 120 the full 36
  // characters fit.
  struct Case {
    int columns;
    std::vector<std::string> shown;
  } cases[] = {
      {80, {"    1 4015 DOVE-Ne From: Digital Man            Subj: Baja question",
            "    2 4017 DOVE-Ne From: Rob Swindell           Subj: src/sbbs3/ftpsrvr.c"}},
      {120, {"    1 4015 DOVE-Net Synchronet Programming (Baj From: Digital Man            Subj: Baja question",
             "    2 4017 DOVE-Net Synchronet Programming (C/C From: Rob Swindell           Subj: src/sbbs3/ftpsrvr.c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    ScriptConsoleSize(25, c.columns);
    UpdatePageLength();
    Summary(lines, 1, 2);
    ClearOutput();
    Select("Q");
    for (const std::string& line : c.shown) EXPECT_NE(Output().find("\r\n" + line), std::string::npos) << Output();
  }
  // Names that fit: the lines as they stand.
  g_areas[0].name = "Baja";
  // Only the area table changes: the file still holds the long names and the screen is still 120
  // wide. The lines must come out untouched, so the table's names decide whether the column is
  // rewritten.
  g_areas[1].name = "C and C++";
  ClearOutput();
  Select("Q");
  EXPECT_NE(Output().find("\r\n" + lines.substr(lines.find("    1 "))), std::string::npos) << Output();
  ScriptConsoleSize(0, 0);
  UpdatePageLength();
}

}  // namespace
