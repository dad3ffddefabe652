// The message display: paging, hidden control lines, the quote rule, page
// back, thread links, copies to a text, and damaged batch files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console_device.h"
#include "reader/packet_loading.h"
#include "reader/reader_reset.h"
#include "reader/reader_state.h"
#include "reader/reading/message_display.h"
#include "reader/reading/message_text.h"
#include "tests/support/load_packet.h"
#include "tests/support/packet_builder.h"
#include "tests/support/reader_test.h"

namespace {

const std::string kClear = "\x0c\x1b[2J\x1b[1;1H\r";
const std::string kMore = "<more>\r      \r";
const std::string kOn = "\x1b[0m\x1b[1m";
const std::string kOff = "\x1b[0m";
const std::string kSeparator = "=-=-=-=-=-=-=";

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// "line 01" .. "line NN"
std::vector<std::string> Numbered(int first, int last) {
  std::vector<std::string> lines;
  for (int k = first; k <= last; ++k) lines.push_back("line " + std::string(k < 10 ? "0" : "") + std::to_string(k));
  return lines;
}

// The four header lines of a message as they stand in the batch file.
std::vector<std::string> HeaderLines(const PacketMessage& message, const std::string& area_name) {
  BatchHeader header = message.header;
  header.area_name = area_name;
  std::string text = FormatBatchHeader(header);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

class DisplayTest : public ReaderTest {
 protected:
  void Load() {
    packet_.Write("");
    LoadPacketTables();
    ClearOutput();
  }

  // Shows the k-th message (1-based index position) on the screen.
  void Show(uint16_t position, bool back_page = false) {
    key_ = 0;
    ShowMessage(back_page, ReadIndexEntry(position), previous_, next_, key_);
  }

  std::string Copy(uint16_t position) {
    const MessageText message = BuildMessageText(ReadIndexEntry(position));
    previous_ = message.previous_link;
    next_ = message.next_link;
    return MessageFileText(message, g_settings.kludges);
  }

  PacketMessage& Long(uint16_t number, int body_lines) {
    packet_.Area(1, "Chat", "CHAT");
    return packet_.Message(number, 1).To("John Smith").From("Jane Doe").Subject("Hi").Body(Numbered(1, body_lines));
  }

  PacketBuilder packet_;
  int32_t previous_ = 55, next_ = 66;
  unsigned char key_ = 0;
};

TEST_F(DisplayTest, PagesAfterScreenPlusOneLinesThenSpaceEnterAndAnotherKey) {
  PacketMessage& message = Long(7, 20);
  g_settings.screen = 5;
  Load();
  Keys(" \rx");
  Show(1);
  std::vector<std::string> header = HeaderLines(message, "Chat");
  std::string expected = Lines(header) + "\r\n" + "line 01\r\n" + kMore +
                         Lines(Numbered(2, 6)) + kMore + Lines(Numbered(7, 7)) + kMore;
  EXPECT_EQ(Output(), expected);
  EXPECT_EQ(key_, 'x');
  EXPECT_EQ(previous_, -1);
  EXPECT_EQ(next_, -1);
}

TEST_F(DisplayTest, BackspaceAtMoreShowsThePreviousPageAgain) {
  Long(7, 20);
  g_settings.screen = 5;
  for (const char* back : {"\x08", "\x7f"}) {
    SCOPED_TRACE(back[0] == 8 ? "backspace" : "delete");
    ResetReaderState();
    g_settings.screen = 5;
    Load();
    // Page 1, page 2, back to page 1 (the message's start), then stop.
    Keys(std::string(" ") + back + "q");
    Show(1);
    std::string out = Output();
    size_t clear = out.find(kClear);
    ASSERT_NE(clear, std::string::npos);
    std::string first_page = out.substr(0, out.find("<more>"));
    EXPECT_EQ(out.substr(clear + kClear.size()), first_page + kMore);
    EXPECT_EQ(key_, 'q');
  }
}

TEST_F(DisplayTest, BackspaceFromThirdPageStartsAtTheEndOfTheFirst) {
  Long(7, 20);
  g_settings.screen = 5;
  Load();
  Keys("  \x08q");
  Show(1);
  std::string out = Output();
  size_t clear = out.find(kClear);
  ASSERT_NE(clear, std::string::npos);
  // The page begins at the line feed that ended page 1, so it opens with
  // that line feed and holds SCREEN + 1 lines again.
  EXPECT_EQ(out.substr(clear + kClear.size()), "\nline 02\r\n" + Lines(Numbered(3, 7)) + kMore);
}

TEST_F(DisplayTest, BackPageCallShowsThePageBeforeTheLastOne) {
  Long(7, 20);
  g_settings.screen = 5;
  Load();
  Keys("    ");  // through to the separator on page 5
  Show(1);
  ASSERT_NE(Output().find("line 20\r\n" + kSeparator + "\r\n"), std::string::npos);
  ClearOutput();
  previous_ = 12;
  next_ = 34;
  Keys("q");
  Show(1, true);
  EXPECT_EQ(Output(), "\r\n" + Lines(Numbered(12, 16)) + kMore);
  EXPECT_EQ(key_, 'q');
  // Links are left alone when going back.
  EXPECT_EQ(previous_, 12);
  EXPECT_EQ(next_, 34);
  // Once more: the page before that.
  ClearOutput();
  Keys("q");
  Show(1, true);
  EXPECT_EQ(Output(), "\r\n" + Lines(Numbered(7, 11)) + kMore);
}

TEST_F(DisplayTest, KeyTypedWhileWritingEndsTheDisplayAndStaysWaiting) {
  Long(7, 20);
  g_settings.screen = 5;
  Load();
  // Keys typed before the display are thrown away.
  ScriptTypeAhead("zz");
  Keys(" ");
  ScriptTypeAhead("k");  // typed while page 2 is being written
  Show(1);
  std::string out = Output();
  EXPECT_EQ(out.substr(out.find(kMore)), kMore + "line 02\r\n");
  EXPECT_EQ(key_, 0);
  ASSERT_TRUE(KeyIsWaiting());
  EXPECT_EQ(ReadKeyByte(), 'k');
}

TEST_F(DisplayTest, SeparatorEndsTheMessageWithoutPrompt) {
  // 4 header lines, the empty line, 1 body line and the separator are
  // SCREEN + 1 = 7 lines: no prompt after the separator.
  Long(1, 1);
  Long(2, 2);
  g_settings.screen = 6;
  Load();
  Show(1);
  EXPECT_EQ(Output().find("<more>"), std::string::npos);
  EXPECT_EQ(Output().substr(Output().size() - 15), kSeparator + "\r\n");
  // One body line more puts the prompt before the separator.
  ClearOutput();
  Keys(" ");
  Show(2);
  EXPECT_NE(Output().find("line 02\r\n" + kMore + kSeparator + "\r\n"), std::string::npos);
}

TEST_F(DisplayTest, ControlLinesHiddenAndNotCountedUnlessKludges) {
  packet_.Area(1, "Chat", "CHAT");
  std::vector<std::string> body = {"\x01MSGID: 2:250/107 1234", "SEEN-BY: 250/107 108",
                                   "\x01PATH: 250/107", "a", "b"};
  PacketMessage& message = packet_.Message(3, 1).Body(body);
  g_settings.screen = 5;
  Load();
  Keys(" ");
  Show(1);
  std::string header = Lines(HeaderLines(message, "Chat"));
  EXPECT_EQ(Output(), header + "\r\n" + "a\r\n" + kMore + "b\r\n" + kSeparator + "\r\n");

  ClearOutput();
  g_settings.kludges = true;
  g_settings.highlight = true;
  g_settings.screen = 50;
  Show(1);
  std::string out = Output();
  EXPECT_NE(out.find(kOff + "\x01MSGID: 2:250/107 1234\r\nSEEN-BY: 250/107 108\r\n\x01PATH: 250/107\r\n" + kOn + "a\r\n"),
            std::string::npos)
      << out;
}

TEST_F(DisplayTest, EnterShowsOneMoreVisibleLinePastHiddenOnes) {
  packet_.Area(1, "Chat", "CHAT");
  PacketMessage& message = packet_.Message(3, 1).Body({"a", "\x01HIDDEN", "SEEN-BY: 1/2", "b", "c", "d"});
  g_settings.screen = 5;
  Load();
  Keys("\r\rq");
  Show(1);
  std::string header = Lines(HeaderLines(message, "Chat"));
  EXPECT_EQ(Output(), header + "\r\n" + "a\r\n" + kMore + "b\r\n" + kMore + "c\r\n" + kMore);
  EXPECT_EQ(key_, 'q');
}

TEST_F(DisplayTest, CopyHasWholeMessageWithAtSignForKludgesAndNoCodes) {
  packet_.Area(1, "Chat", "CHAT");
  std::vector<std::string> body = {"\x01MSGID: 2:250/107 1234", "SEEN-BY: 250/107", "> quoted", "text \x1b[1;31mred"};
  for (int k = 1; k <= 30; ++k) body.push_back("more " + std::to_string(k));
  PacketMessage& message = packet_.Message(3, 1).Body(body);
  g_settings.screen = 5;
  g_settings.highlight = true;
  Load();
  std::vector<std::string> visible(body.begin() + 2, body.end());
  std::string header = Lines(HeaderLines(message, "Chat"));

  EXPECT_EQ(Copy(1), header + "\r\n" + Lines(visible) + kSeparator + "\r\n");
  g_settings.kludges = true;
  std::vector<std::string> with_kludges = body;
  with_kludges[0] = "@MSGID: 2:250/107 1234";
  EXPECT_EQ(Copy(1), header + "\r\n" + Lines(with_kludges) + kSeparator + "\r\n");
  EXPECT_EQ(Output(), "");  // nothing on the screen, no prompt
  EXPECT_EQ(key_, 0);
}

TEST_F(DisplayTest, QuoteRuleAndHighlightBytes) {
  struct Case {
    std::string line;
    std::string screen;  // with HIGHLIGHT set, KLUDGES clear
  };
  const std::vector<Case> cases = {
      {"> quoted", "> quoted\r\n" + kOff},
      {"JS> quoted", "JS> quoted\r\n" + kOff},
      {"abcd> fifth", "abcd> fifth\r\n" + kOff},
      {"abcde> sixth", kOn + "abcde> sixth\r\n" + kOff},
      {"abcdef> seventh", kOn + "abcdef> seventh\r\n" + kOff},
      {"<a> tag", kOn + "<a> tag\r\n" + kOff},
      {"a> b <c", "a> b <c\r\n" + kOff},
      {"plain", kOn + "plain\r\n" + kOff},
      {"", kOn + "\r\n" + kOff},
      {"\x01MSGID: x", ""},
      {"SEEN-BY: 1/2", ""},
      {"SEEN-BY:1/2", kOn + "SEEN-BY:1/2\r\n" + kOff},
      {" \x01not first", kOn + " \x01not first\r\n" + kOff},
  };
  packet_.Area(1, "Chat", "CHAT");
  for (size_t k = 0; k < cases.size(); ++k) packet_.Message(static_cast<uint16_t>(k + 1), 1).Body({cases[k].line, "end"});
  g_settings.highlight = true;
  Load();
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].line);
    ClearOutput();
    Show(static_cast<uint16_t>(k + 1));
    std::string out = Output();
    std::string empty_line = kOn + "\r\n" + kOff;
    size_t body = out.find(empty_line + (cases[k].screen.empty() ? kOn + "end" : cases[k].screen));
    ASSERT_NE(body, std::string::npos) << out;
    EXPECT_EQ(out.substr(body + empty_line.size()),
              cases[k].screen + kOn + "end\r\n" + kOff + kOn + kSeparator + "\r\n" + kOff);
  }
  // Without HIGHLIGHT no attribute code is written at all.
  g_settings.highlight = false;
  ClearOutput();
  Show(1);
  EXPECT_EQ(Output().find('\x1b'), std::string::npos);
}

