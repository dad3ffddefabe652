// Test fixture: a KOB packet stated in a few lines and written into a
// directory with the common encoders (common/kob_format.h).
//
//   PacketBuilder p;                                   // letter 'A'
//   p.User("JOHN SMITH").Board(2, 250, 107).Point(3).SystemType("MAXI");
//   p.Area(0, "Local", "LOCAL").Area(1, "Fidonet Chat", "FIDOCHAT");
//   p.Access(1, 0x03, 2, 250, 107);                    // optional
//   p.Opening({"Welcome to the test board"});
//   p.Message(1, 1).To("John Smith").From("Jane Doe").Subject("Hello")
//       .Body({"line one", "\x01MSGID: 2:250/107 12345678"});
//   p.Write(dir_);
//
// Write() puts AREAS?.KOB, BAT?MAIL.KOB, MAIL?IDX.KOB, USER?.KOB and
// SUMMARY?.KOB into the directory, ACCESS?.KOB when Access() was called and
// XORIGIN.KOB when Origin() was called (the user file then carries its
// sum).  Every text file has CR LF line ends.
//
// Defaults: user "JOHN SMITH", no alias, board 2:250/107, point 0, point
// net 0, system type "MAXI", no BBS identifier, no areas, no access file, no
// origin, opening text "Test packet".  A message defaults to date
// "15 Jun 93 21:04:00  ", public, not received, not to the user, no thread
// text, no body, with its separator.
//
// Batch layout: the opening lines, the separator, then for every message in
// the order of Message() calls: four header lines (FormatBatchHeader), an
// empty line, the body lines, the separator.  The index has one record per
// message in the same order and nothing after them (so the reader's
// "Filesize: " count is the number of messages); IndexBlocks() pads it to
// 128-byte blocks with 1Ah as the converter leaves it.  The
// summary is a short preface ending with "Messages that you selected to
// read" and an empty line, then one FormatSummaryLine per message.
//
// Fault tests: Bytes() gives what Write() would put into a file; Override()
// replaces that file's bytes outright, Truncate() cuts them, Omit() leaves
// the file out.  Sums are always computed from the stated packet, so an
// overridden origin file or an edited user file keeps the old sums.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "common/kob_format.h"

enum class PacketFile { kAreas, kBatch, kIndex, kUser, kAccess, kSummary, kOrigin };

// One message of the batch; the setters return the message for chaining.
struct PacketMessage {
  PacketMessage& To(const std::string& text) { header.to = text; return *this; }
  PacketMessage& From(const std::string& text) { header.from = text; return *this; }
  PacketMessage& Subject(const std::string& text) { header.subject = text; return *this; }
  PacketMessage& Date(const std::string& text) { header.date_text = text; return *this; }
  PacketMessage& Private(bool on = true) { header.status = on ? "Private" : "Public"; return *this; }
  PacketMessage& Received(bool on = true) { header.received = on; return *this; }
  PacketMessage& ToUser(bool on = true) { to_user = on; return *this; }
  // Text after the message number on header line 1, e.g. "  100 See 130".
  PacketMessage& Thread(const std::string& text) { header.thread_text = text; return *this; }
  // The area name of header line 4 and the summary (default: the name
  // given by Area() for the message's area, "" when there is none).
  PacketMessage& AreaName(const std::string& name) { area_name = name; has_area_name = true; return *this; }
  PacketMessage& Body(const std::vector<std::string>& lines) { body = lines; return *this; }
  // Raw header lines (without CR LF) written instead of the four formatted.
  PacketMessage& RawHeader(const std::vector<std::string>& lines) { raw_header = lines; has_raw_header = true; return *this; }
  // The message is written without its closing separator line.
  PacketMessage& NoSeparator() { separator = false; return *this; }
  // The index record gives this batch offset instead of the real one.
  PacketMessage& IndexOffset(uint32_t offset) { index_offset = offset; has_index_offset = true; return *this; }

