// VMBMARKS.VMB: the read marks read for the fixture packet (whole, or not at
// all), then a reading session that marks messages, the marks saved and
// read again (the second reading gives what the session left).
//
// Option byte 0: when odd, the input's bytes follow a header that is right
// for the fixture packet (name, format, record count, fingerprint), so that
// the marks themselves are fuzzed.
#include <cstddef>
#include <cstdint>

#include "common/kob_fields.h"
#include "fuzz/fuzz_packet.h"
#include "fuzz/fuzz_support.h"
#include "reader/batch_file.h"
#include "reader/read_marks.h"
#include "reader/reader_state.h"
#include "reader/reading/read_loop.h"

namespace {

// A header the fixture packet would write: its marks are the bytes that
// follow.
std::string RightHeader() {
  ReadMarks empty;
  empty.marks.assign(g_index.count, 0);
  empty.dirty = true;
  SaveReadMarks(empty);
  return ReadFuzzFile("VMBMARKS.VMB").substr(0, 20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRun run;
  FuzzInput input(data, size);
  const bool right_header = (input.Byte() & 1) != 0;
  const std::vector<std::string> parts = input.Parts(2);
  BeginReaderInput(parts[1]);
  WriteFixturePacket(FixturePacket());
  const int code = RunUntilExit([&] {
    LoadFixtureTables();
    const std::string file = right_header ? RightHeader() + parts[0] : parts[0];
    WriteFuzzFile("VMBMARKS.VMB", file);
    LoadReadMarks(g_marks);
    FuzzCheck(g_marks.marks.size() == g_index.count, "one mark byte per record");
    const bool whole = file.size() == 20 + size_t{g_index.count} && right_header;
    bool taken = false;
    for (size_t k = 0; k < g_marks.marks.size(); ++k) taken |= g_marks.marks[k] != 0;
    if (taken) FuzzCheck(whole && file.substr(20) == std::string(g_marks.marks.begin(), g_marks.marks.end()),
                         "marks are taken only from a whole file of this packet, as they stand");
    FuzzCheck(!g_marks.dirty, "reading marks changes none");
  });
  FuzzCheck(code == -1, "reading the marks is no I/O failure and no stop");
  // (An export from the reading loop to a name that cannot be created ends
  // it with a run-time error.)
  RunUntilExit([] { ReadMessages(0, kAllAreas); });
  // What the session left (saved as the shut-down saves it, when the keys
  // ran out inside the reading loop) is what the next start reads.
  RunUntilExit([] { SaveReadMarks(g_marks); });
  const std::vector<uint8_t> left = g_marks.marks;
  ReadMarks again;
  RunUntilExit([&] { LoadReadMarks(again); });
  if (FuzzFileExists("VMBMARKS.VMB")) FuzzCheck(again.marks == left, "the saved marks read back");
  return 0;
}
