// The user file (USER?.KOB) with its integrity sum, and the origin file's
// sum that the user file carries.
#pragma once

#include <cstdint>
#include <string>

#include "common/kob_fields.h"

constexpr size_t kUserFileSize = 128;
constexpr size_t kUserFileMinimum = 43;
struct UserFileFields {
  std::string name;          // offset 0, 25 bytes blank-padded
  uint16_t origin_sum = 0;   // 25
  std::string system_type;   // 27, 4 bytes
  uint16_t stored_sum = 0;   // 31, as decoded; EncodeUserFile computes it
  uint16_t point_net = 0;    // 33
  uint16_t zone = 0;         // 35
  uint16_t net = 0;          // 37
  uint16_t node = 0;         // 39
  uint16_t point = 0;        // 41
  bool has_alias = false;
  std::string alias;         // 43, 25 bytes blank-padded
  bool has_bbs_id = false;
  std::string bbs_id;        // 120, 8 bytes blank-padded
  // 116, 16 bits: in a QWK packet, the area number that stands for board
  // conference 6682, whose own number would read as the mail index's end
  // mark; -1 (the 1Ah padding) when no conference was given another number.
  int16_t end_mark_area = -1;
};
// The 128-byte record: filled with 1Ah, fields written, sum at 31 computed.
std::string EncodeUserFile(const UserFileFields& fields);
// The sum of a 128-byte image (bytes beyond a short file read as 1Ah);
// `with_alias` adds the alias bytes 43..67.
uint16_t UserFileSum(const std::string& record128, bool with_alias);
// The fields of an image (bytes beyond a short file read as 1Ah): texts
// with trailing blanks removed; has_alias / has_bbs_id tell whether byte 43
// / byte 120 is not 1Ah.  Nothing is checked here.
UserFileFields DecodeUserFile(const std::string& image);
// A QWK packet's user file keeps the BBS identifier's characters, zero-
// padded to 8, in bytes 35..42 where a board keeps its address.  This puts
// them into the words zone, net, node and point (and 0 into point_net), so
// EncodeUserFile writes and sums them like any address.
void PutBbsIdInAddressWords(const std::string& bbs_id, UserFileFields& fields);

// --- Origin file (XORIGIN.KOB) ------------------------------------------
// Sum of the bytes up to and including the first LF, CRs left out, marker on.
uint16_t OriginSum(const std::string& file_bytes);
