/*
 * Gives packing tests a reader state with a fixed user, fixed areas and an open reply store. A
 * test builds records with EchoReply or NetmailReply, stores them through AddReply or WriteStore,
 * and reads the file back with StoredReplies. The free functions at the end work on bytes: W, Z
 * and JoinLines build them, and ParsePacket splits a packet into its messages.
 */
#include "tests/support/packing_fixture.h"

#include <unistd.h>

#include "reader/composing/reply_file.h"
#include "reader/reader_state.h"

namespace {

AreaEntry Area(int16_t number, const std::string& name, const std::string& tag, uint8_t access,
               uint8_t aka = 0) {
  AreaEntry area;
  area.number = number;
  area.name = name;
  area.tag = tag;
  area.access = access;
  area.aka_index = aka;
  return area;
}

// The first match counts; an unknown number gives an empty tag, and so an empty destination in
// EchoReply.
std::string TagOf(int16_t number) {
  for (const AreaEntry& area : g_areas) {
    if (area.number == number) return area.tag;
  }
  return "";
}

}  // namespace

void PackingTest::SetUp() {
  ReaderTest::SetUp();
  g_user.name = "John Smith";
  g_user.alias = "Johnny B";
  g_user.system_type = "XXXX";
  g_user.system_prefix = "VEMB ";
  g_user.zone = 2;
  g_user.net = 250;
  g_user.node = 107;
  g_user.point = 3;
  g_user.point_net = 250;
  g_areas = {Area(0, "LOCAL", "LOCAL", 0x03),
             Area(1, "Fido Chat", "FIDOCHAT", 0x03),
             Area(2, "NETMAIL", "NETMAIL", 0x13),
             Area(3, "Other Net", "OTHERNET", 0x03, 1),
             Area(4, "News", "NEWS", 0x00)};
  g_akas = {FidoAddress{2, 251, 10, 0}};
  g_netmail_present = true;
  g_settings.packer = "NOPACKER.EXE $1 $2";
  g_settings.editor = "NOEDITOR.EXE $1";
  OpenReplyFile();
}

ReplyRecord PackingTest::EchoReply(int16_t area, const std::string& to,
                                   const std::string& subject) {
  ReplyRecord reply;
  reply.to = to;
  reply.subject = subject;
  reply.date = "05 Mar 96  14:07:09";
  reply.serial = "313c4a8d";
  // An area message carries no address: zone is -1 and the area number goes into point as well as
  // area.
  reply.zone = -1;
  reply.net = 0;
  reply.node = 0;
  reply.point = area;
  reply.area = area;
  reply.destination = TagOf(area);
  return reply;
}

ReplyRecord PackingTest::NetmailReply(uint16_t zone, uint16_t net, uint16_t node, uint16_t point,
                                      const std::string& to, const std::string& subject) {
  ReplyRecord reply;
  reply.to = to;
  reply.subject = subject;
  reply.date = "05 Mar 96  14:07:09";
  reply.serial = "313c4a8d";
  reply.zone = static_cast<int16_t>(zone);
  reply.net = static_cast<int16_t>(net);
  reply.node = static_cast<int16_t>(node);
  reply.point = static_cast<int16_t>(point);
  reply.flags = kReplyNetmail;
  reply.area = 255;
  FidoAddress address{zone, net, node, point};
  // Made from the unsigned values, not the cast ones. With user zone 2, a reply to zone 2 and
  // point 0 passes false for both flags.
  reply.destination = FidoAddressText(address, zone != g_user.zone, point != 0);
  return reply;
}

std::string PackingTest::AddReply(ReplyRecord reply, const std::vector<std::string>& lines) {
  // A stem set by the caller is replaced by a new one, and the text file is written before the
  // record that names it is stored.
  reply.text_stem = NewReplyTextName();
  std::string name = reply.text_stem + ".VMB";
  WriteFile(name, JoinLines(lines, "\r\n"));
  AppendReply(reply);
  return name;
}

void PackingTest::AddReplyWithoutText(ReplyRecord reply, const std::string& stem) {
  reply.text_stem = stem;
  AppendReply(reply);
}

