// The QWK header block written from its fields.
#include <gtest/gtest.h>

#include <string>

#include "common/qwk_format.h"

namespace {

TEST(QwkFormatTest, FieldsAtTheirOffsetsCutOrPaddedConferenceInBinary) {
  QwkHeaderFields fields;
  fields.status = '*';
  fields.number = "12345678";  // one character too many
  fields.date = "06-15-93";
  fields.time = "21:04";
  fields.to = "JOHN SMITH";
  // Five characters too many for the 25-byte name field.
  fields.from = std::string(30, 'F');
  fields.subject = "Hello";
  fields.reference = "77";
  fields.block_count = "3";
  fields.conference = 0x1234;
  const std::string block = EncodeQwkHeader(fields);
  ASSERT_EQ(block.size(), kQwkBlockSize);
  // The widths in order are 1, 7, 8, 5, three times 25, 12 left blank, 8, 6, the E1h byte, 2 for
  // the conference with its low byte first, and 3 blanks: 128 in all.
  const std::string expected = std::string("*1234567") + "06-15-93" + "21:04" +
                               "JOHN SMITH" + std::string(15, ' ') + std::string(25, 'F') +
                               "Hello" + std::string(20, ' ') + std::string(12, ' ') +
                               "77      " + "3     " + "\xE1\x34\x12" + "   ";
  EXPECT_EQ(block, expected);

  fields.has_logical_number = true;
  fields.logical_number = 0x0201;
  // The logical number replaces the first two of the three closing blanks, low byte first; the
  // last one stays.
  EXPECT_EQ(EncodeQwkHeader(fields).substr(kQwkLogicalNumberOffset), "\x01\x02 ");
}

}  // namespace
