// The QWK archive as the board sends it: named by QWKIN or found as the
// newest .QWK of the QWKIN folder, read in memory and converted like its
// unpacked files; damaged archives refused with one line and no packet.
#include <gtest/gtest.h>
#include <isa-l/crc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "converter/qwk_archive.h"
#include "converter/qwk_input.h"
#include "tests/converter/qwk_fixture.h"
#include "tests/support/zip_writer.h"

namespace fs = std::filesystem;

namespace {

// The seven files one conversion writes. Convert() removes them from out/ by these names first, so
// a packet left by an earlier conversion can't pass for a new one.
const char* const kPacketNames[] = {"AREASQ.KOB", "USERQ.KOB", "MAILQIDX.KOB", "BATQMAIL.KOB", "SUMMARYQ.KOB",
                                    "QWKNUMQ.KOB", "BULLETQ.KOB"};

using Files = std::map<std::string, std::string>;  // name -> bytes

// Overwrites four bytes in place, lowest byte first, the order zip headers use: 0x80000000 becomes
// 00 00 00 80. The string is not grown, so at + 3 must lie inside it.
void Put32(std::string& bytes, size_t at, uint32_t value) {
  for (int k = 0; k < 4; ++k) bytes[at + static_cast<size_t>(k)] = static_cast<char>(value >> (8 * k));
}

// Changes a field of the member `name` in its local header and its entry
// of the central directory alike (offsets as in each: the compression
// method at 8 and 10, the inflated size at 22 and 24).
void PatchMember(std::string& zip, const std::string& name, size_t local_at, size_t central_at, uint32_t value,
                 size_t width = 4) {
  // Counts the headers changed. A test that patched just one of the two would have headers that
  // contradict each other, and might see a refusal for that reason instead of the one it is after.
  int patched = 0;
  // Each entry pairs a header's signature with the offset of the field and the offset of the name.
  // The name follows the fixed part of the header, 30 bytes in the local one and 46 in the central
  // one.
  for (const auto& header : {std::make_pair(std::string("PK\x03\x04"), std::make_pair(local_at, size_t{30})),
                             std::make_pair(std::string("PK\x01\x02"), std::make_pair(central_at, size_t{46}))}) {
    for (size_t at = zip.find(header.first); at != std::string::npos; at = zip.find(header.first, at + 4)) {
      // Skips the headers of other members. The comparison is case-sensitive and covers
      // name.size() bytes only, so a longer name that begins with `name` would match too.
      if (zip.compare(at + header.second.second, name.size(), name) != 0) continue;
      if (width == 4) {
        Put32(zip, at + header.second.first, value);
      } else {
        // Any width other than 4 writes two bytes, low byte first.
        zip[at + header.second.first] = static_cast<char>(value);
        zip[at + header.second.first + 1] = static_cast<char>(value >> 8);
      }
      ++patched;
    }
  }
  EXPECT_EQ(patched, 2) << name;
}

// Bare names without the folder, subfolders included. Being a set, the result does not depend on
// the order in which the directory is listed, so two listings can be compared directly.
std::set<std::string> Names(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

// Keeps one small packet, as CONTROL.DAT and MESSAGES.DAT bytes, that the tests wrap in archives
// of different kinds. Archives go into in/ and converted files into out/; a test mostly compares
// the map from Convert() with the one from Unpacked(), or expects it empty and checks the
// console's last line.
class QwkArchiveTest : public ConverterTest {
 protected:
  // One message goes to each of the two conferences, so both appear in the packet. The byte E3 is
  // the line end of QWK message text.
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
  // The held size is set through a free function and outlives the fixture, so a test that changed
  // it would otherwise pass its setting on to the next one.
  void TearDown() override {
    SetHeldMessagesSize(0);
    ConverterTest::TearDown();
  }
  // Converts with these settings into out/; returns the packet's files.
  Files Convert(const std::string& qwk_in, bool tidy = false) {
    for (const char* name : kPacketNames) fs::remove(std::string("out/") + name);
    // A setting's name stands on one line and its value on the next; QWKTIDY has no value and is
    // simply present or absent.
    WriteFile("DEFAULTS.VMB", "DRIVE\r\nout/\r\nQWKIN\r\n" + qwk_in + "\r\n" + (tidy ? "QWKTIDY\r\n" : ""));
    console_.clear();
    // A refused archive also ends with code 0. What tells a refusal from a conversion is the empty
    // map returned, together with the console.
    EXPECT_EQ(Run(), 0) << console_;
    Files files;
    for (const std::string& name : Names("out")) files[name] = ReadFile("out/" + name);
    return files;
  }
  // The packet of the unpacked files, converted as ever.
  Files Unpacked() {
    // Gives the reference packet from the same control_ and messages_ that go into the archives.
    // The folder exists only during this call, but out/ and the console keep the results until the
    // next Convert().
    fs::create_directories("unpacked");
    WriteFile("unpacked/CONTROL.DAT", control_);
    WriteFile("unpacked/MESSAGES.DAT", messages_);
    Files files = Convert("unpacked/");
    fs::remove_all("unpacked");
    return files;
  }
  // Without the final line end, the text after the last LF is the last line: "a\nb\n" gives "b".
  // With no LF left, rfind gives npos, and npos + 1 wraps to 0, so the whole text is returned.
  std::string LastLine() {
    std::string text = console_;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text.substr(text.rfind('\n') + 1);
  }
  std::string control_, messages_;
};

TEST_F(QwkArchiveTest, AnArchiveGivesThePacketOfItsUnpackedFiles) {
  const Files expected = Unpacked();
  // Makes sure the reference is a full packet; two empty maps would also compare equal.
  ASSERT_EQ(expected.size(), 7u);
  struct Case {
    const char* what;
    std::string qwk_in;
    // Listed from oldest to newest, since the loop below gives them rising file times. An archive
    // that must not be chosen holds no messages, so picking it would change the packet.
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> archives;
    bool unpacked_too;  // CONTROL.DAT and MESSAGES.DAT beside the archives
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
    // Sets the times explicitly, because files written in quick succession may not differ in time.
    // The first archive is dated two hours back and each further one a minute later, so old.qwk is
    // at 120 minutes and MYBBS.QWK at 119.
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
    // Taken after the archives and any unpacked files are in place, so a member extracted into the
    // folder would show up as an extra name.
    const std::set<std::string> before = Names("in");
    EXPECT_EQ(Convert(c.qwk_in), expected);
    EXPECT_EQ(Names("in"), before) << "nothing is unpacked";
    // The console names a packet exactly when an archive was read; with the unpacked files in use
    // the line must be absent.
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
  // The first match is the name in the local header, ahead of the central directory. Adding 12
  // passes the name itself and 20 more goes on into the data behind it.
  const size_t data = good.find("MESSAGES.DAT") + 12 + 20;  // inside its deflated bytes
  flipped[data] = static_cast<char>(flipped[data] ^ 0x55);
  // The same text under another CRC, in the local and the central header
  // alike: the inflated bytes no longer match it.
  std::string crc_changed = good;
  // The CRC-32 of gzip is the one zip uses, taken over the inflated bytes, so it can be computed
  // here from messages_ and searched for in the archive.
  const uint32_t crc = crc32_gzip_refl(0, reinterpret_cast<const unsigned char*>(messages_.data()), messages_.size());
  // Lowest byte first, as the headers store it.
  const std::string crc_bytes = {static_cast<char>(crc), static_cast<char>(crc >> 8), static_cast<char>(crc >> 16),
                                 static_cast<char>(crc >> 24)};
  int crcs_changed = 0;
  for (size_t at = crc_changed.find(crc_bytes); at != std::string::npos; at = crc_changed.find(crc_bytes, at + 4)) {
    crc_changed[at] = static_cast<char>(crc_changed[at] ^ 1);
    ++crcs_changed;
  }
  // One match in each header. A chance match in the compressed data, or a CRC kept in one more
  // place, would raise the count and stop the test before it damaged something else.
  ASSERT_EQ(crcs_changed, 2);
  // Stored members keep their text readable, so the message's words can be found and changed
  // directly. The change from H to h keeps every size the same and leaves only the CRC to reveal
  // it.
  ASSERT_TRUE(WriteZip("stored.zip", {{"CONTROL.DAT", control_}, {"MESSAGES.DAT", messages_}}, true));
  std::string stored_flipped = ReadFile("stored.zip");
  const size_t text = stored_flipped.find("Hi all");
  ASSERT_NE(text, std::string::npos);
  stored_flipped[text] = 'h';
  ASSERT_TRUE(WriteZip("no_control.zip", {{"MESSAGES.DAT", messages_}}));
  // The extra member shows that another .DAT file is not taken for MESSAGES.DAT.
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
  // MESSAGES.DAT read whole, and inflated piece by piece as a large one is.
  for (const uint64_t held : {uint64_t{0}, uint64_t{1}}) {
    SetHeldMessagesSize(held);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (held ? ", inflated piece by piece" : ""));
      WriteFile("in/MYBBS.QWK", c.bytes);
      // QWKTIDY is on here, so the check below that the archive is unchanged also shows that a
      // refused archive is not deleted.
      EXPECT_TRUE(Convert("in/MYBBS.QWK", true).empty()) << "no packet";
      EXPECT_EQ(LastLine(), c.line) << console_;
      EXPECT_EQ(console_.find("BBS name:"), std::string::npos) << "nothing after the refusal";
      EXPECT_EQ(ReadFile("in/MYBBS.QWK"), c.bytes) << "the archive is kept";
    }
  }
}

// An archive's bytes held for reading as a file's would be.
FileMap Held(const std::string& bytes) {
  // The map only points at the string's bytes. The string must stay alive and unchanged for as
  // long as the map is read, so the callers keep it in a local declared before the map.
  FileMap map;
  map.data = bytes.data();
  map.size = bytes.size();
  return map;
}

TEST_F(QwkArchiveTest, MembersLargerThanAllowedAreTooLarge) {
  for (const bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "stored" : "deflated");
    ASSERT_TRUE(WriteZip("in/MYBBS.QWK", {{"CONTROL.DAT", control_}, {"MESSAGES.DAT", messages_}, {"OTHER", "x"}},
                         stored));
    const std::string bytes = ReadFile("in/MYBBS.QWK");
    const FileMap map = Held(bytes);
    QwkArchive archive;
    ASSERT_EQ(OpenQwkArchive(map, archive), ArchiveRead::kOk);
    std::string member;
    // The limit is inclusive: a member of exactly that many bytes is read, and with a limit one
    // byte lower it is refused as too large. This holds for stored and deflated members alike.
    EXPECT_EQ(ReadArchiveMember(archive, "MESSAGES.DAT", messages_.size(), member), ArchiveRead::kOk);
    EXPECT_EQ(member, messages_);
    EXPECT_EQ(ReadArchiveMember(archive, "MESSAGES.DAT", messages_.size() - 1, member), ArchiveRead::kTooLarge);
    EXPECT_EQ(ReadArchiveMember(archive, "NOTHERE.DAT", 100, member), ArchiveRead::kMissing);
  }
}

