// The QWK archive as the board sends it: named by QWKIN or found as the
// newest .QWK of the QWKIN folder, read in memory and converted like its
// unpacked files; damaged archives refused with one line and no packet.
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "converter/qwk_archive.h"
#include "tests/converter/qwk_fixture.h"
#include "tests/support/zip_writer.h"

namespace fs = std::filesystem;

namespace {

// The files Convert clears from out/ before each run. A complete packet has all six, which the
// tests check by count.
const char* const kPacketNames[] = {"AREASQ.KOB", "USERQ.KOB", "MAILQIDX.KOB", "BATQMAIL.KOB", "SUMMARYQ.KOB",
                                    "QWKNUMQ.KOB"};

using Files = std::map<std::string, std::string>;  // name -> bytes

// Lists the folder itself without going into subfolders. The set is sorted, so two listings
// compare equal whatever order the file system gives.
std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// Keeps one pair of file contents, control_ and messages_, and feeds it to the converter unpacked
// or in archives, so that the resulting packets can be compared byte for byte.
class QwkArchiveTest : public ConverterTest {
 protected:
  void SetUp() override {
    ConverterTest::SetUp();
    QwkMessage hello, chat;
    hello.subject = "Hello";
    hello.text = "Hi all\xe3";
    chat.conference = 2;
    chat.text = std::string(100, 'w') + "\xe3";
    control_ = ControlDat(QwkBoardLines{}, {{"0", "Main"}, {"2", "Chat"}});
    messages_ = MessagesDat({hello, chat});
    fs::create_directories("out");
    fs::create_directories("in");
  }
  // Converts with these settings into out/; returns the packet's files.
  Files Convert(const std::string& qwk_in, bool tidy = false) {
    // Without this, a refused archive could seem to give a packet, namely the files left by the
    // call before.
    for (const char* name : kPacketNames) fs::remove(std::string("out/") + name);
    // QWKIN takes its value from the line after it, while QWKTIDY stands alone. The file is
    // written anew for each call, so no setting carries over.
    WriteFile("DEFAULTS.VMB", "DRIVE\r\nout/\r\nQWKIN\r\n" + qwk_in + "\r\n" + (tidy ? "QWKTIDY\r\n" : ""));
    console_.clear();
    EXPECT_EQ(Run(), 0) << console_;
    Files files;
    // Takes everything found in out/, not just the known names, so an unexpected extra file also
    // breaks a comparison.
    for (const std::string& name : Names("out")) files[name] = ReadFile("out/" + name);
    return files;
  }
  // The packet of the unpacked files, converted as ever.
  Files Unpacked() {
    fs::create_directories("unpacked");
    WriteFile("unpacked/CONTROL.DAT", control_);
    WriteFile("unpacked/MESSAGES.DAT", messages_);
    Files files = Convert("unpacked/");
    fs::remove_all("unpacked");
    return files;
  }
  // The last console line without its newline. It needs console_ cleared before the run, which
  // Convert does.
  std::string LastLine() {
    std::string text = console_;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);
  }
  std::string control_, messages_;
};

