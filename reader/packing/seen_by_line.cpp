// A line of the user's text starting "SEEN-BY:" gets a "$" for its first
// letter, so no tosser reads it as routing data.
#include "reader/packing/seen_by_line.h"

#include "common/name_case.h"

std::string DefuseSeenByLine(const std::string& line) {
  static const char kSeenBy[] = "SEEN-BY:";
  const size_t length = sizeof kSeenBy - 1;
  if (line.size() < length) return line;
  for (size_t i = 0; i < length; ++i) {
    if (UpperLetter(static_cast<unsigned char>(line[i])) != static_cast<unsigned char>(kSeenBy[i])) {
      return line;
    }
  }
  std::string result = line;
  result[0] = '$';
  return result;
}
