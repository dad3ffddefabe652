// Opening the unpacked QWK files: regular files only, each within its limit.
#include "converter/qwk_files.h"

#include "converter/converter_exit.h"
#include "platform/run_time_error.h"

namespace {

std::string SizeText(uint64_t bytes) {
  if (bytes >= (uint64_t{1} << 30)) return std::to_string(bytes >> 30) + " GiB";
  return std::to_string(bytes >> 20) + " MiB";
}

[[noreturn]] void RefuseOpened(DosFile& file, const std::string& line) {
  DosClose(file);
  StopConverter(line);
}

std::string NotAFileLine(const std::string& path, EntryKind kind) {
  return path + " is " + EntryKindText(kind) + ", not a file";
}

}  // namespace

std::string TooLargeLine(const std::string& path, const char* name, uint64_t limit) {
  return path + " is too large: a QWK packet's " + name + " holds at most " + SizeText(limit);
}

const char* EntryKindText(EntryKind kind) {
  switch (kind) {
    case EntryKind::kNone: return "missing";
    case EntryKind::kFile: return "a file";
    case EntryKind::kDirectory: return "a directory";
    case EntryKind::kFifo: return "a FIFO";
    case EntryKind::kDevice: return "a device";
    case EntryKind::kOther: return "a socket";
  }
  return "";
}

int OpenQwkFile(const std::string& path, const char* name, uint64_t limit, DosFile& file, uint64_t& size) {
  // Looked at before the open as well: opening a device can have effects
  // of its own, and a FIFO could keep the reading waiting.
  const EntryKind before = DosEntryKind(path);
  if (before == EntryKind::kFifo || before == EntryKind::kDevice || before == EntryKind::kOther) {
    StopConverter(NotAFileLine(path, before));
  }
  if (int error = DosOpenRead(path, file)) return error;
  const EntryKind kind = DosOpenedKind(file);
  if (kind != EntryKind::kFile) RefuseOpened(file, NotAFileLine(path, kind));
  if (int error = DosFileSize(file, size)) {
    DosClose(file);
    RunTimeError(error, path);
  }
  if (size > limit) RefuseOpened(file, TooLargeLine(path, name, limit));
  return 0;
}

int ReadQwkFile(const std::string& path, const char* name, uint64_t limit, std::string& bytes) {
  bytes.clear();
  DosFile file;
  uint64_t size = 0;
  if (int error = OpenQwkFile(path, name, limit, file, size)) return error;
  // What it holds when opened: should it grow meanwhile, no further.
  bytes.resize(static_cast<size_t>(size));
  size_t got = 0;
  const int error = size == 0 ? 0 : DosRead(file, &bytes[0], bytes.size(), got);
  DosClose(file);
  if (error != 0) RunTimeError(error, path);
  bytes.resize(got);
  return 0;
}
