// XORIGIN.KOB: the origin file checked against the user file's sum and cut
// into the origin line, then shown on the welcome screen as packing will
// use it.
//
// Options: bit 0 the user file carries a wrong sum, bit 1 the file is
// stored as "xorigin.kob"; then the origin file.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_packet.h"
#include "fuzz/fuzz_support.h"
#include "reader/area_table.h"
#include "reader/batch_file.h"
#include "reader/menu/welcome_screen.h"
#include "reader/packet_loading.h"
#include "reader/reader_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRun run;
  FuzzInput input(data, size);
  const uint8_t options = input.Byte();
  const std::string origin = input.Parts(1)[0];
  BeginReaderInput("");
  PacketBuilder packet = FixturePacket();
  UserFileFields user = packet.UserFields();
  const uint16_t sum = OriginSum(origin);
  user.origin_sum = (options & 1) ? static_cast<uint16_t>(sum ^ 0x0101) : sum;
  packet.Override(PacketFile::kUser, EncodeUserFile(user));
  packet.Omit(PacketFile::kOrigin);
  WriteFixturePacket(packet);
  WriteFuzzFile((options & 2) ? "xorigin.kob" : "XORIGIN.KOB", origin);
  const int code = RunUntilExit([&] {
    const std::string access_image = LocatePacket();
    LoadUserRecord();
    LoadOrigin();
    FuzzCheck(!(options & 1), "a wrong sum is refused");
    FuzzCheck(g_origin_line.size() <= 80, "origin line within 80");
    FuzzCheck(g_origin_line.compare(0, 11, " * Origin: ") == 0, "origin line labelled");
    FuzzCheck(g_origin_line.find_first_of("\n\x1a") == std::string::npos,
              "origin line is one line");
    BuildAreaTable(access_image);
    LoadMailIndex();
    OpenBatchFile();
    ShowWelcomeScreen();
  });
  FuzzCheck(code == 0, "origin checks end in a planned stop");
  return 0;
}
