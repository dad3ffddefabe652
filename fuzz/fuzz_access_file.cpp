// ACCESS?.KOB: the access file read into its image and applied to the area
// table (access bytes, AKA list), then what the reader does with it: the
// reply rights of each area and the area list.
//
// Input: the access file, then optionally an area list (empty: the
// fixture's), then keys for the area list.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_packet.h"
#include "fuzz/fuzz_support.h"
#include "reader/area_table.h"
#include "reader/composing/target_area.h"
#include "reader/reader_state.h"
#include "reader/reading/area_select.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRun run;
  FuzzInput input(data, size);
  const std::vector<std::string> parts = input.Parts(3);
  BeginReaderInput(parts[2]);
  PacketBuilder packet = FixturePacket();
  packet.Override(PacketFile::kAccess, parts[0]);
  if (!parts[1].empty()) packet.Override(PacketFile::kAreas, parts[1]);
  WriteFixturePacket(packet);
  const int code = RunUntilExit([] {
    const std::string access_image = LoadFixtureTables();
    FuzzCheck(access_image.size() <= 32768, "access image within 32768 bytes");
    FuzzCheck(g_akas.size() <= 255, "at most 255 AKAs");
    for (const AreaEntry& area : g_areas) {
      FuzzCheck(area.aka_index <= g_akas.size(), "AKA index names a listed address");
      FuzzCheck(AreaAccess(area.number) == area.access, "access looked up by number");
      IsNetmailTarget(area.number, g_user.qwk);
    }
    for (int round = 0; round < 4; ++round) SelectArea(AreaListing::kEveryArea);
  });
  // Damaged files get their own messages; no input here is an I/O failure.
  FuzzCheck(code <= 0, "no run-time error");
  return 0;
}
