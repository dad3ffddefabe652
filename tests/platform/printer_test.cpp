// The printer: the test file, the lpr spooler found along PATH (one job per
// hardcopy), and a printer that is not there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/printer.h"
#include "tests/support/reader_test.h"

namespace {

class PrinterTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    const char* path = getenv("PATH");
    saved_path_ = path ? path : "";
  }
  void TearDown() override {
    setenv("PATH", saved_path_.c_str(), 1);
    ReaderTest::TearDown();
  }
  bool DeviceOpens() {
    int fd = open("/dev/lp0", O_WRONLY | O_NONBLOCK);
    if (fd < 0) return false;
    close(fd);
    return true;
  }
  // A stand-in spooler in bin/ that appends each job, then "|", to jobs.txt.
  void FakeSpooler(const std::string& script) {
    mkdir("bin", 0755);
    WriteFile("bin/lpr", script);
    chmod("bin/lpr", 0755);
    setenv("PATH", ("/nonexistent::" + dir_ + "/bin").c_str(), 1);
  }
  std::string saved_path_;
};

TEST_F(PrinterTest, TestFileGetsEveryWrite) {
  PrinterOpen();  // the test file stays in force
  PrinterBeginJob();
  EXPECT_TRUE(PrinterWrite("line one\r\n"));
  EXPECT_TRUE(PrinterWrite("\xC4\x1b[1m"));
  PrinterEndJob();
  PrinterBeginJob();
  EXPECT_TRUE(PrinterWrite("second"));
  PrinterEndJob();
  EXPECT_EQ(ReadFile(printer_), "line one\r\n\xC4\x1b[1msecond");
}

TEST_F(PrinterTest, SpoolerGetsOneJobPerHardcopy) {
  if (DeviceOpens()) GTEST_SKIP() << "/dev/lp0 opens here: the spooler is not used";
  FakeSpooler("#!/bin/sh\n/bin/cat >> \"" + dir_ + "/jobs.txt\"\necho '|' >> \"" + dir_ + "/jobs.txt\"\n");
  PrinterUseFile("");
  PrinterOpen();
  PrinterBeginJob();
  EXPECT_TRUE(PrinterWrite("abc"));
  EXPECT_TRUE(PrinterWrite("def\r\n"));
  EXPECT_FALSE(FileExists("jobs.txt"));  // nothing goes out before the job ends
  PrinterEndJob();
  PrinterBeginJob();
  EXPECT_TRUE(PrinterWrite("xyz"));
  PrinterEndJob();
  EXPECT_EQ(ReadFile("jobs.txt"), "abcdef\r\n|\nxyz|\n");
}

TEST_F(PrinterTest, SpoolerThatStopsReadingDoesNotEndTheProgram) {
  if (DeviceOpens()) GTEST_SKIP() << "/dev/lp0 opens here: the spooler is not used";
  FakeSpooler("#!/bin/sh\nexit 1\n");
  struct sigaction before {};
  sigaction(SIGPIPE, nullptr, &before);
  PrinterUseFile("");
  PrinterOpen();
  PrinterBeginJob();
  EXPECT_TRUE(PrinterWrite(std::string(1 << 20, 'x')));
  PrinterEndJob();  // a broken pipe here would have ended the test program
  struct sigaction after {};
  sigaction(SIGPIPE, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(PrinterTest, NoPrinterMeansNotReady) {
  if (DeviceOpens()) GTEST_SKIP() << "/dev/lp0 opens here";
  mkdir("empty", 0755);
  setenv("PATH", (dir_ + "/empty").c_str(), 1);
  PrinterUseFile("");
  PrinterOpen();
  PrinterBeginJob();
  EXPECT_FALSE(PrinterWrite("lost"));
  PrinterEndJob();
  // Pointing it at a file again works.
  PrinterUseFile(printer_);
  EXPECT_TRUE(PrinterWrite("found"));
  EXPECT_EQ(ReadFile(printer_), "found");
}

}  // namespace
