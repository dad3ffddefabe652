// The commit of a packet's files: a complete mark is finished, however often
// and wherever its finishing was stopped; a mark cut short, damaged or of
// the wrong kind is no commit and renames nothing; and the files of a run
// that did not finish are removed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/packet_commit.h"
#include "platform/dos_file.h"
#include "tests/support/reader_test.h"
#include "tests/support/stop_at_call.h"

namespace {

const std::vector<std::string> kNames = {"AREASQ.KOB", "USERQ.KOB", "BATQMAIL.KOB"};

class PacketCommitTest : public ReaderTest {
 protected:
  // The old packet in place and the new one complete under temporary names.
  void LayOut(const std::string& folder = "") {
    for (const std::string& name : kNames) {
      WriteFile(folder + name, "old " + name);
      WriteFile(folder + PacketTemporaryName(name), "new " + name);
    }
  }
  // "old", "new", or "mixed" for the files in place.
  std::string InPlace(const std::string& folder = "") {
    int old_files = 0, new_files = 0;
    for (const std::string& name : kNames) {
      const std::string bytes = ReadFile(folder + name);
      old_files += bytes == "old " + name ? 1 : 0;
      new_files += bytes == "new " + name ? 1 : 0;
    }
    if (old_files == 3) return "old";
    if (new_files == 3) return "new";
    return "mixed";
  }
  bool Leftovers(const std::string& folder = "") {
    bool any = FileExists(folder + kCommitMarkName);
    for (const std::string& name : kNames) any = any || FileExists(folder + PacketTemporaryName(name));
    return any;
  }
};

TEST_F(PacketCommitTest, AMarkedCommitIsFinishedOnceAndAgainIsHarmless) {
  ASSERT_EQ(mkdir("drive", 0755), 0);
  LayOut("drive/");
  EXPECT_FALSE(FinishPacketCommit("drive/")) << "no mark yet";
  EXPECT_EQ(InPlace("drive/"), "old");
  MarkPacketCommit("drive/", kNames, false);
  EXPECT_TRUE(PacketCommitMarked("drive/"));
  EXPECT_EQ(ReadFile("drive/COMMITQ.$$$"), "AREASQ.KOB\r\nUSERQ.KOB\r\nBATQMAIL.KOB\r\nEND\r\n");
  EXPECT_TRUE(FinishPacketCommit("drive/"));
  EXPECT_EQ(InPlace("drive/"), "new");
  EXPECT_FALSE(Leftovers("drive/"));
  EXPECT_FALSE(FinishPacketCommit("drive/"));
  EXPECT_EQ(InPlace("drive/"), "new");
}

// The finishing stopped before each of its changes: the next finishing
// completes it, and the files in place are new once the first rename is
// made (the mark says they are the packet).
TEST_F(PacketCommitTest, AFinishingStoppedAnywhereIsCompletedByTheNext) {
  int stops = 0;
  for (int k = 1;; ++k) {
    ASSERT_LT(k, 20);
    LayOut();
    MarkPacketCommit("", kNames, false);
    std::vector<std::string> calls;
    if (!RunKilledAtCall(k, [] { FinishPacketCommit(""); }, calls)) break;
    ++stops;
    SCOPED_TRACE("stopped before " + calls.back());
    EXPECT_TRUE(PacketCommitMarked(""));
    EXPECT_TRUE(FinishPacketCommit(""));
    EXPECT_EQ(InPlace(), "new");
    EXPECT_FALSE(Leftovers());
  }
  EXPECT_EQ(stops, 4);  // three renames and the mark's removal
}

// A file of the old packet that the new one lacks stays with the old
// packet until the commit is marked and goes when it is finished, however
// the finishing was stopped; without a mark it stays.
TEST_F(PacketCommitTest, AFileTheNewPacketLacksGoesWithTheCommit) {
  std::vector<std::string> lines = kNames;
  lines.push_back(RemovalMarkEntry("QWKHDRQ.KOB"));
  int stops = 0;
  for (int k = 1;; ++k) {
    ASSERT_LT(k, 20);
    LayOut();
    WriteFile("QWKHDRQ.KOB", "old full headers");
    RemoveUnmarkedFiles("", kNames);
    EXPECT_EQ(ReadFile("QWKHDRQ.KOB"), "old full headers") << "an unfinished run keeps it";
    LayOut();
    MarkPacketCommit("", lines, false);
    EXPECT_EQ(ReadFile(kCommitMarkName), "AREASQ.KOB\r\nUSERQ.KOB\r\nBATQMAIL.KOB\r\n- QWKHDRQ.KOB\r\nEND\r\n");
    std::vector<std::string> calls;
    if (!RunKilledAtCall(k, [] { FinishPacketCommit(""); }, calls)) break;
    ++stops;
    SCOPED_TRACE("stopped before " + calls.back());
    EXPECT_TRUE(FinishPacketCommit(""));
    EXPECT_EQ(InPlace(), "new");
    EXPECT_FALSE(FileExists("QWKHDRQ.KOB"));
    EXPECT_FALSE(Leftovers());
  }
  EXPECT_EQ(stops, 5);  // three renames, the removal and the mark's removal
  EXPECT_FALSE(FileExists("QWKHDRQ.KOB"));
}

// What is no complete mark renames nothing: the old packet stays, and the
// next run of the converter removes what was left.
TEST_F(PacketCommitTest, AMarkThatIsNotCompleteIsNoCommit) {
  struct Case {
    const char* what;
    std::string mark;
  } cases[] = {
      {"cut short while written", "AREASQ.KOB\r\nUSERQ.KOB\r\n"},
      {"cut inside its end line", "AREASQ.KOB\r\nUSERQ.KOB\r\nBATQMAIL.KOB\r\nEN"},
      {"bytes after its end", "AREASQ.KOB\r\nEND\r\nAREASQ.KOB\r\n"},
      {"a name with a folder", "../AREASQ.KOB\r\nEND\r\n"},
      {"a name that is no packet file", "DEFAULTS.VMB\r\nEND\r\n"},
      {"a removal of a file that is no packet file", "AREASQ.KOB\r\n- DEFAULTS.VMB\r\nEND\r\n"},
      {"a removal with a folder", "AREASQ.KOB\r\n- ../AREASQ.KOB\r\nEND\r\n"},
      {"empty", ""},
      {"larger than any mark", std::string(5000, 'x') + "\r\nEND\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayOut();
    WriteFile(kCommitMarkName, c.mark);
    EXPECT_FALSE(PacketCommitMarked(""));
    EXPECT_FALSE(FinishPacketCommit(""));
    EXPECT_EQ(InPlace(), "old");
    RemoveUnmarkedFiles("", kNames);
    EXPECT_FALSE(Leftovers());
    EXPECT_EQ(InPlace(), "old");
  }
}

// A mark that is a link to an endless device, a FIFO or a directory is read
// no further than a mark can be, and never waits.
TEST_F(PacketCommitTest, AMarkOfTheWrongKindIsNoCommit) {
  LayOut();
  ASSERT_EQ(symlink("/dev/zero", kCommitMarkName), 0);
  EXPECT_FALSE(FinishPacketCommit(""));
  RemoveUnmarkedFiles("", kNames);
  EXPECT_FALSE(DosNameTaken(kCommitMarkName)) << "the link is removed, its device untouched";
  ASSERT_EQ(mkfifo(kCommitMarkName, 0600), 0);
  EXPECT_FALSE(FinishPacketCommit(""));
  unlink(kCommitMarkName);
  ASSERT_EQ(mkdir(kCommitMarkName, 0755), 0);
  EXPECT_FALSE(FinishPacketCommit(""));
  rmdir(kCommitMarkName);
  EXPECT_EQ(InPlace(), "old");
}

// The files of a run that did not finish are removed, links included (a
// new file is never written through one); a complete mark keeps them.
TEST_F(PacketCommitTest, RemovingAnUnfinishedRunTakesItsTemporariesOnly) {
  LayOut();
  ASSERT_EQ(unlink("USERQ.$$$"), 0);
  ASSERT_EQ(symlink("elsewhere.txt", "USERQ.$$$"), 0);  // dangling, in place of a temporary
  ASSERT_EQ(unlink("AREASQ.$$$"), 0);
  WriteFile("OTHER.$$$", "someone else's");
  RemoveUnmarkedFiles("", kNames);
  EXPECT_FALSE(Leftovers());
  EXPECT_FALSE(DosNameTaken("USERQ.$$$"));
  EXPECT_TRUE(FileExists("OTHER.$$$"));
  EXPECT_EQ(InPlace(), "old");

  LayOut();
  MarkPacketCommit("", kNames, false);
  RemoveUnmarkedFiles("", kNames);
  EXPECT_TRUE(PacketCommitMarked(""));
  EXPECT_TRUE(FinishPacketCommit(""));
  EXPECT_EQ(InPlace(), "new");
}

// A mark that cannot be written whole is taken away again: a run that
// failed there never looks done.
TEST_F(PacketCommitTest, AMarkThatFailsIsRemoved) {
  for (FaultKind kind : {FaultKind::kCreate, FaultKind::kFullDisk, FaultKind::kCommit}) {
    SCOPED_TRACE(FaultKindName(kind));
    LayOut();
    InjectFault(kind, 1, 101);
    testing::internal::CaptureStderr();
    const int code = RunCaught([] { MarkPacketCommit("", kNames, true); });
    const std::string report = testing::internal::GetCapturedStderr();
    ClearFaults();
    EXPECT_EQ(code, 101);
    EXPECT_EQ(report, "Runtime error 101: write failure: COMMITQ.$$$\n");
    EXPECT_FALSE(DosNameTaken(kCommitMarkName));
    EXPECT_FALSE(FinishPacketCommit(""));
    EXPECT_EQ(InPlace(), "old");
  }
}

}  // namespace
