// Real QWK packets made by other software (read where they lie, in the
// shared folder; skipped with a note when it is absent).  Every control
// file is read, every message file converts or is refused cleanly, and the
// converted packets load in the reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "converter/control_file.h"
#include "converter/converter_state.h"
#include "platform/utf8_cp437.h"
#include "reader/reader_reset.h"
#include "reader/reader_state.h"
#include "tests/support/screen_render.h"
#include "tests/converter/qwk_fixture.h"
#include "tests/support/load_packet.h"

namespace {

namespace fs = std::filesystem;

std::string RealData() {
  const std::string realdata = RealDataDir();
  return realdata.empty() ? "" : realdata + "/";
}

#define REQUIRE_REAL_DATA()                                                       \
  if (RealData().empty()) {                                                       \
    GTEST_SKIP() << "shared/realdata is absent: real QWK packets not tested";     \
  }

// The folders of the shared packets that hold a CONTROL.DAT.
std::vector<std::string> PacketFolders() {
  std::vector<std::string> folders;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(RealData())) {
    if (entry.is_regular_file() && entry.path().filename() == "CONTROL.DAT") {
      folders.push_back(entry.path().parent_path().string() + "/");
    }
  }
  return folders;
}

std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

uint32_t Word(const std::string& bytes, size_t k) {
  return static_cast<unsigned char>(bytes[k]) | static_cast<unsigned char>(bytes[k + 1]) << 8;
}

class RealPacketTest : public ConverterTest {
 protected:
  // An input folder "in/" holding links to the shared files named, and the
  // settings that make the converter read it.
  void LinkInput(const std::string& folder, const std::vector<std::string>& names) {
    fs::create_directories("in");
    for (const std::string& name : names) fs::create_symlink(folder + name, "in/" + name);
    WriteFile("DEFAULTS.VMB", "QWKIN\r\nin/\r\n");
  }
  void ReadIn(const std::string& folder) { WriteFile("DEFAULTS.VMB", "QWKIN\r\n" + folder + "\r\n"); }
  // The reader's start-up loading over the packet in the current directory;
  // returns its exit code or -1 when it loaded.
  int LoadInReader() { return RunCaught([] { LoadPacketTables(); }); }
  std::string LastLine() {
    std::string text = console_;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);
  }
};

// Every control file, with a message file of its header block only: the
// good ones give a packet the reader loads, the malformed ones are refused
// with a line naming the bad line.
TEST_F(RealPacketTest, EveryControlFileIsRead) {
  REQUIRE_REAL_DATA();
  const std::vector<std::string> folders = PacketFolders();
  ASSERT_FALSE(folders.empty());
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    fs::remove_all("in");
    for (const char* name : {"AREASQ.KOB", "USERQ.KOB", "MAILQIDX.KOB", "BATQMAIL.KOB", "SUMMARYQ.KOB",
                                    "QWKNUMQ.KOB", "BULLETQ.KOB"}) {
      fs::remove(name);
    }
    LinkInput(folder, {"CONTROL.DAT"});
    WriteFile("in/MESSAGES.DAT", MessagesDat({}));
    console_.clear();
    testing::internal::CaptureStderr();
    const int code = Run();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(console_.find("BBS name:  "), 14u) << console_;
    if (folder.find("generator-qwknet") != std::string::npos) {
      // Their conference lists lack the number lines.
      EXPECT_EQ(code, kInvalidNumericFormat);
      EXPECT_EQ(LastLine(), "Invalid number in CONTROL.DAT line 12");
      EXPECT_FALSE(FileExists("AREASQ.KOB"));
      continue;
    }
    ASSERT_EQ(code, 0) << console_;
    ResetReaderState();
    ClearOutput();
    EXPECT_EQ(LoadInReader(), -1) << Output();
    EXPECT_TRUE(g_user.qwk);
    EXPECT_EQ(g_user.bbs_id, TrimRight(g_board.bbs_id));
    EXPECT_EQ(g_index.count, 0);
    // Every conference of the control file is an area of that number.
    std::set<int> areas;
    for (const AreaEntry& area : g_areas) areas.insert(area.number);
    for (int k = 0; k <= g_board.last_slot; ++k) {
      EXPECT_EQ(areas.count(g_board.slots[k].number), 1u) << g_board.slots[k].number;
    }
  }
}

