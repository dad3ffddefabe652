// Synchronet's extended headers (HEADERS.DAT): a section per message, named
// by the hexadecimal byte offset of the message's header block in
// MESSAGES.DAT ("[1a80]"), of lines "Key = value" or "Key: value".  The
// converter takes two things from them: which messages have UTF-8 text
// ("Utf8 = true"), and the addressee, sender and subject of a message
// whole ("To:", "Sender:", "Subject:") where the header block holds only
// their first 25 characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The longest addressee, sender and subject a packet carries.
constexpr size_t kFullFieldMax = 72;

// A message's fields that HEADERS.DAT gives longer than the header block's
// 25 characters, in CP 437 (from UTF-8 where the section says so), trailing
// blanks off, cut to kFullFieldMax; "" where it gives none that long.
struct BoardHeaderFields {
  uint64_t offset = 0;  // of the message's header block
  std::string to, from, subject;
};

struct ExtendedHeaders {
  std::vector<uint64_t> utf8;  // header offsets of the UTF-8 messages, ascending
  std::vector<BoardHeaderFields> fields;  // ascending by offset, only messages with some
};

// Reads HEADERS.DAT; in each section the first line of each key counts.
// Lines and sections that do not read are passed over, and so are the
// lines that go on an earlier one (they begin with a blank or a tab).
ExtendedHeaders ReadExtendedHeaders(const std::string& headers_dat);
// The header offsets of the messages marked as UTF-8, in ascending order.
std::vector<uint64_t> Utf8MessageOffsets(const std::string& headers_dat);
// The long fields of the message whose header block is at `header`, or
// nullptr.
const BoardHeaderFields* LongFieldsOf(const ExtendedHeaders& headers, uint64_t header);

// True when `offsets` (ascending) holds `header`.
bool IsUtf8Message(const std::vector<uint64_t>& offsets, uint64_t header);

// A message's header field of UTF-8 bytes as CP 437, blank-padded to its
// width again; a character cut off at the field's end is left out.
std::string Utf8FieldToCp437(const char* field, size_t width);
// A message's text blocks of UTF-8 as CP 437 ("?" for a character without
// a CP 437 form): the E3h line ends stay, except where E3h begins a UTF-8
// character, and the result is blank-padded to whole 128-byte blocks.
std::string Utf8TextToCp437(const char* text, size_t size);
