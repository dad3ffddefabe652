// The area list stream and the access file records.
#include <gtest/gtest.h>

#include <random>

#include "common/kob_format.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries Decoded(const std::string& bytes) {
  Entries entries;
  for (const AreaListEntry& entry : DecodeAreaList(bytes)) entries.push_back({entry.name, entry.tag});
  return entries;
}

TEST(AreaList, DecodeCases) {
  const std::string long40 = "0123456789012345678901234567890123456789";
  const std::string cut36 = long40.substr(0, 36);
  struct Case {
    const char* what;
    std::string file;
    Entries entries;
  };
  // Names and tags alternate, each ended by a bar. When the data stops without one, the last byte
  // is dropped: B|BB gives B and B, Chat gives Cha with an empty tag, and a lone B leaves nothing,
  // so there is no entry.
  const Case cases[] = {
      {"empty entry keeps its number", "LOCAL|LOCAL|||Chat|CHAT|",
       {{"LOCAL", "LOCAL"}, {"", ""}, {"Chat", "CHAT"}}},
      {"1Ah ends the list", "A|AA|\x1A" "B|BB|", {{"A", "AA"}}},
      {"fields keep 36 characters", long40 + "|" + long40 + "|X|Y|",
       {{cut36, cut36}, {"X", "Y"}}},
      {"line breaks belong to the fields", "Net\r\nmail|\r\nNETMAIL|",
       {{"Net\r\nmail", "\r\nNETMAIL"}}},
      {"unterminated tag loses its last byte", "A|AA|B|BB", {{"A", "AA"}, {"B", "B"}}},
      {"the same before 1Ah", "A|AA|B|BB\x1A|", {{"A", "AA"}, {"B", "B"}}},
      {"a one-byte tail is lost whole", "A|AA|B", {{"A", "AA"}}},
      {"unterminated name", "A|AA|Chat", {{"A", "AA"}, {"Cha", ""}}},
      {"name ended by the end", "A|AA|Chat|", {{"A", "AA"}, {"Chat", ""}}},
      {"empty file", "", {}},
      {"only 1Ah", "\x1A\x1A", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decoded(c.file), c.entries) << c.what;
}

TEST(AreaList, EncodeWritesBarEndedFieldsWithoutLineBreaks) {
  std::vector<AreaListEntry> entries = {{"Local", "LOCAL"}, {"", ""}, {"Chat", "CHAT"}};
  const std::string bytes = EncodeAreaList(entries);
  EXPECT_EQ(bytes, "Local|LOCAL|||Chat|CHAT|");
  // Three entries must come back, since losing the empty one would move Chat from index 2 to 1.
  ASSERT_EQ(DecodeAreaList(bytes).size(), 3u);
  EXPECT_EQ(DecodeAreaList(bytes)[2].tag, "CHAT");
}

// Arbitrary bytes (bars, 1Ah, line breaks, high bytes) never give a field
// over 36 bytes or one holding a bar or 1Ah, and bar-ended fields survive a
// second encode and decode unchanged.
TEST(AreaList, ArbitraryBytesGiveWellFormedEntries) {
  std::mt19937 random(1993);
  // The bar stands twice, so about one byte in five ends a field. Listing single characters
  // instead of a string literal keeps sizeof at the ten choices, with 00h as a deliberate one.
  const char alphabet[] = {'|', '|', '\x1A', '\r', '\n', 'a', 'B', ' ', '\xC4', '\0'};
  for (int round = 0; round < 2000; ++round) {
    std::string file(random() % 120, ' ');
    for (char& byte : file) byte = alphabet[random() % sizeof(alphabet)];
    const std::vector<AreaListEntry> entries = DecodeAreaList(file);
    for (const AreaListEntry& entry : entries) {
      for (const std::string* field : {&entry.name, &entry.tag}) {
        ASSERT_LE(field->size(), 36u) << file;
        ASSERT_EQ(field->find_first_of("|\x1A"), std::string::npos) << file;
      }
    }
    // The first decode may drop an unterminated last byte; encoding ends each field with a bar, so
    // the second has nothing left to lose. Sizes are asserted first because the loop indexes both
    // lists.
    const std::vector<AreaListEntry> again = DecodeAreaList(EncodeAreaList(entries));
    ASSERT_EQ(again.size(), entries.size()) << file;
    for (size_t k = 0; k < entries.size(); ++k) {
      ASSERT_EQ(again[k].name, entries[k].name) << file;
      ASSERT_EQ(again[k].tag, entries[k].tag) << file;
    }
  }
}

TEST(AccessFile, RecordLayout) {
  AccessRecord record;
  record.access = 0x53;
  record.zone = 2;
  record.net = 0x1234;
  record.node = 0xFFFE;
  // Net and node are stored low byte first, so 1234h becomes 34 12. The length 7 is passed because
  // the literal holds a 00h, where a plain C string would end after two bytes.
  EXPECT_EQ(EncodeAccessRecord(record), std::string("\x53\x02\x00\x34\x12\xFE\xFF", 7));

  AccessRecord back;
  // A zeroed record in front puts the real one at byte 7, so a decoder that ignored the index
  // would read zeros.
  std::string file = std::string(7, '\0') + EncodeAccessRecord(record);
  ASSERT_TRUE(DecodeAccessRecord(file, 1, back));
  EXPECT_EQ(back.access, 0x53);
  EXPECT_EQ(back.zone, 2);
  EXPECT_EQ(back.net, 0x1234);
  EXPECT_EQ(back.node, 0xFFFE);
}

TEST(AccessFile, OnlyWholeRecordsWithinTheFirst32768Bytes) {
  struct Case {
    size_t file_size;
    size_t record;
    bool present;
  };
  // Records are 7 bytes, so record 1 of a 13-byte file lacks its last byte. Record 4680 covers
  // bytes 32760 to 32766 and fits; 4681 covers 32767 to 32773, which the file holds in full, but
  // it crosses the limit.
  const Case cases[] = {
      {14, 0, true},  {14, 1, true},  {14, 2, false}, {13, 1, false},
      {0, 0, false},  {32774, 4680, true}, {32774, 4681, false},
  };
  for (const Case& c : cases) {
    std::string file(c.file_size, '\x03');
    AccessRecord record;
    EXPECT_EQ(DecodeAccessRecord(file, c.record, record), c.present)
        << c.file_size << " bytes, record " << c.record;
  }
}

}  // namespace
