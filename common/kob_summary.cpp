// The summary file (SUMMARY?.KOB): one line per message.
#include "common/kob_format.h"

#include "common/fido_address.h"

const char kSummaryHeading[] = "Messages that you selected to read";

std::string FormatSummaryLine(uint16_t number, const std::string& area_name,
                              const std::string& from, const std::string& subject) {
  std::string digits = UnsignedDecimal(number);
  return std::string(5 - digits.size(), ' ') + digits + " " + FixedWidth(area_name, 10) +
         " From: " + FixedWidth(from, 22) + " Subj: " + FixedWidth(subject, 25) + "\r\n";
}
