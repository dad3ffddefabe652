// The packet and archive names, and the per-day packet counter kept in the
// reading state.
#include "reader/packing/packet_names.h"

#include "common/text_helpers.h"

namespace {

// Builds file names for packed output from the clock snapshot and the user's record, and keeps the
// daily packet count. NextPacketCounter only computes the new count; the reading state changes
// when StorePacketCounter copies it back, so a caller can hold that back until its packet is
// written.
const char* const kWeekdayLetters[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

bool IsSafeNameByte(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '_' || byte == '-';
}

}  // namespace

std::string PacketFileName(const ClockSnapshot& clock) {
  return HexDigits(clock.day, 2) + HexDigits(clock.hour, 2) + HexDigits(clock.minute, 2) +
         HexDigits(clock.second, 2) + ".PKT";
}

std::string ArchiveName(const UserRecord& user, const ClockSnapshot& clock, uint16_t count) {
  // The subtraction wraps modulo 65536, so a point net below the board's still fits four hex
  // digits: 5 - 10 gives 65531, FFFB.
  uint16_t net_difference = static_cast<uint16_t>(user.point_net - user.net);
  uint16_t node_difference = static_cast<uint16_t>(user.point - user.node);
  // weekday is 1 (Sunday) to 7; anything else would be a snapshot never taken.
  const char* day = clock.weekday >= 1 && clock.weekday <= 7 ? kWeekdayLetters[clock.weekday - 1]
                                                             : "SU";
  return HexDigits(net_difference, 4) + HexDigits(node_difference, 4) + "." + day +
         HexDigits(count, 1);
}

PacketCounter NextPacketCounter(const ReadingState& state, const ClockSnapshot& clock) {
  PacketCounter counter;
  counter.year = clock.year;
  counter.month = clock.month;
  counter.day = clock.day;
  bool same_day = state.counter_year == clock.year && state.counter_month == clock.month &&
                  state.counter_day == clock.day;
  // A stored 15 becomes 16 on the same date, whose low hex digit is 0, so the digit in ArchiveName
  // repeats after sixteen packets in a day.
  counter.count = same_day ? static_cast<uint16_t>(state.counter_count + 1) : 1;
  return counter;
}

void StorePacketCounter(const PacketCounter& counter, ReadingState& state) {
  state.counter_year = counter.year;
  state.counter_month = counter.month;
  state.counter_day = counter.day;
  state.counter_count = counter.count;
}

std::string SafeFileStem(const std::string& bbs_id) {
  if (bbs_id.empty()) return "_";
  std::string stem = bbs_id;
  for (char& c : stem) {
    if (!IsSafeNameByte(static_cast<unsigned char>(c))) c = '_';
  }
  // A leading hyphen could be read as an option on the packer's command line.
  if (stem[0] == '-') stem[0] = '_';
  return stem;
}
