/*
 * Writes packet files with PacketBuilder, runs the loading steps over them and compares the
 * outcome with the reader's global tables, the console text and the exit code. RunCaught turns a
 * stop of the program into a number, so a refused packet can be checked like a loaded one. The
 * tables live in globals such as g_user, g_areas and g_index. A test that loads twice therefore
 * has to call ResetReaderState in between, and ClearOutput too when it compares the text of the
 * second load.
 */
#include <gtest/gtest.h>

#include "platform/dos_file.h"
#include "platform/run_time_error.h"
#include "platform/table_heap.h"
#include "reader/area_table.h"
#include "reader/batch_file.h"
#include "reader/menu/main_menu.h"
#include "reader/packet_loading.h"
#include "reader/reader_reset.h"
#include "reader/reader_state.h"
#include "tests/support/load_packet.h"
#include "tests/support/packet_builder.h"
#include "tests/support/reader_test.h"

class PacketLoadingTest : public ReaderTest {
 protected:
  // Returned by value and not yet written, so a test can add areas, override bytes or omit files
  // before Write. The message numbers 5, 9 and 7 are out of order, so the expected lowest and
  // highest (5 and 9) have to come from looking at all the records.
  PacketBuilder Basic() {
    PacketBuilder p;
    // The numbers skip 2, which keeps position and area number apart: area 3 sits at g_areas[2],
    // and area 2 is a number that no area has.
    p.Area(0, "Local", "LOCAL").Area(1, "Fidonet Chat", "FIDOCHAT").Area(3, "Netmail", "NETMAIL");
    p.Message(5, 1).To("John Smith").ToUser();
    p.Message(9, 3);
    p.Message(7, 7);  // no area 7: indexed, counted nowhere
    return p;
  }
  // Runs the loading steps; the exit code of a stop, -1 when all loaded.
  int Load() { return RunCaught([] { LoadPacketTables(); }); }
};

TEST_F(PacketLoadingTest, LoadsAreasIndexAndUser) {
  Basic().Write(dir_);
  ASSERT_EQ(Load(), -1) << Output();
  // The size is given in records, not bytes: three messages make 3.
  EXPECT_EQ(Output(), "Filesize: 3\r\n");
  EXPECT_EQ(g_user.name, "John Smith");
  EXPECT_EQ(g_user.system_prefix, "Max ");
  EXPECT_FALSE(g_user.qwk);
  ASSERT_EQ(g_areas.size(), 3u);
  EXPECT_EQ(g_areas[0].name, "Local");
  EXPECT_EQ(g_areas[2].number, 3);
  EXPECT_TRUE(g_netmail_present);
  EXPECT_EQ(g_areas[1].message_count, 1);
  EXPECT_EQ(g_areas[2].message_count, 1);
  // Without an access file: area 0 and netmail take private mail, echo
  // areas are public only.
  EXPECT_EQ(AreaAccess(0), 3);
  EXPECT_EQ(AreaAccess(1), 2);
  EXPECT_EQ(AreaAccess(3), 3);
  // A number without an area gives no rights at all, where an echo area would give 2.
  EXPECT_EQ(AreaAccess(2), 0);
  EXPECT_EQ(AreaTag(-1), "");
  EXPECT_EQ(g_index.count, 3);
  EXPECT_EQ(g_index.lowest, 5);
  EXPECT_EQ(g_index.highest, 9);
  // Records are numbered from 1. With a count of 3, both 4 and 0 lie outside and read as the end
  // mark, so a caller can walk the index until it meets that mark.
  EXPECT_EQ(ReadIndexEntry(4).area, kIndexEndMark);
  EXPECT_EQ(ReadIndexEntry(0).area, kIndexEndMark);
}

// Only the tag of area 0 is filled in. The packet also holds no message, which shows the limits of
// an empty index: the lowest number, 32767, stays above the highest, 0.
TEST_F(PacketLoadingTest, EmptyTagOfAreaZeroKeepsLocal) {
  PacketBuilder p;
  p.Area(0, "", "").Area(2, "Chat", "CHAT");
  p.Write(dir_);
  ASSERT_EQ(Load(), -1);
  ASSERT_EQ(g_areas.size(), 2u);
  EXPECT_EQ(g_areas[0].tag, "LOCAL");
  EXPECT_EQ(g_areas[1].name, "Chat");
  EXPECT_EQ(g_index.lowest, 32767);
  EXPECT_EQ(g_index.highest, 0);
}

