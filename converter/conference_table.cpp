// Which slot of the conference table holds a number, the area a header's
// conference field names, and that area's name.
#include "converter/conference_table.h"

#include "common/kob_format.h"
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
  if (conference_field == kIndexEndMark && g_board.end_mark_area >= 0) return g_board.end_mark_area;
  if (ConferenceSlotOf(conference_field) >= 0) return conference_field;
  return conference_field & kAreaMask;
}

std::string ConferenceNameOf(uint16_t area) {
  const int slot = ConferenceSlotOf(area);
  return g_board.slots[slot >= 0 ? slot : 0].name;
}

ConferenceIndex BuildConferenceIndex() {
  ConferenceIndex index;
  index.slot_of.assign(65536, -1);
  // Later slots overwrite earlier ones: the last slot of a number wins.  A
  // negative number matches no header field, so it gets no entry.
  for (int k = 0; k <= g_board.last_slot && k < kConferenceSlots; ++k) {
    const int16_t number = g_board.slots[k].number;
    if (number >= 0) index.slot_of[static_cast<size_t>(number)] = static_cast<int16_t>(k);
  }
  return index;
}

int ConferenceSlotOf(const ConferenceIndex& index, int32_t number) {
  if (number < 0 || number >= static_cast<int32_t>(index.slot_of.size())) return -1;
  return index.slot_of[static_cast<size_t>(number)];
}

uint16_t AreaOfConference(const ConferenceIndex& index, uint16_t conference_field) {
  if (conference_field == kIndexEndMark && g_board.end_mark_area >= 0) return g_board.end_mark_area;
  if (ConferenceSlotOf(index, conference_field) >= 0) return conference_field;
  return conference_field & kAreaMask;
}

const std::string& ConferenceNameOf(const ConferenceIndex& index, uint16_t area) {
  const int slot = ConferenceSlotOf(index, area);
  return g_board.slots[slot >= 0 ? slot : 0].name;
}
