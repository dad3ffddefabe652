// The message batch (BAT?MAIL.KOB): the separator and the four header lines
// of every message, written and read back by columns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/kob_fields.h"

extern const char kSeparatorLine[];  // "=-=-=-=-=-=-=" (13 characters)
struct BatchHeader {
  std::string to, from, subject;   // cut or blank-padded to 25
  uint16_t number = 0;
  std::string thread_text;         // appended after the number ("" = none)
  std::string date_text;           // "15 Jun 93 21:04:00  " form, as given
  std::string status = "Public";  // "Private", "Public" or another status of the board
  bool received = false;
  std::string area_name;
  uint16_t area_number = 0;
};
// The four header lines, each ended by CR LF, as the converter writes them.
std::string FormatBatchHeader(const BatchHeader& header);
// The same lines appended to `out` (the converter's batch text).
void AppendBatchHeader(std::string& out, const BatchHeader& header);
// Header field helpers (a line without its CR LF): columns 11..37 and from
// column 50, trailing blanks off; the views point into `line`.
std::string_view HeaderFirstFieldView(std::string_view line);
std::string_view HeaderSecondFieldView(std::string_view line);
std::string HeaderFirstField(std::string_view line);
std::string HeaderSecondField(std::string_view line);
// An extended-QWK line at the start of a message's text ("Subject: ",
// "To: ", "From: " and the full value) whose value goes on where the
// header's 25-character field `shown` (as the header holds it, trimmed)
// stops: `value` gets the full value, trimmed.  A line that only looks like
// one, with another value, is text: false.
bool ExtendedHeaderValue(std::string_view line, std::string_view label, std::string_view shown,
                         std::string_view& value);
// Thread numbers of header line 1 (0 = absent).  A number too large for
// 16 bits counts as absent.
struct ThreadNumbers {
  bool has_reply_to = false;
  uint16_t reply_to = 0;
  bool has_next = false;
  uint16_t next = 0;
};
ThreadNumbers ParseThreadNumbers(std::string_view header_line1);
