// VMBSTATE.VMB: the reading state read as at start-up, written back and read
// again (the second reading gives what the first did), then used as start-up
// uses it: the daily packet counter, the pending import and the saved
// position, where the reading loop starts.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_packet.h"
#include "fuzz/fuzz_support.h"
#include "reader/area_table.h"
#include "reader/batch_file.h"
#include "reader/composing/composing_context.h"
#include "reader/composing/prepared_import.h"
#include "reader/composing/reply_file.h"
#include "reader/packet_loading.h"
#include "reader/packing/packet_names.h"
#include "reader/reader_state.h"
#include "reader/reading/read_loop.h"
#include "reader/reading_state.h"

namespace {

bool SameState(const ReadingState& a, const ReadingState& b) {
  return a.resume_valid == b.resume_valid && a.pending_import == b.pending_import &&
         a.counter_year == b.counter_year && a.counter_month == b.counter_month &&
         a.counter_day == b.counter_day && a.counter_count == b.counter_count &&
         (!a.resume_valid ||
          (a.saved_message == b.saved_message && a.saved_selector == b.saved_selector));
}

void CheckRoundTrip() {
  const ReadingState first = g_state;
  WriteReadingState(first.pending_import ? ImportMark::kPending : ImportMark::kNone);
  g_state = ReadingState();
  ReadReadingState();
  FuzzCheck(SameState(first, g_state), "the state reads back as it was written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRun run;
  FuzzInput input(data, size);
  const std::vector<std::string> parts = input.Parts(2);
  BeginReaderInput(parts[1]);
  WriteFixturePacket(FixturePacket());
  WriteFuzzFile("VMBSTATE.VMB", parts[0]);
  // What a pending import finds.
  WriteFuzzFile("EDIT.VMB",
                "To: Jane Doe\r\nSubject: Hello\r\nArea: Fidonet Chat\r\n\r\nThanks.\r\n");
  const int code = RunUntilExit([] {
    const std::string access_image = LocatePacket();
    LoadUserRecord();
    ReadReadingState();
    CheckRoundTrip();
    LoadOrigin();
    BuildAreaTable(access_image);
    LoadMailIndex();
    OpenReplyFile();
    OpenBatchFile();
    const ClockSnapshot now = TakeClockSnapshot();
    const PacketCounter counter = NextPacketCounter(g_state, now);
    ArchiveName(g_user, now, counter.count);
    if (g_state.pending_import) ImportPreparedMessage(CurrentComposingContext());
  });
  // A damaged state file is ignored line by line; reading it is no I/O
  // failure.
  FuzzCheck(code <= 0, "no run-time error");
  if (code != -1) return 0;
  // (An export from the reading loop to a name that cannot be created ends
  // it with a run-time error.)
  RunUntilExit([] {
    if (g_state.resume_valid && g_state.saved_message >= g_index.lowest &&
        g_state.saved_message <= g_index.highest) {
      ReadMessages(g_state.saved_message, g_state.saved_selector);
    }
    WriteReadingState(ImportMark::kNone);
  });
  return 0;
}