TEST_F(DisplayTest, ThreadLinksFromTheFirstLine) {
  struct Case {
    std::string thread_text;
    int32_t previous, next;
  };
  const std::vector<Case> cases = {
      {"", -1, -1},
      {" 300 317", 300, 317},
      {"  100 See 130", 100, 130},
      {" See 130", -1, 130},
      {" 300", 300, -1},
      {"   ", -1, -1},
      {" 300 x", 300, -1},
      {" 70000 317", -1, 317},  // beyond 16 bits: no link, not a wrapped one
      {"  40000 See 65535", 40000, 65535},  // unsigned: above 32767 too
  };
  packet_.Area(1, "Chat", "CHAT");
  for (size_t k = 0; k < cases.size(); ++k)
    packet_.Message(static_cast<uint16_t>(312 + k), 1).Thread(cases[k].thread_text).Body({"12 34"});
  Load();
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE("\"" + cases[k].thread_text + "\"");
    previous_ = 55;
    next_ = 66;
    Show(static_cast<uint16_t>(k + 1));
    EXPECT_EQ(previous_, cases[k].previous);
    EXPECT_EQ(next_, cases[k].next);
    // The copy reads the same links.
    previous_ = next_ = 0;
    Copy(static_cast<uint16_t>(k + 1));
    EXPECT_EQ(previous_, cases[k].previous);
    EXPECT_EQ(next_, cases[k].next);
  }
}

