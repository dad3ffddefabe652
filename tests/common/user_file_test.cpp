// The user file record and the two integrity sums.
#include <gtest/gtest.h>

#include "common/kob_format.h"

namespace {

UserFileFields BoardUser() {
  UserFileFields fields;
  fields.name = "JOHN SMITH";
  fields.origin_sum = 0x8123;
  fields.system_type = "MAXI";
  fields.point_net = 250;
  fields.zone = 2;
  fields.net = 250;
  fields.node = 107;
  fields.point = 3;
  return fields;
}

std::string Padded(const std::string& text, size_t width) {
  return text + std::string(width - text.size(), ' ');
}

// "JOHN SMITH" + 15 blanks adds up to 1204; the words 250+2+250+107+3 to 612.
constexpr uint16_t kBoardUserSum = 0x8000 | (1204 + 612);
// "JS" + 23 blanks adds 893.
constexpr uint16_t kBoardUserSumWithAlias = 0x8000 | (1204 + 612 + 893);

TEST(UserFile, BoardRecordIsByteExact) {
  std::string expected(128, '\x1A');
  expected.replace(0, 25, Padded("JOHN SMITH", 25));
  expected.replace(25, 2, "\x23\x81");
  expected.replace(27, 4, "MAXI");
  expected.replace(31, 2, std::string{static_cast<char>(kBoardUserSum & 0xFF),
                                      static_cast<char>(kBoardUserSum >> 8)});
  expected.replace(33, 10, std::string("\xFA\x00\x02\x00\xFA\x00\x6B\x00\x03\x00", 10));
  EXPECT_EQ(EncodeUserFile(BoardUser()), expected);
}

TEST(UserFile, AliasAndBbsIdAreWrittenOnlyWhenAsked) {
  UserFileFields fields = BoardUser();
  fields.alias = "JS";
  fields.has_alias = true;
  fields.bbs_id = "MYBBS";
  fields.has_bbs_id = true;
  std::string record = EncodeUserFile(fields);
  ASSERT_EQ(record.size(), 128u);
  EXPECT_EQ(record.substr(43, 25), Padded("JS", 25));
  EXPECT_EQ(record.substr(68, 52), std::string(52, '\x1A'));
  EXPECT_EQ(record.substr(120, 8), "MYBBS   ");
  EXPECT_EQ(GetWord(record, 31), kBoardUserSumWithAlias);

  // The same texts without the flags stay out of the record.
  fields.has_alias = false;
  fields.has_bbs_id = false;
  record = EncodeUserFile(fields);
  EXPECT_EQ(record.substr(43), std::string(85, '\x1A'));
  EXPECT_EQ(GetWord(record, 31), kBoardUserSum);
}

TEST(UserFile, LongTextsAreCutToTheirFields) {
  UserFileFields fields = BoardUser();
  fields.name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  fields.system_type = "MAXIMUS";
  fields.alias = std::string(30, 'a');
  fields.has_alias = true;
  fields.bbs_id = "ABCDEFGHIJ";
  fields.has_bbs_id = true;
  std::string record = EncodeUserFile(fields);
  ASSERT_EQ(record.size(), 128u);
  EXPECT_EQ(record.substr(0, 25), "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(record.substr(27, 4), "MAXI");
  EXPECT_EQ(record.substr(43, 25), std::string(25, 'a'));
  EXPECT_EQ(record[68], '\x1A');
  EXPECT_EQ(record.substr(120), "ABCDEFGH");
}

TEST(UserFile, SumCases) {
  struct Case {
    const char* what;
    std::string system_type;
    uint16_t zone;
    bool alias;
    uint16_t sum;
  };
  const Case cases[] = {
      {"plain", "MAXI", 2, false, kBoardUserSum},
      {"alias bytes added", "MAXI", 2, true, kBoardUserSumWithAlias},
      // C=67 X=88 Y=89 Z=90 add 334; a small c adds nothing.
      {"capital C adds the code", "CXYZ", 2, false, 0x8000 | (1204 + 612 + 334)},
      {"small c adds nothing", "cQWK", 2, false, kBoardUserSum},
      // The marker bit is forced on, not added: a sum that has it keeps it.
      {"marker already set", "MAXI", 0x9000, false,
       static_cast<uint16_t>(0x9000 + 1204 + 612 - 2)},
  };
  for (const Case& c : cases) {
    UserFileFields fields = BoardUser();
    fields.system_type = c.system_type;
    fields.zone = c.zone;
    fields.alias = "JS";
    fields.has_alias = c.alias;
    std::string record = EncodeUserFile(fields);
    EXPECT_EQ(GetWord(record, 31), c.sum) << c.what;
    EXPECT_EQ(UserFileSum(record, c.alias), c.sum) << c.what;
  }
}

TEST(UserFile, SumNeverZeroAndWraps) {
  UserFileFields fields;
  fields.name = "";  // 25 blanks: 800
  EXPECT_EQ(GetWord(EncodeUserFile(fields), 31), 0x8000 | 800);
  // Five words of FFFFh: 327675, kept modulo 65536 as FFFBh; 800 more wraps.
  fields.point_net = fields.zone = fields.net = fields.node = fields.point = 0xFFFF;
  EXPECT_EQ(GetWord(EncodeUserFile(fields), 31), 0x8000 | 795);
}

TEST(UserFile, AliasAddedAfterTheSumStillMatchesWithoutIt) {
  std::string record = EncodeUserFile(BoardUser());
  record.replace(43, 25, Padded("Sneaky", 25));
  uint16_t stored = GetWord(record, 31);
  EXPECT_NE(UserFileSum(record, true), stored);
  EXPECT_EQ(UserFileSum(record, false), stored);
  // An alias edited by one byte no longer matches with the alias counted.
  UserFileFields with_alias = BoardUser();
  with_alias.alias = "JS";
  with_alias.has_alias = true;
  record = EncodeUserFile(with_alias);
  EXPECT_EQ(UserFileSum(record, true), GetWord(record, 31));
  record[44] = 'T';
  EXPECT_NE(UserFileSum(record, true), GetWord(record, 31));
}

TEST(UserFile, ShortImageReadsAs1AhBeyondItsEnd) {
  std::string full = EncodeUserFile(BoardUser());
  std::string short43 = full.substr(0, kUserFileMinimum);
  EXPECT_EQ(UserFileSum(short43, false), UserFileSum(full, false));
  // With the alias counted, the missing bytes count as 25 times 1Ah.
  EXPECT_EQ(UserFileSum(short43, true),
            static_cast<uint16_t>(0x8000 | (1204 + 612 + 25 * 0x1A)));

  UserFileFields decoded = DecodeUserFile(short43);
  EXPECT_FALSE(decoded.has_alias);
  EXPECT_FALSE(decoded.has_bbs_id);
  EXPECT_EQ(decoded.name, "JOHN SMITH");
  EXPECT_EQ(decoded.point, 3);
  // 42 bytes lose the high byte of the point: the reader refuses such a file.
  EXPECT_EQ(DecodeUserFile(full.substr(0, 42)).point, 0x1A03);
}

TEST(UserFile, DecodeGivesBackTheFields) {
  UserFileFields fields = BoardUser();
  fields.alias = "Johnny   ";
  fields.has_alias = true;
  fields.bbs_id = "XYZ";
  fields.has_bbs_id = true;
  UserFileFields decoded = DecodeUserFile(EncodeUserFile(fields));
  EXPECT_EQ(decoded.name, "JOHN SMITH");
  EXPECT_EQ(decoded.origin_sum, 0x8123);
  EXPECT_EQ(decoded.system_type, "MAXI");
  EXPECT_EQ(decoded.point_net, 250);
  EXPECT_EQ(decoded.zone, 2);
  EXPECT_EQ(decoded.net, 250);
  EXPECT_EQ(decoded.node, 107);
  EXPECT_EQ(decoded.point, 3);
  EXPECT_TRUE(decoded.has_alias);
  EXPECT_EQ(decoded.alias, "Johnny");
  EXPECT_TRUE(decoded.has_bbs_id);
  EXPECT_EQ(decoded.bbs_id, "XYZ");

  // Blank-only fields decode as present but empty.
  fields.alias = "";
  fields.bbs_id = "";
  decoded = DecodeUserFile(EncodeUserFile(fields));
  EXPECT_TRUE(decoded.has_alias);
  EXPECT_EQ(decoded.alias, "");
  EXPECT_TRUE(decoded.has_bbs_id);
  EXPECT_EQ(decoded.bbs_id, "");
}

TEST(UserFile, ConverterFormIsByteExact) {
  UserFileFields fields;
  fields.name = "JOHN SMITH";
  fields.system_type = "cQWK";
  fields.bbs_id = "MYBBS";
  fields.has_bbs_id = true;
  PutBbsIdInAddressWords("MYBBS", fields);

  // Words: "MY" 22861, "BB" 16962, "S\0" 83, "\0\0" 0; name 1204.
  const uint16_t sum = 0x8000 | static_cast<uint16_t>(1204 + 22861 + 16962 + 83);
  std::string expected(128, '\x1A');
  expected.replace(0, 25, Padded("JOHN SMITH", 25));
  expected.replace(25, 2, std::string(2, '\0'));
  expected.replace(27, 4, "cQWK");
  expected.replace(31, 2, std::string{static_cast<char>(sum & 0xFF), static_cast<char>(sum >> 8)});
  expected.replace(33, 10, std::string("\0\0MYBBS\0\0\0", 10));
  expected.replace(120, 8, "MYBBS   ");
  EXPECT_EQ(EncodeUserFile(fields), expected);
}

TEST(UserFile, BbsIdOfEightOrMoreFillsAllFourWords) {
  UserFileFields fields;
  fields.point_net = 77;
  PutBbsIdInAddressWords("ABCDEFGHIJ", fields);
  std::string record = EncodeUserFile(fields);
  EXPECT_EQ(record.substr(33, 10), std::string("\0\0ABCDEFGH", 10));
}

TEST(OriginSum, Cases) {
  struct Case {
    std::string file;
    uint16_t sum;
  };
  // A=65 B=66 LF=10.
  const Case cases[] = {
      {"AB\r\nCD\r\n", 0x8000 | 141},  // up to and including the first LF
      {"AB", 0x8000 | 131},            // no line end: the whole file
      {"A\rB\n", 0x8000 | 141},        // every CR left out
      {"AB\x1A\n", 0x8000 | 131},      // the text ends at 1Ah
      {"", 0x8000},
      {"\xFF\xFF\n", 0x8000 | 520},    // bytes count unsigned
      {std::string(400, '\xC8') + "\n", static_cast<uint16_t>(0x8000 | ((400 * 200 + 10) & 0xFFFF))},
  };
  for (const Case& c : cases) EXPECT_EQ(OriginSum(c.file), c.sum) << c.file;
}

}  // namespace
