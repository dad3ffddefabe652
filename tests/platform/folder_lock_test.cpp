// The folder lock: one holder at a time across processes, dropped however
// the holder ends, its file left by a killed holder taken over.
#include "platform/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/reader_test.h"

namespace {

class FolderLockTest : public ReaderTest {
 protected:
  // A child process that takes the lock, says so through a pipe and waits
  // to be killed.
  pid_t HolderProcess() {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
      close(ready[0]);
      const char taken = TakeFolderLock("LOCK.VMB") == FolderLock::kTaken ? 'y' : 'n';
      if (write(ready[1], &taken, 1) != 1) _exit(1);
      for (;;) pause();
    }
    close(ready[1]);
    char taken = 0;
    const bool said = read(ready[0], &taken, 1) == 1;
    close(ready[0]);
    EXPECT_TRUE(said && taken == 'y');
    return pid;
  }
};

TEST_F(FolderLockTest, ASecondProcessIsKeptOutUntilTheHolderIsKilled) {
  const pid_t holder = HolderProcess();
  ASSERT_GT(holder, 0);
  EXPECT_EQ(TakeFolderLock("LOCK.VMB"), FolderLock::kHeldElsewhere);
  ASSERT_EQ(kill(holder, SIGKILL), 0);
  ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
  // The killed holder's file stays and is taken over.
  EXPECT_TRUE(FileExists("LOCK.VMB"));
  EXPECT_EQ(TakeFolderLock("LOCK.VMB"), FolderLock::kTaken);
  ReleaseFolderLock();
  EXPECT_FALSE(FileExists("LOCK.VMB"));
}

TEST_F(FolderLockTest, AReleasedLockIsFreeForTheNextHolder) {
  ASSERT_EQ(TakeFolderLock("LOCK.VMB"), FolderLock::kTaken);
  ReleaseFolderLock();
  const pid_t holder = HolderProcess();
  ASSERT_GT(holder, 0);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  // A folder where no lock file can be made locks nothing and keeps no one out.
  EXPECT_EQ(TakeFolderLock("no/such/folder/LOCK.VMB"), FolderLock::kNoLockFile);
  EXPECT_EQ(TakeFolderLock("LOCK.VMB"), FolderLock::kTaken);
  ReleaseFolderLock();
}

}  // namespace
