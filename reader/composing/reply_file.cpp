// The reply store: the reply file of 192-byte records (record 0 all zero,
// records 1..n the stored messages) and the names of the reply text files.
#include "reader/composing/reply_file.h"

#include <set>

#include "common/name_case.h"
#include "common/text_helpers.h"
#include "platform/dos_file.h"
#include "platform/run_time_error.h"
#include "reader/composing/reply_file_steps.h"
#include "reader/composing/reply_text.h"
#include "reader/console.h"
#include "reader/reader_state.h"

const char kRemoveReplyTemporary[] = "MESSINDX.$$$";

namespace {

DosFile g_reply_file;
bool g_suspended = false;
RemoveReplyStepHook g_step_hook = nullptr;

void Step(RemoveReplyStep step) {
  if (g_step_hook) g_step_hook(step);
}

// Z + NN + nn: the low bits of the user's zone, net and node in hex.
std::string AddressDigits() {
  return HexDigits(g_user.zone & 0x0F, 1) + HexDigits(g_user.net & 0xFF, 2) +
         HexDigits(g_user.node & 0xFF, 2);
}

std::string ZeroRecord() { return std::string(kReplyRecordSize, '\0'); }

// A store file that can stand as the reply file: whole records, at least
// record 0, and record 0 all zero.
bool IsCompleteStore(const std::string& path) {
  DosFile file;
  if (DosOpenRead(path, file) != 0) return false;
  uint64_t size = 0;
  std::string record0(kReplyRecordSize, '\0');
  size_t got = 0;
  bool complete = DosFileSize(file, size) == 0 && size >= kReplyRecordSize &&
                  size % kReplyRecordSize == 0 &&
                  DosRead(file, &record0[0], kReplyRecordSize, got) == 0 &&
                  got == kReplyRecordSize && record0 == ZeroRecord();
  DosClose(file);
  return complete;
}

// Creates a store holding only record 0.
void CreateEmptyStore(const std::string& path) {
  DosFile file;
  MustCreate(path, file, true);
  MustWrite(file, ZeroRecord());
  MustClose(file);
}

// Opens the reply file; a missing file is created, a file too short to hold
// record 0 gets it, so no message can ever land in record 0.
void OpenStore() {
  const std::string name = ReplyFileName();
  int error = DosOpenReadWrite(name, g_reply_file);
  if (error != 0) {
    // An existing store that will not open is never overwritten.
    if (DosFileExists(name)) RunTimeError(error, name);
    CreateEmptyStore(name);
    MustOpenReadWrite(name, g_reply_file);
  }
  if (MustFileSize(g_reply_file) < kReplyRecordSize) {
    MustSeek(g_reply_file, 0);
    MustWrite(g_reply_file, ZeroRecord());
  }
}

// Closes the reply file; a failure to close is a run-time error.
void CloseStore() {
  MustClose(g_reply_file);
  g_reply_file = DosFile();
}

void EnsureOpen() {
  if (!g_reply_file.IsOpen()) OpenStore();
}

// Opens the store again after a change that is complete on disk.  A
// failure is left to the next use of the store, which reports it: ending
// the run here would make the caller's work look undone (an imported
// message would be imported again at the next start).
void ReopenStore() {
  if (DosOpenReadWrite(ReplyFileName(), g_reply_file) != 0) g_reply_file = DosFile();
}

uint64_t RecordsInFile() {
  EnsureOpen();
  return MustFileSize(g_reply_file) / kReplyRecordSize;
}

// Ends the program after a failure while the new store was being built: the
// old reply file is untouched, the unfinished copy goes.  The report names
// the file that failed.
[[noreturn]] void AbandonRemoval(DosFile& source, DosFile& target, int error, std::string failed) {
  if (source.IsOpen()) DosClose(source);
  if (target.IsOpen()) DosClose(target);
  g_reply_file = DosFile();
  DosDelete(kRemoveReplyTemporary);
  DosOpenReadWrite(ReplyFileName(), g_reply_file);
  RunTimeError(error, failed);
}

// Writes every record of `source` into `target`, leaving out record
// `skip` and writing `insert` (when not empty) before record `insert_at`.
struct StoreChange {
  uint64_t skip = UINT64_MAX;
  uint64_t insert_at = UINT64_MAX;
  std::string insert;
};

void CopyStoreChanged(DosFile& source, DosFile& target, uint64_t records, const StoreChange& change) {
  std::string record(kReplyRecordSize, '\0');
  for (uint64_t r = 0; r <= records; ++r) {
    if (r == change.insert_at && !change.insert.empty()) {
      int error = DosWrite(target, change.insert.data(), kReplyRecordSize);
      if (error != 0) AbandonRemoval(source, target, error, target.path);
    }
    if (r == records) break;
    size_t got = 0;
    int error = DosRead(source, &record[0], kReplyRecordSize, got);
    if (error == 0 && got != kReplyRecordSize) error = kDosReadFault;
    if (error != 0) AbandonRemoval(source, target, error, source.path);
    if (r == change.skip) continue;
    error = DosWrite(target, record.data(), kReplyRecordSize);
    if (error != 0) AbandonRemoval(source, target, error, target.path);
    Step(RemoveReplyStep::kRecordCopied);
  }
}

// Puts the finished temporary store in place of the reply file.  A rename
// that will not replace an existing file is done as delete and rename; a
// stop between the two leaves the complete temporary, which OpenReplyFile
// takes back.
void PutStoreInPlace(const std::string& name) {
  if (DosRename(kRemoveReplyTemporary, name) == 0) return;
  int error = DosDelete(name);
  if (error != 0 && DosFileExists(name)) RunTimeError(error, name);
  Step(RemoveReplyStep::kOldStoreDeleted);
  MustRename(kRemoveReplyTemporary, name);
}

}  // namespace

