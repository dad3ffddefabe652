// Wall clock and sleeping, with a virtual clock for tests.
#pragma once

#include <cstdint>

struct LocalTime {
  uint16_t year, month, day;
  uint16_t weekday;  // 0 = Sunday .. 6 = Saturday
  uint16_t hour, minute, second, hundredth;
};

LocalTime PlatformNow();
// Sleeps for `ms` milliseconds (never spins).  With the test clock set, it
// advances the virtual clock instead and returns at once.
void PlatformSleep(uint32_t ms);

// The local time zone's offset from UTC, in minutes east, in force at the
// local time `t` (its year, month, day, hour, minute and second); with the
// test clock set, the test offset.
int32_t PlatformUtcOffsetMinutes(const LocalTime& t);

// Test clock: PlatformNow returns this time, advanced by PlatformSleep.
// The test offset from UTC starts at 0 with it.
void SetTestClock(const LocalTime& t);
void SetTestUtcOffset(int32_t minutes);
void UseRealClock();
// Milliseconds slept since the last reset (test clock or real).
uint64_t SleptMilliseconds();
void ResetSleptMilliseconds();
