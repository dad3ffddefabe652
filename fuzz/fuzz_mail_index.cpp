// MAIL?IDX.KOB: the mail index loaded (record count, end mark, lowest and
// highest number, messages counted per area), then read through with the
// reading loop's moves over the fixture's batch file.
//
// Options: the reading mode (byte % 12 - 2: all, mine, areas 0 to 9), the
// start message number (two bytes); then the index, then keys.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_packet.h"
#include "fuzz/fuzz_support.h"
#include "reader/reader_state.h"
#include "reader/reading/read_loop.h"

namespace {

void CheckMailIndex() {
  FuzzCheck(g_index.records.size() <= kIndexMaxRecords, "at most 65535 index records");
  FuzzCheck(g_index.count <= g_index.records.size(), "count within the records");
  unsigned counted = 0;
  for (const AreaEntry& area : g_areas) counted += area.message_count;
  FuzzCheck(counted <= g_index.count, "per-area counts within the count");
  for (uint16_t k = 0; k < g_index.count; ++k) {
    const MailIndexEntry& entry = g_index.records[k];
    FuzzCheck(entry.area != kIndexEndMark, "no end mark before the count");
    FuzzCheck(entry.number >= g_index.lowest && entry.number <= g_index.highest,
              "numbers within lowest and highest");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRun run;
  FuzzInput input(data, size);
  const AreaSelector selector = static_cast<AreaSelector>(input.Byte() % 12) - 2;
  const uint16_t start = input.Word();
  const std::vector<std::string> parts = input.Parts(2);
  BeginReaderInput(parts[1]);
  PacketBuilder packet = FixturePacket();
  packet.Override(PacketFile::kIndex, parts[0]);
  WriteFixturePacket(packet);
  const int code = RunUntilExit([] {
    LoadFixtureTables();
    CheckMailIndex();
  });
  // A damaged index gets its own message; loading it is no I/O failure.
  FuzzCheck(code <= 0, "no run-time error while loading");
  if (code != -1) return 0;
  // Each round reads keys until it leaves; the script ending stops it.  (An
  // export to a name that cannot be created ends it with a run-time error.)
  RunUntilExit([&] {
    for (int round = 0; round < 4; ++round) ReadMessages(start, selector);
  });
  return 0;
}
