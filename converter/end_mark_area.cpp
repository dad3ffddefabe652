// Conference 6682 moved to a free area number, with a line saying so.
#include "converter/end_mark_area.h"

#include <string>

#include "common/kob_format.h"
#include "converter/converter_console.h"
#include "converter/converter_state.h"

namespace {

constexpr int32_t kEndMarkNumber = kIndexEndMark;  // 6682
constexpr int32_t kTwelveBits = 0x0FFF;

bool NumberTaken(int32_t number) {
  for (int k = 0; k <= g_board.last_slot && k < kConferenceSlots; ++k) {
    if (g_board.slots[k].number == number) return true;
  }
  return false;
}

}  // namespace

void MoveEndMarkConference() {
  // -1 means no move, since 0 is a valid area number.
  g_board.end_mark_area = -1;
  if (!NumberTaken(kEndMarkNumber)) return;
  // 6682 - 4096 = 2586.
  int32_t area = kEndMarkNumber & kTwelveBits;
  if (NumberTaken(area)) {
    // The search ends by 256 at the latest, because the table has only 256 slots to take numbers.
    area = 0;
    while (NumberTaken(area)) ++area;
  }
  // Recomputed from nothing, as 6682 may have been the highest: conferences 0, 5 and 6682 now give
  // 2586, which also shortens the area list.
  g_board.highest = 0;
  for (int k = 0; k <= g_board.last_slot && k < kConferenceSlots; ++k) {
    ConferenceSlot& slot = g_board.slots[k];
    // Every slot with the number moves, so duplicates stay together and the last one still gives
    // the name.
    if (slot.number == kEndMarkNumber) slot.number = static_cast<int16_t>(area);
    if (slot.number > g_board.highest) g_board.highest = slot.number;
  }
  g_board.end_mark_area = static_cast<int16_t>(area);
  ConverterWriteLine("Conference " + std::to_string(kEndMarkNumber) + " becomes area " +
                     std::to_string(area) + ": area number " + std::to_string(kEndMarkNumber) +
                     " would end the mail index");
}