// Every case must give the very packet of the unpacked files. The archives that must not be chosen
// hold a message file without messages, so picking the wrong one changes the result.
TEST_F(QwkArchiveTest, AnArchiveGivesThePacketOfItsUnpackedFiles) {
  const Files expected = Unpacked();
  ASSERT_EQ(expected.size(), 6u);
  struct Case {
    const char* what;
    std::string qwk_in;
    // Archive paths with their members, listed from oldest to newest; the loop below gives them
    // their file times in this order.
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> archives;
    bool unpacked_too;  // CONTROL.DAT and MESSAGES.DAT beside the archives
    // Empty where no archive is read and the console must not show a Packet line.
    std::string packet_line;
    bool stored = false;  // members stored as they are, not deflated
  } cases[] = {
      {"QWKIN names the archive", "in/MYBBS.QWK", {{"in/MYBBS.QWK", {{"CONTROL.DAT", control_}, {"MESSAGES.DAT", messages_}}}},
       false, "Packet  :  in/MYBBS.QWK"},
      {"any name, members in lower case in a folder", "in/download.zip",
       {{"in/download.zip", {{"pkt/control.dat", control_}, {"pkt/messages.dat", messages_}}}}, false,
       "Packet  :  in/download.zip"},
      {"the newest .QWK of the folder", "in/",
       {{"in/old.qwk", {{"CONTROL.DAT", control_}, {"MESSAGES.DAT", MessagesDat({})}}},
        {"in/MYBBS.QWK", {{"CONTROL.DAT", control_}, {"MESSAGES.DAT", messages_}}}},
       false, "Packet  :  in/MYBBS.QWK"},
      {"members stored, not deflated", "in/MYBBS.QWK",
       {{"in/MYBBS.QWK", {{"CONTROL.DAT", control_}, {"MESSAGES.DAT", messages_}}}}, false, "Packet  :  in/MYBBS.QWK",
       true},
      {"unpacked files go first", "in/",
       {{"in/NEWER.QWK", {{"CONTROL.DAT", control_}, {"MESSAGES.DAT", MessagesDat({})}}}}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("in");
    fs::create_directories("in");
    // The times are set by hand, a minute apart, because files written one right after the other
    // may carry the same time and leave "newest" undecided.
    auto when = fs::file_time_type::clock::now() - std::chrono::hours(2);
    for (const auto& archive : c.archives) {
      ASSERT_TRUE(WriteZip(archive.first, archive.second, c.stored));
      fs::last_write_time(archive.first, when);
      when += std::chrono::minutes(1);
    }
    if (c.unpacked_too) {
      WriteFile("in/CONTROL.DAT", control_);
      WriteFile("in/MESSAGES.DAT", messages_);
    }
    const std::set<std::string> before = Names("in");
    EXPECT_EQ(Convert(c.qwk_in), expected);
    EXPECT_EQ(Names("in"), before) << "nothing is unpacked";
    // Both sides are truth values: the Packet line is missing exactly when none is expected.
    EXPECT_EQ(console_.find("Packet  :") == std::string::npos, c.packet_line.empty()) << console_;
    if (!c.packet_line.empty()) {
      EXPECT_NE(console_.find(c.packet_line + "\n"), std::string::npos) << console_;
    }
  }
}

TEST_F(QwkArchiveTest, ADamagedOrIncompleteArchiveGetsOneLineAndNoPacket) {
  ASSERT_TRUE(WriteZip("good.zip", {{"CONTROL.DAT", control_}, {"MESSAGES.DAT", messages_}}));
  const std::string good = ReadFile("good.zip");
  std::string flipped = good;
  // The first match is the name in the local header, as the central directory stands at the end of
  // a zip. The name takes 12 bytes, and 20 more lead into the packed data.
  const size_t data = good.find("MESSAGES.DAT") + 12 + 20;  // inside its deflated bytes
  flipped[data] = static_cast<char>(flipped[data] ^ 0x55);
  // The same text under another CRC, in the local and the central header
  // alike: the inflated bytes no longer match it.
  std::string crc_changed = good;
  const uint32_t crc = libdeflate_crc32(0, messages_.data(), messages_.size());
  // Zip files store the CRC low byte first; each cast keeps the lowest 8 bits of the shifted
  // value.
  const std::string crc_bytes = {static_cast<char>(crc), static_cast<char>(crc >> 8), static_cast<char>(crc >> 16),
                                 static_cast<char>(crc >> 24)};
  int crcs_changed = 0;
  for (size_t at = crc_changed.find(crc_bytes); at != std::string::npos; at = crc_changed.find(crc_bytes, at + 4)) {
    crc_changed[at] = static_cast<char>(crc_changed[at] ^ 1);
    ++crcs_changed;
  }
  // Just the two headers may match. A third match would mean that packed data was changed too, and
  // the case would no longer test the CRC alone.
  ASSERT_EQ(crcs_changed, 2);
  // Stored members keep their text readable, so a single letter can be found and changed. The size
  // stays the same, which leaves the CRC to show the damage.
  ASSERT_TRUE(WriteZip("stored.zip", {{"CONTROL.DAT", control_}, {"MESSAGES.DAT", messages_}}, true));
  std::string stored_flipped = ReadFile("stored.zip");
  const size_t text = stored_flipped.find("Hi all");
  ASSERT_NE(text, std::string::npos);
  stored_flipped[text] = 'h';
  ASSERT_TRUE(WriteZip("no_control.zip", {{"MESSAGES.DAT", messages_}}));
  ASSERT_TRUE(WriteZip("no_messages.zip", {{"CONTROL.DAT", control_}, {"HEADERS.DAT", "[80]\r\n"}}));
  const struct {
    const char* what;
    std::string bytes;
    std::string line;
  } cases[] = {
      {"no zip at all", "Hello, this is text\r\n", "Damaged QWK archive: in/MYBBS.QWK"},
      {"cut short", good.substr(0, good.size() / 2), "Damaged QWK archive: in/MYBBS.QWK"},
      {"a byte of its text changed", flipped, "Damaged QWK archive: in/MYBBS.QWK"},
      {"its CRC changed", crc_changed, "Damaged QWK archive: in/MYBBS.QWK"},
      {"a byte of a stored member changed", stored_flipped, "Damaged QWK archive: in/MYBBS.QWK"},
      {"empty file", "", "Damaged QWK archive: in/MYBBS.QWK"},
      {"without CONTROL.DAT", ReadFile("no_control.zip"), "No CONTROL.DAT in in/MYBBS.QWK"},
      {"without MESSAGES.DAT", ReadFile("no_messages.zip"), "No MESSAGES.DAT in in/MYBBS.QWK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("in/MYBBS.QWK", c.bytes);
    // QWKTIDY is on here, so the check below that the archive is unchanged proves that a refused
    // one is not deleted.
    EXPECT_TRUE(Convert("in/MYBBS.QWK", true).empty()) << "no packet";
    EXPECT_EQ(LastLine(), c.line) << console_;
    EXPECT_EQ(console_.find("BBS name:"), std::string::npos) << "nothing after the refusal";
    EXPECT_EQ(ReadFile("in/MYBBS.QWK"), c.bytes) << "the archive is kept";
  }
}

// The limit applies to each member alone and may be reached exactly: MESSAGES.DAT passes at its
// own size and fails at one byte less. OTHER is in the archive but not asked for, so two members
// come back.
TEST_F(QwkArchiveTest, MembersLargerThanAllowedAreTooLarge) {
  ASSERT_TRUE(WriteZip("in/MYBBS.QWK", {{"CONTROL.DAT", control_}, {"MESSAGES.DAT", messages_}, {"OTHER", "x"}}));
  const std::string bytes = ReadFile("in/MYBBS.QWK");
  std::map<std::string, std::string> members;
  EXPECT_EQ(ReadArchiveMembers(bytes.data(), bytes.size(), {"CONTROL.DAT", "MESSAGES.DAT"}, messages_.size(), members),
            ArchiveRead::kOk);
  EXPECT_EQ(members.size(), 2u);
  EXPECT_EQ(members["MESSAGES.DAT"], messages_);
  EXPECT_EQ(ReadArchiveMembers(bytes.data(), bytes.size(), {"CONTROL.DAT", "MESSAGES.DAT"}, messages_.size() - 1,
                               members),
            ArchiveRead::kTooLarge);
}

// The archive holds its members in the reverse of the order asked, so the callback's order shows
// which of the two is followed.
TEST_F(QwkArchiveTest, MembersAreReadInTheOrderAskedAndMayBeTakenAsTheyCome) {
  ASSERT_TRUE(WriteZip("in/MYBBS.QWK", {{"MESSAGES.DAT", messages_}, {"HEADERS.DAT", "[80]\r\n"},
                                        {"CONTROL.DAT", control_}}));
  const std::string bytes = ReadFile("in/MYBBS.QWK");
  std::map<std::string, std::string> members;
  std::vector<std::string> order;
  std::string taken;
  const auto ready = [&](const std::string& name, std::string& member) {
    order.push_back(name);
    // Swapping moves the bytes out without a copy and leaves the empty string in their place. The
    // entry in members is therefore empty afterwards, while the members not taken keep their
    // contents.
    if (name == "HEADERS.DAT") taken.swap(member);
  };
  EXPECT_EQ(ReadArchiveMembers(bytes.data(), bytes.size(), {"CONTROL.DAT", "HEADERS.DAT", "MESSAGES.DAT"},
                               messages_.size(), members, ready),
            ArchiveRead::kOk);
  EXPECT_EQ(order, (std::vector<std::string>{"CONTROL.DAT", "HEADERS.DAT", "MESSAGES.DAT"}));
  EXPECT_EQ(taken, "[80]\r\n");
  EXPECT_EQ(members["HEADERS.DAT"], "");
  EXPECT_EQ(members["MESSAGES.DAT"], messages_);
  EXPECT_EQ(members["CONTROL.DAT"], control_);
}

// The archive is found through its folder, and the whole packet must exist as well as the archive
// be gone. Other files in the folder stay.
TEST_F(QwkArchiveTest, QwkTidyDeletesTheConvertedArchiveOnly) {
  ASSERT_TRUE(WriteZip("in/MYBBS.QWK", {{"CONTROL.DAT", control_}, {"MESSAGES.DAT", messages_}}));
  WriteFile("in/NOTES.TXT", "kept");
  EXPECT_EQ(Convert("in/", true).size(), 6u);
  EXPECT_EQ(Names("in"), std::set<std::string>{"NOTES.TXT"});
}

}  // namespace
