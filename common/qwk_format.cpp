// The QWK message header block written from its fields.
#include "common/qwk_format.h"

namespace {

// Builds a message header as one block of fixed size, overwriting blanks in place with cut or
// padded texts and binary numbers. The helpers check no bounds, so offset plus width must stay
// within the block.
void PutField(std::string& block, size_t offset, size_t width, const std::string& text) {
  for (size_t k = 0; k < width; ++k) block[offset + k] = k < text.size() ? text[k] : ' ';
}

// Low byte first whatever the processor's own order: 300 (012Ch) is stored as 2Ch, 01h.
void PutWord(std::string& block, size_t offset, uint16_t value) {
  block[offset] = static_cast<char>(value & 0xFF);
  block[offset + 1] = static_cast<char>(value >> 8);
}

}  // namespace

std::string EncodeQwkHeader(const QwkHeaderFields& fields) {
  // Starting from blanks settles the bytes no field covers, such as 96 to 107 and 127, and the
  // logical number when there is none.
  std::string block(kQwkBlockSize, ' ');
  block[kQwkStatusOffset] = fields.status;
  PutField(block, kQwkNumberOffset, kQwkNumberWidth, fields.number);
  PutField(block, kQwkDateOffset, kQwkDateWidth, fields.date);
  PutField(block, kQwkTimeOffset, kQwkTimeWidth, fields.time);
  PutField(block, kQwkToOffset, kQwkNameWidth, fields.to);
  PutField(block, kQwkFromOffset, kQwkNameWidth, fields.from);
  PutField(block, kQwkSubjectOffset, kQwkNameWidth, fields.subject);
  PutField(block, kQwkReferenceOffset, kQwkReferenceWidth, fields.reference);
  PutField(block, kQwkBlockCountOffset, kQwkBlockCountWidth, fields.block_count);
  block[kQwkActiveOffset] = static_cast<char>(kQwkActiveMark);
  PutWord(block, kQwkConferenceOffset, fields.conference);
  if (fields.has_logical_number) PutWord(block, kQwkLogicalNumberOffset, fields.logical_number);
  return block;
}
