// Finding the QWK input (unpacked files or an archive) and holding an
// archive's members for the run.
#include "converter/qwk_input.h"

#include <map>
#include <vector>

#include "converter/converter_console.h"
#include "converter/converter_exit.h"
#include "converter/converter_state.h"
#include "converter/extended_headers.h"
#include "converter/qwk_archive.h"
#include "converter/qwk_files.h"
#include "converter/qwk_limits.h"
#include "platform/dir_search.h"
#include "platform/dos_file.h"
#include "platform/file_map.h"
#include "platform/heap_reuse.h"
#include "platform/program_exit.h"

namespace {

struct QwkInput {
  bool archive = false;
  std::string path;
  std::map<std::string, std::string> members;
  // The messages HEADERS.DAT marks as UTF-8, found as soon as it is read.
  std::vector<uint64_t> utf8_offsets;
};

QwkInput g_input;

// The newest .QWK file (any case) of the folder `prefix`; "" when none.
std::string NewestArchiveIn(const std::string& prefix) {
  std::string newest;
  FileStamp newest_stamp;
  for (const std::string& name : FindFiles(prefix + "*.QWK")) {
    const FileStamp stamp = DosFileStamp(prefix + name);
    if (!stamp.exists) continue;
    if (newest.empty() || stamp.seconds > newest_stamp.seconds ||
        (stamp.seconds == newest_stamp.seconds && stamp.nanoseconds > newest_stamp.nanoseconds)) {
      newest = name;
      newest_stamp = stamp;
    }
  }
  return newest.empty() ? "" : prefix + newest;
}

void ReadArchive(const std::string& path) {
  DosFile file;
  int error = DosOpenRead(path, file);
  if (error != 0) RunTimeError(error, path);
  FileMap bytes;
  error = DosMapFile(file, bytes);
  if (error != 0) {
    DosClose(file);
    RunTimeError(error, path);
  }
  // Its UTF-8 messages are all the converter takes from HEADERS.DAT: they
  // are found as soon as it is read, and its memory then takes MESSAGES.DAT.
  const auto ready = [](const std::string& name, std::string& member) {
    if (name != "HEADERS.DAT") return;
    g_input.utf8_offsets = Utf8MessageOffsets(member);
    std::string().swap(member);
  };
  const ArchiveRead read = ReadArchiveMembers(bytes.data, bytes.size, {"CONTROL.DAT", "HEADERS.DAT", "MESSAGES.DAT"},
                                              kMostArchiveMemberSize, g_input.members, ready);
  const bool cut = FileMapWasCut(bytes);
  DosUnmapFile(bytes);
  MustClose(file);
  if (cut) RunTimeError(kDosReadFault, path);
  if (read == ArchiveRead::kDamaged) StopConverter("Damaged QWK archive: " + path);
  if (read == ArchiveRead::kTooLarge) StopConverter("QWK archive too large for memory: " + path);
  for (const char* needed : {"CONTROL.DAT", "MESSAGES.DAT"}) {
    if (g_input.members.count(needed) == 0) StopConverter(std::string("No ") + needed + " in " + path);
  }
  g_input.members.erase("HEADERS.DAT");
}

}  // namespace

void OpenQwkInput() {
  ResetQwkInput();
  const std::string& in = g_converter_settings.qwk_in;
  // A folder prefix or an archive; a FIFO or a device is neither.
  const EntryKind kind = in.empty() ? EntryKind::kDirectory : DosEntryKind(in);
  if (kind == EntryKind::kFifo || kind == EntryKind::kDevice || kind == EntryKind::kOther) {
    StopConverter("QWKIN is " + std::string(EntryKindText(kind)) + ", not a QWK packet: " + in);
  }
  std::string archive;
  if (!in.empty() && DosFileExists(in)) {
    archive = in;
  } else if (!DosFileExists(g_converter_files.control)) {
    archive = NewestArchiveIn(in);
  }
  if (archive.empty()) return;  // the unpacked files, as ever
  g_input.archive = true;
  g_input.path = archive;
  // The members' compressed bytes, HEADERS.DAT and the conversion's texts
  // follow one another in the same pages.
  ReuseFreedLargeBlocks();
  ConverterWriteLine("Packet  :  " + archive);
  ReadArchive(archive);
}

bool QwkInputIsArchive() { return g_input.archive; }

const std::string& QwkArchivePath() { return g_input.path; }

const std::string* QwkArchiveMember(const std::string& name) {
  auto found = g_input.members.find(name);
  return found == g_input.members.end() ? nullptr : &found->second;
}

const std::vector<uint64_t>& QwkArchiveUtf8Messages() { return g_input.utf8_offsets; }

void ResetQwkInput() { g_input = QwkInput{}; }
