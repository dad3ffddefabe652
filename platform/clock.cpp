// Local time and sleeping, with the virtual clock tests set.
#include "platform/clock.h"

#include <errno.h>
#include <time.h>

#include "platform/console_device.h"

namespace {

// Answers for local time, sleeping and the UTC offset from one of two sources, chosen by
// g_test_clock on each call. While it is set, the time stands still between calls to
// PlatformSleep, which moves it forward without waiting; otherwise the system clock and the zone
// rules answer. SetTestClock zeroes the test offset, so SetTestUtcOffset has to come after it.
bool g_test_clock = false;
LocalTime g_test_time{};
// Stays below kMsPerDay and keeps the single milliseconds that `hundredth` cannot hold, so ten
// sleeps of 1 ms still add up to one hundredth.
uint32_t g_test_ms_of_day = 0;  // the test time's hour..hundredth, in ms
uint64_t g_slept_ms = 0;
int32_t g_test_utc_offset = 0;

const uint32_t kMsPerDay = 24u * 60 * 60 * 1000;

bool IsLeapYear(uint16_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

uint16_t DaysInMonth(uint16_t year, uint16_t month) {
  static const uint16_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Keeps the table index in range when a test sets an impossible month.
  if (month < 1 || month > 12) return 31;
  return (month == 2 && IsLeapYear(year)) ? 29 : kDays[month - 1];
}

// The weekday steps on from whatever the test supplied and is not derived from the date. 31
// December 1999 becomes 1 January 2000.
void NextDay(LocalTime& t) {
  t.weekday = static_cast<uint16_t>((t.weekday + 1) % 7);
  if (t.day < DaysInMonth(t.year, t.month)) {
    ++t.day;
    return;
  }
  t.day = 1;
  if (t.month < 12) {
    ++t.month;
  } else {
    t.month = 1;
    ++t.year;
  }
}

// Expects `ms` below one day, since the hour is not wrapped: 3723450 gives 1:02:03.45.
void SetTimeOfDay(LocalTime& t, uint32_t ms) {
  t.hour = static_cast<uint16_t>(ms / 3600000);
  t.minute = static_cast<uint16_t>(ms / 60000 % 60);
  t.second = static_cast<uint16_t>(ms / 1000 % 60);
  t.hundredth = static_cast<uint16_t>(ms / 10 % 100);
}

void AdvanceTestClock(uint32_t ms) {
  // 64 bits, because a long sleep added to the time of day can exceed 32. From 86390000, a sleep
  // of 20000 leaves 10000: ten seconds past midnight, one day on.
  uint64_t total = static_cast<uint64_t>(g_test_ms_of_day) + ms;
  while (total >= kMsPerDay) {
    total -= kMsPerDay;
    NextDay(g_test_time);
  }
  g_test_ms_of_day = static_cast<uint32_t>(total);
  SetTimeOfDay(g_test_time, g_test_ms_of_day);
}

void RealSleep(uint32_t ms) {
  struct timespec wanted {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // Receives the unslept remainder when a signal interrupts nanosleep; the loop then sleeps only
  // that long.
  struct timespec left {};
  while (nanosleep(&wanted, &left) != 0 && errno == EINTR) wanted = left;
}

}  // namespace

LocalTime PlatformNow() {
  if (g_test_clock) return g_test_time;
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm local {};
  localtime_r(&now.tv_sec, &local);
  LocalTime t{};
  t.year = static_cast<uint16_t>(local.tm_year + 1900);
  t.month = static_cast<uint16_t>(local.tm_mon + 1);
  t.day = static_cast<uint16_t>(local.tm_mday);
  t.weekday = static_cast<uint16_t>(local.tm_wday);
  t.hour = static_cast<uint16_t>(local.tm_hour);
  t.minute = static_cast<uint16_t>(local.tm_min);
  // A leap second reads as the last second of its minute.
  t.second = static_cast<uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
  t.hundredth = static_cast<uint16_t>(now.tv_nsec / 10000000L);
  return t;
}

void PlatformSleep(uint32_t ms) {
  // Pending output has to reach the screen before the pause, not after it.
  ConsoleFlush();
  g_slept_ms += ms;
  if (g_test_clock) {
    AdvanceTestClock(ms);
  } else {
    RealSleep(ms);
  }
}

int32_t PlatformUtcOffsetMinutes(const LocalTime& t) {
  if (g_test_clock) return g_test_utc_offset;
  struct tm wanted {};
  wanted.tm_year = t.year - 1900;
  wanted.tm_mon = t.month - 1;
  wanted.tm_mday = t.day;
  wanted.tm_hour = t.hour;
  wanted.tm_min = t.minute;
  wanted.tm_sec = t.second;
  wanted.tm_isdst = -1;  // as the zone's rules have it on that day
  time_t when = mktime(&wanted);
  // mktime reports failure as -1; the offset in force now then stands in.
  if (when == static_cast<time_t>(-1)) when = time(nullptr);
  struct tm local {};
  localtime_r(&when, &local);
  return static_cast<int32_t>(local.tm_gmtoff / 60);
}

void SetTestUtcOffset(int32_t minutes) { g_test_utc_offset = minutes; }

void SetTestClock(const LocalTime& t) {
  g_test_clock = true;
  g_test_utc_offset = 0;
  g_test_time = t;
  g_test_ms_of_day = ((t.hour * 60u + t.minute) * 60u + t.second) * 1000u + t.hundredth * 10u;
  // An hour of 24 wraps to 0 on the same date; the day does not move on.
  g_test_ms_of_day %= kMsPerDay;
  SetTimeOfDay(g_test_time, g_test_ms_of_day);
}

void UseRealClock() { g_test_clock = false; }

uint64_t SleptMilliseconds() { return g_slept_ms; }

void ResetSleptMilliseconds() { g_slept_ms = 0; }