TEST_F(RealPacketTest, MaximusControlFileWithLfLineEndsAndEmptyLocation) {
  REQUIRE_REAL_DATA();
  LinkInput(RealData() + "maximus-benden/", {"CONTROL.DAT"});
  WriteFile("in/MESSAGES.DAT", MessagesDat({}));
  ASSERT_EQ(Run(), 0) << console_;
  EXPECT_NE(console_.find("BBS name:  Benden Weyr, Pern, Sagittarius Sector\nLocation:  \n"), std::string::npos);
  EXPECT_EQ(g_board.bbs_id, "Benden");
  EXPECT_EQ(g_board.user_name, "Chris Stubbs             ");
  EXPECT_EQ(g_board.last_slot, 4);
  EXPECT_EQ(ReadFile("AREASQ.KOB"),
            "||General Mess|General Mess|FidoNet NetM|FidoNet NetM|Net140.Tech|Net140.Tech|"
            "Pnw.Tech|Pnw.Tech|Stoon.Sysop|Stoon.Sysop|");
}

TEST_F(RealPacketTest, SynchronetConferenceNumbersAboveFourThousandAreKeptWhole) {
  REQUIRE_REAL_DATA();
  LinkInput(RealData() + "synchronet-abutre2/", {"CONTROL.DAT"});
  // A message in the highest conference, 10004 (12 bits would give 1812).
  QwkMessage m;
  m.conference = 10004;
  m.text = "Ola\xe3";
  WriteFile("in/MESSAGES.DAT", MessagesDat({m}));
  ASSERT_EQ(Run(), 0) << console_;
  EXPECT_EQ(g_board.last_slot, 183);
  EXPECT_EQ(g_board.highest, 10004);
  EXPECT_EQ(g_board.bbs_id, "ABUTRE2");
  const std::string index = ReadFile("MAILQIDX.KOB");
  ASSERT_EQ(index.size(), 128u);
  EXPECT_EQ(Word(index, 2), 10004u);
  ASSERT_EQ(LoadInReader(), -1) << Output();
  EXPECT_EQ(g_index.count, 1);
  bool found = false;
  for (const AreaEntry& area : g_areas) {
    if (area.number == 10004) {
      found = true;
      EXPECT_EQ(area.message_count, 1);
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(RealPacketTest, SynchronetPacketConvertsAndLoads) {
  REQUIRE_REAL_DATA();
  const std::string folder = RealData() + "synchronet-hispamsx/";
  ReadIn(folder);
  ASSERT_EQ(Run(), 0) << LastLine();
  // The input is only read.
  EXPECT_TRUE(fs::exists(folder + "MESSAGES.DAT"));

  const std::string index = ReadFile("MAILQIDX.KOB");
  const std::string batch = ReadFile("BATQMAIL.KOB");
  ASSERT_EQ(index.size() % 128, 0u);
  std::map<uint32_t, int> per_area;
  size_t count = 0;
  for (size_t k = 0; k + 12 <= index.size() && Word(index, k + 2) != 0x1a1a; k += 12) {
    ++count;
    EXPECT_EQ(Word(index, k), count);
    ++per_area[Word(index, k + 2)];
    const uint32_t offset = static_cast<uint32_t>(Word(index, k + 8) | Word(index, k + 10) << 16);
    ASSERT_LT(offset, batch.size());
    EXPECT_EQ(batch.substr(offset - 15, 26), "=-=-=-=-=-=-=\r\n      To:  ") << count;
  }
  // 2,037 headers, of which 157 are votes and polls: no messages.
  EXPECT_EQ(count, 1880u);
  // Messages per conference, as a walk over the packet's headers counts
  // them (votes left out).
  EXPECT_EQ(per_area[4001], 837);
  EXPECT_EQ(per_area[4017], 433);
  EXPECT_EQ(per_area[4005], 126);
  EXPECT_EQ(per_area[2001], 1);
  // No plain text line is longer than 80 characters (a Group line may be,
  // with its name of up to 36), and none with escape sequences wraps on a
  // terminal of 80 columns: after it the cursor is on the row where a
  // terminal too wide to wrap leaves it (the art moves up and down too).
  const std::vector<std::string> lines = SplitCrLf(batch);
  size_t longest = 0, art_lines = 0;
  for (const std::string& line : lines) {
    if (line.find('\x1b') != std::string::npos) {
      ++art_lines;
      const std::string shown = Cp437ToUtf8(line);
      EXPECT_EQ(RenderScreen(shown, 10, 80).cursor_row, RenderScreen(shown, 10, 400).cursor_row) << line;
    } else if (line.compare(0, 11, "Received:  ") != 0) {
      longest = std::max(longest, line.size());
    }
  }
  EXPECT_LE(longest, 80u);
  EXPECT_GT(art_lines, 500u);
  EXPECT_EQ(batch.find('\xe3'), std::string::npos);
  // Every message has text (the votes, which have none, are gone), and no
  // message ends in a line made of padding.
  size_t separators = 0, without_text = 0;
  for (size_t k = 1; k < lines.size(); ++k) {
    if (lines[k] != "=-=-=-=-=-=-=") continue;
    ++separators;
    if (k >= 5 && lines[k - 1].empty() && lines[k - 5].substr(0, 11) == "      To:  ") ++without_text;
    EXPECT_TRUE(lines[k - 1].empty() ||
                lines[k - 1].find_first_not_of(std::string(" \0", 2)) != std::string::npos)
        << "line " << k;
  }
  EXPECT_EQ(separators, 1880u + 1);
  EXPECT_EQ(without_text, 0u);

  ASSERT_EQ(LoadInReader(), -1) << Output();
  EXPECT_TRUE(g_user.qwk);
  EXPECT_EQ(g_user.bbs_id, "HISPAMSX");
  EXPECT_EQ(g_user.name, "Tbytecreator");
  EXPECT_EQ(g_index.count, 1880);
  for (const AreaEntry& area : g_areas) {
    if (area.number == 4001) {
      EXPECT_EQ(area.message_count, 837);
    }
  }
}

// The generator's message files, behind a control file of our own that
// lists their conferences with numbers: NUL padding gives no lines.
TEST_F(RealPacketTest, GeneratorMessageFilesConvertBehindAGoodControlFile) {
  REQUIRE_REAL_DATA();
  struct Case {
    const char* folder;
    std::vector<QwkConference> conferences;
    std::vector<std::string> body;  // every body line of the packet, in order
    uint16_t messages;
  } cases[] = {
      {"DEMO1", {{"0", "Main Board"}}, {"Hello from DEMO1!", "This is a single test message."}, 1},
      {"ANSI_DEMO",
       {{"0", "Main Board"}},
       {"\x1b[32mGreen\x1b[0m and \x1b[31mRed\x1b[0m inside message body.", "Second line.",
        "\x1b[1mBold-ish\x1b[0m end."},
       1},
      {"MULTICNF",
       {{"0", "Main Board"}, {"1", "General Discussion"}},
       {"Welcome to MULTICNF.QWK", "This packet contains multiple conferences and indices.",
        "Hi Demo User!", "This is conference 1.", "Testing multi-conf parsing.", "Thanks!",
        "Replying in the same conference.", "End."},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    fs::remove_all("in");
    LinkInput(RealData() + "generator-qwknet/" + c.folder + "/", {"MESSAGES.DAT"});
    QwkBoardLines board;
    board.user = "DEMO USER";
    WriteFile("in/CONTROL.DAT", ControlDat(board, c.conferences));
    ASSERT_EQ(Run(), 0) << console_;
    std::vector<std::string> body;
    bool in_body = false;
    int header_lines = 0;
    for (const std::string& line : SplitCrLf(ReadFile("BATQMAIL.KOB"))) {
      if (line == "=-=-=-=-=-=-=") {
        in_body = false;
        header_lines = 0;
      } else if (!in_body && ++header_lines == 5) {
        in_body = true;  // the empty line after the header
      } else if (in_body) {
        body.push_back(line);
      }
    }
    EXPECT_EQ(body, c.body);
    ResetReaderState();
    ASSERT_EQ(LoadInReader(), -1) << Output();
    EXPECT_EQ(g_index.count, c.messages);
  }
}

}  // namespace