  BatchHeader header;  // number and area_number set by Message()
  bool to_user = false;
  std::string area_name;
  bool has_area_name = false;
  std::vector<std::string> body;
  std::vector<std::string> raw_header;
  bool has_raw_header = false;
  bool separator = true;
  uint32_t index_offset = 0;
  bool has_index_offset = false;
};

// The records of a full-header file for `count` messages in which message
// `question` is answered by `answers` (message numbers in packet order),
// linked to one another as vembqwk links them.
std::vector<FullHeaderRecord> AnswerRecords(size_t count, uint16_t question, const std::vector<uint16_t>& answers);

class PacketBuilder {
 public:
  explicit PacketBuilder(char letter = 'A');

  PacketBuilder& User(const std::string& name);
  PacketBuilder& Alias(const std::string& alias);
  PacketBuilder& Board(uint16_t zone, uint16_t net, uint16_t node);
  PacketBuilder& Point(uint16_t point, uint16_t point_net = 0);
  PacketBuilder& SystemType(const std::string& code);
  PacketBuilder& BbsId(const std::string& id);
  // The first line of XORIGIN.KOB (without " * Origin: "); the user file
  // gets its origin sum.
  PacketBuilder& Origin(const std::string& text);
  // The user file as the converter writes it: cQWK, the BBS identifier in
  // the address words and at 120, no alias, no origin.
  PacketBuilder& ConverterUser(const std::string& name, const std::string& bbs_id);

  // Area `number` of the area list; numbers left out between become "||".
  PacketBuilder& Area(uint16_t number, const std::string& name, const std::string& tag);
  // Access record of area `number`; records of areas not given are zero
  // (read-only, board address).  The file runs up to the highest area given.
  PacketBuilder& Access(uint16_t number, uint8_t access, uint16_t zone = 0,
                        uint16_t net = 0, uint16_t node = 0);
  PacketBuilder& Opening(const std::vector<std::string>& lines);
  PacketBuilder& SummaryPreface(const std::vector<std::string>& lines);
  // The index written in 128-byte blocks, the last padded with 1Ah.
  PacketBuilder& IndexBlocks(bool on = true);

  // Adds a message; the reference stays valid for the builder's life.
  PacketMessage& Message(uint16_t number, uint16_t area);

  // Fault tests.
  PacketBuilder& Override(PacketFile file, const std::string& bytes);
  PacketBuilder& Truncate(PacketFile file, size_t length);
  PacketBuilder& Omit(PacketFile file);

  // Writes the packet into `dir` ("" = the current directory).
  void Write(const std::string& dir) const;

  // What Write() puts into the file (after Override/Truncate).
  std::string Bytes(PacketFile file) const;
  // The file's name with the packet letter, e.g. "USERA.KOB".
  std::string FileName(PacketFile file) const;
  // Batch offset of the first header line of the k-th message (0-based, in
  // the order of Message() calls) and of the message numbered `number`.
  uint32_t OffsetOfMessage(size_t k) const;
  uint32_t OffsetOfNumber(uint16_t number) const;
  // The user file's fields as they are encoded.
  UserFileFields UserFields() const;

 private:
  std::string Encoded(PacketFile file) const;
  std::string EncodeBatch(std::vector<uint32_t>* offsets) const;
  std::string MessageAreaName(const PacketMessage& message) const;

  char letter_;
  UserFileFields user_;
  bool has_origin_ = false;
  std::string origin_;
  std::map<uint16_t, AreaListEntry> areas_;
  std::map<uint16_t, AccessRecord> access_;
  std::vector<std::string> opening_;
  std::vector<std::string> summary_preface_;
  bool index_blocks_ = false;
  std::deque<PacketMessage> messages_;
  std::map<PacketFile, std::string> overrides_;
  std::map<PacketFile, size_t> truncations_;
  std::map<PacketFile, bool> omitted_;
};