// A first header line that ends before the number's column has no links:
// the scan does not run on into the second line and take its day.
TEST_F(DisplayTest, ShortFirstLineGivesNoThreadLinks) {
  packet_.Area(1, "Chat", "CHAT");
  std::string from = "    From:  Jane Doe";
  from.resize(33, ' ');
  from += "x 15 Jun 93 21:04:00";
  packet_.Message(7, 1).RawHeader({"      To:  Joe", from, " Subject:  Hi", "Received:  No"}).Body({"text"});
  packet_.Message(15, 1).Body({"the day's number"});
  Load();
  Show(1);
  EXPECT_EQ(previous_, -1);
  EXPECT_EQ(next_, -1);
}

// A plain line shows its first 255 characters; a line with colours (80
// columns of 262 bytes, as a board's logo has them) shows whole, its last
// sequence unbroken.
TEST_F(DisplayTest, LongPlainLineKeepsItsFirst255CharactersAndAColouredOneIsWhole) {
  std::string long_line;
  for (int k = 0; k < 300; ++k) long_line += static_cast<char>('a' + k % 26);
  std::string coloured;
  for (int k = 0; k < 26; ++k) coloured += "\x1b[1;3" + std::to_string(k % 8) + "m" + "abc";
  coloured += "\x1b[0m";
  ASSERT_GT(coloured.size(), 255u);
  packet_.Area(1, "Chat", "CHAT");
  packet_.Message(1, 1).Body({long_line, "next", coloured, "last"});
  Load();
  Show(1);
  EXPECT_NE(Output().find("\r\n" + long_line.substr(0, 255) + "\r\nnext\r\n"), std::string::npos);
  EXPECT_EQ(Output().find(long_line.substr(0, 256)), std::string::npos);
  EXPECT_NE(Output().find("\r\n" + coloured + "\r\nlast\r\n"), std::string::npos) << Output();
}

