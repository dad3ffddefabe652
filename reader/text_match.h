// Finding a text in CP 437 bytes regardless of case: the ASCII letters and
// the letters of code page 437 that it holds in both cases (Ç ç, Ü ü, É é,
// Ä ä, Å å, Æ æ, Ö ö, Ñ ñ; common/name_case.h).  Letters without their
// other case in the code page (à, ß, ...) match only themselves.
#pragma once

#include <cstddef>
#include <string>

// The byte in lower case (itself when it has no lower case).
unsigned char FoldCase(unsigned char byte);
std::string FoldedText(const std::string& text);

// A text to look for, prepared once: its folded bytes and the two of them
// that are checked first (the rarest in ordinary text), with both cases.
struct FoldedPattern {
  std::string folded;
  size_t probe_a = 0, probe_b = 0;  // positions in the pattern
  unsigned char a_lower = 0, a_upper = 0, b_lower = 0, b_upper = 0;
};
FoldedPattern PrepareFoldedPattern(const std::string& text);

constexpr size_t kNoMatch = static_cast<size_t>(-1);
// The offset of the first match in the `size` bytes at `data`, kNoMatch
// when there is none (and always for an empty pattern).
size_t FindFolded(const FoldedPattern& pattern, const char* data, size_t size);
// True when `text` holds the pattern.
bool HoldsFolded(const FoldedPattern& pattern, const std::string& text);
