// The message display and the reading loop over an arbitrary batch file and
// mail index: pages, "<more>", thread links, moves between messages and
// areas, the opening text, export and hardcopy, and the reply and forward
// commands up to the editor (which is not found, as QEDIT.EXE is a bare
// name).
//
// Options: SCREEN (0 keeps 20), flags (bit 0 KLUDGES, 1 HIGHLIGHT,
// 2 NOSTRIP, 3 QWK user, 4 alias, 5 welcome screen first, 6 and 7 a
// terminal of 40x10, 60x20 or 132x50, whose rows lines are counted by,
// instead of none), MAXQUOTE, the
// reading mode (byte % 12 - 2), the start number (two bytes), a shift (not
// 0: the batch file is put 16 to 4080 bytes before the end of the first
// 32 KB window, behind filler lines, and the index offsets moved with it);
// then the batch file, the index (empty: the fixture's), keys, and the
// converter's full-header file (QWKHDRQ.KOB) and board-number file
// (QWKNUMQ.KOB), each left out when empty.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_packet.h"
#include "fuzz/fuzz_support.h"
#include "platform/console_device.h"
#include "reader/composing/reply_file.h"
#include "reader/menu/welcome_screen.h"
#include "reader/reader_state.h"
#include "reader/reading/read_loop.h"
#include "reader/screen_size.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRun run;
  FuzzInput input(data, size);
  const uint8_t screen = input.Byte();
  const uint8_t flags = input.Byte();
  const uint8_t max_quote = input.Byte();
  const AreaSelector selector = static_cast<AreaSelector>(input.Byte() % 12) - 2;
  const uint16_t start = input.Word();
  const uint8_t shift = input.Byte();
  const std::vector<std::string> parts = input.Parts(5);
  BeginReaderInput(parts[2]);
  static const int kSizes[][2] = {{0, 0}, {10, 40}, {20, 60}, {50, 132}};
  const int* terminal = kSizes[flags >> 6];
  if (terminal[0] != 0) {
    ScriptConsoleSize(terminal[0], terminal[1]);
    UpdatePageLength();
    ConsoleSizeChanged();  // taken into account already
  }
  if (screen != 0) g_settings.screen = screen;
  g_settings.kludges = (flags & 1) != 0;
  g_settings.highlight = (flags & 2) != 0;
  g_settings.no_strip = (flags & 4) != 0;
  if (max_quote != 0) g_settings.max_quote = max_quote;
  PacketBuilder packet = FixturePacket((flags & 16) != 0, (flags & 8) != 0);
  const size_t filler = shift == 0 ? 0 : kBatchBlockSize - 16u * shift;
  const std::string index = parts[1].empty() ? packet.Bytes(PacketFile::kIndex) : parts[1];
  packet.Override(PacketFile::kBatch,
                  FillerLines("Filler line of the opening text", filler) + parts[0]);
  packet.Override(PacketFile::kIndex, ShiftIndexOffsets(index, static_cast<uint32_t>(filler)));
  WriteFixturePacket(packet);
  if (!parts[3].empty()) WriteFuzzFile("QWKHDRQ.KOB", parts[3]);
  if (!parts[4].empty()) WriteFuzzFile("QWKNUMQ.KOB", parts[4]);
  RunUntilExit([&] {
    LoadFixtureTables();
    OpenReplyFile();
    if (flags & 32) ShowWelcomeScreen();
    // Each round reads keys until it leaves; the script ending stops it.
    for (int round = 0; round < 4; ++round) ReadMessages(start, selector);
  });
  return 0;
}