TEST_F(DisplayTest, Screen255PausesAfter256Lines) {
  Long(1, 300);
  g_settings.screen = 255;
  Load();
  Keys("q");
  Show(1);
  std::string out = Output();
  size_t more = out.find("<more>");
  ASSERT_NE(more, std::string::npos);
  size_t lines = 0;
  for (size_t at = out.find("\r\n"); at < more; at = out.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 256u);
  EXPECT_EQ(key_, 'q');
}

TEST_F(DisplayTest, MessageAcrossTheBatchWindowBoundary) {
  // An opening text that pushes the message over the first 32 KB block.
  std::vector<std::string> opening;
  for (int k = 0; k < 490; ++k) opening.push_back(std::string(64, 'o'));
  packet_.Opening(opening);
  PacketMessage& message = Long(9, 40);
  g_settings.screen = 10;
  Load();
  uint32_t start = packet_.OffsetOfMessage(0);
  ASSERT_LT(start, 32768u);
  ASSERT_GT(start + 500, 32768u);
  Keys("   \x08q");
  Show(1);
  std::string out = Output();
  std::string all = Lines(HeaderLines(message, "Chat")) + "\r\n" + Lines(Numbered(1, 40));
  // Every page together is the message, whichever block it came from.
  std::string pages = out.substr(0, out.find(kClear));
  std::string joined;
  for (size_t at = 0, more; (more = pages.find(kMore, at)) != std::string::npos; at = more + kMore.size())
    joined += pages.substr(at, more - at);
  EXPECT_EQ(joined, all.substr(0, joined.size()));
  EXPECT_GT(start + joined.size(), 32768u + 100);  // the pages ran past the boundary
  // Back from page 4 to page 3, which began in the block before.
  EXPECT_NE(out.find(kClear + "\nline 17\r\n" + Lines(Numbered(18, 27)) + kMore), std::string::npos);
}

