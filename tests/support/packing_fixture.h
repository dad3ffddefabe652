// Fixture of the packing and reply-list tests: a point 2:250/107.3 (point
// net 250) with a few areas, an open reply store, and helpers to store
// replies and to take apart the packets the writer makes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reader/composing/reply_file.h"
#include "tests/support/reader_test.h"

class PackingTest : public ReaderTest {
 protected:
  void SetUp() override;

  // An area message of area `area` (tag taken from the table), dated
  // 05 Mar 96  14:07:09, serial 313c4a8d.
  ReplyRecord EchoReply(int16_t area, const std::string& to = "Jane Doe",
                        const std::string& subject = "Hello");
  // A netmail reply to zone:net/node.point.
  ReplyRecord NetmailReply(uint16_t zone, uint16_t net, uint16_t node, uint16_t point,
                           const std::string& to = "Jane Doe",
                           const std::string& subject = "Hello");
  // Stores the reply with a text file of these lines (CR LF ended); returns
  // the text file's name.
  std::string AddReply(ReplyRecord reply, const std::vector<std::string>& lines);
  // Stores the reply without any text file.
  void AddReplyWithoutText(ReplyRecord reply, const std::string& stem);

  // Replaces the reply file by one holding these records (no text files).
  void WriteStore(const std::vector<ReplyRecord>& records);
  // The records of the reply file on disk, decoded.
  std::vector<ReplyRecord> StoredReplies();


 public:
  // A packer that copies the packed file to the archive name, so the test
  // can read what was packed.
  static std::string CopyPacker();
  static std::string RecordArgs();
  // The failing packer: "exit_with STATUS [FILE]" writes a few bytes to
  // FILE when given and ends with exit status STATUS.
  static std::string ExitWith();
  static std::string FindProgram(const std::string& name);
};

// Little-endian 16-bit value as two bytes.
std::string W(uint16_t value);
// Text and its closing zero byte.
std::string Z(const std::string& text);
std::string JoinLines(const std::vector<std::string>& lines, const std::string& end);

// A FidoNet type 2 packet taken apart field by field.
struct ParsedMessage {
  uint16_t type = 0, orig_node = 0, dest_node = 0, orig_net = 0, dest_net = 0;
  uint16_t attribute = 0, cost = 0;
  std::string date, to, from, subject, text;
};
struct ParsedPacket {
  std::string header;  // the 58 header bytes
  std::vector<ParsedMessage> messages;
  bool ended = false;  // closed by the zero word, nothing after it
};
ParsedPacket ParsePacket(const std::string& bytes);

// Records as they sit in the reply file, for byte comparisons.
bool SameRecord(const ReplyRecord& a, const ReplyRecord& b);