TEST_F(PacketLoadingTest, AccessFileGivesRightsAndAkas) {
  PacketBuilder p = Basic();
  p.Area(2, "Other", "OTHER").Area(4, "Far", "FAR");
  p.Access(0, 0x03, 0, 0, 0);
  // An area with the board's own address gets AKA 0. Other addresses are numbered from 1 in
  // g_akas, so AKA 1 is g_akas[0].
  p.Access(1, 0x13, 2, 250, 107);   // the board itself
  p.Access(2, 0x02, 1, 100, 5);     // first AKA
  // An address seen before takes its existing number instead of a second entry, which is why
  // g_akas ends with one element for areas 2 and 3.
  p.Access(3, 0x01, 1, 100, 5);     // same AKA again
  p.Write(dir_);                    // area 4 lies beyond the file
  ASSERT_EQ(Load(), -1) << Output();
  EXPECT_EQ(AreaAccess(1), 0x13);
  EXPECT_EQ(AreaAka(1), 0);
  EXPECT_EQ(AreaAka(2), 1);
  EXPECT_EQ(AreaAka(3), 1);
  // Once an access file is there, an area beyond its end has no rights. It does not fall back to
  // the rights used when the file is absent.
  EXPECT_EQ(AreaAccess(4), 0);
  ASSERT_EQ(g_akas.size(), 1u);
  EXPECT_EQ(g_akas[0].net, 100);
}

TEST_F(PacketLoadingTest, QwkPacketAllowsPrivateEverywhere) {
  PacketBuilder p;
  p.ConverterUser("JOHN SMITH", "MYBBS").Area(0, "Main", "Main").Area(2, "Chat", "Chat");
  p.Write(dir_);
  ASSERT_EQ(Load(), -1) << Output();
  EXPECT_TRUE(g_user.qwk);
  EXPECT_EQ(g_user.bbs_id, "MYBBS");
  EXPECT_EQ(g_user.system_prefix, "VEMB ");
  EXPECT_EQ(AreaAccess(2), 3);
}

// One way to spoil a good packet. The function changes the builder before Write, and the output is
// compared whole, so it has to include the "Filesize" line when loading gets as far as the index.
struct StopCase {
  const char* what;
  std::function<void(PacketBuilder&)> damage;
  const char* output;
};

TEST_F(PacketLoadingTest, DamagedPacketsStopWithTheirMessage) {
  const StopCase cases[] = {
      {"missing files",
       [](PacketBuilder& p) { p.Omit(PacketFile::kAreas).Omit(PacketFile::kSummary); },
       "File: AREAS?.KOB needed.\r\nFile: SUMMARY?.KOB needed.\r\n\r\n"
       "Cannot start. Need KOB packet.\r\n"},
      {"short user file", [](PacketBuilder& p) { p.Truncate(PacketFile::kUser, 42); },
       "USERA.KOB is too short\r\n"},
      {"wrong sum",
       [](PacketBuilder& p) {
         // The sum was made for the unchanged record, so altering one byte afterwards makes the
         // two disagree.
         std::string user = p.Bytes(PacketFile::kUser);
         user[0] = 'X';
         p.Override(PacketFile::kUser, user);
       },
       "USERA.KOB is inconsistent.\r\n"},
      {"origin missing",
       [](PacketBuilder& p) { p.Origin("The Board").Omit(PacketFile::kOrigin); },
       "XORIGIN.KOB is missing\r\n"},
      {"origin altered",
       [](PacketBuilder& p) { p.Origin("The Board").Override(PacketFile::kOrigin, "The Boerd\r\n"); },
       "XORIGIN.KOB tampered with\r\n"},
      {"too many messages",
       [](PacketBuilder& p) { p.Override(PacketFile::kIndex, std::string(65536 * 12, '\0')); },
       "Filesize: 65536\r\nToo many messages.\r\n"},
  };
  for (const StopCase& c : cases) {
    ResetReaderState();
    ClearOutput();
    PacketBuilder p = Basic();
    c.damage(p);
    // The directory is emptied before each case, so a file that the case omits cannot be left over
    // from the one before.
    system(("rm -f '" + dir_ + "'/*").c_str());
    p.Write(dir_);
    // 0 is the exit code of a stop with a message, as against the -1 of a complete load.
    EXPECT_EQ(Load(), 0) << c.what;
    EXPECT_EQ(Output(), c.output) << c.what;
  }
}

TEST_F(PacketLoadingTest, AliasWrittenAfterTheSumIsDroppedNotRefused) {
  // The sum was made without the alias; alias bytes put in afterwards.
  PacketBuilder p = Basic();
  std::string user = p.Bytes(PacketFile::kUser);
  // The alias field is 25 bytes from offset 43, padded with blanks. A replacement of another
  // length would move the bytes behind it.
  user.replace(43, 25, "THE BARD                 ");
  p.Override(PacketFile::kUser, user);
  p.Write(dir_);
  ASSERT_EQ(Load(), -1) << Output();
  EXPECT_EQ(g_user.alias, "");
  ResetReaderState();
  PacketBuilder q = Basic();
  q.Alias("THE BARD");
  q.Write(dir_);
  ASSERT_EQ(Load(), -1) << Output();
  // With the alias covered by the sum it is kept, and its capitals become mixed case.
  EXPECT_EQ(g_user.alias, "The Bard");
}

