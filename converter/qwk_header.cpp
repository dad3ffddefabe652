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
  return FixedWidth(name, kNameWidth);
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
  std::string to = block.substr(21, kNameWidth);
  for (char& c : to) {
    if (c == '\0') c = ' ';
  }
  header.to = WordCapitalised(to);
  header.from = WordCapitalised(block.substr(46, kNameWidth));
  header.subject = block.substr(71, kNameWidth);
  header.date_text = block.substr(11, 2) + " " + MonthName(block.substr(8, 2)) + " " +
                     block.substr(14, 2) + " " + block.substr(16, 5) + ":00  ";
  for (char c : block.substr(116, 6)) {
    if (c != ' ') header.block_count.push_back(c);
  }
  header.conference = GetWord(block, 123);
  return header;
}
