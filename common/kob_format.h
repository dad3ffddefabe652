// The KOB packet's files, record by record: encoders for the converter and
// the tests' fixture builder, decoders for the reader.  Nothing here knows of
// the screen; every field is read and written at its offset, little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/text_helpers.h"

// Both integrity sums carry this bit, so a real sum is never 0.
constexpr uint16_t kSumMarkerBit = 0x8000;

// Little-endian field access on byte strings.
uint16_t GetWord(const std::string& bytes, size_t offset);
uint32_t GetLong(const std::string& bytes, size_t offset);
void PutWord(std::string& bytes, size_t offset, uint16_t value);
void PutLong(std::string& bytes, size_t offset, uint32_t value);
std::string WordBytes(uint16_t value);

// A text ends at its first 1Ah byte (the DOS end-of-file mark).
std::string CutAtEofMark(const std::string& text);
// The text cut or blank-padded to exactly `width` bytes (fixed fields).
std::string FixedWidth(const std::string& text, size_t width);

// --- Area list (AREAS?.KOB) ---------------------------------------------
struct AreaListEntry {
  std::string name;  // field 1; at most 36 kept by the reader
  std::string tag;   // field 2; "" = unused area number, "NETMAIL" = netmail
};
std::string EncodeAreaList(const std::vector<AreaListEntry>& entries);
// Entry k of the result is area k.  Stops at the physical end or the first
// 1Ah; each field keeps its first 36 characters.
std::vector<AreaListEntry> DecodeAreaList(const std::string& file_bytes);

// --- Access file (ACCESS?.KOB) ------------------------------------------
constexpr size_t kAccessRecordSize = 7;
constexpr size_t kAccessFileMax = 32768;
struct AccessRecord {
  uint8_t access = 0;  // the bits below
  uint16_t zone = 0, net = 0, node = 0;
};
// The access byte: which messages an area takes and how they are signed.
// Neither private nor public makes it a read-only area.
constexpr uint8_t kAccessPrivate = 0x01;        // private messages
constexpr uint8_t kAccessPublic = 0x02;         // public messages
constexpr uint8_t kAccessNoOrigin = 0x04;       // no origin line (a tag line may stand)
constexpr uint8_t kAccessAliasOrCrash = 0x10;   // alias asked for; netmail may be crash
constexpr uint8_t kAccessOwnOrigin = 0x20;      // the ORIGIN setting's line, not the packet's
constexpr uint8_t kAccessAliasRequired = 0x40;  // always under the alias
std::string EncodeAccessRecord(const AccessRecord& record);
// Record k of an access file image; false when it lies beyond its end or
// beyond its first kAccessFileMax bytes (the part the reader uses).
bool DecodeAccessRecord(const std::string& file_bytes, size_t k, AccessRecord& record);

// --- User file (USER?.KOB) ----------------------------------------------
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

// --- Mail index (MAIL?IDX.KOB) ------------------------------------------
constexpr size_t kIndexRecordSize = 12;
// As many messages as the 16-bit message numbers can name.  A file of that
// many records written in 128-byte blocks ends in 12 bytes of 1Ah padding,
// which do not count against the limit.
constexpr size_t kIndexMaxRecords = 65535;
constexpr uint16_t kIndexEndMark = 0x1A1A;
struct MailIndexEntry {
  uint16_t number = 0;
  uint16_t area = kIndexEndMark;
  uint8_t to_user = 0;
  uint32_t offset = 0;
};
std::string EncodeIndexRecord(const MailIndexEntry& entry);
// The record at `offset`; bytes beyond the end read as 1Ah (an end mark).
MailIndexEntry DecodeIndexRecord(const std::string& bytes, size_t offset);
// Adds `base` to the batch offset of every record in `records` (records
// made with offsets counted from a later point of the batch file).
void MoveIndexOffsets(std::string& records, uint32_t base);
// The whole file as a writer in 128-byte blocks leaves it (1Ah padding);
// no entries give an empty file.
std::string EncodeMailIndexBlocks(const std::vector<MailIndexEntry>& entries);

// --- Message batch (BAT?MAIL.KOB) ---------------------------------------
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

// --- Summary (SUMMARY?.KOB) ---------------------------------------------
extern const char kSummaryHeading[];  // "Messages that you selected to read"
// "    7 Chat       From: John Smith             Subj: Hello..." with CR LF.
std::string FormatSummaryLine(uint16_t number, const std::string& area_name,
                              const std::string& from, const std::string& subject);
// The same line appended to `out`.
void AppendSummaryLine(std::string& out, uint16_t number, const std::string& area_name,
                       const std::string& from, const std::string& subject);
