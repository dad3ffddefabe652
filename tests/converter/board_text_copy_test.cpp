// The board's text files copied into the packet: from the QWKIN folder and
// from the archive alike, names kept, bytes unchanged, the list written; a
// file too large is left out with a line, one that CONTROL.DAT names but
// the packet lacks without a word; names that are no text file's are never
// copied; and a run stopped at any step leaves the old files or the new.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/board_texts.h"
#include "common/packet_commit.h"
#include "converter/converter_state.h"
#include "converter/output_files.h"
#include "tests/converter/qwk_fixture.h"
#include "tests/support/qwk_builder.h"
#include "tests/support/stop_at_call.h"
#include "tests/support/zip_writer.h"

namespace {

namespace fs = std::filesystem;

using Files = std::vector<std::pair<std::string, std::string>>;

// CONTROL.DAT with the three lines of file names after its conferences.
std::string ControlNaming(const std::string& welcome, const std::string& news, const std::string& goodbye) {
  return ControlDat(QwkBoardLines{}, {{"0", "Main"}, {"2", "Chat"}}) + welcome + "\r\n" + news + "\r\n" +
         goodbye + "\r\n";
}

class BoardTextCopyTest : public ConverterTest {
 protected:
  // The packet's own files, then `texts`, in the folder `in/` or zipped.
  void Lay(const std::string& control, const Files& texts, bool zipped) {
    fs::create_directories("in");
    fs::create_directories("out");
    Files members = {{"CONTROL.DAT", control}, {"MESSAGES.DAT", MessagesDat({QwkMessage{}})}};
    members.insert(members.end(), texts.begin(), texts.end());
    if (zipped) {
      ASSERT_TRUE(WriteZip("in/BOARD.QWK", members));
    } else {
      for (const auto& [name, bytes] : members) WriteFile("in/" + name, bytes);
    }
    WriteFile("DEFAULTS.VMB", "DRIVE\r\nout/\r\nQWKIN\r\nin/\r\n");
  }

  std::map<std::string, std::string> OutFiles() {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator("out"))
      files[entry.path().filename().string()] = ReadFile(entry.path().string());
    return files;
  }
};

const std::string kHello = "\x1b[1;33mWelcome\x1b[0m to the board\r\n\xc4\xc4\xc4\r\n";
const std::string kGoodbye = "Bye!\r\n";
const std::string kBulletin0 = "Bulletin zero\r\n";
const std::string kBulletin1 = "Bulletin one\r\n";
const std::string kNewFiles = "NEW.ZIP   12K  A new file\r\n";

TEST_F(BoardTextCopyTest, BothRoadsCopyTheFilesWithTheirNamesAndListThem) {
  for (const bool zipped : {false, true}) {
    SCOPED_TRACE(zipped ? "archive" : "folder");
    fs::remove_all("in");
    fs::remove_all("out");
    console_.clear();
    // NEWS is named but not sent; goodbye comes in small letters.
    Lay(ControlNaming("HELLO", "NEWS", "GOODBYE"),
        {{"HELLO", kHello}, {"goodbye", kGoodbye}, {"BLT-1.TXT", kBulletin1}, {"BLT-0.TXT", kBulletin0},
         {"NEWFILES.DAT", kNewFiles}, {"README.TXT", "not the board's"}},
        zipped);
    ASSERT_EQ(Run(), 0) << console_;
    const auto files = OutFiles();
    EXPECT_EQ(files.at("HELLO"), kHello);
    EXPECT_EQ(files.at("goodbye"), kGoodbye);
    EXPECT_EQ(files.at("BLT-0.TXT"), kBulletin0);
    EXPECT_EQ(files.at("BLT-1.TXT"), kBulletin1);
    EXPECT_EQ(files.at("NEWFILES.DAT"), kNewFiles);
    EXPECT_EQ(files.count("README.TXT"), 0u);
    EXPECT_EQ(files.at("BULLETQ.KOB"),
              "W HELLO\r\nG goodbye\r\nB BLT-0.TXT\r\nB BLT-1.TXT\r\nF NEWFILES.DAT\r\n");
    // Nothing is said of NEWS, and no temporary is left.
    EXPECT_EQ(console_.find("NEWS"), std::string::npos) << console_;
    for (const auto& file : files) EXPECT_EQ(file.first.find('$'), std::string::npos) << file.first;
  }
}

TEST_F(BoardTextCopyTest, AFileTooLargeIsLeftOutWithOneLine) {
  Lay(ControlNaming("HELLO", "", ""),
      {{"HELLO", std::string(kBoardTextMost + 1, 'x')}, {"BLT-0.TXT", kBulletin0}}, false);
  ASSERT_EQ(Run(), 0) << console_;
  EXPECT_NE(console_.find("HELLO is larger than 8 MiB: not copied"), std::string::npos) << console_;
  const auto files = OutFiles();
  EXPECT_EQ(files.count("HELLO"), 0u);
  EXPECT_EQ(files.at("BULLETQ.KOB"), "B BLT-0.TXT\r\n");
}

