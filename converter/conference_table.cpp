#include "converter/conference_table.h"

#include "converter/converter_state.h"

namespace {

constexpr uint16_t kAreaMask = 0x0FFF;

}  // namespace

int ConferenceSlotOf(int32_t number) {
  int found = -1;
  for (int k = 0; k <= g_board.last_slot && k < kConferenceSlots; ++k) {
    if (g_board.slots[k].number == number) found = k;
  }
  return found;
}

uint16_t AreaOfConference(uint16_t conference_field) {
  if (ConferenceSlotOf(conference_field) >= 0) return conference_field;
  return conference_field & kAreaMask;
}

std::string ConferenceNameOf(uint16_t area) {
  const int slot = ConferenceSlotOf(area);
  return g_board.slots[slot >= 0 ? slot : 0].name;
}
