// QWK text blocks turned into batch-file lines, the line ends found 64 bytes
// at a time where SSE2 allows.
#include "converter/body_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsPadding(char byte) { return byte == ' ' || byte == '\0'; }

void EndLine(BodyLines& body, std::string& out) {
  out += "\r\n";
  body.length = 0;
}

}  // namespace

void AddBodyBlock(BodyLines& body, const std::string& block, bool last_block, std::string& out) {
  AddBodyBytes(body, block.data(), block.size(), last_block, out);
}

namespace {

// Ends the line being collected: CR LF.
char* PutLineEnd(char* to, size_t& length) {
  *to++ = '\r';
  *to++ = '\n';
  length = 0;
  return to;
}

// A full line (79 characters, ending at `to`) that another character is
// about to follow: broken after its last blank among characters 2 to 79,
// so that the written line ends with that blank and the characters after
// it begin the next line; broken hard when there is no such blank.
char* BreakFullLine(char* to, size_t& length) {
  char* line = to - kBodyLineWidth;
  for (size_t b = kBodyLineWidth - 1; b >= 1; --b) {
    if (line[b] != ' ') continue;
    const size_t carried = kBodyLineWidth - 1 - b;
    std::memmove(line + b + 3, line + b + 1, carried);
    line[b + 1] = '\r';
    line[b + 2] = '\n';
    length = carried;
    return to + 2;
  }
  return PutLineEnd(to, length);
}

#if defined(__SSE2__)
// The E3h bytes among the 16 at `bytes`, one bit each.
uint64_t LineEndMarks16(const char* bytes) {
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i line_ends = _mm_set1_epi8(static_cast<char>(kQwkLineEnd));
  return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, line_ends))));
}

// Bit i set when byte i of the 64 at `bytes` is E3h.
uint64_t LineEndMarks(const char* bytes) {
  return LineEndMarks16(bytes) | LineEndMarks16(bytes + 16) << 16 | LineEndMarks16(bytes + 32) << 32 |
         LineEndMarks16(bytes + 48) << 48;
}

// Copies `n` bytes, at most 64: as 64 when that many can be read (a few
// moves; the rest is overwritten later), else one by one.
void CopyText(char* to, const char* from, size_t n, size_t readable) {
  if (readable >= 64) {
    std::memcpy(to, from, 64);
  } else {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}
#endif

// Converts the bytes from `k` up to `run_end` (of `size` readable ones) to
// lines at `to`; returns the end of what was written.  Runs of text between
// E3h bytes are copied whole.  Where the processor has SSE2, the E3h bytes
// of 64 at a time are found at once and every run is copied as 64 bytes of
// which only its own are kept; else (and in the last few bytes) a line at a
// time.  Copies may write up to 79 bytes beyond what is kept.
char* ConvertRun(const char* bytes, size_t k, size_t run_end, size_t size, size_t& length, char* to) {
  while (k < run_end) {
#if defined(__SSE2__)
    if (k + 64 <= size) {
      const uint64_t marks = LineEndMarks(bytes + k);
      const size_t window = std::min<size_t>(64, run_end - k);
      const char* from = bytes + k;
      const size_t readable = size - k;
      size_t p = 0;
      while (p < window) {
        const uint64_t ahead = marks >> p;
        size_t text = ahead ? static_cast<size_t>(__builtin_ctzll(ahead)) : 64 - p;
        text = std::min(text, window - p);
        const size_t room = kBodyLineWidth - length;
        if (text > room) {
          // The line fills up first: its rest, then the break before the
          // byte that found it full.
          CopyText(to, from + p, room, readable - p);
          length += room;
          to = BreakFullLine(to + room, length);
          p += room;
          continue;
        }
        CopyText(to, from + p, text, readable - p);
        to += text;
        length += text;
        p += text;
        if (p < window && ((marks >> p) & 1)) {
          to = PutLineEnd(to, length);  // the E3h
          ++p;
        }
      }
      k += window;
      continue;
    }
#endif
    const void* mark = std::memchr(bytes + k, kQwkLineEnd, run_end - k);
    const size_t text_end = mark ? static_cast<size_t>(static_cast<const char*>(mark) - bytes) : run_end;
    while (k < text_end) {
      // A byte that finds the line full first ends it.
      if (length >= kBodyLineWidth) to = BreakFullLine(to, length);
      const size_t take = std::min(text_end - k, kBodyLineWidth - length);
      // A copy of fixed size is a few moves where one of `take` bytes is a
      // call; what lies beyond `take` is overwritten by what follows.
      if (k + kBodyLineWidth <= size) {
        std::memcpy(to, bytes + k, kBodyLineWidth);
      } else {
        std::memcpy(to, bytes + k, take);
      }
      to += take;
      length += take;
      k += take;
    }
    if (mark) {
      to = PutLineEnd(to, length);
      ++k;
    }
  }
  return to;
}

}  // namespace

// The bytes go through in pieces, each converted into a buffer on the
// stack and appended to `out`.  The line being collected is taken back
// from the end of `out` first and kept at the buffer's start between
// pieces, so that a break after its last blank can reach back into it.
// n bytes give at most 2n + 2: a line end for every E3h, and one for every
// two or more other bytes, as a break carries at most 77 characters over.
void AddBodyBytes(BodyLines& body, const char* bytes, size_t size, bool last_block, std::string& out) {
  size_t end = size;
  if (last_block) {
    while (end > 0 && IsPadding(bytes[end - 1])) --end;
  }
  if (end == 0) return;
  constexpr size_t kPiece = 4096;
  // The line carried in, what a piece gives, and room for the copies' overshoot.
  char lines[kBodyLineWidth + 2 * kPiece + 2 + kBodyLineWidth];
  size_t length = body.length;
  std::memcpy(lines, out.data() + out.size() - length, length);
  out.resize(out.size() - length);
  char* to = lines + length;
  for (size_t piece = 0; piece < end; piece += kPiece) {
    to = ConvertRun(bytes, piece, std::min(end, piece + kPiece), size, length, to);
    const size_t finished = static_cast<size_t>(to - lines) - length;
    out.append(lines, finished);
    std::memmove(lines, lines + finished, length);
    to = lines + length;
  }
  out.append(lines, length);
  body.length = length;
}

void FinishBody(BodyLines& body, std::string& out) {
  const size_t line_start = out.size() - body.length;
  size_t line_end = out.size();
  while (line_end > line_start && IsPadding(out[line_end - 1])) --line_end;
  out.resize(line_end);
  if (line_end > line_start) EndLine(body, out);
  body.length = 0;
}
