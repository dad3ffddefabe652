/*
 * Gives the targets their input, their surroundings and their checks. Input bytes are cut into
 * options and parts, files live in one temporary directory per process that is emptied for each
 * FuzzRun, and the console keys and the clock are scripted or fixed. The file helpers work
 * relative to the working directory, so a FuzzRun must be alive while they are used. Reader code
 * runs inside RunUntilExit, which turns a program exit into a return value, and a failed FuzzCheck
 * aborts the process.
 */
#include "fuzz/fuzz_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/clock.h"
#include "platform/console_device.h"
#include "platform/dos_file.h"
#include "platform/printer.h"
#include "platform/program_exit.h"
#include "reader/composing/reply_file_steps.h"
#include "reader/reader_reset.h"
#include "reader/reader_state.h"
#include "reader/settings.h"

const char kPartSeparator[] = "@@PART@@";

FuzzInput::FuzzInput(const uint8_t* data, size_t size)
    : bytes_(reinterpret_cast<const char*>(data), size) {}

// Past the end each read gives 0, so a short input means options of zero, not an error.
uint8_t FuzzInput::Byte() {
  if (next_ >= bytes_.size()) return 0;
  return static_cast<uint8_t>(bytes_[next_++]);
}

uint16_t FuzzInput::Word() {
  uint16_t low = Byte();
  return static_cast<uint16_t>(low | (Byte() << 8));
}

// Gives exactly `count` parts: missing ones are empty, and the last keeps further separators as
// data. With count 2, "a@@PART@@b@@PART@@c" gives "a" and "b@@PART@@c". The whole input is then
// used up, so option bytes must be read first.
std::vector<std::string> FuzzInput::Parts(size_t count) {
  std::vector<std::string> parts;
  const std::string separator = kPartSeparator;
  size_t at = std::min(next_, bytes_.size());
  for (size_t k = 0; k + 1 < count; ++k) {
    size_t end = bytes_.find(separator, at);
    if (end == std::string::npos) {
      parts.push_back(bytes_.substr(at));
      at = bytes_.size();
    } else {
      parts.push_back(bytes_.substr(at, end - at));
      at = end + separator.size();
    }
  }
  if (count > 0) parts.push_back(bytes_.substr(at));
  next_ = bytes_.size();
  return parts;
}

std::string JoinInput(const std::string& options, const std::vector<std::string>& parts) {
  std::string input = options;
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k > 0) input += kPartSeparator;
    input += parts[k];
  }
  return input;
}

namespace {

// Never freed, so that the path is still there for the exit handler.
std::string* g_directory = nullptr;
int g_start_directory = -1;  // the directory the process started in

void RemoveEntries(const std::string& dir) {
  DIR* listing = opendir(dir.c_str());
  if (!listing) return;
  while (dirent* entry = readdir(listing)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string path = dir + "/" + name;
    struct stat st;
    // lstat does not follow links: a link to a directory is itself unlinked, and what it points to
    // is left alone.
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      RemoveEntries(path);
      rmdir(path.c_str());
    } else {
      unlink(path.c_str());
    }
  }
  closedir(listing);
}

void RemoveDirectoryAtExit() {
  if (!g_directory) return;
  if (chdir("/") != 0) return;
  RemoveEntries(*g_directory);
  rmdir(g_directory->c_str());
}

// TMPDIR when set (the run scripts point it at a memory file system), else
// /dev/shm when it is there, else /tmp.
std::string TemporaryBase() {
  const char* tmpdir = getenv("TMPDIR");
  if (tmpdir && *tmpdir) return tmpdir;
  struct stat st;
  if (stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && access("/dev/shm", W_OK) == 0)
    return "/dev/shm";
  return "/tmp";
}

}  // namespace

