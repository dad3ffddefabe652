// Lookups in the conference table read from the control file.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The last slot (0 to N) holding conference `number`; -1 when none does.
int ConferenceSlotOf(int32_t number);
// The area of a message from its header's conference field: the number
// itself when the control file lists it (boards that number conferences
// group x 1000 + sub-board go above 4095), else its low 12 bits.
uint16_t AreaOfConference(uint16_t conference_field);
// The name of the conference of an area: the last slot with that number,
// else slot 0's name.
std::string ConferenceNameOf(uint16_t area);

// The same lookups through an index of the table made once, for the
// conversion of every message (the table does not change while it runs).
struct ConferenceIndex {
  std::vector<std::pair<int32_t, int>> slots;  // (number, last slot), by number
};
ConferenceIndex BuildConferenceIndex();
int ConferenceSlotOf(const ConferenceIndex& index, int32_t number);
uint16_t AreaOfConference(const ConferenceIndex& index, uint16_t conference_field);
const std::string& ConferenceNameOf(const ConferenceIndex& index, uint16_t area);
