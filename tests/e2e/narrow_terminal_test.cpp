// Terminals of other sizes than 80x25: the pager and the summary count the
// rows a line takes at the terminal's width, so every line is seen; below
// the smallest size the reader says so and waits.  Checked on the rendered
// screen at 60x20, 80x25 and 132x50.
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "common/kob_fields.h"
#include "common/kob_format.h"
#include "tests/e2e/reading_e2e.h"
#include "tests/support/screen_check.h"

namespace {

// "line NN ......" of `width` characters.
std::string LongLine(const std::string& word, int number, size_t width) {
  std::string line = word + " " + (number < 10 ? "0" : "") + std::to_string(number) + " ";
  return line + std::string(width - line.size(), '.');
}

class NarrowTerminalE2e : public ReadingE2eTest {
 protected:
  // Waits for the end of a page after `from`: "<more>", or the reading
  // prompt at the message's end; true at the message's end.
  bool PageEnds(size_t from, bool& at_end) {
    for (int waited = 0; waited < kPtyTimeoutMs; waited += 50) {
      at_end = pty_.WaitFor("(H)elp", 25, from);
      if (at_end || pty_.WaitFor("<more>", 25, from)) return true;
    }
    return false;
  }
  // Starts the reader in `pty` on the packet in the test's directory and
  // goes on to the main menu.
  bool ToMenuIn(PtySession& pty) {
    return pty.Start(VEMBA_READER_BIN, {}, dir_, "") && pty.WaitFor("Press a key ") && StepIn(pty, " ", "(Q)uit");
  }
  // Types `keys` into `pty` and waits until `text` arrives after them.
  static bool StepIn(PtySession& pty, const std::string& keys, const std::string& text) {
    const size_t from = pty.Output().size();
    return pty.Send(keys) && pty.WaitFor(text, kPtyTimeoutMs, from);
  }
  // The numbers of the "line NN" rows on the screen now.
  std::set<int> LinesOnScreen(const std::string& word) {
    std::set<int> seen;
    ScreenImage screen = pty_.Screen();
    for (int row = 0; row < screen.rows; ++row) {
      const std::string text = screen.Row(row);
      if (text.compare(0, word.size() + 1, word + " ") == 0)
        seen.insert(std::stoi(text.substr(word.size() + 1, 2)));
    }
    return seen;
  }
};

// The rows of `parts`, one after another.
std::vector<std::string> Rows(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> rows;
  for (const std::vector<std::string>& part : parts) rows.insert(rows.end(), part.begin(), part.end());
  return rows;
}

// Thirty lines of 79 characters: at every size each line is on the screen
// at one "<more>" or another, and none scrolls away unseen.
class PagerSizesE2e : public NarrowTerminalE2e, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PagerSizesE2e, EveryLineOfALongMessageIsSeen) {
  Settings("");
  PacketBuilder packet;
  packet.Area(1, "Chat", "CHAT");
  std::vector<std::string> body;
  for (int k = 1; k <= 30; ++k) body.push_back(LongLine("line", k, 79));
  packet.Message(1, 1).From("Ann").Subject("Long lines").Body(body);
  pty_.SetSize(GetParam().first, GetParam().second);
  StartReader(packet);
  ASSERT_TRUE(ToMenu());
  std::set<int> seen;
  size_t from = pty_.Output().size();
  bool at_end = false;
  ASSERT_TRUE(pty_.Send("r"));
  ASSERT_TRUE(PageEnds(from, at_end));
  for (int page = 0; page < 10 && !at_end; ++page) {
    std::set<int> on_screen = LinesOnScreen("line");
    seen.insert(on_screen.begin(), on_screen.end());
    from = pty_.Output().size();
    ASSERT_TRUE(pty_.Send(" "));
    ASSERT_TRUE(PageEnds(from, at_end));
  }
  std::set<int> last = LinesOnScreen("line");
  seen.insert(last.begin(), last.end());
  for (int k = 1; k <= 30; ++k) EXPECT_TRUE(seen.count(k)) << "line " << k << " was never on the screen";
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
}

INSTANTIATE_TEST_SUITE_P(Sizes, PagerSizesE2e,
                         ::testing::Values(std::make_pair(20, 60), std::make_pair(25, 80),
                                           std::make_pair(50, 132)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& size) {
                           return std::to_string(size.param.second) + "x" + std::to_string(size.param.first);
                         });