TEST_F(QwkArchiveTest, AStreamGivesTheMemberPieceByPieceAndChecksItAtItsEnd) {
  // Three hundred messages make the member long enough to need many reads at the small piece sizes
  // the loop starts with.
  const std::string big = MessagesDat(std::vector<QwkMessage>(300, QwkMessage{}));
  for (const bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "stored" : "deflated");
    ASSERT_TRUE(WriteZip("in/MYBBS.QWK", {{"CONTROL.DAT", control_}, {"MESSAGES.DAT", big}}, stored));
    const std::string bytes = ReadFile("in/MYBBS.QWK");
    const FileMap map = Held(bytes);
    QwkArchive archive;
    ASSERT_EQ(OpenQwkArchive(map, archive), ArchiveRead::kOk);
    MemberStream stream;
    ASSERT_EQ(OpenMemberStream(archive, "MESSAGES.DAT", big.size(), stream), ArchiveRead::kOk);
    EXPECT_EQ(MemberStreamSize(stream), big.size());
    std::string read;
    bool ended = false;
    // The room grows as 1, 4, 13, 40, 121 and so on, so the pieces end at uneven places, in the
    // middle of blocks as well. The loop goes on until the stream reports its end.
    for (size_t piece = 1; !ended; piece = piece * 3 + 1) {
      std::string room(piece, '\0');
      size_t got = 0;
      ASSERT_EQ(ReadMemberStream(stream, &room[0], room.size(), got, ended), ArchiveRead::kOk);
      // Appends only the bytes delivered, as a read may fill less than the room it was given.
      read.append(room, 0, got);
    }
    EXPECT_EQ(read, big);
    // Starts at 1 so that the 0 expected below must come from the call. Reading again after the
    // end is no error: it gives no bytes and still reports the end.
    size_t got = 1;
    char more = 0;
    EXPECT_EQ(ReadMemberStream(stream, &more, 1, got, ended), ArchiveRead::kOk);
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(ended);
  }
}

