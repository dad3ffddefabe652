// What every fuzz target shares: a private working directory emptied before
// each input, the input cut into option bytes, files and keys, the reader's
// tables and test devices set to a known start, and a check that aborts (so
// libFuzzer keeps the input) when a property of the result does not hold.
//
// Input layout: option bytes first (each target takes as many as it wants;
// 0 when the input is shorter), then the parts, separated by kPartSeparator.
// Missing parts are empty; the last part takes the rest of the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Between two parts of an input.
extern const char kPartSeparator[];  // "@@PART@@"
// In a keys part: the byte after this one is typed ahead (KeyWaiting sees it).
constexpr unsigned char kTypeAheadMark = 0xFF;

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size);
  // The next option byte, 0 when the input has ended.
  uint8_t Byte();
  uint16_t Word();  // two option bytes, low one first
  // Splits what is left into `count` parts.
  std::vector<std::string> Parts(size_t count);

 private:
  std::string bytes_;
  size_t next_ = 0;
};

// Builds an input from option bytes and parts (the seed maker uses it).
std::string JoinInput(const std::string& options, const std::vector<std::string>& parts);

// The working directory of this process (made on first use); removed when
// the process ends normally.
const std::string& FuzzDirectory();
// Enters the working directory and deletes every entry in it.
void ClearFuzzDirectory();
// Held for the run of one input: the working directory is the current one
// while it lives, and the directory the fuzzer started in (where it reads
// and writes its corpus) is current again when it goes.
class FuzzRun {
 public:
  FuzzRun();
  ~FuzzRun();
  FuzzRun(const FuzzRun&) = delete;
  FuzzRun& operator=(const FuzzRun&) = delete;
};
void WriteFuzzFile(const std::string& name, const std::string& bytes);
std::string ReadFuzzFile(const std::string& name);
bool FuzzFileExists(const std::string& name);
// Names of the regular files in the working directory.
std::vector<std::string> FuzzDirectoryNames();

// The start of every reader input (a FuzzRun held): scripted console with
// `keys` (see kTypeAheadMark), test clock, printer to a file,
// no injected faults, reader tables reset and settings at their defaults.
void BeginReaderInput(const std::string& keys);
// Queues keys from a keys part.  A "/" becomes "_": an answer typed at a
// file-name prompt then always names a file in the working directory.
void QueueFuzzKeys(const std::string& keys);

// Runs `body`; a ProgramExit (a planned stop, a run-time error, or the end
// of the scripted keys) ends it normally.  Returns the exit code, or -1 when
// the body returned.
int RunUntilExit(const std::function<void()>& body);

// Aborts with `what` when `condition` is false.
void FuzzCheck(bool condition, const char* what);
