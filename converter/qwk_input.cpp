// Finding the QWK input (unpacked files or an archive) and holding an
// archive's members for the run.
#include "converter/qwk_input.h"

#include <map>
#include <utility>
#include <vector>

#include "common/kob_mail_index.h"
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
#include "platform/run_time_error.h"

namespace {

// Bytes of MESSAGES.DAT the first reading walks between two givings back.
constexpr size_t kWalkPiece = 1024 * 1024;
// A MESSAGES.DAT that says it holds no more than this is read whole, in one
// inflating instead of two (for the packets of a few megabytes most boards
// send, the second costs more than the memory it saves).
constexpr uint64_t kMostHeldMessagesSize = uint64_t{8} << 20;
uint64_t g_most_held_messages_size = kMostHeldMessagesSize;

struct QwkInput {
  bool archive = false;
  std::string path;
  DosFile file;
  FileMap bytes;
  QwkArchive zip;
  std::map<std::string, std::string> members;
  // What HEADERS.DAT tells, found as soon as it is read.
  ExtendedHeaders headers;
  std::vector<BoardMessage> board;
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

uint64_t LimitOf(const std::string& name) {
  if (name == "CONTROL.DAT") return kMostControlDatSize;
  if (name == "HEADERS.DAT") return kMostHeadersDatSize;
  return kMostMessagesDatSize;
}

// Ends the run with the line that says why the member `name` cannot be read.
[[noreturn]] void StopOnMember(ArchiveRead read, const std::string& name) {
  const std::string& path = g_input.path;
  switch (read) {
    case ArchiveRead::kTooLarge:
      StopConverter(TooLargeLine(path, name.c_str(), LimitOf(name)));
    case ArchiveRead::kNoMemory:
      StopConverter("QWK archive too large for memory: " + path);
    case ArchiveRead::kEncrypted:
      StopConverter(name + " is encrypted in QWK archive " + path);
    case ArchiveRead::kUnknownMethod:
      StopConverter(name + " is compressed by a method vembqwk does not know in QWK archive " + path);
    case ArchiveRead::kDuplicate:
      StopConverter("Two members named " + name + " in QWK archive " + path);
    default:
      StopConverter("Damaged QWK archive: " + path);
  }
}

// Reads the wanted members: CONTROL.DAT kept, what HEADERS.DAT tells
// found and its bytes let go, MESSAGES.DAT inflated once through to check
// it whole, its headers walked on the way.  `failed` names the member that
// could not be read.
ArchiveRead ReadMembers(std::string& failed) {
  for (const char* name : {"CONTROL.DAT", "HEADERS.DAT"}) {
    std::string bytes;
    const ArchiveRead read = ReadArchiveMember(g_input.zip, name, LimitOf(name), bytes);
    if (read == ArchiveRead::kMissing) continue;
    failed = name;
    if (read != ArchiveRead::kOk) return read;
    if (failed == "HEADERS.DAT") {
      g_input.headers = ReadExtendedHeaders(bytes);
    } else {
      g_input.members[name].swap(bytes);
    }
  }
  failed = "MESSAGES.DAT";
  MemberStream stream;
  const ArchiveRead read = OpenMemberStream(g_input.zip, failed, kMostMessagesDatSize, stream);
  if (read != ArchiveRead::kOk) return read == ArchiveRead::kMissing ? ArchiveRead::kOk : read;
  if (MemberStreamSize(stream) <= g_most_held_messages_size) {
    return ReadArchiveMember(g_input.zip, failed, g_most_held_messages_size, g_input.members[failed]);
  }
  MessageBytes bytes;
  bytes.stream = &stream;
  std::string fault;
  g_input.board = BoardMessages(bytes, kIndexMaxRecords, kWalkPiece, fault);
  // A faulty message ends the conversion there, whatever follows it.
  if (fault.empty() || bytes.failure != ArchiveRead::kOk) ReadToEnd(bytes);
  return bytes.failure;
}

// Closes the archive, once nothing more is read from it.
void LetArchiveGo() {
  CloseQwkArchive(g_input.zip);
  DosUnmapFile(g_input.bytes);
  MustClose(g_input.file);
}

void ReadArchive() {
  const std::string& path = g_input.path;
  int error = DosOpenRead(path, g_input.file);
  if (error != 0) RunTimeError(error, path);
  error = DosMapFile(g_input.file, g_input.bytes);
  if (error != 0) RunTimeError(error, path);
  std::string failed;
  ArchiveRead read = OpenQwkArchive(g_input.bytes, g_input.zip);
  if (read == ArchiveRead::kOk) read = ReadMembers(failed);
  const bool cut = FileMapWasCut(g_input.bytes);
  // A MESSAGES.DAT too large to hold is read again as it is converted.
  const bool streamed = read == ArchiveRead::kOk && !cut && g_input.members.count("MESSAGES.DAT") == 0 &&
                        FindArchiveMember(g_input.zip, "MESSAGES.DAT") == ArchiveRead::kOk;
  std::string missing;
  for (const char* needed : {"MESSAGES.DAT", "CONTROL.DAT"}) {
    if (FindArchiveMember(g_input.zip, needed) == ArchiveRead::kMissing) missing = needed;
  }
  if (!streamed) LetArchiveGo();
  if (cut) RunTimeError(kDosReadFault, path);
  if (read != ArchiveRead::kOk) StopOnMember(read, failed);
  if (!missing.empty()) StopConverter("No " + missing + " in " + path);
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
  ReadArchive();
}

bool QwkInputIsArchive() { return g_input.archive; }

const std::string& QwkArchivePath() { return g_input.path; }

const std::string* QwkArchiveMember(const std::string& name) {
  auto found = g_input.members.find(name);
  return found == g_input.members.end() ? nullptr : &found->second;
}

const ExtendedHeaders& QwkArchiveHeaders() { return g_input.headers; }

std::vector<BoardMessage> TakeQwkArchiveBoardMessages() { return std::move(g_input.board); }

void OpenQwkArchiveMessages(MemberStream& stream, MessageBytes& bytes, uint64_t& size) {
  // It was read whole and its CRC checked a moment ago; the bytes read now
  // are those of the same map, as the unpacked road's are read once.
  const ArchiveRead read = OpenMemberStream(g_input.zip, "MESSAGES.DAT", kMostMessagesDatSize, stream, false);
  if (read != ArchiveRead::kOk) StopOnMember(read, "MESSAGES.DAT");
  bytes.stream = &stream;
  size = MemberStreamSize(stream);
}

void EndQwkArchiveMessages(const MessageBytes& bytes) {
  const bool cut = FileMapWasCut(g_input.bytes);
  LetArchiveGo();
  if (cut) RunTimeError(kDosReadFault, g_input.path);
  if (bytes.failure != ArchiveRead::kOk) StopOnMember(bytes.failure, "MESSAGES.DAT");
}

void ResetQwkInput() {
  CloseQwkArchive(g_input.zip);
  DosUnmapFile(g_input.bytes);
  if (g_input.file.IsOpen()) DosClose(g_input.file);
  g_input.file = DosFile{};
  g_input.archive = false;
  g_input.path.clear();
  g_input.members.clear();
  g_input.headers = ExtendedHeaders{};
  g_input.board.clear();
}

void SetHeldMessagesSize(uint64_t most) { g_most_held_messages_size = most > 0 ? most : kMostHeldMessagesSize; }
