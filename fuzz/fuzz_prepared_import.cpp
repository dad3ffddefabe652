// EDIT.VMB read back after the editor: the header checked (addressee,
// subject, area or netmail address), the text copied and counted, the
// questions the area's access byte leaves open answered by keys from the
// input, and the reply stored.  Afterwards the store must load, every
// record must have its text file, and no text file may be left without a
// record.
//
// Options: flags (bit 0 alias, bit 1 QWK user, bit 2 signature lines, bit 3
// a stored reply beforehand, bit 4 no netmail area); then the prepared
// message and keys.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_packet.h"
#include "fuzz/fuzz_support.h"
#include "reader/composing/composing_context.h"
#include "reader/composing/prepared_import.h"
#include "reader/composing/reply_file.h"
#include "reader/reader_state.h"

namespace {

// The names of the reply text files in the directory ("M" + 7 + ".VMB",
// the reply file itself excepted).
std::vector<std::string> ReplyTextFiles() {
  std::vector<std::string> names;
  for (const std::string& name : FuzzDirectoryNames()) {
    if (name.size() == 12 && name[0] == 'M' && name.compare(8, 4, ".VMB") == 0 &&
        name != ReplyFileName())
      names.push_back(name);
  }
  return names;
}

void CheckStore(uint16_t replies_before) {
  const uint16_t count = ReplyCount();
  FuzzCheck(count == replies_before || count == replies_before + 1, "at most one reply stored");
  FuzzCheck(ReplyTextFiles().size() == count, "one text file per stored reply");
  for (uint16_t k = 1; k <= count; ++k) {
    const ReplyRecord reply = ReadReply(k);
    FuzzCheck(reply.to.size() <= kReplyToMax && reply.subject.size() <= kReplySubjectMax, "header within bounds");
    FuzzCheck(reply.destination.size() <= kReplyDestinationMax, "destination within 31");
    const std::string text = ReadFuzzFile(reply.text_stem + ".VMB");
    FuzzCheck(!text.empty(), "a stored reply has its text");
  }
}

void StoreEarlierReply() {
  ReplyRecord reply;
  reply.to = "Jane Doe";
  reply.subject = "Earlier";
  reply.text_stem = NewReplyTextName();
  reply.destination = "FIDOCHAT";
  reply.zone = -1;
  reply.point = 1;
  reply.area = 1;
  WriteFuzzFile(reply.text_stem + ".VMB", "Earlier reply\r\n");
  AppendReply(reply);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRun run;
  FuzzInput input(data, size);
  const uint8_t flags = input.Byte();
  const std::vector<std::string> parts = input.Parts(2);
  BeginReaderInput(parts[1]);
  if (flags & 4) {
    g_settings.sign[1] = "John, the fixture user";
    g_settings.sign[2] = "Sent from the fixture";
  }
  PacketBuilder packet = FixturePacket((flags & 1) != 0, (flags & 2) != 0);
  if (flags & 16) packet.Area(7, "Mail", "MAIL");
  WriteFixturePacket(packet);
  WriteFuzzFile("EDIT.VMB", parts[0]);
  uint16_t replies_before = 0;
  const int code = RunUntilExit([&] {
    LoadFixtureTables();
    OpenReplyFile();
    if (flags & 8) StoreEarlierReply();
    replies_before = ReplyCount();
    ImportPreparedMessage(CurrentComposingContext());
  });
  FuzzCheck(code <= 0, "an import without faults ends in no run-time error");
  // Whether the import ended or the keys ran out at a question, what is on
  // disk must be a store that loads and holds whole replies only.
  const int check = RunUntilExit([&] {
    ShutReplyFile();
    OpenReplyFile();
    CheckStore(replies_before);
    CloseReplyFile();
  });
  FuzzCheck(check == -1, "the store loads after an import");
  return 0;
}
