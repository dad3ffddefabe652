// The fields of a QWK header block decoded into what the KOB files take.
#include "converter/qwk_header.h"

#include <algorithm>
#include <cstring>

#include "common/date_text.h"
#include "common/kob_format.h"
#include "common/name_case.h"

namespace {

constexpr size_t kNameWidth = kQwkNameWidth;

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The decimal value of a text of digits, held at a ceiling well above
// any month or block count instead of overflowing.
uint64_t DigitsValue(const std::string& digits) {
  uint64_t value = 0;
  for (char c : digits) value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(c - '0'), 1u << 31);
  return value;
}

}  // namespace

std::string WordCapitalised(const std::string& text25) {
  std::string name = text25;
  CapitalizeName(name);  // the same rule; it also drops trailing blanks
  name.resize(kNameWidth, ' ');
  return name;
}

std::string MonthName(const std::string& field) {
  std::string digits = field;
  if (!digits.empty() && digits[0] == ' ') digits.erase(0, 1);
  if (!AllDigits(digits)) return "???";
  const uint64_t month = DigitsValue(digits);
  if (month < 1 || month > 12) return "???";
  return MonthAbbreviation(static_cast<uint32_t>(month));
}

void CollectBlockCount(const char* block, std::string& collected) {
  collected.clear();
  for (size_t k = kQwkBlockCountOffset; k < kQwkBlockCountOffset + kQwkBlockCountWidth; ++k) {
    if (block[k] != ' ') collected.push_back(block[k]);
  }
}

bool ParseBlockCount(const std::string& collected, uint32_t& count) {
  if (!AllDigits(collected)) return false;
  // At most six digits: the field is six characters wide.
  count = static_cast<uint32_t>(DigitsValue(collected));
  return true;
}

QwkStatus StatusOf(unsigned char status) {
  static const struct {
    unsigned char unread, read;
    const char* kind;
  } kKinds[] = {
      {' ', '-', "Public"},
      {'+', '*', "Private"},
      {'~', '`', "To sysop"},
      {'%', '^', "Password protected"},
      {'!', '#', "Group password"},
      {'$', '$', "Group password, to all"},
  };
  for (const auto& kind : kKinds) {
    if (status == kind.unread) return {kind.kind, false};
    if (status == kind.read) return {kind.kind, true};
  }
  return {"Public", true};
}
bool IsVoteStatus(unsigned char status) { return status == 'V'; }

QwkHeader DecodeQwkHeader(const std::string& block) {
  QwkHeader header;
  DecodeQwkHeader(block.data(), header);
  return header;
}

void DecodeQwkHeader(const char* block, QwkHeader& header) {
  header.status = static_cast<unsigned char>(block[kQwkStatusOffset]);
  // Capitalised in place: the rule of WordCapitalised.
  header.to.assign(block + kQwkToOffset, kNameWidth);
  for (char& c : header.to) {
    if (c == '\0') c = ' ';
  }
  CapitalizeName(header.to);
  header.to.resize(kNameWidth, ' ');
  header.from.assign(block + kQwkFromOffset, kNameWidth);
  CapitalizeName(header.from);
  header.from.resize(kNameWidth, ' ');
  header.subject.assign(block + kQwkSubjectOffset, kNameWidth);
  // "15 Jun 93 21:04:00  " from "06-15-93" and "21:04": the month name is
  // always three characters.
  const char* const qwk_date = block + kQwkDateOffset;
  char date[20];
  std::memcpy(date, qwk_date + 3, 2);
  date[2] = ' ';
  std::memcpy(date + 3, MonthName(std::string(qwk_date, 2)).data(), 3);
  date[6] = ' ';
  std::memcpy(date + 7, qwk_date + 6, 2);
  date[9] = ' ';
  std::memcpy(date + 10, block + kQwkTimeOffset, kQwkTimeWidth);
  std::memcpy(date + 15, ":00  ", 5);
  header.date_text.assign(date, sizeof date);
  header.conference =
      static_cast<uint16_t>(static_cast<unsigned char>(block[kQwkConferenceOffset]) |
                            (static_cast<unsigned char>(block[kQwkConferenceOffset + 1]) << 8));
}
