// A message's header fields read from its bytes in the batch file, for the
// passes over many messages (search, message lists): To, From and Subject
// in full where the packet has them, the date, the message it answers,
// and where its text begins.  Nothing is copied: the fields are views of
// the message's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/kob_full_headers.h"

struct MessageFields {
  std::string_view to, from, subject;  // trimmed; full values where given
  std::string_view date;               // as the header gives it, trimmed
  int32_t reply_to = -1;               // the message it answers, -1 none
  // Offsets in the message's bytes: where its text begins (after the
  // header and its empty line) and where the information lines that gave
  // full values end (the first other line).
  size_t text = 0;
  size_t text_after_information = 0;
};

// The fields of the message in the `size` bytes at `data` (from its first
// header line on; the bytes may run past its end).  In a QWK packet (`qwk`)
// the extended lines "To: ", "From: " and "Subject: " give full values; in
// every packet "RE: " gives the full subject.
MessageFields ParseMessageFields(const char* data, size_t size, bool qwk);

// Takes the full values of the packet's full-header file (`full`, which
// must outlive `fields`) in place of the fields they are given for.
void TakeFullFields(const FullHeaderFields& full, MessageFields& fields);

// The date of a header ("15 Jun 93 21:04:00") as a number that sorts in
// time order (years 80 to 99 are 19xx, 00 to 79 20xx); 0 when it cannot
// be read.
uint64_t DateSortKey(std::string_view date);