std::string ReplyFileName() { return "M00" + AddressDigits() + ".VMB"; }

void OpenReplyFile() {
  ShutReplyFile();
  const std::string name = ReplyFileName();
  // A removal stopped after the old store was gone: its finished copy is
  // the store.
  if (!DosFileExists(name) && IsCompleteStore(kRemoveReplyTemporary)) {
    MustRename(kRemoveReplyTemporary, name);
  }
  OpenStore();
}

uint16_t ReplyCount() {
  uint64_t records = RecordsInFile();
  if (records <= 1) return 0;
  return records - 1 > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(records - 1);
}

ReplyRecord ReadReply(uint16_t k) {
  EnsureOpen();
  std::string bytes(kReplyRecordSize, '\0');
  MustSeek(g_reply_file, static_cast<uint64_t>(k) * kReplyRecordSize);
  MustReadExact(g_reply_file, &bytes[0], kReplyRecordSize);
  return DecodeReplyRecord(bytes);
}

void AppendReply(const ReplyRecord& record) {
  uint64_t records = RecordsInFile();
  MustSeek(g_reply_file, records * kReplyRecordSize);
  MustWrite(g_reply_file, EncodeReplyRecord(record));
  CloseStore();
  ReopenStore();
}

namespace {

// Replaces the store by a copy with `change` made, through the temporary
// store: a stop at any point leaves the old store or the whole new one.
void RewriteStore(uint64_t records, const StoreChange& change) {
  const std::string name = ReplyFileName();
  CloseStore();
  Step(RemoveReplyStep::kReplyFileClosed);
  DosDelete(kRemoveReplyTemporary);

  DosFile source, target;
  int error = DosOpenRead(name, source);
  if (error != 0) AbandonRemoval(source, target, error, name);
  error = DosCreate(kRemoveReplyTemporary, target, true);
  if (error != 0) AbandonRemoval(source, target, error, kRemoveReplyTemporary);
  Step(RemoveReplyStep::kTemporaryCreated);
  CopyStoreChanged(source, target, records, change);
  error = DosCommit(target);
  if (error == 0) error = DosClose(target);
  if (error != 0) AbandonRemoval(source, target, error, kRemoveReplyTemporary);
  DosClose(source);
  Step(RemoveReplyStep::kTemporaryComplete);

  PutStoreInPlace(name);
  Step(RemoveReplyStep::kRenamed);
  ReopenStore();
}

}  // namespace

void RemoveReply(uint16_t k) {
  const uint64_t records = RecordsInFile();
  if (k < 1 || k >= records) return;  // record 0 is never removed
  StoreChange change;
  change.skip = k;
  RewriteStore(records, change);
}

void InsertReply(uint16_t k, const ReplyRecord& record) {
  const uint64_t records = RecordsInFile();
  if (k < 1 || k >= records) {
    AppendReply(record);
    return;
  }
  StoreChange change;
  change.insert_at = k;
  change.insert = EncodeReplyRecord(record);
  RewriteStore(records, change);
}

std::string NewReplyTextName() {
  // A stem that a record names is taken even when its file is gone: a new
  // text under that name would become the old record's text as well.
  std::set<std::string> named;
  const uint16_t count = ReplyCount();
  // Names on disk are compared regardless of case.
  for (uint16_t k = 1; k <= count; ++k) named.insert(UpperCaseLetters(ReadReply(k).text_stem));
  for (uint16_t c = 1; c <= 255; ++c) {
    std::string stem = "M" + HexDigits(c, 2) + AddressDigits();
    const std::string name = ReplyTextPath(stem);
    if (named.count(stem) == 0 && !DosNameTaken(name) && !FileOpensForReading(name)) return stem;
  }
  return "";
}

void CloseReplyFile() {
  uint64_t records = RecordsInFile();
  CloseStore();
  if (records <= 1) MustDelete(ReplyFileName());
}

void SuspendReplyFile() {
  if (!g_reply_file.IsOpen()) return;
  DosClose(g_reply_file);
  g_reply_file = DosFile();
  g_suspended = true;
}

void ResumeReplyFile() {
  if (!g_suspended) return;
  g_suspended = false;
  DosOpenReadWrite(ReplyFileName(), g_reply_file);
}

void ShutReplyFile() {
  if (g_reply_file.IsOpen()) DosClose(g_reply_file);
  g_reply_file = DosFile();
  g_suspended = false;
}

bool ReplyFileIsOpen() { return g_reply_file.IsOpen(); }

void SetRemoveReplyStepHook(RemoveReplyStepHook hook) { g_step_hook = hook; }

void ResetReplyStore() {
  ShutReplyFile();
  g_step_hook = nullptr;
}
