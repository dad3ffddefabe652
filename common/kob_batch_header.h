// The message batch (BAT?MAIL.KOB): the separator and the four header lines
// of every message, written and read back by columns.
#pragma once

#include <cstdint>
#include <string>

#include "common/kob_fields.h"

extern const char kSeparatorLine[];  // "=-=-=-=-=-=-=" (13 characters)
struct BatchHeader {
  std::string to, from, subject;   // cut or blank-padded to 25
  uint16_t number = 0;
  std::string thread_text;         // appended after the number ("" = none)
  std::string date_text;           // "15 Jun 93 21:04:00  " form, as given
  bool is_private = false;
  bool received = false;
  std::string area_name;
  uint16_t area_number = 0;
};
// The four header lines, each ended by CR LF, as the converter writes them.
std::string FormatBatchHeader(const BatchHeader& header);
// The same lines appended to `out` (the converter's batch text).
void AppendBatchHeader(std::string& out, const BatchHeader& header);
// Header field helpers (a line without its CR LF): columns 11..37 and from
// column 50, trailing blanks off.
std::string HeaderFirstField(const std::string& line);
std::string HeaderSecondField(const std::string& line);
// Thread numbers of header line 1 (0 = absent).  A number too large for
// 16 bits counts as absent.
struct ThreadNumbers {
  bool has_reply_to = false;
  uint16_t reply_to = 0;
  bool has_next = false;
  uint16_t next = 0;
};
ThreadNumbers ParseThreadNumbers(const std::string& header_line1);
