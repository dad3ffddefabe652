// A message's header as the board sent it: To, From and Subject whole,
// from the packet's full-header file where it has them (a packet from
// vembqwk whose fields are longer than the header lines' 25 characters),
// else from the header lines; the board's own number of the message; how
// many answers it has in the packet and its place among the answers of the
// message it answers.  Search, the message lists, the display, replies and
// forwards all take a message's fields from here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/kob_format.h"

struct MessageHeader {
  // The four header lines as the batch file holds them (without CR LF).
  std::vector<std::string> lines;
  std::string to, from, subject;  // whole (72 at most), trailing blanks off
  std::string date;               // line 2's second field, as it stands
  bool full_to = false, full_from = false, full_subject = false;  // longer than the lines hold
  uint32_t board_number = 0;      // 0 when the packet has none for it
  uint16_t answer_count = 0;      // messages of the packet that answer it
  uint16_t next_answer = 0;       // the next answer of the message it answers, 0 for none
  uint16_t previous_answer = 0;   // the one before, 0 for none
  uint8_t extended_lines = 0;     // lines at the text's start that give the fields again
};

// The header of the message of `entry` (number 0, the opening text, has
// none: empty fields).  Reads the batch file's four lines and the two
// files of a converted packet beside it in the packet folder `drive`
// (DRIVE); a file that is missing or does not read leaves its part at what
// the lines say.
MessageHeader ReadMessageHeader(const std::string& drive, const MailIndexEntry& entry);
// The full-header record and fields of message `number` from the full-header
// file in the packet folder `drive`; false when the packet has none for it.
bool ReadFullHeader(const std::string& drive, uint16_t number, FullHeaderRecord& record, FullHeaderFields& fields);

// The full-header file read once for the passes over many messages
// (search, message lists): at most what `count` messages can take in it;
// empty when the packet has none or it does not read.
struct FullHeaderFile {
  std::string bytes;
};
FullHeaderFile ReadFullHeaderFile(const std::string& drive, size_t count);
// The full fields of message `number` in it; false when it holds none for
// the message (or they are damaged).
bool FullFieldsOf(const FullHeaderFile& file, uint16_t number, FullHeaderFields& fields);
