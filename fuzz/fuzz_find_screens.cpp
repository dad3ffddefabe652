// The screens that find messages, driven by keys over the fixture packet:
// the search from the menu, the message list, the reading loop with both
// behind its "/" and "L", and the board's text files (a list file and a
// file it names, both from the input).
//
// Option byte 0 chooses the screen (its value modulo 4) and, with bit 2, a
// converted packet (whose full-header file is read); then the keys, the
// list file, the named file, and the converter's full-header file
// (QWKHDRQ.KOB), left out when empty.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_packet.h"
#include "fuzz/fuzz_support.h"
#include "reader/read_marks.h"
#include "reader/reader_state.h"
#include "reader/reading/board_text_screen.h"
#include "reader/reading/find_screens.h"
#include "reader/reading/list_screen.h"
#include "reader/reading/read_loop.h"
#include "reader/reading/search_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRun run;
  FuzzInput input(data, size);
  const uint8_t options = input.Byte();
  const int screen = options % 4;
  const std::vector<std::string> parts = input.Parts(4);
  BeginReaderInput(parts[0]);
  WriteFixturePacket(FixturePacket(false, (options & 4) != 0));
  WriteFuzzFile("BULLETQ.KOB", parts[1]);
  WriteFuzzFile("HELLO", parts[2]);
  WriteFuzzFile("BLT-1.TXT", parts[2]);
  if (!parts[3].empty()) WriteFuzzFile("QWKHDRQ.KOB", parts[3]);
  const int code = RunUntilExit([screen] {
    LoadFixtureTables();
    LoadReadMarks(g_marks);
    const FindScreens& screens = MessageFindScreens();
    switch (screen) {
      case 0: SearchFromMenu(screens); break;
      case 1: ShowMessageList(kAllAreas, 0, screens); break;
      case 2: ReadMessages(0, kAllAreas, {false, &screens}); break;
      default: ShowBoardTexts(); break;
    }
  });
  // (The search and the list lead into the reading loop, where an export
  // to a name that cannot be created ends it with a run-time error.)
  if (screen == 3) FuzzCheck(code <= 0, "no run-time error");
  FuzzCheck(g_marks.marks.size() == g_index.count, "one mark byte per record");
  return 0;
}