TEST_F(DisplayTest, OpeningTextAndBackspaceAtItsFirstPrompt) {
  std::vector<std::string> opening = Numbered(1, 10);
  packet_.Opening(opening);
  g_settings.screen = 5;
  Load();
  MailIndexEntry entry;
  entry.number = 0;
  entry.area = 0;
  entry.offset = 0;
  Keys("\x08 q");
  ShowMessage(false, entry, previous_, next_, key_);
  std::string first = Lines(Numbered(1, 6));
  EXPECT_EQ(Output(), first + kMore + kClear + first + kMore + Lines(Numbered(7, 10)) + kSeparator + "\r\n");
  EXPECT_EQ(previous_, -1);
  EXPECT_EQ(next_, -1);
  EXPECT_EQ(key_, 0);
}

TEST_F(DisplayTest, DamagedBatchEndsTheDisplayCleanly) {
  packet_.Area(1, "Chat", "CHAT");
  packet_.Message(1, 1).Body({"good"});
  packet_.Message(2, 1).Body({"runs to the end"}).NoSeparator();
  Load();

  // Message 2 has no separator and ends the file: its lines and no more.
  Show(2);
  std::string out = Output();
  EXPECT_EQ(out.substr(out.size() - 19), "\r\nruns to the end\r\n");
  EXPECT_EQ(out.find("<more>"), std::string::npos);

  // A file cut in the middle of the last line: the piece is still shown.
  ResetReaderState();
  std::string batch = packet_.Bytes(PacketFile::kBatch);
  packet_.Override(PacketFile::kBatch, batch.substr(0, batch.size() - 10));
  Load();
  Show(2);
  out = Output();
  EXPECT_EQ(out.substr(out.size() - 11), "\r\nruns to\r\n");

  // An index offset beyond the file's end shows nothing and has no links.
  ResetReaderState();
  packet_.Message(3, 1).Body({"x"}).IndexOffset(5000000);
  Load();
  previous_ = next_ = 9;
  Show(3);
  EXPECT_EQ(Output(), "");
  EXPECT_EQ(previous_, -1);
  EXPECT_EQ(next_, -1);
  EXPECT_EQ(Copy(3), "");
}

TEST_F(DisplayTest, NulByteStopsTheDisplayBeforeItsLine) {
  packet_.Area(1, "Chat", "CHAT");
  packet_.Message(1, 1).Body({"before", std::string("bro\0ken", 7), "after"});
  Load();
  Show(1);
  std::string out = Output();
  EXPECT_EQ(out.substr(out.size() - 8), "before\r\n");
}

}  // namespace

