// The CP 437 to Unicode table and the conversions between CP 437 and UTF-8
// built on it.
#include "platform/utf8_cp437.h"

#include <iconv.h>

namespace {

// Unicode code points of the CP 437 glyphs, for the bytes 00h to FFh (the
// control bytes as the PC showed them: 01h the smiling face, ...).
const uint16_t kCp437[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Other spellings of a few glyphs that keyboards and fonts commonly use.
struct GlyphAlias {
  // Compared with the decoded value only after kCp437 has shown no match.
  uint32_t code_point;
  unsigned char byte;
};
// These work in one direction only. Cp437ForCodePoint reads them, so both U+00DF and U+03B2 become
// E1h, but Cp437ToUtf8 takes E1h from kCp437 and gives back U+00DF.
const GlyphAlias kAliases[] = {
    {0x03B2, 0xE1},  // Greek beta for the sharp s glyph
    {0x03BC, 0xE6},  // Greek mu for the micro sign
    {0x2126, 0xEA},  // ohm sign for omega
    {0x2208, 0xEE},  // element-of for epsilon
};

}  // namespace

uint32_t Cp437CodePoint(unsigned char byte) { return kCp437[byte]; }

// Picks the shortest form by range and puts six bits in each byte after the first. `cp` is taken
// to be a valid code point; nothing is checked here.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // For example, 2014h gives E2h from its top four bits, then 80h and 94h.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Returns 0 for ASCII as well as for malformed bytes, so callers deal with bytes below 80h before
// they rely on the result. `cp` may hold a partial value after a 0 and counts only when the length
// is not 0.
size_t DecodeUtf8(const std::string& text, size_t i, uint32_t& cp) {
  unsigned char lead = static_cast<unsigned char>(text[i]);
  size_t length;
  uint32_t minimum;
  // C0h and C1h are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2; cp = lead & 0x1F; minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3; cp = lead & 0x0F; minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    // `minimum` is the smallest value that needs this length; the check at the end uses it to
    // refuse overlong forms.
    length = 4; cp = lead & 0x07; minimum = 0x10000;
  } else {
    return 0;
  }
  // A character cut off by the end of the text is refused before its missing bytes would be read.
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below 800h; ED A0 80 to
  // the surrogate D800h; F4 90 80 80 to 110000h, past the last code point.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

// Searches only the upper half of the table, so ASCII and the glyphs of the control bytes count as
// not found: 41h gives "?" with `found` false. No match can itself be "?", which is 3Fh.
char Cp437ForCodePoint(uint32_t cp, bool* found) {
  if (found) *found = true;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    if (kCp437[byte] == cp) return static_cast<char>(byte);
  }
  for (const GlyphAlias& alias : kAliases) {
    if (alias.code_point == cp) return static_cast<char>(alias.byte);
  }
  if (found) *found = false;
  return '?';
}

std::string Utf8ToCp437(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    uint32_t cp = 0;
    size_t length = DecodeUtf8(text, i, cp);
    if (length == 0) {
      out += '?';  // not UTF-8: one mark per stray byte
      // Only one byte is skipped, so a good character right after a broken one survives: E2h
      // followed by "A" gives "?A".
      ++i;
    } else {
      out += Cp437ForCodePoint(cp);
      i += length;
    }
  }
  return out;
}

// One malformed sequence anywhere makes the answer false, even after good characters. Empty and
// pure ASCII text give false too.
bool IsMultiByteUtf8(const std::string& text) {
  bool multi_byte = false;
  for (size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    uint32_t code_point = 0;
    const size_t length = DecodeUtf8(text, i, code_point);
    if (length == 0) return false;
    multi_byte = true;
    i += length;
  }
  return multi_byte;
}

std::string Cp437ToUtf8(const std::string& text) {
  std::string out;
  // Only a first guess: a byte from 80h on takes two or three bytes in UTF-8, and the string grows
  // further if needed.
  out.reserve(text.size() + text.size() / 4);
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      // Going through the table here would turn a line feed (0Ah) into the glyph U+25D9.
      out += c;
    } else {
      AppendUtf8(out, kCp437[byte]);
    }
  }
  return out;
}

std::string PlainForm(uint32_t code_point) {
  // The reader is single-threaded: one descriptor serves the whole run.
  static iconv_t translit = iconv_open("ASCII//TRANSLIT", "UTF-8");
  // The failed descriptor is kept as well, so every later call also returns "" and
  // EditorUtf8ToCp437 marks such characters "?".
  if (translit == reinterpret_cast<iconv_t>(-1)) return "";
  std::string character;
  AppendUtf8(character, code_point);
  // A spelling longer than this makes iconv fail, which counts as having no plain form.
  char out[32];
  char* in = &character[0];
  size_t in_left = character.size();
  char* to = out;
  size_t out_left = sizeof out;
  iconv(translit, nullptr, nullptr, nullptr, nullptr);  // a fresh state
  const size_t done = iconv(translit, &in, &in_left, &to, &out_left);
  // iconv moves `to` past what it wrote and adds no terminator, so the length comes from the
  // pointer.
  const std::string plain(out, static_cast<size_t>(to - out));
  // What iconv gives for a character it cannot spell is "?".
  if (done == static_cast<size_t>(-1) || in_left != 0 || plain.empty() || plain == "?") return "";
  return plain;
}

std::string EditorUtf8ToCp437(const std::string& text, Cp437Changes& changes) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    uint32_t cp = 0;
    const size_t length = byte < 0x80 ? 0 : DecodeUtf8(text, i, cp);
    // Covers ASCII and stray bytes alike. A lone 82h stays 82h here, where Utf8ToCp437 would write
    // "?".
    if (length == 0) {
      out += text[i];
      ++i;
      continue;
    }
    bool found = false;
    const char mapped = Cp437ForCodePoint(cp, &found);
    i += length;
    if (found) {
      out += mapped;
      continue;
    }
    const std::string plain = PlainForm(cp);
    if (plain.empty()) {
      // The counts are added to what `changes` already holds; they are not reset here.
      ++changes.marked;
      out += '?';
    } else {
      // Counts characters, not bytes written: an em dash spelled "--" adds one here and two bytes
      // to `out`.
      ++changes.plain;
      out += plain;
    }
  }
  return out;
}
