// Finding an area by what the user wrote after "Area: ": its name, its tag
// or its number.
#include "reader/composing/area_lookup.h"

#include "common/name_case.h"
#include "reader/area_table.h"
#include "reader/reader_state.h"

namespace {

constexpr size_t kAreaTextMax = 36;
constexpr size_t kStoredTagMax = 31;

std::string UpperCut(const std::string& text) {
  return UpperCaseLetters(text.substr(0, kAreaTextMax));
}

// A whole decimal number, blanks and a sign allowed in front.
bool ParseAreaNumber(const std::string& text, int16_t& number) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  int32_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
    if (value > 32768) return false;
  }
  if (negative) value = -value;
  if (value > 32767) return false;
  number = static_cast<int16_t>(value);
  return true;
}

}  // namespace

int16_t FindArea(const std::string& text) {
  const std::string wanted = UpperCut(text);
  const int16_t by_name =
      FirstAreaWhere([&](const AreaEntry& area) { return UpperCut(area.name) == wanted; });
  if (by_name >= 0) return by_name;
  const int16_t by_tag =
      FirstAreaWhere([&](const AreaEntry& area) { return UpperCut(area.tag) == wanted; });
  if (by_tag >= 0) return by_tag;
  int16_t number = -1;
  if (!ParseAreaNumber(wanted, number)) return -1;
  return AreaTag(number).empty() ? -1 : number;
}

// Names can be shared: a converted QWK packet keeps 10 characters of each
// conference name, so "DOVE-Net Synchronet Discussion" and "DOVE-Net
// Synchronet Programming" both become "DOVE-Net S", and a reply written
// "Area: DOVE-Net S" would be stored in the first of them.  The line then
// names the area by what leads back to it alone.
std::string AreaLineText(int16_t area) {
  const std::string name = AreaName(area);
  if (FindArea(name) == area) return name;
  const std::string tag = AreaTag(area);
  if (FindArea(tag) == area) return tag;
  const std::string number = std::to_string(area);
  if (FindArea(number) == area) return number;
  return name;
}

int16_t AreaOfStoredReply(const std::string& tag, int16_t number) {
  // The record keeps at most 31 characters of the tag.
  const std::string wanted = UpperCut(tag).substr(0, kStoredTagMax);
  auto same_tag = [&](const std::string& area_tag) {
    return !area_tag.empty() && UpperCut(area_tag).substr(0, kStoredTagMax) == wanted;
  };
  if (same_tag(AreaTag(number))) return number;
  return FirstAreaWhere([&](const AreaEntry& area) { return same_tag(area.tag); });
}