// The summary's entries of 79 characters take two rows each at 60
// columns: a page holds as many as fit, and the next page goes on from
// there.
TEST_F(NarrowTerminalE2e, EverySummaryEntryIsSeenAt60x20) {
  Settings("");
  PacketBuilder packet;
  packet.Area(1, "Chat", "CHAT");
  std::string summary;
  for (int k = 1; k <= 12; ++k) {
    packet.Message(static_cast<uint16_t>(k), 1).Body({"text"});
    summary += LongLine("entry", k, 79) + "\r\n";
  }
  packet.Override(PacketFile::kSummary, summary);
  pty_.SetSize(20, 60);
  StartReader(packet);
  ASSERT_TRUE(ToMenu());
  std::set<int> seen;
  ASSERT_TRUE(Step("s", "or (Q)uit : "));
  for (int page = 0; page < 6; ++page) {
    std::set<int> on_screen = LinesOnScreen("entry");
    seen.insert(on_screen.begin(), on_screen.end());
    if (pty_.Output().rfind("(+) for more") < pty_.Output().rfind("Number of message")) break;
    ASSERT_TRUE(Step("+", "or (Q)uit : "));
  }
  for (int k = 1; k <= 12; ++k) EXPECT_TRUE(seen.count(k)) << "entry " << k << " was never on the screen";
  ASSERT_TRUE(Step("q", "(Q)uit"));
  QuitFromMenu();
}

// The header lines break between their fields where the terminal is too
// narrow for them, never inside the date or a name, and the page counts
// the rows they take; at 80 columns they stand as they are.
TEST_F(NarrowTerminalE2e, HeaderLinesBreakBetweenFields) {
  struct Size {
    int rows, columns;
    std::vector<std::string> picture;  // the screen at the first page's end
  };
  const Size sizes[] = {
      {20, 60, {"      To:  Everybody in the World     Message #:  1",
                "    From:  Annabel Lee Smith",
                "Submitted:  15 Jun 93 21:04:00",
                " Subject:  Header lines                  Status:  Public",
                "Received:  No",
                "   Group:  Programming in C (4001)",
                "",
                "text",
                "=-=-=-=-=-=-=",
                "[1/1] (R)eply (N)ext (P)rev (H)elp:"}},
      {10, 40, {"      To:  Everybody in the World",
                "Message #:  1",
                "    From:  Annabel Lee Smith",
                "Submitted:  15 Jun 93 21:04:00",
                " Subject:  Header lines",
                "  Status:  Public",
                "<more>"}},
      {25, 80, {"      To:  Everybody in the World     Message #:  1",
                "    From:  Annabel Lee Smith          Submitted:  15 Jun 93 21:04:00",
                " Subject:  Header lines                  Status:  Public",
                "Received:  No                             Group:  Programming in C (4001)",
                "",
                "text",
                "=-=-=-=-=-=-=",
                "[1/1] (R)eply (N)ext (P)rev (H)elp:"}},
  };
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
    PtySession pty;
    pty.SetSize(size.rows, size.columns);
    Settings("");
    PacketBuilder packet;
    packet.Area(4001, "Programming in C", "C");
    packet.Message(1, 4001).To("Everybody in the World").From("Annabel Lee Smith").Subject("Header lines").Body({"text"});
    packet.Write(dir_);
    ASSERT_TRUE(ToMenuIn(pty));
    ASSERT_TRUE(StepIn(pty, "r", size.rows == 10 ? "<more>" : "(H)elp"));
    EXPECT_TRUE(ScreenBecomes(pty, size.picture));
    if (size.rows == 10) {
      // The next page, then back: the header is broken the same way again.
      ASSERT_TRUE(StepIn(pty, " ", "(H)elp"));
      EXPECT_NE(pty.Screen().FindRow("   Group:  Programming in C (4001)"), -1) << pty.Screen().Dump();
      ASSERT_TRUE(StepIn(pty, "\x7f", "<more>"));
      EXPECT_TRUE(ScreenBecomes(pty, size.picture));
    }
    pty.Kill(SIGTERM);
    pty.WaitExit();
  }
}

