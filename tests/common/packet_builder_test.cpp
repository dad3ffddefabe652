// The test packet builder: what it writes must be a packet the format
// decoders read back as stated.
#include "tests/support/packet_builder.h"

#include <gtest/gtest.h>

#include "tests/support/reader_test.h"

namespace {

// The packet behind most expectations below. Setters chain, and those after Message() apply to
// that message. The two messages differ on purpose: number 1 is public, addressed to the user and
// closed by a separator; number 5 is private, has a thread suffix and no addressee, and ends
// without a separator. A change here shifts the offsets 24 and 297 and the exact bytes expected
// below.
PacketBuilder SmallPacket() {
  PacketBuilder p;
  p.User("JOHN SMITH").Board(2, 250, 107).Point(3).Origin("The Test Board (2:250/107)");
  p.Area(0, "Local", "LOCAL").Area(2, "Netmail", "NETMAIL");
  p.Opening({"Welcome"});
  p.Message(1, 2).To("John Smith").From("Jane Doe").Subject("Hi").ToUser().Body({"line one"});
  p.Message(5, 0).From("Bob").Subject("Second").Thread(" 1").Private().NoSeparator();
  return p;
}

TEST(PacketBuilder, BatchIsByteExact) {
  const PacketBuilder p = SmallPacket();
  EXPECT_EQ(p.Bytes(PacketFile::kBatch),
            "Welcome\r\n"
            "=-=-=-=-=-=-=\r\n"
            "      To:  John Smith                 Message #:  1\r\n"
            "    From:  Jane Doe                   Submitted:  15 Jun 93 21:04:00  \r\n"
            " Subject:  Hi                            Status:  Public\r\n"
            "Received:  No                             Group:  Netmail (2)\r\n"
            "\r\n"
            "line one\r\n"
            "=-=-=-=-=-=-=\r\n"
            "      To:                             Message #:  5 1\r\n"
            "    From:  Bob                        Submitted:  15 Jun 93 21:04:00  \r\n"
            " Subject:  Second                        Status:  Private\r\n"
            "Received:  No                             Group:  Local (0)\r\n"
            "\r\n");
  EXPECT_EQ(p.OffsetOfMessage(0), 24u);
  EXPECT_EQ(p.OffsetOfMessage(1), 297u);
  EXPECT_EQ(p.OffsetOfNumber(5), 297u);
}

TEST(PacketBuilder, IndexAreasSummaryAndUserReadBack) {
  const PacketBuilder p = SmallPacket();
  const std::string index = p.Bytes(PacketFile::kIndex);
  // Two 12-byte records and no padding, which is added only after IndexBlocks(): 24 + 104 = 128.
  ASSERT_EQ(index.size(), 24u);
  MailIndexEntry first = DecodeIndexRecord(index, 0);
  MailIndexEntry second = DecodeIndexRecord(index, 12);
  EXPECT_EQ(first.number, 1);
  EXPECT_EQ(first.area, 2);
  EXPECT_EQ(first.to_user, 1);
  EXPECT_EQ(first.offset, 24u);
  EXPECT_EQ(second.number, 5);
  EXPECT_EQ(second.area, 0);
  EXPECT_EQ(second.to_user, 0);
  EXPECT_EQ(second.offset, 297u);
  PacketBuilder blocks = SmallPacket();
  blocks.IndexBlocks();
  EXPECT_EQ(blocks.Bytes(PacketFile::kIndex), index + std::string(104, '\x1A'));

  // Each area is written as its name and tag, each followed by a bar. Area 1 was never defined but
  // still gets its two bars, so an area's place in the file gives its number.
  EXPECT_EQ(p.Bytes(PacketFile::kAreas), "Local|LOCAL|||Netmail|NETMAIL|");
  EXPECT_EQ(p.Bytes(PacketFile::kSummary),
            "Summary of your mail\r\n\r\nMessages that you selected to read\r\n\r\n" +
                FormatSummaryLine(1, "Netmail", "Jane Doe", "Hi") +
                FormatSummaryLine(5, "Local", "Bob", "Second"));

  const std::string user = p.Bytes(PacketFile::kUser);
  ASSERT_EQ(user.size(), 128u);
  // The origin sum covers the line with its CR LF, just as the origin file holds it.
  EXPECT_EQ(GetWord(user, 25), OriginSum("The Test Board (2:250/107)\r\n"));
  EXPECT_EQ(GetWord(user, 31), UserFileSum(user, false));
  UserFileFields fields = DecodeUserFile(user);
  EXPECT_EQ(fields.name, "JOHN SMITH");
  EXPECT_EQ(fields.system_type, "MAXI");
  EXPECT_EQ(fields.point, 3);
  EXPECT_FALSE(fields.has_alias);
  EXPECT_EQ(p.Bytes(PacketFile::kOrigin), "The Test Board (2:250/107)\r\n");
}

TEST(PacketBuilder, AccessRecordsUpToTheHighestArea) {
  PacketBuilder p;
  p.Access(2, 0x13, 2, 250, 99);
  const std::string access = p.Bytes(PacketFile::kAccess);
  // Three records of 7 bytes, for areas 0 to 2. The two areas below the stated one are filled with
  // zeros.
  ASSERT_EQ(access.size(), 21u);
  EXPECT_EQ(access.substr(0, 14), std::string(14, '\0'));
  AccessRecord record;
  ASSERT_TRUE(DecodeAccessRecord(access, 2, record));
  EXPECT_EQ(record.access, 0x13);
  EXPECT_EQ(record.node, 99);
}

TEST(PacketBuilder, ConverterUserAndRawMessageParts) {
  // The letter goes into the packet's file names, as in BATQMAIL.KOB, but not into that of the
  // origin file.
  PacketBuilder p('Q');
  p.ConverterUser("JOHN SMITH", "MYBBS");
  // RawHeader takes the place of the usual header lines. IndexOffset changes the index alone: the
  // message really starts at 28, after the 13 bytes of the opening line and the 15 of the
  // separator.
  p.Message(1, 0).RawHeader({"odd header"}).IndexOffset(99999);
  const std::string user = p.Bytes(PacketFile::kUser);
  // From offset 25: a zero origin sum, the system type, the record's own sum, a zero word and the
  // id padded with zeros to 8 bytes. The sum is copied from the output here, so this comparison
  // proves nothing about it; the UserFileSum check below does.
  EXPECT_EQ(user.substr(25, 18), std::string("\0\0cQWK", 6) + user.substr(31, 2) +
                                     std::string("\0\0MYBBS\0\0\0", 10));
  EXPECT_EQ(user[43], '\x1A');
  EXPECT_EQ(user.substr(120), "MYBBS   ");
  EXPECT_EQ(GetWord(user, 31), UserFileSum(user, false));
  EXPECT_EQ(p.Bytes(PacketFile::kBatch), "Test packet\r\n=-=-=-=-=-=-=\r\nodd header\r\n\r\n=-=-=-=-=-=-=\r\n");
  EXPECT_EQ(DecodeIndexRecord(p.Bytes(PacketFile::kIndex), 0).offset, 99999u);
  EXPECT_EQ(p.FileName(PacketFile::kBatch), "BATQMAIL.KOB");
  EXPECT_EQ(p.FileName(PacketFile::kOrigin), "XORIGIN.KOB");
}

class PacketBuilderWrite : public ReaderTest {};

TEST_F(PacketBuilderWrite, WritesTheStatedFilesOnly) {
  PacketBuilder p = SmallPacket();
  // These three calls change what Write() puts on disk for a single file each; the remaining files
  // must come out as built.
  p.Truncate(PacketFile::kUser, 42).Omit(PacketFile::kSummary).Override(PacketFile::kOrigin, "Changed\r\n");
  p.Write(dir_);
  EXPECT_EQ(ReadFile("AREASA.KOB"), p.Bytes(PacketFile::kAreas));
  EXPECT_EQ(ReadFile("BATAMAIL.KOB"), p.Bytes(PacketFile::kBatch));
  EXPECT_EQ(ReadFile("MAILAIDX.KOB"), p.Bytes(PacketFile::kIndex));
  // Compared with a fresh builder, because p itself now carries the truncation.
  EXPECT_EQ(ReadFile("USERA.KOB"), SmallPacket().Bytes(PacketFile::kUser).substr(0, 42));
  EXPECT_EQ(ReadFile("XORIGIN.KOB"), "Changed\r\n");
  EXPECT_FALSE(FileExists("SUMMARYA.KOB"));
  // No Access() call was made on this packet, so it has no access file at all.
  EXPECT_FALSE(FileExists("ACCESSA.KOB"));

  // The user file keeps the sum of the stated origin, not of the override.
  const std::string user = SmallPacket().Bytes(PacketFile::kUser);
  EXPECT_EQ(GetWord(user, 25), OriginSum("The Test Board (2:250/107)\r\n"));
  EXPECT_NE(GetWord(user, 25), OriginSum("Changed\r\n"));
}

}  // namespace
