// The reading loop: one message after another under the reading prompt,
// with its commands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "reader/reader_state.h"

// The screens the reading prompt opens to find other messages (the search
// and the message list), given by the caller, as they read along their
// own lines through this loop in turn.
struct FindScreens {
  // The search; `area` is the area of the message being read.
  void (*search)(AreaSelector area, const FindScreens& screens);
  // The list of `area`'s messages, its cursor on `record` (a record number
  // of the mail index).
  void (*list)(AreaSelector area, uint32_t record, const FindScreens& screens);
};

struct ReadingWay {
  // Only the messages not yet read, in the mode's order: a walk taken at
  // the start, so that P goes back to the ones read on the way.
  bool unread_only = false;
  // Where "/" and "L" lead; without them those keys do nothing.
  const FindScreens* screens = nullptr;
};

void ReadMessages(uint16_t start_message, AreaSelector selector, const ReadingWay& way = {});
// Reads along `records` (record numbers of the mail index) from position
// `start`: N and P follow them and the counter counts them.  Returns the
// record shown last (0 when `start` is past the end).
uint32_t ReadAlong(const std::vector<uint32_t>& records, size_t start, const FindScreens* screens);