const std::string& FuzzDirectory() {
  if (!g_directory) {
    std::string pattern = TemporaryBase() + "/vemba-fuzz-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable, terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // Opened before the first chdir, because the FuzzRun destructor returns through it.
    g_start_directory = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (g_start_directory < 0 || !mkdtemp(name.data())) {
      perror("fuzz working directory");
      abort();
    }
    g_directory = new std::string(name.data());
    atexit(RemoveDirectoryAtExit);
  }
  return *g_directory;
}

void ClearFuzzDirectory() {
  const std::string& dir = FuzzDirectory();
  // Gone only when the run scripts were stopped by removing it.
  FuzzCheck(chdir(dir.c_str()) == 0, "working directory still there");
  RemoveEntries(dir);
}

FuzzRun::FuzzRun() { ClearFuzzDirectory(); }

// With VEMBA_FUZZ_SHOW set (when a kept input is run again by hand), what
// the reader wrote to its console goes to standard error.
FuzzRun::~FuzzRun() {
  if (getenv("VEMBA_FUZZ_SHOW")) {
    ConsoleFlush();
    const std::string& shown = ConsoleCapture();
    fprintf(stderr, "--- console ---\n");
    fwrite(shown.data(), 1, shown.size(), stderr);
    fprintf(stderr, "\n--- end ---\n");
  }
  // Back to the start directory, so that relative paths given to the fuzzer, such as its corpus,
  // still resolve.
  if (fchdir(g_start_directory) != 0) abort();
}

void WriteFuzzFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FuzzCheck(out.good(), "fixture file written");
}

// A missing file reads as empty; FuzzFileExists tells the two apart.
std::string ReadFuzzFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool FuzzFileExists(const std::string& name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0;
}

std::vector<std::string> FuzzDirectoryNames() {
  std::vector<std::string> names;
  DIR* listing = opendir(FuzzDirectory().c_str());
  if (!listing) return names;
  while (dirent* entry = readdir(listing)) {
    std::string name = entry->d_name;
    struct stat st;
    if (stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
  }
  closedir(listing);
  return names;
}

// A mark turns the key after it into type-ahead; a mark that is the last byte is queued as a plain
// key. A slash becomes an underscore in both cases, so typed file names carry no slash.
void QueueFuzzKeys(const std::string& keys) {
  for (size_t k = 0; k < keys.size(); ++k) {
    char key = keys[k] == '/' ? '_' : keys[k];
    bool ahead = static_cast<unsigned char>(keys[k]) == kTypeAheadMark && k + 1 < keys.size();
    if (ahead) {
      ++k;
      key = keys[k] == '/' ? '_' : keys[k];
      ScriptTypeAhead(std::string(1, key));
    } else {
      ScriptKeys(std::string(1, key));
    }
  }
}

// Targets change g_settings after this call, since it ends by setting the defaults. The clock is
// fixed so that an input sees the same date and time in each run.
void BeginReaderInput(const std::string& keys) {
  ConsoleUseScript("");
  QueueFuzzKeys(keys);
  LocalTime t{};
  t.year = 1996;
  t.month = 3;
  t.day = 5;
  t.weekday = 2;
  t.hour = 14;
  t.minute = 7;
  t.second = 9;
  SetTestClock(t);
  ResetSleptMilliseconds();
  PrinterUseFile(FuzzDirectory() + "/.printer");
  ClearFaults();
  ResetReaderState();
  ResetReplyStore();
  SetDefaultSettings(g_settings);
}

// A result of -1 means the body returned by itself; a ProgramExit gives its own code. Callers
// therefore test for -1 when no stop is allowed, and for <= 0 when exit code 0 is fine too. Other
// exceptions pass through.
int RunUntilExit(const std::function<void()>& body) {
  try {
    body();
  } catch (const ProgramExit& e) {
    ConsoleFlush();
    return e.code;
  }
  ConsoleFlush();
  return -1;
}

void FuzzCheck(bool condition, const char* what) {
  if (condition) return;
  // Through the sanitizer's report channel, which stays open when the run
  // scripts close the target's own standard error.
  std::string text = std::string("fuzz check failed: ") + what;
  __sanitizer_report_error_summary(text.c_str());
  abort();
}