TEST_F(BoardTextCopyTest, NamesThatAreNoTextFilesAreNeverCopied) {
  // CONTROL.DAT names files outside the folder, the programs' own, and the
  // packet's; the archive holds a bulletin inside a folder.
  Lay(ControlNaming("../SECRET", "DEFAULTS.VMB", "MESSAGES.DAT"),
      {{"dir/BLT-9.TXT", kBulletin1}, {"AREASQ.KOB", "not a packet file"}}, true);
  WriteFile("SECRET", "outside");
  WriteFile("in/DEFAULTS.VMB", "DRIVE\r\nelsewhere/\r\n");
  ASSERT_EQ(Run(), 0) << console_;
  const auto files = OutFiles();
  EXPECT_EQ(files.at("BULLETQ.KOB"), "B BLT-9.TXT\r\n");
  EXPECT_EQ(files.at("BLT-9.TXT"), kBulletin1);
  EXPECT_EQ(files.count("SECRET"), 0u);
  EXPECT_EQ(files.count("DEFAULTS.VMB"), 0u);
  EXPECT_EQ(files.count("MESSAGES.DAT"), 0u);
  EXPECT_NE(files.at("AREASQ.KOB"), "not a packet file");
  // A packet without any gives an empty list, which replaces the old one.
  fs::remove_all("in");
  Lay(ControlNaming("", "", ""), {}, false);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ReadFile("out/BULLETQ.KOB"), "");
}

TEST_F(BoardTextCopyTest, AStopAtAnyStepLeavesTheOldFilesOrTheNew) {
  Lay(ControlNaming("HELLO", "", ""), {{"HELLO", "old hello\r\n"}, {"BLT-0.TXT", "old bulletin\r\n"}}, false);
  ASSERT_EQ(Run(), 0);
  const auto old_files = OutFiles();
  WriteFile("in/HELLO", kHello);
  fs::remove("in/BLT-0.TXT");
  WriteFile("in/BLT-1.TXT", kBulletin1);
  int stops = 0;
  for (int k = 1;; ++k) {
    ASSERT_LT(k, 200);
    std::vector<std::string> calls;
    const bool killed = RunKilledAtCall(k, [this] { Run(); }, calls);
    // The next start finishes a marked commit, and removes what a run that
    // did not finish left.
    FinishPacketCommit("out/");
    RemoveUnmarkedFiles("out/", OutputNames());
    const auto files = OutFiles();
    const std::string list = files.at("BULLETQ.KOB");
    SCOPED_TRACE(killed ? calls.back() : "not stopped");
    if (list == "W HELLO\r\nB BLT-0.TXT\r\n") {
      EXPECT_EQ(files.at("HELLO"), "old hello\r\n");
      EXPECT_EQ(files.at("BLT-0.TXT"), "old bulletin\r\n");
    } else {
      ASSERT_EQ(list, "W HELLO\r\nB BLT-1.TXT\r\n");
      EXPECT_EQ(files.at("HELLO"), kHello);
      EXPECT_EQ(files.at("BLT-1.TXT"), kBulletin1);
    }
    for (const auto& file : files) EXPECT_EQ(file.first.find('$'), std::string::npos) << file.first;
    if (!killed) break;
    ++stops;
    // Back to the old packet for the next stop.
    for (const auto& file : OutFiles()) fs::remove("out/" + file.first);
    for (const auto& [name, bytes] : old_files) WriteFile("out/" + name, bytes);
  }
  EXPECT_GT(stops, 10);
}

TEST(BoardTextNamesTest, WhichNamesAreTextFiles) {
  const char* const texts[] = {"HELLO", "news", "GOODBYE", "BLT-0.1", "BLT-12.TXT", "NEWFILES.DAT", "newfiles.dat",
                               "A", "WELCOME.ANS", "ABCDEFGH.XYZ", "B~1(2).{}"};
  const char* const others[] = {"", ".", "HELLO.", ".HELLO", "ABCDEFGHI", "A.ABCD", "A.B.C", "../HELLO",
                                "DIR/HELLO", "DIR\\HELLO", "A B", "AREASQ.KOB", "DEFAULTS.VMB", "MESSAGES.DAT",
                                "CONTROL.DAT", "DOOR.ID", "TOREADER.EXT", "4001.NDX", "BOARD.QWK", "BOARD.REP",
                                "BOARD.MSG", "X.PKT", "VMBSTATE.$$$", "A$", "A\x01", "\xc4"};
  for (const char* name : texts) EXPECT_TRUE(IsBoardTextName(name)) << name;
  for (const char* name : others) EXPECT_FALSE(IsBoardTextName(name)) << name;
  EXPECT_TRUE(IsBulletinName("blt-3.1"));
  EXPECT_FALSE(IsBulletinName("BLT3.TXT"));
  EXPECT_FALSE(IsBulletinName("BLT-.KOB"));
}

TEST(BoardTextNamesTest, TheListReadsBackAndSkipsWhatIsNoEntry) {
  const std::vector<BoardText> texts = {{BoardTextKind::kWelcome, "HELLO"},
                                        {BoardTextKind::kNews, "NEWS"},
                                        {BoardTextKind::kGoodbye, "GOODBYE"},
                                        {BoardTextKind::kBulletin, "BLT-0.1"},
                                        {BoardTextKind::kNewFiles, "NEWFILES.DAT"}};
  const std::string bytes = EncodeBoardTextList(texts);
  EXPECT_EQ(bytes, "W HELLO\r\nN NEWS\r\nG GOODBYE\r\nB BLT-0.1\r\nF NEWFILES.DAT\r\n");
  EXPECT_EQ(DecodeBoardTextList(bytes), texts);
  EXPECT_EQ(DecodeBoardTextList("B BLT-1\n" "X HELLO\r\n" "BHELLO\r\n" "B ../SECRET\r\n" "W\r\n" "b BLT-2\r\n"
                                "B blt-1\r\n" "G BYE"),
            (std::vector<BoardText>{{BoardTextKind::kBulletin, "BLT-1"}, {BoardTextKind::kGoodbye, "BYE"}}));
}

}  // namespace
