// The months' short names, and the stored date written and read back.
#include "common/date_text.h"

#include <cstdio>

#include "common/text_helpers.h"

namespace {

// Writing and reading share this month table, so StoredDateText and ReadStoredDate agree on the
// names. ReadStoredDate takes fields from fixed positions, so a change to the layout
// StoredDateText prints must be made in both. The QWK form is only written here: at 13 characters,
// ReadStoredDate refuses it.
const char* const kMonthAbbreviations[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

unsigned LastTwoDigits(uint16_t value) { return static_cast<unsigned>(value % 100); }

// The two digits at `at`; false when there are none.
bool ReadTwoDigits(const std::string& text, size_t at, uint16_t& value) {
  // The length test comes first so that neither index passes the end of the text.
  if (at + 2 > text.size() || !IsDigit(static_cast<unsigned char>(text[at])) ||
      !IsDigit(static_cast<unsigned char>(text[at + 1])))
    return false;
  value = static_cast<uint16_t>((text[at] - '0') * 10 + (text[at + 1] - '0'));
  return true;
}

}  // namespace

const char* MonthAbbreviation(uint32_t month) {
  return month >= 1 && month <= 12 ? kMonthAbbreviations[month - 1] : "???";
}

std::string StoredDateText(const LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u %s %02u  %02u:%02u:%02u", LastTwoDigits(t.day),
                MonthAbbreviation(t.month), LastTwoDigits(t.year), LastTwoDigits(t.hour),
                LastTwoDigits(t.minute), LastTwoDigits(t.second));
  return text;
}

std::string QwkStoredDateText(const LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u-%02u-%02u%02u:%02u", LastTwoDigits(t.month),
                LastTwoDigits(t.day), LastTwoDigits(t.year), LastTwoDigits(t.hour),
                LastTwoDigits(t.minute));
  return text;
}

bool ReadStoredDate(const std::string& date, LocalTime& t) {
  if (date.size() != 19) return false;
  uint16_t year = 0;
  // `t` is cleared and then filled field by field, so after a false return it may hold part of a
  // date.
  t = LocalTime{};
  if (!ReadTwoDigits(date, 0, t.day) || !ReadTwoDigits(date, 7, year) ||
      !ReadTwoDigits(date, 11, t.hour) || !ReadTwoDigits(date, 14, t.minute) ||
      !ReadTwoDigits(date, 17, t.second))
    return false;
  t.month = 0;
  for (uint16_t m = 1; m <= 12; ++m) {
    // The comparison is exact in case: "Mar" gives 3, while "MAR" leaves the month 0 and the date
    // is refused.
    if (date.compare(3, 3, kMonthAbbreviations[m - 1]) == 0) t.month = m;
  }
  // 96 becomes 1996 and 05 becomes 2005, so only years from 1980 to 2079 survive being stored and
  // read back.
  t.year = static_cast<uint16_t>(year >= 80 ? 1900 + year : 2000 + year);
  return t.month != 0;
}