// The continuation rows of a long header (line 1's thread, a full subject)
// fit a narrow terminal too, broken after a word, and the pages count the
// rows they take, also on a page begun inside the header after a page back
// (at "<more>" and at the reading prompt); at 80 columns the header stands
// as it always has.
TEST_F(NarrowTerminalE2e, LongHeaderRowsFitTheWidth) {
  const std::string subject = "Re: localization, and internationalization of fast-food menus of the 80s";
  struct KeyStep {
    std::string key;
    std::vector<std::string> screen;  // the screen then, down to "<more>" or the reading prompt
  };
  struct Size {
    int rows, columns;
    std::string settings;
    std::vector<KeyStep> steps;
  };
  // The header's rows at 40 columns, in pieces, and the screens made of
  // them.
  const std::vector<std::string> number_rows = {"      To:  All", "Message #:  5 (1234567890)  65534 See", "65535"};
  const std::vector<std::string> from_rows = {"    From:  Bob", "Submitted:  31 Dec 25 16:25:00"};
  const std::vector<std::string> subject_rows = {" Subject:  Re: localization, and", "  Status:  Public",
                                                 "           internationalization of",
                                                 "           fast-food menus of the 80s"};
  const std::vector<std::string> group_rows = {"Received:  No", "   Group:  DOVE-Net General (1)", ""};
  const std::vector<std::string> more = {"<more>"}, page_back = {""};  // a page back starts a row down
  const std::vector<std::string> last_page =
      Rows({subject_rows, group_rows, {"text", "=-=-=-=-=-=-=", "[1/1] (R)eply (N)ext (P)rev (H)elp:"}});
  const Size sizes[] = {
      {25, 80, "", {{"r", {"      To:  All                        Message #:  5 (1234567890)  65534 See",
                           "                                                  65535",
                           "    From:  Bob                        Submitted:  31 Dec 25 16:25:00",
                           " Subject:  Re: localization, and         Status:  Public",
                           "           internationalization of fast-food menus of the 80s",
                           "Received:  No                             Group:  DOVE-Net General (1)",
                           "",
                           "text",
                           "=-=-=-=-=-=-=",
                           "[1/1] (R)eply (N)ext (P)rev (H)elp:"}}}},
      {20, 60, "", {{"r", {"      To:  All",
                           "Message #:  5 (1234567890)  65534 See",
                           "                                                  65535",
                           "    From:  Bob",
                           "Submitted:  31 Dec 25 16:25:00",
                           " Subject:  Re: localization, and         Status:  Public",
                           "           internationalization of fast-food menus of the",
                           "           80s",
                           "Received:  No",
                           "   Group:  DOVE-Net General (1)",
                           "",
                           "text",
                           "=-=-=-=-=-=-=",
                           "[1/1] (R)eply (N)ext (P)rev (H)elp:"}}}},
      // Five rows a page; a line's rows are never split by "<more>".
      {10, 40, "", {{"r", Rows({number_rows, from_rows, {subject_rows[0], subject_rows[1]}, more})},
                    {" ", Rows({from_rows, subject_rows, group_rows, more})},
                    {" ", last_page},
                    // Back from the reading prompt to the page begun inside the
                    // header, which holds a line more, as a page shown again does.
                    {"\x7f", Rows({page_back, {subject_rows[2], subject_rows[3]}, group_rows, {"text"}, more})}}},
      // Three rows a page: two pages begin inside the header; back to
      // each, from "<more>" and from the reading prompt.
      {10, 40, "SCREEN\r\n3\r\n", {{"r", Rows({number_rows, from_rows, more})},
                                     {" ", Rows({number_rows, from_rows, subject_rows, more})},
                                     {" ", Rows({from_rows, subject_rows, group_rows, more})},
                                     {"\x7f", Rows({page_back, subject_rows, more})},
                                     {" ", Rows({page_back, subject_rows, group_rows, more})},
                                     {" ", last_page},
                                     {"\x7f", Rows({page_back, group_rows, {"text"}, more})}}},
  };
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows) + " " + size.settings);
    PtySession pty;
    pty.SetSize(size.rows, size.columns);
    Settings(size.settings);
    // A converted packet's message whose line 1 runs long (the board's
    // number beside the packet's, then the thread) and whose full subject
    // continues on a row of its own.
    PacketBuilder packet;
    packet.ConverterUser("JANE DOE", "TESTBBS");
    packet.Area(1, "DOVE-Net General", "DOVE-Net General");
    packet.Message(5, 1).To("All").From("Bob").Subject(subject.substr(0, 25)).Thread("  65534 See 65535")
        .Date("31 Dec 25 16:25:00  ").Body({"text"});
    packet.Write(dir_);
    // Both files hold a record for each number up to the message's.
    std::vector<FullHeaderRecord> records(5);
    std::vector<FullHeaderFields> fields(5);
    fields[4].subject = subject;
    WriteFile(kFullHeaderFileName, EncodeFullHeaderFile(records, fields));
    std::string board_numbers(4 * 5, '\0');
    PutLong(board_numbers, 4 * 4, 1234567890);
    WriteFile("QWKNUMQ.KOB", board_numbers);
    ASSERT_TRUE(ToMenuIn(pty));
    for (const KeyStep& step : size.steps) {
      // Each screen ends in the prompt the step waits for, and differs from
      // the one before, so it cannot match before the step is drawn.
      ASSERT_TRUE(pty.Send(step.key));
      ASSERT_TRUE(ScreenBecomes(pty, step.screen)) << "after " << (step.key == "\x7f" ? "Backspace" : step.key);
    }
    pty.Kill(SIGTERM);
    pty.WaitExit();
  }
}

// Below 40x10 the reader draws nothing broken: one line says so, and it
// waits until the window is larger (or a key is pressed).
TEST_F(NarrowTerminalE2e, BelowTheSmallestSizeTheReaderSaysSoAndWaits) {
  Settings("");
  PacketBuilder packet;
  packet.Area(1, "Chat", "CHAT");
  packet.Message(1, 1).From("Ann").Subject("Hi").Body({"text"});
  pty_.SetSize(8, 30);
  StartReader(packet);
  ASSERT_TRUE(Expect("Too small: 40x10 needed"));
  EXPECT_EQ(pty_.Output().find("Vemblo"), std::string::npos) << "a screen was drawn";
  ASSERT_TRUE(pty_.Resize(25, 80));
  ASSERT_TRUE(Expect("Press a key "));
  ASSERT_TRUE(Step(" ", "(Q)uit"));
  QuitFromMenu();
}

}  // namespace