// Members that cannot be read say why, each in a line of its own.
TEST_F(QwkArchiveTest, AMemberThatCannotBeReadSaysWhatItIs) {
  ASSERT_TRUE(WriteZipAs("encrypted.zip", {{"CONTROL.DAT", control_}, {"MESSAGES.DAT", messages_}}, ZIP_CM_DEFLATE,
                         "secret"));
  ASSERT_TRUE(WriteZip("method.zip", {{"CONTROL.DAT", control_}, {"MESSAGES.DAT", messages_}}, true));
  std::string method = ReadFile("method.zip");
  // The width is 2 because the method is a two-byte field; writing four bytes would also overwrite
  // the time that follows it in both headers.
  PatchMember(method, "MESSAGES.DAT", 8, 10, 98, 2);  // PPMd, which libzip does not read
  // The names differ only in case and the second member is empty, yet they count as two of one
  // name.
  ASSERT_TRUE(WriteZip("twice.zip", {{"CONTROL.DAT", control_}, {"MESSAGES.DAT", messages_}, {"messages.dat", ""}}));
  // Neither copy lies at the top, so nothing decides between them and the archive is refused.
  ASSERT_TRUE(WriteZip("folders.zip", {{"CONTROL.DAT", control_}, {"A/MESSAGES.DAT", messages_},
                                        {"B/MESSAGES.DAT", messages_}}));
  // More bytes of CONTROL.DAT than a packet's can have.
  ASSERT_TRUE(WriteZip("large.zip", {{"CONTROL.DAT", std::string(3 << 20, ' ')}, {"MESSAGES.DAT", messages_}}));
  const struct {
    const char* what;
    std::string bytes;
    std::string line;
  } cases[] = {
      {"encrypted", ReadFile("encrypted.zip"), "CONTROL.DAT is encrypted in QWK archive in/MYBBS.QWK"},
      {"an unknown method", method,
       "MESSAGES.DAT is compressed by a method vembqwk does not know in QWK archive in/MYBBS.QWK"},
      {"two of a name at the top", ReadFile("twice.zip"), "Two members named MESSAGES.DAT in QWK archive in/MYBBS.QWK"},
      {"two of a name in folders", ReadFile("folders.zip"),
       "Two members named MESSAGES.DAT in QWK archive in/MYBBS.QWK"},
      {"more than a packet's", ReadFile("large.zip"), "in/MYBBS.QWK is too large: a QWK packet's CONTROL.DAT holds at most 1 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("in/MYBBS.QWK", c.bytes);
    EXPECT_TRUE(Convert("in/MYBBS.QWK").empty()) << "no packet";
    EXPECT_EQ(LastLine(), c.line) << console_;
    EXPECT_EQ(console_.find("BBS name:"), std::string::npos) << "nothing after the refusal";
  }
}

// The folder's CONTROL.DAT has another board name and other conference names, so using it would
// change the packet.
TEST_F(QwkArchiveTest, TheControlFileAtTheTopWinsOverOneInAFolder) {
  QwkBoardLines other;
  other.name = "Folder Board";
  const std::string folder_control = ControlDat(other, {{"0", "Elsewhere"}, {"2", "Nowhere"}});
  const Files expected = Unpacked();
  for (const bool top_first : {false, true}) {
    SCOPED_TRACE(top_first ? "top first" : "folder first");
    std::vector<std::pair<std::string, std::string>> members = {{"OLD/CONTROL.DAT", folder_control},
                                                                {"MESSAGES.DAT", messages_}};
    // Puts the top-level file before or after the one in the folder, to show that the order of
    // members in the archive does not matter.
    members.insert(top_first ? members.begin() : members.end(), {"CONTROL.DAT", control_});
    ASSERT_TRUE(WriteZip("in/MYBBS.QWK", members));
    EXPECT_EQ(Convert("in/MYBBS.QWK"), expected);
    EXPECT_EQ(console_.find("Folder Board"), std::string::npos) << console_;
  }
}

// The peak resident memory, in kilobytes, of a child that converts with
// these settings; its console in `console`.
long PeakOfConversion(std::string& console) {
  // Converts in a forked child so that the peak measured is that of one conversion, on top of the
  // memory the child shares with this process at the fork. Returns -1 when the pipe, the fork, the
  // child or its write fails.
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    std::string lines;
    ConverterCaptureConsole(&lines);
    RunConverter();
    ConverterCaptureConsole(nullptr);
    const ssize_t written = write(pipe_ends[1], lines.data(), lines.size());
    // _exit leaves without running exit handlers or flushing stdio buffers copied from the test
    // process, which would otherwise print their contents twice.
    _exit(written == static_cast<ssize_t>(lines.size()) ? 0 : 1);
  }
  // The parent must close its own write end, or the read loop would never see the end of the pipe.
  // After a failed fork this also ends the loop at once.
  close(pipe_ends[1]);
  char buffer[4096];
  // Reads to the end before waiting for the child. A console larger than the pipe holds would
  // block the child's write, and waiting first would then never finish.
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) console.append(buffer, static_cast<size_t>(n));
  close(pipe_ends[0]);
  int status = 0;
  struct rusage usage = {};
  // wait4 reports the usage of this one child, whereas getrusage with RUSAGE_CHILDREN would cover
  // all children waited for so far.
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1;
  }
  return usage.ru_maxrss;
}

