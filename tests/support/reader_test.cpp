/*
 * Puts the process-wide console, clock, printer and reader state into a known condition around
 * each test, inside a temporary directory that is removed afterwards. Tests queue keys, run code
 * through RunCaught, which turns a ProgramExit into a plain result, and then read the captured
 * console. Because that state is shared by the process, SetUp and TearDown both reset the reader
 * tables, reply store, faults and codeset.
 */
#include "tests/support/reader_test.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/console_device.h"
#include "platform/dos_file.h"
#include "platform/locale_charset.h"
#include "platform/printer.h"
#include "platform/program_exit.h"
#include "platform/table_heap.h"
#include "reader/composing/reply_file_steps.h"
#include "reader/menu/startup.h"
#include "reader/reader_reset.h"
#include "reader/reader_state.h"

void ReaderTest::SetUp() {
  char cwd[4096];
  old_cwd_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
  char tmpl[] = "/tmp/vemba-test-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so tmpl has to be a writable array.
  char* made = mkdtemp(tmpl);
  ASSERT_NE(made, nullptr);
  dir_ = made;
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  ConsoleUseScript("");
  SetClock(1996, 3, 5, 14, 7, 9);
  ResetSleptMilliseconds();
  // An absolute path, so it still holds if a test changes directory.
  printer_ = dir_ + "/.printer";
  PrinterUseFile(printer_);
  ClearFaults();
  ResetReaderState();
  ResetReplyStore();
  SetTerminalCodesetForTests("IBM437");  // CP 437 both ways; a test that wants UTF-8 says so
}

void ReaderTest::TearDown() {
  ResetReaderState();
  ResetReplyStore();
  ClearFaults();
  SetTerminalCodesetForTests("IBM437");
  PrinterUseFile("");
  // Leaves the directory before it is deleted, so the next test does not start in one that is
  // gone.
  if (chdir(old_cwd_.c_str()) != 0) perror("chdir");
  std::string command = "rm -rf '" + dir_ + "'";
  if (system(command.c_str()) != 0) perror("rm");
}

void ReaderTest::Keys(const std::string& keys) { ScriptKeys(keys); }

const std::string& ReaderTest::Output() {
  ConsoleFlush();
  return ConsoleCapture();
}

void ReaderTest::ClearOutput() {
  ConsoleFlush();
  ConsoleCapture().clear();
}

std::string ReaderTest::RunReaderWithKeys(const std::string& keys) {
  ResetReaderState();
  ClearOutput();
  Keys(keys);
  // A session that returns without ProgramExit gives -1 and fails here too.
  EXPECT_EQ(RunCaught([] { RunReaderSession(); }), 0);
  return Output();
}

int ReaderTest::RunCaught(const std::function<void()>& body) {
  // Other exceptions pass through to the test framework.
  try {
    body();
  } catch (const ProgramExit& e) {
    ConsoleFlush();
    return e.code;
  }
  ConsoleFlush();
  return -1;
}

void ReaderTest::SetClock(int year, int month, int day, int hour, int minute, int second) {
  // Day of the week by Zeller's rule (0 = Sunday).
  int y = year, m = month;
  // The rule counts January and February as months 13 and 14 of the year before.
  if (m < 3) { m += 12; y -= 1; }
  int k = y % 100, j = y / 100;
  // For 5 March 1996, k is 96 and j is 19: 5 + 10 + 96 + 24 + 4 + 95 = 234, and 234 % 7 = 3,
  // Tuesday. The shift below makes that (3 + 6) % 7 = 2, counted from Sunday.
  int h = (day + 13 * (m + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;  // 0 = Saturday
  LocalTime t{};
  t.year = static_cast<uint16_t>(year);
  t.month = static_cast<uint16_t>(month);
  t.day = static_cast<uint16_t>(day);
  t.weekday = static_cast<uint16_t>((h + 6) % 7);
  t.hour = static_cast<uint16_t>(hour);
  t.minute = static_cast<uint16_t>(minute);
  t.second = static_cast<uint16_t>(second);
  t.hundredth = 0;
  SetTestClock(t);
}

void ReaderTest::WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary);
  out << bytes;
  ASSERT_TRUE(out.good()) << name;
}

// A missing file reads as "", which lets WaitForPid poll before the file exists.
std::string ReaderTest::ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool ReaderTest::FileExists(const std::string& name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0;
}

pid_t ReaderTest::WaitForPid(const std::string& name) {
  for (int i = 0; i < 200; ++i) {
    const std::string text = ReadFile(name);
    // The line end marks the number as complete; without it, "12" of "1234" could be taken for the
    // id.
    if (!text.empty() && text.back() == '\n') return static_cast<pid_t>(std::stol(text));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

std::string RealDataDir() {
  struct stat st;
  const std::string dir = VEMBA_REALDATA_DIR;
  if (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return dir;
  return "";
}
