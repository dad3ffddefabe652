// Names of the files the packers make, and the daily packet counter.
#pragma once

#include <cstdint>
#include <string>

#include "reader/reader_state.h"

// Day, hour, minute and second as two hex digits each, then ".PKT".
std::string PacketFileName(const ClockSnapshot& clock);
// (point net - board net) and (point - board node) as four hex digits each,
// ".", two letters of the weekday and the counter's low hex digit.
std::string ArchiveName(const UserRecord& user, const ClockSnapshot& clock, uint16_t count);

// The daily packet counter after one more packet made on the snapshot's
// date: the stored count + 1 on the same date, else 1 on the new date.
struct PacketCounter {
  uint16_t year = 0, month = 0, day = 0, count = 0;
};
PacketCounter NextPacketCounter(const ReadingState& state, const ClockSnapshot& clock);
void StorePacketCounter(const PacketCounter& counter, ReadingState& state);

// The BBS identifier as a file stem: letters, digits, "_" and "-" stay,
// every other byte and a leading "-" become "_"; an empty identifier is "_".
std::string SafeFileStem(const std::string& bbs_id);
