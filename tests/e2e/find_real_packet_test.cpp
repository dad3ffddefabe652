// Finding messages in a busy board's packet: shared/realdata's HISPAMSX,
// zipped here as the board sends it (its NEWFILES.DAT with it), converted
// by vembqwk, then read: a search for "Synchronet" in the headers of the
// whole packet lists the messages a search of the converted files made
// here finds; the thread order of area 4001 puts every answer under the
// message it answers; NEWFILES.DAT opens and pages to its end, and the
// screens CONTROL.DAT names but the packet lacks are left out without a
// word.  And a small packet's HELLO and BLT-0.1 open.  Skipped with a note
// where the shared folder is absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "reader/menu/startup.h"
#include "reader/packet_loading.h"
#include "reader/reader_reset.h"
#include "reader/reader_state.h"
#include "reader/reading/find_screens.h"
#include "reader/reading/list_screen.h"
#include "reader/reading/message_list.h"
#include "reader/reading/message_table.h"
#include "tests/support/command_output.h"
#include "tests/support/load_packet.h"
#include "tests/support/qwk_builder.h"
#include "tests/support/reader_test.h"
#include "tests/support/zip_writer.h"

namespace {

uint32_t Word(const std::string& bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The lines of a CR LF text.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// A message of the converted batch file, read here on its own: its number,
// area, the three header fields, the number it answers, its text lines.
struct ConvertedMessage {
  int number = 0;
  int area = 0;
  std::string to, from, subject;
  int answers = 0;  // 0: none
  std::vector<std::string> text;
};

std::vector<ConvertedMessage> ConvertedMessages(const std::string& index, const std::string& batch) {
  std::vector<ConvertedMessage> messages;
  for (size_t k = 0; k + 12 <= index.size() && Word(index, k + 2) != 0x1a1a; k += 12) {
    ConvertedMessage m;
    m.number = static_cast<int>(Word(index, k));
    m.area = static_cast<int>(Word(index, k + 2));
    const size_t offset = Word(index, k + 8) | Word(index, k + 10) << 16;
    const size_t end = batch.find("\r\n=-=-=-=-=-=-=\r\n", offset);
    const std::vector<std::string> lines = CrLfLines(batch.substr(offset, end - offset));
    auto field = [&lines](size_t line) { return TrimBlanks(lines.at(line).substr(11, 27)); };
    m.to = field(0);
    m.from = field(1);
    m.subject = field(2);
    // "Message #:  N" then, for an answer, two blanks and the number answered.
    const std::string first = lines[0].substr(50);
    const size_t after = first.find_first_not_of("0123456789");
    if (after != std::string::npos && first.compare(after, 2, "  ") == 0 && isdigit(first[after + 2]))
      m.answers = std::stoi(first.substr(after + 2));
    size_t text = 4;
    while (text < lines.size() && !lines[text].empty()) ++text;
    m.text.assign(lines.begin() + static_cast<long>(std::min(text + 1, lines.size())), lines.end());
    messages.push_back(m);
  }
  return messages;
}

class FindRealPacketTest : public ReaderTest {
 protected:
  // Converts the zipped members with vembqwk here; false (with a failure)
  // when it does not end well.
  bool Convert(const std::vector<std::pair<std::string, std::string>>& members, const std::string& settings) {
    if (!WriteZip("BOARD.QWK", members)) return false;
    WriteFile("DEFAULTS.VMB", "QWKIN\r\nBOARD.QWK\r\nEDITOR\r\n/bin/true $1\r\nPACKER\r\n/bin/true $1 $2\r\n" + settings);
    console_ = CommandOutput("cd '" + dir_ + "' && '" VEMBA_CONVERTER_BIN "' 2>&1; echo \"exit $?\"");
    EXPECT_NE(console_.find("exit 0"), std::string::npos) << console_.substr(0, 2000);
    return console_.find("exit 0") != std::string::npos;
  }

  std::string Session(const std::string& keys) { return RunReaderWithKeys(keys); }

  // The message numbers listed on the last screen drawn in `out`, after its
  // two heading lines.
  static std::vector<int> Listed(const std::string& out) {
    const size_t screen = out.rfind("\x1b[2J");
    std::vector<int> numbers;
    size_t at = out.find("\r\n", out.find("\r\n", screen) + 2) + 2;
    for (size_t end; (end = out.find("\r\n", at)) != std::string::npos && end != at; at = end + 2) {
      const std::string line = out.substr(at, end - at);
      const size_t digit = line.find_first_of("0123456789");
      if (digit == std::string::npos || digit > 12) break;
      numbers.push_back(std::stoi(line.substr(digit)));
    }
    return numbers;
  }

  std::string console_;
};

class HispamsxTest : public FindRealPacketTest {
 protected:
  void SetUp() override {
    FindRealPacketTest::SetUp();
    const std::string realdata = RealDataDir();
    if (realdata.empty()) GTEST_SKIP() << "shared/realdata is absent: the HISPAMSX packet is not tested";
    real_ = realdata + "/synchronet-hispamsx/";
    // A screen long enough for every line of a list on one page.
    ASSERT_TRUE(Convert({{"CONTROL.DAT", ReadFile(real_ + "CONTROL.DAT")},
                         {"MESSAGES.DAT", ReadFile(real_ + "MESSAGES.DAT")},
                         {"HEADERS.DAT", ReadFile(real_ + "HEADERS.DAT")},
                         {"DOOR.ID", ReadFile(real_ + "DOOR.ID")},
                         {"NEWFILES.DAT", ReadFile(real_ + "NEWFILES.DAT")}},
                        "SCREEN\r\n250\r\n"));
    messages_ = ConvertedMessages(ReadFile("MAILQIDX.KOB"), ReadFile("BATQMAIL.KOB"));
    ASSERT_EQ(messages_.size(), 1880u);
  }

  std::string real_;
  std::vector<ConvertedMessage> messages_;
};

TEST_F(HispamsxTest, ASearchForSynchronetInTheHeadersListsTheRightMessages) {
  // The search made here: To, From, Subject, and the extended lines that
  // give them in full at the top of the text.
  std::vector<int> wanted;
  for (const ConvertedMessage& m : messages_) {
    bool hit = Lower(m.to + "\n" + m.from + "\n" + m.subject).find("synchronet") != std::string::npos;
    for (const std::string& line : m.text) {
      if (line.rfind("To: ", 0) != 0 && line.rfind("From: ", 0) != 0 && line.rfind("Subject: ", 0) != 0) break;
      hit = hit || Lower(line).find("synchronet") != std::string::npos;
    }
    if (hit) wanted.push_back(m.number);
  }
  ASSERT_GT(wanted.size(), 10u);
  const std::string out = Session(" /Synchronet\rwhqq");
  EXPECT_NE(out.find("Search for \"Synchronet\" in headers of the whole packet: " + std::to_string(wanted.size()) +
                     " found"),
            std::string::npos);
  EXPECT_EQ(Listed(out.substr(0, out.rfind("(+,-) page"))), wanted);
}

TEST_F(HispamsxTest, TheThreadOrderOfArea4001PutsEveryAnswerUnderItsMessage) {
  std::map<int, int> answers;  // message -> the message it answers, both in area 4001
  std::set<int> in_area;
  for (const ConvertedMessage& m : messages_)
    if (m.area == 4001) in_area.insert(m.number);
  for (const ConvertedMessage& m : messages_)
    if (m.area == 4001 && m.answers != 0 && in_area.count(m.answers)) answers[m.number] = m.answers;
  ASSERT_GT(answers.size(), 300u);

  ResetReaderState();
  LoadPacketTables();
  const std::vector<ListRow> rows = BuildMessageList(PacketMessageTable(), {4001, ListOrder::kThread, ""});
  // The screen lists them in this order.
  g_settings.screen = 900;  // every line on one page
  ClearOutput();
  Keys("oq");
  RunCaught([] { ShowMessageList(4001, 0, MessageFindScreens()); });
  std::vector<int> order, depth;
  for (const ListRow& row : rows) {
    order.push_back(g_index.records[row.record - 1].number);
    depth.push_back(row.depth);
  }
  EXPECT_EQ(Listed(Output().substr(0, Output().rfind("Enter to read"))), order);
  // Every message of the area once; every answer below its message, one
  // level deeper, within that message's block of lines.
  EXPECT_EQ(std::set<int>(order.begin(), order.end()), in_area);
  EXPECT_EQ(order.size(), in_area.size());
  std::map<int, size_t> place;
  for (size_t k = 0; k < order.size(); ++k) place[order[k]] = k;
  for (const auto& [answer, answered] : answers) {
    SCOPED_TRACE(std::to_string(answer) + " answers " + std::to_string(answered));
    const size_t a = place.at(answer), p = place.at(answered);
    ASSERT_LT(p, a);
    EXPECT_EQ(depth[a], depth[p] + 1);
    for (size_t k = p + 1; k < a; ++k) EXPECT_GT(depth[k], depth[p]);
  }
}

TEST_F(HispamsxTest, NewFilesOpensAndPagesToItsEndAndTheMissingScreensAreLeftOut) {
  // CONTROL.DAT names HELLO, BBSNEWS and GOODBYE; the packet sends none.
  const std::string control = ReadFile(real_ + "CONTROL.DAT");
  ASSERT_NE(control.find("HELLO\r\nBBSNEWS\r\nGOODBYE\r\n"), std::string::npos);
  EXPECT_EQ(console_.find("HELLO"), std::string::npos);
  EXPECT_EQ(console_.find("BBSNEWS"), std::string::npos);
  EXPECT_EQ(ReadFile("BULLETQ.KOB"), "F NEWFILES.DAT\r\n");
  const std::string newfiles = ReadFile(real_ + "NEWFILES.DAT");
  EXPECT_EQ(ReadFile("NEWFILES.DAT"), newfiles);
  // Paged with Space to its end at SCREEN 20.
  WriteFile("DEFAULTS.VMB", "EDITOR\r\n/bin/true $1\r\nPACKER\r\n/bin/true $1 $2\r\nSCREEN\r\n20\r\n");
  const std::vector<std::string> lines = CrLfLines(newfiles);
  const std::string out = Session(" b\r" + std::string(lines.size() / 20 + 10, ' ') + "qqq");
  EXPECT_NE(out.find(">  1  New files       NEWFILES.DAT\r\n\r\n"), std::string::npos);
  EXPECT_EQ(out.find("Welcome screen"), std::string::npos);
  std::string last = lines.back();
  while (!last.empty() && last.back() == ' ') last.pop_back();
  const size_t end = out.rfind(last);
  ASSERT_NE(end, std::string::npos);
  // The file's last line, then the prompt under it.
  EXPECT_EQ(out.find("[NEWFILES.DAT] (/) Search", end), out.find("\r[", end) + 1);
  size_t pages = 0;
  for (size_t at = out.find("<more>\r"); at != std::string::npos; at = out.find("<more>\r", at + 1)) ++pages;
  EXPECT_GE(pages, lines.size() / 21);
}

TEST_F(FindRealPacketTest, ASmallPacketsHelloAndBulletinOpen) {
  const std::string hello = "\x1b[2J\x1b[1;33mWelcome\x1b[0m to the \x1b[3;10HTest board\r\n";
  const std::string bulletin = "Bulletin 0.1: the rules\r\nBe nice.\r\n";
  ASSERT_TRUE(Convert({{"CONTROL.DAT", ControlDat(QwkBoardLines{}, {{"0", "Main"}}) + "HELLO\r\nNEWS\r\nGOODBYE\r\n"},
                       {"MESSAGES.DAT", MessagesDat({QwkMessage{}})},
                       {"HELLO", hello},
                       {"BLT-0.1", bulletin}},
                      ""));
  EXPECT_EQ(ReadFile("BULLETQ.KOB"), "W HELLO\r\nB BLT-0.1\r\n");
  const std::string out = Session(" b\rq2\rqqq");
  EXPECT_NE(out.find(">  1  Welcome screen  HELLO\r\n   2  Bulletin        BLT-0.1\r\n"), std::string::npos);
  // HELLO moves the cursor: drawn on the screen model, its rows shown with
  // their colours.
  EXPECT_NE(out.find("\x1b[33mWelcome\x1b[0m to the\r\n\r\n         Test board\r\n"), std::string::npos);
  EXPECT_NE(out.find("Bulletin 0.1: the rules\r\nBe nice.\r\n"), std::string::npos);
  EXPECT_NE(out.find("[BLT-0.1] (/) Search"), std::string::npos);
}

}  // namespace
