// The board's reply threads of a QWK packet: each header's message number
// (offset 1, 7 characters) and reference number (offset 108, 8 characters)
// link a message to the one it answers in the same conference.  Found over
// the whole packet before any message is converted, so that a message's
// first header line can name both the message it answers and the first
// one that answers it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the headers tell of one message, in packet order.
struct BoardMessage {
  uint16_t conference = 0;  // the header's conference field as it stands
  uint32_t number = 0;      // the board's message number, 0 for none
  uint32_t reference = 0;   // the board's number of the message it answers, 0 for none
};

// Per message of the packet (by position, 0 for message number 1): the
// packet positions + 1 of the message it answers and of the first later
// message that answers it, 0 for none; how many messages of the packet
// answer it; and the answers before and after it of the message it
// answers (its siblings in the thread), 0 for none.
struct ThreadLinks {
  uint32_t answers = 0;
  uint32_t first_answer = 0;
  uint32_t answer_count = 0;
  uint32_t previous_answer = 0;
  uint32_t next_answer = 0;
};

// A decimal number between blanks in `width` bytes at `field`; 0 when the
// field is empty or is no number (or too large for 32 bits).
uint32_t BoardNumberField(const char* field, size_t width);
// The board fields of a header block.
BoardMessage DecodeBoardMessage(const char* header_block);

// The links of every message.  A message answers the earlier message of the
// packet with its conference whose number equals its reference (the first
// such one); links that would point forward for "answers" or backward for
// "first answer" are left out, since reading follows them one way only.
std::vector<ThreadLinks> FindThreadLinks(const std::vector<BoardMessage>& messages);

// The text header line 1 carries after the message number: two blanks and
// the number of the message answered, then " See " and the number of the
// first answer; nothing without links.  Message numbers are the positions
// + 1, as the converter numbers the messages.
void AppendThreadText(std::string& out, const ThreadLinks& links);
