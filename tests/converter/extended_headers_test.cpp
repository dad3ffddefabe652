// HEADERS.DAT: the messages it marks as UTF-8 are converted to CP 437,
// header fields and text; without it, or with one that does not read,
// nothing changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/kob_format.h"
#include "common/text_helpers.h"
#include "converter/extended_headers.h"
#include "tests/converter/qwk_fixture.h"
#include "tests/support/zip_writer.h"

namespace {

TEST(ExtendedHeadersTest, SectionsMarkedUtf8) {
  const std::string headers =
      "[80]\r\nUtf8 = true\r\nSubject: x\r\n"
      "[1a80]\r\n  utf8:TRUE  \r\n"
      "[200]\r\nUtf8 = false\r\n"
      "[zz]\r\nUtf8 = true\r\n"          // no hexadecimal offset: passed over
      "Utf8 = true\r\n"                  // still in that section
      "[300]\nWhenWritten: 2026\nUtf8=yes\n"
      "[400]\nConversation-Utf8 = true\n"
      "[80]\nUtf8 = true\n";             // twice: once
  EXPECT_EQ(Utf8MessageOffsets(headers), (std::vector<uint64_t>{0x80, 0x300, 0x1a80}));
  EXPECT_TRUE(Utf8MessageOffsets("").empty());
  EXPECT_TRUE(Utf8MessageOffsets(std::string("\x00\xff[\x01]=", 6)).empty());
}

TEST(ExtendedHeadersTest, FieldsAndTextInCp437) {
  // A character cut off by the 25-character field is left out.
  const std::string field = "A Gr\xc3\xbc\xc3\x9f" "e aus K\xc3\xb6ln, Caf\xc3";  // 25 bytes
  ASSERT_EQ(field.size(), 25u);
  EXPECT_EQ(Utf8FieldToCp437(field.data(), 25), "A Gr\x81\xe1" "e aus K\x94ln, Caf" + std::string(4, ' '));
  // E3h ends a line unless it begins a character; a character without a
  // CP 437 form is "?"; the text takes whole blocks.
  const std::string text = "Se\xc3\xb1or\xe3\xe3\x81\x82 \xe2\x82\xac 5\xe3" "end\xe3";
  const std::string converted = Utf8TextToCp437(text.data(), text.size());
  EXPECT_EQ(converted, "Se\xa4or\xe3? ? 5\xe3" "end\xe3" + std::string(128 - 16, ' '));
}

class Utf8MessageTest : public ConverterTest {
 protected:
  void SetUp() override {
    ConverterTest::SetUp();
    WriteSmallControl();
    QwkMessage utf8, plain;
    utf8.to = "JOS\xc3\x89 P\xc3\x89REZ";
    utf8.from = "J\xc3\xbcrgen";
    utf8.subject = "Caf\xc3\xa9 \xe2\x80\x93 na\xc3\xafve";
    utf8.text = "Gr\xc3\xbc\xc3\x9f" "e \xe3\x81\x82!\xe3" + std::string(200, 'x') + "\xe3";
    plain = utf8;  // the same bytes, not marked: they stay as they are
    messages_ = MessagesDat({utf8, plain});
    WriteFile("MESSAGES.DAT", messages_);
    utf8_blocks_ = QwkMessageBlocks(utf8).size() / 128;
  }
  std::vector<std::string> Lines() {
    const std::string batch = ReadFile("BATQMAIL.KOB");
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = batch.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(batch.substr(at, end - at));
    return lines;
  }
  std::string messages_;
  size_t utf8_blocks_ = 0;
};

TEST_F(Utf8MessageTest, AMarkedMessageReadsInCp437) {
  WriteFile("HEADERS.DAT", "[80]\r\nUtf8 = true\r\n[" + std::string("ff") + "]\r\nUtf8 = true\r\n");
  ASSERT_EQ(Run(), 0) << console_;
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 3u + 4 + 1 + 4 + 1);
  // The first message: its header fields and text in CP 437.
  // (word-capitalised in CP 437: E9h, in capitals 90h, is a letter)
  EXPECT_EQ(lines[3].substr(11, 25), FitToWidth("Jos\x82 P\x82rez", 25));
  EXPECT_EQ(lines[4].substr(11, 25), FitToWidth("J\x81rgen", 25));
  EXPECT_EQ(lines[5].substr(11, 25), FitToWidth("Caf\x82 ? na\x8bve", 25));
  EXPECT_EQ(lines[8], "Gr\x81\xe1" "e ?!");
  EXPECT_EQ(lines[9], std::string(79, 'x'));
  EXPECT_EQ(lines[10], std::string(79, 'x'));
  EXPECT_EQ(lines[11], std::string(42, 'x'));
  EXPECT_EQ(lines[12], "=-=-=-=-=-=-=");
  // The second, not marked, keeps its bytes: the E3h inside its first
  // line breaks it as ever.
  EXPECT_EQ(lines[18], "Gr\xc3\xbc\xc3\x9f" "e ");
  EXPECT_EQ(lines[19], "\x81\x82!");
}

TEST_F(Utf8MessageTest, HeadersFileOfAnArchiveMarksTheSameMessages) {
  const std::string headers = "[80]\r\nUtf8 = true\r\n";
  WriteFile("HEADERS.DAT", headers);
  ASSERT_EQ(Run(), 0) << console_;
  const std::string unpacked = ReadFile("BATQMAIL.KOB");
  std::filesystem::create_directories("in");
  ASSERT_TRUE(WriteZip("in/PACKET.QWK",
                       {{"CONTROL.DAT", ReadFile("CONTROL.DAT")}, {"MESSAGES.DAT", messages_}, {"HEADERS.DAT", headers}}));
  WriteFile("DEFAULTS.VMB", "QWKIN\r\nin/PACKET.QWK\r\n");
  ASSERT_EQ(Run(), 0) << console_;
  EXPECT_NE(console_.find("Packet  :  in/PACKET.QWK"), std::string::npos) << console_;
  EXPECT_EQ(ReadFile("BATQMAIL.KOB"), unpacked);
  EXPECT_NE(unpacked.find("Gr\x81\xe1" "e ?!"), std::string::npos) << "the marked message in CP 437";
}

TEST_F(Utf8MessageTest, WithoutOrWithADamagedHeadersFileNothingChanges) {
  ASSERT_EQ(Run(), 0) << console_;
  const std::string without = ReadFile("BATQMAIL.KOB");
  for (const std::string& headers : {std::string("garbage\x01\xff\r\n[80"), std::string("[81]\r\nUtf8 = true\r\n"),
                                     std::string("[80]\r\nUtf8 = false\r\n")}) {
    WriteFile("HEADERS.DAT", headers);
    ASSERT_EQ(Run(), 0) << console_;
    EXPECT_EQ(ReadFile("BATQMAIL.KOB"), without) << headers;
  }
}

}  // namespace