TEST_F(PacketLoadingTest, OriginLineComesFromTheOriginFile) {
  PacketBuilder p = Basic();
  p.Origin("The Board, Somewhere");
  p.Write(dir_);
  ASSERT_EQ(Load(), -1) << Output();
  EXPECT_EQ(g_origin_line, " * Origin: The Board, Somewhere");
}

TEST_F(PacketLoadingTest, IndexOf2999RecordsLoads) {
  PacketBuilder p = Basic();
  std::string index;
  for (int i = 1; i <= 2999; ++i) {
    MailIndexEntry e;
    e.number = static_cast<uint16_t>(i);
    e.area = 1;
    index += EncodeIndexRecord(e);
  }
  // This replaces the whole index, so the three messages of Basic are not counted: area 1 ends
  // with 2999, not 3000.
  p.Override(PacketFile::kIndex, index);
  p.Write(dir_);
  ASSERT_EQ(Load(), -1) << Output();
  EXPECT_EQ(g_index.count, 2999);
  EXPECT_EQ(g_areas[1].message_count, 2999);
}

// An index of `records` records numbered from `first`, spread over areas
// 1 to 3, followed by `tail`.
std::string CountedIndex(size_t records, uint16_t first, const std::string& tail = "") {
  std::string index;
  index.reserve(records * kIndexRecordSize + tail.size());
  for (size_t i = 0; i < records; ++i) {
    MailIndexEntry e;
    // The cast wraps at 16 bits. 65536 records numbered from 0 just fit, with 65535 as the last
    // number.
    e.number = static_cast<uint16_t>(first + i);
    e.area = static_cast<uint16_t>(1 + i % 3);
    index += EncodeIndexRecord(e);
  }
  return index + tail;
}

TEST_F(PacketLoadingTest, IndexTakesUpTo65535RecordsAndTheBlockPadding) {
  struct Case {
    const char* what;
    std::string index;
    const char* output;
    int count;  // -1: refused
    uint16_t lowest, highest;
  };
  // One index record is 12 bytes. 65535 records take 786420 bytes, and one more record of 1Ah
  // bytes brings that to 786432, a multiple of 128. The padding thus looks like record 65536 and
  // has to be told from a real one.
  const std::string padding(12, '\x1a');
  std::string not_padding = padding;
  not_padding[11] = '\0';  // an end mark in its area field, but no padding
  const Case cases[] = {
      {"65535 records", CountedIndex(65535, 1), "Filesize: 65535\r\n", 65535, 1, 65535},
      {"65535 records padded to their last block", CountedIndex(65535, 1, padding),
       "Filesize: 65536\r\n", 65535, 1, 65535},
      {"3000 records", CountedIndex(3000, 1), "Filesize: 3000\r\n", 3000, 1, 3000},
      {"numbers all above 32767", CountedIndex(10, 40000), "Filesize: 10\r\n", 10, 40000, 40009},
      {"65536 records", CountedIndex(65536, 0), "Filesize: 65536\r\nToo many messages.\r\n", -1, 0, 0},
      {"a 65536th record that is no padding", CountedIndex(65535, 1, not_padding),
       "Filesize: 65536\r\nToo many messages.\r\n", -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetReaderState();
    ClearOutput();
    PacketBuilder p = Basic();
    // CountedIndex also uses area 2, which Basic lacks. Without it a third of the messages would
    // be counted nowhere and the total below would not match.
    p.Area(2, "Two", "TWO");
    p.Override(PacketFile::kIndex, c.index);
    p.Write(dir_);
    EXPECT_EQ(Load(), c.count < 0 ? 0 : -1);
    EXPECT_EQ(Output(), c.output);
    if (c.count < 0) continue;
    EXPECT_EQ(g_index.count, c.count);
    // With numbers from 40000 to 40009 the lowest must be 40000, although an empty index shows
    // 32767. Starting a search for the minimum at 32767 would give the wrong answer here.
    EXPECT_EQ(g_index.lowest, c.lowest);
    EXPECT_EQ(g_index.highest, c.highest);
    // Every record is counted in its area, the last ones included.
    unsigned counted = 0;
    for (const AreaEntry& area : g_areas) counted += area.message_count;
    EXPECT_EQ(counted, static_cast<unsigned>(c.count));
    // Areas 2 and 3 get a third each, rounded down: 10 records fall 4, 3 and 3 on areas 1 to 3.
    EXPECT_EQ(g_areas[3].message_count, c.count / 3);
    EXPECT_EQ(ReadIndexEntry(static_cast<uint32_t>(c.count)).number, c.highest);
    // For 65535 records this asks for 65536, which needs more than 16 bits. Cut to 16 bits it
    // would ask for record 0 instead.
    EXPECT_EQ(ReadIndexEntry(static_cast<uint32_t>(c.count) + 1).area, kIndexEndMark);
  }
}

TEST_F(PacketLoadingTest, TooManyAreasForTheHeapStop) {
  PacketBuilder p;
  std::string name(30, 'N');
  // The long names matter as much as the number of areas: 2000 with 30 letters each do not fit,
  // while 1000 with short names below do.
  for (uint16_t n = 0; n < 2000; ++n) p.Area(n, name, "TAG" + std::to_string(n));
  p.Write(dir_);
  EXPECT_EQ(Load(), 0);
  EXPECT_EQ(Output(), "Out of heap space -- too many areas\r\n");
  ResetReaderState();
  ClearOutput();
  PacketBuilder small;
  for (uint16_t n = 0; n < 1000; ++n) small.Area(n, "Area", "T" + std::to_string(n));
  small.Write(dir_);
  ASSERT_EQ(Load(), -1) << Output();
  EXPECT_EQ(g_areas.size(), 1000u);
  EXPECT_GT(TableHeapFree(), 256u);
}

TEST_F(PacketLoadingTest, TwoPacketsResolveEachNameOnItsOwn) {
  PacketBuilder a('A');
  a.Area(1, "From A", "A1");
  a.Write(dir_);
  PacketBuilder q('Q');
  q.Area(1, "From Q", "Q1");
  q.Write(dir_);
  // Packet A loses its areas file only. The name then resolves to packet Q's file, whatever the
  // other names resolve to.
  system(("rm -f '" + dir_ + "'/AREASA.KOB").c_str());
  ASSERT_EQ(Load(), -1) << Output();
  EXPECT_EQ(g_files.areas, "AREASQ.KOB");
  EXPECT_EQ(AreaName(1), "From Q");
}

TEST_F(PacketLoadingTest, LowerCaseNamesOnDiskAreFound) {
  Basic().Write(dir_);
  // The names carry no directory, so the renaming relies on dir_ being the current directory.
  for (const char* name : {"AREASA.KOB", "USERA.KOB", "BATAMAIL.KOB"}) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(tolower(c));
    rename(name, lower.c_str());
  }
  ASSERT_EQ(Load(), -1) << Output();
  // The name is kept as it was found on disk, because later opens need that spelling where case
  // counts.
  EXPECT_EQ(g_files.user, "usera.kob");
  EXPECT_EQ(g_areas.size(), 3u);
}

