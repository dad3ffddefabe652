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

// Test clock: PlatformNow returns this time, advanced by PlatformSleep.
void SetTestClock(const LocalTime& t);
void UseRealClock();
// Milliseconds slept since the last reset (test clock or real).
uint64_t SleptMilliseconds();
void ResetSleptMilliseconds();
