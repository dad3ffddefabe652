// The message serial: seconds since 1 January 1970 of the clock snapshot,
// local time, every fourth year a leap year (right from 1970 to 2099).
#include "reader/composing/message_serial.h"

#include <set>

#include "common/text_helpers.h"
#include "reader/composing/reply_file.h"

namespace {

bool LeapYear(uint32_t year) { return year % 4 == 0; }

// Days from 1 January 1970 to the first of the month. For March 1996: 26 years give 9496 days,
// January and February 59, the leap day 1, so 9556.
uint32_t DaysBefore(uint32_t year, uint32_t month) {
  static const uint32_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151,
                                                181, 212, 243, 273, 304, 334};
  uint32_t days = 0;
  for (uint32_t y = 1970; y < year; ++y) days += LeapYear(y) ? 366 : 365;
  if (month >= 1 && month <= 12) days += kDaysBeforeMonth[month - 1];
  if (month > 2 && LeapYear(year)) days += 1;
  return days;
}

uint32_t SerialSeconds(const ClockSnapshot& clock) {
  // Days of the month count from 1, hence the - 1: 5 March 1996 is 9556 + 5 - 1 = 9560.
  uint32_t days = DaysBefore(clock.year, clock.month) + clock.day - 1;
  return days * 86400u + clock.hour * 3600u + clock.minute * 60u + clock.second;
}

std::string SerialText(uint32_t seconds) { return HexDigits32(seconds); }

}  // namespace

std::string MakeMessageSerial(const ClockSnapshot& clock) { return SerialText(SerialSeconds(clock)); }

std::string UniqueMessageSerial(const ClockSnapshot& clock) {
  std::set<std::string> taken;
  const uint16_t count = ReplyCount();
  // Replies are numbered from 1. All serials are gathered first, since the next second may be
  // taken too: with seconds 100 and 101 stored, a message of second 100 gets 102.
  for (uint16_t k = 1; k <= count; ++k) taken.insert(ReadReply(k).serial);
  uint32_t seconds = SerialSeconds(clock);
  while (taken.count(SerialText(seconds)) != 0) ++seconds;
  return SerialText(seconds);
}
