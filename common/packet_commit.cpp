// The commit of a packet's files: the mark, its finishing, and the removal
// of an unfinished run's temporaries.
#include "common/packet_commit.h"

#include "platform/dos_file.h"
#include "platform/program_exit.h"

namespace {

// The mark: one file name a line, then this line, so that a mark cut short
// while it was written is no commit.
constexpr const char kMarkEnd[] = "END";
constexpr size_t kMarkMost = 4096;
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
    if (!IsPacketName(line)) return Mark::kIncomplete;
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
  for (const std::string& name : names) {
    // Gone already when an earlier finishing was stopped after it.
    const std::string temporary = folder + PacketTemporaryName(name);
    if (DosFileExists(temporary)) MustRename(temporary, folder + name);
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
  if (DosNameTaken(MarkPath(folder))) MustDelete(MarkPath(folder));
}
