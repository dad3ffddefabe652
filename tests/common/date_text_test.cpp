// The stored date written and read back, and the months' short names.
#include <gtest/gtest.h>

#include "common/date_text.h"

namespace {

// Checks that a date and time written as stored text reads back to the same value, that the QWK
// form comes out as expected, and that near misses are refused. The value read back is compared by
// formatting it again, with the year checked apart because the text holds just two digits of it.
LocalTime At(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute,
             uint16_t second) {
  LocalTime t{};
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  return t;
}

TEST(DateText, StoredDatesReadBackAsWritten) {
  struct Case {
    LocalTime t;
    const char* stored;
    const char* qwk;
  } cases[] = {
      {At(1996, 3, 5, 14, 7, 9), "05 Mar 96  14:07:09", "03-05-9614:07"},
      {At(1980, 1, 31, 0, 0, 0), "31 Jan 80  00:00:00", "01-31-8000:00"},
      {At(2079, 12, 1, 23, 59, 59), "01 Dec 79  23:59:59", "12-01-7923:59"},
      {At(2026, 6, 15, 9, 30, 0), "15 Jun 26  09:30:00", "06-15-2609:30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(StoredDateText(c.t), c.stored);
    EXPECT_EQ(QwkStoredDateText(c.t), c.qwk);
    LocalTime back{};
    ASSERT_TRUE(ReadStoredDate(c.stored, back));
    EXPECT_EQ(StoredDateText(back), c.stored);
    EXPECT_EQ(back.year, c.t.year);  // 80 and on: 19xx; below: 20xx
  }
  EXPECT_EQ(StoredDateText(At(1996, 13, 5, 14, 7, 9)), "05 ??? 96  14:07:09");
}

TEST(DateText, WhatIsNoStoredDateDoesNotRead) {
  // The near misses have one blank for two, a blank at the end, an unknown month, or a non-digit
  // in the day or the seconds.
  for (const char* text : {"05 Mar 96 14:07:09", "05 Mar 96  14:07:09 ", "05 Max 96  14:07:09",
                           "0x Mar 96  14:07:09", "05 Mar 96  14:07:0?", "03-05-9614:07", ""}) {
    LocalTime t{};
    EXPECT_FALSE(ReadStoredDate(text, t)) << '[' << text << ']';
  }
}

TEST(DateText, MonthAbbreviations) {
  EXPECT_STREQ(MonthAbbreviation(1), "Jan");
  EXPECT_STREQ(MonthAbbreviation(9), "Sep");
  EXPECT_STREQ(MonthAbbreviation(12), "Dec");
  EXPECT_STREQ(MonthAbbreviation(0), "???");
  EXPECT_STREQ(MonthAbbreviation(13), "???");
}

}  // namespace
