// Base fixture for in-process tests: a fresh temporary directory as the
// current directory, a scripted console, a settable clock with an instant
// Delay, the printer pointed at a file, and the reader's tables reset.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <string>

#include "platform/clock.h"

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Keys for the scripted console (appended to the queue).
  void Keys(const std::string& keys);
  // Everything the program wrote to the console so far.
  const std::string& Output();
  void ClearOutput();
  // Runs `body`, catching the ProgramExit it may end with; returns its exit
  // code, or -1 when it returned normally.
  int RunCaught(const std::function<void()>& body);
  // One whole run of the reader in the test's directory (start-up, the
  // welcome screen, the menu, shut-down) with `keys`, the tables reset
  // first; returns what it wrote, and expects it to end with code 0.
  std::string RunReaderWithKeys(const std::string& keys);

  void SetClock(int year, int month, int day, int hour = 12, int minute = 0,
                int second = 0);

  void WriteFile(const std::string& name, const std::string& bytes);
  std::string ReadFile(const std::string& name);
  bool FileExists(const std::string& name);
  // Waits until a stand-in tool (editor, packer) has written its process
  // id and a line end to `name`; -1 when it has not within ten seconds.
  pid_t WaitForPid(const std::string& name);

  std::string dir_;       // the test's directory (current directory)
  std::string printer_;   // the file that stands for the printer
 private:
  std::string old_cwd_;
};

// The folder of real QWK packets (VEMBA_REALDATA_DIR); "" when absent.
std::string RealDataDir();
