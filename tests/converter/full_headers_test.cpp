// The full To, From and Subject of QWK messages: HEADERS.DAT's fields
// first, else the extended lines at the start of the text, carried in the
// full-header file beside the packet; a packet without long fields and
// without messages of several answers is the same as it always was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/kob_full_headers.h"
#include "converter/extended_headers.h"
#include "tests/converter/qwk_fixture.h"

namespace {

const std::string kSubject = "Favorite fast food items of the nineteen-eighties";  // 49
const std::string kSender = "Maximiliana Von Habsburg-Lothringen";               // 35
const std::string kAddressee = "john.smith.longname@example-university.edu";     // 42

TEST(ExtendedHeadersTest, FieldsLongerThanTheHeaderBlocks) {
  const std::string headers =
      "[80]\r\nUtf8 = false\r\nSender: " + kSender + "\r\nTo: short\r\nSubject: " + kSubject +
      "\r\nX-Long: " + std::string(40, 'x') +
      "\r\nSender: someone.else@example.org is the list\r\n"  // the first Sender counts
      "Subject: " + std::string(40, 's') + "\r\n"
      // A line that goes on an earlier one is no field.
      "[200]\r\nDKIM: a=1;\r\n  To: " + std::string(30, 't') + "\r\nTo: " + kAddressee + "\r\n"
      // UTF-8 values in CP 437; the Utf8 line may come after them.
      "[100]\r\nSubject: Caf\xc3\xa9 au lait and croissants for everybody\r\nUtf8 = true\r\n"
      // Cut to 72.
      "[300]\r\nSubject: " + std::string(100, 'w') + "\r\n"
      "[400]\r\nSubject: exactly twenty-five chars\r\n";  // 25: the header holds it
  const ExtendedHeaders read = ReadExtendedHeaders(headers);
  ASSERT_EQ(read.fields.size(), 4u);
  EXPECT_EQ(read.fields[0].offset, 0x80u);
  EXPECT_EQ(read.fields[0].from, kSender);
  EXPECT_EQ(read.fields[0].to, "");
  EXPECT_EQ(read.fields[0].subject, kSubject);
  EXPECT_EQ(read.fields[1].offset, 0x100u);
  EXPECT_EQ(read.fields[1].subject, "Caf\x82 au lait and croissants for everybody");
  EXPECT_EQ(read.fields[2].offset, 0x200u);
  EXPECT_EQ(read.fields[2].to, kAddressee);
  EXPECT_EQ(read.fields[3].subject, std::string(72, 'w'));
  EXPECT_EQ(LongFieldsOf(read, 0x200), &read.fields[2]);
  EXPECT_EQ(LongFieldsOf(read, 0x400), nullptr);
  EXPECT_EQ(read.utf8, (std::vector<uint64_t>{0x100}));
}

class FullHeadersTest : public ConverterTest {
 protected:
  // The messages, HEADERS.DAT beside them with `sections` (header
  // position in the packet, the section's lines), converted.
  void Convert(const std::vector<QwkMessage>& messages,
               const std::vector<std::pair<size_t, std::string>>& sections) {
    WriteSmallControl();
    WriteFile("MESSAGES.DAT", MessagesDat(messages));
    std::vector<size_t> offsets;
    size_t at = 128;
    for (const QwkMessage& m : messages) {
      offsets.push_back(at);
      at += QwkMessageBlocks(m).size();
    }
    std::string headers;
    for (const auto& section : sections) {
      char name[32];
      snprintf(name, sizeof name, "[%zx]\r\n", offsets[section.first]);
      headers += name + section.second;
    }
    if (!sections.empty()) WriteFile("HEADERS.DAT", headers);
    ASSERT_EQ(Run(), 0) << console_;
  }

  FullHeaderRecord Record(size_t number) {
    return DecodeFullHeaderRecord(ReadFile("QWKHDRQ.KOB"), (number - 1) * kFullHeaderRecordSize);
  }

