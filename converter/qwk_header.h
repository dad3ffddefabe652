// The fields of a QWK message header block that the conversion uses, in
// the forms the KOB header lines and records take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/qwk_format.h"

struct QwkHeader {
  unsigned char status = 0;  // offset 0: 0 or "V" = no message, "*" "+" private, blank unread
  std::string to;            // 21..45, NUL bytes as blanks, capitalised (CapitalizeName)
  std::string from;          // 46..70, capitalised (CapitalizeName)
  std::string subject;       // 71..95 as it stands
  std::string date_text;     // "15 Jun 93 21:04:00  "
  uint16_t conference = 0;   // 123..124, little-endian
};

// `block` holds kQwkBlockSize bytes.
QwkHeader DecodeQwkHeader(const std::string& block);
// The same into `header`, whose texts keep their room (kQwkBlockSize bytes
// at `block`).
void DecodeQwkHeader(const char* block, QwkHeader& header);

// The 25 characters capitalised as CapitalizeName does (a name written in
// one case re-cased word by word, any other kept), blank-padded again.
std::string WordCapitalised(const std::string& text25);
// "Jan" to "Dec" for a two-character month field (a leading blank
// dropped), "???" for anything else.
std::string MonthName(const std::string& field);
// The characters of the header's block count field that are not blanks.
void CollectBlockCount(const char* block, std::string& collected);
// The block count of the header; false when the collected characters are
// not a decimal number.
bool ParseBlockCount(const std::string& collected, uint32_t& count);

// What a QWK status byte says of a message: its kind as header line 3's
// status shows it, and whether it was read.  Each kind but the last has a
// byte for unread and one for read: blank and "-" public, "+" and "*"
// private, "~" and "`" comment to the sysop, "%" and "^" protected by the
// sender's password, "!" and "#" by a group password; "$" group password
// to all.  Any other byte reads as a public message that was read.
struct QwkStatus {
  const char* kind;
  bool received;
};
QwkStatus StatusOf(unsigned char status);
// Status "V": a vote or poll record (as Synchronet writes them), not a
// message.
bool IsVoteStatus(unsigned char status);