namespace {

const std::string E = "\x1b";

class ArtDisplayTest : public DisplayTest {};

TEST_F(ArtDisplayTest, ArtIsDrawnBelowTheHeaderAndCopiedAsItStands) {
  // The art homes the cursor, clears, draws three rows out of order and
  // saves and restores the cursor: on the screen these are its own rows
  // under the header; the sequences never reach the console.
  packet_.Area(1, "Art", "ART");
  PacketMessage& art = packet_.Message(5, 1).From("Artist").Subject("[ANSI] Logo").Body(
      {"\x01MSGID: 1:2/3 4", E + "[1;1H" + E + "[2Jtop" + E + "[3;3H" + E + "[1;33mlow" + E + "[0m",
       E + "[2;1Hmid" + E + "[s" + E + "[1;10H!" + E + "[u" + E + "[K."});
  Load();
  Show(1);
  std::string expected = Lines(HeaderLines(art, "Art")) + "\r\n" + "top      !\r\n" + "mid.\r\n" +
                         "  " + E + "[0;1m" + E + "[33mlow" + E + "[0m\r\n" + kOff + kSeparator + "\r\n";
  EXPECT_EQ(Output(), expected);
  // Export and hardcopy keep the message's own bytes.
  std::string batch = packet_.Bytes(PacketFile::kBatch);
  std::string raw = batch.substr(packet_.OffsetOfMessage(0));
  raw = raw.substr(0, raw.find(kSeparator) + kSeparator.size() + 2);
  raw.replace(raw.find("\x01MSGID: 1:2/3 4\r\n"), 17, "");  // hidden without KLUDGES
  EXPECT_EQ(Copy(1), raw);
}

TEST_F(ArtDisplayTest, ArtPagesAndPagesBackByItsDrawnRows) {
  packet_.Area(1, "Art", "ART");
  std::vector<std::string> body;
  for (int row = 1; row <= 12; ++row) body.push_back(E + "[" + std::to_string(row) + ";1Hrow " + std::to_string(row));
  packet_.Message(5, 1).From("Artist").Subject("Tall").Body(body);
  g_settings.screen = 8;
  Load();
  // Header (4) and its empty line, then the drawn rows: page 1 ends at
  // row 4; Space shows rows 5 .. 12; Backspace draws page 1 again.
  Keys(" \x08q");
  Show(1);
  std::string out = Output();
  std::string without_clears = out;
  for (size_t at; (at = without_clears.find(kClear)) != std::string::npos;) without_clears.erase(at, kClear.size());
  EXPECT_EQ(without_clears.find(E + "[1;1H"), std::string::npos);
  EXPECT_EQ(without_clears.find(E + "[2"), std::string::npos);
  size_t more = out.find("<more>");
  ASSERT_NE(more, std::string::npos);
  EXPECT_EQ(out.rfind("row 4\r\n", more), more - 7) << out;
  EXPECT_NE(out.find("row 12\r\n", more), std::string::npos);
  size_t clear = out.find(kClear);
  ASSERT_NE(clear, std::string::npos);
  EXPECT_EQ(out.substr(clear + kClear.size()), out.substr(0, more) + kMore);
  EXPECT_EQ(key_, 'q');
}

TEST_F(ArtDisplayTest, ArtNeedingTooMuchWorkIsShownAsPlainTextBelowOneLine) {
  // Thousands of lines, then clears of the whole tall model over and over:
  // not drawn, but paged as plain text (its sequences shown as marks by the
  // console), under one line that says so.
  packet_.Area(1, "Art", "ART");
  std::vector<std::string> body = Numbered(1, 3990);
  std::string clears;
  for (int k = 0; k < 2000; ++k) clears += E + "[2J";
  body.push_back(clears + E + "[Hend");
  PacketMessage& art = packet_.Message(5, 1).From("Artist").Subject("Heavy").Body(body);
  g_settings.screen = 5;
  Load();
  Keys("q");
  Show(1);
  std::string expected = "This message is too complex to draw: shown as plain text.\r\n" +
                         Lines(HeaderLines(art, "Art")) + "\r\n" + kMore;
  EXPECT_EQ(Output(), expected);
  EXPECT_EQ(key_, 'q');
}

TEST_F(ArtDisplayTest, ColoursAreResetAtMoreAndAtTheTextsEnd) {
  // A message that only sets colours is shown byte for byte, and the
  // colours it leaves on are reset before "<more>" and before its end
  // line, so the end line shows after a text that ends in ESC [8m too.
  packet_.Area(1, "Chat", "CHAT");
  packet_.Message(5, 1).From("Ann").Subject("Red").Body({E + "[1;31mred and never reset", "a", E + "[32mgreen"});
  g_settings.screen = 5;
  Load();
  Keys(" ");
  Show(1);
  std::string out = Output();
  EXPECT_NE(out.find("\r\n" + E + "[1;31mred and never reset\r\n" + kOff + "<more>"), std::string::npos)
      << out;
  EXPECT_NE(out.find("a\r\n" + E + "[32mgreen\r\n"), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.size() - 15 - kOff.size()), kOff + kSeparator + "\r\n");
}

}  // namespace
