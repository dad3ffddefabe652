// An edit of a stored reply under way.  From before the reply leaves the
// store until its edited form is stored, the reply as it was (its record
// and its place) is kept on disk, so that an import that refuses the edit
// puts it back, also when that import runs at the next start because the
// reader was stopped while the editor had the reply.
#pragma once

#include <cstdint>
#include <string>

#include "reader/composing/prepared_import.h"
#include "reader/composing/reply_file.h"

// While the editor has an edited reply, its text waits under this name.
extern const char kEditBackup[];

struct EditJournal {
  uint16_t number = 0;  // the reply's place in the store
  ReplyRecord record;   // the reply as it was
};

// Writes the journal (flushed to disk); a failure ends the run before the
// reply has left the store.
void WriteEditJournal(const EditJournal& journal);
// False when there is none, or only an unfinished one.
bool ReadEditJournal(EditJournal& journal);
void DropEditJournal();

// Where the edited reply's old record was when the import began: taken out
// of the store for the edit, or still in it (a run stopped before the
// reply left the store).
enum class OldRecord { kTakenOut, kStillStored };
// kStillStored when a record of the store names the journal's reply text.
OldRecord WhereOldRecordIs(const EditJournal& journal);

// Settles an edit once its import has run: a stored edit replaces the
// reply (its old record, when still in the store, and its old text go); a
// refused one puts the reply back as it was, in its place, and one line
// says so.  `old_record` is where it was before the import.  The journal
// is dropped.
void SettleEdit(const EditJournal& journal, OldRecord old_record, const ImportOutcome& outcome);

// The import of start-up: a prepared message left by a stopped run, and,
// when it was an edit of a stored reply, that edit settled.
void ImportPendingMessage();
