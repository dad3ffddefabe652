// Lookups in the conference table read from the control file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The last slot (0 to N) holding conference `number`; -1 when none does.
int ConferenceSlotOf(int32_t number);
// The area of a message from its header's conference field: the number
// itself when the control file lists it (boards that number conferences
// group x 1000 + sub-board go above 4095), else its low 12 bits; the
// conference moved off 6682 goes to its new area.
uint16_t AreaOfConference(uint16_t conference_field);
// The name of the conference of an area: the last slot with that number,
// else slot 0's name.
std::string ConferenceNameOf(uint16_t area);

// The same lookups through an index of the table made once, for the
// conversion of every message (the table does not change while it runs).
struct ConferenceIndex {
  std::vector<int16_t> slot_of;  // by conference number 0 to 65535: the last slot, or -1
};
ConferenceIndex BuildConferenceIndex();
int ConferenceSlotOf(const ConferenceIndex& index, int32_t number);
uint16_t AreaOfConference(const ConferenceIndex& index, uint16_t conference_field);
const std::string& ConferenceNameOf(const ConferenceIndex& index, uint16_t area);
