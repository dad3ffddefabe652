// The reply store: the reply file of 192-byte records and its one shared
// record buffer.
#pragma once

#include <cstdint>
#include <string>

constexpr size_t kReplyRecordSize = 192;

struct ReplyRecord {
  std::string to;           // 36 max
  std::string subject;      // 72 max
  std::string date;         // 19 max
  std::string serial;       // 8
  int16_t zone = 0;         // -1 for an area message
  int16_t net = 0;
  int16_t node = 0;         // area message: signature number 0..9
  int16_t point = 0;        // area message: area number
  uint16_t flags = 0;
  std::string text_stem;    // 8, e.g. M012FA6B
  std::string destination;  // 31 max
  int16_t area = 0;         // area message: area number; netmail: 255
  // QWK reply: the board's number of the message it answers, 0 for none.
  // Kept in the date field's last four bytes, which the 13-character QWK
  // date leaves zero, so stores written without it read as 0.
  uint32_t reference = 0;
};

constexpr uint16_t kReplyPrivate = 0x0001;
constexpr uint16_t kReplyCrash = 0x0002;
constexpr uint16_t kReplyAlias = 0x0004;
constexpr uint16_t kReplyNetmail = 0x0080;

std::string EncodeReplyRecord(const ReplyRecord& record);
ReplyRecord DecodeReplyRecord(const std::string& bytes192);

// The reply being written: filled step by step while it is composed,
// then stored with AppendReply(g_reply).
extern ReplyRecord g_reply;

std::string ReplyFileName();  // "M00" + Z + NN + nn + ".VMB"
void OpenReplyFile();
uint16_t ReplyCount();
// Record k (1 to ReplyCount()).
ReplyRecord ReadReply(uint16_t k);
void AppendReply(const ReplyRecord& record);
void RemoveReply(uint16_t k);
// Puts `record` in place k (1 to ReplyCount() + 1), the later ones moving
// up by one, in one replacement of the store.
void InsertReply(uint16_t k, const ReplyRecord& record);
// The stem of the first free reply text name; "" when all 255 are taken.
std::string NewReplyTextName();
void CloseReplyFile();
// Around a child program (RunCommand): failures are ignored.
void SuspendReplyFile();
void ResumeReplyFile();
// Closes the file without deleting it (save-and-leave, packing).
void ShutReplyFile();
bool ReplyFileIsOpen();
