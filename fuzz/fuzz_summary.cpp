// SUMMARY?.KOB: the summary shown page by page (with and without SUMMSKIP)
// and the number typed under it, then the reading loop at that number as
// the main menu starts it.
//
// Options: SCREEN (0 keeps 20), flags (bit 0 SUMMSKIP), a shift (not 0:
// the summary is put 16 to 4080 bytes before the end of the reader's first
// 16 KB block, behind filler lines); then the summary file and keys.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_packet.h"
#include "fuzz/fuzz_support.h"
#include "reader/reader_state.h"
#include "reader/reading/read_loop.h"
#include "reader/reading/summary_select.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRun run;
  FuzzInput input(data, size);
  const uint8_t screen = input.Byte();
  const uint8_t flags = input.Byte();
  const uint8_t shift = input.Byte();
  const std::vector<std::string> parts = input.Parts(2);
  BeginReaderInput(parts[1]);
  if (screen != 0) g_settings.screen = screen;
  g_settings.summ_skip = (flags & 1) != 0;
  PacketBuilder packet = FixturePacket();
  const size_t filler = shift == 0 ? 0 : 16384 - 16u * shift;
  packet.Override(PacketFile::kSummary,
                  FillerLines("Filler line of the summary", filler) + parts[0]);
  WriteFixturePacket(packet);
  uint16_t number = 0;
  const int code = RunUntilExit([&] {
    LoadFixtureTables();
    for (int round = 0; round < 4 && number == 0; ++round) number = SelectFromSummary();
  });
  // A damaged summary gets its own message; reading it is no I/O failure.
  FuzzCheck(code <= 0, "no run-time error");
  // (An export from the reading loop to a name that cannot be created ends
  // it with a run-time error.)
  if (number != 0) RunUntilExit([&] { ReadMessages(number, kAllAreas); });
  return 0;
}
