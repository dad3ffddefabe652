// The summary file (SUMMARY?.KOB): one line per message.
#include "common/kob_summary.h"
#include "common/text_helpers.h"

#include <algorithm>
#include <cstring>

#include "common/fido_address.h"

const char kSummaryHeading[] = "Messages that you selected to read";

namespace {

// `text` cut or blank-padded to `width`, laid down at `at`.
char* PutFixed(char* at, const std::string& text, size_t width) {
  const size_t kept = std::min(text.size(), width);
  std::memcpy(at, text.data(), kept);
  return at + width;  // the rest of the field is already blank
}

}  // namespace

std::string FormatSummaryLine(uint16_t number, const std::string& area_name,
                              const std::string& from, const std::string& subject) {
  std::string line;
  AppendSummaryLine(line, number, area_name, from, subject);
  return line;
}

// Made in one piece: the converter writes one for every message.
void AppendSummaryLine(std::string& out, uint16_t number, const std::string& area_name,
                       const std::string& from, const std::string& subject) {
  const std::string digits = UnsignedDecimal(number);
  const size_t start = out.size();
  out.resize(start + 5 + 1 + 10 + 7 + 22 + 7 + 25 + 2, ' ');
  char* at = &out[start + 5 - digits.size()];
  std::memcpy(at, digits.data(), digits.size());
  at = &out[start + 6];
  at = PutFixed(at, area_name, 10);
  std::memcpy(at, " From: ", 7);
  at = PutFixed(at + 7, from, 22);
  std::memcpy(at, " Subj: ", 7);
  at = PutFixed(at + 7, subject, 25);
  std::memcpy(at, "\r\n", 2);
}
