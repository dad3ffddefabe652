// Test seam of the reply file: RemoveReply reports each of its steps, so a
// test can stop the program at any of them the way a kill would.
#pragma once

enum class RemoveReplyStep {
  kReplyFileClosed,      // the reply file is closed
  kTemporaryCreated,     // MESSINDX.$$$ exists, empty
  kRecordCopied,         // one more record is in MESSINDX.$$$
  kTemporaryComplete,    // MESSINDX.$$$ holds the new store, flushed and closed
  kOldStoreDeleted,      // only when the rename could not replace the old file
  kRenamed,              // the new store is in place, not yet reopened
};

using RemoveReplyStepHook = void (*)(RemoveReplyStep step);
// nullptr turns the hook off.
void SetRemoveReplyStepHook(RemoveReplyStepHook hook);

// The temporary name under which RemoveReply builds the new store.
extern const char kRemoveReplyTemporary[];

// Puts the reply store back to its start-of-run state (file closed, step
// hook off); called at each start-up beside ResetReaderState.
void ResetReplyStore();
