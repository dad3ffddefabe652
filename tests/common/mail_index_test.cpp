// Mail index records and the 128-byte blocks a writer leaves.
#include <gtest/gtest.h>

#include "common/kob_format.h"
#include "common/text_helpers.h"

namespace {

// Covers the binary mail index: encoding and decoding of 12-byte records, padding to whole
// 128-byte blocks, and what decoding yields once the records run out. The sample entries get
// fields that vary with their position, so a record read from the wrong place shows up.
// Little-endian field access and the small text helpers are checked last.
std::vector<MailIndexEntry> Entries(size_t count) {
  std::vector<MailIndexEntry> entries;
  for (size_t k = 0; k < count; ++k) {
    MailIndexEntry entry;
    entry.number = static_cast<uint16_t>(k + 1);
    entry.area = static_cast<uint16_t>(k % 3);
    entry.to_user = k % 2;
    entry.offset = static_cast<uint32_t>(100 * k + 61);
    entries.push_back(entry);
  }
  return entries;
}

TEST(MailIndex, RecordIsByteExact) {
  MailIndexEntry entry;
  entry.number = 0x1234;
  entry.area = 0x0102;
  entry.to_user = 1;
  entry.offset = 0x0A0B0C0D;
  const std::string bytes = EncodeIndexRecord(entry);
  // The length is given because the record holds zero bytes, at which a plain literal would end.
  // Number, area and offset are stored low byte first.
  EXPECT_EQ(bytes, std::string("\x34\x12\x02\x01\x01\x00\x00\x00\x0D\x0C\x0B\x0A", 12));

  // Two bytes in front show that the offset is honoured and need not be a multiple of the record
  // size.
  MailIndexEntry back = DecodeIndexRecord("xx" + bytes, 2);
  EXPECT_EQ(back.number, 0x1234);
  EXPECT_EQ(back.area, 0x0102);
  EXPECT_EQ(back.to_user, 1);
  EXPECT_EQ(back.offset, 0x0A0B0C0Du);
}

TEST(MailIndex, BlocksArePaddedWith1Ah) {
  struct Case {
    size_t records;
    size_t file_size;
  };
  // Ten records take 120 bytes and fit one block; 11 take 132 and need two. 32 take exactly 384,
  // so no padding follows, and no records give an empty file.
  const Case cases[] = {{0, 0}, {1, 128}, {5, 128}, {10, 128}, {11, 256}, {32, 384}, {33, 512}};
  for (const Case& c : cases) {
    const std::vector<MailIndexEntry> entries = Entries(c.records);
    const std::string file = EncodeMailIndexBlocks(entries);
    ASSERT_EQ(file.size(), c.file_size) << c.records << " records";
    const size_t used = c.records * kIndexRecordSize;
    EXPECT_EQ(file.substr(used), std::string(c.file_size - used, '\x1A')) << c.records;
    for (size_t k = 0; k < c.records; ++k) {
      MailIndexEntry entry = DecodeIndexRecord(file, k * kIndexRecordSize);
      EXPECT_EQ(entry.number, entries[k].number);
      EXPECT_EQ(entry.area, entries[k].area);
      EXPECT_EQ(entry.to_user, entries[k].to_user);
      EXPECT_EQ(entry.offset, entries[k].offset);
    }
  }
}

TEST(MailIndex, PaddingAndThePastEndReadAsTheEndMark) {
  const std::string file = EncodeMailIndexBlocks(Entries(5));
  EXPECT_EQ(DecodeIndexRecord(file, 4 * kIndexRecordSize).area, 1);
  // Offset 60 is the first padding byte, so the area read here is made of 1Ah bytes and the
  // padding itself supplies the end mark.
  EXPECT_EQ(DecodeIndexRecord(file, 5 * kIndexRecordSize).area, kIndexEndMark);
  // The last 8 bytes of the block hold no whole record.
  EXPECT_EQ(DecodeIndexRecord(file, 10 * kIndexRecordSize).area, kIndexEndMark);
  EXPECT_EQ(DecodeIndexRecord(file, 500).area, kIndexEndMark);
  EXPECT_EQ(DecodeIndexRecord("", 0).area, kIndexEndMark);
}

TEST(FieldAccess, LittleEndianAtOffsets) {
  std::string bytes = "abcdefgh";
  PutWord(bytes, 1, 0xBEEF);
  PutLong(bytes, 3, 0x11223344);
  EXPECT_EQ(bytes, std::string("a\xEF\xBE\x44\x33\x22\x11h", 8));
  EXPECT_EQ(GetWord(bytes, 1), 0xBEEF);
  EXPECT_EQ(GetLong(bytes, 3), 0x11223344u);
  EXPECT_EQ(WordBytes(0x0A0D), std::string("\x0D\x0A"));
  // A field past the end of a short string extends it.
  std::string grown;
  PutWord(grown, 2, 0x0102);
  // The two bytes skipped over are filled with zeros.
  EXPECT_EQ(grown, std::string("\0\0\x02\x01", 4));
}

TEST(TextHelpers, Cases) {
  // The literal is split because d, e and f are hex digits and would be taken into the escape.
  EXPECT_EQ(CutAtEofMark("abc\x1A" "def"), "abc");
  EXPECT_EQ(CutAtEofMark("abc"), "abc");
  EXPECT_EQ(CutAtEofMark("\x1A"), "");
  EXPECT_EQ(TrimRight("ab c  "), "ab c");
  EXPECT_EQ(TrimRight("  "), "");
  // Trimming takes blanks only; a tab stays.
  EXPECT_EQ(TrimRight("ab\t"), "ab\t");
  EXPECT_EQ(FitToWidth("abc", 5), "abc  ");
  EXPECT_EQ(FitToWidth("abcdef", 5), "abcde");
  EXPECT_EQ(FitToWidth("", 2), "  ");
}

}  // namespace
