// Reading the prepared message back after the editor: its header lines
// checked, its text copied, the questions its area leaves open asked, and
// the reply stored.
#pragma once

#include <cstdint>
#include <string>

// What became of an imported prepared message: stored as a new reply, or
// refused, `refusal` then naming why ("Unknown area", "No text in
// message", ...).
struct ImportOutcome {
  bool stored = false;
  std::string refusal;
};
// `reference` goes into the stored reply (see ReplyRecord).  An import left
// pending by an interrupted run has none.  With `refusal_keeps_mark` a
// refused message keeps the pending mark on disk: the caller (an edit of a
// stored reply) clears it once the reply is back.
ImportOutcome ImportPreparedMessage(uint32_t reference = 0, bool refusal_keeps_mark = false);