TEST_F(QwkArchiveTest, MemoryFollowsWhatTheArchiveHoldsNotWhatItSays) {
  // MESSAGES.DAT says it holds 2 GiB; the archive is a few hundred bytes.
  ASSERT_TRUE(WriteZip("in/MYBBS.QWK", {{"CONTROL.DAT", control_}, {"MESSAGES.DAT", messages_}}));
  std::string claims = ReadFile("in/MYBBS.QWK");
  // Changes only the inflated size, at 22 in the local header and 24 in the central one; the
  // compressed data stay as they were.
  PatchMember(claims, "MESSAGES.DAT", 22, 24, 0x80000000u);
  WriteFile("in/MYBBS.QWK", claims);
  WriteFile("DEFAULTS.VMB", "DRIVE\r\nout/\r\nQWKIN\r\nin/MYBBS.QWK\r\n");
  struct rusage self = {};
  // The child begins as a copy of this process, so its peak is judged against this one's and not
  // against a fixed figure.
  getrusage(RUSAGE_SELF, &self);
  std::string console;
  const long peak = PeakOfConversion(console);
  ASSERT_GT(peak, 0) << console;
  // The margin is 256 MiB, since ru_maxrss counts kilobytes on Linux. Filling a buffer of the
  // claimed 2 GiB would go far beyond it.
  EXPECT_LT(peak, self.ru_maxrss + 256 * 1024) << "KB, against this process's own peak of " << self.ru_maxrss;
  EXPECT_NE(console.find("Damaged QWK archive: in/MYBBS.QWK\n"), std::string::npos) << console;
  EXPECT_TRUE(Names("out").empty());
}

TEST_F(QwkArchiveTest, QwkTidyDeletesTheConvertedArchiveOnly) {
  ASSERT_TRUE(WriteZip("in/MYBBS.QWK", {{"CONTROL.DAT", control_}, {"MESSAGES.DAT", messages_}}));
  WriteFile("in/NOTES.TXT", "kept");
  // QWKIN names the folder here, so the archive deleted is the one the search found, and the other
  // file beside it must remain.
  EXPECT_EQ(Convert("in/", true).size(), 7u);
  EXPECT_EQ(Names("in"), std::set<std::string>{"NOTES.TXT"});
}

}  // namespace
