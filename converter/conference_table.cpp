#include "converter/conference_table.h"

#include <algorithm>

#include "converter/converter_state.h"

namespace {

constexpr uint16_t kAreaMask = 0x0FFF;

int SlotCount() { return std::min<int>(g_board.last_slot + 1, kConferenceSlots); }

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

ConferenceIndex BuildConferenceIndex() {
  ConferenceIndex index;
  for (int k = 0; k < SlotCount(); ++k) index.slots.emplace_back(g_board.slots[k].number, k);
  // By number, and of the slots with one number only the last.
  std::sort(index.slots.begin(), index.slots.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second > b.second;
  });
  auto same_number = [](const auto& a, const auto& b) { return a.first == b.first; };
  index.slots.erase(std::unique(index.slots.begin(), index.slots.end(), same_number), index.slots.end());
  return index;
}

int ConferenceSlotOf(const ConferenceIndex& index, int32_t number) {
  auto below = [](const std::pair<int32_t, int>& entry, int32_t n) { return entry.first < n; };
  auto found = std::lower_bound(index.slots.begin(), index.slots.end(), number, below);
  return found != index.slots.end() && found->first == number ? found->second : -1;
}

uint16_t AreaOfConference(const ConferenceIndex& index, uint16_t conference_field) {
  if (ConferenceSlotOf(index, conference_field) >= 0) return conference_field;
  return conference_field & kAreaMask;
}

const std::string& ConferenceNameOf(const ConferenceIndex& index, uint16_t area) {
  const int slot = ConferenceSlotOf(index, area);
  return g_board.slots[slot >= 0 ? slot : 0].name;
}
