// The QWK message header block: the 128 bytes before each message's text
// in MESSAGES.DAT and before each reply's in a reply file.  Its field
// offsets and widths, and the block written from its fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kQwkBlockSize = 128;

constexpr size_t kQwkStatusOffset = 0;
constexpr size_t kQwkNumberOffset = 1, kQwkNumberWidth = 7;
constexpr size_t kQwkDateOffset = 8, kQwkDateWidth = 8;  // "MM-DD-YY"
constexpr size_t kQwkTimeOffset = 16, kQwkTimeWidth = 5;  // "HH:MM"
constexpr size_t kQwkToOffset = 21;
constexpr size_t kQwkFromOffset = 46;
constexpr size_t kQwkSubjectOffset = 71;
constexpr size_t kQwkNameWidth = 25;  // to, from and subject
constexpr size_t kQwkReferenceOffset = 108, kQwkReferenceWidth = 8;
constexpr size_t kQwkBlockCountOffset = 116, kQwkBlockCountWidth = 6;
constexpr size_t kQwkActiveOffset = 122;
constexpr unsigned char kQwkActiveMark = 0xE1;
constexpr size_t kQwkConferenceOffset = 123;     // 16 bits, low byte first
constexpr size_t kQwkLogicalNumberOffset = 125;  // 16 bits, low byte first
// The line end of a QWK text.
constexpr unsigned char kQwkLineEnd = 0xE3;

struct QwkHeaderFields {
  char status = ' ';
  std::string number, date, time, to, from, subject, reference, block_count;
  uint16_t conference = 0;
  bool has_logical_number = false;  // otherwise those two bytes stay blank
  uint16_t logical_number = 0;
};

// The 128-byte block: every text field cut or blank-padded to its width,
// the active mark, the conference (and the logical number) in binary.
std::string EncodeQwkHeader(const QwkHeaderFields& fields);