TEST_F(PacketLoadingTest, BatchBytesComeThroughTheWindow) {
  PacketBuilder p = Basic();
  std::vector<std::string> body(2000, std::string(60, 'x'));
  p.Message(11, 1).Body(body);
  p.Write(dir_);
  ASSERT_EQ(Load(), -1);
  std::string bytes = p.Bytes(PacketFile::kBatch);
  // With more than two blocks the last byte lies in the third block or later, so the offsets below
  // make the window move more than once.
  ASSERT_GT(bytes.size(), 2 * kBatchBlockSize);
  // The first byte, the two bytes on either side of the first block's edge, and the last byte. An
  // offset equal to the size is already past the end, as checked below.
  for (uint64_t offset : {uint64_t(0), uint64_t(kBatchBlockSize - 1), uint64_t(kBatchBlockSize),
                          uint64_t(bytes.size() - 1)}) {
    unsigned char byte = 0;
    ASSERT_TRUE(BatchByte(offset, byte));
    EXPECT_EQ(byte, static_cast<unsigned char>(bytes[offset]));
  }
  unsigned char byte;
  EXPECT_FALSE(BatchByte(bytes.size(), byte));
}

TEST_F(PacketLoadingTest, DirectoryIsNoPacketFile) {
  Basic().Write(dir_);
  // The directory has the right name, yet must count as a missing file.
  system(("rm -f '" + dir_ + "'/MAILAIDX.KOB && mkdir '" + dir_ + "'/MAILAIDX.KOB").c_str());
  EXPECT_EQ(Load(), 0);
  EXPECT_NE(Output().find("File: MAIL?IDX.KOB needed."), std::string::npos);
}

TEST_F(PacketLoadingTest, UnreadableIndexIsARunTimeError) {
  Basic().Write(dir_);
  int code = RunCaught([] {
    // The steps run one by one here so that the fault can be armed after the earlier ones. It then
    // strikes the first read of LoadMailIndex and not a read of the user record or the areas.
    const std::string access_image = LocatePacket();
    LoadUserRecord();
    BuildAreaTable(access_image);
    InjectFault(FaultKind::kRead, 1, kDosReadFault);
    LoadMailIndex();
  });
  EXPECT_EQ(code, kDosReadFault);
}
