#include "common/name_case.h"

unsigned char LowerLetter(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + 32) : byte;
}

unsigned char UpperLetter(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 32) : byte;
}

void CapitalizeName(std::string& name) {
  bool word_start = true;
  for (char& c : name) {
    // With the case bit set, exactly the ASCII letters fall into a to z.
    const unsigned char lower = static_cast<unsigned char>(c) | 0x20;
    if (lower >= 'a' && lower <= 'z') {
      c = static_cast<char>(word_start ? lower & ~0x20 : lower);
      word_start = false;
    } else {
      word_start = true;
    }
  }
  const size_t last = name.find_last_not_of(' ');
  name.resize(last == std::string::npos ? 0 : last + 1);
}
