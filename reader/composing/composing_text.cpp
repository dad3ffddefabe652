// Prefix test, bounded substring and trailing-blank trim for the composing
// commands.
#include "reader/composing/composing_text.h"

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

std::string TextFrom(const std::string& text, size_t from, size_t max) {
  return from < text.size() ? text.substr(from, max) : std::string();
}

std::string TrimKeepingOne(const std::string& text) {
  size_t end = text.size();
  while (end > 1 && text[end - 1] == ' ') --end;
  return text.substr(0, end);
}
