// A message of the batch file as lines and thread links, read without the
// console: what export and hardcopy write, and the links the reading loop
// follows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/kob_format.h"

struct MessageText {
  // From the header to the separator line (included), without line ends,
  // each cut to 255 bytes.  A NUL byte ends the message (its line left
  // out); the file's end too (an unfinished last line kept).
  std::vector<std::string> lines;
  int32_t previous_link = -1;  // -1 when absent
  int32_t next_link = -1;
};

// The message of `entry`; number 0 is the opening text at the file's start
// (no links).
MessageText BuildMessageText(const MailIndexEntry& entry);
// The thread links on the first header line of the message of `entry`.
void ReadMessageLinks(const MailIndexEntry& entry, int32_t& previous_link, int32_t& next_link);
// The text as export and hardcopy take it: every line with CR LF, control
// lines only with `kludges` (their 01h then written as "@").
std::string MessageFileText(const MessageText& message, bool kludges);

// A kludge (01h first) or a SEEN-BY line.
bool IsControlLine(const std::string& line);
// Trailing CR and LF removed.
std::string WithoutLineEnd(std::string line);