  FullHeaderFields Fields(size_t number) {
    const std::string file = ReadFile("QWKHDRQ.KOB");
    FullHeaderFields fields;
    const uint32_t at = Record(number).fields_offset;
    EXPECT_NE(at, 0u) << number;
    EXPECT_TRUE(at < file.size() && DecodeFullHeaderFields(file.substr(at), fields)) << number;
    return fields;
  }
};

QwkMessage Message(const std::string& to, const std::string& from, const std::string& subject,
                   const std::string& text) {
  QwkMessage m;
  m.to = to.substr(0, 25);
  m.from = from.substr(0, 25);
  m.subject = subject.substr(0, 25);
  m.text = text;
  return m;
}

TEST_F(FullHeadersTest, HeadersDatFirstThenTheExtendedLines) {
  const std::string long_line_subject = std::string(60, 'a') + " " + std::string(30, 'b');  // 91: two batch lines
  Convert({
              // 1: HEADERS.DAT alone.
              Message("ALL", kSender, kSubject, "Hello\xe3"),
              // 2: extended lines alone (Synchronet's order), then the text.
              Message(kAddressee, kSender, kSubject,
                      "From: " + kSender + "\xe3To: " + kAddressee + "\xe3Subject: " + kSubject + "\xe3Hello\xe3"),
              // 3: both: HEADERS.DAT's subject wins; the extended line is
              // still not text.
              Message("ALL", "Bob", kSubject, "Subject: " + kSubject + " (edited)\xe3Hi\xe3"),
              // 4: a line that looks like one but does not go on from the
              // header's field is text; so is one of 25 characters.
              Message("ALL", "Bob", "Another subject here", "Subject: Another thing entirely, longer\xe3"),
              // 5: an extended line wider than the screen: two batch lines.
              Message("ALL", "Bob", long_line_subject, "Subject: " + long_line_subject + "\xe3Text\xe3"),
          },
          {{0, "Sender: " + kSender + "\r\nSubject: " + kSubject + "\r\n"},
           {2, "Subject: " + kSubject + " (as sent)\r\n"}});
  const FullHeaderFields one = Fields(1);
  EXPECT_EQ(one.to, "");
  EXPECT_EQ(one.from, kSender);
  EXPECT_EQ(one.subject, kSubject);
  EXPECT_EQ(Record(1).extended_lines, 0);
  const FullHeaderFields two = Fields(2);
  EXPECT_EQ(two.to, kAddressee);  // an Internet address keeps its case
  EXPECT_EQ(two.from, kSender);
  EXPECT_EQ(two.subject, kSubject);
  EXPECT_EQ(Record(2).extended_lines, 3);
  EXPECT_EQ(Fields(3).subject, kSubject + " (as sent)");
  EXPECT_EQ(Record(3).extended_lines, 1);
  EXPECT_EQ(Record(4).fields_offset, 0u);
  EXPECT_EQ(Record(4).extended_lines, 0);
  EXPECT_EQ(Fields(5).subject, long_line_subject.substr(0, 72));
  EXPECT_EQ(Record(5).extended_lines, 2);
  // The text keeps its extended lines: replies, forwards and exports of
  // packets made before this file was written read them there.
  const std::string batch = ReadFile("BATQMAIL.KOB");
  EXPECT_NE(batch.find("\r\n\r\nFrom: " + kSender + "\r\nTo: " + kAddressee + "\r\nSubject: " + kSubject +
                       "\r\nHello\r\n"),
            std::string::npos);
}

// Neither long fields nor a message of several answers: no full-header
// file, and one left by the run before is gone; the batch file is the
// same with or without a HEADERS.DAT that holds nothing long.
TEST_F(FullHeadersTest, APacketWithoutLongFieldsHasNoFullHeaderFile) {
  const std::vector<QwkMessage> messages = {Message("ALL", "Bob", "Short", "Hi\xe3"),
                                            Message("BOB", "ALL", "Re: Short", "Ho\xe3")};
  WriteFile("QWKHDRQ.KOB", "left by the run before");
  Convert(messages, {});
  EXPECT_FALSE(FileExists("QWKHDRQ.KOB"));
  const std::string without = ReadFile("BATQMAIL.KOB");
  Convert(messages, {{0, "Sender: Bob\r\nSubject: Short\r\nTo: ALL\r\n"}});
  EXPECT_FALSE(FileExists("QWKHDRQ.KOB"));
  EXPECT_EQ(ReadFile("BATQMAIL.KOB"), without);
}

}  // namespace
