// Reading the prepared message back after the editor: its header lines
// checked, its text copied, the questions its area leaves open asked, and
// the reply stored.
#pragma once

#include <cstdint>
#include <string>

#include "reader/composing/composing_context.h"

// What became of an imported prepared message: stored as a new reply, or
// refused, `refusal` then naming why ("Unknown area", "No text in
// message", ...).
struct ImportOutcome {
  bool stored = false;
  std::string refusal;
};
// What a refused import does with the pending-import mark on disk: clears
// it, or keeps it for the caller (an edit of a stored reply) to clear once
// the reply is back.
enum class OnRefusal { kClearMark, kKeepMark };
// `reference` goes into the stored reply (see ReplyRecord).  An import left
// pending by an interrupted run has none.
ImportOutcome ImportPreparedMessage(const ComposingContext& run, uint32_t reference = 0,
                                    OnRefusal on_refusal = OnRefusal::kClearMark);
// Saves the reading state with the pending-import mark, runs the EDITOR
// command on the prepared message, and imports it when the editor started:
// how every composing command ends.  `reference`: the board's number of the
// message a QWK reply answers (0: none), kept with the stored reply.
void EditAndImport(const ComposingContext& run, uint32_t reference = 0);
