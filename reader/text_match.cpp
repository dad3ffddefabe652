// Case-insensitive search of CP 437 bytes.  The search checks two bytes of
// the pattern (both cases of each) at 16 positions at once with SSE2 and
// compares the whole pattern only where both agree; without SSE2 it walks
// byte by byte.
#include "reader/text_match.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "common/name_case.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

struct CaseTables {
  std::array<unsigned char, 256> lower{};
  std::array<unsigned char, 256> upper{};
};

const CaseTables& Tables() {
  static const CaseTables tables = [] {
    CaseTables t;
    for (int c = 0; c < 256; ++c) {
      t.lower[c] = Cp437LowerCase(static_cast<unsigned char>(c));
      t.upper[c] = Cp437UpperCase(static_cast<unsigned char>(c));
    }
    return t;
  }();
  return tables;
}

// How common a folded byte is in mail text, higher for more common: the
// blank, then the letters by their frequency in English, then digits and
// punctuation; everything else counts as rare.
int Commonness(unsigned char byte) {
  static const char kByFrequency[] = " etaoinsrhldcumfpgwybvk.,'x-jqz0123456789";
  const char* found = std::strchr(kByFrequency, byte);
  if (byte == 0 || found == nullptr) return 0;
  return static_cast<int>(sizeof kByFrequency - static_cast<size_t>(found - kByFrequency));
}

bool SameAt(const FoldedPattern& pattern, const char* at) {
  const auto& lower = Tables().lower;
  for (size_t k = 0; k < pattern.folded.size(); ++k) {
    if (lower[static_cast<unsigned char>(at[k])] != static_cast<unsigned char>(pattern.folded[k]))
      return false;
  }
  return true;
}

bool ProbesAgree(const FoldedPattern& p, const char* at) {
  const unsigned char a = static_cast<unsigned char>(at[p.probe_a]);
  const unsigned char b = static_cast<unsigned char>(at[p.probe_b]);
  return (a == p.a_lower || a == p.a_upper) && (b == p.b_lower || b == p.b_upper);
}

}  // namespace

unsigned char FoldCase(unsigned char byte) { return Tables().lower[byte]; }

std::string FoldedText(const std::string& text) {
  std::string folded = text;
  for (char& c : folded) c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
  return folded;
}

FoldedPattern PrepareFoldedPattern(const std::string& text) {
  FoldedPattern pattern;
  pattern.folded = FoldedText(text);
  const std::string& f = pattern.folded;
  if (f.empty()) return pattern;
  // The rarest byte, and the rarest of the other bytes (the first or the
  // last position when all bytes are alike).
  auto rarer = [&f](size_t k, size_t than) {
    return Commonness(static_cast<unsigned char>(f[k])) < Commonness(static_cast<unsigned char>(f[than]));
  };
  size_t a = 0;
  for (size_t k = 1; k < f.size(); ++k)
    if (rarer(k, a)) a = k;
  size_t b = kNoMatch;
  for (size_t k = 0; k < f.size(); ++k)
    if (f[k] != f[a] && (b == kNoMatch || rarer(k, b))) b = k;
  if (b == kNoMatch) b = a == f.size() - 1 ? 0 : f.size() - 1;
  pattern.probe_a = std::min(a, b);
  pattern.probe_b = std::max(a, b);
  const auto& t = Tables();
  pattern.a_lower = static_cast<unsigned char>(f[pattern.probe_a]);
  pattern.a_upper = t.upper[pattern.a_lower];
  pattern.b_lower = static_cast<unsigned char>(f[pattern.probe_b]);
  pattern.b_upper = t.upper[pattern.b_lower];
  return pattern;
}

size_t FindFolded(const FoldedPattern& pattern, const char* data, size_t size) {
  const size_t m = pattern.folded.size();
  if (m == 0 || size < m) return kNoMatch;
  const size_t last = size - m;  // the last position a match may start at
  size_t at = 0;
#if defined(__SSE2__)
  const size_t reach = pattern.probe_b + 16;  // bytes one step reads from `at`
  if (size >= reach) {
    const __m128i a_lower = _mm_set1_epi8(static_cast<char>(pattern.a_lower));
    const __m128i a_upper = _mm_set1_epi8(static_cast<char>(pattern.a_upper));
    const __m128i b_lower = _mm_set1_epi8(static_cast<char>(pattern.b_lower));
    const __m128i b_upper = _mm_set1_epi8(static_cast<char>(pattern.b_upper));
    for (; at + reach <= size; at += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + pattern.probe_a));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + pattern.probe_b));
      const __m128i hit_a = _mm_or_si128(_mm_cmpeq_epi8(a, a_lower), _mm_cmpeq_epi8(a, a_upper));
      const __m128i hit_b = _mm_or_si128(_mm_cmpeq_epi8(b, b_lower), _mm_cmpeq_epi8(b, b_upper));
      unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(hit_a, hit_b)));
      while (mask != 0) {
        const size_t candidate = at + static_cast<size_t>(__builtin_ctz(mask));
        if (candidate <= last && SameAt(pattern, data + candidate)) return candidate;
        mask &= mask - 1;
      }
    }
  }
#endif
  for (; at <= last; ++at) {
    if (ProbesAgree(pattern, data + at) && SameAt(pattern, data + at)) return at;
  }
  return kNoMatch;
}

bool HoldsFolded(const FoldedPattern& pattern, const std::string& text) {
  return FindFolded(pattern, text.data(), text.size()) != kNoMatch;
}
