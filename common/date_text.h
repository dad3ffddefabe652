// Dates as the programs write and read them: the months' short names, and
// the date a reply is stored with.
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"

// "Jan" to "Dec" for the months 1 to 12, "???" for any other number.
const char* MonthAbbreviation(uint32_t month);

// The date of a reply stored at `t`: "05 Mar 96  14:07:09".
std::string StoredDateText(const LocalTime& t);
// The same in a QWK packet: "03-05-9614:07", the QWK header's date and time
// fields one after the other.
std::string QwkStoredDateText(const LocalTime& t);
// The stored date "05 Mar 96  14:07:09" read back (weekday and hundredths
// 0); false when it does not read so.  Two-digit years from 80 on are
// 19xx, the others 20xx.
bool ReadStoredDate(const std::string& date, LocalTime& t);
