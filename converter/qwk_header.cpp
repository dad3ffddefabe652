#include "converter/qwk_header.h"

#include "common/kob_format.h"
#include "common/name_case.h"

namespace {

constexpr size_t kNameWidth = 25;

const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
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
  const int month = std::stoi(digits);
  if (month < 1 || month > 12) return "???";
  return kMonthNames[month - 1];
}

bool ParseBlockCount(const std::string& collected, uint32_t& count) {
  if (!AllDigits(collected)) return false;
  // At most six digits: the field is six characters wide.
  count = static_cast<uint32_t>(std::stoul(collected));
  return true;
}

bool IsPrivateStatus(unsigned char status) { return status == '*' || status == '+'; }
bool IsReceivedStatus(unsigned char status) { return status != ' '; }

QwkHeader DecodeQwkHeader(const std::string& block) {
  QwkHeader header;
  header.status = static_cast<unsigned char>(block[0]);
  header.to.assign(block, 21, kNameWidth);
  for (char& c : header.to) {
    if (c == '\0') c = ' ';
  }
  header.to = WordCapitalised(header.to);
  header.from.assign(block, 46, kNameWidth);
  header.from = WordCapitalised(header.from);
  header.subject.assign(block, 71, kNameWidth);
  // "15 Jun 93 21:04:00  ", put together in place.
  std::string& date = header.date_text;
  date.reserve(20);
  date.append(block, 11, 2);
  date += ' ';
  date += MonthName(block.substr(8, 2));
  date += ' ';
  date.append(block, 14, 2);
  date += ' ';
  date.append(block, 16, 5);
  date += ":00  ";
  for (size_t k = 116; k < 122; ++k) {
    if (block[k] != ' ') header.block_count.push_back(block[k]);
  }
  header.conference = GetWord(block, 123);
  return header;
}