void PackingTest::WriteStore(const std::vector<ReplyRecord>& records) {
  // The store is shut while its file is replaced, then opened again on the new bytes. The first
  // record-sized block is zero and holds no reply, which is why StoredReplies starts at the
  // second.
  ShutReplyFile();
  std::string bytes(kReplyRecordSize, '\0');
  for (const ReplyRecord& record : records) bytes += EncodeReplyRecord(record);
  WriteFile(ReplyFileName(), bytes);
  OpenReplyFile();
}

std::vector<ReplyRecord> PackingTest::StoredReplies() {
  std::vector<ReplyRecord> records;
  std::string bytes = ReadFile(ReplyFileName());
  for (size_t at = kReplyRecordSize; at + kReplyRecordSize <= bytes.size(); at += kReplyRecordSize) {
    records.push_back(DecodeReplyRecord(bytes.substr(at, kReplyRecordSize)));
  }
  return records;
}

std::string PackingTest::FindProgram(const std::string& name) {
  for (const char* dir : {"/usr/bin/", "/bin/", "/usr/local/bin/"}) {
    std::string path = std::string(dir) + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

// $1 is the archive and $2 the packed file, so cp gets its source first.
std::string PackingTest::CopyPacker() { return FindProgram("cp") + " $2 $1"; }

std::string PackingTest::RecordArgs() { return std::string(VEMBA_TOOLS_DIR) + "/record_args"; }

std::string PackingTest::ExitWith() { return std::string(VEMBA_TOOLS_DIR) + "/exit_with"; }

std::string W(uint16_t value) {
  std::string bytes(2, '\0');
  bytes[0] = static_cast<char>(value & 0xFF);
  bytes[1] = static_cast<char>(value >> 8);
  return bytes;
}

std::string Z(const std::string& text) { return text + std::string(1, '\0'); }

std::string JoinLines(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

namespace {

// Low byte first. The unsigned casts stop a byte of 80h or more from being sign-extended into the
// high half. The caller must have checked that two bytes are there.
uint16_t WordAt(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                               (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// Moves the position past the zero byte only on success.
bool TakeString(const std::string& bytes, size_t& at, std::string& text) {
  size_t end = bytes.find('\0', at);
  if (end == std::string::npos) return false;
  text = bytes.substr(at, end - at);
  at = end + 1;
  return true;
}

}  // namespace

ParsedPacket ParsePacket(const std::string& bytes) {
  ParsedPacket packet;
  if (bytes.size() < 58) return packet;
  packet.header = bytes.substr(0, 58);
  size_t at = 58;
  while (at + 2 <= bytes.size()) {
    uint16_t type = WordAt(bytes, at);
    if (type == 0) {
      // A packet of header and zero word alone gives 58 + 2 == 60, so ended is true; with more
      // bytes behind the word it stays false.
      packet.ended = at + 2 == bytes.size();
      return packet;
    }
    if (at + 14 > bytes.size()) return packet;
    ParsedMessage m;
    m.type = type;
    m.orig_node = WordAt(bytes, at + 2);
    m.dest_node = WordAt(bytes, at + 4);
    m.orig_net = WordAt(bytes, at + 6);
    m.dest_net = WordAt(bytes, at + 8);
    m.attribute = WordAt(bytes, at + 10);
    m.cost = WordAt(bytes, at + 12);
    at += 14;
    // The strings are read in packet order, each starting where the last ended. A cut-off one
    // drops this message but keeps those before it, with ended false.
    if (!TakeString(bytes, at, m.date) || !TakeString(bytes, at, m.to) ||
        !TakeString(bytes, at, m.from) || !TakeString(bytes, at, m.subject) ||
        !TakeString(bytes, at, m.text)) {
      return packet;
    }
    packet.messages.push_back(m);
  }
  return packet;
}

bool SameRecord(const ReplyRecord& a, const ReplyRecord& b) {
  return EncodeReplyRecord(a) == EncodeReplyRecord(b);
}
