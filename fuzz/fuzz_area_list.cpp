// AREAS?.KOB: the area list built into the area table (with or without an
// access file, for a FidoNet or a QWK user), then the area list screen of
// both modes with keys from the input.
//
// Options: bit 0 no access file, bit 1 QWK user, bit 2 area list mode 1;
// then the SCREEN setting (0 keeps the default).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_packet.h"
#include "fuzz/fuzz_support.h"
#include "reader/reader_state.h"
#include "reader/reading/area_select.h"

namespace {

void CheckAreaTable() {
  FuzzCheck(!g_areas.empty() && g_areas[0].number == 0, "area 0 heads the table");
  for (size_t k = 0; k < g_areas.size(); ++k) {
    const AreaEntry& area = g_areas[k];
    FuzzCheck(area.number >= 0, "area numbers are not negative");
    FuzzCheck(k == 0 || area.number > g_areas[k - 1].number, "area numbers ascend");
    FuzzCheck(area.name.size() <= 36 && area.tag.size() <= 36, "area texts within 36");
    FuzzCheck(!area.tag.empty(), "every area has a tag");
    FuzzCheck(area.aka_index <= g_akas.size(), "AKA index names a listed address");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRun run;
  FuzzInput input(data, size);
  const uint8_t options = input.Byte();
  const uint8_t screen = input.Byte();
  const std::vector<std::string> parts = input.Parts(2);
  BeginReaderInput(parts[1]);
  PacketBuilder packet = FixturePacket(false, (options & 2) != 0);
  packet.Override(PacketFile::kAreas, parts[0]);
  if (options & 1) packet.Omit(PacketFile::kAccess);
  WriteFixturePacket(packet);
  if (screen != 0) g_settings.screen = screen;
  const int code = RunUntilExit([&] {
    LoadFixtureTables();
    CheckAreaTable();
    for (int round = 0; round < 4; ++round) SelectArea((options & 4) ? AreaListing::kEveryArea : AreaListing::kWithMessages);
  });
  // Damaged files get their own messages; no input here is an I/O failure.
  FuzzCheck(code <= 0, "no run-time error");
  return 0;
}
