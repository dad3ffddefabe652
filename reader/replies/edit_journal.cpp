// The journal that keeps a stored reply's old form while it is edited, and
// settling the edit from it.
#include "reader/replies/edit_journal.h"

#include <strings.h>

#include "common/kob_format.h"
#include "platform/dos_file.h"
#include "platform/program_exit.h"
#include "platform/run_time_error.h"
#include "reader/composing/composing_context.h"
#include "reader/composing/reply_text.h"
#include "reader/console.h"
#include "reader/reading_state.h"

const char kEditBackup[] = "MESSEDIT.$$$";

namespace {

// The record as the store holds it, then the reply's number (16 bits).
const char kJournalName[] = "MESSEDIT.REC";
constexpr size_t kJournalSize = kReplyRecordSize + 2;

bool SameStem(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The number of the record that names `stem`, 0 when none does.
uint16_t RecordNaming(const std::string& stem) {
  uint16_t found = 0;
  for (uint16_t k = 1, count = ReplyCount(); k <= count && found == 0; ++k) {
    if (SameStem(ReadReply(k).text_stem, stem)) found = k;
  }
  return found;
}

}  // namespace

void WriteEditJournal(const EditJournal& journal) {
  std::string bytes = EncodeReplyRecord(journal.record) + std::string(2, '\0');
  PutWord(bytes, kReplyRecordSize, journal.number);
  DosFile file;
  // Private: the record names the user's private mail too.
  MustCreate(kJournalName, file, true);
  MustWrite(file, bytes);
  int error = DosCommit(file);
  if (error != 0) {
    DosClose(file);
    DosDelete(kJournalName);
    RunTimeError(error, kJournalName);
  }
  MustClose(file);
}

bool ReadEditJournal(EditJournal& journal) {
  std::string bytes;
  if (DosReadWholeFile(kJournalName, bytes) != 0 || bytes.size() != kJournalSize) return false;
  journal.record = DecodeReplyRecord(bytes.substr(0, kReplyRecordSize));
  journal.number = GetWord(bytes, kReplyRecordSize);
  return journal.number >= 1 && !journal.record.text_stem.empty();
}

void DropEditJournal() {
  if (DosFileExists(kJournalName)) DosDelete(kJournalName);
}

OldRecord WhereOldRecordIs(const EditJournal& journal) {
  return RecordNaming(journal.record.text_stem) != 0 ? OldRecord::kStillStored
                                                      : OldRecord::kTakenOut;
}

void SettleEdit(const EditJournal& journal, OldRecord old_record, const ImportOutcome& outcome) {
  const std::string text_path = ReplyTextPath(journal.record.text_stem);
  const bool kept_aside = DosFileExists(kEditBackup);
  if (outcome.stored) {
    if (old_record == OldRecord::kStillStored) {
      // Stopped before the reply left the store: it goes now, once.
      RemoveReply(RecordNaming(journal.record.text_stem));
      DosDelete(text_path);
    } else if (kept_aside) {
      DosDelete(kEditBackup);
    } else if (RecordNaming(journal.record.text_stem) == 0) {
      DosDelete(text_path);
    }
    DropEditJournal();
    return;
  }
  if (old_record == OldRecord::kTakenOut) {
    if (kept_aside) MustRename(kEditBackup, text_path);
    InsertReply(journal.number, journal.record);
  }
  // The import kept the pending mark: until the reply is back, a stop
  // leaves the next start the edit to settle again.
  WriteReadingState(ImportMark::kNone);
  DropEditJournal();
  WriteLine("The reply was not changed: " + outcome.refusal);
  Delay(1000);
}

void ImportPendingMessage() {
  EditJournal journal;
  if (!ReadEditJournal(journal)) {
    ImportPreparedMessage(CurrentComposingContext());
    return;
  }
  const OldRecord old_record = WhereOldRecordIs(journal);
  const ImportOutcome outcome =
      ImportPreparedMessage(CurrentComposingContext(), journal.record.reference, OnRefusal::kKeepMark);
  SettleEdit(journal, old_record, outcome);
}
