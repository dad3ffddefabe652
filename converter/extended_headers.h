// Synchronet's extended headers (HEADERS.DAT): a section per message, named
// by the hexadecimal byte offset of the message's header block in
// MESSAGES.DAT ("[1a80]"), of lines "Key = value" or "Key: value".  The
// converter takes one thing from them: which messages have UTF-8 text
// ("Utf8 = true").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The header offsets of the messages marked as UTF-8, in ascending order.
// Lines and sections that do not read are passed over.
std::vector<uint64_t> Utf8MessageOffsets(const std::string& headers_dat);

// True when `offsets` (ascending) holds `header`.
bool IsUtf8Message(const std::vector<uint64_t>& offsets, uint64_t header);

// A message's header field of UTF-8 bytes as CP 437, blank-padded to its
// width again; a character cut off at the field's end is left out.
std::string Utf8FieldToCp437(const char* field, size_t width);
// A message's text blocks of UTF-8 as CP 437 ("?" for a character without
// a CP 437 form): the E3h line ends stay, except where E3h begins a UTF-8
// character, and the result is blank-padded to whole 128-byte blocks.
std::string Utf8TextToCp437(const char* text, size_t size);
