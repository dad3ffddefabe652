// Field access shared by every KOB file: little-endian words and longs at
// explicit offsets, fixed-width texts, the 1Ah end of a text, the sums' marker.
#pragma once

#include <cstdint>
#include <string>

#include "common/text_helpers.h"

// Both integrity sums carry this bit, so a real sum is never 0.
constexpr uint16_t kSumMarkerBit = 0x8000;

// Little-endian field access on byte strings.
uint16_t GetWord(const std::string& bytes, size_t offset);
uint32_t GetLong(const std::string& bytes, size_t offset);
void PutWord(std::string& bytes, size_t offset, uint16_t value);
void PutLong(std::string& bytes, size_t offset, uint32_t value);
std::string WordBytes(uint16_t value);

// A text ends at its first 1Ah byte (the DOS end-of-file mark).
std::string CutAtEofMark(const std::string& text);
