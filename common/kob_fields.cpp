// Field access shared by every KOB file: little-endian words and longs at
// explicit offsets, and the text helpers for fixed-width fields.
#include "common/kob_fields.h"

namespace {

uint8_t ByteAt(const std::string& bytes, size_t offset) {
  return offset < bytes.size() ? static_cast<uint8_t>(bytes[offset]) : 0;
}

void PutByte(std::string& bytes, size_t offset, uint8_t value) {
  if (bytes.size() <= offset) bytes.resize(offset + 1, '\0');
  bytes[offset] = static_cast<char>(value);
}

}  // namespace

// Bytes beyond the end of `bytes` read as 0.
uint16_t GetWord(const std::string& bytes, size_t offset) {
  return static_cast<uint16_t>(ByteAt(bytes, offset) | (ByteAt(bytes, offset + 1) << 8));
}

uint32_t GetLong(const std::string& bytes, size_t offset) {
  return static_cast<uint32_t>(GetWord(bytes, offset)) |
         (static_cast<uint32_t>(GetWord(bytes, offset + 2)) << 16);
}

// A string too short for the field is extended with zero bytes.
void PutWord(std::string& bytes, size_t offset, uint16_t value) {
  PutByte(bytes, offset, static_cast<uint8_t>(value & 0xFF));
  PutByte(bytes, offset + 1, static_cast<uint8_t>(value >> 8));
}

void PutLong(std::string& bytes, size_t offset, uint32_t value) {
  PutWord(bytes, offset, static_cast<uint16_t>(value & 0xFFFF));
  PutWord(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}

std::string WordBytes(uint16_t value) {
  std::string bytes(2, '\0');
  PutWord(bytes, 0, value);
  return bytes;
}

std::string CutAtEofMark(const std::string& text) {
  return text.substr(0, text.find('\x1A'));
}
