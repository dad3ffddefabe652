#include "common/name_case.h"

unsigned char LowerLetter(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + 32) : byte;
}

unsigned char UpperLetter(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 32) : byte;
}

static bool IsAsciiLetter(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

void CapitalizeName(std::string& name) {
  bool word_start = true;
  for (char& c : name) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (IsAsciiLetter(byte)) {
      c = static_cast<char>(word_start ? UpperLetter(byte) : LowerLetter(byte));
      word_start = false;
    } else {
      word_start = true;
    }
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
}
