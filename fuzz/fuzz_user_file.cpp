// USER?.KOB: the user file loaded as at start-up, then what the rest of the
// run takes from it (the welcome screen, the reply file's name, the archive
// name of the packers).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_packet.h"
#include "fuzz/fuzz_support.h"
#include "reader/area_table.h"
#include "reader/batch_file.h"
#include "reader/composing/reply_file.h"
#include "reader/menu/startup.h"
#include "reader/menu/welcome_screen.h"
#include "reader/packet_loading.h"
#include "reader/packing/packet_names.h"
#include "reader/reader_state.h"

namespace {

void CheckUserRecord() {
  FuzzCheck(g_user.name.size() <= 25, "user name within its field");
  FuzzCheck(g_user.alias.size() <= 25, "alias within its field");
  FuzzCheck(g_user.system_type.size() == 4, "system type is four bytes");
  FuzzCheck(g_user.bbs_id.size() <= 8, "BBS identifier within its field");
  FuzzCheck(!g_user.system_prefix.empty(), "system type has a prefix");
  FuzzCheck(ReplyFileName().size() == 12, "reply file name is 8.3");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRun run;
  FuzzInput input(data, size);
  const std::vector<std::string> parts = input.Parts(2);
  BeginReaderInput(parts[1]);
  PacketBuilder packet = FixturePacket();
  packet.Override(PacketFile::kUser, parts[0]);
  WriteFixturePacket(packet);
  const int code = RunUntilExit([] {
    const std::string access_image = LocatePacket();
    LoadUserRecord();
    CheckUserRecord();
    SafeFileStem(g_user.bbs_id);
    ArchiveName(g_user, TakeClockSnapshot(), 1);
    LoadOrigin();
    BuildAreaTable(access_image);
    LoadMailIndex();
    OpenBatchFile();
    OpenReplyFile();
    CloseReplyFile();
    FuzzCheck(!FuzzFileExists(ReplyFileName()), "empty reply file removed");
    ShowWelcomeScreen();
  });
  // Damaged files get their own messages; no input here is an I/O failure.
  FuzzCheck(code <= 0, "no run-time error");
  return 0;
}
