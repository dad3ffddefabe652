// Finding the UTF-8 messages in HEADERS.DAT, and turning their fields and text
// into CP 437.
#include "converter/extended_headers.h"

#include <algorithm>
#include <cstring>

#include "platform/console_device.h"

namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// "[1a80]" -> 0x1a80; false for anything else.
bool SectionOffset(const std::string& line, uint64_t& offset) {
  if (line.size() < 3 || line.front() != '[' || line.back() != ']' || line.size() > 18) return false;
  offset = 0;
  for (size_t k = 1; k + 1 < line.size(); ++k) {
    const char c = line[k];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return false;
    offset = offset * 16 + static_cast<uint64_t>(digit);
  }
  return true;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

// Lines are looked at in place: the file is large (a section per message)
// and only its section names and Utf8 lines matter.
std::vector<uint64_t> Utf8MessageOffsets(const std::string& headers_dat) {
  std::vector<uint64_t> offsets;
  bool in_section = false;
  uint64_t section = 0;
  const char* at = headers_dat.data();
  const char* const end = at + headers_dat.size();
  while (at < end) {
    const char* line_end = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
    if (line_end == nullptr) line_end = end;
    const char* first = at;
    at = line_end + 1;
    while (first < line_end && (*first == ' ' || *first == '\t')) ++first;
    if (first == line_end) continue;
    if (*first == '[') {
      in_section = SectionOffset(Trimmed(std::string(first, line_end)), section);
      continue;
    }
    // Only a line whose key begins with "utf8" can mark the section.
    if (!in_section || line_end - first < 5 || (first[0] | 0x20) != 'u' || (first[1] | 0x20) != 't' ||
        (first[2] | 0x20) != 'f' || first[3] != '8') {
      continue;
    }
    const std::string line(first, line_end);
    const size_t mark = line.find_first_of("=:");
    if (mark == std::string::npos) continue;
    if (Lower(Trimmed(line.substr(0, mark))) != "utf8") continue;
    const std::string value = Lower(Trimmed(line.substr(mark + 1)));
    if (value == "true" || value == "yes" || value == "1") offsets.push_back(section);
  }
  std::sort(offsets.begin(), offsets.end());
  offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
  return offsets;
}

bool IsUtf8Message(const std::vector<uint64_t>& offsets, uint64_t header) {
  return std::binary_search(offsets.begin(), offsets.end(), header);
}

std::string Utf8FieldToCp437(const char* field, size_t width) {
  size_t end = width;
  // A lead byte among the last three whose character runs past the field.
  for (size_t back = 1; back <= 3 && back <= end; ++back) {
    const unsigned char byte = static_cast<unsigned char>(field[end - back]);
    if (IsContinuation(byte)) continue;
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    if (length > back) end -= back;
    break;
  }
  std::string text = Utf8ToCp437(std::string(field, end));
  text.resize(width, ' ');
  return text;
}

std::string Utf8TextToCp437(const char* text, size_t size) {
  std::string out;
  out.reserve(size);
  size_t line = 0;
  for (size_t k = 0; k < size; ++k) {
    if (static_cast<unsigned char>(text[k]) != 0xE3) continue;
    // E3h begins a character (U+3000 to U+3FFF) when two continuation
    // bytes follow; else it ends the line.
    if (k + 2 < size && IsContinuation(static_cast<unsigned char>(text[k + 1])) &&
        IsContinuation(static_cast<unsigned char>(text[k + 2]))) {
      k += 2;
      continue;
    }
    out += Utf8ToCp437(std::string(text + line, k - line));
    out += '\xE3';
    line = k + 1;
  }
  out += Utf8ToCp437(std::string(text + line, size - line));
  out.resize((out.size() + 127) / 128 * 128, ' ');
  return out;
}
