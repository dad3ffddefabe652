// Reading a message of the batch file for a reply or a forward: its header
// lines and the information lines that open its body, through a cursor of
// the batch file (batch_file.h).
#pragma once

#include <cstdint>
#include <string>

#include "common/kob_format.h"
#include "reader/batch_file.h"

// The values of the four header lines: fields trimmed, To and From
// capitalised and cut to 72, the date as it stands (with its seconds).
struct AnsweredHeader {
  std::string to;
  std::string from;
  std::string date;
  std::string subject;
};

// What the start of the body tells: a full subject ("RE: ") and the
// author's address ("FROM-ADDRESS: "), and where the first other line is.
// In a QWK packet the lines of extended QWK count too: "Subject: ",
// "To: " and "From: " with a field the header holds only the first 25
// characters of.
struct BodyStart {
  bool has_subject = false;
  std::string subject;   // 72 max
  bool has_address = false;
  std::string address;   // 36 max
  uint64_t text_offset = 0;
};

// A cursor at the first header line of the message.
BatchCursor CursorAt(const MailIndexEntry& entry);
AnsweredHeader ReadAnsweredHeader(BatchCursor& cursor);
// Leaves the cursor at the first body line that is neither empty nor one of
// the information lines.  In a QWK packet (`qwk`) an extended-QWK "To: " or
// "From: " line puts the full name into `header` (capitalised, 36 at most);
// its "Subject: " line gives the full subject like "RE: ".  Over both stand
// the full fields of the packet's full-header file for the message of
// `entry` in the packet folder `drive` (those of HEADERS.DAT, when the
// board sent one).
BodyStart ScanBodyStart(const std::string& drive, const MailIndexEntry& entry, BatchCursor& cursor,
                        AnsweredHeader& header, bool qwk);
// The batch file's message end line.
bool IsEndLine(const std::string& line);
