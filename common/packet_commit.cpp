// The commit of a packet's files: the mark, its finishing, and the removal
// of an unfinished run's temporaries.
#include "common/packet_commit.h"

#include <cstdio>

#include "common/board_texts.h"
#include "platform/dir_search.h"
#include "platform/dos_file.h"
#include "platform/run_time_error.h"

namespace {

// The mark: one file name a line, then this line, so that a mark cut short
// while it was written is no commit.
constexpr const char kMarkEnd[] = "END";
constexpr size_t kMarkMost = 16384;
constexpr size_t kNameMost = 12;  // a DOS name, 8.3

std::string MarkPath(const std::string& folder) { return folder + kCommitMarkName; }

// A name the mark may list: a plain 8.3 name of a .KOB file, so that a
// damaged mark can never rename anything else.
bool IsPacketName(const std::string& name) {
  if (name.size() < 5 || name.size() > kNameMost) return false;
  if (name.find_first_of("/\\") != std::string::npos) return false;
  const std::string extension = name.substr(name.size() - 4);
  return extension == ".KOB" || extension == ".kob";
}

// "QTX" and five digits, ".$$$".
bool IsBoardTextTemporary(const std::string& name) {
  if (name.size() != 12 || name.compare(0, 3, "QTX") != 0 || name.compare(8, 4, ".$$$") != 0) return false;
  for (size_t k = 3; k < 8; ++k)
    if (name[k] < '0' || name[k] > '9') return false;
  return true;
}

// A board text's line of the mark: its name and its temporary's; false for
// any other line.
bool SplitTextEntry(const std::string& line, std::string& name, std::string& temporary) {
  const size_t blank = line.find(' ');
  if (blank == std::string::npos) return false;
  name = line.substr(0, blank);
  temporary = line.substr(blank + 1);
  return IsBoardTextName(name) && IsBoardTextTemporary(temporary);
}

constexpr const char kRemovalPrefix[] = "- ";
constexpr size_t kRemovalPrefixSize = sizeof kRemovalPrefix - 1;

// A removal's line of the mark: its packet file's name; false for any
// other line.
bool SplitRemovalEntry(const std::string& line, std::string& name) {
  if (line.compare(0, kRemovalPrefixSize, kRemovalPrefix) != 0) return false;
  name = line.substr(kRemovalPrefixSize);
  return IsPacketName(name);
}

// What a line of the mark does: renames a packet file from its temporary
// or a board text from its own, or (`temporary` "") removes a packet file.
bool MarkLine(const std::string& line, std::string& name, std::string& temporary) {
  temporary.clear();
  if (SplitRemovalEntry(line, name)) return true;
  if (IsPacketName(line)) {
    name = line;
    temporary = PacketTemporaryName(line);
    return true;
  }
  return SplitTextEntry(line, name, temporary);
}

enum class Mark { kAbsent, kIncomplete, kComplete };

// The mark of `folder` and the names it lists.  A mark that cannot be read
// ends the program with the run-time error report: its commit may be
// complete, and nothing is removed on a guess.
Mark ReadMark(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  const std::string path = MarkPath(folder);
  // Only a small regular file can be a mark; it is read no further.
  const EntryKind kind = DosEntryKind(path);
  if (kind == EntryKind::kNone) return Mark::kAbsent;
  if (kind != EntryKind::kFile) return Mark::kIncomplete;
  DosFile file;
  const int error = DosOpenRead(path, file);
  if (error == kDosFileNotFound) return Mark::kAbsent;
  if (error != 0) RunTimeError(error, path);
  if (DosOpenedKind(file) != EntryKind::kFile) {
    DosClose(file);
    return Mark::kIncomplete;
  }
  std::string bytes(kMarkMost + 1, '\0');
  size_t got = 0;
  const int read_error = DosRead(file, &bytes[0], bytes.size(), got);
  DosClose(file);
  if (read_error != 0) RunTimeError(read_error, path);
  bytes.resize(got);
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = bytes.substr(start, end - start);
    if (line == kMarkEnd) return end + 2 == bytes.size() ? Mark::kComplete : Mark::kIncomplete;
    std::string name, temporary;
    if (!MarkLine(line, name, temporary)) return Mark::kIncomplete;
    names.push_back(line);
  }
  return Mark::kIncomplete;
}

// Ends the program after a failure while the mark was written: a mark
// left behind could make a run that failed look done.
[[noreturn]] void AbandonMark(DosFile& file, const std::string& path, int error) {
  DosClose(file);
  DosDelete(path);
  RunTimeError(error, path);
}

}  // namespace

std::string BoardTextTemporaryName(size_t number) {
  char name[16];
  std::snprintf(name, sizeof name, "QTX%05zu.$$$", number % 100000);
  return name;
}

std::string BoardTextMarkEntry(const std::string& name, size_t number) {
  return name + " " + BoardTextTemporaryName(number);
}

std::string RemovalMarkEntry(const std::string& name) { return kRemovalPrefix + name; }

std::string PacketTemporaryName(const std::string& name) {
  const size_t dot = name.rfind('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + ".$$$";
}

void MarkPacketCommit(const std::string& folder, const std::vector<std::string>& names, bool flush) {
  std::string bytes;
  for (const std::string& name : names) bytes += name + "\r\n";
  bytes += std::string(kMarkEnd) + "\r\n";
  const std::string path = MarkPath(folder);
  DosFile file;
  if (int error = DosCreate(path, file)) AbandonMark(file, path, error);
  if (int error = DosWrite(file, bytes.data(), bytes.size())) AbandonMark(file, path, error);
  if (flush) {
    if (int error = DosCommit(file)) AbandonMark(file, path, error);
  }
  if (int error = DosClose(file)) AbandonMark(file, path, error);
}

bool FinishPacketCommit(const std::string& folder) {
  std::vector<std::string> names;
  if (ReadMark(folder, names) != Mark::kComplete) return false;
  for (const std::string& line : names) {
    std::string name, temporary;
    MarkLine(line, name, temporary);
    // Gone already when an earlier finishing was stopped after it.
    if (temporary.empty()) {
      if (DosFileExists(folder + name)) MustDelete(folder + name);
    } else if (DosFileExists(folder + temporary)) {
      MustRename(folder + temporary, folder + name);
    }
  }
  MustDelete(MarkPath(folder));
  return true;
}

bool PacketCommitMarked(const std::string& folder) {
  std::vector<std::string> names;
  return ReadMark(folder, names) == Mark::kComplete;
}

void RemoveUnmarkedFiles(const std::string& folder, const std::vector<std::string>& names) {
  std::vector<std::string> listed;
  const Mark mark = ReadMark(folder, listed);
  if (mark == Mark::kComplete) return;
  // Whatever entry holds a name, a link included (the files are created
  // anew, never written through a link left there).
  for (const std::string& name : names) {
    const std::string temporary = folder + PacketTemporaryName(name);
    if (DosNameTaken(temporary)) MustDelete(temporary);
  }
  for (const std::string& name : FindFiles(folder + "QTX?????.$$$"))
    if (IsBoardTextTemporary(name)) MustDelete(folder + name);
  if (DosNameTaken(MarkPath(folder))) MustDelete(MarkPath(folder));
}
