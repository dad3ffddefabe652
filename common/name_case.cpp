// Case changes of CP 437 letters, and names capitalised word by word.
#include "common/name_case.h"

#include <array>

unsigned char LowerLetter(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + 32) : byte;
}

unsigned char UpperLetter(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 32) : byte;
}

std::string UpperCaseLetters(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) c = static_cast<char>(UpperLetter(static_cast<unsigned char>(c)));
  return upper;
}

namespace {

// The letters of code page 437 beyond ASCII.  Those with both forms in the
// code page change case in pairs (lower, upper); the others are letters
// that keep their one form.
const unsigned char kCasePairs[][2] = {
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x84, 0x8E},  // ä Ä
    {0x86, 0x8F},  // å Å
    {0x87, 0x80},  // ç Ç
    {0x91, 0x92},  // æ Æ
    {0x94, 0x99},  // ö Ö
    {0xA4, 0xA5},  // ñ Ñ
};
const unsigned char kSingleFormLetters[] = {
    0x83, 0x85, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x93, 0x95, 0x96,
    0x97, 0x98, 0xA0, 0xA1, 0xA2, 0xA3, 0xE1,  // â à ê ë è ï î ì ô ò û ù ÿ á í ó ú ß
};

struct NameLetter {
  bool letter = false;
  unsigned char upper = 0;
  unsigned char lower = 0;
};

std::array<NameLetter, 256> MakeNameLetters() {
  std::array<NameLetter, 256> table{};
  for (int c = 'a'; c <= 'z'; ++c) {
    table[c] = {true, static_cast<unsigned char>(c - 32), static_cast<unsigned char>(c)};
    table[c - 32] = table[c];
  }
  for (const auto& pair : kCasePairs) {
    table[pair[0]] = {true, pair[1], pair[0]};
    table[pair[1]] = table[pair[0]];
  }
  for (unsigned char c : kSingleFormLetters) table[c] = {true, c, c};
  return table;
}

const std::array<NameLetter, 256> kNameLetters = MakeNameLetters();

}  // namespace

unsigned char Cp437LowerCase(unsigned char byte) {
  return kNameLetters[byte].letter ? kNameLetters[byte].lower : byte;
}

unsigned char Cp437UpperCase(unsigned char byte) {
  return kNameLetters[byte].letter ? kNameLetters[byte].upper : byte;
}

namespace {

// Which cases the letters of `name` come in.
struct NameCases {
  bool lower = false;
  bool upper = false;
};

NameCases CasesOf(const std::string& name) {
  NameCases cases;
  for (char c : name) {
    const NameLetter& letter = kNameLetters[static_cast<unsigned char>(c)];
    if (!letter.letter || letter.upper == letter.lower) continue;
    if (static_cast<unsigned char>(c) == letter.lower) cases.lower = true;
    if (static_cast<unsigned char>(c) == letter.upper) cases.upper = true;
  }
  return cases;
}

// A call sign or an Internet address keeps its case.
bool KeepsItsCase(const char* word, size_t length) {
  for (size_t k = 0; k < length; ++k) {
    if ((word[k] >= '0' && word[k] <= '9') || word[k] == '@') return true;
  }
  return false;
}

// The first letter of each part of the word upper case, the rest lower.
void CapitalizeWord(char* word, size_t length) {
  bool part_start = true;
  for (size_t k = 0; k < length; ++k) {
    char& c = word[k];
    const NameLetter& letter = kNameLetters[static_cast<unsigned char>(c)];
    if (letter.letter) {
      c = static_cast<char>(part_start ? letter.upper : letter.lower);
      part_start = false;
    } else {
      part_start = true;
    }
  }
}

}  // namespace

void CapitalizeName(std::string& name) {
  const size_t last = name.find_last_not_of(' ');
  name.resize(last == std::string::npos ? 0 : last + 1);
  const NameCases cases = CasesOf(name);
  if (cases.lower && cases.upper) return;
  for (size_t start = 0; start < name.size();) {
    size_t end = name.find(' ', start);
    if (end == std::string::npos) end = name.size();
    if (!KeepsItsCase(&name[start], end - start)) CapitalizeWord(&name[start], end - start);
    start = end + 1;
  }
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    const NameLetter& x = kNameLetters[static_cast<unsigned char>(a[k])];
    const NameLetter& y = kNameLetters[static_cast<unsigned char>(b[k])];
    const bool same = x.letter && y.letter ? x.lower == y.lower : a[k] == b[k];
    if (!same) return false;
  }
  return true;
}
