// The clock: local time, real sleeps, and the test clock that sleeps by
// moving on.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <string>

#include "platform/clock.h"

namespace {

// Checks the platform clock in both its modes: a test clock that a sleep moves forward, and the
// real one, compared with the C library's time. At builds the moments and Text turns them into
// strings, so that a mismatch prints the whole date and time. Clock choice and the count of slept
// milliseconds outlive a single call, so the fixture puts both back after each test. The last test
// also changes the TZ variable of the process and restores it before it goes on to the test
// offset.
LocalTime At(int year, int month, int day, int weekday, int hour, int minute, int second,
             int hundredth = 0) {
  LocalTime t{};
  t.year = static_cast<uint16_t>(year);
  t.month = static_cast<uint16_t>(month);
  t.day = static_cast<uint16_t>(day);
  t.weekday = static_cast<uint16_t>(weekday);
  t.hour = static_cast<uint16_t>(hour);
  t.minute = static_cast<uint16_t>(minute);
  t.second = static_cast<uint16_t>(second);
  t.hundredth = static_cast<uint16_t>(hundredth);
  return t;
}

std::string Text(const LocalTime& t) {
  char buffer[64];
  snprintf(buffer, sizeof buffer, "%04u-%02u-%02u w%u %02u:%02u:%02u.%02u", t.year, t.month,
           t.day, t.weekday, t.hour, t.minute, t.second, t.hundredth);
  return buffer;
}

class ClockTest : public ::testing::Test {
 protected:
  void TearDown() override {
    UseRealClock();
    ResetSleptMilliseconds();
  }
};

TEST_F(ClockTest, TestClockSleepsByMovingOn) {
  struct Case {
    LocalTime start;
    uint32_t ms;
    LocalTime end;
  };
  // Carries run from hundredths up to the year, and the weekday moves along. In the second row 70
  // ms is 7 hundredths: 95 + 7 = 102, so second 9 becomes 10 with 2 left over. 1996 and 2000 have
  // a 29 February, 1997 and 1900 do not.
  const Case cases[] = {
      {At(1996, 3, 5, 2, 14, 7, 9), 1000, At(1996, 3, 5, 2, 14, 7, 10)},
      {At(1996, 3, 5, 2, 14, 7, 9, 95), 70, At(1996, 3, 5, 2, 14, 7, 10, 2)},
      {At(1996, 3, 5, 2, 23, 59, 59, 98), 1000, At(1996, 3, 6, 3, 0, 0, 0, 98)},
      {At(1999, 12, 31, 5, 23, 59, 59, 50), 1000, At(2000, 1, 1, 6, 0, 0, 0, 50)},
      {At(1996, 2, 28, 3, 23, 59, 59), 1000, At(1996, 2, 29, 4, 0, 0, 0)},
      {At(1997, 2, 28, 5, 23, 59, 59), 1000, At(1997, 3, 1, 6, 0, 0, 0)},
      {At(2000, 2, 29, 2, 23, 59, 59), 1000, At(2000, 3, 1, 3, 0, 0, 0)},
      {At(1900, 2, 28, 3, 23, 59, 59), 1000, At(1900, 3, 1, 4, 0, 0, 0)},
      {At(1996, 4, 30, 2, 23, 0, 0), 3600000, At(1996, 5, 1, 3, 0, 0, 0)},
      {At(1996, 3, 9, 6, 12, 0, 0), 2 * 86400000u, At(1996, 3, 11, 1, 12, 0, 0)},
  };
  for (const Case& c : cases) {
    SetTestClock(c.start);
    PlatformSleep(c.ms);
    EXPECT_EQ(Text(PlatformNow()), Text(c.end)) << "from " << Text(c.start) << " + " << c.ms;
  }
}

TEST_F(ClockTest, SleptMillisecondsCountsTestAndRealSleeps) {
  ResetSleptMilliseconds();
  SetTestClock(At(1996, 3, 5, 2, 14, 7, 9));
  PlatformSleep(1000);
  PlatformSleep(250);
  EXPECT_EQ(SleptMilliseconds(), 1250u);
  // Changing clocks keeps the count: 1250 from the test clock plus the 40 asked for below gives
  // 1290, however long the real sleep took.
  UseRealClock();
  struct timespec before {}, after {};
  // The monotonic clock is not moved when the system time is set, so the difference is the time
  // that really passed.
  clock_gettime(CLOCK_MONOTONIC, &before);
  PlatformSleep(40);
  clock_gettime(CLOCK_MONOTONIC, &after);
  // The nanosecond part may be negative when a second boundary lies between the readings; the sum
  // is still right, as in 1000 - 960 = 40.
  double elapsed_ms = static_cast<double>(after.tv_sec - before.tv_sec) * 1000.0 +
                      static_cast<double>(after.tv_nsec - before.tv_nsec) / 1e6;
  EXPECT_GE(elapsed_ms, 40.0);
  EXPECT_EQ(SleptMilliseconds(), 1290u);
  ResetSleptMilliseconds();
  EXPECT_EQ(SleptMilliseconds(), 0u);
}

TEST_F(ClockTest, RealClockIsLocalTime) {
  UseRealClock();
  for (int attempt = 0; attempt < 3; ++attempt) {
    time_t before = time(nullptr);
    LocalTime now = PlatformNow();
    time_t after = time(nullptr);
    // Equal readings on both sides prove that PlatformNow ran within that same second, so its
    // fields can be compared exactly.
    if (before != after) continue;  // a second boundary passed: try again
    struct tm local {};
    localtime_r(&before, &local);
    EXPECT_EQ(now.year, local.tm_year + 1900);
    EXPECT_EQ(now.month, local.tm_mon + 1);
    EXPECT_EQ(now.day, local.tm_mday);
    EXPECT_EQ(now.weekday, local.tm_wday);
    EXPECT_EQ(now.hour, local.tm_hour);
    EXPECT_EQ(now.minute, local.tm_min);
    EXPECT_EQ(now.second, local.tm_sec);
    // The time_t readings hold whole seconds, so only the range of the hundredths can be checked.
    EXPECT_LT(now.hundredth, 100);
    return;
  }
  FAIL() << "the clock never stood still for a second";
}

// The offset from UTC is the zone's on the day asked about, summer time
// included (POSIX zone rules, which need no zone files).
TEST_F(ClockTest, UtcOffsetFollowsTheZoneOnThatDay) {
  UseRealClock();
  const char* saved = getenv("TZ");
  // A copy is needed because setenv may invalidate the pointer from getenv; afterwards saved only
  // tells whether TZ was set.
  const std::string old = saved ? saved : "";
  const struct {
    const char* zone;
    LocalTime at;
    int32_t minutes;
  } cases[] = {
      {"EST5EDT,M3.2.0,M11.1.0", At(2026, 1, 15, 4, 12, 0, 0), -300},
      {"EST5EDT,M3.2.0,M11.1.0", At(2026, 7, 15, 3, 12, 0, 0), -240},
      {"CET-1CEST,M3.5.0,M10.5.0/3", At(1996, 3, 5, 2, 14, 7, 9), 60},
      {"CET-1CEST,M3.5.0,M10.5.0/3", At(2025, 8, 1, 5, 9, 0, 0), 120},
      {"IST-5:30", At(2026, 12, 24, 4, 7, 0, 0), 330},
      {"UTC0", At(2026, 12, 24, 4, 7, 0, 0), 0},
  };
  for (const auto& c : cases) {
    setenv("TZ", c.zone, 1);
    // Makes the C library read the changed TZ before the offset is asked for.
    tzset();
    EXPECT_EQ(PlatformUtcOffsetMinutes(c.at), c.minutes) << c.zone << " " << Text(c.at);
  }
  if (saved) setenv("TZ", old.c_str(), 1); else unsetenv("TZ");
  tzset();
  // The test clock gives the test offset.
  SetTestClock(At(1996, 3, 5, 2, 14, 7, 9));
  // The July date that gave -240 in New York's rules gives 0 here, since the test clock ignores
  // zones.
  EXPECT_EQ(PlatformUtcOffsetMinutes(At(2026, 7, 15, 3, 12, 0, 0)), 0);
  SetTestUtcOffset(-210);
  EXPECT_EQ(PlatformUtcOffsetMinutes(At(2026, 7, 15, 3, 12, 0, 0)), -210);
}

}  // namespace
