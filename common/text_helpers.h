// Small text helpers both programs share: trimming, fitting to a column,
// digits, and decimal, two-digit and hexadecimal forms of numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// `text` without its trailing blanks.
std::string TrimRight(const std::string& text);
// Cut to `width` bytes or filled with blanks to it.
std::string FitToWidth(const std::string& text, size_t width);
// Blanks in front up to `width` bytes (a longer text is left whole).
std::string RightAligned(const std::string& text, size_t width);
bool IsDigit(unsigned char c);
// Unsigned decimal text of a 16-bit value.
std::string UnsignedDecimal(uint16_t value);
// The value's last two decimal digits, "07" for 7.
std::string TwoDigits(uint16_t value);
// The value's last `digits` hexadecimal digits (1 to 5; 0 counts as 1),
// upper case, zero-padded.
std::string HexDigits(uint16_t value, uint16_t digits);
// The value as 8 lower-case hexadecimal digits.
std::string HexDigits32(uint32_t value);
