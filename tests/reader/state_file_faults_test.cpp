// VMBSTATE.VMB is replaced whole or not at all: a kill at any step of the
// save, or a failing write, create or rename, leaves the old file exactly
// as it was (its E line included) and no temporary behind.
#include <sys/stat.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "reader/reader_state.h"
#include "reader/reading_state.h"
#include "tests/reader/session_harness.h"

namespace {

const std::string kOld = "D1993 12 21 2 \r\nR57 -2\r\nE\r\n";
const std::string kNew = "D1996 3 5 1 \r\n";

class StateFileFaultsTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    g_state.counter_year = 1996;
    g_state.counter_month = 3;
    g_state.counter_day = 5;
    g_state.counter_count = 1;
  }
};

TEST_F(StateFileFaultsTest, AKillAtAnyStepLeavesTheOldOrTheNewFile) {
  int kills = 0;
  for (int k = 1;; ++k) {
    ASSERT_LT(k, 20);
    WriteFile("VMBSTATE.VMB", kOld);
    std::vector<std::string> calls;
    bool killed = RunKilledAtCall(k, [] { WriteReadingState(ImportMark::kNone); }, calls);
    const std::string now = ReadFile("VMBSTATE.VMB");
    if (!killed) {
      EXPECT_EQ(now, kNew);
      EXPECT_FALSE(FileExists("VMBSTATE.$$$"));
      break;
    }
    ++kills;
    SCOPED_TRACE(calls.back());
    // Until the rename has happened the old file, E line and all, is what
    // the next start reads.
    EXPECT_EQ(now, kOld);
  }
  EXPECT_EQ(kills, 3);  // create, write, rename of the temporary
}

TEST_F(StateFileFaultsTest, AFailedSaveKeepsTheOldFileAndReportsItsNumber) {
  struct Case {
    FaultKind kind;
    int error;
  } cases[] = {{FaultKind::kCreate, 5}, {FaultKind::kWrite, 101}, {FaultKind::kFullDisk, 101},
               {FaultKind::kRename, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    WriteFile("VMBSTATE.VMB", kOld);
    std::vector<std::string> calls;
    int code = -2;
    ASSERT_TRUE(RunWithFault(c.kind, 1, c.error, [&] { code = RunCaught([] { WriteReadingState(ImportMark::kNone); }); },
                             calls));
    EXPECT_EQ(code, c.error);
    EXPECT_EQ(ReadFile("VMBSTATE.VMB"), kOld);
    EXPECT_FALSE(FileExists("VMBSTATE.$$$"));
  }
}

TEST_F(StateFileFaultsTest, AStateFileThatIsADirectoryIsAccessDenied) {
  ASSERT_EQ(mkdir("VMBSTATE.VMB", 0755), 0);
  EXPECT_EQ(RunCaught([] { WriteReadingState(ImportMark::kPending); }), 5);
  EXPECT_FALSE(FileExists("VMBSTATE.$$$"));
}

}  // namespace
