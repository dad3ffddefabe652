// The summary file (SUMMARY?.KOB): one line per message.
#include "common/kob_format.h"

#include <algorithm>

#include "common/fido_address.h"

const char kSummaryHeading[] = "Messages that you selected to read";

namespace {

// `text` cut or blank-padded to `width`, appended.
void AppendFixed(std::string& out, const std::string& text, size_t width) {
  const size_t kept = std::min(text.size(), width);
  out.append(text, 0, kept);
  out.append(width - kept, ' ');
}

}  // namespace

std::string FormatSummaryLine(uint16_t number, const std::string& area_name,
                              const std::string& from, const std::string& subject) {
  std::string digits = UnsignedDecimal(number);
  std::string line;
  line.reserve(80);
  line.append(5 - digits.size(), ' ');
  line += digits;
  line += ' ';
  AppendFixed(line, area_name, 10);
  line += " From: ";
  AppendFixed(line, from, 22);
  line += " Subj: ";
  AppendFixed(line, subject, 25);
  line += "\r\n";
  return line;
}
