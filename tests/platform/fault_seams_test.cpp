// The test seams of the file layer: the full-disk fault that stores part of
// a write before it fails, and the hook that sees every call a fault can
// fail, in order, before the call does anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "tests/support/reader_test.h"
#include "tests/support/stop_at_call.h"

namespace {

class FaultSeamsTest : public ReaderTest {};

std::vector<std::string> g_calls;

void Record(FaultKind kind, const std::string& path) {
  g_calls.push_back(std::string(FaultKindName(kind)) + " " + path);
}

TEST_F(FaultSeamsTest, FullDiskStoresHalfTheFailingWriteOnly) {
  DosFile file;
  ASSERT_EQ(DosCreate("OUT.TXT", file), 0);
  InjectFault(FaultKind::kFullDisk, 2, 101);
  EXPECT_EQ(DosWrite(file, "one", 3), 0);
  EXPECT_EQ(DosWrite(file, "abcdef", 6), 101);
  EXPECT_EQ(DosWrite(file, "!", 1), 0);  // it fails once, as it was told
  DosClose(file);
  EXPECT_EQ(ReadFile("OUT.TXT"), "oneabc!");
}

TEST_F(FaultSeamsTest, FullDiskAndWriteFaultsCountTheSameWrites) {
  DosFile file;
  ASSERT_EQ(DosCreate("OUT.TXT", file), 0);
  InjectFault(FaultKind::kWrite, 3, 5);
  InjectFault(FaultKind::kFullDisk, 2, 101);
  EXPECT_EQ(DosWrite(file, "aa", 2), 0);
  EXPECT_EQ(DosWrite(file, "bb", 2), 101);
  EXPECT_EQ(DosWrite(file, "cc", 2), 5);
  EXPECT_EQ(DosWrite(file, "dd", 2), 0);
  DosClose(file);
  EXPECT_EQ(ReadFile("OUT.TXT"), "aabdd");
}

TEST_F(FaultSeamsTest, HookSeesEveryCallInOrderBeforeItActs) {
  g_calls.clear();
  SetFileCallHook(Record);
  DosFile file;
  ASSERT_EQ(DosCreate("A.TXT", file), 0);
  ASSERT_EQ(DosWrite(file, "x", 1), 0);
  DosClose(file);
  ASSERT_EQ(DosOpenRead("A.TXT", file), 0);
  char byte;
  size_t got = 0;
  ASSERT_EQ(DosRead(file, &byte, 1, got), 0);
  DosClose(file);
  ASSERT_EQ(DosRename("A.TXT", "B.TXT"), 0);
  ASSERT_EQ(DosDelete("B.TXT"), 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"create A.TXT", "write A.TXT", "full-disk A.TXT",
                                               "open A.TXT", "read A.TXT", "rename A.TXT",
                                               "delete B.TXT"}));

  // A failing call is seen too, and the hook runs before the fault is
  // taken: the file the create would make is not there yet.
  g_calls.clear();
  InjectFault(FaultKind::kCreate, 1, 5);
  SetFileCallHook([](FaultKind kind, const std::string& path) {
    Record(kind, path);
    g_calls.push_back(DosFileExists(path) ? "exists" : "absent");
  });
  EXPECT_EQ(DosCreate("C.TXT", file), 5);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"create C.TXT", "absent"}));

  ClearFaults();  // turns the hook off as well
  g_calls.clear();
  ASSERT_EQ(DosCreate("D.TXT", file), 0);
  DosClose(file);
  EXPECT_TRUE(g_calls.empty());
}

}  // namespace
